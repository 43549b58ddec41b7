// The bottom mesh layout and its callouts: hand-made slab results written into a results file of
// their own, drawn on a recording device and into DXF read back by the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "documents/slabs/setka_callouts.h"
#include "documents/slabs/setka_layout_bottom.h"
#include "documents/slabs/slab_layers.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/label_placement.h"
#include "output/sheet_generators.h"
#include "platform/string_table.h"
#include "platform/testing/recording_dc.h"
#include "records/design_input.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/plans/plan_fixture.h"
#include "tests/slabs/hand_results.h"

namespace {

const std::string kMark1 =
    "\xD1"
    "1";                                    // "С1"
const std::string kCount2 = "\xF8\xF2. 2";  // "шт. 2"
const std::string kCount3 = "\xF8\xF2. 3";  // "шт. 3"

class SetkaLayout : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        ResetDxfState();
        gDraw.textH1 = 40;
    }
    // The small floor: one mesh (3 x 2 m), two meshes along x that fill their 5 m field exactly,
    // three meshes along y over 7 m, a slab not designed and one with its designed flag 0.
    void SmallFloor() {
        res_.Add(Meshes(0, 0, 3, 2, 3000, 0, 1, 1, 1));
        res_.Add(Meshes(4, 0, 9, 2, 2600, 200, 2, 1, 2));
        res_.Add(Meshes(10, 0, 12, 7, 2500, 250, 3, 0, 3));
        res_.Add(Meshes(0, 3, 3, 5, 3000, 0, 1, 1, 7), Entry::NotStored);
        PLATERES off = Meshes(4, 3, 9, 5, 3000, 0, 1, 1, 8);
        off.designed = 0;
        res_.Add(off);
    }
    std::vector<DxfEntityData> LayoutDxf() {
        return ParseDxf(CaptureDxf([&] { DrawSetkaLayoutBottom(nullptr, kScale, 0, 0); }));
    }
    HandResults res_;
};

int CountTexts(const std::vector<DrawnText>& texts, const std::string& text) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const DrawnText& t) { return t.text == text; }));
}

TEST_F(SetkaLayout, DxfInventoryOfASmallFloor) {
    SmallFloor();
    res_.Open();
    int unread = -1;
    const auto all =
        ParseDxf(CaptureDxf([&] { unread = DrawSetkaLayoutBottom(nullptr, kScale, 0, 0); }));
    EXPECT_EQ(unread, 0);  // a slab not stored is no read error
    const auto lines = DxfLines(all);
    int thick = 0, dashed = 0;
    for (const DrawnLine& l : lines) {
        if (l.layer != "Setka") continue;
        if (l.thick) {
            ++thick;
            EXPECT_DOUBLE_EQ(l.width, 0.25);
        } else {
            ++dashed;
            EXPECT_EQ(l.lineType, "DASHED");
            EXPECT_DOUBLE_EQ(l.width, 0.06);
        }
    }
    // Hidden edges and diagonals: 1 for the single mesh, 3 for two meshes, 5 for three.
    EXPECT_EQ(dashed, 9);
    // Three outlines and the joints (1 + 2), nothing of the two skipped slabs.
    EXPECT_TRUE(HasLine(lines, 6600, 0, 6600, 2000));       // joint at left + w
    EXPECT_TRUE(HasLine(lines, 6400, 0, 6400, 2000));       // left edge of the last mesh
    EXPECT_TRUE(HasLine(lines, 6400, 2000, 9000, 0));       // its diagonal
    EXPECT_TRUE(HasLine(lines, 6600, 0, 4000, 2000));       // the first mesh's diagonal
    EXPECT_TRUE(HasLine(lines, 10000, 2500, 12000, 2500));  // joints along y: top + w
    EXPECT_TRUE(HasLine(lines, 10000, 4750, 12000, 4750));  // and + p
    EXPECT_TRUE(HasLine(lines, 10000, 4500, 12000, 4500));  // near edge of the last mesh
    EXPECT_TRUE(HasLine(lines, 0, 2000, 3000, 0));          // the single mesh's diagonal
    EXPECT_FALSE(HasLine(lines, 0, 5000, 3000, 3000));      // not stored
    EXPECT_FALSE(HasLine(lines, 4000, 5000, 9000, 3000));   // designed flag 0
    EXPECT_EQ(thick, 3 * 4 + 3);

    const auto texts = DxfTexts(all);
    std::vector<DrawnText> callouts, dims;
    for (const DrawnText& t : texts) (t.layer == "Setka_T" ? callouts : dims).push_back(t);
    EXPECT_EQ(CountTexts(callouts, kMark1), 1);
    EXPECT_EQ(CountTexts(callouts,
                         "\xD1"
                         "2"),
              1);
    EXPECT_EQ(CountTexts(callouts,
                         "\xD1"
                         "3"),
              1);
    EXPECT_EQ(CountTexts(callouts, kCount2), 1);
    EXPECT_EQ(CountTexts(callouts, kCount3), 1);
    EXPECT_EQ(callouts.size(), 5u);  // the single mesh has no count
    EXPECT_EQ(CountTexts(dims, "200"), 1);
    EXPECT_EQ(CountTexts(dims, "250"), 1);
    for (const DrawnText& t : dims) EXPECT_EQ(t.layer, "Dimension");
    // The lap along y reads upward.
    for (const DrawnText& t : dims) EXPECT_DOUBLE_EQ(t.angle, t.text == "250" ? 90.0 : 0.0);

    // Every callout after every outline and dimension.
    size_t lastOther = 0, firstCallout = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].layer == "Setka_T")
            firstCallout = std::min(firstCallout, i);
        else if (all[i].type != "VERTEX" && all[i].type != "SEQEND")
            lastOther = i;
    }
    EXPECT_LT(lastOther, firstCallout);
}

