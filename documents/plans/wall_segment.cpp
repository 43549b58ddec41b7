// One straight segment of a wall line on the plan.
#include "documents/plans/wall_segment.h"

#include <algorithm>
#include <cmath>

#include "documents/plans/plan_frame.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"

namespace {

// Draws a wall segment in two separate passes over one set of eight points, with the even indices
// on side B and the odd ones on side A. The V and H entry points differ only in the axis flag they
// hand to the common routine. Pass 0 builds a region, cuts the round columns out of it and fills
// it; any other pass draws lines. Offsets are scaled, truncated towards zero and then added to the
// origin, so fill and lines land on the same pixels.
int T(float a) { return static_cast<int>(a); }

void DrawSegment(bool alongX, Dc* dc, float scale, int x0, int y0, float bearingB, float bearingA,
                 const float x[8], const float v[8], int pass, std::int16_t kind,
                 const WallSegmentColumns& c) {
    const auto P = [&](float px, float pv) {
        return POINT{x0 + T(px * scale), y0 + T(pv * scale)};
    };
    if (pass == 0) {
        if (!dc) return;
        int left, right, top, bottom;
        if (!alongX) {
            left = T(x[0] * scale), right = T(x[3] * scale);
            top = T(std::min(v[0], v[1]) * scale), bottom = T(std::max(v[2], v[3]) * scale);
        } else {
            // Along X the fill stops at the inner of the two corners at each end, while along Y it
            // runs to the outer ones.
            left = T(std::max(x[0], x[1]) * scale), right = T(std::min(x[2], x[3]) * scale);
            top = T(v[1] * scale), bottom = T(v[2] * scale);
        }
        // Truncation can reduce a thin wall to nothing: from 0 to 0.1 m at a scale of 8 gives 0.8,
        // which becomes 0.
        if (right == left || bottom == top) return;
        DcRegion body = CreateRectRgn(x0 + std::min(left, right), y0 + std::min(top, bottom),
                                      x0 + std::max(left, right), y0 + std::max(top, bottom));
        const auto cut = [&](float cx, float cv, float r) {
            const POINT a = P(cx - r, cv - r), b = P(cx + r, cv + r);
            body = CombineRgn(body, CreateEllipticRgn(a.x, a.y, b.x, b.y), RGN_DIFF);
        };
        if (c.round1) cut(c.base1 + c.dx1, (alongX ? c.base3 : c.base2) - c.dy1, c.r1);
        if (c.round2) {
            cut(alongX ? c.base2 + c.dx2 : c.base1 + c.dx2, c.base3 - c.dy2, c.r2);
        }
        dc->FillRgn(body, gDraw.pens.brushPattern);
        return;
    }
    // The faces that a slab covers, dashed.
    UseLineStyle(dc, PlanHiddenLine());
    const auto line = [&](int i, int j, bool thick) {
        const POINT a = P(x[i], v[i]), b = P(x[j], v[j]);
        if (thick) {
            DrawLineThick(dc, a.x, a.y, b.x, b.y);
        } else {
            DrawLine(dc, a.x, a.y, b.x, b.y);
        }
    };
    if (bearingB > 0.0001f) line(4, 6, false);
    if (bearingA > 0.0001f) line(5, 7, false);
    // The visible edges: where an edge lies on its face, and always on a wall of kind 1.
    UseLineStyle(dc, PlanOutlineLine());
    // The coordinate that runs across the wall, the one that tells whether an edge and its face
    // coincide.
    const float* across = alongX ? v : x;
    const auto on = [&](int i, int j) { return std::fabs(across[i] - across[j]) < 0.0001f; };
    // One end on its face is enough to draw the whole edge, so points 2 and 6 may differ if 0 and
    // 4 agree.
    if (on(2, 6) || on(0, 4) || kind == 1) line(0, 2, true);
    if (on(3, 7) || on(1, 5) || kind == 1) line(1, 3, true);
}

}  // namespace

void DrawStenaSegmentV(Dc* dc, float scale, int x0, int y0, float bearingB, float bearingA,
                       const float x[8], const float v[8], int pass, std::int16_t kind,
                       const WallSegmentColumns& columns) {
    DrawSegment(false, dc, scale, x0, y0, bearingB, bearingA, x, v, pass, kind, columns);
}

void DrawStenaSegmentH(Dc* dc, float scale, int x0, int y0, float bearingB, float bearingA,
                       const float x[8], const float v[8], int pass, std::int16_t kind,
                       const WallSegmentColumns& columns) {
    DrawSegment(true, dc, scale, x0, y0, bearingB, bearingA, x, v, pass, kind, columns);
}
