// Page set-up of a sheet for the screen, a printer and a DXF file: the page rectangle, the sheet
// frame, device units per millimetre, the four text heights and the size factors in gDraw.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "platform/ui.h"

// Sheet format codes: 1 A4 and 2 A3 come from the settings and the paper; A2 and A1 only from a
// printer's paper.
constexpr int kFormatA4 = 1;
constexpr int kFormatA3 = 2;
constexpr int kFormatA2 = 3;
constexpr int kFormatA1 = 4;

// Format code of the paper in the printer (0 on the screen, in DXF and after a refused paper).
extern std::int32_t gPrinterFormat;
// 1 when the sheet last shown on the screen is bound on the left (A4 portrait, A3 landscape),
// 0 when bound on the top; set on the screen only.
extern std::int16_t gScreenSheetNormal;

// Messages of the printer paper checks.
constexpr int kPaperNotSupported = 10218;
constexpr int kPaperLargerThanFormat = 10219;

// A sheet bound on the left (A4 portrait, A3 landscape) has its 20 mm margin on the left; one
// bound on the top (A4 landscape, A3 portrait) on the top. Formats 3 and 4 are neither.
bool BoundOnLeft(int format, bool portrait);
bool BoundOnTop(int format, bool portrait);

// The sheet's size in mm, width x height, of format A4 (1) or A3 (2, and any other code) in its
// orientation.
void SheetSizeMm(int format, bool portrait, int* w, int* h);

// The drawing font of every page: height 14, face [FONT] FontDraw ("Arial Cyr" by default or
// when empty); the symbol font is its copy with the face "Symbol".
void SetUpPageFonts();

// ---- DXF -------------------------------------------------------------------------------------

// The sheet frame of a DXF page in 0.1 mm from the sheet's top-left corner and the sheet height
// for the Y flip. False for a format other than A4 and A3 (nothing written).
bool DxfPageRect(int format, bool portrait, RECT* page, std::int16_t* sheetH);
// The DXF page: the frame rectangle into gDraw.page, dxfTop 0 and the sheet height, devScale 1,
// 10 units per mm, size factor 1. A format other than A4 and A3 leaves the rectangle as it was.
void SetUpDxfPage(int format, bool portrait);
// The text heights of a rendered DXF page: 18 x the DXF text height (45 when it is 0.001 or
// less) for the first three, 1.05 times the first for the fourth.
void SetDxfPageTextHeights();

// ---- Screen ----------------------------------------------------------------------------------

// What the drawings window tells the screen page about itself.
struct ScreenView {
    RECT client;                         // client rectangle of the window
    int toolbarHeight = 0;               // height of the toolbar's window rectangle
    int zoom = 0;                        // zoom level 0 .. 20
    int vScrollWidth = 0;                // system width of a vertical scroll bar
    int hScrollHeight = 0;               // system height of a horizontal scroll bar
    int scrollX = 0, scrollY = 0;        // positions of the scroll bars (read when zoom > 0)
    int screenHeight = 0;                // height of the screen in device units
    COLORREF windowColor = kColorWhite;  // background of the window
    WindowRef owner = nullptr;           // the drawings window (owner of error boxes)
};

// Steps 1 to 7 of the screen page in the format of the set and the sheet's own orientation
// (`portrait`), whatever the window's shape: the page rectangle with the toolbar, zoom and
// scroll, cut to the sheet's proportions from the window's top-left corner, gScreenSheetNormal,
// devScale, the base heights (product-set variant with `productSet`) and the units per
// millimetre. The frame and the final heights follow in FinishScreenPage.
void SetUpScreenPage(Dc& dc, const ScreenView& view, int format, bool portrait, bool productSet);

// ---- Printer ---------------------------------------------------------------------------------

// The format code of a paper of w x h inches (either orientation), 0 for none of A4 to A1.
// Every comparison is strict: Letter paper (8.5 x 11 in) is none.
int PaperFormat(double widthInches, double heightInches);

// The printer page of the working drawings: page (0, 0, HORZRES, VERTRES), the paper in inches,
// its format in gPrinterFormat, the format check and the orientation from the paper (returned
// in *portrait). `format` is the sheet format of the document; a plan document takes the
// paper's format into *format (the smaller paper's, or A3 for a larger one). False after the
// error box 10218 or 10219 (gPrinterFormat 0): the page is to be abandoned.
bool SetUpKzhPrinterPage(Dc& dc, WindowRef owner, bool planDocument, int* format, bool* portrait);
// The printer page of the product set: no paper check; the orientation from the paper, the
// paper in inches and the height multiplier k (0.6, 0.5, 0.4 for paper whose both sides exceed
// 11, 16, 23 inches; else 1) returned.
float SetUpKzhiPrinterPage(Dc& dc, bool* portrait);

// ---- Frame and final heights -----------------------------------------------------------------

// What the sheet frame depends on besides the device.
struct FramePlace {
    int format = kFormatA4;  // the set's format (gFormatK for the product set)
    bool portrait = true;
    int zoom = 0;  // screen zoom level
};

// Shrinks *page from the printable area to the sheet frame, draws the frame (solid pen 2 on the
// screen, 4 on a printer) and sets gDraw.sizeFactor.
void CalcSheetFrameAt(Dc& dc, RECT* page, const FramePlace& place);

// Frame and final heights of the working drawings on the screen (printer false) or a printer:
// the printer's size factor 0.9 when the format equals the paper's, 0.85 on A2 and 0.8 on A1
// paper; every height trunc(base x devScale x sizeFactor); the font height the first.
void FinishKzhPage(Dc& dc, const FramePlace& place, bool printer);
// The same for the product set with its own height rules and the paper multiplier k.
void FinishKzhiPage(Dc& dc, const FramePlace& place, bool printer, float k);

// ---- Batch pages -----------------------------------------------------------------------------

// The DXF state at the start of a batch: devScale 1, 10 units per mm, heights 45, 45, 45, 47.
void SetUpDxfBatch();
// The page start of a batch sheet in the requested orientation: on a printer the page of the
// device (the job has turned the paper), devScale, frame, units per mm, size factor x 0.9 and
// the heights 55, 75, 65, 60 x devScale x sizeFactor; in DXF the frame rectangle of the format.
// The page goes into *page.
void SetUpBatchPage(Dc* dc, RECT* page, int format, bool landscape, int zoom);
