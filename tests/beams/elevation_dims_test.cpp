// The dimension chains of a span elevation on a recording display whose unit is one millimetre:
// the values of each end kind at their levels, the wall-seated end, and the spacing of the levels
// on A4 against A3.
#include "documents/beam_sections/elevation_dims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "beam_test_support.h"
#include "core/program_state.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"
#include "sheet_support.h"
#include "tests/support/text_boxes.h"

namespace {

class ElevationDims : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPageState(1, false);
        gDraw.unitsPerMm = 1.0f;
        gDraw.textH1 = 2;
        gFormat = 1;
        std::memset(&span, 0, sizeof span);
        span.h = 500;
        span.spanLength = 6000;
        span.bearingStart = 250;
        span.bearingEnd = 120;
        std::memset(&left, 0, sizeof left);
        std::memset(&right, 0, sizeof right);
        left.position = 1;
        right.position = 3;
        left.kind = right.kind = 3;
        left.columnSize = right.columnSize = 400;
    }
    // The values drawn and the baselines they stand on, at a scale of 1:50 (20 units a metre).
    std::multimap<std::string, int> Values(const ElevationTwin& twin = kElevationDown) {
        std::multimap<std::string, int> out;
        for (const auto& [text, at] : Places(twin)) out.emplace(text, at.second);
        return out;
    }
    // The values drawn and where each stands (its x and its baseline).
    std::multimap<std::string, std::pair<int, int>> Places(const ElevationTwin& twin) {
        RecordingDc dc;
        DimsArgs args{0, 100, 220, 20, 20, 500, 50, 0};
        DrawBalkaDims(twin, &dc, args, span, left, right);
        std::multimap<std::string, std::pair<int, int>> out;
        for (const std::string& c : dc.CallsNamed("TextOut")) {
            int x = 0, y = 0;
            char text[64] = {};
            if (std::sscanf(c.c_str(), "TextOut %d %d \"%63[^\"]\"", &x, &y, text) == 3)
                out.emplace(text, std::make_pair(x, y));
        }
        return out;
    }
    BEAMSPAN span;
    BEAMSUPPORT left, right;
};

TEST_F(ElevationDims, EveryEndKindOnItsLevel) {
    left.cageLimitAfter = 250;  // the first transverse bar, 50 mm past the column face
    left.joinPartAfter = 900;   // joint bars into the span
    right.cageLimitBefore = 250;
    right.joinPartBefore = 700;
    left.reachAfter = 1200;  // top bars of the first support
    right.reachBefore = 1100;
    const auto v = Values();
    // The beam's bottom line at 50 + 500 / 1000 x 20 = 60; levels 5 mm apart on A4.
    const std::map<std::string, int> expected = {
        {"1200", 45}, {"1100", 45}, {"900", 70}, {"700", 70}, {"6000", 80}};
    for (const auto& [text, level] : expected) {
        ASSERT_EQ(v.count(text), 1u) << text;
        // The value stands over its dimension line.
        EXPECT_LT(v.find(text)->second, level + 1) << text;
        EXPECT_GT(v.find(text)->second, level - 5) << text;
    }
    EXPECT_EQ(v.count("250"), 2u);  // both first transverse bars at B1
    EXPECT_EQ(v.count("200"), 4u);  // the column faces on both sides of both nodes at B3
}

// A standing beam shallower than the deepest member drawn (a deeper beam at a node, the column
// at a support) has its top bars' chains over that member's top, as a beam of that depth would:
// the drawing depth, not the beam's own, places the rows above. Its bottom rows stay where they
// are. At 1:50, 20 units a metre: 500 mm is 10 units, 300 mm 6.
TEST_F(ElevationDims, AStandingBeamsRowsAboveStandOverTheDeepestMember) {
    left.reachAfter = 1200;  // top bars of the first support, on row 1
    right.reachBefore = 1100;
    left.cageLimitAfter = 250;  // a bottom row: the first transverse bar
    const auto deep = Values(kElevationUp);
    span.h = 300;  // the drawing depth stays 500
    const auto shallow = Values(kElevationUp);
    for (const char* text : {"1200", "1100", "250", "6000"}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(deep.count(text), shallow.count(text));
        ASSERT_GT(deep.count(text), 0u);
        EXPECT_EQ(shallow.find(text)->second, deep.find(text)->second);
    }
}

