// The resource modules and the program's top-level windows that every window of every layer uses,
// and the drawings window's end.
#pragma once

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

class BitmapModule;

// The bitmap module (pictures by number) and the resource-language module (dialog and menu
// templates); null when not loaded.
extern BitmapModule* gBmpDll;
extern wxXmlResource* gLangDll;
// The hidden frame that owns the property sheets, the main menu and the main dialog.
extern wxFrame* gFrameWnd;
extern wxMenuBar* gMainMenu;
extern wxFrame* gMainDlg;

// The module every dialog and menu template is loaded from.
wxXmlResource* GetLangDll();

// The id of the exit command that the main dialog receives (posted after a confirmed exit).
constexpr int kExitCommand = 2;

// Destroys the drawings window (gDrawingsWnd) when it is open; nothing when there is none.
void DestroyDrawingsWindow();
