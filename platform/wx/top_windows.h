// The program's top-level windows on the screen: shown in step with the window manager, sized
// from their sizers with the decorations on top.
#pragma once

class wxTopLevelWindow;

// Shows a window that the program hid. A window manager that maps a window late, after it was
// hidden again at once (a sheet closing for the next one), leaves the toolkit believing it shown
// while it is not: hiding it first puts both in step, so the window really comes back.
void ShowHiddenWindow(wxTopLevelWindow* window);

// Keeps the window's client area at least as large as its sizer asks. The window manager's
// decorations become known only once a window is mapped, and the toolkit then takes them from
// the client area of the first window it shows: here they are added to the window's size instead.
void KeepClientFitted(wxTopLevelWindow* window);
