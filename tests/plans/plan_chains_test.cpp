// The outer dimension chains of the plan: below it along the lowest row, right of it along the
// rightmost column, ends taken to the faces of load-bearing walls.
#include "documents/plans/plan_chains.h"

#include <cmath>

#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/label_placement.h"
#include "tests/plans/plan_fixture.h"
#include "tests/support/text_boxes.h"

namespace {

class PlanChains : public PlanTest {};

// The ticks of a chain: the stroke from (s + u, level - u) to (s - u, level + u) at each start.
int TicksAt(const std::vector<DrawnLine>& lines, int s, int level) {
    int n = 0;
    for (const DrawnLine& l : lines) {
        if (std::abs(l.x1 - (s + 10)) <= 1 && std::abs(l.y1 - (level - 10)) <= 1 &&
            std::abs(l.x2 - (s - 10)) <= 1 && std::abs(l.y2 - (level + 10)) <= 1)
            ++n;
    }
    return n;
}

TEST_F(PlanChains, AnOutlyingNodeExtendsBothChains) {
    // The lowest row 1, 2 at y 0; node 5 at (9, 6) lies above it and east of its range.
    SmallPlan plan;
    plan.Node(1, 0, 0).Node(2, 6, 0).Node(3, 6, 6).Node(5, 9, 6).Node(8, 20, 20);
    plan.BeamLine(1, {1, 2}, 500, 300).BeamLine(2, {2, 3}, 500, 300).BeamLine(3, {3, 5}, 500, 300);
    plan.SetPlanExtents();
    gDoc.scheme = 1;
    RecordingDc dc;
    DrawPlanDimChains(&dc, 0, 0, kScale, plan.Arrays());
    const auto texts = DeviceTexts(dc);
    ASSERT_EQ(texts.size(), 3u);
    // Below the plan: level = scale x (H - minY + e/2) + 8 mm = 6150 + 80.
    const int level = 6230;
    EXPECT_EQ(texts[0].text, "6000");
    EXPECT_EQ(texts[0].x, 3000);
    EXPECT_EQ(texts[0].y, level - 10);
    EXPECT_EQ(texts[1].text, "3000");
    EXPECT_EQ(texts[1].x, 7500);
    const auto lines = DeviceLines(dc);
    for (int s : {0, 6000, 9000}) EXPECT_EQ(TicksAt(lines, s, level), 1) << s;
    // Right of it: node 2 stands for y 0 (it lies further east than node 1), node 5 for y 6;
    // level = scale x (e/2 + maxX) + 10 mm.
    EXPECT_EQ(texts[2].text, "6000");
    EXPECT_EQ(texts[2].x, 9150 + 100 - 10);
    EXPECT_EQ(texts[2].y, 6000 - 3000);
    // The vertical values are turned.
    const auto fonts = dc.CallsNamed("SelectFont");
    ASSERT_GE(fonts.size(), 3u);  // the chain font, turned for the vertical chain, the old one back
    EXPECT_NE(fonts[fonts.size() - 2].find(" 900 900 "), std::string::npos);
}

TEST_F(PlanChains, LoadBearingWallsTakeTheChainToTheirFaces) {
    struct Case {
        int kind;
        float offset;
        const char* value;
        int start;
    };
    // Kind 1 walls along Y at both ends (the first 100 mm east of its nodes): from the east face
    // of the first (0.1 + 0.1) to the west face of the second (5.9); other kinds stay at the nodes.
    for (const Case& c : {Case{1, 100, "5700", 200}, Case{0, 100, "6000", 0}}) {
        SCOPED_TRACE(c.kind);
        SmallPlan plan;
        plan.Node(1, 0, 0).Node(2, 6, 0).Node(3, 0, 6).Node(4, 6, 6);
        plan.Wall(1, 1, 3, 200, c.offset, c.kind).Wall(2, 2, 4, 200, 0, c.kind);
        plan.BeamLine(1, {1, 2}, 500, 300);
        plan.SetPlanExtents();
        RecordingDc dc;
        DrawPlanDimChains(&dc, 0, 0, kScale, plan.Arrays());
        const auto texts = DeviceTexts(dc);
        ASSERT_GE(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.value);
        const int level = static_cast<int>(6150 + 80);
        EXPECT_EQ(TicksAt(DeviceLines(dc), c.start, level), 1);
        EXPECT_GE(TicksAt(DeviceLines(dc), c.kind == 1 ? 5900 : 6000, level), 1);
    }
}

// A bay beyond 32 767 mm keeps its whole value; a lowest row of a single node draws no chain.
TEST_F(PlanChains, LongBaysAndSingleNodes) {
    SmallPlan plan;
    plan.Node(1, 0, 0).Node(2, 40, 0).BeamLine(1, {1, 2}, 500, 300);
    plan.SetPlanExtents();
    const auto dxf =
        ParseDxf(CaptureDxf([&] { DrawPlanDimChains(nullptr, 0, 0, kScale, plan.Arrays()); }));
    const auto texts = DxfTexts(dxf);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "40000");
    EXPECT_EQ(texts[0].layer, "Dimension");
    for (const DxfEntityData& e : dxf) {
        if (e.type == "LINE") {
            EXPECT_DOUBLE_EQ(e.Real(39), 0.06);
        }
    }

    SmallPlan single;
    single.Node(1, 0, 0).Column(1, 1, 400, 400);
    single.SetPlanExtents();
    RecordingDc dc;
    DrawPlanDimChains(&dc, 0, 0, kScale, single.Arrays());
    EXPECT_TRUE(DeviceLines(dc).empty());
    EXPECT_TRUE(DeviceTexts(dc).empty());
}

// Two short bays side by side on the chain right of the plan: neither value fits its segment.
// The first goes to the other side of the line as the rule staggers it; the second, whose own
// side the ticks' strokes cross and whose other side the first holds, moves out beyond the chain
// on a short leader from its segment, read clear, and no value stays struck at its rule's place.
TEST_F(PlanChains, AValueWithNoRoomOnEitherSideGoesBeyondTheChain) {
    gDoc.scheme = 1;
    gDraw.page = RECT{-2000, -2000, 9000, 9000};
    SmallPlan plan;
    plan.Node(1, 0, 0).Node(2, 6, 0).Node(3, 6, 3).Node(4, 6, 3.03f).Node(5, 6, 3.06f);
    plan.Node(6, 6, 6);
    plan.BeamLine(1, {1, 2}, 500, 300).BeamLine(2, {2, 3, 4, 5, 6}, 500, 300);
    plan.SetPlanExtents();
    ClearUnplacedLabels();
    TextBoxDc dc;
    {
        SheetLabels labels(1, false);
        DeferredLabels layers(&dc, true);  // as the plan's layers are drawn
        DrawPlanDimChains(&dc, 0, 0, kScale, plan.Arrays());
    }
    int values = 0;
    for (const DeviceTextBox& b : dc.Boxes()) values += b.text == "30";
    EXPECT_EQ(values, 2);
    EXPECT_TRUE(UnplacedLabels().empty());
    for (const DeviceFault& f : DeviceSheetFaults(dc, gDraw.page, gDraw.unitsPerMm, 1))
        ADD_FAILURE() << f.what;
    ClearUnplacedLabels();
    gDraw.page = RECT{};
}

}  // namespace
