// The shared parts of the cage and mesh drawings: format, pens, callout texts and the product's
// specification rows.
#include "documents/products/product_kit.h"

#include <algorithm>
#include <cstdio>

#include "core/program_state.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "output/page_setup.h"
#include "output/table_heads.h"
#include "platform/string_table.h"

namespace {

constexpr int kDetailsText = 11064;  // "Детали"
constexpr int kStepText = 11068;     // "шаг %g"
constexpr int kHeadingText = 11069;  // "Спецификация арматурных изделий"
constexpr int kMassFormat = 11080;  // "%4.2f"

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

int ProductFormat() { return gKzhiMode ? gFormatK : gFormat; }

int PMm(double mm) { return static_cast<int>(mm * gDraw.unitsPerMm); }

int BarShift(Dc* dc) { return IsDisplayDc(dc) ? 1 : 4; }

void UseBarPen(Dc* dc) {
    UseLineStyle(dc,
                 LineStyle{&gDraw.pens.pen2, &gDraw.pens.pen8, gDraw.dxfWidths[4], LT_CONTINUOUS});
}

void UseThinPen(Dc* dc, int dxfWidthIndex) {
    UseLineStyle(dc, LineStyle{&gDraw.pens.pen1, &gDraw.pens.pen1, gDraw.dxfWidths[dxfWidthIndex],
                               LT_CONTINUOUS});
}

void UseCentredTexts(Dc* dc) {
    if (dc) dc->SetBkMode(TRANSPARENT);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    if (!dc) gDraw.textAngle = 0;
}

std::string G(double value) { return Format("%g", value); }

std::string StepText(float spacing) { return Format(Str(kStepText), spacing); }

int CalloutTextWidth(Dc* dc, const std::string& text) {
    if (!dc) return static_cast<int>((text.size() + 1) * gDraw.textH1 * 0.4);
    const std::string measured = text + " ";
    return dc->GetTextExtentPoint32(measured.c_str(), static_cast<int>(measured.size())).cx;
}

int StepTextWidth(Dc* dc, const std::string& text) { return CalloutTextWidth(dc, text); }

void PutText(Dc* dc, double x, double y, const std::string& text) {
    DrawTextAt(dc, static_cast<int>(x), static_cast<int>(y), text.c_str());
}

void PutWeldCallout(Dc* dc, int x, int y, int leaderLength, int textHeight, int orientation) {
    if (orientation != 0 && orientation != 1) {
        DrawWeldCallout(dc, x, y, leaderLength, textHeight, orientation);
        return;
    }
    LabelRequest r;
    r.height = textHeight;
    r.layer = gDraw.dxfLayer;
    r.lineLayer = gDraw.dxfLayer;
    r.lineStyle = CurrentLabelLines(dc);
    r.order = LabelOrder::Callout;
    const TextAnchor anchor = CurrentTextAnchor(dc);
    for (const double longer : {1.0, 1.5, 2.0, 2.5, 3.0}) {
        for (const int side : {orientation, 1 - orientation}) {
            WeldCalloutShape shape;
            WeldCalloutShapeOf(dc, x, y, static_cast<int>(longer * leaderLength), textHeight,
                               side, &shape);
            if (r.texts.empty()) r.texts = {shape.text};
            LabelSpot spot = TextSpot(shape.textX, shape.textY, anchor);
            for (const auto& l : shape.lines)
                spot.lines.push_back(LabelLine{l[0], l[1], l[2], l[3]});
            r.spots.push_back(spot);
        }
    }
    if (dc) dc->SelectBrush(gDraw.pens.brushColor);
    PlaceLabel(dc, r);
}

void PutLine(Dc* dc, double x1, double y1, double x2, double y2) {
    DrawLine(dc, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
             static_cast<int>(y2));
}

void PutBar(Dc* dc, double x1, double y1, double x2, double y2) {
    DrawLineThick(dc, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                  static_cast<int>(y2));
}

void DrawProductMark(Dc* dc, double x, double y, const std::string& mark, double halfLine,
                     double underlineY) {
    PutText(dc, x, y, mark);
    PutLine(dc, x - halfLine, underlineY, x + halfLine, underlineY);
}

CageRows CageRowsOf(const RECT& box, double a4Top, double a3Top) {
    const double H = box.bottom - box.top;
    if (ProductFormat() == kFormatA3) return {H / 3 * 0.002, box.top + H * a3Top};
    const double room = H - 90 * gDraw.unitsPerMm;
    return {room / 3 * 0.002, box.top + room * a4Top};
}

DotBrush::DotBrush(Dc* dc) : dc_(dc) {
    if (dc_) previous_ = dc_->SelectBrush(gDraw.pens.brushColor);
}

DotBrush::~DotBrush() {
    if (dc_) dc_->SelectBrush(previous_);
}

void PutDot(Dc* dc, double x1, double y1, double x2, double y2) {
    DrawEllipseBox(dc, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                   static_cast<int>(y2));
}

// ---- Specification rows -------------------------------------------------------------------------

ProductBar BarRow(const std::string& position, float diameter, const std::string& steelClass,
                  const std::string& standard, float length, const std::string& count,
                  bool lowerL) {
    ProductBar b;
    b.position = position;
    b.diameter = diameter;
    b.steelClass = steelClass;
    b.standard = standard;
    b.length = length;
    b.count = count;
    b.lowerL = lowerL;
    return b;
}

int SpecRowsTaken(const ProductSpec& spec) { return 2 + static_cast<int>(spec.bars.size()) + 1; }

void DrawSpecHeading(Dc* dc, int x, int y) {
    SetDxfLayer(LAYER_TEXT);
    DrawAnchoredText(dc, x, y, Str(kHeadingText), TextAnchor::BaselineCentre);
}

void WriteProductSpec(const ProductBoxes& b, const ProductSpec& spec) {
    Dc* dc = b.dc;
    const bool a4 = ProductFormat() != kFormatA3;
    const int written = SpecRowsTaken(spec) - 1;
    int first = a4 ? 0 : *b.rowCount;
    int offset = b.firstRowOffset;
    int tableRows = spec.tableRows;
    if (a4 && written > tableRows) {
        offset += static_cast<int>((written - tableRows) * b.rowUnit);
        tableRows = written;
    }
    SetDxfLayer(LAYER_TEXT);
    const int rowHeight =
        IsDisplayDc(dc) || !dc ? gDraw.textH2 : static_cast<int>(0.8 * gDraw.textH2);
    FontScope font(dc, rowHeight);
    const int left = b.specBox.left;
    auto baseline = [&](int k) { return SpecRowBaseline(b.specBox, offset, k, b.rowUnit); };
    auto inside = [&](int y) { return y <= b.specBox.bottom; };
    auto centred = [&](double mm, int y, const std::string& text) {
        DrawAnchoredText(dc, left + PMm(mm), y, text.c_str(), TextAnchor::BaselineCentre);
    };
    int k = first;
    if (int y = baseline(k); inside(y)) {
        centred(107, y, spec.name);
        centred(158, y, Format(Str(kMassFormat), spec.mass));
    }
    ++k;
    if (int y = baseline(k); inside(y)) centred(107, y, Str(kDetailsText));
    ++k;
    for (const ProductBar& bar : spec.bars) {
        const int y = baseline(k++);
        if (!inside(y)) continue;
        centred(8, y, bar.position);
        SetTextAnchor(dc, TextAnchor::BaselineLeft);
        const int x = left + PMm(78);
        int signWidth = DrawDiameterSign(dc, x, y, gDraw.textH2);
        if (!dc) signWidth = static_cast<int>(spec.signDxfWidth * gDraw.textH2);
        char text[128];
        std::snprintf(text, sizeof text, bar.lowerL ? "%g %s %s l=%g" : "%g %s %s L=%g",
                      static_cast<double>(bar.diameter), bar.steelClass.c_str(),
                      bar.standard.c_str(), static_cast<double>(bar.length));
        DrawTextAt(dc, x + signWidth, y, text);
        centred(145, y, bar.count);
        centred(158, y, Format(Str(kMassFormat), BarUnitMass(bar.diameter, bar.length)));
    }
    if (a4) {
        DrawSpecHead(dc, left, b.specBox.bottom, b.rowUnit, tableRows, k, 0);
        DrawSpecHeading(dc, (b.specBox.left + b.specBox.right) / 2,
                        b.specBox.bottom - PMm(offset + 20) - gDraw.textH2);
    }
    *b.rowCount = k + 1;
}
