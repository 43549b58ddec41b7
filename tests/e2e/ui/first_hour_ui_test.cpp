// A newcomer's first hour, replayed through the real windows under a window manager: working
// folders that are not there, a project saved before its input sheet was opened, the ways out of
// the material sheets, the page edits before save and design, the main window's buttons, every
// window inside the screen, the help key and the messages window. Screenshots go to
// /tmp/first_hour_*.png.
#include <wx/choice.h>
#include <wx/html/helpfrm.h>
#include <wx/modalhook.h>
#include <wx/mstream.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <set>

#include "app/menu_state.h"
#include "core/fileprint.h"
#include "core/program_icons.h"
#include "design/run_ui.h"
#include "input/ui/grid_helpers.h"
#include "platform/wx/text_window.h"
#include "platform/wx/top_windows.h"
#include "tests/e2e/ui/road_ui_fixture.h"
#include "tests/e2e/ui/screen_checks.h"
#include "tests/support/tree_folders.h"
#include "tests/tools/window_manager.h"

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
    const std::string gone = (folder_.root / "gone").string();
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
    const fs::path home = folder_.root / "home";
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
        Screenshot("first_hour_reopened_main_page");
        EnterDesignableFloor(sheet);
        ui_.boxes.clear();
        sheet->PressOk();
        Pump();
        ASSERT_FALSE(ui_.boxes.empty());
        EXPECT_EQ(Cp1251ToUtf8(ui_.boxes.back().text), " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО.");
    });
    EXPECT_TRUE(fs::exists(F95()));
    EXPECT_EQ(gDesign.GetGroup(1)->input.head.concreteClass, 5);
}

// Under a window manager the main window takes its decorations on top of what its sizers ask:
// every button keeps the size its label needs.
TEST_F(FirstHourUiTest, TheMainWindowsButtonsKeepTheirSizeUnderTheDecorations) {
    ASSERT_EQ(StartUp(), std::nullopt);
    ASSERT_TRUE(WaitFor([] { return MappedOnScreen(gMainDlg); }));
    for (int i = 0; i < 20; ++i) {
        Pump();
        wxMilliSleep(20);
    }
    const wxSize need = gMainDlg->GetSizer()->GetMinSize();
    const wxSize client = gMainDlg->GetClientSize();
    EXPECT_GE(client.x, need.x);
    EXPECT_GE(client.y, need.y);
    EXPECT_GT(gMainDlg->GetSize().y, client.y);  // the decorations come on top
    for (int id : {3008, 3009, 3010, 3011, 3012, 3013, kCmdDesign, kCmdMessages}) {
        wxWindow* button = gMainDlg->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_GE(button->GetSize().y, button->GetBestSize().y) << id;
        EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << id;
        // Inside the window's client area.
        const wxRect inClient(gMainDlg->ScreenToClient(button->GetScreenPosition()),
                              button->GetSize());
        EXPECT_TRUE(wxRect(client).Contains(inClient)) << id;
    }
    Screenshot("first_hour_main");
}

// Types a number into a cell of the current page's grid as the user does: the cell editor is
// opened and holds the text; nothing has reached the grid behind it yet.
void TypeIntoCell(GridView* view, int row, int col, const char* text) {
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    view->SetGridCursor(row, col);
    view->EnableCellEditControl();
    ASSERT_TRUE(view->IsCellEditControlEnabled()) << view->CanEnableCellControl();
    wxGridCellEditor* editor = view->GetCellEditor(row, col);
    auto* field = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    ASSERT_NE(field, nullptr);
    field->SetValue(text);
    Pump();
}

