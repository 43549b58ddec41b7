// Heads of the specification and steel-bill tables and the dot of a bar in a section.
#include "output/table_heads.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/program_state.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "platform/string_table.h"

namespace {

// Offsets are in millimetres from the table's upper left corner, and T() scales them when the text
// is drawn.
struct HeadText {
    int text;  // string id
    int dx, dy;
};

// The head of a specification table, centred at (x + dx, top + dy) mm.
constexpr HeadText kSpecHead[] = {
    {71010, 7, 9},   {71011, 45, 9},   {71012, 107, 9}, {71013, 145, 9},
    {71014, 158, 6}, {71015, 158, 12}, {71016, 175, 6}, {71017, 175, 12},
};
// Column edges in millimetres from the left side; the last one, 185, is the table's width. The dx
// values of kSpecHead are the middles of these columns, rounded to whole millimetres (45 lies
// between 15 and 75), so the two tables have to change together.
constexpr int kSpecColumns[] = {0, 15, 75, 140, 150, 165, 185};

constexpr int kBillTitle = 10111;
constexpr int kBillMark = 10112;
constexpr int kBillElement = 10113;
constexpr int kBillTotal = 10114;
constexpr int kBillProducts = 10115;
constexpr int kBillClass = 10116;
constexpr int kBillSubtotal = 10117;

// Cuts off the fraction, so offsets are added up in millimetres and converted once. At 2.5 units
// per mm, T(10) is 25, while T(5) + T(5) would give 24 and the lines would drift from the texts.
int T(double mm) { return static_cast<int>(mm * gDraw.unitsPerMm); }

// The standard text of a class record (25 bytes, not always terminated).
std::string StandardOf(const BILLCLASS& c) {
    return std::string(c.standard, strnlen(c.standard, sizeof c.standard));
}

void HLine(Dc* dc, int x1, int x2, int y) { DrawLine(dc, x1, y, x2, y); }
void VLine(Dc* dc, int x, int y1, int y2) { DrawLine(dc, x, y1, x, y2); }

// Width of a class in mm: a 12 mm column for each diameter and one more for the subtotal, so 3
// diameters take 48.
int ClassWidth(int diameters) { return 12 * (diameters + 1); }

}  // namespace

// Class numbers start at 1; a number outside 1 to 7 gives an empty text, which leaves the class
// cell blank.
const char* BillClassName(int classNumber) {
    static constexpr const char* kNames[] = {"A-I", "A-II", "A-III", "A-IV", "A-V", "A-VI", "Bp-I"};
    return classNumber >= 1 && classNumber <= 7 ? kNames[classNumber - 1] : "";
}

// The table is anchored by its lower edge: y is where it would end with rowsPlaced rows, and the
// top is found by going back from there. The lines are then drawn for rowsDrawn rows only. With 10
// rows placed, 6 drawn, a row height of 8 and a head of 15, the top lies 95 mm from y and the grid
// is 63 mm high.
void DrawSpecHead(Dc* dc, int x, int y, float rowHeight, int rowsPlaced, int rowsDrawn,
                  int noHead) {
    const double head = noHead ? 0 : 15;
    const double u = gDraw.unitsPerMm;
    const int top = y - static_cast<int>((rowsPlaced * rowHeight + head) * u);
    const double drawn = (rowsDrawn * rowHeight + head) * u;
    if (!noHead) {
        SetDxfLayer(LAYER_TEXT);
        FontScope font(dc, static_cast<int>(0.9 * gDraw.textH2));
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        for (const HeadText& t : kSpecHead) DrawTextAt(dc, x + T(t.dx), top + T(t.dy), Str(t.text));
    }
    SetDxfLayer(LAYER_SPECIFICATION);
    UseLineStyle(dc,
                 LineStyle{&gDraw.pens.pen2, &gDraw.pens.pen4, gDraw.dxfWidths[0], LT_CONTINUOUS});
    const int right = x + T(185);
    HLine(dc, x, right, top);
    if (!noHead) HLine(dc, x, right, top + T(15));
    const double h = head * u;
    for (int i = 1; i <= rowsDrawn; ++i) {
        // Each line is worked out from the top rather than from the line before it, so rounding
        // does not add up over a long table.
        HLine(dc, x, right, top + static_cast<int>(i * rowHeight * u + h));
    }
    for (int column : kSpecColumns) VLine(dc, x + T(column), top, top + static_cast<int>(drawn));
}

