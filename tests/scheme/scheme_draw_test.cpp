// The input scheme drawn through a recording device context on a small floor.
#include <chrono>
#include <cmath>

#include "core/memory.h"
#include "scheme_fixture.h"

namespace {

std::string Pen(int width, COLORREF colour) {
    return "SelectPen " + RecordingDc::Describe(CreatePen(PS_SOLID, width, colour));
}

}  // namespace

// The fit in a 1000 × 700 rectangle with a 20-unit font: the text frame leaves 970 × 680 from
// (15, 20); the plan of 13.25 × 5 m fits by its width: scale = 970 × 0.86 / 13.85.
TEST_F(SchemeTest, TheFloorFitsTheRectangleBelowTheTextLine) {
    SchemeFloor floor;
    const auto calls = Draw(floor, SHEMVIEW_BALKA);
    EXPECT_NEAR(gShemState.scale, 970 * 0.86f / 13.85f, 1e-3);
    EXPECT_EQ(gShemState.originX, 100);
    EXPECT_EQ(gShemState.originY, 510);
    // Node crosses of 2 pixels each way: node 1 at (100, 510), node 2 at X 6 m (361 pixels).
    EXPECT_TRUE(Has(calls, "MoveToEx 98 510"));
    EXPECT_TRUE(Has(calls, "LineTo 102 510"));
    EXPECT_TRUE(Has(calls, "MoveToEx 461 508"));
    EXPECT_TRUE(Has(calls, "LineTo 461 512"));
    // Node numbers right-aligned above left of the node: offset 0.15 m = 9.03 pixels.
    EXPECT_TRUE(Has(calls, TextAt(89, 499, "1")));
    EXPECT_TRUE(Has(calls, Pen(2, MakeColor(1, 0, 0))));
}

TEST_F(SchemeTest, BeamMarksStandAtTheMiddleOfTheFirstSpanAndReadUpwardOnVerticalBeams) {
    SchemeFloor floor;
    const auto calls = Draw(floor, SHEMVIEW_BALKA);
    // Beam 1 runs 0 .. 13.25 m through node 2: its mark stands over the first span at X 3 m,
    // 6 pixels (a third of the text height) above the beam.
    EXPECT_TRUE(Has(calls, TextAt(100 + 180, 504, "Б1")));
    // Beam 2 is vertical at X 6 m from Y 0 to 5: its mark in the turned font at Y 2.5 m, 6
    // pixels left of the beam.
    auto mark = std::find(calls.begin(), calls.end(), TextAt(94 + 361, 510 - 150, "Б2"));
    ASSERT_NE(mark, calls.end());
    auto font = std::find_if(std::make_reverse_iterator(mark), calls.rend(),
                             [](const std::string& c) { return c.rfind("SelectFont", 0) == 0; });
    ASSERT_NE(font, calls.rend());
    EXPECT_EQ(*font, "SelectFont -20 0 900 900 400 \"Arial\"");
    // Walls are not in the beam view.
    EXPECT_FALSE(Has(calls, TextAt(100 + 399, 510 - 301 - 6, "С1")));
}

TEST_F(SchemeTest, ColumnsAreSquaresOrCirclesOfTheSameBox) {
    SchemeFloor floor;
    const auto calls = Draw(floor, SHEMVIEW_KOLON);
    // Half-size 0.15 m = 9.03 pixels whatever the section.
    EXPECT_TRUE(Has(calls, "Rectangle 90 500 109 519"));
    EXPECT_TRUE(Has(calls, "Ellipse 888 500 907 519"));
    EXPECT_TRUE(
        Has(calls, "SelectBrush " + RecordingDc::Describe(CreateSolidBrush(MakeColor(3, 0, 0)))));
    // Marks left-aligned up right of the symbol.
    EXPECT_TRUE(Has(calls, TextAt(110, 499, "К1")));
    EXPECT_TRUE(Has(calls, TextAt(908, 499, "К2")));
}

