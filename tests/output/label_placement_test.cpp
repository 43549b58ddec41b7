// The placement of labels: small sheets with the place each label gets, on the DXF road and on
// the recording device; what it records when a crowd leaves no room; deferred labels; the values
// of dimension segments; and the text boxes the index keeps.
#include "output/label_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "dxf_support.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/sheet_index.h"
#include "platform/testing/recording_dc.h"
#include "sheet_support.h"

namespace {

// The label of the small sheets: the value "2400" centred on (1000, 1000), else 100 units lower,
// else 400 units to the right.
LabelRequest Value2400() {
    LabelRequest r;
    r.texts = {"2400"};
    r.height = 25;
    r.spots = {TextSpot(1000, 1000, TextAnchor::BaselineCentre),
               TextSpot(1000, 1100, TextAnchor::BaselineCentre),
               TextSpot(1400, 1000, TextAnchor::BaselineCentre)};
    return r;
}

// A small sheet: what it holds before the label comes, and how the label is asked for.
struct SmallSheet {
    const char* name;
    std::function<void(Dc*)> holds;
    std::function<void(LabelRequest&)> ask;  // may name the label's own lines and entries
    int spot;                                // the spot the label takes
    bool clear;
};

void Nothing(LabelRequest&) {}

std::vector<SmallSheet> SmallSheets() {
    return {
        {"an empty sheet", [](Dc*) {}, Nothing, 0, true},
        {"a line through the rule's place", [](Dc* dc) { DrawLine(dc, 900, 990, 1100, 990); },
         Nothing, 1, true},
        {"a line 0.4 mm under the text along it reads as its dimension line",
         [](Dc* dc) { DrawLine(dc, 900, 1004, 1100, 1004); }, Nothing, 1, true},
        {"a line 1 mm below the baseline passes clear",
         [](Dc* dc) { DrawLine(dc, 900, 1010, 1100, 1010); }, Nothing, 0, true},
        {"a line grazing the box's corner leaves it readable",
         [](Dc* dc) { DrawLine(dc, 1020, 1010, 1045, 985); }, Nothing, 0, true},
        {"a line along the foot of the value's first character only grazes its edge",
         [](Dc* dc) {
             const int x = 1000 - LabelTextWidth(dc, "2400") / 2 + 1;
             DrawLine(dc, x, 960, x, 1010);
         },
         Nothing, 0, true},
        {"a text at the rule's place",
         [](Dc* dc) {
             SetTextAnchor(dc, TextAnchor::BaselineLeft);
             DrawTextAt(dc, 1010, 1000, "50");
         },
         Nothing, 1, true},
        {"a text 0.3 mm beyond the value's end on its baseline",
         [](Dc* dc) {
             SetTextAnchor(dc, TextAnchor::BaselineLeft);
             DrawTextAt(dc, 1000 + LabelTextWidth(dc, "2400") / 2 + 3, 1000, "50");
         },
         Nothing, 1, true},
        {"an axis bubble at the rule's place",
         [](Dc* dc) { DrawCircle(dc, 1000, 990, 0, 360, 20); }, Nothing, 1, true},
        {"a small round column whose every chord alone only grazes the text",
         [](Dc* dc) { DrawCircle(dc, 1000, 988, 0, 360, 15); }, Nothing, 1, true},
        {"its own dimension line through the rule's place",
         [](Dc* dc) { DrawLine(dc, 800, 990, 1200, 990); },
         [](LabelRequest& r) {
             r.ownLines = {LabelLine{700, 990, 1300, 990}};
         },
         0, true},
        {"a line beside its own line is not its own",
         [](Dc* dc) { DrawLine(dc, 900, 990, 1100, 990); },
         [](LabelRequest& r) {
             r.ownLines = {LabelLine{700, 960, 1300, 960}};
         },
         1, true},
        {"its own leader drawn just before it", [](Dc* dc) { DrawLine(dc, 950, 980, 1050, 995); },
         [](LabelRequest& r) { r.ownFrom = SheetEntryCount() - 1; }, 0, true},
        {"lines through the first two places",
         [](Dc* dc) {
             DrawLine(dc, 900, 990, 1100, 990);
             DrawLine(dc, 900, 1090, 1100, 1090);
         },
         Nothing, 2, true},
        {"a crowd with no free room",
         [](Dc* dc) {
             DrawLine(dc, 900, 990, 1100, 990);
             DrawLine(dc, 900, 1090, 1100, 1090);
             SetTextAnchor(dc, TextAnchor::BaselineCentre);
             DrawTextAt(dc, 1400, 1000, "7");
         },
         Nothing, 0, false},
        {"a place past the frame", [](Dc*) {},
         [](LabelRequest& r) {
             r.spots.insert(r.spots.begin(), TextSpot(2040, 1000, TextAnchor::BaselineCentre));
         },
         1, true},
        {"a place in the title block", [](Dc*) { gDoc.shtamp3 = 1; },
         [](LabelRequest& r) {
             r.spots.insert(r.spots.begin(), TextSpot(1900, 2800, TextAnchor::BaselineCentre));
         },
         1, true},
        {"a place whose leader that crosses no line runs into the title block",
         [](Dc*) { gDoc.shtamp3 = 1; },
         [](LabelRequest& r) {
             r.spots[0].lines = {LabelLine{1000, 1010, 1900, 2800}};
             r.spots[0].linesCrossNothing = true;
         },
         1, true},
        {"a place whose leader crosses a text",
         [](Dc* dc) {
             SetTextAnchor(dc, TextAnchor::BaselineCentre);
             DrawTextAt(dc, 1000, 900, "12");
         },
         [](LabelRequest& r) {
             r.spots[0].lines = {LabelLine{1000, 880, 1000, 1010}};
         },
         1, true},
        {"the label itself, written before in the rule's very place",
         [](Dc* dc) {
             SetTextAnchor(dc, TextAnchor::BaselineCentre);
             DrawTextAt(dc, 1000, 1000, "2400");
         },
         Nothing, 0, true},
        {"a place whose leader runs back through its own text", [](Dc*) {},
         [](LabelRequest& r) {
             r.spots[0].lines = {LabelLine{960, 988, 1040, 988}};
         },
         1, true},
        {"a line 0.3 mm from the end of the place's leader", [](Dc* dc) {
             DrawLine(dc, 900, 1053, 1100, 1053);
         },
         [](LabelRequest& r) { r.spots[0].lines = {LabelLine{1000, 1005, 1000, 1050}}; }, 0,
         true},
        {"the same where the place's lines keep 0.4 mm of room",
         [](Dc* dc) { DrawLine(dc, 900, 1053, 1100, 1053); },
         [](LabelRequest& r) {
             r.spots[0].lines = {LabelLine{1000, 1005, 1000, 1050}};
             r.spots[0].lineRoom = 4;
         },
         1, true},
        {"a text 1 mm beyond the value's end on its baseline",
         [](Dc* dc) {
             SetTextAnchor(dc, TextAnchor::BaselineLeft);
             DrawTextAt(dc, 1000 + LabelTextWidth(dc, "2400") / 2 + 10, 1000, "50");
         },
         Nothing, 0, true},
        {"the same where the label keeps 1.6 mm from texts",
         [](Dc* dc) {
             SetTextAnchor(dc, TextAnchor::BaselineLeft);
             DrawTextAt(dc, 1000 + LabelTextWidth(dc, "2400") / 2 + 10, 1000, "50");
         },
         [](LabelRequest& r) { r.textGap = 1.6; }, 1, true},
    };
}

// The point of the TEXT entity of `text` as a device point of the page (DXF Y flipped back).
bool DxfTextPoint(const std::vector<SheetEntity>& all, const std::string& text, int* x, int* y) {
    for (const SheetEntity& e : all) {
        if (e.type != "TEXT" || e.Str(1) != text) continue;
        *x = static_cast<int>(std::lround(e.Real(11) * 10));
        *y = static_cast<int>(std::lround(gDraw.dxfSheetH - e.Real(21) * 10));
        return true;
    }
    return false;
}

// The point of the device's TextOut of `text`.
bool DeviceTextPoint(const RecordingDc& dc, const std::string& text, int* x, int* y) {
    for (const std::string& call : dc.CallsNamed("TextOut")) {
        char quoted[64];
        if (std::sscanf(call.c_str(), "TextOut %d %d %63[^\n]", x, y, quoted) == 3 &&
            std::string(quoted) == "\"" + text + "\"")
            return true;
    }
    return false;
}

class LabelPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPageState(1, true);
        ClearDocFlags();
        ClearUnplacedLabels();
    }
    void TearDown() override { ClearDocFlags(); }

    // Draws the small sheet and its label into a DXF file; the entities written.
    std::vector<SheetEntity> OnDxf(const SmallSheet& s, LabelResult* result) {
        const std::string path =
            OutputScratchDir("labels") + "/" + std::to_string(files_++) + ".DXF";
        OpenDxfFileAt(path, 1);
        {
            SheetLabels sheet(7, false);
            SetDxfLayer(LAYER_DIMENSION);
            s.holds(nullptr);
            LabelRequest r = Value2400();
            s.ask(r);
            *result = PlaceLabel(nullptr, r);
        }
        WriteDxfTrailer();
        return ReadDxfEntities(path);
    }

    // The same on the recording device, its fonts of height 25.
    void OnDevice(const SmallSheet& s, RecordingDc& dc, LabelResult* result) {
        SheetLabels sheet(7, false);
        FontScope font(&dc, 25);
        s.holds(&dc);
        LabelRequest r = Value2400();
        s.ask(r);
        *result = PlaceLabel(&dc, r);
    }

    // Draws a turned chain value (`drawValue`) into a DXF file under the choices given, after a
    // line across the sheet at `acrossY` where it is above 0; the entities written.
    template <class Draw>
    std::vector<SheetEntity> TurnedValueOnDxf(const char* name, int acrossY,
                                              const DimensionChoices& choices, Draw drawValue) {
        ClearUnplacedLabels();
        const std::string path =
            OutputScratchDir("labels") + "/" + name + std::to_string(files_++) + ".DXF";
        OpenDxfFileAt(path, 1);
        {
            SheetLabels sheet(1, false);
            SetDxfLayer(LAYER_TEXT);
            if (acrossY > 0) DrawLine(nullptr, 900, acrossY, 1100, acrossY);
            SetDxfLayer(LAYER_DIMENSION);
            gDraw.textAlign = DXF_ALIGN_CENTER;
            gDraw.textAngle = 90;
            PlacedDimensions placed(choices);
            drawValue();
            gDraw.textAngle = 0;
        }
        WriteDxfTrailer();
        return ReadDxfEntities(path);
    }

    int files_ = 0;
};

}  // namespace

TEST_F(LabelPlacement, EachLabelOfTheSmallSheetsTakesTheFirstClearPlaceOnBothRoads) {
    for (const SmallSheet& s : SmallSheets()) {
        SCOPED_TRACE(s.name);
        const LabelRequest expected = [&] {
            LabelRequest r = Value2400();
            s.ask(r);
            return r;
        }();
        const LabelText& at = expected.spots[static_cast<size_t>(s.spot)].texts[0];
        ClearDocFlags();
        LabelResult result;
        const std::vector<SheetEntity> all = OnDxf(s, &result);
        EXPECT_EQ(result.spot, s.spot) << "DXF";
        EXPECT_EQ(result.clear, s.clear) << "DXF";
        int x = 0, y = 0;
        ASSERT_TRUE(DxfTextPoint(all, "2400", &x, &y));
        EXPECT_EQ(x, at.x);
        EXPECT_EQ(y, at.y);

        ClearDocFlags();
        RecordingDc dc;
        OnDevice(s, dc, &result);
        EXPECT_EQ(result.spot, s.spot) << "device";
        EXPECT_EQ(result.clear, s.clear) << "device";
        ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
        EXPECT_EQ(x, at.x);
        EXPECT_EQ(y, at.y);
    }
}

TEST_F(LabelPlacement, ACrowdKeepsTheRulesPlaceAndIsRecordedForItsSheetUntilTheSheetIsDrawnAgain) {
    const std::vector<SmallSheet> sheets = SmallSheets();
    const auto found = std::find_if(sheets.begin(), sheets.end(), [](const SmallSheet& s) {
        return std::string(s.name) == "a crowd with no free room";
    });
    ASSERT_NE(found, sheets.end());
    const SmallSheet crowd = *found;
    LabelResult result;
    OnDxf(crowd, &result);
    const std::vector<UnplacedLabel> unplaced = UnplacedLabels();
    ASSERT_EQ(unplaced.size(), 1u);
    const UnplacedLabel& u = unplaced[0];
    EXPECT_EQ(u.sheet, 7);
    EXPECT_FALSE(u.productSet);
    EXPECT_EQ(u.text, "2400");
    EXPECT_EQ(u.at, (POINT{1000, 1000}));
    EXPECT_EQ(u.against, "line");
    // The same sheet drawn again clear of the crowd replaces its record.
    OnDxf(SmallSheets()[0], &result);
    EXPECT_TRUE(UnplacedLabels().empty());
}

TEST_F(LabelPlacement, ASpotWithItsLeaderDrawsTheLeaderOnItsLayerAndLeavesTheCallersState) {
    const std::string path = OutputScratchDir("labels") + "/leader.DXF";
    OpenDxfFileAt(path, 1);
    {
        SheetLabels sheet(1, false);
        DrawLine(nullptr, 900, 990, 1100, 990);  // blocks the rule's place
        SetDxfLayer(LAYER_BETON);
        SetDxfWidth(0.25f);
        gDraw.textAlign = DXF_ALIGN_RIGHT;
        LabelRequest r = Value2400();
        r.layer = LAYER_SETKA_T;
        r.lineLayer = LAYER_VYNOSKI;
        r.spots[1].lines = {LabelLine{1000, 1000, 1000, 1070}};
        EXPECT_EQ(PlaceLabel(nullptr, r).spot, 1);
        EXPECT_EQ(gDraw.dxfLayer, LAYER_BETON);
        EXPECT_FLOAT_EQ(gDraw.dxfWidth, 0.25f);
        EXPECT_EQ(gDraw.textAlign, DXF_ALIGN_RIGHT);
    }
    WriteDxfTrailer();
    const std::vector<SheetEntity> all = ReadDxfEntities(path);
    const std::vector<SheetEntity> texts = EntitiesOf(all, "TEXT", "Setka_T");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Str(72), "1");
    const std::vector<Seg> leader = LinesOf(all, "Vynoski");
    ASSERT_EQ(leader.size(), 1u);
    EXPECT_DOUBLE_EQ(leader[0].x1, 100.0);
    EXPECT_NEAR(leader[0].y1, (2920 - 1000) * 0.1, 1e-4);
    EXPECT_NEAR(leader[0].y2, (2920 - 1070) * 0.1, 1e-4);
    CheckDxfFiles({path});
}

