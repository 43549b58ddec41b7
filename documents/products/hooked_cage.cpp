// The flat cage of a kind-1 beam's span (type 1, kind 1): one or two top bars and a bottom bar
// whose left ends may be bent down into legs, smooth bars ending in hooks, regular cross bars at
// one spacing; its chains and rows.
#include <cmath>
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

// Draws the cage as a fixed picture in its box and lists its bars in the specification. Lines
// stand at set fractions of the box, so the picture is not to scale; the real sizes appear only as
// texts. BottomStartOf picks one of three places for the bottom bar's left end, and the bars,
// hooks and dimensions all reuse that choice. The drawing goes from bars to section, callouts and
// chains, switching the shared layer, pen and font on the way. It ends by writing the rows that
// KarkasKind1Type1Spec builds from the same record.
constexpr int kMarkText = 11061;  // "КР%hd"

// Class 1 alone decides, by an exact match of the field's text; the cross bars' class2 has no say.
// The picture and the bar lengths both ask here, so hooks are drawn on the same condition on which
// their length is added.
bool Hooked(const Kar& k) { return FieldText(k.class1) == "A-I"; }

// Where the bottom bar starts: by the room its straight part leaves before the first cross bar.
struct BottomStart {
    double xb;      // in hundredths of the box width
    double length;  // of its dimension
    double column;  // mm left of it for its leg's dimension
    bool shifted;   // the picture moves right by 3 hundredths
};

// The first cross bar is drawn at 30, so xb plus length makes 30 in each case. With extra1 1000,
// four spaces of 200 and an overhang of 25, s is 175. Against a zone1Length of 175 the bar starts
// level with the top one at 10, against 150 further left at 7, and against 200 further right at
// 15.
BottomStart BottomStartOf(const Kar& k) {
    const float s = k.extra1 - k.zone2Count * k.zone2Pitch - k.overhang;
    // The lengths are float sums, so equality needs a small margin. This test has to come first,
    // or a rounding residue would pick one of the unequal cases.
    if (std::fabs(s - k.zone1Length) < 0.0001f) return {10, 20, 10, false};
    if (s > k.zone1Length) return {7, 23, 8, true};
    return {15, 15, 10, false};
}

}  // namespace

float HookAllowance(float diameter, bool hooked) {
    if (!hooked) return 0;
    float a = 7.5f * diameter;
    a = RoundToStep(a, kRoundNearest, 5);
    return a;
}

ProductSpec KarkasKind1Type1Spec(const Kar& k) {
    ProductSpec s;
    s.name = KarkasName(k);
    s.mass = k.mass;
    const bool hooked = Hooked(k);
    const std::string c1 = FieldText(k.class1), s1 = FieldText(k.standard1);
    // The top bar is unrolled into one length: spaces, right overhang, the part before the first
    // cross bar, then the leg if there is one, and one hook, as only the left end has it. Four
    // spaces of 200, 25 and 150 make 975, a leg of 300 makes 1275, and a hooked bar of diameter 12
    // ends at 1365.
    float top = k.zone2Count * k.zone2Pitch + k.overhang + k.zone1Length;
    if (k.zone2Length > 0) top += k.zone2Length;
    top += HookAllowance(k.diameter2, hooked);
    s.bars.push_back(BarRow("1", k.diameter2, c1, s1, top, G(k.bars2)));
    s.bars.push_back(BarRow("2", k.diameter3, c1, s1,
                            k.extra1 + k.extra2 + HookAllowance(k.diameter3, hooked), "1"));
    // A run of spaces has one more cross bar than spaces, so four spaces give a count of five.
    s.bars.push_back(BarRow("3", k.transDiameter, FieldText(k.class2), FieldText(k.standard2),
                            k.value3, G(k.zone2Count + 1)));
    return s;
}

