// The device road of the legibility check: the text boxes of a recording device from its own
// extents (each character half its font's height wide), and the faults they show.
#include "tests/support/text_boxes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/cp1251.h"

namespace {

void Font(TextBoxDc& dc, int height, int escapement) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    dc.SelectFont(CreateFontIndirect(lf));
}

void Text(TextBoxDc& dc, int x, int y, const char* text) {
    dc.TextOut(x, y, text, static_cast<int>(std::strlen(text)));
}

TEST(TextBoxes, BoxesFollowTheAlignmentTheEscapementAndTheBlanks) {
    TextBoxDc dc;
    Font(dc, 20, 0);  // 10 units a character, ascent 16
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    Text(dc, 100, 200, "805");
    dc.SetTextAlign(TA_TOP | TA_LEFT);
    Text(dc, 100, 200, "  12");
    Font(dc, 20, 900);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    Text(dc, 50, 300, "335");
    ASSERT_EQ(dc.Boxes().size(), 3u);
    const DeviceTextBox& centred = dc.Boxes()[0];
    EXPECT_NEAR(centred.Left(), 85, 0.01);
    EXPECT_NEAR(centred.Right(), 115, 0.01);
    EXPECT_NEAR(centred.Top(), 184, 0.01);
    EXPECT_NEAR(centred.Bottom(), 200, 0.01);
    const DeviceTextBox& blanks = dc.Boxes()[1];  // the blanks before it take room only
    EXPECT_NEAR(blanks.Left(), 120, 0.01);
    EXPECT_NEAR(blanks.Right(), 140, 0.01);
    EXPECT_NEAR(blanks.Top(), 200, 0.01);
    EXPECT_NEAR(blanks.Bottom(), 216, 0.01);
    const DeviceTextBox& turned = dc.Boxes()[2];  // reads upward from its baseline's start
    EXPECT_NEAR(turned.Left(), 34, 0.01);
    EXPECT_NEAR(turned.Right(), 50, 0.01);
    EXPECT_NEAR(turned.Top(), 270, 0.01);
    EXPECT_NEAR(turned.Bottom(), 300, 0.01);
}

TEST(TextBoxes, FaultsOfTextsOverTextsAcrossTheFrameAndInTheTitleBlock) {
    const RECT frame{0, 0, 1000, 700};
    const struct {
        const char* what;
        std::function<void(TextBoxDc&)> draw;
        std::vector<std::string> faults;  // a piece of each fault, in order
    } cases[] = {
        {"apart",
         [](TextBoxDc& dc) {
             Text(dc, 100, 100, "805");
             Text(dc, 140, 100, "805");
         },
         {}},
        {"run together",
         [](TextBoxDc& dc) {
             Text(dc, 100, 100, "805");
             Text(dc, 120, 100, "805");
         },
         {"'805' at (100, 116) over '805' at (120, 116)"}},
        {"one text twice",
         [](TextBoxDc& dc) {
             Text(dc, 100, 100, "805");
             Text(dc, 100, 100, "805");
         },
         {}},
        {"past the frame",
         [](TextBoxDc& dc) { Text(dc, 980, 100, "Примечание"); },
         {"crosses the frame"}},
        {"below the frame", [](TextBoxDc& dc) { Text(dc, 500, 702, "Копировал"); }, {}},
        {"in the title block",
         [](TextBoxDc& dc) {
             RECT cell{300, 500, 1000, 700};
             dc.DrawText("1", 1, &cell, DT_CENTER | DT_SINGLELINE);
             Text(dc, 280, 600, "Примечание");
         },
         {"enters the title block"}},
        {"a cell's text wider than its cell",
         [](TextBoxDc& dc) {
             RECT cell{300, 500, 340, 520};
             dc.DrawText("Изображение", -1, &cell, DT_LEFT | DT_SINGLELINE);
         },
         {"wider than its cell"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextBoxDc dc;
        Font(dc, 20, 0);
        dc.SetTextAlign(TA_TOP | TA_LEFT);
        c.draw(dc);
        const std::vector<std::string> faults =
            DeviceLegibilityFaults("s", dc.Boxes(), frame, 1, true);
        ASSERT_EQ(faults.size(), c.faults.size()) << (faults.empty() ? "" : faults[0]);
        for (size_t i = 0; i < faults.size(); ++i)
            EXPECT_NE(faults[i].find(c.faults[i]), std::string::npos) << faults[i];
    }
}

}  // namespace
