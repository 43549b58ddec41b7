// The cut markers at both ends of a section's cut line: a short thick stroke beyond the line's
// end, an arrow across it showing the direction of view, and the section's number. Sizes are
// millimetres on the sheet whatever the drawing scale.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dc.h"

// A cut line running across the sheet from xL to xR at the level y - dy (offsets in device units
// from the origin): markers at its left and right ends, the arrows pointing down the sheet. The
// number is written with the caller's font, alignment and layer. Each marker with its number is
// placed as a label: where its rule's place meets a text or a line, its number goes to the other
// side of the shaft or past its end, or the marker moves out along the line by 3, 6 or 9 mm.
void DrawCutMarkersLR(Dc* dc, int32_t originX, int32_t originY, float xL, float xR, float y,
                      float dy, int32_t number);

// A cut line running up the sheet at x from the plan value y1 to y2, a plan value v standing at
// the device level yRef - v: markers below its start and above its end, the arrows pointing to
// the right; `th` is the text height below which the start's number sits.
void DrawCutMarkersTB(Dc* dc, int32_t originX, int32_t originY, float y1, float y2, float yRef,
                      float x, int32_t number, int32_t th);
// The same with further starts to try for the lower marker after the rule's y1 (plan values, in
// order), before it moves down the sheet; the markers are placed as labels as above. Where the
// start stands among the chains under the plan (`startAmongChains`), the lower marker's strokes
// also keep off their lines: a shaft that ends on a chain reads as one of its ticks.
void DrawCutMarkersTB(Dc* dc, int32_t originX, int32_t originY, float y1,
                      const std::vector<float>& otherStarts, float y2, float yRef, float x,
                      int32_t number, int32_t th, bool startAmongChains = false);
