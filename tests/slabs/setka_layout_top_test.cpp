// The top mesh layout: hand-made support runs drawn into DXF read back by the checker and on a
// recording device. One device unit is one plan millimetre (scale 1000, origin 0); the DXF size
// unit of the callouts is 45 while the texts are 40 high.
#include "documents/slabs/setka_layout_top.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "documents/slabs/slab_layers.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/sheet_generators.h"
#include "platform/string_table.h"
#include "tests/plans/plan_fixture.h"
#include "tests/slabs/hand_runs.h"

namespace {

std::string Mark(int n) { return "\xD1" + std::to_string(n); }         // "С%hd"
std::string Count(int n) { return "\xF8\xF2. " + std::to_string(n); }  // "шт. %hd"

class SetkaLayoutTop : public TopLayoutTest {
protected:
    std::vector<DxfEntityData> Draw(int* missing = nullptr) {
        return ParseDxf(CaptureDxf([&] {
            const int m = DrawSetkaLayoutTop(nullptr, kScale, 0, 0);
            if (missing) *missing = m;
        }));
    }
};

std::vector<DrawnLine> OnLayer(const std::vector<DrawnLine>& lines, const std::string& layer,
                               bool thick) {
    std::vector<DrawnLine> out;
    for (const DrawnLine& l : lines)
        if (l.layer == layer && l.thick == thick) out.push_back(l);
    return out;
}

const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& text) {
    for (const DrawnText& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

// Three meshes of 2.2 m with a lap of 0.3 m fill a 6 m run exactly (pitch 1.9 m); the band
// reaches 600 into side 1 and 400 into side 2. The run lies along x at y 3 m, or along y at x
// 3 m from y 6 m (its start, low on the sheet) to 0.
TEST_F(SetkaLayoutTop, OneBandAcrossTheSupportInBothDirections) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const PltV run = vertical ? SupportRun(3, 6, 3, 0) : SupportRun(0, 3, 6, 3);
        HandRuns runs({OneBand(run, 600, 400, 3, 2200, 300, 5, 1, 2)});
        const auto all = Draw();
        const auto lines = DxfLines(all);
        // Plan point (u along the run from its start, v across toward side 1) on the page.
        const auto X = [&](int u, int v) { return vertical ? 3000 + v : u; };
        const auto Y = [&](int u, int v) { return vertical ? 6000 - u : 3000 + v; };
        const auto has = [&](int u1, int v1, int u2, int v2) {
            return HasLine(lines, X(u1, v1), Y(u1, v1), X(u2, v2), Y(u2, v2));
        };
        const auto thick = OnLayer(lines, "Setka", true);
        const auto dashed = OnLayer(lines, "Setka", false);
        EXPECT_EQ(thick.size(), 4u + 3u);   // the outline and the three far edges
        EXPECT_EQ(dashed.size(), 3u + 3u);  // the near edges and the diagonals
        for (const DrawnLine& l : thick) EXPECT_DOUBLE_EQ(l.width, 0.25);
        for (const DrawnLine& l : dashed) EXPECT_EQ(l.lineType, "DASHED");
        for (int u : {2200, 4100, 6000}) EXPECT_TRUE(has(u, -400, u, 600)) << u;
        for (int u : {3800, 1900, 0}) EXPECT_TRUE(has(u, -400, u, 600)) << u;
        // Each mesh's diagonal from its lower left to its upper right corner on the sheet.
        if (vertical) {
            EXPECT_TRUE(has(3800, -400, 6000, 600));
            EXPECT_TRUE(has(0, -400, 2200, 600));
        } else {
            EXPECT_TRUE(has(3800, 600, 6000, -400));
            EXPECT_TRUE(has(0, 600, 2200, -400));
        }
        EXPECT_TRUE(has(0, -400, 6000, -400));  // the outline
        EXPECT_TRUE(has(0, 600, 6000, 600));

        // The lap of the first two meshes at 0.8 of the band's extent into side 1, the text
        // beyond its far end; upright across a vertical run.
        const auto texts = DxfTexts(all);
        const DrawnText* lap = FindText(texts, "300");
        ASSERT_NE(lap, nullptr);
        EXPECT_EQ(lap->layer, "Dimension");
        EXPECT_DOUBLE_EQ(lap->angle, vertical ? 90.0 : 0.0);
        if (vertical)
            EXPECT_GT(6000 - lap->y, 2200);
        else
            EXPECT_GT(lap->x, 2200);

        // The run is long (3 m > 2.2 m): the shelf on the second mesh, a leader on the first and
        // on the last; the callout crosses the support toward side 2. The leaders end h + B
        // (45 + 500) from the band's centre line at v 100, on the side the callout points to.
        const int far = vertical ? 100 - 45 - (500 - 45 / 4) : 100 - 45 - 500;
        for (int u : {1100, 4900}) EXPECT_TRUE(has(u, 100, u, 100 - 45)) << u;
        EXPECT_TRUE(has(1100, far, 4900, far));  // the joining line
        const int second = 3 * 2200 / 2 - 300;
        // The callout's bent leader: along the run by -h on a horizontal run.
        if (vertical)
            EXPECT_TRUE(has(second, 100 - 45, second, far));
        else
            EXPECT_TRUE(HasLine(lines, second, 3100 - 45, second - 45, 3000 + far));
        const DrawnText* mark = FindText(texts, Mark(5));
        const DrawnText* count = FindText(texts, Count(3));
        ASSERT_NE(mark, nullptr);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(mark->layer, "Setka_T");
        EXPECT_DOUBLE_EQ(mark->angle, 0.0);
        // The shelf is the wider text's width by the rule of h = 45: "шт. 3" (5 + 1) x 45 x 0.4.
        const int W = 108;
        if (vertical) {
            // Orientation 1: the texts left of the bend, centred h/4 + W/2 beyond it.
            EXPECT_NEAR(mark->x, 3000 + far - 11 - W / 2, 1);
            EXPECT_NEAR(mark->y, 6000 - second - 9, 1);
        } else {
            EXPECT_NEAR(mark->x, second - 45 + (W + 45) / 2, 1);
            EXPECT_NEAR(mark->y, 3000 + far - 9, 1);
            EXPECT_NEAR(count->y, 3000 + far + 40, 1);
        }
        EXPECT_EQ(texts.size(), 3u);
    }
}

