// The drawings window through the real windows under a virtual display: the program starts, the
// fixture floor is designed, the main window's button "Чертежи КЖ" opens the window on it; the
// tree pages through the documents, the menu zooms in, the current page goes out as DXF from the
// window's menu and is read back by the checker. Screenshots for a person to look at are the
// drawings_*.png pictures of the window tests.
#include "output/ui/drawings_window.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/startup.h"
#include "app/ui/app_startup.h"
#include "core/program_state.h"
#include "core/ui/top_windows.h"
#include "output/doc_state.h"
#include "output/doc_tree.h"
#include "output/ui/output_dialogs.h"
#include "platform/cp1251.h"
#include "platform/profile.h"
#include "platform/testing/scripted_ui.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "tests/fixtures/designed_floor.h"
#include "tests/support/shell_command.h"
#include "tests/support/ui/window_kit.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const char* cp1251) { return Cp1251ToUtf8(cp1251); }

int FindItem(const std::string& utf8, int from = 0) {
    for (size_t i = static_cast<size_t>(from); i < gTreeItems.size(); ++i)
        if (Utf8(gTreeItems[i].text) == utf8) return static_cast<int>(i);
    return -1;
}

class DrawingsWindowTest : public testing::Test {
protected:
    void SetUp() override {
        folder_.Open("zem_drawings_ui_" + std::to_string(getpid()));
        ProfileWriteString("Window", "PosX", "0", folder_.ini);
        ProfileWriteString("Window", "PosY", "0", folder_.ini);
    }
    void TearDown() override {
        DestroyDrawingsWindow();
        Pump();
        EndDesignedFloor(floor_);
        ShutDown();
        Pump();
        folder_.Close();
    }

    TestProgramFolder folder_;
    DesignedFloor floor_;
    ScriptedUi ui_;
};

