// The help window under a virtual display: a topic number opens the book beside the program at
// the page the book maps to that number.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <string>

#include "platform/wx/wx_ui.h"
#include "tests/support/ui/window_kit.h"

namespace {

wxHtmlHelpFrame* HelpFrame() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<wxHtmlHelpFrame*>(window)) return frame;
    }
    return nullptr;
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxMilliSleep(20);
    }
}

// The page shown in the help frame, by file name.
std::string OpenedPage(wxHtmlHelpFrame* frame) {
    const wxString page = frame->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
    return page.AfterLast('/').BeforeFirst('#').ToStdString();
}

TEST(HelpWindow, TopicNumbersOpenTheirPages) {
    const struct {
        int topic;
        const char* page;
    } kCases[] = {{16, "main.html"}, {37, "sreda.html"}, {25, "arm_beams.html"}, {0, "index.html"}};
    WxUi ui;
    const std::string helpFile = std::string(ZEM_BIN_DIR) + "/Zembral.hlp";
    for (const auto& c : kCases) {
        ui.ShowHelp(helpFile, c.topic);
        Settle();
        wxHtmlHelpFrame* frame = HelpFrame();
        ASSERT_NE(frame, nullptr) << "no help frame for topic " << c.topic;
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(OpenedPage(frame), c.page) << "topic " << c.topic;
    }
    HelpFrame()->Close(true);
    Settle();
}

TEST(HelpWindow, UnknownTopicOpensTheContents) {
    WxUi ui;
    ui.ShowHelp(std::string(ZEM_BIN_DIR) + "/Zembral.hlp", 12345);
    Settle();
    wxHtmlHelpFrame* frame = HelpFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(OpenedPage(frame), "index.html");
    frame->Close(true);
    Settle();
}

}  // namespace
