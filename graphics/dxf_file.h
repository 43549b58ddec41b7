// The DXF file of one sheet: its name, opening, the fixed prologue, entity lines and the trailer.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

// Raised when the DXF file of a sheet cannot be created (`code` 1) or not be written whole
// (`code` 2); the DXF output catches it, abandons the export and shows its text (CP1251): the
// file's name and the reason, "Файл ...\nне записан: нет права записи.".
class DxfOpenError : public std::runtime_error {
public:
    DxfOpenError(const std::string& message, int code = 1)
        : std::runtime_error(message), code(code) {}
    int code;
};

// A name made safe for a file name: path separators, drive colons and control characters become
// "_", and so does a dot that follows a dot (no ".." remains); an empty name becomes "_".
std::string SafeFileStem(const std::string& name);

// Path of the DXF file of sheet `sheet`: in the folder of the results file `resultPath`, named
// "%dKG_%s" (working drawings) or "%dKGI_%s" (product set, `productSet`) with the sheet number and
// the project name (the results file's name without extension, made safe), extension ".DXF".
std::string DxfFilePath(const std::string& resultPath, bool productSet, int sheet);

// The drawing's extents in DXF millimetres, as the header's $EXTMIN and $EXTMAX give them.
struct DxfExtents {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Opens `path` for writing into gDraw.dxfFile (closing a file left open), restarts the entity
// handles and writes the prologue for sheet format `format` (1 A4, 2 A3) with the sheet's
// `extents` (without them the square of the format's long side). Returns 1. When the file
// cannot be created: DxfOpenError naming it and the reason; the prologue is not written and
// gDraw.dxfFile stays null.
int OpenDxfFileAt(const std::string& path, int format, const DxfExtents* extents = nullptr);

// Writes the prologue (header, tables, start of the entities) to gDraw.dxfFile and restarts the
// entity handles. The header's $HANDSEED is filled in by the trailer.
void WriteDxfHeader(int format, const DxfExtents* extents = nullptr);

// Ends the sheet's file: "ENDSEC", " 0", "EOF", fills in $HANDSEED with the next free handle
// and closes it. Nothing when no file is open. When a byte of the file could not be written (a
// full disk, an I/O error) or it did not close: the file is removed, then DxfOpenError with code
// 2 naming it and the reason.
void WriteDxfTrailer();

// Closes the open file as it stands, without the trailer (a sheet that is abandoned): what is
// buffered is written first. Nothing when no file is open.
void CloseDxfFileUnfinished();

// ---- Entity lines (for the primitives): every line ends with CR LF --------------------------
// The lines collect in a buffer of the open file and reach it in large blocks and at the trailer.
// Nothing is written while no file is open.

// Room for the text of a real (the longest is that of the largest float, 47 characters).
constexpr size_t kDxfRealChars = 64;
// The text of a real as the file holds it: the value as a 32-bit float, "%f" with six decimals.
// Writes it to `out` (room for kDxfRealChars) and returns its length.
size_t FormatDxfReal(double value, char* out);

// The line " code" (a group code with its leading blank).
void DxfCode(int code);
// A line written as it stands.
void DxfLine(const char* text);
// A group code and its value line.
void DxfGroup(int code, const char* value);
// A group code and a real: converted to a 32-bit float and printed "%f".
void DxfReal(int code, double value);
// A group code and an integer printed "%d".
void DxfInt(int code, int value);
// A group 5 line with the next running hexadecimal handle of the file.
void DxfHandle();
// `n` bytes of whole lines, each ended by CR LF, written as they stand.
void DxfBytes(const char* bytes, size_t n);
// Writes the next running handle of the file in hexadecimal to `out` (room for 8) and returns its
// length; the next handle after it follows. Nothing when no file is open (returns 0).
size_t TakeDxfHandle(char* out);

// Lines composed in memory and handed to the open file in one piece by Flush(): the same lines as
// DxfCode, DxfLine, DxfGroup, DxfReal, DxfInt and DxfHandle. Composing an entity saves a call into
// the file per line, which is most of the writing time of a sheet.
class DxfLines {
public:
    void Code(int code) {
        Room(16);
        char* p = text_ + used_;
        p[0] = ' ';
        if (code >= 0 && code < 10) {
            p[1] = static_cast<char>('0' + code);
            used_ += 2;
        } else if (code >= 10 && code < 100) {
            p[1] = static_cast<char>('0' + code / 10);
            p[2] = static_cast<char>('0' + code % 10);
            used_ += 3;
        } else if (code >= 100 && code < 1000) {
            p[1] = static_cast<char>('0' + code / 100);
            p[2] = static_cast<char>('0' + code / 10 % 10);
            p[3] = static_cast<char>('0' + code % 10);
            used_ += 4;
        } else {
            used_ = std::to_chars(p + 1, p + 13, code).ptr - text_;
        }
        Eol();
    }
    void Line(const char* text) { Text(text, strlen(text)); }
    // Whole lines known when the program is built (codes and values, each ended by CR LF in
    // `text`), written as they stand.
    template <size_t N>
    void Lines(const char (&text)[N]) {
        static_assert(N - 1 <= kRoom);
        Room(N - 1);
        memcpy(text_ + used_, text, N - 1);
        used_ += N - 1;
    }
    void Group(int code, const char* value) {
        Code(code);
        Line(value);
    }
    void Real(int code, double value) {
        Code(code);
        Room(kDxfRealChars + 2);
        used_ += FormatDxfReal(value, text_ + used_);
        Eol();
    }
    void Int(int code, int value) {
        Code(code);
        Room(16);
        used_ = std::to_chars(text_ + used_, text_ + used_ + 12, value).ptr - text_;
        Eol();
    }
    void Handle() {
        char digits[8];
        const size_t n = TakeDxfHandle(digits);
        if (n == 0) return;
        Code(5);
        Text(digits, n);
    }
    // Writes what is composed so far.
    void Flush() {
        DxfBytes(text_, used_);
        used_ = 0;
    }

private:
    static constexpr size_t kRoom = 4096;
    // Room for `n` more bytes (at most kRoom).
    void Room(size_t n) {
        if (used_ + n > kRoom) Flush();
    }
    void Eol() {
        text_[used_] = '\r';
        text_[used_ + 1] = '\n';
        used_ += 2;
    }
    void Text(const char* value, size_t n) {
        if (n + 2 > kRoom) {  // a line longer than the room goes on its own
            Flush();
            DxfBytes(value, n);
            DxfBytes("\r\n", 2);
            return;
        }
        Room(n + 2);
        memcpy(text_ + used_, value, n);
        used_ += n;
        Eol();
    }

    char text_[kRoom];
    size_t used_ = 0;
};

// One entity: its type line, then its groups in order, and on Write() the line " 0" that ends it.
class DxfEntity : public DxfLines {
public:
    explicit DxfEntity(const char* type) { Line(type); }
    void Write() {
        Code(0);
        Flush();
    }
};
