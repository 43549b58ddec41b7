// Tests of member end checks, node lists along members and splitting at intermediate nodes.
#include "input/member_split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp1251.h"

namespace {

struct Floor {
    std::unique_ptr<INPUTBLOCK> in = std::make_unique<INPUTBLOCK>();
    std::vector<UZEL> nodes;
    std::vector<BALKA> beams;
    std::vector<STENA> walls;

    void Node(int number, float x, float y) {
        UZEL n{};
        n.number = static_cast<std::int16_t>(number);
        n.x = x;
        n.y = y;
        nodes.push_back(n);
        in->head.nodeCount = static_cast<std::int16_t>(nodes.size());
    }
    void Beam(int number, int s, int e, float ecc = 0) {
        BALKA b{};
        b.number = static_cast<std::int16_t>(number);
        b.startNode = static_cast<std::int16_t>(s);
        b.endNode = static_cast<std::int16_t>(e);
        b.h = 500;
        b.b = 300;
        b.e = ecc;
        beams.push_back(b);
        in->beamGenCount = static_cast<std::uint16_t>(beams.size());
    }
    void Wall(int number, int s, int e, float ecc = 0) {
        STENA w{};
        w.number = static_cast<std::int16_t>(number);
        w.startNode = static_cast<std::int16_t>(s);
        w.endNode = static_cast<std::int16_t>(e);
        w.h = 200;
        w.e = ecc;
        walls.push_back(w);
        in->wallGenCount = static_cast<std::uint16_t>(walls.size());
    }
    // Checks the beams, then grows the array to the split count and splits it.
    void SplitBeams() {
        std::int16_t maxPieces = 0;
        ASSERT_EQ(CheckBalkaEnds(*in, beams.data(), nodes.data(), &maxPieces), 0);
        beams.resize(in->head.beamCount);
        SplitBalka(*in, beams.data(), nodes.data());
    }
};

TEST(MemberSplit, BeamEnteredFromItsFarEndIsCutAtTheNodeOnIt) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(3, 3, 0);
    f.Node(5, 6, 0);
    f.Node(9, 3, 4);  // off the line
    f.Beam(1, 5, 1, 40);
    std::int16_t maxPieces = 0;
    ASSERT_EQ(CheckBalkaEnds(*f.in, f.beams.data(), f.nodes.data(), &maxPieces), 0);
    EXPECT_EQ(maxPieces, 2);
    EXPECT_EQ(f.in->head.beamCount, 2);
    EXPECT_EQ(f.beams[0].vertical, 0);
    EXPECT_EQ(f.nodes[0].beamEnds, 1);
    EXPECT_EQ(f.nodes[1].beamEnds, 2);
    EXPECT_EQ(f.nodes[2].beamEnds, 1);
    EXPECT_EQ(f.nodes[3].beamEnds, 0);
    f.beams.resize(2);
    SplitBalka(*f.in, f.beams.data(), f.nodes.data());
    EXPECT_EQ(f.beams[0].startNode, 1);
    EXPECT_EQ(f.beams[0].endNode, 3);
    EXPECT_FLOAT_EQ(f.beams[0].e, -40);
    EXPECT_FLOAT_EQ(f.beams[0].x1, 0);
    EXPECT_FLOAT_EQ(f.beams[0].x2, 3);
    EXPECT_EQ(f.beams[1].startNode, 3);
    EXPECT_EQ(f.beams[1].endNode, 5);
    EXPECT_FLOAT_EQ(f.beams[1].e, -40);
    EXPECT_FLOAT_EQ(f.beams[1].x1, 3);
    EXPECT_FLOAT_EQ(f.beams[1].x2, 6);
    EXPECT_FLOAT_EQ(f.beams[1].h, 500);
}

