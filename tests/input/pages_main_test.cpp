// The main input page on its models: defaults, the concrete class rules, the diameter tables and
// leaving the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/commands.h"
#include "input/pages/main_page.h"
#include "pages_fake_host.h"
#include "platform/testing/scripted_ui.h"

namespace {

// Drives the main page as a user would, through its change handlers and commands, and compares its
// combos and lists with the global input record. Edits of the diameter list stay in the page until
// an apply command writes them to the tables. The page works on globals, so each test starts from
// a reset project with one group. Calls on the sheet land in the fake host, and message boxes in
// the scripted UI.
struct MainPageTest : ::testing::Test {
    ScriptedUi ui;
    FakeHost host;
    void SetUp() override { ResetProjectState(); }
    void TearDown() override { FreeWorkingArrays(); }
};

// Counts the non-zero flags. The reference to an array lets the compiler refuse a row that is not
// 25 entries long.
int Count(const std::int16_t (&row)[25]) {
    int n = 0;
    for (std::int16_t f : row) n += f != 0;
    return n;
}

TEST_F(MainPageTest, ANewProjectShowsB20HeavyAndTheFirstGrades) {
    // SetUp has already made a group, so the state is reset again without one. The two flags are
    // set after the reset, which would clear the first of them.
    ResetProjectState(false);
    gNoUzelData = 1;
    gDrawingsOpen = 1;
    MainPage page(host);
    page.Init();
    // The sheet starts with no pending node redirect and no drawings window.
    EXPECT_EQ(gNoUzelData, 0);
    EXPECT_EQ(gDrawingsOpen, 0);
    EXPECT_EQ(page.Combo(409).items.size(), 13u);
    EXPECT_EQ(page.Combo(409).items[page.Combo(409).selected], "B20");
    EXPECT_EQ(page.Combo(403).selected, 0);
    EXPECT_FALSE(page.Combo(404).enabled);
    EXPECT_TRUE(page.Combo(404).items.empty());
    for (int id = 405; id <= 408; ++id) EXPECT_EQ(page.Combo(id).selected, 0) << id;
    // Every class starts with all its catalogue diameters for the whole floor.
    const int count = static_cast<int>(CatalogueDiameters(1).size());
    // An empty catalogue would let the count comparisons below pass as 0 == 0.
    ASSERT_GT(count, 0);
    EXPECT_EQ(Count(gInput.head.slabDiameters[0]), count);
    EXPECT_EQ(Count(gInput.head.beamDiameters[0]), count);
    // Mode 1 means one table for the whole floor and goes with four element choices; mode 0 goes
    // with three.
    EXPECT_EQ(gInput.head.classTableMode[0], 1);
    EXPECT_EQ(page.Combo(402).items.size(), 4u);
    EXPECT_EQ(page.allowed.items.size(), static_cast<size_t>(count));
    EXPECT_FALSE(page.applyFloorEnabled);
    // The group is created the first time the page is left with a project open.
    EXPECT_EQ(gDesign.groupCount, 0);
    EXPECT_TRUE(page.KillActive());
    EXPECT_EQ(gDesign.groupCount, 1);
    EXPECT_EQ(gDesign.GetGroup(1)->input.head.concreteClass, 5);
}

TEST_F(MainPageTest, LightweightConcreteTopsOutAtB40) {
    MainPage page(host);
    page.Init();
    // Index 9 lies beyond the nine lightweight entries (0 to 8), so the change of kind has to move
    // the selection back to the last one, B40.
    page.Select(409, 9);  // B45
    page.OnKindChanged(1);
    EXPECT_EQ(page.Combo(409).items.size(), 9u);
    EXPECT_EQ(page.Combo(409).items[page.Combo(409).selected], "B40");
    EXPECT_TRUE(page.Combo(404).enabled);
    EXPECT_EQ(page.Combo(404).items.size(), 13u);
    page.OnDensityChanged(3);
    // Stored grades count from 1 while combo indexes count from 0: index 3 is stored as 4, and
    // below B40 at index 8 becomes class 9 and kind index 1 becomes 2.
    EXPECT_EQ(gInput.head.densityGrade, 4);
    page.StoreMainPage();
    EXPECT_EQ(gInput.head.concreteClass, 9);
    EXPECT_EQ(gInput.head.concreteKind, 2);
    page.OnKindChanged(0);
    EXPECT_FALSE(page.Combo(404).enabled);
    EXPECT_EQ(page.Combo(409).items.size(), 13u);
}

TEST_F(MainPageTest, AnEmptiedClassBecomesAllAllowedWhenApplied) {
    MainPage page(host);
    page.Init();
    const int count = static_cast<int>(CatalogueDiameters(1).size());
    page.Command(kMainRemoveAll);
    EXPECT_TRUE(page.allowed.items.empty());
    EXPECT_EQ(Count(gInput.head.slabDiameters[0]), count);  // nothing applied yet
    // Applying an empty list sets every catalogue flag instead of clearing them, so the class is
    // not left without diameters.
    page.Command(kMainApplyFloor);
    EXPECT_EQ(Count(gInput.head.slabDiameters[0]), count);
    EXPECT_EQ(Count(gInput.head.beamDiameters[0]), count);
    EXPECT_EQ(Count(gInput.head.columnDiameters[0]), count);
}

TEST_F(MainPageTest, ApplyingToBeamsOnlySplitsTheTables) {
    MainPage page(host);
    page.Init();
    const int count = static_cast<int>(CatalogueDiameters(1).size());
    page.OnElementChanged(2);  // "Балки" in the four-entry combo
    EXPECT_EQ(page.ElementChoice(), 2);
    // The selection flags run parallel to the items and need the same length before single entries
    // are marked.
    page.allowed.selected.assign(page.allowed.items.size(), false);
    page.allowed.selected[0] = true;
    page.allowed.selected[1] = true;
    page.Command(kMainRemoveSelected);
    EXPECT_EQ(page.allowed.items.size(), static_cast<size_t>(count - 2));
    page.Command(kMainApplyKind);
    EXPECT_EQ(gInput.head.classTableMode[0], 0);
    EXPECT_TRUE(page.applyFloorEnabled);
    // With separate tables the combo loses its first entry, so beams move from index 2 to 1.
    // ElementChoice evens this out: it gives 2 for beams in both forms, and index 0 of the short
    // list gives 1.
    EXPECT_EQ(page.Combo(402).items.size(), 3u);
    EXPECT_EQ(page.Combo(402).selected, 1);
    EXPECT_EQ(Count(gInput.head.beamDiameters[0]), count - 2);
    // Flags keep their catalogue positions: removing the first diameter zeroes slot 0 and does not
    // shift the others down.
    EXPECT_EQ(gInput.head.beamDiameters[0][0], 0);
    EXPECT_EQ(Count(gInput.head.slabDiameters[0]), count);
    EXPECT_EQ(Count(gInput.head.columnDiameters[0]), count);
    // Edits not applied never reach the tables; a change of element reloads its table.
    page.Command(kMainAddAll);
    page.OnElementChanged(0);  // slabs in the three-entry combo
    EXPECT_EQ(page.ElementChoice(), 1);
    page.OnElementChanged(1);
    // The add-all edit was dropped by going to slabs and back; had it survived, the list would
    // hold all diameters again.
    EXPECT_EQ(page.allowed.items.size(), static_cast<size_t>(count - 2));
    // Whole floor again copies the edited flags into all three tables.
    page.Command(kMainApplyFloor);
    EXPECT_EQ(gInput.head.classTableMode[0], 1);
    EXPECT_EQ(Count(gInput.head.slabDiameters[0]), count - 2);
    EXPECT_EQ(Count(gInput.head.columnDiameters[0]), count - 2);
    EXPECT_EQ(page.Combo(402).items.size(), 4u);
}

TEST_F(MainPageTest, AClassChangeShowsItsOwnCatalogue) {
    MainPage page(host);
    page.Init();
    page.OnBarClassChanged(2);
    EXPECT_EQ(page.CurrentClass(), 2);
    // The handler takes a combo index from 0, the catalogue a class number from 1, hence 2 here
    // and 3 there.
    EXPECT_EQ(page.catalogue.items.size(), CatalogueDiameters(3).size());
    ASSERT_FALSE(page.catalogue.items.empty());
    // A reverse search limited to position 0 can match only at the start, so this is a prefix
    // test.
    EXPECT_EQ(page.catalogue.items[0].rfind(" d = ", 0), 0u);
    EXPECT_NE(page.catalogue.items[0].find(" mm"), std::string::npos);
}

TEST_F(MainPageTest, LeavingWithoutAProjectKeepsThePageAndFreesItsBuffersOnce) {
    MainPage page(host);
    page.Init();
    gProjectOpen = 0;
    EXPECT_FALSE(page.KillActive());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_FALSE(page.HasBuffers());
    // The page stays active and is left again: nothing is freed twice.
    EXPECT_FALSE(page.KillActive());
    gExitRequest = 1;
    EXPECT_TRUE(page.KillActive());
    // The two refused leaves showed one box each. The leave during an exit request succeeded
    // without a third.
    EXPECT_EQ(ui.boxes.size(), 2u);
    // An activation that stops early (a project command replaced the project) then a leave.
    gProjectOpen = 1;
    gSheetLastCommand = 3002;
    page.SetActive();
    // The early stop is seen from the posted sheet command; the leave that follows must cope with
    // an activation that did not run to its end.
    EXPECT_EQ(host.sheetCommands, std::vector<int>{3006});
    EXPECT_TRUE(page.KillActive());
    EXPECT_FALSE(page.HasBuffers());
}

TEST_F(MainPageTest, ReinforcementPagesFollowTheGrids) {
    gInput.head.nodeRows = 2;
    gInput.head.beamRows = 1;
    // Group 1 gets the same row counts as gInput before the page starts.
    gDesign.StoreInput(1, gInput);
    MainPage page(host);
    page.Init();
    EXPECT_TRUE(host.HasArmPage(ArmPageKind::BalM));
    EXPECT_FALSE(host.HasArmPage(ArmPageKind::Plit));
    EXPECT_FALSE(host.HasArmPage(ArmPageKind::KolM));
    // The beam row is still there, yet the page goes: it needs both nodes and beams. The stored
    // group still has two node rows, so activation goes by gInput.
    gInput.head.nodeRows = 0;
    page.SetActive();
    EXPECT_FALSE(host.HasArmPage(ArmPageKind::BalM));
}

TEST_F(MainPageTest, ApplyPostsTheDesignRun) {
    MainPage page(host);
    page.Init();
    // Apply only queues the command and returns false. The design starts when the page receives
    // 999 back from the queue.
    EXPECT_FALSE(page.Apply());
    ASSERT_TRUE(host.WasPosted(999));
    host.RunPosted();
    EXPECT_EQ(host.designRuns, 1);
}

TEST_F(MainPageTest, ActivationWithAModifiedProjectDeletesTheOldResults) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zem_sheet_results";
    std::filesystem::create_directories(dir);
    const std::filesystem::path results = dir / "FLOOR.F95";
    std::snprintf(gResultPath, sizeof gResultPath, "%s", results.string().c_str());
    MainPage page(host);
    page.Init();
    // Written after Init, so only the activations below can account for its removal. The temporary
    // stream closes at the end of the statement, leaving no open handle on the file.
    std::ofstream(results) << "old";
    gDesign.modified = 0;
    page.SetActive();
    EXPECT_TRUE(std::filesystem::exists(results));
    gDesign.modified = 1;
    page.SetActive();
    EXPECT_FALSE(std::filesystem::exists(results));
    std::filesystem::remove_all(dir);
    // TearDown does not touch the path, so it is cleared here.
    gResultPath[0] = '\0';
}

}  // namespace
