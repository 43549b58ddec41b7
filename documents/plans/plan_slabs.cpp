// The slab panels of the floor plan: free edge stretches and slab marks.
#include "documents/plans/plan_slabs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "documents/plans/plan_index.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"

namespace {

struct EdgeNode {
    int index;  // among the plan nodes
    float key;  // coordinate along the edge
};

bool Near(float a, float b) { return std::fabs(a - b) < kPlanTolerance; }

// Calls visit(j) for the pieces with an end at the node in their order (every piece without an
// index) until it returns true; whether one did.
template <class Visit>
bool PiecesAt(int count, const NodeRecords* at, int node, Visit visit) {
    if (!at) {
        for (int j = 0; j < count; ++j)
            if (visit(j)) return true;
        return false;
    }
    for (int j : at->At(node)) {
        if (j >= count) break;
        if (visit(j)) return true;
    }
    return false;
}

// A piece of the edge's orientation that joins exactly the nodes n and m.
template <class Piece>
bool Covered(const Piece* pieces, int count, bool vertical, int n, int m, const NodeRecords* at) {
    return PiecesAt(count, at, n, [&](int j) {
        const Piece& p = pieces[j];
        if ((p.vertical == 1) != vertical) return false;
        return (p.startNode == n && p.endNode == m) || (p.startNode == m && p.endNode == n);
    });
}

// The first piece across the edge with an end at the node; its width and offset (mm).
template <class Piece, class Width>
bool AcrossAt(const Piece* pieces, int count, bool vertical, int node, Width width, float* w,
              float* o, const NodeRecords* at) {
    return PiecesAt(count, at, node, [&](int j) {
        const Piece& p = pieces[j];
        if ((p.vertical == 1) == vertical) return false;
        if (p.startNode != node && p.endNode != node) return false;
        *w = width(p);
        *o = p.e;
        return true;
    });
}

// Where a stretch starts (start true) or ends at the plan node: at the face of the column
// standing on it, else of the first beam or wall across the edge with an end at it. Along X the
// stretch runs east: it starts at the member's east face and ends at its west face. Along Y it
// runs north: it starts at the member's north face and ends at its south face, with the offset
// taken as for the faces of the beams.
void StretchEnd(const PLANUZEL& n, bool vertical, bool start, const PlanArrays& a,
                const PlanIndex* index, float* x, float* v) {
    *x = n.x;
    *v = gDraw.plan.planH - n.y;
    int column = -1;
    if (index) {
        auto it = index->firstColumn.find(n.number);
        if (it != index->firstColumn.end()) column = it->second;
    } else {
        for (int i = 0; i < a.kolonCount && column < 0; ++i)
            if (a.kolon[i].node == n.number) column = i;
    }
    if (column >= 0 && column < a.kolonCount) {
        const KOLON& k = a.kolon[column];
        const float H = k.hy > 0.0001f ? k.hy : k.hx;
        if (!vertical) {
            *x = start ? n.x + (k.hx / 2 + k.ex) / 1000 : n.x + (k.ex - k.hx / 2) / 1000;
        } else {
            *v = start ? *v - (k.ey + H / 2) / 1000 : *v - (k.ey - H / 2) / 1000;
        }
        return;
    }
    float w = 0, o = 0;
    const bool found = (n.beamEnds > 0 && AcrossAt(
                                              a.balka, a.balkaCount, vertical, n.number,
                                              [](const PLANBALKA& b) { return b.b; }, &w, &o,
                                              index ? &index->beamsAt : nullptr)) ||
                       (n.wallEnds > 0 && AcrossAt(
                                              a.stena, a.stenaCount, vertical, n.number,
                                              [](const PLANSTENA& s) { return s.h; }, &w, &o,
                                              index ? &index->wallsAt : nullptr));
    if (!found) return;
    if (!vertical) {
        *x = start ? n.x + (w / 2 + o) / 1000 : n.x + (o - w / 2) / 1000;
    } else {
        *v = start ? *v - (w / 2 - o) / 1000 : *v + (w / 2 + o) / 1000;
    }
}

}  // namespace

