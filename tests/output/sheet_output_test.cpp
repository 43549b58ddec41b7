// The batches of both sets to DXF and to a print job, the print of the shown sheet, the guard
// against a second output, and their failures.
#include "output/sheet_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <tuple>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/doc_state.h"
#include "output/dxf_sheet_file.h"
#include "output/load_results.h"
#include "platform/string_table.h"
#include "platform/testing/recording_dc.h"
#include "platform/testing/scripted_ui.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "render_fixture.h"
#include "sheet_support.h"

namespace {

std::vector<int> Numbers(const std::vector<BatchSheet>& sheets) {
    std::vector<int> out;
    for (const BatchSheet& s : sheets) out.push_back(s.number);
    return out;
}

// Prints every page on recording devices of A4 portrait paper at 300 dpi.
class RecordingPrinting : public Printing {
public:
    PrintResult Print(const PrintTarget&, PrintPages& pages) override {
        ++jobs;
        for (int i = 0; i < pages.Count(); ++i) {
            auto dc = std::make_unique<RecordingDc>();
            SetPrinterCaps(*dc, 2480, 3507, 2380, 3407, 50, 50);
            landscape.push_back(pages.Landscape(i));
            const bool ok = DrawPrintPage(pages, i, *dc);
            devices.push_back(std::move(dc));
            if (!ok) return PrintResult::Failed;
        }
        return result;
    }
    int jobs = 0;
    PrintResult result = PrintResult::Printed;
    std::vector<bool> landscape;
    std::vector<std::unique_ptr<RecordingDc>> devices;
};

class SheetOutput : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        previous_ = SetPrinting(&printing);
    }
    void TearDown() override {
        SetPrinting(previous_);
        RenderFixture::TearDown();
    }
    RecordingPrinting printing;
    ScriptedUi ui;

private:
    Printing* previous_ = nullptr;
};

int CountDocumentFlags() {
    int n = 0;
    for (std::int32_t DOCFLAGS::*f :
         {&DOCFLAGS::generalData, &DOCFLAGS::generalNotes, &DOCFLAGS::scheme, &DOCFLAGS::formwork,
          &DOCFLAGS::razrez, &DOCFLAGS::balka, &DOCFLAGS::kolon, &DOCFLAGS::setkaBottom,
          &DOCFLAGS::setkaTop, &DOCFLAGS::karkas, &DOCFLAGS::setka, &DOCFLAGS::detList,
          &DOCFLAGS::steelBillPlity, &DOCFLAGS::specPlity, &DOCFLAGS::steelBillSummary,
          &DOCFLAGS::specSummary, &DOCFLAGS::dira}) {
        n += gDoc.*f;
    }
    return n;
}

int gFlagsAtCall = 0;
SheetStatus CountsFlags(Dc* dc, const SheetPage& page) {
    gFlagsAtCall = std::max(gFlagsAtCall, CountDocumentFlags());
    if (!dc) OpenDxfFile(CurrentKzhSheetNumber(), false, 1);
    (void)page;
    return SheetStatus::Drawn;
}

}  // namespace

TEST_F(SheetOutput, TheWholeSetInTheOrderOfItsNumbersWithEveryNumberOnce) {
    const int n = 3;
    // The formwork plan and the sections are numbered after the holes: they go out there.
    const std::vector<BatchSheet> sheets = ListKzhSheets();
    std::vector<int> expected;
    for (int k = 0; k < 25; ++k) expected.push_back(n + k);
    EXPECT_EQ(Numbers(sheets), expected);
    EXPECT_EQ(sheets[22].row, 4);
    EXPECT_EQ(sheets[21].row, 15);
    EXPECT_EQ(static_cast<int>(sheets.size()), gBeamAll.docReg.totalSheets);
    // A4 beam sheets in landscape except those of the specification and the steel bill.
    std::vector<bool> beams;
    for (const BatchSheet& s : sheets) {
        if (s.row == 6) beams.push_back(s.landscape);
    }
    EXPECT_EQ(beams, (std::vector<bool>{true, false, false, true}));
    // The section row walks both sheets of the one section.
    EXPECT_EQ(std::count_if(sheets.begin(), sheets.end(), [](auto& s) { return s.row == 5; }), 2);
}

TEST_F(SheetOutput, TheNotesHaveASheetOfTheirOwnOnlyWhenTheyDoNotShareTheLastGeneralSheet) {
    gBeamAll.docReg.notesSheet = 3 + 1;  // on the last general-data sheet
    std::vector<BatchSheet> sheets = ListKzhSheets();
    EXPECT_EQ(std::count_if(sheets.begin(), sheets.end(), [](auto& s) { return s.row == 2; }), 0);
    gBeamAll.docReg.notesSheet = 3 + 2;
    sheets = ListKzhSheets();
    EXPECT_EQ(std::count_if(sheets.begin(), sheets.end(), [](auto& s) { return s.row == 2; }), 1);
}

