// The spatial cage of a round column (type 2, kind 5): the elevation with its hoop zones, the
// section "1 - 1" with the ring of bars at their angle step, the hoop and its laps, the angle and
// radius callouts, the chains and the cage's rows in a five-row table.
#include <cmath>
#include <cstdio>

#include "documents/columns/column_drawing.h"
#include "documents/products/product_chain.h"
#include "documents/products/product_drawings.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/page_setup.h"
#include "platform/string_table.h"

namespace {

// Draws a round cage of bars and hoops and builds its specification rows. The elevation stands at
// the left of the box on a grid of 1000 units across, with the cage 700 units high, and the ring
// section stands at the right, level with the middle of the elevation. Positions come from the
// grid while the printed values come from Kar, so the picture is not to scale. The passes share
// the layer, pen, font and text anchor held by the device and gDraw, so a pass that sets none of
// them draws with what the one before left. The row marks 1 and 2 are the numbers used in the
// callouts.
constexpr int kMarkText = 11061;  // "КР%hd"
constexpr double kPi = 3.14159265358979;

}  // namespace

ProductSpec KarkasKolonSpatialSpec(const Kar& k) {
    ProductSpec s;
    s.name = KarkasName(k);
    s.mass = k.mass;
    s.tableRows = 5;
    s.bars.push_back(BarRow("1", k.diameter1, FieldText(k.class1), FieldText(k.standard1),
                            k.cageLength, G(k.bars1)));
    // The hoops are the sum over the three zones, and a zone with count 0 adds nothing: 5, 10 and
    // 6 give 21.
    s.bars.push_back(BarRow("2", k.transDiameter, FieldText(k.class2), FieldText(k.standard2),
                            k.transLength, G(k.zone1Count + k.zone2Count + k.zone3Count)));
    return s;
}

