// Tests of the column design engine: worked columns, the selection rules, the messages.
#include "design/column_engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/products.h"
#include "platform/cp1251.h"
#include "records/input_records.h"
#include "records/results_file.h"
#include "tests/support/packed_value.h"

namespace {

// Longitudinal class A-III and transverse class A-I with their catalogue areas.
const int16_t kLong[] = {10, 12, 14, 16, 18, 20, 22, 25, 28, 32, 36, 40};
// Areas are in cm² and pair with kLong by index (20 mm has 3.142). SetUp copies both arrays with
// one index up to 12, so they must stay the same length and order.
const float kLongArea[] = {0.785f, 1.131f, 1.539f, 2.011f, 2.545f, 3.142f,
                           3.801f, 4.909f, 6.158f, 8.042f, 10.18f, 12.57f};
const int16_t kTrans[] = {6, 8, 10, 12};
const float kTransArea[] = {0.283f, 0.503f, 0.785f, 1.131f};

// Mass per millimetre of bar. Expected masses multiply it by lengths in mm, which holds as long as
// BarMass is proportional to length.
float M(float d) { return BarMass(d, 1.0f); }

// Holds one 400 × 400 mm column, 3 m long, that is complete except for its steel areas: as1 stays
// zero, so a test must set it before Design() or it gets message 10404. The product lists, option
// flag, record counts and concrete strength are globals that SetUp writes again, which is why some
// tests call SetUp() midway to start afresh.
class ColumnEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lists are global, so marks, positions and counts would otherwise run on from the
        // previous test. The first argument is the first cage mark and the third the first detail
        // position.
        ResetProductLists(1, 1, 1, 1);
        std::memset(&beamAll, 0, sizeof beamAll);
        std::memset(&arm, 0, sizeof arm);
        // Must equal kolon[0].number below, or the engine reports 10470 and designs nothing.
        arm.columnNumber = 1;
        arm.segmentCount = 2;
        // Classes count from one here but from zero in the results: class 3 comes back as
        // mainClass 2 and is booked in floor slot 2, and transverse class 1 goes to slot 0.
        arm.longClass = 3;
        arm.transClass = 1;
        arm.cover1 = 20;
        arm.cover2 = 20;
        std::strcpy(arm.longClassText, "A-III");
        std::strcpy(arm.transClassText, "A-I");
        std::strcpy(arm.longStandardText, "STD-L");
        std::strcpy(arm.transStandardText, "STD-T");
        arm.rs = 3750;
        arm.rsw = 1750;
        arm.longDiamCount = 12;
        arm.transDiamCount = 4;
        for (int i = 0; i < 12; ++i) {
            arm.longDiam[i] = kLong[i];
            arm.longArea[i] = kLongArea[i];
        }
        for (int i = 0; i < 4; ++i) {
            arm.transDiam[i] = kTrans[i];
            arm.transArea[i] = kTransArea[i];
        }
        // Segment lengths are in metres and must add up to the column length, here 1 + 2 = 3; a
        // different sum gives message 10407.
        arm.segments[0].length = 1.0f;
        arm.segments[1].length = 2.0f;
        uzel = {};
        uzel[0].number = 7;
        uzel[0].x = 6.0f;
        uzel[0].y = 12.0f;
        kolon = {};
        kolon[0].number = 1;
        // Links the column to uzel[0], from which the result takes nodeX and nodeY.
        kolon[0].node = 7;
        // Section sizes are in mm while the length is in metres. A test turns the section round by
        // setting hy to 0, and hx is then the diameter.
        kolon[0].hx = 400;
        kolon[0].hy = 400;
        kolon[0].length = 3.0f;
        gDesKolonCount = 1;
        gDesUzelCount = 1;
        gDesBalkaCount = 0;
        gDesPlitaCount = 0;
        gMaterials.Rb = 145;
        gKolonOptionFlag = 0;
        std::memset(&res, 0, sizeof res);
    }

    // Refills numbers and counts before each run because the engine uses the count up: after a
    // successful design it is zero, and another call with it would design nothing.
    void Design(int16_t groupCount = 1) {
        numbers[0] = arm.columnNumber;
        counts[0] = groupCount;
        DesignKolon(beamAll, uzel.data(), nullptr, kolon.data(), nullptr, arm, numbers, counts, 1,
                    res);
    }

    // Floor total booked for class slot `slot` and diameter d.
    float Floor(int slot, int d) const {
        for (int i = 0; i < beamAll.diaCount[slot]; ++i)
            if (beamAll.dia[slot][i] == d) return beamAll.mass[slot][i];
        // A booked mass cannot be negative, so a diameter that was never booked fails the
        // comparison instead of passing as zero.
        return -1;
    }

    BeamAll beamAll;
    KOLONARM arm;
    std::array<UZEL, 2> uzel;
    std::array<KOLON, 2> kolon;
    COLUMNRES res;
    int16_t numbers[1];
    int16_t counts[1];
};

