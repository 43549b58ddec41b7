// The bottom bar layout of slabs with separate bars: representative bars, hooks of smooth main
// bars, the stagger of every second slab and the position and spacing labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "documents/slabs/bar_layout_bottom.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/label_placement.h"
#include "output/sheet_index.h"
#include "tests/plans/plan_fixture.h"
#include "tests/slabs/hand_results.h"

namespace {

// A 6 x 6 m field at (x, 0) whose bars reach 100 mm beyond every edge; main bars at 200 mm of
// position 1, the others at 250 mm of position 2.
PLATERES Bars(float x, const char* cls, int dir) {
    PLATERES r = Meshes(x, 0, x + 6, 6, 0, 0, 0, dir, 1);
    r.mark2 = 2;
    r.allowLeft = r.allowTop = r.allowRight = r.allowBottom = 100;
    std::strncpy(r.classMain, cls, sizeof r.classMain);
    r.s1 = 200;
    r.s2 = 250;
    return r;
}

struct Arc {
    int cx, cy, r;
    double start, end;
};

class BarLayout : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        ResetDxfState();
        gDraw.textH1 = 40;
    }
    std::vector<DxfEntityData> Draw() {
        return ParseDxf(CaptureDxf([&] { DrawBarLayoutBottom(nullptr, kScale, 0, 0); }));
    }
    HandResults res_;
};

std::vector<DxfEntityData> Arcs(const std::vector<DxfEntityData>& all) {
    std::vector<DxfEntityData> out;
    for (const DxfEntityData& e : all)
        if (e.type == "ARC") out.push_back(e);
    return out;
}

// Slab 0 of a class with ribs: straight bars, no shift. Slab 1 of "A-I": its main bars along x
// are hooked and shortened by half the hook radius (0.3 x 40 = 12), the bars along y are not;
// both are shifted by one text height (40) to the right and up.
TEST_F(BarLayout, HooksOnlyOnSmoothMainBarsAndTheStaggerOfOddSlabs) {
    res_.Add(Bars(0, "A-III", 0));
    res_.Add(Bars(6, "A-I", 0));
    res_.Open();
    const auto all = Draw();
    const auto lines = DxfLines(all);
    const auto bar = [&](int x1, int y1, int x2, int y2) {
        const DrawnLine* l = FindLine(lines, x1, y1, x2, y2, 0);
        return l && l->layer == "Detail" && l->thick && l->width == 0.25;
    };
    EXPECT_TRUE(bar(1000, -100, 1000, 6100));   // along y at left + a
    EXPECT_TRUE(bar(-100, 5000, 6100, 5000));   // along x at bottom - b
    EXPECT_TRUE(bar(7040, -100, 7040, 6100));   // shifted, not hooked
    EXPECT_TRUE(bar(5906, 4960, 12094, 4960));  // shifted and shortened
    const auto arcs = Arcs(all);
    ASSERT_EQ(arcs.size(), 2u);
    // Both hooks of slab 1, turning below the bar.
    for (const DxfEntityData& a : arcs) {
        EXPECT_EQ(a.layer, "Detail");
        EXPECT_NEAR(a.Real(40), 1.2, 1e-3);  // 12 units = 1.2 mm
    }
    const double left = arcs[0].Real(10) * 10, right = arcs[1].Real(10) * 10;
    EXPECT_NEAR(left, 5906, 1);
    EXPECT_NEAR(right, 12094, 1);

    // Labels: "шаг 200" on the main bars along x, "шаг 250" on the others, each slab once.
    int main = 0, other = 0;
    for (const DrawnText& t : DxfTexts(all)) {
        EXPECT_EQ(t.layer, "Detail_T");
        main += t.text == "\xF8\xE0\xE3 200";
        other += t.text == "\xF8\xE0\xE3 250";
    }
    EXPECT_EQ(main, 2);
    EXPECT_EQ(other, 2);
}

