// The outputs over the toolkit: a batch printed into a PDF file through one print job, with a
// landscape sheet turned on portrait paper, and the two output dialogs.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/init.h>
#include <wx/progdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/print_job.h"
#include "output/sheet_output.h"
#include "output/ui/output_dialogs.h"
#include "output/ui/wx_printing.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/testing/scripted_ui.h"
#include "platform/wx/wx_text.h"
#include "render_fixture.h"
#include "sheet_support.h"
#include "tests/support/shell_command.h"
#include "tests/support/ui/window_kit.h"

namespace {

// The PDF files of these tests are named by their program paths (CP1251); the tools get the file
// system's names.
std::string PdfWord(const std::string& path) { return ShellQuoted(FileSystemName(path)); }

int PdfPages(const std::string& path) {
    const std::string info = RunCommand("pdfinfo " + PdfWord(path) + " 2>&1");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The size of each page of a PDF ("W x H" in points), pages 1 .. n.
std::vector<std::string> PdfPageSizes(const std::string& path, int n) {
    const std::string info =
        RunCommand("pdfinfo -f 1 -l " + std::to_string(n) + " " + PdfWord(path) + " 2>&1");
    std::vector<std::string> sizes;
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        int page = 0;
        char size[64] = {};
        if (std::sscanf(line.c_str(), "Page %d size: %63[0-9. x]", &page, size) == 2) {
            std::string s = size;
            while (!s.empty() && s.back() == ' ') s.pop_back();
            sizes.push_back(s);
        }
    }
    return sizes;
}

// The box of the first word `word` on a page (pdftotext -bbox), as width and height in points.
bool WordBox(const std::string& path, int page, const std::string& word, double* w, double* h) {
    const std::string html =
        RunCommand("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) +
                   " " + PdfWord(path) + " - 2>/dev/null");
    const std::string needle = ">" + word + "</word>";
    const size_t at = html.find(needle);
    if (at == std::string::npos) return false;
    const size_t start = html.rfind("<word", at);
    double x1, y1, x2, y2;
    if (std::sscanf(html.c_str() + start,
                    "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x1, &y1, &x2,
                    &y2) != 4) {
        return false;
    }
    *w = x2 - x1;
    *h = y2 - y1;
    return true;
}

class OutputUi : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        previous_ = SetPrinting(&printing_);
    }
    void TearDown() override {
        SetPrinting(previous_);
        RenderFixture::TearDown();
    }

    ScriptedUi ui;

private:
    WxPrinting printing_;
    Printing* previous_ = nullptr;
};

}  // namespace

TEST_F(OutputUi, ABatchPrintedToPdfHasEverySheetAndTurnsLandscapeSheets) {
    PrintTarget target;
    target.pdfPath = dir + "/SET.pdf";
    ASSERT_EQ(OutputKzhSheets(&target, nullptr), OutputStatus::Done);
    EXPECT_EQ(PdfPages(target.pdfPath), 25);
    const std::string text = RunCommand("pdftotext " + PdfWord(target.pdfPath) + " - 2>/dev/null");
    size_t copied = 0;
    for (size_t at = text.find("Копировал"); at != std::string::npos;
         at = text.find("Копировал", at + 1)) {
        ++copied;
    }
    EXPECT_EQ(copied, 25u);
    EXPECT_NE(text.find("Формат А4"), std::string::npos);
    // Every page is a sheet of A4 in its own orientation, read upright: page 1 a portrait
    // sheet, page 4 (the scheme) a landscape one; their words run across the paper.
    gPrintMode = 3;
    const std::vector<BatchSheet> sheets = ListKzhSheets();
    gPrintMode = 0;
    ASSERT_EQ(sheets.size(), 25u);
    const std::vector<std::string> sizes = PdfPageSizes(target.pdfPath, 25);
    ASSERT_EQ(sizes.size(), 25u);
    for (size_t i = 0; i < sheets.size(); ++i) {
        EXPECT_EQ(sizes[i], sheets[i].landscape ? "841.89 x 595.276" : "595.276 x 841.89")
            << "page " << i + 1 << ", sheet " << sheets[i].number;
    }
    ASSERT_TRUE(sheets[3].landscape);
    for (int page : {1, 4}) {
        double w = 0, h = 0;
        ASSERT_TRUE(WordBox(target.pdfPath, page, "Копировал", &w, &h));
        EXPECT_GT(w, h) << page;
    }
}

