// The steel bills: cell formats, the gathering of the classes (merge, order, the Bp-I standard,
// the column steel without beam sheets, more than 25 diameters), the parts of the layout, and
// both bills on the fixture floor, one with six classes.
#include "documents/tables/steel_bills.h"

#include <gtest/gtest.h>

#include <cstring>

#include "records/design_input.h"
#include "records/slab_records.h"
#include "tables_fixture.h"

namespace {

// Keeps the rows in the order they are stored, so a comparison with a literal list checks the
// sorting of a class as well as its contents.
std::vector<int> Diameters(const BillClass& c) {
    std::vector<int> d;
    for (const BillRow& r : c.rows) d.push_back(r.diameter);
    return d;
}

// Slab steel and the materials of a test, put back afterwards.
class BillTest : public testing::Test {
protected:
    // Points gPlateM at the fixture's own plate_ and clears the materials and the group head, so
    // both slab steels start with a count of zero. A test then holds only the steel that Slot,
    // SlabWork and SlabTrans put in.
    void SetUp() override {
        savedPlate_ = gPlateM;
        savedMaterials_ = gMaterials;
        savedHead_ = gGroupHead;
        gPlateM = &plate_;
        std::memset(&gMaterials, 0, sizeof gMaterials);
        gGroupHead = GROUPHEAD{};
    }
    // The pointer has to go back here: plate_ is a member of the fixture and dies with it, which
    // would leave gPlateM dangling for the next test.
    void TearDown() override {
        gPlateM = savedPlate_;
        gMaterials = savedMaterials_;
        gGroupHead = savedHead_;
    }
    // Fills the tally of one class. The class number is one-based and the arrays zero-based, so
    // class 3 goes to index 2. The rows are stored in the given order without a bounds check, so
    // they must fit the arrays of the class.
    static void Slot(BeamAll& all, int cls, std::vector<std::pair<int, float>> rows,
                     const char* standard = "ГОСТ 5781-82") {
        const int s = cls - 1;
        all.diaCount[s] = static_cast<int16_t>(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            all.dia[s][i] = static_cast<int16_t>(rows[i].first);
            all.mass[s][i] = rows[i].second;
        }
        std::strncpy(all.standard[s], W(standard).c_str(), 24);
    }
    // Spreads the main slab steel over three places: the class number in gGroupHead, the diameters
    // with their count and standard in gMaterials, and the masses in plate_. A diameter and its
    // mass belong together only by having the same index.
    void SlabWork(int cls, std::vector<std::pair<int, float>> rows) {
        gGroupHead.slabClass1 = static_cast<int16_t>(cls);
        gMaterials.countMain = static_cast<int16_t>(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            gMaterials.diaMain[i] = static_cast<int16_t>(rows[i].first);
            plate_.massMain[i] = rows[i].second;
        }
        // Differs from the "GOST-T" of SlabTrans, so a test can tell which of the two steels a
        // standard came from.
        std::strcpy(gMaterials.stdMain, "GOST-W");
    }
    // The counterpart of SlabWork for the second slab steel. Each call sets the standard to
    // "GOST-T" again, so a test that wants another one must write it after the call.
    void SlabTrans(int cls, std::vector<std::pair<int, float>> rows) {
        gGroupHead.slabClass2 = static_cast<int16_t>(cls);
        gMaterials.countTrans = static_cast<int16_t>(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            gMaterials.diaTrans[i] = static_cast<int16_t>(rows[i].first);
            plate_.massSecond[i] = rows[i].second;
        }
        std::strcpy(gMaterials.stdTrans, "GOST-T");
    }
    PlateM plate_{};
    PlateM* savedPlate_ = nullptr;
    MATERIALS savedMaterials_{};
    GROUPHEAD savedHead_{};
};

}  // namespace

// An ordinary mass below 100 is padded to four characters and a grand total to five: 5.2 gives "
// 5.2" and "  5.2". The pair 999.0 and 999.4 pins where the decimal is dropped: the first still
// shows it, the second becomes "  999".
TEST(BillCells, FormatsByMagnitude) {
    struct Case {
        float mass;
        bool grand;
        const char* text;
    } cases[] = {
        {1234.4f, false, " 1234"}, {345.67f, false, "345.7"}, {12.34f, false, "12.3"},
        {12.34f, true, " 12.3"},   {100.0f, false, "100.0"},  {999.0f, false, "999.0"},
        {999.4f, false, "  999"},  {5.2f, true, "  5.2"},     {5.2f, false, " 5.2"},
    };
    for (const Case& c : cases) EXPECT_EQ(BillMassText(c.mass, c.grand), c.text) << c.mass;
}

