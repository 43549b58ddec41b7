// The drawings window, its document tree and the dialogs of its commands over wx.
#include "output/ui/drawings_window.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <memory>

#include "core/message_boxes.h"
#include "core/program_path.h"
#include "core/program_state.h"
#include "core/ui/top_windows.h"
#include "core/ui/window_helpers.h"
#include "output/doc_state.h"
#include "output/doc_tree.h"
#include "output/load_results.h"
#include "output/output_commands.h"
#include "output/page_render.h"
#include "output/print_job.h"
#include "output/razrez_dialog.h"
#include "output/sheet_choice.h"
#include "output/ui/output_dialogs.h"
#include "platform/string_table.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_dc.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"

namespace {

constexpr const char* kHelpBook = "Zembral.hlp";
constexpr int kToolbarPicture = 200;  // sixteen 20 x 20 pictures side by side
constexpr int kToolTip = 11000;       // tooltip of button i: string 11000 + i
constexpr int kTreePictures = 201;    // 201 .. 203: the tree's images, 16 pixels wide each
constexpr int kRootClosedImage = 0;   // the set of documents, collapsed
constexpr int kRootOpenImage = 3;     // the set of documents, expanded
constexpr int kStrTreeCaption = 57;   // "Результаты"
constexpr int kStrChoiceTitles = 72020;
constexpr int kStrRazrezTitle = 72027;
constexpr int kStrRazrezY = 72028;
constexpr int kStrRazrezX = 72029;
constexpr int kStrCancel = 72030;
constexpr int kStrHelp = 72031;
constexpr int kTreeButton = 109;
// The help pages of the document families, parts of the drawings window's page.
constexpr int kHelpDocGeneral = 50;
constexpr int kHelpDocFormwork = 51;
constexpr int kHelpDocBeams = 52;
constexpr int kHelpDocColumns = 53;
constexpr int kHelpDocSlabs = 54;
constexpr int kHelpDocProducts = 55;
constexpr int kHelpDocTables = 56;
constexpr int kHelpDocHoles = 57;

// The toolbar's buttons in order: command and whether it is a check button.
constexpr struct {
    int command;
    bool check;
} kButtons[16] = {{110, false}, {160, false}, {161, false}, {123, false}, {124, false}, {109, true},
                  {166, true},  {165, true},  {170, true},  {171, true},  {172, true},  {173, true},
                  {174, true},  {175, true},  {176, true},  {177, true}};

PSheetWnd* gWnd = nullptr;
std::function<int(wxWindow*, int)> gShtampDialog;
std::function<void(wxWindow*)> gAboutBox;

wxString Text(int id) { return ToWx(Str(id)); }

wxRect DisplayArea(wxWindow* window) {
    int n = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    if (n == wxNOT_FOUND) n = 0;
    return wxDisplay(static_cast<unsigned>(n)).GetClientArea();
}

int Metric(wxSystemMetric metric, wxWindow* window) {
    const int v = wxSystemSettings::GetMetric(metric, window);
    return v > 0 ? v : 0;
}

// The buttons of a dialog: OK, "Отмена" and "Справка".
wxSizer* DialogButtons(wxDialog* dialog) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(dialog, IDOK, "OK"), 0, wxALL, 4);
    row->Add(new wxButton(dialog, IDCANCEL, Text(kStrCancel)), 0, wxALL, 4);
    row->Add(new wxButton(dialog, 9, Text(kStrHelp)), 0, wxALL, 4);
    return row;
}

void ShowHelpTopic(int topic) { GetUi().ShowHelp(GetProgramPath(kHelpBook), topic); }

// The room a sheet leaves beside it for the document tree, where the sheet would otherwise take
// the whole width of the work area.
int TreeRoom(const wxRect& area) { return std::max(200, area.width / 6); }