// The arrows of a run stand on the mesh centres counted from the field's end, and one line joins
// their leaders; the thick joints are counted from the start, so a run that does not fill its
// field shows strips wider than the lap.
TEST_F(SetkaLayout, RunsCountArrowsFromTheEndAndJointsFromTheStart) {
    // Two meshes of 2.6 m with a lap of 0.2 m in a 5.4 m field.
    res_.Add(Meshes(0, 0, 5.4f, 2, 2600, 200, 2, 1, 4));
    res_.Open();
    const auto all = LayoutDxf();
    const auto lines = DxfLines(all);
    EXPECT_TRUE(HasLine(lines, 2600, 0, 2600, 2000));
    EXPECT_TRUE(HasLine(lines, 2800, 0, 2800, 2000));
    // Leaders: the last mesh's centre at 5400 - 1300, the first's 2400 before it (truncated from
    // floats, so within a unit); h = 40.
    EXPECT_TRUE(HasLine(lines, 4100, 1000, 4100, 1040, 0));
    EXPECT_TRUE(HasLine(lines, 1700, 1000, 1700, 1040, 1));
    EXPECT_TRUE(HasLine(lines, 4100, 1060, 1700, 1060, 1));
}

// The callout geometry of each orientation (DXF: lines and texts, no arrowhead), h = 40.
TEST_F(SetkaLayout, CalloutGeometryByOrientation) {
    const int x = 1000, y = 1000, h = 40;
    const int Wm = 48;   // "С5": (2 + 1) x 40 x 0.4
    const int Wc = 112;  // "шт. 12": (6 + 1) x 40 x 0.4
    struct Case {
        int orientation;
        bool bent;
        int count;
        std::vector<std::vector<int>> lines;
        int xt, ys;
    };
    const int W = Wc;
    const std::vector<Case> cases = {
        {0, false, 0, {{x, y, x + h + Wm, y}}, x + h + Wm / 2, y},
        {1, false, 12, {{x, y, x - h - W, y}}, x - h - W / 2, y},
        {2,
         false,
         12,
         {{x, y, x, y - 2 * h}, {x, y - 2 * h, x + h / 2 + W, y - 2 * h}},
         x + (W + h) / 2,
         y - 2 * h},
        {3,
         false,
         0,
         {{x, y, x, y + 2 * h}, {x, y + 2 * h, x + h / 2 + Wm, y + 2 * h}},
         x + (Wm + h) / 2,
         y + 2 * h},
        {0,
         true,
         12,
         {{x, y, x + h, y},
          {x + h, y, x + h + 10, y + 20},
          {x + h + 10, y + 20, x + h + 10 + 10 + W, y + 20}},
         x + h + 10 + 10 + W / 2,
         y + 20},
        {1,
         true,
         12,
         {{x, y, x - h, y},
          {x - h, y, x - h - 10, y + 20},
          {x - h - 10, y + 20, x - h - 10 - 10 - W, y + 20}},
         x - h - 10 - 10 - W / 2,
         y + 20},
        {2,
         true,
         12,
         {{x, y, x, y - h},
          {x, y - h, x + 10, y - h - 20},
          {x + 10, y - h - 20, x + 10 + 20 + W, y - h - 20}},
         x + 10 + (W + h) / 2,
         y - h - 20},
        {3,
         true,
         12,
         {{x, y, x, y + h},
          {x, y + h, x + 10, y + h + 20},
          {x + 10, y + h + 20, x + 10 + 20 + W, y + h + 20}},
         x + 10 + (W + h) / 2,
         y + h + 20},
    };
    for (const Case& c : cases) {
        const auto all = ParseDxf(CaptureDxf([&] {
            if (c.bent)
                DrawSetkaCalloutBent(nullptr, x, y, 10, 20, h, 5,
                                     static_cast<std::int16_t>(c.count), c.orientation);
            else
                DrawSetkaCallout(nullptr, x, y, h, h, 5, static_cast<std::int16_t>(c.count),
                                 c.orientation);
        }));
        const auto lines = DxfLines(all);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.orientation << c.bent;
        for (const auto& l : c.lines)
            EXPECT_TRUE(HasLine(lines, l[0], l[1], l[2], l[3], 0))
                << c.orientation << " bent " << c.bent << " " << l[0] << "," << l[1];
        const auto texts = DxfTexts(all);
        ASSERT_EQ(texts.size(), c.count ? 2u : 1u);
        EXPECT_EQ(texts[0].text,
                  "\xD1"
                  "5");
        EXPECT_NEAR(texts[0].x, c.xt, 1) << c.orientation << c.bent;
        EXPECT_NEAR(texts[0].y, c.ys - h / 5, 1) << c.orientation << c.bent;
        if (c.count) {
            EXPECT_EQ(texts[1].text, "\xF8\xF2. 12");
            EXPECT_NEAR(texts[1].y, c.ys + 36, 1);
        }
    }
    // An unknown orientation draws nothing.
    EXPECT_TRUE(ParseDxf(CaptureDxf([&] {
                    DrawSetkaCallout(nullptr, x, y, h, h, 5, 1, 4);
                    DrawSetkaCalloutBent(nullptr, x, y, 0, 0, h, 5, 1, -1);
                    DrawSetkaLeader(nullptr, x, y, 0, 0, h, 7);
                })).empty());
}

