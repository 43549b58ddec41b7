// Tests of member end checks, node lists along members and splitting at intermediate nodes.
#include "input/member_split.h"

#include <gtest/gtest.h>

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
