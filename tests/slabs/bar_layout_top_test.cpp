// The top bar layout: hand-made support runs of slabs with separate bars, drawn into DXF read
// back by the checker and on a recording device; one device unit is one plan millimetre and the
// text height h is 40.
#include "documents/slabs/bar_layout_top.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "documents/slabs/slab_layers.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/label_placement.h"
#include "output/sheet_generators.h"
#include "platform/string_table.h"
#include "tests/plans/plan_fixture.h"
#include "tests/slabs/hand_runs.h"

namespace {

const std::string kStep200 = "\xF8\xE0\xE3 200";  // "шаг 200"
const std::string kStep250 = "\xF8\xE0\xE3 250";

// A run of bars: one band reaching e1 into side 1 and e2 into side 2 (mm), or separate bands at
// offsets e1 and e2 from the axis, each w wide; cross bars of position 3 at 200 with legs of
// 300, distribution bars of position 4 at 250.
PltV Bars(PltV r, int kind, float e1, float e2, float w, int slab1, int slab2) {
    r.kind = static_cast<std::int16_t>(kind);
    r.leg1 = e1, r.leg2 = e2, r.meshWidth = w;
    r.cut = 300;
    r.s1 = 200, r.s2 = 250;
    r.mark1 = 3, r.mark2 = 4;
    r.slab1 = static_cast<std::int16_t>(slab1);
    r.slab2 = static_cast<std::int16_t>(slab2);
    return r;
}

class BarLayoutTop : public TopLayoutTest {
protected:
    std::vector<DxfEntityData> Draw() {
        return ParseDxf(CaptureDxf([&] { DrawBarLayoutTop(nullptr, kScale, 0, 0); }));
    }
};

std::vector<DrawnLine> Layer(const std::vector<DrawnLine>& lines, const std::string& layer) {
    std::vector<DrawnLine> out;
    for (const DrawnLine& l : lines)
        if (l.layer == layer) out.push_back(l);
    return out;
}

std::vector<std::string> TextsOn(const std::vector<DxfEntityData>& all, const std::string& layer) {
    std::vector<std::string> out;
    for (const DrawnText& t : DxfTexts(all))
        if (t.layer == layer) out.push_back(t.text);
    std::sort(out.begin(), out.end());
    return out;
}

// A 6 m run along x at y 3 m, or along y at x 3 m from y 6 m up to 0; one band 600 into side 1
// and 400 into side 2. The cross bar stands a third along the run with its legs toward the run's
// end (horizontal) or down the sheet (vertical); the distribution bar lies on the wider side.
TEST_F(BarLayoutTop, OneBandBarsAndLabelsInBothDirections) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const PltV run = vertical ? SupportRun(3, 6, 3, 0) : SupportRun(0, 3, 6, 3);
        HandRuns runs({Bars(run, 0, 600, 400, 1000, 1, 2)});
        const auto all = Draw();
        const auto lines = DxfLines(all);
        const auto X = [&](int u, int v) { return vertical ? 3000 + v : u; };
        const auto Y = [&](int u, int v) { return vertical ? 6000 - u : 3000 + v; };
        const auto bar = [&](int u1, int v1, int u2, int v2) {
            const DrawnLine* l = FindLine(lines, X(u1, v1), Y(u1, v1), X(u2, v2), Y(u2, v2));
            return l && l->layer == "Detail" && l->thick && l->width == 0.25;
        };
        const int leg = vertical ? -300 : 300;
        EXPECT_TRUE(bar(2000, -400, 2000, 600));         // the cross bar
        EXPECT_TRUE(bar(2000, -400, 2000 + leg, -400));  // its legs
        EXPECT_TRUE(bar(2000, 600, 2000 + leg, 600));
        EXPECT_TRUE(bar(0, 300, 6000, 300));  // the distribution bar at e1 / 2
        EXPECT_EQ(Layer(lines, "Detail").size(), 4u);

