// The main window "Menu1" with the main menu "MENU_M", loaded from the resource-language module.
#pragma once

#include <wx/frame.h>

// The main dialog: a frame (it carries the program menu) built from the template "Menu1". Its
// controls keep the ids of the template (102, 301, 302, 303, 651, 2222, 3008-3013, 3023).
class MainDlg : public wxFrame {
public:
    // Builds the window from gLangDll with gMainMenu attached, at (gWinPosX, gWinPosY) with the
    // caption gTitle; nullptr when the template is missing.
    static MainDlg* Create();

private:
    MainDlg() = default;
    void OnClose(wxCloseEvent& event);
    void OnExitCommand(wxCommandEvent& event);
};

// The id of the exit command that the main dialog receives (posted after a confirmed exit).
constexpr int kExitCommand = 2;
