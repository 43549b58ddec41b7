// The folders the tests read: the build's own, or the copies the environment names.
#include "tests/support/tree_folders.h"

#include <cstdlib>

namespace {

std::filesystem::path Named(const char* variable, const char* built) {
    const char* named = std::getenv(variable);
    return named != nullptr && named[0] != '\0' ? named : built;
}

}  // namespace

const std::filesystem::path& SourceFolder() {
    static const std::filesystem::path folder = Named("ZEM_TEST_SOURCE_DIR", ZEM_SOURCE_DIR);
    return folder;
}

const std::filesystem::path& BinFolder() {
    static const std::filesystem::path folder = Named("ZEM_TEST_BIN_DIR", ZEM_BIN_DIR);
    return folder;
}

std::filesystem::path BuildFolder() { return BinFolder().parent_path(); }
