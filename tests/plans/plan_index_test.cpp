// The plan look-ups through the records' index against the scan of every record: the same first
// match, the same later record winning, the same tolerance, on a small floor with duplicate
// pieces, several pieces at one node, nodes just inside and just outside the tolerance and
// points on the index's cell boundaries.
#include "documents/plans/plan_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "documents/plans/plan_beams.h"
#include "documents/plans/plan_holes.h"
#include "documents/plans/plan_slabs.h"
#include "documents/plans/wall_geometry.h"
#include "tests/plans/plan_fixture.h"

namespace {

// The scan's own notion of a match, kept apart from the index so that the tests can judge it:
// strictly less than the tolerance, so a distance equal to it does not count, and a NaN on either
// side compares false and matches nothing.
bool Near(float a, float b) { return std::fabs(a - b) < kPlanTolerance; }

// A floor of 3 × 3 nodes 6 m apart with awkward extras: node 10 within the tolerance of node 5,
// node 11 just past it, node 12 on a cell boundary of the index (0.0004 m), two beams and two
// walls each between the same nodes (different widths, so that the first one shows), a beam
// along X starting at node 10 beside the one at node 5, and a slab entered twice over the same
// corners (different bearings, so that the later one shows).
SmallPlan AwkwardFloor() {
    SmallPlan p;
    p.Node(1, 0, 0).Node(2, 6, 0).Node(3, 12, 0);
    p.Node(4, 0, 6).Node(5, 6, 6).Node(6, 12, 6);
    p.Node(7, 0, 12).Node(8, 6, 12).Node(9, 12, 12);
    p.Node(10, 6.00009f, 6).Node(11, 6.00011f, 6).Node(12, 0.0004f, 12);
    // Beams 1 and 2 share both nodes but differ in width and offset, so a search that stops at the
    // wrong one returns 400 for 300 and the comparison fails.
    p.Beam(1, 1, 2, 500, 300).Beam(2, 1, 2, 500, 400, 50).Beam(3, 2, 3, 500, 250);
    // Beam 5 starts at node 10 and beam 6 at node 5, 0.09 mm apart. A query at node 5 has both
    // starts within the tolerance, so record order has to decide between them, not the smaller
    // distance.
    p.Beam(4, 4, 5, 600, 300, -40).Beam(5, 10, 6, 600, 350).Beam(6, 5, 6, 600, 320);
    p.Beam(7, 2, 5, 500, 300).Beam(8, 5, 8, 500, 280, 30).Beam(9, 11, 8, 500, 260);
    p.Beam(10, 12, 8, 400, 200).Beam(11, 8, 9, 400, 220);
    // Walls 4 and 5 are the second pair over the same nodes. Wall 7, from node 5 to node 10, is
    // only 0.09 mm long, so a single query point can lie within the tolerance of both its ends.
    p.Wall(1, 1, 4, 200).Wall(2, 4, 7, 250, 20).Wall(3, 3, 6, 200).Wall(4, 6, 9, 300, -30);
    p.Wall(5, 6, 9, 180).Wall(6, 4, 5, 220).Wall(7, 5, 10, 200).Wall(8, 12, 4, 160);
    // Slab 5 repeats the corners of slab 1. Slab 6 lies over slab 3 but takes its corners from
    // nodes 12 and 10, which are slightly off nodes 7 and 5.
    p.Slab(1, 4, 5, 2, 1).Slab(2, 5, 6, 3, 2).Slab(3, 7, 8, 5, 4).Slab(4, 8, 9, 6, 5);
    p.Slab(5, 4, 5, 2, 1).Slab(6, 12, 8, 10, 4);
    p.plita[0].aAB = 150;
    p.plita[4].aAB = 90;
    p.plita[4].aBC = 70;
    // This comes after the last member because the extents are taken from the nodes that carry
    // members. The result goes to the global gDraw.plan, not into p.
    p.SetPlanExtents();
    return p;
}

// Every node point and points beside it: on it, inside the tolerance, on its edge, past it.
std::vector<std::pair<float, float>> QueryPoints(const PlanArrays& a) {
    std::vector<std::pair<float, float>> points;
    // Distances in metres, from the node itself through both sides of the 0.0001 m tolerance up to
    // a whole index cell, 0.0004 m.
    const float steps[] = {0, 0.00005f, 0.0000999f, 0.0001f, 0.00011f, 0.0002f, 0.0004f};
    for (int i = 0; i < a.uzelCount; ++i) {
        for (float d : steps) {
            // One coordinate moves at a time while the other stays exact. Twelve nodes, seven
            // steps, two signs and two axes give 336 points; step 0 repeats the node itself, which
            // does no harm.
            for (int sign : {-1, 1}) {
                points.emplace_back(a.uzel[i].x + sign * d, a.uzel[i].y);
                points.emplace_back(a.uzel[i].x, a.uzel[i].y + sign * d);
            }
        }
    }
    return points;
}

TEST(PlanIndex, NearPointsHoldEveryPointWithinTheTolerance) {
    // Points on and beside the cell boundaries (multiples of 0.0004), both signs.
    std::vector<float> coords;
    // Seven multiples, seven shifts and two bases make 98 coordinates. Those around 25 are there
    // because floats are spaced about 0.000002 apart at that size, much coarser than near 0, so
    // rounding can push a value across a cell boundary.
    for (int k = -3; k <= 3; ++k) {
        for (float d : {0.0f, 0.00005f, -0.00005f, 0.0000999f, -0.0000999f, 0.0001f, -0.0001f}) {
            coords.push_back(k * 0.0004f + d);
            coords.push_back(25.0f + k * 0.0004f + d);
        }
    }
    NearPoints index;
    // The second coordinate is taken seven places on for each point, modulo 98. As 98 is 7 x 14,
    // it has only 14 distinct values, so many points share a second coordinate while their first
    // ones differ.
    for (size_t i = 0; i < coords.size(); ++i)
        index.Add(coords[i], coords[(i * 7) % coords.size()], static_cast<int>(i));
    // A point with a NaN coordinate must never come back from a query; 999 lies outside the real
    // indices 0 to 97, so it is easily recognised.
    index.Add(NAN, 0, 999);
    std::vector<int> found;
    for (float u : coords) {
        for (float v : coords) {
            index.Near(u, v, found);
            // Ascending order without repeats is what lets a caller walking the list meet the same
            // first match, and the same last one, as a scan of the records.
            EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
            EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
            for (size_t i = 0; i < coords.size(); ++i) {
                const bool near = Near(coords[i], u) && Near(coords[(i * 7) % coords.size()], v);
                const bool listed =
                    std::find(found.begin(), found.end(), static_cast<int>(i)) != found.end();
                if (near) {
                    // Only a missing point fails here. The index may also list points beyond the
                    // tolerance, so whoever uses the list still has to test the distance.
                    EXPECT_TRUE(listed) << u << " " << v << " misses " << i;
                }
            }
            EXPECT_EQ(std::find(found.begin(), found.end(), 999), found.end());
        }
    }
    // The vector is reused from the queries above, so a NaN query has to leave it empty whatever
    // it held before.
    index.Near(NAN, 0, found);
    EXPECT_TRUE(found.empty());
}

TEST(PlanIndex, NodeRecordsKeepTheOrderAndOneEntryAPiece) {
    NodeRecords at;
    at.Add(5, 0);
    at.Add(5, 0);  // a piece from node 5 to node 5
    at.Add(7, 1);
    at.Add(5, 3);
    EXPECT_EQ(at.At(5), (std::vector<int>{0, 3}));
    EXPECT_EQ(at.At(7), (std::vector<int>{1}));
    EXPECT_TRUE(at.At(8).empty());
    std::vector<int> merged;
    // The lists are passed by address and one of them twice: {0, 3}, {1} and {0, 3} must merge
    // into {0, 1, 3}, sorted and with each index once.
    MergeIndices({&at.At(5), &at.At(7), &at.At(5)}, merged);
    EXPECT_EQ(merged, (std::vector<int>{0, 1, 3}));
}

TEST(PlanIndex, BeamAndWallSearchesAgreeWithTheScan) {
    SmallPlan plan = AwkwardFloor();
    // The arrays point into the vectors of plan, so plan must outlive both them and the index and
    // must not grow after this line.
    const PlanArrays a = plan.Arrays();
    const PlanIndex index(a);
    int matches = 0;
    for (const auto& [x, y] : QueryPoints(a)) {
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(testing::Message() << x << ", " << y << " mode " << mode);
            for (bool alongY : {false, true}) {
                // Both result pairs start at -1, so when nothing is found the comparison also
                // shows whether one of the two searches wrote to its outputs.
                float w1 = -1, o1 = -1, w2 = -1, o2 = -1;
                const auto find = alongY ? FindBalkaAlongY : FindBalkaAlongX;
                // A null index selects the scan of every record, which serves as the reference;
                // the next call differs only in being given the index.
                const bool f1 = find(x, y, a.balka, a.balkaCount, mode, &w1, &o1, nullptr);
                const bool f2 = find(x, y, a.balka, a.balkaCount, mode, &w2, &o2, &index);
                EXPECT_EQ(f1, f2);
                EXPECT_EQ(std::make_pair(w1, o1), std::make_pair(w2, o2));
                matches += f1;
            }
            // The wall searches are compared for modes 0 and 1 only; mode 2 is used with the beam
            // searches alone.
            if (mode == 2) continue;
            for (bool sideH : {false, true}) {
                float h1 = -1, e1 = -1, h2 = -1, e2 = -1;
                std::int16_t k1 = -1, k2 = -1;
                const auto find = sideH ? FindStenaSideH : FindStenaSideV;
                // The H search takes x first and the V search y first, so the query point is
                // swapped to reach the same place on the plan.
                const float at = sideH ? x : y, across = sideH ? y : x;
                const bool f1 =
                    find(at, across, a.stena, a.stenaCount, mode, &h1, &e1, &k1, nullptr);
                const bool f2 =
                    find(at, across, a.stena, a.stenaCount, mode, &h2, &e2, &k2, &index);
                EXPECT_EQ(f1, f2);
                EXPECT_EQ(std::make_tuple(h1, e1, k1), std::make_tuple(h2, e2, k2));
                matches += f1;
            }
        }
        for (bool nextV : {false, true}) {
            float h1 = -1, e1 = -1, h2 = -1, e2 = -1;
            const bool f1 = nextV ? FindStenaNextV(x, y, a.stena, a.stenaCount, &h1, &e1, nullptr)
                                  : FindStenaNextH(y, x, a.stena, a.stenaCount, &h1, &e1, nullptr);
            const bool f2 = nextV ? FindStenaNextV(x, y, a.stena, a.stenaCount, &h2, &e2, &index)
                                  : FindStenaNextH(y, x, a.stena, a.stenaCount, &h2, &e2, &index);
            EXPECT_EQ(f1, f2);
            EXPECT_EQ(std::make_pair(h1, e1), std::make_pair(h2, e2));
            matches += f1;
        }
    }
    EXPECT_GT(matches, 50);  // the table reaches the pieces, not only empty points
}

