// The project commands through the main dialog's command logic with the scripted Ui: a whole
// session, the recent list, the project-file questions and the messages file.
#include "app/menu_dialogs.h"
#include "design/beam_engine.h"
#include "input/pages/main_page.h"
#include "menu_fixture.h"
#include "output/doc_state.h"
#include "tests/input/pages_fake_host.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MenuTest, WholeSessionNewSaveCloseReopenModifyExitAndAutoLoad) {
    WriteFolders();
    const std::string ppr = in_ + "/floor.PPR";

    // New project: the name is typed without an extension.
    ui_.fileChoices.push_back(in_ + "/floor");
    AnswerIdentif("Floor");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    ASSERT_EQ(ui_.fileRequests.size(), 1u);
    EXPECT_TRUE(ui_.fileRequests[0].save);
    EXPECT_EQ(ui_.fileRequests[0].folder, in_);
    EXPECT_EQ(ui_.fileRequests[0].title, Cp("Выбор проекта"));
    EXPECT_EQ(gProjectOpen, 1);
    EXPECT_EQ(std::string(gProjectPath), ppr);
    EXPECT_EQ(std::string(gResultPath), out_ + "/floor.F95");
    EXPECT_EQ(w_.dialogs, std::vector<MenuDialog>{MenuDialog::Identif});
    EXPECT_EQ(w_.titles[w_.mainDlg], Title(ppr, "Floor"));
    EXPECT_TRUE(w_.Posted(kCmdRefresh));
    EXPECT_TRUE((w_.enabled[{w_.mainDlg, kCmdDesign}]));
    EXPECT_EQ(gHaveGroup, 0);

    // The input sheet stores the group; save.
    StoreFirstGroup();
    gDesign.SetText2("first");
    MainDlgProjectCommand(w_.mainDlg, kCmdSave, 0);
    EXPECT_TRUE(Exists(ppr));
    EXPECT_EQ(gDesign.modified, 0);

    // Close: the project enters the recent list and the last project.
    MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
    EXPECT_EQ(gProjectOpen, 0);
    EXPECT_EQ(std::string(gRecentProjects[0]), ppr);
    EXPECT_EQ(Ini("LAST PROJECT", "LastProject"), ppr);
    EXPECT_EQ(w_.titles[w_.mainDlg], LoadStr(1));
    EXPECT_EQ(w_.menuReloads, 1);
    EXPECT_FALSE((w_.enabled[{w_.mainDlg, kCmdDesign}]));
    SaveRecentProjects();
    EXPECT_EQ(Ini("LAST PROJECTS", "Last1"), ppr);
    EXPECT_TRUE(ui_.boxes.empty());

    // Open from the recent list.
    w_.posted.clear();
    MainDlgProjectCommand(w_.mainDlg, kCmdRecent1, 0);
    EXPECT_EQ(gProjectOpen, 1);
    EXPECT_EQ(w_.titles[w_.mainDlg], Title(ppr, "Floor"));
    EXPECT_EQ(std::string(gDesign.text2), "first");
    EXPECT_EQ(gHaveGroup, 1);
    EXPECT_TRUE(w_.Posted(kCmdRefresh));
    // The floor is still empty: its input check leaves messages, which the open reports.
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, Cp("Есть ошибки в исходных данных."));
    EXPECT_EQ(gInputErrors, 1);
    ui_.boxes.clear();

    // Modify and exit: both questions before the exit is posted (the save question with its
    // way back), Yes saves; the way out does not ask again.
    gDesign.SetText2("second");
    ui_.answers = {IDYES, IDYES};
    w_.posted.clear();
    MainDlgProjectCommand(w_.mainDlg, kCmdQuit, 0);
    ASSERT_TRUE(w_.Posted(kCmdExit));
    ASSERT_EQ(ui_.boxes.size(), 2u);
    CloseForExit(w_.mainDlg, true);
    ASSERT_EQ(ui_.boxes.size(), 2u);
    EXPECT_EQ(ui_.boxes[0].text, Cp("Завершить работу ?"));
    EXPECT_EQ(ui_.boxes[1].text, Cp("Сохранить проект ?"));
    EXPECT_EQ(ui_.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(ui_.boxes[1].buttons, BoxButtons::YesNoCancel);
    for (auto& box : ui_.boxes) {
        EXPECT_EQ(box.icon, BoxIcon::Question);
        EXPECT_EQ(box.caption, Title(ppr, "Floor"));
    }
    EXPECT_EQ(gProjectOpen, 0);
    SaveRecentProjects();

    // Start again with AutoLoad on: the last project opens.
    ProfileWriteString("PARAM", "AutoLoad", "1", ini_);
    std::memset(gRecentProjects, 0, sizeof gRecentProjects);
    LoadRecentProjects();
    int command = AutoLoadCommand();
    ASSERT_EQ(command, kCmdRecent1);
    MainDlgProjectCommand(w_.mainDlg, command, 0);
    EXPECT_EQ(gProjectOpen, 1);
    EXPECT_EQ(std::string(gDesign.text2), "second");
    EXPECT_EQ(std::string(gDesign.text1), "Floor");
    EXPECT_EQ(ui_.boxes.size(), 3u);  // the input messages of the empty floor again
}

TEST_F(MenuTest, AutoLoadMatchesTheRecentEntryWithoutLetterCase) {
    const char* paths[] = {"/p/a.PPR", "/p/b.PPR", "/p/c.PPR", "/p/Floor.PPR"};
    for (int i = 0; i < 4; ++i) std::snprintf(gRecentProjects[i], 260, "%s", paths[i]);
    ProfileWriteString("LAST PROJECT", "LastProject", "/P/FLOOR.ppr", ini_);
    EXPECT_EQ(AutoLoadCommand(), 0);  // AutoLoad off
    ProfileWriteString("PARAM", "AutoLoad", "1", ini_);
    EXPECT_EQ(AutoLoadCommand(), 3029);
    ProfileWriteString("LAST PROJECT", "LastProject", "/p/other.PPR", ini_);
    EXPECT_EQ(AutoLoadCommand(), 0);
}

TEST_F(MenuTest, RecentListKeepsOrderDropsTheOldestAndIgnoresLetterCase) {
    for (int i = 1; i <= 5; ++i) AddRecentProject(("/p/" + std::to_string(i) + ".PPR").c_str());
    AddRecentProject("/P/3.ppr");
    EXPECT_EQ(std::string(gRecentProjects[2]), "/p/3.PPR");
    EXPECT_EQ(Ini("LAST PROJECT", "LastProject"), "/P/3.ppr");
    AddRecentProject("/p/6.PPR");
    EXPECT_EQ(std::string(gRecentProjects[0]), "/p/2.PPR");
    EXPECT_EQ(std::string(gRecentProjects[4]), "/p/6.PPR");

    // Saved under their positions; loading stops at the first empty key.
    SaveRecentProjects();
    EXPECT_EQ(Ini("LAST PROJECTS", "Last5"), "/p/6.PPR");
    ProfileWriteString("LAST PROJECTS", "Last3", "", ini_);
    LoadRecentProjects();
    EXPECT_EQ(std::string(gRecentProjects[1]), "/p/3.PPR");
    for (int i = 2; i < 5; ++i) EXPECT_EQ(gRecentProjects[i][0], '\0') << i;
}

