// Heads of the specification and steel-bill tables, the bar dot and the generators' kit.
#include "output/table_heads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "core/program_state.h"
#include "design/detailing.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/drawing_kit.h"
#include "platform/testing/recording_dc.h"
#include "sheet_support.h"

namespace {

// Device lines with unitsPerMm 1: coordinates are millimetres.
std::vector<Seg> MmLines(RecordingDc& dc) { return DeviceLines(dc.Calls()); }

std::set<double> VerticalXs(const std::vector<Seg>& lines) {
    std::set<double> xs;
    for (const Seg& s : lines) {
        if (s.x1 == s.x2) xs.insert(s.x1);
    }
    return xs;
}

double MaxX(const std::vector<Seg>& lines) {
    double m = 0;
    for (const Seg& s : lines) m = std::max({m, s.x1, s.x2});
    return m;
}

// TextOut x of the text (CP1251) in the recorded calls; -1 when missing.
int TextX(RecordingDc& dc, const std::string& text) {
    for (const std::string& c : dc.CallsNamed("TextOut")) {
        int x = 0, y = 0;
        char quoted[128] = {};
        if (std::sscanf(c.c_str(), "TextOut %d %d %127[^\n]", &x, &y, quoted) == 3 &&
            std::string(quoted) == "\"" + text + "\"") {
            return x;
        }
    }
    return -1;
}

class TableHeads : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPageState(1, true);
        gDraw.unitsPerMm = 1.0f;
        gFormat = 1;
    }
};

BILLCLASS Class(int number, const char* standard) {
    BILLCLASS c{};
    c.classNumber = static_cast<std::int16_t>(number);
    std::strncpy(c.standard, standard, sizeof c.standard);
    return c;
}

}  // namespace

TEST_F(TableHeads, SpecHeadKeepsItsTopForAFixedRowCountAndDrawsTheRowsAsked) {
    RecordingDc dc;
    DrawSpecHead(&dc, 10, 200, 8.0f, 5, 2, 0);
    const std::vector<Seg> lines = MmLines(dc);
    // Top 55 mm above y, the head line, two rows, seven columns 31 mm long.
    std::vector<double> horizontals;
    for (const Seg& s : lines) {
        if (s.y1 == s.y2) {
            horizontals.push_back(s.y1);
            EXPECT_EQ(s.x1, 10);
            EXPECT_EQ(s.x2, 195);
        } else {
            EXPECT_EQ(s.y1, 145);
            EXPECT_EQ(s.y2, 176);
        }
    }
    EXPECT_EQ(horizontals, (std::vector<double>{145, 160, 168, 176}));
    EXPECT_EQ(VerticalXs(lines), (std::set<double>{10, 25, 85, 150, 160, 175, 195}));
    EXPECT_EQ(dc.CallsNamed("TextOut").size(), 8u);
    EXPECT_EQ(TextX(dc, W("Наименование")), 10 + 107);
    // Without the head: neither texts nor the 15 mm line; the grid starts at the top.
    RecordingDc bare;
    DrawSpecHead(&bare, 10, 200, 8.0f, 5, 5, 1);
    EXPECT_TRUE(bare.CallsNamed("TextOut").empty());
    const std::vector<Seg> bareLines = MmLines(bare);
    EXPECT_EQ(bareLines.front(), (Seg{10, 160, 195, 160}));
    EXPECT_EQ(bareLines.size(), 1u + 5u + 7u);
}

