// The page fields of the reinforcement and axes pages over the controls of their templates.
#include "input/ui/arm_fields_wx.h"

#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/wx/wx_text.h"

// Gives page logic access to template controls by numeric id, so that it needs no widget classes.
// Each call looks the control up afresh in the current window and picks the behaviour by
// dynamic_cast; nothing is cached, so SetWindow may change the window between calls. With no
// window or no match, reads give an empty text, -1 or false.
wxWindow* WxPageFields::Find(int id) const {
    return window_ != nullptr ? window_->FindWindow(id) : nullptr;
}

std::string WxPageFields::Text(int id) const {
    wxWindow* w = Find(id);
    if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return FromWx(text->GetValue());
    // A combo box lands here too and gives the chosen list item, not text typed into it. With
    // nothing chosen the result is empty.
    if (auto* items = dynamic_cast<wxControlWithItems*>(w))
        return FromWx(items->GetStringSelection());
    if (w != nullptr) return FromWx(w->GetLabel());
    return "";
}

void WxPageFields::SetText(int id, std::string_view text) {
    wxWindow* w = Find(id);
    if (auto* field = dynamic_cast<wxTextCtrl*>(w)) {
        // ChangeValue sends no wxEVT_TEXT, while SetValue would and would look like typing to the
        // page's handler.
        field->ChangeValue(ToWx(text));
    } else if (auto* label = dynamic_cast<wxStaticText*>(w)) {
        label->SetLabel(ToWx(text));
    }
}

int WxPageFields::Selection(int id) const {
    if (auto* items = dynamic_cast<wxControlWithItems*>(Find(id))) return items->GetSelection();
    return -1;
}

void WxPageFields::SetSelection(int id, int index) {
    auto* items = dynamic_cast<wxControlWithItems*>(Find(id));
    if (items == nullptr) return;
    // With three items, 0 to 2 are selected as given; 3 or -1 clears the selection.
    items->SetSelection(index >= 0 && index < static_cast<int>(items->GetCount()) ? index
                                                                                  : wxNOT_FOUND);
}

void WxPageFields::SetItems(int id, const std::vector<std::string>& list) {
    auto* items = dynamic_cast<wxControlWithItems*>(Find(id));
    if (items == nullptr) return;
    items->Clear();
    for (const std::string& item : list) items->Append(ToWx(item));
    // Refilling drops the old choice, so callers set the selection after the items.
    items->SetSelection(wxNOT_FOUND);
}

bool WxPageFields::Checked(int id) const {
    wxWindow* w = Find(id);
    if (auto* check = dynamic_cast<wxCheckBox*>(w)) return check->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) return radio->GetValue();
    return false;
}

void WxPageFields::SetChecked(int id, bool checked) {
    wxWindow* w = Find(id);
    if (auto* check = dynamic_cast<wxCheckBox*>(w)) check->SetValue(checked);
    // A radio button is switched on only: switching one on switches its group's others off.
    if (auto* radio = dynamic_cast<wxRadioButton*>(w); radio != nullptr && checked)
        radio->SetValue(true);
}

void WxPageFields::Enable(int id, bool enabled) {
    if (wxWindow* w = Find(id)) w->Enable(enabled);
}