TEST_F(SchemeTest, SlabsAreInsetAndCarryTheirHoles) {
    SchemeFloor floor;
    const auto calls = Draw(floor, SHEMVIEW_PLITA);
    // Slab 1: A (0, 5) at (100, 209), B (6, 5) at (461, 209); the edge A-B moved 1 pixel in.
    EXPECT_TRUE(Has(calls, "MoveToEx 101 210"));
    EXPECT_TRUE(Has(calls, "LineTo 460 210"));
    // The rectangular hole from D + (1.0, 2.0) to D + (1.6, 2.4) m, its sides moved 1 pixel in.
    const int x1 = 100 + static_cast<int>(1.0f * gShemState.scale);
    const int x2 = 100 + static_cast<int>(1.6f * gShemState.scale);
    const int y1 = 510 - static_cast<int>(2.0f * gShemState.scale);
    const int y2 = 510 - static_cast<int>(2.4f * gShemState.scale);
    EXPECT_TRUE(Has(calls, "Polyline " + std::to_string(x1 + 1) + " " + std::to_string(y2 + 1) +
                               " " + std::to_string(x2 - 1) + " " + std::to_string(y2 + 1) + " " +
                               std::to_string(x2 - 1) + " " + std::to_string(y1 - 1) + " " +
                               std::to_string(x1 + 1) + " " + std::to_string(y1 - 1) + " " +
                               std::to_string(x1 + 1) + " " + std::to_string(y2 + 1)));
    // The round hole: radius 0.25 m about D + (4, 3) m, one full arc.
    EXPECT_EQ(Count(calls, "Arc "), 1);
    // Slab marks at the middle of the diagonal A-C, lowered by half the text height.
    EXPECT_TRUE(Has(calls, TextAt(100 + 180 + 1, 510 - 150 - 1 + 10, "П1")));
}

TEST_F(SchemeTest, AxesCarryTheirBubblesAndTheChainsTheirValues) {
    SchemeFloor floor;
    gShemLayers[SHEMVIEW_AXISHOR][SHEMLAYER_UZELNUM] = 0;  // node numbers would repeat "1" .. "3"
    const auto calls = Draw(floor, SHEMVIEW_AXISHOR);
    // Two bubbles per axis, three axes each way, each with its name.
    EXPECT_EQ(Count(calls, "Arc "), 12);
    for (const char* name : {"1", "2", "3", "А", "Б", "В"})
        EXPECT_EQ(CountText(calls, name), 2) << name;
    // Dimension values between the axes: 6 and 7.25 along X, 5 and a third of a metre along Y.
    for (const char* value : {"6", "7.25", "5", "0.333"})
        EXPECT_EQ(CountText(calls, value), 1) << value;
    // The axes and chains keep room on every side: margins of 2 text heights (+ the bubbles).
    EXPECT_EQ(gShemState.dimMarginX, 40.0f);
    EXPECT_EQ(gShemState.axisMarginX, 40.0f + 2 * 15.0f);
    // The bubble of axis "1" below the plan: radius 15 at X 0, below the chain band.
    const float ay = gShemState.axisMarginY - 30;
    const int cy = static_cast<int>(gShemState.originY + ay + 40 + 15);
    const int x = gShemState.originX;
    EXPECT_TRUE(Has(calls, "Arc " + std::to_string(x - 15) + " " + std::to_string(cy - 15) + " " +
                               std::to_string(x + 15) + " " + std::to_string(cy + 15) + " " +
                               std::to_string(x + 15) + " " + std::to_string(cy) + " " +
                               std::to_string(x + 15) + " " + std::to_string(cy)));
}

TEST_F(SchemeTest, WithoutTheAxesLayerTheChainsRunBetweenNodes) {
    SchemeFloor floor;
    floor.osi.vCoords[1] = 7.0f;  // axes that the nodes do not follow
    gShemLayers[SHEMVIEW_AXISVER][SHEMLAYER_AXES] = 0;
    gShemLayers[SHEMVIEW_AXISVER][SHEMLAYER_UZELNUM] = 0;
    const auto calls = Draw(floor, SHEMVIEW_AXISVER);
    EXPECT_EQ(Count(calls, "Arc "), 0);
    EXPECT_EQ(gShemState.noAxes, 1);
    for (const char* value : {"6", "7.25", "5"}) EXPECT_EQ(CountText(calls, value), 1) << value;
    EXPECT_EQ(CountText(calls, "7"), 0);
}