TEST_F(ColumnEngineTest, WeldedSquareColumnWorkedByHand) {
    // Area for one face, in cm². Two bars need 3 cm² each: 18 mm gives 2.545 and fails, 20 mm
    // gives 3.142 and is chosen.
    arm.segments[0].as1 = 6.0f;
    Design();
    ASSERT_EQ(gMsgCount, 0) << Cp1251ToUtf8(gMsgTexts[0]);
    EXPECT_EQ(res.designed, 1);
    EXPECT_EQ(res.identicalCount, 1);
    EXPECT_EQ(res.isRound, 0);
    EXPECT_EQ(res.number, 1);
    EXPECT_EQ(res.nodeX, 6.0f);
    EXPECT_EQ(res.nodeY, 12.0f);
    EXPECT_EQ(res.mainCount, 2);
    EXPECT_EQ(res.mainDiameter, 20);
    EXPECT_EQ(res.midCount, 0);
    EXPECT_EQ(res.sideCount, 0);
    // Two bars on each of two faces: the factor 20000 is 2 faces × 100 mm² per cm² × 100 percent,
    // which gives about 0.79 %.
    EXPECT_NEAR(res.steelRatio, 2 * 3.142 * 20000 / 160000.0, 1e-5);
    // Axis to axis: 400 − 2 × (20 cover + 10 half a bar) = 340.
    EXPECT_EQ(res.pitchX, 340);
    EXPECT_EQ(res.pitchY, 340);
    EXPECT_EQ(res.mainAlongY, 0);
    EXPECT_EQ(res.tieDiameter, 6);
    EXPECT_EQ(res.tiePitch1, 400);
    EXPECT_EQ(res.tiePitch2, 400);
    EXPECT_EQ(res.firstTieOffset, 20);
    EXPECT_EQ(res.lapLength, 500);
    // Zone 1 has ties at 20, 420 and 820 mm. Zone 2 starts one pitch later at 1220 and its five
    // ties end at 2820, inside the 3000 mm column.
    EXPECT_EQ(res.tieCount1, 3);
    EXPECT_EQ(res.tieCount2, 5);
    EXPECT_EQ(res.tieCount3, 0);
    EXPECT_EQ(res.outerAxisSpan, 340);
    EXPECT_EQ(res.linkLength, 360);
    // The cross bar runs 20 mm past each main bar axis: 340 + 2 × 20.
    EXPECT_EQ(res.crossBarLength, 380);
    // The bar is the column length plus the lap, 3000 + 500.
    EXPECT_EQ(res.barLength, 3500);
    EXPECT_EQ(res.cageMainBars, 2);
    EXPECT_EQ(res.cageSideBars, 0);
    EXPECT_EQ(res.mainClass, 2);
    EXPECT_EQ(res.tieClass, 0);
    EXPECT_NEAR(res.concreteVolume, 0.48, 1e-6);
    EXPECT_FLOAT_EQ(res.mainBarMass, M(20) * 3500);
    EXPECT_FLOAT_EQ(res.crossBarMass, M(6) * 380);
    // The link is weighed at its developed length: 360 between bends plus two 75 mm hooks, 510 in
    // all.
    EXPECT_FLOAT_EQ(res.linkMass, M(6) * 510);
    // One flat cage holds two main bars and one cross bar at each of the 3 + 5 tie levels.
    EXPECT_FLOAT_EQ(res.cageMass, 2 * M(20) * 3500 + 8 * M(6) * 380);
    // Own tallies by allowed diameter, floor tallies by class slot.
    EXPECT_FLOAT_EQ(res.mainMassByDiameter[5], M(20) * 14000);
    // 6080 is 16 cross bars × 380 (two cages, eight levels) and 8160 is 16 links × 510. Index 0 is
    // the 6 mm entry of the allowed list, as index 5 above is the 20 mm one.
    EXPECT_FLOAT_EQ(res.tieMassByDiameter[0], M(6) * 6080 + M(6) * 8160);
    EXPECT_FLOAT_EQ(Floor(2, 20), M(20) * 14000);
    EXPECT_FLOAT_EQ(Floor(0, 6), M(6) * 6080 + M(6) * 8160);
    EXPECT_EQ(std::string(beamAll.standard[2]), "STD-L");
    EXPECT_EQ(std::string(beamAll.standard[0]), "STD-T");
    // Two flat cages and the connecting bars.
    ASSERT_EQ(gKar.Count(), 1);
    const Kar& k = gKar[0];
    EXPECT_EQ(res.cageMark, 1);
    EXPECT_EQ(k.mark, 1);
    EXPECT_EQ(k.type, 2);
    EXPECT_EQ(k.kind, 4);
    EXPECT_EQ(k.count, 2);
    EXPECT_EQ(k.bars1, 2);
    EXPECT_EQ(FieldValue(k.diameter1), 20);
    EXPECT_EQ(FieldValue(k.overhang), 20);
    EXPECT_EQ(FieldValue(k.axisSpan), 340);
    EXPECT_EQ(FieldValue(k.transDiameter), 6);
    EXPECT_EQ(k.transLength, 380);
    EXPECT_EQ(k.zone1Count, 3);
    // Zone 1 counts a full pitch for each tie, 3 × 400, because the gap up to zone 2 belongs to
    // it; zone 2 counts only the gaps between its ties, 4 × 400.
    EXPECT_EQ(FieldValue(k.zone1Length), 1200);
    EXPECT_EQ(k.zone2Count, 5);
    EXPECT_EQ(k.zone2Length, 1600);
    EXPECT_EQ(FieldValue(k.zone3Length), 0);
    EXPECT_EQ(FieldValue(k.cageLength), 3500);
    EXPECT_EQ(FieldValue(k.extra1), 500);
    EXPECT_FLOAT_EQ(k.mass, res.cageMass);
    EXPECT_EQ(std::string(k.class1), "A-III");
    EXPECT_EQ(std::string(k.standard2), "STD-T");
    EXPECT_EQ(k.elements[0], 0);
    ASSERT_EQ(gDet.Count(), 1);
    const Det& link = gDet[0];
    EXPECT_EQ(res.linkPos, 1);
    EXPECT_EQ(link.type, 1);
    // Two links at each of the eight levels join the pair of flat cages.
    EXPECT_EQ(link.count, 16);
    EXPECT_EQ(FieldValue(link.length), 360);
    EXPECT_EQ(FieldValue(link.diameter), 6);
    EXPECT_EQ(link.hooked, 1);
    EXPECT_EQ(FieldValue(link.leg), 75);
    EXPECT_EQ(link.bent, 1);
    EXPECT_EQ(beamAll.docReg.detRows, 1);
}

