// End checks, node lists along members and splitting of beams and walls at intermediate nodes.
#include "input/member_split.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/messages.h"

char gMemberMessage[kMsgTextSize];

namespace {

constexpr double kEps = 0.0001;

struct BalkaKind {
    using Member = BALKA;
    static constexpr int kMessage = kMsgBeamNodeName;
    static int GenCount(const INPUTBLOCK& in) { return in.beamGenCount; }
    static std::int16_t& SplitCount(INPUTBLOCK& in) { return in.head.beamCount; }
    static int SplitCount(const INPUTBLOCK& in) { return in.head.beamCount; }
    static std::uint16_t& EndCounter(UZEL& n) { return n.beamEnds; }
};

struct StenaKind {
    using Member = STENA;
    static constexpr int kMessage = kMsgWallNodeName;
    static int GenCount(const INPUTBLOCK& in) { return in.wallGenCount; }
    static std::int16_t& SplitCount(INPUTBLOCK& in) { return in.head.wallCount; }
    static int SplitCount(const INPUTBLOCK& in) { return in.head.wallCount; }
    static std::uint16_t& EndCounter(UZEL& n) { return n.wallEnds; }
};

template <typename Member>
void FormatNodeNameMessage(int id, const Member& m) {
    const int number = m.number, start = m.startNode, end = m.endNode;
    FormatMessage(gMemberMessage, id, number, start, end);
}

// Indices of the member's end nodes; a later node of a number replaces an earlier one until both
// have been found.
template <typename Member>
bool FindEnds(const Member& m, const UZEL* nodes, int nodeCount, int* start, int* end) {
    *start = -1;
    *end = -1;
    for (int k = 0; k < nodeCount; ++k) {
        if (nodes[k].number == m.startNode) *start = k;
        if (nodes[k].number == m.endNode) *end = k;
        if (*start >= 0 && *end >= 0) break;
    }
    return *start >= 0 && *end >= 0;
}

template <typename Kind>
int CheckEnds(INPUTBLOCK& input, typename Kind::Member* members, UZEL* nodes,
              std::int16_t* maxPieces) {
    const int count = std::min(Kind::GenCount(input), kMaxElements);
    const int nodeCount = std::clamp<int>(input.head.nodeCount, 0, kMaxElements);
    Kind::SplitCount(input) = static_cast<std::int16_t>(count);
    *maxPieces = 0;
    for (int i = 0; i < count; ++i) {
        auto& m = members[i];
        int s, e;
        if (!FindEnds(m, nodes, nodeCount, &s, &e)) {
            FormatNodeNameMessage(Kind::kMessage, m);
            return Kind::kMessage;
        }
        // Coordinates by value: the node records are packed.
        const float sx = nodes[s].x, sy = nodes[s].y, ex = nodes[e].x, ey = nodes[e].y;
        bool alongY;
        if (std::fabs(sx - ex) < kEps) {
            alongY = true;
        } else if (std::fabs(sy - ey) < kEps) {
            alongY = false;
        } else {
            // An oblique member (an error of the scheme check) ends the count.
            ++Kind::EndCounter(nodes[s]);
            ++Kind::EndCounter(nodes[e]);
            return 0;
        }
        m.vertical = alongY ? 1 : 0;
        const float line = alongY ? sx : sy;
        const float lo = alongY ? std::min(sy, ey) : std::min(sx, ex);
        const float hi = alongY ? std::max(sy, ey) : std::max(sx, ex);
        int pieces = 1;
        for (int k = 0; k < nodeCount; ++k) {
            if (k == s || k == e) {
                ++Kind::EndCounter(nodes[k]);
                continue;
            }
            const float across = alongY ? nodes[k].x : nodes[k].y;
            const float along = alongY ? nodes[k].y : nodes[k].x;
            if (std::fabs(across - line) < kEps && along >= lo && along <= hi) {
                Kind::EndCounter(nodes[k]) += 2;
                // The split count saturates rather than wrap; splitting then stops there.
                if (Kind::SplitCount(input) < INT16_MAX) ++Kind::SplitCount(input);
                ++pieces;
            }
        }
        *maxPieces = static_cast<std::int16_t>(std::max<int>(*maxPieces, pieces));
    }
    return 0;
}

template <typename Kind>
int FindNodesOn(const typename Kind::Member& m, const UZEL* nodes, int nodeCount,
                std::vector<std::uint16_t>* list) {
    list->clear();
    nodeCount = std::clamp(nodeCount, 0, kMaxElements);
    int s, e;
    if (!FindEnds(m, nodes, nodeCount, &s, &e)) {
        FormatNodeNameMessage(Kind::kMessage, m);
        return Kind::kMessage;
    }
    const float sx = nodes[s].x, sy = nodes[s].y, ex = nodes[e].x, ey = nodes[e].y;
    const bool alongY = m.vertical != 0;
    if (!alongY && std::fabs(sy - ey) >= kEps) {
        list->push_back(static_cast<std::uint16_t>(s));
        list->push_back(static_cast<std::uint16_t>(e));
        return 0;
    }
    const float line = alongY ? sx : sy;
    const float lo = alongY ? std::min(sy, ey) : std::min(sx, ex);
    const float hi = alongY ? std::max(sy, ey) : std::max(sx, ex);
    for (int k = 0; k < nodeCount; ++k) {
        const float across = alongY ? nodes[k].x : nodes[k].y;
        const float along = alongY ? nodes[k].y : nodes[k].x;
        if (k == s || k == e || (std::fabs(across - line) < kEps && along >= lo && along <= hi)) {
            list->push_back(static_cast<std::uint16_t>(k));
        }
    }
    std::stable_sort(list->begin(), list->end(), [&](std::uint16_t a, std::uint16_t b) {
        const float pa = alongY ? nodes[a].y : nodes[a].x;
        const float pb = alongY ? nodes[b].y : nodes[b].x;
        return pa < pb;
    });
    return 0;
}

template <typename Member>
void SetPiece(Member& m, const UZEL& a, const UZEL& b) {
    m.startNode = a.number;
    m.endNode = b.number;
    m.x1 = a.x;
    m.y1 = a.y;
    m.x2 = b.x;
    m.y2 = b.y;
}

template <typename Kind>
void Split(const INPUTBLOCK& input, typename Kind::Member* members, const UZEL* nodes) {
    const int genCount = std::min(Kind::GenCount(input), kMaxElements);
    // The caller sized the array for the header's count after splitting.
    const int splitCount = Kind::SplitCount(input);
    const int nodeCount = std::clamp<int>(input.head.nodeCount, 0, kMaxElements);
    std::vector<std::uint16_t> list;
    int next = genCount;
    for (int i = 0; i < genCount && next < splitCount; ++i) {
        auto& m = members[i];
        if (FindNodesOn<Kind>(m, nodes, nodeCount, &list) != 0) break;
        if (nodes[list[0]].number != m.startNode) m.e = -m.e;
        const std::size_t second = list.size() > 1 ? 1 : 0;
        SetPiece(m, nodes[list[0]], nodes[list[second]]);
        for (std::size_t p = 2; p < list.size() && next < splitCount; ++p) {
            members[next] = m;
            SetPiece(members[next], nodes[list[p - 1]], nodes[list[p]]);
            ++next;
        }
    }
}

}  // namespace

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

void SplitBalka(const INPUTBLOCK& input, BALKA* beams, const UZEL* nodes) {
    Split<BalkaKind>(input, beams, nodes);
}

void SplitStena(const INPUTBLOCK& input, STENA* walls, const UZEL* nodes) {
    Split<StenaKind>(input, walls, nodes);
}
