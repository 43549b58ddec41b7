// The members and slabs of a cut at its crossings.
#include "documents/sections/section_members.h"

#include <algorithm>
#include <cmath>

namespace {
// Resolves what a cut meets at each crossing. The constructor indexes nodes, beams and walls and
// sorts the edges of the slabs it crosses; the lookups then only read these tables. The tables
// hold positions in the arrays of the referenced records, so those arrays must outlive the object
// and keep their order.
constexpr float kOnLine = 0.0001f;
}

// The key ignores direction: (7, 3) and (3, 7) both put 3 in the high 32 bits and 7 in the low.
std::uint64_t SectionMembers::Pair(int32_t a, int32_t b) {
    const auto lo = static_cast<std::uint32_t>(std::min(a, b));
    const auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

SectionMembers::SectionMembers(const PlanRecords& records, float cut, bool atY)
    : records_(records), atY_(atY) {
    // emplace leaves an existing key alone, so the lowest index wins among duplicates.
    for (int i = 0; i < records.uzelCount; ++i) nodes_.emplace(records.uzel[i].number, i);
    for (int j = 0; j < records.balkaCount; ++j)
        beams_.emplace(Pair(records.balka[j].startNode, records.balka[j].endNode), j);
    for (int j = 0; j < records.stenaCount; ++j)
        walls_.emplace(Pair(records.stena[j].startNode, records.stena[j].endNode), j);
    for (int j = 0; j < records.plitaCount; ++j) {
        const PLANPLITA& p = records.plita[j];
        // Strict comparisons leave out a slab whose edge lies exactly on the cut.
        const bool through = atY ? (p.yC < cut && cut < p.yA) : (p.xA < cut && cut < p.xC);
        if (!through) continue;
        // At a given Y the right edge (x of C) lies after the slab, the left edge (x of A)
        // before it; at a given X the top edge (y of A) and the bottom edge (y of C).
        edges_.push_back(Edge{atY ? p.xC : p.yA, j, true});
        edges_.push_back(Edge{atY ? p.xA : p.yC, j, false});
    }
    std::stable_sort(edges_.begin(), edges_.end(),
                     [](const Edge& a, const Edge& b) { return a.value < b.value; });
}

CrossingMember SectionMembers::MemberOf(int32_t first, int32_t second) const {
    CrossingMember m;
    const auto node = nodes_.find(first);
    if (node == nodes_.end()) return m;
    const PLANUZEL& n = records_.uzel[node->second];
    // Only the first node's counts are tested; when no beam joins the pair, the search goes on to
    // the walls.
    if (n.beamEnds != 0) {
        const auto b = beams_.find(Pair(first, second));
        if (b != beams_.end()) {
            m.beam = &records_.balka[b->second];
            return m;
        }
    }
    if (n.wallEnds != 0) {
        const auto w = walls_.find(Pair(first, second));
        if (w != walls_.end()) m.wall = &records_.stena[w->second];
    }
    return m;
}

AdjoiningSlabs SectionMembers::SlabsAt(float u) const {
    AdjoiningSlabs s;
    auto it = std::lower_bound(edges_.begin(), edges_.end(), u - kOnLine,
                               [](const Edge& e, float v) { return e.value < v; });
    int before = -1, after = -1;
    for (; it != edges_.end() && it->value <= u + kOnLine; ++it) {
        if (std::fabs(it->value - u) > kOnLine) continue;
        int& side = it->before ? before : after;
        // Edges are ordered by coordinate, so the maximum restores array order: of slabs 2 and 5
        // on one side, 5 stays.
        side = std::max(side, it->slab);
    }
    if (before >= 0) {
        const PLANPLITA& p = records_.plita[before];
        s.beforeMm = p.h;
        // The slab before the line touches it with its right edge BC, or its top edge AB at a
        // given X.
        s.bearBefore = atY_ ? p.aBC : p.aAB;
    }
    if (after >= 0) {
        const PLANPLITA& p = records_.plita[after];
        s.afterMm = p.h;
        s.bearAfter = atY_ ? p.aDA : p.aCD;
    }
    const int last = std::max(before, after);
    if (last >= 0) s.lastMm = records_.plita[last].h;
    s.any = last >= 0;
    return s;
}
