// The input sheet under a virtual display: it opens from the main window with its menu and
// buttons, a value typed into the node grid lands in the input block when the page changes, and
// a screenshot of a page with its grid is taken.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/commands.h"
#include "app/startup.h"
#include "app/ui/app_startup.h"
#include "app/ui/main_dlg.h"
#include "core/units.h"
#include "input/pages/sheet_state.h"
#include "input/scheme/scheme_state.h"
#include "input/ui/element_pages.h"
#include "input/ui/grid_helpers.h"
#include "input/ui/input_sheet.h"
#include "input/ui/material_pages.h"
#include "input/working_arrays.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/testing/scripted_ui.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/sheet_frame.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"
#include "records/project.h"
#include "tests/support/tree_folders.h"
#include "tests/support/ui/window_kit.h"

namespace {

// Runs `steps` inside the sheet's modal loop, then closes the sheet.
void RunInSheet(std::function<void(SheetFrame*)> steps) {
    wxTheApp->CallAfter([steps] {
        SheetFrame* sheet = GetInputSheet();
        ASSERT_NE(sheet, nullptr);
        steps(sheet);
        sheet->EndModal(kSheetCancel);
    });
}

struct SheetUiTest : ::testing::Test {
    ScriptedUi ui;
    void SetUp() override {
        FreeWorkingArrays();
        std::memset(static_cast<void*>(&gInput), 0, sizeof gInput);
        gDesign.Clear();
        gDesign.AddGroup(gInput, 0, "", 0, nullptr);
        gProjectOpen = 1;
        gHaveGroup = 1;
        if (!gMainDlg) {
            gMainDlg = MainDlg::Create();
            ASSERT_NE(gMainDlg, nullptr);
        }
        gMainDlg->Show();
        wxYield();
    }
};

TEST_F(SheetUiTest, OpensWithItsMenuAndButtons) {
    bool checked = false;
    RunInSheet([&](SheetFrame* sheet) {
        EXPECT_FALSE(gMainDlg->IsShown());
        EXPECT_EQ(gInputSheet, AsRef(sheet));  // the open sheet, before any project command
        ASSERT_NE(sheet->GetMenuBar(), nullptr);
        EXPECT_NE(sheet->GetMenuBar()->FindItem(3001), nullptr);
        EXPECT_EQ(sheet->GetMenuBar()->FindItem(3011), nullptr);  // the sheet's own command
        EXPECT_EQ(FromWx(sheet->OkButton()->GetLabel()), Utf8ToCp1251("Конструирование"));
        EXPECT_EQ(FromWx(sheet->CancelButton()->GetLabel()), Utf8ToCp1251("Меню"));
        ASSERT_NE(sheet->FindWindow(3023), nullptr);
        EXPECT_FALSE(sheet->FindWindow(3023)->IsEnabled());  // no messages file yet
        EXPECT_EQ(sheet->PageCount(), 7);
        checked = true;
    });
    OpenInputSheet();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(gMainDlg->IsShown());
    EXPECT_EQ(GetInputSheet(), nullptr);
    EXPECT_EQ(gInputSheet, nullptr);
}

TEST_F(SheetUiTest, ATypedNodeLandsInTheInputWhenThePageChanges) {
    RunInSheet([&](SheetFrame* sheet) {
        sheet->SelectPage(1);
        auto* page = dynamic_cast<ElementSheetPage*>(sheet->Page(1));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->View(), nullptr);
        GridView* grid = page->View();
        grid->SetCellValue(0, 2, "7");  // node 7 at (1.5, 2)
        grid->SetCellValue(0, 3, "1.5");
        grid->SetCellValue(0, 4, "2");
        sheet->Move(0, 0);
        sheet->Raise();
        for (int i = 0; i < 20; ++i) {
            wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_ALL);
            wxMilliSleep(20);
        }
        Screenshot("sheet_nodes");
        sheet->SelectPage(3);
        EXPECT_EQ(gShemView, 2);  // the beam page shows its view of the scheme
        EXPECT_EQ(gInput.head.nodeRows, 1);
        EXPECT_EQ(gInput.uzel[0].number, 7);
        EXPECT_FLOAT_EQ(gInput.uzel[0].x, 1.5f);
        EXPECT_EQ(gDesign.GetGroup(1)->input.head.nodeCount, 1);
        // A beam typed on the beam page brings the beam reinforcement page when it is left.
        auto* beams = dynamic_cast<ElementSheetPage*>(sheet->Page(3));
        ASSERT_NE(beams, nullptr);
        beams->View()->SetCellValue(0, 2, "1");
        beams->View()->SetCellValue(0, 3, "7");
        beams->View()->SetCellValue(0, 4, "7");
        beams->View()->SetCellValue(0, 5, "500");
        sheet->SelectPage(4);
        EXPECT_EQ(sheet->Notebook()->GetSelection(), 4);
        EXPECT_EQ(sheet->PageCount(), 8);
        EXPECT_TRUE(HasArmPage(ArmPageKind::BalM));
        wxYield();
        Screenshot("sheet_beams");
    });
    OpenInputSheet();
}

