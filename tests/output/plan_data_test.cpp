// Plan data of the working drawings: plan records, extents and member sizes of hand-made floors
// and of the fixture floor moved far from the origin, and the plan scale and origin.
#include "output/plan_data.h"

#include <cstring>
#include <vector>

#include "output/doc_state.h"
#include "records/design_input.h"
#include "records/project_file.h"
#include "tests/output/drawings_fixture.h"

namespace {

// A hand-made floor: nodes, members and holes in vectors the plan input points at.
struct HandFloor {
    std::vector<UZEL> nodes;
    std::vector<KOLON> columns;
    std::vector<BALKA> beams;
    std::vector<STENA> walls;
    std::vector<PLITA> slabs;
    std::vector<DIRA> holes;

    void Node(int number, float x, float y, bool member = true) {
        UZEL n{};
        n.number = static_cast<int16_t>(number);
        n.x = x;
        n.y = y;
        n.beamEnds = member ? 1 : 0;
        nodes.push_back(n);
    }
    void Beam(int number, int a, int b, float h, float w, float aStart = 0, float aEnd = 0) {
        BALKA e{};
        e.number = static_cast<int16_t>(number);
        e.startNode = static_cast<int16_t>(a);
        e.endNode = static_cast<int16_t>(b);
        e.h = h;
        e.b = w;
        e.aStart = aStart;
        e.aEnd = aEnd;
        beams.push_back(e);
    }
    void Wall(int number, int a, int b, float h) {
        STENA e{};
        e.number = static_cast<int16_t>(number);
        e.startNode = static_cast<int16_t>(a);
        e.endNode = static_cast<int16_t>(b);
        e.h = h;
        walls.push_back(e);
    }
    PlanInput Input() {
        PlanInput in;
        in.uzel = nodes.data();
        in.kolon = columns.data();
        in.balka = beams.data();
        in.stena = walls.data();
        in.plita = slabs.data();
        in.dira = holes.data();
        in.uzelCount = static_cast<int>(nodes.size());
        in.kolonCount = static_cast<int>(columns.size());
        in.balkaCount = static_cast<int>(beams.size());
        in.stenaCount = static_cast<int>(walls.size());
        in.plitaCount = static_cast<int>(slabs.size());
        in.diraCount = static_cast<int>(holes.size());
        return in;
    }
};

// The plan records of a hand-made floor, built into vectors of their own.
struct HandPlan {
    std::vector<PLANUZEL> u;
    std::vector<PLANBALKA> b;
    std::vector<PLANSTENA> w;
    std::vector<PLANPLITA> p;
    std::vector<PLANDIRA> d;
    PlanRecords records;
    DRAWPLAN plan;

