// The slab panels on the plan: free edge stretches cut back at the members on their nodes, and
// the slab marks.
#include "documents/plans/plan_slabs.h"

#include <cmath>

#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "tests/plans/plan_fixture.h"

namespace {

class PlanSlabs : public PlanTest {};

// One panel A (0, 9), B (6, 9), C (6, 3), D (0, 3) with a beam along its north edge, a
// rectangular column at D, a round one at B, a free node 5 on the south edge where an eccentric
// beam (300 wide, 100 east of its nodes) comes from the south, and a node 6 on the east edge
// where an eccentric beam (300 wide, 100 south of its nodes) leaves eastward. planH is 9 m.
SmallPlan EdgePanel() {
    SmallPlan p;
    p.Node(1, 0, 9).Node(2, 6, 9).Node(3, 6, 3).Node(4, 0, 3);
    p.Node(5, 3, 3).Node(11, 3, 0).Node(6, 6, 6).Node(7, 12, 6);
    p.Column(1, 4, 400, 400).Column(2, 2, 400, 0);
    p.BeamLine(1, {1, 2}, 500, 300);
    p.BeamLine(2, {11, 5}, 500, 300, 100);
    p.BeamLine(3, {6, 7}, 500, 300, 100);
    p.Slab(1, 1, 2, 3, 4);
    p.SetPlanExtents();
    return p;
}

TEST_F(PlanSlabs, FreeStretchesEndAtTheFacesOfTheMembersOnTheirNodes) {
    SmallPlan plan = EdgePanel();
    RecordingDc dc;
    DrawPlanPlita(&dc, kScale, 0, 0, plan.Arrays());
    const std::vector<DrawnLine> lines = DeviceLines(dc);
    // East edge, south to north: from C to the south face of the eccentric beam (v 3000 + 250),
    // then from its north face (v 3000 - 50) to the round column's south face (r 200).
    EXPECT_TRUE(HasLine(lines, 6000, 6000, 6000, 3250, 1));
    EXPECT_TRUE(HasLine(lines, 6000, 2950, 6000, 200, 1));
    // South edge, west to east: from the column's east face to the beam's west face (x 3000 - 50)
    // and from its east face (x 3000 + 250) to C.
    EXPECT_TRUE(HasLine(lines, 200, 6000, 2950, 6000, 1));
    EXPECT_TRUE(HasLine(lines, 3250, 6000, 6000, 6000, 1));
    // West edge: from the column's north face up to the south face of the beam at A.
    EXPECT_TRUE(HasLine(lines, 0, 5800, 0, 150, 1));
    // The north edge lies on a beam: nothing there.
    EXPECT_EQ(lines.size(), 5u);
    for (const DrawnLine& l : lines) EXPECT_EQ(l.penWidth, 2);
    EXPECT_TRUE(DeviceTexts(dc).empty());
}

TEST_F(PlanSlabs, NodesWithoutMembersCutAnEdgeIntoStretchesThatMeet) {
    SmallPlan plan;
    plan.Node(1, 0, 6).Node(2, 6, 6).Node(3, 6, 0).Node(4, 0, 0).Node(5, 2, 0).Node(6, 4, 0);
    plan.Slab(1, 1, 2, 3, 4);
    plan.SetPlanExtents();
    RecordingDc dc;
    DrawPlanPlita(&dc, kScale, 0, 0, plan.Arrays());
    const std::vector<DrawnLine> lines = DeviceLines(dc);
    EXPECT_TRUE(HasLine(lines, 0, 6000, 2000, 6000, 1));
    EXPECT_TRUE(HasLine(lines, 2000, 6000, 4000, 6000, 1));
    EXPECT_TRUE(HasLine(lines, 4000, 6000, 6000, 6000, 1));
    EXPECT_EQ(lines.size(), 3u + 3u);
}

// Every slab record is drawn (their last field is 0); a panel framed by beams on all four edges
// shows its mark only; no mark on the layouts.
TEST_F(PlanSlabs, MarksAtThePanelCentre) {
    SmallPlan plan;
    plan.Node(1, 0, 6).Node(2, 6, 6).Node(3, 6, 0).Node(4, 0, 0).Node(5, 12, 6).Node(6, 12, 0);
    plan.BeamLine(1, {1, 2}, 500, 300).BeamLine(2, {4, 3}, 500, 300);
    plan.BeamLine(3, {4, 1}, 500, 300).BeamLine(4, {3, 2}, 500, 300);
    plan.Slab(1, 1, 2, 3, 4).Slab(2, 2, 5, 6, 3);
    plan.SetPlanExtents();
    for (const PLANPLITA& s : plan.plita) ASSERT_EQ(s.unused, 0);
    gDoc.scheme = 1;
    gDoc.showPlita = 1;
    RecordingDc dc;
    DrawPlanPlita(&dc, kScale, 0, 0, plan.Arrays());
    const auto texts = DeviceTexts(dc);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text,
              "\xCF\xEC"
              "1");
    EXPECT_EQ(texts[0].x, 3000);
    EXPECT_EQ(texts[0].y, 6000 - 3000 + 20);
    EXPECT_EQ(texts[1].x, 9000);
    // Slab 1 is framed: the only lines are slab 2's free north, east and south edges.
    EXPECT_EQ(DeviceLines(dc).size(), 3u);

    const auto dxf =
        ParseDxf(CaptureDxf([&] { DrawPlanPlita(nullptr, kScale, 0, 0, plan.Arrays()); }));
    int lines = 0;
    for (const DxfEntityData& e : dxf) {
        if (e.type == "LINE") {
            ++lines;
            EXPECT_EQ(e.layer, "Beton");
            EXPECT_DOUBLE_EQ(e.Real(39), 0.25);
        }
    }
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(DxfTexts(dxf).size(), 2u);

    gDoc.setkaTop = 1;
    RecordingDc layout;
    DrawPlanPlita(&layout, kScale, 0, 0, plan.Arrays());
    EXPECT_TRUE(DeviceTexts(layout).empty());
}

}  // namespace
