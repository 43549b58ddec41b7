// The flat cage of a rectangular column (type 2, kind 4): the elevation with the longitudinal
// bars vertical and the cross bars of up to three zones horizontal, the end section below it,
// the position, step and weld callouts, the chains, and the cage's rows in a five-row table.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/rounding.h"
#include "documents/products/product_chain.h"
#include "documents/products/product_drawings.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/page_setup.h"
#include "platform/string_table.h"

namespace {

// Lays the column cage out on a picture 700 units high, in which a zone is shown by its boundary
// bars alone and its pitch and length are given as texts. One function decides which longitudinal
// bar carries position 1 or 2, and the callouts follow its order. The spec function turns the same
// counts into rows. Both the rows and the drawing number the cross bars 3 or 2 by whether bars2 is
// positive. In the chains, the last or middle value is a remainder, so that the parts add up to
// the whole.
constexpr int kMarkText = 11061;  // "КР%hd"

}  // namespace

// Returns one number for each bar from left to right. Bars of the first sort take the ends and
// work inwards, an odd one goes to the centre, and the second sort fills the places between. b1 =
// 4 and b2 = 2 give 1 1 2 2 1 1; b1 = 3 and b2 = 2 give 1 2 1 2 1.
std::vector<int> ColumnBarPositions(int b1, int b2) {
    const int n = std::max(0, b1) + std::max(0, b2);
    std::vector<int> pos(n, 1);
    // Without a second sort, or with fewer than two bars, position 1 stands throughout. For no
    // bars the vector is empty, and this return keeps pos[n - 1] below from being reached.
    if (b2 <= 0 || n < 2) return pos;
    std::fill(pos.begin(), pos.end(), 0);
    pos[0] = pos[n - 1] = 1;
    // Pairs of first-sort bars besides the two at the ends; for b1 below 2 it is zero or less and
    // the loop does not run.
    const int q = (b1 - 2) / 2;
    for (int i = 1; i <= q && i < n; ++i) {
        pos[i] = 1;
        pos[n - 1 - i] = 1;
    }
    const int middle = (n - 1) / 2;
    // Compared with zero and not with one, because (1 - 2) % 2 is -1 in C++.
    if ((b1 - 2) % 2 != 0) pos[middle] = 1;
    // Writes only to free places inside the vector, so a count that does not fit can neither
    // replace a first-sort bar nor run past the end.
    auto second = [&](int i) {
        if (i >= 0 && i < n && pos[i] == 0) pos[i] = 2;
    };
    if (b1 % 2 == 0) {
        for (int i = b1 / 2; i < b1 / 2 + b2; ++i) second(i);
    } else {
        for (int i = (b1 - 1) / 2; i < (b1 - 1) / 2 + b2 / 2; ++i) second(i);
        for (int k = 1; k <= b2 / 2; ++k) second(middle + k);
    }
    // A count the design does not make leaves bars unassigned: they stay with position 1.
    for (int& p : pos)
        if (p == 0) p = 1;
    return pos;
}

// The number of the cross-bar row must match crossNumber in DrawKarkasKolonFlat. The zone counts
// are numbers of bars, so their plain sum is the total.
ProductSpec KarkasKolonFlatSpec(const Kar& k) {
    ProductSpec s;
    s.name = KarkasName(k);
    s.mass = k.mass;
    s.tableRows = 5;
    const std::string c1 = FieldText(k.class1), s1 = FieldText(k.standard1);
    s.bars.push_back(BarRow("1", k.diameter1, c1, s1, k.cageLength, G(k.bars1)));
    if (k.bars2 > 0) s.bars.push_back(BarRow("2", k.diameter2, c1, s1, k.cageLength, G(k.bars2)));
    s.bars.push_back(BarRow(k.bars2 > 0 ? "3" : "2", k.transDiameter, FieldText(k.class2),
                            FieldText(k.standard2), k.transLength,
                            G(k.zone1Count + k.zone2Count + k.zone3Count)));
    return s;
}