void DrawKarkasKolonSpatial(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                            float rowUnit, Kar k) {
    ProductLabels labels(dc);
    const bool a3 = ProductFormat() == kFormatA3;
    const double W = box.right - box.left, H = box.bottom - box.top;
    const double u = gDraw.unitsPerMm;
    const double Xu = W / 1000;
    // On A4, 75 mm of the height stay out of the scale, which leaves room under the cage for the
    // table. With a box 300 mm high a unit is 0.225 mm and y0 lies 22.5 mm below the top, so the
    // foot V(700) comes at 180 mm.
    const double Yu = a3 ? H / 1500 : (H - 75 * u) / 1000;
    const double y0 = box.top + (a3 ? H / 10 : (H - 75 * u) / 10);
    const double c = (a3 ? 18 : 13) * Yu;
    const double T = gDraw.textH1;
    auto X = [&](double a) { return box.left + a * Xu; };
    auto V = [&](double b) { return y0 + b * Yu; };
    // R carries the bar centres and Ro their outer edges, where the hoop runs. R follows the width
    // of the box but the bar thickness c its height.
    const double cx = X(750), cy = V(350), R = 100 * Xu, Ro = R + c / 2;
    const int n = k.bars1;
    // Both fields must hold the same angle, for example 0.7854 and 45 with 8 bars: the dots and
    // radial lines use the radians, the arcs and the angle text the degrees.
    const double step = k.diameter3;  // angle between bars, radians
    const double stepDeg = k.value3;  // the same in degrees
    const bool zone2 = k.zone2Count > 0, zone3 = k.zone3Count > 0;
    // 1.-2. The elevation.
    SetDxfLayer(LAYER_KARKAS);
    UseBarPen(dc);
    if (dc) dc->SetBkMode(TRANSPARENT);
    const int t = BarShift(dc);
    // V grows downwards, so V(700) is the foot of the cage, and the zones are stacked from there:
    // zone 1 starts at V(680), zone 2 at V(550), zone 3 at V(250). The hoop at V(100) closes
    // whichever zone comes last.
    for (double a : {150.0, 250.0, 350.0}) PutBar(dc, X(a), V(0), X(a), V(700));
    PutBar(dc, X(150), V(680), X(350), V(680));
    PutBar(dc, X(150), V(100), X(350), V(100));
    if (zone2) PutBar(dc, X(150), V(550), X(350), V(550));
    if (zone3) PutBar(dc, X(150), V(250), X(350), V(250));
    // 3. The section: the bar dots and the hoop.
    {
        DotBrush brush(dc);
        for (int i = 0; i < n; ++i) {
            // Bar 0 stands at the top and the numbering runs clockwise: the cosine is negative
            // past 90 degrees, so subtracting it moves bar 1 to the right. The later formulas with
            // kPi / 2 - i * step and plus signs reach the same points.
            const double a = kPi / 2 + i * step;
            const double bx = cx - R * std::cos(a), by = cy - R * std::sin(a);
            PutDot(dc, bx - c / 2, by - c / 2, bx + c / 2, by + c / 2);
        }
    }
    DrawArc(dc, static_cast<float>(cx), static_cast<float>(cy), 0, 360, static_cast<float>(Ro));
    // 4. The hoop laps of thin hoops.
    if (k.transDiameter < 10) {
        // The hoop ends hook round bars m and m + 2. With 8 bars at 45 degrees m is 4, the bottom
        // bar, with g1 = 180, and the other is bar 6 at the left, with g2 = 270.
        const int m = n / 2;
        const double a1 = kPi / 2 - m * step, a2 = a1 - 2 * step;
        const double g1 = m * stepDeg, g2 = g1 + 2 * stepDeg;
        const float r = static_cast<float>(R - c / 2);
        // Each half circle has the radius of a bar dot and so leads from the hoop at Ro to the
        // inner side of the bars at R - c / 2. From there a tail of 10 degrees runs inside the
        // ring, the two tails pointing towards each other.
        DrawArc(dc, static_cast<float>(cx + R * std::cos(a1)),
                static_cast<float>(cy - R * std::sin(a1)), static_cast<float>(90 - g1),
                static_cast<float>(270 - g1), static_cast<float>(c / 2));
        DrawArc(dc, static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(80 - g1),
                static_cast<float>(90 - g1), r);
        DrawArc(dc, static_cast<float>(cx + R * std::cos(a2)),
                static_cast<float>(cy - R * std::sin(a2)), static_cast<float>(270 - g2),
                static_cast<float>(90 - g2), static_cast<float>(c / 2));
        DrawArc(dc, static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(90 - g2),
                static_cast<float>(100 - g2), r);
    }
    // 5. Centre lines.
    SetDxfLayer(LAYER_KARKAS_T);
    UseLineStyle(dc, LineStyle{&gDraw.pens.penDashDot, &gDraw.pens.penDashDot, gDraw.dxfWidths[3],
                               LT_CENTER});
    const double m10 = PMm(10);
    PutLine(dc, cx - R - m10, cy, cx + R + m10, cy);
    PutLine(dc, cx, cy - R - m10, cx, cy + R + m10);
    auto radial = [&](double a) {
        PutLine(dc, cx, cy, cx + (R + m10) * std::cos(a), cy - (R + m10) * std::sin(a));
    };
    radial(kPi / 2 - step);
    // With 8 bars the second radial line would fall on the horizontal centre line already drawn,
    // as 90 - 2 * 45 is 0, so it is drawn only for more bars.
    if (n > 8) radial(kPi / 2 - 2 * step);
    // 6. The angle.
    UseLineStyle(dc,
                 LineStyle{&gDraw.pens.pen1, &gDraw.pens.pen1, gDraw.dxfWidths[0], LT_CONTINUOUS});
    DrawArc(dc, static_cast<float>(cx), static_cast<float>(cy),
            static_cast<float>(90 - 2 * stepDeg), static_cast<float>(90 - stepDeg),
            static_cast<float>(R + PMm(8)));
    {
        // The text sits midway between bars 1 and 2, a millimetre outside the angle arc.
        const double b = kPi / 2 - 1.5 * step;
        FontScope font(dc, gDraw.textH1, static_cast<int>(2250 + 15 * stepDeg));
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        // The font takes tenths of a degree and the DXF text whole degrees, so the same angle is
        // set twice: a step of 45 gives 2925 and, cut to an integer, 292. Change both together.
        if (!dc) gDraw.textAngle = static_cast<int16_t>(225 + 1.5 * stepDeg);
        char text[32];
        std::snprintf(text, sizeof text, "%g\xB0", stepDeg);  // the degree sign in CP1251
        // Further out along its radius when something stands there.
        const double out = T;
        PlaceLooseText(dc, text, cx + (R + PMm(9)) * std::cos(b), cy - (R + PMm(9)) * std::sin(b),
                       {Pt{out * std::cos(b), -out * std::sin(b)},
                        Pt{2 * out * std::cos(b), -2 * out * std::sin(b)}});
    }
    // 7. The radius.
    {
        // The text is turned by 30 degrees to run along the leader, which leaves the hoop at the
        // lower left under the same angle. Its smaller vertical offset, 7.5 against 8.5 mm, lifts
        // it off the line.
        FontScope font(dc, static_cast<int>(0.9 * T), 300);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
        // Along its leader, further out, when something stands there.
        const double out = T;
        PlaceLooseText(dc, std::string("R").append(G(k.diameter2)), cx - (Ro + PMm(8.5)) * c30,
                       cy + (Ro + PMm(7.5)) * s30,
                       {Pt{-out * c30, out * s30}, Pt{-2 * out * c30, 2 * out * s30}});
        UseLineStyle(
            dc, LineStyle{&gDraw.pens.pen1, &gDraw.pens.pen1, gDraw.dxfWidths[3], LT_CONTINUOUS});
        const double hx = cx - Ro * c30, hy = cy + Ro * s30;
        // The long stroke is the leader and the two short ones from the same point form its
        // arrowhead on the hoop.
        PutLine(dc, hx, hy, cx - (Ro + PMm(16)) * c30, cy + (Ro + PMm(16)) * s30);
        PutLine(dc, hx, hy, cx - (Ro + PMm(2)) * c30, cy + (Ro + PMm(1)) * s30);
        PutLine(dc, hx, hy, cx - (Ro + PMm(1.5)) * c30, cy + (Ro + PMm(2.5)) * s30);
    }
    // 8. Callouts.
    {
        FontScope font(dc, gDraw.textH1);
        UseCentredTexts(dc);
        const int T2 = static_cast<int>(T) / 2, T3 = static_cast<int>(T) / 3,
                  T4 = static_cast<int>(T) / 4;
        if (a3) {
            char mark[32];
            std::snprintf(mark, sizeof mark, Str(kMarkText), k.mark);
            DrawProductMark(dc, X(350), V(-40), mark, 1.5 * T, V(-40) + T4);
        }
        for (double a : {150.0, 350.0})
            PlaceBarCallout(dc, NumberOnLeader(X(a), V(700) + T4, X(a) - T2, V(700) + T, "1",
                                               X(a) - T, V(700) + T));
        auto zoneCallout = [&](double y, float spacing) {
            const std::string text = StepText(spacing);
            // The shelf is as long as the spacing text, so the width must be measured while the
            // callout font is selected.
            const int w = StepTextWidth(dc, text);
            BarCallout c = BarLeader(X(150) - T4, y, X(150) - T, y - T);
            c.Shelf(X(150) - T, y - T, X(150) - T - w, y - T)
                .Text("2", X(150) - w / 2.0 - T, y - 1.3 * T)
                .Text(text, X(150) - w / 2.0 - T, y - 0.2 * T);
            c.overShelf = true;
            PlaceBarCallout(dc, c);
        };
        zoneCallout(V(680), k.zone1Pitch);
        if (zone2) zoneCallout(V(550), k.zone2Pitch);
        if (zone3) zoneCallout(V(250), k.zone3Pitch);
        PlaceBarCallout(dc, NumberOnLeader(X(150) - T4, V(100) - T4, X(150) - T, V(100) - T, "2",
                                           X(150) - T - T3, V(100) - T2 - T4));
        PlaceWeldCallout(dc, static_cast<int>(X(350)) - t, static_cast<int>(V(100)),
                         static_cast<int>(2 * 20 * Yu), gDraw.textH1, 1);
    }
    // 9. Dimensions.
    SetDxfLayer(LAYER_DIMENSION);
    {
        FontScope turned(dc, static_cast<int>(0.9 * T), 900);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        const double xv = X(350) + PMm(15);
        const double from = X(350) + PMm(4);
        // A segment starts at a device position and its length is in grid units of Yu, running up
        // the sheet; the value printed is separate. A segment marks its start, so a chain needs a
        // final Tick at its far end.
        const ProductChain v{dc, true, xv, Yu};
        v.Seg(V(700), 20, k.overhang, DIM_TEXT_BEFORE);
        PutLine(dc, from, V(680), xv + PMm(1.5), V(680));
        auto zone = [&](double at, double length, float pitch, int count, float len,
                        double border) {
            // A zone too short for its chained text shows its length, drawn even where that
            // does not fit either, so that no zone of the chain is left without its value.
            if (v.SegText(at, length, SpacesText(pitch, count, len), DIM_TEXT_CENTRED) != 0)
                v.Seg(at, length, len, DIM_TEXT_CENTRED, 1);
            PutLine(dc, from, border, xv + PMm(1.5), border);
        };
        // Each zone ends where the next one starts: zone 1 covers 680 to 550 when zone 2 exists,
        // else 680 to 100.
        const double z1 = zone2 ? 150 : 600;
        zone(V(680), z1 - 20, k.zone1Pitch, k.zone1Count, k.zone1Length, V(700 - z1));
        if (zone2) {
            const double z2 = zone3 ? 300 : 450;
            // The last of several zones has one space fewer than its count, since its last hoop
            // ends the row: counts 5, 10 and 6 make 21 hoops and 5 + 10 + 5 = 20 spaces.
            zone(V(550), z2, k.zone2Pitch, zone3 ? k.zone2Count : k.zone2Count - 1, k.zone2Length,
                 V(550 - z2));
        }
        if (zone3) zone(V(250), 150, k.zone3Pitch, k.zone3Count - 1, k.zone3Length, V(100));
        // From the top hoop to the bar ends: the chain closes on the cage's length.
        const float rest = k.cageLength - k.overhang - k.zone1Length -
                           (zone2 ? k.zone2Length : 0.0f) - (zone3 ? k.zone3Length : 0.0f);
        // A remainder up to 0.5 counts as rounding, and the chain then ends at the top hoop. A
        // cage of 3000 with overhang 50 and zones of 500, 1500 and 600 leaves 350, which is
        // dimensioned.
        if (rest > 0.5f) {
            v.Seg(V(100), 100, rest, DIM_TEXT_CENTRED, 1);
            v.Tick(V(0));
        } else {
            v.Tick(V(100));
        }
        const ProductChain all{dc, true, xv + PMm(8), Yu};
        all.Seg(V(700), 700, k.cageLength, DIM_TEXT_CENTRED);
        all.Tick(V(0));
        // These lines run past both chains, 8 mm apart, and 1.5 mm beyond the outer one, hence
        // 9.5.
        for (double y : {V(0), V(700)}) PutLine(dc, from, y, xv + PMm(9.5), y);
    }
    // 10. The section mark and its title, with the font of the rows.
    {
        const int rowHeight = IsPrinterDc(dc) ? static_cast<int>(0.8 * gDraw.textH2) : gDraw.textH2;
        FontScope font(dc, rowHeight);
        UseCentredTexts(dc);
        DrawKolonRazrezMark(dc, static_cast<int>(X(250)), static_cast<int>(cy),
                            -static_cast<float>(R + PMm(3)), static_cast<float>(R + PMm(3)), 0, 1);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        // The title stands over the section; where the box leaves it no room there (the top
        // slot of an A3 sheet), it stands under the section, clear of the centre lines.
        double titleY = cy - Ro - PMm(15);
        const double below = cy + Ro + PMm(15);
        // The letters rise above the baseline, so their height is part of the test. Once the title
        // has moved down, the alternative offset below becomes zero.
        if (titleY - rowHeight < box.top) titleY = below;
        PlaceLooseText(dc, "1 - 1", cx, titleY, {Pt{0, below - titleY}}, LabelOrder::Mark);
    }
    // 11. The rows and the five-row table on A4.
    WriteProductSpec(ProductBoxes{dc, specBox, box, firstRowOffset, rowCount, rowUnit},
                     KarkasKolonSpatialSpec(k));
}
