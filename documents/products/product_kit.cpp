// The shared parts of the cage and mesh drawings: format, pens, callout texts and the product's
// specification rows.
#include "documents/products/product_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

#include "core/program_state.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/page_setup.h"
#include "output/sheet_index.h"
#include "output/table_heads.h"
#include "platform/string_table.h"

namespace {

constexpr int kDetailsText = 11064;  // "Детали"
constexpr int kStepText = 11068;     // "шаг %g"
constexpr int kHeadingText = 11069;  // "Спецификация арматурных изделий"
constexpr int kMassFormat = 11080;  // "%4.2f"
constexpr int kBendText = 11074;    // "согнуть"
constexpr int kWeldText = 11085;    // "ГОСТ 14098-91-К1-Кт"
constexpr size_t kWeldTextMax = 39;
// How many text heights the weld note's leader may grow to reach free room.
constexpr int kWeldReach = 8;
// How many text heights the weld note may slide along a longer shelf, to the room between two
// bars or beyond the cage's side.
constexpr int kWeldSlide = 12;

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

void PutLine(Dc* dc, double x1, double y1, double x2, double y2) {
    DrawLine(dc, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
             static_cast<int>(y2));
}

void PutBar(Dc* dc, double x1, double y1, double x2, double y2) {
    DrawLineThick(dc, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                  static_cast<int>(y2));
}

// ---- Labels of the picture ----------------------------------------------------------------------

namespace {

DimensionChoices ProductDimensions() {
    DimensionChoices c;
    c.deferred = true;
    c.keepToEnd = true;
    return c;
}


LabelLine Truncated(const Pt& a, const Pt& b) {
    return LabelLine{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                     static_cast<int>(b.y)};
}

TextAnchor Mirrored(TextAnchor anchor) {
    if (anchor == TextAnchor::BaselineLeft) return TextAnchor::BaselineRight;
    if (anchor == TextAnchor::BaselineRight) return TextAnchor::BaselineLeft;
    return anchor;
}

// The callout turned over about its anchor (sh -1: left for right, sv -1: up for down), its
// leaders `longer` units longer, its shelf `slide` units longer at its far end with the texts
// moved on by as much; `textHeight` the height of its texts' boxes. Unturned and no longer it is
// the rule's callout point for point.
LabelSpot TurnedCallout(const BarCallout& c, int sh, int sv, double longer, double textHeight,
                        double slide = 0) {
    const Pt& A = c.anchor;
    Pt K = c.knee;
    if (sh < 0 || sv < 0 || longer > 0) {
        double dx = sh * (c.knee.x - A.x), dy = sv * (c.knee.y - A.y);
        const double length = std::hypot(dx, dy);
        if (length > 1e-9) {
            dx += longer * dx / length;
            dy += longer * dy / length;
        }
        K = Pt{A.x + dx, A.y + dy};
    }
    // The shelf and the texts go with the knee: turned left for right with it, and up for down
    // unless they stand over and under a shelf.
    const int gv = c.overShelf ? 1 : sv;
    const auto groupX = [&](double x) {
        return sh > 0 ? x + (K.x - c.knee.x) : K.x - (x - c.knee.x);
    };
    const auto groupY = [&](double y) {
        return gv > 0 ? y + (K.y - c.knee.y) : K.y - (y - c.knee.y);
    };
    const auto markX = [&](double x) { return sh > 0 ? x : 2 * A.x - x; };
    const auto markY = [&](double y) { return sv > 0 ? y : 2 * A.y - y; };
    LabelSpot s;
    for (const Pt& p : c.starts) s.lines.push_back(Truncated(p, K));
    // The way the shelf runs from the knee: a slide moves the texts on that way.
    double slideX = 0;
    for (const PtLine& l : c.shelf) {
        Pt a{groupX(l.a.x), groupY(l.a.y)}, b{groupX(l.b.x), groupY(l.b.y)};
        Pt& far = std::abs(a.x - K.x) > std::abs(b.x - K.x) ? a : b;
        const double way = far.x >= K.x ? 1 : -1;
        far.x += way * slide;
        slideX = way * slide;
        s.lines.push_back(Truncated(a, b));
    }
    for (const PtLine& l : c.marks)
        s.lines.push_back(
            Truncated(Pt{markX(l.a.x), markY(l.a.y)}, Pt{markX(l.b.x), markY(l.b.y)}));
    for (const CalloutText& t : c.texts) {
        // A text turned up for down keeps its box's distance from the knee.
        const double y = gv > 0 ? groupY(t.at.y) : K.y - (t.at.y - textHeight - c.knee.y);
        s.texts.push_back(LabelText{static_cast<int>(groupX(t.at.x) + slideX),
                                    static_cast<int>(y), sh > 0 ? t.anchor : Mirrored(t.anchor)});
    }
    return s;
}

}  // namespace

ProductLabels::ProductLabels(Dc* dc)
    : dc_(dc),
      exceptions_(std::uncaught_exceptions()),
      deferred_(dc),
      dimensions_(ProductDimensions()) {}

ProductLabels::~ProductLabels() {
    if (std::uncaught_exceptions() != exceptions_) return;
    // The labels are written over a transparent background, as the picture's texts are.
    if (dc_) dc_->SetBkMode(TRANSPARENT);
    deferred_.Flush();
}

BarCallout& BarCallout::Text(const std::string& text, double x, double y, TextAnchor anchor) {
    texts.push_back(CalloutText{text, Pt{x, y}, anchor});
    return *this;
}

BarCallout& BarCallout::Shelf(double x1, double y1, double x2, double y2) {
    shelf.push_back(PtLine{Pt{x1, y1}, Pt{x2, y2}});
    return *this;
}

BarCallout& BarCallout::From(double x, double y) {
    starts.push_back(Pt{x, y});
    return *this;
}

BarCallout BarLeader(double x1, double y1, double x2, double y2) {
    BarCallout c;
    c.anchor = Pt{x1, y1};
    c.starts = {c.anchor};
    c.knee = Pt{x2, y2};
    return c;
}

BarCallout NumberOnLeader(double x1, double y1, double x2, double y2, const std::string& number,
                          double tx, double ty) {
    BarCallout c = BarLeader(x1, y1, x2, y2);
    c.Text(number, tx, ty);
    return c;
}

void PlaceBarCallout(Dc* dc, const BarCallout& c) {
    LabelRequest r = LabelInCurrentState(dc, c.order);
    for (const CalloutText& t : c.texts) r.texts.push_back(t.text);
    const double textHeight = RoadTextHeight(dc);
    std::vector<double> longer = {0.0};
    if (!c.shorter) longer.push_back(gDraw.textH1);
    // Its own side first, turned left for right, then with longer leaders; then the same turned
    // up for down; then, for a callout that may reach further, the leaders longer step by step.
    for (const int sv : {1, -1})
        for (const double extra : longer)
            for (const int sh : {1, -1})
                r.spots.push_back(TurnedCallout(c, sh, sv, extra, textHeight));
    if (!c.shorter)
        for (const int sv : {1, -1})
            for (int k = 2; k <= c.reach; ++k)
                for (const int sh : {1, -1})
                    r.spots.push_back(TurnedCallout(c, sh, sv, k * gDraw.textH1, textHeight));
    // Then over its own side the texts slid on along a longer shelf, a text height at a time.
    for (int k = 1; k <= c.slide; ++k)
        for (const int sh : {1, -1})
            r.spots.push_back(TurnedCallout(c, sh, 1, 0, textHeight, k * gDraw.textH1));
    PlaceLabel(dc, r);
}

void PlaceLooseText(Dc* dc, const std::string& text, double x, double y,
                    const std::vector<Pt>& moves, LabelOrder order) {
    LabelRequest r = LabelInCurrentState(dc, order);
    r.texts = {text};
    const TextAnchor anchor = CurrentTextAnchor(dc);
    const LabelSpot rule = TextSpot(static_cast<int>(x), static_cast<int>(y), anchor);
    r.spots.push_back(rule);
    for (const Pt& m : moves)
        r.spots.push_back(TextSpot(static_cast<int>(x + m.x), static_cast<int>(y + m.y), anchor));
    PlaceLabel(dc, r);
}

void PositionNumber(Dc* dc, const std::string& number, double x, double y) {
    const double h = gDraw.textH1;
    PlaceLooseText(dc, number, x, y, {Pt{-h, 0}, Pt{h, 0}, Pt{0, -h}, Pt{0, h}});
}

void BendNote(Dc* dc, double x, double y) {
    const double h = gDraw.textH1;
    PlaceLooseText(dc, Str(kBendText), x, y, {Pt{0, -h}, Pt{0, h}});
}

void PlaceWeldCallout(Dc* dc, int x, int y, int leaderLength, int textHeight, int orientation) {
    if (orientation < 0 || orientation > 1) return;
    // The colour brush, as the weld callout leaves it selected.
    if (dc) dc->SelectBrush(gDraw.pens.brushColor);
    const std::string text = std::string(Str(kWeldText)).substr(0, kWeldTextMax);
    const int L = leaderLength;
    const int t = textHeight;
    const int w = dc ? dc->GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size())).cx
                     : static_cast<int>((text.size() + 1) * t * 0.4);
    const int half = static_cast<int>(0.5 * L);
    const int tickX = static_cast<int>(0.18 * t);
    const int tickY = static_cast<int>(0.7 * t);
    // Drawn for the leftward note (orientation 1); the rightward one is its mirror.
    const int sign = orientation == 0 ? 1 : -1;
    BarCallout c = BarLeader(x, y, x + sign * half, y - L);
    c.Shelf(x + sign * half, y - L, x + sign * (half + w), y - L);
    c.marks.push_back(
        PtLine{Pt{static_cast<double>(x), static_cast<double>(y)},
               Pt{static_cast<double>(x + sign * tickX), static_cast<double>(y - tickY)}});
    c.Text(text, x + sign * static_cast<int>(0.5 * L + 0.5 * w), y - L - t / 5);
    c.overShelf = true;
    // The joint is often inside the cage, between bars closer than the note is long: its leader
    // may rise beyond the bars' ends.
    c.reach = kWeldReach;
    c.slide = kWeldSlide;
    PlaceBarCallout(dc, c);
}

void DrawProductMark(Dc* dc, double x, double y, const std::string& mark, double halfLine,
                     double underlineY) {
    LabelRequest r = LabelInCurrentState(dc, LabelOrder::Mark);
    r.texts = {mark};
    const int h = gDraw.textH1;
    for (int k = 0; k < 3; ++k) {
        LabelSpot s = TextSpot(static_cast<int>(x), static_cast<int>(y), CurrentTextAnchor(dc));
        s.lines.push_back(Truncated(Pt{x - halfLine, underlineY}, Pt{x + halfLine, underlineY}));
        r.spots.push_back(Shifted(s, 0, -k * h));
    }
    PlaceLabel(dc, r);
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
