// The summary steel bill and the steel bill by slabs.
#include "documents/tables/steel_bills.h"

#include <algorithm>
#include <cstring>

#include "core/program_state.h"
#include "documents/tables/table_texts.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/dxf_sheet_file.h"
#include "output/load_results.h"
#include "output/page_render.h"
#include "output/table_heads.h"
#include "output/title_block_texts.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/slab_records.h"

namespace {

// Builds the steel classes of two bill sheets from the beam and column tallies and the slab
// records, then draws them as tables on a device or, with a null dc, into a DXF sheet. Class lists
// are parted into tables of one or two pieces, and DrawBillTableInFrame draws each table as
// parted, or in tiers when it is wider than the frame. Scale, page and text heights come from the
// shared gDraw, and gFormat selects the A3 rules. A DXF sheet must be opened before anything is
// drawn, and the title block is written last with its own font.
constexpr int kFloorRow = 73200;     // "Перекрытие"
constexpr int kSlabsRow = 73201;     // "Плиты"
constexpr int kBpStandard = 73202;   // "ГОСТ 6727-80"
constexpr int kBillTitle = 73203;    // "Ведомость расхода стали"
constexpr int kSummaryName = 73204;  // "сводная"
constexpr int kPlityName = 73205;    // "по плитам"

// The comparison is strict: a diameter whose mass is 0.0001 or less gets no column, and a class
// left without rows drops out of the bill.
constexpr float kDrawnMass = 0.0001f;
constexpr int kBpClass = 7;
constexpr int kMaxTableClasses = 5;

// Clearing the whole field and copying at most its size less one keeps the text terminated. `room`
// bounds the read, so the source need not be terminated.
void SetStandard(BILLCLASS& head, const char* text, std::size_t room) {
    std::memset(head.standard, 0, sizeof head.standard);
    std::memcpy(head.standard, text, strnlen(text, std::min(room, sizeof head.standard - 1)));
}

// ---- Layout ------------------------------------------------------------------------------------

int DrawnOf(const std::vector<BillClass>& c, int first, int count) {
    int d = 0;
    for (int k = first; k < first + count; ++k) d += static_cast<int>(c[k].rows.size());
    return d;
}

// The tables of one group of at most five classes.
std::vector<BillPart> GroupLayout(const std::vector<BillClass>& c, int first, int g, bool a3) {
    const int d = DrawnOf(c, first, g);
    // Every limit here comes to diameters plus classes of at most 11. With the grand total that is
    // 12 columns, or 40 + 12 * 12 = 184 mm. A single class is never split, and five classes on A4
    // always are.
    const bool onePiece =
        a3 || g == 1 || (g == 2 && d <= 9) || (g == 3 && d <= 8) || (g == 4 && d <= 7);
    if (onePiece) return {{first, g}};
    auto k = [&](int i) { return static_cast<int>(c[first + i].rows.size()); };
    int p1 = 1;
    if (g == 2) {
        p1 = 1;
    } else if (g == 3) {
        // The first piece takes as many leading classes as the limits allow, and the second is
        // never empty. Rows of 4, 5 and 3 make 12, too many for one piece; 4 + 5 is within 13, so
        // the pieces hold two classes and one. Whether they fit the real frame is tested later by
        // BillTableFits.
        p1 = k(0) + k(1) <= 13 ? 2 : 1;
    } else if (g == 4) {
        p1 = k(0) + k(1) + k(2) <= 11 ? 3 : (k(0) + k(1) <= 13 ? 2 : 1);
    } else {
        p1 = k(0) + k(1) + k(2) <= 11 ? 3 : 2;
    }
    return {{first, p1}, {first + p1, g - p1}};
}

// ---- Drawing -----------------------------------------------------------------------------------

struct BillFonts {
    int h = 0;  // text height and title offset
};

// The returned height serves both the font and the table head. In DXF it follows devScale, and the
// alignment and angle are set in gDraw; on a printer it is 0.85 of textH2, so 40 units become 34.
BillFonts SetUpBillFonts(Dc* dc) {
    BillFonts f;
    if (!dc) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
        f.h = static_cast<int>(45 * gDraw.devScale);
    } else {
        f.h = IsPrinterDc(dc) ? static_cast<int>(0.85 * gDraw.textH2) : gDraw.textH2;
        dc->SetBkMode(TRANSPARENT);
    }
    return f;
}

