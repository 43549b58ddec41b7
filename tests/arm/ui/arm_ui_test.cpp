// The reinforcement pages and the axes sheet under a virtual display: each page opens with its
// grid and controls, typed values reach the project, and screenshots are taken.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/commands.h"
#include "app/startup.h"
#include "app/ui/app_startup.h"
#include "app/ui/main_dlg.h"
#include "input/pages/sheet_state.h"
#include "input/scheme/scheme_state.h"
#include "input/ui/arm_pages.h"
#include "input/ui/axes_pages.h"
#include "input/ui/axes_sheet.h"
#include "input/ui/input_sheet.h"
#include "input/working_arrays.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/testing/scripted_ui.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/sheet_frame.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"
#include "records/project.h"
#include "tests/support/floor_builder.h"
#include "tests/support/tree_folders.h"
#include "tests/support/ui/window_kit.h"

namespace {

// Runs `steps` inside the open sheet's modal loop, then closes it.
// With `cancel` the sheet's Cancel button closes it, as the user would.
void RunInSheet(std::function<void(SheetFrame*)> steps, bool cancel = false) {
    // The call that opens a sheet blocks in its modal loop, so the steps are queued beforehand and
    // run from that loop. The lambda holds copies because RunInSheet has returned by then.
    wxTheApp->CallAfter([steps, cancel] {
        SheetFrame* sheet = GetInputSheet();
        if (sheet == nullptr || !sheet->IsModalRunning()) {
            RunInSheet(steps, cancel);  // the sheet is still being built
            return;
        }
        // A failed ASSERT inside the steps returns from them only, so the sheet is still closed
        // below and the test goes on to its own checks.
        steps(sheet);
        if (cancel) {
            sheet->PressCancel();
        } else {
            sheet->EndModal(kSheetCancel);
        }
    });
}

// Returns the first page of the given class, as its place depends on which pages were added. The
// index is written only when a page is found; without one the result is null.
template <class Page>
Page* FindPage(SheetFrame* sheet, int* index) {
    for (int i = 0; i < sheet->PageCount(); ++i) {
        if (auto* page = dynamic_cast<Page*>(sheet->Page(i))) {
            *index = i;
            return page;
        }
    }
    return nullptr;
}

// Fixture that puts the global state back to one known floor before each test: old arrays and
// records are freed or zeroed, a small floor is built in gInput and added to the design as a
// group, and the main window is shown. Tests then read gDesign.GetGroup(1) to see what a page
// stored.
struct ArmUiTest : ::testing::Test {
    ScriptedUi ui;
    void SetUp() override {
        FreeWorkingArrays();
        // Beam records point to separately allocated lists, so these are released before Clear
        // drops the groups that refer to them.
        FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
        gDesign.Clear();
        gInput = INPUTBLOCK{};
        gOsi = OSI{};
        for (KOLONARM& r : gKolonArm) r = KOLONARM{};
        // Nodes 1 2 3 at y 0 and 4 5 6 at y 4; beams 1-3 and 4-6; columns on 1 and 3; a slab.
        InputFloor floor(gInput);
        const float xs[3] = {0, 3, 6};
        for (int i = 0; i < 6; ++i) floor.Node(i + 1, xs[i % 3], i < 3 ? 0.0f : 4.0f);
        floor.Beam(1, 1, 3, 400, 200).Beam(2, 4, 6, 400, 200);
        floor.Column(1, 1, 400, 400, 3).Column(2, 3, 400, 400, 3);
        floor.Slab(1, 4, 5, 2, 1, 160);
        // The floor has to be complete before this call, as the group is made from it. The flags
        // that follow mark the project as open with group 1 current, the group the tests read
        // back.
        gDesign.AddGroup(gInput, 0, "", 0, nullptr);
        gProjectOpen = 1;
        gHaveGroup = 1;
        gCurGroup = 1;
        gNoUzelData = 0;
        gArmBalMRemove = gArmPlitRemove = gArmKolMRemove = 0;
        // One main window serves all the tests: the first one creates it, and the closing step of
        // the setup at the end destroys it.
        if (!gMainDlg) {
            gMainDlg = MainDlg::Create();
            ASSERT_NE(gMainDlg, nullptr);
        }
        gMainDlg->Show();
        wxYield();
    }
};

TEST_F(ArmUiTest, BeamPageOpensWithItsGridAndTypedAreasReachTheProject) {
    bool ran = false;
    RunInSheet([&](SheetFrame* sheet) {
        if (!HasArmPage(ArmPageKind::BalM)) AddArmBalMPage();
        int index = -1;
        auto* page = FindPage<ArmBalMSheetPage>(sheet, &index);
        ASSERT_NE(page, nullptr);
        sheet->SelectPage(index);
        wxYield();
        ASSERT_EQ(sheet->CurrentPage(), page);
        ASSERT_NE(page->View(), nullptr);
        GridView* grid = page->View();
        EXPECT_EQ(grid->GetNumberCols(), 7);
        // Three rows a span: supports 1 2 3 give two spans and six rows, while supports 1 3 below
        // give one span and three rows.
        EXPECT_EQ(grid->GetNumberRows(), 6);
        EXPECT_EQ(gShemView, SHEMVIEW_ARMBALKA);
        auto* list = dynamic_cast<wxChoice*>(page->Content()->FindWindow(kArmBalList));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 2u);
        EXPECT_EQ(FromWx(list->GetString(0)), Utf8ToCp1251("1. Бм1 (1-3)"));
        auto* supports = dynamic_cast<wxTextCtrl*>(page->Content()->FindWindow(kArmBalSupports));
        ASSERT_NE(supports, nullptr);
        EXPECT_EQ(FromWx(supports->GetValue()), "1 2 3 ");
        EXPECT_FALSE(page->Content()->FindWindow(kArmBalApply)->IsEnabled());

        // The user types a support list: the edit starts, the apply button applies it.
        supports->SetValue("1 3");
        wxYield();
        EXPECT_TRUE(page->Logic().EditPending());
        EXPECT_TRUE(page->Content()->FindWindow(kArmBalApply)->IsEnabled());
        page->OnPageCommand(kArmBalApply);
        wxYield();
        EXPECT_EQ(grid->GetNumberRows(), 3);
        EXPECT_EQ(FromWx(grid->GetCellValue(0, 0)), "1 - 3");
        grid->SetCellValue(0, 3, "2.5");
        wxYield();
        // The view counts row then column from 0, the page's grid column then row from 1. This is
        // the third row's seventh column, stored as asw2[2].
        page->Logic().grid().EditCell(7, 3, "0.75");
        Screenshot(sheet, "arm_beams");
        // Selecting another page makes this one store its edits, so the design is read only after
        // the switch.
        sheet->SelectPage(1);
        wxYield();
        const BALKAARM& stored = gDesign.GetGroup(1)->balkaArm[0];
        EXPECT_EQ(stored.supportCount, 2);
        ASSERT_NE(stored.spans, nullptr);
        EXPECT_FLOAT_EQ(stored.spans[0].as1[0], 2.5f);
        EXPECT_FLOAT_EQ(stored.spans[0].asw2[2], 0.75f);
        // Set last: it stays false if the sheet never opened or a failed ASSERT left the steps
        // early, and the check after the sheet closes then fails.
        ran = true;
    });
    OpenInputSheet();
    EXPECT_TRUE(ran);
}

