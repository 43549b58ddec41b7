// The road of a typical use through the real windows under a virtual display: the program starts,
// a new project is made from the main menu, the axes sheet and the input sheet are filled through
// the grid models behind their views page by page, the project is saved from the sheet's menu,
// the design runs from the sheet's OK, the project is closed and reopened from the recent list and
// designed again from the main window's button. Screenshots for a person to look at go to
// e2e_*.png in the window tests' picture folder.
#include <optional>

#include "tests/e2e/ui/road_ui_fixture.h"
#include "tests/tools/window_manager.h"

namespace {

TEST_F(RoadUiTest, StartNewProjectEnterAFloorSaveDesignCloseReopenAndDesignAgain) {
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    ASSERT_NE(gMainDlg, nullptr);
    gMainDlg->Raise();
    Screenshot("e2e_main");
    EXPECT_FALSE(Enabled(102));

    // New project from the main menu; the project-texts dialog gets the floor's name.
    ui_.fileChoices.push_back(in_ + "/floor");
    WhenModal([](wxDialog* d) {
        auto* name = dynamic_cast<wxTextCtrl*>(d->FindWindow(201));
        ASSERT_NE(name, nullptr);
        name->SetValue(wxString::FromUTF8("Перекрытие 2 × 6 м"));
        Click(d, 1);
    });
    ChooseMenu(gMainDlg, kCmdNew);
    ASSERT_EQ(gProjectOpen, 1);
    EXPECT_EQ(std::string(gResultPath), F95().string());
    EXPECT_TRUE(Enabled(102));

    // "Ввод исходных данных": the floor, its reinforcement, save, and the OK button.
    std::vector<std::uint8_t> firstResults;
    bool ran = false;
    SheetWatch watch([&](SheetFrame* sheet) {
        EXPECT_FALSE(gMainDlg->IsShown());
        EXPECT_EQ(FromWx(sheet->OkButton()->GetLabel()), Cp("Конструирование"));
        EnterDesignableFloor(sheet);

        // The beam page with its grid and the scheme window beside the sheet.
        Show(sheet, 3);
        ASSERT_NE(gShemWnd, nullptr);
        wxWindow* scheme = AsWindow(gShemWnd);
        EXPECT_TRUE(scheme->IsShown());
        sheet->Move(0, 0);
        // The virtual screen is 1280 wide: the whole plan shows with the scheme under the sheet.
        scheme->Move(0, sheet->GetSize().y + 4);
        scheme->SetSize(wxSize(760, 1024 - sheet->GetSize().y - 8));
        EXPECT_EQ(gShemView, 2);
        Screenshot("e2e_sheet_scheme");

        // Save from the sheet's menu.
        ChooseMenu(sheet, kCmdSave);
        EXPECT_TRUE(fs::exists(Ppr()));
        EXPECT_EQ(gDesign.modified, 0);

        // The OK button "Конструирование": the design runs and the sheet stays open.
        ui_.boxes.clear();
        sheet->PressOk();
        Pump();
        EXPECT_TRUE(sheet->IsModalRunning());
        EXPECT_TRUE(fs::exists(F95()));
        firstResults = FileBytes(F95());
        ran = true;
        sheet->PressCancel();
    });
    // The main window's button "Ввод исходных данных" (the same command as the menu item).
    Click(gMainDlg, kMenuInputSheet);
    ASSERT_TRUE(WaitFor([&] { return ran && GetInputSheet() == nullptr; }));
    ASSERT_TRUE(WaitFor([&] { return gMainDlg->IsShown(); }));
    ASSERT_FALSE(ui_.boxes.empty());
    EXPECT_EQ(ui_.boxes.back().text, Cp(" КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО."))
        << Cp1251ToUtf8(ui_.boxes.back().text);
    EXPECT_FALSE(fs::exists(fs::path(out_) / "floor.P95"));  // a clean run leaves no messages
    ASSERT_GT(firstResults.size(), 1000u);
    const RESGROUP group = [&] {
        RESGROUP g;
        std::memcpy(&g, firstResults.data() + kResHeadSize, sizeof g);
        return g;
    }();
    EXPECT_EQ(group.nB, 4);
    EXPECT_EQ(group.nP, 2);
    EXPECT_EQ(group.nK, 6);

    // The axes, then close and reopen from the recent list: every value is back.
    DefineAxes();
    ChooseMenu(gMainDlg, kCmdSave);
    ChooseMenu(gMainDlg, kCmdClose);
    ASSERT_EQ(gProjectOpen, 0);
    EXPECT_FALSE(Enabled(102));
    ui_.boxes.clear();
    ChooseMenu(gMainDlg, kCmdRecent1);
    ASSERT_EQ(gProjectOpen, 1);
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_EQ(FromWx(gMainDlg->GetTitle()),
              std::string(LoadStr(1)) + " - [" + Ppr() + "] " + Cp("Перекрытие 2 × 6 м"));
    EXPECT_EQ(gInput.head.nodeCount, 6);
    EXPECT_EQ(gInput.head.beamRows, 4);
    EXPECT_FLOAT_EQ(gInput.dira[0].cx, 2700.0f);
    EXPECT_FLOAT_EQ(gBalkaArm[3].spans[0].as1[1], 8.0f);
    EXPECT_FLOAT_EQ(gBalkaArm[0].cover2, 60.0f);
    EXPECT_FLOAT_EQ(gInput.plitaArm[1].areas.asyBottomField, 3.5f);
    EXPECT_FLOAT_EQ(gKolonArm[1].segments[1].length, 1.65f);
    EXPECT_EQ(gOsi.vCount, 3);

    // The main window's design button on the reopened project: the same results, byte for byte.
    ui_.boxes.clear();
    Click(gMainDlg, kCmdDesign);
    ASSERT_FALSE(ui_.boxes.empty());
    EXPECT_EQ(ui_.boxes.back().text, Cp(" КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО."));
    EXPECT_EQ(FileBytes(F95()), firstResults);
    EXPECT_FALSE(Enabled(kCmdMessages));  // a clean run leaves no messages
    gMainDlg->Raise();
    Screenshot("e2e_main_after");
}

// The beams' default top cover of 20 mm: the run from the sheet's OK ends with warnings and the
// sheet's messages button comes on; back in the main window its messages button is on too.
TEST_F(RoadUiTest, WarningsOfTheRunLightTheMessagesButtonsOfTheSheetAndTheMainWindow) {
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    ASSERT_NE(gMainDlg, nullptr);
    ui_.fileChoices.push_back(in_ + "/floor");
    WhenModal([](wxDialog* d) { Click(d, 1); });
    ChooseMenu(gMainDlg, kCmdNew);
    ASSERT_EQ(gProjectOpen, 1);
    bool ran = false;
    SheetWatch watch([&](SheetFrame* sheet) {
        EnterDesignableFloor(sheet, nullptr);
        wxWindow* messages = sheet->FindWindow(kCmdMessages);
        ASSERT_NE(messages, nullptr);
        EXPECT_FALSE(messages->IsEnabled());
        ui_.boxes.clear();
        sheet->PressOk();
        Pump();
        ASSERT_FALSE(ui_.boxes.empty());
        EXPECT_EQ(ui_.boxes.back().text, Cp(" Конструирование закончено.\n Были предупреждения."));
        EXPECT_TRUE(messages->IsEnabled());
        EXPECT_TRUE(fs::exists(fs::path(out_) / "floor.P95"));
        ran = true;
        sheet->PressCancel();
    });
    ChooseMenu(gMainDlg, kMenuInputSheet);
    ASSERT_TRUE(WaitFor([&] { return ran && GetInputSheet() == nullptr; }));
    ASSERT_TRUE(WaitFor([&] { return gMainDlg->IsShown(); }));
    EXPECT_TRUE(WaitFor([&] { return Enabled(kCmdMessages); }));
    EXPECT_TRUE(fs::exists(F95()));
}

}  // namespace

namespace {

// The windows are tried as on a desktop: with a window manager that decorates and places them.
// Logged errors fail the test.
std::optional<TestWindowManager> gWindowManager;
const WindowTestSetup kSetup(
    [] {
        gWindowManager.emplace();
        FailOnLoggedErrors();
    },
    [] { gWindowManager.reset(); });

}  // namespace
