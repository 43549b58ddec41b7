// Sheet register: numbering of both document sets.
#include "output/sheet_register.h"

#include "core/program_state.h"
#include "design/products.h"
#include "records/design_input.h"
#include "records/slab_records.h"

namespace {

// Quotient rounded up, for a non-negative numerator and a positive divisor.
int32_t CeilDiv(int32_t a, int32_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

// Rows of the A3 general data: 59 on the first sheet, 64 on each further one.
constexpr int32_t kA3FirstRows = 59;
constexpr int32_t kA3FurtherRows = 64;
constexpr int32_t kNotesRows = 10;

TableSheetCounters gCounters;

int32_t SlabDetails() {
    int32_t c = 0;
    for (uint16_t i = 0; i < gDet.Count(); ++i) c += gDet[i].type == 2 ? 1 : 0;
    return c;
}

bool SlabDetailFlagged() {
    for (uint16_t i = 0; i < gDet.Count(); ++i)
        if (gDet[i].type == 2 && gDet[i].bent != 0) return true;
    return false;
}

// The documents of the working drawings that depend on the slab results and on the products.
struct KzhDocuments {
    bool bottom;      // bottom layout
    bool top;         // top layout, three sheets
    bool slabTables;  // steel bill and specification by slabs
    bool summary;     // summary steel bill and specification
    bool holes;
    bool razrez;  // formwork plan and its section sheets
};

// Clears what this count writes, so that nothing of an earlier count survives.
void ClearKzhFields(DOCREG& reg, PlateM& plate) {
    reg.generalSheets = reg.firstSheet = reg.listLastSheet = reg.notesSheet = 0;
    reg.schemeSheet = reg.formworkSheet = 0;
    reg.kolonFirstSheet = reg.kolonSheets = reg.balkaFirstSheet = reg.balkaSheets = 0;
    reg.karkasFirstSheet = reg.setkaFirstSheet = 0;
    reg.detFirstSheet = reg.detSheets = 0;
    reg.billSheet = reg.specFirstSheet = reg.specSheets = 0;
    reg.totalSheets = reg.docCount = reg.listRows = 0;
    plate.bottomSheet = plate.topSheet = plate.billSheet = plate.specSheet = 0;
    plate.specSheets = plate.holeSheets = plate.holeSheet = 0;
}

}  // namespace

void SetTableSheetCounters(const TableSheetCounters& counters) { gCounters = counters; }

int32_t SheetsForRows(int32_t rows, int32_t first, int32_t further) {
    if (rows <= first) return 1;
    return 1 + CeilDiv(rows - first, further);
}

bool GeneralNotesShareA3Sheet(int32_t listRows) {
    int32_t free = 0;
    if (listRows <= kA3FirstRows) {
        free = kA3FirstRows - listRows;
    } else {
        const int32_t r = (listRows - kA3FirstRows) % kA3FurtherRows;
        free = r == 0 ? 0 : kA3FurtherRows - r;
    }
    return free >= kNotesRows;
}

int32_t DiraSheets(int32_t holes, bool a3) {
    if (holes <= 0) return 0;
    if (!a3) return CeilDiv(holes, 2);
    return holes <= 6 ? 1 : 1 + CeilDiv(holes - 6, 8);
}

int32_t CountBeamNets() {
    int32_t n = 0;
    for (uint16_t i = 0; i < gNet.Count(); ++i) n += gNet[i].kind == 0 || gNet[i].kind == 3;
    return n;
}

int32_t CountSlabNets() {
    int32_t n = 0;
    for (uint16_t i = 0; i < gNet.Count(); ++i) n += gNet[i].kind == 1 || gNet[i].kind == 2;
    return n;
}

void CountKzhSheets(DOCREG& reg, KOLONARM* kolonArm) {
    static PlateM noPlate;
    noPlate = PlateM{};
    PlateM& plate = gPlateM ? *gPlateM : noPlate;
    const bool a3 = gFormat == 2;
    const bool bars = gPlitaBarsFlag != 0;
    const int32_t karCount = gKar.Count();
    const int32_t netCount = gNet.Count();
    const int32_t detCount = gDet.Count();
    ClearKzhFields(reg, plate);
    KzhDocuments has{};

    // 1. The general notes (A4) and the structural scheme.
    int32_t t = a3 ? 1 : 2;
    int32_t d = 2;
    // 2. Beams with sheets.
    for (uint16_t b = 0; b < gDesBalkaArmCount && b < kMaxElements; ++b) {
        if (gBalkaArm[b].sheetCount == 0) continue;
        reg.balkaSheets += gBalkaArm[b].sheetCount;
        d += 1;
    }
    t += reg.balkaSheets;
    // 3. Columns.
    if (reg.kolonCount != 0) {
        d += reg.kolonCount;
        reg.kolonSheets = a3 ? reg.kolonCount : 2 * reg.kolonCount;
        t += reg.kolonSheets;
    }
    // 4, 5. Bottom and top layouts, with the slab mesh count as loaded.
    has.bottom = plate.bottomDone == 1 && (plate.meshCount != 0 || bars);
    if (has.bottom) {
        t += 1;
        d += 1;
    }
    has.top = plate.topDone == 1 && (plate.topMeshCount != 0 || bars);
    if (has.top) {
        t += 3;
        d += 1;
    }
    // 6. Beam mesh products apart from the slab meshes.
    reg.netKind0 = CountBeamNets();
    plate.meshCount = CountSlabNets();
    // 7. Details list.
    if (reg.detRows != 0) {
        reg.detSheets = gCounters.detList ? gCounters.detList(reg.detRows, a3)
                        : a3              ? SheetsForRows(reg.detRows, 36, 40)
                                          : SheetsForRows(reg.detRows, 16, 20);
        d += 1;
        t += reg.detSheets;
    }
    // 8. Steel bill and specification by slabs.
    has.slabTables = (plate.meshCount != 0 || plate.topMeshCount != 0 || bars) &&
                     (plate.bottomDone != 0 || plate.topDone != 0);
    if (has.slabTables) {
        int32_t rows = netCount != 0 ? plate.meshCount + 2 : 0;
        const int32_t c = SlabDetails();
        if (c != 0) rows += c + 1;
        rows += 3;
        const bool tight = reg.detRows != 0 && SlabDetailFlagged();
        if (gCounters.specPlity) {
            plate.specSheets = gCounters.specPlity(reg, a3);
        } else if (a3) {
            plate.specSheets = tight ? SheetsForRows(rows, 60, 63) : SheetsForRows(rows, 61, 64);
        } else {
            plate.specSheets = tight ? SheetsForRows(rows, 24, 29) : SheetsForRows(rows, 25, 30);
        }
        t += plate.specSheets + 1;
        d += 2;
    }
    // 9. Summary steel bill and specification.
    has.summary = reg.balkaSheets != 0 || plate.specSheets != 0 || reg.kolonSheets != 0;
    if (has.summary) {
        int32_t rows = karCount + netCount + detCount + 6;
        if (gDesBalkaArmCount != 0) rows += reg.balkaMarks + 1;
        if (reg.kolonCount != 0) rows += reg.kolonCount;
        const bool tight = reg.detRows != 0;
        if (gCounters.specSummary) {
            reg.specSheets = gCounters.specSummary(reg, a3);
        } else if (a3) {
            reg.specSheets = tight ? SheetsForRows(rows, 60, 63) : SheetsForRows(rows, 61, 64);
        } else {
            reg.specSheets = tight ? SheetsForRows(rows, 24, 29) : SheetsForRows(rows, 25, 30);
        }
        t += reg.specSheets + 1;
        d += 2;
    }
    // 10. Hole drawings.
    has.holes = gDesDiraCount > 0;
    if (has.holes) {
        plate.holeSheets = DiraSheets(gDesDiraCount, a3);
        t += plate.holeSheets;
        d += 1;
    }
    // 11. Formwork plan and its sections.
    has.razrez = reg.razrezCount > 0;
    if (has.razrez) {
        t += 1 + reg.razrezTotal;
        // One row of the sheet list for the formwork plan and one for each section with sheets.
        d += 1;
        for (int32_t i = 0; i < reg.razrezCount && i < 50; ++i) d += reg.razrezSheets[i] > 0;
    }
    // 12. Totals before the general data.
    reg.totalSheets = t;
    const int32_t products = karCount != 0 || netCount != 0 ? 9 + karCount + netCount : 0;
    reg.listRows = d + products;
    reg.firstSheet = gListN;
    if (!a3) {
        // 13. General data on A4: the sheet list, then the documents list on sheets of its own.
        d += 1;
        reg.listRows += 1;
        if (gCounters.kzhGeneral) {
            int32_t rows = 0;
            reg.generalSheets = gCounters.kzhGeneral(d, false, &rows, &reg.listLastSheet);
        } else {
            reg.listLastSheet = d <= 25 ? 2 : 2 + CeilDiv(d - 25, 30);
            const int32_t productSheets = products != 0 ? SheetsForRows(products, 30, 30) : 0;
            reg.generalSheets = productSheets + reg.listLastSheet - 1;
        }
        reg.notesSheet = gListN + reg.generalSheets;
        reg.listLastSheet += gListN - 1;
        reg.totalSheets += reg.generalSheets;
    } else {
        // 14. General data on A3, the notes on its last sheet when they fit there.
        bool share = GeneralNotesShareA3Sheet(reg.listRows);
        if (gCounters.kzhGeneral) {
            // The lists as the sheets lay them out; without the notes on the last sheet the
            // sheet list has the notes' own row.
            int32_t sheets = gCounters.kzhGeneral(d, true, &reg.listRows, &reg.listLastSheet);
            share = GeneralNotesShareA3Sheet(reg.listRows);
            if (!share)
                sheets = gCounters.kzhGeneral(d + 1, true, &reg.listRows, &reg.listLastSheet);
            reg.generalSheets = sheets;
        } else if (reg.listRows <= kA3FirstRows) {
            reg.generalSheets = 1;
            reg.listLastSheet = 1;
        } else {
            if (d <= kA3FirstRows) {
                reg.listLastSheet = kA3FirstRows - d > kNotesRows ? 1 : 2;
            } else {
                reg.listLastSheet = 1 + CeilDiv(d - kA3FirstRows, kA3FurtherRows);
                const int32_t r = (d - kA3FirstRows) % kA3FurtherRows;
                if (r != 0 && kA3FurtherRows - r < kNotesRows) reg.listLastSheet += 1;
            }
            reg.generalSheets = 1 + CeilDiv(reg.listRows - kA3FirstRows, kA3FurtherRows);
        }
        if (share) {
            reg.notesSheet = gListN + reg.generalSheets - 1;
            reg.totalSheets += reg.generalSheets;
        } else {
            reg.notesSheet = gListN + reg.generalSheets;
            reg.totalSheets += reg.generalSheets + 1;
            d += 1;
        }
        reg.listLastSheet += gListN - 1;
    }
    reg.docCount = d;

    // 15. Sheet numbers in the order of the set.
    reg.schemeSheet = reg.notesSheet + 1;
    reg.balkaFirstSheet = reg.schemeSheet + 1;
    int32_t s = reg.balkaFirstSheet + reg.balkaSheets;
    if (reg.kolonCount != 0) {
        reg.kolonFirstSheet = s;
        s += reg.kolonSheets;
    }
    if (has.bottom) {
        plate.bottomSheet = s;
        s += 1;
    }
    if (has.top) {
        plate.topSheet = s;
        s += 3;
    }
    if (karCount != 0) {
        reg.karkasFirstSheet = s;
        s += reg.karkasSheets;
    }
    if (netCount != 0) {
        reg.setkaFirstSheet = s;
        s += reg.setkaSheets;
    }
    if (reg.detRows != 0) {
        reg.detFirstSheet = s;
        s += reg.detSheets;
    }
    if (has.slabTables) {
        plate.billSheet = s;
        plate.specSheet = s + 1;
        s += 1 + plate.specSheets;
    }
    if (has.summary) {
        reg.billSheet = s;
        reg.specFirstSheet = s + 1;
        s += 1 + reg.specSheets;
    }
    if (has.holes) {
        plate.holeSheet = s;
        s += plate.holeSheets;
    }
    if (has.razrez) reg.formworkSheet = s;

    // 16. Beams with sheets, in beam order.
    int32_t next = reg.balkaFirstSheet;
    for (uint16_t b = 0; b < gDesBalkaArmCount && b < kMaxElements; ++b) {
        BALKAARM& arm = gBalkaArm[b];
        if (arm.sheetCount == 0) {
            arm.firstSheet = 0;
            continue;
        }
        arm.firstSheet = next;
        next += arm.sheetCount;
    }
    // 17. Columns whose result record loads.
    next = reg.kolonFirstSheet;
    for (int k = 0; kolonArm && k < gDesKolonCount && k < kMaxElements; ++k) {
        KOLONARM& arm = kolonArm[k];
        if (LoadKolonRes(k) != 0) {
            arm.firstSheet = 0;
            arm.sheetCount = 0;
            continue;
        }
        arm.firstSheet = next;
        arm.sheetCount = a3 ? 1 : 2;
        next += arm.sheetCount;
    }
    // 18. Cages and meshes: one per A4 sheet, three per A3 sheet.
    for (uint16_t i = 0; i < karCount; ++i) gKar[i].sheet = reg.karkasFirstSheet + (a3 ? i / 3 : i);
    for (uint16_t i = 0; i < netCount; ++i) gNet[i].sheet = reg.setkaFirstSheet + (a3 ? i / 3 : i);
}

void CountKzhiSheets(DOCREG& reg) {
    const bool a3 = gFormatK == 2;
    const int32_t karCount = gKar.Count();
    const int32_t netCount = gNet.Count();
    // 1, 2. Rows of the general data; cage and mesh sheets.
    reg.kzhiRows = 1 + karCount + netCount;
    reg.karkasSheets = a3 ? CeilDiv(karCount, 3) : karCount;
    reg.setkaSheets = a3 ? CeilDiv(netCount, 3) : netCount;
    // 3. Beam mesh products apart from the slab meshes.
    reg.netKind0 = CountBeamNets();
    if (gPlateM) gPlateM->meshCount = CountSlabNets();
    // 4, 5. General data and the total.
    reg.kzhiGeneralSheets =
        a3 ? SheetsForRows(reg.kzhiRows, 59, 64) : SheetsForRows(reg.kzhiRows, 25, 30);
    reg.kzhiTotalSheets = reg.kzhiGeneralSheets + reg.karkasSheets + reg.setkaSheets;
    // 6. The cages follow the general data, the meshes follow the cages.
    reg.karkasFirstSheet = reg.setkaFirstSheet = 0;
    int32_t s = reg.kzhiGeneralSheets + gListNKG;
    if (karCount != 0) {
        reg.karkasFirstSheet = s;
        s += reg.karkasSheets;
    }
    if (netCount != 0) reg.setkaFirstSheet = s;
    // 7. The sheet of every cage and mesh.
    for (uint16_t i = 0; i < karCount; ++i) gKar[i].sheet = reg.karkasFirstSheet + (a3 ? i / 3 : i);
    for (uint16_t i = 0; i < netCount; ++i) gNet[i].sheet = reg.setkaFirstSheet + (a3 ? i / 3 : i);
}
