// Block-buffered binary file: one write and one read block buffer over a file with its own length.
#include "core/filework.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/message_boxes.h"
#include "platform/files.h"
#include "platform/string_table.h"

namespace {

// String-table ids of the fatal texts, by error code.
constexpr int kFatalTextIds[] = {91040, 91041, 91042, 91043, 91044, 91045, 91046};

// The handle is the descriptor plus 1, because 0 is a valid descriptor but marks a closed object
// here: descriptor 3 is kept as 4.
int Fd(int32_t handle) { return handle - 1; }

}  // namespace

const char* FileWorkFatalText(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(kFatalTextIds))) return nullptr;
    return Str(kFatalTextIds[code]);
}

FILEWORK::FILEWORK() : MEMORY("Class FILEWORK") { ZeroFields(); }

FILEWORK::~FILEWORK() {
    if (handle != 0) ::close(Fd(handle));
}

void FILEWORK::ZeroFields() {
    std::memset(path, 0, sizeof(path));
    handle = 0;
    blockSize = 0;
    length = 0;
    writeBlock = 0;
    readPos = 0;
    readBlock = 0;
    writeBuf = nullptr;
    readBuf = nullptr;
}

// Callers rely on this not returning. After a throw the descriptor and the buffers may still be
// held, until Abandon lets them go.
void FILEWORK::Fail(int code) {
    if (softErrors) throw FileWorkError{code};
    FileWorkFatal(code, path);
}

void FILEWORK::Abandon() {
    if (handle != 0) ::close(Fd(handle));
    Free(writeBuf);
    Free(readBuf);
    ZeroFields();
}

int CreateFileLike(const char* path, const char* likePath) {
    unsigned rights = kNewFileRights;
    const int like = likePath != nullptr ? FileRights(likePath) : -1;
    if (like >= 0) rights = static_cast<unsigned>(like) & 0777;
    const int fd = OpenFileDescriptor(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, rights);
    if (fd < 0) return -1;
    // A file that was there keeps its own rights, and the umask takes bits away: both are set to
    // the rights asked for.
    ::fchmod(fd, rights);
    return fd;
}

void FILEWORK::Open(const char* filePath, const char* mode, uint16_t blocks) {
    if (handle != 0) Fail(kFileNotClosed);
    blockSize = blocks > 0 ? static_cast<uint16_t>(blocks * 512u) : 128;
    std::snprintf(path, sizeof(path), "%s", filePath);
    readBlock = -1;
    // A longer path would name another file once cut: it cannot be opened.
    if (std::strlen(filePath) >= kMaxPath) Fail(kFileOpenFailed);

    bool read = false, write = false, keep = false;
    for (int i = 0; i < 8 && mode[i] != '\0'; ++i) {
        switch (std::toupper(static_cast<unsigned char>(mode[i]))) {
            case 'R':
                read = true;
                break;
            case 'W':
                write = true;
                break;
            case '+':
            case 'A':
                write = true;
                keep = true;
                break;
            default:
                break;
        }
    }
    // Only W without + or A creates and empties the file: "rw" starts anew, while "r+" and also
    // "w+" need a file that exists and keep its contents.
    const bool create = write && !keep;

    int flags = read && write ? O_RDWR : (read ? O_RDONLY : O_WRONLY);
    if (create) flags |= O_CREAT;
    const int fd = OpenFileDescriptor(path, flags, kNewFileRights);
    if (fd < 0) Fail(kFileOpenFailed);
    // Set before the later steps that can fail, so that Abandon or the destructor closes the
    // descriptor after an error.
    handle = fd + 1;

    TakeBuffers(read, write);

    if (create) {
        if (::ftruncate(fd, 0) != 0) Fail(kFileOpenFailed);
        length = 0;
        writeBlock = 0;
    } else {
        struct stat st {};
        if (::fstat(fd, &st) != 0) Fail(kFileOpenFailed);
        length = static_cast<uint32_t>(st.st_size);
        writeBlock = -1;
        if (length > 0 && writeBuf != nullptr) LoadWriteBlock(0);
    }
}

void FILEWORK::TakeBuffers(bool read, bool write) {
    if (read) readBuf = static_cast<uint8_t*>(Alloc(blockSize));
    if (write) writeBuf = static_cast<uint8_t*>(Alloc(blockSize));
}

void FILEWORK::CreateUnique(const char* nearPath, uint16_t blocks) {
    if (handle != 0) Fail(kFileNotClosed);
    blockSize = blocks > 0 ? static_cast<uint16_t>(blocks * 512u) : 128;
    std::snprintf(path, sizeof(path), "%s", nearPath);
    readBlock = -1;
    if (std::strlen(nearPath) >= kMaxPath) Fail(kFileOpenFailed);
    std::string created;
    const int fd = CreateUniqueFile(nearPath, S_IRUSR | S_IWUSR, true, created);
    if (fd < 0) Fail(kFileOpenFailed);
    std::snprintf(path, sizeof(path), "%s", created.c_str());
    handle = fd + 1;
    TakeBuffers(true, true);
    length = 0;
    writeBlock = 0;
}

