// The element pages on the grid model: reading on leaving, the reinforcement pages, the edit and
// project commands, node creation and the apply path.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "input/pages/element_page.h"
#include "pages_fake_host.h"
#include "platform/grid.h"
#include "platform/testing/scripted_ui.h"

namespace {

void Row(Grid& grid, int row, std::initializer_list<const char*> cells) {
    int col = 1;
    for (const char* text : cells) grid.SetCellText(col++, row, text);
}

struct PagesTest : ::testing::Test {
    ScriptedUi ui;
    FakeHost host;
    void SetUp() override { ResetProjectState(); }
    void TearDown() override { FreeWorkingArrays(); }
};

TEST_F(PagesTest, NodeAndBeamGridsGoIntoTheInputBlockOnLeaving) {
    ElementPage nodes(ElementKind::Uzel, host);
    nodes.Create(600);
    nodes.SetActive();
    Grid& g = nodes.GetGrid();
    // A generator row (node 1 repeated twice), empty rows between the entered rows.
    Row(g, 1, {"1", "2", "1", "0", "0"});
    Row(g, 3, {"0", "0", "4", "0", "6"});
    Row(g, 5, {"0", "0", "9", "1", "1"});
    ASSERT_TRUE(nodes.KillActive());
    EXPECT_EQ(gInput.head.nodeRows, 3);
    EXPECT_EQ(gInput.head.nodeCount, 4);  // 1·2 from the generator row, 1 from each other row
    EXPECT_EQ(gInput.uzel[1].number, 4);
    EXPECT_FLOAT_EQ(gInput.uzel[1].y, 6.0f);
    EXPECT_EQ(gDesign.GetGroup(1)->input.head.nodeRows, 3);  // stored into the group

    ElementPage beams(ElementKind::Balka, host);
    beams.Create(600);
    beams.SetActive();
    ASSERT_NE(gUzel, nullptr);  // working nodes regenerated on activation

    Row(beams.GetGrid(), 1, {"0", "0", "1", "1", "4", "500", "300"});
    ASSERT_TRUE(beams.KillActive());
    EXPECT_EQ(gInput.head.beamRows, 1);
    EXPECT_EQ(gInput.beamGenCount, 1);
    EXPECT_EQ(gInput.balka[0].endNode, 4);
    EXPECT_EQ(host.added, std::vector<ArmPageKind>{ArmPageKind::BalM});
    ASSERT_NE(gBalka, nullptr);  // the beam page rebuilds the working beams on leaving
    EXPECT_EQ(gBalka[0].startNode, 1);
}

TEST_F(PagesTest, ACommaOrAStrayCharacterIsRefusedAndKeepsThePage) {
    ElementPage nodes(ElementKind::Uzel, host);
    nodes.Create(600);
    nodes.SetActive();
    Row(nodes.GetGrid(), 1, {"0", "0", "1", "2,5", "0"});
    EXPECT_FALSE(nodes.KillActive());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("2,5"), std::string::npos);
    EXPECT_EQ(gInput.head.nodeRows, 0);
    nodes.GetGrid().SetCellText(4, 1, "3a");
    EXPECT_FALSE(nodes.KillActive());
    nodes.GetGrid().SetCellText(4, 1, " 2.5 ");
    EXPECT_TRUE(nodes.KillActive());
    EXPECT_FLOAT_EQ(gInput.uzel[0].x, 2.5f);
}

