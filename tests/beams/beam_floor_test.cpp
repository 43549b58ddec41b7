// The beam documents of the designed fixture floor: every sheet of every beam in both formats
// and both ways of drawing the beam, written as DXF and read back, with its title lines, its
// caption and its tables on the sheets the pagination gave them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "beam_test_support.h"
#include "core/program_state.h"
#include "core/title_texts.h"
#include "documents/beams/balka_bill.h"
#include "documents/beams/balka_document.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/beam_pagination.h"
#include "output/beam_tallies.h"
#include "output/page_render.h"
#include "output/sheet_output.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"
#include "records/design_input.h"
#include "records/project.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "sheet_support.h"
#include "tests/output/drawings_fixture.h"

namespace {

class BeamFloor : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_beam_floor"); }
    void SetUp() override {
        DrawingsTest::SetUp();
        RegisterBalkaDocument();
        savedBeamUp_ = gBeamUp;
    }
    void TearDown() override {
        gBeamUp = savedBeamUp_;
        gDoc = DOCFLAGS{};
        DrawingsTest::TearDown();
    }
    // Writes sheet `sheet` of beam `b` as DXF the way the single-sheet output does; returns its
    // file.
    std::string WriteSheet(int b, int sheet) {
        const BALKAARM& beam = gBalkaArm[b];
        ClearDocFlags();
        gDoc.balka = 1;
        gDoc.shtamp3 = 1;
        const bool portrait = gFormat == 1 && IsBalkaTableSheetA4(beam, sheet);
        gDoc.portrait = portrait ? 1 : 0;
        gDoc.landscape = portrait ? 0 : 1;
        gCurBalka = b;
        gCurSheet = sheet;
        gTreePick = 1;
        EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn) << b << " " << sheet;
        return DxfFilePath(gResultPath, false, beam.firstSheet + sheet - 1);
    }
    static std::string Title(int field) {
        const SHTAMP3& t = gShtamp3;
        const char* f = field == 63 ? t.Text63 : field == 64 ? t.Text64 : t.Text65;
        return Cp1251ToUtf8(f);
    }
    int16_t savedBeamUp_ = 0;
};

TEST_F(BeamFloor, EverySheetOfEveryBeamIsWrittenAndReadsBackClean) {
    const char* keep = std::getenv("ZEM_KEEP_BEAM_SHEETS");
    std::vector<DxfCheckJob> jobs;
    ForEachFormatAndBeamUp([&] {
        ASSERT_EQ(Open(0), 0);
        int sheets = 0;
        for (int b = 0; b < gDesBalkaArmCount; ++b) {
            for (int s = 1; s <= gBalkaArm[b].sheetCount; ++s) {
                const std::string path = WriteSheet(b, s);
                ++sheets;
                jobs.push_back({path, {}});
                if (keep) {
                    const std::string name = std::string(keep) + "/f" + std::to_string(gFormat) +
                                             "u" + std::to_string(gBeamUp) + "_b" +
                                             std::to_string(b) + "_s" + std::to_string(s) + ".dxf";
                    std::filesystem::copy_file(FsPath(path), name,
                                               std::filesystem::copy_options::overwrite_existing);
                }
            }
        }
        EXPECT_GT(sheets, 0);
        ReleaseDrawingsResults();
    });
    const DxfCheckResult r = RunDxfCheck(jobs);
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 4000);
}

TEST_F(BeamFloor, TheBillIsAsWideAsThePaginationCountsIt) {
    gFormat = 1;
    ASSERT_EQ(Open(0), 0);
    int checked = 0;
    for (int b = 0; b < gDesBalkaArmCount; ++b) {
        if (gBalkaArm[b].sheetCount == 0 || LoadBalkaResults(static_cast<uint16_t>(b)) != 0)
            continue;
        SCOPED_TRACE(b);
        const int m = gIndB[b].supportCount;
        BalkaTallies t;
        BuildBalkaTallies(gBalkaArm[b], gBeamSpans, gBeamSupports, m, t);
        const int columns = CountBillColumns(gBalkaArm[b], gBeamSpans, gBeamSupports, m);
        EXPECT_EQ(BillColumnsOf(t.armMass), columns);
        // Drawn in one tier on a device of one unit a millimetre, the bill's head spans the mark
        // column and 12 mm for every column.
        RecordingDc dc;
        gDraw.unitsPerMm = 1.0f;
        const RECT area{0, 0, 1000, 300};
        DrawBalkaSteelBill(&dc, &area, gBalkaArm[b], t.armMass, t.classCount);
        double left = area.right;
        for (const Seg& s : DeviceLines(dc.Calls())) left = std::min({left, s.x1, s.x2});
        if (columns <= 12) {
            EXPECT_EQ(area.right - left, 40 + 12 * columns);
            ++checked;
        }
    }
    EXPECT_GT(checked, 3);
}

