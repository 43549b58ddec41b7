// The callouts of the mesh layouts: an arrowhead on the mesh, a leader and a shelf with the mesh
// mark above it and, for a run of meshes, their number below it.
#pragma once

#include <cstdint>

#include "platform/dc.h"

// Device units throughout, y down the sheet; h is the size unit. Orientation 0 leads to the
// right, 1 to the left, 2 up, 3 down; any other value draws nothing. The caller selects the pen,
// the font, the baseline-centre alignment, the background mode and the DXF layer, width and line
// type; the arrowhead (device only) is filled with the drawing colour's brush. A count of 0 has
// no count text.

// The shelf and its texts are placed as a label: at the rule's place, or where a line or another
// text stands there, the first clear of the shelf turned to the other side of the leader's end
// and the shelf carried on along the leader by one to three units h; kept within `within` (the
// panel the meshes lie in) where one is clear there, when given.

// A straight leader from (x, y) with the shelf; L lengthens the leader of orientations 2 and 3.
// With `freeRoom`, where none of its places is clear, the shelf on a slanting leader from (x, y)
// into the free room nearby.
void DrawSetkaCallout(Dc* dc, int x, int y, int L, int h, std::int16_t mark, std::int16_t count,
                      int orientation, const RECT* within = nullptr, bool freeRoom = false);
// A leader of a first segment of length h and a second one offset by (dx, dy), then the shelf;
// with `freeRoom`, where none of those places is clear, the shelf on a further leader from the
// leader's end into the free room nearby.
void DrawSetkaCalloutBent(Dc* dc, int x, int y, int dx, int dy, int h, std::int16_t mark,
                          std::int16_t count, int orientation, const RECT* within = nullptr,
                          bool freeRoom = false);
// The bent leader of DrawSetkaCalloutBent alone, for the further meshes of a run.
void DrawSetkaLeader(Dc* dc, int x, int y, int dx, int dy, int h, int orientation);

// The room the shelf and the texts of DrawSetkaCalloutBent take (device units): from the shelf's
// start to its end, from a text height above the shelf to a text height below the count.
RECT SetkaCalloutBentBox(Dc* dc, int x, int y, int dx, int dy, int h, std::int16_t mark,
                         std::int16_t count, int orientation);
