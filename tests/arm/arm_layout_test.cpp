// The reinforcement and axes pages put their own grid layout back when they become active, so
// that clearing a block after another page (or the axis names dialog) laid out its grid keeps off
// exactly this page's fixed columns.
#include <gtest/gtest.h>

#include "input/arm/balka_arm.h"
#include "input/arm/kolon_arm.h"
#include "input/arm/osi_tables.h"
#include "input/arm/plita_arm.h"
#include "input/pages/grid_layout.h"
#include "tests/arm/arm_fixture.h"

namespace {

// Selects every cell of the grid and clears the block as the popup command does.
void ClearAll(Grid& grid) {
    GridBlock all;
    all.col1 = 1;
    all.row1 = 1;
    all.col2 = grid.MaxCols();
    all.row2 = grid.MaxRows();
    grid.SetSelectBlock(all);
    GridEditCommand(grid, kGridClearBlock);
}

class PageLayoutTest : public FloorTest {};

TEST_F(PageLayoutTest, BeamPageKeepsItsSpanAndNodeColumns) {
    SixNodes();
    Beam(1, 1, 3, 400);
    OpenProject();
    ArmBalMPage page(fields);
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    ASSERT_TRUE(page.Leave(false, false));
    FillGridLayout(GridKind::Uzel);  // the node page, without fixed columns, was shown
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    EXPECT_EQ(gGridLayout.cols, kBalkaArmGridCols);
    EXPECT_EQ(gGridLayout.fixedCols, kBalkaArmFixedCols);
    ASSERT_TRUE(page.grid().EditCell(4, 1, "2.5"));
    ClearAll(page.grid());
    EXPECT_EQ(page.grid().CellText(1, 1), "1 - 2");
    EXPECT_EQ(page.grid().CellText(2, 1), "1");
    EXPECT_EQ(page.grid().CellText(3, 1), "A");
    EXPECT_EQ(page.grid().CellText(4, 1), "");
}

TEST_F(PageLayoutTest, SlabPageKeepsItsZoneNamesAndNodes) {
    SixNodes();
    Slab(1, 4, 5, 2, 1, 120);
    OpenProject();
    ArmPlitPage page(fields);
    ASSERT_TRUE(page.Init());
    FillGridLayout(GridKind::Plita);  // the slab page, created later, laid out its grid
    ASSERT_EQ(page.Activate(false), ArmPlitPage::Activation::Shown);
    EXPECT_EQ(gGridLayout.fixedCols, kPlitaArmFixedCols);
    ASSERT_TRUE(page.grid().EditCell(5, 1, "1.5"));
    ClearAll(page.grid());
    EXPECT_EQ(page.grid().CellText(1, 1), Cp("Пм1"));
    EXPECT_EQ(page.grid().CellText(2, 1), "A-B");
    EXPECT_EQ(page.grid().CellText(3, 1), "4");
    EXPECT_EQ(page.grid().CellText(4, 5), "-");
    EXPECT_EQ(page.grid().CellText(5, 1), "");
}

TEST_F(PageLayoutTest, ColumnAndAxesPagesClearFromTheirFirstColumn) {
    SixNodes();
    Column(1, 1);
    OpenProject();
    ArmKolMPage columns(fields);
    ASSERT_TRUE(columns.Init());
    FillGridLayout(GridKind::ArmBalM);  // the beam reinforcement page was shown
    ASSERT_EQ(columns.Activate(false), ArmKolMPage::Activation::Shown);
    EXPECT_EQ(gGridLayout.fixedCols, 0);
    ASSERT_TRUE(columns.grid().EditCell(1, 1, "3.2"));
    ClearAll(columns.grid());
    EXPECT_EQ(columns.grid().CellText(1, 1), "");

    MemoryFields axisFields;
    OsiPage axes(true, axisFields);
    axes.Init();
    axes.Activate();
    ASSERT_TRUE(axes.grid().EditCell(1, 1, "6"));
    ASSERT_TRUE(axes.grid().EditCell(2, 1, "2"));
    FillGridLayout(GridKind::UserName);  // the names dialog, with its fixed coordinate column
    axes.Activate();
    EXPECT_EQ(gGridLayout.fixedCols, 0);
    ClearAll(axes.grid());
    EXPECT_EQ(axes.grid().CellText(1, 1), "");
    EXPECT_EQ(axes.grid().CellText(2, 1), "");
}

}  // namespace
