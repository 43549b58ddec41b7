// The slab and column reinforcement pages on the grid model.
#include <gtest/gtest.h>

#include <cstring>

#include "core/number_parsing.h"
#include "input/arm/kolon_arm.h"
#include "input/arm/plita_arm.h"
#include "tests/arm/arm_fixture.h"

namespace {

// Fixture for the slab page, driven through the base test's fields without a window. Grid calls
// give the column first and the row second, both counted from 1: EditCell(5, 1) is the first area
// column of side A-B.
class SlabPageTest : public FloorTest {
protected:
    // Slabs 1 (twice) and 2 over the six nodes.
    void ThreeSlabs(float h1, float h2) {
        SixNodes();
        // Corners are given in the order A, B, C, D: for slab 1 side A-B runs from node 4 to 5 and
        // D-A from 1 to 4. The two slabs numbered 1 share h1; h2 belongs to slab 2 alone.
        Slab(1, 4, 5, 2, 1, h1);
        Slab(2, 5, 6, 3, 2, h2);
        Slab(1, 4, 5, 2, 1, h1);
        OpenProject();
    }
    ArmPlitPage page{fields};
};

TEST_F(SlabPageTest, SlabsSharingANumberGetEqualRecords) {
    ThreeSlabs(120, 120);
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmPlitPage::Activation::Shown);
    EXPECT_EQ(gShemView, SHEMVIEW_ARMPLIT);
    EXPECT_EQ(page.EntryCount(), 2);
    EXPECT_EQ(fields.items[kArmPlitList][1], Cp("2. Пм2"));
    Grid& g = page.grid();
    EXPECT_EQ(g.CellText(1, 1), Cp("Пм1"));
    EXPECT_EQ(g.CellText(2, 1), "A-B");
    EXPECT_EQ(g.CellText(3, 1), "4");
    EXPECT_EQ(g.CellText(4, 1), "5");
    EXPECT_EQ(g.CellText(3, 4), "1");
    EXPECT_EQ(g.CellText(4, 4), "4");
    EXPECT_EQ(g.CellText(2, 5), Cp("Поле"));
    EXPECT_EQ(g.CellText(3, 5), "-");
    EXPECT_TRUE(g.IsLocked(4, 5));
    EXPECT_FALSE(g.IsLocked(5, 5));
    ASSERT_TRUE(g.EditCell(5, 1, "1.5"));  // ASXв of A-B
    ASSERT_TRUE(g.EditCell(6, 2, "2.5"));  // ASXн of B-C
    ASSERT_TRUE(g.EditCell(7, 3, "3.5"));  // ASYв of C-D
    ASSERT_TRUE(g.EditCell(8, 5, "4.5"));  // ASYн of the field

    // Switching slabs writes back: both slabs numbered 1 carry the record.
    fields.SetSelection(kArmPlitList, 1);
    page.ChangeSlab();
    EXPECT_EQ(gArmPlitaCur, 1);
    EXPECT_EQ(g.CellText(5, 1), "");
    // All bytes are compared, so fields the grid does not show must match too. Places 0 and 2 hold
    // the slabs numbered 1. A side's row n is stored at index n - 1: 2.5 typed in row 2 is
    // asxBottom[1].
    EXPECT_EQ(std::memcmp(&gPlitaArm[0], &gPlitaArm[2], sizeof(PLITAARM)), 0);
    EXPECT_EQ(gPlitaArm[2].number, 1);
    EXPECT_FLOAT_EQ(gPlitaArm[0].areas.asxTop[0], 1.5f);
    EXPECT_FLOAT_EQ(gPlitaArm[0].areas.asxBottom[1], 2.5f);
    EXPECT_FLOAT_EQ(gPlitaArm[0].areas.asyTop[2], 3.5f);
    EXPECT_FLOAT_EQ(gPlitaArm[0].areas.asyBottomField, 4.5f);