// With the main bars along y the main label stands on the bar along y, raised to a quarter of the
// field above its bottom edge, and only those bars get the hooks of "A-I".
TEST_F(BarLayout, MainBarsAlongY) {
    res_.Add(Bars(0, "A-I", 1));
    res_.Open();
    const auto all = Draw();
    const auto arcs = Arcs(all);
    ASSERT_EQ(arcs.size(), 2u);
    for (const DxfEntityData& a : arcs) EXPECT_NEAR(a.Real(10) * 10, 1000 - 12, 1);
    const int h = 40, g = 40, W = 128;  // W: (7 + 1) x 40 x 0.4 for "шаг 200"
    const int level = 6000 - 1500;      // (bottom - 1.5 b) x scale
    bool mainMark = false, mainStep = false;
    for (const DrawnText& t : DxfTexts(all)) {
        if (t.text == "1") {
            mainMark = true;
            EXPECT_NEAR(t.x, 1000 + 48, 1);
            EXPECT_NEAR(t.y, level - g - h - W / 2, 1);
            EXPECT_DOUBLE_EQ(t.angle, 90.0);
        }
        if (t.text == "\xF8\xE0\xE3 200") {
            mainStep = true;
            EXPECT_NEAR(t.x, 1000 + 100, 1);
        }
        if (t.text == "2") {
            EXPECT_DOUBLE_EQ(t.angle, 0.0);  // the other bars' label lies flat
        }
    }
    EXPECT_TRUE(mainMark);
    EXPECT_TRUE(mainStep);
}

// On a display the label keeps half a text height from the bar, on a printer one and a half.
TEST_F(BarLayout, LabelOffsetByDevice) {
    res_.Add(Bars(0, "A-III", 0));
    res_.Open();
    for (bool printer : {false, true}) {
        RecordingDc dc;
        if (printer) dc.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
        DrawBarLayoutBottom(&dc, kScale, 0, 0);
        const int g = printer ? 60 : 20;
        // The leader of the main label starts on the bar along x at X + g.
        EXPECT_TRUE(HasLine(DeviceLines(dc), 1000 + g, 5000, 1000 + g + 100, 5000 - 60, 0))
            << printer;
    }
}

// The label of the bars along x stands over its own slab: where its shelf would end past the
// field's right edge (h 40, g 40, W 128 in DXF: 268 units from the bar's place) it moves left to
// end there, its leader still starting on the bar inside the field; a field wide enough keeps
// the label where the rule puts it.
TEST_F(BarLayout, TheLabelAlongXStaysInsideItsField) {
    const struct {
        float width;  // m, the field from x 0
        int stepX;    // the spacing text's centre
        int leaderX;  // the leader's start on the bar
    } cases[] = {
        {6.0f, 1000 + 40 + 60 + 64, 1000 + 40},  // the rule's place: X + g + 1.5h + W/2
        {0.24f, 240 - 64, 40 + 40 - 28},         // moved left by 28: it ends at the edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        res_ = HandResults{};
        PLATERES r = Bars(0, "A-III", 0);
        r.xC = c.width;
        res_.Add(r);
        res_.Open();
        const auto all = Draw();
        bool step = false;
        for (const DrawnText& t : DxfTexts(all)) {
            if (t.text != "\xF8\xE0\xE3 200" || t.angle != 0.0) continue;
            step = true;
            EXPECT_NEAR(t.x, c.stepX, 1);
        }
        EXPECT_TRUE(step);
        // The shelf ends at most at the field's edge; the leader rises from the bar.
        const auto lines = DxfLines(all);
        const int barY = 5000;
        bool leader = false;
        for (const DrawnLine& l : lines) {
            if (l.layer != "Detail_T") continue;
            if (l.y1 == l.y2 && l.y1 == barY - 60) {
                EXPECT_LE(std::max(l.x1, l.x2), static_cast<int>(c.width * 1000));
            }
            if (std::min(l.y1, l.y2) < barY && std::max(l.y1, l.y2) == barY) {
                leader = true;
                EXPECT_NEAR(std::min(l.x1, l.x2), c.leaderX, 1);
            }
        }
        EXPECT_TRUE(leader);
    }
}

