// The table through which the page renderers call the sheet generators and the plan layers.
#include "output/sheet_generators.h"

#include <iterator>

namespace {

using D = SheetDocument;

// Rows stand in the order of SheetDocument, because lookups use the enum value as the subscript
// and never search the document field. The initialisers are constants, so the table is set up
// before dynamic initialisers run and registration from one of them is not overwritten.
// GeneralData and KzhiGeneralData share the flag generalData.
SheetGeneratorEntry gTable[] = {
    {D::GeneralData, &DOCFLAGS::generalData, "general data", nullptr, nullptr},
    {D::SteelBillPlity, &DOCFLAGS::steelBillPlity, "steel bill by slabs", nullptr, nullptr},
    {D::SpecPlity, &DOCFLAGS::specPlity, "specification by slabs", nullptr, nullptr},
    {D::SteelBillSummary, &DOCFLAGS::steelBillSummary, "summary steel bill", nullptr, nullptr},
    {D::SpecSummary, &DOCFLAGS::specSummary, "summary specification", nullptr, nullptr},
    {D::Balka, &DOCFLAGS::balka, "beam documents", nullptr, nullptr},
    {D::DetList, &DOCFLAGS::detList, "details list", nullptr, nullptr},
    {D::GeneralNotes, &DOCFLAGS::generalNotes, "general notes", nullptr, nullptr},
    {D::Razrez, &DOCFLAGS::razrez, "section sheets", nullptr, nullptr},
    {D::Dira, &DOCFLAGS::dira, "hole drawings", nullptr, nullptr},
    {D::Kolon, &DOCFLAGS::kolon, "column documents", nullptr, nullptr},
    {D::KzhiGeneralData, &DOCFLAGS::generalData, "general data of the product set", nullptr,
     nullptr},
    {D::Karkas, &DOCFLAGS::karkas, "cage sheets", nullptr, nullptr},
    {D::Setka, &DOCFLAGS::setka, "mesh sheets", nullptr, nullptr},
};
// Catches a missing or surplus row, but not two rows swapped.
static_assert(std::size(gTable) == static_cast<size_t>(D::Count));

// Sized by Count, so a newly added layer starts as null until a routine is set for it.
PlanLayerRoutine gLayers[static_cast<int>(PlanLayer::Count)] = {};
PlanRecordsStep gPlanRecordsStep = nullptr;

// Subscripted by PlanLayer: Dira has the value 8 and so gives "holes".
constexpr const char* kLayerNames[] = {
    "walls",
    "beams",
    "columns",
    "slab edges",
    "node numbers",
    "dimension chains",
    "axes through the plan",
    "axes along the contour",
    "holes",
    "bottom mesh layout",
    "bottom bar layout",
    "top mesh layout",
    "top bar layout",
};
static_assert(std::size(kLayerNames) == static_cast<size_t>(PlanLayer::Count));

}  // namespace

const SheetGeneratorEntry* SheetGeneratorTable(int* count) {
    *count = static_cast<int>(std::size(gTable));
    // The caller gets the live table, so later SetSheetGenerator calls show through this pointer.
    return gTable;
}

const SheetGeneratorEntry& SheetGeneratorOf(SheetDocument document) {
    // No range check: Count itself would index one past the last row.
    return gTable[static_cast<int>(document)];
}

void SetSheetGenerator(SheetDocument document, SheetGenerator a4, SheetGenerator a3) {
    SheetGeneratorEntry& e = gTable[static_cast<int>(document)];
    // Both formats are replaced together, so a null argument clears the routine set earlier for
    // that format.
    e.a4 = a4;
    e.a3 = a3;
}

SheetGenerator GeneratorFor(SheetDocument document, int format) {
    const SheetGeneratorEntry& e = SheetGeneratorOf(document);
    // Neither format falls back on the other: with only a4 set, format 2 still gives null.
    return format == 2 ? e.a3 : e.a4;
}

void SetPlanLayer(PlanLayer layer, PlanLayerRoutine routine) {
    gLayers[static_cast<int>(layer)] = routine;
}

PlanLayerRoutine PlanLayerOf(PlanLayer layer) { return gLayers[static_cast<int>(layer)]; }

const char* PlanLayerName(PlanLayer layer) { return kLayerNames[static_cast<int>(layer)]; }

// Holds one step: a later call replaces it, and null removes it.
void SetPlanRecordsStep(PlanRecordsStep step) { gPlanRecordsStep = step; }

PlanRecordsStep PlanRecordsStepOf() { return gPlanRecordsStep; }
