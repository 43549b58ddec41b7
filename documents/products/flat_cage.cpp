// The flat span cage of a beam (kind 0): its elevation with the longitudinal bars horizontal and
// the cross bars vertical, its section to the right, the position, step and weld callouts, the
// length and height chains and its specification rows; and the choice of a cage's drawing.
#include <cmath>
#include <cstdio>

#include "core/program_state.h"
#include "documents/products/product_chain.h"
#include "documents/products/product_drawings.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/page_setup.h"
#include "platform/string_table.h"

namespace {

// Draws the beam's span cage and also chooses the drawing and the rows for the other cages. A
// small frame struct carries the scales, so the helpers and the main routine place things in the
// same nominal units. Position numbers come from one function that the drawing and the rows both
// call, which keeps callouts and table in step. In the main routine the dimension lines are
// stacked by running offsets that the blocks move on, so the order of the blocks decides where
// each line lies.
constexpr int kFlatCageText = 74001;     // "Каркас плоский КР%hd"
constexpr int kSpatialCageText = 74003;  // "Каркас пространственный КР%hd"
constexpr int kMarkText = 11061;         // "КР%hd"

// The nominal frame of a flat cage: x = left + k sx (k in thousandths of the box width),
// y = y0 + v sy.
struct CageFrame {
    Dc* dc;
    bool a3;
    // e is the drawn overrun of a longitudinal bar and c the size of a section dot, both multiples
    // of sy; h is the text height that spaces the callouts.
    double left, sx, sy, y0, e, c;
    int w;
    double h;
    double X(double k) const { return left + k * sx; }
    double V(double v) const { return y0 + v * sy; }
};

// The two axes have separate scales: sx comes from the box width and sy from CageRowsOf. A length
// such as e, measured in sy, therefore has to be divided by sx before it goes into a chain along
// the length.
CageFrame MakeCageFrame(Dc* dc, const RECT& box) {
    CageFrame f{};
    f.dc = dc;
    f.a3 = ProductFormat() == kFormatA3;
    const double W = box.right - box.left;
    f.left = box.left;
    f.sx = W * 0.001;
    const CageRows rows = CageRowsOf(box, 1.0 / 3, 0.25);
    f.sy = rows.sy;
    f.y0 = rows.y0;
    f.e = 20 * f.sy;
    f.c = 18 * f.sy;
    f.w = BarShift(dc);
    f.h = gDraw.textH1;
    return f;
}

ProductBar CageBar(int position, float d, const std::string& cls, const std::string& standard,
                   float length, int count) {
    return BarRow(G(position), d, cls, standard, length, G(count));
}

bool Same(float a, float b) { return std::fabs(a - b) < 0.0001f; }

// Position numbers of a kind-0 cage in the order of its callouts and rows.
struct Kind0Positions {
    // Zero means that the cage has no such bar, which is why callers can test p.extra as a
    // condition.
    int bottom = 1, shortBottom = 0, top = 0, cross = 0, extra = 0, middle = 0;
};

// Hands out numbers in a fixed order and lets equal bars share one. A short second bottom bar, a
// top bar of another diameter and one intermediate bar give bottom 1, short 2, top 3, cross 4,
// middle 5. With equal diameters and no short bar the cross bars are already number 2.
Kind0Positions Kind0Numbers(const Kar& k) {
    Kind0Positions p;
    int next = 1;
    // A second bottom bar of full length is the same product as the first and keeps number 1; only
    // a shorter one, with its length in extra2, needs its own.
    if (k.bars1 == 2) p.shortBottom = k.extra2 > 0 ? ++next : 1;
    p.top = Same(k.diameter2, k.diameter1) ? 1 : ++next;
    p.cross = ++next;
    // An extra end bar gets a number only if its diameter differs from the cross bars' by more
    // than 0.5; otherwise p.extra stays 0 and its separate row and callouts are left out.
    if ((k.anchorStart > 0 || k.anchorEnd > 0) &&
        std::fabs(k.anchorDiameter - k.transDiameter) > 0.5f)
        p.extra = ++next;
    if (k.bars3 > 0) p.middle = ++next;
    return p;
}

// The dot lies to the left of x, by the bar shift, and is centred on the level.
void Dot(const CageFrame& f, double x, double level) {
    PutDot(f.dc, x - f.c - f.w, level - f.c / 2, x - f.w, level + f.c / 2);
}

// A cross-bar callout with a shelf: leader up to the right and the number over the shelf.
void CrossCallout(const CageFrame& f, double x, int number) {
    const double y = f.y0 - 1.5 * f.e;
    BarCallout c = BarLeader(x, y, x + f.h, y - f.h);
    c.Shelf(x + f.h, y - f.h, x + 2 * f.h, y - f.h).Text(G(number), x + 1.5 * f.h, y - 1.3 * f.h);
    c.overShelf = true;
    PlaceBarCallout(f.dc, c);
}

// A number at the end of a leader from the bar at (x1, y1).
void Numbered(const CageFrame& f, double x1, double y1, double x2, double y2, int number, double tx,
              double ty) {
    PlaceBarCallout(f.dc, NumberOnLeader(x1, y1, x2, y2, G(number), tx, ty));
}

// A step callout: the leader from the bar at (x1, y1) to the shelf's end (x2, y2), the shelf
// from x2 to xs, the number over it and the step under it, centred at xt.
void StepCallout(const CageFrame& f, double x1, double y1, double x2, double y2, double xs,
                 const std::string& number, double numberY, const std::string& step, double stepY,
                 double xt) {
    BarCallout c = BarLeader(x1, y1, x2, y2);
    c.Shelf(xs, y2, x2, y2).Text(number, xt, numberY).Text(step, xt, stepY);
    c.overShelf = true;
    PlaceBarCallout(f.dc, c);
}

}  // namespace

