// The reinforcement pages of the input sheet as windows over their logic.
#include "input/ui/arm_pages.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "core/program_state.h"
#include "core/ui/top_windows.h"
#include "input/arm/arm_commands.h"
#include "input/pages/sheet_state.h"
#include "input/scheme/scheme_state.h"
#include "input/ui/grid_helpers.h"
#include "input/ui/input_sheet.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/resource_modules.h"
#include "platform/wx/wx_text.h"

namespace {

// Joins the beam, slab and column reinforcement pages to the input sheet. The shared frame loads a
// template panel, gives its window to the page fields, binds the control events and builds the
// grid; each derived page turns control ids into calls on its own logic object. Buttons pass
// through OnPageCommand, which takes the shared commands and hands the rest to Control, while
// other controls reach Control directly. A cell edit is stored before the logic runs, and the grid
// is synced afterwards. When the logic cannot start or activate, the page posts a command that
// leads to the element page.
constexpr int kCmdRefresh = 50;
constexpr int kCmdReadPage = 60;
constexpr int kCmdHint = 101;
constexpr int kCmdCheck = 601;
constexpr int kCmdDesign = 999;
// Going to the element page takes two posted steps: 2000 posts 2003, and 2003 selects the page.
constexpr int kCmdToElementPage = 2000;
constexpr int kCmdSelectElementPage = 2003;

// The titles are UTF-8 literals. Converting them explicitly keeps the result independent of the
// current locale.
wxString PageTitle(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

// --- The shared frame -----------------------------------------------------------------------

ArmSheetPage::ArmSheetPage(SheetFrame* sheet, const wxString& title, const Info& info)
    : SheetTabPage(sheet, title), info_(info), host_(sheet) {
    host_.Register(*this, this);
}

// The order matters: the fields need their window before InitLogic, because the logic reaches the
// controls through them.
void ArmSheetPage::OnCreate() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    content_ = gLangDll ? gLangDll->LoadPanel(this, info_.templateName) : nullptr;
    // An empty panel replaces a template that did not load, so content_ is never null below.
    // Control lookups then find nothing and the fields read as empty.
    if (!content_) content_ = new wxPanel(this);
    sizer->Add(content_, 1, wxEXPAND);
    fields_.SetWindow(content_);
    Layout();
    SetVoprosButton(content_);
    // Paint events do not travel up to the parent, so this one is bound on the picture itself. A
    // template without control 26 simply has no picture.
    if (wxWindow* picture = content_->FindWindow(26))
        picture->Bind(wxEVT_PAINT, &ArmSheetPage::OnPaintPicture, this);
    // Command events travel up from the child controls, so one binding per event type on the panel
    // covers all of them.
    content_->Bind(wxEVT_BUTTON, &ArmSheetPage::OnControl, this);
    content_->Bind(wxEVT_CHOICE, &ArmSheetPage::OnControl, this);
    content_->Bind(wxEVT_COMBOBOX, &ArmSheetPage::OnControl, this);
    content_->Bind(wxEVT_TEXT, &ArmSheetPage::OnControl, this);
    content_->Bind(wxEVT_CHECKBOX, &ArmSheetPage::OnControl, this);
    content_->Bind(wxEVT_RADIOBUTTON, &ArmSheetPage::OnControl, this);
    // On failure the page stays without a grid, and view_ remains null until a later activation
    // succeeds. The move is posted, not made here, because the page is still being created.
    if (!InitLogic()) {
        if (gInput.head.nodeCount <= 0) gNoUzelData = 1;
        Sheet()->PostPageCommand(this, kCmdToElementPage);
        return;
    }
    MakeView();
}

void ArmSheetPage::MakeView() {
    // Both OnCreate and OnSetActive call this; a grid that already exists is kept.
    if (view_ != nullptr) return;
    FillGridLayout(info_.grid, GridRows());
    view_ = CreateGrid(content_, GridPlaceholderId(info_.grid), Model());
    if (view_ == nullptr) return;
    GridView* view = view_;
    view_->onRightClick = [this, view](const wxPoint& point) {
        // Clearing goes through OnPageCommand so that an open cell edit is stored first and the
        // permission check applies.
        if (ShowGridMenu(view, point, true) == kGridClearBlock) OnPageCommand(kGridClearBlock);
    };
    content_->Layout();
}

void ArmSheetPage::EndCellEdit() {
    if (view_ && view_->IsCellEditControlEnabled()) view_->SaveEditControlValue();
}

void ArmSheetPage::OnControl(wxCommandEvent& event) {
    const int id = event.GetId();
    const wxEventType type = event.GetEventType();
    // Only buttons are matched against the shared command numbers. A list or text field with id
    // 101 would go to Control and not open the hint.
    if (type == wxEVT_BUTTON) {
        OnPageCommand(id);
        return;
    }
    EndCellEdit();
    Control(id, type);
    if (view_) view_->SyncLayout();
}

void ArmSheetPage::OnPaintPicture(wxPaintEvent& event) {
    PaintPictureFitted(static_cast<wxWindow*>(event.GetEventObject()), info_.picture);
}

void ArmSheetPage::OnSetActive() {
    // Runs at each activation, since the elements or the removal flag may have changed while
    // another page was open. A refusal leads to the element page, as in OnCreate.
    if (!ActivateLogic(PendingRemoval())) {
        if (gInput.head.nodeCount <= 0) gNoUzelData = 1;
        Sheet()->PostPageCommand(this, kCmdToElementPage);
        return;
    }
    MakeView();
    if (view_) view_->SyncLayout();
}

// The open cell is stored before LeaveLogic, so the leaving step works with the last typed value.
// Its result is returned to the caller.
bool ArmSheetPage::OnKillActive() {
    CloseVopros();
    EndCellEdit();
    return LeaveLogic(PendingRemoval(), gNoUzelData != 0);
}

// Cancelling runs the same leaving steps as changing pages. The sheet position is saved first,
// even if leaving is then refused.
bool ArmSheetPage::OnQueryCancel() {
    SaveInputSheetPos();
    return OnKillActive();
}

// Read through the pointer each time, so a flag changed after construction is seen.
bool ArmSheetPage::PendingRemoval() const { return *info_.removal != 0; }

bool ArmSheetPage::OnApply() {
    EndCellEdit();
    // The design start is posted and so runs after this handler has returned false.
    Sheet()->PostPageCommand(this, kCmdDesign);
    return false;
}

void ArmSheetPage::OnHelp() { host_.ShowHelp(info_.helpContext); }

void ArmSheetPage::OnPageCommand(int command) {
    EndCellEdit();
    switch (command) {
        case kCmdHint:
            ShowVopros(this, info_.picture);
            return;
        case kCmdCheck:
            RunReportCheck(host_, info_.view);
            return;
        case kCmdDesign:
            host_.StartDesign();
            return;
        case kCmdToElementPage:
            Sheet()->PostPageCommand(this, kCmdSelectElementPage);
            return;
        case kCmdSelectElementPage:
            Sheet()->SelectPage(info_.elementPage);
            return;
        case kGridClearBlock:
            if (view_ && GridCommandsAllowed()) {
                // GridEditCommand receives only the model, so the selection made in the view must
                // be synced before it.
                view_->SyncSelection();
                GridEditCommand(Model(), kGridClearBlock);
            }
            return;
        default:
            break;
    }
    // Both ends belong to the range: 3030 is routed as a project command, 3031 falls through to
    // Control. Commands that save the project first have the page store its own data.
    if (command >= 3001 && command <= 3030) {
        if (IsSavingProjectCommand(command)) SaveBeforeCommand(PendingRemoval(), gNoUzelData != 0);
        RouteProjectCommand(host_, command, &LeaveFlag());
        return;
    }
    // Whatever is left counts as a button of the page. Refresh (50) and read (60) also arrive this
    // way and are handled in the Control switches.
    Control(command, wxEVT_BUTTON);
    if (view_) view_->SyncLayout();
}

// --- Beams ----------------------------------------------------------------------------------

ArmBalMSheetPage::ArmBalMSheetPage(SheetFrame* sheet)
    : ArmSheetPage(
          sheet, PageTitle("Армирование балок"),
          {"DIALOG_25", GridKind::ArmBalM, 126, 25, 3, SHEMVIEW_ARMBALKA, &gArmBalMRemove}),
      logic_(fields_) {}

// Any result except ToBeamPage lets the page stay open.
bool ArmBalMSheetPage::ActivateLogic(bool pendingRemoval) {
    return logic_.Activate(pendingRemoval) != ArmBalMPage::Activation::ToBeamPage;
}

void ArmBalMSheetPage::SaveBeforeCommand(bool pendingRemoval, bool noNodes) {
    logic_.SaveBeforeCommand(pendingRemoval, noNodes);
}

void ArmBalMSheetPage::Control(int id, wxEventType type) {
    switch (id) {
        case kArmBalSupports:
        case kArmBalSegments:
            // Only typing starts an edit; other events from these two fields are ignored.
            if (type == wxEVT_TEXT) logic_.StartEdit();
            break;
        case kArmBalList:
            logic_.ChangeBeam();
            break;
        case kArmBalLongClass:
        case kArmBalTransClass:
            // Both class lists share this call, and the id tells the logic which one changed.
            logic_.ChangeClass(id);
            break;
        case kArmBalCopyList:
            logic_.CopyFrom();
            break;
        case kArmBalMesh:
            // The box has already switched when its event arrives, so the new state is read back
            // from the control.
            logic_.SetMesh(fields_.Checked(kArmBalMesh));
            break;
        case kArmBalKindCarrying:
            logic_.SetBeamKind(1);
            break;
        case kArmBalKindOrdinary:
            logic_.SetBeamKind(0);
            break;
        case kArmBalOption0:
            logic_.SetOption(0);
            break;
        case kArmBalOption1:
            logic_.SetOption(1);
            break;
        case kArmBalApply:
            logic_.Apply();
            break;
        case kCmdRefresh:
            logic_.RefreshGrid();
            break;
        case kCmdReadPage:
            logic_.ReadPage();
            break;
        default:
            break;
    }
}

// --- Slabs ----------------------------------------------------------------------------------

ArmPlitSheetPage::ArmPlitSheetPage(SheetFrame* sheet)
    : ArmSheetPage(sheet, PageTitle("Армирование плит"),
                   {"DIALOG_4", GridKind::ArmPlit, 125, 24, 5, SHEMVIEW_ARMPLIT, &gArmPlitRemove}),
      logic_(fields_) {}

bool ArmPlitSheetPage::ActivateLogic(bool pendingRemoval) {
    return logic_.Activate(pendingRemoval) != ArmPlitPage::Activation::ToSlabPage;
}

// The slab logic saves without regard to pending removal or missing nodes, so both flags are
// dropped.
void ArmPlitSheetPage::SaveBeforeCommand(bool, bool) { logic_.SaveBeforeCommand(); }

void ArmPlitSheetPage::Control(int id, wxEventType /*type*/) {
    switch (id) {
        case kArmPlitList:
            logic_.ChangeSlab();
            break;
        case kArmPlitClass1:
        case kArmPlitClass2:
            logic_.ChangeClass(id);
            break;
        case kArmPlitCopyList:
            logic_.CopyFrom();
            break;
        case kArmPlitMeshes:
            // The two radio buttons map to one value: 0 for meshes, 1 for bars.
            logic_.SetArmKind(0);
            break;
        case kArmPlitBars:
            logic_.SetArmKind(1);
            break;
        case kCmdRefresh:
            logic_.RefreshGrid();
            break;
        default:
            break;
    }
}

// --- Columns --------------------------------------------------------------------------------

ArmKolMSheetPage::ArmKolMSheetPage(SheetFrame* sheet)
    : ArmSheetPage(
          sheet, PageTitle("Армирование колонн"),
          {"DIALOG_10", GridKind::ArmKolM, 128, 39, 2, SHEMVIEW_ARMKOLON, &gArmKolMRemove}),
      logic_(fields_) {}

bool ArmKolMSheetPage::ActivateLogic(bool pendingRemoval) {
    return logic_.Activate(pendingRemoval) != ArmKolMPage::Activation::ToColumnPage;
}

void ArmKolMSheetPage::SaveBeforeCommand(bool pendingRemoval, bool noNodes) {
    logic_.SaveBeforeCommand(pendingRemoval, noNodes);
}

void ArmKolMSheetPage::Control(int id, wxEventType /*type*/) {
    switch (id) {
        case kArmKolSegments:
            logic_.StartEdit();
            break;
        case kArmKolList:
            logic_.ChangeColumn();
            break;
        case kArmKolLongClass:
        case kArmKolTransClass:
            logic_.ChangeClass(id);
            break;
        case kArmKolCopyList:
            logic_.CopyFrom();
            break;
        case kArmKolCages:
            // As on the slab page, two buttons set one value: 0 for cages, 1 for bars.
            logic_.SetOption(0);
            break;
        case kArmKolBars:
            logic_.SetOption(1);
            break;
        case kArmKolApply:
            logic_.Apply();
            break;
        case kCmdRefresh:
            logic_.RefreshGrid();
            break;
        case kCmdReadPage:
            logic_.ReadPage();
            break;
        default:
            break;
    }
}

// --- Installation ---------------------------------------------------------------------------

SheetTabPage* CreateArmPage(SheetFrame* sheet, ArmPageKind kind) {
    switch (kind) {
        case ArmPageKind::BalM:
            return new ArmBalMSheetPage(sheet);
        case ArmPageKind::Plit:
            return new ArmPlitSheetPage(sheet);
        case ArmPageKind::KolM:
            return new ArmKolMSheetPage(sheet);
    }
    // Reached only by a value outside the three kinds; callers then get null.
    return nullptr;
}

// Only the function pointer is handed over; no page is built until the factory is called.
void InstallArmPages() { SetArmPageFactory(&CreateArmPage); }
