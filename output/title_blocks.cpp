// Title-block frames of forms 3 to 6 and the margin columns beside the binding edge.
#include "output/title_blocks.h"

#include <iterator>

#include "core/program_state.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/page_setup.h"
#include "platform/string_table.h"

namespace {

constexpr bool H = true;
constexpr bool V = false;

// Form 3, 185 x 55 mm: the left part of ten columns and eleven rows, the right part's fields.
constexpr TitleLine kForm3[] = {
    {H, 55, 185, 0},   {H, 45, 120, 0},   {H, 30, 120, 0},   {H, 15, 120, 0},   {H, 25, 50, 0},
    {V, 185, 55, 0},   {V, 175, 55, 30},  {V, 165, 55, 0},   {V, 155, 55, 30},  {V, 145, 55, 0},
    {V, 130, 55, 0},   {V, 120, 55, 0},   {V, 50, 30, 0},    {V, 35, 30, 15},   {V, 20, 30, 15},
    {H, 50, 185, 120}, {H, 45, 185, 120}, {H, 40, 185, 120}, {H, 35, 185, 120}, {H, 30, 185, 120},
    {H, 25, 185, 120}, {H, 20, 185, 120}, {H, 15, 185, 120}, {H, 10, 185, 120}, {H, 5, 185, 120},
};

// Form 4, 185 x 55 mm: the product sheets' block.
constexpr TitleLine kForm4[] = {
    {H, 55, 185, 0},   {H, 40, 120, 0},   {H, 15, 120, 0},   {H, 35, 50, 0},    {H, 20, 50, 0},
    {V, 185, 55, 0},   {V, 175, 55, 30},  {V, 165, 55, 0},   {V, 155, 55, 30},  {V, 145, 55, 0},
    {V, 130, 55, 0},   {V, 120, 55, 0},   {V, 50, 40, 0},    {V, 35, 40, 20},   {V, 20, 40, 20},
    {V, 30, 20, 15},   {H, 50, 185, 120}, {H, 45, 185, 120}, {H, 40, 185, 120}, {H, 35, 185, 120},
    {H, 30, 185, 120}, {H, 25, 185, 120}, {H, 20, 185, 120}, {H, 15, 185, 120}, {H, 10, 185, 120},
    {H, 5, 185, 120},
};

// Form 5, 185 x 40 mm.
constexpr TitleLine kForm5[] = {
    {H, 40, 185, 0},   {H, 25, 120, 0},   {H, 20, 50, 0},    {H, 15, 50, 0},    {V, 185, 40, 0},
    {V, 175, 40, 25},  {V, 165, 40, 0},   {V, 155, 40, 25},  {V, 145, 40, 0},   {V, 130, 40, 0},
    {V, 120, 40, 0},   {V, 50, 25, 0},    {V, 35, 25, 15},   {V, 20, 25, 15},   {H, 35, 185, 120},
    {H, 30, 185, 120}, {H, 25, 185, 120}, {H, 20, 185, 120}, {H, 15, 185, 120}, {H, 10, 185, 120},
    {H, 5, 185, 120},
};

// Form 6, 185 x 15 mm: the later sheets of the tables and lists.
constexpr TitleLine kForm6[] = {
    {H, 15, 185, 0}, {H, 10, 185, 120}, {H, 5, 185, 120}, {V, 185, 15, 0},
    {V, 175, 15, 0}, {V, 165, 15, 0},   {V, 155, 15, 0},  {V, 145, 15, 0},
    {V, 130, 15, 0}, {V, 120, 15, 0},   {V, 10, 15, 0},   {H, 10, 10, 0},
};

// One item of the margin columns, in mm: `along` the frame edge from the origin and `across`
// away from the frame. A line runs along (fixed across) or across (fixed along) from `from` to
// `to`; on the left variant the lines marked `reversedOnLeft` are drawn from `to` to `from`.
struct MarginItem {
    enum Kind { Caption, Heading, LineAlong, LineAcross } kind;
    std::int16_t along;
    std::int16_t across;
    std::int16_t from;
    std::int16_t to;
    bool generalOnly;
    bool reversedOnLeft;
    int text;  // string id of a caption or the heading
};

constexpr int kTextInvNo = 71001;    // "Инв. N подл"
constexpr int kTextSigned = 71002;   // "Подпись и дата"
constexpr int kTextInstead = 71003;  // "Взам. инв. N"
constexpr int kTextAgreed = 71004;   // "Согласовано"

constexpr MarginItem kMargin[] = {
    {MarginItem::Caption, 12, 8, 0, 0, false, false, kTextInvNo},
    {MarginItem::Caption, 42, 8, 0, 0, false, false, kTextSigned},
    {MarginItem::Caption, 72, 8, 0, 0, false, false, kTextInstead},
    {MarginItem::Heading, 87, 16, 0, 0, true, false, kTextAgreed},
    {MarginItem::LineAlong, 0, 12, 0, 85, false, false, 0},
    {MarginItem::LineAlong, 0, 7, 0, 85, false, false, 0},
    {MarginItem::LineAcross, 0, 0, 12, 0, false, false, 0},
    {MarginItem::LineAcross, 25, 0, 12, 0, false, false, 0},
    {MarginItem::LineAcross, 60, 0, 12, 0, false, false, 0},
    {MarginItem::LineAcross, 85, 0, 12, 0, false, false, 0},
    {MarginItem::LineAlong, 0, 5, 85, 150, true, false, 0},
    {MarginItem::LineAlong, 0, 10, 85, 150, true, false, 0},
    {MarginItem::LineAlong, 0, 15, 85, 150, true, false, 0},
    {MarginItem::LineAlong, 0, 20, 85, 150, true, false, 0},
    {MarginItem::LineAcross, 85, 0, 0, 20, true, false, 0},
    {MarginItem::LineAcross, 105, 0, 0, 15, true, false, 0},
    {MarginItem::LineAcross, 125, 0, 0, 15, true, false, 0},
    {MarginItem::LineAcross, 140, 0, 0, 15, true, true, 0},
    {MarginItem::LineAcross, 150, 0, 0, 20, true, true, 0},
};

int T(double mm) { return static_cast<int>(mm * gDraw.unitsPerMm); }

// The device point of a margin point: along the top edge to the right of the origin and upward
// from it, or along the left edge upward from the bottom and leftward from the origin.
POINT MarginPoint(bool top, int x0, const RECT& page, int along, int across) {
    if (top) return POINT{x0 + T(along), page.top - T(across)};
    return POINT{x0 - T(across), page.bottom - T(along)};
}

void MarginText(Dc* dc, bool top, int x0, const RECT& page, const MarginItem& item) {
    const char* text = FindString(item.text);
    const POINT p = MarginPoint(top, x0, page, item.along, item.across);
    DrawTextAt(dc, p.x, p.y, text ? text : "");
}

void MarginLine(Dc* dc, bool top, int x0, const RECT& page, const MarginItem& item) {
    int from = item.from, to = item.to;
    if (!top && item.reversedOnLeft) std::swap(from, to);
    POINT a, b;
    if (item.kind == MarginItem::LineAlong) {
        a = MarginPoint(top, x0, page, from, item.across);
        b = MarginPoint(top, x0, page, to, item.across);
    } else {
        a = MarginPoint(top, x0, page, item.along, from);
        b = MarginPoint(top, x0, page, item.along, to);
    }
    DrawLine(dc, a.x, a.y, b.x, b.y);
}

// Font of the margin texts on a device: the drawing font with the given height and angle.
DcFont MarginFont(int height, int angle) {
    gDraw.font.lfHeight = height;
    gDraw.font.lfEscapement = angle;
    gDraw.font.lfOrientation = angle;
    return CreateFontIndirect(gDraw.font);
}

}  // namespace

