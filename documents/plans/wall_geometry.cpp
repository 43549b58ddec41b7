// The geometric services of the wall lines on the plan.
#include "documents/plans/wall_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "documents/plans/plan_index.h"

namespace {

bool Near(float a, float b) { return std::fabs(a - b) < kPlanTolerance; }

float Root(float r, float d) { return std::sqrt(std::max(0.0f, r * r - d * d)); }

// A side wall: a piece across the line (along X when `pieceAlongX`) on the line through `across`
// with one end exactly at `at` and the other on side A (mode 0: west along X, north along Y) or
// side B.
// With an index of the walls only those with an end near the point are visited, in their order.
std::vector<int> Candidates(const NearPoints* ends, float across, float at, int count) {
    std::vector<int> order;
    if (ends) {
        ends->Near(across, at, order);
    } else {
        order.resize(static_cast<size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
    }
    return order;
}

bool FindSide(bool pieceAlongX, float at, float across, const PLANSTENA* walls, int count, int mode,
              float* h, float* offset, std::int16_t* kind, const PlanIndex* index) {
    for (int i :
         Candidates(index ? &index->wallEnds[pieceAlongX ? 0 : 1] : nullptr, across, at, count)) {
        if (i >= count) break;
        const PLANSTENA& w = walls[i];
        if ((w.vertical == 1) == pieceAlongX) continue;
        if (!Near(across, pieceAlongX ? w.y1 : w.x1)) continue;
        const float s = pieceAlongX ? w.x1 : w.y1;
        const float e = pieceAlongX ? w.x2 : w.y2;
        // Side A lies at smaller x along X and at larger plan y along Y.
        const bool sideA = mode == 0;
        const auto beyond = [&](float other) {
            return (sideA == pieceAlongX) ? other < at : other > at;
        };
        if ((s == at && beyond(e)) || (e == at && beyond(s))) {
            *h = w.h;
            *offset = w.e;
            *kind = w.kind;
            return true;
        }
    }
    *h = 0;
    *offset = 0;
    *kind = 0;
    return false;
}

// A piece on the line that runs forward (north along Y, east along X) from the point.
bool FindNext(bool pieceAlongY, float across, float at, const PLANSTENA* walls, int count, float* h,
              float* offset, const PlanIndex* index) {
    for (int i :
         Candidates(index ? &index->wallEnds[pieceAlongY ? 1 : 0] : nullptr, across, at, count)) {
        if (i >= count) break;
        const PLANSTENA& w = walls[i];
        if ((w.vertical == 1) != pieceAlongY) continue;
        if (!Near(across, pieceAlongY ? w.x1 : w.y1)) continue;
        const float s = pieceAlongY ? w.y1 : w.x1;
        const float e = pieceAlongY ? w.y2 : w.x2;
        if ((Near(at, s) && e > at) || (Near(at, e) && s > at)) {
            *h = w.h;
            *offset = w.e;
            return true;
        }
    }
    return false;
}

// The round-column trim in the frame of the line: along X the along coordinate is x and
// forward is +x; along Y it is v and forward is -v.
void TrimAtRound(bool alongX, float xn, float vn, float x[8], float v[8], float diameter, float ex,
                 float ey, bool atEnd) {
    const float r = diameter / 2;
    const float cx = xn + ex;
    const float cv = vn - ey;
    float* along = alongX ? x : v;
    float* across = alongX ? v : x;
    const float centreAlong = alongX ? cx : cv;
    const float centreAcross = alongX ? cv : cx;
    const float nodeAlong = alongX ? xn : vn;
    const float forward = alongX ? 1.0f : -1.0f;
    // At the start a point moves forward onto the column's front, at the end back onto its back.
    const auto moved = [&](float a, float to) {
        const bool ahead = (to - a) * forward > 0;
        return atEnd ? (ahead ? a : to) : (ahead ? to : a);
    };
    const int faceA = atEnd ? 7 : 5, edgeA = atEnd ? 3 : 1;
    const int faceB = atEnd ? 6 : 4, edgeB = atEnd ? 2 : 0;
    const auto trim = [&](int i) {
        const float q = across[i];
        if (q >= centreAcross - r && q <= centreAcross + r) {
            const float root = Root(r, q - centreAcross);
            along[i] = moved(along[i], centreAlong + (atEnd ? -forward : forward) * root);
        } else {
            along[i] = moved(along[i], nodeAlong);
        }
    };
    // Face A, its edge, face B, its edge; an edge on its face's across position follows it.
    const std::pair<int, int> sides[2] = {{faceA, edgeA}, {faceB, edgeB}};
    for (int s = 0; s < 2; ++s) {
        const auto [face, edge] = sides[s];
        trim(face);
        if (std::fabs(across[face] - across[edge]) < kPlanTolerance) {
            along[edge] = along[face];
            // Along X a line touching the circle at its north (side A) or south point ends at
            // the circle's centre.
            const float touch = s == 0 ? cv - r : cv + r;
            const float at = atEnd ? across[s == 0 ? face : edge] : across[edge];
            if (alongX && std::fabs(touch - at) < kPlanTolerance) along[face] = along[edge] = cx;
        } else {
            trim(edge);
        }
    }
}

}  // namespace

bool FindStenaSideH(float x, float y, const PLANSTENA* walls, int count, int mode, float* h,
                    float* offset, std::int16_t* kind, const PlanIndex* index) {
    return FindSide(true, x, y, walls, count, mode, h, offset, kind, index);
}

bool FindStenaSideV(float y, float x, const PLANSTENA* walls, int count, int mode, float* h,
                    float* offset, std::int16_t* kind, const PlanIndex* index) {
    return FindSide(false, y, x, walls, count, mode, h, offset, kind, index);
}

bool FindStenaNextV(float x, float y, const PLANSTENA* walls, int count, float* h, float* offset,
                    const PlanIndex* index) {
    return FindNext(true, x, y, walls, count, h, offset, index);
}

bool FindStenaNextH(float y, float x, const PLANSTENA* walls, int count, float* h, float* offset,
                    const PlanIndex* index) {
    return FindNext(false, y, x, walls, count, h, offset, index);
}

void TrimAtRoundKolonV(float xn, float vn, float x[8], float v[8], float diameter, float ex,
                       float ey, bool atEnd) {
    TrimAtRound(false, xn, vn, x, v, diameter, ex, ey, atEnd);
}

void TrimAtRoundKolonH(float xn, float vn, float x[8], float v[8], float diameter, float ex,
                       float ey, bool atEnd) {
    TrimAtRound(true, xn, vn, x, v, diameter, ex, ey, atEnd);
}

float ClipAtKolonFace(float xn, float vn, float x1, float v1, float x2, float v2, float hx,
                      float hy, float ex, float ey, bool round, int mode) {
    if (round) hy = hx;
    const float W = xn + ex - hx / 2, E = xn + ex + hx / 2;
    const float N = vn - ey - hy / 2, S = vn - ey + hy / 2;
    const float cx = xn + ex, cv = vn - ey, r = hx / 2;
    if (mode == 0 || mode == 1) {
        if (v1 <= N || v1 >= S) return x2;
        const float root = Root(r, cv - v1);
        if (mode == 0) {
            const float edge = round ? cx - root : W;
            if (edge - x1 > -kPlanTolerance && x2 - edge > -kPlanTolerance) return edge;
        } else {
            const float edge = round ? cx + root : E;
            if (x1 - edge > -kPlanTolerance && edge - x2 > -kPlanTolerance) return edge;
        }
        return kNoClip;
    }
    if (mode == 2 || mode == 3) {
        if (x1 <= W || x1 >= E) return v2;
        const float root = Root(r, cx - x1);
        if (mode == 2) {
            const float edge = round ? cv - root : N;
            if (edge - v1 > -kPlanTolerance && v2 - edge > -kPlanTolerance) return edge;
        } else {
            const float edge = round ? cv + root : S;
            if (v1 - edge > -kPlanTolerance && edge - v2 > -kPlanTolerance) return edge;
        }
    }
    return kNoClip;
}

void FindPlitaBearing(int node1, int node2, bool alongY, float* bearingA, float* bearingB,
                      const PlanArrays& a, const NodeLookup& nodes, int* carryA, int* carryB,
                      const PlanIndex* index) {
    const int i1 = nodes.Find(node1), i2 = nodes.Find(node2);
    const float x1 = i1 >= 0 ? a.uzel[i1].x : 0, y1 = i1 >= 0 ? a.uzel[i1].y : 0;
    const float x2 = i2 >= 0 ? a.uzel[i2].x : 0, y2 = i2 >= 0 ? a.uzel[i2].y : 0;
    if (*carryA == 0) *bearingA = 0;
    if (*carryB == 0) *bearingB = 0;
    const auto depth = [](float mm) { return mm * 0.001f < 0.0001f ? 0.12f : mm * 0.001f; };
    // One edge of a slab over the segment: found by its first corner at node1, its last corner
    // at node2 or by lying on the edge's line inside it; the carry flag of its side bridges the
    // segments between its corners.
    const auto edge = [&](bool matches, int first, int last, float mm, float* bearing, int* carry) {
        if (!matches) return;
        *bearing = depth(mm);
        if (first == node1) *carry = 1;
        if (last == node2) *carry = 0;
    };
    // With an index only the slabs with a corner at node1 or node2 or an edge on the segment's
    // line holding the segment are visited, in their order.
    std::vector<int> order;
    if (index) {
        std::vector<int> onLine;
        if (alongY) {
            index->plitaEdgesY.Across(x1, y1, y2, onLine);
        } else {
            index->plitaEdgesX.Across(y1, x1, x2, onLine);
        }
        MergeIndices({&index->plitaAt.At(node1), &index->plitaAt.At(node2), &onLine}, order);
    } else {
        order.resize(static_cast<size_t>(std::max(a.plitaCount, 0)));
        for (int i = 0; i < a.plitaCount; ++i) order[static_cast<size_t>(i)] = i;
    }
    for (int i : order) {
        if (i >= a.plitaCount) break;
        const PLANPLITA& s = a.plita[i];
        if (!alongY) {
            const bool inside = x1 > s.xA && x2 < s.xC;
            edge(s.nodeA == node1 || s.nodeB == node2 || (Near(y1, s.yA) && inside), s.nodeA,
                 s.nodeB, s.aAB, bearingB, carryB);
            edge(s.nodeD == node1 || s.nodeC == node2 || (Near(y1, s.yC) && inside), s.nodeD,
                 s.nodeC, s.aCD, bearingA, carryA);
        } else {
            const bool inside = y1 > s.yC && y2 < s.yA;
            edge(s.nodeD == node1 || s.nodeA == node2 || (Near(x1, s.xA) && inside), s.nodeD,
                 s.nodeA, s.aDA, bearingB, carryB);
            edge(s.nodeC == node1 || s.nodeB == node2 || (Near(x1, s.xC) && inside), s.nodeC,
                 s.nodeB, s.aBC, bearingA, carryA);
        }
    }
}
