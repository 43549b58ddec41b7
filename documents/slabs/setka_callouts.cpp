// The callouts of the mesh layouts.
#include "documents/slabs/setka_callouts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "documents/slabs/slab_results.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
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

// The texts of a callout and the font, layer, pen and background the caller set for them.
LabelRequest CalloutRequest(Dc* dc, const CalloutTexts& t) {
    LabelRequest r = CurrentLabel(dc, {t.mark});
    if (t.count[0]) r.texts.push_back(t.count);
    r.opaque = true;
    return r;
}

// The mark on the shelf at ys and the count under it, both centred on xt, with the shelf (or
// the leader and shelf in one line) from (x1, ys) to (x2, ys).
LabelSpot ShelfSpot(const CalloutTexts& t, int xt, int ys, int h, int x1, int x2) {
    LabelSpot s;
    s.lines.push_back(LabelLine{x1, ys, x2, ys});
    s.texts.push_back(LabelText{xt, ys - h / 5, TextAnchor::BaselineCentre});
    if (t.count[0])
        s.texts.push_back(
            LabelText{xt, ys + static_cast<int>(0.9 * h), TextAnchor::BaselineCentre});
    return s;
}

// The spots of a shelf hung on P = (px, py), the end of a leader going up or down the sheet
// (`down` 1 or -1): the rule's shelf from px to shelfEnd with its texts at xt; the same turned
// to the other side of P; then both carried on along the leader by one, two and three units h,
// with the leader drawn on to the shelf.
std::vector<LabelSpot> HungShelfSpots(const CalloutTexts& t, int px, int py, int shelfEnd, int xt,
                                      int h, int down) {
    std::vector<LabelSpot> spots;
    for (const int k : {0, 1, 2, 3}) {
        const int ys = py + down * k * h;
        for (const bool turned : {false, true}) {
            LabelSpot s = turned ? ShelfSpot(t, 2 * px - xt, ys, h, px, 2 * px - shelfEnd)
                                 : ShelfSpot(t, xt, ys, h, px, shelfEnd);
            if (k > 0) s.lines.insert(s.lines.begin(), LabelLine{px, py, px, ys});
            s.linesCrossNothing = true;
            s.mayCross = ~((1u << LAYER_DIMENSION) | (1u << LAYER_AXIS));
            spots.push_back(s);
        }
    }
    return spots;
}

// The spots of a callout whose leader runs on into its shelf along the sheet from x (`side` 1
// to the right, -1 to the left): the rule's line from x to x + side (h + W) with its texts, then
// the line one, two and three units h longer, the texts further out with it.
std::vector<LabelSpot> StraightShelfSpots(const CalloutTexts& t, int x, int y, int h, int side) {
    const int W = t.width;
    std::vector<LabelSpot> spots;
    for (const int k : {0, 1, 2, 3}) {
        const int out = k * h;
        LabelSpot s = ShelfSpot(t, x + side * (h + W / 2 + out), y, h, x, x + side * (h + W + out));
        s.linesCrossNothing = true;
        s.mayCross = ~((1u << LAYER_DIMENSION) | (1u << LAYER_AXIS));
        spots.push_back(s);
    }
    return spots;
}

void PlaceCallout(Dc* dc, LabelRequest& r, std::vector<LabelSpot> spots, const RECT* within) {
    r.spots = within ? WithinFirst(spots, *within) : std::move(spots);
    PlaceLabel(dc, r);
}

// The arrowhead with its tip at (x, y) and its base towards the leader.
std::vector<POINT> ArrowheadOf(int x, int y, int h, int orientation) {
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
    return {p[0], p[1], p[2]};
}

