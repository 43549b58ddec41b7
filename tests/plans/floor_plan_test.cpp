// The structural scheme, the formwork plan and the bottom layout of the designed fixture floor,
// rendered through the page renderer on a recording device and into DXF files read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "documents/plans/plan_layers.h"
#include "dxf_support.h"
#include "graphics/dxf_file.h"
#include "output/page_render.h"
#include "output/sheet_generators.h"
#include "records/input_records.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/output/drawings_fixture.h"
#include "tests/plans/plan_fixture.h"

namespace {

// The floor's axes: А, Б, В at y 0, 6, 12 and 1 .. 6 at x 0 .. 30.
void SetFloorAxes() {
    gOsi = OSI{};
    gOsi.hCount = 3;
    gOsi.vCount = 6;
    const char* h[] = {"\xC0", "\xC1", "\xC2"};
    for (int i = 0; i < 3; ++i) {
        gOsi.hCoords[i] = 6.0f * i;
        std::strcpy(gOsi.hNames[i], h[i]);
    }
    for (int i = 0; i < 6; ++i) {
        gOsi.vCoords[i] = 6.0f * i;
        gOsi.vNames[i][0] = static_cast<char>('1' + i);
    }
}

// The entities of a DXF file.
std::vector<DxfEntityData> ReadEntities(const std::string& path) {
    std::vector<std::string> lines = SplitCrLfLines(ReadFileBytes(path));
    auto start = std::find(lines.begin(), lines.end(), "ENTITIES");
    if (lines.end() - start < 5) return {};
    return ParseDxf(std::vector<std::string>(start + 2, lines.end() - 3));
}

// How often each text stands on the layer.
std::map<std::string, int> TextCounts(const std::vector<DxfEntityData>& all,
                                      const std::string& layer) {
    std::map<std::string, int> n;
    for (const DxfEntityData& e : all)
        if (e.type == "TEXT" && e.layer == layer) ++n[e.Str(1)];
    return n;
}

class FloorPlan : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_floor_plan"); }
    void SetUp() override {
        DrawingsTest::SetUp();
        RegisterPlanLayers();
        ASSERT_EQ(Open(0), 0);
        SetFloorAxes();
        // The floor has no cut section, so its formwork plan has no sheet of the register.
        if (gBeamAll.docReg.formworkSheet == 0)
            gBeamAll.docReg.formworkSheet = gBeamAll.docReg.schemeSheet + 1;
    }
    void TearDown() override {
        gOsi = OSI{};
        gDoc = DOCFLAGS{};
        DrawingsTest::TearDown();
    }
    void ShowPlan(std::int32_t DOCFLAGS::*flag, bool numbers) {
        gDoc = DOCFLAGS{};
        gDoc.*flag = 1;
        gDoc.shtamp3 = 1;
        gDoc.portrait = 1;
        gDoc.showUzel = numbers;
        gDoc.showKolon = gDoc.showBalka = gDoc.showPlita = 1;
        gDoc.axesThrough = 1;
    }
    // Renders the plan document into its DXF file; the file's path.
    std::string RenderDxf(std::int32_t DOCFLAGS::*flag, int sheet, bool numbers = true) {
        ShowPlan(flag, numbers);
        EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
        const std::string path = DxfFilePath(gResultPath, false, sheet);
        if (const char* keep = std::getenv("ZEM_KEEP_PLANS")) {
            std::filesystem::copy_file(
                path, std::string(keep) + "/" + std::filesystem::path(path).filename().string(),
                std::filesystem::copy_options::overwrite_existing);
        }
        return path;
    }
};

