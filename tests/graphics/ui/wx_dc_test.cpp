// The wx device context: painting into a memory picture under the display, saved as PNG.
#include "platform/wx/wx_dc.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "../sample_sheet.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "platform/cp1251.h"
#include "tests/support/tree_folders.h"
#include "tests/support/ui/window_kit.h"

namespace {

bool IsInk(COLORREF c) { return ColorRed(c) + ColorGreen(c) + ColorBlue(c) < 3 * 128; }

// Counts the dark pixels in the rectangle [left, right) × [top, bottom).
int InkIn(WxBitmapDc& dc, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) n += IsInk(dc.PixelAt(x, y)) ? 1 : 0;
    }
    return n;
}

DcFont Font(int height, int escapement = 0, const char* face = "Arial Cyr") {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = lf.lfOrientation = escapement;
    strncpy(lf.lfFaceName, face, sizeof(lf.lfFaceName) - 1);
    return CreateFontIndirect(lf);
}

std::string ScratchPng(const std::string& name) {
    std::filesystem::path dir = BuildFolder() / "test_scratch" / "graphics_ui";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

}  // namespace

TEST(WxDc, PaintsTheSampleSheetIntoAPng) {
    gDraw = DRAWSTATE{};
    gDraw.textH1 = 45;
    gDraw.unitsPerMm = 10;
    MakeDrawPens(0);
    WxBitmapDc dc(2100, 2970);
    dc.SelectPen(gDraw.pens.pen2);
    dc.SelectFont(Font(-40));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    DrawSampleSheet(&dc);
    MakeDrawPens(1);
    // The frame's left side at x = 200 and the dashed line at y = 300 are painted.
    EXPECT_GT(InkIn(dc, 198, 1000, 203, 1100), 100);
    EXPECT_GT(InkIn(dc, 300, 298, 900, 303), 200);
    EXPECT_EQ(InkIn(dc, 1200, 2300, 1400, 2400), 0);  // an empty part of the sheet
    // The centred title stands over its point, on the baseline.
    EXPECT_GT(InkIn(dc, 850, 1960, 1150, 2000), 50);
    EXPECT_EQ(InkIn(dc, 850, 2012, 1150, 2050), 0);

    std::string path = ScratchPng("sample_sheet.png");
    std::filesystem::remove(path);
    ASSERT_TRUE(dc.SavePng(path));
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetWidth(), 2100);
    EXPECT_EQ(image.GetHeight(), 2970);
    EXPECT_LT(image.GetRed(200, 1050), 128);
    // Painting goes on after the save.
    dc.FillRect(RECT{1200, 2300, 1300, 2400}, CreateSolidBrush(kColorBlack));
    EXPECT_GT(InkIn(dc, 1200, 2300, 1300, 2400), 9000);
}

TEST(WxDc, TextAlignmentPlacesTheReferencePoint) {
    WxBitmapDc dc(400, 400);
    dc.SelectFont(Font(-40));
    dc.SetBkMode(TRANSPARENT);
    const std::string h = Utf8ToCp1251("НН");
    struct Case {
        unsigned align;
        RECT inkAt;    // where the letters must stand
        RECT emptyAt;  // and where nothing may be
    } cases[] = {
        {TA_LEFT | TA_BASELINE, {200, 165, 260, 199}, {150, 205, 400, 260}},
        {TA_LEFT | TA_TOP, {200, 205, 260, 235}, {150, 150, 400, 198}},
        {TA_RIGHT | TA_BASELINE, {140, 165, 198, 199}, {202, 150, 400, 260}},
        {TA_CENTER | TA_BASELINE, {175, 165, 225, 199}, {100, 205, 300, 260}},
    };
    for (const Case& c : cases) {
        dc.FillRect(RECT{0, 0, 400, 400}, CreateSolidBrush(kColorWhite));
        dc.SetTextAlign(c.align);
        dc.TextOut(200, 200, h.c_str(), static_cast<int>(h.size()));
        EXPECT_GT(InkIn(dc, c.inkAt.left, c.inkAt.top, c.inkAt.right, c.inkAt.bottom), 40)
            << c.align;
        EXPECT_EQ(InkIn(dc, c.emptyAt.left, c.emptyAt.top, c.emptyAt.right, c.emptyAt.bottom), 0)
            << c.align;
    }
}

