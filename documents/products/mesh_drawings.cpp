// The drawings of the welded meshes on a product sheet: a fixed picture in the drawing box with
// the mesh's real sizes as dimension values, its position and step callouts, the weld callout,
// on A3 its mark, and its specification rows.
#include <algorithm>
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
#include "output/sheet_index.h"
#include "platform/string_table.h"

namespace {

// Draws four kinds of welded mesh as fixed pictures and turns the same mesh record into
// specification rows. SetkaDrawingOf maps a kind to its drawing function, which first gets scale
// and origin from MakeFrame. Kinds 1 and 3 then fill a RectMesh and leave the picture to
// DrawRectMesh, while kinds 0 and 2 draw their own. Bars come before thin lines, callouts and
// chains, because layer, pen and font are shared drawing state that each stage sets for the next.
// FinishMesh closes each drawing by writing the rows from SetkaSpec.
constexpr int kMeshNameText = 74004;  // "Сетка С%hd"

// The picture frame of a mesh: x = left + a sx, y = y0 + b sy.
struct MeshFrame {
    Dc* dc;
    bool a3;
    // a counts hundredths of the box width and b counts units of sy, so the two scales differ. A
    // device length such as d must be divided by the scale of its own direction before it goes to
    // a chain. b = 0 is the top horizontal bar, and b grows downwards.
    double left, sx, sy, y0;
    double d;  // drawn overhang of the bars
    double T;  // textH1
    int t;     // shift off a thick bar
    double X(double a) const { return left + a * sx; }
    double Y(double b) const { return y0 + b * sy; }
};

// On A3 the whole box height is scaled; on other formats 90 mm are taken off first, so the box
// must be taller than that, as sy is later a divisor. For an A3 box 2000 units high, kind 1 gets
// sy = 1, the top bar 500 below the edge and an overhang of 30, while kind 2 gets 400 and 50.
MeshFrame MakeFrame(Dc* dc, const RECT& box, int kind) {
    MeshFrame f{};
    f.dc = dc;
    f.a3 = ProductFormat() == kFormatA3;
    const double W = box.right - box.left;
    const double H = box.bottom - box.top;
    f.left = box.left;
    f.sx = W / 100;
    if (f.a3) {
        f.sy = H / 2000;
        f.y0 = box.top + (kind == 2 ? H / 5 : H / 4);
    } else {
        const double h = H - 90 * gDraw.unitsPerMm;
        f.sy = h / 2000;
        f.y0 = box.top + h / 4;
    }
    f.d = (kind == 2 ? 50 : 30) * f.sy;
    f.T = gDraw.textH1;
    f.t = BarShift(dc);
    return f;
}

std::string MarkText(const Net& net) {
    char text[32];
    std::snprintf(text, sizeof text, "C%hd", net.mark);  // a Latin C on the picture
    return text;
}

// The thin lines and texts of the picture: layer Setka_T, thin pen, centred texts of height T1.
struct ThinTexts {
    // The comma expression in the initializer sets layer and pen before the font is made. Nothing
    // in this struct puts the layer or the pen back, so code that goes on to draw bars has to set
    // them again.
    FontScope font;
    explicit ThinTexts(Dc* dc)
        : font((SetDxfLayer(LAYER_SETKA_T), UseThinPen(dc, 0), dc), gDraw.textH1) {
        UseCentredTexts(dc);
    }
};

// Turned texts of the vertical chains.
struct TurnedTexts {
    FontScope font;
    // The angle 900 is in tenths of a degree, a quarter turn. Objects of this type are made after
    // the ThinTexts in the same scope, so they are destroyed first and the two fonts are undone in
    // reverse order.
    explicit TurnedTexts(Dc* dc) : font(dc, static_cast<int>(0.9 * gDraw.textH1), 900) {
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
    }
};

// Bars need both the layer and the pen, so this runs before the first PutBar of each picture.
void BarLayer(Dc* dc) {
    SetDxfLayer(LAYER_SETKA);
    UseBarPen(dc);
}

// The count comes in as a number and is stored as text, which lets SetkaSpec overwrite it with a
// single character.
ProductBar MeshBar(const char* position, float d, const char* cls, const char* standard,
                   float length, int count, bool lowerL) {
    ProductBar b;
    b.position = position;
    b.diameter = d;
    b.steelClass = cls;
    b.standard = standard;
    b.length = length;
    b.count = G(count);
    b.lowerL = lowerL;
    return b;
}

// Runs after the picture's font scopes have closed. The rows are worked out again from the record,
// so nothing measured while drawing reaches the table, and the drawing box is passed on as an
// empty rectangle.
void FinishMesh(Dc* dc, RECT specBox, int firstRowOffset, int* rowCount, float rowUnit,
                const Net& net) {
    WriteProductSpec(ProductBoxes{dc, specBox, RECT{}, firstRowOffset, rowCount, rowUnit},
                     SetkaSpec(net));
}

// ---- Callouts of kinds 1 to 3 ------------------------------------------------------------------

// The step callout on top of a vertical bar at x: leader, shelf, number above and step text.
// `centre` and `shelfEnd` are measured from xa.
void TopStepCallout(const MeshFrame& f, double xa, const std::string& number,
                    const std::string& step, double centre, double shelfEnd, double numberX,
                    double stepX) {
    // The upper ends of the vertical bars, which stand out above the top horizontal bar by the
    // drawn overhang.
    const double y = f.y0 - f.d;
    // The step text hangs under the shelf, its baseline 0.8 of a text height below it; lower
    // where the face's capitals stand taller than that, so that the shelf runs clear of its top.
    const double under = std::max(0.8 * f.T, RoadTextHeight(f.dc) + 0.3 * gDraw.unitsPerMm);
    // A negative numberX or stepX means that the text goes to the common centre. With a text
    // height of 40 the leader runs from 10 to 40 above the bar end, the number stands 52 above it
    // and the step text's baseline 8 above it, if the face's height does not ask for more room.
    BarCallout c = BarLeader(xa, y - static_cast<int>(f.T) / 4, xa + f.T, y - f.T);
    c.Shelf(xa + f.T, y - f.T, xa + shelfEnd, y - f.T)
        .Text(number, numberX >= 0 ? xa + numberX : xa + centre, y - 1.3 * f.T)
        .Text(step, stepX >= 0 ? xa + stepX : xa + centre, y - f.T + under);
    c.overShelf = true;
    PlaceBarCallout(f.dc, c);
}

// A bare number on top of a vertical bar at x.
void TopNumber(const MeshFrame& f, double xa, const std::string& number, double dy = 1.4) {
    const double y = f.y0 - f.d;
    PlaceBarCallout(f.dc, NumberOnLeader(xa, y - static_cast<int>(f.T) / 4, xa + f.T, y - f.T,
                                         number, xa + 1.2 * f.T, y - dy * f.T));
}

// A step callout left of the bars: the leader from the bar at (x1, y1) to the shelf's end at
// (xr, shelfY), the shelf over `w` to the left, the number over it and the step under it.
void LeftShelfCallout(const MeshFrame& f, double x1, double y1, double xr, double shelfY,
                      double shelfStart, double textX, const std::string& number,
                      const std::string& step) {
    BarCallout c = BarLeader(x1, y1, xr, shelfY);
    c.Shelf(shelfStart, shelfY, xr, shelfY)
        .Text(number, textX, shelfY - 0.3 * f.T)
        .Text(step, textX, shelfY + f.T);
    c.overShelf = true;
    PlaceBarCallout(f.dc, c);
}

// The step callout left of a horizontal bar at ya.
void LeftStepCallout(const MeshFrame& f, double ya, const std::string& number,
                     const std::string& step) {
    // The shelf is made as wide as the measured step text, with both texts centred on it. It ends
    // 1.2 text heights left of the bar's end and lies 40 units above the bar.
    const int w = StepTextWidth(f.dc, step);
    const double xr = f.X(20) - f.d - 1.2 * f.T;
    LeftShelfCallout(f, f.X(20) - f.d - static_cast<int>(f.T) / 3, ya, xr, ya - 40 * f.sy, xr - w,
                     xr - w / 2.0, number, step);
}

// A bare number left of the last horizontal bar at ya, written at y.
void LeftNumber(const MeshFrame& f, double y, double ya, const std::string& number) {
    PlaceBarCallout(
        f.dc, NumberOnLeader(f.X(20) - f.d - static_cast<int>(f.T) / 3, ya,
                             f.X(20) - f.d - 1.2 * f.T, y, number, f.X(20) - f.d - 1.6 * f.T, y));
}

// Leaders from the knee (xk, yk) to each of the bars' points, the number at (tx, ty).
void GroupCallout(Dc* dc, const std::vector<Pt>& bars, double xk, double yk,
                  const std::string& number, double tx, double ty) {
    // The list must hold at least one point, since its first one becomes the anchor. All points,
    // the first included, get a leader to the common knee.
    BarCallout c;
    c.anchor = bars.front();
    c.starts = bars;
    c.knee = Pt{xk, yk};
    PlaceBarCallout(dc, c.Text(number, tx, ty));
}

// ---- The rectangular meshes of kinds 1 and 3 ----------------------------------------------------

// What the picture of a kind-1 or kind-3 mesh shows: the horizontal and the vertical bars with
// their position numbers, steps and the chain texts.
struct RectMesh {
    int kind;
    // Set when position 1 runs vertically. The caller has by then swapped the fields below, so the
    // drawing uses this flag only to choose which bars carry the edge zones and how long the top
    // shelf is.
    bool turned = false;
    bool edgeZone = false;
    std::string hPos, vPos;            // positions of the horizontal and the vertical bars
    float hStep = 0, vStep = 0;        // steps of the horizontal bars (down) and the vertical bars
    float hOver = 0, vOver = 0;        // overhangs of the horizontal and the vertical bars
    // Text for the stretch between the outer bars, or between the edge zones in the direction that
    // has them.
    std::string hMid, vMid;            // middle texts of the horizontal and the vertical chain
    float hOverall = 0, vOverall = 0;  // lengths of the horizontal and the vertical bars
    float edgeStep = 0;                // the step whose halves the edge zones of kind 1 take
};

// Shows the two outer bars each way and leaves the ones between to the step texts. The fields of m
// are already sorted by direction, so apart from the mark, which comes from net, the texts need no
// knowledge of positions 1 and 2.
void DrawRectMesh(const MeshFrame& f, const RectMesh& m, const Net& net) {
    Dc* dc = f.dc;
    // Bars.
    BarLayer(dc);
    const double bottom = f.Y(600);
    PutBar(dc, f.X(20) - f.d, f.y0, f.X(60) + f.d, f.y0);
    PutBar(dc, f.X(20) - f.d, bottom, f.X(60) + f.d, bottom);
    PutBar(dc, f.X(20), f.y0 - f.d, f.X(20), bottom + f.d);
    PutBar(dc, f.X(60), f.y0 - f.d, f.X(60), bottom + f.d);
    // The extra bars belong to position 1, so they lie across whichever direction that position
    // runs, and at most one of the two flags is true.
    const bool extraH = m.edgeZone && !m.turned;
    const bool extraV = m.edgeZone && m.turned;
    // Each edge zone is one step cut into two halves. The bars at 0, 80 and 160 bound the upper
    // pair and those at 440, 520 and 600 the lower pair, leaving 280 units for the regular steps.
    if (extraH)
        for (double b : {80.0, 160.0, 440.0, 520.0})
            PutBar(dc, f.X(20) - f.d, f.Y(b), f.X(60) + f.d, f.Y(b));
    if (extraV)
        for (double a : {25.0, 30.0, 50.0, 55.0})
            PutBar(dc, f.X(a), f.y0 - f.d, f.X(a), bottom + f.d);
    // Thin lines and texts.
    ThinTexts thin(dc);
    const double markX = f.X(m.kind == 3 ? 40 : 35);
    if (f.a3)
        DrawProductMark(dc, markX, f.y0 - 6 * f.d - static_cast<int>(f.T) / 4, MarkText(net),
                        1.5 * f.T, f.y0 - 6 * f.d);
    // Top callouts: the vertical bars.
    const std::string vStepText = StepText(m.vStep);
    // The measured width of the step text sets the length of the shelf and the centre of the texts
    // on it.
    const int wv = StepTextWidth(dc, vStepText);
    // The step is called out at 30, the first bar with a regular space after it. The closer bars
    // at the edges share grouped leaders with a number and no step, since the step does not hold
    // between them.
    if (extraV) {
        // The step callout at the bar at 30 and the grouped end bars.
        TopStepCallout(f, f.X(30), m.vPos, vStepText, f.T + wv / 2.0, f.T + wv, -1, -1);
        const double yl = f.y0 - f.d;
        const double tops = yl - static_cast<int>(f.T) / 3;
        GroupCallout(dc, {Pt{f.X(20), tops}, Pt{f.X(25), tops}}, f.X(22.5), yl - f.T, m.vPos,
                     f.X(22.5), yl - 1.2 * f.T);
        GroupCallout(dc, {Pt{f.X(50), tops}, Pt{f.X(55), tops}, Pt{f.X(60), tops}}, f.X(55),
                     yl - f.T, m.vPos, f.X(55), yl - 1.2 * f.T);
    } else {
        if (m.kind == 3) {
            TopStepCallout(f, f.X(20), m.vPos, vStepText, 0.5 * f.T + wv / 2.0, 0.5 * f.T + wv, -1,
                           -1);
        } else {
            const double shelfEnd = m.turned ? wv + 4 : f.T + wv;
            TopStepCallout(f, f.X(20), m.vPos, vStepText, f.T + wv / 2.0, shelfEnd, -1, -1);
        }
        TopNumber(f, f.X(60), m.vPos);
    }
    // Left callouts: the horizontal bars.
    const std::string hStepText = StepText(m.hStep);
    if (extraH) {
        const double xl = f.X(20) - f.d - 1.2 * f.T;
        const double xe = f.X(20) - f.d - static_cast<int>(f.T) / 3;
        // The same grouping for horizontal bars: 0 and 80 share a number, 160 carries the step,
        // and the last three share another. The bar at 600 is listed first and so becomes the
        // anchor of its group.
        GroupCallout(dc, {Pt{xe, f.Y(0)}, Pt{xe, f.Y(80)}}, xl, f.Y(40), m.hPos,
                     f.X(20) - f.d - 1.6 * f.T, f.Y(80) - 0.6 * f.T);
        const int w = StepTextWidth(dc, hStepText);
        LeftShelfCallout(f, xe, f.Y(160), xl, f.Y(200), f.X(20) - f.d - 1.5 * f.T - w, xl - w / 2.0,
                         m.hPos, hStepText);
        GroupCallout(dc, {Pt{xe, f.Y(600)}, Pt{xe, f.Y(440)}, Pt{xe, f.Y(520)}}, xl, f.Y(520),
                     m.hPos, f.X(20) - f.d - 1.6 * f.T, f.Y(520));
    } else {
        LeftStepCallout(f, f.y0, m.hPos, hStepText);
        // The number sits at 560, 40 units above the bottom bar, just as the step shelf lies 40
        // above the top one.
        LeftNumber(f, f.Y(560), bottom, m.hPos);
    }
    // Of the two kinds drawn here only kind 1 gets a weld callout.
    if (m.kind == 1)
        PlaceWeldCallout(dc, static_cast<int>(f.X(60)) - f.t, static_cast<int>(f.y0),
                         static_cast<int>(2 * f.T), gDraw.textH1, 1);
    // Horizontal chain.
    SetDxfLayer(LAYER_DIMENSION);
    // Extension lines start 4 mm below the bar ends, the first chain lies at 15 mm and the second
    // 8 mm further out. Each line runs 1.5 mm past the chain it serves.
    const double extTop = bottom + f.d + PMm(4);
    const double yh = bottom + f.d + PMm(15);
    const ProductChain h{dc, false, yh, f.sx};
    const bool longFirstH = m.kind == 3;
    // The 40 units between the outer bars split into 10, 20 and 10. A step of 200 puts "2x100"
    // over each edge part, and the middle text covers only the regular steps.
    if (extraV) {
        const std::string half = "2x" + G(m.edgeStep / 2);
        h.Seg(f.X(20) - f.d, f.d / f.sx, m.hOver, DIM_TEXT_BEFORE);
        h.SegText(f.X(20), 10, half, DIM_TEXT_CENTRED, 1);
        h.SpacesSeg(f.X(30), 20, m.hMid);
        h.SegText(f.X(50), 10, half, DIM_TEXT_CENTRED, 1);
        // Only the inner borders of the edge zones are added here; the loop further down draws the
        // lines shared by both layouts.
        for (double a : {30.0, 50.0}) h.Ext(f.X(a), extTop, yh + PMm(1.5));
    } else {
        h.Seg(f.X(20) - f.d, longFirstH ? 40 + f.d / f.sx : f.d / f.sx, m.hOver, DIM_TEXT_BEFORE);
        h.SpacesSeg(f.X(20), 40, m.hMid);
    }
    h.Seg(f.X(60), f.d / f.sx, m.hOver, DIM_TEXT_AFTER);
    h.Tick(f.X(60) + f.d);
    for (double x : {f.X(20) - f.d, f.X(20), f.X(60), f.X(60) + f.d})
        h.Ext(x, extTop, yh + PMm(1.5));
    const ProductChain h2{dc, false, yh + PMm(8), f.sx};
    h2.Seg(f.X(20) - f.d, 40 + 2 * f.d / f.sx, m.hOverall, DIM_TEXT_CENTRED, 1);
    h2.Tick(f.X(60) + f.d);
    for (double x : {f.X(20) - f.d, f.X(60) + f.d}) h2.Ext(x, extTop, yh + PMm(9.5));
    // Vertical chain.
    TurnedTexts turned(dc);
    const double extLeft = f.X(60) + f.d + PMm(4);
    const double xv = f.X(60) + f.d + PMm(15);
    const ProductChain v{dc, true, xv, f.sy};
    const bool longFirstV = m.kind == 3 || (m.kind == 1 && !m.edgeZone);
    if (extraH) {
        const std::string half = "2x" + G(m.edgeStep / 2);
        // The vertical chain climbs from the lower bar ends, so its parts are listed bottom up:
        // overhang, 160, 280, 160, and the upper overhang after the branch.
        v.Seg(bottom + f.d, f.d / f.sy, m.vOver, DIM_TEXT_BEFORE);
        v.SegText(bottom, 160, half, DIM_TEXT_CENTRED, 1);
        v.SpacesSeg(f.Y(440), 280, m.vMid);
        v.SegText(f.Y(160), 160, half, DIM_TEXT_CENTRED, 1);
        for (double b : {160.0, 440.0}) v.Ext(f.Y(b), extLeft, xv + PMm(1.5));
    } else {
        v.Seg(bottom + f.d, longFirstV ? 600 + f.d / f.sy : f.d / f.sy, m.vOver, DIM_TEXT_BEFORE);
        v.SpacesSeg(bottom, 600, m.vMid);
    }
    v.Seg(f.y0, f.d / f.sy, m.vOver, DIM_TEXT_AFTER);
    v.Tick(f.y0 - f.d);
    for (double y : {f.y0 - f.d, f.y0, bottom, bottom + f.d}) v.Ext(y, extLeft, xv + PMm(1.5));
    const ProductChain v2{dc, true, xv + PMm(8), f.sy};
    v2.Seg(bottom + f.d, 600 + 2 * f.d / f.sy, m.vOverall, DIM_TEXT_CENTRED, 1);
    v2.Tick(f.y0 - f.d);
    for (double y : {f.y0 - f.d, bottom + f.d}) v2.Ext(y, extLeft, xv + PMm(9.5));
}

}  // namespace

