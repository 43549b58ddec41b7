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

namespace {

// Whether the specification of an A3 document starts beside a lone span: the only span of a
// one-span beam, or the last of an odd count when the table fits there.
bool BesideLoneSpan(int32_t spans, int32_t rows) {
    return spans <= 1 || (spans % 2 != 0 && rows <= kSpecRowsBoxed);
}

// The sheets a specification of `rows` rows takes: the first holds `first` rows, each further one
// `further`; and how many rows stand on the last of them.
struct SpecRun {
    int32_t sheets;
    int32_t lastRows;
};
SpecRun RunOf(int32_t rows, int32_t first, int32_t further) {
    if (rows <= first) return {1, rows};
    const int32_t rest = rows - first;
    const int32_t more = (rest + further - 1) / further;
    return {1 + more, rest - (more - 1) * further};
}

}  // namespace

BalkaSheets BalkaSheetsFor(int32_t spans, int32_t specRows, int32_t billColumns, bool a3,
                           int32_t noteRows) {
    const int32_t rows = specRows - noteRows;  // the rows the table's sheets hold
    const int32_t t = billColumns;
    // The bill over the specification in one column (an A4 sheet, beside a lone span): a bill
    // of one tier, 63 mm from the page's top, leaves room for 18 rows under it.
    const auto billOverTable = [t](int32_t tableRows) { return tableRows <= 18 && t < 13; };
    // The bill beside the specification on an A3 sheet without spans.
    const auto billBesideTable = [t, noteRows](int32_t tableRows) {
        const int32_t r = tableRows + noteRows;
        return r < 32 || (r < 53 && t < 13) || (r < 46 && t < 25);
    };
    BalkaSheets s{};
    if (!a3) {
        // One sheet per span, then the specification over as many sheets as it needs; the bill on
        // its last sheet when both fit there, else on a sheet of its own after it.
        const SpecRun run = RunOf(rows, kSpecRowsBoxed, kSpecRowsBoxed);
        s.specSheet = (spans <= 1 ? 1 : spans) + 1;
        s.specSheets = run.sheets;
        const int32_t last = s.specSheet + run.sheets - 1;
        s.billSheet = billOverTable(run.lastRows) ? last : last + 1;
        s.sheetCount = s.billSheet;
        return s;
    }
    const int32_t pairs = spans / 2;
    if (BesideLoneSpan(spans, rows)) {
        // The tables beside the lone span: the only span of the beam or the last of an odd
        // count. A long specification of a one-span beam goes on over sheets without spans.
        const int32_t lone = spans <= 1 ? 1 : pairs + 1;
        const SpecRun run = RunOf(rows, kSpecRowsBoxed, kSpecRowsFreeA3);
        s.specSheet = lone;
        s.specSheets = run.sheets;
        if (run.sheets == 1) {
            s.billSheet = billOverTable(rows) ? lone : lone + 1;
        } else {
            const int32_t last = lone + run.sheets - 1;
            s.billSheet = billBesideTable(run.lastRows) ? last : last + 1;
        }
        s.sheetCount = s.billSheet > lone + run.sheets - 1 ? s.billSheet : lone + run.sheets - 1;
        return s;
    }
    if (spans % 2 != 0) {
        // Too long to stand beside the lone span: the bill there, the specification on the
        // sheets after it.
        const int32_t lone = pairs + 1;
        const SpecRun run = RunOf(rows, kSpecRowsFreeA3, kSpecRowsFreeA3);
        s.billSheet = lone;
        s.specSheet = lone + 1;
        s.specSheets = run.sheets;
        s.sheetCount = lone + run.sheets;
        return s;
    }
    // Sheets without spans carry the tables, the bill beside the specification's last rows when
    // both fit.
    const SpecRun run = RunOf(rows, kSpecRowsFreeA3, kSpecRowsFreeA3);
    s.specSheet = pairs + 1;
    s.specSheets = run.sheets;
    const int32_t last = s.specSheet + run.sheets - 1;
    s.billSheet = billBesideTable(run.lastRows) ? last : last + 1;
    s.sheetCount = s.billSheet;
    return s;
}

BalkaSpecPart BalkaSpecPartOn(int32_t spans, int32_t rows, int32_t specSheet, int32_t sheet,
                              bool a3) {
    BalkaSpecPart part;
    if (rows <= 0 || specSheet <= 0 || sheet < specSheet) return part;
    const bool beside =
        a3 && BesideLoneSpan(spans, rows) && (spans <= 1 || specSheet == spans / 2 + 1);
    const int32_t first = a3 && !beside ? kSpecRowsFreeA3 : kSpecRowsBoxed;
    const int32_t further = a3 ? kSpecRowsFreeA3 : kSpecRowsBoxed;
    const SpecRun run = RunOf(rows, first, further);
    const int32_t k = sheet - specSheet;  // the part's index
    if (k >= run.sheets) return part;
    part.first = k == 0 ? 0 : first + (k - 1) * further;
    part.rows =
        k == 0 ? (rows < first ? rows : first) : (k == run.sheets - 1 ? run.lastRows : further);
    part.last = k == run.sheets - 1;
    part.beside = beside && k == 0;
    return part;
}

bool IsBalkaTableSheetA4(const BALKAARM& beam, int32_t sheet) {
    const int32_t first = beam.specSheet < beam.billSheet ? beam.specSheet : beam.billSheet;
    return first > 0 && sheet >= first;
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
        BalkaTallies tallies;
        BuildProductTallies(beams[b], gBeamSpans, gBeamSupports, m, tallies);
        const int32_t note = tallies.starredRows > 0 ? 1 : 0;
        const int32_t r = CountSpecRows(beams[b], gBeamSpans, gBeamSupports, m);
        const int32_t t = CountBillColumns(beams[b], gBeamSpans, gBeamSupports, m);
        const BalkaSheets s = BalkaSheetsFor(m - 1, r, t, a3, note);
        beams[b].sheetCount = s.sheetCount;
        beams[b].specSheet = s.specSheet;
        beams[b].billSheet = s.billSheet;
    }
    // The top covers as the drawings show them.
    CheckAfterDesign(nodes, beamElements, slabs, nullptr, gPltV, gPltVCount, paginated.data(),
                     static_cast<int32_t>(paginated.size()), 1);
}
