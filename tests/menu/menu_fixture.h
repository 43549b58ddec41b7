// A program folder, a home folder and a recording window set for the project commands' tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "core/settings.h"
#include "core/strings.h"
#include "design/design_run.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/testing/scripted_ui.h"
#include "records/project.h"
#include "records/project_file.h"

// What the commands asked of the windows.
class RecordingWindows : public ProjectWindows {
public:
    // Two distinct non-null values that serve as window handles. The recorder only compares them
    // and uses them as map keys, so nothing in a test may dereference them.
    WindowRef mainDlg = reinterpret_cast<WindowRef>(0x100);
    WindowRef sheet = reinterpret_cast<WindowRef>(0x200);
    std::map<WindowRef, std::string> titles;
    // Holds the last request for each window and control. Reading an absent pair with [] inserts
    // false, so use find or count to tell "disabled" from "not asked".
    std::map<std::pair<WindowRef, int>, bool> enabled;
    std::vector<std::pair<WindowRef, int>> posted;
    std::vector<MenuDialog> dialogs;
    // Left empty, RunDialog just records the dialog and returns. A test sets it to make the
    // changes a user would make in that dialog.
    std::function<void(MenuDialog)> onDialog;  // plays the dialog
    int menuApplied = 0;
    int menuReloads = 0;
    int drawingsDestroyed = 0;
    int sheetPosSaved = 0;
    std::int32_t x = 40, y = 30;

    WindowRef MainDialog() override { return mainDlg; }
    // Follows gMainActive, so a test moves the focus to the sheet by setting that global to 0.
    WindowRef ActiveWindow() override { return gMainActive ? mainDlg : sheet; }
    void SetTitle(WindowRef window, const std::string& title) override { titles[window] = title; }
    void EnableControl(WindowRef window, int id, bool enable) override {
        enabled[{window, id}] = enable;
    }
    // Posted commands are recorded and not run; a test that wants their effect must dispatch them
    // itself.
    void PostCommand(WindowRef window, int id) override { posted.emplace_back(window, id); }
    void WindowPosition(WindowRef, std::int32_t& px, std::int32_t& py) override {
        px = x;
        py = y;
    }
    void MoveWindow(WindowRef, std::int32_t, std::int32_t) override {}
    void ShowFrameAt(std::int32_t, std::int32_t) override {}
    void SaveInputSheetPos() override { ++sheetPosSaved; }
    void ApplyMenuState() override { ++menuApplied; }
    void ReloadMainMenu() override { ++menuReloads; }
    // Clears the flag as well as counting, so code that runs after the call sees the drawings as
    // closed.
    void DestroyDrawings() override {
        ++drawingsDestroyed;
        gDrawingsOpen = 0;
    }
    // The dialog is recorded before the hook runs, so the hook already finds it at the end of
    // dialogs.
    void RunDialog(WindowRef, MenuDialog dialog) override {
        dialogs.push_back(dialog);
        if (onDialog) onDialog(dialog);
    }
    bool Posted(int id) const {
        for (auto& p : posted)
            if (p.second == id) return true;
        return false;
    }
};

// CP1251 bytes of a UTF-8 literal.
inline std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

