// The beam reinforcement page on the grid model: supports, segments, span grid, records.
#include "input/arm/balka_arm.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/strings.h"
#include "tests/arm/arm_fixture.h"

namespace {

// The page is built on the fixture's memory fields before SetUp clears the globals, so it holds no
// beams until a test adds rows, opens the project and calls Init and Activate, in that order.
class BeamPageTest : public FloorTest {
protected:
    // Beam 1 runs 1-2-3 (h 400), beam 2 runs 4-5-6 (h 200).
    void TwoBeams() {
        SixNodes();
        // Only the end nodes are given; node 2 lies on the line between them and is found by the
        // page, which lists "1 2 3 ".
        Beam(1, 1, 3, 400);
        Beam(2, 4, 6, 200);
        // Comes after the rows, because group 1 is created from gInput as it stands at this
        // moment.
        OpenProject();
    }
    ArmBalMPage page{fields};
};

// Follows typed values from the grid through Leave into group 1, out to a file and back onto the
// page.
TEST_F(BeamPageTest, SupportsOneThreeAndFourSegmentsReachTheProjectFile) {
    TwoBeams();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    EXPECT_EQ(gShemView, SHEMVIEW_ARMBALKA);
    EXPECT_EQ(fields.Text(kArmBalNodes), "1 2 3 ");
    EXPECT_EQ(fields.Text(kArmBalSupports), "1 2 3 ");
    // In a new record each node is a support, so nodes 1 2 3 give two spans, each with the default
    // three segments.
    EXPECT_EQ(page.grid().MaxRows(), 3 * 2);

    fields.SetText(kArmBalSupports, "1 3");
    page.StartEdit();
    EXPECT_TRUE(fields.Enabled(kArmBalApply));
    // Value cells are locked while an edit is pending, since Apply may change the number of rows.
    EXPECT_TRUE(page.grid().IsLocked(5, 1));
    fields.SetText(kArmBalSegments, "4");
    ASSERT_TRUE(page.Apply());
    EXPECT_FALSE(page.EditPending());
    EXPECT_FALSE(fields.Enabled(kArmBalApply));

    Grid& g = page.grid();
    // Supports 1 and 3 leave a single span, so four segments make four rows.
    ASSERT_EQ(g.MaxRows(), 4 * 1);
    EXPECT_EQ(g.CellText(1, 1), "1 - 3");
    // Columns 2 and 3 hold the ends of each segment. Four segments have the points 1, A, B, C, 3,
    // so row 1 runs from 1 to A, row 2 starts at A, row 3 ends at C and row 4 ends at node 3.
    EXPECT_EQ(g.CellText(2, 1), "1");
    EXPECT_EQ(g.CellText(3, 1), "A");
    EXPECT_EQ(g.CellText(2, 2), "A");
    EXPECT_EQ(g.CellText(3, 3), "C");
    EXPECT_EQ(g.CellText(3, 4), "3");
    EXPECT_EQ(g.CellText(4, 1), "");
    EXPECT_TRUE(g.IsLocked(3, 4));
    EXPECT_FALSE(g.EditCell(2, 2, "9"));
    // Columns 4, 5 and 7 go to as1, as2 and asw2, and the row gives the index within the span: row
    // 2 of column 5 becomes as2[1], row 4 of column 7 becomes asw2[3].
    ASSERT_TRUE(g.EditCell(4, 1, "2.5"));
    ASSERT_TRUE(g.EditCell(5, 2, "1.25"));
    ASSERT_TRUE(g.EditCell(7, 4, "0.8"));
    // The cover is not part of the pending edit; Leave picks it up from the field without an
    // Apply.
    fields.SetText(kArmBalCover1, "30");

    ASSERT_TRUE(page.Leave(false, false));
    const BALKAARM& stored = gDesign.GetGroup(1)->balkaArm[0];
    EXPECT_EQ(stored.supportCount, 2);
    EXPECT_EQ(stored.segments, 4);
    EXPECT_FLOAT_EQ(stored.spans[0].as1[0], 2.5f);
    // Leave keeps the records of both beams, not just the one on the page.
    EXPECT_EQ(gBalkaArmCount, 2);

    // The working copies are cleared on the way, so the values checked below can only come from
    // the file.
    SaveAndReopen();
    const BALKAARM& r = gBalkaArm[0];
    EXPECT_EQ(r.beamNumber, 1);
    EXPECT_EQ(r.nodeCount, 3);
    ASSERT_EQ(r.supportCount, 2);
    EXPECT_EQ(r.supportList[0], 1);
    EXPECT_EQ(r.supportList[1], 3);
    EXPECT_EQ(r.segments, 4);
    EXPECT_FLOAT_EQ(r.cover1, 30.0f);
    EXPECT_EQ(r.spans[0].startNode, 1);
    EXPECT_FLOAT_EQ(r.spans[0].as1[0], 2.5f);
    EXPECT_FLOAT_EQ(r.spans[0].as2[1], 1.25f);
    EXPECT_FLOAT_EQ(r.spans[0].asw2[3], 0.8f);
    // A cell left empty is stored as zero.
    EXPECT_FLOAT_EQ(r.spans[0].as1[1], 0.0f);
    EXPECT_EQ(gBalkaArm[1].beamNumber, 2);

    // The reopened records come back on the page as they were typed.
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    EXPECT_EQ(fields.Text(kArmBalSupports), "1 3 ");
    EXPECT_EQ(page.grid().CellText(4, 1), "2.5");
    EXPECT_EQ(page.grid().CellText(7, 4), "0.8");
}

// The range 3 to 10 is tested on the number as typed: 2.9999 and 10.0005 are refused although they
// would round to 3 and 10. An accepted fraction is not cut off, so 3.9995 becomes 4.
TEST_F(BeamPageTest, SegmentCountEdges) {
    TwoBeams();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    struct Case {
        const char* text;
        bool accepted;
        int stored;
    } cases[] = {{"2.9999", false, 3}, {"10.0005", false, 3}, {"", false, 3},
                 {"abc", false, 3},    {"3.9995", true, 4},   {"10", true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied for each case so that the box count below belongs to this Apply alone.
        ui.boxes.clear();
        const int spansBefore = page.SpanCount();
        const int supportsBefore = page.Current().supportCount;
        // The supports change together with the count, so a refused count would reveal a support
        // list that had been applied on its own.
        fields.SetText(kArmBalSupports, "1 3");
        fields.SetText(kArmBalSegments, c.text);
        page.StartEdit();
        EXPECT_EQ(page.Apply(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(page.Current().segments, c.stored);
            EXPECT_TRUE(ui.boxes.empty());
            EXPECT_EQ(page.grid().MaxRows(), c.stored);
        } else {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text, LoadStr(kMsgBadSegments));
            // The refused text is replaced by the count still in force.
            EXPECT_EQ(fields.Text(kArmBalSegments), std::to_string(page.Current().segments));
            // A refused count changes neither the supports nor the spans.
            EXPECT_EQ(page.Current().supportCount, supportsBefore);
            EXPECT_EQ(page.SpanCount(), spansBefore);
            EXPECT_TRUE(page.EditPending());
        }
        // Back to every node a support and three segments.
        fields.SetText(kArmBalSupports, "1 2 3");
        fields.SetText(kArmBalSegments, "3");
        // Works without another StartEdit, both after a refusal, where the edit is still pending,
        // and after an accepted count.
        ASSERT_TRUE(page.Apply());
    }
    // The message's first word ends with a Latin e.
    EXPECT_NE(std::string(LoadStr(kMsgBadSegments)).find(Cp("Неверно") + "e"), std::string::npos);
}

TEST_F(BeamPageTest, NewBeamDefaults) {
    TwoBeams();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    // The copy has a record for every beam, so the second beam can be checked without being
    // selected.
    const BALKAARM* c = page.copy();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c[i].segments, 3);
        EXPECT_EQ(c[i].longClass, 3);
        EXPECT_EQ(c[i].transClass, 1);
        EXPECT_EQ(c[i].longStandard, 1);
        EXPECT_EQ(c[i].transStandard, 1);
        EXPECT_EQ(c[i].beamKind, 0);
        EXPECT_EQ(c[i].supportCount, 3);
        EXPECT_STREQ(c[i].longClassText, "A-III");
        EXPECT_STREQ(c[i].transClassText, "A-I");
        EXPECT_EQ(std::string(c[i].longStandardText), Cp("ГОСТ 5781-82*"));
        EXPECT_FLOAT_EQ(c[i].rs, 3750.0f);
    }
    // The default cover depends on the beam height: 20 for h 400, 15 for h 200.
    EXPECT_FLOAT_EQ(c[0].cover1, 20.0f);  // h 400
    EXPECT_FLOAT_EQ(c[0].cover3, 20.0f);
    EXPECT_FLOAT_EQ(c[1].cover2, 15.0f);  // h 200
    EXPECT_EQ(c[0].spans[1].startNode, 2);
    // List selections count from 0 and stored classes from 1, so class 3 is selection 2.
    EXPECT_EQ(fields.Selection(kArmBalLongClass), 2);
    EXPECT_EQ(fields.items[kArmBalLongClass].size(), 7u);
    EXPECT_EQ(fields.items[kArmBalList][1], Cp("2. Бм2 (4-6)"));
}

