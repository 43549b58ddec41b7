// A Russian engineer's desktop, replayed through the real windows under a window manager:
// projects and working folders with Cyrillic names and spaces, the drawings window and its tree
// inside the work area whatever the sheet's orientation, the help key in the drawings window,
// the way back from an exit with unsaved work, and the toolkit's own boxes and print dialog.
// Screenshots go to the window tests' folder as desktop_*.png.
#include <dlfcn.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <set>

#include "core/title_texts.h"
#include "core/ui/top_windows.h"
#include "output/doc_state.h"
#include "output/doc_tree.h"
#include "output/print_dialogs.h"
#include "output/ui/drawings_window.h"
#include "output/ui/output_dialogs.h"
#include "platform/files.h"
#include "tests/e2e/ui/road_ui_fixture.h"
#include "tests/e2e/ui/screen_checks.h"
#include "tests/e2e/ui/sets_output.h"
#include "tests/support/shell_command.h"
#include "tests/support/tree_folders.h"

namespace {

// The drawings window's commands: portrait and landscape, and closing the window.
constexpr int kLandscape = 121;  // "Альбом"
constexpr int kPortrait = 122;  // "Портрет"
constexpr int kCloseDrawings = 128;

int FindItem(const std::string& utf8, int from = 0) {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < gTreeItems.size(); ++i)
        if (Cp1251ToUtf8(gTreeItems[i].text) == utf8) return static_cast<int>(i);
    return -1;
}

// The screen's size as a name for the pictures: "1366x768".
std::string ScreenName() {
    const wxRect r = wxDisplay(0u).GetGeometry();
    return std::to_string(r.width) + "x" + std::to_string(r.height);
}

std::string Describe(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class DesktopUiTest : public RoadUiTest {
protected:
    void TearDown() override {
        DestroyDrawingsWindow();
        Pump();
        RoadUiTest::TearDown();
    }

    // The sample floor with meshes, opened from `folder` (CP1251) under `name`.
    void Open(const std::string& folder, const std::string& name) {
        const fs::path sample = SourceFolder() / "examples" / "office_meshes.PPR";
        const std::string path = folder + "/" + name;
        ASSERT_TRUE(MakeFolders(folder));
        fs::copy_file(sample, FsPath(path));
        ASSERT_EQ(StartUp(), std::nullopt);
        Pump();
        ui_.fileChoices.push_back(path);
        ChooseMenu(gMainDlg, kCmdOpen);
        ASSERT_EQ(gProjectOpen, 1) << Cp1251ToUtf8(path);
        EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);
    }
    // "Конструирование" from the main window, with no message.
    void Design() {
        Click(gMainDlg, kCmdDesign);
        ASSERT_FALSE(ui_.boxes.empty());
        EXPECT_EQ(ui_.boxes.back().text, Cp(" КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО."))
            << Cp1251ToUtf8(ui_.boxes.back().text);
        ui_.boxes.clear();
    }

    // The drawings window and its tree inside the work area once both have settled with the
    // window manager (a window just `opened` is given the time that takes): the window at the
    // area's top-left corner and as wide as its menu and its toolbar, the tree clear of the sheet,
    // half as high as the sheet at least, and every name of it whole.
    void ExpectPlaced(const std::string& picture, bool opened = false) {
        SCOPED_TRACE(picture);
        PSheetWnd* w = DrawingsWnd();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(InsideWorkArea(w));
        ASSERT_NE(w->Tree(), nullptr);
        EXPECT_TRUE(InsideWorkArea(w->Tree()));
        // The time the window manager has to place a new window, and no condition waited for.
        for (const auto until = wxGetLocalTimeMillis() + (opened ? kPlacementSettlingMs + 300 : 0);
             wxGetLocalTimeMillis() < until;) {
            Pump();
            wxMilliSleep(10);
        }
        const wxRect area = WorkAreaAt(w->GetRect().GetTopLeft());
        EXPECT_EQ(w->GetPosition(), area.GetTopLeft());
        EXPECT_GE(w->GetClientSize().x, NaturalWidth(w->Tools()));
        EXPECT_GE(w->GetClientSize().x, NaturalWidth(w->GetMenuBar()));
        const wxRect sheet = w->Canvas()->GetScreenRect();
        const wxRect tree = w->Tree()->GetRect();
        EXPECT_FALSE(tree.Intersects(sheet))
            << "tree " << Describe(tree) << " over the sheet " << Describe(sheet);
        EXPECT_GT(tree.width, 100);
        EXPECT_GE(tree.height, sheet.height / 2) << "tree " << Describe(tree);
        wxTreeCtrl* names = w->Tree()->Control();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = names->GetFirstChild(names->GetRootItem(), cookie); item.IsOk();
             item = names->GetNextChild(names->GetRootItem(), cookie)) {
            wxRect r;
            ASSERT_TRUE(names->GetBoundingRect(item, r, true));
            EXPECT_LT(r.GetRight(), names->GetClientSize().x) << names->GetItemText(item);
        }
        Screenshot("desktop_" + ScreenName() + "_" + picture);
    }
};

