// The program's file operations on its CP1251 paths.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

// Turns each path into its file-system form with FsPath, then hands it to std::filesystem for the
// tests and folder creation or, through FileSystemName, to the C and POSIX calls. The tests use
// the error_code overloads, so a lookup that fails counts as false instead of raising a filesystem
// exception.
bool PathExists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(FsPath(path), ec);
}

bool IsRegularFile(std::string_view path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(FsPath(path), ec);
}

bool IsFolder(std::string_view path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(FsPath(path), ec);
}

bool MakeFolders(std::string_view path, int* error) {
    if (path.empty()) {
        if (error) *error = ENOENT;
        return false;
    }
    std::error_code made;
    const std::filesystem::path folder = FsPath(path);
    std::filesystem::create_directories(folder, made);
    std::error_code looked;
    // Whether the folder stands decides the result, because create_directories also returns false
    // when there was nothing to create.
    if (std::filesystem::is_directory(folder, looked)) return true;
    // The creation error takes precedence, then the lookup error; ENOTDIR covers the case where
    // neither call reported one.
    if (error) *error = made ? made.value() : (looked ? looked.value() : ENOTDIR);
    return false;
}

std::string FileSystemName(std::string_view path) {
    const std::u8string utf8 = FsPath(path).u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::FILE* OpenFileStream(std::string_view path, const char* mode) {
    return std::fopen(FileSystemName(path).c_str(), mode);
}

int OpenFileDescriptor(std::string_view path, int flags, unsigned rights) {
    return ::open(FileSystemName(path).c_str(), flags, static_cast<mode_t>(rights));
}

int FileRights(std::string_view path) {
    struct stat st {};
    if (path.empty() || ::stat(FileSystemName(path).c_str(), &st) != 0) return -1;
    // The mask drops the file-type bits: a mode of 0100644 gives 0644.
    return static_cast<int>(st.st_mode & 07777);
}

bool RenameFile(std::string_view from, std::string_view to) {
    return std::rename(FileSystemName(from).c_str(), FileSystemName(to).c_str()) == 0;
}

bool DeleteFile(std::string_view path) {
    return !path.empty() && ::unlink(FileSystemName(path).c_str()) == 0;
}
