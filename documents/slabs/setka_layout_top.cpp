// The top mesh layout.
#include "documents/slabs/setka_layout_top.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "documents/slabs/setka_callouts.h"
#include "documents/slabs/slab_results.h"
#include "documents/slabs/support_runs.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"

namespace {

// Which band of a run: the one band across the support, or the band on side 1 or on side 2.
enum class BandKind { One, Side1, Side2 };

// One band of meshes: its place across the run (metres), its width and meshes (mm).
struct Band {
    BandKind kind = BandKind::One;
    // False for the one band of a run with a slab on neither side: only its outline.
    bool meshes = false;
    float va = 0, vb = 0;
    float widthMm = 0;
    int n = 0;
    float lenMm = 0, lapMm = 0;
    std::int16_t mark = 0;
    bool side1 = false;  // side 1 has a slab
};

Band MakeBand(BandKind kind, float vaMm, float vbMm, float widthMm, int n, float lenMm, float lapMm,
              std::int16_t mark) {
    Band b;
    b.kind = kind;
    b.meshes = true;
    b.va = vaMm * 0.001f, b.vb = vbMm * 0.001f;
    b.widthMm = widthMm;
    b.n = n;
    b.lenMm = lenMm, b.lapMm = lapMm;
    b.mark = mark;
    b.side1 = kind == BandKind::Side1;
    return b;
}

// The bands of a run: the one band (always, its meshes only when a side has a slab), or the
// band of each side that has a slab.
int BandsOf(const PltV& r, Band out[2]) {
    if (r.kind == 0) {
        out[0] = MakeBand(BandKind::One, -r.leg2, r.leg1, r.leg1 + r.leg2, r.meshes, r.meshLength,
                          r.lap, r.mark1);
        out[0].meshes = r.slab1 > 0 || r.slab2 > 0;
        out[0].side1 = r.slab1 > 0;
        return 1;
    }
    int count = 0;
    if (r.slab1 > 0) {
        out[count++] = MakeBand(BandKind::Side1, r.offset1, r.offset1 + r.meshWidth, r.meshWidth,
                                r.meshes, r.meshLength, r.lap, r.mark1);
    }
    if (r.slab2 > 0) {
        out[count++] = MakeBand(BandKind::Side2, -(r.offset2 + r.meshWidth2), -r.offset2,
                                r.meshWidth2, r.meshes2, r.meshLength2, r.lap2, r.mark2);
    }
    return count;
}

// A corner of a rectangle in the run frame as seen on the sheet.
enum Corner { LowerLeft, LowerRight, UpperLeft, UpperRight };

POINT CornerOf(const RunFrame& f, Corner c, float u0, float u1, float va, float vb) {
    const bool lower = c == LowerLeft || c == LowerRight;
    const bool left = c == LowerLeft || c == UpperLeft;
    // Down the sheet is +v across a horizontal run and the start of a vertical one; to the left
    // is the start of a horizontal run and -v across a vertical one.
    if (f.Vertical()) return f.At(lower ? u0 : u1, left ? va : vb);
    return f.At(left ? u0 : u1, lower ? vb : va);
}

// The diagonal of each mesh of a band of several meshes and of a band of one.
struct Diagonal {
    Corner from, to;
};
Diagonal DiagonalOf(const RunFrame& f, BandKind kind, bool single) {
    if (kind == BandKind::One) return {LowerLeft, UpperRight};
    if (kind == BandKind::Side1) {
        if (!single) return {LowerLeft, UpperRight};
        return f.Vertical() ? Diagonal{LowerRight, UpperLeft} : Diagonal{UpperLeft, LowerRight};
    }
    if (single || !f.Vertical()) return {UpperLeft, LowerRight};
    return {LowerLeft, UpperRight};
}

void DrawDiagonal(Dc* dc, const RunFrame& f, Diagonal d, float u0, float u1, const Band& b) {
    const POINT p = CornerOf(f, d.from, u0, u1, b.va, b.vb);
    const POINT q = CornerOf(f, d.to, u0, u1, b.va, b.vb);
    DrawLine(dc, p.x, p.y, q.x, q.y);
}

void DrawAcross(Dc* dc, const RunFrame& f, float u, const Band& b, bool thick) {
    const POINT p = f.At(u, b.va), q = f.At(u, b.vb);
    (thick ? DrawLineThick : DrawLine)(dc, p.x, p.y, q.x, q.y);
}

// Pass 1: the joints, near edges and diagonals of a band's meshes and its outline.
void DrawBandMeshes(Dc* dc, const RunFrame& f, const Band& b) {
    if (b.meshes) {
        const float len = b.lenMm * 0.001f;
        const float p = (b.lenMm - b.lapMm) * 0.001f;
        if (b.n > 1) {
            const Diagonal d = DiagonalOf(f, b.kind, false);
            for (int k = 0; k < b.n; ++k) {
                SetDxfLayer(LAYER_SETKA);
                UseLineStyle(dc, MeshHiddenLine());
                const float nearEdge = f.End() - len - k * p;
                DrawAcross(dc, f, nearEdge, b, false);
                DrawDiagonal(dc, f, d, nearEdge, nearEdge + len, b);
                UseLineStyle(dc, MeshOutlineLine());
                DrawAcross(dc, f, len + k * p, b, true);
            }
        } else {
            SetDxfLayer(LAYER_SETKA);
            UseLineStyle(dc, MeshHiddenLine());
            DrawDiagonal(dc, f, DiagonalOf(f, b.kind, true), 0, f.End(), b);
        }
    }
    SetDxfLayer(LAYER_SETKA);
    UseLineStyle(dc, MeshOutlineLine());
    const POINT p = f.At(0, b.va), q = f.At(f.End(), b.vb);
    DrawRectThick(dc, p.x, p.y, q.x, q.y);
}

// The callout's direction: the one band's crosses the support toward side 2 (away from side 1
// when side 2 has no slab), a separate band's points away from the support.
int DirectionOf(const RunFrame& f, const Band& b) {
    const bool towardSide2 = b.kind == BandKind::Side2 || (b.kind == BandKind::One && b.side1);
    if (f.Vertical()) return towardSide2 ? 1 : 0;
    return towardSide2 ? 2 : 3;
}

// How far from the axis (mm) the band's lap dimension runs.
float DimensionLevel(const PltV& r, const RunFrame& f, const Band& b) {
    switch (b.kind) {
        case BandKind::One:
            if (b.side1) return 0.8f * r.leg1;
            return f.Vertical() ? -0.2f * r.leg2 : -0.8f * r.leg2;
        case BandKind::Side1:
            return 0.8f * (r.offset1 + r.meshWidth);
        default:
            return f.Vertical() ? -(r.offset2 + 0.2f * r.meshWidth2)
                                : -(r.offset2 + 0.3f * r.meshWidth2);
    }
}

// The lap of the first two meshes: the segment from len - lap to len along the run, the lap in
// mm beyond its far end and a tick at both ends.
void DrawLapDimension(Dc* dc, const PltV& r, const RunFrame& f, const Band& b) {
    SetDxfLayer(LAYER_DIMENSION);
    const float level = f.AcrossOffset(DimensionLevel(r, f, b) * 0.001f);
    const float lap = b.lapMm * 0.001f;
    const float start = f.AlongOffset((b.lenMm - b.lapMm) * 0.001f);
    const float end = f.AlongOffset(b.lenMm * 0.001f);
    const int x0 = f.OriginX(), y0 = f.OriginY();
    if (f.Vertical()) {
        // The value reads upward; the flat font of the callouts comes back right after.
        FontScope rotated(dc, static_cast<int>(0.9 * gDraw.textH1), 900);
        DrawDimV(dc, x0, y0, level, start, lap, b.lapMm, f.Scale(), DIM_TEXT_AFTER, 0);
        DrawDimV(dc, x0, y0, level, end, lap, b.lapMm, f.Scale(), DIM_TICK_ONLY, 0);
    } else {
        DrawDimH(dc, x0, y0, start, level, lap, b.lapMm, f.Scale(), DIM_TEXT_AFTER, 0);
        DrawDimH(dc, x0, y0, end, level, lap, b.lapMm, f.Scale(), DIM_TICK_ONLY, 0);
    }
    gDraw.textAngle = 0;
    SetDxfLayer(LAYER_SETKA_T);
}

// The bands of the admitted runs on the page, each with the index of its run, in the order of
// their left edges: where a callout would stand on another run's band.
struct BandOnPage {
    RECT box;
    int run;
    bool vertical;
};

// Calls `each` (run index, run, its frame, band) for every band of every run the variant admits,
// in run order.
template <typename Each>
void ForEachBand(const TopRunList& list, float scale, int originX, int originY, Each each) {
    Band bands[2];
    for (int i = 0; i < list.count; ++i) {
        const PltV& r = list.runs[i];
        if (!VariantAdmits(r)) continue;
        const RunFrame f(r, scale, originX, originY);
        const int n = BandsOf(r, bands);
        for (int k = 0; k < n; ++k) each(i, r, f, bands[k]);
    }
}

std::vector<BandOnPage> BandsOnPage(const TopRunList& list, float scale, int originX, int originY) {
    std::vector<BandOnPage> out;
    ForEachBand(list, scale, originX, originY,
                [&](int i, const PltV&, const RunFrame& f, const Band& b) {
                    const POINT p = f.At(0, b.va), q = f.At(f.End(), b.vb);
                    out.push_back(BandOnPage{RECT{std::min(p.x, q.x), std::min(p.y, q.y),
                                                  std::max(p.x, q.x), std::max(p.y, q.y)},
                                             i, f.Vertical()});
                });
    std::sort(out.begin(), out.end(),
              [](const BandOnPage& a, const BandOnPage& b) { return a.box.left < b.box.left; });
    return out;
}

// Whether `box` lies over the band of another run along the same direction as `run` (the bands
// across it meet it at every support anyway), more than `margin` into it: a callout may graze a
// band's edge, where the band carries no text.
bool OverOtherBand(const RECT& box, const std::vector<BandOnPage>& bands, int run, bool vertical,
                   int margin) {
    for (const BandOnPage& b : bands) {
        if (b.box.left + margin >= box.right) break;
        if (b.run != run && b.vertical == vertical && b.box.right - margin > box.left &&
            b.box.top + margin < box.bottom && box.top < b.box.bottom - margin)
            return true;
    }
    return false;
}

// Where a band's callout and leaders go: the direction, the band's centre line and half width
// on the page, and the offsets of the leaders' second segments and of the callout's.
struct CalloutGeometry {
    int d = 0;
    float vc = 0;
    int B = 0;
    int G = 0;
    bool shortRun = false;
    int ldx = 0, ldy = 0, cdx = 0, cdy = 0;
    int L = 0;  // the extra leader of a single mesh's callout
};

CalloutGeometry GeometryOf(const PltV& r, const RunFrame& f, const Band& b, int h) {
    CalloutGeometry g;
    g.d = DirectionOf(f, b);
    g.vc = 0.5f * (b.va + b.vb);
    g.B = static_cast<int>(b.widthMm * 0.001f / 2 * f.Scale());
    const float len = b.lenMm * 0.001f;
    g.G = static_cast<int>((r.length - len) / 2 * f.Scale());
    g.shortRun = r.length * 0.5f < len;
    g.ldy = g.B, g.cdx = g.shortRun ? g.G - h / 2 : -h, g.cdy = g.B;
    if (f.Vertical()) g.ldx = g.cdx = g.B - h / 4, g.ldy = 0, g.cdy = g.shortRun ? -g.G : 0;
    if (!f.Vertical()) {
        g.L = b.kind != BandKind::One ? h / 2 + g.B : g.d == 2 ? g.B - h / 2 : g.B + h / 2;
    }
    return g;
}

// The mesh centre a band's callout stands on at its rule's place: the run's middle for a single
// mesh, the first mesh of a short run, the second of a long one.
POINT CalloutPoint(const PltV& r, const RunFrame& f, const Band& b, const CalloutGeometry& g) {
    if (b.n == 1) return f.At(r.lengthMm * 0.0005f, g.vc);
    const float len = b.lenMm * 0.001f;
    return g.shortRun ? f.At(0.5f * len, g.vc) : f.At(1.5f * len - b.lapMm * 0.001f, g.vc);
}

// Pass 2 for one band: the callout of a single mesh, or the lap dimension, one leader on every
// mesh, one shelf and the line that joins the leaders' far ends.
void DrawBandCallouts(Dc* dc, const PltV& r, const RunFrame& f, const Band& b, int h,
                      const std::vector<BandOnPage>& bands, int run, const RECT& plan) {
    const CalloutGeometry g = GeometryOf(r, f, b, h);
    const int d = g.d;
    const float vc = g.vc;
    const int B = g.B;
    if (b.n == 1) {
        const POINT c = CalloutPoint(r, f, b, g);
        DrawSetkaCallout(dc, c.x, c.y, g.L, h, b.mark, 0, d, nullptr, &plan);
        return;
    }
    DrawLapDimension(dc, r, f, b);
    const float len = b.lenMm * 0.001f;
    const float p = (b.lenMm - b.lapMm) * 0.001f;
    const int G = g.G;
    const bool shortRun = g.shortRun;
    const int ldx = g.ldx, ldy = g.ldy, cdx = g.cdx, cdy = g.cdy;
    const auto leader = [&](float u) {
        const POINT c = f.At(u, vc);
        DrawSetkaLeader(dc, c.x, c.y, ldx, ldy, h, d);
    };
    const POINT first = f.At(0.5f * len, vc);
    const POINT last = f.At(f.End() - 0.5f * len, vc);
    POINT callout = first;
    const auto count = static_cast<std::int16_t>(b.n);
    if (shortRun) {
        for (int k = 0; k <= b.n - 2; ++k) leader(f.End() - 0.5f * len - k * p);
    } else {
        // The callout stands on the second mesh; where its shelf and texts would lie over the
        // band of another run (a long run beside a shorter one), on the first mesh further on
        // whose room is clear, the last one excepted; that mesh's leader gives way to it.
        int on = 1;
        const auto room = [&](int m) {
            const POINT c = f.At(0.5f * len + m * p, vc);
            return SetkaCalloutBentBox(dc, c.x, c.y, cdx, cdy, h, b.mark, count, d);
        };
        if (OverOtherBand(room(1), bands, run, f.Vertical(), h / 2)) {
            for (int m = 2; m <= b.n - 2; ++m) {
                if (!OverOtherBand(room(m), bands, run, f.Vertical(), h / 2)) {
                    on = m;
                    break;
                }
            }
        }
        leader(0.5f * len);
        if (on != 1) leader(1.5f * len - b.lapMm * 0.001f);
        for (int k = 0; k <= b.n - 3; ++k)
            if (b.n - 1 - k != on) leader(f.End() - 0.5f * len - k * p);
        callout = on == 1 ? CalloutPoint(r, f, b, g) : f.At(0.5f * len + on * p, vc);
    }
    // The joining line runs where the leaders end, from the short run's shelf (moved toward the
    // run's middle) or the first mesh's centre to the last mesh's centre; the shelf may slide
    // along it.
    LabelLine join;
    if (f.Vertical()) {
        const int x = d == 0 ? first.x + h + (B - h / 4) : first.x - h - (B - h / 4);
        join = LabelLine{x, shortRun ? first.y - G : first.y, x, last.y};
    } else {
        const int y = d == 2 ? first.y - h - B : first.y + h + B;
        join = LabelLine{shortRun ? first.x + G - h / 2 : first.x, y, last.x, y};
    }
    DrawSetkaCalloutBent(dc, callout.x, callout.y, cdx, cdy, h, b.mark, count, d, nullptr, &plan,
                         &join);
    DrawLine(dc, join.x1, join.y1, join.x2, join.y2);
}

// The callouts' size unit: the text height on a device, 4.5 mm in DXF whatever its texts.
int CalloutUnit(PlanDevice device) {
    return device == PlanDevice::Dxf ? static_cast<int>(45 * gDraw.devScale) : gDraw.textH1;
}

}  // namespace