TEST_F(BeamPageTest, SupportTexts) {
    SixNodes();
    // The beam row names only nodes 1 and 3, so renumbering the middle node does not break it.
    gInput.uzel[1].number = 20000;  // the middle node of beam 1 gets a large number
    Beam(1, 1, 3, 400);
    OpenProject();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    const BALKAARM& r = page.Current();
    std::vector<std::uint16_t> s;
    // The end nodes are added even when they are not typed, and the result follows the order along
    // the beam, not the numeric order.
    EXPECT_EQ(SupportsFromText("20000", r, &s), SupportText::Ok);
    EXPECT_EQ(s, (std::vector<std::uint16_t>{1, 20000, 3}));
    // Repeats are dropped and the typed order does not matter.
    EXPECT_EQ(SupportsFromText("3 3 20000 1", r, &s), SupportText::Ok);
    EXPECT_EQ(s, (std::vector<std::uint16_t>{1, 20000, 3}));
    EXPECT_EQ(SupportsFromText("5 6", r, &s), SupportText::Ok);  // no node of this beam
    EXPECT_EQ(s, (std::vector<std::uint16_t>{1, 3}));
    EXPECT_EQ(SupportsFromText("  ", r, &s), SupportText::Empty);
    EXPECT_EQ(SupportsFromText("1 x 3", r, &s), SupportText::Unreadable);

    // A text that cannot be read is reported and keeps the edit pending.
    fields.SetText(kArmBalSupports, "1 x 3");
    page.StartEdit();
    EXPECT_FALSE(page.Apply());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(Cp("балки Б1")), std::string::npos);
    EXPECT_TRUE(page.EditPending());
    EXPECT_EQ(page.Current().supportCount, 3);
    fields.SetText(kArmBalSupports, "");
    // The edit is still pending from the refusal above, so no new StartEdit is needed.
    EXPECT_FALSE(page.Apply());
    EXPECT_EQ(ui.boxes.back().text, Cp("Отсутствует список опорных узлов балки Б1"));
}

