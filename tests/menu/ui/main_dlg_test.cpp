// The real main window under a virtual display: its buttons, pictures and formats, a project
// command chosen from its menu with the dialog it opens, the title-block and options dialogs, the
// close box with its two questions.
#include "app/ui/main_dlg.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "app/ui/app_startup.h"
#include "app/ui/menu_dialogs.h"
#include "core/strings.h"
#include "core/title_texts.h"
#include "input/ui/input_sheet.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/testing/scripted_ui.h"
#include "platform/wx/sheet_frame.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_text.h"
#include "records/project.h"
#include "tests/support/ui/window_kit.h"

namespace fs = std::filesystem;

namespace {

// Runs the real main window between StartUp and ShutDown against a temporary program folder with
// an ini file of its own. Every test calls Start, sends menu commands or clicks, then checks the
// program's globals, the ini file, the files written or the message boxes kept by the scripted UI.
// A modal dialog blocks the call that opens it, so its WhenModal callback, file choice and answers
// are queued beforehand. Sheets are handled by a SheetWatch timer in the same way.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Acts once an open sheet matches (a timer looks from inside its modal loop; a new sheet may
// take the place in memory of the one before, so sheets are told apart by their pages).
class SheetWatch : public wxTimer {
public:
    // Polls every 20 ms from construction on, so a watch is created before the command that opens
    // its sheet and has to live until it has acted.
    SheetWatch(int pages, std::function<void(SheetFrame*)> act) : pages_(pages), act_(act) {
        Start(20);
    }
    void Notify() override {
        SheetFrame* sheet = GetInputSheet();
        if (!sheet || sheet->PageCount() != pages_ || done_) return;
        // Marked done and stopped before acting: act_ may itself run events, and a further tick
        // must not enter it again.
        done_ = true;
        Stop();
        act_(sheet);
    }
    bool done_ = false;

private:
    int pages_;
    std::function<void(SheetFrame*)> act_;
};

// A failed assertion leaves only this helper, so the caller still goes on to click the button that
// closes the dialog.
void Type(wxWindow* parent, int id, const wxString& text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(parent->FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(text);
}

// A menu choice as the menu bar sends it.
void ChooseMenu(int id) {
    wxCommandEvent choice(wxEVT_MENU, id);
    choice.SetEventObject(gMainDlg);
    // Handled synchronously: a command with a modal dialog comes back only after that dialog is
    // closed. The Pump afterwards lets the events left in the queue run.
    gMainDlg->ProcessWindowEvent(choice);
    Pump();
}

class MainDlgTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name make the folder distinct, so test runs side by side do not
        // share an ini file or a project.
        folder_.Open("zem_menu_ui_" + std::to_string(getpid()) + "_" +
                     testing::UnitTest::GetInstance()->current_test_info()->name());
        ini_ = folder_.ini;
        in_ = folder_.in;
        out_ = folder_.out;
        Set("Window", "PosX", "20");
        Set("Window", "PosY", "20");
        // Written before Start so that the program finds them at startup; the tests then expect
        // projects under in_ and results under out_.
        Set("DIRECTORIES", "Output", out_);
        Set("DIRECTORIES", "TxtInput", in_);
    }
    void TearDown() override {
        // Also reached after tests that have already called ShutDown themselves, so a second call
        // must do no harm. The reinforcement lists are released while gDesign, which the call
        // takes, still holds its data; only then is it cleared. These globals outlive the fixture
        // and would otherwise carry over into the next test.
        ShutDown();
        Pump();
        FreeBalkaArmLists(gDesign, &gInput, gBalkaArm);
        gDesign.Clear();
        std::memset(gRecentProjects, 0, sizeof gRecentProjects);
        folder_.Close();
    }
    void Set(const char* section, const char* key, const std::string& value) {
        ProfileWriteString(section, key, value, ini_);
    }
    std::string Ini(const char* section, const char* key) {
        return ProfileGetString(section, key, "<none>", ini_, 400);
    }
    void Start() {
        ASSERT_EQ(StartUp(), std::nullopt);
        Pump();
        ASSERT_NE(gMainDlg, nullptr);
    }
    // A new project "floor" whose texts the project-texts dialog receives.
    void NewProject(const wxString& name) {
        // The file is chosen without an extension; the tests expect the project to become
        // floor.PPR. Both this choice and the dialog callback must be queued before the command
        // runs.
        ui_.fileChoices.push_back(in_ + "/floor");
        WhenModal([name](wxDialog* d) {
            Type(d, 201, name);
            Click(d, 1);
        });
        ChooseMenu(kCmdNew);
    }
    bool Enabled(int id) {
        wxWindow* w = gMainDlg->FindWindow(id);
        // A control that does not exist counts as disabled.
        return w && w->IsEnabled();
    }

