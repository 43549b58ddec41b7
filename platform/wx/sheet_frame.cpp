// The property sheet frame: notebook, button row, page notifications and the modal run.
#include "platform/wx/sheet_frame.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>

#include "platform/wx/top_windows.h"

namespace {

constexpr int kSheetMargin = 6;  // around the notebook

}  // namespace

// The page is a child window of the notebook from the start, but it belongs to the sheet's page
// list only after AddPage or InsertPage.
SheetTabPage::SheetTabPage(SheetFrame* sheet, const wxString& title)
    : wxPanel(sheet->Notebook()), sheet_(sheet), title_(title) {}

SheetFrame::SheetFrame(wxWindow* parent, const wxString& caption)
    : wxFrame(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE & ~wxMAXIMIZE_BOX) {
    root_ = new wxPanel(this);
    notebook_ = new wxNotebook(root_, wxID_ANY);
    cancel_ = new wxButton(root_, kSheetCancel, "Cancel");
    ok_ = new wxButton(root_, kSheetOk, "OK");
    help_ = new wxButton(root_, kSheetHelp, "Help");
    progress_ = new wxGauge(root_, wxID_ANY, 100, wxDefaultPosition, wxSize(120, 16));
    // The hidden gauge takes no room in the row, yet still counts as an item of the sizer, which
    // matters for the index in AddButton.
    progress_->Hide();
    buttons_ = new wxBoxSizer(wxHORIZONTAL);
    buttons_->Add(cancel_, 0, wxLEFT, 6);
    buttons_->Add(progress_, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 6);
    buttons_->AddStretchSpacer();
    buttons_->Add(ok_, 0, wxLEFT, 6);
    buttons_->Add(help_, 0, wxLEFT | wxRIGHT, 6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(notebook_, 1, wxEXPAND | wxALL, kSheetMargin);
    sizer->Add(buttons_, 0, wxEXPAND | wxBOTTOM, 6);
    root_->SetSizer(sizer);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(root_, 1, wxEXPAND);
    SetSizer(frameSizer);
    notebook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &SheetFrame::OnPageChanging, this);
    notebook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &SheetFrame::OnPageChanged, this);
    // Clicks climb from the button through its parents to the frame, so this one handler also
    // serves the buttons added later by AddButton.
    Bind(wxEVT_BUTTON, &SheetFrame::OnButton, this);
    Bind(wxEVT_MENU, &SheetFrame::OnMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &SheetFrame::OnClose, this);
}

SheetFrame::~SheetFrame() = default;

void SheetFrame::AddPage(SheetTabPage* page) { InsertPage(PageCount(), page); }

void SheetFrame::InsertPage(int index, SheetTabPage* page) {
    // With three pages, -1 becomes 0 and 99 becomes 3, which appends.
    index = std::clamp(index, 0, PageCount());
    // pages_ and the notebook must keep the same order, since one index is used for both.
    pages_.insert(pages_.begin() + index, page);
    notebook_->InsertPage(static_cast<size_t>(index), page, page->Title(), false);
    if (running_) FitTabs();
    if (onPagesChanged) onPagesChanged();
}

void SheetFrame::FitTabs() {
    // A tab takes its title and the toolkit's padding around it; the row starts a little in.
    constexpr int kTabPadding = 34;
    constexpr int kTabRowLead = 24;
    int need = kTabRowLead;
    for (const SheetTabPage* page : pages_) {
        need += notebook_->GetTextExtent(page->Title()).x + kTabPadding;
    }
    // Two titles 60 and 80 pixels wide need 24 + 94 + 114 = 232, and 244 with the margins. A frame
    // 210 wide with a client width of 200 then grows to 210 + 244 - 200 = 254, unless the work
    // area is narrower.
    const int clientNeed = need + 2 * kSheetMargin;
    const wxSize client = GetClientSize();
    if (client.x >= clientNeed) return;
    const wxRect area = WorkAreaAt(GetScreenRect().GetTopLeft());
    const int width = std::min(GetSize().x + clientNeed - client.x, area.width);
    if (width <= GetSize().x) return;
    SetSize(wxSize(width, GetSize().y));
    // This also records the new width as the window's placed size; otherwise the settling after
    // its appearance could bring the old width back.
    if (IsShown()) PlaceOnScreen(this, GetPosition());
}

void SheetFrame::RemovePage(SheetTabPage* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    const int index = static_cast<int>(it - pages_.begin());
    // Erased first, so that if the notebook reports a page change while it drops the page, HasPage
    // is already false and OnPageChanging does not ask the page's OnKillActive.
    pages_.erase(it);
    // The page's own handlers may be running: take it out now, destroy it afterwards.
    notebook_->RemovePage(static_cast<size_t>(index));
    page->Hide();
    wxTheApp->ScheduleForDestruction(page);
    if (onPagesChanged) onPagesChanged();
}

bool SheetFrame::HasPage(const SheetTabPage* page) const {
    // Only the pointers are compared, so a page that has since been destroyed may be asked about;
    // the posted commands rely on this.
    return std::find(pages_.begin(), pages_.end(), page) != pages_.end();
}