    HandPlan(HandFloor& f, const OSI& osi = OSI{}, bool axes = false)
        : u(f.nodes.size()),
          b(f.beams.size()),
          w(f.walls.size()),
          p(f.slabs.size()),
          d(f.holes.size()) {
        records.uzel = u.data();
        records.balka = b.data();
        records.stena = w.data();
        records.plita = p.data();
        records.dira = d.data();
        BuildPlanData(f.Input(), osi, axes, records, plan);
    }
};

TEST(PlanData, ExtentsOverTheNodesThatCarryMembers) {
    HandFloor f;
    f.Node(1, -40.0f, -15.0f);
    f.Node(2, -28.0f, -15.0f);
    f.Node(3, -40.0f, -9.0f);
    f.Node(4, -100.0f, 50.0f, false);  // carries nothing: copied, not measured
    HandPlan plan(f);
    EXPECT_FLOAT_EQ(plan.plan.minX, -40.0f);
    EXPECT_FLOAT_EQ(plan.plan.maxX, -28.0f);
    EXPECT_FLOAT_EQ(plan.plan.minY, -15.0f);
    EXPECT_FLOAT_EQ(plan.plan.maxY, -9.0f);
    EXPECT_FLOAT_EQ(plan.plan.planW, 12.0f);
    EXPECT_FLOAT_EQ(plan.plan.planH, 6.0f);
    EXPECT_FLOAT_EQ(plan.u[2].y, 6.0f);
    EXPECT_FLOAT_EQ(plan.u[3].x, -60.0f);
    EXPECT_EQ(plan.u[3].number, 4);
}

TEST(PlanData, AFloorOnOneLineIsOneMetreHigh) {
    HandFloor f;
    f.Node(1, 1500.0f, 3.0f);
    f.Node(2, 1506.0f, 3.0f);
    HandPlan plan(f);
    EXPECT_FLOAT_EQ(plan.plan.minX, 1500.0f);
    EXPECT_FLOAT_EQ(plan.plan.planW, 6.0f);
    EXPECT_FLOAT_EQ(plan.plan.planH, 1.0f);
    EXPECT_FLOAT_EQ(plan.u[1].x, 6.0f);
}

TEST(PlanData, MemberSizes) {
    HandFloor f;
    f.Node(1, 0, 0);
    f.Node(2, 6, 0);
    {
        HandPlan plan(f);  // nothing on the floor
        EXPECT_FLOAT_EQ(plan.plan.elemMax, 0.1f);
        EXPECT_FLOAT_EQ(plan.plan.depthMax, 100.0f);
        EXPECT_FLOAT_EQ(plan.plan.depthMin, 0.0f);
    }
    f.Wall(1, 1, 2, 250.0f);
    {
        HandPlan plan(f);  // no beams: 1.6 x the thickest wall
        EXPECT_FLOAT_EQ(plan.plan.elemMax, 0.25f);
        EXPECT_FLOAT_EQ(plan.plan.depthMax, 400.0f);
        EXPECT_FLOAT_EQ(plan.plan.depthMin, 0.0f);
    }
    KOLON c{};
    c.hx = 600.0f;
    c.hy = 500.0f;
    f.columns.push_back(c);
    {
        HandPlan plan(f);  // a larger column size
        EXPECT_FLOAT_EQ(plan.plan.elemMax, 0.6f);
        EXPECT_FLOAT_EQ(plan.plan.depthMax, 500.0f);
    }
    f.Beam(1, 1, 2, 700.0f, 300.0f);
    f.Beam(2, 1, 2, 450.0f, 200.0f);
    {
        HandPlan plan(f);
        EXPECT_FLOAT_EQ(plan.plan.depthMax, 700.0f);
        EXPECT_FLOAT_EQ(plan.plan.depthMin, 450.0f);
    }
}

TEST(PlanData, BeamAndWallRecords) {
    HandFloor f;
    f.Node(1, 10, 20);
    f.Node(2, 16, 20);
    f.Node(2, 99, 99);  // a second node of the number: the first one counts
    f.Beam(1, 1, 2, 500, 300, 200, 0);
    f.Beam(2, 1, 7, 500, 300, 150, 100);  // node 7 does not exist: its end stays unset
    f.Wall(1, 2, 1, 200);
    HandPlan plan(f);
    const PLANBALKA& b = plan.b[0];
    EXPECT_FLOAT_EQ(b.x1, 0.0f);
    EXPECT_FLOAT_EQ(b.x2, 6.0f);
    EXPECT_FLOAT_EQ(b.y2, 0.0f);
    EXPECT_FLOAT_EQ(b.aStart, 200.0f);
    EXPECT_FLOAT_EQ(b.aEnd, 200.0f);  // an end bearing of 0 takes the start bearing
    EXPECT_FLOAT_EQ(plan.b[1].aEnd, 100.0f);
    EXPECT_FLOAT_EQ(plan.b[1].x2, 0.0f);
    EXPECT_FLOAT_EQ(plan.w[0].x1, 6.0f);
    EXPECT_EQ(plan.w[0].startNode, 2);
}

TEST(PlanData, AxisNamesThroughTheNodes) {
    HandFloor f;
    f.Node(1, 5, 7);
    f.Node(2, 11, 7);
    f.Node(3, 8, 9);
    OSI osi{};
    osi.hCount = 2;
    osi.hCoords[0] = 7.0f;
    std::strcpy(osi.hNames[0], "A");
    osi.hCoords[1] = 7.00005f;  // the last axis through the node wins
    std::strcpy(osi.hNames[1], "A'");
    osi.vCount = 1;
    osi.vCoords[0] = 11.0f;
    std::strcpy(osi.vNames[0], "3");
    HandPlan shown(f, osi, true);
    EXPECT_STREQ(shown.u[0].axisH, "A'");
    EXPECT_STREQ(shown.u[0].axisV, "  ");
    EXPECT_STREQ(shown.u[1].axisH, "A'");
    EXPECT_STREQ(shown.u[1].axisV, "3");
    EXPECT_STREQ(shown.u[2].axisH, "  ");
    HandPlan hidden(f, osi, false);
    EXPECT_STREQ(hidden.u[1].axisV, "  ");
}

TEST(PlanData, SlabsAndHoles) {
    HandFloor f;
    f.Node(1, 0, 6);
    f.Node(2, 6, 6);
    f.Node(3, 6, 0);
    f.Node(4, 0, 0);
    PLITA s{};
    s.number = 5;
    s.A = 1;
    s.B = 2;
    s.C = 3;
    s.D = 4;
    s.h = 180.0f;
    s.aAB = 120.0f;
    f.slabs.push_back(s);
    DIRA in{};
    in.slab = 5;
    in.cx = 1000.0f;
    in.d = 400.0f;
    DIRA outside{};
    outside.slab = 9;  // no such slab
    outside.cx = 77.0f;
    f.holes = {in, outside};
    HandPlan plan(f);
    EXPECT_FLOAT_EQ(plan.p[0].xA, 0.0f);
    EXPECT_FLOAT_EQ(plan.p[0].yA, 6.0f);
    EXPECT_FLOAT_EQ(plan.p[0].xC, 6.0f);
    EXPECT_FLOAT_EQ(plan.p[0].yC, 0.0f);
    EXPECT_FLOAT_EQ(plan.p[0].aAB, 120.0f);
    EXPECT_EQ(plan.p[0].unused, 0);
    EXPECT_FLOAT_EQ(f.holes[0].slabH, 180.0f);
    EXPECT_EQ(plan.d[0].slab, 5);
    EXPECT_FLOAT_EQ(plan.d[0].cx, 1000.0f);
    EXPECT_FLOAT_EQ(plan.d[0].d, 400.0f);
    EXPECT_FLOAT_EQ(f.holes[1].slabH, 0.0f);
    EXPECT_EQ(plan.d[1].slab, 0);  // not filled
}

// The fixture floor moved to negative coordinates and beyond 1000 m: the plan is the same.
class ShiftedFloorTest : public DrawingsTest {};

class FarFloorTest : public ShiftedFloorTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_far_floor", {false, -50.0f, -1020.0f}); }
};

