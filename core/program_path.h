// Paths of the files that live beside the program.
#pragma once

#include <cstddef>

// Room of every path buffer: a path of at most kMaxPath - 1 bytes and its terminating zero. A
// longer path is refused with a message, never cut (a cut path names another file).
inline constexpr std::size_t kMaxPath = 260;

// Result buffer of GetProgramPath (overwritten by the next call).
extern char gPathBuf[kMaxPath];

// The program's folder followed by the file name and extension of `fileName` (any drive or
// folder in it is dropped), in gPathBuf.
char* GetProgramPath(const char* fileName);