TEST_F(LabelPlacement, DeferredLabelsSeeTheLinesDrawnAfterThemAndValuesGoFirst) {
    RecordingDc dc;
    SheetLabels sheet(1, false);
    FontScope font(&dc, 25);
    {
        DeferredLabels deferred(&dc);
        LabelRequest callout = Value2400();
        callout.texts = {"C2"};
        callout.order = LabelOrder::Callout;
        EXPECT_EQ(PlaceLabel(&dc, callout).spot, 0);  // waits
        LabelRequest value = Value2400();
        value.order = LabelOrder::Value;
        PlaceLabel(&dc, value);
        EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
        // A line drawn after both were offered: it takes the third place from both.
        DrawLine(&dc, 1300, 990, 1500, 990);
    }
    int x = 0, y = 0;
    ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
    EXPECT_EQ(y, 1000);  // the value, first, has the rule's place
    ASSERT_TRUE(DeviceTextPoint(dc, "C2", &x, &y));
    EXPECT_EQ(y, 1100);  // the callout the next one
    EXPECT_EQ(x, 1000);
}

// In a scope that keeps the rule's places, a label leaving its own keeps off those of the labels
// still waiting; in one that does not, the first label takes its next place and the one after it
// finds it there and moves on.
TEST_F(LabelPlacement, ADeferredLabelLeavingItsPlaceKeepsOffThePlacesOfThoseStillWaiting) {
    const struct {
        bool keep;
        POINT first, second;
    } cases[] = {{true, {1400, 1000}, {1000, 1100}}, {false, {1000, 1100}, {1400, 1000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep);
        RecordingDc dc;
        SheetLabels sheet(1, false);
        FontScope font(&dc, 25);
        {
            DeferredLabels deferred(&dc, c.keep);
            DrawLine(&dc, 900, 990, 1100, 990);  // blocks the first label's rule place
            LabelRequest first = Value2400();
            first.texts = {"12"};
            PlaceLabel(&dc, first);
            // The second's rule place is the first's next one.
            LabelRequest second = Value2400();
            second.texts = {"34"};
            second.spots.erase(second.spots.begin());
            PlaceLabel(&dc, second);
        }
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, "34", &x, &y));
        EXPECT_EQ((POINT{x, y}), c.second);
        ASSERT_TRUE(DeviceTextPoint(dc, "12", &x, &y));
        EXPECT_EQ((POINT{x, y}), c.first);
    }
}

TEST_F(LabelPlacement, ADeferredScopeLeftByAnExceptionDrawsNothing) {
    RecordingDc dc;
    SheetLabels sheet(1, false);
    try {
        DeferredLabels deferred(&dc);
        PlaceLabel(&dc, Value2400());
        throw 1;
    } catch (int) {
    }
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
    // The next scope starts empty.
    { DeferredLabels deferred(&dc); }
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
}

// The labels of one scope, of the next and those placed at once in between each keep their own
// texts and places, however many came before them and however long their texts were.
TEST_F(LabelPlacement, EachLabelKeepsItsOwnTextsAndPlacesFromScopeToScope) {
    RecordingDc dc;
    SheetLabels sheet(1, false);
    FontScope font(&dc, 25);
    const auto label = [](const std::string& text, int x, int y, LabelOrder order) {
        LabelRequest r;
        r.texts = {text};
        r.height = 25;
        r.order = order;
        r.spots = {TextSpot(x, y, TextAnchor::BaselineLeft),
                   TextSpot(x, y + 100, TextAnchor::BaselineLeft)};
        return r;
    };
    {
        DeferredLabels deferred(&dc);
        PlaceLabel(&dc, label("a long text of the first callout", 200, 300, LabelOrder::Callout));
        PlaceLabel(&dc, label("a mark", 200, 600, LabelOrder::Mark));
        LabelRequest now = label("N", 1500, 300, LabelOrder::Callout);
        now.now = true;
        EXPECT_EQ(PlaceLabel(&dc, now).spot, 0);
        EXPECT_EQ(dc.CallsNamed("TextOut").size(), 1u);  // the one placed at once
        deferred.Flush();
        EXPECT_EQ(dc.CallsNamed("TextOut").size(), 3u);
        // Offered after the flush, it finds the first callout where it wants to stand.
        PlaceLabel(&dc, label("7", 250, 300, LabelOrder::Value));
    }
    {
        DeferredLabels deferred(&dc);
        PlaceLabel(&dc, label("x", 1500, 900, LabelOrder::Value));
        PlaceLabel(&dc, label("yz", 1500, 1200, LabelOrder::Callout));
    }
    const struct {
        const char* text;
        POINT at;
    } expected[] = {{"a long text of the first callout", {200, 300}},
                    {"a mark", {200, 600}},
                    {"N", {1500, 300}},
                    {"7", {250, 400}},
                    {"x", {1500, 900}},
                    {"yz", {1500, 1200}}};
    EXPECT_EQ(dc.CallsNamed("TextOut").size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, e.text, &x, &y));
        EXPECT_EQ((POINT{x, y}), e.at);
    }
}

// A callout on leaders whose rule's place is taken moves its end, its texts and its shelf with
// it; the leaders still start on what they name. Placed at once or at the end of a scope alike.
TEST_F(LabelPlacement, ACalloutOnLeadersMovesItsEndWhereItsRulesPlaceIsTaken) {
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred" : "at once");
        RecordingDc dc;
        {
            SheetLabels sheet(1, false);
            FontScope font(&dc, 25);
            std::optional<DeferredLabels> scope;
            if (deferred) scope.emplace(&dc);
            DrawLine(&dc, 950, 985, 1200, 985);  // through the rule's text
            LeaderCallout c(&dc, 1000, 1000, 120);
            c.From(900, 1300);
            c.From(960, 1300);
            c.Text(1010, 995, "K1", TextAnchor::BaselineLeft);
            const LabelResult result = c.Place({POINT{0, -100}, POINT{0, 100}}, 0, 25);
            EXPECT_EQ(result.spot, deferred ? 0 : 1);
        }
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, "K1", &x, &y));
        EXPECT_EQ((POINT{x, y}), (POINT{1010, 895}));
        const std::vector<std::string> moves = dc.CallsNamed("MoveToEx");
        const std::vector<std::string> lines = dc.CallsNamed("LineTo");
        for (const char* call : {"MoveToEx 900 1300", "MoveToEx 960 1300", "MoveToEx 1000 900"})
            EXPECT_NE(std::find(moves.begin(), moves.end(), call), moves.end()) << call;
        for (const char* call : {"LineTo 1000 900", "LineTo 1120 900"})
            EXPECT_NE(std::find(lines.begin(), lines.end(), call), lines.end()) << call;
    }
}

// The title block a label keeps off is the one the sheet carries now: it follows the page and
// the title block's form from sheet to sheet.
TEST_F(LabelPlacement, TheTitleBlockKeptOffIsTheOneTheSheetCarriesNow) {
    const auto spotTaken = [](const RECT& page, bool titleBlock) {
        gDraw.page = page;
        gDoc.shtamp3 = titleBlock ? 1 : 0;
        SheetLabels sheet(1, false);
        LabelRequest r = Value2400();
        r.spots.insert(r.spots.begin(), TextSpot(1900, 2800, TextAnchor::BaselineCentre));
        return PlaceLabel(nullptr, r).spot;
    };
    const RECT a4 = gDraw.page;
    const RECT taller{a4.left, a4.top, a4.right, a4.bottom + 1000};
    EXPECT_EQ(spotTaken(a4, true), 1);      // in the title block
    EXPECT_EQ(spotTaken(taller, true), 0);  // the block has moved down with the page
    EXPECT_EQ(spotTaken(a4, true), 1);      // and back
    EXPECT_EQ(spotTaken(a4, false), 0);     // a sheet without it
    EXPECT_EQ(spotTaken(a4, true), 1);
    gDraw.page = a4;
}

// A DXF text is boxed in the justification and style it was written in, whatever they are by
// the time a label looks near it; a text that shows no character has no box.
TEST_F(LabelPlacement, ADxfTextIsBoxedInTheStyleItWasWrittenIn) {
    SheetLabels sheet(1, false);
    gDraw.textAlign = DXF_ALIGN_CENTER;
    gDraw.dxfTextHeight = 5.0;  // 50 units high
    DrawTextAt(nullptr, 1000, 1000, "TALL");
    gDraw.textAlign = DXF_ALIGN_LEFT;
    DrawTextAt(nullptr, 500, 600, "%%u");
    gDraw.dxfTextHeight = 1.0;  // changed since: a text now would be 10 high
    const auto spotTaken = [](int x, int y) {
        LabelRequest r;
        r.texts = {"x"};
        r.spots = {TextSpot(x, y, TextAnchor::BaselineCentre),
                   TextSpot(x, y + 400, TextAnchor::BaselineCentre)};
        return PlaceLabel(nullptr, r).spot;
    };
    EXPECT_EQ(spotTaken(1000, 960), 1);  // 40 units over the tall text's baseline: within it
    EXPECT_EQ(spotTaken(1000, 930), 0);  // 70 over it: clear above it
    EXPECT_EQ(spotTaken(1040, 975), 1);  // right of its centre, within its width
    EXPECT_EQ(spotTaken(510, 600), 0);   // where the text of no character stands
}

// The chords of an arc are those of its own start and sweep, whatever arcs came before it.
TEST_F(LabelPlacement, ALeaderKeepsOffTheChordsOfEachArcDrawnBeforeIt) {
    SheetLabels sheet(1, false);
    DrawArc(nullptr, 1000, 1000, 0, 360, 100);   // a whole circle
    DrawArc(nullptr, 1500, 1000, 0, 90, 100);    // a quarter, upper right
    DrawArc(nullptr, 1950, 1000, 180, 270, 50);  // a quarter, lower left
    const auto crosses = [](int x1, int y1, int x2, int y2) {
        LabelRequest r = Value2400();
        r.spots = {TextSpot(300, 300, TextAnchor::BaselineCentre)};
        r.spots[0].lines = {LabelLine{x1, y1, x2, y2}};
        r.spots[0].linesCrossNothing = true;
        return !LabelSpotClear(nullptr, r, 0);
    };
    // Each line meets its arc, if at all, 40 units off the arc's centre line, between the
    // chords' ends.
    EXPECT_TRUE(crosses(1050, 960, 1150, 960));     // the circle's upper right
    EXPECT_TRUE(crosses(850, 1040, 950, 1040));     // its lower left
    EXPECT_TRUE(crosses(1550, 960, 1650, 960));     // the upper right quarter
    EXPECT_FALSE(crosses(1550, 1040, 1650, 1040));  // below it, where it has no chord
    EXPECT_TRUE(crosses(1850, 1020, 1930, 1020));   // the lower left quarter
    EXPECT_FALSE(crosses(1850, 980, 1930, 980));    // above it
}

// A leader that may cross no chain may not end on one or lay its shelf along one either where
// it asks to keep off them; lines of the layers it may cross stay free to run along.
TEST_F(LabelPlacement, ALeaderKeptOffChainsNeitherEndsOnOneNorRunsAlongOne) {
    SheetLabels sheet(1, false);
    SetDxfLayer(LAYER_DIMENSION);
    DrawLine(nullptr, 0, 1000, 3000, 1000);  // a chain's dimension line
    SetDxfLayer(LAYER_BETON);
    DrawLine(nullptr, 0, 2000, 3000, 2000);  // a member's outline
    struct Case {
        const char* what;
        std::vector<LabelLine> lines;
        bool clearCrossingOnly, clearKeptOff;
    };
    const std::vector<Case> cases = {
        {"a shelf laid on the chain", {{700, 1400, 500, 1000}, {500, 1000, 900, 1000}}, true, false},
        {"a leader ending on the chain", {{700, 1400, 600, 1000}}, true, false},
        {"a leader ending 5 units short of it", {{700, 1400, 600, 1005}}, true, false},
        {"a leader across the chain", {{700, 1400, 600, 800}}, false, false},
        {"a shelf 100 units off the chain", {{700, 1400, 500, 1100}, {500, 1100, 900, 1100}},
         true, true},
        {"a shelf along the outline", {{700, 1600, 500, 2000}, {500, 2000, 900, 2000}}, true,
         true},
    };
    for (const Case& c : cases) {
        for (const int room : {0, 20}) {
            LabelRequest r = Value2400();
            r.spots = {TextSpot(300, 300, TextAnchor::BaselineCentre)};
            r.spots[0].lines = c.lines;
            r.spots[0].linesCrossNothing = true;
            r.spots[0].mayCross = ~(1u << LAYER_DIMENSION);
            r.spots[0].forbiddenRoom = room;
            EXPECT_EQ(LabelSpotClear(nullptr, r, 0), room ? c.clearKeptOff : c.clearCrossingOnly)
                << c.what << ", room " << room;
        }
    }
}

TEST_F(LabelPlacement, WithoutASheetTheRulesPlaceIsDrawn) {
    RecordingDc dc;
    DrawLine(&dc, 900, 990, 1100, 990);
    const LabelResult r = PlaceLabel(&dc, Value2400());
    EXPECT_EQ(r.spot, 0);
    int x = 0, y = 0;
    ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
    EXPECT_EQ(y, 1000);
}