// The column page's edits, still in the cell editor, reach the project when it is saved from
// the sheet's menu and the design when "Конструирование" is pressed, also after a first design;
// a design with nothing changed says so.
TEST_F(FirstHourUiTest, ThePageOnScreenIsStoredBeforeSaveAndDesign) {
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    NewProject(in_);
    InInputSheet([&](SheetFrame* sheet) {
        EnterDesignableFloor(sheet);
        int index = -1;
        auto* columns = FindPage<ArmKolMSheetPage>(sheet, &index);
        ASSERT_NE(columns, nullptr);
        ASSERT_EQ(sheet->CurrentPage(), columns);
        // The second column's first segment, typed and saved from the menu.
        TypeIntoCell(columns->View(), 0, 0, "9");
        ChooseMenu(sheet, kCmdSave);
        EXPECT_FLOAT_EQ(gKolonArm[1].segments[0].as1, 9.0f);
        EXPECT_EQ(gDesign.modified, 0);
        // The design button with the next edit open: the run takes it.
        TypeIntoCell(columns->View(), 0, 0, "8");
        ui_.boxes.clear();
        sheet->PressOk();
        Pump();
        ASSERT_FALSE(ui_.boxes.empty());
        EXPECT_EQ(Cp1251ToUtf8(ui_.boxes.back().text), " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО.");
        EXPECT_FLOAT_EQ(gKolonArm[1].segments[0].as1, 8.0f);
        EXPECT_EQ(sheet->CurrentPage(), columns);
        // After the design the page still stores what is typed on it.
        TypeIntoCell(columns->View(), 0, 0, "7");
        ChooseMenu(sheet, kCmdSave);
        EXPECT_FLOAT_EQ(gKolonArm[1].segments[0].as1, 7.0f);
        ui_.boxes.clear();
        sheet->PressOk();
        Pump();
        ASSERT_FALSE(ui_.boxes.empty());
        EXPECT_EQ(Cp1251ToUtf8(ui_.boxes.back().text), " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО.");
        // Nothing typed since: the design says its results stand.
        ui_.boxes.clear();
        sheet->PressOk();
        Pump();
        ASSERT_EQ(ui_.boxes.size(), 1u);
        EXPECT_NE(Cp1251ToUtf8(ui_.boxes[0].text).find("результаты действительны"),
                  std::string::npos);
    });
    // Leaving the unchanged pages after the design changes nothing: the results stand.
    EXPECT_EQ(gDesign.modified, 0);
    EXPECT_TRUE(fs::exists(F95()));
    // What was saved last is what the file holds.
    ChooseMenu(gMainDlg, kCmdClose);
    ChooseMenu(gMainDlg, kCmdRecent1);
    ASSERT_EQ(gProjectOpen, 1);
    EXPECT_FLOAT_EQ(gKolonArm[1].segments[0].as1, 7.0f);
}

// A design with warnings writes its messages file; the main window's "Сообщения" shows it in the
// program's own window, in Cyrillic, with no viewer set up.
TEST_F(FirstHourUiTest, TheMessagesOfADesignShowInCyrillicInTheProgramsOwnWindow) {
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    NewProject(in_);
    InInputSheet([&](SheetFrame* sheet) {
        EnterDesignableFloor(sheet, nullptr);  // the default top cover: warnings
        sheet->PressOk();
        Pump();
    });
    const fs::path p95 = fs::path(out_) / "floor.P95";
    ASSERT_TRUE(fs::exists(p95));
    const std::vector<std::uint8_t> bytes = FileBytes(p95);
    std::string lines(bytes.begin(), bytes.end());
    ASSERT_NE(lines.find("\r\n"), std::string::npos);  // the file keeps its own line ends
    for (std::size_t at; (at = lines.find("\r\n")) != std::string::npos;) lines.erase(at, 1);
    ASSERT_TRUE(WaitFor([&] { return Enabled(kCmdMessages); }));
    // The program's own Ui, as the program has it.
    WxUi real;
    Ui* scripted = SetUi(&real);
    Click(gMainDlg, kCmdMessages);
    SetUi(scripted);
    wxFrame* window = FindTextFileWindow(p95.string());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(InsideWorkArea(window));
    wxTextCtrl* text = nullptr;
    for (wxWindow* w : window->GetChildren().front()->GetChildren()) {
        if (auto* t = dynamic_cast<wxTextCtrl*>(w)) text = t;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->IsEditable());
    const std::string shown = text->GetValue().utf8_string();
    EXPECT_EQ(shown, Cp1251ToUtf8(lines));
    EXPECT_NE(shown.find("DES"), std::string::npos);
    EXPECT_NE(shown.find("Бм"), std::string::npos) << shown;  // the beams' marks, in Cyrillic
    EXPECT_EQ(Cp1251ToUtf8(FromWx(window->GetTitle())), "Сообщения - " + p95.string());
    Screenshot("first_hour_messages");
    // Asked again, the one window is raised.
    SetUi(&real);
    Click(gMainDlg, kCmdMessages);
    SetUi(scripted);
    EXPECT_EQ(FindTextFileWindow(p95.string()), window);
}

