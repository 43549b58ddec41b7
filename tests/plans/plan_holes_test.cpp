// The slab holes on the plan: clear panels, outlines and symbols, dimensions to the panel faces
// and the extra bars beside the holes.
#include "documents/plans/plan_holes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/label_placement.h"
#include "tests/plans/plan_fixture.h"
#include "tests/support/text_boxes.h"

namespace {

class PlanHoles : public PlanTest {};

// A recorded polygon against its corners, within a unit.
bool PolygonNear(const std::string& call, std::vector<int> expected) {
    std::istringstream in(call.substr(8));
    for (int e : expected) {
        int v;
        if (!(in >> v) || std::abs(v - e) > 1) return false;
    }
    int extra;
    return !(in >> extra);
}

// A 6 x 6 m panel A (0, 6), B (6, 6), C (6, 0), D (0, 0).
SmallPlan Panel() {
    SmallPlan p;
    p.Node(1, 0, 6).Node(2, 6, 6).Node(3, 6, 0).Node(4, 0, 0);
    return p;
}

// The texts the holes' layer draws at `scale` for one hole in the panel of Panel() (a round one of
// diameter d, else dx x dy), on a recording device.
std::vector<DrawnText> OneHoleTexts(float scale, float cx, float cy, float d, float dx, float dy) {
    SmallPlan plan = Panel();
    plan.Slab(1, 1, 2, 3, 4).Hole(1, cx, cy, d, dx, dy);
    plan.SetPlanExtents();
    SetDiraPanels(plan.Arrays());
    RecordingDc dc;
    DrawPlanDira(&dc, scale, 0, 0, plan.Arrays());
    return DeviceTexts(dc);
}

// Every edge on a 300 mm beam set 100 mm to the right of its direction: the panel's faces are
// the beams' inner faces, each with the offset taken as the beam faces take it.
TEST_F(PlanHoles, ThePanelLiesBetweenTheInnerFacesOfEccentricBeams) {
    SmallPlan plan = Panel();
    plan.BeamLine(1, {4, 1}, 500, 300, 100);  // west edge, south to north: 100 east
    plan.BeamLine(2, {3, 2}, 500, 300, 100);  // east edge: 100 east
    plan.BeamLine(3, {1, 2}, 500, 300, 100);  // north edge, west to east: 100 south
    plan.BeamLine(4, {4, 3}, 500, 300, 100);  // south edge: 100 south
    plan.Slab(1, 1, 2, 3, 4).Hole(1, 1000, 1000, 0, 800, 600);
    plan.SetPlanExtents();
    const PlanArrays a = plan.Arrays();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);  // a second run places the hole from the entered offsets again
        SetDiraPanels(a);
        const PLANDIRA& h = plan.dira[0];
        EXPECT_NEAR(h.panel[0], 0.25f, 1e-5);  // west beam's east face: 0.15 + 0.1
        EXPECT_NEAR(h.panel[1], 5.75f, 1e-5);  // north beam's south face: 6 - 0.25
        EXPECT_NEAR(h.panel[2], 5.95f, 1e-5);  // east beam's west face: 6 - (0.15 - 0.1)
        EXPECT_NEAR(h.panel[3], 0.05f, 1e-5);  // south beam's north face: 0.15 - 0.1
        EXPECT_NEAR(h.cx, 750.0f, 0.01f);
        EXPECT_NEAR(h.cy, 950.0f, 0.01f);
    }
    // The hole keeps its place on the plan: 1 m from the slab's west and south node lines.
    RecordingDc dc;
    DrawPlanDira(&dc, kScale, 0, 0, a);
    const auto polygons = dc.CallsNamed("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_TRUE(PolygonNear(polygons[0], {1000, 4400, 1800, 4400, 1800, 5000, 1000, 5000}))
        << polygons[0];
}

