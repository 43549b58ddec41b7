// The section sheets: the cut members and slabs along the whole cut at one scale with the node
// numbers, the dimension chain between the grid lines, the axes with their bubbles and, for a cut
// of two crossings, the members' own dimensions; for more crossings the grid of member details
// on the first and the following sheets. BeamUp: ribs above the slabs on a common underside;
// BeamDown: ribs below the slabs under a common top face.
#pragma once

#include <cstdint>

#include "output/cut_sections.h"
#include "output/plan_data.h"
#include "platform/dc.h"

// One sheet of a section of n >= 2 crossings on the page (left, top, W x H device units): `cut`
// the cut's coordinate relative to the plan minimum, orientation 0 for a cut at a given Y and 1
// at a given X, `number` the section's number, `sheet` the sheet of the section from 1.
void DrawRazrezBeamUp(Dc* dc, int32_t left, int32_t top, int32_t W, int32_t H,
                      const PlanRecords& records, const RazrezCrossings& crossings, float cut,
                      int32_t orientation, int32_t number, int32_t sheet);
void DrawRazrezBeamDown(Dc* dc, int32_t left, int32_t top, int32_t W, int32_t H,
                        const PlanRecords& records, const RazrezCrossings& crossings, float cut,
                        int32_t orientation, int32_t number, int32_t sheet);

// The dimensions of one member of a two-crossing section from the origin passed: u its grid
// position along the section (m), width, offset and depth in mm (a wall's depth is the deepest
// member of the floor), tLast the slab thickness last found (mm), span and scale s of the
// section, bearL and bearR the slabs' bearing depths (mm), i the crossing, kind 0 beam or 1 wall.
void DrawRazrezDimsBeamUp(Dc* dc, int32_t originX, int32_t originY, float u, float width, float e,
                          float depth, float tLast, float span, float s, float bearL, float bearR,
                          int32_t i, int32_t kind, int32_t th, int32_t orientation);
void DrawRazrezDimsBeamDown(Dc* dc, int32_t originX, int32_t originY, float u, float width, float e,
                            float depth, float tLast, float span, float s, float bearL, float bearR,
                            int32_t i, int32_t kind, int32_t th, int32_t orientation);

// The grid of member details on a section sheet, and the detail scale 1:N (N of 10, 20, 25, 50,
// 100): the first N with which the widest member (m) takes less than 0.6 of a cell's width and
// the deepest (mm) less than 0.55 of its height; when none passes, 1:100, the smallest of them.
struct DetailGrid {
    int rows = 0, cols = 0;
    int cellW = 0, cellH = 0;
    int scaleN = 100;
};
DetailGrid RazrezDetailGrid(int32_t W, int32_t H, bool a3, bool portrait, float widest,
                            float deepest, float unitsPerMm);
int RazrezDetailScale(float widest, float deepest, int cellW, int cellH, float unitsPerMm);

// The scale of a section of more than two crossings lowered to the height it may take: when the
// section needs `needed` device units and `available` are there, the scale is multiplied by
// available / needed.
float RazrezFitScale(float s, float needed, float available);
