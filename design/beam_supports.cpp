// Support cages of a beam: end and inner support cages, joining bars, joined cages of short spans.
#include "design/beam_supports.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/messages.h"
#include "core/rounding.h"
#include "design/beam_engine.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/products.h"
#include "records/input_records.h"
#include "records/results_file.h"

namespace beamrules {

float Round(float value, int mode, float step) {
    RoundToStep(&value, mode, step);
    return value;
}

float Overhang(float value) { return value < 20.0f ? 20.0f : Round(value, kRoundNearest, 5.0f); }

bool Fits(float e, float d) { return (e >= 30.0f && d < 30.0f) || (e >= d && d >= 30.0f); }

float Anchorage(float omega, float rs, float d, float floor) {
    const float byStrength = (omega * rs / gMaterials.Rb + 11.0f) * d;
    return std::max({byStrength, 20.0f * d, floor});
}

float EndZonePitch(float h) {
    const float s = h > 450.0f ? std::min(h / 3.0f, 500.0f) : std::min(h / 2.0f, 150.0f);
    return Round(s, kRoundDown, 50.0f);
}

int32_t Trunc(float value) {
    if (!(value == value)) return 0;
    if (value >= 2.0e9f) return 2000000000;
    if (value <= -2.0e9f) return -2000000000;
    return static_cast<int32_t>(value);
}

float BarMass(float d, float length) { return BarMassPerMm(d) * length; }

void Book(BeamAll* totals, int slot, float d, float length) {
    if (totals == nullptr || slot < 0 || slot >= 8) return;
    BookFloorMass(totals->diaCount[slot], totals->dia[slot], totals->mass[slot], d, length);
}

bool IsPlainBar(const char* classText) { return std::strcmp(classText, "A-I") == 0; }

bool Pick(float& d, int mode, const BALKAARM& arm) { return PickBalkaDiameter(d, mode, arm) == 0; }

float LargestDiameter(int mode, const BALKAARM& arm) {
    const int count = mode == 0 ? arm.longDiamCount : arm.transDiamCount;
    if (count <= 0 || count > 25) return 0.0f;
    return mode == 0 ? arm.longDiam[count - 1] : arm.transDiam[count - 1];
}

float LargestArea(int mode, const BALKAARM& arm) {
    const int count = mode == 0 ? arm.longDiamCount : arm.transDiamCount;
    if (count <= 0 || count > 25) return 0.0f;
    return mode == 0 ? arm.longArea[count - 1] : arm.transArea[count - 1];
}

bool StoreCount(int16_t& field, int32_t count, int beamNumber, int node) {
    if (count > 32767 || count < -32768) {
        RaiseMessage(kMsgCountOverflow, true, beamNumber, node, static_cast<int>(count));
        return false;
    }
    field = static_cast<int16_t>(count);
    return true;
}

}  // namespace beamrules

using namespace beamrules;

