// One straight segment of a wall line on the plan, drawn from its eight points (see
// wall_geometry.h for their roles): in pass 0 its body filled with the wall pattern on a screen
// or printer, less the round columns at its two nodes; in pass 1 the faces that a slab covers
// dashed and the visible edges as thick lines.
#pragma once

#include <cstdint>

#include "platform/dc.h"

// The round columns at the segment's start node (1) and end node (2): their centres are
// (base1 + dx, base2 - dy) and (base1 + dx, base3 - dy) along Y, (base1 + dx, base3 - dy) and
// (base2 + dx, base3 - dy) along X, all in plan metres.
struct WallSegmentColumns {
    float base1 = 0, base2 = 0, base3 = 0;
    float dx1 = 0, dy1 = 0, r1 = 0;
    bool round1 = false;
    bool round2 = false;
    float dx2 = 0, dy2 = 0, r2 = 0;
};

// A segment of a line along Y (V) or along X (H); bearingB and bearingA the depths (m) of the
// slabs resting on its sides B and A, kind the wall's kind (its edges always drawn for kind 1).
void DrawStenaSegmentV(Dc* dc, float scale, int x0, int y0, float bearingB, float bearingA,
                       const float x[8], const float v[8], int pass, std::int16_t kind,
                       const WallSegmentColumns& columns);
void DrawStenaSegmentH(Dc* dc, float scale, int x0, int y0, float bearingB, float bearingA,
                       const float x[8], const float v[8], int pass, std::int16_t kind,
                       const WallSegmentColumns& columns);