// On a device each callout has its filled arrowhead, tip on the mesh and base towards the leader.
TEST_F(SetkaLayout, ArrowheadsOnADevice) {
    const struct {
        int orientation;
        std::string polygon;
    } cases[] = {{0, "Polygon 100 100 120 92 120 108"},
                 {1, "Polygon 100 100 80 92 80 108"},
                 {2, "Polygon 100 100 92 80 108 80"},
                 {3, "Polygon 100 100 92 120 108 120"}};
    for (const auto& c : cases) {
        RecordingDc dc;
        DrawSetkaLeader(&dc, 100, 100, 0, 0, 40, c.orientation);
        const auto polygons = dc.CallsNamed("Polygon");
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0], c.polygon);
    }
}

// Mesh lines across the sheet every 20 units about a run's callout at (1000, 1000), but for a gap
// from `top` to `bottom`, and a line through the texts of its shelf turned to the left of its
// leader's end.
std::vector<LabelLine> MeshLinesBut(int top, int bottom) {
    std::vector<LabelLine> lines;
    for (int ly = 700; ly <= 1300; ly += 20)
        if (ly < top || ly > bottom) lines.push_back(LabelLine{900, ly, 1300, ly});
    lines.push_back(LabelLine{900, top, 1300, top});
    lines.push_back(LabelLine{900, bottom, 1300, bottom});
    lines.push_back(LabelLine{1000, 950, 1000, 1060});
    return lines;
}

// A callout whose rule's place meets a line takes the first clear of its other places: the
// straight one turns to the other way with its arrowhead; the bent one's shelf goes to the other
// side of its leader's end; within a panel first, then out of it.
TEST_F(SetkaLayout, ACalloutOverALineTakesItsNextClearPlace) {
    const int x = 1000, y = 1000, h = 40;
    gDraw.page = RECT{0, 0, 3000, 3000};
    {
        RecordingDc dc;
        SheetLabels sheet(1, false);
        DrawLine(&dc, x + 30, y - 10, x + 400, y - 10);  // through every text to the right
        DrawSetkaCallout(&dc, x, y, h, h, 5, 0, 0);
        const auto polygons = dc.CallsNamed("Polygon");
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0], "Polygon 1000 1000 980 992 980 1008");  // pointing the other way
        const auto texts = DeviceTexts(dc);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_LT(texts[0].x, x);
    }
    {
        const RECT panel{850, 900, 1200, 1200};
        const auto all = ParseDxf(CaptureDxf([&] {
            SheetLabels sheet(1, false);
            DrawLine(nullptr, x + 60, y + 50, x + 60, y + 100);  // through the shelf's texts
            DrawSetkaCalloutBent(nullptr, x, y, 0, 0, h, 5, 2, 3, &panel);
        }));
        const auto texts = DxfTexts(all);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_LT(texts[0].x, x);  // the shelf turned to the left of the leader's end
        EXPECT_GT(texts[0].x, panel.left);
        EXPECT_TRUE(HasLine(DxfLines(all), x, y + h, x - h / 2 - 96, y + h, 0));
    }
}

