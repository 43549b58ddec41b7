// The section drawings on small hand-made plans: the running sheet walk, the detail scale and
// the height fit, the member details, the cut markers, the section sheet's member dimensions,
// strips, bubbles and chain, and the profiles of the formwork plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "documents/sections/cut_markers.h"
#include "documents/sections/member_details.h"
#include "documents/sections/plan_profiles.h"
#include "documents/sections/razrez_document.h"
#include "documents/sections/section_sheet.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/cut_sections.h"
#include "output/doc_state.h"
#include "output/label_placement.h"
#include "platform/cp1251.h"
#include "records/input_records.h"
#include "records/project_file.h"
#include "tests/plans/plan_fixture.h"
#include "tests/support/text_boxes.h"

namespace {

std::string C(const char* utf8) { return Utf8ToCp1251(utf8); }

// The texts of a DXF capture on one layer, sorted.
std::vector<std::string> TextsOn(const std::vector<DxfEntityData>& all, const std::string& layer) {
    std::vector<std::string> out;
    for (const DrawnText& t : DxfTexts(all))
        if (t.layer == layer) out.push_back(t.text);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> DeviceTextList(const RecordingDc& dc) {
    std::vector<std::string> out;
    for (const DrawnText& t : DeviceTexts(dc)) out.push_back(t.text);
    return out;
}

int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// ---- The running section sheet --------------------------------------------------------------

TEST(RazrezSheetWalk, RunningSheetsMapToSectionsSheetsAndFiles) {
    DOCREG reg{};
    reg.formworkSheet = 40;
    // Five sections: the second without a sheet, the third with two.
    reg.razrezCount = 5;
    const int32_t sheets[5] = {1, 0, 2, 1, 1};
    for (int k = 0; k < 5; ++k) reg.razrezSheets[k] = sheets[k];
    reg.razrezTotal = 5;  // as many sheets as sections, yet not one sheet per section
    struct Case {
        int running, section, sheet, file;
    };
    const Case cases[] = {{1, 1, 1, 41}, {2, 3, 1, 42}, {3, 3, 2, 43}, {4, 4, 1, 44},
                          {5, 5, 1, 45}, {6, 0, 0, 46}, {0, 0, 0, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.running);
        const RazrezSheetPlace p = FindRazrezSheet(reg, c.running);
        EXPECT_EQ(p.section, c.section);
        EXPECT_EQ(p.sheet, c.sheet);
        EXPECT_EQ(RazrezSheetNumber(reg, c.running), c.file);
    }
}

// ---- Detail scale and the height of a long section -----------------------------------------

TEST(RazrezDetailScale, FirstScaleThatFitsElseTheSmallest) {
    struct Case {
        float widest, deepest;
        int cellWmm, cellHmm;
        int n;
    };
    const Case cases[] = {
        {0.4f, 700, 46, 66, 20},  // 1:10 fails the width test
        {0.1f, 300, 46, 66, 10},
        {0.6f, 700, 46, 66, 25},   // 30 mm wide at 1:20 is too wide for 0.6 of 46 mm
        {0.2f, 1500, 46, 66, 50},  // the depth decides
        {0.4f, 700, 20, 20, 100},  // nothing fits: the smallest scale of the list
        {2.0f, 9000, 46, 66, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widest << " " << c.deepest);
        EXPECT_EQ(RazrezDetailScale(c.widest, c.deepest, c.cellWmm * 10, c.cellHmm * 10, 10.0f),
                  c.n);
    }
    // The grids: A4 in portrait leaves the title block's 55 mm out of the cells' height.
    const DetailGrid portrait = RazrezDetailGrid(1850, 2870, false, true, 0.3f, 500, 10.0f);
    EXPECT_EQ(portrait.cols, 4);
    EXPECT_EQ(portrait.rows, 3);
    EXPECT_EQ(portrait.cellW, 462);
    EXPECT_EQ(portrait.cellH, (2870 - 550) / 3);
    const DetailGrid landscape = RazrezDetailGrid(2870, 1850, false, false, 0.3f, 500, 10.0f);
    EXPECT_EQ(landscape.cols, 6);
    EXPECT_EQ(landscape.cellH, 1850 / 3);
    const DetailGrid a3 = RazrezDetailGrid(3950, 2870, true, false, 0.3f, 500, 10.0f);
    EXPECT_EQ(a3.cols, 6);
    EXPECT_EQ(a3.rows, 4);
}

TEST(RazrezFitScale, ReducedInTheRatioOfTheHeights) {
    EXPECT_FLOAT_EQ(RazrezFitScale(100, 900, 1000), 100);
    EXPECT_FLOAT_EQ(RazrezFitScale(100, 2000, 1000), 50);
    // An excess of 200 units: a reduction by 1 % a unit would make the scale negative.
    EXPECT_NEAR(RazrezFitScale(100, 1200, 1000), 83.333f, 0.01f);
    EXPECT_GT(RazrezFitScale(100, 100000, 10), 0.0f);
}

// ---- Member details -----------------------------------------------------------------------

class MemberDetail : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        gDraw.plan.depthMax = 600;
        gDoc.showUzel = gDoc.showBalka = gDoc.showStena = 1;
    }
    static PLANBALKA Beam(float e) {
        PLANBALKA b{};
        b.number = 4;
        b.h = 500;
        b.b = 300;
        b.e = e;
        return b;
    }
    static PLANSTENA Wall(int kind) {
        PLANSTENA w{};
        w.number = 5;
        w.h = 200;
        w.kind = static_cast<int16_t>(kind);
        return w;
    }
    static constexpr float kDs = 1000.0f;  // 1:10 at 10 units a millimetre
};

TEST_F(MemberDetail, BeamFacesFromTheGridLineInBothForms) {
    struct Case {
        float e;
        std::vector<std::string> dims;
    };
    const Case cases[] = {{0, {"150", "150", "500"}}, {50, {"100", "200", "500"}}};
    for (const bool up : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (up ? "up " : "down ") << c.e);
            const PLANBALKA b = Beam(c.e);
            const auto all = ParseDxf(CaptureDxf([&] {
                float vec[3] = {0, 0.5f, 0};
                (up ? DrawRazrezMarksBeamUp : DrawRazrezMarksBeamDown)(
                    nullptr, 12, 1000, 500, kDs, &b, nullptr, 0, vec, 0, 0, 0, 0, 40);
            }));
            std::vector<std::string> dims = c.dims;
            std::sort(dims.begin(), dims.end());
            EXPECT_EQ(TextsOn(all, "Dimension"), dims);
            const std::vector<std::string> marks = {"12", C("Бм4")};
            EXPECT_EQ(TextsOn(all, "Text"), marks);
        }
    }
}

