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

TEST_F(DimensionsTest, IntegerSegmentsBeyondAShortKeepTheirWholeLength) {
    // 40000 mm over 4000 units: the text is the length itself, neither wrapped nor cut.
    DrawDimHInt(&dc, 100, 200, 10, 50, 39999.6f, 100, 0, nullptr);
    EXPECT_EQ(dc.Calls(), Join({{Text(2110, 240, "40000")},
                                Seg(104, 250, 4116, 250),
                                Seg(114, 246, 106, 254),
                                Seg(110, 218, 110, 256)}));
    dc.Clear();
    DrawDimVInt(&dc, 100, 200, 10, 5000, 32768, 100, 0, nullptr);
    EXPECT_EQ(dc.Calls()[0], Text(100, 3561, "32768"));
    // The DXF text as well.
    Lines dxf = CaptureDxf([] { DrawDimHInt(nullptr, 100, 200, 10, 50, 65536, 100, 0, nullptr); });
    EXPECT_NE(std::find(dxf.begin(), dxf.end(), "65536"), dxf.end());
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

namespace {

// The entities of a DXF fragment, each as "LINE x1 y1 x2 y2" or "TEXT x y text" with the values
// as written.
Lines DxfEntities(const Lines& dxf) {
    Lines out;
    for (size_t i = 0; i < dxf.size(); ++i) {
        if (dxf[i] != "LINE" && dxf[i] != "TEXT") continue;
        std::string kind = dxf[i];
        std::string e = kind;
        std::string x, y, text;
        for (size_t j = i + 1; j + 1 < dxf.size() && dxf[j] != " 0"; j += 2) {
            if (dxf[j] == " 10") x = dxf[j + 1];
            if (dxf[j] == " 20") y = dxf[j + 1];
            if (dxf[j] == " 1") text = dxf[j + 1];
            if (kind == "LINE" && (dxf[j] == " 11" || dxf[j] == " 21")) e += " " + dxf[j + 1];
            if (dxf[j] == " 10" && kind == "LINE") e += " " + x;
            if (dxf[j] == " 20" && kind == "LINE") e += " " + y;
        }
        if (kind == "TEXT") e += " " + x + " " + y + " " + text;
        out.push_back(e);
    }
    return out;
}

std::string DxfNumber(double v) {
    char buf[64];
    snprintf(buf, sizeof(buf), "%f", static_cast<double>(static_cast<float>(v)));
    return buf;
}

// The same entities from the device calls, placed on the DXF sheet by the rules: X = x × 0.1,
// Y = (2970 − y) × 0.1.
Lines DeviceEntities(const Lines& calls) {
    Lines out;
    int mx = 0, my = 0;
    for (const std::string& call : calls) {
        int x = 0, y = 0;
        char text[256] = {};
        if (sscanf(call.c_str(), "MoveToEx %d %d", &x, &y) == 2) {
            mx = x;
            my = y;
        } else if (sscanf(call.c_str(), "LineTo %d %d", &x, &y) == 2) {
            out.push_back("LINE " + DxfNumber(mx * 0.1) + " " + DxfNumber((2970 - my) * 0.1) + " " +
                          DxfNumber(x * 0.1) + " " + DxfNumber((2970 - y) * 0.1));
        } else if (sscanf(call.c_str(), "TextOut %d %d \"%255[^\"]\"", &x, &y, text) == 3) {
            out.push_back("TEXT " + DxfNumber(x * 0.1) + " " + DxfNumber((2970 - y) * 0.1) + " " +
                          text);
        }
    }
    return out;
}

}  // namespace

TEST_F(DimensionsTest, DxfFormOfEveryFamilyAndModeFollowsTheSegmentGeometry) {
    // T = 40: a DXF text of n characters is 16 (n + 1) wide. The device font is chosen so that
    // the device measures the same width: 16 a character for the horizontal texts, 20 for the
    // vertical ones, which measure from their second character ("3000": 4 × 20 = 80).
    gDraw.unitsPerMm = 10.0f;
    SetDxfLayer(LAYER_DIMENSION);
    struct Case {
        const char* name;
        int fontHeight;
        std::function<void(Dc*)> draw;
    } cases[] = {
        {"H mode 0", 31, [](Dc* dc) { DrawDimH(dc, 100, 200, 10, 50, 300, 2999.6f, 2, 0, 0); }},
        {"H mode 1", 31, [](Dc* dc) { DrawDimH(dc, 100, 200, 10, 50, 300, 2999.6f, 2, 1, 0); }},
        {"H mode 2", 31, [](Dc* dc) { DrawDimH(dc, 100, 200, 10, 50, 300, 2999.6f, 2, 2, 0); }},
        {"H mode 3", 31, [](Dc* dc) { DrawDimH(dc, 100, 200, 10, 50, 300, 2999.6f, 2, 3, 0); }},
        {"H text forced", 31,
         [](Dc* dc) { DrawDimHText(dc, 100, 200, 10, 50, 10, "1-1", 2, 0, 1); }},
        {"V mode 0", 40, [](Dc* dc) { DrawDimV(dc, 100, 200, 10, 900, 300, 2999.6f, 2, 0, 0); }},
        {"V mode 1", 40, [](Dc* dc) { DrawDimV(dc, 100, 200, 10, 900, 300, 2999.6f, 2, 1, 0); }},
        {"V mode 2", 40, [](Dc* dc) { DrawDimV(dc, 100, 200, 10, 900, 300, 2999.6f, 2, 2, 0); }},
        {"V mode 3", 40, [](Dc* dc) { DrawDimVText(dc, 100, 200, 10, 900, 300, "x", 2, 3, 0); }},
        {"H int", 31,
         [](Dc* dc) {
             int32_t alt = 1;
             DrawDimHInt(dc, 100, 200, 10, 50, 300, 100, 0, &alt);
             DrawDimHInt(dc, 100, 200, 40, 50, 300, 100, 0, &alt);
             DrawDimHInt(dc, 100, 200, 70, 50, 3000, 100, 0, &alt);
             DrawDimHInt(dc, 100, 200, 370, 50, 0, 100, 1, &alt);
         }},
        {"V int", 31,
         [](Dc* dc) {
             int32_t alt = 1;
             DrawDimVInt(dc, 100, 200, 10, 900, 300, 100, 0, &alt);
             DrawDimVInt(dc, 100, 200, 10, 870, 3000, 100, 0, &alt);
             DrawDimVInt(dc, 100, 200, 10, 570, 0, 100, 1, &alt);
         }},
        {"simple", 31,
         [](Dc* dc) {
             DrawDimHSimple(dc, 100, 200, 10, 50, 6000, 100, 0);
             DrawDimHSimple(dc, 100, 200, 610, 50, 0, 100, 1);
         }},
    };
    for (const Case& c : cases) {
        RecordingDc device;
        LOGFONT lf;
        lf.lfHeight = c.fontHeight;
        device.SelectFont(CreateFontIndirect(lf));
        device.Clear();
        c.draw(&device);
        Lines dxf = CaptureDxf([&] { c.draw(nullptr); });
        Lines expected = DeviceEntities(device.Calls());
        ASSERT_FALSE(expected.empty()) << c.name;
        EXPECT_EQ(DxfEntities(dxf), expected) << c.name;
        // Every entity of a dimension stands on the layer the caller chose.
        EXPECT_EQ(static_cast<size_t>(std::count(dxf.begin(), dxf.end(), "Dimension")),
                  expected.size())
            << c.name;
    }
}
