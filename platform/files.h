// The program's file operations on its CP1251 paths: every open, create, rename, delete and test
// of a file or folder crosses to the file system's UTF-8 names here, and nowhere else.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Whether a CP1251 path names something: a file, a folder or anything else.
bool PathExists(std::string_view path);
// Whether a CP1251 path names a regular file (a link is followed).
bool IsRegularFile(std::string_view path);
// Whether a CP1251 path names a folder.
bool IsFolder(std::string_view path);
// Creates the folder `path`, and the folders above it that are missing; true when it stands.
// When it does not, *error (when given) takes the errno value that says why.
bool MakeFolders(std::string_view path, int* error = nullptr);

// The C stream of the file `path` opened with the fopen `mode`; null when it cannot be opened
// (errno says why).
std::FILE* OpenFileStream(std::string_view path, const char* mode);
// The descriptor of the file `path` opened with the open(2) `flags` and, for a new file, the
// access rights `rights`; -1 when it cannot be opened.
int OpenFileDescriptor(std::string_view path, int flags, unsigned rights = 0);
// The access rights of the file `path` (the permission bits with set-id and sticky), or -1.
int FileRights(std::string_view path);
// Gives the file `from` the name `to`, replacing a file of that name.
bool RenameFile(std::string_view from, std::string_view to);
// Deletes the file `path` (never a folder); false when there was none or it cannot go.
bool DeleteFile(std::string_view path);

// The file-system (UTF-8) spelling of a CP1251 path, for the calls of a library that opens the
// file itself.
std::string FileSystemName(std::string_view path);
