// The cage and mesh sheets on small hand-made lists: the DXF file of each sheet, its title texts,
// the rows of its specification table inside the table, the A3 slots and a stale index.
#include "documents/products/product_sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "design/detailing.h"
#include "design/products.h"
#include "documents/products/product_chain.h"
#include "documents/products/product_drawings.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "platform/cp1251.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "sheet_support.h"

namespace {

template <std::size_t N>
void Put(char (&field)[N], const char* utf8) {
    const std::string s = W(utf8);
    std::memset(field, 0, N);
    std::memcpy(field, s.data(), std::min(s.size(), N - 1));
}

// A span cage of kind 0: two bars of 25 and 16 mm, cross bars of 8 mm at 200 in one zone.
Kar SpanCage(int16_t mark) {
    Kar k{};
    k.mark = mark;
    k.type = 0;
    k.kind = 0;
    k.count = 2;
    k.bars1 = 1;
    k.diameter1 = 25;
    Put(k.class1, "A-III");
    Put(k.standard1, "ГОСТ 5781-82*");
    k.bars2 = 1;
    k.diameter2 = 16;
    k.overhang = 20;
    k.axisSpan = 495;
    k.transDiameter = 8;
    Put(k.class2, "A-I");
    Put(k.standard2, "ГОСТ 5781-82*");
    k.transLength = 535;
    k.zone1Count = 28;
    k.zone1Pitch = 200;
    k.cageLength = 5600;
    k.mass = 35.06f;
    return k;
}

// The same with every row it can have: a short second bottom bar, a top bar of its own, extra
// end cross bars of another diameter and intermediate bars: eight rows.
Kar FullCage(int16_t mark) {
    Kar k = SpanCage(mark);
    k.bars1 = 2;
    k.extra1 = 1000;
    k.extra2 = 3600;
    k.bars2 = 2;
    k.pairPitch = 50;
    k.bars3 = 2;
    k.diameter3 = 12;
    k.value3 = 165;
    k.anchorStart = 1;
    k.anchorEnd = 1;
    k.anchorDiameter = 12;
    return k;
}

Net Mesh(int16_t mark, int16_t kind) {
    Net n{};
    n.mark = mark;
    n.kind = kind;
    n.count = 1;
    n.length1 = 5770;
    n.height = 500;
    n.d1 = 10;
    n.over1 = 85;
    n.s1 = 200;
    n.spacesA = 28;
    n.length2 = 2170;
    n.d2 = 8;
    n.over2 = 85;
    n.s2 = 200;
    n.spacesB = 10;
    n.mass = 12.5f;
    Put(n.class1, "A-III");
    Put(n.standard1, "ГОСТ 5781-82*");
    Put(n.class2, "Bp-I");
    Put(n.standard2, "ГОСТ 6727-80*");
    return n;
}

class ProductSheets : public testing::Test {
protected:
    void SetUp() override {
        dir_ = OutputScratchDir("products");
        std::snprintf(gResultPath, sizeof gResultPath, "%s/P.F95", dir_.c_str());
        std::strcpy(gPrjName, "P");
        gKzhiMode = 1;
        gFormatK = 1;
        gSteelMassFactor = 2.46615e-05f;
        gBeamAll.docReg.karkasFirstSheet = 5;
        gBeamAll.docReg.setkaFirstSheet = 40;
        gDoc = DOCFLAGS{};
        gDoc.shtamp4 = 1;
        Format(1);
    }
    void TearDown() override {
        gKar.Load(nullptr, 0, 1);
        gNet.Load(nullptr, 0, 1);
        gKzhiMode = 0;
        gFormatK = 1;
        gCurKarkas = gCurSetka = gCurSheet = 0;
        gDoc = DOCFLAGS{};
        if (gDraw.dxfFile) CloseDxfFileUnfinished();
    }
    void Format(int format) {
        gFormatK = format;
        ResetPageState(format, format == 1);
    }
    void Cages(const std::vector<Kar>& list) {
        gKar.Load(list.data(), static_cast<uint16_t>(list.size()), 1);
    }
    void Meshes(const std::vector<Net>& list) {
        gNet.Load(list.data(), static_cast<uint16_t>(list.size()), 1);
    }
    // Runs a driver into its own DXF file and reads the file back.
    std::vector<SheetEntity> Sheet(SheetStatus (*driver)(Dc*), int sheet) {
        const std::string path = DxfFilePath(gResultPath, true, sheet);
        std::filesystem::remove(FsPath(path));
        EXPECT_EQ(driver(nullptr), SheetStatus::Drawn);
        WriteDxfTrailer();
        EXPECT_TRUE(std::filesystem::exists(FsPath(path))) << Cp1251ToUtf8(path);
        QueueDxfCheck(path);
        return ReadDxfEntities(path);
    }
    static std::vector<std::string> Texts(const std::vector<SheetEntity>& all) {
        std::vector<std::string> out;
        for (const std::string& t : TextsOf(all)) out.push_back(Cp1251ToUtf8(t));
        return out;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
    static std::string Field(const char* f) { return Cp1251ToUtf8(f); }
    // The baselines (DXF mm) of the texts whose text contains `part`.
    static std::vector<double> BaselinesOf(const std::vector<SheetEntity>& all,
                                           const std::string& part) {
        std::vector<double> ys;
        for (const SheetEntity& e : EntitiesOf(all, "TEXT"))
            if (Cp1251ToUtf8(e.Str(1)).find(part) != std::string::npos) ys.push_back(e.Real(20));
        return ys;
    }
    // The lowest and the highest horizontal line of the specification table (DXF mm).
    static std::pair<double, double> TableSpan(const std::vector<SheetEntity>& all) {
        double lo = 1e9, hi = -1e9;
        for (const Seg& s : LinesOf(all, "Specification")) {
            if (std::abs(s.y1 - s.y2) > 1e-6) continue;
            lo = std::min(lo, s.y1);
            hi = std::max(hi, s.y1);
        }
        return {lo, hi};
    }
    std::string dir_;
};

TEST_F(ProductSheets, A4CageSheetHasItsFileTitleAndRows) {
    Cages({SpanCage(1), SpanCage(7)});
    gCurKarkas = 2;
    const auto all = Sheet(DrawKarkasSheetA4, 6);
    EXPECT_EQ(Field(gShtamp4.Text56), "P.И-КР7");
    EXPECT_EQ(Field(gShtamp4.Text60), "Каркас плоский КР7");
    EXPECT_EQ(Field(gShtamp4.Text61), " ");
    EXPECT_EQ(Field(gShtamp4.Text70), "35.06");
    EXPECT_EQ(Field(gShtamp4.Text71), "б/м");
    EXPECT_EQ(Field(gShtamp4.Text73), "1");
    EXPECT_EQ(Field(gShtamp4.Text75), "1");
    const auto texts = Texts(all);
    EXPECT_TRUE(Has(texts, "Каркас плоский КР7"));
    EXPECT_TRUE(Has(texts, "Детали"));
    EXPECT_TRUE(Has(texts, "Спецификация арматурных изделий"));
    EXPECT_TRUE(Has(texts, "25 A-III ГОСТ 5781-82* L=5600"));
    EXPECT_TRUE(Has(texts, "16 A-III ГОСТ 5781-82* L=5600"));
    EXPECT_TRUE(Has(texts, "8 A-I ГОСТ 5781-82* L=535"));
    // Unit masses (d/2)^2 x L x factor: 12.5^2 x 5600, 8^2 x 5600, 4^2 x 535.
    EXPECT_TRUE(Has(texts, "21.58"));
    EXPECT_TRUE(Has(texts, "8.84"));
    EXPECT_TRUE(Has(texts, "0.21"));
    EXPECT_TRUE(Has(texts, "28"));
    EXPECT_TRUE(Has(texts, "\\U+2205"));
}

TEST_F(ProductSheets, A4TitleTextsWaitForTheTitleBlock) {
    Cages({SpanCage(1)});
    gCurKarkas = 1;
    std::memset(&gShtamp4, 0, sizeof gShtamp4);
    gDoc.shtamp4 = 0;
    Sheet(DrawKarkasSheetA4, 5);
    EXPECT_EQ(Field(gShtamp4.Text56), "");
}

// Rows and quantities of a kind-0 cage by what it holds.
TEST_F(ProductSheets, KindZeroCageRowsFollowItsBars) {
    struct Case {
        const char* what;
        Kar kar;
        std::vector<std::string> counts;  // quantity of each bar row
        std::vector<float> lengths;
    };
    Kar sameTop = SpanCage(1);
    sameTop.diameter2 = 25;
    Kar shortBar = SpanCage(1);
    shortBar.bars1 = 2;
    shortBar.extra2 = 3600;
    Kar fullBar = SpanCage(1);
    fullBar.bars1 = 2;
    Kar closeExtra = SpanCage(1);
    closeExtra.anchorStart = closeExtra.anchorEnd = 1;
    closeExtra.anchorDiameter = 8.3f;
    Kar zones = SpanCage(1);
    zones.zone1Count = 7;
    zones.zone2Count = 7;
    zones.endGap = 10;
    const std::vector<Case> cases = {
        {"top of the bottom diameter counts with the bottom", sameTop, {"2", "28"}, {5600, 535}},
        {"different top", SpanCage(1), {"1", "1", "28"}, {5600, 5600, 535}},
        {"short second bottom", shortBar, {"1", "1", "1", "28"}, {5600, 3600, 5600, 535}},
        {"full second bottom", fullBar, {"2", "1", "28"}, {5600, 5600, 535}},
        {"extra end bars of the cross-bar diameter",
         closeExtra,
         {"1", "1", "30"},
         {5600, 5600, 535}},
        {"end zones, a middle zone and projections", zones, {"1", "1", "21"}, {5620, 5620, 535}},
        {"every row",
         FullCage(1),
         {"1", "1", "2", "28", "2", "2"},
         {5600, 3600, 5600, 535, 535, 5600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProductSpec s = KarkasSpec(c.kar);
        ASSERT_EQ(s.bars.size(), c.counts.size());
        for (size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(s.bars[i].position, std::to_string(i + 1));
            EXPECT_EQ(s.bars[i].count, c.counts[i]);
            EXPECT_FLOAT_EQ(s.bars[i].length, c.lengths[i]);
        }
    }
}

// A cage of one pitch with a second end bar at each end: the spaces between the second end bars
// are written as what they are (27 x 200 = 5400) on the line of the end bars, and the overall
// dimension of the cage (5500 with the two end bars) stands on a line of its own below them.
TEST_F(ProductSheets, OnePitchCageWithSecondEndBarsClosesItsChains) {
    Kar k = SpanCage(3);
    k.barOverhang = 50;
    k.endGap = 25;
    k.cageLength = 27 * 200 + 2 * 50;
    Cages({k});
    gCurKarkas = 1;
    const auto all = Sheet(DrawKarkasSheetA4, 5);
    const auto texts = Texts(all);
    EXPECT_TRUE(Has(texts, "200x27=5400"));
    EXPECT_FALSE(Has(texts, "200x27=5500"));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "50"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "25"), 2);
    const auto spaces = BaselinesOf(all, "200x27=5400");
    const auto overall = BaselinesOf(all, "5500");
    ASSERT_EQ(spaces.size(), 1u);
    ASSERT_EQ(overall.size(), 1u);
    EXPECT_GT(spaces[0], overall[0] + 5);  // DXF y grows up: the overall line lies lower
    EXPECT_FLOAT_EQ(KarkasSpec(k).bars[0].length, 5550);
}

// A cage of eight rows on A4 gets an eight-row table, its last row above the bottom line.
TEST_F(ProductSheets, A4TableHoldsEveryRowOfItsCage) {
    Cages({SpanCage(1), FullCage(2)});
    gCurKarkas = 1;
    const auto seven = TableSpan(Sheet(DrawKarkasSheetA4, 5));
    gCurKarkas = 2;
    const auto all = Sheet(DrawKarkasSheetA4, 6);
    const auto eight = TableSpan(all);
    // The lines run down to the last row written: five of seven, eight of eight.
    EXPECT_NEAR(seven.first, 55.0 + 2 * 8, 0.05);
    EXPECT_NEAR(eight.first, 55.0, 0.05);
    EXPECT_NEAR(seven.second, 55.0 + 7 * 8 + 15, 0.05);
    EXPECT_NEAR(eight.second, 55.0 + 8 * 8 + 15, 0.05);
    const auto rows = BaselinesOf(all, " L=");
    ASSERT_EQ(rows.size(), 6u);
    for (double y : rows) EXPECT_GT(y, 55.0);
    EXPECT_FALSE(BaselinesOf(all, "Спецификация").empty());
    EXPECT_GT(BaselinesOf(all, "Спецификация")[0], eight.second);
}

// Three eight-row cages on A3: the table grows and its rows narrow so that every row stands
// inside the table, above the title block.
TEST_F(ProductSheets, A3TableHoldsThreeFullCages) {
    Format(2);
    Cages({FullCage(1), FullCage(2), FullCage(3)});
    gCurSheet = 1;
    const auto all = Sheet(DrawKarkasSheetA3, 5);
    const auto span = TableSpan(all);
    EXPECT_NEAR(span.first, 55.0, 0.05);
    // The drawing box reaches 287 mm; the heading stands above the table inside it.
    EXPECT_LT(span.second, 287.0);
    const auto rows = BaselinesOf(all, " L=");
    ASSERT_EQ(rows.size(), 18u);
    for (double y : rows) EXPECT_GT(y, 55.0);
    for (double y : BaselinesOf(all, "Спецификация")) {
        EXPECT_GT(y, span.second);
        EXPECT_LT(y, 287.0);
    }
    EXPECT_NEAR(span.second - span.first, 232.0 - 15, 0.15);
    const ProductTable t = A3ProductTable(nullptr, 2320, 27);
    EXPECT_EQ(t.rows, 27);
    EXPECT_NEAR(t.rowUnit, (232.0f - 30) / 27, 1e-4);
}

TEST_F(ProductSheets, A3TableOfFewRowsKeepsTwentyOneRowsOfEight) {
    const ProductTable t = A3ProductTable(nullptr, 2170, 15);
    EXPECT_EQ(t.rows, 21);
    EXPECT_FLOAT_EQ(t.rowUnit, 8.0f);
    EXPECT_EQ(t.firstRowOffset, 162);
    const ProductTable a4 = A4ProductTable(nullptr, 7);
    EXPECT_EQ(a4.firstRowOffset, 50);
    EXPECT_EQ(A4ProductTable(nullptr, 5).firstRowOffset, 34);
}

// The A3 titles name the marks of the first and the last cage on the sheet, and the last sheet
// of one cage the cage alone.
TEST_F(ProductSheets, A3TitlesNameTheMarksOnTheSheet) {
    Format(2);
    std::vector<Kar> list;
    for (int16_t mark : {3, 8, 9, 12, 20, 21, 30}) list.push_back(SpanCage(mark));
    Cages(list);
    struct Case {
        int sheet;
        const char* code;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {1, "P.И-КР3-КР9", "Каркасы плоские", "КР3 - КР9"},
        {2, "P.И-КР12-КР21", "Каркасы плоские", "КР12 - КР21"},
        {3, "P.И-КР30", " ", "Каркас плоский КР30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        gCurSheet = c.sheet;
        gDoc.shtamp4 = 0;
        const auto texts = Texts(Sheet(DrawKarkasSheetA3, 4 + c.sheet));
        EXPECT_EQ(gDoc.shtamp4, 1);
        EXPECT_EQ(Field(gShtamp4.Text56), c.code);
        EXPECT_EQ(Field(gShtamp4.Text60), c.line1);
        EXPECT_EQ(Field(gShtamp4.Text61), c.line2);
        EXPECT_EQ(Field(gShtamp4.Text70), "См.спец");
        if (c.sheet == 3) {
            EXPECT_TRUE(Has(texts, "КР30"));
            EXPECT_FALSE(Has(texts, "КР21"));
            EXPECT_EQ(std::count(texts.begin(), texts.end(), "Детали"), 1);
        }
    }
}

TEST_F(ProductSheets, AStaleIndexDrawsNothing) {
    Cages({SpanCage(1), SpanCage(2)});
    Meshes({Mesh(1, 0)});
    const std::string path = DxfFilePath(gResultPath, true, 5);
    for (int stale : {0, 3, -1}) {
        SCOPED_TRACE(stale);
        std::filesystem::remove(FsPath(path));
        gCurKarkas = stale;
        EXPECT_EQ(DrawKarkasSheetA4(nullptr), SheetStatus::Nothing);
        gCurSetka = stale;
        EXPECT_EQ(DrawSetkaSheetA4(nullptr), SheetStatus::Nothing);
        EXPECT_FALSE(std::filesystem::exists(FsPath(path)));
        EXPECT_EQ(gDraw.dxfFile, nullptr);
    }
    Format(2);
    for (int stale : {0, 2}) {
        gCurSheet = stale;
        EXPECT_EQ(DrawKarkasSheetA3(nullptr), SheetStatus::Nothing);
        EXPECT_EQ(DrawSetkaSheetA3(nullptr), SheetStatus::Nothing);
    }
}

// A cage that no drawing shows gets its title texts and a note; a round column's cage is named
// a spatial cage.
TEST_F(ProductSheets, CageWithoutADrawingGetsItsTitleAndANote) {
    Kar odd = SpanCage(4);
    odd.type = 1;
    odd.kind = 3;
    Kar round = SpanCage(5);
    round.type = 2;
    round.kind = 5;
    Cages({odd, round});
    gCurKarkas = 1;
    auto texts = Texts(Sheet(DrawKarkasSheetA4, 5));
    EXPECT_EQ(Field(gShtamp4.Text56), "P.И-КР4");
    EXPECT_TRUE(Has(texts, "Чертеж каркаса не предусмотрен: тип 1, вид 3"));
    EXPECT_EQ(KarkasName(round), W("Каркас пространственный КР5"));
    EXPECT_EQ(KarkasName(odd), W("Каркас плоский КР4"));
    EXPECT_EQ(KarkasDrawingOf(2, 0), nullptr);
    EXPECT_EQ(KarkasDrawingOf(1, 3), nullptr);
}

// ---- Meshes ---------------------------------------------------------------------------------

TEST_F(ProductSheets, KindZeroMeshAlwaysListsFourAndThreeBars) {
    Net n = Mesh(3, 0);
    n.height = 500;
    n.over1 = 20;
    n.s1 = 120;
    n.d1 = 8;
    Meshes({n});
    gCurSetka = 1;
    const auto texts = Texts(Sheet(DrawSetkaSheetA4, 40));
    EXPECT_EQ(Field(gShtamp4.Text56), "P.И-С3");
    EXPECT_EQ(Field(gShtamp4.Text60), "Сетка арматурная С3");
    EXPECT_TRUE(Has(texts, "Сетка С3"));
    EXPECT_TRUE(Has(texts, "8 Bp-I ГОСТ 6727-80* L=540"));
    EXPECT_TRUE(Has(texts, "8 Bp-I ГОСТ 6727-80* L=400"));
    EXPECT_TRUE(Has(texts, "4"));
    EXPECT_TRUE(Has(texts, "3"));
    EXPECT_TRUE(Has(texts, "360"));  // three spacings
    EXPECT_TRUE(Has(texts, "250"));  // half the height
    const ProductSpec s = SetkaSpec(n);
    EXPECT_EQ(s.bars[0].count, "4");
    EXPECT_EQ(s.bars[1].count, "3");
}

TEST_F(ProductSheets, KindOneMeshTurnsAndShowsItsEdgeZones) {
    struct Case {
        const char* what;
        float length1, length2;
        int16_t spacesB, flag;
        std::vector<std::string> present, absent;
        std::string count1;
    };
    const std::vector<Case> cases = {
        {"lying, no edge zone",
         5770,
         2170,
         10,
         0,
         {"200x28=5600", "200x10=2000", "5770"},
         {"2x100"},
         "11"},
        {"lying, edge zones", 5770, 2170, 10, 1, {"2x100", "200x8=1600"}, {}, "13"},
        {"lying, one space between the edge zones",
         5770,
         2170,
         3,
         1,
         {"2x100", "200"},
         {"200x1=200"},
         "6"},
        {"turned, no edge zone",
         2170,
         5770,
         10,
         0,
         {"200x10=2000", "200x28=5600", "5770"},
         {"2x100"},
         "11"},
        {"turned, edge zones", 2170, 5770, 10, 1, {"2x100", "200x8=1600"}, {}, "13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Net n = Mesh(5, 1);
        n.length1 = c.length1;
        n.length2 = c.length2;
        n.spacesB = c.spacesB;
        n.extraBars = c.flag;
        Meshes({n});
        gCurSetka = 1;
        const auto texts = Texts(Sheet(DrawSetkaSheetA4, 40));
        for (const std::string& t : c.present) EXPECT_TRUE(Has(texts, t)) << t;
        for (const std::string& t : c.absent) EXPECT_FALSE(Has(texts, t)) << t;
        EXPECT_EQ(SetkaSpec(n).bars[0].count, c.count1);
        EXPECT_TRUE(Has(texts, std::string("10 A-III ГОСТ 5781-82* l=") + G(c.length1)));
    }
}

// On an A3 sheet of three meshes the middle of the height chain between the edge zones is too
// short for "250x5=1250": the shorter "250x5" stands there, clear of the extension lines at its
// ends; on A4 the whole text fits.
TEST_F(ProductSheets, AnEdgeZoneMeshTooSmallForItsMiddleTextTakesTheShorterOne) {
    for (int format : {1, 2}) {
        SCOPED_TRACE(format);
        Format(format);
        Net n = Mesh(5, 1);
        n.length1 = 7430;
        n.length2 = 1960;
        n.s1 = 250;
        n.spacesB = 7;
        n.over2 = 105;
        n.s2 = 250;
        n.spacesA = 29;
        n.extraBars = 1;
        Meshes({n});
        gCurSetka = gCurSheet = 1;
        const auto texts =
            Texts(format == 1 ? Sheet(DrawSetkaSheetA4, 40) : Sheet(DrawSetkaSheetA3, 40));
        EXPECT_EQ(Has(texts, "250x5=1250"), format == 1);
        EXPECT_EQ(Has(texts, "250x5"), format == 2);
        EXPECT_TRUE(Has(texts, "2x125"));
    }
}

TEST_F(ProductSheets, KindTwoMeshIsBentOnlyWhenItHasABentEnd) {
    for (float cut : {0.0f, 350.0f}) {
        for (float length1 : {5770.0f, 1740.0f}) {
            SCOPED_TRACE(cut * 10000 + length1);
            Net n = Mesh(6, 2);
            n.cut = cut;
            n.length1 = length1;
            Meshes({n});
            gCurSetka = 1;
            const auto all = Sheet(DrawSetkaSheetA4, 40);
            const auto texts = Texts(all);
            EXPECT_EQ(Has(texts, "согнуть"), cut > 0);
            EXPECT_EQ(Has(texts, "350"), cut > 0);
            EXPECT_EQ(EntitiesOf(all, "ARC").empty(), cut <= 0);
            EXPECT_EQ(SetkaSpec(n).bars[0].count, "29");
            EXPECT_EQ(SetkaSpec(n).bars[1].count, "11");
        }
    }
}

// On A3 the meshes' rows follow one another, four and an empty row each; the DXF detail text
// of a kind-3 mesh starts 2.8 text heights after the sign, of the others 0.6.
TEST_F(ProductSheets, A3MeshRowsContinueAndTheSignWidthFollowsTheKind) {
    Format(2);
    Meshes({Mesh(1, 3), Mesh(2, 1), Mesh(3, 2)});
    gCurSheet = 1;
    const auto all = Sheet(DrawSetkaSheetA3, 40);
    std::vector<double> rows = BaselinesOf(all, "Сетка С");
    ASSERT_EQ(rows.size(), 3u);
    std::sort(rows.rbegin(), rows.rend());
    EXPECT_NEAR(rows[0] - rows[1], 5 * 8, 0.15);
    EXPECT_NEAR(rows[1] - rows[2], 5 * 8, 0.15);
    const double left = (gDraw.page.right - 1850) * 0.1;
    std::vector<double> xs3, xs1;
    for (const SheetEntity& e : EntitiesOf(all, "TEXT")) {
        const std::string t = Cp1251ToUtf8(e.Str(1));
        if (t.find(" L=") != std::string::npos) xs3.push_back(e.Real(10));
        if (t.find(" l=") != std::string::npos) xs1.push_back(e.Real(10));
    }
    ASSERT_EQ(xs3.size(), 2u);
    ASSERT_EQ(xs1.size(), 4u);
    for (double x : xs3) EXPECT_NEAR(x, left + 78 + 2.8 * 4.5, 0.15);
    for (double x : xs1) EXPECT_NEAR(x, left + 78 + 0.6 * 4.5, 0.15);
    EXPECT_EQ(Field(gShtamp4.Text56), "P.И-С1-С3");
    EXPECT_EQ(Field(gShtamp4.Text61), "С1 - С3");
    EXPECT_EQ(Field(gShtamp4.Text60), "Сетки арматурные");
}

}  // namespace

namespace {

// An end-support cage of an ordinary beam: two top bars of 16 mm projecting 20 mm, cross bars of
// 6 mm with legs of 300 bent down from a width of 260.
Kar BentBarCage(int16_t mark) {
    Kar k = SpanCage(mark);
    k.kind = 1;
    k.bars2 = 2;
    k.diameter2 = 16;
    k.overhang = 20;
    k.transDiameter = 6;
    k.extra1 = 260;
    k.extra2 = 300;
    return k;
}

// The same cage, 1515 long, with two regular spaces of 450.
Kar BentBarCageOfTwoSpaces(int16_t mark) {
    Kar k = BentBarCage(mark);
    k.zone1Length = 235;
    k.zone2Count = 2;
    k.zone2Pitch = 450;
    k.zone2Length = 0;
    k.cageLength = 1515;
    return k;
}

// An end-support cage with bent cross bars: each cross bar is listed at the length its
// dimensions give, its two legs and the width between the bends (300 + 260 + 300), whether its
// steel is smooth (drawn with hooks) or not.
TEST_F(ProductSheets, BentCrossBarsAreListedAtTheLengthTheirDimensionsGive) {
    Kar k = BentBarCageOfTwoSpaces(4);
    for (const char* cls : {"A-I", "A-III"}) {
        SCOPED_TRACE(cls);
        Put(k.class2, cls);
        const ProductSpec s = KarkasSpec(k);
        ASSERT_EQ(s.bars.size(), 3u);
        EXPECT_EQ(s.bars[0].count, "2");
        EXPECT_FLOAT_EQ(s.bars[0].length, 1555);
        EXPECT_EQ(s.bars[1].count, "5");
        EXPECT_FLOAT_EQ(s.bars[1].length, 860);
        EXPECT_EQ(s.bars[2].count, "2");
        EXPECT_FLOAT_EQ(s.bars[2].length, 270);
        Cages({k});
        gCurKarkas = 1;
        const auto all = Sheet(DrawKarkasSheetA4, 5);
        const auto texts = Texts(all);
        EXPECT_TRUE(Has(texts, "6 " + std::string(cls) + " ГОСТ 5781-82* L=860"));
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "согнуть"), 4);
        EXPECT_TRUE(Has(texts, "450x2=900"));
        // The heights: a = 260 - 3 x 16 to 10, b = (600 + 260 - a) / 2 to 5.
        EXPECT_TRUE(Has(texts, "210"));
        EXPECT_TRUE(Has(texts, "325"));
        EXPECT_EQ(EntitiesOf(all, "ARC").size(), std::string(cls) == "A-I" ? 4u : 2u);
    }
    k.zone2Length = 1500;
    Cages({k});
    const auto texts = Texts(Sheet(DrawKarkasSheetA4, 5));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "согнуть"), 6);
    EXPECT_TRUE(Has(texts, "1500"));
}