TEST_F(ElevationDims, AWallSeatedFirstSupport) {
    // A 380 mm wall centred on the node, the beam resting 250 mm on it, its first transverse bar
    // 50 mm from the beam's end.
    left.kind = 2;
    left.variant = 2;
    left.crossWidth = 380;
    left.columnSize = 0;
    left.cageLimitAfter = -10;
    span.slab2EdgeStart = 120;  // the slab's bearing on the wall
    const auto v = Values();
    EXPECT_EQ(v.count("250"), 1u);  // the bearing, at B2
    EXPECT_EQ(v.count("50"), 1u);   // beam end to the first transverse bar, at B1
    EXPECT_EQ(v.count("120"), 1u);  // the slab's bearing on the wall, above the beam
    EXPECT_EQ(v.count("190"), 2u);  // the wall's faces either side of the node
}

// The values of the chains are placed with the sheet's labels, once the lines are drawn: one
// whose place a line of the drawing runs through (the break line of a column under the beam, a
// bar's leader) leaves it for a place clear of the line, beside or across its own dimension line;
// a line beside the value, or its own dimension line, leaves it where it is. Ten units a
// millimetre at 1:50, text 25 high; the first transverse bar 50 mm from the left node at 1000.
TEST_F(ElevationDims, AValueGivesWayToALineThroughItsPlace) {
    gDraw.unitsPerMm = 10.0f;
    gDraw.textH1 = 25;
    gDraw.page = RECT{0, 0, 4000, 2800};
    left.cageLimitAfter = 50;
    RecordingDc measure;
    int width = 0;
    {
        FontScope font(&measure, gDraw.textH1);
        width = measure.GetTextExtentPoint32("50", 2).cx;
    }
    // Where "50" stands on a sheet that holds `line` first, and its row's dimension line there.
    const auto at = [&](std::function<void(Dc*)> line) {
        RecordingDc dc;
        {
            SheetLabels sheet(1, false);
            DeferredLabels labels(&dc);
            line(&dc);
            DimsArgs args{0, 1000, 2200, 200, 200, 500, 500, 0};
            DrawBalkaDims(kElevationDown, &dc, args, span, left, right);
        }

        for (const std::string& c : dc.CallsNamed("TextOut")) {
            int x = 0, y = 0;
            if (std::sscanf(c.c_str(), "TextOut %d %d \"50\"", &x, &y) == 2)
                return std::make_pair(x, y);
        }
        ADD_FAILURE() << "no value 50";
        return std::make_pair(0, 0);
    };
    const std::pair<int, int> rule = at([](Dc*) {});
    const int x = rule.first, y = rule.second;
    const struct {
        const char* what;
        std::function<void(Dc*)> line;
        bool moves;
    } cases[] = {
        {"a line down through the value and across its row",
         [&](Dc* dc) { DrawLine(dc, x, y - 200, x, y + 200); }, true},
        {"a line across the value's middle",
         [&](Dc* dc) { DrawLine(dc, x - 100, y - 12, x + 100, y - 12); }, true},
        {"a line beside the value",
         [&](Dc* dc) { DrawLine(dc, x + width + 20, y - 60, x + width + 20, y + 20); }, false},
        {"a line along its own dimension line",
         [&](Dc* dc) { DrawLine(dc, x - 100, y + 6, x + 100, y + 6); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::pair<int, int> p = at(c.line);
        if (!c.moves) {
            EXPECT_EQ(p, rule);
            continue;
        }
        EXPECT_NE(p, rule);
        // Clear of the line: the vertical one passes beside it, the other under or over it.
        if (std::string(c.what).find("down") != std::string::npos) {
            EXPECT_TRUE(p.first - width / 2 >= x || p.first + width / 2 <= x) << p.first;
        } else {
            EXPECT_TRUE(p.second < y - 12 || p.second - 25 > y - 12) << p.second;
        }
    }
}

TEST_F(ElevationDims, LevelsAreFiveMillimetresApartOnA4AndEightOnA3) {
    left.joinPartAfter = 900;
    const auto a4 = Values();
    gFormat = 2;
    const auto a3 = Values();
    const int a4Gap = a4.find("6000")->second - a4.find("900")->second;
    const int a3Gap = a3.find("6000")->second - a3.find("900")->second;
    EXPECT_EQ(a4Gap, 2 * 5);
    EXPECT_EQ(a3Gap, 2 * 8);
    // The standing beam's levels go by text heights and ignore the format.
    const auto up = Values(kElevationUp);
    gFormat = 1;
    EXPECT_EQ(Values(kElevationUp), up);
}

}  // namespace

namespace {

// In a short span the top bars of one support reach past the start of the other's on the same
// row: the chain from the right node then goes up to a third row of its own, where the sheet has
// room for the cut marks above it, and the marks learn that row's level. At 1:25, 40 units a
// metre, text 4 high: a hanging beam's rows over its top at 50 stand at 45, 40 and 35; a standing
// beam's over the 500 mm member's top at 30 at 25.6, 20.8 and 16.
TEST_F(ElevationDims, TopChainsThatRunIntoEachOtherTakeARowOfTheirOwn) {
    gDraw.textH1 = 4;
    span.beamKind = 1;
    struct Case {
        const char* name;
        bool inner;    // inner supports at both ends, else the beam's first and last
        float length;  // node to node
        float ceiling;
        bool up;
        std::map<std::string, float> rows;  // each value and the level of its line
        std::optional<float> raised;
    };
    const Case cases[] = {
        {"inner supports, the longer bars overlap", true, 3300, -1e9f, false,
         {{"2630", 40}, {"1970", 45}, {"1100", 35}, {"1000", 45}}, 35},
        {"inner supports, a long span", true, 6000, -1e9f, false,
         {{"2630", 40}, {"1970", 45}, {"1100", 40}, {"1000", 45}}, std::nullopt},
        {"no room above for the cut marks", true, 3300, 36, false,
         {{"2630", 40}, {"1970", 45}, {"1100", 40}, {"1000", 45}}, std::nullopt},
        {"first and last supports", false, 3300, -1e9f, false,
         {{"2000", 45}, {"1500", 35}}, 35},
        {"first and last supports just meeting", false, 3500, -1e9f, false,
         {{"2000", 45}, {"1500", 45}}, std::nullopt},
        {"a standing beam", true, 3300, -1e9f, true,
         {{"2630", 20.8f}, {"1970", 25.6f}, {"1100", 16}, {"1000", 25.6f}}, 16},
    };
    const BEAMSUPPORT first = left, last = right;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        span.spanLength = k.length;
        left = first;
        right = last;
        if (k.inner) {
            left.position = right.position = 2;
            left.splitAfter = 1970;  // the first cage, on row 1
            left.groupAfter = 2630;  // the second, on row 2
            right.cageLength = 900;  // the right support's own cages
            right.splitBefore = 1100;
            right.groupBefore = 1000;
        } else {
            left.reachAfter = 2000;
            right.reachBefore = 1500;
        }
        const ElevationTwin& twin = k.up ? kElevationUp : kElevationDown;
        DimsArgs args{0, 100, 100 + static_cast<int>(k.length / 25), 40, 40, 500, 50, 0};
        args.ceiling = k.ceiling;
        RecordingDc dc;
        DrawBalkaDims(twin, &dc, args, span, left, right);
        std::map<std::string, int> baselines;
        for (const std::string& c : dc.CallsNamed("TextOut")) {
            int x = 0, y = 0;
            char text[64] = {};
            if (std::sscanf(c.c_str(), "TextOut %d %d \"%63[^\"]\"", &x, &y, text) == 3 &&
                k.rows.count(text))
                baselines[text] = y;
        }
        for (const auto& [text, row] : k.rows) {
            SCOPED_TRACE(text);
            ASSERT_EQ(baselines.count(text), 1u);
            // The value stands a quarter of a text height over its line.
            EXPECT_NEAR(baselines[text], row - 1, 1.5);
        }
        const std::optional<float> raised = RaisedTopChainRow(twin, args, span, left, right);
        ASSERT_EQ(raised.has_value(), k.raised.has_value());
        if (raised) {
            EXPECT_NEAR(*raised, *k.raised, 0.01);
        }
    }
}

TEST(TwoSpanCalloutFlags, TheMiddleSupportIsLabelledOnceWithTheLongerSpan) {
    struct Case {
        float l1, l2;
        int first[2], second[2];
    };
    for (const Case& c : {Case{6000, 6000, {1, 1}, {0, 1}}, Case{5000, 6000, {1, 0}, {1, 1}},
                          Case{6000, 5000, {1, 1}, {0, 1}}}) {
        int first[2], second[2];
        TwoSpanCalloutFlags(c.l1, c.l2, first, second);
        EXPECT_EQ(first[0], c.first[0]);
        EXPECT_EQ(first[1], c.first[1]);
        EXPECT_EQ(second[0], c.second[0]);
        EXPECT_EQ(second[1], c.second[1]);
        // Exactly one of the two passes labels the middle support.
        EXPECT_EQ(first[1] + second[0], 1);
    }
}

TEST_F(ElevationDims, TheCalloutsMoveAwayFromAMidSpanCutByTheFacesTheyAreGiven) {
    span.b = 300;
    span.clearSpan = 5600;
    span.sideBarCount = 1;  // the outer cages' callout stands right of mid-span
    span.cagePos2 = 12;
    // Two spans' faces: the first span's cut unshifted, the second's shifted by 0.2 m.
    float faces[12] = {};
    faces[11] = 0.2f;
    float depths[6] = {0, 0, 0.465f, 0, 0, 0};
    const auto calloutX = [&](const float* f) {
        RecordingDc dc;
        DimsArgs args{0, 100, 220, 20, 20, 500, 50, 0};
        args.faces = f;
        args.depths = depths;
        DrawBalkaDims(kElevationDown, &dc, args, span, left, right);
        for (const std::string& c : dc.CallsNamed("TextOut")) {
            int x = 0, y = 0;
            if (std::sscanf(c.c_str(), "TextOut %d %d", &x, &y) == 2 &&
                c.find("12-2") != std::string::npos)
                return x;
        }
        return -1;
    };
    // M = 60; unshifted m = b = 0.3 m: 100 + 60 + 6 + 2 x 2 = 170, the label half a text
    // height further; the second span's pass reads [11] as its [7]: m = 0.6 m, 176.
    EXPECT_EQ(calloutX(faces), 170 + 1);
    EXPECT_EQ(calloutX(faces + 4), 176 + 1);
}

// The cage label of an inner left support of a kind-1 span stands between the beam's top and
// the chain on row 1 that ends under it, clear of its line and end tick; a label clear of that
// chain stays where the rule puts it, over the top by a layout text height less a third of the
// top bars' depth. In DXF: ten units a millimetre, layout texts of 4.5 mm written 2.5 mm high,
// levels 5 mm apart.
TEST_F(ElevationDims, AKindOneSupportCageLabelStandsClearOfTheChainOnRowOne) {
    ResetDxfState();
    gDraw.dxfTextHeight = 2.5;
    span.beamKind = 1;
    span.b = 300;
    span.bottomAxis = span.topAxis = 40;
    left.position = 2;
    left.cagePos = 21;
    left.cages = 2;
    right.cageLength = 900;  // the right support's own cage: the row-1 chain is drawn
    float faces[12] = {};
    float depths[6] = {0, 0, 0.465f, 0, 0, 0};
    struct Case {
        float reach1, reach2;
        bool moved;
    };
    // 1:50, 200 units a metre: the label at the cages' middle, the chain ending at reach1.
    const Case cases[] = {{1820, 2280, true}, {600, 5000, false}};
    const std::string dir = ScratchDir("cage_label");
    int file = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reach1);
        left.splitAfter = k.reach1;
        left.groupAfter = k.reach2;
        const std::string path = dir + "/" + std::to_string(++file) + "L.DXF";
        ASSERT_EQ(OpenDxfFileAt(path, 1), 1);
        DimsArgs args{0, 1000, 2200, 200, 200, 500, 500, 0};
        args.faces = faces;
        args.depths = depths;
        DrawBalkaDims(kElevationDown, nullptr, args, span, left, right);
        WriteDxfTrailer();
        QueueDxfCheck(path);
        double labelY = -1;
        for (const SheetEntity& e : EntitiesOf(ReadDxfEntities(path), "TEXT"))
            if (Cp1251ToUtf8(e.Str(1)) == "21-2 шт.") labelY = 2970 - 10 * e.Real(21);
        ASSERT_GE(labelY, 0);
        const double row = 500 - 50;  // row 1, 5 mm over the top at 500
        if (k.moved) {
            EXPECT_GE(labelY - 25, row + 10);  // its top under the ticks' reach
            EXPECT_LE(labelY, 500);
        } else {
            EXPECT_NEAR(labelY, 500 + 7 - 45, 1.5);  // a third of the top bars' 105 mm at 1:50
        }
    }
}

