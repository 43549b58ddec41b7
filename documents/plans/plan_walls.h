// The walls of the floor plan: every wall line walked node by node in two passes (the bodies
// filled on a screen or printer, then the lines), its faces and edges stopped at the walls,
// columns, slabs and beams that meet it at each node, the junction lines and fills, and the wall
// marks.
#pragma once

#include <cstdint>

#include "documents/plans/plan_frame.h"

// One wall line along Y (V) or along X (H) in the pass (0 the bodies, 1 the lines); x and v are
// the eight segment points (see wall_geometry.h), their face positions across the line set by
// the caller.
void DrawStenaLineV(Dc* dc, float scale, int x0, int y0, int line, float x[8], float v[8],
                    const PlanArrays& a, int pass);
void DrawStenaLineH(Dc* dc, float scale, int x0, int y0, int line, float x[8], float v[8],
                    const PlanArrays& a, int pass);

// The wall layer: both passes over all wall lines, each line's faces placed from its first
// node, its thickness and its offset to the right of the direction it was entered in.
void DrawPlanSteny(Dc* dc, float scale, int x0, int y0, const PlanArrays& a);
