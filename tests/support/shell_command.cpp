// What a shell command of a test prints.
#include "tests/support/shell_command.h"

#include <array>
#include <cstdio>

#include "tests/support/tree_folders.h"

// Collects what a child shell prints, read through a pipe to its end, and builds command text
// whose script path reaches the shell as one word.
std::string RunCommand(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return out;
    }
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    // pclose waits for the command to end, so the pipe is drained first.
    const int rc = pclose(pipe);
    if (status) *status = rc;
    return out;
}

std::string ShellQuoted(const std::string& text) {
    std::string q = "'";
    // A quote closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string PythonScriptCommand(const std::string& script) {
    return "/usr/bin/python3 " + ShellQuoted((SourceFolder() / script).string());
}
