// The support cage at a wall support of a kind-1 beam (type 1, kind 2): one or two top bars and
// a bottom bar across cross bars in one zone or in two zones with a gap between them, a side view
// of one cross bar, the callouts, the chains and the cage's rows.
#include <cstdio>
#include <vector>

#include "documents/products/product_chain.h"
#include "documents/products/product_drawings.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/page_setup.h"
#include "platform/string_table.h"

namespace {

constexpr int kMarkText = 11061;  // "КР%hd"

// The tolerance makes a zero or near-zero float length mean one zone. The table and the drawing
// both ask here, so the cross bar count and the picture cannot disagree.
bool TwoZones(const Kar& k) { return k.zone2Length > 0.0001f; }

}  // namespace

// Gives the table rows without drawing anything. Row numbers 1 (top bars), 2 (bottom bar) and 3
// (cross bars) must match the numbers written as literals in the callouts of DrawKarkasKind2Type1.
ProductSpec KarkasKind2Type1Spec(const Kar& k) {
    ProductSpec s;
    s.name = KarkasName(k);
    s.mass = k.mass;
    const std::string c1 = FieldText(k.class1), s1 = FieldText(k.standard1);
    // The long bars pass the outer cross bars by the overhang at both ends: a cage length of 1000
    // with an overhang of 30 gives 1060.
    const float L = k.cageLength + 2 * k.overhang;
    s.bars.push_back(BarRow("1", k.diameter2, c1, s1, L, G(k.bars2)));
    s.bars.push_back(BarRow("2", k.diameter3, c1, s1, L, "1"));
    // The counts in k are spaces, and a zone has one bar more than it has spaces. Zones of 4 and 3
    // spaces need 5 + 4 = 9 bars, hence the + 2; a single zone of 4 spaces needs 5. Here bars3
    // holds the spaces of the second zone.
    const int cross = TwoZones(k) ? k.zone2Count + k.bars3 + 2 : k.zone2Count + 1;
    s.bars.push_back(BarRow("3", k.transDiameter, FieldText(k.class2), FieldText(k.standard2),
                            k.value3, G(cross)));
    return s;
}

