// The details list: pagination, column frames and the sketch of each shape.
#include "documents/tables/det_list.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/program_state.h"
#include "design/products.h"
#include "documents/tables/table_texts.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/dxf_sheet_file.h"
#include "output/load_results.h"
#include "output/page_render.h"
#include "output/title_block_texts.h"
#include "platform/string_table.h"

namespace {

constexpr int kPosHead = 73400;     // "Поз."
constexpr int kSketchHead = 73401;  // "Эскиз"
constexpr int kTitle = 73402;       // "ВЕДОМОСТЬ  ДЕТАЛЕЙ"
constexpr int kTitleMore = 73403;   // "ВЕДОМОСТЬ  ДЕТАЛЕЙ (продолжение)"
constexpr int kBlockTitle = 73404;  // "Ведомость деталей."

constexpr double kPi = 3.14159265358979323846;

bool SmoothClass(const Det& d) { return Field(d.steelClass, sizeof d.steelClass) == "A-I"; }

// The painter of one row's cell: millimetres from the column's left edge and the row's top.
struct Cell {
    Dc* dc;
    int x, y;
    int X(double mm) const { return x + MmUnits(mm); }
    int Y(double mm) const { return y + MmUnits(mm); }
    void Line(double x1, double y1, double x2, double y2) const {
        SetDxfLayer(LAYER_DETAIL);
        DrawLineThick(dc, X(x1), Y(y1), X(x2), Y(y2));
    }
    // Angles are in degrees, counterclockwise from the right with up as 90. A start greater than
    // the end passes through 0, so 270 to 90 is the right half of the circle.
    void Arc(double cx, double cy, double from, double to, double r) const {
        SetDxfLayer(LAYER_DETAIL);
        DrawArc(dc, static_cast<float>(X(cx)), static_cast<float>(Y(cy)), static_cast<float>(from),
                static_cast<float>(to), static_cast<float>(MmUnits(r)));
    }
    // The angle is in degrees and goes to the font in tenths, and (lx, ly) is the middle of the
    // baseline. Ring radii take nine tenths of the text height everywhere, upright labels only on
    // a display.
    void Label(float value, double lx, double ly, int angle = 0, bool ringRadius = false) const {
        SetDxfLayer(LAYER_DETAIL_T);
        const bool smaller = ringRadius || (angle == 90 && IsDisplayDc(dc));
        const int height = smaller ? static_cast<int>(0.9 * gDraw.textH1) : gDraw.textH1;
        FontScope font(dc, height, angle * 10);
        const std::string text = Format(ringRadius ? "R%g" : "%g", static_cast<double>(value));
        DrawAnchoredText(dc, X(lx), Y(ly), text.c_str(), TextAnchor::BaselineCentre);
    }
};

// The geometry is fixed in cell millimetres and not to scale; only the number follows the detail.
// Each hook is a half circle of radius 1 that joins the bar at y 16 to a 2-mm return at y 14.
void StraightWithHooks(const Cell& c, const Det& d) {
    c.Line(25, 16, 65, 16);
    c.Label(d.length, 45, 14);
    c.Arc(25, 15, 90, 270, 1);
    c.Line(25, 14, 27, 14);
    c.Arc(65, 15, 270, 90, 1);
    c.Line(65, 14, 63, 14);
}

// Above diameter 18 the corner is rounded with a radius of 4: the horizontal line starts at x 29,
// the vertical one at y 11, and an arc about (29, 11) joins them. Up to 18 rho is 0 and the two
// lines meet in a sharp corner at (25, 7).
void LBar(const Cell& c, const Det& d, bool hooks) {
    const double rho = d.diameter > 18 ? 4 : 0;
    c.Line(25 + rho, 7, 65, 7);
    c.Label(d.length, 45, 5);
    if (d.diameter > 18) c.Arc(25 + rho, 7 + rho, 90, 180, rho);
    c.Line(25, 7 + rho, 25, hooks ? 20 : 18);
    c.Label(d.dim2, 22, 13, 90);
    if (!hooks) return;
    c.Arc(26, 18, 180, 360, 1);
    c.Line(27, 18, 27, 16);
    c.Arc(65, 6, 270, 90, 1);
    c.Line(65, 5, 63, 5);
}

// dim3 enters the sines and cosines and so is in radians, while dim4 is added to arc angles in
// degrees. With barCount 4, dim3 π/12 and dim4 15, k is 2 and the first hook stands at 60 degrees,
// the second at 30. The hook centres lie at radius 8, so hooks of radius 1 touch the ring at 9 and
// end at 7, where the 10-degree tails run toward each other.
void Ring(const Cell& c, const Det& d) {
    c.Arc(45, 13, 0, 360, 9);
    // Integer division: an odd count loses its half, so 5 gives 2.
    const int k = d.barCount / 2;
    const double a = d.dim3, b = d.dim4;
    const double t1 = kPi / 2 - k * a, f1 = k * b;
    c.Arc(45 + 8 * std::cos(t1), 13 - 8 * std::sin(t1), 90 - f1, 270 - f1, 1);
    c.Arc(45, 13, 80 - f1, 90 - f1, 7);
    const double t2 = t1 - 2 * a, f2 = f1 + 2 * b;
    c.Arc(45 + 8 * std::cos(t2), 13 - 8 * std::sin(t2), 270 - f2, 90 - f2, 1);
    c.Arc(45, 13, 90 - f2, 100 - f2, 7);
    // Centre lines.
    SetDxfLayer(LAYER_DIMENSION);
    SetDxfWidth(gDraw.dxfWidths[3]);
    gDraw.lineType = LT_CENTER;
    if (c.dc) c.dc->SelectPen(gDraw.pens.penDashDot);
    DrawLine(c.dc, c.X(32), c.Y(13), c.X(58), c.Y(13));
    DrawLine(c.dc, c.X(45), c.Y(1), c.X(45), c.Y(24));
    // The solid line type must be back before the leader below, which sets only its layer, width
    // and pen.
    gDraw.lineType = LT_CONTINUOUS;
    const double cs = std::cos(kPi / 6), sn = std::sin(kPi / 6);
    c.Label(d.dim5, 45 - 15 * cs, 13 + 14.5 * sn, 30, true);
    // The radius leader with its arrow.
    SetDxfLayer(LAYER_DIMENSION);
    SetDxfWidth(gDraw.dxfWidths[3]);
    if (c.dc) c.dc->SelectPen(gDraw.pens.pen1);
    // The leader starts on the ring at its lower left (sheet y grows downward) and runs out to
    // radius 20 at 30 degrees. The radius text is turned by the same angle, with its baseline just
    // above this line. The two short strokes from the same point form the arrow head.
    const int px = c.X(45 - 9 * cs), py = c.Y(13 + 9 * sn);
    DrawLine(c.dc, px, py, c.X(45 - 20 * cs), c.Y(13 + 20 * sn));
    DrawLine(c.dc, px, py, c.X(45 - 11 * cs), c.Y(13 + 10 * sn));
    DrawLine(c.dc, px, py, c.X(45 - 10.5 * cs), c.Y(13 + 11.5 * sn));
}

// Combinations that match no branch draw nothing, which leaves the row with its position number
// alone: for example shape 0 of another class with dim2 zero, or shapes 1 and 9 without the hooked
// flag.
void Sketch(const Cell& c, const Det& d) {
    const bool smooth = SmoothClass(d);
    switch (d.type) {
        case 0:
            if (smooth && d.dim2 < 0.0001f) {
                StraightWithHooks(c, d);
            } else if (smooth) {
                LBar(c, d, true);
            } else if (d.dim2 > 0) {
                LBar(c, d, false);
            }
            break;
        case 1:
        case 9:
            if (d.hooked == 1) StraightWithHooks(c, d);
            break;
        case 2:
            if (smooth && d.dim2 > 0.001f && d.hooked == 1) {
                StraightWithHooks(c, d);
            } else {
                c.Label(d.length, 45, 6);
                c.Line(25, 8, 65, 8);
                c.Label(d.dim2, 22, 14, 90);
                c.Label(d.dim2, 71, 14, 90);
                c.Line(25, 8, 25, 18);
                c.Line(65, 8, 65, 18);
            }
            break;
        case 4:
            c.Label(d.dim2, 45, 19);
            // The middle part is not stored but derived: a length of 1200 with dim2 300, dim3 150
            // and dim4 150 is labelled 600.
            c.Label(d.length - d.dim2 - d.dim3 - d.dim4, 45, 8);
            c.Line(29, 10, 55, 10);
            c.Line(35, 21, 55, 21);
            c.Label(d.dim3, 32, 16, 90);
            c.Label(d.dim4, 61, 16, 90);
            c.Line(35, 4, 35, 21);
            c.Line(55, 10, 55, 21);
            break;
        case 5:
            // Without dim2 the sides meet in a point at the left and right; with it they are
            // parted by upright 4-mm edges that carry its value. In both forms the top stays open
            // between x 43 and 47.
            if (d.dim2 < 0.001f) {
                c.Label(d.dim3, 32, 8, 33);
                c.Label(d.dim3, 58, 8, -33);
                c.Label(d.dim4, 38, 16, -15);
                c.Label(d.dim4, 52, 16, 15);
                c.Line(25, 15, 43, 4);
                c.Line(25, 15, 45, 20);
                c.Line(47, 4, 65, 15);
                c.Line(45, 20, 65, 15);
            } else {
                c.Label(d.dim2, 22, 14, 90);
                c.Label(d.dim2, 71, 14, 90);
                c.Label(d.dim3, 32, 7.5, 33);
                c.Label(d.dim3, 58, 7.5, -33);
                c.Label(d.dim4, 38, 16.5, -15);
                c.Label(d.dim4, 52, 16.5, 15);
                c.Line(25, 12, 43, 4);
                c.Line(25, 12, 25, 16);
                c.Line(25, 16, 45, 20);
                c.Line(47, 4, 65, 12);
                c.Line(65, 12, 65, 16);
                c.Line(45, 20, 65, 16);
            }
            break;
        case 6:
            Ring(c, d);
            break;
        case 7:
            c.Label(d.dim2, 45, 14);
            c.Line(25, 16, 65, 16);
            // The hooks turn to opposite sides, the left one down to y 19 and the right one up to
            // y 13.
            c.Arc(25, 17.5, 90, 270, 1.5);
            c.Line(25, 19, 27, 19);
            c.Arc(65, 14.5, 270, 90, 1.5);
            c.Line(65, 13, 63, 13);
            break;
        case 8:
            // As in shape 5, a dim2 near zero closes the left end to a point; otherwise a 4-mm
            // upright edge stands there.
            if (d.dim2 < 0.001f) {
                c.Label(d.dim3, 45, 8, 20);
                c.Label(d.dim3, 48, 16, -20);
                c.Line(35, 13, 55, 6);
                c.Line(35, 13, 55, 20);
            } else {
                c.Label(d.dim2, 33, 13, 90);
                c.Label(d.dim3, 45, 7, 12);
                c.Label(d.dim3, 48, 16, -12);
                c.Line(35, 11, 55, 6);
                c.Line(35, 11, 35, 15);
                c.Line(35, 15, 55, 20);
            }
            break;
        default:
            break;  // the position alone
    }
}

// The left edges of the first and second column of an area of width w (device units).
std::pair<int, int> ColumnPair(int left, int width) {
    // The room left by two 80-mm columns is split into four parts, one at each side and two
    // between. A width of 200 mm gives m = 10 mm, with columns at 10 and 110 mm. An area narrower
    // than 160 mm makes m negative and the columns overlap.
    const int m = (width - MmUnits(160)) / 4;
    const int first = left + m;
    return {first, first + MmUnits(80) + 2 * m};
}

}  // namespace

