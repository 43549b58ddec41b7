// The steel bill of one beam.
#include "documents/beams/balka_bill.h"

#include <cstdio>
#include <cstring>

#include "core/program_state.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/table_heads.h"
#include "platform/string_table.h"
#include "records/results_file.h"

namespace {

constexpr int kRows = kArmMassBlockRows;
constexpr int kBpIClass = 7;

// One steel class with its rows still at their tally slots. Slots that were skipped keep a zero
// diameter, so loops over the rows must test the diameter rather than stop at the count.
struct CompactClass {
    ARMMASS rows[kRows] = {};
    int diameters = 0;  // rows with a diameter
    BILLCLASS head{};
};

// 1. The non-empty classes in class order, each row at its slot.
std::vector<CompactClass> Compact(const ARMMASS* tally) {
    std::vector<CompactClass> out;
    for (int c = 0; c < kArmMassClasses; ++c) {
        CompactClass k;
        for (int r = 0; r < kRows; ++r) {
            const ARMMASS& row = tally[c * kRows + r];
            if (row.diameter <= 0) continue;
            k.rows[r] = row;
            ++k.diameters;
        }
        if (k.diameters == 0) continue;
        k.head.classNumber = static_cast<int16_t>(c + 1);
        // Class numbers start at 1 while the index c starts at 0, so the test uses c + 1. This one
        // class takes its standard from the string table instead of the beam settings.
        const char* standard = c + 1 == kBpIClass ? Str(11515) : gBeamAll.standard[c];
        std::snprintf(k.head.standard, sizeof k.head.standard, "%.24s", standard);
        out.push_back(k);
    }
    return out;
}

// Writes one tier from left to right. The offset o is a cursor in millimetres that Class moves on
// by 12 per column, so calls must follow column order; after the last class it stands on the
// column for the running total.
struct Writer {
    Dc* dc;
    int height;     // text height for widths in DXF
    int signWidth;  // width of the diameter sign
    int x, y;       // left edge and top of the tier
    float o = 0;    // column centre offset, mm

    void Value(float mass) const {
        DrawAnchoredText(dc, x + MmUnits(o), y + MmUnits(46), BillMass(mass).c_str(),
                         TextAnchor::BaselineCentre);
    }
    void Label(int diameter) const {
        char text[16];
        std::snprintf(text, sizeof text, "%hd", static_cast<short>(diameter));
        // The sign and the number are centred as one piece: half their joint width is taken off
        // the column centre, and both are then drawn from their left edges.
        const int w = signWidth + TextWidth(dc, text, height);
        const int left = x + MmUnits(o) - w / 2;
        SetTextAnchor(dc, TextAnchor::BaselineLeft);
        if (dc) {
            DrawDiameterSign(dc, left, y + MmUnits(38), height);
        } else {
            DrawTextAt(dc, left, y + MmUnits(38), DiameterSignText(dc));
        }
        DrawTextAt(dc, left + signWidth, y + MmUnits(38), text);
    }
    // A class's columns: every row with a diameter has its column, labelled and valued only when
    // it carries steel; then the class total. Returns the class total.
    float Class(const CompactClass& k, bool extraColumn) {
        float total = 0;
        for (int r = 0; r < kRows; ++r) {
            const ARMMASS& row = k.rows[r];
            if (row.diameter <= 0) continue;
            // A row with next to no mass leaves its column blank but still moves the cursor,
            // because the column widths are reckoned from the diameter count.
            if (row.mass > 0.0001f) {
                Label(row.diameter);
                Value(row.mass);
                total += row.mass;
            }
            o += 12;
        }
        // The blank column goes before the class total and matches the extra 12 mm added to the
        // tier's width.
        if (extraColumn) o += 12;
        Value(total);
        o += 12;
        return total;
    }
};

}  // namespace

