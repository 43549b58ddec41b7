// One picture of the holes document: the hole in its slab fragment, the hole bars with their
// callouts, section 1-1 and the dimension chains.
#include "documents/slabs/dira_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "documents/sections/cut_markers.h"
#include "documents/slabs/slab_results.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "platform/string_table.h"
#include "records/design_input.h"

// The stored places of the fields the picture reads.
static_assert(offsetof(PLATERES, spanY) == 52 && offsetof(PLATERES, spanX) == 56);
static_assert(offsetof(PLATERES, thickness) == 60 && offsetof(PLATERES, anchorLeft) == 168);
static_assert(offsetof(PLATERES, anchorRight) == 176 && offsetof(PLATERES, holeMarkX) == 184);
static_assert(offsetof(PLATERES, anchorTop) == 186 && offsetof(PLATERES, anchorBottom) == 194);
static_assert(offsetof(PLATERES, countRight) == 200 && offsetof(PLATERES, holeMarkY) == 202);

namespace {

constexpr int kHoleTitle = 75101;          // "Отверстие в плите %hd"
constexpr int kNumberedHoleTitle = 75108;  // "Отверстие %hd в плите %hd"
constexpr int kSectionName = 75102;        // "1-1"
constexpr int kNoteMeshes = 75103;         // cut the hole on site
constexpr int kNoteBars = 75104;           // cut the bars on site and bend them into the slab
constexpr int kRoundSize = 75105;          // "d%g"
constexpr int kBarCallout = 11076;         // "%hd-%hd шт."

constexpr float kPresent = 0.01f;   // a size is given when it exceeds this
constexpr float kLength = 0.0001f;  // a bar reach is there when it exceeds this
constexpr int kMaxBarLines = 3;     // bar lines drawn on one side, whatever the count

int Trunc(double v) { return static_cast<int>(v); }

LineStyle BarLine() {
    return LineStyle{&gDraw.pens.pen2, &gDraw.pens.pen8, gDraw.dxfWidths[1], LT_CONTINUOUS};
}
LineStyle HiddenLine() {
    return LineStyle{&gDraw.pens.penDot, &gDraw.pens.penDash, gDraw.dxfWidths[3], LT_DASHED};
}

// The picture's frame of reference: its centre, symbol, unit and text heights.
struct Frame {
    Dc* dc;
    int cx, cy, w, h, u;
    int t1, t4;
    // A point given by float offsets from the centre.
    int X(double dx) const { return cx + Trunc(dx); }
    int Y(double dy) const { return cy + Trunc(dy); }
};

// The hole bars of one picture, read from the result's hole-bar fields.
struct Bars {
    std::int16_t top, bottom, left, right;
    std::int16_t markX, markY;
    float reachLeft, reachRight, reachTop, reachBottom;
    bool Any() const { return top > 0 || bottom > 0 || left > 0 || right > 0; }
};

Bars BarsOf(const PLATERES& r) {
    auto count = [](std::int16_t n) { return n > 0 ? n : std::int16_t{0}; };
    return Bars{count(r.countTop), count(r.countBottom), count(r.countLeft), count(r.countRight),
                r.holeMarkX,       r.holeMarkY,          r.anchorLeft,       r.anchorRight,
                r.anchorTop,       r.anchorBottom};
}

int Lines(std::int16_t n) { return std::min<int>(n, kMaxBarLines); }

// The size across the hole along x and along y: the sides of a rectangle, else the diameter.
float SizeX(const DIRA& hole) { return DiraShapeOf(hole) == DiraShape::Rect ? hole.dx : hole.d; }
float SizeY(const DIRA& hole) { return DiraShapeOf(hole) == DiraShape::Rect ? hole.dy : hole.d; }

void CentredText(Dc* dc, int x, int y, const char* text) {
    DrawAnchoredText(dc, x, y, text, TextAnchor::BaselineCentre);
}

// 1. The title, the cut markers of section 1-1 and its name, underlined.
void DrawTitles(const Frame& f, const DIRA& hole, int holeNumber) {
    Dc* dc = f.dc;
    SetDxfLayer(LAYER_TEXT);
    UseLineStyle(dc, LayoutThinLine());
    FontScope font(dc, Trunc(1.2 * f.t4));
    char text[128];
    DiraTitle(text, sizeof text, hole, holeNumber);
    CentredText(dc, f.cx, f.Y(-8.5 * f.u), text);
    DrawCutMarkersLR(dc, f.cx, f.Y(-0.5 * f.u), -f.w / 2.0f - 5.0f * f.u, f.w / 2.0f + 6.0f * f.u,
                     0.0f, 0.0f, 1);
    UseLineStyle(dc, LayoutThinLine());
    const int y = f.Y(f.h / 2.0 + 8.5 * f.u);
    CentredText(dc, f.cx, y, Str(kSectionName));
    const int line = y + Trunc(0.3 * f.t4);
    DrawLine(dc, f.cx - f.t4, line, f.cx + f.t4, line);
}

// The lines of a text broken at its blanks so that each is at most `width` wide (a word wider
// than that stands alone on its line).
std::vector<std::string> LinesWithin(Dc* dc, const std::string& text, int width, int height) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        const size_t blank = text.find(' ', at);
        const std::string word = text.substr(at, blank == std::string::npos ? blank : blank - at);
        at = blank == std::string::npos ? text.size() : blank + 1;
        if (word.empty()) continue;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && TextWidth(dc, longer.c_str(), height) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// 2. The note of a small hole at the cell's lower left. A note wider than the cell (less 2u
// each side) is broken into lines that fit it: the last line stands where the note does, the
// others above it, so that the note stays in its own cell.
void DrawSmallNote(Dc* dc, int left, int top, int H, int u, int cellWidth, int t1) {
    SetDxfLayer(LAYER_TEXT);
    const std::string note = Str(gPlitaBarsFlag == 0 ? kNoteMeshes : kNoteBars);
    const std::vector<std::string> lines = LinesWithin(dc, note, cellWidth - 4 * u, t1);
    const int step = Trunc(1.5 * t1);
    int y = top + H - u - step * static_cast<int>(lines.size() - 1);
    for (const std::string& line : lines) {
        DrawAnchoredText(dc, left + 2 * u, y, line.c_str(), TextAnchor::BaselineLeft);
        y += step;
    }
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
}

// 3. The hole bars in plan: at most three lines a side, each side's lines half a unit apart.
void DrawPlanBars(const Frame& f, const Bars& b) {
    Dc* dc = f.dc;
    SetDxfLayer(LAYER_DETAIL);
    UseLineStyle(dc, BarLine());
    const int u = f.u;
    const int el = b.reachLeft > kLength ? u : 0, er = b.reachRight > kLength ? u : 0;
    const int et = b.reachTop > kLength ? u : 0, eb = b.reachBottom > kLength ? u : 0;
    const int x1 = f.cx - f.w / 2 - 3 * el, x2 = f.cx + f.w / 2 + 3 * er;
    const int y1 = f.cy - f.h / 2 - 3 * et, y2 = f.cy + f.h / 2 + 3 * eb;
    // Side -1 is above or left of the hole, 1 below or right of it.
    for (int side : {-1, 1}) {
        for (int j = 0; j < Lines(side < 0 ? b.top : b.bottom); ++j) {
            const int y = f.cy + side * ((f.h + u + j * u) / 2);
            DrawLineThick(dc, x1, y, x2, y);
        }
        for (int j = 0; j < Lines(side < 0 ? b.left : b.right); ++j) {
            const int x = f.cx + side * ((f.w + u + j * u) / 2);
            DrawLineThick(dc, x, y1, x, y2);
        }
    }
}

// 4. The fragment of the panel: the ribs beside the hole dashed (along the longer clear span),
// the border solid with a break mark in the middle of every edge.
void DrawFragment(const Frame& f, const PLATERES& r) {
    Dc* dc = f.dc;
    const double u = f.u;
    SetDxfLayer(LAYER_BETON);
    UseLineStyle(dc, HiddenLine());
    if (r.spanX > r.spanY) {
        const int x1 = f.X(-(f.w / 2.0 + 5 * u)), x2 = f.X(f.w / 2.0 + 5 * u);
        for (int side : {-1, 1}) {
            for (int off : {-1, 1}) {
                const int y = f.Y(side * (f.h / 2.0 + 3 * u) + off * u / 3);
                DrawLine(dc, x1, y, x2, y);
            }
        }
    } else {
        const int y1 = f.Y(-(f.h / 2.0 + 4 * u)), y2 = f.Y(f.h / 2.0 + 4 * u);
        for (int side : {-1, 1}) {
            for (int off : {-1, 1}) {
                const int x = f.X(side * (f.w / 2.0 + 3 * u) + off * u / 3);
                DrawLine(dc, x, y1, x, y2);
            }
        }
    }
    UseLineStyle(dc, LayoutThinLine());
    const int xl = f.X(-(f.w / 2.0 + 5 * u)), xr = f.X(f.w / 2.0 + 5 * u);
    for (int side : {-1, 1}) {
        const int y = f.Y(side * (f.h / 2.0 + 4 * u));
        const int a = f.X(-u / 2), b = f.X(-u / 4), c = f.X(u / 4), d = f.X(u / 2);
        DrawLine(dc, xl, y, a, y);
        DrawLine(dc, a, y, b, y - Trunc(u / 2));
        DrawLine(dc, b, y - Trunc(u / 2), c, y + Trunc(u / 2));
        DrawLine(dc, c, y + Trunc(u / 2), d, y);
        DrawLine(dc, d, y, xr, y);
    }
    const int yb = f.Y(f.h / 2.0 + 4 * u), yt = f.Y(-(f.h / 2.0 + 4 * u));
    for (int x : {xl, xr}) {
        const int a = f.Y(u / 2), b = f.Y(u / 4), c = f.Y(-u / 4), d = f.Y(-u / 2);
        const int half = Trunc(u / 2);
        DrawLine(dc, x, yb, x, a);
        DrawLine(dc, x, a, x - half, b);
        DrawLine(dc, x - half, b, x + half, c);
        DrawLine(dc, x + half, c, x, d);
        DrawLine(dc, x, d, x, yt);
    }
}

// 5. Section 1-1: the two faces of the slab with a break mark at each end and the hole's edges.
void DrawSection(const Frame& f) {
    Dc* dc = f.dc;
    const double u = f.u, h2 = f.h / 2.0;
    const int top = f.Y(h2 + 10 * u), bottom = f.Y(h2 + 11.5 * u);
    const int xl = f.X(-(f.w / 2.0 + 5 * u)), xr = f.X(f.w / 2.0 + 5 * u);
    DrawLine(dc, xl, top, xr, top);
    DrawLine(dc, xl, bottom, xr, bottom);
    const int half = Trunc(u / 2);
    for (int x : {xl, xr}) {
        const int y1 = f.Y(h2 + 11 * u), y2 = f.Y(h2 + 10.75 * u), y3 = f.Y(h2 + 10.5 * u);
        DrawLine(dc, x, bottom, x, y1);
        DrawLine(dc, x, y1, x - half, y2);
        DrawLine(dc, x - half, y2, x + half, y2);
        DrawLine(dc, x + half, y2, x, y3);
        DrawLine(dc, x, y3, x, top);
    }
    for (int x : {f.cx - f.w / 2, f.cx + f.w / 2}) DrawLine(dc, x, top, x, bottom);
}

// The closing tick of a horizontal or vertical dimension at its last point.
void CloseH(const Frame& f, double s, double v) {
    DrawDimH(f.dc, f.cx, f.cy, static_cast<float>(s), static_cast<float>(v), 0, 0, 1, DIM_TICK_ONLY,
             0);
}
void CloseV(const Frame& f, double s, double v) {
    DrawDimV(f.dc, f.cx, f.cy, static_cast<float>(s), static_cast<float>(v), 0, 0, 1, DIM_TICK_ONLY,
             0);
}

// A vertical extension line at x from level y1 to level y2 (offsets from the centre).
void ExtensionV(const Frame& f, double x, double y1, double y2) {
    DrawLine(f.dc, f.X(x), f.Y(y1), f.X(x), f.Y(y2));
}
void ExtensionH(const Frame& f, double y, double x1, double x2) {
    DrawLine(f.dc, f.X(x1), f.Y(y), f.X(x2), f.Y(y));
}

// The slab thickness over the section band at x, the value beside the line when it does not
// fit, with extension lines at the two faces reaching in from the section's end.
void DrawThickness(const Frame& f, double x, float thickness) {
    Dc* dc = f.dc;
    const double u = f.u, h2 = f.h / 2.0;
    {
        FontScope font(dc, f.t1, 900);
        const float s = static_cast<float>(x), v = static_cast<float>(h2 + 11.5 * u);
        const float L = static_cast<float>(1.5 * u);
        if (DrawDimV(dc, f.cx, f.cy, s, v, L, thickness, 1, DIM_TEXT_CENTRED, 0) != 0)
            DrawDimV(dc, f.cx, f.cy, s, v, L, thickness, 1, DIM_TEXT_AFTER, 1);
        CloseV(f, x, h2 + 10 * u);
    }
    if (!dc) gDraw.textAngle = 0;
    for (double y : {h2 + 10 * u, h2 + 11.5 * u})
        ExtensionH(f, y, x - f.t1 / 2.0, -(f.w / 2.0 + 5.5 * u));
}

// 6. A hole without bars: its sizes beside the symbol and the slab thickness of its own record.
void DrawSizes(const Frame& f, const DIRA& hole) {
    Dc* dc = f.dc;
    const double u = f.u, w2 = f.w / 2.0, h2 = f.h / 2.0;
    const bool rect = DiraShapeOf(hole) == DiraShape::Rect;
    SetDxfLayer(LAYER_DIMENSION);
    UseLineStyle(dc, LayoutThinLine());
    if (rect) {
        const double level = h2 + 1.5 * u;
        DrawDimH(dc, f.cx, f.cy, static_cast<float>(-w2), static_cast<float>(level),
                 static_cast<float>(f.w), hole.dx, 1, DIM_TEXT_CENTRED, 1);
        CloseH(f, w2, level);
        for (double x : {-w2, w2}) ExtensionV(f, x, h2 + u / 2, level + f.t1 / 2.0);
    } else {
        char text[64];
        std::snprintf(text, sizeof text, Str(kRoundSize), static_cast<double>(hole.d));
        CentredText(dc, f.X(-w2 - f.t1), f.Y(-h2 - f.t1 / 4.0), text);
        DrawLine(dc, f.X(-w2 - 2.0 * f.t1), f.Y(-h2), f.X(-w2), f.Y(-h2));
        DrawLine(dc, f.X(-w2), f.Y(-h2), f.X(w2), f.Y(h2));
    }
    DrawThickness(f, -(w2 + 7 * u), hole.slabH);
    if (rect) {
        const double x = -(w2 + u);
        {
            FontScope font(dc, f.t1, 900);
            DrawDimV(dc, f.cx, f.cy, static_cast<float>(x), static_cast<float>(h2),
                     static_cast<float>(f.h), hole.dy, 1, DIM_TEXT_CENTRED, 1);
            CloseV(f, x, -h2);
        }
        if (!dc) gDraw.textAngle = 0;
        for (double y : {-h2, h2}) ExtensionH(f, y, x - f.t1 / 2.0, -(w2 + u / 2));
    }
}

// 7. The dots of the y-direction bars in the section, and the spacing of the first two.
void DrawSectionDots(const Frame& f, const Bars& b, int L) {
    Dc* dc = f.dc;
    const double u = f.u, w2 = f.w / 2.0, h2 = f.h / 2.0;
    const double y = h2 + 11.5 * u - L;
    for (int side : {-1, 1}) {
        const int n = side < 0 ? b.left : b.right;
        SetDxfLayer(LAYER_DETAIL);
        for (int j = 0; j < Lines(static_cast<std::int16_t>(n)); ++j) {
            const int x = f.X(side * (w2 + u / 2 + j * u / 2));
            const int yc = f.Y(y);
            DrawEllipseBox(dc, x - L / 2, yc - L / 2, x + L / 2, yc + L / 2);
        }
        if (n < 2) continue;
        SetDxfLayer(LAYER_DIMENSION);
        const double level = h2 + 13 * u;
        const double x0 = side * (w2 + u / 2), x1 = side * (w2 + u);
        const double start = std::min(x0, x1), end = std::max(x0, x1);
        DrawDimH(dc, f.cx, f.cy, static_cast<float>(start), static_cast<float>(level),
                 static_cast<float>(end - start), 50, 1,
                 side < 0 ? DIM_TEXT_BEFORE : DIM_TEXT_AFTER, 1);
        CloseH(f, end, level);
        for (double x : {x0, x1}) ExtensionV(f, x, h2 + 12 * u, level + f.t1 / 2.0);
    }
}

// 7. The callout of one side: a leader from every drawn bar to the common point, the text over
// it with the position and the whole count of that side.
void DrawCallout(const Frame& f, std::int16_t mark, std::int16_t count, int x, int y, int textY,
                 const int* fromX, const int* fromY, int lines) {
    char text[64];
    std::snprintf(text, sizeof text, Str(kBarCallout), mark, count);
    for (int j = 0; j < lines; ++j) DrawLine(f.dc, fromX[j], fromY[j], x, y);
    CentredText(f.dc, x, textY, text);
}

void DrawCallouts(const Frame& f, const Bars& b) {
    Dc* dc = f.dc;
    const int u = f.u, t1 = f.t1;
    SetDxfLayer(LAYER_DETAIL_T);
    UseLineStyle(dc, LayoutThinLine());
    int xs[kMaxBarLines], ys[kMaxBarLines];
    const int xStart = f.X(f.w / 2.0 + 3.0 * u + t1 / 3.0);
    const int xText = f.X(f.w / 2.0 + 8.0 * u);
    if (b.top > 0) {
        for (int j = 0; j < Lines(b.top); ++j) xs[j] = xStart, ys[j] = f.cy - (f.h + u + j * u) / 2;
        const int y = f.Y(-(f.h / 2.0) - 2.0 * u);
        DrawCallout(f, b.markX, b.top, xText, y, f.Y(-(f.h / 2.0) - 2.0 * u - 0.5 * t1), xs, ys,
                    Lines(b.top));
    }
    if (b.bottom > 0) {
        for (int j = 0; j < Lines(b.bottom); ++j)
            xs[j] = xStart, ys[j] = f.cy + (f.h + u + j * u) / 2;
        const int y = f.Y(f.h / 2.0 + 2.0 * u);
        DrawCallout(f, b.markX, b.bottom, xText, y, f.Y(f.h / 2.0 + 2.0 * u + 1.2 * t1), xs, ys,
                    Lines(b.bottom));
    }
    const double lift = b.reachBottom > kLength ? 3.0 * u : 0.0;
    const int yStart = f.Y(f.h / 2.0 + lift + t1 / 3.0);
    const int yMeet = f.Y(f.h / 2.0 + 5.0 * u);
    const int yText = f.Y(f.h / 2.0 + 5.0 * u + 1.2 * t1);
    for (int side : {-1, 1}) {
        const std::int16_t n = side < 0 ? b.left : b.right;
        if (n <= 0) continue;
        for (int j = 0; j < Lines(n); ++j)
            xs[j] = f.cx + side * ((f.w + u + j * u) / 2), ys[j] = yStart;
        DrawCallout(f, b.markY, n, f.X(side * (f.w / 2.0 + 6.0 * u)), yMeet, yText, xs, ys,
                    Lines(n));
    }
}

// 7. The chains of the bar reaches and the hole's size along x (below the plan) and along y
// (left of it), with the slab thickness of the slab result over the section band.
void DrawChains(const Frame& f, const DIRA& hole, const Bars& b, float thickness) {
    Dc* dc = f.dc;
    const double u = f.u, w2 = f.w / 2.0, h2 = f.h / 2.0;
    SetDxfLayer(LAYER_DIMENSION);
    UseLineStyle(dc, LayoutThinLine());
    const bool left = b.reachLeft > kLength, right = b.reachRight > kLength;
    const bool top = b.reachTop > kLength, bottom = b.reachBottom > kLength;
    {
        const float level = static_cast<float>(h2 + 6 * u);
        const auto seg = [&](double s, double L, float value) {
            DrawDimH(dc, f.cx, f.cy, static_cast<float>(s), level, static_cast<float>(L), value, 1,
                     DIM_TEXT_CENTRED, 1);
        };
        if (left) seg(-w2 - 3 * u, 3 * u, b.reachLeft);
        seg(-w2, f.w, SizeX(hole));
        if (right) seg(w2, 3 * u, b.reachRight);
        const double last = right ? w2 + 3 * u : w2;
        CloseH(f, last, level);
        std::vector<double> points;
        if (left) points.push_back(-w2 - 3 * u);
        points.insert(points.end(), {-w2, w2});
        if (right) points.push_back(w2 + 3 * u);
        for (double x : points) ExtensionV(f, x, h2 + 4.5 * u, level + f.t1 / 2.0);
    }
    const double x = -(w2 + 8.5 * u);
    {
        FontScope font(dc, f.t1, 900);
        const auto seg = [&](double v, double L, float value) {
            DrawDimV(dc, f.cx, f.cy, static_cast<float>(x), static_cast<float>(v),
                     static_cast<float>(L), value, 1, DIM_TEXT_CENTRED, 1);
        };
        if (bottom) seg(h2 + 3 * u, 3 * u, b.reachBottom);
        seg(h2, f.h, SizeY(hole));
        if (top) seg(-h2, 3 * u, b.reachTop);
        CloseV(f, x, top ? -h2 - 3 * u : -h2);
    }
    if (!dc) gDraw.textAngle = 0;
    std::vector<double> points;
    if (bottom) points.push_back(h2 + 3 * u);
    points.insert(points.end(), {h2, -h2});
    if (top) points.push_back(-h2 - 3 * u);
    for (double y : points) ExtensionH(f, y, x - f.t1 / 2.0, -(w2 + 5.5 * u));
    DrawThickness(f, x, thickness);
}

// 8. The bent ends of the slab bars at the hole in section 1-1, on both sides.
void DrawBentEnds(const Frame& f, int L) {
    Dc* dc = f.dc;
    SetDxfLayer(LAYER_DETAIL);
    UseLineStyle(dc, BarLine());
    const int D = IsPrinterDc(dc) ? 4 : 1;
    const double u = f.u, w2 = f.w / 2.0, h2 = f.h / 2.0;
    const int yLow = f.Y(h2 + 11.5 * u - 1.5 * L) - D;
    const int yUp1 = f.Y(h2 + 11.5 * u - 2.5 * L), yUp2 = f.Y(h2 + 10 * u + L);
    for (int side : {-1, 1}) {
        // x of an offset measured outward from the hole on this side.
        const auto X = [&](double outward) { return f.X(side * outward); };
        const int bend = X(w2 + u / 2 - L);
        DrawLineThick(dc, X(w2 + 5 * u), yLow, bend, yLow);
        DrawLineThick(dc, bend, yUp1, bend, yUp2);
        DrawLineThick(dc, bend, yUp2, X(w2 + u / 2), yUp2);
        DrawLineThick(dc, X(w2 + u / 2 + L), yUp2, X(w2 + u), yUp2);
    }
}

}  // namespace

