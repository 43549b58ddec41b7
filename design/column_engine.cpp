// Column design engine: longitudinal bars, ties, cages and the COLUMNRES record of each column.
#include "design/column_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/messages.h"
#include "core/rounding.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/products.h"
#include "records/input_records.h"
#include "records/results_file.h"

namespace {

constexpr int16_t kMsgBadColumn = 10404;
constexpr int16_t kMsgSegmentsWithoutLength = 10406;
constexpr int16_t kMsgLengthsDoNotAddUp = 10407;
constexpr int16_t kMsgNoColumnLength = 10408;
constexpr int16_t kMsgSteelRatio = 10409;
constexpr int16_t kMsgTiePitchTooLarge = 10410;
constexpr int16_t kMsgBarsDoNotFit = 10230;
constexpr int16_t kMsgNoLongDiameters = 10468;
constexpr int16_t kMsgNoTransDiameters = 10469;
constexpr int16_t kMsgNoWorkingColumn = 10470;
constexpr int16_t kMsgNoConcreteStrength = 10471;
constexpr int16_t kMsgNoTiePitch = 10472;

constexpr float kPi = 3.14159265f;
// A loop that grows a bar count stops here at the latest (only damaged diameter lists get there).
constexpr int kMaxBarCount = 1000;

void Error(int16_t id, int number) { RaiseMessage(id, true, number); }

// Bar diameter (mm) of a bar of area a (cm²).
float DiameterOfArea(float a) { return 20.0f * std::sqrt(a / kPi); }

// One of `count` bars that together carry `need` (cm²): its area `a` and diameter `d`, raised to
// the first listed bar that carries it. 0 when the list has one, else the list's not-found code
// with its largest bar taken.
int ShareBar(const KOLONARM& arm, float need, int count, float& d, float& a) {
    a = need / static_cast<float>(count);
    d = DiameterOfArea(a);
    return PickKolonDiameter(d, 0, arm, a);
}

int SegmentCount(const KOLONARM& arm) { return arm.segmentCount >= 3 ? 3 : 2; }

// Bars per face of a pair of faces from the full width w and the count width b.
int FaceBarCount(float w, float b) {
    int n = 2;
    if (w > 400.0f && w < 800.01f) n = 3;
    if (w > 800.0f) {
        n = static_cast<int>(b * 0.0025f) + 1;
        while (n < kMaxBarCount && b / static_cast<float>(n - 1) > 400.0f) ++n;
    }
    return n;
}

// Index of `value` in a list of distinct numbers, or -1.
int FindNumber(const int16_t* numbers, int count, int16_t value) {
    for (int i = 0; i < count; ++i)
        if (numbers[i] == value) return i;
    return -1;
}

// Books `length` mm of diameter d into a column's own row and the floor's class slot.
struct Tally {
    BeamAll& beamAll;
    COLUMNRES& res;
    const KOLONARM& arm;
    int64_t floorFactor;  // g × UnifPer

    // The floor slot also keeps the standard text of its class (the first one booked).
    void Book(int slot, const char (&standard)[25], float d, float length) {
        if (slot < 0 || slot >= 8) return;
        BookFloorMass(beamAll.diaCount[slot], beamAll.dia[slot], beamAll.mass[slot], d,
                      length * static_cast<float>(floorFactor));
        if (beamAll.standard[slot][0] == 0)
            std::memcpy(beamAll.standard[slot], standard, strnlen(standard, 24));
    }
    void Long(float d, float length) {
        if (length <= 0.0f || d <= 0.0f) return;
        AddBarMass(arm.longDiamCount, arm.longDiam, res.mainMassByDiameter, d, length);
        Book(res.mainClass, arm.longStandardText, d, length);
    }
    void Trans(float d, float length) {
        if (length <= 0.0f || d <= 0.0f) return;
        AddBarMass(arm.transDiamCount, arm.transDiam, res.tieMassByDiameter, d, length);
        Book(res.tieClass, arm.transStandardText, d, length);
    }
};

// Lap length of the longitudinal bars of diameter d.
float LapLength(float d, float rs, float rb) {
    float lap = (0.649999976f * rs / rb + 8.0f) * d;
    lap = std::max(lap, 200.0f);
    lap = std::max(lap, 20.0f * d);
    return RoundToStep(lap, kRoundUp, 50.0f);
}

// Tie counts of the zones from the segment lengths (m) and the pitches (mm); never negative.
void TieCounts(COLUMNRES& res, const KOLONARM& arm, int segments) {
    const float total = res.length * 1000.0f - res.firstTieOffset;
    const float len1 = arm.segments[0].length * 1000.0f;
    res.tieCount1 = std::max(0, static_cast<int>((len1 - res.firstTieOffset) / res.tiePitch1) + 1);
    const float used1 = static_cast<float>(res.tieCount1) * res.tiePitch1;
    if (segments == 2) {
        res.tieCount2 = std::max(0, static_cast<int>((total - used1) / res.tiePitch2) + 1);
        res.tieCount3 = 0;
    } else {
        res.tieCount2 =
            std::max(0, static_cast<int>(arm.segments[1].length * 1000.0f / res.tiePitch2));
        const float used2 = static_cast<float>(res.tieCount2) * res.tiePitch2;
        res.tieCount3 = std::max(0, static_cast<int>((total - used1 - used2) / res.tiePitch3) + 1);
    }
}

bool PitchesKnown(const COLUMNRES& res, int segments) {
    for (int k = 1; k <= segments; ++k) {
        const float p = k == 1 ? res.tiePitch1 : k == 2 ? res.tiePitch2 : res.tiePitch3;
        if (!(p > 0.0f)) {
            RaiseMessage(kMsgNoTiePitch, true, static_cast<int>(res.number), k);
            return false;
        }
    }
    return true;
}

// The cage or bars are registered; the column counts as designed only when that succeeded.
// What was booked into the floor totals is taken back otherwise.
void Finish(BeamAll& beamAll, const BeamAll& before, const KOLONARM& arm, COLUMNRES& res, int g) {
    if (RegisterKolonArm(beamAll, arm, res, g)) {
        res.designed = 1;
        res.identicalCount = static_cast<int16_t>(g);
    } else {
        beamAll = before;
    }
}

// The rectangular part of the design, after the steps all columns share; `userTies` tells whether
// the user gave the ties of the column.
void DesignKolonRect(BeamAll& beamAll, const KOLONARM& arm, int g, COLUMNRES& res, float as1,
                     float as3, float dmin, bool userTies);

}  // namespace

