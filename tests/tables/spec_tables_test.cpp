// The specifications: the layout of a flow over the tables of A4 and A3 sheets, the concrete row,
// and both documents on the designed fixture floor, every row of the flow on the register's
// sheets.
#include "documents/tables/spec_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "design/products.h"
#include "output/load_results.h"
#include "records/design_input.h"
#include "records/slab_records.h"
#include "tables_fixture.h"

namespace {

SpecFlowRow Head(int a4, int a3, bool blank = false) {
    SpecFlowRow r;
    r.kind = SpecFlowRow::Head;
    r.needA4 = a4;
    r.needA3 = a3;
    r.blankBefore = blank;
    return r;
}

std::vector<SpecFlowRow> Items(int n) { return std::vector<SpecFlowRow>(n); }

std::vector<SpecFlowRow> operator+(std::vector<SpecFlowRow> a, const std::vector<SpecFlowRow>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<SpecFlowRow> One(const SpecFlowRow& r) { return {r}; }

bool operator==(const SpecPlace& a, const SpecPlace& b) {
    return a.sheet == b.sheet && a.table == b.table && a.row == b.row;
}

}  // namespace

TEST(SpecLayout, CapacitiesOfEveryTable) {
    struct Case {
        bool a3;
        int sheet, table;
        bool note;
        int rows;
    } cases[] = {
        {false, 1, 0, false, 25}, {false, 2, 0, false, 30}, {false, 1, 0, true, 24},
        {false, 3, 0, true, 29},  {true, 1, 0, false, 32},  {true, 1, 1, false, 27},
        {true, 1, 0, true, 31},   {true, 1, 1, true, 27},   {true, 2, 1, true, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a3 << " " << c.sheet << " " << c.table << c.note);
        EXPECT_EQ(SpecTableCapacity(c.a3, c.sheet, c.table, c.note), c.rows);
    }
}

TEST(SpecLayout, A4RowsRunOverTwoSheetsWithoutLoss) {
    const auto rows = One(Head(0, 0)) + Items(40);
    const SpecLayout l = LayOutSpecFlow(rows, false, false);
    ASSERT_EQ(l.places.size(), rows.size());
    EXPECT_EQ(l.sheets, 2);
    EXPECT_TRUE((l.places[24] == SpecPlace{1, 0, 24}));
    EXPECT_TRUE((l.places[25] == SpecPlace{2, 0, 0}));
    EXPECT_TRUE((l.places[40] == SpecPlace{2, 0, 15}));
    // With the details note the first sheet holds 24 rows.
    const SpecLayout n = LayOutSpecFlow(rows, false, true);
    EXPECT_TRUE((n.places[24] == SpecPlace{2, 0, 0}));
}

TEST(SpecLayout, AGroupHeadWithoutItsFreeRowsStartsTheNextTable) {
    // 22 rows, then "Сборочные единицы и детали" (3 free rows with its blank row): on A4 the 3
    // free rows take it with its blank row; after 23 rows it moves, without the blank row.
    for (int before : {22, 23}) {
        SCOPED_TRACE(before);
        const auto rows = One(Head(0, 0)) + Items(before - 1) + One(Head(3, 3, true)) + Items(1);
        const SpecLayout l = LayOutSpecFlow(rows, false, false);
        const SpecPlace head = l.places[before];
        if (before == 22) {
            EXPECT_TRUE((head == SpecPlace{1, 0, 23}));  // row 22 is the blank row
        } else {
            EXPECT_TRUE((head == SpecPlace{2, 0, 0}));  // no blank row at the table's top
        }
    }
    // A head of 2 free rows with 1 left moves; the same head on A3 needs only what A3 asks.
    const auto rows = Items(24) + One(Head(2, 1)) + Items(1);
    EXPECT_TRUE((LayOutSpecFlow(rows, false, false).places[24] == SpecPlace{2, 0, 0}));
    const auto a3rows = Items(31) + One(Head(2, 1)) + Items(1);
    EXPECT_TRUE((LayOutSpecFlow(a3rows, true, false).places[31] == SpecPlace{1, 0, 31}));
    EXPECT_TRUE((LayOutSpecFlow(a3rows, true, false).places[32] == SpecPlace{1, 1, 0}));
}

TEST(SpecLayout, A3FillsTheSecondTableOfEachSheet) {
    const SpecLayout l = LayOutSpecFlow(Items(59 + 64 + 1), true, false);
    EXPECT_TRUE((l.places[31] == SpecPlace{1, 0, 31}));
    EXPECT_TRUE((l.places[32] == SpecPlace{1, 1, 0}));
    EXPECT_TRUE((l.places[58] == SpecPlace{1, 1, 26}));
    EXPECT_TRUE((l.places[59] == SpecPlace{2, 0, 0}));
    EXPECT_TRUE((l.places[59 + 32] == SpecPlace{2, 1, 0}));
    EXPECT_TRUE((l.places[59 + 64] == SpecPlace{3, 0, 0}));
    EXPECT_EQ(l.sheets, 3);
    // 58 rows on the first sheet with the note.
    EXPECT_EQ(LayOutSpecFlow(Items(58), true, true).sheets, 1);
    EXPECT_EQ(LayOutSpecFlow(Items(59), true, true).sheets, 2);
}

// A detail is listed by the length its mass is of, whatever its shape.
TEST(SpecDetails, EveryDetailIsListedByTheLengthOfItsMass) {
    const struct {
        const char* what;
        int16_t type;
        const char* steelClass;
        int16_t hooked;
        float length, leg, dim2;
        float listed;
    } cases[] = {
        {"a plain slab bar with both hooks' allowance", 2, "A-I", 1, 2965, 0, 120, 3085},
        {"a slab bar with two bent ends", 2, "A-III", 0, 1200, 0, 150, 1500},
        {"a straight ribbed slab bar", 2, "A-III", 0, 3000, 0, 0, 3000},
        {"a connecting bar with two hooks", 1, "A-I", 1, 360, 90, 0, 540},
        {"a closed column tie", 4, "A-I", 0, 1620, 0, 360, 1620},
        {"an inner column tie", 5, "A-I", 0, 900, 0, 300, 900},
        {"a cross tie", 7, "A-I", 1, 520, 0, 400, 520},
        {"a U tie", 8, "A-I", 0, 700, 0, 250, 700},
        {"a joining bar with its leg", 0, "A-III", 0, 1500, 0, 300, 1800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Det d{};
        d.type = c.type;
        d.hooked = c.hooked;
        d.length = c.length;
        d.leg = c.leg;
        d.dim2 = c.dim2;
        std::strncpy(d.steelClass, c.steelClass, sizeof d.steelClass - 1);
        EXPECT_FLOAT_EQ(DetailLength(d), c.listed);
    }
}

TEST(SpecConcrete, EveryConcreteKindHasItsText) {
    const MATERIALS saved = gMaterials;
    std::memset(&gMaterials, 0, sizeof gMaterials);
    std::strcpy(gMaterials.concrete, "B25");
    const char* marks[5] = {"D1800", "БСТ", "П3", "F150", "W4"};
    for (int i = 0; i < 5; ++i) std::strncpy(gMaterials.marks[i], W(marks[i]).c_str(), 8);
    struct Case {
        int kind;
        const char* text;
    } cases[] = {
        {1, "БСТ B25 П3 F150 W4"},
        {2, "БСТ B25 П3 F150 W4 D1800"},
        {3, "БСТ B25 П3 F150 W4"},
        {0, "БСТ B25 П3 F150 W4"},
    };
    for (const Case& c : cases) {
        gMaterials.kindIndex = static_cast<int16_t>(c.kind);
        EXPECT_EQ(ConcreteText(), W(c.text)) << c.kind;
    }
    // An eight-byte mark without its terminator stays within its field.
    std::memcpy(gMaterials.marks[1], "12345678", 8);
    gMaterials.kindIndex = 1;
    EXPECT_EQ(ConcreteText().substr(0, 9), "12345678 ");
    gMaterials = saved;
}

class SpecFloor : public TablesTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_tables_spec"); }
};

TEST_F(SpecFloor, EveryRowOfTheSummaryLandsOnTheRegistersSheets) {
    for (int format : {1, 2}) {
        SCOPED_TRACE(format);
        gFormat = format;
        ASSERT_EQ(Open(0), 0);
        const DOCREG& reg = gBeamAll.docReg;
        const auto flow = SpecSummaryFlow(gBeamAll, gBalkaArm, gKolonArm, false);
        const int sheets = reg.specSheets;
        EXPECT_EQ(sheets, LayOutSpecFlow(flow, format == 2, SpecSummaryNote(gBeamAll)).sheets);
        EXPECT_GE(sheets, 2);
        std::vector<std::string> all;
        for (int s = 1; s <= sheets; ++s) {
            const std::string path = Render(&DOCFLAGS::specSummary, s, reg.specFirstSheet + s - 1);
            ASSERT_FALSE(path.empty());
            const auto texts = Texts(path);
            EXPECT_TRUE(Has(texts, s == 1 ? "СПЕЦИФИКАЦИЯ" : "СПЕЦИФИКАЦИЯ (продолжение)"));
            all.insert(all.end(), texts.begin(), texts.end());
        }
        int spatial = 0;
        for (int i = 0; i < gKar.Count(); ++i) spatial += gKar[i].kind == 5;
        ASSERT_GT(spatial, 0);  // the round columns' cages
        EXPECT_EQ(CountPrefix(all, "Каркас КР"), gKar.Count() - spatial);
        EXPECT_EQ(CountPrefix(all, "Каркас пространственный КР"), spatial);
        EXPECT_EQ(CountPrefix(all, "Сетка С"), gNet.Count());
        EXPECT_EQ(CountPrefix(all, "Балка монолитная Бм"), reg.balkaMarks);
        EXPECT_EQ(CountPrefix(all, "Колонна монолитная Км"), reg.kolonCount);
        EXPECT_EQ(CountPrefix(all, "ГОСТ 7473-94"), 1);
        EXPECT_EQ(CountPrefix(all, "Спецификация сводная"), sheets);
        // A listed detail carries the star after its position.
        for (int i = 0; i < gDet.Count(); ++i) {
            if (gDet[i].bent > 0) {
                EXPECT_TRUE(Has(all, std::to_string(gDet[i].position) + "*"));
            }
        }
        // The details note under every first table.
        EXPECT_EQ(CountPrefix(all, "Поз. отмеченные знаком *"), sheets);
        ReleaseDrawingsResults();
    }
}

// The cages stand under the heading of their kind: the flat ones under "Каркасы плоские", the
// round columns' spatial cages under "Каркасы пространственные", each heading once.
TEST_F(SpecFloor, EachCageStandsUnderTheHeadingOfItsKind) {
    ASSERT_EQ(Open(0), 0);
    int spatial = 0;
    for (int i = 0; i < gKar.Count(); ++i) spatial += gKar[i].kind == 5;
    ASSERT_GT(spatial, 0);
    ASSERT_LT(spatial, gKar.Count());
    const std::string flatHead = W("Каркасы плоские"), spatialHead = W("Каркасы пространственные");
    std::string head;
    int flatHeads = 0, spatialHeads = 0, flat = 0, round = 0;
    for (const SpecFlowRow& r : SpecSummaryFlow(gBeamAll, gBalkaArm, gKolonArm, false)) {
        if (r.kind == SpecFlowRow::Head) {
            head = r.name;
            flatHeads += head == flatHead;
            spatialHeads += head == spatialHead;
        } else if (r.name.rfind(W("Каркас пространственный КР"), 0) == 0) {
            ++round;
            EXPECT_EQ(head, spatialHead) << r.position;
        } else if (r.name.rfind(W("Каркас КР"), 0) == 0) {
            ++flat;
            EXPECT_EQ(head, flatHead) << r.position;
        }
    }
    EXPECT_EQ(flatHeads, 1);
    EXPECT_EQ(spatialHeads, 1);
    EXPECT_EQ(round, spatial);
    EXPECT_EQ(flat, gKar.Count() - spatial);
    ReleaseDrawingsResults();
}

// The row list is built once and reused by every sheet: a change to anything it is made of gives
// the new rows, and undoing it the old ones.
TEST_F(SpecFloor, TheRowListFollowsWhatItIsMadeOf) {
    ASSERT_EQ(Open(0), 0);
    ASSERT_GT(gIndBCount, 0);
    ASSERT_GT(gKar.Count(), 0);
    ASSERT_GT(gNet.Count(), 0);
    ASSERT_GT(gDet.Count(), 0);
    ASSERT_NE(gPlateM, nullptr);
    auto texts = [] {
        std::vector<std::string> out;
        for (const SpecFlowRow& r : SpecSummaryFlow(gBeamAll, gBalkaArm, gKolonArm, false))
            out.push_back(r.position + "|" + r.designation + "|" + r.name + "|" + r.count + "|" +
                          r.mass + "|" + r.note);
        return out;
    };
    const std::vector<std::string> base = texts();
    char savedName[sizeof gPrjName];
    std::memcpy(savedName, gPrjName, sizeof gPrjName);
    const MATERIALS savedMaterials = gMaterials;
    struct Change {
        const char* what;
        std::function<void()> make, undo;
    };
    const std::vector<Change> changes = {
        {"a beam's sheets", [] { gBalkaArm[0].firstSheet += 7; },
         [] { gBalkaArm[0].firstSheet -= 7; }},
        {"a cage's count", [] { gKar[0].count += 1; }, [] { gKar[0].count -= 1; }},
        {"a mesh's mass", [] { gNet[0].mass += 1; }, [] { gNet[0].mass -= 1; }},
        {"a detail's count", [] { gDet[0].count += 1; }, [] { gDet[0].count -= 1; }},
        {"the project name", [] { std::strcpy(gPrjName, "Другой"); },
         [&] { std::memcpy(gPrjName, savedName, sizeof gPrjName); }},
        {"the concrete class", [] { std::memcpy(gMaterials.concrete, "B99", 4); },
         [&] { gMaterials = savedMaterials; }},
        {"the slabs' concrete", [] { gPlateM->concreteVolume += 10; },
         [] { gPlateM->concreteVolume -= 10; }},
        {"the beams' concrete", [] { gBeamAll.concreteVolume += 10; },
         [] { gBeamAll.concreteVolume -= 10; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_NE(texts(), base);
        c.undo();
        EXPECT_EQ(texts(), base);
    }
    ReleaseDrawingsResults();
}

TEST_F(SpecFloor, TheSlabSpecificationListsSlabMeshesAndSlabBarsOnly) {
    ASSERT_EQ(Open(0), 0);
    ASSERT_NE(gPlateM, nullptr);
    int slabMeshes = 0, slabBars = 0;
    for (int i = 0; i < gNet.Count(); ++i) slabMeshes += gNet[i].kind == 1 || gNet[i].kind == 2;
    for (int i = 0; i < gDet.Count(); ++i) slabBars += gDet[i].type == 2;
    ASSERT_LT(slabMeshes, gNet.Count());  // the floor has beam meshes too
    const int sheets = gPlateM->specSheets;
    EXPECT_EQ(sheets, LayOutSpecFlow(SpecPlityFlow(), false, SpecPlityNote(gBeamAll)).sheets);
    std::vector<std::string> all;
    for (int s = 1; s <= sheets; ++s) {
        const auto texts = Texts(Render(&DOCFLAGS::specPlity, s, gPlateM->specSheet + s - 1));
        all.insert(all.end(), texts.begin(), texts.end());
    }
    EXPECT_EQ(CountPrefix(all, "Сетка С"), slabMeshes);
    int listed = 0;
    for (int i = 0; i < gDet.Count(); ++i) listed += gDet[i].type == 2;
    EXPECT_EQ(listed, slabBars);
    EXPECT_TRUE(Has(all, "Спецификация по плитам"));
    EXPECT_TRUE(Has(all, "Сборочные единицы и детали"));
}

// A beam whose results cannot be read: its row carries the note, the damage is named once however
// often the sheet is drawn, and the sheet count names nothing.
TEST_F(SpecFloor, ADamagedBeamResultIsNamedOnceAndNotedInItsRow) {
    ASSERT_EQ(Open(0), 0);
    ASSERT_GT(gIndBCount, 2);
    gIndB[2].offset = 0x7fffff00;  // beyond the end of the file
    const int before = SpecDamageReports();
    const size_t boxes = ui_.boxes.size();
    EXPECT_EQ(SpecSummarySheets(gBeamAll, gBalkaArm, gKolonArm, false), gBeamAll.docReg.specSheets);
    EXPECT_EQ(SpecDamageReports(), before);
    const DOCREG& reg = gBeamAll.docReg;
    for (int pass = 0; pass < 2; ++pass) {
        const auto texts = Texts(Render(&DOCFLAGS::specSummary, 1, reg.specFirstSheet));
        EXPECT_TRUE(Has(texts, "не прочитано"));
        EXPECT_TRUE(Has(texts, "Балка монолитная Бм" + std::to_string(gBalkaArm[2].beamNumber)));
    }
    EXPECT_EQ(SpecDamageReports(), before + 1);
    ASSERT_EQ(ui_.boxes.size(), boxes + 1);
    EXPECT_NE(BoxText(boxes).find("повреждён"), std::string::npos);
}