// The length chain of an end-support cage with bent cross bars closes on the cage's length: the
// part before the first regular cross bar is what the regular spaces and the two spaces of 200
// leave, also where the top bars' bend into the support was cut short and the anchorage the
// design keeps is longer (1495 - 2 x 300 - 400 = 495, not 670 - 20).
TEST_F(ProductSheets, BentCrossBarCageChainClosesOnItsLength) {
    const struct {
        float length, zone1;
        int16_t spaces;
        float pitch;
        const char *first, *spacesText;
    } cases[] = {
        {1650, 470, 2, 400, "450", "400x2=800"},
        {1495, 670, 2, 300, "495", "300x2=600"},
        {1450, 170, 1, 900, "150", "900"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Kar k = BentBarCage(9);
        Put(k.class2, "A-I");
        k.zone1Length = c.zone1;
        k.zone2Count = c.spaces;
        k.zone2Pitch = c.pitch;
        k.zone2Length = 330;
        k.cageLength = c.length;
        Cages({k});
        gCurKarkas = 1;
        const auto texts = Texts(Sheet(DrawKarkasSheetA4, 5));
        char overall[16];
        std::snprintf(overall, sizeof overall, "%g", c.length);
        EXPECT_TRUE(Has(texts, overall));
        EXPECT_TRUE(Has(texts, c.first));
        EXPECT_TRUE(Has(texts, c.spacesText));
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "200"), 2);
        char stale[16];
        std::snprintf(stale, sizeof stale, "%g", c.zone1 - 20);
        if (std::string(stale) != c.first) {
            EXPECT_FALSE(Has(texts, stale));
        }
    }
}

}  // namespace

