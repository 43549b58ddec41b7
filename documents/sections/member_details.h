// The member details of a section sheet: one cut beam or wall at the detail scale with short
// stubs of the adjoining slabs cut off by break lines, its dimensions (faces from the grid line,
// bearing depths, slab thicknesses, beam depth), the grid line with the node number and the
// member's mark. BeamUp: ribs above the slabs on a common underside; BeamDown: ribs below the
// slabs under a common top face.
#pragma once

#include <cstdint>

#include "output/plan_data.h"
#include "platform/dc.h"

// One detail in a cell: x on the member's grid line, y the cell's top (device units); ds the
// detail scale in device units per metre; `beam` or `wall` the member of kind 0 (beam) or 1
// (wall); `vec` on entry (drawn left slab thickness, member depth hM, drawn right slab
// thickness) in metres, rewritten as the routine goes; bearL and bearR the bearing depths (mm)
// of the slabs on a wall the slabs bear on; tLmm and tRmm the slabs' thicknesses (mm, 0 when
// none); th the text height.
void DrawRazrezMarksBeamUp(Dc* dc, int32_t node, int32_t x, int32_t y, float ds,
                           const PLANBALKA* beam, const PLANSTENA* wall, int32_t kind, float* vec,
                           float bearL, float bearR, float tLmm, float tRmm, int32_t th);
void DrawRazrezMarksBeamDown(Dc* dc, int32_t node, int32_t x, int32_t y, float ds,
                             const PLANBALKA* beam, const PLANSTENA* wall, int32_t kind, float* vec,
                             float bearL, float bearR, float tLmm, float tRmm, int32_t th);

// The dimensions of one detail from the origin (x, y + trunc(3 th)) of its cell: width, offset E
// and depth of the member in mm (a wall's depth is the deepest member of the floor).
void DrawRazrezDetailDimsBeamUp(Dc* dc, int32_t originX, int32_t originY, float width, float e,
                                float depth, float tLmm, float tRmm, float ds, float bearL,
                                float bearR, int32_t kind, int32_t th);
void DrawRazrezDetailDimsBeamDown(Dc* dc, int32_t originX, int32_t originY, float width, float e,
                                  float depth, float tLmm, float tRmm, float ds, float bearL,
                                  float bearR, int32_t kind, int32_t th);

// How far one detail reaches left and right of its grid line (device units, both positive): the
// member's faces, the slab stubs with their break lines, the beam's depth dimension beside the
// member and the mark's shelf, with a millimetre for the ticks.
struct DetailReach {
    float left = 0, right = 0;
};
DetailReach RazrezDetailReach(const PLANBALKA* beam, const PLANSTENA* wall, float tLmm, float tRmm,
                              float ds, int32_t th, float unitsPerMm);