// A crowded panel: where lines run through the rule's place of the spacing label of the bars
// along x and through every shape near it (a band of lines one half text height apart, six text
// heights above and below the bar), the label goes on a longer leader from the bar to the free
// room beyond the band, its leader starting on the bar inside the field and rising to the shelf
// its texts stand on; with the band away it stays where the rule puts it.
TEST_F(BarLayout, ACrowdedLabelGoesOnALeaderToTheFreeRoomNearItsBar) {
    res_.Add(Bars(0, "A-III", 0));
    res_.Open();
    gDraw.page = RECT{-2000, -2000, 10000, 10000};
    const int h = 40, barY = 5000;
    const int band = 6 * h;
    for (const bool crowded : {false, true}) {
        SCOPED_TRACE(crowded);
        const auto all = ParseDxf(CaptureDxf([&] {
            SheetLabels sheet(1, false);
            // The crowd: outlines, not leaders (the layout leaves its leaders' layer set).
            SetDxfLayer(LAYER_BETON);
            if (crowded)
                for (int y = barY - band; y <= barY + band; y += h / 2)
                    if (y != barY) DrawLine(nullptr, -500, y, 6500, y);
            DrawBarLayoutBottom(nullptr, kScale, 0, 0);
        }));
        const DrawnText* step = nullptr;
        const auto texts = DxfTexts(all);
        for (const DrawnText& t : texts)
            if (t.text == "\xF8\xE0\xE3 200") step = &t;
        ASSERT_NE(step, nullptr);
        EXPECT_DOUBLE_EQ(step->angle, 0.0);
        if (!crowded) {
            // X + g + 1.5h + W/2 and Y - 0.5h: the rule's place.
            EXPECT_NEAR(step->x, 1000 + 40 + 60 + 64, 1);
            EXPECT_NEAR(step->y, barY - h / 2, 1);
            continue;
        }
        // Beyond the band, the text's foot a text height under its shelf.
        EXPECT_LT(step->y, barY - band);
        const int shelfY = static_cast<int>(step->y) - h;
        bool shelf = false, leader = false;
        for (const DrawnLine& l : DxfLines(all)) {
            if (l.layer != "Detail_T") continue;
            if (l.y1 == shelfY && l.y2 == shelfY && std::min(l.x1, l.x2) < step->x &&
                std::max(l.x1, l.x2) > step->x)
                shelf = true;
            const bool fromBar = l.y1 == barY ? l.y2 == shelfY : l.y1 == shelfY && l.y2 == barY;
            const int start = l.y1 == barY ? l.x1 : l.x2;
            if (fromBar && start > 0 && start < 6000) leader = true;
        }
        EXPECT_TRUE(shelf);
        EXPECT_TRUE(leader);
    }
}

// A field so narrow that the bar along y (a sixth of it from its left edge) leaves no part that
// holds the label of the bars along x along the bar: that label reads upward instead, in the
// strip between the bar along y and the field's right edge, on one side of the bar along x (the
// rule's place of the label of the bars along y kept free above it), where the strip holds its
// two texts across with room beside them; in a strip too narrow even for that it never reads
// upward.
TEST_F(BarLayout, ALabelWithNoRoomAlongItsBarReadsUpTheStripBesideTheOtherBar) {
    const std::string mark = "1", step = "\xF8\xE0\xE3 200";
    const int width = std::max(LabelTextWidth(nullptr, mark), LabelTextWidth(nullptr, step));
    const int th = static_cast<int>(std::lround(RoadTextHeight(nullptr)));
    // The right part is five sixths of the field: too short for the texts along the bar.
    const int tooShort = width - th;
    ASSERT_GE(tooShort, 3 * th);
    const struct {
        const char* name;
        int right;    // the part right of the bar along y (mm of plan: device units)
        bool upward;  // the label reads up the strip
    } cases[] = {
        {"a strip that holds it across", tooShort, true},
        {"a strip narrower than its two texts", 2 * th - 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        res_ = HandResults{};
        PLATERES r = Bars(0, "A-III", 0);
        r.xC = c.right * 6 / 5 * 0.001f;
        res_.Add(r);
        res_.Open();
        gDraw.page = RECT{-20000, -20000, 26000, 26000};
        const int bar = c.right * 6 / 5 / 6, edge = c.right * 6 / 5, barY = 5000;
        ClearUnplacedLabels();
        const auto all = ParseDxf(CaptureDxf([&] {
            SheetLabels sheet(1, false);
            DrawBarLayoutBottom(nullptr, kScale, 0, 0);
        }));
        int upward = 0;
        for (const DrawnText& t : DxfTexts(all)) {
            if (t.text != mark && t.text != step) continue;
            if (t.angle != 90.0) continue;
            ++upward;
            // Upward, the text's glyphs stand left of its point and its length about it.
            EXPECT_GE(t.x - th, bar) << t.text;
            EXPECT_LE(t.x, edge) << t.text;
            EXPECT_TRUE(t.y + width / 2 <= barY || t.y - width / 2 >= barY) << t.text;
            EXPECT_GE(t.y - width / 2, 0) << t.text;
            EXPECT_LE(t.y + width / 2, 6000) << t.text;
        }
        EXPECT_EQ(upward, c.upward ? 2 : 0);
        if (!c.upward) continue;
        for (const UnplacedLabel& u : UnplacedLabels()) EXPECT_NE(u.text, mark);
        // Its leader leaves the bar along x inside the strip.
        bool leader = false;
        for (const DrawnLine& l : DxfLines(all)) {
            if (l.layer != "Detail_T" || (l.y1 == barY) == (l.y2 == barY)) continue;
            const int x = l.y1 == barY ? l.x1 : l.x2;
            if (x >= bar && x <= edge) leader = true;
        }
        EXPECT_TRUE(leader);
    }
}

}  // namespace