TEST_F(LabelPlacement, ASpotOneStepSmallerFitsWhereTheLabelsOwnHeightDoesNot) {
    // On the device the smaller height measures smaller: between two texts 60 units apart only
    // the smaller "2400" fits.
    RecordingDc dc;
    SheetLabels sheet(1, false);
    FontScope font(&dc, 25);
    SetTextAnchor(&dc, TextAnchor::BaselineRight);
    DrawTextAt(&dc, 975, 1000, "1");
    SetTextAnchor(&dc, TextAnchor::BaselineLeft);
    DrawTextAt(&dc, 1025, 1000, "1");
    LabelRequest r = Value2400();
    r.spots.resize(1);
    LabelSpot smaller = r.spots[0];
    smaller.height = 15;
    r.spots.push_back(smaller);
    EXPECT_EQ(PlaceLabel(&dc, r).spot, 1);
    const std::vector<std::string> fonts = dc.CallsNamed("SelectFont");
    ASSERT_FALSE(fonts.empty());
    EXPECT_NE(fonts[fonts.size() - 2].find("SelectFont 15 "), std::string::npos) << fonts.back();
}

// ---- Callouts on a leader ----------------------------------------------------------------------

namespace {

// A callout on a bar at (1000, 1000): its leader up to the right, a shelf of 100, the position
// number above the shelf and the spacing below it.
Callout BarCallout() {
    Callout c;
    c.anchor = POINT{1000, 1000};
    c.lines = {LabelLine{1000, 1000, 1045, 955}, LabelLine{1045, 955, 1145, 955}};
    c.texts = {LabelText{1095, 946, TextAnchor::BaselineCentre},
               LabelText{1095, 996, TextAnchor::BaselineCentre}};
    return c;
}

}  // namespace

TEST(CalloutSpots, TurnTheShapeAboutItsAnchorSlideItAndLengthenItsLeader) {
    const std::vector<LabelSpot> spots = CalloutSpots(BarCallout(), {POINT{300, 0}});
    // Four shapes at two anchors, with leaders of one to four times the length.
    ASSERT_EQ(spots.size(), 4u * 2u * 4u);
    struct Expect {
        size_t spot;
        LabelLine leader, shelf;
        POINT mark, step;
    };
    const std::vector<Expect> expected = {
        // The rule's shape.
        {0, {1000, 1000, 1045, 955}, {1045, 955, 1145, 955}, {1095, 946}, {1095, 996}},
        // Turned along the shelf: to the left of the anchor.
        {1, {1000, 1000, 955, 955}, {955, 955, 855, 955}, {905, 946}, {905, 996}},
        // Turned across: the leader down, the texts keeping their side of the shelf.
        {2, {1000, 1000, 1045, 1045}, {1045, 1045, 1145, 1045}, {1095, 1036}, {1095, 1086}},
        // Both.
        {3, {1000, 1000, 955, 1045}, {955, 1045, 855, 1045}, {905, 1036}, {905, 1086}},
        // Slid along the bar.
        {4, {1300, 1000, 1345, 955}, {1345, 955, 1445, 955}, {1395, 946}, {1395, 996}},
        // The rule's shape with its leader twice as long.
        {8, {1000, 1000, 1090, 910}, {1090, 910, 1190, 910}, {1140, 901}, {1140, 951}},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.spot);
        const LabelSpot& s = spots[e.spot];
        ASSERT_EQ(s.lines.size(), 2u);
        ASSERT_EQ(s.texts.size(), 2u);
        const auto same = [](const LabelLine& a, const LabelLine& b) {
            return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
        };
        EXPECT_TRUE(same(s.lines[0], e.leader));
        EXPECT_TRUE(same(s.lines[1], e.shelf));
        EXPECT_EQ((POINT{s.texts[0].x, s.texts[0].y}), e.mark);
        EXPECT_EQ((POINT{s.texts[1].x, s.texts[1].y}), e.step);
    }
}

TEST_F(LabelPlacement, ACalloutOverALineTurnsToTheFreeSideWithItsLeader) {
    const std::string path = OutputScratchDir("labels") + "/callout.DXF";
    OpenDxfFileAt(path, 1);
    {
        SheetLabels sheet(1, false);
        SetDxfLayer(LAYER_BETON);
        DrawLine(nullptr, 1040, 900, 1160, 1010);  // a beam face through the rule's texts
        LabelRequest r;
        r.texts = {"12", W("шаг 200")};
        r.height = 45;
        r.layer = LAYER_DETAIL_T;
        r.lineLayer = LAYER_DETAIL_T;
        r.spots = CalloutSpots(BarCallout(), {});
        EXPECT_EQ(PlaceLabel(nullptr, r).spot, 1);
    }
    WriteDxfTrailer();
    const std::vector<SheetEntity> all = ReadDxfEntities(path);
    int x = 0, y = 0;
    ASSERT_TRUE(DxfTextPoint(all, W("шаг 200"), &x, &y));
    EXPECT_EQ((POINT{x, y}), (POINT{905, 996}));
    const std::vector<Seg> lines = LinesOf(all, "Detail_T");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].x2, 95.5, 1e-4);  // the leader to the left
    CheckDxfFiles({path});
}

// ---- Values of dimension segments --------------------------------------------------------------

// A segment drawn twice with its value (the common support of two spans) shows its value once,
// in one place: set beyond the segment's end the first time, it is written there again, not sent
// elsewhere by its own carried line.
TEST_F(LabelPlacement, AValueOverAnotherTextGoesToTheOtherSideOfItsLineOrBeyondItsEnd) {
    struct Case {
        const char* name;
        std::vector<POINT> texts;  // "9" at these points (left, baseline) before the segment
        int x, y;                  // where the value "3000" comes
        bool carried;              // with the dimension line carried on under it
        int passes = 1;            // how many times the segment is drawn
    };
    // The segment from x 1000 over 300 units at level 1000 (scale 100 units per metre, 3 m):
    // its value centred at (1150, 989), the other side's baseline at 1000 + 11 + 25.
    const std::vector<Case> cases = {
        {"nothing in the way", {}, 1150, 989, false},
        {"a text over the value", {{1150, 989}}, 1150, 1036, false},
        {"texts on both sides", {{1150, 989}, {1150, 1036}}, 1348, 989, true},
        {"texts on both sides, drawn twice", {{1150, 989}, {1150, 1036}}, 1348, 989, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            OutputScratchDir("labels") + "/dim" + std::to_string(files_++) + ".DXF";
        OpenDxfFileAt(path, 1);
        {
            SheetLabels sheet(1, false);
            SetDxfLayer(LAYER_TEXT);
            gDraw.textAlign = DXF_ALIGN_LEFT;
            for (const POINT& p : c.texts) DrawTextAt(nullptr, p.x, p.y, "9");
            SetDxfLayer(LAYER_DIMENSION);
            gDraw.textAlign = DXF_ALIGN_CENTER;
            PlacedDimensions placed;
            for (int pass = 0; pass < c.passes; ++pass)
                DrawDimH(nullptr, 1000, 1000, 0, 0, 3, 3000, 100, DIM_TEXT_CENTRED, 1);
        }
        WriteDxfTrailer();
        const std::vector<SheetEntity> all = ReadDxfEntities(path);
        int values = 0;
        for (const SheetEntity& e : EntitiesOf(all, "TEXT")) {
            if (e.Str(1) != "3000") continue;
            ++values;
            EXPECT_EQ(static_cast<int>(std::lround(e.Real(11) * 10)), c.x);
            EXPECT_EQ(static_cast<int>(std::lround(gDraw.dxfSheetH - e.Real(21) * 10)), c.y);
        }
        EXPECT_EQ(values, c.passes);
        // The dimension line of mode 0 and, beyond the end, its carrying on under the value.
        const std::vector<Seg> lines = LinesOf(all, "Dimension");
        const bool carried = std::any_of(lines.begin(), lines.end(), [](const Seg& s) {
            return std::fabs(s.y1 - s.y2) < 1e-6 && std::min(s.x1, s.x2) >= 129.9;
        });
        EXPECT_EQ(carried, c.carried);
        EXPECT_TRUE(UnplacedLabels().empty());
    }
}

// A value its rule writes over a long segment slides along it, staying over it, off a line that
// crosses it there; one its rule writes before its segment's start moves further out along its
// line, which is carried on under it; without these choices the first leaves its segment and the
// second finds no place.
// The segment from x 1000 over 1200 units at level 1000 (scale 100 units a metre, 12 m), its value
// "12000" centred at 1600 over it, or written before it at 1000 - 0.5 w; a line down through the
// value's place and across the line in each case.
TEST_F(LabelPlacement, AValueSlidesAlongItsSegmentOrOutAlongItsLineWhereTheChoicesLetIt) {
    struct Case {
        const char* name;
        int16_t mode;
        bool choose;
    };
    const Case cases[] = {
        {"over its segment, the choices given", DIM_TEXT_CENTRED, true},
        {"over its segment, without them", DIM_TEXT_CENTRED, false},
        {"before its segment, the choices given", DIM_TEXT_BEFORE, true},
        {"before its segment, without them", DIM_TEXT_BEFORE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearUnplacedLabels();
        const std::string path =
            OutputScratchDir("labels") + "/slide" + std::to_string(files_++) + ".DXF";
        OpenDxfFileAt(path, 1);
        const int w = static_cast<int>((5 + 1) * gDraw.textH1 * 0.4);  // the rule's width
        const int rule = c.mode == DIM_TEXT_CENTRED ? 1600 : 1000 - w / 2;
        {
            SheetLabels sheet(1, false);
            SetDxfLayer(LAYER_TEXT);
            DrawLine(nullptr, rule, 940, rule, 1060);
            SetDxfLayer(LAYER_DIMENSION);
            gDraw.textAlign = DXF_ALIGN_CENTER;
            DimensionChoices choices;
            choices.alongSegment = c.choose;
            choices.outward = c.choose;
            PlacedDimensions placed(choices);
            DrawDimH(nullptr, 1000, 1000, 0, 0, 12, 12000, 100, c.mode, 1);
        }
        WriteDxfTrailer();
        const std::vector<SheetEntity> all = ReadDxfEntities(path);
        int x = 0, y = 0;
        ASSERT_TRUE(DxfTextPoint(all, "12000", &x, &y));
        const int half = static_cast<int>(std::ceil(DxfTextWidth("12000", 25) / 2));
        if (!c.choose && c.mode == DIM_TEXT_CENTRED) {
            EXPECT_TRUE(x + half <= 1000 || x - half >= 2200) << x;  // off its segment
            continue;
        }
        if (!c.choose) {
            // The line runs through every other place too: it stays, recorded.
            EXPECT_EQ(x, rule);
            EXPECT_EQ(UnplacedLabels().size(), 1u);
            continue;
        }
        EXPECT_EQ(y, 989);  // on its own line still
        EXPECT_TRUE(x - half >= rule || x + half <= rule) << x;
        if (c.mode == DIM_TEXT_CENTRED) {
            EXPECT_GE(x - half, 1000);
            EXPECT_LE(x + half, 2200);
            EXPECT_LT(std::abs(x - rule), 2 * half);  // the nearer places first
        } else {
            EXPECT_LT(x, rule);
            // The line under it runs out to the text's far end.
            const std::vector<Seg> lines = LinesOf(all, "Dimension");
            const double farEnd = (x - half) * 0.1;
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const Seg& l) {
                return std::fabs(l.y1 - l.y2) < 1e-6 && std::fabs(std::min(l.x1, l.x2) - farEnd) < 0.2;
            }));
        }
    }
}

// A turned value its rule writes below a vertical segment's start moves further down along its
// line, which is carried on under it, off a line across its place; without the choice it finds
// no place there and stays, recorded. The segment at x 1000 from y 2000 up over 12 m (1200
// units); a line across the line through the value's place.
TEST_F(LabelPlacement, ATurnedValueBesideAVerticalSegmentMovesOutAlongItsLineWhereTheChoiceLetsIt) {
    int ruleY = 0;
    const auto draw = [&](bool across, bool choose) {
        DimensionChoices choices;
        choices.beyondEnds = false;  // not beyond the segment's other end
        choices.outwardVertical = choose;
        return TurnedValueOnDxf("downward", across ? ruleY : 0, choices, [] {
            DrawDimV(nullptr, 1000, 2000, 0, 0, 12, 12000, 100, DIM_TEXT_BEFORE, 1);
        });
    };
    int x = 0, y = 0;
    ASSERT_TRUE(DxfTextPoint(draw(false, false), "12000", &x, &y));
    ruleY = y;
    const int ruleX = x;
    ASSERT_GT(ruleY, 2000);  // below the segment's start
    {
        SCOPED_TRACE("without the choice");
        ASSERT_TRUE(DxfTextPoint(draw(true, false), "12000", &x, &y));
        EXPECT_EQ(y, ruleY);
        EXPECT_EQ(UnplacedLabels().size(), 1u);
    }
    {
        SCOPED_TRACE("the choice given");
        const std::vector<SheetEntity> all = draw(true, true);
        ASSERT_TRUE(DxfTextPoint(all, "12000", &x, &y));
        EXPECT_EQ(x, ruleX);  // on its own line still
        const int half = static_cast<int>(std::ceil(DxfTextWidth("12000", 25) / 2));
        EXPECT_GE(y - half, ruleY);  // clear of the line across
        EXPECT_TRUE(UnplacedLabels().empty());
        // The line under it runs down to the text's far end.
        const std::vector<Seg> lines = LinesOf(all, "Dimension");
        const double farEnd = (gDraw.dxfSheetH - (y + half)) * 0.1;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const Seg& l) {
            return std::fabs(l.x1 - l.x2) < 1e-6 && std::fabs(std::min(l.y1, l.y2) - farEnd) < 0.2;
        }));
    }
}

