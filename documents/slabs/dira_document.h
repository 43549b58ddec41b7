// The holes document of the working drawings: every hole of the floor in a picture of its own,
// two to a sheet on A4, six on the first and eight on every further sheet on A3.
#pragma once

#include "output/sheet_generators.h"
#include "platform/dc.h"
#include "records/input_records.h"

// The cell of one picture on a sheet: its top-left corner and the centre of its hole symbol.
struct DiraCell {
    int left = 0, top = 0;
    int cx = 0, cy = 0;
};

// The pictures of one sheet: the index of its first hole, how many it shows, the cells' height
// H and the grid unit u, and the cells in drawing order.
struct DiraSheetLayout {
    int first = 0;
    int count = 0;
    int H = 0;
    int u = 0;
    DiraCell cells[8];
};

// Lays sheet `sheet` (from 1) of `holes` holes out in the drawing area `area` (the page without
// the title block): A3 when format is 2, else A4 in landscape or portrait.
DiraSheetLayout LayOutDiraSheet(const RECT& area, int format, bool landscape, int sheet, int holes);

// Draws sheet gCurSheet of the holes document of the `holes` array (gDesDiraCount records) and
// writes its title-block texts; a null dc opens the sheet's DXF file and writes into it. Nothing
// when the sheet has no hole.
SheetStatus DrawDiraDocument(Dc* dc, const DIRA* holes);

// Puts the holes document into the page renderers' table.
void RegisterDiraDocument();