// The plan's placement keeps room for the labels as their rule draws them: a field of 6 m
// holds both inside the plan; a field 120 mm high (b 20, the bars' level 100) lifts the upward
// label of the bars along y past the plan's top, by g + h + W - 100 = 40 + 40 + 128 - 100 (a
// unit more where the level truncates below 100).
TEST_F(BarLayout, TheReachOfTheLabelsBeyondThePlan) {
    const struct {
        float height;  // m, the field from y 0 and the plan
        int top;       // the reach above the plan
    } cases[] = {{6.0f, 0}, {0.12f, 108}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        res_ = HandResults{};
        PLATERES r = Bars(0, "A-III", 0);
        r.yC = c.height;
        res_.Add(r);
        res_.Open();
        gDraw.plan.planW = 6;
        gDraw.plan.planH = c.height;
        const PlanReach reach = BarLayoutBottomReach(PlanDevice::Dxf, kScale);
        EXPECT_NEAR(reach.top, c.top, 1);
        EXPECT_EQ(reach.left, 0);
        EXPECT_EQ(reach.right, 0);
        EXPECT_EQ(reach.bottom, 0);
    }
}

// A plan with no room for a label anywhere inside it (lines half a text height apart over the
// whole plan): the label goes beside the plan, on a leader from its bar inside the field that
// leaves the bar steeply (it rises at least half its run), so that it does not read as the bar.
TEST_F(BarLayout, ALabelWithNoRoomInThePlanGoesBesideItOnASteepLeader) {
    res_.Add(Bars(0, "A-III", 0));
    res_.Open();
    gDraw.plan.planW = 6;
    gDraw.plan.planH = 6;
    gDraw.page = RECT{-20000, -20000, 26000, 26000};
    const int h = 40, barY = 5000;
    ClearUnplacedLabels();
    const auto all = ParseDxf(CaptureDxf([&] {
        SheetLabels sheet(1, false);
        SetDxfLayer(LAYER_BETON);  // outlines, not the frame
        for (int y = -300; y <= 6300; y += h / 2)
            if (y != barY) DrawLine(nullptr, 0, y, 6000, y);
        DrawBarLayoutBottom(nullptr, kScale, 0, 0);
    }));
    EXPECT_TRUE(UnplacedLabels().empty());
    const DrawnText* step = nullptr;
    const auto texts = DxfTexts(all);
    for (const DrawnText& t : texts)
        if (t.text == "\xF8\xE0\xE3 200") step = &t;
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->x < 0 || step->x > 6000 || step->y < -300 || step->y > 6300)
        << step->x << " " << step->y;
    bool leader = false;
    for (const DrawnLine& l : DxfLines(all)) {
        if (l.layer != "Detail_T" || (l.y1 != barY && l.y2 != barY)) continue;
        const int sx = l.y1 == barY ? l.x1 : l.x2, ex = l.y1 == barY ? l.x2 : l.x1;
        const int ey = l.y1 == barY ? l.y2 : l.y1;
        if (sx <= 0 || sx >= 6000 || ey == barY) continue;
        leader = true;
        EXPECT_GE(std::abs(ey - barY), std::abs(ex - sx) / 2);
    }
    EXPECT_TRUE(leader);
}

// A crowded label whose nearest free room lies across another label's leader (a line of the
// Detail_T layer in the band that crowds it, between the bar and the room beyond): its own
// leader never crosses that one, wherever it goes instead.
TEST_F(BarLayout, ALeaderIntoTheFreeRoomNearbyCrossesNoOtherLeader) {
    res_.Add(Bars(0, "A-III", 0));
    res_.Open();
    gDraw.page = RECT{-2000, -2000, 10000, 10000};
    const int h = 40, barY = 5000, band = 6 * h, fenceY = barY - 4 * h;
    const auto all = ParseDxf(CaptureDxf([&] {
        SheetLabels sheet(1, false);
        SetDxfLayer(LAYER_BETON);
        for (int y = barY - band; y <= barY + band; y += h / 2)
            if (y != barY && y != fenceY) DrawLine(nullptr, -500, y, 6500, y);
        SetDxfLayer(LAYER_DETAIL_T);
        DrawLine(nullptr, -500, fenceY, 6500, fenceY);
        DrawBarLayoutBottom(nullptr, kScale, 0, 0);
    }));
    for (const DrawnLine& l : DxfLines(all)) {
        if (l.layer != "Detail_T" || (l.y1 == fenceY && l.y2 == fenceY)) continue;
        const bool crosses = std::min(l.y1, l.y2) < fenceY && std::max(l.y1, l.y2) > fenceY &&
                             std::max(l.x1, l.x2) > -500 && std::min(l.x1, l.x2) < 6500;
        EXPECT_FALSE(crosses) << l.x1 << " " << l.y1 << " " << l.x2 << " " << l.y2;
    }
}