TEST_F(MenuTest, MissingRecentFileIsReportedAndTheOpenProjectStays) {
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/keep.PPR");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    std::snprintf(gRecentProjects[0], 260, "%s", (in_ + "/gone.PPR").c_str());
    w_.posted.clear();
    MainDlgProjectCommand(w_.mainDlg, kCmdRecent1, 0);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, Cp(" НЕ НАЙДЕН ФАЙЛ ") + in_ + "/gone.PPR");
    EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::Information);
    EXPECT_EQ(std::string(gProjectPath), in_ + "/keep.PPR");
    EXPECT_EQ(std::string(gResultPath), out_ + "/keep.F95");
    EXPECT_EQ(gProjectOpen, 1);
    EXPECT_TRUE(w_.posted.empty());
}

TEST_F(MenuTest, RefusedProjectFileIsNotOpened) {
    WriteFolders();
    Touch(in_ + "/bad.PPR", "not a project file at all");
    ui_.fileChoices.push_back(in_ + "/bad.PPR");
    MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
    EXPECT_EQ(gProjectOpen, 0);
    EXPECT_EQ(gProjectPath[0], '\0');
    EXPECT_EQ(gResultPath[0], '\0');
    ASSERT_EQ(ui_.boxes.size(), 1u);
    // Said in the program's words, with the file's name, under the program's caption.
    EXPECT_EQ(ui_.boxes[0].text, Cp("Файл ") + in_ + Cp("/bad.PPR не является проектом ЗЕМБРАЛ."));
    EXPECT_EQ(ui_.boxes[0].caption, Cp("ЗЕМБРАЛ"));
    EXPECT_FALSE(w_.Posted(kCmdRefresh));
}

TEST_F(MenuTest, AFileThatCannotBeOpenedLeavesTheOpenProjectAsItWas) {
    // The open project: group 1 with one node, saved.
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/keep.PPR");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    gInput.head.nodeRows = gInput.head.nodeCount = 1;
    gInput.uzel[0].number = 7;
    StoreFirstGroup();
    MainDlgProjectCommand(w_.mainDlg, kCmdSave, 0);
    const std::string title = w_.titles[w_.mainDlg];
    Touch(in_ + "/bad.PPR", "not a project file at all");
    std::filesystem::create_directory(in_ + "/folder.PPR");
    struct Case {
        std::string chosen;
        std::string box;
    } cases[] = {
        {in_ + "/bad.PPR", Cp("Файл ") + in_ + Cp("/bad.PPR не является проектом ЗЕМБРАЛ.")},
        {in_ + "/gone.PPR", Cp(" НЕ НАЙДЕН ФАЙЛ ") + in_ + "/gone.PPR"},
        {in_ + "/folder.PPR", Cp(" НЕ НАЙДЕН ФАЙЛ ") + in_ + "/folder.PPR"},
    };
    for (const Case& c : cases) {
        ui_.boxes.clear();
        w_.posted.clear();
        ui_.fileChoices.push_back(c.chosen);
        MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
        ASSERT_EQ(ui_.boxes.size(), 1u) << c.chosen;
        EXPECT_EQ(ui_.boxes[0].text, c.box);
        EXPECT_EQ(gProjectOpen, 1);
        EXPECT_EQ(std::string(gProjectPath), in_ + "/keep.PPR");
        EXPECT_EQ(std::string(gResultPath), out_ + "/keep.F95");
        ASSERT_EQ(gDesign.groupCount, 1);
        EXPECT_EQ(gDesign.groups[0].input.uzel[0].number, 7);
        EXPECT_EQ(gInput.uzel[0].number, 7);
        EXPECT_EQ(w_.titles[w_.mainDlg], title);
        EXPECT_TRUE(w_.posted.empty());
    }
}

TEST_F(MenuTest, NewProjectReplacesTheExtensionAndAsksBeforeReplacingAFile) {
    WriteFolders();
    Touch(in_ + "/floor.PPR");
    ui_.fileChoices.push_back(in_ + "/floor.txt");
    ui_.answers.push_back(IDNO);
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, Cp("Файл ") + in_ + Cp("/floor.PPR уже существует. Заменить ?"));
    EXPECT_EQ(gProjectOpen, 0);
    EXPECT_EQ(gProjectPath[0], '\0');

    ui_.fileChoices.push_back(in_ + "/floor.txt");
    ui_.answers.push_back(IDYES);
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    EXPECT_EQ(std::string(gProjectPath), in_ + "/floor.PPR");
    EXPECT_EQ(std::string(gResultPath), out_ + "/floor.F95");
}

TEST_F(MenuTest, CancelledChooserRestoresBothPaths) {
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/a");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    ui_.fileChoices.push_back(std::nullopt);
    w_.posted.clear();
    MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
    EXPECT_EQ(std::string(gProjectPath), in_ + "/a.PPR");
    EXPECT_EQ(std::string(gResultPath), out_ + "/a.F95");
    EXPECT_TRUE(w_.posted.empty());
    EXPECT_EQ(gLastMenuCommand, 0);
}

TEST_F(MenuTest, SaveAsMovesTheResultsPathAndRefreshesTheButtons) {
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/one");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    StoreFirstGroup();
    ui_.fileChoices.push_back(in_ + "/two.txt");
    w_.posted.clear();
    MainDlgProjectCommand(w_.mainDlg, kCmdSaveAs, 0);
    ASSERT_EQ(ui_.fileRequests.size(), 2u);
    EXPECT_EQ(ui_.fileRequests[1].fileName, "one.PPR");
    EXPECT_EQ(ui_.fileRequests[1].defaultExt, "PPR");
    EXPECT_EQ(ui_.fileRequests[1].title, Cp("Сохранить проект"));
    EXPECT_TRUE(Exists(in_ + "/two.PPR"));
    EXPECT_EQ(std::string(gProjectPath), in_ + "/two.PPR");
    EXPECT_EQ(std::string(gResultPath), out_ + "/two.F95");
    EXPECT_TRUE(w_.Posted(kCmdRefresh));
}

