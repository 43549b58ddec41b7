// The batches of both sets on the designed fixture floor: one DXF file per sheet of the register,
// numbered without a gap from the set's first sheet, each read back whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "design/products.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/plan_data.h"
#include "output/sheet_output.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "render_fixture.h"
#include "sheet_support.h"
#include "tests/output/drawings_fixture.h"

namespace {

// Runs the batch output of each set over a floor designed once for the suite and compares the DXF
// files found on disk with the names the sheet register implies. Each pass opens a set, clears its
// old files, writes the batch, then builds the expected names from the first sheet number and the
// register's total. The results are released before the other set is opened, since both share the
// same global register. Recording generators stand in during each test and are cleared afterwards.
std::string DxfFilePathName(int sheet, bool productSet) {
    return std::filesystem::path(DxfFilePath(gResultPath, productSet, sheet)).filename().string();
}

class FloorBatch : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_floor_batch"); }
    void SetUp() override {
        DrawingsTest::SetUp();
        InstallRecordingGenerators();
        gGeneratorCalls.clear();
        gPrintMode = 3;
    }
    void TearDown() override {
        ClearGenerators();
        // Print mode is a global, so it goes back to 0 before the base fixture tears down and does
        // not reach later tests.
        gPrintMode = 0;
        DrawingsTest::TearDown();
    }
    // The DXF files of the set beside the results, removed first.
    std::set<std::string> SheetFiles(bool productSet, bool remove) {
        // Stays empty when removing; names are gathered only on a listing call.
        std::set<std::string> names;
        const std::filesystem::path folder = std::filesystem::path(gResultPath).parent_path();
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            // "KG_" does not occur inside "KGI_", so a plain substring search keeps the two sets
            // apart in the folder they share.
            const bool mine = name.find(productSet ? "KGI_" : "KG_") != std::string::npos &&
                              e.path().extension() == ".DXF";
            if (!mine) continue;
            if (remove) {
                std::filesystem::remove(e.path());
            } else {
                names.insert(name);
            }
        }
        return names;
    }
};

}  // namespace

TEST_F(FloorBatch, EverySheetOfBothSetsIsAFileOfItsOwnNumber) {
    for (int listN : {1, 4}) {
        SCOPED_TRACE(listN);
        gListN = gListNKG = listN;
        ASSERT_EQ(Open(0), 0);
        // Without this, sheets 1 to 3 of the first pass would still be there in the pass that
        // starts at 4 and break the exact comparison.
        SheetFiles(false, true);
        ASSERT_EQ(OutputKzhSheets(nullptr, nullptr), OutputStatus::Done);
        EXPECT_TRUE(ui_.boxes.empty());
        const int total = gBeamAll.docReg.totalSheets;
        std::set<std::string> expected;
        // The upper bound is exclusive: 49 sheets from number 4 give 4 to 52.
        for (int n = listN; n < listN + total; ++n) expected.insert(DxfFilePathName(n, false));
        EXPECT_EQ(SheetFiles(false, false), expected);
        ReleaseDrawingsResults();
        // The product set.
        ASSERT_EQ(Open(1), 0);
        SheetFiles(true, true);
        ASSERT_EQ(OutputKzhiSheets(nullptr, nullptr), OutputStatus::Done);
        std::set<std::string> products;
        for (int n = listN; n < listN + gBeamAll.docReg.kzhiTotalSheets; ++n) {
            products.insert(DxfFilePathName(n, true));
        }
        EXPECT_EQ(SheetFiles(true, false), products);
        ReleaseDrawingsResults();
    }
    // The plan sheets were laid out from the floor's own plan.
    EXPECT_GT(gDraw.plan.planW, 1.0f);
    const std::filesystem::path folder = std::filesystem::path(gResultPath).parent_path();
    // The last pass started at 4, so these are the first sheets of both sets.
    CheckDxfFiles({(folder / DxfFilePathName(4, false)).string(),
                   (folder / DxfFilePathName(4, true)).string()});
}
