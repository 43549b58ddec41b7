// The general data of both sets: the sheet list of the working drawings, the list of referenced
// and attached documents, their table frames, the places of their rows on A4 and A3 sheets, and
// the sheet generators.
#pragma once

#include <string>
#include <vector>

#include "output/sheet_generators.h"
#include "records/input_records.h"
#include "records/results_file.h"

// The frames of the two list tables, 185 mm wide: left edge x, planned bottom y, the top n
// reserved rows (plus the 15-mm head unless noHead) above y, ruled for m rows.
void DrawSheetListHead(Dc* dc, int x, int y, float rowHeight, int n, int m, int noHead);
void DrawDocListHead(Dc* dc, int x, int y, float rowHeight, int n, int m, int noHead);

// One row of a list: the sheet list's sheet, name and note, or the documents list's designation,
// name (one or two lines) and note; a heading row stands centred in the name column.
struct ListRow {
    std::string first;  // sheet or designation
    std::string name;
    std::string name2;  // second line of a two-line name
    std::string note;
    bool heading = false;
    bool product = false;  // a cage or mesh row of the documents list
};

// Where a sequence number stands: the sheet of the document (from 1), the column (0 left, 1 the
// right A3 column) and the row in it. A4: 25 rows on the first sheet, 30 on later ones; A3: 32
// and 27 on the first sheet, 32 and 32 on later ones.
struct ListSlot {
    int sheet = 1;
    int column = 0;
    int row = 0;
};
ListSlot SlotOfSequence(int seq, bool a3);
// The first sequence number of a sheet's window and of its right column.
int FirstSequenceOf(int sheet, bool a3);
int ColumnCapacity(int sheet, int column, bool a3);

// The rows of the working drawings' sheet list, from the register and the records.
std::vector<ListRow> SheetListRows(const DOCREG& reg, const BALKAARM* beams, int beamCount,
                                   const KOLONARM* columns, int columnCount, bool a3, bool printer);
// The documents list of the working drawings (standards, then the attached products).
std::vector<ListRow> DocListRows(bool a3, bool printer);
// The documents list of the product set.
std::vector<ListRow> KzhiListRows(bool a3);

// The sequence number at which the documents list begins on A3 after `sheetListRows` rows: four
// rows below them in the same column when that column keeps more than five free rows, else at
// the next column (two rows down in a right-hand column, four in a left one).
int A3DocListStart(int sheetListRows);
// The number of the sheets of the working drawings' general data for the lists' rows; with the
// notes on the last A3 sheet when they share it.
int KzhGeneralDataSheets(int sheetListRows, int docListRows, bool a3);
// The same for the register: the sheets, the rows of both lists with their gaps and the sheet of
// the documents list's beginning, with the documents list of the loaded products.
int KzhGeneralDataPlan(int sheetListRows, bool a3, int* listRows, int* docListSheet);

SheetStatus DrawGeneralDataKzhA4(Dc* dc, const SheetPage& page);
SheetStatus DrawGeneralDataKzhA3(Dc* dc, const SheetPage& page);
SheetStatus DrawGeneralDataKzhiA4(Dc* dc, const SheetPage& page);
SheetStatus DrawGeneralDataKzhiA3(Dc* dc, const SheetPage& page);
