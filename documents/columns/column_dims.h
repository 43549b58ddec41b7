// The dimension chains of the column elevation, the callout of its cages, the label of the
// starter bars and the lap note.
#pragma once

#include <string>

#include "output/label_placement.h"
#include "platform/dc.h"
#include "records/column_records.h"
#include "records/input_records.h"

// The text of a tie zone: "%gx%hd=%g" (spacing, count, length) or, short, "%gx%hd".
std::string KolonZoneText(float spacing, int count, float length, bool shortForm);

// A value of a turned chain (reading upward, nine tenths of the text height) to be placed by the
// placement service, in the DXF layer and line style set now, the chain's line at device x
// `level` about the height `at` its own; the caller gives its spots.
LabelRequest TurnedChainValue(Dc* dc, const std::string& text, int level, int at);

void DrawKolonElevationDims(Dc* dc, int top, int cx, int y0, int yB, int yT, float sx, float sy,
                            const float h[2], const COLUMNRES& res, const KOLONARM& arm);
