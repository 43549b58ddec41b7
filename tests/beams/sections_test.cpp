// The cross-sections of a span on a recording printer: the bar dots of the flat cages at each
// place for one to six cages, a single cage on the centre line, the support cages with hooks for
// class A-I, the mesh with a slab on one side, and a section in DXF read back.
#include "documents/beam_sections/sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "beam_test_support.h"
#include "core/program_state.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"
#include "records/design_input.h"
#include "sheet_support.h"

namespace {

struct Box {
    int x1, y1, x2, y2;
    double cx() const { return (x1 + x2) / 2.0; }
};

std::vector<Box> Dots(const RecordingDc& dc) {
    std::vector<Box> out;
    for (const std::string& c : dc.CallsNamed("Ellipse")) {
        Box b{};
        if (std::sscanf(c.c_str(), "Ellipse %d %d %d %d", &b.x1, &b.y1, &b.x2, &b.y2) == 4)
            out.push_back(b);
    }
    return out;
}

class Sections : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPageState(1, true);
        gDraw.unitsPerMm = 1.0f;
        gDraw.textH1 = gDraw.textH4 = 3;
        gFormat = 1;
        dc.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
        std::memset(&span, 0, sizeof span);
        span.h = 600;
        span.b = 320;
        span.bottomAxis = 40;
        span.topAxis = 40;
        span.topBars = 1;
        span.bottomBars = 1;
        std::strcpy(span.barClass, "A-III");
        std::memset(&left, 0, sizeof left);
        std::memset(&right, 0, sizeof right);
        left.position = 1;
        right.position = 3;
        std::memset(&beam, 0, sizeof beam);
    }
    // Draws the section at place k in a cell 300 wide and 300 high at the origin, 1 unit a mm.
    std::vector<Box> Draw(bool kindZero, int k) {
        dc.Clear();
        span.beamKind = kindZero ? 0 : 1;
        DrawBalkaRazrez(kSectionDown, kindZero, &dc, k, 0, 0, 300, 300, 1000, 1000, beam, span,
                        left, right, 1);
        return Dots(dc);
    }
    RecordingDc dc;
    BEAMSPAN span;
    BEAMSUPPORT left, right;
    BALKAARM beam;
};

TEST_F(Sections, FlatCagesOfKindZeroAtEveryPlace) {
    for (int n = 1; n <= 6; ++n) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(n * 10 + k);
            span.cageCount = static_cast<int16_t>(n);
            const std::vector<Box> dots = Draw(true, k);
            // A top and a bottom dot for each cage.
            ASSERT_EQ(dots.size(), static_cast<size_t>(2 * n));
            if (n == 1) {
                // The single cage's dots lie just left of the centre line (150).
                EXPECT_LT(dots[0].cx(), 150);
                EXPECT_GT(dots[0].cx(), 150 - 20);
            } else {
                // The outer cages stand 1.5 a inside the faces, symmetric about the centre line.
                const double l = dots[0].x1, r = dots[2 * n - 1].x2;
                EXPECT_NEAR((l + r) / 2, 150, 4);
                EXPECT_NEAR(l, 150 - 160 + 60, 4);
            }
        }
    }
}

TEST_F(Sections, ASingleCageOfOtherKindsStandsOnTheCentreLineAtEveryPlace) {
    span.cageCount = 1;
    // One support cage at the left only: place 0 spreads two cages, places 1 and 2 hold one.
    left.cages = 1;
    left.topBars = 2;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const std::vector<Box> dots = Draw(false, k);
        ASSERT_FALSE(dots.empty());
        for (const Box& d : dots) {
            EXPECT_TRUE(std::isfinite(d.cx()));
            EXPECT_GE(d.x1, 150 - 160);
            EXPECT_LE(d.x2, 150 + 160);
        }
        if (k == 0) {
            // Two cages spread, and the odd support cage's second-row bar on the centre line.
            EXPECT_EQ(dots.size(), 5u);
            EXPECT_NEAR(dots.back().cx(), 150 + 3, 1);
        } else {
            ASSERT_EQ(dots.size(), 2u);
            // Centred within the pen allowance of 3 units.
            EXPECT_NEAR(dots[0].cx(), 150, 4);
            EXPECT_NEAR(dots[1].cx(), 150, 4);
        }
        // The upright of the single cage on the centre line.
        bool upright = false;
        for (const Seg& s : DeviceLines(dc.Calls()))
            upright = upright || (s.x1 == s.x2 && std::abs(s.x1 - 150) <= 1 && s.y2 - s.y1 > 300);
        EXPECT_EQ(upright, k != 0);
    }
}

