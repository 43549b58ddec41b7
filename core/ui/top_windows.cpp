// The resource modules and the program's top-level windows.
#include "core/ui/top_windows.h"

#include <wx/window.h>

#include "core/program_state.h"
#include "platform/wx/wx_ui.h"

// Holds the shared window and module pointers, null at start, and closes the drawings window,
// clearing its handle and flag so that a repeated call does nothing.
BitmapModule* gBmpDll = nullptr;
wxXmlResource* gLangDll = nullptr;
wxFrame* gFrameWnd = nullptr;
wxMenuBar* gMainMenu = nullptr;
wxFrame* gMainDlg = nullptr;

wxXmlResource* GetLangDll() { return gLangDll; }

void DestroyDrawingsWindow() {
    if (!gDrawingsOpen) return;
    if (wxWindow* w = AsWindow(gDrawingsWnd)) w->Destroy();
    gDrawingsWnd = nullptr;
    gDrawingsOpen = 0;
}