// ---- Specification rows -------------------------------------------------------------------------

ProductSpec SetkaSpec(const Net& net) {
    // Bar lengths and counts come from the record alone, so the rows do not depend on format or
    // scale. Which of spacesA and spacesB counts which position changes with the kind, and the
    // chain texts in the drawings must follow the same pairing.
    ProductSpec s;
    char name[64];
    std::snprintf(name, sizeof name, Str(kMeshNameText), net.mark);
    s.name = name;
    s.mass = net.mass;
    const std::string c1 = FieldText(net.class1), s1 = FieldText(net.standard1);
    const std::string c2 = FieldText(net.class2), s2 = FieldText(net.standard2);
    switch (net.kind) {
        case 0: {
            // Lengths are worked out here, as axis distance plus an overhang at both ends. A
            // height of 500 with overhangs of 25 gives 550 for position 1.
            s.bars.push_back(
                MeshBar("1", net.d1, c2.c_str(), s2.c_str(), net.height + 2 * net.over1, 4, false));
            s.bars.push_back(
                MeshBar("2", net.d1, c2.c_str(), s2.c_str(), 3 * net.s1 + 2 * net.over1, 3, false));
            break;
        }
        case 1: {
            // The two extra bars of the edge zones are bars of position 1, drawn among them
            // whichever way the mesh is turned.
            const int count1 = net.spacesB + (net.extraBars != 0 ? 3 : 1);
            // Example with spacesB = 6: seven bars without edge zones, nine with them. The picture
            // agrees: four regular spaces have five bars, and each edge zone adds two more.
            s.bars.push_back(
                MeshBar("1", net.d1, c1.c_str(), s1.c_str(), net.length1, count1, true));
            s.bars.push_back(
                MeshBar("2", net.d2, c2.c_str(), s2.c_str(), net.length2, net.spacesA + 1, true));
            break;
        }
        // The pairing is the reverse of kind 1: here position 1 goes with spacesA and position 2
        // with spacesB.
        case 2:
            s.bars.push_back(
                MeshBar("1", net.d1, c1.c_str(), s1.c_str(), net.length1, net.spacesA + 1, true));
            s.bars.push_back(
                MeshBar("2", net.d2, c2.c_str(), s2.c_str(), net.length2, net.spacesB + 1, true));
            break;
        // Takes kind 3 and any value not named above. Both positions share one diameter and the
        // second class and standard.
        default:
            s.bars.push_back(
                MeshBar("1", net.d1, c2.c_str(), s2.c_str(), net.length1, net.spacesA + 1, false));
            s.bars.push_back(
                MeshBar("2", net.d1, c2.c_str(), s2.c_str(), net.length2, net.spacesB + 1, false));
            s.signDxfWidth = 2.8f;
            break;
    }
    // Kind-0 counts are the fixed four and three bars of the picture.
    if (net.kind == 0) {
        s.bars[0].count = '4';
        s.bars[1].count = '3';
    }
    return s;
}