        // Labels: the cross bar's from its lower end (horizontal) or left end (vertical), the
        // distribution bar's at 0.6 of the run; shelves as wide as "шаг 200" (8 x 40 x 0.4).
        const int W = 128;
        const int crossV = vertical ? -400 : 600;
        const int px = X(2000, crossV), py = Y(2000, crossV);
        const double rise = vertical ? 1.5 : 1.0;
        const int ey = static_cast<int>(py - rise * 40);
        EXPECT_TRUE(HasLine(lines, px, py, px + 40, ey, 0));
        EXPECT_TRUE(HasLine(lines, px + 40, ey, px + 40 + W, ey, 0));
        const int qx = X(3600, 300), qy = Y(3600, 300);
        const int fy = static_cast<int>(qy - (vertical ? 1.5 : 1.2) * 40);
        EXPECT_TRUE(HasLine(lines, qx, qy, qx + 40, fy, 1));
        bool crossMark = false, distStep = false;
        for (const DrawnText& t : DxfTexts(all)) {
            if (t.layer != "Detail_T") continue;
            if (t.text == "3") {
                crossMark = true;
                EXPECT_NEAR(t.x, px + 40 + W / 2, 1);
                EXPECT_NEAR(t.y, py - (vertical ? 68 : 48), 1);
            }
            if (t.text == kStep250) {
                distStep = true;
                EXPECT_NEAR(t.y, qy - (vertical ? 24 : 12), 1);
            }
        }
        EXPECT_TRUE(crossMark);
        EXPECT_TRUE(distStep);
        EXPECT_EQ(TextsOn(all, "Detail_T"),
                  (std::vector<std::string>{"3", "4", kStep200, kStep250}));
    }
}

