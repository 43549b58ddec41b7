// Test support for DXF output: capturing entity lines and reading files back with the checker.
#pragma once

#include <string>
#include <vector>

// Runs `body` with gDraw.dxfFile on a scratch file and returns the lines it wrote. Every line must
// end with CR LF (a test failure otherwise); the returned lines are without it. The entities are
// also written into a whole DXF file (prologue, entities, trailer) that the checker must accept,
// unless `entities` is false (the capture holds something other than entities).
template <class Body>
std::vector<std::string> CaptureDxf(Body body, bool entities = true);

std::vector<std::string> SplitCrLfLines(const std::string& bytes);
// Writes the entity bytes into a whole DXF file and runs the checker on it (a test failure when
// the checker refuses it).
void CheckDxfFragment(const std::string& entityBytes);
std::string ReadFileBytes(const std::string& path);

// A fresh folder under the build's temporary folder.
std::string ScratchDir(const std::string& name);

struct DxfCheckResult {
    int status = -1;
    std::string output;
};
// Runs tests/tools/dxf_check.py on `path` with extra arguments (each passed as one argument).
DxfCheckResult RunDxfCheck(const std::string& path, const std::vector<std::string>& args = {});

// Resets the DXF settings of gDraw to the defaults and the sheet to A4 portrait (2970).
void ResetDxfState();

// ---- implementation of the template ----
#include <gtest/gtest.h>

#include <cstdio>

#include "graphics/draw_state.h"

template <class Body>
std::vector<std::string> CaptureDxf(Body body, bool entities) {
    FILE* file = tmpfile();
    EXPECT_NE(file, nullptr);
    if (!file) return {};
    FILE* previous = gDraw.dxfFile;
    gDraw.dxfFile = file;
    // The prologue's own running handle is 64: the entities follow it.
    if (gDraw.dxfNextHandle < 0x65) gDraw.dxfNextHandle = 0x65;
    body();
    gDraw.dxfFile = previous;
    fflush(file);
    std::string bytes;
    rewind(file);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), file)) > 0) bytes.append(buf, n);
    fclose(file);
    if (entities) CheckDxfFragment(bytes);
    return SplitCrLfLines(bytes);
}
