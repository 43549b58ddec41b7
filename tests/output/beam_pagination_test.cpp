// Pagination of the beam documents: the sheets by spans, format and table sizes, the bill's
// columns, and the pagination of the fixture floor.
#include "output/beam_pagination.h"

#include <cstring>

#include "records/design_input.h"
#include "tests/output/beam_support.h"
#include "tests/output/drawings_fixture.h"

namespace {

TEST(BalkaSheets, ByFormatSpansAndTables) {
    struct Case {
        bool a3;
        int spans, rows, columns;
        BalkaSheets sheets;  // sheets, specification, bill, sheets of the specification
    };
    const Case cases[] = {
        // A4: one sheet a span, then the specification, 25 rows a sheet; the bill over its last
        // rows when they are 18 at most and the bill is of one tier, else on a sheet after it.
        {false, 1, 18, 12, {2, 2, 2, 1}},
        {false, 1, 20, 30, {3, 2, 3, 1}},
        {false, 1, 60, 30, {5, 2, 5, 3}},
        {false, 3, 18, 12, {4, 4, 4, 1}},
        {false, 3, 19, 12, {5, 4, 5, 1}},
        {false, 3, 18, 13, {5, 4, 5, 1}},
        {false, 3, 20, 0, {5, 4, 5, 1}},
        {false, 3, 25, 12, {5, 4, 5, 1}},
        {false, 3, 26, 12, {5, 4, 5, 2}},
        {false, 3, 30, 12, {5, 4, 5, 2}},
        {false, 3, 43, 12, {5, 4, 5, 2}},
        {false, 3, 44, 12, {6, 4, 6, 2}},
        {false, 3, 30, 13, {6, 4, 6, 2}},
        {false, 3, 49, 0, {6, 4, 6, 2}},
        {false, 3, 52, 12, {6, 4, 6, 3}},
        // A3: two spans a sheet; 25 rows beside a lone span, 32 on a sheet without spans.
        {true, 1, 18, 12, {1, 1, 1, 1}},
        {true, 1, 25, 30, {2, 1, 2, 1}},
        {true, 1, 60, 30, {3, 1, 3, 3}},
        {true, 3, 18, 12, {2, 2, 2, 1}},
        {true, 3, 19, 12, {3, 2, 3, 1}},
        {true, 3, 18, 13, {3, 2, 3, 1}},
        {true, 3, 25, 0, {3, 2, 3, 1}},
        {true, 3, 26, 0, {3, 3, 2, 1}},
        {true, 3, 35, 0, {4, 3, 2, 2}},
        {true, 2, 31, 40, {2, 2, 2, 1}},
        {true, 2, 32, 12, {2, 2, 2, 1}},
        {true, 2, 52, 12, {3, 2, 3, 2}},
        {true, 4, 40, 25, {4, 3, 4, 2}},
        {true, 4, 64, 12, {4, 3, 4, 2}},
        {true, 4, 64, 25, {5, 3, 5, 2}},
        {true, 5, 10, 5, {3, 3, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a3) + " spans " + std::to_string(c.spans) + " R " +
                     std::to_string(c.rows) + " T " + std::to_string(c.columns));
        const BalkaSheets s = BalkaSheetsFor(c.spans, c.rows, c.columns, c.a3);
        EXPECT_EQ(s.sheetCount, c.sheets.sheetCount);
        EXPECT_EQ(s.specSheet, c.sheets.specSheet);
        EXPECT_EQ(s.billSheet, c.sheets.billSheet);
        EXPECT_EQ(s.specSheets, c.sheets.specSheets);
        // The parts of the specification cover its rows once, in order.
        int next = 0;
        for (int k = 1; k <= s.sheetCount + 1; ++k) {
            const BalkaSpecPart p = BalkaSpecPartOn(c.spans, c.rows, s.specSheet, k, c.a3);
            const bool on = k >= s.specSheet && k < s.specSheet + s.specSheets;
            EXPECT_EQ(p.rows > 0, on) << k;
            if (!on) continue;
            EXPECT_EQ(p.first, next) << k;
            next += p.rows;
        }
        EXPECT_EQ(next, c.rows);
    }
    // The note on the starred positions counts where the table meets the bill only.
    EXPECT_EQ(BalkaSheetsFor(3, 26, 0, false, 1).specSheets, 1);
    EXPECT_EQ(BalkaSheetsFor(3, 26, 0, false, 1).billSheet, 5);
    EXPECT_EQ(BalkaSheetsFor(3, 20, 0, false, 1).billSheet, 5);
    EXPECT_EQ(BalkaSheetsFor(3, 19, 0, false, 1).billSheet, 4);
}

// One span of A-III bars of 10 and 12 mm in one cage with 6 mm stirrups of class A-I.
HandBeam BillBeam() {
    HandBeam beam(2);
    BEAMSPAN& sp = beam.spans[0];
    sp.cageCount = 1;
    sp.bottomDiameter = 12.0f;
    sp.topDiameter = 10.0f;
    sp.cageLength = 3000.0f;
    sp.stirrupDiameter = 6.0f;
    sp.stirrupLength = 300.0f;
    sp.endStirrups = 10;
    return beam;
}

// The bill's columns: the diameters with steel, a total per class and the grand total.
TEST_F(BeamTallyTest, BillColumns) {
    // Two A-III diameters, one A-I diameter (the ties of class A-I share its block): 3 + 2 + 1.
    HandBeam beam = BillBeam();
    EXPECT_EQ(CountBillColumns(beam.arm, beam.spans.data(), beam.supports.data(), 2), 6);
    // The wire of the wrapped meshes is a class of its own.
    beam.arm.meshFlag = 1;
    beam.spans[0].meshMass = 5.0f;
    EXPECT_EQ(CountBillColumns(beam.arm, beam.spans.data(), beam.supports.data(), 2), 8);
    // The columns are those the bill draws from the steel tally: a beam without ties has no
    // column for them, whatever its classes.
    beam = BillBeam();
    beam.arm.transClass = 2;
    std::strcpy(beam.arm.transClassText, "A-II");
    EXPECT_EQ(CountBillColumns(beam.arm, beam.spans.data(), beam.supports.data(), 2), 6);
    // The classes are told apart by their numbers, as the bill's columns are.
    std::strcpy(beam.arm.transClassText, "A-III");
    EXPECT_EQ(CountBillColumns(beam.arm, beam.spans.data(), beam.supports.data(), 2), 6);
}

class PaginationFloorTest : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_pagination"); }
};

// A beam skipped by the pagination keeps nothing of an earlier one; the others keep theirs.
TEST_F(PaginationFloorTest, ASkippedBeamHasNoSheets) {
    ASSERT_EQ(Open(0), 0);
    ASSERT_EQ(gBalkaArm[4].beamNumber, gBalkaArm[3].beamNumber);
    BALKAARM before[9];
    std::memcpy(static_cast<void*>(before), gBalkaArm, sizeof before);
    gBalkaArm[4].sheetCount = 9;
    gBalkaArm[4].specSheet = gBalkaArm[4].billSheet = 3;
    PaginateBalkaDocuments(gBalkaArm, gDesInput.uzel, gDesInput.balka, gDesInput.plita);
    EXPECT_EQ(gBalkaArm[4].sheetCount, 0);
    EXPECT_EQ(gBalkaArm[4].specSheet, 0);
    EXPECT_EQ(gBalkaArm[4].billSheet, 0);
    for (int b : {0, 1, 2, 3, 5, 6, 7, 8}) {
        EXPECT_EQ(gBalkaArm[b].sheetCount, before[b].sheetCount) << b;
        EXPECT_EQ(gBalkaArm[b].specSheet, before[b].specSheet) << b;
    }
}

}  // namespace
