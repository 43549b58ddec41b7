// Coordinate axes: step groups, naming, axes from nodes, the pages and the user-names dialog.
#include <gtest/gtest.h>

#include <cstring>

#include "input/arm/osi_tables.h"
#include "input/grid_rows.h"
#include "tests/arm/arm_fixture.h"

namespace {

std::string Names(const OSI& osi, bool horizontal) {
    std::string all;
    const int n = horizontal ? osi.hCount : osi.vCount;
    for (int i = 0; i < n; ++i) {
        all += horizontal ? osi.hNames[i] : osi.vNames[i];
        all += ' ';
    }
    return all;
}

TEST(AxisNames, LettersSkipThreeAndWrapWithASuffix) {
    std::string all;
    for (int i = 0; i < 31; ++i) all += AxisLetterName(i) + " ";
    EXPECT_EQ(all, Cp("А Б В Г Д Е Ж И К Л М Н П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я А1 Б1 "));
    for (int i = 0; i < kMaxAxes; ++i) {
        const std::string name = AxisLetterName(i);
        for (const char* banned : {"З", "Й", "О"})
            EXPECT_EQ(name.find(Cp(banned)), std::string::npos) << i;
    }
    EXPECT_EQ(AxisLetterName(58), Cp("А2"));
}

TEST(AxisTables, StepGroupsGiveCoordinatesAndNames) {
    OSI osi{};
    osi.hOrigin = 1.0f;
    osi.hSteps[0] = 6.0f;
    osi.hRepeats[0] = 2.0f;
    osi.hGroupCount = 1;
    osi.vNaming = 1;
    osi.vSteps[0] = 3.0f;
    osi.vRepeats[0] = 1.0f;
    osi.vSteps[1] = 4.5f;
    osi.vRepeats[1] = 2.0f;
    osi.vGroupCount = 2;
    BuildOsiTables(osi);
    ASSERT_EQ(osi.hCount, 3);
    EXPECT_FLOAT_EQ(osi.hCoords[2], 13.0f);
    EXPECT_EQ(Names(osi, true), Cp("А Б В "));
    ASSERT_EQ(osi.vCount, 4);
    EXPECT_FLOAT_EQ(osi.vCoords[3], 12.0f);
    EXPECT_EQ(Names(osi, false), "1 2 3 4 ");

    // User names: an empty one is Y0, Y1 ... or X0 ... counted from 0; a stored name is read
    // within its field.
    osi.hNaming = 2;
    std::memset(osi.hNames, 0, sizeof osi.hNames);
    std::memset(osi.hNames[1], 'Q', 16);
    osi.vNaming = 2;
    std::memset(osi.vNames, 0, sizeof osi.vNames);
    BuildOsiTables(osi);
    EXPECT_EQ(Names(osi, true), "Y0 QQQQQQQQQQQQQQQ Y2 ");
    EXPECT_EQ(Names(osi, false), "X0 X1 X2 X3 ");
}

TEST(AxisTables, RepeatsLimitTheWalk) {
    OSI osi{};
    // No repeats: no axes, not one at the origin.
    osi.hSteps[0] = 3.0f;
    osi.hCount = 5;
    BuildOsiTables(osi);
    EXPECT_EQ(osi.hCount, 0);
    EXPECT_EQ(osi.hSteps[0], 0.0f);
    // Two groups of 100 steps: the walk stops after 150 steps, 151 axes.
    osi.hSteps[0] = 1.0f;
    osi.hRepeats[0] = 100.0f;
    osi.hSteps[1] = 2.0f;
    osi.hRepeats[1] = 100.0f;
    osi.hSteps[2] = 5.0f;
    osi.hRepeats[2] = 1e30f;
    BuildOsiTables(osi);
    ASSERT_EQ(osi.hCount, kMaxAxes);
    EXPECT_FLOAT_EQ(osi.hCoords[150], 200.0f);
    // The walk ends at a group without repeats: only the axes it reached.
    OSI gap{};
    gap.vSteps[0] = 1.0f;
    gap.vRepeats[0] = 2.0f;
    gap.vSteps[2] = 1.0f;
    gap.vRepeats[2] = 5.0f;
    BuildOsiTables(gap);
    EXPECT_EQ(gap.vCount, 3);
}

TEST(AxisGrid, AZeroStepEndsTheGroups) {
    Grid g(2, kOsiGridRows);
    g.SetCellText(1, 1, "3");
    g.SetCellText(2, 1, "2");
    g.SetCellText(1, 2, "x");  // unreadable: keeps the value before it
    g.SetCellText(2, 2, "1");
    float v[2][kMaxAxisGroups];
    ReadOsiGrid(g, v);
    EXPECT_FLOAT_EQ(v[0][0], 3.0f);
    EXPECT_FLOAT_EQ(v[1][0], 2.0f);
    EXPECT_FLOAT_EQ(v[0][1], 0.0f);
    EXPECT_FLOAT_EQ(v[1][1], 1.0f);
    Grid out(2, kOsiGridRows);
    FillOsiGrid(out, v);
    EXPECT_EQ(out.CellText(1, 1), "3");
    EXPECT_EQ(out.CellText(1, 2), "");
    EXPECT_EQ(out.CellText(2, 2), "1");
}

class AxesPageTest : public FloorTest {};

TEST_F(AxesPageTest, ThreeByFourAxesMakeTwelveNodesAndSurviveSaving) {
    MemoryFields verFields;
    OsiPage hor(true, fields);
    OsiPage ver(false, verFields);
    hor.Init();
    ver.Init();
    EXPECT_EQ(gOsi.vNaming, 1);  // no axes at all: vertical axes by numbers
    EXPECT_EQ(fields.items[kOsiNaming].size(), 3u);
    EXPECT_EQ(hor.grid().CellText(1, 0), Cp("Шаг по направлению Y (м)"));
    EXPECT_FALSE(hor.grid().EditCell(2, 1, "0"));  // repeats are whole numbers from 1
    hor.Activate();
    EXPECT_EQ(gShemView, SHEMVIEW_AXISHOR);

    fields.SetText(kOsiOrigin, "0");
    fields.SetSelection(kOsiNaming, 0);
    ASSERT_TRUE(hor.grid().EditCell(1, 1, "6"));
    ASSERT_TRUE(hor.grid().EditCell(2, 1, "2"));
    verFields.SetText(kOsiOrigin, "1.5");
    ASSERT_TRUE(ver.grid().EditCell(1, 1, "3"));
    ASSERT_TRUE(ver.grid().EditCell(2, 1, "3"));
    ASSERT_TRUE(ver.grid().EditCell(1, 3, "9"));  // after an empty row: not a group
    ASSERT_TRUE(ver.grid().EditCell(2, 3, "1"));
    hor.StoreIntoProject();
    ver.StoreIntoProject();
    ASSERT_EQ(gOsi.hCount, 3);
    ASSERT_EQ(gOsi.vCount, 4);
    EXPECT_EQ(gOsi.vGroupCount, 1);
    EXPECT_FLOAT_EQ(gOsi.hCoords[2], 12.0f);
    EXPECT_FLOAT_EQ(gOsi.vCoords[3], 10.5f);
    EXPECT_EQ(Names(gOsi, true), Cp("А Б В "));
    EXPECT_EQ(Names(gOsi, false), "1 2 3 4 ");

    int count = 0;
    ASSERT_EQ(CreateNodesFromAxes(gInput, gOsi, &count), RowsResult::Stored);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(gInput.head.nodeCount, 12);
    gDesign.StoreInput(1, gInput);

    SaveAndReopen();
    EXPECT_EQ(gInput.head.nodeCount, 12);
    EXPECT_EQ(gOsi.hCount, 3);
    EXPECT_EQ(gOsi.vCount, 4);
    EXPECT_FLOAT_EQ(gOsi.vOrigin, 1.5f);
    EXPECT_FLOAT_EQ(gOsi.vCoords[3], 10.5f);
    EXPECT_EQ(Names(gOsi, true), Cp("А Б В "));
    EXPECT_FLOAT_EQ(gOsi.hRepeats[0], 2.0f);

    // The reopened axes are shown on fresh pages.
    OsiPage again(false, verFields);
    again.Init();
    EXPECT_EQ(again.grid().CellText(1, 1), "3");
    EXPECT_EQ(verFields.Text(kOsiOrigin), "1.5");
    EXPECT_EQ(verFields.Selection(kOsiNaming), 1);
}

TEST_F(AxesPageTest, AxesFromNodes) {
    SixNodes();
    RegenerateWorkingArrays(gInput);
    OsiPage ver(false, fields);
    ver.Init();
    EXPECT_TRUE(fields.Enabled(kOsiFromNodes));
    ASSERT_TRUE(ver.AxesFromNodes([] { return true; }));
    EXPECT_EQ(gOsi.vCount, 3);
    EXPECT_EQ(gOsi.vGroupCount, 2);
    EXPECT_FLOAT_EQ(gOsi.vSteps[1], 3.0f);
    EXPECT_EQ(ver.grid().CellText(2, 2), "1");
    EXPECT_EQ(Names(gOsi, false), "1 2 3 ");
    // Existing axes are replaced only when the user confirms.
    gInput.uzel[5].x = 9.0f;
    RegenerateWorkingArrays(gInput);
    EXPECT_FALSE(ver.AxesFromNodes([] { return false; }));
    EXPECT_EQ(gOsi.vCount, 3);
    ASSERT_TRUE(ver.AxesFromNodes([] { return true; }));
    EXPECT_EQ(gOsi.vCount, 4);

    // All nodes on one Y: no horizontal axes.
    for (int i = 0; i < 6; ++i) gInput.uzel[i].y = 2.0f;
    RegenerateWorkingArrays(gInput);
    OsiPage hor(true, fields);
    hor.Init();
    ASSERT_TRUE(hor.AxesFromNodes([] { return true; }));
    EXPECT_EQ(gOsi.hCount, 0);
    EXPECT_FLOAT_EQ(gOsi.hOrigin, 2.0f);
}

TEST_F(AxesPageTest, UserNamesDialog) {
    gOsi.hSteps[0] = 3.0f;
    gOsi.hRepeats[0] = 2.0f;
    gOsi.hGroupCount = 1;
    gOsi.hNaming = 2;
    BuildOsiTables();
    Grid g;
    InitOsiNames(g, 1);
    EXPECT_EQ(g.CellText(2, 1), "Y0");
    EXPECT_EQ(g.CellText(1, 3), "6.000000");
    EXPECT_TRUE(g.IsLocked(1, 1));
    ASSERT_TRUE(g.EditCell(2, 2, "North axis number 2"));
    ReadOsiNamesGrid(g, 1);
    EXPECT_EQ(gOsi.hNaming, 2);
    EXPECT_STREQ(gOsi.hNames[1], "North axis numb");
    EXPECT_STREQ(gOsiHorNames[1], "North axis number 2");

    // The page's naming list then shows user's names.
    OsiPage hor(true, fields);
    hor.Init();
    EXPECT_EQ(fields.Selection(kOsiNaming), 2);
    // Back to letters: leaving replaces the user's names by generated ones.
    fields.SetSelection(kOsiNaming, 0);
    hor.StoreIntoProject();
    EXPECT_EQ(Names(gOsi, true), Cp("А Б В "));
}

}  // namespace
