// Page set-up of a sheet for the screen, a printer and a DXF file.
#include "output/page_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/message_boxes.h"
#include "core/program_path.h"
#include "core/settings.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "platform/profile.h"

std::int32_t gPrinterFormat = 0;
std::int16_t gScreenSheetNormal = 0;

namespace {

constexpr double kInch = 25.4;
constexpr double kPerInch = 1.0 / 25.4;

struct DxfPage {
    int format;
    bool portrait;
    RECT rect;
    std::int16_t sheetH;
};

// The sheet frame inside the 20 mm binding margin and 5 mm on the other sides, in 0.1 mm.
constexpr DxfPage kDxfPages[] = {
    {kFormatA4, true, {200, 50, 2050, 2920}, 2920},
    {kFormatA4, false, {50, 200, 2920, 2050}, 2050},
    {kFormatA3, true, {50, 200, 2920, 4150}, 4150},
    {kFormatA3, false, {200, 50, 4150, 2920}, 2920},
};

int Trunc(double v) { return static_cast<int>(v); }

// Zoom levels 2, 4, .. 20 enlarge the screen texts.
bool EvenZoom(int zoom) { return zoom >= 2 && zoom <= 20 && zoom % 2 == 0; }

void SetBaseHeights(int h1, int h2, int h3, int h4) {
    gDraw.textH1 = h1;
    gDraw.textH2 = h2;
    gDraw.textH3 = h3;
    gDraw.textH4 = h4;
}

// Orientation and device factor from the printer's paper.
bool PrinterOrientation(Dc& dc) {
    const int pw = dc.GetDeviceCaps(PHYSICALWIDTH);
    const int ph = dc.GetDeviceCaps(PHYSICALHEIGHT);
    const bool portrait = pw < ph;
    if (portrait) {
        gDraw.devScale =
            ph > 0 && pw > 0 ? static_cast<float>(dc.GetDeviceCaps(HORZRES)) / pw : 1.0f;
    } else {
        gDraw.devScale = ph > 0 ? static_cast<float>(dc.GetDeviceCaps(VERTRES)) / ph : 1.0f;
    }
    return portrait;
}

void PaperInches(Dc& dc) {
    const int dpiX = std::max(1, dc.GetDeviceCaps(LOGPIXELSX));
    const int dpiY = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    gDraw.paperW = static_cast<float>(dc.GetDeviceCaps(PHYSICALWIDTH)) / dpiX;
    gDraw.paperH = static_cast<float>(dc.GetDeviceCaps(PHYSICALHEIGHT)) / dpiY;
}

// Units per mm of a printer: across the sheet's width when it is upright, else along its height.
float PrinterUnitsPerMm(Dc& dc, bool upright) {
    return static_cast<float>(dc.GetDeviceCaps(upright ? LOGPIXELSX : LOGPIXELSY) * kPerInch);
}

}  // namespace

void SheetSizeMm(int format, bool portrait, int* w, int* h) {
    const bool a3 = format == kFormatA3;
    const int shortSide = a3 ? 297 : 210;
    const int longSide = a3 ? 420 : 297;
    *w = portrait ? shortSide : longSide;
    *h = portrait ? longSide : shortSide;
}

bool BoundOnLeft(int format, bool portrait) {
    return (portrait && format == kFormatA4) || (!portrait && format == kFormatA3);
}

bool BoundOnTop(int format, bool portrait) {
    return (!portrait && format == kFormatA4) || (portrait && format == kFormatA3);
}

void SetUpPageFonts() {
    std::string face =
        ProfileGetString("FONT", "FontDraw", "Arial Cyr", GetProgramPath(kSettingsFile), 31);
    if (face.empty()) face = "Arial Cyr";
    LOGFONT lf{};
    lf.lfHeight = 14;
    lf.lfWeight = 0;
    lf.lfCharSet = 0;
    lf.lfPitchAndFamily = 0x31;
    std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
    gDraw.font = lf;
    gDraw.fontSymbol = lf;
    std::memset(gDraw.fontSymbol.lfFaceName, 0, sizeof gDraw.fontSymbol.lfFaceName);
    std::memcpy(gDraw.fontSymbol.lfFaceName, "Symbol", 6);
    gDraw.fontSymbol.lfCharSet = 1;
    gDraw.fontSymbol.lfPitchAndFamily = 0;
}

bool DxfPageRect(int format, bool portrait, RECT* page, std::int16_t* sheetH) {
    for (const DxfPage& p : kDxfPages) {
        if (p.format == format && p.portrait == portrait) {
            *page = p.rect;
            *sheetH = p.sheetH;
            return true;
        }
    }
    return false;
}