    fields.SetText(kArmPlitLengthLimit, "6");
    page.SetArmKind(1);
    ASSERT_TRUE(page.Leave(false, false));
    SaveAndReopen();
    EXPECT_FLOAT_EQ(gInput.head.slabLengthLimit, 6.0f);
    EXPECT_EQ(gInput.head.slabArmKind, 1);
    EXPECT_FLOAT_EQ(gPlitaArm[2].areas.asyTop[2], 3.5f);
    EXPECT_EQ(gPlitaArm[1].number, 2);
}

TEST_F(SlabPageTest, CoverDefaultsByThickness) {
    struct Case {
        float h1, h2;
        float preset;
        // The expected first cover. With no preset, 101 gives 15 but 100 gives 10, and 80 beside
        // 200 also gives 10, so the thinnest slab decides. A cover already set, 25 here, is kept.
        float cover;
    } cases[] = {{120, 101, 0, 15}, {120, 100, 0, 10}, {80, 200, 0, 10}, {120, 120, 25, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h2);
        ResetAll();
        ThreeSlabs(c.h1, c.h2);
        gInput.head.slabCover1 = c.preset;
        ArmPlitPage p(fields);
        ASSERT_TRUE(p.Init());
        ASSERT_EQ(p.Activate(false), ArmPlitPage::Activation::Shown);
        EXPECT_FLOAT_EQ(gInput.head.slabCover1, c.cover);
        // The second cover is not preset: it gets the thickness default on its own, 15 beside a
        // preset 25.
        EXPECT_EQ(fields.Text(kArmPlitCover2), c.preset != 0 ? "15" : FormatDlgNumber(c.cover));
    }
    // The floor options default at initialisation.
    EXPECT_FLOAT_EQ(gInput.head.slabLengthLimit, 3.0f);
    EXPECT_EQ(gInput.head.slabClass1, 3);
    EXPECT_EQ(gInput.head.slabClass2, 1);
}

TEST_F(SlabPageTest, CopyShowsExactlyTheCopiedRecord) {
    ThreeSlabs(120, 120);
    // Stored records are found by number among the first ones with a number.
    gPlitaArm[0].number = 2;
    // This record belongs to slab 2 although the slab at place 0 has number 1, so matching by
    // place would show the 4 on the wrong slab.
    gPlitaArm[0].areas.asxTop[0] = 4.0f;
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmPlitPage::Activation::Shown);
    ASSERT_TRUE(page.grid().EditCell(5, 5, "7"));  // field area that the copy has not
    fields.SetSelection(kArmPlitCopyList, 1);
    page.CopyFrom();
    EXPECT_EQ(page.grid().CellText(5, 1), "4");
    // The typed 7 is gone: copying replaces the areas and does not merge, so a zero in the source
    // blanks the cell.
    EXPECT_EQ(page.grid().CellText(5, 5), "");
    EXPECT_EQ(page.grid().CellText(1, 1), Cp("Пм1"));
}

TEST_F(SlabPageTest, CopyTakesWhatFollowsTheSlabNumberOnly) {
    ThreeSlabs(120, 120);
    gPlitaArm[0].number = 1;
    // Different values in the two records show what moves: the number and these two reserved
    // fields stay 1, 11 and 12, while the areas block comes over with its own reserved part.
    gPlitaArm[0].reserved1 = 11;
    gPlitaArm[0].reserved2 = 12;
    gPlitaArm[1].number = 2;
    gPlitaArm[1].reserved1 = 21;
    gPlitaArm[1].reserved2 = 22;
    gPlitaArm[1].areas.asyBottom[3] = 0.5f;
    gPlitaArm[1].areas.reserved[63] = 7;
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmPlitPage::Activation::Shown);
    fields.SetSelection(kArmPlitCopyList, 1);
    page.CopyFrom();
    const PLITAARM& r = page.copy()[0];
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.reserved1, 11);
    EXPECT_EQ(r.reserved2, 12);
    EXPECT_FLOAT_EQ(r.areas.asyBottom[3], 0.5f);
    EXPECT_EQ(r.areas.reserved[63], 7);
}