// ---- Kind 0: four bars of position 1 across three of position 2 --------------------------------

void DrawSetkaKind0(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                    float rowUnit, Net net) {
    ProductLabels labels(dc);
    const MeshFrame f = MakeFrame(dc, box, 0);
    BarLayer(dc);
    // This picture shows all its bars: three across at 0, 250 and 500, and four upright from 25 to
    // 55 in steps of 10.
    for (int k = 0; k < 3; ++k)
        PutBar(dc, f.X(25) - f.d, f.Y(250 * k), f.X(55) + f.d, f.Y(250 * k));
    for (int j = 0; j < 4; ++j)
        PutBar(dc, f.X(25 + 10 * j), f.y0 - f.d, f.X(25 + 10 * j), f.Y(500) + f.d);
    {
        // The block ends before FinishMesh, so the thin-text and turned fonts are gone when the
        // rows are written.
        ThinTexts thin(dc);
        if (f.a3)
            DrawProductMark(dc, f.X(31), f.y0 - 6 * f.d - static_cast<int>(f.T) / 4, MarkText(net),
                            f.T, f.y0 - 6 * f.d);
        const int q = static_cast<int>(f.T) / 4;
        for (int j = 0; j < 4; ++j) {
            const double x = f.X(25 + 10 * j);
            PlaceBarCallout(dc, NumberOnLeader(x, f.y0 - f.d - q, x + f.T, f.y0 - f.d - f.T, "1",
                                               x + 1.5 * f.T, f.y0 - f.d - 0.7 * f.T));
        }
        for (int k = 0; k < 3; ++k) {
            const double y = f.Y(250 * k);
            PlaceBarCallout(
                dc, NumberOnLeader(f.X(25) - f.d - q, y, f.X(25) - f.d - 1.2 * f.T, y - f.T, "2",
                                   f.X(25) - f.d - 1.6 * f.T, y - 1.2 * f.T));
        }
        PlaceWeldCallout(dc, static_cast<int>(f.X(55)) - f.t, static_cast<int>(f.y0),
                         static_cast<int>((f.a3 ? 3.2 : 2.2) * f.T), gDraw.textH1, 1);
        // Horizontal chains.
        SetDxfLayer(LAYER_DIMENSION);
        const double extTop = f.Y(500) + f.d + PMm(4);
        const double yh = f.Y(500) + f.d + PMm(15);
        const ProductChain h{dc, false, yh, f.sx};
        h.Seg(f.X(25) - f.d, f.d / f.sx, net.over1, DIM_TEXT_BEFORE);
        for (int j = 0; j < 3; ++j) h.Seg(f.X(25 + 10 * j), 10, net.s1, DIM_TEXT_CENTRED);
        h.Seg(f.X(55), f.d / f.sx, net.over1, DIM_TEXT_AFTER);
        h.Tick(f.X(55) + f.d);
        // The lines at 25 and 55 are missing here because the second chain draws them longer,
        // across both chains. The vertical pair of chains shares its lines in the same way.
        for (double x : {f.X(25) - f.d, f.X(35), f.X(45), f.X(55) + f.d})
            h.Ext(x, extTop, yh + PMm(1.5));
        const ProductChain h2{dc, false, yh + PMm(8), f.sx};
        // This chain runs between the axes of the outer bars and leaves out the overhangs, unlike
        // the overall chain in DrawRectMesh.
        h2.Seg(f.X(25), 30, 3 * net.s1, DIM_TEXT_CENTRED);
        h2.Tick(f.X(55));
        for (double x : {f.X(25), f.X(55)}) h2.Ext(x, extTop, yh + PMm(9.5));
        // Vertical chains.
        TurnedTexts turned(dc);
        const double extLeft = f.X(55) + f.d + PMm(4);
        const double xv = f.X(55) + f.d + PMm(15);
        const ProductChain v{dc, true, xv, f.sy};
        v.Seg(f.Y(500) + f.d, f.d / f.sy, net.over1, DIM_TEXT_BEFORE);
        // The middle bar halves the height, so both parts show the same value.
        v.Seg(f.Y(500), 250, net.height / 2, DIM_TEXT_CENTRED);
        v.Seg(f.Y(250), 250, net.height / 2, DIM_TEXT_CENTRED);
        v.Seg(f.y0, f.d / f.sy, net.over1, DIM_TEXT_AFTER);
        v.Tick(f.y0 - f.d);
        for (double y : {f.y0 - f.d, f.Y(250), f.Y(500) + f.d}) v.Ext(y, extLeft, xv + PMm(1.5));
        const ProductChain v2{dc, true, xv + PMm(8), f.sy};
        v2.Seg(f.Y(500), 500, net.height, DIM_TEXT_CENTRED);
        v2.Tick(f.y0);
        for (double y : {f.y0, f.Y(500)}) v2.Ext(y, extLeft, xv + PMm(9.5));
    }
    FinishMesh(dc, specBox, firstRowOffset, rowCount, rowUnit, net);
}

