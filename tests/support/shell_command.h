// What a shell command of a test prints: the checkers, pdfinfo and pdftotext run from the tests.
#pragma once

#include <string>

// Runs `command` through the shell and returns what it wrote on its standard output; its exit
// status into *status when given (as pclose gives it; 0 for success).
std::string RunCommand(const std::string& command, int* status = nullptr);

// `text` as one word of the shell, in single quotes.
std::string ShellQuoted(const std::string& text);
