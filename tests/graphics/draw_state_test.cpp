// The drawing state: defaults, the pen set, the layer and width selectors.
#include "graphics/draw_state.h"

#include <gtest/gtest.h>

#include <cstring>

// Checks the shared drawing state through the global gDraw and its selector functions. A fresh
// DRAWSTATE gives the defaults, while the other tests set a colour, layer or width and read it
// back. The pen set is built from the colour current at the time of the call, so SetDrawColor has
// to come before MakeDrawPens. Tests that change gDraw put back a plain value at their end,
// because the next test sees the same object.
TEST(DrawState, DefaultsOfTheDxfSettings) {
    DRAWSTATE d;
    EXPECT_EQ(d.color, 0u);
    EXPECT_STREQ(d.dxfFont, "Romans.shx");
    EXPECT_DOUBLE_EQ(d.dxfTextHeight, 2.5);
    EXPECT_DOUBLE_EQ(d.dxfWidthFactor, 0.7);
    EXPECT_DOUBLE_EQ(d.dxfOblique, 15.0);
    const float widths[6] = {0.0f, 0.25f, 0.03f, 0.06f, 0.5f, 0.4f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.dxfWidths[i], widths[i]) << i;
    EXPECT_STREQ(d.font.lfFaceName, "Arial Cyr");
    EXPECT_STREQ(d.fontSymbol.lfFaceName, "Symbol");
    EXPECT_EQ(d.dxfFile, nullptr);
}

TEST(DrawState, MakeDrawPensBuildsTheSetInTheDrawingColourAndDeletesIt) {
    SetDrawColor(MakeColor(10, 20, 30));
    EXPECT_EQ(GetDrawColor(), MakeColor(10, 20, 30));
    MakeDrawPens(0);
    // A reference, not a copy, so the checks after MakeDrawPens(1) see the emptied set.
    const DRAWPENS& p = gDraw.pens;
    const COLORREF c = MakeColor(10, 20, 30);
    EXPECT_EQ(p.penDot, CreatePen(PS_DOT, 1, c));
    EXPECT_EQ(p.penDash, CreatePen(PS_DASH, 1, c));
    EXPECT_EQ(p.penDashDot, CreatePen(PS_DASHDOT, 1, c));
    const DcPen* solid[] = {&p.pen1, &p.pen2, &p.pen3, &p.pen4, &p.pen6, &p.pen8};
    // Runs parallel to solid: the pen at index 4 is pen6, so its width is 6, not 5.
    const int widths[] = {1, 2, 3, 4, 6, 8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(*solid[i], CreatePen(PS_SOLID, widths[i], c)) << i;
    EXPECT_EQ(p.penWhite1, CreatePen(PS_INSIDEFRAME, 1, kColorWhite));
    EXPECT_EQ(p.penWhite2, CreatePen(PS_INSIDEFRAME, 2, kColorWhite));
    EXPECT_EQ(p.penWhite4, CreatePen(PS_INSIDEFRAME, 4, kColorWhite));
    EXPECT_EQ(p.brushWhite, CreateSolidBrush(kColorWhite));
    EXPECT_EQ(p.brushColor, CreateSolidBrush(c));
    EXPECT_EQ(p.brushHatch, CreateHatchBrush(HS_BDIAGONAL, c));
    ASSERT_EQ(p.brushPattern.style, BS_PATTERN);
    // Stops the test here if there is no bitmap, since the comparison below dereferences the
    // pointer.
    ASSERT_TRUE(p.brushPattern.pattern);
    EXPECT_EQ(*p.brushPattern.pattern, PatternBitmap260());

    MakeDrawPens(1);
    EXPECT_EQ(p.pen2.style, PS_NULL);
    EXPECT_EQ(p.brushPattern.style, BS_NULL);
    EXPECT_FALSE(p.brushPattern.pattern);
    SetDrawColor(kColorBlack);
}

TEST(DrawState, LayerNamesFollowTheIndex) {
    const char* names[kLayerCount] = {"Ramka",    "Dimension",     "Vynoski", "Beton",
                                      "Armatura", "Specification", "Detail",  "Detail_T",
                                      "Report",   "Axis",          "Text",    "Karkas",
                                      "Karkas_T", "Setka",         "Setka_T"};
    for (int16_t i = 0; i < kLayerCount; ++i) {
        SetDxfLayer(i);
        EXPECT_EQ(gDraw.dxfLayer, i);
        EXPECT_STREQ(GetDxfLayerName(), names[i]) << i;
    }
    // Index 15 is one past the last name in the table and falls back to layer "0".
    SetDxfLayer(15);
    EXPECT_STREQ(GetDxfLayerName(), "0");
    SetDxfLayer(LAYER_RAMKA);
}

TEST(DrawState, WidthSelector) {
    // The selector takes the width itself, not its index: entry 4 holds 0.5.
    SetDxfWidth(gDraw.dxfWidths[4]);
    EXPECT_EQ(GetDxfWidth(), 0.5f);
    SetDxfWidth(0.0f);
}
