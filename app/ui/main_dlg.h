// The main window "Menu1" with the main menu "MENU_M", loaded from the resource-language module:
// its buttons, title picture, format choices and progress bar, and the commands it receives.
#pragma once

#include <wx/frame.h>

#include <vector>

#include "core/ui/top_windows.h"

class wxGauge;

// The progress bar of the design run (null until command 550 created it).
extern wxGauge* gProgressWnd;
// Screen rectangle of the main dialog as created (limits the width of the title picture).
extern wxRect gMainDlgRect;

// The main dialog: a frame (it carries the program menu) built from the template "Menu1". Its
// controls keep the ids of the template (102, 301, 302, 303, 651, 2222, 3008-3013, 3023).
class MainDlg : public wxFrame {
public:
    // Builds the window from gLangDll with gMainMenu attached, at (gWinPosX, gWinPosY) with the
    // caption gTitle, and runs the start of the main menu (recent list, menu state, pictures,
    // options, formats, the last project when AutoLoad asks for it); nullptr when the template
    // is missing.
    static MainDlg* Create();

    // Runs a command as if it had arrived (menu, button or posted).
    void Command(int id);

    ~MainDlg() override;

private:
    MainDlg() = default;
    void Start();
    void SetUpButtons();
    void SetUpFormats();
    void CreateProgress();
    void RunDesign();
    bool Exit(bool mayStay);
    void OnClose(wxCloseEvent& event);
    void OnCommandEvent(wxCommandEvent& event);
    void OnFormat(wxCommandEvent& event);
    void OnPaintTitle(wxPaintEvent& event);
    void OnIdle(wxIdleEvent& event);

    // Sheet and drawings commands that arrived while a sheet was still closing.
    std::vector<int> deferred_;
};