void FILEWORK::CloseDurably(int rights) {
    if (handle == 0) return;
    FlushWriteBlock();
    const int fd = Fd(handle);
    if (::ftruncate(fd, length) != 0) Fail(kFileDiskFull);
    if (rights >= 0 && ::fchmod(fd, static_cast<mode_t>(rights)) != 0) Fail(kFileDiskFull);
    if (::fsync(fd) != 0) Fail(kFileDiskFull);
    Free(writeBuf);
    Free(readBuf);
    const int closed = ::close(fd);
    ZeroFields();
    // The handle is already 0 here, so an Abandon after this error does not close the descriptor a
    // second time.
    if (closed != 0) Fail(kFileDiskFull);
}

void FILEWORK::Close() {
    if (handle == 0) return;
    if (writeBuf != nullptr) {
        FlushWriteBlock();
        // Blocks go out whole: with 512-byte blocks and a length of 1000, the flush brings the
        // file to 1024 bytes and this cuts it back.
        if (::ftruncate(Fd(handle), length) != 0) Fail(kFileDiskFull);
    }
    Free(writeBuf);
    Free(readBuf);
    ::close(Fd(handle));
    ZeroFields();
}

void FILEWORK::CloseAndDelete() {
    if (handle == 0) return;
    char name[sizeof(path)];
    std::memcpy(name, path, sizeof(path));
    Close();
    DeleteFile(name);
}

void FILEWORK::SeekBlock(int32_t b) {
    // Widened before multiplying: block 5000000 of 512 bytes starts at 2560000000, which is more
    // than a 32-bit int holds.
    const off_t at = static_cast<off_t>(b) * blockSize;
    if (::lseek(Fd(handle), at, SEEK_SET) != at) Fail(kFileSeekError);
}

// Reads block b into `buf`; a short read is fine only where the file itself ends.
void FILEWORK::ReadWholeBlock(uint8_t* buf, int32_t b) {
    const ssize_t got = ::read(Fd(handle), buf, blockSize);
    if (got != static_cast<ssize_t>(blockSize)) {
        struct stat st {};
        ::fstat(Fd(handle), &st);
        const long long left =
            static_cast<long long>(st.st_size) - static_cast<long long>(b) * blockSize;
        // The count must match what the file has left from the start of the block. In a file of
        // 1000 bytes, block 1 of 512 bytes has 1000 - 512 = 488 left: a read of 488 is accepted
        // and the other 24 bytes are zeroed, while any other short count is an error.
        if (got < 0 || got != left) Fail(kFileReadError);
        std::memset(buf + got, 0, blockSize - static_cast<size_t>(got));
    }
}

void FILEWORK::FlushWriteBlock() {
    if (writeBuf == nullptr || writeBlock < 0) return;
    SeekBlock(writeBlock);
    if (::write(Fd(handle), writeBuf, blockSize) != static_cast<ssize_t>(blockSize)) {
        Fail(kFileDiskFull);
    }
}

void FILEWORK::LoadWriteBlock(int32_t b) {
    if (writeBuf == nullptr || b == writeBlock) return;
    FlushWriteBlock();
    // The number changes before the bytes are there. If the read below throws, the buffer does not
    // hold block b, so the caller must use Abandon, which writes nothing, and not Close.
    writeBlock = b;
    if (static_cast<uint64_t>(b) * blockSize >= length) {
        // A new block at the end: nothing to read, and no stale bytes of the previous block.
        std::memset(writeBuf, 0, blockSize);
        return;
    }
    SeekBlock(b);
    ReadWholeBlock(writeBuf, b);
}

void FILEWORK::LoadReadBlock(int32_t b) {
    SeekBlock(b);
    // The block in the write buffer is not read from the file, where its latest bytes may not be
    // yet; ReadAt takes it from writeBuf instead.
    if (readBuf == nullptr || b == readBlock || b == writeBlock) return;
    ReadWholeBlock(readBuf, b);
    readBlock = b;
}

void FILEWORK::ReadAt(void* dest, uint32_t n, uint32_t pos) {
    if (handle == 0 || readBuf == nullptr || n == 0) return;
    if (static_cast<uint64_t>(pos) + n > length) Fail(kFileSeekError);
    uint8_t* out = static_cast<uint8_t*>(dest);
    const uint32_t end = pos + n;
    // The end is exclusive, hence end - 1 for the last block. With 512-byte blocks, 100 bytes at
    // 500 end at 600: block 0 gives the 12 bytes from 500 and block 1 the other 88.
    for (uint32_t b = pos / blockSize; b <= (end - 1) / blockSize; ++b) {
        const uint8_t* src;
        if (static_cast<int32_t>(b) == writeBlock) {
            src = writeBuf;
        } else {
            LoadReadBlock(static_cast<int32_t>(b));
            src = readBuf;
        }
        const uint32_t blockStart = b * blockSize;
        const uint32_t from = std::max(pos, blockStart);
        const uint32_t to = std::min(end, blockStart + blockSize);
        std::memcpy(out + (from - pos), src + (from - blockStart), to - from);
    }
    // Moves for ReadAt too, so a following Read goes on where this one ended.
    readPos = end;
}

