// The main window "Menu1": creation from the template, its start, its pictures and its commands.
#include "app/ui/main_dlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <string>

#include "app/commands.h"
#include "app/main_menu.h"
#include "app/menu_state.h"
#include "app/startup.h"
#include "app/ui/app_startup.h"
#include "app/ui/menu_dialogs.h"
#include "app/ui/project_windows.h"
#include "core/program_path.h"
#include "core/settings.h"
#include "core/ui/window_helpers.h"
#include "design/design_run.h"
#include "design/ui/wx_run_ui.h"
#include "input/ui/axes_sheet.h"
#include "input/ui/input_sheet.h"
#include "input/ui/shem_window.h"
#include "output/load_results.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"

wxGauge* gProgressWnd = nullptr;
wxRect gMainDlgRect;

namespace {

constexpr int kTitlePicture = 2222;
constexpr int kTitleBitmap = 222;
constexpr int kFormatKzh = 301;
constexpr int kFormatKzhi = 303;
constexpr int kHelpMain = 16;

std::string SettingsPath() { return GetProgramPath(kSettingsFile); }

bool IsProjectCommand(int id) { return id >= kCmdNew && id <= kCmdRecent5; }

// A text of the title picture in its own font: height and width in pixels, weight.
void DrawTitleText(wxDC& dc, const wxString& text, int x, int y, int height, int width, int weight,
                   const wxColour& colour, const wxString& face) {
    wxFont font(wxSize(width, height), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                weight >= 700 ? wxFONTWEIGHT_BOLD
                              : (weight <= 100 ? wxFONTWEIGHT_LIGHT : wxFONTWEIGHT_NORMAL),
                false, face);
    dc.SetFont(font);
    dc.SetTextForeground(colour);
    dc.DrawText(text, x, y);
}

}  // namespace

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
    dialog->Start();
    return dialog;
}

// The progress bar goes with its window; the commands have no windows left to act on.
MainDlg::~MainDlg() {
    gProgressWnd = nullptr;
    SetProjectWindows(nullptr);
    SetSheetMenuCommand(nullptr);
}

// The start of the main menu, in the order of its steps.
void MainDlg::Start() {
    // 1, 2: the recent projects on the project menu; the start state of the menu.
    LoadRecentProjects();
    AppendRecentProjects(gMainMenu);
    SetProjectWindows(&ProgramWindows());
    SetSheetMenuCommand(SheetProjectCommand);
    SetMenuBar(gMainMenu);
    ResetMenuState();
    // 3: the saved position and the caption.
    SetTitle(ToWx(gTitle));
    // 6, 7: pictures of the menu items and the buttons; the title picture's size.
    MakeMenuOwnerDraw(gMainMenu);
    SetUpButtons();
    if (wxWindow* picture = FindWindow(kTitlePicture)) {
        wxBitmap title = LoadModuleBitmap(kTitleBitmap);
        if (title.IsOk()) {
            picture->SetMinSize(wxSize(title.GetWidth() + 5, title.GetHeight() + 5));
            picture->SetSize(picture->GetMinSize());
        }
        picture->Bind(wxEVT_PAINT, &MainDlg::OnPaintTitle, this);
    }
    // The size comes from the sizers; the decorations, once known, are added to it. Fitted
    // through the sizer's hints, the toolkit fits the window again when the window manager tells
    // it the decorations, before it first shows it, instead of first squeezing the buttons into
    // the room the decorations leave.
    if (wxSizer* sizer = GetSizer()) {
        sizer->SetSizeHints(this);
    } else {
        Fit();
    }
    KeepClientFitted(this);
    PlaceOnScreen(this, wxPoint(gWinPosX, gWinPosY));
    // 4: the rectangle as created.
    gMainDlgRect = GetScreenRect();
    // 8: no project, no design and no messages.
    if (!gProjectOpen) {
        ProgramWindows().EnableControl(AsRef(this), kCmdDesign, false);
        ProgramWindows().EnableControl(AsRef(this), kCmdMessages, false);
    }
    // 9, 10: the options and the two formats.
    ReadMainMenuOptions();
    SetUpFormats();
    Bind(wxEVT_CLOSE_WINDOW, &MainDlg::OnClose, this);
    Bind(wxEVT_MENU, &MainDlg::OnCommandEvent, this);
    Bind(wxEVT_BUTTON, &MainDlg::OnCommandEvent, this);
    Bind(wxEVT_CHOICE, &MainDlg::OnFormat, this);
    Bind(wxEVT_IDLE, &MainDlg::OnIdle, this);
    SetWindowHelpTopic(this, kHelpMain);  // the help key, as the help command
    // 11, 12: the last project when AutoLoad asks for it, then the progress bar.
    if (int command = AutoLoadCommand()) ProgramWindows().PostCommand(AsRef(this), command);
    ProgramWindows().PostCommand(AsRef(this), kCmdProgress);
}