// ---- Kind 1: a slab mesh, the longer bars horizontal -------------------------------------------

void DrawSetkaKind1(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                    float rowUnit, Net net) {
    ProductLabels labels(dc);
    const MeshFrame f = MakeFrame(dc, box, 1);
    RectMesh m;
    m.kind = 1;
    // Puts the longer bars across the sheet. Equal lengths count as not turned, which leaves
    // position 1 horizontal.
    m.turned = net.length1 < net.length2;
    m.edgeZone = net.extraBars != 0;
    if (!m.turned) {
        m.hPos = '1';
        m.vPos = '2';
        m.hStep = net.s1;
        m.vStep = net.s2;
        m.hOver = net.over1;
        m.vOver = net.over2;
        // A horizontal chain counts the spaces between the vertical bars, so it takes the step and
        // the count of the other position. Mixing these up would leave the picture intact and make
        // its numbers wrong.
        m.hMid = SpacesText(net.s2, net.spacesA, net.s2 * net.spacesA);
        // Two of the spaces are shown as halved edge zones, so the middle has spacesB - 2, and the
        // layout needs at least three. With six spaces of 200 the middle text covers 4 x 200 = 800
        // and each edge 2 x 100, together 1200. A single middle space is written as a plain
        // number.
        m.vMid = m.edgeZone
                     ? (net.spacesB - 2 == 1
                            ? G(net.s1)
                            : SpacesText(net.s1, net.spacesB - 2, net.s1 * (net.spacesB - 2)))
                     : SpacesText(net.s1, net.spacesB, net.s1 * net.spacesB);
        m.hOverall = net.length1;
        m.vOverall = net.length2;
    } else {
        m.hPos = '2';
        m.vPos = '1';
        m.hStep = net.s2;
        m.vStep = net.s1;
        m.hOver = net.over2;
        m.vOver = net.over1;
        m.hMid = m.edgeZone
                     ? (net.spacesB - 2 == 1
                            ? G(net.s1)
                            : SpacesText(net.s1, net.spacesB - 2, net.s1 * (net.spacesB - 2)))
                     : SpacesText(net.s1, net.spacesB, net.s1 * net.spacesB);
        m.vMid = SpacesText(net.s2, net.spacesA, net.s2 * net.spacesA);
        m.hOverall = net.length2;
        m.vOverall = net.length1;
    }
    // Stays the step of position 1 whether turned or not, because the extra bars are of that
    // position.
    m.edgeStep = net.s1;
    DrawRectMesh(f, m, net);
    FinishMesh(dc, specBox, firstRowOffset, rowCount, rowUnit, net);
}

