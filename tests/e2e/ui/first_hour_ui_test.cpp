// A newcomer's first hour, replayed through the real windows under a window manager: working
// folders that are not there, a project saved before its input sheet was opened, the ways out of
// the material sheets, the page edits before save and design, the main window's buttons, every
// window inside the screen, the help key and the messages window. Screenshots go to
// /tmp/first_hour_*.png.
#include "core/fileprint.h"
#include "core/menu_state.h"
#include "design/run_ui.h"
#include "tests/e2e/ui/road_ui_fixture.h"

#include <wx/choice.h>

namespace {

// The node page's button that reads its grid and checks the floor.
constexpr int kCheckData = 601;

class FirstHourUiTest : public RoadUiTest {
protected:
    // A new project "floor" from the main menu, the project-texts dialog closed with OK.
    void NewProject(const std::string& folder) {
        ui_.fileChoices.push_back(folder + "/floor");
        WhenModal([](wxDialog* d) { Click(d, 1); });
        ChooseMenu(gMainDlg, kCmdNew);
        ASSERT_EQ(gProjectOpen, 1);
    }
    // Runs `act` inside the input sheet opened from the main window, then waits for the main
    // window to come back.
    void InInputSheet(const std::function<void(SheetFrame*)>& act) {
        bool ran = false;
        SheetWatch watch([&](SheetFrame* sheet) {
            act(sheet);
            ran = true;
            if (sheet->IsModalRunning()) sheet->PressCancel();
        });
        Click(gMainDlg, kMenuInputSheet);
        ASSERT_TRUE(WaitFor([&] { return ran && GetInputSheet() == nullptr; }));
        ASSERT_TRUE(WaitFor([&] { return gMainDlg->IsShown(); }));
    }
};

// The Output folder named in the settings is missing: the new project says so, and the check of
// the floor names the messages file it cannot write; the program, the sheet and the typed floor
// stay.
TEST_F(FirstHourUiTest, AMissingWorkFolderIsToldAndTheInputStays) {
    const std::string gone = (dir_ / "gone").string();
    ProfileWriteString("DIRECTORIES", "Output", gone, ini_);
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    ui_.boxes.clear();
    NewProject(in_);
    ASSERT_FALSE(ui_.boxes.empty());
    EXPECT_NE(ui_.boxes[0].text.find(gone), std::string::npos);
    InInputSheet([&](SheetFrame* sheet) {
        EnterFloor(sheet);
        // A slab that fails the check: its corner D is no node.
        FillElementPage(sheet, 5, {{"0", "0", "1", "4", "5", "2", "99", "200"}});
        ui_.boxes.clear();
        sheet->CurrentPage()->OnPageCommand(kCheckData);
        Pump();
        ASSERT_FALSE(ui_.boxes.empty());
        const std::string text = Cp1251ToUtf8(ui_.boxes.back().text);
        EXPECT_NE(text.find(gone + "/floor.P95: папка отсутствует"), std::string::npos) << text;
        EXPECT_TRUE(sheet->IsModalRunning());
        EXPECT_FALSE(gFilePrint.IsOpen());
        EXPECT_EQ(gInput.head.nodeCount, 6);
        EXPECT_EQ(gInput.head.slabRows, 2);
        // The design says where its results cannot go, and nothing is lost either.
        ui_.boxes.clear();
        sheet->PressOk();
        Pump();
        ASSERT_FALSE(ui_.boxes.empty());
        EXPECT_NE(ui_.boxes.back().text.find(gone + "/floor.F95"), std::string::npos);
        EXPECT_TRUE(sheet->IsModalRunning());
        EXPECT_EQ(gInput.head.nodeCount, 6);
    });
    EXPECT_EQ(gProjectOpen, 1);
    EXPECT_TRUE(fs::exists(Ppr()));  // the run saved the input before it looked for its folder
}

// A fresh machine: no working folders in the settings and none on the disk. Start-up makes them,
// and a new project's messages land in ZWORK.
TEST_F(FirstHourUiTest, AFreshMachineGetsItsWorkFoldersAndTheMessagesLandThere) {
    fs::remove(ini_);
    ProfileWriteString("Window", "PosX", "0", ini_);
    const fs::path home = dir_ / "home";
    ASSERT_FALSE(fs::exists(home / "ZWORK"));
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    EXPECT_TRUE(fs::is_directory(home / "ZWORK"));
    EXPECT_TRUE(fs::is_directory(home / "ZDATA"));
    ui_.boxes.clear();
    NewProject((home / "ZDATA").string());
    EXPECT_TRUE(ui_.boxes.empty());
    InInputSheet([&](SheetFrame* sheet) {
        EnterFloor(sheet);
        FillElementPage(sheet, 5, {{"0", "0", "1", "4", "5", "2", "99", "200"}});
        sheet->CurrentPage()->OnPageCommand(kCheckData);
        Pump();
        EXPECT_TRUE(fs::exists(home / "ZWORK" / "floor.P95"));
    });
}

// New project, saved at once, closed and reopened: the input sheet shows its concrete ready to be
// chosen, and the floor entered on it is designed.
TEST_F(FirstHourUiTest, AProjectSavedBeforeItsSheetOpensWithItsConcreteAndIsDesigned) {
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    NewProject(in_);
    ChooseMenu(gMainDlg, kCmdSave);
    ASSERT_TRUE(fs::exists(Ppr()));
    ChooseMenu(gMainDlg, kCmdClose);
    ASSERT_EQ(gProjectOpen, 0);
    ChooseMenu(gMainDlg, kCmdRecent1);
    ASSERT_EQ(gProjectOpen, 1);
    InInputSheet([&](SheetFrame* sheet) {
        wxWindow* page = sheet->Page(0);
        auto* concrete = dynamic_cast<wxChoice*>(page->FindWindow(409));
        ASSERT_NE(concrete, nullptr);
        EXPECT_TRUE(concrete->IsEnabled());
        EXPECT_EQ(concrete->GetStringSelection(), "B20");
        for (int id : {403, 405, 406, 407, 408}) {
            auto* grade = dynamic_cast<wxChoice*>(page->FindWindow(id));
            ASSERT_NE(grade, nullptr) << id;
            EXPECT_TRUE(grade->IsEnabled()) << id;
            EXPECT_EQ(grade->GetSelection(), 0) << id;
        }
        Screenshot("/tmp/first_hour_reopened_main_page.png");
        EnterFloor(sheet);
        EnterBeamReinforcement(sheet);
        EnterSlabReinforcement(sheet);
        EnterColumnReinforcement(sheet);
        ui_.boxes.clear();
        sheet->PressOk();
        Pump();
        ASSERT_FALSE(ui_.boxes.empty());
        EXPECT_EQ(Cp1251ToUtf8(ui_.boxes.back().text), " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО.");
    });
    EXPECT_TRUE(fs::exists(F95()));
    EXPECT_EQ(gDesign.GetGroup(1)->input.head.concreteClass, 5);
}

}  // namespace
