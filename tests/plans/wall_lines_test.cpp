// The walls on the plan: whole wall lines walked through their nodes (free ends, corners,
// straight runs past columns, continuations, T junctions, crossings, beams on the walls), the
// two passes, the marks, and each case along X as the turned picture of its case along Y.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "documents/plans/plan_walls.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "tests/plans/plan_fixture.h"

namespace {

class WallLines : public PlanTest {};

// A plan built either as given or turned a quarter clockwise: plan (x, y) becomes (y, W - x),
// so that north becomes east and west becomes north, side A of a line along Y becomes side A of
// the line along X. Column sizes and offsets turn with it.
struct Scene {
    bool turned = false;
    float W = 12;  // the unturned plan's width
    SmallPlan p;
    void Node(int n, float x, float y) {
        if (turned) {
            p.Node(n, y, W - x);
        } else {
            p.Node(n, x, y);
        }
    }
    void Column(int number, int node, float hx, float hy, float ex = 0, float ey = 0) {
        if (turned && hy > 0) {
            p.Column(number, node, hy, hx, ey, -ex);
        } else if (turned) {
            p.Column(number, node, hx, 0, ey, -ex);
        } else {
            p.Column(number, node, hx, hy, ex, ey);
        }
    }
    // A slab by its unturned corners A (north-west) .. D; turned, the old south-west corner
    // becomes the north-west one.
    void Slab(int number, int A, int B, int C, int D) {
        if (turned) {
            p.Slab(number, D, A, B, C);
        } else {
            p.Slab(number, A, B, C, D);
        }
    }
};

struct Drawing {
    std::vector<DrawnLine> lines;
    int fills = 0;
};

Drawing DrawDevice(SmallPlan& p) {
    p.SetPlanExtents();
    RecordingDc dc;
    DrawPlanSteny(&dc, 1000.0f, 0, 0, p.Arrays());
    return {DeviceLines(dc), static_cast<int>(dc.CallsNamed("FillRgn").size())};
}

// The lines of the unturned picture where the turned one draws them: device (X, Y) of the plan
// along Y is (1000 H - Y, X + shift) of the turned plan, H the unturned plan's height and shift
// what the turned plan's height lacks of the unturned width.
bool SameTurned(const Drawing& a, const Drawing& b, float H, int shift, std::string* why) {
    if (a.lines.size() != b.lines.size()) {
        *why = "line counts " + std::to_string(a.lines.size()) + " and " +
               std::to_string(b.lines.size());
        return false;
    }
    if (a.fills != b.fills) {
        *why = "fill counts " + std::to_string(a.fills) + " and " + std::to_string(b.fills);
        return false;
    }
    const int h = static_cast<int>(H * 1000);
    for (const DrawnLine& l : a.lines) {
        const DrawnLine* t = FindLine(b.lines, h - l.y1, l.x1 + shift, h - l.y2, l.x2 + shift, 2);
        if (!t || t->penStyle != l.penStyle) {
            *why = "no turned twin of " + std::to_string(l.x1) + "," + std::to_string(l.y1) +
                   " - " + std::to_string(l.x2) + "," + std::to_string(l.y2);
            return false;
        }
    }
    return true;
}

// Each scene is drawn along Y (walls mostly along Y, nodes on a 6 m grid) and turned.
struct SceneCase {
    const char* name;
    std::function<void(Scene&)> build;
    // A line that the unturned picture must hold (device units), solid unless `hidden`.
    std::vector<std::array<int, 4>> present;
};

const SceneCase kScenes[] = {
    {"a free masonry wall with a slab on its west side",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 0, 6), s.Node(4, 0, 0);
         s.p.WallLine(1, {1, 2}, 200, 0, 1);
         s.Slab(1, 3, 2, 1, 4);
     },
     // the end lines between the edges (edge A 0.12 m inside the wall) and the short steps out
     // to the covered face A
     {{{6020, 6000, 6100, 6000}}, {{5900, 6000, 6020, 6000}}, {{6020, 0, 6100, 0}}}},
    {"an L pair of masonry walls with a slab inside the corner",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 0, 6), s.Node(4, 0, 0);
         s.p.WallLine(1, {1, 2}, 200, 0, 1);
         s.p.WallLine(2, {3, 2}, 200, 0, 1);
         s.Slab(1, 3, 2, 1, 4);
     },
     {}},
    {"an L corner of a masonry and a cast-in-place wall at a column, slab inside",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 0, 6), s.Node(4, 0, 0);
         s.p.WallLine(1, {1, 2}, 200, 0, 1);
         s.p.WallLine(2, {3, 2}, 300, 0, 0);
         s.Column(1, 2, 500, 500, 50, 0);
         s.Slab(1, 3, 2, 1, 4);
     },
     {}},
    {"a straight wall through a rectangular column and a round one",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 6, 12), s.Node(4, 6, 18);
         s.p.WallLine(1, {1, 2, 3, 4}, 200, 0, 1);
         s.Column(1, 2, 400, 400);
         s.Column(2, 3, 400, 0);
     },
     // edge A stops at the column's south face (v = 18 - 6 + 0.2), restarts at its north face
     // and ends on the round column's circle
     {{{5900, 18000, 5900, 12200}}, {{5900, 11800, 5900, 6173}}}},
    {"a wall continued by a thicker one",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 6, 12);
         s.p.WallLine(1, {1, 2}, 200, 0, 1);
         s.p.WallLine(2, {2, 3}, 400, 0, 1);
     },
     // the steps from the thin wall's edges out to the thick one's faces at node 2
     {{{5800, 6000, 5900, 6000}}, {{6100, 6000, 6200, 6000}}}},
    {"a T: a masonry wall ending on a cast-in-place one, slabs on both sides",
     [](Scene& s) {
         s.Node(1, 0, 0), s.Node(2, 6, 0), s.Node(3, 12, 0), s.Node(4, 6, 6), s.Node(5, 0, 6),
             s.Node(6, 12, 6);
         s.p.WallLine(1, {1, 2, 3}, 300, 0, 0);
         s.p.WallLine(2, {2, 4}, 200, 0, 1);
         s.Slab(1, 5, 4, 2, 1);
         s.Slab(2, 4, 6, 3, 2);
     },
     {}},
    {"a T at a column with a change of bearing",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 6, 12), s.Node(4, 12, 6), s.Node(5, 0, 0),
             s.Node(6, 0, 12);
         s.p.WallLine(1, {1, 2, 3}, 200, 0, 1);
         s.p.WallLine(2, {2, 4}, 200, 0, 0);
         s.Column(1, 2, 400, 400);
         s.Slab(1, 6, 3, 1, 5);
     },
     {}},
    {"a crossing of masonry and cast-in-place walls without a column",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 6, 12), s.Node(4, 0, 6), s.Node(5, 12, 6);
         s.p.WallLine(1, {1, 2, 3}, 200, 0, 1);
         s.p.WallLine(2, {4, 2, 5}, 300, 0, 0);
     },
     {}},
    {"a crossing with a column",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 6, 12), s.Node(4, 0, 6), s.Node(5, 12, 6);
         s.p.WallLine(1, {1, 2, 3}, 200, 0, 1);
         s.p.WallLine(2, {4, 2, 5}, 200, 0, 1);
         s.Column(1, 2, 400, 400);
     },
     {}},
    {"a beam resting on the end of a masonry wall",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 12, 6);
         s.p.WallLine(1, {1, 2}, 400, 0, 1);
         s.p.BeamLine(1, {2, 3}, 500, 300);
     },
     // the beam's end across its width, 0.25 m inside the wall from its east face
     {{{5950, -150, 5950, 150}}, {{6200, 150, 5950, 150}}}},
    {"a beam resting on the end of a masonry wall at a column",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 12, 6);
         s.p.WallLine(1, {1, 2}, 400, 0, 1);
         s.p.BeamLine(1, {2, 3}, 500, 300);
         s.Column(1, 2, 400, 400);
     },
     {}},
    {"a beam over an inner node of a wall",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 6, 12), s.Node(4, 12, 6);
         s.p.WallLine(1, {1, 2, 3}, 400, 0, 1);
         s.p.BeamLine(1, {2, 4}, 500, 300);
     },
     {}},
    {"a continuous beam over a wall node",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 6, 12), s.Node(4, 0, 6), s.Node(5, 12, 6);
         s.p.WallLine(1, {1, 2, 3}, 400, 0, 1);
         s.p.BeamLine(1, {4, 2, 5}, 500, 300);
     },
     // the beam's faces across the wall close the two segments
     {{{5800, 5850, 6200, 5850}}, {{5800, 6150, 6200, 6150}}}},
    {"two beams ending from both sides on a wall",
     [](Scene& s) {
         s.Node(1, 6, 0), s.Node(2, 6, 6), s.Node(3, 6, 12), s.Node(4, 0, 6), s.Node(5, 12, 6);
         s.p.WallLine(1, {1, 2, 3}, 640, 0, 1);
         s.p.BeamLine(1, {4, 2}, 500, 300);
         s.p.BeamLine(2, {2, 5}, 500, 300);
     },
     {}},
};

