// The column document driver: the result loaded, the steel tally and the specification rows, the
// sheet's DXF file, the drawing, specification and steel bill placed by format and sheet, and the
// texts of the main title block.
#include "documents/columns/column_document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "documents/columns/column_drawing.h"
#include "documents/columns/column_spec.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/dxf_sheet_file.h"
#include "output/load_results.h"
#include "output/title_block_texts.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/results_file.h"

namespace {

// Loads one column's calculated result, derives its steel tally and specification row count, and
// lays the drawing and tables out on the current sheet. The load comes first, so a failure leaves
// neither a file nor a partial sheet. After it, the tally and row count go to the table routines,
// and the title block is written last. The format, sheet number and current column come from
// shared globals that must be set before the call.
constexpr int kTitleBlockMm = 55;
constexpr int kTableWidthMm = 185;
constexpr int kColumnTitleText = 11901;  // "Колонна Км%hd"
constexpr int kSpecTitleText = 11902;    // "Спецификация"
constexpr int kBillTitleText = 11903;    // "Ведомость расхода стали"

// Slot i of both arrays describes the same bar size. Masses of 0.0001 or less count as absent and
// leave the row untouched; the others are added, so the block must start zeroed.
void FillBlock(ARMMASS* block, const float* masses, const std::int16_t* diameters) {
    for (int i = 0; i < 25; ++i) {
        if (masses[i] > 0.0001f) {
            block[i].diameter = diameters[i];
            block[i].mass += masses[i];
        }
    }
}

void WriteTitles(Dc* dc, const KOLONARM& arm, bool drawingSheet) {
    SHTAMP3& s = gShtamp3;
    const short number = arm.columnNumber;
    SetTitleField(s.Text56, "%s", gPrjName);
    if (drawingSheet) {
        SetTitleField(s.Text63, " ");
        // The table string is itself the format here, so it must keep exactly one %hd for the
        // number.
        SetTitleField(s.Text64, Str(kColumnTitleText), number);
        SetTitleField(s.Text65, " ");
    } else {
        SetTitleField(s.Text63, Str(kColumnTitleText), number);
        SetTitleField(s.Text64, "%s", Str(kSpecTitleText));
        SetTitleField(s.Text65, "%s", Str(kBillTitleText));
    }
    SetTitleField(s.Text69, "%s", gPrjStage);
    // A first sheet of 5 and current sheet 2 give 6. The DXF file is opened under the same sum, so
    // change both together.
    SetTitleField(s.Text70, "%hd", static_cast<short>(arm.firstSheet + gCurSheet - 1));
    SetTitleField(s.Text71, " ");
    gDoc.shtamp3 = 1;
    SetDxfLayer(LAYER_RAMKA);
    FontScope font(dc, gDraw.textH3);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    WriteTitleBlockTexts(dc, gDraw.page, 3);
}

}  // namespace

// The rows form two blocks of 25, one per steel class. With equal classes everything goes into the
// first block, and slot i sums main and tie steel, which relies on both diameter tables agreeing
// there.
KolonTally BuildKolonTally(const COLUMNRES& res, const KOLONARM& arm) {
    KolonTally tally;
    ARMMASS* first = tally.rows.data();
    ARMMASS* second = tally.rows.data() + 25;
    if (res.mainClass == res.tieClass) {
        tally.classes = 1;
        for (int i = 0; i < 25; ++i) {
            if (res.mainMassByDiameter[i] > 0.0001f) {
                first[i].diameter = arm.longDiam[i];
                first[i].mass += res.mainMassByDiameter[i];
            }
            if (res.tieMassByDiameter[i] > 0.0001f) {
                first[i].diameter = arm.transDiam[i];
                first[i].mass += res.tieMassByDiameter[i];
            }
        }
    } else {
        tally.classes = 2;
        // The lower class number takes the first block: main class 3 with tie class 1 puts the
        // ties first.
        const bool longFirst = res.mainClass < res.tieClass;
        FillBlock(longFirst ? first : second, res.mainMassByDiameter, arm.longDiam);
        FillBlock(longFirst ? second : first, res.tieMassByDiameter, arm.transDiam);
    }
    return tally;
}