TEST_F(BillTest, SlabSteelMergesIntoTheTalliesInAscendingOrder) {
    BeamAll all{};
    // Without beam or column sheets the tallies would be ignored, as the next test shows, and only
    // the slab steel would be left.
    all.docReg.balkaSheets = 3;
    // The rows are out of order on purpose, and the 0.0001 of diameter 28 is too small to be
    // listed: the class must come out as 12, 16, 20.
    Slot(all, 3, {{20, 100.f}, {16, 50.f}, {28, 0.0001f}});
    // The standard given here must not reach the bill: class 7 gets its own, whatever the tally
    // says.
    Slot(all, 7, {{5, 3.f}}, "whatever");
    Slot(all, 2, {{10, 0.00005f}});  // nothing drawn: the class stays out
    SlabWork(3, {{12, 10.f}, {16, 5.f}});
    SlabTrans(1, {{6, 2.f}});
    const auto classes = SummaryBillClasses(all);
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0].head.classNumber, 1);
    EXPECT_STREQ(classes[0].head.standard, "GOST-T");
    EXPECT_EQ(classes[1].head.classNumber, 3);
    EXPECT_EQ(Diameters(classes[1]), (std::vector<int>{12, 16, 20}));
    // Diameter 16 is in both sources, 50 from the tally and 5 from the slab. With 10 for diameter
    // 12 and 100 for diameter 20 the class total is 165.
    EXPECT_FLOAT_EQ(classes[1].rows[1].mass, 55.f);
    EXPECT_FLOAT_EQ(classes[1].Total(), 165.f);
    EXPECT_EQ(classes[2].head.classNumber, 7);
    EXPECT_EQ(std::string(classes[2].head.standard), W("ГОСТ 6727-80"));
}

// The tally of class 3 is the same in both passes and only kolonSheets differs. With 0 and no beam
// sheets it counts as stale and the slab's class 1 stands alone; with 2 it is kept and comes last,
// as the higher class.
TEST_F(BillTest, ColumnSteelStaysWithoutBeamSheetsAndStaleTalliesGo) {
    for (int columns : {0, 2}) {
        SCOPED_TRACE(columns);
        BeamAll all{};
        all.docReg.kolonSheets = columns;
        Slot(all, 3, {{18, 40.f}});
        SlabWork(1, {{8, 5.f}});
        const auto classes = SummaryBillClasses(all);
        ASSERT_EQ(classes.size(), columns ? 2u : 1u);
        EXPECT_EQ(classes.back().head.classNumber, columns ? 3 : 1);
    }
}

// The tally brings 25 diameters, 40 to 64, and the slab three more below them. The merged class
// must therefore hold 28 rows, from 6 to 64, and not be cut to the size of one tally.
TEST_F(BillTest, AClassOfMoreThan25DiametersKeepsThemAll) {
    BeamAll all{};
    all.docReg.balkaSheets = 1;
    std::vector<std::pair<int, float>> beam;
    for (int d = 0; d < 25; ++d) beam.push_back({static_cast<int>(40 + d), 1.f});
    Slot(all, 3, beam);
    SlabWork(3, {{6, 1.f}, {8, 1.f}, {10, 1.f}});
    const auto classes = SummaryBillClasses(all);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].rows.size(), 28u);
    EXPECT_EQ(classes[0].rows.front().diameter, 6);
    EXPECT_EQ(classes[0].rows.back().diameter, 64);
}

// Unlike the summary bill, this one sorts the classes but not the rows inside them: 16 stays
// before 12 and 8 before 6. Diameter 14 has no mass and is left out.
TEST_F(BillTest, SlabBillOrdersByClassAndKeepsTheCatalogueOrder) {
    SlabWork(3, {{16, 4.f}, {12, 3.f}, {14, 0.f}});
    SlabTrans(1, {{8, 2.f}, {6, 1.f}});
    std::strcpy(gMaterials.rebarMain, "A-III");
    std::strcpy(gMaterials.rebarTrans, "A-I");
    auto classes = PlityBillClasses();
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].head.classNumber, 1);
    EXPECT_EQ(Diameters(classes[0]), (std::vector<int>{8, 6}));
    EXPECT_EQ(Diameters(classes[1]), (std::vector<int>{16, 12}));
    // One class and one standard: a single class with the sums.
    SlabTrans(3, {{12, 2.f}, {10, 1.f}});
    // Must follow SlabTrans, which has just written "GOST-T". With class and standard now equal
    // the two steels merge: diameter 12 sums to 3 + 2 = 5, and 10 is appended after the main
    // steel's rows.
    std::strcpy(gMaterials.stdTrans, "GOST-W");
    std::strcpy(gMaterials.rebarTrans, "A-III");
    classes = PlityBillClasses();
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(Diameters(classes[0]), (std::vector<int>{16, 12, 10}));
    EXPECT_FLOAT_EQ(classes[0].rows[1].mass, 5.f);
}

