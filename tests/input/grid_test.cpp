// Tests of the grid model that the input tables read and write.
#include "platform/grid.h"

#include <gtest/gtest.h>

namespace {

// Each cell gets a text made from its own place, row * 10 + column, so after rows have moved the
// text still tells where it came from: 42 is row 4, column 2. The tests set texts, edit or resize
// the grid and read the cells back, columns first and counted from 1. Writes by the program
// through SetCellText pass locks, while edits through EditCell obey locks, cell kinds and ranges.
Grid NumberedGrid(int cols, int rows) {
    Grid g(cols, rows);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) g.SetCellText(c, r, std::to_string(r * 10 + c));
    }
    return g;
}

TEST(GridModel, TextsOutsideTheGridAreRefusedAndReadEmpty) {
    Grid g(3, 4);
    EXPECT_TRUE(g.SetCellText(3, 4, "x"));
    // Row 0 is the header row and takes texts like the rest.
    EXPECT_TRUE(g.SetCellText(2, 0, "header"));
    EXPECT_FALSE(g.SetCellText(4, 1, "x"));
    EXPECT_FALSE(g.SetCellText(1, 5, "x"));
    EXPECT_FALSE(g.SetCellText(-1, 1, "x"));
    EXPECT_EQ(g.CellText(3, 4), "x");
    EXPECT_EQ(g.CellText(2, 0), "header");
    EXPECT_EQ(g.CellText(9, 9), "");
}

TEST(GridModel, DataExtentIgnoresHeadersAndFindsTheLastRowAndColumn) {
    Grid g(5, 10);
    int c = -1, r = -1;
    g.SetCellText(1, 0, "L");
    g.DataExtent(&c, &r);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 0);
    // The last column and the last row come from different cells, 4 from this one and 7 from the
    // next, so the extent is no single cell's place.
    g.SetCellText(4, 2, "1");
    g.SetCellText(2, 7, "1");
    g.DataExtent(&c, &r);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(r, 7);
    g.ClearData();
    g.DataExtent(&c, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g.CellText(1, 0), "L");
}

TEST(GridModel, DeleteAndInsertKeepTheRowCount) {
    Grid g = NumberedGrid(2, 5);
    // Rows 2 and 3 go, rows 4 and 5 move up into their places, and two blank rows refill the end.
    g.DeleteRows(2, 3);
    EXPECT_EQ(g.MaxRows(), 5);
    EXPECT_EQ(g.CellText(1, 1), "11");
    EXPECT_EQ(g.CellText(1, 2), "41");
    EXPECT_EQ(g.CellText(2, 3), "52");
    EXPECT_EQ(g.CellText(1, 4), "");
    EXPECT_EQ(g.CellText(1, 5), "");

    g = NumberedGrid(2, 5);
    g.InsertRow(2);
    EXPECT_EQ(g.MaxRows(), 5);
    EXPECT_EQ(g.CellText(1, 1), "11");
    EXPECT_EQ(g.CellText(1, 2), "");
    EXPECT_EQ(g.CellText(1, 3), "21");
    EXPECT_EQ(g.CellText(2, 5), "42");  // the last row fell off
}

// Kinds belong to places in the grid and do not move with the texts: the row refilled at the end
// and the row inserted at the top are both still Integer in column 2.
TEST(GridModel, RowEditsKeepTheColumnKinds) {
    Grid g(2, 4);
    g.SetIntegerType(2, 1, 2, 4, 1, 32767);
    g.DeleteRows(1, 1);
    EXPECT_EQ(g.CellType(2, 4), GridCellType::Integer);
    g.InsertRow(1);
    EXPECT_EQ(g.CellType(2, 1), GridCellType::Integer);
    // Zero is below the lower limit of 1, so the range has survived the row edits too.
    EXPECT_FALSE(g.EditCell(2, 1, "0"));
}

TEST(GridModel, UserEditsRespectLocksKindsAndRanges) {
    Grid g(3, 3);
    g.SetLock(1, 1, 1, 3, true);
    g.SetIntegerType(2, 1, 2, 3, 1, 32767);
    g.SetCellType(3, 1, 3, 1, GridCellType::Static, 0x40);
    EXPECT_FALSE(g.EditCell(1, 1, "5"));
    EXPECT_TRUE(g.SetCellText(1, 1, "5"));  // the program itself may write a locked cell
    EXPECT_TRUE(g.EditCell(2, 2, "12"));
    EXPECT_FALSE(g.EditCell(2, 2, "1.5"));
    EXPECT_FALSE(g.EditCell(2, 2, "0"));
    EXPECT_FALSE(g.EditCell(2, 2, "40000"));
    EXPECT_FALSE(g.EditCell(2, 2, "abc"));
    EXPECT_EQ(g.CellText(2, 2), "12");
    // Clearing a cell is allowed although an empty text is no number from 1 to 32767.
    EXPECT_TRUE(g.EditCell(2, 2, ""));
    EXPECT_FALSE(g.EditCell(3, 1, "x"));
    EXPECT_EQ(g.CellStyle(3, 1), 0x40);
    EXPECT_TRUE(g.EditCell(3, 2, "x"));
}

TEST(GridModel, SelectionFreezeWidthsAndResize) {
    Grid g = NumberedGrid(3, 3);
    GridBlock b;
    EXPECT_FALSE(g.GetSelectBlock(&b));
    // The corners are given in reverse, column 3 and row 3 first, and come back ordered.
    g.SetSelectBlock({3, 3, 1, 2});
    ASSERT_TRUE(g.GetSelectBlock(&b));
    EXPECT_EQ(b.col1, 1);
    EXPECT_EQ(b.row1, 2);
    EXPECT_EQ(b.col2, 3);
    EXPECT_EQ(b.row2, 3);
    g.ClearSelection();
    EXPECT_FALSE(g.GetSelectBlock(&b));
    // Nine frozen rows are cut to the 3 the grid has.
    g.SetFreeze(2, 9);
    EXPECT_EQ(g.FrozenCols(), 2);
    EXPECT_EQ(g.FrozenRows(), 3);
    g.SetColWidth(2, 77);
    EXPECT_EQ(g.ColWidth(2), 77);
    // Shrinking drops row 3 and keeps the rest. Adding columns afterwards must not shift the texts
    // of the rows or lose the widths.
    g.SetMaxRows(2);
    EXPECT_EQ(g.CellText(3, 2), "23");
    EXPECT_EQ(g.CellText(3, 3), "");
    g.SetMaxCols(5);
    EXPECT_EQ(g.CellText(3, 2), "23");
    EXPECT_EQ(g.ColWidth(2), 77);
}

TEST(GridModel, ListenerHearsEveryChange) {
    Grid g(2, 2);
    int calls = 0;
    g.SetChangeListener([&] { ++calls; });
    g.SetCellText(1, 1, "a");
    g.DeleteRows(1, 1);
    g.EditCell(1, 1, "b");
    // One call per operation, even for a deletion that touches a whole row.
    EXPECT_EQ(calls, 3);
}

}  // namespace
