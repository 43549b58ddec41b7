// Indices of the plan records by node number and by plan point.
#include "documents/plans/plan_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A cell four tolerances wide: a point within the tolerance of a query point lies in one of the
// cells that the query's box of twice the tolerance touches.
constexpr double kCell = 4.0 * kPlanTolerance;
// The query box is 2 * kReach wide, exactly one cell, so along one axis it touches two
// neighbouring cells and a look-up in two coordinates visits about four. Reaching two tolerances
// instead of one leaves room for rounding at the cell borders.
constexpr double kReach = 2.0 * kPlanTolerance;

std::int64_t CellOf(double c) {
    // The clamp keeps the value inside the range of the integer, since casting a larger double is
    // undefined. Floor keeps the cells equally wide across zero: -0.5 of a cell goes to cell -1
    // and 0.5 to cell 0, where truncation would put both in 0.
    return static_cast<std::int64_t>(std::floor(std::clamp(c / kCell, -1e15, 1e15)));
}

// Two cells may share a key. Their lists then merge, which only adds candidates that the caller's
// own test drops, so no match is lost.
std::uint64_t Key(std::int64_t cu, std::int64_t cv) {
    return (static_cast<std::uint64_t>(cu) * 0x9E3779B97F4A7C15ull) ^
           static_cast<std::uint64_t>(cv);
}

// At() returns a reference, so a node without records needs a lasting empty list to refer to;
// looking it up must not insert into the map.
const std::vector<int> kNone;

// The pieces (beams or walls) by their end nodes.
template <class Piece>
void AddEnds(const Piece* pieces, int count, NodeRecords& at) {
    for (int j = 0; j < count; ++j) {
        at.Add(pieces[j].startNode, j);
        at.Add(pieces[j].endNode, j);
    }
}

// The pieces by their end points (across, along): those along X in ends[0], along Y in ends[1].
template <class Piece>
void AddEndPoints(const Piece* pieces, int count, NearPoints (&ends)[2]) {
    for (int j = 0; j < count; ++j) {
        const Piece& p = pieces[j];
        const bool alongY = p.vertical == 1;
        NearPoints& line = ends[alongY ? 1 : 0];
        // For a piece along X with ends (2, 7) and (5, 7) this files (7, 2) and (7, 5) in ends[0].
        // Both ends take the across coordinate of the first end.
        line.Add(alongY ? p.x1 : p.y1, alongY ? p.y1 : p.x1, j);
        line.Add(alongY ? p.x1 : p.y1, alongY ? p.y2 : p.x2, j);
    }
}

}  // namespace

void NodeRecords::Add(int node, int index) {
    std::vector<int>& list = map_[node];
    // Comparing with the last entry is enough because the indices arrive in ascending order; a
    // piece that starts and ends at one node is listed once.
    if (list.empty() || list.back() != index) list.push_back(index);
}

const std::vector<int>& NodeRecords::At(int node) const {
    auto it = map_.find(node);
    return it == map_.end() ? kNone : it->second;
}

void NearPoints::Add(float u, float v, int index) {
    // A NaN would pass through the clamp in CellOf, and casting it to an integer is undefined.
    if (!std::isfinite(u) || !std::isfinite(v)) return;
    std::vector<int>& list = cells_[Key(CellOf(u), CellOf(v))];
    if (list.empty() || list.back() != index) list.push_back(index);
}