void DrawKarkasKind1Type1(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                          float rowUnit, Kar k) {
    ProductLabels labels(dc);
    // 1. The frame.
    const bool a3 = ProductFormat() == kFormatA3;
    const double W = box.right - box.left;
    const double sx = W * 0.01;
    const BottomStart start = BottomStartOf(k);
    // A bottom bar starting at 7 would stand nearer the box edge than the others; the shift of 3
    // brings its end back to 10 hundredths of the box. X adds left, so whatever is placed through
    // X moves along.
    const double left = box.left + (start.shifted ? static_cast<int>(3 * sx) : 0);
    const CageRows rows = CageRowsOf(box, 1.0 / 3, 0.25);
    const double sy = rows.sy, y0 = rows.y0;
    // e is the drawn overhang and c the hook radius. Both are device lengths taken from the
    // vertical scale, even where they are laid out sideways.
    const double e = 30 * sy, c = 18 * sy, h = gDraw.textH1;
    const int w = BarShift(dc);
    const bool hooked = Hooked(k);
    const float s = k.extra1 - k.zone2Count * k.zone2Pitch - k.overhang;
    const bool aligned = std::fabs(s - k.zone1Length) < 0.0001f && k.zone1Length > 0;
    const bool legs = k.zone2Length > 0;
    const bool legBottom = k.extra2 > 0;
    const int n = k.bars2;
    const int spaces = k.zone2Count;
    auto X = [&](double a) { return left + a * sx; };
    auto V = [&](double v) { return y0 + v * sy; };
    const double xb = X(start.xb);
    // Takes the centre of a half circle of radius c. Angles 90 to 270 give the left half, for the
    // end of a level bar, and 180 to 360 the lower half, for the foot of a leg. The caller adds
    // the straight tail, 2c long, from the far end of the arc.
    auto hook = [&](double cx, double cy, float from, float to) {
        DrawArc(dc, static_cast<float>(cx), static_cast<float>(cy), from, to,
                static_cast<float>(c));
    };
    // 2. The elevation.
    SetDxfLayer(LAYER_KARKAS);
    UseBarPen(dc);
    PutBar(dc, X(10), V(100), X(60) + e, V(100));
    // With a leg the hook moves from the bar's left end to the foot of the leg, so the bar never
    // shows two.
    if (hooked && !legs) {
        hook(X(10), V(100) + c, 90, 270);
        PutBar(dc, X(10), V(100) + 2 * c, X(10) + 2 * c, V(100) + 2 * c);
    }
    if (legs) {
        PutBar(dc, X(10), V(100), X(10), V(200));
        if (hooked) {
            hook(X(10) + c, V(200), 180, 360);
            PutBar(dc, X(10) + 2 * c, V(200), X(10) + 2 * c, V(200) - 2 * c);
        }
    }
    if (n == 2) {
        const double y2 = V(100) + 2 * e;
        if (legs) {
            // The second bar is the first one moved by 2e to the right and 2e down, leg and foot
            // included. That is why its right end goes out to X(60) + 3e: both bars are drawn
            // equally long.
            PutBar(dc, X(10) + 2 * e, y2, X(60) + 3 * e, y2);
            PutBar(dc, X(10) + 2 * e, y2, X(10) + 2 * e, V(200) + 2 * e);
            if (hooked) {
                hook(X(10) + 2 * e + c, V(200) + 2 * e, 180, 360);
                PutBar(dc, X(10) + 2 * e + 2 * c, V(200) + 2 * e, X(10) + 2 * e + 2 * c,
                       V(200) + 2 * e - 2 * c);
            }
        } else {
            PutBar(dc, X(10), y2, X(60) + e, y2);
            if (hooked) {
                hook(X(10), y2 + c, 90, 270);
                PutBar(dc, X(10), y2 + 2 * c, X(10) + 2 * c, y2 + 2 * c);
            }
        }
    }
    const double bottomStart = aligned ? X(10) : xb;
    PutBar(dc, bottomStart, V(450), X(60) + e, V(450));
    if (hooked && !legBottom) {
        hook(xb, V(450) + c, 90, 270);
        PutBar(dc, xb, V(450) + 2 * c, xb + 2 * c, V(450) + 2 * c);
    }
    if (legBottom) {
        const double leg = aligned ? X(10) : xb;
        PutBar(dc, leg, V(450), leg, V(530));
        if (hooked) {
            hook(leg + c, V(530), 180, 360);
            PutBar(dc, leg + 2 * c, V(530), leg + 2 * c, V(530) - 2 * c);
        }
    }
    // The bars at 30 and 60 stand for the first and the last cross bar of the run; the one at 75
    // belongs to the section, whose dots sit just left of it.
    for (double x : {X(30), X(60), X(75)}) PutBar(dc, x, V(100) - e, x, V(450) + e);
    // 3. The section.
    {
        DotBrush brush(dc);
        std::vector<double> dots = {V(100), V(450)};
        if (n == 2) dots.push_back(V(100) + 2 * e);
        for (double y : dots) PutDot(dc, X(75) - c - w, y - c / 2, X(75) - w, y + c / 2);
    }
    SetDxfLayer(LAYER_KARKAS_T);
    UseThinPen(dc, 0);
    {
        FontScope font(dc, gDraw.textH1);
        UseCentredTexts(dc);
        const int h2 = static_cast<int>(h) / 2, h4 = static_cast<int>(h) / 4;
        // 4. The mark and the stubs.
        if (a3) {
            char mark[32];
            std::snprintf(mark, sizeof mark, Str(kMarkText), k.mark);
            DrawProductMark(dc, X(40), y0 - 6 * e - h4, mark, 1.5 * h, y0 - 6 * e);
        }
        PutLine(dc, X(75), V(100), X(75.6), V(100));
        PutLine(dc, X(75), V(450), X(75.6), V(450));
        if (n == 2) PutLine(dc, X(75), V(100) + 2 * e, X(75.6), V(100) + 2 * e);
        // 5. The position callouts.
        {
            BarCallout one = BarLeader(X(20) + h, V(100) - h4, X(20), V(100) - h);
            if (n == 2) one.From(X(20) + h, V(100) + 2 * e - h4);
            PlaceBarCallout(dc, one.Text("1", X(20), V(100) - 1.2 * h));
        }
        PlaceBarCallout(dc, NumberOnLeader(X(35), V(450) + 0.2 * h, X(35) + 0.8 * h, V(450) + h,
                                           "2", X(35) + 1.2 * h, V(450) + 1.4 * h));
        {
            BarCallout one = BarLeader(X(75) - h2, V(100), X(75) - h, V(100) + h2);
            if (n == 2) one.From(X(75) - h2, V(100) + 2 * e);
            PlaceBarCallout(dc, one.Text("1", X(75) - 1.5 * h, V(100) + 0.8 * h));
        }
        PlaceBarCallout(dc, NumberOnLeader(X(75) - h2, V(450), X(75) - h, V(450) - h2, "2",
                                           X(75) - 1.5 * h, V(450) - h2));
        // 6. The weld callout and the cross-bar callouts.
        PlaceWeldCallout(dc, static_cast<int>(X(60)), static_cast<int>(V(100)), gDraw.textH1,
                         gDraw.textH1, 1);
        // With a null dc the callout's texts are set 0.2 of a text height higher; otherwise d is
        // zero and changes nothing.
        const double d = dc ? 0 : 0.2 * h;
        {
            // Within this block c is the callout and hides the hook radius of the same name.
            BarCallout c = BarLeader(X(30), V(100) - e - h4, X(30) + h2, V(100) - 2.3 * h);
            c.Shelf(X(30) + h2, V(100) - 2.3 * h, X(30) + 4 * h, V(100) - 2.3 * h)
                .Text("3", X(30) + 2.5 * h, V(100) - 2.5 * h - d)
                .Text(StepText(k.zone2Pitch), X(30) + 2.5 * h, V(100) - 1.3 * h - d);
            c.overShelf = true;
            PlaceBarCallout(dc, c);
        }
        PlaceBarCallout(dc, NumberOnLeader(X(60), V(100) - e - h4, X(60) + h2, V(100) - e - h2, "3",
                                           X(60) + h, V(100) - e - h2));
        PlaceBarCallout(dc, NumberOnLeader(X(75) - h4, V(250) + h2, X(75) - h, V(250), "3",
                                           X(75) - 1.5 * h, V(250)));
        // 7. The length chains.
        SetDxfLayer(LAYER_DIMENSION);
        if (n == 2 && legs) {
            const ProductChain c2{dc, false, V(200) + PMm(15), sx};
            // A chain takes its start in device units but its length in picture units, hence the
            // division by sx.
            c2.Seg(X(10), 2 * e / sx, 50, DIM_TEXT_BEFORE);
            c2.Tick(X(10) + 2 * e);
            PutLine(dc, X(10), V(200) + PMm(4), X(10), V(200) + PMm(16.5));
            PutLine(dc, X(10) + 2 * e, V(200) + 2 * e + PMm(4), X(10) + 2 * e, V(200) + PMm(16.5));
        }
        // When both bars start level, the first part of the main chain already gives this size.
        // Otherwise the bottom bar gets its own chain, from xb to the first cross bar at 30.
        if (!aligned) {
            const ProductChain cb{dc, false, V(450) - PMm(10), sx};
            cb.Seg(xb, start.length, s, DIM_TEXT_CENTRED);
            cb.Tick(X(30));
            PutLine(dc, xb, V(450) - PMm(4), xb, V(450) - PMm(11.5));
        }
        const double L = V(450) + e + PMm(15);
        const double from = V(450) + e + PMm(4);
        const ProductChain c1{dc, false, L, sx};
        c1.Seg(X(10), 20, k.zone1Length, DIM_TEXT_CENTRED);
        // A single space is written as a plain number; other counts get the text made from pitch,
        // count and total.
        if (spaces == 1) {
            c1.Seg(X(30), 30, spaces * k.zone2Pitch, DIM_TEXT_CENTRED);
        } else {
            c1.SegText(X(30), 30, SpacesText(k.zone2Pitch, spaces, spaces * k.zone2Pitch),
                       DIM_TEXT_CENTRED);
        }
        c1.Seg(X(60), e / sx, k.overhang, DIM_TEXT_AFTER);
        c1.Tick(X(60) + e);
        for (double x : {X(30), X(60) + e}) PutLine(dc, x, from, x, L + PMm(1.5));
        const ProductChain c3{dc, false, L + PMm(8), sx};
        c3.Seg(X(10), 50, k.cageLength - k.overhang, DIM_TEXT_CENTRED);
        c3.Tick(X(60));
        PutLine(dc, X(10), V(530) + PMm(4), X(10), L + PMm(9.5));
        PutLine(dc, X(60), from, X(60), L + PMm(9.5));
        // 8. The height chains.
        {
            FontScope turned(dc, gDraw.textH1, 900);
            SetTextAnchor(dc, TextAnchor::BaselineCentre);
            if (legs) {
                const ProductChain v{dc, true, X(10) - PMm(10), sy};
                // A nonzero result from the centred call leads to a second call for the same
                // dimension with its text placed outside. The other two height dimensions with
                // this test work alike.
                if (v.Seg(V(200), 100, k.zone2Length, DIM_TEXT_CENTRED) != 0)
                    v.Seg(V(200), 100, k.zone2Length, DIM_TEXT_AFTER);
                v.Tick(V(100));
                for (double y : {V(100), V(200)})
                    PutLine(dc, X(10) - PMm(11.5), y, X(10) - PMm(3), y);
            }
            if (legBottom) {
                const double xc = xb - PMm(start.column);
                const ProductChain v{dc, true, xc, sy};
                if (v.Seg(V(530), 80, k.extra2, DIM_TEXT_CENTRED) != 0)
                    v.Seg(V(530), 80, k.extra2, DIM_TEXT_BEFORE);
                v.Tick(V(450));
                for (double y : {V(450), V(530)}) PutLine(dc, xc - PMm(1.5), y, xb - PMm(3), y);
            }
            if (n == 2) {
                const ProductChain v{dc, true, X(75) + PMm(10), sy};
                if (v.Seg(V(100) + 2 * e, 2 * e / sy, k.pairPitch, DIM_TEXT_CENTRED) != 0)
                    v.Seg(V(100) + 2 * e, 2 * e / sy, k.pairPitch, DIM_TEXT_BEFORE);
                v.Tick(V(100));
                PutLine(dc, X(75) + PMm(4), V(100) + 2 * e, X(75) + PMm(11.5), V(100) + 2 * e);
            }
            const double xc = X(75) + PMm(15);
            const ProductChain v1{dc, true, xc, sy};
            // The chain climbs from the lower end, each part starting where the last one stopped,
            // and the tick closes it at the top. Its parts are 30, 350 and 30 units, which add up
            // to the 410 of the outer chain for the whole cross bar.
            v1.Seg(V(450) + e, e / sy, k.overhang, DIM_TEXT_BEFORE);
            v1.Seg(V(450), 350, k.axisSpan, DIM_TEXT_CENTRED, 1);
            v1.Seg(V(100), e / sy, k.overhang, DIM_TEXT_AFTER);
            v1.Tick(V(100) - e);
            for (double y : {V(100), V(450)}) PutLine(dc, X(75) + PMm(4), y, xc + PMm(1.5), y);
            const ProductChain v2{dc, true, xc + PMm(8), sy};
            v2.Seg(V(450) + e, 2 * e / sy + 350, k.value3, DIM_TEXT_CENTRED, 1);
            v2.Tick(V(100) - e);
            for (double y : {V(100) - e, V(450) + e})
                PutLine(dc, X(75) + PMm(4), y, xc + PMm(9.5), y);
        }
    }
    // 9.-10. The rows and the table.
    WriteProductSpec(ProductBoxes{dc, specBox, box, firstRowOffset, rowCount, rowUnit},
                     KarkasKind1Type1Spec(k));
}