TEST_F(SlabPageTest, ASlabWithoutAStoredRecordKeepsThePagesValues) {
    ThreeSlabs(120, 120);
    gPlitaArm[0].number = 1;
    gPlitaArm[0].areas.asyTopField = 2.0f;
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmPlitPage::Activation::Shown);
    // Slab 1 stands at two places but has one stored record; the lookup by number gives it to
    // place 2 as well. Slab 2 finds none and gets its number with zero areas.
    EXPECT_FLOAT_EQ(page.copy()[2].areas.asyTopField, 2.0f);  // second slab 1
    EXPECT_EQ(page.copy()[1].number, 2);
    EXPECT_FLOAT_EQ(page.copy()[1].areas.asyTopField, 0.0f);
}

// Fixture for the column page. Columns 1, 2 and 3 stand on nodes 1, 3 and 4, so for the last two a
// check can tell a number from a node.
class ColumnPageTest : public FloorTest {
protected:
    void ThreeColumns() {
        SixNodes();
        Column(1, 1);
        Column(2, 3);
        Column(3, 4);
        OpenProject();
    }
    ArmKolMPage page{fields};
};

TEST_F(ColumnPageTest, CountThreeTwoThreeBringsRowThreeBack) {
    ThreeColumns();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmKolMPage::Activation::Shown);
    EXPECT_EQ(gShemView, SHEMVIEW_ARMKOLON);
    EXPECT_EQ(fields.items[kArmKolList][2], Cp("3. Км3 ( 4 )"));
    EXPECT_EQ(page.grid().MaxRows(), 2);
    fields.SetSelection(kArmKolSegments, 1);
    // List entry 0 means two segments and entry 1 three. The new count is applied in two steps:
    // StartEdit locks the cells while the edit is pending, and Apply rebuilds the rows.
    page.StartEdit();
    EXPECT_TRUE(page.EditPending());
    EXPECT_TRUE(page.grid().IsLocked(1, 1));
    page.Apply();
    ASSERT_EQ(page.grid().MaxRows(), 3);
    ASSERT_TRUE(page.grid().EditCell(1, 3, "6.5"));
    ASSERT_TRUE(page.grid().EditCell(7, 3, "15"));
    fields.SetSelection(kArmKolSegments, 0);
    page.StartEdit();
    page.Apply();
    EXPECT_EQ(page.grid().MaxRows(), 2);
    // The count drops, but the third segment's values are kept out of sight; with three segments
    // again 6.5 and 15 return.
    EXPECT_EQ(page.Current().segmentCount, 2);
    fields.SetSelection(kArmKolSegments, 1);
    page.StartEdit();
    page.Apply();
    EXPECT_EQ(page.grid().CellText(1, 3), "6.5");
    EXPECT_EQ(page.grid().CellText(7, 3), "15");
    EXPECT_EQ(page.Current().segments[2].node, 1);
}

TEST_F(ColumnPageTest, NewColumnDefaultsAndSaveKeepsEveryValue) {
    ThreeColumns();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmKolMPage::Activation::Shown);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gKolonArm[i].columnNumber, i + 1);
        EXPECT_EQ(gKolonArm[i].segmentCount, 2);
        EXPECT_EQ(gKolonArm[i].longClass, 3);
        EXPECT_EQ(gKolonArm[i].transClass, 1);
        EXPECT_FLOAT_EQ(gKolonArm[i].cover1, 20.0f);
        EXPECT_FLOAT_EQ(gKolonArm[i].cover2, 20.0f);
    }
    fields.SetSelection(kArmKolList, 1);
    page.ChangeColumn();
    EXPECT_EQ(gArmKolonCur, 1);
    ASSERT_TRUE(page.grid().EditCell(2, 1, "3.25"));
    fields.SetText(kArmKolCover2, "35");
    page.SetOption(1);
    // A project command (the save among them) stores the page's edits first.
    page.SaveBeforeCommand(false, false);
    // Read from the design group before the save, so this shows that the command hook itself
    // stored the edit.
    EXPECT_FLOAT_EQ(gDesign.GetGroup(1)->kolonArm[1].segments[0].as3, 3.25f);
    SaveAndReopen();
    EXPECT_FLOAT_EQ(gKolonArm[1].segments[0].as3, 3.25f);
    EXPECT_EQ(gKolonArm[1].segments[0].node, 3);
    EXPECT_FLOAT_EQ(gKolonArm[1].cover2, 35.0f);
    EXPECT_STREQ(gKolonArm[1].longClassText, "A-III");
    EXPECT_EQ(gInput.head.columnOption, 1);
}

