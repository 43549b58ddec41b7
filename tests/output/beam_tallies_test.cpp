// Tallies of one beam and the pagination's row and column counts, on beams made by hand.
#include "output/beam_tallies.h"

#include <cstring>
#include <limits>
#include <vector>

#include "design/detailing.h"
#include "output/beam_pagination.h"
#include "tests/output/beam_support.h"

namespace {

TEST_F(BeamTallyTest, CagesOfOneMarkAddUp) {
    HandBeam beam(3);  // two spans
    beam.spans[0].cageKey = beam.spans[1].cageKey = 5;
    beam.spans[0].cagePos = beam.spans[1].cagePos = 1;
    beam.spans[0].cageCount = 2;
    beam.spans[1].cageCount = 3;
    BalkaTallies t;
    BuildBalkaTallies(beam.arm, beam.spans.data(), beam.supports.data(), 3, t);
    ASSERT_EQ(t.cages.size(), 1u);
    EXPECT_EQ(t.cages[0].mark, 5);
    EXPECT_EQ(t.cages[0].count, 5);
}

// A span with three flat cages whose outer two carry the side bars: two of one mark, one of the
// other; a single cage with side bars is one piece.
TEST_F(BeamTallyTest, OuterCagesWithSideBars) {
    struct Case {
        int cages, outer, inner;
    };
    const Case cases[] = {{3, 2, 1}, {4, 2, 2}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cages);
        HandBeam beam(2);
        BEAMSPAN& sp = beam.spans[0];
        sp.cageCount = static_cast<int16_t>(c.cages);
        sp.cageKey2 = 7;
        sp.cagePos2 = 1;
        sp.cageMassWithSideBars = 40.0f;
        sp.cageKey = c.inner ? 8 : 0;
        sp.cagePos = c.inner ? 2 : 0;
        sp.cageMass = 30.0f;
        BalkaTallies t;
        BuildProductTallies(beam.arm, beam.spans.data(), beam.supports.data(), 2, t);
        ASSERT_EQ(t.cages.size(), c.inner ? 2u : 1u);
        EXPECT_EQ(t.cages[0].mark, 7);
        EXPECT_EQ(t.cages[0].count, c.outer);
        EXPECT_FLOAT_EQ(t.cages[0].unitMass, 40.0f);
        if (c.inner) {
            EXPECT_EQ(t.cages[1].count, c.inner);
        }
    }
}

TEST_F(BeamTallyTest, SupportCages) {
    HandBeam beam(3);
    beam.supports[0].cageKey = 10;
    beam.supports[0].cageLength = 1200.0f;
    beam.supports[0].cages = 3;
    beam.supports[1].cageKey = 11;
    beam.supports[1].cageLength = 0.001f;  // no cage of its own
    beam.supports[1].cageKey2 = 12;
    beam.supports[2].cageKey = 10;
    beam.supports[2].cageLength = 1200.0f;
    beam.supports[2].cages = 3;
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        beam.spans[0].beamKind = static_cast<int16_t>(kind);
        BalkaTallies t;
        BuildProductTallies(beam.arm, beam.spans.data(), beam.supports.data(), 3, t);
        ASSERT_EQ(t.cages.size(), 2u);
        EXPECT_EQ(t.cages[0].mark, 10);
        EXPECT_EQ(t.cages[0].count, kind == 0 ? 2 : 6);  // kind 1: its flat cages side by side
        EXPECT_EQ(t.cages[1].mark, 12);
        EXPECT_EQ(t.cages[1].count, 1);
    }
}

TEST_F(BeamTallyTest, Meshes) {
    HandBeam beam(3);
    beam.spans[0].hangerCount = 2;
    beam.spans[0].hangerMark = 4;
    beam.spans[1].hangerCount = 4;
    beam.spans[1].hangerMark = 4;
    beam.spans[0].meshWrap = beam.spans[1].meshWrap = 1;
    beam.spans[0].meshKey = 6;
    beam.spans[1].meshKey = 7;
    BalkaTallies t;
    BuildProductTallies(beam.arm, beam.spans.data(), beam.supports.data(), 3, t);
    ASSERT_EQ(t.meshes.size(), 3u);
    EXPECT_EQ(t.meshes[0].mark, 4);
    EXPECT_EQ(t.meshes[0].count, 6);
    EXPECT_EQ(t.meshes[1].mark, 6);
    EXPECT_EQ(t.meshes[2].count, 1);
}

