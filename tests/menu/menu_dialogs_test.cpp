// The logic of the main menu's dialogs: project texts, viewer, working folders and options.
#include "app/menu_dialogs.h"

#include "design/beam_engine.h"
#include "menu_fixture.h"

namespace {

TEST_F(MenuTest, ProjectTextsGoToTheirFieldsAndAnEmptyNameKeepsTheName) {
    EXPECT_EQ(IdentifTexts(), (std::array<std::string, 5>{}));  // no project: empty edits
    gProjectOpen = 1;
    gDesign.SetText1("Old");
    gDesign.modified = 0;
    gDrawingsOpen = 1;
    StoreIdentif({"", "four", "three", "two", "five"});
    EXPECT_EQ(std::string(gDesign.text1), "Old");
    EXPECT_EQ(std::string(gDesign.text4), "four");
    EXPECT_EQ(std::string(gDesign.text3), "three");
    EXPECT_EQ(std::string(gDesign.text2), "two");
    EXPECT_EQ(std::string(gDesign.text5), "five");
    EXPECT_EQ(w_.drawingsDestroyed, 1);
    EXPECT_EQ(IdentifTexts(), (std::array<std::string, 5>{"Old", "four", "three", "two", "five"}));

    // Inside a sheet a new name goes into the sheet's title.
    gMainActive = 0;
    gInputSheet = w_.sheet;
    StoreIdentif({"New", "four", "three", "two", "five"});
    EXPECT_EQ(w_.titles[w_.sheet], std::string(LoadStr(1)) + " - [New]");
}

TEST_F(MenuTest, ViewerIsStoredForBothKeys) {
    EXPECT_EQ(ViewerText(), "xdg-open");
    ui_.fileChoices.push_back("/opt/viewer/view");
    std::string chosen;
    ASSERT_TRUE(BrowseViewer(nullptr, chosen));
    EXPECT_EQ(chosen, "/opt/viewer/view");
    ui_.fileChoices.push_back(std::nullopt);
    EXPECT_FALSE(BrowseViewer(nullptr, chosen));
    EXPECT_EQ(ui_.fileRequests[1].folder, "/opt/viewer/");  // the last choice is offered again
    EXPECT_EQ(ui_.fileRequests[1].fileName, "view");
    StoreViewer(chosen);
    EXPECT_EQ(Ini("AGENT", "WriteViewer"), "/opt/viewer/view");
    EXPECT_EQ(Ini("AGENT", "TextViewer"), "/opt/viewer/view");
    EXPECT_EQ(ViewerText(), "/opt/viewer/view");
}

TEST_F(MenuTest, WorkingFoldersAreCreatedOnYesAndStoredWithoutTrailingSeparator) {
    const std::string fresh = (dir_ / "fresh").string();
    ui_.answers.push_back(IDYES);
    ASSERT_TRUE(StoreWorkDirs(in_ + "/", fresh + "/"));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text,
              Cp("Директория ") + fresh + Cp(" отсутствует. Создать директорию ?"));
    EXPECT_TRUE(std::filesystem::is_directory(fresh));
    EXPECT_EQ(Ini("DIRECTORIES", "TxtInput"), in_);
    EXPECT_EQ(Ini("DIRECTORIES", "Output"), fresh);
    EXPECT_EQ(std::string(gWorkDirOutput), fresh);

    // No: the dialog stays and nothing is stored.
    ui_.answers.push_back(IDNO);
    EXPECT_FALSE(StoreWorkDirs(in_, (dir_ / "other").string()));
    EXPECT_EQ(Ini("DIRECTORIES", "Output"), fresh);

    // A path that names a file is refused.
    Touch(in_ + "/file");
    ui_.boxes.clear();
    EXPECT_FALSE(StoreWorkDirs(in_ + "/file", fresh));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(Ini("DIRECTORIES", "TxtInput"), in_);