// The help page of the document the window shows: its family's part of the drawings window's
// page; the window's page itself while no document is shown.
int ShownDocumentHelpTopic() {
    const struct {
        int32_t DOCFLAGS::*flag;
        int topic;
    } kTopics[] = {
        {&DOCFLAGS::generalData, kHelpDocGeneral},  {&DOCFLAGS::generalNotes, kHelpDocGeneral},
        {&DOCFLAGS::scheme, kHelpDocGeneral},       {&DOCFLAGS::formwork, kHelpDocFormwork},
        {&DOCFLAGS::razrez, kHelpDocFormwork},      {&DOCFLAGS::balka, kHelpDocBeams},
        {&DOCFLAGS::kolon, kHelpDocColumns},        {&DOCFLAGS::setkaBottom, kHelpDocSlabs},
        {&DOCFLAGS::setkaTop, kHelpDocSlabs},       {&DOCFLAGS::karkas, kHelpDocProducts},
        {&DOCFLAGS::setka, kHelpDocProducts},       {&DOCFLAGS::detList, kHelpDocTables},
        {&DOCFLAGS::steelBillPlity, kHelpDocTables}, {&DOCFLAGS::specPlity, kHelpDocTables},
        {&DOCFLAGS::steelBillSummary, kHelpDocTables}, {&DOCFLAGS::specSummary, kHelpDocTables},
        {&DOCFLAGS::dira, kHelpDocHoles},
    };
    for (const auto& t : kTopics) {
        if (gDoc.*t.flag == 1) return t.topic;
    }
    return kHelpDrawings;
}

// A sheet choice dialog over its list.
class ChoiceDlg : public wxDialog {
public:
    ChoiceDlg(wxWindow* owner, ChoiceDialog kind)
        : wxDialog(owner, wxID_ANY, Text(kStrChoiceTitles + static_cast<int>(kind))), kind_(kind) {
        const ChoiceList list = OpenChoice(kind);
        help_ = list.helpTopic;
        list_ = new wxListBox(this, list.listId, wxDefaultPosition, wxSize(320, 240));
        for (const std::string& e : list.entries) list_->Append(ToWx(e));
        if (list.selection >= 0 && list.selection < static_cast<int>(list_->GetCount()))
            list_->SetSelection(list.selection);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(list_, 1, wxEXPAND | wxALL, 6);
        column->Add(DialogButtons(this), 0, wxALIGN_CENTER);
        SetSizerAndFit(column);
        SetEscapeId(IDCANCEL);
        SetAffirmativeId(wxID_NONE);
        Bind(wxEVT_BUTTON, &ChoiceDlg::OnButton, this);
        Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Press(IDOK); });
        CenterWindow(nullptr, this);
    }
    wxListBox* List() const { return list_; }
    void Press(int id) {
        if (id == IDOK) {
            EndModal(AcceptChoice(kind_, list_->GetSelection(), AsRef(this)));
        } else if (id == IDCANCEL) {
            EndModal(IDCANCEL);
        } else if (id == 9) {
            ShowHelpTopic(help_);
        }
    }

private:
    void OnButton(wxCommandEvent& event) { Press(event.GetId()); }
    ChoiceDialog kind_;
    int help_ = 0;
    wxListBox* list_ = nullptr;
};

// The cut-section dialog "Razrez": the two grids over the dialog's model.
class RazrezDlg : public wxDialog {
public:
    explicit RazrezDlg(wxWindow* owner) : wxDialog(owner, wxID_ANY, Text(kStrRazrezTitle)) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* grids = new wxBoxSizer(wxHORIZONTAL);
        const struct {
            int id;
            int label;
            Grid* model;
        } parts[] = {{kRazrezGridY, kStrRazrezY, &model_.GridY()},
                     {kRazrezGridX, kStrRazrezX, &model_.GridX()}};
        for (int i = 0; i < 2; ++i) {
            auto* box = new wxBoxSizer(wxVERTICAL);
            box->Add(new wxStaticText(this, wxID_ANY, Text(parts[i].label)), 0, wxALL, 4);
            // Four equal columns beside the row numbers.
            for (int c = 1; c <= 4; ++c) parts[i].model->SetColWidth(c, 72);
            views_[i] = new GridView(this, parts[i].id, *parts[i].model, wxDefaultPosition,
                                     wxSize(360, 300));
            views_[i]->SetRowLabelSize(40);
            views_[i]->SyncLayout();
            box->Add(views_[i], 1, wxEXPAND | wxALL, 4);
            grids->Add(box, 1, wxEXPAND);
        }
        column->Add(grids, 1, wxEXPAND);
        column->Add(DialogButtons(this), 0, wxALIGN_CENTER);
        SetSizerAndFit(column);
        SetEscapeId(IDCANCEL);
        SetAffirmativeId(wxID_NONE);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { Press(e.GetId()); });
        CenterWindow(nullptr, this);
    }
    RazrezDialogModel& Model() { return model_; }
    void Press(int id) {
        if (id == IDOK) {
            for (GridView* v : views_) v->SaveEditControlValue();
            if (model_.Accept(AsRef(this))) EndModal(IDOK);
        } else if (id == IDCANCEL) {
            EndModal(IDCANCEL);
        } else if (id == 9) {
            ShowHelpTopic(kHelpRazrez);
        }
    }