// The filled arrowhead with its tip at (x, y) and its base towards the leader; device only.
void DrawArrowhead(Dc* dc, int x, int y, int h, int orientation) {
    if (!dc) return;
    const std::vector<POINT> p = ArrowheadOf(x, y, h, orientation);
    const DcBrush previous = dc->SelectBrush(gDraw.pens.brushColor);
    NoteDrawnPolygon(dc, p.data(), 3);
    dc->Polygon(p.data(), 3);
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

namespace {

// The spots of a straight callout from (x, y) in `orientation`, its arrowhead with it.
std::vector<LabelSpot> StraightCalloutSpots(const CalloutTexts& t, int x, int y, int L, int h,
                                            int orientation) {
    const int W = t.width;
    std::vector<LabelSpot> spots;
    if (orientation <= 1) {
        spots = StraightShelfSpots(t, x, y, h, orientation == 0 ? 1 : -1);
    } else {
        const int down = orientation == 2 ? -1 : 1;
        const int ys = orientation == 2 ? y - h - L : y + h + L;
        spots = HungShelfSpots(t, x, ys, x + h / 2 + W, x + (W + h) / 2, h, down);
        // The leader from the mesh down (or up) to the shelf's first place goes with every spot.
        for (LabelSpot& s : spots) s.lines.insert(s.lines.begin(), LabelLine{x, y, x, ys});
    }
    for (LabelSpot& s : spots) s.fills.push_back(ArrowheadOf(x, y, h, orientation));
    return spots;
}

}  // namespace

namespace {

// A shelf at (ex, ey) running on along the sheet (`dir` 1 to the right, -1 to the left) on a
// leader from (x, y): its texts a quarter unit further along it than a rule's shelf has them, so
// that the leader coming to its end passes beside them; the leader may cross members and meshes,
// never a chain or an axis bubble.
LabelSpot LedShelfSpot(const CalloutTexts& t, int x, int y, int ex, int ey, int dir, int h) {
    const int lead = h / 4;
    LabelSpot s = ShelfSpot(t, ex + dir * (lead + h / 4 + t.width / 2), ey, h, ex,
                            ex + dir * (lead + h / 4 + t.width));
    s.lines.insert(s.lines.begin(), LabelLine{x, y, ex, ey});
    s.linesCrossNothing = true;
    s.mayCross = ~((1u << LAYER_DIMENSION) | (1u << LAYER_AXIS));
    // Nor may it end on a chain or an axis, nor lay its shelf along one.
    s.forbiddenRoom = std::max(1, h / 5);
    return s;
}

// The spots of a straight callout from (x, y) on a slanting leader into the free room nearby: the
// leader to an end i and j units h away (neither 0, the straight ones being the rule's), the shelf
// running on from the end away from the arrow, its texts a quarter unit on along it so that the
// leader passes beside them, the arrowhead turned to the side the leader leaves by. The nearer
// ends first.
std::vector<LabelSpot> FreeRoomStraightSpots(const CalloutTexts& t, int x, int y, int h) {
    std::vector<SpotByLength> found;
    for (int i = -4; i <= 4; ++i) {
        for (int j = -4; j <= 4; ++j) {
            if (i == 0 || j == 0) continue;
            const int ex = x + i * h, ey = y + j * h;
            const int dir = i < 0 ? -1 : 1;
            LabelSpot s = LedShelfSpot(t, x, y, ex, ey, dir, h);
            const int toward = std::abs(i) >= std::abs(j) ? (i > 0 ? 0 : 1) : (j < 0 ? 2 : 3);
            s.fills.push_back(ArrowheadOf(x, y, h, toward));
            found.push_back(SpotByLength{std::hypot(ex - x, ey - y), std::move(s)});
        }
    }
    return NearestFirst(std::move(found));
}

}  // namespace

void DrawSetkaCallout(Dc* dc, int x, int y, int L, int h, std::int16_t mark, std::int16_t count,
                      int orientation, const RECT* within, bool freeRoom) {
    if (!Known(orientation)) return;
    const CalloutTexts t = MakeTexts(dc, mark, count, h);
    LabelRequest r = CalloutRequest(dc, t);
    // The rule's direction first, then the others: along the sheet the other way, then up and
    // down the sheet with the rule's leader length.
    std::vector<LabelSpot> spots = StraightCalloutSpots(t, x, y, L, h, orientation);
    for (const int other : {0, 1, 3, 2}) {
        if (other == orientation) continue;
        const std::vector<LabelSpot> more = StraightCalloutSpots(t, x, y, L > 0 ? L : h, h, other);
        spots.insert(spots.end(), more.begin(), more.end());
    }
    if (freeRoom) {
        const std::vector<LabelSpot> more = FreeRoomStraightSpots(t, x, y, h);
        spots.insert(spots.end(), more.begin(), more.end());
    }
    PlaceCallout(dc, r, spots, within);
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

namespace {

// The shelves of a bent callout on a further leader from its leader's end P (px, py) into the
// free room nearby: the leader's end moved by i and j units h, i outward along the sheet (`side`
// 1 to the right, -1 to the left) where the shelf runs along the leader (orientations 0 and 1),
// j on along the leader where the shelf hangs from it (2 and 3, `down` 1 or -1); the shelf runs
// on from the new end away from P, the texts a quarter unit further along it than the rule has
// them, so that the further leader passes beside them. The nearer ends first.
std::vector<LabelSpot> FreeRoomShelfSpots(const CalloutTexts& t, int px, int py, int h,
                                          int orientation) {
    std::vector<SpotByLength> found;
    const bool along = orientation <= 1;
    const int side = orientation == 1 ? -1 : 1;
    const int down = orientation == 2 ? -1 : 1;
    for (int i = -4; i <= 4; ++i) {
        for (int j = -4; j <= 4; ++j) {
            if (along ? i < 1 || j == 0 : j < 1 || i == 0) continue;
            const int ex = px + (along ? side * i : i) * h;
            const int ey = py + (along ? j : down * j) * h;
            const int dir = along ? side : (i < 0 ? -1 : 1);
            LabelSpot s = LedShelfSpot(t, px, py, ex, ey, dir, h);
            found.push_back(SpotByLength{std::hypot(ex - px, ey - py), std::move(s)});
        }
    }
    return NearestFirst(std::move(found));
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
                          std::int16_t count, int orientation, const RECT* within,
                          bool freeRoom) {
    if (!Known(orientation)) return;
    const CalloutTexts t = MakeTexts(dc, mark, count, h);
    const BentShelf s = BentShelfOf(x, y, dx, dy, h, t.width, orientation);
    DrawBentLeader(dc, x, y, dx, dy, h, orientation);
    LabelRequest r = CalloutRequest(dc, t);
    // A shelf across the leader's end hangs up or down with the leader; one running on from a
    // leader along the sheet goes further out along it.
    std::vector<LabelSpot> spots;
    if (orientation >= 2) {
        spots = HungShelfSpots(t, s.px, s.py, s.shelfEnd, s.xt, h, orientation == 2 ? -1 : 1);
    } else {
        // Further out along the leader; then hung up or down the sheet from the leader's end
        // on the line that joins the leaders, on the rule's side and then turned back.
        const int side = orientation == 0 ? 1 : -1;
        const auto shelf = [&](LabelSpot spot) {
            spot.linesCrossNothing = true;
            spot.mayCross = ~((1u << LAYER_DIMENSION) | (1u << LAYER_AXIS));
            spots.push_back(spot);
        };
        for (const int k : {0, 1, 2, 3}) {
            const int out = side * k * h;
            shelf(ShelfSpot(t, s.xt + out, s.py, h, s.px, s.shelfEnd + out));
        }
        for (const bool turned : {false, true}) {
            for (const int k : {1, 2, 3}) {
                for (const int m : {1, -1}) {
                    const int ys = s.py + m * k * h;
                    LabelSpot spot =
                        turned ? ShelfSpot(t, 2 * s.px - s.xt, ys, h, s.px, 2 * s.px - s.shelfEnd)
                               : ShelfSpot(t, s.xt, ys, h, s.px, s.shelfEnd);
                    spot.lines.insert(spot.lines.begin(), LabelLine{s.px, s.py, s.px, ys});
                    shelf(spot);
                }
            }
        }
    }
    if (freeRoom) {
        const std::vector<LabelSpot> more = FreeRoomShelfSpots(t, s.px, s.py, h, orientation);
        spots.insert(spots.end(), more.begin(), more.end());
    }
    PlaceCallout(dc, r, spots, within);
    DrawArrowhead(dc, x, y, h, orientation);
}

void DrawSetkaLeader(Dc* dc, int x, int y, int dx, int dy, int h, int orientation) {
    if (!Known(orientation)) return;
    DrawBentLeader(dc, x, y, dx, dy, h, orientation);
    DrawArrowhead(dc, x, y, h, orientation);
}