// After "Сохранить проект как..." and after OK in "Данные проекта" the title names the project's
// file and the project by its name, the one just typed.
TEST_F(MenuTest, TheTitleKeepsTheProjectsNameAfterSaveAsAndItsTexts) {
    WriteFolders();
    NewNamedProject(in_ + "/one", "Office");
    ui_.fileChoices.push_back(in_ + "/two");
    MainDlgProjectCommand(w_.mainDlg, kCmdSaveAs, 0);
    EXPECT_EQ(w_.titles[w_.mainDlg], Title(in_ + "/two.PPR", "Office"));
    AnswerIdentif("Office 2");
    MainDlgProjectCommand(w_.mainDlg, 3015, 0);
    EXPECT_EQ(w_.titles[w_.mainDlg], Title(in_ + "/two.PPR", "Office 2"));
    EXPECT_EQ(std::string(gTitle), Title(in_ + "/two.PPR", "Office 2"));
}

TEST_F(MenuTest, MissingOutputFolderIsReportedAndTheProjectOpens) {
    ProfileWriteString("DIRECTORIES", "Output", (dir_ / "nowhere").string(), ini_);
    ProfileWriteString("DIRECTORIES", "TxtInput", in_, ini_);
    ui_.fileChoices.push_back(in_ + "/floor");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_NE(ui_.boxes[0].text.find((dir_ / "nowhere").string()), std::string::npos);
    EXPECT_EQ(gProjectOpen, 1);
    // The refresh cannot write a messages file there and the program goes on.
    gInputErrors = 1;
    RefreshDesignButtons(w_.mainDlg);
    EXPECT_FALSE((w_.enabled[{w_.mainDlg, kCmdMessages}]));
}

// The concrete and diameter fields of a header: what the roads to a stored group must agree on.
struct HeaderDefaults {
    std::int16_t concrete[7];
    std::int16_t slab[8][25], beam[8][25], column[8][25];
    std::int16_t mode[8];
    explicit HeaderDefaults(const INPUTHEAD& h)
        : concrete{h.concreteClass,   h.concreteKind, h.densityGrade, h.mixtureMark,
                   h.workabilityMark, h.frostMark,    h.waterMark} {
        std::memcpy(slab, h.slabDiameters, sizeof slab);
        std::memcpy(beam, h.beamDiameters, sizeof beam);
        std::memcpy(column, h.columnDiameters, sizeof column);
        std::memcpy(mode, h.classTableMode, sizeof mode);
    }
    bool operator==(const HeaderDefaults& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// A new project's first group has the same header whether the input sheet, the axes sheet or
// nothing at all stored it before it was saved and reopened; and the header says "B20".
TEST_F(MenuTest, ANewProjectCarriesTheSameHeaderWhicheverWindowStoresItsGroup) {
    WriteFolders();
    enum class Road { InputSheet, AxesSheet, SavedUnopened };
    std::vector<HeaderDefaults> headers;
    for (Road road : {Road::InputSheet, Road::AxesSheet, Road::SavedUnopened}) {
        SCOPED_TRACE(static_cast<int>(road));
        ui_.fileChoices.push_back(in_ + "/floor" + std::to_string(headers.size()));
        MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
        ASSERT_EQ(gProjectOpen, 1);
        FakeHost host;
        if (road == Road::InputSheet) {
            MainPage page(host);
            page.Init();
            ASSERT_TRUE(page.KillActive());
        } else if (road == Road::AxesSheet) {
            gDesign.AddGroup(gInput, 0, "", 0, nullptr);  // as the axes sheet stores its axes
        }
        ASSERT_EQ(DoMenuCommand(w_.mainDlg, kCmdSave, 0), 1);
        const std::string path = gProjectPath;
        ASSERT_EQ(DoMenuCommand(w_.mainDlg, kCmdClose, 0), 0);
        ui_.fileChoices.push_back(path);
        MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
        ASSERT_EQ(gProjectOpen, 1);
        ASSERT_EQ(gHaveGroup, 1);
        // The input sheet opens on the reopened project with its concrete shown and choosable.
        MainPage page(host);
        page.Init();
        page.SetActive();
        EXPECT_EQ(page.Combo(409).items.at(page.Combo(409).selected), "B20");
        EXPECT_TRUE(page.Combo(409).enabled);
        for (int id = 403; id <= 408; ++id) {
            if (id == 404) continue;  // density: only for lightweight concrete
            EXPECT_FALSE(page.Combo(id).items.empty()) << id;
            EXPECT_EQ(page.Combo(id).selected, 0) << id;
        }
        ASSERT_TRUE(page.KillActive());
        ASSERT_NE(gDesign.GetGroup(1), nullptr);
        headers.emplace_back(gDesign.GetGroup(1)->input.head);
        EXPECT_EQ(headers.back().concrete[0], 5);
        EXPECT_TRUE(headers.back() == headers.front());
        DoMenuCommand(w_.mainDlg, kCmdClose, 0);
    }
}

// A header stored with class 0 (by a version that let the axes sheet store an empty header)
// opens with the new project's concrete, ready to be changed; its diameters are kept.
TEST_F(MenuTest, AStoredHeaderWithoutConcreteOpensWithTheDefaults) {
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/floor");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    std::memset(&gInput.head, 0, sizeof gInput.head);
    gInput.head.slabDiameters[0][2] = 1;
    gDesign.AddGroup(gInput, 0, "", 0, nullptr);
    ASSERT_EQ(DoMenuCommand(w_.mainDlg, kCmdSave, 0), 1);
    DoMenuCommand(w_.mainDlg, kCmdClose, 0);
    ui_.fileChoices.push_back(in_ + "/floor.PPR");
    MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
    ASSERT_EQ(gInput.head.concreteClass, 0);
    FakeHost host;
    MainPage page(host);
    page.Init();
    page.SetActive();
    EXPECT_EQ(page.Combo(409).items.at(page.Combo(409).selected), "B20");
    EXPECT_TRUE(page.Combo(409).enabled);
    EXPECT_EQ(page.Combo(403).selected, 0);
    EXPECT_EQ(gInput.head.slabDiameters[0][2], 1);
    EXPECT_EQ(gInput.head.slabDiameters[0][0], 0);
    ASSERT_TRUE(page.KillActive());
    EXPECT_EQ(gDesign.GetGroup(1)->input.head.concreteClass, 5);
}

// Saving changed input makes the last design's results stale: the file goes and the next design
// runs; an unchanged save keeps them. Without a project the command says why it does nothing.
TEST_F(MenuTest, SavingChangesDropsTheStaleResultsAndSavingNothingSaysWhy) {
    ASSERT_EQ(DoMenuCommand(w_.mainDlg, kCmdSave, 0), 0);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, Cp("Проект не задан."));
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/floor");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    StoreFirstGroup();
    struct Case {
        bool modified;
        bool resultsKept;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modified);
        Touch(out_ + "/floor.F95");
        gDesignDone = 1;
        gDesign.modified = c.modified ? 1 : 0;
        ASSERT_EQ(DoMenuCommand(w_.mainDlg, kCmdSave, 0), 1);
        EXPECT_EQ(Exists(out_ + "/floor.F95"), c.resultsKept);
        EXPECT_EQ(gDesignDone, c.resultsKept ? 1 : 0);
    }
}

