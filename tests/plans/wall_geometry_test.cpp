// The geometric services of the wall lines: side and next wall searches, round-column trims,
// clipping at a column face and the slab bearing lookup.
#include "documents/plans/wall_geometry.h"

#include <cmath>

#include "tests/plans/plan_fixture.h"

namespace {

// A cross of walls at node 5 (6, 6): west 1 (0, 6), east 2 (12, 6), north 3 (6, 12), south 4
// (6, 0), each of its own thickness and kind.
SmallPlan Cross() {
    SmallPlan p;
    p.Node(1, 0, 6).Node(2, 12, 6).Node(3, 6, 12).Node(4, 6, 0).Node(5, 6, 6);
    p.Wall(1, 1, 5, 200, 10, 0).Wall(2, 5, 2, 250, 20, 1);
    p.Wall(3, 5, 3, 300, 30, 2).Wall(4, 4, 5, 350, 40, 1);
    return p;
}

TEST(WallSearches, SideAndNextWallsByTable) {
    SmallPlan p = Cross();
    const PLANSTENA* w = p.stena.data();
    const int n = static_cast<int>(p.stena.size());
    struct Case {
        const char* name;
        bool alongXPiece;  // FindStenaSideH (pieces along X) or FindStenaSideV
        float at, across;
        int mode;
        bool found;
        float h;
        std::int16_t kind;
    };
    const Case cases[] = {
        {"west of the node", true, 6, 6, 0, true, 200, 0},
        {"east of the node", true, 6, 6, 1, true, 250, 1},
        {"north of the node", false, 6, 6, 0, true, 300, 2},
        {"south of the node", false, 6, 6, 1, true, 350, 1},
        {"an end off the node by rounding", true, 6.00001f, 6, 0, false, 0, 0},
        {"another line", true, 6, 7, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float h = 9, offset = 9;
        std::int16_t kind = 9;
        const bool found = c.alongXPiece
                               ? FindStenaSideH(c.at, c.across, w, n, c.mode, &h, &offset, &kind)
                               : FindStenaSideV(c.at, c.across, w, n, c.mode, &h, &offset, &kind);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(kind, c.kind);
        if (!c.found) {
            EXPECT_EQ(offset, 0);  // cleared
        }
    }
    // The next wall forward: north of the node along Y, east of it along X; none beyond the
    // line's last node, and then the outputs stay as they were.
    float h = 0, offset = 0;
    EXPECT_TRUE(FindStenaNextV(6, 6, w, n, &h, &offset));
    EXPECT_EQ(h, 300);
    EXPECT_EQ(offset, 30);
    EXPECT_TRUE(FindStenaNextH(6, 6, w, n, &h, &offset));
    EXPECT_EQ(h, 250);
    h = 7, offset = 8;
    EXPECT_FALSE(FindStenaNextV(6, 12, w, n, &h, &offset));
    EXPECT_FALSE(FindStenaNextH(6, 12, w, n, &h, &offset));
    EXPECT_EQ(h, 7);
    EXPECT_EQ(offset, 8);
}

// A round column of 400 mm at the node (6, v 6): the points of a 300 mm wall at its start and
// end move onto the circle within its band, to the node line outside it, never back.
TEST(WallSearches, RoundColumnTrims) {
    const float r = 0.2f;
    const float root = std::sqrt(r * r - 0.15f * 0.15f);
    {
        // Along Y: faces at x 5.85 (A) and 6.15 (B); the edges on the faces follow them.
        float x[8] = {6.15f, 5.85f, 6.15f, 5.85f, 6.15f, 5.85f, 6.15f, 5.85f};
        float v[8] = {6, 6, 6, 6, 6, 6, 6, 6};
        TrimAtRoundKolonV(6, 6, x, v, 0.4f, 0, 0, false);
        for (int i : {0, 1, 4, 5}) EXPECT_NEAR(v[i], 6 - root, 1e-5) << i;
        TrimAtRoundKolonV(6, 6, x, v, 0.4f, 0, 0, true);
        for (int i : {2, 3, 6, 7}) EXPECT_NEAR(v[i], 6 + root, 1e-5) << i;
        // A point already north of the circle stays; an edge outside the band goes to the node.
        float x2[8] = {6.3f, 5.85f, 0, 0, 6.3f, 5.85f, 0, 0};
        float v2[8] = {6.5f, 5.0f, 0, 0, 6.5f, 5.0f, 0, 0};
        x2[0] = 6.25f;  // the edge of side B apart from its face, outside the band
        TrimAtRoundKolonV(6, 6, x2, v2, 0.4f, 0, 0, false);
        EXPECT_FLOAT_EQ(v2[5], 5.0f);
        EXPECT_FLOAT_EQ(v2[1], 5.0f);
        EXPECT_FLOAT_EQ(v2[4], 6.0f);
        EXPECT_FLOAT_EQ(v2[0], 6.0f);
    }
    {
        // Along X: faces at v 5.85 (A) and 6.15 (B) move east onto the circle at the start.
        float x[8] = {6, 6, 6, 6, 6, 6, 6, 6};
        float v[8] = {6.15f, 5.85f, 6.15f, 5.85f, 6.15f, 5.85f, 6.15f, 5.85f};
        TrimAtRoundKolonH(6, 6, x, v, 0.4f, 0, 0, false);
        for (int i : {0, 1, 4, 5}) EXPECT_NEAR(x[i], 6 + root, 1e-5) << i;
        // A face touching the circle at its north point ends at the centre; the V twin has no
        // such case.
        float xt[8] = {6, 6, 6, 6, 6, 6, 6, 6};
        float vt[8] = {6.15f, 5.8f, 6.15f, 5.8f, 6.15f, 5.8f, 6.15f, 5.8f};
        TrimAtRoundKolonH(6, 6, xt, vt, 0.4f, 0, 0, true);
        EXPECT_FLOAT_EQ(xt[7], 6.0f);
        EXPECT_FLOAT_EQ(xt[3], 6.0f);
        EXPECT_NEAR(xt[6], 6 - root, 1e-5);
    }
}

TEST(WallSearches, ClipAtKolonFaceByTable) {
    struct Case {
        const char* name;
        float x1, v1, x2, v2;
        bool round;
        int mode;
        float result;
    };
    // A 400 x 400 column (or a round one of 400) at (6, 6).
    const float root = std::sqrt(0.04f - 0.01f);
    const Case cases[] = {
        {"east onto a rectangular column", 5, 6.1f, 7, 0, false, 0, 5.8f},
        {"east onto a round one", 5, 6.1f, 7, 0, true, 0, 6 - root},
        {"west onto it", 7, 6.1f, 5, 0, false, 1, 6.2f},
        {"south onto it", 6.1f, 5, 0, 7, false, 2, 5.8f},
        {"north onto a round one", 6.1f, 7, 0, 5, true, 3, 6 + root},
        {"the column beside the line", 5, 6.3f, 7, 0, false, 0, 7},
        {"the line ends before the column", 5, 6.1f, 5.5f, 0, false, 0, kNoClip},
        {"the line starts inside the column", 6, 6.1f, 7, 0, false, 0, kNoClip},
        {"an unknown mode", 5, 6.1f, 7, 0, false, 4, kNoClip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(
            ClipAtKolonFace(6, 6, c.x1, c.v1, c.x2, c.v2, 0.4f, 0.4f, 0, 0, c.round, c.mode),
            c.result, 1e-5);
    }
}

// Two panels north and south of a wall along X from node 1 (0, 6) over node 2 (3, 6) to node 3
// (6, 6): the north panel's south edge (D 1, C 3) rests 150 mm, the south panel's north edge
// (A 1, B 3) has no depth entered (0.12 m).
TEST(WallSearches, SlabBearingsBySideCornerAndCoordinates) {
    SmallPlan p;
    p.Node(1, 0, 6).Node(2, 3, 6).Node(3, 6, 6).Node(4, 0, 12).Node(5, 6, 12);
    p.Node(6, 0, 0).Node(7, 6, 0).Node(8, 6, 4).Node(9, 8, 4).Node(10, 8, 0);
    p.Slab(1, 4, 5, 3, 1).Slab(2, 1, 3, 7, 6);
    p.plita[0].aCD = 150;
    const PlanArrays a = p.Arrays();
    const NodeLookup nodes(a.uzel, a.uzelCount);
    float bA = 0, bB = 0;
    int carryA = 0, carryB = 0;
    // The first segment: both found by their first corners, the carries set.
    FindPlitaBearing(1, 2, false, &bA, &bB, a, nodes, &carryA, &carryB);
    EXPECT_FLOAT_EQ(bA, 0.15f);
    EXPECT_FLOAT_EQ(bB, 0.12f);
    EXPECT_EQ(carryA, 1);
    EXPECT_EQ(carryB, 1);
    // The last: by their last corners, the carries cleared.
    FindPlitaBearing(2, 3, false, &bA, &bB, a, nodes, &carryA, &carryB);
    EXPECT_FLOAT_EQ(bA, 0.15f);
    EXPECT_FLOAT_EQ(bB, 0.12f);
    EXPECT_EQ(carryA, 0);
    EXPECT_EQ(carryB, 0);
    // A wall along Y from node 7 (6, 0) to node 8 (6, 4) beside the south panel's east edge:
    // side A (west) finds it by its corner C at node 7; nothing on side B.
    FindPlitaBearing(7, 8, true, &bA, &bB, a, nodes, &carryA, &carryB);
    EXPECT_FLOAT_EQ(bA, 0.12f);
    EXPECT_FLOAT_EQ(bB, 0.0f);
    EXPECT_EQ(carryA, 1);
    // Without a slab on either side, and no carry: both 0.
    carryA = carryB = 0;
    FindPlitaBearing(9, 10, true, &bA, &bB, a, nodes, &carryA, &carryB);
    EXPECT_FLOAT_EQ(bA, 0.0f);
    EXPECT_FLOAT_EQ(bB, 0.0f);
    // A segment strictly inside an edge is found by its coordinates.
    SmallPlan q;
    q.Node(1, 0, 6).Node(2, 9, 6).Node(3, 9, 0).Node(4, 0, 0).Node(5, 3, 6).Node(6, 6, 6);
    q.Slab(1, 1, 2, 3, 4);
    const PlanArrays b = q.Arrays();
    const NodeLookup qn(b.uzel, b.uzelCount);
    bA = bB = 0;
    carryA = carryB = 0;
    FindPlitaBearing(5, 6, false, &bA, &bB, b, qn, &carryA, &carryB);
    EXPECT_FLOAT_EQ(bB, 0.12f);
    EXPECT_EQ(carryB, 0);
}

}  // namespace
