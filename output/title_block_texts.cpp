// The texts of title-block forms 3, 4 and 6 on a device or in DXF.
#include "output/title_block_texts.h"

#include <algorithm>
#include <cstring>

#include "core/title_texts.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/page_setup.h"

namespace {

// DT_LEFT is zero, so a format without DT_CENTER sets the text at the left of its cell.
constexpr unsigned kLeftFormat = DT_VCENTER;
constexpr unsigned kCentreFormat = DT_CENTER | DT_VCENTER;
constexpr unsigned kWrapFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK;
// With the terminator a cut text takes 52 bytes, so buffers given to FitCellText must hold at
// least that; WriteCellDxf has 64.
constexpr int kCopyMax = 51;

using R = DxfCellRule;

// Makes a cell of the right part, which has no inset and follows the vertical offset. Cells that
// differ are changed afterwards, as the last one of form 6 is, or built directly, as in
// AddLeftPart.
TitleCell Cell(int field, double x1, double x2, double y1, double y2, unsigned format, R rule,
               double testWidth, double dxfX, double baseline, int pass) {
    return TitleCell{field, x1,   x2,        y1,   y2,       false, format,
                     true,  rule, testWidth, dxfX, baseline, pass};
}

// The left part: rows of six 5-mm cells from `top` down, then (forms 3 and 4) rows of four.
void AddLeftPart(std::vector<TitleCell>& cells, int sixRows, double sixTop, int fourRows,
                 double fourTop) {
    static constexpr double kSix[][2] = {{185, 175}, {175, 165}, {165, 155},
                                         {155, 145}, {145, 130}, {130, 120}};
    static constexpr double kFour[][2] = {{185, 165}, {165, 145}, {145, 130}, {130, 120}};
    int field = 1;
    // Numbers run on row by row across both tables, so the order of the calls decides which record
    // field lands in which cell. Five rows of six and six rows of four take fields 1 to 54; three
    // rows of six take 1 to 18.
    auto add = [&](double x1, double x2, double top) {
        // The test width is the column less 1 mm and the baseline lies 1 mm above the cell's
        // bottom: the column from 185 to 175 under a top of 55 gets test width 9, centre 180 and
        // baseline 51.
        cells.push_back(TitleCell{field++, x1, x2, top, top - 5, true, kLeftFormat, true,
                                  R::FitOrCentre, x1 - x2 - 1, (x1 + x2) / 2, top - 5 + 1, 0});
    };
    for (int r = 0; r < sixRows; ++r) {
        for (const auto& c : kSix) add(c[0], c[1], sixTop - 5 * r);
    }
    for (int r = 0; r < fourRows; ++r) {
        for (const auto& c : kFour) add(c[0], c[1], fourTop - 5 * r);
    }
}

std::vector<TitleCell> Form3Cells() {
    std::vector<TitleCell> c;
    // The six-column rows end at 55 - 5 x 5 = 30, where the four-column rows begin. This matches
    // the grid kForm3, whose lines at 175 and 155 stop at height 30, so a change here needs the
    // same change there.
    AddLeftPart(c, 5, 55, 6, 30);
    const unsigned F = kCentreFormat;
    c.push_back(Cell(56, 120, 0, 53, 48, F, R::FitOrCentre, 118, 60, 49, 0));
    c.push_back(Cell(57, 120, 0, 45, 40, F, R::FitOrCentre, 118, 60, 41, 0));
    c.push_back(Cell(58, 120, 0, 40, 35, F, R::FitOrCentre, 118, 60, 36, 0));
    c.push_back(Cell(59, 120, 0, 35, 30, F, R::FitOrCentre, 118, 60, 31, 0));
    for (int i = 0; i < 6; ++i) {
        const double top = 30 - 5 * i;
        // Fields 60 to 65 go down from 30 to 0; the last has its top at 5 and its baseline at 1.
        c.push_back(Cell(60 + i, 120, 50, top, top - 5, F, R::FitOrCentre, 68, 85, top - 4, 0));
    }
    c.push_back(Cell(66, 50, 35, 30, 25, F, R::Centred, 15, 43, 26, 1));
    c.push_back(Cell(67, 35, 20, 30, 25, F, R::Centred, 15, 28, 26, 1));
    c.push_back(Cell(68, 20, 0, 30, 25, F, R::Centred, 20, 11, 26, 1));
    c.push_back(Cell(69, 50, 35, 22, 15, F, R::Centred, 15, 43, 19, 1));
    c.push_back(Cell(70, 35, 20, 22, 15, F, R::Centred, 15, 28, 19, 1));
    c.push_back(Cell(71, 20, 0, 22, 15, F, R::Centred, 20, 11, 19, 1));
    c.push_back(Cell(72, 50, 0, 15, 10, F, R::FitOrCentre, 49, 25, 11, 4));
    c.push_back(Cell(73, 50, 0, 10, 5, F, R::FitOrCentre, 49, 25, 6, 4));
    c.push_back(Cell(74, 50, 0, 5, 0, F, R::FitOrCentre, 49, 25, 1, 4));
    return c;
}

std::vector<TitleCell> Form4Cells() {
    std::vector<TitleCell> c;
    AddLeftPart(c, 5, 55, 6, 30);
    const unsigned F = kCentreFormat;
    c.push_back(Cell(55, 120, 0, 55, 50, F, R::FitOrCentre, 118, 60, 51, 0));
    c.push_back(Cell(56, 120, 0, 50, 45, F, R::FitOrCentre, 118, 60, 46, 0));
    c.push_back(Cell(57, 120, 0, 45, 40, F, R::FitOrCentre, 118, 60, 41, 0));
    for (int i = 0; i < 8; ++i) {
        const double top = 40 - 5 * i;
        c.push_back(Cell(58 + i, 120, 50, top, top - 5, F, R::FitOrCentre, 68, 85, top - 4, 0));
    }
    c.push_back(Cell(66, 50, 35, 40, 35, F, R::Centred, 15, 42.5, 36, 1));
    c.push_back(Cell(67, 35, 20, 40, 35, F, R::Centred, 15, 27.5, 36, 1));
    c.push_back(Cell(68, 20, 0, 40, 35, F, R::Centred, 20, 10, 36, 1));
    c.push_back(Cell(69, 50, 35, 30, 22, F, R::Centred, 15, 42.5, 25, 1));
    c.push_back(Cell(70, 35, 20, 30, 22, F, R::Centred, 15, 27.5, 25, 1));
    c.push_back(Cell(71, 20, 0, 30, 22, F, R::Centred, 20, 10, 25, 1));
    // Fields 72 and 74 are in pass 2 and 73 and 75 in pass 3, so DXF receives them as 72, 74, 73,
    // 75, while a device draws them in field order.
    c.push_back(Cell(72, 49, 40, 20, 15, kLeftFormat, R::Left, 10, 49, 16, 2));
    c.push_back(Cell(73, 40, 30, 20, 15, F, R::Centred, 10, 34, 16, 3));
    c.push_back(Cell(74, 29, 10, 20, 15, kLeftFormat, R::Left, 20, 29, 16, 2));
    c.push_back(Cell(75, 10, 0, 20, 15, F, R::Centred, 10, 9, 16, 3));
    c.push_back(Cell(76, 50, 0, 15, 10, F, R::FitOrCentre, 48, 25, 11, 4));
    c.push_back(Cell(77, 50, 0, 10, 5, F, R::FitOrCentre, 48, 25, 6, 4));
    c.push_back(Cell(78, 50, 0, 5, 0, F, R::FitOrCentre, 48, 25, 1, 4));
    return c;
}

std::vector<TitleCell> Form6Cells() {
    std::vector<TitleCell> c;
    // With no four-column rows the last argument is not used, and the right part goes on at field
    // 19.
    AddLeftPart(c, 3, 15, 0, 0);
    // The word-break format also keeps DrawCellText from shrinking these texts.
    c.push_back(Cell(19, 120, 10, 15, 10, kWrapFormat, R::Centred, 110, 65, 11, 1));
    c.push_back(Cell(20, 120, 10, 10, 5, kWrapFormat, R::Centred, 110, 65, 6, 1));
    c.push_back(Cell(21, 120, 10, 5, 0, kWrapFormat, R::Centred, 110, 65, 1, 1));
    c.push_back(Cell(22, 10, 0, 15, 10, kCentreFormat, R::Centred, 10, 5, 11, 1));
    TitleCell sheet = Cell(23, 10, 0, 7, 0, kCentreFormat, R::Centred, 10, 5, 3, 1);
    sheet.lowered = false;
    c.push_back(sheet);
    return c;
}

// Truncates each distance from the page edge by itself, as the grid's own conversion does, so cell
// sides fall on the same device units as the ruled lines.
int T(double mm) { return static_cast<int>(mm * gDraw.unitsPerMm); }

// The vertical offset of the device cells: on the display 0 for a sheet bound on the left and
// 2 otherwise, on a printer a quarter of the third text height.
int CellOffset(Dc& dc) {
    if (IsDisplayDc(&dc)) return gScreenSheetNormal != 0 ? 0 : 2;
    return gDraw.textH3 / 4;
}

// Draws a one-line cell text, in a font made smaller in proportion where the text would be wider
// than its cell (as the DXF rule fits it between the cell's sides); the caller's font stays.
void DrawCellText(Dc& dc, const char* text, RECT& r, unsigned format) {
    const int count = static_cast<int>(std::strlen(text));
    const int room = r.right - r.left - 1;
    const DcFont font = dc.CurrentFont();
    // A width of 0 stands for an empty text, a wrapped one or an invalid font, and sends all three
    // to the plain drawing below.
    const int wide = count > 0 && !(format & DT_WORDBREAK) && font.valid
                         ? dc.GetTextExtentPoint32(text, count).cx
                         : 0;
    // Past this test both room and wide are positive, so the scaling cannot divide by zero or turn
    // the height's sign.
    if (room <= 0 || wide <= room) {
        dc.DrawText(text, count, &r, format);
        return;
    }
    LOGFONT smaller = font.logFont;
    // The product is formed in 64 bits so that it cannot overflow before the division. A height of
    // -20 with room 60 and a text 80 wide becomes -15.
    smaller.lfHeight = static_cast<int32_t>(static_cast<long long>(smaller.lfHeight) * room / wide);
    smaller.lfWidth = static_cast<int32_t>(static_cast<long long>(smaller.lfWidth) * room / wide);
    // A LOGFONT height of 0 asks for a default size, which could be larger than the cell, so the
    // smallest height of the same sign is used.
    if (smaller.lfHeight == 0) smaller.lfHeight = font.logFont.lfHeight < 0 ? -1 : 1;
    dc.SelectFont(CreateFontIndirect(smaller));
    dc.DrawText(text, count, &r, format);
    // Without this the next cell would be measured and drawn in the reduced font.
    dc.SelectFont(font);
}

void DrawCells(Dc& dc, const RECT& page, int form) {
    // The pointer is dereferenced unchecked, so the form must be one that has a record.
    const ShtampForm& record = *FindShtampForm(form);
    const int dy = CellOffset(dc);
    SetDxfLayer(LAYER_TEXT);
    // DrawText places its text by the rectangle only under left/top alignment, and
    // DrawShtampFrameAt may have left the device at centre/baseline for form 4.
    const unsigned previous = dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (const TitleCell& cell : TitleBlockCells(form)) {
        const int d = cell.lowered ? dy : 0;
        // Cell x grows leftward and y upward, hence both are subtracted from the page's right and
        // bottom edges.
        RECT r{page.right - T(cell.x1) + (cell.inset ? 2 : 0), page.bottom - T(cell.y1) + d,
               page.right - T(cell.x2), page.bottom - T(cell.y2) + d};
        DrawCellText(dc, ShtampField(record, cell.field), r, cell.format);
    }
    dc.SetTextAlign(previous);
}

void WriteCellDxf(const RECT& page, const TitleCell& cell, const char* field) {
    char buffer[64];
    const double u = gDraw.unitsPerMm;
    const double inset = 0.2 * gDraw.textH1;
    // Here the finished coordinate is truncated, not the distance: with bottom 1000 and 178.5
    // units up the result is 821, where T would lead to 822.
    const int y = static_cast<int>(page.bottom - cell.baseline * u);
    // Only FitOrCentre looks at the result; the other rules need the call just for the copy in the
    // buffer, and their test width has no effect.
    const int fits = FitCellText(field, static_cast<float>(cell.testWidth * u), buffer);
    switch (cell.rule) {
        case DxfCellRule::FitOrCentre:
            if (fits == 1) {
                gDraw.textAlign = DXF_ALIGN_FIT;
                DrawTextBetween(nullptr, static_cast<int>(page.right - cell.x1 * u + inset), y,
                                buffer, static_cast<int>(page.right - cell.x2 * u - inset), y);
                return;
            }
            gDraw.textAlign = DXF_ALIGN_CENTER;
            DrawTextAt(nullptr, static_cast<int>(page.right - cell.dxfX * u), y, buffer);
            return;
        case DxfCellRule::Centred:
            gDraw.textAlign = DXF_ALIGN_CENTER;
            DrawTextAt(nullptr, static_cast<int>(page.right - cell.dxfX * u), y, buffer);
            return;
        case DxfCellRule::Left:
            gDraw.textAlign = DXF_ALIGN_LEFT;
            DrawTextAt(nullptr, static_cast<int>(page.right - cell.dxfX * u + inset), y, buffer);
            return;
    }
}

void WriteCellsDxf(const RECT& page, int form) {
    const ShtampForm& record = *FindShtampForm(form);
    SetDxfLayer(LAYER_TEXT);
    // DrawSheetMarginAt leaves the angle at 90 after captions along the left edge, which would
    // turn these texts as well.
    gDraw.textAngle = 0;
    std::vector<const TitleCell*> order;
    for (const TitleCell& cell : TitleBlockCells(form)) order.push_back(&cell);
    // The sort must be stable to keep field order within a pass. The pointers stay valid because
    // the cells live in static vectors.
    std::stable_sort(order.begin(), order.end(), [](const TitleCell* a, const TitleCell* b) {
        return a->dxfPass < b->dxfPass;
    });
    for (const TitleCell* cell : order) {
        WriteCellDxf(page, *cell, ShtampField(record, cell->field));
    }
}

}  // namespace

