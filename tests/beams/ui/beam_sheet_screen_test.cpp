// An A3 two-span beam sheet of the designed fixture floor painted on a screen picture under the
// test display, saved beside the other window pictures for a person to look at.
#include <gtest/gtest.h>

#include "core/program_state.h"
#include "documents/beams/balka_document.h"
#include "output/page_render.h"
#include "platform/wx/wx_dc.h"
#include "records/design_input.h"
#include "records/results_file.h"
#include "tests/output/drawings_fixture.h"
#include "tests/support/ui/window_kit.h"

namespace {

class BeamSheetScreen : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_beam_screen"); }
};

TEST_F(BeamSheetScreen, ATwoSpanSheetIsPaintedOnTheScreen) {
    gFormat = 2;
    ASSERT_EQ(Open(0), 0);
    RegisterBalkaDocument();
    int beam = -1;
    for (int b = 0; b < gDesBalkaArmCount && beam < 0; ++b)
        if (gIndB[b].supportCount == 4 && gBalkaArm[b].sheetCount > 0) beam = b;
    ASSERT_GE(beam, 0);
    ClearDocFlags();
    gDoc.balka = 1;
    gDoc.landscape = 1;
    gCurBalka = beam;
    gCurSheet = 1;
    gTreePick = 1;
    WxBitmapDc dc(1600, 1130);
    ScreenView view;
    view.client = RECT{0, 0, 1600, 1130};
    PageView page;
    page.screen = &view;
    ASSERT_EQ(RenderKzhPage(&dc, page), PageStatus::Drawn);
    EXPECT_TRUE(dc.SavePng((ScreenshotFolder() / "beam_two_spans_a3.png").string()));
    // Something is painted in the elevation band and in the band of the sections.
    int elevation = 0, sections = 0;
    for (int y = 100; y < 1000; y += 3) {
        for (int x = 100; x < 1500; x += 3) {
            if (dc.PixelAt(x, y) == kColorWhite) continue;
            (y < 450 ? elevation : sections) += 1;
        }
    }
    EXPECT_GT(elevation, 50);
    EXPECT_GT(sections, 50);
    gDoc = DOCFLAGS{};
}

}  // namespace
