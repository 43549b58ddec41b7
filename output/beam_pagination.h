// Pagination of the beam documents of the working drawings: for every designed beam the number of
// sheets of its document and the sheets that carry its specification and its steel bill, from its
// spans, the sheet format and the sizes of the two tables; then the after-design check adjusts
// the beams' top covers for the drawings.
#pragma once

#include <cstdint>

#include "records/beam_records.h"
#include "records/input_records.h"

// The sheets of one beam document.
struct BalkaSheets {
    int32_t sheetCount;
    int32_t specSheet;  // 1-based sheet of the document carrying the specification's first rows
    int32_t billSheet;  // 1-based sheet carrying the steel bill
    int32_t specSheets = 1;  // sheets the specification runs over, from specSheet on
};

// The rows of a specification that one sheet holds: in the box over the title block of an A4
// sheet or beside the lone span of an A3 sheet, and on an A3 sheet without spans, whose table
// stands at the top of the page.
inline constexpr int32_t kSpecRowsBoxed = 25;
inline constexpr int32_t kSpecRowsFreeA3 = 32;

// The sheets of a beam of `spans` spans whose specification has `specRows` rows and whose steel
// bill has `billColumns` columns, on A4 (one span a sheet) or A3 (two spans a sheet). `noteRows`
// (0 or 1) of the rows is the note on the starred positions, drawn under the table's last row:
// it counts where the table meets the bill, not among the rows a sheet holds. A specification
// longer than its sheet holds goes on over the following sheets.
BalkaSheets BalkaSheetsFor(int32_t spans, int32_t specRows, int32_t billColumns, bool a3,
                           int32_t noteRows = 0);

// The rows of a specification that sheet `sheet` of a beam document carries.
struct BalkaSpecPart {
    int32_t first = 0;    // index of its first row
    int32_t rows = 0;     // 0: the sheet carries none
    bool last = false;    // the specification's last part (the note on starred positions)
    bool beside = false;  // beside the lone span of an A3 sheet
};
// `rows` are the table's rows without the note; `specSheet` as the pagination gave it.
BalkaSpecPart BalkaSpecPartOn(int32_t spans, int32_t rows, int32_t specSheet, int32_t sheet,
                              bool a3);

// An A4 sheet of the beam document that carries tables (drawn upright): every sheet from the
// first that carries the specification or the bill on.
bool IsBalkaTableSheetA4(const BALKAARM& beam, int32_t sheet);

// The columns of the beam's steel bill: its bar diameters with steel, one total column per steel
// class and the grand total.
int32_t CountBillColumns(const BALKAARM& arm, const BEAMSPAN* spans, const BEAMSUPPORT* supports,
                         int supportCount);

// The rows of the beam's specification as the pagination counts them: the beam and its groups,
// the materials, and the note on the starred positions when there is one.
int32_t CountSpecRows(const BALKAARM& arm, const BEAMSPAN* spans, const BEAMSUPPORT* supports,
                      int supportCount);

// Paginates the gDesBalkaArmCount beams of `beams` with the format gFormat: every beam's four
// sheet fields are cleared first; each beam whose results load and whose first span was designed
// gets its sheets, the first of each number only. Then the after-design check raises the top
// covers where the slab reinforcement crossing a beam needs more (the working nodes, beams and
// slabs are passed on to it). The loaded beam results are then those of the last paginated beam.
void PaginateBalkaDocuments(BALKAARM* beams, const UZEL* nodes, const BALKA* beamElements,
                            const PLITA* slabs);
