// The layout every input grid is created from, the table of every grid's layout and the grid
// edit commands of the context menu, all over the grid model.
#pragma once

#include <cstdint>

class Grid;

inline constexpr int kGridLayoutCols = 15;

// The layout a page fills immediately before it creates its grid.
struct GRIDLAYOUT {
    std::int32_t width[kGridLayoutCols];  // column 1..15 in percent of the grid width
    std::int32_t cols;
    std::int32_t rows;
    std::uint8_t headers;  // 1: the header texts go into row 0 and the headers are shown
    std::uint8_t option4;
    std::int32_t fixedCols;  // leading columns the clear command never clears
    char header[kGridLayoutCols][64];
};

// The five fields from `cols` to `fixedCols`, which a page keeps and puts back on activation.
struct GRIDLAYOUTHEAD {
    std::int32_t cols = 0;
    std::int32_t rows = 0;
    std::uint8_t headers = 0;
    std::uint8_t option4 = 0;
    std::int32_t fixedCols = 0;
};

extern GRIDLAYOUT gGridLayout;

// The grids of the program.
enum class GridKind {
    Uzel,
    Kolon,
    Balka,
    Stena,
    Plita,
    Dira,
    ArmPlit,
    ArmKolM,
    ArmBalM,
    AxisHor,
    AxisVer,
    UserName,
};

// Context-menu commands of the grids.
inline constexpr int kGridDeleteRows = 702;
inline constexpr int kGridClearBlock = 703;
inline constexpr int kGridInsertRow = 704;

// The placeholder control id of a grid.
int GridPlaceholderId(GridKind kind);

// Fills gGridLayout with the grid's columns, rows, flags, widths and headers. `rows` is used by
// the two reinforcement grids whose row count depends on the element shown (ArmKolM, ArmBalM);
// the others have fixed row counts.
void FillGridLayout(GridKind kind, int rows = 0);

GRIDLAYOUTHEAD SaveGridLayoutHead();
void RestoreGridLayoutHead(const GRIDLAYOUTHEAD& head);

// Pixel width of grid column c (1-based) for a grid `gridWidth` pixels wide: width[c] × 0.01 ×
// gridWidth, minus 1 for columns 1 to 4, truncated.
int GridLayoutColumnPixels(int col, int gridWidth);

// Applies gGridLayout to the model of a grid `gridWidth` pixels wide: column and row counts, the
// column widths and, with `headers`, the header texts in row 0.
void SetupGridFromLayout(Grid& grid, int gridWidth);

// The three edit commands on the grid's selected block (nothing when no block is selected):
// 702 deletes the selected rows when whole rows are selected; 703 clears the block's rows from
// its first column, never left of fixedCols + 1, through the grid's last column; 704 inserts one
// row before the block's first row. Other commands do nothing.
void GridEditCommand(Grid& grid, int command);

// Gives `col` the rest of the client width: clientWidth minus the widths of columns 0 (the row
// headers) to MaxCols() − 1, the given column left out.
void FitGridColumn(Grid& grid, int col, int clientWidth);

// Makes every cell of the column an integer cell accepting 1..32767.
void SetGridIntColumn(Grid& grid, int col);
