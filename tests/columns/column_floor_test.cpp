// The column document of the designed fixture floor: every column sheet on A4 and on A3 with
// cages and with separate bars, written as DXF and read back, with its title texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "documents/columns/column_document.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/page_render.h"
#include "platform/cp1251.h"
#include "records/design_input.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "tests/output/drawings_fixture.h"

namespace {

// Renders the column sheets of a designed floor into DXF files, with no screen or printer behind
// them, and hands the files to an external checker. The page to draw is chosen through globals: a
// test sets gFormat, calls Open, and WriteSheet then fills gDoc, gCurKolon and gCurSheet before
// rendering. A loop that opens the results again releases them at the end of each pass. Paths are
// collected as jobs and checked together at the end, so the files must stay on disk until then.
class ColumnFloor : public DrawingsTest {
protected:
    // Runs once for the whole suite, so the tests share one designed floor and the files written
    // beside it.
    static void SetUpTestSuite() { DesignFloor("zem_column_floor"); }
    void SetUp() override {
        DrawingsTest::SetUp();
        RegisterColumnSheets();
    }
    void TearDown() override {
        gDoc = DOCFLAGS{};
        DrawingsTest::TearDown();
    }
    // Writes sheet `sheet` of column `column`'s document as DXF the way the single-sheet output
    // does; returns its path.
    std::string WriteSheet(int column, int sheet) {
        // Clearing every flag first keeps the choice of an earlier sheet from mixing with this
        // one.
        gDoc = DOCFLAGS{};
        gDoc.kolon = 1;
        gDoc.shtamp3 = 1;
        const bool a3 = gFormat == 2;
        gDoc.portrait = a3 ? 0 : 1;
        gDoc.landscape = a3 ? 1 : 0;
        gCurKolon = column;
        gCurSheet = sheet;
        // An EXPECT and not an ASSERT, because gtest's fatal assertions return without a value and
        // this method returns a string.
        EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn) << column << sheet;
        // Files are numbered through the whole document while sheets count from 1 within a column:
        // with firstSheet 7, sheet 2 goes to number 8.
        return DxfFilePath(gResultPath, false, gKolonArm[column].firstSheet + sheet - 1);
    }
};

TEST_F(ColumnFloor, EveryColumnSheetIsWrittenAndReadsBackClean) {
    const char* keep = std::getenv("ZEM_KEEP_COLUMN_SHEETS");
    std::vector<DxfCheckJob> jobs;
    for (int option : {0, 1}) {
        for (int format : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "option " << option << " format " << format);
            gFormat = format;
            ASSERT_EQ(Open(0), 0);
            // 0 draws the column with flat cages, 1 with separate bars.
            gKolonOptionFlag = static_cast<int16_t>(option);
            // Without a column the loops below would run zero times and the test would pass having
            // checked nothing.
            ASSERT_GT(gDesKolonCount, 0);
            for (int c = 0; c < gDesKolonCount; ++c) {
                for (int s = 1; s <= gKolonArm[c].sheetCount; ++s) {
                    const std::string path = WriteSheet(c, s);
                    jobs.push_back({path, {}});
                    if (keep) {
                        // Option and format are part of the name, so copies from the four passes
                        // do not replace each other.
                        const std::string name = std::string(keep) + "/o" + std::to_string(option) +
                                                 "f" + std::to_string(format) + "_k" +
                                                 std::to_string(c) + "_" + std::to_string(s) +
                                                 ".dxf";
                        std::filesystem::copy_file(
                            path, name, std::filesystem::copy_options::overwrite_existing);
                    }
                }
            }
            ReleaseDrawingsResults();
        }
    }
    const DxfCheckResult r = RunDxfCheck(jobs);
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 4000);
}

TEST_F(ColumnFloor, TitleTextsAndFileNumberBySheetAndFormat) {
    std::vector<DxfCheckJob> jobs;
    for (int format : {1, 2}) {
        SCOPED_TRACE(format);
        gFormat = format;
        ASSERT_EQ(Open(0), 0);
        const KOLONARM& arm = gKolonArm[0];
        const std::string column = "Колонна Км" + std::to_string(arm.columnNumber);
        for (int s = 1; s <= arm.sheetCount; ++s) {
            const std::string path = WriteSheet(0, s);
            EXPECT_TRUE(std::filesystem::exists(path)) << path;
            EXPECT_EQ(Cp1251ToUtf8(gShtamp3.Text70), std::to_string(arm.firstSheet + s - 1));
            EXPECT_EQ(Cp1251ToUtf8(gShtamp3.Text56), Cp1251ToUtf8(gPrjName));
            // The first A4 sheet names only the column, in the middle line between two blanks; the
            // other sheets also carry the specification and the steel bill, so all three lines are
            // filled.
            if (format == 1 && s == 1) {
                EXPECT_EQ(Cp1251ToUtf8(gShtamp3.Text63), " ");
                EXPECT_EQ(Cp1251ToUtf8(gShtamp3.Text64), column);
                EXPECT_EQ(Cp1251ToUtf8(gShtamp3.Text65), " ");
            } else {
                EXPECT_EQ(Cp1251ToUtf8(gShtamp3.Text63), column);
                EXPECT_EQ(Cp1251ToUtf8(gShtamp3.Text64), "Спецификация");
                EXPECT_EQ(Cp1251ToUtf8(gShtamp3.Text65), "Ведомость расхода стали");
            }
            // An A4 document is designated by its range of two sheets, an A3 one by a single
            // number: firstSheet 7 gives "КЖ 7-8" or "КЖ 7".
            const std::string des = format == 1 ? "КЖ " + std::to_string(arm.firstSheet) + "-" +
                                                      std::to_string(arm.firstSheet + 1)
                                                : "КЖ " + std::to_string(arm.firstSheet);
            if (format == 2 || s == 2) {
                jobs.push_back({path, {"--text", des, "--text", "СПЕЦИФИКАЦИЯ"}});
            } else {
                jobs.push_back({path, {"--text", "1 - 1", "--text", column}});
            }
        }
        ReleaseDrawingsResults();
    }
    const DxfCheckResult r = RunDxfCheck(jobs);
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 4000);
}

TEST_F(ColumnFloor, AColumnWhoseResultDoesNotLoadOpensNoFile) {
    ASSERT_EQ(Open(0), 0);
    ASSERT_NE(gIndK, nullptr);
    const std::string path = DxfFilePath(gResultPath, false, gKolonArm[0].firstSheet);
    // An earlier test may have left this file, which would defeat the check below; removing an
    // absent file is not an error.
    std::filesystem::remove(path);
    gIndK[0].status = 0;  // the column's entry marked absent
    // The flags are set by hand because WriteSheet expects the page to be drawn.
    gDoc = DOCFLAGS{};
    gDoc.kolon = 1;
    gDoc.shtamp3 = 1;
    gDoc.portrait = 1;
    gCurKolon = 0;
    gCurSheet = 1;
    EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::NotDrawn);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(gDraw.dxfFile, nullptr);
    gIndK[0].status = 1;
}

}  // namespace
