// What every sheet generator shares: pens and DXF widths by device kind, the font scope, text
// anchoring, the text-width rule, the diameter sign and the rows of a specification table.
#pragma once

#include <cstdint>

#include "platform/dc.h"

// ---- Device kinds and lines --------------------------------------------------------------------

// A device whose TECHNOLOGY is the display; every other device counts as a printer. Null (DXF)
// is neither.
bool IsDisplayDc(Dc* dc);
bool IsPrinterDc(Dc* dc);

// A line style by device kind: the pen of the display, the pen of a printer, and the DXF width
// (mm) and line type written instead when there is no device.
struct LineStyle {
    const DcPen* display;
    const DcPen* printer;
    float dxfWidth;
    std::int16_t dxfLineType;
};

// Selects the pen of the device's kind (left selected), or sets the DXF width and line type.
void UseLineStyle(Dc* dc, const LineStyle& style);

// The styles the sheets use most: thin (texts, leaders, table rows: pen 1, DXF 0 mm), frame
// (pen 2 / pen 4, 0.25 mm), thick (pen 2 / pen 6, 0.5 mm), dashed (dotted / dashed pen, DXF
// line type 1).
LineStyle ThinLine();
LineStyle FrameLine();
LineStyle ThickLine();
LineStyle DashedLine();

// ---- Fonts and text anchoring ------------------------------------------------------------------

// A text block's font: gDraw.font (or the symbol font) with the height, the angle (tenths of a
// degree, 900 for texts turned upward) and, when given, the weight written into it; on a device
// the font is created and selected, and the scope's end selects the previous font back (the
// created one goes with it). In DXF the text angle is set to angle / 10 instead.
class FontScope {
public:
    FontScope(Dc* dc, int height, int angleTenths = 0, int weight = -1, bool symbol = false);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    Dc* dc_;
    DcFont previous_;
};

// Where a text's point lies: on the baseline at its left end, at its middle or at its right end.
enum class TextAnchor { BaselineLeft, BaselineCentre, BaselineRight };

// DXF justification 0, 1 or 2, or the device alignment TA_LEFT / TA_CENTER / TA_RIGHT with
// TA_BASELINE.
void SetTextAnchor(Dc* dc, TextAnchor anchor);
// SetTextAnchor, then the text at the point.
void DrawAnchoredText(Dc* dc, int x, int y, const char* text, TextAnchor anchor);

// The width of a text: measured with the selected font on a device, (characters + 1) x height x
// 0.4 in DXF.
int TextWidth(Dc* dc, const char* text, int height);
// The height a text of the layout's height gDraw.textH1 takes on the sheet: the font's height on a
// device, the written text height in DXF.
int DrawnTextHeight(Dc* dc);

// ---- The diameter sign -------------------------------------------------------------------------

// The diameter sign as a text: the character 0xC6 of the symbol font on a device (drawn as
// U+2205), "\U+2205" in DXF.
const char* DiameterSignText(Dc* dc);
// The sign at the point with the current anchoring: on a device in the symbol font of the
// drawing font's height (the drawing font selected back afterwards). Returns its width.
int DrawDiameterSign(Dc* dc, int x, int y, int height);
// The sign followed by `text` starting at x (left-aligned on the baseline).
void DrawDiameterText(Dc* dc, int x, int y, const char* text, int height);

// ---- Specification rows ------------------------------------------------------------------------

// `mm` millimetres of the sheet in device units, truncated.
int MmUnits(double mm);

// The baseline of row k of a sheet's specification: box bottom - (first-row offset - k x row
// unit) x units per mm, offsets and unit in mm.
int SpecRowBaseline(const RECT& specBox, int firstRowOffsetMm, int k, float rowUnitMm);

// The texts of one row of a specification table: each is drawn when not null, centred at 8, 45,
// 145, 158 and 175 mm from the table's left edge, the name left-aligned at 78 mm (after the
// diameter sign when `diameterSign`), or a group head centred and underlined at 107 mm.
struct SpecRowTexts {
    const char* position = nullptr;
    const char* designation = nullptr;
    const char* name = nullptr;
    bool diameterSign = false;
    const char* groupHead = nullptr;
    const char* count = nullptr;
    const char* mass = nullptr;
    const char* note = nullptr;
};
// Draws the row on DXF layer "Text" with the font height `height`.
void DrawSpecRow(Dc* dc, int tableLeft, int baseline, int height, const SpecRowTexts& row);

// A bar position's row: the position number (with "*" when it is a listed detail), the
// diameter sign and "%g %s %s L=%g" (diameter, class, standard, length), the count and the unit
// mass "%4.2f" of (d/2)^2 x length x the steel mass factor.
struct BarSpecRow {
    int position = 0;
    bool listed = false;
    float diameter = 0;
    const char* steelClass = "";
    const char* standard = "";
    float length = 0;
    int count = 0;
};
void DrawBarSpecRow(Dc* dc, int tableLeft, int baseline, int height, const BarSpecRow& row);
// Mass in kg of one bar of diameter d and length l (mm).
float BarUnitMass(float diameter, float length);