// The text is padded on the left to the format's width: 7.5 gives " 7.5", 250 gives "250.0" and
// 1234.6 gives " 1235". Decimals are dropped only above 999.
std::string BillMass(float mass) {
    char text[32];
    const char* format = mass > 999 ? "%5.0f" : mass >= 100 ? "%5.1f" : "%4.1f";
    std::snprintf(text, sizeof text, format, static_cast<double>(mass));
    return text;
}

// Splits the classes into tiers from their diameter counts; the result sums to the number of
// classes. It is empty, a single tier, or an even number of tiers, which the drawing loop relies
// on to take them in pairs. For example {5, 4} totals 9 and stays on one tier, while {5, 5}
// becomes {1, 1}.
std::vector<int> BillTiers(const std::vector<int>& d) {
    const int n = static_cast<int>(d.size());
    int T = 0;
    for (int v : d) T += v;
    if (n == 0) return {};
    if ((n == 1) || (n == 2 && T < 10) || (n == 3 && T < 9) || (n == 4 && T < 8)) return {n};
    if (n == 2) return {1, 1};
    if (n == 3) return d[0] + d[1] <= 13 ? std::vector<int>{2, 1} : std::vector<int>{1, 2};
    if (n == 4) {
        if (d[0] + d[1] + d[2] <= 11) return {3, 1};
        if (d[0] + d[1] <= 13) return {2, 2};
        return {1, 3};
    }
    // More than four classes: tiers of two classes drawn in pairs; with an odd tier count the
    // last tier of two is split into two of one.
    std::vector<int> tiers;
    for (int k = 0; k < n; k += 2) tiers.push_back(k + 1 < n ? 2 : 1);
    if (tiers.size() % 2 != 0) {
        // Five classes first give {2, 2, 1}; the search from the end finds the second 2 and splits
        // it, giving {2, 1, 1, 1}. Six classes give {2, 2, 1, 1}.
        for (std::size_t t = tiers.size(); t-- > 0;) {
            if (tiers[t] != 2) continue;
            tiers[t] = 1;
            tiers.insert(tiers.begin() + static_cast<std::ptrdiff_t>(t), 1);
            break;
        }
    }
    return tiers;
}