TEST_F(FarFloorTest, PlanRecordsRelativeToTheFloor) {
    ASSERT_EQ(Open(0), 0);
    PlanRecords records = WindowPlanRecords();
    ASSERT_NE(records.uzel, nullptr);
    ASSERT_EQ(records.uzelCount, 17);
    BuildPlanData(DesignPlanInput(), gOsi, false, records, gDraw.plan);
    EXPECT_FLOAT_EQ(gDraw.plan.minX, -50.0f);
    EXPECT_FLOAT_EQ(gDraw.plan.minY, -1020.0f);
    EXPECT_FLOAT_EQ(gDraw.plan.planW, 30.0f);
    EXPECT_FLOAT_EQ(gDraw.plan.planH, 12.0f);
    EXPECT_FLOAT_EQ(gDraw.plan.elemMax, 0.4f);
    EXPECT_FLOAT_EQ(gDraw.plan.depthMax, 600.0f);
    EXPECT_FLOAT_EQ(gDraw.plan.depthMin, 500.0f);
    EXPECT_NEAR(records.uzel[16].x, 24.0f, 1e-3);  // node 17 at (24, 12) of the floor
    EXPECT_NEAR(records.uzel[16].y, 12.0f, 1e-3);
    EXPECT_EQ(records.balkaCount, gDesBalkaCount);
    EXPECT_EQ(records.diraCount, 2);
    EXPECT_FLOAT_EQ(gDesInput.dira[0].slabH, 200.0f);
}