TEST_F(DrawingsWindowTest, OpensFromTheMainWindowPagesZoomsAndWritesTheCurrentPage) {
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    ASSERT_NE(gMainDlg, nullptr);
    floor_ = MakeDesignedFloor("zem_drawings_window");
    ASSERT_TRUE(floor_.ok);
    ASSERT_EQ(gProjectOpen, 1);

    // "Чертежи КЖ": the main window's button.
    ASSERT_TRUE(OpenDrawingsFromMainWindow(3012));
    EXPECT_TRUE(ui_.boxes.empty());
    PSheetWnd* w = DrawingsWnd();
    EXPECT_EQ(gDrawingsOpen, 1);
    EXPECT_EQ(w->GetTitle().utf8_string().rfind("Чертежи КЖ - [", 0), 0u);
    ASSERT_NE(w->GetMenuBar(), nullptr);
    EXPECT_EQ(w->GetMenuBar()->GetMenuCount(), 7u);
    ASSERT_NE(w->Tools(), nullptr);
    EXPECT_EQ(w->Tools()->GetToolsCount(), 16u);
    EXPECT_EQ(w->Tools()->GetToolShortHelp(160).utf8_string(), "Увеличить изображение");
    EXPECT_TRUE(w->Tools()->GetToolState(109));
    EXPECT_EQ(gDoc.scheme, 1);
    // The menu state: the whole sheet, no cut sections yet.
    EXPECT_FALSE(w->GetMenuBar()->IsEnabled(110));
    EXPECT_TRUE(w->GetMenuBar()->IsEnabled(160));
    EXPECT_FALSE(w->GetMenuBar()->IsEnabled(143));
    ASSERT_NE(w->Tree(), nullptr);
    EXPECT_TRUE(w->Tree()->IsShown());
    EXPECT_GT(w->Tree()->Control()->GetCount(), 40u);
    Screenshot("drawings_scheme");
    // The root's picture follows its state: the open set while expanded, the closed one after.
    {
        wxTreeCtrl* tree = w->Tree()->Control();
        const wxTreeItemId root = tree->GetRootItem();
        ASSERT_EQ(tree->GetImageList()->GetImageCount(), 4);
        wxTreeItemIdValue cookie;
        const wxTreeItemId first = tree->GetFirstChild(root, cookie);
        for (bool expanded : {true, false, true}) {
            SCOPED_TRACE(expanded);
            if (expanded != tree->IsExpanded(root)) {
                expanded ? tree->Expand(root) : tree->Collapse(root);
                Pump();
            }
            EXPECT_EQ(tree->GetItemImage(root), expanded ? 3 : 0);
            EXPECT_EQ(tree->GetItemImage(first), 1);  // a document keeps its mark picture
        }
    }

    // The tree: the second sheet of beam Б2, then the summary specification's third sheet.
    const int beamPage = FindItem("Лист 2", FindItem("Балка Бм2"));
    ASSERT_GT(beamPage, 0);
    ASSERT_TRUE(w->Tree()->SelectItem(beamPage));
    Pump();
    EXPECT_EQ(gDoc.balka, 1);
    EXPECT_EQ(gCurBalka, 1);
    EXPECT_EQ(gCurSheet, 2);
    w->Tree()->Raise();
    Screenshot("drawings_beam");
    const int specPage = FindItem("Лист 3", FindItem("Спецификация сводная"));
    ASSERT_GT(specPage, 0);
    ASSERT_TRUE(w->Tree()->SelectItem(specPage));
    Pump();
    EXPECT_EQ(gDoc.specSummary, 1);
    EXPECT_EQ(gCurSheet, 3);
    // Marks: the scheme by Space on its line.
    const int scheme = FindItem("Конструктивная схема");
    w->Tree()->Mark(scheme);
    EXPECT_TRUE(IsSheetMarked(5));
    ASSERT_TRUE(w->Tree()->SelectItem(scheme));
    Pump();
    EXPECT_EQ(gDoc.scheme, 1);

    // Zoom in twice from the menu: the scroll bars come, the wheel zooms out again.
    ChooseMenu(w, 160);
    ChooseMenu(w, 160);
    EXPECT_EQ(gZoom, 4);
    EXPECT_TRUE(w->GetMenuBar()->IsEnabled(110));
    w->Tree()->Raise();
    Screenshot("drawings_zoomed");
    ChooseMenu(w, 110);
    EXPECT_EQ(gZoom, 0);

    // Closing the tree hides it; button 109 shows it again with its marks.
    w->Tree()->Close();
    Pump();
    EXPECT_FALSE(w->Tree()->IsShown());
    EXPECT_FALSE(w->Tools()->GetToolState(109));
    w->Tools()->ToggleTool(109, true);
    ChooseMenu(w, 109);
    EXPECT_TRUE(w->Tree()->IsShown());
    EXPECT_EQ(gTreeItems[static_cast<size_t>(scheme)].marked, 1);

    // The current page (the scheme) as DXF from the window's menu.
    const fs::path folder = fs::path(floor_.results).parent_path();
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".DXF") fs::remove(e.path());
    bool pressed = false;
    WhenModal([&](wxDialog* d) {
        auto* output = dynamic_cast<OutputDialog*>(d);
        ASSERT_NE(output, nullptr);
        pressed = true;
        output->Press(1);
    });
    ChooseMenu(w, 124);
    ASSERT_TRUE(WaitFor([&] { return pressed; }));
    Pump();
    EXPECT_EQ(gPrintMode, 0);
    std::vector<fs::path> written;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".DXF") written.push_back(e.path());
    ASSERT_EQ(written.size(), 1u);
    const std::string check = PythonScriptCommand("tests/tools/dxf_check.py") + " " +
                              ShellQuoted(written[0].string()) + " --text 'Конструктивная схема'";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;

    // "Выход в МЕНЮ" ends the window and its tree.
    ChooseMenu(w, 128);
    ASSERT_TRUE(WaitFor([] { return DrawingsWnd() == nullptr; }));
    EXPECT_EQ(gDrawingsOpen, 0);
    EXPECT_EQ(gZoom, 0);

    // "Чертежи КЖИ": the product set's window, ended at once as the design run ends it.
    ASSERT_TRUE(OpenDrawingsFromMainWindow(3013));
    w = DrawingsWnd();
    EXPECT_EQ(w->GetTitle().utf8_string().rfind("Чертежи КЖИ - [", 0), 0u);
    EXPECT_EQ(w->GetMenuBar()->GetMenu(1)->GetMenuItemCount(), 3u);
    EXPECT_EQ(gDoc.generalData + gDoc.karkas + gDoc.setka, 0);  // its general data by default
    EXPECT_FALSE(w->Tools()->GetToolEnabled(170));
    Screenshot("drawings_products");
    DestroyDrawingsWindow();
    EXPECT_EQ(gDrawingsOpen, 0);
    EXPECT_EQ(gResFile, nullptr);
    EXPECT_EQ(DrawingsWnd(), nullptr);
    Pump();
}

