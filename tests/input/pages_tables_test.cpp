// The grid layouts and helpers, and the material tables: unit conversion and loading each file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/units.h"
#include "input/pages/grid_layout.h"
#include "input/pages/material_tables.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "tests/support/tree_folders.h"

namespace {

// Checks the grid layouts and the loading of material tables into grids. FillGridLayout writes one
// global layout, which SetupGridFromLayout then applies to a grid, so the last fill decides what
// later calls see. A page that comes back must restore its saved layout head before editing its
// grid. The material table tests change the global units to test conversion and load both the
// program's own files and a small made-up one.
TEST(PagesGridLayout, TheTableGivesColumnsWidthsAndHeaders) {
    FillGridLayout(GridKind::Plita);
    EXPECT_EQ(gGridLayout.cols, 12);
    EXPECT_EQ(gGridLayout.rows, 500);
    EXPECT_EQ(gGridLayout.fixedCols, 0);
    EXPECT_STREQ(gGridLayout.header[3], "A");
    // Columns 1 to 4 lose a pixel; the widths of 103 % make the grid wider than its window.
    EXPECT_EQ(GridLayoutColumnPixels(1, 1000), 109);
    // Column 5 gets its full 7 % of 1000 pixels, while column 1 gets 11 %, or 110, less one.
    EXPECT_EQ(GridLayoutColumnPixels(5, 1000), 70);
    Grid grid;
    SetupGridFromLayout(grid, 1000);
    int sum = 0;
    for (int c = 1; c <= 12; ++c) sum += grid.ColWidth(c);
    // 103 % of 1000 less the four dropped pixels comes to about 1026.
    EXPECT_GT(sum, 1000);
    EXPECT_EQ(grid.MaxCols(), 12);
    EXPECT_EQ(grid.MaxRows(), 500);
    EXPECT_FALSE(grid.CellText(1, 0).empty());
    // The second argument replaces the row count from the table.
    FillGridLayout(GridKind::ArmBalM, 6);
    EXPECT_EQ(gGridLayout.rows, 6);
    EXPECT_EQ(GridPlaceholderId(GridKind::Balka), 930);
}

TEST(PagesGridLayout, TheActivePagesHeadDecidesTheFixedColumns) {
    FillGridLayout(GridKind::ArmBalM, 4);
    // The head has to be copied while this layout is current, since the next fill overwrites it.
    const GRIDLAYOUTHEAD arm = SaveGridLayoutHead();
    Grid grid;
    SetupGridFromLayout(grid, 700);
    auto fill = [&] {
        for (int r = 1; r <= 4; ++r) {
            for (int c = 1; c <= 7; ++c) grid.SetCellText(c, r, "1");
        }
    };
    fill();
    FillGridLayout(GridKind::Uzel);  // another page created its grid since
    RestoreGridLayoutHead(arm);
    // The first three columns are fixed here, so the clearing starts at column 4, the larger of 2
    // and 4, and runs to the last column.
    grid.SetSelectBlock({2, 1, 2, 1});  // starts in column 2: cleared from column 4 on
    GridEditCommand(grid, kGridClearBlock);
    EXPECT_EQ(grid.CellText(3, 1), "1");
    EXPECT_EQ(grid.CellText(4, 1), "");
    EXPECT_EQ(grid.CellText(7, 1), "");
    // Only the left edge of the block counts for columns: it starts at 5, so column 4 keeps its
    // text, and column 7 is cleared although it was not selected.
    grid.SetSelectBlock({5, 2, 6, 2});  // columns 5-6: cleared through column 7
    GridEditCommand(grid, kGridClearBlock);
    EXPECT_EQ(grid.CellText(4, 2), "1");
    EXPECT_EQ(grid.CellText(7, 2), "");
    grid.ClearSelection();  // no block: nothing happens
    GridEditCommand(grid, kGridClearBlock);
    EXPECT_EQ(grid.CellText(4, 3), "1");
}

TEST(PagesGridLayout, FittedAndIntegerColumns) {
    FillGridLayout(GridKind::AxisHor);
    Grid grid;
    SetupGridFromLayout(grid, 300);
    grid.SetColWidth(0, 40);
    FitGridColumn(grid, 2, 400);
    // Column 2 takes what columns 0 and 1 leave of the 400 pixels.
    EXPECT_EQ(grid.ColWidth(2), 400 - 40 - grid.ColWidth(1));
    SetGridIntColumn(grid, 2);
    // An integer column takes whole numbers from 1 to 32767, the largest 16-bit signed value. The
    // rule belongs to the column, so column 1 still accepts 2.5 below.
    EXPECT_FALSE(grid.EditCell(2, 5, "0"));
    EXPECT_FALSE(grid.EditCell(2, 5, "2.5"));
    EXPECT_TRUE(grid.EditCell(2, 5, "32767"));
    EXPECT_FALSE(grid.EditCell(2, 150, "32768"));
    EXPECT_TRUE(grid.EditCell(1, 5, "2.5"));
}

struct TablesTest : ::testing::Test {
    // Copied when the fixture is built, before a test changes the factors; TearDown puts it back
    // so later tests see the usual units.
    UNITS saved = gUnits;
    void TearDown() override { gUnits = saved; }
};

TEST_F(TablesTest, StressesInMpaOrInTheUsersUnits) {
    EXPECT_EQ(MaterialCellText("30", MaterialTable::Beton1, false), "30");
    gUnits.unit[kUnitForce - 1].factor = 1000;
    gUnits.unit[kUnitSection - 1].factor = 0.01;
    // 30 MPa is 30,000,000 N/m². Times 0.01² m² that is 3000 N on the unit area, and divided by
    // the force factor 1000 it gives 3.
    EXPECT_EQ(MaterialCellText("30", MaterialTable::Beton1, true), "3");
    // A field that does not begin with a digit is shown as written.
    EXPECT_EQ(MaterialCellText("-1", MaterialTable::Beton1, true), "-1");
    EXPECT_EQ(MaterialCellText(".5", MaterialTable::Beton2, true), ".5");
    EXPECT_EQ(MaterialCellText("-", MaterialTable::Table22, true), "-");
    // The assortment table shows its values as read.
    EXPECT_EQ(MaterialCellText("0.283", MaterialTable::Table4, true), "0.283");
    int cols = 0;
    int rows = 0;
    GetArmaturaTableSize(2, &cols, &rows);
    // Packs both sizes into one number: 5 columns and 10 rows give 510, 17 and 23 give 1723.
    EXPECT_EQ(cols * 100 + rows, 510);
    GetArmaturaTableSize(4, &cols, &rows);
    EXPECT_EQ(cols * 100 + rows, 1723);
    GetArmaturaTableSize(3, &cols, &rows);
    // The variables still hold 17 and 23 from the call before, so an unknown table must write
    // zeros and not just return.
    EXPECT_EQ(cols + rows, 0);
}

TEST_F(TablesTest, EveryTableFileLoadsIntoItsGridSize) {
    const struct {
        MaterialTable table;
        int cols, rows;
    } cases[] = {{MaterialTable::Beton1, 21, 10},
                 {MaterialTable::Beton2, 21, 10},
                 {MaterialTable::Table22, 5, 10},
                 {MaterialTable::Table4, 17, 23}};
    for (const auto& c : cases) {
        const std::filesystem::path file =
            SourceFolder() / "resources" / "runtime" / TableInfo(c.table).file;
        SCOPED_TRACE(file);
        Grid grid;
        ASSERT_TRUE(LoadMaterialTable(grid, c.table, Cp1251Path(file), false));
        EXPECT_EQ(grid.MaxCols(), c.cols);
        EXPECT_EQ(grid.MaxRows(), c.rows);
        // The grid size alone could hide a short file; the data extent shows that the last column
        // and row were really filled.
        int lastCol = 0;
        int lastRow = 0;
        grid.DataExtent(&lastCol, &lastRow);
        EXPECT_EQ(lastCol, c.cols);
        EXPECT_EQ(lastRow, c.rows);
        EXPECT_FALSE(grid.CellText(c.cols, 0).empty());
        EXPECT_EQ(grid.CellType(c.cols, c.rows), GridCellType::Static);
        EXPECT_EQ(grid.FrozenCols(), TableInfo(c.table).frozenCols);
    }
}

TEST_F(TablesTest, FieldsEndWithTheirSemicolonAndLongLinesStayOneRow) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "zem_sheet_table22.csv";
    {
        // Binary mode keeps the mixed line ends exactly as written, and the inner block closes the
        // file before it is loaded.
        std::ofstream out(path, std::ios::binary);
        out << "h1;h2;h3;\r\n";
        out << "A-I;225;175;stray\r\n";                    // "stray" has no ';': not shown
        out << "A-II;" << std::string(600, '9') << ";\n";  // cut at the line limit
        out << "A-III;1;\n";
    }
    Grid grid;
    ASSERT_TRUE(LoadMaterialTable(grid, MaterialTable::Table22, Cp1251Path(path), false));
    EXPECT_EQ(grid.CellText(3, 0), "h3");
    EXPECT_EQ(grid.CellText(3, 1), "175");
    EXPECT_EQ(grid.CellText(4, 1), "");
    EXPECT_EQ(grid.CellText(2, 2), "");  // the cut field lost its ';'
    // The rest of the overlong line must be skipped. If it were read as a line of its own, this
    // record would slip below row 3.
    EXPECT_EQ(grid.CellText(1, 3), "A-III");
    EXPECT_EQ(grid.CellText(2, 3), "1");
    std::filesystem::remove(path);
    grid.SetCellText(1, 1, "kept");
    // The file is gone, so loading fails, and the grid must keep what it had.
    EXPECT_FALSE(LoadMaterialTable(grid, MaterialTable::Table22, Cp1251Path(path), false));
    EXPECT_EQ(grid.CellText(1, 1), "kept");
}

}  // namespace