// A welded column with bars on its other faces: the cross bars that join those bars at each tie
// level stand loose between the two flat cages, so the floor's detail list holds them as the
// column's tally weighs them (the cages weigh one cross bar each per level).
TEST_F(ColumnEngineTest, WeldedColumnListsItsLooseCrossBars) {
    // The deeper section together with as3 brings in the side bars that need loose cross bars.
    kolon[0].hy = 600;
    arm.segments[0].as1 = 10.0f;
    arm.segments[0].as3 = 6.0f;
    Design(2);
    ASSERT_EQ(gMsgCount, 0) << Cp1251ToUtf8(gMsgTexts[0]);
    // With no side bars there would be no loose cross bars, and the count check below would prove
    // nothing.
    ASSERT_GT(res.cageSideBars, 0);
    const int levels = res.tieCount1 + res.tieCount2 + res.tieCount3;
    const Det* cross = nullptr;
    float listed = 0;  // transverse steel of the details, kg
    for (uint16_t i = 0; i < gDet.Count(); ++i) {
        const Det& d = gDet[i];
        // Main steel is A-III, so the class text alone separates the transverse details.
        if (std::string(d.steelClass) != "A-I") continue;
        listed += d.count * d.mass;
        if (d.type == 3) cross = &d;
    }
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(FieldValue(cross->length), res.crossBarLength);
    EXPECT_EQ(FieldValue(cross->diameter), res.tieDiameter);
    // One loose bar per side bar and level, times the two identical columns from Design(2).
    EXPECT_EQ(cross->count, levels * res.cageSideBars * 2);
    EXPECT_EQ(cross->bent, 0);
    EXPECT_EQ(std::string(cross->standard), "STD-T");
    // The cages' cross bars and the details make the column's transverse tally.
    const float inCages = 2.0f * 2 * levels * res.crossBarMass;
    // Both sides are sums of many float products, so they are compared with a tolerance. A loose
    // bar missing from the list, or weighed twice, would break the balance.
    EXPECT_NEAR(listed + inCages, Floor(0, static_cast<int>(res.tieDiameter)), 1e-3);
}

TEST_F(ColumnEngineTest, TiedColumnWithBothRequirements) {
    // Flag 1 gives loose bars with closed ties, so gKar stays empty and each bar shape becomes a
    // detail.
    gKolonOptionFlag = 1;
    kolon[0].hy = 600;
    arm.segments[0].as1 = 10.0f;
    arm.segments[0].as3 = 6.0f;
    Design();
    ASSERT_EQ(gMsgCount, 0) << Cp1251ToUtf8(gMsgTexts[0]);
    EXPECT_EQ(res.designed, 1);
    EXPECT_EQ(res.mainCount, 2);
    // For as1 alone 28 mm would do (2 × 6.158 cm²). The single 12 mm side bar gives just 1.131 of
    // the 6 cm² in as3, so the corner bars have to grow to carry the rest.
    EXPECT_EQ(res.mainDiameter, 36);
    EXPECT_EQ(res.sideCount, 1);
    EXPECT_EQ(res.sideDiameter, 12);
    EXPECT_NEAR(res.steelRatio, (2 * 10.18 + 1.131) * 20000 / 240000.0, 1e-4);
    EXPECT_EQ(res.pitchX, 325);
    EXPECT_EQ(res.pitchY, 260);
    EXPECT_EQ(res.tieDiameter, 10);
    EXPECT_EQ(res.tieSideA, 665);
    EXPECT_EQ(res.tieSideB, 360);
    EXPECT_EQ(res.tieSideC, 560);
    // Twice the two developed sides: 2 × (665 + 360) = 2050.
    EXPECT_EQ(res.tieLength, 2050);
    EXPECT_EQ(res.tieCountPerLevel, 1);
    EXPECT_EQ(res.crossTieCount, 0);
    EXPECT_EQ(res.firstTieOffset, 40);
    EXPECT_EQ(res.lapLength, 900);
    EXPECT_EQ(res.tieCount1, 3);
    EXPECT_EQ(res.tieCount2, 5);
    EXPECT_EQ(res.outerAxisSpan, 320);
    EXPECT_EQ(res.linkLength, 565);
    EXPECT_EQ(res.barLength, 3900);
    EXPECT_FLOAT_EQ(res.tieMass, M(10) * 2050);
    EXPECT_EQ(res.cageMass, 0);
    EXPECT_EQ(gKar.Count(), 0);
    ASSERT_EQ(gDet.Count(), 3);
    // Positions follow the order of registration: main bars, side bars, then ties.
    EXPECT_EQ(res.mainBarPos, 1);
    EXPECT_EQ(res.sideBarPos, 2);
    EXPECT_EQ(res.tiePos, 3);
    EXPECT_EQ(gDet[0].type, 3);
    EXPECT_EQ(gDet[0].count, 4);
    EXPECT_EQ(FieldValue(gDet[0].diameter), 36);
    EXPECT_EQ(FieldValue(gDet[1].count), 2);
    EXPECT_EQ(gDet[2].type, 4);
    EXPECT_EQ(gDet[2].count, 8);
    EXPECT_EQ(gDet[2].dim2, 360);
    EXPECT_EQ(gDet[2].dim3, 665);
    EXPECT_EQ(gDet[2].dim4, 560);
    EXPECT_EQ(gDet[2].bent, 1);
    EXPECT_EQ(std::string(gDet[2].steelClass), "A-I");
    // One row for three details, since the straight bars add none.
    EXPECT_EQ(beamAll.docReg.detRows, 1);
    // Totals are count × length: 4 × 3900 = 15600 for the main bars, 2 × 3900 = 7800 for the side
    // bars and 8 × 2050 = 16400 for the ties.
    EXPECT_FLOAT_EQ(Floor(2, 36), M(36) * 15600);
    EXPECT_FLOAT_EQ(Floor(2, 12), M(12) * 7800);
    EXPECT_FLOAT_EQ(Floor(0, 10), M(10) * 16400);
}

