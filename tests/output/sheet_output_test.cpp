// The batches of both sets to DXF and to a print job, the print of the shown sheet, the guard
// against a second output, and their failures.
#include "output/sheet_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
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
#include "output/print_dialogs.h"
#include "output/print_job.h"
#include "platform/cp1251.h"
#include "platform/files.h"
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
    for (const auto& e : std::filesystem::directory_iterator(FsPath(dir))) {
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

namespace {

// The boxes shown while a batch's progress is on the screen.
class BoxesUnderProgress : public BatchProgress {
public:
    explicit BoxesUnderProgress(const ScriptedUi& ui) : ui_(ui) {
        previous_ = SetBatchProgress(this);
    }
    ~BoxesUnderProgress() override { SetBatchProgress(previous_); }
    void Begin(WindowRef, int, bool) override { shown = true; }
    bool Step(int, int) override { return true; }
    void End() override {
        shown = false;
        boxesAtEnd = ui_.boxes.size();
    }
    bool shown = false;
    std::size_t boxesAtEnd = 0;

private:
    const ScriptedUi& ui_;
    BatchProgress* previous_ = nullptr;
};

}  // namespace

// A DXF batch into a folder it cannot write stops at its first sheet with one box over the
// drawings window, once the progress is gone: the file's name as the user reads it, Cyrillic
// folders included, and the reason.
TEST_F(SheetOutput, AFileThatCannotBeWrittenStopsTheBatchWithItsNameAndTheReason) {
    const std::string cyrillic = dir + W("/Проекты КЖ");
    std::filesystem::create_directories(FileSystemName(cyrillic));
    const struct {
        std::string results;
        const char* reason;
    } cases[] = {
        {cyrillic + W("/Офис/PROJ.F95"), "папка отсутствует"},
        {"/sys/PROJ.F95", "нет права записи"},
    };
    const WindowRef window = reinterpret_cast<WindowRef>(0x40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.results);
        ui.boxes.clear();
        gGeneratorCalls.clear();
        BoxesUnderProgress progress(ui);
        std::snprintf(gResultPath, sizeof gResultPath, "%s", c.results.c_str());
        EXPECT_EQ(OutputKzhSheets(nullptr, window), OutputStatus::Failed);
        ASSERT_EQ(ui.boxes.size(), 1u);
        const std::string file =
            std::filesystem::path(c.results).parent_path().string() + "/3KG_PROJ.DXF";
        EXPECT_EQ(Cp1251ToUtf8(ui.boxes[0].text.c_str()),
                  "Файл " + Cp1251ToUtf8(file.c_str()) + "\nне записан: " + c.reason + ".");
        EXPECT_EQ(ui.boxes[0].caption, W("Ошибка"));
        EXPECT_EQ(ui.boxes[0].owner, window);
        EXPECT_EQ(progress.boxesAtEnd, 0u);     // the box came after the progress was gone
        EXPECT_EQ(gGeneratorCalls.size(), 0u);  // the first sheet failed: nothing more was drawn
        EXPECT_FALSE(OutputBusy());
    }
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
    EXPECT_TRUE(std::filesystem::is_empty(FsPath(dir)));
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

namespace {

// The header's $EXTMIN and $EXTMAX of a DXF file: min x, min y, max x, max y.
std::array<double, 4> HeaderExtents(const std::string& path) {
    const std::vector<std::string> lines = SplitCrLfLines(ReadFileBytes(path));
    std::array<double, 4> e{-1, -1, -1, -1};
    for (size_t i = 0; i + 4 < lines.size(); ++i) {
        if (lines[i] == "$EXTMIN" || lines[i] == "$EXTMAX") {
            const size_t at = lines[i] == "$EXTMIN" ? 0 : 2;
            e[at] = std::atof(lines[i + 2].c_str());
            e[at + 1] = std::atof(lines[i + 4].c_str());
        }
        if (lines[i] == "ENDSEC") break;
    }
    return e;
}

}  // namespace

// Every sheet of both sets, portrait and landscape, A4 and A3: the header gives the sheet's own
// extents, its border, and every line of the sheet lies within them.
TEST_F(SheetOutput, EveryDxfSheetGivesTheExtentsOfItsBorder) {
    for (int format : {1, 2}) {
        SCOPED_TRACE(format);
        gFormat = gFormatK = format;
        for (bool productSet : {false, true}) {
            ASSERT_EQ(productSet ? OutputKzhiSheets(nullptr, nullptr)
                                 : OutputKzhSheets(nullptr, nullptr),
                      OutputStatus::Done);
            const std::vector<BatchSheet> sheets = productSet ? ListKzhiSheets() : ListKzhSheets();
            ASSERT_FALSE(sheets.empty());
            for (const BatchSheet& s : sheets) {
                SCOPED_TRACE(s.number);
                const std::string path = Path(s.number, productSet);
                const std::array<double, 4> e = HeaderExtents(path);
                const double w = format == 2 ? 420 : 297, shortSide = format == 2 ? 297 : 210;
                EXPECT_NEAR(e[2] - e[0], s.landscape ? w : shortSide, 1e-6);
                EXPECT_NEAR(e[3] - e[1], s.landscape ? shortSide : w, 1e-6);
                std::array<double, 4> box{1e9, 1e9, -1e9, -1e9};
                for (const Seg& l : LinesOf(ReadDxfEntities(path))) {
                    box = {std::min({box[0], l.x1, l.x2}), std::min({box[1], l.y1, l.y2}),
                           std::max({box[2], l.x1, l.x2}), std::max({box[3], l.y1, l.y2})};
                }
                // The border is the outermost of the lines.
                for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], e[k], 1e-3) << k;
            }
        }
    }
}

