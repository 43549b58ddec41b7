// The dimension chains of the column elevation, the callout of its cages, the label of the
// starter bars and the lap note.
#pragma once

#include <string>

#include "platform/dc.h"
#include "records/column_records.h"
#include "records/input_records.h"

// The text of a tie zone: "%gx%hd=%g" (spacing, count, length) or, short, "%gx%hd".
std::string KolonZoneText(float spacing, int count, float length, bool shortForm);

void DrawKolonElevationDims(Dc* dc, int top, int cx, int y0, int yB, int yT, float sx, float sy,
                            const float h[2], const COLUMNRES& res, const KOLONARM& arm);
