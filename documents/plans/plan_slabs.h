// The slab panels of the floor plan: the stretches of the panel edges that no beam and no wall
// runs along, cut back at the members on their end nodes, and the slab marks.
#pragma once

#include "documents/plans/plan_frame.h"

struct PlanIndex;

void DrawPlanPlita(Dc* dc, float scale, int x0, int y0, const PlanArrays& a);
// The free stretches of one edge between the plan nodes `first` and `second` (indices): along X
// (vertical false) from the western end, along Y from the northern end. With an index of the
// same arrays only the nodes on the edge's line and the members at its nodes are looked at,
// with the same drawing.
void DrawPlitaEdge(Dc* dc, float scale, int x0, int y0, int first, int second, bool vertical,
                   const PlanArrays& a, const PlanIndex* index = nullptr);