// Two meshes of 2.2 m over a run whose half is shorter than one mesh: the shelf stands on the
// first mesh, bent toward the run's middle by G - h/2, and the leader on the second; over a
// longer run the shelf moves to the second mesh and the leader to the first.
TEST_F(SetkaLayoutTop, ShortAndLongRunsPlaceTheShelfOnTheFirstOrSecondMesh) {
    struct Case {
        float length;  // m
        int lap;
        bool shortRun;
    };
    for (const Case& c : {Case{4.0f, 400, true}, Case{4.6f, 400, false}}) {
        SCOPED_TRACE(c.length);
        // A slab on side 2 only: the callout points down, away from side 1's empty side; the
        // band from -800 to 200 has its centre line at y 2700 and B = 500.
        HandRuns runs({OneBand(SupportRun(0, 3, c.length, 3), 200, 800, 2, 2200, c.lap, 4, 0, 1)});
        const auto all = Draw();
        const auto lines = DxfLines(all);
        const int end = static_cast<int>(c.length * 1000);
        const int first = 1100, last = end - 1100, farY = 2700 + 45 + 500;
        const int G = static_cast<int>((c.length - 2.2f) / 2 * 1000);
        // The first mesh has an arrow with its first segment down from the centre line.
        EXPECT_TRUE(HasLine(lines, first, 2700, first, 2745));
        const auto texts = DxfTexts(all);
        const DrawnText* mark = FindText(texts, Mark(4));
        ASSERT_NE(mark, nullptr);
        if (c.shortRun) {
            // The meshes fill the run: the last one's arrow counted from the end.
            EXPECT_TRUE(HasLine(lines, last, 2700, last, 2745));
            EXPECT_TRUE(HasLine(lines, first, 2745, first + G - 22, farY));
            EXPECT_TRUE(HasLine(lines, last, 2745, last, farY));  // the plain leader
            EXPECT_TRUE(HasLine(lines, first + G - 22, farY, last, farY));
            EXPECT_LT(mark->x, last);
        } else {
            // They do not fill it: the second mesh counted from the start, the joining line
            // still reaches the last mesh's centre counted from the end.
            const int second = 3300 - c.lap;
            EXPECT_TRUE(HasLine(lines, second, 2700, second, 2745));
            EXPECT_TRUE(HasLine(lines, second, 2745, second - 45, farY));
            EXPECT_TRUE(HasLine(lines, first, 2745, first, farY));  // the plain leader
            EXPECT_TRUE(HasLine(lines, first, farY, last, farY));
        }
        // The lap below the run at 0.8 of the band's extent into side 2.
        const DrawnText* lap = FindText(texts, std::to_string(c.lap));
        ASSERT_NE(lap, nullptr);
        EXPECT_LT(lap->y, 3000 - 600);
    }
}

