// The scheme window "Расчетная схема" beside the input and axes sheets: its creation at the saved
// placement, its closing, and the window class that plays the scheme window procedure.
#pragma once

#include <wx/frame.h>

#include "input/scheme/scheme_state.h"  // gShemView, gShemWnd, gArm*Cur, Invalidate/ShowShemWindow

class wxScrollBar;
class wxToolBar;
class ShemCanvas;

// Creates the scheme window hidden, with the caption of string 52, at the placement saved in
// [Window] ShemL, ShemT, ShemR, ShemB (the right part of the desktop when none is saved), owned by
// `owner`; sets gShemWnd and resets the layer matrix. Nothing when the window exists already.
// The pages then set gShemView, call ShowShemWindow() and InvalidateShemWindow().
void CreateShemWindow(wxWindow* owner);

// Saves the window's placement in [Window] ShemL, ShemT, ShemR, ShemB and destroys it: the zoom
// returns to 0 and the working element arrays are freed. Nothing when there is no window.
void CloseShemWindow();

// The scheme window itself, for tests and the colour dialog; null when there is none.
class ShemWndProc;
ShemWndProc* GetShemWindow();

// The window: a toolbar of 16 buttons (12 layer toggles, zoom reset, in, out and print), a canvas
// painted by DrawShema and two scroll bars shown while the scheme is enlarged.
class ShemWndProc : public wxFrame {
public:
    explicit ShemWndProc(wxWindow* owner, const wxPoint& pos, const wxSize& size);
    ~ShemWndProc() override;

    // Handles a toolbar command (200..215) as the toolbar does.
    void Command(int id);
    // The checked state of layer button 200 + slot.
    bool LayerButtonChecked(int slot) const;
    bool ButtonEnabled(int id) const;
    wxToolBar* Toolbar() const { return toolbar_; }
    wxWindow* Canvas() const;
    wxScrollBar* ScrollBarV() const { return scrollV_; }
    wxScrollBar* ScrollBarH() const { return scrollH_; }
    // The drawing rectangle: the canvas's client area.
    RECT DrawingRect() const;
    // Repaints the canvas; `now` also updates it at once.
    void Repaint(bool now);
    // Prints the scheme on one page of the chosen printer (the print command).
    void Print();

private:
    friend class ShemCanvas;
    void CreateShemToolbar();
    void SyncLayerButtons();
    void ApplyZoomButtons();
    void LayoutChildren();
    void OnSize(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTool(wxCommandEvent& event);
    void OnScroll(wxScrollEvent& event);
    void ApplyScrollBars();

    wxToolBar* toolbar_ = nullptr;
    ShemCanvas* canvas_ = nullptr;
    wxScrollBar* scrollV_ = nullptr;
    wxScrollBar* scrollH_ = nullptr;
    bool printing_ = false;  // the print command's dialogs are open
    // Per bar (horizontal, vertical): a step was handled and the toolkit's "changed" event that
    // closes it is still to come.
    bool stepTaken_[2] = {false, false};
};
