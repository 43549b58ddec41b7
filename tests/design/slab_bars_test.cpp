// Slab bar selection: the cheapest bar and spacing for a strip, widening, distribution bars.
#include "design/slab_bars.h"

#include <gtest/gtest.h>

#include "slab_fixture.h"

namespace {

// Checks bar selection against worked numbers, mostly as rows of input and expected output run
// through parameterized tests. Spacing and diameter are passed by reference, so each test seeds
// them, calls the function, then compares both along with the returned code. The selection
// functions read shared material data, which has to be set before the call; the distribution table
// and the maximum spacing are tested without it.
struct PickCase {
    float width;
    float area;
    float startSpacing;
    float expectDiameter;
    float expectSpacing;
    int expectResult;
};

// GoogleTest builds a new fixture for each row, so the shared materials are set and cleared around
// every one.
class PickPlitaBarsTest : public ::testing::TestWithParam<PickCase> {
protected:
    void SetUp() override { slabtest::SetMaterials(); }
    void TearDown() override { slabtest::ClearShared(); }
};

TEST_P(PickPlitaBarsTest, ChoosesCheapestBar) {
    const PickCase& c = GetParam();
    float s = c.startSpacing;
    float d = 0.0f;
    const int result = PickPlitaBars(c.width, c.area, s, d);
    EXPECT_FLOAT_EQ(d, c.expectDiameter);
    EXPECT_FLOAT_EQ(s, c.expectSpacing);
    EXPECT_EQ(result, c.expectResult);
}

// A strip holds floor(width / spacing) + 1 bars: 1000 mm at 150 mm gives 7, and 7 bars of 10 mm
// make 5.50 cm2. Expected results are 1 where the spacing stays at 400, 0 where it ends at 200 or
// below, and the list count on failure.
INSTANTIATE_TEST_SUITE_P(
    Table, PickPlitaBarsTest,
    ::testing::Values(
        // Nothing required: the smallest bar at the widest spacing (upper range ends at 200 mm).
        PickCase{6000.0f, 0.0f, 400.0f, 6.0f, 400.0f, 1},
        // 3 bars at 400 and at 350 mm carry the same steel: the wider spacing stays.
        PickCase{1000.0f, 0.8f, 400.0f, 6.0f, 400.0f, 1},
        // Lower range: 12/200 (6.79), 10/150 (5.50), 10/125, 8/100 (5.53): 10 at 150 mm.
        PickCase{1000.0f, 5.0f, 400.0f, 10.0f, 150.0f, 0},
        // Panel strip 5670 mm with 3 cm2/m from 200 mm: 8 at 150 mm beats 10 at 200 mm.
        PickCase{5670.0f, 3.0f, 200.0f, 8.0f, 150.0f, 0},
        PickCase{5670.0f, 2.0f, 200.0f, 6.0f, 125.0f, 0},
        // Nothing carries even at 100 mm: diameter left 0, spacing 100, the list count.
        PickCase{1000.0f, 50.0f, 400.0f, 0.0f, 100.0f, 6}));

TEST(PickPlitaBars, EmptyListChoosesNothing) {
    slabtest::SetMaterials();
    // Both pointers are null, so the count of 0 must end the search before any element is read.
    const SlabBarList empty{0, nullptr, nullptr};
    float s = 400.0f;
    float d = 0.0f;
    EXPECT_EQ(PickPlitaBars(empty, 1000.0f, 1.0f, s, d), 1);
    EXPECT_FLOAT_EQ(d, 0.0f);
}

// The spacing passed in equals the maximum, so the incoming 12 mm is dropped and both values are
// chosen anew.
TEST(AdjustPlitaBarSpacing, FreshChoiceAtTheMaximum) {
    slabtest::SetMaterials();
    float s = 200.0f;
    float d = 12.0f;
    EXPECT_EQ(AdjustPlitaBarSpacing(1000.0f, 5.0f, 200.0f, s, d), 0);
    EXPECT_FLOAT_EQ(d, 10.0f);
    EXPECT_FLOAT_EQ(s, 150.0f);
}

TEST(AdjustPlitaBarSpacing, KeepsDiameterAndWidensToFewestBars) {
    slabtest::SetMaterials();
    float s = 150.0f;
    float d = 10.0f;
    // 200: 6 bars, 250: 5, 300: 4, 350 and 400: 3 each (the wider one wins).
    EXPECT_EQ(AdjustPlitaBarSpacing(1000.0f, 2.0f, 400.0f, s, d), 0);
    EXPECT_FLOAT_EQ(d, 10.0f);
    EXPECT_FLOAT_EQ(s, 400.0f);
}

// At 200 mm, 6 bars of 10 mm give 4.71 cm2, short of 5. Both outputs become 0 though the result is
// still 0, so a caller must look at the diameter to notice this outcome.
TEST(AdjustPlitaBarSpacing, ZerosWhenNoWiderSpacingCarries) {
    slabtest::SetMaterials();
    float s = 150.0f;
    float d = 10.0f;
    EXPECT_EQ(AdjustPlitaBarSpacing(1000.0f, 5.0f, 400.0f, s, d), 0);
    EXPECT_FLOAT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(d, 0.0f);
}

// Even 11 bars of 16 mm give only about 22 of the 50 cm2. The result 6 is the sole sign that the
// returned bars fall short.
TEST(AdjustPlitaBarSpacing, FreshChoiceThatFitsNothingTakesTheLargest) {
    slabtest::SetMaterials();
    float s = 200.0f;
    float d = 8.0f;
    EXPECT_EQ(AdjustPlitaBarSpacing(1000.0f, 50.0f, 200.0f, s, d), 6);
    EXPECT_FLOAT_EQ(d, 16.0f);
    EXPECT_FLOAT_EQ(s, 100.0f);
}

struct DistCase {
    float diameter;
    float spacing;
    float expectDiameter;
    float expectSpacing;
};

class DistributionTest : public ::testing::TestWithParam<DistCase> {};

TEST_P(DistributionTest, TableEntry) {
    const DistCase& c = GetParam();
    float d = 0.0f;
    float s = 0.0f;
    DistributionTableEntry(c.diameter, c.spacing, d, s);
    EXPECT_FLOAT_EQ(d, c.expectDiameter);
    EXPECT_FLOAT_EQ(s, c.expectSpacing);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DistributionTest,
    ::testing::Values(DistCase{25.0f, 125.0f, 10.0f, 200.0f}, DistCase{7.0f, 200.0f, 8.0f, 200.0f},
                      DistCase{12.0f, 100.0f, 6.0f, 250.0f}, DistCase{14.0f, 200.0f, 6.0f, 300.0f},
                      DistCase{8.0f, 150.0f, 4.0f, 350.0f}, DistCase{3.0f, 400.0f, 3.0f, 400.0f}));

TEST(PickDistributionBars, MatchesTheSecondClassList) {
    slabtest::SetMaterials();
    float d = 0.0f;
    float s = 0.0f;
    std::int16_t flag = 0;
    EXPECT_EQ(PickDistributionBars(12.0f, 150.0f, d, s, flag), 0);
    EXPECT_FLOAT_EQ(d, 6.0f);
    EXPECT_FLOAT_EQ(s, 350.0f);
    EXPECT_EQ(flag, 1);
}

// The result 2 and the flag still at 0 tell this fallback from a match, which gives 0 and sets the
// flag to 1.
TEST(PickDistributionBars, BeyondTheListTakesTheLargestAndLeavesTheFlag) {
    slabtest::SetMaterials();
    float d = 0.0f;
    float s = 0.0f;
    std::int16_t flag = 0;
    EXPECT_EQ(PickDistributionBars(20.0f, 100.0f, d, s, flag), 2);
    EXPECT_FLOAT_EQ(d, 8.0f);
    EXPECT_FLOAT_EQ(s, 200.0f);
    EXPECT_EQ(flag, 0);
}

// The expected values agree with 1.5 times the thickness, rounded down to a 50 mm step and capped
// at 400: 250 gives 375, hence 350.
TEST(PlitaMaxSpacing, ByThickness) {
    EXPECT_FLOAT_EQ(PlitaMaxSpacing(150.0f), 200.0f);
    EXPECT_FLOAT_EQ(PlitaMaxSpacing(160.0f), 200.0f);
    EXPECT_FLOAT_EQ(PlitaMaxSpacing(200.0f), 300.0f);
    EXPECT_FLOAT_EQ(PlitaMaxSpacing(250.0f), 350.0f);
    EXPECT_FLOAT_EQ(PlitaMaxSpacing(400.0f), 400.0f);
}

}  // namespace