namespace {

constexpr float kMinCageRoom = 0.0001f;

// What every support designer needs of the beam.
struct SupportContext {
    BeamAll* totals;
    const BALKAARM* arm;
    int16_t classL;
    int16_t classT;
    float factor;  // identical beams x UnifPer: the multiplier of the floor totals
    float omega;
    int number;
    int node;
    bool plain;  // longitudinal bars of class A-I
};

int Segments(const BALKAARM& arm) { return std::clamp<int>(arm.segments, 1, 10); }

// Support width and offset of the face centre: a crossing beam or wall, or a column.
void SupportWidth(const BEAMSUPPORT& s, float& sw, float& so) {
    sw = 0.0f;
    so = 0.0f;
    if (s.kind == 1 || s.kind == 2) {
        sw = s.crossWidth;
        so = s.crossOffset;
    } else if (s.kind == 3) {
        sw = s.columnSize;
        so = s.columnOffset;
    }
}

void RaiseTopBarsError(const SupportContext& cx, float aTop, int spanCages, float spanTopD,
                       int bars, float d) {
    RaiseMessage(10006, true, cx.number, cx.node, "AS2", static_cast<double>(aTop), spanCages,
                 static_cast<double>(spanTopD), bars, static_cast<double>(d));
}

// Top bars of flat support cages (beam carrying crossing beams): c cages of nb bars beside the
// K span cages. False after the error message.
bool FlatTopBars(const SupportContext& cx, bool inner, float aTop, const BEAMSPAN& span, int& nbOut,
                 float& dOut, int& cOut) {
    const BALKAARM& arm = *cx.arm;
    const int k = span.cageCount;
    const float room = span.b - 2.0f * arm.cover3;
    const float dMax = gBalkaMaxDiameter;
    float d = 0.0f;
    int c = 2;
    for (; c <= kMaxCount; c += (k % 2 != 0) ? 2 : 1) {
        const float ac = aTop / c;
        for (int nb = 1; nb <= 2; ++nb) {
            const float dCalc = 20.0f * std::sqrt(ac / (nb * kPi));
            d = dCalc;
            bool missed = !Pick(d, 0, arm);
            if (!(dCalc <= dMax)) continue;
            if (gD12 != 0 && d < 12.0f) {
                d = 12.0f;
                missed = !Pick(d, 0, arm);
            }
            const float e = (room - c * d - k * span.topDiameter) / (k + c - 1);
            if (Fits(e, d)) {
                if (!missed || d >= dCalc || (inner && nb == 2)) {
                    nbOut = nb;
                    dOut = d;
                    cOut = c;
                    return true;
                }
                continue;
            }
            if (nb == 2) {
                RaiseTopBarsError(cx, aTop, k, span.topDiameter, c, d);
                return false;
            }
        }
    }
    RaiseTopBarsError(cx, aTop, k, span.topDiameter, c, d);
    return false;
}

// Transverse diameter weldable to the top bars, taken from the beam's transverse list.
float SupportStirrupDiameter(const SupportContext& cx, float d, bool warn) {
    float dw = 0.0f;
    PickWeldDiameter(d, dw);
    if (!Pick(dw, 1, *cx.arm) && warn) {
        RaiseMessage(10087, false, cx.number, cx.node, static_cast<double>(dw));
    }
    return dw;
}

// Leg of a wide-cage transverse bar: its anchorage, within the section height, to 10.
float WideStirrupLeg(const SupportContext& cx, float h, float dw) {
    const BALKAARM& arm = *cx.arm;
    float leg = Anchorage(cx.omega, arm.rsw, dw, 300.0f);
    if (leg + arm.cover1 + arm.cover2 > h) leg = h - arm.cover1 - arm.cover2;
    return Round(leg, kRoundNearest, 10.0f);
}

// Diameter of the joining bars from the computed one: listed, at least half the bottom bar and
// 10 mm. A list too short for it keeps its largest diameter (never a smaller one than the list
// could give) and gives warning 10089.
float JoinDiameter(const SupportContext& cx, float dj, float d1) {
    float p = dj;
    bool lowered = !Pick(p, 0, *cx.arm);
    if (p < d1 / 2.0f || p < 10.0f) {
        p = std::max({p, d1 / 2.0f, 10.0f});
        const float wanted = p;
        Pick(p, 0, *cx.arm);
        lowered = lowered || p < wanted;
    }
    if (lowered) RaiseMessage(10089, false, cx.number, cx.node, static_cast<double>(p));
    return p;
}

// First (last == false) or last support of the beam: cage, joining bars and their steel.
int32_t DesignEndSupport(const SupportContext& cx, bool last, const BEAMSPAN& span, BEAMSUPPORT* s,
                         const PROLET& p, float a1) {
    const BALKAARM& arm = *cx.arm;
    const int n = Segments(arm);
    const int pt = last ? n - 1 : 0;
    const float aTop = std::max(p.as2[pt], a1 / 4.0f);
    const float aBot = p.as1[pt];
    const int k = span.cageCount;
    const float d1 = span.bottomDiameter;
    const bool flat = span.beamKind == 1;
    const float h = span.h;
    const float b = span.b;
    float sw, so;
    SupportWidth(*s, sw, so);
    const float dMax = gBalkaMaxDiameter;

    // 1. Top bars.
    int bars = 0;
    float d = 0.0f;
    int cages = 0;
    if (flat) {
        if (!FlatTopBars(cx, false, aTop, span, bars, d, cages)) return 1;
    } else {
        int c = 2;
        float dCalc = 0.0f;
        for (;; ++c) {
            dCalc = 20.0f * std::sqrt((aTop / c) / kPi);
            d = dCalc;
            Pick(d, 0, arm);
            if (dCalc <= dMax) break;
            if (c >= kMaxCount) {
                RaiseTopBarsError(cx, aTop, k, span.topDiameter, c, d);
                return 1;
            }
        }
        if (gD12 != 0 && d < 12.0f) {
            d = 12.0f;
            Pick(d, 0, arm);
        }
        const float room = b - 2.0f * arm.cover3;
        float e;
        if (k == c) {
            e = room - std::max(k * span.topDiameter / (k - 1), c * d / (c - 1));
        } else if (k < c) {
            e = (room - c * d) / (c - 1);
        } else {
            e = (room - k * span.topDiameter) / (k - 1);
        }
        if (!(k == 1 && c == 2) && !Fits(e, d)) {
            RaiseTopBarsError(cx, aTop, k, span.topDiameter, c, d);
            return 1;
        }
        bars = c;
        cages = 1;
    }
    if (!StoreCount(s->topBars, bars, cx.number, cx.node)) return 1;
    if (!StoreCount(s->cages, cages, cx.number, cx.node)) return 1;
    s->topDiameter = d;

    // 2. Transverse bars.
    s->stirrupDiameter = SupportStirrupDiameter(cx, d, true);
    const float dw = s->stirrupDiameter;

    // 3. Anchorage and zone.
    const float la = Anchorage(cx.omega, arm.rs, d, 250.0f);
    float lz = span.clearSpan * (flat ? 1.0f / 3.0f : 1.0f / 6.0f);

    // 4. Face.
    const float fa = last ? sw / 2.0f - so : sw / 2.0f + so;
    const float far = last ? sw / 2.0f + so : sw / 2.0f - so;
    if (last) {
        s->faceBefore = fa;
    } else {
        s->faceAfter = fa;
    }

    float spanReach = 0.0f;
    float outerReach = 0.0f;
    if (flat) {
        // 5. Flat support cage.
        const float s0 = EndZonePitch(h);
        if (s0 < 50.0f) {
            RaiseMessage(kMsgBadBeam, true, cx.number);
            return 1;
        }
        float db = std::max(20.0f * std::sqrt(aBot / (cages * kPi)), d1 / 2.0f);
        if (!Pick(db, 0, arm)) {
            RaiseMessage(10073, false, cx.number, cx.node, static_cast<double>(db),
                         static_cast<double>(LargestArea(0, arm)),
                         static_cast<double>(aBot / cages));
        }
        s->bottomDiameter = db;
        s->anchorage = Round(la + 50.0f, kRoundNearest, 5.0f);
        s->stirrupOverhang = Overhang(d / 2.0f + dw);
        lz = std::max(lz, 100.0f);
        int32_t count = std::max(Trunc((lz - 50.0f) / s0), 1);
        float pitch = 0.0f;
        for (; count <= kMaxCount; ++count) {
            pitch = std::min(Round(lz / count, kRoundUp, 50.0f), s0);
            if (count * pitch >= lz) break;
        }
        if (!StoreCount(s->stirrups, count, cx.number, cx.node)) return 1;
        s->stirrupPitch = pitch;
        const float p1 = Round(d / 2.0f + arm.cover1, kRoundUp, 5.0f);
        const float p2 = Round(d / 2.0f + arm.cover2, kRoundUp, 5.0f);
        s->axisDistance = h - p1 - p2;
        s->stirrupLength = 2.0f * s->stirrupOverhang + s->axisDistance;
        if (s->topBars == 2) {
            const float d2 = span.topDiameter;
            s->pairPitch = Round(std::max(2.0f * d2, d2 + 20.0f), kRoundNearest, 5.0f);
        }
        const float ext = s->stirrups * s->stirrupPitch + s->stirrupOverhang;
        if (sw - 30.0f >= s->anchorage - 50.0f) {
            s->cageLength = s->anchorage + ext;
            spanReach = ext + fa + 50.0f;
            outerReach = s->cageLength - spanReach;
        } else {
            s->supportDepth = Round(sw + 20.0f, kRoundNearest, 5.0f);
            float reach = std::min(s->anchorage - s->supportDepth, arm.cover1 + span.axisDistance);
            if (reach > 0.0001f && reach < 100.0f) reach = 100.0f;
            s->bottomReach = reach;
            spanReach = ext + 50.0f + fa;
            outerReach = s->supportDepth - 50.0f - fa;
            s->cageLength = spanReach + outerReach;
        }
        const float lb = (cx.omega * arm.rs / gMaterials.Rb + 11.0f) * db;
        if (sw - 30.0f >= lb + 50.0f) {
            s->bottomLength = Round(lb + ext + 50.0f, kRoundNearest, 5.0f);
            s->bottomExtra = 0.0f;
        } else {
            s->bottomLength = Round(sw + ext + 50.0f - 30.0f, kRoundNearest, 5.0f);
            float extra = Round(lb + 50.0f - (sw - 30.0f), kRoundNearest, 5.0f);
            if (extra > 0.0001f && extra < 100.0f) extra = 100.0f;
            s->bottomExtra = extra;
        }
    } else {
        // 6. Wide support cage.
        const float x = d > 18.0f ? 5.0f * d : 0.0f;
        const float ck = sw - 30.0f - x;
        float anchorage = Round(la - ck + 50.0f, kRoundNearest, 5.0f);
        lz = std::max(span.clearSpan / 6.0f + ck, 500.0f);
        const int32_t count = Trunc((lz - 400.0f) / 600.0f + 1.0f);
        if (!StoreCount(s->stirrups, count, cx.number, cx.node)) return 1;
        s->stirrupPitch = std::min(Round((lz - 400.0f) / count, kRoundNearest, 50.0f), 600.0f);
        s->stirrupOverhang = Overhang(d / 2.0f + dw);
        s->stirrupWidth = b - 2.0f * arm.cover3;
        s->stirrupLeg = WideStirrupLeg(cx, h, dw);
        lz = s->stirrups * s->stirrupPitch + 400.0f + s->stirrupOverhang;
        anchorage = s->stirrupOverhang + anchorage;
        if (anchorage > 0.0f) {
            anchorage = std::max(anchorage, 80.0f);
            s->supportDepth = anchorage;
        } else {
            s->supportDepth = 0.0f;
        }
        s->anchorage = anchorage;
        spanReach = lz - ck + fa;
        outerReach = anchorage + ck - fa - s->supportDepth;
        s->supportDepth = std::min(s->supportDepth, arm.cover1 + span.axisDistance);
        s->cageLength = spanReach + outerReach + s->supportDepth - 2.0f * s->stirrupOverhang;
    }
    if (last) {
        s->reachBefore = spanReach;
        s->reachAfter = outerReach;
    } else {
        s->reachAfter = spanReach;
        s->reachBefore = outerReach;
    }

    // 7. Joining bars of an ordinary beam.
    if (!flat) {
        const float dj = JoinDiameter(cx, 20.0f * std::sqrt(aBot / (k * kPi)), d1);
        s->joinDiameter = dj;
        const float lap = cx.plain ? 15.0f * dj + span.endPitch + 50.0f : 15.0f * dj;
        float len = Round(15.0f * dj + lap, kRoundNearest, 5.0f);
        const float part = Round(fa + lap, kRoundNearest, 5.0f);
        if (far - 30.0f >= len - part) {
            if (cx.plain) s->joinStraight = len;
        } else {
            s->joinStraight = far + part - 30.0f;
            s->joinLeg = len - part - far + 30.0f;
            if (arm.cover1 + d1 < s->joinLeg) {
                s->joinLeg = Round(arm.cover1 + d1, kRoundNearest, 5.0f);
                len = s->joinStraight + s->joinLeg;
            }
        }
        if (last) {
            s->joinLenBefore = len;
            s->joinPartBefore = part;
        } else {
            s->joinLenAfter = len;
            s->joinPartAfter = part;
        }
        const float lj = cx.plain ? 15.0f * dj + len : len;
        if (!StoreCount(s->joinCount, k, cx.number, cx.node)) return 1;
        s->joinMass = BarMass(dj, lj);
        Book(cx.totals, cx.classL, dj, k * lj * cx.factor);
    }

    // 8. Masses.
    if (flat) {
        const float h1 = Round(cx.plain ? 7.5f * d : 0.0f, kRoundNearest, 5.0f);
        const float top = s->cageLength + s->stirrupOverhang + s->bottomReach + h1;
        float cm = BarMass(d, top) * s->topBars;
        Book(cx.totals, cx.classL, d, top * s->topBars * cages * cx.factor);
        const float db = s->bottomDiameter;
        const float h2 = Round(cx.plain ? 7.5f * db : 0.0f, kRoundNearest, 5.0f);
        const float bottom = s->bottomLength + s->bottomExtra + h2;
        cm += BarMass(db, bottom);
        Book(cx.totals, cx.classL, db, bottom * cages * cx.factor);
        cm += BarMass(dw, s->stirrupLength) * (s->stirrups + 1);
        Book(cx.totals, cx.classT, dw, (s->stirrups + 1) * s->stirrupLength * cages * cx.factor);
        s->cageMass = cm;
    } else {
        const float top = 2.0f * s->stirrupOverhang + s->cageLength;
        float cm = BarMass(d, top) * s->topBars;
        Book(cx.totals, cx.classL, d, top * s->topBars * cx.factor);
        const float h3 = Round(cx.plain ? 15.0f * dw : 0.0f, kRoundNearest, 5.0f);
        const float lw = (2.0f * s->stirrupLeg + s->stirrupWidth + h3) * (s->stirrups + 3) +
                         (s->stirrupWidth - 30.0f + 2.0f * s->stirrupOverhang) * 2.0f;
        cm += BarMass(dw, lw);
        Book(cx.totals, cx.classT, dw, lw * cx.factor);
        s->cageMass = cm;
    }
    return 0;
}

// Top bars of the wide cage at an inner support: one group of bars, or two groups when one
// would need bars above the largest diameter. False after the error message.
bool WideInnerTopBars(const SupportContext& cx, float aTop, const BEAMSPAN& after, BEAMSUPPORT* s,
                      float& d, float& d2, int& groups, bool& twoRows) {
    const BALKAARM& arm = *cx.arm;
    const float dMax = gBalkaMaxDiameter;
    int32_t bars = 3;
    int32_t bars2 = 0;
    bool missed = false;
    bool missed2 = false;
    d2 = 0.0f;
    int c = 1;
    for (; c <= 2; ++c) {
        const float ac = aTop / c;
        bars = 3;
        bars2 = c == 1 ? 0 : 2;
        float dCalc = 20.0f * std::sqrt(ac / (3.0f * kPi));
        d = dCalc;
        missed = !Pick(d, 0, arm);
        if (d < 12.0f) {
            bars = 2;
            dCalc = 20.0f * std::sqrt(ac / (2.0f * kPi));
            d = dCalc;
            missed = !Pick(d, 0, arm);
        } else if (dCalc > dMax) {
            if (c == 1) continue;
            while (dCalc > dMax) {
                if (++bars > kMaxCount) break;
                dCalc = 20.0f * std::sqrt(ac / (bars * kPi));
                d = dCalc;
                missed = !Pick(d, 0, arm);
            }
        }
        if (c == 1) break;
        float d2Calc = 20.0f * std::sqrt(ac / (bars2 * kPi));
        d2 = d2Calc;
        missed2 = !Pick(d2, 0, arm);
        while (d2Calc > dMax) {
            if (++bars2 > kMaxCount) break;
            d2Calc = 20.0f * std::sqrt(ac / (bars2 * kPi));
            d2 = d2Calc;
            missed2 = !Pick(d2, 0, arm);
        }
        break;
    }
    if (gD12 != 0) {
        if (d < 12.0f) {
            d = 12.0f;
            missed = !Pick(d, 0, arm);
        }
        if (c > 1 && d2 < 12.0f) {
            d2 = 12.0f;
            missed2 = !Pick(d2, 0, arm);
        }
    }
    const float dm = c == 1 ? d : std::max(d, d2);
    const float e = (after.b - 2.0f * arm.cover3 - bars * d - bars2 * d2) / (bars + bars2 - 1);
    twoRows = false;
    if (bars > kMaxCount || bars2 > kMaxCount) {
        RaiseTopBarsError(cx, aTop, after.cageCount, after.topDiameter, bars + bars2, dm);
        return false;
    }
    if (Fits(e, dm)) {
        if (missed || missed2) {
            RaiseMessage(10088, false, cx.number, cx.node, static_cast<double>(dm));
        }
    } else if (Fits(2.0f * e, dm)) {
        twoRows = true;
    } else {
        RaiseTopBarsError(cx, aTop, after.cageCount, after.topDiameter, bars + bars2, dm);
        return false;
    }
    if (!StoreCount(s->topBars, bars, cx.number, cx.node)) return false;
    if (!StoreCount(s->topBars2, bars2, cx.number, cx.node)) return false;
    groups = c;
    return true;
}

// Count of transverse bars over a reach at pitch at most s0, and their pitch (rounded up to 50).
bool ReachStirrups(float reach, float s0, int32_t& count, float& pitch) {
    count = std::max(Trunc(reach / s0), 1);
    for (; count <= kMaxCount; ++count) {
        pitch = Round(reach / count, kRoundUp, 50.0f);
        if (count * pitch >= reach) return true;
    }
    return false;
}

// Support between span spanIndex - 1 (before) and span spanIndex (after).
int32_t DesignInnerSupport(const SupportContext& cx, int32_t spanIndex, const BEAMSPAN& before,
                           const BEAMSPAN& after, BEAMSUPPORT* s, const PROLET& p, float a1) {
    const BALKAARM& arm = *cx.arm;
    const bool flat = after.beamKind != 0;
    float sw, so;
    SupportWidth(*s, sw, so);

    // 1. Faces.
    s->faceAfter = sw / 2.0f + so;
    s->faceBefore = sw / 2.0f - so;

    const float aTop = std::max(p.as2[0], a1 / 4.0f);
    float d = 0.0f;
    float d2 = 0.0f;
    int groups = 1;
    bool twoRows = false;
    float dm;
    if (flat) {
        // 2. Flat cages.
        int bars = 0;
        int cages = 0;
        if (!FlatTopBars(cx, true, aTop, after, bars, d, cages)) return 1;
        if (!StoreCount(s->topBars, bars, cx.number, cx.node)) return 1;
        if (!StoreCount(s->cages, cages, cx.number, cx.node)) return 1;
        s->topDiameter = d;
        s->stirrupDiameter = SupportStirrupDiameter(cx, d, false);
        dm = d;
    } else {
        // 3. One wide cage of one or two groups.
        if (!WideInnerTopBars(cx, aTop, after, s, d, d2, groups, twoRows)) return 1;
        dm = groups == 1 ? d : std::max(d, d2);
        s->topDiameter = d;
        s->topDiameter2 = d2;
        s->cages = static_cast<int16_t>(groups);
        s->stirrupDiameter = SupportStirrupDiameter(cx, dm, true);
    }
    const float dw = s->stirrupDiameter;

    // 4. Reaches.
    const float lb = Round(before.clearSpan, kRoundNearest, 10.0f);
    const float la = Round(after.clearSpan, kRoundNearest, 10.0f);
    s->reachBefore = lb / 3.0f + sw / 2.0f - so;
    s->zoneBefore = lb / 4.0f + sw / 2.0f - so;
    s->reachAfter = la / 3.0f + sw / 2.0f + so;
    s->zoneAfter = la / 4.0f + sw / 2.0f + so;
    if (!flat && groups == 1) {
        s->zoneBefore = s->reachBefore;
        s->zoneAfter = s->reachAfter;
    }

    // 5. Lengths used.
    const bool afterIsLast = spanIndex == arm.supportCount - 2;
    const bool shortCase = (before.spanLength / 2.0f >= after.spanLength && afterIsLast) ||
                           (spanIndex == 1 && after.spanLength / 2.0f >= before.spanLength);
    float lambdaB, lambdaA;
    if (shortCase) {
        lambdaB = s->reachBefore;
        lambdaA = s->zoneAfter;
    } else {
        lambdaB = std::max(s->reachBefore, s->reachAfter);
        lambdaA = std::max(s->zoneBefore, s->zoneAfter);
    }

    if (flat) {
        // 6. Flat cage.
        const float s0 = EndZonePitch(after.h);
        if (s0 < 50.0f) {
            RaiseMessage(kMsgBadBeam, true, cx.number);
            return 1;
        }
        float db = dw + 4.0f;
        Pick(db, 0, arm);
        s->bottomDiameter = db;
        s->bottomReach = sw + 100.0f;
        int32_t kb = 0, ka = 0;
        float p1 = 0.0f, p2 = 0.0f;
        if (!ReachStirrups(lambdaB, s0, kb, p1) || !ReachStirrups(lambdaA, s0, ka, p2)) {
            StoreCount(s->stirrups, kMaxCount + 1, cx.number, cx.node);
            return 1;
        }
        if (!StoreCount(s->stirrups, kb, cx.number, cx.node)) return 1;
        if (!StoreCount(s->topBars2, ka, cx.number, cx.node)) return 1;
        const float pitch = std::min(std::max(p1, p2), s0);
        s->stirrupPitch = pitch;
        lambdaB = kb * pitch;
        lambdaA = ka * pitch;
        s->cageLength = (kb + ka) * pitch + s->bottomReach;
        s->stirrupOverhang = Overhang(d / 2.0f + dw);
        const float bigD1 = std::max(before.bottomDiameter, after.bottomDiameter);
        const float bigD2 = std::max(before.topDiameter, after.topDiameter);
        const float q1 = Round(bigD1 / 2.0f + arm.cover1, kRoundNearest, 5.0f);
        const float q2 = Round(bigD2 / 2.0f + arm.cover2, kRoundNearest, 5.0f);
        s->axisDistance = after.h - q1 - q2;
        s->stirrupLength = 2.0f * s->stirrupOverhang + s->axisDistance;
        if (s->topBars == 2) {
            s->pairPitch = Round(std::max(2.0f * bigD2, bigD2 + 20.0f), kRoundNearest, 5.0f);
        }
        s->splitBefore = Round(lambdaB * s->cageLength / (lambdaB + lambdaA), kRoundNearest, 10.0f);
        s->splitAfter = Round(lambdaA * s->cageLength / (lambdaA + lambdaB), kRoundNearest, 10.0f);
        if (shortCase) {
            s->groupAfter = Round(s->reachAfter, kRoundNearest, 10.0f);
            s->groupBefore = s->cageLength - s->groupAfter;
        } else {
            s->groupAfter = s->splitBefore;
            s->groupBefore = s->splitAfter;
        }
    } else {
        // 7. Wide cage.
        if (lambdaB + lambdaA < 1000.0f) {
            const float sum = lambdaB + lambdaA;
            lambdaB = sum > 0.0001f ? Round(lambdaB * 1000.0f / sum, kRoundNearest, 10.0f) : 500.0f;
            lambdaA = 1000.0f - lambdaB;
        }
        const float sum = lambdaB + lambdaA;
        const int32_t count = Trunc((sum - 800.0f) / 600.0f + 1.0f);
        if (!StoreCount(s->stirrups, count, cx.number, cx.node)) return 1;
        s->stirrupPitch = Round((sum - 800.0f) / count, kRoundNearest, 50.0f);
        s->stirrupOverhang = Overhang(d / 2.0f + dw);
        s->stirrupWidth = Round(after.b - 2.0f * arm.cover3, kRoundNearest, 10.0f);
        s->stirrupLeg = WideStirrupLeg(cx, after.h, dw);
        const float first = (groups == 1) ? (s->stirrupWidth - s->topBars * dm) / (s->topBars - 1)
                                          : (s->stirrupWidth - 2.0f * dm - d) / (s->topBars - 1);
        s->bottomLength = Round(first, kRoundNearest, 5.0f);
        float second;
        if (s->topBars >= 3) {
            second = twoRows ? 2.0f * s->bottomLength - d - d2 : s->bottomLength;
        } else {
            second = twoRows ? s->bottomLength - d - d2 : s->bottomLength / 3.0f;
        }
        s->bottomExtra = Round(second, kRoundDown, 5.0f);
        s->cageLength = s->stirrups * s->stirrupPitch + 800.0f;
        const float t = s->cageLength;
        if (shortCase) {
            s->reachBefore = lambdaB * t / sum;
            s->splitBefore = Round(s->reachBefore, kRoundNearest, 10.0f);
            s->reachAfter = Round(s->reachAfter, kRoundNearest, 10.0f);
            if (0.8f * t >= s->reachAfter) {
                s->zoneAfter = s->groupAfter = s->reachAfter;
                s->reachAfter = lambdaA * t / sum;
                s->splitAfter = Round(s->reachAfter, kRoundNearest, 10.0f);
                s->zoneBefore = s->groupBefore = t - s->groupAfter;
            } else {
                s->reachAfter = lambdaA * t / sum;
                s->splitAfter = Round(s->reachAfter, kRoundNearest, 10.0f);
                s->groupBefore = s->zoneBefore;
                s->zoneAfter = s->groupAfter = t;
            }
        } else {
            const float partB = lambdaB * t / sum;
            const float partA = lambdaA * t / sum;
            s->zoneAfter = s->reachBefore = partB;
            s->splitBefore = Round(partB, kRoundNearest, 10.0f);
            s->groupAfter = s->splitBefore;
            s->reachAfter = s->zoneBefore = partA;
            s->splitAfter = Round(partA, kRoundNearest, 10.0f);
            s->groupBefore = s->splitAfter;
        }

        // 8. Joining bars.
        const int32_t joins = std::max(before.cageCount, after.cageCount);
        if (!StoreCount(s->joinCount, joins, cx.number, cx.node)) return 1;
        const float bigD1 = std::max(before.bottomDiameter, after.bottomDiameter);
        const float dj = JoinDiameter(cx, 20.0f * std::sqrt(aTop / (joins * kPi)), bigD1);
        s->joinDiameter = dj;
        const float pm = std::max(before.endPitch, after.endPitch);
        const float lap = cx.plain ? 15.0f * dj + pm + 50.0f : 15.0f * dj;
        const float hb = sw / 2.0f;
        s->joinPartAfter = Round(lap + hb + so, kRoundNearest, 5.0f);
        s->joinPartBefore = Round(hb - so + lap, kRoundNearest, 5.0f);
        s->joinLenAfter = s->joinPartAfter;
        s->joinLenBefore = s->joinPartBefore;
        float lj = s->joinPartBefore + s->joinPartAfter;
        if (cx.plain) lj += 15.0f * dj;
        s->joinMass = BarMass(dj, lj);
        Book(cx.totals, cx.classL, dj, joins * lj * cx.factor);
        if (cx.plain) s->joinStraight = s->joinPartBefore + s->joinPartAfter;
    }

    // 9. Masses.
    const float top = 2.0f * s->stirrupOverhang + s->cageLength;
    if (flat) {
        const int cages = s->cages;
        float cm = BarMass(d, top) * s->topBars;
        Book(cx.totals, cx.classL, d, top * s->topBars * cages * cx.factor);
        const float db = s->bottomDiameter;
        cm += BarMass(db, top);
        Book(cx.totals, cx.classL, db, top * cages * cx.factor);
        const int32_t legs = s->stirrups + s->topBars2 + 2;
        cm += BarMass(dw, s->stirrupLength) * legs;
        Book(cx.totals, cx.classT, dw, legs * s->stirrupLength * cages * cx.factor);
        s->cageMass = cm;
    } else {
        float cm = BarMass(d, top) * s->topBars;
        Book(cx.totals, cx.classL, d, top * s->topBars * cx.factor);
        const float lw = (2.0f * s->stirrupLeg + s->stirrupWidth) * (s->stirrups + 5);
        cm += BarMass(dw, lw);
        Book(cx.totals, cx.classT, dw, lw * cx.factor);
        s->cageMass = cm;
        if (groups == 2) {
            s->cageMass2 = BarMass(d2, top) * s->topBars2 + BarMass(dw, lw);
            Book(cx.totals, cx.classL, d2, top * s->topBars2 * cx.factor);
            Book(cx.totals, cx.classT, dw, lw * cx.factor);
        }
    }
    return 0;
}

SupportContext MakeContext(BeamAll* totals, const BALKAARM& arm, const BEAMSUPPORT& s,
                           const char* barClass, float omega, int16_t classL, int16_t classT,
                           int32_t identical) {
    SupportContext cx{};
    cx.totals = totals;
    cx.arm = &arm;
    cx.classL = classL;
    cx.classT = classT;
    cx.factor = static_cast<float>(identical) * static_cast<float>(ProductUnifPer());
    cx.omega = omega;
    cx.number = arm.beamNumber;
    cx.node = s.node;
    cx.plain = IsPlainBar(barClass);
    return cx;
}

bool IsBearingOrFreeEnd(const BEAMSUPPORT& s) {
    return (s.kind == 2 && s.variant == 2) || s.kind == 4;
}

}  // namespace

