// The scheme window's arithmetic: layers, zoom, scroll bars, zoomed rectangle, print frame,
// placement; the distinct node coordinates.
#include <cstdint>

#include "input/scheme/node_coords.h"
#include "input/scheme/shem_view.h"
#include "scheme_fixture.h"

TEST_F(SchemeTest, TheLayerMatrixOfAFreshWindow) {
    const std::vector<std::vector<int>> shown = {
        {0, 1},         {0, 1, 2, 3},   {0, 1, 4, 5},       {0, 1, 6, 7},
        {0, 1, 8, 9},   {0, 1},         {0, 1, 2, 4, 6, 8}, {0, 1, 2, 4, 6},
        {0, 1, 10, 11}, {0, 1, 10, 11}, {0, 1, 2, 4, 6}};
    gShemLayers[3][15] = 1;
    ResetShemLayers();
    for (int view = 0; view < kShemViewCount; ++view) {
        for (int slot = 0; slot < kShemSlotCount; ++slot) {
            const bool on =
                std::find(shown[view].begin(), shown[view].end(), slot) != shown[view].end();
            EXPECT_EQ(gShemLayers[view][slot], on ? 1 : 0) << view << " " << slot;
        }
    }
    EXPECT_FALSE(ShemLayerOn(11, 0));
    EXPECT_FALSE(ShemLayerOn(-1, 0));
}

TEST_F(SchemeTest, ZoomStepsToTwelveAndBack) {
    ShemZoomButtons b = ShemButtonsForZoom(0);
    EXPECT_FALSE(b.reset);
    EXPECT_TRUE(b.zoomIn);
    EXPECT_FALSE(b.zoomOut);
    EXPECT_TRUE(b.print);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(ShemZoomCommand(kShemCmdZoomIn, 600, 480));
        EXPECT_EQ(gShemZoom, 2 * i);
    }
    b = ShemButtonsForZoom(gShemZoom);
    EXPECT_FALSE(b.zoomIn);
    EXPECT_TRUE(b.zoomOut);
    EXPECT_TRUE(b.reset);
    EXPECT_FALSE(b.print);
    EXPECT_FALSE(ShemZoomCommand(kShemCmdZoomIn, 600, 480));
    EXPECT_EQ(gShemZoom, 12);
    // Pages a twelfth and maxima a half of the client size.
    EXPECT_EQ(gShemScrollV.page, 40);
    EXPECT_EQ(gShemScrollH.page, 50);
    EXPECT_EQ(gShemScrollV.max, 240);
    EXPECT_EQ(gShemScrollH.max, 300);
    gShemScrollH.pos = 120;
    EXPECT_TRUE(ShemZoomCommand(kShemCmdZoomOut, 600, 480));
    EXPECT_TRUE(ShemButtonsForZoom(gShemZoom).zoomIn);
    EXPECT_EQ(gShemScrollH.pos, 120);  // positions kept
    EXPECT_TRUE(ShemZoomCommand(kShemCmdZoomReset, 600, 480));
    EXPECT_EQ(gShemZoom, 0);
    EXPECT_EQ(gShemScrollH.pos, 0);
    EXPECT_EQ(gShemScrollH.max, 0);
    EXPECT_FALSE(ShemZoomCommand(kShemCmdZoomOut, 600, 480));
    EXPECT_FALSE(ShemScrollBarsShown());
}