TEST_F(ColumnEngineTest, WeldedRoundColumn) {
    kolon[0].hy = 0;
    // For a round section as1 is the total for the whole ring: eight 16 mm bars give 8 × 2.011 =
    // 16.088 cm², just enough.
    arm.segments[0].as1 = 16.08f;
    Design();
    ASSERT_EQ(gMsgCount, 0) << Cp1251ToUtf8(gMsgTexts[0]);
    EXPECT_EQ(res.designed, 1);
    EXPECT_EQ(res.isRound, 1);
    EXPECT_EQ(res.mainCount, 8);
    EXPECT_EQ(res.mainDiameter, 16);
    // The same bar spacing in two units: 360 / 8 = 45 degrees here and π / 4 radians in pitchX.
    EXPECT_FLOAT_EQ(res.pitchY, 45);
    EXPECT_NEAR(res.pitchX, 0.785398, 1e-5);
    EXPECT_NEAR(res.steelRatio, 8 * 2.011 * 40000 / (M_PI * 160000), 1e-4);
    EXPECT_EQ(res.tiePitch1, 150);
    EXPECT_EQ(res.tiePitch2, 300);
    EXPECT_EQ(res.tieDiameter, 6);
    EXPECT_EQ(res.tieSideA, 1135);
    EXPECT_EQ(res.tieSideB, 75);
    EXPECT_EQ(res.tieLength, 1570);
    EXPECT_EQ(res.linkLength, 1570);
    EXPECT_EQ(res.cageMainBars, 1);
    EXPECT_EQ(res.lapLength, 400);
    EXPECT_EQ(res.tieCount1, 7);
    EXPECT_EQ(res.tieCount2, 7);
    EXPECT_EQ(res.barLength, 3400);
    EXPECT_FLOAT_EQ(res.linkMass, M(6) * 1570);
    // A single cage holds all eight bars and the 7 + 7 hoops.
    EXPECT_FLOAT_EQ(res.cageMass, 8 * M(16) * 3400 + 14 * M(6) * 1570);
    EXPECT_FLOAT_EQ(Floor(2, 16), M(16) * 27200);
    EXPECT_FLOAT_EQ(Floor(0, 6), M(6) * 21980);
    ASSERT_EQ(gKar.Count(), 1);
    const Kar& k = gKar[0];
    EXPECT_EQ(k.kind, 5);
    EXPECT_EQ(k.count, 1);
    EXPECT_EQ(FieldValue(k.diameter2), 180);
    EXPECT_FLOAT_EQ(k.value3, 45);
    EXPECT_EQ(k.transLength, 1570);
    EXPECT_EQ(k.zone2Length, 1800);
    // The hoops are welded into the cage and weigh in its mass: no detail of their own.
    EXPECT_EQ(gDet.Count(), 0);
    EXPECT_EQ(res.linkPos, 0);
}

TEST_F(ColumnEngineTest, IdenticalColumnsDesignOnceAndCountTwice) {
    arm.segments[0].as1 = 6.0f;
    numbers[0] = 1;
    counts[0] = 2;
    // Called directly instead of through Design(), which would refill counts and hide that the
    // engine has used it up.
    DesignKolon(beamAll, uzel.data(), nullptr, kolon.data(), nullptr, arm, numbers, counts, 1, res);
    EXPECT_EQ(res.designed, 1);
    EXPECT_EQ(res.identicalCount, 2);
    EXPECT_EQ(counts[0], 0);
    // Two flat cages for each of the two columns.
    EXPECT_EQ(gKar[0].count, 4);
    // The floor total covers both columns, while the column's own record below keeps the steel of
    // just one.
    EXPECT_FLOAT_EQ(Floor(2, 20), 2 * M(20) * 14000);
    EXPECT_FLOAT_EQ(res.mainMassByDiameter[5], M(20) * 14000);
    COLUMNRES second{};
    DesignKolon(beamAll, uzel.data(), nullptr, kolon.data(), nullptr, arm, numbers, counts, 1,
                second);
    const COLUMNRES zero{};
    // With the count used up the engine must leave the record untouched; both records were
    // value-initialised, so their bytes can be compared whole.
    EXPECT_EQ(std::memcmp(&second, &zero, sizeof zero), 0);
    EXPECT_EQ(gKar[0].count, 4);
    // Another column number with the same cage shares the record.
    arm.columnNumber = 2;
    kolon[1] = kolon[0];
    kolon[1].number = 2;
    gDesKolonCount = 2;
    numbers[0] = 2;
    counts[0] = 1;
    COLUMNRES third{};
    DesignKolon(beamAll, uzel.data(), nullptr, kolon.data(), nullptr, arm, numbers, counts, 1,
                third);
    EXPECT_EQ(third.cageMark, 1);
    EXPECT_EQ(gKar.Count(), 1);
    // The second column number adds its two cages to the existing four.
    EXPECT_EQ(gKar[0].count, 6);
}

