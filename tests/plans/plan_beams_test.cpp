// The beams on the plan: faces cut back at the members that meet the spans' ends, hidden faces
// under slabs, free end lines, marks, and the hidden faces across four-way crossings.
#include "documents/plans/plan_beams.h"

#include <functional>

#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "tests/plans/plan_fixture.h"

namespace {

struct Line {
    int x1, y1, x2, y2;
    bool hidden;
};

struct BeamCase {
    const char* name;
    std::function<void(SmallPlan&)> build;
    std::vector<Line> present;
    std::vector<Line> absent;
};

class PlanBeams : public PlanTest {};

TEST_F(PlanBeams, FacesByTheMembersAtTheSpanEnds) {
    // Device units are plan millimetres, y = (planH - plan y) downward.
    const BeamCase cases[] = {
        {"free beam: both end lines, two solid faces",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).BeamLine(1, {1, 2}, 500, 300);
         },
         {{0, 850, 6000, 850, false},
          {0, 1150, 6000, 1150, false},
          {0, 850, 0, 1150, false},
          {6000, 850, 6000, 1150, false}},
         {}},
        {"slab north of the beam: the north face dashed",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).Node(3, 0, 6).Node(4, 6, 6);
             p.BeamLine(1, {1, 2}, 500, 300).Slab(1, 3, 4, 2, 1);
         },
         {{0, 5850, 6000, 5850, true}, {0, 6150, 6000, 6150, false}},
         {{0, 5850, 6000, 5850, false}}},
        {"slab over two spans: hidden on both, carried over the inner node",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).Node(3, 12, 0).Node(4, 0, 6).Node(5, 12, 6);
             p.BeamLine(1, {1, 2, 3}, 500, 300).Slab(1, 4, 5, 3, 1);
         },
         {{0, 5850, 6000, 5850, true}, {6000, 5850, 12000, 5850, true}},
         {}},
        {"L corner: outer faces meet, inner faces stop at the other beam",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).Node(3, 0, 6);
             p.BeamLine(1, {1, 2}, 500, 300).BeamLine(2, {1, 3}, 500, 300);
         },
         {{150, 5850, 6000, 5850, false},
          {-150, 6150, 6000, 6150, false},
          {150, 5850, 150, 0, false},
          {-150, 6150, -150, 0, false}},
         {{0, 5850, 0, 6150, false}}},
        {"T junction: the through beam keeps its far face, the joining one stops",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).Node(3, 12, 0).Node(4, 6, 6);
             p.BeamLine(1, {1, 2, 3}, 500, 300).BeamLine(2, {2, 4}, 500, 300);
         },
         {{0, 5850, 5850, 5850, false},
          {6150, 5850, 12000, 5850, false},
          {0, 6150, 6000, 6150, false},
          {6000, 6150, 12000, 6150, false},
          {5850, 5850, 5850, 0, false},
          {6150, 5850, 6150, 0, false}},
         {{0, 5850, 6000, 5850, false}}},
        {"collinear, narrower to the east: the western beam closes the step",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).Node(3, 12, 0);
             p.BeamLine(1, {1, 2}, 500, 400).BeamLine(2, {2, 3}, 500, 200);
         },
         {{6000, 800, 6000, 900, false}, {6000, 1200, 6000, 1100, false}},
         {}},
        {"collinear, wider to the east: nothing closes the step",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).Node(3, 12, 0);
             p.BeamLine(1, {1, 2}, 500, 200).BeamLine(2, {2, 3}, 500, 400);
         },
         {},
         {{6000, 800, 6000, 900, false}, {6000, 900, 6000, 800, false}}},
        {"narrower than its column: flush at the column face, no end line",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).Column(1, 1, 400, 400);
             p.BeamLine(1, {1, 2}, 500, 300);
         },
         {{200, 850, 6000, 850, false}, {200, 1150, 6000, 1150, false}},
         {{0, 850, 0, 1150, false}, {200, 850, 200, 1150, false}}},
        {"wider than its column: the faces run on to the node",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).Column(1, 1, 400, 400);
             p.BeamLine(1, {1, 2}, 500, 600);
         },
         {{0, 700, 6000, 700, false}, {0, 1300, 6000, 1300, false}},
         {{0, 700, 0, 1300, false}}},
        {"round column: the faces cut on the circle",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).Column(1, 1, 400, 0);
             p.BeamLine(1, {1, 2}, 500, 300);
         },
         {{132, 850, 6000, 850, false}, {132, 1150, 6000, 1150, false}},
         {}},
        {"round column narrower than the beam: the faces run to the node",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).Column(1, 1, 400, 0);
             p.BeamLine(1, {1, 2}, 500, 600);
         },
         {{0, 700, 6000, 700, false}},
         {}},
        {"eccentric beam: the offset moves both faces south",
         [](SmallPlan& p) {
             p.Node(1, 0, 0).Node(2, 6, 0).BeamLine(1, {1, 2}, 500, 300, 100);
         },
         {{0, 950, 6000, 950, false}, {0, 1250, 6000, 1250, false}},
         {}},
        {"four-way crossing of unequal depths: the deeper beam's faces dashed across",
         [](SmallPlan& p) {
             p.Node(1, 0, 6).Node(2, 6, 6).Node(3, 12, 6).Node(4, 6, 0).Node(5, 6, 12);
             p.BeamLine(1, {1, 2, 3}, 600, 300).BeamLine(2, {4, 2, 5}, 400, 250);
         },
         {{5875, 5850, 6125, 5850, true}, {5875, 6150, 6125, 6150, true}},
         {}},
        {"four-way crossing of equal depths: nothing across",
         [](SmallPlan& p) {
             p.Node(1, 0, 6).Node(2, 6, 6).Node(3, 12, 6).Node(4, 6, 0).Node(5, 6, 12);
             p.BeamLine(1, {1, 2, 3}, 500, 300).BeamLine(2, {4, 2, 5}, 500, 250);
         },
         {},
         {{5875, 5850, 6125, 5850, true}}},
    };
    for (const BeamCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmallPlan plan;
        c.build(plan);
        plan.SetPlanExtents();
        RecordingDc dc;
        DrawPlanBalka(&dc, kScale, 0, 0, plan.Arrays());
        const std::vector<DrawnLine> lines = DeviceLines(dc);
        for (const Line& l : c.present) {
            const DrawnLine* d = FindLine(lines, l.x1, l.y1, l.x2, l.y2);
            ASSERT_NE(d, nullptr) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
            EXPECT_EQ(d->penStyle, l.hidden ? PS_DOT : PS_SOLID);
            EXPECT_EQ(d->penWidth, l.hidden ? 1 : 2);
        }
        for (const Line& l : c.absent) {
            const DrawnLine* d = FindLine(lines, l.x1, l.y1, l.x2, l.y2);
            EXPECT_TRUE(d == nullptr || (d->penStyle == PS_DOT) != l.hidden)
                << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
        }
    }
}