// After a batch, however it ends, the shown sheet's flags, current items and title lines are
// those of before: the window repaints its own sheet, not a mix of the last sheets'.
TEST_F(SheetOutput, AfterABatchTheShownSheetIsTheWindowsOwnAgain) {
    gDoc = DOCFLAGS{};
    gDoc.scheme = 1;
    gDoc.shtamp3 = 1;
    gDoc.landscape = 1;
    gDoc.axesThrough = 1;
    gCurSheet = 1;
    gCurRazrez = 0;
    gSetkaTopVariant = 0;
    std::strcpy(gShtamp3.Text64, "scheme");
    std::strcpy(gShtamp3.Text70, "6");
    const DOCFLAGS doc = gDoc;
    auto same = [&] {
        EXPECT_EQ(std::memcmp(&gDoc, &doc, sizeof doc), 0);
        EXPECT_EQ(gCurSheet, 1);
        EXPECT_EQ(gCurRazrez, 0);
        EXPECT_EQ(gSetkaTopVariant, 0);
        EXPECT_STREQ(gShtamp3.Text64, "scheme");
        EXPECT_STREQ(gShtamp3.Text70, "6");
    };
    const PrintTarget target;
    ASSERT_EQ(OutputKzhSheets(&target, nullptr), OutputStatus::Done);
    same();
    ASSERT_EQ(OutputKzhSheets(nullptr, nullptr), OutputStatus::Done);
    same();
    // A DXF batch refused by its folder, and a shown sheet printed on paper of the other
    // orientation.
    std::snprintf(gResultPath, sizeof gResultPath, "%s/missing/PROJ.F95", dir.c_str());
    EXPECT_EQ(OutputKzhSheets(nullptr, nullptr), OutputStatus::Failed);
    same();
    EXPECT_EQ(WriteKzhPageDxf(nullptr), OutputStatus::Failed);
    same();
    gDoc.scheme = 0;
    gDoc.dira = 1;
    const DOCFLAGS holes = gDoc;
    ASSERT_EQ(PrintKzhPage(target), OutputStatus::Done);
    EXPECT_EQ(std::memcmp(&gDoc, &holes, sizeof holes), 0);
    // The product set.
    gDoc = DOCFLAGS{};
    gDoc.karkas = 1;
    gDoc.shtamp4 = 1;
    gDoc.portrait = 1;
    gCurSheet = 2;
    gCurKarkas = 2;
    const DOCFLAGS cage = gDoc;
    std::snprintf(gResultPath, sizeof gResultPath, "%s/PROJ.F95", dir.c_str());
    ASSERT_EQ(OutputKzhiSheets(nullptr, nullptr), OutputStatus::Done);
    EXPECT_EQ(std::memcmp(&gDoc, &cage, sizeof cage), 0);
    EXPECT_EQ(gCurSheet, 2);
    EXPECT_EQ(gCurKarkas, 2);
}

namespace {

// Stops a batch before its sheet `at` (0-based), or never.
class StopBefore : public BatchProgress {
public:
    explicit StopBefore(int at) : at_(at) { previous_ = SetBatchProgress(this); }
    ~StopBefore() override { SetBatchProgress(previous_); }
    void Begin(WindowRef, int total, bool dxf) override { begun.push_back({total, dxf}); }
    bool Step(int done, int number) override {
        numbers.push_back(number);
        return done != at_;
    }
    void End() override { ++ends; }
    std::vector<std::pair<int, bool>> begun;
    std::vector<int> numbers;
    int ends = 0;

private:
    int at_;
    BatchProgress* previous_ = nullptr;
};

std::set<std::string> FilesIn(const std::string& dir) {
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(FsPath(dir)))
        files.insert(e.path().filename().string());
    return files;
}

}  // namespace