void DrawKarkasKolonFlat(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                         float rowUnit, Kar k) {
    ProductLabels labels(dc);
    // 1. The frame.
    const bool a3 = ProductFormat() == kFormatA3;
    const double W = box.right - box.left, H = box.bottom - box.top;
    const double u = gDraw.unitsPerMm;
    const double sx = W * 0.001;
    // On formats other than A3, 75 mm come off the height before it is scaled, and y0 is taken
    // from the same reduced height.
    const double sy = a3 ? H * 0.002 / 3 : (H - 75 * u) * 0.001;
    const double y0 = box.top + (a3 ? 0.1 * H : 0.1 * (H - 75 * u));
    const double e = 20 * sy, c = (a3 ? 18 : 13) * sy, h = gDraw.textH1;
    const int p = BarShift(dc);
    // Positions are cut to whole units, so lines that start from the same nominal number meet
    // exactly.
    auto X = [&](double a) { return box.left + static_cast<int>(a * sx); };
    auto Y = [&](double v) { return static_cast<double>(static_cast<int>(y0 + v * sy)); };
    const int N = std::max(0, k.bars1 + k.bars2);
    const double t = N > 2 ? 300.0 / (N - 1) : 300.0;
    std::vector<double> xs;
    // The last bar is set to 500 outright, so it stands exactly where the chains end. N = 4 gives
    // 200, 300, 400 and 500.
    for (int i = 0; i < N; ++i) xs.push_back(i == N - 1 ? 500 : 200 + i * t);
    // If a count is negative, N can be smaller than this vector but not larger, so pos[i] stays
    // valid for i < N.
    const std::vector<int> pos = ColumnBarPositions(k.bars1, k.bars2);
    const double xl = box.left + static_cast<int>(200 * sx - e);
    const double xr = box.left + static_cast<int>(500 * sx + e);
    // 2. The bars.
    SetDxfLayer(LAYER_KARKAS);
    UseBarPen(dc);
    for (double x : xs) PutBar(dc, X(x), Y(0), X(x), Y(700));
    auto cross = [&](double y) { PutBar(dc, xl, y, xr, y); };
    // The end cross bar lies e above the bar ends. Its step callout and endLevel repeat this sum,
    // so that all three fall on the same unit.
    cross(static_cast<int>(y0 + 700 * sy - e));
    cross(Y(100));
    // A boundary bar appears only where its zone has bars; V1 and V2 in step 8 lead to the same
    // levels, 550 and 250.
    if (k.zone2Count > 0) cross(Y(550));
    if (k.zone3Count > 0) cross(Y(250));
    cross(Y(800));
    {
        DotBrush brush(dc);
        for (double x : xs) PutDot(dc, X(x) - c / 2, Y(800) + p, X(x) + c / 2, Y(800) + c + p);
    }
    // 3. Thin lines and texts.
    SetDxfLayer(LAYER_KARKAS_T);
    UseThinPen(dc, 3);
    {
        FontScope font(dc, gDraw.textH1);
        UseCentredTexts(dc);
        const int h2 = static_cast<int>(h) / 2, h3 = static_cast<int>(h) / 3,
                  h4 = static_cast<int>(h) / 4;
        if (a3) {
            char mark[32];
            std::snprintf(mark, sizeof mark, Str(kMarkText), k.mark);
            DrawProductMark(dc, X(350), y0 - 40 * sy, mark, 1.5 * h, y0 - 40 * sy + h4);
        }
        for (double x : xs) PutLine(dc, X(x), Y(790), X(x), Y(800));
        // 4. Position callouts.
        for (int position : {1, 2}) {
            for (int i = 0; i < N; ++i) {
                if (pos[i] != position) continue;
                const double x = X(xs[i]);
                PlaceBarCallout(dc, NumberOnLeader(x, Y(700) + h4, x - h2, Y(700) + h, G(position),
                                                   x - h, Y(700) + h));
                PlaceBarCallout(dc, NumberOnLeader(x, Y(780), x + h2, Y(780) - h2, G(position),
                                                   x + h, Y(780) - h2));
            }
        }
        const std::string crossNumber = k.bars2 > 0 ? "3" : "2";
        // 5. Spacing callouts.
        auto stepCallout = [&](double y, float spacing) {
            const std::string step = StepText(spacing);
            const int tw = StepTextWidth(dc, step);
            BarCallout c = BarLeader(xl - h4, y, xl - h, y - h);
            c.Shelf(xl - h, y - h, xl - h - tw, y - h)
                .Text(crossNumber, xl - tw / 2.0 - h, y - 1.3 * h)
                .Text(step, xl - tw / 2.0 - h, y - 0.2 * h);
            c.overShelf = true;
            PlaceBarCallout(dc, c);
        };
        stepCallout(static_cast<int>(y0 + 700 * sy - e), k.zone1Pitch);
        if (k.zone2Count > 0) stepCallout(Y(550), k.zone2Pitch);
        if (k.zone3Count > 0) stepCallout(Y(250), k.zone3Pitch);
        PlaceBarCallout(dc, NumberOnLeader(xl - h4, Y(100) - h4, xl - h, Y(100) - h, crossNumber,
                                           xl - h - h3, Y(100) - h2 - h4));
        // 6. The weld callout.
        PlaceWeldCallout(dc, static_cast<int>(X(500)) - p, static_cast<int>(Y(100)),
                         static_cast<int>(2 * e), gDraw.textH1, 1);
        // 7. Horizontal dimensions.
        SetDxfLayer(LAYER_DIMENSION);
        const double row1 = Y(800) + PMm(15), row2 = Y(800) + PMm(23);
        const double from = Y(800) + PMm(4);
        auto ext = [&](double x, double row) { PutLine(dc, x, from, x, row + PMm(1.5)); };
        const ProductChain r1{dc, false, row1, sx};
        // The cross bar passes the outer bars by the same amount on both sides: 380 long over a
        // spread of 320 gives 30.
        const float over = (k.transLength - k.axisSpan) / 2;
        r1.Seg(xl, e / sx, over, DIM_TEXT_BEFORE);
        ext(X(200), row1);
        if (N > 2) {
            float v = k.axisSpan / (N - 1);
            if (static_cast<int>(v) % 5 == 0) {
                if (r1.SegText(X(200), 300, SpacesText(v, N - 1, k.axisSpan), DIM_TEXT_CENTRED) !=
                    0)
                    r1.Seg(X(200), 300, k.axisSpan, DIM_TEXT_CENTRED);
            } else {
                // Every space but the middle one at the pitch rounded down to 5 mm; the middle
                // one takes what they leave of the spread, so that the chain closes on it.
                v = RoundToStep(v, kRoundDown, 5);
                const int half = (N - 1) / 2;
                for (int j = 0; j < half; ++j) {
                    r1.Seg(X(200 + j * t), t, v, DIM_TEXT_CENTRED, 1);
                    ext(X(200 + j * t), row1);
                }
                r1.Seg(X(200 + half * t), t, k.axisSpan - (N - 2) * v, DIM_TEXT_CENTRED, 1);
                ext(X(200 + half * t), row1);
                // An odd N has an even number of spaces, so the differing one stands right of the
                // centre with one fewer after it. N = 5 over 330 reads 80, 80, 90, 80.
                const int right = N % 2 == 0 ? half : half - 1;
                for (int j = 1; j <= right; ++j) {
                    r1.Seg(X(500 - j * t), t, v, DIM_TEXT_CENTRED, 1);
                    ext(X(500 - j * t), row1);
                }
            }
        }
        r1.Seg(X(500), e / sx, over, DIM_TEXT_AFTER);
        r1.Tick(xr);
        ext(X(500), row1);
        const ProductChain r2{dc, false, row2, sx};
        r2.Seg(xl, 2 * e / sx + 300, k.transLength, DIM_TEXT_CENTRED);
        r2.Tick(xr);
        ext(xl, row2);
        ext(xr, row2);
        // 8. Vertical dimensions.
        {
            // The angle is in tenths of a degree: 900 turns the texts to run along the vertical
            // chains.
            FontScope turned(dc, static_cast<int>(0.9 * h), 900);
            SetTextAnchor(dc, TextAnchor::BaselineCentre);
            const double xc = X(500) + e + PMm(15);
            const double vfrom = X(500) + e + PMm(4);
            auto vext = [&](double y, double column) {
                PutLine(dc, vfrom, y, column + PMm(1.5), y);
            };
            const ProductChain c1{dc, true, xc, sy};
            const double endLevel = static_cast<int>(700 * sy + y0 - e);
            c1.Seg(Y(700), 20, k.overhang, DIM_TEXT_BEFORE);
            vext(endLevel, xc);
            auto zone = [&](double at, double length, float pitch, int count, float len) {
                // A chained text too long for its segment gives way to the zone's length alone,
                // on the segment it measures (the step callouts give the spacing): every zone
                // keeps a value of its own, clear of the overall chain beside it.
                const std::string text = SpacesText(pitch, count, len);
                if (c1.SegText(at, length, text, DIM_TEXT_CENTRED) == 0) return;
                c1.Seg(at, length, len, DIM_TEXT_CENTRED, 1);
            };
            const double V1 = k.zone2Count > 0 ? 150 : 600;
            // The overhang segment has already used the 20 units between the bar ends and the end
            // cross bar, hence V1 - 20.
            zone(endLevel, V1 - 20, k.zone1Pitch, k.zone1Count, k.zone1Length);
            vext(Y(700 - V1), xc);
            if (k.zone2Count > 0) {
                const double V2 = k.zone3Count > 0 ? 300 : 450;
                // Where a zone follows, the last space runs to that zone's first bar, so spaces
                // equal bars; the final zone has one space fewer. Two zones of 5 and 8 bars have 5
                // + 7 = 12 spaces for 13 bars.
                zone(Y(550), V2, k.zone2Pitch, k.zone3Count > 0 ? k.zone2Count : k.zone2Count - 1,
                     k.zone2Length);
                vext(Y(550 - V2), xc);
            }
            if (k.zone3Count > 0) {
                zone(Y(250), 150, k.zone3Pitch, k.zone3Count - 1, k.zone3Length);
                vext(Y(100), xc);
            }
            // From the top cross bar to the bar ends: the chain closes on the cage's length.
            const float top = k.cageLength - k.overhang - k.zone1Length -
                              (k.zone2Count > 0 ? k.zone2Length : 0.0f) -
                              (k.zone3Count > 0 ? k.zone3Length : 0.0f);
            vext(Y(100), xc);
            c1.Seg(Y(100), 100, top, DIM_TEXT_CENTRED, 1);
            c1.Tick(Y(0));
            const ProductChain c2{dc, true, xc + PMm(8), sy};
            c2.Seg(Y(700), 700, k.cageLength, DIM_TEXT_CENTRED);
            c2.Tick(Y(0));
            vext(Y(0), xc + PMm(8));
            vext(Y(700), xc + PMm(8));
        }
    }
    // 9.-11. The rows, the five-row table on A4 and the row count.
    WriteProductSpec(ProductBoxes{dc, specBox, box, firstRowOffset, rowCount, rowUnit},
                     KarkasKolonFlatSpec(k));
}
