// The bottom bar layout.
#include "documents/slabs/bar_layout_bottom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "documents/slabs/slab_results.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "output/sheet_index.h"
#include "records/slab_records.h"

// The stored places of the fields the layout reads.
static_assert(offsetof(PLATERES, allowLeft) == 28 && offsetof(PLATERES, allowTop) == 32);
static_assert(offsetof(PLATERES, allowRight) == 44 && offsetof(PLATERES, allowBottom) == 48);
static_assert(offsetof(PLATERES, classMain) == 80 && offsetof(PLATERES, s1) == 98);
static_assert(offsetof(PLATERES, s2) == 122 && offsetof(PLATERES, mainDir) == 140);
static_assert(offsetof(PLATERES, mark1) == 148 && offsetof(PLATERES, mark2) == 150);

namespace {

int T(double v) { return static_cast<int>(v); }

// How many places along its bar a label's leader into free room may start from.
constexpr int kFreeRoomAnchors = 5;

// The page and the stagger of one slab: X, Y the bars' places (device units from the origin),
// d the stagger, g the label offset; left, right, top and bottom the field's edges on the page,
// a and b a sixth of its width and height (device units).
struct BarPlace {
    int x0, y0;
    float X, Y;
    int d, g, h;
    int left, right;
    int top = 0, bottom = 0;
    float a = 0, b = 0;
    RECT plan{};  // the plan on the page, around which the labels find no room inside it go
};

// The lines a leader from a bar into free room may cross: all but the chains and the axes
// (which it may cross only plainly, where it may at all), the other labels' leaders and shelves,
// and the frame and the title block.
constexpr std::uint32_t kBarLeaderMayCross =
    ~((1u << LAYER_DIMENSION) | (1u << LAYER_AXIS) | (1u << LAYER_RAMKA) | kLeaderLayers);

// A leader drawn from a bar to a label in free room keeps clear of the bar's own line: a leader
// rising less than this from it (in text heights) would read as the bar's continuation.
constexpr double kLeaderRise = 0.75;
// Nor may it run flatter than this along the bar (rise over run), where it would read as a bar.
constexpr double kLeaderSlope = 0.5;
// The ends of a leader into the free room nearby lie this many text heights apart, within this
// many of those steps of the rule's end (a circle that holds the square four steps each way).
constexpr double kFreeRoomStep = 1.5;
constexpr int kFreeRoomSteps = 6;

// The places of a bar's anchor along the bar inside its field, `step` apart, the nearer the
// rule's first, the rule's own place first of all; `from` and `to` the field's extent along the
// bar, `at` the rule's place and `count` the most places taken.
std::vector<int> SlidesAlong(int at, int from, int to, int step, int count) {
    std::vector<int> out = {at};
    if (step <= 0) return out;
    for (int k = 1; static_cast<int>(out.size()) < count; ++k) {
        bool any = false;
        for (const int v : {at + k * step, at - k * step}) {
            if (v < from || v > to) continue;
            any = true;
            if (static_cast<int>(out.size()) < count) out.push_back(v);
        }
        if (!any) break;
    }
    return out;
}

// A bar's label as its rule draws it, placed there or, where something stands there, at the
// first clear of its other shapes and of its places further along its bar (`moves`) inside its
// slab's field, then of its places up a narrow strip of the field (`strip`), then on a leader
// into the free room nearby inside the field, from its rule's
// anchor or one of `anchors` further along its bar; then the same out of the field; last on a
// leader beside the plan, which crosses neither a chain, nor an axis's bubble, nor another
// label's leader. A shelf along the sheet is drawn `lead` longer at its leader's end nearby.
// `later` the places inside the field tried after the free room nearby inside it.
void PlaceBarLabel(Dc* dc, const BarPlace& p, const BarLabel& l, const Callout& rule, int height,
                   int angleTenths, bool barAlongX, const std::vector<POINT>& moves,
                   const std::vector<LabelSpot>& strip, const std::vector<POINT>& anchors, int lead,
                   const std::vector<LabelSpot>& later = {}) {
    LabelRequest r;
    r.texts = {l.mark, l.step};
    r.height = height;
    r.angleTenths = angleTenths;
    r.layer = LAYER_DETAIL_T;
    r.lineLayer = LAYER_DETAIL_T;
    r.lineStyle = LabelLines(LayoutThinLine());
    r.opaque = true;
    const RECT field{p.left, std::min(p.top, p.bottom), p.right, std::max(p.top, p.bottom)};
    const std::vector<LabelSpot> near = CalloutSpots(rule, moves);
    const std::vector<LabelSpot> inField = WithinFirst(near, field);
    // Inside the field the rule's shapes and those up its strip, then the free room; then the
    // rule's shapes and the free room anywhere.
    r.spots.assign(inField.begin(), inField.begin() + near.size());
    r.spots.insert(r.spots.end(), strip.begin(), strip.end());
    const size_t inside = r.spots.size();
    for (LabelSpot s : later) {
        s.within = field;
        r.spots.push_back(s);
    }
    r.spots.insert(r.spots.end(), near.begin(), near.end());
    FreeRoom& f = r.freeRoom;
    f.anchor = rule.anchor;
    f.furtherCount = 0;
    for (const POINT& a : anchors)
        if (f.furtherCount < FreeRoom::kFurther && (a.x != f.anchor.x || a.y != f.anchor.y))
            f.further[f.furtherCount++] = a;
    // Nearby: the ends of the leader on a grid around the rule's, the shortest way first, the
    // shelf turned away from the bar.
    f.step = T(kFreeRoomStep * p.h);
    f.reach = kFreeRoomSteps * f.step;
    f.shortestFirst = true;
    f.turnShelf = true;
    f.shelfLonger = lead;
    f.within = field;
    f.insideAfterSpots = static_cast<int>(inside);
    f.shelf = true;
    f.beside = p.plan;
    f.mayCross = kBarLeaderMayCross;
    // Nor may its leader end on a chain or an axis, lay its shelf along one, or run so near or
    // so flat along its bar that it reads as the bar going on.
    f.forbiddenRoom = std::max(1, p.h / 5);
    f.alongDir = barAlongX ? POINT{1, 0} : POINT{0, 1};
    f.leaderRise = T(kLeaderRise * p.h);
    f.leaderSlope = kLeaderSlope;
    // Beside the plan it may pass plainly over the outer chains and the axis lines to reach the
    // empty sheet beyond them.
    f.crossChains = true;
    PlaceLabel(dc, r);
}

// The callout with its texts and shelf moved `dx` across the sheet, its leader still starting on
// its bar: the leader drawn longer to the shelf's new place.
Callout BodyMoved(const Callout& c, int dx) {
    Callout m = c;
    m.lines.front().x2 += dx;
    for (size_t k = 1; k < m.lines.size(); ++k) m.lines[k].x1 += dx, m.lines[k].x2 += dx;
    for (LabelText& t : m.texts) t.x += dx;
    return m;
}

// How far inside its field's edge a label pushed against that edge keeps its texts: a quarter of
// a text height, clear of the outline there.
int EdgeGap(int h) { return std::max(1, h / 4); }

// The label of the bar along x as its rule draws it.
Callout RuleAlongX(const BarPlace& p, const BarLabel& l) {
    const int h = p.h;
    // A label whose shelf would end past the field's right edge (a narrow field, or the layout
    // unit of a DXF sheet larger than its texts) moves left until it ends there, so that it
    // stands over its own slab; its leader still starts on the bar, not before the field.
    const int end = p.x0 + T(p.X + p.g + 1.5 * h) + l.W + p.d;
    const int shift = end > p.right ? end - p.right : 0;
    const int xt = p.x0 + T(p.X + p.g + 1.5 * h + 0.5 * l.W) + p.d - shift;
    const int ex = p.x0 + T(p.X + p.g + 2.5 * h) - p.d - shift;
    const int ey = p.y0 + T(p.Y - 1.5 * h) - p.d;
    int start = p.x0 + T(p.X) + p.g + p.d;
    if (shift > 0) start = std::min(std::max(start - shift, p.left), ex);
    Callout c;
    c.anchor = POINT{start, p.y0 + T(p.Y) - p.d};
    c.lines = {LabelLine{start, c.anchor.y, ex, ey}, LabelLine{ex, ey, end - shift, ey}};
    c.texts = {LabelText{xt, p.y0 + T(p.Y - 1.75 * h) - p.d, TextAnchor::BaselineCentre},
               LabelText{xt, p.y0 + T(p.Y - 0.5 * h) - p.d, TextAnchor::BaselineCentre}};
    return c;
}

// How long a bar label's texts are as the road writes them (the rule's W is the spacing text at
// the layout unit, which on a DXF sheet is larger than its texts).
int DrawnWidth(Dc* dc, const BarLabel& l) {
    return std::max(LabelTextWidth(dc, l.mark), LabelTextWidth(dc, l.step));
}

// How far the texts of a label written along a strip stand off the shelf between them: next to
// it, as the texts of the label of the bar along y stand by their shelf, so that the strip keeps
// room beside them.
int StripTextGap(int height) { return std::max(1, height / 20); }

// The label of the bar along x written along a strip of its field: the part beside the bar along
// y from `from` to `to` across the sheet, the texts reading upward on either side of a shelf up
// the strip's middle (the position number before it, the spacing after it, as they stand over
// and under the shelf along the bar), the leader rising steeply from the bar to the shelf's foot
// a layout unit over it. `width` the texts' length and `height` their height on the road.
Callout RuleAlongStrip(const BarPlace& p, int from, int to, int width, int height) {
    const int gap = StripTextGap(height);
    const int sx = (from + to) / 2;
    const int by = p.y0 + T(p.Y) - p.d;
    const int foot = by - p.h;
    const int ty = foot - width / 2;
    Callout c;
    c.anchor = POINT{std::max(from, sx - height), by};
    c.lines = {LabelLine{c.anchor.x, by, sx, foot}, LabelLine{sx, foot, sx, foot - width}};
    c.texts = {LabelText{sx - gap, ty, TextAnchor::BaselineCentre},
               LabelText{sx + gap + height, ty, TextAnchor::BaselineCentre}};
    return c;
}

// Where the bar along y divides the field into two parts neither of which holds the label of
// the bar along x along the bar (a line that grazes the ends of its texts leaves them readable,
// one crossing them does not), the label may be written along a strip that holds it across (its
// two texts and a quarter of their height on either side, where a line along them would read
// as their underline) and along (over the bar, its
// leader's rise and its texts): the strips from their left to their right edges, the one left
// of the bar along y first, where the label of that bar does not stand by its rule.
std::vector<std::pair<int, int>> StripsForLabelAlongX(Dc* dc, const BarPlace& p,
                                                      const BarLabel& l) {
    const int width = DrawnWidth(dc, l);
    const int height = static_cast<int>(std::lround(RoadTextHeight(dc)));
    const int bar = p.x0 + T(p.X + p.d);
    const int along = width - height / 2;
    if (bar - p.left >= along || p.right - bar >= along) return {};
    const int top = std::min(p.top, p.bottom);
    const int by = p.y0 + T(p.Y) - p.d;
    if (by - top < p.h + width + height / 2) return {};
    const int across = 2 * height + 2 * StripTextGap(height) + 2 * (height / 4);
    std::vector<std::pair<int, int>> strips;
    for (const auto& [from, to] : {std::pair{p.left, bar}, std::pair{bar, p.right}})
        if (to - from >= across) strips.push_back({from, to});
    return strips;
}

// The places of the label of the bar along x up the strips of its field beside the bar along y
// where no part of the field holds it along the bar: its shapes up each strip and one, two and
// three sixths of the field higher, read upward, each within the field; none elsewhere.
std::vector<LabelSpot> StripSpots(Dc* dc, const BarPlace& p, const BarLabel& l) {
    const int width = DrawnWidth(dc, l);
    const int height = static_cast<int>(std::lround(RoadTextHeight(dc)));
    std::vector<POINT> moves;
    for (const int k : {1, 2, 3}) moves.push_back(POINT{0, -T(k * p.b)});
    const RECT field{p.left, std::min(p.top, p.bottom), p.right, std::max(p.top, p.bottom)};
    std::vector<LabelSpot> spots;
    for (const auto& [from, to] : StripsForLabelAlongX(dc, p, l)) {
        const std::vector<LabelSpot> up =
            CalloutSpots(RuleAlongStrip(p, from, to, width, height), moves);
        spots.insert(spots.end(), up.begin(), up.end());
    }
    for (LabelSpot& s : spots) {
        s.angleTenths = 900;
        s.within = field;
    }
    return spots;
}

// Where a hole or a column stands in the field right of the bar along y, over the rule's place
// of its label, and the free room's grid finds no place in the gap between it and the field's
// right edge, the label's texts and shelf pushed across the field, away from the bar, until they
// stand an edge gap inside that edge, at its rule's place and at each of its places along the bar
// (`moves`), on its leader from the bar drawn that much longer; none where the rule's place
// already stands there.
std::vector<LabelSpot> AtRightEdge(const BarPlace& p, const Callout& c,
                                   const std::vector<POINT>& moves) {
    // Up the bar the texts' glyphs stand left of their points.
    int reach = c.texts.front().x;
    for (const LabelText& t : c.texts) reach = std::max(reach, t.x);
    const int push = p.right - EdgeGap(p.h) - reach;
    if (push < p.h / 2) return {};
    return CalloutSpots(BodyMoved(c, push), moves);
}

void DrawLabelAlongX(Dc* dc, const BarPlace& p, const BarLabel& l) {
    const Callout c = RuleAlongX(p, l);
    // Along the bar: two, three and four sixths of the field from its left edge.
    std::vector<POINT> moves;
    for (const int k : {1, 2, 3}) moves.push_back(POINT{T(k * p.a), 0});
    const int h = p.h;
    std::vector<POINT> anchors;
    for (const int x : SlidesAlong(c.anchor.x, p.left + h / 2, p.right - h / 2,
                                   std::max(2 * h, T(p.a)), kFreeRoomAnchors))
        anchors.push_back(POINT{x, c.anchor.y});
    const int ex = c.lines.front().x2, xt = c.texts.front().x;
    PlaceBarLabel(dc, p, l, c, h, 0, true, moves, StripSpots(dc, p, l), anchors,
                  std::max(0, ex - (xt - l.W / 2) + h / 4));
}

// The label of the bar along y at the level `level` as its rule draws it.
Callout RuleAlongY(const BarPlace& p, float level, const BarLabel& l) {
    const int h = p.h;
    const int yt = p.y0 + T(level - p.g - h - 0.5 * l.W) - p.d;
    const int ex = p.x0 + T(p.X + 1.5 * h) + p.d;
    const int ey = p.y0 + T(level) - p.g - h - p.d;
    Callout c;
    c.anchor = POINT{p.x0 + T(p.X) + p.d, p.y0 + T(level) - p.g - p.d};
    c.lines = {LabelLine{c.anchor.x, c.anchor.y, ex, ey}, LabelLine{ex, ey, ex, ey - l.W}};
    c.texts = {LabelText{p.x0 + T(p.X + 1.2 * h) + p.d, yt, TextAnchor::BaselineCentre},
               LabelText{p.x0 + T(p.X + 2.5 * h) + p.d, yt, TextAnchor::BaselineCentre}};
    return c;
}

void DrawLabelAlongY(Dc* dc, const BarPlace& p, float level, const BarLabel& l) {
    const Callout c = RuleAlongY(p, level, l);
    // Along the bar: one, two and three sixths of the field higher.
    std::vector<POINT> moves;
    for (const int k : {1, 2, 3}) moves.push_back(POINT{0, -T(k * p.b)});
    // Where neither those nor the free room nearby hold it inside the field (a column, a hole or
    // the beam above stands there), as far lower along the bar before it leaves the field.
    Callout below = c;
    const int down = T(p.b);
    below.anchor.y += down;
    for (LabelLine& l : below.lines) l.y1 += down, l.y2 += down;
    for (LabelText& t : below.texts) t.y += down;
    std::vector<LabelSpot> later = CalloutSpots(below, {POINT{0, down}, POINT{0, T(2 * p.b)}});
    const std::vector<LabelSpot> edge = AtRightEdge(p, c, moves);
    later.insert(later.end(), edge.begin(), edge.end());
    const int h = p.h;
    const int top = std::min(p.top, p.bottom), bottom = std::max(p.top, p.bottom);
    std::vector<POINT> anchors;
    for (const int y : SlidesAlong(c.anchor.y, top + h / 2, bottom - h / 2,
                                   std::max(2 * h, T(p.b)), kFreeRoomAnchors))
        anchors.push_back(POINT{c.anchor.x, y});
    PlaceBarLabel(dc, p, l, c, T(0.9 * h), 900, false, moves, {}, anchors, 0, later);
}

// The page places of slab `index`'s bars and labels on the device.
BarPlace SlabPlace(PlanDevice device, float scale, int x0, int y0, int index, const PLATERES& r) {
    const int h = gDraw.textH1;
    const float a = (r.xC - r.xA) / 6, b = (r.yC - r.yA) / 6;
    BarPlace p{x0, y0, (r.xA + a) * scale,   (r.yC - b) * scale,  (index % 2) * h,
               0,  h,  x0 + T(r.xA * scale), x0 + T(r.xC * scale)};
    p.g = device == PlanDevice::Dxf ? h : device == PlanDevice::Screen ? T(0.5 * h) : T(1.5 * h);
    p.top = y0 + T(r.yA * scale);
    p.bottom = y0 + T(r.yC * scale);
    p.a = a * scale;
    p.b = b * scale;
    p.plan = RECT{x0, y0, x0 + T(gDraw.plan.planW * scale), y0 + T(gDraw.plan.planH * scale)};
    return p;
}

// The level of the label of the bar along y: the bar along x's, or a quarter of the field up
// from its bottom edge where it carries the main bars' label.
float LevelAlongY(const BarPlace& p, float scale, const PLATERES& r) {
    return r.mainDir == 0 ? p.Y : (r.yC - 1.5f * (r.yC - r.yA) / 6) * scale;
}

void DrawSlabBars(Dc* dc, float scale, int x0, int y0, int index, const PLATERES& r) {
    const BarPlace p = SlabPlace(PlanDeviceOf(dc), scale, x0, y0, index, r);
    const int h = p.h;
    const float radius = 0.3f * h;
    char cls[sizeof r.classMain + 1] = {};
    std::memcpy(cls, r.classMain, sizeof r.classMain);
    const bool smooth = std::strcmp(cls, "A-I") == 0;
    const bool hookX = smooth && r.mainDir == 0;
    const bool hookY = smooth && r.mainDir != 0;
    // The bar ends beyond the field edges, device units from the origin.
    const float xs = (r.xA - r.allowLeft * 0.001f) * scale;
    const float xe = (r.xC + r.allowRight * 0.001f) * scale;
    const float ys = (r.yA - r.allowTop * 0.001f) * scale;
    const float ye = (r.yC + r.allowBottom * 0.001f) * scale;

    SetDxfLayer(LAYER_DETAIL);
    UseLineStyle(dc, FrameLine());
    const float cutY = hookY ? 0.5f * radius : 0.0f;
    const int bx = x0 + T(p.X + p.d);
    DrawLineThick(dc, bx, y0 + T(ys + cutY), bx, y0 + T(ye - cutY));
    const float cutX = hookX ? 0.5f * radius : 0.0f;
    const int by = y0 + T(p.Y - p.d);
    DrawLineThick(dc, x0 + T(xs + cutX), by, x0 + T(xe - cutX), by);
    if (hookX) {
        const float cy = y0 + p.Y - p.d + radius;
        DrawArc(dc, x0 + xs + 0.5f * radius, cy, 90, 270, radius);
        DrawArc(dc, x0 + xe - 0.5f * radius, cy, 270, 90, radius);
    }
    if (hookY) {
        const float cx = x0 + p.X + p.d - radius;
        DrawArc(dc, cx, y0 + ys + 0.5f * radius, 0, 180, radius);
        DrawArc(dc, cx, y0 + ye - 0.5f * radius, 180, 360, radius);
    }

    SetDxfLayer(LAYER_DETAIL_T);
    UseLineStyle(dc, LayoutThinLine());
    const BarLabel main = MakeBarLabel(dc, r.mark1, r.s1, h);
    const BarLabel other = MakeBarLabel(dc, r.mark2, r.s2, h);
    if (r.mainDir == 0) {
        DrawLabelAlongX(dc, p, main);
        DrawLabelAlongY(dc, p, LevelAlongY(p, scale, r), other);
    } else {
        DrawLabelAlongY(dc, p, LevelAlongY(p, scale, r), main);
        DrawLabelAlongX(dc, p, other);
    }
}

// Widens `box` to hold the callout as its rule draws it: its lines and its texts (`width` long
// and `height` high; read upward with `upward`).
void Reach(RECT& box, const Callout& c, int width, int height, bool upward) {
    const auto hold = [&](int l, int t, int r, int b) {
        box.left = std::min(box.left, l), box.top = std::min(box.top, t);
        box.right = std::max(box.right, r), box.bottom = std::max(box.bottom, b);
    };
    for (const LabelLine& l : c.lines)
        hold(std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2),
             std::max(l.y1, l.y2));
    for (const LabelText& t : c.texts) {
        if (upward)
            hold(t.x - height, t.y - width / 2, t.x, t.y + width / 2);
        else
            hold(t.x - width / 2, t.y - height, t.x + width / 2, t.y);
    }
}

}  // namespace

