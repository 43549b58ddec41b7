// The device road of the legibility check: the text boxes of a recording device from its own
// extents (each character half its font's height wide), and the faults they show.
#include "tests/support/text_boxes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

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

namespace {

// The rules that need the lines and the millimetres: 4 device units a millimetre, so the core
// stands 1 unit in from the ends and 0.8 from the foot and the top, 4 units of a line strike a
// text and values 2 units apart run together. Texts of height 20 (10 units a character, ascent
// 16) from their top left corner.
TEST(TextBoxes, LinesThroughTextsAndValuesRunTogether) {
    const RECT frame{0, 0, 1000, 700};
    const auto line = [](TextBoxDc& dc, int x1, int y1, int x2, int y2) {
        dc.MoveToEx(x1, y1);
        dc.LineTo(x2, y2);
    };
    const struct {
        const char* what;
        std::function<void(TextBoxDc&)> draw;
        std::vector<std::string> faults;  // a piece of each fault's key, in order
    } cases[] = {
        {"a leader through a value",
         [&](TextBoxDc& dc) {
             Text(dc, 100, 100, "805");
             line(dc, 90, 108, 140, 108);
         },
         {"'805' struck by a line"}},
        {"a leader that ends at the box",
         [&](TextBoxDc& dc) {
             Text(dc, 100, 100, "805");
             line(dc, 80, 90, 100, 100);
         },
         {}},
        {"a shelf under the foot",
         [&](TextBoxDc& dc) {
             Text(dc, 100, 100, "805");
             dc.Rectangle(95, 116, 140, 150);
         },
         {}},
        {"a bubble round its number",
         [&](TextBoxDc& dc) {
             Text(dc, 100, 100, "3");
             dc.Ellipse(90, 93, 120, 123);
         },
         {}},
        {"a circle through a number",
         [&](TextBoxDc& dc) {
             Text(dc, 100, 100, "3");
             dc.Ellipse(101, 104, 109, 112);
         },
         {"'3' struck by a line"}},
        {"an arc through a number",
         [&](TextBoxDc& dc) {
             Text(dc, 100, 100, "805");
             dc.Arc(104, 104, 126, 140, 126, 122, 104, 122);  // the upper half, through the text
         },
         {"'805' struck by a line"}},
        {"a line of a pen that draws nothing",
         [&](TextBoxDc& dc) {
             Text(dc, 100, 100, "805");
             dc.SelectPen(DcPen{});
             line(dc, 90, 108, 140, 108);
         },
         {}},
        {"the frame past a text beside it",
         [&](TextBoxDc& dc) {
             Text(dc, 970, 100, "805");
             dc.Rectangle(0, 0, 1000, 700);
         },
         {}},
        {"values run together",
         [&](TextBoxDc& dc) {
             Text(dc, 100, 100, "805");
             Text(dc, 131, 100, "200");
         },
         {"'805' runs into '200'"}},
        {"values apart",
         [&](TextBoxDc& dc) {
             Text(dc, 100, 100, "805");
             Text(dc, 134, 100, "200");
         },
         {}},
        {"a word before a value",
         [&](TextBoxDc& dc) {
             Text(dc, 100, 100, "AB");
             Text(dc, 121, 100, "200");
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextBoxDc dc;
        Font(dc, 20, 0);
        dc.SetTextAlign(TA_TOP | TA_LEFT);
        dc.SelectPen(DcPen{PS_SOLID, 1, kColorBlack});
        c.draw(dc);
        const std::vector<DeviceFault> faults = DeviceSheetFaults(dc, frame, 4, 1);
        ASSERT_EQ(faults.size(), c.faults.size()) << (faults.empty() ? "" : faults[0].what);
        for (size_t i = 0; i < faults.size(); ++i)
            EXPECT_NE(faults[i].key.find(c.faults[i]), std::string::npos) << faults[i].key;
    }
}

// With the margin columns, the texts wholly beside the frame are theirs; one that crosses the
// frame still does.
TEST(TextBoxes, TheMarginColumnsStandBesideTheFrame) {
    const RECT frame{100, 0, 1000, 700};
    TextBoxDc dc;
    Font(dc, 20, 0);
    dc.SetTextAlign(TA_TOP | TA_LEFT);
    Text(dc, 20, 300, "Inv");
    Text(dc, 90, 400, "B1");
    for (const bool margin : {false, true}) {
        SCOPED_TRACE(margin);
        const std::vector<DeviceFault> faults = DeviceSheetFaults(dc, frame, 4, 1, false, margin);
        std::vector<std::string> keys;
        for (const DeviceFault& f : faults) keys.push_back(f.key);
        std::vector<std::string> expected = {"'B1' crosses the frame"};
        if (!margin) expected.insert(expected.begin(), "'Inv' crosses the frame");
        EXPECT_EQ(keys, expected);
    }
}

// The list of open faults: written from what a check found, then held against it: the same
// passes, a fault it lacks and a listed one no longer found are reported; another check's and
// another set's lines stay.
TEST(TextBoxes, TheOpenFaultsAreWrittenAndHeldAgainstWhatIsFound) {
    const std::string path = testing::TempDir() + "open_faults_test.txt";
    {
        std::ofstream(path) << "# the head\nlegibility\tfloor A4 KZH\ttop\t'805' over '805'\n"
                            << "screen\tother A4 KZH\ttop\t'5' over '6'\n";
    }
    const std::set<std::string> sets = {"floor A4 KZH"};
    const std::vector<FoundFault> found = {
        {"floor A4 KZH", "top", "'805' runs into '200'", "sheet 9: '805' at (1, 2) runs into"},
        {"floor A4 KZH", "top", "'805' runs into '200'", "sheet 9: '805' at (7, 2) runs into"},
        {"floor A4 KZH", "beam", "'1' struck by a line", "sheet 3: '1' at (5, 5) struck"}};
    EXPECT_TRUE(HoldAgainstOpenFaults("screen", sets, found, path, true).unlisted.empty());
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text,
              "# the head\n"
              "legibility\tfloor A4 KZH\ttop\t'805' over '805'\n"
              "screen\tfloor A4 KZH\tbeam\t'1' struck by a line\n"
              "screen\tfloor A4 KZH\ttop\t'805' runs into '200'\n"
              "screen\tfloor A4 KZH\ttop\t'805' runs into '200'\n"
              "screen\tother A4 KZH\ttop\t'5' over '6'\n");
    OpenFaultsResult same = HoldAgainstOpenFaults("screen", sets, found, path, false);
    EXPECT_TRUE(same.unlisted.empty());
    EXPECT_TRUE(same.mended.empty());
    std::vector<FoundFault> changed = {found[0], found[2], found[2]};
    OpenFaultsResult held = HoldAgainstOpenFaults("screen", sets, changed, path, false);
    EXPECT_EQ(held.unlisted, std::vector<std::string>{"sheet 3: '1' at (5, 5) struck"});
    EXPECT_EQ(held.mended, std::vector<std::string>{"floor A4 KZH top: '805' runs into '200'"});
    std::remove(path.c_str());
}

}  // namespace
