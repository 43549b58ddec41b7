// The property sheet of the program: a frame with the program menu, a notebook of pages and the
// button row (Cancel, OK, help and any extra button), run modally. The pages get the property
// sheet's notifications as methods.
#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <functional>
#include <vector>

class SheetFrame;

// Ids of the sheet's buttons.
inline constexpr int kSheetOk = 1;
inline constexpr int kSheetCancel = 2;
inline constexpr int kSheetHelp = 9;

// One page. Its contents are built in OnCreate, once, just before its first activation.
class SheetTabPage : public wxPanel {
public:
    SheetTabPage(SheetFrame* sheet, const wxString& title);

    SheetFrame* Sheet() const { return sheet_; }
    const wxString& Title() const { return title_; }
    bool IsCreated() const { return created_; }

    virtual void OnCreate() {}
    virtual void OnSetActive() {}
    // False keeps the page (and the sheet) where it is.
    virtual bool OnKillActive() { return true; }
    // The OK button, after the page was left (OnKillActive); false keeps the sheet open, and the
    // page is then activated again (OnSetActive).
    virtual bool OnApply() { return true; }
    // The Cancel button; false keeps the sheet open.
    virtual bool OnQueryCancel() { return true; }
    virtual void OnHelp() {}
    // A command for the page: its own controls, the sheet's menu and extra buttons, and the
    // commands posted to it.
    virtual void OnPageCommand(int /*command*/) {}

private:
    friend class SheetFrame;
    SheetFrame* sheet_;
    wxString title_;
    bool created_ = false;
};

class SheetFrame : public wxFrame {
public:
    SheetFrame(wxWindow* parent, const wxString& caption);
    ~SheetFrame() override;

    wxNotebook* Notebook() const { return notebook_; }
    wxButton* OkButton() const { return ok_; }
    wxButton* CancelButton() const { return cancel_; }
    wxButton* HelpButton() const { return help_; }
    wxGauge* Progress() const { return progress_; }

    // Appends a page after the pages present, or puts it at `index`.
    void AddPage(SheetTabPage* page);
    void InsertPage(int index, SheetTabPage* page);
    // Widens the sheet, within the work area of its display, so that every page's tab shows
    // (the page list changes do this while the sheet runs).
    void FitTabs();
    // Takes the page out of the sheet and destroys it once the current event is over.
    void RemovePage(SheetTabPage* page);
    bool HasPage(const SheetTabPage* page) const;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    SheetTabPage* Page(int index) const;
    SheetTabPage* CurrentPage() const;
    // Switches to the page at index (the current page may refuse to be left).
    void SelectPage(int index);

    // An extra button in the button row (between OK and help); its clicks go to the page.
    wxButton* AddButton(int id, const wxString& label);

    // Runs the sheet until EndModal; returns the code given to it.
    int RunModal(int startPage = 0);
    void EndModal(int code);
    bool IsModalRunning() const { return running_; }

    // Posts a command to a page; dropped when the page is gone or the sheet closed by then.
    void PostPageCommand(SheetTabPage* page, int command);
    // Posts a command to the sheet: kSheetCancel and kSheetOk press the buttons, the rest go to
    // the current page.
    void PostSheetCommand(int command);
    // Presses the buttons as the user would.
    void PressOk();
    void PressCancel();

    // The close box: true lets the sheet close as by Cancel.
    std::function<bool()> onCloseBox;
    // Called on every page switch and page list change.
    std::function<void()> onPagesChanged;

private:
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void Activate(SheetTabPage* page);

    wxPanel* root_;
    wxNotebook* notebook_;
    wxBoxSizer* buttons_;
    wxButton* ok_;
    wxButton* cancel_;
    wxButton* help_;
    wxGauge* progress_;
    std::vector<SheetTabPage*> pages_;
    bool running_ = false;
    int code_ = 0;
    class wxGUIEventLoop* loop_ = nullptr;
};