// The six large buttons: picture (button id - 2708) and caption (button id + 992).
void MainDlg::SetUpButtons() {
    for (int id = 3008; id <= 3013; ++id) {
        auto* button = dynamic_cast<wxButton*>(FindWindow(id));
        if (!button) continue;
        wxString caption = ToWx(Str(id + 992));
        if (!caption.empty()) button->SetLabel(caption);
        wxBitmap picture = LoadModuleBitmap(id - 2708);
        if (picture.IsOk()) {
            button->SetBitmap(picture, wxLEFT);
            button->SetBitmapMargins(4, 4);
        }
        // Room for the picture and the whole caption beside it.
        const wxSize least = button->GetMinSize();
        button->SetMinSize(wxDefaultSize);
        const wxSize best = button->GetBestSize();
        button->SetMinSize(wxSize(std::max(least.x, best.x + 8), std::max(least.y, best.y)));
    }
}

void MainDlg::SetUpFormats() {
    const std::int32_t formats[2] = {gFormat, gFormatK};
    const int ids[2] = {kFormatKzh, kFormatKzhi};
    for (int i = 0; i < 2; ++i) {
        auto* choice = dynamic_cast<wxChoice*>(FindWindow(ids[i]));
        if (!choice) continue;
        choice->Clear();
        choice->Append(ToWx(Str(4020)));
        choice->Append(ToWx(Str(4021)));
        choice->SetSelection(formats[i] - 1);
    }
}

// Command 550: the progress bar, an eighth of the desktop wide and a caption high, hidden until
// a design run shows it.
void MainDlg::CreateProgress() {
    if (gProgressWnd) return;
    wxRect desktop = wxDisplay(0u).GetGeometry();
    const double centre = desktop.x + desktop.width * 0.5;
    const int width = static_cast<int>((desktop.x + desktop.width - centre) * 0.25);
    int height = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this);
    if (height <= 0) height = 20;
    wxWindow* parent = GetChildren().empty() ? static_cast<wxWindow*>(this) : GetChildren().front();
    gProgressWnd = new wxGauge(parent, wxID_ANY, 100, wxPoint(8, 8), wxSize(width, height),
                               wxGA_HORIZONTAL | wxGA_SMOOTH);
    gProgressWnd->Hide();
}

void MainDlg::RunDesign() {
    if (!gProjectOpen) {
        GetUi().MessageBox(AsRef(this), Str(2001), gTitle, BoxIcon::Stop,  // "Проект не задан."
                           BoxButtons::Ok);
        return;
    }
    WxRunWindows w;
    w.caller = this;
    w.progress = gProgressWnd;
    w.mainDialog = this;
    w.mainActive = gMainActive != 0;
    w.title = gTitle;
    w.closeDrawings = [] { ProgramWindows().DestroyDrawings(); };
    WxRunUi ui(w);
    StartDesign(ui);
}

// Command 2: the project closes (with the save question), the windows go and the loop ends.
// When the save the user asked for failed, the program stays with the project open if it may
// (`mayStay`); false then.
bool MainDlg::Exit(bool mayStay) {
    if (!CloseForExit(AsRef(this), true)) {
        if (mayStay) {
            gExitRequest = 0;
            // An exit from a sheet's close box left the main window hidden with the sheet gone:
            // the program stays with it on the screen.
            if (!IsShown()) {
                PlaceOnScreen(this, wxPoint(gWinPosX, gWinPosY));
                ShowHiddenWindow(this);
            }
            return false;
        }
        CloseForExit(AsRef(this), false);
    }
    CloseShemWindow();
    if (gProgressWnd) {
        gProgressWnd->Destroy();
        gProgressWnd = nullptr;
    }
    SetProjectWindows(nullptr);
    EndMainDialog();
    return true;
}

