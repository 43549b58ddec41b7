// The scheme window: toolbar, canvas, scroll bars, keyboard, zoom, printing and its placement.
#include "input/ui/shem_window.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/print.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

#include <string>

#include "core/printer_choice.h"
#include "core/program_path.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "input/scheme/shem_draw.h"
#include "input/scheme/shem_icons.h"
#include "input/scheme/shem_view.h"
#include "input/ui/input_sheet.h"
#include "input/working_arrays.h"
#include "platform/string_table.h"
#include "platform/wx/sheet_frame.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_dc.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"

namespace {

constexpr int kStringCaption = 52;
constexpr int kHelpScheme = 40;

ShemWndProc* gWindow = nullptr;
// The placement the window was created with; moved beside the sheet when it first shows.
ShemPlacement gPlacement;
bool gPlacedBesideSheet = false;

// The picture of one toolbar button.
wxBitmap ButtonBitmap(int index) {
    WxBitmapDc picture(kShemIconSize, kShemIconSize);
    picture.FillRect(RECT{0, 0, kShemIconSize, kShemIconSize},
                     CreateSolidBrush(MakeColor(240, 240, 240)));
    DrawShemIcon(picture, index, 0, 0);
    picture.SelectPen(DcPen{});
    return wxBitmap(picture.Native().GetAsBitmap());
}

void HookInvalidate() {
    if (gWindow) gWindow->Repaint(false);
}
// At its first showing, the default placement goes beside the open sheet, where the work area
// leaves room for it; the window stays inside the work area whatever its placement.
void PlaceBesideSheet() {
    if (gPlacedBesideSheet) return;
    gPlacedBesideSheet = true;
    ShemPlacement p = gPlacement;
    if (const SheetFrame* sheet = GetInputSheet()) {
        // Where the sheet settles: inside its work area.
        const wxRect at = sheet->GetRect();
        const wxRect a = WorkAreaAt(at.GetTopLeft() + wxPoint(at.width / 2, at.height / 2));
        const wxRect s = ClampedToArea(at, a);
        p = ShemPlacementBeside(p, RECT{s.x, s.y, s.GetRight() + 1, s.GetBottom() + 1},
                                RECT{a.x, a.y, a.GetRight() + 1, a.GetBottom() + 1});
    }
    gWindow->SetSize(wxSize(p.width, p.height));
    PlaceOnScreen(gWindow, wxPoint(p.left, p.top));
}

void HookShow() {
    if (!gWindow) return;
    PlaceBesideSheet();
    if (!gWindow->IsShown()) gWindow->Show();
    gWindow->Repaint(false);
}
void HookUpdate() {
    if (gWindow) gWindow->Repaint(true);
}

// The scheme on one printer page.
class ShemPrintout : public wxPrintout {
public:
    ShemPrintout() : wxPrintout("DESIGN") {}
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
        *minPage = *maxPage = *from = *to = 1;
    }
    bool OnPrintPage(int page) override {
        wxDC* native = GetDC();
        if (page != 1 || !native) return false;
        WxDc dc(*native, DT_RASPRINTER);
        int pageW = 0, pageH = 0, mmW = 0, mmH = 0;
        GetPageSizePixels(&pageW, &pageH);
        GetPageSizeMM(&mmW, &mmH);
        const wxRect paper = GetPaperRectPixels();
        if (pageW > 0 && pageH > 0) {
            dc.SetDeviceCap(HORZRES, pageW);
            dc.SetDeviceCap(VERTRES, pageH);
        }
        if (mmW > 0 && mmH > 0) {
            dc.SetDeviceCap(HORZSIZE, mmW);
            dc.SetDeviceCap(VERTSIZE, mmH);
        }
        if (paper.width > 0 && paper.height > 0) {
            dc.SetDeviceCap(PHYSICALWIDTH, paper.width);
            dc.SetDeviceCap(PHYSICALHEIGHT, paper.height);
        }
        PrintShema(dc, WorkingShemaArrays(), static_cast<std::int16_t>(gShemView),
                   ShemSelectedIndex(gShemView));
        return true;
    }
};

}  // namespace

// The client area the scheme is painted on, holding the two scroll bars at its edges.
class ShemCanvas : public wxWindow {
public:
    explicit ShemCanvas(ShemWndProc* owner)
        : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS),
          owner_(owner) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &ShemCanvas::OnPaint, this);
        Bind(wxEVT_KEY_DOWN, &ShemCanvas::OnKey, this);
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            SetFocus();
            e.Skip();
        });
    }

