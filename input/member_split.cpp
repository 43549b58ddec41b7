// End checks, node lists along members and splitting of beams and walls at intermediate nodes.
#include "input/member_split.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/messages.h"

// Holds the text of the latest failed end search. It is meaningful only after one of the functions
// here has returned a nonzero message id: success does not clear it, and the next failure
// overwrites it.
char gMemberMessage[kMsgTextSize];

namespace {

// Tolerance across the member, in the unit of the coordinates. Near 10000 neighbouring floats are
// about 0.001 apart, so there the test comes down to equality.
constexpr double kEps = 0.0001;

// Tells the shared templates which counts, node counter and message belong to beams. GenCount is
// the number before splitting, SplitCount the number after it; CheckEnds writes the latter and
// Split reads it.
struct BalkaKind {
    using Member = BALKA;
    static constexpr int kMessage = kMsgBeamNodeName;
    static int GenCount(const INPUTBLOCK& in) { return in.beamGenCount; }
    static std::int16_t& SplitCount(INPUTBLOCK& in) { return in.head.beamCount; }
    static int SplitCount(const INPUTBLOCK& in) { return in.head.beamCount; }
    static std::uint16_t& EndCounter(UZEL& n) { return n.beamEnds; }
};

// The same for walls. Their ends go into a separate node counter, so beams and walls meeting at a
// node are not mixed.
struct StenaKind {
    using Member = STENA;
    static constexpr int kMessage = kMsgWallNodeName;
    static int GenCount(const INPUTBLOCK& in) { return in.wallGenCount; }
    static std::int16_t& SplitCount(INPUTBLOCK& in) { return in.head.wallCount; }
    static int SplitCount(const INPUTBLOCK& in) { return in.head.wallCount; }
    static std::uint16_t& EndCounter(UZEL& n) { return n.wallEnds; }
};

// The same id picks the text here and is the callers' return value.
template <typename Member>
void FormatNodeNameMessage(int id, const Member& m) {
    const int number = m.number, start = m.startNode, end = m.endNode;
    FormatMessage(gMemberMessage, id, number, start, end);
}

// Indices of the member's end nodes; a later node of a number replaces an earlier one until both
// have been found.
template <typename Member>
bool FindEnds(const Member& m, const MemberNodeIndex& index, int* start, int* end) {
    return index.FindEnds(m.startNode, m.endNode, start, end);
}

// The nodes other than the ends that lie on the member's line between its ends, ascending.
void NodesBetween(const UZEL* nodes, const MemberNodeIndex& index, bool alongY, float line,
                  float lo, float hi, std::vector<int>* out) {
    std::vector<int> near;
    // The search band is twice the tolerance, so rounding at its edge cannot lose a node that the
    // exact test below would accept.
    index.NearLine(alongY, line, 2 * kEps, &near);
    out->clear();
    for (int k : near) {
        const float across = alongY ? nodes[k].x : nodes[k].y;
        const float along = alongY ? nodes[k].y : nodes[k].x;
        // The bounds along the member are inclusive and have no tolerance. The end nodes can thus
        // appear in the result: CheckEnds skips them and FindNodesOn removes the repeats.
        if (std::fabs(across - line) < kEps && along >= lo && along <= hi) out->push_back(k);
    }
}

// Has to run before Split, which relies on the split count and the vertical flag set here. Node
// end counters are only added to, so the caller must have reset them. On a missing end node it
// returns the message id, keeping what was counted for the earlier members.
template <typename Kind>
int CheckEnds(INPUTBLOCK& input, typename Kind::Member* members, UZEL* nodes,
              std::int16_t* maxPieces) {
    const int count = std::min(Kind::GenCount(input), kMaxElements);
    const int nodeCount = std::clamp<int>(input.head.nodeCount, 0, kMaxElements);
    // Starts from one piece per member, and each node inside a member adds one. Three beams, one
    // of them with 2 nodes inside, give 3 + 2 = 5 and a maxPieces of 3.
    Kind::SplitCount(input) = static_cast<std::int16_t>(count);
    *maxPieces = 0;
    const MemberNodeIndex index(nodes, nodeCount);
    std::vector<int> between;
    for (int i = 0; i < count; ++i) {
        auto& m = members[i];
        int s, e;
        if (!FindEnds(m, index, &s, &e)) {
            FormatNodeNameMessage(Kind::kMessage, m);
            return Kind::kMessage;
        }
        // Coordinates by value: the node records are packed.
        const float sx = nodes[s].x, sy = nodes[s].y, ex = nodes[e].x, ey = nodes[e].y;
        bool alongY;
        // Tested first, so a member whose ends coincide counts as running along y.
        if (std::fabs(sx - ex) < kEps) {
            alongY = true;
        } else if (std::fabs(sy - ey) < kEps) {
            alongY = false;
        } else {
            // An oblique member (an error of the scheme check) ends the count.
            ++Kind::EndCounter(nodes[s]);
            ++Kind::EndCounter(nodes[e]);
            // The vertical flag of this and the following members keeps its former value, and the
            // counts cover only the members before it.
            return 0;
        }
        m.vertical = alongY ? 1 : 0;
        const float line = alongY ? sx : sy;
        const float lo = alongY ? std::min(sy, ey) : std::min(sx, ex);
        const float hi = alongY ? std::max(sy, ey) : std::max(sx, ex);
        int pieces = 1;
        ++Kind::EndCounter(nodes[s]);
        // A member that names one node as both ends is counted there once.
        if (e != s) ++Kind::EndCounter(nodes[e]);
        NodesBetween(nodes, index, alongY, line, lo, hi, &between);
        for (int k : between) {
            // Compared by index, not by position: a different node lying exactly at an end still
            // counts as intermediate.
            if (k == s || k == e) continue;
            // An intermediate node ends one piece and starts the next, hence two ends.
            Kind::EndCounter(nodes[k]) += 2;
            // The split count saturates rather than wrap; splitting then stops there.
            if (Kind::SplitCount(input) < INT16_MAX) ++Kind::SplitCount(input);
            ++pieces;
        }
        *maxPieces = static_cast<std::int16_t>(std::max<int>(*maxPieces, pieces));
    }
    return 0;
}

// Fills the list with indices into nodes, not node numbers, ordered by rising coordinate. The
// direction is taken from the vertical flag, so CheckEnds must have set it. On failure the list
// stays empty and the message id is returned.
template <typename Kind>
int FindNodesOn(const typename Kind::Member& m, const UZEL* nodes, const MemberNodeIndex& index,
                std::vector<std::uint16_t>* list) {
    list->clear();
    int s, e;
    if (!FindEnds(m, index, &s, &e)) {
        FormatNodeNameMessage(Kind::kMessage, m);
        return Kind::kMessage;
    }
    const float sx = nodes[s].x, sy = nodes[s].y, ex = nodes[e].x, ey = nodes[e].y;
    const bool alongY = m.vertical != 0;
    // An oblique member gives just its two ends, in start to end order and not sorted by
    // coordinate.
    if (!alongY && std::fabs(sy - ey) >= kEps) {
        list->push_back(static_cast<std::uint16_t>(s));
        list->push_back(static_cast<std::uint16_t>(e));
        return 0;
    }
    const float line = alongY ? sx : sy;
    const float lo = alongY ? std::min(sy, ey) : std::min(sx, ex);
    const float hi = alongY ? std::max(sy, ey) : std::max(sx, ex);
    std::vector<int> on;
    NodesBetween(nodes, index, alongY, line, lo, hi, &on);
    // The ends are added regardless of the band test, so the list has at least one entry on
    // success, which Split relies on when it reads the first.
    on.push_back(s);
    on.push_back(e);
    // In the order of the nodes, as a scan finds them, before the order along the member.
    std::sort(on.begin(), on.end());
    // Removes only neighbouring repeats, so it depends on the sort before it. If both ends are the
    // same node, a single entry may remain.
    on.erase(std::unique(on.begin(), on.end()), on.end());
    for (int k : on) list->push_back(static_cast<std::uint16_t>(k));
    // Stable, so nodes at equal positions stay in index order. Nodes 0, 1, 2 at x = 0, 6, 3 come
    // out as 0, 2, 1.
    std::stable_sort(list->begin(), list->end(), [&](std::uint16_t a, std::uint16_t b) {
        const float pa = alongY ? nodes[a].y : nodes[a].x;
        const float pb = alongY ? nodes[b].y : nodes[b].x;
        return pa < pb;
    });
    return 0;
}

// Builds and sorts a whole index for one member; when handling many members, build the index once
// and use the overload above, as Split does.
template <typename Kind>
int FindNodesOn(const typename Kind::Member& m, const UZEL* nodes, int nodeCount,
                std::vector<std::uint16_t>* list) {
    return FindNodesOn<Kind>(m, nodes, MemberNodeIndex(nodes, nodeCount), list);
}

// Replaces only the end nodes and their coordinates; number, section and the other fields stay, so
// all pieces of a member keep its number.
template <typename Member>
void SetPiece(Member& m, const UZEL& a, const UZEL& b) {
    m.startNode = a.number;
    m.endNode = b.number;
    m.x1 = a.x;
    m.y1 = a.y;
    m.x2 = b.x;
    m.y2 = b.y;
}

// Cuts each member at the nodes on it. The first piece stays in the member's own slot and the
// others go behind the generated members. With 2 beams, the first having nodes at 0, 3 and 6, slot
// 0 becomes 0 to 3, slot 2 gets 3 to 6, and slot 1 still belongs to the second beam.
template <typename Kind>
void Split(const INPUTBLOCK& input, typename Kind::Member* members, const UZEL* nodes) {
    const int genCount = std::min(Kind::GenCount(input), kMaxElements);
    // The caller sized the array for the header's count after splitting.
    const int splitCount = Kind::SplitCount(input);
    const int nodeCount = std::clamp<int>(input.head.nodeCount, 0, kMaxElements);
    const MemberNodeIndex index(nodes, nodeCount);
    std::vector<std::uint16_t> list;
    int next = genCount;
    for (int i = 0; i < genCount && next < splitCount; ++i) {
        auto& m = members[i];
        // The failure is not returned: members already split stay split, and the text is left in
        // gMemberMessage.
        if (FindNodesOn<Kind>(m, nodes, index, &list) != 0) break;
        // Pieces run toward rising coordinates. A beam from x = 6 to x = 0 with e = 50 is turned
        // round, so e becomes -50. This must precede SetPiece, which overwrites startNode, and the
        // copying below, which hands the new sign to the other pieces.
        if (nodes[list[0]].number != m.startNode) m.e = -m.e;
        const std::size_t second = list.size() > 1 ? 1 : 0;
        SetPiece(m, nodes[list[0]], nodes[list[second]]);
        // The first two nodes are used up by the piece in place, so n nodes give n - 2 further
        // pieces. The bound on next protects the end of the array.
        for (std::size_t p = 2; p < list.size() && next < splitCount; ++p) {
            members[next] = m;
            SetPiece(members[next], nodes[list[p - 1]], nodes[list[p]]);
            ++next;
        }
    }
}

}  // namespace

