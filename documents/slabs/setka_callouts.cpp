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
    int width = 0;        // the wider of the two texts, as the shelf's rule measures them
    int drawn = 0;        // the wider of the two as they are written
    int drawnHeight = 0;  // and their written height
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

// The texts as they are written, where a sheet is being drawn: the wider one's width and their
// height (the shelves' rule measures and spaces a DXF text as if written in the size unit h,
// which the DXF texts are not).
void MeasureDrawn(Dc* dc, CalloutTexts& t) {
    t.drawn = LabelTextWidth(dc, t.mark);
    if (t.count[0]) t.drawn = std::max(t.drawn, LabelTextWidth(dc, t.count));
    t.drawnHeight = DrawnTextHeight(dc);
}

// The spots from `from` on keep a quarter of a unit h off the chains and axis lines they may not
// cross: a shelf laid along one, or a leader ending on one, would read as a part of it.
void OffChains(std::vector<LabelSpot>& spots, size_t from, int h) {
    for (size_t i = from; i < spots.size(); ++i)
        spots[i].forbiddenRoom = std::max(spots[i].forbiddenRoom, h / 4);
}

// Where the texts are written smaller than the shelf's rule makes room for, each spot once more
// as compact as the written texts are: its shelf (its last line) cut to their width, the texts
// moved back along it by half the difference, so that they stand as near the leader's end as the
// rule's, and the count raised under the shelf as far as the mark stands over it. Those spots
// come after all the rule's shapes: in a panel whose mesh lines run closer than the rule's
// callout is high or wide, the texts still fit between them.
void AddCompactSpots(const CalloutTexts& t, int h, std::vector<LabelSpot>& spots) {
    const int cut = t.drawn > 0 ? t.width - t.drawn : 0;
    const int shorter = cut >= h / 4 ? cut : 0;
    const int lift = t.count[0] && t.drawnHeight > 0
                         ? std::max(0, static_cast<int>(0.9 * h) - (t.drawnHeight + h / 5))
                         : 0;
    if (shorter == 0 && lift == 0) return;
    const size_t n = spots.size();
    for (size_t i = 0; i < n; ++i) {
        if (spots[i].lines.empty()) continue;
        LabelSpot s = spots[i];
        LabelLine& shelf = s.lines.back();
        const int side = shelf.x2 >= shelf.x1 ? 1 : -1;
        shelf.x2 -= side * shorter;
        for (LabelText& text : s.texts) text.x -= side * shorter / 2;
        if (s.texts.size() > 1) s.texts[1].y -= lift;
        spots.push_back(std::move(s));
    }
    OffChains(spots, n, h);
}