TEST_F(ColumnPageTest, ADeletedColumnRowKeepsTheOthersAreas) {
    ThreeColumns();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmKolMPage::Activation::Shown);
    for (int i = 0; i < 3; ++i) {
        fields.SetSelection(kArmKolList, i);
        page.ChangeColumn();
        ASSERT_TRUE(page.grid().EditCell(1, 1, std::to_string(i + 1)));
    }
    ASSERT_TRUE(page.Leave(false, false));

    // Column 1's row is deleted: columns 2 and 3 move up one place.
    gInput.kolon[0] = gInput.kolon[1];
    gInput.kolon[1] = gInput.kolon[2];
    gInput.kolon[2] = KOLON{};
    gInput.head.columnRows = gInput.head.columnCount = 2;
    ASSERT_EQ(page.Activate(false), ArmKolMPage::Activation::Shown);
    // Records follow the column number, not the place: column 2's record moves from place 1 to 0
    // with its area 2, and the place left over is cleared.
    EXPECT_EQ(gKolonArm[0].columnNumber, 2);
    EXPECT_FLOAT_EQ(gKolonArm[0].segments[0].as1, 2.0f);
    EXPECT_EQ(gKolonArm[1].columnNumber, 3);
    EXPECT_FLOAT_EQ(gKolonArm[1].segments[0].as1, 3.0f);
    EXPECT_EQ(gKolonArm[2].columnNumber, 0);
    EXPECT_EQ(page.grid().CellText(1, 1), "2");
}

TEST_F(ColumnPageTest, CopyFromColumnsWithFewerOrNoSegments) {
    ThreeColumns();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmKolMPage::Activation::Shown);
    // Written past the grid: the 1.5 has to survive the switch to column 2, since the copy below
    // takes it from the record.
    gKolonArm[0].segments[0].as1 = 1.5f;
    gKolonArm[0].segments[1].sw = 20.0f;
    gKolonArm[1].segmentCount = 3;
    gKolonArm[1].segments[2].as1 = 9.0f;
    fields.SetSelection(kArmKolList, 1);
    page.ChangeColumn();
    ASSERT_EQ(page.grid().MaxRows(), 3);
    EXPECT_EQ(page.grid().CellText(1, 3), "9");
    fields.SetSelection(kArmKolCopyList, 0);
    page.CopyFrom();
    EXPECT_EQ(page.grid().CellText(1, 1), "1.5");
    EXPECT_EQ(page.grid().CellText(7, 2), "20");
    // The source has two segments and the target three; the row without a counterpart is zeroed,
    // so the old 9 does not remain.
    EXPECT_EQ(page.grid().CellText(1, 3), "0");
    gKolonArm[2].segmentCount = 0;  // a record without segments
    fields.SetSelection(kArmKolCopyList, 2);
    page.CopyFrom();
    EXPECT_EQ(page.grid().CellText(1, 1), "0");
    page.ReadPage();
    EXPECT_FLOAT_EQ(gKolonArm[1].segments[2].as1, 0.0f);
    // Copying leaves the node alone: column 2 stays on node 3 although the last source, column 3,
    // stands on node 4.
    EXPECT_EQ(gKolonArm[1].segments[0].node, 3);
}

TEST_F(ColumnPageTest, ASecondColumnWithTheSameNumberHasNoEntry) {
    SixNodes();
    Column(1, 1);
    Column(1, 3);
    OpenProject();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmKolMPage::Activation::Shown);
    // The second column is left out of the list, though its record still gets the number; the
    // default two segments go to the listed one.
    EXPECT_EQ(page.EntryCount(), 1);
    EXPECT_EQ(gKolonArm[1].columnNumber, 1);
    EXPECT_EQ(gKolonArm[1].segmentCount, 0);  // not defaulted
}

}  // namespace
