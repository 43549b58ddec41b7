// The DXF file of one sheet: its name, opening, the fixed prologue, entity lines and the trailer.
#include "graphics/dxf_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/helpers.h"
#include "graphics/draw_state.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"

namespace {

constexpr char kEol[] = "\r\n";
constexpr int kFileOpenErrorString = 29001;
// The table handles of the prologue end at 63 (hexadecimal); the running handles follow.
constexpr uint32_t kFirstRunningHandle = 0x64;

void Put(const char* text) {
    if (!gDraw.dxfFile) return;
    fputs(text, gDraw.dxfFile);
    fputs(kEol, gDraw.dxfFile);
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

int OpenDxfFileAt(const std::string& path, int format) {
    if (gDraw.dxfFile) {
        fclose(gDraw.dxfFile);
        gDraw.dxfFile = nullptr;
    }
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

void WriteDxfTrailer() {
    if (!gDraw.dxfFile) return;
    Put("ENDSEC");
    Put(" 0");
    Put("EOF");
    fclose(gDraw.dxfFile);
    gDraw.dxfFile = nullptr;
}

void DxfCode(int code) {
    char buf[16];
    snprintf(buf, sizeof(buf), " %d", code);
    Put(buf);
}

void DxfLine(const char* text) { Put(text); }

void DxfGroup(int code, const char* value) {
    DxfCode(code);
    Put(value);
}

void DxfReal(int code, double value) {
    char buf[64];
    snprintf(buf, sizeof(buf), "%f", static_cast<double>(static_cast<float>(value)));
    DxfGroup(code, buf);
}

void DxfInt(int code, int value) {
    char buf[16];
    snprintf(buf, sizeof(buf), "%d", value);
    DxfGroup(code, buf);
}

void DxfHandle() {
    char buf[16];
    snprintf(buf, sizeof(buf), "%X", static_cast<unsigned>(gDraw.dxfNextHandle++));
    DxfGroup(5, buf);
}

void WriteDxfHeader(int format) {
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
