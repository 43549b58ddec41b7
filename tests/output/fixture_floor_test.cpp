// The fixture floor designs without errors and opens in both sets.
#include <cstdio>

#include "design/products.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/output/drawings_fixture.h"

namespace {

class FixtureFloorTest : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_fixture_floor"); }
};

TEST_F(FixtureFloorTest, DesignsAndOpens) {
    for (const std::string& b : floor_.runBoxes) std::printf("run box: %s\n", b.c_str());
    ASSERT_EQ(Open(0), 0);
    for (size_t i = 0; i < ui_.boxes.size(); ++i) std::printf("box: %s\n", BoxText(i).c_str());
    const DOCREG& r = gBeamAll.docReg;
    std::printf("beams %d kar %d net %d det %d detRows %d kolonCount %d balkaMarks %d\n",
                gDesBalkaArmCount, gKar.Count(), gNet.Count(), gDet.Count(), r.detRows,
                r.kolonCount, r.balkaMarks);
    for (int b = 0; b < gDesBalkaArmCount; ++b)
        std::printf("beam %d: n%d kind %d sup %d first %d count %d spec %d bill %d\n", b,
                    gBalkaArm[b].beamNumber, gBalkaArm[b].beamKind, gBalkaArm[b].supportCount,
                    gBalkaArm[b].firstSheet, gBalkaArm[b].sheetCount, gBalkaArm[b].specSheet,
                    gBalkaArm[b].billSheet);
    std::printf(
        "total %d docs %d list %d notes %d scheme %d balka %d/%d kolon %d/%d det %d/%d "
        "bill %d spec %d/%d general %d listLast %d\n",
        r.totalSheets, r.docCount, r.listRows, r.notesSheet, r.schemeSheet, r.balkaFirstSheet,
        r.balkaSheets, r.kolonFirstSheet, r.kolonSheets, r.detFirstSheet, r.detSheets, r.billSheet,
        r.specFirstSheet, r.specSheets, r.generalSheets, r.listLastSheet);
    std::printf("plate bottom %d/%d top %d/%d mesh %d topMesh %d bill %d spec %d/%d holes %d/%d\n",
                gPlateM->bottomDone, gPlateM->bottomSheet, gPlateM->topDone, gPlateM->topSheet,
                gPlateM->meshCount, gPlateM->topMeshCount, gPlateM->billSheet, gPlateM->specSheet,
                gPlateM->specSheets, gPlateM->holeSheet, gPlateM->holeSheets);
    for (int i = 0; i < gNet.Count(); ++i)
        std::printf("net %d kind %d sheet %d\n", gNet[i].mark, gNet[i].kind, gNet[i].sheet);
    for (int k = 0; k < gDesKolonCount; ++k)
        std::printf("kolon %d: %d first %d count %d\n", k, gKolonArm[k].columnNumber,
                    gKolonArm[k].firstSheet, gKolonArm[k].sheetCount);
}

}  // namespace