TEST_F(SchemeTest, DimensionValuesDropTrailingZeros) {
    char buf[32];
    const struct {
        float value;
        const char* text;
    } cases[] = {{6.0f, "6"},    {7.25f, "7.25"},      {1.0f / 3, "0.333"},
                 {0.0004f, "0"}, {12.3456f, "12.346"}, {-1.5f, "-1.5"}};
    for (const auto& c : cases) {
        FormatShemDim(c.value, buf, sizeof buf);
        EXPECT_STREQ(buf, c.text) << c.value;
    }
}

TEST_F(SchemeTest, NegativeCoordinatesAreShiftedAndFarOnesDrawnInPlace) {
    SchemeFloor floor;
    const auto base = Draw(floor, SHEMVIEW_AXISHOR);
    SchemeFloor negative;
    negative.Shift(-20.0f, -10.0f);
    EXPECT_EQ(Draw(negative, SHEMVIEW_AXISHOR), base);
    EXPECT_EQ(gShemState.xMin, 0.0f);
    // A floor beyond 1000 m keeps its coordinates; the plan still starts at its first node.
    SchemeFloor far;
    far.Shift(1500.0f, 1200.0f);
    EXPECT_EQ(Draw(far, SHEMVIEW_AXISHOR), base);
    EXPECT_EQ(gShemState.xMin, 1500.0f);
}

TEST_F(SchemeTest, OnlyTheElementOfTheReinforcementPageIsHighlighted) {
    SchemeFloor floor;
    const std::string sel = Pen(2, MakeColor(0, 255, 0));
    // Beam 2 (index 1) in the beam reinforcement view: drawn with the highlight pen, beam 1 not.
    auto calls = Draw(floor, SHEMVIEW_ARMBALKA, 1);
    auto at = std::find(calls.begin(), calls.end(), sel);
    ASSERT_NE(at, calls.end());
    EXPECT_EQ(*(at + 1), "MoveToEx 461 510");
    EXPECT_EQ(*(at + 2), "LineTo 461 209");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), sel), 1);
    // The same index in the slab reinforcement view highlights slab 2, not a beam.
    calls = Draw(floor, SHEMVIEW_ARMPLIT, 1);
    at = std::find(calls.begin(), calls.end(), sel);
    ASSERT_NE(at, calls.end());
    EXPECT_EQ(*(at + 1), "MoveToEx 462 210");
    // In the column reinforcement view column 1 is filled with the highlight colour.
    calls = Draw(floor, SHEMVIEW_ARMKOLON, 0);
    at = std::find(calls.begin(), calls.end(),
                   "SelectBrush " + RecordingDc::Describe(CreateSolidBrush(MakeColor(0, 255, 0))));
    ASSERT_NE(at, calls.end());
    EXPECT_EQ(*(at + 2), "Rectangle 90 500 109 519");
    // The beam view highlights nothing.
    calls = Draw(floor, SHEMVIEW_BALKA, 1);
    EXPECT_FALSE(Has(calls, sel));
}

TEST_F(SchemeTest, AbsentArraysDrawNothingWhateverTheirCounts) {
    SchemeFloor floor;
    ShemaArrays a = floor.Arrays();
    a.balka = nullptr;  // counts stay
    a.kolon = nullptr;
    a.plita = nullptr;
    gShemLayers[SHEMVIEW_ARMPLIT][SHEMLAYER_PLITAMARK] = 1;
    dc_.Clear();
    DrawShema(dc_, RECT{0, 0, 1000, 700}, a, SHEMVIEW_ARMPLIT, 0);
    const auto& calls = dc_.Calls();
    EXPECT_EQ(Count(calls, "Rectangle"), 0);
    EXPECT_FALSE(Has(calls, Pen(2, MakeColor(5, 0, 0))));
    EXPECT_FALSE(Has(calls, Pen(1, MakeColor(9, 0, 0))));
    EXPECT_TRUE(Has(calls, Pen(2, MakeColor(7, 0, 0))));  // the walls are there
    // No nodes at all: nothing but an empty scheme.
    ShemaArrays none;
    dc_.Clear();
    DrawShema(dc_, RECT{0, 0, 1000, 700}, none, SHEMVIEW_BALKA, 0);
    EXPECT_EQ(Count(dc_.Calls(), "LineTo"), 0);
    EXPECT_EQ(Count(dc_.Calls(), "TextOut"), 0);
}