TEST_F(MenuTest, AMessagesFileThatCannotBeRewrittenIsToldAndItsButtonStaysOff) {
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/floor");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    ASSERT_EQ(gProjectOpen, 1);
    std::filesystem::create_directories(out_ + "/floor.P95/kept");
    gInputErrors = 1;
    ui_.boxes.clear();
    RefreshDesignButtons(w_.mainDlg);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_NE(ui_.boxes[0].text.find(out_ + "/floor.P95: "), std::string::npos);
    EXPECT_FALSE((w_.enabled[{w_.mainDlg, kCmdMessages}]));
    EXPECT_EQ(gProjectOpen, 1);
}

TEST_F(MenuTest, DefaultWorkFoldersAreCreatedAtStartAndNamedOnesAreLeftAlone) {
    namespace fs = std::filesystem;
    const fs::path home = dir_ / "home";
    const std::string missing = (dir_ / "missing").string();
    struct Case {
        const char* output;  // nullptr: the key is not in the settings
        const char* input;
        bool zwork, zdata;
    } cases[] = {
        {nullptr, nullptr, true, true},
        {"out", nullptr, false, true},
        {"missing", "in", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output ? c.output : "(default)");
        fs::remove(ini_);
        fs::remove_all(home / "ZWORK");
        fs::remove_all(home / "ZDATA");
        if (c.output) ProfileWriteString("DIRECTORIES", "Output", (dir_ / c.output).string(), ini_);
        if (c.input) ProfileWriteString("DIRECTORIES", "TxtInput", (dir_ / c.input).string(), ini_);
        CreateDefaultWorkFolders();
        EXPECT_EQ(fs::is_directory(home / "ZWORK"), c.zwork);
        EXPECT_EQ(fs::is_directory(home / "ZDATA"), c.zdata);
        EXPECT_FALSE(fs::exists(missing));
    }
    // A fresh machine: the new project's folders are there, so nothing is reported.
    fs::remove(ini_);
    CreateDefaultWorkFolders();
    ui_.fileChoices.push_back((home / "ZDATA" / "floor").string());
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_EQ(std::string(gResultPath), (home / "ZWORK" / "floor.F95").string());
}

// The home folder's name as the file system spells it (UTF-8): the defaults are ZWORK and ZDATA
// in it whatever its letters, nothing is made beside it, and what cannot be made is told once.
TEST_F(MenuTest, DefaultWorkFoldersStandInAHomeOfAnyNameOrTheBoxSaysWhyNot) {
    namespace fs = std::filesystem;
    struct Case {
        const char* home;      // UTF-8, in the test's folder
        const char* fileAt;    // a file standing where this folder goes, or nullptr
        bool made;             // ZWORK and ZDATA (less the file's place) are made in the home
        const char* boxHolds;  // UTF-8 the one box holds, or nullptr for no box
    } cases[] = {
        {"Инженер Петров", nullptr, true, nullptr},
        {"Инженер", "ZWORK", true, "Инженер/ZWORK не создана: на её месте"},
        {"工程师", nullptr, false, "нет в кодировке Windows-1251"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        const fs::path home =
            dir_ / fs::path(std::u8string(reinterpret_cast<const char8_t*>(c.home)));
        fs::create_directories(home);
        if (c.fileAt) Touch((home / c.fileAt).string());
        setenv("HOME", home.c_str(), 1);
        std::vector<fs::path> before(fs::directory_iterator(dir_), {});
        fs::remove(ini_);
        ui_.boxes.clear();
        CreateDefaultWorkFolders();

        for (const char* name : {"ZWORK", "ZDATA"}) {
            const bool folderExpected = c.made && !(c.fileAt && std::strcmp(c.fileAt, name) == 0);
            EXPECT_EQ(fs::is_directory(home / name), folderExpected) << name;
        }
        std::vector<fs::path> after(fs::directory_iterator(dir_), {});
        EXPECT_EQ(after.size(), before.size()) << "a folder was made beside the home";
        if (c.boxHolds) {
            ASSERT_EQ(ui_.boxes.size(), 1u);
            const std::string text = Cp1251ToUtf8(ui_.boxes[0].text);
            EXPECT_NE(text.find(c.boxHolds), std::string::npos) << text;
            EXPECT_NE(text.find("«Рабочие папки...»"), std::string::npos) << text;
            EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::Warning);
        } else {
            EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);
        }
        if (c.made) {
            // The settings' default names the same folder in the program's code page.
            EXPECT_EQ(FsPath(ReadOutputFolder()), home / "ZWORK");
            EXPECT_EQ(FsPath(ReadInputFolder()), home / "ZDATA");
        }
    }
    // A new project in the Cyrillic home's ZDATA: its results go to its ZWORK.
    const fs::path home = dir_ / fs::path(u8"Инженер Петров");
    setenv("HOME", home.c_str(), 1);
    ui_.boxes.clear();
    ui_.fileChoices.push_back(Cp1251Path(home / "ZDATA" / "floor"));
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);
    EXPECT_EQ(FsPath(gResultPath), home / "ZWORK" / "floor.F95");
}

TEST_F(MenuTest, SheetsAndDrawingsWantAProjectAndOneDrawingsWindow) {
    struct Case {
        int id;
        int posted;  // 0: refused
    };
    for (Case c : {Case{3008, 600}, Case{3009, 700}, Case{3010, 0}, Case{3011, 0}, Case{3012, 0}}) {
        w_.posted.clear();
        ui_.boxes.clear();
        DoMenuCommand(w_.mainDlg, c.id, 0);
        if (c.posted) {
            EXPECT_TRUE(w_.Posted(c.posted)) << c.id;
            EXPECT_TRUE(ui_.boxes.empty()) << c.id;
            EXPECT_EQ(gWinPosX, w_.x);
        } else {
            ASSERT_EQ(ui_.boxes.size(), 1u) << c.id;
            EXPECT_EQ(ui_.boxes[0].text, Cp("Проект не задан."));
            EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::Stop);
            EXPECT_TRUE(w_.posted.empty());
        }
    }
    gProjectOpen = 1;
    w_.posted.clear();
    EXPECT_EQ(DoMenuCommand(w_.mainDlg, 3013, 0), 1);
    EXPECT_TRUE(w_.Posted(kCmdDrawings));
    EXPECT_EQ(gKzhiMode, 1);
    gDrawingsOpen = 1;
    ui_.boxes.clear();
    w_.posted.clear();
    DoMenuCommand(w_.mainDlg, 3012, 0);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    // The open window by the name its title bar shows, whichever set is asked for.
    EXPECT_EQ(ui_.boxes[0].text, Cp("Уже создано окно «Чертежи КЖИ»"));
    EXPECT_TRUE(w_.posted.empty());
}

