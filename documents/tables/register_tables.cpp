// The tables and lists in the generator table, and their flows in the sheet register.
#include "documents/tables/register_tables.h"

#include "documents/tables/general_notes.h"
#include "documents/tables/spec_tables.h"
#include "output/sheet_generators.h"
#include "output/sheet_register.h"
#include "records/input_records.h"

namespace {

int32_t SummarySheets(bool a3) { return SpecSummarySheets(gBeamAll, gBalkaArm, gKolonArm, a3); }
int32_t PlitySheets(bool a3) { return SpecPlitySheets(gBeamAll, a3); }

}  // namespace

void RegisterTableGenerators() {
    SetSheetGenerator(SheetDocument::SpecSummary, DrawSpecSummaryA4, DrawSpecSummaryA3);
    SetSheetGenerator(SheetDocument::SpecPlity, DrawSpecPlityA4, DrawSpecPlityA3);
    SetSheetGenerator(SheetDocument::GeneralNotes, DrawGeneralNotesSheet, DrawGeneralNotesSheet);
    TableSheetCounters counters;
    counters.specSummary = SummarySheets;
    counters.specPlity = PlitySheets;
    SetTableSheetCounters(counters);
}