// A long vertical run (x 6 m, from y 18 up to 0; eight meshes of 2.5 m, lap 300) has its
// callout on its second mesh, to the left; where a shorter run beside it (x 5 m, from 18 to 12)
// has its band there, the callout moves on to the first mesh clear of that band (the fourth,
// 7.85 m from the start), and the second mesh gets a plain leader: every mesh keeps its arrow.
TEST_F(SetkaLayoutTop, ALongRunsCalloutStandsClearOfTheBandBesideIt) {
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "a run beside it" : "alone");
        std::vector<PltV> list = {
            OneBand(SupportRun(6, 18, 6, 0), 600, 400, 8, 2500, 300, 5, 1, 1)};
        if (beside)
            list.push_back(OneBand(SupportRun(5, 18, 5, 12), 600, 400, 3, 2500, 300, 6, 1, 1));
        HandRuns runs(list);
        gSetkaTopVariant = 2;
        const auto all = Draw();
        gSetkaTopVariant = 0;
        const DrawnText* mark = FindText(DxfTexts(all), Mark(5));
        ASSERT_NE(mark, nullptr);
        const int mesh = beside ? 3 : 1;  // from the start, 2.2 m apart
        const int centre = 18000 - (1250 + 2200 * mesh);
        EXPECT_NEAR(mark->y, centre, 200);
        EXPECT_LT(mark->x, 6000 - 400);  // left of the band
        // One arrow on every mesh: eight leaders' first segments leave the band's centre line
        // (x 6100) to the left.
        int arrows = 0;
        for (const DrawnLine& l : DxfLines(all))
            arrows += l.layer == "Setka_T" && std::max(l.x1, l.x2) == 6100 &&
                      std::min(l.x1, l.x2) == 6100 - 45 && l.y1 == l.y2;
        EXPECT_EQ(arrows, 8);
    }
}