int DrawSetkaLayoutTop(Dc* dc, float scale, int originX, int originY) {
    // Every mesh line and leader is drawn before the laps' values and the callouts are placed; a
    // label fenced in by those placed before it may move one of them aside.
    DeferredLabels labels(dc, true, true);
    const TopRunList list = LoadedTopRuns();
    const int h = CalloutUnit(PlanDeviceOf(dc));
    const RECT plan = SetkaPlanBox(scale, originX, originY);
    PlacedDimensions laps(SetkaLapChoices(plan));
    SetDxfLayer(LAYER_SETKA);
    UseLineStyle(dc, MeshOutlineLine());
    if (!dc) gDraw.textAlign = DXF_ALIGN_CENTER;
    {
        FontScope font(dc, gDraw.textH1);
        ForEachBand(
            list, scale, originX, originY,
            [&](int, const PltV&, const RunFrame& f, const Band& b) { DrawBandMeshes(dc, f, b); });
        const std::vector<BandOnPage> onPage = BandsOnPage(list, scale, originX, originY);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        if (dc) dc->SetBkMode(OPAQUE);
        UseLineStyle(dc, LayoutThinLine());
        SetDxfLayer(LAYER_SETKA_T);
        ForEachBand(list, scale, originX, originY,
                    [&](int i, const PltV& r, const RunFrame& f, const Band& b) {
                        if (b.meshes) DrawBandCallouts(dc, r, f, b, h, onPage, i, plan);
                    });
    }
    if (dc) dc->SetBkMode(TRANSPARENT);
    return list.missing;
}