// The product callouts of a span elevation by beam kind and support: the span cages and the
// outer cages, the joint bars unless the end is seated on a wall or free, the support cages by
// cage for kind 0 and with their count for the other kinds, the hanger meshes at each crossing
// beam of a kind-1 span, and a support left to the neighbouring span on a two-span sheet.
TEST_F(ElevationDims, ProductCalloutsByBeamKindAndSupport) {
    span.b = 300;
    span.clearSpan = 5600;
    span.bottomAxis = 40;
    span.topAxis = 40;
    span.cagePos = 7;
    span.cagePos2 = 12;
    span.hangerPos = 30;
    left.joinPos = 13;
    right.joinPos = 14;
    left.cagePos = 21;
    left.cagePos2 = 22;
    right.cagePos = 23;
    left.reachAfter = 1200;
    right.reachBefore = 1100;
    right.cageLength = 900;
    uint16_t list[] = {1, 2, 3, 4};
    BALKAARM beam{};
    beam.nodeCount = 4;
    beam.nodeList = list;
    left.node = 1;
    right.node = 4;
    left.coordinate = 0;
    right.coordinate = 6;
    std::vector<PLANUZEL> nodes(4);
    for (int i = 0; i < 4; ++i) {
        nodes[static_cast<std::size_t>(i)].number = static_cast<int16_t>(i + 1);
        nodes[static_cast<std::size_t>(i)].x = 1.5f * static_cast<float>(i);
    }
    // A beam across at node 2, one along this beam at node 3.
    std::vector<PLANBALKA> plan(2);
    plan[0].startNode = 2;
    plan[0].endNode = 9;
    plan[0].vertical = 1;
    plan[1].startNode = 3;
    plan[1].endNode = 8;
    plan[1].vertical = 0;
    struct Case {
        const char* name;
        std::function<void()> set;
        std::vector<std::string> present, absent;
    };
    const auto reset = [&] {
        span.beamKind = 0;
        span.cageCount = 3;
        span.sideBarCount = 0;
        span.hangerCount = 0;
        left.kind = right.kind = 3;
        left.variant = right.variant = 0;
        left.joinCount = right.joinCount = 2;
        left.topBars = 2;
        left.topBars2 = 0;
        right.topBars = 2;
        left.cages = right.cages = 0;
    };
    const std::vector<Case> cases = {
        {"span cages of kind 0 at columns",
         [] {},
         {"7-3 шт.", "13-2 шт.", "14-2 шт.", "21", "23"},
         {"12-2 шт.", "22", "30-2 шт."}},
        {"three cages, the outer ones with intermediate bars",
         [&] { span.sideBarCount = 1; },
         {"12-2 шт.", "7-1 шт."},
         {"7-3 шт."}},
        {"two cages with intermediate bars",
         [&] {
             span.sideBarCount = 1;
             span.cageCount = 2;
         },
         {"12-2 шт."},
         {"7-0 шт.", "7-2 шт."}},
        {"a second support cage", [&] { left.topBars2 = 1; }, {"21", "22"}, {}},
        {"ends seated on a wall and free",
         [&] {
             left.kind = 2;
             left.variant = 2;
             right.kind = 4;
         },
         {"21"},
         {"13-2 шт.", "14-2 шт."}},
        {"kind 1: support cages with their count, hangers at the crossing beam",
         [&] {
             span.beamKind = 1;
             span.hangerCount = 2;
             left.cages = 3;
             right.cages = 1;
         },
         {"21-3 шт.", "23", "30-2 шт."},
         {"13-2 шт.", "14-2 шт."}},
    };
    // The span's chains and callouts drawn on `dc`; `both` labels both supports here.
    const auto draw = [&](RecordingDc& dc, bool both) {
        float faces[12] = {};
        float depths[6] = {0, 0, 0.46f, 0, 0, 0};
        DimsArgs args{0, 100, 220, 20, 20, 500, 50, 0};
        args.faces = faces;
        args.depths = depths;
        args.beam = &beam;
        args.nodes = nodes.data();
        args.nodeCount = 4;
        args.beams = plan.data();
        args.beamCount = 2;
        args.leftCallouts = args.rightCallouts = both ? 1 : 0;
        DrawBalkaDims(kElevationDown, &dc, args, span, left, right);
    };
    // Their texts.
    const auto texts = [&](bool both) {
        RecordingDc dc;
        draw(dc, both);
        const std::vector<std::string> all = RecordedTexts(dc);
        return std::multiset<std::string>(all.begin(), all.end());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.set();
        for (bool both : {true, false}) {
            // Not both: the supports are left to the neighbouring spans of a two-span sheet.
            const std::multiset<std::string> drawn = texts(both);
            for (const std::string& t : c.present) {
                // The span's own callouts stay; those of the supports go with the flags.
                const bool ofSupport =
                    t != "7-3 шт." && t != "7-1 шт." && t != "12-2 шт." && t != "30-2 шт.";
                EXPECT_EQ(drawn.count(t) > 0, both || !ofSupport) << t << " " << both;
            }
            for (const std::string& t : c.absent) EXPECT_EQ(drawn.count(t), 0u) << t;
        }
    }
    // One hanger callout for each crossing beam: a second one across at node 3.
    reset();
    span.beamKind = 1;
    span.hangerCount = 4;
    plan[1].vertical = 1;
    EXPECT_EQ(texts(true).count("30-2 шт."), 2u);

    // The hanger callout's shelf runs under its whole text as the device writes it: a shelf of a
    // fixed three text heights left the text's end hanging past it, into the next leader.
    plan[1].vertical = 0;
    span.hangerCount = 2;
    TextBoxDc dc;
    draw(dc, true);
    const std::string hanger = Utf8ToCp1251("30-2 шт.");
    const auto box = std::find_if(dc.Boxes().begin(), dc.Boxes().end(),
                                  [&](const DeviceTextBox& b) { return b.text == hanger; });
    ASSERT_NE(box, dc.Boxes().end());
    const bool underWhole =
        std::any_of(dc.Segments().begin(), dc.Segments().end(), [&](const DeviceSegment& g) {
            const double y = g.a[1];
            return g.b[1] == y && y >= box->Bottom() - 1 && y <= box->Bottom() + 10 &&
                   std::min(g.a[0], g.b[0]) <= box->Left() &&
                   std::max(g.a[0], g.b[0]) >= box->Right();
        });
    EXPECT_TRUE(underWhole) << box->Left() << " " << box->Right() << " " << box->Bottom();
}

}  // namespace
