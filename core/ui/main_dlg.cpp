// The main window "Menu1": creation from the template and the end of the run.
#include "core/ui/main_dlg.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "core/startup.h"
#include "core/ui/app_startup.h"
#include "platform/wx/wx_text.h"

MainDlg* MainDlg::Create() {
    if (!gLangDll) return nullptr;
    auto* dialog = new MainDlg;
    if (!gLangDll->LoadFrame(dialog, nullptr, "Menu1")) {
        delete dialog;
        return nullptr;
    }
    // The template's panel fills the window, which takes the panel's size.
    if (!dialog->GetChildren().empty()) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(dialog->GetChildren().front(), 1, wxEXPAND);
        dialog->SetSizer(sizer);
    }
    dialog->SetMenuBar(gMainMenu);
    dialog->Fit();
    dialog->SetTitle(ToWx(gTitle));
    dialog->Move(gWinPosX, gWinPosY);
    dialog->Bind(wxEVT_CLOSE_WINDOW, &MainDlg::OnClose, dialog);
    dialog->Bind(wxEVT_MENU, &MainDlg::OnExitCommand, dialog, kExitCommand);
    dialog->Bind(wxEVT_BUTTON, &MainDlg::OnExitCommand, dialog, kExitCommand);
    return dialog;
}

void MainDlg::OnClose(wxCloseEvent&) { EndMainDialog(); }

void MainDlg::OnExitCommand(wxCommandEvent&) { EndMainDialog(); }
