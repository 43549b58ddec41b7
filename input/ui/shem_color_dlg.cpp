// The scheme colour and font dialog over its template.
#include "input/ui/shem_color_dlg.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <cstring>
#include <string>

#include "core/program_path.h"
#include "core/ui/top_windows.h"
#include "core/ui/window_helpers.h"
#include "input/scheme/scheme_state.h"
#include "platform/string_table.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"

namespace {

// Lets the user change the scheme's colours and font in a modal dialog loaded from a template.
// Create finds the controls, binds the buttons to Command and fills the list, and it must succeed
// before the dialog is shown. A choice is handed to logic_ at once and the scheme window is
// invalidated, so the effect shows while the dialog is open. OK therefore only closes, while
// Cancel first has logic_ take the changes back.
constexpr int kListId = 301;
constexpr int kSwatchId = 103;
constexpr int kFaceId = 201;
constexpr int kFontButton = 601;
constexpr int kColourButton = 602;
constexpr int kHelpButton = 9;
constexpr int kHelpTopic = 35;

}  // namespace

bool DlgFntCol::Create(wxWindow* parent) {
    wxXmlResource* module = GetLangDll();
    if (!module || !module->LoadDialog(this, parent, "COLOR")) return false;
    list_ = dynamic_cast<wxListBox*>(FindWindow(kListId));
    swatch_ = dynamic_cast<wxPanel*>(FindWindow(kSwatchId));
    face_ = dynamic_cast<wxStaticText*>(FindWindow(kFaceId));
    // The other methods use these three pointers without checking them, so a template lacking one
    // of them is refused here.
    if (!list_ || !swatch_ || !face_) return false;
    swatch_->Bind(wxEVT_PAINT, &DlgFntCol::DrawShemaSwatch, this);
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { swatch_->Refresh(); });
    for (int id : {kFontButton, kColourButton, 1, 2, kHelpButton}) {
        // The id is captured by value, so each handler keeps its own button after the loop has
        // moved on.
        Bind(
            wxEVT_BUTTON, [this, id](wxCommandEvent&) { Command(id); }, id);
    }
    // Escape is the Cancel button (it writes back what the dialog found); the close box ends the
    // dialog with 2 and writes nothing.
    SetEscapeId(2);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(2); });
    Init();
    return true;
}

void DlgFntCol::Init() {
    CenterWindow(wxGetActiveWindow(), this);
    logic_.Open();
    // A row's index is also its colour's index in logic_, and its text is string
    // kShemColorTextBase + i, so the rows must stay in this order.
    for (int i = 0; i < kShemColorCount; ++i) {
        list_->Append(ToWx(Str(kShemColorTextBase + i)));
    }
    list_->SetSelection(0);
    ShowFace();
}

void DlgFntCol::ShowFace() {
    const LOGFONT& lf = logic_.Font();
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // still read correctly.
    face_->SetLabel(ToWx(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName))));
}

void DlgFntCol::DrawShemaSwatch(wxPaintEvent&) {
    wxPaintDC dc(swatch_);
    const int i = list_->GetSelection();
    // With no row selected there is no colour to show, and nothing is drawn.
    if (i == wxNOT_FOUND) return;
    const COLORREF c = logic_.Colour(i);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT), 1));
    dc.SetBrush(wxBrush(wxColour(ColorRed(c), ColorGreen(c), ColorBlue(c))));
    const wxSize size = swatch_->GetClientSize();
    dc.DrawRectangle(0, 0, size.x, size.y);
}

void DlgFntCol::ChooseShemaColour() {
    const int i = list_->GetSelection();
    if (i == wxNOT_FOUND) return;
    COLORREF colour = logic_.Colour(i);
    // A dismissed colour dialog leaves the colour, the swatch and the scheme as they were.
    if (!GetUi().ChooseColour(AsRef(this), colour)) return;
    logic_.SetColour(i, colour);
    swatch_->Refresh();
    InvalidateShemWindow();
}

void DlgFntCol::ChooseShemaFont() {
    LOGFONT lf = ReadShemFont();
    COLORREF colour = 0;
    const bool chosen = GetUi().ChooseFont(AsRef(this), lf, colour);
    // SetFont is called in both cases, with null when the font dialog was dismissed. The colour
    // that dialog returns is not used.
    logic_.SetFont(chosen ? &lf : nullptr);
    ShowFace();
    InvalidateShemWindow();
}

void DlgFntCol::Command(int id) {
    switch (id) {
        case kColourButton:
            ChooseShemaColour();
            break;
        case kFontButton:
            ChooseShemaFont();
            break;
        case 1:
            InvalidateShemWindow();
            EndModal(1);
            break;
        case 2:
            // The changes are taken back before the scheme is invalidated, so the repaint does not
            // show the abandoned ones.
            logic_.Cancel();
            InvalidateShemWindow();
            EndModal(2);
            break;
        case kHelpButton:
            GetUi().ShowHelp(GetProgramPath("Zembral.hlp"), kHelpTopic);
            break;
        default:
            break;
    }
}

int OpenShemColorDialog(wxWindow* parent) {
    DlgFntCol dialog;
    // 0 means the dialog could not be built; otherwise the result is 1 for OK and 2 for Cancel,
    // Escape or the close box.
    if (!dialog.Create(parent)) return 0;
    return dialog.ShowModal();
}