class BeyondFloorTest : public ShiftedFloorTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_beyond_floor", {false, 1200.0f, 3.0f}); }
};

TEST_F(BeyondFloorTest, PlanRecordsRelativeToTheFloor) {
    ASSERT_EQ(Open(0), 0);
    PlanRecords records = WindowPlanRecords();
    BuildPlanData(DesignPlanInput(), gOsi, false, records, gDraw.plan);
    EXPECT_FLOAT_EQ(gDraw.plan.minX, 1200.0f);
    EXPECT_FLOAT_EQ(gDraw.plan.maxY, 15.0f);
    EXPECT_FLOAT_EQ(gDraw.plan.planW, 30.0f);
    EXPECT_NEAR(records.uzel[5].x, 30.0f, 1e-3);
}

// The plan drawing factor of a DXF sheet.
TEST(PlanScale, DxfFactor) {
    struct Case {
        int format, portrait;
        float w, h, factor;
    };
    const Case cases[] = {
        {1, 1, 2.5f, 2.5f, 50.0f},   {1, 1, 3.0f, 3.0f, 20.0f},   {1, 1, 70.0f, 50.0f, 2.0f},
        {1, 1, 43.52f, 1.0f, 2.5f},  // 1:300 is tested as 1/300, not as 3.33/1000
        {1, 1, 43.4f, 1.0f, 3.33f},  {1, 0, 24.0f, 11.0f, 10.0f}, {2, 0, 36.0f, 18.0f, 10.0f},
        {2, 1, 200.0f, 10.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        gFormat = c.format;
        gDoc.portrait = c.portrait;
        gDraw.plan.planW = c.w;
        gDraw.plan.planH = c.h;
        float f = -1.0f;
        PickPlanFactor(&f);
        EXPECT_FLOAT_EQ(f, c.factor);
    }
    gFormat = 1;
    gDoc.portrait = 0;
}

// The plan drawing factor of the printer's paper.
TEST(PlanScale, PrinterFactor) {
    struct Case {
        int paperH, paperW, portrait;
        float w, h, factor;
    };
    const Case cases[] = {
        {297, 210, 1, 1.4f, 1.0f, 100.0f},   // A4 portrait: 145 x 180 mm
        {210, 297, 0, 1.4f, 1.0f, 100.0f},   // A4 landscape: 247 x 100 mm
        {210, 297, 0, 1.2f, 0.5f, 200.0f},   // 240 x 100 mm
        {420, 297, 1, 30.0f, 12.0f, 5.0f},   // A3 portrait: 247 x 310 mm
        {1189, 841, 1, 3.0f, 2.0f, 200.0f},  // A0: 785 x 1080 mm
        {297, 210, 1, 500.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paperH * 1000 + c.paperW);
        gDoc.portrait = c.portrait;
        gDraw.plan.planW = c.w;
        gDraw.plan.planH = c.h;
        float f = -1.0f;
        CalcDrawArea(c.paperH, c.paperW, &f);
        EXPECT_FLOAT_EQ(f, c.factor);
    }
    gDoc.portrait = 0;
}

// In DXF the plan is centred in the rectangle at ten times its factor, 10 mm to the right and up.
TEST(PlanScale, DxfPlacement) {
    gFormat = 1;
    gDoc = DOCFLAGS{};
    gDoc.landscape = 1;
    gDraw.unitsPerMm = 10.0f;
    gDraw.textH1 = 45;
    gDraw.plan.planW = 24.0f;
    gDraw.plan.planH = 11.0f;
    gDraw.plan.elemMax = 0.4f;
    gDraw.plan.depthMax = 600.0f;
    RECT r{200, 100, 2800, 1600};
    const PlanPlacement p = PlacePlan(PlanDevice::Dxf, r);
    EXPECT_FLOAT_EQ(p.scale, 100.0f);  // 1:100
    EXPECT_EQ(p.originX, (2600 - 2400) / 2 + 200 + 100);
    EXPECT_EQ(p.originY, (1500 - 1100) / 2 + 100 - 100);
}

// A plan document on a DXF sheet keeps the plan with what it draws around it (the members'
// halves, the bubbles of its axes, its outer chains, the top meshes' callouts) inside the frame:
// above the title block where it fits there at the sheet's factor, else beside the block, else at
// the next smaller factor of the table; a slab layout at the largest factor that fits. Each case gives the plan and the document, the factor it
// gets and where it stands; the frame of A4 landscape is (50, 200)-(2920, 2050) and A3
// landscape (200, 50)-(4150, 2920), the title block 1850 x 550 in its lower right corner.
PlanReach FakeTopReach(PlanDevice, float) { return PlanReach{0, 150, 0, 0}; }
PlanReach FakeTallTopReach(PlanDevice, float) { return PlanReach{0, 400, 0, 0}; }

TEST(PlanScale, APlanDocumentKeepsWhatItDrawsAroundThePlanInsideTheFrame) {
    enum Room { Above, Beside };
    enum Doc { Scheme, Formwork, TopLayout };
    struct Case {
        const char* name;
        int format;
        Doc doc;
        float w, h;
        float factor;  // mm of paper per metre of plan
        Room room;
        int originX, originY;  // -1: anywhere that keeps the reach in its room
    };
    const Case cases[] = {
        // 24 x 18 m: 1:200 as the table gives it, centred 10 mm right and up as ever.
        {"the samples' floor", 1, Scheme, 24.0f, 18.0f, 5.0f, Above, 985, 300},
        {"the samples' floor, formwork", 1, Formwork, 24.0f, 18.0f, 5.0f, Above, 985, 300},
        // 24 x 9.3 m: 1:100 leaves the plan 8.5 mm under the frame; its callouts rise 15 mm
        // above it: the plan comes down the 6.5 mm they lack, its bubbles just above the block.
        {"callouts above the plan", 1, TopLayout, 24.0f, 9.3f, 10.0f, Above, 385, 200 + 150},
        // 10.5 x 31.2 m: 1:300 leaves 104 mm of plan and no room above the block for the
        // bubbles below it; beside the block the frame's whole height holds it.
        {"tall and narrow", 1, Scheme, 10.5f, 31.2f, 3.33f, Beside, -1, -1},
        {"tall and narrow, formwork", 1, Formwork, 10.5f, 31.2f, 3.33f, Beside, -1, -1},
        // 40.5 x 31.2 m: too wide beside the block at 1:300; 1:400 above it.
        {"tall and wide", 1, Scheme, 40.5f, 31.2f, 2.5f, Above, -1, -1},
        // 35.5 x 6 m on A3: 1:100 fills the width, the chain right of the plan would leave the
        // frame; 1:200.
        {"wide on A3", 2, Formwork, 35.5f, 6.0f, 5.0f, Above, -1, -1},
        // A slab layout takes the largest factor at which it fits with what it draws around it:
        // 34 x 37 m on A3 is at 1:300 by the table (its 185 mm at 1:200 exceed the table's
        // 180), the layout at 1:200 in the frame's 232 mm above the block; the samples' floor
        // has no larger factor that fits.
        {"large on A3", 2, Scheme, 34.0f, 37.0f, 3.33f, Above, -1, -1},
        {"large on A3, top layout", 2, TopLayout, 34.0f, 37.0f, 5.0f, Above, -1, -1},
        {"the samples' floor, top layout", 1, TopLayout, 24.0f, 18.0f, 5.0f, Above, -1, -1},
    };
    const RECT a4{50, 200, 2920, 2050}, a3{200, 50, 4150, 2920};
    OSI osi{};
    osi.vCount = 2, osi.hCount = 2;
    SetLayoutReach(PlanLayer::SetkaTop, &FakeTopReach);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFormat = c.format;
        gDoc = DOCFLAGS{};
        gDoc.landscape = 1;
        gDoc.axesThrough = 1;
        gDoc.scheme = c.doc == Scheme;
        gDoc.formwork = c.doc == Formwork;
        gDoc.setkaTop = c.doc == TopLayout;
        gPlitaBarsFlag = 0;
        gDraw.unitsPerMm = 10.0f;
        gDraw.textH1 = 45;
        gDraw.page = c.format == 2 ? a3 : a4;
        gDraw.plan = DRAWPLAN{};
        gDraw.plan.planW = c.w, gDraw.plan.planH = c.h;
        gDraw.plan.elemMax = 0.4f;
        gDraw.plan.depthMax = 600.0f;
        osi.vCoords[0] = osi.hCoords[0] = 0.0f;
        osi.vCoords[1] = c.w, osi.hCoords[1] = c.h;
        gOsi = osi;
        RECT r = gDraw.page;
        r.bottom -= 550;
        const PlanPlacement p = PlacePlan(PlanDevice::Dxf, r);
        EXPECT_FLOAT_EQ(p.scale, 10.0f * c.factor);
        const PlanReach reach = PlanReachAt(PlanDevice::Dxf, p.scale);
        if (c.doc == TopLayout) {
            EXPECT_EQ(reach.top, 150);
        }
        const auto w = static_cast<int>(c.w * p.scale), h = static_cast<int>(c.h * p.scale);
        const RECT room = c.room == Above ? r
                                          : RECT{gDraw.page.left, gDraw.page.top,
                                                 gDraw.page.right - 1850, gDraw.page.bottom};
        EXPECT_GE(p.originX - reach.left, room.left);
        EXPECT_GE(p.originY - reach.top, room.top);
        EXPECT_LE(p.originX + w + reach.right, room.right);
        EXPECT_LE(p.originY + h + reach.bottom, room.bottom);
        if (c.room == Beside) {
            // It would not have fitted above the block.
            EXPECT_GT(h + reach.top + reach.bottom, r.bottom - r.top);
        }
        if (c.originX >= 0) {
            EXPECT_EQ(p.originX, c.originX);
        }
        if (c.originY >= 0) {
            EXPECT_EQ(p.originY, c.originY);
        }
    }
    SetLayoutReach(PlanLayer::SetkaTop, nullptr);
    gOsi = OSI{};
    gFormat = 1;
    gDoc = DOCFLAGS{};
}

