// The column document's rules on hand-made column records: tie numbering, specification rows,
// steel tally, bill masses, scales, zones, chains, the shape of the ties, and what the drawing
// shows or leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "design/column_engine.h"
#include "design/detailing.h"
#include "documents/columns/column_dims.h"
#include "documents/columns/column_document.h"
#include "documents/columns/column_drawing.h"
#include "documents/columns/column_sections.h"
#include "documents/columns/column_spec.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "platform/testing/recording_dc.h"
#include "records/design_input.h"

namespace {

// A 400 x 400 column of 3.3 m with three bars a row and one zone.
COLUMNRES Column() {
    COLUMNRES r{};
    r.hx = r.hy = 400;
    r.length = 3.3f;
    r.barLength = 3300 + 850;
    r.cover1 = r.cover2 = 20;
    r.mainDiameter = 20;
    r.mainCount = 3;
    r.tiePitch1 = r.tiePitch2 = r.tiePitch3 = 200;
    r.tieDiameter = 8;
    r.tieCount1 = 16;
    r.firstTieOffset = 50;
    r.lapLength = 850;
    r.tieCountPerLevel = 1;
    return r;
}

KOLONARM Arm(int zones) {
    KOLONARM a{};
    a.columnNumber = 4;
    a.segmentCount = static_cast<std::int16_t>(zones);
    a.segments[0].length = 3.3f;
    return a;
}

int CountTexts(const RecordingDc& dc, const std::string& text) {
    int n = 0;
    for (const std::string& c : dc.CallsNamed("TextOut")) {
        if (c.find("\"" + text + "\"") != std::string::npos) ++n;
    }
    return n;
}

TEST(ColumnNumbering, TiesFollowTheDistinctBarPositions) {
    struct Case {
        float d1, d2, d3;
        int side, face;
        int lastBar;
    } cases[] = {
        {20, 20, 20, 2, 2, 1},  // three equal diameters: one bar position, ties from 2
        {20, 16, 16, 2, 2, 2},  // additional and intermediate bars share number 2
        {20, 16, 12, 2, 2, 3},
        {20, 20, 12, 2, 2, 2},  // additional bars are the main bars'
                                // position
        {20, 0, 16, 0, 2, 2},   // no additional bars: their diameter does not count
        {20, 0, 20, 0, 2, 1},
        {20, 16, 0, 2, 0, 2},
        {20, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        COLUMNRES r = Column();
        r.mainDiameter = c.d1;
        r.midDiameter = c.d2;
        r.sideDiameter = c.d3;
        r.midCount = c.side;
        r.sideCount = c.face;
        SCOPED_TRACE(testing::Message() << c.d1 << " " << c.d2 << " " << c.d3);
        EXPECT_EQ(KolonLastBarPosition(r), c.lastBar);
        EXPECT_EQ(KolonTiePositions(r).perimeter, c.lastBar + 1);
    }
}

TEST(ColumnNumbering, TieTypesNumberInDrawingOrderSkippingAbsentOnes) {
    COLUMNRES r = Column();
    r.sideCount = 2;
    r.sideDiameter = 20;
    r.crossTieCount = 2;
    r.uTieCount = 1;
    KolonTieNumbers t = KolonTiePositions(r);
    EXPECT_EQ(t.perimeter, 2);
    EXPECT_EQ(t.diamond, 0);
    EXPECT_EQ(t.links, 3);
    EXPECT_EQ(t.open, 4);
    r.sideCount = 1;  // open ties need two intermediate bars a face
    r.innerTieCount = 1;
    t = KolonTiePositions(r);
    EXPECT_EQ(t.diamond, 3);
    EXPECT_EQ(t.links, 4);
    EXPECT_EQ(t.open, 0);
}

TEST(ColumnSpecRows, RowCountByKindAndShape) {
    COLUMNRES round = Column();
    round.isRound = 1;
    round.midCount = 4;
    round.sideCount = 4;
    EXPECT_EQ(KolonSpecRowCount(round, 0), 6);  // a round spatial cage, whatever its counts
    COLUMNRES cage = Column();
    EXPECT_EQ(KolonSpecRowCount(cage, 0), 8);
    cage.sideCount = 2;
    cage.cageSideBars = 3;
    EXPECT_EQ(KolonSpecRowCount(cage, 0), 10);
    COLUMNRES bars = Column();
    bars.midCount = 2;
    bars.midDiameter = 20.7f;  // compared as whole millimetres: equal to 20
    bars.sideCount = 2;
    bars.sideDiameter = 16;
    bars.crossTieCount = 1;
    EXPECT_EQ(KolonSpecRowCount(bars, 1), 2 + 2 + 1 + 2 + 2);
}

TEST(ColumnTally, OneClassAddsUpAndTwoClassesFollowTheClassOrder) {
    KOLONARM arm = Arm(1);
    arm.longDiam[3] = 20;
    arm.transDiam[3] = 8;
    arm.transDiam[0] = 6;
    COLUMNRES r = Column();
    r.mainMassByDiameter[3] = 50;
    r.tieMassByDiameter[3] = 5;
    r.tieMassByDiameter[0] = 0.00005f;  // below the threshold: not taken
    KolonTally one = BuildKolonTally(r, arm);
    EXPECT_EQ(one.classes, 1);
    EXPECT_EQ(one.rows[3].diameter, 8);
    EXPECT_FLOAT_EQ(one.rows[3].mass, 55);
    EXPECT_EQ(one.rows[0].diameter, 0);
    r.mainClass = 2;
    r.tieClass = 0;
    KolonTally two = BuildKolonTally(r, arm);
    EXPECT_EQ(two.classes, 2);
    EXPECT_EQ(two.rows[3].diameter, 8);  // the lower transverse class first
    EXPECT_FLOAT_EQ(two.rows[3].mass, 5);
    EXPECT_EQ(two.rows[28].diameter, 20);
    EXPECT_FLOAT_EQ(two.rows[28].mass, 50);
    r.mainClass = 0;
    r.tieClass = 2;
    EXPECT_EQ(BuildKolonTally(r, arm).rows[3].diameter, 20);
}

TEST(ColumnBill, MassFormats) {
    const std::pair<float, const char*> cases[] = {
        {1500.0f, " 1500"}, {250.0f, "250.0"}, {12.0f, "12.0"},
        {999.0f, "999.0"},  {100.0f, "100.0"}, {99.96f, "100.0"},
    };
    for (const auto& [mass, text] : cases) EXPECT_EQ(KolonBillMass(mass), text) << mass;
}

TEST(ColumnScale, ElevationAndSectionScales) {
    gDraw.unitsPerMm = 10;
    EXPECT_EQ(KolonElevationScale(2320, 925, 3500, 400), 20);
    EXPECT_EQ(KolonElevationScale(2320, 925, 3500, 1000), 25);
    EXPECT_EQ(KolonElevationScale(2320, 925, 3500, 0), 20);     // round: the height alone
    EXPECT_EQ(KolonElevationScale(100, 925, 60000, 400), 500);  // too tall: the last
    EXPECT_EQ(KolonSectionScale(925, 773, 400, 400), 20);       // 1:10 needs 400 of 370
    EXPECT_EQ(KolonSectionScale(925, 773, 400, 1000), 50);      // 1000 long: 1:25 needs 400 of 386
    EXPECT_EQ(KolonSectionScale(100, 100, 4000, 4000), 0);
}

TEST(ColumnZones, MissingLengthsAndHeights) {
    KOLONARM one = Arm(1);
    one.segments[0].length = 0;
    FillKolonZoneLengths(one, 3.3f);
    EXPECT_FLOAT_EQ(one.segments[0].length, 3.3f);
    KOLONARM three = Arm(3);
    three.segments[0].length = 1.0f;
    three.segments[1].length = 0;
    three.segments[2].length = 0.8f;
    FillKolonZoneLengths(three, 3.3f);
    EXPECT_NEAR(three.segments[1].length, 1.5f, 1e-6);
    COLUMNRES r = Column();
    r.tieCount2 = 6;
    r.tieCount3 = 4;
    KolonZones z2 = KolonZoneHeights(r, 2);
    EXPECT_EQ(z2.z1, 16 * 200 + 50);
    EXPECT_EQ(z2.z2, 5 * 200);
    EXPECT_EQ(z2.z3, 0);
    KolonZones z3 = KolonZoneHeights(r, 3);
    EXPECT_EQ(z3.z2, 6 * 200);
    EXPECT_EQ(z3.z3, 3 * 200);
}

// A zone's section is cut at the middle of its part below the floor's underside; a zone wholly
// within the floor keeps its middle.
TEST(ColumnZones, EachZoneIsCutBelowTheFloor) {
    const struct {
        const char* what;
        float from, to, depth, at;
    } cases[] = {
        {"zone 1, well below the floor", 0, 2030, 700, 1015},
        {"zone 2 reaching into a 700 mm floor", 2030, 3230, 700, 2315},
        {"no floor: the zone's middle", 2030, 3230, 0, 2630},
        {"a zone wholly within the floor", 2700, 3200, 700, 2950},
        {"a zone ending at the underside", 2030, 2600, 700, 2315},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(KolonCutHeight(c.from, c.to, 3300, c.depth), c.at);
    }
}

TEST(ColumnChains, PrintedSpacingAndLabelledGaps) {
    // 152.7 mm: trunc 152 is no multiple of 5, a split chain with 155.
    KolonSpacing split = KolonChainSpacing(2 * 20 + 20 + 3 * 152.7f, 20, 20, 3);
    EXPECT_FALSE(split.uniform);
    EXPECT_FLOAT_EQ(split.printed, 155);
    KolonSpacing uniform = KolonChainSpacing(2 * 20 + 20 + 2 * 150.4f, 20, 20, 2);
    EXPECT_TRUE(uniform.uniform);
    EXPECT_FLOAT_EQ(uniform.printed, 150);
    EXPECT_EQ(KolonLabelledGaps(3, false), (std::vector<int>{0, 2}));
    EXPECT_EQ(KolonChainTicks(3, false), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(KolonLabelledGaps(2, false), (std::vector<int>{0}));
    EXPECT_EQ(KolonChainTicks(2, false), (std::vector<int>{0, 1}));
    EXPECT_EQ(KolonLabelledGaps(4, false), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(KolonLabelledGaps(3, true), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(KolonChainTicks(3, true), (std::vector<int>{0, 1, 2, 3}));
}

TEST(ColumnChains, ZoneTextsLongAndShort) {
    EXPECT_EQ(KolonZoneText(200, 10, 2000, false), "200x10=2000");
    EXPECT_EQ(KolonZoneText(200, 10, 2000, true), "200x10");
}

class ColumnDrawing : public testing::Test {
protected:
    void SetUp() override {
        gDraw.unitsPerMm = 4;
        gDraw.textH1 = gDraw.textH4 = 12;
        gFormat = 1;
        gKolonOptionFlag = 0;
        gDoc = DOCFLAGS{};
        gOsi = OSI{};
    }
    void TearDown() override {
        gDoc = DOCFLAGS{};
        gOsi = OSI{};
        gKolonOptionFlag = 0;
    }
    RecordingDc dc;
};

TEST_F(ColumnDrawing, ZoneCountOutsideOneToThreeDrawsNothing) {
    for (int zones : {0, 4, -1}) {
        dc.Clear();
        DrawKolonDrawing(&dc, 0, 0, 900, 400, Column(), Arm(zones));
        EXPECT_TRUE(dc.Calls().empty()) << zones;
    }
    DrawKolonDrawing(&dc, 0, 0, 900, 400, Column(), Arm(1));
    EXPECT_FALSE(dc.Calls().empty());
}

// The strokes of a cut mark are bold on paper (the bold pen) and in DXF alike: polylines of the
// mark's width 0.25 mm, none a plain line.
TEST_F(ColumnDrawing, CutMarkStrokesAreBoldInDxf) {
    ResetDxfState();
    std::vector<std::string> lines = {"  0"};  // the capture starts at the first entity's type
    for (std::string& l :
         CaptureDxf([] { DrawKolonRazrezMark(nullptr, 1000, 0, -120.0f, 120.0f, 600.0f, 2); }))
        lines.push_back(std::move(l));
    int polylines = 0, plainLines = 0, texts = 0;
    std::vector<std::string> widths;
    std::string entity;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = lines[i].substr(lines[i].find_first_not_of(' '));
        if (code == "0") {
            entity = lines[i + 1];
            polylines += entity == "POLYLINE";
            plainLines += entity == "LINE";
            texts += entity == "TEXT";
        }
        if ((code == "40" || code == "41") && entity == "POLYLINE") widths.push_back(lines[i + 1]);
    }
    EXPECT_EQ(plainLines, 0);
    EXPECT_EQ(polylines, 8);  // four strokes at each end
    EXPECT_EQ(texts, 2);
    ASSERT_FALSE(widths.empty());
    for (const std::string& w : widths) EXPECT_NEAR(std::stod(w), 0.25, 1e-6) << w;
}

// The texts of a DXF capture with their boxes on paper (mm, y up): the width by the DXF
// text-width rule of the layout, (characters + 1) x 0.4 x the layout's text height, the height
// the written text height.
struct CapturedText {
    std::string text;
    double left, bottom, right, top;
};
std::vector<CapturedText> CapturedTexts(const std::vector<std::string>& captured) {
    std::vector<std::string> lines = {"  0"};
    lines.insert(lines.end(), captured.begin(), captured.end());
    std::vector<CapturedText> out;
    const double width = 0.4 * gDraw.textH1 / gDraw.unitsPerMm;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i].find_first_not_of(' ') == std::string::npos || lines[i + 1] != "TEXT")
            continue;
        std::string text;
        double x = 0, y = 0, ax = 0, ay = 0, h = 0;
        int justify = 0;
        for (size_t k = i + 2; k + 1 < lines.size(); k += 2) {
            const int code = std::stoi(lines[k]);
            if (code == 0) break;
            const std::string& v = lines[k + 1];
            if (code == 1) text = Cp1251ToUtf8(v);
            if (code == 10) x = std::stod(v);
            if (code == 20) y = std::stod(v);
            if (code == 11) ax = std::stod(v);
            if (code == 21) ay = std::stod(v);
            if (code == 40) h = std::stod(v);
            if (code == 72) justify = std::stoi(v);
        }
        const std::string bytes = Utf8ToCp1251(text);
        const double w = (bytes.size() + 1) * width;
        const double at = justify == 1 ? ax : x, base = justify == 1 ? ay : y;
        const double left = justify == 1 ? at - w / 2 : at;
        out.push_back({text, left, base, left + w, base + h});
    }
    return out;
}

// Section 1 of a flat-cage column shows the starters over its top row: the cage number stands
// clear of their label, to its left, with its leader; the other sections, without the label,
// keep it where it was.
TEST_F(ColumnDrawing, TheCageNumberOfSectionOneStandsClearOfTheStarterLabel) {
    ResetDxfState();
    COLUMNRES r = Column();
    r.mainCount = 2;  // the corner bars only: the starter label stands by the left one
    auto texts = [&](int j) {
        return CapturedTexts(
            CaptureDxf([&] { DrawKolonRazrezRect(nullptr, 1500, 500, 1500, 500, 500, r, j); }));
    };
    const std::vector<CapturedText> first = texts(1), second = texts(2);
    const auto find = [](const std::vector<CapturedText>& all, const std::string& text) {
        std::vector<CapturedText> found;
        for (const CapturedText& t : all)
            if (t.text == text) found.push_back(t);
        return found;
    };
    const std::vector<CapturedText> numbers = find(first, "1");
    std::vector<CapturedText> labels = find(first, Cp1251ToUtf8(Str(10233)));
    for (const CapturedText& t : find(first, Cp1251ToUtf8(Str(11912)))) labels.push_back(t);
    ASSERT_EQ(numbers.size(), 1u);
    ASSERT_EQ(labels.size(), 2u);  // over the top row and under the bottom row
    for (const CapturedText& l : labels) {
        const CapturedText& n = numbers[0];
        const bool meet =
            n.left < l.right && l.left < n.right && n.bottom < l.top && l.bottom < n.top;
        EXPECT_FALSE(meet) << l.text << " " << l.left << " " << l.bottom << " / " << n.left << " "
                           << n.bottom;
    }
    EXPECT_LT(numbers[0].right, labels[0].left);
    // Section 2 has no starters: its number is where the rule puts it, the leader's tick
    // 5 mm left of the callout's point.
    const std::vector<CapturedText> other = find(second, "1");
    ASSERT_EQ(other.size(), 1u);
    EXPECT_GT(other[0].left, numbers[0].left + 0.1);
}

TEST_F(ColumnDrawing, OneSectionPerZone) {
    for (int zones : {1, 2, 3}) {
        dc.Clear();
        COLUMNRES r = Column();
        r.tieCount2 = r.tieCount3 = 3;
        DrawKolonDrawing(&dc, 0, 0, 900, 400, r, Arm(zones));
        for (int j = 1; j <= 3; ++j) {
            const std::string title = std::to_string(j) + " - " + std::to_string(j);
            EXPECT_EQ(CountTexts(dc, title), j <= zones ? 1 : 0) << zones << " " << j;
        }
    }
}

// Cut 2 of a column whose second zone reaches into a 700 mm floor lies below the floor: its
// mark stands under the floor's underside (the mark's number 5.5 mm above its stroke).
TEST_F(ColumnDrawing, TheSecondCutLiesBelowTheFloor) {
    COLUMNRES r = Column();
    r.beamHeight = 700;
    r.tieCount1 = 10;  // zone 1: 10 x 200 + 50 = 2050
    r.tieCount2 = 7;   // zone 2: 6 x 200 = 1200, up to 3250, within the floor from 2600
    DrawKolonDrawing(&dc, 0, 0, 900, 400, r, Arm(2));
    const int scale = KolonElevationScale(900, 400, r.barLength, 400);
    const float s = 4 * 1000.0f / scale;
    const int y0 = static_cast<int>((900 - r.barLength * 0.001f * s) * 0.5f - 4 * 15);
    const int yB = static_cast<int>(y0 + r.barLength * 0.001f * s);
    const int underside = yB - static_cast<int>((3300 - 700) * 0.001f * s);
    const int left = 200 - static_cast<int>(0.2f * s);  // the left face
    int marks = 0;
    for (const std::string& c : dc.CallsNamed("TextOut")) {
        int x = 0, y = 0;
        char text[16] = {};
        if (std::sscanf(c.c_str(), "TextOut %d %d \"%15[^\"]", &x, &y, text) != 3) continue;
        if (std::string(text) != "2" || x >= left) continue;
        ++marks;
        EXPECT_GT(y + 4 * 5.5, underside) << "the stroke of cut 2 above the floor's underside";
        EXPECT_NEAR(y + 4 * 5.5, yB - 2325 * 0.001f * s, 2);  // between 2050 and 2600
    }
    EXPECT_EQ(marks, 1);
}

// Every section gives its sizes: a side of section 2 without a bar spacing chain is dimensioned
// as in sections 1 and 3, by its covers and its overall size; a round section shows its
// diameter.
TEST_F(ColumnDrawing, SectionTwoIsDimensionedOnEverySide) {
    const struct {
        const char* what;
        int option, mainCount, sideCount;
        int overall;  // texts "400": one per side without spacings
    } cases[] = {
        {"separate bars, two a row", 1, 2, 0, 2},
        {"separate bars, three a row: spacings below", 1, 3, 0, 1},
        {"spacings on both sides", 1, 3, 1, 0},
        {"flat cages without intermediate bars", 0, 3, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gKolonOptionFlag = static_cast<int16_t>(c.option);
        COLUMNRES r = Column();
        r.mainCount = c.mainCount;
        r.sideCount = c.sideCount;
        r.sideDiameter = 20;
        dc.Clear();
        DrawKolonRazrezRect(&dc, 500, 0, 600, 4000, 4000, r, 2);
        EXPECT_EQ(CountTexts(dc, "400"), c.overall);
        EXPECT_EQ(CountTexts(dc, "20"), 2 * c.overall);  // the two covers of each such side
    }
    COLUMNRES round = Column();
    round.isRound = 1;
    round.hy = 0;
    round.mainCount = 8;
    round.pitchX = static_cast<float>(2 * 3.14159265358979 / 8);
    round.pitchY = 45;
    for (int j : {1, 2, 3}) {
        dc.Clear();
        DrawKolonRazrezRound(&dc, 500, 0, 600, 4000, 4000, round, j);
        EXPECT_EQ(CountTexts(dc, "400"), 1) << j;
    }
}

// The covers' values right of a section stand beyond the faces' ticks by their drawn length, so
// that the extension lines of the faces pass them by on a screen whose widths are the drawing
// face's; under the section the corner bars' numbers stand clear of the cover chain's values.
TEST_F(ColumnDrawing, TheCoverValuesStandClearOfTheFacesLinesAndTheCornerNumbers) {
    gKolonOptionFlag = 1;
    dc.MeasureByDrawingFace(true);
    COLUMNRES r = Column();
    r.mainCount = 2;
    for (int j : {1, 2}) {
        SCOPED_TRACE(j);
        dc.Clear();
        DrawKolonRazrezRect(&dc, 500, 0, 600, 4000, 4000, r, j);
        const int top = 240 - 800, bottom = 240 + 800;  // the faces' levels on the device
        int turned = 0;
        std::vector<std::pair<int, int>> numbers;  // the corner bars' numbers under the section
        std::vector<std::pair<int, int>> covers;   // the cover values under it
        std::string font;
        for (const std::string& c : dc.Calls()) {
            if (c.rfind("SelectFont", 0) == 0) font = c;
            int x = 0, y = 0;
            if (std::sscanf(c.c_str(), "TextOut %d %d", &x, &y) != 2) continue;
            const bool isTurned = font.find(" 900 900 ") != std::string::npos;
            if (isTurned && c.find("\"20\"") != std::string::npos && x > 1300) {
                ++turned;
                // Its length in the font it is written in (the height the call gives).
                LOGFONT lf = gDraw.font;
                lf.lfHeight = std::abs(std::atoi(font.c_str() + std::strlen("SelectFont ")));
                RecordingDc measure;
                measure.MeasureByDrawingFace(true);
                measure.SelectFont(CreateFontIndirect(lf));
                const int w = measure.GetTextExtentPoint32("20", 2).cx;
                // Along the turned text: y - w/2 .. y + w/2, clear of both faces' levels.
                EXPECT_TRUE(y + w / 2 < top || y - w / 2 > top) << y << " " << w;
                EXPECT_TRUE(y + w / 2 < bottom || y - w / 2 > bottom) << y << " " << w;
            }
            if (!isTurned && y > bottom) {
                if (c.find("\"1\"") != std::string::npos) numbers.push_back({x, y});
                if (c.find("\"20\"") != std::string::npos) covers.push_back({x, y});
            }
        }
        EXPECT_EQ(turned, 2);
        ASSERT_EQ(numbers.size(), 2u);
        ASSERT_EQ(covers.size(), 2u);
        for (const auto& n : numbers)
            for (const auto& v : covers) EXPECT_GE(v.second - 12, n.second) << "over each other";
    }
}

// The laps are dimensioned: the starter bars' from the base to their top (the first zone's
// length, 1650), and the bars' above the floor (850) with flat cages as with separate bars.
TEST_F(ColumnDrawing, TheLapsAreDimensioned) {
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        gKolonOptionFlag = static_cast<int16_t>(option);
        COLUMNRES r = Column();
        r.beamHeight = 500;
        r.tieCount2 = 6;
        KOLONARM arm = Arm(2);
        arm.segments[0].length = 1.65f;
        arm.segments[1].length = 1.65f;
        dc.Clear();
        DrawKolonDrawing(&dc, 0, 0, 900, 400, r, arm);
        EXPECT_EQ(CountTexts(dc, "1650"), 1);
        EXPECT_EQ(CountTexts(dc, "850"), 1);
    }
}

// An eccentric column whose axis lies beyond one face gets one width segment below its base;
// too short for its value, the value goes out on the side away from the axis.
TEST_F(ColumnDrawing, AWidthValueThatDoesNotFitStandsAwayFromAnAxisOutsideTheColumn) {
    struct Case {
        float ex;
        bool textLeftOfColumn;
    };
    // 400 mm at 20 units a metre is 8 units, narrower than "400"; the axis at cx - ex.
    for (const Case& c : {Case{-400, true}, Case{400, false}}) {
        SCOPED_TRACE(c.ex);
        dc.Clear();
        COLUMNRES r = Column();
        r.ex = c.ex;
        const float h[2] = {-0.2f, 0.2f};
        const int cx = 1000;
        DrawKolonElevationDims(&dc, 0, cx, 100, 2000, 300, 20, 20, h, r, Arm(1));
        int x = -1;
        for (const std::string& t : dc.CallsNamed("TextOut"))
            if (t.find("\"400\"") != std::string::npos) std::sscanf(t.c_str(), "TextOut %d", &x);
        ASSERT_NE(x, -1);
        if (c.textLeftOfColumn) {
            EXPECT_LT(x, cx - 4);
        } else {
            EXPECT_GT(x, cx + 4);
        }
    }
}

// The part of the tie chain above the top tie, too short for its value: the lap goes on above
// it on the same line with its value over it, so the value keeps to its own segment, across the
// line, just under the column's top; beyond the top it would read as the lap's.
TEST_F(ColumnDrawing, AShortTopPartOfTheTieChainKeepsItsValueBesideItself) {
    gKolonOptionFlag = 1;
    COLUMNRES r = Column();
    r.firstTieOffset = 70;
    r.tieCount1 = 16;  // ties up to 70 + 16 x 200 = 3270, 30 under the top
    const float h[2] = {-0.2f, 0.2f};
    const int cx = 1000, yB = 2000, yT = yB - 660, y0 = yT - 170;
    DrawKolonElevationDims(&dc, 0, cx, y0, yB, yT, 200, 200, h, r, Arm(1));
    const int line = cx + 40 + 4 * 20;  // the right face and 20 mm
    int x = -1, y = -1, lapX = -1, lapY = -1;
    for (const std::string& t : dc.CallsNamed("TextOut")) {
        if (t.find("\"30\"") != std::string::npos) std::sscanf(t.c_str(), "TextOut %d %d", &x, &y);
        if (t.find("\"850\"") != std::string::npos)
            std::sscanf(t.c_str(), "TextOut %d %d", &lapX, &lapY);
    }
    ASSERT_NE(x, -1);
    ASSERT_NE(lapX, -1);
    EXPECT_GT(x, line) << "across the line from the values over it";
    EXPECT_LT(lapX, line);
    EXPECT_GT(y, yT) << "under the column's top, by its own segment";
    EXPECT_LT(y, yT + 6 + 4 * 6);
}

TEST_F(ColumnDrawing, JointNoteOnlyForFlatCagesWithTiesAboveEightMm) {
    const std::string note = Str(11910);
    struct Case {
        float tie;
        int option;
        int notes;
    } cases[] = {{8, 0, 0}, {10, 0, 1}, {10, 1, 0}};
    for (const Case& c : cases) {
        dc.Clear();
        gKolonOptionFlag = static_cast<std::int16_t>(c.option);
        COLUMNRES r = Column();
        r.tieDiameter = c.tie;
        DrawKolonDrawing(&dc, 0, 0, 900, 400, r, Arm(1));
        EXPECT_EQ(CountTexts(dc, note), c.notes) << c.tie << " " << c.option;
    }
}

TEST_F(ColumnDrawing, AxisBubbleOnlyForAnAxisWithinTheColumn) {
    gDoc.axesThrough = 1;
    gOsi.vCount = 2;
    gOsi.hCount = 2;
    gOsi.vCoords[0] = 0.0f;
    gOsi.vCoords[1] = 6.0f;
    std::memcpy(gOsi.vNames[1], "ABCDEFGHIJKLMNOP", 16);  // a full field, no terminator
    COLUMNRES r = Column();
    r.nodeX = 6.1f;  // the column spans 5.9 .. 6.3: axis 2 lies within it
    DrawKolonDrawing(&dc, 0, 0, 900, 400, r, Arm(1));
    EXPECT_EQ(CountTexts(dc, "ABCDEFGHIJKLMNOP"), 1);
    dc.Clear();
    r.nodeX = 3.0f;  // no axis within the column: no name
    DrawKolonDrawing(&dc, 0, 0, 900, 400, r, Arm(1));
    EXPECT_EQ(CountTexts(dc, "ABCDEFGHIJKLMNOP"), 0);
    dc.Clear();
    gOsi.vCount = 60000;  // a damaged count: held to the table
    gOsi.vCoords[150] = 6.1f;
    std::memcpy(gOsi.vNames[150], "Z", 2);
    DrawKolonDrawing(&dc, 0, 0, 900, 400, Column(), Arm(1));
    gDoc.axesThrough = 0;
}

TEST_F(ColumnDrawing, SectionTiesGetCalloutsInSectionTwoOnly) {
    gKolonOptionFlag = 1;
    COLUMNRES r = Column();
    r.mainCount = 5;
    r.sideCount = 1;
    r.sideDiameter = 20;
    r.innerTieCount = 1;
    for (int j : {1, 2, 3}) {
        dc.Clear();
        DrawKolonRazrezRect(&dc, 500, 0, 600, 4000, 4000, r, j);
        // Bars all of one diameter: perimeter tie 2, diamond 3.
        EXPECT_EQ(CountTexts(dc, "2") > 0, j == 2) << j;
        EXPECT_EQ(CountTexts(dc, "3") > 0, j == 2) << j;
        // The corner bars and the intermediate bars of the main diameter on both faces.
        EXPECT_EQ(CountTexts(dc, "1"), 6) << j;
    }
}

TEST_F(ColumnDrawing, TieTypesDrawTheirArcsAndLegs) {
    gKolonOptionFlag = 1;
    struct Case {
        int n, side, perimeter, inner, links, open;
        int arcs;
    } cases[] = {
        // Perimeter: three quarters and a hook.
        {4, 0, 1, 0, 0, 0, 4},
        // Second closed tie: four more.
        {4, 4, 2, 0, 0, 0, 8},
        // Diamond: four more bends.
        {5, 1, 1, 1, 0, 0, 8},
        // Hexagon: six.
        {7, 1, 1, 1, 0, 0, 10},
        // Two links of two half-turn hooks each.
        {4, 4, 1, 0, 2, 0, 8},
        // An open pair of three bends each (n = 5).
        {5, 2, 1, 0, 0, 1, 10},
    };
    for (const Case& c : cases) {
        COLUMNRES r = Column();
        r.mainCount = c.n;
        r.sideCount = c.side;
        r.sideDiameter = 20;
        r.tieCountPerLevel = c.perimeter;
        r.innerTieCount = c.inner;
        r.crossTieCount = c.links;
        r.uTieCount = c.open;
        dc.Clear();
        DrawKolonRazrezRect(&dc, 500, 0, 600, 4000, 4000, r, 3);
        EXPECT_EQ(static_cast<int>(dc.CallsNamed("Arc").size()), c.arcs)
            << c.n << " " << c.side << " " << c.perimeter << c.inner << c.links << c.open;
    }
}

TEST_F(ColumnDrawing, RoundSectionAngleAndSecondRadialLine) {
    for (int n : {8, 10}) {
        COLUMNRES r = Column();
        r.isRound = 1;
        r.hy = 0;
        r.mainCount = n;
        r.pitchX = static_cast<float>(2 * 3.14159265358979 / n);
        r.pitchY = 360.0f / n;
        dc.Clear();
        DrawKolonRazrezRound(&dc, 500, 0, 600, 4000, 4000, r, 2);
        const std::string angle = n == 8 ? "45\xB0" : "36\xB0";
        EXPECT_EQ(CountTexts(dc, angle), 1) << n;
        // Bars as dots: one per bar in section 2, doubled in section 1.
        EXPECT_EQ(static_cast<int>(dc.CallsNamed("Ellipse").size()), n) << n;
        dc.Clear();
        DrawKolonRazrezRound(&dc, 500, 0, 600, 4000, 4000, r, 1);
        EXPECT_EQ(static_cast<int>(dc.CallsNamed("Ellipse").size()), 2 * n) << n;
    }
}

// Section 1 of a tied round column: the starter label and its count stand clear of callout 1
// and its bar count, for flat cages and for separate bars, at the scales of an A4 sheet.
TEST_F(ColumnDrawing, TheRoundSectionsStarterLabelStandsClearOfCalloutOne) {
    ResetDxfState();
    gDraw.dxfTextHeight = 2.5;
    for (int option : {0, 1}) {
        for (float s : {250.0f, 500.0f}) {  // 1:40 and 1:20
            SCOPED_TRACE(testing::Message() << "option " << option << " scale " << s);
            gKolonOptionFlag = static_cast<std::int16_t>(option);
            COLUMNRES r = Column();
            r.isRound = 1;
            r.hy = 0;
            r.mainCount = 8;
            r.pitchX = static_cast<float>(2 * 3.14159265358979 / 8);
            r.pitchY = 45;
            const std::vector<CapturedText> texts = CapturedTexts(
                CaptureDxf([&] { DrawKolonRazrezRound(nullptr, 1500, 500, 1500, s, s, r, 1); }));
            const std::string label = Cp1251ToUtf8(Str(10233));
            int labels = 0;
            for (const CapturedText& a : texts) {
                if (a.text != label) continue;
                ++labels;
                for (const CapturedText& b : texts) {
                    if (&a == &b) continue;
                    const bool meet = a.left < b.right && b.left < a.right && a.bottom < b.top &&
                                      b.bottom < a.top;
                    EXPECT_FALSE(meet) << b.text << " at " << b.left << " " << b.bottom;
                }
            }
            EXPECT_EQ(labels, 1);
        }
    }
    gKolonOptionFlag = 0;
}

// A column's cage stands under the heading of its kind: the two flat cages of a rectangular
// column under "Каркасы плоские", a round column's spatial cage under "Каркасы пространственные".
TEST_F(ColumnDrawing, TheCageStandsUnderTheHeadingOfItsKind) {
    const std::string flat = Utf8ToCp1251("Каркасы плоские");
    const std::string spatial = Utf8ToCp1251("Каркасы пространственные");
    for (int round : {0, 1}) {
        SCOPED_TRACE(round);
        COLUMNRES r = Column();
        r.isRound = static_cast<int16_t>(round);
        if (round) r.hy = 0;
        r.cageMark = 5;
        dc.Clear();
        DrawSpecKolon(&dc, 0, 0, 3000, r, Arm(1), KolonSpecRowCount(r, 0));
        EXPECT_EQ(CountTexts(dc, flat), 1 - round);
        EXPECT_EQ(CountTexts(dc, spatial), round);
    }
}

TEST_F(ColumnDrawing, SpecMergesBarRowsOfOneDiameterAndTiesTakeTheNextNumber) {
    gKolonOptionFlag = 1;
    COLUMNRES r = Column();
    r.midCount = 1;
    r.midDiameter = 20;
    r.sideCount = 2;
    r.sideDiameter = 20;
    r.tieLength = 1500;
    r.tieCountPerLevel = 1;
    r.tieCount1 = 16;
    KOLONARM arm = Arm(1);
    arm.firstSheet = 7;
    arm.sheetCount = 2;
    DrawSpecKolon(&dc, 0, 0, 3000, r, arm, KolonSpecRowCount(r, 1));
    EXPECT_EQ(CountTexts(dc, "12"), 1);  // 2 x (3 + 1 + 2) bars in one row
    EXPECT_EQ(CountTexts(dc, "1"), 1);
    EXPECT_EQ(CountTexts(dc, "2"), 1);  // the tie row
    EXPECT_EQ(CountTexts(dc, "3"), 0);
    EXPECT_EQ(CountTexts(dc, "16"), 1);  // one tie a level over 16 levels
    char sheets[32];
    std::snprintf(sheets, sizeof sheets, Str(11906), static_cast<short>(7), static_cast<short>(8));
    EXPECT_EQ(CountTexts(dc, sheets), 1);  // a two-sheet document
}

TEST_F(ColumnDrawing, SteelBillStandsAtTheBoxRightEdgeAndItsMiddle) {
    KOLONARM arm = Arm(1);
    KolonTally tally;
    tally.rows[3] = {20, 80.2f};
    tally.rows[5] = {8, 6.5f};
    const RECT box{0, 100, 3000, 1100};
    DrawKolonSteelBill(&dc, box, arm, Column(), tally);
    // Two diameters and one class: 40 + 3 x 12 + 12 mm wide, its right edge on the box's.
    const int x0 = 3000 - (2 + 1) * 12 * 4 - 12 * 4 - 40 * 4;
    bool top = false;
    for (const std::string& c : dc.CallsNamed("MoveToEx")) {
        if (c == "MoveToEx " + std::to_string(x0) + " 600") top = true;
    }
    EXPECT_TRUE(top);
    EXPECT_EQ(CountTexts(dc, "86.7"), 2);  // the class total and the grand total
    EXPECT_EQ(CountTexts(dc, "80.2"), 1);
}

// On sheet 2 of an A4 document (and in the table column of an A3 sheet) the specification hangs
// from the box's top and the bill stands at its middle. A tied column with bars of three
// diameters and three kinds of ties has eleven rows, which reach below the middle: the bill then
// stands one row under the specification, its title clear of the last row.
TEST_F(ColumnDrawing, TheSteelBillStandsClearOfALongSpecification) {
    gKolonOptionFlag = 1;
    gDraw.textH2 = 14;
    dc.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
    COLUMNRES shortSpec = Column();
    COLUMNRES longSpec = Column();
    longSpec.midCount = 1;
    longSpec.midDiameter = 16;
    longSpec.sideCount = 3;
    longSpec.sideDiameter = 12;
    longSpec.tieCountPerLevel = 2;
    longSpec.crossTieCount = 1;
    longSpec.uTieCount = 2;
    ASSERT_EQ(KolonSpecRowCount(longSpec, 1), 11);
    KolonTally tally;
    tally.rows[3] = {20, 80.2f};
    tally.rows[5] = {8, 6.5f};
    // The drawing box of a portrait A4 sheet above its title block, 4 units a millimetre.
    const RECT box{0, 20, 740, 20 + 232 * 4};
    const int middle = (box.top + box.bottom) / 2;
    const int x0 = 740 - (2 + 1) * 12 * 4 - 12 * 4 - 40 * 4;
    struct Case {
        const COLUMNRES* res;
        int specBottom, billTop;
    };
    // The frame's lower edge: 8 mm head offset, 15 mm head, rows of 8 mm.
    const int longBottom = 20 + (11 * 8 + 23) * 4;
    const Case cases[] = {{&shortSpec, 20 + (KolonSpecRowCount(shortSpec, 1) * 8 + 23) * 4, middle},
                          {&longSpec, longBottom, longBottom + 8 * 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specBottom);
        dc.Clear();
        const int bottom = DrawSpecKolon(&dc, box.left, box.top, box.bottom, *c.res, Arm(1),
                                         KolonSpecRowCount(*c.res, 1));
        EXPECT_EQ(bottom, c.specBottom);
        dc.Clear();
        DrawKolonSteelBill(&dc, box, Arm(1), *c.res, tally, bottom);
        bool top = false;
        for (const std::string& m : dc.CallsNamed("MoveToEx"))
            top = top || m == "MoveToEx " + std::to_string(x0) + " " + std::to_string(c.billTop);
        EXPECT_TRUE(top);
        int titleY = -1;
        for (const std::string& t : dc.CallsNamed("TextOut"))
            if (Cp1251ToUtf8(t).find("ВЕДОМОСТЬ") != std::string::npos)
                std::sscanf(t.c_str(), "TextOut %*d %d", &titleY);
        EXPECT_GT(titleY - gDraw.textH2, bottom);
    }
}

TEST_F(ColumnDrawing, ALongProjectNameIsBoundedInTheCageDesignation) {
    std::memset(gPrjName, 'P', 100);
    gPrjName[100] = '\0';
    COLUMNRES r = Column();
    r.cageMark = 7;
    DrawSpecKolon(&dc, 0, 0, 3000, r, Arm(1), KolonSpecRowCount(r, 0));
    char code[64];
    std::snprintf(code, sizeof code, Str(11908), std::string(50, 'P').c_str(),
                  static_cast<short>(7));
    EXPECT_EQ(CountTexts(dc, code), 1);
    gPrjName[0] = '\0';
}

TEST_F(ColumnDrawing, SectionTurnsItsLargerSideUprightAndPlacesTheRowsByOrientation) {
    gKolonOptionFlag = 1;
    struct Case {
        float hx, hy;
        int alongY;
        bool across;   // rows on the top and bottom edges
        int outlineW;  // drawn width, device units at 1:10 with 4 units a mm
    } cases[] = {
        {300, 500, 0, true, 120},  // not turned: rows follow the orientation
        {300, 500, 1, false, 120},
        {500, 300, 1, true, 120},  // turned: 300 across, rows across when along Y
        {500, 300, 0, false, 120},
        {400, 400, 0, true, 160},  // equal sides are not turned
    };
    for (const Case& c : cases) {
        COLUMNRES r = Column();
        r.hx = c.hx;
        r.hy = c.hy;
        r.mainAlongY = static_cast<std::int16_t>(c.alongY);
        r.mainCount = 4;
        dc.Clear();
        DrawKolonRazrezRect(&dc, 1000, 0, 1000, 400, 400, r, 2);
        std::vector<int> xs, ys;
        for (const std::string& call : dc.CallsNamed("Ellipse")) {
            int x1, y1, x2, y2;
            ASSERT_EQ(std::sscanf(call.c_str(), "Ellipse %d %d %d %d", &x1, &y1, &x2, &y2), 4);
            xs.push_back(x1);
            ys.push_back(y1);
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        const int distinctX = static_cast<int>(std::unique(xs.begin(), xs.end()) - xs.begin());
        const int distinctY = static_cast<int>(std::unique(ys.begin(), ys.end()) - ys.begin());
        SCOPED_TRACE(testing::Message() << c.hx << "x" << c.hy << " along " << c.alongY);
        EXPECT_EQ(distinctY, c.across ? 2 : 4);
        EXPECT_EQ(distinctX, c.across ? 4 : 2);
        bool outline = false;
        for (const std::string& call : dc.CallsNamed("MoveToEx")) {
            if (call == "MoveToEx " + std::to_string(1000 - c.outlineW / 2) + " " +
                            std::to_string(400 - static_cast<int>(std::max(c.hx, c.hy) * 0.2f)))
                outline = true;
        }
        EXPECT_TRUE(outline);
    }
}

// ---- The ties of a separate-bar section hold their bars: the legs run outside the bars on the
// inset lines, every bend wraps its bar on the outside, the hook's tails point into the section.

constexpr double kPi = 3.14159265358979;
// The section's centre line and the band: its centre lies 2/5 of the band below the band's top.
constexpr int kX = 1000, kBand = 2500, kCentreY = 2 * kBand / 5;
// 4000 device units a metre: the 400 mm side is 1600 units, a bar dot 100.
constexpr float kS = 4000;

struct Dot {
    int left, top, right, bottom;
    double cx() const { return (left + right) / 2.0; }
    double cy() const { return (top + bottom) / 2.0; }
};
struct Line {
    int x1, y1, x2, y2;
    double Length() const { return std::hypot(x2 - x1, y2 - y1); }
};
// An arc with its angles counter-clockwise from +x, y up on paper, as the tie rules give them.
struct Bend {
    double cx, cy, r, start, end;
    double Span() const { return std::fmod(end - start + 720.0, 360.0); }
    // The direction of the arc's middle on the device (y down).
    double MidX() const { return std::cos((start + Span() / 2) * kPi / 180); }
    double MidY() const { return -std::sin((start + Span() / 2) * kPi / 180); }
};

double Degrees(double dx, double dyDevice) {
    const double a = std::atan2(-dyDevice, dx) * 180 / kPi;
    return a < 0 ? a + 360 : a;
}

struct Drawn {
    std::vector<Dot> dots;
    std::vector<Line> lines;
    std::vector<Bend> bends;
};

Drawn Read(const RecordingDc& dc) {
    Drawn d;
    int x = 0, y = 0;
    for (const std::string& c : dc.Calls()) {
        int a[8];
        if (std::sscanf(c.c_str(), "Ellipse %d %d %d %d", &a[0], &a[1], &a[2], &a[3]) == 4) {
            d.dots.push_back({a[0], a[1], a[2], a[3]});
        } else if (std::sscanf(c.c_str(), "MoveToEx %d %d", &a[0], &a[1]) == 2) {
            x = a[0];
            y = a[1];
        } else if (std::sscanf(c.c_str(), "LineTo %d %d", &a[0], &a[1]) == 2) {
            d.lines.push_back({x, y, a[0], a[1]});
            x = a[0];
            y = a[1];
        } else if (std::sscanf(c.c_str(), "Arc %d %d %d %d %d %d %d %d", &a[0], &a[1], &a[2], &a[3],
                               &a[4], &a[5], &a[6], &a[7]) == 8) {
            const double cx = (a[0] + a[2]) / 2.0, cy = (a[1] + a[3]) / 2.0;
            d.bends.push_back({cx, cy, (a[2] - a[0]) / 2.0, Degrees(a[4] - cx, a[5] - cy),
                               Degrees(a[6] - cx, a[7] - cy)});
        }
    }
    return d;
}

// A 400 x 400 column of separate bars, three bars a row, with the tie types asked for.
COLUMNRES TiedColumn(int alongY) {
    COLUMNRES r{};
    r.hx = r.hy = 400;
    r.length = 3.3f;
    r.barLength = 4150;
    r.cover1 = r.cover2 = 20;
    r.mainDiameter = r.sideDiameter = 20;
    r.mainCount = 3;
    r.mainAlongY = static_cast<int16_t>(alongY);
    r.tiePitch1 = r.tiePitch2 = r.tiePitch3 = 200;
    r.tieDiameter = 8;
    r.tieCount1 = 16;
    r.tieCountPerLevel = 1;
    return r;
}

// Separate bars: section 3 shows the ties alone, no starter bars and no callouts.
class ColumnTies : public ColumnDrawing {
protected:
    void SetUp() override {
        ColumnDrawing::SetUp();
        gKolonOptionFlag = 1;
    }
    Drawn Section(const COLUMNRES& r) {
        dc.Clear();
        DrawKolonRazrezRect(&dc, kX, 0, kBand, kS, kS, r, 3);
        return Read(dc);
    }
};

// The perimeter tie of both row layouts: its legs on the inset lines outside every bar, a quarter
// around each corner bar on the outside (A top left 90-180, B top right 0-90, C bottom right
// 270-360, D bottom left 180-270) and the hook of three quarters at its corner (rows across at D,
// 90-360; rows upright at A, 0-270) with both tails pointing into the section.
TEST_F(ColumnTies, ThePerimeterTieHoldsTheCornerBars) {
    struct Corner {
        const char* name;
        int side;  // -1 left or top, +1 right or bottom
        int upDown;
        double start, end;
    };
    const struct {
        const char* what;
        int alongY;
        Corner corners[4];
        const char* hook;
    } cases[] = {
        {"rows across",
         0,
         {{"A", -1, -1, 90, 180},
          {"B", 1, -1, 0, 90},
          {"C", 1, 1, 270, 360},
          {"D", -1, 1, 90, 360}},
         "D"},
        {"rows upright",
         1,
         {{"A", -1, -1, 0, 270},
          {"B", 1, -1, 0, 90},
          {"C", 1, 1, 270, 360},
          {"D", -1, 1, 180, 270}},
         "A"},
    };
    // The inset lines: 20 mm cover inside the faces at +-200 mm.
    const int insetLeft = kX + static_cast<int>(-0.18f * kS);
    const int insetRight = kX + static_cast<int>(0.18f * kS);
    const int insetTop = static_cast<int>(-0.18f * kS + kCentreY);
    const int insetBottom = static_cast<int>(0.18f * kS + kCentreY);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn d = Section(TiedColumn(c.alongY));
        ASSERT_EQ(d.dots.size(), 6u);
        ASSERT_EQ(d.bends.size(), 4u);
        // The legs: the long lines inside the outline, one on each inset line.
        int legs = 0;
        for (const Line& l : d.lines) {
            if (l.Length() < 800) continue;
            // Within the outline: the chains around the section are not the tie.
            auto within = [](int x, int y) {
                return std::abs(x - kX) <= 800 && std::abs(y - kCentreY) <= 800;
            };
            if (!within(l.x1, l.y1) || !within(l.x2, l.y2)) continue;
            const bool vertical = l.x1 == l.x2;
            const int at = vertical ? l.x1 : l.y1;
            const int face = vertical ? kX - 800 : kCentreY - 800;
            if (at == face || at == face + 1600) continue;  // the outline
            ++legs;
            const int inset = vertical ? (at < kX ? insetLeft : insetRight)
                                       : (at < kCentreY ? insetTop : insetBottom);
            EXPECT_NEAR(at, inset, 1) << (vertical ? "x " : "y ") << at;
            // Every bar lies on the section's side of the leg.
            for (const Dot& dot : d.dots) {
                if (vertical) {
                    EXPECT_TRUE(at < kX ? dot.left >= at : dot.right <= at) << at;
                } else {
                    EXPECT_TRUE(at < kCentreY ? dot.top >= at : dot.bottom <= at) << at;
                }
            }
        }
        EXPECT_EQ(legs, 4);
        for (const Corner& k : c.corners) {
            SCOPED_TRACE(k.name);
            // The corner bar and the bend around it.
            const Dot* bar = nullptr;
            for (const Dot& dot : d.dots) {
                if ((dot.cx() - kX) * k.side > 600 && (dot.cy() - kCentreY) * k.upDown > 600)
                    bar = &dot;
            }
            ASSERT_NE(bar, nullptr);
            const Bend* bend = nullptr;
            for (const Bend& b : d.bends)
                if (std::hypot(b.cx - bar->cx(), b.cy - bar->cy()) < 3) bend = &b;
            ASSERT_NE(bend, nullptr);
            EXPECT_NEAR(bend->r, 51, 1.5);  // half a dot and the nudge
            EXPECT_NEAR(bend->start, k.start, 3);
            EXPECT_NEAR(std::fmod(bend->end, 360.0), std::fmod(k.end, 360.0), 3);
            if (std::string(k.name) != c.hook) continue;
            // The hook's two tails start on its circle and run 1.5 dots into the section.
            int tails = 0;
            for (const Line& l : d.lines) {
                const double from = std::hypot(l.x1 - bend->cx, l.y1 - bend->cy);
                if (std::abs(from - bend->r) > 3 || std::abs(l.Length() - 150) > 3) continue;
                ++tails;
                EXPECT_LT(std::hypot(l.x2 - kX, l.y2 - kCentreY),
                          std::hypot(l.x1 - kX, l.y1 - kCentreY));
            }
            EXPECT_EQ(tails, 2);
        }
    }
}

// Every tie type bends around its bars on the outside: each bend is centred on a bar and its
// middle points away from the section's centre (the half turns at the open ends of links and
// open ties excepted, which wrap their bar's far side).
TEST_F(ColumnTies, EveryBendWrapsItsBarOnTheOutside) {
    const struct {
        const char* what;
        int n, side, perimeter, inner, open;
    } cases[] = {
        {"two closed ties", 4, 4, 2, 0, 0},
        {"diamond", 5, 1, 1, 1, 0},
        {"hexagon", 7, 1, 1, 1, 0},
        {"open ties, five a row", 5, 2, 1, 0, 1},
        {"open ties, seven a row", 7, 2, 1, 0, 1},
    };
    for (int alongY : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", along Y " << alongY);
            COLUMNRES r = TiedColumn(alongY);
            r.mainCount = c.n;
            r.sideCount = c.side;
            r.tieCountPerLevel = c.perimeter;
            r.innerTieCount = c.inner;
            r.uTieCount = c.open;
            const Drawn d = Section(r);
            ASSERT_GE(d.bends.size(), 4u);
            for (const Bend& b : d.bends) {
                const Dot* bar = nullptr;
                for (const Dot& dot : d.dots)
                    if (std::hypot(b.cx - dot.cx(), b.cy - dot.cy()) < 3) bar = &dot;
                ASSERT_NE(bar, nullptr) << b.cx << " " << b.cy;
                if (std::abs(b.Span() - 180) < 2) continue;
                const double outward =
                    b.MidX() * (bar->cx() - kX) + b.MidY() * (bar->cy() - kCentreY);
                EXPECT_GT(outward, 0)
                    << "bend " << b.start << "-" << b.end << " at " << b.cx << " " << b.cy;
            }
        }
    }
}

}  // namespace

