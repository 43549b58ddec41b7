// The DXF file of one sheet: its name, opening, the fixed prologue, entity lines and the trailer.
#pragma once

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

// A name made safe for a file name: path separators, drive colons and control characters become
// "_", and so does a dot that follows a dot (no ".." remains); an empty name becomes "_".
std::string SafeFileStem(const std::string& name);

// Path of the DXF file of sheet `sheet`: in the folder of the results file `resultPath`, named
// "%dKG_%s" (working drawings) or "%dKGI_%s" (product set, `productSet`) with the sheet number and
// the project name (the results file's name without extension, made safe), extension ".DXF".
std::string DxfFilePath(const std::string& resultPath, bool productSet, int sheet);

// Opens `path` for writing into gDraw.dxfFile (closing a file left open), restarts the entity
// handles and writes the prologue for sheet format `format` (1 A4, 2 A3). Returns 1. When the
// file cannot be created: the error box "Файл %s \n не может быть открыт." with the path, then
// DxfOpenError; the prologue is not written and gDraw.dxfFile stays null.
int OpenDxfFileAt(const std::string& path, int format);

// Writes the prologue (header, tables, start of the entities) to gDraw.dxfFile.
void WriteDxfHeader(int format);

// Ends the sheet's file: "ENDSEC", " 0", "EOF", and closes it. Nothing when no file is open.
void WriteDxfTrailer();

// ---- Entity lines (for the primitives): every line ends with CR LF --------------------------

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