class MenuTest : public testing::Test {
protected:
    // The program folder and HOME are redirected before InitProgramState, so whatever it reads or
    // writes through them stays in the test's own tree.
    void SetUp() override {
        namespace fs = std::filesystem;
        // The process id and test name keep tests that run in parallel apart: process 812 running
        // MenuStateTable gets zem_menu_812_MenuStateTable. The remove_all below clears what an
        // earlier run with the same id may have left.
        dir_ = fs::temp_directory_path() /
               ("zem_menu_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "prog");
        fs::create_directories(dir_ / "home");
        fs::create_directories(dir_ / "in");
        fs::create_directories(dir_ / "out");
        savedFolder_ = ProgramFolder();
        SetProgramFolder((dir_ / "prog").string());
        const char* home = std::getenv("HOME");
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null.
        savedHome_ = home ? home : "";
        setenv("HOME", (dir_ / "home").c_str(), 1);
        InitProgramState();
        SetProjectWindows(&w_);
        ResetState();
        ini_ = (dir_ / "prog" / "ZEMBRAL.INI").string();
        in_ = (dir_ / "in").string();
        out_ = (dir_ / "out").string();
    }
    void TearDown() override {
        FreeBalkaArmLists(gDesign, &gInput, gBalkaArm);
        gDesign.Clear();
        ResetState();
        ReleaseProgramState();
        // The registered pointer leads to w_, a member of this fixture, and would dangle once the
        // test object is destroyed.
        SetProjectWindows(nullptr);
        SetProgramFolder(savedFolder_);
        setenv("HOME", savedHome_.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    // Runs both before and after a test, because these globals outlive the fixture object. A new
    // global that the commands change belongs here too, or its value leaks into the next test.
    static void ResetState() {
        std::memset(gRecentProjects, 0, sizeof gRecentProjects);
        gProjectOpen = 0;
        gProjectPath[0] = '\0';
        gResultPath[0] = '\0';
        gDrawingsOpen = 0;
        gMainActive = 1;
        gInputSheet = nullptr;
        gInputErrors = 0;
        gExitRequest = 0;
        gLastMenuCommand = 0;
        TakeExitAnswer();
    }
    // Both working folders in the settings file.
    void WriteFolders() {
        ProfileWriteString("DIRECTORIES", "Output", out_, ini_);
        ProfileWriteString("DIRECTORIES", "TxtInput", in_, ini_);
    }
    std::string Ini(const char* section, const char* key) {
        return ProfileGetString(section, key, "<none>", ini_, 400);
    }
    // The input sheet's storing of the first data group.
    static void StoreFirstGroup() {
        // Adds a group only when there is none, so a repeated call does not create a second one.
        if (gDesign.groupCount == 0) gDesign.AddGroup(gInput, 0, "", 0, nullptr);
    }
    // A new project chosen as `path` from the main dialog, with its data group, saved.
    void NewSavedProject(const std::string& path) {
        // The choice is queued before the command, which asks for the file while it runs.
        ui_.fileChoices.push_back(path);
        MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
        StoreFirstGroup();
        MainDlgProjectCommand(w_.mainDlg, kCmdSave, 0);
    }
    // A new project chosen as `path` and named `name` in its texts, with its data group.
    void NewNamedProject(const std::string& path, const std::string& name) {
        ui_.fileChoices.push_back(path);
        // The hook stays installed after this call, so a later Identif dialog gets the same name
        // until onDialog is replaced.
        AnswerIdentif(name);
        MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
        StoreFirstGroup();
    }
    // Project a saved; then project b made the same way and changed (its text 3), still open.
    void OpenChangedProjectB() {
        WriteFolders();
        NewSavedProject(in_ + "/a");
        NewSavedProject(in_ + "/b");
        // Set after b was saved, so the open design differs from its file.
        gDesign.SetText3("changed");
    }
    // The dialog of the project texts, answered with a name.
    void AnswerIdentif(const std::string& name) {
        // The name is captured by value because the hook outlives this call; a reference could
        // dangle.
        w_.onDialog = [name](MenuDialog d) {
            if (d == MenuDialog::Identif) gDesign.SetText1(name.c_str());
        };
    }
    std::string Title(const std::string& path, const std::string& name) {
        return std::string(LoadStr(1)) + " - [" + path + "] " + name;
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    void Touch(const std::string& path, const std::string& bytes = "x") {
        // The temporary stream is destroyed at the end of the statement, so the bytes are in the
        // file when the call returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    ScriptedUi ui_;
    RecordingWindows w_;
    std::filesystem::path dir_;
    std::string savedFolder_, savedHome_, ini_, in_, out_;
};
