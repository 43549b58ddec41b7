// Block-buffered binary file: one write and one read block buffer over a file with its own length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory.h"
#include "core/program_path.h"
#include "platform/paths.h"

// Codes of the fatal file errors; each has its fixed text (FileWorkFatalText).
enum : int {
    kFileNotClosed = 0,   // Open on an object that is still open
    kFileOpenFailed = 1,  // the system cannot open the file
    kFileBufferLength = 2,
    kFileBufferNew = 3,
    kFileReadError = 4,  // a block read came back short inside the file
    kFileSeekError = 5,  // positioning failed, or a read past the logical length
    kFileDiskFull = 6,   // a block write came back short
};

// The fixed English text of a fatal file error, or nullptr for a code of 7 or more.
const char* FileWorkFatalText(int code);

// Shows the fatal box (the error's text and the path on two lines) and ends the program with exit
// code 1; a code of 7 or more ends it without a box. Does not return.
[[noreturn]] void FileWorkFatal(int code, const char* path);

// Thrown by a FILEWORK whose soft errors are on, in place of the fatal box.
struct FileWorkError {
    int code;
};

// Access rights a new file of the program gets (a project file among them): owner read and write.
inline constexpr unsigned kNewFileRights = 0600;

// Creates or empties the file at `path` for writing, with the access rights of the file at
// `likePath` (a project's results and messages take those of the project file, so that whoever
// may read the project may read them) or kNewFileRights when there is no such file. Returns the
// open descriptor, or -1.
int CreateFileLike(const char* path, const char* likePath);

// A binary file read and written through two block buffers. Every error is fatal, unless soft
// errors are on: then the error is thrown as FileWorkError and the caller abandons the file. The
// object is all zero while closed.
class FILEWORK : public MEMORY {
public:
    FILEWORK();
    ~FILEWORK();
    FILEWORK(const FILEWORK&) = delete;
    FILEWORK& operator=(const FILEWORK&) = delete;

    // Opens `path`. Mode letters (case-insensitive, first 8 characters): "R" read, "W" write,
    // "+" update, "A" append. `blocks` × 512 bytes per block, 128 when `blocks` is 0.
    void Open(const char* path, const char* mode, uint16_t blocks);
    // Creates a new file beside `nearPath`: its name is `nearPath`, a dot and six random letters
    // and digits, taken only when no file or link of that name exists (a link is never followed),
    // with read and write rights for the owner only; it is then open as mode "rw" opens a file.
    // GetPath gives the name.
    void CreateUnique(const char* nearPath, uint16_t blocks);
    // Writes the pending block, cuts the file to its logical length, frees the buffers, closes.
    void Close();
    // As Close, and before closing the file takes the access rights `rights` (when not negative)
    // and its bytes reach the disk. A failure is a disk-full error.
    void CloseDurably(int rights);
    // Closes the file and deletes it.
    void CloseAndDelete();
    // Closes the file without writing the pending block and frees the buffers (after an error).
    void Abandon();
    // Errors throw FileWorkError instead of ending the program (kept across Open and Close).
    void SetSoftErrors(bool on) { softErrors = on; }

    void ReadAt(void* dest, uint32_t n, uint32_t pos);
    void Read(void* dest, uint32_t n);
    void WriteAt(const void* src, uint32_t n, uint32_t pos);
    void Append(const void* src, uint32_t n);
    // Appends the text's length as one byte and then its bytes (at most 255), without the zero.
    void AppendStr8(const char* text);
    // Appends `n` as a u16 and then `n` bytes of the text.
    void AppendStr16(const char* text, uint16_t n);
    // Reads a one-byte length L and L bytes; keeps at most `room` − 1 of them in `buf` followed by
    // a zero, so a long length never overruns the buffer. Returns L.
    uint8_t ReadStr8(char* buf, size_t room);

    // Moves the sequential read position, loading its block unless a buffer already holds it.
    void SetReadPos(uint32_t pos);
    uint32_t GetReadPos() const { return readPos; }
    uint32_t GetLength() const { return length; }
    uint16_t GetBlockSize() const { return blockSize; }
    bool IsOpen() const { return handle != 0; }
    const char* GetPath() const { return path; }
    // Raises the length to a whole number of blocks with the write buffer's bytes.
    void PadToBlock();

private:
    void LoadWriteBlock(int32_t b);
    void LoadReadBlock(int32_t b);
    void FlushWriteBlock();
    void SeekBlock(int32_t b);
    void ReadWholeBlock(uint8_t* buf, int32_t b);
    void ZeroFields();
    void TakeBuffers(bool read, bool write);
    [[noreturn]] void Fail(int code);

    char path[kMaxPath + kUniqueSuffixBytes];
    int32_t handle;  // file descriptor + 1; 0 when closed
    uint16_t blockSize;
    uint32_t length;
    int32_t writeBlock;
    uint32_t readPos;
    int32_t readBlock;
    uint8_t* writeBuf;
    uint8_t* readBuf;
    bool softErrors = false;
};