TEST_F(SheetUiTest, EditCommandsTakeTheOneBlockSelectedInTheGrid) {
    RunInSheet([&](SheetFrame* sheet) {
        sheet->SelectPage(1);
        auto* page = dynamic_cast<ElementSheetPage*>(sheet->Page(1));
        ASSERT_NE(page, nullptr);
        GridView* view = page->View();
        Grid& model = view->Model();
        for (int r = 1; r <= 6; ++r) model.SetCellText(3, r, std::to_string(r));
        // Rows 2 and 5 picked one after the other: the last block is the one deleted, the rows
        // between the two are kept.
        view->SelectRow(1);
        view->SelectRow(4, true);
        page->OnPageCommand(702);
        EXPECT_EQ(model.CellText(3, 2), "2");
        EXPECT_EQ(model.CellText(3, 4), "4");
        EXPECT_EQ(model.CellText(3, 5), "6");
        // A block of cells is not deleted; clearing it empties its rows from its first column
        // through the last column.
        for (int r = 1; r <= 3; ++r) model.SetCellText(5, r, "9");
        view->ClearSelection();
        view->SelectBlock(1, 2, 2, 3);
        page->OnPageCommand(702);
        EXPECT_EQ(model.CellText(3, 2), "2");
        page->OnPageCommand(703);
        EXPECT_EQ(model.CellText(3, 2), "");
        EXPECT_EQ(model.CellText(5, 3), "");
        EXPECT_EQ(model.CellText(5, 1), "9");
        EXPECT_EQ(model.CellText(3, 1), "1");
    });
    OpenInputSheet();
}

int gMenuCalls = 0;
int gLastMenuCommand = 0;
int RecordMenuCommand(wxWindow*, int command, long) {
    ++gMenuCalls;
    gLastMenuCommand = command;
    return 0;
}

TEST_F(SheetUiTest, MenuCommandsReachTheMainMenuFromEveryPageAndTheHintStaysOpen) {
    SetSheetMenuCommand(RecordMenuCommand);
    gMenuCalls = 0;
    RunInSheet([&](SheetFrame* sheet) {
        sheet->SelectPage(1);
        auto* nodes = dynamic_cast<ElementSheetPage*>(sheet->Page(1));
        ASSERT_NE(nodes, nullptr);
        nodes->View()->SetCellValue(0, 2, "3");
        // Save from the node page: the grid is stored into the group before the command.
        wxCommandEvent save(wxEVT_MENU, 3003);
        sheet->GetEventHandler()->ProcessEvent(save);
        EXPECT_EQ(gLastMenuCommand, 3003);
        EXPECT_EQ(gDesign.GetGroup(1)->input.head.nodeRows, 1);
        sheet->SelectPage(0);
        wxCommandEvent help(wxEVT_MENU, 3024);
        sheet->GetEventHandler()->ProcessEvent(help);
        EXPECT_EQ(gLastMenuCommand, 3024);
        EXPECT_EQ(gMenuCalls, 2);
        // "?" on the beam page while the column hint is open keeps the column picture.
        sheet->SelectPage(2);
        sheet->Page(2)->OnPageCommand(101);
        wxWindow* hint = GetVoprosWnd();
        ASSERT_NE(hint, nullptr);
        sheet->SelectPage(3);  // leaving closes the hint
        EXPECT_EQ(GetVoprosWnd(), nullptr);
        ShowVopros(sheet->Page(2), 121);
        EXPECT_EQ(ShowVopros(sheet->Page(3), 122), GetVoprosWnd());
        EXPECT_EQ(GetVoprosBitmap(), 121);
        CloseVopros();
    });
    OpenInputSheet();
    SetSheetMenuCommand(nullptr);
}