DiraShape DiraShapeOf(const DIRA& hole) {
    if (hole.dx > kPresent && hole.dy > kPresent) return DiraShape::Rect;
    if (hole.d > kPresent) return DiraShape::Round;
    return DiraShape::Incomplete;
}

bool IsSmallDira(const DIRA& hole, bool separateBars) {
    const float least = separateBars ? 301.0f : 501.0f;
    return hole.d < least && hole.dx < least && hole.dy < least;
}

DiraSymbol DiraSymbolOf(const DIRA& hole, int u) {
    if (DiraShapeOf(hole) != DiraShape::Rect) return DiraSymbol{4 * u, 4 * u};
    if (hole.dx > hole.dy) return DiraSymbol{6 * u, 4 * u};
    if (hole.dy > hole.dx) return DiraSymbol{4 * u, 6 * u};
    return DiraSymbol{4 * u, 4 * u};
}

void DrawDiraSymbol(Dc* dc, const DIRA& hole, int cx, int cy, const DiraSymbol& s, int u) {
    SetDxfLayer(LAYER_BETON);
    if (DiraShapeOf(hole) == DiraShape::Rect) {
        const int x1 = cx - s.w / 2, y1 = cy - s.h / 2, x2 = cx + s.w / 2, y2 = cy + s.h / 2;
        DrawRectThick(dc, x1, y1, x2, y2);
        const int m = std::max(s.w, s.h) / 15;
        DrawLine(dc, x1, y2, x1 + m, y1 + m);
        DrawLine(dc, x1 + m, y1 + m, x2, y1);
        return;
    }
    DrawEllipseBox(dc, cx - 2 * u, cy - 2 * u, cx + 2 * u, cy + 2 * u);
    DrawEllipseArc(dc, static_cast<float>(cx), static_cast<float>(cy), 90, 270,
                   static_cast<float>(2 * u - 4 * u / 10), static_cast<float>(2 * u));
}

