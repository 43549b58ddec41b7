// The DXF file of one sheet: its name, opening, the fixed prologue, entity lines and the trailer.
#include "graphics/dxf_file.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/fileprint.h"
#include "graphics/draw_state.h"
#include "platform/files.h"

namespace {

constexpr char kEol[] = "\r\n";
// The table handles of the prologue end at 63 (hexadecimal); the running handles follow.
constexpr uint32_t kFirstRunningHandle = 0x64;
// The file's bytes collect in one buffer of this size and reach the disk in blocks of it.
constexpr size_t kBufferSize = size_t{1} << 18;
// $HANDSEED is written with a fixed width, so that the value known only at the end of the sheet
// fits in its place: eight hexadecimal digits hold every 32-bit handle.
constexpr int kSeedDigits = 8;

// The output buffer of the open DXF file. Everything the writer produces is appended here and
// written to the file when the buffer is full and at the trailer.
struct DxfBuffer {
    FILE* file = nullptr;           // the file the buffered bytes belong to
    std::unique_ptr<char[]> bytes;  // kBufferSize bytes once the first file is written
    size_t used = 0;                // bytes waiting in the buffer
    long fileOffset = 0;            // offset in the file of the first buffered byte
    long seedOffset = -1;           // offset in the file of the $HANDSEED value, -1 when none
    int writeError = 0;             // why a write to the open file came short (disk full, ...)
    std::string path;               // the open file's path, for the message when writing fails
};

DxfBuffer gBuffer;

// The first failure of the open file is kept, with the system's reason, for the trailer.
void KeepWriteError() {
    if (gBuffer.writeError == 0) gBuffer.writeError = errno != 0 ? errno : EIO;
}

// Writes `n` bytes to the buffer's file; a short write is remembered for the trailer.
void WriteAll(const char* bytes, size_t n) {
    errno = 0;
    if (fwrite(bytes, 1, n, gBuffer.file) != n) KeepWriteError();
}

// Writes the waiting bytes to their file.
void FlushBuffer() {
    if (gBuffer.used == 0) return;
    if (gBuffer.file) WriteAll(gBuffer.bytes.get(), gBuffer.used);
    gBuffer.fileOffset += static_cast<long>(gBuffer.used);
    gBuffer.used = 0;
}

// Makes the buffer the one of `file`, whose next byte is at `at` (-1: at the file's current
// position).
void BindBuffer(FILE* file, long at = -1) {
    FlushBuffer();
    if (!gBuffer.bytes) gBuffer.bytes = std::make_unique<char[]>(kBufferSize);
    gBuffer.file = file;
    if (at < 0 && file) at = ftell(file);
    gBuffer.fileOffset = at < 0 ? 0 : at;
    gBuffer.seedOffset = -1;
}

// The buffer holds the bytes of gDraw.dxfFile.
void FollowOpenFile() {
    if (gBuffer.file != gDraw.dxfFile) BindBuffer(gDraw.dxfFile);
}

// Room for `n` more bytes (n at most kBufferSize) in the buffer of gDraw.dxfFile.
char* Room(size_t n) {
    FollowOpenFile();
    if (gBuffer.used + n > kBufferSize) FlushBuffer();
    return gBuffer.bytes.get() + gBuffer.used;
}

static_assert(std::endian::native == std::endian::little, "the digits are put together in words");

// "00" .. "99", for the digits of a real.
constexpr char kDigitPairText[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The two characters of `i` (below 100) as they stand in memory, the first in the low byte.
uint32_t DigitPair(uint32_t i) {
    uint16_t pair;
    memcpy(&pair, kDigitPairText + 2 * i, 2);
    return pair;
}

// Uppercase hexadecimal digits of `value`; returns the end.
char* PutHex(char* p, uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const int n = (std::bit_width(value | 1u) + 3) / 4;
    for (int i = n - 1; i >= 0; --i) {
        p[i] = kDigits[value & 0xF];
        value >>= 4;
    }
    return p + n;
}

// The next free handle in kSeedDigits digits with leading zeros.
void PutSeedDigits(char* p) {
    char digits[8];
    const size_t n = PutHex(digits, gDraw.dxfNextHandle) - digits;
    memset(p, '0', kSeedDigits - n);
    memcpy(p + kSeedDigits - n, digits, n);
}

// The $HANDSEED pair: the next free handle, filled in at the trailer.
void PutHandleSeed() {
    DxfGroup(9, "$HANDSEED");
    DxfCode(5);
    if (!gDraw.dxfFile) return;
    char* p = Room(kSeedDigits + 2);
    gBuffer.seedOffset = gBuffer.fileOffset + static_cast<long>(gBuffer.used);
    PutSeedDigits(p);
    memcpy(p + kSeedDigits, kEol, 2);
    gBuffer.used += kSeedDigits + 2;
}

// Writes the rest of the file, puts the next free handle into $HANDSEED and closes the file.
// Returns false when any byte of the file could not be written or the file did not close.
bool CloseDxf() {
    FILE* file = gDraw.dxfFile;
    FollowOpenFile();
    // A seed still in the buffer (a sheet smaller than the buffer) is put in its place there, so
    // that the whole file goes out in one write.
    if (gBuffer.seedOffset >= gBuffer.fileOffset) {
        PutSeedDigits(gBuffer.bytes.get() + (gBuffer.seedOffset - gBuffer.fileOffset));
        gBuffer.seedOffset = -1;
    }
    FlushBuffer();
    if (gBuffer.seedOffset >= 0) {
        char digits[kSeedDigits];
        PutSeedDigits(digits);
        errno = 0;
        if (fseek(file, gBuffer.seedOffset, SEEK_SET) != 0) {
            KeepWriteError();
        } else {
            WriteAll(digits, kSeedDigits);
        }
    }
    errno = 0;
    if (fclose(file) != 0) KeepWriteError();
    const bool written = gBuffer.writeError == 0;
    gBuffer.file = nullptr;
    gBuffer.seedOffset = -1;
    gDraw.dxfFile = nullptr;
    return written;
}

}  // namespace

std::string SafeFileStem(const std::string& name) {
    std::string safe;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool bad = u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':';
        // A dot after a dot becomes "_": no ".." stands in the name.
        const bool secondDot = c == '.' && !safe.empty() && safe.back() == '.';
        safe += bad || secondDot ? '_' : c;
    }
    return safe.empty() ? "_" : safe;
}