// The first call builds the tables of all forms; later calls return references to the same
// vectors.
const std::vector<TitleCell>& TitleBlockCells(int form) {
    static const std::vector<TitleCell> k3 = Form3Cells();
    static const std::vector<TitleCell> k4 = Form4Cells();
    static const std::vector<TitleCell> k6 = Form6Cells();
    static const std::vector<TitleCell> kNone;
    switch (form) {
        case 3:
            return k3;
        case 4:
            return k4;
        case 6:
            return k6;
        default:
            return kNone;
    }
}

int FitCellText(const char* text, float width, char* buffer) {
    const std::size_t n = strnlen(text, kCopyMax);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    // Takes a character as 0.4 of the text height and counts the full text, not the cut copy. With
    // textH1 10 and width 36, ten characters give 40 and return 1, eight give 32 and return 0.
    const std::int32_t product = static_cast<std::int32_t>(std::strlen(text)) * gDraw.textH1;
    return product * 0.4 > width ? 1 : 0;
}

void DrawShtamp3Texts(Dc& dc, const RECT& page) { DrawCells(dc, page, 3); }
void DrawShtamp4Texts(Dc& dc, const RECT& page) { DrawCells(dc, page, 4); }
void DrawShtamp6Texts(Dc& dc, const RECT& page) { DrawCells(dc, page, 6); }
void WriteShtamp3Dxf(const RECT& page) { WriteCellsDxf(page, 3); }
void WriteShtamp4Dxf(const RECT& page) { WriteCellsDxf(page, 4); }
void WriteShtamp6Dxf(const RECT& page) { WriteCellsDxf(page, 6); }

void WriteTitleBlockTexts(Dc* dc, const RECT& page, int form) {
    // Forms without cells, such as 5, leave here, before a writer looks up and dereferences their
    // record.
    if (TitleBlockCells(form).empty()) return;
    if (dc) {
        DrawCells(*dc, page, form);
    } else {
        WriteCellsDxf(page, form);
    }
}