// Slabs on both sides: thicknesses beside the stubs and the depth moved past the right stub.
TEST_F(MemberDetail, SlabsOnBothSidesMoveTheDepthPastTheRightStub) {
    const PLANBALKA b = Beam(0);
    const auto all = ParseDxf(CaptureDxf([&] {
        float vec[3] = {0.18f, 0.5f, 0.16f};
        DrawRazrezMarksBeamUp(nullptr, 12, 1000, 500, kDs, &b, nullptr, 0, vec, 0, 0, 180, 160, 40);
    }));
    const std::vector<std::string> dims = {"150", "150", "160", "180", "500"};
    EXPECT_EQ(TextsOn(all, "Dimension"), dims);
    // The depth's text stands right of the right face (150 mm at 1:10 = 150 units), beyond the
    // stub's 2.5 text heights and the 8 mm step: x 1000 + 150 + 100 + 80.
    for (const DrawnText& t : DxfTexts(all)) {
        if (t.text == "500") {
            EXPECT_NEAR(t.x, 1000 + 150 + 100 + 80 - 10, 15);
        }
    }
}

TEST_F(MemberDetail, WallKindsMarksAndFill) {
    struct Case {
        int kind;
        const char* mark;
        int polygons;
    };
    const Case cases[] = {{0, "См5", 0}, {1, "С5", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const PLANSTENA w = Wall(c.kind);
        RecordingDc dc;
        float vec[3] = {0.2f, 0.6f, 0.2f};
        DrawRazrezMarksBeamUp(&dc, 7, 1000, 500, kDs, nullptr, &w, 1, vec, c.kind ? 100 : 0,
                              c.kind ? 80 : 0, 200, 200, 40);
        EXPECT_EQ(static_cast<int>(dc.CallsNamed("Polygon").size()), c.polygons);
        int pattern = 0;
        for (const std::string& s : dc.CallsNamed("SelectBrush"))
            pattern += s.rfind("SelectBrush 3", 0) == 0;
        EXPECT_EQ(pattern, c.polygons);
        const auto texts = DeviceTextList(dc);
        EXPECT_EQ(Count(texts, C(c.mark)), 1);
        // A wall has no depth dimension; a bearing wall shows its bearings.
        EXPECT_EQ(Count(texts, "600"), 0);
        EXPECT_EQ(Count(texts, "100"), c.kind ? 3 : 2);  // both faces, and the left bearing
        EXPECT_EQ(Count(texts, "80"), c.kind ? 1 : 0);
    }
}

TEST_F(MemberDetail, MarksFollowTheDisplayTogglesAndPrintBold) {
    gDoc.showStena = 0;
    const PLANSTENA w = Wall(1);
    const PLANBALKA b = Beam(0);
    for (const bool printer : {false, true}) {
        SCOPED_TRACE(printer);
        RecordingDc dc;
        if (printer) dc.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
        float vec[3] = {0, 0.6f, 0};
        DrawRazrezMarksBeamDown(&dc, 7, 1000, 500, kDs, nullptr, &w, 1, vec, 0, 0, 0, 0, 40);
        EXPECT_EQ(Count(DeviceTextList(dc), C("С5")), 0);
        dc.Clear();
        DrawRazrezMarksBeamDown(&dc, 8, 1000, 500, kDs, &b, nullptr, 0, vec, 0, 0, 0, 0, 40);
        const auto texts = DeviceTextList(dc);
        EXPECT_EQ(Count(texts, C("Бм4")), 1);
        EXPECT_EQ(Count(texts, "8"), 1);
        // The node number and the mark in the weight of the device.
        bool weight = false;
        for (const std::string& s : dc.CallsNamed("SelectFont"))
            weight |= s.find(printer ? " 700 " : " 400 ") != std::string::npos;
        EXPECT_TRUE(weight);
    }
    // Without the wall's mark there is no leader: the thin lines of the text layer are the grid
    // line alone, against the grid line, leader and shelf of the beam.
    const auto thin = [&](const PLANSTENA* wall, const PLANBALKA* beam) {
        const auto all = ParseDxf(CaptureDxf([&] {
            float vec[3] = {0, 0.6f, 0};
            DrawRazrezMarksBeamUp(nullptr, 3, 1000, 500, kDs, beam, wall, beam ? 0 : 1, vec, 0, 0,
                                  0, 0, 40);
        }));
        int n = 0;
        for (const DrawnLine& l : DxfLines(all)) n += l.layer == "Text";
        return n;
    };
    EXPECT_EQ(thin(&w, nullptr), 1);
    EXPECT_EQ(thin(nullptr, &b), 3);
}

// A detail of the first row stands under the section's axes: where an axis bubble's number or
// another text holds the mark's place on its shelf right of the grid line, the mark turns to the
// left of the line, and stands clear of it; on a printer still bold. Without the text it keeps
// its rule's place.
TEST_F(MemberDetail, AMarkOnAnotherTextTurnsToTheOtherSideOfItsGridLine) {
    const PLANBALKA b = Beam(0);
    gDraw.page = RECT{0, 0, 4000, 3000};
    // The rule's mark centred at x 1080 on the baseline 512 (the detail at 1000, 500; 40 high).
    for (const bool blocked : {false, true}) {
        for (const bool printer : {false, true}) {
            SCOPED_TRACE(std::to_string(blocked) + " " + std::to_string(printer));
            TextBoxDc dc;
            if (printer) dc.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
            {
                SheetLabels labels(1, false);
                DeferredLabels deferred(&dc);
                if (blocked) {
                    FontScope font(&dc, 40);
                    SetTextAnchor(&dc, TextAnchor::BaselineCentre);
                    DrawTextAt(&dc, 1090, 515, "3");
                }
                float vec[3] = {0, 0.6f, 0};
                DrawRazrezMarksBeamUp(&dc, 8, 1000, 500, kDs, &b, nullptr, 0, vec, 0, 0, 0, 0,
                                      40);
                // The section's chain is written in the normal weight before the marks are
                // placed.
                FontScope chain(&dc, 40, 0, FW_NORMAL);
            }
            const DeviceTextBox* mark = nullptr;
            for (const DeviceTextBox& t : dc.Boxes())
                if (t.text == C("Бм4")) mark = &t;
            ASSERT_NE(mark, nullptr);
            const double mid = (mark->Left() + mark->Right()) / 2;
            if (blocked) {
                EXPECT_LT(mark->Right(), 1000);  // left of the grid line
            } else {
                EXPECT_NEAR(mid, 1080, 2);
            }
            EXPECT_TRUE(DeviceLegibilityFaults("detail", dc.Boxes(), gDraw.page, 1).empty());
            // The font selected when the mark is written.
            std::string font;
            for (const std::string& call : dc.Calls()) {
                if (call.rfind("SelectFont", 0) == 0) font = call;
                if (call.rfind("TextOut", 0) == 0 && call.find(C("Бм4")) != std::string::npos)
                    break;
            }
            EXPECT_NE(font.find(printer ? " 700 " : " 400 "), std::string::npos) << font;
        }
    }
}

// With every mark toggle off, as in the batches, a detail still tells its member: the node
// number and the mark of the beam or the wall (of either kind), with the leader.
TEST_F(MemberDetail, WithEveryToggleOffADetailStillCarriesItsMark) {
    gDoc.showUzel = gDoc.showBalka = gDoc.showStena = 0;
    const PLANSTENA cast = Wall(0), masonry = Wall(1);
    const PLANBALKA b = Beam(0);
    const struct {
        const PLANSTENA* wall;
        const PLANBALKA* beam;
        const char* mark;
    } cases[] = {{nullptr, &b, "Бм4"}, {&masonry, nullptr, "С5"}, {&cast, nullptr, "См5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        RecordingDc dc;
        float vec[3] = {0, 0.6f, 0};
        DrawRazrezMarksBeamDown(&dc, 9, 1000, 500, kDs, c.beam, c.wall, c.beam ? 0 : 1, vec, 0, 0,
                                0, 0, 40);
        const auto texts = DeviceTextList(dc);
        EXPECT_EQ(Count(texts, C(c.mark)), 1);
        EXPECT_EQ(Count(texts, "9"), 1);
    }
}

// ---- Cut markers --------------------------------------------------------------------------

class CutMarkers : public PlanTest {};

TEST_F(CutMarkers, HalfMillimetrePolylinesInDxfAndThickPensOnDevices) {
    const auto lr =
        ParseDxf(CaptureDxf([] { DrawCutMarkersLR(nullptr, 0, 0, 1000, 2000, 600, 100, 3); }));
    const auto tb =
        ParseDxf(CaptureDxf([] { DrawCutMarkersTB(nullptr, 0, 0, 100, 900, 2000, 500, 4, 40); }));
    for (const auto* all : {&lr, &tb}) {
        const std::vector<DrawnLine> lines = DxfLines(*all);
        EXPECT_EQ(lines.size(), 8u);  // stroke, shaft and the arrowhead's two strokes, twice
        for (const DrawnLine& l : lines) {
            EXPECT_TRUE(l.thick);
            EXPECT_DOUBLE_EQ(l.width, 0.5);
        }
    }
    // The strokes: 5 to 9 mm beyond both ends of a line across the sheet at the level 600 - 100;
    // 3 to 7 mm below the start (device level 1900) and 5 to 9 mm above the end (1100) of a
    // line up the sheet.
    const auto a = DxfLines(lr);
    EXPECT_TRUE(HasLine(a, 910, 500, 950, 500));
    EXPECT_TRUE(HasLine(a, 2090, 500, 2050, 500));
    EXPECT_TRUE(HasLine(a, 930, 500, 930, 580));  // the arrow's shaft down the sheet
    const auto b = DxfLines(tb);
    EXPECT_TRUE(HasLine(b, 500, 1930, 500, 1970));
    EXPECT_TRUE(HasLine(b, 500, 1010, 500, 1050));
    EXPECT_TRUE(HasLine(b, 500, 1950, 580, 1950));
    int numbers = 0;
    for (const DrawnText& t : DxfTexts(lr)) numbers += t.text == "3";
    EXPECT_EQ(numbers, 2);
    for (const bool printer : {false, true}) {
        RecordingDc dc;
        if (printer) dc.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
        DrawCutMarkersLR(&dc, 0, 0, 1000, 2000, 600, 0, 3);
        DrawCutMarkersTB(&dc, 0, 0, 100, 900, 2000, 500, 3, 40);
        const auto lines = DeviceLines(dc);
        EXPECT_EQ(lines.size(), 16u);
        for (const DrawnLine& l : lines) EXPECT_EQ(l.penWidth, printer ? 6 : 2);
    }
}

// A marker whose number would stand on a text or whose strokes would cross a line takes the
// first clear of its other places: its number on the other side of the shaft or past its end,
// then the marker moved on along its line; an axis line (a broken line) it may cross.
TEST_F(CutMarkers, AMarkerMeetingATextOrALineTakesItsNextClearPlace) {
    const float u = gDraw.unitsPerMm;
    const RECT saved = gDraw.page;
    gDraw.page = RECT{0, 0, 3000, 3000};
    // The start of a line up the sheet at x 500 from plan 100: its marker from device 1920, the
    // shaft at 1950, the number below it at (560, 1950 + 0.9 x 40).
    struct Case {
        const char* name;
        std::function<void()> holds;
        int numberX, numberY;      // where the start's number comes
        int shaftY;                // and the level of its shaft
        bool amongChains = false;  // the start stands among the chains under the plan
    };
    const std::vector<Case> cases = {
        {"nothing in the way", [] {}, 560, 1986, 1950},
        {"a text under the shaft",
         [] {
             SetDxfLayer(LAYER_DIMENSION);
             DrawTextAt(nullptr, 560, 1986, "3000");
         },
         560, 1940, 1950},
        {"an axis crossing the shaft",
         [] {
             SetDxfLayer(LAYER_AXIS);
             gDraw.lineType = LT_CENTER;
             DrawLine(nullptr, 540, 1800, 540, 2100);
             gDraw.lineType = LT_CONTINUOUS;
         },
         560, 1986, 1950},
        {"a chain's line across the stroke",
         [] {
             SetDxfLayer(LAYER_DIMENSION);
             DrawLine(nullptr, 400, 1945, 700, 1945);
         },
         560, 2016, 1980},
        // The overall dimension of the axes and the bubbles are continuous lines on the axes'
        // layer: a stroke across them reads as a tick of the chain or a part of the bubble.
        {"the axes' overall dimension across the stroke",
         [] {
             SetDxfLayer(LAYER_AXIS);
             DrawLine(nullptr, 400, 1945, 700, 1945);
         },
         560, 2016, 1980},
        {"an axis bubble over the stroke",
         [] {
             SetDxfLayer(LAYER_AXIS);
             DrawCircle(nullptr, 540, 1950, 0, 360, 20);
         },
         560, 2016, 1980},
        // A shaft that would end on the next chain's line reads as one of its ticks: the
        // marker goes on to where it keeps off both chains.
        {"a shaft ending on the next chain",
         [] {
             SetDxfLayer(LAYER_DIMENSION);
             DrawLine(nullptr, 400, 1945, 700, 1945);
             SetDxfLayer(LAYER_AXIS);
             DrawLine(nullptr, 400, 1960, 700, 1960);
         },
         560, 2046, 2010, true},
        // Under the chain and the axes' overall dimension a bubble of the axes in the arrow's
        // way: the marker goes on below it.
        {"a bubble under the chains in the arrow's way",
         [] {
             SetDxfLayer(LAYER_DIMENSION);
             DrawLine(nullptr, 400, 1945, 700, 1945);
             SetDxfLayer(LAYER_AXIS);
             DrawLine(nullptr, 400, 1999, 700, 1999);
             DrawCircle(nullptr, 560, 2050, 0, 360, 40);
         },
         560, 2136, 2100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tb = ParseDxf(CaptureDxf([&] {
            SheetLabels sheet(1, false);
            c.holds();
            SetDxfLayer(LAYER_TEXT);
            gDraw.textAlign = 1;
            DrawCutMarkersTB(nullptr, 0, 0, 100, {}, 900, 2000, 500, 4, 40, c.amongChains);
        }));
        bool number = false;
        for (const DrawnText& t : DxfTexts(tb))
            number |= t.text == "4" && t.x == c.numberX && t.y == c.numberY;
        EXPECT_TRUE(number);
        EXPECT_TRUE(HasLine(DxfLines(tb), 500, c.shaftY, static_cast<int>(500 + 8 * u), c.shaftY));
    }
    gDraw.page = saved;
}

// On a plan whose labels wait for every line to be drawn, a marker goes after the chains'
// values: a value keeps its place where the marker's number would stand, and the number takes
// its next clear place.
TEST_F(CutMarkers, AMarkerGivesWayToTheValuesOfThePlansChains) {
    const RECT saved = gDraw.page;
    gDraw.page = RECT{0, 0, 3000, 3000};
    const auto tb = ParseDxf(CaptureDxf([] {
        SheetLabels sheet(1, false);
        DeferredLabels labels(nullptr);
        SetDxfLayer(LAYER_DIMENSION);
        LabelRequest value = CurrentLabel(nullptr, {"3000"});
        value.order = LabelOrder::Value;
        value.spots = {TextSpot(560, 1986, TextAnchor::BaselineCentre),
                       TextSpot(560, 2400, TextAnchor::BaselineCentre)};
        PlaceLabel(nullptr, value);
        SetDxfLayer(LAYER_TEXT);
        gDraw.textAlign = 1;
        DrawCutMarkersTB(nullptr, 0, 0, 100, 900, 2000, 500, 4, 40);
    }));
    std::map<std::string, std::vector<std::pair<int, int>>> at;
    for (const DrawnText& t : DxfTexts(tb)) at[t.text].push_back({t.x, t.y});
    EXPECT_EQ(at["3000"], (std::vector<std::pair<int, int>>{{560, 1986}}));
    ASSERT_EQ(at["4"].size(), 2u);
    EXPECT_EQ(at["4"][0], (std::pair<int, int>{560, 1940}));
    gDraw.page = saved;
}

// A cut line up the plan that ends just below the frame: its end marker comes down so that the
// number over its shaft stays inside the frame, and stays beyond the line's end.
TEST_F(CutMarkers, TheEndMarkerStaysBelowTheFramesTop) {
    const RECT saved = gDraw.page;
    const float u = gDraw.unitsPerMm;
    const int textH = static_cast<int>(gDraw.dxfTextHeight * u);
    for (const int top : {0, 1030, 1300}) {
        SCOPED_TRACE(top);
        gDraw.page = RECT{0, top, 3000, 3000};
        const auto tb = ParseDxf(
            CaptureDxf([] { DrawCutMarkersTB(nullptr, 0, 0, 100, 900, 2000, 500, 4, 40); }));
        // The line ends at device level 1100; unmoved, the end's stroke runs 5 to 9 mm above it.
        const int b = top == 0 ? 1000 : top == 1030 ? 1030 + textH - 20 : 1050;
        EXPECT_TRUE(HasLine(DxfLines(tb), 500, b + 10, 500, b + 50));
        int highest = 3000;
        for (const DrawnText& t : DxfTexts(tb))
            if (t.text == "4") highest = std::min(highest, t.y);
        EXPECT_EQ(highest, b + 20);
    }
    gDraw.page = saved;
}

// A cut line up the plan that ends among a member's lines (a face running up the sheet across
// every place of its end marker nearby): the end marker goes on up, past the member, as the
// start's may go on down, rather than stay with its arrow across the face.
TEST_F(CutMarkers, AnEndMarkerAmongAMembersLinesGoesOnPastThem) {
    const RECT saved = gDraw.page;
    gDraw.page = RECT{0, 0, 3000, 3000};
    // The line ends at device level 1100; the end's arrow by the rule at 1030, 3 to 9 mm higher
    // at 1000 .. 940 and lower at 1060 and 1090, from x 500 to 580.
    const auto tb = ParseDxf(CaptureDxf([] {
        SheetLabels sheet(1, false);
        SetDxfLayer(LAYER_BETON);
        DrawLine(nullptr, 540, 905, 540, 1100);
        SetDxfLayer(LAYER_TEXT);
        gDraw.textAlign = 1;
        DrawCutMarkersTB(nullptr, 0, 0, 100, 900, 2000, 500, 4, 40);
    }));
    // 15 mm higher, the first place clear of the face: the arrow at 880, the number over it.
    EXPECT_TRUE(HasLine(DxfLines(tb), 500, 880, 580, 880));
    int highest = 3000;
    for (const DrawnText& t : DxfTexts(tb))
        if (t.text == "4") highest = std::min(highest, t.y);
    EXPECT_EQ(highest, 870);
    gDraw.page = saved;
}

// ---- The section sheet ---------------------------------------------------------------------

// A 6 x 6 m panel between two beams at x 0 and 6 (or a free slab edge at x 6), cut at y 3.
class SectionSheet : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        gDoc.showUzel = 1;
        gFormat = 1;
        gDoc.portrait = 1;
        savedY_ = gRazrezAtY;
        gRazrezAtY = list_;
        gRazrezAtYCount = 1;
        list_[0] = RAZREZ{7, 3.0f, 0, 0};
        savedOsi_ = gOsi;
        gOsi = OSI{};
    }
    void TearDown() override {
        gRazrezAtY = savedY_;
        gRazrezAtYCount = 0;
        gOsi = savedOsi_;
        PlanTest::TearDown();
    }
    // Beams (300 wide, 500 deep) at the given x, joined along y 0 and y 6 so that every grid
    // line carries beam ends; the beam at index `freeAt` is left out and its line is a free slab
    // edge (-1: none).
    void Build(std::vector<float> xs, int freeAt, float width = 300) {
        plan_ = SmallPlan{};
        for (size_t i = 0; i < xs.size(); ++i) {
            plan_.Node(static_cast<int>(2 * i + 1), xs[i], 0);
            plan_.Node(static_cast<int>(2 * i + 2), xs[i], 6);
        }
        for (size_t i = 0; i < xs.size(); ++i) {
            if (static_cast<int>(i) == freeAt) continue;
            plan_.Beam(static_cast<int>(i + 1), static_cast<int>(2 * i + 1),
                       static_cast<int>(2 * i + 2), 500, width);
        }
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const int a = static_cast<int>(2 * i + 1);
            plan_.Beam(90, a, a + 2, 500, width);
            plan_.Beam(91, a + 1, a + 3, 500, width);
            plan_.Slab(static_cast<int>(i + 1), a + 1, a + 3, a + 2, a);
        }
        plan_.SetPlanExtents();
        gDraw.plan.depthMax = 500;
    }
    PlanRecords Records() {
        PlanRecords r;
        r.uzel = plan_.uzel.data();
        r.balka = plan_.balka.data();
        r.stena = plan_.stena.data();
        r.plita = plan_.plita.data();
        r.uzelCount = static_cast<int>(plan_.uzel.size());
        r.balkaCount = static_cast<int>(plan_.balka.size());
        r.stenaCount = static_cast<int>(plan_.stena.size());
        r.plitaCount = static_cast<int>(plan_.plita.size());
        return r;
    }
    RazrezCrossings Crossings() {
        return FindRazrezCrossings(list_[0], true, Records(), gDraw.plan);
    }
    std::vector<DxfEntityData> DrawDxf(bool up, int sheet = 1) {
        const PlanRecords r = Records();
        const RazrezCrossings x = Crossings();
        return ParseDxf(CaptureDxf([&] {
            (up ? DrawRazrezBeamUp : DrawRazrezBeamDown)(nullptr, 200, 50, 1850, 2870, r, x, 3.0f,
                                                         0, 7, sheet);
        }));
    }
    void DrawDevice(RecordingDc& dc, bool up) {
        const PlanRecords r = Records();
        const RazrezCrossings x = Crossings();
        (up ? DrawRazrezBeamUp : DrawRazrezBeamDown)(&dc, 200, 50, 1850, 2870, r, x, 3.0f, 0, 7, 1);
    }
    SmallPlan plan_;
    RAZREZ list_[kMaxRazrez] = {};

private:
    RAZREZ* savedY_ = nullptr;
    OSI savedOsi_{};
};

