// The state table of the project commands: start, after a project was opened, after it closed.
#include "app/menu_state.h"

#include "menu_fixture.h"

namespace {

// Expected state of commands 3001..3025 (index 0 is 3001).
using Row = std::array<int, 25>;

Row Table() {
    Row r{};
    // gMenuState is indexed by command minus 3000, so r[0] is entry 1 (3001) and r[24] is entry 25
    // (3025).
    for (int i = 0; i < 25; ++i) r[i] = gMenuState[i + 1];
    return r;
}

TEST_F(MenuTest, MenuStateTable) {
    //                 3001        3005        3010           3015           3020           3025
    const Row start = {1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1};
    // Differs from the start row in five places: 3003, 3004, 3005 and 3015 become 1, and 3014
    // becomes 0.
    const Row open = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1};
    const Row closed = {1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1};

    // Fills the table with a value no row expects, so an entry the reset fails to write shows up.
    std::memset(gMenuState, 7, sizeof gMenuState);
    ResetMenuState();
    EXPECT_EQ(Table(), start);
    EXPECT_EQ(gMenuState[0], 0);
    EXPECT_EQ(gMenuState[26], 0);
    EXPECT_EQ(gMenuState[99], 0);
    EXPECT_EQ(w_.menuApplied, 1);

    SetMenuStateProjectOpen();
    EXPECT_EQ(Table(), open);
    SetMenuStateProjectClosed();
    EXPECT_EQ(Table(), closed);

    // Entries the close leaves alone keep what they had ("-" in the table).
    gMenuState[3017 - 3000] = 2;
    gMenuState[3006 - 3000] = 0;
    SetMenuStateProjectClosed();
    EXPECT_EQ(gMenuState[17], 2);
    EXPECT_EQ(gMenuState[6], 0);
    // Opening writes 1 over the 2 in 3017 but does not touch 3006, whose 0 survives both calls.
    SetMenuStateProjectOpen();
    EXPECT_EQ(gMenuState[17], 1);
    EXPECT_EQ(gMenuState[6], 0);
    // One reset, two opens and two closes, each applied to the menu once.
    EXPECT_EQ(w_.menuApplied, 5);
}

TEST_F(MenuTest, CommandsLeaveTheMenuInTheirStates) {
    WriteFolders();
    ResetMenuState();
    ui_.fileChoices.push_back(in_ + "/floor");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    // 3003, 3014 and 3015 are among the entries that differ between the open and closed rows, so
    // they show which state the command left.
    EXPECT_EQ(gMenuState[3003 - 3000], 1);
    EXPECT_EQ(gMenuState[3014 - 3000], 0);
    EXPECT_EQ(gMenuState[3015 - 3000], 1);
    MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
    EXPECT_EQ(gMenuState[3003 - 3000], 0);
    EXPECT_EQ(gMenuState[3014 - 3000], 1);
    EXPECT_EQ(gMenuState[3015 - 3000], 0);
}

}  // namespace