void SetUpDxfPage(int format, bool portrait) {
    DxfPageRect(format, portrait, &gDraw.page, &gDraw.dxfSheetH);
    gDraw.dxfTop = 0;
    gDraw.devScale = 1.0f;
    gDraw.unitsPerMm = 10.0f;
    gDraw.sizeFactor = 1.0f;
}

void SetDxfPageTextHeights() {
    const int h = gDraw.dxfTextHeight > 0.001 ? Trunc(18.0 * gDraw.dxfTextHeight) : 45;
    gDraw.textH1 = gDraw.textH2 = gDraw.textH3 = h;
    gDraw.textH4 = Trunc(1.05 * gDraw.textH1);
}

void SetUpScreenPage(Dc& dc, const ScreenView& view, int format, bool portrait, bool productSet) {
    RECT& page = gDraw.page;
    // 1. The client area below the toolbar, less the scroll bars when zoomed.
    page = view.client;
    page.top += view.toolbarHeight;
    if (view.zoom > 0) {
        page.bottom -= view.vScrollWidth;
        page.right -= view.hScrollHeight;
    }
    dc.SetBkColor(view.windowColor);
    // 2. Zoom and scroll.
    page.bottom += std::abs(page.bottom - page.top) * view.zoom / 20;
    page.right += std::abs(page.right - page.left) * view.zoom / 20;
    const int sx = view.zoom > 0 ? view.scrollX : 0;
    const int sy = view.zoom > 0 ? view.scrollY : 0;
    const int dy = sy * 4 * view.zoom / 20;
    const int dx = sx * 4 * view.zoom / 20;
    page.top -= dy;
    page.bottom -= dy;
    page.left -= dx;
    page.right -= dx;
    // 3. The sheet's own orientation, whatever the shape of the window: a window that cannot be
    // made as narrow as a portrait sheet (its toolbar is wider) still shows the sheet upright.
    int h = std::abs(page.bottom - page.top);
    int w = page.right - page.left;
    // 4. The sheet, kept in its own proportions: the page is the largest rectangle of the sheet's
    // shape in the window's corner, so that one scale serves both directions and the title
    // block, placed from the frame's corner, and the drawing, placed from its top, stay inside
    // the frame whatever the window's shape.
    int sheetW = 0, sheetH = 0;
    SheetSizeMm(format, portrait, &sheetW, &sheetH);
    if (w > 0 && h > 0) {
        if (static_cast<long long>(h) * sheetW > static_cast<long long>(w) * sheetH) {
            h = static_cast<int>(static_cast<long long>(w) * sheetH / sheetW);
            page.bottom = page.top + h;
        } else {
            w = static_cast<int>(static_cast<long long>(h) * sheetW / sheetH);
            page.right = page.left + w;
        }
    }
    gScreenSheetNormal = BoundOnLeft(format, portrait) ? 1 : 0;
    // 5. Device factor.
    const int horzRes = std::max(1, dc.GetDeviceCaps(HORZRES));
    const int screenH = std::max(1, view.screenHeight);
    gDraw.devScale = std::min(static_cast<float>(w) / horzRes, static_cast<float>(h) / screenH);
    // 6. Base heights.
    if (productSet) {
        const float s = gDraw.devScale;
        if (portrait) {
            SetBaseHeights(Trunc(35 * s), 37, 37, Trunc(38 * s));
        } else {
            SetBaseHeights(Trunc(20 * s), 23, 23, Trunc(23 * s));
        }
    } else if (portrait) {
        SetBaseHeights(35, 37, 37, 38);
    } else {
        SetBaseHeights(20, 23, 23, 23);
    }
    // 7. Units per mm across the sheet's short side.
    gDraw.unitsPerMm =
        sheetW < sheetH ? static_cast<float>(w) / sheetW : static_cast<float>(h) / sheetH;
}

int PaperFormat(double widthInches, double heightInches) {
    struct Paper {
        int format;
        double shortMin, shortMax, longMin, longMax;
    };
    static constexpr Paper kPapers[] = {
        {kFormatA4, 8, 9, 11, 12},
        {kFormatA3, 11, 12, 16, 17},
        {kFormatA2, 16, 17, 23, 24},
        {kFormatA1, 23, 24, 33, 34},
    };
    auto within = [](double v, double lo, double hi) { return v > lo && v < hi; };
    for (const Paper& p : kPapers) {
        if ((within(widthInches, p.shortMin, p.shortMax) &&
             within(heightInches, p.longMin, p.longMax)) ||
            (within(heightInches, p.shortMin, p.shortMax) &&
             within(widthInches, p.longMin, p.longMax))) {
            return p.format;
        }
    }
    return 0;
}