// At the screen's size (the suite runs this at 1366 x 768 and at 1920 x 1080 too): each set's
// drawings window opens at the work area's corner and inside it, with the tree beside the sheet,
// and stays so through every orientation change.
TEST_F(DesktopUiTest, TheDrawingsWindowAndItsTreeStayInsideTheWorkArea) {
    Open(in_, "office.PPR");
    Design();
    for (const int set : {3012, 3013}) {
        const std::string name = set == 3012 ? "kzh" : "kzhi";
        ASSERT_TRUE(OpenDrawingsFromMainWindow(set));
        ExpectPlaced(name + "_open", true);
        PSheetWnd* w = DrawingsWnd();
        if (set == 3012) {
            // A plan, which turns both ways.
            ASSERT_TRUE(w->Tree()->SelectItem(FindItem("Конструктивная схема")));
            Pump(5, 20);
            ExpectPlaced(name + "_scheme");
        }
        std::set<std::pair<int, int>> sizes{{w->GetSize().x, w->GetSize().y}};
        for (const int turn : {kPortrait, kLandscape, kPortrait}) {
            ChooseMenu(w, turn);
            Pump(5, 20);
            ExpectPlaced(name + (turn == kPortrait ? "_portrait" : "_landscape"));
            sizes.insert({w->GetSize().x, w->GetSize().y});
        }
        EXPECT_GE(sizes.size(), 2u) << "no orientation change was seen";
        // Moved by the user, the tree follows.
        w->Move(w->GetPosition() + wxPoint(10, 10));
        Pump(5, 20);
        EXPECT_FALSE(w->Tree()->GetRect().Intersects(w->Canvas()->GetScreenRect()));
        ChooseMenu(w, kCloseDrawings);
        ASSERT_TRUE(WaitFor([] { return DrawingsWnd() == nullptr; }));
    }
}

