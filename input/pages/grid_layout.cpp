// The layout record of the input grids, the table of every grid's layout and the edit commands.
#include "input/pages/grid_layout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/strings.h"
#include "platform/grid.h"

// Grid layouts are looked up in a fixed table, copied into this one shared record and applied from
// it to a grid. FillGridLayout must therefore run before SaveGridLayoutHead, SetupGridFromLayout
// or GridLayoutColumnPixels. Each fill replaces the previous grid's layout, so a caller that comes
// back to its grid keeps a saved head and restores it. GridEditCommand also depends on this,
// because it takes the fixed columns from the record and not from the grid it is given.
GRIDLAYOUT gGridLayout;

namespace {

// Header texts of the grids are strings of the table; the axes grids take theirs from the axes
// sheet's strings.
struct LayoutRow {
    GridKind kind;
    // Not unique: 990 and 101 each occur in several rows, so rows are looked up by kind.
    int id;
    // Must equal the lengths of widths and headers, which are matched by position.
    int cols;
    int rows;  // 0: given by the caller
    // Leading columns that kGridClearBlock leaves untouched.
    int fixedCols;
    // Percentages of the grid's width, turned into pixels by GridLayoutColumnPixels.
    std::vector<int> widths;
    std::vector<int> headers;  // string ids
};

const std::vector<LayoutRow>& Layouts() {
    // Built on the first call and kept, so references handed out by Row stay valid.
    static const std::vector<LayoutRow> rows = {
        {GridKind::Uzel, 920, 5, 500, 0, {15, 15, 18, 18, 18}, {67001, 67002, 67003, 67004, 67005}},
        {GridKind::Kolon,
         910,
         9,
         500,
         0,
         {10, 9, 10, 10, 10, 10, 10, 10, 10},
         {67001, 67002, 67010, 67011, 67012, 67013, 67014, 67015, 67016}},
        {GridKind::Balka,
         930,
         10,
         500,
         0,
         {10, 9, 8, 8, 8, 9, 9, 9, 9, 9},
         {67001, 67002, 67010, 67020, 67021, 67022, 67023, 67024, 67025, 67026}},
        {GridKind::Stena,
         940,
         8,
         500,
         0,
         {11, 10, 11, 11, 11, 11, 11, 10},
         {67001, 67002, 67010, 67020, 67021, 67022, 67024, 67030}},
        {GridKind::Plita,
         950,
         12,
         500,
         0,
         {11, 10, 9, 7, 7, 7, 7, 9, 9, 9, 9, 9},
         {67001, 67002, 67010, 67040, 67041, 67042, 67043, 67022, 67044, 67045, 67046, 67047}},
        {GridKind::Dira,
         970,
         8,
         500,
         0,
         {11, 10, 11, 11, 11, 11, 11, 11},
         {67001, 67002, 67050, 67051, 67052, 67053, 67054, 67055}},
        {GridKind::ArmPlit,
         960,
         8,
         5,
         4,
         {9, 15, 10, 10, 11, 11, 11, 11},
         {67010, 67060, 67061, 67062, 67063, 67064, 67065, 67066}},
        {GridKind::ArmKolM,
         990,
         7,
         0,
         0,
         {14, 14, 14, 14, 13, 8, 13},
         {67070, 67071, 67072, 67073, 67074, 67075, 67076}},
        {GridKind::ArmBalM,
         990,
         7,
         0,
         3,
         {14, 12, 12, 12, 12, 13, 13},
         {67080, 67081, 67082, 67070, 67083, 67072, 67073}},
        {GridKind::AxisHor, 101, 2, 150, 0, {40, 40}, {3001, 3002}},
        {GridKind::AxisVer, 101, 2, 150, 0, {40, 40}, {3000, 3002}},
        {GridKind::UserName, 101, 2, 150, 1, {41, 41}, {3006, 3007}},
    };
    return rows;
}

const LayoutRow& Row(GridKind kind) {
    for (const LayoutRow& row : Layouts()) {
        if (row.kind == kind) return row;
    }
    // A kind that has no row gets the first one, the node grid's layout.
    return Layouts().front();
}

}  // namespace

int GridPlaceholderId(GridKind kind) { return Row(kind).id; }