    ScriptedUi ui_;
    TestProgramFolder folder_;
    std::string ini_, in_, out_;
};

TEST_F(MainDlgTest, ButtonsPicturesFormatsAndTheStartState) {
    // The stored formats count from 1 and the choice entries from 0: "2" has to select entry 1,
    // while the unknown 9 falls back to entry 0.
    Set("PARAM", "Format", "2");
    Set("PARAM", "Format_K", "9");  // unknown: A4
    Start();
    for (int id = 3008; id <= 3013; ++id) {
        auto* button = dynamic_cast<wxButton*>(gMainDlg->FindWindow(id));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->GetBitmap().IsOk()) << id;
        // The captions run parallel to the ids: button 3008 takes string 4000, button 3013 string
        // 4005.
        EXPECT_EQ(button->GetLabel(), ToWx(LoadStr(id + 992))) << id;
    }
    auto* kzh = dynamic_cast<wxChoice*>(gMainDlg->FindWindow(301));
    auto* kzhi = dynamic_cast<wxChoice*>(gMainDlg->FindWindow(303));
    ASSERT_TRUE(kzh && kzhi);
    EXPECT_EQ(kzh->GetCount(), 2u);
    EXPECT_EQ(kzh->GetString(0), "A4");
    EXPECT_EQ(kzh->GetSelection(), 1);
    EXPECT_EQ(kzhi->GetSelection(), 0);
    EXPECT_FALSE(Enabled(102));
    EXPECT_FALSE(Enabled(3023));
    ASSERT_NE(gProgressWnd, nullptr);
    EXPECT_FALSE(gProgressWnd->IsShown());
    // The menu: pictures on the table's items, the start state applied.
    wxMenuItem* item = gMainMenu->FindItem(3001);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->GetBitmap().IsOk());
    EXPECT_TRUE(gMainMenu->IsEnabled(3001));
    EXPECT_FALSE(gMainMenu->IsEnabled(3003));
    EXPECT_FALSE(gMainMenu->IsEnabled(3015));
    // A format chosen in the combo is written once.
    kzhi->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, 303);
    chosen.SetInt(1);
    chosen.SetEventObject(kzhi);
    kzhi->ProcessWindowEvent(chosen);
    EXPECT_EQ(Ini("PARAM", "Format_K"), "2");
    EXPECT_EQ(gFormatK, 2);
    EXPECT_TRUE(ui_.boxes.empty());

    gMainDlg->Raise();
    Screenshot("main_window");
}

TEST_F(MainDlgTest, NewProjectFromTheMenuRunsThroughTheProjectCommands) {
    Start();
    NewProject(U("Этаж 3"));
    EXPECT_EQ(gProjectOpen, 1);
    EXPECT_EQ(std::string(gProjectPath), in_ + "/floor.PPR");
    EXPECT_EQ(std::string(gResultPath), out_ + "/floor.F95");
    // The title is compared in code page 1251, the encoding of the program's own strings, so the
    // UTF-8 literal is converted first.
    EXPECT_EQ(FromWx(gMainDlg->GetTitle()),
              std::string(LoadStr(1)) + " - [" + in_ + "/floor.PPR] " + Utf8ToCp1251("Этаж 3"));
    EXPECT_EQ(std::string(gDesign.text1), Utf8ToCp1251("Этаж 3"));
    EXPECT_TRUE(Enabled(102));
    EXPECT_TRUE(gMainMenu->IsEnabled(3003));
    EXPECT_FALSE(gMainMenu->IsEnabled(3014));
    EXPECT_TRUE(ui_.boxes.empty());

    // Close, not saving the texts just typed: the fresh menu lists the project.
    ui_.answers.push_back(IDNO);
    ChooseMenu(kCmdClose);
    EXPECT_EQ(gProjectOpen, 0);
    EXPECT_FALSE(Enabled(102));
    ASSERT_NE(gMainMenu->FindItem(kCmdRecent1), nullptr);
    EXPECT_EQ(FromWx(gMainMenu->FindItem(kCmdRecent1)->GetItemLabelText()), in_ + "/floor.PPR");
    // The rebuilt menu must also be the one attached to the window, or the checks on gMainMenu
    // would say nothing about what the user sees.
    EXPECT_EQ(gMainDlg->GetMenuBar(), gMainMenu);
    EXPECT_FALSE(gMainMenu->IsEnabled(3003));
}

