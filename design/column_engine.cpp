// Column design engine: longitudinal bars, ties, cages and the COLUMNRES record of each column.
#include "design/column_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/messages.h"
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
    return Rounded(lap, 2, 50.0f);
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

// The rectangular part of the design, steps 11 onward; `userTies` tells whether the user gave the
// ties of the column.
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
    // 1. Identical columns are designed once, by the first of them.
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
    // 2. Column number.
    if (number == 0) return Error(kMsgBadColumn, number);
    // 3. Smallest longitudinal diameter.
    if (arm.longDiamCount <= 0) return Error(kMsgNoLongDiameters, number);
    const float dmin = std::max<float>(arm.longDiam[0], 12.0f);
    // 4. Governing areas.
    const int segments = SegmentCount(arm);
    auto governing = [&](float UCHASTOK::*field) {
        for (int k = 0; k < segments; ++k)
            if (arm.segments[k].*field >= 0.0001f) return arm.segments[k].*field;
        return 0.0f;
    };
    const float as1 = governing(&UCHASTOK::as1);
    const float as3 = governing(&UCHASTOK::as3);
    if (as1 < 0.0001f) return Error(kMsgBadColumn, number);
    // 5. Segment lengths given and the largest tie pitch.
    int withLength = 0;
    for (int k = 0; k < segments; ++k) {
        if (arm.segments[k].length > 0.0001f) ++withLength;
        if (arm.segments[k].sw > 50.0f) {
            RaiseMessage(kMsgTiePitchTooLarge, true, number, k + 1);
            return;
        }
    }
    // 6. Ties given by the user.
    KOLONARM work = arm;
    const UCHASTOK* sg = arm.segments;
    const bool userTies = sg[0].dw > 0.0001f && sg[0].sw > 0.0001f;
    if (userTies) {
        res.tieDiameter = sg[0].dw;
        res.tiePitch1 = sg[0].sw * 10.0f;
        res.tiePitch2 = sg[1].sw < 0.0001f ? sg[0].sw * 10.0f : sg[1].sw * 10.0f;
        if (segments == 3) res.tiePitch3 = sg[2].sw < 0.0001f ? res.tiePitch2 : sg[2].sw * 10.0f;
    }
    // 7. Two segments without a length cannot be completed.
    if (segments - withLength == 2) return Error(kMsgSegmentsWithoutLength, number);
    // 8. Geometry from the first working column of this number.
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
                    res.beamHeight = std::max(res.beamHeight, balka[b].h);
        }
        break;
    }
    if (res.beamHeight < 0.0001f) res.beamHeight = res.slabThickness;
    // 9. Segment lengths: a missing one is what the others leave of the column's length.
    float* len[3] = {&work.segments[0].length, &work.segments[1].length, &work.segments[2].length};
    if (segments == 2) work.segments[2].length = 0.0f;
    const float lk = col->length;
    if (withLength < segments) {
        for (int k = 0; k < segments; ++k) {
            if (*len[k] > 0.0001f) continue;
            float rest = lk;
            for (int j = 0; j < 3; ++j)
                if (j != k) rest -= *len[j];
            *len[k] = rest;
            if (rest <= 0.0001f) return Error(kMsgLengthsDoNotAddUp, number);
        }
    } else if (std::fabs(lk - (*len[0] + *len[1] + *len[2])) > 0.001f) {
        return Error(kMsgLengthsDoNotAddUp, number);
    }
    if (!(gMaterials.Rb > 0.0f)) return Error(kMsgNoConcreteStrength, number);
    // 10. Round columns.
    if (res.hy < 0.0001f) return DesignKolonRound(beamAll, work, g, res, as1, dmin);
    DesignKolonRect(beamAll, work, g, res, as1, as3, dmin, userTies);
}