// The rows argument counts only where the table has 0, as for ArmBalM: 12 gives 12 rows there and
// a negative number gives 0, while Uzel gets 500 whatever is passed.
void FillGridLayout(GridKind kind, int rows) {
    const LayoutRow& row = Row(kind);
    // Zeroing clears the columns of a wider previous grid, leaves a header empty when its string
    // is not found, and supplies the terminator that strncpy omits for a text that fills the
    // limit.
    std::memset(&gGridLayout, 0, sizeof gGridLayout);
    gGridLayout.cols = row.cols;
    gGridLayout.rows = row.rows != 0 ? row.rows : std::max(rows, 0);
    gGridLayout.headers = 1;
    gGridLayout.option4 = 1;
    gGridLayout.fixedCols = row.fixedCols;
    for (size_t c = 0; c < row.widths.size(); ++c) {
        gGridLayout.width[c] = row.widths[c];
        const char* text = LoadStr(row.headers[c]);
        if (text) {
            std::strncpy(gGridLayout.header[c], text, sizeof gGridLayout.header[c] - 1);
        }
    }
}

GRIDLAYOUTHEAD SaveGridLayoutHead() {
    GRIDLAYOUTHEAD head;
    head.cols = gGridLayout.cols;
    head.rows = gGridLayout.rows;
    head.headers = gGridLayout.headers;
    head.option4 = gGridLayout.option4;
    head.fixedCols = gGridLayout.fixedCols;
    return head;
}

// Only the head returns; widths and header texts remain those of the last FillGridLayout. Before
// setting up columns, call FillGridLayout instead.
void RestoreGridLayoutHead(const GRIDLAYOUTHEAD& head) {
    gGridLayout.cols = head.cols;
    gGridLayout.rows = head.rows;
    gGridLayout.headers = head.headers;
    gGridLayout.option4 = head.option4;
    gGridLayout.fixedCols = head.fixedCols;
}

// Columns count from 1, and the first four are made one pixel narrower before the fraction is cut
// off. For the node grid at 610 pixels, column 1 (15%) is 91.5 - 1, giving 90, and column 5 (18%)
// is 109.8, giving 109.
int GridLayoutColumnPixels(int col, int gridWidth) {
    if (col < 1 || col > kGridLayoutCols) return 0;
    double pixels = gGridLayout.width[col - 1] * 0.01 * gridWidth;
    if (col <= 4) pixels -= 1;
    return static_cast<int>(pixels);
}

void SetupGridFromLayout(Grid& grid, int gridWidth) {
    // The clamp keeps the loop below inside the record's width and header arrays.
    const int cols = std::clamp<int>(gGridLayout.cols, 0, kGridLayoutCols);
    grid.SetMaxCols(cols);
    grid.SetMaxRows(std::max<int>(gGridLayout.rows, 0));
    for (int c = 1; c <= cols; ++c) {
        grid.SetColWidth(c, GridLayoutColumnPixels(c, gridWidth));
        if (gGridLayout.headers) {
            const char* text = gGridLayout.header[c - 1];
            // The length is capped at 64 characters, so the read stops there even without a
            // terminator.
            grid.SetCellText(c, 0, std::string_view(text, strnlen(text, 64)));
        }
    }
}

void GridEditCommand(Grid& grid, int command) {
    GridBlock block;
    // With no block selected, every command does nothing, including inserting a row.
    if (!grid.GetSelectBlock(&block)) return;
    switch (command) {
        case kGridDeleteRows:
            // Both column bounds below 1 mean that whole rows are selected; a block of ordinary
            // cells deletes nothing.
            if (block.col1 < 1 && block.col2 < 1) grid.DeleteRows(block.row1, block.row2);
            break;
        case kGridClearBlock: {
            // Keeps the fixed columns: with fixedCols 3, a block starting at column 2 is cleared
            // from column 4. A block starting further right keeps its own start.
            const int first = std::max(block.col1, gGridLayout.fixedCols + 1);
            grid.ClearRange(first, block.row1, grid.MaxCols(), block.row2);
            break;
        }
        case kGridInsertRow:
            grid.InsertRow(block.row1);
            break;
        default:
            break;
    }
}

// Gives the column what the others leave free. For the last column, with the others taking 480 of
// 600 pixels, that is 120.
void FitGridColumn(Grid& grid, int col, int clientWidth) {
    int sum = 0;
    for (int c = 0; c <= grid.MaxCols() - 1; ++c) {
        if (c != col) sum += grid.ColWidth(c);
    }
    grid.SetColWidth(col, clientWidth - sum);
}

// Covers rows 1 to the current MaxRows, so the grid must have its rows first. Values run from 1 to
// 32767, the largest 16-bit signed number.
void SetGridIntColumn(Grid& grid, int col) {
    grid.SetIntegerType(col, 1, col, grid.MaxRows(), 1, 32767);
}
