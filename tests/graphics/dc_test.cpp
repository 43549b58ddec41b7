// The device-context objects, the DrawText layout and the recording device context.
#include "platform/dc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/testing/recording_dc.h"

// The combined region comes back as a new value and outer stays the same 10 × 10 square, so each
// check below starts from it again.
TEST(DcObjects, RegionsCombineAndBound) {
    DcRegion outer = CreateRectRgn(10, 10, 0, 0);  // corners in any order
    EXPECT_EQ(outer.Bounds(), (RECT{0, 0, 10, 10}));
    POINT tri[] = {{20, 0}, {30, 5}, {25, 15}};
    DcRegion poly = CreatePolygonRgn(tri, 3, WINDING);
    EXPECT_EQ(poly.Bounds(), (RECT{20, 0, 30, 15}));
    EXPECT_EQ(CombineRgn(outer, poly, RGN_OR).Bounds(), (RECT{0, 0, 30, 15}));
    // The ellipse lies wholly inside the square, so cutting it out makes a hole and leaves the
    // bounds alone.
    EXPECT_EQ(CombineRgn(outer, CreateEllipticRgn(2, 2, 4, 4), RGN_DIFF).Bounds(), outer.Bounds());
    EXPECT_EQ(CombineRgn(outer, CreateRectRgn(5, 5, 20, 20), RGN_AND).Bounds(),
              (RECT{5, 5, 10, 10}));
    // Two points enclose no area: the result is the empty region, not a degenerate polygon.
    EXPECT_EQ(CreatePolygonRgn(tri, 2, WINDING).kind, DcRegion::Kind::Empty);
    EXPECT_EQ(CombineRgn(outer, poly, RGN_COPY), outer);
}

TEST(RecordingDc, RecordsCallsWithTheirArguments) {
    RecordingDc dc;
    // Each selecting call returns what it replaces, so these two checks also pin the defaults of a
    // fresh device: a solid black pen of width 1 and left, top alignment.
    DcPen old = dc.SelectPen(CreatePen(PS_SOLID, 2, MakeColor(255, 0, 0)));
    EXPECT_EQ(old, CreatePen(PS_SOLID, 1, kColorBlack));
    EXPECT_EQ(dc.SetTextAlign(TA_CENTER | TA_BASELINE), TA_LEFT | TA_TOP);
    dc.MoveToEx(1, 2);
    dc.LineTo(3, 4);
    POINT pts[] = {{0, 0}, {5, 0}, {5, 5}};
    dc.Polyline(pts, 3);
    dc.TextOut(7, 8, "abc", 3);
    dc.SelectBrush(CreateHatchBrush(HS_BDIAGONAL, kColorBlack));
    dc.FillRgn(CombineRgn(CreateRectRgn(0, 0, 4, 4), CreateEllipticRgn(1, 1, 2, 2), RGN_DIFF),
               CreateSolidBrush(kColorWhite));
    // Constants are recorded as numbers: 30 is TA_CENTER | TA_BASELINE (6 + 24), and red prints as
    // 0000FF because it sits in the lowest byte. A combined region prints as its two operands with
    // the mode between them, here 4 for RGN_DIFF.
    const std::vector<std::string> expected = {
        "SelectPen 0 2 0000FF",   "SetTextAlign 30",
        "MoveToEx 1 2",           "LineTo 3 4",
        "Polyline 0 0 5 0 5 5",   "TextOut 7 8 \"abc\"",
        "SelectBrush 2 000000 3", "FillRgn (rect 0 0 4 4 4 ellipse 1 1 2 2) 0 FFFFFF"};
    EXPECT_EQ(dc.Calls(), expected);
    EXPECT_EQ(dc.CallsNamed("LineTo"), std::vector<std::string>{"LineTo 3 4"});
}

TEST(RecordingDc, SaveAndRestoreBringBackTheSelection) {
    RecordingDc dc;
    int level = dc.SaveDC();
    dc.SelectPen(CreatePen(PS_DOT, 1, kColorBlack));
    dc.SetBkMode(TRANSPARENT);
    // Restoring to the saved level also takes it off the stack, which is why the relative restore
    // below must fail.
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.CurrentPen(), CreatePen(PS_SOLID, 1, kColorBlack));
    EXPECT_FALSE(dc.RestoreDC(-1));  // nothing saved any more
}

TEST(RecordingDc, MeasuresFromTheFontHeight) {
    RecordingDc dc;
    LOGFONT lf;
    // A negative height is the character height itself; the device takes half of it as the width
    // of each character.
    lf.lfHeight = -30;
    dc.SelectFont(CreateFontIndirect(lf));
    EXPECT_EQ(dc.GetTextExtentPoint32("abcd", 4).cx, 60);  // 15 a character
    // The terminating character measures as one more blank.
    EXPECT_EQ(TextWidthWithTerminator(dc, "abcd"), 75);
    EXPECT_EQ(dc.GetTextMetrics().tmHeight, 30);
}