TEST_F(PagesTest, ReinforcementPagesFollowTheRowsAndGoAtTheNextActivation) {
    gInput.head.nodeRows = gInput.head.nodeCount = 1;
    gInput.uzel[0].number = 1;
    ElementPage beams(ElementKind::Balka, host);
    beams.Create(600);
    beams.SetActive();
    Row(beams.GetGrid(), 1, {"0", "0", "1", "1", "1", "500", "300"});
    ASSERT_TRUE(beams.KillActive());
    ASSERT_TRUE(host.HasArmPage(ArmPageKind::BalM));

    // The rows are gone: the page stays until the beam page is next activated, then box 47.
    beams.SetActive();
    beams.GetGrid().ClearData();
    ASSERT_TRUE(beams.KillActive());
    EXPECT_TRUE(host.HasArmPage(ArmPageKind::BalM));
    EXPECT_EQ(gArmBalMRemove, 1);
    host.posted.clear();
    beams.SetActive();
    EXPECT_FALSE(host.HasArmPage(ArmPageKind::BalM));
    EXPECT_EQ(gArmBalMRemove, 0);
    ASSERT_TRUE(host.WasPosted(kCmdShowRemovedBox));
    host.RunPosted();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
}

TEST_F(PagesTest, PagesWithoutNodesSendTheUserToTheNodePage) {
    ElementPage columns(ElementKind::Kolon, host);
    columns.Create(600);
    EXPECT_EQ(gNoUzelData, 1);
    host.RunPosted();  // 2002 posts 2001, which selects the node page
    EXPECT_EQ(host.selectedPages, std::vector<int>{1});
    EXPECT_TRUE(columns.KillActive());  // nothing is read while there are no nodes

    ElementPage nodes(ElementKind::Uzel, host);
    nodes.Create(600);
    nodes.SetActive();
    EXPECT_EQ(gNoUzelData, 0);
    host.RunPosted();
    ASSERT_EQ(ui.boxes.size(), 1u);  // "Отсутствуют данные по узлам."
}

TEST_F(PagesTest, ApplyPostsTheDesignRunAndKeepsTheSheetOpen) {
    ElementPage nodes(ElementKind::Uzel, host);
    nodes.Create(600);
    EXPECT_FALSE(nodes.Apply());
    ASSERT_TRUE(host.WasPosted(kCmdStartDesign));
    host.RunPosted();
    EXPECT_EQ(host.designRuns, 1);
}

TEST_F(PagesTest, EditCommandsActOnTheSelectedBlock) {
    ElementPage nodes(ElementKind::Uzel, host);
    nodes.Create(600);
    nodes.SetActive();
    Grid& g = nodes.GetGrid();
    for (int r = 1; r <= 4; ++r) Row(g, r, {"0", "0", std::to_string(r).c_str(), "1", "2"});
    // A block of cells is not deleted.
    g.SetSelectBlock({2, 2, 3, 3});
    nodes.Command(kGridDeleteRows);
    EXPECT_EQ(g.CellText(3, 2), "2");
    // Whole rows 2..3 are deleted and the rows below move up; the row count stays.
    g.SetSelectBlock({0, 2, 0, 3});
    nodes.Command(kGridDeleteRows);
    EXPECT_EQ(g.CellText(3, 2), "4");
    EXPECT_EQ(g.MaxRows(), 500);
    // Insert before the block's first row.
    g.SetSelectBlock({3, 1, 3, 1});
    nodes.Command(kGridInsertRow);
    EXPECT_EQ(g.CellText(3, 1), "");
    EXPECT_EQ(g.CellText(3, 2), "1");
    // Clear from the block's first column through the last column.
    g.SetSelectBlock({4, 2, 4, 2});
    nodes.Command(kGridClearBlock);
    EXPECT_EQ(g.CellText(3, 2), "1");
    EXPECT_EQ(g.CellText(4, 2), "");
    EXPECT_EQ(g.CellText(5, 2), "");
}

