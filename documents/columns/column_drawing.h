// The column drawing: the elevation of one column at a scale that fits, its axis bubble, bars,
// starter bars and ties, dimension chains, cut marks, joint note and one section per tie zone.
#pragma once

#include "platform/dc.h"
#include "records/column_records.h"
#include "records/input_records.h"

// Tie zone heights of the elevation, mm, each truncated: zone 1 from the base with the first tie,
// zone 2 and zone 3 (0 for a zone the column does not have).
struct KolonZones {
    int z1 = 0, z2 = 0, z3 = 0;
};
KolonZones KolonZoneHeights(const COLUMNRES& res, int zoneCount);

// The height above the base (mm) at which the section of a tie zone from `from` to `to` is cut:
// the middle of the zone's part below the floor's underside (the storey less the floor depth),
// so that the cut shows the column and not the floor it carries; the zone's middle when the
// whole zone lies within the floor.
float KolonCutHeight(float from, float to, float storeyMm, float floorDepthMm);

// The scale denominator of the elevation: the first of 10 .. 500 at which the bars fit into 80 %
// of the area's height and the width shown into a quarter of the page width; 500 when none does.
int KolonElevationScale(float areaH, int w2, float barLength, float minSide);
// The denominator of the sections among 10 .. 75, or 0 when none fits (the elevation's then).
int KolonSectionScale(int w2, int slot, float a, float b);

// Zone lengths of the record filled where they are missing (m).
void FillKolonZoneLengths(KOLONARM& arm, float storey);

// View A shows the Y extent of a rectangular column whose Hy is below Hx; view B the X extent.
bool KolonViewA(const COLUMNRES& res);

void DrawKolonDrawing(Dc* dc, int left, int top, int height, int w2, const COLUMNRES& res,
                      KOLONARM arm);
void DrawKolonElevation(Dc* dc, int top, int cx, int yB, int yT, float sx, float sy,
                        const float h[2], int textHeight, float floorDepth);
// One cut mark: two strokes with their numbered arrows at xl and xr (relative to the origin).
void DrawKolonRazrezMark(Dc* dc, int x0, int y0, float xl, float xr, float y, int number);