namespace {

Kar SupportCage(int16_t kind, int16_t bars) {
    Kar k = SpanCage(6);
    k.kind = kind;
    k.bars2 = bars;
    k.diameter2 = 14;
    k.value3 = 300;
    k.overhang = 20;
    k.transDiameter = 6;
    k.zone2Count = 6;
    k.zone2Pitch = 550;
    k.cageLength = 4100;
    k.extra1 = 412;
    k.extra2 = 300;
    return k;
}

// The height chain of a support cage sums to its cross bar: end parts rounded to 5 mm and the
// inner part as one dimension once four or more bars share it.
TEST_F(ProductSheets, SupportCageHeightsSumToTheCrossBar) {
    struct Case {
        int16_t bars;
        float value3;
        std::vector<std::string> present, absent;
    };
    // 2 x 300 + 412 = 1012: with one space of 300 the end parts are 356, printed 355.
    const Case cases[] = {
        {2, 300, {"355"}, {"300x1=300"}},
        {3, 150, {"355", "150"}, {"150x2=300"}},
        {4, 100, {"100x3=300"}, {}},
        {5, 75, {"75x4=300"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bars);
        Kar k = SupportCage(2, c.bars);
        k.value3 = c.value3;
        Cages({k});
        gCurKarkas = 1;
        const auto texts = Texts(Sheet(DrawKarkasSheetA4, 5));
        for (const std::string& t : c.present) EXPECT_TRUE(Has(texts, t)) << t;
        for (const std::string& t : c.absent) EXPECT_FALSE(Has(texts, t)) << t;
        EXPECT_TRUE(Has(texts, "550x6=3300"));
        const ProductSpec s = KarkasSpec(k);
        ASSERT_EQ(s.bars.size(), 2u);
        EXPECT_EQ(s.bars[0].count, std::to_string(c.bars));
        EXPECT_FLOAT_EQ(s.bars[0].length, 4140);
        EXPECT_EQ(s.bars[1].count, "11");
        EXPECT_FLOAT_EQ(s.bars[1].length, 1012);
    }
}

// The height chain beside a cage with bent cross bars closes on the cross bar it stands beside:
// where the bar's length less the inner part is no even number of 5 mm steps, the lower end part
// is rounded to 5 mm and the upper one takes the rest.
TEST_F(ProductSheets, HeightChainEndsCloseOnTheCrossBar) {
    struct Case {
        const char* what;
        Kar cage;
        const char *lower, *upper;
    };
    // A support cage of two bars 185 apart on a bar of 300 + 210 + 300: 625 = 310 + 315.
    Kar support = SupportCage(2, 2);
    support.value3 = 185;
    support.extra1 = 210;
    // An end cage of 16 bars on a bar of 300 + 255 + 300: 255 - 48 to 10 is 210, 645 = 325 + 320.
    Kar bent = BentBarCageOfTwoSpaces(4);
    bent.extra1 = 255;
    const Case cases[] = {
        {"support cage", support, "310", "315"},
        {"end cage", bent, "325", "320"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cages({c.cage});
        gCurKarkas = 1;
        const auto texts = Texts(Sheet(DrawKarkasSheetA4, 5));
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.lower), 1);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.upper), 1);
    }
}

