// FILEPRINT: the paginated text writer, and the message records of the design messages file.
#include "core/fileprint.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/filework.h"
#include "core/message_boxes.h"
#include "platform/files.h"
#include "platform/string_table.h"

namespace {

// Lays text out in lines and pages of fixed size and writes it to a stream. Output calls end in
// Write, which gathers characters in the line buffer and at a line end calls FlushLine, or NewPage
// when the page is full; PutRaw then puts the bytes into the stream. An opener must succeed first,
// and Close must follow to finish the last line and page. The opener used decides whether a
// failure ends the program or is kept in failure_. The message functions build whole records and
// send them through gFilePrint.
constexpr int kLineBufSize = 256;  // holds a line, its line end and the terminating zero
constexpr int kMaxChars = kLineBufSize - 2;
constexpr int kMaxLines = 255;
constexpr int kGroupString = 2809;
// The box of a messages file that could not be written, and its reasons.
constexpr int kStrMessagesNotWritten = 19010;
constexpr int kStrFolderMissing = 19011;
constexpr int kStrNoRightToWrite = 19012;
constexpr int kStrDiskFull = 19013;
constexpr int kStrFolderOfThatName = 19014;
constexpr int kStrWriteFailed = 19015;
// The box of any other file that could not be written: "Файл %s\nне записан: %s."
constexpr int kStrFileNotWritten = 71056;

}  // namespace

FILEPRINT gFilePrint;

FILEPRINT::FILEPRINT() : MEMORY("Class FILEPRINT") { ZeroFields(); }

FILEPRINT::~FILEPRINT() {
    if (file) fclose(file);
}

// checked_ and failure_ are left alone, so that Error() still answers after Close or a failed
// TryOpenText. The title and the hooks are cleared, so they have to be set anew for each file.
void FILEPRINT::ZeroFields() {
    memset(path, 0, sizeof(path));
    file = nullptr;
    pageNo = 0;
    vPos = 0;
    hPos = 0;
    charWidth = 0;
    lineHeight = 0;
    charsPerLine = 0;
    bodyLimit = 0;
    lineLimit = 0;
    lineLen = 0;
    lastChar = 0;
    memset(title, 0, sizeof(title));
    lineBuf = nullptr;
    pageStartHook = nullptr;
    pageEndHook = nullptr;
    hookData = 0;
}

void FILEPRINT::OpenText(const char* filePath, const char* mode, int lines, int chars,
                         uint8_t numbering) {
    if (file) FileWorkFatal(kFileNotClosed, path);
    checked_ = false;
    failure_ = 0;
    if (!filePath) filePath = "";
    strncpy(path, filePath, sizeof(path) - 1);
    // A longer path would name another file once cut: it cannot be opened.
    if (strlen(filePath) >= sizeof(path)) FileWorkFatal(kFileOpenFailed, path);
    // The stream is binary: line ends are written as CR LF by the writer itself.
    std::string binaryMode = mode ? mode : "w";
    if (binaryMode.find('b') == std::string::npos) binaryMode += 'b';
    file = OpenFileStream(path, binaryMode.c_str());
    if (!file) FileWorkFatal(kFileOpenFailed, path);
    Open(path, mode, lines, chars, numbering);
}

bool FILEPRINT::TryOpenText(const char* filePath, const char* mode, int lines, int chars,
                            uint8_t numbering) {
    if (file) FileWorkFatal(kFileNotClosed, path);
    checked_ = true;
    failure_ = 0;
    std::string binaryMode = mode ? mode : "w";
    if (binaryMode.find('b') == std::string::npos) binaryMode += 'b';
    if (!filePath) filePath = "";
    // A longer path would name another file once cut: it cannot be opened.
    if (strlen(filePath) >= sizeof(path)) {
        failure_ = ENAMETOOLONG;
        ZeroFields();
        return false;
    }
    errno = 0;
    FILE* opened = OpenFileStream(filePath, binaryMode.c_str());
    if (!opened) {
        failure_ = errno != 0 ? errno : EIO;
        ZeroFields();
        return false;
    }
    strncpy(path, filePath, sizeof(path) - 1);
    file = opened;
    Open(path, mode, lines, chars, numbering);
    return true;
}

