// The main input page's window: the template's combos, lists and buttons kept in step with the
// page logic.
#include "input/ui/main_page_ui.h"

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "core/ui/top_windows.h"
#include "input/ui/grid_helpers.h"
#include "input/ui/input_sheet.h"
#include "input/ui/sheet_host_wx.h"
#include "platform/wx/resource_modules.h"
#include "platform/wx/wx_text.h"

namespace {

// Keeps the main page's controls and its logic in step by copying models into controls and user
// selections back. OnCreate loads the template, initialises the logic, binds the events and fills
// the controls. After that a choice, a page command or leaving the page follows one path:
// ReadSelections stores what the user selected, the logic acts on it, and SyncControls shows the
// result. The reading must come first, because SyncList rebuilds the lists from the model and
// would otherwise lose the user's selection.
void SyncChoice(wxWindow* parent, int id, const ChoiceModel& model) {
    auto* choice = dynamic_cast<wxChoice*>(parent->FindWindow(id));
    if (!choice) return;
    bool same = choice->GetCount() == model.items.size();
    for (size_t i = 0; same && i < model.items.size(); ++i) {
        same = choice->GetString(static_cast<unsigned>(i)) == ToWx(model.items[i]);
    }
    if (!same) {
        choice->Clear();
        for (const std::string& item : model.items) choice->Append(ToWx(item));
        // Room for the longest entry ("Все перекрытие"): the template's width is the least.
        const wxSize best = choice->GetBestSize();
        if (best.x > choice->GetMinSize().x) {
            choice->SetMinSize(wxSize(best.x, choice->GetMinSize().y));
            if (wxWindow* parent = choice->GetParent()) parent->Layout();
        }
    }
    choice->SetSelection(model.selected);
    choice->Enable(model.enabled);
}

void SyncList(wxWindow* parent, int id, const MultiListModel& model) {
    auto* list = dynamic_cast<wxListBox*>(parent->FindWindow(id));
    if (!list) return;
    // The list is refilled on each call, which drops its selection; the model's flags then restore
    // it.
    list->Clear();
    for (const std::string& item : model.items) list->Append(ToWx(item));
    for (size_t i = 0; i < model.selected.size(); ++i) {
        if (model.selected[i]) list->SetSelection(static_cast<int>(i));
    }
}

void ReadList(wxWindow* parent, int id, MultiListModel& model) {
    auto* list = dynamic_cast<wxListBox*>(parent->FindWindow(id));
    if (!list) return;
    // The flags get one entry per model item, all false, so items the control does not hold count
    // as not selected.
    model.selected.assign(model.items.size(), false);
    for (size_t i = 0; i < model.items.size() && i < list->GetCount(); ++i) {
        model.selected[i] = list->IsSelected(static_cast<int>(i));
    }
}

}  // namespace

GrMain::GrMain(SheetFrame* sheet, WxSheetHost& host)
    : SheetTabPage(sheet, wxString::FromUTF8("Общие данные")), host_(host), logic_(host) {
    // Lets WxSheetHost::PostCommand find this page from its logic.
    host_.Register(logic_, this);
}

void GrMain::OnCreate() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    content_ = gLangDll ? gLangDll->LoadPanel(this, "DIALOG_1") : nullptr;
    // An empty panel replaces a template that did not load, so content_ is never null after this;
    // the lookups by id then find nothing and are skipped.
    if (!content_) content_ = new wxPanel(this);
    sizer->Add(content_, 1, wxEXPAND);
    SetupSheetButtons(true, true);
    // The command that opens this sheet is not offered inside it.
    if (wxMenuBar* menu = Sheet()->GetMenuBar()) {
        // FindItem also reports the menu that holds the item, and that menu has to be the one to
        // destroy it. The menu bar is loaded anew for each sheet, so other sheets keep the
        // command.
        wxMenu* owner = nullptr;
        if (wxMenuItem* item = menu->FindItem(3011, &owner); item && owner) owner->Destroy(item);
    }
    // The logic is initialised before the first SyncControls, which copies its combos and lists
    // into the controls.
    logic_.Init();
    content_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { OnPageCommand(e.GetId()); });
    content_->Bind(wxEVT_CHOICE, &GrMain::OnChoice, this);
    if (wxWindow* picture = content_->FindWindow(26)) {
        // The handler captures the control it is bound to, so the pointer stays valid as long as
        // the handler can run.
        picture->Bind(wxEVT_PAINT, [picture](wxPaintEvent&) { PaintPictureFitted(picture, 997); });
    }
    SyncControls();
    Layout();
}

void GrMain::SyncControls() {
    if (!content_) return;
    for (int id = 401; id <= 409; ++id) SyncChoice(content_, id, logic_.Combo(id));
    if (wxWindow* label = content_->FindWindow(108)) {
        // The label follows the density combo, so both are greyed together.
        label->Enable(logic_.Combo(kMainDensity).enabled);
    }
    SyncList(content_, 301, logic_.catalogue);
    SyncList(content_, 302, logic_.allowed);
    if (wxWindow* button = content_->FindWindow(kMainApplyFloor)) {
        button->Enable(logic_.applyFloorEnabled);
    }
}

void GrMain::ReadSelections() {
    if (!content_) return;
    ReadList(content_, 301, logic_.catalogue);
    ReadList(content_, 302, logic_.allowed);
    // These five combos are stored through Select without calling a change handler here; the index
    // is -1 when nothing is chosen.
    for (int id : {405, 406, 407, 408, 409}) {
        if (auto* choice = dynamic_cast<wxChoice*>(content_->FindWindow(id))) {
            logic_.Select(id, choice->GetSelection());
        }
    }
}

void GrMain::OnChoice(wxCommandEvent& event) {
    ReadSelections();
    const int index = event.GetSelection();
    switch (event.GetId()) {
        case kMainBarClass:
            logic_.OnBarClassChanged(index);
            break;
        case kMainElement:
            logic_.OnElementChanged(index);
            break;
        case kMainKind:
            logic_.OnKindChanged(index);
            break;
        case kMainDensity:
            logic_.OnDensityChanged(index);
            break;
        // Other combos need no reaction of their own; ReadSelections and SyncControls still run
        // for them.
        default:
            break;
    }
    SyncControls();
}

void GrMain::OnSetActive() {
    logic_.SetActive();
    SyncControls();
}

bool GrMain::OnKillActive() {
    ReadSelections();
    const bool leave = logic_.KillActive();
    // The controls are refreshed even when the logic refuses to let the page go, since the user
    // then stays on it.
    SyncControls();
    return leave;
}

bool GrMain::OnApply() { return logic_.Apply(); }

bool GrMain::OnQueryCancel() {
    ReadSelections();
    return logic_.QueryCancel();
}

void GrMain::OnHelp() { host_.ShowHelp(14); }

void GrMain::OnPageCommand(int command) {
    // Commands work on the model, so the current selections must be in it before the logic runs.
    ReadSelections();
    logic_.Command(command);
    SyncControls();
}

SheetTabPage* CreateMainPage(SheetFrame* sheet, WxSheetHost& host) { return new GrMain(sheet, host); }