// Smooth bars (class "A-I") get two hooks of 7.5 d each, rounded up to 10 mm; a bent joining bar
// is starred and its length is its two parts.
TEST_F(BeamTallyTest, SupportDetails) {
    struct Case {
        int longClass;
        float d;
        bool bent;
        float length;
    };
    const Case cases[] = {{1, 12, false, 1000 + 180},
                          {1, 14, false, 1000 + 210},
                          {3, 12, false, 1000},
                          {3, 12, true, 900 + 150},
                          {1, 13, false, 1000 + 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d + c.longClass * 100);
        HandBeam beam(2);
        beam.arm.longClass = static_cast<int16_t>(c.longClass);
        BEAMSUPPORT& su = beam.supports[0];
        su.joinCount = 2;
        su.joinPos = 3;
        su.joinDiameter = c.d;
        su.joinLenBefore = 400.0f;
        su.joinLenAfter = 600.0f;
        su.joinStraight = c.bent ? 900.0f : 0.0f;
        su.joinLeg = c.bent ? 150.0f : 0.0f;
        BalkaTallies t;
        BuildProductTallies(beam.arm, beam.spans.data(), beam.supports.data(), 2, t);
        ASSERT_EQ(t.details.size(), 1u);
        EXPECT_FLOAT_EQ(t.details[0].length, c.length);
        EXPECT_EQ(t.details[0].starred, c.bent ? 1 : 0);
        EXPECT_EQ(t.details[0].kind, kDetailSupport);
        EXPECT_EQ(t.starredRows, c.bent ? 1 : 0);
    }
}

// Cross details only for beams wider than 150 mm; they are starred when hooked but bring no note
// row; side details only with side bars, always starred.
TEST_F(BeamTallyTest, CrossAndSideDetails) {
    HandBeam beam(2);
    BEAMSPAN& sp = beam.spans[0];
    sp.linkPos = 4;
    sp.linkCount = 6;
    sp.linkLength = 200.0f;
    sp.linkLeg = 30.0f;
    sp.stirrupDiameter = 6.0f;
    BalkaTallies t;
    sp.b = 150.0f;
    BuildProductTallies(beam.arm, beam.spans.data(), beam.supports.data(), 2, t);
    EXPECT_TRUE(t.details.empty());
    sp.b = 300.0f;
    BuildProductTallies(beam.arm, beam.spans.data(), beam.supports.data(), 2, t);
    ASSERT_EQ(t.details.size(), 1u);
    EXPECT_EQ(t.details[0].kind, kDetailCross);
    EXPECT_EQ(t.details[0].starred, 1);
    EXPECT_FLOAT_EQ(t.details[0].length, 260.0f);
    EXPECT_EQ(t.starredRows, 0);
    const int32_t withoutNote = CountSpecRows(beam.arm, beam.spans.data(), beam.supports.data(), 2);

    sp.sideBarCount = 1;
    sp.tiePos = 5;
    sp.tieCount = 4;
    sp.tieLength = 250.0f;
    sp.tieLeg = 40.0f;
    BuildProductTallies(beam.arm, beam.spans.data(), beam.supports.data(), 2, t);
    ASSERT_EQ(t.details.size(), 2u);
    EXPECT_EQ(t.details[1].kind, kDetailSide);
    EXPECT_FLOAT_EQ(t.details[1].length, 330.0f);
    EXPECT_EQ(t.starredRows, 1);
    // One detail row more and the note on the starred positions.
    EXPECT_EQ(CountSpecRows(beam.arm, beam.spans.data(), beam.supports.data(), 2), withoutNote + 2);
}

// One span, one cage mark, no meshes, no details: the beam, the heading, the cage group with its
// heading, two rows of materials.
TEST_F(BeamTallyTest, SpecificationRowsOfTheSmallestBeam) {
    HandBeam beam(2);
    beam.spans[0].cageKey = 1;
    beam.spans[0].cagePos = 1;
    BalkaTallies t;
    BuildBalkaTallies(beam.arm, beam.spans.data(), beam.supports.data(), 2, t);
    EXPECT_EQ(t.rows, 6);
    EXPECT_EQ(CountSpecRows(beam.arm, beam.spans.data(), beam.supports.data(), 2), 6);
}