    // The folder dialog's edits show the folder part of the buffers; 3014 fills them.
    DoMenuCommand(w_.mainDlg, 3014, 0);
    EXPECT_EQ(std::string(gWorkDirOutput), fresh + "/");
    EXPECT_EQ(WorkDirText(gWorkDirOutput), fresh + "/");
    EXPECT_EQ(w_.dialogs.back(), MenuDialog::SelWorkDir);
}

TEST_F(MenuTest, OptionsStoreOneForZeroAndClearTheDesignOnlyOnChange) {
    ProfileWriteString("PARAM", "Kar_N", "0", ini_);
    ProfileWriteString("PARAM", "List_N", "65541", ini_);  // low 16 bits: 5
    ProfileWriteString("PARAM", "D12", "3", ini_);
    SredaValues v = LoadSreda();
    EXPECT_TRUE(v.d12);
    EXPECT_EQ(gD12, 1);
    EXPECT_EQ(gKarN, 1);
    EXPECT_EQ(gListN, 5);
    EXPECT_EQ(v.numbers[0], "1");
    EXPECT_EQ(v.numbers[4], "5");

    // Only AutoLoad changes: the design run still counts.
    gDesignDone = 1;
    v.autoLoad = true;
    StoreSreda(v);
    EXPECT_EQ(gDesignDone, 1);
    EXPECT_EQ(Ini("PARAM", "AutoLoad"), "1");
    EXPECT_EQ(Ini("PARAM", "Kar_N"), "1");
    EXPECT_EQ(Ini("PARAM", "D12"), "1");

    // An empty number stores 1; a changed List_N clears the design run.
    v = LoadSreda();
    v.numbers[1] = "";
    v.numbers[4] = "12.7";
    v.beamUp = true;
    StoreSreda(v);
    EXPECT_EQ(gDesignDone, 0);
    EXPECT_EQ(gNetN, 1);
    EXPECT_EQ(gListN, 12);
    EXPECT_EQ(gBeamUp, 1);
    EXPECT_EQ(Ini("PARAM", "Net_N"), "1");
    EXPECT_EQ(Ini("PARAM", "List_N"), "12");
    EXPECT_EQ(Ini("PARAM", "BeamUp"), "1");
}

}  // namespace

// Every cell of the title-block dialogs says what it holds: the left part by column and row, the
// caption cells as captions, the right part by line, the drawings' own fields marked.
TEST(ShtampFieldLabels, EveryFieldOfEveryFormIsNamed) {
    const struct {
        int form, field;
        const char* utf8;
    } cases[] = {
        {3, 1, "Изм., строка 1"},
        {3, 20, "Кол.уч, строка 4"},
        {3, 28, "Заголовок графы «№ док.»"},
        {3, 31, "Должность, строка 1"},
        {3, 54, "Дата, строка 6"},
        {3, 56, "Наименование проекта (заполняет программа)"},
        {3, 64, "Наименование документа, строка 2 (заполняет программа)"},
        {3, 68, "Заголовок графы, 3-й"},
        {3, 71, "Число листов (заполняет программа)"},
        {4, 63, "Строка графы наименования, 3-я"},
        {4, 74, "Заголовок графы, 5-й"},
        {5, 18, "Заголовок графы «Дата»"},
        {5, 38, "Дата, строка 5"},
        {6, 13, "Заголовок графы «Изм.»"},
        {6, 23, "Номер листа (заполняет программа)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1251ToUtf8(ShtampFieldLabel(c.form, c.field)), c.utf8)
            << c.form << "/" << c.field;
    }
    for (const auto& [form, count] : {std::pair{3, 74}, {4, 78}, {5, 55}, {6, 23}}) {
        for (int n = 1; n <= count; ++n) {
            EXPECT_FALSE(ShtampFieldLabel(form, n).empty()) << form << "/" << n;
        }
        EXPECT_TRUE(ShtampFieldLabel(form, count + 1).empty()) << form;
    }
}