namespace {

// Stops a batch before its sheet `at` (0-based).
class StoppingProgress : public BatchProgress {
public:
    explicit StoppingProgress(int at) : at_(at) {}
    void Begin(WindowRef, int total, bool dxf) override {
        totals.push_back(total);
        dxfs.push_back(dxf);
    }
    bool Step(int done, int number) override {
        steps.push_back({done, number});
        return done != at_;
    }
    void End() override { ++ends; }
    std::vector<int> totals;
    std::vector<bool> dxfs;
    std::vector<std::pair<int, int>> steps;
    int ends = 0;

private:
    int at_;
};

}  // namespace

// A PDF that cannot be written whole, or a batch stopped part way, leaves no file behind and
// says so: which file, and why.
TEST_F(OutputUi, APdfThatCannotBeWrittenWholeOrIsStoppedLeavesNoFileAndSaysWhy) {
    struct Case {
        const char* name;
        std::string path;  // as the program names it
        long sizeLimit;    // bytes, 0 for none
        int stopAt;      // -1 for none
        const char* words;
    };
    const Case cases[] = {
        // The device that is always full.
        {"full disk", "/dev/full", 0, -1, "не записан: диск заполнен."},
        // A folder with room for a part of the file only.
        {"size limit", dir + "/LIMITED.pdf", 6000, -1, "не записан: ошибка записи."},
        {"no folder", dir + "/missing/SET.pdf", 0, -1, "не записан: папка отсутствует."},
        {"stopped", dir + "/STOPPED.pdf", 0, 3, "Печать остановлена: файл"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.boxes.clear();
        StoppingProgress progress(c.stopAt);
        BatchProgress* previous = SetBatchProgress(&progress);
        PrintTarget target;
        target.pdfPath = c.path;
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.sizeLimit > 0) {
            rlimit limited = saved;
            limited.rlim_cur = static_cast<rlim_t>(c.sizeLimit);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        const OutputStatus status = OutputKzhSheets(&target, nullptr);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        SetBatchProgress(previous);
        EXPECT_EQ(status, c.stopAt >= 0 ? OutputStatus::Cancelled : OutputStatus::Failed);
        ASSERT_EQ(ui.boxes.size(), 1u);
        const std::string text = Cp1251ToUtf8(ui.boxes[0].text);
        EXPECT_NE(text.find(Cp1251ToUtf8(c.path)), std::string::npos) << text;
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
        if (c.path != "/dev/full") {
            EXPECT_FALSE(std::filesystem::exists(FsPath(c.path)));
        }
        EXPECT_EQ(progress.ends, 1);
        if (c.stopAt >= 0) {
            // The batch stopped before the fourth sheet: three were drawn.
            ASSERT_EQ(progress.steps.size(), 4u);
            EXPECT_EQ(progress.steps[3], (std::pair<int, int>{3, 3 + 3}));
        }
        EXPECT_FALSE(OutputBusy());
    }
}

TEST_F(OutputUi, TheShownSheetPrintedToPdfIsOnePage) {
    gDoc.generalData = 1;
    gDoc.shtamp3 = 1;
    gCurSheet = 1;
    PrintTarget target;
    target.pdfPath = dir + "/PAGE.pdf";
    ASSERT_EQ(PrintKzhPage(target), OutputStatus::Done);
    EXPECT_EQ(PdfPages(target.pdfPath), 1);
    // A PDF that cannot be written is a failure of the print.
    target.pdfPath = dir + "/missing/PAGE.pdf";
    EXPECT_EQ(PrintKzhPage(target), OutputStatus::Failed);
    ASSERT_EQ(ui.boxes.size(), 1u);
}

TEST_F(OutputUi, ThePrintDialogStoresTheScopeAndOffersTheMarkedSheetsOnlyWhenMarked) {
    {
        OutputDialog dialog(nullptr, false);
        EXPECT_TRUE(dialog.Scope(1)->GetValue());
        EXPECT_FALSE(dialog.Scope(2)->IsEnabled());
        dialog.Scope(3)->SetValue(true);
        dialog.ToPdf()->SetValue(true);
        dialog.Press(1);
        EXPECT_EQ(dialog.GetReturnCode(), 1);
        EXPECT_EQ(gPrintMode, 3);
        EXPECT_TRUE(dialog.Fields().toPdf);
    }
    gListMarked[5] = 1;
    gPrintMode = 0;
    {
        OutputDialog dialog(nullptr, false);
        EXPECT_TRUE(dialog.Scope(2)->IsEnabled());
        dialog.Scope(2)->SetValue(true);
        dialog.Press(2);
        EXPECT_EQ(dialog.GetReturnCode(), 2);
        EXPECT_EQ(gPrintMode, 0);  // cancel stores nothing
    }
}

TEST_F(OutputUi, TheDxfDialogEditsTheTextSettings) {
    gDraw.dxfTextHeight = 2.5;
    gDraw.dxfWidthFactor = 0.7;
    std::strcpy(gDraw.dxfFont, "Romans.shx");
    OutputDialog dialog(nullptr, true);
    EXPECT_EQ(dialog.Edit(1601)->GetValue(), "2.5");
    EXPECT_EQ(dialog.Edit(1600)->GetValue(), "Romans.shx");
    dialog.Edit(1600)->SetValue("Txt.shx");
    dialog.Edit(1601)->SetValue("3.5");
    dialog.Edit(1602)->SetValue("wide");
    dialog.Scope(1)->SetValue(true);
    dialog.Press(1);
    EXPECT_STREQ(gDraw.dxfFont, "Txt.shx");
    EXPECT_DOUBLE_EQ(gDraw.dxfTextHeight, 3.5);
    EXPECT_DOUBLE_EQ(gDraw.dxfWidthFactor, 0.7);  // not a number: kept
    EXPECT_EQ(gPrintMode, 1);
    // The next DXF page uses heights of 18 x 3.5 units and writes 3.5 into every text.
    gDoc = DOCFLAGS{};
    gDoc.portrait = 1;
    gDoc.scheme = 1;
    gDoc.shtamp3 = 1;
    ASSERT_EQ(WriteKzhPageDxf(nullptr), OutputStatus::Done);
    EXPECT_EQ(gDraw.textH1, 63);
    for (const SheetEntity& t : EntitiesOf(ReadDxfEntities(Path(3 + 3, false)), "TEXT")) {
        EXPECT_DOUBLE_EQ(t.Real(40), 3.5);
    }
}

// The progress of a batch: nothing for a moment, then a dialog with the sheet going out and how
// many of how many; its button stops the batch before the next sheet.
TEST_F(OutputUi, ALongBatchShowsItsProgressBySheetAndCanBeStopped) {
    WxBatchProgress progress;
    progress.Begin(nullptr, 5, false);
    EXPECT_TRUE(progress.Step(0, 3));
    EXPECT_FALSE(progress.Shown());  // a batch shorter than a moment shows nothing
    wxMilliSleep(600);
    EXPECT_TRUE(progress.Step(1, 4));
    ASSERT_TRUE(progress.Shown());
    Pump(3, 20);
    EXPECT_EQ(FromWx(progress.Dialog()->GetMessage()), Utf8ToCp1251("Лист 4 (2 из 5)"));
    EXPECT_EQ(FromWx(progress.Dialog()->GetTitle()), Utf8ToCp1251("Вывод на печать"));
    Screenshot(progress.Dialog(), "output_batch_progress");
    EXPECT_TRUE(progress.Step(2, 5));
    // The stop button.
    wxWindow* stop = progress.Dialog()->FindWindow(wxID_CANCEL);
    ASSERT_NE(stop, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(stop);
    stop->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(progress.Step(3, 6));
    progress.End();
    EXPECT_FALSE(progress.Shown());
}