TEST_F(SheetOutput, MarkedSheetsAreChosenByTheirRealNumbers) {
    gPrintMode = 2;
    for (int marked : {3 + 1, 3 + 23, 3 + 6, 3 + 13}) gListMarked[marked] = 1;
    const std::vector<BatchSheet> sheets = ListKzhSheets();
    EXPECT_EQ(Numbers(sheets), (std::vector<int>{3 + 1, 3 + 6, 3 + 13, 3 + 23}));
    EXPECT_EQ(sheets[0].index, 2);  // the second general-data sheet
    EXPECT_EQ(sheets[3].index, 1);  // the first sheet of the section
    EXPECT_EQ(sheets[2].index, 2);  // the vertical top layout
    // The product set numbers from List_NKG.
    std::memset(gListMarked, 0, sizeof gListMarked);
    gListNKG = 5;
    gBeamAll.docReg.karkasFirstSheet = 6;
    gBeamAll.docReg.setkaFirstSheet = 8;
    gListMarked[5] = 1;
    gListMarked[7] = 1;
    EXPECT_EQ(Numbers(ListKzhiSheets()), (std::vector<int>{5, 7}));
}

TEST_F(SheetOutput, ADxfBatchWritesOneFilePerSheetAndClearsTheFlagsOfEveryRow) {
    SetSheetGenerator(SheetDocument::SpecSummary, &CountsFlags, &CountsFlags);
    gFlagsAtCall = 0;
    ASSERT_EQ(OutputKzhSheets(nullptr, nullptr), OutputStatus::Done);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(gDoc.batch, 0);
    EXPECT_FALSE(OutputBusy());
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        files.insert(e.path().filename().string());
    }
    std::set<std::string> expected;
    for (const BatchSheet& s : ListKzhSheets()) {
        expected.insert(std::to_string(s.number) + "KG_PROJ.DXF");
    }
    EXPECT_EQ(files, expected);
    EXPECT_EQ(files.size(), 25u);
    // Every file ends with the trailer; the specification's sheet saw its own flag alone.
    for (const std::string& f : files) {
        const std::string bytes = ReadFileBytes(dir + "/" + f);
        EXPECT_EQ(bytes.substr(bytes.size() - 17), "ENDSEC\r\n 0\r\nEOF\r\n") << f;
    }
    EXPECT_EQ(gFlagsAtCall, 1);
    // A sheet of the section carries its own number; a beam sheet in landscape has the 285 mm
    // outline.
    const auto beam = ReadDxfEntities(Path(3 + 4, false));
    bool outline285 = false;
    for (const Seg& s : LinesOf(beam, "Ramka")) {
        outline285 = outline285 || (std::abs(s.x1 - (292 - 285)) < 1e-3 && s.x1 == s.x2);
    }
    EXPECT_TRUE(outline285);
    CheckDxfFiles({dir + "/3KG_PROJ.DXF", Path(3 + 4, false), Path(3 + 23, false)});
}

// The general notes number their designation with their own sheet; a plan sheet after them in
// the batch carries the project's designation again, not theirs.
TEST_F(SheetOutput, APlanSheetAfterANumberedDesignationCarriesTheProjectsOwn) {
    char savedName[sizeof gPrjName];
    std::memcpy(savedName, gPrjName, sizeof gPrjName);
    std::strcpy(gPrjName, "ZD-14");
    std::strcpy(gShtamp3.Text56, "ZD-14-3");  // as the notes leave it
    const std::vector<BatchSheet> sheets = ListKzhSheets();
    const auto scheme =
        std::find_if(sheets.begin(), sheets.end(), [](const BatchSheet& b) { return b.row == 3; });
    ASSERT_NE(scheme, sheets.end());
    ASSERT_EQ(RunKzhSheet(nullptr, *scheme, nullptr), PageStatus::Drawn);
    const std::vector<std::string> texts = TextsOf(ReadDxfEntities(Path(scheme->number, false)));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ZD-14"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "ZD-14-3"), texts.end());
    CheckDxfFiles({Path(scheme->number, false)});
    std::memcpy(gPrjName, savedName, sizeof gPrjName);
}