// A turned value its rule centres below a vertical segment's start but whose box, wider than the
// rule's allowance, reaches back over the start (as a coarse device rounds a short value onto
// it) still stands beside the segment: with a line across its place it moves further down along
// its line. The segment at x 1000 from y 2000 up over 2 mm.
TEST_F(LabelPlacement, AValueCentredBeyondAVerticalSegmentsEndMovesOutThoughItsBoxReachesTheEnd) {
    const char* text = "WWW";
    gDraw.textH1 = 25;  // the rule's allowance taken for the DXF text height
    const int half = static_cast<int>(std::ceil(DxfTextWidth(text, 25) / 2));
    const int allowance = static_cast<int>((std::strlen(text) + 1) * 25 * 0.4);
    ASSERT_GT(half, 0.7 * allowance);  // the box reaches over the segment's start
    int ruleY = 0;
    const auto draw = [&](bool across) {
        DimensionChoices choices;
        choices.beyondEnds = false;
        choices.outwardVertical = true;
        return TurnedValueOnDxf("reaching", across ? ruleY : 0, choices, [&] {
            DrawDimVText(nullptr, 1000, 2000, 0, 0, 20, text, 1, DIM_TEXT_BEFORE, 1);
        });
    };
    int x = 0, y = 0;
    ASSERT_TRUE(DxfTextPoint(draw(false), text, &x, &y));
    ruleY = y;
    ASSERT_GT(ruleY, 2000);            // centred below the segment's start
    ASSERT_LT(ruleY - half, 2000);     // its box over the start
    ASSERT_TRUE(DxfTextPoint(draw(true), text, &x, &y));
    EXPECT_EQ(x, 1000 - 25 / 4);       // on its own line still
    EXPECT_GE(y - half, ruleY);        // clear of the line across
    EXPECT_TRUE(UnplacedLabels().empty());
}

// A spot's thick lines are drawn as thick lines (in DXF polylines of the style's width), its bar
// dots as filled dots, both on the label's line layer; on a device the dots' brush is given
// back.
TEST_F(LabelPlacement, ASpotDrawsItsThickLinesAndItsBarDotsOnItsLineLayer) {
    LabelRequest r = Value2400();
    r.lineLayer = LAYER_KARKAS_T;
    r.lineStyle.dxfWidth = 0.5f;
    LabelLine thick{1000, 1010, 1000, 1060};
    thick.thick = true;
    r.spots[0].lines = {thick, LabelLine{1000, 1060, 1100, 1060}};
    r.spots[0].dots = {POINT{1000, 1060}};
    const std::string path = OutputScratchDir("labels") + "/thick.DXF";
    OpenDxfFileAt(path, 1);
    {
        SheetLabels sheet(1, false);
        EXPECT_EQ(PlaceLabel(nullptr, r).spot, 0);
    }
    WriteDxfTrailer();
    const std::vector<SheetEntity> all = ReadDxfEntities(path);
    ASSERT_EQ(EntitiesOf(all, "POLYLINE", "Karkas_T").size(), 1u);
    EXPECT_DOUBLE_EQ(EntitiesOf(all, "POLYLINE", "Karkas_T")[0].Real(40), 0.5);
    EXPECT_EQ(LinesOf(all, "Karkas_T").size(), 1u);
    const std::vector<SheetEntity> dots = EntitiesOf(all, "CIRCLE", "Karkas_T");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_NEAR(dots[0].Real(10), 100.0, 1e-6);
    CheckDxfFiles({path});

    RecordingDc dc;
    const DcBrush brush = dc.CurrentBrush();
    {
        SheetLabels sheet(1, false);
        FontScope font(&dc, 25);
        PlaceLabel(&dc, r);
    }
    EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 1u);
    EXPECT_EQ(dc.CurrentBrush(), brush);
}

// On a device a label is measured in its own font, whatever font the device holds when it is
// placed (a deferred label is placed after its caller's font is gone): a line 1.5 mm over the
// value's baseline runs through a value 2.5 mm high, not through one of 0.5 mm.
TEST_F(LabelPlacement, OnADeviceALabelIsMeasuredInItsOwnFont) {
    RecordingDc dc;
    SheetLabels sheet(1, false);
    DrawLine(&dc, 900, 985, 1100, 985);
    FontScope small(&dc, 5);
    EXPECT_EQ(PlaceLabel(&dc, Value2400()).spot, 1);
}

// A label on leaders from dots: its spot has a leader from each start to the end, the shelf from
// the end and its texts at their offsets from the end; mirrored, its shelf and texts turn about
// the end; moved, its end goes with the move and its starts too where it slides.
TEST(LeaderLabels, TheSpotMirrorAndMoveOfALabelOnLeaders) {
    LeaderLabel l;
    l.starts = {POINT{100, 200}, POINT{140, 210}};
    l.end = POINT{120, 150};
    l.shelf = 30;
    l.texts = {LabelText{5, -3, TextAnchor::BaselineLeft}};
    const LabelSpot s = LeaderSpot(l);
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0].x1, 100);
    EXPECT_EQ(s.lines[1].y1, 210);
    EXPECT_EQ(s.lines[1].x2, 120);
    EXPECT_EQ(s.lines[2].x1, 120);
    EXPECT_EQ(s.lines[2].x2, 150);
    ASSERT_EQ(s.dots.size(), 2u);
    EXPECT_EQ(s.texts[0].x, 125);
    EXPECT_EQ(s.texts[0].y, 147);
    l.dotted = false;
    EXPECT_TRUE(LeaderSpot(l).dots.empty());
    const LabelSpot m = LeaderSpot(MirroredLeader(l));
    EXPECT_EQ(m.lines[2].x2, 90);
    EXPECT_EQ(m.texts[0].x, 115);
    EXPECT_EQ(m.texts[0].anchor, TextAnchor::BaselineRight);
    const LabelSpot end = LeaderSpot(MovedLeader(l, 10, -20, false));
    EXPECT_EQ(end.lines[0].x1, 100);
    EXPECT_EQ(end.lines[0].x2, 130);
    EXPECT_EQ(end.texts[0].y, 127);
    const LabelSpot slid = LeaderSpot(MovedLeader(l, 10, 0, true));
    EXPECT_EQ(slid.lines[0].x1, 110);
    EXPECT_EQ(slid.lines[1].x1, 150);
}

TEST_F(LabelPlacement, WithoutTheScopeTheDimensionPrimitivesWriteWhatTheyAlwaysWrote) {
    // The entities written, their handles left out.
    const auto write = [&](bool placed) {
        std::vector<std::string> lines = CaptureDxf([&] {
            SheetLabels sheet(1, false);
            gDraw.textAlign = DXF_ALIGN_CENTER;
            DrawTextAt(nullptr, 1150, 989, "9");
            int32_t alternate = 1;
            if (placed) {
                PlacedDimensions scope;
                DrawDimHInt(nullptr, 1000, 1000, 0, 0, 3000, 100, 0, &alternate);
            } else {
                DrawDimHInt(nullptr, 1000, 1000, 0, 0, 3000, 100, 0, &alternate);
            }
        });
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == " 5") lines[i + 1].clear();
        return lines;
    };
    const std::vector<std::string> plain = write(false);
    const std::vector<std::string> placed = write(true);
    EXPECT_NE(plain, placed);
    // After the scope the primitives are plain again.
    EXPECT_EQ(write(false), plain);
}

// ---- Text boxes --------------------------------------------------------------------------------

TEST(SheetIndexBoxes, ADxfTextMeasuresByTheStrokeAdvancesWidthFactorAndObliquing) {
    ResetPageState(1, true);
    // "4000" at 2.5 mm: four digits of 20/21 of the height, times the width factor 0.7.
    EXPECT_NEAR(DxfTextWidth("4000", 25), 4 * 20.0 / 21 * 25 * 0.7, 1e-9);
    // A Cyrillic word: "шаг" is ш 26, а 19, г 15; blanks count.
    EXPECT_NEAR(DxfTextWidth(W("шаг 2"), 21), (26 + 19 + 15 + 16 + 20) * 0.7, 1e-9);
    // The escape of the diameter sign is one character.
    EXPECT_NEAR(DxfTextWidth("\\U+22058", 21), (22 + 20) * 0.7, 1e-9);
    // Centred at (1000, 1000): from 1000 - w/2 to 1000 + w/2 on the baseline, up 25, the top
    // leaning 25 tan 15° along.
    const double w = DxfTextWidth("4000", 25);
    const TextQuad q = TextQuadAt(nullptr, 1000, 1000, "4000", TextAnchor::BaselineCentre, 0);
    EXPECT_NEAR(q.x[0], 1000 - w / 2, 1e-9);
    EXPECT_NEAR(q.x[1], 1000 + w / 2, 1e-9);
    EXPECT_NEAR(q.y[0], 1000, 1e-9);
    EXPECT_NEAR(q.y[3], 975, 1e-9);
    EXPECT_NEAR(q.x[3] - q.x[0], 25 * std::tan(15 * 3.14159265358979 / 180), 1e-6);
    // Turned to read upward, left-justified: the baseline runs up the sheet, the text's top to
    // the left; blanks at the ends are left out of the box.
    const TextQuad up = TextQuadAt(nullptr, 500, 500, " 40 ", TextAnchor::BaselineLeft, 900);
    EXPECT_NEAR(up.x[0], 500, 1e-9);
    EXPECT_NEAR(up.y[0], 500 - 16.0 / 21 * 25 * 0.7, 1e-9);
    EXPECT_NEAR(up.y[1], 500 - 56.0 / 21 * 25 * 0.7, 1e-9);
    EXPECT_NEAR(up.Left(), 475, 1e-9);
}

TEST(SheetIndexBoxes, ADrawnDeviceTextTakesItsAlignmentEscapementAndAscent) {
    RecordingDc dc;
    FontScope font(&dc, 20, 900);  // characters 10 wide, ascent 16
    dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    const TextQuad q = DrawnTextQuad(&dc, 300, 400, "abc", 300, 400);
    // Reading upward, ending at the point: from y 430 up to 400, its top 16 to the left.
    EXPECT_NEAR(q.y[0], 430, 1e-9);
    EXPECT_NEAR(q.y[1], 400, 1e-9);
    EXPECT_NEAR(q.x[0], 300, 1e-9);
    EXPECT_NEAR(q.Left(), 284, 1e-9);
}

TEST(SheetIndexBoxes, TheGridFindsWhatPassesNearAPlaceAndLittleElse) {
    SheetIndex index;
    index.Clear(50, 0, 0, 4000, 3000);
    // A long diagonal across the sheet and ten thousand short lines far from the place.
    const int diagonal = index.AddLine(0, 0, 4000, 3000);
    for (int i = 0; i < 10000; ++i)
        index.AddLine(3000 + i % 100, 100 + i / 100, 3001 + i % 100, 100 + i / 100);
    const std::vector<int> near = index.Near(1990, 1480, 2010, 1520);
    EXPECT_EQ(near, std::vector<int>{diagonal});
    EXPECT_TRUE(index.Near(500, 2500, 520, 2520).empty());
}

// A query hands over each entry it finds once, in the order Near lists them, and stops at the
// first its caller answers for; a line is found where it passes, whichever way it runs and
// however much of it lies beyond the region.
TEST(SheetIndexBoxes, AQueryHandsOverEachEntryOnceAndStopsWhereItsCallerAnswers) {
    SheetIndex index;
    index.Clear(50, 0, 0, 4000, 3000);
    const struct {
        const char* name;
        double x1, y1, x2, y2;
        POINT on, off;  // a point it passes and one it does not
    } lines[] = {
        {"short, within one cell", 110, 110, 130, 120, {120, 115}, {300, 300}},
        {"down one column", 1010, 100, 1020, 2900, {1015, 1500}, {1200, 1500}},
        {"leftward across columns", 3900, 2000, 100, 2100, {2000, 2050}, {2000, 2300}},
        {"diagonal", 0, 3000, 4000, 0, {2000, 1500}, {2500, 2500}},
        {"from beyond the region", -3000, 500, 500, 500, {250, 500}, {250, 700}},
        {"wholly beyond it", 5000, 500, 6000, 500, {-1, -1}, {3990, 500}},
    };
    std::vector<int> ids;
    for (const auto& l : lines) ids.push_back(index.AddLine(l.x1, l.y1, l.x2, l.y2));
    TextQuad box;
    const double xs[4] = {1900, 2100, 2100, 1900}, ys[4] = {1520, 1520, 1480, 1480};
    std::copy(xs, xs + 4, box.x);
    std::copy(ys, ys + 4, box.y);
    const int text = index.AddText(box, "TEXT");
    for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].name);
        const auto found = [&](POINT p) {
            const std::vector<int> near = index.Near(p.x - 5, p.y - 5, p.x + 5, p.y + 5);
            return std::find(near.begin(), near.end(), ids[i]) != near.end();
        };
        if (lines[i].on.x >= 0) {
            EXPECT_TRUE(found(lines[i].on));
        }
        EXPECT_FALSE(found(lines[i].off));
    }
    const std::vector<int> near = index.Near(1500, 1000, 2500, 2200);
    ASSERT_EQ(near.size(), 3u);  // the diagonal, the leftward line and the text
    EXPECT_NE(std::find(near.begin(), near.end(), text), near.end());
    std::vector<int> handed;
    EXPECT_FALSE(index.FirstNear(1500, 1000, 2500, 2200, [&](int id) {
        handed.push_back(id);
        return false;
    }));
    EXPECT_EQ(handed, near);
    handed.clear();
    EXPECT_TRUE(index.FirstNear(1500, 1000, 2500, 2200, [&](int id) {
        handed.push_back(id);
        return handed.size() == 2;
    }));
    EXPECT_EQ(handed, std::vector<int>(near.begin(), near.begin() + 2));
    EXPECT_FALSE(index.FirstNear(5000, 5000, 6000, 6000, [](int) { return true; }));
    EXPECT_EQ(index.ValueOf(index.At(text)), "TEXT");
}

// An entry withdrawn is found nowhere, whether it was filed before or not, while the entries
// sharing its cells still are; filed again, it is found where it was, once.
TEST(SheetIndexBoxes, AWithdrawnEntryIsFoundNowhereUntilItIsFiledAgain) {
    SheetIndex index;
    index.Clear(50, 0, 0, 4000, 3000);
    const int a = index.AddLine(100, 100, 140, 120);
    const int b = index.AddLine(100, 110, 900, 110);  // across several cells, through a's
    TextQuad box;
    const double xs[4] = {90, 150, 150, 90}, ys[4] = {130, 130, 100, 100};
    std::copy(xs, xs + 4, box.x);
    std::copy(ys, ys + 4, box.y);
    const int text = index.AddText(box, "T");
    EXPECT_EQ(index.Near(80, 80, 160, 140).size(), 3u);
    const int late = index.AddLine(120, 90, 120, 140);  // not filed yet when withdrawn
    for (const int id : {b, late, b}) index.Withdraw(id);
    EXPECT_EQ(index.Near(80, 80, 160, 140), (std::vector<int>{text, a}));
    EXPECT_TRUE(index.Near(600, 100, 700, 120).empty());
    index.Refile(b);
    index.Refile(late);
    std::vector<int> near = index.Near(80, 80, 160, 140);
    std::sort(near.begin(), near.end());
    EXPECT_EQ(near, (std::vector<int>{a, b, text, late}));
    EXPECT_EQ(index.Near(600, 100, 700, 120), (std::vector<int>{b}));
    EXPECT_EQ(index.Size(), 4);
}

