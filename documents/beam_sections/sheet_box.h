// A box on a sheet in device units, y downward: the room a text or a mark takes.
#pragma once

#include "platform/dc.h"

struct SheetBox {
    float left, top, right, bottom;
};

// True when the two boxes share some area.
inline bool BoxesMeet(const SheetBox& a, const SheetBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The width a text takes with the selected font: measured on a device; in DXF, where the text
// style's font writes a character at most as wide as its height times the width factor, that
// width for each character.
float InkWidth(Dc* dc, const char* text, int height);
