// What every sheet generator shares: pens and DXF widths by device kind, the font scope, text
// anchoring, the text-width rule, the diameter sign and the rows of a specification table.
#include "output/drawing_kit.h"

#include <cstdio>
#include <cstring>

#include "design/detailing.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "platform/string_table.h"

namespace {

// Gives the sheet generators one set of drawing calls for screen, printer and DXF. A null dc means
// DXF output throughout: pens, fonts and alignment then become fields of gDraw, and text widths
// are estimated instead of measured. The table rows are built on these calls, DrawBarSpecRow
// formatting a bar's texts and DrawSpecRow placing them in the columns.
constexpr char kDiameterDevice[] = "\xC6";
constexpr char kDiameterDxf[] = "\\U+2205";

}  // namespace

// The fraction is cut off, not rounded: 0.25 mm at 10 units per mm gives 2.
int MmUnits(double mm) { return static_cast<int>(mm * gDraw.unitsPerMm); }

bool IsDisplayDc(Dc* dc) { return dc && dc->GetDeviceCaps(TECHNOLOGY) == DT_RASDISPLAY; }

// A null dc is neither display nor printer; a device that is not a raster display counts as a
// printer.
bool IsPrinterDc(Dc* dc) { return dc && !IsDisplayDc(dc); }

void UseLineStyle(Dc* dc, const LineStyle& style) {
    if (!dc) {
        gDraw.lineType = style.dxfLineType;
        SetDxfWidth(style.dxfWidth);
        return;
    }
    dc->SelectPen(IsDisplayDc(dc) ? *style.display : *style.printer);
}

LineStyle ThinLine() {
    return LineStyle{&gDraw.pens.pen1, &gDraw.pens.pen1, gDraw.dxfWidths[0], LT_CONTINUOUS};
}

LineStyle FrameLine() {
    return LineStyle{&gDraw.pens.pen2, &gDraw.pens.pen4, gDraw.dxfWidths[1], LT_CONTINUOUS};
}

LineStyle ThickLine() {
    // Looks like FrameLine on the display, where both use pen2; the two differ in the printer pen
    // and the DXF width.
    return LineStyle{&gDraw.pens.pen2, &gDraw.pens.pen6, gDraw.dxfWidths[4], LT_CONTINUOUS};
}

LineStyle DashedLine() {
    // In DXF the dashes come from the line type, as the width is that of the thin line.
    return LineStyle{&gDraw.pens.penDot, &gDraw.pens.penDash, gDraw.dxfWidths[0], LT_DASHED};
}

FontScope::FontScope(Dc* dc, int height, int angleTenths, int weight, bool symbol) : dc_(dc) {
    // A reference to the shared font, so height and angle stay in gDraw after the scope;
    // DrawDiameterSign reads the text angle from there.
    LOGFONT& lf = symbol ? gDraw.fontSymbol : gDraw.font;
    lf.lfHeight = height;
    lf.lfEscapement = angleTenths;
    lf.lfOrientation = angleTenths;
    // A negative weight keeps the one last set.
    if (weight >= 0) lf.lfWeight = weight;
    if (dc_) {
        previous_ = dc_->SelectFont(CreateFontIndirect(lf));
    } else {
        // DXF takes whole degrees: 900 tenths become 90, and a rest below one degree is dropped.
        gDraw.textAngle = static_cast<std::int16_t>(angleTenths / 10);
    }
}

FontScope::~FontScope() {
    // Puts back the font found at the start, so nested scopes have to end in reverse order.
    if (dc_) dc_->SelectFont(previous_);
}

void SetTextAnchor(Dc* dc, TextAnchor anchor) {
    const bool centre = anchor == TextAnchor::BaselineCentre;
    const bool right = anchor == TextAnchor::BaselineRight;
    if (dc) {
        dc->SetTextAlign((centre ? TA_CENTER : right ? TA_RIGHT : TA_LEFT) | TA_BASELINE);
    } else {
        gDraw.textAlign = centre ? DXF_ALIGN_CENTER : right ? DXF_ALIGN_RIGHT : DXF_ALIGN_LEFT;
    }
}

void DrawAnchoredText(Dc* dc, int x, int y, const char* text, TextAnchor anchor) {
    SetTextAnchor(dc, anchor);
    DrawTextAt(dc, x, y, text);
}

int TextWidth(Dc* dc, const char* text, int height) {
    const int n = text ? static_cast<int>(std::strlen(text)) : 0;
    // Estimate of 0.4 of the height per character, plus one character: 4 characters at height 25
    // give 50. A null text counts as empty.
    if (!dc) return static_cast<int>((n + 1) * height * 0.4);
    // Measured in the font now selected, so `height` has no effect here and the font must be
    // selected first.
    return dc->GetTextExtentPoint32(text ? text : "", n).cx;
}