std::string KarkasName(const Kar& kar) {
    char text[64];
    std::snprintf(text, sizeof text, Str(IsSpatialKarkas(kar) ? kSpatialCageText : kFlatCageText),
                  kar.mark);
    return text;
}

// Rows are added in the order of the numbers from Kind0Numbers, and bars that share a number are
// merged into one row. A new kind of bar therefore needs a number there as well as a row here.
ProductSpec KarkasKind0Spec(const Kar& k) {
    ProductSpec s;
    s.name = KarkasName(k);
    s.mass = k.mass;
    const Kind0Positions p = Kind0Numbers(k);
    const std::string c1 = FieldText(k.class1), s1 = FieldText(k.standard1);
    const std::string c2 = FieldText(k.class2), s2 = FieldText(k.standard2);
    // The longitudinal bars run past the end cross bars by endGap at both ends: 3000 with a gap of
    // 30 gives 3060.
    const float L = k.cageLength + 2 * k.endGap;
    const bool sameTop = Same(k.diameter1, k.diameter2);
    // Row 1 also collects the bars that share its number: a second bottom bar of full length and,
    // at equal diameters, the top bars. Two bottom and two top bars of one diameter give 1 + 1 + 2
    // = 4, and the separate top row below is then left out.
    const int bottomCount = 1 + (k.bars1 == 2 && !(k.extra2 > 0) ? 1 : 0) + (sameTop ? k.bars2 : 0);
    s.bars.push_back(CageBar(1, k.diameter1, c1, s1, L, bottomCount));
    if (k.bars1 == 2 && k.extra2 > 0)
        s.bars.push_back(CageBar(p.shortBottom, k.diameter1, c1, s1, k.extra2, 1));
    if (!sameTop) s.bars.push_back(CageBar(p.top, k.diameter2, c1, s1, L, k.bars2));
    const bool closeExtra = std::fabs(k.anchorDiameter - k.transDiameter) < 0.5f;
    // Zone 1 occurs at both ends when there is a middle zone: 5 and 8 bars make 2 * 5 + 8 = 18.
    // Without one, zone1Count is already the whole number.
    int cross = k.zone2Count == 0 ? k.zone1Count : 2 * k.zone1Count + k.zone2Count;
    if (closeExtra) cross += (k.anchorStart > 0 ? 1 : 0) + (k.anchorEnd > 0 ? 1 : 0);
    s.bars.push_back(CageBar(p.cross, k.transDiameter, c2, s2, k.transLength, cross));
    if (p.extra)
        s.bars.push_back(
            CageBar(p.extra, k.anchorDiameter, c2, s2, k.transLength, k.anchorStart + k.anchorEnd));
    if (k.bars3 > 0) s.bars.push_back(CageBar(p.middle, k.diameter3, c1, s1, L, k.bars3));
    return s;
}