// In DXF the texts are written smaller than the unit h the shelf's rule measures them by. A run's
// callout whose rule's place is fenced in by mesh lines closer than that place needs, but with
// room for the texts as written, stands there: with its shelf cut to the written texts, the texts
// moved back towards the leader's end, clear of a panel's edge just beyond them; or hung a quarter
// of a unit down the leader, between two mesh lines closer together than the whole steps of the
// rule's places. Old places (the rule's, turned to the other side of the leader's end, further out
// along the sheet, hung a whole unit up or down) are all fenced in, so without those places the
// callout stays at its rule's place.
TEST_F(SetkaLayout, AFencedRunCalloutTakesThePlaceItsWrittenTextsFitIn) {
    const int x = 1000, y = 1000, h = 45;
    const int px = x + h;  // the leader's end
    gDraw.page = RECT{0, 0, 3000, 3000};
    const int countWidth = LabelTextWidth(nullptr, kCount3);
    struct Fence {
        const char* what;
        std::vector<LabelLine> lines;
        int edge;   // the texts' right end stays left of it
        int markY;  // the mark's baseline
    };
    std::vector<LabelLine> edges = MeshLinesBut(960, 1046);
    for (const int ex : {1140, 1180, 1230}) edges.push_back(LabelLine{ex, 950, ex, 1060});
    const Fence cases[] = {
        {"a panel's edge just beyond the rule's texts, a beam and an axis further on", edges, 1140,
         y - h / 5},
        {"two mesh lines a little wider apart than the callout is high", MeshLinesBut(970, 1058),
         3000, y + h / 4 - h / 5},
    };
    for (const Fence& c : cases) {
        SCOPED_TRACE(c.what);
        const auto all = ParseDxf(CaptureDxf([&] {
            SheetLabels sheet(1, false);
            for (const LabelLine& l : c.lines) DrawLine(nullptr, l.x1, l.y1, l.x2, l.y2);
            DrawSetkaCalloutBent(nullptr, x, y, 0, 0, h, 5, 3, 0);
        }));
        const auto texts = DxfTexts(all);
        ASSERT_EQ(texts.size(), 2u);
        const DrawnText& mark = texts[0];
        const DrawnText& count = texts[1];
        EXPECT_EQ(count.text, kCount3);
        EXPECT_NEAR(mark.y, c.markY, 1);
        EXPECT_GT(count.x - countWidth / 2, px);  // on the rule's side of the leader's end
        EXPECT_LT(count.x + countWidth / 2, c.edge);
        EXPECT_LT(count.y - mark.y, static_cast<int>(0.9 * h) + h / 5 + 1);
    }
}

// A shelf hung between the whole steps keeps off an axis line running along it a little below:
// laid there it would read as a part of the axis. With no other place clear, the callout stays
// at its rule's place.
TEST_F(SetkaLayout, AShelfHungBetweenWholeStepsKeepsOffAnAxisAlongIt) {
    const int x = 1000, y = 1000, h = 45;
    gDraw.page = RECT{0, 0, 3000, 3000};
    for (const bool axis : {false, true}) {
        SCOPED_TRACE(axis);
        const auto all = ParseDxf(CaptureDxf([&] {
            SheetLabels sheet(1, false);
            for (const LabelLine& l : MeshLinesBut(970, 1058))
                DrawLine(nullptr, l.x1, l.y1, l.x2, l.y2);
            if (axis) {
                SetDxfLayer(LAYER_AXIS);
                DrawLine(nullptr, 900, y + h / 4 + 3, 1300, y + h / 4 + 3);
                SetDxfLayer(LAYER_SETKA_T);
            }
            DrawSetkaCalloutBent(nullptr, x, y, 0, 0, h, 5, 3, 0);
        }));
        const auto texts = DxfTexts(all);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NEAR(texts[0].y, (axis ? y : y + h / 4) - h / 5, 1);
    }
}

// A single mesh's straight callout whose shelf hung down the sheet finds two mesh lines there a
// little wider apart than its mark is high, but none at a whole unit's step: its shelf hangs a
// quarter of a unit further down its leader, between them; without those places it stays at
// its rule's place over the upper line.
TEST_F(SetkaLayout, ASingleMeshCalloutHangsItsShelfBetweenWholeSteps) {
    const int x = 1000, y = 1000, h = 45;
    const int ys = y + 2 * h;  // the rule's shelf, the extra leader L = h
    gDraw.page = RECT{0, 0, 3000, 3000};
    const auto all = ParseDxf(CaptureDxf([&] {
        SheetLabels sheet(1, false);
        for (int ly = 700; ly <= 1300; ly += 20)
            if (ly < ys - 29 || ly > ys + 8) DrawLine(nullptr, 600, ly, 1400, ly);
        DrawLine(nullptr, 600, ys - 29, 1400, ys - 29);
        DrawLine(nullptr, 600, ys + 8, 1400, ys + 8);
        DrawSetkaCallout(nullptr, x, y, h, h, 5, 0, 3);
    }));
    const auto texts = DxfTexts(all);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].y, ys + h / 4 - h / 5, 1);
    EXPECT_GT(texts[0].x, x);
    // The leader runs on down from the rule's shelf to the shelf taken.
    EXPECT_TRUE(HasLine(DxfLines(all), x, ys, x, ys + h / 4, 0));
}

