// The columns of the floor plan with their marks, and the node numbers.
#pragma once

#include "documents/plans/plan_frame.h"

// Every column, rectangular or round, in outline; its mark "Kм%hd" at its upper right corner on
// the structural scheme while the column marks are shown.
void DrawPlanKolon(Dc* dc, float scale, int x0, int y0, const PlanArrays& a);
// The number of every node that carries a member, up and to the left of it, clear of the largest
// member.
void DrawPlanUzelNumbers(Dc* dc, float scale, int x0, int y0, const PlanArrays& a);