void DrawPlitaEdge(Dc* dc, float scale, int x0, int y0, int first, int second, bool vertical,
                   const PlanArrays& a, const PlanIndex* index) {
    const PlanFrame f = MakePlanFrame(scale, x0, y0);
    const PLANUZEL& n1 = a.uzel[first];
    const PLANUZEL& n2 = a.uzel[second];
    // 1.-2. The nodes on the edge, west to east or south to north: with an index only the nodes
    // on the edge's line are looked at, in their order.
    std::vector<int> order;
    if (index) {
        (vertical ? index->nodesByX : index->nodesByY).Near(vertical ? n1.x : n1.y, 0, order);
    } else {
        order.resize(static_cast<size_t>(std::max(a.uzelCount, 0)));
        for (int i = 0; i < a.uzelCount; ++i) order[static_cast<size_t>(i)] = i;
    }
    std::vector<EdgeNode> list;
    for (int i : order) {
        if (i >= a.uzelCount) break;
        const PLANUZEL& u = a.uzel[i];
        if (!vertical) {
            if (Near(u.y, n1.y) && u.x - n1.x > -kPlanTolerance && n2.x - u.x > -kPlanTolerance)
                list.push_back({i, u.x});
        } else {
            if (Near(u.x, n1.x) && n1.y - u.y > -kPlanTolerance && u.y - n2.y > -kPlanTolerance)
                list.push_back({i, u.y});
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const EdgeNode& l, const EdgeNode& r) { return l.key < r.key; });
    // 3. Each stretch between consecutive nodes that no member covers.
    for (size_t j = 0; j + 1 < list.size(); ++j) {
        const PLANUZEL& n = a.uzel[list[j].index];
        const PLANUZEL& m = a.uzel[list[j + 1].index];
        if ((n.beamEnds > 0 || m.beamEnds > 0) &&
            Covered(a.balka, a.balkaCount, vertical, n.number, m.number,
                    index ? &index->beamsAt : nullptr))
            continue;
        if ((n.wallEnds > 0 || m.wallEnds > 0) &&
            Covered(a.stena, a.stenaCount, vertical, n.number, m.number,
                    index ? &index->wallsAt : nullptr))
            continue;
        float xs, vs, xe, ve;
        StretchEnd(n, vertical, true, a, index, &xs, &vs);
        StretchEnd(m, vertical, false, a, index, &xe, &ve);
        DrawLine(dc, f.X(xs), f.V(vs), f.X(xe), f.V(ve));
    }
}

void DrawPlanPlita(Dc* dc, float scale, int x0, int y0, const PlanArrays& a) {
    const PlanFrame f = MakePlanFrame(scale, x0, y0);
    const bool marks = !PlanLayoutShown() && gDoc.showPlita == 1;
    UseLineStyle(dc, PlanOutlineLine());
    if (!dc) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    }
    PlanFont font(dc, marks, gDraw.textH1);
    const NodeLookup nodes(a.uzel, a.uzelCount);
    const PlanIndex index(
        a, PlanIndex::kNodeLines | PlanIndex::kBeamsAt | PlanIndex::kWallsAt | PlanIndex::kColumns);
    const int th = gDraw.textH1;
    // Every slab record is drawn.
    for (int i = 0; i < a.plitaCount; ++i) {
        const PLANPLITA& s = a.plita[i];
        const int A = nodes.Find(s.nodeA), B = nodes.Find(s.nodeB);
        const int C = nodes.Find(s.nodeC), D = nodes.Find(s.nodeD);
        if (marks) {
            const float cx = (s.xA + s.xC) / 2;
            const float cy = (s.yA + s.yC) / 2;
            char text[24];
            std::snprintf(text, sizeof text, kPlitaMark, s.number);
            SetDxfLayer(LAYER_TEXT);
            SetPlanTextAlign(dc, PlanTextAlign::Centre);
            // Else a text height and a half above or below the centre, or three to either side.
            PlacePlanMark(
                dc, f.X(cx),
                y0 + static_cast<int>(f.H * scale) - static_cast<int>(cy * scale) + th / 2, text,
                {POINT{0, -3 * th / 2}, POINT{0, 3 * th / 2}, POINT{-3 * th, 0}, POINT{3 * th, 0}});
        }
        SetDxfLayer(LAYER_BETON);
        if (A < 0 || B < 0 || C < 0 || D < 0) continue;
        DrawPlitaEdge(dc, scale, x0, y0, A, B, false, a, &index);
        DrawPlitaEdge(dc, scale, x0, y0, B, C, true, a, &index);
        DrawPlitaEdge(dc, scale, x0, y0, D, C, false, a, &index);
        DrawPlitaEdge(dc, scale, x0, y0, A, D, true, a, &index);
    }
}
