// The outer dimension chains of the plan.
#include "documents/plans/plan_chains.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/label_placement.h"

namespace {

struct ChainEntry {
    int number;
    bool wall;    // walls end at the node
    float along;  // coordinate along the chain (m)
    float other;  // the other coordinate
};

bool TakesPart(const PLANUZEL& u) {
    return u.columnCount != 0 || u.beamEnds != 0 || u.wallEnds != 0 || u.slabCorners != 0;
}

// The first load-bearing wall (kind 1) across the chain with an end at the node.
const PLANSTENA* KindOneWallAt(const PlanArrays& a, int node, bool alongY) {
    for (int j = 0; j < a.stenaCount; ++j) {
        const PLANSTENA& w = a.stena[j];
        if (w.kind != 1 || (w.vertical == 1) != alongY) continue;
        if (w.startNode == node || w.endNode == node) return &w;
    }
    return nullptr;
}

// The chain's nodes: those on its line and those beyond the line's range on the plan's side.
// `horizontal` builds the chain below the plan (along X), else the one to its right (along Y).
// The chain's line across the plan: the lowest plan Y (below the plan) or the largest plan X
// (right of it) of the nodes that take part.
float ChainEdge(const PlanArrays& a, bool horizontal) {
    float edge = horizontal ? 1000.0f : -1000.0f;
    for (int i = 0; i < a.uzelCount; ++i) {
        const PLANUZEL& u = a.uzel[i];
        if (!TakesPart(u)) continue;
        edge = horizontal ? std::min(edge, float{u.y}) : std::max(edge, float{u.x});
    }
    return edge;
}

std::vector<ChainEntry> ChainList(const PlanArrays& a, bool horizontal, float* line) {
    const float edge = ChainEdge(a, horizontal);
    float lo = 10000.0f, hi = -1000.0f;
    for (int i = 0; i < a.uzelCount; ++i) {
        const PLANUZEL& u = a.uzel[i];
        if (!TakesPart(u)) continue;
        if (std::fabs((horizontal ? u.y : u.x) - edge) < kPlanTolerance) {
            const float c = horizontal ? u.x : u.y;
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        }
    }
    std::vector<ChainEntry> list;
    for (int i = 0; i < a.uzelCount; ++i) {
        const PLANUZEL& u = a.uzel[i];
        if (!TakesPart(u)) continue;
        const float across = horizontal ? u.y : u.x;
        const float along = horizontal ? u.x : u.y;
        const bool onLine = std::fabs(across - edge) < kPlanTolerance;
        const bool inside = horizontal ? across > edge : across < edge;
        if (!onLine && !(inside && (along < lo || along > hi))) continue;
        const bool wall = u.wallEnds > 0;
        auto same = std::find_if(list.begin(), list.end(), [&](const ChainEntry& e) {
            return std::fabs(e.along - along) < kPlanTolerance;
        });
        if (same != list.end() && (horizontal || across > same->other)) {
            same->number = u.number;
            same->along = along;
            same->other = across;
            same->wall = same->wall || wall;
        } else {
            list.push_back({u.number, wall, along, across});
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const ChainEntry& l, const ChainEntry& r) { return l.along < r.along; });
    for (size_t j = 1; j + 1 < list.size(); ++j) list[j].wall = false;
    *line = edge;
    return list;
}

// One chain: its segments between consecutive entries, ends taken to the faces of kind-1 walls.
void DrawChain(Dc* dc, int x0, int y0, float scale, const PlanArrays& a, bool horizontal,
               const std::vector<ChainEntry>& list, float level) {
    const float H = gDraw.plan.planH;
    int32_t stagger = 0;
    const auto at = [&](float c) { return horizontal ? c * scale : scale * (H - c); };
    const auto segment = [&](float start, float value, int16_t mode) {
        if (horizontal) {
            DrawDimHInt(dc, x0, y0, at(start), level, value, scale, mode, &stagger);
        } else {
            DrawDimVInt(dc, x0, y0, level, at(start), value, scale, mode, &stagger);
        }
    };
    if (list.empty()) return;
    const bool spread = std::fabs(list.front().along - list.back().along) > kPlanTolerance;
    bool lastAtWall = false, lastDrawn = false;
    float C = 0.0f;
    for (size_t j = 0; j + 1 < list.size(); ++j) {
        float D = list[j].along;
        C = list[j + 1].along;
        bool atWall = false;
        if (list[j].wall) {
            if (const PLANSTENA* w = KindOneWallAt(a, list[j].number, horizontal))
                D += horizontal ? (w->h / 2 + w->e) / 1000 : (w->h / 2 - w->e) / 1000;
        }
        if (list[j + 1].wall) {
            if (const PLANSTENA* w = KindOneWallAt(a, list[j + 1].number, horizontal)) {
                C -= horizontal ? (w->h / 2 - w->e) / 1000 : (w->h / 2 + w->e) / 1000;
                atWall = true;
            }
        }
        const bool drawn = std::fabs(D - C) > kPlanTolerance && C > D;
        if (drawn) segment(D, (C - D) * 1000, 0);
        if (atWall && C > D) {
            D = C;
            if (spread) segment(D, 0.0f, 1);
        }
        lastAtWall = atWall;
        lastDrawn = drawn;
    }
    if (spread && !(lastAtWall && !lastDrawn)) segment(C, 0.0f, 1);
}

}  // namespace

void DrawPlanDimChains(Dc* dc, int x0, int y0, float scale, const PlanArrays& a) {
    // A value that stands on another text or a line goes to the other side of its line or beyond
    // its chain's end, once every line of the plan is drawn; last, where neither side of its line
    // has room (two short bays side by side, the first value staggered to the other side), one
    // or two text heights further out beyond the chain on a short leader from its segment.
    DimensionChoices choices;
    choices.deferred = true;
    choices.beyondChain = true;
    PlacedDimensions values(choices);
    UseLineStyle(dc, PlanDimensionLine());
    SetDxfLayer(LAYER_DIMENSION);
    PlanFont font(dc, true, gDraw.textH1);
    SetPlanTextAlign(dc, PlanTextAlign::Centre);
    const PlanChainLevels levels = OuterChainLevels(a, scale);
    // Below the plan, along X.
    float minY = 0.0f;
    const std::vector<ChainEntry> row = ChainList(a, true, &minY);
    if (!dc) gDraw.textAngle = 0;
    DrawChain(dc, x0, y0, scale, a, true, row, levels.row);
    // Right of the plan, along Y.
    float maxX = 0.0f;
    const std::vector<ChainEntry> column = ChainList(a, false, &maxX);
    font.Set(static_cast<int>(gDraw.textH1 * 0.9f), 900);
    SetPlanTextAlign(dc, PlanTextAlign::Centre);
    DrawChain(dc, x0, y0, scale, a, false, column, levels.column);
}

PlanChainLevels OuterChainLevels(const PlanArrays& a, float scale) {
    const float U = gDraw.unitsPerMm;
    const float H = gDraw.plan.planH;
    const float e = gDraw.plan.elemMax;
    const bool formwork = gDoc.formwork == 1;
    const int offRow = static_cast<int>(U * (formwork ? 12 : 8));
    const int offColumn = static_cast<int>(U * (formwork ? 12 : 10));
    PlanChainLevels levels;
    levels.row = scale * (H - ChainEdge(a, true) + e / 2) + offRow;
    levels.column = scale * (e / 2 + ChainEdge(a, false)) + offColumn;
    return levels;
}
