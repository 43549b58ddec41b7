// The sheet register: the rules of both counts on register states set up by hand.
#include "output/sheet_register.h"

#include "tests/output/register_support.h"
#include "tests/support/packed_value.h"

namespace {

TEST(SheetCounts, RowsOverSheets) {
    struct Case {
        int rows, first, further, sheets;
    };
    const Case cases[] = {{0, 16, 20, 1},  {16, 16, 20, 1}, {17, 16, 20, 2}, {36, 16, 20, 2},
                          {37, 16, 20, 3}, {36, 36, 40, 1}, {37, 36, 40, 2}, {25, 24, 29, 2},
                          {25, 25, 30, 1}, {54, 25, 29, 2}, {55, 25, 29, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(SheetsForRows(c.rows, c.first, c.further), c.sheets) << c.rows << " " << c.first;
}

TEST(SheetCounts, HoleDrawings) {
    struct Case {
        int holes;
        bool a3;
        int sheets;
    };
    const Case cases[] = {{0, false, 0}, {1, false, 1}, {5, false, 3}, {6, true, 1},
                          {7, true, 2},  {14, true, 2}, {15, true, 3}, {0, true, 0}};
    for (const Case& c : cases) EXPECT_EQ(DiraSheets(c.holes, c.a3), c.sheets) << c.holes;
}

// The notes share the last A3 general-data sheet when ten rows stay free on it: 59 rows on the
// first sheet, 64 on each further one.
TEST(SheetCounts, NotesOnTheLastA3Sheet) {
    struct Case {
        int rows;
        bool shared;
    };
    const Case cases[] = {{1, true},   {49, true},   {50, false},  {59, false}, {60, true},
                          {113, true}, {114, false}, {123, false}, {124, true}};
    for (const Case& c : cases) EXPECT_EQ(GeneralNotesShareA3Sheet(c.rows), c.shared) << c.rows;
}

using KzhRegisterTest = RegisterState;

// The sheet list of the A4 general data: 25 rows on its first sheet, 30 on each further one; the
// documents list begins on the sheet after it. n beams with sheets give n + 5 rows (the notes,
// the scheme, the two summary documents and the general data itself).
TEST_F(KzhRegisterTest, A4SheetListBound) {
    struct Case {
        int beams, listSheets, firstSheet;
    };
    const Case cases[] = {{20, 2, 1}, {21, 3, 1}, {50, 3, 1}, {51, 4, 1}, {20, 6, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beams);
        gListN = c.firstSheet;
        SetBeams(std::vector<int>(c.beams, 2));
        CountKzhSheets(reg, nullptr);
        EXPECT_EQ(reg.docCount, c.beams + 5);
        EXPECT_EQ(reg.listLastSheet, c.listSheets);
        // The documents list (its standards are there without products too) takes the sheet
        // after the sheet list.
        EXPECT_EQ(reg.generalSheets, c.listSheets - c.firstSheet + 1);
        EXPECT_EQ(reg.notesSheet, c.firstSheet + reg.generalSheets);
        EXPECT_EQ(reg.firstSheet, c.firstSheet);
        ExpectSheetsTile(reg, plate, nullptr, 0);
    }
}

TEST_F(KzhRegisterTest, DetailsListSheets) {
    struct Case {
        int format, rows, sheets;
    };
    const Case cases[] = {{1, 16, 1}, {1, 17, 2}, {1, 36, 2}, {1, 37, 3}, {2, 36, 1}, {2, 37, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        gFormat = c.format;
        reg = DOCREG{};
        reg.detRows = c.rows;
        CountKzhSheets(reg, nullptr);
        EXPECT_EQ(reg.detSheets, c.sheets);
        EXPECT_EQ(reg.detFirstSheet, reg.schemeSheet + 1);
        ExpectSheetsTile(reg, plate, nullptr, 0);
    }
}

// 19 slab meshes and one slab detail make 25 rows of the slab specification (two heads, the
// meshes, the details head and the detail, the materials head and the concrete row): one A4
// sheet, or two when the details list has rows and the slab detail carries the flag word (24 on
// the first).
TEST_F(KzhRegisterTest, SlabSpecificationOnA4) {
    struct Case {
        int detRows;
        bool flagged;
        int sheets;
    };
    const Case cases[] = {{0, true, 1}, {3, false, 1}, {3, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detRows * 10 + c.flagged);
        reg = DOCREG{};
        reg.detRows = c.detRows;
        plate = PlateM{};
        plate.bottomDone = 1;
        plate.meshCount = 19;
        SetProducts(0, std::vector<int16_t>(19, 1), 1, 1, c.flagged);
        CountKzhSheets(reg, nullptr);
        EXPECT_EQ(FieldValue(plate.specSheets), c.sheets);
        EXPECT_EQ(FieldValue(plate.specSheet), plate.billSheet + 1);
        ExpectSheetsTile(reg, plate, nullptr, 0);
    }
}

// The beam's mesh products (hanger sets, kind 0, and wrapped meshes, kind 3) are not slab meshes.
TEST_F(KzhRegisterTest, SlabMeshesAreCountedByTheirKinds) {
    plate.bottomDone = 1;
    plate.meshCount = 2;
    SetProducts(0, {0, 3, 1, 2, 3, 1}, 0);
    CountKzhSheets(reg, nullptr);
    EXPECT_EQ(FieldValue(plate.meshCount), 3);
    EXPECT_EQ(reg.netKind0, 3);
    reg = DOCREG{};
    CountKzhiSheets(reg);
    EXPECT_EQ(FieldValue(plate.meshCount), 3);
    EXPECT_EQ(reg.netKind0, 3);
}

// The top layout takes three sheets, one for each variant, and the document after it follows.
TEST_F(KzhRegisterTest, TopLayoutTakesThreeSheets) {
    plate.bottomDone = plate.topDone = 1;
    plate.meshCount = 1;
    plate.topMeshCount = 1;
    reg.detRows = 1;
    SetProducts(0, {1, 2}, 0);
    CountKzhSheets(reg, nullptr);
    EXPECT_EQ(FieldValue(plate.topSheet), plate.bottomSheet + 1);
    EXPECT_EQ(reg.detFirstSheet, plate.topSheet + 3);
    EXPECT_EQ(reg.formworkSheet, 0);  // no cut sections, no formwork plan
    ExpectSheetsTile(reg, plate, nullptr, 0);
}

// Separate slab bars need no meshes for the layouts and the slab tables.
TEST_F(KzhRegisterTest, SlabBarsHaveTheirLayouts) {
    gPlitaBarsFlag = 1;
    plate.bottomDone = plate.topDone = 1;
    CountKzhSheets(reg, nullptr);
    EXPECT_NE(FieldValue(plate.bottomSheet), 0);
    EXPECT_NE(FieldValue(plate.topSheet), 0);
    EXPECT_EQ(FieldValue(plate.specSheets), 1);
    EXPECT_NE(FieldValue(plate.billSheet), 0);
    ExpectSheetsTile(reg, plate, nullptr, 0);
}

// A3: 37 beams make 41 rows of the sheet list and, with the four rows before the documents list
// and its four rows (the heading and the three standards), 49 rows: the notes share the
// general-data sheet. 38 beams make 50 rows, and the notes get a sheet of their own, which is a
// row of the list too.
TEST_F(KzhRegisterTest, A3NotesShareTheSheetWhenTenRowsAreFree) {
    gFormat = 2;
    gListN = 3;
    SetBeams(std::vector<int>(37, 1));
    CountKzhSheets(reg, nullptr);
    EXPECT_EQ(reg.listRows, 49);
    EXPECT_EQ(reg.generalSheets, 1);
    EXPECT_EQ(reg.notesSheet, 3);
    EXPECT_EQ(reg.docCount, 41);
    ExpectSheetsTile(reg, plate, nullptr, 0);

    reg = DOCREG{};
    SetBeams(std::vector<int>(38, 1));
    CountKzhSheets(reg, nullptr);
    EXPECT_EQ(reg.listRows, 51);
    EXPECT_EQ(reg.generalSheets, 1);
    EXPECT_EQ(reg.notesSheet, 4);
    EXPECT_EQ(reg.docCount, 43);
    ExpectSheetsTile(reg, plate, nullptr, 0);
}

// A long A3 list: 59 rows on the first sheet and 64 on the next; the notes take the last sheet
// when ten rows of it stay free.
TEST_F(KzhRegisterTest, A3GeneralDataOverSeveralSheets) {
    gFormat = 2;
    struct Case {
        int beams, generalSheets, notesSheet;
    };
    // With the documents list's eight rows: 56 beams make 68 rows, on two sheets; 101 beams 113,
    // which leave ten rows free; 102 beams 115 with the notes' own row; 120 beams 132 rows, on
    // three sheets.
    const Case cases[] = {{56, 2, 2}, {101, 2, 2}, {102, 2, 3}, {120, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beams);
        reg = DOCREG{};
        SetBeams(std::vector<int>(c.beams, 1));
        CountKzhSheets(reg, nullptr);
        EXPECT_EQ(reg.generalSheets, c.generalSheets);
        EXPECT_EQ(reg.notesSheet, c.notesSheet);
        ExpectSheetsTile(reg, plate, nullptr, 0);
    }
}

// In the working drawings the cages and meshes take numbers from their first sheet on, three to
// an A3 sheet, without sheets of their own.
TEST_F(KzhRegisterTest, CagesAndMeshesTakeNumbersWithoutSheets) {
    gFormat = 2;
    SetProducts(7, {1, 1, 1, 1}, 0);
    CountKzhSheets(reg, nullptr);
    const int cageSheets[7] = {0, 0, 0, 1, 1, 1, 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(FieldValue(gKar[i].sheet), reg.karkasFirstSheet + cageSheets[i]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FieldValue(gNet[i].sheet), reg.setkaFirstSheet + (i < 3 ? 0 : 1));
    EXPECT_EQ(reg.karkasFirstSheet, reg.setkaFirstSheet);
    ExpectSheetsTile(reg, plate, nullptr, 0);
}

// A floor of columns only still numbers its summary documents.
TEST_F(KzhRegisterTest, ColumnsOnlyFloorNumbersItsSummaryDocuments) {
    reg.kolonCount = 2;
    CountKzhSheets(reg, nullptr);
    EXPECT_EQ(reg.kolonSheets, 4);
    EXPECT_EQ(reg.kolonFirstSheet, reg.schemeSheet + 1);
    EXPECT_EQ(reg.billSheet, reg.kolonFirstSheet + 4);
    EXPECT_EQ(reg.specFirstSheet, reg.billSheet + 1);
    // The general data (the sheet list and the documents list), the notes, the scheme, four
    // column sheets, the bill, the specification.
    EXPECT_EQ(reg.totalSheets, 10);
}

// A beam skipped by the pagination gets no first sheet, the others follow each other.
TEST_F(KzhRegisterTest, BeamsFollowEachOther) {
    SetBeams({3, 0, 2, 4});
    gBalkaArm[1].firstSheet = 77;
    CountKzhSheets(reg, nullptr);
    EXPECT_EQ(reg.balkaSheets, 9);
    EXPECT_EQ(gBalkaArm[0].firstSheet, reg.balkaFirstSheet);
    EXPECT_EQ(gBalkaArm[1].firstSheet, 0);
    EXPECT_EQ(gBalkaArm[2].firstSheet, reg.balkaFirstSheet + 3);
    EXPECT_EQ(gBalkaArm[3].firstSheet, reg.balkaFirstSheet + 5);
}

// Counting again gives the same register: nothing of the first count adds up.
TEST_F(KzhRegisterTest, CountingAgainChangesNothing) {
    SetBeams({3, 2});
    reg.detRows = 20;
    reg.kolonCount = 1;
    gDesDiraCount = 3;
    plate.bottomDone = 1;
    plate.meshCount = 1;
    SetProducts(2, {1}, 1);
    CountKzhSheets(reg, nullptr);
    const DOCREG first = reg;
    const PlateM firstPlate = plate;
    CountKzhSheets(reg, nullptr);
    EXPECT_EQ(std::memcmp(&first, &reg, sizeof reg), 0);
    EXPECT_EQ(std::memcmp(&firstPlate, &plate, sizeof plate), 0);
}

using KzhiRegisterTest = RegisterState;

TEST_F(KzhiRegisterTest, ProductSetSheets) {
    struct Case {
        int format, cages, meshes, general, cageSheets, meshSheets;
    };
    const Case cases[] = {
        {1, 3, 2, 1, 3, 2}, {2, 7, 4, 1, 3, 2}, {1, 24, 5, 2, 24, 5}, {2, 40, 20, 2, 14, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cages);
        gFormatK = c.format;
        gListNKG = 4;
        reg = DOCREG{};
        SetProducts(c.cages, std::vector<int16_t>(c.meshes, 1), 0);
        CountKzhiSheets(reg);
        EXPECT_EQ(reg.kzhiRows, 1 + c.cages + c.meshes);
        EXPECT_EQ(reg.kzhiGeneralSheets, c.general);
        EXPECT_EQ(reg.karkasSheets, c.cageSheets);
        EXPECT_EQ(reg.setkaSheets, c.meshSheets);
        EXPECT_EQ(reg.kzhiTotalSheets, c.general + c.cageSheets + c.meshSheets);
        EXPECT_EQ(reg.karkasFirstSheet, 4 + c.general);
        EXPECT_EQ(reg.setkaFirstSheet, 4 + c.general + c.cageSheets);
        const int perSheet = c.format == 2 ? 3 : 1;
        for (int i = 0; i < c.cages; ++i)
            EXPECT_EQ(FieldValue(gKar[i].sheet), reg.karkasFirstSheet + i / perSheet);
        for (int i = 0; i < c.meshes; ++i)
            EXPECT_EQ(FieldValue(gNet[i].sheet), reg.setkaFirstSheet + i / perSheet);
        // The last product's sheet is the set's last sheet.
        EXPECT_EQ(FieldValue(gNet[c.meshes - 1].sheet), 4 + reg.kzhiTotalSheets - 1);
    }
}

}  // namespace
