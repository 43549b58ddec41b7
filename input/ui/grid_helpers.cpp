// Input grid creation over a placeholder, the grid context menu and the picture hint window.
#include "input/ui/grid_helpers.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>

#include "core/ui/top_windows.h"
#include "core/ui/window_helpers.h"
#include "input/pages/grid_layout.h"
#include "platform/grid.h"
#include "platform/string_table.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/resource_modules.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_text.h"

namespace {

// Provides what the input pages share: a GridView put in a template placeholder's position, the
// grid's context menu, one floating hint window with a picture, and painting of pictures scaled to
// a control. CreateGrid ties a caller's model to a new view and leaves both laid out. The hint
// window is tracked by gVoprosWnd, which is cleared whenever the window goes, so at most one is
// open at a time.
wxDialog* gVoprosWnd = nullptr;
int gVoprosBitmap = 0;

// The hint window: shows one picture of the bitmap module at the screen's top-left corner.
class VoprosWindow : public wxDialog {
public:
    VoprosWindow(wxWindow* owner, int bitmapId) : owner_(owner) {
        if (!gLangDll || !gLangDll->LoadDialog(this, owner, "VOPROS")) {
            Create(owner, wxID_ANY, "?", wxDefaultPosition, wxSize(200, 150),
                   wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT);
        }
        // The top-left corner of the screen the owner is on, inside its work area.
        PlaceOnScreen(this,
                      WorkAreaAt(owner ? owner->GetScreenPosition() : wxPoint(0, 0)).GetTopLeft());
        Bind(wxEVT_PAINT, &VoprosWindow::OnPaint, this);
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
            // Cleared before Destroy, so ShowVopros can open a new window at once. CloseVopros
            // clears it separately, because Destroy sends no close event.
            gVoprosWnd = nullptr;
            Destroy();
        });
        SetPicture(bitmapId);
    }

    // Command 100: a new picture; a missing one keeps the size and picture shown.
    void SetPicture(int bitmapId) {
        // The number is recorded even if the module lacks the picture, so GetVoprosBitmap reports
        // the last one requested, not necessarily the one shown.
        gVoprosBitmap = bitmapId;
        if (!gBmpDll || !gBmpDll->Has(bitmapId)) return;
        bitmap_ = gBmpDll->Bitmap(bitmapId);
        SetClientSize(bitmap_.GetWidth(), bitmap_.GetHeight());
        Refresh();
        if (owner_) owner_->SetFocus();
    }

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        if (bitmap_.IsOk()) dc.DrawBitmap(bitmap_, 0, 0);
    }

    wxWindow* owner_;
    wxBitmap bitmap_;
};

}  // namespace

// Returns null, with nothing created, if the page has no such placeholder. Otherwise the view
// takes over its id and parent, so a later FindWindow with that id finds the grid.
GridView* CreateGrid(wxWindow* page, int placeholderId, Grid& model) {
    wxWindow* placeholder = page->FindWindow(placeholderId);
    if (!placeholder) return nullptr;
    // Laying out first makes the placeholder's rectangle final. The grid is 5 pixels wider on each
    // side: x 20 and width 300 become x 15 and width 310.
    page->Layout();
    const wxRect rect = placeholder->GetRect();
    const int width = rect.width + 10;
    auto* grid = new GridView(placeholder->GetParent(), placeholderId, model,
                              wxPoint(rect.x - 5, rect.y), wxSize(width, rect.height));
    SetupGridFromLayout(model, width);
    if (wxWindow* top = wxGetTopLevelParent(page)) {
        // The font is set before the row heights are fitted, as they depend on it.
        if (wxWindow* ok = top->FindWindow(1)) grid->SetDefaultCellFont(ok->GetFont());
    }
    grid->EnableEditing(true);
    grid->SetColLabelSize(model.RowHeight(0));
    grid->SyncLayout();
    FitGridRowHeights(grid);
    grid->TakeRowHeights();
    grid->SyncLayout();
    if (wxSizer* sizer = placeholder->GetContainingSizer()) {
        // The swap must precede Destroy, since a destroyed window leaves its sizer and the grid
        // would have no slot to take.
        sizer->Replace(placeholder, grid, true);
    }
    placeholder->Destroy();
    page->Layout();
    return grid;
}

// Returns the chosen command, or 0 when the menu is dismissed, so callers can test it directly.
// With clearOnly only the clear command is offered.
int ShowGridMenu(GridView* grid, const wxPoint& point, bool clearOnly) {
    wxMenu menu;
    if (!clearOnly) menu.Append(kGridDeleteRows, ToWx(Str(351)));
    menu.Append(kGridClearBlock, ToWx(Str(352)));
    if (!clearOnly) menu.Append(kGridInsertRow, ToWx(Str(353)));
    const int chosen = grid->GetPopupMenuSelectionFromUser(menu, point);
    return chosen == wxID_NONE ? 0 : chosen;
}

void SetVoprosButton(wxWindow* page) {
    // The button keeps its "?" and is sized to it, as it would be to the icon.
    auto* button = dynamic_cast<wxButton*>(page->FindWindow(101));
    if (!button) return;
    button->SetLabel("?");
    button->SetMinSize(button->GetBestSize());
}

wxWindow* ShowVopros(wxWindow* page, int bitmapId) {
    // An open window is returned with its present picture; bitmapId counts only when a new one is
    // created.
    if (gVoprosWnd) return gVoprosWnd;
    auto* window = new VoprosWindow(page, bitmapId);
    gVoprosWnd = window;
    window->Show();
    return window;
}

void CloseVopros() {
    if (gVoprosWnd) gVoprosWnd->Destroy();
    gVoprosWnd = nullptr;
}

wxWindow* GetVoprosWnd() { return gVoprosWnd; }

int GetVoprosBitmap() { return gVoprosBitmap; }

wxRect FittedPictureRect(const wxSize& picture, const wxSize& room) {
    if (picture.x <= 0 || picture.y <= 0 || room.x <= 0 || room.y <= 0) return {};
    // The 1.0 prevents enlarging. A picture of 800x600 in 400x400 gets scale 0.5 and becomes
    // 400x300 at (0, 50); one of 100x50 in 300x200 keeps its size at (100, 75).
    const double scale = std::min(
        {1.0, static_cast<double>(room.x) / picture.x, static_cast<double>(room.y) / picture.y});
    const int w = std::max(1, static_cast<int>(picture.x * scale));
    // Keeps very flat pictures visible: 1000x2 in 100x100 scales to a height of 0.2, which
    // truncates to 0 and is raised to 1.
    const int h = std::max(1, static_cast<int>(picture.y * scale));
    return wxRect((room.x - w) / 2, (room.y - h) / 2, w, h);
}

void PaintPictureFitted(wxWindow* control, int bitmapId) {
    // Created before the early returns, because the paint event needs it even when there is no
    // picture.
    wxPaintDC dc(control);
    if (!gBmpDll || !gBmpDll->Has(bitmapId)) return;
    const wxBitmap bitmap = gBmpDll->Bitmap(bitmapId);
    if (!bitmap.IsOk()) return;
    const wxRect at = FittedPictureRect(bitmap.GetSize(), control->GetClientSize());
    if (at.IsEmpty()) return;
    // A picture that fits is drawn as it is, which avoids the conversion and resampling.
    if (at.GetSize() == bitmap.GetSize()) {
        dc.DrawBitmap(bitmap, at.GetTopLeft());
        return;
    }
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(at.width, at.height, wxIMAGE_QUALITY_HIGH);
    dc.DrawBitmap(wxBitmap(image), at.GetTopLeft());
}