// The diameter sign and "%d" centred together on x.
void DrawDiameterLabel(Dc* dc, int x, int y, int diameter, int h) {
    const std::string number = Format("%d", diameter);
    const int signWidth = dc ? TextWidth(dc, "\xC6", h) : static_cast<int>(gDraw.textH2 * 0.6);
    const int numberWidth = TextWidth(dc, number.c_str(), h);
    // Sign and number are centred as one text. With a sign of 10 units, a number of 20 and x =
    // 100, the sign starts at 85 and the number at 95.
    const int left = x - (numberWidth + signWidth) / 2;
    SetTextAnchor(dc, TextAnchor::BaselineLeft);
    DrawDiameterSign(dc, left, y, h);
    DrawTextAt(dc, left + signWidth, y, number.c_str());
    // Callers draw the mass straight after this label and count on the centred anchor, so it has
    // to be put back.
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
}

// The cells of classes [first, first + count) from column cursor c (mm); returns the cursor after
// them. A single class with a single diameter in a second part skips the unlabelled column.
int DrawClassCells(Dc* dc, int x, int y, const std::vector<BillClass>& c, int first, int count,
                   int cursor, int h, bool widened) {
    // The cursor is the centre of a 12 mm column, not its edge. Starting at 46, a class of two
    // diameters fills 46 and 58, puts its total at 70 and returns 82, which is where the next
    // class or the grand total goes.
    for (int k = first; k < first + count; ++k) {
        for (const BillRow& r : c[k].rows) {
            DrawDiameterLabel(dc, x + MmUnits(cursor), y + MmUnits(38), r.diameter, h);
            DrawTextAt(dc, x + MmUnits(cursor), y + MmUnits(46), BillMassText(r.mass).c_str());
            cursor += 12;
        }
        if (widened) cursor += 12;
        DrawTextAt(dc, x + MmUnits(cursor), y + MmUnits(46),
                   BillMassText(c[k].Total(), false).c_str());
        cursor += 12;
    }
    return cursor;
}

// Holds the class list by reference, so the list must outlive it; the page rectangle is a copy.
struct BillDraw {
    Dc* dc;
    RECT page;
    const std::vector<BillClass>& classes;
    const char* rowLabel;
    int h;
    bool slabBill;  // the slab bill's grand total format
};

// Adds the unrounded masses; rounding happens only when a cell is formatted, so the last digit can
// differ from a sum of the printed cells.
float TotalOf(const std::vector<BillClass>& c, int first, int count) {
    float t = 0;
    for (int k = first; k < first + count; ++k) t += c[k].Total();
    return t;
}

// The two bills differ only for totals below 100: 45.5 is padded to five places in the summary
// bill and to four in the slab bill.
std::string GrandText(const BillDraw& b, float total) {
    return b.slabBill ? BillMassText(total) : BillMassText(total, true);
}

