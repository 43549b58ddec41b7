// The coordinate axes on the plan: through the plan (style 0) or as stubs along its contour
// (style 1), each with its bubble and name, and one overall dimension per family of two or more.
#pragma once

#include "documents/plans/plan_frame.h"

void DrawPlanAxes(Dc* dc, const PlanArrays& a, int x0, int y0, float scale, int style);