TEST_F(SheetUiTest, TheDesignButtonRunsTheDesignAndKeepsTheSheetOpen) {
    bool checked = false;
    RunInSheet([&](SheetFrame* sheet) {
        sheet->PressOk();
        for (int i = 0; i < 5; ++i) wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_ALL);
        EXPECT_TRUE(sheet->IsModalRunning());
        // With no nodes the run stops with its box and shows the node page.
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes.back().text, Utf8ToCp1251("Отсутствуют данные по узлам."));
        EXPECT_EQ(sheet->Notebook()->GetSelection(), 1);
        checked = true;
    });
    OpenInputSheet();
    EXPECT_TRUE(checked);
}

TEST_F(SheetUiTest, TheMainPageShowsTheConcreteAndTheDiameters) {
    RunInSheet([&](SheetFrame* sheet) {
        wxWindow* page = sheet->Page(0);
        ASSERT_NE(page, nullptr);
        auto* classes = dynamic_cast<wxChoice*>(page->FindWindow(409));
        ASSERT_NE(classes, nullptr);
        EXPECT_EQ(classes->GetCount(), 13u);
        EXPECT_TRUE(classes->IsEnabled());
        EXPECT_FALSE(page->FindWindow(404)->IsEnabled());  // density grades: lightweight only
        auto* allowed = dynamic_cast<wxListBox*>(page->FindWindow(302));
        ASSERT_NE(allowed, nullptr);
        EXPECT_GT(allowed->GetCount(), 0u);
        sheet->Move(0, 0);
        for (int i = 0; i < 10; ++i) {
            wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_ALL);
            wxMilliSleep(20);
        }
        Screenshot("sheet_main");
    });
    OpenInputSheet();
}

TEST_F(SheetUiTest, TheConcreteSheetShowsItsTablesWithoutOk) {
    bool checked = false;
    wxTheApp->CallAfter([&] {
        SheetFrame* sheet = GetInputSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_FALSE(sheet->OkButton()->IsShown());
        EXPECT_EQ(sheet->FindWindow(3023), nullptr);
        auto* page = dynamic_cast<MaterialSheetPage*>(sheet->Page(0));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Model().MaxCols(), 21);
        EXPECT_EQ(page->Model().MaxRows(), 10);
        EXPECT_EQ(page->Model().CellText(21, 1),
                  std::string(FormatUnitValue(43.0, 0)));  // B60, MPa
        EXPECT_EQ(page->Model().FrozenCols(), 2);
        sheet->SelectPage(1);
        auto* second = dynamic_cast<MaterialSheetPage*>(sheet->Page(1));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->Model().CellText(21, 1), std::string(FormatUnitValue(33.0, 0)));
        sheet->Move(0, 0);
        for (int i = 0; i < 10; ++i) {
            wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_ALL);
            wxMilliSleep(20);
        }
        Screenshot("sheet_beton");
        checked = true;
        sheet->EndModal(kSheetCancel);
    });
    OpenBetonSheet(gMainDlg);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(gMainDlg->IsShown());
}

}  // namespace

namespace {

// Logged errors fail the test; the program's folder, the resource-language module, the program
// state and the units, as the program starts them; the main window closed at the end.
const WindowTestSetup kSetup(
    [] {
        FailOnLoggedErrors();
        SetProgramFolder(Cp1251Path(BinFolder()));
        LoadLangDll();
        InitProgramState();
        LoadUnits();
    },
    [] {
        if (gMainDlg) gMainDlg->Destroy();
    });

}  // namespace