// The pointers lead into gDet's own entries, so use the list before that array changes. The order
// must stay stable, because each sheet finds its rows by their index in this list.
std::vector<const Det*> DetListRows() {
    std::vector<const Det*> rows;
    for (uint16_t i = 0; i < gDet.Count(); ++i) {
        const Det& d = gDet[i];
        if (d.bent == 0 || d.type == 3) continue;
        if (d.type == 1 && d.leg < 0.0001f) continue;
        rows.push_back(&d);
    }
    return rows;
}

// Sheets count from 1. On A4 a list of 40 rows has 16 + 20 = 36 rows before sheet 3, which shows
// the last 4. A sheet past the end of the list gets 0 rows through the clamp.
DetSheet DetListSheet(int n, int sheet, bool a3) {
    DetSheet s;
    const int cap1 = a3 ? 36 : 16, cap = a3 ? 40 : 20;
    s.firstRow = sheet <= 1 ? 0 : cap1 + cap * (sheet - 2);
    int rows = std::clamp(n - s.firstRow, 0, sheet <= 1 ? cap1 : cap);
    if (!a3) {
        const int column = sheet <= 1 ? 8 : 10;
        s.single = rows < (sheet <= 1 ? 9 : 11);
        if (s.single) {
            // The first sheet's frame shrinks to a short list, while a later sheet keeps a full
            // 10-row frame even for 4 rows.
            s.columns.push_back({rows, sheet <= 1 ? std::min(n, column) : column});
            return s;
        }
        s.columns.push_back({column, column});
        s.columns.push_back({rows - column, std::min(column, rows - column)});
        return s;
    }
    s.single = rows < 11;
    const int caps[4] = {10, 10, sheet <= 1 ? 8 : 10, sheet <= 1 ? 8 : 10};
    // The frame is chosen before the column's rows are taken off, so the remaining count still
    // includes them. With 25 rows the first sheet gets columns of 10, 10 and 5, framed for 10, 10
    // and 8.
    for (int k = 0; k < 4 && rows > 0; ++k) {
        const int take = std::min(caps[k], rows);
        // The third column of the first sheet always has an 8-row frame.
        const int frame = k == 2 && sheet <= 1 ? 8 : k == 0 ? std::min(10, n) : std::min(10, rows);
        s.columns.push_back({take, frame});
        rows -= take;
    }
    if (s.columns.empty()) s.columns.push_back({0, std::min(10, n)});
    return s;
}

