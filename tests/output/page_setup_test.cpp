// Page set-up of the screen, the printer and DXF: paper recognition, the format check, the sheet
// frame, units per millimetre and text heights.
#include "output/page_setup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/draw_state.h"
#include "platform/string_table.h"
#include "platform/testing/recording_dc.h"
#include "platform/testing/scripted_ui.h"
#include "sheet_support.h"

namespace {

// A printer of 300 dpi with paper w x h mm (portrait as given) and offsets of `offset` units on
// every side.
void Printer(RecordingDc& dc, double wMm, double hMm, int offset = 50) {
    const int pw = static_cast<int>(wMm / 25.4 * 300);
    const int ph = static_cast<int>(hMm / 25.4 * 300);
    SetPrinterCaps(dc, pw, ph, pw - 2 * offset, ph - 2 * offset, offset, offset);
}

class PageSetup : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPageState(1, true);
        gPrinterFormat = 0;
    }
};

}  // namespace

TEST_F(PageSetup, PaperFormatsAreRecognisedWithStrictBounds) {
    struct Case {
        double w, h;
        int format;
    };
    for (const Case c : {Case{8.27, 11.69, 1}, Case{11.69, 8.27, 1}, Case{11.69, 16.54, 2},
                         Case{16.54, 23.39, 3}, Case{33.1, 23.39, 4}, Case{8.5, 11, 0},
                         Case{8.5, 14, 0}, Case{9, 11.5, 0}, Case{0, 0, 0}}) {
        EXPECT_EQ(PaperFormat(c.w, c.h), c.format) << c.w << " x " << c.h;
    }
}

TEST_F(PageSetup, PrinterPagesOfTheWorkingDrawingsAgainstHandComputedValues) {
    struct Case {
        const char* name;
        double w, h;  // paper mm
        int format;   // the document's format
        bool plan;
        int printerFormat, pageFormat;
        bool portrait;
        RECT frame;
        int h1, h2, h3, h4;
    };
    // 300 dpi: u = 11.811 units per mm, 5 mm = 59 units, offsets 50 -> margins of 9 units.
    // A4 portrait: the frame is 185 mm (2185 units) from its right side; size factor
    // 2185 / 2977.2 x 0.9 and devScale = HORZRES / PHYSICALWIDTH.
    const Case cases[] = {
        {"A4 on A4", 210, 297, 1, false, 1, 1, true, {186, 9, 2371, 3398}, 34, 47, 41, 38},
        // A3 portrait paper for an A3 document: bound on the top, 20 mm less the offset.
        {"A3 on A3", 297, 420, 2, false, 2, 2, true, {9, 186, 3398, 4851}, 38, 52, 45, 42},
        // A plan set to A3 printed on A2 paper is drawn as A3 (size factor x 0.85).
        {"plan A3 on A2", 420, 594, 2, true, 3, 2, true, {9, 186, 4851, 6906}, 52, 72, 62, 57},
        // A non-plan A3 document printed on A4 paper is accepted and keeps its format.
        {"A3 on A4", 210, 297, 2, false, 1, 2, true, {9, 186, 2371, 3398}, 29, 40, 35, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        RecordingDc dc;
        Printer(dc, c.w, c.h);
        int format = c.format;
        bool portrait = false;
        ASSERT_TRUE(SetUpKzhPrinterPage(dc, nullptr, c.plan, &format, &portrait));
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(gPrinterFormat, c.printerFormat);
        EXPECT_EQ(format, c.pageFormat);
        EXPECT_EQ(portrait, c.portrait);
        EXPECT_NEAR(gDraw.unitsPerMm, 300 / 25.4, 1e-4);
        FinishKzhPage(dc, FramePlace{format, portrait, 0}, true);
        EXPECT_EQ(gDraw.page, c.frame);
        EXPECT_EQ(gDraw.textH1, c.h1);
        EXPECT_EQ(gDraw.textH2, c.h2);
        EXPECT_EQ(gDraw.textH3, c.h3);
        EXPECT_EQ(gDraw.textH4, c.h4);
        EXPECT_EQ(gDraw.font.lfHeight, c.h1);
        // The frame is drawn with the printer's pen.
        EXPECT_EQ(dc.CallsNamed("SelectPen").back(),
                  "SelectPen " + RecordingDc::Describe(gDraw.pens.pen4));
        EXPECT_EQ(dc.CallsNamed("Polyline").size(), 1u);
    }
}

TEST_F(PageSetup, PaperThatIsNoneOfTheFormatsOrLargerThanTheDocumentIsRefused) {
    struct Case {
        double w, h;
        int format;
        bool plan;
        int message;
    };
    // Letter paper; an A4 document on A3 paper; a plan on Letter paper.
    for (const Case c : {Case{215.9, 279.4, 1, false, 10218}, Case{297, 420, 1, false, 10219},
                         Case{215.9, 279.4, 2, true, 10218}}) {
        ScriptedUi ui;
        RecordingDc dc;
        Printer(dc, c.w, c.h);
        gPrinterFormat = 7;
        int format = c.format;
        bool portrait = true;
        EXPECT_FALSE(SetUpKzhPrinterPage(dc, nullptr, c.plan, &format, &portrait));
        EXPECT_EQ(gPrinterFormat, 0);
        EXPECT_EQ(format, c.format);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, FindString(c.message));
        EXPECT_EQ(ui.boxes[0].caption, W("Ошибка"));
        EXPECT_TRUE(dc.Calls().empty());  // nothing is drawn
    }
}

