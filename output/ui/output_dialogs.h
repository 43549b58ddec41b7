// The windows of the dialogs "Prnt" and "DXFfile" over their logic.
#pragma once

#include <wx/dialog.h>

#include "output/print_dialogs.h"

class wxRadioButton;
class wxCheckBox;
class wxTextCtrl;

// "Вывод документов на печать" (`dxf` false) or "Вывод документов в DXF-формат": the three
// scopes, the PDF choice or the DXF text settings, and OK, "Отмена", "Справка" (ids 1, 2, 9).
class OutputDialog : public wxDialog {
public:
    OutputDialog(wxWindow* parent, bool dxf);

    // The fields as the controls hold them.
    OutputDialogFields Fields() const;
    wxRadioButton* Scope(int scope) const { return scopes_[scope - 1]; }
    wxCheckBox* ToPdf() const { return toPdf_; }
    wxTextCtrl* Edit(int id) const;
    // What the buttons do: OK stores the fields and ends with 1; cancel ends with 2.
    void Press(int id);

private:
    void End(int result);

    bool dxf_;
    wxRadioButton* scopes_[3] = {};
    wxCheckBox* toPdf_ = nullptr;
    wxTextCtrl* edits_[4] = {};
};

// Runs the dialog modally and, after OK, its output (RunPrintOutput or RunDxfOutput).
// Returns the dialog's result: 1 after OK, 2 after cancel or the close box.
int DlgPrnt(wxWindow* parent);
int DlgDXFfile(wxWindow* parent);