TEST_F(SectionSheet, TwoBeamsGetTheirOwnDimensions) {
    Build({0, 6}, -1);
    ASSERT_EQ(Crossings().Count(), 2);
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up);
        const auto all = DrawDxf(up);
        // Faces 150 from both grid lines, the depth of each beam, the slab at three quarters of
        // the span and the chain between the lines.
        const std::vector<std::string> dims = {"150", "150", "150", "150",
                                               "200", "500", "500", "6000"};
        EXPECT_EQ(TextsOn(all, "Dimension"), dims);
        const std::vector<std::string> texts = {"2", "4", C("Разрез 7-7")};
        EXPECT_EQ(TextsOn(all, "Text"), texts);
        // No detail cells on a two-crossing section: no marks.
        for (const DrawnText& t : DxfTexts(all)) EXPECT_EQ(t.text.find(C("Бм")), std::string::npos);
    }
}

// The members' depths and the slab's thickness are measured from the outline as it is drawn:
// every tick of a vertical dimension stands on a level of the section's outline, with the ribs
// above the slab as with the ribs below it.
TEST_F(SectionSheet, TheMemberDimensionsStandOnTheOutline) {
    Build({0, 6}, -1);
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up);
        const std::vector<DrawnLine> lines = DxfLines(DrawDxf(up));
        std::vector<int> levels;  // the outline's horizontal lines
        for (const DrawnLine& l : lines)
            if (l.layer == "Beton" && l.y1 == l.y2) levels.push_back(l.y1);
        ASSERT_FALSE(levels.empty());
        const auto [lowest, highest] = std::minmax_element(levels.begin(), levels.end());
        // Between the section's top and a text height under its underside: the ticks of the
        // vertical dimensions (the chains under the section lie further down).
        const int from = *lowest - gDraw.textH1, to = *highest + gDraw.textH1;
        int ticks = 0;
        for (const DrawnLine& l : lines) {
            // A tick: a short stroke at 45 degrees centred on its point.
            if (l.layer != "Dimension" || l.x1 == l.x2 || l.y1 == l.y2) continue;
            if (std::abs(std::abs(l.x2 - l.x1) - std::abs(l.y2 - l.y1)) > 1) continue;
            const int x = (l.x1 + l.x2) / 2, y = (l.y1 + l.y2) / 2;
            if (y < from || y > to) continue;
            ++ticks;
            EXPECT_TRUE(std::any_of(levels.begin(), levels.end(),
                                    [&](int v) { return std::abs(v - y) <= 1; }))
                << "a tick at " << x << " " << y << " off the outline";
        }
        EXPECT_EQ(ticks, 6);  // two beam depths and the slab thickness, two ticks each
    }
}