// A long beam with a mark of its own everywhere has more entries than fixed tallies of 2 x supports
// details and supports + 1 meshes could hold: every one of them is kept.
TEST_F(BeamTallyTest, TalliesGrowWithTheBeam) {
    const int m = 60;
    HandBeam beam(m);
    int mark = 1;
    for (int i = 0; i < m - 1; ++i) {
        BEAMSPAN& sp = beam.spans[i];
        sp.b = 300.0f;
        sp.sideBarCount = 1;
        sp.linkPos = mark++;
        sp.linkCount = 2;
        sp.tiePos = mark++;
        sp.tieCount = 2;
        sp.hangerCount = 2;
        sp.hangerMark = static_cast<uint16_t>(100 + i);
        sp.meshWrap = 1;
        sp.meshKey = static_cast<int16_t>(200 + i);
        sp.cageKey = 300 + i;
        sp.cagePos = 1;
        sp.cageKey2 = 400 + i;
        sp.cagePos2 = 1;
        sp.cageCount = 3;
    }
    for (int j = 0; j < m; ++j) {
        BEAMSUPPORT& su = beam.supports[j];
        su.joinPos = mark++;
        su.joinCount = 1;
        su.cageKey = 500 + j;
        su.cageLength = 1000.0f;
        su.cageKey2 = 600 + j;
    }
    BalkaTallies t;
    BuildBalkaTallies(beam.arm, beam.spans.data(), beam.supports.data(), m, t);
    EXPECT_EQ(t.details.size(), static_cast<size_t>(m + 2 * (m - 1)));
    EXPECT_EQ(t.meshes.size(), static_cast<size_t>(2 * (m - 1)));
    EXPECT_EQ(t.cages.size(), static_cast<size_t>(2 * (m - 1) + 2 * m));
    // The support details first, then the cross details, then the side details.
    EXPECT_EQ(t.details.front().mark, int32_t{beam.supports[0].joinPos});
    EXPECT_EQ(t.details[m].mark, int32_t{beam.spans[0].linkPos});
    EXPECT_EQ(t.details.back().mark, int32_t{beam.spans[m - 2].tiePos});
    EXPECT_EQ(t.rows,
              4 + static_cast<int32_t>(t.cages.size() + t.meshes.size() + t.details.size()) + 3);
}

// The steel tally: every bar at the row of its list slot in the block of its class.
TEST_F(BeamTallyTest, SteelTallyByClassAndDiameter) {
    HandBeam beam(2);
    BEAMSPAN& sp = beam.spans[0];
    sp.cageCount = 2;
    sp.bottomDiameter = 16.0f;
    sp.topDiameter = 12.0f;
    sp.cageLength = 5000.0f;
    sp.stirrupOverhang = 20.0f;  // the cross bars' projection: not a length of the bars
    sp.endGap = 30.0f;
    sp.bottomBars = 1;
    sp.topBars = 1;
    sp.stirrupDiameter = 8.0f;
    sp.stirrupLength = 500.0f;
    sp.endStirrups = 10;
    sp.midStirrups = 5;
    BalkaTallies t;
    BuildBalkaTallies(beam.arm, beam.spans.data(), beam.supports.data(), 2, t);
    const ARMMASS* longBlock = &t.armMass[2 * kArmMassBlockRows];  // class 3
    const ARMMASS* transBlock = &t.armMass[0];                     // class 1
    // The bars run the cage's length and beyond its end cross bars, as the cage lists them.
    const float bars = 2.0f * 30.0f + 5000.0f;
    EXPECT_EQ(longBlock[3].diameter, 16);
    EXPECT_FLOAT_EQ(longBlock[3].mass, BarMass(16.0f, bars, 2));
    EXPECT_EQ(longBlock[1].diameter, 12);
    EXPECT_FLOAT_EQ(longBlock[1].mass, BarMass(12.0f, bars, 2));
    EXPECT_EQ(transBlock[1].diameter, 8);
    EXPECT_FLOAT_EQ(transBlock[1].mass, BarMass(8.0f, 500.0f, 25) * 2);
    EXPECT_EQ(t.classCount, 2);
    // A mass is (d/2)² × the steel mass factor × length × pieces.
    EXPECT_FLOAT_EQ(BarMass(16.0f, 1000.0f, 1), 64.0f * gSteelMassFactor * 1000.0f);
}

