// The one crossing between the program's CP1251 texts and the toolkit's strings.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

// A CP1251 text as a toolkit string.
wxString ToWx(std::string_view cp1251);

// A toolkit string as CP1251 bytes; characters CP1251 cannot hold become '?'.
std::string FromWx(const wxString& text);

// A CP1251 path of the program as a toolkit string ('\\' separators read as '/'), and back.
wxString PathToWx(std::string_view cp1251Path);
std::string PathFromWx(const wxString& path);