TEST_F(ColumnEngineTest, SegmentLengthsCompletedFromColumnLength) {
    arm.segments[0].as1 = 6.0f;
    arm.segments[0].length = 1.2f;
    // A single zero length is filled in from the column length, here 3.0 − 1.2 = 1.8 m. Zeros in
    // both segments would give message 10406.
    arm.segments[1].length = 0;
    Design();
    EXPECT_EQ(res.designed, 1);
    // N1 = trunc((1200 - 20) / 400) + 1; the rest of the column holds the second zone.
    EXPECT_EQ(res.tieCount1, 3);
    EXPECT_EQ(res.tieCount2, 5);
}

TEST_F(ColumnEngineTest, UserTiesAndTransverseAreaDecideThePitch) {
    arm.segments[0].as1 = 6.0f;
    arm.segments[0].dw = 8;
    // The user pitch is in cm, so 15 gives 150 mm. It is set for the first segment only, yet the
    // second zone takes it too.
    arm.segments[0].sw = 15;
    Design();
    EXPECT_EQ(res.tieDiameter, 8);
    EXPECT_EQ(res.tiePitch1, 150);
    EXPECT_EQ(res.tiePitch2, 150);
    // Without user ties the transverse area of a zone sets its pitch: a tie bar carries
    // ASW1 × s / 2, so ASW1 = 2 cm²/m needs 5.6 mm at 0.25 m (a 6 mm tie passes) but 6.2 mm at
    // 0.30 m.
    SetUp();
    arm.segments[0].as1 = 6.0f;
    arm.segments[0].asw1 = 2.0f;
    Design();
    EXPECT_EQ(res.tieDiameter, 6);
    EXPECT_NEAR(res.tiePitch1, 250, 0.01);
    // The second zone has no asw1, so it keeps the 400 mm pitch.
    EXPECT_EQ(res.tiePitch2, 400);
    // No trial passes: the spacing table of the lap zone.
    SetUp();
    arm.segments[0].as1 = 6.0f;
    // Even at 0.10 m a tie bar would need 50 × 0.10 / 2 = 2.5 cm², more than the 1.131 cm² of the
    // largest allowed tie.
    arm.segments[0].asw1 = 50.0f;
    Design();
    EXPECT_EQ(res.tiePitch1, 200);
}

// One change to a valid column and the first message it must cause. The field designed tells a
// warning, after which the column is still designed, from an error that stops it.
struct MessageCase {
    const char* name;
    void (*setup)(KOLONARM&, KOLON&);
    int16_t id;
    const char* text;
    bool designed;
};

const MessageCase kMessageCases[] = {
    {"number0",
     [](KOLONARM& a, KOLON& k) {
         // Both numbers become zero, so the column still matches its reinforcement record; the
         // noColumn case covers the mismatch.
         a.columnNumber = 0;
         k.number = 0;
     },
     10404, "ОШИБКА. Неверны данные для колонны Км0.", false},
    {"noArea", [](KOLONARM& a, KOLON&) { a.segments[0].as1 = 0; }, 10404,
     "ОШИБКА. Неверны данные для колонны Км1.", false},
    {"pitch", [](KOLONARM& a, KOLON&) { a.segments[1].sw = 50.1f; }, 10410,
     "ОШИБКА. Колонна Км1. Шаг поперечной арматуры\n на 2-м участке больше допустимого.", false},
    {"twoNoLength", [](KOLONARM& a, KOLON&) { a.segments[0].length = a.segments[1].length = 0; },
     10406, "ОШИБКА. Колонна Км1. Не заданы длины участков колонны.", false},
    {"noLength", [](KOLONARM&, KOLON& k) { k.length = 0; }, 10408,
     "ОШИБКА. Колонна Км1. Не задана длина колонны.", false},
    {"sum",
     [](KOLONARM& a, KOLON&) {
         // 1.2 + 1.7 = 2.9 m against a 3 m column.
         a.segments[0].length = 1.2f;
         a.segments[1].length = 1.7f;
     },
     10407, "ОШИБКА. Колонна Км1. Сумма длин участков не равна длине колонны.", false},
    {"threeNoLength",
     [](KOLONARM& a, KOLON&) {
         a.segmentCount = 3;
         // With three segments, missing lengths are reported as a wrong sum (10407), unlike the
         // 10406 for two.
         a.segments[0].length = a.segments[1].length = a.segments[2].length = 0;
     },
     10407, "ОШИБКА. Колонна Км1. Сумма длин участков не равна длине колонны.", false},
    {"fit",
     [](KOLONARM& a, KOLON& k) {
         k.hx = k.hy = 300;
         // Six 32 mm bars are needed, since five give 40.2 cm² and six 48.3, and six do not fit
         // into a 300 mm face.
         a.segments[0].as1 = 45;
         a.longDiamCount = 10;  // up to 32 mm
     },
     10230,
     "В колонне Км1 не размещаются 6 стержней диаметром 32 мм.\n Измените размеры сечения "
     "колонны.",
     false},
    {"roundFit",
     [](KOLONARM& a, KOLON& k) {
         k.hy = 0;
         k.hx = 150;
         // Eight bars of 10 mm give 6.28 cm², too little, so 12 mm is picked (9.05), and that ring
         // does not fit into a 150 mm circle.
         a.segments[0].as1 = 8;
     },
     10230,
     "В колонне Км1 не размещаются 8 стержней диаметром 12 мм.\n Измените размеры сечения "
     "колонны.",
     false},
    {"ratio", [](KOLONARM& a, KOLON&) { a.segments[0].as1 = 40; }, 10409,
     "Колонна Км1. Процент армирования колонны = 5.09.", true},
    {"noLongList", [](KOLONARM& a, KOLON&) { a.longDiamCount = 0; }, 10468,
     "ОШИБКА. Колонна Км1. Нет допустимых диаметров продольной арматуры.", false},
    {"noTransList", [](KOLONARM& a, KOLON&) { a.transDiamCount = 0; }, 10469,
     "ОШИБКА. Колонна Км1. Нет допустимых диаметров поперечной арматуры.", false},
    {"noColumn", [](KOLONARM&, KOLON& k) { k.number = 9; }, 10470,
     "ОШИБКА. Колонна Км1. Нет такой колонны среди колонн перекрытия.", false},
};

