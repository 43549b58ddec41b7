// The column document: one sheet of a designed column's drawing, specification and steel bill,
// with the steel tally and the row count of its specification and the texts of its title block.
#pragma once

#include <array>

#include "output/beam_tallies.h"
#include "output/sheet_generators.h"
#include "records/column_records.h"
#include "records/input_records.h"

// The steel of one column by steel class: one block of 25 rows per class, the blocks in
// ascending order of the class index. It lives only while the sheet is drawn.
struct KolonTally {
    std::array<ARMMASS, 50> rows{};
    int classes = 1;
};

// The tally of the column's longitudinal and transverse masses by the diameters of its record.
KolonTally BuildKolonTally(const COLUMNRES& res, const KOLONARM& arm);

// The number of rows of the column's specification frame for the reinforcement kind
// (`barsFlag` 0 flat cages, else separate bars).
int KolonSpecRowCount(const COLUMNRES& res, int barsFlag);

// The number of the last distinct bar position of a separate-bar column: 1 for the main bars,
// one more for additional row bars of another diameter, one more for intermediate bars whose
// diameter is neither of those. The ties take the numbers after it.
int KolonLastBarPosition(const COLUMNRES& res);

// One sheet of the column document of gCurKolon, sheet gCurSheet, format gFormat.
SheetStatus DrawKolonDocument(Dc* dc, const SheetPage& page);

// Registers the column document in the generator table.
void RegisterColumnSheets();