TEST_F(PagesTest, NodesFromTheAxesAfterAConfirmation) {
    gOsi.hCount = 3;
    gOsi.vCount = 4;
    for (int i = 0; i < 3; ++i) gOsi.hCoords[i] = 6.0f * i;
    for (int i = 0; i < 4; ++i) gOsi.vCoords[i] = 3.0f * i;
    ElementPage nodes(ElementKind::Uzel, host);
    nodes.Create(600);
    EXPECT_TRUE(nodes.NodeCreationEnabled());
    nodes.Command(kCmdCreateNodes);
    EXPECT_TRUE(ui.boxes.empty());  // no nodes yet: no question
    EXPECT_EQ(gInput.head.nodeCount, 12);
    EXPECT_EQ(nodes.GetGrid().CellText(3, 12), "12");
    EXPECT_EQ(nodes.GetGrid().CellText(4, 2), "3");  // along the first horizontal axis
    ui.answers.push_back(IDCANCEL);
    gOsi.vCount = 2;
    nodes.Command(kCmdCreateNodes);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].buttons, BoxButtons::OkCancel);
    EXPECT_EQ(gInput.head.nodeCount, 12);  // refused
}

TEST_F(PagesTest, AfterClosingTheProjectThePageIsLeftWithoutReading) {
    ElementPage nodes(ElementKind::Uzel, host);
    nodes.Create(600);
    nodes.SetActive();
    Row(nodes.GetGrid(), 1, {"0", "0", "1", "1", "1"});
    host.menuResult = 0;
    nodes.Command(3005);
    EXPECT_EQ(host.menuCommands, std::vector<int>{3005});
    EXPECT_EQ(nodes.LeaveFlag(), 2);
    EXPECT_EQ(gSheetLastCommand, 3005);
    std::memset(static_cast<void*>(&gInput), 0, sizeof gInput);  // the next project
    EXPECT_TRUE(nodes.KillActive());
    EXPECT_EQ(gInput.head.nodeRows, 0);
    // A refused command forgets itself.
    host.menuResult = 1;
    nodes.SetActive();
    nodes.Command(3002);
    EXPECT_EQ(gSheetLastCommand, 0);
    EXPECT_EQ(nodes.LeaveFlag(), 0);
}

TEST_F(PagesTest, AReloadWritesEveryStoredRowOfTheKind) {
    gInput.head.holeRows = 1;
    gInput.dira[0].slab = 3;
    gInput.dira[499].slab = 9;
    gDesign.StoreInput(1, gInput);
    Grid grid(8, 500);
    grid.SetCellText(1, 1, "old");
    EXPECT_EQ(ReloadElementGrid(ElementKind::Dira, 1, grid), 1);
    EXPECT_EQ(grid.CellText(3, 1), "3");
    EXPECT_EQ(grid.CellText(1, 1), "0");
    EXPECT_EQ(grid.CellText(3, 500), "9");
    EXPECT_EQ(ReloadElementGrid(ElementKind::Dira, 2, grid), 1);  // no such group: unchanged
    EXPECT_EQ(grid.CellText(3, 1), "3");
}

TEST_F(PagesTest, TheCheckReportsAWrongNodeAndEnablesTheMessagesButton) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zem_sheet_check";
    std::filesystem::create_directories(dir);
    std::snprintf(gResultPath, sizeof gResultPath, "%s", (dir / "FLOOR.F95").string().c_str());
    gInput.head.nodeRows = gInput.head.nodeCount = 2;
    gInput.uzel[0] = UZEL{0, 0, 1, 0.0f, 0.0f, 0, 0, 0, 0, {}};
    gInput.uzel[1] = UZEL{0, 0, 2, 6.0f, 0.0f, 0, 0, 0, 0, {}};
    ElementPage beams(ElementKind::Balka, host);
    beams.Create(600);
    beams.SetActive();
    Row(beams.GetGrid(), 1, {"0", "0", "1", "1", "9", "500", "300"});  // node 9 does not exist
    beams.Command(kCmdReadAndCheck);
    EXPECT_EQ(host.messagesButton, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "FLOOR.P95"));
    EXPECT_FALSE(ui.boxes.empty());  // "Есть ошибки в исходных данных."
    EXPECT_EQ(host.views.back(), 2);
    std::filesystem::remove_all(dir);
    gResultPath[0] = '\0';
}

}  // namespace