// One table of parts (one piece or two) at y0; the grand total is written when `grand`.
void DrawBillTable(const BillDraw& b, const std::vector<BillPart>& parts, int y0, bool grand,
                   float grandTotal) {
    const auto& c = b.classes;
    std::vector<std::int16_t> counts;
    std::vector<BILLCLASS> heads;
    const int first = parts.front().first;
    int all = 0;
    for (const BillPart& p : parts) all += p.count;
    // Counts and heads are gathered for both pieces in one run from the first class, so the pieces
    // must be adjacent and in order.
    for (int k = first; k < first + all; ++k) {
        counts.push_back(static_cast<std::int16_t>(c[k].rows.size()));
        BILLCLASS head = c[k].head;
        heads.push_back(head);
    }
    const bool split = parts.size() == 2;
    const std::int16_t tiers[2] = {static_cast<std::int16_t>(parts[0].count),
                                   static_cast<std::int16_t>(split ? parts[1].count : 0)};
    const int d1 = DrawnOf(c, parts[0].first, parts[0].count);
    int x0 = 0;
    if (!split) {
        // 40 mm for the mark column, then 12 mm for each diameter, each class total and the grand
        // total. Two classes with five diameters together take 40 + 12 * 8 = 136 mm. The grand
        // total column is counted even when its cell stays blank.
        const int w = 40 + 12 * (d1 + parts[0].count + 1);
        x0 = b.page.right - MmUnits(w);
    } else if (b.slabBill) {
        x0 = b.page.right - MmUnits(40 + 12 * (d1 + 1));
    } else {
        // The first piece of a split table has no grand total column, hence one column less than
        // in the unsplit width.
        const int w1 = 40 + 12 * (d1 + parts[0].count);
        x0 = b.page.left + ((b.page.right - b.page.left) - MmUnits(w1)) / 2;
    }
    DrawSteelBillHead(b.dc, &b.page, x0, y0, tiers, counts.data(), split ? 1 : 0, b.h,
                      heads.data());
    // Layer and anchor are set after the head is drawn, so the cell texts do not depend on what
    // the head left selected.
    SetDxfLayer(LAYER_TEXT);
    SetTextAnchor(b.dc, TextAnchor::BaselineCentre);
    DrawTextAt(b.dc, x0 + MmUnits(20), y0 + MmUnits(46), b.rowLabel);
    // 46 is the 40 mm mark column plus half a 12 mm column, the centre of the first diameter.
    int cursor = DrawClassCells(b.dc, x0, y0, c, parts[0].first, parts[0].count, 46, b.h, false);
    if (!split) {
        if (grand)
            DrawTextAt(b.dc, x0 + MmUnits(cursor), y0 + MmUnits(46),
                       GrandText(b, grandTotal).c_str());
        return;
    }
    const BillPart& p2 = parts[1];
    const int d2 = DrawnOf(c, p2.first, p2.count);
    const bool widened = p2.count == 1 && d2 == 1;
    // Columns right of the mark column: diameters, class totals, the grand total and the blank
    // widening column. One class with one diameter gives 24 + 12 + 12 = 48 mm. BillTableFits
    // repeats this sum, so the two must change together.
    const int rest = 12 * (d2 + p2.count) + 12 + (widened ? 12 : 0);
    const int markColumn = BillSecondMarkColumn(&b.page, rest);
    const int w2 = markColumn + rest;
    // The second piece starts 58 mm lower: 48 mm of table and a 10 mm gap, the same pitch as the
    // tiers.
    const int y2 = y0 + MmUnits(58);
    const int x2 = gFormat == 2 ? b.page.right - MmUnits(w2)
                                : b.page.left + ((b.page.right - b.page.left) - MmUnits(w2)) / 2;
    DrawTextAt(b.dc, x2 + MmUnits(markColumn / 2), y2 + MmUnits(46), b.rowLabel);
    cursor = DrawClassCells(b.dc, x2, y2, c, p2.first, p2.count, markColumn + 6, b.h, widened);
    if (grand)
        DrawTextAt(b.dc, x2 + MmUnits(cursor), y2 + MmUnits(46), GrandText(b, grandTotal).c_str());
}

