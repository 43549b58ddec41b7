// Tests of the detailing rules: hook legs, weld diameters, diameter picks and steel-mass booking.
#include "design/detailing.h"

#include <gtest/gtest.h>

#include "design/des_input_build.h"
#include "records/input_records.h"

namespace {

TEST(DetailingTest, HookLegByBandsOfBothDiameters) {
    struct Case {
        float d, dw, leg;
    } cases[] = {{12, 6, 75},  {27.9f, 11.9f, 75}, {27, 12, 90},  {28, 8, 90},  {28, 12, 105},
                 {35, 10, 90}, {36, 10, 105},      {36, 12, 120}, {40, 14, 120}};
    for (const Case& c : cases) EXPECT_EQ(PickDetailLength(c.d, c.dw), c.leg) << c.d << " " << c.dw;
}

TEST(DetailingTest, WeldDiameterByLongitudinalBand) {
    struct Case {
        float d, dw;
    } cases[] = {{6, 3},  {12, 3}, {14, 4}, {16, 4},  {18, 5}, {20, 5},
                 {22, 6}, {25, 8}, {32, 8}, {36, 10}, {40, 10}};
    for (const Case& c : cases) {
        // Starting from an impossible value makes a band that writes nothing fail the comparison
        // below.
        float dw = -1;
        PickWeldDiameter(c.d, dw);
        EXPECT_EQ(dw, c.dw) << c.d;
    }
    // A diameter under the smallest band leaves the output as it was, so a caller has to
    // initialise it.
    float untouched = 7;
    PickWeldDiameter(2, untouched);
    EXPECT_EQ(untouched, 7);
}

TEST(DetailingTest, ListPickTakesFirstSufficientOrLargest) {
    const int16_t list[25] = {10, 12, 16, 20};
    // The diameter goes in as the required size and comes back as the chosen one; 0 means an entry
    // was large enough, otherwise the result is the position of the last usable entry, counted
    // from 1.
    float d = 13;
    EXPECT_EQ(PickListDiameter(d, 4, list), 0);
    EXPECT_EQ(d, 16);
    d = 12;
    EXPECT_EQ(PickListDiameter(d, 4, list), 0);
    EXPECT_EQ(d, 12);
    d = 21;
    EXPECT_EQ(PickListDiameter(d, 4, list), 4);
    EXPECT_EQ(d, 20);
    // A count of zero is handled as one: the first entry is taken, yet the result is the not-found
    // code even though 10 would cover 5.
    d = 5;
    EXPECT_EQ(PickListDiameter(d, 0, list), 1);
    EXPECT_EQ(d, 10);
    // A damaged count is held to the room of the list.
    d = 100;
    // Only four entries are initialised and the rest are zero, so holding 300 to 25 ends on the
    // zero in the last place.
    EXPECT_EQ(PickListDiameter(d, 300, list), 25);
    EXPECT_EQ(d, 0);
}

TEST(DetailingTest, AddBarMassBooksUnderTruncatedDiameterOnly) {
    const int16_t list[25] = {10, 12, 16};
    float masses[25] = {};
    // The list is searched with 12, but the mass comes from the full 12.7, as the expected value
    // shows.
    AddBarMass(3, list, masses, 12.7f, 1000.0f);
    const float half = 12.7f / 2.0f;
    EXPECT_FLOAT_EQ(masses[1], half * gSteelMassFactor * half * 1000.0f);
    // 14 is missing from the list, and in the next call 16 lies beyond the count of 2, so neither
    // may reach the neighbouring slots.
    AddBarMass(3, list, masses, 14, 1000.0f);
    AddBarMass(2, list, masses, 16, 1000.0f);
    EXPECT_EQ(masses[0], 0.0f);
    EXPECT_EQ(masses[2], 0.0f);
    // 1 m of a 12 mm bar weighs 0.888 kg.
    float row[25] = {};
    AddBarMass(3, list, row, 12, 1000.0f);
    EXPECT_NEAR(row[1], 0.888, 0.001);
}

// The beams and the slabs multiply a bar mass out in different orders; a 25 mm bar shows that the
// two 32-bit results differ, so folding one order into the other would change stored masses.
TEST(DetailingTest, BarMassKeepsTheOrderOfEachEngine) {
    // Whether the two orders round differently depends on the factor, so this shared global is set
    // before the comparison.
    gSteelMassFactor = kSteelMassFactorValue;
    const float f = gSteelMassFactor;
    const float beam = BarMass(25.0f, 1000.0f);
    const float slab = BarMass(25.0f, 1000.0f, kSquareOverFour);
    // Multiplication runs left to right and rounds at each step, so regrouping these factors would
    // break the exact equality.
    EXPECT_EQ(beam, 12.5f * f * 12.5f * 1000.0f);
    EXPECT_EQ(slab, 156.25f * f * 1000.0f);
    EXPECT_NE(beam, slab);
    // 1 m of a 12 mm bar weighs 0.888 kg in both.
    EXPECT_NEAR(BarMass(12.0f, 1000.0f), 0.888, 0.001);
    EXPECT_NEAR(BarMass(12.0f, 1000.0f, kSquareOverFour), 0.888, 0.001);
}

TEST(DetailingTest, FloorMassKeepsItsOwnAscendingDiameterList) {
    int16_t count = 0;
    int16_t diameters[25] = {};
    float masses[25] = {};
    // Booking 16, 10, 25 and 16 again makes 10 slide in ahead of 16; the masses must shift
    // together with their diameters, and the repeat adds to the existing slot.
    EXPECT_TRUE(BookFloorMass(count, diameters, masses, 16, 1000));
    EXPECT_TRUE(BookFloorMass(count, diameters, masses, 10, 1000));
    EXPECT_TRUE(BookFloorMass(count, diameters, masses, 25, 1000));
    EXPECT_TRUE(BookFloorMass(count, diameters, masses, 16, 1000));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(diameters[0], 10);
    EXPECT_EQ(diameters[1], 16);
    EXPECT_EQ(diameters[2], 25);
    EXPECT_FLOAT_EQ(masses[0], BarMass(10, 1000));
    EXPECT_FLOAT_EQ(masses[1], 2 * BarMass(16, 1000));
    EXPECT_FLOAT_EQ(masses[2], BarMass(25, 1000));
    EXPECT_FALSE(BookFloorMass(count, diameters, masses, 0.5f, 1000));
    for (int d = 30; count < 25; ++d) BookFloorMass(count, diameters, masses, d, 1);
    // A full list refuses a new diameter but still accepts 16, which needs no new slot.
    EXPECT_FALSE(BookFloorMass(count, diameters, masses, 5, 1));
    EXPECT_TRUE(BookFloorMass(count, diameters, masses, 16, 1));
    EXPECT_EQ(count, 25);
}

}  // namespace

