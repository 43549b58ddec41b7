// The program's top-level windows on the screen: shown in step with the window manager.
#pragma once

class wxTopLevelWindow;

// Shows a window that the program hid. A window manager that maps a window late, after it was
// hidden again at once (a sheet closing for the next one), leaves the toolkit believing it shown
// while it is not: hiding it first puts both in step, so the window really comes back.
void ShowHiddenWindow(wxTopLevelWindow* window);