TEST_F(ColumnEngineTest, MessagesFromSmallestInputs) {
    for (const MessageCase& c : kMessageCases) {
        SetUp();
        arm.segments[0].as1 = 6.0f;
        // Runs after as1 is set, so that a case such as noArea can overwrite it.
        c.setup(arm, kolon[0]);
        Design();
        ASSERT_GE(gMsgCount, 1) << c.name;
        // Only the first message is compared; further ones may follow it.
        EXPECT_EQ(gMsgIds[0], c.id) << c.name;
        EXPECT_EQ(Cp1251ToUtf8(gMsgTexts[0]), c.text) << c.name;
        // Only the ratio case passes without an error: four 36 mm bars per face make 4 × 10.18 ×
        // 20000 / 160000 = 5.09 %, which is reported while the design stands.
        EXPECT_EQ(gMsgError, c.designed ? 0 : 1) << c.name;
        EXPECT_EQ(res.designed, c.designed ? 1 : 0) << c.name;
    }
}

TEST_F(ColumnEngineTest, TiedRoundColumnHasStraightBarsAndHoops) {
    gKolonOptionFlag = 1;
    kolon[0].hy = 0;
    arm.segments[0].as1 = 16.08f;
    Design();
    ASSERT_EQ(gMsgCount, 0) << Cp1251ToUtf8(gMsgTexts[0]);
    // The tied table gives 250 mm for 16 mm bars where the welded one gives 300, so zone 2 holds
    // eight hoops instead of seven.
    EXPECT_EQ(res.tiePitch2, 250);
    EXPECT_EQ(res.tieCount1, 7);
    EXPECT_EQ(res.tieCount2, 8);
    EXPECT_EQ(res.tieLength, 1570);
    EXPECT_EQ(res.linkLength, 0);
    EXPECT_FLOAT_EQ(res.tieMass, M(6) * 1570);
    // 7 + 8 hoops. Unlike those of the welded round column, they are loose and get a detail of
    // their own.
    EXPECT_FLOAT_EQ(Floor(0, 6), M(6) * 15 * 1570);
    EXPECT_EQ(gKar.Count(), 0);
    ASSERT_EQ(gDet.Count(), 2);
    EXPECT_EQ(gDet[0].type, 4);
    EXPECT_EQ(gDet[0].count, 8);
    EXPECT_EQ(FieldValue(gDet[0].length), 3400);
    const Det& hoop = gDet[1];
    EXPECT_EQ(FieldValue(hoop.type), 6);
    EXPECT_EQ(FieldValue(hoop.count), 15);
    EXPECT_EQ(FieldValue(hoop.hooked), 1);
    EXPECT_EQ(FieldValue(hoop.barCount), 8);
    EXPECT_EQ(FieldValue(hoop.leg), 75);
    EXPECT_EQ(FieldValue(hoop.dim2), 1135);
    EXPECT_FLOAT_EQ(hoop.dim4, 45);
    EXPECT_EQ(FieldValue(hoop.dim5), 180);
    EXPECT_EQ(res.mainBarPos, 1);
    EXPECT_EQ(res.tiePos, 2);
}

TEST_F(ColumnEngineTest, WideTiedColumnGetsCrossTiesAndUTies) {
    gKolonOptionFlag = 1;
    kolon[0].hx = 1300;
    kolon[0].hy = 2000;
    arm.segments[0].as1 = 10.0f;
    Design();
    ASSERT_EQ(gMsgCount, 0) << Cp1251ToUtf8(gMsgTexts[0]);
    // Five 16 mm bars give 10.055 cm² for the 10 required.
    EXPECT_EQ(res.mainCount, 5);
    EXPECT_EQ(res.mainDiameter, 16);
    EXPECT_EQ(res.midCount, 0);
    EXPECT_EQ(res.sideCount, 3);
    EXPECT_EQ(res.sideDiameter, 12);
    // Five main bars leave four gaps, 4 × 310 = 1240, and three side bars between the corners also
    // leave four, 4 × 485 = 1940; each is 60 mm less than its side of the section.
    EXPECT_EQ(res.pitchX, 310);
    EXPECT_EQ(res.pitchY, 485);
    EXPECT_EQ(res.tieSideA, 1546);
    // Each of the two ties per level spans three of the four 485 mm gaps plus one 16 mm bar, 1471,
    // so they overlap; this developed side adds 75 mm to that.
    EXPECT_EQ(res.tieSideC, 1471);
    EXPECT_EQ(res.tieSideB, 1260);
    EXPECT_EQ(res.tieLength, 5612);
    EXPECT_EQ(res.tieCountPerLevel, 2);
    EXPECT_EQ(res.crossTieSpan, 1260);
    // The span plus a 75 mm hook at each end.
    EXPECT_EQ(res.crossTieLength, 1410);
    EXPECT_EQ(res.crossTieHook, 75);
    EXPECT_EQ(res.crossTieCount, 1);
    EXPECT_EQ(res.uTieLength, 1570);
    EXPECT_EQ(res.uTieLeg, 710);
    EXPECT_EQ(res.uTieCount, 2);
    EXPECT_EQ(res.innerTieCount, 0);
    const int levels = res.tieCount1 + res.tieCount2;
    ASSERT_EQ(gDet.Count(), 5);  // main, side, cross, U and outer ties
    EXPECT_EQ(gDet[2].type, 7);
    EXPECT_EQ(gDet[2].count, levels);
    EXPECT_EQ(FieldValue(gDet[3].type), 8);
    EXPECT_EQ(FieldValue(gDet[3].count), 2 * levels);
    EXPECT_EQ(gDet[4].type, 4);
    EXPECT_EQ(gDet[4].count, 2 * levels);
    // Cross, U and outer ties are bent and take a row each; the main and side bars take none.
    EXPECT_EQ(beamAll.docReg.detRows, 3);
}

