// What a shell command of a test prints: the checkers, pdfinfo and pdftotext run from the tests.
#pragma once

#include <string>

// Runs `command` through the shell and returns what it wrote on its standard output; its exit
// status into *status when given (as pclose gives it; 0 for success).
std::string RunCommand(const std::string& command, int* status = nullptr);

// `text` as one word of the shell, in single quotes.
std::string ShellQuoted(const std::string& text);

// The start of a shell command that runs the python script `script` of the source tree (a path
// from the tree's root, "tests/tools/dxf_check.py") with Debian's own python3; the script's path
// is one quoted word, whatever folder the tree stands in.
std::string PythonScriptCommand(const std::string& script);