TEST_F(SheetOutput, AProductSetSheetInABatchHasTheBorderOfTheSameSheetAlone) {
    ASSERT_EQ(OutputKzhiSheets(nullptr, nullptr), OutputStatus::Done);
    const auto batch = LinesOf(ReadDxfEntities(Path(2, true)), "Ramka");
    gDoc = DOCFLAGS{};
    gDoc.karkas = 1;
    gDoc.shtamp4 = 1;
    gDoc.portrait = 1;
    gCurSheet = 1;
    gCurKarkas = 1;
    ASSERT_EQ(RenderKzhiPage(nullptr, PageView{}), PageStatus::Drawn);
    const auto alone = LinesOf(ReadDxfEntities(Path(2, true)), "Ramka");
    auto sorted = [](std::vector<Seg> v) {
        std::sort(v.begin(), v.end(), [](const Seg& a, const Seg& b) {
            return std::tie(a.x1, a.y1, a.x2, a.y2) < std::tie(b.x1, b.y1, b.x2, b.y2);
        });
        return v;
    };
    EXPECT_EQ(sorted(batch), sorted(alone));
    EXPECT_EQ(batch.size(), 26u + 8u);
    EXPECT_EQ(Numbers(ListKzhiSheets()), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SheetOutput, AFileThatCannotBeWrittenStopsTheBatchWithItsMessage) {
    std::snprintf(gResultPath, sizeof gResultPath, "%s/missing/PROJ.F95", dir.c_str());
    EXPECT_EQ(OutputKzhSheets(nullptr, nullptr), OutputStatus::Failed);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("missing"), std::string::npos);
    EXPECT_EQ(gGeneratorCalls.size(), 0u);  // the first sheet failed: nothing more was drawn
    EXPECT_FALSE(OutputBusy());
}

namespace {

SheetStatus StartsAnother(Dc*, const SheetPage&) {
    EXPECT_EQ(OutputKzhSheets(nullptr, nullptr), OutputStatus::Busy);
    EXPECT_EQ(WriteKzhPageDxf(nullptr), OutputStatus::Busy);
    return SheetStatus::Nothing;
}

}  // namespace

TEST_F(SheetOutput, ASecondOutputCannotStartInsideTheFirstAndAnEmptySheetIsReported) {
    SetSheetGenerator(SheetDocument::GeneralData, &StartsAnother, &StartsAnother);
    EXPECT_EQ(OutputKzhSheets(nullptr, nullptr), OutputStatus::Failed);
    // Two refusals of the second output and the report of the sheet that drew nothing.
    ASSERT_EQ(ui.boxes.size(), 3u);
    char text[256];
    std::snprintf(text, sizeof text, FindString(71030), 3);
    EXPECT_EQ(ui.boxes[2].text, text);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(SheetOutput, APrintedBatchIsOneJobWithLandscapeSheetsTurnedOnThePaper) {
    const PrintTarget target;
    ASSERT_EQ(OutputKzhSheets(&target, nullptr), OutputStatus::Done);
    EXPECT_EQ(printing.jobs, 1);
    ASSERT_EQ(printing.devices.size(), 25u);
    // Sheet 4 (the scheme) is a landscape sheet on portrait paper: its texts are turned.
    ASSERT_TRUE(printing.landscape[3]);
    bool turned = false;
    for (const std::string& f : printing.devices[3]->CallsNamed("SelectFont")) {
        turned = turned || f.find(" 900 900 ") != std::string::npos;
    }
    EXPECT_TRUE(turned);
    // The first general-data sheet is portrait and drawn as it is.
    ASSERT_FALSE(printing.landscape[0]);
    for (const std::string& f : printing.devices[0]->CallsNamed("SelectFont")) {
        EXPECT_EQ(f.find(" 900 900 "), std::string::npos) << f;
    }
    // A job that fails is reported and nothing reports success.
    printing.result = PrintResult::Failed;
    EXPECT_EQ(OutputKzhSheets(&target, nullptr), OutputStatus::Failed);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, FindString(71031));
}

TEST_F(SheetOutput, PrintingTheShownSheetIsAJobOfOnePageInTheSheetsOrientation) {
    gDoc.specSummary = 1;
    gDoc.shtamp3 = 1;
    gDoc.landscape = 1;
    gDoc.portrait = 0;
    gCurSheet = 1;
    ASSERT_EQ(PrintKzhPage(PrintTarget{}), OutputStatus::Done);
    ASSERT_EQ(printing.devices.size(), 1u);
    EXPECT_TRUE(printing.landscape[0]);
    EXPECT_EQ(gDoc.landscape, 1);  // the turned paper reads as landscape
    // A plan prints in the orientation of the paper; the window's sheet keeps its own.
    gDoc = DOCFLAGS{};
    gDoc.scheme = 1;
    gDoc.landscape = 1;
    ASSERT_EQ(PrintKzhPage(PrintTarget{}), OutputStatus::Done);
    EXPECT_FALSE(printing.landscape[1]);
    EXPECT_EQ(gDoc.landscape, 1);
    EXPECT_EQ(gDoc.portrait, 0);
    // Into a PDF every sheet, a plan too, goes on a page of its own orientation.
    PrintTarget pdf;
    pdf.pdfPath = dir + "/PAGE.pdf";
    ASSERT_EQ(PrintKzhPage(pdf), OutputStatus::Done);
    EXPECT_TRUE(printing.landscape[2]);
}