// A table too wide for the frame in as many tiers as it takes, 58 mm apart, each with its mark
// column and heading; the grand total is written when `grand`. Returns the height taken (mm).
int DrawTieredBill(const BillDraw& b, const std::vector<BillPart>& parts, int y0, bool grand,
                   float grandTotal) {
    // The pieces are joined back into one range of classes, because tiers break between columns
    // and not at the piece boundary.
    const auto& c = b.classes;
    const int first = parts.front().first;
    int count = 0;
    for (const BillPart& p : parts) count += p.count;
    // Relies on DrawBillTableInFrame, which assumes an enormous room when the scale is not
    // positive and so leads away from this division.
    const int room = static_cast<int>((b.page.right - b.page.left) / gDraw.unitsPerMm);
    const std::vector<BillTier> tiers = BillTiers(c, first, count, room);
    int y = y0;
    for (size_t t = 0; t < tiers.size(); ++t) {
        const BillTier& tier = tiers[t];
        std::vector<BillTierColumns> runs;
        for (const BillRun& r : tier.runs) runs.push_back({c[r.cls].head, r.rows, r.closes});
        const int w = SteelBillTierWidth(runs, tier.grand);
        const int x = gFormat == 2 ? b.page.right - MmUnits(w)
                                   : b.page.left + ((b.page.right - b.page.left) - MmUnits(w)) / 2;
        DrawSteelBillTierHead(b.dc, x, y, runs, tier.grand, t == 0, b.h);
        SetDxfLayer(LAYER_TEXT);
        SetTextAnchor(b.dc, TextAnchor::BaselineCentre);
        DrawTextAt(b.dc, x + MmUnits(kBillMarkColumn / 2), y + MmUnits(46), b.rowLabel);
        int cursor = kBillMarkColumn + 6;
        for (const BillRun& r : tier.runs) {
            // A run may hold no rows when only the class total was carried over; the loop is then
            // skipped and the total follows at once.
            for (int i = r.firstRow; i < r.firstRow + r.rows; ++i) {
                const BillRow& row = c[r.cls].rows[i];
                DrawDiameterLabel(b.dc, x + MmUnits(cursor), y + MmUnits(38), row.diameter, b.h);
                DrawTextAt(b.dc, x + MmUnits(cursor), y + MmUnits(46),
                           BillMassText(row.mass).c_str());
                cursor += 12;
            }
            // The unlabelled columns that widen a narrow tier stand before its last total.
            if (&r == &tier.runs.back()) cursor += SteelBillTierPadding(runs);
            // The total is written once, in the tier where the class ends, and covers the whole
            // class, including rows drawn in earlier tiers.
            if (!r.closes) continue;
            DrawTextAt(b.dc, x + MmUnits(cursor), y + MmUnits(46),
                       BillMassText(c[r.cls].Total(), false).c_str());
            cursor += 12;
        }
        // `tier.grand` says the column stands in this tier, `grand` that this is the last table of
        // the bill. In earlier tables the column is drawn but its cell stays empty.
        if (tier.grand && grand)
            DrawTextAt(b.dc, x + MmUnits(cursor), y + MmUnits(46),
                       GrandText(b, grandTotal).c_str());
        if (t + 1 < tiers.size()) y += MmUnits(58);
    }
    // The gap after the last tier is not included: three tiers take 58 * 2 + 48 = 164 mm.
    return 58 * (static_cast<int>(tiers.size()) - 1) + 48;
}

// One table of the bill: as the layout parts it when it fits the frame, else in tiers. Returns
// the height taken (mm).
int DrawBillTableInFrame(const BillDraw& b, const std::vector<BillPart>& parts, int y0,
                         bool grand, float grandTotal) {
    const int room = gDraw.unitsPerMm > 0
                         ? static_cast<int>((b.page.right - b.page.left) / gDraw.unitsPerMm)
                         : 1 << 20;
    if (!BillTableFits(b.classes, parts, room))
        return DrawTieredBill(b, parts, y0, grand, grandTotal);
    DrawBillTable(b, parts, y0, grand, grandTotal);
    return parts.size() == 2 ? 58 + 48 : 48;
}

void WriteBillTitleBlock(Dc* dc, int kind, int sheet) {
    SetDxfLayer(LAYER_RAMKA);
    FontScope font(dc, gDraw.textH3);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    SetTitleBlockForm(3);
    // The fields go into the shared form 3 record, which must be filled before
    // WriteTitleBlockTexts puts them on the sheet.
    FillShtamp3(gPrjName, Str(kBillTitle), Str(kind), " ", gPrjStage, Format("%d", sheet).c_str(),
                " ");
    WriteTitleBlockTexts(dc, gDraw.page, 3);
}

}  // namespace

void SortBillRows(std::vector<BillRow>& rows) {
    std::sort(rows.begin(), rows.end(),
              [](const BillRow& a, const BillRow& b) { return a.diameter < b.diameter; });
}

// A new diameter goes to the end, so a caller that needs ascending order has to sort afterwards.
// Adding 2.5 to diameter 8 in rows 8: 10 and 12: 5 gives 8: 12.5 and leaves 12 as it was.
void MergeBillRow(std::vector<BillRow>& rows, std::int16_t diameter, float mass) {
    for (BillRow& r : rows) {
        if (r.diameter == diameter) {
            r.mass += mass;
            return;
        }
    }
    rows.push_back({diameter, mass});
}

float BillClass::Total() const {
    float t = 0;
    for (const BillRow& r : rows) t += r.mass;
    return t;
}

std::string BillMassText(float mass, bool summaryGrandTotal) {
    const double m = mass;
    // The test is on the unrounded mass and 999 itself is not above the limit: 999 prints as
    // 999.0, while 999.4 prints as a whole 999.
    if (m > 999) return Format("%5.0f", m);
    if (m < 100 && !summaryGrandTotal) return Format("%4.1f", m);
    return Format("%5.1f", m);
}

