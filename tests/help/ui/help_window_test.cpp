// The help window under a virtual display: a topic number opens the book beside the program at
// the page the book maps to that number.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/wx/wx_ui.h"
#include "tests/support/tree_folders.h"
#include "tests/support/ui/window_kit.h"

namespace {

// The help book beside the built program, as the program names it (CP1251).
std::string HelpBook() { return Cp1251Path(BinFolder() / "Zembral.hlp"); }

void Settle() {
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxMilliSleep(20);
    }
}

TEST(HelpWindow, TopicNumbersOpenTheirPages) {
    const struct {
        int topic;
        const char* page;
    } kCases[] = {{16, "main.html"},   {37, "sreda.html"},    {25, "arm_beams.html"},
                  {40, "scheme.html"}, {43, "messages.html"}, {41, "sheet_choice.html"},
                  {11, "shtamp.html"}, {34, "shtamp.html"},   {0, "index.html"}};
    WxUi ui;
    const std::string helpFile = HelpBook();
    for (const auto& c : kCases) {
        ui.ShowHelp(helpFile, c.topic);
        Settle();
        wxHtmlHelpFrame* frame = HelpFrame();
        ASSERT_NE(frame, nullptr) << "no help frame for topic " << c.topic;
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(HelpPageShown(frame), c.page) << "topic " << c.topic;
    }
    HelpFrame()->Close(true);
    Settle();
}

// The topics of the drawings' documents open the drawings window's page at their own part,
// scrolled to it, without a word from the help window.
TEST(HelpWindow, DocumentTopicsOpenTheirPartOfTheDrawingsPage) {
    const struct {
        int topic;
        const char* part;
    } kCases[] = {{50, "general"}, {51, "formwork"}, {52, "beams"},  {53, "columns"},
                  {54, "slabs"},   {55, "products"}, {56, "tables"}, {57, "holes"}};
    WxUi ui;
    ToolkitLog log;
    const std::string helpFile = HelpBook();
    for (const auto& c : kCases) {
        ui.ShowHelp(helpFile, c.topic);
        Settle();
        wxHtmlHelpFrame* frame = HelpFrame();
        ASSERT_NE(frame, nullptr) << "no help frame for topic " << c.topic;
        wxHtmlWindow* html = frame->GetHelpWindow()->GetHtmlWindow();
        const wxString page = html->GetOpenedPage();
        EXPECT_EQ(HelpPageShown(frame), "drawings.html") << "topic " << c.topic;
        EXPECT_EQ(html->GetOpenedAnchor().ToStdString(), c.part) << page.ToStdString();
        // The part's heading stands in the window as it opens (the page is longer than the
        // window: its last parts are out of sight at the top of the page).
        EXPECT_TRUE(HelpAnchorInView(html, c.part)) << "topic " << c.topic;
    }
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    HelpFrame()->Close(true);
    Settle();
}

// The help window's contents tree and index show a title for every page of the book.
TEST(HelpWindow, TheContentsAndTheIndexShowATitleForEveryPage) {
    WxUi ui;
    ui.ShowHelp(HelpBook(), 0);
    Settle();
    wxHtmlHelpFrame* frame = HelpFrame();
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> titles;
    unsigned indexEntries = 0;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        if (auto* tree = dynamic_cast<wxTreeCtrl*>(w)) {
            std::function<void(wxTreeItemId)> items = [&](wxTreeItemId id) {
                if (id != tree->GetRootItem())
                    titles.push_back(tree->GetItemText(id).utf8_string());
                wxTreeItemIdValue cookie;
                for (auto child = tree->GetFirstChild(id, cookie); child.IsOk();
                     child = tree->GetNextChild(id, cookie)) {
                    items(child);
                }
            };
            if (tree->GetRootItem().IsOk()) items(tree->GetRootItem());
        }
        if (auto* list = dynamic_cast<wxListBox*>(w)) {
            indexEntries = std::max(indexEntries, list->GetCount());
            for (unsigned i = 0; i < list->GetCount(); ++i) {
                EXPECT_FALSE(list->GetString(i).Trim().empty()) << i;
            }
        }
        for (wxWindow* child : w->GetChildren()) walk(child);
    };
    walk(frame);
    // The book, its groups and every page.
    EXPECT_GE(titles.size(), 24u);
    for (const std::string& title : titles) EXPECT_FALSE(title.empty());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Страница «Колонны»"), titles.end());
    EXPECT_GE(indexEntries, 24u);
    ui.ShowHelp(HelpBook(), 19);
    Settle();
    Screenshot("help_columns");
    frame->Close(true);
    Settle();
}

TEST(HelpWindow, UnknownTopicOpensTheContents) {
    WxUi ui;
    ui.ShowHelp(HelpBook(), 12345);
    Settle();
    wxHtmlHelpFrame* frame = HelpFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(HelpPageShown(frame), "index.html");
    frame->Close(true);
    Settle();
}

}  // namespace