TEST(MemberSplit, VerticalBeamsOrderByYAndCountAllPieces) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(2, 0, 9);
    f.Node(3, 0, 6);
    f.Node(4, 0, 3);
    f.Node(5, 6, 0);
    f.Node(6, 6, 3);
    f.Beam(1, 2, 1);  // along Y from the top: three pieces
    f.Beam(2, 5, 6);  // along Y, one piece
    f.SplitBeams();
    ASSERT_EQ(f.beams.size(), 4u);
    EXPECT_EQ(f.beams[0].vertical, 1);
    EXPECT_EQ(f.beams[1].vertical, 1);
    const int expect[4][2] = {{1, 4}, {5, 6}, {4, 3}, {3, 2}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.beams[i].startNode, expect[i][0]);
        EXPECT_EQ(f.beams[i].endNode, expect[i][1]);
    }
    EXPECT_FLOAT_EQ(f.beams[2].y1, 3);
    EXPECT_FLOAT_EQ(f.beams[3].y2, 9);
    EXPECT_EQ(f.beams[3].number, 1);
}

TEST(MemberSplit, NodeOnTheEndPointWithAnotherNumberIsOnTheBeam) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(2, 6, 0);
    f.Node(7, 6, 0);
    f.Beam(1, 1, 2);
    std::vector<std::uint16_t> list;
    std::int16_t maxPieces = 0;
    ASSERT_EQ(CheckBalkaEnds(*f.in, f.beams.data(), f.nodes.data(), &maxPieces), 0);
    EXPECT_EQ(f.in->head.beamCount, 2);
    EXPECT_EQ(f.nodes[2].beamEnds, 2);
    ASSERT_EQ(FindNodesOnBalka(f.beams[0], f.nodes.data(), 3, &list), 0);
    EXPECT_EQ(list, (std::vector<std::uint16_t>{0, 1, 2}));  // equal X: the earlier stays first
}

TEST(MemberSplit, MissingEndNodeGivesItsMessage) {
    Floor f;
    f.Node(1, 0, 0);
    f.Beam(4, 1, 8);
    std::int16_t maxPieces = 0;
    EXPECT_EQ(CheckBalkaEnds(*f.in, f.beams.data(), f.nodes.data(), &maxPieces), 2806);
    EXPECT_EQ(Cp1251ToUtf8(gMemberMessage), "Ошибка в имени узла для балки Бм4 (1-8)");
    std::vector<std::uint16_t> list;
    EXPECT_EQ(FindNodesOnBalka(f.beams[0], f.nodes.data(), 1, &list), 2806);
    f.Wall(2, 9, 1);
    EXPECT_EQ(CheckStenaEnds(*f.in, f.walls.data(), f.nodes.data(), &maxPieces), 2807);
    EXPECT_EQ(Cp1251ToUtf8(gMemberMessage), "Ошибка в имени узла для стены С2 (9-1)");
}

TEST(MemberSplit, ObliqueBeamEndsTheCountAndListsItsEndsOnly) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(2, 4, 3);
    f.Node(3, 8, 0);
    f.Node(4, 4, 0);
    f.Beam(1, 1, 2);  // oblique
    f.Beam(2, 1, 3);  // passes node 4, but is not counted after the oblique one
    std::int16_t maxPieces = 0;
    ASSERT_EQ(CheckBalkaEnds(*f.in, f.beams.data(), f.nodes.data(), &maxPieces), 0);
    EXPECT_EQ(f.in->head.beamCount, 2);
    EXPECT_EQ(maxPieces, 0);
    EXPECT_EQ(f.nodes[0].beamEnds, 1);
    EXPECT_EQ(f.nodes[1].beamEnds, 1);
    EXPECT_EQ(f.nodes[3].beamEnds, 0);
    std::vector<std::uint16_t> list;
    ASSERT_EQ(FindNodesOnBalka(f.beams[0], f.nodes.data(), 4, &list), 0);
    EXPECT_EQ(list, (std::vector<std::uint16_t>{0, 1}));
    // The node list of the later beam holds all its nodes though the count stopped early.
    ASSERT_EQ(FindNodesOnBalka(f.beams[1], f.nodes.data(), 4, &list), 0);
    EXPECT_EQ(list, (std::vector<std::uint16_t>{0, 3, 2}));
}