// A run's callout in a crowd: where lines run through its shelf's place and through every place
// of the shelf hung along its leader (a band of lines half a unit apart, three units above and
// below the leader's end), the shelf goes on a further leader from the leader's end to the free
// room beyond the band; without the free room asked for, it stays at its rule's place.
TEST_F(SetkaLayout, ACrowdedRunCalloutGoesOnAFurtherLeaderToTheFreeRoom) {
    const int x = 1000, y = 1000, h = 40;
    gDraw.page = RECT{0, 0, 3000, 3000};
    for (const bool freeRoom : {false, true}) {
        SCOPED_TRACE(freeRoom);
        const auto all = ParseDxf(CaptureDxf([&] {
            SheetLabels sheet(1, false);
            for (int ly = y - 3 * h; ly <= y + 3 * h; ly += h / 2)
                DrawLine(nullptr, 900, ly, 1600, ly);
            const RECT nearby{};  // free room nearby only
            DrawSetkaCalloutBent(nullptr, x, y, 0, 0, h, 5, 2, 0, nullptr,
                                 freeRoom ? &nearby : nullptr);
        }));
        const auto texts = DxfTexts(all);
        ASSERT_EQ(texts.size(), 2u);
        const DrawnText& mark = texts[0];
        if (!freeRoom) {
            EXPECT_NEAR(mark.y, y - h / 5, 1);  // on the rule's shelf at the leader's end
            continue;
        }
        // Beyond the band, the shelf a fifth of a unit under the mark, on a leader from the
        // leader's end (x + h, y) that rises or falls to the shelf's start.
        const int shelfY = static_cast<int>(mark.y) + h / 5;
        EXPECT_TRUE(shelfY < y - 3 * h || shelfY > y + 3 * h) << shelfY;
        bool leader = false;
        for (const DrawnLine& l : DxfLines(all)) {
            const bool fromEnd = (l.x1 == x + h && l.y1 == y && l.y2 == shelfY) ||
                                 (l.x2 == x + h && l.y2 == y && l.y1 == shelfY);
            if (fromEnd) leader = true;
        }
        EXPECT_TRUE(leader);
        EXPECT_GT(mark.x, x + h);  // on the side the rule's shelf runs to
    }
}

// A single mesh's straight callout in the same crowd, with a short chain stroke across the mesh
// centre's line up and down the sheet (which no leader crosses), goes on a slanting leader from
// the mesh centre to the free room beyond the band, its mark on the shelf there.
TEST_F(SetkaLayout, ACrowdedSingleMeshCalloutGoesOnASlantingLeaderToTheFreeRoom) {
    const int x = 1000, y = 1000, h = 40;
    gDraw.page = RECT{0, 0, 3000, 3000};
    const auto all = ParseDxf(CaptureDxf([&] {
        SheetLabels sheet(1, false);
        for (int ly = y - 3 * h; ly <= y + 3 * h; ly += h / 2) DrawLine(nullptr, 500, ly, 1500, ly);
        SetDxfLayer(LAYER_DIMENSION);
        for (const int ly : {y - 3 * h / 2, y + 3 * h / 2}) DrawLine(nullptr, x - 5, ly, x + 5, ly);
        SetDxfLayer(LAYER_SETKA_T);
        const RECT nearby{};
        DrawSetkaCallout(nullptr, x, y, h, h, 5, 0, 0, nullptr, &nearby);
    }));
    const auto texts = DxfTexts(all);
    ASSERT_EQ(texts.size(), 1u);
    // The shelf laid just under the mark, beyond the band; the leader from the mesh centre to
    // its nearer end.
    const int markY = static_cast<int>(texts[0].y);
    const std::vector<DrawnLine> lines = DxfLines(all);
    const DrawnLine* shelf = nullptr;
    for (const DrawnLine& l : lines)
        if (l.y1 == l.y2 && l.y1 > markY && l.y1 < markY + h / 2 && l.x1 != l.x2) shelf = &l;
    ASSERT_NE(shelf, nullptr);
    const int shelfY = static_cast<int>(shelf->y1);
    EXPECT_TRUE(shelfY <= y - 3 * h || shelfY >= y + 3 * h) << shelfY;
    const int nearX = std::min(shelf->x1, shelf->x2);
    bool leader = false;
    for (const DrawnLine& l : lines) {
        leader |= l.x1 == x && l.y1 == y && l.x2 == nearX && l.y2 == shelfY;
        leader |= l.x2 == x && l.y2 == y && l.x1 == nearX && l.y1 == shelfY;
    }
    EXPECT_TRUE(leader);
}