TEST_F(WallLines, EachCaseAlongXIsItsCaseAlongYTurned) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        Scene y, x;
        x.turned = true;
        c.build(y);
        c.build(x);
        const Drawing dy = DrawDevice(y.p);
        const float H = gDraw.plan.planH;
        const Drawing dx = DrawDevice(x.p);
        const int shift = static_cast<int>(std::lround((gDraw.plan.planH - x.W) * 1000));
        EXPECT_FALSE(dy.lines.empty());
        std::string why;
        EXPECT_TRUE(SameTurned(dy, dx, H, shift, &why)) << why;
        for (const auto& l : c.present) {
            EXPECT_TRUE(HasLine(dy.lines, l[0], l[1], l[2], l[3]))
                << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
        }
    }
}

TEST_F(WallLines, OnlyMasonryWallsAreFilledAndOnlyOnADevice) {
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        SmallPlan p;
        p.Node(1, 0, 0).Node(2, 0, 6).WallLine(1, {1, 2}, 200, 0, kind);
        const Drawing d = DrawDevice(p);
        EXPECT_EQ(d.fills > 0, kind == 1);
        // Both faces solid and the two free ends closed, whatever the kind.
        EXPECT_TRUE(HasLine(d.lines, -100, 6000, -100, 0));
        EXPECT_TRUE(HasLine(d.lines, 100, 6000, 100, 0));
        EXPECT_TRUE(HasLine(d.lines, -100, 0, 100, 0));
        EXPECT_TRUE(HasLine(d.lines, -100, 6000, 100, 6000));
        SetDxfLayer(LAYER_BETON);
        const auto dxf =
            ParseDxf(CaptureDxf([&] { DrawPlanSteny(nullptr, 1000.0f, 0, 0, p.Arrays()); }));
        for (const DxfEntityData& e : dxf)
            EXPECT_TRUE(e.type == "POLYLINE" || e.type == "LINE" || e.type == "VERTEX" ||
                        e.type == "SEQEND")
                << e.type;
        EXPECT_EQ(CountOutlineLines(dxf).thick, 4);
    }
}

