// Bottom slab design: top-steel check, edge trimming, bar passes and the mesh or bar layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/messages.h"
#include "design/slab_engine.h"
#include "design/slab_holes.h"
#include "platform/cp1251.h"
#include "records/slab_records.h"
#include "slab_fixture.h"
#include "tests/support/packed_value.h"

namespace {

using slabtest::Floor;

// Each case starts from the fixture's SetUp, which restores the A-III materials, empties the
// product lists and zeroes the message counters, so exact message counts can be checked.
// SlabDesign points into the Floor's vectors, so the Floor must outlive it and must not grow after
// Design.
class SlabBottomTest : public slabtest::SlabTest {};

// Looks at the raw bytes, so one nonzero byte in a field fails it. Design clears the results and
// the plate totals, so an all-zero record afterwards means the engine left nothing in it.
bool AllZero(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != 0) return false;
    return true;
}

TEST_F(SlabBottomTest, TrimsEdgesToBeamFacesAndSetsArea) {
    Floor f;
    slabtest::FramedSlab(f);
    SlabDesign dz = f.Design(false);
    // TrimPlitaEdges is called directly here, so the test builds the floor itself; the tests that
    // go through DesignSlabs do not.
    dz.floor.Build();
    PLATERES r{};
    r.nodeA = 4;
    r.nodeB = 3;
    r.nodeC = 2;
    r.nodeD = 1;
    // Result coordinates start at the upper left of the plan with Y running down, so node A at (0,
    // 4.8) has yA 0 and node C at (6, 0) has yC 4.8.
    r.xA = 0.0f;
    r.yA = 0.0f;
    r.xC = 6.0f;
    r.yC = 4.8f;
    TrimPlitaEdges(dz.floor, r);
    // Half of the 300 mm beam plus 15 mm: 0.150 + 0.015 = 0.165. The area below is taken between
    // the beam faces without the 15 mm, 6 - 0.3 by 4.8 - 0.3.
    EXPECT_NEAR(r.xA, 0.165f, 1e-5);
    EXPECT_NEAR(r.yA, 0.165f, 1e-5);
    EXPECT_NEAR(r.xC, 5.835f, 1e-5);
    EXPECT_NEAR(r.yC, 4.635f, 1e-5);
    EXPECT_NEAR(r.area, 5.7f * 4.5f, 1e-4);
}

TEST_F(SlabBottomTest, WallOfOtherKindTrimsOverTheBearing) {
    // Slab on a masonry wall 380 mm thick along its top edge, free elsewhere.
    Floor f;
    f.Node(1, 0.0f, 0.0f);
    f.Node(2, 6.0f, 0.0f);
    f.Node(3, 6.0f, 4.8f);
    f.Node(4, 0.0f, 4.8f);
    f.Wall(1, {4, 3}, 380.0f, 0.0f, 1);
    // The reference points into the slabs vector, so set the bearing before another Slab call can
    // move the storage.
    PLITA& s = f.Slab(1, 4, 3, 2, 1, 160.0f, 2.5f, 3.0f, 2.0f);
    s.aAB = 120.0f;
    SlabDesign dz = f.Design(false);
    dz.floor.Build();
    PLATERES r{};
    r.nodeA = 4;
    r.nodeB = 3;
    r.nodeC = 2;
    r.nodeD = 1;
    r.xC = 6.0f;
    r.yC = 4.8f;
    r.bearing[0] = 120.0f;
    TrimPlitaEdges(dz.floor, r);
    // Face 0.19 - 0.12 = 0.07; the mesh edge 15 mm inside the bearing.
    EXPECT_NEAR(r.yA, 0.19f - 0.12f + 0.015f, 1e-5);
    // A free edge has no face to trim to, so only the 15 mm comes off. The area again ignores that
    // margin and loses just the 0.07 m strip at the wall.
    EXPECT_NEAR(r.xA, 0.015f, 1e-5);
    EXPECT_NEAR(r.xC, 5.985f, 1e-5);
    EXPECT_NEAR(r.yC, 4.785f, 1e-5);
    EXPECT_NEAR(r.area, 6.0f * (4.8f - 0.07f), 1e-4);
}