// Two matching rules are at work: Apply carries span values over by position, while the rebuild in
// Activate looks for the same start node.
TEST_F(BeamPageTest, InsertedSupportKeepsValuesByPositionRebuildByStartNode) {
    TwoBeams();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    fields.SetText(kArmBalSupports, "1 3");
    page.StartEdit();
    ASSERT_TRUE(page.Apply());
    ASSERT_TRUE(page.grid().EditCell(4, 1, "7"));
    fields.SetText(kArmBalSupports, "1 2 3");
    page.StartEdit();
    ASSERT_TRUE(page.Apply());
    // Span 0 keeps its values; it now runs 1 - 2.
    EXPECT_EQ(page.grid().CellText(1, 1), "1 - 2");
    EXPECT_EQ(page.grid().CellText(4, 1), "7");
    // With three segments per span, row 4 is the first row of the second span.
    EXPECT_EQ(page.grid().CellText(1, 4), "2 - 3");
    ASSERT_TRUE(page.grid().EditCell(4, 4, "5"));
    ASSERT_TRUE(page.Leave(false, false));

    // A rebuild matches spans by their start node: dropping support 2 keeps span 1-...
    gBalkaArm[0].supportCount = 2;
    // The list 1 2 3 becomes 1 3. The change is made in gBalkaArm after Leave, because Activate
    // rebuilds the page's copy from there.
    gBalkaArm[0].supportList[1] = 3;
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    EXPECT_EQ(page.Current().supportCount, 2);
    EXPECT_FLOAT_EQ(page.Current().spans[0].as1[0], 7.0f);
}

