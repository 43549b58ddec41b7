// The structural scheme and the formwork plan of the designed fixture floor, rendered through the
// page renderer into DXF files and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "documents/plans/plan_layers.h"
#include "dxf_support.h"
#include "graphics/dxf_file.h"
#include "output/page_render.h"
#include "output/sheet_generators.h"
#include "records/input_records.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "tests/output/drawings_fixture.h"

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

class FloorPlan : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_floor_plan"); }
    void SetUp() override {
        DrawingsTest::SetUp();
        RegisterPlanLayers();
    }
    void TearDown() override {
        gOsi = OSI{};
        gDoc = DOCFLAGS{};
        DrawingsTest::TearDown();
    }
    // Renders the plan document of the flag into its DXF file and returns the file's path.
    std::string RenderDxf(std::int32_t DOCFLAGS::*flag, int sheet) {
        gDoc = DOCFLAGS{};
        gDoc.*flag = 1;
        gDoc.shtamp3 = 1;
        gDoc.portrait = 1;
        gDoc.showUzel = gDoc.showKolon = gDoc.showBalka = gDoc.showPlita = 1;
        gDoc.axesThrough = 1;
        EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
        return DxfFilePath(gResultPath, false, sheet);
    }
};

TEST_F(FloorPlan, SchemeAndFormworkPlanAsDxf) {
    ASSERT_EQ(Open(0), 0);
    SetFloorAxes();
    const std::string scheme = RenderDxf(&DOCFLAGS::scheme, gBeamAll.docReg.schemeSheet);
    const std::string formwork = RenderDxf(&DOCFLAGS::formwork, gBeamAll.docReg.formworkSheet);
    if (const char* keep = std::getenv("ZEM_KEEP_PLANS")) {
        std::filesystem::copy_file(scheme, std::string(keep) + "/scheme.dxf",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(formwork, std::string(keep) + "/formwork.dxf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const DxfCheckResult r = RunDxfCheck({{scheme, {}}, {formwork, {}}});
    EXPECT_EQ(r.status, 0) << r.output;
    std::printf("%s\n", r.output.c_str());
}

}  // namespace
