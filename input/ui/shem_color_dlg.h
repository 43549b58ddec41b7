// The modal dialog "COLOR": the 13 colours and the font of the input scheme.
#pragma once

#include <wx/dialog.h>

#include "input/scheme/shem_colors.h"

class wxListBox;
class wxPanel;
class wxStaticText;

// Opens the dialog over `parent` (the project command 3022); returns 1 for OK, 2 for Cancel or
// a closed dialog, 0 when the template "COLOR" is missing from the resource-language module.
int OpenShemColorDialog(wxWindow* parent);

// The dialog, loaded from the template "COLOR"; every choice is written to [SHEMA] at once.
class DlgFntCol : public wxDialog {
public:
    // Loads the template; false when it is missing.
    bool Create(wxWindow* parent);

    ShemColorDialogLogic& Logic() { return logic_; }
    wxListBox* List() const { return list_; }
    wxStaticText* FaceText() const { return face_; }
    wxPanel* Swatch() const { return swatch_; }
    // The commands of the buttons: 601 font, 602 colour, 1 OK, 2 Cancel, 9 help.
    void Command(int id);

private:
    void Init();
    void DrawShemaSwatch(wxPaintEvent& event);
    void ChooseShemaColour();
    void ChooseShemaFont();
    void ShowFace();

    ShemColorDialogLogic logic_;
    wxListBox* list_ = nullptr;
    wxPanel* swatch_ = nullptr;
    wxStaticText* face_ = nullptr;
};