int DrawBarLayoutBottom(Dc* dc, float scale, int originX, int originY) {
    if (dc) dc->SetBkMode(OPAQUE);
    // Every slab's bars are drawn before the labels are placed.
    DeferredLabels labels(dc, true);
    return ForEachDesignedSlab(
        [&](int i, const PLATERES& r) { DrawSlabBars(dc, scale, originX, originY, i, r); });
}

PlanReach BarLayoutBottomReach(PlanDevice device, float scale) {
    const auto w = T(gDraw.plan.planW * scale);
    const auto ht = T(gDraw.plan.planH * scale);
    RECT all{0, 0, w, ht};
    ForEachDesignedSlab([&](int i, const PLATERES& r) {
        const BarPlace p = SlabPlace(device, scale, 0, 0, i, r);
        const BarLabel alongX = MakeBarLabel(nullptr, r.mainDir == 0 ? r.mark1 : r.mark2,
                                             r.mainDir == 0 ? r.s1 : r.s2, p.h);
        const BarLabel alongY = MakeBarLabel(nullptr, r.mainDir == 0 ? r.mark2 : r.mark1,
                                             r.mainDir == 0 ? r.s2 : r.s1, p.h);
        Reach(all, RuleAlongX(p, alongX), alongX.W, p.h, false);
        Reach(all, RuleAlongY(p, LevelAlongY(p, scale, r), alongY), alongY.W, T(0.9 * p.h), true);
    });
    return PlanReach{-all.left, -all.top, all.right - w, all.bottom - ht};
}