void DesignKolonRound(BeamAll& beamAll, const KOLONARM& arm, int g, COLUMNRES& res, float as1,
                      float dmin) {
    const int number = res.number;
    const int segments = SegmentCount(arm);
    const float D = res.hx;
    const float c = res.cover1;
    // R1. Bar count and diameter.
    int n = 8;
    float d = 0, a = 0;
    for (;;) {
        a = as1 / static_cast<float>(n);
        d = DiameterOfArea(a);
        if (PickKolonDiameter(d, 0, arm, a) == 0) break;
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
    // R2, R3. The bars fit on the circle.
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
    // R4. Steel ratio of the circular section.
    res.isRound = 1;
    res.steelRatio = static_cast<float>(n) * aMain * 40000.0f / (kPi * D * D);
    if (res.steelRatio > 4.99999f)
        RaiseMessage(kMsgSteelRatio, false, number, static_cast<double>(res.steelRatio));
    // R5. Ties (the user's ties are not used for a round column).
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
    // R6. Hoop.
    const bool welded = gKolonOptionFlag == 0;
    if (!welded || dw < 10.0f) {
        const float h = PickDetailLength(d, dw);
        res.tieSideA = Rounded((D - 2.0f * c) * kPi, 2, 5.0f);
        res.tieSideB = h;
        res.tieLength =
            Rounded(res.tieSideA / static_cast<float>(n) * 2.0f + res.tieSideA + 2.0f * h, 2, 5.0f);
        res.tieCountPerLevel = 1;
        if (welded) {
            res.linkLength = res.tieLength;
            res.cageMainBars = 1;
        }
    } else {
        res.linkLength = Rounded((D - 2.0f * c) * kPi, 2, 5.0f);
        res.cageMainBars = 1;
    }
    // R7. Offsets, lap, concrete, tie counts, classes.
    res.firstTieOffset = Rounded(std::max(20.0f, d), 2, 5.0f);
    res.lapLength = LapLength(d, arm.rs, gMaterials.Rb);
    res.concreteVolume = kPi * D * D / 4.0f * 1e-6f * res.length;
    TieCounts(res, arm, segments);
    res.mainClass = static_cast<int16_t>(arm.longClass - 1);
    res.tieClass = static_cast<int16_t>(arm.transClass - 1);
    res.barLength = res.length * 1000.0f + res.lapLength;
    // R8. Masses.
    const BeamAll before = beamAll;
    Tally tally{beamAll, res, arm, static_cast<int64_t>(g) * ProductUnifPer()};
    const float levels = static_cast<float>(res.tieCount1 + res.tieCount2 + res.tieCount3);
    res.mainBarMass = BarMassPerMm(d) * res.barLength;
    tally.Long(d, static_cast<float>(n) * res.barLength);
    if (welded) {
        res.cageMass = static_cast<float>(n) * res.mainBarMass;
        // The hoop of a welded round cage weighs its own length (the hooks are part of it).
        res.linkMass = BarMassPerMm(dw) * res.linkLength;
        tally.Trans(dw, levels * res.linkLength * static_cast<float>(res.cageMainBars));
        res.cageMass += levels * res.linkMass;
    } else {
        res.tieMass = BarMassPerMm(dw) * res.tieLength;
        tally.Trans(dw, levels * res.tieLength * static_cast<float>(res.tieCountPerLevel));
    }
    // R9.
    Finish(beamAll, before, arm, res, g);
}

namespace {

void DesignKolonRect(BeamAll& beamAll, const KOLONARM& arm, int g, COLUMNRES& res, float as1,
                     float as3, float dmin, bool userTies) {
    const int number = res.number;
    const int segments = SegmentCount(arm);
    const float hx = res.hx, hy = res.hy;
    // Count widths and shape widths of the two pairs of faces.
    const float bx = hx - 2.0f * res.cover2, by = hy - 2.0f * res.cover1;
    const float gx = hx - 2.0f * res.cover1, gy = hy - 2.0f * res.cover2;
    // 11. Which pair of faces carries the governing requirement. Areas too small to choose
    // either leave the faces of width Hx as the main ones.
    res.isRound = 0;
    bool alongY = false;
    if (as1 > 0.001f && as3 > 0.001f)
        alongY = !(as1 / hx >= as3 / hy);
    else if (as3 > 0.001f && as1 <= 0.001f)
        alongY = true;
    const float aMainReq = alongY ? as3 : as1, aOtherReq = alongY ? as1 : as3;
    const float wMain = alongY ? hy : hx, wOther = alongY ? hx : hy;
    const float bMain = alongY ? by : bx, bOther = alongY ? bx : by;
    const float gMain = alongY ? gy : gx, gOther = alongY ? gx : gy;
    // 13. Main bars.
    int n = FaceBarCount(wMain, bMain);
    float d = 0, a = 0;
    for (;;) {
        a = aMainReq / static_cast<float>(n);
        d = DiameterOfArea(a);
        const int picked = PickKolonDiameter(d, 0, arm, a);
        if (bMain - static_cast<float>(n) * d < PickKolonClearance(d) || n > kMaxBarCount) {
            RaiseMessage(kMsgBarsDoNotFit, true, number, n, static_cast<double>(d));
            return;
        }
        if (picked == 0) break;
        ++n;
    }
    res.mainCount = n;
    res.mainDiameter = d;
    float aMain = a;
    // 14. Intermediate bars of the main faces.
    res.midCount = 0;
    while ((bMain - res.mainDiameter) / static_cast<float>(res.mainCount + res.midCount - 1) >
           400.0f)
        res.midCount += (res.mainCount % 2 == 1) ? 2 : 1;
    if (res.midCount > 0) res.midDiameter = dmin;
    float aMid = 0, aSide = 0;
    bool mergeMid = true;
    if (aOtherReq < 0.0001f) {
        // 15. Other faces without requirement.
        res.sideCount = std::max(0, static_cast<int>((bOther - res.mainDiameter) * 0.002f));
        if (res.sideCount != 0) res.sideDiameter = dmin;
        mergeMid = alongY;
    } else {
        // 16. Other faces with requirement.
        int m = FaceBarCount(wOther, bOther);
        float ds = 0;
        for (;;) {
            a = aOtherReq / static_cast<float>(m);
            ds = DiameterOfArea(a);
            const int picked = PickKolonDiameter(ds, 0, arm, a);
            if (ds < dmin) {
                ds = dmin;
                break;
            }
            if (picked == 0) break;
            if (++m > kMaxBarCount) {
                RaiseMessage(kMsgBarsDoNotFit, true, number, m, static_cast<double>(ds));
                return;
            }
        }
        res.sideDiameter = ds;
        aSide = a;
        res.sideCount = m - 2;
        // 17. Corner bar carries both faces' share.
        float ac = aMain + aSide;
        float dc = DiameterOfArea(ac);
        const int cornerPicked = PickKolonDiameter(dc, 0, arm, ac);
        aMain = ac;
        // Step-down of a diameter with its area while the face has more than it needs.
        auto stepDown = [&](float& dia, float& area, auto sum, float need) {
            float keptArea = 0, keptDia = 0;
            for (int guard = 0; guard < kMaxBarCount; ++guard) {
                if (sum() > need) {
                    if (std::fabs(dia - dmin) < 0.001f) return;
                    keptArea = area;
                    keptDia = dia;
                    if (StepDownKolonDiameter(dia, 0, arm, area) != 0) return;
                } else {
                    if (keptArea > 0.0001f) {
                        area = keptArea;
                        dia = keptDia;
                    }
                    return;
                }
            }
        };
        auto sideStepDown = [&] {
            stepDown(
                res.sideDiameter, aSide,
                [&] { return static_cast<float>(res.sideCount) * aSide + aMain; }, aOtherReq);
        };
        if (cornerPicked != 0) {
            // 18. No bar is large enough for the corner: the faces get more bars.
            res.mainDiameter = dc;
            // A face gets one bar more at a time, each of the diameter its shortfall asks for
            // where the catalogue has it, until its bars with the corner bars carry what it needs.
            auto addBars = [&](int32_t& count, float& dia, float& area, float need) {
                for (int guard = 0; static_cast<float>(count) * area + aMain < need; ++guard) {
                    if (guard > kMaxBarCount) {
                        RaiseMessage(kMsgBarsDoNotFit, true, number, count,
                                     static_cast<double>(dia));
                        return false;
                    }
                    float deficit = need - (static_cast<float>(count) * area + aMain);
                    float dd = DiameterOfArea(deficit);
                    if (PickKolonDiameter(dd, 0, arm, deficit) == 0) {
                        area = deficit;
                        dia = dd;
                    }
                    ++count;
                }
                return true;
            };
            if (!addBars(res.sideCount, res.sideDiameter, aSide, aOtherReq)) return;
            if (res.midCount > 0) {
                PickKolonDiameter(res.midDiameter, 2, arm, aMid);
                if (!addBars(res.midCount, res.midDiameter, aMid, aMainReq)) return;
            } else {
                aMid = 0;
            }
            if (alongY) sideStepDown();
        } else {
            // 19. The corner bar takes the corner diameter.
            if (dc < dmin) dc = dmin;
            // Area of one former inner main bar once it stands as an intermediate bar.
            float demotedArea = 0;
            if (static_cast<int>(res.mainDiameter) != static_cast<int>(dc)) {
                if (res.mainCount != 2) {
                    res.midCount += res.mainCount - 2;
                    res.mainCount = 2;
                    if (res.midDiameter < 0.001f) res.midDiameter = res.mainDiameter;
                    float dMid = res.midDiameter;
                    PickKolonDiameter(dMid, 2, arm, demotedArea);
                }
                res.mainDiameter = dc;
            }
            // The step-downs leave the intermediate bars out of the sums, so that the corner bars
            // are never made thinner on their account.
            stepDown(
                res.mainDiameter, aMain,
                [&] { return static_cast<float>(res.midCount) * aMid + aMain; }, aMainReq);
            sideStepDown();
            // The intermediate bars are real bars of their own diameter: their steel counts in the
            // steel ratio, which decides the tie spacing and the over-reinforcement warning.
            if (demotedArea > 0.0f) aMid = demotedArea;
        }
    }
    // 20. Intermediate bars of the corner diameter are main bars.
    if (mergeMid && std::fabs(res.mainDiameter - res.midDiameter) < 0.001f) {
        res.mainCount += res.midCount;
        res.midCount = 0;
    }
    // 21. Steel ratio of the whole section.
    res.steelRatio =
        (static_cast<float>(res.mainCount) * aMain + static_cast<float>(res.midCount) * aMid +
         static_cast<float>(res.sideCount) * aSide) *
        20000.0f / (hx * hy);
    if (res.steelRatio > 4.99999f)
        RaiseMessage(kMsgSteelRatio, false, number, static_cast<double>(res.steelRatio));
    // 22. Bar pitches along both pairs of faces.
    const float pMain = Rounded(
        (gMain - res.mainDiameter) / static_cast<float>(res.mainCount + res.midCount - 1), 1, 5.0f);
    const float pOther = Rounded(
        (gOther - res.mainDiameter) / static_cast<float>(res.sideCount + res.side2Count + 1), 1,
        5.0f);
    res.pitchX = alongY ? pOther : pMain;
    res.pitchY = alongY ? pMain : pOther;
    res.mainAlongY = alongY ? 1 : 0;
    // 23-25. Ties: the user's, or the weldable diameter with pitches from the transverse area.
    if (!userTies) {
        if (arm.transDiamCount <= 0) return Error(kMsgNoTransDiameters, number);
        float dw = PickKolonWeldDiameter(res.mainDiameter);
        float unused = 0;
        PickKolonDiameter(dw, 1, arm, unused);
        res.tieDiameter = dw;
        float* pitches[3] = {&res.tiePitch1, &res.tiePitch2, &res.tiePitch3};
        for (int k = 0; k < segments; ++k) {
            const float asw = arm.segments[k].asw1;
            bool taken = false;
            float s = 0.40f;
            for (int trial = 0; trial < 6; ++trial, s -= 0.05f) {
                // Two legs per tie level over the pitch s carry ASW1 × s.
                const float area = asw * s / 2.0f;
                if (DiameterOfArea(area) - 0.05f < res.tieDiameter) {
                    *pitches[k] = s * 1000.0f;
                    taken = true;
                    break;
                }
            }
            if (!taken) {
                *pitches[k] = 0;
                PickKolonTieSpacing(res.mainDiameter, *pitches[k], arm.rs, res.steelRatio,
                                    k == 0 ? 1 : 0, 0);
            }
        }
    }
    if (!PitchesKnown(res, segments)) return;
    const float dw = res.tieDiameter;
    const bool welded = gKolonOptionFlag == 0;
    // 26, 27. Cage bars or tie shapes.
    if (welded) {
        res.cageMainBars = res.mainCount + res.midCount;
        res.cageSideBars = res.sideCount + res.side2Count;
    } else {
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
        const int perFace = res.mainCount + res.midCount;
        if (perFace == 5) {
            if (res.sideCount == 1) {
                res.innerTieLength =
                    CalcStirrupLength(gOther, gMain, hs, 0, res.innerTieHalfDiagonal, 1);
                res.innerTieLeg = res.innerTieHalfDiagonal + hs;
                res.innerTieCount = 1;
            } else if (res.sideCount > 1) {
                res.uTieLength =
                    CalcUBarLength(res.pitchX + res.mainDiameter, gMain, hs, 0, res.uTieLeg, 1);
                res.uTieCount = 2;
            }
        } else if (perFace > 5) {
            const float e = gMain - 4.0f * pMain + res.mainDiameter;
            if (res.sideCount == 1) {
                res.innerTieLength =
                    CalcStirrupLength(gOther, gMain, hs, e, res.innerTieHalfDiagonal, 2);
                res.innerTieStraight = e;
                res.innerTieLeg = res.innerTieHalfDiagonal + hs;
                res.innerTieCount = 1;
            } else if (res.sideCount > 1) {
                res.uTieStraight = e;
                res.uTieLength =
                    CalcUBarLength(res.pitchY + res.mainDiameter, gMain, hs, e, res.uTieLeg, 2);
                res.uTieCount = 2;
            }
        }
    }
    // 28-33. Offsets, lap, concrete, tie counts, cage lengths, classes.
    res.firstTieOffset = Rounded(std::max(20.0f, res.mainDiameter), 2, 5.0f);
    res.lapLength = LapLength(res.mainDiameter, arm.rs, gMaterials.Rb);
    res.concreteVolume = hx / 1000.0f * hy / 1000.0f * res.length;
    TieCounts(res, arm, segments);
    res.outerAxisSpan = Rounded(bMain - res.mainDiameter, 0, 5.0f);
    res.linkLength = dw < 10.0f ? bOther : Rounded(bOther - res.mainDiameter + 40.0f, 1, 5.0f);
    res.crossBarLength = Rounded(res.outerAxisSpan + 40.0f, 1, 5.0f);
    res.mainClass = static_cast<int16_t>(arm.longClass - 1);
    res.tieClass = static_cast<int16_t>(arm.transClass - 1);
    res.barLength = res.length * 1000.0f + res.lapLength;
    // 34. Masses: one piece of each bar, the cage, and the tallies of the column and the floor.
    const BeamAll before = beamAll;
    Tally tally{beamAll, res, arm, static_cast<int64_t>(g) * ProductUnifPer()};
    const float levels = static_cast<float>(res.tieCount1 + res.tieCount2 + res.tieCount3);
    const float bar = res.barLength;
    res.mainBarMass = BarMassPerMm(res.mainDiameter) * bar;
    if (welded) res.cageMass = static_cast<float>(res.mainCount) * res.mainBarMass;
    tally.Long(res.mainDiameter, static_cast<float>(res.mainCount) * bar * 2.0f);
    res.midBarMass = BarMassPerMm(res.midDiameter) * bar;
    if (welded) res.cageMass += static_cast<float>(res.midCount) * res.midBarMass;
    tally.Long(res.midDiameter, static_cast<float>(res.midCount) * bar * 2.0f);
    if (welded) {
        res.crossBarMass = BarMassPerMm(dw) * res.crossBarLength;
        res.cageMass += levels * res.crossBarMass;
        tally.Trans(dw, levels * res.crossBarLength * static_cast<float>(res.cageSideBars + 2));
    }
    res.sideBarMass = BarMassPerMm(res.sideDiameter) * bar;
    tally.Long(res.sideDiameter, static_cast<float>(res.sideCount) * bar * 2.0f);
    if (welded) {
        const float linkBar = dw < 10.0f
                                  ? 2.0f * PickDetailLength(res.mainDiameter, dw) + res.linkLength
                                  : res.linkLength;
        res.linkMass = BarMassPerMm(dw) * linkBar;
        tally.Trans(dw, levels * linkBar * static_cast<float>(res.cageMainBars));
    } else {
        const float m = BarMassPerMm(dw);
        res.crossTieMass = m * res.crossTieLength;
        res.uTieMass = m * res.uTieLength;
        res.tieMass = m * res.tieLength;
        res.innerTieMass = m * res.innerTieLength;
        tally.Trans(dw, levels * res.crossTieLength * static_cast<float>(res.crossTieCount));
        tally.Trans(dw, levels * res.uTieLength * static_cast<float>(res.uTieCount));
        tally.Trans(dw, levels * res.tieLength * static_cast<float>(res.tieCountPerLevel));
        tally.Trans(dw, levels * res.innerTieLength * static_cast<float>(res.innerTieCount));
    }
    // 35.
    Finish(beamAll, before, arm, res, g);
}

}  // namespace