// Where the whole room around a single mesh's callout is crowded (lines half a unit apart over
// the plan, further than it looks for room nearby), the callout goes beside the plan on a
// straight leader from the mesh centre, across the outer chain that fences the plan in where
// there is one; on a device its arrowhead turns along that leader.
TEST_F(SetkaLayout, ACalloutWithNoRoomNearbyGoesBesideThePlan) {
    const int x = 1000, y = 1000, h = 40;
    const RECT plan{400, y - 10 * h, 1600, y + 10 * h};
    for (const bool chain : {false, true}) {
        SCOPED_TRACE(chain ? "an outer chain all round the plan" : "no chain");
        ClearUnplacedLabels();
        gDraw.page = RECT{0, 0, 3000, 3000};
        RecordingDc dc;
        {
            SheetLabels sheet(1, false);
            for (int ly = plan.top; ly <= plan.bottom; ly += h / 2)
                DrawLine(&dc, plan.left, ly, plan.right, ly);
            if (chain) {
                SetDxfLayer(LAYER_DIMENSION);
                const RECT c{plan.left - 2 * h, plan.top - 2 * h, plan.right + 2 * h,
                             plan.bottom + 2 * h};
                DrawLine(&dc, c.left, c.top, c.right, c.top);
                DrawLine(&dc, c.right, c.top, c.right, c.bottom);
                DrawLine(&dc, c.right, c.bottom, c.left, c.bottom);
                DrawLine(&dc, c.left, c.bottom, c.left, c.top);
                SetDxfLayer(LAYER_SETKA_T);
            }
            DrawSetkaCallout(&dc, x, y, h, h, 5, 0, 3, nullptr, &plan);
        }
        EXPECT_TRUE(UnplacedLabels().empty());
        const auto texts = DeviceTexts(dc);
        ASSERT_EQ(texts.size(), 1u);
        const DrawnText& mark = texts[0];
        const int out = chain ? 2 * h : 0;  // beyond the chain, where there is one
        EXPECT_TRUE(mark.x < plan.left - out || mark.x > plan.right + out ||
                    mark.y < plan.top - out || mark.y > plan.bottom + out)
            << mark.x << " " << mark.y;
        // The leader from the mesh centre out of the plan.
        bool leader = false;
        for (const DrawnLine& l : DeviceLines(dc)) {
            const bool fromCentre = (l.x1 == x && l.y1 == y) || (l.x2 == x && l.y2 == y);
            const int ox = l.x1 == x && l.y1 == y ? l.x2 : l.x1,
                      oy = l.x1 == x && l.y1 == y ? l.y2 : l.y1;
            leader |= fromCentre &&
                      (ox < plan.left || ox > plan.right || oy < plan.top || oy > plan.bottom);
        }
        EXPECT_TRUE(leader);
        const auto polygons = dc.CallsNamed("Polygon");
        ASSERT_EQ(polygons.size(), 1u);
        int px[3], py[3];
        ASSERT_EQ(std::sscanf(polygons[0].c_str(), "Polygon %d %d %d %d %d %d", &px[0], &py[0],
                              &px[1], &py[1], &px[2], &py[2]),
                  6);
        EXPECT_EQ(px[0], x);
        EXPECT_EQ(py[0], y);
        // Its base half a unit from the tip, toward the texts.
        const double bx = (px[1] + px[2]) / 2.0 - x, by = (py[1] + py[2]) / 2.0 - y;
        EXPECT_NEAR(std::hypot(bx, by), h / 2, 2);
        EXPECT_GT(bx * (mark.x - x) + by * (mark.y - y), 0);
    }
}

// A run's callout whose shelf and every place hung from its leader's end are crowded slides its
// shelf along the line that joins the run's leaders, the shelf's start on that line, the mark
// standing on it; without that line it keeps its rule's place.
TEST_F(SetkaLayout, ACrowdedRunCalloutSlidesItsShelfAlongTheJoiningLine) {
    const int x = 2000, y = 1000, h = 40;
    const int py = y + h + h / 2;  // the leader's end, on the joining line
    const int W = 96;              // "шт. 2" in DXF: (5 + 1) x 0.4 h
    const int blockLeft = x - W - h, blockRight = x + W + h;
    gDraw.page = RECT{0, 0, 4000, 3000};
    const LabelLine join{x, py, x - 30 * h, py};
    for (const bool along : {false, true}) {
        SCOPED_TRACE(along);
        const auto all = ParseDxf(CaptureDxf([&] {
            SheetLabels sheet(1, false);
            for (int lx = blockLeft; lx <= blockRight; lx += h / 2)
                DrawLine(nullptr, lx, py - 5 * h, lx, py + 5 * h);
            DrawSetkaCalloutBent(nullptr, x, y, 0, h / 2, h, 5, 2, 3, nullptr, nullptr,
                                 along ? &join : nullptr);
        }));
        const auto texts = DxfTexts(all);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NEAR(texts[0].y, py - h / 5, 1);  // on the joining line either way
        if (!along) {
            EXPECT_NEAR(texts[0].x, x + (W + h) / 2, 1);  // the rule's place
            continue;
        }
        EXPECT_LT(texts[0].x + W / 2, blockLeft);
        EXPECT_GT(texts[0].x, join.x2);
        // The shelf under the texts, on the joining line, run either way from a start that is
        // half units along it from the leader's end.
        bool shelf = false;
        for (const DrawnLine& l : DxfLines(all)) {
            if (l.y1 != py || l.y2 != py) continue;
            const int left = std::min(l.x1, l.x2), right = std::max(l.x1, l.x2);
            const bool onGrid = (x - left) % (h / 2) == 0 || (x - right) % (h / 2) == 0;
            shelf |= right - left == h / 2 + W && left < texts[0].x && texts[0].x < right && onGrid;
        }
        EXPECT_TRUE(shelf);
    }
}