// Measured by the drawing face, each character takes its own width: narrow letters and points
// less than half the height, wide ones more, on an em of the cell height / 1.15, the character
// height itself, or the average width set.
TEST(RecordingDc, MeasuresByTheDrawingFaceWhenAsked) {
    // Four equal letters measure 18, which is no multiple of 4, so fractional widths are summed
    // before rounding. In the "Лист" rows a height of 23 gives an em of 23 / 1.15 = 20.
    const struct {
        const char* text;  // CP1251
        int height, width;
        int cx;
    } cases[] = {
        {"\xca\xee\xeb.\xf3\xf7", 12, 0, 32},  // "Кол.уч": 6 of 12 would be 36
        {"\xb9 \xe4\xee\xea.", 12, 0, 34},      // "№ док."
        {"iiii", -20, 0, 18},
        {"WWWW", -20, 0, 76},
        {"\xcb\xe8\xf1\xf2", 23, 0, 44},  // "Лист"
        {"\xcb\xe8\xf1\xf2", 23, 9, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingDc dc;
        LOGFONT lf;
        lf.lfHeight = c.height;
        lf.lfWidth = c.width;
        dc.SelectFont(CreateFontIndirect(lf));
        const int n = static_cast<int>(std::strlen(c.text));
        // Until the drawing face is asked for, every character counts the same width.
        const int fixed = dc.GetTextExtentPoint32(c.text, n).cx;
        EXPECT_EQ(fixed, n * dc.CharWidth());
        dc.MeasureByDrawingFace(true);
        const SIZE size = dc.GetTextExtentPoint32(c.text, n);
        EXPECT_EQ(size.cx, c.cx);
        EXPECT_EQ(size.cy, std::abs(c.height));
        EXPECT_EQ(dc.GetTextExtentPoint32(c.text, 0).cx, 0);
    }
}

TEST(DrawTextLayout, BreaksAtWordsAlignsAndMeasures) {
    RecordingDc dc;  // 10 units a character, lines 20 apart
    // A width of 75 holds seven characters, so "one two" (70) fits and "three" wraps. Centring
    // truncates: (75 − 70) / 2 gives 2 and (75 − 50) / 2 gives 12. A word wider than the rectangle
    // stays whole, and an empty text still makes one line.
    struct Case {
        const char* text;
        unsigned format;
        RECT rect;
        std::vector<std::string> lines;  // "x y text"
    } cases[] = {
        {"one two three", DT_WORDBREAK, {0, 0, 75, 100}, {"0 0 one two", "0 20 three"}},
        {"one two three",
         DT_WORDBREAK | DT_CENTER,
         {0, 0, 75, 100},
         {"2 0 one two", "12 20 three"}},
        {"one two three", 0, {0, 0, 75, 100}, {"0 0 one two three"}},
        {"longword x", DT_WORDBREAK, {0, 0, 30, 100}, {"0 0 longword", "0 20 x"}},
        {"a\r\nb", DT_RIGHT, {0, 0, 50, 100}, {"40 0 a", "40 20 b"}},
        {"mid", DT_SINGLELINE | DT_VCENTER | DT_CENTER, {0, 0, 50, 40}, {"10 10 mid"}},
        {"", 0, {0, 0, 50, 40}, {"0 0 "}},
    };
    for (const Case& c : cases) {
        int height = 0;
        auto lines = LayoutDrawText(dc, c.text, -1, c.rect, c.format, &height);
        std::vector<std::string> got;
        for (const auto& l : lines) {
            // Start and count index the original text, so the blank at a break and the "\r\n" pair
            // belong to no line.
            got.push_back(std::to_string(l.x) + " " + std::to_string(l.y) + " " +
                          std::string(c.text + l.start, l.count));
        }
        EXPECT_EQ(got, c.lines) << c.text;
        EXPECT_EQ(height, 20 * static_cast<int>(c.lines.size())) << c.text;
    }
}

TEST(DrawTextLayout, CalcRectMeasuresWithoutDrawing) {
    RecordingDc dc;
    RECT r{5, 5, 80, 100};
    // The rectangle is input and output: its width of 75 sets the breaks, then it shrinks to the
    // widest line, 5 + 70 = 75, and to two lines, 5 + 40 = 45.
    EXPECT_EQ(dc.DrawText("one two three", -1, &r, DT_WORDBREAK | DT_CALCRECT), 40);
    EXPECT_EQ(r, (RECT{5, 5, 75, 45}));
    EXPECT_TRUE(dc.Calls().empty());
}