TEST_F(PlanBeams, WallsCutTheFacesAtTheirFaces) {
    // A beam along X ending on a wall along Y going north from its end node: the north face
    // stops at the wall's west face, the south face (one beam end, one wall end) reaches its east
    // face round the corner.
    SmallPlan plan;
    plan.Node(1, 0, 0).Node(2, 6, 0).Node(3, 6, 6);
    plan.BeamLine(1, {1, 2}, 500, 300).Wall(1, 2, 3, 200);
    plan.SetPlanExtents();
    RecordingDc dc;
    DrawPlanBalka(&dc, kScale, 0, 0, plan.Arrays());
    const std::vector<DrawnLine> lines = DeviceLines(dc);
    EXPECT_TRUE(HasLine(lines, 0, 5850, 5900, 5850));
    EXPECT_TRUE(HasLine(lines, 0, 6150, 6100, 6150));
    EXPECT_FALSE(HasLine(lines, 6000, 5850, 6000, 6150));  // no end line at the wall
}

// The marks: on a device the text extent with one character more, in DXF (characters + 1) x
// height x 0.4; a beam number used by several records on one line marked once there.
TEST_F(PlanBeams, MarksFitTheirSpanAndAreNotRepeatedAlongALine) {
    gDoc.showBalka = 1;
    // A span of 70 mm: the device width of "Бм1" is 4 x 20 = 80, the DXF width 4 x 40 x 0.4 = 64.
    SmallPlan shortBeam;
    shortBeam.Node(1, 0, 0).Node(2, 0.07f, 0).BeamLine(1, {1, 2}, 500, 300);
    shortBeam.SetPlanExtents();
    RecordingDc dc;
    DrawPlanBalka(&dc, kScale, 0, 0, shortBeam.Arrays());
    EXPECT_TRUE(DeviceTexts(dc).empty());
    const auto dxf = ParseDxf(CaptureDxf([&] {
        DrawPlanBalka(nullptr, kScale, 0, 0, shortBeam.Arrays());
        // The faces after the mark still go to the concrete layer.
    }));
    const auto texts = DxfTexts(dxf);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text,
              "\xC1\xEC"
              "1");
    EXPECT_EQ(texts[0].layer, "Text");
    for (const DrawnLine& l : DxfLines(dxf)) EXPECT_EQ(l.layer, "Beton");

    // Two records of beam 4 on the line y 0 (the second's first span too short for its mark)
    // and one on the line y 6: marks on y 0 once and on y 6 once.
    SmallPlan lines;
    lines.Node(1, 0, 0).Node(2, 6, 0).Node(3, 6.05f, 0).Node(4, 12, 0);
    lines.Node(5, 0, 6).Node(6, 6, 6);
    lines.BeamLine(4, {1, 2}, 500, 300).BeamLine(4, {2, 3, 4}, 500, 300);
    lines.BeamLine(4, {5, 6}, 500, 300);
    lines.SetPlanExtents();
    RecordingDc dc2;
    DrawPlanBalka(&dc2, kScale, 0, 0, lines.Arrays());
    const auto marks = DeviceTexts(dc2);
    ASSERT_EQ(marks.size(), 2u);
    // Centred on the north face: x = the span's middle, y = the face less a quarter text height.
    EXPECT_EQ(marks[0].x, 3000);
    EXPECT_EQ(marks[0].y, 6000 - 150 - 10);
    EXPECT_EQ(marks[1].y, 0 - 150 - 10);
    // On the layouts no mark at all.
    gDoc.setkaBottom = 1;
    RecordingDc dc3;
    DrawPlanBalka(&dc3, kScale, 0, 0, lines.Arrays());
    EXPECT_TRUE(DeviceTexts(dc3).empty());
}

TEST_F(PlanBeams, DxfFacesAreThickOrDashedLines) {
    SmallPlan plan;
    plan.Node(1, 0, 0).Node(2, 6, 0).Node(3, 0, 6).Node(4, 6, 6);
    plan.BeamLine(1, {1, 2}, 500, 300).Slab(1, 3, 4, 2, 1);
    plan.SetPlanExtents();
    const auto dxf =
        ParseDxf(CaptureDxf([&] { DrawPlanBalka(nullptr, kScale, 0, 0, plan.Arrays()); }));
    const OutlineCounts lines = CountOutlineLines(dxf);
    // Face A dashed (three pieces, two of zero length), face B and the two end lines solid.
    EXPECT_EQ(lines.dashed, 3);
    EXPECT_EQ(lines.thick, 5);
}

}  // namespace
