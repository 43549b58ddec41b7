// The beam document driver: the spans of each sheet, the caption, the direction flag, and on the
// fixture floor the title lines and the generator the format and BeamUp choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "beam_test_support.h"
#include "core/program_state.h"
#include "core/title_texts.h"
#include "documents/beams/balka_document.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"
#include "output/label_placement.h"
#include "output/page_render.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"
#include "records/design_input.h"
#include "records/results_file.h"
#include "sheet_support.h"
#include "tests/output/drawings_fixture.h"

namespace {

TEST(BalkaSheetSpans, OneSpanASheetOnA4AndPairsOnA3) {
    struct Case {
        int spans, sheet;
        bool a3;
        int first, count;
    };
    const std::vector<Case> cases = {
        {3, 1, false, 0, 1}, {3, 3, false, 2, 1}, {3, 4, false, 0, 0}, {1, 1, true, 0, 1},
        {1, 2, true, 0, 0},  {3, 1, true, 0, 2},  {3, 2, true, 2, 1},  {3, 3, true, 0, 0},
        {5, 3, true, 4, 1},  {4, 2, true, 2, 2},  {4, 3, true, 0, 0},  {2, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        const BalkaSheetSpans s = BalkaSpansOfSheet(c.spans, c.sheet, c.a3);
        EXPECT_EQ(s.count, c.count) << c.spans << " " << c.sheet << " " << c.a3;
        if (c.count > 0) {
            EXPECT_EQ(s.first, c.first) << c.spans << " " << c.sheet;
        }
    }
}

// The two marks of a cut at x 1000, starting at 500 (over the beam) and 1500 (under it), on a
// sheet of 10 units a millimetre: each where its rule puts it, or where a chain line, an axis
// bubble or a text stands there, moved by whole millimetres (the mark over the beam up; the one
// under it down, or up by four at most, the nearer first and down before up) to the first place
// that keeps its strokes 0.4 mm clear of every line and its number 1.6 mm clear of every text;
// a mark that finds no such place stands where its rule puts it. Each number's baseline, read
// back from the DXF.
TEST(BalkaCutMarks, EachMarkStandsClearOfTheChainsBubblesAndTextsItWouldMeet) {
    struct Case {
        const char* what;
        std::function<void()> holds;
        int upper, lower;  // the numbers' baselines
    };
    const auto chain = [](int y) { return [y] { DrawLine(nullptr, 900, y, 1300, y); }; };
    const std::vector<Case> cases = {
        {"nothing there", [] {}, 520, 1570},
        {"a chain through the upper stroke", chain(540), 490, 1570},
        {"a chain just under the upper stroke's end", chain(562), 510, 1570},
        {"a chain clear under the upper stroke", chain(566), 520, 1570},
        {"an axis bubble at the lower arrow's end",
         [] { DrawCircle(nullptr, 1100, 1530, 0, 360, 30); }, 520, 1600},
        {"a value on the lower number",
         [] {
             SetTextAnchor(nullptr, TextAnchor::BaselineCentre);
             DrawTextAt(nullptr, 1060, 1570, "250");
         },
         520, 1620},  // the arrow under the value's baseline
        {"no room: a line every millimetre about the mark",
         [] {
             for (int y = 1450; y <= 1700; y += 10) DrawLine(nullptr, 1000, y, 1080, y);
         },
         520, 1570},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPageState(1, false);
        const std::string path =
            OutputScratchDir("cut_marks") + "/" + std::to_string(file++) + ".DXF";
        OpenDxfFileAt(path, 1);
        {
            SheetLabels sheet(5, false);
            DeferredLabels labels(nullptr);
            SetDxfLayer(LAYER_DIMENSION);
            c.holds();
            SetDxfLayer(LAYER_TEXT);
            gDraw.textAlign = DXF_ALIGN_CENTER;
            DrawBalkaRazrezMarks(nullptr, 0, 0, 500, 1500, 1000, 3);
        }
        WriteDxfTrailer();
        const std::vector<SheetEntity> all = ReadDxfEntities(path);
        std::vector<int> baselines;
        for (const SheetEntity& e : EntitiesOf(all, "TEXT", "Text")) {
            EXPECT_EQ(e.Str(1), "3");
            EXPECT_EQ(e.Real(11) * 10, 1060);
            baselines.push_back(static_cast<int>(std::lround(gDraw.dxfSheetH - e.Real(21) * 10)));
        }
        std::sort(baselines.begin(), baselines.end());
        ASSERT_EQ(baselines.size(), 2u);
        EXPECT_EQ(baselines[0], c.upper);
        EXPECT_EQ(baselines[1], c.lower);
        // Eight thick strokes: the shaft, the arrow and its head of each mark.
        EXPECT_EQ(EntitiesOf(all, "POLYLINE", "Text").size(), 8u);
        CheckDxfFiles({path});
    }
}

PLANUZEL Node(int16_t number, const char* axisH, const char* axisV) {
    PLANUZEL n{};
    n.number = number;
    std::memcpy(n.axisH, axisH, std::min<std::size_t>(std::strlen(axisH), 16));
    std::memcpy(n.axisV, axisV, std::min<std::size_t>(std::strlen(axisV), 16));
    return n;
}

TEST(BalkaCaption, AxesOfTheCrossingListOrTheNodes) {
    const std::string longName(16, 'Q');  // a full field, without a terminator
    const PLANUZEL nodes[] = {Node(3, "A", "1"), Node(4, "B", "2"), Node(5, "  ", "3"),
                              Node(6, longName.c_str(), longName.c_str())};
    // Along X the names of the axes at fixed x; along Y those at fixed y.
    EXPECT_EQ(Cp1251ToUtf8(BalkaCaption(nodes, 4, 3, 4, 0)), "в осях 1-2");
    EXPECT_EQ(Cp1251ToUtf8(BalkaCaption(nodes, 4, 3, 4, 1)), "в осях A-B");
    // A node on no axis of the list, or no node at all: the node numbers.
    EXPECT_EQ(Cp1251ToUtf8(BalkaCaption(nodes, 4, 3, 5, 1)), "(узлы 3-5)");
    EXPECT_EQ(Cp1251ToUtf8(BalkaCaption(nodes, 4, 3, 99, 0)), "(узлы 3-99)");
    // Long names are cut to the caption's 19 characters.
    const std::string cut = BalkaCaption(nodes, 4, 6, 6, 0);
    EXPECT_EQ(cut.size(), 19u);
    EXPECT_EQ(cut.substr(7), std::string(12, 'Q'));
}

TEST(BalkaDirectionFlag, FromThePlanElementAtTheFirstNode) {
    uint16_t list[] = {7, 8, 9};
    BALKAARM beam{};
    beam.nodeCount = 3;
    beam.nodeList = list;
    PLANBALKA forward{}, backward{}, elsewhere{};
    forward.startNode = 7;
    forward.endNode = 8;
    backward.startNode = 7;
    backward.endNode = 1;
    elsewhere.startNode = 2;
    elsewhere.endNode = 7;
    const PLANBALKA a[] = {elsewhere, forward};
    const PLANBALKA b[] = {backward, forward};
    EXPECT_EQ(BalkaDirectionFlag(beam, a, 2), 0);
    EXPECT_EQ(BalkaDirectionFlag(beam, b, 2), 1);  // the first element found decides
    EXPECT_EQ(BalkaDirectionFlag(beam, a, 1), 1);  // no element starts at the first node
    beam.nodeCount = 1;
    EXPECT_EQ(BalkaDirectionFlag(beam, a, 2), 1);
    beam.nodeCount = 3;
    beam.nodeList = nullptr;  // a record without its list
    EXPECT_EQ(BalkaDirectionFlag(beam, a, 2), 1);
}

class BeamDriver : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_beam_driver"); }
    void SetUp() override {
        DrawingsTest::SetUp();
        RegisterBalkaDocument();
        saved_ = gBeamUp;
    }
    void TearDown() override {
        gBeamUp = saved_;
        gDoc = DOCFLAGS{};
        DrawingsTest::TearDown();
    }
    // Draws the sheet on a recording display and returns the three title lines.
    std::vector<std::string> Sheet(int b, int sheet) {
        ClearDocFlags();
        gDoc.balka = 1;
        gDoc.landscape = 1;
        gCurBalka = b;
        gCurSheet = sheet;
        gTreePick = 1;
        dc.Clear();
        EXPECT_EQ(RenderKzhPage(&dc, PageView{}), PageStatus::Drawn);
        return {Cp1251ToUtf8(gShtamp3.Text63), Cp1251ToUtf8(gShtamp3.Text64),
                Cp1251ToUtf8(gShtamp3.Text65)};
    }
    int BeamOfSpans(int spans) const {
        for (int b = 0; b < gDesBalkaArmCount; ++b)
            if (gIndB[b].supportCount == spans + 1 && gBalkaArm[b].sheetCount > 0) return b;
        return -1;
    }
    RecordingDc dc;
    int16_t saved_ = 0;
};

TEST_F(BeamDriver, TitleLinesOfSpanSheetsAndOfTheTablesSheet) {
    gFormat = 1;
    ASSERT_EQ(Open(0), 0);
    const int b = BeamOfSpans(1);
    ASSERT_GE(b, 0);
    const BALKAARM& beam = gBalkaArm[b];
    ASSERT_EQ(beam.sheetCount, 2);
    const std::string number = std::to_string(beam.beamNumber);
    const auto first = Sheet(b, 1);
    EXPECT_EQ(first[0], " ");
    EXPECT_EQ(first[1].rfind("Балка Бм" + number + " ", 0), 0u) << first[1];
    EXPECT_NE(first[1].find("-"), std::string::npos);  // the caption names two places
    EXPECT_EQ(first[2], " ");
    EXPECT_EQ(std::string(gShtamp3.Text70), std::to_string(beam.firstSheet));
    EXPECT_EQ(std::string(gShtamp3.Text71), " ");
    const auto tables = Sheet(b, 2);
    EXPECT_EQ(tables, (std::vector<std::string>{"Балка Бм" + number, "Спецификация",
                                                "Ведомость расхода стали"}));
    EXPECT_EQ(std::string(gShtamp3.Text70), std::to_string(beam.firstSheet + 1));
}

// A sheet that shows a span beside both tables names where the span lies in its first title
// line, after the beam's mark; a sheet of the tables alone names the beam only.
TEST_F(BeamDriver, ALoneSpanBesideBothTablesKeepsItsCaption) {
    gFormat = 2;
    ASSERT_EQ(Open(0), 0);
    int checked = 0;
    for (int b = 0; b < gDesBalkaArmCount; ++b) {
        const BALKAARM& beam = gBalkaArm[b];
        if (beam.sheetCount <= 0 || beam.specSheet != beam.billSheet) continue;
        const int s = beam.specSheet;
        const BalkaSheetSpans spans = BalkaSpansOfSheet(gIndB[b].supportCount - 1, s, true);
        SCOPED_TRACE(testing::Message() << "beam " << b << " sheet " << s);
        const auto lines = Sheet(b, s);
        const std::string mark = "Балка Бм" + std::to_string(beam.beamNumber);
        EXPECT_EQ(lines[1], "Спецификация");
        EXPECT_EQ(lines[2], "Ведомость расхода стали");
        if (spans.count == 0) {
            EXPECT_EQ(lines[0], mark);
            continue;
        }
        EXPECT_EQ(lines[0].rfind(mark + " ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("-"), std::string::npos) << lines[0];  // two places named
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(BeamDriver, ASheetPastTheSpansOnA3HasAnEmptyCaption) {
    gFormat = 2;
    ASSERT_EQ(Open(0), 0);
    const int b = BeamOfSpans(3);
    ASSERT_GE(b, 0);
    const BALKAARM& beam = gBalkaArm[b];
    const std::string number = std::to_string(beam.beamNumber);
    for (int s = 1; s <= beam.sheetCount; ++s) {
        SCOPED_TRACE(s);
        const auto lines = Sheet(b, s);
        if (s > 2) {
            EXPECT_EQ(lines[1], "Балка Бм" + number + " ");
        } else {
            EXPECT_GT(lines[1].size(), ("Балка Бм" + number + " ").size());
        }
    }
}

TEST_F(BeamDriver, LongProjectTextsAreCutToTheirFields) {
    gFormat = 1;
    ASSERT_EQ(Open(0), 0);
    std::memset(gPrjName, 'N', sizeof gPrjName - 1);
    std::memset(gPrjStage, 'S', sizeof gPrjStage - 1);
    Sheet(BeamOfSpans(1), 1);
    EXPECT_EQ(std::string(gShtamp3.Text56), std::string(50, 'N'));
    EXPECT_EQ(std::string(gShtamp3.Text69), std::string(8, 'S'));
}

TEST_F(BeamDriver, ABeamWhoseResultsCannotBeLoadedDrawsNothing) {
    gFormat = 1;
    ASSERT_EQ(Open(0), 0);
    gCurBalka = gDesBalkaArmCount + 5;  // no record of the results index
    gCurSheet = 1;
    gTreePick = 1;
    dc.Clear();
    EXPECT_NE(DrawBalkaDocument(&dc, 1000, 700, gBalkaArm, nullptr, nullptr), 0);
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
    EXPECT_TRUE(dc.CallsNamed("LineTo").empty());
    EXPECT_EQ(gTreePick, 1);
    // Without a pick nothing is loaded: the index past the floor's beams is refused all the same.
    gTreePick = 0;
    EXPECT_NE(DrawBalkaDocument(&dc, 1000, 700, gBalkaArm, nullptr, nullptr), 0);
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
}

// Every sheet of every beam in both formats and both ways of drawing the beam: the sections of
// the spans it shows numbered from 1 (up to three a span), none on a sheet without spans, and the
// specification and the bill on the sheets the pagination gave them.
TEST_F(BeamDriver, EverySheetShowsItsSpansSectionsAndTables) {
    ForEachFormatAndBeamUp([&] {
        ASSERT_EQ(Open(0), 0);
        int sectioned = 0;
        for (int b = 0; b < gDesBalkaArmCount; ++b) {
            const BALKAARM& beam = gBalkaArm[b];
            const int spans = gIndB[b].supportCount - 1;
            for (int s = 1; s <= beam.sheetCount; ++s) {
                SCOPED_TRACE(std::to_string(b) + " " + std::to_string(s));
                Sheet(b, s);
                std::vector<int> sections;
                int heads = 0, titles = 0, bills = 0;
                for (const std::string& t : RecordedTexts(dc)) {
                    int n1 = 0, n2 = 0;
                    char rest = 0;
                    if (std::sscanf(t.c_str(), "%d - %d%c", &n1, &n2, &rest) == 2 && n1 == n2)
                        sections.push_back(n1);
                    heads += t == "Поз.";
                    titles += t == "СПЕЦИФИКАЦИЯ";
                    bills += t == "ВЕДОМОСТЬ РАСХОДА СТАЛИ, кг";
                }
                const BalkaSheetSpans shown = BalkaSpansOfSheet(spans, s, gFormat == 2);
                EXPECT_LE(sections.size(), static_cast<std::size_t>(3 * shown.count));
                for (std::size_t i = 0; i < sections.size(); ++i)
                    EXPECT_EQ(sections[i], static_cast<int>(i) + 1);
                EXPECT_EQ(!sections.empty(), shown.count > 0);
                sectioned += sections.empty() ? 0 : 1;
                EXPECT_EQ(titles, s == beam.specSheet ? 1 : 0);
                // The floor's specifications fit their sheet: the head on it alone.
                EXPECT_EQ(heads > 0, s == beam.specSheet);
                EXPECT_EQ(bills, s == beam.billSheet ? 1 : 0);
            }
        }
        EXPECT_GT(sectioned, 0);
        ReleaseDrawingsResults();
    });
}

}  // namespace

TEST_F(BeamDriver, ABeamRecordWithoutItsNodeListIsNotDrawn) {
    gFormat = 1;
    ASSERT_EQ(Open(0), 0);
    const int b = BeamOfSpans(1);
    ASSERT_GE(b, 0);
    uint16_t* list = gBalkaArm[b].nodeList;
    ASSERT_GT(gBalkaArm[b].nodeCount, 0);
    gBalkaArm[b].nodeList = nullptr;
    ClearDocFlags();
    gDoc.balka = 1;
    gDoc.landscape = 1;
    gCurBalka = b;
    gCurSheet = 1;
    gTreePick = 1;
    dc.Clear();
    EXPECT_EQ(RenderKzhPage(&dc, PageView{}), PageStatus::NotDrawn);
    gBalkaArm[b].nodeList = list;
}