// The picture is schematic: bars stand at fixed shares of the box, while the written values come
// from k. Changing a position therefore means changing the matching segment lengths in the chains
// too. Each part sets its layer and pen before it draws, so the order of the parts matters.
void DrawKarkasKind2Type1(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                          float rowUnit, Kar k) {
    ProductLabels labels(dc);
    // 1. The frame.
    const bool a3 = ProductFormat() == kFormatA3;
    const double W = box.right - box.left;
    const double sx = W * 0.01;
    const CageRows rows = CageRowsOf(box, 1.0 / 3, 0.25);
    const double sy = rows.sy, y0 = rows.y0;
    const double e = 30 * sy, c = 18 * sy, h = gDraw.textH1;
    const int p = BarShift(dc);
    const bool two = TwoZones(k);
    const bool pair = k.bars2 == 2;
    // Horizontal positions are hundredths of the box width, so X(10) to X(60) is the cage and
    // X(75) the side view.
    auto X = [&](double a) { return box.left + a * sx; };
    // Levels grow down the sheet and are cut to whole device units; top2, crossTop and crossBottom
    // are not cut.
    auto Y = [&](double v) { return static_cast<double>(static_cast<int>(y0 + v * sy)); };
    // The second top bar is drawn 2e = 60 units below the first, at 160 on the scale where the
    // bars stand at 100 and 400.
    const double top2 = 100 * sy + y0 + 2 * e;
    const double crossTop = 100 * sy + y0 - e, crossBottom = 400 * sy + y0 + e;
    // One list serves the long bars, their dots in the side view and the short lines beside it, so
    // a pair appears in all three.
    std::vector<double> levels = {Y(100), Y(400)};
    if (pair) levels.push_back(top2);
    // 2. The cage.
    SetDxfLayer(LAYER_KARKAS);
    UseBarPen(dc);
    for (double y : levels) PutBar(dc, X(10) - e, y, X(60) + e, y);
    std::vector<double> crosses = {X(10), X(60)};
    // Only the bars that bound the zones are drawn, not the real number; 30 and 40 are the edges
    // of the gap.
    if (two) {
        crosses.push_back(X(30));
        crosses.push_back(X(40));
    }
    // The side view's bar has the same height as the others, so it shares their loop.
    crosses.push_back(X(75));
    for (double x : crosses) PutBar(dc, x, crossTop, x, crossBottom);
    {
        DotBrush brush(dc);
        for (double y : levels) PutDot(dc, X(75) - c - p, y - c / 2, X(75) - p, y + c / 2);
    }
    // 3. Thin lines and texts.
    SetDxfLayer(LAYER_KARKAS_T);
    UseThinPen(dc, 0);
    {
        FontScope font(dc, gDraw.textH1);
        UseCentredTexts(dc);
        const int h4 = static_cast<int>(h) / 4;
        if (a3) {
            char mark[32];
            std::snprintf(mark, sizeof mark, Str(kMarkText), k.mark);
            DrawProductMark(dc, X(40), y0 - 6 * e - h4, mark, 1.5 * h, y0 - 6 * e);
        }
        for (double y : levels) PutLine(dc, X(75), y, X(75.6), y);
        {
            BarCallout one = BarLeader(X(20) + h, Y(100) - h4, X(20), Y(100) - h);
            // Both bars of a pair share one number, as they share one table row.
            if (pair) one.From(X(20) + h, 100 * sy + y0 - h4 + 2 * e);
            PlaceBarCallout(dc, one.Text("1", X(20), Y(100) - 1.2 * h));
        }
        PlaceBarCallout(dc, NumberOnLeader(X(10) - e, Y(400) - 0.2 * h, X(10) - e - 0.8 * h,
                                           Y(400) - h, "2", X(10) - 1.3 * h, Y(400) - h));
        {
            BarCallout one = BarLeader(X(75) - 0.5 * h, Y(100), X(75) - h, Y(100) + 0.5 * h);
            if (pair) one.From(X(75) - 0.5 * h, top2);
            PlaceBarCallout(dc, one.Text("1", X(75) - 1.5 * h, Y(100) + 0.8 * h));
        }
        PlaceBarCallout(dc, NumberOnLeader(X(75) - 0.5 * h, Y(400), X(75) - h, Y(400) - 0.5 * h,
                                           "2", X(75) - 1.5 * h, Y(400) - 0.5 * h));
        const std::string step = StepText(k.zone2Pitch);
        const int tw = StepTextWidth(dc, step);
        // Without a device context the texts are raised by a fifth of the text height.
        const double d = dc ? 0 : 0.2 * h;
        // A step callout from the top of the cross bar at x, its shelf `side` of the knee.
        auto stepCallout = [&](double x, int side) {
            // With h = 10, tw = 40 and side = -1, a bar at 200 puts the knee at 195, the text's
            // middle at 175 and the shelf's end at 155.
            const double knee = x + side * 0.5 * h, middle = knee + side * tw / 2.0;
            BarCallout c = BarLeader(x, crossTop - h4, knee, Y(100) - 2.3 * h);
            // The bar number stands over the shelf and the step under it.
            c.Shelf(knee, Y(100) - 2.3 * h, knee + side * tw, Y(100) - 2.3 * h)
                .Text("3", middle, Y(100) - 2.5 * h - d)
                .Text(step, middle, Y(100) - 1.3 * h - d);
            c.overShelf = true;
            PlaceBarCallout(dc, c);
        };
        stepCallout(X(10), 1);
        if (two) {
            PlaceBarCallout(
                dc, NumberOnLeader(X(30), crossTop - h4, X(30) - 0.5 * h, crossTop - 0.5 * h, "3",
                                   X(30) - h, crossTop - 0.5 * h));
            // The second zone's shelf runs left, over the gap.
            stepCallout(X(40), -1);
            PlaceBarCallout(
                dc, NumberOnLeader(X(60), crossTop - h4, X(60) + 0.5 * h, crossTop - 0.5 * h, "3",
                                   X(60) + h, crossTop - 0.5 * h));
        }
        PlaceWeldCallout(dc, static_cast<int>(X(60)) - p, static_cast<int>(Y(100)),
                         static_cast<int>((a3 ? 1.5 : 2.5) * h), gDraw.textH1, 1);
        PlaceBarCallout(dc, NumberOnLeader(X(75) - h4, Y(250) + 0.5 * h, X(75) - h, Y(250), "3",
                                           X(75) - 1.5 * h, Y(250)));
        // 4. Horizontal dimensions.
        SetDxfLayer(LAYER_DIMENSION);
        const double row1 = y0 + 400 * sy + e + PMm(15), row2 = row1 + PMm(8);
        const double from = 400 * sy + y0 + e + PMm(4);
        auto ext = [&](double x, double row) { PutLine(dc, x, from, x, row + PMm(1.5)); };
        // Draws a zone 20 units wide whatever its real length. One space shows just the pitch;
        // otherwise the text gets pitch, count and total, so 5 spaces of 100 pass a total of 500.
        auto zone = [&](const ProductChain& chain, double at, int spaces) {
            if (spaces == 1) {
                chain.Seg(at, 20, spaces * k.zone2Pitch, DIM_TEXT_CENTRED);
            } else {
                chain.SegText(at, 20, SpacesText(k.zone2Pitch, spaces, spaces * k.zone2Pitch),
                              DIM_TEXT_CENTRED);
            }
        };
        if (two) {
            const ProductChain r1{dc, false, row1, sx};
            // The chain multiplies lengths by sx, so e, already in device units, is divided by it
            // first.
            r1.Seg(X(10) - e, e / sx, k.overhang, DIM_TEXT_BEFORE);
            zone(r1, X(10), k.zone2Count);
            r1.Seg(X(30), 10, k.zone2Length, DIM_TEXT_CENTRED);
            zone(r1, X(40), k.bars3);
            r1.Seg(X(60), e / sx, k.overhang, DIM_TEXT_AFTER);
            r1.Tick(X(60) + e);
            // X(10) and X(60) are left out because their longer lines to row2 pass through this
            // row as well.
            for (double x : {X(10) - e, X(30), X(40), X(60) + e}) ext(x, row1);
            const ProductChain r2{dc, false, row2, sx};
            r2.Seg(X(10), 50, k.cageLength, DIM_TEXT_CENTRED);
            r2.Tick(X(60));
            ext(X(10), row2);
            ext(X(60), row2);
        } else {
            // With no gap to show, the overhangs join the overall length in one row, and row1
            // stays unused.
            const ProductChain r2{dc, false, row2, sx};
            r2.Seg(X(10) - e, e / sx, k.overhang, DIM_TEXT_BEFORE);
            r2.Seg(X(10), 50, k.cageLength, DIM_TEXT_CENTRED);
            r2.Seg(X(60), e / sx, k.overhang, DIM_TEXT_AFTER);
            r2.Tick(X(60) + e);
            for (double x : {X(10) - e, X(10), X(60), X(60) + e}) ext(x, row2);
        }
        // 5. Vertical dimensions.
        {
            FontScope turned(dc, static_cast<int>(0.9 * h), 900);
            SetTextAnchor(dc, TextAnchor::BaselineCentre);
            if (pair) {
                const ProductChain v{dc, true, X(75) + PMm(10), sy};
                // A non-zero result means the centred text did not fit, so the segment is drawn
                // again with its text outside.
                if (v.Seg(top2, 2 * e / sy, k.pairPitch, DIM_TEXT_CENTRED) != 0)
                    v.Seg(top2, 2 * e / sy, k.pairPitch, DIM_TEXT_BEFORE);
                v.Tick(Y(100));
                PutLine(dc, X(75) + PMm(4), top2, X(75) + PMm(11.5), top2);
            }
            const double xc = X(75) + PMm(15);
            const ProductChain v1{dc, true, xc, sy};
            // Vertical chains start at the lower end and run up: e to the bottom bar, 300 units to
            // the top bar, then e to the cross bar's end.
            v1.Seg(crossBottom, e / sy, k.overhang, DIM_TEXT_BEFORE);
            v1.Seg(Y(400), 300, k.axisSpan, DIM_TEXT_CENTRED);
            v1.Seg(Y(100), e / sy, k.overhang, DIM_TEXT_AFTER);
            v1.Tick(crossTop);
            for (double y : {Y(100), Y(400)}) PutLine(dc, X(75) + PMm(4), y, xc + PMm(1.5), y);
            const ProductChain v2{dc, true, xc + PMm(8), sy};
            // The full cross bar is 60 + 300 = 360 units high and carries value3, the same length
            // as in table row 3.
            v2.Seg(crossBottom, 2 * e / sy + 300, k.value3, DIM_TEXT_CENTRED);
            v2.Tick(crossTop);
            for (double y : {crossTop, crossBottom})
                PutLine(dc, X(75) + PMm(4), y, xc + PMm(9.5), y);
        }
    }
    // 6.-8. The rows, the table on A4 and the row count.
    WriteProductSpec(ProductBoxes{dc, specBox, box, firstRowOffset, rowCount, rowUnit},
                     KarkasKind2Type1Spec(k));
}
