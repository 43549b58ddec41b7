// Tests of the registration of designed beams: cages, hangers, joining bars, links, ties, meshes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages.h"
#include "design/detailing.h"
#include "design/products.h"
#include "platform/cp1251.h"
#include "records/beam_records.h"
#include "records/input_records.h"
#include "records/results_file.h"
#include "tests/support/packed_value.h"

namespace {

// Holds beam 4 with two equal spans and three supports that carry the same cage, without links,
// ties, hangers or joining bars. A test sets just the fields its case needs. Registration writes
// the product keys back into these span and support records, so the tests check both them and the
// global lists.
class BeamRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The product lists are global and would otherwise carry records from one test into the
        // next. The arguments are the first numbers of the lists; the first one is for the cages.
        ResetProductLists(1, 1, 1, 1);
        ClearEngineMessages();
        // Fields that are not set below must read as zero, since a zero count or length is how a
        // record says that it has no such product.
        std::memset(&beamAll, 0, sizeof beamAll);
        std::memset(&arm, 0, sizeof arm);
        arm.beamNumber = 4;
        arm.supportCount = 3;
        std::strcpy(arm.longClassText, "A-III");
        std::strcpy(arm.transClassText, "A-I");
        std::strcpy(arm.longStandardText, "STD-L");
        std::strcpy(arm.transStandardText, "STD-T");
        spans.assign(2, BEAMSPAN{});
        supports.assign(3, BEAMSUPPORT{});
        for (BEAMSPAN& s : spans) {
            s.designed = 1;
            s.beamNumber = 4;
            s.cageCount = 1;
            s.bottomBars = 1;
            s.bottomDiameter = 16;
            s.topBars = 1;
            s.topDiameter = 10;
            s.stirrupDiameter = 6;
            s.stirrupLength = 460;
            s.endStirrups = 30;
            s.endPitch = 200;
            s.cageLength = 5600;
            s.cageMass = 20;
        }
        for (int i = 0; i < 3; ++i) {
            supports[i].node = i + 1;
            // The position is 1 for the first support, 2 for an inner one and 3 for the last.
            supports[i].position = static_cast<int16_t>(i == 0 ? 1 : i == 2 ? 3 : 2);
            supports[i].kind = 3;
            supports[i].topBars = 2;
            supports[i].topDiameter = 12;
            supports[i].stirrupDiameter = 6;
            supports[i].cageLength = 1500;
            supports[i].stirrups = 8;
            supports[i].stirrupPitch = 200;
            supports[i].anchorage = 300;
            supports[i].cageMass = 5;
        }
    }

    // The argument multiplies the counts of what is registered: two spans with one cage each and g
    // = 2 give a count of 4.
    bool Register(int g = 1) {
        return RegisterBalkaArm(beamAll, arm, spans.data(), supports.data(), g);
    }

    BeamAll beamAll;
    BALKAARM arm;
    std::vector<BEAMSPAN> spans;
    std::vector<BEAMSUPPORT> supports;
};

TEST_F(BeamRegistrationTest, EqualSpansAndEndSupportsShareRecords) {
    ASSERT_TRUE(Register(2));
    // One span cage for both spans, an end-support cage for both ends, an inner one.
    ASSERT_EQ(gKar.Count(), 2);
    EXPECT_EQ(gKar[0].kind, 0);
    EXPECT_EQ(gKar[0].count, 4);
    // Two spans of the same beam share the record, yet the beam number is listed once and the next
    // slot stays 0.
    EXPECT_EQ(gKar[0].elements[0], 4);
    EXPECT_EQ(gKar[0].elements[1], 0);
    EXPECT_EQ(spans[0].cageKey, 1);
    EXPECT_EQ(FieldValue(spans[1].cageKey), 1);
    EXPECT_EQ(gKar[1].kind, 1);
    EXPECT_EQ(gKar[1].zone1Length, 300);
    EXPECT_EQ(supports[0].cageKey, 2);
    EXPECT_EQ(supports[1].cageKey, 2) << "an inner cage equal to an end cage merges into it";
    EXPECT_EQ(supports[2].cageKey, 2);
    // Three supports with one cage each, times g = 2, give 6.
    EXPECT_EQ(gKar[1].count, 6);
    EXPECT_EQ(std::string(gKar[0].class2), "A-I");
}

