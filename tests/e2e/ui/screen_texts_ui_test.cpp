// The screen page shows what the paper shows: the general notes, the general data and a column
// sheet of a sample in the drawings window at its default size and on a screen of 1366 x 768,
// each text measured by the screen's own fonts inside its cell and the frame, none over another.
// screen_texts_<size>_*.png are the pictures for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/display.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/doc_tree.h"
#include "output/page_render.h"
#include "output/page_setup.h"
#include "output/ui/drawings_window.h"
#include "platform/cp1251.h"
#include "platform/wx/wx_dc.h"
#include "tests/e2e/ui/road_ui_fixture.h"
#include "tests/support/shell_command.h"
#include "tests/support/text_boxes.h"
#include "tests/support/tree_folders.h"

namespace {

// The drawings window's own device: a picture of its canvas painted through the display's Dc, as
// the window paints the sheet; it keeps the box of every text it draws, from its own fonts'
// extents: the texts written at a point (upright ones; the turned values of the chains are left
// out) and the texts written into the cells of the title blocks.
class MeasuringScreen : private WxBitmapHolder, public WxDc {
public:
    MeasuringScreen(int width, int height)
        : WxBitmapHolder(width, height), WxDc(memoryDc, DT_RASDISPLAY) {}

    void TextOut(int x, int y, const char* text, int count) override {
        WxDc::TextOut(x, y, text, count);
        if (!text || count <= 0 || Turned()) return;
        const SIZE size = GetTextExtentPoint32(text, count);
        const TEXTMETRIC tm = GetTextMetrics();
        const unsigned align = SetTextAlign(0);
        SetTextAlign(align);
        double left = x;
        if ((align & TA_CENTER) == TA_CENTER) {
            left -= size.cx / 2.0;
        } else if (align & TA_RIGHT) {
            left -= size.cx;
        }
        double base = y;
        if ((align & TA_BASELINE) != TA_BASELINE) base += (align & TA_BOTTOM) ? -tm.tmDescent : tm.tmAscent;
        Add(std::string(text, static_cast<size_t>(count)), left, base - tm.tmAscent, left + size.cx,
            base, false, RECT{});
    }

    int DrawText(const char* text, int count, RECT* rect, unsigned format) override {
        const int height = WxDc::DrawText(text, count, rect, format);
        if (!text || !rect || (format & DT_CALCRECT) != 0) return height;
        const int n = count < 0 ? static_cast<int>(std::char_traits<char>::length(text)) : count;
        if (n <= 0) return height;
        const SIZE size = GetTextExtentPoint32(text, n);
        double left = rect->left;
        if (format & DT_CENTER) {
            left = (rect->left + rect->right - size.cx) / 2.0;
        } else if (format & DT_RIGHT) {
            left = rect->right - size.cx;
        }
        double top = rect->top;
        if (format & DT_VCENTER) top = (rect->top + rect->bottom - size.cy) / 2.0;
        Add(std::string(text, static_cast<size_t>(n)), left, top, left + size.cx, top + size.cy,
            true, *rect);
        return height;
    }

    const std::vector<DeviceTextBox>& Boxes() const { return boxes_; }

private:
    bool Turned() {
        const DcFont font = SelectFont(DcFont{});
        SelectFont(font);
        return font.valid && font.logFont.lfEscapement != 0;
    }
    void Add(const std::string& text, double l, double t, double r, double b, bool cell,
             const RECT& rect) {
        DeviceTextBox box;
        box.text = text;
        const double c[4][2] = {{l, b}, {r, b}, {r, t}, {l, t}};
        for (int i = 0; i < 4; ++i) {
            box.corners[i][0] = c[i][0];
            box.corners[i][1] = c[i][1];
        }
        box.cell = cell;
        box.rect = rect;
        boxes_.push_back(box);
    }
    std::vector<DeviceTextBox> boxes_;
};

int FindTreeItem(const std::string& utf8, int from = 0) {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < gTreeItems.size(); ++i)
        if (Cp1251ToUtf8(gTreeItems[i].text) == utf8) return static_cast<int>(i);
    return -1;
}