private:
    RazrezDialogModel model_;
    GridView* views_[2] = {};
};

// The item index a tree line carries.
class ItemIndex : public wxTreeItemData {
public:
    explicit ItemIndex(int index) : index(index) {}
    int index;
};

}  // namespace

// ---- The drawings window ----------------------------------------------------------------------

PSheetWnd::PSheetWnd()
    : wxFrame(nullptr, wxID_ANY, ToWx(DrawingsWindowCaption()), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN) {
    const wxRect area = DisplayArea(nullptr);
    wxMenuBar* menu =
        gLangDll ? gLangDll->LoadMenuBar(gKzhiMode ? "PSheetMenu1" : "PSheetMenu") : nullptr;
    if (menu) SetMenuBar(menu);
    const int menuHeight = menu ? menu->GetSize().y : 0;
    PlaceView(InitialViewRect(area.width, area.height, menuHeight, Metric(wxSYS_CAPTION_Y, this)));
    // Creation: the output stage's part, then the window's own.
    BeginDrawingsWindow();
    gWnd = this;
    gDrawingsWnd = AsRef(this);
    canvas_ = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE);
    canvas_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    scrollV_ = new wxScrollBar(canvas_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    scrollH_ =
        new wxScrollBar(canvas_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    scrollV_->Hide();
    scrollH_->Hide();
    canvas_->Bind(wxEVT_PAINT, &PSheetWnd::OnPaint, this);
    canvas_->Bind(wxEVT_KEY_DOWN, &PSheetWnd::OnKey, this);
    canvas_->Bind(wxEVT_MOUSEWHEEL, &PSheetWnd::OnWheel, this);
    canvas_->Bind(wxEVT_SIZE, &PSheetWnd::OnSize, this);
    for (wxScrollBar* bar : {scrollV_, scrollH_}) {
        bar->Bind(wxEVT_SCROLL_LINEUP, &PSheetWnd::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_LINEDOWN, &PSheetWnd::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEUP, &PSheetWnd::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEDOWN, &PSheetWnd::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_THUMBRELEASE, &PSheetWnd::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_TOP, &PSheetWnd::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_BOTTOM, &PSheetWnd::OnScroll, this);
    }
    Bind(wxEVT_MENU, &PSheetWnd::OnMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &PSheetWnd::OnClose, this);
    // The tree moves with the window, whoever moved or resized it.
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        event.Skip();
        if (tree_) tree_->PlaceBesideOwner();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (tree_) tree_->PlaceBesideOwner();
    });
    SetWindowHelpTopic(this, ShownDocumentHelpTopic);
    CreateViewToolbar();
    if (gKzhiMode == 1) {
        StartKzhiView(*this);
    } else {
        StartKzhView(*this);
    }
    Show();
    tree_ = new DocTreeWnd(this);
    // Its names known, the window leaves the tree their room.
    if (tree_->NamesWidth() > TreeRoom(area)) FitViewWindow();
    if (toolbar_) toolbar_->ToggleTool(kTreeButton, true);
    tree_->Show();
    tree_->Raise();
    tree_->Control()->SetFocus();
}

PSheetWnd::~PSheetWnd() { End(); }

void PSheetWnd::End() {
    if (ended_) return;
    ended_ = true;
    if (tree_) tree_->Hide();
    Hide();
    EndDrawingsWindow();
    if (gWnd == this) gWnd = nullptr;
    if (gDrawingsWnd == AsRef(this)) gDrawingsWnd = nullptr;
}

bool PSheetWnd::Destroy() {
    End();
    return wxFrame::Destroy();
}