// With side bars a span splits its cages in two: the two outer ones carry the side bars and go
// under cageKey2, and what is left goes under cageKey. Three cages therefore give 2 outer and 1
// inner, and two cages give 2 outer and no inner, which leaves cageKey at 0.
TEST_F(BeamRegistrationTest, SideBarsGiveOuterAndInnerCages) {
    spans[0].cageCount = 3;
    spans[0].sideBarCount = 2;
    spans[0].sideBarDiameter = 10;
    spans[0].sideBarPitch = 300;
    spans[0].cageMassWithSideBars = 25;
    spans[0].tieCount = 10;
    spans[0].tieDiameter = 6;
    spans[0].tieLength = 300;
    spans[0].tieLeg = 75;
    spans[0].tieMass = 0.1f;
    spans[0].linkCount = 40;
    spans[0].linkLength = 200;
    spans[0].linkLeg = 75;
    spans[0].linkMass = 0.05f;
    spans[1].cageCount = 2;
    spans[1].sideBarCount = 2;
    spans[1].sideBarDiameter = 10;
    spans[1].sideBarPitch = 300;
    spans[1].cageMassWithSideBars = 25;
    // Equal ties and links in both spans make them merge, so the list ends with two records
    // instead of four, and the link count is 40 + 40 = 80.
    spans[1].tieDiameter = spans[0].tieDiameter;
    spans[1].tieLength = spans[0].tieLength;
    spans[1].tieLeg = spans[0].tieLeg;
    spans[1].tieMass = spans[0].tieMass;
    spans[1].linkLength = spans[0].linkLength;
    spans[1].linkLeg = spans[0].linkLeg;
    spans[1].linkMass = spans[0].linkMass;
    spans[1].tieCount = spans[0].tieCount;
    spans[1].linkCount = spans[0].linkCount;
    ASSERT_TRUE(Register(1));
    const Kar& outer = gKar[0];
    EXPECT_EQ(FieldValue(outer.bars3), 2);
    EXPECT_EQ(FieldValue(outer.diameter3), 10);
    EXPECT_EQ(FieldValue(outer.value3), 300);
    // The outer cage takes cageMassWithSideBars, 25, while the inner one below keeps the plain
    // cageMass, 20.
    EXPECT_EQ(FieldValue(outer.mass), 25);
    EXPECT_EQ(spans[0].cageKey2, 1);
    const Kar& inner = gKar[1];
    EXPECT_EQ(FieldValue(inner.bars3), 0);
    EXPECT_EQ(inner.count, 1);
    EXPECT_EQ(inner.mass, 20);
    EXPECT_EQ(spans[0].cageKey, 2);
    // The second span with two cages gives only the outer record, merged with the first.
    EXPECT_EQ(FieldValue(spans[1].cageKey2), 1);
    EXPECT_EQ(FieldValue(spans[1].cageKey), 0);
    // Two outer cages from each span add up to 4.
    EXPECT_EQ(outer.count, 4);
    // Links and side-bar ties of the first span.
    ASSERT_EQ(gDet.Count(), 2);
    EXPECT_EQ(gDet[0].type, 1);
    EXPECT_EQ(gDet[0].count, 80);
    EXPECT_EQ(gDet[0].hooked, 1);
    EXPECT_EQ(gDet[0].bent, 1);
    EXPECT_EQ(spans[0].linkKey, 1);
    EXPECT_EQ(FieldValue(gDet[1].type), 9);
    // The tie takes its class text from the transverse steel but its standard text from the
    // longitudinal one.
    EXPECT_EQ(std::string(gDet[1].steelClass), "A-I");
    EXPECT_EQ(std::string(gDet[1].standard), "STD-L");
    EXPECT_EQ(spans[0].tieKey, 2);
    EXPECT_EQ(beamAll.docReg.detRows, 2);
}

// A lone cage is the outer one and is counted once, not as a pair. The second span has no side
// bars, so its cage does not merge into this record and the count stays 1.
TEST_F(BeamRegistrationTest, SingleCageWithSideBarsCountsOneOuterCage) {
    spans[0].sideBarCount = 2;
    spans[0].sideBarDiameter = 10;
    ASSERT_TRUE(Register(1));
    EXPECT_EQ(FieldValue(gKar[0].bars3), 2);
    EXPECT_EQ(gKar[0].count, 1);
}

// Bars are compared by their total length, not by how it is shared between the two sides of the
// support: 0 + 900 and 450 + 450 are one product with a count of 2 + 2 = 4. The last support has a
// leg of 250, which goes into dim2 and makes a second product.
TEST_F(BeamRegistrationTest, JoiningBarsMergeByEitherForm) {
    supports[0].joinLenBefore = 0;
    supports[0].joinLenAfter = 900;
    supports[0].joinDiameter = 12;
    supports[0].joinCount = 2;
    std::strcpy(arm.longClassText, "A-I");
    supports[1].joinLenBefore = 450;
    supports[1].joinLenAfter = 450;
    supports[1].joinDiameter = 12;
    supports[1].joinCount = 2;
    supports[2].joinLenBefore = 700;
    supports[2].joinStraight = 700;
    supports[2].joinLeg = 250;
    supports[2].joinDiameter = 12;
    supports[2].joinCount = 2;
    ASSERT_TRUE(Register(1));
    ASSERT_EQ(gDet.Count(), 2);
    EXPECT_EQ(FieldValue(gDet[0].length), 900);
    EXPECT_EQ(FieldValue(gDet[0].dim2), 0);
    EXPECT_EQ(gDet[0].bent, 1) << "a bar of class A-I is bent even without a leg";
    EXPECT_EQ(gDet[0].count, 4);
    EXPECT_EQ(supports[0].joinKey, 1);
    EXPECT_EQ(supports[1].joinKey, 1);
    EXPECT_EQ(FieldValue(gDet[1].length), 700);
    EXPECT_EQ(FieldValue(gDet[1].dim2), 250);
    EXPECT_EQ(supports[2].joinKey, 2);
}

