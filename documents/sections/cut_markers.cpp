// The cut markers of a section's cut line.
#include "documents/sections/cut_markers.h"

#include <algorithm>
#include <cstdio>

#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"

namespace {

// Points as float offsets from an integer origin, each truncated on its own.
struct MarkerPen {
    Dc* dc;
    int32_t ox, oy;
    void Line(float x1, float y1, float x2, float y2) const {
        DrawLineThick(dc, ox + static_cast<int>(x1), oy + static_cast<int>(y1),
                      ox + static_cast<int>(x2), oy + static_cast<int>(y2));
    }
    void Text(float x, float y, const char* text) const {
        DrawTextAt(dc, ox + static_cast<int>(x), oy + static_cast<int>(y), text);
    }
};

}  // namespace

void DrawCutMarkersLR(Dc* dc, int32_t originX, int32_t originY, float xL, float xR, float y,
                      float dy, int32_t number) {
    UseLineStyle(dc, ThickLine());
    const float u = gDraw.unitsPerMm;
    const float level = y - dy;
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    const MarkerPen pen{dc, originX, originY};
    // The left marker, then its mirror image at the right end (side -1 and +1).
    for (const float side : {-1.0f, 1.0f}) {
        const float end = side < 0 ? xL : xR;
        pen.Text(end + side * 9 * u, level + 7 * u, text);
        pen.Line(end + side * 9 * u, level, end + side * 5 * u, level);
        pen.Line(end + side * 7 * u, level, end + side * 7 * u, level + 8 * u);
        pen.Line(end + side * 7.3f * u, level + 4 * u, end + side * 7 * u, level);
        pen.Line(end + side * 6.7f * u, level + 4 * u, end + side * 7 * u, level);
    }
}

void DrawCutMarkersTB(Dc* dc, int32_t originX, int32_t originY, float y1, float y2, float yRef,
                      float x, int32_t number, int32_t th) {
    UseLineStyle(dc, ThickLine());
    const float u = gDraw.unitsPerMm;
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    const MarkerPen pen{dc, originX, originY};
    // The start moves 2 mm back and the end 10 mm on; both markers have the same shape, the
    // start's number below its shaft, the end's above.
    const float start = yRef - (y1 - 2 * u);
    float end = yRef - (y2 + 10 * u);
    // Where the plan reaches up to the frame, the end marker comes down, never onto the line
    // itself, so that the number above its shaft stays inside the frame.
    const float textH =
        dc ? 0.9f * static_cast<float>(th) : static_cast<float>(gDraw.dxfTextHeight) * u;
    const float highest = static_cast<float>(gDraw.page.top - originY) + textH - 2 * u;
    if (end < highest) end = std::min(highest, yRef - y2 - 5 * u);
    for (const float a : {start, end}) {
        pen.Line(x, a + u, x, a + 5 * u);
        pen.Line(x, a + 3 * u, x + 8 * u, a + 3 * u);
        pen.Line(x + 4 * u, a + 2.7f * u, x, a + 3 * u);
        pen.Line(x, a + 3 * u, x + 4 * u, a + 3.3f * u);
    }
    pen.Text(x + 6 * u, start + 3 * u + 0.9f * th, text);
    pen.Text(x + 6 * u, end + 2 * u, text);
}
