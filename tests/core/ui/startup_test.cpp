// Start-up and shut-down with real windows: the main window at its clamped position, the position
// written back, the missing modules, and a second copy refused.
#include "app/startup.h"

#include <gtest/gtest.h>
#include <libintl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/stockitem.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/ui/app_startup.h"
#include "core/message_boxes.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/testing/scripted_ui.h"
#include "platform/wx/resource_modules.h"
#include "platform/wx/top_windows.h"
#include "tests/support/tree_folders.h"
#include "tests/support/ui/window_kit.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A temporary program folder holding the two modules and the settings file the test writes.
class StartUpTest : public testing::Test {
protected:
    void SetUp() override {
        savedFolder_ = ProgramFolder();
        // A death test's child runs the set-up again in a process of its own and ends without
        // the tear-down: its folder is named after the parent, which removes it.
        const bool deathTestChild = !GTEST_FLAG_GET(internal_run_death_test).empty();
        dir_ = ScratchFolder(deathTestChild ? getppid() : getpid(), deathTestChild);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(BinFolder() / "ZEMRC_R.xrc", dir_ / "ZEMRC_R.xrc");
        fs::copy_file(BinFolder() / "ZEMBMP.xrs", dir_ / "ZEMBMP.xrs");
        SetProgramFolder(dir_.string());
    }
    void TearDown() override {
        ShutDown();
        Pump();
        SetProgramFolder(savedFolder_);
        fs::remove_all(dir_);
        fs::remove_all(ScratchFolder(getpid(), true));
    }
    // The test's program folder in the temporary folder, for the process `pid` (or its death
    // test's child).
    static fs::path ScratchFolder(pid_t pid, bool deathTestChild) {
        return fs::temp_directory_path() /
               ("zem_startup_" + std::to_string(pid) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() +
                (deathTestChild ? "_child" : ""));
    }
    void WriteIni(const std::string& bytes) {
        std::ofstream(dir_ / "ZEMBRAL.INI", std::ios::binary) << bytes;
    }
    std::string ReadIni() {
        std::ifstream in(dir_ / "ZEMBRAL.INI", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Starts a copy of the program in the test's folder; returns its process id.
    pid_t SpawnProgram() {
        fs::copy_file(BinFolder() / "zembral", dir_ / "zembral",
                      fs::copy_options::overwrite_existing);
        std::string exe = (dir_ / "zembral").string();
        char* argv[] = {exe.data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ), 0);
        return pid;
    }
    // Waits up to `seconds` for the process to end; its exit status, or -1 when still running.
    static int WaitExit(pid_t pid, double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    ScriptedUi ui_;
    std::string savedFolder_;
    fs::path dir_;
};

TEST_F(StartUpTest, MainWindowAtTheClampedPositionAndPositionWrittenBack) {
    WriteIni("[Window]\r\nPosX=3000\r\nPosY=100\r\n");
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    ASSERT_NE(gMainDlg, nullptr);
    EXPECT_TRUE(gMainDlg->IsShown());
    wxPoint desktop = wxDisplay(0u).GetGeometry().GetTopLeft();
    EXPECT_EQ(gMainDlg->GetPosition(), desktop);  // 3000 is beyond the screen: the desktop corner
    EXPECT_EQ(gWinPosX, desktop.x);
    EXPECT_EQ(gMainDlg->GetTitle(), wxString::FromUTF8("ЗЕМБРАЛ"));
    // The template's controls and the menu's commands carry their numbers as ids.
    for (int id : {102, 301, 302, 303, 651, 2222, 3008, 3009, 3010, 3011, 3012, 3013, 3023}) {
        EXPECT_NE(gMainDlg->FindWindow(id), nullptr) << id;
    }
    ASSERT_EQ(gMainDlg->GetMenuBar(), gMainMenu);
    for (int id = 3001; id <= 3025; ++id) {
        if (id == 3006 || id == 3023) continue;
        EXPECT_NE(gMainMenu->FindItem(id), nullptr) << id;
    }
    ASSERT_NE(gFrameWnd, nullptr);
    EXPECT_FALSE(gFrameWnd->IsShown());
    EXPECT_TRUE(ui_.boxes.empty());

    // The user moves the window once it has settled where it opened.
    wxMilliSleep(kPlacementSettlingMs + 100);
    gMainDlg->Move(120, 80);
    Pump();
    ui_.answers.push_back(IDYES);  // "Завершить работу ?"
    gMainDlg->Close();
    Pump();
    EXPECT_EQ(gMainDlg, nullptr);
    EXPECT_EQ(gFrameWnd, nullptr);
    ShutDown();
    EXPECT_EQ(ReadIni(), "[Window]\r\nPosX=120\r\nPosY=80\r\n");
}

TEST_F(StartUpTest, SavedPositionIsKeptAndUnchangedPositionWrittenBack) {
    WriteIni("[SETTING]\r\nLANG=ZEMRC_R.DLL 4\r\n[window]\r\nposx=200\r\nposy=150\r\n");
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    ASSERT_NE(gMainDlg, nullptr);
    EXPECT_EQ(gMainDlg->GetPosition(), wxPoint(200, 150));
    EXPECT_EQ(gLangId, 4u);
    ASSERT_NE(gBmpDll, nullptr);
    EXPECT_TRUE(gBmpDll->Has(222));
    EXPECT_TRUE(gBmpDll->Bitmap(300).IsOk());
    EXPECT_EQ(gBmpDll->Bitmap(300).GetWidth(), 32);
    EXPECT_FALSE(gBmpDll->Bitmap(4242).IsOk());
    wxCommandEvent exit(wxEVT_MENU, 2);
    gMainDlg->ProcessWindowEvent(exit);
    Pump();
    EXPECT_EQ(gMainDlg, nullptr);
    ShutDown();
    EXPECT_EQ(ReadIni(), "[SETTING]\r\nLANG=ZEMRC_R.DLL 4\r\n[window]\r\nposx=200\r\nposy=150\r\n");
}

TEST_F(StartUpTest, NoSettingsFileStartsAtTheDesktopCorner) {
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    ASSERT_NE(gMainDlg, nullptr);
    EXPECT_EQ(gMainDlg->GetPosition(), wxDisplay(0u).GetGeometry().GetTopLeft());
    EXPECT_EQ(gCopyR, 0);
    ui_.answers.push_back(IDYES);  // "Завершить работу ?"
    gMainDlg->Close();
    Pump();
    ShutDown();
    wxPoint corner = wxDisplay(0u).GetGeometry().GetTopLeft();
    EXPECT_EQ(ReadIni(), "[Window]\r\nPosX=" + std::to_string(corner.x) +
                             "\r\nPosY=" + std::to_string(corner.y) + "\r\n");
}

TEST_F(StartUpTest, LanguageModuleNamedBySettingIsLoadedFromTheProgramFolder) {
    fs::rename(dir_ / "ZEMRC_R.xrc", dir_ / "ZEMRC_E.xrc");
    WriteIni("[SETTING]\r\nLANG=C:\\OTHER\\ZEMRC_E.DLL 9\r\n");
    ASSERT_EQ(StartUp(), std::nullopt);
    EXPECT_NE(gMainDlg, nullptr);
    EXPECT_EQ(gLangId, 9u);
}

TEST_F(StartUpTest, MissingBitmapModuleEndsAtOnceWithoutMessage) {
    fs::remove(dir_ / "ZEMBMP.xrs");
    WriteIni("[Window]\r\nPosX=10\r\nPosY=10\r\n");
    EXPECT_EQ(StartUp(), std::optional<int>(0));
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_EQ(gMainDlg, nullptr);
    EXPECT_EQ(gFrameWnd, nullptr);
    EXPECT_EQ(ReadIni(), "[Window]\r\nPosX=10\r\nPosY=10\r\n");
}

TEST_F(StartUpTest, DamagedBitmapModuleCountsAsMissing) {
    std::ofstream(dir_ / "ZEMBMP.xrs", std::ios::binary | std::ios::trunc) << "not an archive";
    EXPECT_EQ(StartUp(), std::optional<int>(0));
    EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(StartUpTest, MissingLanguageModuleNamesTheFileAndEndsWithCodeOne) {
    fs::remove(dir_ / "ZEMRC_R.xrc");
    EXPECT_EQ(StartUp(), std::optional<int>(1));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_NE(ui_.boxes[0].text.find((dir_ / "ZEMRC_R.xrc").string()), std::string::npos)
        << ui_.boxes[0].text;
    EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(gMainDlg, nullptr);
    EXPECT_EQ(gRazrezAtX, nullptr);
    EXPECT_FALSE(fs::exists(dir_ / "ZEMBRAL.INI"));
}

TEST_F(StartUpTest, LanguageModuleWithoutTheMainWindowEndsWithCodeOne) {
    std::ofstream(dir_ / "ZEMRC_R.xrc", std::ios::trunc)
        << "<?xml version=\"1.0\"?>\n<resource xmlns=\"http://www.wxwidgets.org/wxxrc\">"
           "</resource>\n";
    EXPECT_EQ(StartUp(), std::optional<int>(1));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_NE(ui_.boxes[0].text.find("Menu1"), std::string::npos);
}

TEST_F(StartUpTest, ProgramWithoutBitmapModuleExitsAtOnce) {
    fs::remove(dir_ / "ZEMBMP.xrs");
    pid_t pid = SpawnProgram();
    int code = WaitExit(pid, 20);
    if (code == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(code, 0);
}

TEST_F(StartUpTest, SecondCopyIsRefused) {
    pid_t pid = SpawnProgram();
    // The first copy holds its lock file in the home folder once it has passed the check (a
    // probe of our own would take the lock itself and could make the first copy give up).
    fs::path lock = HomeFolderOnDisk() / SingleInstanceName();
    bool running = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!running && std::chrono::steady_clock::now() < until) {
        std::ifstream in(lock);
        long owner = 0;
        running = in >> owner && owner == pid;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(running) << "the first copy did not start";
    EXPECT_EQ(WaitExit(pid, 0.5), -1);  // the first copy keeps running
    // This process is the second copy.
    EXPECT_EQ(StartUp(), std::optional<int>(0));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(Cp1251ToUtf8(ui_.boxes[0].text),
              "ЗЕМБРАЛ уже запущен: вторая копия программы не запускается.");
    EXPECT_EQ(Cp1251ToUtf8(ui_.boxes[0].caption), "ЗЕМБРАЛ");
    EXPECT_EQ(ui_.boxes[0].owner, nullptr);
    EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(gMainDlg, nullptr);
    kill(pid, SIGTERM);
    if (WaitExit(pid, 10) == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// A fatal end from inside a modal window of the running program: the box, then every window and
// loop unwinds, what start-up acquired is released, the toolkit closes in order, and the program
// ends with code 1, leaving no lock that would refuse the next start.
TEST_F(StartUpTest, AFatalEndInsideAModalWindowClosesTheToolkitInOrder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path lock = HomeFolderOnDisk() / SingleInstanceName();
    EXPECT_EXIT(
        {
            wxTheApp->CallAfter([] {
                wxDialog dialog(gMainDlg, wxID_ANY, "modal");
                dialog.CallAfter([] { FatalBox("Not memory. Size :", "512", nullptr); });
                dialog.ShowModal();
                std::_Exit(4);  // the fatal end never comes back to the window
            });
            const int code = RunProgram(ui_);
            if (gMainDlg || gFrameWnd || gBmpDll || gLangDll) std::_Exit(5);
            if (ui_.boxes.size() != 1) std::_Exit(6);
            wxTheApp->OnExit();
            if (!wxTopLevelWindows.empty()) std::_Exit(7);
            wxEntryCleanup();
            std::exit(code);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_FALSE(fs::exists(lock));
    EXPECT_TRUE(fs::is_directory(ScratchFolder(getpid(), true)));  // the tear-down removes it
}

// The toolkit's own texts in Russian (scripts/setup installs the locale and the translations);
// the numbers keep their point.
TEST(RussianLanguage, TheToolkitsOwnTextsSpeakRussianAndNumbersKeepTheirPoint) {
    UseRussianLanguage();
    const std::string messages = std::setlocale(LC_MESSAGES, nullptr);
    EXPECT_EQ(messages.rfind("ru_RU", 0), 0u) << messages;
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char number[16];
    std::snprintf(number, sizeof number, "%g", 2.5);
    EXPECT_STREQ(number, "2.5");
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL).utf8_string(), "&Отмена");
    EXPECT_EQ(wxGetTranslation("Contents").utf8_string(), "Содержание");  // the help window's tab
    EXPECT_EQ(std::string(dgettext("gtk30", "_Cancel")), "_Отмена");      // the file choosers'
    std::setlocale(LC_MESSAGES, "C");
    wxTranslations::Set(nullptr);
}

}  // namespace
