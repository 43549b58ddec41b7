// Results that belong to another floor, reached through the program's own commands: the results
// path is the working folder and the project's name, so two projects of one name in two folders
// share one results file, and a project whose grid moved since its design finds the old results.
// Design one, open the other, "Чертежи КЖ": the drawings refuse them (message 64), no window
// opens and nothing is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/commands.h"
#include "design/design_run.h"
#include "design/products.h"
#include "input/working_arrays.h"
#include "output/load_results.h"
#include "records/input_records.h"
#include "records/project.h"
#include "records/results_file.h"
#include "tests/design/run_test_ui.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/tree_folders.h"

namespace {

namespace fs = std::filesystem;

class SharedResultsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        WriteFolders();
        SetDrawingsWindowOpener([this] {
            ++windows_;
            return true;
        });
    }
    void TearDown() override {
        ReleaseDrawingsResults();
        SetDrawingsWindowOpener({});
        MenuTest::TearDown();
    }

    // The sample office_meshes saved as office.PPR in folder `name` of the data folder; `move`
    // moves its last grid line (the columns Км1 and Км2 stand on it) by that many metres.
    std::string Sample(const std::string& name, float move = 0.0f) {
        const fs::path folder = fs::path(in_) / name;
        fs::create_directories(folder);
        const std::string path = (folder / "office.PPR").string();
        DESIGN sample;
        const std::string sampleFile =
            Cp1251Path(SourceFolder() / "examples" / "office_meshes.PPR");
        EXPECT_NE(sample.ReadProject(sampleFile.c_str()), kProjectRefused);
        INPUTBLOCK& input = sample.GetGroup(1)->input;
        float last = input.uzel[0].x;
        for (int i = 0; i < input.head.nodeRows; ++i) last = std::max(last, float{input.uzel[i].x});
        for (int i = 0; move != 0.0f && i < input.head.nodeRows; ++i)
            if (input.uzel[i].x == last) input.uzel[i].x = last + move;
        EXPECT_EQ(sample.WriteProject(path.c_str()), 0);
        sample.Clear();
        return path;
    }
    // Opens the project as "Проект", "Открыть проект..." does.
    void OpenProject(const std::string& path) {
        ui_.fileChoices.push_back(path);
        MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
        ASSERT_EQ(std::string(gProjectPath), path);
    }
    // "Конструирование": the run ends without an error box.
    void Design() {
        TestRunUi run;
        run.mainActive = true;
        StartDesign(run);
        ASSERT_TRUE(run.errorBoxes.empty());
        ASSERT_TRUE(fs::exists(ResultsFilePath(gResultPath)));
    }
    // "Чертежи КЖ": the command the main dialog then handles opens the drawings.
    int Drawings() {
        ui_.boxes.clear();
        w_.posted.clear();
        MainDlgProjectCommand(w_.mainDlg, 3012, 0);
        EXPECT_TRUE(w_.Posted(kCmdDrawings));
        return OpenDrawings(w_.mainDlg);
    }
    // The drawings refused the results of the open project, opened no window and drew nothing.
    void ExpectRefused() {
        ASSERT_EQ(ui_.boxes.size(), 1u);
        EXPECT_EQ(Cp1251ToUtf8(ui_.boxes[0].text),
                  "Результаты конструирования в файле " +
                      Cp1251ToUtf8(ResultsFilePath(gResultPath)) +
                      "\n не относятся к открытому проекту: выполните конструирование заново");
        EXPECT_EQ(windows_, 0);
        EXPECT_EQ(gResFile, nullptr);
        EXPECT_EQ(gIndB, nullptr);
        EXPECT_EQ(gKar.Count(), 0);
        for (const auto& e : fs::directory_iterator(out_))
            EXPECT_NE(e.path().extension(), ".DXF") << e.path();
        // The file stays for the project it belongs to.
        EXPECT_TRUE(fs::exists(ResultsFilePath(gResultPath)));
    }

    int windows_ = 0;
};

TEST_F(SharedResultsTest, TwoProjectsOfOneNameInTwoFoldersDoNotDrawEachOthersResults) {
    const std::string first = Sample("a");
    const std::string second = Sample("b", 1.0f);
    OpenProject(first);
    Design();
    const std::string results = ResultsFilePath(gResultPath);
    OpenProject(second);
    ASSERT_EQ(ResultsFilePath(gResultPath), results) << "one results file for both";
    EXPECT_EQ(Drawings(), 1);
    ExpectRefused();
    // Designed in its turn, the second floor draws its own results; the first then refuses them.
    Design();
    ASSERT_EQ(Drawings(), 0);
    EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes.at(0).text);
    EXPECT_EQ(windows_, 1);
    ReleaseDrawingsResults();
    gDrawingsOpen = 0;
    windows_ = 0;
    OpenProject(first);
    EXPECT_EQ(Drawings(), 1);
    ExpectRefused();
}

TEST_F(SharedResultsTest, AProjectWhoseGridMovedSinceItsDesignRefusesItsOldResults) {
    const std::string path = Sample("a");
    OpenProject(path);
    Design();
    // The file changed outside the program, as a copy of the same project from elsewhere.
    const std::string moved = Sample("moved", 1.0f);
    fs::copy_file(moved, path, fs::copy_options::overwrite_existing);
    OpenProject(path);
    EXPECT_EQ(Drawings(), 1);
    ExpectRefused();
}

}  // namespace
