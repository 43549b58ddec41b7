// Test support for DXF output: capturing entity lines and reading files back with the checker.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"

// Runs `body` with a DXF sheet file open (its prologue written, the entity handles going on from
// the test's counter) and returns the lines that `body` wrote, without the prologue and the
// trailer. Every line must end with CR LF (a test failure otherwise); the returned lines are
// without it. The whole file is queued for the checker (QueueDxfCheck) unless `entities` is false
// (the capture holds something other than entities).
template <class Body>
std::vector<std::string> CaptureDxf(Body body, bool entities = true);

// The paths of this kit are the program's own (CP1251), as its file layer takes them; the kit
// turns them into the file system's names where it reads a file or starts the checker.
std::vector<std::string> SplitCrLfLines(const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

// A fresh folder under the build's temporary folder.
std::string ScratchDir(const std::string& name);

struct DxfCheckJob {
    std::string path;
    std::vector<std::string> args;  // the file's expectations, each passed as one argument
};

struct DxfCheckResult {
    int status = -1;
    std::string output;
    // "OK" or "FAILED" as the checker judged the file `path`; empty when it did not report it.
    std::string VerdictOn(const std::string& path) const;
};
// Runs tests/tools/dxf_check.py once on every file of `jobs`.
DxfCheckResult RunDxfCheck(const std::vector<DxfCheckJob>& jobs);
// Runs it on one file with extra arguments.
DxfCheckResult RunDxfCheck(const std::string& path, const std::vector<std::string>& args = {});

// Queues a DXF file for the checker. The queued files are read back in one run of the checker when
// the test program ends; a file that it refuses fails the program, naming the test that wrote it.
void QueueDxfCheck(const std::string& path, const std::vector<std::string>& args = {});

// Resets the DXF settings of gDraw to the defaults and the sheet to A4 portrait (2970).
void ResetDxfState();

// ---- implementation of the template ----
namespace dxf_support_detail {
std::string BeginCapture();
std::vector<std::string> EndCapture(const std::string& path, bool entities);
}  // namespace dxf_support_detail

template <class Body>
std::vector<std::string> CaptureDxf(Body body, bool entities) {
    const std::string path = dxf_support_detail::BeginCapture();
    body();
    return dxf_support_detail::EndCapture(path, entities);
}
