// The section-cut symbol of a column drawing: at each end of the cut a short thick stroke along
// the cut, an arrow that looks along the section and the section number. Drawn by the spatial
// cage of a round column and meant for the column document's sections as well.
#pragma once

#include "platform/dc.h"

// The symbol of section `number` at height y: the ends at x + leftOffset and x + rightOffset
// (device units; `reserved` is 0). On a device with the solid pen of width 2 on a display and 6
// on a printer; in DXF continuous lines of 0.25 mm. The number is written with the caller's
// font on the current layer.
void DrawKolonRazrezMark(Dc* dc, int x, int y, float leftOffset, float rightOffset, float reserved,
                         int number);
