// The DXF file of one sheet: its name, opening, the fixed prologue, entity lines and the trailer.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// Raised when the DXF file of a sheet cannot be created; the DXF batch catches it and abandons
// the export. `code` is 1. The user has been told already (error box) when it arrives.
class DxfOpenError : public std::runtime_error {
public:
    DxfOpenError(const std::string& message, int code = 1)
        : std::runtime_error(message), code(code) {}
    int code;
};

// Path of the DXF file of sheet `sheet`: in the folder of the results file `resultPath`, named
// "%dKG_%s" (working drawings) or "%dKGI_%s" (product set, `productSet`) with the sheet number and
// the project name (the results file's name without extension), extension ".DXF".
std::string DxfFilePath(const std::string& resultPath, bool productSet, int sheet);

// Opens `path` for writing into gDraw.dxfFile (closing a file left open), restarts the entity
// handles and writes the prologue for sheet format `format` (1 A4, 2 A3). Returns 1. When the
// file cannot be created: the error box "Файл %s \n не может быть открыт." with the path, then
// DxfOpenError; the prologue is not written and gDraw.dxfFile stays null.
int OpenDxfFileAt(const std::string& path, int format);

// Opens the DXF file of sheet `sheet` beside the results file of the open project (gResultPath):
// the working drawings' or, with `productSet`, the product set's name; prologue for `format`.
int OpenDxfFile(int sheet, bool productSet, int format);

// Writes the prologue (header, tables, start of the entities) to gDraw.dxfFile and restarts the
// entity handles. The header's $HANDSEED is filled in by the trailer.
void WriteDxfHeader(int format);

// Ends the sheet's file: "ENDSEC", " 0", "EOF", fills in $HANDSEED with the next free handle
// and closes it. Nothing when no file is open.
void WriteDxfTrailer();

// ---- Entity lines (for the primitives): every line ends with CR LF --------------------------
// The lines collect in a buffer of the open file and reach it in large blocks and at the trailer.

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
