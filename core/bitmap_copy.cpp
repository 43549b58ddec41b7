// A picture, or its top-left part, copied unscaled onto a device context.
#include "core/bitmap_copy.h"

#include <algorithm>
#include <cstddef>

// Hands the picture over whole when the rectangle covers it in both directions, and otherwise
// first copies the top-left rows into a temporary bitmap of the smaller size.
void DrawBitmap(Dc& dc, const RECT& rect, const DcBitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || rect.right <= 0 || rect.bottom <= 0) return;
    if (rect.right >= bitmap.width && rect.bottom >= bitmap.height) {
        dc.DrawBitmap(rect.left, rect.top, bitmap);
        return;
    }
    DcBitmap part;
    part.width = std::min(rect.right, bitmap.width);
    part.height = std::min(rect.bottom, bitmap.height);
    part.pixels.reserve(static_cast<std::size_t>(part.width) * part.height);
    for (int y = 0; y < part.height; ++y) {
        // Source rows are bitmap.width pixels apart: with a width of 10, row 2 starts at pixel 20.
        auto row = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width;
        part.pixels.insert(part.pixels.end(), row, row + part.width);
    }
    dc.DrawBitmap(rect.left, rect.top, part);
}