TEST(MemberSplit, SplittingStopsAtTheHeadersCountAndLeavesLaterBeamsAlone) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(2, 3, 0);
    f.Node(3, 6, 0);
    f.Node(4, 0, 5);
    f.Node(5, 6, 5);
    f.Beam(1, 3, 1);  // two pieces, reversed
    f.Beam(2, 5, 4);  // one piece, after the last beam that produced pieces
    f.SplitBeams();
    ASSERT_EQ(f.beams.size(), 3u);
    EXPECT_EQ(f.beams[2].startNode, 2);
    EXPECT_EQ(f.beams[2].endNode, 3);
    EXPECT_EQ(f.beams[1].startNode, 5);  // input direction kept
    EXPECT_FLOAT_EQ(f.beams[1].x1, 0);
    EXPECT_FLOAT_EQ(f.beams[1].x2, 0);
}

TEST(MemberSplit, WallsSplitLikeBeamsWithTheirOwnCounters) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(2, 0, 4);
    f.Node(3, 0, 8);
    f.Wall(1, 1, 3, 20);
    f.walls[0].material = 1;
    std::int16_t maxPieces = 0;
    ASSERT_EQ(CheckStenaEnds(*f.in, f.walls.data(), f.nodes.data(), &maxPieces), 0);
    EXPECT_EQ(f.in->head.wallCount, 2);
    EXPECT_EQ(f.nodes[1].wallEnds, 2);
    EXPECT_EQ(f.nodes[1].beamEnds, 0);
    EXPECT_EQ(f.walls[0].vertical, 1);
    f.walls.resize(2);
    SplitStena(*f.in, f.walls.data(), f.nodes.data());
    EXPECT_EQ(f.walls[0].endNode, 2);
    EXPECT_FLOAT_EQ(f.walls[0].e, 20);
    EXPECT_EQ(f.walls[1].startNode, 2);
    EXPECT_EQ(f.walls[1].endNode, 3);
    EXPECT_EQ(f.walls[1].material, 1);
    EXPECT_FLOAT_EQ(f.walls[1].y2, 8);
}

// A beam crossing many nodes: its list grows to hold them all.
TEST(MemberSplit, LongBeamOverManyNodes) {
    Floor f;
    for (int k = 0; k < 400; ++k) f.Node(k + 1, static_cast<float>(399 - k), 0);
    f.Beam(1, 400, 1);
    f.SplitBeams();
    ASSERT_EQ(f.beams.size(), 399u);
    EXPECT_EQ(f.beams[0].startNode, 400);
    EXPECT_EQ(f.beams[0].endNode, 399);
    EXPECT_EQ(f.beams[398].startNode, 2);
    EXPECT_EQ(f.beams[398].endNode, 1);
}

}  // namespace