// Kind 3 puts the side view's dots left of its bar, kind 2 right of it.
TEST_F(ProductSheets, SecondSupportCageIsMirrored) {
    double side[2] = {0, 0};
    for (int16_t kind : {2, 3}) {
        Cages({SupportCage(kind, 2)});
        gCurKarkas = 1;
        const auto all = Sheet(DrawKarkasSheetA4, 5);
        const auto circles = EntitiesOf(all, "CIRCLE", "Karkas");
        ASSERT_EQ(circles.size(), 2u);
        // The side-view bar stands at 85 hundredths of the 185 mm box from its left at 20 mm.
        side[kind - 2] = circles[0].Real(10) - (20 + 0.85 * 185);
    }
    EXPECT_GT(side[0], 0);
    EXPECT_LT(side[1], 0);
}

}  // namespace

namespace {

Kar HookedSpanCage() {
    Kar k = SpanCage(8);
    k.type = 1;
    k.kind = 1;
    k.bars2 = 1;
    k.diameter2 = 16;
    k.diameter3 = 25;
    k.value3 = 540;
    k.overhang = 20;
    k.axisSpan = 500;
    k.zone1Length = 420;
    k.zone2Count = 10;
    k.zone2Pitch = 200;
    k.cageLength = 2440;
    k.extra1 = 2440;
    k.extra2 = 515;
    k.zone2Length = 165;
    return k;
}

// Hooks of smooth longitudinal bars add 7.5 diameters rounded to 5 mm by the nearest rule.
TEST_F(ProductSheets, HookedLongitudinalBarsAddTheirAllowance) {
    EXPECT_FLOAT_EQ(HookAllowance(16, true), 120);    // 120 exactly
    EXPECT_FLOAT_EQ(HookAllowance(25, true), 185);    // 187.5: a half goes down
    EXPECT_FLOAT_EQ(HookAllowance(10.5f, true), 80);  // 78.75 goes up
    EXPECT_FLOAT_EQ(HookAllowance(14, true), 105);
    EXPECT_FLOAT_EQ(HookAllowance(6, true), 45);
    EXPECT_FLOAT_EQ(HookAllowance(16, false), 0);
    Kar k = HookedSpanCage();
    for (const char* cls : {"A-III", "A-I"}) {
        SCOPED_TRACE(cls);
        Put(k.class1, cls);
        const bool hooked = std::string(cls) == "A-I";
        const ProductSpec s = KarkasSpec(k);
        ASSERT_EQ(s.bars.size(), 3u);
        EXPECT_FLOAT_EQ(s.bars[0].length, 2000 + 20 + 420 + 165 + (hooked ? 120 : 0));
        EXPECT_FLOAT_EQ(s.bars[1].length, 2440 + 515 + (hooked ? 185 : 0));
        EXPECT_EQ(s.bars[1].count, "1");
        EXPECT_EQ(s.bars[2].count, "11");
        EXPECT_FLOAT_EQ(s.bars[2].length, 540);
        Cages({k});
        gCurKarkas = 1;
        const auto all = Sheet(DrawKarkasSheetA4, 5);
        EXPECT_EQ(EntitiesOf(all, "ARC", "Karkas").size(), hooked ? 2u : 0u);
    }
}

// The bottom bar starts at 7, 10 or 15 hundredths by the room its straight part leaves before
// the first cross bar; only the first moves the picture right, and the next cage is not moved.
TEST_F(ProductSheets, BottomBarStartFollowsItsRoom) {
    struct Case {
        float straight;
        double start;  // 10 when the picture moves right
        bool dimension;
    };
    // 2440 - 10 x 200 - 20 = 420: the room equals the left distance 420.
    const Case cases[] = {{2440, 0, false}, {2500, 10, true}, {2400, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.straight);
        Kar k = HookedSpanCage();
        k.extra1 = c.straight;
        k.extra2 = 0;
        Cages({k});
        gCurKarkas = 1;
        const auto all = Sheet(DrawKarkasSheetA4, 5);
        const auto texts = Texts(all);
        const std::string room = G(c.straight - 2000 - 20);
        EXPECT_TRUE(Has(texts, room)) << room;
        // The left distance 420 stands once: the room above the bottom bar only when it differs.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "420"), 1);
        // The step callout at the first cross bar moves with the picture.
        double stepX = 0;
        for (const SheetEntity& e : EntitiesOf(all, "TEXT"))
            if (Cp1251ToUtf8(e.Str(1)) == "шаг 200") stepX = e.Real(10);
        const double box = 185.0;
        EXPECT_NEAR(stepX - 20 - 0.3 * box - 2.5 * 4.5, c.start == 10 ? 5.5 : 0.0, 0.15);
    }
}

}  // namespace

