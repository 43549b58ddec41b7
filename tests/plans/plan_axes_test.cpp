// The coordinate axes on the plan in both styles, with their bubbles, names and overall
// dimensions.
#include "documents/plans/plan_axes.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dxf_support.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "records/input_records.h"
#include "tests/plans/plan_fixture.h"
#include "tests/support/text_boxes.h"

namespace {

class PlanAxes : public PlanTest {
protected:
    // A 6 x 6 m bay framed by 300 mm beams; axes 1, 2 at x 0 and 6, a single axis А at y 0.
    void SetUp() override {
        PlanTest::SetUp();
        plan.Node(1, 0, 0).Node(2, 6, 0).Node(3, 0, 6).Node(4, 6, 6);
        plan.BeamLine(1, {1, 2}, 500, 300).BeamLine(2, {3, 4}, 500, 300);
        plan.SetPlanExtents();
        gOsi = OSI{};
        gOsi.vCount = 2;
        gOsi.vCoords[1] = 6;
        std::strcpy(gOsi.vNames[0], "1");
        std::strcpy(gOsi.vNames[1], "2");
        gOsi.hCount = 1;
        std::strcpy(gOsi.hNames[0], "\xC0");
    }
    void TearDown() override {
        gOsi = OSI{};
        PlanTest::TearDown();
    }
    SmallPlan plan;
};

TEST_F(PlanAxes, ThroughThePlanAndAlongItsContour) {
    struct Case {
        int style;
        int vFrom;  // the start of the line of axis 1 (below the plan for both)
        int hTo;    // the end of the line of axis А
    };
    // e = 0.3 m, H = 6 m; bubbles 20 mm below the plan (at 6150 + 200) and 18 mm left of it.
    for (const Case& c : {Case{0, -300, 6300}, Case{1, 6000 + 40, -40}}) {
        SCOPED_TRACE(c.style);
        RecordingDc dc;
        DrawPlanAxes(&dc, plan.Arrays(), 0, 0, kScale, c.style);
        const auto lines = DeviceLines(dc);
        const DrawnLine* axis1 = FindLine(lines, 0, c.vFrom, 0, 6350, 1);
        ASSERT_NE(axis1, nullptr);
        EXPECT_EQ(axis1->penStyle, PS_DASHDOT);
        const DrawnLine* axisA = FindLine(lines, -330, 6000, c.hTo, 6000, 1);
        ASSERT_NE(axisA, nullptr);
        EXPECT_EQ(axisA->penStyle, PS_DASHDOT);
        // Three bubbles, the names, and one overall dimension (the single axis gets none).
        const auto arcs = dc.CallsNamed("Arc");
        ASSERT_EQ(arcs.size(), 3u);
        EXPECT_EQ(arcs[0].substr(0, 20), "Arc -30 6350 30 6410");
        const auto texts = DeviceTexts(dc);
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[0].text, "1");
        EXPECT_EQ(texts[0].y, 6390);
        EXPECT_EQ(texts[2].text, "6000");
        EXPECT_EQ(texts[2].x, 3000);
        EXPECT_EQ(texts[3].text, "\xC0");
        EXPECT_EQ(texts[3].x, -360);
        EXPECT_EQ(texts[3].y, 6010);
    }
}

// An axes block that claims more axes than it holds draws 151 of them, and a name that fills
// its 16 bytes is read within them.
TEST_F(PlanAxes, CountsAndNamesStayWithinTheirRoom) {
    gOsi.hCount = 0;
    gOsi.vCount = 400;
    for (int i = 0; i < kMaxAxes; ++i) gOsi.vCoords[i] = 0.1f * i;
    std::memset(gOsi.vNames[0], 'X', 16);
    const auto dxf =
        ParseDxf(CaptureDxf([&] { DrawPlanAxes(nullptr, plan.Arrays(), 0, 0, kScale, 0); }));
    int circles = 0, axisLines = 0;
    for (const DxfEntityData& e : dxf) {
        EXPECT_EQ(e.layer, "Axis");
        if (e.type == "CIRCLE") ++circles;
        if (e.type == "LINE" && e.lineType == "CENTER") ++axisLines;
    }
    EXPECT_EQ(circles, kMaxAxes);
    EXPECT_EQ(axisLines, kMaxAxes);
    const auto texts = DxfTexts(dxf);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, std::string(16, 'X'));
}