// Both beams have number 1, so a lookup by number alone would give both the first record. Each old
// record is used once, in order: the first beam gets 5 segments, the second 7.
TEST_F(BeamPageTest, BeamsSharingANumberTakeTheirOldRecordsInOrder) {
    SixNodes();
    Beam(1, 1, 3, 400);
    Beam(1, 4, 6, 400);
    OpenProject();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    // The two beams share one entry in the page's list.
    EXPECT_EQ(page.EntryCount(), 1);
    ASSERT_TRUE(page.Leave(false, false));
    gBalkaArm[0].segments = 5;
    gBalkaArm[1].segments = 7;
    gBalkaArm[1].meshFlag = 1;

    std::vector<std::uint16_t> buffer;
    auto target = std::make_unique<BALKAARM[]>(kMaxElements);
    RegenerateWorkingArrays(gInput);
    ASSERT_EQ(RebuildBalkaArm(gBalka, gUzel, buffer, gInput, gBalkaArm, target.get()), 0);
    EXPECT_EQ(target[0].segments, 5);
    EXPECT_EQ(target[1].segments, 7);
    EXPECT_EQ(target[1].meshFlag, 1);
    // Must run while the array still exists; the unique_ptr then releases the array itself.
    FreeBalkaArmCopy(target.get());
}

// Values out of range in old records are replaced by the defaults of a new beam during the
// rebuild: 40 segments become 3, class 9 becomes 3, and a zero cover becomes 20 for h 400.
TEST_F(BeamPageTest, DamagedOldRecordsAreMadeSafe) {
    TwoBeams();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    ASSERT_TRUE(page.Leave(false, false));
    gBalkaArm[0].segments = 40;  // more points than a span holds
    gBalkaArm[0].longClass = 9;  // beyond the catalogue
    gBalkaArm[0].cover2 = 0;
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    EXPECT_EQ(page.Current().segments, 3);
    EXPECT_EQ(page.Current().longClass, 3);
    EXPECT_FLOAT_EQ(page.Current().cover2, 20.0f);
}