void FILEPRINT::Open(const char*, const char*, int lines, int chars, uint8_t numbering) {
    charWidth = 10;
    lineHeight = 12;
    if (lines > kMaxLines) lines = kMaxLines;
    // Each line counts 12 units of vPos: 60 lines give (60 - 3) * 12 = 684, and the largest count,
    // 255, gives 3024, which fits 16 bits.
    bodyLimit = static_cast<int16_t>((lines - 3) * 12);
    // The line buffer holds at most 254 characters.
    if (chars > kMaxChars) chars = kMaxChars;
    if (chars < 1) chars = 1;
    charsPerLine = static_cast<int16_t>(chars);
    lineLimit = static_cast<int16_t>(chars * 10);
    lineBuf = static_cast<char*>(Alloc(kLineBufSize));
    lineLen = 0;
    if (numbering != 0) pageNo = 1;
}

void FILEPRINT::PutRaw(const char* text) {
    if (failure_ != 0) return;  // a failed file gets nothing more
    // "\n" goes out as CR LF.
    for (const char* p = text; *p; ++p) {
        errno = 0;
        int ok = *p == '\n' ? fputs("\r\n", file) : fputc(static_cast<unsigned char>(*p), file);
        if (ok != EOF) continue;
        if (!checked_) FileWorkFatal(kFileDiskFull, path);
        // Keeping the error makes the test at the top drop all later output, and Close then
        // returns false.
        failure_ = errno != 0 ? errno : ENOSPC;
        return;
    }
}

void FILEPRINT::FlushLine() {
    // At most 254 characters are in the buffer here, so the line end and the zero still fit into
    // its 256 bytes.
    lineBuf[lineLen++] = '\n';
    lineBuf[lineLen] = '\0';
    PutRaw(lineBuf);
    lineLen = 0;
    hPos = 0;
}

void FILEPRINT::CallHook(PageHook hook) {
    if (!hook) return;
    hook(hookData);
    // Text the hook left without a line end is written now, or it would run into what follows.
    if (lineLen > 0) FlushLine();
}

void FILEPRINT::NewPage() {
    if (hPos != 0) {
        FlushLine();
        vPos = 1;  // a page is in progress
    }
    if (vPos != 0) {
        // Cleared before the hook runs, so that lines the hook writes through this object count
        // from 0 and do not find the page full again (while bodyLimit is above 0).
        vPos = 0;
        CallHook(pageEndHook);
        if (pageNo != 0) PutRaw("\f\n\n");
    } else if (pageNo != 0) {
        return;
    }
    if (pageNo != 0) {
        char header[kLineBufSize + 64];
        // The number and its dot take 5 characters and blanks fill the rest: with 80 per line and
        // a title of 10, 10 + 65 + 5 = 80.
        int width = charsPerLine - 5 - static_cast<int>(strlen(title));
        snprintf(header, sizeof(header), "%s%*c%04d.\n\n", title, width, ' ', pageNo);
        PutRaw(header);
        ++pageNo;
    }
    CallHook(pageStartHook);
}

void FILEPRINT::Write(const char* text, int n) {
    if (!file || !text) return;
    // Keeps the character as it was given, before the replacements below; an empty write leaves
    // the old one.
    if (n > 0) lastChar = text[n - 1];
    for (int i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '\0') c = '\n';
        if (c == '@' || c == '\t' || c == '\v' || c == '\f' || c == '\r') c = ' ';
        // A full line is not cut until the next character arrives. With 80 per line, the 80th
        // character brings hPos to 800 and stays; a line end coming next ends that line once,
        // without an extra blank line, while another character becomes the first of a new line.
        if (hPos >= lineLimit || c == '\n') {
            if (vPos >= bodyLimit) {
                NewPage();
            } else {
                FlushLine();
            }
            vPos = static_cast<uint16_t>(vPos + lineHeight);
        }
        if (c != '\n') {
            lineBuf[lineLen++] = c;
            hPos = static_cast<uint16_t>(hPos + charWidth);
        }
    }
}

void FILEPRINT::PutString(const char* text) {
    if (text) Write(text, static_cast<int>(strlen(text)));
}

void FILEPRINT::PutChar(char c) { Write(&c, 1); }

void FILEPRINT::PutChars(char c, int count) {
    for (int i = 0; i < count; ++i) Write(&c, 1);
}