std::span<const TitleLine> TitleBlockLines(int form) {
    switch (form) {
        case 3:
            return kForm3;
        case 4:
            return kForm4;
        case 5:
            return kForm5;
        case 6:
            return kForm6;
        default:
            return {};
    }
}

POINT TitleBlockPoint(const RECT& page, double x, double y) {
    return POINT{page.right - T(x), page.bottom - T(y)};
}

void SelectFrameLineStyle(Dc* dc) {
    SetDxfLayer(LAYER_RAMKA);
    UseLineStyle(dc, FrameLine());
}

void DrawTitleBlockGrid(Dc* dc, const RECT& page, int form) {
    SelectFrameLineStyle(dc);
    for (const TitleLine& line : TitleBlockLines(form)) {
        POINT a, b;
        if (line.horizontal) {
            a = TitleBlockPoint(page, line.from, line.at);
            b = TitleBlockPoint(page, line.to, line.at);
        } else {
            a = TitleBlockPoint(page, line.at, line.from);
            b = TitleBlockPoint(page, line.at, line.to);
        }
        DrawLine(dc, a.x, a.y, b.x, b.y);
    }
}

int DxfOutlineWidthMm(int format, bool landscape, bool productSet) {
    if (format == kFormatA3) {
        if (landscape) return 395;
        return productSet ? 285 : 292;
    }
    return landscape ? 285 : 185;
}