// Spans on lines beside the cell boundaries: nested, sharing an end, touching, reversed, one
// holding all; each query gives every span holding the stretch on every line within the
// tolerance, in ascending order, and nothing that does not hold it.
TEST(PlanIndex, LineSpansGiveEverySpanHoldingTheStretch) {
    const float lines[] = {0.0f, 0.0000999f, -0.0001f, 0.0004f, 0.00041f, 6.0f, 6.00009f};
    // Besides ordinary spans there are a reversed one (5, 2), one of no length (3, 3) and two with
    // a NaN end. A NaN end fails its comparison, so those two hold no stretch.
    const std::pair<float, float> spans[] = {{0, 6},  {6, 12},     {0, 12},  {2, 4},
                                             {2, 5},  {5, 2},      {-1, 30}, {3, 3},
                                             {6, 12}, {11.5f, 12}, {0, NAN}, {NAN, 1}};
    struct Added {
        float u, lo, hi;
        int index;
    };
    std::vector<Added> added;
    LineSpans index;
    int n = 0;
    for (float u : lines) {
        for (const auto& [lo, hi] : spans) {
            // Twelve spans on each of seven lines are numbered 0 to 83 in the order added, and the
            // copy in added carries the same number for checking the answers.
            index.Add(u, lo, hi, n);
            added.push_back({u, lo, hi, n++});
        }
    }
    index.Add(NAN, 0, 12, n++);
    // Finish comes after the last Add and before the first query.
    index.Finish();
    const float ends[] = {-2, 0, 1, 2, 3, 4, 5, 6, 6.5f, 11.5f, 12, 13, 31, NAN};
    std::vector<int> found;
    for (float u : lines) {
        for (float du : {0.0f, 0.00005f, -0.0000999f, 0.00015f}) {
            for (float p : ends) {
                for (float q : ends) {
                    SCOPED_TRACE(testing::Message() << u + du << ": " << p << " - " << q);
                    index.Across(u + du, p, q, found);
                    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
                    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
                    for (const Added& a : added) {
                        // Both comparisons are strict: the stretch 0 to 6 is not held by the span
                        // (0, 6), only by (-1, 30). Reversed stretches count by the same rule, so
                        // p = 6 and q = 1 are held by the reversed span (5, 2).
                        const bool holds = a.lo < p && a.hi > q;
                        const bool listed = std::binary_search(found.begin(), found.end(), a.index);
                        if (holds && Near(a.u, u + du)) {
                            EXPECT_TRUE(listed) << a.index;
                        }
                        // Stricter than the point index: a span that does not hold the stretch
                        // must not be listed on any line. One that holds it on a line beyond the
                        // tolerance may be, so a caller has only the line left to check.
                        if (!holds) {
                            EXPECT_FALSE(listed) << a.index;
                        }
                    }
                }
            }
        }
    }
}