// A run over three bays (x 3 m, from y 18 m up to 0) crossed by runs at y 12 and 6: a third of
// it, 6 m, falls on the support at y 12, so its cross bar stands in the middle of the bay before
// it (3 m from the start); a third that falls in a bay (a crossing at 10 m) stays, and so does
// the cross bar of a run of one bay.
TEST_F(BarLayoutTop, TheCrossBarStandsInABayNotOnASupportItCrosses) {
    const struct {
        const char* what;
        std::vector<float> crossings;  // plan y of the runs across
        float runEnd;                  // plan y the run ends at (from 18)
        int u1;                        // the cross bar, mm from the run's start
    } cases[] = {
        {"on the support at a third", {12, 6}, 0, 3000},
        {"a third in a bay", {8, 4}, 0, 6000},
        {"one bay", {}, 12, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PltV> list = {Bars(SupportRun(3, 18, 3, c.runEnd), 0, 600, 400, 1000, 1, 2)};
        for (float y : c.crossings)
            list.push_back(Bars(SupportRun(0, y, 6, y), 0, 600, 400, 1000, 1, 2));
        HandRuns runs(list);
        gSetkaTopVariant = 2;  // the vertical run alone
        const auto lines = DxfLines(Draw());
        gSetkaTopVariant = 0;
        const int y = 18000 - c.u1;
        const DrawnLine* cross = FindLine(lines, 3000 - 400, y, 3000 + 600, y);
        EXPECT_TRUE(cross && cross->layer == "Detail" && cross->thick) << c.u1;
    }
}

// The width of the band: with slabs on both sides a chain of two segments (e2 and e1) with an
// extension line at the axis, with one side a single segment with the whole width. The one
// band's edge extension lines lie on the label layer; the chain reads upward beside a horizontal
// run and flat below the legs of a vertical one.
TEST_F(BarLayoutTop, WidthChainOfTwoSegmentsAgainstOne) {
    struct Case {
        bool vertical;
        int slab2;
        std::vector<std::string> values;
        size_t dimensionExtensions;
    };
    const Case cases[] = {{false, 2, {"400", "600"}, 1},
                          {false, 0, {"1000"}, 0},
                          {true, 2, {"400", "600"}, 1},
                          {true, 0, {"1000"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.slab2);
        const PltV run = c.vertical ? SupportRun(3, 6, 3, 0) : SupportRun(0, 3, 6, 3);
        HandRuns runs({Bars(run, 0, 600, 400, 1000, 1, c.slab2)});
        const auto all = Draw();
        std::vector<std::string> values;
        for (const DrawnText& t : DxfTexts(all)) {
            if (t.layer != "Dimension") continue;
            values.push_back(t.text);
            EXPECT_DOUBLE_EQ(t.angle, c.vertical ? 0.0 : 90.0);
            // Each value centred on its own segment across the band: e1 on side 1, e2 on side 2.
            const int across = c.vertical ? t.x : t.y;
            const auto [low, high] = t.text == "600"   ? std::pair{3000, 3600}
                                     : t.text == "400" ? std::pair{2600, 3000}
                                                       : std::pair{2600, 3600};
            EXPECT_TRUE(across > low && across < high) << t.text << " " << across;
        }
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, c.values);
        const auto lines = DxfLines(all);
        // Extension lines: h long, across the dimension line at h beside the cross bar (x 2000
        // - 40) or below the legs (y 4000 + 300 + 40).
        const auto extensions = [&](const std::string& layer) {
            std::vector<int> at;
            for (const DrawnLine& l : Layer(lines, layer)) {
                if (c.vertical && l.x1 == l.x2 && std::min(l.y1, l.y2) == 4320 &&
                    std::max(l.y1, l.y2) == 4360)
                    at.push_back(l.x1);
                if (!c.vertical && l.y1 == l.y2 && std::min(l.x1, l.x2) == 1940 &&
                    std::max(l.x1, l.x2) == 1980)
                    at.push_back(l.y1);
            }
            std::sort(at.begin(), at.end());
            return at;
        };
        const int base = 3000;
        EXPECT_EQ(extensions("Detail_T"), (std::vector<int>{base - 400, base + 600}));
        EXPECT_EQ(extensions("Dimension").size(), c.dimensionExtensions);
        if (c.dimensionExtensions) {
            EXPECT_EQ(extensions("Dimension")[0], base);
        }
    }
}

// Separate bands on both sides: each band its cross bar, legs and distribution bar at its
// middle, both labelled alike, and one width segment each on the dimension layer.
TEST_F(BarLayoutTop, SeparateBandsCarryTheSameLabels) {
    HandRuns runs({Bars(SupportRun(0, 3, 6, 3), 1, 100, 150, 800, 1, 2)});
    const auto all = Draw();
    const auto lines = DxfLines(all);
    const auto bar = [&](int x1, int y1, int x2, int y2) {
        const DrawnLine* l = FindLine(lines, x1, y1, x2, y2);
        return l && l->layer == "Detail" && l->thick;
    };
    EXPECT_TRUE(bar(2000, 3100, 2000, 3900));  // band 1 from e1 to e1 + w
    EXPECT_TRUE(bar(0, 3500, 6000, 3500));
    EXPECT_TRUE(bar(2000, 2050, 2000, 2850));  // band 2 from -(e2 + w) to -e2
    EXPECT_TRUE(bar(0, 2450, 6000, 2450));
    EXPECT_EQ(Layer(lines, "Detail").size(), 8u);
    EXPECT_EQ(TextsOn(all, "Detail_T"), (std::vector<std::string>{"3", "3", "4", "4", kStep200,
                                                                  kStep200, kStep250, kStep250}));
    EXPECT_EQ(TextsOn(all, "Dimension"), (std::vector<std::string>{"800", "800"}));
    // Their extension lines all lie on the dimension layer.
    size_t short1 = 0;
    for (const DrawnLine& l : Layer(lines, "Detail_T")) short1 += l.y1 == l.y2 && l.x1 < 2000;
    EXPECT_EQ(short1, 0u);
}

// Variant 1 skips the vertical runs and 2 the horizontal ones. A one-band run without slabs
// shows its labels and width but no bars; separate bands without slabs show nothing.
TEST_F(BarLayoutTop, VariantsAndRunsWithoutSlabs) {
    HandRuns runs({Bars(SupportRun(0, 3, 6, 3), 0, 600, 400, 1000, 1, 2),
                   Bars(SupportRun(3, 6, 3, 0), 0, 600, 400, 1000, 1, 2),
                   Bars(SupportRun(0, 9, 6, 9), 0, 600, 400, 1000, 0, 0),
                   Bars(SupportRun(9, 6, 9, 0), 1, 100, 150, 800, 0, 0)});
    struct Case {
        int variant;
        size_t bars, labels;
    };
    for (const Case& c : {Case{0, 8, 12}, Case{1, 4, 8}, Case{2, 4, 4}}) {
        gSetkaTopVariant = c.variant;
        const auto all = Draw();
        EXPECT_EQ(Layer(DxfLines(all), "Detail").size(), c.bars) << c.variant;
        EXPECT_EQ(TextsOn(all, "Detail_T").size(), c.labels) << c.variant;
    }
}

// On a device: the label offsets follow the text height, the font of the call comes back and the
// background is left opaque; the chain of a horizontal run reads upward in 0.9 of the height.
TEST_F(BarLayoutTop, OnADevice) {
    HandRuns runs({Bars(SupportRun(0, 3, 6, 3), 0, 600, 400, 1000, 1, 2)});
    RecordingDc dc;
    const DcFont entry = dc.CurrentFont();
    EXPECT_EQ(DrawBarLayoutTop(&dc, kScale, 0, 0), 0);
    EXPECT_TRUE(dc.CurrentFont() == entry);
    EXPECT_EQ(dc.CallsNamed("SetBkMode").back(), "SetBkMode 2");
    bool upright = false;
    for (const std::string& f : dc.CallsNamed("SelectFont"))
        upright |= f.rfind("SelectFont 36 0 900 900", 0) == 0;
    EXPECT_TRUE(upright);
    EXPECT_TRUE(HasLine(DeviceLines(dc), 2000, 3600, 2040, 3560, 0));
}

// On a sheet whose plan is crowded: a run of 6 m up the sheet at x 3 m (one band 400 into side 2
// and 600 into side 1, one slab: its width "1000" over the segment from x 2600 to 3600 on the
// chain at y 4340) in a plan of 6 x 6 m on a page with room around it.
class CrowdedBarLayoutTop : public BarLayoutTop {
protected:
    void SetUp() override {
        BarLayoutTop::SetUp();
        ClearUnplacedLabels();
        gDraw.page = RECT{-3000, -3000, 12000, 10000};
        gDraw.plan.planW = 6;
        gDraw.plan.planH = 6;
    }
    // The layout drawn over what `before` draws first (the members of the plan), on a sheet.
    template <typename Before>
    std::vector<DxfEntityData> DrawOver(Before before) {
        return ParseDxf(CaptureDxf([&] {
            SheetLabels sheet(1, false);
            SetDxfLayer(LAYER_BETON);
            before();
            DrawBarLayoutTop(nullptr, kScale, 0, 0);
        }));
    }
    static const DrawnText* Find(const std::vector<DrawnText>& texts, const std::string& text) {
        for (const DrawnText& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }
};

// A member's edge across the band's middle strikes the width where its rule writes it, on either
// side of the chain: the value goes beyond the bar's end (the chain's end at x 3600), on the
// chain's line carried on under it, and stands clear.
TEST_F(CrowdedBarLayoutTop, AValueStruckOverItsBandGoesBeyondTheBarsEnd) {
    HandRuns runs({Bars(SupportRun(3, 6, 3, 0), 0, 600, 400, 1000, 1, 0)});
    const auto all = DrawOver([] { DrawLine(nullptr, 3100, 4200, 3100, 4480); });
    const auto texts = DxfTexts(all);
    const DrawnText* value = Find(texts, "1000");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->layer, "Dimension");
    EXPECT_GT(value->x, 3600);  // its box starts beyond the end, its point at its middle
    EXPECT_LT(value->x, 3600 + 400);
    EXPECT_NEAR(value->y, 4340, 80);  // still by its chain's line
    // The chain's line runs on under it.
    bool carried = false;
    for (const DrawnLine& l : DxfLines(all)) {
        carried |= l.layer == "Dimension" && l.y1 == 4340 && l.y2 == 4340 &&
                   std::min(l.x1, l.x2) <= 3600 && std::max(l.x1, l.x2) >= value->x;
    }
    EXPECT_TRUE(carried) << value->x << " " << value->y;
    EXPECT_TRUE(UnplacedLabels().empty());
}

// Members every 20 units all over the plan leave no room in it for any text: the labels of the
// run and its width go out on leaders to the free room beside the plan (0 .. 6000 each way),
// each leader from what it names (the bars, the chain's line) straight to the shelf its texts
// stand on, and none stands over another.
TEST_F(CrowdedBarLayoutTop, LabelsWithNoRoomInThePlanGoOutOnLeadersBesideIt) {
    HandRuns runs({Bars(SupportRun(3, 6, 3, 0), 0, 600, 400, 1000, 1, 0)});
    const auto all = DrawOver([] {
        for (int x = 10; x < 6000; x += 20) DrawLine(nullptr, x, 0, x, 6000);
    });
    const auto texts = DxfTexts(all);
    const auto lines = DxfLines(all);
    // A text's point (the middle or the start of its baseline) off the plan: above it the
    // text stands on it, below it the text's top is under the plan's edge.
    const auto outside = [](const DrawnText& t) {
        return t.x < 0 || t.x > 6000 || t.y < 0 || t.y - 40 > 6000;
    };
    // The leader to a text: a line of its layer from inside the plan to a shelf under the text.
    const auto leaderTo = [&](const DrawnText& t, int fromX, int fromY, int tolerance) {
        for (const DrawnLine& leader : lines) {
            if (leader.layer != t.layer) continue;
            const bool startsAt = std::abs(leader.x1 - fromX) <= tolerance &&
                                  std::abs(leader.y1 - fromY) <= tolerance;
            if (!startsAt) continue;
            for (const DrawnLine& shelf : lines) {
                if (shelf.layer != t.layer || shelf.y1 != shelf.y2) continue;
                const bool joined = (shelf.x1 == leader.x2 || shelf.x2 == leader.x2) &&
                                    shelf.y1 == leader.y2;
                const bool under = std::min(shelf.x1, shelf.x2) <= t.x + 1 &&
                                   std::max(shelf.x1, shelf.x2) >= t.x - 1 &&
                                   std::abs(shelf.y1 - t.y) <= 3 * 40;
                if (joined && under) return true;
            }
        }
        return false;
    };
    const DrawnText* step = Find(texts, kStep200);
    const DrawnText* value = Find(texts, "1000");
    ASSERT_NE(step, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(outside(*step)) << step->x << " " << step->y;
    EXPECT_TRUE(outside(*value)) << value->x << " " << value->y;
    // The cross bar's label leads from its left end (2600, 4000), the width from the middle of
    // its segment on the chain's line (3100, 4340).
    EXPECT_TRUE(leaderTo(*step, 2600, 4000, 2));
    EXPECT_TRUE(leaderTo(*value, 3100, 4340, 2));
    for (const DrawnText& t : texts) {
        if (t.layer == "Detail_T" || t.layer == "Dimension") {
            EXPECT_TRUE(outside(t)) << t.text << " " << t.x << " " << t.y;
        }
    }
    EXPECT_TRUE(UnplacedLabels().empty());
}

// Runs that the slab header counts but the results file did not give: one note on the sheet.
TEST_F(BarLayoutTop, MissingRunsLeaveOneNote) {
    HandRuns runs({Bars(SupportRun(0, 3, 6, 3), 0, 600, 400, 1000, 1, 2)}, 1);
    const auto all = LayerDxf(PlanLayer::BarTop);
    int notes = 0;
    for (const DrawnText& t : DxfTexts(all)) notes += t.text == Str(11090);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(Layer(DxfLines(all), "Detail").size(), 4u);
}

}  // namespace