int DrawnTextHeight(Dc* dc) {
    return dc ? gDraw.textH1 : static_cast<int>(gDraw.dxfTextHeight * gDraw.unitsPerMm);
}

const char* DiameterSignText(Dc* dc) { return dc ? kDiameterDevice : kDiameterDxf; }

int DrawDiameterSign(Dc* dc, int x, int y, int height) {
    if (!dc) {
        DrawTextAt(nullptr, x, y, kDiameterDxf);
        // Measured on the one-character sign, because the DXF code is several characters long but
        // draws as one: height 25 gives 20.
        return TextWidth(nullptr, kDiameterDevice, height);
    }
    // A copy, so the shared symbol font keeps its own height and angle; the sign takes the angle
    // of the text beside it.
    LOGFONT symbol = gDraw.fontSymbol;
    symbol.lfHeight = height;
    symbol.lfEscapement = gDraw.font.lfEscapement;
    symbol.lfOrientation = gDraw.font.lfOrientation;
    const DcFont previous = dc->SelectFont(CreateFontIndirect(symbol));
    DrawTextAt(dc, x, y, kDiameterDevice);
    const int width = dc->GetTextExtentPoint32(kDiameterDevice, 1).cx;
    // The text after the sign needs its own font again.
    dc->SelectFont(previous);
    return width;
}

void DrawDiameterText(Dc* dc, int x, int y, const char* text, int height) {
    SetTextAnchor(dc, TextAnchor::BaselineLeft);
    const int w = DrawDiameterSign(dc, x, y, height);
    DrawTextAt(dc, x + w, y, text);
}

int SpecRowBaseline(const RECT& specBox, int firstRowOffsetMm, int k, float rowUnitMm) {
    // Baselines approach the bottom as k grows: with bottom 1000, offset 20 mm, row 8 mm and 10
    // units per mm, row 0 lies at 800 and row 1 at 880.
    return specBox.bottom - static_cast<int>((firstRowOffsetMm - k * rowUnitMm) * gDraw.unitsPerMm);
}

void DrawSpecRow(Dc* dc, int tableLeft, int baseline, int height, const SpecRowTexts& row) {
    SetDxfLayer(LAYER_TEXT);
    FontScope font(dc, height);
    auto centred = [&](const char* text, double mm) {
        // A null text leaves its cell empty.
        if (text)
            DrawAnchoredText(dc, tableLeft + MmUnits(mm), baseline, text,
                             TextAnchor::BaselineCentre);
    };
    centred(row.position, 8);
    centred(row.designation, 45);
    if (row.name) {
        const int x = tableLeft + MmUnits(78);
        if (row.diameterSign) {
            DrawDiameterText(dc, x, baseline, row.name, height);
        } else {
            DrawAnchoredText(dc, x, baseline, row.name, TextAnchor::BaselineLeft);
        }
    }
    if (row.groupHead) {
        centred(row.groupHead, 107);
        // The underline is as wide as the text, measured while `font` is still selected.
        const int half = TextWidth(dc, row.groupHead, height) / 2;
        const int x = tableLeft + MmUnits(107);
        const int y = baseline + height / 5;
        UseLineStyle(dc, ThinLine());
        DrawLine(dc, x - half, y, x + half, y);
    }
    centred(row.count, 145);
    centred(row.mass, 158);
    centred(row.note, 175);
}

float BarUnitMass(float diameter, float length) {
    const float half = diameter / 2;
    // Half the diameter squared times the length, with no pi here, so pi and density can come in
    // just through the factor: diameter 12 and length 1000 give 36000 times it.
    return half * half * length * gSteelMassFactor;
}

void DrawBarSpecRow(Dc* dc, int tableLeft, int baseline, int height, const BarSpecRow& row) {
    char position[16], name[96], count[16], mass[32];
    // A listed bar is marked with an asterisk after its position.
    std::snprintf(position, sizeof position, row.listed ? "%d*" : "%d", row.position);
    std::snprintf(name, sizeof name, "%g %s %s L=%g", static_cast<double>(row.diameter),
                  row.steelClass, row.standard, static_cast<double>(row.length));
    std::snprintf(count, sizeof count, "%d", row.count);
    // The mass of one bar, not multiplied by the count.
    std::snprintf(mass, sizeof mass, "%4.2f",
                  static_cast<double>(BarUnitMass(row.diameter, row.length)));
    // Holds pointers to the local buffers, which is enough because the row is drawn before they
    // go.
    SpecRowTexts texts;
    texts.position = position;
    texts.name = name;
    texts.diameterSign = true;
    texts.count = count;
    texts.mass = mass;
    DrawSpecRow(dc, tableLeft, baseline, height, texts);
}