TEST_F(ColumnEngineTest, FormerInnerMainBarsCountInTheSteelRatio) {
    // 450 × 450: three 32 mm bars per main face; the corner needs 40 mm, so the middle bar of
    // each main face stays as a 32 mm intermediate bar. Its steel belongs to the section:
    // (2 × 12.57 + 8.042 + 1.131) × 20000 / 450² = 3.39 %, above 3 %, which limits the tie
    // spacing of zone 2 (no trial passes with ASW1 = 20) to 300 mm instead of 500 mm.
    kolon[0].hx = kolon[0].hy = 450;
    arm.segments[0].as1 = 20.0f;
    arm.segments[0].as3 = 10.0f;
    // Even at 0.10 m a tie bar would need 20 × 0.10 / 2 = 1.0 cm², more than the 0.785 of the 10
    // mm tie.
    arm.segments[1].asw1 = 20.0f;
    Design();
    ASSERT_EQ(gMsgCount, 0) << Cp1251ToUtf8(gMsgTexts[0]);
    EXPECT_EQ(res.designed, 1);
    EXPECT_EQ(res.mainCount, 2);
    EXPECT_EQ(res.mainDiameter, 40);
    EXPECT_EQ(res.midCount, 1);
    EXPECT_EQ(res.midDiameter, 32);
    EXPECT_EQ(res.sideCount, 1);
    EXPECT_EQ(res.sideDiameter, 12);
    EXPECT_NEAR(res.steelRatio, (2 * 12.57 + 8.042 + 1.131) * 20000 / 202500.0, 1e-4);
    EXPECT_EQ(res.tieDiameter, 10);
    EXPECT_EQ(res.tiePitch1, 400);
    EXPECT_EQ(res.tiePitch2, 300);
}

TEST_F(ColumnEngineTest, LapIsAtLeastTwentyDiametersInFiftyMillimetreSteps) {
    arm.rs = 2300;
    gMaterials.Rb = 215;
    // Two bars at 1 cm² each make 12 mm the choice. Twenty diameters are 240 mm, which the 50 mm
    // step raises to 250.
    arm.segments[0].as1 = 2.0f;
    Design();
    EXPECT_EQ(res.mainDiameter, 12);
    EXPECT_EQ(res.lapLength, 250);
}

TEST_F(ColumnEngineTest, PitchOfFiftyCentimetresIsAccepted) {
    arm.segments[0].as1 = 6.0f;
    // Exactly the limit, 500 mm; the pitch case in the message table fails at 50.1 cm.
    arm.segments[1].sw = 50.0f;
    Design();
    EXPECT_EQ(gMsgCount, 0);
    EXPECT_EQ(res.designed, 1);
}

TEST_F(ColumnEngineTest, FloorDesignedTwiceGivesIdenticalBytes) {
    // Designs a whole floor and collects the raw bytes of the column records, cages, details and
    // floor totals. Running it twice in one process exposes state carried over from the first run
    // as well as bytes that were never set.
    auto run = [this](std::vector<uint8_t>& bytes) {
        ResetProductLists(3, 1, 5, 2);
        std::memset(&beamAll, 0, sizeof beamAll);
        bytes.clear();
        // The pair {6, 0} comes twice so that equal columns have to merge into one cage record.
        const float areas[][2] = {{6, 0}, {10, 6}, {6, 0}, {20, 12}};
        for (int opt = 0; opt < 2; ++opt) {
            gKolonOptionFlag = static_cast<int16_t>(opt);
            for (const auto& a : areas) {
                arm.segments[0].as1 = a[0];
                arm.segments[0].as3 = a[1];
                COLUMNRES r{};
                numbers[0] = 1;
                counts[0] = 1;
                DesignKolon(beamAll, uzel.data(), nullptr, kolon.data(), nullptr, arm, numbers,
                            counts, 1, r);
                const auto* p = reinterpret_cast<const uint8_t*>(&r);
                bytes.insert(bytes.end(), p, p + sizeof r);
            }
        }
        const auto* k = reinterpret_cast<const uint8_t*>(gKar.Data());
        bytes.insert(bytes.end(), k, k + gKar.Count() * sizeof(Kar));
        const auto* d = reinterpret_cast<const uint8_t*>(gDet.Data());
        bytes.insert(bytes.end(), d, d + gDet.Count() * sizeof(Det));
        const auto* b = reinterpret_cast<const uint8_t*>(&beamAll);
        bytes.insert(bytes.end(), b, b + sizeof beamAll);
    };
    std::vector<uint8_t> first, second;
    run(first);
    run(second);
    EXPECT_EQ(first, second);
    // Numbering starts from the values given to ResetProductLists, 3 for marks and 5 for
    // positions.
    EXPECT_EQ(gKar[0].mark, 3);
    EXPECT_EQ(gKar[0].count, 8);  // two equal welded columns, two flat cages each, UnifPer 2
    EXPECT_EQ(gDet[0].position, 5);
}

