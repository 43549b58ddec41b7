// The design run's entry to the slab engines: working arrays and globals of the loaded floor.
#include <gtest/gtest.h>

#include <cstring>

#include "app/startup.h"
#include "design/des_input_build.h"
#include "design/slab_engine.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "slab_fixture.h"

namespace {

using slabtest::Floor;

// Calls the run's two entry functions, DesignPlitaSetka for welded meshes and DesignPlitaBars for
// separate bars, on a small floor. The arrays go in as arguments, but their lengths, the wall
// lines, the group settings and the plate totals are globals. A test therefore fills its floor,
// calls Load to set the counts, and only then calls the entry; TearDown clears the counts and puts
// back the gPlateM pointer.
class SlabRunEntryTest : public slabtest::SlabTest {
protected:
    void SetUp() override {
        SlabTest::SetUp();
        saved_ = gPlateM;
        // The totals live in the fixture, so this pointer must be put back before the fixture is
        // destroyed.
        gPlateM = &plateM_;
        std::memset(&gGroupHead, 0, sizeof gGroupHead);
        gGroupHead.slabCover2 = 15.0f;  // mesh width 0: the default 3 m
    }
    void TearDown() override {
        SlabTest::TearDown();
        gPlateM = saved_;
        gDesUzelCount = gDesKolonCount = gDesBalkaCount = gDesStenaCount = 0;
        gDesPlitaCount = gDesDiraCount = 0;
        gDesBalkaArmCount = 0;
        // The lines belong to the test's local Floor, which is already gone when TearDown runs.
        gStenaLines = nullptr;
        gStenaLineCount = 0;
    }
    // Points the working counts of the run at the floor's arrays.
    void Load(Floor& f) {
        // Counts and the line pointer are snapshots: anything added to the floor after Load is not
        // seen, and may leave gStenaLines dangling.
        gDesUzelCount = static_cast<int16_t>(f.nodes.size());
        gDesKolonCount = static_cast<int16_t>(f.columns.size());
        gDesBalkaCount = static_cast<int16_t>(f.beams.size());
        gDesStenaCount = static_cast<int16_t>(f.walls.size());
        gDesPlitaCount = static_cast<int16_t>(f.slabs.size());
        gDesDiraCount = static_cast<int16_t>(f.holes.size());
        gDesBalkaArmCount = static_cast<uint16_t>(f.arms.size());
        gStenaLines = f.lines.empty() ? nullptr : f.lines.data();
        gStenaLineCount = static_cast<uint16_t>(f.lines.size());
        f.results.assign(f.slabs.size(), PLATERES{});
        // Room for one run per beam and two per wall, since a bearing wall can carry a run on each
        // side. The extra record also keeps data() from being null on a floor without either, as
        // null switches the support stage off.
        f.runs.assign(f.beams.size() + 2 * f.walls.size() + 1, PltV{});
        f.numbers = {1};
    }
    PlateM plateM_{};
    PlateM* saved_ = nullptr;
};

TEST_F(SlabRunEntryTest, WeldedMeshesOverTheLoadedFloor) {
    Floor f;
    slabtest::FramedSlab(f);
    Load(f);
    DesignPlitaSetka(f.results.data(), f.runs.data(), f.nodes.data(), f.columns.data(),
                     f.beams.data(), f.walls.data(), f.slabs.data(), f.holes.data(), f.arms.data(),
                     f.numbers.data());
    const PLATERES& r = f.results[0];
    EXPECT_EQ(r.designed, 1);
    EXPECT_EQ(r.meshes, 2);
    EXPECT_FLOAT_EQ(r.len1, 5735.0f);
    EXPECT_EQ(gPlateM->bottomDone, 1);
    EXPECT_EQ(gPlateM->runCount, 4);
    // One mesh type, though the panel is laid with two pieces of it.
    EXPECT_EQ(gPlateM->meshCount, 1);
    // Support meshes are numbered on from the bottom mesh, which holds mark 1.
    EXPECT_EQ(f.runs[0].mark1, 2);
    EXPECT_EQ(gNet.Count(), 3);  // the bottom mesh and two support meshes (X and Y runs)
}

TEST_F(SlabRunEntryTest, SeparateBarsCountBentDetailsInTheTotals) {
    slabtest::SetMaterials("A-I");
    Floor f;
    slabtest::FramedSlab(f);
    Load(f);
    // Zeroed, so detRows ends as exactly what this design adds.
    BeamAll all{};
    int16_t counts[1] = {1};
    DesignPlitaBars(f.results.data(), f.runs.data(), f.nodes.data(), f.columns.data(),
                    f.beams.data(), f.walls.data(), f.slabs.data(), f.holes.data(), f.arms.data(),
                    f.numbers.data(), counts, 1, all);
    EXPECT_EQ(f.results[0].designed, 1);
    // The hooked bottom working bars and the two support bar lengths are bent positions.
    EXPECT_EQ(all.docReg.detRows, 3);
    EXPECT_EQ(gPlateM->runCount, 4);
}

// The bottom stage must still run when the caller passes null for the runs; only the support stage
// is skipped, leaving its count and done flag at zero.
TEST_F(SlabRunEntryTest, NoRunArrayMeansNoSupportRuns) {
    Floor f;
    slabtest::FramedSlab(f);
    Load(f);
    DesignPlitaSetka(f.results.data(), nullptr, f.nodes.data(), f.columns.data(), f.beams.data(),
                     f.walls.data(), f.slabs.data(), f.holes.data(), f.arms.data(),
                     f.numbers.data());
    EXPECT_EQ(f.results[0].designed, 1);
    EXPECT_EQ(gPlateM->runCount, 0);
    EXPECT_EQ(gPlateM->topDone, 0);
}

}  // namespace