// On the screen (an A4 sheet 1238 pixels wide) the faces' values "100" of a 200 wide beam fit
// their segments by a pixel: centred over them they would run together into "100100". The
// section's values are placed after its lines and against each other, so that no two run
// together and no line runs through one, with the ribs above the slab as with the ribs below
// it; each value is still written once.
TEST_F(SectionSheet, OnTheScreenTheFacesValuesDoNotRunTogether) {
    Build({0, 6}, -1, 200);
    gDraw.unitsPerMm = 4.30952f;
    gDraw.textH1 = gDraw.textH2 = 11;
    gDraw.textH3 = gDraw.textH4 = 13;
    gDraw.page = RECT{21, 86, 1259, 884};
    gDoc.portrait = 0;
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up);
        TextBoxDc dc;
        dc.MeasureByDrawingFace(true);
        {
            SheetLabels labels(1, false);
            const PlanRecords r = Records();
            const RazrezCrossings x = Crossings();
            (up ? DrawRazrezBeamUp : DrawRazrezBeamDown)(&dc, 21, 86, 1238, 798, r, x, 3.0f, 0, 7,
                                                         1);
        }
        std::string found;
        for (const DeviceFault& f : DeviceSheetFaults(dc, gDraw.page, gDraw.unitsPerMm, 1))
            found += f.what + "\n";
        EXPECT_TRUE(found.empty()) << found;
        int faces = 0;
        for (const DeviceTextBox& b : dc.Boxes()) faces += b.text == "100";
        EXPECT_EQ(faces, 4);
    }
}