int32_t DesignBalkaSupportCage(int32_t spanIndex, BeamAll* totals, BEAMSPAN* spans,
                               BEAMSUPPORT* support, const BALKAARM& arm, const PROLET& span,
                               float a1, float omega, int16_t classL, int16_t classT,
                               int32_t identical) {
    const SupportContext cx = MakeContext(totals, arm, *support, spans[spanIndex].barClass, omega,
                                          classL, classT, identical);
    if (support->position == 1) {
        if (IsBearingOrFreeEnd(*support)) return 0;
        return DesignEndSupport(cx, false, spans[spanIndex], support, span, a1);
    }
    if (support->position == 2) {
        if (spanIndex <= 0) return 0;
        return DesignInnerSupport(cx, spanIndex, spans[spanIndex - 1], spans[spanIndex], support,
                                  span, a1);
    }
    return 0;
}

int32_t DesignBalkaLastSupport(BeamAll* totals, const BEAMSPAN& lastSpan, BEAMSUPPORT* support,
                               const BALKAARM& arm, const PROLET& span, float a1, float omega,
                               int16_t classL, int16_t classT, int32_t identical) {
    if (support->position != 3 || IsBearingOrFreeEnd(*support)) return 0;
    const SupportContext cx =
        MakeContext(totals, arm, *support, lastSpan.barClass, omega, classL, classT, identical);
    return DesignEndSupport(cx, true, lastSpan, support, span, a1);
}

