// The bottom mesh layout.
#include "documents/slabs/setka_layout_bottom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "documents/slabs/setka_callouts.h"
#include "documents/slabs/slab_results.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "records/slab_records.h"

// The stored places of the fields the layout reads.
static_assert(offsetof(PLATERES, xA) == 20 && offsetof(PLATERES, yA) == 24);
static_assert(offsetof(PLATERES, xC) == 36 && offsetof(PLATERES, yC) == 40);
static_assert(offsetof(PLATERES, len2) == 130 && offsetof(PLATERES, meshes) == 136);
static_assert(offsetof(PLATERES, mainDir) == 140 && offsetof(PLATERES, lap) == 142);
static_assert(offsetof(PLATERES, mark1) == 148 && sizeof(PLATERES) == 204);

namespace {

// The mesh field of a panel and how its meshes are laid (metres; the lap also in mm).
struct MeshField {
    float left, top, right, bottom;
    float w, ov, p;  // mesh length, lap, pitch
    float lapMm;
    int n;
    bool alongX;
    std::int16_t mark;
};

MeshField FieldOf(const PLATERES& r) {
    MeshField f;
    f.left = r.xA, f.top = r.yA, f.right = r.xC, f.bottom = r.yC;
    f.w = r.len2 * 0.001f;
    f.ov = r.lap * 0.001f;
    f.p = r.len2 * 0.001f - r.lap * 0.001f;
    f.lapMm = r.lap;
    f.n = r.meshes;
    f.alongX = r.mainDir == 1;
    f.mark = r.mark1;
    return f;
}

void UseOutline(Dc* dc) {
    SetDxfLayer(LAYER_SETKA);
    UseLineStyle(dc, MeshOutlineLine());
}
void UseHidden(Dc* dc) {
    SetDxfLayer(LAYER_SETKA);
    UseLineStyle(dc, MeshHiddenLine());
}

// Plan metres to the page.
struct Place {
    float scale;
    int x0, y0;
    int X(float x) const { return x0 + static_cast<int>(x * scale); }
    int Y(float y) const { return y0 + static_cast<int>(y * scale); }
};

// The outline, joints, hidden edges, diagonals and lap dimension of one panel.
void DrawMeshes(Dc* dc, const Place& at, const MeshField& f) {
    UseOutline(dc);
    DrawRectThick(dc, at.X(f.left), at.Y(f.top), at.X(f.right), at.Y(f.bottom));
    if (f.n == 1) {
        UseHidden(dc);
        DrawLine(dc, at.X(f.left), at.Y(f.bottom), at.X(f.right), at.Y(f.top));
        return;
    }
    const int h1 = gDraw.textH1;
    if (f.alongX) {
        float g = f.left + f.w;
        if (f.n > 1) {
            SetDxfLayer(LAYER_DIMENSION);
            UseLineStyle(dc, LayoutThinLine());
            FontScope font(dc, h1);
            const float level = (f.top + 0.25f * (f.bottom - f.top)) * at.scale;
            DrawDimH(dc, at.x0, at.y0, (g - f.ov) * at.scale, level, f.ov, f.lapMm, at.scale,
                     DIM_TEXT_AFTER, 0);
            DrawDimH(dc, at.x0, at.y0, g * at.scale, level, f.ov, f.lapMm, at.scale, DIM_TICK_ONLY,
                     0);
            UseOutline(dc);
        }
        // The far edges of meshes 0 .. n - 2, from the start of the field.
        DrawLineThick(dc, at.X(g), at.Y(f.top), at.X(g), at.Y(f.bottom));
        for (int k = 2; k <= f.n - 1; ++k) {
            g += f.p;
            DrawLineThick(dc, at.X(g), at.Y(f.top), at.X(g), at.Y(f.bottom));
        }
        // The near edges and diagonals, from its end.
        UseHidden(dc);
        g = f.right - f.w;
        DrawLine(dc, at.X(g), at.Y(f.top), at.X(g), at.Y(f.bottom));
        DrawLine(dc, at.X(g), at.Y(f.bottom), at.X(f.right), at.Y(f.top));
        for (int k = 2; k <= f.n - 1; ++k) {
            g -= f.p;
            DrawLine(dc, at.X(g), at.Y(f.top), at.X(g), at.Y(f.bottom));
            DrawLine(dc, at.X(g + f.w), at.Y(f.top), at.X(g), at.Y(f.bottom));
        }
        DrawLine(dc, at.X(f.left + f.w), at.Y(f.top), at.X(f.left), at.Y(f.bottom));
        return;
    }
    float g = f.top + f.w;
    if (f.n > 1) {
        SetDxfLayer(LAYER_DIMENSION);
        UseLineStyle(dc, LayoutThinLine());
        FontScope font(dc, static_cast<int>(0.9 * h1), 900);
        const float level = (f.left + 0.25f * (f.right - f.left)) * at.scale;
        DrawDimV(dc, at.x0, at.y0, level, g * at.scale, f.ov, f.lapMm, at.scale, DIM_TEXT_AFTER, 0);
        DrawDimV(dc, at.x0, at.y0, level, (g - f.ov) * at.scale, f.ov, f.lapMm, at.scale,
                 DIM_TICK_ONLY, 0);
        UseOutline(dc);
    }
    DrawLineThick(dc, at.X(f.left), at.Y(g), at.X(f.right), at.Y(g));
    for (int k = 2; k <= f.n - 1; ++k) {
        g += f.p;
        DrawLineThick(dc, at.X(f.left), at.Y(g), at.X(f.right), at.Y(g));
    }
    UseHidden(dc);
    g = f.bottom - f.w;
    DrawLine(dc, at.X(f.left), at.Y(g), at.X(f.right), at.Y(g));
    DrawLine(dc, at.X(f.left), at.Y(f.bottom), at.X(f.right), at.Y(g));
    for (int k = 2; k <= f.n - 1; ++k) {
        g -= f.p;
        DrawLine(dc, at.X(f.left), at.Y(g), at.X(f.right), at.Y(g));
        DrawLine(dc, at.X(f.left), at.Y(g + f.w), at.X(f.right), at.Y(g));
    }
    DrawLine(dc, at.X(f.left), at.Y(f.top + f.w), at.X(f.right), at.Y(f.top));
}

// The callout of one panel: one arrow on every mesh, their leaders joined, one shelf, kept over
// the panel where it can be. Where none of its places is clear, it goes into the free room
// nearby within the panel, never beside the plan: its leader would run past the callouts of the
// panels between, and over another panel it would read as that panel's.
void DrawCallouts(Dc* dc, const Place& at, const MeshField& f) {
    const int h = gDraw.textH1;
    const RECT plan{};  // no free room beside the plan
    const RECT panel{at.X(f.left), std::min(at.Y(f.top), at.Y(f.bottom)), at.X(f.right),
                     std::max(at.Y(f.top), at.Y(f.bottom))};
    const int cx = at.x0 + static_cast<int>((f.left + f.right) * at.scale * 0.5);
    const int cy = at.y0 + static_cast<int>((f.top + f.bottom) * at.scale * 0.5);
    const auto count = static_cast<std::int16_t>(f.n);
    if (f.n == 1) {
        const int orientation = std::fabs(f.top - f.bottom) < std::fabs(f.left - f.right) ? 3 : 0;
        DrawSetkaCallout(dc, cx, cy, h, h, f.mark, 0, orientation, &panel, &plan);
        return;
    }
    // The mesh centres from the last mesh back to the first; the line joining the leaders' ends
    // runs from the last to the first, and the shelf may slide along it.
    std::vector<float> centres{(f.alongX ? f.right : f.bottom) - 0.5f * f.w};
    for (int k = 1; k <= f.n - 1; ++k) centres.push_back(centres.back() - f.p);
    if (f.alongX) {
        const int last = at.X(centres.front());
        const LabelLine join{last, cy + h + h / 2, at.X(centres.back()), cy + h + h / 2};
        DrawSetkaCalloutBent(dc, last, cy, 0, h / 2, h, f.mark, count, 3, &panel, &plan, &join);
        for (size_t k = 1; k < centres.size(); ++k)
            DrawSetkaLeader(dc, at.X(centres[k]), cy, 0, h / 2, h, 3);
        DrawLine(dc, join.x1, join.y1, join.x2, join.y2);
        return;
    }
    const int last = at.Y(centres.front());
    const LabelLine join{cx + h, at.Y(centres.back()), cx + h, last};
    DrawSetkaCalloutBent(dc, cx, last, 0, 0, h, f.mark, count, 0, &panel, &plan, &join);
    for (size_t k = 1; k < centres.size(); ++k)
        DrawSetkaLeader(dc, cx, at.Y(centres[k]), 0, 0, h, 0);
    DrawLine(dc, join.x1, join.y1, join.x2, join.y2);
}

}  // namespace

