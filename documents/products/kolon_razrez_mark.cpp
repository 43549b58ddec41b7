// The section-cut symbol of the column drawings.
#include "documents/products/kolon_razrez_mark.h"

#include <cstdio>

#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"

void DrawKolonRazrezMark(Dc* dc, int x, int y, float leftOffset, float rightOffset, float,
                         int number) {
    const float u = gDraw.unitsPerMm;
    const int stroke = static_cast<int>(6 * u);
    const int rise = static_cast<int>(5 * u);
    const int head = static_cast<int>(1.5 * u);
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    UseLineStyle(dc,
                 LineStyle{&gDraw.pens.pen2, &gDraw.pens.pen6, gDraw.dxfWidths[1], LT_CONTINUOUS});
    for (int side = 0; side < 2; ++side) {
        const int px = x + static_cast<int>(side == 0 ? leftOffset : rightOffset);
        const int out = side == 0 ? -stroke : stroke;
        // The stroke along the cut, outward from its end.
        DrawLineThick(dc, px, y, px + out, y);
        // The arrow from the stroke's outer end, looking up the sheet at the section.
        const int ax = px + out / 2;
        DrawLine(dc, ax, y, ax, y - rise);
        DrawLine(dc, ax, y - rise, ax - head / 2, y - rise + head);
        DrawLine(dc, ax, y - rise, ax + head / 2, y - rise + head);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        DrawTextAt(dc, ax + (side == 0 ? -head * 2 : head * 2), y - rise / 2, text);
    }
}
