// The support cages at a wall support of a kind-0 beam (kinds 2 and 3): longitudinal bars across
// three cross bars at each end and a middle zone, the cross bars delivered straight and bent on
// site at two points, a side view of one cross bar with its bends and hooks, and the cage's rows.
// Kind 3, the second cage of such a support, is the same drawing with its side view mirrored.
#include <algorithm>
#include <cstdio>
#include <vector>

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

// Draws a flat cage of lengthwise bars and cross bars beside a side view of one cross bar, with
// callouts, dimension chains and specification rows. Two thin entry points call one shared routine
// and differ only in the mirrored flag. The vertical grid runs from 0 to 500 over the length of a
// cross bar and the horizontal one from 0 to 100 over the box, while the printed values come from
// Kar. The levels of the lengthwise bars are worked out once and reused by the cage, the dots and
// the callouts, so the views agree. Layer, pen, font and line type are shared drawing state, which
// makes the order of the steps matter.
constexpr int kMarkText = 11061;  // "КР%hd"

void DrawSupportCage(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                     float rowUnit, const Kar& k, bool mirrored) {
    ProductLabels labels(dc);
    // 1. The frame.
    const bool a3 = ProductFormat() == kFormatA3;
    const double W = box.right - box.left;
    const double sx = W * 0.01;
    const CageRows rows = CageRowsOf(box, 0.25, 0.25);
    const double sy = rows.sy, y0 = rows.y0;
    // e is both the overhang of the lengthwise bars as drawn and, five times over, the gap between
    // end cross bars; c is the diameter of the bar dots and the radius of the hooks.
    const double e = 20 * sy, c = 18 * sy, h = gDraw.textH1;
    const int p = BarShift(dc);
    const bool hooked = FieldText(k.class2) == "A-I";
    auto X = [&](double a) { return box.left + a * sx; };
    // Cutting to whole device units gives a level the same coordinate wherever it is used.
    auto Y = [&](double v) { return static_cast<double>(static_cast<int>(y0 + v * sy)); };
    const int b = k.bars2;
    // The two outer levels come first and the inner ones from index 2 on; the middle callout
    // relies on this order. With b = 4 the inner levels are 200 and 300. With b = 2 the loop does
    // not run.
    std::vector<double> levels = {Y(100), Y(400)};
    for (int i = 1; i <= b - 2; ++i) levels.push_back(Y(100 + i * 300.0 / (b - 1)));
    // 2. The cage.
    SetDxfLayer(LAYER_KARKAS);
    UseBarPen(dc);
    for (double y : levels) PutBar(dc, X(10) - e, y, X(60) + e, y);
    for (int i = 0; i < 3; ++i) {
        PutBar(dc, X(10) + 5 * i * e, Y(0), X(10) + 5 * i * e, Y(500));
        PutBar(dc, X(60) - 5 * i * e, Y(0), X(60) - 5 * i * e, Y(500));
    }
    if (hooked) {
        // The straight part stops 1.2 c short of each end, and the half circle of radius c starts
        // from there, so the hook stays within the 0 to 500 height of the bar.
        PutBar(dc, X(85), y0 + 1.2 * c, X(85), Y(500) - 1.2 * c);
        DrawArc(dc, static_cast<float>(X(85) + c), static_cast<float>(y0 + 1.2 * c), 0, 180,
                static_cast<float>(c));
        DrawArc(dc, static_cast<float>(X(85) + c), static_cast<float>(500 * sy + y0 - 1.2 * c), 180,
                360, static_cast<float>(c));
    } else {
        PutBar(dc, X(85), Y(0), X(85), Y(500));
    }
    for (double y : {Y(70), Y(430)}) {
        // The two dashes show the bent leg, with a gap from 25 to 45. They end at 70 units, the
        // length of the end that bends, where the dashed arcs also finish.
        PutBar(dc, X(85), y, X(85) + 25 * sy, y);
        PutBar(dc, X(85) + 45 * sy, y, X(85) + 70 * sy, y);
    }
    {
        DotBrush brush(dc);
        for (double y : levels) {
            // The dots stand beside the bar and not on its axis, at the left when mirrored. Going
            // left makes x2 the smaller value, so min and max put the edges back in left-to-right
            // order.
            const double x1 = mirrored ? X(85) - p : X(85) + p;
            const double x2 = mirrored ? X(85) - c - p : X(85) + c + p;
            PutDot(dc, std::min(x1, x2), y - c / 2, std::max(x1, x2), y + c / 2);
        }
    }
    // 3. Thin lines and texts.
    SetDxfLayer(LAYER_KARKAS_T);
    UseThinPen(dc, 0);
    {
        FontScope font(dc, gDraw.textH1);
        UseCentredTexts(dc);
        const int h2 = static_cast<int>(h) / 2, h4 = static_cast<int>(h) / 4;
        if (a3) {
            char mark[32];
            std::snprintf(mark, sizeof mark, Str(kMarkText), k.mark);
            if (mirrored) {
                DrawProductMark(dc, X(40), y0 - 6 * e - h4, mark, 1.5 * h, y0 - 6 * e);
            } else {
                DrawProductMark(dc, X(40), y0 - 6 * e - 1.5 * h, mark, 1.5 * h, y0 - 6 * e - h);
            }
        }
        for (double y : levels) {
            // The short marks go on the side of the bar away from the dots.
            if (mirrored) {
                PutLine(dc, X(85), y, X(85.6), y);
            } else {
                PutLine(dc, X(84.4), y, X(85), y);
            }
        }
        // The same numbers are put at the left of the front view and of the side view.
        for (double xb : {X(10) - e, X(85) - e}) {
            PlaceBarCallout(dc, NumberOnLeader(xb - h4, Y(100), xb - h, Y(100) + h2, "1",
                                               xb - 1.5 * h, Y(100) + 0.8 * h));
            PlaceBarCallout(dc, NumberOnLeader(xb - h4, Y(400), xb - h, Y(400) - h2, "1",
                                               xb - 1.5 * h, Y(400) - h2));
            // An inner level exists only above two bars, so this check also guards levels[2]. All
            // inner bars lead to one knee at mid-height and share a single number.
            if (b > 2) {
                BarCallout middle;
                middle.anchor = Pt{xb - h4, levels[2]};
                for (size_t i = 2; i < levels.size(); ++i) middle.From(xb - h4, levels[i]);
                middle.knee = Pt{xb - h, Y(250)};
                PlaceBarCallout(dc, middle.Text("1", xb - 1.5 * h, Y(250)));
            }
        }
        const std::string step = StepText(k.zone2Pitch);
        const int tw = StepTextWidth(dc, step);
        const double d = dc ? 0 : 0.2 * h;
        const double xs = X(10) + 10 * e;
        {
            // Inside this block c is the callout and hides the bar thickness.
            BarCallout c = BarLeader(xs, y0 - h4, xs + h2, y0 - 2.3 * h);
            c.Shelf(xs + h2, y0 - 2.3 * h, xs + h2 + tw, y0 - 2.3 * h)
                .Text("2", xs + h2 + tw / 2.0, y0 - 2.4 * h - d)
                .Text(step, xs + h2 + tw / 2.0, y0 - 1.3 * h - d);
            c.overShelf = true;
            PlaceBarCallout(dc, c);
        }
        // The third cross bar from the left is left out because the callout above, with the
        // spacing on its shelf, already numbers it.
        std::vector<double> marked = {X(10), X(10) + 5 * e};
        for (int i = 0; i < 3; ++i) marked.push_back(X(60) - 5 * i * e);
        for (double x : marked)
            PlaceBarCallout(dc, NumberOnLeader(x, y0 - h4, x + h2, y0 - h2, "2", x + h, y0 - h2));
        PlaceBarCallout(
            dc, NumberOnLeader(X(85) - h4, y0 + h2, X(85) - 0.8 * h, y0, "2", X(85) - h, y0));
        PlaceWeldCallout(dc, static_cast<int>(X(60) - 10 * e) - p, static_cast<int>(Y(100)),
                         static_cast<int>(1.5 * h), gDraw.textH1, 1);
        // 4. Horizontal dimensions.
        SetDxfLayer(LAYER_DIMENSION);
        const double row1 = y0 + 500 * sy + PMm(15);
        const double extFrom = 500 * sy + y0 + PMm(4);
        const ProductChain r1{dc, false, row1, sx};
        // The chain measures in units of sx, so a length based on e, which is in device units, is
        // divided by sx first.
        r1.Seg(X(10) - e, e / sx, k.overhang, DIM_TEXT_BEFORE);
        PutLine(dc, X(10) - e, extFrom, X(10) - e, row1 + PMm(1.5));
        // The four end spaces are printed as a fixed 200, so the chain adds up to cageLength only
        // if that equals 800 + zone2Count * zone2Pitch: 4 spaces of 300 need 2000.
        r1.Seg(X(10), 5 * e / sx, 200, DIM_TEXT_CENTRED, 1);
        r1.Seg(X(10) + 5 * e, 5 * e / sx, 200, DIM_TEXT_CENTRED, 1);
        const int n = k.zone2Count;
        // A single space shows its plain length, as a count of one would add nothing. The drawn
        // middle is the 50 units between the end bars less 10 e on each side.
        if (n == 1) {
            r1.Seg(X(10) + 10 * e, 50 - 20 * e / sx, n * k.zone2Pitch, DIM_TEXT_CENTRED);
        } else {
            r1.SegText(X(10) + 10 * e, 50 - 20 * e / sx,
                       SpacesText(k.zone2Pitch, n, n * k.zone2Pitch), DIM_TEXT_CENTRED);
        }
        r1.Seg(X(60) - 10 * e, 5 * e / sx, 200, DIM_TEXT_CENTRED, 1);
        r1.Seg(X(60) - 5 * e, 5 * e / sx, 200, DIM_TEXT_CENTRED, 1);
        r1.Seg(X(60), e / sx, k.overhang, DIM_TEXT_AFTER);
        r1.Tick(X(60) + e);
        // X(10) and X(60) are missing here because their longer lines below serve both chains.
        for (double x : {X(10) + 5 * e, X(10) + 10 * e, X(60) - 10 * e, X(60) - 5 * e, X(60) + e})
            PutLine(dc, x, extFrom, x, row1 + PMm(1.5));
        const ProductChain r2{dc, false, row1 + PMm(8), sx};
        r2.Seg(X(10), 50, k.cageLength, DIM_TEXT_CENTRED);
        r2.Tick(X(60));
        for (double x : {X(10), X(60)}) PutLine(dc, x, extFrom, x, row1 + PMm(9.5));
        // 5. The bend texts.
        SetTextAnchor(dc, TextAnchor::BaselineLeft);
        BendNote(dc, X(85) - h2, y0 - h);
        BendNote(dc, X(85) - h2, Y(500) + 1.5 * h);
        BendNote(dc, X(20) + h2, Y(70) - static_cast<int>(h) / 3);
        BendNote(dc, X(20) + h2, Y(440) + 0.9 * h);
        // 6. Vertical dimensions.
        {
            FontScope turned(dc, static_cast<int>(0.9 * h), 900);
            SetTextAnchor(dc, TextAnchor::BaselineCentre);
            const double xc = X(60) + e + PMm(15);
            const double from = X(60) + e + PMm(4);
            // The first argument is the whole bar length and the second the span of the lengthwise
            // bars. With extra2 = 100, extra1 = 400, four bars and value3 = 150 these are 600 and
            // 450, which leaves 150 for the two ends.
            const ChainEnds v = HeightChainEnds(2 * k.extra2 + k.extra1, (b - 1) * k.value3);
            const ProductChain c1{dc, true, xc, sy};
            // A nonzero result means that the value did not fit between its ticks, and it is then
            // set outside, below the chain here and above it at the upper end.
            if (c1.Seg(Y(500), 100, v.lower, DIM_TEXT_CENTRED) != 0)
                c1.Seg(Y(500), 100, v.lower, DIM_TEXT_BEFORE);
            // Three bars have their middle one at 250, so each space gets its own segment and an
            // extension line.
            if (b == 3) {
                c1.Seg(Y(400), 150, k.value3, DIM_TEXT_CENTRED);
                c1.Seg(Y(250), 150, k.value3, DIM_TEXT_CENTRED);
                PutLine(dc, from, Y(250), xc + PMm(1.5), Y(250));
            } else if (b > 3) {
                // One dimension over the inner part, so that the chain sums to the bar length.
                c1.SegText(Y(400), 300, SpacesText(k.value3, b - 1, (b - 1) * k.value3),
                           DIM_TEXT_CENTRED, 1);
            } else {
                c1.Seg(Y(400), 300, k.value3, DIM_TEXT_CENTRED);
            }
            if (c1.Seg(Y(100), 100, v.upper, DIM_TEXT_CENTRED) != 0)
                c1.Seg(Y(100), 100, v.upper, DIM_TEXT_AFTER);
            c1.Tick(Y(0));
            for (double y : {Y(100), Y(400)}) PutLine(dc, from, y, xc + PMm(1.5), y);
            const ProductChain c2{dc, true, xc + PMm(8), sy};
            // The second chain follows the bends, not the bars: 70 + 360 + 70 covers the full 500,
            // and the printed values are extra2, extra1, extra2.
            c2.Seg(Y(500), 70, k.extra2, DIM_TEXT_BEFORE);
            c2.Seg(Y(430), 360, k.extra1, DIM_TEXT_CENTRED);
            c2.Seg(Y(70), 70, k.extra2, DIM_TEXT_AFTER);
            c2.Tick(Y(0));
            // The bend levels belong to the outer chain only, so these lines start beyond the
            // first one.
            for (double y : {Y(70), Y(430)}) PutLine(dc, xc + PMm(3), y, xc + PMm(9.5), y);
            for (double y : {Y(0), Y(500)}) PutLine(dc, from, y, xc + PMm(9.5), y);
            const ProductChain c3{dc, true, X(85) + PMm(15), sy};
            c3.Seg(Y(430), 360, k.extra1, DIM_TEXT_CENTRED);
            c3.Tick(Y(70));
            for (double y : {Y(70), Y(430)}) PutLine(dc, X(85) + 70 * sy, y, X(85) + PMm(16.5), y);
        }
        // 7. The bend lines, dashed.
        UseLineStyle(dc, DashedLine());
        const float r70 = static_cast<float>(70 * sy);
        // The arcs trace the end of the bar swinging from straight to bent. With a hook they stop
        // 15 degrees short of the bar, which keeps them off the hook.
        DrawArc(dc, static_cast<float>(X(85)), static_cast<float>(70 * sy + y0), 0,
                hooked ? 75 : 90, r70);
        DrawArc(dc, static_cast<float>(X(85)), static_cast<float>(430 * sy + y0),
                hooked ? 285 : 270, 360, r70);
        PutLine(dc, X(10) - e, Y(70), X(60) + e, Y(70));
        PutLine(dc, X(10) - e, Y(430), X(60) + e, Y(430));
        // The line type is global and would otherwise stay dashed for whatever is drawn next,
        // starting with the rows.
        gDraw.lineType = LT_CONTINUOUS;
    }
    // 8.-10. The rows, the table on A4 and the row count.
    WriteProductSpec(ProductBoxes{dc, specBox, box, firstRowOffset, rowCount, rowUnit},
                     KarkasSupportSpec(k));
}

}  // namespace

