// The outer dimension chains of the plan: one below it along the lowest row of nodes, one to its
// right along the rightmost column of nodes, each ending at the faces of the load-bearing walls
// (kind 1) that end at its outer nodes.
#pragma once

#include "documents/plans/plan_frame.h"

void DrawPlanDimChains(Dc* dc, int x0, int y0, float scale, const PlanArrays& a);