TEST_F(ArmUiTest, SlabAndColumnPagesOpenWithTheirGrids) {
    bool ran = false;
    RunInSheet([&](SheetFrame* sheet) {
        if (!HasArmPage(ArmPageKind::Plit)) AddArmPlitPage();
        if (!HasArmPage(ArmPageKind::KolM)) AddArmKolMPage();
        int slabIndex = -1;
        auto* slab = FindPage<ArmPlitSheetPage>(sheet, &slabIndex);
        ASSERT_NE(slab, nullptr);
        sheet->SelectPage(slabIndex);
        wxYield();
        ASSERT_NE(slab->View(), nullptr);
        EXPECT_EQ(slab->View()->GetNumberCols(), 8);
        // Four sides and the field make five rows.
        EXPECT_EQ(slab->View()->GetNumberRows(), 5);
        EXPECT_EQ(FromWx(slab->View()->GetCellValue(0, 0)), Utf8ToCp1251("Пм1"));
        EXPECT_EQ(gShemView, SHEMVIEW_ARMPLIT);
        // The slab is 160 thick, above the limit of 100, so its default cover is 15.
        EXPECT_EQ(slab->Fields().Text(kArmPlitCover1), "15");
        // Row 4, column 4 counted from 0 is the field row's first area column, read back below as
        // asxTopField.
        slab->View()->SetCellValue(4, 4, "1.2");
        wxYield();
        Screenshot(sheet, "arm_slabs");

        int columnIndex = -1;
        auto* column = FindPage<ArmKolMSheetPage>(sheet, &columnIndex);
        ASSERT_NE(column, nullptr);
        sheet->SelectPage(columnIndex);
        wxYield();
        EXPECT_FLOAT_EQ(gDesign.GetGroup(1)->input.plitaArm[0].areas.asxTopField, 1.2f);
        ASSERT_NE(column->View(), nullptr);
        EXPECT_EQ(column->View()->GetNumberCols(), 7);
        EXPECT_EQ(column->View()->GetNumberRows(), 2);
        EXPECT_EQ(gShemView, SHEMVIEW_ARMKOLON);
        column->View()->SetCellValue(1, 4, "2.8");
        wxYield();
        Screenshot(sheet, "arm_columns");
        sheet->SelectPage(1);
        wxYield();
        EXPECT_FLOAT_EQ(gDesign.GetGroup(1)->kolonArm[0].segments[1].length, 2.8f);
        ran = true;
    });
    OpenInputSheet();
    EXPECT_TRUE(ran);
}