// The program's icon 99 as drawn at build time, at `size` pixels.
wxImage DrawnIcon(int size) {
    for (std::string_view file : ProgramIconFiles(kProgramIcon)) {
        wxMemoryInputStream in(file.data(), file.size());
        wxImage image(in, wxBITMAP_TYPE_BMP);
        if (image.IsOk() && image.GetWidth() == size) return image;
    }
    return {};
}

::testing::AssertionResult CarriesTheProgramIcon(wxTopLevelWindow* window) {
    const wxIcon icon = window->GetIcons().GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NONE);
    if (!icon.IsOk()) return ::testing::AssertionFailure() << "no icon of 32 pixels";
    const wxImage shown = wxBitmap(icon).ConvertToImage();
    const wxImage drawn = DrawnIcon(32);
    if (!drawn.IsOk() || shown.GetWidth() != 32) return ::testing::AssertionFailure() << "size";
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (shown.GetRed(x, y) != drawn.GetRed(x, y) ||
                shown.GetBlue(x, y) != drawn.GetBlue(x, y)) {
                return ::testing::AssertionFailure() << "not icon 99 at " << x << "," << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Every window of the road carries icon 99, and the window manager is shown it.
TEST_F(FirstHourUiTest, EveryWindowCarriesTheProgramsIcon) {
    ASSERT_EQ(DrawnIcon(16).GetHeight(), 16);
    ASSERT_EQ(DrawnIcon(48).GetHeight(), 48);
    ASSERT_EQ(StartUp(), std::nullopt);
    ASSERT_TRUE(WaitFor([] { return MappedOnScreen(gMainDlg); }));
    EXPECT_TRUE(CarriesTheProgramIcon(gMainDlg));
    const std::string sizes = WindowManagerIconSizes(gMainDlg);
    for (const char* size : {"16 x 16", "32 x 32", "48 x 48"}) {
        EXPECT_NE(sizes.find(size), std::string::npos) << sizes;
    }
    ui_.fileChoices.push_back(in_ + "/floor");
    WhenModal([](wxDialog* d) {
        EXPECT_TRUE(WaitFor([d] { return MappedOnScreen(d); }));
        EXPECT_TRUE(CarriesTheProgramIcon(d));
        Click(d, 1);
    });
    ChooseMenu(gMainDlg, kCmdNew);
    InInputSheet([&](SheetFrame* sheet) {
        EXPECT_TRUE(WaitFor([sheet] { return MappedOnScreen(sheet); }));
        EXPECT_TRUE(CarriesTheProgramIcon(sheet));
        EnterFloor(sheet);
        auto* scheme = dynamic_cast<wxTopLevelWindow*>(AsWindow(gShemWnd));
        ASSERT_NE(scheme, nullptr);
        EXPECT_TRUE(WaitFor([scheme] { return MappedOnScreen(scheme); }));
        EXPECT_TRUE(CarriesTheProgramIcon(scheme));
    });
    // The toolkit's help window too, which brings an icon of its own.
    fs::copy(BinFolder() / "help", folder_.root / "prog" / "help", fs::copy_options::recursive);
    WxUi real;
    real.ShowHelp(GetProgramPath("Zembral.hlp"), 16);
    wxTopLevelWindow* help = nullptr;
    for (wxWindow* w : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<wxHtmlHelpFrame*>(w)) help = frame;
    }
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(WaitFor([help] { return MappedOnScreen(help); }));
    EXPECT_TRUE(CarriesTheProgramIcon(help));
    EXPECT_TRUE(InsideWorkArea(help));
    help->Close(true);
    Pump();
}