void FILEPRINT::GotoColumn(int n) {
    if (!file) return;
    if (n == 0) {
        if (hPos != 0) PutChar('\n');
        return;
    }
    // charWidth is 0 while closed, so the test for an open file also keeps this division from
    // dividing by zero. Example: hPos 40 means 4 characters are in the line; going to column 10
    // adds 10 - 4 - 1 = 5 blanks, and the next character is the 10th.
    int c = hPos / charWidth;
    if (n < c || c >= charsPerLine) {
        PutChar('\n');
        c = 0;
    }
    PutChars(' ', n - c - 1);
}

void FILEPRINT::SetTitle(const char* text) {
    memset(title, 0, sizeof(title));
    if (text) strncpy(title, text, sizeof(title) - 1);
}

bool FILEPRINT::Close() {
    if (!file) return true;
    // The last line must be out before the page-end hook runs; ending it may itself turn the page.
    GotoColumn(0);
    if (vPos != 0) {
        vPos = 0;
        CallHook(pageEndHook);
        if (pageNo != 0) PutRaw("\f");
    }
    // The stream's buffer reaches the disk only here: a full disk shows at the flush.
    errno = 0;
    const bool flushed = fflush(file) == 0;
    const int flushError = errno;
    errno = 0;
    const bool closed = fclose(file) == 0;
    if (failure_ == 0 && (!flushed || !closed)) {
        if (!checked_) FileWorkFatal(kFileDiskFull, path);
        failure_ = !flushed && flushError != 0 ? flushError : (errno != 0 ? errno : EIO);
    }
    file = nullptr;
    Free(lineBuf);
    ZeroFields();
    return failure_ == 0;
}

// Several error numbers share one reason, and a number without a case, such as EIO, gets the
// general one.
const char* FileFailureReason(int error) {
    int reason = kStrWriteFailed;
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            reason = kStrFolderMissing;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            reason = kStrNoRightToWrite;
            break;
        case ENOSPC:
        case EDQUOT:
            reason = kStrDiskFull;
            break;
        case EISDIR:
            reason = kStrFolderOfThatName;
            break;
        default:
            break;
    }
    const char* why = FindString(reason);
    return why ? why : "";
}

std::string FileNotWrittenMessage(const std::string& path, int error) {
    const char* format = FindString(kStrFileNotWritten);
    return FillPathMessage(format ? format : "%s: %s", {path, FileFailureReason(error)}, 0);
}

std::string MessagesFileFailure(const char* path, int error) {
    const char* format = FindString(kStrMessagesNotWritten);
    char text[1024];
    snprintf(text, sizeof text, format ? format : "%s: %s", path ? path : "",
             FileFailureReason(error));
    return text;
}

namespace {

// True when every conversion of `format` takes one integer and there are at most four.
bool TakesUpToFourIntegers(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && strchr("-+ #0123456789.", *p)) ++p;
        while (*p == 'h' || *p == 'l') ++p;
        // Also catches a lone % at the end of the text, before p could step past the zero. A *
        // width, which would take an argument of its own, and %s are refused too.
        if (!*p || !strchr("diuxXc", *p)) return false;
        ++conversions;
    }
    return conversions <= 4;
}

}  // namespace

int WriteMessageRecordFmt(int16_t id, int16_t group, int16_t n1, int16_t n2, int16_t n3,
                          int16_t n4) {
    const char* format = Str(id);
    char text[512];
    if (TakesUpToFourIntegers(format)) {
        snprintf(text, sizeof(text), format, n1, n2, n3, n4);
    } else {
        snprintf(text, sizeof(text), "%s", format);
    }
    return WriteMessageRecord(text, id, group);
}

int WriteMessageRecord(const char* text, int16_t id, int16_t group) {
    // The record is built whole, however long the message text is.
    std::string record = "DES" + std::to_string(id) + "\n ";
    if (group != 0) {
        const char* format = FindString(kGroupString);
        char part[128];
        snprintf(part, sizeof(part), format ? format : " %hd ", group);
        record += part;
    }
    record += text ? text : "";
    // The record has no line end of its own: this call ends the line of the record before it, and
    // Close ends the last one. With the fallback format, id 12, group 3 and text abc give the line
    // DES12 and then two blanks, 3, a blank and abc.
    gFilePrint.GotoColumn(0);
    gFilePrint.PutString(record.c_str());
    return 0;
}
