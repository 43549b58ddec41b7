// The coordinate axes sheet: its pages "AXISHOR" and "AXISVER" and the dialog "USERNAME".
#include "input/ui/axes_sheet.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "core/message_boxes.h"
#include "core/program_path.h"
#include "core/program_state.h"
#include "core/ui/top_windows.h"
#include "input/arm/arm_commands.h"
#include "input/arm/osi_tables.h"
#include "input/pages/grid_layout.h"
#include "input/pages/sheet_state.h"
#include "input/scheme/scheme_state.h"
#include "input/ui/arm_fields_wx.h"
#include "input/ui/arm_pages.h"
#include "input/ui/axes_pages.h"
#include "input/ui/grid_helpers.h"
#include "input/ui/input_sheet.h"
#include "input/ui/sheet_host_wx.h"
#include "platform/string_table.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"
#include "records/project.h"

namespace {

// Runs the modal axes sheet: a page for horizontal axes, a page for vertical ones, and a dialog
// that edits axis names. Each page owns an OsiPage holding the grid model, and the GridView only
// displays it. So an open cell edit is saved into the model before the logic reads it, and
// SyncLayout refreshes the view after the logic changes it. Button presses, menu choices and
// posted commands meet in OnPageCommand. OpenOsiSheet builds the frame, blocks in RunModal, then
// destroys the frame and calls EndSheet.
constexpr int kCmdUserNames = 105;
constexpr int kCmdFromNodes = 106;
constexpr int kCmdCheck = 601;
constexpr int kCmdStartDesign = 999;
constexpr int kCmdSecondPage = 2001;
constexpr int kCmdPostSecondPage = 2002;
constexpr int kCmdOpenAxes = 3010;
constexpr int kHelpButton = 9;
constexpr int kMsgInitProblem = 66061;  // "Таблица страницы не может быть создана."

// The reinforcement pages of the input sheet come with this part of the program: the sheet's
// factory is installed as soon as the program holds it.
const bool kArmPagesInstalled = (InstallArmPages(), true);

// Reports a template without the grid's placeholder, the one case in which CreateGrid returns
// null. Callers carry on with a null view_, which is why later uses of it are guarded.
void InitProblem(wxWindow* owner) {
    GetUi().MessageBox(AsRef(owner), Str(kMsgInitProblem), ProgramCaption(), BoxIcon::Stop,
                       BoxButtons::Ok);
}

// Handed to AxesFromNodes as a callback, so the logic can ask without owning a window; any answer
// but OK gives false.
bool ConfirmRemoveAxes() {
    return GetUi().MessageBox(AsRef(GetInputSheet()), Str(kMsgRemoveAxes), gTitle,
                              BoxIcon::Question, BoxButtons::OkCancel) == IDOK;
}

}  // namespace

// --- The user-names dialog ------------------------------------------------------------------

OsiNamesDialog::OsiNamesDialog(wxWindow* owner, int direction) : direction_(direction) {
    // The base dialog is default-constructed, so no window exists until LoadDialog or Create
    // succeeds; a plain resizable dialog stands in when the template cannot be loaded.
    if (!gLangDll || !gLangDll->LoadDialog(this, owner, "USERNAME")) {
        Create(owner, wxID_ANY, ToWx(Str(3007)), wxDefaultPosition, wxSize(420, 460),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    }
    // The layout must be filled first, because CreateGrid sets up the model from it through
    // SetupGridFromLayout.
    FillGridLayout(GridKind::UserName);
    view_ = CreateGrid(this, GridPlaceholderId(GridKind::UserName), grid_);
    if (view_ == nullptr) InitProblem(this);
    // The model is filled even without a view. CreateGrid synced the view before this call, hence
    // the further SyncLayout.
    InitOsiNames(grid_, direction_);
    if (view_) view_->SyncLayout();
    Bind(wxEVT_BUTTON, &OsiNamesDialog::OnButton, this);
    Layout();
    CentreOnScreen();
}

// Saves the open editor first, since ReadOsiNamesGrid works from the model and would miss text
// still being typed. The dialog ends with 1, the value OnPageCommand compares with, not with
// wxID_OK.
void OsiNamesDialog::Accept() {
    if (view_ && view_->IsCellEditControlEnabled()) view_->SaveEditControlValue();
    ReadOsiNamesGrid(grid_, direction_);
    EndModal(1);
}

void OsiNamesDialog::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case wxID_OK:
            Accept();
            break;
        case wxID_CANCEL:
            EndModal(2);
            break;
        case kHelpButton:
            GetUi().ShowHelp(GetProgramPath("Zembral.hlp"), 6);
            break;
        default:
            event.Skip();
            break;
    }
}

int OsiNames(wxWindow* owner, int direction) {
    OsiNamesDialog dialog(owner, direction);
    return dialog.ShowModal();
}

// --- The pages ------------------------------------------------------------------------------

OsiSheetPage::OsiSheetPage(SheetFrame* sheet, bool horizontal)
    : SheetTabPage(sheet, wxString::FromUTF8(horizontal ? "Горизонтальные оси" : "Вертикальные оси")),
      host_(sheet),
      logic_(horizontal, fields_) {
    host_.Register(*this, this);
}

