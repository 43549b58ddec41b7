// Copying a text into a fixed text field of a record, within the field's room.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

// Copies `text` into a field of `room` bytes: the text up to its NUL, but at most `limit` bytes
// of it and at most room - 1, so that a text without its NUL is read no further than that. The
// rest of the field is zero, so the field always ends in a NUL. A null text leaves the field
// empty; a field of no room is left alone. Returns the bytes copied.
inline std::size_t CopyText(char* field, std::size_t room, const char* text,
                            std::size_t limit = static_cast<std::size_t>(-1)) {
    if (room == 0) return 0;
    const std::size_t n = text != nullptr ? strnlen(text, std::min(limit, room - 1)) : 0;
    if (n > 0) std::memmove(field, text, n);
    std::memset(field + n, 0, room - n);
    return n;
}

// The same for a field declared as an array.
template <std::size_t N>
std::size_t CopyText(char (&field)[N], const char* text,
                     std::size_t limit = static_cast<std::size_t>(-1)) {
    return CopyText(field, N, text, limit);
}