// The elevation runs from X(100) to X(600) and the section stands at X(750). V(0) is the top bar,
// V(420) the bottom one, and V(40) and V(380) their second bars. The callouts and chains repeat
// these numbers, so a bar cannot be moved in step 2 alone.
void DrawKarkasKind0(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                     float rowUnit, Kar k) {
    ProductLabels labels(dc);
    // 1. The frame.
    const CageFrame f = MakeCageFrame(dc, box);
    const double e = f.e, h = f.h;
    const bool ends = k.endGap > 0.0001f;
    // With an end gap the outer cross bars stand at X(100) and X(600) and the longitudinal bars
    // pass them by e. Without one the cross bars stand at the very ends of the bars.
    const double xA = ends ? f.X(100) : f.X(100) - e;
    const double xB = ends ? f.X(600) : f.X(600) + e;
    // Exactly zero when there is no overhang, so the later tests dd != 0 are reliable. The 40
    // units are a drawn distance; the real value appears in the length chain.
    const double dd = k.barOverhang > 0.0001f ? static_cast<int>(40 * f.sx) : 0;
    const int n = k.bars3;
    // Divides the height evenly, counting from the top bar: for n = 2 the levels are 140 and 280,
    // whatever the real pitch.
    auto level = [&](int i) { return f.V(i * 420.0 / (n + 1)); };
    // 2. The elevation.
    SetDxfLayer(LAYER_KARKAS);
    UseBarPen(dc);
    PutBar(dc, f.X(100) - e, f.V(0), f.X(600) + e, f.V(0));
    PutBar(dc, f.X(100) - e, f.V(420), f.X(600) + e, f.V(420));
    if (k.bars2 == 2) PutBar(dc, f.X(100) - e, f.V(40), f.X(600) + e, f.V(40));
    if (k.bars1 == 2) {
        if (k.extra2 > 0) {
            // The ends 235 and 465 are the same points at which the extra1 and extra2 chain of
            // step 8 is divided.
            PutBar(dc, f.X(235), f.V(380), f.X(465), f.V(380));
        } else {
            PutBar(dc, f.X(100) - e, f.V(380), f.X(600) + e, f.V(380));
        }
    }
    for (int i = 1; i <= n; ++i) PutBar(dc, f.X(100) - e, level(i), f.X(600) + e, level(i));
    auto cross = [&](double x) { PutBar(dc, x, f.V(-20), x, f.V(440)); };
    cross(xA);
    if (dd != 0) {
        cross(xA + dd);
        cross(xB - dd);
    }
    if (k.zone2Count > 0 || (k.zone2Count == 0 && k.extra2 > 0)) {
        // These two bars mark the limits of the middle zone or, without one, stand just inside the
        // ends of the short bottom bar. dd moves them inwards together with the first regular
        // bars.
        cross(static_cast<int>(240 * f.sx) + f.left + dd);
        cross(static_cast<int>(460 * f.sx) + f.left - dd);
    }
    cross(xB);
    if (k.anchorStart > 0) cross(f.X(100) + 2 * e);
    if (k.anchorEnd > 0) cross(f.X(600) - 2 * e);
    cross(f.X(750));
    // 3. The section.
    {
        DotBrush brush(dc);
        Dot(f, f.X(750), f.V(0));
        if (k.bars2 == 2) Dot(f, f.X(750), f.V(40));
        if (k.bars1 == 2) Dot(f, f.X(750), f.V(380));
        Dot(f, f.X(750), f.V(420));
        for (int i = 1; i <= n; ++i) Dot(f, f.X(750), level(i));
    }
    SetDxfLayer(LAYER_KARKAS_T);
    UseThinPen(dc, 3);
    {
        FontScope font(dc, gDraw.textH1);
        UseCentredTexts(dc);
        // 4. The mark and the section stubs.
        if (f.a3) {
            char mark[32];
            std::snprintf(mark, sizeof mark, Str(kMarkText), k.mark);
            DrawProductMark(dc, f.X(450), f.y0 - 6 * e - 1.5 * h, mark, 1.5 * h, f.y0 - 6 * e - h);
        }
        auto stub = [&](double y) { PutLine(dc, f.X(750), y, f.X(755), y); };
        stub(f.V(0));
        if (k.bars2 == 2) stub(f.V(40));
        stub(f.V(420));
        if (k.bars1 == 2) stub(f.V(380));
        for (int i = 1; i <= n; ++i) stub(level(i));
        // 5. The position callouts.
        const Kind0Positions p = Kind0Numbers(k);
        const int h2 = static_cast<int>(h) / 2, h3 = static_cast<int>(h) / 3,
                  h4 = static_cast<int>(h) / 4;
        Numbered(f, f.X(100) - e, f.V(410), f.X(100) - e - h, f.V(400) - h, p.bottom,
                 f.X(100) - e - 1.5 * h, f.V(400) - 1.5 * h);
        Numbered(f, f.X(750) - h3, f.V(420) + h4, f.X(750) - h, f.V(420) + h, p.bottom,
                 f.X(750) - 1.5 * h, f.V(420) + 2 * h);
        if (k.bars1 == 2) {
            Numbered(f, f.X(400), f.V(380) - h4, f.X(400) + h, f.V(380) - h, p.shortBottom,
                     f.X(400) + 1.5 * h, f.V(380) - h);
            Numbered(f, f.X(750) - h3, f.V(380) - h4, f.X(750) - h, f.V(380) - h, p.shortBottom,
                     f.X(750) - 1.5 * h, f.V(380) - h);
        }
        Numbered(f, f.X(100) - e, f.V(0), f.X(100) - e - h, f.V(0) + h, p.top,
                 f.X(100) - e - 1.5 * h, f.V(0) + 1.5 * h);
        Numbered(f, f.X(750) - h3, f.V(0) - h4, f.X(750) - h, f.V(0) - h2, p.top,
                 f.X(750) - 1.5 * h, f.V(0) - h2);
        if (k.bars2 == 2) {
            Numbered(f, f.X(400), f.V(40) + h4, f.X(400) + h, f.V(40) + h, p.top,
                     f.X(400) + 1.5 * h, f.V(40) + 1.5 * h);
            Numbered(f, f.X(750) - h3, f.V(40) + h4, f.X(750) - h, f.V(40) + 0.8 * h, p.top,
                     f.X(750) - 1.5 * h, f.V(40) + h);
        }
        const double yc = f.y0 - 1.5 * e;
        // With intermediate bars their own callouts fill the left side of the section, so the
        // cross bar's number goes above it; otherwise it stands at mid-height.
        if (n > 0) {
            Numbered(f, f.X(750), yc, f.X(750) + h2, yc - h, p.cross, f.X(750) + h, yc - h);
        } else {
            Numbered(f, f.X(750), f.V(250) - h2, f.X(750) + h, f.V(250) - 0.8 * h, p.cross,
                     f.X(750) + 1.25 * h, f.V(250) - 0.9 * h);
        }
        CrossCallout(f, xB + 2 * f.sx, p.cross);
        if (dd != 0) CrossCallout(f, xB - dd, p.cross);
        if (p.extra) {
            if (k.anchorStart > 0)
                Numbered(f, f.X(100) + 2 * e, f.V(290), f.X(100) - 2 * e, f.V(250), p.extra,
                         f.X(100) - 2 * e - 0.5 * h, f.V(250));
            if (k.anchorEnd > 0)
                Numbered(f, f.X(650) - 2 * e, f.V(290), f.X(650) + 2 * e, f.V(250), p.extra,
                         f.X(650) + 2 * e + 0.5 * h, f.V(250));
        }
        for (int i = 1; i <= n; ++i) {
            Numbered(f, f.X(400), level(i) - h4, f.X(400) + h, level(i) - h, p.middle,
                     f.X(400) + 1.5 * h, level(i) - h);
            Numbered(f, f.X(750) - h3, level(i) - h4, f.X(750) - h, level(i) - h2, p.middle,
                     f.X(750) - 1.5 * h, level(i) - h2);
        }
        // 6. The step callouts.
        std::string step = StepText(k.zone1Pitch);
        int tw = StepTextWidth(dc, step);
        const double xs = xA + dd + 2 * f.sx;
        // The leader starts at the second bar when there is an overhang, since the zone's pitch
        // begins there; the outermost bar then gets a plain number.
        StepCallout(f, xA + dd, yc, xs, yc - 2 * h, xs - tw, G(p.cross), yc - 2.3 * h, step,
                    yc - 1.2 * h, xs - tw / 2.0);
        if (dd != 0) Numbered(f, xA, yc, xA - 1.5 * h, yc, p.cross, xA - 2 * h, yc + 0.3 * h);
        if (k.zone2Count > 0) {
            const double x1 = f.X(462) - dd;
            // Still uses the step text and width of zone 1, so it has to come before step and tw
            // are replaced by those of zone 2.
            StepCallout(f, x1, yc, x1 + h, yc - h, x1 + 1.5 * h + tw, G(p.cross), yc - 1.3 * h,
                        step, yc - 0.2 * h, x1 + 1.5 * h + tw / 2.0);
            step = StepText(k.zone2Pitch);
            tw = StepTextWidth(dc, step);
            const double x2 = f.X(242) + dd;
            StepCallout(f, x2, yc, x2 + h, yc - 0.8 * h, x2 + 1.5 * h + tw, G(p.cross),
                        yc - 1.1 * h, step, yc + 0.1 * h, x2 + 1.5 * h + tw / 2.0);
        }
        // 7. The weld callout.
        PlaceWeldCallout(dc, static_cast<int>(xA + dd + f.w), static_cast<int>(f.y0),
                         static_cast<int>(1.5 * e + 2 * h), gDraw.textH1, 0);
        if (k.zone2Count == 0 && k.extra2 > 0) {
            for (double x : {f.X(512), f.X(242)}) CrossCallout(f, x, p.cross);
        }
        // 8. The length chains.
        SetDxfLayer(LAYER_DIMENSION);
        // L is the place of the next dimension line and S the point from which its extension lines
        // start. A block that fills a line moves L down by 8 mm for the block after it.
        double L = f.V(420) + e + PMm(15);
        const double S0 = f.V(420) + e + PMm(4);
        double S = S0;
        auto ext = [&](double x, double from, double line) {
            PutLine(dc, x, from, x, line + PMm(1.5));
        };
        if (k.anchorStart > 0) {
            // This short chain takes sy as its scale because the gap of 2e is 40 units of sy. The
            // 50 is a fixed text.
            const ProductChain c{dc, false, f.V(350), f.sy};
            c.Seg(f.X(100), 40, 50, DIM_TEXT_BEFORE);
            c.Tick(f.X(100) + 2 * e);
        }
        if (k.anchorEnd > 0) {
            const ProductChain c{dc, false, f.V(350), f.sy};
            c.Seg(f.X(600) - 2 * e, 40, 50, DIM_TEXT_AFTER);
            c.Tick(f.X(600));
        }
        if (k.extra2 > 0) {
            const ProductChain c{dc, false, L, f.sx};
            // 135 + 230 + 135 = 500 units, the full distance from X(100) to X(600).
            c.SegText(f.X(100), 135, G(k.extra1), DIM_TEXT_CENTRED);
            c.SegText(f.X(465), 135, G(k.extra1), DIM_TEXT_CENTRED);
            c.SegText(f.X(235), 230, G(k.extra2), DIM_TEXT_CENTRED);
            c.Tick(f.X(600));
            ext(f.X(235), S, L);
            ext(f.X(465), S, L);
            S = L + PMm(4);
            L += PMm(8);
        }
        if (dd != 0) {
            // With a middle zone the overhangs share their line with the zone chain that follows,
            // so L is left unmoved in that case; without one this block closes the line itself and
            // moves L on.
            const ProductChain c{dc, false, L, f.sx};
            c.Seg(xA, dd / f.sx, k.barOverhang, DIM_TEXT_CENTRED, 1);
            c.Seg(xB - dd, dd / f.sx, k.barOverhang, DIM_TEXT_CENTRED, 1);
            ext(xA + dd, S, L);
            ext(xB - dd, S, L);
            if (k.zone2Count == 0) {
                // One pitch between the second end bars: its spaces close the line, which the
                // overall dimension then leaves below it.
                const float spaces = (k.zone1Count - 1) * k.zone1Pitch;
                const double at = xA + dd, length = (xB - dd - at) / f.sx;
                if (c.SegText(at, length, SpacesText(k.zone1Pitch, k.zone1Count - 1, spaces),
                              DIM_TEXT_CENTRED) != 0)
                    c.Seg(at, length, spaces, DIM_TEXT_CENTRED, 1);
                c.Tick(xB);
                L += PMm(8);
            }
        }
        if (k.zone2Count > 0) {
            const ProductChain c{dc, false, L, f.sx};
            // If the text with count and pitch is not placed, the zone's length alone is written;
            // the step callouts still give the pitch.
            auto zone = [&](double at, double length, float pitch, int spaces, float zoneLength) {
                if (c.SegText(at, length, SpacesText(pitch, spaces, zoneLength),
                              DIM_TEXT_CENTRED) != 0)
                    c.Seg(at, length, zoneLength, DIM_TEXT_CENTRED, 1);
            };
            const double x240 = f.left + static_cast<int>(240 * f.sx);
            const double x460 = f.left + static_cast<int>(460 * f.sx);
            // The outer zones have as many spaces as bars, because their last space reaches the
            // middle zone's boundary bar, while the middle zone has one fewer than its bars. With
            // 5 and 8 bars that is 5 + 7 + 5 = 17 spaces for 18 bars.
            zone(xA + dd, 140, k.zone1Pitch, k.zone1Count, k.zone1Length);
            zone(x240 + dd, 220 - 2 * dd / f.sx, k.zone2Pitch, k.zone2Count - 1, k.zone2Length);
            zone(x460 - dd, 140, k.zone1Pitch, k.zone1Count, k.zone1Length);
            c.Tick(xB);
            ext(x240 + dd, S, L);
            ext(x460 - dd, S, L);
            L += PMm(8);
        }
        {
            const ProductChain c{dc, false, L, f.sx};
            // Both chains lie on the same line: ce measures the end gaps in sy units, since e is
            // drawn in them, and c the length in sx units.
            const ProductChain ce{dc, false, L, f.sy};
            if (ends) ce.Seg(f.X(100) - e, 20, k.endGap, DIM_TEXT_BEFORE);
            const double at = ends ? f.X(100) : f.X(100) - e;
            // Without end gaps the cage length reaches the bar ends, so the segment grows by e on
            // both sides.
            const double length = ends ? 500 : 500 + 2 * e / f.sx;
            if (k.zone2Count > 0 || dd != 0) {
                // When a line above already shows the spaces, only the total is written here;
                // otherwise this line has to carry the count and pitch as well.
                c.Seg(at, length, k.cageLength, DIM_TEXT_CENTRED, 1);
            } else {
                c.SegText(at, length, SpacesText(k.zone1Pitch, k.zone1Count - 1, k.cageLength),
                          DIM_TEXT_CENTRED, 1);
            }
            if (ends) ce.Seg(f.X(600), 20, k.endGap, DIM_TEXT_AFTER);
            c.Tick(f.X(600) + e);
            for (double x : {f.X(100) - e, f.X(100), f.X(600), f.X(600) + e}) ext(x, S0, L);
        }
        // 9. The height chains.
        {
            // The angle is in tenths of a degree: 900 turns the texts to run along the vertical
            // chains.
            FontScope turned(dc, static_cast<int>(0.9 * h), 900);
            SetTextAnchor(dc, TextAnchor::BaselineCentre);
            const double from = f.X(750) + e + PMm(4);
            auto vext = [&](double y, double column) {
                PutLine(dc, from, y, column + PMm(1.5), y);
            };
            const double X1 = f.X(750) + e + PMm(15);
            // X2 shares the first column unless a paired bar has taken it. Further columns follow
            // at 8 mm, and last remembers how far out the lines from V(0) and V(420) must reach.
            double X2 = X1;
            const ProductChain c1{dc, true, X1, f.sy};
            if (k.bars2 == 2) {
                c1.Seg(f.V(40), 40, k.pairPitch, DIM_TEXT_BEFORE);
                c1.Tick(f.V(0));
                vext(f.V(40), X1);
            }
            if (k.bars1 == 2) {
                c1.Seg(f.V(420), 40, k.pairPitch, DIM_TEXT_AFTER);
                c1.Tick(f.V(380));
                vext(f.V(380), X1);
            }
            if (k.bars1 == 2 || k.bars2 == 2) X2 = X1 + PMm(8);
            const ProductChain c2{dc, true, X2, f.sy};
            c2.Seg(f.V(440), 20, k.overhang, DIM_TEXT_BEFORE);
            c2.Seg(f.V(0), 20, k.overhang, DIM_TEXT_AFTER);
            c2.Tick(f.V(-20));
            double last = X2;
            if (n > 0) {
                c2.Tick(f.V(420));
                const double step = 420.0 / (n + 1);
                // Every interval from the bottom bar up to the top bar: the intermediate bars
                // stand at their pitch below the top bar, the interval next to the bottom bar
                // takes what remains of the distance between the two, so that the chain closes.
                const float bottom = k.axisSpan - static_cast<float>(n) * k.value3;
                c2.Seg(f.V(420), step, bottom, DIM_TEXT_CENTRED);
                // Runs from the lowest intermediate bar upwards, so that the last segment ends at
                // the top bar. For n = 2 the segments start at 280 and 140.
                for (int i = n; i >= 1; --i) {
                    c2.Seg(level(i), step, k.value3, DIM_TEXT_CENTRED);
                    vext(level(i), X2);
                }
                // The total needs a column of its own here because the intervals have taken the
                // second one.
                const double X3 = X2 + PMm(8);
                const ProductChain c3{dc, true, X3, f.sy};
                c3.Seg(f.V(420), 420, k.axisSpan, DIM_TEXT_CENTRED, 1);
                c3.Tick(f.V(0));
                last = X3;
            } else {
                c2.Seg(f.V(420), 420, k.axisSpan, DIM_TEXT_CENTRED, 1);
            }
            vext(f.V(0), last);
            vext(f.V(420), last);
            const double X4 = last + PMm(8);
            const ProductChain c4{dc, true, X4, f.sy};
            // 460 units are the 420 between the outer bars and 20 beyond each of them, the full
            // drawn length of a cross bar.
            c4.Seg(f.V(440), 460, k.transLength, DIM_TEXT_CENTRED, 1);
            c4.Tick(f.V(-20));
            vext(f.V(-20), X4);
            vext(f.V(440), X4);
        }
    }
    // 10.-12. The specification rows, the table on A4 and the row count.
    WriteProductSpec(ProductBoxes{dc, specBox, box, firstRowOffset, rowCount, rowUnit},
                     KarkasKind0Spec(k));
}