TEST_F(SchemeTest, WorkingArraysAreTakenWithTheirOwnLengths) {
    SchemeFloor floor;
    gInput.head.nodeCount = 6;
    gInput.head.columnCount = 2;
    gInput.beamGenCount = 4;
    gUzel = static_cast<UZEL*>(gMemory.AllocArray(3, sizeof(UZEL)));  // holds only 3
    std::copy(floor.uzel.begin(), floor.uzel.begin() + 3, gUzel);
    gKolon = nullptr;
    gBalka = static_cast<BALKA*>(gMemory.AllocArray(2, sizeof(BALKA)));
    const ShemaArrays a = WorkingShemaArrays();
    EXPECT_EQ(a.nUzel, 3);
    EXPECT_EQ(a.nKolon, 0);
    EXPECT_EQ(a.kolon, nullptr);
    EXPECT_EQ(a.nBalka, 2);
    EXPECT_EQ(a.osi, &gOsi);
    gMemory.Free(gUzel);
    gMemory.Free(gBalka);
    gUzel = nullptr;
    gBalka = nullptr;
    gInput.head = INPUTHEAD{};
    gInput.beamGenCount = 0;
}

TEST_F(SchemeTest, APrinterDrawsInBlackWithWhiteColumnsAndItsTitles) {
    SchemeFloor floor;
    dc_.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
    dc_.SetDeviceCap(HORZRES, 4960);
    dc_.SetDeviceCap(VERTRES, 7016);
    dc_.SetDeviceCap(HORZSIZE, 210);
    dc_.SetDeviceCap(VERTSIZE, 297);
    dc_.SetDeviceCap(PHYSICALWIDTH, 4960);
    dc_.SetDeviceCap(PHYSICALHEIGHT, 7016);
    dc_.Clear();
    PrintShema(dc_, floor.Arrays(), SHEMVIEW_ARMKOLON, 1);
    const auto& calls = dc_.Calls();
    EXPECT_EQ(gShemPortrait, 1);
    // The frame in a width-4 black pen, with the binding margin of 18 mm on the left.
    EXPECT_EQ(calls[0], Pen(4, kColorBlack));
    EXPECT_EQ(calls[1], "Polyline 425 10 4950 10 4950 7006 425 7006 425 10");
    // Every colour is black: no pen of another colour is selected.
    for (const auto& c : calls) {
        if (c.rfind("SelectPen 0", 0) == 0) {
            EXPECT_EQ(c.substr(c.size() - 6), "000000") << c;
        }
    }
    // The columns are white squares, the selected one black.
    EXPECT_TRUE(Has(calls, "SelectBrush " + RecordingDc::Describe(CreateSolidBrush(kColorWhite))));
    EXPECT_TRUE(Has(calls, "SelectBrush " + RecordingDc::Describe(CreateSolidBrush(kColorBlack))));
    // The font is scaled to the page: 55 × min side × 0.9 / 2977.2.
    const int side = std::min(4950 - 425, 6888 - 10);
    const int height = static_cast<int>(55 * (side * 0.9f / 2977.2f));
    EXPECT_TRUE(Has(calls, "SelectFont " + std::to_string(height) + " 0 0 0 400 \"Arial\""));
    // The title at the title point.
    EXPECT_TRUE(Has(calls, TextAt(472, 6958, "ИСХОДНЫЕ ДАННЫЕ. СХЕМА РАСПОЛОЖЕНИЯ ЭЛЕМЕНТОВ")));
}

TEST_F(SchemeTest, MissingColoursAreYellowAndTheHighlightMagenta) {
    WriteSettings("[SHEMA]\r\nFontShema=-20,0,0,0,400,0,0,0,204,3,2,1,34,Arial\r\n");
    SchemeFloor floor;
    const auto calls = Draw(floor, SHEMVIEW_ARMBALKA, 0);
    EXPECT_TRUE(Has(calls, Pen(2, MakeColor(255, 255, 0))));
    EXPECT_TRUE(Has(calls, Pen(2, MakeColor(255, 0, 255))));
}