TEST_F(MenuTest, CommandInsideASheetClosesTheSheetFirst) {
    gMainActive = 0;
    gInputSheet = w_.sheet;
    gProjectOpen = 1;
    DoMenuCommand(w_.sheet, 3011, 0);
    EXPECT_EQ(gExitRequest, 2);
    EXPECT_EQ(w_.sheetPosSaved, 1);
    EXPECT_EQ(w_.posted,
              (std::vector<std::pair<WindowRef, int>>{{w_.sheet, IDCANCEL}, {w_.mainDlg, 800}}));
    // Exit confirmed inside a sheet: quit once the sheet has closed.
    w_.posted.clear();
    ui_.answers.push_back(IDYES);
    EXPECT_EQ(DoMenuCommand(w_.sheet, kCmdQuit, 0), 0);
    EXPECT_EQ(gExitRequest, 1);
    EXPECT_EQ(w_.posted, (std::vector<std::pair<WindowRef, int>>{{w_.sheet, IDCANCEL}}));
    ui_.answers.push_back(IDNO);
    EXPECT_EQ(DoMenuCommand(w_.sheet, kCmdQuit, 0), 1);
}

TEST_F(MenuTest, MessagesFileOpensInTheViewerWithItsArguments) {
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/floor");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    ui_.boxes.clear();
    DoMenuCommand(w_.mainDlg, kCmdMessages, 0);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, Cp("Сообщения отсутствуют"));

    const std::string protocol = out_ + "/floor.P95";
    Touch(protocol);
    ProfileWriteString("AGENT", "TextViewer", "/usr/bin/my viewer", ini_);
    DoMenuCommand(w_.mainDlg, kCmdMessages, 0);
    ASSERT_EQ(ui_.startedPrograms.size(), 1u);
    EXPECT_EQ(ui_.startedPrograms[0], (std::vector<std::string>{"/usr/bin/my viewer", protocol}));
    EXPECT_EQ(ui_.boxes.size(), 1u);

    ui_.startProgramResult = false;
    DoMenuCommand(w_.mainDlg, kCmdMessages, 0);
    ASSERT_EQ(ui_.boxes.size(), 2u);
    EXPECT_EQ(ui_.boxes[1].text,
              Cp("Просмотр сообщений невозможен. Проверьте настройки в параметрах программы."));
}

// With no viewer of the user's (no setting, an empty one, the default, or the default of the
// system the settings came from) the messages show in the program's own window; a named program
// still gets the file's path.
TEST_F(MenuTest, MessagesShowInTheProgramsOwnWindowUnlessAViewerIsNamed) {
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/floor");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    const std::string protocol = out_ + "/floor.P95";
    Touch(protocol);
    struct Case {
        const char* viewer;  // nullptr: no key
        bool ownWindow;
    } cases[] = {{nullptr, true},
                 {"", true},
                 {"xdg-open", true},
                 {"write.exe", true},
                 {"/usr/bin/xdg-open", false},
                 {"mousepad", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewer ? c.viewer : "(no key)");
        std::filesystem::remove(ini_);
        WriteFolders();
        if (c.viewer) ProfileWriteString("AGENT", "TextViewer", c.viewer, ini_);
        ui_.shownTextFiles.clear();
        ui_.startedPrograms.clear();
        ui_.boxes.clear();
        DoMenuCommand(w_.mainDlg, kCmdMessages, 0);
        EXPECT_TRUE(ui_.boxes.empty());
        if (c.ownWindow) {
            ASSERT_EQ(ui_.shownTextFiles.size(), 1u);
            EXPECT_EQ(ui_.shownTextFiles[0].first, protocol);
            EXPECT_EQ(ui_.shownTextFiles[0].second, Cp("Сообщения - ") + protocol);
            EXPECT_TRUE(ui_.startedPrograms.empty());
        } else {
            EXPECT_TRUE(ui_.shownTextFiles.empty());
            ASSERT_EQ(ui_.startedPrograms.size(), 1u);
            EXPECT_EQ(ui_.startedPrograms[0], (std::vector<std::string>{c.viewer, protocol}));
        }
    }
    // The window cannot read the file: said as for a viewer that cannot start.
    std::filesystem::remove(ini_);
    WriteFolders();
    ui_.showTextFileResult = false;
    DoMenuCommand(w_.mainDlg, kCmdMessages, 0);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text,
              Cp("Просмотр сообщений невозможен. Проверьте настройки в параметрах программы."));
}

TEST_F(MenuTest, RefreshDeletesTheStaleResultsAndRewritesTheMessagesFile) {
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/floor");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    StoreFirstGroup();
    const std::string results = out_ + "/floor.F95";
    const std::string protocol = out_ + "/floor.P95";

    // Not modified: the results stay; no messages: 3023 stays disabled.
    Touch(results);
    gDesign.modified = 0;
    RefreshDesignButtons(w_.mainDlg);
    EXPECT_TRUE(Exists(results));
    EXPECT_FALSE((w_.enabled[{w_.mainDlg, kCmdMessages}]));
    EXPECT_TRUE((w_.enabled[{w_.mainDlg, kCmdDesign}]));

    // Modified with stored input messages: results deleted, messages file written.
    gDesign.modified = 1;
    GROUP* g = gDesign.GetGroup(1);
    g->desInput.status = kDesStatusInputErrors;
    g->desInput.msgCount = 1;
    g->desInput.msgIds[0] = 42;
    std::snprintf(g->desInput.msgTexts[0], kMsgTextSize, "beam 3");
    gInputErrors = 1;
    // The messages file takes the access rights of the project file.
    namespace fs = std::filesystem;
    const fs::perms rights = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    Touch(gProjectPath);
    fs::permissions(gProjectPath, rights);
    RefreshDesignButtons(w_.mainDlg);
    EXPECT_FALSE(Exists(results));
    EXPECT_EQ(fs::status(protocol).permissions(), rights);
    std::ifstream in(protocol, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "DES42\r\n beam 3\r\n");
    EXPECT_TRUE((w_.enabled[{w_.mainDlg, kCmdMessages}]));

    // No project: both buttons off.
    gProjectOpen = 0;
    RefreshDesignButtons(w_.mainDlg);
    EXPECT_FALSE((w_.enabled[{w_.mainDlg, kCmdDesign}]));
}

TEST_F(MenuTest, SaveQuestionNoStillKeepsTheFileAndOpensTheNext) {
    OpenChangedProjectB();
    ui_.boxes.clear();
    ui_.fileChoices.push_back(in_ + "/a.PPR");
    ui_.answers.push_back(IDNO);
    MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
    ASSERT_EQ(ui_.boxes.size(), 2u);  // the question, then the input messages of the empty floor
    EXPECT_EQ(ui_.boxes[0].text, Cp("Сохранить проект ?"));
    EXPECT_EQ(std::string(gProjectPath), in_ + "/a.PPR");
    EXPECT_EQ(std::string(gRecentProjects[0]), in_ + "/a.PPR");
    EXPECT_EQ(std::string(gRecentProjects[1]), in_ + "/b.PPR");
    EXPECT_EQ(std::string(gDesign.text3), "");
}