WindowRef PSheetWnd::Ref() { return AsRef(this); }

void PSheetWnd::Repaint() {
    // The sheet shown may lie otherwise now, or be another: the orientation items follow it.
    ApplyItemStates(OrientationState());
    canvas_->Refresh(true);
}

void PSheetWnd::CreateViewToolbar() {
    toolbar_ = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, 1);
    toolbar_->SetToolBitmapSize(wxSize(20, 20));
    const wxBitmap strip = LoadModuleBitmap(kToolbarPicture);
    for (int i = 0; i < 16; ++i) {
        wxBitmap picture(20, 20);
        if (strip.IsOk() && strip.GetWidth() >= 20 * (i + 1) && strip.GetHeight() >= 20)
            picture = strip.GetSubBitmap(wxRect(20 * i, 0, 20, 20));
        toolbar_->AddTool(kButtons[i].command, wxEmptyString, picture, Text(kToolTip + i),
                          kButtons[i].check ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    toolbar_->Realize();
    if (gKzhiMode == 1) {
        for (int id : {166, 165, 170, 172, 173, 171, 174, 175, 176})
            toolbar_->EnableTool(id, false);
    }
}

void PSheetWnd::FitViewWindow() {
    const wxRect area = DisplayArea(this);
    ScreenMetrics m;
    m.maxWidth = area.width;
    m.maxHeight = area.height;
    m.menuHeight = GetMenuBar() ? GetMenuBar()->GetSize().y : 0;
    m.captionHeight = Metric(wxSYS_CAPTION_Y, this);
    m.toolbarHeight = toolbar_ ? toolbar_->GetSize().y : 0;
    m.vScrollWidth = Metric(wxSYS_VSCROLL_X, this);
    m.hScrollHeight = Metric(wxSYS_HSCROLL_Y, this);
    // A sheet as wide as the work area would leave the tree nowhere but over the sheet; the tree
    // has the room for its names whole where the screen has it.
    m.maxWidth = area.width - std::max(TreeRoom(area), tree_ ? tree_->NamesWidth() : 0);
    // The narrow sheets (A4 upright) leave the window as wide as its menu and toolbar, whole.
    m.minWidth = BarsWidth();
    SetMinSize(wxSize(m.minWidth, -1));
    PlaceView(FitViewRect(m));
    Repaint();
}

int PSheetWnd::BarsWidth() const {
    int bars = 0;
    if (GetMenuBar()) bars = std::max(bars, NaturalWidth(GetMenuBar()));
    if (toolbar_) bars = std::max(bars, NaturalWidth(toolbar_));
    // The frame's own borders around its client area.
    return bars + std::max(0, GetSize().x - GetClientSize().x);
}

void PSheetWnd::PlaceView(const ViewRect& r) {
    const wxRect area = DisplayArea(this);
    const wxRect placed =
        ClampedToArea(wxRect(area.x + r.x, area.y + r.y, r.width, r.height), area);
    SetSize(placed);
    PlaceOnScreen(this, placed.GetTopLeft());
    if (tree_) tree_->PlaceBesideOwner();
}

void PSheetWnd::UpdateViewMenu() {
    if (!GetMenuBar()) return;
    ApplyItemStates(ViewMenuState());
    ApplyScroll();
}

void PSheetWnd::ApplyItemStates(const std::map<int, ItemState>& states) {
    wxMenuBar* menu = GetMenuBar();
    if (!menu) return;
    for (const auto& [id, state] : states) {
        if (wxMenuItem* item = menu->FindItem(id)) {
            item->Enable(state.enabled);
            if (item->IsCheckable()) item->Check(state.checked);
        }
        if (toolbar_ && toolbar_->FindById(id)) {
            toolbar_->EnableTool(id, state.enabled);
            if (toolbar_->FindById(id)->CanBeToggled()) toolbar_->ToggleTool(id, state.checked);
        }
    }
}

void PSheetWnd::ApplyScroll() {
    if (!canvas_) return;
    const wxSize client = canvas_->GetClientSize();
    const bool shown = SetViewScroll(client.x, client.y);
    scrollV_->SetScrollbar(gScrollPosV, 1, gScrollMaxV + 1, gScrollPageV > 0 ? gScrollPageV : 1);
    scrollH_->SetScrollbar(gScrollPosH, 1, gScrollMaxH + 1, gScrollPageH > 0 ? gScrollPageH : 1);
    scrollV_->Show(shown);
    scrollH_->Show(shown);
    PlaceScrollBars();
}

void PSheetWnd::PlaceScrollBars() {
    const wxSize client = canvas_->GetClientSize();
    const int w = Metric(wxSYS_VSCROLL_X, this) > 0 ? Metric(wxSYS_VSCROLL_X, this) : 16;
    const int h = Metric(wxSYS_HSCROLL_Y, this) > 0 ? Metric(wxSYS_HSCROLL_Y, this) : 16;
    scrollV_->SetSize(client.x - w, 0, w, client.y);
    scrollH_->SetSize(0, client.y - h, client.x - w, h);
}

void PSheetWnd::OnSize(wxSizeEvent& event) {
    PlaceScrollBars();
    Repaint();
    event.Skip();
}

void PSheetWnd::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC target(canvas_);
    if (ended_) return;
    const wxSize client = canvas_->GetClientSize();
    // While a print or DXF output runs, its sheets go through the drawing state and the current
    // items: the window shows the picture of its own sheet from before, and draws nothing
    // through that state.
    if (OutputBusy()) {
        target.SetBackground(*wxWHITE_BRUSH);
        target.Clear();
        if (shownSheet_.IsOk()) target.DrawBitmap(shownSheet_, 0, 0);
        return;
    }
    if (!shownSheet_.IsOk() || shownSheet_.GetSize() != client)
        shownSheet_.Create(std::max(client.x, 1), std::max(client.y, 1));
    wxMemoryDC native(shownSheet_);
    native.SetBackground(*wxWHITE_BRUSH);
    native.Clear();
    DrawShownSheet(native, client);
    native.SelectObject(wxNullBitmap);
    target.DrawBitmap(shownSheet_, 0, 0);
}