// The span ends and face flags of every pair of nodes, both orientations.
TEST(PlanIndex, WallTrimsAndHiddenFacesAgreeWithTheScan) {
    SmallPlan plan = AwkwardFloor();
    const PlanArrays a = plan.Arrays();
    const PlanIndex index(a);
    for (int s = 0; s < a.uzelCount; ++s) {
        // Every ordered pair is tried, including a node with itself and pairs that no beam joins,
        // so the cases with nothing to find are compared too.
        for (int e = 0; e < a.uzelCount; ++e) {
            for (bool vertical : {false, true}) {
                SCOPED_TRACE(testing::Message() << s << " - " << e << (vertical ? " Y" : " X"));
                // V runs downward from the plan's top at y = 12, so node 1 at y = 0 has V = 12 and
                // node 5 at y = 6 has V = 6.
                const float xS = a.uzel[s].x, vS = 12 - a.uzel[s].y;
                const float xE = a.uzel[e].x, vE = 12 - a.uzel[e].y;
                for (int end : {0, 1}) {
                    const BalkaSpanEnd at{end == 0 ? s : e, vertical, xS, vS, xE, vE, end};
                    BalkaPoints p1;
                    for (int i = 0; i < 8; ++i) {
                        // Points 0 to 3 lie around the start and 4 to 7 around the end, with X
                        // from 0.1 m before the node to 0.05 m past it, so that a trim has points
                        // on both sides to move.
                        p1.X[i] = (i < 4 ? xS : xE) + 0.05f * (i % 4) - 0.1f;
                        p1.V[i] = (i < 4 ? vS : vE) - 0.04f * (i % 4) + 0.07f;
                    }
                    BalkaPoints p2 = p1;
                    TrimBalkaAtStena(at, p1, a, nullptr);
                    TrimBalkaAtStena(at, p2, a, &index);
                    // The two copies start identical and are compared byte by byte, so even a
                    // difference in the last bit of a coordinate fails.
                    EXPECT_EQ(std::memcmp(&p1, &p2, sizeof p1), 0);
                }
                // The flags are both input and output, so all 16 starting states are tried; 5, for
                // instance, sets the first and the third.
                for (int flags = 0; flags < 16; ++flags) {
                    BalkaFaceFlags f1{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0,
                                      (flags & 8) != 0};
                    BalkaFaceFlags f2 = f1;
                    // These calls take node numbers, whereas the span end above takes the index in
                    // the node array.
                    const int nS = a.uzel[s].number, nE = a.uzel[e].number;
                    SetBalkaHiddenFaces(nS, nE, vertical, f1, a.slabs, a.slabCount, nullptr);
                    SetBalkaHiddenFaces(nS, nE, vertical, f2, a.slabs, a.slabCount, &index);
                    EXPECT_EQ(std::make_tuple(f1.hiddenA, f1.hiddenB, f1.carryA, f1.carryB),
                              std::make_tuple(f2.hiddenA, f2.hiddenB, f2.carryA, f2.carryB));
                }
                for (int carry = 0; carry < 4; ++carry) {
                    // The two sides start from different bearings, so a mix-up of A and B shows.
                    // The carry flags go in and out as well: carry 2 starts with A at 0 and B at
                    // 1.
                    float bA1 = 0.3f, bB1 = 0.4f, bA2 = 0.3f, bB2 = 0.4f;
                    int cA1 = carry & 1, cB1 = carry >> 1, cA2 = cA1, cB2 = cB1;
                    const NodeLookup nodes(a.uzel, a.uzelCount);
                    const int n1 = a.uzel[s].number, n2 = a.uzel[e].number;
                    FindPlitaBearing(n1, n2, vertical, &bA1, &bB1, a, nodes, &cA1, &cB1, nullptr);
                    FindPlitaBearing(n1, n2, vertical, &bA2, &bB2, a, nodes, &cA2, &cB2, &index);
                    EXPECT_EQ(std::make_tuple(bA1, bB1, cA1, cB1),
                              std::make_tuple(bA2, bB2, cA2, cB2));
                }
            }
        }
    }
}

