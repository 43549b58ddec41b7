// The grid model: storage of cells, their kinds and locks, and the row edits of the tables.
#include "platform/grid.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// Keeps the cells in one row-major vector, with row 0 and column 0 stored beside the data cells,
// which start at 1. Cell ranges are inclusive and clipped to the grid, and reads outside it return
// a default. EditCell applies the locks and cell kinds and then stores through SetCellText, which
// checks neither. Changes to the grid finish with Changed, so the listener sees the completed
// state, once for a whole range.
const std::string kEmpty;

// A whole number within [minValue, maxValue] written as an optional sign and digits.
bool IsIntegerText(std::string_view text, int minValue, int maxValue) {
    std::string s(text);
    size_t begin = s.find_first_not_of(' ');
    if (begin == std::string::npos) return false;
    // At least one character is not a blank here, so the trimming below cannot empty s and s[0]
    // stays valid.
    s = s.substr(begin);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') return false;
    }
    // strtol sets errno on overflow but never clears it, so a stale value would reject a good
    // number. With limits 0 and 100, "12 " passes as 12 and "101" fails on the range.
    errno = 0;
    long v = std::strtol(s.c_str(), nullptr, 10);
    return errno == 0 && v >= minValue && v <= maxValue;
}

}  // namespace

Grid::Grid(int cols, int rows) { Resize(cols, rows); }

void Grid::SetMaxCols(int cols) { Resize(cols, rows_); }

void Grid::SetMaxRows(int rows) { Resize(cols_, rows); }

void Grid::Resize(int cols, int rows) {
    cols = std::max(cols, 0);
    rows = std::max(rows, 0);
    // The extra row and column hold index 0. With 3 columns a row takes 4 places, so column 1 of
    // row 2 lands at 2 * 4 + 1 = 9.
    std::vector<Cell> cells(static_cast<size_t>(rows + 1) * (cols + 1));
    for (int r = 0; r <= std::min(rows, rows_); ++r) {
        for (int c = 0; c <= std::min(cols, cols_); ++c) {
            cells[static_cast<size_t>(r) * (cols + 1) + c] = std::move(At(c, r));
        }
    }
    cells_ = std::move(cells);
    colWidths_.resize(cols + 1, kDefaultColWidth);
    rowHeights_.resize(rows + 1, kDefaultRowHeight);
    // The old size must stand until the cells have moved, since it bounds the copy loop.
    cols_ = cols;
    rows_ = rows;
    Changed();
}

bool Grid::Inside(int col, int row) const {
    return col >= 0 && col <= cols_ && row >= 0 && row <= rows_;
}

bool Grid::SetCellText(int col, int row, std::string_view text) {
    if (!Inside(col, row)) return false;
    At(col, row).text.assign(text);
    Changed();
    return true;
}

// Returns a reference into the grid's storage, or to the shared empty string for a cell outside;
// copy the text before changing the grid.
const std::string& Grid::CellText(int col, int row) const {
    return Inside(col, row) ? At(col, row).text : kEmpty;
}

bool Grid::EditCell(int col, int row, std::string_view text) {
    if (!Inside(col, row) || col < 1 || row < 1) return false;
    const Cell& cell = At(col, row);
    if (cell.locked || cell.type == GridCellType::Static) return false;
    // An empty text passes, so an integer cell can be cleared. Accepted text is stored as typed,
    // blanks included.
    if (cell.type == GridCellType::Integer && !text.empty() &&
        !IsIntegerText(text, cell.minValue, cell.maxValue)) {
        return false;
    }
    return SetCellText(col, row, text);
}

void Grid::ClearRange(int col1, int row1, int col2, int row2) {
    col1 = std::max(col1, 1);
    row1 = std::max(row1, 1);
    col2 = std::min(col2, cols_);
    row2 = std::min(row2, rows_);
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) At(c, r).text.clear();
    }
    Changed();
}

void Grid::ClearData() { ClearRange(1, 1, cols_, rows_); }

// The two results are independent maxima: texts at column 5 of row 1 and column 2 of row 3 give 5
// and 3. Without any text both are 0.
void Grid::DataExtent(int* lastCol, int* lastRow) const {
    int maxCol = 0;
    int maxRow = 0;
    for (int r = 1; r <= rows_; ++r) {
        for (int c = 1; c <= cols_; ++c) {
            if (!At(c, r).text.empty()) {
                maxCol = std::max(maxCol, c);
                maxRow = r;
            }
        }
    }
    *lastCol = maxCol;
    *lastRow = maxRow;
}

void Grid::SetCellType(int col1, int row1, int col2, int row2, GridCellType type, int style) {
    for (int r = std::max(row1, 0); r <= std::min(row2, rows_); ++r) {
        for (int c = std::max(col1, 0); c <= std::min(col2, cols_); ++c) {
            At(c, r).type = type;
            At(c, r).style = style;
        }
    }
    Changed();
}