TEST_F(FloorPlan, SchemeAndFormworkPlanAsDxf) {
    const std::string scheme = RenderDxf(&DOCFLAGS::scheme, gBeamAll.docReg.schemeSheet);
    const std::string formwork = RenderDxf(&DOCFLAGS::formwork, gBeamAll.docReg.formworkSheet);
    const DxfCheckResult r = RunDxfCheck({{scheme, {}}, {formwork, {}}});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.VerdictOn(scheme), "OK");
    EXPECT_EQ(r.VerdictOn(formwork), "OK");

    const auto s = ReadEntities(scheme);
    const auto f = ReadEntities(formwork);
    const auto sText = TextCounts(s, "Text");
    const auto fText = TextCounts(f, "Text");
    // Column marks on the scheme only: mark 1 at nodes 1, 13, 16, mark 2 at 2, 4, 7, 3 at 3, 9.
    EXPECT_EQ(sText.at("K\xEC"
                       "1"),
              3);
    EXPECT_EQ(sText.at("K\xEC"
                       "2"),
              3);
    EXPECT_EQ(sText.at("K\xEC"
                       "3"),
              2);
    EXPECT_EQ(fText.count("K\xEC"
                          "1"),
              0u);
    // Beam marks on both: Б4 twice (two beams of one number on two lines), the others once.
    for (const auto* texts : {&sText, &fText}) {
        for (int b = 1; b <= 8; ++b) {
            const std::string mark = "\xC1\xEC" + std::to_string(b);
            EXPECT_EQ(texts->count(mark) ? texts->at(mark) : 0, b == 4 ? 2 : 1) << b;
        }
        for (int p = 1; p <= 4; ++p) EXPECT_EQ(texts->at("\xCF\xEC" + std::to_string(p)), 1);
        // Every node carries a member: numbers 1 .. 17.
        for (int n = 1; n <= 17; ++n) EXPECT_EQ(texts->count(std::to_string(n)), 1u) << n;
    }
    // The chains: five bays of 6000 below, two of 6000 to the right, and the axes' overall
    // dimensions 30000 and 12000; the hole dimensions only on the scheme.
    const auto sDim = TextCounts(s, "Dimension");
    const auto fDim = TextCounts(f, "Dimension");
    EXPECT_EQ(fDim.at("6000"), 7);
    EXPECT_EQ(sDim.count("d500"), 1u);
    EXPECT_EQ(fDim.count("d500"), 0u);
    const auto axes = TextCounts(s, "Axis");
    EXPECT_EQ(axes.at("30000"), 1);
    EXPECT_EQ(axes.at("12000"), 1);
    for (const char* name : {"\xC0", "\xC1", "\xC2", "1", "6"}) EXPECT_EQ(axes.at(name), 1);
    // Element outlines: thick lines on the concrete layer, none elsewhere.
    int beton = 0;
    for (const DxfEntityData& e : s) {
        if (e.type == "POLYLINE") {
            EXPECT_TRUE(e.layer == "Beton" || e.layer == "Ramka") << e.layer;
            beton += e.layer == "Beton";
        }
    }
    EXPECT_GT(beton, 60);
}

// The two cast-in-place walls of the floor (1 along x 30 over nodes 6-12, 2 along y 6 over
// 11-12), slab 3 resting on both: their marks with the wall-names toggle, the faces under the
// slab dashed, and the scheme whole, without the note of a layer not built.
TEST_F(FloorPlan, WallsOnTheSchemeAndTheFormworkPlan) {
    std::vector<std::string> files;
    for (auto flag : {&DOCFLAGS::scheme, &DOCFLAGS::formwork}) {
        ShowPlan(flag, true);
        gDoc.showStena = 1;
        ASSERT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
        const int sheet =
            flag == &DOCFLAGS::scheme ? gBeamAll.docReg.schemeSheet : gBeamAll.docReg.formworkSheet;
        files.push_back(DxfFilePath(gResultPath, false, sheet));
        const auto all = ReadEntities(files.back());
        const auto texts = TextCounts(all, "Text");
        // Each mark once in each of the two passes.
        EXPECT_EQ(texts.at("C\xEC"
                           "1"),
                  2);
        EXPECT_EQ(texts.at("C\xEC"
                           "2"),
                  2);
        int dashed = 0;
        for (const DxfEntityData& e : all) dashed += e.type == "LINE" && e.layer == "Beton";
        EXPECT_GE(dashed, 2);  // face A of wall 1 and face B of wall 2 under slab 3
    }
    // "не построено"
    const std::string note = "\xED\xE5 \xEF\xEE\xF1\xF2\xF0\xEE\xE5\xED\xEE";
    for (const DxfEntityData& e : ReadEntities(files[0]))
        EXPECT_EQ(e.type == "TEXT" ? e.Str(1).find(note) : std::string::npos, std::string::npos);
    const DxfCheckResult r = RunDxfCheck({{files[0], {}}, {files[1], {}}});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.VerdictOn(files[0]), "OK");
    EXPECT_EQ(r.VerdictOn(files[1]), "OK");
}