// "Отмена" in the save question of a command that would leave the modified project (new, open,
// a recent project, close) stops the command: no chooser opens and the project stays open with
// its changes, its title and its file as they were.
TEST_F(MenuTest, SaveQuestionCancelKeepsTheModifiedProjectOpen) {
    OpenChangedProjectB();
    const std::string title = w_.titles[w_.mainDlg];
    std::snprintf(gRecentProjects[0], sizeof gRecentProjects[0], "%s", (in_ + "/a.PPR").c_str());
    for (const int command : {kCmdNew, kCmdOpen, kCmdRecent1, kCmdClose}) {
        SCOPED_TRACE(command);
        ui_.boxes.clear();
        ui_.fileRequests.clear();
        ui_.answers.push_back(IDCANCEL);
        MainDlgProjectCommand(w_.mainDlg, command, 0);
        ASSERT_EQ(ui_.boxes.size(), 1u);
        EXPECT_EQ(ui_.boxes[0].text, Cp("Сохранить проект ?"));
        EXPECT_EQ(ui_.boxes[0].buttons, BoxButtons::YesNoCancel);
        EXPECT_TRUE(ui_.fileRequests.empty());
        EXPECT_EQ(gProjectOpen, 1);
        EXPECT_EQ(std::string(gProjectPath), in_ + "/b.PPR");
        EXPECT_EQ(std::string(gDesign.text3), "changed");
        EXPECT_EQ(gDesign.modified, 1);
        EXPECT_EQ(w_.titles[w_.mainDlg], title);
    }
}

TEST_F(MenuTest, FormatsAreKeptWithinTheKnownOnesAndWrittenOnlyOnChange) {
    for (auto [value, kept] : {std::pair{1, 1}, {2, 2}, {0, 1}, {3, 1}, {-2, 1}}) {
        EXPECT_EQ(KeptFormat(value), kept) << value;
    }
    ProfileWriteString("PARAM", "Format", "7", ini_);
    ProfileWriteString("PARAM", "Format_K", "2", ini_);
    ProfileWriteString("PARAM", "D12", "5", ini_);
    ReadMainMenuOptions();
    EXPECT_EQ(gFormat, 1);
    EXPECT_EQ(gFormatK, 2);
    EXPECT_EQ(gD12, 1);
    EXPECT_EQ(gKarN, 1);
    std::filesystem::remove(ini_);
    FormatChosen(false, 0);  // already A4
    FormatChosen(true, -1);
    EXPECT_FALSE(Exists(ini_));
    FormatChosen(true, 0);
    EXPECT_EQ(gFormatK, 1);
    EXPECT_EQ(Ini("PARAM", "Format_K"), "1");
}

}  // namespace

namespace {

TEST_F(MenuTest, RecentCommandWithAParameterOnlyReloadsTheWorkingCopies) {
    WriteFolders();
    NewNamedProject(in_ + "/floor", "Floor");
    gDesign.groups[0].input.head.concreteClass = 4;
    gInput.head.concreteClass = 0;
    const std::size_t requests = ui_.fileRequests.size();
    gMainActive = 0;
    gInputSheet = w_.sheet;
    EXPECT_EQ(DoMenuCommand(w_.sheet, kCmdRecent1 + 2, 1), 0);
    EXPECT_EQ(ui_.fileRequests.size(), requests);
    EXPECT_EQ(gInput.head.concreteClass, 4);
    EXPECT_EQ(gHaveGroup, 1);
    EXPECT_EQ(w_.titles[w_.sheet], Title(in_ + "/floor.PPR", "Floor"));
    EXPECT_TRUE((w_.enabled[{w_.sheet, IDOK}]));
    EXPECT_TRUE(ui_.boxes.empty());
}

}  // namespace

