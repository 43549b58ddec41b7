// The windows the project commands act on, over wx.
#include "app/ui/project_windows.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cstdio>

#include "app/menu_state.h"
#include "app/startup.h"
#include "app/ui/app_startup.h"
#include "app/ui/menu_dialogs.h"
#include "core/program_state.h"
#include "core/strings.h"
#include "core/ui/window_helpers.h"
#include "input/ui/input_sheet.h"
#include "input/ui/shem_color_dlg.h"
#include "platform/wx/sheet_frame.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"

namespace {

// Carries out the window side of the project commands. A WindowRef comes in from the command code,
// AsWindow turns it back into a wx window, and the call is dropped or redirected when that window
// is absent or of the wrong kind. The methods share program globals such as gMainDlg, gMainMenu
// and gInputSheet. Commands from a sheet enter through SheetProjectCommand, which refreshes
// gInputSheet before DoMenuCommand runs, since ActiveWindow reads it.
constexpr int kStrNotBuilt = 20009;

// A menu label that shows a path as it stands ('&' would mark a mnemonic).
wxString MenuLabel(const char* path) {
    wxString label = ToWx(path);
    // "C:\R&D" becomes "C:\R&&D", which the menu shows with a single ampersand.
    label.Replace("&", "&&");
    return label;
}

}  // namespace

WxProjectWindows& ProgramWindows() {
    static WxProjectWindows windows;
    return windows;
}

void ShowNotBuilt(const char* function) {
    char text[300];
    const char* format = LoadStr(kStrNotBuilt);
    // Without the string resource the box shows the bare function name; text beyond 299 characters
    // is cut.
    std::snprintf(text, sizeof text, format ? format : "%s", function);
    GetUi().MessageBox(AsRef(gMainDlg), text, gTitle, BoxIcon::Information, BoxButtons::Ok);
}

// Meant for a freshly loaded bar: a second call on the same bar would add another separator and
// the same items again.
void AppendRecentProjects(wxMenuBar* menu) {
    if (!menu || menu->GetMenuCount() == 0) return;
    wxMenu* project = menu->GetMenu(0);
    project->AppendSeparator();
    for (int i = 0; i < kRecentCount && gRecentProjects[i][0]; ++i) {
        // The id carries the index into gRecentProjects, so items must keep the order of that
        // array.
        project->Append(kCmdRecent1 + i, MenuLabel(gRecentProjects[i]));
    }
}

WindowRef WxProjectWindows::MainDialog() { return AsRef(gMainDlg); }

WindowRef WxProjectWindows::ActiveWindow() {
    // The sheet counts as active only while gMainActive is 0 and a sheet is recorded; otherwise
    // the main dialog stands in.
    if (gMainActive == 0 && gInputSheet) return gInputSheet;
    return AsRef(gMainDlg);
}

void WxProjectWindows::SetTitle(WindowRef window, const std::string& title) {
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(AsWindow(window))) top->SetTitle(ToWx(title));
}

void WxProjectWindows::EnableControl(WindowRef window, int id, bool enable) {
    wxWindow* owner = AsWindow(window);
    if (!owner) return;
    if (wxWindow* control = owner->FindWindow(id)) control->Enable(enable);
}

void WxProjectWindows::PostCommand(WindowRef window, int id) {
    wxWindow* target = AsWindow(window);
    if (!target) return;
    // The open sheet takes its commands through its own queue (IDCANCEL closes it).
    if (target == GetInputSheet()) {
        PostInputSheetCommand(id);
        return;
    }
    // Menu commands and button clicks reach a window's command handler alike.
    auto* event = new wxCommandEvent(wxEVT_MENU, id);
    event->SetEventObject(target);
    // The queue takes ownership of the event, so it must not be deleted here. The command runs
    // later from the event loop, after this method has returned.
    wxQueueEvent(target->GetEventHandler(), event);
}

void WxProjectWindows::WindowPosition(WindowRef window, std::int32_t& x, std::int32_t& y) {
    // With no window x and y keep their values, so the caller should set them beforehand.
    if (wxWindow* w = AsWindow(window)) {
        wxPoint at = w->GetPosition();
        x = at.x;
        y = at.y;
    }
}

void WxProjectWindows::MoveWindow(WindowRef window, std::int32_t x, std::int32_t y) {
    wxWindow* w = AsWindow(window);
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(w)) {
        PlaceOnScreen(top, wxPoint(x, y));
    } else if (w) {
        // A child window moves relative to its parent, so it bypasses the screen placement used
        // for top-level windows.
        w->Move(x, y);
    }
}

void WxProjectWindows::ShowFrameAt(std::int32_t x, std::int32_t y) {
    // The frame window owns the sheets and stays hidden (see start-up); it follows the position.
    if (gFrameWnd) gFrameWnd->Move(x, y);
}

// The leading :: selects the free function; without it the method would call itself endlessly.
void WxProjectWindows::SaveInputSheetPos() { ::SaveInputSheetPos(); }

void WxProjectWindows::ApplyMenuState() { UpdateMenuState(gMenuState); }

void WxProjectWindows::ReloadMainMenu() {
    if (!gMainDlg || !gLangDll) return;
    wxMenuBar* fresh = gLangDll->LoadMenuBar("MENU_M");
    // Leaving here keeps the present menu in place when the template cannot be loaded.
    if (!fresh) return;
    AppendRecentProjects(fresh);
    MakeMenuOwnerDraw(fresh);
    wxMenuBar* old = gMainDlg->GetMenuBar();
    gMainDlg->SetMenuBar(fresh);
    gMainMenu = fresh;
    // SetMenuBar detaches the old bar without destroying it. It is deleted last, once neither the
    // window nor gMainMenu refers to it.
    delete old;
}

void WxProjectWindows::DestroyDrawings() { DestroyDrawingsWindow(); }

void WxProjectWindows::RunDialog(WindowRef owner, MenuDialog dialog) {
    wxWindow* parent = AsWindow(owner);
    // The result of each dialog is dropped, and a value without a case opens nothing.
    switch (dialog) {
        case MenuDialog::Identif:
            IdentifDlgProc(parent);
            break;
        case MenuDialog::SelWorkDir:
            SelWorkDirDlgProc(parent);
            break;
        case MenuDialog::ErrorRes:
            ErrorResDlgProc(parent);
            break;
        case MenuDialog::Sreda:
            DlgSreda(parent);
            break;
        case MenuDialog::About:
            AboutDlgProc(parent);
            break;
        case MenuDialog::Colour:
            OpenShemColorDialog(parent);
            break;
        case MenuDialog::Shtamp3:
            DlgShtamp3(parent);
            break;
        case MenuDialog::Shtamp4:
            DlgShtamp4(parent);
            break;
        case MenuDialog::Shtamp5:
            DlgShtamp5(parent);
            break;
        case MenuDialog::Shtamp6:
            DlgShtamp6(parent);
            break;
    }
}

int SheetProjectCommand(wxWindow* page, int command, long param) {
    gInputSheet = AsRef(GetInputSheet());
    return DoMenuCommand(AsRef(page), command, param);
}