TEST_F(SlabBottomTest, LappedMeshesAcrossTheMainDirection) {
    Floor f;
    slabtest::FramedSlab(f);
    f.arms.clear();  // no support runs: the steel totals hold the bottom meshes only
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    const PLATERES& r = f.results[0];
    EXPECT_EQ(r.designed, 1);
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.mainDir, 0);
    // From the trimmed edges: 5.835 - 0.165 = 5.67 m.
    EXPECT_NEAR(r.spanX, 5670.0f, 0.01f);
    EXPECT_NEAR(r.spanY, 4470.0f, 0.01f);
    EXPECT_FLOAT_EQ(r.d1, 8.0f);
    EXPECT_FLOAT_EQ(r.s1, 150.0f);
    EXPECT_FLOAT_EQ(r.d2, 6.0f);
    EXPECT_FLOAT_EQ(r.s2, 125.0f);
    EXPECT_EQ(r.secondClass, 0);
    EXPECT_EQ(r.meshes, 2);
    // Two meshes of 2360 mm less one lap of 250 mm cover the 4470 mm span exactly.
    EXPECT_FLOAT_EQ(r.lap, 250.0f);
    // Length is spaces times step plus both end projections: 45 x 125 + 2 x 55 = 5735, and for the
    // other side 15 x 150 + 2 x 55 = 2360.
    EXPECT_FLOAT_EQ(r.len1, 5735.0f);
    EXPECT_FLOAT_EQ(r.len2, 2360.0f);
    EXPECT_EQ(r.spacesA, 45);
    EXPECT_EQ(r.spacesB, 15);
    EXPECT_FLOAT_EQ(r.over1, 55.0f);
    EXPECT_FLOAT_EQ(r.over2, 55.0f);
    EXPECT_EQ(r.extraBars, 0);
    const float m = kSteelMassFactorValue;
    // Mass of one mesh: d squared over 4 is 16 for 8 mm and 9 for 6 mm, and the bar counts are one
    // more than the spaces, 15 + 1 and 45 + 1.
    EXPECT_NEAR(r.mass1, m * (16 * 16 * 5735.0f + 46 * 9 * 2360.0f), 1e-3);
    // Steel of both meshes: 8 mm working bars and 6 mm cross bars, both of the working list.
    EXPECT_NEAR(f.plateM.massMain[1], 16 * m * 16 * 5735.0f * 2, 0.01);
    // The totals are indexed by place in diaMain, where 0 is 6 mm and 1 is 8 mm; the final 2 is
    // the number of meshes.
    EXPECT_NEAR(f.plateM.massMain[0], 9 * m * 46 * 2360.0f * 2, 0.01);
    EXPECT_EQ(f.plateM.bottomDone, 1);
    // Stays at 1 although the slab takes two meshes, so it is not a count of pieces.
    EXPECT_EQ(f.plateM.meshCount, 1);
    EXPECT_NEAR(f.plateM.concreteVolume, 25.65f * 0.16f, 1e-4);
    EXPECT_EQ(gMsgCount, 0);
}