// A run's callout whose leader's end is fenced in by other callouts' lines, over a plan crowded
// all through, goes beside the plan on a leader from the far end of the line that joins the
// run's leaders; without that line it keeps its rule's place.
TEST_F(SetkaLayout, AFencedRunCalloutLeavesFromTheEndOfItsJoiningLine) {
    const int x = 2000, y = 1000, h = 40;
    const int py = y + h + h / 2;  // the leader's end, on the joining line
    gDraw.page = RECT{0, 0, 4000, 3000};
    const RECT plan{1000, 500, 3000, 2000};
    const LabelLine join{x, py, x - 20 * h, py};
    for (const bool along : {false, true}) {
        SCOPED_TRACE(along ? "with its joining line" : "without");
        ClearUnplacedLabels();
        const auto all = ParseDxf(CaptureDxf([&] {
            SheetLabels sheet(1, false);
            SetDxfLayer(LAYER_BETON);
            for (int ly = plan.top; ly <= plan.bottom; ly += h / 2)
                DrawLine(nullptr, plan.left, ly, plan.right, ly);
            // Other callouts' lines all round the leader's end.
            SetDxfLayer(LAYER_SETKA_T);
            const RECT fence{x - 3 * h, py - 3 * h, x + 3 * h, py + 3 * h};
            DrawLine(nullptr, fence.left, fence.top, fence.right, fence.top);
            DrawLine(nullptr, fence.right, fence.top, fence.right, fence.bottom);
            DrawLine(nullptr, fence.right, fence.bottom, fence.left, fence.bottom);
            DrawLine(nullptr, fence.left, fence.bottom, fence.left, fence.top);
            DrawSetkaCalloutBent(nullptr, x, y, 0, h / 2, h, 5, 2, 3, nullptr, &plan,
                                 along ? &join : nullptr);
        }));
        const auto texts = DxfTexts(all);
        ASSERT_EQ(texts.size(), 2u);
        if (!along) {
            EXPECT_FALSE(UnplacedLabels().empty());
            continue;
        }
        EXPECT_TRUE(UnplacedLabels().empty());
        const DrawnText& mark = texts[0];
        EXPECT_TRUE(mark.x < plan.left || mark.x > plan.right || mark.y < plan.top ||
                    mark.y > plan.bottom)
            << mark.x << " " << mark.y;
        bool fromEnd = false;
        for (const DrawnLine& l : DxfLines(all))
            fromEnd |= (l.x1 == join.x2 && l.y1 == join.y2) || (l.x2 == join.x2 && l.y2 == join.y2);
        EXPECT_TRUE(fromEnd);
    }
}

// A lap's value written beyond its segment's end where a line stands moves further out along
// its dimension line, on the same baseline, the line carried on under it.
TEST_F(SetkaLayout, ALapValueOverALineMovesFurtherOutAlongItsLine) {
    gDraw.page = RECT{0, 0, 20000, 20000};
    // Two meshes of 2.6 m with a lap of 0.2 m filling a 5 m field along x: the lap from 2400 to
    // 2600 at a quarter of the field's depth, its value beyond 2600.
    res_.Add(Meshes(0, 0, 5, 2, 2600, 200, 2, 1, 4));
    res_.Open();
    const auto valueOf = [](const std::vector<DxfEntityData>& all) {
        for (const DrawnText& t : DxfTexts(all))
            if (t.text == "200") return t;
        ADD_FAILURE() << "no lap value";
        return DrawnText{};
    };
    const DrawnText rule = valueOf(ParseDxf(CaptureDxf([&] {
        SheetLabels sheet(1, false);
        DrawSetkaLayoutBottom(nullptr, kScale, 0, 0);
    })));
    EXPECT_GE(rule.x, 2600);
    const auto all = ParseDxf(CaptureDxf([&] {
        SheetLabels sheet(1, false);
        DrawLine(nullptr, rule.x + 8, rule.y - 30, rule.x + 8, rule.y + 5);  // through the value
        DrawSetkaLayoutBottom(nullptr, kScale, 0, 0);
    }));
    const DrawnText moved = valueOf(all);
    EXPECT_EQ(moved.y, rule.y);
    EXPECT_GT(moved.x, rule.x + 8);
    bool carried = false;
    for (const DrawnLine& l : DxfLines(all))
        carried |=
            l.layer == "Dimension" && l.y1 == 500 && l.y2 == 500 && std::max(l.x1, l.x2) > moved.x;
    EXPECT_TRUE(carried);
}