// The main window at its saved place, or at the screen's corner on a first start, always whole
// on the screen.
TEST_F(FirstHourUiTest, TheMainWindowStartsInsideTheScreen) {
    struct Case {
        const char* x;
        const char* y;
        bool atCorner;
    } cases[] = {{nullptr, nullptr, true}, {"1200", "950", false}, {"0", "0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x ? c.x : "first start");
        fs::remove(ini_);
        ProfileWriteString("DIRECTORIES", "Output", out_, ini_);
        if (c.x) {
            ProfileWriteString("Window", "PosX", c.x, ini_);
            ProfileWriteString("Window", "PosY", c.y, ini_);
        }
        ASSERT_EQ(StartUp(), std::nullopt);
        EXPECT_TRUE(InsideWorkArea(gMainDlg));
        if (c.atCorner) {
            EXPECT_EQ(gMainDlg->GetPosition(), WorkAreaAt({0, 0}).GetTopLeft());
        }
        ShutDown();
        Pump();
    }
}

// The sheet, the scheme window beside it, the hint, the project dialog and the file chooser all
// open inside the screen; the scheme does not cover the sheet.
TEST_F(FirstHourUiTest, EveryWindowOpensInsideTheScreen) {
    ProfileWriteString("Window", "PosX", "600", ini_);
    ProfileWriteString("Window", "PosY", "500", ini_);
    ASSERT_EQ(StartUp(), std::nullopt);
    ASSERT_TRUE(InsideWorkArea(gMainDlg));
    ui_.fileChoices.push_back(in_ + "/floor");
    bool dialogSeen = false;
    WhenModal([&](wxDialog* d) {
        EXPECT_TRUE(InsideWorkArea(d));
        dialogSeen = true;
        Click(d, 1);
    });
    ChooseMenu(gMainDlg, kCmdNew);
    EXPECT_TRUE(dialogSeen);
    InInputSheet([&](SheetFrame* sheet) {
        EXPECT_TRUE(InsideWorkArea(sheet));
        EnterFloor(sheet);  // ends on the node page, with the scheme shown
        auto* scheme = dynamic_cast<wxTopLevelWindow*>(AsWindow(gShemWnd));
        ASSERT_NE(scheme, nullptr);
        EXPECT_TRUE(InsideWorkArea(scheme));
        const wxRect sr = scheme->GetRect(), tr = sheet->GetRect();
        EXPECT_FALSE(sr.Intersects(tr))
            << sr.x << "," << sr.y << " " << sr.width << "x" << sr.height << " over " << tr.x << ","
            << tr.y << " " << tr.width << "x" << tr.height;
        Show(sheet, 3);  // the beams: a page with a sketch behind its "?"
        sheet->CurrentPage()->OnPageCommand(kCmdShowPicture);
        Pump();
        wxDialog* hint = nullptr;
        for (wxWindow* w : wxTopLevelWindows) {
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown() && !d->IsModal()) hint = d;
        }
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(InsideWorkArea(hint));
        Screenshot("first_hour_sheet_scheme_hint");
        // The toolkit's own file chooser, as the project commands open it: seen through the
        // hook that every modal dialog passes, native ones included.
        struct Chooser : wxModalDialogHook {
            wxDialog* dialog = nullptr;
            int Enter(wxDialog* d) override {
                dialog = d;
                return wxID_NONE;
            }
            void Exit(wxDialog*) override {}
        } hook;
        hook.Register();
        bool chooserSeen = false;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!hook.dialog || chooserSeen) return;
            chooserSeen = true;
            watch.Stop();
            EXPECT_TRUE(InsideWorkArea(hook.dialog));
            Screenshot("first_hour_chooser");
            hook.dialog->EndModal(wxID_CANCEL);
        });
        watch.Start(50);
        WxUi real;
        FileChoice choice;
        choice.title = "?";
        choice.save = true;
        std::string path;
        EXPECT_FALSE(real.ChooseFile(AsRef(sheet), choice, path));
        hook.Unregister();
        EXPECT_TRUE(chooserSeen);
    });
}

