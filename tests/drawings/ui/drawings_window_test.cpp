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
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/startup.h"
#include "app/ui/app_startup.h"
#include "core/program_state.h"
#include "core/ui/top_windows.h"
#include "output/doc_state.h"
#include "output/doc_tree.h"
#include "output/ui/output_dialogs.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/testing/scripted_ui.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "tests/fixtures/designed_floor.h"
#include "tests/support/shell_command.h"
#include "tests/support/tree_folders.h"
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
    // The scheme lies in landscape, and turns.
    EXPECT_TRUE(w->GetMenuBar()->IsChecked(121));
    EXPECT_FALSE(w->GetMenuBar()->IsChecked(122));
    EXPECT_TRUE(w->GetMenuBar()->IsEnabled(121));
    EXPECT_TRUE(w->GetMenuBar()->IsEnabled(122));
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
    // The summary specification stands in portrait on A4 and does not turn: the menu says so.
    EXPECT_TRUE(w->GetMenuBar()->IsChecked(122));
    EXPECT_FALSE(w->GetMenuBar()->IsChecked(121));
    EXPECT_FALSE(w->GetMenuBar()->IsEnabled(121));
    EXPECT_FALSE(w->GetMenuBar()->IsEnabled(122));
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

    // A name the tree has no room for shows whole as the tooltip of its line; one that fits
    // needs none.
    {
        wxTreeCtrl* tree = w->Tree()->Control();
        const wxSize size = w->Tree()->GetSize();
        const auto nth = [&](int index) {
            wxTreeItemIdValue cookie;
            wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie);
            for (int i = 0; i < index && item.IsOk(); ++i)
                item = tree->GetNextChild(tree->GetRootItem(), cookie);
            return item;
        };
        // Narrow the tree to between the ends of the two names, whatever font the machine
        // draws them in, and wait until the window manager has given it that width.
        wxRect shortName, longName;
        ASSERT_TRUE(tree->GetBoundingRect(nth(0), shortName, true));
        ASSERT_TRUE(tree->GetBoundingRect(nth(8), longName, true));
        ASSERT_LT(shortName.GetRight() + 8, longName.GetRight());
        const int wanted = (shortName.GetRight() + longName.GetRight()) / 2;
        w->Tree()->SetSize(size.x - (tree->GetClientSize().x - wanted), size.y);
        for (int i = 0; i < 100 && std::abs(tree->GetClientSize().x - wanted) > 2; ++i)
            Pump(1, 20);
        ASSERT_LE(std::abs(tree->GetClientSize().x - wanted), 2);
        const auto tip = [&](int index, wxString* label) {
            wxTreeEvent event(wxEVT_TREE_ITEM_GETTOOLTIP, tree, nth(index));
            tree->GetEventHandler()->ProcessEvent(event);
            *label = event.GetLabel();
            return event.IsAllowed();
        };
        wxString label;
        // The documents in the order of the set: the general data first, the steel bill by
        // slabs the ninth.
        EXPECT_TRUE(tip(8, &label));
        EXPECT_EQ(label.utf8_string(), "Ведомость расхода стали по плитам");
        EXPECT_FALSE(tip(0, &label));
        w->Tree()->SetSize(size);
        Pump(5, 20);
    }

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

namespace {

// A scripted Ui whose help is the real help window of the toolkit.
class RealHelpUi : public ScriptedUi {
public:
    void ShowHelp(const std::string& book, int topic) override {
        ScriptedUi::ShowHelp(book, topic);
        help_.ShowHelp(book, topic);
    }

private:
    WxUi help_;
};

// The part of the drawings window's help page that explains each document of the tree, by the
// document's command.
std::string HelpPartOf(int command) {
    switch (command) {
        case 130:
        case 131:
        case 132:
        case 150:
            return "general";
        case 143:
        case 144:
            return "formwork";
        case 133:
            return "beams";
        case 134:
            return "columns";
        case 135:
        case 136:
            return "slabs";
        case 142:
            return "holes";
        case 151:
        case 152:
            return "products";
        default:  // the lists, steel bills and specifications
            return "tables";
    }
}

// F1 with the focus in `window`, as the user presses it; whether the help was asked for.
bool PressF1(RealHelpUi& ui, wxWindow* window) {
    wxGetTopLevelParent(window)->Raise();
    window->SetFocus();
    WaitFor([&] { return wxWindow::FindFocus() == window; });
    ui.helpCalls.clear();
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_F1);
    return WaitFor([&] { return !ui.helpCalls.empty() && HelpFrame() && HelpFrame()->IsShown(); });
}

}  // namespace

// F1 at every document of both sets, in the window and in its tree, opens the help book at the
// part of the drawings window's page that explains the document shown, scrolled to it, and the
// help window says nothing.
TEST_F(DrawingsWindowTest, F1AtEveryDocumentOfBothSetsOpensItsPartOfTheHelp) {
    RealHelpUi ui;
    ToolkitLog log;
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    floor_ = MakeDesignedFloor("zem_drawings_help");
    ASSERT_TRUE(floor_.ok);
    // The help book beside the program.
    fs::copy(BinFolder() / "help", FsPath(ProgramFolder()) / "help",
             fs::copy_options::recursive);
    // One cut section, so that the formwork plan and the sections are in the tree.
    gRazrezAtY[0] = RAZREZ{1, 3.0f, 0.0f, 0.0f};
    gRazrezAtYCount = 1;
    gRazrezTotal = 1;
    for (const int set : {3012, 3013}) {
        SCOPED_TRACE(set);
        ASSERT_TRUE(OpenDrawingsFromMainWindow(set));
        PSheetWnd* w = DrawingsWnd();
        Pump(5, 20);
        std::set<int> documents;
        int command = 0;
        for (std::size_t i = 1; i < gTreeItems.size(); ++i) {
            const TREEITEM& item = gTreeItems[i];
            if (item.level == 1) command = (set == 3013 ? 149 : 129) + item.key;
            // The first page of every document.
            if (item.kind != kTreePage || documents.count(command)) continue;
            documents.insert(command);
            SCOPED_TRACE(Utf8(item.text));
            ASSERT_TRUE(w->Tree()->SelectItem(static_cast<int>(i)));
            Pump();
            for (wxWindow* where : {static_cast<wxWindow*>(w->Canvas()),
                                    static_cast<wxWindow*>(w->Tree()->Control())}) {
                ASSERT_TRUE(PressF1(ui, where)) << command;
                wxHtmlWindow* html = HelpFrame()->GetHelpWindow()->GetHtmlWindow();
                EXPECT_EQ(HelpPageShown(HelpFrame()), "drawings.html");
                EXPECT_EQ(html->GetOpenedAnchor().utf8_string(), HelpPartOf(command));
                EXPECT_TRUE(HelpAnchorInView(html, HelpPartOf(command))) << command;
            }
        }
        EXPECT_GE(documents.size(), set == 3013 ? 3u : 14u);
        if (set == 3012) {
            w->Tree()->Raise();
            HelpFrame()->Raise();
            Pump(5, 20);
            Screenshot("drawings_help_f1");
        }
        HelpFrame()->Close(true);
        DestroyDrawingsWindow();
        Pump();
    }
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}