void OsiSheetPage::OnCreate() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    content_ =
        gLangDll ? gLangDll->LoadPanel(this, logic_.horizontal() ? "AXISHOR" : "AXISVER") : nullptr;
    if (!content_) content_ = new wxPanel(this);
    sizer->Add(content_, 1, wxEXPAND);
    // logic_ received fields_ in the constructor, before any panel existed, so the window has to
    // be set before logic_.Init() runs.
    fields_.SetWindow(content_);
    Layout();
    if (logic_.horizontal()) {
        SetupSheetButtons(true, true);
        logic_.leaveFlag = 0;
        // Takes the command that opens this sheet out of the sheet's own menu. FindItem also
        // reports which submenu holds the item, and Destroy has to be called on that one.
        wxMenu* menu = nullptr;
        if (wxMenuBar* bar = Sheet()->GetMenuBar(); bar && bar->FindItem(kCmdOpenAxes, &menu))
            menu->Destroy(kCmdOpenAxes);
    }
    const GridKind kind = logic_.horizontal() ? GridKind::AxisHor : GridKind::AxisVer;
    FillGridLayout(kind);
    view_ = CreateGrid(content_, GridPlaceholderId(kind), logic_.grid());
    if (view_ == nullptr) {
        InitProblem(this);
    } else {
        GridView* view = view_;
        view_->onRightClick = [this, view](const wxPoint& point) {
            if (const int command = ShowGridMenu(view, point, false)) OnPageCommand(command);
        };
    }
    logic_.Init();
    if (view_) {
        FitGridColumn(logic_.grid(), 2, view_->GetClientSize().x);
        view_->SyncLayout();
    }
    // Button events propagate up from the controls, so one handler on the panel serves them; an id
    // OnPageCommand does not know has no effect.
    content_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { OnPageCommand(event.GetId()); });
    content_->Layout();
}

void OsiSheetPage::EndCellEdit() {
    if (view_ && view_->IsCellEditControlEnabled()) view_->SaveEditControlValue();
}

void OsiSheetPage::OnSetActive() {
    logic_.Activate();
    if (view_) view_->SyncLayout();
}

// Never vetoes leaving the page; a nonzero leaveFlag only skips the store.
bool OsiSheetPage::OnKillActive() {
    EndCellEdit();
    if (logic_.leaveFlag == 0) logic_.StoreIntoProject();
    return true;
}

// Cancelling also passes through OnKillActive, so the grid is still stored into the project while
// leaveFlag is 0.
bool OsiSheetPage::OnQueryCancel() {
    SaveInputSheetPos();
    return OnKillActive();
}

bool OsiSheetPage::OnApply() {
    // Posting lets this call return first; the design run starts when command 999 arrives in
    // OnPageCommand.
    Sheet()->PostPageCommand(this, kCmdStartDesign);
    return false;
}

void OsiSheetPage::OnHelp() { host_.ShowHelp(logic_.horizontal() ? 4 : 5); }

void OsiSheetPage::OnPageCommand(int command) {
    EndCellEdit();
    switch (command) {
        case kCmdUserNames:
            // The dialog gets only a direction, not this page's grid, so the current axes are
            // stored before it opens.
            logic_.Store();
            if (OsiNames(this, logic_.horizontal() ? 1 : 0) == 1) logic_.ShowNaming();
            InvalidateShemWindow();
            return;
        case kCmdFromNodes:
            logic_.AxesFromNodes(&ConfirmRemoveAxes);
            return;
        case kCmdCheck:
            logic_.Store();
            BuildOsiTables();
            RunReportCheck(host_, logic_.View());
            return;
        case kGridDeleteRows:
        case kGridClearBlock:
        case kGridInsertRow:
            if (view_) {
                // GridEditCommand sees only the model, so the selection is copied there before it
                // and the view refreshed after it.
                view_->SyncSelection();
                GridEditCommand(logic_.grid(), command);
                view_->SyncLayout();
            }
            return;
        case kCmdStartDesign:
            host_.StartDesign();
            return;
        case kCmdSecondPage:
            Sheet()->SelectPage(1);
            return;
        case kCmdPostSecondPage:
            Sheet()->PostPageCommand(this, kCmdSecondPage);
            return;
        default:
            break;
    }
    // Both ends count: 3001 and 3030 are passed on, 3031 is ignored.
    if (command >= 3001 && command <= 3030) logic_.ProjectCommand(host_, command);
}

// --- The sheet ------------------------------------------------------------------------------

void OpenOsiSheet() {
    (void)kArmPagesInstalled;
    auto* sheet = new SheetFrame(gFrameWnd, ToWx(Str(2000)));
    gMainActive = 0;
    gExitRequest = 0;
    // The drawings window reads a results file that the design run started from the sheet
    // rewrites.
    DestroyDrawingsWindow();
    gSheetLastCommand = 0;
    gArmBalkaCur = 0;
    gArmPlitaCur = 0;
    SheetCallback(sheet);
    // The close box asks before quitting on the first page only; on the second it cancels.
    sheet->onCloseBox = [sheet, ask = sheet->onCloseBox] {
        return sheet->CurrentPage() == sheet->Page(1) || (ask && ask());
    };
    sheet->AddPage(new OsiSheetPage(sheet, true));
    sheet->AddPage(new OsiSheetPage(sheet, false));
    sheet->SetSize(wxSize(900, 620));
    sheet->RunModal(0);
    sheet->Destroy();
    EndSheet(true);
}