TEST_F(ArmUiTest, AxesSheetPagesAndNamesDialog) {
    bool ran = false;
    RunInSheet(
        [&](SheetFrame* sheet) {
            ASSERT_EQ(sheet->PageCount(), 2);
            auto* hor = dynamic_cast<OsiSheetPage*>(sheet->Page(0));
            ASSERT_NE(hor, nullptr);
            ASSERT_NE(hor->View(), nullptr);
            EXPECT_EQ(hor->View()->GetNumberCols(), 2);
            EXPECT_EQ(hor->View()->GetNumberRows(), 150);
            EXPECT_EQ(gShemView, SHEMVIEW_AXISHOR);
            if (sheet->GetMenuBar()) {
                EXPECT_EQ(sheet->GetMenuBar()->FindItem(3010), nullptr);
            }
            // Step 6 repeated twice from origin 0 gives axes at 0, 6 and 12.
            hor->View()->SetCellValue(0, 0, "6");
            hor->View()->SetCellValue(0, 1, "2");
            hor->Fields().SetText(kOsiOrigin, "0");
            wxYield();
            Screenshot(sheet, "arm_axes_hor");
            sheet->SelectPage(1);
            wxYield();
            EXPECT_EQ(gOsi.hCount, 3);
            EXPECT_FLOAT_EQ(gOsi.hCoords[2], 12.0f);
            EXPECT_EQ(gDesign.GetGroup(1)->osi.hCount, 3);
            EXPECT_EQ(gShemView, SHEMVIEW_AXISVER);

            auto* ver = dynamic_cast<OsiSheetPage*>(sheet->Page(1));
            ASSERT_NE(ver, nullptr);
            ver->OnPageCommand(kOsiFromNodes);  // three distinct X of the nodes
            EXPECT_EQ(gOsi.vCount, 3);
            // The nodes stand at X 0, 3 and 6. The two equal gaps stay separate groups of one step
            // each, so the second row shows 3 again.
            EXPECT_EQ(FromWx(ver->View()->GetCellValue(1, 0)), "3");

            // The names dialog: a name typed for the second axis, OK.
            bool named = false;
            // The names command below does not return until its dialog closes, so the typing is
            // queued first. The reference to the local flag stays valid because the dialog ends
            // before the flag goes out of scope.
            wxTheApp->CallAfter([&named] {
                for (wxWindow* w : wxTopLevelWindows) {
                    auto* names = dynamic_cast<OsiNamesDialog*>(w);
                    if (names == nullptr) continue;
                    ASSERT_NE(names->View(), nullptr);
                    EXPECT_EQ(FromWx(names->View()->GetCellValue(2, 1)), "3");
                    names->View()->SetCellValue(1, 1, "B7");
                    Screenshot(names, "arm_axes_names");
                    names->Accept();
                    named = true;
                }
            });
            ver->OnPageCommand(kOsiUserNames);
            EXPECT_TRUE(named);
            EXPECT_EQ(ver->Fields().Selection(kOsiNaming), 2);
            EXPECT_EQ(gOsi.vNaming, 2);
            EXPECT_STREQ(gOsi.vNames[1], "B7");
            ran = true;
        },
        true);
    OpenOsiSheet();
    EXPECT_TRUE(ran);
    // The sheet was closed by its Cancel button, and the axes and the typed name are still in the
    // design group: Cancel does not take them back.
    EXPECT_EQ(gDesign.GetGroup(1)->osi.vCount, 3);
    EXPECT_STREQ(gDesign.GetGroup(1)->osi.vNames[1], "B7");
}

TEST_F(ArmUiTest, OpeningTheAxesSheetDestroysTheDrawingsWindow) {
    auto* drawings = new wxFrame(nullptr, wxID_ANY, "drawings");
    gDrawingsWnd = AsRef(drawings);
    gDrawingsOpen = 1;
    bool ran = false;
    RunInSheet([&](SheetFrame*) {
        EXPECT_EQ(gDrawingsOpen, 0);
        EXPECT_EQ(gDrawingsWnd, nullptr);
        ran = true;
    });
    OpenOsiSheet();
    EXPECT_TRUE(ran);
    EXPECT_EQ(gDrawingsOpen, 0);
    // A cleared flag means the window was destroyed already, so the raw pointer may be used only
    // while the flag is still set. The two resets keep this window out of later tests.
    if (gDrawingsOpen != 0) drawings->Destroy();
    gDrawingsWnd = nullptr;
    gDrawingsOpen = 0;
}

}  // namespace

namespace {

// The program's folder, the resource-language module, the program state and the reinforcement
// pages, as the program starts them; the main window closed at the end.
const WindowTestSetup kSetup(
    [] {
        SetProgramFolder(Cp1251Path(BinFolder()));
        LoadLangDll();
        InitProgramState();
        InstallArmPages();
    },
    [] {
        // The pointer is null if no test's SetUp created the window, hence the check.
        if (gMainDlg) gMainDlg->Destroy();
    });

}  // namespace
