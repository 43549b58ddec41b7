// The summary specification and the specification by slabs: their row flows, the layout of the
// flow over the tables of A4 and A3 sheets, and the sheet generators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/sheet_generators.h"
#include "records/input_records.h"
#include "records/product_records.h"
#include "records/results_file.h"

// One row of a specification's flow.
struct SpecFlowRow {
    enum Kind { Head, Item, Concrete } kind = Item;
    // A head: the free rows it needs in its table on A4 and on A3 (0: wherever the flow is);
    // whether a blank row goes before it when its table already holds rows.
    int needA4 = 0;
    int needA3 = 0;
    bool blankBefore = false;
    std::string position, designation, name, count, mass, note;
    bool diameterSign = false;  // the name follows the diameter sign
};

// The length of a detail as the specifications state it, by its shape code: the length its mass
// is of (a plain slab bar with its hooks, a column tie by the length it is cut to).
float DetailLength(const Det& d);

// Where a row of the flow landed: the sheet (from 1), the table on it (0, or 1 the second A3
// table) and the row in that table (from 0).
struct SpecPlace {
    int sheet = 0;
    int table = 0;
    int row = 0;
};

// The capacity of table `table` of sheet `sheet` (both from the start: sheet 1, table 0): A4 25
// rows on the first sheet and 30 on later ones; A3 32 in the first table, 27 (first sheet) or 32
// in the second; one less in the A4 table and the first A3 table when the details note is shown.
int SpecTableCapacity(bool a3, int sheet, int table, bool note);

// The layout of a flow: one place per row and the sheets they fill (at least 1). The register
// counts its sheets with this, so the sheets and the rows drawn cannot disagree.
struct SpecLayout {
    std::vector<SpecPlace> places;
    int sheets = 1;
};
SpecLayout LayOutSpecFlow(const std::vector<SpecFlowRow>& rows, bool a3, bool note);

// The row flows of the two documents from the loaded results (beams' and columns' results are
// read on the way; a damaged record's row carries a note and, with `report`, the damage is named
// once per opened results file; the sheet count does not report).
std::vector<SpecFlowRow> SpecSummaryFlow(const BeamAll& all, const BALKAARM* beams,
                                         const KOLONARM* columns, bool report);
std::vector<SpecFlowRow> SpecPlityFlow();
// Whether the details note stands on the sheets of each document.
bool SpecSummaryNote(const BeamAll& all);
bool SpecPlityNote(const BeamAll& all);
// Sheets of each document, from its flow.
int SpecSummarySheets(const BeamAll& all, const BALKAARM* beams, const KOLONARM* columns, bool a3);
int SpecPlitySheets(const BeamAll& all, bool a3);

// The text of the concrete row for the concrete of the floor, for every concrete kind.
std::string ConcreteText();

// The generators: one sheet (gCurSheet) of either document on an A4 or an A3 sheet.
SheetStatus DrawSpecSummaryA4(Dc* dc, const SheetPage& page);
SheetStatus DrawSpecSummaryA3(Dc* dc, const SheetPage& page);
SheetStatus DrawSpecPlityA4(Dc* dc, const SheetPage& page);
SheetStatus DrawSpecPlityA3(Dc* dc, const SheetPage& page);

// The layout state of a specification sheet while its tables are drawn.
struct SpecSheetState {
    RECT area;         // the table area: left and bottom move with the second A3 table
    int x0 = 0;        // left edge of the current table
    int rows = 0;      // rows the current table holds
    int capacity = 0;  // rows it may hold
    int firstRow = 0;  // baseline of its first row above the area's bottom, mm
    int closed = 0;    // tables closed on the sheet
};
// Closes the current table of an A3 sheet (its frame and, on the first table, the details note)
// and starts the second one when the sheet still has it: 1 then, 0 when the closing table was the
// second one.
int BreakSpecColumn(Dc* dc, SpecSheetState& state, bool firstOfSheet, float rowHeight, bool note,
                    const BeamAll& all, const char* noteText);

// The flow of a damaged beam or column result is reported once per opened results file; the
// reports are counted here for the tests.
int SpecDamageReports();
