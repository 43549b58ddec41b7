// The structural scheme of the designed fixture floor painted by the toolkit into a picture, as
// the drawings window paints it, and saved as plan_scheme.png among the window tests' pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "documents/plans/plan_layers.h"
#include "graphics/draw_state.h"
#include "output/page_render.h"
#include "output/sheet_generators.h"
#include "platform/wx/wx_dc.h"
#include "records/input_records.h"
#include "tests/output/drawings_fixture.h"
#include "tests/support/ui/window_kit.h"

namespace {

class PlanScreen : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_plan_screen"); }
    void TearDown() override {
        gDoc = DOCFLAGS{};
        DrawingsTest::TearDown();
    }
    // Paints the scheme, a portrait sheet, into a picture of the size of a portrait window; its
    // ink (pixels that are not white) within the plan's area.
    int PaintScheme(const std::string& png) {
        gDoc = DOCFLAGS{};
        gDoc.portrait = 1;
        gDoc.scheme = 1;
        gDoc.shtamp3 = 1;
        gDoc.showUzel = gDoc.showKolon = gDoc.showBalka = gDoc.showPlita = 1;
        WxBitmapDc dc(900, 1300);
        MakeDrawPens(0);
        ScreenView view;
        view.client = RECT{0, 0, 900, 1300};
        view.screenHeight = 1300;
        EXPECT_EQ(RenderKzhPage(&dc, PageView{&view, nullptr}), PageStatus::Drawn);
        EXPECT_TRUE(dc.SavePng(png));
        int ink = 0;
        for (int y = 300; y < 800; y += 2)
            for (int x = 100; x < 850; x += 2) ink += dc.PixelAt(x, y) != kColorWhite;
        MakeDrawPens(1);
        return ink;
    }
};

TEST_F(PlanScreen, TheSchemeOfTheFixtureFloor) {
    ASSERT_EQ(Open(0), 0);
    const std::filesystem::path dir = ScreenshotFolder();
    std::filesystem::create_directories(dir);
    for (PlanLayer l : {PlanLayer::Balka, PlanLayer::Kolon, PlanLayer::Plita,
                        PlanLayer::UzelNumbers, PlanLayer::DimChains, PlanLayer::Dira})
        SetPlanLayer(l, nullptr);
    const int bare = PaintScheme((dir / "plan_scheme_bare.png").string());
    RegisterPlanLayers();
    const std::string png = (dir / "plan_scheme.png").string();
    const int drawn = PaintScheme(png);
    EXPECT_GT(drawn, bare + 2000) << bare << " " << drawn;
}

}  // namespace
