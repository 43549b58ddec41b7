// Test support for DXF output: capturing entity lines and reading files back with the checker.
#include "dxf_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/tree_folders.h"

std::vector<std::string> SplitCrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t lf = bytes.find('\n', pos);
        if (lf == std::string::npos) {
            ADD_FAILURE() << "last line without a line end: " << bytes.substr(pos);
            lines.push_back(bytes.substr(pos));
            break;
        }
        if (lf == pos || bytes[lf - 1] != '\r') {
            ADD_FAILURE() << "line " << lines.size() + 1 << " ends without CR LF";
            lines.push_back(bytes.substr(pos, lf - pos));
        } else {
            lines.push_back(bytes.substr(pos, lf - 1 - pos));
        }
        pos = lf + 1;
    }
    return lines;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(FsPath(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string ScratchDir(const std::string& name) {
    std::filesystem::path dir = BuildFolder() / "test_scratch" / "graphics" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return Cp1251Path(dir);
}

namespace {

// The lines of the checker's report on the files it failed: their FILE and ERROR lines.
std::string FailedFilesReport(const std::string& output) {
    std::istringstream in(output);
    std::string line, block, report;
    while (std::getline(in, line)) {
        if (line.rfind("FILE ", 0) == 0) block.clear();
        if (line.rfind("FILE ", 0) == 0 || line.rfind("ERROR ", 0) == 0) block += line + "\n";
        if (line.rfind("FAILED ", 0) == 0) report += block;
    }
    return report.empty() ? output : report;
}

struct QueuedCheck {
    DxfCheckJob job;
    std::string test;  // the test that wrote the file
};

std::vector<QueuedCheck>& Queue() {
    static std::vector<QueuedCheck> queue;
    return queue;
}

// Reads every queued file back in one run of the checker when the tests are done.
class QueuedDxfChecks : public ::testing::Environment {
public:
    void TearDown() override {
        if (Queue().empty()) return;
        std::vector<DxfCheckJob> jobs;
        for (const QueuedCheck& q : Queue()) jobs.push_back(q.job);
        DxfCheckResult result = RunDxfCheck(jobs);
        for (const QueuedCheck& q : Queue()) {
            const std::string verdict = result.VerdictOn(q.job.path);
            EXPECT_EQ(verdict, "OK")
                << "the DXF file of " << q.test << " was refused: " << q.job.path;
        }
        EXPECT_EQ(result.status, 0) << FailedFilesReport(result.output);
        Queue().clear();
    }
};

[[maybe_unused]] ::testing::Environment* const kQueuedDxfChecks =
    ::testing::AddGlobalTestEnvironment(new QueuedDxfChecks);

}  // namespace

std::string DxfCheckResult::VerdictOn(const std::string& path) const {
    for (const char* verdict : {"OK", "FAILED"}) {
        const std::string line = std::string(verdict) + " " + FileSystemName(path) + "\n";
        if (output.find(line) != std::string::npos) return verdict;
    }
    return "";
}

DxfCheckResult RunDxfCheck(const std::vector<DxfCheckJob>& jobs) {
    // Test code only: every argument is quoted for the shell.
    std::string command = PythonScriptCommand("tests/tools/dxf_check.py");
    for (const DxfCheckJob& job : jobs) {
        command.append(" ").append(ShellQuoted(FileSystemName(job.path)));
        for (const std::string& a : job.args) command.append(" ").append(ShellQuoted(a));
    }
    command += " 2>&1";
    DxfCheckResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) result.output.append(buf.data(), n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

DxfCheckResult RunDxfCheck(const std::string& path, const std::vector<std::string>& args) {
    return RunDxfCheck(std::vector<DxfCheckJob>{{path, args}});
}

void QueueDxfCheck(const std::string& path, const std::vector<std::string>& args) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
    Queue().push_back(QueuedCheck{DxfCheckJob{path, args}, name});
}

namespace dxf_support_detail {

// The prologue's own running handle is 64: a test's entities follow it.
constexpr uint32_t kFirstEntityHandle = 0x65;

std::string BeginCapture() {
    static int counter = 0;
    // One folder for the program, named after the first test that captures (ctest runs every
    // test in a program of its own, so the name is that test's).
    static const std::string dir = [] {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "." + test->name()
                                : std::to_string(getpid());
        return ScratchDir("captures/" + name);
    }();
    const std::string path = dir + "/" + std::to_string(++counter) + "KG_PART.DXF";
    const uint32_t handle = std::max(gDraw.dxfNextHandle, kFirstEntityHandle);
    EXPECT_EQ(OpenDxfFileAt(path, 1), 1);
    gDraw.dxfNextHandle = handle;
    return path;
}

std::vector<std::string> EndCapture(const std::string& path, bool entities) {
    WriteDxfTrailer();
    std::vector<std::string> lines = SplitCrLfLines(ReadFileBytes(path));
    auto start = std::find(lines.begin(), lines.end(), "ENTITIES");
    if (lines.end() - start < 5) {
        ADD_FAILURE() << "no entities section in " << path;
        return {};
    }
    if (entities) QueueDxfCheck(path);
    // The section name and its " 0" before the entities, the trailer after them.
    return std::vector<std::string>(start + 2, lines.end() - 3);
}

}  // namespace dxf_support_detail

void ResetDxfState() {
    gDraw = DRAWSTATE{};
    gDraw.dxfSheetH = 2970;
    gDraw.dxfTop = 0;
    gDraw.unitsPerMm = 10.0f;
    gDraw.textH1 = 45;
}
