// The input sheet under a virtual display: it opens from the main window with its menu and
// buttons, a value typed into the node grid lands in the input block when the page changes, and
// a screenshot of a page with its grid is taken.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "core/cp1251.h"
#include "core/project.h"
#include "core/startup.h"
#include "core/ui/app_startup.h"
#include "core/ui/main_dlg.h"
#include "input/pages/sheet_state.h"
#include "input/ui/element_pages.h"
#include "input/ui/input_sheet.h"
#include "input/working_arrays.h"
#include "platform/paths.h"
#include "platform/testing/scripted_ui.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/sheet_frame.h"
#include "platform/wx/wx_text.h"

namespace {

void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg) {
    ADD_FAILURE() << "wx assertion " << cond << " " << msg << " at " << file << ":" << line << " "
                  << func;
}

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
        ASSERT_NE(sheet->GetMenuBar(), nullptr);
        EXPECT_NE(sheet->GetMenuBar()->FindItem(3001), nullptr);
        EXPECT_EQ(sheet->GetMenuBar()->FindItem(3011), nullptr);  // the sheet's own command
        EXPECT_EQ(FromWx(sheet->OkButton()->GetLabel()), Utf8ToCp1251("Конструирование"));
        EXPECT_EQ(FromWx(sheet->CancelButton()->GetLabel()), Utf8ToCp1251("Меню"));
        EXPECT_NE(sheet->FindWindow(3023), nullptr);
        EXPECT_EQ(sheet->PageCount(), 7);
        checked = true;
    });
    OpenInputSheet();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(gMainDlg->IsShown());
    EXPECT_EQ(GetInputSheet(), nullptr);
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
        std::system("import -window root /tmp/sheet_nodes.png 2>/dev/null");
        sheet->SelectPage(3);
        EXPECT_EQ(gInput.head.nodeRows, 1);
        EXPECT_EQ(gInput.uzel[0].number, 7);
        EXPECT_FLOAT_EQ(gInput.uzel[0].x, 1.5f);
        EXPECT_EQ(gDesign.GetGroup(1)->input.head.nodeCount, 1);
        wxYield();
        std::system("import -window root /tmp/sheet_beams.png 2>/dev/null");
    });
    OpenInputSheet();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    wxEntryStart(argc, argv);
    wxTheApp->CallOnInit();
    wxSetAssertHandler(FailOnWxAssert);
    SetProgramFolder(ZEM_BIN_DIR);
    LoadLangDll();
    InitProgramState();
    const int result = RUN_ALL_TESTS();
    if (gMainDlg) gMainDlg->Destroy();
    wxEntryCleanup();
    return result;
}
