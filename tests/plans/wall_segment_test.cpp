// One wall segment: its body filled in pass 0 on a device less the round columns at its nodes,
// its covered faces dashed and its visible edges thick in pass 1; the line along X as the turned
// twin of the line along Y.
#include "documents/plans/wall_segment.h"

#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "tests/plans/plan_fixture.h"

namespace {

class WallSegment : public PlanTest {};

// A 200 mm wall along Y at x 6 from v 6 (its start) to v 0, its faces at x 5.9 (A, west) and
// 6.1 (B, east), the edges moved into the wall by the slabs' bearing depths.
struct SegmentV {
    float x[8], v[8];
    SegmentV(float bearingA, float bearingB) {
        for (int i : {4, 6}) x[i] = 6.1f;
        for (int i : {5, 7}) x[i] = 5.9f;
        x[0] = x[2] = 6.1f - bearingB;
        x[1] = x[3] = 5.9f + bearingA;
        for (int i : {0, 1, 4, 5}) v[i] = 6;
        for (int i : {2, 3, 6, 7}) v[i] = 0;
    }
};

TEST_F(WallSegment, FacesAndEdgesByTheSlabsOnTheirSides) {
    struct Case {
        const char* name;
        float bA, bB;
        std::int16_t kind;
        bool dashedB, edgeB, edgeA;
        int edgeBx;
    };
    const Case cases[] = {
        {"no slab: both edges on the faces", 0, 0, 0, false, true, true, 6100},
        {"a slab on side B of a cast-in-place wall: face B dashed, no edge B", 0, 0.12f, 0, true,
         false, true, 0},
        {"the same on a masonry wall of kind 1: the slab's edge drawn", 0, 0.12f, 1, true, true,
         true, 5980},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentV s(c.bA, c.bB);
        RecordingDc dc;
        DrawStenaSegmentV(&dc, kScale, 0, 0, c.bB, c.bA, s.x, s.v, 1, c.kind, {});
        const auto lines = DeviceLines(dc);
        const DrawnLine* faceB = FindLine(lines, 6100, 6000, 6100, 0, 1);
        EXPECT_EQ(faceB != nullptr && faceB->penStyle == PS_DOT, c.dashedB);
        const DrawnLine* edgeB = FindLine(lines, c.edgeBx, 6000, c.edgeBx, 0, 1);
        EXPECT_EQ(edgeB != nullptr && edgeB->penStyle == PS_SOLID, c.edgeB);
        const DrawnLine* edgeA = FindLine(lines, 5900, 6000, 5900, 0, 1);
        EXPECT_EQ(edgeA != nullptr && edgeA->penStyle == PS_SOLID, c.edgeA);
        EXPECT_TRUE(dc.CallsNamed("FillRgn").empty());  // no fill in pass 1
    }
}

TEST_F(WallSegment, TheBodyLessTheRoundColumnsInPassZeroOnADeviceOnly) {
    const SegmentV s(0, 0.12f);
    WallSegmentColumns round;
    round.base1 = 6;  // the node's X
    round.base2 = 6;  // the start node's v
    round.base3 = 0;  // the end node's v
    round.round1 = true;
    round.r1 = 0.2f;
    RecordingDc dc;
    DrawStenaSegmentV(&dc, kScale, 0, 0, 0.12f, 0, s.x, s.v, 0, 1, round);
    const auto fills = dc.CallsNamed("FillRgn");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0], "FillRgn (rect 5900 0 5980 6000 4 ellipse 5800 5800 6200 6200) " +
                            RecordingDc::Describe(gDraw.pens.brushPattern));
    EXPECT_TRUE(DeviceLines(dc).empty());
    // DXF has no fill; pass 1 writes the dashed face and the two edges.
    const auto pass0 = CaptureDxf(
        [&] { DrawStenaSegmentV(nullptr, kScale, 0, 0, 0.12f, 0, s.x, s.v, 0, 1, round); });
    EXPECT_TRUE(pass0.empty());
    SetDxfLayer(LAYER_BETON);  // the wall layer's own
    const auto dxf = ParseDxf(CaptureDxf(
        [&] { DrawStenaSegmentV(nullptr, kScale, 0, 0, 0.12f, 0, s.x, s.v, 1, 1, round); }));
    const OutlineCounts lines = CountOutlineLines(dxf);
    EXPECT_EQ(lines.dashed, 1);
    EXPECT_EQ(lines.thick, 2);
}

// The same wall turned: along X at v 3 from x 0 to 6, face A north (v 2.9), face B south (3.1).
TEST_F(WallSegment, TheLineAlongXIsTheTurnedTwin) {
    float x[8], v[8];
    for (int i : {0, 1, 4, 5}) x[i] = 0;
    for (int i : {2, 3, 6, 7}) x[i] = 6;
    for (int i : {4, 6}) v[i] = 3.1f;
    for (int i : {5, 7}) v[i] = 2.9f;
    v[0] = v[2] = 3.1f - 0.12f;
    v[1] = v[3] = 2.9f;
    RecordingDc dc;
    DrawStenaSegmentH(&dc, kScale, 0, 0, 0.12f, 0, x, v, 1, 1, {});
    const auto lines = DeviceLines(dc);
    const DrawnLine* faceB = FindLine(lines, 0, 3100, 6000, 3100, 1);
    ASSERT_NE(faceB, nullptr);
    EXPECT_EQ(faceB->penStyle, PS_DOT);
    EXPECT_TRUE(HasLine(lines, 0, 2980, 6000, 2980, 1));
    EXPECT_TRUE(HasLine(lines, 0, 2900, 6000, 2900, 1));
    RecordingDc fill;
    WallSegmentColumns round;
    round.base1 = 0, round.base2 = 6, round.base3 = 3;
    round.round2 = true;
    round.r2 = 0.2f;
    DrawStenaSegmentH(&fill, kScale, 0, 0, 0.12f, 0, x, v, 0, 1, round);
    ASSERT_EQ(fill.CallsNamed("FillRgn").size(), 1u);
    EXPECT_EQ(fill.CallsNamed("FillRgn")[0].substr(0, 51),
              "FillRgn (rect 0 2900 6000 2980 4 ellipse 5800 2800 ");
}

}  // namespace
