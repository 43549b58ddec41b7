// Dimension segments of every family and mode, on a recording device and in DXF.
#include "graphics/dimensions.h"

#include <gtest/gtest.h>

#include <functional>

#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "platform/testing/recording_dc.h"

namespace {

using Lines = std::vector<std::string>;

class DimensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDxfState();
        gDraw.unitsPerMm = 4.0f;  // u = 4
        gDraw.textH1 = 40;        // T = 40, T / 4 = 10
    }
    RecordingDc dc;  // 10 units a character
};

Lines Seg(int x1, int y1, int x2, int y2) {
    return {"MoveToEx " + std::to_string(x1) + " " + std::to_string(y1),
            "LineTo " + std::to_string(x2) + " " + std::to_string(y2)};
}

Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::string Text(int x, int y, const std::string& t) {
    return "TextOut " + std::to_string(x) + " " + std::to_string(y) + " \"" + t + "\"";
}

}  // namespace

TEST_F(DimensionsTest, HorizontalValueSegmentInEveryMode) {
    // Origin (100, 200), start s = 10, level v = 50, L = 100, k = 2: D = 200; "3000" w = 50.
    const Lines tick = Seg(114, 246, 106, 254);
    struct Case {
        const char* name;
        float value;
        int16_t mode;
        Lines expected;
    } cases[] = {
        {"centred, rounded up", 2999.6f, 0,
         Join({{Text(210, 240, "3000")}, Seg(104, 250, 316, 250), tick})},
        {"centred, rounded down", 2999.4f, 0,
         Join({{Text(210, 240, "2999")}, Seg(104, 250, 316, 250), tick})},
        {"before the start", 2999.6f, 1,
         Join({{Text(85, 240, "3000")}, Seg(60, 250, 316, 250), tick})},
        {"after the end", 2999.6f, 2,
         Join({{Text(337, 240, "3000")}, Seg(104, 250, 360, 250), tick})},
        {"tick only", 2999.6f, 3, tick},
    };
    for (const Case& c : cases) {
        dc.Clear();
        EXPECT_EQ(DrawDimH(&dc, 100, 200, 10, 50, 100, c.value, 2, c.mode, 0, 0), 0) << c.name;
        EXPECT_EQ(dc.Calls(), c.expected) << c.name;
    }
}