// The progress hears of every sheet in the order they go out; a stop between two sheets leaves
// the files written before it, whole, and nothing of the others, and says how far it came.
TEST_F(SheetOutput, AStoppedDxfBatchLeavesOnlyWholeFilesAndSaysHowFarItCame) {
    {
        StopBefore progress(-1);
        ASSERT_EQ(OutputKzhSheets(nullptr, nullptr), OutputStatus::Done);
        ASSERT_EQ(progress.begun.size(), 1u);
        EXPECT_EQ(progress.begun[0], (std::pair<int, bool>{25, true}));
        EXPECT_EQ(progress.numbers, Numbers(ListKzhSheets()));
        EXPECT_EQ(progress.ends, 1);
        EXPECT_TRUE(ui.boxes.empty());
    }
    std::filesystem::remove_all(FsPath(dir));
    std::filesystem::create_directories(FsPath(dir));
    StopBefore progress(5);
    EXPECT_EQ(OutputKzhSheets(nullptr, nullptr), OutputStatus::Cancelled);
    EXPECT_EQ(progress.ends, 1);
    std::set<std::string> expected;
    for (int n = 3; n < 3 + 5; ++n) expected.insert(std::to_string(n) + "KG_PROJ.DXF");
    EXPECT_EQ(FilesIn(dir), expected);
    for (const std::string& f : expected) {
        const std::string bytes = ReadFileBytes(dir + "/" + f);
        EXPECT_EQ(bytes.substr(bytes.size() - 17), "ENDSEC\r\n 0\r\nEOF\r\n") << f;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    // A stop is the user's own: reported, not as an error.
    EXPECT_EQ(ui.boxes[0].caption, W("ЗЕМБРАЛ"));
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Information);
    EXPECT_NE(ui.boxes[0].text.find(W("остановлен")), std::string::npos);
    EXPECT_NE(ui.boxes[0].text.find(dir), std::string::npos);
    EXPECT_NE(ui.boxes[0].text.find(W(": 5 из 25.")), std::string::npos) << ui.boxes[0].text;
    EXPECT_FALSE(OutputBusy());
    EXPECT_EQ(gDoc.batch, 0);
    // A print job stopped the same way.
    ui.boxes.clear();
    StopBefore printStop(2);
    const PrintTarget target;
    EXPECT_EQ(OutputKzhSheets(&target, nullptr), OutputStatus::Cancelled);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, W("Печать остановлена: выведено листов 2 из 25."));
    EXPECT_EQ(ui.boxes[0].caption, W("ЗЕМБРАЛ"));
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Information);
}