// F1 in the drawings window, and in its tree, opens the help of the document on the screen.
TEST_F(DesktopUiTest, TheHelpKeyInTheDrawingsOpensThePageOfTheShownDocument) {
    Open(in_, "office.PPR");
    Design();
    ASSERT_TRUE(OpenDrawingsFromMainWindow(3012));
    PSheetWnd* w = DrawingsWnd();
    ASSERT_TRUE(WaitFor([w] { return MappedOnScreen(w) && MappedOnScreen(w->Tree()); }));
    using Topics = std::vector<int>;
    const struct {
        const char* item;
        int topic;
    } cases[] = {
        {"Конструктивная схема", 50},
        {"Лист 1", 52},  // of the first beam
        {"Раскладка нижних сеток", 54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const int item = FindItem(c.item, std::string(c.item) == "Лист 1" ? FindItem("Балка Бм1") : 0);
        ASSERT_GT(item, 0);
        ASSERT_TRUE(w->Tree()->SelectItem(item));
        Pump(5, 20);
        EXPECT_EQ(PressF1(ui_, w->Canvas()), Topics{c.topic});
        EXPECT_EQ(PressF1(ui_, w->Tree()->Control()), Topics{c.topic});
    }
}

// With unsaved work and the drawings open, the exit asks about the project first, with
// "Отмена": it keeps every window and the project, from the menu and from the close box alike.
TEST_F(DesktopUiTest, AnExitWithUnsavedWorkCanBeCancelledAndKeepsEveryWindow) {
    Open(in_, "office.PPR");
    Design();
    ASSERT_TRUE(OpenDrawingsFromMainWindow(3012));
    gDesign.SetText2("changed");
    ASSERT_EQ(gDesign.modified, 1);
    const std::vector<std::function<void()>> exits = {
        [] { ChooseMenu(gMainDlg, kCmdQuit); },
        [] {
            gMainDlg->Close();
            Pump();
        },
    };
    for (const auto& exit : exits) {
        ui_.boxes.clear();
        ui_.answers = {IDYES, IDCANCEL};
        exit();
        Pump(5, 20);
        ASSERT_EQ(ui_.boxes.size(), 2u);
        EXPECT_EQ(ui_.boxes[0].text, Cp("Завершить работу ?"));
        EXPECT_EQ(ui_.boxes[1].text, Cp("Сохранить проект ?"));
        EXPECT_EQ(ui_.boxes[1].buttons, BoxButtons::YesNoCancel);
        EXPECT_NE(DrawingsWnd(), nullptr);
        ASSERT_NE(gMainDlg, nullptr);
        EXPECT_TRUE(gMainDlg->IsShown());
        EXPECT_EQ(gProjectOpen, 1);
        EXPECT_EQ(gDesign.modified, 1);
        EXPECT_EQ(std::string(gDesign.text2), "changed");
        EXPECT_NE(gExitRequest, 1);
    }
}

// The input sheet's close box with unsaved work: the exit's question about the project keeps
// its way back, and "Отмена" brings the main window back with the project open.
TEST_F(DesktopUiTest, AnExitFromTheSheetsCloseBoxCanBeCancelledToo) {
    Open(in_, "office.PPR");
    bool ran = false;
    SheetWatch watch([&](SheetFrame* sheet) {
        gDesign.SetText2("changed");
        ui_.boxes.clear();
        ui_.answers = {IDYES, IDCANCEL};
        ran = true;
        sheet->Close();
    });
    Click(gMainDlg, kMenuInputSheet);
    ASSERT_TRUE(WaitFor([&] { return ran && GetInputSheet() == nullptr; }));
    ASSERT_TRUE(WaitFor([] { return gMainDlg && MappedOnScreen(gMainDlg); }));
    ASSERT_EQ(ui_.boxes.size(), 2u);
    EXPECT_EQ(ui_.boxes[0].text, Cp("Завершить работу ?"));
    EXPECT_EQ(ui_.boxes[1].text, Cp("Сохранить проект ?"));
    EXPECT_EQ(ui_.boxes[1].buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(gProjectOpen, 1);
    EXPECT_EQ(std::string(gDesign.text2), "changed");
    EXPECT_TRUE(InsideWorkArea(gMainDlg));
}

// A project in a folder with Cyrillic letters and spaces is opened, designed and saved there,
// and both sets go out as DXF and PDF into a Cyrillic working folder: every file stands under
// its UTF-8 name and reads back.
TEST_F(DesktopUiTest, CyrillicFoldersCarryTheProjectAndBothSets) {
    UseToolkitPrinting(true);
    const std::string projects = in_ + Cp("/Мои проекты/Офис 1");
    const std::string work = out_ + Cp("/Рабочая папка");
    ASSERT_TRUE(MakeFolders(work));
    ProfileWriteString("DIRECTORIES", "Output", work, ini_);
    Open(projects, Cp("офис сетки.PPR"));
    EXPECT_EQ(std::string(gResultPath), work + Cp("/офис сетки.F95"));
    gDesign.SetText2(Cp("Офис 1").c_str());
    ChooseMenu(gMainDlg, kCmdSave);
    EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);
    EXPECT_EQ(gDesign.modified, 0);
    Design();
    EXPECT_TRUE(fs::is_regular_file(FsPath(work + Cp("/офис сетки.F95"))));

    for (const int set : {3012, 3013}) {
        const bool productSet = set == 3013;
        SCOPED_TRACE(productSet ? "КЖИ" : "КЖ");
        ASSERT_TRUE(OpenDrawingsFromMainWindow(set));
        const std::string pdf = work + Cp(productSet ? "/комплект КЖИ.pdf" : "/комплект КЖ.pdf");
        const WrittenSet written = OutputWholeSet(productSet, pdf, ui_);
        ASSERT_FALSE(written.sheets.empty());
        // The PDF chooser offered the working folder and the set's name, as the program's
        // paths spell them.
        ASSERT_FALSE(ui_.fileRequests.empty());
        EXPECT_EQ(ui_.fileRequests.back().folder, work);
        EXPECT_EQ(ui_.fileRequests.back().fileName,
                  Cp(productSet ? "KGI_офис сетки.pdf" : "KG_офис сетки.pdf"));
        std::string command = PythonScriptCommand("tests/tools/dxf_check.py");
        for (const WrittenSheet& s : written.sheets) {
            const std::string name = FileSystemName(s.file);
            EXPECT_NE(name.find("/Рабочая папка/"), std::string::npos) << name;
            EXPECT_TRUE(fs::is_regular_file(FsPath(s.file))) << name;
            command += " " + ShellQuoted(name);
        }
        int status = 0;
        const std::string report = RunCommand(command + " 2>&1", &status);
        EXPECT_EQ(status, 0) << report;
        const std::string info = RunCommand("pdfinfo " + ShellQuoted(FileSystemName(pdf)) + " 2>&1");
        const size_t pages = info.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info;
        EXPECT_EQ(std::atoi(info.c_str() + pages + 6), static_cast<int>(written.sheets.size()));
        ChooseMenu(DrawingsWnd(), kCloseDrawings);
        ASSERT_TRUE(WaitFor([] { return DrawingsWnd() == nullptr; }));
    }
    UseToolkitPrinting(false);

    // The project reopens from its folder with what was saved.
    ChooseMenu(gMainDlg, kCmdClose);
    ASSERT_EQ(gProjectOpen, 0);
    ui_.fileChoices.push_back(projects + Cp("/офис сетки.PPR"));
    ChooseMenu(gMainDlg, kCmdOpen);
    ASSERT_EQ(gProjectOpen, 1);
    EXPECT_EQ(std::string(gDesign.text2), Cp("Офис 1"));
}

// The toolkit's windows of the running process, by the toolkit's names.
struct Toolkit {
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    template <class F>
    static F Find(const char* name) {
        return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
    // The first shown top-level window of the toolkit's class `type`, or null.
    static void* Window(const char* type) {
        static auto toplevels = Find<List* (*)()>("gtk_window_list_toplevels");
        static auto freeList = Find<void (*)(List*)>("g_list_free");
        static auto typeFromName = Find<unsigned long (*)(const char*)>("g_type_from_name");
        static auto isA = Find<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
        static auto visible = Find<int (*)(void*)>("gtk_widget_get_visible");
        const unsigned long t = typeFromName(type);
        if (t == 0) return nullptr;
        void* found = nullptr;
        List* windows = toplevels();
        for (List* w = windows; w && !found; w = w->next)
            if (isA(w->data, t) && visible(w->data)) found = w->data;
        freeList(windows);
        return found;
    }
    // What a toolkit window asks of the window manager: its _MOTIF_WM_HINTS (flags, functions,
    // decorations, ...), as xprop prints them.
    static std::string WindowHints(void* widget) {
        static auto getWindow = Find<void* (*)(void*)>("gtk_widget_get_window");
        static auto xid = Find<unsigned long (*)(void*)>("gdk_x11_window_get_xid");
        void* native = getWindow(widget);
        if (!native) return "";
        return RunCommand("xprop -notype -id " + std::to_string(xid(native)) +
                          " _MOTIF_WM_HINTS 2>&1");
    }
    static void Respond(void* dialog, int response) {
        static auto respond = Find<void (*)(void*, int)>("gtk_dialog_response");
        respond(dialog, response);
    }
};

// The program's message boxes ask the window manager for no minimise and no maximise button
// (a window manager that keeps its buttons whatever a window asks, as openbox does, still shows
// them), and speak Russian; the toolkit's print dialog shows the job's pages and no preview it
// cannot draw.
namespace {

// The scripted answers of the tests, with the program's boxes shown as the user sees them (and
// closed by the test), so that the windows behind them take the focus back as on a desktop.
class ShownBoxesUi : public ScriptedUi {
public:
    int MessageBox(WindowRef owner, const std::string& text, const std::string& caption,
                   BoxIcon icon, BoxButtons buttons) override {
        ScriptedUi::MessageBox(owner, text, caption, icon, buttons);
        return real_.MessageBox(owner, text, caption, icon, buttons);
    }

private:
    WxUi real_;
};

}  // namespace

// A DXF batch into a folder it may not write says so once, over the drawings window, in the
// program's words with the file's name as the user reads it and the reason; after the box the
// drawings window is in front again, as it was.
TEST_F(DesktopUiTest, ADxfBatchIntoAFolderItCannotWriteSaysWhyOverTheDrawings) {
    Open(in_, Cp("офис.PPR"));
    Design();
    ASSERT_TRUE(OpenDrawingsFromMainWindow(3012));
    PSheetWnd* w = DrawingsWnd();
    EXPECT_TRUE(InsideWorkArea(w));
    // The working folder as one the user's account may not write into.
    const std::string saved = gResultPath;
    std::snprintf(gResultPath, sizeof gResultPath, "%s", Cp("/sys/офис.F95").c_str());
    ShownBoxesUi boxes;
    std::string shown;
    wxWindow* over = nullptr;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* box = dynamic_cast<wxGenericMessageDialog*>(top);
            if (!box || !box->IsModal() || !MappedOnScreen(box)) continue;
            shown = box->GetMessage().utf8_string();
            over = box->GetParent();
            Screenshot("desktop_" + ScreenName() + "_dxf_not_written");
            box->EndModal(wxID_OK);
        }
    });
    watch.Start(50);
    ChooseAllDocuments(124, false);
    ASSERT_TRUE(WaitFor([&] { return !shown.empty(); }));
    watch.Stop();
    EXPECT_EQ(shown, "Файл /sys/1KG_офис.DXF\nне записан: нет права записи.");
    EXPECT_EQ(over, w);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Cp1251ToUtf8(boxes.boxes[0].caption), "Ошибка");
    EXPECT_TRUE(WaitFor([&] { return w->IsActive(); })) << "the drawings window is not in front";
    EXPECT_FALSE(gMainDlg->IsActive());
    std::snprintf(gResultPath, sizeof gResultPath, "%s", saved.c_str());
}

