// The flat cage of a kind-0 beam's end support (kind 1): long cross bars bent at two points on
// site, longitudinal bars across them, two short end bars at the left end and three cross bars
// at the right end; smooth cross bars end in hooks. With its plan view when it has one.
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/rounding.h"
#include "design/beam_bars.h"
#include "documents/products/product_chain.h"
#include "documents/products/product_drawings.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/page_setup.h"
#include "platform/string_table.h"

namespace {

// Draws the support cage in nominal units and builds its specification rows. Horizontal positions
// are hundredths of the box width and vertical ones multiples of sy, so the picture keeps its
// layout while the real sizes enter through the dimension texts. One flag, set from zone2Length,
// adds the plan view to the steps that have a part in it. Bars, thin lines and dimensions follow
// in that order because layer, pen and font hold for the calls after them. The rows go to the
// table writer last.
constexpr int kMarkText = 11061;  // "КР%hd"

// The whole field has to equal the class name, so "A-II" does not count as hooked.
bool Hooked(const char (&cls)[8]) { return FieldText(cls) == "A-I"; }

}  // namespace

// Position 1 takes diameter2 with class1, while the cross and end bars share transDiameter and
// class2. The numbers "1", "2" and "3" are repeated as literals in the callouts of
// DrawKarkasKind1, so a change here has to be made there too.
ProductSpec KarkasKind1Spec(const Kar& k) {
    ProductSpec s;
    s.name = KarkasName(k);
    s.mass = k.mass;
    const std::string c1 = FieldText(k.class1), s1 = FieldText(k.standard1);
    const std::string c2 = FieldText(k.class2), s2 = FieldText(k.standard2);
    // The cross and end bars at the lengths the design weighs them (no hook allowance: the
    // cross bars are welded to the top bars).
    s.bars.push_back(BarRow("1", k.diameter2, c1, s1, 2 * k.overhang + k.cageLength, G(k.bars2)));
    // zone2Count counts spaces, not bars. Six regular spaces need seven bars and the two fixed
    // spaces at the right end add two more, which gives 6 + 3 = 9.
    s.bars.push_back(BarRow("2", k.transDiameter, c2, s2, WideCrossBarLength(k.extra2, k.extra1),
                            G(k.zone2Count + 3)));
    s.bars.push_back(
        BarRow("3", k.transDiameter, c2, s2, WideEndBarLength(k.extra1, k.overhang), "2"));
    return s;
}