int PickKolonDiameter(float& diameter, int mode, const KOLONARM& arm, float& area) {
    const bool trans = mode == 1;
    const int n =
        std::clamp<int>(trans ? arm.transDiamCount : arm.longDiamCount, 0, kDiameterListSize);
    const int16_t* list = trans ? arm.transDiam : arm.longDiam;
    const float* areas = trans ? arm.transArea : arm.longArea;
    if (n == 0) return 1;
    for (int i = 0; i < n; ++i) {
        const bool ok = mode == 0 ? areas[i] >= area : static_cast<float>(list[i]) >= diameter;
        if (ok) {
            diameter = list[i];
            if (!trans) area = areas[i];
            return 0;
        }
    }
    diameter = list[n - 1];
    if (!trans) area = areas[n - 1];
    return n;
}

int StepDownKolonDiameter(float& diameter, int mode, const KOLONARM& arm, float& area) {
    if (mode != 0) return 1;
    const int n = std::clamp<int>(arm.longDiamCount, 0, kDiameterListSize);
    const int whole = static_cast<int>(diameter);
    for (int i = 0; i < n; ++i) {
        if (arm.longDiam[i] != whole) continue;
        if (i == 0) return 1;
        diameter = arm.longDiam[i - 1];
        area = arm.longArea[i - 1];
        return 0;
    }
    return 1;
}

float PickKolonWeldDiameter(float d) {
    float dw = 3.0f;
    if (d >= 14.0f) PickWeldDiameter(d, dw);
    return dw;
}

float PickKolonClearance(float d) {
    float c = 50.0f;
    if (d > 25.0f && d <= 28.0f) c = 60.0f;
    if (d > 28.0f && d <= 32.0f) c = 70.0f;
    if (d > 32.0f) c = 80.0f;
    return c;
}

void PickKolonTieSpacing(float d, float& spacing, float rs, float ratio, int lapZone, int tied) {
    static const float kTable[6][9] = {
        {100, 150, 150, 200, 200, 250, 250, 300, 350},  // lap zone
        {100, 150, 150, 200, 200, 250, 250, 300, 300},  // ratio above 3 %
        {150, 250, 250, 300, 350, 350, 400, 450, 500},  // Rs below 4000, tied
        {250, 300, 350, 400, 450, 500, 500, 500, 500},  // Rs below 4000, welded
        {150, 200, 200, 250, 250, 300, 350, 400, 400},  // Rs above 4500, tied
        {150, 250, 250, 300, 350, 350, 400, 400, 400},  // Rs above 4500, welded
    };
    static const float kBands[8] = {14, 16, 18, 20, 22, 25, 28, 32};
    int row;
    if (lapZone == 1)
        row = 0;
    else if (ratio > 2.9999f)
        row = 1;
    else if (rs < 4000.0f)
        row = tied == 1 ? 2 : 3;
    else if (rs > 4500.0f)
        row = tied == 1 ? 4 : 5;
    else
        return;
    int col = 0;
    while (col < 8 && d > kBands[col]) ++col;
    spacing = kTable[row][col];
}

