// The DXF file of one sheet: its name, opening, the fixed prologue, entity lines and the trailer.
#include "graphics/dxf_file.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/cp1251.h"
#include "core/helpers.h"
#include "core/project_file.h"
#include "core/string_table.h"
#include "graphics/draw_state.h"

namespace {

constexpr char kEol[] = "\r\n";
constexpr int kFileOpenErrorString = 29001;
// The table handles of the prologue end at 63 (hexadecimal); the running handles follow.
constexpr uint32_t kFirstRunningHandle = 0x64;
// The file's bytes collect in one buffer of this size and reach the disk in blocks of it.
constexpr size_t kBufferSize = size_t{1} << 20;
// $HANDSEED is written with a fixed width, so that the value known only at the end of the sheet
// fits in its place: eight hexadecimal digits hold every 32-bit handle.
constexpr int kSeedDigits = 8;
// Room for one group: the code line and a value line of a number.
constexpr size_t kNumberGroupRoom = 16 + kDxfRealChars + 2;

// The output buffer of the open DXF file. Everything the writer produces is appended here and
// written to the file when the buffer is full and at the trailer.
struct DxfBuffer {
    FILE* file = nullptr;           // the file the buffered bytes belong to
    std::unique_ptr<char[]> bytes;  // kBufferSize bytes once the first file is written
    size_t used = 0;                // bytes waiting in the buffer
    long fileOffset = 0;            // offset in the file of the first buffered byte
    long seedOffset = -1;           // offset in the file of the $HANDSEED value, -1 when none
};

DxfBuffer gBuffer;

// Writes the waiting bytes to their file.
void FlushBuffer() {
    if (gBuffer.used == 0) return;
    if (gBuffer.file) fwrite(gBuffer.bytes.get(), 1, gBuffer.used, gBuffer.file);
    gBuffer.fileOffset += static_cast<long>(gBuffer.used);
    gBuffer.used = 0;
}

// Makes the buffer the one of `file`, whose next byte is at the file's current position.
void BindBuffer(FILE* file) {
    FlushBuffer();
    if (!gBuffer.bytes) gBuffer.bytes = std::make_unique<char[]>(kBufferSize);
    gBuffer.file = file;
    long at = file ? ftell(file) : -1;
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

char* PutEol(char* p) {
    p[0] = '\r';
    p[1] = '\n';
    return p + 2;
}

char* PutCode(char* p, int code) {
    *p++ = ' ';
    p = std::to_chars(p, p + 12, code).ptr;
    return PutEol(p);
}

// One line written as it stands; a line longer than the buffer goes to the file directly.
void Put(const char* text, size_t n) {
    if (!gDraw.dxfFile) return;
    if (n + 2 > kBufferSize) {
        FollowOpenFile();
        FlushBuffer();
        fwrite(text, 1, n, gBuffer.file);
        fwrite(kEol, 1, 2, gBuffer.file);
        gBuffer.fileOffset += static_cast<long>(n + 2);
        return;
    }
    char* p = Room(n + 2);
    memcpy(p, text, n);
    gBuffer.used += PutEol(p + n) - p;
}

// Uppercase hexadecimal digits of `value`; returns the end.
char* PutHex(char* p, uint32_t value) {
    char* end = std::to_chars(p, p + 8, value, 16).ptr;
    for (char* d = p; d < end; ++d) *d = static_cast<char>(toupper(static_cast<unsigned char>(*d)));
    return end;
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
    char* p = Room(kSeedDigits + 2);
    gBuffer.seedOffset = gBuffer.fileOffset + static_cast<long>(gBuffer.used);
    PutSeedDigits(p);
    gBuffer.used += PutEol(p + kSeedDigits) - p;
}

// Writes the rest of the file, puts the next free handle into $HANDSEED and closes the file.
void CloseDxf() {
    FILE* file = gDraw.dxfFile;
    FollowOpenFile();
    FlushBuffer();
    if (gBuffer.seedOffset >= 0 && fseek(file, gBuffer.seedOffset, SEEK_SET) == 0) {
        char digits[kSeedDigits];
        PutSeedDigits(digits);
        fwrite(digits, 1, kSeedDigits, file);
    }
    fclose(file);
    gBuffer.file = nullptr;
    gBuffer.seedOffset = -1;
    gDraw.dxfFile = nullptr;
}

std::string FileOpenMessage(const std::string& path) {
    const char* format = FindString(kFileOpenErrorString);
    std::string shown = Utf8ToCp1251(path);
    std::string text = format ? format : "%s";
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, shown);
    return text;
}

}  // namespace

std::string DxfFilePath(const std::string& resultPath, bool productSet, int sheet) {
    std::filesystem::path result(resultPath);
    std::string name =
        std::to_string(sheet) + (productSet ? "KGI_" : "KG_") + result.stem().string() + ".DXF";
    return (result.parent_path() / name).string();
}

int OpenDxfFileAt(const std::string& path, int format) {
    if (gDraw.dxfFile) CloseDxf();
    // Binary mode with explicit CR LF, so that the bytes are the same on every platform.
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        std::string message = FileOpenMessage(path);
        ErrorBox(nullptr, message.c_str());
        throw DxfOpenError(message, 1);
    }
    gDraw.dxfFile = file;
    WriteDxfHeader(format);
    return 1;
}

int OpenDxfFile(int sheet, bool productSet, int format) {
    std::string result(gResultPath, strnlen(gResultPath, sizeof(gResultPath)));
    return OpenDxfFileAt(DxfFilePath(result, productSet, sheet), format);
}

void WriteDxfTrailer() {
    if (!gDraw.dxfFile) return;
    DxfLine("ENDSEC");
    DxfLine(" 0");
    DxfLine("EOF");
    CloseDxf();
}

size_t FormatDxfReal(double value, char* out) {
    const double widened = static_cast<double>(static_cast<float>(value));
    return std::to_chars(out, out + kDxfRealChars, widened, std::chars_format::fixed, 6).ptr - out;
}

void DxfCode(int code) {
    if (!gDraw.dxfFile) return;
    char* p = Room(16);
    gBuffer.used += PutCode(p, code) - p;
}

void DxfLine(const char* text) { Put(text, strlen(text)); }

void DxfGroup(int code, const char* value) {
    if (!gDraw.dxfFile) return;
    const size_t n = strlen(value);
    if (n + 18 > kBufferSize) {
        DxfCode(code);
        Put(value, n);
        return;
    }
    char* start = Room(n + 18);
    char* p = PutCode(start, code);
    memcpy(p, value, n);
    gBuffer.used += PutEol(p + n) - start;
}

void DxfReal(int code, double value) {
    if (!gDraw.dxfFile) return;
    char* start = Room(kNumberGroupRoom);
    char* p = PutCode(start, code);
    p += FormatDxfReal(value, p);
    gBuffer.used += PutEol(p) - start;
}

void DxfInt(int code, int value) {
    if (!gDraw.dxfFile) return;
    char* start = Room(32);
    char* p = PutCode(start, code);
    p = std::to_chars(p, p + 12, value).ptr;
    gBuffer.used += PutEol(p) - start;
}

void DxfHandle() {
    if (!gDraw.dxfFile) return;
    char* start = Room(32);
    char* p = PutCode(start, 5);
    p = PutHex(p, gDraw.dxfNextHandle++);
    gBuffer.used += PutEol(p) - start;
}

void WriteDxfHeader(int format) {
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
    DxfGroup(10, "0.0");
    DxfGroup(20, "0.0");
    DxfGroup(30, "0.0");
    DxfGroup(9, "$EXTMAX");
    DxfGroup(10, extent);
    DxfGroup(20, extent);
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