TEST_F(DesktopUiTest, TheToolkitsBoxesAndPrintDialogFitTheProgram) {
    ASSERT_EQ(StartUp(), std::nullopt);
    ASSERT_TRUE(WaitFor([] { return MappedOnScreen(gMainDlg); }));
    WxUi real;
    std::string hints;
    std::vector<std::string> labels;
    bool seen = false;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* box = nullptr;
        for (wxWindow* w : wxTopLevelWindows) {
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) box = d;
        }
        // A box of the toolkit's own is no dialog of ours, and runs a loop of its own.
        void* native = box ? nullptr : Toolkit::Window("GtkMessageDialog");
        if (seen || (!native && (!box || !MappedOnScreen(box)))) return;
        seen = true;
        Pump(5, 20);
        hints = Toolkit::WindowHints(native ? native : box->GetHandle());
        for (int id : {wxID_YES, wxID_NO, wxID_CANCEL}) {
            wxWindow* b = box ? box->FindWindow(id) : nullptr;
            if (b) labels.push_back(b->GetLabel().utf8_string());
        }
        Screenshot("desktop_" + ScreenName() + "_box");
        if (native) {
            Toolkit::Respond(native, -6);  // GTK_RESPONSE_CANCEL
        } else {
            box->EndModal(wxID_CANCEL);
        }
    });
    watch.Start(50);
    for (WindowRef owner : {static_cast<WindowRef>(nullptr), AsRef(gMainDlg)}) {
        seen = false;
        labels.clear();
        EXPECT_EQ(real.MessageBox(owner, Cp("Сохранить проект ?"), gTitle, BoxIcon::Question,
                                  BoxButtons::YesNoCancel),
                  IDCANCEL);
        ASSERT_TRUE(seen);
        EXPECT_EQ(labels, (std::vector<std::string>{"Да", "Нет", "Отмена"}));
        // "_MOTIF_WM_HINTS = flags, functions, decorations, ...".
        unsigned flags = 0, functions = 0, decorations = 0;
        ASSERT_EQ(std::sscanf(hints.c_str(), "_MOTIF_WM_HINTS = %x, %x, %x", &flags, &functions,
                              &decorations),
                  3)
            << hints;
        EXPECT_EQ(flags & 3u, 3u) << hints;  // both functions and decorations given
        EXPECT_EQ(functions & (0x1u | 0x8u | 0x10u), 0u) << hints;  // all, minimise, maximise
        EXPECT_EQ(decorations & (0x1u | 0x20u | 0x40u), 0u) << hints;
        EXPECT_NE(functions & 0x20u, 0u) << hints;  // close
    }
    watch.Stop();

    // The program's print and DXF dialogs: the title bar holds the whole caption beside its
    // buttons (the caption measured in a title bar's bold font), and the DXF font field is
    // labelled as the font.
    for (const bool dxf : {false, true}) {
        OutputDialog output(gMainDlg, dxf);
        output.Show();
        ASSERT_TRUE(WaitFor([&] { return MappedOnScreen(&output); }));
        Screenshot("desktop_" + ScreenName() + (dxf ? "_dxf_dialog" : "_print_dialog"));
        wxClientDC dc(&output);
        dc.SetFont(output.GetFont().Bold());
        EXPECT_GT(output.GetClientSize().x, dc.GetTextExtent(output.GetTitle()).x + 60)
            << output.GetTitle().utf8_string();
        if (dxf) {
            bool labelled = false;
            for (wxWindow* w = output.Edit(kDxfFontEdit)->GetPrevSibling(); w && !labelled;
                 w = w->GetPrevSibling())
                labelled = w->GetLabel().utf8_string() == "Шрифт";
            EXPECT_TRUE(labelled);
        }
        output.Hide();
    }

    // The print dialog: its preview is gone once it is up; the dialog is cancelled.
    bool previewShown = true, dialogSeen = false;
    wxTimer printWatch;
    printWatch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        void* dialog = Toolkit::Window("GtkPrintUnixDialog");
        if (!dialog || dialogSeen) return;
        static auto forResponse =
            Toolkit::Find<void* (*)(void*, int)>("gtk_dialog_get_widget_for_response");
        static auto visible = Toolkit::Find<int (*)(void*)>("gtk_widget_get_visible");
        for (int i = 0; i < 20; ++i) {
            Pump(1, 20);
            void* preview = forResponse(dialog, -10);  // GTK_RESPONSE_APPLY
            previewShown = preview && visible(preview);
            if (!previewShown) break;
        }
        dialogSeen = true;
        Screenshot("desktop_" + ScreenName() + "_print");
        Toolkit::Respond(dialog, -6);
    });
    printWatch.Start(50);
    EXPECT_EQ(real.ChoosePrinter(AsRef(gMainDlg), 12), nullptr);
    printWatch.Stop();
    EXPECT_TRUE(dialogSeen);
    EXPECT_FALSE(previewShown);
}

}  // namespace
