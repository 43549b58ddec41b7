// Title-block frames of forms 3 to 6 and the margin columns beside the binding edge: fixed
// line tables drawn by one painter on the screen, a printer or into DXF.
#pragma once

#include <cstdint>
#include <span>

#include "platform/dc.h"

// One ruled line of a title block, in mm from the block's corner at the page's bottom right:
// a horizontal line at height `at` from x `from` to x `to` (x measured leftward from the right
// edge), or a vertical line at x `at` from height `from` to height `to`.
struct TitleLine {
    bool horizontal;
    std::int16_t at;
    std::int16_t from;
    std::int16_t to;
};

// The grid of a form (3, 4, 5, 6); empty for another number.
std::span<const TitleLine> TitleBlockLines(int form);

// The device point of a title-block point (x leftward from page.right, y upward from
// page.bottom, in mm): (R - trunc(x u), B - trunc(y u)).
POINT TitleBlockPoint(const RECT& page, double x, double y);

// Line style of the frames and margins: DXF layer "Ramka" always; in DXF continuous lines of
// 0.25 mm, on the display pen 2, on a printer pen 4 (left selected).
void SelectFrameLineStyle(Dc* dc);

// Draws the grid of a form with the frame line style (no margin columns).
void DrawTitleBlockGrid(Dc* dc, const RECT& page, int form);

// Where the margin columns stand and what they hold.
struct MarginPlace {
    int format = 1;                  // the set's format (gFormatK for the product set)
    bool landscape = false;          // gDoc.landscape
    bool portrait = true;            // gDoc.portrait
    bool firstGeneralSheet = false;  // sheet 1 of the general data: the "Согласовано" table
};

// Width in mm of the DXF sheet outline measured leftward from the frame's right side: 185 (A4
// portrait), 285 (A4 landscape), 292 (A3 portrait of the working drawings; 285 in the product
// set) and 395 (A3 landscape). The margin columns take the working drawings' widths in both sets.
int DxfOutlineWidthMm(int format, bool landscape, bool productSet);

// The margin columns "Инв. N подл", "Подпись и дата", "Взам. инв. N" and, on the first
// general-data sheet, the "Согласовано" table: along the top edge for A4 landscape and A3
// portrait, rotated along the left edge otherwise. The heading "Согласовано" is not printed.
void DrawSheetMarginAt(Dc* dc, const RECT& page, const MarginPlace& place);

// The title blocks with the margin columns when [PARAM] DopShtamp is set. Form 4 first sets a
// device's text alignment to centre/baseline.
void DrawShtampFrameAt(Dc* dc, const RECT& page, int form, const MarginPlace& place);