int DetListSheets(int n, bool a3) {
    if (n <= 0) return 1;
    // These capacities must agree with those of DetListSheet, or rows would fall off the end of
    // the list. Later sheets are rounded up: on A4, 36 rows need 2 sheets and 37 need 3.
    const int cap1 = a3 ? 36 : 16, cap = a3 ? 40 : 20;
    return n <= cap1 ? 1 : 1 + (n - cap1 + cap - 1) / cap;
}

void DrawDetListHead(Dc* dc, int x, int y, int k, float h) {
    SetDxfLayer(LAYER_SPECIFICATION);
    UseLineStyle(dc,
                 LineStyle{&gDraw.pens.pen2, &gDraw.pens.pen4, gDraw.dxfWidths[1], LT_CONTINUOUS});
    const int right = x + MmUnits(80);
    const int bottom = y + MmUnits(10 + k * h);
    DrawLine(dc, x, y, right, y);
    // Each line is measured from the column's top rather than from the line before, so rounding to
    // device units does not add up down the table.
    for (int i = 0; i <= k; ++i) {
        const int yi = y + MmUnits(10 + i * h);
        DrawLine(dc, x, yi, right, yi);
    }
    for (int c : {0, 10, 80}) DrawLine(dc, x + MmUnits(c), y, x + MmUnits(c), bottom);
    SetDxfLayer(LAYER_TEXT);
    FontScope font(dc, gDraw.textH1);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    DrawTextAt(dc, x + MmUnits(5), y + MmUnits(7), Str(kPosHead));
    DrawTextAt(dc, x + MmUnits(45), y + MmUnits(7), Str(kSketchHead));
}

