// The settings file: an INI reader and writer with the semantics the program's settings rely on.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Every function takes the file's path (CP1251) last; texts are CP1251 bytes as they stand in the
// file. Sections are "[name]" lines, keys "key=value" lines; section and key names match without
// regard to letter case (Latin and Cyrillic). Blanks around names and values are ignored, and one
// pair of matching quotes ("..." or '...') around a value is removed. The first section of a name
// and the first key of a name within it count. Lines may end in CR LF or LF.

// The value of [section] key, cut to maxLength bytes; `def` (cut the same way, trailing blanks
// removed) when the file, the section or the key is missing. A key present with nothing after
// '=' gives "".
std::string ProfileGetString(std::string_view section, std::string_view key, std::string_view def,
                             std::string_view path, std::size_t maxLength = 255);

// The value read as a decimal integer (optional sign, then digits; reading stops at the first
// other character, no digits give 0); `def` when the key is missing or its value is empty.
int ProfileGetInt(std::string_view section, std::string_view key, int def, std::string_view path);

// Sets [section] key = value. A missing file is created; a missing section is added at the end of
// the file; a missing key is added after the last key of its section; an existing key's line is
// replaced. Everything else in the file keeps its bytes; written lines end in CR LF. A value is
// cut at its first line break. The file is written whole to a new file beside it that then
// replaces it, so that a failed or interrupted write leaves the old file as it was. Returns
// false when the file cannot be written (the write observer is told of every write).
bool ProfileWriteString(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view path);

// Removes [section] key; true also when there was nothing to remove.
bool ProfileDeleteKey(std::string_view section, std::string_view key, std::string_view path);

// Called after every write of a settings file (ProfileWriteString and ProfileDeleteKey) with its
// path and whether it was written; none by default. The application reports failures through it.
void SetProfileWriteObserver(std::function<void(std::string_view path, bool written)> observer);
