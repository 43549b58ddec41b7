// The program's top-level windows on the screen.
#include "platform/wx/top_windows.h"

#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>

void ShowHiddenWindow(wxTopLevelWindow* window) {
    if (!window) return;
    if (window->IsShown()) window->Hide();
    window->Show();
}

void KeepClientFitted(wxTopLevelWindow* window) {
    if (!window) return;
    window->Bind(wxEVT_SIZE, [window](wxSizeEvent& event) {
        event.Skip();
        wxSizer* sizer = window->GetSizer();
        if (!sizer) return;
        const wxSize need = sizer->GetMinSize();
        const wxSize have = window->GetClientSize();
        if (have.x >= need.x && have.y >= need.y) return;
        // After the toolkit has finished with this size: a new size from inside its handler
        // would be taken back.
        window->CallAfter([window, need] {
            const wxSize now = window->GetClientSize();
            window->SetClientSize(wxSize(std::max(now.x, need.x), std::max(now.y, need.y)));
        });
    });
}
