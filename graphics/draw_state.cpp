// The drawing state: the pen set, the drawing colour and the DXF layer and width selectors.
#include "graphics/draw_state.h"

#include <cstring>

#include "platform/string_table.h"

// Defines the global drawing state and the functions that set its colour, DXF layer and DXF width.
// The setters just store a value in gDraw. MakeDrawPens(0) builds the pens and brushes from the
// stored colour, so SetDrawColor has to come first. The layer number becomes a name when
// GetDxfLayerName looks it up.
DRAWSTATE gDraw;

LOGFONT DRAWSTATE::MakeDrawFont(const char* face) {
    LOGFONT lf;
    strncpy(lf.lfFaceName, face, sizeof(lf.lfFaceName) - 1);
    return lf;
}

// The tile is built on the first call and kept until the program ends, so the returned reference
// stays valid.
const DcBitmap& PatternBitmap260() {
    // A concrete hatch: sparse dots and short strokes in the drawing colour on white.
    static const DcBitmap tile = [] {
        static const char* rows[8] = {
            "#.......", "........", "....#...", "..#.....",
            "........", "......#.", ".#......", "........",
        };
        DcBitmap b;
        b.width = 8;
        b.height = 8;
        for (const char* row : rows) {
            // Pixels are appended row by row, so the '#' at column 4 of row 2 lands at index 2 × 8
            // + 4 = 20.
            for (int x = 0; x < 8; ++x)
                b.pixels.push_back(row[x] == '#' ? kColorBlack : kColorWhite);
        }
        return b;
    }();
    return tile;
}

// A mode other than 0 or 1 changes nothing.
void MakeDrawPens(int mode) {
    DRAWPENS& p = gDraw.pens;
    if (mode == 0) {
        // The colour is read once here; a later SetDrawColor leaves these pens as they are until
        // mode 0 runs again.
        const COLORREF c = gDraw.color;
        p.penDot = CreatePen(PS_DOT, 1, c);
        p.penDash = CreatePen(PS_DASH, 1, c);
        p.penDashDot = CreatePen(PS_DASHDOT, 1, c);
        p.pen1 = CreatePen(PS_SOLID, 1, c);
        p.pen2 = CreatePen(PS_SOLID, 2, c);
        p.pen3 = CreatePen(PS_SOLID, 3, c);
        p.pen4 = CreatePen(PS_SOLID, 4, c);
        p.pen6 = CreatePen(PS_SOLID, 6, c);
        p.pen8 = CreatePen(PS_SOLID, 8, c);
        p.penWhite1 = CreatePen(PS_INSIDEFRAME, 1, kColorWhite);
        p.penWhite2 = CreatePen(PS_INSIDEFRAME, 2, kColorWhite);
        p.penWhite4 = CreatePen(PS_INSIDEFRAME, 4, kColorWhite);
        p.brushWhite = CreateSolidBrush(kColorWhite);
        p.brushColor = CreateSolidBrush(c);
        p.brushHatch = CreateHatchBrush(HS_BDIAGONAL, c);
        p.brushPattern = CreatePatternBrush(PatternBitmap260());
    } else if (mode == 1) {
        // Reverse order of creation; the pattern tile goes with its brush.
        p.brushPattern = DcBrush{};
        p.brushHatch = DcBrush{};
        p.brushColor = DcBrush{};
        p.brushWhite = DcBrush{};
        p.penWhite4 = p.penWhite2 = p.penWhite1 = DcPen{};
        p.pen8 = p.pen6 = p.pen4 = p.pen3 = p.pen2 = p.pen1 = DcPen{};
        p.penDashDot = p.penDash = p.penDot = DcPen{};
    }
}

void SetDrawColor(COLORREF color) { gDraw.color = color; }

COLORREF GetDrawColor() { return gDraw.color; }

// Stores the index unchecked; GetDxfLayerName does the range check.
void SetDxfLayer(int16_t layer) { gDraw.dxfLayer = layer; }

const char* GetDxfLayerName() {
    // The index is signed, so both ends are tested before it is added to the string base: layer 4
    // gives string 10054.
    if (gDraw.dxfLayer < 0 || gDraw.dxfLayer >= kLayerCount) return "0";
    const char* name = FindString(kLayerNameStringBase + gDraw.dxfLayer);
    // A name absent from the string table falls back to "0", the layer that the DXF prologue
    // defines.
    return name ? name : "0";
}

void SetDxfWidth(float width) { gDraw.dxfWidth = width; }

float GetDxfWidth() { return gDraw.dxfWidth; }