namespace {

TEST_F(ProductSheets, ColumnCageBarsTakeTheirPositions) {
    struct Case {
        int b1, b2;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {2, 0, {1, 1}},
        {4, 0, {1, 1, 1, 1}},
        {4, 1, {1, 1, 2, 1, 1}},
        {3, 2, {1, 2, 1, 2, 1}},
        {2, 2, {1, 2, 2, 1}},
        {5, 2, {1, 1, 2, 1, 2, 1, 1}},
        {6, 2, {1, 1, 1, 2, 2, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b1 * 10 + c.b2);
        EXPECT_EQ(ColumnBarPositions(c.b1, c.b2), c.positions);
    }
}

Kar ColumnCage(int16_t b1, int16_t b2, float w) {
    Kar k = SpanCage(24);
    k.type = 2;
    k.kind = 4;
    k.bars1 = b1;
    k.diameter1 = 28;
    k.bars2 = b2;
    k.diameter2 = 20;
    k.overhang = 30;
    k.axisSpan = w;
    k.transLength = w + 40;
    k.zone1Count = 5;
    k.zone1Pitch = 400;
    k.zone1Length = 2000;
    k.zone2Count = 4;
    k.zone2Pitch = 400;
    k.zone2Length = 1200;
    k.zone3Count = 0;
    k.cageLength = 4150;
    return k;
}

// A column cage on A4 writes its rows into a five-row table; the bar spacing is one chained
// text when it is a whole multiple of 5, else the spaces rounded down one by one.
// The chain across a column cage's bars closes on their spread with a value on every space:
// where the spread over its spaces is no multiple of 5 mm, the spaces take the pitch rounded
// down to 5 and the middle one what they leave.
TEST_F(ProductSheets, ColumnCageBarChainClosesOnTheSpread) {
    const struct {
        int16_t b1, b2;
        float w;
        const char* pitch;
        int pitches;
        const char* middle;
    } cases[] = {
        {2, 1, 425, "210", 1, "215"},   // 212.5 a space
        {2, 2, 640, "210", 2, "220"},   // 213.3 a space
        {3, 2, 830, "205", 3, "215"},   // 207.5 a space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        Cages({ColumnCage(c.b1, c.b2, c.w)});
        gCurKarkas = 1;
        const auto texts = Texts(Sheet(DrawKarkasSheetA4, 5));
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.pitch), c.pitches);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.middle), 1);
    }
}