// The elevation lies between V(0) and V(500), the section stands at X(85) and the plan lies at
// V(980). V(70) and V(430) are the bend lines, V(100) and V(400) the outer longitudinal bars.
// These numbers recur in the later steps and have to be moved together.
void DrawKarkasKind1(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                     float rowUnit, Kar k) {
    ProductLabels labels(dc);
    // 1. The frame.
    const bool a3 = ProductFormat() == kFormatA3;
    const bool plan = k.zone2Length > 0;
    const double W = box.right - box.left;
    const double sx = W * 0.01;
    const CageRows rows = CageRowsOf(box, plan ? 0.25 : 1.0 / 3, plan ? 1.0 / 6 : 0.25);
    const double sy = rows.sy, y0 = rows.y0;
    // e is the drawn overrun of a bar and half the gap between the two end bars; c is the size of
    // a section dot. Both are multiples of sy even where they are used horizontally.
    const double e = 20 * sy, c = 18 * sy, h = gDraw.textH1;
    const int w = BarShift(dc);
    const bool hooked = Hooked(k.class2);
    auto X = [&](double a) { return box.left + a * sx; };
    auto V = [&](double v) { return y0 + v * sy; };
    const int n = k.bars2;
    // The outer bars come first and the inner ones after them, an order that the middle callout
    // relies on. For n = 4 the levels are 100, 400, 200 and 300. For n of 2 or less the loop does
    // not run, so n - 1 cannot be a zero divisor.
    std::vector<double> levels = {V(100), V(400)};
    for (int i = 1; i <= n - 2; ++i) levels.push_back(V(100 + i * 300.0 / (n - 1)));
    // Listed from right to left, so right[2] is where the regular spaces end and the fixed ones
    // begin.
    const double right[3] = {X(60), X(60) - 5 * e, X(60) - 10 * e};
    // 2. The elevation.
    SetDxfLayer(LAYER_KARKAS);
    UseBarPen(dc);
    for (double y : levels) PutBar(dc, X(10) - e, y, X(60) + e, y);
    if (plan) PutBar(dc, X(10) - e, V(980), X(60) + e, V(980));
    PutBar(dc, X(10), V(80), X(10), V(420));
    PutBar(dc, X(10) + 2 * e, V(80), X(10) + 2 * e, V(420));
    for (double x : right) PutBar(dc, x, V(0), x, V(500));
    PutBar(dc, X(15), V(0), X(15), V(500));
    if (hooked) {
        // The straight part stops 1.2c short at both ends to make room for the half circles. Their
        // centre lies c to the right of the bar and their radius is c, so each starts on the bar's
        // own line.
        PutBar(dc, X(85), V(0) + 1.2 * c, X(85), V(500) - 1.2 * c);
        DrawArc(dc, static_cast<float>(X(85) + c), static_cast<float>(y0 + 1.2 * c), 0, 180,
                static_cast<float>(c));
        DrawArc(dc, static_cast<float>(X(85) + c), static_cast<float>(V(500) - 1.2 * c), 180, 360,
                static_cast<float>(c));
    } else {
        PutBar(dc, X(85), V(0), X(85), V(500));
    }
    // Two dashes of 25 at a pitch of 45 end at 45 + 25 = 70, which is the radius of the dashed arc
    // drawn in step 11.
    for (double y : {V(70), V(430)})
        for (int i = 0; i < 2; ++i)
            PutBar(dc, X(85) + 45 * sy * i, y, X(85) + 25 * sy + 45 * sy * i, y);
    if (plan)
        for (int i = 0; i < 2; ++i)
            PutBar(dc, X(14) - e, V(980) + 2 * sx * i, X(14) - e, V(980) + 1.3 * sx + 2 * sx * i);
    // 3. The section dots.
    {
        DotBrush brush(dc);
        for (double y : levels) PutDot(dc, X(85) + w, y - c / 2, X(85) + c + w, y + c / 2);
        if (plan)
            for (double x : {X(10), X(10) + 2 * e, X(15), right[0], right[1], right[2]})
                PutDot(dc, x - c / 2, V(980) + w, x + c / 2, V(980) + c + w);
    }
    SetDxfLayer(LAYER_KARKAS_T);
    UseThinPen(dc, 0);
    {
        FontScope font(dc, gDraw.textH1);
        UseCentredTexts(dc);
        // 4. The mark and the stubs.
        if (a3) {
            char mark[32];
            std::snprintf(mark, sizeof mark, Str(kMarkText), k.mark);
            DrawProductMark(dc, X(40), y0 - 6 * e - 0.8 * h, mark, 1.5 * h, y0 - 6 * e - 0.3 * h);
        }
        for (double y : levels) PutLine(dc, X(84.4), y, X(85), y);
        if (plan)
            for (double x : {X(10), X(10) + 2 * e, right[0], right[1], right[2], X(15)})
                PutLine(dc, x, V(980) - 0.6 * sx, x, V(980));
        // 5. The position callouts.
        const int h2 = static_cast<int>(h) / 2, h4 = static_cast<int>(h) / 4;
        for (double x0 : {X(10) - e, X(85) - e}) {
            PlaceBarCallout(dc, NumberOnLeader(x0 - h4, V(100), x0 - h, V(100) + h2, "1",
                                               x0 - 1.5 * h, V(100) + 0.8 * h));
            PlaceBarCallout(dc, NumberOnLeader(x0 - h4, V(400), x0 - h, V(400) - h2, "1",
                                               x0 - 1.5 * h, V(400) - h2));
            if (n > 2) {
                // One number serves the inner bars together: a leader from each joins at the knee,
                // halfway between the outer bars at V(250). The n > 2 test guarantees that
                // levels[2] exists.
                BarCallout middle;
                middle.anchor = Pt{x0 - h4, levels[2]};
                for (size_t i = 2; i < levels.size(); ++i) middle.From(x0 - h4, levels[i]);
                middle.knee = Pt{x0 - h, V(250)};
                PlaceBarCallout(dc, middle.Text("1", x0 - 1.5 * h, V(250)));
            }
        }
        if (plan)
            PlaceBarCallout(dc, NumberOnLeader(X(30), V(980) + h4, X(30) + 0.8 * h,
                                               V(980) + 0.8 * h, "1", X(30) + h, V(980) + 1.5 * h));
        // 6. The step callout.
        const double d = dc ? 0 : 0.2 * h;
        {
            // This c hides the dot size c until the end of the block.
            BarCallout c = BarLeader(X(15), y0 - h4, X(15) + h2, y0 - 2.3 * h);
            c.Shelf(X(15) + h2, y0 - 2.3 * h, X(15) + 4 * h, y0 - 2.3 * h)
                .Text("2", X(15) + 2.25 * h, y0 - 2.4 * h - d)
                .Text(StepText(k.zone2Pitch), X(15) + 2.5 * h, y0 - 1.5 * h - d);
            c.overShelf = true;
            PlaceBarCallout(dc, c);
        }
        for (double x : right)
            PlaceBarCallout(dc, NumberOnLeader(x, y0 - h4, x + h2, y0 - h2, "2", x + h, y0 - h2));
        PlaceBarCallout(
            dc, NumberOnLeader(X(85) - h4, y0 + h2, X(85) - 0.8 * h, y0, "2", X(85) - h, y0));
        // 7. The weld callout and the end bars.
        PlaceWeldCallout(dc, static_cast<int>(X(60) - 10 * e), static_cast<int>(V(100)),
                         static_cast<int>(1.7 * h), gDraw.textH1, 1);
        if (plan)
            for (double x : {X(15), right[0], right[1], right[2]})
                PlaceBarCallout(dc, NumberOnLeader(x, V(980) - h4, x + h2, V(980) - h2, "2", x + h,
                                                   V(980) - h2));
        for (double yb : plan ? std::vector<double>{V(80), V(980)} : std::vector<double>{V(80)})
            for (double x : {X(10), X(10) + 2 * e})
                PlaceBarCallout(
                    dc, NumberOnLeader(x, yb - h4, x - h2, yb - 0.8 * h, "3", x - h2, yb - h));
        // 8. The length chains.
        SetDxfLayer(LAYER_DIMENSION);
        // A chain measures its segments in units of its own scale, here sx, so the gap of 2e has
        // to be divided by sx. The 50 written on it is fixed and does not come from k.
        const ProductChain ends{dc, false, V(400) + PMm(15), sx};
        ends.Seg(X(10), 2 * e / sx, 50, DIM_TEXT_BEFORE);
        ends.Tick(X(10) + 2 * e);
        PutLine(dc, X(10) + 2 * e, V(400) + e + PMm(4), X(10) + 2 * e, V(400) + PMm(16.5));
        const double L = V(500) + PMm(15);
        const ProductChain c1{dc, false, L, sx};
        c1.Seg(X(10) - e, e / sx, k.overhang, DIM_TEXT_BEFORE);
        PutLine(dc, X(10) - e, L - PMm(5), X(10) - e, L + PMm(1.5));
        // From the left end bar to the first regular cross bar: what the regular spaces and the
        // two fixed spaces of 200 at the right end leave of the cage's length, so that the chain
        // closes on the overall dimension below it.
        const int spaces = k.zone2Count;
        // A cage length of 1500 with six spaces of 150 leaves 1500 - 900 - 400 = 200 here.
        c1.Seg(X(10), 5, k.cageLength - spaces * k.zone2Pitch - 2 * 200.0f, DIM_TEXT_CENTRED, 1);
        if (spaces == 1) {
            c1.Seg(X(15), 40, spaces * k.zone2Pitch, DIM_TEXT_CENTRED);
        } else {
            c1.SegText(X(15), 40, SpacesText(k.zone2Pitch, spaces, spaces * k.zone2Pitch),
                       DIM_TEXT_CENTRED);
        }
        c1.Seg(X(60) - 10 * e, 5 * e / sx, 200, DIM_TEXT_CENTRED, 1);
        c1.Seg(X(60) - 5 * e, 5 * e / sx, 200, DIM_TEXT_CENTRED, 1);
        c1.Seg(X(60), e / sx, k.overhang, DIM_TEXT_AFTER);
        c1.Tick(X(60) + e);
        // X(10) and X(60) are not in this list because their lines run on to the overall chain and
        // are drawn with it.
        for (double x : {X(15), right[2], right[1], X(60) + e})
            PutLine(dc, x, V(500) + PMm(4), x, L + PMm(1.5));
        const ProductChain c2{dc, false, L + PMm(8), sx};
        c2.Seg(X(10), 50, k.cageLength, DIM_TEXT_CENTRED, 1);
        c2.Tick(X(60));
        PutLine(dc, X(10), V(420) + PMm(4), X(10), L + PMm(9.5));
        PutLine(dc, X(60), V(500) + PMm(4), X(60), L + PMm(9.5));
        if (plan) {
            const ProductChain c3{dc, false, V(980) + PMm(12), sx};
            // A non-zero result leads to a second try with the text before the segment; the height
            // chain v1 does the same.
            if (c3.Seg(X(10) - e, 4, k.zone2Length, DIM_TEXT_CENTRED) != 0)
                c3.Seg(X(10) - e, 4, k.zone2Length, DIM_TEXT_BEFORE);
            c3.Tick(X(14) - e);
            PutLine(dc, X(10) - e, V(980) + PMm(3), X(10) - e, V(980) + PMm(13.5));
        }
        // 9. The bend marks.
        SetTextAnchor(dc, TextAnchor::BaselineLeft);
        BendNote(dc, X(85), y0 - h);
        BendNote(dc, X(85), V(500) + 1.5 * h);
        BendNote(dc, X(16), V(70) - 0.3 * h);
        BendNote(dc, X(16), V(440) + 0.8 * h);
        if (plan) {
            BendNote(dc, X(1.5), V(980));
            BendNote(dc, X(8), y0 - 1.1 * h);
        }
        // 10. The height chains.
        {
            FontScope turned(dc, static_cast<int>(0.9 * h), 900);
            SetTextAnchor(dc, TextAnchor::BaselineCentre);
            // The spread written between the outer longitudinal bars is extra1 less three of their
            // diameters, rounded to 10. With extra1 = 400 and a diameter of 12 this is 364, then
            // 360.
            float a = k.extra1 - 3 * k.diameter2;
            a = RoundToStep(a, kRoundNearest, 10);
            const ChainEnds b = HeightChainEnds(2 * k.extra2 + k.extra1, a);
            const double X1 = X(60) + e + PMm(15);
            const ProductChain v1{dc, true, X1, sy};
            // Vertical chains start at the lower end and go up. The segments 100 + 300 + 100 cover
            // the same height of 500 as the 70 + 360 + 70 of the next chain.
            if (v1.Seg(V(500), 100, b.lower, DIM_TEXT_CENTRED) != 0)
                v1.Seg(V(500), 100, b.lower, DIM_TEXT_BEFORE);
            if (n == 2) {
                v1.Seg(V(400), 300, a, DIM_TEXT_CENTRED, 1);
            } else {
                v1.Seg(V(400), 150, a / 2, DIM_TEXT_CENTRED, 1);
                v1.Seg(V(250), 150, a / 2, DIM_TEXT_CENTRED, 1);
                PutLine(dc, X(60) + e + PMm(4), V(250), X1 + PMm(1.5), V(250));
            }
            if (v1.Seg(V(100), 100, b.upper, DIM_TEXT_CENTRED) != 0)
                v1.Seg(V(100), 100, b.upper, DIM_TEXT_AFTER);
            v1.Tick(V(0));
            for (double y : {V(100), V(400)}) PutLine(dc, X(60) + e + PMm(4), y, X1 + PMm(1.5), y);
            const double X2 = X1 + PMm(8);
            const ProductChain v2{dc, true, X2, sy};
            v2.Seg(V(500), 70, k.extra2, DIM_TEXT_BEFORE);
            v2.Seg(V(430), 360, k.extra1, DIM_TEXT_CENTRED, 1);
            v2.Seg(V(70), 70, k.extra2, DIM_TEXT_AFTER);
            v2.Tick(V(0));
            for (double y : {V(70), V(430)}) PutLine(dc, X2 - PMm(5), y, X2 + PMm(1.5), y);
            for (double y : {V(0), V(500)}) PutLine(dc, X(60) + e + PMm(4), y, X2 + PMm(1.5), y);
            const ProductChain v3{dc, true, X(85) + PMm(15), sy};
            v3.Seg(V(430), 360, k.extra1, DIM_TEXT_CENTRED, 1);
            v3.Tick(V(70));
            for (double y : {V(70), V(430)}) PutLine(dc, X(85) + 70 * sy, y, X(93.5), y);
            if (plan) PutLine(dc, X(14) - e, V(980) + 4 * sx, X(14) - e, V(980) + PMm(13.5));
        }
        // 11. The bent shape, dashed.
        UseLineStyle(dc, DashedLine());
        const float r70 = static_cast<float>(70 * sy);
        // With hooks the arc stops 15 degrees short of the bar's line, where the hook's half
        // circle sits.
        DrawArc(dc, static_cast<float>(X(85)), static_cast<float>(V(70)), 0, hooked ? 75 : 90, r70);
        DrawArc(dc, static_cast<float>(X(85)), static_cast<float>(V(430)), hooked ? 285 : 270, 360,
                r70);
        PutLine(dc, X(15), V(70), X(60) + e, V(70));
        PutLine(dc, X(15), V(430), X(60) + e, V(430));
        if (plan) {
            // The radius of 3.3sx ends level with the two plan dashes of step 2: 2 + 1.3 = 3.3.
            DrawArc(dc, static_cast<float>(X(14) - e), static_cast<float>(V(980)), 180, 270,
                    static_cast<float>(3.3 * sx));
            PutLine(dc, X(14) - e, V(0), X(14) - e, V(500));
        }
        // The line type is shared state; without this reset the dashes could carry over into what
        // is drawn next.
        gDraw.lineType = LT_CONTINUOUS;
    }
    // 12.-13. The specification rows and the table.
    WriteProductSpec(ProductBoxes{dc, specBox, box, firstRowOffset, rowCount, rowUnit},
                     KarkasKind1Spec(k));
}