TEST_F(WallLines, TheWallOffsetLiesRightOfTheDirectionEntered) {
    // 200 mm thick, 50 mm offset: entered northward the wall lies east, southward west.
    for (bool southward : {false, true}) {
        SmallPlan p;
        p.Node(1, 6, 0).Node(2, 6, 6);
        p.WallLine(1,
                   southward ? std::vector<std::uint16_t>{2, 1} : std::vector<std::uint16_t>{1, 2},
                   200, 50);
        const Drawing d = DrawDevice(p);
        const int west = southward ? 5850 : 5950, east = southward ? 6050 : 6150;
        EXPECT_TRUE(HasLine(d.lines, west, 6000, west, 0, 1)) << southward;
        EXPECT_TRUE(HasLine(d.lines, east, 6000, east, 0, 1)) << southward;
    }
}

TEST_F(WallLines, ANodeWithThreeBeamEndsKeepsItsWallSegments) {
    // Three beams end on the inner node 2 of a wall: the junction rules do not cover it, the
    // wall is drawn straight through it as if no beam were there.
    SmallPlan with, without;
    for (SmallPlan* p : {&with, &without}) {
        p->Node(1, 6, 0).Node(2, 6, 6).Node(3, 6, 12).Node(4, 0, 6).Node(5, 12, 6).Node(6, 12, 0);
        p->WallLine(1, {1, 2, 3}, 300, 0, 1);
    }
    with.BeamLine(1, {4, 2}, 500, 300).BeamLine(2, {2, 5}, 500, 300).BeamLine(3, {6, 2}, 500, 300);
    ASSERT_EQ(with.uzel[1].beamEnds, 3);
    const Drawing a = DrawDevice(with);
    const Drawing b = DrawDevice(without);
    EXPECT_EQ(a.fills, b.fills);
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (const DrawnLine& l : b.lines) EXPECT_TRUE(HasLine(a.lines, l.x1, l.y1, l.x2, l.y2, 0));
    // Both segments keep their two edges.
    for (int x : {5850, 6150}) {
        EXPECT_TRUE(HasLine(a.lines, x, 12000, x, 6000)) << x;
        EXPECT_TRUE(HasLine(a.lines, x, 6000, x, 0)) << x;
    }
}