// The diagonals of each kind of band, several meshes or one, horizontal and vertical: given as
// the corners (u, v) they join. Band 1 lies from 100 to 900 on side 1, band 2 from -750 to -150;
// the meshes fill the 6 m run (3.2 m, lap 400; 2.2 m, lap 300).
TEST_F(SetkaLayoutTop, DiagonalsByBandAndDirection) {
    struct Case {
        bool vertical;
        bool single;
        int u1, v1, u2, v2;  // band 1
        int w1, z1, w2, z2;  // band 2
    };
    // Horizontal: lower on the sheet is +v; vertical: lower is the start (small u), left is -v.
    const Case cases[] = {
        // Several meshes: the last mesh of band 1 (u 2800 .. 6000), of band 2 (3800 .. 6000).
        {false, false, 2800, 900, 6000, 100, 3800, -750, 6000, -150},
        {true, false, 2800, 100, 6000, 900, 3800, -750, 6000, -150},
        // One mesh: over the whole band.
        {false, true, 0, 100, 6000, 900, 0, -750, 6000, -150},
        {true, true, 0, 900, 6000, 100, 0, -150, 6000, -750},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertical << c.single);
        const PltV run = c.vertical ? SupportRun(3, 6, 3, 0) : SupportRun(0, 3, 6, 3);
        const int n1 = c.single ? 1 : 2, n2 = c.single ? 1 : 3;
        HandRuns runs({TwoBands(run, {100, 800, n1, 3200, 400, 7}, {150, 600, n2, 2200, 300, 8})});
        const auto lines = OnLayer(DxfLines(Draw()), "Setka", false);
        const auto X = [&](int u, int v) { return c.vertical ? 3000 + v : u; };
        const auto Y = [&](int u, int v) { return c.vertical ? 6000 - u : 3000 + v; };
        EXPECT_TRUE(HasLine(lines, X(c.u1, c.v1), Y(c.u1, c.v1), X(c.u2, c.v2), Y(c.u2, c.v2)));
        EXPECT_TRUE(HasLine(lines, X(c.w1, c.z1), Y(c.w1, c.z1), X(c.w2, c.z2), Y(c.w2, c.z2)));
        EXPECT_EQ(lines.size(), c.single ? 2u : 2u * 2 + 3u * 2);
    }
}

// Separate bands on both sides of a horizontal run: each band has its own meshes, pitch and B;
// band 1's callout points down and band 2's up, away from the support.
TEST_F(SetkaLayoutTop, SeparateBandsUseTheirOwnMeshesAndWidths) {
    HandRuns runs({TwoBands(SupportRun(0, 3, 6, 3), {100, 800, 2, 3200, 400, 7},
                            {150, 600, 3, 2200, 300, 8})});
    const auto all = Draw();
    const auto lines = DxfLines(all);
    // Band 1: centre line y 3500, B 400, leaders down to 3500 + 45 + 400; its run is short for
    // its 3.2 m meshes, so the line joins from the shelf bent by G - h/2 (1400 - 22).
    EXPECT_TRUE(HasLine(lines, 1600, 3500, 1600, 3545));
    EXPECT_TRUE(HasLine(lines, 1600, 3545, 1600 + 1378, 3945));
    EXPECT_TRUE(HasLine(lines, 1600 + 1378, 3945, 4400, 3945));
    // Band 2: centre line y 2550, B 300, arrows every 1.9 m from the end (4900, 3000, 1100),
    // leaders up to 2550 - 45 - 300.
    for (int x : {1100, 3000, 4900}) EXPECT_TRUE(HasLine(lines, x, 2550, x, 2505)) << x;
    EXPECT_TRUE(HasLine(lines, 1100, 2205, 4900, 2205));
    const auto texts = DxfTexts(all);
    for (const std::string& t :
         {Mark(7), Mark(8), Count(2), Count(3), std::string("400"), std::string("300")}) {
        EXPECT_NE(FindText(texts, t), nullptr) << t;
    }
    // The laps: band 1's at 0.8 of its far edge (y 3720), band 2's at o2 + 0.3 W2 (y 2670), each
    // value above its line.
    for (const auto& [text, level] : {std::pair<std::string, int>{"400", 3720}, {"300", 2670}}) {
        bool line = false;
        for (const DrawnLine& l : OnLayer(lines, "Dimension", false))
            line |= l.y1 == level && l.y2 == level;
        EXPECT_TRUE(line) << level;
        EXPECT_NEAR(FindText(texts, text)->y, level - 10, 1) << text;
    }
}