std::string DxfFilePath(const std::string& resultPath, bool productSet, int sheet) {
    std::filesystem::path result(resultPath);
    std::string name = std::to_string(sheet) + (productSet ? "KGI_" : "KG_") +
                       SafeFileStem(result.stem().string()) + ".DXF";
    return (result.parent_path() / name).string();
}

int OpenDxfFileAt(const std::string& path, int format, const DxfExtents* extents) {
    if (gDraw.dxfFile) CloseDxf();
    // Binary mode with explicit CR LF, so that the bytes are the same on every platform.
    errno = 0;
    FILE* file = OpenFileStream(path, "wb");
    if (!file) throw DxfOpenError(FileNotWrittenMessage(path, errno != 0 ? errno : EIO), 1);
    // The writer's buffer is the file's only one: each block reaches the file in one write.
    setvbuf(file, nullptr, _IONBF, 0);
    BindBuffer(file, 0);  // a new file starts at its first byte
    gBuffer.writeError = 0;
    gDraw.dxfFile = file;
    gBuffer.path = path;
    WriteDxfHeader(format, extents);
    return 1;
}

void WriteDxfTrailer() {
    if (!gDraw.dxfFile) return;
    DxfLine("ENDSEC");
    DxfLine(" 0");
    DxfLine("EOF");
    if (CloseDxf()) return;
    const int error = gBuffer.writeError;
    // A sheet cut short by a full disk must not stand as if it were whole: the file goes.
    if (IsRegularFile(gBuffer.path)) DeleteFile(gBuffer.path);
    throw DxfOpenError(FileNotWrittenMessage(gBuffer.path, error != 0 ? error : EIO), 2);
}

