// The modal dialogs of the main menu over wx: project texts, viewer program, working folders,
// environment options, "About", the title-block text dialogs of both families, and the pictures
// of the menu items.
#pragma once

#include <wx/dialog.h>
#include <wx/menu.h>

#include <string>
#include <vector>

// Each runs its template modal with `owner` and returns the id it ended with (1 OK, 2 cancel or
// the close box); -1 when the template is missing.
int IdentifDlgProc(wxWindow* owner);
int ErrorResDlgProc(wxWindow* owner);
int SelWorkDirDlgProc(wxWindow* owner);
int DlgSreda(wxWindow* owner);
int AboutDlgProc(wxWindow* owner);
// Settings dialogs "SHTAMP3".."SHTAMP6" (texts from and to the settings file).
int DlgShtamp3(wxWindow* owner);
int DlgShtamp4(wxWindow* owner);
int DlgShtamp5(wxWindow* owner);
int DlgShtamp6(wxWindow* owner);
// Drawings-window dialogs "DSHTAMP3".."DSHTAMP6" (the records in memory only).
int DlgDShtamp3(wxWindow* owner);
int DlgDShtamp4(wxWindow* owner);
int DlgDShtamp5(wxWindow* owner);
int DlgDShtamp6(wxWindow* owner);

// A dialog of the main menu as its template builds it: help button 9 opens its topic, the close
// box and button 2 end it with 2; centred over the desktop when shown.
class MenuDialogBase : public wxDialog {
public:
    // Loads template `name` of the resource-language module; false when it is missing.
    bool Load(wxWindow* owner, const char* name, int helpTopic);
    // Text of a field (CP1251, at most `max` bytes), and setting it.
    std::string FieldText(int id, std::size_t max = 256) const;
    void SetFieldText(int id, const std::string& text);

protected:
    // Button 1: the dialog's own OK; ends the dialog when it returns true.
    virtual bool OnOk() { return true; }
    virtual void OnOtherButton(int) {}

private:
    void OnButton(wxCommandEvent& event);
    void OnCloseBox(wxCloseEvent& event);
    int helpTopic_ = 0;
};

// The table of the eleven commands whose menu items carry pictures: command, string, bitmap.
struct OwnerDrawItem {
    int command;
    int stringId;
    int bitmapId;
};
extern const OwnerDrawItem gOwnerDrawMenu[11];
// The row of a command, or -1.
int FindOwnerDrawMenuItem(int command);
// Gives the menu items of the table their picture of the bitmap module (items the menu lacks
// are skipped; a missing picture leaves the item without one).
void MakeMenuOwnerDraw(wxMenuBar* menu);
