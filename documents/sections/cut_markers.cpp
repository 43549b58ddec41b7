// The cut markers of a section's cut line.
#include "documents/sections/cut_markers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"

namespace {

// Points as float offsets from an integer origin, each truncated on its own, gathered into the
// spot of a marker.
struct MarkerPen {
    int32_t ox, oy;
    LabelSpot* spot;
    TextAnchor anchor;
    void Line(float x1, float y1, float x2, float y2) const {
        spot->lines.push_back(LabelLine{ox + static_cast<int>(x1), oy + static_cast<int>(y1),
                                        ox + static_cast<int>(x2), oy + static_cast<int>(y2), -1,
                                        true});
    }
    void Text(float x, float y) const {
        spot->texts.push_back(
            LabelText{ox + static_cast<int>(x), oy + static_cast<int>(y), anchor});
    }
};

// A marker's number as a label on the caller's layer, font and alignment; its strokes (drawn
// with it, on the same layer) may cross no line but a broken one (an axis line, a hidden face):
// a stroke over a chain reads as one of its ticks, and one through a bubble or the overall
// dimension of the axes (drawn continuous on the axes' layer) as a part of them. On a plan it
// waits with the marks, after the chains' values, which have hardly any room to move.
LabelRequest MarkerRequest(Dc* dc, const char* text) {
    LabelRequest r = CurrentLabel(dc, {text});
    r.lineStyle = LabelLines(ThickLine());
    r.order = LabelOrder::Mark;
    return r;
}

// How far (mm) a marker may move out along its line from the rule's place, in order.
constexpr float kMarkerSteps[] = {0, 3, 6, 9};
// The lower marker of a cut up the plan may go further down, past the axes' overall dimension
// and their bubbles under the plan's chains, where its arrow would run into them nearer.
constexpr float kLowerMarkerSteps[] = {3, 6, 9, 12, 15, 18};

// The room (mm) a marker's strokes keep from a line they may not cross: a shaft that ends on a
// chain or an arrow laid along one reads as a part of it.
constexpr float kMarkerLineRoomMm = 0.3f;

// A marker's spot: its strokes cross no line but a broken one; among the chains under the plan
// they keep off the others too.
LabelSpot MarkerSpot(bool amongChains) {
    LabelSpot spot;
    spot.linesCrossNothing = true;
    if (amongChains)
        spot.forbiddenRoom = std::max(1, static_cast<int>(kMarkerLineRoomMm * gDraw.unitsPerMm));
    return spot;
}

}  // namespace

void DrawCutMarkersLR(Dc* dc, int32_t originX, int32_t originY, float xL, float xR, float y,
                      float dy, int32_t number) {
    UseLineStyle(dc, ThickLine());
    const float u = gDraw.unitsPerMm;
    const float level = y - dy;
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    const TextAnchor anchor = CurrentTextAnchor(dc);
    // The left marker, then its mirror image at the right end (side -1 and +1): its number below
    // the far end of the stroke, else beside the shaft toward the line, else past the shaft's
    // end; the marker moved out along the line when none is clear.
    for (const float side : {-1.0f, 1.0f}) {
        const float end = side < 0 ? xL : xR;
        LabelRequest r = MarkerRequest(dc, text);
        for (const float step : kMarkerSteps) {
            const float e = end + side * step * u;
            for (const float tx : {9.0f, 5.0f, 7.0f}) {
                LabelSpot spot = MarkerSpot(false);
                const MarkerPen pen{originX, originY, &spot, anchor};
                pen.Line(e + side * 9 * u, level, e + side * 5 * u, level);
                pen.Line(e + side * 7 * u, level, e + side * 7 * u, level + 8 * u);
                pen.Line(e + side * 7.3f * u, level + 4 * u, e + side * 7 * u, level);
                pen.Line(e + side * 6.7f * u, level + 4 * u, e + side * 7 * u, level);
                // Beside the shaft the number stands as the rule's does; past its end, a text
                // height lower.
                pen.Text(e + side * tx * u, level + (tx == 7.0f ? 12.0f : 7.0f) * u);
                r.spots.push_back(spot);
            }
        }
        PlaceLabel(dc, r);
    }
}

void DrawCutMarkersTB(Dc* dc, int32_t originX, int32_t originY, float y1, float y2, float yRef,
                      float x, int32_t number, int32_t th) {
    DrawCutMarkersTB(dc, originX, originY, y1, {}, y2, yRef, x, number, th, false);
}

void DrawCutMarkersTB(Dc* dc, int32_t originX, int32_t originY, float y1,
                      const std::vector<float>& otherStarts, float y2, float yRef, float x,
                      int32_t number, int32_t th, bool startAmongChains) {
    UseLineStyle(dc, ThickLine());
    const float u = gDraw.unitsPerMm;
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    const TextAnchor anchor = CurrentTextAnchor(dc);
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
    // The number's places: its rule's side of the shaft, the other side, past the shaft's end.
    const float below = 3 * u + 0.9f * th, above = 2 * u;
    bool amongChains = false;  // the spots being offered stand among the chains under the plan
    const auto marker = [&](float a, float numberX, float numberY) {
        LabelSpot spot = MarkerSpot(amongChains);
        const MarkerPen pen{originX, originY, &spot, anchor};
        pen.Line(x, a + u, x, a + 5 * u);
        pen.Line(x, a + 3 * u, x + 8 * u, a + 3 * u);
        pen.Line(x + 4 * u, a + 2.7f * u, x, a + 3 * u);
        pen.Line(x, a + 3 * u, x + 4 * u, a + 3.3f * u);
        pen.Text(numberX, a + numberY);
        return spot;
    };
    const auto numbers = [&](LabelRequest& r, float a, float ruleY, float otherY) {
        r.spots.push_back(marker(a, x + 6 * u, ruleY));
        r.spots.push_back(marker(a, x + 6 * u, otherY));
        r.spots.push_back(marker(a, x + 10 * u, 3 * u + 0.4f * th));
    };
    // The start's marker at the rule's place, at the other starts offered, then moved down the
    // sheet step by step.
    LabelRequest first = MarkerRequest(dc, text);
    amongChains = startAmongChains;
    numbers(first, start, below, above);
    for (const float other : otherStarts) numbers(first, yRef - (other - 2 * u), below, above);
    for (const float step : kLowerMarkerSteps) numbers(first, start + step * u, below, above);
    amongChains = false;
    PlaceLabel(dc, first);
    // The end's marker at the rule's place, then moved up (where the frame leaves room) and down
    // toward the line; last further up, as far as the start's may go down, past the lines of a
    // member that its end stands among (a cut ending inside the plan).
    LabelRequest last = MarkerRequest(dc, text);
    numbers(last, end, above, below);
    for (const float step : kMarkerSteps) {
        if (step <= 0) continue;
        numbers(last, end - step * u, above, below);
        if (end + step * u < yRef - y2 - 2 * u) numbers(last, end + step * u, above, below);
    }
    for (const float step : kLowerMarkerSteps) {
        if (step > kMarkerSteps[std::size(kMarkerSteps) - 1])
            numbers(last, end - step * u, above, below);
    }
    PlaceLabel(dc, last);
}
