// The structural scheme of the designed fixture floor painted by the toolkit into a picture, as
// the drawings window paints it, and saved as a PNG file to look at.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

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

namespace {

class PlanScreen : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_plan_screen"); }
    void TearDown() override {
        gDoc = DOCFLAGS{};
        DrawingsTest::TearDown();
    }
    // Paints the scheme into a picture of the size of a portrait window; its ink (pixels that
    // are not white) within the plan's area.
    int PaintScheme(const std::string& png) {
        gDoc = DOCFLAGS{};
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
    const std::filesystem::path dir = std::filesystem::path(floor_.folder);
    for (PlanLayer l : {PlanLayer::Balka, PlanLayer::Kolon, PlanLayer::Plita,
                        PlanLayer::UzelNumbers, PlanLayer::DimChains, PlanLayer::Dira})
        SetPlanLayer(l, nullptr);
    const int bare = PaintScheme((dir / "bare.png").string());
    RegisterPlanLayers();
    const std::string png = (dir / "scheme.png").string();
    const int drawn = PaintScheme(png);
    EXPECT_GT(drawn, bare + 2000) << bare << " " << drawn;
    if (const char* keep = std::getenv("ZEM_KEEP_PLANS")) {
        std::filesystem::copy_file(png, std::string(keep) + "/screen_scheme.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg) {
    ADD_FAILURE() << "wx assertion " << cond.ToStdString() << " " << msg.ToStdString() << " in "
                  << func.ToStdString() << " at " << file.ToStdString() << ":" << line;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing |= std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (listing) return RUN_ALL_TESTS();
    wxApp::SetInstance(new wxApp());
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "the toolkit cannot start (no display?)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnWxAssert);
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