// Types 0 and 1 share the drawing of kind 0, but kinds 1 and 2 differ between them, so the type
// has to be tested as well. An unlisted pair gives a null pointer, which the caller must check
// before calling through it.
KarkasDrawing KarkasDrawingOf(int type, int kind) {
    if ((type == 0 || type == 1) && kind == 0) return DrawKarkasKind0;
    if (type == 0 && kind == 1) return DrawKarkasKind1;
    if (type == 0 && kind == 2) return DrawKarkasKind2;
    if (type == 0 && kind == 3) return DrawKarkasKind3;
    if (type == 1 && kind == 1) return DrawKarkasKind1Type1;
    if (type == 1 && kind == 2) return DrawKarkasKind2Type1;
    if (type == 2 && kind == 4) return DrawKarkasKolonFlat;
    if (type == 2 && kind == 5) return DrawKarkasKolonSpatial;
    return nullptr;
}

// Selects the rows by comparing drawing functions, so the type and kind are judged in one place
// only. A cage without a drawing gets an empty spec. The last line is reached by kind 0 alone, as
// the other drawings have returned before it; a drawing newly added to KarkasDrawingOf needs its
// own line here, or it would receive the rows of kind 0.
ProductSpec KarkasSpec(const Kar& kar) {
    const KarkasDrawing drawing = KarkasDrawingOf(kar.type, kar.kind);
    if (!drawing) return ProductSpec{};
    if (drawing == DrawKarkasKind1) return KarkasKind1Spec(kar);
    if (drawing == DrawKarkasKind1Type1) return KarkasKind1Type1Spec(kar);
    if (drawing == DrawKarkasKind2Type1) return KarkasKind2Type1Spec(kar);
    if (drawing == DrawKarkasKolonFlat) return KarkasKolonFlatSpec(kar);
    if (drawing == DrawKarkasKolonSpatial) return KarkasKolonSpatialSpec(kar);
    // Kinds 2 and 3 of type 0 are drawn differently but have their rows built by one function.
    if (drawing == DrawKarkasKind2 || drawing == DrawKarkasKind3) return KarkasSupportSpec(kar);
    return KarkasKind0Spec(kar);
}