void DesignKolon(BeamAll& beamAll, const UZEL* uzel, const BALKA* balka, const KOLON* kolon,
                 const PLITA* plita, const KOLONARM& arm, const int16_t* groupNumbers,
                 int16_t* groupCounts, int groupCount, COLUMNRES& res) {
    // Identical columns are designed once, by the first of them.
    gMsgCount = 0;
    gMsgError = 0;
    int g = 1;
    const int group = groupNumbers ? FindNumber(groupNumbers, groupCount, arm.columnNumber) : -1;
    if (group >= 0) {
        if (groupCounts[group] == 0) return;
        g = groupCounts[group];
        groupCounts[group] = 0;
    }
    const int number = arm.columnNumber;
    // A column needs a number and a list of longitudinal diameters; the smallest diameter is at
    // least 12.
    if (number == 0) return Error(kMsgBadColumn, number);
    if (arm.longDiamCount <= 0) return Error(kMsgNoLongDiameters, number);
    const float dmin = std::max<float>(arm.longDiam[0], 12.0f);
    // Governing areas: the first segment that gives one.
    const int segments = SegmentCount(arm);
    auto governing = [&](bool across) {
        for (int k = 0; k < segments; ++k) {
            const float area = across ? arm.segments[k].as3 : arm.segments[k].as1;
            if (area >= 0.0001f) return area;
        }
        return 0.0f;
    };
    const float as1 = governing(false);
    const float as3 = governing(true);
    if (as1 < 0.0001f) return Error(kMsgBadColumn, number);
    // Segment lengths given, and no tie pitch above 50 cm.
    int withLength = 0;
    for (int k = 0; k < segments; ++k) {
        if (arm.segments[k].length > 0.0001f) ++withLength;
        if (arm.segments[k].sw > 50.0f) {
            RaiseMessage(kMsgTiePitchTooLarge, true, number, k + 1);
            return;
        }
    }
    // Ties given by the user.
    KOLONARM work = arm;
    const UCHASTOK* sg = arm.segments;
    const bool userTies = sg[0].dw > 0.0001f && sg[0].sw > 0.0001f;
    if (userTies) {
        res.tieDiameter = sg[0].dw;
        res.tiePitch1 = sg[0].sw * 10.0f;
        res.tiePitch2 = sg[1].sw < 0.0001f ? sg[0].sw * 10.0f : sg[1].sw * 10.0f;
        if (segments == 3) res.tiePitch3 = sg[2].sw < 0.0001f ? res.tiePitch2 : sg[2].sw * 10.0f;
    }
    // Two segments without a length cannot be completed.
    if (segments - withLength == 2) return Error(kMsgSegmentsWithoutLength, number);
    // Geometry from the first working column of this number, the slab and the highest beam at
    // its node.
    const KOLON* col = nullptr;
    for (int i = 0; kolon && i < gDesKolonCount; ++i) {
        if (kolon[i].number == arm.columnNumber) {
            col = &kolon[i];
            break;
        }
    }
    if (!col) return Error(kMsgNoWorkingColumn, number);
    if (col->length < 0.0001f) return Error(kMsgNoColumnLength, number);
    res.number = col->number;
    std::memcpy(&res.armSpare, arm.reserved1, sizeof res.armSpare);
    res.hx = col->hx;
    res.hy = col->hy;
    res.ex = col->ex;
    res.ey = col->ey;
    res.length = col->length;
    res.cover1 = arm.cover1;
    res.cover2 = arm.cover2;
    for (int i = 0; plita && i < gDesPlitaCount; ++i) {
        const PLITA& p = plita[i];
        const int node = col->node;
        if (p.A == node || p.B == node || p.C == node || p.D == node) {
            res.slabThickness = p.h;
            break;
        }
    }
    for (int i = 0; uzel && i < gDesUzelCount; ++i) {
        if (uzel[i].number != col->node) continue;
        res.nodeX = uzel[i].x;
        res.nodeY = uzel[i].y;
        if (uzel[i].beamEnds != 0) {
            for (int b = 0; balka && b < gDesBalkaCount; ++b)
                if (balka[b].startNode == col->node || balka[b].endNode == col->node)
                    res.beamHeight = std::max(float{res.beamHeight}, float{balka[b].h});
        }
        break;
    }
    if (res.beamHeight < 0.0001f) res.beamHeight = res.slabThickness;
    // Segment lengths: a missing one is what the others leave of the column's length.
    UCHASTOK* seg = work.segments;
    if (segments == 2) seg[2].length = 0.0f;
    const float lk = col->length;
    if (withLength < segments) {
        for (int k = 0; k < segments; ++k) {
            if (seg[k].length > 0.0001f) continue;
            float rest = lk;
            for (int j = 0; j < 3; ++j)
                if (j != k) rest -= seg[j].length;
            seg[k].length = rest;
            if (rest <= 0.0001f) return Error(kMsgLengthsDoNotAddUp, number);
        }
    } else if (std::fabs(lk - (seg[0].length + seg[1].length + seg[2].length)) > 0.001f) {
        return Error(kMsgLengthsDoNotAddUp, number);
    }
    if (!(gMaterials.Rb > 0.0f)) return Error(kMsgNoConcreteStrength, number);
    // A column without a second side is round.
    if (res.hy < 0.0001f) return DesignKolonRound(beamAll, work, g, res, as1, dmin);
    DesignKolonRect(beamAll, work, g, res, as1, as3, dmin, userTies);
}