private:
    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC native(this);
        WxDc dc(native, DT_RASDISPLAY);
        const wxSize size = GetClientSize();
        const RECT client{0, 0, size.x, size.y};
        // The background is the scheme's brush ([SHEMA] BkShem); black when none was made.
        const DcBrush background =
            gShemBrush.style == BS_NULL ? CreateSolidBrush(kColorBlack) : gShemBrush;
        dc.FillRect(client, background);
        owner_->SyncLayerButtons();
        DrawShema(dc, owner_->DrawingRect(), WorkingShemaArrays(),
                  static_cast<std::int16_t>(gShemView), ShemSelectedIndex(gShemView));
    }

    void OnKey(wxKeyEvent& event) {
        bool moved = false;
        switch (event.GetKeyCode()) {
            case WXK_PAGEUP:
                moved = ShemScrollKey(ShemKey::PageUp);
                break;
            case WXK_PAGEDOWN:
                moved = ShemScrollKey(ShemKey::PageDown);
                break;
            case WXK_HOME:
                moved = ShemScrollKey(ShemKey::Home);
                break;
            case WXK_END:
                moved = ShemScrollKey(ShemKey::End);
                break;
            case WXK_LEFT:
                moved = ShemScrollKey(ShemKey::Left);
                break;
            case WXK_RIGHT:
                moved = ShemScrollKey(ShemKey::Right);
                break;
            case WXK_UP:
                moved = ShemScrollKey(ShemKey::Up);
                break;
            case WXK_DOWN:
                moved = ShemScrollKey(ShemKey::Down);
                break;
            default:
                return;
        }
        if (moved) {
            owner_->ApplyScrollBars();
            owner_->Repaint(true);
        }
    }

    ShemWndProc* owner_;
};

ShemWndProc::ShemWndProc(wxWindow* owner, const wxPoint& pos, const wxSize& size)
    : wxFrame(owner, wxID_ANY, ToWx(Str(kStringCaption)), pos, size,
              wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN | wxFRAME_NO_TASKBAR, "ShemWindow") {
    gWindow = this;
    ResetShemLayers();
    canvas_ = new ShemCanvas(this);
    scrollV_ = new wxScrollBar(canvas_, wxID_ANY, wxPoint(30, 30), wxSize(-1, 100), wxSB_VERTICAL);
    scrollH_ =
        new wxScrollBar(canvas_, wxID_ANY, wxDefaultPosition, wxSize(100, -1), wxSB_HORIZONTAL);
    scrollV_->Hide();
    scrollH_->Hide();
    CreateShemToolbar();
    Bind(wxEVT_SIZE, &ShemWndProc::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, &ShemWndProc::OnClose, this);
    Bind(wxEVT_TOOL, &ShemWndProc::OnTool, this);
    // The scheme stays usable beside a modal sheet: a sheet's modal loop disables every other
    // top-level window, the scheme window enables itself again when idle (the sheet owns it, not
    // the other way round). Its own print dialog keeps it disabled.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        if (!printing_ && !IsEnabled()) Enable();
        e.Skip();
    });
    // The keys scroll the scheme whenever the window is the active one.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        if (e.GetActive() && canvas_) canvas_->SetFocus();
        e.Skip();
    });
    for (wxScrollBar* bar : {scrollV_, scrollH_}) {
        bar->Bind(wxEVT_SCROLL_LINEUP, &ShemWndProc::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_LINEDOWN, &ShemWndProc::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEUP, &ShemWndProc::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEDOWN, &ShemWndProc::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_THUMBTRACK, &ShemWndProc::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_THUMBRELEASE, &ShemWndProc::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_CHANGED, &ShemWndProc::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_TOP, &ShemWndProc::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_BOTTOM, &ShemWndProc::OnScroll, this);
    }
    SetShemWindowHooks(ShemWindowHooks{HookInvalidate, HookShow, HookUpdate});
    LayoutChildren();
}

namespace {

// Destroying the window returns the zoom to 0 and releases the working element arrays, which
// the pages rebuild on their next activation.
void ReleaseShemWindow() {
    gShemZoom = 0;
    gShemScrollV = ShemScroll{};
    gShemScrollH = ShemScroll{};
    FreeWorkingArrays();
    SetShemWindowHooks(ShemWindowHooks{});
    gWindow = nullptr;
    gShemWnd = nullptr;
}

}  // namespace