TEST_F(TableHeads, OneTierBillHeadWithTwoClasses) {
    RecordingDc dc;
    const std::int16_t tiers[2] = {2, 0};
    const std::int16_t diameters[] = {2, 3};
    const BILLCLASS classes[] = {Class(1, "GOST 5781-82"), Class(3, "GOST 5781-82")};
    const RECT area{0, 0, 400, 300};
    DrawSteelBillHead(&dc, &area, 20, 50, tiers, diameters, 0, 7, classes);
    const std::vector<Seg> lines = MmLines(dc);
    EXPECT_EQ(MaxX(lines), 20 + 136);  // 40 + 36 + 48 + 12 mm
    EXPECT_EQ(TextX(dc, W("Всего")), 20 + 130);
    EXPECT_EQ(TextX(dc, W("ВЕДОМОСТЬ РАСХОДА СТАЛИ, кг")), 20 + 62);
    EXPECT_EQ(TextX(dc, "A-I"), 20 + 58);
    EXPECT_EQ(TextX(dc, "A-III"), 20 + 100);
    EXPECT_EQ(dc.CallsNamed("TextOut").size(), 1u + 2u + 1u + 2u + 2u * 3u);
    // Columns: each diameter and each class total, and the frame's edges.
    EXPECT_EQ(VerticalXs(lines), (std::set<double>{20, 60, 72, 84, 96, 108, 120, 132, 144, 156}));
}

TEST_F(TableHeads, TwoTierBillHeadCentresOrAlignsItsSecondTier) {
    const std::int16_t tiers[2] = {1, 1};
    const std::int16_t diameters[] = {2, 1};
    const BILLCLASS classes[] = {Class(2, "S1"), Class(7, "S2")};
    const RECT area{0, 0, 300, 400};
    struct Case {
        int format;
        double left;
    };
    // The single class with one diameter: 48 mm, an empty column before its total, behind a
    // mark column of 40 mm that names the row again ("Марка элемента").
    for (const Case c : {Case{1, (300 - 88) / 2}, Case{2, 300 - 88}}) {
        gFormat = c.format;
        RecordingDc dc;
        DrawSteelBillHead(&dc, &area, 20, 50, tiers, diameters, 1, 7, classes);
        const std::vector<Seg> lines = MmLines(dc);
        std::set<double> second;
        for (const Seg& s : lines) {
            if (s.x1 == s.x2 && s.y1 >= 108) second.insert(s.x1);
        }
        EXPECT_EQ(second, (std::set<double>{c.left, c.left + 40, c.left + 52, c.left + 64,
                                            c.left + 76, c.left + 88}));
        // The first tier has no "Всего" column when a second tier follows: 40 + 36 mm.
        double firstRight = 0;
        for (const Seg& s : lines) {
            if (s.y1 < 108 && s.y2 < 108) firstRight = std::max({firstRight, s.x1, s.x2});
        }
        EXPECT_EQ(firstRight, 20 + 76);
        EXPECT_EQ(TextX(dc, "Bp-I"), c.left + 58);
        EXPECT_EQ(TextX(dc, W("Всего")), c.left + 82);
        int marks = 0;
        for (const std::string& call : dc.CallsNamed("TextOut"))
            marks += call.find("\"" + W("Марка") + "\"") != std::string::npos;
        EXPECT_EQ(marks, 2) << "the mark column's head in both tiers";
    }
}

TEST_F(TableHeads, BillHeadInDxfReadsBackWithItsLayers) {
    ResetPageState(1, true);
    const std::int16_t tiers[2] = {2, 1};
    const std::int16_t diameters[] = {3, 2, 4};
    const BILLCLASS classes[] = {Class(1, "a"), Class(3, "b"), Class(4, "c")};
    const std::string path = OutputScratchDir("heads") + "/1KG_BILL.DXF";
    OpenDxfFileAt(path, 1);
    DrawSteelBillHead(nullptr, &gDraw.page, 300, 600, tiers, diameters, 1, 50, classes);
    DrawSpecHead(nullptr, 300, 2500, 8.0f, 7, 7, 0);
    DrawBarDot(nullptr, 1000, 1000);
    WriteDxfTrailer();
    const auto all = ReadDxfEntities(path);
    EXPECT_TRUE(EntitiesOf(all, "LINE", "Text").empty());
    EXPECT_TRUE(EntitiesOf(all, "TEXT", "Specification").empty());
    EXPECT_EQ(EntitiesOf(all, "TEXT", "Text").size(), 11u + 8u + 8u);
    const auto dots = EntitiesOf(all, "CIRCLE");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_DOUBLE_EQ(dots[0].Real(40), 0.6);
    CheckDxfFiles({path});
}