// Drawing needs the pens and page state that PlanTest sets up, which the plain look-up tests above
// do without.
class PlanIndexDrawing : public PlanTest {};

TEST_F(PlanIndexDrawing, HolePanelsAndFreeEdgesAgreeWithTheScan) {
    SmallPlan plan = AwkwardFloor();
    // Node 5 gets a square column and a round one, node 9 a round one. They are added before
    // Arrays is called, since growing a vector later could leave its pointers dangling.
    plan.Column(1, 5, 400, 400).Column(2, 5, 500, 0).Column(3, 9, 400, 0);
    const PlanArrays a = plan.Arrays();
    const PlanIndex index(a);
    for (int j = 0; j < a.plitaCount; ++j) {
        SCOPED_TRACE(j);
        const DiraPanel p1 = DiraPanelOf(a.plita[j], 1200, 900, a, nullptr);
        const DiraPanel p2 = DiraPanelOf(a.plita[j], 1200, 900, a, &index);
        EXPECT_EQ(std::memcmp(&p1, &p2, sizeof p1), 0);
    }
    // Each line becomes a tuple so that whole drawings compare with ==, which makes the order of
    // drawing, the pen style and the pen width count as well as the end points.
    const auto lines = [](const RecordingDc& dc) {
        std::vector<std::tuple<int, int, int, int, int, int>> out;
        for (const DrawnLine& l : DeviceLines(dc))
            out.emplace_back(l.x1, l.y1, l.x2, l.y2, l.penStyle, l.penWidth);
        return out;
    };
    int drawn = 0;
    for (int first = 0; first < a.uzelCount; ++first) {
        for (int second = 0; second < a.uzelCount; ++second) {
            for (bool vertical : {false, true}) {
                SCOPED_TRACE(testing::Message() << first << " - " << second << vertical);
                // Each pair gets two fresh devices, so the lists hold the lines of this one edge
                // only.
                RecordingDc plain, indexed;
                DrawPlitaEdge(&plain, kScale, 0, 0, first, second, vertical, a, nullptr);
                DrawPlitaEdge(&indexed, kScale, 0, 0, first, second, vertical, a, &index);
                EXPECT_EQ(lines(plain), lines(indexed));
                drawn += static_cast<int>(lines(plain).size());
            }
        }
    }
    // Two empty drawings would also agree, so this makes sure that the scan really drew edges for
    // some of the pairs.
    EXPECT_GT(drawn, 20);
}

}  // namespace
