// Paths of the files that live beside the program.
#pragma once

#include <cstddef>

// Room of every path buffer: a path of at most kMaxPath - 1 bytes and its terminating zero. A
// longer path is refused with a message, never cut (a cut path names another file).
inline constexpr std::size_t kMaxPath = 260;

// The program's folder followed by the file name and extension of `fileName` (any drive or
// folder in it is dropped), whole whatever the folder's depth. The text stays valid until the
// next call.
const char* GetProgramPath(const char* fileName);