namespace {

TEST(DetailingTest, BentTieLengths) {
    float out = -1;
    // Mode 0 is the plain rectangle, 2 · (300 + 400 + 75), and leaves the side output alone.
    EXPECT_EQ(CalcStirrupLength(300, 400, 75, 0, out, 0), 1550);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(CalcStirrupLength(300, 400, 75, 0, out, 1), 1150);
    // The slanted side spans half of each dimension: √(150² + 200²) = 250, giving 2 · (2 · 250 +
    // 75) = 1150.
    EXPECT_EQ(out, 250);
    // Diagonal √(300² + 300²) = 424.26 goes up to 426.
    EXPECT_EQ(CalcStirrupLength(300, 400, 75, 100, out, 2), 2 * (2 * 426 + 100 + 75));
    // Slanted lengths go up to the next even number, here 426 rather than 425, so this half stays
    // whole.
    EXPECT_EQ(out, 213);
    out = -1;
    EXPECT_EQ(CalcUBarLength(300, 400, 75, 0, out, 0), 550);
    EXPECT_EQ(out, -1);
    // √(300² + 200²) = 360.56 goes up to 362.
    EXPECT_EQ(CalcUBarLength(300, 400, 75, 0, out, 1), 2 * (362 + 75));
    EXPECT_EQ(out, 362);
    // √(300² + 150²) = 335.41 goes up to 336.
    EXPECT_EQ(CalcUBarLength(300, 400, 75, 100, out, 2), 2 * 336 + 100 + 150);
    EXPECT_EQ(out, 336);
}

}  // namespace

namespace {

TEST(DetailingTest, RecordListsPickByModeWithTheirNotFoundCodes) {
    BALKAARM arm{};
    arm.longDiamCount = 2;
    arm.longDiam[0] = 12;
    arm.longDiam[1] = 16;
    arm.transDiamCount = 2;
    arm.transDiam[0] = 6;
    arm.transDiam[1] = 8;
    float d = 7;
    EXPECT_EQ(PickBalkaDiameter(d, 1, arm), 0);
    EXPECT_EQ(d, 8);
    // Mode 0 searches the longitudinal list and mode 1 the transverse one; when nothing suffices,
    // the last entry is taken and its count returned.
    d = 18;
    EXPECT_EQ(PickBalkaDiameter(d, 0, arm), 2);
    EXPECT_EQ(d, 16);
    MATERIALS m{};
    m.countMain = 2;
    m.diaMain[0] = 8;
    m.diaMain[1] = 10;
    m.countTrans = 1;
    m.diaTrans[0] = 5;
    d = 9;
    EXPECT_EQ(PickCatalogDiameter(d, 0, m), 0);
    EXPECT_EQ(d, 10);
    d = 12;
    EXPECT_EQ(PickCatalogDiameter(d, 0, m), 2);
    EXPECT_EQ(d, 10);
    d = 6;
    EXPECT_EQ(PickCatalogDiameter(d, 1, m), 1);
    EXPECT_EQ(d, 5);
    m.countTrans = 0;
    d = 6;
    // Mode 3 does not fall back on the main list, which would have offered 8.
    EXPECT_EQ(PickCatalogDiameter(d, 3, m), 1);
    EXPECT_EQ(d, 6) << "an empty list leaves the diameter";
}

}  // namespace
