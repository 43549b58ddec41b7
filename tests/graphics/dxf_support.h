// Test support for DXF output: capturing entity lines and reading files back with the checker.
#pragma once

#include <string>
#include <vector>

// Runs `body` with gDraw.dxfFile on a scratch file and returns the lines it wrote. Every line must
// end with CR LF (a test failure otherwise); the returned lines are without it.
template <class Body>
std::vector<std::string> CaptureDxf(Body body);

std::vector<std::string> SplitCrLfLines(const std::string& bytes);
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
std::vector<std::string> CaptureDxf(Body body) {
    FILE* file = tmpfile();
    EXPECT_NE(file, nullptr);
    if (!file) return {};
    FILE* previous = gDraw.dxfFile;
    gDraw.dxfFile = file;
    body();
    gDraw.dxfFile = previous;
    fflush(file);
    std::string bytes;
    rewind(file);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), file)) > 0) bytes.append(buf, n);
    fclose(file);
    return SplitCrLfLines(bytes);
}
