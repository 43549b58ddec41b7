// The beam's steel bill and specification on a recording printer whose unit is one millimetre:
// the value formats, the tiers, the columns under their diameters and every row of the
// specification with its texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "documents/beams/balka_bill.h"
#include "documents/beams/balka_spec.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "output/beam_pagination.h"
#include "output/load_results.h"
#include "output/page_setup.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"
#include "records/design_input.h"
#include "records/results_file.h"
#include "sheet_support.h"

namespace {

struct Text {
    int x, y;
    std::string text;  // UTF-8
};

std::vector<Text> Texts(const RecordingDc& dc) {
    std::vector<Text> out;
    for (const std::string& c : dc.CallsNamed("TextOut")) {
        int x = 0, y = 0;
        const std::size_t open = c.find('"'), close = c.rfind('"');
        if (std::sscanf(c.c_str(), "TextOut %d %d", &x, &y) == 2 && close > open)
            out.push_back({x, y, Cp1251ToUtf8(c.substr(open + 1, close - open - 1))});
    }
    return out;
}

const Text* Find(const std::vector<Text>& texts, const std::string& text) {
    for (const Text& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

class BeamTables : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPageState(1, true);
        gDraw.unitsPerMm = 1.0f;
        gDraw.textH1 = gDraw.textH2 = 3;
        gFormat = 1;
        dc.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
        std::memset(&beam, 0, sizeof beam);
        beam.beamNumber = 4;
        std::memset(tally, 0, sizeof tally);
        std::memset(&gBeamAll, 0, sizeof gBeamAll);
        std::strcpy(gBeamAll.standard[0], "GOST-A");
        std::strcpy(gBeamAll.standard[2], "GOST-C");
    }
    void Row(int cls, int slot, int16_t d, float mass) {
        tally[(cls - 1) * kArmMassBlockRows + slot] = {d, mass};
    }
    RecordingDc dc;
    BALKAARM beam;
    ARMMASS tally[kArmMassClasses * kArmMassBlockRows];
    RECT area{0, 0, 400, 250};
};

TEST(BillMass, FormatsByMagnitude) {
    const std::map<float, std::string> cases = {{0.86f, " 0.9"},    {125.4f, "125.4"},
                                                {1234.6f, " 1235"}, {100.0f, "100.0"},
                                                {999.0f, "999.0"},  {99.96f, "100.0"}};
    for (const auto& [mass, text] : cases) EXPECT_EQ(BillMass(mass), text) << mass;
}

TEST(BillTiers, OneTierWhileItFitsThenTheSplitsOfTheWidth) {
    struct Case {
        std::vector<int> diameters;
        std::vector<int> tiers;
    };
    const std::vector<Case> cases = {
        {{13}, {1}},
        {{4, 5}, {2}},
        {{5, 5}, {1, 1}},
        {{4, 4, 0}, {3}},
        {{6, 7, 2}, {2, 1}},
        {{7, 7, 2}, {1, 2}},
        {{2, 2, 2, 1}, {4}},
        {{4, 4, 3, 1}, {3, 1}},
        {{6, 7, 3, 1}, {2, 2}},
        {{7, 7, 3, 1}, {1, 3}},
        // More than four classes: every class in a tier, the tiers in pairs.
        {{1, 1, 1, 1, 1}, {2, 1, 1, 1}},
        {{1, 1, 1, 1, 1, 1}, {2, 2, 1, 1}},
        {{1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 1}},
        {{1, 1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        const std::vector<int> tiers = BillTiers(c.diameters);
        EXPECT_EQ(tiers, c.tiers) << c.diameters.size();
        int classes = 0;
        for (int t : tiers) classes += t;
        EXPECT_EQ(classes, static_cast<int>(c.diameters.size()));
    }
}

TEST_F(BeamTables, EveryDiameterKeepsItsColumnAndTheTotalsTheirs) {
    // Class 1: 6 mm with steel, 8 mm listed without steel, 10 mm with steel.
    Row(1, 0, 6, 10.5f);
    Row(1, 1, 8, 0.00005f);
    Row(1, 2, 10, 5.0f);
    DrawBalkaSteelBill(&dc, &area, beam, tally, 1);
    const auto texts = Texts(dc);
    // One tier: W = 40 + 12 x (3 diameters + 1 class) + 12 = 100 mm, right-aligned.
    const int x = area.right - 100;
    const Text* mark = Find(texts, "Балка Бм4");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->x, x + 20);
    ASSERT_NE(Find(texts, "10.5"), nullptr);
    EXPECT_EQ(Find(texts, "10.5")->x, x + 46);
    // The 8 mm column stays empty; 10 mm stands in the third column, under its own head.
    EXPECT_EQ(Find(texts, " 5.0")->x, x + 70);
    EXPECT_EQ(Find(texts, "15.5")->x, x + 82);  // class total
    EXPECT_EQ(Find(texts, "15.5")->y, area.top + 10 + 46);
    int totals = 0;
    for (const Text& t : texts) totals += t.text == "15.5";
    EXPECT_EQ(totals, 2);  // the class total and the grand total
    EXPECT_EQ(Find(texts, "8"), nullptr);
}

TEST_F(BeamTables, WireClassTakesItsOwnStandard) {
    Row(1, 0, 6, 2.0f);
    Row(7, 0, 3, 1.5f);
    DrawBalkaSteelBill(&dc, &area, beam, tally, 2);
    const auto texts = Texts(dc);
    EXPECT_NE(Find(texts, "ГОСТ 6727-80"), nullptr);
    EXPECT_NE(Find(texts, "GOST-A"), nullptr);
}

TEST_F(BeamTables, FiveClassesAreDrawnInPairsOfTiersWithTheGrandTotalLast) {
    float sum = 0;
    for (int c = 1; c <= 5; ++c) {
        Row(c, 0, static_cast<int16_t>(10 + c), static_cast<float>(c));
        sum += static_cast<float>(c);
    }
    DrawBalkaSteelBill(&dc, &area, beam, tally, 5);
    const auto texts = Texts(dc);
    for (int c = 1; c <= 5; ++c) {
        char value[16];
        std::snprintf(value, sizeof value, "%4.1f", static_cast<double>(c));
        int n = 0;
        for (const Text& t : texts) n += t.text == value;
        EXPECT_EQ(n, 2) << c;  // the diameter's value and its class total
    }
    const Text* grand = Find(texts, BillMass(sum));
    ASSERT_NE(grand, nullptr);
    // Two pairs of tiers: the grand total in the second tier of the second pair.
    EXPECT_EQ(grand->y, area.top + 20 + 2 * 58 + 58 + 46);
    // Every tier names the beam under its own mark column: the continued tiers too.
    int marks = 0, heads = 0;
    for (const Text& t : texts) {
        marks += t.text == "Балка Бм4";
        heads += t.text == "Марка";
    }
    EXPECT_EQ(marks, 4);
    EXPECT_EQ(heads, 4);
}

class BeamSpec : public BeamTables {
protected:
    void SetUp() override {
        BeamTables::SetUp();
        std::memset(&span, 0, sizeof span);
        span.beamNumber = 4;
        span.concreteVolume = 1.234f;
        std::strcpy(beam.longClassText, "A-III");
        std::strcpy(beam.transClassText, "A-II");
        std::strcpy(beam.longStandardText, "L-STD");
        std::strcpy(beam.transStandardText, "T-STD");
        beam.firstSheet = 7;
        beam.sheetCount = 1;
        std::strcpy(gPrjName, "PRJ");
        std::memset(&gMaterials, 0, sizeof gMaterials);
        std::strcpy(gMaterials.concrete, "B25");
        const char* marks[5] = {"D1600", "BSG", "P2", "F100", "W4"};
        for (int i = 0; i < 5; ++i) std::strcpy(gMaterials.marks[i], marks[i]);
        gMaterials.kindIndex = 1;
        gBeamAll.docReg.detFirstSheet = 12;
    }
    void Draw() {
        const int rows = 2 + (cages.empty() ? 0 : 1 + static_cast<int>(cages.size())) +
                         (meshes.empty() ? 0 : 1 + static_cast<int>(meshes.size())) +
                         (details.empty() ? 0 : 1 + static_cast<int>(details.size())) + 2;
        DrawSpecBalka(&dc, 10, 0, 280, span, beam, cages.data(), meshes.data(), details.data(),
                      static_cast<int>(cages.size()), static_cast<int>(meshes.size()),
                      static_cast<int>(details.size()), rows);
    }
    BEAMSPAN span;
    std::vector<BalkaProduct> cages, meshes;
    std::vector<BalkaDetail> details;
};

TEST_F(BeamSpec, RowsRunThroughTheGroupsWithTheirTexts) {
    cages = {{3, 12.5f, 2}, {5, 1.0f, 4}};
    details = {{9, 0.5f, 12, 1500, kDetailSupport, 1, 2},
               {10, 0.2f, 8, 400, kDetailSide, 0, 6},
               {11, 0.1f, 6, 300, kDetailCross, 0, 10}};
    Draw();
    const auto texts = Texts(dc);
    for (const char* t : {"СПЕЦИФИКАЦИЯ",
                          "Бм4",
                          "КЖ 7",
                          "Балка монолитная Бм4",
                          "Сборочные единицы и детали",
                          "Каркасы плоские",
                          "PRJ.И-КР3",
                          "Каркас КР5",
                          "12.50",
                          "Детали",
                          "Материалы",
                          "ГОСТ 7473-94",
                          "1.23 м3",
                          "BSG B25 P2 F100 W4",
                          "12 A-III L-STD L=1500",
                          "8 A-I L-STD L=400",
                          "6 A-II T-STD L=300",
                          "3*",
                          "4",
                          "5",
                          "Поз. отмеченные знаком *, см. \"Ведомость деталей\" на листе 12"}) {
        EXPECT_NE(Find(texts, t), nullptr) << t;
    }
    EXPECT_EQ(Find(texts, "Сетки арматурные"), nullptr);
    // Rows 8 mm apart: of the 11 rows the beam is row 0 and the concrete row 10.
    const Text* beamRow = Find(texts, "Бм4");
    const Text* concrete = Find(texts, "ГОСТ 7473-94");
    EXPECT_EQ(concrete->y - beamRow->y, 8 * 10);
    // Positions run on through the groups: the details follow the two cages.
    EXPECT_EQ(Find(texts, "3*")->y, Find(texts, "12 A-III L-STD L=1500")->y);
}

// A specification split over sheets: a heading never ends a part; it goes on with its first row
// to the next part, which takes it on. Rows of a table of two cages, one mesh and three details:
// 0 the beam, 1 "Сборочные единицы и детали", 2 cages' heading, 3-4 cages, 5 meshes' heading,
// 6 the mesh, 7 details' heading, 8-10 details, 11 "Материалы", 12 the concrete.
TEST(BeamSpecParts, AHeadingGoesOnWithItsFirstRow) {
    const struct {
        const char* what;
        SpecRowRange part;
        int first, count;
    } cases[] = {
        {"a first part ending with the materials' heading", {0, 12, false}, 0, 11},
        {"the last part takes the heading on", {12, 1, true}, 11, 2},
        {"two headings in a row go on together", {0, 3, false}, 0, 1},
        {"and the next part takes both", {3, 10, true}, 1, 12},
        {"a part ending with a row of a group keeps its rows", {0, 9, false}, 0, 9},
        {"the whole table in one part", {0, 13, true}, 0, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SpecRowRange shown = BalkaSpecRowsShown(c.part, 2, 1, 3);
        EXPECT_EQ(shown.first, c.first);
        EXPECT_EQ(shown.count, c.count);
        EXPECT_EQ(shown.last, c.part.last);
    }
}

// The concrete row stands under its heading on the sheet that carries the note.
TEST_F(BeamSpec, TheMaterialsHeadingStandsWithTheConcreteOnTheLastPart) {
    cages = {{3, 12.5f, 2}, {5, 1.0f, 4}};
    meshes = {{2, 3.5f, 1}};
    details = {{9, 0.5f, 12, 1500, kDetailSupport, 1, 2},
               {10, 0.2f, 8, 400, kDetailSide, 0, 6},
               {11, 0.1f, 6, 300, kDetailCross, 0, 10}};
    for (int part = 0; part < 2; ++part) {
        dc.Clear();
        const SpecRowRange range =
            part == 0 ? SpecRowRange{0, 12, false} : SpecRowRange{12, 1, true};
        DrawSpecBalka(&dc, 10, 0, 280, span, beam, cages.data(), meshes.data(), details.data(), 2,
                      1, 3, 13, range);
        const auto texts = Texts(dc);
        EXPECT_EQ(Find(texts, "Материалы") != nullptr, part == 1) << part;
        EXPECT_EQ(Find(texts, "ГОСТ 7473-94") != nullptr, part == 1) << part;
        const Text* heading = Find(texts, "Материалы");
        const Text* concrete = Find(texts, "ГОСТ 7473-94");
        if (heading && concrete) {
            EXPECT_EQ(concrete->y - heading->y, 8);
        }
    }
}

TEST_F(BeamSpec, SheetRangeLightConcreteAndNoStarredNote) {
    beam.sheetCount = 3;
    gMaterials.kindIndex = 2;
    meshes = {{2, 3.5f, 1}};
    Draw();
    const auto texts = Texts(dc);
    EXPECT_NE(Find(texts, "КЖ 7-9"), nullptr);
    EXPECT_NE(Find(texts, "BSG B25 P2 F100 W4 D1600"), nullptr);
    EXPECT_NE(Find(texts, "PRJ.И-С2"), nullptr);
    EXPECT_NE(Find(texts, "Сетка С2"), nullptr);
    for (const Text& t : texts) EXPECT_EQ(t.text.find("Поз. отмеченные"), std::string::npos);
}

// A specification longer than its sheet goes on over the next sheets: every row on exactly one
// sheet, each part under its own head and inside its box, the title over the first part and the
// note under the last.
TEST_F(BeamSpec, ALongSpecificationGoesOnOverTheNextSheets) {
    for (int i = 0; i < 40; ++i) cages.push_back({100 + i, 1.0f, 2});
    details = {{300, 0.5f, 12, 1500, kDetailSupport, 1, 2}};
    const int rows = 2 + 41 + 2 + 2;  // beam and heading, cages, details, materials
    struct Case {
        bool a3;
        int spans;
        std::vector<int> parts;  // the rows of each sheet
    };
    const std::vector<Case> cases = {
        {false, 3, {25, 22}},  // A4: 25 rows in the box over the title block
        {true, 1, {25, 22}},   // A3 beside the span, then a sheet of its own
        {true, 2, {32, 15}},   // A3 on sheets without spans
        {true, 3, {32, 15}},   // too long to stand beside the lone span
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a3) + " " + std::to_string(c.spans));
        // The pagination counts the note on the starred positions as a row of its own.
        const BalkaSheets sheets = BalkaSheetsFor(c.spans, rows + 1, 5, c.a3, 1);
        EXPECT_EQ(sheets.specSheets, static_cast<int>(c.parts.size()));
        EXPECT_GE(sheets.sheetCount, sheets.specSheet + sheets.specSheets - 1);
        std::map<std::string, int> seen;
        int heads = 0, titles = 0, continued = 0, notes = 0;
        const int box = c.a3 ? 287 : 232;  // the box's height (mm) over or beside the title block
        for (int k = 0; k < sheets.sheetCount + 1; ++k) {
            const int sheet = sheets.specSheet + k;
            const BalkaSpecPart part =
                BalkaSpecPartOn(c.spans, rows, sheets.specSheet, sheet, c.a3);
            if (k >= static_cast<int>(c.parts.size())) {
                EXPECT_EQ(part.rows, 0);
                continue;
            }
            EXPECT_EQ(part.rows, c.parts[static_cast<std::size_t>(k)]);
            EXPECT_EQ(part.last, k + 1 == static_cast<int>(c.parts.size()));
            dc.Clear();
            DrawSpecBalka(&dc, 10, 0, box, span, beam, cages.data(), meshes.data(), details.data(),
                          static_cast<int>(cages.size()), 0, static_cast<int>(details.size()), rows,
                          SpecRowRange{part.first, part.rows, part.last});
            const auto texts = Texts(dc);
            // Each part stands under its title, the later ones under the continued title: just
            // above the head.
            const Text* head = Find(texts, "Поз.");
            const Text* title = Find(texts, k == 0 ? "СПЕЦИФИКАЦИЯ" : "СПЕЦИФИКАЦИЯ (продолжение)");
            ASSERT_NE(head, nullptr);
            ASSERT_NE(title, nullptr);
            EXPECT_LT(title->y, head->y);
            EXPECT_LT(head->y - title->y, 15);
            for (const Text& t : texts) {
                EXPECT_GE(t.y, 0) << t.text;
                EXPECT_LE(t.y, box) << t.text;
                heads += t.text == "Поз.";
                titles += t.text == "СПЕЦИФИКАЦИЯ";
                continued += t.text == "СПЕЦИФИКАЦИЯ (продолжение)";
                notes += t.text.rfind("Поз. отмеченные", 0) == 0;
                // Position numbers and the cage and detail names, each on one sheet only.
                if (t.x == 10 + 8 || t.text.rfind("Каркас", 0) == 0 ||
                    t.text.find("L=") != std::string::npos)
                    ++seen[t.text];
            }
            // The grid stays in the box: its highest line is the top of the head.
            for (const Seg& l : DeviceLines(dc.Calls())) {
                EXPECT_GE(std::min(l.y1, l.y2), 0);
                EXPECT_LE(std::max(l.y1, l.y2), box);
            }
        }
        EXPECT_EQ(heads, static_cast<int>(c.parts.size()));
        EXPECT_EQ(titles, 1);
        EXPECT_EQ(continued, static_cast<int>(c.parts.size()) - 1);
        EXPECT_EQ(notes, 1);
        for (int i = 0; i < 40; ++i) EXPECT_EQ(seen["Каркас КР" + std::to_string(100 + i)], 1) << i;
        for (int p = 1; p <= 40; ++p) EXPECT_EQ(seen[std::to_string(p)], 1) << p;
        EXPECT_EQ(seen["41*"], 1);
        EXPECT_EQ(seen["12 A-III L-STD L=1500"], 1);
    }
}

// On the screen an A4 box shrinks the rows for 24 of them: a part of a long table shows more, and
// a bill can hang over the table; the part's title and head still stand in the room left to
// them, the title over the head.
TEST_F(BeamSpec, OnTheScreenEveryPartStandsInItsRoomUnderItsTitle) {
    for (int i = 0; i < 40; ++i) cages.push_back({100 + i, 1.0f, 2});
    const int rows = 2 + 41 + 2;
    dc.SetDeviceCap(TECHNOLOGY, DT_RASDISPLAY);
    gDraw.textH2 = 5;  // a screen's font stands taller than the paper's
    const int top = 20, bottom = 20 + 232;
    struct Case {
        int shown;
        int roomTop;  // 0: the box's top
    };
    for (const Case& c : std::vector<Case>{{28, 0}, {25, 0}, {24, 0}, {10, 0}, {18, top + 63}}) {
        SCOPED_TRACE(std::to_string(c.shown) + " " + std::to_string(c.roomTop));
        dc.Clear();
        SpecRowRange part{0, c.shown, false};
        if (c.roomTop) part.roomTop = c.roomTop;
        DrawSpecBalka(&dc, 10, top, bottom, span, beam, cages.data(), nullptr, nullptr,
                      static_cast<int>(cages.size()), 0, 0, rows, part);
        const auto texts = Texts(dc);
        const Text* head = Find(texts, "Поз.");
        const Text* title = Find(texts, "СПЕЦИФИКАЦИЯ");
        ASSERT_NE(head, nullptr);
        ASSERT_NE(title, nullptr);
        // The title's whole height under the room's top, its baseline over the head's top line.
        const int room = std::max(top, c.roomTop);
        EXPECT_GE(title->y - gDraw.textH2, room);
        double headTop = bottom;
        for (const Seg& l : DeviceLines(dc.Calls())) {
            EXPECT_GE(std::min(l.y1, l.y2), room);
            EXPECT_LE(std::max(l.y1, l.y2), bottom);
            headTop = std::min({headTop, l.y1, l.y2});
        }
        EXPECT_LT(title->y, headTop);
    }
    // A part that fits keeps the rows the box gives: (232 - 31) / 25 mm.
    dc.Clear();
    DrawSpecBalka(&dc, 10, top, bottom, span, beam, cages.data(), nullptr, nullptr,
                  static_cast<int>(cages.size()), 0, 0, rows, SpecRowRange{0, 10, false});
    const Text* first = Find(Texts(dc), "Бм4");
    const Text* second = Find(Texts(dc), "Сборочные единицы и детали");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->y - first->y, 201.0 / 25, 1.0);
}