// F1 opens the help of the window, or of the sheet's page, that has the focus.
TEST_F(FirstHourUiTest, TheHelpKeyOpensThePageOfTheFocusedWindow) {
    ASSERT_EQ(StartUp(), std::nullopt);
    ASSERT_TRUE(WaitFor([] { return MappedOnScreen(gMainDlg); }));
    using Topics = std::vector<int>;
    EXPECT_EQ(PressF1(ui_, gMainDlg->FindWindow(3011)), Topics{16});
    ui_.fileChoices.push_back(in_ + "/floor");
    WhenModal([this](wxDialog* d) {
        ASSERT_TRUE(WaitFor([d] { return MappedOnScreen(d); }));
        EXPECT_EQ(PressF1(ui_, d->FindWindow(201)), Topics{8});  // the project texts
        Click(d, 1);
    });
    ChooseMenu(gMainDlg, kCmdNew);
    InInputSheet([&](SheetFrame* sheet) {
        ASSERT_TRUE(WaitFor([sheet] { return MappedOnScreen(sheet); }));
        EXPECT_EQ(PressF1(ui_, sheet->Page(0)->FindWindow(409)), Topics{14});
        EnterFloor(sheet);  // ends on the node page, the scheme window beside the sheet
        auto* nodes = dynamic_cast<ElementSheetPage*>(sheet->CurrentPage());
        ASSERT_NE(nodes, nullptr);
        EXPECT_EQ(PressF1(ui_, nodes->View()->GetGridWindow()), Topics{18});
        auto* beams = dynamic_cast<ElementSheetPage*>(Show(sheet, 3));
        ASSERT_NE(beams, nullptr);
        EXPECT_EQ(PressF1(ui_, beams->View()->GetGridWindow()), Topics{21});
        wxWindow* scheme = AsWindow(gShemWnd);
        ASSERT_TRUE(WaitFor([scheme] { return MappedOnScreen(scheme); }));
        EXPECT_EQ(PressF1(ui_, scheme->GetChildren().back()), Topics{40});
        sheet->PressOk();  // warnings: a messages file
        Pump();
        WxUi real;
        SetUi(&real);
        Click(sheet, kCmdMessages);
        SetUi(&ui_);
        wxFrame* messages = FindTextFileWindow(out_ + "/floor.P95");
        ASSERT_NE(messages, nullptr);
        ASSERT_TRUE(WaitFor([messages] { return MappedOnScreen(messages); }));
        EXPECT_EQ(PressF1(ui_, messages->GetChildren().front()->GetChildren().front()), Topics{43});
    });
}

// The titles of the sheet's tabs that the notebook shows whole, found where its tabs are.
std::set<int> VisibleTabs(wxNotebook* notebook) {
    std::set<int> seen;
    for (int y = 2; y < 48; y += 3) {
        for (int x = 0; x < notebook->GetSize().x; x += 3) {
            const int hit = notebook->HitTest(wxPoint(x, y));
            if (hit >= 0) seen.insert(hit);
        }
    }
    return seen;
}

std::vector<std::string> TabTitles(SheetFrame* sheet) {
    std::vector<std::string> titles;
    for (int i = 0; i < sheet->PageCount(); ++i) {
        titles.push_back(sheet->Page(i)->Title().utf8_string());
    }
    return titles;
}

// The input sheet shows every tab whole, the reinforcement pages stand in one order whichever
// element page made them, and the main page's choices show their whole entries.
TEST_F(FirstHourUiTest, TheSheetsTabsFitAndKeepOneOrder) {
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    NewProject(in_);
    const std::vector<std::string> order = {"Общие данные",
                                            "Узлы",
                                            "Колонны",
                                            "Балки",
                                            "Стены",
                                            "Плиты",
                                            "Отверстия",
                                            "Армирование плит",
                                            "Армирование балок",
                                            "Армирование колонн"};
    auto check = [&](SheetFrame* sheet) {
        EXPECT_EQ(TabTitles(sheet), order);
        // Once the window manager has given the sheet its width.
        EXPECT_TRUE(WaitFor([&] { return VisibleTabs(sheet->Notebook()).size() == order.size(); }))
            << VisibleTabs(sheet->Notebook()).size() << " tabs shown, sheet " << sheet->GetSize().x
            << " wide";
        EXPECT_TRUE(InsideWorkArea(sheet));
        Show(sheet, 0);
        auto* elements = dynamic_cast<wxChoice*>(sheet->Page(0)->FindWindow(402));
        ASSERT_NE(elements, nullptr);
        EXPECT_EQ(elements->GetStringSelection().utf8_string(), "Все перекрытие");
        EXPECT_GE(elements->GetSize().x, elements->GetBestSize().x);
    };
    // The columns are entered before the beams and the slabs: their page comes first.
    InInputSheet([&](SheetFrame* sheet) {
        EnterFloor(sheet);
        check(sheet);
        Screenshot("first_hour_tabs");
        ChooseMenu(sheet, kCmdSave);
    });
    // Reopened, the main page adds them: the same order.
    ChooseMenu(gMainDlg, kCmdClose);
    ChooseMenu(gMainDlg, kCmdRecent1);
    InInputSheet(check);
}

