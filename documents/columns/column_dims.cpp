// The dimension chains right of and below the column elevation, with its callouts and notes.
#include "documents/columns/column_dims.h"

#include <cmath>
#include <cstdio>

#include "documents/columns/column_drawing.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "output/sheet_index.h"
#include "output/table_heads.h"
#include "platform/string_table.h"
#include "records/design_input.h"

namespace {

constexpr int kCageCallout = 11076;  // "%hd-%hd шт."
constexpr int kStarterLine1 = 10232;
constexpr int kStarterLine2 = 10233;
constexpr int kLapLine1 = 10234;
constexpr int kLapLine2 = 10235;
constexpr int kLapLine3 = 10236;

int T(double v) { return static_cast<int>(v); }
float Mm(double mm) { return static_cast<float>(mm * gDraw.unitsPerMm); }

// The frame of the chains: the origin, the faces and the first chain's x.
struct Chains {
    Dc* dc;
    int top, cx;
    float hs;  // half width shown, device units
    int Face(int side, double mm) const { return cx + T(side * hs + side * Mm(mm)); }
    float ChainX(float offset) const { return hs + Mm(20) + offset; }
    // A horizontal extension line at device height y from the right face plus `fromMm` to 2 mm
    // beyond the chain at `offset`.
    void Extension(int y, double fromMm, float offset) const {
        DrawLine(dc, Face(1, fromMm), y, cx + T(ChainX(offset) + Mm(2)), y);
    }
};

// The segment from the top tie to the column's top on the turned chain at x (offsets from the
// origin cx, top), running up from `from` over D device units, with its value centred over it
// where the value's box, as the road draws it, fits between its ends with half a millimetre to
// spare each side (the extension lines at both ends run on past the line). Else the line above
// it carries the lap, whose value stands over it: this value keeps to its own segment
// and to the side of the line away from the lap's value: its box ending just under the segment's
// top end; where that is taken, centred on the segment; then just beyond its top end, still
// across the line, where the lap's value does not stand; last, as the rule had it, beyond the
// top end on the values' side.
void DrawTopRest(Dc* dc, int cx, int top, float x, float from, float D, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(std::lround(value)));
    const int w = LabelTextWidth(dc, text, 900);
    if (D >= w + Mm(1)) {
        DrawDimV(dc, cx, top, x, from, D, value, 1.0f, DIM_TEXT_CENTRED, 1);
        return;
    }
    const int level = cx + T(x);
    const int bottom = top + T(from);
    const int upper = top + T(from - D);
    DrawLine(dc, level, top + T(from + Mm(1.5)), level, upper);
    DrawDimV(dc, cx, top, x, from, 0, 0, 1.0f, DIM_TICK_ONLY, 0);
    const int t1 = gDraw.textH1;
    LabelRequest r = TurnedChainValue(dc, text, level, (upper + bottom) / 2);
    const int across = level + t1 / 4 + T(RoadTextHeight(dc));
    r.spots.push_back(TextSpot(across, upper + T(Mm(0.5)) + w / 2, TextAnchor::BaselineCentre));
    r.spots.push_back(TextSpot(across, (upper + bottom) / 2, TextAnchor::BaselineCentre));
    r.spots.push_back(TextSpot(across, upper - T(Mm(0.5)) - w / 2, TextAnchor::BaselineCentre));
    r.spots.push_back(TextSpot(level - t1 / 4, upper - T(0.75 * w), TextAnchor::BaselineCentre));
    PlaceLabel(dc, r);
}

}  // namespace

LabelRequest TurnedChainValue(Dc* dc, const std::string& text, int level, int at) {
    const int t1 = gDraw.textH1;
    LabelRequest r;
    r.texts = {text};
    r.height = T(0.9 * t1);
    r.angleTenths = 900;
    r.layer = gDraw.dxfLayer;
    r.lineLayer = gDraw.dxfLayer;
    r.lineStyle = CurrentLabelLines(dc);
    r.order = LabelOrder::Value;
    // Its chain's line, far enough either way for any of its spots.
    r.ownLines = {LabelLine{level, at - 20 * t1, level, at + 20 * t1}};
    return r;
}