TEST_F(PageSetup, OffsetsOfFiveMillimetresOrMoreLeaveTwoUnits) {
    RecordingDc dc;
    Printer(dc, 297, 210, 80);  // A4 landscape paper, offsets of 6.8 mm
    int format = 1;
    bool portrait = true;
    ASSERT_TRUE(SetUpKzhPrinterPage(dc, nullptr, false, &format, &portrait));
    EXPECT_FALSE(portrait);
    FinishKzhPage(dc, FramePlace{format, portrait, 0}, true);
    // Bound on the top: 20 mm less the offset on top, 2 units on the other sides.
    const int pw = static_cast<int>(297 / 25.4 * 300), ph = static_cast<int>(210 / 25.4 * 300);
    EXPECT_EQ(gDraw.page, (RECT{2, 236 - 80, pw - 160 - 2, ph - 160 - 2}));
}

TEST_F(PageSetup, ScreenPageOrientationUnitsAndSizeFactor) {
    struct Case {
        int w, h, toolbar, zoom;
        int format;
        bool portrait;
        int16_t normal;
    };
    // The sheet's own orientation, whatever the window's shape.
    for (const Case c : {Case{1000, 1414, 0, 0, 1, true, 1}, Case{1000, 1200, 0, 0, 1, false, 0},
                         Case{1000, 1380, 34, 0, 2, true, 0}, Case{1000, 1200, 0, 2, 2, false, 1},
                         Case{1000, 700, 0, 0, 1, true, 1}, Case{700, 1400, 0, 0, 2, false, 1}}) {
        RecordingDc dc;  // 96 dpi, 1000 units wide
        ScreenView view;
        view.client = RECT{0, 0, c.w, c.h + c.toolbar};
        view.toolbarHeight = c.toolbar;
        view.zoom = c.zoom;
        view.screenHeight = 700;
        const bool portrait = c.portrait;
        SetUpScreenPage(dc, view, c.format, portrait, false);
        EXPECT_EQ(gScreenSheetNormal, c.normal) << c.w << "x" << c.h;
        FinishKzhPage(dc, FramePlace{c.format, portrait, c.zoom}, false);
        const double m = 96;
        const double factor = c.format == 1 ? m / 150 * (c.zoom == 2 ? 1.05 : 1.0)
                                            : m / 212.5 * (c.zoom == 2 ? 1.1 : 1.0);
        EXPECT_NEAR(gDraw.sizeFactor, factor, 1e-6);
    }
    // Zoom 0: the page is the client area under the toolbar; units per mm across 210 mm.
    RecordingDc dc;
    ScreenView view;
    view.client = RECT{0, 0, 840, 1220};
    view.toolbarHeight = 32;
    view.screenHeight = 1000;
    SetUpScreenPage(dc, view, 1, true, false);
    EXPECT_FLOAT_EQ(gDraw.unitsPerMm, 4.0f);
    EXPECT_EQ(gDraw.page, (RECT{0, 32, 840, 1220}));
    EXPECT_EQ(gDraw.textH1, 35);
    FinishKzhPage(dc, FramePlace{1, true, 0}, false);
    // Bound on the left: 20 mm left margin, 5 mm elsewhere.
    EXPECT_EQ(gDraw.page, (RECT{80, 52, 820, 1200}));
    EXPECT_EQ(dc.CallsNamed("Polyline").front(), "Polyline 80 52 820 52 820 1200 80 1200 80 52");
    // The heights of the screen (35 x devScale x sizeFactor = 18 here), but none larger against
    // the sheet than on paper: 55, 75, 65, 60 x 0.9 x the frame's short side (740) / 2977.2.
    EXPECT_EQ(static_cast<int>(35 * gDraw.devScale * gDraw.sizeFactor), 18);
    const double printed = 740 / 2977.2 * 0.9;
    EXPECT_EQ(gDraw.textH1, static_cast<int>(55 * printed));
    EXPECT_EQ(gDraw.textH2, static_cast<int>(75 * printed));
    EXPECT_EQ(gDraw.textH3, static_cast<int>(65 * printed));
    EXPECT_EQ(gDraw.textH4, static_cast<int>(60 * printed));
    EXPECT_EQ(gDraw.font.lfHeight, gDraw.textH1);
    // A landscape sheet keeps the screen's own heights, smaller than the printed ones.
    RecordingDc wide;
    view.client = RECT{0, 0, 1200, 880};
    SetUpScreenPage(wide, view, 1, false, false);
    FinishKzhPage(wide, FramePlace{1, false, 0}, false);
    EXPECT_EQ(gDraw.textH1, static_cast<int>(20 * gDraw.devScale * gDraw.sizeFactor));
}