TEST_F(BeamFloor, TheSectionsShowTheCagesTheDesignMadeWhateverTheBeamOption) {
    // The same sheets drawn with the option of the beam reinforcement page cleared and set: the
    // option reaches the drawings through the floor's input header, but it changes only the
    // areas a span is designed for, not its products. The spans of several cages are still flat
    // cages joined by connecting bars, which their specifications list, and so their sections
    // show them: the sheets are the same with either option.
    GROUP* group = gDesign.GetGroup(1);
    ASSERT_NE(group, nullptr);
    const int16_t saved = group->input.head.beamOption;
    std::vector<DxfCheckJob> jobs;
    std::vector<long> arcs;
    const std::string dir = ScratchDir("beam_option");
    for (int16_t option : {0, 1}) {
        group->input.head.beamOption = option;
        ASSERT_EQ(Open(0), 0);
        EXPECT_EQ(gBalkaBarsFlag, option);
        long count = 0;
        for (int b = 0; b < gDesBalkaArmCount; ++b) {
            for (int s = 1; s <= gBalkaArm[b].sheetCount; ++s) {
                if (IsBalkaTableSheetA4(gBalkaArm[b], s)) continue;
                const std::string path = WriteSheet(b, s);
                const std::string copy = dir + "/o" + std::to_string(option) + "_" +
                                         std::to_string(b) + "_" + std::to_string(s) + ".dxf";
                std::filesystem::copy_file(FsPath(path), FsPath(copy),
                                           std::filesystem::copy_options::overwrite_existing);
                jobs.push_back({copy, {}});
                const std::vector<std::string> lines = SplitCrLfLines(ReadFileBytes(copy));
                count += std::count(lines.begin(), lines.end(), std::string("ARC"));
            }
        }
        arcs.push_back(count);
        ReleaseDrawingsResults();
    }
    group->input.head.beamOption = saved;
    gBalkaBarsFlag = saved;
    EXPECT_EQ(arcs[1], arcs[0]);
    ASSERT_EQ(jobs.size() % 2, 0u);
    const size_t half = jobs.size() / 2;
    for (size_t i = 0; i < half; ++i)
        EXPECT_EQ(ReadFileBytes(jobs[i].path), ReadFileBytes(jobs[half + i].path)) << jobs[i].path;
    const DxfCheckResult r = RunDxfCheck(jobs);
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 4000);
}

TEST_F(BeamFloor, EveryTableSheetOfAnA4BeamDocumentIsPrintedUpright) {
    // A document whose specification goes on over a second sheet, its bill on a third: all three
    // upright, the span sheets across.
    gFormat = 1;
    ASSERT_EQ(Open(0), 0);
    int b = 0;
    while (b < gDesBalkaArmCount && gBalkaArm[b].sheetCount == 0) ++b;
    ASSERT_LT(b, gDesBalkaArmCount);
    const int spans = gIndB[b].supportCount - 1;
    BALKAARM& beam = gBalkaArm[b];
    beam.specSheet = spans + 1;
    beam.billSheet = spans + 3;
    beam.sheetCount = spans + 3;
    int listed = 0;
    gPrintMode = 3;  // every sheet of the set
    const std::vector<BatchSheet> sheets = ListKzhSheets();
    gPrintMode = 0;
    for (const BatchSheet& s : sheets) {
        if (s.row != 6 || s.element != b) continue;
        ++listed;
        EXPECT_EQ(s.landscape, s.index <= spans) << s.index;
    }
    EXPECT_EQ(listed, spans + 3);
}

}  // namespace