// A text's box from the advances of what it shows: blanks at its ends take room but are not in
// the box, escapes are the characters they stand for, and the box turns with the text's angle
// whatever the angle of the text measured before it.
TEST(SheetIndexBoxes, ATextsBoxLeavesOutItsEndBlanksAndTurnsWithItsAngle) {
    ResetPageState(1, true);
    const double unit = 25 * 0.7 / 21;  // a 21st of the capital height times the width factor
    const struct {
        const char* text;
        TextAnchor anchor;
        double from, to;  // along the baseline from the text's point
    } cases[] = {
        {"40", TextAnchor::BaselineLeft, 0, 40 * unit},
        {"  40", TextAnchor::BaselineLeft, 32 * unit, 72 * unit},
        {"40  ", TextAnchor::BaselineRight, -72 * unit, -32 * unit},
        {" 4 0 ", TextAnchor::BaselineCentre, -28 * unit, 28 * unit},
        {"%%c12", TextAnchor::BaselineLeft, 0, 62 * unit},
        {"%%u40%%u", TextAnchor::BaselineLeft, 0, 40 * unit},
        {"   ", TextAnchor::BaselineLeft, 48 * unit, 48 * unit},
    };
    for (const int angle : {0, 900, 0, 900, 0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(angle));
            const TextQuad q = TextQuadAt(nullptr, 1000, 1000, c.text, c.anchor, angle);
            if (angle == 0) {
                EXPECT_NEAR(q.x[0], 1000 + c.from, 1e-9);
                EXPECT_NEAR(q.x[1], 1000 + c.to, 1e-9);
                EXPECT_NEAR(q.y[1], 1000, 1e-9);
            } else {
                EXPECT_NEAR(q.y[0], 1000 - c.from, 1e-9);
                EXPECT_NEAR(q.y[1], 1000 - c.to, 1e-9);
                EXPECT_NEAR(q.x[1], 1000, 1e-9);
            }
        }
    }
    EXPECT_NEAR(DxfTextWidth(" 4 0 ", 21), 88 * 0.7, 1e-9);
}

TEST(SheetIndexBoxes, SegmentsAndBoxesMeetWhereTheyShareRoom) {
    TextQuad q;
    const double xs[4] = {0, 100, 100, 0}, ys[4] = {0, 0, -20, -20};
    for (int i = 0; i < 4; ++i) {
        q.x[i] = xs[i];
        q.y[i] = ys[i];
    }
    EXPECT_NEAR(SegmentInside(-50, -10, 150, -10, q), 100, 1e-9);
    EXPECT_NEAR(SegmentInside(50, 10, 50, -50, q), 20, 1e-9);
    EXPECT_EQ(SegmentInside(-50, 5, 150, 5, q), 0);
    TextQuad other = q;
    for (double& x : other.x) x += 99;
    EXPECT_TRUE(QuadsMeet(q, other));
    for (double& x : other.x) x += 2;
    EXPECT_FALSE(QuadsMeet(q, other));
    EXPECT_TRUE(QuadsMeet(q, q.Grown(0, 0)));
    EXPECT_FALSE(QuadsMeet(other, q.Grown(0.5, 0)));
    EXPECT_TRUE(QuadsMeet(other, q.Grown(1.5, 0)));
    // Two segments cross where both pass; touching at an end within the tolerance is not a
    // crossing, nor is running side by side.
    EXPECT_TRUE(SegmentsCross(0, 0, 10, 10, 0, 10, 10, 0, 0.5));
    EXPECT_FALSE(SegmentsCross(0, 0, 10, 0, 5, 0.2, 5, 10, 0.5));
    EXPECT_TRUE(SegmentsCross(0, 0, 10, 0, 5, -1, 5, 10, 0.5));
    EXPECT_FALSE(SegmentsCross(0, 0, 10, 0, 0, 1, 10, 1, 0.5));
    EXPECT_FALSE(SegmentsCross(0, 0, 10, 0, 12, -1, 12, 1, 0.5));
}

// ---- What the primitives tell
// --------------------------------------------------------------------

namespace {

// Counts what the primitives tell while it listens.
class CountingListener : public DrawnListener {
public:
    CountingListener() : previous_(SetDrawnListener(this)) {}
    ~CountingListener() override { SetDrawnListener(previous_); }
    void Line(Dc*, int, int, int, int) override { ++lines; }
    void Arc(float, float, float, float, float, float) override { ++arcs; }
    void Text(Dc*, int, int, const char*, int, int) override { ++texts; }
    int lines = 0, arcs = 0, texts = 0;

private:
    DrawnListener* previous_;
};

}  // namespace

TEST_F(LabelPlacement, EveryPrimitiveTellsWhatItDrawsOnceOnEveryRoad) {
    struct Case {
        const char* name;
        std::function<void(Dc*)> draw;
        int lines, arcs, texts;
    };
    const std::vector<Case> cases = {
        {"a line", [](Dc* dc) { DrawLine(dc, 0, 0, 10, 5); }, 1, 0, 0},
        {"a line of no length", [](Dc* dc) { DrawLine(dc, 3, 3, 3, 3); }, 0, 0, 0},
        {"a thick line", [](Dc* dc) { DrawLineThick(dc, 0, 0, 10, 5); }, 1, 0, 0},
        {"a rectangle", [](Dc* dc) { DrawRect(dc, 0, 0, 10, 5); }, 4, 0, 0},
        {"a thick rectangle", [](Dc* dc) { DrawRectThick(dc, 0, 0, 10, 5); }, 4, 0, 0},
        {"a text", [](Dc* dc) { DrawTextAt(dc, 0, 0, "12"); }, 0, 0, 1},
        {"an empty and a blank text",
         [](Dc* dc) {
             DrawTextAt(dc, 0, 0, "");
             DrawTextAt(dc, 0, 0, "  ");
         },
         0, 0, 0},
        {"an ellipse in a box", [](Dc* dc) { DrawEllipseBox(dc, 0, 0, 10, 7); }, 0, 1, 0},
        {"an arc, an elliptic arc and a circle",
         [](Dc* dc) {
             DrawArc(dc, 5, 5, 0, 90, 3);
             DrawEllipseArc(dc, 5, 5, 90, 270, 3, 2);
             DrawCircle(dc, 5, 5, 0, 360, 3);
         },
         0, 3, 0},
        {"a break line", [](Dc* dc) { DrawBreakV(dc, 0, 0, 30); }, 5, 0, 0},
        {"a painted polygon",
         [](Dc* dc) {
             const POINT p[3] = {{0, 0}, {10, 0}, {5, 5}};
             NoteDrawnPolygon(dc, p, 3);
         },
         3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CountingListener heard;
            CaptureDxf([&] { c.draw(nullptr); });
            EXPECT_EQ(heard.lines, c.lines) << "DXF";
            EXPECT_EQ(heard.arcs, c.arcs) << "DXF";
            EXPECT_EQ(heard.texts, c.texts) << "DXF";
        }
        RecordingDc dc;
        CountingListener heard;
        c.draw(&dc);
        EXPECT_EQ(heard.lines, c.lines) << "device";
        EXPECT_EQ(heard.arcs, c.arcs) << "device";
        EXPECT_EQ(heard.texts, c.texts) << "device";
    }
}

TEST_F(LabelPlacement, AValueBeyondAnEndOfItsSegmentKeepsToThatEnd) {
    struct Case {
        const char* name;
        bool vertical;               // "50" beyond the end of a vertical segment, else before the
                                     // start of a horizontal one
        std::vector<Seg> obstacles;  // lines drawn before the segment
        int x, y;                    // where the value comes
        bool clear;
    };
    // The segments from (1000, 1000) over 300 units (3 m at 100 units a metre), too long to
    // matter: "50" is 33 units wide at its foot, its top 7 units further along (the style leans
    // 15 degrees). Before the horizontal one's start the rule centres it at x 1000 - 54 / 2 (its
    // width taken as (2 + 1) x 45 x 0.4), 11 units over the line; further out its foot ends
    // 1.5 mm before the start (x 985); on the other side its baseline stands at 1000 + 11 + 25; a
    // text height further out its foot ends at x 960. Beyond the vertical one's end (y 700) the
    // rule centres it 0.75 x 54 above the end, further out its foot starts 1.5 mm above it.
    const std::vector<Case> cases = {
        {"nothing in the way", false, {}, 973, 989, true},
        {"a line through the rule's place", false, {{990, 950, 990, 1000}}, 968, 989, true},
        {"a line through both places over the line",
         false,
         {{960, 960, 960, 1000}},
         973,
         1036,
         true},
        {"a line on both sides", false, {{975, 960, 975, 1040}}, 943, 989, true},
        {"no room on either side: the rule's place, never beyond the other end",
         false,
         {{975, 960, 975, 1040}, {945, 960, 945, 1040}},
         973,
         989,
         false},
        {"beyond the end of a vertical segment", true, {{960, 642, 985, 642}}, 989, 668, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearUnplacedLabels();
        const std::string path =
            OutputScratchDir("labels") + "/out" + std::to_string(files_++) + ".DXF";
        OpenDxfFileAt(path, 1);
        {
            SheetLabels sheet(1, false);
            SetDxfLayer(LAYER_BETON);
            for (const Seg& o : c.obstacles)
                DrawLine(nullptr, static_cast<int>(o.x1), static_cast<int>(o.y1),
                         static_cast<int>(o.x2), static_cast<int>(o.y2));
            SetDxfLayer(LAYER_DIMENSION);
            gDraw.textAlign = DXF_ALIGN_CENTER;
            DimensionChoices choices;
            choices.keepToEnd = true;
            PlacedDimensions placed(choices);
            if (c.vertical) {
                gDraw.textAngle = 90;
                DrawDimV(nullptr, 1000, 1000, 0, 0, 3, 50, 100, DIM_TEXT_AFTER, 0);
                gDraw.textAngle = 0;
            } else {
                DrawDimH(nullptr, 1000, 1000, 0, 0, 3, 50, 100, DIM_TEXT_BEFORE, 0);
            }
        }
        WriteDxfTrailer();
        const std::vector<SheetEntity> all = ReadDxfEntities(path);
        int x = 0, y = 0;
        ASSERT_TRUE(DxfTextPoint(all, "50", &x, &y));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(UnplacedLabels().empty(), c.clear);
    }
}

TEST_F(LabelPlacement, ADeferredLabelIsMeasuredInItsOwnFontWhateverTheDeviceHoldsAtTheEnd) {
    RecordingDc dc;
    SheetLabels sheet(1, false);
    FontScope font(&dc, 25);
    // "7" 1 mm beyond the end of "2400" at its height of 25; at 80 the value would reach it.
    SetTextAnchor(&dc, TextAnchor::BaselineLeft);
    DrawTextAt(&dc, 1000 + LabelTextWidth(&dc, "2400") / 2 + 10, 1000, "7");
    DeferredLabels deferred(&dc);
    EXPECT_EQ(PlaceLabel(&dc, Value2400()).spot, 0);
    {
        FontScope larger(&dc, 80);
        deferred.Flush();
    }
    int x = 0, y = 0;
    ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 1000);
    EXPECT_TRUE(UnplacedLabels().empty());
}

// A label that finds none of its spots clear goes into free room on a leader from its anchor to
// the nearer end of the shelf under its text: nearby where there is room, else beside the box it
// is given; its leader crosses members but never a chain, and none crosses a text.
TEST_F(LabelPlacement, ALabelWithNoClearSpotGoesIntoFreeRoomOnALeader) {
    const POINT anchor{1000, 1040};
    struct Case {
        const char* name;
        std::function<void(Dc*)> holds;
        bool beside;  // the box of the members (700 .. 1500 each way) is given
        std::function<bool(int x, int y)> where;
    };
    // Members every 10 units from 700 to 1500 each way leave no room near the label.
    const auto hatch = [](Dc* dc) {
        SetDxfLayer(LAYER_BETON);
        for (int x = 700; x <= 1500; x += 10) DrawLine(dc, x, 700, x, 1500);
    };
    const Case cases[] = {
        {"a line through each of its spots: the nearest free place",
         [](Dc* dc) {
             DrawLine(dc, 900, 990, 1500, 990);
             DrawLine(dc, 900, 1090, 1100, 1090);
         },
         false,
         [](int x, int y) { return std::hypot(x - 1000, y - 1000) <= 4 * 25 + 1; }},
        {"no room nearby: beside the box, its leader across the members", hatch, true,
         [](int x, int y) { return x < 700 || x > 1500 || y < 700 || y > 1500 + 25; }},
        {"no room nearby and no box: the rule's place stays", hatch, false,
         [](int x, int y) { return x == 1000 && y == 1000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDocFlags();
        RecordingDc dc;
        LabelResult result;
        {
            SheetLabels sheet(7, false);
            FontScope font(&dc, 25);
            c.holds(&dc);
            SetDxfLayer(LAYER_DIMENSION);
            LabelRequest r = Value2400();
            r.freeRoom.anchor = anchor;
            r.freeRoom.reach = 4 * 25;
            if (c.beside) r.freeRoom.beside = RECT{700, 700, 1500, 1500};
            r.freeRoom.mayCross = ~((1u << LAYER_DIMENSION) | kLeaderLayers);
            // The device holds a larger font when the label comes: it is measured in its own.
            FontScope larger(&dc, 60);
            result = PlaceLabel(&dc, r);
        }
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
        EXPECT_TRUE(c.where(x, y)) << x << " " << y;
        const bool moved = x != 1000 || y != 1000;
        EXPECT_EQ(result.clear, moved);
        if (!moved) continue;
        EXPECT_EQ(result.spot, 3);
        // The shelf under the text, a little below its baseline, and the leader to its nearer end.
        const std::vector<Seg> lines = DeviceLines(dc.Calls());
        const auto shelf = std::find_if(lines.begin(), lines.end(), [&](const Seg& s) {
            return s.y1 == s.y2 && s.y1 > y && s.y1 <= y + 10 && std::abs((s.x1 + s.x2) / 2 - x) <= 2;
        });
        ASSERT_NE(shelf, lines.end());
        const int width = [&] {
            FontScope own(&dc, 25);
            return LabelTextWidth(&dc, "2400");
        }();
        EXPECT_NEAR(std::abs(shelf->x2 - shelf->x1), width, 2);
        const double nearer = std::abs(shelf->x1 - anchor.x) <= std::abs(shelf->x2 - anchor.x)
                                  ? shelf->x1
                                  : shelf->x2;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const Seg& s) {
            return s.x1 == anchor.x && s.y1 == anchor.y && s.x2 == nearer && s.y2 == shelf->y1;
        }));
    }
}

