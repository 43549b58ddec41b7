// A picture, or its top-left part, copied unscaled onto a device context.
#pragma once

#include "platform/dc.h"

// Copies a picture unscaled to (rect.left, rect.top); rect.right and rect.bottom are the width and
// height of the part copied (callers pass rectangles whose left and top are 0). Nothing is drawn
// for an empty picture.
void DrawBitmap(Dc& dc, const RECT& rect, const DcBitmap& bitmap);
