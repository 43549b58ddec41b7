// The bottom mesh layout of the designed fixture floor, rendered through the page renderer on top
// of the plan layers into its DXF file and read back by the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "documents/plans/plan_layers.h"
#include "documents/slabs/slab_layers.h"
#include "dxf_support.h"
#include "graphics/dxf_file.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "output/page_render.h"
#include "output/sheet_generators.h"
#include "records/design_input.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/output/drawings_fixture.h"
#include "tests/plans/plan_fixture.h"

namespace {

// The fixture floor designed with welded meshes or with separate bars, its drawings open.
template <bool Bars>
class DesignedLayouts : public DrawingsTest {
protected:
    static void SetUpTestSuite() {
        FloorOptions options;
        options.slabBars = Bars;
        DesignFloor(Bars ? "zem_floor_bar_layouts" : "zem_floor_layouts", options);
    }
    void SetUp() override {
        DrawingsTest::SetUp();
        RegisterPlanLayers();
        RegisterSlabLayers();
        ASSERT_EQ(Open(0), 0);
    }
    void TearDown() override {
        gDoc = DOCFLAGS{};
        DrawingsTest::TearDown();
    }
    // Renders a layout sheet over the plan into its DXF file, has the checker read it back and
    // returns its entities: the bottom layout, or the top layout of the variant.
    std::vector<DxfEntityData> RenderLayout(bool top, int variant = 0) {
        gDoc = DOCFLAGS{};
        (top ? gDoc.setkaTop : gDoc.setkaBottom) = 1;
        gSetkaTopVariant = variant;
        gDoc.shtamp3 = 1;
        gDoc.portrait = 1;
        gDoc.showKolon = gDoc.showBalka = gDoc.showPlita = 1;
        EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
        const int sheet = top ? gPlateM->topSheet + variant : gPlateM->bottomSheet;
        const std::string path = DxfFilePath(gResultPath, false, sheet);
        gSetkaTopVariant = 0;
        // ZEM_KEEP_PLANS names a folder that keeps a copy of the sheet to look at.
        if (const char* keep = std::getenv("ZEM_KEEP_PLANS")) {
            std::filesystem::copy_file(path,
                                       std::string(keep) + "/" + (Bars ? "bars_" : "meshes_") +
                                           std::filesystem::path(path).filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        const DxfCheckResult check = RunDxfCheck({{path, {}}});
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_EQ(check.VerdictOn(path), "OK");
        std::vector<std::string> lines = SplitCrLfLines(ReadFileBytes(path));
        auto start = std::find(lines.begin(), lines.end(), "ENTITIES");
        if (lines.end() - start < 5) {
            ADD_FAILURE() << "no entities in " << path;
            return {};
        }
        return ParseDxf(std::vector<std::string>(start + 2, lines.end() - 3));
    }
    std::vector<DxfEntityData> RenderBottomLayout() { return RenderLayout(false); }
    // The bands of the loaded support runs that the variant admits and that carry meshes or
    // bars: the one band when a side has a slab, else a band per side with a slab.
    static int BandsOfVariant(int variant) {
        int bands = 0;
        for (int i = 0; i < gPlateM->runCount && i < gPltVCount; ++i) {
            const PltV& r = gPltV[i];
            if ((r.vertical == 0 && variant == 2) || (r.vertical != 0 && variant == 1)) continue;
            if (r.kind == 0)
                bands += r.slab1 > 0 || r.slab2 > 0;
            else
                bands += (r.slab1 > 0) + (r.slab2 > 0);
        }
        return bands;
    }
};
using FloorLayouts = DesignedLayouts<false>;
using FloorBarLayouts = DesignedLayouts<true>;

TEST_F(FloorLayouts, BottomMeshLayoutAsDxf) {
    ASSERT_NE(gPlateM, nullptr);
    ASSERT_EQ(gPlitaBarsFlag, 0);
    // What the design stored: the marks and counts each designed panel should carry.
    std::map<std::string, int> marks, counts;
    int panels = 0;
    for (int i = 0; i < gDesPlitaCount; ++i) {
        PLATERES r{};
        if (ReadPlitaResult(i, &r) != 0 || r.designed == 0) continue;
        ++panels;
        ++marks[std::string("\xD1").append(std::to_string(r.mark1))];
        if (r.meshes != 1) ++counts["\xF8\xF2. " + std::to_string(r.meshes)];
    }
    ASSERT_GT(panels, 0);

    const auto all = RenderBottomLayout();
    std::map<std::string, int> gotMarks, gotCounts;
    int outlines = 0;
    for (const DxfEntityData& e : all) {
        if (e.type == "TEXT" && e.layer == "Setka_T") {
            const std::string t = e.Str(1);
            (t.rfind("\xD1", 0) == 0 ? gotMarks : gotCounts)[t]++;
        }
        outlines += e.type == "POLYLINE" && e.layer == "Setka";
    }
    EXPECT_EQ(gotMarks, marks);
    EXPECT_EQ(gotCounts, counts);
    EXPECT_GE(outlines, 4 * panels);
}

// The same floor with separate bars: the bottom layout shows the bars instead of meshes.
TEST_F(FloorBarLayouts, BottomBarLayoutAsDxf) {
    ASSERT_NE(gPlateM, nullptr);
    ASSERT_NE(gPlitaBarsFlag, 0);
    int panels = 0;
    for (int i = 0; i < gDesPlitaCount; ++i) {
        PLATERES r{};
        panels += ReadPlitaResult(i, &r) == 0 && r.designed != 0;
    }
    ASSERT_GT(panels, 0);
    int steps = 0, meshes = 0;
    for (const DxfEntityData& e : RenderBottomLayout()) {
        steps +=
            e.type == "TEXT" && e.layer == "Detail_T" && e.Str(1).rfind("\xF8\xE0\xE3 ", 0) == 0;
        meshes += e.layer == "Setka" || e.layer == "Setka_T";
    }
    EXPECT_EQ(steps, 2 * panels);  // a spacing label on each of the two bars of every panel
    EXPECT_EQ(meshes, 0);
}

// The top mesh layout of the floor in its three variants: every band of the admitted runs gets
// one mark; the vertical and the horizontal runs together are all of them.
TEST_F(FloorLayouts, TopMeshLayoutsAsDxf) {
    ASSERT_NE(gPlateM, nullptr);
    ASSERT_GT(gPlateM->runCount, 0);
    std::map<int, int> marks;
    for (int variant : {0, 1, 2}) {
        for (const DxfEntityData& e : RenderLayout(true, variant)) {
            ASSERT_NE(e.layer, "Detail");  // no bars on a floor of meshes
            marks[variant] += e.type == "TEXT" && e.layer == "Setka_T" && e.Str(1)[0] == '\xD1';
        }
        EXPECT_EQ(marks[variant], BandsOfVariant(variant)) << variant;
    }
    EXPECT_GT(marks[1], 0);
    EXPECT_GT(marks[2], 0);
    EXPECT_EQ(marks[0], marks[1] + marks[2]);
}

// The top bar layout of the floor with separate bars: two spacing labels on every band, no mesh.
TEST_F(FloorBarLayouts, TopBarLayoutsAsDxf) {
    ASSERT_NE(gPlateM, nullptr);
    ASSERT_GT(gPlateM->runCount, 0);
    for (int variant : {0, 1, 2}) {
        int steps = 0, meshes = 0, bars = 0;
        for (const DxfEntityData& e : RenderLayout(true, variant)) {
            steps += e.type == "TEXT" && e.layer == "Detail_T" &&
                     e.Str(1).rfind("\xF8\xE0\xE3 ", 0) == 0;
            meshes += e.layer == "Setka" || e.layer == "Setka_T";
            bars += e.type == "POLYLINE" && e.layer == "Detail";
        }
        int labelled = 0;  // the one band has its labels also without a slab
        for (int i = 0; i < gPlateM->runCount && i < gPltVCount; ++i) {
            const PltV& r = gPltV[i];
            if ((r.vertical == 0 && variant == 2) || (r.vertical != 0 && variant == 1)) continue;
            labelled += r.kind == 0 ? 1 : (r.slab1 > 0) + (r.slab2 > 0);
        }
        EXPECT_EQ(steps, 2 * labelled) << variant;
        EXPECT_EQ(bars, 4 * BandsOfVariant(variant)) << variant;
        EXPECT_EQ(meshes, 0);
    }
}

}  // namespace
