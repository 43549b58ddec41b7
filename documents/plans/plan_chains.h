// The outer dimension chains of the plan: one below it along the lowest row of nodes, one to its
// right along the rightmost column of nodes, each ending at the faces of the load-bearing walls
// (kind 1) that end at its outer nodes.
#pragma once

#include "documents/plans/plan_frame.h"

void DrawPlanDimChains(Dc* dc, int x0, int y0, float scale, const PlanArrays& a);

// Where the two outer chains stand, as device offsets from the plan's origin: the line of the
// chain below the plan (y) and of the chain to its right (x), as DrawPlanDimChains draws them on
// the current document. Their extension lines reach 1.5 mm of paper beyond these lines.
struct PlanChainLevels {
    float row = 0.0f;
    float column = 0.0f;
};
PlanChainLevels OuterChainLevels(const PlanArrays& a, float scale);