// Every standard caption of the title-block dialogs of both families ("Кол.уч", "№ док.",
// "Стадия", "Листов", ...) shows whole in its cell, and the picture stays on the screen.
TEST_F(MainDlgTest, TitleBlockDialogsShowTheirCaptionsWhole) {
    Start();
    using Dialog = int (*)(wxWindow*);
    const struct {
        int form;
        Dialog dialog;
    } dialogs[] = {{3, DlgShtamp3},  {4, DlgShtamp4},  {5, DlgShtamp5},  {6, DlgShtamp6},
                   {3, DlgDShtamp3}, {4, DlgDShtamp4}, {5, DlgDShtamp5}, {6, DlgDShtamp6}};
    LoadShtampTexts(1);
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.form);
        const ShtampForm* form = FindShtampForm(d.form);
        ASSERT_NE(form, nullptr);
        int captions = 0;
        // Capturing by reference works because the dialog is modal: the callback runs inside
        // d.dialog below, while form and captions still exist.
        WhenModal([&](wxDialog* dialog) {
            // Drawn on the screen before it is looked at.
            dialog->Raise();
            WaitFor([&] { return dialog->IsShownOnScreen(); });
            Pump(10, 20);
            for (int n = 1; n <= form->fieldCount; ++n) {
                const char* caption = StandardShtampCaption(d.form, n);
                // Fields count from 1, and field n is the control editBase + n. Fields without a
                // standard caption, without an edit box or with a hidden one are passed over.
                auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(form->editBase + n));
                if (!caption || !edit || !edit->IsShown()) continue;
                ++captions;
                const wxString text = ToWx(caption);
                // The box's own room around the text, as the toolkit gives it, and the text.
                EXPECT_LE(edit->GetSizeFromTextSize(edit->GetTextExtent(text).x).x,
                          edit->GetSize().x)
                    << text.utf8_string();
            }
            EXPECT_TRUE(WorkAreaAt(dialog->GetPosition()).Contains(dialog->GetRect()));
            if (d.dialog == DlgDShtamp3) Screenshot("title_block_captions");
            Click(dialog, 2);
        });
        d.dialog(gMainDlg);
        // Keeps the test from passing on a dialog where every field was passed over.
        EXPECT_GT(captions, 2);
    }
}