// Copies numbers and coordinates, so later changes to those in the nodes go unnoticed and need a
// new index. Other node fields, such as the end counters CheckEnds raises, may change while it is
// in use.
MemberNodeIndex::MemberNodeIndex(const UZEL* nodes, int nodeCount)
    : count_(std::clamp(nodeCount, 0, kMaxElements)) {
    byNumber_.reserve(count_);
    byX_.reserve(count_);
    byY_.reserve(count_);
    for (int k = 0; k < count_; ++k) {
        byNumber_.emplace_back(nodes[k].number, k);
        byX_.push_back({nodes[k].x, k});
        byY_.push_back({nodes[k].y, k});
    }
    // Pairs sort by number and then by index, which gives FindEnds the nodes of one number in
    // their original order.
    std::sort(byNumber_.begin(), byNumber_.end());
    const auto order = [](const Place& a, const Place& b) {
        return a.at != b.at ? a.at < b.at : a.index < b.index;
    };
    std::sort(byX_.begin(), byX_.end(), order);
    std::sort(byY_.begin(), byY_.end(), order);
}

// Returns false with both results at -1 if either number has no node.
bool MemberNodeIndex::FindEnds(std::int16_t startNumber, std::int16_t endNumber, int* start,
                               int* end) const {
    *start = -1;
    *end = -1;
    // The nodes of a number, in their order.
    const auto range = [this](std::int16_t number) {
        // The comparison looks at the number alone; the 0 only fills the pair.
        return std::equal_range(byNumber_.begin(), byNumber_.end(), std::make_pair(number, 0),
                                [](const auto& a, const auto& b) { return a.first < b.first; });
    };
    const auto [s0, s1] = range(startNumber);
    const auto [e0, e1] = range(endNumber);
    if (s0 == s1 || e0 == e1) return false;
    // The scan stops at the first node at which both ends have been seen; each end is the last
    // node of its number up to there.
    const int stop = std::max(s0->second, e0->second);
    const auto lastUpTo = [stop](auto first, auto last) {
        int found = -1;
        for (auto it = first; it != last && it->second <= stop; ++it) found = it->second;
        return found;
    };
    *start = lastUpTo(s0, s1);
    *end = lastUpTo(e0, e1);
    return true;
}

