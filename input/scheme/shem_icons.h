// The pictures of the scheme window's 16 toolbar buttons, drawn through a Dc.
#pragma once

#include "platform/dc.h"

constexpr int kShemIconSize = 24;

// Draws the picture of button `index` (0..15, in button order) into the 24 × 24 square whose
// top-left corner is (x, y) on a light background: the layer it toggles (node cross, numbers,
// column square, marks, beam and wall lines, slab outline, axis bubble, dimension line), the
// whole scheme, a magnifier with plus or minus, and a printer.
void DrawShemIcon(Dc& dc, int index, int x, int y);