TEST_F(MainDlgTest, TitleBlockAndOptionsDialogsStoreTheirSettings) {
    Start();
    WhenModal([](wxDialog* d) {
        // Control 1200 + n belongs to key Text n, so 1201 is Text1 and 1274 is Text74. Twenty
        // characters are entered and six are expected back, which covers the length limit.
        Type(d, 1201, wxString(20, 'x'));
        Type(d, 1274, U("Лист"));
        Screenshot("title_block_dialog");
        Click(d, 1);
    });
    ChooseMenu(3017);
    EXPECT_EQ(Ini("SHTAMP3", "Text1"), std::string(6, 'x'));
    EXPECT_EQ(Ini("SHTAMP3", "Text74"), Utf8ToCp1251("Лист"));
    // A field left blank is stored as an empty value, unlike the cancelled dialog below, whose key
    // must stay absent.
    EXPECT_EQ(Ini("SHTAMP3", "Text40"), "");

    // Cancel writes nothing.
    WhenModal([](wxDialog* d) {
        Type(d, 1101, "abc");
        Click(d, 2);
    });
    ChooseMenu(3020);
    EXPECT_EQ(Ini("SHTAMP6", "Text1"), "<none>");

    // Options: Kar_N left empty stores 1, AutoLoad ticked.
    WhenModal([](wxDialog* d) {
        Type(d, 201, "");
        Type(d, 205, "7");
        auto* autoLoad = dynamic_cast<wxCheckBox*>(d->FindWindow(459));
        ASSERT_NE(autoLoad, nullptr);
        autoLoad->SetValue(true);
        Click(d, 1);
    });
    ChooseMenu(3021);
    EXPECT_EQ(Ini("PARAM", "Kar_N"), "1");
    EXPECT_EQ(Ini("PARAM", "List_N"), "7");
    EXPECT_EQ(Ini("PARAM", "AutoLoad"), "1");
    // The new value must take effect in the running program too, not just in the ini file.
    EXPECT_EQ(gListN, 7);
    EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(MainDlgTest, CloseBoxAsksToQuitAndThenToSave) {
    Start();
    NewProject(U("Этаж 1"));
    gDesign.AddGroup(gInput, 0, "", 0, nullptr);  // the input sheet's group
    ASSERT_EQ(gDesign.modified, 1);

    ui_.answers.push_back(IDNO);
    gMainDlg->Close();
    Pump();
    ASSERT_NE(gMainDlg, nullptr);  // refused
    ASSERT_EQ(ui_.boxes.size(), 1u);

    // The answers are used in order, first for quitting and then for saving. The boxes are not
    // cleared, so the refused attempt stays at index 0 and these two questions are 1 and 2.
    ui_.answers = {IDYES, IDYES};
    gMainDlg->Close();
    Pump();
    EXPECT_EQ(gMainDlg, nullptr);
    ASSERT_EQ(ui_.boxes.size(), 3u);
    EXPECT_EQ(ui_.boxes[1].text, Utf8ToCp1251("Завершить работу ?"));
    EXPECT_EQ(ui_.boxes[2].text, Utf8ToCp1251("Сохранить проект ?"));
    EXPECT_TRUE(fs::exists(in_ + "/floor.PPR"));
    // The ini entries are read after ShutDown, so whatever is written as late as that is included.
    ShutDown();
    EXPECT_EQ(Ini("LAST PROJECTS", "Last1"), in_ + "/floor.PPR");
    EXPECT_EQ(Ini("LAST PROJECT", "LastProject"), in_ + "/floor.PPR");
}

TEST_F(MainDlgTest, AutoLoadOpensTheLastProjectAtStart) {
    Start();
    NewProject(U("Этаж 2"));
    gDesign.AddGroup(gInput, 0, "", 0, nullptr);
    ChooseMenu(3003);
    ASSERT_TRUE(fs::exists(in_ + "/floor.PPR"));
    // One answer is enough: the project has just been saved, which leaves only the question about
    // quitting.
    ui_.answers = {IDYES};
    ChooseMenu(kCmdQuit);
    EXPECT_EQ(gMainDlg, nullptr);
    ShutDown();
    Pump();
    // Set between the two runs, so that only the second start sees it.
    Set("PARAM", "AutoLoad", "1");
    ui_.boxes.clear();
    Start();
    EXPECT_EQ(gProjectOpen, 1);
    EXPECT_EQ(std::string(gProjectPath), in_ + "/floor.PPR");
    EXPECT_EQ(std::string(gDesign.text1), Utf8ToCp1251("Этаж 2"));
    // The empty floor's input messages are reported and written to the messages file.
    EXPECT_TRUE(Enabled(3023));
    EXPECT_TRUE(fs::exists(out_ + "/floor.P95"));
}

TEST_F(MainDlgTest, CommandInsideASheetClosesItAndRunsFromTheMainDialog) {
    Start();
    NewProject(U("Этаж 4"));
    SheetFrame* input = nullptr;
    // Declared outside the callback that creates it: a local watch would be destroyed, and its
    // timer stopped, as soon as that callback returned.
    std::unique_ptr<SheetWatch> steelWatch;
    bool steelOpened = false;
    SheetWatch inputWatch(7, [&](SheetFrame* sheet) {  // the main page and six element pages
        input = sheet;
        EXPECT_EQ(gMainActive, 0);
        EXPECT_FALSE(gMainDlg->IsShown());
        // The steel sheet chosen from the input sheet's menu.
        steelWatch = std::make_unique<SheetWatch>(2, [&](SheetFrame*) {  // its two tables
            steelOpened = true;
            PostInputSheetCommand(IDCANCEL);
        });
        // The command does not open the steel sheet on the spot. It leaves exit request 2, the
        // input sheet closes, and the main dialog then runs 3009; the steel watch is therefore
        // already ticking.
        SheetMenuCommand(sheet->CurrentPage(), 3009, 0);
        EXPECT_EQ(gExitRequest, 2);
    });
    ChooseMenu(3011);
    // Both conditions are needed: no sheet is open between the two sheets either, and steelOpened
    // is set while the steel sheet is still up. The limit of 200 rounds turns a sheet that never
    // comes into failed checks instead of an endless wait.
    for (int i = 0; i < 200 && !(steelOpened && !GetInputSheet()); ++i) {
        Pump();
        wxMilliSleep(10);
    }
    EXPECT_NE(input, nullptr);
    EXPECT_TRUE(steelOpened);
    EXPECT_EQ(GetInputSheet(), nullptr);
    EXPECT_EQ(gMainActive, 1);
    EXPECT_TRUE(gMainDlg->IsShown());
    EXPECT_EQ(gProjectOpen, 1);
}

TEST_F(MainDlgTest, AxesButtonOpensTheAxesSheetAndTheMainDialogReturns) {
    Start();
    Click(gMainDlg, 3010);  // no project: refused
    Pump();
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, Utf8ToCp1251("Проект не задан."));
    NewProject(U("Этаж 5"));
    SheetWatch axesWatch(2, [](SheetFrame*) { PostInputSheetCommand(IDCANCEL); });
    Click(gMainDlg, 3010);
    for (int i = 0; i < 200 && !(axesWatch.done_ && !GetInputSheet()); ++i) {
        Pump();
        wxMilliSleep(10);
    }
    EXPECT_TRUE(axesWatch.done_);
    EXPECT_EQ(GetInputSheet(), nullptr);
    EXPECT_TRUE(gMainDlg->IsShown());
    // Still the one box from the refused click: opening and cancelling the sheet must ask nothing.
    EXPECT_EQ(ui_.boxes.size(), 1u);
}

}  // namespace