// A printed plan document and the screen keep the slab layout's labels inside the frame as a DXF
// sheet does: the top meshes' callouts rising 15 mm above a plan of 24 x 9.3 m at 1:100 on A4
// landscape (10 device units a millimetre) bring it down the 6.5 mm they lack on both roads
// alike; the screen's plan, at its own fit, is drawn smaller where they need more room.
TEST(PlanScale, APrintedLayoutKeepsItsLabelsInsideTheFrame) {
    OSI osi{};
    osi.vCount = 2, osi.hCount = 2;
    osi.vCoords[1] = 24.0f, osi.hCoords[1] = 9.3f;
    gOsi = osi;
    gFormat = 1;
    gDoc = DOCFLAGS{};
    gDoc.landscape = 1, gDoc.axesThrough = 1, gDoc.setkaTop = 1;
    gPlitaBarsFlag = 0;
    gDraw.unitsPerMm = 10.0f;
    gDraw.textH1 = 45;
    gDraw.page = RECT{50, 200, 2920, 2050};
    gDraw.paperW = 297.0f / 25.4f, gDraw.paperH = 210.0f / 25.4f;
    gDraw.plan = DRAWPLAN{};
    gDraw.plan.planW = 24.0f, gDraw.plan.planH = 9.3f;
    gDraw.plan.elemMax = 0.4f;
    gDraw.plan.depthMax = 600.0f;
    RECT r = gDraw.page;
    r.bottom -= 550;
    const auto placed = [&](PlanDevice device) { return PlacePlan(device, r, 254, 254); };
    // Without the layout's labels the plan stands in the middle, its callouts above the frame.
    const PlanPlacement bare = placed(PlanDevice::Printer);
    EXPECT_FLOAT_EQ(bare.scale, 100.0f);
    EXPECT_LT(bare.originY - 150, r.top);
    // The screen's own fit keeps room for callouts of 15 mm, not for those of 40 mm; with them
    // it draws the plan smaller, all of it and them inside the room.
    const PlanPlacement bareScreen = placed(PlanDevice::Screen);
    EXPECT_LT(bareScreen.originY - 400, r.top);
    SetLayoutReach(PlanLayer::SetkaTop, &FakeTallTopReach);
    const PlanPlacement screen = placed(PlanDevice::Screen);
    EXPECT_LT(screen.scale, bareScreen.scale);
    EXPECT_GE(screen.originY - 400, r.top);
    EXPECT_LE(screen.originY + static_cast<int>(9.3f * screen.scale), r.bottom);
    SetLayoutReach(PlanLayer::SetkaTop, &FakeTopReach);
    for (const PlanDevice device : {PlanDevice::Printer, PlanDevice::Dxf}) {
        SCOPED_TRACE(device == PlanDevice::Dxf ? "dxf" : "printer");
        const PlanPlacement p = placed(device);
        EXPECT_FLOAT_EQ(p.scale, 100.0f);
        EXPECT_EQ(PlanReachAt(device, p.scale).top, 150);
        EXPECT_EQ(p.originY, 200 + 150);
    }
    SetLayoutReach(PlanLayer::SetkaTop, nullptr);
    gOsi = OSI{};
    gDoc = DOCFLAGS{};
}