TEST_F(WallLines, MarksOncePerPassWhereTheyFitAndNeverOnALayout) {
    struct Case {
        const char* name;
        float length;
        bool layout;
        int kind;
        int marks;
    };
    const Case cases[] = {
        {"a cast-in-place wall", 6, false, 0, 2},
        {"a masonry wall", 6, false, 1, 2},
        {"on the bottom layout", 6, true, 0, 0},
        {"a wall shorter than its mark", 0.05f, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gDoc = DOCFLAGS{};
        gDoc.showStena = 1;
        gDoc.setkaBottom = c.layout;
        SmallPlan p;
        p.Node(1, 0, 0).Node(2, c.length, 0).WallLine(7, {1, 2}, 200, 0, c.kind);
        p.SetPlanExtents();
        const auto texts = DxfTexts(
            ParseDxf(CaptureDxf([&] { DrawPlanSteny(nullptr, 1000.0f, 0, 0, p.Arrays()); })));
        const std::string mark = c.kind ? "C7"
                                        : "C\xEC"
                                          "7";
        EXPECT_EQ(static_cast<int>(texts.size()), c.marks);
        for (const DrawnText& t : texts) {
            EXPECT_EQ(t.text, mark);
            EXPECT_EQ(t.layer, "Text");
        }
    }
}

TEST_F(WallLines, TheLayerStopsAtAWallNodeMissingFromThePlan) {
    SmallPlan p;
    p.Node(1, 0, 0).Node(2, 0, 6).Node(3, 6, 0).Node(4, 6, 6);
    p.WallLine(1, {1, 2}, 200).WallLine(2, {3, 4}, 200);
    std::vector<std::uint16_t> lost = {99, 2};
    p.lines[0].nodes = lost.data();
    const Drawing d = DrawDevice(p);
    EXPECT_TRUE(d.lines.empty());
}

}  // namespace

namespace {

TEST_F(WallLines, TheWallTopBesideABeamEndIsFilledOnMasonryOnly) {
    // A beam resting on the last node of a wall: the uncovered top beside the beam end gets a
    // fill of its own on a masonry wall, none on a cast-in-place one.
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        SmallPlan with, without;
        for (SmallPlan* p : {&with, &without}) {
            p->Node(1, 6, 0).Node(2, 6, 6).Node(3, 12, 6);
            p->WallLine(1, {1, 2}, 400, 0, kind);
        }
        with.BeamLine(1, {2, 3}, 500, 300);
        without.Node(9, 12, 0).Wall(9, 9, 3, 200);  // keeps the plan's extents
        const Drawing a = DrawDevice(with);
        const Drawing b = DrawDevice(without);
        EXPECT_EQ(a.fills, kind == 1 ? 2 : 0);
        // Without the beam the wall's end is closed by a line across it at its node.
        EXPECT_FALSE(HasLine(a.lines, 5800, 0, 6200, 0));
        EXPECT_TRUE(HasLine(b.lines, 5800, 0, 6200, 0));
    }
}

TEST_F(WallLines, ABeamAlongTheWallsLineLeavesTheJunctionToTheBeamAcrossIt) {
    // A wall ends at node 2 under the end of a beam across it (along X); a second beam goes on
    // from node 2 along the wall's own line. It meets the wall end-on: the wall's end is drawn
    // as under the one beam across it, not as a free end inside that beam.
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        SmallPlan one, along;
        for (SmallPlan* p : {&one, &along}) {
            p->Node(1, 6, 0).Node(2, 6, 6).Node(3, 12, 6).Node(4, 6, 12);
            p->WallLine(1, {1, 2}, 400, 0, kind);
            p->BeamLine(1, {2, 3}, 500, 300);
        }
        along.BeamLine(2, {2, 4}, 500, 300);
        one.Node(9, 0, 12).Wall(9, 9, 4, 200);  // keeps the plan's extents
        ASSERT_EQ(along.uzel[1].beamEnds, 2);
        const Drawing a = DrawDevice(one);
        const Drawing b = DrawDevice(along);
        EXPECT_EQ(a.fills, b.fills);
        // The wall's lines of the one-beam junction, and no free end across the wall at node 2.
        for (const DrawnLine& l : a.lines) {
            if (std::max(l.y1, l.y2) < 5000) continue;  // the wall's end, not the other wall
            if (std::min(l.x1, l.x2) < 5700 || std::max(l.x1, l.x2) > 6300) continue;
            EXPECT_TRUE(HasLine(b.lines, l.x1, l.y1, l.x2, l.y2, 0))
                << l.x1 << " " << l.y1 << " " << l.x2 << " " << l.y2;
        }
        EXPECT_FALSE(HasLine(b.lines, 5800, 6000, 6200, 6000));
    }
}

}  // namespace