namespace {

// Takes the steel of one support cage back out of the totals (formulas of the joined cages).
void TakeBackSupportSteel(BeamAll* totals, const BEAMSUPPORT& s, bool flat, int16_t classL,
                          int16_t classT, float factor) {
    if (flat) {
        Book(totals, classL, s.topDiameter,
             -(s.cageLength + s.stirrupOverhang) * s.topBars * s.cages * factor);
        Book(totals, classL, s.bottomDiameter,
             -(2.0f * s.stirrupOverhang + s.cageLength) * s.cages * factor);
        Book(totals, classT, s.stirrupDiameter,
             -s.stirrupLength * (s.stirrups + s.topBars2 + 2) * s.cages * factor);
    } else {
        Book(totals, classL, s.topDiameter,
             -(2.0f * s.stirrupOverhang + s.cageLength) * s.topBars * factor);
        Book(totals, classT, s.stirrupDiameter,
             -(2.0f * s.stirrupLeg + s.stirrupWidth) * (s.stirrups + 5) * factor);
    }
}

void TakeBackSecondGroup(BeamAll* totals, const BEAMSUPPORT& s, int16_t classL, int16_t classT,
                         float factor) {
    Book(totals, classL, s.topDiameter2,
         -(2.0f * s.stirrupOverhang + s.cageLength) * s.topBars2 * factor);
    Book(totals, classT, s.stirrupDiameter,
         -(2.0f * s.stirrupLeg + s.stirrupWidth) * (s.stirrups + 5) * factor);
}

template <typename T>
void Unify(T& a, T& b) {
    a = b = std::max(a, b);
}

}  // namespace