TEST_F(ProductSheets, ColumnCageSheetHasAFiveRowTable) {
    struct Case {
        int16_t b1, b2;
        float w;
        std::vector<std::string> present, absent;
        size_t rows;
    };
    const Case cases[] = {
        {2, 0, 330, {"400x5=2000", "400x3=1200"}, {"330"}, 4},
        {3, 0, 300, {"150x2=300"}, {}, 4},
        {3, 0, 310, {"155x2=310"}, {}, 4},
        {3, 0, 308, {"150"}, {"154x2=308"}, 4},
        {3, 2, 600, {"150x4=600"}, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w + 1000 * c.b2);
        Cages({ColumnCage(c.b1, c.b2, c.w)});
        gCurKarkas = 1;
        const auto all = Sheet(DrawKarkasSheetA4, 5);
        const auto texts = Texts(all);
        for (const std::string& t : c.present) EXPECT_TRUE(Has(texts, t)) << t;
        for (const std::string& t : c.absent) EXPECT_FALSE(Has(texts, t)) << t;
        const auto span = TableSpan(all);
        EXPECT_NEAR(span.second, 55.0 + 5 * 8 + 15, 0.05);
        EXPECT_NEAR(span.first, 55.0 + (5 - c.rows) * 8, 0.05);
        const ProductSpec s = KarkasSpec(ColumnCage(c.b1, c.b2, c.w));
        EXPECT_EQ(s.bars.back().position, c.b2 > 0 ? "3" : "2");
        EXPECT_EQ(s.bars.back().count, "9");
    }
}

}  // namespace

