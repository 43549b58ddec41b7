// Registration of slab products: merging of meshes and bars, marks, slab lists, bent details.
#include "design/slab_register.h"

#include <gtest/gtest.h>

#include <cstring>

#include "design/products.h"
#include "design/slab_engine.h"
#include "records/slab_records.h"
#include "slab_fixture.h"
#include "tests/support/packed_value.h"

namespace {

using slabtest::Floor;

// Checks how slab steel is entered in the shared lists, welded meshes in gNet and separate bars in
// gDet, where equal products share one mark and add up their counts. Some tests take a whole floor
// through DesignSlabs; others build support runs by hand and pass them straight to
// RegisterPlitaArm. Both lists outlast a design, so a test that designs a second floor empties
// them with ResetLists in between. Mesh marks count from 1, so mark 1 is gNet[0].
class SlabRegisterTest : public slabtest::SlabTest {};

// A support run of a beam with one mesh, ready for the support stage.
PltV SupportRun(int slab1, int slab2, float s2) {
    // Zeroed first, so the side-2 mesh fields stay empty and the run carries a single mesh type.
    PltV r{};
    r.slab1 = static_cast<std::int16_t>(slab1);
    r.slab2 = static_cast<std::int16_t>(slab2);
    r.lengthMm = 6135.0f;
    r.d1 = 8.0f;
    r.s1 = 200.0f;
    r.over1 = 165.0f;
    r.nw = 16;
    r.d2 = 4.0f;
    r.s2 = s2;
    r.over2 = 20.0f;
    r.nc = 3;
    // For s2 = 350 the sizes agree: 3 x 350 + 2 x 165 = 1380 across and 16 x 200 + 2 x 20 = 3240
    // along. The width does not follow s2, so meshes built with another s2 differ in that spacing
    // alone.
    r.meshWidth = 1380.0f;
    r.meshLength = 3240.0f;
    r.meshes = 2;
    r.mass1 = 10.5f;
    // 1 gives the cross bars their own class, Bp-I; 0 gives them the class of the working bars.
    r.secondClass = 1;
    return r;
}

// Owns the runs and the plate totals that a SlabDesign only points to, so it must outlive the
// design made from it.
struct RunSet {
    std::vector<PltV> runs;
    PlateM plateM{};
    SlabDesign Design(bool bars = false) {
        SlabDesign dz;
        // Raw pointer into the vector: assign runs before calling Design and do not resize it
        // afterwards.
        dz.runs = runs.data();
        dz.runCapacity = static_cast<int>(runs.size());
        dz.plateM = &plateM;
        plateM.runCount = static_cast<int>(runs.size());
        dz.bars = bars;
        return dz;
    }
};

TEST_F(SlabRegisterTest, PanelsOfOneNumberShareAMeshListedOnce) {
    Floor f;
    slabtest::FramedSlab(f);
    slabtest::SecondPanelOfNumberOne(f);
    SlabDesign dz = f.Design(false);
    DesignSlabs(dz);
    EXPECT_EQ(f.results[0].mark1, 1);
    EXPECT_EQ(f.results[1].mark1, 1);
    ASSERT_GE(gNet.Count(), 1);
    EXPECT_EQ(gNet[0].kind, 1);
    EXPECT_EQ(gNet[0].count, 4);  // two panels of two meshes
    // The slab numbers using the mesh, ended by 0. Both panels have number 1, so it stands here
    // once.
    EXPECT_EQ(gNet[0].elements[0], 1);
    EXPECT_EQ(gNet[0].elements[1], 0);
    // Two panels make this 2, although they share one mark and need four pieces.
    EXPECT_EQ(f.plateM.meshCount, 2);
    EXPECT_FLOAT_EQ(gNet[0].length1, 5735.0f);
    EXPECT_EQ(gNet[0].spacesA, 45);
    EXPECT_EQ(gNet[0].spacesB, 15);
    EXPECT_STREQ(gNet[0].class1, "A-III");
    EXPECT_STREQ(gNet[0].class2, "A-III");
}

TEST_F(SlabRegisterTest, SupportMeshesWithinTheToleranceShareAMark) {
    RunSet set;
    // Against the first run the spacings differ by 0.005 mm, which still merges, and by 0.02 mm,
    // which does not.
    set.runs = {SupportRun(3, 0, 350.0f), SupportRun(4, 0, 350.005f), SupportRun(5, 0, 350.02f)};
    SlabDesign dz = set.Design();
    RegisterPlitaArm(dz, 1);
    EXPECT_EQ(set.runs[0].mark1, 1);
    EXPECT_EQ(set.runs[1].mark1, 1);
    EXPECT_EQ(set.runs[2].mark1, 2);
    EXPECT_EQ(set.plateM.topMeshCount, 2);
    // Two merged runs of two meshes; the third run's pair goes to mark 2.
    EXPECT_EQ(gNet[0].count, 4);
    EXPECT_STREQ(gNet[0].class2, "Bp-I");
    EXPECT_STREQ(gNet[0].standard2, "GOST 6727-80");
}

TEST_F(SlabRegisterTest, SupportMeshSlabListTakesOneNumberPerRun) {
    RunSet set;
    // The three meshes are alike, so they fall into one entry and only the slab numbers differ.
    set.runs = {SupportRun(3, 5, 350.0f), SupportRun(7, 3, 350.0f), SupportRun(5, 9, 350.0f)};
    SlabDesign dz = set.Design();
    RegisterPlitaArm(dz, 1);
    ASSERT_EQ(gNet.Count(), 1);
    const std::int16_t* e = gNet[0].elements;
    // 3/5 lists 3; 7/3 adds nothing (3 is listed); 5/9 adds 5.
    EXPECT_EQ(e[0], 3);
    EXPECT_EQ(e[1], 5);
    EXPECT_EQ(e[2], 0);
    // Three runs of two meshes: the second run adds its pieces even though it adds no slab number.
    EXPECT_EQ(gNet[0].count, 6);
}

TEST_F(SlabRegisterTest, SupportMeshOfWorkingClassCrossBarsMergesWithAnEarlierOne) {
    RunSet set;
    PltV a = SupportRun(1, 0, 350.0f);
    a.secondClass = 0;
    // Copied after secondClass is cleared, so the two runs differ only in their slab.
    PltV b = a;
    b.slab1 = 2;
    set.runs = {a, b};
    SlabDesign dz = set.Design();
    RegisterPlitaArm(dz, 1);
    // A single entry shows that the comparison uses the class actually written for the cross bars,
    // here A-III, and not a fixed Bp-I.
    ASSERT_EQ(gNet.Count(), 1);
    EXPECT_STREQ(gNet[0].class2, "A-III");
    EXPECT_EQ(gNet[0].count, 4);
}

TEST_F(SlabRegisterTest, HookedBarsAreBentDetailsAndPlainOnesAreNot) {
    slabtest::SetMaterials("A-I");
    Floor f;
    slabtest::FramedSlab(f);
    SlabDesign dz = f.Design(true);
    DesignSlabs(dz);
    const PLATERES& r = f.results[0];
    // Set once the working bars are found in gDet; without it the loop would pass on a list that
    // lacks them.
    int bottomBent = 0;
    for (int i = 0; i < gDet.Count(); ++i) {
        if (gDet[i].position == r.mark1) {
            EXPECT_EQ(gDet[i].bent, 1);
            EXPECT_EQ(gDet[i].hooked, 1);
            EXPECT_FLOAT_EQ(gDet[i].dim2, r.hooks);
            bottomBent = 1;
        }
        if (gDet[i].position == r.mark2) {
            // The distribution bars stay straight even in the steel whose working bars get hooks.
            EXPECT_EQ(FieldValue(gDet[i].bent), 0);
        }
    }
    EXPECT_EQ(bottomBent, 1);
    const std::int32_t withHooks = f.bent;

    slabtest::SetMaterials("Bp-I");
    // Without this the second floor's bars would be matched against the first floor's entries, and
    // its marks and bent count would depend on them.
    slabtest::ResetLists();
    Floor g;
    slabtest::FramedSlab(g);
    SlabDesign dz2 = g.Design(true);
    DesignSlabs(dz2);
    for (int i = 0; i < gDet.Count(); ++i) {
        if (gDet[i].position == g.results[0].mark1) {
            EXPECT_EQ(gDet[i].bent, 0);
        }
    }
    // Only the support bars (bent down at both ends) count for the plain-bar floor.
    EXPECT_EQ(withHooks, g.bent + 1);
}

TEST_F(SlabRegisterTest, PanelsOfOneNumberShareTheirBarPositions) {
    Floor f;
    slabtest::ThreePanels(f);
    f.slabs[1].number = 1;
    f.slabs[2].number = 1;
    // Has to come before Design, so that the design sees no beam records.
    f.arms.clear();
    SlabDesign dz = f.Design(true);
    DesignSlabs(dz);
    // Without beam records no beam counts as a support for separate bars: every panel's bars end
    // 15 mm short of its node lines, and the three bar sets are alike.
    EXPECT_EQ(f.results[0].mark1, f.results[1].mark1);
    EXPECT_EQ(f.results[1].mark1, f.results[2].mark1);
    EXPECT_EQ(f.results[0].mark2, f.results[2].mark2);
    for (int i = 0; i < gDet.Count(); ++i) {
        if (gDet[i].position == f.results[0].mark1) {
            // n spaces take n + 1 bars, and the three panels add up in one position.
            EXPECT_EQ(gDet[i].count, 3 * (f.results[0].spacesA + 1));
        }
    }
}

// A first design finds the length and diameter of the distribution bars; two decoys of that size
// are then planted ahead of a second, identical design.
TEST_F(SlabRegisterTest, SlabBarsNeverMergeIntoBeamDetailsOrAnotherClass) {
    // Earlier positions: a beam's detail and a slab bar of another class, both of the length
    // and diameter of the framed slab's distribution bars.
    Floor probe;
    slabtest::FramedSlab(probe, 2.5f, 3.0f, 0.05f);
    SlabDesign pz = probe.Design(true);
    DesignSlabs(pz);
    const PLATERES pr = probe.results[0];
    // The bars must be Bp-I here, or the beam decoy would differ in class as well as in type.
    ASSERT_EQ(pr.secondClass, 1);

    // Drops the probe's own entries, so the decoys take positions 1 and 2.
    slabtest::ResetLists();
    Det beam{};
    // Type 1 marks a beam detail; slab bars carry type 2. Nothing else that is set here differs
    // from the slab's bar.
    beam.type = 1;
    beam.length = pr.len2;
    beam.diameter = pr.d2;
    std::strcpy(beam.steelClass, "Bp-I");
    std::strcpy(beam.standard, "GOST 6727-80");
    Det other{};
    // The right type this time, so only the class and its standard keep this one apart.
    other.type = 2;
    other.length = pr.len2;
    other.diameter = pr.d2;
    std::strcpy(other.steelClass, "A-I");
    std::strcpy(other.standard, "GOST 5781-82");
    gDet.Append(beam);
    gDet.Append(other);

    Floor f;
    slabtest::FramedSlab(f, 2.5f, 3.0f, 0.05f);
    SlabDesign dz = f.Design(true);
    DesignSlabs(dz);
    EXPECT_NE(f.results[0].mark2, 1);
    EXPECT_NE(f.results[0].mark2, 2);
    // Appended with count 0, so any bar merged into a decoy would show up here.
    EXPECT_EQ(gDet[0].count, 0);
    EXPECT_EQ(FieldValue(gDet[1].count), 0);
}

}  // namespace