std::string KolonZoneText(float spacing, int count, float length, bool shortForm) {
    char text[64];
    if (shortForm) {
        std::snprintf(text, sizeof text, "%gx%hd", spacing, static_cast<short>(count));
    } else {
        std::snprintf(text, sizeof text, "%gx%hd=%g", spacing, static_cast<short>(count),
                      static_cast<double>(length));
    }
    return text;
}

void DrawKolonElevationDims(Dc* dc, int top, int cx, int y0, int yB, int yT, float sx, float sy,
                            const float h[2], const COLUMNRES& res, const KOLONARM& arm) {
    const int t1 = gDraw.textH1;
    const int n = arm.segmentCount;
    const Chains c{dc, top, cx, h[1] * sx};
    // 1. Set-up.
    SetDxfLayer(LAYER_DIMENSION);
    UseLineStyle(dc, ThinLine());
    const bool viewA = KolonViewA(res);
    const float b = viewA ? res.hy : res.hx;
    const float e = viewA ? res.ey : res.ex;
    {
        FontScope font(dc, t1);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        // 2. The width and the axis below the base.
        const float level = yB + T(Mm(15));
        const float aL = b / 2 - e;
        const float aR = b / 2 + e;
        const float left = h[0] * sx;
        auto segment = [&](float from, float value, int16_t fallback) {
            if (DrawDimH(dc, cx, top, from, level, value * 0.001f, value, sx, DIM_TEXT_CENTRED,
                         0)) {
                DrawDimH(dc, cx, top, from, level, value * 0.001f, value, sx, fallback, 1);
            }
        };
        if (aL > 0.0001f && aR > 0.0001f) {
            segment(left, aL, DIM_TEXT_BEFORE);
            segment(left + aL * 0.001f * sx, aR, DIM_TEXT_AFTER);
        } else {
            // The axis beyond one face: a value that does not fit goes out on the other side,
            // clear of the axis line and its bubble.
            segment(left, b, aR <= 0.0001f ? DIM_TEXT_BEFORE : DIM_TEXT_AFTER);
        }
        DrawDimH(dc, cx, top, h[1] * sx, level, 0, 0, sx, DIM_TICK_ONLY, 0);
        for (int side : {-1, 1}) {
            const int x = cx + T(side * c.hs);
            DrawLine(dc, x, top + yB + T(Mm(4)), x, top + yB + T(Mm(16.5)));
        }
    }
    // 3. Vertical chains, texts turned.
    const bool bars = gKolonOptionFlag != 0;
    const float depth = res.beamHeight;
    float offset = 0;
    {
        FontScope font(dc, T(0.9 * t1), 900);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        const float x1 = c.ChainX(0);
        if (bars) {
            const float a0 = res.firstTieOffset;
            const float z1 = res.tieCount1 * res.tiePitch1;
            const float z2 =
                n == 2 ? (res.tieCount2 - 1) * res.tiePitch2 : res.tieCount2 * res.tiePitch2;
            const float z3 = n == 3 ? (res.tieCount3 - 1) * res.tiePitch3 : 0.0f;
            const int k2 = n == 2 ? res.tieCount2 - 1 : res.tieCount2;
            const int k3 = res.tieCount3 - 1;
            DrawDimV(dc, cx, top, x1, yB, Mm(2), a0, 1.0f, DIM_TEXT_BEFORE, 1);
            c.Extension(T(top + yB - Mm(2)), 5, 0);
            auto zone = [&](float fromMm, float toMm, float spacing, int count, float length) {
                const float v = yB - fromMm * 0.001f * sy;
                const float v2 = yB - toMm * 0.001f * sy;
                const std::string full = KolonZoneText(spacing, count, length, false);
                if (DrawDimVText(dc, cx, top, x1, v, v - v2, full.c_str(), 1.0f, DIM_TEXT_CENTRED,
                                 0)) {
                    const std::string brief = KolonZoneText(spacing, count, length, true);
                    DrawDimVText(dc, cx, top, x1, v, v - v2, brief.c_str(), 1.0f, DIM_TEXT_CENTRED,
                                 1);
                }
                c.Extension(top + yB - T(toMm * 0.001f * sy), 5, 0);
            };
            // Zone 1 starts at the first tie, drawn 2 mm above the base.
            {
                const float v = yB - Mm(2);
                const float v2 = yB - (z1 + a0) * 0.001f * sy;
                const std::string full = KolonZoneText(res.tiePitch1, res.tieCount1, z1, false);
                if (DrawDimVText(dc, cx, top, x1, v, v - v2, full.c_str(), 1.0f, DIM_TEXT_CENTRED,
                                 0)) {
                    const std::string brief = KolonZoneText(res.tiePitch1, res.tieCount1, z1, true);
                    DrawDimVText(dc, cx, top, x1, v, v - v2, brief.c_str(), 1.0f, DIM_TEXT_CENTRED,
                                 1);
                }
                c.Extension(top + yB - T((z1 + a0) * 0.001f * sy), 5, 0);
            }
            float last = z1 + a0;
            if (n >= 2) {
                zone(last, last + z2, res.tiePitch2, k2, z2);
                last += z2;
            }
            if (n == 3) {
                zone(last, last + z3, res.tiePitch3, k3, z3);
                last += z3;
            }
            // From the top tie to the column's top: the tie chain closes on the storey.
            const float rest = res.length * 1000.0f - last;
            if (rest > 0.5f) {
                DrawTopRest(dc, cx, top, x1, yB - last * 0.001f * sy, rest * 0.001f * sy, rest);
            } else {
                DrawDimV(dc, cx, top, x1, yB - last * 0.001f * sy, 0, 0, sy, DIM_TICK_ONLY, 0);
            }
            if (depth != 0.0f) {
                const float x2 = c.ChainX(Mm(8));
                const float under = yT + depth * 0.001f * sy;
                DrawDimV(dc, cx, top, x2, under, depth * 0.001f, depth, sy, DIM_TEXT_CENTRED, 0);
                DrawDimV(dc, cx, top, x2, static_cast<float>(yT), 0, 0, sy, DIM_TICK_ONLY, 0);
                const int y = top + T(under);
                DrawLine(dc, cx + T(x1 + Mm(2)), y, cx + T(x2 + Mm(2)), y);
            }
            c.Extension(top + yT, 5, 0);
            DrawDimV(dc, cx, top, x1, static_cast<float>(yT), res.lapLength * 0.001f, res.lapLength,
                     sy, DIM_TEXT_CENTRED, 0);
            DrawDimV(dc, cx, top, x1, static_cast<float>(y0), 0, 0, sy, DIM_TICK_ONLY, 0);
            c.Extension(top + y0, 5, 0);
            offset = Mm(8);
            if (depth != 0.0f) offset = Mm(16);
        }
        const double p = bars ? 22.0 : (2.0 * t1) / gDraw.unitsPerMm + 4.0;
        if (!bars) {
            // The bars' lap above the floor on the first chain, as the separate bars have it:
            // with the storey it gives the bars' length.
            if (DrawDimV(dc, cx, top, x1, static_cast<float>(yT), res.lapLength * 0.001f,
                         res.lapLength, sy, DIM_TEXT_CENTRED, 0)) {
                DrawDimV(dc, cx, top, x1, static_cast<float>(yT), res.lapLength * 0.001f,
                         res.lapLength, sy, DIM_TEXT_AFTER, 1);
            }
            DrawDimV(dc, cx, top, x1, static_cast<float>(y0), 0, 0, sy, DIM_TICK_ONLY, 0);
            c.Extension(top + y0, 5, 0);
        }
        if (!bars && depth > 0.0001f) {
            const float x = c.ChainX(offset);
            const float under = yT + depth * 0.001f * sy;
            if (DrawDimV(dc, cx, top, x, under, depth * 0.001f, depth, sy, DIM_TEXT_CENTRED, 0)) {
                DrawDimV(dc, cx, top, x, under, depth * 0.001f, depth, sy, DIM_TEXT_AFTER, 1);
            }
            DrawDimV(dc, cx, top, x, static_cast<float>(yT), 0, 0, sy, DIM_TICK_ONLY, 0);
            c.Extension(top + T(under), p, offset);
            offset = Mm(8);
        }
        c.Extension(top + yB, 5, offset);
        c.Extension(top + yT, p, offset);
        const float x = c.ChainX(offset);
        DrawDimV(dc, cx, top, x, static_cast<float>(yB), res.length, res.length * 1000.0f, sy,
                 DIM_TEXT_CENTRED, 0);
        DrawDimV(dc, cx, top, x, static_cast<float>(yT), 0, 0, sy, DIM_TICK_ONLY, 0);
        // The lap of the starter bars: from the base to their top, between the cut marks and
        // the first chain (a value too long for it stands above its end).
        const float l1 = arm.segments[0].length;
        const float xs = c.ChainX(-Mm(6));
        if (l1 > 0.0001f) {
            if (DrawDimV(dc, cx, top, xs, static_cast<float>(yB), l1, l1 * 1000.0f, sy,
                         DIM_TEXT_CENTRED, 0)) {
                DrawDimV(dc, cx, top, xs, static_cast<float>(yB), l1, l1 * 1000.0f, sy,
                         DIM_TEXT_AFTER, 1);
            }
            DrawDimV(dc, cx, top, xs, yB - l1 * sy, 0, 0, sy, DIM_TICK_ONLY, 0);
            c.Extension(top + yB - T(l1 * sy), 5, -Mm(6));
        }
    }
    // 4. Callouts and notes.
    FontScope font(dc, t1);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    SetDxfLayer(LAYER_KARKAS_T);
    const float d = 2 * c.hs < Mm(15) ? 1.0f : 2.0f;
    if (!bars) {
        char text[32];
        std::snprintf(text, sizeof text, Str(kCageCallout), static_cast<short>(1),
                      static_cast<short>(res.isRound ? 1 : 2));
        const int w = TextWidth(dc, text, t1);
        const int m = std::abs(y0 - yT) / 2;
        const int leftFace = c.Face(-1, 0);
        DrawTextAt(dc, leftFace - w / 2 - t1, T(top + yT - m - t1 / 4), text);
        const int y = T(top + yT - m);
        DrawLine(dc, leftFace - w - t1, y, c.Face(-1, -d), y);
        DrawBarDot(dc, c.Face(-1, -d), y);
    }
    const float l1 = arm.segments[0].length;
    const int starterTop = top + yB - T(l1 * sy);
    DrawLine(dc, c.Face(-1, -2 * d), top + yB - T(l1 * sy - Mm(4)), c.Face(-1, 4), starterTop);
    DrawLine(dc, c.Face(-1, 4), starterTop, c.Face(-1, 6), starterTop);
    DrawAnchoredText(dc, c.Face(-1, 7), starterTop, Str(kStarterLine1), TextAnchor::BaselineRight);
    DrawAnchoredText(dc, c.Face(-1, 7), starterTop + t1, Str(kStarterLine2),
                     TextAnchor::BaselineRight);
    const int lapY = T(top + yB + Mm(10));
    DrawLine(dc, c.Face(1, -2 * d), T(top + yB - Mm(4)), c.Face(1, 10), lapY);
    DrawLine(dc, c.Face(1, 10), lapY, c.Face(1, 12), lapY);
    DrawAnchoredText(dc, c.Face(1, 13), lapY, Str(kLapLine1), TextAnchor::BaselineLeft);
    DrawAnchoredText(dc, c.Face(1, 13), lapY + t1, Str(kLapLine2), TextAnchor::BaselineLeft);
    DrawAnchoredText(dc, c.Face(1, 13), lapY + 2 * t1, Str(kLapLine3), TextAnchor::BaselineLeft);
}
