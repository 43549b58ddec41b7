// Support reinforcement: runs along beam and wall lines, their meshes and their separate bars.
#include "design/slab_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/messages.h"
#include "design/slab_engine.h"
#include "records/slab_records.h"
#include "slab_fixture.h"
#include "tests/support/packed_value.h"

namespace {

using slabtest::Floor;

class SlabSupportTest : public slabtest::SlabTest {
protected:
    const PltV* RunOf(const Floor& f, int member, int node1 = -1) const {
        for (int i = 0; i < f.plateM.runCount; ++i) {
            const PltV& r = f.runs[i];
            if (r.member == member && (node1 < 0 || r.node1 == node1)) return &r;
        }
        return nullptr;
    }
};

TEST_F(SlabSupportTest, MeshOverAnEdgeBeamWithTheSlabOnOneSide) {
    // Beams 310 mm wide: the panel spans 5660 x 4460 mm between the mesh edges.
    Floor f;
    slabtest::FramedSlab(f, 2.5f, 3.0f, 2.0f, 310.0f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    ASSERT_EQ(f.plateM.runCount, 4);
    EXPECT_EQ(f.plateM.topDone, 1);
    const PltV* r = RunOf(f, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(FieldValue(r->node1), 1);
    EXPECT_EQ(FieldValue(r->node2), 2);
    EXPECT_EQ(r->vertical, 0);
    EXPECT_EQ(r->slab1, 0);
    EXPECT_EQ(r->slab2, 1);
    // The start reaches over the crossing beam to 15 mm short of its far face; the last run of
    // the line ends at its node.
    EXPECT_NEAR(r->x1, -0.14f, 1e-5);
    EXPECT_NEAR(r->x2, 6.0f, 1e-5);
    EXPECT_NEAR(r->lengthMm, 6140.0f, 0.01f);
    EXPECT_FLOAT_EQ(r->need, 2.5f);
    EXPECT_NEAR(r->span2, 4460.0f, 0.01f);
    EXPECT_FLOAT_EQ(r->d1, 8.0f);
    EXPECT_FLOAT_EQ(r->s1, 200.0f);
    EXPECT_FLOAT_EQ(r->d2, 4.0f);
    EXPECT_FLOAT_EQ(r->s2, 350.0f);
    EXPECT_EQ(r->secondClass, 1);
    // Legs: 155 + 4460 / 4 over the slab, the lap (265) less half the beam on the free side.
    EXPECT_FLOAT_EQ(r->leg2, 1270.0f);
    EXPECT_FLOAT_EQ(r->leg1, 110.0f);
    EXPECT_FLOAT_EQ(r->cut, 0.0f);
    EXPECT_FLOAT_EQ(r->meshWidth, 1380.0f);
    EXPECT_EQ(r->nc, 3);
    EXPECT_FLOAT_EQ(r->over1, 165.0f);
    // Two meshes along the 6140 mm run, 3240 mm long, lapped 340 mm.
    EXPECT_EQ(r->meshes, 2);
    EXPECT_EQ(r->nw, 16);
    EXPECT_FLOAT_EQ(r->over2, 20.0f);
    EXPECT_FLOAT_EQ(r->meshLength, 3240.0f);
    EXPECT_FLOAT_EQ(r->lap, 340.0f);
    EXPECT_NEAR(r->mass1, kSteelMassFactorValue * (17 * 16 * 1380.0f + 4 * 4 * 3240.0f), 1e-3);
    // Vertical run over the left beam: starts 140 mm below its node.
    const PltV* v = RunOf(f, 3);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->vertical, 1);
    EXPECT_EQ(v->slab1, 1);
    EXPECT_NEAR(v->y1, 4.94f, 1e-5);
    EXPECT_NEAR(v->y2, 0.0f, 1e-5);
}

// A bearing wall 380 mm thick along x = 6 m between slab 1 (from `left` to it) and slab 2 (on to
// 12 m), 4.8 m deep, each slab resting 120 mm on it.
void SlabsBesideABearingWall(Floor& f, float left) {
    f.Node(1, left, 0.0f);
    f.Node(2, 6.0f, 0.0f);
    f.Node(3, 12.0f, 0.0f);
    f.Node(4, left, 4.8f);
    f.Node(5, 6.0f, 4.8f);
    f.Node(6, 12.0f, 4.8f);
    f.Wall(1, {2, 5}, 380.0f, 0.0f, 1);
    f.Slab(1, 4, 5, 2, 1, 160.0f, 2.5f, 3.0f, 2.0f).aBC = 120.0f;
    f.Slab(2, 5, 6, 3, 2, 160.0f, 2.5f, 3.0f, 2.0f).aDA = 120.0f;
}

TEST_F(SlabSupportTest, MeshesOnBothSidesOfABearingWall) {
    Floor f;
    SlabsBesideABearingWall(f, 0.0f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    ASSERT_EQ(f.plateM.runCount, 2);
    const PltV& s1 = f.runs[0];
    const PltV& s2 = f.runs[1];
    EXPECT_EQ(s1.kind, 1);
    EXPECT_EQ(s1.slab1, 2);
    EXPECT_EQ(s1.slab2, 0);
    EXPECT_EQ(s2.slab1, 0);
    EXPECT_EQ(s2.slab2, 1);
    EXPECT_NEAR(s1.lengthMm, 4800.0f, 0.01f);
    EXPECT_FLOAT_EQ(s1.bearing1, 120.0f);
    EXPECT_NEAR(s1.span1, 5900.0f, 0.01f);
    // Side 1: 0.1 x 5900 + 120 - 15 = 695 wide, laid out to 700.
    EXPECT_FLOAT_EQ(s1.offset1, 85.0f);
    EXPECT_FLOAT_EQ(s1.meshWidth, 700.0f);
    EXPECT_EQ(s1.nc, 1);
    EXPECT_FLOAT_EQ(s1.over1, 175.0f);
    EXPECT_EQ(s1.meshes, 1);
    EXPECT_EQ(s1.nw, 24);
    EXPECT_FLOAT_EQ(s1.meshLength, 4840.0f);
    EXPECT_NEAR(s1.mass1, kSteelMassFactorValue * (25 * 16 * 700.0f + 2 * 4 * 4840.0f), 1e-3);
    // Side 2: its own mesh in the side-2 fields.
    EXPECT_FLOAT_EQ(s2.offset2, 85.0f);
    EXPECT_FLOAT_EQ(s2.meshWidth2, 700.0f);
    EXPECT_FLOAT_EQ(s2.meshLength2, 4840.0f);
    EXPECT_EQ(s2.nw2, 24);
    EXPECT_EQ(s2.nc2, 1);
    EXPECT_EQ(s2.meshes2, 1);
    EXPECT_FLOAT_EQ(s2.meshLength, 0.0f);
    // Both side meshes are one support product listing both slabs.
    EXPECT_EQ(s1.mark1, s2.mark2);
    EXPECT_EQ(f.plateM.topMeshCount, 1);
    int support = -1;
    for (int i = 0; i < gNet.Count(); ++i)
        if (gNet[i].kind == 2) support = i;
    ASSERT_GE(support, 0);
    EXPECT_EQ(gNet[support].count, 2);
    EXPECT_EQ(gNet[support].elements[0], 2);
    EXPECT_EQ(gNet[support].elements[1], 1);
    EXPECT_EQ(gNet[support].elements[2], 0);
}

TEST_F(SlabSupportTest, BearingWallSideTooNarrowForAMeshLeavesTheRunList) {
    // Slab 1 is 1 m wide: its side mesh over the wall (0.1 x its span + bearing - 15) holds
    // fewer than two distribution bars, so its run is cleared and leaves the list; the other
    // side keeps its mesh, and no run the list counts is a cleared record.
    Floor f;
    SlabsBesideABearingWall(f, 5.0f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    ASSERT_EQ(f.plateM.runCount, 1);
    EXPECT_EQ(f.plateM.topDone, 1);
    const PltV& kept = f.runs[0];
    EXPECT_EQ(FieldValue(kept.member), 1);
    EXPECT_EQ(kept.slab1, 2);
    EXPECT_EQ(kept.slab2, 0);
    EXPECT_GT(kept.meshLength, 0.0f);
    EXPECT_EQ(FieldValue(f.runs[1].member), 0);
    EXPECT_EQ(f.runs[1].slab1, 0);
    EXPECT_EQ(f.runs[1].slab2, 0);
}

TEST_F(SlabSupportTest, ConcreteWallCarriesOneMeshAcrossBothSlabs) {
    Floor f;
    f.Node(1, 0.0f, 0.0f);
    f.Node(2, 6.0f, 0.0f);
    f.Node(3, 12.0f, 0.0f);
    f.Node(4, 0.0f, 4.8f);
    f.Node(5, 6.0f, 4.8f);
    f.Node(6, 12.0f, 4.8f);
    f.Wall(1, {2, 5}, 210.0f, 0.0f, 0);
    f.Slab(1, 4, 5, 2, 1, 160.0f, 2.5f, 3.0f, 2.0f);
    f.Slab(2, 5, 6, 3, 2, 160.0f, 2.5f, 3.0f, 2.0f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    ASSERT_EQ(f.plateM.runCount, 1);
    const PltV& r = f.runs[0];
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.vertical, 1);
    EXPECT_EQ(r.slab1, 2);
    EXPECT_EQ(r.slab2, 1);
    EXPECT_NEAR(r.span1, 5865.0f, 0.01f);
    EXPECT_NEAR(r.span2, 5865.0f, 0.01f);
    EXPECT_FLOAT_EQ(r.leg1, 1570.0f);
    EXPECT_FLOAT_EQ(r.leg2, 1570.0f);
    // 3140 mm across is wider than the 3 m mesh width: meshes along the run by that width.
    EXPECT_FLOAT_EQ(r.meshWidth, 3140.0f);
    EXPECT_EQ(r.nc, 8);
    EXPECT_FLOAT_EQ(r.over1, 170.0f);
    EXPECT_EQ(r.meshes, 2);
    EXPECT_EQ(r.nw, 12);
    EXPECT_FLOAT_EQ(r.over2, 70.0f);
    EXPECT_FLOAT_EQ(r.meshLength, 2540.0f);
    EXPECT_FLOAT_EQ(r.lap, 280.0f);
}

TEST_F(SlabSupportTest, ContinuousBeamGivesOneMergedRun) {
    Floor f;
    slabtest::ThreePanels(f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    const PltV* r = RunOf(f, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(FieldValue(r->node1), 1);
    EXPECT_EQ(FieldValue(r->node2), 4);
    EXPECT_NEAR(r->x1, -0.135f, 1e-5);
    EXPECT_NEAR(r->x2, 18.0f, 1e-4);
    EXPECT_EQ(r->slab2, 1);
    int beam1Runs = 0;
    for (int i = 0; i < f.plateM.runCount; ++i) beam1Runs += f.runs[i].member == 1;
    EXPECT_EQ(beam1Runs, 1);
    // An inner beam carries slabs on both sides: legs of a quarter span beyond each face.
    const PltV* inner = RunOf(f, 4);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->slab1, 2);
    EXPECT_EQ(inner->slab2, 1);
    EXPECT_FLOAT_EQ(inner->leg1, 1565.0f);
    EXPECT_FLOAT_EQ(inner->leg2, 1565.0f);
}

TEST_F(SlabSupportTest, SlabFailingTheTopSteelCheckEndsItsBeamLine) {
    Floor f;
    slabtest::ThreePanels(f);
    f.slabs[0].areas.asxTop[1] = 0.0f;  // panel 1 fails the top-steel check
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    ASSERT_EQ(f.results[0].designed, 0);
    // The first run of the bottom beam line meets the undesigned panel 1: the line ends there.
    EXPECT_EQ(RunOf(f, 1), nullptr);
    // The top line reaches panel 1 across its edge A-B as well; the other lines go on.
    EXPECT_EQ(RunOf(f, 2), nullptr);
    EXPECT_NE(RunOf(f, 5), nullptr);
}

TEST_F(SlabSupportTest, SlabLeftWithoutMeshSkipsOnlyItsRun) {
    // Panel 1 (0..6 x 0..0.45 m) is too narrow for a mesh; panel 2 (6..12 x 0..4.8 m) is not.
    Floor f;
    f.Node(1, 0.0f, 0.0f);
    f.Node(2, 6.0f, 0.0f);
    f.Node(3, 12.0f, 0.0f);
    f.Node(4, 0.0f, 0.45f);
    f.Node(5, 6.0f, 0.45f);
    f.Node(6, 12.0f, 4.8f);
    f.Node(7, 6.0f, 4.8f);
    f.Beam(1, 1, 2, 300.0f);
    f.Beam(1, 2, 3, 300.0f);
    f.Beam(2, 4, 5, 300.0f);
    f.Beam(3, 7, 6, 300.0f);
    f.Beam(4, 1, 4, 300.0f);
    f.Beam(5, 2, 5, 300.0f);
    f.Beam(5, 5, 7, 300.0f);
    f.Beam(6, 3, 6, 300.0f);
    f.BeamLine(1, {1, 2, 3});
    f.Slab(1, 4, 5, 2, 1, 160.0f, 2.5f, 3.0f, 2.0f);
    f.Slab(2, 7, 6, 3, 2, 160.0f, 2.5f, 3.0f, 2.0f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    ASSERT_EQ(f.results[0].designed, 0);
    ASSERT_EQ(f.results[1].designed, 1);
    ASSERT_GE(gMsgCount, 1);
    EXPECT_EQ(gMsgIds[0], 10090);
    // The run under panel 1 is left out; the beam line goes on under panel 2.
    EXPECT_EQ(RunOf(f, 1, 1), nullptr);
    const PltV* r = RunOf(f, 1, 2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(FieldValue(r->node2), 3);
    EXPECT_EQ(r->slab2, 2);
    EXPECT_EQ(r->slab1, 0);
}

TEST_F(SlabSupportTest, OnlyAWallOfKindOneEndsARunPastAColumn) {
    // A column at node 2 of the bottom beam line, a masonry wall line crossing there. A wall of
    // kind 1 ends the run over its bearing and the next starts afresh; one of another masonry
    // kind does not, and the line stays one merged run.
    struct Case {
        int kind;
        int runs;
        int firstEnd;
        int endColumn;
    };
    for (const Case c : {Case{1, 2, 2, 1}, Case{2, 1, 4, 0}}) {
        SCOPED_TRACE(c.kind);
        slabtest::ResetLists();
        slabtest::ResetMessages();
        Floor f;
        slabtest::ThreePanels(f);
        f.Column(1, 2, 400.0f, 400.0f);
        f.Wall(9, {2, 6}, 380.0f, 0.0f, c.kind);
        SlabDesign dz = f.Design(false);
        DesignSlabs(dz);
        int runs = 0;
        for (int i = 0; i < f.plateM.runCount; ++i) runs += f.runs[i].member == 1;
        EXPECT_EQ(runs, c.runs);
        const PltV* r = RunOf(f, 1, 1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(FieldValue(r->node2), FieldValue(c.firstEnd));
        EXPECT_EQ(r->column2, c.endColumn);
    }
}

// A column at the start node trims the runs along X and along Y by its half size that way; a
// round column (no Hy) by half its diameter both ways.
TEST_F(SlabSupportTest, ColumnAtTheStartTrimsTheRun) {
    const struct {
        const char* column;
        float hx, hy;
        float x1, y1;
    } cases[] = {
        {"square 400 x 400", 400.0f, 400.0f, 0.2f, 4.6f},
        {"round of 400", 400.0f, 0.0f, 0.2f, 4.6f},
        {"rectangular 300 x 500", 300.0f, 500.0f, 0.15f, 4.55f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        slabtest::ResetLists();
        slabtest::ResetMessages();
        Floor f;
        slabtest::FramedSlab(f);
        f.Column(1, 1, c.hx, c.hy);
        SlabDesign dz = f.Design(false);
        DesignSlabs(dz);
        const PltV* r = RunOf(f, 1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->column1, 1);
        EXPECT_NEAR(r->x1, c.x1, 1e-5);
        const PltV* v = RunOf(f, 3);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->column1, 1);
        EXPECT_NEAR(v->y1, c.y1, 1e-5);
    }
}

TEST_F(SlabSupportTest, RunsAreSortedByRequirementAndEmptyOnesDropped) {
    Floor f;
    slabtest::FramedSlab(f);
    f.slabs[0].areas.asyTop[0] = 4.0f;  // edge A-B on beam 2
    // A beam line with no slab beside it.
    f.Node(9, 20.0f, 0.0f);
    f.Node(10, 26.0f, 0.0f);
    f.Beam(9, 9, 10, 300.0f);
    f.BeamLine(9, {9, 10});
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    ASSERT_EQ(f.plateM.runCount, 4);
    EXPECT_EQ(f.runs[0].member, 2);
    EXPECT_FLOAT_EQ(f.runs[0].need, 4.0f);
    for (int i = 0; i < 4; ++i) EXPECT_NE(FieldValue(f.runs[i].member), 9);
}

TEST_F(SlabSupportTest, SeparateBarsOverAnEdgeBeam) {
    Floor f;
    slabtest::FramedSlab(f);
    SlabDesign dz = f.Design(true);
    DesignSlabs(dz);
    const PltV* r = RunOf(f, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->d1, 8.0f);
    EXPECT_FLOAT_EQ(r->s1, 200.0f);
    EXPECT_FLOAT_EQ(r->lap, 265.0f);
    // Bars bent down by the thickness less the cover at both ends.
    EXPECT_FLOAT_EQ(r->cut, 145.0f);
    // Span of the separate-bar panel across the beam: 4500 mm.
    EXPECT_FLOAT_EQ(r->leg2, 1275.0f);
    EXPECT_FLOAT_EQ(r->leg1, 115.0f);
    EXPECT_FLOAT_EQ(r->meshWidth, 1390.0f);
    EXPECT_EQ(r->nc, 3);
    EXPECT_EQ(r->nw, 30);
    EXPECT_EQ(r->meshes, 0);
    const float m = kSteelMassFactorValue;
    EXPECT_NEAR(r->mass1, 16 * m * (290.0f + 1390.0f), 1e-4);
    EXPECT_NEAR(r->mass2, 4 * m * r->lengthMm, 1e-4);
    // The working bars are a bent position counted among the bent details.
    bool found = false;
    for (int i = 0; i < gDet.Count(); ++i) {
        if (gDet[i].position != r->mark1) continue;
        found = true;
        EXPECT_EQ(gDet[i].type, 2);
        EXPECT_EQ(gDet[i].bent, 1);
        EXPECT_EQ(gDet[i].hooked, 0);
        EXPECT_FLOAT_EQ(gDet[i].length, 1390.0f);
        EXPECT_FLOAT_EQ(gDet[i].dim2, 145.0f);
    }
    EXPECT_TRUE(found);
    EXPECT_GE(f.bent, 1);
}

}  // namespace

namespace {

TEST(SlabEngineLimits, LargeGridFloorDesignsQuickly) {
    slabtest::SetMaterials();
    slabtest::ResetLists();
    slabtest::ResetMessages();
    // 16 x 16 nodes, 15 x 15 panels of 4 x 3 m, beams on every grid line (480 elements).
    constexpr int kN = 16;
    Floor f;
    auto node = [](int i, int j) { return 1 + j * kN + i; };
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) f.Node(node(i, j), 4.0f * i, 3.0f * j);
    for (int j = 0; j < kN; ++j) {
        std::vector<std::uint16_t> line;
        for (int i = 0; i < kN; ++i) {
            if (i + 1 < kN) f.Beam(1 + j, node(i, j), node(i + 1, j), 300.0f);
            line.push_back(static_cast<std::uint16_t>(node(i, j)));
        }
        f.BeamLine(1 + j, line);
    }
    for (int i = 0; i < kN; ++i) {
        std::vector<std::uint16_t> line;
        for (int j = 0; j < kN; ++j) {
            if (j + 1 < kN) f.Beam(100 + i, node(i, j), node(i, j + 1), 300.0f);
            line.push_back(static_cast<std::uint16_t>(node(i, j)));
        }
        f.BeamLine(100 + i, line);
    }
    int number = 1;
    for (int j = 0; j + 1 < kN; ++j)
        for (int i = 0; i + 1 < kN; ++i)
            f.Slab(number++, node(i, j + 1), node(i + 1, j + 1), node(i + 1, j), node(i, j), 160.0f,
                   2.5f + 0.01f * i, 3.0f + 0.02f * j, 2.0f);
    f.Hole(5, 2000.0f, 1500.0f, 0.0f, 800.0f, 600.0f);
    SlabDesign dz = f.Design(false);
    const auto start = std::chrono::steady_clock::now();
    DesignSlabs(dz);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
    for (const PLATERES& r : f.results) EXPECT_EQ(r.designed, 1);
    // 16 continuous lines each way, merged over their supports.
    EXPECT_EQ(f.plateM.runCount, 32);
    slabtest::ClearShared();
}

}  // namespace
