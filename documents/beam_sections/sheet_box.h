// A box on a sheet in device units, y downward: the room a text or a mark takes.
#pragma once

struct SheetBox {
    float left, top, right, bottom;
};

// True when the two boxes share some area.
inline bool BoxesMeet(const SheetBox& a, const SheetBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