// Leaves the style as it was, unlike SetCellType. The limits are inclusive and bind later edits;
// texts already present are not checked.
void Grid::SetIntegerType(int col1, int row1, int col2, int row2, int minValue, int maxValue) {
    for (int r = std::max(row1, 0); r <= std::min(row2, rows_); ++r) {
        for (int c = std::max(col1, 0); c <= std::min(col2, cols_); ++c) {
            Cell& cell = At(c, r);
            cell.type = GridCellType::Integer;
            cell.minValue = minValue;
            cell.maxValue = maxValue;
        }
    }
    Changed();
}

GridCellType Grid::CellType(int col, int row) const {
    return Inside(col, row) ? At(col, row).type : GridCellType::Edit;
}

int Grid::CellStyle(int col, int row) const { return Inside(col, row) ? At(col, row).style : 0; }

void Grid::SetLock(int col1, int row1, int col2, int row2, bool locked) {
    for (int r = std::max(row1, 0); r <= std::min(row2, rows_); ++r) {
        for (int c = std::max(col1, 0); c <= std::min(col2, cols_); ++c) At(c, r).locked = locked;
    }
    Changed();
}

bool Grid::IsLocked(int col, int row) const { return Inside(col, row) && At(col, row).locked; }

void Grid::SetFreeze(int cols, int rows) {
    frozenCols_ = std::clamp(cols, 0, cols_);
    frozenRows_ = std::clamp(rows, 0, rows_);
    Changed();
}

// Without a selection *block is left untouched.
bool Grid::GetSelectBlock(GridBlock* block) const {
    if (!hasSelection_) return false;
    *block = selection_;
    return true;
}

void Grid::SetSelectBlock(const GridBlock& block) {
    selection_ = block;
    if (selection_.row1 > selection_.row2) std::swap(selection_.row1, selection_.row2);
    if (selection_.col1 > selection_.col2) std::swap(selection_.col1, selection_.col2);
    hasSelection_ = true;
    Changed();
}

void Grid::ClearSelection() {
    hasSelection_ = false;
    Changed();
}

// Column 0 stays in place. With 10 rows, deleting 3 to 4 moves rows 5 to 10 up to 3 to 8 and
// leaves 9 and 10 to be refilled.
void Grid::DeleteRows(int row1, int row2) {
    row1 = std::max(row1, 1);
    row2 = std::min(row2, rows_);
    if (row1 > row2) return;
    const int count = row2 - row1 + 1;
    for (int r = row1; r + count <= rows_; ++r) {
        for (int c = 1; c <= cols_; ++c) At(c, r) = std::move(At(c, r + count));
        rowHeights_[r] = rowHeights_[r + count];
    }
    // The rows that come in at the end are empty and take the kinds and locks of the last row.
    const int firstNew = rows_ - count + 1;
    for (int r = firstNew; r <= rows_; ++r) {
        for (int c = 1; c <= cols_; ++c) {
            Cell& cell = At(c, r);
            // Row firstNew - 1 now holds the former last row, or the row above the deleted ones if
            // these reached the end. When all rows go there is no such row, and the cells keep
            // their own kinds.
            if (firstNew > 1) cell = At(c, firstNew - 1);
            cell.text.clear();
        }
        if (firstNew > 1) rowHeights_[r] = rowHeights_[firstNew - 1];
    }
    Changed();
}

void Grid::InsertRow(int row) {
    if (row < 1 || row > rows_) return;
    // Works from the bottom up so that no row is overwritten before it has moved. The row count
    // stays the same, so the last row's content drops out.
    for (int r = rows_; r > row; --r) {
        for (int c = 1; c <= cols_; ++c) At(c, r) = std::move(At(c, r - 1));
        rowHeights_[r] = rowHeights_[r - 1];
    }
    // The new row keeps the kinds and locks of the row that now follows it, without its text.
    for (int c = 1; c <= cols_; ++c) {
        Cell& cell = At(c, row);
        if (row < rows_) cell = At(c, row + 1);
        cell.text.clear();
    }
    Changed();
}

void Grid::SetColWidth(int col, int pixels) {
    if (col < 0 || col > cols_) return;
    colWidths_[col] = std::max(pixels, 0);
    Changed();
}

int Grid::ColWidth(int col) const { return (col < 0 || col > cols_) ? 0 : colWidths_[col]; }

void Grid::SetRowHeight(int row, int pixels) {
    if (row < 0 || row > rows_) return;
    rowHeights_[row] = std::max(pixels, 0);
    Changed();
}

int Grid::RowHeight(int row) const { return (row < 0 || row > rows_) ? 0 : rowHeights_[row]; }

// The listener runs inside the call that made the change.
void Grid::Changed() {
    if (listener_) listener_();
}