TEST_F(ColumnEngineTest, FlatCagesDifferingOnlyInZoneLengthMerge) {
    COLUMNRES a{};
    a.mainCount = 2;
    a.mainDiameter = 20;
    a.tieDiameter = 6;
    a.tieCount1 = 3;
    a.tiePitch1 = 400;
    a.tieCount2 = 5;
    a.tiePitch2 = 400;
    a.barLength = 3500;
    // Copied before registration, because registering writes the cage mark into the record.
    COLUMNRES b = a;
    ASSERT_TRUE(RegisterKolonArm(beamAll, arm, a, 1));
    arm.segmentCount = 3;  // the second zone is one pitch longer with a third zone
    ASSERT_TRUE(RegisterKolonArm(beamAll, arm, b, 1));
    EXPECT_EQ(gKar.Count(), 1);
    EXPECT_EQ(b.cageMark, a.cageMark);
    EXPECT_EQ(gKar[0].count, 4);
    // The merged record keeps the zone length of the first cage; the second one would have had 5 ×
    // 400 = 2000.
    EXPECT_EQ(gKar[0].zone2Length, 1600);
}

TEST(ColumnSelectionTest, DiameterPicksAndStepDown) {
    KOLONARM a{};
    a.longDiamCount = 3;
    a.longDiam[0] = 12;
    a.longDiam[1] = 16;
    a.longDiam[2] = 20;
    a.longArea[0] = 1.131f;
    a.longArea[1] = 2.011f;
    a.longArea[2] = 3.142f;
    a.transDiamCount = 2;
    a.transDiam[0] = 6;
    a.transDiam[1] = 8;
    float d = 0, area = 1.5f;
    // Mode 0 searches by area, taking the first bar that is large enough, and writes back both its
    // diameter and its area.
    EXPECT_EQ(PickKolonDiameter(d, 0, a, area), 0);
    EXPECT_EQ(d, 16);
    EXPECT_FLOAT_EQ(area, 2.011f);
    area = 5;
    // No bar reaches 5 cm²: the result is nonzero, and d and area are left at the largest bar.
    EXPECT_EQ(PickKolonDiameter(d, 0, a, area), 3);
    EXPECT_EQ(d, 20);
    EXPECT_FLOAT_EQ(area, 3.142f);
    d = 7;
    area = 9;
    // Mode 1 rounds the diameter up in the transverse list and leaves the area alone; mode 2 below
    // does so in the longitudinal list and sets the area too.
    EXPECT_EQ(PickKolonDiameter(d, 1, a, area), 0);
    EXPECT_EQ(d, 8);
    EXPECT_EQ(area, 9);
    d = 13;
    EXPECT_EQ(PickKolonDiameter(d, 2, a, area), 0);
    EXPECT_EQ(d, 16);
    EXPECT_FLOAT_EQ(area, 2.011f);
    d = 20.4f;
    // 20.4 counts as the 20 mm bar, so the step goes to 16 and not to 20.
    EXPECT_EQ(StepDownKolonDiameter(d, 0, a, area), 0);
    EXPECT_EQ(d, 16);
    d = 12;
    // The smallest bar has nothing below it, and 14 is not in the list; both return 1.
    EXPECT_EQ(StepDownKolonDiameter(d, 0, a, area), 1);
    d = 14;
    EXPECT_EQ(StepDownKolonDiameter(d, 0, a, area), 1);
    d = 16;
    // Mode 1 looks in the transverse list, where 16 does not occur, so d must stay as it was.
    EXPECT_EQ(StepDownKolonDiameter(d, 1, a, area), 1);
    EXPECT_EQ(d, 16);
}

TEST(ColumnSelectionTest, WeldClearanceAndSpacingTables) {
    EXPECT_EQ(PickKolonWeldDiameter(2), 3);
    EXPECT_EQ(PickKolonWeldDiameter(12), 3);
    EXPECT_EQ(PickKolonWeldDiameter(14), 4);
    EXPECT_EQ(PickKolonWeldDiameter(22), 6);
    EXPECT_EQ(PickKolonWeldDiameter(36), 10);
    EXPECT_EQ(PickKolonClearance(25), 50);
    EXPECT_EQ(PickKolonClearance(28), 60);
    EXPECT_EQ(PickKolonClearance(32), 70);
    EXPECT_EQ(PickKolonClearance(36), 80);
    struct Case {
        float d, rs, ratio;
        int lap, tied;
        float spacing;
    } cases[] = {{14, 3750, 1, 1, 0, 100}, {36, 3750, 1, 1, 1, 350}, {36, 3750, 3, 0, 0, 300},
                 {16, 3750, 1, 0, 1, 250}, {16, 3750, 1, 0, 0, 300}, {25, 5200, 1, 0, 1, 300},
                 {25, 5200, 1, 0, 0, 350}, {40, 2300, 1, 0, 0, 500}, {28.5f, 3750, 1, 0, 1, 450}};
    for (const Case& c : cases) {
        // The sentinel shows whether the call wrote a spacing at all.
        float s = -1;
        PickKolonTieSpacing(c.d, s, c.rs, c.ratio, c.lap, c.tied);
        EXPECT_EQ(s, c.spacing) << c.d << " " << c.rs;
    }
    float s = -1;
    PickKolonTieSpacing(20, s, 4200, 1, 0, 0);
    // No spacing is found for an rs of 4200, so the output keeps its old value; a caller has to
    // set it beforehand.
    EXPECT_EQ(s, -1);
}

}  // namespace