void DrawDetSketch(Dc* dc, const Det& det, int* row, int y0, int x, float h) {
    // y0 is the top of the first row, under the 10-mm head, and not the top of the frame. The row
    // number is only read here; the caller advances it.
    const Cell c{dc, x, y0 + MmUnits(*row * h)};
    {
        SetDxfLayer(LAYER_DETAIL_T);
        FontScope font(dc, gDraw.textH1);
        DrawAnchoredText(dc, c.X(5), c.Y(12), Format("%d", det.position).c_str(),
                         TextAnchor::BaselineCentre);
    }
    // Width, line type and pen are set again for each detail, because the ring sketch leaves a
    // thin pen and width behind. The DXF output takes the width and line type, a device the pen.
    SetDxfWidth(gDraw.dxfWidths[4]);
    gDraw.lineType = LT_CONTINUOUS;
    if (dc) dc->SelectPen(IsDisplayDc(dc) ? gDraw.pens.pen3 : gDraw.pens.pen6);
    Sketch(c, det);
}

namespace {

SheetStatus DrawDetList(Dc* dc, bool a3) {
    const DOCREG& reg = gBeamAll.docReg;
    const int sheet = gCurSheet < 1 ? 1 : gCurSheet;
    const int number = reg.detFirstSheet + sheet - 1;
    // The stored row count drives the pagination; the rows themselves are collected again below,
    // and their number also bounds the drawing loop.
    const int n = reg.detRows;
    if (!dc) OpenDxfFile(number, false, gFormat);
    const RECT page = gDraw.page;
    if (n > 0) {
        const DetSheet layout = DetListSheet(n, sheet, a3);
        // The bottom margin leaves room for the title block, 55 mm on the first sheet and 15 mm on
        // later ones.
        const int bottom = page.bottom - MmUnits(sheet == 1 ? 55 : 15);
        const double pageMm = std::abs(page.bottom - page.top) / gDraw.unitsPerMm;
        // On a display eight rows are stretched to the page: an A4 frame 287 mm high gives (287 -
        // 75) / 8 = 26.5 mm. Other output keeps 24 mm.
        float h = IsDisplayDc(dc) ? static_cast<float>((pageMm - (a3 ? 80 : 75)) / 8) : 24;
        // A later sheet's ten rows stand under its 15-mm block with the first sheet's 10 mm
        // left above the table for the title: on an upright screen page the first sheet's row
        // height would put the title and the table's top above the frame.
        if (IsDisplayDc(dc) && sheet > 1) h = std::min(h, static_cast<float>((pageMm - 35) / 10));
        // The top is set for a full table, so a short one starts at the same height. On the first
        // A3 sheet it is set for 8 rows, and the 10-row columns of the left half run two rows
        // below `bottom`: 48 mm at 24 mm a row, which stays inside the 55-mm margin.
        const int top = bottom - MmUnits(10 + (sheet == 1 ? 8 : 10) * h);
        const int mid = (page.left + page.right) / 2;
        const int areaRight = a3 ? mid : page.right;
        // The title over the area (A4 the page, A3 its left half).
        {
            SetDxfLayer(LAYER_TEXT);
            FontScope font(dc, gDraw.textH1);
            DrawAnchoredText(dc, (page.left + areaRight) / 2, top - gDraw.textH1,
                             Str(sheet == 1 ? kTitle : kTitleMore), TextAnchor::BaselineCentre);
        }
        std::vector<int> xs;
        if (layout.single) {
            xs.push_back((page.left + areaRight) / 2 - MmUnits(40));
        } else {
            const auto left = ColumnPair(page.left, areaRight - page.left);
            xs = {left.first, left.second};
            if (a3) {
                const auto right = ColumnPair(mid, page.right - mid);
                xs.push_back(right.first);
                xs.push_back(right.second);
            }
        }
        const std::vector<const Det*> rows = DetListRows();
        // The index runs on from column to column, so the second column continues where the first
        // one stopped.
        size_t next = static_cast<size_t>(layout.firstRow);
        for (size_t k = 0; k < layout.columns.size() && k < xs.size(); ++k) {
            DrawDetListHead(dc, xs[k], top, layout.columns[k].frame, h);
            int row = 0;
            for (int i = 0; i < layout.columns[k].rows && next < rows.size(); ++i, ++next) {
                DrawDetSketch(dc, *rows[next], &row, top + MmUnits(10), xs[k], h);
                ++row;
            }
        }
    }
    // The title block, also on a list without rows.
    SetDxfLayer(LAYER_RAMKA);
    FontScope font(dc, gDraw.textH3);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    const int sheets = std::max(reg.detSheets, 1);
    if (sheet == 1) {
        SetTitleBlockForm(4);
        // A list of one sheet leaves its sheet number blank and still gives the total as 1.
        FillShtamp4(Format("%s-%d", gPrjName, number).c_str(), Str(kBlockTitle), " ", " ", " ",
                    sheets == 1 ? " " : Format("%d", sheet).c_str(), Format("%d", sheets).c_str());
        WriteTitleBlockTexts(dc, gDraw.page, 4);
    } else {
        SetTitleBlockForm(6);
        FillShtamp6(Str(kBlockTitle), " ", Format("%d", sheet).c_str());
        WriteTitleBlockTexts(dc, gDraw.page, 6);
    }
    return SheetStatus::Drawn;
}

}  // namespace

SheetStatus DrawDetListA4(Dc* dc, const SheetPage&) { return DrawDetList(dc, false); }
SheetStatus DrawDetListA3(Dc* dc, const SheetPage&) { return DrawDetList(dc, true); }