TEST_F(SchemeTest, ZoomEnlargesAndScrollMovesTheScheme) {
    SchemeFloor floor;
    Draw(floor, SHEMVIEW_BALKA);
    const float scale0 = gShemState.scale;
    gShemZoom = 12;
    gShemScrollH.pos = 10;
    gShemScrollV.pos = 5;
    Draw(floor, SHEMVIEW_BALKA);
    // 60% larger in each direction; the line scroll of 5 shifts by 2 × 5 × 12 / 20 = 6 pixels.
    EXPECT_EQ(gShemState.rect.right - gShemState.rect.left, 1600 - 12 - 30 + 12);
    EXPECT_GT(gShemState.scale, scale0 * 1.55f);
    EXPECT_EQ(gShemState.rect.left, 15 - 12);
    EXPECT_EQ(gShemState.rect.top, 20 - 6);
}

TEST_F(SchemeTest, ElementsOnMissingNodesAreSkippedAndDamagedCoordinatesDoNotBreakTheDrawing) {
    SchemeFloor floor;
    floor.balka[0].endNode = 99;  // no such node
    floor.kolon[1].node = 0;
    floor.plita[1].C = 77;
    auto calls = Draw(floor, SHEMVIEW_ARMPLIT);
    EXPECT_EQ(Count(calls, "Rectangle"), 1);       // column 1 only
    EXPECT_FALSE(Has(calls, "MoveToEx 100 510"));  // beam 1 not drawn from node 1
    EXPECT_TRUE(Has(calls, "MoveToEx 461 510"));   // beam 2 is
    floor.uzel[5].x = 3.0e38f;
    floor.uzel[4].y = std::nanf("");
    calls = Draw(floor, SHEMVIEW_AXISHOR);
    EXPECT_EQ(gShemState.nUzel, 5);  // the node without coordinates is left out
    EXPECT_GT(Count(calls, "LineTo"), 10);
}

TEST_F(SchemeTest, AFloorAtTheLimitsIsDrawnQuickly) {
    // 500 nodes on a 25 × 20 grid, 500 beams, walls, columns, slabs and holes.
    SchemeFloor floor;
    floor.uzel.clear();
    for (int i = 0; i < 500; ++i) {
        UZEL n{};
        n.number = static_cast<std::int16_t>(i + 1);
        n.x = static_cast<float>(i % 25) * 3.0f;
        n.y = static_cast<float>(i / 25) * 3.0f;
        floor.uzel.push_back(n);
    }
    auto nodeAt = [](int col, int row) { return static_cast<std::int16_t>(row * 25 + col + 1); };
    floor.balka.assign(500, BALKA{});
    floor.stena.assign(500, STENA{});
    floor.kolon.assign(500, KOLON{});
    floor.plita.assign(500, PLITA{});
    floor.dira.assign(500, DIRA{});
    for (int i = 0; i < 500; ++i) {
        const int col = i % 24, row = (i / 24) % 19;
        floor.balka[i].number = static_cast<std::int16_t>(i + 1);
        floor.balka[i].startNode = nodeAt(col, row);
        floor.balka[i].endNode = nodeAt(24, row);  // runs through every node to the right edge
        floor.stena[i].number = static_cast<std::int16_t>(i + 1);
        floor.stena[i].startNode = nodeAt(col, row);
        floor.stena[i].endNode = nodeAt(col, 19);
        floor.kolon[i].number = static_cast<std::int16_t>(i + 1);
        floor.kolon[i].node = static_cast<std::int16_t>(i + 1);
        floor.kolon[i].hy = 400;
        PLITA& p = floor.plita[i];
        p.number = static_cast<std::int16_t>(i + 1);
        p.A = nodeAt(col, row + 1), p.B = nodeAt(col + 1, row + 1);
        p.C = nodeAt(col + 1, row), p.D = nodeAt(col, row);
        floor.dira[i].slab = p.number;
        floor.dira[i].dx = floor.dira[i].dy = 300;
    }
    for (int slot = 0; slot < kShemLayerCount; ++slot) gShemLayers[SHEMVIEW_ARMPLIT][slot] = 1;
    const auto start = std::chrono::steady_clock::now();
    const auto calls = Draw(floor, SHEMVIEW_ARMPLIT, 499);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_LT(ms, 1000);
    EXPECT_EQ(Count(calls, "Rectangle"), 500);
    EXPECT_EQ(CountText(calls, "Б500"), 1);
}