// The ties of the intermediate bars stand in class "A-I" under their own diameter, the hanger
// sets in the transverse class under theirs, the wire of the wrapped meshes in class "Bp-I"
// (3 mm).
TEST_F(BeamTallyTest, TieHangerAndWireRows) {
    const struct {
        const char* what;
        int16_t transClass;
        float tie;
        int slot;  // the tie's row in the block of class A-I
    } cases[] = {
        {"ties of 8 mm, no class of the beam is A-I", 3, 8.0f, 0},
        {"ties of 6 mm, no class of the beam is A-I", 3, 6.0f, 0},
        {"ties of 8 mm, the transverse class is A-I", 1, 8.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandBeam beam(3);
        beam.arm.meshFlag = 1;
        beam.arm.transClass = c.transClass;
        for (BEAMSPAN& sp : beam.spans) {
            sp.tieCount = 4;
            sp.tieMass = 0.5f;
            sp.tieDiameter = c.tie;
            sp.meshMass = 7.0f;
            sp.hangerCount = 2;
            sp.hangerMass = 1.5f;
            sp.hangerDiameter = 8.0f;
        }
        BalkaTallies t;
        BuildBalkaTallies(beam.arm, beam.spans.data(), beam.supports.data(), 3, t);
        const ARMMASS& tie = t.armMass[c.slot];
        EXPECT_EQ(tie.diameter, static_cast<int16_t>(c.tie));
        const float hangers = c.transClass == 1 ? 2 * 2 * 1.5f : 0.0f;
        EXPECT_FLOAT_EQ(tie.mass, 2 * 4 * 0.5f + hangers);
        for (int k = 0; k < kArmMassBlockRows; ++k) {
            if (k != c.slot) {
                EXPECT_NE(t.armMass[k].diameter, 6) << "no 6 mm row of its own";
            }
        }
        if (c.transClass != 1) {
            const ARMMASS& hanger = t.armMass[(c.transClass - 1) * kArmMassBlockRows + 1];
            EXPECT_EQ(hanger.diameter, 8);
            EXPECT_FLOAT_EQ(hanger.mass, 2 * 2 * 1.5f);
        }
        EXPECT_EQ(t.armMass[6 * kArmMassBlockRows].diameter, 3);
        EXPECT_FLOAT_EQ(t.armMass[6 * kArmMassBlockRows].mass, 14.0f);
        EXPECT_EQ(t.classUses[6], 2);
    }
}

// When both kinds of bar are of one class, both lists write into one block; the row takes the
// diameter of the last contribution.
TEST_F(BeamTallyTest, OneClassForBothKindsOfBar) {
    HandBeam beam(2);
    beam.arm.transClass = 3;
    std::memset(beam.arm.transDiam, 0, sizeof beam.arm.transDiam);
    beam.arm.transDiam[1] = 8;  // the transverse list's slot 1 is 8 mm, the longitudinal one 12
    BEAMSPAN& sp = beam.spans[0];
    sp.cageCount = 1;
    sp.topBars = 1;
    sp.topDiameter = 12.0f;
    sp.cageLength = 1000.0f;
    sp.stirrupDiameter = 8.0f;
    sp.stirrupLength = 400.0f;
    sp.endStirrups = 5;
    BalkaTallies t;
    BuildBalkaTallies(beam.arm, beam.spans.data(), beam.supports.data(), 2, t);
    const ARMMASS& row = t.armMass[2 * kArmMassBlockRows + 1];
    EXPECT_EQ(row.diameter, 8);
    EXPECT_FLOAT_EQ(row.mass, BarMass(12.0f, 1000.0f, 1) + BarMass(8.0f, 400.0f, 5));
    EXPECT_EQ(t.classCount, 1);
}

}  // namespace

// A bar diameter read from a damaged results file matches no list slot and is never turned into
// an integer out of range; whole millimetres of a sound one match their slot.
TEST(BeamTallyDiameter, DamagedDiametersMatchNoSlot) {
    struct Case {
        float d;
        int16_t listed;
        bool matches;
    } cases[] = {
        {12.0f, 12, true},
        {12.7f, 12, true},
        {11.99f, 12, false},
        {0.0f, 0, true},
        {1e30f, 0, false},
        {-1e30f, 0, false},
        {std::numeric_limits<float>::infinity(), 12, false},
        {std::numeric_limits<float>::quiet_NaN(), 12, false},
        {32768.0f, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DiameterIs(c.d, c.listed), c.matches) << c.d << " against " << c.listed;
    }
}
