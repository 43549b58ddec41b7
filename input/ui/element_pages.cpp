// The element pages' windows: the template, the grid view and the routing to the page logic.
#include "input/ui/element_pages.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "core/program_state.h"
#include "core/strings.h"
#include "core/ui/top_windows.h"
#include "input/ui/grid_helpers.h"
#include "input/ui/sheet_host_wx.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/resource_modules.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"

namespace {

// Wraps one ElementPage per element kind in a sheet page. OnCreate loads the template, lets the
// logic set up its grid, then builds the GridView over that grid and hooks up validation, the
// context menu, buttons and the picture. After that, commands go through OnPageCommand: view state
// is pushed into the model, the logic acts, and the view is synced again. Leaving, applying and
// cancelling save the open cell edit first, and the logic decides the result.
const char* const kTitles[] = {"Узлы", "Колонны", "Балки", "Стены", "Плиты", "Отверстия"};

}  // namespace

// The kind's integer value indexes kTitles, so the titles must stay in the order of ElementKind.
ElementSheetPage::ElementSheetPage(SheetFrame* sheet, WxSheetHost& host, ElementKind kind)
    : SheetTabPage(sheet, wxString::FromUTF8(kTitles[static_cast<int>(kind)])),
      host_(host),
      logic_(kind, host) {
    host_.Register(logic_, this);
}

// Destroys the children explicitly because members die before the base class destructor runs: left
// to the base, the view would outlive the grid inside logic_ that it refers to.
ElementSheetPage::~ElementSheetPage() { DestroyChildren(); }

void ElementSheetPage::OnCreate() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    content_ = gLangDll ? gLangDll->LoadPanel(this, logic_.Info().templateName) : nullptr;
    if (!content_) content_ = new wxPanel(this);
    sizer->Add(content_, 1, wxEXPAND);
    Layout();
    if (logic_.Info().picture) SetVoprosButton(content_);
    const int id = GridPlaceholderId(logic_.Info().grid);
    wxWindow* placeholder = content_->FindWindow(id);
    // Measured now because CreateGrid destroys the placeholder. The 10 pixels match the widening
    // done there: a placeholder 500 wide gives 510.
    const int width = placeholder ? placeholder->GetSize().x + 10 : 600;
    logic_.Create(width);
    view_ = CreateGrid(content_, id, logic_.GetGrid());
    // Without a placeholder the page still gets a grid under the same id, so view_ is set from
    // here on.
    if (!view_) {
        view_ = new GridView(content_, id, logic_.GetGrid(), wxDefaultPosition, wxSize(600, 360));
        if (content_->GetSizer()) content_->GetSizer()->Add(view_, 1, wxEXPAND);
    }
    GridView* view = view_;
    view_->validateEdit = [this](int col, int row, const std::string& text) {
        if (IsNumberText(text)) return true;
        char message[600];
        const char* format = LoadStr(kMsgBadNumber);
        // The arguments go row, column, text, though the callback receives the column first; a
        // loaded format must keep that order. The text is cut to 64 bytes and the output bounded
        // by the buffer.
        std::snprintf(message, sizeof message, format ? format : "%d %d %s", row, col,
                      text.substr(0, 64).c_str());
        GetUi().MessageBox(AsRef(this), message, gTitle, BoxIcon::Stop, BoxButtons::Ok);
        return false;
    };
    view_->onRightClick = [this, view](const wxPoint& point) {
        const int command = ShowGridMenu(view, point, false);
        if (command) OnPageCommand(command);
    };
    if (wxWindow* nodes = content_->FindWindow(kCmdCreateNodes)) {
        nodes->Enable(logic_.NodeCreationEnabled());
    }
    if (wxWindow* picture = content_->FindWindow(26)) {
        picture->Bind(wxEVT_PAINT, &ElementSheetPage::OnPaintPicture, this);
    }
    content_->Bind(wxEVT_BUTTON, &ElementSheetPage::OnButton, this);
    Layout();
}

void ElementSheetPage::OnPaintPicture(wxPaintEvent& event) {
    auto* window = static_cast<wxWindow*>(event.GetEventObject());
    if (!logic_.Info().picture) {
        // A paint handler has to create a wxPaintDC even when it draws nothing, or the area stays
        // invalid and is painted again.
        wxPaintDC dc(window);
        return;
    }
    PaintPictureFitted(window, logic_.Info().picture);
}

void ElementSheetPage::OnButton(wxCommandEvent& event) { OnPageCommand(event.GetId()); }

void ElementSheetPage::OnSetActive() {
    logic_.SetActive();
    if (view_) view_->SyncLayout();
}

bool ElementSheetPage::OnKillActive() {
    // The hint window is shared by the whole program, so a page with a picture closes it on
    // leaving, and the next page can open its own.
    if (logic_.Info().picture) CloseVopros();
    if (view_ && view_->IsCellEditControlEnabled()) view_->SaveEditControlValue();
    return logic_.KillActive();
}

bool ElementSheetPage::OnApply() {
    if (view_ && view_->IsCellEditControlEnabled()) view_->SaveEditControlValue();
    return logic_.Apply();
}

bool ElementSheetPage::OnQueryCancel() {
    CloseVopros();
    if (view_ && view_->IsCellEditControlEnabled()) view_->SaveEditControlValue();
    return logic_.QueryCancel();
}

void ElementSheetPage::OnHelp() { host_.ShowHelp(logic_.Info().helpContext); }

void ElementSheetPage::OnPageCommand(int command) {
    switch (command) {
        case kCmdShowPicture:
            if (logic_.Info().picture) ShowVopros(this, logic_.Info().picture);
            return;
        case kGridDeleteRows:
        case kGridClearBlock:
        case kGridInsertRow:
            // The logic sees only the model, so the selected block must be copied there before a
            // row command runs.
            if (view_) view_->SyncSelection();
            break;
        default:
            break;
    }
    if (view_ && view_->IsCellEditControlEnabled()) view_->SaveEditControlValue();
    logic_.Command(command);
    if (view_) view_->SyncLayout();
}

SheetTabPage* CreateElementPage(SheetFrame* sheet, WxSheetHost& host, ElementKind kind) {
    return new ElementSheetPage(sheet, host, kind);
}
