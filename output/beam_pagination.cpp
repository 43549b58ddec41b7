// Pagination of the beam documents.
#include "output/beam_pagination.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/program_state.h"
#include "design/after_check.h"
#include "output/beam_tallies.h"
#include "output/load_results.h"
#include "records/design_input.h"
#include "records/results_file.h"

BalkaSheets BalkaSheetsFor(int32_t spans, int32_t specRows, int32_t billColumns, bool a3) {
    const int32_t r = specRows;
    const int32_t t = billColumns;
    if (!a3) {
        if (spans <= 1) return {2, 2, 2};
        // One sheet per span, then the specification; the bill on it or on sheets after it.
        int32_t extra;
        if (r >= 30) {
            extra = (r - 29 >= 20 || t >= 13) ? 2 : 1;
        } else if (r >= 20) {
            extra = 1;
        } else {
            extra = t >= 13 ? 1 : 0;
        }
        const int32_t sheets = spans + 1 + extra;
        return {sheets, spans + 1, extra == 0 ? spans + 1 : sheets};
    }
    if (spans <= 1) return {1, 1, 1};
    int32_t sheets = spans / 2;
    BalkaSheets s{};
    if (spans % 2 != 0) {
        // The sheet of the last, lone span leaves room for the tables.
        sheets += 1;
        if (r < 30) {
            s.specSheet = sheets;
            if (!(r < 20 && t < 13)) sheets += 1;
            s.billSheet = sheets;
        } else {
            s.billSheet = sheets;
            sheets += 1;
            s.specSheet = sheets;
        }
    } else {
        // A sheet without spans carries the tables.
        sheets += 1;
        s.specSheet = sheets;
        if (!(r < 32 || (r < 53 && t < 13) || (r < 46 && t < 25))) sheets += 1;
        s.billSheet = sheets;
    }
    s.sheetCount = sheets;
    return s;
}

int32_t CountBillColumns(const BALKAARM& arm, const BEAMSPAN* spans, const BEAMSUPPORT* supports,
                         int supportCount) {
    if (!spans || !supports || supportCount < 2) return 0;
    // The columns as the bill draws them, from the same steel tally.
    BalkaTallies t;
    BuildBalkaTallies(arm, spans, supports, supportCount, t);
    return BillColumnsOf(t.armMass);
}

int32_t CountSpecRows(const BALKAARM& arm, const BEAMSPAN* spans, const BEAMSUPPORT* supports,
                      int supportCount) {
    BalkaTallies t;
    BuildProductTallies(arm, spans, supports, supportCount, t);
    int32_t r = 2;
    if (!t.cages.empty()) r += static_cast<int32_t>(t.cages.size()) + 1;
    if (!t.meshes.empty()) r += static_cast<int32_t>(t.meshes.size()) + 1;
    if (!t.details.empty()) r += static_cast<int32_t>(t.details.size()) + 1;
    r += 2;
    if (t.starredRows > 0) r += 1;
    return r;
}

void PaginateBalkaDocuments(BALKAARM* beams, const UZEL* nodes, const BALKA* beamElements,
                            const PLITA* slabs) {
    const int count = gDesBalkaArmCount < kMaxElements ? gDesBalkaArmCount : kMaxElements;
    // Nothing of an earlier opening stays: a beam skipped now has no sheets.
    for (int b = 0; b < count; ++b)
        beams[b].firstSheet = beams[b].sheetCount = beams[b].specSheet = beams[b].billSheet = 0;
    const bool a3 = gFormat == 2;
    std::vector<int16_t> paginated;
    paginated.reserve(static_cast<size_t>(count));
    std::unordered_set<int16_t> seen;
    for (int b = 0; b < count; ++b) {
        // 1, 2. A designed beam, the first of its number.
        if (LoadBalkaResults(static_cast<uint16_t>(b)) != 0 || gBeamSpans[0].designed == 0)
            continue;
        const int16_t number = static_cast<int16_t>(beams[b].beamNumber);
        if (!seen.insert(number).second) continue;
        paginated.push_back(number);
        // 3 to 7. The table sizes and the sheets.
        const int m = gIndB[b].supportCount;
        const int32_t r = CountSpecRows(beams[b], gBeamSpans, gBeamSupports, m);
        const int32_t t = CountBillColumns(beams[b], gBeamSpans, gBeamSupports, m);
        const BalkaSheets s = BalkaSheetsFor(m - 1, r, t, a3);
        beams[b].sheetCount = s.sheetCount;
        beams[b].specSheet = s.specSheet;
        beams[b].billSheet = s.billSheet;
    }
    // The top covers as the drawings show them.
    CheckAfterDesign(nodes, beamElements, slabs, nullptr, gPltV, gPltVCount, paginated.data(),
                     static_cast<int32_t>(paginated.size()), 1);
}
