// The grid model behind every input table: cell texts and types, locks, frozen rows and columns,
// selection, row insertion and deletion, column widths. A window view draws and edits it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Kind of a cell. Free cells take any text; integer cells take whole numbers within their range;
// static cells show text that the user cannot change.
enum class GridCellType { Edit, Integer, Static };

// A rectangular block of cells, 1-based. A column below 1 in `col1` and `col2` means whole rows.
struct GridBlock {
    int col1 = 0;
    int row1 = 0;
    int col2 = 0;
    int row2 = 0;
};

// Cells are addressed by column 1..cols and row 1..rows; row 0 holds the column headers and
// column 0 the row headers. Texts are CP1251 bytes.
class Grid {
public:
    Grid() = default;
    Grid(int cols, int rows);

    int MaxCols() const { return cols_; }
    int MaxRows() const { return rows_; }
    // Changing the size keeps the cells that still fit.
    void SetMaxCols(int cols);
    void SetMaxRows(int rows);

    // Writes a cell's text (the program's own write: types and locks do not refuse it). False when
    // the cell lies outside the grid.
    bool SetCellText(int col, int row, std::string_view text);
    // The cell's text; "" for an empty cell or one outside the grid.
    const std::string& CellText(int col, int row) const;
    // An edit made by the user: refused on locked and static cells, and on integer cells whose
    // text is not a whole number within the cell's range (an empty text clears the cell).
    bool EditCell(int col, int row, std::string_view text);

    // Clears the texts of columns col1..col2 in rows row1..row2 (header row and column excluded).
    void ClearRange(int col1, int row1, int col2, int row2);
    // Clears every data cell.
    void ClearData();
    // The extent of the data: the last column and the last row holding any text (0, 0 when empty).
    void DataExtent(int* lastCol, int* lastRow) const;

    void SetCellType(int col1, int row1, int col2, int row2, GridCellType type, int style = 0);
    // Integer cells over a block, accepting whole numbers from `minValue` to `maxValue`.
    void SetIntegerType(int col1, int row1, int col2, int row2, int minValue, int maxValue);
    GridCellType CellType(int col, int row) const;
    int CellStyle(int col, int row) const;

    void SetLock(int col1, int row1, int col2, int row2, bool locked);
    bool IsLocked(int col, int row) const;

    // Leading columns and rows that stay in view when the grid scrolls.
    void SetFreeze(int cols, int rows);
    int FrozenCols() const { return frozenCols_; }
    int FrozenRows() const { return frozenRows_; }

    // The selected block; false when nothing is selected.
    bool GetSelectBlock(GridBlock* block) const;
    void SetSelectBlock(const GridBlock& block);
    void ClearSelection();

    // Deletes rows row1..row2 and appends as many empty rows at the end: the row count stays.
    void DeleteRows(int row1, int row2);
    // Inserts an empty row before `row`; the last row falls off: the row count stays.
    void InsertRow(int row);

    void SetColWidth(int col, int pixels);
    int ColWidth(int col) const;
    void SetRowHeight(int row, int pixels);
    int RowHeight(int row) const;

    // Called after every change, so that a view can redraw.
    void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    struct Cell {
        std::string text;
        GridCellType type = GridCellType::Edit;
        int style = 0;
        int minValue = 0;
        int maxValue = 0;
        bool locked = false;
    };

    bool Inside(int col, int row) const;
    Cell& At(int col, int row) { return cells_[static_cast<size_t>(row) * (cols_ + 1) + col]; }
    const Cell& At(int col, int row) const {
        return cells_[static_cast<size_t>(row) * (cols_ + 1) + col];
    }
    void Resize(int cols, int rows);
    void Changed();

    int cols_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_ = std::vector<Cell>(1);  // (rows + 1) × (cols + 1), row by row
    std::vector<int> colWidths_ = std::vector<int>(1, kDefaultColWidth);
    std::vector<int> rowHeights_ = std::vector<int>(1, kDefaultRowHeight);
    int frozenCols_ = 0;
    int frozenRows_ = 0;
    bool hasSelection_ = false;
    GridBlock selection_;
    std::function<void()> listener_;

    static constexpr int kDefaultColWidth = 64;
    static constexpr int kDefaultRowHeight = 20;
};