void PSheetWnd::DrawShownSheet(wxDC& native, const wxSize& client) {
    WxDc dc(native, DT_RASDISPLAY);
    const int toolbar = toolbar_ ? toolbar_->GetSize().y : 0;
    ScreenView view;
    // The page is laid out as if the toolbar were part of the client area above the canvas.
    view.client = RECT{0, -toolbar, client.x, client.y};
    view.toolbarHeight = toolbar;
    view.zoom = gZoom;
    view.vScrollWidth = gZoom ? scrollV_->GetSize().x : 0;
    view.hScrollHeight = gZoom ? scrollH_->GetSize().y : 0;
    view.scrollX = gScrollPosH;
    view.scrollY = gScrollPosV;
    view.screenHeight = DisplayArea(this).height;
    PageView page;
    page.screen = &view;
    page.owner = Ref();
    if (gKzhiMode == 1) {
        RenderKzhiPage(&dc, page);
    } else {
        RenderKzhPage(&dc, page);
    }
}

void PSheetWnd::Command(int id) {
    if (OutputBusy() || ended_) return;
    if (id == kTreeButton) {
        const bool down = toolbar_ && toolbar_->GetToolState(kTreeButton);
        if (tree_) tree_->Show(down);
        return;
    }
    DrawingsCommand(*this, id);
}

void PSheetWnd::OnMenu(wxCommandEvent& event) { Command(event.GetId()); }

void PSheetWnd::TreeHidden() {
    if (toolbar_) toolbar_->ToggleTool(kTreeButton, false);
}

void PSheetWnd::OnKey(wxKeyEvent& event) {
    bool vertical = true;
    ScrollAction action;
    switch (event.GetKeyCode()) {
        case WXK_PAGEUP:
            action = ScrollAction::PageUp;
            break;
        case WXK_PAGEDOWN:
            action = ScrollAction::PageDown;
            break;
        case WXK_UP:
            action = ScrollAction::LineUp;
            break;
        case WXK_DOWN:
            action = ScrollAction::LineDown;
            break;
        case WXK_LEFT:
            vertical = false;
            action = ScrollAction::LineUp;
            break;
        case WXK_RIGHT:
            vertical = false;
            action = ScrollAction::LineDown;
            break;
        case WXK_HOME:
            vertical = false;
            action = ScrollAction::Top;
            break;
        case WXK_END:
            vertical = false;
            action = ScrollAction::Bottom;
            break;
        default:
            event.Skip();
            return;
    }
    if (ScrollView(vertical, action)) {
        (vertical ? scrollV_ : scrollH_)->SetThumbPosition(vertical ? gScrollPosV : gScrollPosH);
        canvas_->Refresh(true);
        canvas_->Update();
    }
}