void JoinShortSpanSupportCages(BeamAll* totals, BEAMSPAN* spans, BEAMSUPPORT* supports,
                               const BALKAARM& arm, int32_t identical, int16_t classL,
                               int16_t classT) {
    const int m = arm.supportCount;
    if (m <= 3) return;
    const float factor = static_cast<float>(identical) * static_cast<float>(ProductUnifPer());
    for (int i = 1; i + 1 <= m - 2; ++i) {
        const BEAMSPAN& span = spans[i];
        if (!(spans[i - 1].spanLength / 2.0f >= span.spanLength &&
              span.spanLength <= spans[i + 1].spanLength / 2.0f)) {
            continue;
        }
        BEAMSUPPORT& a = supports[i];
        BEAMSUPPORT& z = supports[i + 1];
        const bool flat = span.beamKind != 0;

        // 1. Take back the steel of both cages.
        TakeBackSupportSteel(totals, a, flat, classL, classT, factor);
        TakeBackSupportSteel(totals, z, flat, classL, classT, factor);
        if (!flat) {
            TakeBackSecondGroup(totals, a, classL, classT, factor);
            TakeBackSecondGroup(totals, z, classL, classT, factor);
        }

        // 2. One set of bars for both.
        Unify(a.topBars, z.topBars);
        Unify(a.topBars2, z.topBars2);
        Unify(a.topDiameter, z.topDiameter);
        Unify(a.stirrupDiameter, z.stirrupDiameter);
        Unify(a.stirrupOverhang, z.stirrupOverhang);

        // 3. Length of the joined cage.
        const bool ordinary = spans[0].beamKind == 0;
        const float r = a.groupBefore + z.groupAfter;
        const float q = a.splitBefore + z.splitAfter;
        const float lj = std::max(q, r) + span.spanLength - (ordinary ? 800.0f : 0.0f);
        const int32_t nj = Trunc(lj / 600.0f) + 1;
        const int number = arm.beamNumber;
        if (!StoreCount(a.stirrups, nj, number, a.node)) return;
        z.stirrups = a.stirrups;
        const float pj = Round(lj / nj, kRoundNearest, 10.0f);
        const float x = Round((nj * pj - lj) / 2.0f, kRoundNearest, 10.0f);

        // 4. Splits.
        if (r >= q) {
            a.groupBefore += x;
            z.groupAfter += x;
            a.splitBefore = z.groupAfter;
            z.splitAfter = a.groupBefore;
        } else {
            a.splitBefore += x;
            z.splitAfter += x;
            a.groupBefore = z.splitAfter;
            z.groupAfter = a.splitBefore;
        }

        // 5. The cage lies at the first support; the second keeps an empty one.
        a.splitAfter = a.reachAfter = a.groupAfter = a.zoneAfter = span.spanLength;
        z.splitBefore = z.reachBefore = z.groupBefore = z.zoneBefore = 0.0f;
        a.stirrupPitch = z.stirrupPitch = pj;
        a.cageLength = nj * pj + (ordinary ? 800.0f : 0.0f);
        z.cageLength = 0.0f;
        if (flat) a.bottomReach = 0.0f;

        // 6. Book the joined cage.
        const float d = a.topDiameter;
        const float dw = a.stirrupDiameter;
        if (flat) {
            const float top = a.cageLength + a.stirrupOverhang;
            const float bottom = 2.0f * a.stirrupOverhang + a.cageLength;
            a.cageMass = BarMass(d, top) * a.topBars;
            Book(totals, classL, d, top * a.topBars * a.cages * factor);
            a.cageMass += BarMass(a.bottomDiameter, bottom);
            Book(totals, classL, a.bottomDiameter, bottom * a.cages * factor);
            a.cageMass += BarMass(dw, a.stirrupLength) * (a.stirrups + 1);
            Book(totals, classT, dw, a.stirrupLength * (a.stirrups + 1) * a.cages * factor);
        } else {
            const float top = a.cageLength + 2.0f * a.stirrupOverhang;
            const float lw = (2.0f * a.stirrupLeg + a.stirrupWidth) * (a.stirrups + 5);
            a.cageMass = BarMass(d, top) * a.topBars + BarMass(dw, lw);
            Book(totals, classL, d, top * a.topBars * factor);
            Book(totals, classT, dw, lw * factor);
            a.cageMass2 = BarMass(a.topDiameter2, top) * a.topBars2 + BarMass(dw, lw);
            Book(totals, classL, a.topDiameter2, top * a.topBars2 * factor);
            Book(totals, classT, dw, lw * factor);
        }
        // The second support's cage is empty: it carries no steel of its own.
        z.cageMass = 0.0f;
        z.cageMass2 = 0.0f;
    }
}