bool SetUpKzhPrinterPage(Dc& dc, WindowRef owner, bool planDocument, int* format, bool* portrait) {
    gDraw.page = RECT{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
    // 1.-2. The paper and its format.
    PaperInches(dc);
    gPrinterFormat = PaperFormat(gDraw.paperW, gDraw.paperH);
    if (gPrinterFormat == 0) {
        ErrorBoxId(owner, kPaperNotSupported);
        return false;
    }
    // 3. A plan follows the paper; another document refuses a larger paper.
    if (planDocument) {
        if (*format != gPrinterFormat) {
            *format = gPrinterFormat < *format ? gPrinterFormat : kFormatA3;
        }
    } else if (gPrinterFormat > *format) {
        gPrinterFormat = 0;
        ErrorBoxId(owner, kPaperLargerThanFormat);
        return false;
    }
    // 4.-7. Orientation, base heights and units per mm from the paper.
    *portrait = PrinterOrientation(dc);
    const int sheetW = Trunc(gDraw.paperW * kInch);
    const int sheetH = Trunc(gDraw.paperH * kInch);
    SetBaseHeights(55, 75, 65, 60);
    gDraw.unitsPerMm = PrinterUnitsPerMm(dc, sheetW < sheetH);
    return true;
}

float SetUpKzhiPrinterPage(Dc& dc, bool* portrait) {
    gDraw.page = RECT{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
    *portrait = PrinterOrientation(dc);
    PaperInches(dc);
    const int sheetW = Trunc(gDraw.paperW * kInch);
    const int sheetH = Trunc(gDraw.paperH * kInch);
    const float shorter = std::min(gDraw.paperW, gDraw.paperH);
    float k = 1.0f;
    if (shorter > 23) {
        k = 0.4f;
    } else if (shorter > 16) {
        k = 0.5f;
    } else if (shorter > 11) {
        k = 0.6f;
    }
    SetBaseHeights(Trunc(55 * gDraw.devScale), 75, 65, gDraw.textH4);
    gDraw.unitsPerMm = PrinterUnitsPerMm(dc, sheetW < sheetH);
    return k;
}

void CalcSheetFrameAt(Dc& dc, RECT* page, const FramePlace& place) {
    const bool display = IsDisplayDc(&dc);
    const double u = display ? gDraw.unitsPerMm : dc.GetDeviceCaps(LOGPIXELSX) * kPerInch;
    auto mm = [u](double n) { return Trunc(n * u); };
    const int fmt = place.format;
    const bool left = BoundOnLeft(fmt, place.portrait);
    const bool top = BoundOnTop(fmt, place.portrait);
    if (display) {
        if (left) {
            page->top += mm(5);
            page->right -= mm(5);
            page->bottom -= mm(5);
            page->left += mm(20);
        } else if (top) {
            page->top += mm(20);
            page->right -= mm(5);
            page->bottom -= mm(5);
            page->left += mm(5);
        }
    } else {
        const int offY = dc.GetDeviceCaps(PHYSICALOFFSETY);
        const int offX = dc.GetDeviceCaps(PHYSICALOFFSETX);
        const int mY = offY < mm(5) ? mm(5) - offY : 2;
        const int mX = offX < mm(5) ? mm(5) - offX : 2;
        if (left) {
            page->top += mY;
            page->right -= mX;
            page->bottom -= mY;
            if (fmt == kFormatA4) {
                page->left += page->right - mm(185);
            } else {
                page->left += mm(20) - offX;
            }
        } else if (top) {
            page->top += mm(20) - offY;
            page->right -= mX;
            page->bottom -= mY;
            page->left += mX;
        }
    }
    dc.SelectPen(display ? gDraw.pens.pen2 : gDraw.pens.pen4);
    DrawRect(&dc, page->left, page->top, page->right, page->bottom);
    // Size factor of the texts.
    if (display) {
        const int m = std::min(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
        if (fmt == kFormatA3) {
            gDraw.sizeFactor = static_cast<float>(m / 212.5);
            if (EvenZoom(place.zoom)) gDraw.sizeFactor *= 1.1f;
        } else {
            gDraw.sizeFactor = static_cast<float>(m / 150.0);
            if (EvenZoom(place.zoom)) gDraw.sizeFactor *= 1.05f;
        }
    } else {
        const int s = std::min(page->right - page->left, page->bottom - page->top);
        gDraw.sizeFactor = fmt == kFormatA3 ? static_cast<float>(s / 4200.0)
                                            : static_cast<float>(s * 0.00033588606744592236);
    }
}

namespace {

// On the screen no text is larger, against its sheet, than on paper: each height at most the
// printed one (55, 75, 65, 60 times the printer's size factor, 0.9 x the frame's short side over
// 2977.2 on A4 or 4200 on A3) for the frame on the screen. A portrait sheet, whose screen heights
// follow the width of a screen rather than of the sheet, then keeps its texts inside the frame as
// the paper does.
void KeepScreenHeightsAsPrinted(int format) {
    const RECT& f = gDraw.page;
    const double side = std::min(std::abs(f.right - f.left), std::abs(f.bottom - f.top));
    const double printed = side / (format == kFormatA3 ? 4200.0 : 2977.2) * 0.9;
    gDraw.textH1 = std::min(gDraw.textH1, Trunc(55 * printed));
    gDraw.textH2 = std::min(gDraw.textH2, Trunc(75 * printed));
    gDraw.textH3 = std::min(gDraw.textH3, Trunc(65 * printed));
    gDraw.textH4 = std::min(gDraw.textH4, Trunc(60 * printed));
    gDraw.font.lfHeight = gDraw.textH1;
}

}  // namespace

void FinishKzhPage(Dc& dc, const FramePlace& place, bool printer) {
    CalcSheetFrameAt(dc, &gDraw.page, place);
    if (printer) {
        if (place.format == gPrinterFormat) {
            gDraw.sizeFactor *= 0.9f;
        } else if (gPrinterFormat == kFormatA2) {
            gDraw.sizeFactor *= 0.85f;
        } else if (gPrinterFormat == kFormatA1) {
            gDraw.sizeFactor *= 0.8f;
        }
    }
    const double f = static_cast<double>(gDraw.devScale) * gDraw.sizeFactor;
    gDraw.textH1 = Trunc(gDraw.textH1 * f);
    gDraw.textH2 = Trunc(gDraw.textH2 * f);
    gDraw.textH3 = Trunc(gDraw.textH3 * f);
    gDraw.textH4 = Trunc(gDraw.textH4 * f);
    gDraw.font.lfHeight = gDraw.textH1;
    if (!printer) KeepScreenHeightsAsPrinted(place.format);
}

void FinishKzhiPage(Dc& dc, const FramePlace& place, bool printer, float k) {
    CalcSheetFrameAt(dc, &gDraw.page, place);
    if (printer) gDraw.sizeFactor *= 0.9f;
    const double f = static_cast<double>(gDraw.devScale) * gDraw.sizeFactor * k;
    gDraw.textH1 = Trunc(static_cast<double>(gDraw.textH1) * gDraw.sizeFactor * k);
    gDraw.textH2 = Trunc(gDraw.textH2 * f);
    gDraw.textH3 = Trunc(gDraw.textH3 * f);
    gDraw.font.lfHeight = gDraw.textH1;
    if (!printer) KeepScreenHeightsAsPrinted(place.format);
}

void SetUpDxfBatch() {
    gDraw.devScale = 1.0f;
    gDraw.unitsPerMm = 10.0f;
    gDraw.textH1 = gDraw.textH2 = gDraw.textH3 = 45;
    gDraw.textH4 = 47;
}

void SetUpBatchPage(Dc* dc, RECT* page, int format, bool landscape, int zoom) {
    if (!dc) {
        std::int16_t sheetH = gDraw.dxfSheetH;
        if (DxfPageRect(format, !landscape, page, &sheetH)) gDraw.dxfSheetH = sheetH;
        gDraw.dxfTop = 0;
        return;
    }
    *page = RECT{0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
    const int pw = std::max(1, dc->GetDeviceCaps(PHYSICALWIDTH));
    const int ph = std::max(1, dc->GetDeviceCaps(PHYSICALHEIGHT));
    gDraw.devScale = landscape ? static_cast<float>(dc->GetDeviceCaps(VERTRES)) / ph
                               : static_cast<float>(dc->GetDeviceCaps(HORZRES)) / pw;
    CalcSheetFrameAt(*dc, page, FramePlace{format, !landscape, zoom});
    gDraw.unitsPerMm = PrinterUnitsPerMm(*dc, !landscape);
    gDraw.sizeFactor *= 0.9f;
    const double f = static_cast<double>(gDraw.devScale) * gDraw.sizeFactor;
    gDraw.textH1 = Trunc(55 * f);
    gDraw.textH2 = Trunc(75 * f);
    gDraw.textH3 = Trunc(65 * f);
    gDraw.textH4 = Trunc(60 * f);
    gDraw.font.lfHeight = gDraw.textH1;
}