// The overall dimension's value stands centred between the first and the last axis unless an
// axis line passes under it (an even number of equal bays): then it moves along its line just
// clear of that axis, no further. Both families alike, measured by the device's own extents.
TEST_F(PlanAxes, NoAxisLineStrikesTheOverallValueThrough) {
    const struct {
        std::vector<float> coords;
        const char* value;
        bool struck;  // an axis at the middle
    } cases[] = {
        {{0, 6, 12, 18}, "18000", false},
        {{0, 6, 12}, "12000", true},
        {{0, 6, 12, 18, 24}, "24000", true},
        {{0, 6}, "6000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        gOsi = OSI{};
        gOsi.vCount = gOsi.hCount = static_cast<std::uint16_t>(c.coords.size());
        for (size_t i = 0; i < c.coords.size(); ++i) {
            gOsi.vCoords[i] = gOsi.hCoords[i] = c.coords[i];
            gOsi.vNames[i][0] = static_cast<char>('1' + i);
            gOsi.hNames[i][0] = static_cast<char>(0xC0 + i);
        }
        TextBoxDc dc;
        DrawPlanAxes(&dc, plan.Arrays(), 0, 0, kScale, 0);
        const float middle = 500.0f * c.coords.back();
        int found = 0;
        for (const DeviceTextBox& b : dc.Boxes()) {
            if (b.text != c.value) continue;
            ++found;
            // The second family's value below the plan runs along x; the first family's, left
            // of the plan, up the sheet from the first axis at the plan's bottom (H = 6 m).
            const bool along = b.Right() - b.Left() > b.Bottom() - b.Top();
            const double from = along ? b.Left() : 6000 - b.Bottom();
            const double to = along ? b.Right() : 6000 - b.Top();
            for (float a : c.coords) EXPECT_FALSE(from < a * 1000 && a * 1000 < to) << a;
            const double centre = 0.5 * (from + to), width = to - from;
            if (c.struck) {
                EXPECT_GT(std::fabs(centre - middle), 0.5 * width);
                EXPECT_LT(std::fabs(centre - middle), 0.5 * width + 200);
            } else {
                EXPECT_NEAR(centre, middle, 2);
            }
        }
        EXPECT_EQ(found, 2);
    }
}

}  // namespace

namespace {

// The vertical overall dimension of the first family: the value a quarter text height left of
// its line, centred on it; the tick at its start; the extension line half a text height either
// side in mode 0, from 0.8 text heights left to 1.5 mm right in mode 1.
TEST_F(PlanAxes, TheVerticalSimpleSegment) {
    RecordingDc dc;
    DrawDimVSimple(&dc, 100, 1000, -50.0f, 600.0f, 6000.4f, 100.0f, 0);
    const auto texts = DeviceTexts(dc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "6000");
    EXPECT_EQ(texts[0].x, 100 - 50 - 10);
    EXPECT_EQ(texts[0].y, 1000 + 600 - 300);
    const auto lines = DeviceLines(dc);
    EXPECT_TRUE(HasLine(lines, 50, 1000 + 615, 50, 1000 + 600 - 600 - 15, 0));  // the line
    EXPECT_TRUE(HasLine(lines, 60, 1610, 40, 1590, 0));                         // the tick
    EXPECT_TRUE(HasLine(lines, 30, 1600, 70, 1600, 0));                         // extension
    RecordingDc end;
    DrawDimVSimple(&end, 100, 1000, -50.0f, 600.0f, 0.0f, 100.0f, 1);
    EXPECT_TRUE(DeviceTexts(end).empty());
    EXPECT_TRUE(HasLine(DeviceLines(end), 18, 1600, 65, 1600, 0));
}

}  // namespace