PlanReach SetkaLayoutTopReach(PlanDevice device, float scale) {
    const TopRunList list = LoadedTopRuns();
    const int h = CalloutUnit(device);
    // The texts as high as the device writes them.
    const int th = device == PlanDevice::Dxf ? DrawnTextHeight(nullptr) : gDraw.textH1;
    const auto w = static_cast<int>(gDraw.plan.planW * scale);
    const auto ht = static_cast<int>(gDraw.plan.planH * scale);
    RECT all{0, 0, w, ht};
    ForEachBand(list, scale, 0, 0, [&](int, const PltV& r, const RunFrame& f, const Band& b) {
        if (!b.meshes) return;
        const CalloutGeometry g = GeometryOf(r, f, b, h);
        const POINT c = CalloutPoint(r, f, b, g);
        // The leaders of the further meshes end on the shelf's line, so the callout's room is
        // the band's across the run.
        const RECT box = b.n == 1 ? SetkaCalloutReach(c.x, c.y, g.L, h, th, b.mark, 0, g.d)
                                  : SetkaCalloutBentReach(c.x, c.y, g.cdx, g.cdy, h, th, b.mark,
                                                          static_cast<std::int16_t>(b.n), g.d);
        all.left = std::min(all.left, box.left), all.top = std::min(all.top, box.top);
        all.right = std::max(all.right, box.right), all.bottom = std::max(all.bottom, box.bottom);
    });
    return PlanReach{-all.left, -all.top, all.right - w, all.bottom - ht};
}
