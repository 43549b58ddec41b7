// The concrete and steel sheets: their pages, grids, unit label and the sheets' opening.
#include "input/ui/material_pages.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "core/program_path.h"
#include "core/program_state.h"
#include "core/ui/top_windows.h"
#include "core/ui/window_helpers.h"
#include "input/ui/grid_helpers.h"
#include "input/ui/input_sheet.h"
#include "input/ui/shem_window.h"
#include "platform/grid.h"
#include "platform/string_table.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"

namespace {

// Shows the concrete and steel tables as two modal sheets of two read-only pages each.
// RunMaterialSheet builds a sheet between SheetCallback and EndSheet, and each page puts a
// GridView over its own Grid in place of the template's placeholder. Load fills the grid from the
// table's file in the units the check box selects. Three of the tables are loaded whenever their
// page becomes active or the box changes; Table4 has no unit choice and is loaded once, when its
// page is created.
const char* TemplateOf(MaterialTable table) {
    switch (table) {
        case MaterialTable::Beton1:
            return "Beton1";
        case MaterialTable::Beton2:
            return "Beton2";
        case MaterialTable::Table22:
            return "Table22";
        case MaterialTable::Table4:
            return "Table4";
    }
    return "";
}

const char* TitleOf(MaterialTable table) {
    switch (table) {
        case MaterialTable::Beton1:
            return "Нормативные сопротивления";
        case MaterialTable::Beton2:
            return "Расчетные сопротивления";
        case MaterialTable::Table22:
            return "Расчетные сопротивления арматуры";
        case MaterialTable::Table4:
            return "Сортамент арматуры";
    }
    return "";
}

void RemoveMenuCommand(SheetFrame* sheet, int command) {
    wxMenuBar* menu = sheet->GetMenuBar();
    if (!menu) return;
    wxMenu* owner = nullptr;
    // FindItem fills in the menu that holds the item, also when it is a submenu, and that menu
    // removes and deletes it.
    if (wxMenuItem* item = menu->FindItem(command, &owner); item && owner) owner->Destroy(item);
}

// Declared here because the two opening functions call it before its definition at the end.
void RunMaterialSheet(int caption, MaterialTable first, MaterialTable second);

}  // namespace

MaterialSheetPage::MaterialSheetPage(SheetFrame* sheet, MaterialTable table, bool first)
    : SheetTabPage(sheet, wxString::FromUTF8(TitleOf(table))),
      table_(table),
      first_(first),
      model_(std::make_unique<Grid>()) {}

// Left to the base class, the children would go only after model_ had been freed, while the view
// still refers to it.
MaterialSheetPage::~MaterialSheetPage() { DestroyChildren(); }  // the view before its model

bool MaterialSheetPage::UserUnits() const {
    // False as well before OnCreate has loaded the panel.
    if (table_ == MaterialTable::Table4 || !content_) return false;
    auto* box = dynamic_cast<wxCheckBox*>(content_->FindWindow(103));
    return box && box->GetValue();
}

