// The general notes of the working drawings: the numbered notes chosen by what the floor holds,
// as a sheet of their own or in the free part of the last A3 general-data sheet.
#pragma once

#include <vector>

#include "output/sheet_generators.h"
#include "records/results_file.h"

// One line of a note: its string, and whether it is stretched to the common width in DXF.
struct NoteLine {
    int text;
    bool stretched;
};
// The notes of the floor (cages, welded meshes or separate bars, columns), each a list of lines,
// in the wording of a printer or of the screen and DXF.
std::vector<std::vector<NoteLine>> GeneralNotesOf(bool printer);

// Writes the notes with their heading from the area's left edge and top; with `ownSheet` also
// opens the sheet's DXF file and writes the title-block texts of its own sheet.
void DrawGeneralNotes(Dc* dc, const RECT& area, const BeamAll& all, int ownSheet);

// The generator of the notes' own sheet.
SheetStatus DrawGeneralNotesSheet(Dc* dc, const SheetPage& page);