namespace {

// A value of `text` whose spots hang by the middle of their baselines at the points, in order.
LabelRequest ValueAt(const char* text, const std::vector<POINT>& at) {
    LabelRequest r = Value2400();
    r.texts = {text};
    r.spots.clear();
    for (const POINT& p : at) r.spots.push_back(TextSpot(p.x, p.y, TextAnchor::BaselineCentre));
    return r;
}

// Draws what `draw` draws (lines, then labels) on a sheet in a scope that keeps the rule places
// and, with `repair`, repairs the blocked labels, on a recording device and into a DXF file, in
// text height 25; checks that each text is written once, at its point, and that after each road
// "34" alone is recorded, struck by a line at its point, where `struck`, else nothing.
void ExpectWrittenAt(bool repair, const std::function<void(Dc*)>& draw,
                     const std::vector<std::pair<const char*, POINT>>& expected, bool struck,
                     const std::string& file) {
    const auto recorded = [&]() {
        const std::vector<UnplacedLabel> unplaced = UnplacedLabels();
        ClearUnplacedLabels();
        if (!struck) return unplaced.empty();
        const auto at = std::find_if(expected.begin(), expected.end(),
                                     [](const auto& e) { return std::string(e.first) == "34"; });
        return at != expected.end() && unplaced.size() == 1 && unplaced[0].text == "34" &&
               unplaced[0].at == at->second && unplaced[0].against == "line";
    };
    const auto drawn = [&](Dc* dc) {
        SheetLabels sheet(7, false);
        FontScope font(dc, 25);
        DeferredLabels deferred(dc, true, repair);
        draw(dc);
    };
    {
        RecordingDc dc;
        drawn(&dc);
        EXPECT_EQ(dc.CallsNamed("TextOut").size(), expected.size());
        for (const auto& [text, at] : expected) {
            int x = 0, y = 0;
            ASSERT_TRUE(DeviceTextPoint(dc, text, &x, &y)) << text;
            EXPECT_EQ((POINT{x, y}), at) << text;
        }
        EXPECT_TRUE(recorded()) << "device";
    }
    const std::string path = OutputScratchDir("labels") + "/" + file;
    OpenDxfFileAt(path, 1);
    drawn(nullptr);
    WriteDxfTrailer();
    const std::vector<SheetEntity> texts = EntitiesOf(ReadDxfEntities(path), "TEXT");
    ASSERT_EQ(texts.size(), expected.size());
    for (const auto& [text, at] : expected) {
        SCOPED_TRACE(text);
        const auto t = std::find_if(texts.begin(), texts.end(),
                                    [&](const SheetEntity& e) { return e.Str(1) == text; });
        ASSERT_NE(t, texts.end());
        EXPECT_NEAR(t->Real(11), at.x * 0.1, 1e-4);
        EXPECT_NEAR(t->Real(21), (2920 - at.y) * 0.1, 1e-4);
    }
    EXPECT_TRUE(recorded()) << "DXF";
    CheckDxfFiles({path});
}

}  // namespace

// Two labels fence each other in: "12" finds its rule's place struck and takes its second spot,
// the one clear place of "34", whose rule's place is struck too. In a scope that repairs blocked
// labels "34" takes that spot and "12" moves on to its third; where "12" has no third, nothing
// is repaired: both stand as they were, "34" struck at its rule's place and recorded. Alike on
// a device and in DXF, each text written once.
TEST_F(LabelPlacement, ABlockedLabelMovesTheOneFencingItInWhereBothThenStandClear) {
    const struct {
        const char* name;
        bool repair;
        bool third;  // "12" has a third spot
        POINT twelve, thirtyFour;
        bool recorded;
    } cases[] = {
        {"without repair", false, true, {1000, 1100}, {1000, 1300}, true},
        {"repaired", true, true, {1400, 1000}, {1000, 1100}, false},
        {"no other clear place for the one fencing it in", true, false, {1000, 1100},
         {1000, 1300}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto draw = [&](Dc* dc) {
            SetDxfLayer(LAYER_BETON);
            DrawLine(dc, 900, 990, 1100, 990);    // through the rule's place of "12"
            DrawLine(dc, 900, 1290, 1100, 1290);  // and through that of "34"
            SetDxfLayer(LAYER_DIMENSION);
            LabelRequest first = Value2400();  // (1000, 1000), (1000, 1100), (1400, 1000)
            first.texts = {"12"};
            if (!c.third) first.spots.resize(2);
            PlaceLabel(dc, first);
            LabelRequest second = Value2400();
            second.texts = {"34"};
            second.spots = {TextSpot(1000, 1300, TextAnchor::BaselineCentre),
                            TextSpot(1000, 1100, TextAnchor::BaselineCentre)};
            PlaceLabel(dc, second);
        };
        ExpectWrittenAt(c.repair, draw, {{"12", c.twelve}, {"34", c.thirtyFour}}, c.recorded,
                        "fenced.DXF");
    }
}

// Two labels fence a third in together: "12" and "56", struck at their rule's places, take their
// second spots left and right of (1000, 1100), the one clear place of "34", each reaching into
// it; taken out one at a time neither frees it. In a scope that repairs blocked labels both move
// aside at once to their third spots and "34" takes that place; where "56" has no third, all
// three stand as they were settled, "34" struck at its rule's place and recorded.
TEST_F(LabelPlacement, ABlockedLabelMovesTheTwoFencingItInTogether) {
    struct Case {
        const char* name;
        bool repair;
        bool third;  // "56" has a third spot
        POINT twelve, thirtyFour, fiftySix;
        bool recorded;
    };
    const POINT struck[] = {{975, 1100}, {1000, 1300}, {1025, 1100}};
    for (const Case& c :
         {Case{"without repair", false, true, struck[0], struck[1], struck[2], true},
          Case{"repaired", true, true, {1400, 1000}, {1000, 1100}, {1400, 1300}, false},
          Case{"no other clear place for one of them", true, false, struck[0], struck[1], struck[2],
               true}}) {
        SCOPED_TRACE(c.name);
        const auto draw = [&](Dc* dc) {
            SetDxfLayer(LAYER_BETON);
            // A member's edge through the rule's place of each: "12", "56" and "34".
            for (const POINT& rule : {POINT{1000, 1000}, POINT{1600, 1000}, POINT{1000, 1300}})
                DrawLine(dc, rule.x - 100, rule.y - 10, rule.x + 100, rule.y - 10);
            SetDxfLayer(LAYER_DIMENSION);
            PlaceLabel(dc, ValueAt("12", {{1000, 1000}, {975, 1100}, {1400, 1000}}));
            std::vector<POINT> fiftySix = {{1600, 1000}, {1025, 1100}, {1400, 1300}};
            if (!c.third) fiftySix.resize(2);
            PlaceLabel(dc, ValueAt("56", fiftySix));
            PlaceLabel(dc, ValueAt("34", {{1000, 1300}, {1000, 1100}}));
        };
        ExpectWrittenAt(c.repair, draw,
                        {{"12", c.twelve}, {"34", c.thirtyFour}, {"56", c.fiftySix}}, c.recorded,
                        "fenced_by_two.DXF");
    }
}

// A label repaired may leave room for one met before it: "12", struck at its rule's place, finds
// its second spot (1000, 1320) against the rule's place of "34", which is struck too and whose
// second spot "56" holds. "34" is repaired ("56" moves on to its second spot) and leaves its
// rule's place; the repair then looks again, and "12" takes the room it left. Nothing stays
// recorded.
TEST_F(LabelPlacement, ALabelRepairedLeavesRoomForOneMetBeforeIt) {
    const auto draw = [](Dc* dc) {
        SetDxfLayer(LAYER_BETON);
        DrawLine(dc, 900, 990, 1100, 990);    // through the rule's place of "12"
        DrawLine(dc, 900, 1280, 1100, 1280);  // and of "34", above the second spot of "12"
        SetDxfLayer(LAYER_DIMENSION);
        PlaceLabel(dc, ValueAt("12", {{1000, 1000}, {1000, 1320}}));
        PlaceLabel(dc, ValueAt("56", {{1400, 1300}, {1400, 1600}}));
        PlaceLabel(dc, ValueAt("34", {{1000, 1300}, {1400, 1300}}));
    };
    ExpectWrittenAt(true, draw, {{"12", {1000, 1320}}, {"34", {1400, 1300}}, {"56", {1400, 1600}}},
                    false, "room_left.DXF");
}

// A label moved aside may go beside its box on a leader, as one finding no room nearby does:
// "12", struck at its rule's place, takes its second spot, the one clear place of "34"; it has no
// third and no room nearby, but the room beside the box of what it names (900 .. 1100 across,
// 950 .. 1350 down). Repaired, "34" takes that spot and "12" stands beside the box on a leader
// from its anchor; nothing is recorded.
TEST_F(LabelPlacement, ALabelMovedAsideMayGoBesideItsBox) {
    RecordingDc dc;
    const RECT box{900, 950, 1100, 1350};
    {
        SheetLabels sheet(7, false);
        FontScope font(&dc, 25);
        DeferredLabels deferred(&dc, true, true);
        SetDxfLayer(LAYER_BETON);
        DrawLine(&dc, 900, 990, 1100, 990);    // through the rule's place of "12"
        DrawLine(&dc, 900, 1290, 1100, 1290);  // and through that of "34"
        SetDxfLayer(LAYER_DIMENSION);
        LabelRequest first = Value2400();
        first.texts = {"12"};
        first.spots.resize(2);  // (1000, 1000), (1000, 1100)
        first.freeRoom.anchor = POINT{1000, 1040};
        first.freeRoom.beside = box;
        first.freeRoom.mayCross = ~((1u << LAYER_DIMENSION) | kLeaderLayers);
        PlaceLabel(&dc, first);
        LabelRequest second = Value2400();
        second.texts = {"34"};
        second.spots = {TextSpot(1000, 1300, TextAnchor::BaselineCentre),
                        TextSpot(1000, 1100, TextAnchor::BaselineCentre)};
        PlaceLabel(&dc, second);
    }
    EXPECT_TRUE(UnplacedLabels().empty());
    ClearUnplacedLabels();
    EXPECT_EQ(dc.CallsNamed("TextOut").size(), 2u);
    int x = 0, y = 0;
    ASSERT_TRUE(DeviceTextPoint(dc, "34", &x, &y));
    EXPECT_EQ((POINT{x, y}), (POINT{1000, 1100}));
    ASSERT_TRUE(DeviceTextPoint(dc, "12", &x, &y));
    EXPECT_TRUE(x < box.left || x > box.right || y < box.top || y - 25 > box.bottom)
        << x << " " << y;
    const std::vector<Seg> lines = DeviceLines(dc.Calls());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const Seg& s) { return s.x1 == 1000 && s.y1 == 1040; }));
}

// In a scope that keeps the rule's places, a label that looks for free room after the others
// leaves the place another label finds among its own spots to that label: "12" is struck at its
// one spot and its nearest free room, just above it, is the second spot of "34", whose rule's
// place is struck too. Looking at once, "12" takes that room and "34" stays struck.
TEST_F(LabelPlacement, ALabelLookingForFreeRoomAfterTheOthersLeavesThemTheirOwnSpots) {
    const struct {
        bool afterOthers;
        bool secondClear;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.afterOthers);
        RecordingDc dc;
        {
            SheetLabels sheet(7, false);
            FontScope font(&dc, 25);
            DeferredLabels deferred(&dc, true);
            SetDxfLayer(LAYER_BETON);
            DrawLine(&dc, 900, 990, 1100, 990);
            DrawLine(&dc, 1300, 965, 1500, 965);
            SetDxfLayer(LAYER_DIMENSION);
            LabelRequest first = Value2400();
            first.texts = {"12"};
            first.spots.resize(1);
            first.freeRoom.anchor = POINT{1000, 1040};
            first.freeRoom.reach = 4 * 25;
            first.freeRoom.mayCross = ~((1u << LAYER_DIMENSION) | kLeaderLayers);
            first.freeRoom.afterOthers = c.afterOthers;
            PlaceLabel(&dc, first);
            LabelRequest second = Value2400();
            second.texts = {"34"};
            second.spots = {TextSpot(1400, 975, TextAnchor::BaselineCentre),
                            TextSpot(1000, 975, TextAnchor::BaselineCentre)};
            PlaceLabel(&dc, second);
        }
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, "34", &x, &y));
        EXPECT_EQ((POINT{x, y}), (c.secondClear ? POINT{1000, 975} : POINT{1400, 975}));
        ASSERT_TRUE(DeviceTextPoint(dc, "12", &x, &y));
        EXPECT_NE((POINT{x, y}), (POINT{1000, 1000}));  // in free room either way
        if (c.afterOthers) {
            EXPECT_NE((POINT{x, y}), (POINT{1000, 975}));
        } else {
            EXPECT_EQ((POINT{x, y}), (POINT{1000, 975}));
        }
        const std::vector<UnplacedLabel> unplaced = UnplacedLabels();
        EXPECT_EQ(unplaced.size(), c.secondClear ? 0u : 1u);
        ClearUnplacedLabels();
    }
}

