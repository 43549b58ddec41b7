// Sheet register of the drawings: the sheet numbers of every document of the working-drawing set
// ("КЖ") and of the product set ("КЖИ"), worked out once when the drawings window opens, into
// DOCREG (the head of the loaded BeamAll) and the sheet fields of the beam and column records,
// the slab design header and the cage and mesh lists.
#pragma once

#include <cstdint>

#include "records/input_records.h"  // BALKAARM, KOLONARM
#include "records/results_file.h"   // DOCREG, gBeamAll

// Sheets taken by `rows` rows with `first` on the first sheet and `further` on each further
// sheet: 1 when rows <= first, else 1 + ceil((rows - first) / further).
int32_t SheetsForRows(int32_t rows, int32_t first, int32_t further);

// Whether the general notes share the last sheet of the A3 general data of `listRows` rows (59 on
// the first sheet, 64 on each further one): when at least 10 rows are left free on it. The
// register and the general-data sheet both ask this one question.
bool GeneralNotesShareA3Sheet(int32_t listRows);

// Sheets of the hole drawings of `holes` holes: two per sheet on A4; on A3 six on the first and
// eight on each further sheet. 0 without holes.
int32_t DiraSheets(int32_t holes, bool a3);

// Beam mesh products (hanger sets and wrapped meshes) and slab meshes (bottom and support) of
// the loaded mesh list.
int32_t CountBeamNets();
int32_t CountSlabNets();

// The sheet counts of the tables, from the flows that draw them: the document families set them
// at start-up; a count not set is worked out from the item counts here.
struct TableSheetCounters {
    // The register being counted (its item counts are written), and the format.
    int32_t (*specSummary)(const DOCREG& reg, bool a3) = nullptr;  // summary specification
    int32_t (*specPlity)(const DOCREG& reg, bool a3) = nullptr;    // specification by slabs
    int32_t (*detList)(int32_t rows, bool a3) = nullptr;           // details list
    // The general data of the working drawings for a sheet list of `rows` rows: its sheets, the
    // rows of both lists with the gaps between them, and the sheet (from 1) where the documents
    // list begins.
    int32_t (*kzhGeneral)(int32_t rows, bool a3, int32_t* listRows,
                          int32_t* docListSheet) = nullptr;
};
void SetTableSheetCounters(const TableSheetCounters& counters);

// The working-drawing set, with the sheet format gFormat (2 A3, else A4) and the first sheet
// gListN: fills the register (after the beam pagination and the count of the cut sections), the
// first sheet of every beam with sheets, the first sheet and sheet count of every column whose
// result record loads (the other columns get none), the sheet fields of gPlateM and the sheet of
// every cage and mesh. `kolonArm` holds gDesKolonCount records.
void CountKzhSheets(DOCREG& reg, KOLONARM* kolonArm);

// The product set, with the format gFormatK and the first sheet gListNKG: general data, cage and
// mesh sheets (one product per A4 sheet, three per A3 sheet) and the sheet of every cage and mesh.
void CountKzhiSheets(DOCREG& reg);