TEST(WxDc, EscapementTurnsTheTextCounterClockwise) {
    WxBitmapDc dc(400, 400);
    dc.SelectFont(Font(-40, 900));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.TextOut(200, 300, "HHHH", 4);
    // Reading upward from the point, the letters left of the vertical baseline.
    EXPECT_GT(InkIn(dc, 165, 150, 199, 300), 200);
    EXPECT_EQ(InkIn(dc, 205, 0, 400, 400), 0);
    EXPECT_EQ(InkIn(dc, 0, 305, 400, 400), 0);
}

TEST(WxDc, MeasuresTextsAndTheTerminatingCharacterAsABlank) {
    WxBitmapDc dc(100, 100);
    dc.SelectFont(Font(-40));
    SIZE ab = dc.GetTextExtentPoint32("ab", 2);
    SIZE blank = dc.GetTextExtentPoint32(" ", 1);
    EXPECT_GT(ab.cx, 20);
    EXPECT_GE(ab.cy, 40);
    EXPECT_NEAR(TextWidthWithTerminator(dc, "ab"), ab.cx + blank.cx, 1);
    TEXTMETRIC tm = dc.GetTextMetrics();
    EXPECT_GE(tm.tmHeight, 40);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 100);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    // A larger font measures larger.
    dc.SelectFont(Font(-80));
    EXPECT_GT(dc.GetTextExtentPoint32("ab", 2).cx, ab.cx * 3 / 2);
}

TEST(WxDc, DrawTextBreaksWordsAndClipsToTheRectangle) {
    WxBitmapDc dc(400, 400);
    dc.SelectFont(Font(-20));
    dc.SetBkMode(TRANSPARENT);
    RECT box{100, 100, 200, 150};
    RECT measured = box;
    const char* text = "word word word word word word word word";
    int lines = dc.DrawText(text, -1, &measured, DT_WORDBREAK | DT_CALCRECT);
    const int lineHeight = dc.GetTextMetrics().tmHeight;
    EXPECT_GE(lines, 3 * lineHeight);  // more lines than the box holds
    EXPECT_LE(measured.right, 200);
    EXPECT_EQ(InkIn(dc, 0, 0, 400, 400), 0);  // measuring paints nothing
    dc.DrawText(text, -1, &box, DT_WORDBREAK | DT_CENTER);
    EXPECT_GT(InkIn(dc, 100, 100, 200, 150), 50);
    EXPECT_EQ(InkIn(dc, 0, 150, 400, 400), 0);  // clipped below the box
    EXPECT_EQ(InkIn(dc, 0, 0, 99, 400), 0);
    // Without clipping the lines run on below.
    dc.DrawText(text, -1, &box, DT_WORDBREAK | DT_NOCLIP);
    EXPECT_GT(InkIn(dc, 100, 152, 200, 400), 20);
}

TEST(WxDc, RegionsFillWithHolesAndClip) {
    WxBitmapDc dc(200, 200);
    DcRegion wall =
        CombineRgn(CreateRectRgn(20, 20, 180, 180), CreateEllipticRgn(60, 60, 140, 140), RGN_DIFF);
    dc.FillRgn(wall, CreateSolidBrush(kColorBlack));
    EXPECT_TRUE(IsInk(dc.PixelAt(30, 30)));
    EXPECT_FALSE(IsInk(dc.PixelAt(100, 100)));  // the hole
    EXPECT_FALSE(IsInk(dc.PixelAt(10, 10)));    // outside
    POINT tri[] = {{0, 199}, {40, 199}, {0, 160}};
    dc.FillRgn(CreatePolygonRgn(tri, 3, WINDING), CreateSolidBrush(kColorBlack));
    EXPECT_TRUE(IsInk(dc.PixelAt(5, 195)));
    EXPECT_FALSE(IsInk(dc.PixelAt(15, 162)));
    // A clipping region keeps a line inside it.
    DcRegion clip = CreateRectRgn(0, 0, 100, 200);
    dc.SelectClipRgn(&clip);
    dc.SelectPen(CreatePen(PS_SOLID, 3, kColorBlack));
    dc.MoveToEx(0, 10);
    dc.LineTo(199, 10);
    dc.SelectClipRgn(nullptr);
    EXPECT_TRUE(IsInk(dc.PixelAt(50, 10)));
    EXPECT_FALSE(IsInk(dc.PixelAt(150, 10)));
}

