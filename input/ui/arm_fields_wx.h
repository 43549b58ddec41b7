// The page fields of the reinforcement and axes pages over the controls of their templates.
#pragma once

#include <wx/window.h>

#include "input/arm/page_fields.h"

// Controls are found by id among the children of `window`: text fields and labels, lists
// (wxChoice or wxComboBox), check boxes and radio buttons. A missing control reads as empty and
// ignores writes. Writes raise no change notifications.
class WxPageFields : public PageFields {
public:
    WxPageFields() = default;
    explicit WxPageFields(wxWindow* window) : window_(window) {}
    void SetWindow(wxWindow* window) { window_ = window; }
    wxWindow* Window() const { return window_; }

    std::string Text(int id) const override;
    void SetText(int id, std::string_view text) override;
    int Selection(int id) const override;
    void SetSelection(int id, int index) override;
    void SetItems(int id, const std::vector<std::string>& items) override;
    bool Checked(int id) const override;
    void SetChecked(int id, bool checked) override;
    void Enable(int id, bool enabled) override;

private:
    wxWindow* Find(int id) const;
    wxWindow* window_ = nullptr;
};
