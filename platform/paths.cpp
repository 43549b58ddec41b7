// The program's folder and path conversions.
#include "platform/paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <system_error>

#include "platform/cp1251.h"
#include "platform/files.h"

namespace {

// Stays empty until a folder is found or set; SetProgramFolder leaves at least "/" here, so empty
// can mean "not known yet".
std::string gProgramFolder;

std::string FolderOfExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The file name is only there for parent_path() to strip: without a readable link the result
    // is the current folder.
    if (ec || exe.empty()) exe = std::filesystem::current_path(ec) / "zembral";
    return Cp1251Path(exe.parent_path());
}

// Index of the first character after the last separator, or 0 when there is none: "C:\ZWORK\a.txt"
// gives 9. Both part functions cut here, so folder plus name is again the whole path.
size_t NamePosition(std::string_view path) {
    size_t pos = path.find_last_of("/\\:");
    return pos == std::string_view::npos ? 0 : pos + 1;
}

}  // namespace

const std::string& ProgramFolder() {
    if (gProgramFolder.empty()) SetProgramFolder(FolderOfExecutable());
    return gProgramFolder;
}

void SetProgramFolder(std::string_view folder) {
    gProgramFolder.assign(folder);
    if (gProgramFolder.empty() || gProgramFolder.back() != '/') gProgramFolder += '/';
}

std::filesystem::path HomeFolderOnDisk() {
    const char* home = std::getenv("HOME");
    // A HOME that is set but empty counts as unset.
    if (home && *home) return std::filesystem::path(home);
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

std::string HomeFolder() {
    std::string folder = Cp1251Path(HomeFolderOnDisk());
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool HomeFolderHoldsInCp1251() {
    const std::u8string utf8 = HomeFolderOnDisk().u8string();
    return HoldsInCp1251(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

std::filesystem::path FsPath(std::string_view cp1251Path) {
    std::string utf8 = Cp1251ToUtf8(cp1251Path);
    // Replacing bytes after the conversion cannot damage a letter: in UTF-8 every byte of a
    // multi-byte character is 0x80 or above.
    for (char& c : utf8) {
        if (c == '\\') c = '/';
    }
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Cp1251Path(const std::filesystem::path& path) {
    std::u8string utf8 = path.u8string();
    return Utf8ToCp1251(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

std::string_view FileNamePart(std::string_view path) { return path.substr(NamePosition(path)); }

std::string_view FolderPart(std::string_view path) { return path.substr(0, NamePosition(path)); }

int CreateUniqueFile(const std::string& nearPath, unsigned mode, bool readToo,
                     std::string& created) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    // The bounds are inclusive and sizeof counts the closing NUL: 63 - 2 = 61, the index of '9'.
    std::uniform_int_distribution<std::size_t> letter(0, sizeof(kLetters) - 2);
    // O_EXCL makes a taken name fail with EEXIST, which the loop below answers with another name.
    const int flags = (readToo ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = nearPath + '.';
        // Starts at 1 because the dot already counts towards kUniqueSuffixBytes.
        for (std::size_t i = 1; i < kUniqueSuffixBytes; ++i) name += kLetters[letter(pick)];
        const int fd = OpenFileDescriptor(name, flags, mode);
        if (fd >= 0) {
            created = std::move(name);
            return fd;
        }
        // Any other error, such as a missing folder, would meet the next name too.
        if (errno != EEXIST) break;
    }
    return -1;
}
