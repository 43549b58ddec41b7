// The texts of title-block forms 3, 4 and 6: each field of its record in its cell, on a screen or
// printer with DrawText, or in DXF centred at a point or fitted between two points.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dc.h"

// How a cell's text goes into DXF.
enum class DxfCellRule : std::uint8_t {
    FitOrCentre,  // fitted between the cell's sides when wider than the test width, else centred
    Centred,      // always centred at the cell's x
    Left,         // always left-aligned at the cell's x moved right by a fifth of the text height
};

// One cell of a title block, in mm measured leftward from the page's right edge and upward from
// its bottom edge.
struct TitleCell {
    int field;        // field number N of TextN in the form's record
    double x1, x2;    // device rectangle: left and right (x1 > x2)
    double y1, y2;    // device rectangle: top and bottom (y1 > y2)
    bool inset;       // 2 device units in from the left edge
    unsigned format;  // DrawText format
    bool lowered;     // moved down by the vertical offset dy
    DxfCellRule rule;
    double testWidth;  // mm, for FitOrCentre
    double dxfX;       // centre, or the left point of Left
    double baseline;   // DXF baseline height
    int dxfPass;       // DXF writing order: by pass, then by field
};

// The cells of form 3, 4 or 6 in field order; empty for another form.
const std::vector<TitleCell>& TitleBlockCells(int form);

// Copies `text` (at most 51 characters) into `buffer` (52 bytes or more) and returns 1 when
// strlen(text) x textH1 (an integer product) x 0.4 is above `width`, else 0.
int FitCellText(const char* text, float width, char* buffer);

// The device writers: the form's record fields in their cell rectangles with the font selected
// by the caller; the device's alignment is restored at the end.
void DrawShtamp3Texts(Dc& dc, const RECT& page);
void DrawShtamp4Texts(Dc& dc, const RECT& page);
void DrawShtamp6Texts(Dc& dc, const RECT& page);
// The DXF writers: TEXT entities on layer "Text" into the sheet's open file.
void WriteShtamp3Dxf(const RECT& page);
void WriteShtamp4Dxf(const RECT& page);
void WriteShtamp6Dxf(const RECT& page);

// The writer of the form (3, 4, 6) by device: DrawShtampNTexts on a device, WriteShtampNDxf
// without one. Form 5 has none.
void WriteTitleBlockTexts(Dc* dc, const RECT& page, int form);

// Formats a text and copies it into a title-block field, cut to the field and terminated.
template <std::size_t N, class... Args>
void SetTitleField(char (&field)[N], const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    const std::size_t n = std::min(std::strlen(text), N - 1);
    std::memcpy(field, text, n);
    field[n] = '\0';
}