ShemWndProc::~ShemWndProc() {
    // A window destroyed by CloseShemWindow was released there already.
    if (gWindow == this) ReleaseShemWindow();
}

void ShemWndProc::CreateShemToolbar() {
    const std::string ini = GetProgramPath(kSettingsFile);
    long style = wxTB_HORIZONTAL | wxTB_NODIVIDER;
    if (ReadIniLong("PARAM", "Button", 0, ini.c_str()) != 0) style |= wxTB_FLAT;
    toolbar_ = CreateToolBar(style, 1);
    toolbar_->SetToolBitmapSize(wxSize(kShemIconSize, kShemIconSize));
    for (int i = 0; i < kShemButtonCount; ++i) {
        const int id = kShemCmdLayer0 + i;
        const wxItemKind kind = i < kShemLayerCount ? wxITEM_CHECK : wxITEM_NORMAL;
        toolbar_->AddTool(id, wxEmptyString, ButtonBitmap(i), ToWx(Str(id)), kind);
    }
    toolbar_->Realize();
    ApplyZoomButtons();
}

wxWindow* ShemWndProc::Canvas() const { return canvas_; }

RECT ShemWndProc::DrawingRect() const {
    const wxSize size = canvas_->GetClientSize();
    return RECT{0, 0, size.x, size.y};
}

void ShemWndProc::Repaint(bool now) {
    SyncLayerButtons();
    canvas_->Refresh(true);
    if (now) canvas_->Update();
}

bool ShemWndProc::LayerButtonChecked(int slot) const {
    return toolbar_->GetToolState(kShemCmdLayer0 + slot);
}

bool ShemWndProc::ButtonEnabled(int id) const { return toolbar_->GetToolEnabled(id); }

void ShemWndProc::SyncLayerButtons() {
    for (int i = 0; i < kShemLayerCount; ++i) {
        const bool on = ShemLayerOn(gShemView, i);
        if (toolbar_->GetToolState(kShemCmdLayer0 + i) != on) {
            toolbar_->ToggleTool(kShemCmdLayer0 + i, on);
        }
    }
}

void ShemWndProc::ApplyZoomButtons() {
    const ShemZoomButtons b = ShemButtonsForZoom(gShemZoom);
    toolbar_->EnableTool(kShemCmdZoomReset, b.reset);
    toolbar_->EnableTool(kShemCmdZoomIn, b.zoomIn);
    toolbar_->EnableTool(kShemCmdZoomOut, b.zoomOut);
    toolbar_->EnableTool(kShemCmdPrint, b.print);
}

void ShemWndProc::ApplyScrollBars() {
    const bool shown = ShemScrollBarsShown();
    scrollV_->SetScrollbar(gShemScrollV.pos, 0, gShemScrollV.max, gShemScrollV.page);
    scrollH_->SetScrollbar(gShemScrollH.pos, 0, gShemScrollH.max, gShemScrollH.page);
    scrollV_->Show(shown);
    scrollH_->Show(shown);
}

void ShemWndProc::LayoutChildren() {
    if (!canvas_) return;
    const wxSize client = GetClientSize();
    canvas_->SetSize(0, 0, client.x, client.y);
    const int vw = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int hh = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    scrollV_->SetSize(client.x - vw, 0, vw, client.y);
    scrollH_->SetSize(0, client.y - hh, client.x - vw, hh);
}

void ShemWndProc::OnSize(wxSizeEvent& event) {
    LayoutChildren();
    Repaint(false);
    event.Skip();
}

void ShemWndProc::OnClose(wxCloseEvent& event) {
    // The close box hides the window; the sheet destroys it when it closes.
    if (event.CanVeto()) {
        event.Veto();
        Hide();
        return;
    }
    Destroy();
}

void ShemWndProc::OnTool(wxCommandEvent& event) { Command(event.GetId()); }

void ShemWndProc::Command(int id) {
    if (id >= kShemCmdLayer0 && id < kShemCmdLayer0 + kShemLayerCount) {
        const int slot = id - kShemCmdLayer0;
        if (gShemView >= 0 && gShemView < kShemViewCount) {
            gShemLayers[gShemView][slot] = toolbar_->GetToolState(id) ? 1 : 0;
        }
        Repaint(false);
        return;
    }
    if (id == kShemCmdZoomReset || id == kShemCmdZoomIn || id == kShemCmdZoomOut) {
        // The client area the pages and ranges count from holds the toolbar too.
        const wxSize size = canvas_->GetClientSize();
        const int toolbarHeight = toolbar_ ? toolbar_->GetSize().y : 0;
        if (!ShemZoomCommand(id, size.x, size.y + toolbarHeight)) return;
        ApplyZoomButtons();
        ApplyScrollBars();
        Repaint(false);
        return;
    }
    if (id == kShemCmdPrint) Print();
}