void MaterialSheetPage::OnCreate() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    content_ = gLangDll ? gLangDll->LoadPanel(this, TemplateOf(table_)) : nullptr;
    if (!content_) content_ = new wxPanel(this);
    sizer->Add(content_, 1, wxEXPAND);
    // The buttons and the menu belong to the sheet, so only its first page sets them up. First
    // pages are Beton1 or Table22, which is enough to tell the two sheets apart.
    if (first_) {
        SetupSheetButtons(false, false);
        RemoveMenuCommand(Sheet(), table_ == MaterialTable::Beton1 ? 3008 : 3009);
    }
    const MaterialTableInfo& info = TableInfo(table_);
    model_->SetMaxCols(info.cols);
    model_->SetMaxRows(info.rows);
    // Laid out before the placeholder is measured, because its rectangle gives the grid its
    // position, size and column widths.
    Layout();
    wxWindow* placeholder = content_->FindWindow(101);
    const wxRect rect = placeholder ? placeholder->GetRect() : wxRect(0, 0, 700, 360);
    // The view takes over the placeholder's id 101 and parent. Without a placeholder it goes
    // straight onto the panel, at 700 by 360.
    view_ = new GridView(placeholder ? placeholder->GetParent() : content_, 101, *model_,
                         rect.GetPosition(), rect.GetSize());
    if (placeholder) {
        // The sizer swaps in the view while the placeholder still exists; destroying the
        // placeholder first would lose its place in the layout.
        if (wxSizer* s = placeholder->GetContainingSizer()) s->Replace(placeholder, view_, true);
        placeholder->Destroy();
    }
    view_->EnableEditing(false);
    view_->SetRowLabelSize(0);
    // Widths: the leading columns share the client width as the table's kind gives it.
    const int w = rect.width - model_->ColWidth(0);
    if (table_ == MaterialTable::Beton1 || table_ == MaterialTable::Beton2) {
        // With 690 pixels left these two columns get 207 and 138. The product is formed before the
        // division, so only the final fraction is lost.
        model_->SetColWidth(1, w * 6 / 20);
        model_->SetColWidth(2, w * 4 / 20);
    } else {
        const int count = table_ == MaterialTable::Table22 ? 5 : 10;
        // Each column gets the same 6/20: with 690 pixels left, five columns of 207 take 1035,
        // more than the visible width.
        for (int c = 1; c <= count; ++c) model_->SetColWidth(c, w * 6 / 20);
    }
    model_->SetFreeze(info.frozenCols, 0);
    view_->onRowResized = [this] {
        FitGridRowHeights(view_);
        view_->TakeRowHeights();
    };
    if (wxWindow* box = content_->FindWindow(103)) {
        // The box goes through OnPageCommand, so the label and the table change together.
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnPageCommand(103); });
    }
    SetStressUnitLabel();
    if (table_ == MaterialTable::Table4) Load();
    view_->SyncLayout();
    Layout();
}

void MaterialSheetPage::SetStressUnitLabel() {
    if (table_ == MaterialTable::Table4 || !content_) return;
    if (auto* label = dynamic_cast<wxStaticText*>(content_->FindWindow(102))) {
        label->SetLabel(ToWx(StressUnitLabel(UserUnits())));
    }
}

void MaterialSheetPage::Load() {
    // The unit box is read anew for each load. A failed load returns before the view is touched.
    if (!LoadMaterialTable(*model_, table_, GetProgramPath(TableInfo(table_).file), UserUnits())) {
        return;
    }
    if (view_) {
        view_->Show();
        view_->SyncLayout();
        FitGridRowHeights(view_);
        view_->TakeRowHeights();
        // Synced a second time because the row heights were fitted after the first sync.
        view_->SyncLayout();
    }
}

void MaterialSheetPage::OnSetActive() {
    if (table_ != MaterialTable::Table4) Load();
}

bool MaterialSheetPage::OnQueryCancel() {
    // Stores where the sheet stands, so that EndSheet puts the main dialog there; cancelling is
    // always allowed.
    SaveInputSheetPos();
    return true;
}

void MaterialSheetPage::OnHelp() { GetUi().ShowHelp(GetProgramPath("Zembral.hlp"), 60); }

void MaterialSheetPage::OnPageCommand(int command) {
    if (command == 103) {
        if (table_ == MaterialTable::Table4) return;
        SetStressUnitLabel();
        Load();
        return;
    }
    // Commands 3001 to 3025, both ends included, go to the installed menu handler; its result is
    // not used.
    if (command >= 3001 && command <= 3025) SheetMenuCommand(this, command, 0);
}

void OpenBetonSheet(wxWindow*) {
    // The owner argument is not used: the sheet is created as a child of gFrameWnd.
    RunMaterialSheet(50207, MaterialTable::Beton1, MaterialTable::Beton2);
}

void OpenArmaturaSheet(wxWindow*) {
    RunMaterialSheet(50205, MaterialTable::Table22, MaterialTable::Table4);
}

namespace {

void RunMaterialSheet(int caption, MaterialTable first, MaterialTable second) {
    // If another sheet is still open, its scheme window is closed before SheetCallback makes a new
    // one.
    if (GetInputSheet()) CloseShemWindow();
    DestroyDrawingsWindow();
    // Cleared before the run, so that EndSheet exits only when this sheet's close box asked for
    // it.
    gExitRequest = 0;
    gMainActive = 0;
    auto* sheet = new SheetFrame(gFrameWnd, ToWx(Str(caption)));
    SheetCallback(sheet);
    sheet->AddPage(new MaterialSheetPage(sheet, first, true));
    sheet->AddPage(new MaterialSheetPage(sheet, second, false));
    sheet->SetSize(wxSize(820, 520));
    sheet->RunModal(0);
    sheet->Destroy();
    // False: no button refresh is posted to the main dialog.
    EndSheet(false);
}

}  // namespace