void CloseDxfFileUnfinished() {
    if (gDraw.dxfFile) CloseDxf();
}

namespace {

// The texts of the reals formatted last, by the bits of their float: a sheet writes the same
// coordinates, widths and text sizes over and over, and copying a text is cheaper than making it.
struct RealText {
    uint32_t bits = 0;
    uint8_t size = 0;  // 0: the slot is empty (no text is empty)
    char text[19] = {};
};
constexpr int kRealTextSlotBits = 12;
RealText gRealTexts[1 << kRealTextSlotBits];

size_t MakeDxfReal(float f, uint32_t bits, char* out);

}  // namespace

size_t FormatDxfReal(double value, char* out) {
    const float f = static_cast<float>(value);
    uint32_t bits;
    memcpy(&bits, &f, sizeof(bits));
    RealText& slot = gRealTexts[(bits * 0x9E3779B1u) >> (32 - kRealTextSlotBits)];
    if (slot.bits == bits && slot.size != 0) {
        memcpy(out, slot.text, sizeof slot.text);
        return slot.size;
    }
    const size_t n = MakeDxfReal(f, bits, out);
    if (n <= sizeof slot.text) {
        slot.bits = bits;
        slot.size = static_cast<uint8_t>(n);
        memcpy(slot.text, out, n);
    }
    return n;
}

namespace {

size_t MakeDxfReal(float f, uint32_t bits, char* out) {
    // The text of "%f": the exact value of the float rounded to six decimals, ties to even. A
    // float below 2^32 is m × 2^e with m < 2^24, so its millionths m × 10^6 × 2^e and the
    // rounding fit in 64-bit integers; larger values, infinities and NaNs take the general path.
    const uint32_t biased = (bits >> 23) & 0xFF;
    if (biased >= 127 + 32) {
        return std::to_chars(out, out + kDxfRealChars, static_cast<double>(f),
                             std::chars_format::fixed, 6)
                   .ptr -
               out;
    }
    const uint64_t mantissa = biased ? ((bits & 0x7FFFFF) | 0x800000) : (bits & 0x7FFFFF);
    const int exponent = biased ? static_cast<int>(biased) - 150 : -149;
    uint64_t millionths;
    if (exponent >= 0) {
        millionths = (mantissa << exponent) * 1000000;
    } else if (exponent < -45) {
        millionths = 0;  // below half a millionth: m × 10^6 < 2^44
    } else {
        const int shift = -exponent;
        const uint64_t scaled = mantissa * 1000000;
        millionths = scaled >> shift;
        const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
        const uint64_t half = uint64_t{1} << (shift - 1);
        // Without a branch: rounding up is as likely as not, and a mispredicted jump costs more
        // than the whole formatting of a number.
        millionths += (rest > half) | ((rest == half) & (millionths & 1));
    }
    char* p = out;
    *p = '-';
    p += bits >> 31;
    const uint64_t whole = millionths / 1000000;
    const uint32_t fraction = static_cast<uint32_t>(millionths - whole * 1000000);
    // A coordinate's whole part has at most four digits: they are put together in a register
    // and stored at once, its leading zeros shifted out.
    if (whole < 10000) {
        const uint32_t w = static_cast<uint32_t>(whole);
        const int digits = 1 + (w >= 10) + (w >= 100) + (w >= 1000);
        const uint32_t text = (DigitPair(w / 100) | DigitPair(w % 100) << 16) >> (32 - 8 * digits);
        memcpy(p, &text, 4);
        p += digits;
    } else {
        p = std::to_chars(p, p + 12, whole).ptr;
    }
    // The point and the six decimals, stored as one eight-byte word (the last byte is spare).
    const uint64_t decimals = uint64_t{'.'} | uint64_t{DigitPair(fraction / 10000)} << 8 |
                              uint64_t{DigitPair(fraction / 100 % 100)} << 24 |
                              uint64_t{DigitPair(fraction % 100)} << 40;
    memcpy(p, &decimals, 8);
    return p + 7 - out;
}

}  // namespace

void DxfCode(int code) {
    DxfLines lines;
    lines.Code(code);
    lines.Flush();
}

