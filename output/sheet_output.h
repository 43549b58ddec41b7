// Printing and DXF output of the shown sheet and of whole sets: the sheets of the working
// drawings and of the product set in their order, the page start and end of a batch sheet, one
// print job per output and one DXF file per sheet.
#pragma once

#include <string>
#include <vector>

#include "output/page_render.h"
#include "output/print_job.h"

// How an output ended.
enum class OutputStatus {
    Done,       // every sheet went out
    Cancelled,  // the user stopped the print job
    Failed,     // a sheet, the print job or a DXF file failed; the user has been told
    Busy,       // another print or DXF output is running; nothing was done
};

// One sheet of a batch.
struct BatchSheet {
    int row = 0;       // 1 .. 15 in the working drawings, 1 .. 3 in the product set
    int number = 0;    // its number in the set (its DXF file)
    int index = 0;     // the sheet within its document, the section sheet or the top variant
    int element = -1;  // the beam or column (0-based), -1 for none
    bool landscape = false;
    bool plan = false;  // drawn by the working-drawing renderer
};

// The sheets of the set in scope (gPrintMode 3 all, 2 the marked ones), in the batch's order.
std::vector<BatchSheet> ListKzhSheets();
std::vector<BatchSheet> ListKzhiSheets();

// Page start of a batch sheet in portrait or landscape: the page of the device or the DXF frame
// of the set's format into *page.
void BeginKzhSheet(Dc* dc, RECT* page, int landscape);
void BeginKzhiSheet(Dc* dc, RECT* page, int landscape);
// Page end: the texts below the frame and in DXF the outline, the sheet border and the file's
// end (only into a file opened for this sheet). False when the sheet had no file of its own.
bool EndKzhSheet(Dc* dc, int left, int top, int right, int bottom);
bool EndKzhiSheet(Dc* dc, int left, int top, int right, int bottom);

// Draws one batch sheet: its flags and current items, its page, generator, title block and end.
PageStatus RunKzhSheet(Dc* dc, const BatchSheet& sheet, WindowRef owner);
PageStatus RunKzhiSheet(Dc* dc, const BatchSheet& sheet, WindowRef owner);

// The batches: every sheet in scope to the print target as one job, or (`target` null) each into
// its own DXF file.
OutputStatus OutputKzhSheets(const PrintTarget* target, WindowRef owner);
OutputStatus OutputKzhiSheets(const PrintTarget* target, WindowRef owner);

// The shown sheet to the printer (one job of one page) or into its DXF file.
OutputStatus PrintKzhPage(const PrintTarget& target);
OutputStatus PrintKzhiPage(const PrintTarget& target);
OutputStatus WriteKzhPageDxf(WindowRef owner);
OutputStatus WriteKzhiPageDxf(WindowRef owner);