void NearPoints::Near(float u, float v, std::vector<int>& out) const {
    out.clear();
    if (!std::isfinite(u) || !std::isfinite(v)) return;
    const std::int64_t u1 = CellOf(u - kReach), u2 = CellOf(u + kReach);
    const std::int64_t v1 = CellOf(v - kReach), v2 = CellOf(v + kReach);
    for (std::int64_t cu = u1; cu <= u2; ++cu) {
        for (std::int64_t cv = v1; cv <= v2; ++cv) {
            auto it = cells_.find(Key(cu, cv));
            if (it != cells_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        }
    }
    // The cells are visited in the order of their position, and a record with two points nearby
    // turns up twice; sorting and removing repeats restores the ascending order the callers rely
    // on.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void LineSpans::Add(float u, float lo, float hi, int index) {
    if (!std::isfinite(u) || !std::isfinite(lo) || !std::isfinite(hi)) return;
    cells_[CellOf(u)].spans.push_back({lo, hi, index});
}

void LineSpans::Finish() {
    for (auto& [key, cell] : cells_) {
        // Across needs both the order by lo and the running maximum of hi, so it may run only
        // after this. Highs of 5, 3 and 9 give a reach of 5, 5 and 9.
        std::stable_sort(cell.spans.begin(), cell.spans.end(),
                         [](const Span& a, const Span& b) { return a.lo < b.lo; });
        cell.reach.resize(cell.spans.size());
        float reach = -std::numeric_limits<float>::infinity();
        for (std::size_t k = 0; k < cell.spans.size(); ++k)
            cell.reach[k] = reach = std::max(reach, cell.spans[k].hi);
    }
}

void LineSpans::Across(float u, float p, float q, std::vector<int>& out) const {
    out.clear();
    if (!std::isfinite(u) || !std::isfinite(p) || !std::isfinite(q)) return;
    for (std::int64_t cu = CellOf(u - kReach); cu <= CellOf(u + kReach); ++cu) {
        auto it = cells_.find(cu);
        if (it == cells_.end()) continue;
        const Cell& cell = it->second;
        // The spans starting below p, walked down while one of them may still reach past q.
        std::size_t k = static_cast<std::size_t>(
            std::lower_bound(cell.spans.begin(), cell.spans.end(), p,
                             [](const Span& s, float value) { return s.lo < value; }) -
            cell.spans.begin());
        // With spans (0, 4), (1, 10) and (3, 5), p = 6 and q = 8, the walk starts above all three,
        // rejects (3, 5), takes (1, 10) and stops because the reach of the first is only 4.
        while (k > 0 && cell.reach[k - 1] > q) {
            --k;
            if (cell.spans[k].hi > q) out.push_back(cell.spans[k].index);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void MergeIndices(std::initializer_list<const std::vector<int>*> lists, std::vector<int>& out) {
    // The output is cleared before the lists are read, so it must not be one of them.
    out.clear();
    for (const std::vector<int>* l : lists) out.insert(out.end(), l->begin(), l->end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

PlanIndex::PlanIndex(const PlanArrays& a, unsigned parts) {
    // A part that was not asked for stays empty, and a look-up in it finds nothing instead of
    // failing; the caller must name every part it uses.
    const auto want = [parts](Part p) { return (parts & p) != 0; };
    if (want(kBeamsAt)) AddEnds(a.balka, a.balkaCount, beamsAt);
    if (want(kBeamEnds)) AddEndPoints(a.balka, a.balkaCount, beamEnds);
    if (want(kWallsAt)) AddEnds(a.stena, a.stenaCount, wallsAt);
    if (want(kWallEnds)) AddEndPoints(a.stena, a.stenaCount, wallEnds);
    for (int j = 0; j < a.plitaCount && want(kPlitaAt); ++j) {
        const PLANPLITA& s = a.plita[j];
        for (int node : {s.nodeA, s.nodeB, s.nodeC, s.nodeD}) plitaAt.Add(node, j);
    }
    for (int j = 0; j < a.plitaCount && want(kPlitaLines); ++j) {
        const PLANPLITA& s = a.plita[j];
        // The ends are passed as lo and hi without being swapped, so xA is expected west of xC and
        // yC south of yA.
        plitaEdgesX.Add(s.yA, s.xA, s.xC, j);
        plitaEdgesX.Add(s.yC, s.xA, s.xC, j);
        plitaEdgesY.Add(s.xA, s.yC, s.yA, j);
        plitaEdgesY.Add(s.xC, s.yC, s.yA, j);
    }
    plitaEdgesX.Finish();
    plitaEdgesY.Finish();
    for (int j = 0; j < a.slabCount && want(kSlabsAt); ++j) {
        const PLITA& s = a.slabs[j];
        for (int node : {s.A, s.B, s.C, s.D}) slabsAt.Add(node, j);
    }
    for (int r = 0; r < a.armCount && want(kArmsAt); ++r) {
        const BALKAARM& arm = a.arms[r];
        if (!arm.nodeList) continue;
        for (int j = 0; j < arm.nodeCount; ++j) armsAt.Add(arm.nodeList[j], r);
    }
    for (int i = 0; i < a.kolonCount && want(kColumns); ++i)
        firstColumn.emplace(a.kolon[i].node, i);
    for (int i = 0; i < a.uzelCount && want(kNodeLines); ++i) {
        nodesByY.Add(a.uzel[i].y, 0, i);
        nodesByX.Add(a.uzel[i].x, 0, i);
    }
}
