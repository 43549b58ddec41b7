// The specification of one column (the column, its cages or bars and ties, its concrete) and its
// steel bill by diameter and steel class.
#include "documents/columns/column_spec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/program_state.h"
#include "design/column_engine.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/load_results.h"
#include "output/table_heads.h"
#include "platform/string_table.h"
#include "records/design_input.h"

namespace {

constexpr int kSpecTitle = 11057;
constexpr int kUnitsHead = 11059;
constexpr int kCagesHead = 11060;         // "Каркасы плоские"
constexpr int kSpatialCagesHead = 11066;  // "Каркасы пространственные"
constexpr int kDetailsHead = 11064;
constexpr int kMaterialsHead = 11065;
constexpr int kCageName = 11053;
constexpr int kColumnMark = 11904;        // "Км%hd"
constexpr int kOneSheet = 11905;          // "КЖ %hd"
constexpr int kSheetRange = 11906;        // "КЖ %hd-%hd"
constexpr int kColumnName = 11907;        // "Колонна монолитная Км%hd"
constexpr int kCageCode = 11908;          // "%s.И-КР%hd"
constexpr int kConcreteStandard = 11909;  // "ГОСТ 7473-94"
constexpr int kVolume = 11914;            // "%4.2f м3"

int T(double v) { return static_cast<int>(v); }

template <class... Args>
std::string Format(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// A project name bounded to what a designation cell can hold.
std::string ProjectName() { return std::string(gPrjName, strnlen(gPrjName, 50)); }

// The rows of the table, one after another, with the running position number.
class SpecRows {
public:
    // The two counters differ: i_ moves down with every row drawn, group heads included, while
    // position_ advances only for rows that take a number.
    SpecRows(Dc* dc, int left, int ybase, float t, float h, int height)
        : dc_(dc), left_(left), ybase_(ybase), t_(t), h_(h), height_(height) {}
    void Head(int id) {
        SpecRowTexts row;
        row.groupHead = Str(id);
        Draw(row);
    }
    void Draw(const SpecRowTexts& row) {
        // t_ is the height of the first baseline above ybase_ in millimetres, and each further row
        // lies h_ lower. With 10 rows of 8 mm, t_ is 82, so row 0 stands 82 mm above ybase_ and
        // row 9 stands 10 mm above it.
        DrawSpecRow(dc_, left_, T(ybase_ - (t_ - i_ * h_) * gDraw.unitsPerMm), height_, row);
        ++i_;
    }
    // A bar or transverse piece: "%g %s %s L=%g" after the diameter sign.
    void Detail(float d, const char* steelClass, const char* standard, float length, int count,
                float mass) {
        const std::string pos = Format("%hd", static_cast<short>(position_++));
        const std::string name = Format("%g %s %s L=%g", static_cast<double>(d), steelClass,
                                        standard, static_cast<double>(length));
        const std::string n = Format("%hd", static_cast<short>(count));
        const std::string m = Format("%4.2f", static_cast<double>(mass));
        SpecRowTexts row;
        row.position = pos.c_str();
        row.name = name.c_str();
        row.diameterSign = true;
        row.count = n.c_str();
        row.mass = m.c_str();
        Draw(row);
    }
    int NextPosition() { return position_++; }

private:
    Dc* dc_;
    int left_, ybase_;
    float t_, h_;
    int height_;
    int i_ = 0;
    int position_ = 1;
};

// Bounded copies of the record's fixed-width class and standard texts.
std::string Field(const char* text, std::size_t width) {
    return std::string(text, strnlen(text, width));
}

}  // namespace

std::string KolonBillMass(float mass) {
    // Both limits are strict: 999 itself still prints as 999.0 and 100 as 100.0, while 1234.6
    // becomes 1235 and 12.34 becomes 12.3. The width pads on the left, which leaves a space before
    // a four-digit mass.
    const char* format = mass > 999.0f ? "%5.0f" : mass < 100.0f ? "%4.1f" : "%5.1f";
    return Format(format, static_cast<double>(mass));
}

// Rows are written top to bottom through one SpecRows, so the order of the calls below is the
// order of the table and of its position numbers. The frame comes last and is sized from rows,
// which is not counted here: the caller has to supply the number this column produces.
int DrawSpecKolon(Dc* dc, int left, int top, int bottom, const COLUMNRES& res, const KOLONARM& arm,
                  int rows) {
    const float u = gDraw.unitsPerMm;
    // On the display with gFormat 1 the row height is fitted to the given band; elsewhere it is
    // fixed at 8 mm. A band of 231 mm gives (231 - 31) / 25 = 8 mm, and 25 such rows end 8 mm
    // above bottom.
    const bool stretched = IsDisplayDc(dc) && gFormat == 1;
    // 1. Row height and baselines.
    const float h = stretched ? ((bottom - top) - 31 * u) / (25 * u) : 8.0f;
    const float t = T((rows + 1) * h) - (stretched ? 4.0f : 6.0f);
    const int ybase = top + T(((rows + 1) * h + 23) * u);
    // 2. Set-up.
    SetDxfLayer(LAYER_TEXT);
    UseLineStyle(dc, ThinLine());
    const int height = IsPrinterDc(dc) ? T(0.85 * gDraw.textH2) : gDraw.textH2;
    {
        // 3. Title.
        FontScope font(dc, height);
        DrawAnchoredText(dc, left + MmUnits(92), T(ybase - (t + h + 15) * u), Str(kSpecTitle),
                         TextAnchor::BaselineCentre);
    }
    SpecRows out(dc, left, ybase, t, h, height);
    // For a rectangular column the cage and bar counts are printed doubled, for a round one as
    // stored; transverse pieces are counted by tie levels instead.
    const int f = res.isRound ? 1 : 2;
    const short number = res.number;
    // The column itself.
    {
        const std::string pos = Format(Str(kColumnMark), number);
        // Sheet numbers run without a gap from firstSheet: first 5 and count 3 print 5-7. A count
        // of 0 or 1 prints the single number.
        const std::string des =
            arm.sheetCount <= 1 ? Format(Str(kOneSheet), static_cast<short>(arm.firstSheet))
                                : Format(Str(kSheetRange), static_cast<short>(arm.firstSheet),
                                         static_cast<short>(arm.firstSheet + arm.sheetCount - 1));
        const std::string name = Format(Str(kColumnName), number);
        SpecRowTexts row;
        row.position = pos.c_str();
        row.designation = des.c_str();
        row.name = name.c_str();
        out.Draw(row);
    }
    const std::string longClass = Field(arm.longClassText, sizeof arm.longClassText);
    const std::string transClass = Field(arm.transClassText, sizeof arm.transClassText);
    const std::string longStd = Field(arm.longStandardText, sizeof arm.longStandardText);
    const std::string transStd = Field(arm.transStandardText, sizeof arm.transStandardText);
    // The levels of the three tie zones together multiply the pieces at one level: 10 + 20 + 10
    // levels with 2 pieces each give 80. A kind with none per level writes no row and uses no
    // position number.
    const int levels = res.tieCount1 + res.tieCount2 + res.tieCount3;
    auto piece = [&](float length, int perLevel, float mass) {
        if (perLevel != 0) {
            out.Detail(res.tieDiameter, transClass.c_str(), transStd.c_str(), length,
                       levels * perLevel, mass);
        }
    };
    // Zero lists the column as cages, with the loose pieces of a rectangular one under the
    // details; any other value lists separate bars and ties.
    if (gKolonOptionFlag == 0) {
        out.Head(kUnitsHead);
        // A round column's cage is the spatial one, listed under its own group.
        out.Head(res.isRound ? kSpatialCagesHead : kCagesHead);
        const short mark = static_cast<short>(res.cageMark);
        const std::string pos = Format("%hd", static_cast<short>(out.NextPosition()));
        const std::string des = Format(Str(kCageCode), ProjectName().c_str(), mark);
        const std::string name = Format(Str(kCageName), mark);
        const std::string n = Format("%hd", static_cast<short>(f));
        const std::string m = Format("%4.2f", static_cast<double>(res.cageMass));
        SpecRowTexts row;
        row.position = pos.c_str();
        row.designation = des.c_str();
        row.name = name.c_str();
        row.count = n.c_str();
        row.mass = m.c_str();
        out.Draw(row);
        if (!res.isRound) {
            out.Head(kDetailsHead);
            if (res.sideCount != 0) {
                out.Detail(res.sideDiameter, longClass.c_str(), longStd.c_str(), res.barLength,
                           f * res.sideCount, res.sideBarMass);
            }
            // Cross bars are counted by cageSideBars and links by cageMainBars, each times the tie
            // levels, without the doubling applied to the cages.
            piece(res.crossBarLength, res.cageSideBars, res.crossBarMass);
            // The connecting bar by the length it is cut to, hooks and all: its mass's length.
            piece(KolonLinkBarLength(res.mainDiameter, res.tieDiameter, res.linkLength),
                  res.cageMainBars, res.linkMass);
        }
    } else {
        out.Head(kDetailsHead);
        // Diameters are compared as whole millimetres, and bars that match the main diameter share
        // its row. With 2 main bars of 20, 1 middle of 16 and 1 side of 20 in a rectangular
        // column, the first row counts 2*2 + 2*1 = 6 and the second 2. The shared row can print
        // the main bar's mass because all three kinds have the length barLength.
        const int d1 = static_cast<int>(res.mainDiameter);
        const int d2 = static_cast<int>(res.midDiameter);
        const int d3 = static_cast<int>(res.sideDiameter);
        int count1 = f * res.mainCount;
        if (d2 == d1) count1 += f * res.midCount;
        if (d3 == d1) count1 += f * res.sideCount;
        out.Detail(res.mainDiameter, longClass.c_str(), longStd.c_str(), res.barLength, count1,
                   res.mainBarMass);
        if (res.midCount != 0 && d2 != d1) {
            const int count2 = f * res.midCount + (d3 == d2 ? f * res.sideCount : 0);
            out.Detail(res.midDiameter, longClass.c_str(), longStd.c_str(), res.barLength, count2,
                       res.midBarMass);
        }
        if (res.sideCount != 0 && d3 != d1 && d3 != d2) {
            out.Detail(res.sideDiameter, longClass.c_str(), longStd.c_str(), res.barLength,
                       f * res.sideCount, res.sideBarMass);
        }
        piece(res.tieLength, res.tieCountPerLevel, res.tieMass);
        piece(res.innerTieLength, res.innerTieCount, res.innerTieMass);
        piece(res.crossTieLength, res.crossTieCount, res.crossTieMass);
        piece(res.uTieLength, res.uTieCount, res.uTieMass);
    }
    // The materials.
    out.Head(kMaterialsHead);
    {
        const MATERIALS& mt = gMaterials;
        auto mark = [&](int i) { return Field(mt.marks[i], sizeof mt.marks[i]); };
        const std::string cls = Field(mt.concrete, sizeof mt.concrete);
        std::string name;
        // Other kinds leave the name empty, yet the row with the standard and the volume is still
        // written. Kind 2 appends the text at index 0 after the others.
        if (mt.kindIndex == 1 || mt.kindIndex == 2) {
            name = mark(1) + " " + cls + " " + mark(2) + " " + mark(3) + " " + mark(4);
            if (mt.kindIndex == 2) name.append(" ").append(mark(0));
        }
        const std::string note = Format(Str(kVolume), static_cast<double>(res.concreteVolume));
        SpecRowTexts row;
        row.designation = Str(kConcreteStandard);
        row.name = name.c_str();
        row.note = note.c_str();
        out.Draw(row);
    }
    // The frame.
    SetDxfLayer(LAYER_TEXT);
    // The frame ends one row height above ybase: for 10 rows of 8 mm ybase is 111 mm below top and
    // the edge 103 mm, 2 mm under the last baseline.
    const int frameBottom = T(ybase - h * u);
    DrawSpecHead(dc, left, frameBottom, h, rows, rows, 0);
    return frameBottom;
}

// Splits the tally by steel class, draws the head with one column per diameter, then fills the row
// with each class's masses, its sum and the total. A null dc is accepted and takes the branches
// that estimate text widths.
void DrawKolonSteelBill(Dc* dc, const RECT& box, const KOLONARM& arm, const COLUMNRES& res,
                        const KolonTally& tally, int clearOf) {
    const float u = gDraw.unitsPerMm;
    // 1. The diameters of each class.
    struct Entry {
        int diameter;
        float mass;
    };
    std::vector<Entry> byClass[2];
    for (int c = 0; c < tally.classes && c < 2; ++c) {
        for (int i = 0; i < 25; ++i) {
            // The tally holds 25 rows per class, so class c starts at c * 25. Rows without a
            // diameter or with practically no mass get no column.
            const ARMMASS& row = tally.rows[c * 25 + i];
            if (row.diameter > 0 && row.mass > 0.0001f)
                byClass[c].push_back({row.diameter, row.mass});
        }
    }
    const int classes = tally.classes == 2 ? 2 : 1;
    BILLCLASS head[2]{};
    std::int16_t counts[2]{};
    // The tally's first class is taken as that of the main bars when mainClass is not above
    // tieClass, otherwise as that of the ties. With one class the main bars' number and standard
    // stand for both.
    const bool longFirst = res.mainClass <= res.tieClass;
    for (int c = 0; c < classes; ++c) {
        const bool longitudinal = classes == 1 || (c == 0) == longFirst;
        head[c].classNumber = longitudinal ? arm.longClass : arm.transClass;
        const char* standard = longitudinal ? arm.longStandardText : arm.transStandardText;
        std::memcpy(head[c].standard, standard, sizeof head[c].standard);
        head[c].standard[sizeof head[c].standard - 1] = '\0';
        counts[c] = static_cast<std::int16_t>(byClass[c].size());
    }
    int n = 0;
    for (int c = 0; c < classes; ++c) n += counts[c];
    // 2. Fonts.
    const int height = !dc               ? T(45 * gDraw.devScale)
                       : IsDisplayDc(dc) ? gDraw.textH2
                                         : T(0.85 * gDraw.textH2);
    FontScope font(dc, height);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    if (dc) dc->SetBkMode(TRANSPARENT);
    // 4. Placement at the box's right edge, its top at the box's middle.
    const int x0 = box.right - T(((n + classes) * 12 + 12 + 40) * u);
    // A long specification (a tied column with bars of three diameters and three kinds of ties)
    // reaches below the box's middle: the bill then stands one row under it, its title clear.
    const int y0 = std::max((box.top + box.bottom) / 2, clearOf + MmUnits(8));
    const std::int16_t tiers[2] = {static_cast<std::int16_t>(classes), 0};
    DrawSteelBillHead(dc, &box, x0, y0, tiers, counts, 0, MmUnits(2), head);
    // 5. The row's name.
    SetDxfLayer(LAYER_TEXT);
    FontScope rowFont(dc, height);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    const std::string name = Format(Str(11901), static_cast<short>(arm.columnNumber));
    DrawTextAt(dc, x0 + MmUnits(20), y0 + MmUnits(46), name.c_str());
    // 6. Diameters and masses.
    const int signWidth = !dc ? T(0.6 * gDraw.textH2) : 0;
    // Columns are 12 mm wide after a 40 mm name column, so the first centre is 46. Two diameters
    // in one class and one in the other fill 46, 58, sum 70, 82, sum 94 and total 106, which ends
    // at the width of 112 mm used for x0.
    double x = 46;
    float total = 0;
    auto value = [&](float mass) {
        DrawAnchoredText(dc, x0 + T(x * u), y0 + MmUnits(46), KolonBillMass(mass).c_str(),
                         TextAnchor::BaselineCentre);
    };
    for (int c = 0; c < classes; ++c) {
        float sum = 0;
        for (const Entry& e : byClass[c]) {
            const std::string d = Format("%hd", static_cast<short>(e.diameter));
            int w = !dc ? T((d.size() + 1) * height * 0.4) : TextWidth(dc, d.c_str(), height);
            const int sign = dc ? TextWidth(dc, DiameterSignText(dc), height) : signWidth;
            w += sign;
            // The sign and the digits are centred as one text, so the start is half their joint
            // width left of the column's centre.
            const int xs = x0 + T(x * u - w / 2.0);
            DrawDiameterText(dc, xs, y0 + MmUnits(38), d.c_str(), height);
            value(e.mass);
            sum += e.mass;
            x += 12;
        }
        value(sum);
        total += sum;
        x += 12;
    }
    value(total);
}