ProductSpec KarkasSupportSpec(const Kar& k) {
    ProductSpec s;
    s.name = KarkasName(k);
    s.mass = k.mass;
    // cageLength is measured between the outermost cross bars, so the lengthwise bar is longer by
    // an overhang at each end: 2000 with 50 gives 2100.
    s.bars.push_back(BarRow("1", k.diameter2, FieldText(k.class1), FieldText(k.standard1),
                            k.cageLength + 2 * k.overhang, G(k.bars2)));
    // Six cross bars stand at the ends and the middle zone adds one fewer than its spaces, which
    // makes zone2Count + 5: 4 spaces give 3 inner bars and 9 in all.
    s.bars.push_back(BarRow("2", k.transDiameter, FieldText(k.class2), FieldText(k.standard2),
                            WideCrossBarLength(k.extra2, k.extra1), G(k.zone2Count + 5)));
    return s;
}

void DrawKarkasKind2(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                     float rowUnit, Kar kar) {
    DrawSupportCage(dc, specBox, box, firstRowOffset, rowCount, rowUnit, kar, false);
}

// Mirroring swaps the sides of the dots and their marks and sets the A3 product mark lower; the
// dimensions and rows stay as in kind 2.
void DrawKarkasKind3(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                     float rowUnit, Kar kar) {
    DrawSupportCage(dc, specBox, box, firstRowOffset, rowCount, rowUnit, kar, true);
}
