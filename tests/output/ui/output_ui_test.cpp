// The outputs over the toolkit: a batch printed into a PDF file through one print job, with a
// landscape sheet turned on portrait paper, and the two output dialogs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/init.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/sheet_output.h"
#include "output/ui/output_dialogs.h"
#include "output/ui/wx_printing.h"
#include "platform/cp1251.h"
#include "platform/testing/scripted_ui.h"
#include "render_fixture.h"
#include "sheet_support.h"
#include "tests/support/shell_command.h"
#include "tests/support/ui/window_kit.h"

namespace {

int PdfPages(const std::string& path) {
    const std::string info = RunCommand("pdfinfo '" + path + "' 2>&1");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The box of the first word `word` on a page (pdftotext -bbox), as width and height in points.
bool WordBox(const std::string& path, int page, const std::string& word, double* w, double* h) {
    const std::string html = RunCommand("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                        std::to_string(page) + " '" + path + "' - 2>/dev/null");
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
    const std::string text = RunCommand("pdftotext '" + target.pdfPath + "' - 2>/dev/null");
    size_t copied = 0;
    for (size_t at = text.find("Копировал"); at != std::string::npos;
         at = text.find("Копировал", at + 1)) {
        ++copied;
    }
    EXPECT_EQ(copied, 25u);
    EXPECT_NE(text.find("Формат А4"), std::string::npos);
    // Page 1 is a portrait sheet: its words run across the paper; page 4 (the scheme) is a
    // landscape sheet on portrait paper: they run up it.
    double w = 0, h = 0;
    ASSERT_TRUE(WordBox(target.pdfPath, 1, "Копировал", &w, &h));
    EXPECT_GT(w, h);
    ASSERT_TRUE(WordBox(target.pdfPath, 4, "Копировал", &w, &h));
    EXPECT_GT(h, w);
    // The paper of every page is A4 portrait.
    const std::string info = RunCommand("pdfinfo '" + target.pdfPath + "'");
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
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