// "Все документы" into DXF a second time: one question before any file of the set is written
// over; "no" leaves every file as it was; "yes" writes them all and says where.
TEST_F(SheetOutput, ASecondDxfBatchAsksOnceBeforeWritingOverTheSet) {
    ASSERT_EQ(RunDxfOutput(nullptr), OutputStatus::Done);
    ASSERT_EQ(ui.boxes.size(), 1u);  // nothing there before: no question, the report
    EXPECT_EQ(ui.boxes[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(ui.boxes[0].text, W("В папку ") + dir + W(" записано файлов DXF: 25."));
    const std::string sheet = Path(3 + 4, false);
    // A user's work in one of the files.
    {
        std::FILE* f = OpenFileStream(sheet, "ab");
        ASSERT_NE(f, nullptr);
        std::fputs("edited", f);
        std::fclose(f);
    }
    const std::string edited = ReadFileBytes(sheet);
    const auto stamp = std::filesystem::last_write_time(FsPath(Path(3, false)));
    ui.boxes.clear();
    ui.answers = {IDNO};
    gPrintMode = 3;
    EXPECT_EQ(RunDxfOutput(nullptr), OutputStatus::Cancelled);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // "Нет", which keeps the files, is the answer of Enter.
    EXPECT_EQ(ui.boxes[0].buttons, BoxButtons::YesNoNoFirst);
    EXPECT_EQ(ui.boxes[0].caption, W("ЗЕМБРАЛ"));
    EXPECT_NE(ui.boxes[0].text.find(W(": 25 из 25.")), std::string::npos);
    EXPECT_NE(ui.boxes[0].text.find(dir), std::string::npos);
    EXPECT_EQ(ReadFileBytes(sheet), edited);
    EXPECT_EQ(std::filesystem::last_write_time(FsPath(Path(3, false))), stamp);
    EXPECT_EQ(FilesIn(dir).size(), 25u);
    // The marked sheets ask about their own files only.
    ui.boxes.clear();
    ui.answers = {IDYES};
    gPrintMode = 2;
    gListMarked[3 + 4] = 1;
    gListMarked[3 + 5] = 1;
    EXPECT_EQ(RunDxfOutput(nullptr), OutputStatus::Done);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[0].text.find(W(": 2 из 2.")), std::string::npos);
    EXPECT_EQ(ui.boxes[1].text, W("В папку ") + dir + W(" записано файлов DXF: 2."));
    EXPECT_NE(ReadFileBytes(sheet), edited);
    EXPECT_EQ(gPrintMode, 0);
}

// The PDF file chooser opens beside the set's files, with the set's name.
TEST_F(SheetOutput, ThePdfChooserOpensInTheWorkingFolderWithTheSetsName) {
    for (int set : {0, 1}) {
        gKzhiMode = set;
        ui.fileChoices = {std::nullopt};
        gPrintMode = 3;
        EXPECT_EQ(RunPrintOutput(nullptr, true), OutputStatus::Cancelled);
        ASSERT_EQ(ui.fileRequests.size(), static_cast<size_t>(set + 1));
        EXPECT_EQ(ui.fileRequests.back().folder, dir);
        EXPECT_EQ(ui.fileRequests.back().fileName, set ? "KGI_PROJ.pdf" : "KG_PROJ.pdf");
        EXPECT_TRUE(ui.fileRequests.back().overwritePrompt);
    }
    gKzhiMode = 0;
}

namespace {

// Prints into a PDF file as the toolkit does, or stops the job as a click on its "Отмена".
class PdfPrinting : public Printing {
public:
    PrintResult Print(const PrintTarget& target, PrintPages& pages) override {
        for (int i = 0; i < pages.Count(); ++i) {
            RecordingDc dc;
            SetPrinterCaps(dc, 2480, 3507, 2380, 3407, 50, 50);
            if (!DrawPrintPage(pages, i, dc)) return PrintResult::Failed;
        }
        if (cancel) return PrintResult::Cancelled;
        std::FILE* f = std::fopen(FsPath(target.pdfPath).c_str(), "wb");
        if (f) std::fclose(f);
        return PrintResult::Printed;
    }
    bool cancel = false;
};

}  // namespace

// A PDF written says where it went and how many sheets it holds, as the DXF output does; a job
// the user cancels says nothing.
TEST_F(SheetOutput, AWrittenPdfSaysWhereItWent) {
    PdfPrinting pdf;
    Printing* previous = SetPrinting(&pdf);
    const std::string file = dir + "/KG_PROJ.pdf";
    for (const int mode : {3, 1}) {
        SCOPED_TRACE(mode);
        ui.boxes.clear();
        ui.fileChoices = {file};
        gPrintMode = mode;
        EXPECT_EQ(RunPrintOutput(nullptr, true), OutputStatus::Done);
        ASSERT_EQ(ui.boxes.size(), 1u);
        // The file's name as the program holds it (CP1251), between the words of the message.
        EXPECT_EQ(ui.boxes[0].text, W("В файл PDF ") + file + W(" записано листов: ") +
                                        (mode == 3 ? "25" : "1") + ".");
        EXPECT_EQ(ui.boxes[0].caption, W("ЗЕМБРАЛ"));
        EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Information);
    }
    ui.boxes.clear();
    pdf.cancel = true;
    ui.fileChoices = {file};
    gPrintMode = 3;
    EXPECT_EQ(RunPrintOutput(nullptr, true), OutputStatus::Cancelled);
    EXPECT_TRUE(ui.boxes.empty());
    // Stopped between its sheets from the progress: the user's own stop, said as such.
    pdf.cancel = false;
    StopBefore stop(3);
    ui.fileChoices = {file};
    gPrintMode = 3;
    EXPECT_EQ(RunPrintOutput(nullptr, true), OutputStatus::Cancelled);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, W("Печать остановлена: файл ") + file + W(" не записан."));
    EXPECT_EQ(ui.boxes[0].caption, W("ЗЕМБРАЛ"));
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Information);
    SetPrinting(previous);
}