// Only the number of rows in each class matters here, so the rows stay empty. Neighbouring cases
// stand on either side of a limit: two classes with 9 diameters in all share one part and with 10
// they split; 6 and 7 can share the first part of three classes, 7 and 7 cannot.
TEST(BillParts, TheA4SplitForEachWidth) {
    auto make = [](std::vector<int> drawn) {
        std::vector<BillClass> c(drawn.size());
        for (size_t k = 0; k < drawn.size(); ++k) c[k].rows.resize(drawn[k]);
        return c;
    };
    struct Case {
        std::vector<int> drawn;
        std::vector<int> parts;  // classes per part
    } cases[] = {
        {{13}, {1}},
        {{5, 4}, {2}},
        {{5, 5}, {1, 1}},
        {{3, 3, 2}, {3}},
        {{6, 7, 1}, {2, 1}},
        {{7, 7, 1}, {1, 2}},
        {{2, 2, 2, 1}, {4}},
        {{4, 4, 3, 1}, {3, 1}},
        {{6, 7, 3, 1}, {2, 2}},
        {{7, 7, 3, 1}, {1, 3}},
        {{1, 1, 1, 1, 1}, {3, 2}},
        {{5, 5, 5, 1, 1}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.drawn));
        const auto tables = BillLayout(make(c.drawn), false);
        ASSERT_EQ(tables.size(), 1u);
        std::vector<int> parts;
        for (const BillPart& p : tables[0]) parts.push_back(p.count);
        EXPECT_EQ(parts, c.parts);
        EXPECT_EQ(BillLayout(make(c.drawn), true)[0].size(), 1u);  // A3: one piece
    }
    // Six classes: a second table, never a sheet without its bill.
    const auto six = BillLayout(make({1, 1, 1, 1, 1, 2}), true);
    // The first table takes five classes. The sixth, at zero-based index 5, opens the second table
    // alone.
    ASSERT_EQ(six.size(), 2u);
    EXPECT_EQ(six[1][0].first, 5);
    EXPECT_EQ(six[1][0].count, 1);
}

