// The top bar layout.
#include "documents/slabs/bar_layout_top.h"

#include <cmath>

#include "documents/slabs/slab_results.h"
#include "documents/slabs/support_runs.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"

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

RunPlaces PlacesOf(const PltV& r, const RunFrame& f) {
    RunPlaces p;
    p.u1 = f.Vertical() ? std::fabs(r.y2 - r.y1) / 3 : (r.x2 - r.x1) / 3;
    p.u2 = 0.6f * r.lengthMm * 0.001f;
    p.leg = (f.Vertical() ? -r.cut : r.cut) * 0.001f;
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

void DrawLabel(Dc* dc, POINT p, const BarLabel& l, int h, LabelRise rise) {
    const int ex = p.x + h, ey = T(p.y - rise.leader * h);
    DrawLine(dc, p.x, p.y, ex, ey);
    DrawLine(dc, ex, ey, ex + l.W, ey);
    const int xt = T(p.x + h + 0.5 * l.W);
    DrawTextAt(dc, xt, T(p.y - rise.mark * h), l.mark);
    DrawTextAt(dc, xt, T(p.y - rise.step * h), l.step);
}

void DrawBandLabels(Dc* dc, const PltV& r, const RunFrame& f, const RunPlaces& at, const BarBand& b,
                    int h) {
    const BarLabel cross = MakeBarLabel(dc, r.mark1, r.s1, h);
    const BarLabel dist = MakeBarLabel(dc, r.mark2, r.s2, h);
    if (f.Vertical()) {
        DrawLabel(dc, f.At(at.u1, b.va), cross, h, {1.5, 1.7, 0.6});
        DrawLabel(dc, f.At(at.u2, b.vd), dist, h, {1.5, 1.7, 0.6});
    } else {
        DrawLabel(dc, f.At(at.u1, b.vb), cross, h, {1.0, 1.2, 0.1});
        DrawLabel(dc, f.At(at.u2, b.vd), dist, h, {1.2, 1.4, 0.3});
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

void DrawRun(Dc* dc, const PltV& r, const RunFrame& f) {
    const int h = gDraw.textH1;
    UseLineStyle(dc, FrameLine());
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    FontScope font(dc, h);
    BarBand bands[2];
    bool bars = false;
    const int n = BandsOf(r, bands, &bars);
    const RunPlaces at = PlacesOf(r, f);
    SetDxfLayer(LAYER_DETAIL);
    for (int k = 0; bars && k < n; ++k) DrawBandBars(dc, f, at, bands[k]);

    SetDxfLayer(LAYER_DETAIL_T);
    UseLineStyle(dc, LayoutThinLine());
    if (dc) dc->SetBkMode(OPAQUE);
    for (int k = 0; k < n; ++k) DrawBandLabels(dc, r, f, at, bands[k], h);

    if (f.Vertical()) {
        DrawWidths(dc, r, f, at, bands, n, h);
    } else {
        FontScope rotated(dc, T(0.9 * h), 900);
        DrawWidths(dc, r, f, at, bands, n, h);
    }
}

}  // namespace

int DrawBarLayoutTop(Dc* dc, float scale, int originX, int originY) {
    const TopRunList list = LoadedTopRuns();
    for (int i = 0; i < list.count; ++i) {
        const PltV& r = list.runs[i];
        if (VariantAdmits(r)) DrawRun(dc, r, RunFrame(r, scale, originX, originY));
    }
    return list.missing;
}