TEST_F(Sections, AnOddSupportCageCountPutsASecondRowDotOnTheCentreLine) {
    span.cageCount = 2;
    left.cages = 3;
    left.topBars = 2;
    const std::vector<Box> dots = Draw(false, 0);
    // Five cages of two dots, then one second-row pair and the centre dot.
    ASSERT_EQ(dots.size(), 13u);
    EXPECT_NEAR(dots.back().cx(), 150 + 3, 1);
}

TEST_F(Sections, SupportCagesGetHooksOnlyForClassAI) {
    span.cageCount = 2;
    left.topBars = 3;
    left.topBars2 = 2;
    left.stirrupWidth = 200;  // the cages' height
    const auto arcs = [&](const char* cls) {
        std::strcpy(span.barClass, cls);
        Draw(true, 0);
        return dc.CallsNamed("Arc").size();
    };
    const size_t plain = arcs("A-III");
    EXPECT_EQ(arcs("A-I"), plain + 4);  // two legs of each of the two cages
    EXPECT_EQ(Dots(dc).size(), 4u + 3u + 2u);
}

TEST_F(Sections, AMeshWithASlabOnOneSide) {
    span.cageCount = 2;
    span.meshWrap = 1;
    span.slab1Thickness = 200;  // drawn on the right
    Draw(true, 1);
    // The right leg starts at a flange T1 beyond the right face, the left one at the top face
    // (the section, deeper than its cell, is centred in it: its top face at 150 - 300).
    bool flange = false, leftFromTop = false;
    for (const Seg& s : DeviceLines(dc.Calls())) {
        flange = flange || (s.y1 == s.y2 && s.x1 == 150 + 160 + 3);
        leftFromTop =
            leftFromTop || (s.x1 == s.x2 && std::abs(s.x1 - (150 - 160 + 20)) <= 1 && s.y1 == -150);
    }
    EXPECT_TRUE(flange);
    EXPECT_TRUE(leftFromTop);
}

TEST_F(Sections, EveryPlaceOfBothKindsWritesACleanDxf) {
    span.cageCount = 3;
    span.sideBarCount = 2;
    left.cages = 2;
    left.topBars = 2;
    for (bool kindZero : {true, false}) {
        for (int k = 0; k < 6; ++k) {
            ResetDxfState();
            const auto lines = CaptureDxf([&] {
                DrawBalkaRazrez(kSectionUp, kindZero, nullptr, k, 0, 0, 3000, 3000, 10000, 10000,
                                beam, span, left, right, k + 1);
            });
            EXPECT_FALSE(lines.empty());
        }
    }
}

}  // namespace

namespace {

std::vector<std::string> TextsOfCalls(const RecordingDc& dc) { return RecordedTexts(dc); }

bool Has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST_F(Sections, MarksOfOtherKindsAtEachPlace) {
    span.cageCount = 3;
    span.sideBarCount = 1;
    span.bottomDiameter = 20;
    span.cagePos = 7;      // span cages
    span.cagePos2 = 8;     // outer cages with the intermediate bars
    span.tiePos = 9;       // ties
    span.linkPos = 10;     // connecting bars
    span.linkPitch = 400;  // their spacing
    left.cages = 2;
    left.cagePos = 11;  // support cages
    Draw(false, 1);
    const auto middle = TextsOfCalls(dc);
    for (const char* t : {"7", "8", "9", "шаг 500", "10", "шаг 400", "20 A-III"})
        EXPECT_TRUE(Has(middle, t)) << t;
    EXPECT_FALSE(Has(middle, "11"));
    Draw(false, 0);
    const auto first = TextsOfCalls(dc);
    EXPECT_TRUE(Has(first, "11"));
    EXPECT_TRUE(Has(first, "7"));
    EXPECT_FALSE(Has(first, "шаг 500"));
    Draw(false, 2);
    EXPECT_FALSE(Has(TextsOfCalls(dc), "11"));  // the right support has no cages
}

}  // namespace