// A band of one mesh has one diagonal, no lap and a straight callout at the run's centre without
// a count; the extra leader length is B - h/2 up for the one band, h/2 + B for a separate band.
TEST_F(SetkaLayoutTop, SingleMeshesHaveAStraightCalloutAtTheRunsCentre) {
    struct Case {
        PltV run;
        int x, y, end;  // arrow and the leader's far end (y)
    };
    const Case cases[] = {
        {OneBand(SupportRun(0, 3, 6, 3), 600, 400, 1, 6000, 0, 5, 1, 1), 3000, 3100,
         3100 - 45 - 478},
        {OneBand(SupportRun(0, 3, 6, 3), 600, 400, 1, 6000, 0, 5, 0, 1), 3000, 3100,
         3100 + 45 + 522},
        {TwoBands(SupportRun(0, 3, 6, 3), {100, 800, 1, 6000, 0, 5}, {0, 0, -1, 0, 0, 0}), 3000,
         3500, 3500 + 45 + 422},
    };
    for (const Case& c : cases) {
        HandRuns runs({c.run});
        const auto all = Draw();
        const auto lines = DxfLines(all);
        EXPECT_TRUE(HasLine(lines, c.x, c.y, c.x, c.end)) << c.end;
        const auto texts = DxfTexts(all);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, Mark(5));
        EXPECT_EQ(OnLayer(lines, "Setka", false).size(), 1u);
        EXPECT_EQ(OnLayer(lines, "Dimension", false).size(), 0u);
    }
    // Across a vertical run the leader runs straight to the side with the shelf in one line.
    HandRuns runs({OneBand(SupportRun(3, 6, 3, 0), 600, 400, 1, 6000, 0, 5, 1, 1)});
    EXPECT_TRUE(HasLine(DxfLines(Draw()), 3100, 3000, 3100 - 45 - 54, 3000));
}

// Variant 0 draws both directions, every outline before any callout; 1 only the horizontal
// runs, 2 only the vertical ones. A run with no slab shows the one band's outline alone, and
// separate bands without slabs nothing.
TEST_F(SetkaLayoutTop, VariantsAndRunsWithoutSlabs) {
    HandRuns runs({OneBand(SupportRun(0, 3, 6, 3), 600, 400, 3, 2200, 300, 1, 1, 2),
                   OneBand(SupportRun(3, 6, 3, 0), 600, 400, 3, 2200, 300, 2, 1, 2),
                   OneBand(SupportRun(0, 9, 6, 9), 600, 400, 3, 2200, 300, 3, 0, 0),
                   TwoBands(SupportRun(9, 6, 9, 0), {100, 800, -1, 0, 0, 0}, {0, 0, -1, 0, 0, 0})});
    struct Case {
        int variant;
        std::vector<std::string> marks;
        size_t edges;  // long edges of the outlines of horizontal runs
    };
    for (const Case& c :
         {Case{0, {Mark(1), Mark(2)}, 4}, Case{1, {Mark(1)}, 4}, Case{2, {Mark(2)}, 0}}) {
        gSetkaTopVariant = c.variant;
        const auto all = Draw();
        std::vector<std::string> marks;
        for (const DrawnText& t : DxfTexts(all))
            if (t.text[0] == '\xD1') marks.push_back(t.text);
        EXPECT_EQ(marks, c.marks) << c.variant;
        const auto lines = DxfLines(all);
        size_t edges = 0, empty = 0;
        for (const DrawnLine& l : OnLayer(lines, "Setka", true)) {
            const bool along =
                l.y1 == l.y2 && std::min(l.x1, l.x2) == 0 && std::max(l.x1, l.x2) == 6000;
            edges += along;
        }
        for (const DrawnLine& l : lines) empty += l.y1 >= 8600 && l.y2 >= 8600;
        EXPECT_EQ(edges, c.edges) << c.variant;
        // The empty run (y 8600 .. 9600) shows its outline and nothing else.
        EXPECT_EQ(empty, c.variant == 2 ? 0u : 4u) << c.variant;
        size_t lastSetka = 0, firstOther = all.size();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].layer == "Setka")
                lastSetka = i;
            else if (all[i].layer == "Setka_T" || all[i].layer == "Dimension")
                firstOther = std::min(firstOther, i);
        }
        EXPECT_LT(lastSetka, firstOther);
    }
}

