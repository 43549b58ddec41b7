// The general data of both sets: list rows, their places and the sheets.
#include "documents/tables/general_data.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "core/program_state.h"
#include "design/products.h"
#include "documents/tables/general_notes.h"
#include "documents/tables/table_texts.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/cut_sections.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/dxf_sheet_file.h"
#include "output/load_results.h"
#include "output/page_render.h"
#include "output/sheet_register.h"
#include "output/title_block_texts.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/project_file.h"
#include "records/slab_records.h"

namespace {

// Builds the rows of the sheet list and the documents list and draws them with frames, titles and
// title block on A4 or A3 sheets. Each list lies on a running sequence of row numbers, and
// SlotOfSequence turns a number into sheet, column and row. Drawing, sheet counting and the
// register's plan share that mapping, so a change of capacity touches them together. A generator
// goes through its whole list and draws just the rows that fall on gCurSheet. With a null Dc the
// output is DXF, and the sheet file is opened before anything is drawn.
constexpr int kGeneralData = 11100;
constexpr int kSheetListTitle = 73304;
constexpr int kSheetListTitleMore = 73305;
constexpr int kDocListTitle = 73306;
constexpr int kDocListTitleMore = 73307;

// The columns of the two frames and their head texts.
struct ListFrame {
    int inner1, inner2;
    int texts[3];
    int at[3];
};
constexpr ListFrame kSheetFrame{15, 155, {73300, 73301, 73302}, {7, 85, 170}};
constexpr ListFrame kDocFrame{60, 155, {73303, 73301, 73302}, {30, 107, 170}};

// Everything is measured from the top edge, which is found by going up from y over the reserved
// rows. With n = 25, m = 10, h = 8 and a head, the top lies 215 mm above y and the verticals end
// 95 mm below the top, so the reserved rows that hold nothing stay unruled.
void DrawListFrame(Dc* dc, const ListFrame& f, int x, int y, float h, int n, int m, int noHead) {
    const double head = noHead ? 0 : 15;
    const int top = y - static_cast<int>((n * h + head) * gDraw.unitsPerMm);
    const int ruled = static_cast<int>((m * h + head) * gDraw.unitsPerMm);
    SetDxfLayer(LAYER_SPECIFICATION);
    UseLineStyle(dc,
                 LineStyle{&gDraw.pens.pen2, &gDraw.pens.pen4, gDraw.dxfWidths[1], LT_CONTINUOUS});
    const int right = x + MmUnits(185);
    DrawLine(dc, x, top, right, top);
    if (!noHead) DrawLine(dc, x, top + MmUnits(15), right, top + MmUnits(15));
    for (int i = 1; i <= m; ++i) {
        const int y1 = top + static_cast<int>((head + i * h) * gDraw.unitsPerMm);
        DrawLine(dc, x, y1, right, y1);
    }
    for (int c : {0, f.inner1, f.inner2, 185})
        DrawLine(dc, x + MmUnits(c), top, x + MmUnits(c), top + ruled);
    if (noHead) return;
    SetDxfLayer(LAYER_TEXT);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    for (int i = 0; i < 3; ++i)
        DrawTextAt(dc, x + MmUnits(f.at[i]), top + MmUnits(8), Str(f.texts[i]));
}

std::string S(int id) { return Str(id); }

// "n" for a document of one sheet, "n-m" from its first to its last.
std::string OneOrRange(int first, int sheets) {
    if (sheets <= 1) return Format("%d", first);
    return Format("%d-%d", first, first + sheets - 1);
}

// "на N-х листах" below 5 sheets; from 5 "-ти" or, with `iForm`, "-и"; none for one sheet.
std::string SheetsNote(int sheets, bool iForm) {
    if (sheets <= 1) return "";
    if (sheets < 5) return Format(Str(73323), sheets);
    return Format(Str(iForm ? 73324 : 73325), sheets);
}

ListRow Row(std::string first, std::string name, std::string note = "") {
    ListRow r;
    r.first = std::move(first);
    r.name = std::move(name);
    r.note = std::move(note);
    return r;
}

// The first column and the note stay empty because DrawListRow returns right after the name of a
// heading and would not draw them.
ListRow Heading(int id) {
    ListRow r;
    r.name = Str(id);
    r.heading = true;
    return r;
}

// A non-empty name2 is what makes DrawListRow use the two-line placing, so line2 must name a text
// that is not empty.
ListRow TwoLines(int designation, int line1, int line2) {
    ListRow r = Row(S(designation), S(line1));
    r.name2 = S(line2);
    return r;
}

// Cages come before meshes, each in the order of its array. The product flag matters only for
// drawing: it keeps these rows on their plain baseline on A3, where the other rows of a documents
// list move down by 1 mm.
void AppendProducts(std::vector<ListRow>& rows) {
    for (uint16_t i = 0; i < gKar.Count(); ++i) {
        ListRow r = Row(Format(Str(73336), gPrjName, gKar[i].mark),
                        Format(Str(IsSpatialKarkas(gKar[i]) ? 73019 : 73337), gKar[i].mark));
        r.product = true;
        rows.push_back(r);
    }
    for (uint16_t i = 0; i < gNet.Count(); ++i) {
        ListRow r =
            Row(Format(Str(73338), gPrjName, gNet[i].mark), Format(Str(73339), gNet[i].mark));
        r.product = true;
        rows.push_back(r);
    }
}

// ---- Sheets -------------------------------------------------------------------------------------

// The geometry of one column of a sheet.
struct Column {
    int x = 0;
    int bottom = 0;
    int limit = 0;
    float h = 8;
    int rowBase = 0;  // mm above the bottom to the first baseline
    // y grows downwards, so a higher row number gives a larger y. With rowBase 194 and h 8, row 0
    // has its baseline 194 mm above the bottom and row 1 has it at 186 mm.
    int Baseline(int row) const { return bottom - MmUnits(rowBase - row * h); }
    int RowTop(int row) const { return bottom - MmUnits((limit - row) * h); }
};

// Gives the place and row height of one column on the current page. The frame, the rows and the
// notes below them all take their positions from here, so they stay aligned when the row height
// changes with the device.
Column ColumnOf(Dc* dc, int sheet, int column, bool a3) {
    const RECT& p = gDraw.page;
    Column c;
    c.limit = ColumnCapacity(sheet, column, a3);
    if (!a3) {
        c.x = p.left;
        // The bottom strip left free is 55 mm on the first sheet and 15 mm on later ones, in step
        // with the change from form 3 to form 6 in WriteGeneralTitleBlock.
        c.bottom = p.bottom - MmUnits(sheet == 1 ? 55 : 15);
    } else if (column == 0) {
        c.x = p.left;
        // The left A3 column runs down to the page edge, since the strip for the title block is
        // kept only under the right-hand column.
        c.bottom = p.bottom;
    } else {
        c.x = p.right - MmUnits(185);
        c.bottom = p.bottom - MmUnits(sheet == 1 ? 55 : 15);
    }
    const bool display = IsDisplayDc(dc);
    // On A3 the row height is derived from the 32 rows of a full column even for the shorter
    // right-hand one, so both columns of a sheet have rows of equal height.
    const int fullLimit = a3 ? 32 : c.limit;
    if (display) {
        const double heightMm =
            a3 ? std::abs(p.bottom - p.top) / gDraw.unitsPerMm
               : std::abs((p.bottom - MmUnits(sheet == 1 ? 55 : 15)) - p.top) / gDraw.unitsPerMm;
        // On a display the rows stretch to the page instead of keeping 8 mm. The 30 mm taken off
        // hold the 15-mm head and the title above it: an A4 first sheet with 230 mm of usable
        // height gives (230 - 30) / 25 = 8 mm.
        c.h = static_cast<float>((heightMm - 30) / fullLimit);
    }
    // The first baseline lies 6 mm below the top of its row, or 5 mm on a display. With 25 rows of
    // 8 mm off the display this is 200 - 6 = 194.
    c.rowBase = static_cast<int>(fullLimit * c.h) - (display ? 5 : 6);
    // The right-hand A3 column of the first sheet begins level with the left table's head row.
    if (a3 && column == 1 && sheet == 1) c.rowBase -= static_cast<int>(5 * c.h);
    return c;
}

// A list row at its place: centred first column, left-aligned name, centred note.
void DrawListRow(Dc* dc, const Column& c, int row, const ListRow& r, bool docList, bool a3) {
    int y = c.Baseline(row);
    if (docList && a3 && !r.product) y += MmUnits(1);
    const int firstAt = docList ? 30 : 7;
    const int nameAt = docList ? 62 : 17;
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    if (r.heading) {
        // 107 mm is about the middle of the name column of the documents frame, which runs from 60
        // to 155 mm. Headings occur only in the documents lists.
        DrawTextAt(dc, c.x + MmUnits(107), y, r.name.c_str());
        return;
    }
    if (!r.first.empty()) DrawTextAt(dc, c.x + MmUnits(firstAt), y, r.first.c_str());
    if (!r.note.empty()) DrawTextAt(dc, c.x + MmUnits(170), y, r.note.c_str());
    SetTextAnchor(dc, TextAnchor::BaselineLeft);
    if (r.name2.empty()) {
        DrawTextAt(dc, c.x + MmUnits(nameAt), y, r.name.c_str());
    } else {
        // A two-line name stands in its row on either format: 2.5 mm over and 1 mm under the
        // row's own baseline (lower, its second line would run through the row's ruling).
        const int base = c.Baseline(row);
        DrawTextAt(dc, c.x + MmUnits(nameAt), base - MmUnits(2.5), r.name.c_str());
        DrawTextAt(dc, c.x + MmUnits(nameAt), base + MmUnits(1), r.name2.c_str());
    }
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
}

// A list placed by sequence numbers: its rows and the sequence number of its first row.
struct PlacedList {
    const std::vector<ListRow>* rows;
    int start;
    bool docList;
    int title;      // title on the sheet where the list begins
    int titleMore;  // title on the later sheets that continue it
};

// Draws the rows of `list` on `sheet`, their frames and titles. Returns the last column and row
// used on the sheet (-1 when none).
std::pair<int, int> DrawPlacedList(Dc* dc, const PlacedList& list, int sheet, bool a3) {
    int lastColumn = -1, lastRow = -1;
    int r0[2] = {-1, -1}, r1[2] = {-1, -1};
    const int n = static_cast<int>(list.rows->size());
    for (int i = 0; i < n; ++i) {
        const ListSlot slot = SlotOfSequence(list.start + i, a3);
        if (slot.sheet != sheet) continue;
        const Column c = ColumnOf(dc, sheet, slot.column, a3);
        DrawListRow(dc, c, slot.row, (*list.rows)[i], list.docList, a3);
        // Rows arrive in rising sequence, so the first one met in a column is its topmost and the
        // last one met is its lowest.
        if (r0[slot.column] < 0) r0[slot.column] = slot.row;
        r1[slot.column] = slot.row;
        lastColumn = slot.column;
        lastRow = slot.row;
    }
    const ListSlot begin = SlotOfSequence(list.start, a3);
    // A list with no rows still shows its head on the sheet where it begins.
    if (n == 0 && begin.sheet == sheet) r0[begin.column] = begin.row;
    for (int col = 0; col < 2; ++col) {
        if (r0[col] < 0) continue;
        const Column c = ColumnOf(dc, sheet, col, a3);
        const bool starts = begin.sheet == sheet && begin.column == col;
        // A list that runs on into the right-hand column of the same sheet gets neither head nor
        // title there. The left column has both on each sheet it uses, with the continuation title
        // when the list began earlier.
        const bool head = col == 0 || starts;
        const int drawn = r1[col] < 0 ? 0 : r1[col] - r0[col] + 1;
        if (list.docList) {
            // The reserved height reaches from the first used row to the bottom of the column. A
            // list starting in row 24 of a 32-row column reserves 8 rows, which puts the frame's
            // top exactly over row 24.
            DrawDocListHead(dc, c.x, c.bottom, c.h, c.limit - r0[col], drawn, head ? 0 : 1);
        } else {
            DrawSheetListHead(dc, c.x, c.bottom, c.h, c.limit - r0[col], drawn, head ? 0 : 1);
        }
        if (!head) continue;
        SetDxfLayer(LAYER_TEXT);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        // The title goes above the 15-mm head, so the start of a second list in the same column
        // needs free rows before it. A3DocListStart provides them.
        const int top = c.RowTop(r0[col]) - MmUnits(15);
        const int x = a3 ? c.x + MmUnits(92) : (gDraw.page.left + gDraw.page.right) / 2;
        DrawTextAt(dc, x, top - gDraw.textH2, Str(starts ? list.title : list.titleMore));
    }
    return {lastColumn, lastRow};
}

// firstNumber is the set's number for the first general-data sheet, while gCurSheet counts from 1
// within the document. With firstNumber 5, the third sheet is numbered 5 + 3 - 1 = 7. The total
// appears only on the first sheet and is left blank when it is not positive.
void WriteGeneralTitleBlock(Dc* dc, int firstNumber, int sheets) {
    SetDxfLayer(LAYER_RAMKA);
    FontScope font(dc, gDraw.textH3);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    if (gCurSheet <= 1) {
        SetTitleBlockForm(3);
        FillShtamp3(gPrjName, " ", Str(kGeneralData), " ", gPrjStage,
                    Format("%d", firstNumber).c_str(),
                    sheets <= 0 ? " " : Format("%d", sheets).c_str());
        WriteTitleBlockTexts(dc, gDraw.page, 3);
    } else {
        SetTitleBlockForm(6);
        FillShtamp6(Str(kGeneralData), " ", Format("%d", firstNumber + gCurSheet - 1).c_str());
        WriteTitleBlockTexts(dc, gDraw.page, 6);
    }
}

// DXF output keeps the full height. On the other devices the reduction to 0.9 falls on opposite
// formats: A4 for the working drawings, A3 for the product set.
int FontHeight(Dc* dc, bool a3, bool kzhi) {
    if (!dc) return gDraw.textH2;
    if (kzhi) return a3 ? static_cast<int>(0.9 * gDraw.textH2) : gDraw.textH2;
    return a3 ? gDraw.textH2 : static_cast<int>(0.9 * gDraw.textH2);
}

template <class T>
void AppendValue(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything the sheet list is made of: the register, the beams' and columns' sheets, the slab
// documents, the cuts, the set's first sheet, the format and the texts. Two lists of the same key
// are the same list.
std::string SheetListKey(const DOCREG& reg, const BALKAARM* beams, int beamCount,
                         const KOLONARM* columns, int columnCount, bool a3) {
    std::string key;
    AppendValue(key, reg);
    AppendValue(key, a3);
    AppendValue(key, gListN);
    AppendValue(key, beamCount);
    AppendValue(key, columnCount);
    // These loops have the same bounds as those in SheetListRows, and a null array adds nothing,
    // just as it gives no rows there.
    for (int b = 0; beams && b < beamCount && b < kMaxElements; ++b) {
        AppendValue(key, beams[b].beamNumber);
        AppendValue(key, beams[b].firstSheet);
        AppendValue(key, beams[b].sheetCount);
    }
    for (int k = 0; columns && k < columnCount && k < kMaxElements; ++k) {
        AppendValue(key, columns[k].columnNumber);
        AppendValue(key, columns[k].firstSheet);
        AppendValue(key, columns[k].sheetCount);
    }
    AppendValue(key, gPlateM ? *gPlateM : PlateM{});
    AppendValue(key, gPlitaBarsFlag);
    AppendValue(key, gDesDiraCount);
    for (const auto& [list, count] :
         {std::pair{gRazrezAtY, gRazrezAtYCount}, std::pair{gRazrezAtX, gRazrezAtXCount}}) {
        AppendValue(key, count);
        if (!list || count == 0) continue;
        // The whole array is read, not just the first count entries, so a number changed in a
        // later slot also gives a new key.
        for (int k = 0; k < kMaxRazrez; ++k) AppendValue(key, list[k].number);
    }
    AppendValue(key, Str(kGeneralData));  // the texts of the language module loaded
    return key;
}

// The sheet list of the set is made once for all the general-data sheets that draw it (it walks
// every beam and column with sheets).
std::shared_ptr<const std::vector<ListRow>> CachedSheetListRows(const DOCREG& reg,
                                                                const BALKAARM* beams,
                                                                int beamCount,
                                                                const KOLONARM* columns,
                                                                int columnCount, bool a3) {
    static std::string cachedKey;
    static std::shared_ptr<const std::vector<ListRow>> cached;
    std::string key = SheetListKey(reg, beams, beamCount, columns, columnCount, a3);
    if (cached && key == cachedKey) return cached;
    cached = std::make_shared<const std::vector<ListRow>>(
        SheetListRows(reg, beams, beamCount, columns, columnCount, a3, false));
    cachedKey = std::move(key);
    return cached;
}

// Both lists are built in full for each sheet, and DrawPlacedList picks out the rows of this one.
// A gCurSheet below 1 is taken as the first sheet.
SheetStatus DrawKzhGeneralData(Dc* dc, bool a3) {
    const int sheet = gCurSheet < 1 ? 1 : gCurSheet;
    const DOCREG& reg = gBeamAll.docReg;
    if (!dc) {
        // gListN is the set's number of the first general-data sheet, so sheet 2 of a document
        // that begins at 5 goes into the file of sheet 6.
        OpenDxfFile(sheet + gListN - 1, false, gFormat);
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    }
    const bool printer = IsPrinterDc(dc);
    const std::shared_ptr<const std::vector<ListRow>> sheetRows =
        CachedSheetListRows(reg, gBalkaArm, gDesBalkaArmCount, gKolonArm, gDesKolonCount, a3);
    const std::vector<ListRow>& sheetList = *sheetRows;
    const auto docList = DocListRows(a3, printer);
    const int rows = static_cast<int>(sheetList.size());
    // The documents list: on A4 at the top of the register's sheet (an absolute number), never
    // before the sheet after the sheet list's last; on A3 below the sheet list.
    int docStart = 0;
    if (a3) {
        docStart = A3DocListStart(rows);
    } else {
        // Sheets are counted here within the document, while the register holds numbers of the
        // set. With gListN 5 and listLastSheet 7, listed is 3 and the documents list starts at
        // sequence 55. The larger of the two is taken so that it cannot land on a sheet still
        // holding rows of the sheet list.
        const int after = rows == 0 ? 1 : SlotOfSequence(rows - 1, false).sheet + 1;
        const int listed = reg.listLastSheet - gListN + 1;
        docStart = FirstSequenceOf(std::max(after, listed), false);
    }
    {
        // The block ends the list font before the title block sets its own height.
        FontScope font(dc, FontHeight(dc, a3, false));
        SetDxfLayer(LAYER_TEXT);
        DrawPlacedList(dc, {&sheetList, 0, false, kSheetListTitle, kSheetListTitleMore}, sheet, a3);
        const auto end = DrawPlacedList(
            dc, {&docList, docStart, true, kDocListTitle, kDocListTitleMore}, sheet, a3);
        // The notes in the free part of the last A3 sheet.
        const int total = docStart + static_cast<int>(docList.size());
        // docStart already includes the gap between the lists, so total - 1 is the sequence number
        // of the last documents row. The maximum keeps it from going negative.
        const ListSlot last = SlotOfSequence(std::max(total - 1, 0), true);
        const bool shared = reg.notesSheet == gListN + std::max(reg.generalSheets, 1) - 1;
        // The notes are drawn here only when the register gives them the number of the last
        // general-data sheet, the lists end on this very sheet and the remaining room is enough.
        // SheetListRows uses the same register test to name both in one row.
        if (a3 && shared && last.sheet == sheet && GeneralNotesShareA3Sheet(total)) {
            RECT area = gDraw.page;
            // No documents row in the right-hand column leaves that column free from the top of
            // the page. Otherwise the notes begin one row below the last row drawn, moved in by 5
            // mm.
            if (end.first <= 0) {
                area.left = gDraw.page.right - MmUnits(185);
                area.top = gDraw.page.top;
            } else {
                const Column c = ColumnOf(dc, sheet, 1, true);
                area.left = c.x + MmUnits(5);
                area.top = c.Baseline(end.second + 1);
            }
            DrawGeneralNotes(dc, area, gBeamAll, 0);
        }
    }
    WriteGeneralTitleBlock(dc, gListN, gBeamAll.docReg.totalSheets);
    return SheetStatus::Drawn;
}

SheetStatus DrawKzhiGeneralData(Dc* dc, bool a3) {
    if (!dc) {
        OpenDxfFile(gCurSheet + gListNKG - 1, true, gFormatK);
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    }
    const auto rows = KzhiListRows(a3);
    {
        FontScope font(dc, FontHeight(dc, a3, true));
        SetDxfLayer(LAYER_TEXT);
        // The product set has no sheet list, so its documents list begins at sequence 0. On A3
        // without products it is empty and only the head with its title appears.
        DrawPlacedList(dc, {&rows, 0, true, kDocListTitle, kDocListTitleMore},
                       gCurSheet < 1 ? 1 : gCurSheet, a3);
    }
    WriteGeneralTitleBlock(dc, gListNKG, gBeamAll.docReg.kzhiTotalSheets);
    return SheetStatus::Drawn;
}

}  // namespace

void DrawSheetListHead(Dc* dc, int x, int y, float rowHeight, int n, int m, int noHead) {
    DrawListFrame(dc, kSheetFrame, x, y, rowHeight, n, m, noHead);
}

void DrawDocListHead(Dc* dc, int x, int y, float rowHeight, int n, int m, int noHead) {
    DrawListFrame(dc, kDocFrame, x, y, rowHeight, n, m, noHead);
}

// The totals per sheet used below follow from these values: 25 and 30 on A4, 32 + 27 = 59 and 32 +
// 32 = 64 on A3. Changing a capacity means changing those totals in FirstSequenceOf and
// SlotOfSequence as well.
int ColumnCapacity(int sheet, int column, bool a3) {
    if (!a3) return sheet == 1 ? 25 : 30;
    if (column == 0) return 32;
    return sheet == 1 ? 27 : 32;
}

int FirstSequenceOf(int sheet, bool a3) {
    if (sheet <= 1) return 0;
    // Sheet 3 begins at 25 + 30 = 55 on A4 and at 59 + 64 = 123 on A3.
    return a3 ? 59 + 64 * (sheet - 2) : 25 + 30 * (sheet - 2);
}

// The inverse of FirstSequenceOf, extended by column and row; seq must not be negative. On A3, 40
// lies past the 32 rows of the left column and becomes sheet 1, column 1, row 8, while 60 becomes
// sheet 2, column 0, row 1.
ListSlot SlotOfSequence(int seq, bool a3) {
    ListSlot s;
    const int first = a3 ? 59 : 25;
    const int further = a3 ? 64 : 30;
    int offset = seq;
    if (seq >= first) {
        s.sheet = 2 + (seq - first) / further;
        offset = (seq - first) % further;
    }
    const int left = ColumnCapacity(s.sheet, 0, a3);
    if (a3 && offset >= left) {
        s.column = 1;
        offset -= left;
    }
    s.row = offset;
    return s;
}

int A3DocListStart(int sheetListRows) {
    // With no rows the sheet list still shows its head, so the documents list keeps the gap of
    // four rows below it.
    if (sheetListRows == 0) return 4;
    const ListSlot last = SlotOfSequence(sheetListRows - 1, true);
    const int free = ColumnCapacity(last.sheet, last.column, true) - (last.row + 1);
    // After 26 rows six are free and the list starts at 30, leaving two rows for it in the column.
    // After 27 rows only five are free, so it moves to sequence 34, which is row 2 of the
    // right-hand column.
    if (free > 5) return sheetListRows + 4;
    // The next column: the right-hand one two rows down, the next sheet's left one four.
    if (last.column == 0) return FirstSequenceOf(last.sheet, true) + 32 + 2;
    // The right-hand column is used up, so the list goes to the next sheet: 59 rows give 59 + 4 =
    // 63, row 4 of the left column on sheet 2.
    return FirstSequenceOf(last.sheet + 1, true) + 4;
}

// On A4 the lists occupy separate sheets and the counts are added: 40 and 10 rows need 2 + 1
// sheets. On A3 they share one sequence, so the sheet of its last row is the count: 20 and 45 rows
// end at sequence 68, on sheet 2.
int KzhGeneralDataSheets(int sheetListRows, int docListRows, bool a3) {
    if (!a3) {
        const int listSheets =
            sheetListRows == 0 ? 0 : SlotOfSequence(sheetListRows - 1, false).sheet;
        const int docSheets = docListRows == 0 ? 1 : SheetsForRows(docListRows, 30, 30);
        return listSheets + docSheets;
    }
    const int total = A3DocListStart(sheetListRows) + docListRows;
    return SlotOfSequence(std::max(total - 1, 0), true).sheet;
}

int KzhGeneralDataPlan(int sheetListRows, bool a3, int* listRows, int* docListSheet) {
    // The printer flag changes only the texts of two rows, not the number of rows, so the plan
    // made with false holds for printing too.
    const int docRows = static_cast<int>(DocListRows(a3, false).size());
    const int start =
        a3 ? A3DocListStart(sheetListRows)
           : FirstSequenceOf(
                 sheetListRows == 0 ? 1 : SlotOfSequence(sheetListRows - 1, false).sheet + 1,
                 false);
    // This is the end of the sequence, gaps included, not the plain sum of rows: on A3, 20 sheet
    // rows and 10 document rows give 24 + 10 = 34.
    if (listRows) *listRows = start + docRows;
    if (docListSheet) *docListSheet = SlotOfSequence(start, a3).sheet;
    return KzhGeneralDataSheets(sheetListRows, docRows, a3);
}

std::vector<ListRow> SheetListRows(const DOCREG& reg, const BALKAARM* beams, int beamCount,
                                   const KOLONARM* columns, int columnCount, bool a3,
                                   bool printer) {
    (void)printer;
    std::vector<ListRow> rows;
    const PlateM plate = gPlateM ? *gPlateM : PlateM{};
    const int generalSheets = std::max(reg.generalSheets, 1);
    const int lastGeneral = gListN + generalSheets - 1;
    // When the notes share the last A3 sheet they get no row of their own, and the first row takes
    // the name that covers both.
    const bool notesShared = a3 && reg.notesSheet == lastGeneral;
    // General data, the notes, the scheme.
    {
        std::string note;
        if (generalSheets > 1)
            note = a3 ? SheetsNote(generalSheets, true) : Format(Str(73323), generalSheets);
        rows.push_back(
            Row(OneOrRange(gListN, generalSheets), notesShared ? S(73308) : S(kGeneralData), note));
    }
    if (!notesShared) rows.push_back(Row(Format("%d", reg.notesSheet), S(73309)));
    rows.push_back(Row(Format("%d", reg.schemeSheet), S(73310)));
    // Beams and columns with sheets.
    for (int b = 0; beams && b < beamCount && b < kMaxElements; ++b) {
        const BALKAARM& a = beams[b];
        // An element without sheets has no row, so the number of rows can be smaller than the
        // count passed in.
        if (a.sheetCount <= 0) continue;
        // Named as every sheet of the document is titled: by the beam's mark (the sheets of the
        // spans add their own extents, the table sheet its tables).
        rows.push_back(Row(OneOrRange(a.firstSheet, a.sheetCount), Format(Str(73311), a.beamNumber),
                           SheetsNote(a.sheetCount, a3)));
    }
    for (int k = 0; columns && k < columnCount && k < kMaxElements; ++k) {
        const KOLONARM& a = columns[k];
        if (a.sheetCount <= 0) continue;
        const std::string sheet =
            a3 ? Format("%d", a.firstSheet)
               : Format("%d-%d", a.firstSheet, a.firstSheet + a.sheetCount - 1);
        rows.push_back(
            Row(sheet, Format(Str(73312), a.columnNumber), SheetsNote(a.sheetCount, false)));
    }
    // Slab layouts, named for what they lay out: meshes or separate bars.
    const bool bars = gPlitaBarsFlag != 0;
    if (plate.bottomDone != 0 && (plate.meshCount > 0 || bars) && plate.bottomSheet != 0)
        rows.push_back(Row(Format("%d", plate.bottomSheet), S(bars ? 73345 : 73313)));
    // The range always spans three consecutive sheets: topSheet 12 is listed as "12-14", with a
    // fixed note beside it.
    if (plate.topDone != 0 && (plate.topMeshCount > 0 || bars) && plate.topSheet != 0)
        rows.push_back(Row(Format("%d-%d", plate.topSheet, plate.topSheet + 2),
                           S(bars ? 73346 : 73314), S(73344)));
    // Tables.
    if (reg.detRows > 0)
        rows.push_back(Row(OneOrRange(reg.detFirstSheet, reg.detSheets), S(73315),
                           SheetsNote(reg.detSheets, false)));
    if (plate.billSheet != 0) rows.push_back(Row(Format("%d", plate.billSheet), S(73316)));
    if (plate.specSheet != 0)
        rows.push_back(Row(OneOrRange(plate.specSheet, plate.specSheets), S(73317),
                           SheetsNote(plate.specSheets, a3)));
    if (reg.billSheet != 0) rows.push_back(Row(Format("%d", reg.billSheet), S(73318)));
    if (reg.specFirstSheet != 0)
        rows.push_back(Row(OneOrRange(reg.specFirstSheet, reg.specSheets), S(73319),
                           SheetsNote(reg.specSheets, a3)));
    if (gDesDiraCount != 0)
        rows.push_back(Row(OneOrRange(plate.holeSheet, plate.holeSheets), S(73320),
                           SheetsNote(plate.holeSheets, a3)));
    // Formwork plan and its sections, walked as the register counted them (in the order of the
    // set, number not 0); a section without sheets has no row.
    if (reg.razrezCount != 0) {
        rows.push_back(Row(Format("%d", reg.formworkSheet), S(73321)));
        int i = 0;
        // Sections have no stored sheet numbers here; they follow the formwork plan one after
        // another. With the plan on sheet 20 and section sheet counts 1, 0 and 2, the rows are 21,
        // none, and 22-23.
        int next = reg.formworkSheet + 1;
        for (const RazrezRef& r : RazrezSetOrder()) {
            if (i >= reg.razrezCount || i >= 50) break;
            // The index moves on even for a section without sheets, because razrezSheets is filled
            // in set order and each count must stay with its own section.
            const int sheets = reg.razrezSheets[i++];
            if (sheets <= 0) continue;
            const int number = r.cut->number;
            rows.push_back(Row(OneOrRange(next, sheets), Format(Str(73322), number, number),
                               SheetsNote(sheets, false)));
            next += sheets;
        }
    }
    return rows;
}

std::vector<ListRow> DocListRows(bool a3, bool printer) {
    std::vector<ListRow> rows;
    rows.push_back(Heading(73326));
    rows.push_back(printer ? TwoLines(73327, 73340, 73341) : TwoLines(73327, 73328, 73329));
    rows.push_back(Row(S(73330), S(73331)));
    rows.push_back(printer ? TwoLines(73332, 73342, 73343) : TwoLines(73332, 73333, 73334));
    // A4 keeps the products' heading even when there are none, while A3 drops it. This changes the
    // row count and so the place of whatever follows.
    if (!a3 || gKar.Count() != 0 || gNet.Count() != 0) rows.push_back(Heading(73335));
    AppendProducts(rows);
    return rows;
}

std::vector<ListRow> KzhiListRows(bool a3) {
    std::vector<ListRow> rows;
    // On A3 the result can be empty, a case DrawPlacedList handles by drawing just the head.
    if (!a3) rows.push_back(Heading(73335));
    AppendProducts(rows);
    return rows;
}

SheetStatus DrawGeneralDataKzhA4(Dc* dc, const SheetPage&) { return DrawKzhGeneralData(dc, false); }
SheetStatus DrawGeneralDataKzhA3(Dc* dc, const SheetPage&) { return DrawKzhGeneralData(dc, true); }
SheetStatus DrawGeneralDataKzhiA4(Dc* dc, const SheetPage&) {
    return DrawKzhiGeneralData(dc, false);
}
SheetStatus DrawGeneralDataKzhiA3(Dc* dc, const SheetPage&) {
    return DrawKzhiGeneralData(dc, true);
}