namespace {

// The boxes of the save question among those shown.
int SaveQuestions(const ScriptedUi& ui) {
    int n = 0;
    for (auto& box : ui.boxes) n += box.text == Cp("Сохранить проект ?");
    return n;
}

TEST_F(MenuTest, ProjectWithoutAGroupAsksBeforeItsTextsGoAndPassesNoneOn) {
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/a");
    AnswerIdentif("A");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    ASSERT_EQ(gDesign.groupCount, 0);
    ASSERT_EQ(gDesign.modified, 1);

    // A second new project: the typed texts of the first are asked about (No drops them) and
    // the new project's texts start empty.
    std::string seen = "<not asked>";
    w_.onDialog = [&seen](MenuDialog d) {
        if (d != MenuDialog::Identif) return;
        seen = gDesign.text1;
        gDesign.SetText1("B");
    };
    ui_.fileChoices.push_back(in_ + "/b");
    ui_.answers.push_back(IDNO);
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    EXPECT_EQ(SaveQuestions(ui_), 1);
    EXPECT_EQ(seen, "");
    EXPECT_EQ(std::string(gDesign.text1), "B");

    // A refused file: Yes saves the texts first, and the project stays open with them.
    Touch(in_ + "/bad.PPR", "not a project file at all");
    ui_.fileChoices.push_back(in_ + "/bad.PPR");
    ui_.answers.push_back(IDYES);
    MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
    EXPECT_EQ(SaveQuestions(ui_), 2);
    EXPECT_EQ(gProjectOpen, 1);
    EXPECT_EQ(std::string(gProjectPath), in_ + "/b.PPR");
    EXPECT_EQ(std::string(gDesign.text1), "B");
    EXPECT_EQ(gDesign.modified, 0);
    ASSERT_TRUE(Exists(in_ + "/b.PPR"));

    // Saved and unchanged, so the next project asks nothing; the saved texts come back.
    ui_.fileChoices.push_back(in_ + "/b.PPR");
    MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
    EXPECT_EQ(SaveQuestions(ui_), 2);
    EXPECT_EQ(gProjectOpen, 1);
    EXPECT_EQ(std::string(gDesign.text1), "B");
}

TEST_F(MenuTest, CloseWritesThePendingCutSectionsOfAnUnmodifiedProject) {
    WriteFolders();
    NewSavedProject(in_ + "/floor");
    MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
    MainDlgProjectCommand(w_.mainDlg, kCmdRecent1, 0);
    ASSERT_EQ(gProjectOpen, 1);
    ASSERT_EQ(gDesign.modified, 0);
    ASSERT_NE(gRazrezAtY, nullptr);

    // The drawings add a cut section; the document itself is not modified.
    gRazrezAtY[0] = {7, 1.5f, 0.0f, 3.0f};
    gRazrezAtYCount = 1;
    gRazrezTotal = 1;
    ui_.boxes.clear();
    MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
    EXPECT_EQ(SaveQuestions(ui_), 0);

    MainDlgProjectCommand(w_.mainDlg, kCmdRecent1, 0);
    ASSERT_EQ(gProjectOpen, 1);
    EXPECT_EQ(gRazrezAtYCount, 1);
    EXPECT_EQ(gRazrezAtY[0].number, 7);
    EXPECT_FLOAT_EQ(gRazrezAtY[0].coord, 1.5f);
}

TEST_F(MenuTest, AnUnchangedProjectIsNotRewrittenWhenItCloses) {
    namespace fs = std::filesystem;
    WriteFolders();
    const std::string ppr = in_ + "/floor.PPR";
    ui_.fileChoices.push_back(ppr);
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    StoreFirstGroup();
    gRazrezAtY[0] = {3, 2.5f, 0.0f, 6.0f};
    gRazrezAtYCount = gRazrezTotal = 1;
    MainDlgProjectCommand(w_.mainDlg, kCmdSave, 0);  // the save writes the cut section after it
    MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
    const std::string bytes = ReadBytes(ppr);

    // Opened and closed unchanged, also when the folder (or the medium) is read-only: the file
    // is not written, so there is no write error and its time stays.
    for (int command : {kCmdClose, kCmdOpen}) {
        MainDlgProjectCommand(w_.mainDlg, kCmdRecent1, 0);
        ASSERT_EQ(gProjectOpen, 1);
        ASSERT_EQ(gRazrezAtYCount, 1);
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
        fs::last_write_time(ppr, old);
        fs::permissions(in_, fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(ppr, fs::perms::owner_read);
        ui_.boxes.clear();
        if (command == kCmdOpen) ui_.fileChoices.push_back(ppr);
        MainDlgProjectCommand(w_.mainDlg, command, 0);
        fs::permissions(in_, fs::perms::owner_all);
        fs::permissions(ppr, fs::perms::owner_read | fs::perms::owner_write);
        for (const auto& box : ui_.boxes) {
            EXPECT_EQ(box.text.find(Cp("Ошибка записи")), std::string::npos) << command;
        }
        EXPECT_EQ(fs::last_write_time(ppr), old) << command;
        EXPECT_EQ(ReadBytes(ppr), bytes) << command;
        if (command == kCmdOpen) MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
    }
}

}  // namespace

namespace {

TEST_F(MenuTest, AFailedSaveKeepsTheProjectOpenWithItsWork) {
    WriteFolders();
    std::filesystem::create_directories(in_ + "/gone");
    ui_.fileChoices.push_back(in_ + "/gone/a");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    StoreFirstGroup();
    gDesign.SetText2("work");
    std::filesystem::remove_all(in_ + "/gone");  // the project's folder is gone: saving fails
    Touch(in_ + "/bad.PPR", "not a project file at all");
    const std::string path = in_ + "/gone/a.PPR";
    auto stillOpen = [&] {
        EXPECT_EQ(gProjectOpen, 1);
        EXPECT_EQ(std::string(gProjectPath), path);
        EXPECT_EQ(std::string(gDesign.text2), "work");
        EXPECT_EQ(gDesign.groupCount, 1);
    };

    // Open: Yes to the question, the save fails; the other file is not even asked for.
    const std::size_t requests = ui_.fileRequests.size();
    ui_.fileChoices.push_back(in_ + "/bad.PPR");
    ui_.answers = {IDYES};
    w_.posted.clear();
    MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
    EXPECT_EQ(ui_.fileRequests.size(), requests);
    EXPECT_TRUE(w_.posted.empty());
    stillOpen();
    ui_.fileChoices.clear();

    // Close and exit: the same.
    ui_.answers = {IDYES};
    MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
    EXPECT_FALSE(w_.Posted(kCmdRefresh));
    stillOpen();
    ui_.answers = {IDYES};
    EXPECT_FALSE(CloseForExit(w_.mainDlg, true));
    stillOpen();

    // No drops the work on purpose.
    ui_.answers = {IDNO};
    EXPECT_TRUE(CloseForExit(w_.mainDlg, true));
    EXPECT_EQ(gProjectOpen, 0);
}

// The exit asks about the unsaved project before any window goes, with a way back: "Отмена"
// keeps the program, every window and the work; "Нет" goes on without saving; a project with no
// unsaved changes is not asked about.
TEST_F(MenuTest, TheExitAsksAboutUnsavedWorkFirstAndCancelKeepsEverything) {
    WriteFolders();
    ui_.fileChoices.push_back(in_ + "/floor");
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    StoreFirstGroup();
    MainDlgProjectCommand(w_.mainDlg, kCmdSave, 0);
    gDesign.SetText2("work");
    ASSERT_EQ(gDesign.modified, 1);
    const std::string ppr = in_ + "/floor.PPR";
    const auto savedBytes = std::filesystem::file_size(ppr);

    struct Case {
        const char* what;
        std::deque<int> answers;
        bool exits;
    } cases[] = {
        {"cancel", {IDYES, IDCANCEL}, false},
        {"no to quitting", {IDNO}, false},
        {"no to saving", {IDYES, IDNO}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.boxes.clear();
        w_.posted.clear();
        ui_.answers = c.answers;
        MainDlgProjectCommand(w_.mainDlg, kCmdQuit, 0);
        EXPECT_EQ(w_.Posted(kCmdExit), c.exits);
        EXPECT_EQ(ui_.boxes.size(), c.answers.size());
        if (c.answers.size() == 2) {
            EXPECT_EQ(ui_.boxes[1].text, Cp("Сохранить проект ?"));
            EXPECT_EQ(ui_.boxes[1].buttons, BoxButtons::YesNoCancel);
        }
        EXPECT_EQ(gProjectOpen, 1);
        EXPECT_EQ(std::string(gDesign.text2), "work");
        EXPECT_EQ(w_.drawingsDestroyed, 0);
        if (!c.exits) {
            EXPECT_NE(gExitRequest, 1);
        }
    }
    // The exit that was answered closes the project without a second question or a save.
    ui_.boxes.clear();
    EXPECT_TRUE(CloseForExit(w_.mainDlg, true));
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_EQ(gProjectOpen, 0);
    EXPECT_EQ(std::filesystem::file_size(ppr), savedBytes);

    // Unchanged work: only "Завершить работу ?".
    ui_.boxes.clear();
    ui_.fileChoices.push_back(ppr);
    MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
    ASSERT_EQ(gProjectOpen, 1);
    gDesign.modified = 0;
    ui_.boxes.clear();
    w_.posted.clear();
    ui_.answers = {IDYES};
    MainDlgProjectCommand(w_.mainDlg, kCmdQuit, 0);
    EXPECT_TRUE(w_.Posted(kCmdExit));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, Cp("Завершить работу ?"));
}

}  // namespace

TEST_F(MenuTest, APathTooLongIsRefusedWithAMessageBeforeAnythingChanges) {
    WriteFolders();
    NewSavedProject(in_ + "/keep.PPR");
    const auto keep = ReadBytes(in_ + "/keep.PPR");

    // A path of `length` bytes in a deep folder, and a project at its first 259 bytes that a cut
    // path would have opened.
    std::string deep = in_;
    while (deep.size() < 200) deep += "/" + std::string(40, 'd');
    std::filesystem::create_directories(deep);
    auto longPath = [&deep](std::size_t length) {
        return deep + "/" + std::string(length - deep.size() - 5, 'p') + ".PPR";
    };
    const std::string cut = longPath(301).substr(0, kMaxPath - 1);
    std::filesystem::copy_file(in_ + "/keep.PPR", cut);
    const std::string tooLong = Cp("длиннее 259 знаков");

    struct Case {
        const char* what;
        int command;
        std::string chosen;
    } cases[] = {
        {"open", kCmdOpen, longPath(301)},
        {"save as", kCmdSaveAs, longPath(279)},
        {"new", kCmdNew, longPath(290)},
        {"open at exactly the room", kCmdOpen, longPath(kMaxPath)},
    };
    for (const Case& c : cases) {
        ui_.boxes.clear();
        ui_.fileChoices.push_back(c.chosen);
        MainDlgProjectCommand(w_.mainDlg, c.command, 0);
        ASSERT_EQ(ui_.boxes.size(), 1u) << c.what;
        EXPECT_NE(ui_.boxes[0].text.find(tooLong), std::string::npos) << c.what;
        EXPECT_NE(ui_.boxes[0].text.find("..."), std::string::npos) << c.what;
        EXPECT_EQ(std::string(gProjectPath), in_ + "/keep.PPR") << c.what;
        EXPECT_EQ(std::string(gResultPath), out_ + "/keep.F95") << c.what;
        EXPECT_EQ(gProjectOpen, 1) << c.what;
        EXPECT_EQ(gDesign.groupCount, 1) << c.what;
    }
    EXPECT_TRUE(ReadBytes(in_ + "/keep.PPR") == keep);
    EXPECT_TRUE(ReadBytes(cut) == keep);
    for (std::size_t n : {279u, 290u}) EXPECT_FALSE(Exists(longPath(n)));

    // A results path that would not fit: the Output folder is long, the project name as well.
    std::string output = out_;
    while (output.size() < 230) output += "/" + std::string(40, 'o');
    std::filesystem::create_directories(output);
    ProfileWriteString("DIRECTORIES", "Output", output, ini_);
    const std::string named = in_ + "/" + std::string(40, 'n') + ".PPR";
    std::filesystem::copy_file(in_ + "/keep.PPR", named);
    ui_.boxes.clear();
    ui_.fileChoices.push_back(named);
    MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_NE(ui_.boxes[0].text.find(tooLong), std::string::npos);
    EXPECT_EQ(std::string(gProjectPath), in_ + "/keep.PPR");
}

TEST_F(MenuTest, ARecentEntryTooLongIsLeftOutAndTheNextOneTaken) {
    const std::string tooLong = in_ + "/" + std::string(300, 'r') + ".PPR";
    ProfileWriteString("LAST PROJECTS", "Last1", tooLong, ini_);
    ProfileWriteString("LAST PROJECTS", "Last2", in_ + "/b.PPR", ini_);
    LoadRecentProjects();
    EXPECT_EQ(std::string(gRecentProjects[0]), in_ + "/b.PPR");
    EXPECT_EQ(gRecentProjects[1][0], '\0');
}

TEST_F(MenuTest, AWorkingFolderTooLongIsRefusedAndNotStored) {
    WriteFolders();
    const std::string tooLong = in_ + "/" + std::string(300, 'w');
    EXPECT_FALSE(StoreWorkDirs(tooLong, out_));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_NE(ui_.boxes[0].text.find(Cp("длиннее 259 знаков")), std::string::npos);
    EXPECT_EQ(Ini("DIRECTORIES", "TxtInput"), in_);
    EXPECT_FALSE(Exists(tooLong.substr(0, kMaxPath - 1)));
}

// Folders of a Russian desktop: the program holds their names as CP1251, the disk as UTF-8.
TEST_F(MenuTest, AProjectInACyrillicFolderIsSavedReopenedAndRefreshedThere) {
    namespace fs = std::filesystem;
    const std::string inUtf8 = in_ + "/Мои проекты/Офис 1";
    const std::string outUtf8 = out_ + "/Рабочая папка";
    fs::create_directories(fs::path(std::u8string(inUtf8.begin(), inUtf8.end())));
    fs::create_directories(fs::path(std::u8string(outUtf8.begin(), outUtf8.end())));
    const std::string in = Cp(inUtf8.c_str()), out = Cp(outUtf8.c_str());
    ProfileWriteString("DIRECTORIES", "Output", out, ini_);
    ProfileWriteString("DIRECTORIES", "TxtInput", in, ini_);
    auto onDisk = [](const std::string& utf8) {
        return fs::is_regular_file(fs::path(std::u8string(utf8.begin(), utf8.end())));
    };

    const std::string ppr = in + Cp("/офис сетки.PPR");
    ui_.fileChoices.push_back(ppr);
    MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
    gInput.head.nodeRows = gInput.head.nodeCount = 1;
    gInput.uzel[0].number = 7;
    StoreFirstGroup();
    MainDlgProjectCommand(w_.mainDlg, kCmdSave, 0);
    EXPECT_TRUE(ui_.boxes.empty()) << ui_.boxes[0].text;
    EXPECT_TRUE(onDisk(inUtf8 + "/офис сетки.PPR"));
    EXPECT_EQ(std::string(gResultPath), out + Cp("/офис сетки.F95"));
    MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
    ASSERT_EQ(gProjectOpen, 0);

    // Opened from the chooser: the project comes back with its node; the refresh of a changed
    // project writes the messages file of the input check into the working folder.
    ui_.boxes.clear();
    ui_.fileChoices.push_back(ppr);
    MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
    ASSERT_EQ(gProjectOpen, 1);
    EXPECT_EQ(std::string(gProjectPath), ppr);
    ASSERT_EQ(gDesign.groupCount, 1);
    EXPECT_EQ(gDesign.groups[0].input.uzel[0].number, 7);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, Cp("Есть ошибки в исходных данных."));
    gDesign.modified = 1;
    RefreshDesignButtons(w_.mainDlg);
    EXPECT_TRUE(onDisk(outUtf8 + "/офис сетки.P95"));
    EXPECT_TRUE((w_.enabled[{w_.mainDlg, kCmdMessages}]));
}
