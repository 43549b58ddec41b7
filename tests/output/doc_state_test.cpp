// The document flags: what clearing them before another document keeps.
#include "output/doc_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One global, gDoc, is both filled and cleared here, so the expected values rest on starting with
// every field at 1.
TEST(DocFlags, ClearingKeepsTheViewAndTheDialogs) {
    // The struct is walked as a flat run of int32_t, so a field named in neither list below is set
    // and counted as well.
    int32_t* fields = reinterpret_cast<int32_t*>(&gDoc);
    const int n = sizeof gDoc / sizeof(int32_t);
    for (int i = 0; i < n; ++i) fields[i] = 1;
    ClearDocFlags();
    // The title blocks and every document are off.
    for (int32_t f : {gDoc.shtamp3,
                      gDoc.shtamp4,
                      gDoc.shtamp5,
                      gDoc.shtamp6,
                      gDoc.generalData,
                      gDoc.generalNotes,
                      gDoc.scheme,
                      gDoc.formwork,
                      gDoc.razrez,
                      gDoc.balka,
                      gDoc.kolon,
                      gDoc.setkaBottom,
                      gDoc.setkaTop,
                      gDoc.karkas,
                      gDoc.setka,
                      gDoc.detList,
                      gDoc.steelBillPlity,
                      gDoc.specPlity,
                      gDoc.steelBillSummary,
                      gDoc.specSummary,
                      gDoc.dira}) {
        EXPECT_EQ(f, 0);
    }
    // The axes, the orientation, the batch, the display toggles and the dialog states stay.
    for (int32_t f : {gDoc.axesThrough, gDoc.axesContour, gDoc.landscape, gDoc.portrait, gDoc.batch,
                      gDoc.showUzel, gDoc.showKolon, gDoc.showBalka, gDoc.showStena, gDoc.showPlita,
                      gDoc.planShown, gDoc.razrezInput, gDoc.razrezOnPlan, gDoc.shtampOpen}) {
        EXPECT_EQ(f, 1);
    }
    // The sum catches a field that neither list names. The fourteen fields listed as staying give
    // 14; a new field that survives the clearing makes it 15 and fails here until it is added to a
    // list.
    int ones = 0;
    for (int i = 0; i < n; ++i) ones += fields[i];
    EXPECT_EQ(ones, 14);
    // gDoc outlives the test, so the ones left in it would reach whatever runs next.
    gDoc = DOCFLAGS{};
}

TEST(DocFlags, MarkedSheets) {
    std::memset(gListMarked, 0, sizeof gListMarked);
    gListMarked[1] = 1;
    // The last valid sheet number is kMaxMarkedSheet itself, not one less, so the array needs a
    // slot for that index.
    gListMarked[kMaxMarkedSheet] = 1;
    EXPECT_TRUE(IsSheetMarked(1));
    EXPECT_TRUE(IsSheetMarked(kMaxMarkedSheet));
    EXPECT_FALSE(IsSheetMarked(2));
    // Zero, negative numbers and numbers past the end answer false, so callers may pass a sheet
    // number without checking its range first.
    EXPECT_FALSE(IsSheetMarked(0));
    EXPECT_FALSE(IsSheetMarked(kMaxMarkedSheet + 1));
    EXPECT_FALSE(IsSheetMarked(-5));
    std::memset(gListMarked, 0, sizeof gListMarked);
}

}  // namespace
