// Reinforcement at slab holes: size limits, bar counts per side, anchorage and every hole counted.
#include "design/slab_holes.h"

#include <gtest/gtest.h>

#include "design/slab_engine.h"
#include "records/slab_records.h"
#include "slab_fixture.h"
#include "tests/support/packed_value.h"

namespace {

using slabtest::Floor;

class SlabHolesTest : public slabtest::SlabTest {
protected:
    // The framed slab: reinforcement edges 0.165 .. 5.835 and 0.165 .. 4.635, node D at
    // (0, 4.8), bars 8/150 and 6/125, hole bars of 8 mm with an anchorage of 250 mm.
    void Design(Floor& f, bool bars = false) {
        dz_ = f.Design(bars);
        DesignSlabs(dz_);
    }
    SlabDesign dz_;
};

TEST_F(SlabHolesTest, RectangularHoleGetsTwoBarsPerSide) {
    Floor f;
    slabtest::FramedSlab(f);
    f.Hole(1, 3000.0f, 2400.0f, 0.0f, 600.0f, 300.0f);
    Design(f);
    const PLATERES& r = f.results[0];
    EXPECT_EQ(r.countLeft, 2);
    EXPECT_EQ(r.countRight, 2);
    EXPECT_EQ(r.countTop, 2);
    EXPECT_EQ(r.countBottom, 2);
    EXPECT_FLOAT_EQ(r.anchorLeft, 250.0f);
    EXPECT_FLOAT_EQ(r.anchorTop, 250.0f);
    EXPECT_FLOAT_EQ(r.sizeX, 600.0f);
    EXPECT_FLOAT_EQ(r.sizeY, 300.0f);
    EXPECT_FLOAT_EQ(f.plateM.holeBarDiameter, 8.0f);
    ASSERT_EQ(gSlabHoleBars.size(), 1u);
    // Bars along X: 1100 mm, 4 of them; along Y: 800 mm, 4 of them.
    bool sawX = false;
    bool sawY = false;
    for (int i = 0; i < gDet.Count(); ++i) {
        if (gDet[i].position == r.holeMarkX) {
            EXPECT_FLOAT_EQ(gDet[i].length, 1100.0f);
            EXPECT_EQ(gDet[i].count, 4);
            sawX = true;
        }
        if (gDet[i].position == r.holeMarkY) {
            EXPECT_FLOAT_EQ(gDet[i].length, 800.0f);
            EXPECT_EQ(FieldValue(gDet[i].count), 4);
            sawY = true;
        }
    }
    EXPECT_TRUE(sawX);
    EXPECT_TRUE(sawY);
}

TEST_F(SlabHolesTest, SizeLimitsOfMeshAndBarFloors) {
    struct Case {
        bool bars;
        float d;
        bool expectBars;
    };
    for (const Case c : {Case{false, 500.0f, false}, Case{false, 501.0f, true},
                         Case{true, 300.0f, false}, Case{true, 301.0f, true}}) {
        slabtest::ResetLists();
        Floor f;
        slabtest::FramedSlab(f);
        f.Hole(1, 3000.0f, 2400.0f, c.d, 0.0f, 0.0f);
        Design(f, c.bars);
        EXPECT_EQ(!gSlabHoleBars.empty(), c.expectBars) << c.d;
        EXPECT_EQ(f.results[0].countLeft > 0, c.expectBars) << c.d;
    }
}

TEST_F(SlabHolesTest, BarsNearThePanelEdge) {
    struct Case {
        float cx;
        float dx;
        int expectLeft;
        float expectAnchor;
    };
    // Clear distances to the left edge: 10 mm, 40 mm, and 120 mm with three bars asked.
    for (const Case c : {Case{475.0f, 600.0f, 0, 10.0f}, Case{505.0f, 600.0f, 1, 40.0f},
                         Case{735.0f, 900.0f, 2, 120.0f}}) {
        Floor f;
        slabtest::FramedSlab(f);
        f.Hole(1, c.cx, 2400.0f, 0.0f, c.dx, 300.0f);
        Design(f);
        EXPECT_EQ(f.results[0].countLeft, c.expectLeft) << c.cx;
        EXPECT_NEAR(f.results[0].anchorLeft, c.expectAnchor, 0.01f) << c.cx;
        EXPECT_EQ(f.results[0].countRight, static_cast<int>(c.dx / 150.0f) / 2) << c.cx;
    }
}

TEST_F(SlabHolesTest, EveryHoleOfAPanelKeepsItsBars) {
    Floor f;
    slabtest::FramedSlab(f);
    f.Hole(1, 1500.0f, 2400.0f, 0.0f, 600.0f, 300.0f);
    f.Hole(1, 4500.0f, 2400.0f, 0.0f, 900.0f, 600.0f);
    Design(f);
    ASSERT_EQ(gSlabHoleBars.size(), 2u);
    const SlabHoleBars& first = gSlabHoleBars[0];
    const SlabHoleBars& second = gSlabHoleBars[1];
    EXPECT_FLOAT_EQ(first.sizeX, 600.0f);
    EXPECT_FLOAT_EQ(second.sizeX, 900.0f);
    EXPECT_NE(first.markX, 0);
    EXPECT_NE(second.markX, 0);
    EXPECT_NE(first.markX, second.markX);
    // The panel record shows the hole laid last, with that hole's marks.
    const PLATERES& r = f.results[0];
    EXPECT_FLOAT_EQ(r.sizeX, 900.0f);
    EXPECT_EQ(r.holeMarkX, second.markX);
    EXPECT_EQ(r.holeMarkY, second.markY);
    // The steel of both holes is added to the 8 mm total.
    const float withHoles = f.plateM.massMain[1];
    Floor g;
    slabtest::FramedSlab(g);
    slabtest::ResetLists();
    Design(g);
    const float holeLength = 4 * 800.0f + 4 * 1100.0f + 6 * 1100.0f + 6 * 1400.0f;
    EXPECT_NEAR(withHoles - g.plateM.massMain[1], 16 * kSteelMassFactorValue * holeLength, 0.01f);
}

TEST_F(SlabHolesTest, HoleOfANumberReachesEveryDesignedPanel) {
    Floor f;
    slabtest::FramedSlab(f);
    slabtest::SecondPanelOfNumberOne(f);
    f.Hole(1, 3000.0f, 2400.0f, 0.0f, 600.0f, 300.0f);
    Design(f);
    ASSERT_EQ(gSlabHoleBars.size(), 2u);
    EXPECT_EQ(gSlabHoleBars[0].panel, 0);
    EXPECT_EQ(gSlabHoleBars[1].panel, 1);
    // Both panels' bars are one position per direction with the summed count.
    EXPECT_EQ(f.results[0].holeMarkX, f.results[1].holeMarkX);
    for (int i = 0; i < gDet.Count(); ++i) {
        if (gDet[i].position == f.results[0].holeMarkX) {
            EXPECT_EQ(gDet[i].count, 8);
        }
    }
}

}  // namespace
