// The steel bills of the working drawings: the summary bill of the floor and the bill by slabs,
// with the bill rows of a steel class that the beam and column bills share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/sheet_generators.h"
#include "output/table_heads.h"
#include "records/results_file.h"

// One diameter column of a steel class: diameter (mm) and mass (kg).
struct BillRow {
    std::int16_t diameter = 0;
    float mass = 0;
};

// Sorts a class's rows by ascending diameter (the diameters of one class are distinct).
void SortBillRows(std::vector<BillRow>& rows);
// Adds `mass` to the row of `diameter`, or appends the diameter with it.
void MergeBillRow(std::vector<BillRow>& rows, std::int16_t diameter, float mass);

// A steel class of a bill: its head entry and the rows drawn.
struct BillClass {
    BILLCLASS head{};
    std::vector<BillRow> rows;
    float Total() const;
};

// The classes of the summary bill, in ascending class number, each with the diameters whose mass
// is above 0.0001 kg in ascending order: the beam and column tallies of `all` (unless the floor
// has neither beam nor column sheets) with the slab steel merged in.
std::vector<BillClass> SummaryBillClasses(const BeamAll& all);
// The classes of the slab bill: the working and the transverse class ordered by class number,
// their diameters in the order of their lists; one class when both are the same class and
// standard; a class without steel is left out.
std::vector<BillClass> PlityBillClasses();

// The parts of a bill: which classes stand in each table of the sheet. A4: one table when the
// classes fit the width, else two parts by the split rule; A3 one table; more than five classes
// in further tables below.
struct BillPart {
    int first = 0;  // first class
    int count = 0;  // classes in the part
};
std::vector<std::vector<BillPart>> BillLayout(const std::vector<BillClass>& classes, bool a3);

// Whether a table of `parts` (one piece or two) stays within `roomMm` mm, the width of the frame.
bool BillTableFits(const std::vector<BillClass>& classes, const std::vector<BillPart>& parts,
                   int roomMm);

// A class's run of columns in one tier of a bill drawn in as many tiers as its width needs: its
// rows [firstRow, firstRow + rows) and, when `closes`, its total after them (else the class
// goes on in the next tier).
struct BillRun {
    int cls = 0;
    int firstRow = 0;
    int rows = 0;
    bool closes = false;
};
struct BillTier {
    std::vector<BillRun> runs;
    bool grand = false;  // the last tier ends with the grand total
};
// The tiers of classes [first, first + count), each with its own mark column of
// kBillMarkColumn mm and at most `roomMm` mm wide: the columns fill a tier in bill order, and a
// class that does not fit goes on in the next one; no run is left a single column and the grand
// total stays with the last class where the room allows.
std::vector<BillTier> BillTiers(const std::vector<BillClass>& classes, int first, int count,
                                int roomMm);

// The cell text of a mass: "%5.0f" above 999 kg, "%4.1f" below 100 kg (a summary grand total
// "%5.1f"), "%5.1f" otherwise.
std::string BillMassText(float mass, bool summaryGrandTotal = false);

SheetStatus DrawSteelBillSummary(Dc* dc, const SheetPage& page);
SheetStatus DrawSteelBillPlity(Dc* dc, const SheetPage& page);
