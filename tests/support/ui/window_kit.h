// The window tests' kit: events pumped, a modal dialog played from inside its loop, a button
// clicked, a picture of the screen, logged errors as failures, and the start-up of a test program.
#pragma once

#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/window.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Handles the pending events and the idle time, `rounds` times, pausing `pauseMs` between rounds
// (windows that paint in idle time need the pauses).
void Pump(int rounds = 5, int pauseMs = 0);

// Acts on the next modal dialog once it is shown (from inside its own loop).
void WhenModal(std::function<void(wxDialog*)> act);

// Presses button `id` of `parent` as a click does (the button must be there and enabled), then
// pumps the events.
void Click(wxWindow* parent, int id);

// Chooses menu command `id` of `window` as the menu does, then pumps the events.
void ChooseMenu(wxWindow* window, int id);

// Waits (pumping) until the condition holds or about four seconds have gone; whether it holds.
bool WaitFor(const std::function<bool()>& condition);

// Presses the main window's button "Чертежи КЖ" (3012) or "Чертежи КЖИ" (3013), as a click does
// whether the button is lit or not, and waits for the drawings window; whether it came.
bool OpenDrawingsFromMainWindow(int id);

// A program folder of a window test's own: <temp>/<name>, with prog/ (the two resource modules of
// the build copied in; the program folder while it is open), home/ ($HOME while it is open), in/
// and out/. Close gives the program folder and $HOME back and removes the folder.
class TestProgramFolder {
public:
    void Open(const std::string& name);
    void Close();
    std::filesystem::path root;
    std::string ini;  // prog/ZEMBRAL.INI
    std::string in;
    std::string out;

private:
    std::string savedFolder_, savedHome_;
    bool open_ = false;
};

// The folder of the pictures the window tests take, made when it is missing: $ZEM_SCREENSHOT_DIR
// when it is set, else screenshots/ in the build folder. Its name is the file system's (UTF-8).
std::filesystem::path ScreenshotFolder();

// A picture of the whole screen, `name`.png in ScreenshotFolder(), for a person to look at; the
// windows keep painting while it is taken. A failure to take it fails the test.
void Screenshot(const std::string& name);
// The same with `window` moved to the screen's top-left corner and raised first.
void Screenshot(wxWindow* window, const std::string& name);

// The help window of the toolkit while it is open, or null.
class wxHtmlHelpFrame;
class wxHtmlWindow;
wxHtmlHelpFrame* HelpFrame();
// The page the help window shows, by file name ("drawings.html").
std::string HelpPageShown(wxHtmlHelpFrame* frame);
// Whether the heading that the anchor `name` of the page shown marks stands in the help window.
bool HelpAnchorInView(wxHtmlWindow* html, const std::string& name);

// What the toolkit logs while the object lives (its messages, warnings and errors, each of which
// the toolkit would show in a box of its own in the program).
class ToolkitLog : public wxLog {
public:
    ToolkitLog();
    ~ToolkitLog() override;
    std::vector<std::string> lines;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override;

private:
    wxLog* previous_;
};

// Makes every error the toolkit logs fail the running test (without it, errors go to stderr).
void FailOnLoggedErrors();

// Steps of a test program that run once the toolkit has started, before the first test, and
// after the last one. A program holds one as a global:
//   const WindowTestSetup kSetup([] { LoadLangDll(); }, [] { ... });
struct WindowTestSetup {
    explicit WindowTestSetup(std::function<void()> start, std::function<void()> end = {});
};
