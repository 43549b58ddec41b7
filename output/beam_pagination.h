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
    int32_t specSheet;  // 1-based sheet of the document carrying the specification
    int32_t billSheet;  // 1-based sheet carrying the steel bill
};

// The sheets of a beam of `spans` spans whose specification has `specRows` rows and whose steel
// bill has `billColumns` columns, on A4 (one span a sheet) or A3 (two spans a sheet).
BalkaSheets BalkaSheetsFor(int32_t spans, int32_t specRows, int32_t billColumns, bool a3);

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
