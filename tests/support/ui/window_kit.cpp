// The window tests' kit: events, modal dialogs, clicks, pictures of the screen, logged errors.
#include "tests/support/ui/window_kit.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "core/ui/top_windows.h"
#include "output/ui/drawings_window.h"
#include "platform/paths.h"
#include "tests/support/ui/window_test_steps.h"
#include "tests/support/tree_folders.h"

// Each round drains the native events first, then the queued ones (CallAfter), then gives one idle
// pass, so work that one stage leaves for another is picked up by a later round. The pause follows
// every round: Pump(10, 30) takes at least 300 ms.
void Pump(int rounds, int pauseMs) {
    for (int i = 0; i < rounds; ++i) {
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        if (pauseMs > 0) wxMilliSleep(pauseMs);
    }
}

// Call it before the step that opens the dialog: ShowModal holds the caller, and the dialog's own
// event loop then runs the queued look. A look that finds no modal dialog queues itself again,
// with no limit on the tries.
void WhenModal(std::function<void(wxDialog*)> act) {
    wxTheApp->CallAfter([act] {
        for (wxWindow* w : wxTopLevelWindows) {
            auto* d = dynamic_cast<wxDialog*>(w);
            if (d && d->IsModal()) {
                act(d);
                // Leaves the loop at once, since the act may close the dialog and so change the
                // list being walked.
                return;
            }
        }
        WhenModal(act);
    });
}

// The handlers run inside ProcessWindowEvent, so a button that opens a modal dialog returns only
// when that closes; set WhenModal up beforehand. A failed ASSERT leaves this function only, and
// the caller goes on.
void Click(wxWindow* parent, int id) {
    wxWindow* button = parent->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsEnabled()) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    Pump();
}

void ChooseMenu(wxWindow* window, int id) {
    wxCommandEvent choice(wxEVT_MENU, id);
    choice.SetEventObject(window);
    window->ProcessWindowEvent(choice);
    Pump();
}

// Gives up after 400 tries of at least 10 ms each, some 4 s plus the pumping; the condition is
// asked once more after the last wait.
bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 400; ++i) {
        if (condition()) return true;
        Pump();
        wxMilliSleep(10);
    }
    return condition();
}

void TestProgramFolder::Open(const std::string& name) {
    namespace fs = std::filesystem;
    root = fs::temp_directory_path() / name;
    // Clears what an earlier run under the same name left behind.
    fs::remove_all(root);
    for (const char* sub : {"prog", "home", "in", "out"}) fs::create_directories(root / sub);
    fs::copy_file(BinFolder() / "ZEMRC_R.xrc", root / "prog" / "ZEMRC_R.xrc");
    fs::copy_file(BinFolder() / "ZEMBMP.xrs", root / "prog" / "ZEMBMP.xrs");
    // Kept for Close to put back; a second Open without a Close would save the test's own folder
    // here instead.
    savedFolder_ = ProgramFolder();
    SetProgramFolder((root / "prog").string());
    const char* home = std::getenv("HOME");
    savedHome_ = home ? home : "";
    setenv("HOME", (root / "home").c_str(), 1);
    ini = (root / "prog" / "ZEMBRAL.INI").string();
    in = (root / "in").string();
    out = (root / "out").string();
    open_ = true;
}

void TestProgramFolder::Close() {
    // A second Close, or one without an Open, changes nothing.
    if (!open_) return;
    open_ = false;
    SetProgramFolder(savedFolder_);
    setenv("HOME", savedHome_.c_str(), 1);
    std::error_code ec;
    // With the error code given, a failed removal does not throw.
    std::filesystem::remove_all(root, ec);
}

bool OpenDrawingsFromMainWindow(int id) {
    wxWindow* button = gMainDlg ? gMainDlg->FindWindow(id) : nullptr;
    if (!button) return false;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    // The window may appear only after further events, so its pointer is polled.
    return WaitFor([] { return DrawingsWnd() != nullptr; });
}

std::filesystem::path ScreenshotFolder() {
    const char* named = std::getenv("ZEM_SCREENSHOT_DIR");
    const std::filesystem::path folder =
        named != nullptr && named[0] != '\0' ? named : BuildFolder() / "screenshots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);  // Screenshot reports a folder it lacks
    return folder;
}

void Screenshot(const std::string& name) {
    const std::filesystem::path folder = ScreenshotFolder();
    std::error_code error;
    // Made again because ScreenshotFolder drops its error; a folder that already exists is no
    // error.
    std::filesystem::create_directories(folder, error);
    ASSERT_FALSE(error) << folder << ": " << error.message();
    Pump(10, 30);
    const std::string path = (folder / (name + ".png")).string();
    // The picture is taken by a program of its own, with no shell between; the synchronous run
    // keeps handling the events, so the windows paint while it waits.
    const char* argv[] = {"/usr/bin/import", "-window", "root", path.c_str(), nullptr};
    EXPECT_EQ(wxExecute(argv, wxEXEC_SYNC), 0) << path;
}

void Screenshot(wxWindow* window, const std::string& name) {
    // The picture is of the whole screen, so the window is brought to its corner and above the
    // others.
    window->Move(0, 0);
    window->Raise();
    Screenshot(name);
}

namespace {

class FailingLog : public wxLog {
protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override {
        // wxLog levels grow as severity falls: fatal errors (0) and errors (1) fail the test,
        // warnings (2) pass silently.
        if (level <= wxLOG_Error) ADD_FAILURE() << "logged error: " << msg.utf8_string();
    }
};

}  // namespace

wxHtmlHelpFrame* HelpFrame() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<wxHtmlHelpFrame*>(window)) return frame;
    }
    return nullptr;
}

std::string HelpPageShown(wxHtmlHelpFrame* frame) {
    const wxString page = frame->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
    // "help/page.htm#part" gives "page.htm"; a name with neither mark stays whole.
    return page.AfterLast('/').BeforeFirst('#').utf8_string();
}

bool HelpAnchorInView(wxHtmlWindow* html, const std::string& name) {
    const wxString anchorName = wxString::FromUTF8(name);
    const wxHtmlCell* page = html->GetInternalRepresentation();
    const wxHtmlCell* anchor = page ? page->Find(wxHTML_COND_ISANCHOR, &anchorName) : nullptr;
    if (!anchor) return false;
    int unitX = 0, unitY = 0;
    html->GetScrollPixelsPerUnit(&unitX, &unitY);
    // The view start counts scroll units, the anchor's place pixels: start 12 at 16 pixels a unit
    // gives top 192, and a client height of 400 then accepts 192 to 591.
    const int top = html->GetViewStart().y * unitY;
    const int y = anchor->GetAbsPos().y;
    return y >= top && y < top + html->GetClientSize().y;
}

// While it lives it takes the log in place of the former target, so errors are collected and do
// not reach FailingLog. Nested ones must end in reverse order.
ToolkitLog::ToolkitLog() : previous_(wxLog::SetActiveTarget(this)) {}
ToolkitLog::~ToolkitLog() { wxLog::SetActiveTarget(previous_); }

void ToolkitLog::DoLogTextAtLevel(wxLogLevel level, const wxString& msg) {
    if (level <= wxLOG_Message) lines.push_back(msg.utf8_string());
}

// The replaced target comes back to the caller, who owns it, hence the delete; call this while no
// ToolkitLog is active, or that object would be deleted.
void FailOnLoggedErrors() { delete wxLog::SetActiveTarget(new FailingLog); }

// Only records the pair; neither step runs here.
WindowTestSetup::WindowTestSetup(std::function<void()> start, std::function<void()> end) {
    WindowTestSteps().push_back({std::move(start), std::move(end)});
}