void FILEWORK::Read(void* dest, uint32_t n) { ReadAt(dest, n, readPos); }

void FILEWORK::WriteAt(const void* src, uint32_t n, uint32_t pos) {
    if (handle == 0 || writeBuf == nullptr || n == 0) return;
    const uint32_t first = pos / blockSize;
    const uint32_t lastOfFile = length / blockSize;
    // Example with 512-byte blocks, a length of 600 and a write at 2000: block 1 is zeroed from
    // its byte 88 on and written, block 2 is written as zeros, and the zeroed buffer becomes block
    // 3 with the length at 1536. The loop below then finds block 3 already in place and keeps the
    // zeros before the new bytes.
    if (first > lastOfFile) {
        // A gap between the end of the file and the write: the gap is filled with zero bytes.
        LoadWriteBlock(static_cast<int32_t>(lastOfFile));
        std::memset(writeBuf + (length - lastOfFile * blockSize), 0,
                    blockSize - (length - lastOfFile * blockSize));
        FlushWriteBlock();
        std::memset(writeBuf, 0, blockSize);
        for (uint32_t b = lastOfFile + 1; b < first; ++b) {
            writeBlock = static_cast<int32_t>(b);
            FlushWriteBlock();
        }
        writeBlock = static_cast<int32_t>(first);
        length = first * blockSize;
    }
    const uint8_t* in = static_cast<const uint8_t*>(src);
    const uint32_t end = pos + n;
    for (uint32_t b = first; b <= (end - 1) / blockSize; ++b) {
        LoadWriteBlock(static_cast<int32_t>(b));
        const uint32_t blockStart = b * blockSize;
        const uint32_t from = std::max(pos, blockStart);
        const uint32_t to = std::min(end, blockStart + blockSize);
        std::memcpy(writeBuf + (from - blockStart), in + (from - pos), to - from);
        // The read buffer may hold the same block, and LoadReadBlock does not read a held block
        // again, so both copies must change together.
        if (static_cast<int32_t>(b) == readBlock) {
            std::memcpy(readBuf + (from - blockStart), in + (from - pos), to - from);
        }
        length = std::max(length, to);
    }
}

void FILEWORK::Append(const void* src, uint32_t n) { WriteAt(src, n, length); }

void FILEWORK::AppendStr8(const char* text) {
    const size_t len = std::min<size_t>(std::strlen(text), 255);
    const uint8_t l = static_cast<uint8_t>(len);
    Append(&l, 1);
    Append(text, l);
}

// The text must have at least n bytes, as no terminating zero is looked for. The count goes out in
// the machine's own byte order.
void FILEWORK::AppendStr16(const char* text, uint16_t n) {
    Append(&n, 2);
    Append(text, n);
}

uint8_t FILEWORK::ReadStr8(char* buf, size_t room) {
    uint8_t l = 0;
    Read(&l, 1);
    char tmp[256];
    // The whole string is read even when room is small, so that the read position ends after it:
    // with a length of 20 and a room of 8, 7 bytes are kept but the position moves by 21.
    Read(tmp, l);
    const size_t keep = room == 0 ? 0 : std::min<size_t>(l, room - 1);
    if (room > 0) {
        std::memcpy(buf, tmp, keep);
        buf[keep] = '\0';
    }
    return l;
}

void FILEWORK::SetReadPos(uint32_t pos) {
    if (handle == 0) return;
    const int32_t b = static_cast<int32_t>(pos / blockSize);
    // A position at or past the end is accepted without loading a block; the error comes only when
    // bytes are then read from there.
    if (pos < length) LoadReadBlock(b);
    readPos = pos;
}

void FILEWORK::PadToBlock() {
    if (handle == 0 || writeBuf == nullptr || length % blockSize == 0) return;
    // The last block must be in the write buffer, so that the added bytes come from there and are
    // written with it. With 512-byte blocks, a length of 600 becomes 1024, and a length of 1024
    // stays.
    LoadWriteBlock(static_cast<int32_t>(length / blockSize));
    length = (length / blockSize + 1) * blockSize;
}

void FileWorkFatal(int code, const char* path) {
    const char* text = FileWorkFatalText(code);
    if (text == nullptr) EndProgram(1);
    FatalBox(text, path, nullptr);
}