int DrawSetkaLayoutBottom(Dc* dc, float scale, int originX, int originY) {
    const Place at{scale, originX, originY};
    // The fields of the panels with bottom meshes, read once for both passes.
    std::vector<MeshField> fields;
    const int unreadable =
        ForEachDesignedSlab([&](int, const PLATERES& r) { fields.push_back(FieldOf(r)); });
    const DcFont previousFont = dc ? dc->CurrentFont() : DcFont{};
    if (dc) {
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        dc->SetBkMode(OPAQUE);
    } else {
        gDraw.textAlign = DXF_ALIGN_CENTER;
    }
    // Every mesh line and leader is drawn before the laps' values and the callouts are placed.
    DeferredLabels labels(dc, true);
    const RECT plan = SetkaPlanBox(scale, originX, originY);
    {
        PlacedDimensions laps(SetkaLapChoices(plan));
        for (const MeshField& f : fields) DrawMeshes(dc, at, f);
    }
    SetDxfLayer(LAYER_SETKA_T);
    UseLineStyle(dc, LayoutThinLine());
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    {
        FontScope font(dc, gDraw.textH1);
        for (const MeshField& f : fields) DrawCallouts(dc, at, f);
    }
    if (dc) {
        dc->SelectFont(previousFont);
        dc->SetBkMode(TRANSPARENT);
    }
    return unreadable;
}