// A line along y has a constant x, so its neighbours are looked up in the list sorted by x, and
// the other way round.
void MemberNodeIndex::NearLine(bool alongY, float line, double band, std::vector<int>* out) const {
    const std::vector<Place>& places = alongY ? byX_ : byY_;
    const auto from = std::lower_bound(places.begin(), places.end(), line - band,
                                       [](const Place& p, double v) { return p.at < v; });
    out->clear();
    for (auto it = from; it != places.end() && it->at <= line + band; ++it)
        out->push_back(it->index);
    // Returned in node order rather than by coordinate, so callers see the nodes as a plain scan
    // over them would give them.
    std::sort(out->begin(), out->end());
}

// Afterwards the header's beam count is the size SplitBalka needs for the array.
int CheckBalkaEnds(INPUTBLOCK& input, BALKA* beams, UZEL* nodes, std::int16_t* maxPieces) {
    return CheckEnds<BalkaKind>(input, beams, nodes, maxPieces);
}

int CheckStenaEnds(INPUTBLOCK& input, STENA* walls, UZEL* nodes, std::int16_t* maxPieces) {
    return CheckEnds<StenaKind>(input, walls, nodes, maxPieces);
}

int FindNodesOnBalka(const BALKA& beam, const UZEL* nodes, int nodeCount,
                     std::vector<std::uint16_t>* list) {
    return FindNodesOn<BalkaKind>(beam, nodes, nodeCount, list);
}

int FindNodesOnStena(const STENA& wall, const UZEL* nodes, int nodeCount,
                     std::vector<std::uint16_t>* list) {
    return FindNodesOn<StenaKind>(wall, nodes, nodeCount, list);
}

int FindNodesOnBalka(const BALKA& beam, const UZEL* nodes, const MemberNodeIndex& index,
                     std::vector<std::uint16_t>* list) {
    return FindNodesOn<BalkaKind>(beam, nodes, index, list);
}

int FindNodesOnStena(const STENA& wall, const UZEL* nodes, const MemberNodeIndex& index,
                     std::vector<std::uint16_t>* list) {
    return FindNodesOn<StenaKind>(wall, nodes, index, list);
}

// The array must already have room for the header's beam count as CheckBalkaEnds left it; the new
// pieces are written past the generated beams.
void SplitBalka(const INPUTBLOCK& input, BALKA* beams, const UZEL* nodes) {
    Split<BalkaKind>(input, beams, nodes);
}

void SplitStena(const INPUTBLOCK& input, STENA* walls, const UZEL* nodes) {
    Split<StenaKind>(input, walls, nodes);
}
