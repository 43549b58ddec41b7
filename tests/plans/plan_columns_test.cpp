// The columns on the plan with their marks, and the node numbers.
#include "documents/plans/plan_columns.h"

#include <array>
#include <cmath>

#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/label_placement.h"
#include "tests/plans/plan_fixture.h"

namespace {

class PlanColumns : public PlanTest {
protected:
    // Two bays: a rectangular column at node 1, a round one at node 2, an eccentric 400 x 300 one
    // (Ex 100, Ey 50) at node 3, and node 4 carrying nothing. The plan is flat: planH is 1 m.
    void SetUp() override {
        PlanTest::SetUp();
        plan.Node(1, 0, 0).Node(2, 6, 0).Node(3, 12, 0).Node(4, 0, 6);
        plan.Column(1, 1, 400, 400).Column(2, 2, 400, 0).Column(3, 3, 400, 300, 100, 50);
        plan.BeamLine(1, {1, 2, 3}, 500, 300);
        plan.SetPlanExtents();
    }
    SmallPlan plan;
};

bool Near(int a, int b) { return std::abs(a - b) <= 1; }

TEST_F(PlanColumns, OutlinesOfRectangularRoundAndEccentricColumns) {
    RecordingDc dc;
    DrawPlanKolon(&dc, kScale, 0, 0, plan.Arrays());
    const std::vector<DrawnLine> lines = DeviceLines(dc);
    // Rectangular: left = x + Ex - Hx/2, top = (H - y) - Ey - Hy/2.
    for (auto [l, t, r, b] :
         {std::array<int, 4>{-200, 800, 200, 1200}, std::array<int, 4>{11900, 800, 12300, 1100}}) {
        EXPECT_TRUE(HasLine(lines, l, t, r, t, 1));
        EXPECT_TRUE(HasLine(lines, r, t, r, b, 1));
        EXPECT_TRUE(HasLine(lines, l, b, r, b, 1));
        EXPECT_TRUE(HasLine(lines, l, t, l, b, 1));
    }
    for (const DrawnLine& l : lines) EXPECT_EQ(l.penWidth, 2);  // pen 2 on the display
    EXPECT_EQ(lines.size(), 8u);
    // Round: one full circle about the node.
    const auto arcs = dc.CallsNamed("Arc");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].substr(0, 23), "Arc 5800 800 6200 1200 ");
    // Neither marks on the formwork plan nor while the toggle is off.
    EXPECT_TRUE(DeviceTexts(dc).empty());
    gDoc.formwork = 1;
    gDoc.showKolon = 1;
    RecordingDc formwork;
    DrawPlanKolon(&formwork, kScale, 0, 0, plan.Arrays());
    EXPECT_TRUE(DeviceTexts(formwork).empty());
    // A printer takes pen 4.
    RecordingDc printer;
    printer.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
    DrawPlanKolon(&printer, kScale, 0, 0, plan.Arrays());
    for (const DrawnLine& l : DeviceLines(printer)) EXPECT_EQ(l.penWidth, 4);
}

// The mark at the upper right corner: a quarter text height right of it on a device, centred
// half a text height right of it in DXF; half a text height above it on both.
TEST_F(PlanColumns, MarksOnTheSchemeByTheDeviceRule) {
    gDoc.scheme = 1;
    gDoc.showKolon = 1;
    RecordingDc dc;
    DrawPlanKolon(&dc, kScale, 0, 0, plan.Arrays());
    const auto texts = DeviceTexts(dc);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text,
              "K\xEC"
              "1");
    EXPECT_TRUE(Near(texts[0].x, 200 + 10) && Near(texts[0].y, 800 - 20));
    EXPECT_TRUE(Near(texts[1].x, 6200 + 10) && Near(texts[1].y, 800 - 20));
    EXPECT_TRUE(Near(texts[2].x, 12300 + 10) && Near(texts[2].y, 800 - 20));

    ResetDxfState();
    gDraw.textH1 = 40;
    gDraw.plan.planH = 1.0f;
    const auto dxf =
        ParseDxf(CaptureDxf([&] { DrawPlanKolon(nullptr, kScale, 0, 0, plan.Arrays()); }));
    const auto dxfTexts = DxfTexts(dxf);
    ASSERT_EQ(dxfTexts.size(), 3u);
    EXPECT_TRUE(Near(dxfTexts[0].x, 200 + 20) && Near(dxfTexts[0].y, 800 - 20));
    EXPECT_EQ(dxfTexts[0].layer, "Text");
    int thick = 0, arcs = 0;
    for (const DxfEntityData& e : dxf) {
        if (e.type == "POLYLINE") {
            ++thick;
            EXPECT_EQ(e.layer, "Beton");
            EXPECT_DOUBLE_EQ(e.Real(40), 0.25);
        }
        if (e.type == "CIRCLE" || e.type == "ARC") {
            ++arcs;
            EXPECT_EQ(e.layer, "Beton");
        }
        if (e.type == "TEXT") {
            EXPECT_EQ(e.Str(72), "1");
        }
    }
    EXPECT_EQ(thick, 8);
    EXPECT_EQ(arcs, 1);
}

// On a sheet a mark that a line crosses at its corner's place goes to the column's next corner
// that is clear: upper left, lower right, lower left.
TEST_F(PlanColumns, AMarkOverALineTakesTheColumnsNextClearCorner) {
    gDoc.scheme = 1;
    gDoc.showKolon = 1;
    gDraw.page = RECT{-5000, -5000, 20000, 5000};
    RecordingDc dc;
    {
        SheetLabels sheet(1, false);
        DrawLine(&dc, 150, 770, 400, 770);  // through the first column's mark
        DrawPlanKolon(&dc, kScale, 0, 0, plan.Arrays());
    }
    const auto texts = DeviceTexts(dc);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_LT(texts[0].x, -200);  // left of the column
    EXPECT_TRUE(Near(texts[0].y, 800 - 20));
    EXPECT_TRUE(Near(texts[1].x, 6200 + 10) && Near(texts[1].y, 800 - 20));
}

TEST_F(PlanColumns, NodeNumbersClearOfTheLargestMember) {
    RecordingDc dc;
    DrawPlanUzelNumbers(&dc, kScale, 0, 0, plan.Arrays());
    const auto texts = DeviceTexts(dc);
    // Node 4 carries nothing: three numbers. Half the largest column (0.2 m) up and left, less
    // a third of the text height.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "1");
    EXPECT_TRUE(Near(texts[0].x, -200 - 13) && Near(texts[0].y, 800 - 13));
    EXPECT_TRUE(Near(texts[2].x, 12000 - 200 - 13));
    EXPECT_EQ(dc.CallsNamed("SetTextAlign").back(),
              "SetTextAlign " + std::to_string(TA_RIGHT | TA_BASELINE));

    // Without columns the numbers keep half the widest member (a 300 mm beam) away.
    SmallPlan beams;
    beams.Node(1, 0, 0).Node(2, 6, 0).BeamLine(1, {1, 2}, 500, 300);
    beams.SetPlanExtents();
    RecordingDc dc2;
    DrawPlanUzelNumbers(&dc2, kScale, 0, 0, beams.Arrays());
    const auto t2 = DeviceTexts(dc2);
    ASSERT_EQ(t2.size(), 2u);
    EXPECT_TRUE(Near(t2[0].x, -150 - 13) && Near(t2[0].y, 850 - 13));
}

}  // namespace
