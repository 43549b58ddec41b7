// The cut sections of the working drawings: the profiles and end markers along every cut line on
// the formwork plan, and the section sheets, one section per sheet run.
#pragma once

#include <cstdint>

#include "output/sheet_generators.h"
#include "records/results_file.h"  // DOCREG

// Where a running section sheet (from 1, over the sheets of all sections) lies: the section's
// ordinal among the counted sections (from 1, Y list first) and its sheet within the section
// (from 1). The register's sheets of the sections are walked in order, so that a section without
// sheets is passed over; 0 and 0 when the running sheet lies beyond them.
struct RazrezSheetPlace {
    int32_t section = 0;
    int32_t sheet = 0;
};
RazrezSheetPlace FindRazrezSheet(const DOCREG& reg, int32_t running);

// The number of the running section sheet in the set (and of its DXF file): the formwork plan's
// sheet plus the running sheet.
int32_t RazrezSheetNumber(const DOCREG& reg, int32_t running);

// The generator of the formwork plan's profiles (gDoc.formwork) and of the section sheet
// gCurRazrez (gDoc.razrez), from the plan records and plan of the page.
SheetStatus DrawRazrezDocument(Dc* dc, const SheetPage& page);

// Puts the generator into the renderers' table.
void RegisterSectionDocuments();