// What each plan document draws around the plan: the bubbles of the axes 20 mm past the plan
// and the members' halves below the structural scheme (22 on the formwork plan, 14 under a
// layout), 18 mm left of it (23 on the formwork plan); the outer chains 8 mm below and 10 mm
// right of the scheme (12 and 12 on the formwork plan) with a value a text height past the chain;
// nothing of the axes where they are not shown.
TEST(PlanScale, TheReachOfEachPlanDocument) {
    struct Case {
        const char* name;
        bool scheme, formwork, layout, axes;
        PlanReach reach;
    };
    // Scale 50 (1:200), elemMax 0.4 m: a member's half is 10 units; 3 mm bubbles of 30 units.
    const Case cases[] = {
        {"scheme", true, false, false, true,
         PlanReach{10 + 180 + 60, 30, 10 + 100 + 45, 10 + 200 + 60}},
        {"formwork", false, true, false, true,
         PlanReach{10 + 230 + 60, 30, 10 + 120 + 45, 10 + 220 + 60}},
        {"layout", false, false, true, true, PlanReach{10 + 180 + 60, 30, 30, 10 + 140 + 60}},
        {"scheme without axes", true, false, false, false,
         PlanReach{10, 10, 10 + 100 + 45, 10 + 80 + 45}},
    };
    OSI osi{};
    osi.vCount = 2, osi.hCount = 2;
    osi.vCoords[1] = 24.0f, osi.hCoords[1] = 18.0f;
    gOsi = osi;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gDoc = DOCFLAGS{};
        gDoc.scheme = c.scheme, gDoc.formwork = c.formwork, gDoc.setkaBottom = c.layout;
        gDoc.axesThrough = c.axes;
        gDraw.unitsPerMm = 10.0f;
        gDraw.textH1 = 45;
        gDraw.plan = DRAWPLAN{};
        gDraw.plan.planW = 24.0f, gDraw.plan.planH = 18.0f;
        gDraw.plan.elemMax = 0.4f;
        const PlanReach r = PlanReachAt(PlanDevice::Dxf, 50.0f);
        EXPECT_EQ(r.left, c.reach.left);
        EXPECT_EQ(r.top, c.reach.top);
        EXPECT_EQ(r.right, c.reach.right);
        EXPECT_EQ(r.bottom, c.reach.bottom);
    }
    // A cut up the formwork plan: its upper marker needs 3 mm and its number's height above the
    // line's end, past the member's half there.
    RAZREZ cuts[kMaxRazrez] = {};
    cuts[0].number = 1;
    RAZREZ* const savedCuts = gRazrezAtX;
    const std::int32_t savedCount = gRazrezAtXCount;
    gRazrezAtX = cuts, gRazrezAtXCount = 1;
    gDoc = DOCFLAGS{};
    gDoc.formwork = 1, gDoc.axesThrough = 1;
    gDraw.dxfTextHeight = 2.5;
    EXPECT_EQ(PlanReachAt(PlanDevice::Dxf, 50.0f).top, 10 + 30 + 25);
    cuts[0].number = 0;  // an empty slot is no cut
    EXPECT_EQ(PlanReachAt(PlanDevice::Dxf, 50.0f).top, 30);
    gRazrezAtX = savedCuts, gRazrezAtXCount = savedCount;
    gOsi = OSI{};
    gDoc = DOCFLAGS{};
}