void PSheetWnd::OnWheel(wxMouseEvent& event) {
    if (OutputBusy()) return;
    WheelZoom(event.GetWheelRotation());
    UpdateViewMenu();
    canvas_->Refresh(true);
    canvas_->Update();
}

void PSheetWnd::OnScroll(wxScrollEvent& event) {
    const bool vertical = event.GetEventObject() == scrollV_;
    const wxEventType type = event.GetEventType();
    ScrollAction action = ScrollAction::Track;
    if (type == wxEVT_SCROLL_LINEUP) action = ScrollAction::LineUp;
    if (type == wxEVT_SCROLL_LINEDOWN) action = ScrollAction::LineDown;
    if (type == wxEVT_SCROLL_PAGEUP) action = ScrollAction::PageUp;
    if (type == wxEVT_SCROLL_PAGEDOWN) action = ScrollAction::PageDown;
    if (type == wxEVT_SCROLL_THUMBRELEASE) action = ScrollAction::Thumb;
    if (type == wxEVT_SCROLL_TOP) action = ScrollAction::Top;
    if (type == wxEVT_SCROLL_BOTTOM) action = ScrollAction::Bottom;
    if (ScrollView(vertical, action, event.GetPosition())) {
        (vertical ? scrollV_ : scrollH_)->SetThumbPosition(vertical ? gScrollPosV : gScrollPosH);
        canvas_->Refresh(true);
        canvas_->Update();
    }
}

void PSheetWnd::OnClose(wxCloseEvent& event) {
    // A running print or DXF output keeps the window.
    if (OutputBusy() && event.CanVeto()) {
        event.Veto();
        return;
    }
    CloseWindow();
}

void PSheetWnd::CloseWindow() {
    if (!ended_) Destroy();
}

int PSheetWnd::RunChoiceDialog(ChoiceDialog dialog) {
    ChoiceDlg d(this, dialog);
    return d.ShowModal();
}

int PSheetWnd::RunOutputDialog(bool dxf) { return dxf ? DlgDXFfile(this) : DlgPrnt(this); }

int PSheetWnd::RunRazrezDialog() {
    RazrezDlg d(this);
    return d.ShowModal();
}

int PSheetWnd::RunShtampDialog(int form) {
    return gShtampDialog ? gShtampDialog(this, form) : IDCANCEL;
}

void PSheetWnd::ShowAbout() {
    if (gAboutBox) gAboutBox(this);
}

void PSheetWnd::RebuildTree() {
    if (tree_) {
        tree_->Fill();
        tree_->PlaceBesideOwner();  // the new names may need another width
    }
}

// ---- The tree window --------------------------------------------------------------------------

DocTreeWnd::DocTreeWnd(PSheetWnd* owner)
    : wxFrame(owner, wxID_ANY, Text(kStrTreeCaption), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |
                  wxFRAME_FLOAT_ON_PARENT),
      owner_(owner) {
    PlaceBesideOwner();
    SetWindowHelpTopic(this, ShownDocumentHelpTopic);
    tree_ = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxBORDER_SIMPLE);
    // The root is expanded while the tree fills: its picture follows from the start.
    tree_->Bind(wxEVT_TREE_ITEM_EXPANDED, &DocTreeWnd::OnExpandOrCollapse, this);
    tree_->Bind(wxEVT_TREE_ITEM_COLLAPSED, &DocTreeWnd::OnExpandOrCollapse, this);
    Fill();
    tree_->Bind(wxEVT_TREE_SEL_CHANGED, &DocTreeWnd::OnSelect, this);
    tree_->Bind(wxEVT_TREE_KEY_DOWN, &DocTreeWnd::OnKey, this);
    tree_->Bind(wxEVT_LEFT_DOWN, &DocTreeWnd::OnClick, this);
    tree_->Bind(wxEVT_TREE_ITEM_GETTOOLTIP, &DocTreeWnd::OnToolTip, this);
    Bind(wxEVT_CLOSE_WINDOW, &DocTreeWnd::OnClose, this);
    // Once both windows have settled with the window manager, the tree takes its place beside
    // the window as it then stands, whatever sizes they went through on the way.
    settled_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { PlaceBesideOwner(); });
    PlaceBesideOwner();  // as wide as its names
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) settled_.StartOnce(kPlacementSettlingMs + 100);
    });
}

