// Window tests of the design run's wx side: caption, progress bar placement and the messages
// button on real windows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/init.h>
#include <wx/panel.h>

#include <cstdio>
#include <cstring>

#include "design/ui/wx_run_ui.h"
#include "platform/cp1251.h"
#include "tests/support/ui/window_kit.h"

namespace {

// A main dialog stand-in with the progress reference (3007) and the messages button (3023).
struct Windows {
    // Members are built in the order they are declared, so the frame must stay before the panel
    // and the panel before the controls it parents.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Menu", wxPoint(50, 50), wxSize(500, 300));
    wxPanel* panel = new wxPanel(frame);
    wxButton* reference = new wxButton(panel, 3007, "design", wxPoint(20, 30), wxSize(100, 24));
    wxButton* messages = new wxButton(panel, 3023, "messages", wxPoint(20, 80), wxSize(100, 24));
    // Starts at another place and size than the test expects later, so the bar has to be both
    // moved and resized.
    wxGauge* gauge = new wxGauge(panel, wxID_ANY, 100, wxPoint(0, 200), wxSize(50, 10));

    Windows() {
        frame->Show();
        wxYield();
    }
    // Destroying the frame takes its child windows with it, so the panel and controls are never
    // deleted separately.
    ~Windows() { frame->Destroy(); }

    // The two buttons are not handed over, only the panel that holds them.
    WxRunWindows Run() {
        WxRunWindows w;
        w.caller = frame;
        w.progress = gauge;
        w.mainDialog = panel;
        w.title = "T";
        return w;
    }
};

TEST(RunWxUi, CaptionRoundTripsInCp1251) {
    Windows win;
    WxRunUi ui(win.Run());
    EXPECT_EQ(ui.Caption(), "Menu");
    const std::string caption = Utf8ToCp1251("ЗЕМБРАЛ. Конструирование  - 33%");
    ui.SetCaption(caption);
    EXPECT_EQ(ui.Caption(), caption);
    // Checks the real title as Unicode, since two opposite conversion mistakes would cancel out in
    // the round trip above.
    EXPECT_EQ(win.frame->GetTitle(), wxString::FromUTF8("ЗЕМБРАЛ. Конструирование  - 33%"));
}

TEST(RunWxUi, ProgressBarSitsBesideTheReferenceControl) {
    Windows win;
    WxRunUi ui(win.Run());
    ui.PlaceProgress();
    const wxRect ref = win.reference->GetScreenRect();
    const wxRect bar = win.gauge->GetScreenRect();
    // For the 100 pixel reference this is 100 * 0.2 + 100 = 120: the bar is 120 wide and begins 20
    // pixels past the reference's right edge.
    const int width = static_cast<int>(ref.width * 0.2 + ref.width);
    EXPECT_EQ(bar.x, ref.x + width);
    EXPECT_EQ(bar.y, ref.y);
    EXPECT_EQ(bar.width, width);
    EXPECT_EQ(bar.height, ref.height);
    ui.ShowProgress(true);
    EXPECT_TRUE(win.gauge->IsShown());
    ui.SetProgress(66);
    EXPECT_EQ(win.gauge->GetValue(), 66);
    // Past the gauge's range of 100, so the value is expected to stop at 100.
    ui.SetProgress(250);
    EXPECT_EQ(win.gauge->GetValue(), 100);
    ui.ShowProgress(false);
    EXPECT_FALSE(win.gauge->IsShown());
}

TEST(RunWxUi, MessagesButtonOfTheActiveWindow) {
    Windows win;
    wxPanel* sheet = new wxPanel(win.frame);
    // Same id as the main panel's button, so only the parent window tells the two apart.
    wxButton* sheetButton = new wxButton(sheet, 3023, "messages");
    WxRunWindows w = win.Run();
    w.inputSheet = sheet;
    {
        WxRunUi ui(w);
        ui.EnableMessagesButton(false);
        EXPECT_FALSE(win.messages->IsEnabled());
        EXPECT_TRUE(sheetButton->IsEnabled());
        // Leaves both buttons enabled, so the second half can show that only the sheet's one
        // changes.
        ui.EnableMessagesButton(true);
        EXPECT_TRUE(win.messages->IsEnabled());
    }
    w.mainActive = false;
    // Page starts at -1, a value the call below does not pass, so a callback that never ran would
    // show.
    int page = -1, closed = 0;
    w.showInputPage = [&](int p) { page = p; };
    w.closeDrawings = [&] { ++closed; };
    WxRunUi ui(w);
    ui.EnableMessagesButton(false);
    EXPECT_FALSE(sheetButton->IsEnabled());
    EXPECT_TRUE(win.messages->IsEnabled());
    EXPECT_FALSE(ui.MainDialogActive());
    ui.ShowInputPage(1);
    EXPECT_EQ(page, 1);
    ui.CloseDrawings();
    EXPECT_EQ(closed, 1);
}

}  // namespace