// A support with a cage length of 0 takes over both keys of the support before it. The extra top
// bars of the middle support give it a second cage of kind 3, numbered after the span cage (1) and
// the support cage (2).
TEST_F(BeamRegistrationTest, SupportsWithoutCageTakeThePreviousKeys) {
    supports[2].cageLength = 0;
    supports[1].topBars2 = 2;
    supports[1].topDiameter2 = 14;
    supports[1].bottomExtra = 700;
    supports[1].cageMass2 = 3;
    ASSERT_TRUE(Register(1));
    EXPECT_EQ(supports[1].cageKey2, 3);
    EXPECT_EQ(gKar[2].kind, 3);
    EXPECT_EQ(FieldValue(gKar[2].bars2), 2);
    EXPECT_EQ(FieldValue(gKar[2].diameter2), 14);
    EXPECT_EQ(supports[2].cageKey, supports[1].cageKey);
    EXPECT_EQ(supports[2].cageKey2, 3);
}

// Here the key must be 0 although the cage lengths are set: the support's kind, together with its
// variant at the last support, decides that there is no cage. This differs from a zero cage
// length, where the keys of the previous support are taken over.
TEST_F(BeamRegistrationTest, FreeEndsAndBearingWallsHaveNoCage) {
    supports[0].kind = 4;
    supports[2].kind = 2;
    supports[2].variant = 2;
    ASSERT_TRUE(Register(1));
    EXPECT_EQ(supports[0].cageKey, 0);
    EXPECT_EQ(supports[2].cageKey, 0);
    EXPECT_NE(supports[1].cageKey, 0);
}

// The first support has no earlier one whose keys it could take, so the beam is refused with an
// error message.
TEST_F(BeamRegistrationTest, FirstSupportWithoutCageIsAnError) {
    supports[0].cageLength = 0;
    EXPECT_FALSE(Register(1));
    ASSERT_EQ(gMsgCount, 1);
    EXPECT_EQ(gMsgIds[0], 10467);
    EXPECT_EQ(gMsgError, 1);
    EXPECT_EQ(gKar.Count(), 0) << "a refused beam leaves nothing in the lists";
}

// Hangers of a beam become one product sized by the largest value of each dimension: diameter
// max(8, 10) = 10, height max(400, 350) = 400, width max(100, 90) = 100 and leg max(20, 25) = 25.
// The counts add up to 2 + 4 = 6, and the common sizes, key and mass are written back to both
// spans.
TEST_F(BeamRegistrationTest, HangersAndWrappedMeshes) {
    for (BEAMSPAN& s : spans) s.beamKind = 1;
    spans[0].hangerCount = 2;
    spans[0].hangerDiameter = 8;
    spans[0].hangerHeight = 400;
    spans[0].hangerLeg = 20;
    spans[0].hangerWidth = 100;
    spans[1].hangerCount = 4;
    spans[1].hangerDiameter = 10;
    spans[1].hangerHeight = 350;
    spans[1].hangerLeg = 25;
    spans[1].hangerWidth = 90;
    // The mesh sizes agree with its steps: 9 x 150 + 2 x 20 = 1390 across and 38 x 150 + 2 x 20 =
    // 5740 along.
    spans[0].meshWrap = 1;
    spans[0].meshWire = 3;
    spans[0].meshLength = 5740;
    spans[0].meshWidth = 1390;
    spans[0].meshOverhang = 20;
    spans[0].meshPitch = 150;
    spans[0].meshWidthSteps = 9;
    spans[0].meshLengthSteps = 38;
    spans[0].meshMass = 4;
    ASSERT_TRUE(Register(1));
    ASSERT_EQ(gNet.Count(), 2);
    const Net& h = gNet[0];
    EXPECT_EQ(h.kind, 0);
    EXPECT_EQ(h.count, 6);
    EXPECT_EQ(FieldValue(h.d1), 10);
    EXPECT_EQ(FieldValue(h.height), 400);
    EXPECT_EQ(FieldValue(h.s1), 100);
    EXPECT_EQ(FieldValue(h.over1), 25);
    // Four bars of 450 and three bars of 350 make 1800 + 1050 = 2850 of wire length, all of the
    // common diameter 10.
    const float length = (2 * 25 + 400) * 4 + (3 * 100 + 2 * 25) * 3;
    EXPECT_FLOAT_EQ(h.mass, BarMass(10, length));
    // In the mesh list a beam is entered as its number plus 10000, so beam 4 appears as 10004.
    EXPECT_EQ(h.elements[0], 10004);
    EXPECT_EQ(std::string(h.class2), "A-I");
    for (const BEAMSPAN& s : spans) {
        EXPECT_EQ(FieldValue(s.hangerKey), 1);
        EXPECT_EQ(s.hangerMark, 1);
        EXPECT_EQ(FieldValue(s.hangerDiameter), 10);
        EXPECT_EQ(FieldValue(s.hangerWidth), 100);
        EXPECT_FLOAT_EQ(s.hangerMass, h.mass);
    }
    const Net& m = gNet[1];
    EXPECT_EQ(m.kind, 3);
    EXPECT_EQ(m.count, 1);
    // The first direction takes the steps across the width and the second those along the length.
    EXPECT_EQ(m.spacesA, 9);
    EXPECT_EQ(m.spacesB, 38);
    EXPECT_EQ(FieldValue(m.length2), 1390);
    // Class and standard of the wrapped mesh do not come from the beam record, which holds A-III,
    // A-I and the two STD texts.
    EXPECT_EQ(std::string(m.class2), "Bp-I");
    EXPECT_EQ(Cp1251ToUtf8(m.standard2), "ГОСТ 6727-80*");
    EXPECT_EQ(spans[0].meshKey, 2);
    // Kind-1 beams count their flat support cages.
    EXPECT_EQ(gKar[1].type, 1);
}