// Both tiers read the same diameters and classes arrays: the first tier takes entries 0 to
// tierClasses[0] - 1, the second the tierClasses[1] entries after them. With two tiers the grand
// total column moves to the second one. The area is used only for the second tier and must be
// given there when gFormat is 1 or 2.
void DrawSteelBillHead(Dc* dc, const RECT* area, int x, int y, const std::int16_t tierClasses[2],
                       const std::int16_t diameters[], int twoTiers, int titleOffset,
                       const BILLCLASS* classes) {
    // 1. Line style.
    UseLineStyle(dc, FrameLine());
    SetDxfLayer(LAYER_SPECIFICATION);
    // 2. The first tier's grid.
    const int first = tierClasses[0];
    // The 40 mm mark column comes first. Classes with 2 and 1 diameters give 40 + 36 + 24 = 100,
    // and the grand total column of a single tier makes it 112.
    int W = 40;
    for (int k = 0; k < first; ++k) W += ClassWidth(diameters[k]);
    if (!twoTiers) W += 12;
    // Right edge of the class columns, without the grand total.
    const int W1 = twoTiers ? W : W - 12;
    HLine(dc, x, x + T(W), y);
    HLine(dc, x, x + T(W), y + T(40));
    HLine(dc, x, x + T(W), y + T(48));
    // These lines stop at W1, so the head cell of the grand total stays undivided.
    for (int h : {8, 16, 24, 32}) HLine(dc, x + T(40), x + T(W1), y + T(h));
    VLine(dc, x, y, y + T(48));
    VLine(dc, x + T(40), y, y + T(48));
    VLine(dc, x + T(W1), y, y + T(48));
    if (!twoTiers) VLine(dc, x + T(W1 + 12), y, y + T(48));
    // Runs over the right edges of the columns and ends equal to W1; the texts below rely on that
    // value.
    int o = 40;
    for (int k = 0; k < first; ++k) {
        for (int d = 0; d < diameters[k]; ++d) {
            o += 12;
            VLine(dc, x + T(o), y + T(32), y + T(48));
        }
        // The subtotal column closes the class. Only its line continues up through the class name
        // and standard rows, so those cells span all diameters of the class.
        o += 12;
        VLine(dc, x + T(o), y + T(32), y + T(48));
        VLine(dc, x + T(o), y + T(16), y + T(24));
        VLine(dc, x + T(o), y + T(24), y + T(32));
    }
    // 3. The first tier's texts.
    SetDxfLayer(LAYER_TEXT);
    // Centred over the mark and class columns. It is drawn before the anchor is set below, so it
    // takes the anchor in force on entry.
    DrawTextAt(dc, x + T(o / 2), y - titleOffset, Str(kBillTitle));
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    DrawTextAt(dc, x + T(20), y + T(14), Str(kBillMark));
    DrawTextAt(dc, x + T(20), y + T(22), Str(kBillElement));
    if (!twoTiers) DrawTextAt(dc, x + T(o + 6), y + T(22), Str(kBillTotal));
    DrawTextAt(dc, x + T(40 + (o - 40) / 2), y + T(6), Str(kBillProducts));
    DrawTextAt(dc, x + T(40 + (o - 40) / 2), y + T(14), Str(kBillClass));
    int H = 40;
    for (int k = 0; k < first; ++k) {
        const int w = ClassWidth(diameters[k]);
        H += w;
        // H is already the right edge of the class. For a first class with 2 diameters, w is 36
        // and H is 76: the name is centred at 58 and the subtotal at 70.
        DrawTextAt(dc, x + T(H - w / 2), y + T(22), BillClassName(classes[k].classNumber));
        DrawTextAt(dc, x + T(H - 6), y + T(38), Str(kBillSubtotal));
    }
    H = 40;
    for (int k = 0; k < first; ++k) {
        const int w = ClassWidth(diameters[k]);
        H += w;
        DrawTextAt(dc, x + T(H - w / 2), y + T(30), StandardOf(classes[k]).c_str());
    }
    if (!twoTiers) return;

    // 4. The second tier: the classes after the first tier's, under a mark column of their own
    // (a continued part keeps its head: the row it continues is named again).
    SetDxfLayer(LAYER_SPECIFICATION);
    const int count = tierClasses[1];
    // A lone class with one diameter would be 24 mm wide; it gets an extra blank column and
    // becomes 36. The grid and both text loops must all count that column.
    const bool single = count == 1 && diameters[first] == 1;
    int W2 = 12;
    for (int k = first; k < first + count; ++k) W2 += ClassWidth(diameters[k]);
    if (single) W2 += 12;
    // W2 must still be the width without the mark column here, because the mark column is fitted
    // into the room left over.
    const int mark = BillSecondMarkColumn(area, W2);
    W2 += mark;
    const int W2p = W2 - 12;
    // The tier is centred in the area for format 1, set against its right edge for format 2, and
    // otherwise starts at x like the first.
    int x2 = x;
    if (gFormat == 1) {
        x2 = area->left + static_cast<int>((area->right - area->left) - W2 * gDraw.unitsPerMm) / 2;
    } else if (gFormat == 2) {
        x2 = area->right - T(W2);
    }
    // The 48 mm of the first tier's head and a 10 mm gap.
    const int y2 = y + T(58);
    HLine(dc, x2, x2 + T(W2), y2);
    HLine(dc, x2, x2 + T(W2), y2 + T(48));
    HLine(dc, x2, x2 + T(W2), y2 + T(40));
    for (int h : {8, 16, 24, 32}) HLine(dc, x2 + T(mark), x2 + T(W2p), y2 + T(h));
    VLine(dc, x2, y2, y2 + T(48));
    VLine(dc, x2 + T(mark), y2, y2 + T(48));
    VLine(dc, x2 + T(W2p), y2, y2 + T(48));
    VLine(dc, x2 + T(W2), y2, y2 + T(48));
    int off = mark;
    for (int k = first; k < first + count; ++k) {
        const int columns = diameters[k] + (single ? 1 : 0);
        for (int d = 0; d < columns; ++d) {
            off += 12;
            VLine(dc, x2 + T(off), y2 + T(32), y2 + T(48));
        }
        off += 12;
        VLine(dc, x2 + T(off), y2 + T(32), y2 + T(48));
        VLine(dc, x2 + T(off), y2 + T(16), y2 + T(32));
    }
    SetDxfLayer(LAYER_TEXT);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    const int middle = mark + (W2p - mark) / 2;
    DrawTextAt(dc, x2 + T(mark / 2), y2 + T(14), Str(kBillMark));
    DrawTextAt(dc, x2 + T(mark / 2), y2 + T(22), Str(kBillElement));
    DrawTextAt(dc, x2 + T(middle), y2 + T(6), Str(kBillProducts));
    DrawTextAt(dc, x2 + T(middle), y2 + T(14), Str(kBillClass));
    DrawTextAt(dc, x2 + T(W2p + 6), y2 + T(22), Str(kBillTotal));
    int S = mark;
    for (int k = first; k < first + count; ++k) {
        const int w = ClassWidth(diameters[k]) + (single ? 12 : 0);
        S += w;
        DrawTextAt(dc, x2 + T(S - w / 2), y2 + T(22), BillClassName(classes[k].classNumber));
        DrawTextAt(dc, x2 + T(S - 6), y2 + T(38), Str(kBillSubtotal));
    }
    S = mark;
    for (int k = first; k < first + count; ++k) {
        const int w = ClassWidth(diameters[k]) + (single ? 12 : 0);
        S += w;
        DrawTextAt(dc, x2 + T(S - w / 2), y2 + T(30), StandardOf(classes[k]).c_str());
    }
}

