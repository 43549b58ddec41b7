// The program's folder and the crossing from the program's CP1251 paths to the file system.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The folder of the program's executable as a CP1251 path ending in '/'. Found from the running
// executable unless SetProgramFolder gave another (the window layer and tests do).
const std::string& ProgramFolder();
// Makes `folder` (CP1251) the program's folder; a missing final '/' is added.
void SetProgramFolder(std::string_view folder);

// The user's home folder as the file system spells it: $HOME, else the current folder.
std::filesystem::path HomeFolderOnDisk();
// The user's home folder as a CP1251 path ending in '/' ($HOME, which the file system spells in
// UTF-8, else the current folder). The working folders that the settings name "C:\ZWORK" and
// "C:\ZDATA" by default live here as ZWORK and ZDATA.
std::string HomeFolder();
// Whether CP1251 holds every letter of the home folder's name; when it does not, HomeFolder has
// '?' in their place and names no folder on the disk.
bool HomeFolderHoldsInCp1251();

// A CP1251 path as a file-system path: the bytes become UTF-8 and '\' separators become '/'.
std::filesystem::path FsPath(std::string_view cp1251Path);
// A file-system path as CP1251 bytes (characters CP1251 cannot hold become '?').
std::string Cp1251Path(const std::filesystem::path& path);

// The file name and extension of a path: everything after the last '/', '\' or drive colon.
std::string_view FileNamePart(std::string_view path);
// The path without its file name: up to and including the last '/', '\' or drive colon.
std::string_view FolderPart(std::string_view path);

// Letters a new file's name takes after the name it was made beside: a dot and six random
// letters or digits.
inline constexpr std::size_t kUniqueSuffixBytes = 7;
// Creates a new file beside the CP1251 path `nearPath`, named `nearPath` + a dot + six
// random letters or digits, only where no file or link of that name exists (a link is never
// followed), with the access rights `mode` (less the process's mask). Returns the open
// descriptor (write-only, or read-write when `readToo`) and its CP1251 name in `created`; -1 when no
// such file could be made.
int CreateUniqueFile(const std::string& nearPath, unsigned mode, bool readToo,
                     std::string& created);