// A wall the slab bears on: filled with the pattern on a device, its bearing dimensioned, and no
// depth given for it.
TEST_F(SectionSheet, BearingWallOfATwoCrossingSection) {
    plan_ = SmallPlan{};
    plan_.Node(1, 0, 0).Node(2, 0, 6).Node(3, 6, 0).Node(4, 6, 6);
    plan_.Beam(1, 1, 2, 500, 300).Beam(2, 1, 3, 500, 300).Beam(3, 2, 4, 500, 300);
    plan_.Wall(1, 3, 4, 200, 0, 1);
    plan_.Slab(1, 2, 4, 3, 1);
    plan_.plita[0].aBC = 120;  // the slab's right edge rests 120 mm on the wall
    plan_.SetPlanExtents();
    gDraw.plan.depthMax = 500;
    ASSERT_EQ(Crossings().Count(), 2);
    const std::vector<std::string> dims = {"100", "100", "120", "150", "150", "200", "500", "6000"};
    EXPECT_EQ(TextsOn(DrawDxf(true), "Dimension"), dims);
    RecordingDc dc;
    DrawDevice(dc, true);
    EXPECT_EQ(dc.CallsNamed("Polygon").size(), 1u);
    plan_.stena[0].kind = 0;  // cast in place: no fill, no bearing
    RecordingDc cast;
    DrawDevice(cast, false);
    EXPECT_EQ(cast.CallsNamed("Polygon").size(), 0u);
    EXPECT_EQ(Count(DeviceTextList(cast), "120"), 0);
}

