// The sheets of the product set: one cage or mesh on an A4 sheet, up to three on an A3 sheet with
// their common specification table, each with the title texts of the product-set title block.
#pragma once

#include "output/sheet_generators.h"
#include "platform/dc.h"

// The sheet drivers. The A4 drivers draw the cage gCurKarkas or the mesh gCurSetka (from 1), the
// A3 drivers the sheet gCurSheet of the cage or the mesh document. A null device writes the sheet
// into its own DXF file, which the driver opens. A product index or sheet outside the lists
// draws nothing (Nothing).
SheetStatus DrawKarkasSheetA4(Dc* dc);
SheetStatus DrawKarkasSheetA3(Dc* dc);
SheetStatus DrawSetkaSheetA4(Dc* dc);
SheetStatus DrawSetkaSheetA3(Dc* dc);

// The layout of a sheet's specification table: row unit (mm), first-row offset (mm) and rows.
struct ProductTable {
    float rowUnit = 8.0f;
    int firstRowOffset = 50;
    int rows = 7;
};
// The table of an A4 sheet (7 rows, 5 for column cages) and of an A3 sheet that holds `rowsUsed`
// rows in a specification box of `boxHeight` device units: 21 rows or more, so that every row of
// the sheet's products stands inside the table.
ProductTable A4ProductTable(Dc* dc, int baseRows);
ProductTable A3ProductTable(Dc* dc, int boxHeight, int rowsUsed);

// The products of A3 sheet s (from 1) among `count`: [first, end).
struct SheetRange {
    int first = 0;
    int end = 0;
};
SheetRange A3SheetProducts(int sheet, int count);

// Registers the cage and mesh drivers in the generator table.
void RegisterProductSheets();