void DiraTitle(char* out, int size, const DIRA& hole, int holeNumber) {
    const size_t n = static_cast<size_t>(size);
    if (holeNumber > 0) {
        std::snprintf(out, n, Str(kNumberedHoleTitle), static_cast<short>(holeNumber), hole.slab);
    } else {
        std::snprintf(out, n, Str(kHoleTitle), hole.slab);
    }
}

void DrawDiraPicture(Dc* dc, int H, int cx, int cy, int w, int h, int u, int top, int left,
                     DIRA hole, PLATERES result, int holeNumber) {
    const Frame f{dc, cx, cy, w, h, u, gDraw.textH1, gDraw.textH4};
    // The values of the picture's chains are placed once its lines are drawn (the closing ticks,
    // the bars, the bent ends): a value that its rule writes on one of them moves further out
    // beyond its end, or to the other side of its line.
    DeferredLabels labels(dc);
    DimensionChoices choices;
    choices.deferred = true;
    choices.keepToEnd = true;
    PlacedDimensions values(choices);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    DrawTitles(f, hole, holeNumber);
    FontScope font(dc, f.t1);
    const bool small = IsSmallDira(hole, gPlitaBarsFlag != 0);
    Bars bars = BarsOf(result);
    if (small) {
        // The picture's centre stands in the middle of its cell.
        DrawSmallNote(dc, left, top, H, u, 2 * (cx - left), f.t1);
        bars = Bars{};
    } else {
        DrawPlanBars(f, bars);
    }
    DrawFragment(f, result);
    DrawSection(f);
    const int L = std::max(Trunc(0.15 * u), 4);
    if (!bars.Any()) {
        DrawSizes(f, hole);
    } else {
        DcBrush previous;
        if (dc) previous = dc->SelectBrush(gDraw.pens.brushColor);
        DrawSectionDots(f, bars, L);
        if (dc) dc->SelectBrush(previous);
        DrawCallouts(f, bars);
        DrawChains(f, hole, bars, result.thickness);
    }
    DrawBentEnds(f, L);
}