// Two slabs of one number both hold the hole, each in its own panel, once.
TEST_F(PlanHoles, EverySlabOfTheNumberHoldsTheHoleOnce) {
    SmallPlan plan = Panel();
    plan.Node(5, 12, 6).Node(6, 12, 0);
    plan.Slab(1, 1, 2, 3, 4).Slab(1, 2, 5, 6, 3).Hole(1, 1000, 1000, 0, 800, 600);
    plan.SetPlanExtents();
    const PlanArrays a = plan.Arrays();
    SetDiraPanels(a);
    EXPECT_NEAR(plan.dira[0].panel[0], 0.0f, 1e-5);  // the record keeps the first slab's panel
    RecordingDc dc;
    DrawPlanDira(&dc, kScale, 0, 0, a);
    const auto polygons = dc.CallsNamed("Polygon");
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_TRUE(PolygonNear(polygons[0], {1000, 4400, 1800, 4400, 1800, 5000, 1000, 5000}));
    EXPECT_TRUE(PolygonNear(polygons[1], {7000, 4400, 7800, 4400, 7800, 5000, 7000, 5000}));
    // The hole symbol: from the south-west corner to (xW + k, vN + k) and on to the north-east
    // corner, k = 800 / 15 mm.
    const auto lines = DeviceLines(dc);
    EXPECT_TRUE(HasLine(lines, 1000, 5000, 1053, 4453, 1));
    EXPECT_TRUE(HasLine(lines, 1053, 4453, 1800, 4400, 1));
    EXPECT_EQ(dc.CallsNamed("SelectBrush").front(),
              "SelectBrush " + RecordingDc::Describe(gDraw.pens.brushWhite));
}

struct DimCase {
    const char* name;
    float cx, cy, d, dx, dy;
    std::vector<std::string> values;  // the dimension texts, in the order drawn
    bool xAbove;                      // the X dimensions above the hole
    bool yLeft;                       // the Y dimensions left of it
};

// On the structural scheme: the X dimensions below the hole unless it is near the south face,
// the Y dimensions right of it unless it is near the east face; a west gap too short for its
// value keeps it, before the segment.
TEST_F(PlanHoles, DimensionsToThePanelFacesOnTheScheme) {
    gDoc.scheme = 1;
    // Text height 40: "near" is less than 80 units, 0.08 m at scale 1000.
    const DimCase cases[] = {
        {"in the field", 1000, 1000, 0, 800, 600, {"800", "1000", "1000", "600"}, false, false},
        {"near the south face", 1000, 50, 0, 800, 600, {"800", "1000", "50", "600"}, true, false},
        {"near the east face",
         5150,
         1000,
         0,
         800,
         600,
         {"800", "5150", "1000", "600"},
         false,
         true},
        {"north gap shorter than the south",
         1000,
         5000,
         0,
         800,
         600,
         {"800", "1000", "600", "400"},
         false,
         false},
        {"west gap too short for its value",
         50,
         1000,
         0,
         800,
         600,
         {"800", "50", "1000", "600"},
         false,
         false},
    };
    for (const DimCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmallPlan plan = Panel();
        plan.Slab(1, 1, 2, 3, 4).Hole(1, c.cx, c.cy, c.d, c.dx, c.dy);
        plan.SetPlanExtents();
        SetDiraPanels(plan.Arrays());
        RecordingDc dc;
        DrawPlanDira(&dc, kScale, 0, 0, plan.Arrays());
        const auto texts = DeviceTexts(dc);
        std::vector<std::string> values;
        for (const DrawnText& t : texts) values.push_back(t.text);
        EXPECT_EQ(values, c.values);
        const int vN = 6000 - static_cast<int>(c.cy + c.dy);
        const int xE = static_cast<int>(c.cx + c.dx);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].y < vN, c.xAbove) << texts[0].y;
        EXPECT_EQ(texts.back().x < xE, c.yLeft) << texts.back().x;
        if (std::string(c.name) == "west gap too short for its value") {
            // Mode 1: "50" (width 3 x 20) half its width before the segment's start at x 0.
            EXPECT_EQ(texts[1].x, -30);
        }
    }
    // A gap's value that would stand past the frame there stays over its gap: the west gap by a
    // frame at x 0, the north gap (20 over the hole's 5380 .. 5980) by a frame at y 0.
    struct FrameCase {
        const char* name;
        float cx, cy;
        RECT page;
        const char* value;
        int x, y;  // where the value stands: the middle of its gap
    };
    const FrameCase framed[] = {
        {"west gap by the frame", 50, 1000, RECT{0, -2000, 9000, 9000}, "50", 25, -1},
        {"north gap by the frame", 1000, 5380, RECT{-2000, 0, 9000, 9000}, "20", -1, 10},
    };
    for (const FrameCase& c : framed) {
        SCOPED_TRACE(c.name);
        gDraw.page = c.page;
        bool found = false;
        for (const DrawnText& t : OneHoleTexts(kScale, c.cx, c.cy, 0, 800, 600)) {
            if (t.text != c.value) continue;
            found = true;
            if (c.x >= 0) {
                EXPECT_NEAR(t.x, c.x, 5);
            }
            if (c.y >= 0) {
                EXPECT_NEAR(t.y, c.y, 25);
            }
            EXPECT_GE(std::min(t.x, t.y), 0);
        }
        EXPECT_TRUE(found);
    }
    gDraw.page = RECT{};
    ClearUnplacedLabels();
    // The formwork plan and the layouts carry no hole dimensions.
    for (auto flag : {&DOCFLAGS::formwork, &DOCFLAGS::setkaBottom}) {
        gDoc = DOCFLAGS{};
        gDoc.*flag = 1;
        SmallPlan plan = Panel();
        plan.Slab(1, 1, 2, 3, 4).Hole(1, 1000, 1000, 0, 800, 600);
        plan.SetPlanExtents();
        RecordingDc dc;
        DrawPlanDira(&dc, kScale, 0, 0, plan.Arrays());
        EXPECT_TRUE(DeviceTexts(dc).empty());
    }
}

