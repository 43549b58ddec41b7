// Conversion between the program's CP1251 texts and UTF-8 at the window and file-name boundary.
#pragma once

#include <string>
#include <string_view>

// Converts CP1251 bytes to UTF-8. Every byte has a meaning except 0x98, which becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view cp1251);

// Converts UTF-8 to CP1251 bytes. A character CP1251 cannot hold, or a broken UTF-8 sequence,
// becomes '?'.
std::string Utf8ToCp1251(std::string_view utf8);

// Whether UTF-8 text turns into CP1251 and back unchanged: every character is one CP1251 holds.
bool HoldsInCp1251(std::string_view utf8);
