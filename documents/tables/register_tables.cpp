// The tables and lists in the generator table, and their flows in the sheet register.
#include "documents/tables/register_tables.h"

#include "documents/tables/det_list.h"
#include "documents/tables/general_data.h"
#include "documents/tables/general_notes.h"
#include "documents/tables/spec_tables.h"
#include "documents/tables/steel_bills.h"
#include "output/sheet_generators.h"
#include "output/sheet_register.h"
#include "records/input_records.h"

namespace {

// The floor's totals with the register being counted.
BeamAll WithRegister(const DOCREG& reg) {
    // A copy takes the register, so a count can be made for one that gBeamAll does not hold yet,
    // and the global stays unchanged.
    BeamAll all = gBeamAll;
    all.docReg = reg;
    return all;
}

// The register's bytes are part of the summary flow's cache key, so a count with a changed
// register rebuilds the flow and reads the beams' and columns' results again.
int32_t SummarySheets(const DOCREG& reg, bool a3) {
    return SpecSummarySheets(WithRegister(reg), gBalkaArm, gKolonArm, a3);
}
int32_t DetSheets(int32_t rows, bool a3) { return DetListSheets(rows, a3); }
// The register matters here only through detRows: above zero, and with a bent type 2 detail in
// gDet, the note takes a row, so the first A4 sheet holds 24 rows instead of 25.
int32_t PlitySheets(const DOCREG& reg, bool a3) { return SpecPlitySheets(WithRegister(reg), a3); }

}  // namespace

void RegisterTableGenerators() {
    SetSheetGenerator(SheetDocument::SpecSummary, DrawSpecSummaryA4, DrawSpecSummaryA3);
    SetSheetGenerator(SheetDocument::SpecPlity, DrawSpecPlityA4, DrawSpecPlityA3);
    // One generator fills both the A4 and the A3 place, as for the two steel bills below.
    SetSheetGenerator(SheetDocument::GeneralNotes, DrawGeneralNotesSheet, DrawGeneralNotesSheet);
    SetSheetGenerator(SheetDocument::SteelBillSummary, DrawSteelBillSummary, DrawSteelBillSummary);
    SetSheetGenerator(SheetDocument::SteelBillPlity, DrawSteelBillPlity, DrawSteelBillPlity);
    SetSheetGenerator(SheetDocument::GeneralData, DrawGeneralDataKzhA4, DrawGeneralDataKzhA3);
    SetSheetGenerator(SheetDocument::KzhiGeneralData, DrawGeneralDataKzhiA4, DrawGeneralDataKzhiA3);
    SetSheetGenerator(SheetDocument::DetList, DrawDetListA4, DrawDetListA3);
}

void ConnectTableSheetCounts() {
    TableSheetCounters counters;
    counters.detList = DetSheets;
    counters.kzhGeneral = KzhGeneralDataPlan;
    counters.specSummary = SummarySheets;
    counters.specPlity = PlitySheets;
    SetTableSheetCounters(counters);
}
