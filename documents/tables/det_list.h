// The details list of the working drawings: a dimensioned sketch of every listed detail, in
// table columns 80 mm wide, several side by side on a sheet.
#pragma once

#include <vector>

#include "output/sheet_generators.h"
#include "records/product_records.h"
#include "records/results_file.h"

// The details of the list, in array order: listed ones, except shape 3 and shape 1 without a hook.
std::vector<const Det*> DetListRows();

// The columns of a sheet of a list of n rows: the rows each column shows, the rows its frame
// has, and whether it is the single centred column. A4: 16 rows on the first sheet (two columns
// of 8), 20 on later ones (two of 10); A3: 36 (10, 10, 8, 8) and 40 (four of 10).
struct DetColumn {
    int rows = 0;
    int frame = 0;
};
struct DetSheet {
    int firstRow = 0;  // rows before the sheet
    std::vector<DetColumn> columns;
    bool single = false;
};
DetSheet DetListSheet(int n, int sheet, bool a3);
// The number of sheets of a list of n rows (1 when n is 0: the sheet with its title block).
int DetListSheets(int n, bool a3);

// The frame and head of one column (left x, top y), k rows of height h mm.
void DrawDetListHead(Dc* dc, int x, int y, int k, float h);
// The position and sketch of `det` in row *row of the column whose first row's top is y0.
void DrawDetSketch(Dc* dc, const Det& det, int* row, int y0, int x, float h);

SheetStatus DrawDetListA4(Dc* dc, const SheetPage& page);
SheetStatus DrawDetListA3(Dc* dc, const SheetPage& page);
