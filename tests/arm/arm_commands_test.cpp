// Project commands of the reinforcement and axes pages: what is stored first and the leave flag.
#include "input/arm/arm_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "input/arm/balka_arm.h"
#include "input/arm/osi_tables.h"
#include "input/pages/sheet_host.h"
#include "input/pages/sheet_state.h"
#include "tests/arm/arm_fixture.h"

namespace {

// A sheet whose main menu answers from `answer` and runs `onCommand` when a command arrives.
class FakeSheetHost : public SheetHost {
public:
    bool HasArmPage(ArmPageKind) override { return false; }
    void AddArmPage(ArmPageKind) override {}
    void RemoveArmPage(ArmPageKind) override {}
    void PostCommand(PageLogic&, int) override {}
    void SelectPage(int) override {}
    void EnableMessagesButton(bool enable) override { messagesButton = enable; }
    void ShowScheme(bool) override {}
    void SetSchemeView(int) override {}
    void InvalidateScheme() override {}
    void SaveSheetPosition() override {}
    void StartDesign() override {}
    int MenuCommand(int command) override {
        commands.push_back(command);
        if (onCommand) onCommand();
        return answer;
    }
    void ShowHelp(int) override {}
    void PostSheetCommand(int) override {}
    WindowRef Owner() override { return nullptr; }

    int answer = 0;
    std::function<void()> onCommand;
    std::vector<int> commands;
    bool messagesButton = false;
};

class ProjectCommandTest : public FloorTest {
protected:
    FakeSheetHost host;
};

TEST_F(ProjectCommandTest, RememberedCommandsAndTheLeaveFlag) {
    struct Case {
        int command;
        int answer;
        int projectOpen;
        int leaveFlag;
        int remembered;
    } cases[] = {
        {3001, 0, 1, 2, 3001}, {3002, 0, 0, 0, 3002}, {3005, 0, 0, 2, 3005}, {3003, 0, 1, 0, 0},
        {3027, 0, 1, 2, 3027}, {3002, 1, 1, 0, 0},    {3010, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        gSheetLastCommand = 0;
        gProjectOpen = static_cast<std::uint8_t>(c.projectOpen);
        host.answer = c.answer;
        int leaveFlag = 0;
        EXPECT_EQ(RouteProjectCommand(host, c.command, &leaveFlag), c.answer);
        EXPECT_EQ(leaveFlag, c.leaveFlag);
        EXPECT_EQ(gSheetLastCommand, c.remembered);
    }
}

TEST_F(ProjectCommandTest, AxesReachGroupOneBeforeTheCommandRuns) {
    OsiPage hor(true, fields);
    hor.Init();
    ASSERT_TRUE(hor.grid().EditCell(1, 1, "4"));
    ASSERT_TRUE(hor.grid().EditCell(2, 1, "3"));
    int storedAxes = -1;
    host.onCommand = [&storedAxes] {
        const GROUP* g = gDesign.GetGroup(1);
        storedAxes = g != nullptr ? g->osi.hCount : -2;
    };
    hor.ProjectCommand(host, 3001);
    EXPECT_EQ(storedAxes, 4);  // the group was made and holds the page's axes
    EXPECT_EQ(hor.leaveFlag, 2);

    // Without a project the command goes to the main menu and nothing is stored.
    gDesign.Clear();
    gProjectOpen = 0;
    hor.leaveFlag = 0;
    hor.ProjectCommand(host, 3002);
    EXPECT_EQ(storedAxes, -2);
    EXPECT_EQ(hor.leaveFlag, 0);
}

TEST_F(ProjectCommandTest, BeamEditsAreStoredBeforeASave) {
    SixNodes();
    Beam(1, 1, 3, 400);
    OpenProject();
    ArmBalMPage page(fields);
    ASSERT_TRUE(page.Init());
    ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
    ASSERT_TRUE(page.grid().EditCell(5, 3, "1.75"));
    page.SaveBeforeCommand(false, false);
    const BALKAARM& stored = gDesign.GetGroup(1)->balkaArm[0];
    ASSERT_NE(stored.spans, nullptr);
    EXPECT_FLOAT_EQ(stored.spans[0].as2[2], 1.75f);
    // The page keeps working on a fresh copy of the stored records.
    EXPECT_FLOAT_EQ(page.Current().spans[0].as2[2], 1.75f);
    EXPECT_EQ(page.grid().CellText(5, 3), "1.75");
}

}  // namespace