void MainDlg::Command(int id) {
    const bool sheetOrDrawings = id == kCmdDrawings || id == kCmdBetonSheet ||
                                 id == kCmdArmaturaSheet || id == kCmdInputSheet ||
                                 id == kCmdOsiSheet;
    // Posted from inside a sheet: it runs once the sheet has closed and returned.
    if (sheetOrDrawings && GetInputSheet()) {
        deferred_.push_back(id);
        return;
    }
    switch (id) {
        case kExitCommand:
            Exit(true);
            return;
        case 9:
            GetUi().ShowHelp(GetProgramPath("Zembral.hlp"), kHelpMain);
            return;
        case kCmdDesign:
            RunDesign();
            return;
        case 500:
            ProgramWindows().PostCommand(AsRef(this), kExitCommand);
            return;
        case kCmdProgress:
            CreateProgress();
            return;
        case kCmdRefresh:
            RefreshDesignButtons(AsRef(this));
            return;
        case kCmdDrawings:
            gInputSheet = nullptr;
            OpenDrawings(AsRef(this));
            return;
        case kCmdBetonSheet:
        case kCmdArmaturaSheet:
        case kCmdInputSheet:
        case kCmdOsiSheet:
            gExitRequest = 0;
            gInputSheet = nullptr;
            if (id == kCmdBetonSheet) {
                OpenBetonSheet(this);
            } else if (id == kCmdArmaturaSheet) {
                OpenArmaturaSheet(this);
            } else if (id == kCmdInputSheet) {
                OpenInputSheet();
            } else {
                OpenOsiSheet();
            }
            return;
        default:
            if (IsProjectCommand(id)) MainDlgProjectCommand(AsRef(this), id, 0);
            return;
    }
}

void MainDlg::OnCommandEvent(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == kFormatKzh || id == kFormatKzhi) {
        event.Skip();
        return;
    }
    Command(id);
}

void MainDlg::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (deferred_.empty() || GetInputSheet()) return;
    const int id = deferred_.front();
    deferred_.erase(deferred_.begin());
    Command(id);
}

void MainDlg::OnFormat(wxCommandEvent& event) {
    if (event.GetId() != kFormatKzh && event.GetId() != kFormatKzhi) return;
    FormatChosen(event.GetId() == kFormatKzhi, event.GetSelection());
}

// The close box asks "Завершить работу ?"; on Yes the program ends as with the exit command,
// the save question (with its way back) asked before any window goes, so that unsaved work is
// never dropped without it.
void MainDlg::OnClose(wxCloseEvent& event) {
    if (event.CanVeto()) {
        if (GetUi().MessageBox(AsRef(this), Str(11), gTitle, BoxIcon::Question,
                               BoxButtons::YesNo) != IDYES ||
            !ConfirmExitWithProject(AsRef(this))) {
            event.Veto();
            return;
        }
    }
    if (!Exit(event.CanVeto())) event.Veto();
}

// The title picture: a sunken grey field, bitmap 222 and the three texts.
void MainDlg::OnPaintTitle(wxPaintEvent& event) {
    auto* picture = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!picture) return;
    wxPaintDC dc(picture);
    wxSize size = picture->GetClientSize();
    if (gMainDlgRect.width > 0 && size.x > gMainDlgRect.width - 18) {
        size.x = gMainDlgRect.width - 18;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxLIGHT_GREY_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(0, 0, size.x, 0);
    dc.DrawLine(0, 0, 0, size.y);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    wxBitmap title = LoadModuleBitmap(kTitleBitmap);
    if (title.IsOk()) {
        dc.SetClippingRegion(2, 2, size.x - 5, size.y - 5);
        dc.DrawBitmap(title, 2, 2);
        dc.DestroyClippingRegion();
    }
    const std::string ini = SettingsPath();
    const wxString face = ToWx(ProfileGetString("GENERAL", "FontVersion", "Arial", ini, 40));
    const int fontSize = ProfileGetInt("GENERAL", "FontSize", 12, ini);
    const int versionSize = ProfileGetInt("GENERAL", "FontSizeVersion", 6, ini);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    DrawTitleText(dc, ToWx(Str(1)), 205, 5, 2 * fontSize, fontSize, 700, *wxBLACK, face);
    DrawTitleText(dc, ToWx(Str(15)), 10, 80, 11, 5, 100, *wxBLACK, face);
    DrawTitleText(dc, ToWx(Str(14)), 205, 35, 2 * versionSize, versionSize + 2, 100,
                  wxColour(128, 0, 0), face);
}