// A picture keeps its proportions and its whole: made smaller where the control is smaller,
// never larger, and centred.
TEST(FittedPictureRect, TheWholePictureInTheRoom) {
    struct Case {
        wxSize picture, room;
        wxRect expected;
    } cases[] = {
        {{240, 160}, {160, 100}, {5, 0, 150, 100}},  // the hint sketches on the pages
        {{200, 150}, {200, 150}, {0, 0, 200, 150}},  // fits as it is
        {{100, 50}, {200, 150}, {50, 50, 100, 50}},  // never enlarged
        {{400, 100}, {200, 150}, {0, 50, 200, 50}},  // wide: the width decides
        {{240, 160}, {0, 100}, {}},                  // no room
    };
    for (const Case& c : cases) {
        const wxRect r = FittedPictureRect(c.picture, c.room);
        EXPECT_EQ(r, c.expected) << c.picture.x << "x" << c.picture.y << " in " << c.room.x << "x"
                                 << c.room.y;
    }
}

// Every way out of a material sheet leads back to a window on the screen: "Меню" and the menu's
// "back to the main menu" to the main window, its sheet commands to the sheet asked for; opened
// from inside the input sheet, the same.
TEST_F(FirstHourUiTest, EveryWayOutOfAMaterialSheetLeadsBackToAWindow) {
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    NewProject(in_);
    struct Way {
        const char* name;
        bool fromInputSheet;
        int opens;                             // the menu command that opens the material sheet
        std::function<void(SheetFrame*)> out;  // how the user leaves it
        int pagesAfter;                        // 0: the main window; else the sheet that follows
    } ways[] = {
        {"Меню", false, 3008, [](SheetFrame* s) { s->PressCancel(); }, 0},
        {"Меню from the input sheet", true, 3008, [](SheetFrame* s) { s->PressCancel(); }, 0},
        {"back to the main menu", true, 3009, [](SheetFrame* s) { ChooseMenu(s, 3006); }, 0},
        {"the close box answered No", false, 3009,
         [this](SheetFrame* s) {
             ui_.answers.push_back(IDNO);
             s->Close();
             Pump();
             EXPECT_TRUE(s->IsModalRunning());
             s->PressCancel();
         },
         0},
        {"the steel sheet", false, 3008, [](SheetFrame* s) { ChooseMenu(s, 3009); }, 2},
        {"the input sheet", false, 3009, [](SheetFrame* s) { ChooseMenu(s, 3011); }, 7},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Sheets are told apart by their first page: a new sheet may take the memory of the last.
        wxString material, after;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            SheetFrame* sheet = GetInputSheet();
            if (!sheet || !sheet->IsModalRunning() || sheet->PageCount() == 0) return;
            const wxString title = sheet->Page(0)->Title();
            const bool isMaterial = !sheet->OkButton()->IsShown();
            if (way.fromInputSheet && material.empty() && !isMaterial) {
                ChooseMenu(sheet, way.opens);  // from the input sheet's menu
            } else if (material.empty() && isMaterial) {
                material = title;
                EXPECT_TRUE(WaitFor([&] { return MappedOnScreen(sheet); }));
                EXPECT_FALSE(MappedOnScreen(gMainDlg));
                way.out(sheet);
            } else if (!material.empty() && title != material && after.empty()) {
                after = title;
                EXPECT_TRUE(WaitFor([&] { return MappedOnScreen(sheet); }));
                EXPECT_EQ(sheet->PageCount(), way.pagesAfter);
                sheet->PressCancel();
            }
        });
        watch.Start(30);
        if (way.fromInputSheet) {
            Click(gMainDlg, kMenuInputSheet);
        } else {
            ChooseMenu(gMainDlg, way.opens);
        }
        ASSERT_TRUE(WaitFor([&] {
            return !material.empty() && GetInputSheet() == nullptr && MappedOnScreen(gMainDlg);
        }));
        watch.Stop();
        EXPECT_EQ(!after.empty(), way.pagesAfter != 0);
        EXPECT_TRUE(gMainDlg->IsShown());
        Pump();
    }
}

}  // namespace
