// The top bar layout.
#include "documents/slabs/bar_layout_top.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "documents/slabs/slab_results.h"
#include "documents/slabs/support_runs.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"

namespace {

int T(double v) { return static_cast<int>(v); }

// One band of bars across the run: from va to vb (metres, va < vb), its distribution bar at vd.
struct BarBand {
    float va, vb, vd;
};

// The bands of a run: the one band across the support (vd on the wider side), or the band of
// each side that has a slab. The one band is there also when neither side has a slab: its labels
// and width are drawn for every run, its bars only when `bars`.
int BandsOf(const PltV& r, BarBand out[2], bool* bars) {
    const float e1 = r.leg1 * 0.001f, e2 = r.leg2 * 0.001f, w = r.meshWidth * 0.001f;
    if (r.kind == 0) {
        out[0] = BarBand{-e2, e1, r.leg2 > r.leg1 ? -e2 / 2 : e1 / 2};
        *bars = r.slab1 > 0 || r.slab2 > 0;
        return 1;
    }
    *bars = true;
    int n = 0;
    if (r.slab1 > 0) out[n++] = BarBand{e1, e1 + w, e1 + w / 2};
    if (r.slab2 > 0) out[n++] = BarBand{-(e2 + w), -e2, -(e2 + w / 2)};
    return n;
}

// Along the run: the cross bar a third of the way from the start, the distribution bar's label
// at 0.6 of the run; the legs run toward the run's end on a horizontal run and down the sheet on
// a vertical one.
struct RunPlaces {
    float u1, u2, leg;
};

// How close to a crossing support's axis the cross bar may stand before it stands inside that
// support (m): more than half the widest member.
constexpr float kOnSupport = 0.3f;

// The runs of each direction in the order of their axes (horizontal runs by y, vertical ones by
// x), for finding the runs across a run without looking at every run.
struct RunsByAxis {
    std::vector<const PltV*> horizontal, vertical;
    explicit RunsByAxis(const TopRunList& list) {
        for (int i = 0; i < list.count; ++i)
            (list.runs[i].vertical != 0 ? vertical : horizontal).push_back(&list.runs[i]);
        std::sort(horizontal.begin(), horizontal.end(),
                  [](const PltV* a, const PltV* b) { return a->y1 < b->y1; });
        std::sort(vertical.begin(), vertical.end(),
                  [](const PltV* a, const PltV* b) { return a->x1 < b->x1; });
    }
};

// The places u along run `r` where the runs across it meet it (the axes of the supports it
// crosses), in order.
std::vector<float> CrossingsOf(const PltV& r, const RunsByAxis& runs) {
    std::vector<float> at;
    const bool vertical = r.vertical != 0;
    const std::vector<const PltV*>& across = vertical ? runs.horizontal : runs.vertical;
    const float from = vertical ? std::min(r.y1, r.y2) : std::min(r.x1, r.x2);
    const float to = vertical ? std::max(r.y1, r.y2) : std::max(r.x1, r.x2);
    const auto axis = [vertical](const PltV* q) { return vertical ? q->y1 : q->x1; };
    auto q = std::lower_bound(across.begin(), across.end(), from,
                              [&](const PltV* p, float v) { return axis(p) < v; });
    for (; q != across.end() && axis(*q) <= to; ++q) {
        // The run across must pass the line of this one.
        const float line = vertical ? r.x1 : r.y1;
        const float a = vertical ? std::min((*q)->x1, (*q)->x2) : std::min((*q)->y1, (*q)->y2);
        const float b = vertical ? std::max((*q)->x1, (*q)->x2) : std::max((*q)->y1, (*q)->y2);
        if (line < a - kOnSupport || line > b + kOnSupport) continue;
        at.push_back(vertical ? r.y1 - axis(*q) : axis(*q) - r.x1);
    }
    std::sort(at.begin(), at.end());
    return at;
}

RunPlaces PlacesOf(const PltV& r, const RunFrame& f, const RunsByAxis& runs) {
    RunPlaces p;
    p.u1 = f.Vertical() ? std::fabs(r.y2 - r.y1) / 3 : (r.x2 - r.x1) / 3;
    p.u2 = 0.6f * r.lengthMm * 0.001f;
    p.leg = (f.Vertical() ? -r.cut : r.cut) * 0.001f;
    // A run over several bays whose third falls on a support it crosses has its cross bar in the
    // middle of the bay before that support instead, so that it stands in a slab.
    const std::vector<float> crossings = CrossingsOf(r, runs);
    for (size_t k = 0; k < crossings.size(); ++k) {
        const float c = crossings[k];
        if (c <= kOnSupport || c >= f.End() - kOnSupport || std::fabs(c - p.u1) >= kOnSupport)
            continue;
        float before = 0;
        for (size_t j = 0; j < k; ++j)
            if (crossings[j] > kOnSupport && crossings[j] < c - kOnSupport) before = crossings[j];
        p.u1 = (before + c) / 2;
        break;
    }
    return p;
}

void Bar(Dc* dc, POINT a, POINT b) { DrawLineThick(dc, a.x, a.y, b.x, b.y); }

void DrawBandBars(Dc* dc, const RunFrame& f, const RunPlaces& at, const BarBand& b) {
    Bar(dc, f.At(at.u1, b.va), f.At(at.u1, b.vb));
    Bar(dc, f.At(at.u1, b.va), f.At(at.u1 + at.leg, b.va));
    Bar(dc, f.At(at.u1, b.vb), f.At(at.u1 + at.leg, b.vb));
    Bar(dc, f.At(0, b.vd), f.At(f.End(), b.vd));
}

// A label: the oblique leader from the anchor on a bar, the shelf of the spacing text's width
// from its end, the position number above it and the spacing below, the leader's end and the
// texts given as multiples of h above the anchor.
struct LabelRise {
    double leader, mark, step;
};

// How far from its rule's place a label or a value may go on a leader into the free room nearby,
// in text heights.
constexpr int kFreeReach = 6;
constexpr int kValueReach = 4;

// The plan on the sheet (device units), around which the labels that find no room inside it go
// on their leaders.
RECT PlanBox(float scale, int originX, int originY) {
    RECT box;
    box.left = originX;
    box.top = originY;
    box.right = originX + T(gDraw.plan.planW * scale);
    box.bottom = originY + T(gDraw.plan.planH * scale);
    return box;
}

// Places the label at its rule's anchor or, where something stands there, at the first clear
// of its other shapes and of the anchors moved along its bar by `moves`; last on a leader from
// its anchor into the free room nearby or beside the plan (`plan`).
void DrawLabel(Dc* dc, POINT p, const BarLabel& l, int h, LabelRise rise,
               const std::vector<POINT>& moves, const RECT& plan) {
    const int ex = p.x + h, ey = T(p.y - rise.leader * h);
    const int xt = T(p.x + h + 0.5 * l.W);
    Callout c;
    c.anchor = p;
    c.lines = {LabelLine{p.x, p.y, ex, ey}, LabelLine{ex, ey, ex + l.W, ey}};
    c.texts = {LabelText{xt, T(p.y - rise.mark * h), TextAnchor::BaselineCentre},
               LabelText{xt, T(p.y - rise.step * h), TextAnchor::BaselineCentre}};
    LabelRequest r;
    r.texts = {l.mark, l.step};
    r.height = h;
    r.layer = LAYER_DETAIL_T;
    r.lineLayer = LAYER_DETAIL_T;
    r.lineStyle = LabelLines(LayoutThinLine());
    r.opaque = true;
    r.spots = CalloutSpots(c, moves);
    r.freeRoom.anchor = p;
    r.freeRoom.reach = kFreeReach * h;
    r.freeRoom.shelf = true;
    r.freeRoom.beside = plan;
    // Its leader crosses members and bars, never a chain, a bubble or another label's leader.
    r.freeRoom.mayCross = ~((1u << LAYER_DIMENSION) | (1u << LAYER_AXIS) | kLeaderLayers);
    // On its way beside the plan it may pass plainly over the outer chains that fence it in.
    r.freeRoom.crossChains = true;
    r.freeRoom.lastReachTimes = 2;
    // Its body stays off an outer chain's level carried on beyond the chain's end, where it would
    // read as the chain's value.
    r.freeRoom.chainLevelReach = 5 * h;
    // Where its leader finds no way out from the anchor, it may start from the other places on
    // the bar that the label may slide to.
    for (const POINT& m : moves) {
        if (r.freeRoom.furtherCount == FreeRoom::kFurther) break;
        r.freeRoom.further[r.freeRoom.furtherCount++] = POINT{p.x + m.x, p.y + m.y};
    }
    PlaceLabel(dc, r);
}

// How far the anchor at `from` moves to each of the places (device units).
std::vector<POINT> MovesTo(POINT from, const std::vector<POINT>& to) {
    std::vector<POINT> moves;
    for (const POINT& p : to) moves.push_back(POINT{p.x - from.x, p.y - from.y});
    return moves;
}

void DrawBandLabels(Dc* dc, const PltV& r, const RunFrame& f, const RunPlaces& at, const BarBand& b,
                    int h, const RECT& plan) {
    const BarLabel cross = MakeBarLabel(dc, r.mark1, r.s1, h);
    const BarLabel dist = MakeBarLabel(dc, r.mark2, r.s2, h);
    // The cross bar's label may go to the middle or the other end of the bar, the distribution
    // bar's along the run, nearer its middle first.
    const float mid = (b.va + b.vb) / 2;
    const float L = r.lengthMm * 0.001f;
    const std::vector<float> along = {0.4f * L, 0.75f * L, 0.25f * L, 0.85f * L};
    const auto distMoves = [&](POINT from) {
        std::vector<POINT> to;
        for (float u : along) to.push_back(f.At(u, b.vd));
        return MovesTo(from, to);
    };
    if (f.Vertical()) {
        const POINT pc = f.At(at.u1, b.va);
        DrawLabel(dc, pc, cross, h, {1.5, 1.7, 0.6},
                  MovesTo(pc, {f.At(at.u1, mid), f.At(at.u1, b.vb)}), plan);
        const POINT pd = f.At(at.u2, b.vd);
        DrawLabel(dc, pd, dist, h, {1.5, 1.7, 0.6}, distMoves(pd), plan);
    } else {
        const POINT pc = f.At(at.u1, b.vb);
        DrawLabel(dc, pc, cross, h, {1.0, 1.2, 0.1},
                  MovesTo(pc, {f.At(at.u1, mid), f.At(at.u1, b.va)}), plan);
        const POINT pd = f.At(at.u2, b.vd);
        DrawLabel(dc, pd, dist, h, {1.2, 1.4, 0.3}, distMoves(pd), plan);
    }
}

// The dimension line of a run: beside the cross bar of a horizontal run, below the legs of a
// vertical one (device-unit offset along the run from the origin).
float DimensionLine(const RunFrame& f, const RunPlaces& at, int h) {
    if (f.Vertical()) return f.AlongOffset(at.u1 + at.leg) + h;
    return f.AlongOffset(at.u1) - h;
}

// An extension line at the band edge v, half a text height either side of the dimension line.
void Extension(Dc* dc, const RunFrame& f, float line, float v, int h) {
    const int a = T(line - 0.5 * h), b = T(line + 0.5 * h);
    const int across = f.AcrossPage(v);
    if (f.Vertical()) {
        DrawLine(dc, across, f.OriginY() + a, across, f.OriginY() + b);
    } else {
        DrawLine(dc, f.OriginX() + a, across, f.OriginX() + b, across);
    }
}

// A chain over the points v[0] .. v[n] (metres, in the order the segments run: down to up on the
// sheet for a horizontal run, left to right for a vertical one) with the values in mm, forced and
// centred, and the closing tick at its last point.
void Chain(Dc* dc, const RunFrame& f, float line, const float* v, const float* values, int n) {
    const auto segment = [&](float from, float length, float value, std::int16_t mode) {
        const float along = f.AcrossOffset(from);
        if (f.Vertical()) {
            DrawDimH(dc, f.OriginX(), f.OriginY(), along, line, length, value, f.Scale(), mode, 1);
        } else {
            DrawDimV(dc, f.OriginX(), f.OriginY(), line, along, length, value, f.Scale(), mode, 1);
        }
    };
    for (int k = 0; k < n; ++k) {
        segment(v[k], std::fabs(v[k + 1] - v[k]), values[k], DIM_TEXT_CENTRED);
    }
    segment(v[n], 0, 0, DIM_TICK_ONLY);
}

void DrawWidths(Dc* dc, const PltV& r, const RunFrame& f, const RunPlaces& at, const BarBand* bands,
                int n, int h) {
    const float line = DimensionLine(f, at, h);
    // A chain runs up the sheet across a horizontal run (from +v) and to the right across a
    // vertical one (from -v).
    const bool fromSide1 = !f.Vertical();
    const float width = r.meshWidth;
    if (r.kind == 0) {
        const BarBand& b = bands[0];
        Extension(dc, f, line, b.va, h);
        Extension(dc, f, line, b.vb, h);
        SetDxfLayer(LAYER_DIMENSION);
        if (r.slab1 > 0 && r.slab2 > 0) {
            Extension(dc, f, line, 0, h);
            const float v[3] = {b.va, 0, b.vb};
            const float values[2] = {r.leg2, r.leg1};
            const float vUp[3] = {b.vb, 0, b.va};
            const float valuesUp[2] = {r.leg1, r.leg2};
            Chain(dc, f, line, fromSide1 ? vUp : v, fromSide1 ? valuesUp : values, 2);
        } else {
            const float v[2] = {fromSide1 ? b.vb : b.va, fromSide1 ? b.va : b.vb};
            Chain(dc, f, line, v, &width, 1);
        }
        return;
    }
    SetDxfLayer(LAYER_DIMENSION);
    for (int k = 0; k < n; ++k) {
        const BarBand& b = bands[k];
        Extension(dc, f, line, b.va, h);
        Extension(dc, f, line, b.vb, h);
        const float v[2] = {fromSide1 ? b.vb : b.va, fromSide1 ? b.va : b.vb};
        Chain(dc, f, line, v, &width, 1);
    }
}

void DrawRun(Dc* dc, const PltV& r, const RunFrame& f, const RunsByAxis& runs, const RECT& plan) {
    const int h = gDraw.textH1;
    UseLineStyle(dc, FrameLine());
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    FontScope font(dc, h);
    BarBand bands[2];
    bool bars = false;
    const int n = BandsOf(r, bands, &bars);
    const RunPlaces at = PlacesOf(r, f, runs);
    SetDxfLayer(LAYER_DETAIL);
    for (int k = 0; bars && k < n; ++k) DrawBandBars(dc, f, at, bands[k]);

    SetDxfLayer(LAYER_DETAIL_T);
    UseLineStyle(dc, LayoutThinLine());
    if (dc) dc->SetBkMode(OPAQUE);
    for (int k = 0; k < n; ++k) DrawBandLabels(dc, r, f, at, bands[k], h, plan);

    // The band widths' values wait with the labels, and go first among them.
    DimensionChoices choices;
    choices.deferred = true;
    choices.beyondChain = true;
    choices.freeRoomReach = kValueReach * h;
    choices.freeRoomBeside = plan;
    choices.freeRoomCrossChains = true;
    choices.freeRoomLastReachTimes = 2;
    PlacedDimensions values(choices);
    if (f.Vertical()) {
        DrawWidths(dc, r, f, at, bands, n, h);
    } else {
        FontScope rotated(dc, T(0.9 * h), 900);
        DrawWidths(dc, r, f, at, bands, n, h);
    }
}

}  // namespace

int DrawBarLayoutTop(Dc* dc, float scale, int originX, int originY) {
    // Every bar and dimension line of the layout is drawn before its labels are placed; a label
    // fenced in by those placed before it may move one of them aside.
    DeferredLabels labels(dc, true, true);
    const TopRunList list = LoadedTopRuns();
    const RunsByAxis runs(list);
    const RECT plan = PlanBox(scale, originX, originY);
    for (int i = 0; i < list.count; ++i) {
        const PltV& r = list.runs[i];
        if (VariantAdmits(r)) DrawRun(dc, r, RunFrame(r, scale, originX, originY), runs, plan);
    }
    return list.missing;
}