namespace {

Kar RoundCage(int16_t bars, float hoop) {
    Kar k = SpanCage(25);
    k.type = 2;
    k.kind = 5;
    k.bars1 = bars;
    k.diameter1 = 12;
    k.diameter2 = 180;
    k.value3 = 360.0f / bars;
    k.diameter3 = static_cast<float>(2 * 3.14159265358979 / bars);
    k.overhang = 20;
    k.transDiameter = hoop;
    k.transLength = 1570;
    k.zone1Count = 17;
    k.zone1Pitch = 100;
    k.zone1Length = 1700;
    k.zone2Count = 7;
    k.zone2Pitch = 250;
    k.zone2Length = 1500;
    k.zone3Count = 0;
    k.cageLength = 3650;
    return k;
}

// An A3 sheet of spatial cages only names them as spatial, a sheet of flat and spatial cages
// names them as cages, and a sheet of flat cages as flat.
TEST_F(ProductSheets, A3TitlesNameTheKindOfTheCagesOnTheSheet) {
    Format(2);
    std::vector<Kar> list;
    const auto round = [](int16_t mark) {
        Kar k = RoundCage(8, 6);
        k.mark = mark;
        return k;
    };
    list = {SpanCage(1), SpanCage(2), round(3), round(4), round(5), round(6), SpanCage(7),
            SpanCage(8), SpanCage(9)};
    Cages(list);
    const char* expected[] = {"Каркасы", "Каркасы пространственные", "Каркасы плоские"};
    for (int sheet = 1; sheet <= 3; ++sheet) {
        SCOPED_TRACE(sheet);
        gCurSheet = sheet;
        Sheet(DrawKarkasSheetA3, 4 + sheet);
        EXPECT_EQ(Field(gShtamp4.Text60), expected[sheet - 1]);
    }
}

// The spatial cage: a second radial line beyond 8 bars, hoop laps only below 10 mm, the hoops
// the sum of the zones, its own name, a five-row table and the section's cut mark.
TEST_F(ProductSheets, SpatialCageOfARoundColumn) {
    struct Case {
        int16_t bars;
        float hoop;
        size_t radials;
        size_t laps;  // arcs of the hoop laps
    };
    const Case cases[] = {{8, 6, 1, 4}, {10, 8, 2, 4}, {10, 10, 2, 0}, {8, 12, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bars * 100 + c.hoop);
        Cages({RoundCage(c.bars, c.hoop)});
        gCurKarkas = 1;
        const auto all = Sheet(DrawKarkasSheetA4, 5);
        const auto texts = Texts(all);
        // Centre lines: two axes and the radial lines, in the centre line type.
        size_t centre = 0;
        for (const SheetEntity& e : EntitiesOf(all, "LINE", "Karkas_T"))
            if (e.Str(6) == "CENTER") ++centre;
        EXPECT_EQ(centre, 2 + c.radials);
        // The hoop is an arc all round; the bars are dots.
        EXPECT_EQ(EntitiesOf(all, "ARC", "Karkas").size(), c.laps + 1);
        EXPECT_EQ(EntitiesOf(all, "CIRCLE", "Karkas").size(), static_cast<size_t>(c.bars));
        EXPECT_TRUE(Has(texts, "Каркас пространственный КР25"));
        EXPECT_EQ(Field(gShtamp4.Text60), "Каркас пространственный КР25");
        // Zone 1 is drawn short when a zone 2 follows: its text gives way to its length.
        EXPECT_TRUE(Has(texts, "1700"));
        EXPECT_TRUE(Has(texts, "250x6=1500"));
        EXPECT_TRUE(Has(texts, "1 - 1"));
        EXPECT_TRUE(Has(texts, "R180"));
        EXPECT_EQ(KarkasSpec(RoundCage(c.bars, c.hoop)).bars[1].count, "24");
        const auto span = TableSpan(all);
        EXPECT_NEAR(span.second, 55.0 + 5 * 8 + 15, 0.05);
    }
}

// The hoop or tie zones of both column cages keep a value on either format: on A3 the first
// zone is too short even for its bare length, which is then drawn all the same. Every text of
// the cage stays on the page: on A3 the section's title goes under the section where the top
// slot leaves it no room above. The vertical chain closes on the cage's length: the overhang at
// the foot, each zone with a value on its own segment, and the part from the top cross bar or
// hoop to the bar ends (4150 - 30 - 2000 - 1200 = 920; 3650 - 20 - 1700 - 1500 = 430); beside it
// the overall length alone. On A3 the flat cage's first zone carries its length, on the chain.
TEST_F(ProductSheets, ColumnCageZonesAndTitlesStayOnTheSheetOfEitherFormat) {
    struct Case {
        Kar cage;
        std::vector<std::string> zones;
        std::vector<std::string> a4, a3, overall;  // the chain from the foot, and beside it
    };
    const Case cases[] = {
        {RoundCage(8, 6),
         {"250x6=1500"},
         {"20", "1700", "250x6=1500", "430"},
         {"20", "1700", "250x6=1500", "430"},
         {"3650"}},
        {ColumnCage(2, 0, 330),
         {"400x3=1200"},
         {"30", "400x5=2000", "400x3=1200", "920"},
         {"30", "2000", "400x3=1200", "920"},
         {"4150"}},
    };
    for (int format : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << format << " kind " << c.cage.kind);
            Format(format);
            Cages({c.cage});
            gCurKarkas = gCurSheet = 1;
            const auto all = Sheet(format == 1 ? DrawKarkasSheetA4 : DrawKarkasSheetA3, 5);
            const auto texts = Texts(all);
            for (const std::string& t : c.zones) EXPECT_TRUE(Has(texts, t)) << t;
            const std::string full =
                SpacesText(c.cage.zone1Pitch, c.cage.zone1Count, c.cage.zone1Length);
            EXPECT_TRUE(Has(texts, full) || Has(texts, G(c.cage.zone1Length))) << full;
            const double top = DxfY(gDraw.page.top), bottom = DxfY(gDraw.page.bottom);
            for (const SheetEntity& e : EntitiesOf(all, "TEXT")) {
                SCOPED_TRACE(Cp1251ToUtf8(e.Str(1)));
                EXPECT_LE(e.Real(20) + e.Real(40), top + 0.01);
                EXPECT_GE(e.Real(20), bottom - 0.01);
            }
            // The turned texts of the two chains, by their x, from the foot up.
            std::map<long, std::vector<std::pair<double, std::string>>> columns;
            for (const SheetEntity& e : EntitiesOf(all, "TEXT", "Dimension")) {
                if (std::abs(e.Real(50) - 90) > 0.5) continue;
                columns[std::lround(e.Real(11))].push_back({e.Real(21), Cp1251ToUtf8(e.Str(1))});
            }
            ASSERT_EQ(columns.size(), 2u);
            std::vector<std::vector<std::string>> chains;
            for (auto& [x, column] : columns) {
                std::sort(column.begin(), column.end());
                chains.emplace_back();
                for (const auto& t : column) chains.back().push_back(t.second);
            }
            EXPECT_EQ(chains[0], format == 1 ? c.a4 : c.a3);
            EXPECT_EQ(chains[1], c.overall);
        }
    }
}

}  // namespace