// Two holes of one panel at one level (both far from the south face, both far from the east):
// the later hole's chains move two text heights on, away from the hole, so that no value of one
// chain stands on a value of the other ("2002850"); a panel's single hole keeps the rule's place.
TEST_F(PlanHoles, TheChainsOfTwoHolesOfAPanelDoNotRunTogether) {
    gDoc.scheme = 1;
    for (const bool round : {false, true}) {
        SCOPED_TRACE(round ? "round" : "rectangular");
        SmallPlan plan = Panel();
        plan.Slab(1, 1, 2, 3, 4);
        if (round) {
            // "1000" and "1150", the gaps to the centres, centred at 500 and 575.
            plan.Hole(1, 1000, 1500, 100, 0, 0).Hole(1, 1150, 1500, 100, 0, 0);
        } else {
            // The second hole's west gap "2300" centred on the first hole's "300".
            plan.Hole(1, 1000, 1000, 0, 300, 600).Hole(1, 2300, 1000, 0, 800, 600);
        }
        plan.SetPlanExtents();
        SetDiraPanels(plan.Arrays());
        TextBoxDc dc;
        DrawPlanDira(&dc, kScale, 0, 0, plan.Arrays());
        const std::vector<std::string> faults =
            DeviceLegibilityFaults("panel", dc.Boxes(), RECT{-2000, -2000, 9000, 9000}, 1);
        EXPECT_TRUE(faults.empty()) << faults.size() << " " << (faults.empty() ? "" : faults[0]);
    }
}

// A hole among members drawn close together (a hatch of lines across every place by its chains)
// has its sizes on leaders into the free room past them, each read clear: none stands struck at
// its rule's place.
TEST_F(PlanHoles, SizesWithNoRoomByTheirChainsGoOnLeadersIntoFreeRoom) {
    gDoc.scheme = 1;
    gDraw.page = RECT{-2000, -2000, 9000, 9000};
    SmallPlan plan = Panel();
    plan.Slab(1, 1, 2, 3, 4).Hole(1, 1000, 1000, 0, 800, 600);
    plan.SetPlanExtents();
    SetDiraPanels(plan.Arrays());
    // The hole's box: x 1000 .. 1800, y 4400 .. 5000 on the device; its chains at y 5060 and
    // x 1860.
    TextBoxDc dc;
    {
        SheetLabels labels(1, false);
        dc.SelectPen(gDraw.pens.pen1);
        SetDxfLayer(LAYER_BETON);
        for (int x = 300; x <= 1900; x += 10) DrawLine(&dc, x, 4300, x, 5200);
        DrawPlanDira(&dc, kScale, 0, 0, plan.Arrays());
    }
    EXPECT_TRUE(UnplacedLabels().empty());
    int values = 0;
    for (const DeviceTextBox& b : dc.Boxes()) values += b.text == "800" || b.text == "600";
    EXPECT_EQ(values, 2);
    for (const DeviceFault& f : DeviceSheetFaults(dc, gDraw.page, gDraw.unitsPerMm, 1))
        ADD_FAILURE() << f.what;
    ClearUnplacedLabels();
}