// The parts of a long specification written as DXF on the sheets that carry them, each read back
// clean: the A4 sheet's box over the title block and the A3 sheet without spans.
TEST_F(BeamSpec, TheSheetsOfALongSpecificationInDxf) {
    for (int i = 0; i < 40; ++i) cages.push_back({100 + i, 1.0f, 2});
    const int rows = 2 + 41 + 2;
    for (bool a3 : {false, true}) {
        SCOPED_TRACE(a3);
        const BalkaSheets sheets = BalkaSheetsFor(2, rows, 5, a3);
        ASSERT_EQ(sheets.specSheets, 2);
        for (int k = 0; k < sheets.specSheets; ++k) {
            const BalkaSpecPart part =
                BalkaSpecPartOn(2, rows, sheets.specSheet, sheets.specSheet + k, a3);
            ResetDxfState();
            gDraw.textH2 = 35;
            gFormat = a3 ? 2 : 1;
            SetUpDxfPage(gFormat, !a3);
            const RECT page = gDraw.page;
            const int bottom = a3 ? page.top + (part.rows + 2) * 80 + 150 : page.bottom - 550;
            int texts = 0;
            for (const std::string& line : CaptureDxf([&] {
                     DrawSpecBalka(nullptr, page.left, page.top, bottom, span, beam, cages.data(),
                                   nullptr, nullptr, static_cast<int>(cages.size()), 0, 0, rows,
                                   SpecRowRange{part.first, part.rows, part.last});
                 }))
                texts += line == "TEXT";
            // The head's eight texts, and per row its texts (the first part also the title).
            EXPECT_GT(texts, 8 + part.rows);
        }
    }
}

}  // namespace
