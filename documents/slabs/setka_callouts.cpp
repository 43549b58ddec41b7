// The callouts of the mesh layouts.
#include "documents/slabs/setka_callouts.h"

#include <algorithm>
#include <cstdio>

#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "platform/string_table.h"

namespace {

constexpr int kMarkText = 11063;   // "С%hd"
constexpr int kCountText = 11067;  // "шт. %hd"

struct CalloutTexts {
    char mark[32] = "";
    char count[32] = "";
    int width = 0;  // the wider of the two texts
};

CalloutTexts MakeTexts(Dc* dc, std::int16_t mark, std::int16_t count, int h) {
    CalloutTexts t;
    std::snprintf(t.mark, sizeof t.mark, Str(kMarkText), mark);
    t.width = TextWidth(dc, t.mark, h);
    if (count != 0) {
        std::snprintf(t.count, sizeof t.count, Str(kCountText), count);
        const int w = TextWidth(dc, t.count, h);
        if (w > t.width) t.width = w;
    }
    return t;
}

// The mark on the shelf at ys and the count under it, both centred on xt.
void DrawTexts(Dc* dc, const CalloutTexts& t, int xt, int ys, int h) {
    DrawTextAt(dc, xt, ys - h / 5, t.mark);
    if (t.count[0]) DrawTextAt(dc, xt, ys + static_cast<int>(0.9 * h), t.count);
}

// The filled arrowhead with its tip at (x, y) and its base towards the leader; device only.
void DrawArrowhead(Dc* dc, int x, int y, int h, int orientation) {
    if (!dc) return;
    const int l = h / 2, w = h / 5;
    POINT p[3] = {{x, y}, {x, y}, {x, y}};
    switch (orientation) {
        case 0:
            p[1] = {x + l, y - w}, p[2] = {x + l, y + w};
            break;
        case 1:
            p[1] = {x - l, y - w}, p[2] = {x - l, y + w};
            break;
        case 2:
            p[1] = {x - w, y - l}, p[2] = {x + w, y - l};
            break;
        default:
            p[1] = {x - w, y + l}, p[2] = {x + w, y + l};
            break;
    }
    const DcBrush previous = dc->SelectBrush(gDraw.pens.brushColor);
    NoteDrawnPolygon(dc, p, 3);
    dc->Polygon(p, 3);
    dc->SelectBrush(previous);
}

// The two leader segments of a bent callout; P, the end of the second, is returned.
POINT DrawBentLeader(Dc* dc, int x, int y, int dx, int dy, int h, int orientation) {
    POINT a{x, y}, p{x, y};
    switch (orientation) {
        case 0:
            a = {x + h, y}, p = {x + h + dx, y + dy};
            break;
        case 1:
            a = {x - h, y}, p = {x - h - dx, y + dy};
            break;
        case 2:
            a = {x, y - h}, p = {x + dx, y - h - dy};
            break;
        default:
            a = {x, y + h}, p = {x + dx, y + h + dy};
            break;
    }
    DrawLine(dc, x, y, a.x, a.y);
    DrawLine(dc, a.x, a.y, p.x, p.y);
    return p;
}

bool Known(int orientation) { return orientation >= 0 && orientation <= 3; }

}  // namespace

void DrawSetkaCallout(Dc* dc, int x, int y, int L, int h, std::int16_t mark, std::int16_t count,
                      int orientation) {
    if (!Known(orientation)) return;
    const CalloutTexts t = MakeTexts(dc, mark, count, h);
    const int W = t.width;
    switch (orientation) {
        case 0:
            DrawTexts(dc, t, x + h + W / 2, y, h);
            DrawLine(dc, x, y, x + h + W, y);
            break;
        case 1:
            DrawTexts(dc, t, x - h - W / 2, y, h);
            DrawLine(dc, x, y, x - h - W, y);
            break;
        default: {
            const int ys = orientation == 2 ? y - h - L : y + h + L;
            DrawTexts(dc, t, x + (W + h) / 2, ys, h);
            DrawLine(dc, x, y, x, ys);
            DrawLine(dc, x, ys, x + h / 2 + W, ys);
            break;
        }
    }
    DrawArrowhead(dc, x, y, h, orientation);
}

namespace {

// The shelf of a bent callout: its start P (px, py), its end and the texts' centre.
struct BentShelf {
    int px = 0, py = 0, shelfEnd = 0, xt = 0;
};

BentShelf BentShelfOf(int x, int y, int dx, int dy, int h, int W, int orientation) {
    BentShelf s;
    switch (orientation) {
        case 0:
            s.px = x + h + dx, s.py = y + dy;
            s.shelfEnd = s.px + h / 4 + W, s.xt = s.px + h / 4 + W / 2;
            break;
        case 1:
            s.px = x - h - dx, s.py = y + dy;
            s.shelfEnd = s.px - h / 4 - W, s.xt = s.px - h / 4 - W / 2;
            break;
        default:
            s.px = x + dx, s.py = orientation == 2 ? y - h - dy : y + h + dy;
            s.shelfEnd = s.px + h / 2 + W, s.xt = x + dx + (W + h) / 2;
            break;
    }
    return s;
}

}  // namespace

RECT SetkaCalloutBentBox(Dc* dc, int x, int y, int dx, int dy, int h, std::int16_t mark,
                         std::int16_t count, int orientation) {
    const BentShelf s =
        BentShelfOf(x, y, dx, dy, h, MakeTexts(dc, mark, count, h).width, orientation);
    return RECT{std::min(s.px, s.shelfEnd), s.py - h - h / 5, std::max(s.px, s.shelfEnd),
                s.py + static_cast<int>(0.9 * h) + (count != 0 ? h / 5 : -h)};
}

void DrawSetkaCalloutBent(Dc* dc, int x, int y, int dx, int dy, int h, std::int16_t mark,
                          std::int16_t count, int orientation) {
    if (!Known(orientation)) return;
    const CalloutTexts t = MakeTexts(dc, mark, count, h);
    const BentShelf s = BentShelfOf(x, y, dx, dy, h, t.width, orientation);
    const int px = s.px, py = s.py, shelfEnd = s.shelfEnd, xt = s.xt;
    DrawTexts(dc, t, xt, py, h);
    DrawBentLeader(dc, x, y, dx, dy, h, orientation);
    DrawLine(dc, px, py, shelfEnd, py);
    DrawArrowhead(dc, x, y, h, orientation);
}

void DrawSetkaLeader(Dc* dc, int x, int y, int dx, int dy, int h, int orientation) {
    if (!Known(orientation)) return;
    DrawBentLeader(dc, x, y, dx, dy, h, orientation);
    DrawArrowhead(dc, x, y, h, orientation);
}