// ---- Kind 3: equal spacing both ways ------------------------------------------------------------

void DrawSetkaKind3(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                    float rowUnit, Net net) {
    ProductLabels labels(dc);
    const MeshFrame f = MakeFrame(dc, box, 3);
    RectMesh m;
    m.kind = 3;
    m.hPos = '1';
    m.vPos = '2';
    // One step and one overhang serve both directions. turned and edgeZone keep their false
    // defaults, so position 1 is horizontal whichever bars are longer.
    m.hStep = m.vStep = net.s1;
    m.hOver = m.vOver = net.over1;
    m.hMid = SpacesText(net.s1, net.spacesB, net.s1 * net.spacesB);
    m.vMid = SpacesText(net.s1, net.spacesA, net.s1 * net.spacesA);
    m.hOverall = net.length1;
    m.vOverall = net.length2;
    DrawRectMesh(f, m, net);
    FinishMesh(dc, specBox, firstRowOffset, rowCount, rowUnit, net);
}

// ---- Kind 2: a support mesh, its bent end shown in a side view ---------------------------------

void DrawSetkaKind2(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                    float rowUnit, Net net) {
    ProductLabels labels(dc);
    const MeshFrame f = MakeFrame(dc, box, 2);
    const double e = f.d;
    const bool turned = net.length1 < net.length2;
    // A cut of zero or less means a flat mesh: the side view, its callouts, the cut's dimension
    // and the dashed bend are all left out.
    const bool bent = net.cut > 0;
    const double bottom = f.Y(500);
    BarLayer(dc);
    PutBar(dc, f.X(20) - e, f.y0, f.X(60) + e, f.y0);
    PutBar(dc, f.X(20) - e, bottom, f.X(60) + e, bottom);
    PutBar(dc, f.X(20), f.y0 - e, f.X(20), bottom + e);
    PutBar(dc, f.X(60), f.y0 - e, f.X(60), bottom + e);
    // Position numbers, steps, overhangs and chain texts must all swap on the same flag, here and
    // further down, or a number would describe the other set of bars.
    const std::string hPos = turned ? "2" : "1", vPos = turned ? "1" : "2";
    const float vStep = turned ? net.s1 : net.s2, hStep = turned ? net.s2 : net.s1;
    const double dot = 18 * f.sy;
    if (bent) {
        // The side view with its crossing bars as dots.
        UseBarPen(dc);
        DotBrush brush(dc);
        // The side view lies below the plan at 1100 when position 1 is horizontal, and to its
        // right at 75 when it is vertical, so that the view runs parallel to the bent bars.
        if (!turned) {
            const double ys = f.Y(1100);
            PutBar(dc, f.X(20) - e, ys, f.X(60) + e, ys);
            // The bent leg is drawn as two strokes of 2 sx with a gap of 1 sx. It ends 5 sx below
            // the bar, which is also the radius of the dashed arc added at the end.
            for (int i = 0; i < 2; ++i)
                PutBar(dc, f.X(25) - e, ys + 3 * i * f.sx, f.X(25) - e, ys + (3 * i + 2) * f.sx);
            for (double a : {20.0, 60.0})
                PutDot(dc, f.X(a) - dot / 2, ys + 4, f.X(a) + dot / 2, ys + 4 + dot);
        } else {
            const double xs = f.X(75);
            PutBar(dc, xs, f.y0 - e, xs, bottom + e);
            PutBar(dc, f.X(72), f.y0 + 3 * f.sx, f.X(73), f.y0 + 3 * f.sx);
            PutBar(dc, f.X(74), f.y0 + 3 * f.sx, f.X(75), f.y0 + 3 * f.sx);
            for (double y : {f.y0, bottom})
                PutDot(dc, xs - 4 - dot, y - dot / 2, xs - 4, y + dot / 2);
        }
    }
    {
        ThinTexts thin(dc);
        if (f.a3)
            DrawProductMark(dc, f.X(35), f.y0 - 6 * e - static_cast<int>(f.T) / 4, MarkText(net),
                            1.5 * f.T, f.y0 - 6 * e);
        // Top callouts.
        TopStepCallout(f, f.X(20), vPos, StepText(vStep), 0, 4 * f.T, 2.5 * f.T, 2.8 * f.T);
        TopNumber(f, f.X(60), vPos, turned ? 1.3 : 1.4);
        // Left callouts.
        const std::string hStepText = StepText(hStep);
        const double shelfY = f.y0 - 40 * f.sy;
        const double xe = f.X(20) - e - static_cast<int>(f.T) / 3;
        LeftShelfCallout(f, xe, f.y0, f.X(20) - e - 1.2 * f.T, shelfY, f.X(20) - e - 4.5 * f.T,
                         f.X(20) - e - 3 * f.T, hPos, hStepText);
        PlaceBarCallout(dc, NumberOnLeader(xe, bottom, f.X(20) - e - 1.2 * f.T, f.Y(460), hPos,
                                           f.X(20) - e - 1.6 * f.T, f.Y(460)));
        PlaceWeldCallout(dc, static_cast<int>(f.X(60)) - f.t, static_cast<int>(f.y0),
                         static_cast<int>(2 * f.T), gDraw.textH1, 1);
        if (bent) {
            const int q = static_cast<int>(f.T) / 4;
            if (!turned) {
                const double ys = f.Y(1100);
                for (double a : {20.0, 60.0})
                    PlaceBarCallout(dc, NumberOnLeader(f.X(a), ys, f.X(a), ys - 0.6 * f.sx, "2",
                                                       f.X(a), ys - f.T));
                PositionNumber(dc, "1", f.X(30), ys + 1.5 * f.T);
                // The bend notes need a left anchor. The anchor is carried over to later texts, so
                // it is set back to centre before the chains.
                SetTextAnchor(dc, TextAnchor::BaselineLeft);
                BendNote(dc, f.X(27), f.Y(200));
                BendNote(dc, f.X(7), f.Y(1200));
                SetTextAnchor(dc, TextAnchor::BaselineCentre);
            } else {
                const double xs = f.X(75);
                PositionNumber(dc, "1", xs + 1.5 * f.T, f.Y(400));
                for (double y : {f.y0, bottom}) PositionNumber(dc, "2", xs - 2 * f.T, y - f.T);
                BendNote(dc, f.X(40), f.y0 + 3 * f.sx - q);
                BendNote(dc, xs, f.y0 - e - 0.8 * f.T);
            }
        }
        // Horizontal chain.
        SetDxfLayer(LAYER_DIMENSION);
        const double extTop = bottom + e + PMm(4);
        const double yh = bottom + e + PMm(15);
        const ProductChain h{dc, false, yh, f.sx};
        const float hOver = turned ? net.over2 : net.over1;
        const std::string hMid = turned ? SpacesText(net.s1, net.spacesA, net.s1 * net.spacesA)
                                        : SpacesText(net.s2, net.spacesB, net.s2 * net.spacesB);
        h.Seg(f.X(20) - e, e / f.sx, hOver, DIM_TEXT_BEFORE);
        h.SpacesSeg(f.X(20), 40, hMid);
        h.Seg(f.X(60), e / f.sx, hOver, DIM_TEXT_AFTER);
        h.Tick(f.X(60) + e);
        for (double x : {f.X(20) - e, f.X(20), f.X(60), f.X(60) + e})
            h.Ext(x, extTop, yh + PMm(1.5));
        const ProductChain h2{dc, false, yh + PMm(8), f.sx};
        h2.Seg(f.X(20) - e, 40 + 2 * e / f.sx, turned ? net.length2 : net.length1, DIM_TEXT_CENTRED,
               1);
        h2.Tick(f.X(60) + e);
        for (double x : {f.X(20) - e, f.X(60) + e}) h2.Ext(x, extTop, yh + PMm(9.5));
        if (bent && !turned) {
            // The cut is shown as 5 hundredths of the width, the distance from the bar's end to
            // the bend line in the plan. If the centred call returns nonzero, the dimension is
            // requested again with its text before it.
            const ProductChain b{dc, false, f.Y(1100) + PMm(15), f.sx};
            if (b.Seg(f.X(20) - e, 5, net.cut, DIM_TEXT_CENTRED) != 0)
                b.Seg(f.X(20) - e, 5, net.cut, DIM_TEXT_BEFORE);
            b.Tick(f.X(25) - e);
            for (double x : {f.X(20) - e, f.X(25) - e})
                b.Ext(x, f.Y(1100) + PMm(4), f.Y(1100) + PMm(16.5));
        }
        // Vertical chain.
        TurnedTexts turnedTexts(dc);
        // With a side view on the right the chains move out beyond it. Their extension lines still
        // start at the plan's edge and so pass across that view.
        const double x0 = (turned && bent ? f.X(75) : f.X(60)) + e;
        const double extLeft = f.X(60) + e + PMm(4);
        const double xv = x0 + PMm(15);
        const ProductChain v{dc, true, xv, f.sy};
        const float vOver = turned ? net.over1 : net.over2;
        const float midStep = turned ? net.s2 : net.s1;
        const int midSpaces = turned ? net.spacesB : net.spacesA;
        v.Seg(bottom + e, 500 + e / f.sy, vOver, DIM_TEXT_BEFORE);
        v.SpacesSeg(bottom, 500, SpacesText(midStep, midSpaces, midStep * midSpaces));
        v.Seg(f.y0, e / f.sy, vOver, DIM_TEXT_AFTER);
        v.Tick(f.y0 - e);
        for (double y : {f.y0 - e, f.y0, bottom, bottom + e}) v.Ext(y, extLeft, xv + PMm(1.5));
        const ProductChain v2{dc, true, xv + PMm(8), f.sy};
        v2.Seg(bottom + e, 500 + 2 * e / f.sy, turned ? net.length1 : net.length2, DIM_TEXT_CENTRED,
               1);
        v2.Tick(f.y0 - e);
        for (double y : {f.y0 - e, bottom + e}) v2.Ext(y, extLeft, xv + PMm(9.5));
        if (bent && turned) {
            const ProductChain b{dc, true, f.X(75) - PMm(11), f.sy};
            // The part from the leg up to the bar's end is 3 sx plus the overhang, a device length
            // that is turned into sy units for a vertical chain. The dashed arc uses the same
            // length as its radius.
            const double len = (3 * f.sx + e) / f.sy;
            if (b.Seg(f.y0 + 3 * f.sx, len, net.cut, DIM_TEXT_CENTRED) != 0)
                b.Seg(f.y0 + 3 * f.sx, len, net.cut, DIM_TEXT_AFTER);
            b.Tick(f.y0 - e);
        }
    }
    // Comes after the text block, when the current layer is that of the dimensions, so the bar
    // layer has to be set again first.
    if (bent) {
        // The bend, dashed.
        SetDxfLayer(LAYER_SETKA);
        UseLineStyle(dc, DashedLine());
        if (!turned) {
            DrawArc(dc, static_cast<float>(f.X(25) - e), static_cast<float>(f.Y(1100)), 180, 270,
                    static_cast<float>(5 * f.sx));
            // The bend line crosses the plan at the same x as the leg in the side view below; the
            // turned case matches the y of its leg in the same way.
            PutLine(dc, f.X(25) - e, f.y0 - e, f.X(25) - e, bottom + e);
        } else {
            DrawArc(dc, static_cast<float>(f.X(75)), static_cast<float>(f.y0 + 3 * f.sx), 90, 180,
                    static_cast<float>(3 * f.sx + e));
            PutLine(dc, f.X(20) - e, f.y0 + 3 * f.sx, f.X(60) + e, f.y0 + 3 * f.sx);
        }
        // The line type lives in the shared drawing state, so it is put back before the rows are
        // written; otherwise later lines could come out dashed.
        gDraw.lineType = LT_CONTINUOUS;
    }
    FinishMesh(dc, specBox, firstRowOffset, rowCount, rowUnit, net);
}

// Kinds outside 0 to 3 give a null pointer, which the caller must test before calling. SetkaSpec
// differs here, since it treats an unknown kind like kind 3.
SetkaDrawing SetkaDrawingOf(int kind) {
    switch (kind) {
        case 0:
            return DrawSetkaKind0;
        case 1:
            return DrawSetkaKind1;
        case 2:
            return DrawSetkaKind2;
        case 3:
            return DrawSetkaKind3;
        default:
            return nullptr;
    }
}
