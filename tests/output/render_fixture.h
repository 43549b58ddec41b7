// A small register of both sets and generators that record their calls, for the tests of the
// page renderers and the batches.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/sheet_generators.h"

// One call of a recording generator.
struct GeneratorCall {
    SheetDocument document;
    int format;
    int number;  // the sheet number it opened its DXF file for (0 on a device)
    int curSheet;
    RECT area;
};

extern std::vector<GeneratorCall> gGeneratorCalls;
// The plan layers called, in order.
extern std::vector<PlanLayer> gLayerCalls;

// Fills every row of the generator table (and every plan layer) with recorders that open the
// sheet's DXF file as a real generator does and draw one line; `except` stays unbuilt.
void InstallRecordingGenerators(int except = -1);
void ClearGenerators();

// The register of a small floor on A4 (first sheet `listN`): two general-data sheets, notes on
// their own sheet, scheme, formwork plan and a section of two sheets, beam 0 of three sheets
// (spec on 2, bill on 3) and beam 1 of one, column 0 of two sheets, bottom and top layouts, a
// two-sheet details list, slab bill and a two-sheet slab specification, summary bill and
// specification of one sheet, one hole sheet; the product set: one general sheet, two cage and
// one mesh sheet. The results file is "open" (a scratch file) in `dir`, named PROJ.F95.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void MakeRegister(int listN);
    std::string dir;
    // The floor's design input and plan arrays of other tests, put aside: these sheets have no
    // plan records of their own.
    struct Saved;
    Saved* saved_ = nullptr;
    std::string Path(int number, bool productSet) const;
};
