// A read-only window of the program showing one of its text files (the design messages): the
// stand-in for the system's default viewer of ANSI text, which reads code page 1251.
#pragma once

#include <string>

class wxFrame;
class wxWindow;

// Shows the file (CP1251 bytes, lines ended by CR LF or LF) in a read-only window with a
// fixed-width font, placed over `owner` inside the screen; the window stays open beside the
// program's other windows until it is closed. Asked again for the same file, the one window is
// read anew and raised. False, and no window, when the file cannot be read.
bool ShowTextFileWindow(wxWindow* owner, const std::string& path, const std::string& caption);

// The window showing the file, or null.
wxFrame* FindTextFileWindow(const std::string& path);

// Closes every such window (the program's end).
void CloseTextFileWindows();