namespace {

// Members every 10 units from 700 to 1500 each way, which leave no room near a label there.
void DrawMembersBox(Dc* dc) {
    SetDxfLayer(LAYER_BETON);
    for (int x = 700; x <= 1500; x += 10) DrawLine(dc, x, 700, x, 1500);
}

// On a sheet of its own, the members, then what `more` draws and places; the sheet's labels are
// placed when it ends.
void OnMembersSheet(Dc* dc, const std::function<void()>& more) {
    SheetLabels sheet(7, false);
    FontScope font(dc, 25);
    DrawMembersBox(dc);
    more();
}

// The label "2400" anchored at `anchor` among those members, which may go beside their box on a
// leader that crosses members but no chain or leader.
LabelRequest Value2400BesideMembers(POINT anchor) {
    LabelRequest r = Value2400();
    r.freeRoom.anchor = anchor;
    r.freeRoom.beside = RECT{700, 700, 1500, 1500};
    r.freeRoom.mayCross = ~((1u << LAYER_DIMENSION) | kLeaderLayers);
    return r;
}

// The work of placing `labels` labels of one kind at once on a plan crowded with members in and
// around its box, as far as a label looks beside it: none finds a place, each stands at its
// rule's, recorded as unplaced.
PlacementWork CrowdedPlanWork(int labels) {
    ClearUnplacedLabels();
    ResetPlacementWork();
    RecordingDc dc;
    {
        SheetLabels sheet(7, false);
        FontScope font(&dc, 25);
        SetDxfLayer(LAYER_BETON);
        for (int x = 0; x <= 2700; x += 10) DrawLine(&dc, x, 0, x, 2700);
        for (int k = 0; k < labels; ++k) {
            LabelRequest r = Value2400BesideMembers(POINT{1000, 800 + 60 * k});
            for (LabelSpot& s : r.spots) s = Shifted(s, 0, 60 * k - 200);
            EXPECT_FALSE(PlaceLabel(&dc, r).clear);
        }
    }
    EXPECT_EQ(UnplacedLabels().size(), static_cast<size_t>(labels));
    EXPECT_EQ(dc.CallsNamed("TextOut").size(), static_cast<size_t>(labels));
    return PlacementWorkDone();
}

}  // namespace

// A chain between the label and the free room beside its box: the leader goes round to another
// side rather than across the chain's line.
TEST_F(LabelPlacement, ALeaderIntoFreeRoomNeverCrossesAChain) {
    RecordingDc dc;
    OnMembersSheet(&dc, [&] {
        // Chains close the box on the left, above and below: only its right side is open.
        SetDxfLayer(LAYER_DIMENSION);
        DrawLine(&dc, 620, 650, 620, 1550);
        DrawLine(&dc, 620, 650, 2500, 650);
        DrawLine(&dc, 620, 1550, 2500, 1550);
        EXPECT_TRUE(PlaceLabel(&dc, Value2400BesideMembers(POINT{900, 1000})).clear);
    });
    int x = 0, y = 0;
    ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
    EXPECT_GT(x, 1500);
    EXPECT_GT(y, 650);
    EXPECT_LT(y, 1550);
}

// A leader into free room that may pass over chains crosses an outer chain's line plainly, well
// clear of its ends and ticks, to the room beyond it; a chain whose line is all ticks and ends
// near any crossing stays closed, and the leader goes round to the open side.
TEST_F(LabelPlacement, ALeaderIntoFreeRoomCrossesAChainOnlyPlainly) {
    struct Case {
        const char* name;
        bool ticked;  // the chains in ticked pieces shorter than twice the room a crossing keeps
        bool left;    // the label goes beyond the left chain (else to the open right side)
    };
    const Case cases[] = {
        {"one long segment on the left: crossed, the label beyond it", false, true},
        {"chains of short ticked pieces: the open right side", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearUnplacedLabels();
        RecordingDc dc;
        const int mm = std::max(1, static_cast<int>(gDraw.unitsPerMm));
        OnMembersSheet(&dc, [&] {
            SetDxfLayer(LAYER_DIMENSION);
            // Chains on the left, above and below the box: its right side is open.
            const auto chain = [&](int x1, int y1, int x2, int y2) {
                if (!c.ticked) {
                    DrawLine(&dc, x1, y1, x2, y2);
                    return;
                }
                const int piece = 3 * mm / 2;
                const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1)) / piece;
                for (int k = 0; k < n; ++k) {
                    const int ax = x1 + (x2 - x1) * k / n, ay = y1 + (y2 - y1) * k / n;
                    const int bx = x1 + (x2 - x1) * (k + 1) / n, by = y1 + (y2 - y1) * (k + 1) / n;
                    DrawLine(&dc, ax, ay, bx, by);
                    DrawLine(&dc, ax - 5, ay + 5, ax + 5, ay - 5);
                }
            };
            chain(620, 650, 620, 1550);
            chain(620, 650, 2500, 650);
            chain(620, 1550, 2500, 1550);
            LabelRequest r = Value2400BesideMembers(POINT{900, 1000});
            r.freeRoom.crossChains = true;
            EXPECT_TRUE(PlaceLabel(&dc, r).clear);
        });
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
        if (c.left) {
            EXPECT_LT(x, 620);
            // The leader from the anchor crosses the chain's line a millimetre or more from its
            // ends, at a clear angle.
            const std::vector<Seg> lines = DeviceLines(dc.Calls());
            const auto leader = std::find_if(lines.begin(), lines.end(), [](const Seg& s) {
                return s.x1 == 900 && s.y1 == 1000;
            });
            ASSERT_NE(leader, lines.end());
            ASSERT_LT(leader->x2, 620);
            const double t = (620.0 - leader->x1) / (leader->x2 - leader->x1);
            const double at = leader->y1 + t * (leader->y2 - leader->y1);
            EXPECT_GE(at, 650 + mm);
            EXPECT_LE(at, 1550 - mm);
            EXPECT_GE(std::abs(leader->x2 - leader->x1), std::abs(leader->y2 - leader->y1) / 2);
        } else {
            EXPECT_GT(x, 1500);
        }
        EXPECT_GT(y, 650);
        EXPECT_LT(y, 1550);
    }
}

