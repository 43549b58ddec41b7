// The windows of the dialogs "Prnt" and "DXFfile".
#include "output/ui/output_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/program_path.h"
#include "platform/string_table.h"
#include "platform/ui.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"

namespace {

// Builds the modal dialog that picks what to output, in a printing and a DXF variant chosen by one
// flag. The constructor fills the controls from OpenOutputDialog, and its buttons all lead to
// Press. OK hands the collected fields to AcceptOutputDialog, whose result closes the dialog
// through End. DlgPrnt and DlgDXFfile start the output itself only after the dialog object has
// been destroyed.
constexpr int kPrintCaption = 71060;
// The constructor adds 0 to 2 to this id, so 71061 to 71063 must stay consecutive and in this
// order.
constexpr int kScopeTexts = 71061;  // current, marked, all
constexpr int kOkText = 71064;
constexpr int kCancelText = 71065;
constexpr int kHelpButtonText = 71066;
constexpr int kDxfCaption = 71067;
constexpr int kFontBox = 71068;
constexpr int kFieldLabels = 71069;  // font, height, width factor, oblique angle
constexpr int kPdfChoice = 71073;

}  // namespace

OutputDialog::OutputDialog(wxWindow* parent, bool dxf)
    : wxDialog(parent, wxID_ANY, ToWx(Str(dxf ? kDxfCaption : kPrintCaption))), dxf_(dxf) {
    const OutputDialogFields fields = OpenOutputDialog(dxf);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Control ids are consecutive too: button i gets firstScope + i.
    const int firstScope = dxf ? kDxfCurrent : kPrntCurrent;
    for (int i = 0; i < 3; ++i) {
        // Only the first button carries wxRB_GROUP; the next two join its group, so choosing one
        // clears the others.
        scopes_[i] = new wxRadioButton(this, firstScope + i, ToWx(Str(kScopeTexts + i)),
                                       wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        top->Add(scopes_[i], 0, wxALL, 5);
    }
    scopes_[0]->SetValue(true);
    scopes_[1]->Enable(fields.markedEnabled);
    if (dxf) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, ToWx(Str(kFontBox)));
        auto* grid = new wxFlexGridSizer(2, 5, 5);
        const std::string values[4] = {fields.font, fields.height, fields.width, fields.oblique};
        for (int i = 0; i < 4; ++i) {
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, ToWx(Str(kFieldLabels + i))),
                      0, wxALIGN_CENTER_VERTICAL);
            // Ids follow the order of `values`, which lets Edit turn an id back into an index. The
            // parent is the static box because the sizer lays its controls out inside that box.
            edits_[i] = new wxTextCtrl(box->GetStaticBox(), kDxfFontEdit + i, ToWx(values[i]));
            grid->Add(edits_[i], 1, wxEXPAND);
        }
        box->Add(grid, 1, wxALL | wxEXPAND, 5);
        top->Add(box, 0, wxALL | wxEXPAND, 5);
    } else {
        // Exists only in the printing variant; for DXF the pointer stays null, which Fields
        // checks.
        toPdf_ = new wxCheckBox(this, kPrntToPdf, ToWx(Str(kPdfChoice)));
        top->Add(toPdf_, 0, wxALL, 5);
        top->Add(new wxStaticLine(this), 0, wxALL | wxEXPAND, 5);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IDOK, ToWx(Str(kOkText))), 0, wxALL, 5);
    buttons->Add(new wxButton(this, IDCANCEL, ToWx(Str(kCancelText))), 0, wxALL, 5);
    buttons->Add(new wxButton(this, 9, ToWx(Str(kHelpButtonText))), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER);
    SetSizerAndFit(top);
    FitCaption(this);
    SetAffirmativeId(IDOK);
    SetEscapeId(IDCANCEL);
    // The handler does not skip the event, so the toolkit's own button handling does not close the
    // dialog before Press has run.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { Press(e.GetId()); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { End(IDCANCEL); });
    CentreOnScreen();
}

// Gives null for an id outside the four edits, and also in the printing variant, where none were
// made.
wxTextCtrl* OutputDialog::Edit(int id) const {
    const int i = id - kDxfFontEdit;
    return i >= 0 && i < 4 ? edits_[i] : nullptr;
}

OutputDialogFields OutputDialog::Fields() const {
    OutputDialogFields f;
    for (int i = 0; i < 3; ++i) {
        // Scopes count from 1: the second button gives 2.
        if (scopes_[i]->GetValue()) f.scope = i + 1;
    }
    f.markedEnabled = scopes_[1]->IsEnabled();
    f.toPdf = toPdf_ && toPdf_->GetValue();
    if (dxf_) {
        f.font = FromWx(edits_[0]->GetValue());
        f.height = FromWx(edits_[1]->GetValue());
        f.width = FromWx(edits_[2]->GetValue());
        f.oblique = FromWx(edits_[3]->GetValue());
    }
    return f;
}

void OutputDialog::Press(int id) {
    switch (id) {
        case IDOK:
            // The dialog ends with whatever AcceptOutputDialog returns, so the callers compare
            // that value with IDOK.
            End(AcceptOutputDialog(Fields(), dxf_));
            break;
        case IDCANCEL:
            End(IDCANCEL);
            break;
        case 9:
            GetUi().ShowHelp(GetProgramPath("Zembral.hlp"), dxf_ ? kHelpDxf : kHelpPrint);
            break;
        default:
            break;
    }
}

// EndModal is allowed only while a modal loop runs; a dialog shown otherwise gets the same outcome
// by storing the code and hiding.
void OutputDialog::End(int result) {
    if (IsModal()) {
        EndModal(result);
    } else {
        SetReturnCode(result);
        Hide();
    }
}

int DlgPrnt(wxWindow* parent) {
    bool toPdf = false;
    int result;
    {
        OutputDialog dialog(parent, false);
        result = dialog.ShowModal();
        // Read inside the block, since the check box goes away with the dialog.
        toPdf = dialog.Fields().toPdf;
    }
    if (result == IDOK) RunPrintOutput(AsRef(parent), toPdf);
    return result;
}

int DlgDXFfile(wxWindow* parent) {
    int result;
    {
        OutputDialog dialog(parent, true);
        result = dialog.ShowModal();
    }
    if (result == IDOK) RunDxfOutput(AsRef(parent));
    return result;
}