// The changed diameters make four different cages. Spans are numbered before supports, so they get
// 5 and 6, the end supports share 7 and the inner support gets 8.
TEST_F(BeamRegistrationTest, MarksStartAtTheFirstNumber) {
    ResetProductLists(5, 1, 1, 1);
    spans[1].bottomDiameter = 18;
    supports[1].topDiameter = 14;
    ASSERT_TRUE(Register(1));
    ASSERT_EQ(gKar.Count(), 4);
    EXPECT_EQ(spans[0].cageKey, 5);
    EXPECT_EQ(FieldValue(spans[1].cageKey), 6);
    EXPECT_EQ(supports[0].cageKey, 7);
    EXPECT_EQ(supports[1].cageKey, 8);
}

// An element list has 100 slots. Beam 101 still adds its two span cages to the count, 101 x 2 =
// 202, but its number finds no slot, and the last one keeps beam 100.
TEST_F(BeamRegistrationTest, HundredAndFirstBeamIsCountedButNotListed) {
    for (int b = 1; b <= 101; ++b) {
        arm.beamNumber = static_cast<uint16_t>(b);
        ASSERT_TRUE(Register(1));
    }
    EXPECT_EQ(gKar[0].count, 202);
    EXPECT_EQ(gKar[0].elements[99], 100);
}

TEST_F(BeamRegistrationTest, FiveHundredBeamsRegisterQuickly) {
    const auto start = std::chrono::steady_clock::now();
    // The values are chosen to give known numbers of distinct products. Span cage lengths repeat
    // after 50 beams and diameters after 7, and as 50 and 7 have no common factor there are 350
    // pairs. Support cage and link lengths differ for each of the 500 beams, and joining bars have
    // 13 lengths.
    for (int b = 1; b <= 500; ++b) {
        arm.beamNumber = static_cast<uint16_t>(b);
        for (BEAMSPAN& s : spans) s.cageLength = 4000.0f + static_cast<float>(b % 50) * 10.0f;
        for (BEAMSPAN& s : spans) s.bottomDiameter = static_cast<float>(12 + 2 * (b % 7));
        for (BEAMSUPPORT& s : supports) {
            s.cageLength = 1000.0f + static_cast<float>(b);
            s.joinLenBefore = 500.0f + static_cast<float>(b % 13);
            s.joinDiameter = 10;
            s.joinCount = 1;
        }
        for (BEAMSPAN& s : spans) {
            s.cageCount = 2;
            s.linkCount = 30;
            s.linkLength = 150.0f + static_cast<float>(b);
        }
        ASSERT_TRUE(Register(1));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The time limit catches a merge search that slows down as the lists grow. It is measured on a
    // real clock, so a heavily loaded machine can also exceed it.
    EXPECT_LT(seconds, 0.5);
    EXPECT_EQ(gKar.Count(), 350 + 500);
    EXPECT_EQ(gDet.Count(), 13 + 500);
}

}  // namespace