class ScreenTextsTest : public RoadUiTest {
protected:
    void TearDown() override {
        DestroyDrawingsWindow();
        Pump();
        RoadUiTest::TearDown();
    }

    // The sample opened from the main menu and designed.
    void OpenAndDesign(const std::string& name) {
        const fs::path sample = SourceFolder() / "examples" / (name + ".PPR");
        fs::copy_file(sample, fs::path(in_) / sample.filename());
        ASSERT_EQ(StartUp(), std::nullopt);
        Pump();
        ASSERT_NE(gMainDlg, nullptr);
        ui_.fileChoices.push_back(in_ + "/" + name + ".PPR");
        ChooseMenu(gMainDlg, kCmdOpen);
        ASSERT_EQ(gProjectOpen, 1);
        Click(gMainDlg, kCmdDesign);
        ui_.boxes.clear();
    }

    // Shows tree line `index`, takes the window's picture, and measures the page it shows again
    // on a screen picture of the canvas's size: the faults of its texts.
    std::vector<std::string> ShowAndMeasure(int index, const std::string& picture) {
        PSheetWnd* w = DrawingsWnd();
        EXPECT_GT(index, 0) << picture;
        if (index <= 0) return {};
        EXPECT_TRUE(w->Tree()->SelectItem(index));
        Pump(5, 20);
        w->Raise();
        Pump(5, 20);
        Screenshot("screen_texts_" + std::string(std::getenv("ZEM_TEXTS_SCREEN")) + "_" + picture);
        const wxSize client = w->Canvas()->GetClientSize();
        const int toolbar = w->Tools() ? w->Tools()->GetSize().y : 0;
        MeasuringScreen dc(client.x, client.y);
        ScreenView view;
        view.client = RECT{0, -toolbar, client.x, client.y};
        view.toolbarHeight = toolbar;
        view.screenHeight = wxDisplay(0u).GetClientArea().height;
        PageView page;
        page.screen = &view;
        EXPECT_EQ(RenderKzhPage(&dc, page), PageStatus::Drawn) << picture;
        EXPECT_GT(dc.Boxes().size(), 10u) << picture;
        return DeviceLegibilityFaults(picture, dc.Boxes(), gDraw.page, 1);
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST_F(ScreenTextsTest, EveryTextOfTheScreenPageStandsInItsCell) {
    const char* screen = std::getenv("ZEM_TEXTS_SCREEN");
    if (!screen) {
        // Here: the window's default size on the test display, then a screen of 1366 x 768,
        // each in a display of its own in which this program runs the test again.
        char self[4096] = {};
        ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
        for (const char* size : {"1280x1024", "1366x768"}) {
            SCOPED_TRACE(size);
            int status = 0;
            const std::string report =
                RunCommand("ZEM_TEXTS_SCREEN=" + std::string(size) + " xvfb-run -a -s '-screen 0 " +
                               size + "x24' " + ShellQuoted(self) +
                               " --gtest_filter=" + ShellQuoted(filter) + " 2>&1",
                           &status);
            EXPECT_EQ(status, 0) << report;
            EXPECT_NE(report.find("[  PASSED  ] 1 test"), std::string::npos) << report;
        }
        return;
    }
    OpenAndDesign("office_bars");
    ASSERT_TRUE(OpenDrawingsFromMainWindow(3012));
    const int general = FindTreeItem("Общие данные");
    const int columns = FindTreeItem("Колонны");
    ASSERT_GT(general, 0);
    ASSERT_GT(columns, 0);
    const struct {
        int item;
        const char* picture;
    } pages[] = {
        {FindTreeItem("Лист 1", general), "general_data_1"},
        {FindTreeItem("Лист 2", general), "general_data_2"},
        {FindTreeItem("Лист 3", general), "general_data_3"},
        {FindTreeItem("Пояснительная записка"), "general_notes"},
        {FindTreeItem("Лист 2", columns), "column_sheet"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.picture);
        const std::vector<std::string> faults = ShowAndMeasure(p.item, p.picture);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
    }
    ChooseMenu(DrawingsWnd(), 128);
    ASSERT_TRUE(WaitFor([] { return DrawingsWnd() == nullptr; }));
}

}  // namespace