// The dialogs of the window's commands in their real windows: the sheet list, the cut sections
// (their grid, then the tree and the menu that follow), the title block of the shown sheet.
TEST_F(DrawingsWindowTest, TheCommandsDialogsChooseTheSheetAndPlaceTheSections) {
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    floor_ = MakeDesignedFloor("zem_drawings_dialogs");
    ASSERT_TRUE(floor_.ok);
    ASSERT_TRUE(OpenDrawingsFromMainWindow(3012));
    PSheetWnd* w = DrawingsWnd();
    Pump(5, 20);  // the scheme painted: the plan's extents are known

    // "Ведомость чертежей": three sheets in the list, the third chosen.
    bool listed = false;
    WhenModal([&](wxDialog* d) {
        auto* list = dynamic_cast<wxListBox*>(d->FindWindow(15));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 3u);
        EXPECT_EQ(list->GetString(2).utf8_string(), "Лист 3");
        list->SetSelection(2);
        listed = true;
        Click(d, 1);
    });
    ChooseMenu(w, 130);
    ASSERT_TRUE(WaitFor([&] { return listed; }));
    EXPECT_EQ(gDoc.generalData, 1);
    EXPECT_EQ(gCurSheet, 3);

    // "Задание разрезов" from the scheme: section 3-3 at Y 3 m across the whole floor.
    ChooseMenu(w, 132);
    bool placed = false;
    WhenModal([&](wxDialog* d) {
        auto* grid = dynamic_cast<GridView*>(d->FindWindow(101));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetNumberRows(), 20);
        Grid& model = grid->Model();
        model.SetCellText(1, 1, "3");
        model.SetCellText(2, 1, "3");
        model.SetCellText(3, 1, "0");
        model.SetCellText(4, 1, "30");
        Screenshot(d, "drawings_razrez");
        placed = true;
        Click(d, 1);
    });
    ChooseMenu(w, 175);
    ASSERT_TRUE(WaitFor([&] { return placed; }));
    Pump();
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_EQ(gRazrezTotal, 1);
    EXPECT_EQ(gBeamAll.docReg.razrezCount, 1);
    EXPECT_GT(gBeamAll.docReg.razrezSheets[0], 0);  // counted on the plan the scheme drew
    EXPECT_EQ(gDoc.scheme, 1);
    EXPECT_EQ(gDoc.razrezInput, 0);
    EXPECT_TRUE(w->GetMenuBar()->IsEnabled(143));
    EXPECT_GT(FindItem("Разрез 3-3"), 0);
    EXPECT_GT(FindItem("Опалубочный план"), 0);

    // "Основная надпись" on the scheme: the main title block's dialog, cancelled.
    bool titled = false;
    WhenModal([&](wxDialog* d) {
        EXPECT_NE(d->FindWindow(1264), nullptr);  // the edit of Text64
        titled = true;
        Click(d, 2);
    });
    ChooseMenu(w, 177);
    ASSERT_TRUE(WaitFor([&] { return titled; }));
    EXPECT_EQ(gDoc.shtampOpen, 0);
    // A language module without the dialog's template: the command says so and goes on.
    {
        wxXmlResource empty(wxXRC_NO_SUBCLASSING);
        wxXmlResource* module = gLangDll;
        gLangDll = &empty;
        ChooseMenu(w, 177);
        gLangDll = module;
    }
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_NE(ui_.boxes[0].text.find("\"DSHTAMP3\""), std::string::npos) << ui_.boxes[0].text;
    EXPECT_NE(ui_.boxes[0].text.find(LangModulePath()), std::string::npos) << ui_.boxes[0].text;
    EXPECT_EQ(ui_.boxes[0].owner, AsRef(w));
    EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(gDoc.shtampOpen, 0);
    ui_.boxes.clear();
    ChooseMenu(w, 128);
    ASSERT_TRUE(WaitFor([] { return DrawingsWnd() == nullptr; }));
}

}  // namespace