void DrawSheetMarginAt(Dc* dc, const RECT& page, const MarginPlace& place) {
    const int f = place.format;
    // 2. Layer, line style and the font of the captions.
    SetDxfLayer(LAYER_RAMKA);
    DcFont previousFont;
    if (!dc) {
        gDraw.textAngle = 0;
        gDraw.lineType = LT_CONTINUOUS;
        SetDxfWidth(gDraw.dxfWidths[1]);
    } else {
        previousFont = dc->SelectFont(MarginFont(gDraw.textH3, 0));
        UseLineStyle(dc, FrameLine());
    }
    // 3. The origin: the frame's left edge, or in DXF the outline's left edge.
    const int x0 =
        dc ? page.left
           : page.right - static_cast<int>(gDraw.devScale *
                                           DxfOutlineWidthMm(f, place.landscape, false) * 10);
    // 4. Centred captions.
    if (!dc) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
    } else {
        dc->SetTextAlign(TA_CENTER | TA_BASELINE);
        UseLineStyle(dc, FrameLine());
    }
    // 5. Along the top edge for A4 landscape and A3 portrait, else along the left edge.
    const bool top = (f == kFormatA4 && place.landscape) || (f == kFormatA3 && place.portrait);
    if (!top) {
        if (!dc) {
            gDraw.textAngle = 90;
        } else {
            dc->SelectFont(MarginFont(static_cast<int>(0.9 * gDraw.textH3), 900));
            dc->SetTextAlign(TA_CENTER | TA_BASELINE);
        }
    }
    // 6. The items; the "Согласовано" table on the first general-data sheet only, its heading
    // not on a printer.
    for (const MarginItem& item : kMargin) {
        if (item.generalOnly && !place.firstGeneralSheet) continue;
        switch (item.kind) {
            case MarginItem::Caption:
                MarginText(dc, top, x0, page, item);
                break;
            case MarginItem::Heading:
                if (IsPrinterDc(dc)) break;
                SetTextAnchor(dc, TextAnchor::BaselineLeft);
                MarginText(dc, top, x0, page, item);
                break;
            case MarginItem::LineAlong:
            case MarginItem::LineAcross:
                MarginLine(dc, top, x0, page, item);
                break;
        }
    }
    // 7. The font that was selected before.
    if (dc) dc->SelectFont(previousFont);
}

void DrawShtampFrameAt(Dc* dc, const RECT& page, int form, const MarginPlace& place) {
    if (form == 4 && dc) dc->SetTextAlign(TA_CENTER | TA_BASELINE);
    DrawTitleBlockGrid(dc, page, form);
    if (gDopShtamp != 0) DrawSheetMarginAt(dc, page, place);
}
