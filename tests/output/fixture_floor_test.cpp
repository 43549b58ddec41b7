// The register of the designed fixture floor in both sets and both formats, against the numbers
// worked out by hand from the floor's designed products.
#include "design/products.h"
#include "output/sheet_register.h"
#include "records/design_input.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/output/drawings_fixture.h"
#include "tests/output/register_support.h"
#include "tests/support/packed_value.h"

namespace {

class FixtureFloorTest : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_fixture_floor"); }

    // What the design gave the floor; the hand counts below stand on these numbers.
    void ExpectDesignedProducts() {
        const DOCREG& r = gBeamAll.docReg;
        ASSERT_EQ(gDesBalkaArmCount, 9);
        ASSERT_EQ(gKar.Count(), 25);
        ASSERT_EQ(gNet.Count(), 16);
        ASSERT_EQ(gDet.Count(), 11);  // the round column's hoops lie in its cage
        int beamMeshes = 0, slabDetails = 0;
        for (int i = 0; i < gNet.Count(); ++i) beamMeshes += gNet[i].kind == 0 || gNet[i].kind == 3;
        for (int i = 0; i < gDet.Count(); ++i) slabDetails += gDet[i].type == 2;
        ASSERT_EQ(beamMeshes, 2);  // the hanger set of Б2 and the wrapped mesh of Б3
        ASSERT_EQ(slabDetails, 2);
        ASSERT_EQ(r.detRows, 6);
        ASSERT_EQ(r.kolonCount, 3);  // one designed column for each of the three marks
        ASSERT_EQ(r.balkaMarks, 8);
        ASSERT_EQ(gPlateM->bottomDone, 1);
        ASSERT_EQ(gPlateM->topDone, 1);
        ASSERT_EQ(gPlateM->topMeshCount, 12);
        ASSERT_EQ(gDesDiraCount, 2);
    }
    void ExpectBeams(const std::vector<std::vector<int>>& sheets) {
        for (int b = 0; b < gDesBalkaArmCount; ++b) {
            SCOPED_TRACE(b);
            const BALKAARM& a = gBalkaArm[b];
            EXPECT_EQ((std::vector<int>{a.firstSheet, a.sheetCount, a.specSheet, a.billSheet}),
                      sheets[b]);
        }
    }
    void ExpectColumns(const std::vector<int>& firsts, int sheets) {
        for (int k = 0; k < gDesKolonCount; ++k) {
            SCOPED_TRACE(k);
            const int first = k < static_cast<int>(firsts.size()) ? firsts[k] : 0;
            EXPECT_EQ(gKolonArm[k].firstSheet, first);
            EXPECT_EQ(gKolonArm[k].sheetCount, first != 0 ? sheets : 0);
        }
    }
};

TEST_F(FixtureFloorTest, DesignsWithoutErrors) {
    ASSERT_EQ(floor_.runBoxes.size(), 1u);
    EXPECT_EQ(floor_.runBoxes[0], " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО.");
    EXPECT_TRUE(floor_.runErrors.empty());
}

// A4. Beams: a sheet per span and one for the tables (every specification below 20 rows and every
// bill below 13 columns); Б4's second beam is not paginated. T runs 2, + 26 beam sheets, + 6
// column sheets, + 1 bottom and 3 top layout sheets, + 1 details sheet (6 rows), + 1 slab bill
// and 1 slab specification (14 slab meshes + 2, 2 slab details + 1, + 3 = 22 rows), + 1 summary
// bill and 3 summary specification sheets (25 + 16 + 11 + 6 + 8 marks + 1 + 3 columns = 70 rows,
// 24 and 29 a sheet), + 1 hole sheet = 46; D = 21. The general data: 22 documents and 50 product
// rows (9 + 25 + 16): the sheet list ends on sheet 1, the products take two more sheets.
TEST_F(FixtureFloorTest, WorkingDrawingsOnA4) {
    ASSERT_EQ(Open(0), 0);
    EXPECT_TRUE(ui_.boxes.empty());
    ExpectDesignedProducts();
    const DOCREG& r = gBeamAll.docReg;
    ExpectBeams({{6, 6, 6, 6},
                 {12, 4, 4, 4},
                 {16, 3, 3, 3},
                 {19, 2, 2, 2},
                 {0, 0, 0, 0},
                 {21, 5, 5, 5},
                 {26, 2, 2, 2},
                 {28, 2, 2, 2},
                 {30, 2, 2, 2}});
    EXPECT_EQ(r.firstSheet, 1);
    EXPECT_EQ(r.generalSheets, 3);
    EXPECT_EQ(r.listLastSheet, 2);
    EXPECT_EQ(r.notesSheet, 4);
    EXPECT_EQ(r.schemeSheet, 5);
    EXPECT_EQ(r.balkaFirstSheet, 6);
    EXPECT_EQ(r.balkaSheets, 26);
    EXPECT_EQ(r.kolonFirstSheet, 32);
    EXPECT_EQ(r.kolonSheets, 6);
    ExpectColumns({32, 34, 36}, 2);
    EXPECT_EQ(gPlateM->bottomSheet, 38);
    EXPECT_EQ(gPlateM->topSheet, 39);
    EXPECT_EQ(gPlateM->meshCount, 14);
    EXPECT_EQ(r.netKind0, 2);
    EXPECT_EQ(r.karkasFirstSheet, 42);
    EXPECT_EQ(r.setkaFirstSheet, 42);
    EXPECT_EQ(r.detFirstSheet, 42);
    EXPECT_EQ(r.detSheets, 1);
    EXPECT_EQ(FieldValue(gPlateM->billSheet), 43);
    EXPECT_EQ(FieldValue(gPlateM->specSheet), 44);
    EXPECT_EQ(FieldValue(gPlateM->specSheets), 1);
    EXPECT_EQ(r.billSheet, 45);
    EXPECT_EQ(r.specFirstSheet, 46);
    EXPECT_EQ(r.specSheets, 3);
    EXPECT_EQ(FieldValue(gPlateM->holeSheet), 49);
    EXPECT_EQ(FieldValue(gPlateM->holeSheets), 1);
    EXPECT_EQ(r.formworkSheet, 0);
    EXPECT_EQ(r.totalSheets, 49);
    EXPECT_EQ(r.docCount, 22);
    EXPECT_EQ(r.listRows, 72);
    for (int i = 0; i < gKar.Count(); ++i) EXPECT_EQ(FieldValue(gKar[i].sheet), 42 + i);
    for (int i = 0; i < gNet.Count(); ++i) EXPECT_EQ(FieldValue(gNet[i].sheet), 42 + i);
    ExpectSheetsTile(r, *gPlateM, gKolonArm, gDesKolonCount);
}