SheetTabPage* SheetFrame::Page(int index) const {
    return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

SheetTabPage* SheetFrame::CurrentPage() const {
    const int sel = notebook_->GetSelection();
    if (sel == wxNOT_FOUND) return nullptr;
    return dynamic_cast<SheetTabPage*>(notebook_->GetPage(static_cast<size_t>(sel)));
}

void SheetFrame::SelectPage(int index) {
    if (index < 0 || index >= PageCount()) return;
    // Selecting the page already shown must not leave and activate it again.
    if (notebook_->GetSelection() == index) return;
    notebook_->SetSelection(static_cast<size_t>(index));  // sends the changing and changed events
}

wxButton* SheetFrame::AddButton(int id, const wxString& label) {
    auto* button = new wxButton(root_, id, label);
    const int okIndex = 4;  // after Cancel, the gauge, the spacer and OK
    // Cancel, gauge, spacer and OK are items 0 to 3. Each further button also goes in at 4, so the
    // newest stands next to OK.
    buttons_->Insert(static_cast<size_t>(okIndex), button, 0, wxLEFT, 6);
    root_->Layout();
    return button;
}

void SheetFrame::Activate(SheetTabPage* page) {
    if (!page) return;
    if (!page->created_) {
        // Set before OnCreate runs, so that an activation arriving from inside it does not build
        // the contents twice.
        page->created_ = true;
        page->OnCreate();
        page->Layout();
    }
    page->OnSetActive();
}

int SheetFrame::RunModal(int startPage) {
    code_ = 0;
    // Set before any page code runs: a page may call EndModal from OnCreate or OnSetActive, which
    // clears it again, and the loop below is then not entered.
    running_ = true;
    Layout();
    Show();
    if (PageCount() > 0) {
        const int start = std::clamp(startPage, 0, PageCount() - 1);
        // ChangeSelection sends no events, unlike SetSelection, so the start page is activated by
        // hand. That also covers a page the notebook had already selected.
        if (notebook_->GetSelection() != start) notebook_->ChangeSelection(start);
        Activate(Page(start));
        if (onPagesChanged) onPagesChanged();
    }
    {
        // The other top-level windows are disabled while the loop runs. The scope ends before
        // Hide, so they are enabled again by the time the sheet disappears and one of them can
        // take the focus.
        wxWindowDisabler disabler(this);
        wxGUIEventLoop loop;
        loop_ = &loop;
        if (running_) loop.Run();
        loop_ = nullptr;
    }
    running_ = false;
    Hide();
    return code_;
}

void SheetFrame::EndModal(int code) {
    code_ = code;
    running_ = false;
    // There is no loop yet when a page ends the sheet during its first activation; the cleared
    // running_ is then enough.
    if (loop_) loop_->Exit(code);
}

void SheetFrame::PostPageCommand(SheetTabPage* page, int command) {
    // Commands that arrive after the sheet has closed are dropped with it.
    CallAfter([this, page, command] {
        // Checked on delivery, not on posting, since the page can be removed or the sheet ended in
        // between. HasPage comes before the page is touched.
        if (running_ && HasPage(page)) page->OnPageCommand(command);
    });
}

void SheetFrame::PostSheetCommand(int command) {
    CallAfter([this, command] {
        if (!running_) return;
        if (command == kSheetCancel) {
            PressCancel();
        } else if (command == kSheetOk) {
            PressOk();
        } else if (SheetTabPage* page = CurrentPage()) {
            page->OnPageCommand(command);
        }
    });
}

void SheetFrame::PressOk() {
    SheetTabPage* page = CurrentPage();
    if (page && !page->OnKillActive()) return;
    // OnApply may itself end the sheet, remove the page or switch to another; the page is taken up
    // again only when none of this has happened.
    if (page && !page->OnApply()) {
        // The sheet stays open on this page: it was left to store its edits, and is taken up again
        // so that what is typed next is stored by the next command too.
        if (running_ && HasPage(page) && CurrentPage() == page) Activate(page);
        return;
    }
    EndModal(kSheetOk);
}

void SheetFrame::PressCancel() {
    SheetTabPage* page = CurrentPage();
    // OnKillActive is not called here, so cancelling does not ask the page to store or check its
    // edits.
    if (page && !page->OnQueryCancel()) return;
    EndModal(kSheetCancel);
}

void SheetFrame::OnPageChanging(wxBookCtrlEvent& event) {
    const int old = event.GetOldSelection();
    if (old == wxNOT_FOUND) return;
    auto* page = dynamic_cast<SheetTabPage*>(notebook_->GetPage(static_cast<size_t>(old)));
    // A veto keeps the old page selected, and no changed event follows.
    if (page && HasPage(page) && !page->OnKillActive()) event.Veto();
}

void SheetFrame::OnPageChanged(wxBookCtrlEvent& event) {
    const int sel = event.GetSelection();
    if (sel != wxNOT_FOUND) {
        Activate(dynamic_cast<SheetTabPage*>(notebook_->GetPage(static_cast<size_t>(sel))));
    }
    if (onPagesChanged) onPagesChanged();
}

void SheetFrame::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kSheetOk:
            PressOk();
            break;
        case kSheetCancel:
            PressCancel();
            break;
        case kSheetHelp:
            if (SheetTabPage* page = CurrentPage()) page->OnHelp();
            break;
        default:
            // Only buttons standing directly in the button row's panel count as commands for the
            // page; a click from deeper inside a page is passed on.
            if (event.GetEventObject() &&
                static_cast<wxWindow*>(event.GetEventObject())->GetParent() == root_) {
                if (SheetTabPage* page = CurrentPage()) page->OnPageCommand(event.GetId());
            } else {
                event.Skip();
            }
            break;
    }
}

void SheetFrame::OnMenu(wxCommandEvent& event) {
    if (SheetTabPage* page = CurrentPage()) page->OnPageCommand(event.GetId());
}

void SheetFrame::OnClose(wxCloseEvent& event) {
    // Outside a modal run the default handling destroys the frame. During one the close is vetoed,
    // because RunModal still uses the frame; PressCancel merely ends the loop, and without
    // onCloseBox the close box does nothing.
    if (!running_) {
        event.Skip();
        return;
    }
    if (event.CanVeto()) event.Veto();
    if (onCloseBox && onCloseBox()) PressCancel();
}
