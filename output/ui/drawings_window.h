// The drawings window of either set over wx: the frame with its menu, toolbar, scroll bars and
// buffered paint of the shown sheet, the document tree "Результаты" beside it, and the dialogs
// its commands open (sheet choice lists, cut sections).
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <vector>

#include "output/drawings_view.h"

class wxScrollBar;
class wxToolBar;
class wxTreeCtrl;
class wxTreeEvent;
class wxScrollEvent;
class DocTreeWnd;

class PSheetWnd : public wxFrame, public DrawingsWindow {
public:
    // Makes the window of the set gKzhiMode on the loaded results and shows the first document;
    // the tree window beside it.
    PSheetWnd();
    ~PSheetWnd() override;
    // Ends the window's output stage at once (the results are released, the open flag cleared)
    // and destroys the window when the toolkit is idle; nothing paints in between.
    bool Destroy() override;

    // DrawingsWindow.
    WindowRef Ref() override;
    void Repaint() override;
    void FitViewWindow() override;
    void UpdateViewMenu() override;
    int RunChoiceDialog(ChoiceDialog dialog) override;
    int RunOutputDialog(bool dxf) override;
    int RunRazrezDialog() override;
    int RunShtampDialog(int form) override;
    void ShowAbout() override;
    void RebuildTree() override;
    void CloseWindow() override;

    // A command as the menu, the toolbar or the tree sends it.
    void Command(int id);
    DocTreeWnd* Tree() const { return tree_; }
    wxWindow* Canvas() const { return canvas_; }
    wxToolBar* Tools() const { return toolbar_; }
    // The tree window was closed (hidden): button 109 goes up.
    void TreeHidden();
    // The picture of the sheet the window painted last.
    const wxBitmap& SheetPicture() const { return shownSheet_; }

private:
    void CreateViewToolbar();
    void PlaceScrollBars();
    void ApplyScroll();
    // The window's width for its menu bar and toolbar to show whole.
    int BarsWidth() const;
    // The enabling and check marks of menu items and toolbar buttons, by command id.
    void ApplyItemStates(const std::map<int, ItemState>& states);
    void OnPaint(wxPaintEvent& event);
    // Renders the shown sheet of the set onto `dc` over a client area of `client`.
    void DrawShownSheet(wxDC& dc, const wxSize& client);
    void OnMenu(wxCommandEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void End();
    // Gives the window the rectangle `r` from the top-left corner of the work area, inside it,
    // and keeps it there; the tree follows.
    void PlaceView(const ViewRect& r);

    wxWindow* canvas_ = nullptr;
    wxToolBar* toolbar_ = nullptr;
    wxScrollBar* scrollV_ = nullptr;
    wxScrollBar* scrollH_ = nullptr;
    DocTreeWnd* tree_ = nullptr;
    bool ended_ = false;
    wxBitmap shownSheet_;  // the picture of the sheet last drawn, shown while an output runs
};

// The tree window: a tree control over the items of the document tree.
class DocTreeWnd : public wxFrame {
public:
    explicit DocTreeWnd(PSheetWnd* owner);
    // Deletes every line and fills the control from the items anew.
    void Fill();
    wxTreeCtrl* Control() const { return tree_; }
    // The control's line of item `index`.
    bool SelectItem(int index);
    // Marks item `index` as a click on its icon or Space does.
    void Mark(int index);
    // Stands beside the drawings window inside the work area, clear of the sheet, as wide as its
    // names need where the work area has the room.
    void PlaceBesideOwner();
    // The width the window takes to show every name of the tree whole (0 before it is filled).
    int NamesWidth() const;

private:
    void Refresh(int index);
    void OnSelect(wxTreeEvent& event);
    void OnKey(wxTreeEvent& event);
    void OnExpandOrCollapse(wxTreeEvent& event);
    void OnClick(wxMouseEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnToolTip(wxTreeEvent& event);

    PSheetWnd* owner_;
    wxTimer settled_;
    wxTreeCtrl* tree_ = nullptr;
    std::vector<void*> ids_;  // the control's line of each item
    bool filling_ = false;
};

// Makes the drawings window (the window opener of OpenDrawings); false when it cannot be made.
bool OpenDrawingsWindow();
// The open drawings window, or null.
PSheetWnd* DrawingsWnd();

// The title-block dialogs of command 177 and the "About" box belong to the program's top; it
// installs them at start-up.
void SetDrawingsShtampDialog(std::function<int(wxWindow*, int form)> dialog);
void SetDrawingsAboutBox(std::function<void(wxWindow*)> about);