TEST_F(SlabBottomTest, SingleMeshWhenNarrowerThanTheMeshWidth) {
    Floor f;
    slabtest::Frame(f, 0.0f, 0.0f, 3.0f, 2.4f);
    f.Slab(1, 4, 3, 2, 1, 160.0f, 2.5f, 3.0f, 2.0f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    const PLATERES& r = f.results[0];
    EXPECT_FLOAT_EQ(r.d1, 8.0f);
    EXPECT_FLOAT_EQ(r.s1, 150.0f);
    EXPECT_FLOAT_EQ(r.d2, 6.0f);
    EXPECT_FLOAT_EQ(r.s2, 125.0f);
    // The span across the working bars is 2.4 - 0.33 = 2.07 m, within the fixture's default 3 m
    // mesh width, so nothing is lapped.
    EXPECT_EQ(r.meshes, 1);
    EXPECT_FLOAT_EQ(r.lap, 0.0f);
    EXPECT_FLOAT_EQ(r.len1, 2675.0f);
    EXPECT_FLOAT_EQ(r.len2, 2070.0f);
    EXPECT_EQ(r.spacesA, 21);
    EXPECT_EQ(r.spacesB, 13);
    EXPECT_FLOAT_EQ(r.over1, 25.0f);
    EXPECT_FLOAT_EQ(r.over2, 60.0f);
    EXPECT_NEAR(r.mass1, kSteelMassFactorValue * (14 * 16 * 2675.0f + 22 * 9 * 2070.0f), 1e-3);
}

TEST_F(SlabBottomTest, SlabsWithin20PercentShareBarsAndLighterOnesWiden) {
    Floor f;
    // 2.7 lies 10 percent below the heaviest slab and 2.3 lies 23 percent below. Bars 8/150 give
    // 0.503 / 0.15 = 3.35 cm2/m and 8/200 give 2.52, which is enough for 2.3 only.
    slabtest::ThreePanels(f, 3.0f, 2.7f, 2.3f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    EXPECT_FLOAT_EQ(f.results[0].d1, 8.0f);
    EXPECT_FLOAT_EQ(f.results[0].s1, 150.0f);
    EXPECT_FLOAT_EQ(f.results[1].d1, 8.0f);
    EXPECT_FLOAT_EQ(f.results[1].s1, 150.0f);
    EXPECT_FLOAT_EQ(f.results[2].d1, 8.0f);
    EXPECT_FLOAT_EQ(f.results[2].s1, 200.0f);
}

TEST_F(SlabBottomTest, ShortLapAddsTwoWorkingBarsPerMesh) {
    // 6/200 both ways: the 250 mm lap is shorter than 200 + 80, the cross-bar end projection.
    Floor f;
    // The requirement of 1.4 just fits 6/200, which gives 0.283 / 0.2 = 1.415 cm2/m.
    slabtest::FramedSlab(f, 2.5f, 1.4f, 1.0f);
    f.arms.clear();
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    const PLATERES& r = f.results[0];
    EXPECT_FLOAT_EQ(r.d1, 6.0f);
    EXPECT_FLOAT_EQ(r.s1, 200.0f);
    EXPECT_FLOAT_EQ(r.s2, 200.0f);
    EXPECT_EQ(r.meshes, 2);
    EXPECT_EQ(r.spacesB, 11);
    EXPECT_FLOAT_EQ(r.over2, 80.0f);
    EXPECT_FLOAT_EQ(r.lap, 250.0f);
    EXPECT_EQ(r.extraBars, 1);
    EXPECT_FLOAT_EQ(r.len1, 5760.0f);
    // The 14 working bars are spacesB + 1 = 12 plus the two added ones; the cross bars get no
    // addition.
    EXPECT_NEAR(r.mass1, kSteelMassFactorValue * 9 * (14 * r.len1 + (r.spacesA + 1) * r.len2),
                1e-3);
}

TEST_F(SlabBottomTest, SmallSecondaryRequirementTakesDistributionBars) {
    Floor f;
    slabtest::FramedSlab(f, 2.5f, 3.0f, 0.05f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    const PLATERES& r = f.results[0];
    EXPECT_FLOAT_EQ(r.d1, 8.0f);
    EXPECT_FLOAT_EQ(r.s1, 150.0f);
    // This diameter comes from diaTrans, where 4 mm has index 1, and the mass check below reads
    // that same index.
    EXPECT_FLOAT_EQ(r.d2, 4.0f);
    EXPECT_FLOAT_EQ(r.s2, 350.0f);
    EXPECT_EQ(r.secondClass, 1);
    // Cross bars of the second class are counted in the second-class masses.
    EXPECT_GT(FieldValue(f.plateM.massSecond[1]), 0.0f);
}

TEST_F(SlabBottomTest, MainDirectionStaysXWhenYExceedsByLessThanTheTolerance) {
    Floor f;
    // Y exceeds X by 0.00005 here and by 0.01 in the second floor, so the tolerance must lie
    // between the two.
    slabtest::FramedSlab(f, 2.5f, 3.0f, 3.00005f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    EXPECT_EQ(f.results[0].mainDir, 0);

    Floor g;
    slabtest::FramedSlab(g, 2.5f, 3.0f, 3.01f);
    SlabDesign dz2 = g.Design(false);
    DesignSlabs(dz2);
    EXPECT_EQ(g.results[0].mainDir, 1);
}

TEST_F(SlabBottomTest, MissingEdgeTopSteelIsReportedOncePerSlabNumber) {
    Floor f;
    slabtest::ThreePanels(f, 3.0f, 3.0f, 3.0f);
    // Renumber before Design, which collects the distinct slab numbers; here the list becomes 1
    // and 3.
    f.slabs[1].number = 1;  // panels 1 and 2 share number 1
    f.slabs[0].areas.asxTop[1] = 0.0f;
    f.slabs[1].areas.asxTop[1] = 0.0f;
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    ASSERT_EQ(gMsgCount, 1);
    EXPECT_EQ(gMsgIds[0], 10021);
    EXPECT_EQ(gMsgError, 1);
    // Both panels of the failed number stay empty, while slab 3 is still designed: an error on one
    // number does not stop the others.
    EXPECT_TRUE(AllZero(&f.results[0], sizeof(PLATERES)));
    EXPECT_TRUE(AllZero(&f.results[1], sizeof(PLATERES)));
    EXPECT_EQ(f.results[2].designed, 1);
}

TEST_F(SlabBottomTest, SlabWithoutAnySteelIsSkippedQuietly) {
    Floor f;
    // The top steel is zero too, yet no missing-steel message appears. The slab is left out of the
    // totals altogether, its concrete included.
    slabtest::FramedSlab(f, 0.0f, 0.0f, 0.0f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    EXPECT_EQ(gMsgCount, 0);
    EXPECT_TRUE(AllZero(&f.results[0], sizeof(PLATERES)));
    EXPECT_TRUE(AllZero(&f.plateM, sizeof(PlateM)));
}

TEST_F(SlabBottomTest, MeshOfFewerThanTwoBarsIsADesignError) {
    Floor f;
    // Between the trimmed edges only 450 - 330 = 120 mm remain, less than one 150 mm step, so two
    // working bars cannot fit.
    slabtest::Frame(f, 0.0f, 0.0f, 6.0f, 0.45f);
    f.Slab(7, 4, 3, 2, 1, 160.0f, 2.5f, 3.0f, 2.0f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    ASSERT_EQ(gMsgCount, 1);
    EXPECT_EQ(gMsgIds[0], 10090);
    EXPECT_EQ(gMsgError, 1);
    EXPECT_TRUE(AllZero(&f.results[0], sizeof(PLATERES)));
}

TEST_F(SlabBottomTest, FloorBeyondAThousandMetresIsFramedFromItsNodes) {
    Floor f;
    slabtest::Frame(f, -1500.0f, 2000.0f, 6.0f, 4.8f);
    f.Slab(1, 4, 3, 2, 1, 160.0f, 2.5f, 3.0f, 2.0f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    // The plan size is the extent of the nodes, and result coordinates are counted from the plan
    // corner, not from the origin. Floats near 2000 are about 0.0001 apart, hence the wider
    // tolerance.
    EXPECT_NEAR(gSlabPlanWidth, 6.0f, 1e-3);
    EXPECT_NEAR(gSlabPlanHeight, 4.8f, 1e-3);
    EXPECT_NEAR(f.results[0].xA, 0.165f, 1e-3);
    EXPECT_NEAR(f.results[0].yA, 0.165f, 1e-3);
    EXPECT_NEAR(f.results[0].yC, 4.635f, 1e-3);
}

TEST_F(SlabBottomTest, SeparateBarsRunIntoBeamsAndWalls) {
    // Left edge on a beam, right edge on an RC wall 200 mm thick, top on a masonry wall, bottom
    // free; working bars along X.
    Floor f;
    f.Node(1, 0.0f, 0.0f);
    f.Node(2, 6.0f, 0.0f);
    f.Node(3, 6.0f, 4.8f);
    f.Node(4, 0.0f, 4.8f);
    f.Beam(3, 1, 4, 300.0f);
    // The 25 mm cover given here limits how far bars enter the beam: 300 - 25 = 275.
    f.BeamLine(3, {1, 4}, 25.0f);
    f.Wall(1, {2, 3}, 200.0f, 0.0f, 0);
    f.Wall(2, {4, 3}, 380.0f, 0.0f, 1);
    PLITA& s = f.Slab(1, 4, 3, 2, 1, 160.0f, 2.5f, 3.0f, 2.0f);
    s.aAB = 120.0f;
    SlabDesign dz = f.Design(true);
    DesignSlabs(dz);
    const PLATERES& r = f.results[0];
    ASSERT_EQ(r.designed, 1);
    // Edges: D-A at the beam face 0.15, B-C at the wall face 5.9; A-B back over the bearing to
    // 0.19 - 0.12 = 0.07, C-D stays.
    EXPECT_NEAR(r.xA, 0.15f, 1e-5);
    EXPECT_NEAR(r.xC, 5.9f, 1e-5);
    EXPECT_NEAR(r.yA, 0.07f, 1e-5);
    EXPECT_NEAR(r.yC, 4.8f, 1e-5);
    EXPECT_NEAR(r.area, 5.75f * 4.73f, 1e-3);
    // Taken from the result so the checks hold for the diameter chosen. At 8 mm, 15 d is 120,
    // below both limits, and len1 would be 5750 + 240 = 5990.
    const float d1 = r.d1;
    // Into the beam by min(15 d, 300 - 25), into the wall by min(15 d, 185).
    EXPECT_FLOAT_EQ(r.allowLeft, std::min(15.0f * d1, 275.0f));
    EXPECT_FLOAT_EQ(r.allowRight, std::min(15.0f * d1, 185.0f));
    // Negative allowances shorten the bar: at the masonry wall and the free edge it stops 15 mm
    // inside the slab edge.
    EXPECT_FLOAT_EQ(r.allowTop, -15.0f);
    EXPECT_FLOAT_EQ(r.allowBottom, -15.0f);
    EXPECT_FLOAT_EQ(r.len1, 5750.0f + r.allowLeft + r.allowRight);
    EXPECT_FLOAT_EQ(r.len2, 4730.0f - 30.0f);
    // The cast drops a partial step, so 4730 mm at 150 mm would give 31 spaces.
    EXPECT_EQ(r.spacesA, static_cast<int>(r.spanY / r.s1));
    EXPECT_EQ(r.spacesB, static_cast<int>(r.spanX / r.s2));
    EXPECT_FLOAT_EQ(r.hooks, 0.0f);
    // With separate bars mass1 is the mass of a single bar, whereas for meshes it is that of a
    // whole mesh.
    EXPECT_NEAR(r.mass1, d1 * d1 / 4 * kSteelMassFactorValue * r.len1, 1e-5);
}

TEST_F(SlabBottomTest, PlainBarsGetHooksInTheirMass) {
    // Replaces the A-III set by SetUp, so it must run before the design. Only the class name
    // differs; diameters, areas and strengths are the same.
    slabtest::SetMaterials("A-I");
    Floor f;
    slabtest::FramedSlab(f);
    SlabDesign dz = f.Design(true);
    DesignSlabs(dz);
    const PLATERES& r = f.results[0];
    ASSERT_EQ(r.designed, 1);
    // The hooks add 15 d to the length used for the mass, 120 mm for an 8 mm bar, and are kept
    // apart from len1.
    EXPECT_FLOAT_EQ(r.hooks, 15.0f * r.d1);
    EXPECT_NEAR(r.mass1, r.d1 * r.d1 / 4 * kSteelMassFactorValue * (r.len1 + r.hooks), 1e-5);
}

}  // namespace

namespace {

class SlabMessageTest : public slabtest::SlabTest {};

// Message texts are held in CP1251 while the literals here are UTF-8, so they are converted before
// comparing.
std::string Text(int i) { return Cp1251ToUtf8(gMsgTexts[i]); }

TEST_F(SlabMessageTest, TopSteelMissingNamesTheSlabAndDirection) {
    Floor f;
    slabtest::FramedSlab(f);
    // A small nonzero area also counts as missing, so the check is not a plain comparison with
    // zero.
    f.slabs[0].areas.asyTop[2] = 0.01f;
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    ASSERT_EQ(gMsgCount, 1);
    EXPECT_EQ(Text(0),
              "ОШИБКА. В плите Пм1, узлы 4, 3, 2, 1\n изменить сечение арматуры (верх) в "
              "направлении Y.");
}

TEST_F(SlabMessageTest, LargestDiameterNotesOfMeshesAndSupports) {
    Floor f;
    // Even 16/100 gives only 2.011 x 10 = 20.1 cm2/m against the 50 required, so the choice ends
    // at the largest diameter. One note for the bottom and one for each of the four beam lines
    // make five.
    slabtest::FramedSlab(f, 50.0f, 50.0f, 2.0f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    EXPECT_FLOAT_EQ(f.results[0].d1, 16.0f);
    EXPECT_FLOAT_EQ(f.results[0].s1, 100.0f);
    ASSERT_EQ(gMsgCount, 5);
    EXPECT_EQ(gMsgIds[0], 10076);
    EXPECT_EQ(Text(0),
              "При конструировании нижних сеток плиты 1 для рабочей арматуры\n выбран "
              "максимально допустимый диаметр сортамента A-III (16 мм).");
    // Every support run after a forced choice is chosen afresh and noted again.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(gMsgIds[i], 10074);
    EXPECT_EQ(Text(1),
              "При конструировании сеток на опоре между узлами 1 и 2 для рабочей\n арматуры "
              "выбран максимально допустимый диаметр сортамента A-III (16 мм).");
    // These are notes: the messages are counted but the error flag stays clear.
    EXPECT_EQ(gMsgError, 0);
}

TEST_F(SlabMessageTest, DistributionBeyondTheSecondClassListIsNoted) {
    slabtest::SetMaterials();
    // Must follow SetMaterials, which clears the whole record and would restore all five
    // diameters.
    gMaterials.countTrans = 2;  // Bp-I 3 and 4 only
    Floor f;
    slabtest::FramedSlab(f, 2.5f, 12.0f, 0.05f);
    f.arms.clear();
    SlabDesign dz = f.Design(true);
    DesignSlabs(dz);
    ASSERT_GE(gMsgCount, 1);
    EXPECT_EQ(gMsgIds[0], 10081);
    // rfind with position 0 matches only at the start, so text after this prefix is left
    // unchecked.
    EXPECT_EQ(Text(0).rfind("При конструировании стержнями низа плиты 1 для распределительной "
                            "арматуры\n выбран максимально допустимый диаметр сортамента Bp-I (4 "
                            "мм).",
                            0),
              0u);
}

}  // namespace
