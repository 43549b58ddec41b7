// The folders the tests read besides their own: the source tree (the samples, the checkers, the
// resources) and the built program's folder (the program, its modules, help book and tables).
#pragma once

#include <filesystem>

// The source tree: the one the build was made from, or the copy that $ZEM_TEST_SOURCE_DIR names.
// As the file system names it (UTF-8); the program's file layer takes Cp1251Path of it.
const std::filesystem::path& SourceFolder();
// The built program's folder: the build's own bin/, or the copy that $ZEM_TEST_BIN_DIR names.
const std::filesystem::path& BinFolder();
// The build folder: the one that holds BinFolder(); the tests' scratch files go under it.
std::filesystem::path BuildFolder();