TEST(DrawingKit, DiameterSignTextWidthAndBarRow) {
    ResetPageState(1, true);
    EXPECT_STREQ(DiameterSignText(nullptr), "\\U+2205");
    RecordingDc dc;
    EXPECT_STREQ(DiameterSignText(&dc), "\xC6");
    // The width rule: (characters + 1) x height x 0.4 in DXF, measured on a device.
    EXPECT_EQ(TextWidth(nullptr, W("КР12").c_str(), 45), 90);
    dc.SelectFont(CreateFontIndirect(LOGFONT{.lfHeight = 20}));
    EXPECT_EQ(TextWidth(&dc, "abcd", 20), 4 * dc.CharWidth());
    // The bar's row: the sign in the symbol font, then the description after it.
    dc.Clear();
    gDraw.unitsPerMm = 1.0f;
    BarSpecRow row{3, true, 12, "A-III", "GOST", 2500, 4};
    DrawBarSpecRow(&dc, 100, 300, 20, row);
    const auto texts = dc.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "TextOut 108 300 \"3*\"");
    EXPECT_EQ(texts[1], "TextOut 178 300 \"\xC6\"");
    EXPECT_EQ(texts[2],
              "TextOut " + std::to_string(178 + dc.CharWidth()) + " 300 \"12 A-III GOST L=2500\"");
    EXPECT_EQ(texts[3], "TextOut 245 300 \"4\"");
    char mass[16];
    std::snprintf(mass, sizeof mass, "%4.2f", 6.0 * 6.0 * 2500 * kSteelMassFactorValue);
    EXPECT_EQ(texts[4], std::string("TextOut 258 300 \"") + mass + "\"");
    EXPECT_EQ(std::string(mass), "2.22");
    // The symbol font is selected for the sign alone.
    const auto fonts = dc.CallsNamed("SelectFont");
    EXPECT_NE(std::find_if(
                  fonts.begin(), fonts.end(),
                  [](const std::string& f) { return f.find("\"Symbol\"") != std::string::npos; }),
              fonts.end());
    EXPECT_EQ(SpecRowBaseline(RECT{0, 0, 0, 1000}, 40, 2, 8.0f), 1000 - 24);
}

TEST(DrawingKit, FontScopeRestoresTheDevicesFontAndSetsTheDxfAngle) {
    ResetPageState(1, true);
    RecordingDc dc;
    {
        FontScope f(&dc, 30, 900);
        EXPECT_EQ(dc.CurrentFont().logFont.lfEscapement, 900);
        EXPECT_EQ(dc.CurrentFont().logFont.lfHeight, 30);
    }
    EXPECT_FALSE(dc.CurrentFont().valid);
    { FontScope f(nullptr, 30, 900); }
    EXPECT_EQ(gDraw.textAngle, 90);
    // Pens by device kind.
    RecordingDc printer;
    printer.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
    UseLineStyle(&printer, ThickLine());
    UseLineStyle(&dc, ThickLine());
    EXPECT_EQ(printer.CurrentPen(), gDraw.pens.pen6);
    EXPECT_EQ(dc.CurrentPen(), gDraw.pens.pen2);
    UseLineStyle(nullptr, DashedLine());
    EXPECT_EQ(gDraw.lineType, LT_DASHED);
}