// Blank width in mm that brings the class columns of a tier up to 36. One closing run with 1
// diameter spans 24 and gets 12; without its subtotal column it spans 12 and gets 24. The result
// is a multiple of 12, so it divides into whole columns.
int SteelBillTierPadding(const std::vector<BillTierColumns>& runs) {
    constexpr int kNarrowestClasses = 36;
    int span = 0;
    for (const BillTierColumns& r : runs) span += 12 * (r.diameters + (r.closes ? 1 : 0));
    return runs.empty() ? 0 : std::max(0, kNarrowestClasses - span);
}

// The drawing of the tier head takes its width from here too, so a caller that places a tier by
// this value agrees with the grid.
int SteelBillTierWidth(const std::vector<BillTierColumns>& runs, bool grand) {
    int w = kBillMarkColumn + (grand ? 12 : 0) + SteelBillTierPadding(runs);
    for (const BillTierColumns& r : runs) w += 12 * (r.diameters + (r.closes ? 1 : 0));
    return w;
}

// Draws one tier from its runs. A run that does not close gets neither a subtotal column nor its
// text.
void DrawSteelBillTierHead(Dc* dc, int x, int y, const std::vector<BillTierColumns>& runs,
                           bool grand, bool titled, int titleOffset) {
    UseLineStyle(dc, FrameLine());
    SetDxfLayer(LAYER_SPECIFICATION);
    const int mark = kBillMarkColumn;
    const int W = SteelBillTierWidth(runs, grand);
    const int classesEnd = W - (grand ? 12 : 0);
    for (int h : {0, 40, 48}) HLine(dc, x, x + T(W), y + T(h));
    for (int h : {8, 16, 24, 32}) HLine(dc, x + T(mark), x + T(classesEnd), y + T(h));
    VLine(dc, x, y, y + T(48));
    VLine(dc, x + T(mark), y, y + T(48));
    VLine(dc, x + T(classesEnd), y, y + T(48));
    if (grand) VLine(dc, x + T(W), y, y + T(48));
    // The padding's unlabelled columns follow the last run's diameters, before its "Итого".
    const int padColumns = SteelBillTierPadding(runs) / 12;
    int o = mark;
    for (size_t i = 0; i < runs.size(); ++i) {
        const BillTierColumns& r = runs[i];
        const int pad = i + 1 == runs.size() ? padColumns : 0;
        const int columns = r.diameters + pad + (r.closes ? 1 : 0);
        for (int d = 0; d < columns; ++d) {
            o += 12;
            VLine(dc, x + T(o), y + T(32), y + T(48));
        }
        // Only the name and standard rows are left to divide here, since the run's last column
        // line already covers the rows below.
        VLine(dc, x + T(o), y + T(16), y + T(32));
    }
    SetDxfLayer(LAYER_TEXT);
    if (titled) DrawTextAt(dc, x + T(classesEnd / 2), y - titleOffset, Str(kBillTitle));
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    DrawTextAt(dc, x + T(mark / 2), y + T(14), Str(kBillMark));
    DrawTextAt(dc, x + T(mark / 2), y + T(22), Str(kBillElement));
    if (grand) DrawTextAt(dc, x + T(classesEnd + 6), y + T(22), Str(kBillTotal));
    const int middle = mark + (classesEnd - mark) / 2;
    DrawTextAt(dc, x + T(middle), y + T(6), Str(kBillProducts));
    DrawTextAt(dc, x + T(middle), y + T(14), Str(kBillClass));
    int S = mark;
    for (size_t i = 0; i < runs.size(); ++i) {
        const BillTierColumns& r = runs[i];
        // Must match the column count of the grid loop above, padding included, or the texts leave
        // the middle of their cells.
        const int w = 12 * (r.diameters + (i + 1 == runs.size() ? padColumns : 0) +
                            (r.closes ? 1 : 0));
        S += w;
        DrawTextAt(dc, x + T(S - w / 2), y + T(22), BillClassName(r.head.classNumber));
        DrawTextAt(dc, x + T(S - w / 2), y + T(30), StandardOf(r.head).c_str());
        if (r.closes) DrawTextAt(dc, x + T(S - 6), y + T(38), Str(kBillSubtotal));
    }
}

// The mark column takes what restMm leaves of the area's width, between 24 mm and kBillMarkColumn.
// It does not go below 24 even when the tier then exceeds the area. Without an area or a scale it
// keeps the full width.
int BillSecondMarkColumn(const RECT* area, int restMm) {
    if (!area || gDraw.unitsPerMm <= 0) return kBillMarkColumn;
    const int room = static_cast<int>((area->right - area->left) / gDraw.unitsPerMm) - restMm;
    return std::clamp(room, 24, kBillMarkColumn);
}

// With a null dc the brush is skipped but the dot is still passed on for drawing. The brush stays
// selected afterwards.
void DrawBarDot(Dc* dc, int x, int y) {
    const int r = static_cast<int>(0.6 * gDraw.unitsPerMm);
    if (dc) dc->SelectBrush(gDraw.pens.brushColor);
    DrawEllipseBox(dc, x - r, y - r, x + r, y + r);
}