TEST(WxDc, BrushesPensAndSymbols) {
    gDraw = DRAWSTATE{};
    MakeDrawPens(0);
    WxBitmapDc dc(300, 300);
    // The concrete pattern and the hatch fill polygons partly.
    POINT square[] = {{10, 10}, {110, 10}, {110, 110}, {10, 110}};
    dc.SelectBrush(gDraw.pens.brushPattern);
    dc.SelectPen(gDraw.pens.pen1);
    dc.Polygon(square, 4);
    int pattern = InkIn(dc, 20, 20, 100, 100);
    EXPECT_GT(pattern, 100);
    EXPECT_LT(pattern, 80 * 80 / 2);
    POINT second[] = {{150, 10}, {250, 10}, {250, 110}, {150, 110}};
    dc.SelectBrush(gDraw.pens.brushHatch);
    dc.Polygon(second, 4);
    int hatch = InkIn(dc, 160, 20, 240, 100);
    EXPECT_GT(hatch, 100);
    EXPECT_LT(hatch, 80 * 80 / 2);
    // A white inside-frame pen stays within the figure's box.
    dc.FillRect(RECT{0, 150, 300, 300}, CreateSolidBrush(kColorBlack));
    dc.SelectPen(gDraw.pens.penWhite4);
    dc.SelectBrush(CreateSolidBrush(kColorBlack));
    dc.Rectangle(50, 200, 150, 280);
    EXPECT_FALSE(IsInk(dc.PixelAt(51, 240)));
    EXPECT_TRUE(IsInk(dc.PixelAt(47, 240)));
    // An arc from 0 to 90 degrees stays in the upper right quarter.
    dc.FillRect(RECT{0, 0, 300, 300}, CreateSolidBrush(kColorWhite));
    dc.SelectPen(gDraw.pens.pen2);
    dc.Arc(100, 100, 200, 200, 200, 150, 150, 100);
    EXPECT_GT(InkIn(dc, 150, 95, 205, 150), 30);
    EXPECT_EQ(InkIn(dc, 95, 155, 205, 205), 0);
    EXPECT_EQ(InkIn(dc, 95, 95, 145, 150), 0);
    // The diameter sign of the Symbol face.
    dc.SelectFont(Font(-40, 0, "Symbol"));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(20, 220, "\xC6", 1);
    EXPECT_GT(InkIn(dc, 20, 220, 60, 260), 30);
    MakeDrawPens(1);
}

TEST(WxDc, AnEllipticArcRunsBetweenThePointsItsRaysMeet) {
    // Box 400 × 100 about (250, 150); the rays go through the ellipse's points of the parameters
    // 45 and 135 degrees: (391, 115) and (109, 115). The arc runs between those points, over the
    // top; the point of parameter 25 degrees (431, 129) lies before the start.
    WxBitmapDc dc(500, 300);
    dc.SelectPen(CreatePen(PS_SOLID, 3, kColorBlack));
    dc.Arc(50, 100, 450, 200, 391, 115, 109, 115);
    EXPECT_GT(InkIn(dc, 245, 95, 255, 106), 5);   // the top of the ellipse
    EXPECT_GT(InkIn(dc, 380, 108, 390, 122), 5);  // just after the start
    EXPECT_EQ(InkIn(dc, 420, 120, 445, 140), 0);  // before the start
    EXPECT_EQ(InkIn(dc, 55, 120, 80, 140), 0);    // past the end
    // The same through the drawing primitive, which gives the rays by those parameters.
    dc.FillRect(RECT{0, 0, 500, 300}, CreateSolidBrush(kColorWhite));
    DrawEllipseArc(&dc, 250, 150, 45, 135, 200, 50);
    EXPECT_GT(InkIn(dc, 245, 95, 255, 106), 5);
    EXPECT_EQ(InkIn(dc, 420, 120, 445, 140), 0);
    EXPECT_EQ(InkIn(dc, 55, 120, 80, 140), 0);
}

TEST(WxDc, APrinterContextReportsItsTechnologyAndPaper) {
    wxBitmap bitmap(300, 200, 24);
    wxMemoryDC memory(bitmap);
    {
        WxDc dc(memory, DT_RASPRINTER);
        EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 300);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 300);  // no paper told: the printable area
        dc.SetDeviceCap(PHYSICALWIDTH, 320);
        dc.SetDeviceCap(PHYSICALOFFSETX, 10);
        dc.SetDeviceCap(LOGPIXELSX, 300);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 320);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 10);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
        EXPECT_EQ(dc.GetDeviceCaps(12345), 0);
        dc.SelectPen(CreatePen(PS_SOLID, 1, kColorBlack));
        dc.MoveToEx(0, 100);
        dc.LineTo(300, 100);
    }
    memory.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    EXPECT_LT(image.GetRed(150, 100), 128);
}