// The second tier's mark column is 40 mm where the sheet has room and narrows on a narrow one
// so that the tier stays on the sheet, keeping room for its label.
TEST(BillSecondTier, TheMarkColumnNarrowsToTheSheet) {
    const float saved = gDraw.unitsPerMm;
    gDraw.unitsPerMm = 10;
    const RECT a4{0, 0, 1850, 2870};
    const RECT a3{0, 0, 3950, 2870};
    const struct {
        const RECT* area;
        int rest, mark;
    } cases[] = {
        {&a4, 48, 40}, {&a4, 144, 40}, {&a4, 156, 29}, {&a4, 180, 24}, {&a3, 180, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        EXPECT_EQ(BillSecondMarkColumn(c.area, c.rest), c.mark);
    }
    gDraw.unitsPerMm = saved;
}

TEST_F(TableHeads, ATierOfABillInTiersDrawsOnlyItsOwnColumnsAndTotals) {
    // A class going on below (no total), then one closing with its total, then "Всего".
    const std::vector<BillTierColumns> runs = {{Class(3, "G3"), 3, false},
                                               {Class(7, "G7"), 1, true}};
    EXPECT_EQ(SteelBillTierWidth(runs, true), 40 + 36 + 24 + 12);
    EXPECT_EQ(SteelBillTierWidth(runs, false), 40 + 36 + 24);
    for (bool grand : {true, false}) {
        SCOPED_TRACE(grand);
        RecordingDc dc;
        DrawSteelBillTierHead(&dc, 20, 50, runs, grand, !grand, 7);
        const std::vector<Seg> lines = MmLines(dc);
        const double right = 20 + SteelBillTierWidth(runs, grand);
        EXPECT_EQ(MaxX(lines), right);
        std::set<double> expected{20, 60, 72, 84, 96, 108, 120};
        if (grand) expected.insert(132);
        EXPECT_EQ(VerticalXs(lines), expected);
        // The class boundary between the runs spans the class rows (16 to 32 mm) too.
        bool boundary = false;
        for (const Seg& s : lines)
            boundary |= s.x1 == 96 && s.x2 == 96 && std::min(s.y1, s.y2) <= 66;
        EXPECT_TRUE(boundary);
        int totals = 0;
        for (const std::string& call : dc.CallsNamed("TextOut"))
            totals += call.find("\"" + W("Итого") + "\"") != std::string::npos;
        EXPECT_EQ(totals, 1) << "only the closing run has its total";
        EXPECT_EQ(TextX(dc, "A-III"), 60 + 18);
        EXPECT_EQ(TextX(dc, "Bp-I"), 96 + 12);
        EXPECT_EQ(TextX(dc, W("Всего")), grand ? 126 : -1);
        EXPECT_EQ(TextX(dc, W("Марка")), 40);
        EXPECT_EQ(TextX(dc, W("ВЕДОМОСТЬ РАСХОДА СТАЛИ, кг")) >= 0, !grand) << "title when asked";
    }
}

// A tier narrower than its headings ("Изделия арматурные" over the classes) is widened by an
// unlabelled column after its last diameter, before that class's "Итого", to a 36 mm span.
TEST_F(TableHeads, ANarrowTierIsWidenedBeforeItsLastTotal) {
    const struct {
        std::vector<BillTierColumns> runs;
        bool grand;
        int width;
        std::set<double> verticals;
        double subtotal;  // "Итого"'s abscissa, -1 for none
    } cases[] = {
        // One class of one diameter closing, with the grand total: 24 mm widened to 36.
        {{{Class(3, "G3"), 1, true}}, true, 40 + 36 + 12, {20, 60, 72, 84, 96, 108}, 90},
        // The same without the grand total.
        {{{Class(3, "G3"), 1, true}}, false, 40 + 36, {20, 60, 72, 84, 96}, 90},
        // Two diameters and the total already span 36 mm: no padding.
        {{{Class(3, "G3"), 2, true}}, false, 40 + 36, {20, 60, 72, 84, 96}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(SteelBillTierWidth(c.runs, c.grand), c.width);
        RecordingDc dc;
        DrawSteelBillTierHead(&dc, 20, 50, c.runs, c.grand, false, 7);
        const std::vector<Seg> lines = MmLines(dc);
        EXPECT_EQ(MaxX(lines), 20 + c.width);
        EXPECT_EQ(VerticalXs(lines), c.verticals);
        EXPECT_EQ(TextX(dc, W("Изделия арматурные")), 60 + 18);
        EXPECT_EQ(TextX(dc, "A-III"), 60 + 18);
        EXPECT_EQ(TextX(dc, W("Итого")), c.subtotal);
    }
}