int DocTreeWnd::NamesWidth() const {
    if (!tree_ || ids_.empty() || !ids_[0]) return 0;
    // Where the root's name starts, and how far each level further in starts.
    wxRect root, first;
    const wxTreeItemId rootId(ids_[0]);
    wxTreeItemIdValue cookie;
    const wxTreeItemId firstId = tree_->GetFirstChild(rootId, cookie);
    if (!tree_->GetBoundingRect(rootId, root, true)) return 0;
    const int step = firstId.IsOk() && tree_->GetBoundingRect(firstId, first, true)
                         ? first.x - root.x
                         : tree_->GetIndent();
    int right = 0;
    for (std::size_t i = 0; i < gTreeItems.size() && i < ids_.size(); ++i) {
        if (!ids_[i]) continue;
        const int x = root.x + step * gTreeItems[i].level;
        right = std::max(right, x + tree_->GetTextExtent(ToWx(gTreeItems[i].text)).x);
    }
    // The scroll position the rectangles were taken at, a margin, the vertical scroll bar and
    // the frame around the tree.
    right += tree_->GetScrollPos(wxHORIZONTAL) + 8 + Metric(wxSYS_VSCROLL_X, tree_);
    return right + std::max(0, GetSize().x - tree_->GetClientSize().x);
}

void DocTreeWnd::OnToolTip(wxTreeEvent& event) {
    // A name the tree has no room for shows whole when the pointer rests on it.
    wxRect r;
    if (tree_->GetBoundingRect(event.GetItem(), r, true) &&
        r.GetRight() >= tree_->GetClientSize().x)
        event.SetLabel(tree_->GetItemText(event.GetItem()));
    else
        event.Veto();
}

void DocTreeWnd::PlaceBesideOwner() {
    // Right of the drawings window, level with its sheet (below the menu and the toolbar), a
    // quarter of its width (half of it beside the narrow A4 sheet of the product set) and three
    // quarters of the sheet's height.
    // The window as it stands once settled with the window manager, not as a first configure
    // may leave it for a moment; its sheet's top as far below its top as it is now.
    const wxRect window = SettledRect(owner_);
    const wxRect area = DisplayArea(owner_);
    const int sheetTop =
        owner_->Canvas() ? owner_->Canvas()->GetScreenPosition().y - owner_->GetScreenPosition().y
                         : 0;
    const int top = window.y + std::max(0, sheetTop);
    // As wide as the names need, where the work area has the room.
    const int width =
        std::max({gKzhiMode == 1 && gFormatK == 1 ? window.width / 2 : window.width / 4,
                  TreeRoom(area), NamesWidth()});
    const int height = (window.GetBottom() - top) * 3 / 4;
    const wxRect r = BesideInArea(window, top, width, height, TreeRoom(area) * 2 / 3, area);
    SetSize(r);
    PlaceOnScreen(this, r.GetTopLeft());
}

