// The quarter-turned device of sheets printed across the paper, and the safe names of the sheets'
// DXF files.
#include "output/rotated_dc.h"

#include <gtest/gtest.h>

#include "graphics/dxf_file.h"
#include "platform/testing/recording_dc.h"
#include "sheet_support.h"

namespace {

// A4 portrait paper at 300 dpi with uneven offsets.
void Paper(RecordingDc& dc) { SetPrinterCaps(dc, 2480, 3507, 2400, 3400, 30, 40, 300, 600); }

}  // namespace

TEST(RotatedDc, TheTurnedPageIsThePaperSeenAcross) {
    RecordingDc paper;
    Paper(paper);
    RotatedDc dc(paper);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 3400);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 2400);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 3507);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 2480);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    // The page's left margin is the paper's bottom margin, its top margin the paper's left one.
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 3507 - 3400 - 40);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 30);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    // Corners: the page's top left is the paper's bottom left; its top right the paper's top left.
    EXPECT_EQ(dc.ToPaper(0, 0), (POINT{0, 3400}));
    EXPECT_EQ(dc.ToPaper(3400, 0), (POINT{0, 0}));
    EXPECT_EQ(dc.ToPaper(3400, 2400), (POINT{2400, 0}));
    // Lines, rectangles and texts land turned; a text's angle is 90 degrees more.
    paper.Clear();
    dc.MoveToEx(100, 200);
    dc.LineTo(300, 200);
    dc.Rectangle(10, 20, 110, 70);
    LOGFONT lf;
    lf.lfHeight = 40;
    lf.lfEscapement = lf.lfOrientation = 900;
    dc.SelectFont(CreateFontIndirect(lf));
    dc.TextOut(500, 600, "A", 1);
    EXPECT_EQ(paper.Calls(),
              (std::vector<std::string>{
                  "MoveToEx 200 3300", "LineTo 200 3100", "Rectangle 20 3290 70 3390",
                  "SelectFont 40 0 1800 1800 400 \"\"", "TextOut 600 2900 \"A\""}));
    // The font the page sees is the one it chose.
    EXPECT_EQ(dc.CurrentFont().logFont.lfEscapement, 900);
    POINT before;
    dc.MoveToEx(7, 8, &before);
    EXPECT_EQ(before, (POINT{300, 200}));
}

TEST(RotatedDc, TextInARectangleIsLaidOutOnThePageAndClippedToIt) {
    RecordingDc paper;
    Paper(paper);
    RotatedDc dc(paper);
    paper.Clear();
    RECT r{100, 100, 400, 150};
    dc.DrawText("ab", 2, &r, DT_CENTER);
    const auto clips = paper.CallsNamed("SelectClipRgn");
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0], "SelectClipRgn rect 100 3000 150 3300");
    // Centred across the turned rectangle: the line starts (300 - 2 x 10) / 2 in from its left.
    const auto texts = paper.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "TextOut 100 " + std::to_string(3400 - 240) + " \"ab\"");
    // The clipping and the alignment of the caller come back.
    EXPECT_EQ(paper.Calls().back(), "RestoreDC 1");
}

TEST(SafeFileStem, AProjectNameCannotLeaveTheOutputFolder) {
    struct Case {
        const char* name;
        const char* safe;
    };
    for (const Case c :
         {Case{"House", "House"}, Case{"../up", ".__up"}, Case{"a/b\\c:d", "a_b_c_d"},
          Case{"x\ty\x7F", "x_y_"}, Case{"", "_"}, Case{"a...b", "a._.b"}}) {
        EXPECT_EQ(SafeFileStem(c.name), c.safe) << c.name;
    }
    EXPECT_EQ(DxfFilePath("/out/..x.F95", false, 3), "/out/3KG_._x.DXF");
}