void DrawBalkaSteelBill(Dc* dc, const RECT* area, const BALKAARM& beam, const ARMMASS* tally,
                        int /*classCount*/) {
    const std::vector<CompactClass> classes = Compact(tally);
    const int n = static_cast<int>(classes.size());
    if (n == 0) return;
    std::vector<int> diameters;
    std::vector<int16_t> diameters16;
    std::vector<BILLCLASS> heads;
    // The three lists share the index of the class list, so one offset picks the same class in
    // each of them.
    for (const CompactClass& k : classes) {
        diameters.push_back(k.diameters);
        diameters16.push_back(static_cast<int16_t>(k.diameters));
        heads.push_back(k.head);
    }
    // 2. Set-up.
    int height = gDraw.textH2;
    int titleOffset;
    if (!dc) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
        titleOffset = static_cast<int>(45 * gDraw.devScale);
    } else {
        if (IsPrinterDc(dc)) height = static_cast<int>(0.85 * gDraw.textH2);
        titleOffset = height;
        dc->SetBkMode(TRANSPARENT);
    }
    FontScope font(dc, height);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    const int signHeight = IsPrinterDc(dc) ? static_cast<int>(0.9 * height) : height;
    int signWidth;
    if (dc) {
        FontScope symbol(dc, signHeight, 0, -1, true);
        signWidth = dc->GetTextExtentPoint32(DiameterSignText(dc), 1).cx;
    } else {
        // Without a device there is nothing to measure, so the sign's width is taken as a share of
        // the text height.
        signWidth = static_cast<int>(0.6 * gDraw.textH2);
    }
    const int dxfHeight = dc ? height : static_cast<int>(45 * gDraw.devScale);
    char mark[32];
    std::snprintf(mark, sizeof mark, Str(11502), static_cast<short>(beam.beamNumber));
    const std::vector<int> tiers = BillTiers(diameters);
    float grand = 0;
    if (tiers.size() == 1) {
        // 4. One tier.
        int T = 0;
        for (int v : diameters) T += v;
        // 40 mm come first, then 12 mm for each diameter, each class total and the grand total.
        // Counts 3 and 2 give 40 + 12 * 7 + 12 = 136.
        const int W = 40 + 12 * (T + n) + 12;
        Writer w{dc, dxfHeight, signWidth, area->right - MmUnits(W), area->top + MmUnits(10)};
        const int16_t counts[2] = {static_cast<int16_t>(n), 0};
        DrawSteelBillHead(dc, area, w.x, w.y, counts, diameters16.data(), 0, titleOffset,
                          heads.data());
        SetDxfLayer(LAYER_TEXT);
        DrawAnchoredText(dc, w.x + MmUnits(20), w.y + MmUnits(46), mark,
                         TextAnchor::BaselineCentre);
        // The first column's centre: 40 mm plus half a column. With counts 3 and 2 the grand total
        // lands at 130, the middle of the last column of a 136 mm table.
        w.o = 46;
        for (const CompactClass& k : classes) grand += w.Class(k, false);
        w.Value(grand);
        return;
    }
    // 5. Two tiers a pair, one pair under the other when there are more than four classes.
    int first = 0;
    int top = area->top + MmUnits(20);
    for (std::size_t t = 0; t + 1 < tiers.size(); t += 2) {
        const int a = tiers[t], b = tiers[t + 1];
        int W1 = 40;
        // The first tier has no grand total column, so its width is 40 mm plus the diameters and
        // one total for each class.
        for (int k = first; k < first + a; ++k) W1 += 12 * (diameters[k] + 1);
        Writer w{dc, dxfHeight, signWidth, area->right - MmUnits(W1), top};
        const int16_t counts[2] = {static_cast<int16_t>(a), static_cast<int16_t>(b)};
        DrawSteelBillHead(dc, area, w.x, w.y, counts, diameters16.data() + first, 1, titleOffset,
                          heads.data() + first);
        SetDxfLayer(LAYER_TEXT);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        DrawAnchoredText(dc, w.x + MmUnits(20), w.y + MmUnits(46), mark,
                         TextAnchor::BaselineCentre);
        w.o = 46;
        // The sum runs on through both tiers and all pairs, so it must not be reset inside the
        // loop.
        for (int k = first; k < first + a; ++k) grand += w.Class(classes[k], false);
        // The second tier, placed as the head places it.
        const bool single = b == 1 && diameters[first + a] == 1;
        // Starts with the column for the running total. A lone class with one diameter takes 12 +
        // 24 + 12 = 48 mm before the mark column is added.
        int W2 = 12;
        for (int k = first + a; k < first + a + b; ++k) W2 += 12 * (diameters[k] + 1);
        if (single) W2 += 12;
        const int markColumn = BillSecondMarkColumn(area, W2);
        W2 += markColumn;
        // The second tier starts under the first one's left edge unless the format centres it in
        // the area (1) or sets it against the right edge (2).
        int x2 = w.x;
        if (gFormat == 1) {
            x2 = area->left +
                 static_cast<int>((area->right - area->left) - W2 * gDraw.unitsPerMm) / 2;
        } else if (gFormat == 2) {
            x2 = area->right - MmUnits(W2);
        }
        Writer w2{dc, dxfHeight, signWidth, x2, top + MmUnits(58)};
        DrawAnchoredText(dc, x2 + MmUnits(markColumn / 2), w2.y + MmUnits(46), mark,
                         TextAnchor::BaselineCentre);
        w2.o = markColumn + 6;
        for (int k = first + a; k < first + a + b; ++k) grand += w2.Class(classes[k], single);
        // The last cell of the pair: the total of the classes so far, the grand total at the end.
        w2.Value(grand);
        // Moves on only after both tiers are drawn, since the loops above index from the pair's
        // first class. The next pair starts two tier heights of 58 mm lower.
        first += a + b;
        top += MmUnits(2 * 58);
    }
}
