// The holes document: the pictures of one sheet laid out on the grid of its format, each hole
// with the result of its slab and its own hole bars, and the sheet's title-block texts.
#include "documents/slabs/dira_document.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "documents/slabs/dira_picture.h"
#include "documents/slabs/slab_results.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/dxf_sheet_file.h"
#include "output/load_results.h"
#include "output/title_block_texts.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/results_file.h"
#include "records/slab_records.h"

namespace {

constexpr int kTitleBlockMm = 55;
constexpr int kDocumentTitle = 11112;   // "Изображение отверстий"
constexpr int kIncompleteNote = 75106;  // the sizes of the hole are not whole
constexpr int kUnreadNote = 75107;      // the slab results could not all be read

// The order in which the pictures of an A3 sheet fill its two rows of four cells.
constexpr int kA3Order[8][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {3, 0}, {2, 1}, {3, 1}};

// The result of a slab found for a hole: its index in the results and the record.
struct FoundSlab {
    int index;
    PLATERES result;
};

// The slab results a sheet reads once: the first readable designed result of every slab
// number, and whether any result or hole-bar block could not be read.
struct SheetResults {
    std::unordered_map<std::int16_t, FoundSlab> byNumber;
    std::unordered_map<std::int16_t, int> holesOfSlab;
    bool damaged = false;
};

SheetResults ReadSheetResults(const DIRA* holes, int count) {
    SheetResults s;
    const int unreadable = ForEachDesignedSlab([&](int i, const PLATERES& r) {
        s.byNumber.emplace(r.number, FoundSlab{i, r});
    });
    s.damaged = unreadable > 0;
    for (int k = 0; k < count; ++k) ++s.holesOfSlab[holes[k].slab];
    return s;
}

void ClearHoleBars(PLATERES& r) {
    r.anchorLeft = r.sizeX = r.anchorRight = 0;
    r.countTop = r.countBottom = r.holeMarkX = 0;
    r.anchorTop = r.sizeY = r.anchorBottom = 0;
    r.countLeft = r.countRight = r.holeMarkY = 0;
}

void SetHoleBars(PLATERES& r, const SlabHoleBars& b) {
    r.anchorLeft = b.anchorLeft;
    r.sizeX = b.sizeX;
    r.anchorRight = b.anchorRight;
    r.countTop = b.countTop;
    r.countBottom = b.countBottom;
    r.holeMarkX = b.markX;
    r.anchorTop = b.anchorTop;
    r.sizeY = b.sizeY;
    r.anchorBottom = b.anchorBottom;
    r.countLeft = b.countLeft;
    r.countRight = b.countRight;
    r.holeMarkY = b.markY;
}

// The result a hole is drawn with: its slab's, with the hole-bar fields of this hole alone; all
// zero when no slab of its number has a result, so that the picture shows the hole's own sizes.
PLATERES ResultOfHole(int k, const DIRA& hole, SheetResults& s) {
    PLATERES r;
    std::memset(&r, 0, sizeof r);
    const auto found = s.byNumber.find(hole.slab);
    if (found == s.byNumber.end()) return r;
    r = found->second.result;
    std::vector<SlabHoleBars> bars;
    const std::int16_t status = ReadPlitaHoleBars(found->second.index, bars);
    const bool onlyHole = s.holesOfSlab[hole.slab] == 1;
    ClearHoleBars(r);
    if (status == 0) {
        for (const SlabHoleBars& b : bars) {
            if (b.hole == k) {
                SetHoleBars(r, b);
                break;
            }
        }
    } else if (status == 1 && onlyHole) {
        // No per-hole block: the slab's record holds the bars of its one hole.
        r = found->second.result;
    } else if (status == 2) {
        s.damaged = true;
    }
    return r;
}

// A hole whose sizes are not whole gets its title and a note in its cell instead of a picture.
void DrawIncompleteHole(Dc* dc, const DIRA& hole, const DiraCell& c, int u, int holeNumber) {
    SetDxfLayer(LAYER_TEXT);
    UseLineStyle(dc, LayoutThinLine());
    char text[128];
    DiraTitle(text, sizeof text, hole, holeNumber);
    {
        FontScope font(dc, static_cast<int>(1.2 * gDraw.textH4));
        DrawAnchoredText(dc, c.cx, c.cy - static_cast<int>(8.5 * u), text,
                         TextAnchor::BaselineCentre);
    }
    FontScope font(dc, gDraw.textH1);
    DrawAnchoredText(dc, c.cx, c.cy, Str(kIncompleteNote), TextAnchor::BaselineCentre);
}

// A sheet drawn from a damaged results file says so once, at the top of its drawing area.
void DrawUnreadNote(Dc* dc, const RECT& area) {
    SetDxfLayer(LAYER_TEXT);
    UseLineStyle(dc, LayoutThinLine());
    FontScope font(dc, gDraw.textH1);
    DrawAnchoredText(dc, (area.left + area.right) / 2, area.top + 2 * gDraw.textH1,
                     Str(kUnreadNote), TextAnchor::BaselineCentre);
}

void WriteTitles(Dc* dc, int sheetNumber) {
    SHTAMP3& s = gShtamp3;
    SetTitleField(s.Text56, "%s", gPrjName);
    SetTitleField(s.Text63, " ");
    SetTitleField(s.Text64, "%s", Str(kDocumentTitle));
    SetTitleField(s.Text65, " ");
    SetTitleField(s.Text69, "%s", gPrjStage);
    SetTitleField(s.Text70, "%hd", static_cast<short>(sheetNumber));
    SetTitleField(s.Text71, " ");
    gDoc.shtamp3 = 1;
    FontScope font(dc, gDraw.textH3);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    WriteTitleBlockTexts(dc, gDraw.page, 3);
}

SheetStatus DiraSheet(Dc* dc, const SheetPage&) { return DrawDiraDocument(dc, gDesDira); }

}  // namespace