void ShemWndProc::OnScroll(wxScrollEvent& event) {
    const bool vertical = event.GetEventObject() == scrollV_;
    ShemScroll& bar = vertical ? gShemScrollV : gShemScrollH;
    bool& stepTaken = stepTaken_[vertical ? 1 : 0];
    const wxEventType type = event.GetEventType();
    // Dragging the thumb moves nothing until it is released.
    if (type == wxEVT_SCROLL_THUMBTRACK) {
        stepTaken = false;
        return;
    }
    // The toolkit closes a line, page or thumb step with a "changed" event that carries the
    // bar's own position (after a line of 1, not of 5): the step is taken already, and the bar
    // goes back to the position the scheme uses. A "changed" event of its own (the wheel over
    // the bar) sets the position like the thumb.
    if (type == wxEVT_SCROLL_CHANGED && stepTaken) {
        stepTaken = false;
        ApplyScrollBars();
        return;
    }
    stepTaken = type != wxEVT_SCROLL_CHANGED;
    bool moved = false;
    if (type == wxEVT_SCROLL_LINEUP) {
        moved = ShemScrollBy(bar, ShemScrollAction::LineBack);
    } else if (type == wxEVT_SCROLL_LINEDOWN) {
        moved = ShemScrollBy(bar, ShemScrollAction::LineForward);
    } else if (type == wxEVT_SCROLL_PAGEUP) {
        moved = ShemScrollBy(bar, ShemScrollAction::PageBack);
    } else if (type == wxEVT_SCROLL_PAGEDOWN) {
        moved = ShemScrollBy(bar, ShemScrollAction::PageForward);
    } else if (type == wxEVT_SCROLL_TOP) {
        moved = ShemScrollBy(bar, ShemScrollAction::Start);
    } else if (type == wxEVT_SCROLL_BOTTOM) {
        moved = ShemScrollBy(bar, ShemScrollAction::End);
    } else {
        moved = ShemScrollBy(bar, ShemScrollAction::Thumb, event.GetPosition());
    }
    // The bar shows the position the scheme uses (a line step of 5, not the bar's own).
    ApplyScrollBars();
    if (moved) Repaint(true);
}

void ShemWndProc::Print() {
    if (gShemZoom != 0) return;
    struct Printing {
        bool& flag;
        explicit Printing(bool& f) : flag(f) { flag = true; }
        ~Printing() { flag = false; }
    } printing(printing_);
    PrinterSettings* chosen = ChoosePrinter(AsRef(this));
    if (!chosen) return;
    wxPrintDialogData data;
    if (auto* wx = dynamic_cast<WxPrinterSettings*>(chosen)) data.SetPrintData(wx->printData);
    wxPrinter printer(&data);
    ShemPrintout printout;
    // A failure to start the document or the page abandons the print without a message.
    printer.Print(this, &printout, false);
}

void CreateShemWindow(wxWindow* owner) {
    if (gWindow) return;
    const wxRect desktop = wxDisplay(0u).GetClientArea();
    const int maxW = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    const int maxH = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
    const ShemPlacement p = ReadShemPlacement(
        maxW, maxH, RECT{desktop.x, desktop.y, desktop.GetRight() + 1, desktop.GetBottom() + 1});
    auto* window = new ShemWndProc(owner, wxPoint(p.left, p.top), wxSize(p.width, p.height));
    window->Hide();
    SetWindowHelpTopic(window, kHelpScheme);
    gPlacement = p;
    gPlacedBesideSheet = false;
    gShemWnd = AsRef(window);
}

void CloseShemWindow() {
    if (!gWindow) return;
    ShemWndProc* window = gWindow;
    const wxRect r = window->GetRect();
    SaveShemPlacement(RECT{r.x, r.y, r.x + r.width, r.y + r.height});
    // The arrays go with the window at once, not when the toolkit deletes it later.
    ReleaseShemWindow();
    window->Destroy();
}

ShemWndProc* GetShemWindow() { return gWindow; }