TEST_F(SchemeTest, ScrollingStopsAtTheBoundsAndDoesNothingUnzoomed) {
    ShemScroll bar;
    bar.max = 240;
    bar.page = 40;
    EXPECT_FALSE(ShemScrollBy(bar, ShemScrollAction::PageForward));  // zoom 0
    EXPECT_FALSE(ShemScrollKey(ShemKey::Down));
    gShemZoom = 4;
    EXPECT_TRUE(ShemScrollBy(bar, ShemScrollAction::LineForward));
    EXPECT_EQ(bar.pos, 5);
    EXPECT_TRUE(ShemScrollBy(bar, ShemScrollAction::LineBack));
    EXPECT_FALSE(ShemScrollBy(bar, ShemScrollAction::LineBack));
    bar.pos = 220;
    EXPECT_TRUE(ShemScrollBy(bar, ShemScrollAction::PageForward));
    EXPECT_EQ(bar.pos, 240);  // exactly the maximum
    EXPECT_FALSE(ShemScrollBy(bar, ShemScrollAction::PageForward));
    EXPECT_TRUE(ShemScrollBy(bar, ShemScrollAction::Thumb, 77));
    EXPECT_EQ(bar.pos, 77);
    EXPECT_TRUE(ShemScrollBy(bar, ShemScrollAction::Thumb, 999));
    EXPECT_EQ(bar.pos, 240);
    EXPECT_TRUE(ShemScrollBy(bar, ShemScrollAction::Start));
    EXPECT_EQ(bar.pos, 0);
    // Keys: End moves the horizontal bar to its end, Page Down the vertical one by a page.
    gShemScrollH = ShemScroll{0, 300, 50, 5};
    gShemScrollV = ShemScroll{0, 240, 40, 5};
    EXPECT_TRUE(ShemScrollKey(ShemKey::End));
    EXPECT_EQ(gShemScrollH.pos, 300);
    EXPECT_TRUE(ShemScrollKey(ShemKey::PageDown));
    EXPECT_EQ(gShemScrollV.pos, 40);
    EXPECT_TRUE(ShemScrollKey(ShemKey::Left));
    EXPECT_EQ(gShemScrollH.pos, 295);
}

TEST_F(SchemeTest, TheZoomedRectangleGrowsAndMoves) {
    const RECT r{0, 30, 1000, 730};
    EXPECT_EQ(ShemZoomedRect(r, 0, 50, 50), r);
    EXPECT_EQ(ShemZoomedRect(r, 12, 0, 0), (RECT{0, 30, 1600, 1150}));
    // A line step of 5 at zoom 12 moves 6 pixels; at zoom 2, 1 pixel.
    EXPECT_EQ(ShemZoomedRect(r, 12, 5, 5), (RECT{-6, 24, 1594, 1144}));
    EXPECT_EQ(ShemZoomedRect(r, 2, 5, 0), (RECT{-1, 30, 1099, 800}));
}

TEST_F(SchemeTest, ThePrintFrameKeepsTheBindingMargin) {
    // A4 at 600 dpi, portrait: 18 mm on the left.
    ShemPrintPage p = ShemPrintLayout(4960, 7016, 210, 297, 4960, 7016);
    EXPECT_EQ(p.portrait, 1);
    EXPECT_NEAR(p.pixPerMm, 4960.0f / 210, 1e-4);
    EXPECT_EQ(p.frame, (RECT{425, 10, 4950, 7006}));
    EXPECT_EQ(p.titlePos, (POINT{472, 6958}));
    EXPECT_EQ(p.drawRect, (RECT{425, 10, 4950, 6888}));
    // Landscape: 18 mm at the top, the vertical resolution counts.
    p = ShemPrintLayout(7016, 4960, 297, 210, 7016, 4960);
    EXPECT_EQ(p.portrait, 0);
    EXPECT_NEAR(p.pixPerMm, 4960.0f / 210, 1e-4);
    EXPECT_EQ(p.frame, (RECT{10, 425, 7006, 4950}));
    StoreShemPrintPage(p);
    EXPECT_EQ(gShemPortrait, 0);
    EXPECT_EQ(gShemFrame, p.frame);
}