DiraSheetLayout LayOutDiraSheet(const RECT& area, int format, bool landscape, int sheet,
                                int holes) {
    DiraSheetLayout g;
    const int W = area.right - area.left;
    const int A = area.bottom - area.top;
    const bool a3 = format == 2;
    if (sheet < 1) return g;
    g.first = !a3 ? 2 * (sheet - 1) : sheet == 1 ? 0 : 6 + 8 * (sheet - 2);
    const int room = !a3 ? 2 : sheet == 1 ? 6 : 8;
    g.count = holes - g.first < room ? holes - g.first : room;
    if (g.count < 0) g.count = 0;
    if (a3) {
        g.H = A / 2;
        g.u = g.H / 35;
    } else {
        g.H = landscape ? A : A / 2;
        g.u = g.H / 30;
    }
    for (int i = 0; i < g.count; ++i) {
        DiraCell& c = g.cells[i];
        int column = 0, row = 0;
        int step = 0;
        if (a3) {
            column = kA3Order[i][0];
            row = kA3Order[i][1];
            step = W / 4;
        } else if (landscape) {
            column = i;
            step = W / 2;
        } else {
            row = i;
        }
        c.left = area.left + column * step;
        c.top = area.top + row * g.H;
        c.cx = (a3          ? area.left + W / 8
                : landscape ? area.left + W / 4
                            : area.left + W / 2) +
               column * step;
        c.cy = area.top + 12 * g.u + row * g.H;
    }
    return g;
}

SheetStatus DrawDiraDocument(Dc* dc, const DIRA* holes) {
    // 1. The drawing area above the main title block.
    RECT area = gDraw.page;
    area.bottom -= MmUnits(kTitleBlockMm);
    const int count = holes ? gDesDiraCount : 0;
    // 2., 4., 5. The pictures of this sheet and their cells.
    const DiraSheetLayout grid =
        LayOutDiraSheet(area, gFormat, gDoc.landscape != 0, gCurSheet, count);
    if (grid.count <= 0 || !gPlateM) return SheetStatus::Nothing;
    const int sheetNumber = gPlateM->holeSheet + gCurSheet - 1;
    // 3. The sheet's file, and the symbols' line.
    if (!dc) {
        OpenDxfFile(sheetNumber, false, gFormat);
        gDraw.lineType = LT_CONTINUOUS;
    }
    SheetResults results = ReadSheetResults(holes, count);
    const int u = grid.u;
    for (int i = 0; i < grid.count; ++i) {
        const int k = grid.first + i;
        const DIRA& hole = holes[k];
        const DiraCell& c = grid.cells[i];
        // The holes of a slab with several tell which is which by their numbers in the floor.
        const int number = results.holesOfSlab[hole.slab] > 1 ? k + 1 : 0;
        if (DiraShapeOf(hole) == DiraShape::Incomplete) {
            DrawIncompleteHole(dc, hole, c, u, number);
            continue;
        }
        // 6. The slab result, the hole's symbol and the rest of its picture.
        const PLATERES result = ResultOfHole(k, hole, results);
        const DiraSymbol s = DiraSymbolOf(hole, u);
        UseLineStyle(dc, FrameLine());
        DcBrush previous;
        if (dc) previous = dc->SelectBrush(gDraw.pens.brushWhite);
        DrawDiraSymbol(dc, hole, c.cx, c.cy, s, u);
        if (dc) dc->SelectBrush(previous);
        DrawDiraPicture(dc, grid.H, c.cx, c.cy, s.w, s.h, u, c.top, c.left, hole, result, number);
    }
    if (results.damaged) DrawUnreadNote(dc, area);
    // 7. The main title block.
    SetDxfLayer(LAYER_RAMKA);
    WriteTitles(dc, sheetNumber);
    return SheetStatus::Drawn;
}

void RegisterDiraDocument() { SetSheetGenerator(SheetDocument::Dira, &DiraSheet, &DiraSheet); }
