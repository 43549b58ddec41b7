// Start-up and shut-down of the program over the window toolkit.
#pragma once

#include <optional>
#include <string>

#include <wx/string.h>

#include "core/ui/top_windows.h"

// The class brushes: the scheme's from the settings, the window's from the system colour.
// Always succeeds.
int RegisterClasses();

// Loads the resource-language module named by [SETTING] LANG from the program's folder into
// gLangDll (null when that fails); always returns 1.
int LoadLangDll();

// The name under which a running copy of the program in this program folder is recognised, and
// the folder of its lock file (the home folder).
std::string SingleInstanceName();
wxString LockFolder();

// Runs start-up up to showing the main dialog. nullopt: the program runs (the toolkit's loop
// follows); otherwise the program ends with the returned exit code: 0 without the bitmap module or
// when another copy runs, 1 when the resource-language module or its main window is missing.
std::optional<int> StartUp();

// After the loop: writes the position back and releases what start-up acquired.
void ShutDown();

// Releases what start-up acquired without writing anything (a start-up that ended early).
void ReleaseStartUp();

class Ui;

// The toolkit's own buttons and dialogs speak Russian where a Russian locale is installed; the
// numbers keep the "C" form. Called once the toolkit has started, before the program runs.
void UseRussianLanguage();

// The run of the program on a started toolkit: start-up, the loop, shut-down, with `ui` as the
// program's Ui. A fatal error anywhere in the run (the box has been shown) unwinds every window
// and loop back here; what start-up acquired is released and the fatal error's code is returned,
// so that the caller closes the toolkit in order before the process ends.
int RunProgram(Ui& ui);

// The main dialog's end of the run: keeps its position, destroys the frame window, deletes the
// class brushes and ends the loop (exit code 0). Safe to call twice.
void EndMainDialog();
