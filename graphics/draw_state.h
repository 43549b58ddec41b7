// The drawing state of every drawing: pens and brushes, fonts, page scale and the DXF settings.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/dc.h"

// DXF layers; the layer's name is string 10050 + index.
constexpr int16_t LAYER_RAMKA = 0;
constexpr int16_t LAYER_DIMENSION = 1;
constexpr int16_t LAYER_VYNOSKI = 2;
constexpr int16_t LAYER_BETON = 3;
constexpr int16_t LAYER_ARMATURA = 4;
constexpr int16_t LAYER_SPECIFICATION = 5;
constexpr int16_t LAYER_DETAIL = 6;
constexpr int16_t LAYER_DETAIL_T = 7;
constexpr int16_t LAYER_REPORT = 8;
constexpr int16_t LAYER_AXIS = 9;
constexpr int16_t LAYER_TEXT = 10;
constexpr int16_t LAYER_KARKAS = 11;
constexpr int16_t LAYER_KARKAS_T = 12;
constexpr int16_t LAYER_SETKA = 13;
constexpr int16_t LAYER_SETKA_T = 14;
constexpr int kLayerCount = 15;
constexpr int kLayerNameStringBase = 10050;

// DXF line types of LINE entities (`gDraw.lineType`); any other value writes no line type.
constexpr int16_t LT_CONTINUOUS = 0;
constexpr int16_t LT_DASHED = 1;
constexpr int16_t LT_CENTER = 2;

// DXF text justification (`gDraw.textAlign`).
constexpr int16_t DXF_ALIGN_LEFT = 0;
constexpr int16_t DXF_ALIGN_CENTER = 1;
constexpr int16_t DXF_ALIGN_RIGHT = 2;
constexpr int16_t DXF_ALIGN_FIT = 5;

// The pens and brushes of a drawings window, made by MakeDrawPens(0) in this order.
struct DRAWPENS {
    DcPen penDot;                              // dotted, width 1, drawing colour
    DcPen penDash;                             // dashed, width 1
    DcPen penDashDot;                          // dash-dot, width 1
    DcPen pen1, pen2, pen3, pen4, pen6, pen8;  // solid, width as named, drawing colour
    DcPen penWhite1, penWhite2, penWhite4;     // white inside-frame pens
    DcBrush brushWhite;                        // solid white
    DcBrush brushColor;                        // solid, drawing colour
    DcBrush brushHatch;                        // back-diagonal hatch, drawing colour
    DcBrush brushPattern;  // pattern brush of bitmap 260 (the tile is held by the brush)
};

// Plan extents of the floor, written by the plan data of the drawings (metres; depths in mm).
struct DRAWPLAN {
    float planW = 0, planH = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    float elemMax = 0;   // largest plan size of a member, m
    float depthMax = 0;  // largest depth, mm
    float depthMin = 0;  // smallest beam depth, mm
};

struct DRAWSTATE {
    COLORREF color = kColorBlack;        // colour of the pens and coloured brushes (SetDrawColor)
    int16_t textAlign = DXF_ALIGN_LEFT;  // DXF justification, group 72
    int16_t textAngle = 0;               // DXF text rotation in degrees, group 50
    int16_t lineType = LT_CONTINUOUS;    // DXF line type of DrawLine
    float dxfWidths[6] = {0.0f, 0.25f, 0.03f, 0.06f, 0.5f, 0.4f};  // widths in mm for SetDxfWidth
    char dxfFont[40] = "Romans.shx";                               // DXF font file, [FONT] ACADFont
    double dxfTextHeight = 2.5;                                    // mm, [FONT] ACADHeight
    double dxfWidthFactor = 0.7;                                   // [FONT] ACADWidth
    double dxfOblique = 15.0;                                      // degrees, [FONT] ACADOblique
    DRAWPENS pens;
    int16_t dxfTop = 0;                           // added in the DXF Y flip
    int16_t dxfSheetH = 0;                        // sheet height in 0.1 mm for the DXF Y flip
    LOGFONT font = MakeDrawFont("Arial Cyr");     // drawing texts ([FONT] FontDraw)
    LOGFONT fontSymbol = MakeDrawFont("Symbol");  // diameter and degree signs
    int32_t textH1 = 0, textH2 = 0, textH3 = 0, textH4 = 0;  // text heights, device units
    float devScale = 1.0f;     // device factor of the page (1.0 in DXF)
    float unitsPerMm = 10.0f;  // device units per mm of paper (10 in DXF)
    float sizeFactor = 1.0f;   // size factor of texts
    DRAWPLAN plan;
    float paperW = 0, paperH = 0;  // printer paper in inches
    int16_t sheetUpright = 0;      // product-set screen sheet: A4 portrait or A3 landscape
    int32_t savedDc = 0;           // saved state of the printer device context
    RECT page;                     // drawing area inside the frame, device units
    FILE* dxfFile = nullptr;       // the open DXF file of a sheet
    int16_t dxfLayer = LAYER_RAMKA;
    float dxfWidth = 0.0f;          // thickness of lines, arcs and circles, width of polylines, mm
    uint32_t dxfNextHandle = 0x64;  // next entity handle of the open DXF file (hexadecimal)

    static LOGFONT MakeDrawFont(const char* face);
};

extern DRAWSTATE gDraw;

// Mode 0 makes the pens and brushes of gDraw.pens in gDraw.color; mode 1 deletes them in the
// reverse order (they become empty pens and brushes that draw nothing).
void MakeDrawPens(int mode);
void SetDrawColor(COLORREF color);
COLORREF GetDrawColor();

void SetDxfLayer(int16_t layer);
// The name of the current DXF layer ("Ramka" ... "Setka_T"); "0" for an index outside 0 .. 14.
const char* GetDxfLayerName();
void SetDxfWidth(float width);
float GetDxfWidth();

// The 8 × 8 tile of bitmap 260, the pattern of the concrete hatch brush.
const DcBitmap& PatternBitmap260();