// On a device the size unit is the text height; the lap of a vertical run is written with an
// upright font of 0.9 of it; the font of the call comes back and the background turns
// transparent.
TEST_F(SetkaLayoutTop, OnADevice) {
    HandRuns runs({OneBand(SupportRun(3, 6, 3, 0), 600, 400, 3, 2200, 300, 5, 1, 2)});
    RecordingDc dc;
    const DcFont entry = dc.CurrentFont();
    EXPECT_EQ(DrawSetkaLayoutTop(&dc, kScale, 0, 0), 0);
    EXPECT_TRUE(dc.CurrentFont() == entry);
    EXPECT_EQ(dc.CallsNamed("SetBkMode").back(), "SetBkMode 1");
    bool upright = false;
    for (const std::string& f : dc.CallsNamed("SelectFont"))
        upright |= f.rfind("SelectFont 36 0 900 900", 0) == 0;
    EXPECT_TRUE(upright);
    // The leaders' first segments are one text height (40) long.
    EXPECT_TRUE(HasLine(DeviceLines(dc), 3100, 1100, 3060, 1100, 1));
    // An arrowhead on each of the three meshes.
    EXPECT_EQ(dc.CallsNamed("Polygon").size(), 3u);
}

// Runs that the slab header counts but the results file did not give are reported: the layer
// writes one note on the sheet and draws the runs it has.
TEST_F(SetkaLayoutTop, MissingRunsLeaveOneNote) {
    HandRuns runs({OneBand(SupportRun(0, 3, 6, 3), 600, 400, 1, 6000, 0, 5, 1, 1)}, 2);
    int missing = -1;
    Draw(&missing);
    EXPECT_EQ(missing, 2);
    const auto texts = DxfTexts(LayerDxf(PlanLayer::SetkaTop));
    int notes = 0, marks = 0;
    for (const DrawnText& t : texts) {
        notes += t.text == Str(11090);
        marks += t.text == Mark(5);
    }
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(marks, 1);
}

// No runs loaded at all while the header counts some: nothing to draw, the note, and on a device
// the font of the call is still there.
TEST_F(SetkaLayoutTop, NoRunsLoaded) {
    HandRuns runs({}, 3);
    int missing = -1;
    EXPECT_TRUE(Draw(&missing).empty());
    EXPECT_EQ(missing, 3);
    RecordingDc dc;
    const DcFont entry = dc.CurrentFont();
    EXPECT_EQ(DrawSetkaLayoutTop(&dc, kScale, 0, 0), 3);
    EXPECT_TRUE(dc.CallsNamed("LineTo").empty());
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
    EXPECT_TRUE(dc.CurrentFont() == entry);
}

}  // namespace

namespace {

// What the callouts draw beyond the plan's rectangle (0, 0)-(w, h), from the lines and the
// texts (standing on their baselines, as high as written) of the callouts' layer.
PlanReach DrawnReach(const std::vector<DxfEntityData>& all, int w, int h) {
    int left = 0, top = 0, right = w, bottom = h;
    for (const DrawnLine& l : DxfLines(all)) {
        if (l.layer != "Setka_T") continue;
        left = std::min({left, l.x1, l.x2}), right = std::max({right, l.x1, l.x2});
        top = std::min({top, l.y1, l.y2}), bottom = std::max({bottom, l.y1, l.y2});
    }
    for (const DxfEntityData& e : all) {
        if (e.type != "TEXT" || e.layer != "Setka_T") continue;
        const std::vector<DrawnText> one = DxfTexts({e});
        const int written = static_cast<int>(e.Real(40) * 10 + 0.5);
        top = std::min(top, one.at(0).y - written), bottom = std::max(bottom, one.at(0).y);
    }
    return PlanReach{-left, -top, right - w, bottom - h};
}

}  // namespace