// A window of another shape than the sheet still shows the sheet in its own proportions, from the
// window's corner: one scale across and down, so that the frame holds the title block and the
// drawing whatever the window's shape.
TEST_F(PageSetup, AScreenPageKeepsTheSheetsProportionsInAWindowOfAnotherShape) {
    struct Case {
        int w, h, format;
        bool portrait;
        RECT page;  // before the margins
    };
    for (const Case c : {
             Case{775, 900, 1, false, {0, 0, 775, 547}},     // landscape by its shape: cut down
             Case{1000, 1300, 1, true, {0, 0, 919, 1300}},   // still portrait by its shape
             Case{1000, 1600, 1, true, {0, 0, 1000, 1414}},  // taller: cut down
             Case{1400, 800, 1, false, {0, 0, 1131, 800}},   // A4 landscape in a wide window
             Case{1200, 1000, 2, false, {0, 0, 1200, 848}},  // A3 landscape
             // A portrait sheet in a window wider than high (its toolbar keeps it wide): upright,
             // as high as the window.
             Case{805, 680, 1, true, {0, 0, 480, 680}},
             Case{1200, 700, 2, true, {0, 0, 495, 700}},
             // A landscape sheet in a window higher than wide.
             Case{594, 1200, 1, false, {0, 0, 594, 420}},
         }) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        RecordingDc dc;
        ScreenView view;
        view.client = RECT{0, 0, c.w, c.h};
        view.screenHeight = 1000;
        const bool portrait = c.portrait;
        SetUpScreenPage(dc, view, c.format, portrait, false);
        EXPECT_EQ(gDraw.page, c.page);
        const int shortMm = c.format == 1 ? 210 : 297, longMm = c.format == 1 ? 297 : 420;
        const int across = portrait ? shortMm : longMm, down = portrait ? longMm : shortMm;
        // The same number of units per millimetre across the sheet and down it (within the
        // truncation of the cut side).
        EXPECT_NEAR(gDraw.unitsPerMm * across, c.page.right - c.page.left, 2.0);
        EXPECT_NEAR(gDraw.unitsPerMm * down, c.page.bottom - c.page.top, 2.0);
        FinishKzhPage(dc, FramePlace{c.format, portrait, 0}, false);
        // The frame: the sheet less 25 mm across and 10 mm down, or the other way round.
        const double frameW = gDraw.page.right - gDraw.page.left;
        const double frameH = gDraw.page.bottom - gDraw.page.top;
        const bool left = portrait == (c.format == 1);
        EXPECT_NEAR(frameW / gDraw.unitsPerMm, across - (left ? 25 : 10), 1.0);
        EXPECT_NEAR(frameH / gDraw.unitsPerMm, down - (left ? 10 : 25), 1.0);
    }
}

TEST_F(PageSetup, DxfPagesAndTheirTextHeights) {
    struct Case {
        int format;
        bool portrait;
        RECT page;
        int16_t sheetH;
    };
    for (const Case c :
         {Case{1, true, {200, 50, 2050, 2920}, 2920}, Case{1, false, {50, 200, 2920, 2050}, 2050},
          Case{2, true, {50, 200, 2920, 4150}, 4150},
          Case{2, false, {200, 50, 4150, 2920}, 2920}}) {
        gDraw.page = RECT{};
        SetUpDxfPage(c.format, c.portrait);
        EXPECT_EQ(gDraw.page, c.page);
        EXPECT_EQ(gDraw.dxfSheetH, c.sheetH);
        EXPECT_FLOAT_EQ(gDraw.unitsPerMm, 10.0f);
    }
    const RECT kept{1, 2, 3, 4};
    gDraw.page = kept;
    SetUpDxfPage(3, true);
    EXPECT_EQ(gDraw.page, kept);
    gDraw.dxfTextHeight = 3.5;
    SetDxfPageTextHeights();
    EXPECT_EQ(gDraw.textH1, 63);
    EXPECT_EQ(gDraw.textH4, 66);
    gDraw.dxfTextHeight = 0.0005;
    SetDxfPageTextHeights();
    EXPECT_EQ(gDraw.textH3, 45);
    EXPECT_EQ(gDraw.textH4, 47);
}

TEST_F(PageSetup, ProductSetPrinterHeightsFollowThePaper) {
    struct Case {
        double w, h;
        float k;
    };
    for (const Case c :
         {Case{210, 297, 1.0f}, Case{297, 420, 0.6f}, Case{420, 594, 0.5f}, Case{594, 841, 0.4f}}) {
        RecordingDc dc;
        Printer(dc, c.w, c.h);
        bool portrait = false;
        EXPECT_FLOAT_EQ(SetUpKzhiPrinterPage(dc, &portrait), c.k);
        EXPECT_TRUE(portrait);
        const float dev = gDraw.devScale;
        FinishKzhiPage(dc, FramePlace{1, true, 0}, true, c.k);
        const double f = gDraw.sizeFactor;
        EXPECT_EQ(gDraw.textH1, static_cast<int>(static_cast<int>(55 * dev) * f * c.k));
        EXPECT_EQ(gDraw.textH2, static_cast<int>(75 * dev * f * c.k));
    }
}