// A3, the first sheet 11. Beams: two spans a sheet, the tables beside a lone last span or on the
// sheet after an even number of spans. T runs 1, + 14 beam sheets, + 3 column sheets, + 4 layout
// sheets, + 1 details sheet, + 2 slab tables, + 1 summary bill and 2 summary specification sheets
// (70 rows, 60 and 63 a sheet), + 1 hole sheet = 29; D = 21. The general data of 71 rows takes two
// sheets (59 + 12) and the notes share the second.
TEST_F(FixtureFloorTest, WorkingDrawingsOnA3) {
    gFormat = 2;
    gListN = 11;
    ASSERT_EQ(Open(0), 0);
    ExpectDesignedProducts();
    const DOCREG& r = gBeamAll.docReg;
    ExpectBeams({{14, 3, 3, 3},
                 {17, 2, 2, 2},
                 {19, 2, 2, 2},
                 {21, 1, 1, 1},
                 {0, 0, 0, 0},
                 {22, 3, 3, 3},
                 {25, 1, 1, 1},
                 {26, 1, 1, 1},
                 {27, 1, 1, 1}});
    EXPECT_EQ(r.firstSheet, 11);
    EXPECT_EQ(r.generalSheets, 2);
    EXPECT_EQ(r.listLastSheet, 11);
    EXPECT_EQ(r.notesSheet, 12);
    EXPECT_EQ(r.schemeSheet, 13);
    EXPECT_EQ(r.balkaFirstSheet, 14);
    EXPECT_EQ(r.balkaSheets, 14);
    EXPECT_EQ(r.kolonFirstSheet, 28);
    EXPECT_EQ(r.kolonSheets, 3);
    ExpectColumns({28, 29, 30}, 1);
    EXPECT_EQ(gPlateM->bottomSheet, 31);
    EXPECT_EQ(gPlateM->topSheet, 32);
    EXPECT_EQ(r.detFirstSheet, 35);
    EXPECT_EQ(FieldValue(gPlateM->billSheet), 36);
    EXPECT_EQ(FieldValue(gPlateM->specSheet), 37);
    EXPECT_EQ(r.billSheet, 38);
    EXPECT_EQ(r.specFirstSheet, 39);
    EXPECT_EQ(r.specSheets, 2);
    EXPECT_EQ(FieldValue(gPlateM->holeSheet), 41);
    EXPECT_EQ(r.totalSheets, 31);
    EXPECT_EQ(r.docCount, 21);
    EXPECT_EQ(r.listRows, 71);
    // Three cages or meshes to an A3 sheet.
    EXPECT_EQ(FieldValue(gKar[24].sheet), 35 + 8);
    EXPECT_EQ(gNet[15].sheet, 35 + 5);
    ExpectSheetsTile(r, *gPlateM, gKolonArm, gDesKolonCount);
}

// The product set: the general data (1 + 25 cages + 16 meshes = 42 rows) and a sheet per product
// on A4, three products a sheet on A3.
TEST_F(FixtureFloorTest, ProductSet) {
    struct Case {
        int format, general, cageSheets, meshSheets;
    };
    const Case cases[] = {{1, 2, 25, 16}, {2, 1, 9, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        gFormatK = c.format;
        gListNKG = 2;
        ASSERT_EQ(Open(1), 0);
        const DOCREG& r = gBeamAll.docReg;
        EXPECT_EQ(r.kzhiRows, 42);
        EXPECT_EQ(r.kzhiGeneralSheets, c.general);
        EXPECT_EQ(r.karkasSheets, c.cageSheets);
        EXPECT_EQ(r.setkaSheets, c.meshSheets);
        EXPECT_EQ(r.kzhiTotalSheets, c.general + c.cageSheets + c.meshSheets);
        EXPECT_EQ(r.karkasFirstSheet, 2 + c.general);
        EXPECT_EQ(r.setkaFirstSheet, 2 + c.general + c.cageSheets);
        EXPECT_EQ(gNet[15].sheet, 2 + r.kzhiTotalSheets - 1);
        // The working drawings' fields stay untouched by the product set.
        EXPECT_EQ(r.totalSheets, 0);
        EXPECT_EQ(gBalkaArm[0].sheetCount, 0);
        ReleaseDrawingsResults();
    }
}

}  // namespace