TEST_F(BeamPageTest, CopyFromABeamWithFewerSpansZeroesTheRest) {
    TwoBeams();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    // Beam 1: one span 1-3 with a value; beam 2: two spans.
    fields.SetText(kArmBalSupports, "1 3");
    page.StartEdit();
    ASSERT_TRUE(page.Apply());
    ASSERT_TRUE(page.grid().EditCell(4, 2, "3.5"));
    fields.SetSelection(kArmBalList, 1);
    // Switching beams first keeps what was typed for beam 1; the 3.5 copied later comes from its
    // record.
    page.ChangeBeam();
    EXPECT_EQ(gArmBalkaCur, 1);
    EXPECT_EQ(fields.Text(kArmBalSupports), "4 5 6 ");
    EXPECT_EQ(page.SpanCount(), 2);
    // Row 4 is the first row of span 2, so this is spans[1].asw1[0], a value the copy has to
    // overwrite.
    ASSERT_TRUE(page.grid().EditCell(6, 4, "9"));

    // Copying is refused while an edit is pending.
    page.StartEdit();
    fields.SetSelection(kArmBalCopyList, 0);
    page.CopyFrom();
    EXPECT_EQ(page.grid().CellText(4, 2), "");
    ASSERT_TRUE(page.Apply());

    fields.SetSelection(kArmBalCopyList, 0);
    page.CopyFrom();
    EXPECT_EQ(page.grid().CellText(4, 2), "3.5");
    // Copied zeros appear as "0", whereas the cells of a new beam are empty.
    EXPECT_EQ(page.grid().CellText(4, 1), "0");
    EXPECT_EQ(page.grid().CellText(6, 4), "0");  // span 2 zeroed and shown as "0"
    ASSERT_TRUE(page.ReadPage());
    EXPECT_FLOAT_EQ(page.Current().spans[0].as1[1], 3.5f);
    EXPECT_FLOAT_EQ(page.Current().spans[1].asw1[0], 0.0f);
    // Only the reinforcement values are copied; the span keeps its own start node.
    EXPECT_EQ(page.Current().spans[1].startNode, 5);
}

TEST_F(BeamPageTest, ClassChangeResetsItsStandard) {
    TwoBeams();
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    fields.SetSelection(kArmBalTransClass, 5);  // A-VI with two standards
    // Refills the list of standards for the new class, so it has to come before a standard is
    // selected.
    page.ChangeClass(kArmBalTransClass);
    ASSERT_EQ(fields.items[kArmBalTransStandard].size(), 2u);
    fields.SetSelection(kArmBalTransStandard, 1);
    ASSERT_TRUE(page.ReadPage());
    EXPECT_EQ(page.Current().transClass, 6);
    EXPECT_EQ(page.Current().transStandard, 2);
    EXPECT_EQ(std::string(page.Current().transStandardText), Cp("ТУ 14-1-4235-87"));
    EXPECT_FLOAT_EQ(page.Current().rsw, 8300.0f);
    fields.SetSelection(kArmBalTransClass, 0);
    page.ChangeClass(kArmBalTransClass);
    // Standard 2 was in force. The class change puts it back to 1 in the record at once, without a
    // ReadPage.
    EXPECT_EQ(page.Current().transStandard, 1);
    EXPECT_EQ(fields.Selection(kArmBalTransStandard), 0);
}

TEST_F(BeamPageTest, NothingToShowSendsTheSheetToTheBeamPage) {
    SixNodes();
    OpenProject();
    EXPECT_FALSE(page.Init());
    EXPECT_EQ(page.Activate(false), ArmBalMPage::Activation::ToBeamPage);
    Beam(1, 1, 3, 400);
    // With true passed, the sheet is sent to the beam page even though the input now has a beam.
    EXPECT_EQ(page.Activate(true), ArmBalMPage::Activation::ToBeamPage);
    // Nothing was rebuilt, so leaving stores nothing over the group's records.
    gDesign.modified = 0;
    EXPECT_TRUE(page.Leave(false, false));
    EXPECT_EQ(gDesign.modified, 0);
}

// Node 99 does not exist, and this one beam is enough to refuse the whole page, although beam 1 is
// complete.
TEST_F(BeamPageTest, ABeamWhoseNodesCannotBeListedRefusesThePage) {
    SixNodes();
    Beam(1, 1, 3, 400);
    Beam(2, 4, 99, 400);  // end node missing
    OpenProject();
    page.Init();
    EXPECT_EQ(page.Activate(false), ArmBalMPage::Activation::Refused);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, LoadStr(kMsgBeamInputErrors));
}

}  // namespace