// The connecting bar of a flat column cage is listed by the length its mass is of: a bar under
// 10 mm by its length with both hooks, a thicker one straight.
TEST_F(ColumnDrawing, SpecListsTheConnectingBarByTheLengthOfItsMass) {
    gSteelMassFactor = 2.46615e-05f;
    for (float dw : {8.0f, 10.0f}) {
        SCOPED_TRACE(dw);
        dc.Clear();
        COLUMNRES r = Column();
        r.tieDiameter = dw;
        r.cageMark = 3;
        r.cageMass = 40;
        r.cageMainBars = 1;
        r.linkLength = 360;
        const float length = KolonLinkBarLength(r.mainDiameter, dw, r.linkLength);
        EXPECT_EQ(length > 360.0f, dw < 10.0f);
        r.linkMass = (dw / 2) * (dw / 2) * gSteelMassFactor * length;
        DrawSpecKolon(&dc, 0, 0, 3000, r, Arm(1), KolonSpecRowCount(r, 1));
        int rows = 0;
        char tail[32];
        std::snprintf(tail, sizeof tail, "L=%g\"", static_cast<double>(length));
        for (const std::string& c : dc.CallsNamed("TextOut"))
            rows += c.find(tail) != std::string::npos;
        EXPECT_EQ(rows, 1) << tail;
        char mass[16];
        std::snprintf(mass, sizeof mass, "%4.2f", static_cast<double>(r.linkMass));
        EXPECT_GE(CountTexts(dc, mass), 1) << mass;
    }
}

// The tie chain of a column of separate bars closes on the storey: from the top tie to the top
// of the column (3300 - 50 - 15 x 200 = 250) has its value too.
TEST_F(ColumnDrawing, TheTieChainOfSeparateBarsClosesOnTheStorey) {
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        gKolonOptionFlag = static_cast<int16_t>(option);
        dc.Clear();
        COLUMNRES r = Column();
        r.tieCount1 = 15;
        DrawKolonDrawing(&dc, 0, 0, 900, 400, r, Arm(1));
        EXPECT_EQ(CountTexts(dc, "250"), option) << "the part above the top tie";
    }
}