TEST(BillParts, ATableWiderThanTheFrameGoesInTiersThatFitAndKeepEveryColumn) {
    auto make = [](std::vector<int> drawn) {
        std::vector<BillClass> c(drawn.size());
        for (size_t k = 0; k < drawn.size(); ++k) c[k].rows.resize(drawn[k]);
        return c;
    };
    // The split of the layout is kept when its parts fit the frame, and not when one is wider.
    EXPECT_TRUE(BillTableFits(make({5, 5}), {{0, 1}, {1, 1}}, 185));
    // By the widths counted below, 10 diameters, the class total and the grand total make 12
    // columns of 12, or 144, which leaves 41 of the 185 for the mark column. One diameter more
    // leaves only 29, which is too little.
    EXPECT_TRUE(BillTableFits(make({10}), {{0, 1}}, 185));
    EXPECT_FALSE(BillTableFits(make({11}), {{0, 1}}, 185));
    EXPECT_FALSE(BillTableFits(make({13, 1}), {{0, 1}, {1, 1}}, 185));
    EXPECT_FALSE(BillTableFits(make({1, 13}), {{0, 1}, {1, 1}}, 185));

    struct Case {
        std::vector<int> drawn;
        int room;
        std::vector<std::string> tiers;  // runs "class:first+rows" and "T" when closing; "G"
    } cases[] = {
        {{3, 3}, 185, {"0:0+3T 1:0+3T G"}},
        {{3, 3}, 100, {"0:0+3T", "1:0+3T G"}},
        {{13, 1}, 185, {"0:0+12", "0:12+1T 1:0+1T G"}},
        // The class total never stands alone at a tier's start: one diameter goes with it.
        {{12, 1}, 185, {"0:0+11", "0:11+1T 1:0+1T G"}},
        // A class of one diameter is not cut from its total.
        {{10, 1}, 185, {"0:0+10T", "1:0+1T G"}},
        // The grand total never stands alone.
        {{11}, 185, {"0:0+10", "0:10+1T G"}},
        {{4, 13, 1}, 185, {"0:0+4T 1:0+7", "1:7+6T 2:0+1T G"}},
        {{25}, 185, {"0:0+12", "0:12+12", "0:24+1T G"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.drawn) + " in " + std::to_string(c.room));
        const auto classes = make(c.drawn);
        const auto tiers = BillTiers(classes, 0, static_cast<int>(classes.size()), c.room);
        std::vector<std::string> got;
        std::vector<int> next(classes.size(), 0);  // the next row of each class, in order
        for (const BillTier& t : tiers) {
            std::string text;
            // Recomputes the width of the tier independently: the mark column, 12 for each
            // diameter, 12 for each class total and 12 for the grand total.
            int width = kBillMarkColumn + (t.grand ? 12 : 0);
            for (const BillRun& r : t.runs) {
                text += (text.empty() ? "" : " ") + std::to_string(r.cls) + ":" +
                        std::to_string(r.firstRow) + "+" + std::to_string(r.rows) +
                        (r.closes ? "T" : "");
                // A run must begin where the last run of its class ended, so no diameter is
                // skipped or drawn twice between tiers.
                EXPECT_EQ(r.firstRow, next[r.cls]);
                next[r.cls] += r.rows;
                EXPECT_GE(r.rows + (r.closes ? 1 : 0), 2) << "no run of a single column";
                width += 12 * (r.rows + (r.closes ? 1 : 0));
            }
            if (t.grand) text += " G";
            EXPECT_LE(width, c.room);
            got.push_back(text);
        }
        EXPECT_EQ(got, c.tiers);
        // The check on each run's start cannot notice rows lost after the last run; this one does,
        // by requiring that every class was used up.
        for (size_t k = 0; k < classes.size(); ++k)
            EXPECT_EQ(next[k], static_cast<int>(classes[k].rows.size()));
    }
}

class BillFloor : public TablesTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_tables_bills"); }
};

TEST_F(BillFloor, BothBillsAndASixClassBillAreDrawn) {
    for (int format : {1, 2}) {
        SCOPED_TRACE(format);
        gFormat = format;
        ASSERT_EQ(Open(0), 0);
        const DOCREG& reg = gBeamAll.docReg;
        const auto classes = SummaryBillClasses(gBeamAll);
        ASSERT_FALSE(classes.empty());
        auto texts = Texts(Render(&DOCFLAGS::steelBillSummary, 1, reg.billSheet));
        EXPECT_TRUE(Has(texts, "ВЕДОМОСТЬ РАСХОДА СТАЛИ, кг"));
        EXPECT_TRUE(Has(texts, "Перекрытие"));
        EXPECT_TRUE(Has(texts, "сводная"));
        // The expected grand total is summed from the gathered classes and formatted with the
        // grand flag, because the padding is part of the text that is looked up.
        float grand = 0;
        for (const auto& c : classes) grand += c.Total();
        EXPECT_TRUE(Has(texts, BillMassText(grand, true)));
        texts = Texts(Render(&DOCFLAGS::steelBillPlity, 1, gPlateM->billSheet));
        EXPECT_TRUE(Has(texts, "Плиты"));
        EXPECT_TRUE(Has(texts, "по плитам"));
        // Six classes in the tallies.
        for (int s = 0; s < 6; ++s) {
            // Classes that already have steel keep it; each empty one gets a single diameter of
            // 7.5. All six slots are then filled, which is more than one table takes.
            if (gBeamAll.diaCount[s] > 0) continue;
            gBeamAll.diaCount[s] = 1;
            gBeamAll.dia[s][0] = static_cast<int16_t>(10 + s);
            gBeamAll.mass[s][0] = 7.5f;
        }
        texts = Texts(Render(&DOCFLAGS::steelBillSummary, 1, reg.billSheet));
        // Two tables, and every part of them, a continued tier too, names its row under its
        // own head.
        EXPECT_GE(CountPrefix(texts, "Перекрытие"), 2);
        EXPECT_EQ(CountPrefix(texts, "Перекрытие"), CountPrefix(texts, "Марка"));
        EXPECT_EQ(CountPrefix(texts, "Марка"), CountPrefix(texts, "элемента"));
        for (const char* name : {"A-I", "A-II", "A-III", "A-IV", "A-V", "A-VI"})
            EXPECT_TRUE(Has(texts, name)) << name;
        ReleaseDrawingsResults();
    }
}