// The offset moves a beam's faces towards the end of a section at a given Y and towards its
// start at a given X.
TEST_F(SectionSheet, OffsetFacesByTheCutsDirection) {
    gDraw.plan.depthMax = 500;
    for (const int orientation : {0, 1}) {
        SCOPED_TRACE(orientation);
        const auto all = ParseDxf(CaptureDxf([&] {
            DrawRazrezDimsBeamUp(nullptr, 0, 0, 0, 300, 50, 500, 0, 6, 200, 0, 0, 0, 0, 40,
                                 orientation);
        }));
        int left = 0, right = 0;
        for (const DrawnText& t : DxfTexts(all)) {
            if (t.text == "100") (t.x < 0 ? left : right) = 100;
            if (t.text == "200") (t.x < 0 ? left : right) = 200;
        }
        EXPECT_EQ(left, orientation == 0 ? 100 : 200);
        EXPECT_EQ(right, orientation == 0 ? 200 : 100);
    }
}

// The slab band lies on the common underside with the ribs above and under the common top face
// with the ribs below; at a free slab edge its end face closes it and its thickness is given.
TEST_F(SectionSheet, FreeEdgeInBothForms) {
    Build({0, 6}, 1);
    const RazrezCrossings x = Crossings();
    ASSERT_EQ(x.Count(), 2);
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up);
        RecordingDc dc;
        DrawDevice(dc, up);
        std::vector<DrawnLine> outline;
        for (const DrawnLine& l : DeviceLines(dc))
            if (l.penWidth == 2) outline.push_back(l);
        ASSERT_FALSE(outline.empty());
        int minY = 1 << 30, maxY = 0, maxX = 0;
        for (const DrawnLine& l : outline) {
            minY = std::min({minY, l.y1, l.y2});
            maxY = std::max({maxY, l.y1, l.y2});
            maxX = std::max({maxX, l.x1, l.x2});
        }
        // The longest horizontal line is an edge of the slab band.
        const DrawnLine* band = nullptr;
        for (const DrawnLine& l : outline) {
            if (l.y1 != l.y2) continue;
            if (!band || std::abs(l.x2 - l.x1) > std::abs(band->x2 - band->x1)) band = &l;
        }
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(std::max(band->x1, band->x2), maxX);  // it runs to the free edge
        // Ribs above: the band's lower face is the common underside; ribs below: its upper face
        // is the common top face.
        int faces = 0;
        for (const DrawnLine& l : outline) {
            if (l.y1 == l.y2 && std::abs(l.x2 - l.x1) == std::abs(band->x2 - band->x1)) {
                if (up) {
                    EXPECT_TRUE(l.y1 == maxY || l.y1 < maxY);
                } else {
                    EXPECT_TRUE(l.y1 == minY || l.y1 > minY);
                }
            }
            faces += l.x1 == l.x2 && l.x1 == maxX;
        }
        bool onShared = false;
        for (const DrawnLine& l : outline)
            onShared |= l.y1 == l.y2 && std::abs(l.x2 - l.x1) == std::abs(band->x2 - band->x1) &&
                        l.y1 == (up ? maxY : minY);
        EXPECT_TRUE(onShared);
        EXPECT_GE(faces, 1);  // the slab's end face at the free edge
        EXPECT_EQ(Count(DeviceTextList(dc), "200"), 1);
        EXPECT_EQ(Count(DeviceTextList(dc), "6000"), 1);
    }
}