// A round hole's diameter stands on its shelf at the hole's north-west by the rule; where a line
// runs through that place (an axis, a member's face drawn before it) the shelf moves around it or
// turns to another corner of the hole, its leader to the opposite corner, and no line runs
// through the diameter. Without the line it keeps the rule's place.
TEST_F(PlanHoles, ARoundHolesDiameterLeavesALineOnItsPlace) {
    gDoc.scheme = 1;
    gDraw.page = RECT{-2000, -2000, 9000, 9000};
    SmallPlan plan = Panel();
    plan.Slab(1, 1, 2, 3, 4).Hole(1, 1000, 1000, 500, 0, 0);
    plan.SetPlanExtents();
    SetDiraPanels(plan.Arrays());
    // The hole's box: x 750 .. 1250, y 4750 .. 5250 on the device; the rule's text centred at
    // x 698 with its baseline at 4730.
    for (const bool line : {false, true}) {
        SCOPED_TRACE(line);
        TextBoxDc dc;
        {
            SheetLabels labels(1, false);
            dc.SelectPen(gDraw.pens.pen1);
            if (line) DrawLine(&dc, 500, 4712, 740, 4712);
            DrawPlanDira(&dc, kScale, 0, 0, plan.Arrays());
        }
        const DeviceTextBox* d = nullptr;
        int count = 0;
        for (const DeviceTextBox& b : dc.Boxes()) {
            if (b.text != "d500") continue;
            d = &b;
            ++count;
        }
        ASSERT_EQ(count, 1);
        const double left = std::min(d->corners[0][0], d->corners[3][0]);
        const double right = std::max(d->corners[1][0], d->corners[2][0]);
        const double mid = (left + right) / 2, foot = d->corners[0][1];
        if (!line) {
            EXPECT_NEAR(mid, 698, 2);
            EXPECT_NEAR(foot, 4730, 2);
        }
        for (const DeviceFault& f : DeviceSheetFaults(dc, gDraw.page, gDraw.unitsPerMm, 1))
            EXPECT_EQ(f.what.find("'d500'"), std::string::npos) << f.what;
        // Its leader runs to a corner of the hole's box.
        const int corners[4][2] = {{750, 4750}, {1250, 4750}, {1250, 5250}, {750, 5250}};
        bool led = false;
        for (const DeviceSegment& s : dc.Segments())
            for (const auto& c : corners)
                for (const double* p : {s.a, s.b})
                    led = led || (std::abs(p[0] - c[0]) <= 1 && std::abs(p[1] - c[1]) <= 1 &&
                                  std::abs(s.a[0] - s.b[0]) > 1 && std::abs(s.a[1] - s.b[1]) > 1);
        EXPECT_TRUE(led);
    }
}

TEST_F(PlanHoles, RoundHolesAreDimensionedFromTheNearerFace) {
    gDoc.scheme = 1;
    struct Case {
        float cx, cy;
        std::string along;  // the X dimension: from the west face or to the east face
        std::string across;
    };
    // Diameter 500 (r 250): nearer the west face, from it to the centre (1000 + 250 = 1250 ...
    // the gap to the hole's edge plus the radius); nearer the east face, from the centre to it.
    for (const Case& c : {Case{1000, 1000, "1000", "1000"}, Case{5000, 4000, "1000", "2000"}}) {
        SCOPED_TRACE(c.cx);
        SmallPlan plan = Panel();
        plan.Slab(1, 1, 2, 3, 4).Hole(1, c.cx, c.cy, 500, 0, 0);
        plan.SetPlanExtents();
        SetDiraPanels(plan.Arrays());
        RecordingDc dc;
        DrawPlanDira(&dc, kScale, 0, 0, plan.Arrays());
        const auto texts = DeviceTexts(dc);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].text, c.along);
        EXPECT_EQ(texts[1].text, "d500");
        EXPECT_EQ(texts[2].text, c.across);
        const auto ellipses = dc.CallsNamed("Ellipse");
        ASSERT_EQ(ellipses.size(), 1u);
        const int x = static_cast<int>(c.cx), v = 6000 - static_cast<int>(c.cy);
        EXPECT_EQ(ellipses[0], "Ellipse " + std::to_string(x - 250) + " " +
                                   std::to_string(v - 250) + " " + std::to_string(x + 250) + " " +
                                   std::to_string(v + 250));
    }
}