TEST_F(SchemeTest, ThePlacementFallsBackToTheRightOfTheDesktop) {
    const RECT desktop{0, 0, 1920, 1080};
    ShemPlacement p = ShemPlacementFrom(-5000, -5000, -5000, -5000, 1920, 1080, desktop);
    EXPECT_EQ(p.left, 1152);
    EXPECT_EQ(p.top, 0);
    EXPECT_EQ(p.width, 768);
    EXPECT_EQ(p.height, 675);
    p = ShemPlacementFrom(100, 50, 700, 550, 1920, 1080, desktop);
    EXPECT_EQ(p.left, 100);
    EXPECT_EQ(p.width, 600);
    EXPECT_EQ(p.height, 500);
    // Saved off the screen: the default placement.
    p = ShemPlacementFrom(3000, 50, 3600, 550, 1920, 1080, desktop);
    EXPECT_EQ(p.left, 1152);
    // Extreme saved values, whose differences leave the integer range: the default placement.
    constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    const std::int32_t extremes[][4] = {
        {kMin, 0, kMax, 500}, {0, kMin, 600, kMax}, {10, 10, kMin, kMin}, {kMax, kMax, kMin, 0}};
    for (const auto& e : extremes) {
        p = ShemPlacementFrom(e[0], e[1], e[2], e[3], 1920, 1080, desktop);
        EXPECT_EQ(p.left, 1152) << e[0] << " " << e[2];
        EXPECT_EQ(p.width, 768);
    }
    // The same through the settings file, with numbers beyond 32 bits.
    WriteSettings(
        "[Window]\r\nShemL=100\r\nShemT=50\r\nShemR=4294967396\r\n"  // 2^32 + 100
        "ShemB=-9223372036854775807\r\n");
    p = ReadShemPlacement(1920, 1080, desktop);
    EXPECT_EQ(p.left, 1152);
    EXPECT_EQ(p.height, 675);
    // Saved and read back through the settings file.
    SaveShemPlacement(RECT{10, 20, 410, 320});
    p = ReadShemPlacement(1920, 1080, desktop);
    EXPECT_EQ(p.left, 10);
    EXPECT_EQ(p.top, 20);
    EXPECT_EQ(p.width, 400);
    EXPECT_EQ(p.height, 300);
    EXPECT_NE(SettingsText().find("ShemR=410\r\n"), std::string::npos);
}

// The default placement goes beside the sheet, on the side with the most room; a saved one is
// the user's, and with no room on any side the default stays.
TEST(ShemPlacementBeside, TheSideWithTheMostRoomTakesTheScheme) {
    const RECT area{0, 0, 1280, 1024};
    const ShemPlacement byDefault = ShemPlacementFrom(-5000, -5000, -5000, -5000, 1280, 1024, area);
    ASSERT_FALSE(byDefault.saved);
    struct Case {
        const char* name;
        RECT sheet;
        ShemPlacement expected;
    } cases[] = {
        // 372 wide on the right, 372 high below the whole width: below has more room.
        {"sheet at the corner", {0, 0, 900, 644}, {0, 652, 1280, 372}},
        {"sheet on the left half", {0, 0, 700, 1024}, {708, 0, 572, 1024}},
        {"sheet on the right half", {580, 0, 1280, 1024}, {0, 0, 572, 1024}},
        {"sheet at the bottom", {0, 500, 1280, 1024}, {0, 0, 1280, 492}},
        // No side 320 wide and 240 high: the default placement as it was.
        {"sheet filling the screen",
         {10, 10, 1270, 1014},
         {byDefault.left, byDefault.top, byDefault.width, byDefault.height}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShemPlacement p = ShemPlacementBeside(byDefault, c.sheet, area);
        EXPECT_EQ(p.left, c.expected.left);
        EXPECT_EQ(p.top, c.expected.top);
        EXPECT_EQ(p.width, c.expected.width);
        EXPECT_EQ(p.height, c.expected.height);
    }
    const ShemPlacement saved = ShemPlacementFrom(100, 50, 700, 550, 1280, 1024, area);
    ASSERT_TRUE(saved.saved);
    const ShemPlacement kept = ShemPlacementBeside(saved, RECT{0, 0, 900, 644}, area);
    EXPECT_EQ(kept.left, 100);
    EXPECT_EQ(kept.width, 600);
}

TEST(NodeCoords, DistinctAscendingAndEmptyWithoutNodes) {
    std::vector<float> out(8, -1.0f);
    std::int32_t n = 99;
    CollectNodeCoords(0, nullptr, out.data(), &n, 0);
    EXPECT_EQ(n, 0);
    std::vector<UZEL> nodes(6);
    const float xs[6] = {6.0f, 0.0f, 6.0004f, 13.25f, 0.0f, -2.0f};
    for (int i = 0; i < 6; ++i) nodes[i].x = xs[i], nodes[i].y = 5.0f;
    CollectNodeCoords(6, nodes.data(), out.data(), &n, 0);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4),
              (std::vector<float>{-2.0f, 0.0f, 6.0f, 13.25f}));
    CollectNodeCoords(6, nodes.data(), out.data(), &n, 1);
    EXPECT_EQ(n, 1);
    // The first of two close values stays, whichever of them is smaller.
    nodes[0].x = 6.0004f, nodes[2].x = 6.0f;
    EXPECT_EQ(DistinctNodeCoords(nodes.data(), 6, 0)[2], 6.0004f);
}