TEST_F(SectionSheet, AxisBubblesWithinTheSection) {
    Build({0, 6}, -1);
    gOsi.hCount = 2;
    gOsi.hCoords[0] = 0;
    gOsi.hCoords[1] = 6;
    gOsi.vCount = 3;
    // At the first grid line, 0.005 m past the last beam's outer face, 0.05 m past it.
    gOsi.vCoords[0] = 0;
    gOsi.vCoords[1] = 6.155f;
    gOsi.vCoords[2] = 6.2f;
    std::snprintf(gOsi.vNames[0], 16, "1");
    std::snprintf(gOsi.vNames[1], 16, "2");
    std::snprintf(gOsi.vNames[2], 16, "3");
    const auto circles = [&] {
        int n = 0;
        for (const DxfEntityData& e : DrawDxf(true)) n += e.type == "CIRCLE" && e.layer == "Axis";
        return n;
    };
    gDoc.axesThrough = 1;
    EXPECT_EQ(circles(), 2);
    gDoc.axesThrough = 0;
    gDoc.axesContour = 1;
    EXPECT_EQ(circles(), 2);
    gDoc.axesContour = 0;
    EXPECT_EQ(circles(), 0);
    gDoc.axesThrough = 1;
    gOsi.hCount = 1;  // one axis the other way: no axes at all
    EXPECT_EQ(circles(), 0);
    // A segment that ends before the second axis leaves it out.
    gOsi.hCount = 2;
    list_[0].start = 0.0f;
    list_[0].end = 6.1f;
    EXPECT_EQ(circles(), 1);
    // The chain of a two-crossing section makes room for the bubbles: 15 mm below the extension
    // lines instead of 8.
    const auto chainY = [&] {
        for (const DrawnText& t : DxfTexts(DrawDxf(true)))
            if (t.text == "6000") return t.y;
        return 0;
    };
    const int withBubbles = chainY();
    gDoc.axesThrough = 0;
    EXPECT_EQ(withBubbles - chainY(), 70);
}

// Values too wide for their segments go above and below the chain by turns.
TEST_F(SectionSheet, ChainTextsAlternate) {
    Build({0, 0.1f, 0.2f, 6.2f}, -1, 50);
    ASSERT_EQ(Crossings().Count(), 4);
    RecordingDc dc;
    DrawDevice(dc, true);
    std::vector<int> narrow;
    int wide = 0;
    for (const DrawnText& t : DeviceTexts(dc)) {
        if (t.text == "100") narrow.push_back(t.y);
        if (t.text == "6000") wide = t.y;
    }
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_EQ(narrow[0], wide);            // the first above the line like the one that fits
    EXPECT_GT(narrow[1], narrow[0] + 40);  // the second below it
}

// A long section: the details fill the rows under the section on its first sheet, the rest
// goes to the second sheet; a free edge leaves its cell empty with ribs above, and the details
// close up over it with ribs below.
TEST_F(SectionSheet, DetailsBySheetAndFreeEdges) {
    std::vector<float> xs;
    for (int i = 0; i < 10; ++i) xs.push_back(static_cast<float>(i));
    Build(xs, 4);
    gDoc.showBalka = 1;
    ASSERT_EQ(Crossings().Count(), 10);
    const auto marks = [&](bool up, int sheet) {
        std::vector<std::string> out;
        for (const DrawnText& t : DxfTexts(DrawDxf(up, sheet)))
            if (t.text.rfind(C("Бм"), 0) == 0) out.push_back(t.text);
        return out;
    };
    // Nine beams and the free edge at the fifth line: eight cells on the first sheet.
    EXPECT_EQ(marks(true, 1).size(), 7u);
    EXPECT_EQ(marks(true, 2).size(), 2u);
    EXPECT_EQ(marks(false, 1).size(), 8u);
    EXPECT_EQ(marks(false, 2).size(), 1u);
    // The title and the chain only on the first sheet.
    EXPECT_TRUE(TextsOn(DrawDxf(true, 2), "Dimension").size() > 0);
    for (const DrawnText& t : DxfTexts(DrawDxf(true, 2))) EXPECT_NE(t.text, C("Разрез 7-7"));
}

// On an A3 sheet a short, deep section at the scale of its width would reach with its chain and
// its axes' bubbles into the first row of details under it: it is drawn smaller, so that every
// bubble stays clear above the marks of that row, with the ribs above the slab as below it.
TEST_F(SectionSheet, TheSectionStaysAboveTheFirstRowOfDetails) {
    Build({0, 3, 6}, -1);
    gDraw.plan.depthMax = 900;
    gFormat = 2;
    gDoc.portrait = 0;
    gDoc.showBalka = 1;
    gDoc.axesThrough = 1;
    gOsi.hCount = 2;
    gOsi.hCoords[0] = 0;
    gOsi.hCoords[1] = 6;
    gOsi.vCount = 3;
    for (int k = 0; k < 3; ++k) {
        gOsi.vCoords[k] = 3.0f * static_cast<float>(k);
        std::snprintf(gOsi.vNames[k], 16, "%d", k + 1);
    }
    const PlanRecords r = Records();
    const RazrezCrossings x = Crossings();
    ASSERT_EQ(x.Count(), 3);
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        const auto all = ParseDxf(CaptureDxf([&] {
            (up ? DrawRazrezBeamUp : DrawRazrezBeamDown)(nullptr, 200, 50, 3950, 2870, r, x, 3.0f,
                                                         0, 7, 1);
        }));
        // The lowest bubble's foot and the highest mark's top (device units, y down, as the
        // texts read back).
        int foot = 0, bubbles = 0;
        for (const DxfEntityData& e : all) {
            if (e.type != "CIRCLE" || e.layer != "Axis") continue;
            const double low = e.Real(20) - e.Real(40);
            foot = std::max(foot, static_cast<int>(std::lround(gDraw.dxfTop + gDraw.dxfSheetH -
                                                               low * gDraw.unitsPerMm)));
            ++bubbles;
        }
        EXPECT_EQ(bubbles, 3);
        int marks = 0, top = 1 << 30;
        for (const DrawnText& t : DxfTexts(all)) {
            if (t.text.rfind(C("Бм"), 0) != 0) continue;
            top = std::min(top, t.y - static_cast<int>(gDraw.dxfTextHeight * gDraw.unitsPerMm));
            ++marks;
        }
        EXPECT_EQ(marks, 3);
        EXPECT_LT(foot, top);
    }
    gFormat = 1;
}

