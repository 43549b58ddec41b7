// The callouts of the mesh layouts: an arrowhead on the mesh, a leader and a shelf with the mesh
// mark above it and, for a run of meshes, their number below it.
#pragma once

#include <cstdint>

#include "output/label_placement.h"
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

// With `freeRoom`, where none of those places is clear, the shelf and its texts go on a straight
// leader into the free room nearby and then, where *freeRoom is not empty, beside that box (the
// plan); the leader crosses members and meshes, never an axis bubble or another callout's
// leader, nor a chain but plainly on its way beside the plan. Without it, the rule's place stays.

// A straight leader from (x, y) with the shelf; L lengthens the leader of orientations 2 and 3.
// In free room the leader runs from (x, y), the arrowhead turned along it.
void DrawSetkaCallout(Dc* dc, int x, int y, int L, int h, std::int16_t mark, std::int16_t count,
                      int orientation, const RECT* within = nullptr,
                      const RECT* freeRoom = nullptr);
// A leader of a first segment of length h and a second one offset by (dx, dy), then the shelf;
// in free room a further leader runs from the bent leader's end. With `along` (the line through
// the leader's end that joins the leaders of the run), before free room the shelf may slide
// along that line, its start staying on it, the nearer places first; and in free room the
// further leader may start from either end of that line where none is clear from the bent
// leader's end.
void DrawSetkaCalloutBent(Dc* dc, int x, int y, int dx, int dy, int h, std::int16_t mark,
                          std::int16_t count, int orientation, const RECT* within = nullptr,
                          const RECT* freeRoom = nullptr, const LabelLine* along = nullptr);
// The bent leader of DrawSetkaCalloutBent alone, for the further meshes of a run.
void DrawSetkaLeader(Dc* dc, int x, int y, int dx, int dy, int h, int orientation);

// The room the shelf and the texts of DrawSetkaCalloutBent take (device units): from the shelf's
// start to its end, from a text height above the shelf to a text height below the count.
RECT SetkaCalloutBentBox(Dc* dc, int x, int y, int dx, int dy, int h, std::int16_t mark,
                         std::int16_t count, int orientation);

// The room the rule's place of a callout takes (device units): its leader, its shelf and its
// texts `th` high as the device writes them, for the plan's placement to keep inside the frame.
// The straight callout of DrawSetkaCallout, then the bent one of DrawSetkaCalloutBent.
RECT SetkaCalloutReach(int x, int y, int L, int h, int th, std::int16_t mark, std::int16_t count,
                       int orientation);
RECT SetkaCalloutBentReach(int x, int y, int dx, int dy, int h, int th, std::int16_t mark,
                           std::int16_t count, int orientation);

// The plan's rectangle on the sheet (device units) at `scale` from the origin: where the callouts
// and values that find no room inside it go beside it on their leaders.
RECT SetkaPlanBox(float scale, int originX, int originY);

// The places a lap's value of the mesh layouts may take besides its rule's, placed with the
// callouts after every line: the other side of its line and beyond the chain, further out along
// its line first where its rule writes it beyond its segment's end (the line carried on under it),
// and last on a leader into the free room nearby or beside the plan `plan`, across the outer
// chains that fence the plan in.
DimensionChoices SetkaLapChoices(const RECT& plan);