namespace {

// The wall support cage of a kind-1 beam: cross bars in one zone or two zones with a gap.
TEST_F(ProductSheets, WallSupportCageCountsItsZones) {
    struct Case {
        float gap;
        int16_t q1, q2, tops;
        std::string count;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {0, 20, 0, 1, "21", {"7500"}, {"500", "200x20=4000", "50"}},
        {500, 20, 15, 1, "37", {"200x20=4000", "500", "200x15=3000"}, {}},
        {500, 1, 15, 2, "18", {"200", "500", "50"}, {"200x1=200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Kar k = SpanCage(10);
        k.type = 1;
        k.kind = 2;
        k.bars2 = c.tops;
        k.pairPitch = 50;
        k.bars3 = c.q2;
        k.diameter3 = 10;
        k.value3 = 540;
        k.axisSpan = 480;
        k.zone2Count = c.q1;
        k.zone2Pitch = 200;
        k.zone2Length = c.gap;
        k.cageLength = 7500;
        Cages({k});
        gCurKarkas = 1;
        const auto texts = Texts(Sheet(DrawKarkasSheetA4, 5));
        for (const std::string& t : c.present) EXPECT_TRUE(Has(texts, t)) << t;
        for (const std::string& t : c.absent) EXPECT_FALSE(Has(texts, t)) << t;
        const ProductSpec s = KarkasSpec(k);
        ASSERT_EQ(s.bars.size(), 3u);
        EXPECT_EQ(s.bars[0].count, std::to_string(c.tops));
        EXPECT_FLOAT_EQ(s.bars[0].length, 7540);
        EXPECT_EQ(s.bars[1].count, "1");
        EXPECT_EQ(s.bars[2].count, c.count);
    }
}

}  // namespace

// A flat cage's chain of intermediate bars closes on the distance between its outer bars: the
// bars stand at their pitch below the top bar, the interval next to the bottom bar is what
// remains (590 - 290 = 300, not a second 290).
TEST_F(ProductSheets, IntermediateBarChainClosesOnTheOuterBars) {
    struct Case {
        int16_t bars;
        float pitch, span;
        std::vector<std::string> values;  // the chain's values from the bottom bar up
    };
    const Case cases[] = {
        {1, 290, 590, {"300", "290"}},
        {2, 200, 600, {"200", "200", "200"}},
        {2, 190, 590, {"210", "190", "190"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span + c.pitch);
        Kar k = SpanCage(1);
        k.bars3 = c.bars;
        k.diameter3 = 10;
        k.value3 = c.pitch;
        k.axisSpan = c.span;
        Cages({k});
        gCurKarkas = 1;
        const auto all = Sheet(DrawKarkasSheetA4, 5);
        // The chain's texts stand turned on one column: read them from the bottom up.
        std::vector<std::pair<double, std::string>> chain;
        for (const SheetEntity& e : EntitiesOf(all, "TEXT", "Dimension")) {
            const std::string t = Cp1251ToUtf8(e.Str(1));
            if (std::abs(e.Real(50) - 90) > 0.5) continue;
            char span[16];
            std::snprintf(span, sizeof span, "%g", static_cast<double>(c.span));
            if (t == "20" || t == span || t == "535") continue;
            chain.push_back({e.Real(20), t});
        }
        std::sort(chain.begin(), chain.end());
        std::vector<std::string> values;
        for (const auto& [y, t] : chain) values.push_back(t);
        EXPECT_EQ(values, c.values);
        float sum = 0;
        for (const std::string& v : values) sum += std::stof(v);
        EXPECT_FLOAT_EQ(sum, c.span);
    }
}