namespace {

TEST_F(Sections, CalloutsOfKindZeroByPlace) {
    span.cagePos = 7;
    span.cagePos2 = 8;
    span.linkPos = 10;
    span.linkPitch = 200;
    span.tiePos = 9;
    span.bottomDiameter = 16;
    left.topBars = 2;
    left.cagePos = 11;
    left.joinDiameter = 12;
    left.joinPos = 13;
    struct Case {
        int cages, side, place;
        std::vector<std::string> present, absent;
    };
    const std::vector<Case> cases = {
        {2, 1, 1, {"8", "16 A-III", "шаг 200", "10", "9", "шаг 500"}, {"7", "11"}},
        {3, 1, 1, {"7", "8"}, {}},
        {3, 0, 0, {"7", "11", "13"}, {"8", "16 A-III", "шаг 200"}},
        {3, 0, 2, {}, {"7", "16 A-III", "шаг 200", "11", "13"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cages * 100 + c.side * 10 + c.place);
        span.cageCount = static_cast<int16_t>(c.cages);
        span.sideBarCount = static_cast<int16_t>(c.side);
        Draw(true, c.place);
        const auto texts = TextsOfCalls(dc);
        for (const std::string& t : c.present) EXPECT_TRUE(Has(texts, t)) << t;
        for (const std::string& t : c.absent) EXPECT_FALSE(Has(texts, t)) << t;
    }
}

}  // namespace

namespace {

// The bars across a kind-0 section in the two forms the beam reinforcement option chooses: flat
// cages with uprights, connecting bars and ties, or closed stirrups round the bars.
// How many recorded arcs have their centre within a unit of (x, y) and the radius r.
long ArcsRound(const std::vector<std::string>& arcs, double x, double y, double r) {
    return std::count_if(arcs.begin(), arcs.end(), [&](const std::string& a) {
        int l = 0, t = 0, rt = 0, b = 0;
        if (std::sscanf(a.c_str(), "Arc %d %d %d %d", &l, &t, &rt, &b) != 4) return false;
        return std::abs((l + rt) / 2.0 - x) <= 1 && std::abs((t + b) / 2.0 - y) <= 1 &&
               std::abs((rt - l) / 2.0 - r) <= 1;
    });
}

class SectionForms : public Sections {
protected:
    void TearDown() override { gBalkaBarsFlag = 0; }
    // Draws the mid-span section with n cages and returns its thick vertical lines that start at
    // the stirrup legs' top (y(d + t/2) + p) and the arcs of the section.
    struct Drawn {
        std::vector<Seg> legs, uprights, across;
        std::vector<std::string> arcs;
        std::size_t dots = 0;
    };
    Drawn DrawForm(const SectionTwin& twin, int n, int16_t flag) {
        gBalkaBarsFlag = flag;
        span.cageCount = static_cast<int16_t>(n);
        dc.Clear();
        DrawBalkaRazrez(twin, true, &dc, 1, 0, 0, 300, 300, 1000, 1000, beam, span, left, right, 1);
        Drawn d;
        d.arcs = dc.CallsNamed("Arc");
        d.dots = Dots(dc).size();
        // With b = 320 and a = a' = 40 mm (1 unit a mm): t = 20, the top row at d = 120, the
        // bottom row at H - a = 560; the section's top face at y = 150 - 300 = -150.
        const int top = twin.up ? 60 : -150;
        for (const Seg& s : DeviceLines(dc.Calls())) {
            if (s.x1 == s.x2 && s.y1 == top + 130 + 3 && s.y2 == top + 550 - 3) d.legs.push_back(s);
            if (s.x1 == s.x2 && s.y1 == top + 120 - 20 && s.y2 > top + 560) d.uprights.push_back(s);
            if (s.y1 == s.y2 && s.y1 > top + 120 && s.y1 < top + 560 && s.x2 - s.x1 > 150)
                d.across.push_back(s);
        }
        return d;
    }
};

TEST_F(SectionForms, FlatCagesOrStirrupsByTheBeamOption) {
    span.sideBarCount = 1;  // one intermediate bar on each outer cage, held by a tie
    span.stirrupDiameter = 8;
    span.tieDiameter = 8;
    struct Case {
        int cages;
        std::size_t legs, arcs;  // stirrup legs and arcs with the option set
    };
    for (const Case& c : {Case{2, 2, 5}, Case{3, 2, 5}, Case{4, 4, 10}, Case{6, 4, 10}}) {
        SCOPED_TRACE(c.cages);
        const Drawn flat = DrawForm(kSectionDown, c.cages, 0);
        EXPECT_EQ(flat.uprights.size(), static_cast<std::size_t>(c.cages));
        EXPECT_TRUE(flat.legs.empty());
        EXPECT_EQ(flat.across.size(), 1u);  // the tie at the intermediate bars
        // Hooked connecting bars at two levels and the hooked tie: two half circles each.
        EXPECT_EQ(flat.arcs.size(), 6u);
        const Drawn stirrups = DrawForm(kSectionDown, c.cages, 1);
        EXPECT_TRUE(stirrups.uprights.empty());
        EXPECT_TRUE(stirrups.across.empty());  // no ties
        EXPECT_EQ(stirrups.legs.size(), c.legs);
        EXPECT_EQ(stirrups.arcs.size(), c.arcs);
        // The bars are the same in both forms, the intermediate ones included.
        EXPECT_EQ(stirrups.dots, flat.dots);
        EXPECT_EQ(stirrups.dots, static_cast<std::size_t>(2 * c.cages + 2));
        // The outer legs at the outer cages' outer edges, A = -0.1 and Z = 0.1 m.
        EXPECT_NEAR(stirrups.legs[0].x1, 150 - 100, 1);
        EXPECT_NEAR(stirrups.legs[1].x1, 150 + 100, 1);
        // The hook at the top left bar: two arcs round its centre (A + t/2, d + t/2) shifted by
        // the pen allowance of 3 right and down, of radius t/2 + 3; with four cages or more a
        // second hook at the top right bar (one arc there closes a single stirrup).
        EXPECT_EQ(ArcsRound(stirrups.arcs, 150 - 90 + 3, -150 + 130 + 3, 13), 2);
        EXPECT_EQ(ArcsRound(stirrups.arcs, 150 + 90 - 3, -150 + 130 + 3, 13), c.cages >= 4 ? 2 : 1);
    }
}

TEST_F(SectionForms, OneCageAndStandingBeamsKeepTheirForm) {
    // A single cage has its upright on the centre line and nothing across, whatever the option.
    for (int16_t flag : {0, 1}) {
        const Drawn one = DrawForm(kSectionDown, 1, flag);
        EXPECT_TRUE(one.legs.empty());
        EXPECT_TRUE(one.arcs.empty());
    }
    // The sections of standing beams are always drawn with flat cages.
    const Drawn up = DrawForm(kSectionUp, 3, 1);
    EXPECT_TRUE(up.legs.empty());
    EXPECT_EQ(up.arcs.size(), 4u);
}

TEST_F(SectionForms, BothFormsWriteACleanDxfWithTheirArcs) {
    span.cageCount = 4;
    span.stirrupDiameter = 8;
    const auto arcs = [&](int16_t flag) {
        gBalkaBarsFlag = flag;
        ResetDxfState();
        const auto lines = CaptureDxf([&] {
            DrawBalkaRazrez(kSectionDown, true, nullptr, 1, 0, 0, 3000, 3000, 10000, 10000, beam,
                            span, left, right, 1);
        });
        return std::count(lines.begin(), lines.end(), std::string("ARC"));
    };
    EXPECT_EQ(arcs(0), 4);
    EXPECT_EQ(arcs(1), 10);
}

}  // namespace

namespace {

// The title of a standing beam's kind-0 section: five text heights over the top face, or one
// under the cell's top when the face stands within seven of it.
TEST_F(Sections, TheTitleOfAStandingSectionStaysInItsCell) {
    span.cageCount = 2;
    struct Case {
        int cellHeight, titleY;
    };
    // T1 = 3; the top face at a fifth of the cell's height.
    for (const Case& c : {Case{300, 60 - 15}, Case{100, 3}}) {
        SCOPED_TRACE(c.cellHeight);
        dc.Clear();
        DrawBalkaRazrez(kSectionUp, true, &dc, 1, 0, 0, 300, c.cellHeight, 1000, 1000, beam, span,
                        left, right, 2);
        int y = -1000;
        for (const std::string& t : dc.CallsNamed("TextOut"))
            if (t.find("\"2 - 2\"") != std::string::npos)
                std::sscanf(t.c_str(), "TextOut %*d %d", &y);
        EXPECT_EQ(y, c.titleY);
    }
}

}  // namespace

namespace {

// A deep section in a low cell, as in the lower half of an A4 span sheet: centred (or at a fifth
// of the cell for a standing kind-0 beam) its mid-span width chain would reach past the cell's
// bottom onto the title block; it is raised so that every line stays in the cell. A cell with
// room to spare keeps the section where it was.
TEST_F(Sections, TheMidSpanWidthChainStaysInALowCell) {
    span.cageCount = 2;
    struct Case {
        const SectionTwin* twin;
        bool kindZero;
        int cellHeight;
        double expectedTop;  // the top face's y
    };
    // 1 unit a mm, 1:20 (50 units a metre): the 600 mm beam is 30 units deep; the chain needs
    // 10 + 8 + 1.5 units under it.
    const Case cases[] = {
        {&kSectionDown, true, 65, 65 - 30 - 19.5},  // centred it would stand at 17.5
        {&kSectionDown, false, 65, 65 - 30 - 19.5}, {&kSectionUp, false, 65, 65 - 30 - 19.5},
        {&kSectionUp, true, 60, 60 - 30 - 19.5},  // at a fifth it would stand at 12
        {&kSectionDown, true, 120, 60 - 15},      // room enough: centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kindZero << " " << c.cellHeight);
        dc.Clear();
        span.beamKind = c.kindZero ? 0 : 1;
        DrawBalkaRazrez(*c.twin, c.kindZero, &dc, 1, 0, 0, 100, c.cellHeight, 50, 50, beam, span,
                        left, right, 2);
        double lowest = -1e9, top = 1e9;
        for (const Seg& s : DeviceLines(dc.Calls())) {
            lowest = std::max({lowest, s.y1, s.y2});
            // The top face: the horizontal outline line 16 units wide on the centre line.
            if (s.y1 == s.y2 && std::abs(std::abs(s.x2 - s.x1) - 16) <= 1 && s.x1 < 50 && s.x2 > 42)
                top = std::min(top, s.y1);
        }
        EXPECT_LE(lowest, c.cellHeight);
        EXPECT_NEAR(top, c.expectedTop, 1.0);
    }
}

}  // namespace

namespace {

// At a support with more than four cages a second spacing chain stands over the top face, its
// values over its line: the section's title stands over them, never on the same line.
TEST_F(Sections, TheTitleStandsClearOfTheTopSpacingChain) {
    span.cageCount = 6;
    // A cell with room over the section, and a low one that keeps the section close to its top.
    for (const int h : {300, 150}) {
        for (const bool kindZero : {true, false}) {
            for (const int k : {0, 2}) {
                SCOPED_TRACE(testing::Message() << h << " " << kindZero << " " << k);
                dc.Clear();
                span.beamKind = kindZero ? 0 : 1;
                DrawBalkaRazrez(kSectionDown, kindZero, &dc, k, 0, 0, 300, h, 200, 200, beam, span,
                                left, right, 1);
                int tx = -1000, ty = -1000;
                std::vector<std::pair<int, int>> others;
                for (const std::string& t : dc.CallsNamed("TextOut")) {
                    int x = 0, y = 0;
                    if (std::sscanf(t.c_str(), "TextOut %d %d", &x, &y) != 2) continue;
                    if (t.find("\"1 - 1\"") != std::string::npos) {
                        tx = x;
                        ty = y;
                    } else {
                        others.emplace_back(x, y);
                    }
                }
                ASSERT_NE(ty, -1000);
                int near = 0;
                for (const auto& [x, y] : others) {
                    if (std::abs(x - tx) > 60) continue;
                    ++near;
                    // Texts 3 high: their lines must not share a height.
                    EXPECT_GT(std::abs(y - ty), gDraw.textH1) << "text at " << x << " " << y;
                }
                EXPECT_GT(near, 0);  // the chain's values stand under the title
            }
        }
    }
}

}  // namespace

