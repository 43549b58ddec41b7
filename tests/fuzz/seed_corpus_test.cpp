// The seed corpus of the fuzz targets, made by the program itself: a two-bay floor with every
// kind of element and its reinforcement saved as a project file (also with cut sections), the
// results file of its design run, and a settings file written by the settings writers. Run by
// `scripts/fuzz seeds`; the files are kept in the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/commands.h"
#include "core/settings.h"
#include "input/scheme/shem_colors.h"
#include "input/scheme/shem_view.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/testing/scripted_ui.h"
#include "tests/design/floor_fixture.h"
#include "tests/fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

class FuzzSeeds : public FloorFixture {
protected:
    void SetUp() override { StartFloor("fuzz_seeds"); }
    void TearDown() override { EndFloor(); }

    // The two bays of the slab tests with a column 400 × 400 at every node: mark 2 in the middle
    // of each row, mark 1 at the ends.
    void MakeFloor() {
        SetTwoBays();
        INPUTHEAD& h = input->head;
        for (int c = 0; c < 6; ++c) {
            KOLON& k = input->kolon[c];
            k.number = static_cast<int16_t>(c % 3 == 1 ? 2 : 1);
            k.node = static_cast<int16_t>(c + 1);
            k.hx = k.hy = 400;
            k.length = 3.3f;
        }
        h.columnRows = h.columnCount = 6;
        for (int j = 0; j < 4; ++j) arms[j].cover3 = 25;
        columns = std::make_unique<KOLONARM[]>(kMaxElements);
        std::memset(columns.get(), 0, sizeof(KOLONARM) * kMaxElements);
        for (int c = 0; c < 6; ++c) {
            KOLONARM& k = columns[c];
            k.columnNumber = input->kolon[c].number;
            k.segmentCount = 2;
            k.longClass = 3, k.transClass = 1;
            k.longStandard = k.transStandard = 1;
            k.cover1 = k.cover2 = 30;
            for (int s = 0; s < 2; ++s) {
                k.segments[s].as1 = k.segments[s].as3 = 6.0f;
                k.segments[s].asw1 = k.segments[s].asw2 = 0.5f;
                k.segments[s].length = 1.65f;
            }
        }
    }
};

TEST_F(FuzzSeeds, DISABLED_WriteTheSeedCorpus) {
    ScriptedUi boxes;
    const fs::path corpus = fs::path(FuzzTreeFolder()) / "corpus";
    for (const char* kind : {"project", "results", "settings"})
        fs::create_directories(corpus / kind);
    MakeFloor();
    DesignChangedInput();
    ASSERT_TRUE(fs::exists(ResultsPath()));
    fs::copy_file(ResultsPath(), corpus / "results" / "floor.F95",
                  fs::copy_options::overwrite_existing);

    const std::string floor = (corpus / "project" / "floor.PPR").string();
    gDesign.SetText1("Two bays");
    ASSERT_EQ(gDesign.WriteProject(floor.c_str()), 0);
    // The same floor with two cut sections of the drawings in its tail.
    RAZREZ atY[kMaxRazrez] = {{1, 2.4f, 0.0f, 12.0f}};
    RAZREZ atX[kMaxRazrez] = {{2, 6.0f, 0.0f, 4.8f}};
    gRazrezAtY = atY, gRazrezAtX = atX;
    gRazrezAtYCount = gRazrezAtXCount = 1;
    gRazrezTotal = 2;
    const std::string cuts = (corpus / "project" / "floor_cuts.PPR").string();
    ASSERT_EQ(gDesign.WriteProject(cuts.c_str()), 0);
    ASSERT_EQ(WriteProjectTrailer(cuts.c_str()), 0);
    gRazrezAtY = gRazrezAtX = nullptr;
    gRazrezAtYCount = gRazrezAtXCount = gRazrezTotal = 0;

    // The settings as the program leaves them after a session.
    const std::string ini = (dir / "ZEMBRAL.INI").string();
    const std::string saved = ProgramFolder();
    SetProgramFolder(dir.string());
    ProfileWriteString("GENERAL", "InputLength", "1", ini);
    ProfileWriteString("LENGTH", "Name1", "m", ini);
    WriteIniDouble("LENGTH", "Factor1", 1.0, ini.c_str());
    ProfileWriteString("LENGTH", "Name2", "mm", ini);
    WriteIniDouble("LENGTH", "Factor2", 1000.0, ini.c_str());
    ProfileWriteString("DIRECTORIES", "Output", "/home/user/ZWORK", ini);
    ProfileWriteString("DIRECTORIES", "TxtInput", "/home/user/ZDATA", ini);
    WriteIniInt("Window", "PosX", 40, ini.c_str());
    WriteIniInt("Window", "PosY", 30, ini.c_str());
    SaveShemPlacement(RECT{900, 0, 1500, 700});
    WriteShemColor(kShemColorBackground, MakeColor(0, 0, 64));
    LOGFONT font{};
    font.lfHeight = -15, font.lfWeight = 400, font.lfCharSet = 204;
    std::memcpy(font.lfFaceName, "Arial", 6);
    WriteIniFont("SHEMA", "FontShema", font, ini.c_str());
    WriteIniInt("PARAM", "AutoArm", 1, ini.c_str());
    WriteIniInt("PARAM", "Format", 2, ini.c_str());
    ProfileWriteString("LAST PROJECTS", "Last1", "/home/user/ZDATA/floor.PPR", ini);
    ProfileWriteString("LAST PROJECT", "LastProject", "/home/user/ZDATA/floor.PPR", ini);
    ProfileWriteString("AGENT", "TextViewer", "xdg-open", ini);
    SetProgramFolder(saved);
    fs::copy_file(ini, corpus / "settings" / "ZEMBRAL.INI", fs::copy_options::overwrite_existing);
}

// The drawing road starts from the results of the samples and of the floor above, each designed
// by the program, with the byte that names its project in front.
TEST(FuzzDrawingSeeds, DISABLED_WriteTheDrawingsCorpus) {
    const fs::path folder = fs::path(FuzzTreeFolder()) / "corpus" / "drawings";
    fs::create_directories(folder);
    const char* names[] = {"office_meshes.F95", "office_bars.F95", "floor.F95"};
    for (int i = 0; i < static_cast<int>(FuzzDrawingsProjects().size()); ++i) {
        const std::vector<std::uint8_t> seed = FuzzDrawingsSeed(i);
        ASSERT_GT(seed.size(), 1u) << names[i];
        std::ofstream(folder / names[i], std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.data()),
                   static_cast<std::streamsize>(seed.size()));
        // The same results drawn on A3.
        std::vector<std::uint8_t> a3 = seed;
        a3[0] = static_cast<std::uint8_t>(a3[0] + FuzzDrawingsProjects().size());
        std::ofstream(folder / ("a3_" + std::string(names[i])), std::ios::binary)
            .write(reinterpret_cast<const char*>(a3.data()),
                   static_cast<std::streamsize>(a3.size()));
    }
}

}  // namespace
