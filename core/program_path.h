// Paths of the files that live beside the program.
#pragma once

// Result buffer of GetProgramPath (overwritten by the next call).
extern char gPathBuf[260];

// The program's folder followed by the file name and extension of `fileName` (any drive or
// folder in it is dropped), in gPathBuf.
char* GetProgramPath(const char* fileName);