// The label of the bars along y whose rule's place, the places above it along its bar, its other
// shapes there and the free room nearby are all taken (lines half a text height apart over the
// whole field: a column's outline, a hole's, up to the beam) but for the room of its rule's shape
// as far lower along the bar (a sixth of the field, 1000, down: its texts from 5792 to
// 5920 up the bar) reads there, under the bar along x and inside its field, not on a leader out
// of it.
TEST_F(BarLayout, TheLabelAlongYBlockedAboveReadsLowerAlongItsBar) {
    res_.Add(Bars(0, "A-III", 0));
    res_.Open();
    gDraw.page = RECT{-2000, -2000, 10000, 10000};
    const int h = 40, barX = 1000, barY = 5000;
    // The room left free: the texts' columns beside the bar (x 1012 to 1100) along that stretch.
    const int roomLeft = barX + 5, roomRight = barX + 120, roomTop = 5775, roomBottom = 5935;
    const auto all = ParseDxf(CaptureDxf([&] {
        SheetLabels sheet(1, false);
        SetDxfLayer(LAYER_BETON);
        for (int y = -300; y <= 6300; y += h / 2) {
            if (y == barY) continue;
            if (y > roomTop && y < roomBottom) {
                DrawLine(nullptr, -500, y, roomLeft, y);
                DrawLine(nullptr, roomRight, y, 6500, y);
            } else {
                DrawLine(nullptr, -500, y, 6500, y);
            }
        }
        DrawBarLayoutBottom(nullptr, kScale, 0, 0);
    }));
    const auto texts = DxfTexts(all);
    const auto it = std::find_if(texts.rbegin(), texts.rend(),
                                 [](const DrawnText& t) { return t.text == "\xF8\xE0\xE3 250"; });
    ASSERT_NE(it, texts.rend());
    const DrawnText* step = &*it;
    EXPECT_DOUBLE_EQ(step->angle, 90.0);
    EXPECT_NEAR(step->x, barX + 2.5 * h, 1);
    EXPECT_GT(step->y, roomTop);
    EXPECT_LT(step->y, roomBottom);
}

// A hole (its outline lines half a text height apart) that fills the field from the left beyond
// the bar along y to a gap at the field's right edge just wide enough for the label of the bars
// along y: the rule's place, its shapes along the bar and the free room nearby all lie over the
// hole, so that label stands in the gap, its texts an edge gap (a quarter of a text height) inside
// the field's right edge, on its leader from its bar; it is not left over the hole.
TEST_F(BarLayout, TheLabelAlongYBesideAHoleStandsInTheGapAtTheFieldsEdge) {
    res_.Add(Bars(0, "A-III", 0));
    res_.Open();
    gDraw.page = RECT{-2000, -2000, 10000, 10000};
    const int h = 40, barX = 1000, barY = 5000, holeRight = 5880;
    ClearUnplacedLabels();
    const auto all = ParseDxf(CaptureDxf([&] {
        SheetLabels sheet(1, false);
        SetDxfLayer(LAYER_BETON);
        for (int y = -300; y <= 6300; y += h / 2)
            if (y != barY) DrawLine(nullptr, -500, y, holeRight, y);
        DrawBarLayoutBottom(nullptr, kScale, 0, 0);
    }));
    for (const UnplacedLabel& u : UnplacedLabels()) EXPECT_NE(u.text, "2");
    const auto texts = DxfTexts(all);
    const auto it = std::find_if(texts.rbegin(), texts.rend(),
                                 [](const DrawnText& t) { return t.text == "\xF8\xE0\xE3 250"; });
    ASSERT_NE(it, texts.rend());
    EXPECT_DOUBLE_EQ(it->angle, 90.0);
    // Upward, its glyphs stand left of its point: 0.9 h wide, from 5990 - 36 to 5990.
    EXPECT_NEAR(it->x, 6000 - h / 4, 1);
    EXPECT_GT(it->y, 0);
    EXPECT_LT(it->y, 6000);
    // Its leader starts on the bar along y and reaches past the hole into the gap.
    bool leader = false;
    for (const DrawnLine& l : DxfLines(all))
        if (l.layer == "Detail_T" && (l.x1 == barX || l.x2 == barX) &&
            std::max(l.x1, l.x2) > holeRight)
            leader = true;
    EXPECT_TRUE(leader);
}