// A run's callout in a panel crowded all over (lines half a unit apart) finds free room just
// outside the panel; kept to its panel it stays at its rule's place instead, where it still reads
// as the panel's, rather than standing over the panel beside it.
TEST_F(SetkaLayout, ACalloutKeptToItsPanelSeeksNoFreeRoomOutsideIt) {
    const int x = 1000, y = 1000, h = 40;
    gDraw.page = RECT{0, 0, 3000, 3000};
    const RECT panel{850, 950, 1250, 1200};
    const RECT nearby{};
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept);
        const auto all = ParseDxf(CaptureDxf([&] {
            SheetLabels sheet(1, false);
            for (int ly = panel.top; ly <= panel.bottom; ly += h / 2)
                DrawLine(nullptr, panel.left, ly, panel.right, ly);
            DrawSetkaCalloutBent(nullptr, x, y, 0, h / 2, h, 5, 2, 3, kept ? &panel : nullptr,
                                 &nearby);
        }));
        const auto texts = DxfTexts(all);
        ASSERT_EQ(texts.size(), 2u);
        const DrawnText& mark = texts[0];
        if (kept) {
            EXPECT_NEAR(mark.y, y + h + h / 2 - h / 5, 1);  // on the rule's shelf
        } else {
            EXPECT_TRUE(mark.y < panel.top || mark.y > panel.bottom) << mark.y;  // out of it
        }
    }
}

// Two callouts of one mark whose rule's places coincide are two callouts, not one written twice:
// the second takes another place.
TEST_F(SetkaLayout, TwoCalloutsOfOneMarkDoNotStandAtOnePlace) {
    const int x = 1000, y = 1000, h = 40;
    gDraw.page = RECT{0, 0, 3000, 3000};
    const auto all = ParseDxf(CaptureDxf([&] {
        SheetLabels sheet(1, false);
        DrawSetkaCallout(nullptr, x, y, h, h, 5, 0, 3);
        DrawSetkaCallout(nullptr, x, y, h, h, 5, 0, 3);
    }));
    const auto texts = DxfTexts(all);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].x != texts[1].x || texts[0].y != texts[1].y);
}

TEST_F(SetkaLayout, ASquareSingleMeshLeadsToTheRight) {
    res_.Add(Meshes(0, 0, 2, 2, 2000, 0, 1, 1, 1));
    res_.Open();
    const auto lines = DxfLines(LayoutDxf());
    // Centre (1000, 1000): the leader and shelf run straight to the right.
    EXPECT_TRUE(HasLine(lines, 1000, 1000, 1000 + 40 + 48, 1000, 0));
}

// A floor with no designed slab draws nothing, and the device's font comes back as it was.
TEST_F(SetkaLayout, NothingDesignedDrawsNothingAndRestoresTheFont) {
    PLATERES off = Meshes(0, 0, 3, 2, 3000, 0, 1, 1, 1);
    off.designed = 0;
    res_.Add(off);
    res_.Add(Meshes(0, 3, 3, 5, 3000, 0, 1, 1, 2), Entry::NotStored);
    res_.Open();
    for (bool anything : {false, true}) {
        RecordingDc dc;
        if (anything) {
            DcFont other;
            other.logFont = gDraw.font;
            other.valid = true;
            dc.SelectFont(other);
        }
        const DcFont entry = dc.CurrentFont();
        dc.Clear();
        EXPECT_EQ(DrawSetkaLayoutBottom(&dc, kScale, 0, 0), 0);
        EXPECT_TRUE(dc.CallsNamed("LineTo").empty());
        EXPECT_TRUE(dc.CallsNamed("Polyline").empty());
        EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
        EXPECT_TRUE(dc.CurrentFont() == entry);
        EXPECT_EQ(dc.CallsNamed("SetBkMode").back(), "SetBkMode 1");
    }
    EXPECT_TRUE(LayoutDxf().empty());
}

// A slab whose result cannot be read is skipped and the sheet says once that the layout is
// incomplete; the other slabs are still drawn.
TEST_F(SetkaLayout, DamagedResultsLeaveOneNote) {
    RegisterSlabLayers();
    res_.Add(Meshes(0, 0, 3, 2, 3000, 0, 1, 1, 1));
    res_.Add(Meshes(4, 0, 9, 2, 2600, 200, 2, 1, 2), Entry::Damaged);
    res_.Add(Meshes(10, 0, 12, 7, 2500, 250, 3, 0, 3), Entry::Damaged);
    res_.Open();
    SheetPage page;
    page.area = RECT{0, 0, 20000, 10000};
    page.planScale = kScale;
    PlanLayerRoutine layer = PlanLayerOf(PlanLayer::SetkaBottom);
    ASSERT_NE(layer, nullptr);
    const auto texts = DxfTexts(ParseDxf(CaptureDxf([&] { layer(nullptr, page); })));
    int notes = 0;
    for (const DrawnText& t : texts) notes += t.text == Str(11090);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(CountTexts(texts, kMark1), 1);
    EXPECT_EQ(CountTexts(texts, kCount2), 0);

    // Two read errors, one note; the direct call reports both.
    EXPECT_EQ(DrawSetkaLayoutBottom(nullptr, kScale, 0, 0), 2);
}

}  // namespace