// The room the plan's placement keeps for the callouts is what they draw beyond the plan: on a
// plan of 6 x 6 m, a run along its top edge with its slab below calls its meshes out above the
// plan, one along its right edge with its slab to the left to the right of it, one along its
// bottom edge with its slab above below it; a single mesh and a run of meshes, one band and
// separate bands.
TEST_F(SetkaLayoutTop, TheCalloutsReachBeyondThePlanAsFarAsTheyDraw) {
    struct Case {
        const char* name;
        PltV run;
    };
    const Case cases[] = {
        {"top edge, three meshes",
         OneBand(SupportRun(0, 0, 6, 0), 600, 200, 3, 2200, 300, 5, 1, 0)},
        {"top edge, one mesh", OneBand(SupportRun(0, 0, 6, 0), 600, 200, 1, 6000, 0, 5, 1, 0)},
        {"top edge, band 2", TwoBands(SupportRun(0, 0, 6, 0), {100, 800, 3, 2200, 300, 5},
                                      {150, 600, 3, 2200, 300, 6})},
        {"right edge", OneBand(SupportRun(6, 6, 6, 0), 200, 600, 3, 2200, 300, 5, 0, 1)},
        {"right edge, one mesh", OneBand(SupportRun(6, 6, 6, 0), 600, 200, 1, 6000, 0, 5, 0, 1)},
        {"bottom edge", OneBand(SupportRun(0, 6, 6, 6), 200, 600, 3, 2200, 300, 5, 0, 1)},
    };
    gDraw.plan.planW = gDraw.plan.planH = 6.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandRuns runs({c.run});
        const PlanReach drawn = DrawnReach(Draw(), 6000, 6000);
        const PlanReach reach = SetkaLayoutTopReach(PlanDevice::Dxf, kScale);
        EXPECT_GT(drawn.top + drawn.right + drawn.bottom, 0);  // each reaches out somewhere
        EXPECT_NEAR(reach.left, drawn.left, 1);
        EXPECT_NEAR(reach.top, drawn.top, 1);
        EXPECT_NEAR(reach.right, drawn.right, 1);
        EXPECT_NEAR(reach.bottom, drawn.bottom, 1);
    }
}

namespace {

// How far a device draws above the plan's top edge (y 0): its lines, and its texts standing on
// their baselines a text height high.
int DeviceReachAbove(const RecordingDc& dc) {
    int top = 0;
    for (const DrawnLine& l : DeviceLines(dc)) top = std::min({top, l.y1, l.y2});
    for (const DrawnText& t : DeviceTexts(dc)) top = std::min(top, t.y - gDraw.textH1);
    return -top;
}

}  // namespace

// On the screen the callouts are measured in the device's text height (40 here), not in the
// DXF sheet's size unit (45): the room kept above the plan is what the device draws there.
TEST_F(SetkaLayoutTop, OnADeviceTheCalloutsReachAsTheDeviceDrawsThem) {
    gDraw.plan.planW = gDraw.plan.planH = 6.0f;
    HandRuns runs({OneBand(SupportRun(0, 0, 6, 0), 600, 200, 3, 2200, 300, 5, 1, 0)});
    RecordingDc dc;
    DrawSetkaLayoutTop(&dc, kScale, 0, 0);
    const PlanReach screen = SetkaLayoutTopReach(PlanDevice::Screen, kScale);
    const PlanReach dxf = SetkaLayoutTopReach(PlanDevice::Dxf, kScale);
    EXPECT_NEAR(screen.top, DeviceReachAbove(dc), 1);
    EXPECT_NE(screen.top, dxf.top);
}