void DesignKolonRound(BeamAll& beamAll, const KOLONARM& arm, int g, COLUMNRES& res, float as1,
                      float dmin) {
    const int number = res.number;
    const int segments = SegmentCount(arm);
    const float D = res.hx;
    const float c = res.cover1;
    // Bar count (from 8, two at a time) and diameter.
    int n = 8;
    float d = 0, a = 0;
    for (;;) {
        if (ShareBar(arm, as1, n, d, a) == 0) break;
        n += 2;
        if (n > kMaxBarCount) {
            RaiseMessage(kMsgBarsDoNotFit, true, number, n, static_cast<double>(d));
            return;
        }
    }
    if (d < dmin) d = dmin;
    res.mainCount = n;
    res.mainDiameter = d;
    const float aMain = a;
    // The bars fit into the section and on their circle.
    if (2.0f * c + 2.0f * d + 50.0f > D) {
        RaiseMessage(kMsgBarsDoNotFit, true, number, n, static_cast<double>(d));
        return;
    }
    const float circle = (D - 2.0f * c - d) * kPi;
    res.pitchX = 2.0f * kPi / static_cast<float>(n);
    res.pitchY = 360.0f / static_cast<float>(n);
    if ((circle - static_cast<float>(n) * d) / static_cast<float>(n) < 50.0f) {
        RaiseMessage(kMsgBarsDoNotFit, true, number, n, static_cast<double>(d));
        return;
    }
    // Steel ratio of the circular section.
    res.isRound = 1;
    res.steelRatio = static_cast<float>(n) * aMain * 40000.0f / (kPi * D * D);
    if (res.steelRatio > 4.99999f)
        RaiseMessage(kMsgSteelRatio, false, number, static_cast<double>(res.steelRatio));
    // Ties (the user's ties are not used for a round column).
    if (arm.transDiamCount <= 0) return Error(kMsgNoTransDiameters, number);
    res.tiePitch1 = 0;
    PickKolonTieSpacing(d, res.tiePitch1, arm.rs, res.steelRatio, 1, 0);
    float dw = PickKolonWeldDiameter(d);
    float unused = 0;
    PickKolonDiameter(dw, 1, arm, unused);
    res.tieDiameter = dw;
    if (segments > 1) {
        res.tiePitch2 = 0;
        PickKolonTieSpacing(d, res.tiePitch2, arm.rs, res.steelRatio, 0, gKolonOptionFlag);
    }
    if (segments == 3) res.tiePitch3 = res.tiePitch1;
    res.mainAlongY = 0;
    if (!PitchesKnown(res, segments)) return;
    // The hoop: a closed tie with hooks, or the welded ring of a welded cage.
    const bool welded = gKolonOptionFlag == 0;
    if (!welded || dw < 10.0f) {
        const float h = PickDetailLength(d, dw);
        res.tieSideA = RoundToStep((D - 2.0f * c) * kPi, kRoundUp, 5.0f);
        res.tieSideB = h;
        res.tieLength = RoundToStep(
            res.tieSideA / static_cast<float>(n) * 2.0f + res.tieSideA + 2.0f * h, kRoundUp, 5.0f);
        res.tieCountPerLevel = 1;
        if (welded) {
            res.linkLength = res.tieLength;
            res.cageMainBars = 1;
        }
    } else {
        res.linkLength = RoundToStep((D - 2.0f * c) * kPi, kRoundUp, 5.0f);
        res.cageMainBars = 1;
    }
    // Offsets, lap, concrete, tie counts, classes.
    res.firstTieOffset = RoundToStep(std::max(20.0f, d), kRoundUp, 5.0f);
    res.lapLength = LapLength(d, arm.rs, gMaterials.Rb);
    res.concreteVolume = kPi * D * D / 4.0f * 1e-6f * res.length;
    TieCounts(res, arm, segments);
    res.mainClass = static_cast<int16_t>(arm.longClass - 1);
    res.tieClass = static_cast<int16_t>(arm.transClass - 1);
    res.barLength = res.length * 1000.0f + res.lapLength;
    // Masses: one piece of each bar, the cage, and the tallies of the column and the floor.
    const BeamAll before = beamAll;
    Tally tally{beamAll, res, arm, static_cast<int64_t>(g) * ProductUnifPer()};
    const float levels = static_cast<float>(res.tieCount1 + res.tieCount2 + res.tieCount3);
    res.mainBarMass = BarMass(d, res.barLength);
    tally.Long(d, static_cast<float>(n) * res.barLength);
    if (welded) {
        res.cageMass = static_cast<float>(n) * res.mainBarMass;
        // The hoop of a welded round cage weighs its own length (the hooks are part of it).
        res.linkMass = BarMass(dw, res.linkLength);
        tally.Trans(dw, levels * res.linkLength * static_cast<float>(res.cageMainBars));
        res.cageMass += levels * res.linkMass;
    } else {
        res.tieMass = BarMass(dw, res.tieLength);
        tally.Trans(dw, levels * res.tieLength * static_cast<float>(res.tieCountPerLevel));
    }
    // The cage or bars are registered.
    Finish(beamAll, before, arm, res, g);
}

namespace {

// What the steps of a rectangular column's design share. The main pair of faces carries the
// governing requirement; the fields of COLUMNRES are read and written by value, never through a
// reference into the packed record.
struct RectDesign {
    RectDesign(const KOLONARM& a, COLUMNRES& r, float smallest)
        : arm(a), res(r), number(r.number), dmin(smallest) {}

    const KOLONARM& arm;
    COLUMNRES& res;
    int number;
    float dmin;  // smallest longitudinal diameter