// The texts of a callout and the font, layer, pen and background the caller set for them.
LabelRequest CalloutRequest(Dc* dc, const CalloutTexts& t) {
    LabelRequest r = CurrentLabel(dc, {t.mark});
    if (t.count[0]) r.texts.push_back(t.count);
    r.opaque = true;
    // Two callouts of one mark at one place would read as one callout of both meshes.
    r.distinct = true;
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

// How far a shelf hangs on along its leader, in quarters of the unit h: the rule's place and one,
// two and three units further; then the places between them, for a shelf whose texts fit only
// between two mesh lines closer than a unit to those places.
using QuarterSteps = std::vector<int>;
const QuarterSteps kWholeSteps{0, 4, 8, 12};
const QuarterSteps kOnSteps{4, 8, 12};
const QuarterSteps kBetweenSteps{1, 2, 3, 5, 6, 7, 9, 10, 11};

// The spots of a shelf hung on P = (px, py), the end of a leader going up or down the sheet
// (`down` 1 or -1): the rule's shelf from px to shelfEnd with its texts at xt and the same turned
// to the other side of P, each carried on along the leader by `steps` (quarters of h), with the
// leader drawn on to the shelf.
std::vector<LabelSpot> HungShelfSpots(const CalloutTexts& t, int px, int py, int shelfEnd, int xt,
                                      int h, int down, const QuarterSteps& steps = kWholeSteps) {
    std::vector<LabelSpot> spots;
    for (const int q : steps) {
        const int ys = py + down * q * h / 4;
        for (const bool turned : {false, true}) {
            LabelSpot s = turned ? ShelfSpot(t, 2 * px - xt, ys, h, px, 2 * px - shelfEnd)
                                 : ShelfSpot(t, xt, ys, h, px, shelfEnd);
            if (q > 0) s.lines.insert(s.lines.begin(), LabelLine{px, py, px, ys});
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

void PlaceCallout(Dc* dc, LabelRequest& r, CalloutTexts t, int h, std::vector<LabelSpot> spots,
                  const RECT* within) {
    MeasureDrawn(dc, t);
    AddCompactSpots(t, h, spots);
    r.spots = within ? WithinFirst(spots, *within) : std::move(spots);
    PlaceLabel(dc, r);
}

// The arrowhead with its tip at (x, y) and its base towards the leader of `orientation`.
std::vector<POINT> ArrowheadOf(int x, int y, int h, int orientation) {
    static constexpr POINT kLeaderWay[4] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    const POINT way = kLeaderWay[orientation >= 0 && orientation <= 3 ? orientation : 3];
    return ArrowheadAlong(POINT{x, y}, POINT{x + way.x, y + way.y}, h);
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
// Up or down the sheet its shelf hangs on by `steps`; along the sheet `steps` has no say.
std::vector<LabelSpot> StraightCalloutSpots(const CalloutTexts& t, int x, int y, int L, int h,
                                            int orientation,
                                            const QuarterSteps& steps = kWholeSteps) {
    const int W = t.width;
    std::vector<LabelSpot> spots;
    if (orientation <= 1) {
        spots = StraightShelfSpots(t, x, y, h, orientation == 0 ? 1 : -1);
    } else {
        const int down = orientation == 2 ? -1 : 1;
        const int ys = orientation == 2 ? y - h - L : y + h + L;
        spots = HungShelfSpots(t, x, ys, x + h / 2 + W, x + (W + h) / 2, h, down, steps);
        // The leader from the mesh down (or up) to the shelf's first place goes with every spot.
        for (LabelSpot& s : spots) s.lines.insert(s.lines.begin(), LabelLine{x, y, x, ys});
    }
    for (LabelSpot& s : spots) s.fills.push_back(ArrowheadOf(x, y, h, orientation));
    return spots;
}

}  // namespace

namespace {

// How far from its rule's place a callout that finds none of its places clear looks for free
// room nearby, in units h.
constexpr int kFreeReach = 6;

// Where none of its places is clear, the callout's shelf and texts go on a straight leader from
// `anchor` into the free room nearby and then, where `room` is not empty, beside it (the plan):
// the leader crosses members and meshes, never a chain, an axis bubble or another callout's
// leader. `shelf`: the rule's spot ends with the shelf its texts stand on (else the shelf is laid
// under the mark); `arrow`: the arrowhead at the anchor goes with the leader; `within`: the panel
// the meshes lie in, which the places nearby keep to (over another panel the callout would read
// as that panel's).
void AskFreeRoom(LabelRequest& r, POINT anchor, int h, bool shelf, bool arrow, const RECT& room,
                 const RECT* within) {
    r.freeRoom.anchor = anchor;
    r.freeRoom.reach = kFreeReach * h;
    r.freeRoom.shelf = shelf;
    r.freeRoom.beside = room;
    r.freeRoom.mayCross = ~((1u << LAYER_DIMENSION) | (1u << LAYER_AXIS) | kLeaderLayers);
    r.freeRoom.arrow = arrow ? h : 0;
    // Over the panel it names first, where it has one.
    if (within) r.freeRoom.within = *within;
    if (room.right > room.left) {
        // On its way beside the plan it may pass plainly over the outer chains that fence it in;
        // nearby it keeps off the chains. Where it finds no place either way, it looks once more
        // twice as far about its rule's place.
        r.freeRoom.crossChains = true;
        r.freeRoom.crossChainsNearby = false;
        r.freeRoom.lastReachTimes = 2;
    }
}

}  // namespace

void DrawSetkaCallout(Dc* dc, int x, int y, int L, int h, std::int16_t mark, std::int16_t count,
                      int orientation, const RECT* within, const RECT* freeRoom) {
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
    // Then the shelves up and down the sheet hung between those places, the rule's way first.
    const size_t shapes = spots.size();
    std::vector<int> ways;
    if (orientation >= 2) ways.push_back(orientation);
    for (const int way : {3, 2})
        if (way != orientation) ways.push_back(way);
    for (const int way : ways) {
        const int length = way == orientation ? L : (L > 0 ? L : h);
        const std::vector<LabelSpot> more =
            StraightCalloutSpots(t, x, y, length, h, way, kBetweenSteps);
        spots.insert(spots.end(), more.begin(), more.end());
    }
    OffChains(spots, shapes, h);
    if (freeRoom) AskFreeRoom(r, POINT{x, y}, h, orientation >= 2, true, *freeRoom, within);
    PlaceCallout(dc, r, t, h, spots, within);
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

namespace {

// The shelves of a bent callout slid along the line through its leader's end P that joins the
// leaders of its run (`along`): the shelf's start on that line, half a unit at a time each way as
// far as the line goes, the nearer places first; the shelf runs as the rule's does from its
// start, and across a line up or down the sheet also turned to its other side.
std::vector<LabelSpot> SlidShelfSpots(const CalloutTexts& t, const BentShelf& s, int h,
                                      int orientation, const LabelLine& along) {
    std::vector<SpotByLength> found;
    const bool alongX = along.y1 == along.y2;
    const int lo = alongX ? std::min(along.x1, along.x2) : std::min(along.y1, along.y2);
    const int hi = alongX ? std::max(along.x1, along.x2) : std::max(along.y1, along.y2);
    const int at = alongX ? s.px : s.py;
    const int step = std::max(1, h / 2);
    for (int u = at - ((at - lo) / step) * step; u <= hi; u += step) {
        if (u == at) continue;
        const int dx = alongX ? u - s.px : 0, dy = alongX ? 0 : u - s.py;
        const int px = s.px + dx, py = s.py + dy;
        const auto add = [&](LabelSpot spot) {
            spot.linesCrossNothing = true;
            spot.mayCross = ~((1u << LAYER_DIMENSION) | (1u << LAYER_AXIS));
            found.push_back(SpotByLength{std::hypot(dx, dy), std::move(spot)});
        };
        add(ShelfSpot(t, s.xt + dx, py, h, px, s.shelfEnd + dx));
        if (orientation >= 2 && alongX)
            add(ShelfSpot(t, 2 * px - (s.xt + dx), py, h, px, 2 * px - (s.shelfEnd + dx)));
    }
    return NearestFirst(std::move(found));
}

// The shelves of a bent callout whose leader runs along the sheet, hung up or down the sheet from
// the leader's end P by `steps` (quarters of h) on the line that joins the leaders: on the rule's
// side of P, each step down and then up, and then all turned to P's other side.
std::vector<LabelSpot> SideHungSpots(const CalloutTexts& t, const BentShelf& s, int h,
                                     const QuarterSteps& steps) {
    std::vector<LabelSpot> spots;
    for (const bool turned : {false, true}) {
        for (const int q : steps) {
            for (const int m : {1, -1}) {
                const int ys = s.py + m * q * h / 4;
                LabelSpot spot =
                    turned ? ShelfSpot(t, 2 * s.px - s.xt, ys, h, s.px, 2 * s.px - s.shelfEnd)
                           : ShelfSpot(t, s.xt, ys, h, s.px, s.shelfEnd);
                spot.lines.insert(spot.lines.begin(), LabelLine{s.px, s.py, s.px, ys});
                spot.linesCrossNothing = true;
                spot.mayCross = ~((1u << LAYER_DIMENSION) | (1u << LAYER_AXIS));
                spots.push_back(std::move(spot));
            }
        }
    }
    return spots;
}

}  // namespace

void DrawSetkaCalloutBent(Dc* dc, int x, int y, int dx, int dy, int h, std::int16_t mark,
                          std::int16_t count, int orientation, const RECT* within,
                          const RECT* freeRoom, const LabelLine* along) {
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
        const std::vector<LabelSpot> hung = SideHungSpots(t, s, h, kOnSteps);
        spots.insert(spots.end(), hung.begin(), hung.end());
    }
    if (along) {
        const std::vector<LabelSpot> more = SlidShelfSpots(t, s, h, orientation, *along);
        spots.insert(spots.end(), more.begin(), more.end());
    }
    // Then the shelves hung between those places.
    const std::vector<LabelSpot> between =
        orientation >= 2 ? HungShelfSpots(t, s.px, s.py, s.shelfEnd, s.xt, h,
                                          orientation == 2 ? -1 : 1, kBetweenSteps)
                         : SideHungSpots(t, s, h, kBetweenSteps);
    const size_t shapes = spots.size();
    spots.insert(spots.end(), between.begin(), between.end());
    OffChains(spots, shapes, h);
    if (freeRoom) {
        AskFreeRoom(r, POINT{s.px, s.py}, h, true, false, *freeRoom, within);
        // Where its leader finds no way out from the leader's end, it may start from either end
        // of the line that joins the leaders of the run.
        if (along) {
            for (const POINT end : {POINT{along->x1, along->y1}, POINT{along->x2, along->y2}}) {
                if ((end.x != s.px || end.y != s.py) &&
                    r.freeRoom.furtherCount < FreeRoom::kFurther)
                    r.freeRoom.further[r.freeRoom.furtherCount++] = end;
            }
        }
    }
    PlaceCallout(dc, r, t, h, spots, within);
    DrawArrowhead(dc, x, y, h, orientation);
}

void DrawSetkaLeader(Dc* dc, int x, int y, int dx, int dy, int h, int orientation) {
    if (!Known(orientation)) return;
    DrawBentLeader(dc, x, y, dx, dy, h, orientation);
    DrawArrowhead(dc, x, y, h, orientation);
}

namespace {

// The room of a shelf from x1 to x2 at ys with the mark above it and the count below it, the
// texts of the drawn height centred on xt.
RECT ShelfRoom(const CalloutTexts& t, int xt, int ys, int h, int th, int x1, int x2) {
    RECT box{std::min({x1, x2, xt - t.width / 2}), ys - h / 5 - th,
             std::max({x1, x2, xt + t.width / 2}), ys};
    if (t.count[0]) box.bottom = ys + static_cast<int>(0.9 * h);
    return box;
}

RECT Joined(RECT box, int x, int y) {
    box.left = std::min<int>(box.left, x), box.right = std::max<int>(box.right, x);
    box.top = std::min<int>(box.top, y), box.bottom = std::max<int>(box.bottom, y);
    return box;
}

}  // namespace

RECT SetkaCalloutReach(int x, int y, int L, int h, int th, std::int16_t mark, std::int16_t count,
                       int orientation) {
    const CalloutTexts t = MakeTexts(nullptr, mark, count, h);
    if (orientation <= 1) {
        const int side = orientation == 0 ? 1 : -1;
        return Joined(
            ShelfRoom(t, x + side * (h + t.width / 2), y, h, th, x, x + side * (h + t.width)), x,
            y);
    }
    const int ys = orientation == 2 ? y - h - L : y + h + L;
    return Joined(ShelfRoom(t, x + (t.width + h) / 2, ys, h, th, x, x + h / 2 + t.width), x, y);
}

RECT SetkaCalloutBentReach(int x, int y, int dx, int dy, int h, int th, std::int16_t mark,
                           std::int16_t count, int orientation) {
    const CalloutTexts t = MakeTexts(nullptr, mark, count, h);
    const BentShelf s = BentShelfOf(x, y, dx, dy, h, t.width, orientation);
    return Joined(ShelfRoom(t, s.xt, s.py, h, th, s.px, s.shelfEnd), x, y);
}

RECT SetkaPlanBox(float scale, int originX, int originY) {
    return RECT{originX, originY, originX + static_cast<int>(gDraw.plan.planW * scale),
                originY + static_cast<int>(gDraw.plan.planH * scale)};
}

DimensionChoices SetkaLapChoices(const RECT& plan) {
    // How far from its segment a value that finds none of its places clear looks for free room
    // nearby, in text heights.
    constexpr int kLapValueReach = 4;
    DimensionChoices choices;
    choices.deferred = true;
    choices.beyondChain = true;
    choices.outward = true;
    choices.outwardVertical = true;
    choices.freeRoomReach = kLapValueReach * gDraw.textH1;
    choices.freeRoomBeside = plan;
    // Beside the plan its leader may pass plainly over the outer chains and axis lines that fence
    // the plan in; nearby it keeps off them (it starts on its own chain and would leave it only
    // across the next one), and last it looks twice as far about its place.
    choices.freeRoomCrossChains = true;
    choices.freeRoomCrossChainsNearby = false;
    choices.freeRoomLastReachTimes = 2;
    return choices;
}