void DocTreeWnd::Fill() {
    filling_ = true;
    tree_->DeleteAllItems();
    auto* images = new wxImageList(16, 16, true);
    for (int id = kTreePictures; id < kTreePictures + 3; ++id) {
        wxBitmap picture = LoadModuleBitmap(id);
        if (!picture.IsOk()) picture = wxBitmap(16, 16);
        wxImage image = picture.ConvertToImage();
        image.SetMaskColour(255, 255, 255);
        // A picture wider than 16 pixels is a strip of images.
        if (image.GetWidth() < 16 || image.GetHeight() < 16)
            image.Resize(wxSize(16, 16), wxPoint(0, 0), 255, 255, 255);
        for (int x = 0; x + 16 <= image.GetWidth(); x += 16)
            images->Add(wxBitmap(image.GetSubImage(wxRect(x, 0, 16, 16))));
    }
    tree_->AssignImageList(images);
    BuildTreeItems();
    ids_.assign(gTreeItems.size(), nullptr);
    wxTreeItemId parents[4];
    for (std::size_t i = 0; i < gTreeItems.size(); ++i) {
        const TREEITEM& item = gTreeItems[i];
        const wxString text = ToWx(item.text);
        const int index = static_cast<int>(i);
        wxTreeItemId id;
        if (item.level == 0) {
            id = tree_->AddRoot(text, kRootClosedImage, -1, new ItemIndex(index));
        } else {
            const wxTreeItemId parent = parents[item.level - 1];
            if (!parent.IsOk()) continue;
            id = tree_->AppendItem(parent, text, 1, -1, new ItemIndex(index));
        }
        if (item.level < 4) parents[item.level] = id;
        for (int deeper = item.level + 1; deeper < 4; ++deeper) parents[deeper] = wxTreeItemId();
        ids_[i] = id.GetID();
    }
    if (!ids_.empty() && ids_[0]) tree_->Expand(wxTreeItemId(ids_[0]));
    filling_ = false;
}

bool DocTreeWnd::SelectItem(int index) {
    if (index < 0 || index >= static_cast<int>(ids_.size()) || !ids_[index]) return false;
    tree_->SelectItem(wxTreeItemId(ids_[static_cast<std::size_t>(index)]));
    return true;
}

void DocTreeWnd::Refresh(int index) {
    if (index < 0 || index >= static_cast<int>(ids_.size()) || !ids_[index] || index == 0) return;
    tree_->SetItemImage(wxTreeItemId(ids_[static_cast<std::size_t>(index)]),
                        1 + gTreeItems[static_cast<std::size_t>(index)].marked);
}

void DocTreeWnd::Mark(int index) {
    const auto [first, last] = ToggleTreeMark(index);
    for (int i = first; i < last; ++i) Refresh(i);
}

void DocTreeWnd::OnSelect(wxTreeEvent& event) {
    event.Skip();
    if (filling_) return;
    auto* data = dynamic_cast<ItemIndex*>(tree_->GetItemData(event.GetItem()));
    if (data) PickTreeItem(*owner_, data->index);
}

void DocTreeWnd::OnExpandOrCollapse(wxTreeEvent& event) {
    event.Skip();
    // Only the root's picture follows its state: open while its documents are listed.
    const wxTreeItemId item = event.GetItem();
    if (item.IsOk() && item == tree_->GetRootItem())
        tree_->SetItemImage(item, tree_->IsExpanded(item) ? kRootOpenImage : kRootClosedImage);
}

void DocTreeWnd::OnKey(wxTreeEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE) {
        const wxTreeItemId selected = tree_->GetSelection();
        if (selected.IsOk()) {
            if (auto* data = dynamic_cast<ItemIndex*>(tree_->GetItemData(selected)))
                Mark(data->index);
        }
        return;
    }
    event.Skip();
}

void DocTreeWnd::OnClick(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId hit = tree_->HitTest(event.GetPosition(), flags);
    if (hit.IsOk() && (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMSTATEICON))) {
        if (auto* data = dynamic_cast<ItemIndex*>(tree_->GetItemData(hit))) Mark(data->index);
    }
    event.Skip();
}

void DocTreeWnd::OnClose(wxCloseEvent& event) {
    // Closing hides the tree; button 109 shows it again.
    if (event.CanVeto()) {
        event.Veto();
        if (OutputBusy()) return;
        Hide();
        owner_->TreeHidden();
        return;
    }
    Destroy();
}

// ---- Making the window ------------------------------------------------------------------------

bool OpenDrawingsWindow() {
    auto* window = new PSheetWnd();
    return window != nullptr;
}

PSheetWnd* DrawingsWnd() { return gWnd; }

void SetDrawingsShtampDialog(std::function<int(wxWindow*, int)> dialog) {
    gShtampDialog = std::move(dialog);
}

void SetDrawingsAboutBox(std::function<void(wxWindow*)> about) { gAboutBox = std::move(about); }