namespace {

// The node search as a plain scan of every node: the ends as the first scan finds them (a later
// node of an end's number taken until both are found), then every node on the member's line
// between its ends in the order of the nodes, ordered along the member.
std::vector<std::uint16_t> ScanNodesOn(const BALKA& m, const std::vector<UZEL>& nodes) {
    const int count = static_cast<int>(nodes.size());
    int s = -1, e = -1;
    for (int k = 0; k < count && (s < 0 || e < 0); ++k) {
        if (nodes[k].number == m.startNode) s = k;
        if (nodes[k].number == m.endNode) e = k;
    }
    if (s < 0 || e < 0) return {};
    const bool alongY = m.vertical != 0;
    const float sx = nodes[s].x, sy = nodes[s].y, ex = nodes[e].x, ey = nodes[e].y;
    if (!alongY && std::fabs(sy - ey) >= 0.0001) return {std::uint16_t(s), std::uint16_t(e)};
    const float line = alongY ? sx : sy;
    const float lo = alongY ? std::min(sy, ey) : std::min(sx, ex);
    const float hi = alongY ? std::max(sy, ey) : std::max(sx, ex);
    std::vector<std::uint16_t> list;
    for (int k = 0; k < count; ++k) {
        const float across = alongY ? nodes[k].x : nodes[k].y;
        const float along = alongY ? nodes[k].y : nodes[k].x;
        if (k == s || k == e || (std::fabs(across - line) < 0.0001 && along >= lo && along <= hi))
            list.push_back(static_cast<std::uint16_t>(k));
    }
    std::stable_sort(list.begin(), list.end(), [&](std::uint16_t a, std::uint16_t b) {
        return (alongY ? nodes[a].y : nodes[a].x) < (alongY ? nodes[b].y : nodes[b].x);
    });
    return list;
}

// A floor that the node index must read as the scan does: nodes out of order, two nodes of one
// number (the first scan takes the later one only until both ends are found), nodes just inside
// and just outside the line's tolerance, two nodes at one point, a beam whose ends share a number,
// and beams along both axes over several nodes.
TEST(MemberSplit, NodeIndexFindsWhatAScanOfEveryNodeFinds) {
    Floor f;
    f.Node(7, 12, 0);
    f.Node(1, 0, 0);
    f.Node(3, 6, 0.00005f);  // within the tolerance of the line y = 0
    f.Node(4, 9, 0.0002f);   // outside it
    f.Node(2, 3, 0);
    f.Node(5, 6, 0);  // at one point with node 3 (nearly)
    f.Node(1, 0, 6);  // a second node 1: taken only when found before the other end
    f.Node(8, 0, 3);
    f.Node(9, 0, 12);
    f.Node(10, 12, 6);
    f.Node(11, 12, 0.00009f);
    for (int k = 0; k < 40; ++k)
        f.Node(20 + k, 1.5f * static_cast<float>(k % 9), 24 - 3.0f * (k / 9));
    f.Beam(1, 1, 7);   // along y 0 from the first node 1
    f.Beam(2, 7, 1);   // the same entered from its far end
    f.Beam(3, 9, 1);   // the scan meets both nodes 1 before node 9: the later one, (0, 6)
    f.Beam(4, 8, 8);   // both ends one node
    f.Beam(5, 10, 7);  // along x 12
    f.Beam(6, 20, 28);
    f.Beam(7, 56, 20);
    f.Beam(8, 24, 51);
    f.Beam(9, 2, 11);
    std::int16_t maxPieces = 0;
    std::vector<UZEL> counted = f.nodes;
    ASSERT_EQ(CheckBalkaEnds(*f.in, f.beams.data(), counted.data(), &maxPieces), 0);
    const MemberNodeIndex index(f.nodes.data(), static_cast<int>(f.nodes.size()));

    // The end counters and the pieces against a scan of every node for every beam.
    std::vector<int> ends(f.nodes.size(), 0);
    int pieces = static_cast<int>(f.beams.size()), most = 0;
    for (const BALKA& b : f.beams) {
        SCOPED_TRACE(b.number);
        const std::vector<std::uint16_t> scan = ScanNodesOn(b, f.nodes);
        ASSERT_FALSE(scan.empty());
        std::vector<std::uint16_t> found, indexed;
        ASSERT_EQ(FindNodesOnBalka(b, f.nodes.data(), static_cast<int>(f.nodes.size()), &found), 0);
        ASSERT_EQ(FindNodesOnBalka(b, f.nodes.data(), index, &indexed), 0);
        EXPECT_EQ(found, scan);
        EXPECT_EQ(indexed, scan);
        int s = -1, e = -1;
        ASSERT_TRUE(index.FindEnds(b.startNode, b.endNode, &s, &e));
        for (std::uint16_t k : scan) ends[k] += (k == s || k == e) ? 1 : 2;
        pieces += static_cast<int>(scan.size()) - (s == e ? 1 : 2);
        most = std::max<int>(most, static_cast<int>(scan.size()) - (s == e ? 0 : 1));
    }
    for (size_t k = 0; k < f.nodes.size(); ++k) EXPECT_EQ(counted[k].beamEnds, ends[k]) << k;
    EXPECT_EQ(f.in->head.beamCount, pieces);
    EXPECT_EQ(maxPieces, most);
}

}  // namespace