void DxfLine(const char* text) {
    DxfLines lines;
    lines.Line(text);
    lines.Flush();
}

void DxfGroup(int code, const char* value) {
    DxfLines lines;
    lines.Group(code, value);
    lines.Flush();
}

void DxfReal(int code, double value) {
    DxfLines lines;
    lines.Real(code, value);
    lines.Flush();
}

void DxfInt(int code, int value) {
    DxfLines lines;
    lines.Int(code, value);
    lines.Flush();
}

void DxfHandle() {
    DxfLines lines;
    lines.Handle();
    lines.Flush();
}

void DxfBytes(const char* bytes, size_t n) {
    if (!gDraw.dxfFile || n == 0) return;
    if (n > kBufferSize) {
        FollowOpenFile();
        FlushBuffer();
        WriteAll(bytes, n);
        gBuffer.fileOffset += static_cast<long>(n);
        return;
    }
    memcpy(Room(n), bytes, n);
    gBuffer.used += n;
}

size_t TakeDxfHandle(char* out) {
    if (!gDraw.dxfFile) return 0;
    return PutHex(out, gDraw.dxfNextHandle++) - out;
}

void WriteDxfHeader(int format, const DxfExtents* extents) {
    BindBuffer(gDraw.dxfFile);
    gDraw.dxfNextHandle = kFirstRunningHandle;
    const char* extent = format == 2 ? "420.0" : "297.0";
    std::string font(gDraw.dxfFont, strnlen(gDraw.dxfFont, sizeof(gDraw.dxfFont)));
    font += " ";

    DxfGroup(0, "SECTION");
    DxfGroup(2, "HEADER");
    DxfGroup(9, "$ACADVER");
    DxfGroup(1, "AC1006");
    // The code page, so that other readers take the texts as Cyrillic.
    DxfGroup(9, "$DWGCODEPAGE");
    DxfGroup(3, "ANSI_1251");
    DxfGroup(9, "$INSBASE");
    DxfGroup(10, "0.0");
    DxfGroup(20, "0.0");
    DxfGroup(30, "0.0");
    DxfGroup(9, "$EXTMIN");
    if (extents) {
        DxfReal(10, extents->minX);
        DxfReal(20, extents->minY);
    } else {
        DxfGroup(10, "0.0");
        DxfGroup(20, "0.0");
    }
    DxfGroup(30, "0.0");
    DxfGroup(9, "$EXTMAX");
    if (extents) {
        DxfReal(10, extents->maxX);
        DxfReal(20, extents->maxY);
    } else {
        DxfGroup(10, extent);
        DxfGroup(20, extent);
    }
    DxfGroup(30, "0.0");
    static const char* const kSettings[][3] = {
        {"$QTEXTMODE", "70", "0"},       {"$TEXTSIZE", "40", "2.5"},
        {"$TEXTSTYLE", "7", "ZEMBRAL"},  {"$CLAYER", "8", "0"},
        {"$CELTYPE", "6", "Continuous"}, {"$THICKNESS", "40", "0.0"},
        {"$DIMSTYLE", "2", "ZEMBRAL_D"}, {"$DIMSCALE", "40", "1.0"},
        {"$DIMASZ", "40", "3.0"},        {"$DIMDLI", "40", "3.0"},
        {"$DIMRND", "40", "0.0"},        {"$DIMDLE", "40", "3.0"},
        {"$DIMEXE", "40", "3.0"},        {"$DIMLIM", "70", "0"},
        {"$DIMTIH", "70", "0"},          {"$DIMTOH", "70", "0"},
        {"$DIMTAD", "70", "1"},          {"$DIMBLK", "1", "Oblique"},
        {"$DIMPOST", "1", " "},          {"$DIMLFAC", "40", "1.0"},
        {"$DIMTOFL", "70", "1"},         {"$DIMTVP", "40", "0.0"},
        {"$DIMTIX", "70", "0"},          {"$DIMCLRD", "70", "256"},
        {"$DIMCLRE", "70", "256"},       {"$DIMCLRT", "70", "256"},
        {"$DIMJUST", "70", "0"},         {"$DIMDEC", "70", "2"},
    };
    for (const auto& s : kSettings) {
        DxfGroup(9, s[0]);
        DxfGroup(atoi(s[1]), s[2]);
    }
    DxfGroup(9, "$DIMTXSTY");
    DxfGroup(7, font.c_str());
    // Above every handle of the file, so that a reader gives the entities it adds new handles.
    PutHandleSeed();
    DxfGroup(0, "ENDSEC");

    DxfGroup(0, "SECTION");
    DxfGroup(2, "TABLES");
    DxfGroup(0, "TABLE");
    DxfGroup(2, "LTYPE");
    DxfGroup(5, "5");
    DxfGroup(100, "AcDbSymbolTable");
    DxfGroup(70, "1");
    DxfGroup(0, "LTYPE");
    DxfGroup(5, "16");
    DxfGroup(100, "AcDbSymbolTableRecord");
    DxfGroup(100, "AcDbLinetypeTableRecord");
    DxfGroup(2, "Continuous");
    DxfGroup(70, "0");
    DxfLine("3");  // this group code stands without its leading blank
    DxfLine("Solid line");
    DxfGroup(72, "65");
    DxfGroup(73, "0");
    DxfGroup(40, "0.0");
    DxfGroup(0, "LTYPE");
    DxfGroup(5, "63");
    DxfGroup(100, "AcDbSymbolTableRecord");
    DxfGroup(100, "AcDbLinetypeTableRecord");
    DxfGroup(2, "DASHED");
    DxfGroup(70, "64");
    DxfGroup(3, "dashed line");
    DxfGroup(72, "65");
    DxfGroup(73, "2");
    DxfGroup(40, "3.0");
    DxfGroup(49, "2.0");
    DxfGroup(49, "-1.0");
    DxfGroup(0, "LTYPE");
    DxfHandle();  // a handle of its own: one shared with DASHED would hide one of the two
    DxfGroup(100, "AcDbSymbolTableRecord");
    DxfGroup(100, "AcDbLinetypeTableRecord");
    DxfGroup(2, "CENTER");
    DxfGroup(70, "0");
    DxfGroup(3, "Center");
    DxfGroup(72, "65");
    DxfGroup(73, "4");
    DxfGroup(40, "8.0");
    DxfGroup(49, "5.0");
    DxfGroup(49, "-1.0");
    DxfGroup(49, "1.0");
    DxfGroup(49, "-1.0");
    DxfGroup(0, "ENDTAB");

    DxfGroup(0, "TABLE");
    DxfGroup(2, "LAYER");
    DxfGroup(5, "2");
    DxfGroup(100, "AcDbSymbolTable");
    DxfGroup(70, " 1");
    DxfGroup(0, "LAYER");
    DxfGroup(5, "10");
    DxfGroup(100, "AcDbSymbolTableRecord");
    DxfGroup(100, "AcDbLayerTableRecord");
    DxfGroup(2, "0");
    DxfGroup(70, "0");
    DxfGroup(62, "7");
    DxfGroup(6, "CONTINUOUS");
    DxfGroup(0, "ENDTAB");

    DxfGroup(0, "TABLE");
    DxfGroup(2, "STYLE");
    DxfGroup(5, "3");
    DxfGroup(100, "AcDbSymbolTable");
    DxfGroup(70, "2");
    DxfGroup(0, "STYLE");
    DxfGroup(5, "11");
    DxfGroup(100, "AcDbSymbolTableRecord");
    DxfGroup(100, "AcDbTextStyleTableRecord");
    DxfGroup(2, "ZEMBRAL");
    DxfGroup(70, "0");
    DxfGroup(40, "2.5");
    DxfGroup(41, "0.7");
    DxfGroup(50, "15.0");
    DxfGroup(71, "0");
    DxfGroup(42, "2.5");
    DxfGroup(3, font.c_str());
    DxfGroup(0, "ENDTAB");
    DxfGroup(0, "ENDSEC");

    DxfGroup(0, "SECTION");
    DxfGroup(2, "ENTITIES");
    DxfCode(0);
}