TEST_F(FloorPlan, NodeNumbersOnlyWithTheirToggle) {
    // The node numbers are the right-justified texts of the text layer.
    for (bool on : {true, false}) {
        const std::string scheme = RenderDxf(&DOCFLAGS::scheme, gBeamAll.docReg.schemeSheet, on);
        int numbers = 0;
        for (const DxfEntityData& e : ReadEntities(scheme))
            numbers += e.type == "TEXT" && e.layer == "Text" && e.Str(72) == "2";
        EXPECT_EQ(numbers, on ? 17 : 0);
        EXPECT_EQ(RunDxfCheck(scheme).status, 0);
    }
}

// On the bottom layout the 800 x 600 hole of slab 4 gets its extra bars from the design; the
// round hole of 500 mm is below the size that needs them with welded meshes.
TEST_F(FloorPlan, HoleBarsOnTheBottomLayout) {
    ASSERT_NE(gPlateM, nullptr);
    const std::string bottom = RenderDxf(&DOCFLAGS::setkaBottom, gPlateM->bottomSheet);
    const auto all = ReadEntities(bottom);
    int bars = 0;
    for (const DxfEntityData& e : all) bars += e.type == "POLYLINE" && e.layer == "Detail";
    std::vector<SlabHoleBars> designed;
    ASSERT_EQ(ReadHoleBars(designed), 0);
    int expected = 0;
    for (const SlabHoleBars& b : designed) {
        EXPECT_EQ(b.hole, 1);  // the rectangular hole only
        for (int n : {b.countTop, b.countBottom, b.countLeft, b.countRight})
            expected += n <= 0 ? 0 : n == 1 ? 1 : 2;
    }
    EXPECT_GT(expected, 0);
    EXPECT_EQ(bars, expected);
    // No bars on the scheme.
    const std::string scheme = RenderDxf(&DOCFLAGS::scheme, gBeamAll.docReg.schemeSheet);
    for (const DxfEntityData& e : ReadEntities(scheme)) EXPECT_NE(e.layer, "Detail");
    const DxfCheckResult r = RunDxfCheck({{bottom, {}}, {scheme, {}}});
    EXPECT_EQ(r.status, 0) << r.output;
}

// The scheme on a display device: the same plan with pen 2 outlines and the device's text rule.
TEST_F(FloorPlan, SchemeOnADevice) {
    ShowPlan(&DOCFLAGS::scheme, true);
    RecordingDc dc;
    ASSERT_EQ(RenderKzhPage(&dc, PageView{}), PageStatus::Drawn);
    int columnMarks = 0, slabMarks = 0;
    for (const DrawnText& t : DeviceTexts(dc)) {
        columnMarks += t.text.rfind("K\xEC", 0) == 0;
        slabMarks += t.text.rfind("\xCF\xEC", 0) == 0;
    }
    EXPECT_EQ(columnMarks, 8);
    EXPECT_EQ(slabMarks, 4);
    // The columns' outlines: 6 rectangles of four lines and 2 circles.
    EXPECT_GE(dc.CallsNamed("Arc").size(), 2u);
    EXPECT_EQ(dc.CallsNamed("Polygon").size(), 1u);  // the rectangular hole, filled white
}

}  // namespace