// The details of the last column keep their stubs and dimensions inside the page on a
// landscape A4 sheet: a beam with slabs on both sides has its depth dimension past the right
// stub, further right than half a cell.
TEST_F(SectionSheet, DetailsStayInsideThePageAtItsEdges) {
    std::vector<float> xs;
    for (int i = 0; i < 9; ++i) xs.push_back(3.0f * static_cast<float>(i));
    Build(xs, -1);
    gDoc.portrait = 0;
    gDoc.showBalka = 1;
    const PlanRecords r = Records();
    const RazrezCrossings x = Crossings();
    ASSERT_EQ(x.Count(), 9);
    const int left = 200, W = 2720, H = 1850;
    for (const bool up : {false, true}) {
        SCOPED_TRACE(up ? "up" : "down");
        const auto all = ParseDxf(CaptureDxf([&] {
            (up ? DrawRazrezBeamUp : DrawRazrezBeamDown)(nullptr, left, 50, W, H, r, x, 3.0f, 0, 7,
                                                         1);
        }));
        int lines = 0;
        for (const DrawnLine& l : DxfLines(all)) {
            ++lines;
            EXPECT_LE(std::max(l.x1, l.x2), left + W) << l.layer;
            EXPECT_GE(std::min(l.x1, l.x2), left) << l.layer;
        }
        EXPECT_GT(lines, 0);
    }
}

// ---- Profiles on the formwork plan --------------------------------------------------------

TEST_F(SectionSheet, PlanProfilesOnlyWhenShownMarkersAlways) {
    Build({0, 6}, -1);
    const PlanRecords r = Records();
    const RazrezCrossings x = Crossings();
    for (const bool up : {false, true}) {
        for (const int shown : {0, 1}) {
            SCOPED_TRACE(testing::Message() << up << shown);
            gDoc.razrezOnPlan = shown;
            const auto all = ParseDxf(CaptureDxf([&] {
                (up ? DrawPlanRazrezBeamUp : DrawPlanRazrezBeamDown)(nullptr, x, 100, 100, 200,
                                                                     3.0f, r, 7, 0, 40);
            }));
            int beton = 0, markers = 0;
            for (const DrawnLine& l : DxfLines(all)) {
                beton += l.layer == "Beton";
                markers += l.layer == "Text" && l.width == 0.5;
            }
            EXPECT_EQ(markers, 8);
            if (shown) {
                EXPECT_GE(beton, 8 + 2);  // two beams' outlines and the band between them
            } else {
                EXPECT_EQ(beton, 0);
            }
            RecordingDc dc;
            (up ? DrawPlanRazrezBeamUp : DrawPlanRazrezBeamDown)(&dc, x, 100, 100, 200, 3.0f, r, 7,
                                                                 0, 40);
            EXPECT_EQ(dc.CallsNamed("FillRgn").size(), shown ? 3u : 0u);
        }
    }
    // A cut crossing one member draws nothing at all.
    RazrezCrossings one = x;
    one.value.resize(1);
    one.first.resize(1);
    one.second.resize(1);
    RecordingDc dc;
    gDoc.razrezOnPlan = 1;
    DrawPlanRazrezBeamDown(&dc, one, 100, 100, 200, 3.0f, r, 7, 0, 40);
    EXPECT_TRUE(dc.Calls().empty());
}

// The band of a profile ending at a free slab edge: under the cut line with the ribs below, on
// the common soffit with the ribs above, closed at the free edge in both.
TEST_F(SectionSheet, PlanProfileBandToAFreeEdge) {
    Build({0, 6}, 1);
    const PlanRecords r = Records();
    const RazrezCrossings x = Crossings();
    gDoc.razrezOnPlan = 1;
    // Scale 200 units a metre, plan 6 m high: the cut at y 3 lies at device y 600; the slab is
    // 200 mm (40 units), the soffit 500 mm (100 units) below the cut line.
    struct Case {
        bool up;
        int top, bottom;
    };
    for (const Case& c : {Case{false, 600, 640}, Case{true, 660, 700}}) {
        SCOPED_TRACE(c.up);
        RecordingDc dc;
        (c.up ? DrawPlanRazrezBeamUp : DrawPlanRazrezBeamDown)(&dc, x, 0, 0, 200, 3.0f, r, 7, 0,
                                                               40);
        const auto lines = DeviceLines(dc);
        EXPECT_TRUE(HasLine(lines, 30, c.top, 1200, c.top, 1));
        EXPECT_TRUE(HasLine(lines, 30, c.bottom, 1200, c.bottom, 1));
        EXPECT_TRUE(HasLine(lines, 1200, c.top, 1200, c.bottom, 1));
        // The beam at x 0, 300 wide: its top and bottom from -30 to 30.
        EXPECT_TRUE(HasLine(lines, -30, 600, 30, 600, 1));
        EXPECT_TRUE(HasLine(lines, -30, 700, 30, 700, 1));
    }
}

// A very thin slab is drawn 0.3 text heights thick on the plan.
TEST_F(SectionSheet, ThinSlabsKeepAVisibleBand) {
    Build({0, 6}, -1);
    for (PLANPLITA& p : plan_.plita) p.h = 10;
    const PlanRecords r = Records();
    const RazrezCrossings x = Crossings();
    gDoc.razrezOnPlan = 1;
    RecordingDc dc;
    DrawPlanRazrezBeamDown(&dc, x, 0, 0, 200, 3.0f, r, 7, 0, 40);
    // The band's two long lines lie 0.3 x 40 = 12 units apart (10 mm at 200 units a metre
    // would be 2).
    std::vector<int> ys;
    for (const DrawnLine& l : DeviceLines(dc))
        if (l.y1 == l.y2 && std::abs(l.x2 - l.x1) > 1000) ys.push_back(l.y1);
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_NEAR(std::abs(ys[1] - ys[0]), 12, 1);
}

}  // namespace