// Without a design result for the slab the bottom layout shows the hole and no extra bars; the
// scheme never shows them.
TEST_F(PlanHoles, NoExtraBarsWithoutAResult) {
    for (auto flag : {&DOCFLAGS::setkaBottom, &DOCFLAGS::scheme}) {
        gDoc = DOCFLAGS{};
        gDoc.*flag = 1;
        SmallPlan plan = Panel();
        plan.Slab(1, 1, 2, 3, 4).Hole(1, 1000, 1000, 0, 1200, 900);
        plan.SetPlanExtents();
        SetDiraPanels(plan.Arrays());
        const auto dxf =
            ParseDxf(CaptureDxf([&] { DrawPlanDira(nullptr, kScale, 0, 0, plan.Arrays()); }));
        int outline = 0;
        for (const DxfEntityData& e : dxf) {
            EXPECT_NE(e.layer, "Detail");
            outline += e.type == "POLYLINE" && e.layer == "Beton";
        }
        EXPECT_EQ(outline, 4);  // the rectangle as four thick lines
    }
}

// One bar 30 mm from the edge for a count of 1, two at 30 and 80 mm for more, on the details
// layer, reaching past the hole by the anchorage of each side.
TEST_F(PlanHoles, ExtraBarsBesideTheHole) {
    SlabHoleBars bars{};
    bars.countTop = 1;
    bars.countBottom = 3;
    bars.countLeft = 0;
    bars.countRight = 2;
    bars.anchorLeft = 300;
    bars.anchorRight = 400;
    bars.anchorTop = 250;
    bars.anchorBottom = 350;
    gDraw.plan.planH = 6;
    const auto dxf = ParseDxf(
        CaptureDxf([&] { DrawDiraBars(nullptr, kScale, 0, 0, bars, 1.0f, 1.8f, 4.4f, 5.0f); }));
    std::vector<DrawnLine> lines = DxfLines(dxf);
    ASSERT_EQ(lines.size(), 5u);
    for (const DrawnLine& l : lines) {
        EXPECT_EQ(l.layer, "Detail");
        EXPECT_TRUE(l.thick);
    }
    // Device units of the capture are plan mm x 1 (scale 1000), DXF 0.1 mm.
    const auto has = [&](int x1, int v1, int x2, int v2) {
        return HasLine(lines, x1, v1, x2, v2, 2);
    };
    EXPECT_TRUE(has(700, 4370, 2200, 4370));  // north, one bar
    EXPECT_TRUE(has(700, 5030, 2200, 5030));  // south, two bars
    EXPECT_TRUE(has(700, 5080, 2200, 5080));
    EXPECT_TRUE(has(1830, 4150, 1830, 5350));  // east, two bars
    EXPECT_TRUE(has(1880, 4150, 1880, 5350));
}

// At a small scale the extra bars keep a millimetre of paper from the outline and from each
// other (at 1:200, 30 and 80 mm would be 0.15 and 0.4 mm): 200 and 400 mm of plan there; at a
// large scale they stand 30 and 80 mm from the edge as the design places them.
TEST_F(PlanHoles, ExtraBarsStandClearOfTheOutlineOnPaper) {
    SlabHoleBars bars{};
    bars.countBottom = 2;
    bars.countRight = 2;
    gDraw.plan.planH = 6;
    gDraw.unitsPerMm = 10;
    const struct {
        float scale;        // device units per plan metre
        int first, second;  // the south bars' offsets from the edge, plan mm
    } cases[] = {{1000.0f, 30, 80}, {100.0f, 100, 200}, {50.0f, 200, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const auto lines = DxfLines(ParseDxf(CaptureDxf(
            [&] { DrawDiraBars(nullptr, c.scale, 0, 0, bars, 1.0f, 1.8f, 4.4f, 5.0f); })));
        ASSERT_EQ(lines.size(), 4u);
        const auto at = [&](float v) { return static_cast<int>(v * c.scale); };
        EXPECT_TRUE(HasLine(lines, at(1.0f), at(5.0f + c.first / 1000.0f), at(1.8f),
                            at(5.0f + c.first / 1000.0f), 2));
        EXPECT_TRUE(HasLine(lines, at(1.0f), at(5.0f + c.second / 1000.0f), at(1.8f),
                            at(5.0f + c.second / 1000.0f), 2));
        EXPECT_TRUE(HasLine(lines, at(1.8f + c.first / 1000.0f), at(4.4f),
                            at(1.8f + c.first / 1000.0f), at(5.0f), 2));
    }
}

}  // namespace
