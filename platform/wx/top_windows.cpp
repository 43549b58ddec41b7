// The program's top-level windows on the screen.
#include "platform/wx/top_windows.h"

#include <wx/toplevel.h>

void ShowHiddenWindow(wxTopLevelWindow* window) {
    if (!window) return;
    if (window->IsShown()) window->Hide();
    window->Show();
}