// A body set beside the box right at a chain's level beyond the chain's end reads as the chain's
// value: a label that keeps off a chain's level stands above or below it there instead.
TEST_F(LabelPlacement, ALabelBesideTheBoxKeepsOffAChainsLevelCarriedOn) {
    struct Case {
        const char* name;
        int reach;
        bool onLevel;  // the body's box meets the chain's level carried on
    };
    const Case cases[] = {{"asked to keep off: above or below the level", 125, false},
                          {"not asked: the nearest place, on the level", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearUnplacedLabels();
        RecordingDc dc;
        OnMembersSheet(&dc, [&] {
            // A chain's line over the box ending at its right side, at the anchor's level.
            SetDxfLayer(LAYER_DIMENSION);
            DrawLine(&dc, 700, 1480, 1500, 1480);
            LabelRequest r = Value2400BesideMembers(POINT{1490, 1470});
            r.freeRoom.chainLevelReach = c.reach;
            EXPECT_TRUE(PlaceLabel(&dc, r).clear);
        });
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
        EXPECT_GT(x, 1500);
        const bool onLevel = y - 25 <= 1480 && y + 8 >= 1480;
        EXPECT_EQ(onLevel, c.onLevel) << x << " " << y;
    }
}

// A clear pocket among the members lies just beyond a chain's line from the anchor. A leader that
// may cross chains on its way nearby takes the pocket across that line; one that may cross them
// only on its way beside the box keeps off the chain nearby and goes beside the box.
TEST_F(LabelPlacement, ALeaderCrossesAChainNearbyOnlyWhereAskedTo) {
    struct Case {
        const char* name;
        bool nearby;    // FreeRoom::crossChainsNearby
        bool inPocket;  // the label stands in the pocket (else beside the box)
    };
    const Case cases[] = {{"crossing nearby too: the pocket", true, true},
                          {"crossing beside the box only: beside it", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearUnplacedLabels();
        RecordingDc dc;
        {
            SheetLabels sheet(7, false);
            FontScope font(&dc, 25);
            // The members, but for the pocket right of the anchor.
            SetDxfLayer(LAYER_BETON);
            for (int x = 700; x <= 1500; x += 10) {
                if (x > 1000 && x < 1250) {
                    DrawLine(&dc, x, 700, x, 900);
                    DrawLine(&dc, x, 1100, x, 1500);
                } else {
                    DrawLine(&dc, x, 700, x, 1500);
                }
            }
            // The chain's line between the anchor and the pocket.
            SetDxfLayer(LAYER_DIMENSION);
            DrawLine(&dc, 980, 800, 980, 1200);
            LabelRequest r = Value2400BesideMembers(POINT{900, 1000});
            r.freeRoom.reach = 300;
            r.freeRoom.crossChains = true;
            r.freeRoom.crossChainsNearby = c.nearby;
            EXPECT_TRUE(PlaceLabel(&dc, r).clear);
        }
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
        const bool inPocket = x > 1000 && x < 1250 && y > 900 && y < 1100;
        EXPECT_EQ(inPocket, c.inPocket) << x << " " << y;
        // Beside the box: the text's baseline on or above its top, or clear of its other sides.
        if (!c.inPocket) {
            EXPECT_TRUE(x < 700 || x > 1500 || y <= 700 || y > 1500) << x << " " << y;
        }
    }
}

// An anchor fenced in by other labels' leaders lets no leader out; the label then leaves from a
// further anchor on what it names, where it is given one, and else stays at its rule's place.
TEST_F(LabelPlacement, ALabelFencedInAtItsAnchorLeavesFromAFurtherAnchor) {
    struct Case {
        const char* name;
        bool further;
    };
    const Case cases[] = {{"a further anchor outside the fence: the leader starts there", true},
                          {"no further anchor: the rule's place stays", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearUnplacedLabels();
        RecordingDc dc;
        LabelResult result;
        OnMembersSheet(&dc, [&] {
            // Leaders and shelves of other labels all round the anchor, crossing at the corners.
            SetDxfLayer(LAYER_DETAIL_T);
            DrawLine(&dc, 860, 970, 940, 970);
            DrawLine(&dc, 930, 960, 930, 1040);
            DrawLine(&dc, 940, 1030, 860, 1030);
            DrawLine(&dc, 870, 1040, 870, 960);
            LabelRequest r = Value2400BesideMembers(POINT{900, 1000});
            if (c.further) {
                r.freeRoom.further[0] = POINT{1100, 1000};
                r.freeRoom.furtherCount = 1;
            }
            result = PlaceLabel(&dc, r);
        });
        EXPECT_EQ(result.clear, c.further);
        const std::vector<Seg> lines = DeviceLines(dc.Calls());
        const bool fromFurther = std::any_of(lines.begin(), lines.end(), [](const Seg& s) {
            return s.x1 == 1100 && s.y1 == 1000;
        });
        EXPECT_EQ(fromFurther, c.further);
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
        if (c.further) {
            EXPECT_TRUE(x < 700 || x > 1500 || y < 700 || y > 1500) << x << " " << y;
        } else {
            EXPECT_EQ(x, 1000);
            EXPECT_EQ(y, 1000);
        }
    }
}

// A waiting label that finds no place nearby nor beside its box may look further about its rule's
// place once every other label has its place, where it asks to; else it stands at its rule's.
TEST_F(LabelPlacement, AWaitingLabelWithNoPlaceLooksFurtherLastWhereItAsks) {
    struct Case {
        const char* name;
        int lastReachTimes;
        bool moved;
    };
    const Case cases[] = {{"twice its reach: the free gap beyond its reach", 2, true},
                          {"its reach only: the rule's place", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearUnplacedLabels();
        RecordingDc dc;
        {
            SheetLabels sheet(7, false);
            FontScope font(&dc, 25);
            SetDxfLayer(LAYER_BETON);
            // Members everywhere in and around its box, as far as it looks beside it, but in a
            // hole 150 .. 300 to the right of the label.
            for (int x = 0; x <= 2700; x += 10) {
                if (x < 1100 || x > 1260) {
                    DrawLine(&dc, x, 0, x, 2700);
                } else {
                    DrawLine(&dc, x, 0, x, 900);
                    DrawLine(&dc, x, 1100, x, 2700);
                }
            }
            DeferredLabels deferred(&dc, true);
            LabelRequest r = Value2400BesideMembers(POINT{1000, 1040});
            r.freeRoom.reach = 4 * 25;
            r.freeRoom.lastReachTimes = c.lastReachTimes;
            PlaceLabel(&dc, r);
        }
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
        if (c.moved) {
            EXPECT_GT(x, 1100);
            EXPECT_LT(x, 1260);
            EXPECT_TRUE(UnplacedLabels().empty());
        } else {
            EXPECT_EQ(x, 1000);
            EXPECT_EQ(y, 1000);
            EXPECT_EQ(UnplacedLabels().size(), 1u);
        }
    }
}

// The label placed on sheet 7 of the recording device in the font of 25 after `holds` has drawn
// on the outlines' layer what the sheet holds.
LabelResult PlacedAmongOutlines(RecordingDc& dc, const std::function<void(Dc*)>& holds,
                                const LabelRequest& r) {
    SheetLabels sheet(7, false);
    FontScope font(&dc, 25);
    SetDxfLayer(LAYER_BETON);
    holds(&dc);
    SetDxfLayer(LAYER_DIMENSION);
    return PlaceLabel(&dc, r);
}

// A spot may read at an angle of its own: in a slot between two upright lines narrower than the
// value, the value written flat there is struck, written upward there it stands clear, measured
// and drawn in the upward font.
TEST_F(LabelPlacement, ASpotOfItsOwnAngleIsMeasuredAndDrawnAtThatAngle) {
    for (const int angle : {-1, 900}) {
        SCOPED_TRACE(angle);
        RecordingDc dc;
        LabelRequest r;
        r.texts = {"2400"};
        r.height = 25;
        r.spots = {TextSpot(1010, 1000, TextAnchor::BaselineCentre),
                   TextSpot(1022, 1000, TextAnchor::BaselineCentre)};
        r.spots[1].angleTenths = angle;
        const LabelResult result = PlacedAmongOutlines(
            dc,
            [](Dc* d) {
                DrawLine(d, 990, 800, 990, 1200);
                DrawLine(d, 1030, 800, 1030, 1200);
            },
            r);
        EXPECT_EQ(result.clear, angle == 900);
        if (angle != 900) continue;
        EXPECT_EQ(result.spot, 1);
        // The font selected last before the value is written reads upward.
        const std::vector<std::string>& calls = dc.Calls();
        const auto text = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
            return c.rfind("TextOut", 0) == 0 && c.find("\"2400\"") != std::string::npos;
        });
        ASSERT_NE(text, calls.end());
        const auto font =
            std::find_if(std::make_reverse_iterator(text), calls.rend(),
                         [](const std::string& c) { return c.rfind("SelectFont", 0) == 0; });
        ASSERT_NE(font, calls.rend());
        int height = 0, width = 0, escapement = 0;
        ASSERT_EQ(std::sscanf(font->c_str(), "SelectFont %d %d %d", &height, &width, &escapement),
                  3);
        EXPECT_EQ(escapement, 900);
    }
}

// A label that names a box it may leave (its places nearby inside the box tried after its first
// spots, before the others, and those outside after all of them): with its first two spots
// struck, it takes the free room inside the box before its third spot outside; with no room
// inside, its third spot; with that struck too, the free room outside the box; kept to the box
// as before, its third spot first.
TEST_F(LabelPlacement, ALabelThatMayLeaveItsBoxLooksInsideItAfterItsFirstSpots) {
    const RECT box{880, 880, 1120, 1120};
    const struct {
        const char* name;
        int insideAfter;
        bool roomInside;
        bool thirdStruck;
        int spot;  // the spot taken: 3 the free room
        bool inBox;
    } cases[] = {
        {"room inside the box", 2, true, false, 3, true},
        {"no room inside: its third spot", 2, false, false, 2, false},
        {"no room inside and its third spot struck: outside", 2, false, true, 3, false},
        {"kept to the box: its spots first", -1, true, false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDc dc;
        LabelRequest r = Value2400();
        r.freeRoom.anchor = POINT{1000, 1040};
        r.freeRoom.reach = 10 * 25;
        r.freeRoom.mayCross = ~((1u << LAYER_DIMENSION) | kLeaderLayers);
        r.freeRoom.within = box;
        r.freeRoom.insideAfterSpots = c.insideAfter;
        const LabelResult result = PlacedAmongOutlines(
            dc,
            [&](Dc* d) {
                DrawLine(d, 900, 990, 1100, 990);
                DrawLine(d, 900, 1090, 1100, 1090);
                if (!c.roomInside)
                    for (int x = 880; x <= 1120; x += 10) DrawLine(d, x, 880, x, 1120);
                if (c.thirdStruck) DrawLine(d, 1350, 990, 1450, 990);
            },
            r);
        EXPECT_TRUE(result.clear);
        EXPECT_EQ(result.spot, c.spot);
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
        const bool inBox = x > box.left && x < box.right && y > box.top && y < box.bottom;
        EXPECT_EQ(inBox, c.inBox) << x << " " << y;
    }
}

// A label hung from its leader's end nearby (a longer shelf, turned back where the leader goes
// back along it): wherever the free room lies, to the right of its anchor or to the left, the
// shelf starts at the leader's end and runs away from the anchor, and its text stands the
// shelf's added length on from that end.
TEST_F(LabelPlacement, ALabelHungFromItsLeadersEndKeepsItsTextOnTheFarSideOfALongerShelf) {
    const POINT anchor{1000, 1040};
    const int longer = 30;
    for (const bool roomLeft : {false, true}) {
        SCOPED_TRACE(roomLeft);
        RecordingDc dc;
        int width = 0;
        {
            SheetLabels sheet(7, false);
            FontScope font(&dc, 25);
            width = LabelTextWidth(&dc, "2400");
            // Members fill the side of the anchor that has no room, and cross the rule's place.
            SetDxfLayer(LAYER_BETON);
            for (int x = roomLeft ? 1005 : 700; x <= (roomLeft ? 1300 : 995); x += 10)
                DrawLine(&dc, x, 700, x, 1300);
            DrawLine(&dc, 940, 990, 1060, 990);
            SetDxfLayer(LAYER_DIMENSION);
            LabelRequest r;
            r.texts = {"2400"};
            r.height = 25;
            const int left = 1000 - width / 2;
            LabelSpot rule = TextSpot(1000, 1000, TextAnchor::BaselineCentre);
            rule.lines = {LabelLine{anchor.x, anchor.y, left, 1005},
                          LabelLine{left, 1005, left + width, 1005}};
            r.spots = {rule};
            r.freeRoom.anchor = anchor;
            r.freeRoom.reach = 8 * 25;
            r.freeRoom.shelf = true;
            r.freeRoom.shelfLonger = longer;
            r.freeRoom.turnShelf = true;
            r.freeRoom.mayCross = ~((1u << LAYER_DIMENSION) | kLeaderLayers);
            EXPECT_TRUE(PlaceLabel(&dc, r).clear);
        }
        int x = 0, y = 0;
        ASSERT_TRUE(DeviceTextPoint(dc, "2400", &x, &y));
        EXPECT_EQ(x < anchor.x, roomLeft) << x;
        const std::vector<Seg> lines = DeviceLines(dc.Calls());
        const auto leader = std::find_if(lines.begin(), lines.end(), [&](const Seg& s) {
            return s.x1 == anchor.x && s.y1 == anchor.y;
        });
        ASSERT_NE(leader, lines.end());
        const auto shelf = std::find_if(lines.begin(), lines.end(), [&](const Seg& s) {
            return s.x1 == leader->x2 && s.y1 == leader->y2 && s.y2 == s.y1;
        });
        ASSERT_NE(shelf, lines.end());
        // Away from the anchor, its whole length, the text's near end the added length on.
        const double away = roomLeft ? -1 : 1;
        EXPECT_GT((shelf->x2 - shelf->x1) * away, 0);
        EXPECT_NEAR(std::abs(shelf->x2 - shelf->x1), width + longer, 1);
        EXPECT_NEAR((x - width / 2.0 * away - shelf->x1) * away, longer, 2);
    }
}

// A label whose anchor lies on a bar goes into free room on a leader that plainly leaves the bar
// where it asks: the nearest free place lies just over the bar (between the bar and the lines
// through its spots), on a leader that would read as the bar going on; with the bar's direction
// given, the leader rises at least its least rise and half its run off the bar.
TEST_F(LabelPlacement, ALeaderIntoFreeRoomLeavesTheBarItStartsOnPlainly) {
    const POINT anchor{1000, 1040};
    for (const bool plainly : {false, true}) {
        SCOPED_TRACE(plainly);
        RecordingDc dc;
        {
            SheetLabels sheet(7, false);
            FontScope font(&dc, 25);
            SetDxfLayer(LAYER_DETAIL);
            DrawLine(&dc, 700, anchor.y, 1500, anchor.y);
            // Lines through each of its spots and through the free room just over them.
            SetDxfLayer(LAYER_BETON);
            DrawLine(&dc, 900, 965, 1500, 965);
            DrawLine(&dc, 900, 990, 1500, 990);
            DrawLine(&dc, 900, 1090, 1100, 1090);
            SetDxfLayer(LAYER_DIMENSION);
            LabelRequest r = Value2400();
            r.freeRoom.anchor = anchor;
            r.freeRoom.reach = 4 * 25;
            r.freeRoom.mayCross = ~((1u << LAYER_DIMENSION) | kLeaderLayers);
            if (plainly) {
                r.freeRoom.alongDir = POINT{1, 0};
                r.freeRoom.leaderRise = 18;
                r.freeRoom.leaderSlope = 0.5;
            }
            EXPECT_TRUE(PlaceLabel(&dc, r).clear);
        }
        const std::vector<Seg> lines = DeviceLines(dc.Calls());
        const auto leader = std::find_if(lines.begin(), lines.end(), [&](const Seg& s) {
            return s.x1 == anchor.x && s.y1 == anchor.y;
        });
        ASSERT_NE(leader, lines.end());
        const int rise = std::abs(leader->y2 - anchor.y), run = std::abs(leader->x2 - anchor.x);
        if (plainly) {
            EXPECT_GE(rise, 18);
            EXPECT_GE(2 * rise, run);
        } else {
            EXPECT_TRUE(rise < 18 || 2 * rise < run) << rise << " " << run;
        }
    }
}

// The labels of a crowded plan that find no room beside it each look at the same places there: a
// place once found kept for good is not checked again for the next, so that the checks grow with
// the labels, not with the labels times the places beside the plan. Each still stands at its
// rule's place, recorded as unplaced.
TEST_F(LabelPlacement, TheLabelsOfACrowdedPlanCheckThePlacesBesideItOnce) {
    const PlacementWork one = CrowdedPlanWork(1), eight = CrowdedPlanWork(8);
    // The first label checks some hundreds of places; each further one its own three spots and
    // the few it cannot take from the record.
    EXPECT_GT(one.spotTests, 300);
    EXPECT_LT(eight.spotTests, one.spotTests + 7 * 20) << one.spotTests;
    EXPECT_GT(eight.keptForGood, 7 * 300);
}

// A label of a plan's deferred scope that finds no place looks again after the others have
// theirs, and once more before it stands at its rule's place: what it found kept for good the
// first time (the moves nearby, the bodies beside the box, the leaders to them) is not checked
// again, so that its three looks check no more leaders than the one of a label placed at once.
TEST_F(LabelPlacement, ADeferredLabelLookingAgainChecksNoPlaceKeptForGoodTwice) {
    struct Case {
        const char* name;
        std::function<void(Dc*)> holds;
        int reach;  // of the free room nearby
        bool bodiesKept;
    };
    const Case cases[] = {
        {"members everywhere: every move nearby and every body beside the box kept",
         [](Dc* dc) {
             SetDxfLayer(LAYER_BETON);
             for (int x = 0; x <= 2700; x += 10) DrawLine(dc, x, 0, x, 2700);
         },
         6 * 25, true},
        {"a chain fencing the box in: the room beside it free, every leader to it kept",
         [](Dc* dc) {
             SetDxfLayer(LAYER_BETON);
             for (const POINT& p : {POINT{1000, 1000}, POINT{1000, 1100}, POINT{1400, 1000}})
                 DrawLine(dc, p.x - 5, p.y - 30, p.x + 5, p.y + 10);
             SetDxfLayer(LAYER_DIMENSION);
             DrawLine(dc, 680, 680, 1520, 680);
             DrawLine(dc, 1520, 680, 1520, 1520);
             DrawLine(dc, 1520, 1520, 680, 1520);
             DrawLine(dc, 680, 1520, 680, 680);
         },
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto checks = [&](bool deferred) {
            ClearUnplacedLabels();
            ResetPlacementWork();
            RecordingDc dc;
            {
                SheetLabels sheet(7, false);
                FontScope font(&dc, 25);
                c.holds(&dc);
                SetDxfLayer(LAYER_DIMENSION);
                std::optional<DeferredLabels> scope;
                if (deferred) scope.emplace(&dc, true);
                LabelRequest r = Value2400BesideMembers(POINT{1000, 1000});
                r.freeRoom.reach = c.reach;
                PlaceLabel(&dc, r);
            }
            EXPECT_EQ(UnplacedLabels().size(), 1u);
            EXPECT_EQ(dc.CallsNamed("TextOut").size(), 1u);
            return PlacementWorkDone();
        };
        const PlacementWork once = checks(false), deferred = checks(true);
        EXPECT_GT(once.leaderTests, 100);
        EXPECT_EQ(deferred.leaderTests, once.leaderTests);
        // Where every body is kept too, its rule's spots looked at again, and nothing else.
        if (c.bodiesKept) {
            EXPECT_LT(deferred.spotTests, once.spotTests + 10) << once.spotTests;
        }
    }
}

// The labels of a crowded plan that find no room beside it: the first finds each column beside
// the box and each row above and below it full, and every further label of the same kind passes
// them by at once, looking up none of their places one by one.
TEST_F(LabelPlacement, TheLabelsOfACrowdedPlanPassTheFullRunsBesideItAtOnce) {
    const PlacementWork one = CrowdedPlanWork(1), eight = CrowdedPlanWork(8);
    EXPECT_GT(one.placeLookUps, 300);
    EXPECT_LT(eight.placeLookUps, one.placeLookUps + 7 * 4) << one.placeLookUps;
}

// A place recorded as kept for good by a line is kept from every label that does not own the
// line, and free to the one that does: beside a box crowded all round but in one hole, crossed by
// a line, the first label finds no place and stands at its rule's; the same label owning the line
// goes into the hole.
TEST_F(LabelPlacement, APlaceKeptByALineIsFreeToTheLabelOwningIt) {
    ClearUnplacedLabels();
    RecordingDc dc;
    LabelResult first, owner;
    {
        SheetLabels sheet(7, false);
        FontScope font(&dc, 25);
        SetDxfLayer(LAYER_BETON);
        for (int x = 0; x <= 2700; x += 10) {
            if (x <= 1540 || x >= 1600) {
                DrawLine(&dc, x, 0, x, 2700);
            } else {
                DrawLine(&dc, x, 0, x, 1000);
                DrawLine(&dc, x, 1100, x, 2700);
            }
        }
        const int line = SheetEntryCount();
        DrawLine(&dc, 1570, 1000, 1570, 1100);
        SetDxfLayer(LAYER_DIMENSION);
        LabelRequest r = Value2400BesideMembers(POINT{1400, 1040});
        r.texts = {"12"};
        first = PlaceLabel(&dc, r);
        // The same label, its rule's places a little lower, owning the line.
        for (LabelSpot& s : r.spots) s = Shifted(s, 0, 20);
        r.ownFrom = line;
        r.ownTo = line + 1;
        owner = PlaceLabel(&dc, r);
    }
    EXPECT_FALSE(first.clear);
    EXPECT_TRUE(owner.clear);
    EXPECT_EQ(owner.spot, 3);
    EXPECT_EQ(UnplacedLabels().size(), 1u);
    std::vector<POINT> at;
    for (const std::string& call : dc.CallsNamed("TextOut")) {
        POINT p{};
        char quoted[64];
        if (std::sscanf(call.c_str(), "TextOut %d %d %63[^\n]", &p.x, &p.y, quoted) == 3)
            at.push_back(p);
    }
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], (POINT{1000, 1000}));
    EXPECT_GT(at[1].x, 1540);
    EXPECT_LT(at[1].x, 1600);
    EXPECT_GT(at[1].y, 1000);
    EXPECT_LT(at[1].y, 1100);
}
