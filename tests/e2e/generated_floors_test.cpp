// Floors no test was tuned to: a dozen fixed seeds of the floor generator (tests/e2e/
// floor_generator.h), each floor entered on the input pages and designed without a message, its
// cut sections entered in the drawings' dialog, then both sets written whole as DXF on the seed's
// format and with its settings, checked by the three sheet checks in one process
// (tests/e2e/check_sets.py) and painted page by page on the screen's recording device; what they
// find and is not mended yet is listed as open faults (tests/e2e/open_sheet_faults.txt). Each
// seed is a test of its own, so that the seeds run side by side.
//
// Further seeds: scripts/check_floors runs the disabled test below over any seeds
// (ZEM_FLOOR_SEEDS="13-40 57") and prints their faults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "app/layer_hooks.h"
#include "core/program_state.h"
#include "tests/e2e/floor_generator.h"
#include "tests/e2e/road_fixture.h"
#include "tests/e2e/written_sets.h"
#include "tests/support/tree_folders.h"

namespace {

namespace fs = std::filesystem;

// The fixed seeds: together they hold every option of the generator (see the test below).
const std::vector<std::uint32_t>& FixedSeeds() {
    static const std::vector<std::uint32_t> seeds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    return seeds;
}

std::string Cut(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// What one seed's road found: the report of the sheet checks and the device road's faults.
struct SeedReport {
    std::string summary;
    int status = 0;
    std::string checks;
    OpenFaultsResult screen;
};

class GeneratedFloors : public RoadMenuTest {
protected:
    void TearDown() override {
        gBeamUp = 0;
        gDopShtamp = 0;
        RoadMenuTest::TearDown();
    }

    // The whole road of one seed; `listed`: its sets are held against the open faults (else
    // every fault is reported as found).
    void RunSeed(std::uint32_t seed, bool listed, SeedReport& report) {
        RegisterDocumentGenerators();
        const GeneratedFloor floor = GenerateFloor(seed);
        report.summary = floor.Summary();
        SCOPED_TRACE(report.summary);
        const std::string name = "seed " + std::to_string(seed);
        const EnteredFloor entered = EnterGeneratedFloor(floor, "zem_seed_" + std::to_string(seed));
        struct End {
            const EnteredFloor& e;
            ~End() { EndGeneratedFloor(e); }
        } end{entered};
        ASSERT_TRUE(entered.problems.empty()) << entered.problems[0];
        ASSERT_TRUE(entered.ok) << (entered.runBoxes.empty() ? "" : entered.runBoxes[0]) << "\n"
                                << (entered.runErrors.empty() ? "" : entered.runErrors[0]) << "\n"
                                << entered.messages;
        std::vector<CutRow> atY, atX;
        for (const GeneratedFloor::Cut& c : floor.cuts)
            (c.atY ? atY : atX)
                .push_back({std::to_string(c.number), Cut(c.coord), Cut(c.start), Cut(c.end)});
        ASSERT_EQ(EnterCutSections(atY, atX, w_.mainDlg), "");
        ASSERT_EQ(gRazrezTotal, static_cast<int>(floor.cuts.size()));
        gBeamUp = floor.beamUp ? 1 : 0;
        gDopShtamp = floor.dopShtamp ? 1 : 0;
        // ZEM_KEEP_SHEETS names a folder that keeps the sheets and their list; else they go with
        // the floor's folder.
        const char* keep = std::getenv("ZEM_KEEP_SHEETS");
        const fs::path folder = keep && *keep ? fs::path(keep) : entered.folder / "sets";
        CheckedFloor checked{name + (floor.format == 2 ? " A3" : " A4"), floor.dopShtamp,
                             WriteBothSets(name, floor.format, folder, w_.mainDlg)};
        ASSERT_EQ(checked.sets.size(), 2u);
        for (const SheetSet& set : checked.sets) ASSERT_FALSE(set.sheets.empty()) << set.name;
        std::vector<FoundFault> found;
        std::set<std::string> sets;
        EXPECT_GT(ScreenFaults(name, floor.format, w_.mainDlg, &found, &sets), 10);
        if (listed) {
            report.screen = HoldAgainstOpenFaults("screen", sets, found);
        } else {
            for (const FoundFault& f : found) report.screen.unlisted.push_back(f.what);
        }
        fs::create_directories(folder);
        const fs::path list = folder / (name + (floor.format == 2 ? "_A3" : "_A4") + ".txt");
        report.checks = RunSetChecks({checked}, list, false, &report.status, listed);
    }
};

TEST_F(GeneratedFloors, TheFixedSeedsHoldEveryOptionOfTheGenerator) {
    std::map<std::string, std::set<int>> seen;
    for (std::uint32_t seed : FixedSeeds()) {
        const GeneratedFloor f = GenerateFloor(seed);
        SCOPED_TRACE(f.Summary());
        // One seed, one floor.
        EXPECT_EQ(GenerateFloor(seed).Summary(), f.Summary());
        for (const auto* axes : {&f.axesX, &f.axesY}) {
            EXPECT_GE(axes->size(), 2u);
            EXPECT_LE(axes->size(), 8u);
            for (size_t i = 1; i < axes->size(); ++i) {
                EXPECT_GE((*axes)[i] - (*axes)[i - 1], 2.999);
                EXPECT_LE((*axes)[i] - (*axes)[i - 1], 9.001);
            }
            seen["axes"].insert(static_cast<int>(axes->size()));
            std::set<long> spans;
            for (size_t i = 1; i < axes->size(); ++i)
                spans.insert(std::lround(((*axes)[i] - (*axes)[i - 1]) * 10));
            if (axes->size() > 2) seen["uneven"].insert(spans.size() > 1);
        }
        seen["slab bars"].insert(f.slabBars);
        seen["girders along X"].insert(f.girdersAlongX);
        seen["format"].insert(f.format);
        seen["BeamUp"].insert(f.beamUp);
        seen["DopShtamp"].insert(f.dopShtamp);
        seen["beam option"].insert(f.beamOption);
        seen["column option"].insert(f.columnOption);
        int girders = 0;
        for (const auto& b : f.beams) girders += b.kind == 1 ? 1 : 0;
        EXPECT_GT(girders, 0) << "no girder carries secondary beams";
        for (const auto& c : f.columns) seen["round column"].insert(c.hy == 0);
        for (const auto& w : f.walls) seen["masonry wall"].insert(w.masonry);
        // The beams that end on a wall across it, and those that run on in line with one, by
        // the wall's kind.
        std::map<int, std::pair<double, double>> at;
        for (const auto& n : f.nodes) at[n.number] = {n.x, n.y};
        for (const auto& w : f.walls) {
            const auto [wx0, wy0] = at[w.start];
            const auto [wx1, wy1] = at[w.end];
            const bool wallAlongX = std::fabs(wy0 - wy1) < 1e-6;
            for (const auto& b : f.beams) {
                const bool beamAlongX = std::fabs(at[b.start].second - at[b.end].second) < 1e-6;
                for (const int end : {b.start, b.end}) {
                    const auto [x, y] = at[end];
                    const bool onWall =
                        wallAlongX ? std::fabs(y - wy0) < 1e-6 && x >= std::min(wx0, wx1) - 1e-6 &&
                                         x <= std::max(wx0, wx1) + 1e-6
                                   : std::fabs(x - wx0) < 1e-6 && y >= std::min(wy0, wy1) - 1e-6 &&
                                         y <= std::max(wy0, wy1) + 1e-6;
                    if (onWall)
                        seen[beamAlongX == wallAlongX ? "beam in line with a wall"
                                                      : "beam ending on a wall"]
                            .insert(w.masonry);
                }
            }
        }
        std::map<int, int> holes;
        for (const auto& h : f.holes) {
            seen["round hole"].insert(h.d > 0);
            seen["hole size"].insert(h.d > 0 ? h.d : h.dx);
            ++holes[h.slab];
        }
        for (const auto& [slab, count] : holes) seen["holes in a slab"].insert(count);
        for (const auto& c : f.cuts) seen["cut at Y"].insert(c.atY);
    }
    const std::map<std::string, size_t> least = {{"slab bars", 2},
                                                 {"girders along X", 2},
                                                 {"format", 2},
                                                 {"BeamUp", 2},
                                                 {"DopShtamp", 2},
                                                 {"beam option", 2},
                                                 {"column option", 2},
                                                 {"round column", 2},
                                                 {"masonry wall", 2},
                                                 {"round hole", 2},
                                                 {"hole size", 5},
                                                 {"holes in a slab", 2},
                                                 {"cut at Y", 2},
                                                 {"axes", 5},
                                                 {"uneven", 1},
                                                 {"beam ending on a wall", 2},
                                                 {"beam in line with a wall", 2}};
    for (const auto& [what, n] : least) EXPECT_GE(seen[what].size(), n) << what;
    EXPECT_TRUE(seen["uneven"].count(1)) << "no floor of uneven spans";
    EXPECT_TRUE(seen["axes"].count(2) && seen["axes"].count(8));
}

// The open faults name no seed the suite does not run (a line of another seed would never fail).
TEST_F(GeneratedFloors, TheOpenFaultsNameOnlyTheFixedSeeds) {
    std::ifstream in(SourceFolder() / "tests/e2e/open_sheet_faults.txt");
    const std::set<std::uint32_t> fixed(FixedSeeds().begin(), FixedSeeds().end());
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        unsigned seed = 0;
        if (std::sscanf(line.c_str() + tab + 1, "seed %u ", &seed) == 1) {
            EXPECT_TRUE(fixed.count(seed)) << line;
        }
    }
}

class GeneratedFloorSeeds : public GeneratedFloors,
                            public testing::WithParamInterface<std::uint32_t> {};

TEST_P(GeneratedFloorSeeds, DesignsAndEverySheetOfBothSetsReadsLegibly) {
    SeedReport report;
    RunSeed(GetParam(), true, report);
    if (HasFatalFailure()) return;
    EXPECT_EQ(report.status, 0) << report.checks;
    std::string lines;
    for (const std::string& f : report.screen.unlisted) lines += f + "\n";
    EXPECT_TRUE(report.screen.unlisted.empty()) << report.screen.unlisted.size() << " faults\n"
                                                << lines;
    lines.clear();
    for (const std::string& f : report.screen.mended) lines += f + "\n";
    EXPECT_TRUE(report.screen.mended.empty())
        << report.screen.mended.size() << " open faults no longer occur (make the list again)\n"
        << lines;
}

INSTANTIATE_TEST_SUITE_P(Fixed, GeneratedFloorSeeds, testing::ValuesIn(FixedSeeds()),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

// The seeds named by ZEM_FLOOR_SEEDS ("13-40 57"): each designed, written and checked as the
// fixed ones are, every fault printed (none is held against a list).
TEST_F(GeneratedFloors, DISABLED_FurtherSeeds) {
    const char* text = std::getenv("ZEM_FLOOR_SEEDS");
    ASSERT_NE(text, nullptr) << "ZEM_FLOOR_SEEDS names the seeds";
    std::vector<std::uint32_t> seeds;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        const size_t dash = word.find('-');
        const unsigned long first = std::stoul(word.substr(0, dash));
        const unsigned long last =
            dash == std::string::npos ? first : std::stoul(word.substr(dash + 1));
        for (unsigned long s = first; s <= last; ++s)
            seeds.push_back(static_cast<std::uint32_t>(s));
    }
    for (std::uint32_t seed : seeds) {
        SeedReport report;
        RunSeed(seed, false, report);
        std::cout << "SEED " << seed << " " << report.summary << "\n" << report.checks;
        for (const std::string& f : report.screen.unlisted)
            std::cout << "FAULT screen " << f << "\n";
    }
}

}  // namespace