std::vector<BillClass> SummaryBillClasses(const BeamAll& all) {
    // Working copies of the eight class slots: the slab steel merges in without a bound of 25.
    std::vector<BillRow> slot[8];
    std::string standard[8];
    // The beam and column tallies, unless the floor has no beam and no column sheets (then they
    // are stale and the bill shows the slab steel alone).
    const bool tallies = all.docReg.balkaSheets != 0 || all.docReg.kolonSheets != 0;
    for (int s = 0; tallies && s < 8; ++s) {
        // The stored count is limited to the 25 entries of a slot before it is used as an index.
        const int n = std::clamp<int>(all.diaCount[s], 0, 25);
        for (int i = 0; i < n; ++i) slot[s].push_back({all.dia[s][i], all.mass[s][i]});
        standard[s] = Field(all.standard[s], sizeof all.standard[s]);
    }
    const MATERIALS& m = gMaterials;
    auto addSlab = [&](int classNo, int count, const std::int16_t* diams, const float* masses,
                       const char* std, std::size_t room) {
        // A class number outside 1 to 8 has no slot, and its slab steel is left out of the bill.
        if (classNo < 1 || classNo > 8) return;
        const int s = classNo - 1;
        // Must be read before the merge fills the slot. The slab's standard is taken only for a
        // slot that held no rows; otherwise the standard already there stays.
        const bool empty = slot[s].empty();
        count = std::clamp(count, 0, 25);
        for (int i = 0; i < count; ++i) MergeBillRow(slot[s], diams[i], masses[i]);
        if (empty && count != 0) standard[s] = Field(std, room);
    };
    const PlateM* plate = gPlateM;
    if (plate) {
        // Diameters come from the materials record and masses from the slab record; they are
        // paired by index, so both lists must keep the same order.
        addSlab(gGroupHead.slabClass1, m.countMain, m.diaMain, plate->massMain, m.stdMain,
                sizeof m.stdMain);
        addSlab(gGroupHead.slabClass2, m.countTrans, m.diaTrans, plate->massSecond, m.stdTrans,
                sizeof m.stdTrans);
    }
    std::vector<BillClass> out;
    for (int s = 0; s < 8; ++s) {
        BillClass c;
        // Filtering comes after merging, so small shares count together: 0.00006 from the beams
        // and 0.00006 from the slab give 0.00012 and a column.
        for (const BillRow& r : slot[s])
            if (r.mass > kDrawnMass) c.rows.push_back(r);
        if (c.rows.empty()) continue;
        SortBillRows(c.rows);
        c.head.free = static_cast<std::int16_t>(c.rows.size());
        c.head.classNumber = static_cast<std::int16_t>(s + 1);
        // Class 7 takes its standard from the string table, whatever its slot holds.
        const std::string text = s + 1 == kBpClass ? Str(kBpStandard) : standard[s];
        SetStandard(c.head, text.c_str(), text.size());
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<BillClass> PlityBillClasses() {
    const MATERIALS& m = gMaterials;
    const PlateM* plate = gPlateM;
    if (!plate) return {};
    auto make = [&](int classNo, int count, const std::int16_t* diams, const float* masses,
                    const char* std, std::size_t room) {
        BillClass c;
        c.head.classNumber = static_cast<std::int16_t>(classNo);
        const std::string text = Field(std, room);
        SetStandard(c.head, text.c_str(), text.size());
        count = std::clamp(count, 0, 25);
        // Skipped entries leave no gap, and the remaining rows keep the order of the list; they
        // are not sorted here.
        for (int i = 0; i < count; ++i)
            if (masses[i] > kDrawnMass) c.rows.push_back({diams[i], masses[i]});
        c.head.free = static_cast<std::int16_t>(c.rows.size());
        return c;
    };
    BillClass work = make(gGroupHead.slabClass1, m.countMain, m.diaMain, plate->massMain, m.stdMain,
                          sizeof m.stdMain);
    BillClass distr = make(gGroupHead.slabClass2, m.countTrans, m.diaTrans, plate->massSecond,
                           m.stdTrans, sizeof m.stdTrans);
    // With equal class numbers the working steel stays first.
    const bool distrFirst = gGroupHead.slabClass2 < gGroupHead.slabClass1;
    // One class and one standard twice: the transverse steel folds into the working class.
    const bool same = Field(m.rebarMain, 8) == Field(m.rebarTrans, 8) &&
                      Field(m.stdMain, 25) == Field(m.stdTrans, 25);
    std::vector<BillClass> out;
    if (same && !distr.rows.empty()) {
        // Equal diameters add up and new ones follow: working 10: 50 with transverse 8: 20 and 10:
        // 5 becomes 10: 55, 8: 20.
        for (const BillRow& r : distr.rows) MergeBillRow(work.rows, r.diameter, r.mass);
        if (!work.rows.empty()) out.push_back(work);
        return out;
    }
    BillClass& a = distrFirst ? distr : work;
    BillClass& b = distrFirst ? work : distr;
    if (!a.rows.empty()) out.push_back(a);
    if (!b.rows.empty()) out.push_back(b);
    return out;
}

std::vector<std::vector<BillPart>> BillLayout(const std::vector<BillClass>& classes, bool a3) {
    std::vector<std::vector<BillPart>> tables;
    const int g = static_cast<int>(classes.size());
    // Seven classes give a table of five and one of two. An empty list gives no tables, so the
    // sheet then carries only its title block.
    for (int first = 0; first < g; first += kMaxTableClasses) {
        const int count = std::min(kMaxTableClasses, g - first);
        tables.push_back(GroupLayout(classes, first, count, a3));
    }
    return tables;
}

bool BillTableFits(const std::vector<BillClass>& c, const std::vector<BillPart>& parts,
                   int roomMm) {
    const BillPart& p1 = parts.front();
    const int d1 = DrawnOf(c, p1.first, p1.count);
    // These widths mirror those in DrawBillTable and must stay equal to them, or a table judged to
    // fit would overrun the frame.
    if (parts.size() == 1) return 40 + 12 * (d1 + p1.count + 1) <= roomMm;
    if (40 + 12 * (d1 + p1.count) > roomMm) return false;
    const BillPart& p2 = parts[1];
    const int d2 = DrawnOf(c, p2.first, p2.count);
    const int rest = 12 * (d2 + p2.count) + 12 + (p2.count == 1 && d2 == 1 ? 12 : 0);
    return 24 + rest <= roomMm;  // the second mark column narrows to 24 mm at the least
}

std::vector<BillTier> BillTiers(const std::vector<BillClass>& c, int first, int count,
                                int roomMm) {
    // The columns in bill order: each diameter of a class (row >= 0), its total (row -1), and
    // the grand total (class -1) last.
    struct Column {
        int cls;
        int row;
    };
    std::vector<Column> cols;
    for (int k = first; k < first + count; ++k) {
        for (int r = 0; r < static_cast<int>(c[k].rows.size()); ++r) cols.push_back({k, r});
        cols.push_back({k, -1});
    }
    // Two classes with two rows and one row give the columns (0,0) (0,1) (0,-1) (1,0) (1,-1)
    // (-1,-1).
    cols.push_back({-1, -1});
    const int n = static_cast<int>(cols.size());
    // Whole 12 mm columns beside the mark column: 145 mm left over holds 12. The minimum of one
    // keeps the loop below advancing in a frame that is too narrow.
    const int cap = std::max(1, (roomMm - kBillMarkColumn) / 12);
    auto runLength = [&](int from, int to, int cls) {
        int m = 0;
        for (int i = from; i < to; ++i) m += cols[i].cls == cls ? 1 : 0;
        return m;
    };
    // A break before column b ends a tier begun at pos: no single-column run on either side of
    // it, and never the grand total alone in a tier.
    auto breaks = [&](int pos, int b) {
        if (b >= n) return true;
        if (cols[b].cls < 0) return false;
        const int cls = cols[b - 1].cls;
        if (cls < 0 || runLength(pos, b, cls) < 2) return false;
        // If the class goes on after the break, at least two of its columns must remain; a break
        // between two classes needs no such test.
        return cols[b].cls != cls || runLength(b, n, cls) >= 2;
    };
    std::vector<BillTier> tiers;
    for (int pos = 0; pos < n;) {
        const int most = std::min(pos + cap, n);
        // Starts from a full tier and steps back to an allowed break. Five diameters and a total
        // with room for five columns: a break at 5 would strand the total, so it moves to 4,
        // leaving two columns for the next tier.
        int b = most;
        while (b > pos + 1 && !breaks(pos, b)) --b;
        // The search can stop at pos + 1 without an allowed break; the tier is then filled to
        // capacity, since some column must be consumed.
        if (!breaks(pos, b)) b = most;
        BillTier tier;
        for (int i = pos; i < b; ++i) {
            const Column& col = cols[i];
            if (col.cls < 0) {
                tier.grand = true;
                continue;
            }
            // A run opens at the row of its first column, so a class continued from its fourth
            // diameter gets firstRow 3. A total has row -1, which is raised to 0 here and
            // corrected after the loop.
            if (tier.runs.empty() || tier.runs.back().cls != col.cls)
                tier.runs.push_back({col.cls, std::max(col.row, 0), 0, false});
            if (col.row < 0)
                tier.runs.back().closes = true;
            else
                ++tier.runs.back().rows;
        }
        // A tier that begins with a class's total alone takes its first row from the class's end.
        for (BillRun& r : tier.runs)
            if (r.rows == 0) r.firstRow = static_cast<int>(c[r.cls].rows.size());
        tiers.push_back(std::move(tier));
        pos = b;
    }
    return tiers;
}

SheetStatus DrawSteelBillSummary(Dc* dc, const SheetPage&) {
    const int sheet = gBeamAll.docReg.billSheet;
    const std::vector<BillClass> classes = SummaryBillClasses(gBeamAll);
    if (!dc) OpenDxfFile(sheet, false, gFormat);
    {
        const BillFonts f = SetUpBillFonts(dc);
        FontScope font(dc, f.h);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        const BillDraw b{dc, gDraw.page, classes, Str(kFloorRow), f.h, false};
        const auto tables = BillLayout(classes, gFormat == 2);
        // Summed over all classes, not only those of the last table where it is written.
        const float grand = TotalOf(classes, 0, static_cast<int>(classes.size()));
        // Tables of more than five classes stand one below the other, the grand total in the
        // last.
        int y0 = gDraw.page.top + MmUnits(20);
        for (size_t t = 0; t < tables.size(); ++t) {
            const int taken = DrawBillTableInFrame(b, tables[t], y0, t + 1 == tables.size(), grand);
            // Leaves 20 mm between tables: after a table of 48 mm the next one starts 68 mm lower.
            y0 += MmUnits(taken + 20);
        }
    }
    WriteBillTitleBlock(dc, kSummaryName, sheet);
    return SheetStatus::Drawn;
}

SheetStatus DrawSteelBillPlity(Dc* dc, const SheetPage&) {
    // Without a slab record the sheet number is 0 and the class list is empty, so only the title
    // block is drawn.
    const int sheet = gPlateM ? gPlateM->billSheet : 0;
    const std::vector<BillClass> classes = PlityBillClasses();
    if (!dc) OpenDxfFile(sheet, false, gFormat);
    {
        const BillFonts f = SetUpBillFonts(dc);
        FontScope font(dc, f.h);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        const BillDraw b{dc, gDraw.page, classes, Str(kSlabsRow), f.h, true};
        if (!classes.empty()) {
            const int a = static_cast<int>(classes[0].rows.size());
            const int bb = classes.size() > 1 ? static_cast<int>(classes[1].rows.size()) : 0;
            // Counts the columns of an unsplit table: the first class with its total and the grand
            // total, the second with its total. Five and four diameters give 7 + 5 = 12 and stay
            // in one table of 184 mm; six and four give 13 and are split.
            const int w = (a > 0 ? a + 2 : 0) + (bb > 0 ? bb + 1 : 0);
            std::vector<BillPart> parts;
            if (bb == 0 || w < 13) {
                parts = {{0, static_cast<int>(classes.size())}};
            } else {
                parts = {{0, 1}, {1, 1}};
            }
            DrawBillTableInFrame(b, parts, gDraw.page.top + MmUnits(20), true,
                                 TotalOf(classes, 0, static_cast<int>(classes.size())));
        }
    }
    WriteBillTitleBlock(dc, kPlityName, sheet);
    return SheetStatus::Drawn;
}
