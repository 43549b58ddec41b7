// Document flags and current items of the drawings.
#include "output/doc_state.h"

#include <cstring>
#include <vector>

// Keeps the drawings' shared state in globals that start at zero, together with the marks of the
// sheets. A mark lives in a fixed array or, for a high sheet number, in a vector private to this
// code, so a caller has to go through the mark functions to reach both.
DOCFLAGS gDoc{};

int32_t gDocKind = 0;
int32_t gCurSheet = 0;
int32_t gCurBalka = 0;
int32_t gBalkaSheetIdx = 0;
int32_t gCurKolon = 0;
int32_t gKolonSheetIdx = 0;
int32_t gCurRazrez = 0;
int32_t gCurKarkas = 0;
int32_t gCurSetka = 0;
int32_t gSetkaTopVariant = 0;
int32_t gPrintMode = 0;
int32_t gTreePick = 0;
int32_t gListSheetCount = 0;
int32_t gRazrezListCount = 0;
int32_t gSheetListFilled = 0;
int32_t gBalkaListFilled = 0;
int32_t gKolonListFilled = 0;
int32_t gKarkasListFilled = 0;
int32_t gSetkaListFilled = 0;
int32_t gRazrezListFilled = 0;
int16_t gListMarked[kMaxMarkedSheet + 1] = {};
int32_t gZoom = 0;

void ClearDocFlags() {
    gDoc.shtamp3 = gDoc.shtamp4 = gDoc.shtamp5 = gDoc.shtamp6 = 0;
    // One list of addresses zeroes the documents in one loop; a document field left out of it
    // would stay 1 beside the next document.
    int32_t* documents[] = {&gDoc.generalData,    &gDoc.generalNotes, &gDoc.scheme,
                            &gDoc.formwork,       &gDoc.razrez,       &gDoc.balka,
                            &gDoc.kolon,          &gDoc.setkaBottom,  &gDoc.setkaTop,
                            &gDoc.karkas,         &gDoc.setka,        &gDoc.detList,
                            &gDoc.steelBillPlity, &gDoc.specPlity,    &gDoc.steelBillSummary,
                            &gDoc.specSummary,    &gDoc.dira};
    for (int32_t* field : documents) *field = 0;
}

namespace {
// Marks of the sheets above kMaxMarkedSheet: the set grows with the register.
std::vector<bool> gMarkedAbove;
}  // namespace

bool IsSheetMarked(int32_t sheet) {
    if (sheet > kMaxMarkedSheet) {
        // Sheet 1001 has index 0. A sheet past the end has not been marked since the last
        // clearing, so it reads as unmarked.
        const auto i = static_cast<std::size_t>(sheet - kMaxMarkedSheet - 1);
        return i < gMarkedAbove.size() && gMarkedAbove[i];
    }
    return sheet >= 1 && gListMarked[sheet] != 0;
}

void MarkSheet(int32_t sheet, bool marked) {
    if (sheet < 1) return;
    if (sheet <= kMaxMarkedSheet) {
        gListMarked[sheet] = marked ? 1 : 0;
        return;
    }
    const auto i = static_cast<std::size_t>(sheet - kMaxMarkedSheet - 1);
    if (i >= gMarkedAbove.size()) {
        if (!marked) return;
        // Marking sheet 1005 first gives i = 4 and five entries, the four before it unmarked.
        gMarkedAbove.resize(i + 1, false);
    }
    gMarkedAbove[i] = marked;
}

void ClearSheetMarks() {
    std::memset(gListMarked, 0, sizeof gListMarked);
    gMarkedAbove.clear();
}
