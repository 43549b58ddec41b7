// The design run's window side over wx.
#include "design/ui/wx_run_ui.h"

#include <wx/gauge.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "core/message_boxes.h"
#include "platform/ui.h"
#include "platform/wx/wx_text.h"

namespace {

// Relays a run's caption, progress and message boxes to the windows held in w_, skipping a step
// when the window or callback it needs is absent. Controls are found by id inside the window that
// ActiveWindow picks, so bar placement and the messages button both follow mainActive.
// PlaceProgress only positions the bar; ShowProgress resets it to zero before showing or hiding
// it, and SetProgress then moves it.
constexpr int kMainProgressReference = 3007;
constexpr int kSheetProgressReference = 2;
constexpr int kMessagesButton = 3023;

}  // namespace

// Without an input sheet the main dialog is returned even when mainActive is false. The result can
// still be null, so callers test it.
wxWindow* WxRunUi::ActiveWindow() const {
    return w_.mainActive || !w_.inputSheet ? w_.mainDialog : w_.inputSheet;
}

std::string WxRunUi::Caption() { return w_.caller ? FromWx(w_.caller->GetTitle()) : ""; }

void WxRunUi::SetCaption(const std::string& caption) {
    if (!w_.caller) return;
    w_.caller->SetTitle(ToWx(caption));
    w_.caller->Update();
}

void WxRunUi::PlaceProgress() {
    wxWindow* owner = ActiveWindow();
    if (!w_.progress || !owner) return;
    const int id = w_.mainActive ? kMainProgressReference : kSheetProgressReference;
    wxWindow* reference = wxWindow::FindWindowById(id, owner);
    if (!reference) return;
    const wxRect r = reference->GetScreenRect();
    // The enlarged width serves as both offset and bar width: a reference 100 wide puts a 120-wide
    // bar 20 pixels past its right edge.
    const int width = static_cast<int>(r.width * 0.2 + r.width);
    wxWindow* parent = w_.progress->GetParent();
    // SetSize expects coordinates relative to the parent, while the reference rectangle is in
    // screen coordinates.
    const wxPoint at =
        parent ? parent->ScreenToClient(wxPoint(r.x + width, r.y)) : wxPoint(r.x + width, r.y);
    w_.progress->SetSize(at.x, at.y, width, r.height);
}

void WxRunUi::ShowProgress(bool show) {
    if (!w_.progress) return;
    w_.progress->SetRange(100);
    w_.progress->SetValue(0);
    w_.progress->Show(show);
}

void WxRunUi::SetProgress(int percent) {
    if (!w_.progress) return;
    // Clamped to the 0..100 range set in ShowProgress: -5 gives 0 and 130 gives 100.
    w_.progress->SetValue(percent < 0 ? 0 : percent > 100 ? 100 : percent);
    // Repaints at once, since a busy run may not return to the event loop.
    w_.progress->Update();
}

void WxRunUi::BeginBusy() { GetUi().BeginBusy(); }

void WxRunUi::EndBusy() { GetUi().EndBusy(); }

void WxRunUi::Box(const std::string& text, Icon icon) {
    GetUi().MessageBox(w_.caller, text, w_.title,
                       icon == Icon::Stop ? BoxIcon::Stop : BoxIcon::Information, BoxButtons::Ok);
}

// Passing the text as an argument keeps any percent sign in it from being read as a format.
void WxRunUi::ErrorBox(const std::string& text) { MsgBox("%s", text.c_str()); }

void WxRunUi::EnableMessagesButton(bool enable) {
    wxWindow* owner = ActiveWindow();
    if (!owner) return;
    if (wxWindow* button = wxWindow::FindWindowById(kMessagesButton, owner)) button->Enable(enable);
}

void WxRunUi::CloseDrawings() {
    if (w_.closeDrawings) w_.closeDrawings();
}

void WxRunUi::ShowInputPage(int index) {
    if (w_.showInputPage) w_.showInputPage(index);
}