// Six rows are fixed; the rest depend on what the column contains. A rectangular column with flag
// 0, side bars and no cage side bars gives 6 + 2 + 1 = 9.
int KolonSpecRowCount(const COLUMNRES& res, int barsFlag) {
    int r = 2;
    const int d1 = static_cast<int>(res.mainDiameter);
    const int d2 = static_cast<int>(res.midDiameter);
    const int d3 = static_cast<int>(res.sideDiameter);
    r += 2;
    if (barsFlag == 0) {
        if (res.isRound == 0) {
            r += 2;
            if (res.sideCount != 0) ++r;
            if (res.cageSideBars != 0) ++r;
        }
    } else {
        if (res.midCount != 0 && d2 != d1) ++r;
        if (res.sideCount != 0 && d3 != d1 && d3 != d2) ++r;
        // Each kind of tie adds one row however many there are: a count of 4 still adds one.
        for (int count :
             {res.tieCountPerLevel, res.innerTieCount, res.crossTieCount, res.uTieCount}) {
            if (count != 0) ++r;
        }
    }
    return r + 2;
}

// Bars sharing a whole-millimetre diameter share a position. Main 25 with mid and side 20 gives 2;
// without mid bars the side bars are compared with the main ones alone.
int KolonLastBarPosition(const COLUMNRES& res) {
    const int d1 = static_cast<int>(res.mainDiameter);
    const int d2 = static_cast<int>(res.midDiameter);
    const int d3 = static_cast<int>(res.sideDiameter);
    const bool side = res.midCount != 0;
    const bool face = res.sideCount != 0;
    return 1 + (side && d2 != d1 ? 1 : 0) + (face && d3 != d1 && (!side || d3 != d2) ? 1 : 0);
}

SheetStatus DrawKolonDocument(Dc* dc, const SheetPage& page) {
    if (gCurKolon < 0 || gCurKolon >= gDesKolonCount || gCurKolon >= kMaxElements) {
        return SheetStatus::Nothing;
    }
    // The result first: a column that does not load gets no file and no drawing.
    if (LoadKolonRes(gCurKolon) != 0 || !gColumnRes) return SheetStatus::Failed;
    const COLUMNRES res = *gColumnRes;
    const KOLONARM arm = gKolonArm[gCurKolon];
    const KolonTally tally = BuildKolonTally(res, arm);
    const int rows = KolonSpecRowCount(res, gKolonOptionFlag);

    // A null dc means output to a DXF file.
    if (!dc) OpenDxfFile(arm.firstSheet + gCurSheet - 1, false, gFormat);

    const RECT& area = gDraw.page;
    const float u = gDraw.unitsPerMm;
    const int titleH = static_cast<int>(kTitleBlockMm * u);
    const int tableW = static_cast<int>(kTableWidthMm * u);
    const int w2 = page.width / 2;
    const bool drawingSheet = gFormat == 1 && gCurSheet == 1;
    if (gFormat == 1) {
        if (gCurSheet == 1) {
            DrawKolonDrawing(dc, area.left, area.top, (area.bottom - titleH) - area.top, w2, res,
                             arm);
        } else {
            const RECT box{area.left, area.top, area.right, area.bottom - titleH};
            // The specification goes first because the bottom it returns is handed to the steel
            // bill.
            const int specBottom =
                DrawSpecKolon(dc, area.left, area.top, area.bottom - titleH, res, arm, rows);
            DrawKolonSteelBill(dc, box, arm, res, tally, specBottom);
        }
    } else if (gFormat == 2) {
        // The drawing gets the full page height here; the title block's height is taken off only
        // the table column at the right.
        DrawKolonDrawing(dc, area.left, area.top, area.bottom - area.top, w2, res, arm);
        const RECT box{area.right - tableW, area.top, area.right, area.bottom - titleH};
        const int specBottom =
            DrawSpecKolon(dc, area.right - tableW, area.top, area.bottom - titleH, res, arm, rows);
        DrawKolonSteelBill(dc, box, arm, res, tally, specBottom);
    }
    WriteTitles(dc, arm, drawingSheet);
    return SheetStatus::Drawn;
}

void RegisterColumnSheets() {
    // One function serves both arguments, since it tests dc for null itself.
    SetSheetGenerator(SheetDocument::Kolon, &DrawKolonDocument, &DrawKolonDocument);
}
