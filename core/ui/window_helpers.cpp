// Window helpers: centring, menu state, dialog number fields, module pictures, grid rows.
#include "core/ui/window_helpers.h"

#include <wx/display.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>

#include "core/bitmap_copy.h"
#include "core/number_parsing.h"
#include "core/program_state.h"
#include "core/ui/top_windows.h"
#include "core/window_placement.h"
#include "platform/wx/resource_modules.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_text.h"

// Small helpers over wxWidgets that share the two menus and the bitmap module as global state.
// Dialog numbers pass through ParseDlgNumber and FormatDlgNumber, and pictures go from the
// module's RGB bytes into a DcBitmap before DrawBitmap paints them. Null windows, absent menu
// items and missing pictures are passed over silently, but the state table given to
// UpdateMenuState must exist.
wxMenuBar* gSheetMenu = nullptr;

namespace {

RECT ToRect(const wxRect& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

bool Skipped(int id, bool mainMenu) {
    if (id == 3023) return true;
    if (mainMenu) return id == 3006;
    return id >= 3008 && id <= 3011;
}

}  // namespace

void CenterWindow(wxWindow* reference, wxWindow* window) {
    if (!window) return;
    wxRect area = reference ? reference->GetScreenRect() : wxDisplay(0u).GetGeometry();
    std::int32_t left = 0, top = 0;
    // Just the sizes of the window's rectangle count here, not its position. A window 300 wide
    // over a reference from 100 to 900 gets left = 100 + (800 - 300) / 2 = 350.
    CenteredPosition(ToRect(area), ToRect(window->GetRect()), left, top);
    // A top-level window stays inside the work area of its display as it settles there.
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(window)) {
        PlaceCentred(top, reference);
        return;
    }
    window->Move(left, top);
}

void UpdateMenuState(const std::uint8_t* state) {
    bool mainMenu = gMainActive != 0;
    wxMenuBar* menu = mainMenu ? gMainMenu : gSheetMenu;
    if (!menu) return;
    for (int id = 3001; id <= 3025; ++id) {
        if (Skipped(id, mainMenu)) continue;
        wxMenuItem* item = menu->FindItem(id);
        if (!item) continue;
        // Command 3001 reads state[1] and 3025 reads state[25], so the table needs at least 26
        // bytes.
        std::uint8_t s = state[id - 3000];
        if (s > 2) continue;
        item->Enable(s != 0);
        if (item->IsCheckable()) item->Check(s == 2);
    }
}

int GetDlgItemNumber(wxWindow* dialog, int id, float* value) {
    wxWindow* field = dialog ? dialog->FindWindow(id) : nullptr;
    wxString text;
    if (auto* entry = dynamic_cast<wxTextEntry*>(field)) {
        text = entry->GetValue();
    } else if (field) {
        text = field->GetLabel();
    }
    std::string bytes = FromWx(text.Left(255));
    return ParseDlgNumber(bytes.c_str(), value);
}

void SetDlgItemNumber(wxWindow* dialog, int id, float value) {
    wxWindow* field = dialog ? dialog->FindWindow(id) : nullptr;
    wxString text = wxString::FromUTF8(FormatDlgNumber(value));
    if (auto* entry = dynamic_cast<wxTextEntry*>(field)) {
        // ChangeValue, unlike SetValue, sends no text event, so filling a field does not run its
        // change handlers.
        entry->ChangeValue(text);
    } else if (field) {
        field->SetLabel(text);
    }
}

wxBitmap LoadModuleBitmap(int id) { return gBmpDll ? gBmpDll->Bitmap(id) : wxBitmap(); }

bool LoadModulePicture(int id, DcBitmap& picture) {
    if (!gBmpDll || !gBmpDll->Has(id)) return false;
    wxImage image = gBmpDll->Image(id);
    picture.width = image.GetWidth();
    picture.height = image.GetHeight();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    const unsigned char* rgb = image.GetData();
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // The image data holds three bytes per pixel without row padding, so pixel 2 reads bytes
        // 6, 7 and 8.
        picture.pixels[i] = MakeColor(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    }
    return true;
}

void DrawBitmapResource(Dc& dc, const RECT& rect, int id) {
    DcBitmap picture;
    if (LoadModulePicture(id & 0xFFFF, picture)) DrawBitmap(dc, rect, picture);
}

void FitGridRowHeights(wxGrid* grid) {
    if (!grid) return;
    grid->BeginBatch();
    // Passing false leaves the minimum row heights alone, so rows can still be made smaller later.
    grid->AutoSizeRows(false);
    grid->EndBatch();
}