// On the screen the plan fits between the texts kept free, and moves for the axes and texts.
TEST(PlanScale, ScreenPlacement) {
    gDoc = DOCFLAGS{};
    gDoc.landscape = 1;
    gDoc.axesThrough = 1;
    gDoc.scheme = 1;
    gDraw.unitsPerMm = 4.0f;
    gDraw.textH1 = 10;
    gDraw.plan.planW = 20.0f;
    gDraw.plan.planH = 10.0f;
    gDraw.plan.elemMax = 0.5f;
    gDraw.plan.depthMax = 500.0f;
    RECT r{0, 0, 1000, 700};
    PlanPlacement p = PlacePlan(PlanDevice::Screen, r);
    // sx = (1000 - 140) / 21, sy = (700 - 140) / 11: the smaller one.
    EXPECT_FLOAT_EQ(p.scale, 860.0f / 21.0f);
    const int width = static_cast<int>(21.0f * p.scale);
    // Centred and moved right for the axes, the chain right of the plan would leave the page:
    // the plan moves left just as far as keeps it in.
    const PlanReach reach = PlanReachAt(PlanDevice::Screen, p.scale);
    EXPECT_LT(p.originX, (1000 - width) / 2 + 40 + 20);
    EXPECT_EQ(p.originX + static_cast<int>(20.0f * p.scale) + reach.right, 1000);
    EXPECT_EQ(p.originY, (700 - static_cast<int>(10.0f * p.scale)) / 2 - 40);
    // A layout in portrait without axes.
    gDoc.axesThrough = 0;
    gDoc.landscape = 0;
    gDoc.portrait = 1;
    gDoc.scheme = 0;
    gDoc.setkaBottom = 1;
    p = PlacePlan(PlanDevice::Screen, r);
    // Four text heights kept free each way: sx = 960 / 21 is the smaller.
    EXPECT_FLOAT_EQ(p.scale, 960.0f / 21.0f);
    const int w2 = static_cast<int>(21.0f * p.scale);
    EXPECT_EQ(p.originX, (1000 - w2) / 2 + 40 - 10 + 10 - 10);
    EXPECT_EQ(p.originY, (700 - static_cast<int>(10.0f * p.scale)) / 2 - 40 + 10);
    gDoc = DOCFLAGS{};
}

}  // namespace