TEST_F(DimensionsTest, ACentredTextThatDoesNotFitIsRefusedUnlessForced) {
    // D = 20 and a text of "30" with its terminator: 30 units.
    EXPECT_EQ(DrawDimHText(&dc, 100, 200, 10, 50, 10, "30", 2, 0, 0, 0), 1);
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_EQ(DrawDimHText(&dc, 100, 200, 10, 50, 10, "30", 2, 0, 1, 0), 0);
    EXPECT_EQ(dc.Calls(),
              Join({{Text(120, 240, "30")}, Seg(104, 250, 136, 250), Seg(114, 246, 106, 254)}));
    dc.Clear();
    EXPECT_EQ(DrawDimVText(&dc, 100, 200, 10, 300, 10, "300", 2, 0, 0, 0), 1);  // w = 30 > 20
    EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(DimensionsTest, VerticalValueSegmentInEveryMode) {
    // s = 10, v = 300, L = 100, k = 2: D = 200; "3000" measured from its second character: 40.
    const Lines tick = Seg(114, 504, 106, 496);
    struct Case {
        int16_t mode;
        Lines expected;
    } cases[] = {
        {0, Join({{Text(100, 400, "3000")}, Seg(110, 506, 110, 294), tick})},
        {1, Join({{Text(100, 528, "3000")}, Seg(110, 540, 110, 294), tick})},
        {2, Join({{Text(100, 270, "3000")}, Seg(110, 506, 110, 260), tick})},
        {3, tick},
    };
    for (const Case& c : cases) {
        dc.Clear();
        EXPECT_EQ(DrawDimV(&dc, 100, 200, 10, 300, 100, 2999.6f, 2, c.mode, 0, 1), 0) << c.mode;
        EXPECT_EQ(dc.Calls(), c.expected) << c.mode;
    }
    // An empty text has no second character: it measures nothing and still draws.
    dc.Clear();
    EXPECT_EQ(DrawDimVText(&dc, 100, 200, 10, 300, 0, "", 2, 0, 0, 0), 0);
    EXPECT_EQ(dc.Calls().size(), 4u);
}

TEST_F(DimensionsTest, IntegerSegmentsAlternateShortTexts) {
    int32_t alternate = 1;
    // A long segment: 1234.6 mm rounds to 1235, D = 123.5, text above; the flag becomes 1.
    DrawDimHInt(&dc, 100, 200, 10, 50, 1234.6f, 100, 0, &alternate);
    EXPECT_EQ(dc.Calls(), Join({{Text(171, 240, "1235")},
                                Seg(104, 250, 239, 250),
                                Seg(114, 246, 106, 254),
                                Seg(110, 218, 110, 256)}));
    EXPECT_EQ(alternate, 1);
    // Two short segments (D = 30 below the 40 of "300"): below, then above.
    dc.Clear();
    DrawDimHInt(&dc, 100, 200, 10, 50, 300, 100, 0, &alternate);
    EXPECT_EQ(dc.Calls()[0], Text(125, 290, "300"));
    EXPECT_EQ(alternate, 0);
    dc.Clear();
    DrawDimHInt(&dc, 100, 200, 10, 50, 300, 100, 0, &alternate);
    EXPECT_EQ(dc.Calls()[0], Text(125, 240, "300"));
    EXPECT_EQ(alternate, 1);
    // End only: the tick and the extension line.
    dc.Clear();
    DrawDimHInt(&dc, 100, 200, 10, 50, 300, 100, 1, &alternate);
    EXPECT_EQ(dc.Calls(), Join({Seg(114, 246, 106, 254), Seg(110, 218, 110, 256)}));
    EXPECT_EQ(alternate, 1);
    // Without a flag the text stays above.
    dc.Clear();
    DrawDimHInt(&dc, 100, 200, 10, 50, 300, 100, 0, nullptr);
    EXPECT_EQ(dc.Calls()[0], Text(125, 240, "300"));
}

TEST_F(DimensionsTest, VerticalIntegerSegments) {
    int32_t alternate = 1;
    DrawDimVInt(&dc, 100, 200, 10, 300, 1234.6f, 100, 0, &alternate);
    EXPECT_EQ(dc.Calls(), Join({{Text(100, 438, "1235")},
                                Seg(110, 506, 110, 370),
                                Seg(114, 504, 106, 496),
                                Seg(70, 500, 116, 500)}));
    dc.Clear();
    DrawDimVInt(&dc, 100, 200, 10, 300, 300, 100, 0, &alternate);  // short: to the right
    EXPECT_EQ(dc.Calls()[0], Text(150, 485, "300"));
    EXPECT_EQ(alternate, 0);
    dc.Clear();
    DrawDimVInt(&dc, 100, 200, 10, 300, 300, 100, 1, &alternate);
    EXPECT_EQ(dc.Calls(), Join({Seg(114, 504, 106, 496), Seg(70, 500, 116, 500)}));
}

TEST_F(DimensionsTest, PlanAxisSegment) {
    DrawDimHSimple(&dc, 100, 200, 10, 50, 5999.7f, 100, 0);
    EXPECT_EQ(dc.Calls(), Join({{Text(410, 240, "6000")},
                                Seg(104, 250, 716, 250),
                                Seg(114, 246, 106, 254),
                                Seg(110, 210, 110, 256)}));
    dc.Clear();
    DrawDimHSimple(&dc, 100, 200, 10, 50, 6000, 100, 1);
    EXPECT_EQ(dc.Calls(), Join({Seg(114, 246, 106, 254), Seg(110, 210, 110, 256)}));
}

TEST_F(DimensionsTest, InDxfTicksReachOneMillimetreAndLinesOvershootByOneAndAHalf) {
    gDraw.unitsPerMm = 10.0f;
    gDraw.textH1 = 45;  // w of "100" = trunc(4 × 45 × 0.4) = 72
    SetDxfLayer(LAYER_DIMENSION);
    Lines dxf = CaptureDxf([] { DrawDimH(nullptr, 0, 0, 1000, 1000, 100, 100, 10, 0, 0, 0); });
    // TEXT at (1500, 989) (its point twice); the line from 985 to 2015 at 1000; the tick from
    // (1010, 990) to (990, 1010).
    Lines expected = {"150.000000", "198.100006", "100",        "150.000000", "198.100006",
                      "98.500000",  "197.000000", "201.500000", "197.000000", "101.000000",
                      "198.000000", "99.000000",  "196.000000"};
    Lines got;
    for (size_t i = 0; i + 1 < dxf.size(); ++i) {
        const std::string& code = dxf[i];
        if (code == " 10" || code == " 20" || code == " 11" || code == " 21" || code == " 1") {
            got.push_back(dxf[++i]);
        }
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(std::count(dxf.begin(), dxf.end(), "LINE"), 2);
    EXPECT_EQ(std::count(dxf.begin(), dxf.end(), "Dimension"), 3);
}
