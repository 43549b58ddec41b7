// The steel of both drawing sets, read as the engineer who orders it reads it: both sets of each
// sample project of examples/ and of the designed fixture floor, on A4 and on A3, written whole as
// DXF (one file per sheet) and read back by tests/e2e/steel_check.py: every product sheet weighs
// the sum of its rows, every beam's and column's steel bill totals its specification, the summary
// and slab bills equal the products and details they list by class and diameter, the sheet list
// names each sheet by its own title and the general notes are the ones the set's content calls
// for. With ZEM_KEEP_SETS naming a folder the written sheets are also kept there, one folder per
// floor, format and set, so that two builds can be compared file by file.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/layer_hooks.h"
#include "graphics/dxf_file.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "output/sheet_output.h"
#include "records/project_file.h"
#include "tests/e2e/road_fixture.h"
#include "tests/e2e/sample_floors.h"
#include "tests/fixtures/designed_floor.h"
#include "tests/support/shell_command.h"

namespace {

namespace fs = std::filesystem;

// One set as written: "NUMBER:ROW:FILE" for each sheet in the batch's order.
using SheetArgs = std::vector<std::string>;

// Writes the set of the open project's drawings (`productSet` the product set) whole as DXF, and
// keeps a copy under $ZEM_KEEP_SETS/<label> when asked to.
SheetArgs WriteSet(bool productSet, WindowRef owner, const std::string& label) {
    SheetArgs args;
    gKzhiMode = productSet ? 1 : 0;
    EXPECT_EQ(OpenDrawings(owner), 0) << label;
    PrepareDrawingsSet();
    gPrintMode = 3;
    const std::vector<BatchSheet> batch = productSet ? ListKzhiSheets() : ListKzhSheets();
    EXPECT_EQ(productSet ? OutputKzhiSheets(nullptr, owner) : OutputKzhSheets(nullptr, owner),
              OutputStatus::Done)
        << label;
    gPrintMode = 0;
    const char* keep = std::getenv("ZEM_KEEP_SETS");
    fs::path kept;
    if (keep && *keep) {
        kept = fs::path(keep) / label;
        fs::remove_all(kept);
        fs::create_directories(kept);
    }
    for (const BatchSheet& b : batch) {
        const fs::path file = DxfFilePath(gResultPath, productSet, b.number);
        if (!kept.empty()) fs::copy_file(file, kept / file.filename());
        args.push_back(std::to_string(b.number) + ":" + std::to_string(b.row) + ":" +
                       ShellQuoted(file.string()));
    }
    ReleaseDrawingsResults();
    gKzhiMode = 0;
    return args;
}

// Both sets on A4 and on A3, each pair checked together; the failures of the check.
void WriteAndCheckBothFormats(WindowRef owner, const std::string& name) {
    for (int format : {1, 2}) {
        const std::string label = name + (format == 1 ? "_A4" : "_A3");
        SCOPED_TRACE(label);
        gFormat = gFormatK = format;
        const SheetArgs working = WriteSet(false, owner, label + "_KG");
        const SheetArgs products = WriteSet(true, owner, label + "_KGI");
        std::string command = "/usr/bin/python3 " + ShellQuoted(std::string(ZEM_SOURCE_DIR) +
                                                                "/tests/e2e/steel_check.py");
        for (const std::string& a : working) command += " " + a;
        command += " --products";
        for (const std::string& a : products) command += " " + a;
        int status = 0;
        const std::string report = RunCommand(command + " 2>&1", &status);
        EXPECT_EQ(status, 0) << report;
        EXPECT_EQ(report.substr(report.size() < 3 ? 0 : report.size() - 3), "OK\n") << report;
    }
    gFormat = gFormatK = 1;
}

class SteelSetsTest : public RoadMenuTest {
protected:
    void SetUp() override {
        RoadMenuTest::SetUp();
        RegisterDocumentGenerators();
    }
    void TearDown() override {
        ReleaseDrawingsResults();
        gFormat = gFormatK = 1;
        RoadMenuTest::TearDown();
    }
};

}  // namespace

TEST_F(SteelSetsTest, TheSteelOfBothSetsOfEachSampleAgreesOnBothFormats) {
    for (const SampleFloor& floor : SampleFloors()) {
        SCOPED_TRACE(floor.file);
        const fs::path copy = fs::path(in_) / (floor.file + ".PPR");
        fs::copy_file(fs::path(ZEM_SOURCE_DIR) / "examples" / copy.filename(), copy,
                      fs::copy_options::overwrite_existing);
        ui_.fileChoices.push_back(copy.string());
        MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
        ASSERT_EQ(gProjectOpen, 1);
        TestRunUi run;
        StartDesign(run);
        ASSERT_EQ(run.boxes.size(), 1u);
        WriteAndCheckBothFormats(w_.mainDlg, floor.file);
        MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
        ui_.boxes.clear();
    }
}

TEST(SteelFixtureFloorTest, TheSteelOfBothSetsOfTheFixtureFloorAgreesOnBothFormats) {
    RegisterDocumentGenerators();
    const DesignedFloor floor = MakeDesignedFloor("zem_steel_sets");
    ASSERT_TRUE(floor.ok) << (floor.problems.empty() ? "" : floor.problems[0]);
    gListN = gListNKG = 1;
    WriteAndCheckBothFormats(reinterpret_cast<WindowRef>(0x100), "fixture_floor");
    ReleaseDrawingsResults();
    EndDesignedFloor(floor);
}
