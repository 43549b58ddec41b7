// The input scheme "Расчетная схема": nodes, columns, beams, walls, slabs with their holes, their
// marks, the coordinate axes with their bubbles and two dimension chains, drawn through a Dc.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/dc.h"
#include "records/input_records.h"

// The floor a scheme is drawn from: each array with its own length. An absent (null) array
// draws nothing, whatever its count says.
struct ShemaArrays {
    const UZEL* uzel = nullptr;
    int nUzel = 0;
    const KOLON* kolon = nullptr;
    int nKolon = 0;
    const BALKA* balka = nullptr;
    int nBalka = 0;
    const STENA* stena = nullptr;
    int nStena = 0;
    const PLITA* plita = nullptr;
    int nPlita = 0;
    const DIRA* dira = nullptr;
    int nDira = 0;
    const OSI* osi = nullptr;  // null: no axes
};

// The working element arrays of the input editors with the counts the scheme window passes (node,
// column and hole counts of the input header, generated beam, wall and slab counts), each count
// limited to the records its array really holds, and gOsi.
ShemaArrays WorkingShemaArrays();

// The drawing state of one scheme, filled by DrawShema and read by the painters.
struct SHEMSTATE {
    std::int32_t printing = 0;  // 1 on a printer
    std::int32_t noAxes = 0;    // 1 when the axes layer is off in the view
    std::int32_t nUzel = 0, nKolon = 0, nBalka = 0, nStena = 0, nPlita = 0, nDira = 0;
    std::int32_t selected = -1;  // the element to highlight in the running painter's kind
    std::vector<UZEL> uzel;      // private copy of the nodes, shifted with the plan
    OSI osi{};                   // private copy of the axes, shifted with the plan
    const KOLON* kolon = nullptr;
    const BALKA* balka = nullptr;
    const STENA* stena = nullptr;
    const PLITA* plita = nullptr;
    const DIRA* dira = nullptr;
    std::int32_t hAxes = 0, vAxes = 0;             // axes in each direction (at most kMaxAxes)
    float xMax = 0, xMin = 0, yMax = 0, yMin = 0;  // m
    float width = 0, height = 0;                   // m, the plan size the fit used
    float scale = 0;                               // pixels per metre
    std::int32_t originX = 0, originY = 0;         // device point of (xMin, yMin)
    std::int32_t axisTextMax = 0;
    std::int32_t axisTextHeight = 0;
    float dimMarginX = 0, dimMarginY = 0;
    float axisMarginX = 0, axisMarginY = 0;
    SIZE sampleW;  // extent of "W" in the scheme font
    RECT rect;
    // Node lookups: index of the node of a number (the last when several share it), and the
    // node indexes ordered by X and by Y for the nearest node along a member's line.
    std::unordered_map<std::int16_t, int> nodeByNumber;
    std::vector<int> nodesByX, nodesByY;
};
extern SHEMSTATE gShemState;

// The style of one layer.
struct SHEMSTYLE {
    COLORREF colour = 0;
    COLORREF selColour = 0;
    DcFont font;
    DcFont vfont;  // turned by 90 degrees, for texts along vertical lines
};

// A painter of one layer slot.
using ShemPainter = void (*)(Dc& dc, COLORREF colour, COLORREF selColour, const DcFont& font,
                             const DcFont& vfont);
extern const ShemPainter gShemPainters[12];

void DrawShemaUzel(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);
void DrawShemaUzelNumbers(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);
void DrawShemaKolon(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);
void DrawShemaKolonMarks(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);
void DrawShemaBalka(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);
void DrawShemaBalkaMarks(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);
void DrawShemaStena(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);
void DrawShemaStenaMarks(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);
void DrawShemaPlita(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);
void DrawShemaPlitaMarks(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);
void DrawShemaAxes(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);
void DrawShemaDims(Dc&, COLORREF, COLORREF, const DcFont&, const DcFont&);

// Fits the plan extents of gShemState into the rectangle: scale, originX and originY.
void FitShema(const RECT& rect, std::int32_t* originX, std::int32_t* originY);

// Draws the scheme of `in` in `view` (gShemView) into the rectangle, enlarged and shifted by the
// zoom and the scroll positions of the scheme window, with the layers of gShemLayers, the
// colours and font of [SHEMA]; `selected` is the highlighted element of views 6, 7 and 10.
void DrawShema(Dc& dc, const RECT& rect, const ShemaArrays& in, std::int16_t view,
               std::uint16_t selected);

// A dimension value as the chains print it: metres to 3 decimals, trailing zeros dropped.
void FormatShemDim(float value, char* out, int size);

// The scheme on one printer page (the device's caps give the page, its size in millimetres and
// the paper): the frame with the binding margin in a solid black pen of width 4, the print state
// (gShemPortrait, gShemFrame, gShemTitlePos, gShemPixPerMm), then DrawShema in the frame above the
// title band. Starting and ending the page is the caller's.
void PrintShema(Dc& dc, const ShemaArrays& in, std::int16_t view, std::uint16_t selected);