    bool alongY = false;                   // the main faces are those of width Hy
    float aMainReq = 0, aOtherReq = 0;     // required areas of the main and the other faces
    float wMain = 0, wOther = 0;           // full widths of the faces
    float bMain = 0, bOther = 0;           // count widths
    float gMain = 0, gOther = 0;           // shape widths
    float aMain = 0, aMid = 0, aSide = 0;  // area of one main, intermediate and side bar
    bool mergeMid = true;         // intermediate bars of the corner diameter become main bars
    float pMain = 0, pOther = 0;  // bar pitches along the main and the other faces
};

// Which pair of faces carries the governing requirement. Areas too small to choose either leave
// the faces of width Hx as the main ones.
void ChooseMainFaces(RectDesign& r, float as1, float as3) {
    const COLUMNRES& res = r.res;
    const float hx = res.hx, hy = res.hy;
    // Count widths and shape widths of the two pairs of faces.
    const float bx = hx - 2.0f * res.cover2, by = hy - 2.0f * res.cover1;
    const float gx = hx - 2.0f * res.cover1, gy = hy - 2.0f * res.cover2;
    r.res.isRound = 0;
    bool alongY = false;
    if (as1 > 0.001f && as3 > 0.001f)
        alongY = !(as1 / hx >= as3 / hy);
    else if (as3 > 0.001f && as1 <= 0.001f)
        alongY = true;
    r.alongY = alongY;
    r.aMainReq = alongY ? as3 : as1;
    r.aOtherReq = alongY ? as1 : as3;
    r.wMain = alongY ? hy : hx;
    r.wOther = alongY ? hx : hy;
    r.bMain = alongY ? by : bx;
    r.bOther = alongY ? bx : by;
    r.gMain = alongY ? gy : gx;
    r.gOther = alongY ? gx : gy;
}

// Main bars: the bar count of a main face grows until a listed bar carries its share, as long as
// the bars keep their clearance. False after the message.
bool MainBars(RectDesign& r) {
    int n = FaceBarCount(r.wMain, r.bMain);
    float d = 0, a = 0;
    for (;;) {
        const int picked = ShareBar(r.arm, r.aMainReq, n, d, a);
        if (r.bMain - static_cast<float>(n) * d < PickKolonClearance(d) || n > kMaxBarCount) {
            RaiseMessage(kMsgBarsDoNotFit, true, r.number, n, static_cast<double>(d));
            return false;
        }
        if (picked == 0) break;
        ++n;
    }
    r.res.mainCount = n;
    r.res.mainDiameter = d;
    r.aMain = a;
    return true;
}

// Intermediate bars of the main faces, of the smallest diameter, until the bars stand at most
// 400 mm apart (two at a time when the main count is odd).
void IntermediateBars(RectDesign& r) {
    COLUMNRES& res = r.res;
    res.midCount = 0;
    while ((r.bMain - res.mainDiameter) / static_cast<float>(res.mainCount + res.midCount - 1) >
           400.0f)
        res.midCount += (res.mainCount % 2 == 1) ? 2 : 1;
    if (res.midCount > 0) res.midDiameter = r.dmin;
}

// Side bars of the other faces for their requirement: the count grows until a listed bar (at
// least the smallest diameter) carries the face's share. False after the message.
bool RequiredSideBars(RectDesign& r) {
    int m = FaceBarCount(r.wOther, r.bOther);
    float ds = 0, a = 0;
    for (;;) {
        const int picked = ShareBar(r.arm, r.aOtherReq, m, ds, a);
        if (ds < r.dmin) {
            ds = r.dmin;
            break;
        }
        if (picked == 0) break;
        if (++m > kMaxBarCount) {
            RaiseMessage(kMsgBarsDoNotFit, true, r.number, m, static_cast<double>(ds));
            return false;
        }
    }
    r.res.sideDiameter = ds;
    r.aSide = a;
    r.res.sideCount = m - 2;
    return true;
}

// Steps a diameter down the list with its area while the face carries more than it needs
// (`sum` gives what it carries), keeping the last diameter that carries enough; never below the
// smallest diameter.
template <class Sum>
void StepDown(const RectDesign& r, float& dia, float& area, Sum sum, float need) {
    float keptArea = 0, keptDia = 0;
    for (int guard = 0; guard < kMaxBarCount; ++guard) {
        if (sum() > need) {
            if (std::fabs(dia - r.dmin) < 0.001f) return;
            keptArea = area;
            keptDia = dia;
            if (StepDownKolonDiameter(dia, 0, r.arm, area) != 0) return;
        } else {
            if (keptArea > 0.0001f) {
                area = keptArea;
                dia = keptDia;
            }
            return;
        }
    }
}

// The side bars stepped down while the other faces carry more than they need.
void StepDownSideBars(RectDesign& r) {
    float dia = r.res.sideDiameter;
    const float count = static_cast<float>(r.res.sideCount);
    StepDown(
        r, dia, r.aSide, [&] { return count * r.aSide + r.aMain; }, r.aOtherReq);
    r.res.sideDiameter = dia;
}

// A face gets one bar more at a time, each of the diameter its shortfall asks for where the
// catalogue has it, until its bars with the corner bars carry what it needs. False after the
// message.
bool AddBars(const RectDesign& r, int32_t& count, float& dia, float& area, float need) {
    for (int guard = 0; static_cast<float>(count) * area + r.aMain < need; ++guard) {
        if (guard > kMaxBarCount) {
            RaiseMessage(kMsgBarsDoNotFit, true, r.number, count, static_cast<double>(dia));
            return false;
        }
        float deficit = need - (static_cast<float>(count) * area + r.aMain);
        float dd = DiameterOfArea(deficit);
        if (PickKolonDiameter(dd, 0, r.arm, deficit) == 0) {
            area = deficit;
            dia = dd;
        }
        ++count;
    }
    return true;
}

// No bar is large enough for the corner: the corner takes the largest, and the side faces and
// the intermediate bars get more bars until they carry their requirement. False after the
// message.
bool CornerTooLarge(RectDesign& r, float dc) {
    COLUMNRES& res = r.res;
    res.mainDiameter = dc;
    int32_t sideCount = res.sideCount;
    float sideDiameter = res.sideDiameter;
    const bool sidesCarry = AddBars(r, sideCount, sideDiameter, r.aSide, r.aOtherReq);
    res.sideCount = sideCount;
    res.sideDiameter = sideDiameter;
    if (!sidesCarry) return false;
    if (res.midCount > 0) {
        float midDiameter = res.midDiameter;
        PickKolonDiameter(midDiameter, 2, r.arm, r.aMid);
        int32_t midCount = res.midCount;
        const bool midsCarry = AddBars(r, midCount, midDiameter, r.aMid, r.aMainReq);
        res.midCount = midCount;
        res.midDiameter = midDiameter;
        if (!midsCarry) return false;
    } else {
        r.aMid = 0;
    }
    if (r.alongY) StepDownSideBars(r);
    return true;
}

// The corner bar takes the corner diameter: the inner main bars become intermediate bars when
// the corner diameter differs, then the corner and the side bars are stepped down. The
// step-downs leave the intermediate bars out of the sums, so that the corner bars are never made
// thinner on their account.
void CornerTakesCornerDiameter(RectDesign& r, float dc) {
    COLUMNRES& res = r.res;
    if (dc < r.dmin) dc = r.dmin;
    // Area of one former inner main bar once it stands as an intermediate bar.
    float demotedArea = 0;
    if (static_cast<int>(res.mainDiameter) != static_cast<int>(dc)) {
        if (res.mainCount != 2) {
            res.midCount += res.mainCount - 2;
            res.mainCount = 2;
            if (res.midDiameter < 0.001f) res.midDiameter = res.mainDiameter;
            float dMid = res.midDiameter;
            PickKolonDiameter(dMid, 2, r.arm, demotedArea);
        }
        res.mainDiameter = dc;
    }
    float mainDiameter = res.mainDiameter;
    const float midCount = static_cast<float>(res.midCount);
    StepDown(
        r, mainDiameter, r.aMain, [&] { return midCount * r.aMid + r.aMain; }, r.aMainReq);
    res.mainDiameter = mainDiameter;
    StepDownSideBars(r);
    // The intermediate bars are real bars of their own diameter: their steel counts in the steel
    // ratio, which decides the tie spacing and the over-reinforcement warning.
    if (demotedArea > 0.0f) r.aMid = demotedArea;
}

// Bars of the other faces. Without a requirement: side bars of the smallest diameter at most
// 500 mm apart. With one: side bars for it, and the corner bar carries both faces' share.
// False after a message.
bool OtherFaceBars(RectDesign& r) {
    COLUMNRES& res = r.res;
    if (r.aOtherReq < 0.0001f) {
        res.sideCount = std::max(0, static_cast<int>((r.bOther - res.mainDiameter) * 0.002f));
        if (res.sideCount != 0) res.sideDiameter = r.dmin;
        r.mergeMid = r.alongY;
        return true;
    }
    if (!RequiredSideBars(r)) return false;
    float ac = r.aMain + r.aSide;
    float dc = DiameterOfArea(ac);
    const int cornerPicked = PickKolonDiameter(dc, 0, r.arm, ac);
    r.aMain = ac;
    if (cornerPicked != 0) return CornerTooLarge(r, dc);
    CornerTakesCornerDiameter(r, dc);
    return true;
}

// Intermediate bars of the corner diameter are main bars.
void MergeIntermediateBars(const RectDesign& r) {
    COLUMNRES& res = r.res;
    if (r.mergeMid && std::fabs(res.mainDiameter - res.midDiameter) < 0.001f) {
        res.mainCount += res.midCount;
        res.midCount = 0;
    }
}

// Steel ratio of the whole section, with the warning above 5 %.
void SteelRatio(const RectDesign& r) {
    COLUMNRES& res = r.res;
    res.steelRatio =
        (static_cast<float>(res.mainCount) * r.aMain + static_cast<float>(res.midCount) * r.aMid +
         static_cast<float>(res.sideCount) * r.aSide) *
        20000.0f / (res.hx * res.hy);
    if (res.steelRatio > 4.99999f)
        RaiseMessage(kMsgSteelRatio, false, r.number, static_cast<double>(res.steelRatio));
}

// Bar pitches along both pairs of faces, to the nearest 5.
void BarPitches(RectDesign& r) {
    COLUMNRES& res = r.res;
    r.pMain = RoundToStep(
        (r.gMain - res.mainDiameter) / static_cast<float>(res.mainCount + res.midCount - 1),
        kRoundNearest, 5.0f);
    r.pOther = RoundToStep(
        (r.gOther - res.mainDiameter) / static_cast<float>(res.sideCount + res.side2Count + 1),
        kRoundNearest, 5.0f);
    res.pitchX = r.alongY ? r.pOther : r.pMain;
    res.pitchY = r.alongY ? r.pMain : r.pOther;
    res.mainAlongY = r.alongY ? 1 : 0;
}

// Ties: the user's, or the weldable diameter with a pitch per zone from its transverse area
// (400 mm down to 150 in steps of 50, else the table's spacing). False after a message.
bool ChooseTies(const RectDesign& r, int segments, bool userTies) {
    COLUMNRES& res = r.res;
    const KOLONARM& arm = r.arm;
    if (!userTies) {
        if (arm.transDiamCount <= 0) {
            Error(kMsgNoTransDiameters, r.number);
            return false;
        }
        float dw = PickKolonWeldDiameter(res.mainDiameter);
        float unused = 0;
        PickKolonDiameter(dw, 1, arm, unused);
        res.tieDiameter = dw;
        float pitches[3] = {res.tiePitch1, res.tiePitch2, res.tiePitch3};
        for (int k = 0; k < segments; ++k) {
            const float asw = arm.segments[k].asw1;
            bool taken = false;
            float s = 0.40f;
            for (int trial = 0; trial < 6; ++trial, s -= 0.05f) {
                // Two legs per tie level over the pitch s carry ASW1 × s.
                const float area = asw * s / 2.0f;
                if (DiameterOfArea(area) - 0.05f < res.tieDiameter) {
                    pitches[k] = s * 1000.0f;
                    taken = true;
                    break;
                }
            }
            if (!taken) {
                pitches[k] = 0;
                PickKolonTieSpacing(res.mainDiameter, pitches[k], arm.rs, res.steelRatio,
                                    k == 0 ? 1 : 0, 0);
            }
        }
        res.tiePitch1 = pitches[0];
        res.tiePitch2 = pitches[1];
        res.tiePitch3 = pitches[2];
    }
    return PitchesKnown(res, segments);
}

// The bars of a welded cage, or the shapes of the ties of a tied column: the closed tie (one, or
// two round the side bars), the cross ties of more than two side bars, and the inner tie or the
// U ties of a face of five bars and more.
void CageBarsOrTieShapes(const RectDesign& r, float dw, bool welded) {
    COLUMNRES& res = r.res;
    if (welded) {
        res.cageMainBars = res.mainCount + res.midCount;
        res.cageSideBars = res.sideCount + res.side2Count;
        return;
    }
    const float gMain = r.gMain, gOther = r.gOther, pOther = r.pOther;
    const float h = PickDetailLength(res.mainDiameter, dw);
    if (res.sideCount < 2) {
        res.tieSideA = gOther + h;
        res.tieSideB = gMain;
        res.tieSideC = gOther;
        res.tieLength = 2.0f * (gOther + gMain + h);
        res.tieCountPerLevel = 1;
    } else {
        res.tieSideA = static_cast<float>(res.sideCount) * pOther + res.mainDiameter + h;
        res.tieSideC = static_cast<float>(res.sideCount) * pOther + res.mainDiameter;
        res.tieSideB = gMain;
        res.tieLength = 2.0f * res.tieSideB + res.tieSideA + h + res.tieSideC;
        res.tieCountPerLevel = 2;
    }
    const float hs = PickDetailLength(res.sideDiameter, dw);
    if (res.sideCount > 2) {
        res.crossTieSpan = gMain;
        res.crossTieLength = 2.0f * hs + gMain;
        res.crossTieHook = hs;
        res.crossTieCount = res.sideCount - 2;
    }
    // A face of five bars takes a diamond tie through its middle bars (one side bar) or two U
    // ties; a face of more bars the same with two straight parts e.
    const int perFace = res.mainCount + res.midCount;
    float halfDiagonal = res.innerTieHalfDiagonal;
    float uLeg = res.uTieLeg;
    if (perFace == 5) {
        if (res.sideCount == 1) {
            res.innerTieLength = CalcStirrupLength(gOther, gMain, hs, 0, halfDiagonal, 1);
            res.innerTieHalfDiagonal = halfDiagonal;
            res.innerTieLeg = res.innerTieHalfDiagonal + hs;
            res.innerTieCount = 1;
        } else if (res.sideCount > 1) {
            res.uTieLength = CalcUBarLength(res.pitchX + res.mainDiameter, gMain, hs, 0, uLeg, 1);
            res.uTieLeg = uLeg;
            res.uTieCount = 2;
        }
    } else if (perFace > 5) {
        const float e = gMain - 4.0f * r.pMain + res.mainDiameter;
        if (res.sideCount == 1) {
            res.innerTieLength = CalcStirrupLength(gOther, gMain, hs, e, halfDiagonal, 2);
            res.innerTieHalfDiagonal = halfDiagonal;
            res.innerTieStraight = e;
            res.innerTieLeg = res.innerTieHalfDiagonal + hs;
            res.innerTieCount = 1;
        } else if (res.sideCount > 1) {
            res.uTieStraight = e;
            res.uTieLength = CalcUBarLength(res.pitchY + res.mainDiameter, gMain, hs, e, uLeg, 2);
            res.uTieLeg = uLeg;
            res.uTieCount = 2;
        }
    }
}

// Offset of the first tie, lap, concrete, tie counts of the zones, the lengths of the cage's
// outer span, links and cross bars, the class slots and the bar length.
void LengthsAndCounts(const RectDesign& r, int segments, float dw) {
    COLUMNRES& res = r.res;
    res.firstTieOffset = RoundToStep(std::max(20.0f, res.mainDiameter), kRoundUp, 5.0f);
    res.lapLength = LapLength(res.mainDiameter, r.arm.rs, gMaterials.Rb);
    res.concreteVolume = res.hx / 1000.0f * res.hy / 1000.0f * res.length;
    TieCounts(res, r.arm, segments);
    res.outerAxisSpan = RoundToStep(r.bMain - res.mainDiameter, kRoundDown, 5.0f);
    res.linkLength = dw < 10.0f
                         ? r.bOther
                         : RoundToStep(r.bOther - res.mainDiameter + 40.0f, kRoundNearest, 5.0f);
    res.crossBarLength = RoundToStep(res.outerAxisSpan + 40.0f, kRoundNearest, 5.0f);
    res.mainClass = static_cast<int16_t>(r.arm.longClass - 1);
    res.tieClass = static_cast<int16_t>(r.arm.transClass - 1);
    res.barLength = res.length * 1000.0f + res.lapLength;
}

// Masses: one piece of each bar, the cage, and the tallies of the column and the floor.
void RectMasses(BeamAll& beamAll, const RectDesign& r, int g, float dw, bool welded) {
    COLUMNRES& res = r.res;
    Tally tally{beamAll, res, r.arm, static_cast<int64_t>(g) * ProductUnifPer()};
    const float levels = static_cast<float>(res.tieCount1 + res.tieCount2 + res.tieCount3);
    const float bar = res.barLength;
    res.mainBarMass = BarMass(res.mainDiameter, bar);
    if (welded) res.cageMass = static_cast<float>(res.mainCount) * res.mainBarMass;
    tally.Long(res.mainDiameter, static_cast<float>(res.mainCount) * bar * 2.0f);
    res.midBarMass = BarMass(res.midDiameter, bar);
    if (welded) res.cageMass += static_cast<float>(res.midCount) * res.midBarMass;
    tally.Long(res.midDiameter, static_cast<float>(res.midCount) * bar * 2.0f);
    if (welded) {
        res.crossBarMass = BarMass(dw, res.crossBarLength);
        res.cageMass += levels * res.crossBarMass;
        tally.Trans(dw, levels * res.crossBarLength * static_cast<float>(res.cageSideBars + 2));
    }
    res.sideBarMass = BarMass(res.sideDiameter, bar);
    tally.Long(res.sideDiameter, static_cast<float>(res.sideCount) * bar * 2.0f);
    if (welded) {
        const float linkBar = KolonLinkBarLength(res.mainDiameter, dw, res.linkLength);
        res.linkMass = BarMass(dw, linkBar);
        tally.Trans(dw, levels * linkBar * static_cast<float>(res.cageMainBars));
    } else {
        res.crossTieMass = BarMass(dw, res.crossTieLength);
        res.uTieMass = BarMass(dw, res.uTieLength);
        res.tieMass = BarMass(dw, res.tieLength);
        res.innerTieMass = BarMass(dw, res.innerTieLength);
        tally.Trans(dw, levels * res.crossTieLength * static_cast<float>(res.crossTieCount));
        tally.Trans(dw, levels * res.uTieLength * static_cast<float>(res.uTieCount));
        tally.Trans(dw, levels * res.tieLength * static_cast<float>(res.tieCountPerLevel));
        tally.Trans(dw, levels * res.innerTieLength * static_cast<float>(res.innerTieCount));
    }
}

// The rectangular part of the design, in the order of its steps; `userTies` tells whether the
// user gave the ties of the column.
void DesignKolonRect(BeamAll& beamAll, const KOLONARM& arm, int g, COLUMNRES& res, float as1,
                     float as3, float dmin, bool userTies) {
    const int segments = SegmentCount(arm);
    RectDesign r(arm, res, dmin);
    ChooseMainFaces(r, as1, as3);
    if (!MainBars(r)) return;
    IntermediateBars(r);
    if (!OtherFaceBars(r)) return;
    MergeIntermediateBars(r);
    SteelRatio(r);
    BarPitches(r);
    if (!ChooseTies(r, segments, userTies)) return;
    const float dw = res.tieDiameter;
    const bool welded = gKolonOptionFlag == 0;
    CageBarsOrTieShapes(r, dw, welded);
    LengthsAndCounts(r, segments, dw);
    const BeamAll before = beamAll;
    RectMasses(beamAll, r, g, dw, welded);
    Finish(beamAll, before, arm, res, g);
}

}  // namespace

float KolonLinkBarLength(float mainDiameter, float dw, float linkLength) {
    return dw < 10.0f ? 2.0f * PickDetailLength(mainDiameter, dw) + linkLength : linkLength;
}
