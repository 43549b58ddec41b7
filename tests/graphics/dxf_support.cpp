// Test support for DXF output: capturing entity lines and reading files back with the checker.
#include "dxf_support.h"

#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/dxf_file.h"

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
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string ScratchDir(const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::path(ZEM_BIN_DIR).parent_path() / "test_scratch" / "graphics" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

namespace {

std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') {
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}

}  // namespace

DxfCheckResult RunDxfCheck(const std::string& path, const std::vector<std::string>& args) {
    // Test code only: every argument is quoted for the shell.
    std::string command = "/usr/bin/python3 ";
    command.append(ShellQuote(std::string(ZEM_SOURCE_DIR) + "/tests/tools/dxf_check.py"));
    command.append(" ").append(ShellQuote(path));
    for (const std::string& a : args) command.append(" ").append(ShellQuote(a));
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

void CheckDxfFragment(const std::string& entityBytes) {
    static int counter = 0;
    static const std::string dir = ScratchDir("fragments_" + std::to_string(getpid()));
    std::string path = dir + "/" + std::to_string(++counter) + "KG_PART.DXF";
    DRAWSTATE saved = gDraw;
    gDraw.dxfFile = fopen(path.c_str(), "wb");
    ASSERT_NE(gDraw.dxfFile, nullptr) << path;
    WriteDxfHeader(1);
    fwrite(entityBytes.data(), 1, entityBytes.size(), gDraw.dxfFile);
    WriteDxfTrailer();
    gDraw = saved;
    DxfCheckResult check = RunDxfCheck(path);
    EXPECT_EQ(check.status, 0) << path << "\n" << check.output;
}

void ResetDxfState() {
    gDraw = DRAWSTATE{};
    gDraw.dxfSheetH = 2970;
    gDraw.dxfTop = 0;
    gDraw.unitsPerMm = 10.0f;
    gDraw.textH1 = 45;
}
