// Support cages of a beam: end and inner support cages, joining bars, joined cages of short spans.
#include "design/beam_supports.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/messages.h"
#include "core/packed.h"
#include "core/rounding.h"
#include "design/beam_bars.h"
#include "design/beam_engine.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/products.h"
#include "records/input_records.h"
#include "records/results_file.h"

namespace beamrules {

float Overhang(float value) {
    return value < 20.0f ? 20.0f : RoundToStep(value, kRoundNearest, 5.0f);
}

bool Fits(float e, float d) { return (e >= 30.0f && d < 30.0f) || (e >= d && d >= 30.0f); }

float Anchorage(float omega, float rs, float d, float floor) {
    const float byStrength = (omega * rs / gMaterials.Rb + 11.0f) * d;
    return std::max({byStrength, 20.0f * d, floor});
}

float EndZonePitch(float h) {
    const float s = h > 450.0f ? std::min(h / 3.0f, 500.0f) : std::min(h / 2.0f, 150.0f);
    return RoundToStep(s, kRoundDown, 50.0f);
}

int32_t Trunc(float value) {
    if (!(value == value)) return 0;
    if (value >= 2.0e9f) return 2000000000;
    if (value <= -2.0e9f) return -2000000000;
    return static_cast<int32_t>(value);
}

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

bool StoreCount(int16_t* field, int32_t count, int beamNumber, int node) {
    if (count > 32767 || count < -32768) {
        RaiseMessage(kMsgCountOverflow, true, beamNumber, node, static_cast<int>(count));
        return false;
    }
    StorePacked(field, static_cast<int16_t>(count));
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
    RaiseMessage(kMsgSupportTopBarsDoNotFit, true, cx.number, cx.node, "AS2",
                 static_cast<double>(aTop), spanCages, static_cast<double>(spanTopD), bars,
                 static_cast<double>(d));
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
        RaiseMessage(kMsgSupportStirrupLargest, false, cx.number, cx.node, static_cast<double>(dw));
    }
    return dw;
}

// Leg of a wide-cage transverse bar: its anchorage, within the section height, to 10.
float WideStirrupLeg(const SupportContext& cx, float h, float dw) {
    const BALKAARM& arm = *cx.arm;
    float leg = Anchorage(cx.omega, arm.rsw, dw, 300.0f);
    if (leg + arm.cover1 + arm.cover2 > h) leg = h - arm.cover1 - arm.cover2;
    return RoundToStep(leg, kRoundNearest, 10.0f);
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
    if (lowered)
        RaiseMessage(kMsgJoinBarLargest, false, cx.number, cx.node, static_cast<double>(p));
    return p;
}

// The floor totals of one support cage's bars, in the order the steel is booked, times `sign`
// (-1 takes back what +1 booked). Flat cages (s.cages of them): the top bars, one bottom bar and
// `legs` transverse bars each. A wide cage: its top bars and its transverse bars and, with
// `secondGroup`, the second group of top bars with transverse bars of their own.
void BookSupportSteel(const SupportContext& cx, const BEAMSUPPORT& s, bool flat,
                      const SupportCageBars& bars, bool secondGroup, float sign) {
    const float f = sign * cx.factor;
    const float d = s.topDiameter;
    const float dw = s.stirrupDiameter;
    if (flat) {
        const int cages = s.cages;
        Book(cx.totals, cx.classL, d, bars.top * s.topBars * cages * f);
        Book(cx.totals, cx.classL, s.bottomDiameter, bars.bottom * cages * f);
        Book(cx.totals, cx.classT, dw, bars.legs * s.stirrupLength * cages * f);
        return;
    }
    const float lw = bars.WideTransverseLength();
    Book(cx.totals, cx.classL, d, bars.top * s.topBars * f);
    Book(cx.totals, cx.classT, dw, lw * f);
    if (secondGroup) {
        Book(cx.totals, cx.classL, s.topDiameter2, bars.top * s.topBars2 * f);
        Book(cx.totals, cx.classT, dw, lw * f);
    }
}

// Mass of one support cage (cageMass, and cageMass2 of a second group) and the floor totals of
// its bars.
void BookSupportCage(const SupportContext& cx, BEAMSUPPORT& s, bool flat,
                     const SupportCageBars& bars, bool secondGroup) {
    const float d = s.topDiameter;
    const float dw = s.stirrupDiameter;
    BookSupportSteel(cx, s, flat, bars, secondGroup, 1.0f);
    if (flat) {
        s.cageMass = BarMass(d, bars.top) * s.topBars + BarMass(s.bottomDiameter, bars.bottom) +
                     BarMass(dw, s.stirrupLength) * bars.legs;
        return;
    }
    const float lw = bars.WideTransverseLength();
    s.cageMass = BarMass(d, bars.top) * s.topBars + BarMass(dw, lw);
    if (secondGroup) s.cageMass2 = BarMass(s.topDiameter2, bars.top) * s.topBars2 + BarMass(dw, lw);
}

// Top bars of an end support: flat cages beside the span cages of a beam carrying crossing
// beams, or one wide cage of c bars, c raised until a bar is within the largest diameter. False
// after the error message.
bool EndTopBars(const SupportContext& cx, const BEAMSPAN& span, BEAMSUPPORT* s, float aTop,
                float& d) {
    const BALKAARM& arm = *cx.arm;
    const int k = span.cageCount;
    int bars = 0;
    int cages = 0;
    if (span.beamKind == 1) {
        if (!FlatTopBars(cx, false, aTop, span, bars, d, cages)) return false;
    } else {
        const float dMax = gBalkaMaxDiameter;
        int c = 2;
        float dCalc = 0.0f;
        for (;; ++c) {
            dCalc = 20.0f * std::sqrt((aTop / c) / kPi);
            d = dCalc;
            Pick(d, 0, arm);
            if (dCalc <= dMax) break;
            if (c >= kMaxCount) {
                RaiseTopBarsError(cx, aTop, k, span.topDiameter, c, d);
                return false;
            }
        }
        if (gD12 != 0 && d < 12.0f) {
            d = 12.0f;
            Pick(d, 0, arm);
        }
        const float room = span.b - 2.0f * arm.cover3;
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
            return false;
        }
        bars = c;
        cages = 1;
    }
    if (!StoreCount(&s->topBars, bars, cx.number, cx.node)) return false;
    if (!StoreCount(&s->cages, cages, cx.number, cx.node)) return false;
    s->topDiameter = d;
    return true;
}

// How far an end support cage reaches on the span side and on the outer side of the support.
struct Reaches {
    float span = 0.0f;
    float outer = 0.0f;
};

// Flat cage at an end support: its bottom bar, the transverse bars over the zone lz (at least
// 100) at a pitch of at most the end-zone pitch, and its length, anchored in the support or, when
// the support is too narrow for the anchorage, bent down into it. False after a message.
bool FlatEndCage(const SupportContext& cx, const BEAMSPAN& span, BEAMSUPPORT* s, float aBot,
                 float la, float lz, float sw, float fa, Reaches& reach) {
    const BALKAARM& arm = *cx.arm;
    const float h = span.h;
    const float d = s->topDiameter;
    const float dw = s->stirrupDiameter;
    const int cages = s->cages;
    const float s0 = EndZonePitch(h);
    if (s0 < 50.0f) {
        RaiseMessage(kMsgBadBeam, true, cx.number);
        return false;
    }
    float db = std::max(20.0f * std::sqrt(aBot / (cages * kPi)), span.bottomDiameter / 2.0f);
    if (!Pick(db, 0, arm)) {
        RaiseMessage(kMsgSupportBottomBarLargest, false, cx.number, cx.node,
                     static_cast<double>(db), static_cast<double>(LargestArea(0, arm)),
                     static_cast<double>(aBot / cages));
    }
    s->bottomDiameter = db;
    s->anchorage = RoundToStep(la + 50.0f, kRoundNearest, 5.0f);
    s->stirrupOverhang = Overhang(d / 2.0f + dw);
    lz = std::max(lz, 100.0f);
    int32_t count = std::max(Trunc((lz - 50.0f) / s0), 1);
    float pitch = 0.0f;
    for (; count <= kMaxCount; ++count) {
        pitch = std::min(RoundToStep(lz / count, kRoundUp, 50.0f), s0);
        if (count * pitch >= lz) break;
    }
    if (!StoreCount(&s->stirrups, count, cx.number, cx.node)) return false;
    s->stirrupPitch = pitch;
    const float p1 = RoundToStep(d / 2.0f + arm.cover1, kRoundUp, 5.0f);
    const float p2 = RoundToStep(d / 2.0f + arm.cover2, kRoundUp, 5.0f);
    s->axisDistance = h - p1 - p2;
    s->stirrupLength = 2.0f * s->stirrupOverhang + s->axisDistance;
    if (s->topBars == 2) {
        const float d2 = span.topDiameter;
        s->pairPitch = RoundToStep(std::max(2.0f * d2, d2 + 20.0f), kRoundNearest, 5.0f);
    }
    const float ext = s->stirrups * s->stirrupPitch + s->stirrupOverhang;
    if (sw - 30.0f >= s->anchorage - 50.0f) {
        s->cageLength = s->anchorage + ext;
        reach.span = ext + fa + 50.0f;
        reach.outer = s->cageLength - reach.span;
    } else {
        s->supportDepth = RoundToStep(sw + 20.0f, kRoundNearest, 5.0f);
        float down = std::min(s->anchorage - s->supportDepth, arm.cover1 + span.axisDistance);
        if (down > 0.0001f && down < 100.0f) down = 100.0f;
        s->bottomReach = down;
        reach.span = ext + 50.0f + fa;
        reach.outer = s->supportDepth - 50.0f - fa;
        s->cageLength = reach.span + reach.outer;
    }
    const float lb = (cx.omega * arm.rs / gMaterials.Rb + 11.0f) * db;
    if (sw - 30.0f >= lb + 50.0f) {
        s->bottomLength = RoundToStep(lb + ext + 50.0f, kRoundNearest, 5.0f);
        s->bottomExtra = 0.0f;
    } else {
        s->bottomLength = RoundToStep(sw + ext + 50.0f - 30.0f, kRoundNearest, 5.0f);
        float extra = RoundToStep(lb + 50.0f - (sw - 30.0f), kRoundNearest, 5.0f);
        if (extra > 0.0001f && extra < 100.0f) extra = 100.0f;
        s->bottomExtra = extra;
    }
    return true;
}

// Wide cage at an end support: the transverse bars over a sixth of the clear span plus the part
// of the support the top bars cross (at least 500), the anchorage beyond the support and the
// cage length. False after a message.
bool WideEndCage(const SupportContext& cx, const BEAMSPAN& span, BEAMSUPPORT* s, float la, float sw,
                 float fa, Reaches& reach) {
    const BALKAARM& arm = *cx.arm;
    const float d = s->topDiameter;
    const float dw = s->stirrupDiameter;
    const float x = d > 18.0f ? 5.0f * d : 0.0f;
    const float ck = sw - 30.0f - x;
    float anchorage = RoundToStep(la - ck + 50.0f, kRoundNearest, 5.0f);
    float lz = std::max(span.clearSpan / 6.0f + ck, 500.0f);
    const int32_t count = Trunc((lz - 400.0f) / 600.0f + 1.0f);
    if (!StoreCount(&s->stirrups, count, cx.number, cx.node)) return false;
    s->stirrupPitch = std::min(RoundToStep((lz - 400.0f) / count, kRoundNearest, 50.0f), 600.0f);
    s->stirrupOverhang = Overhang(d / 2.0f + dw);
    s->stirrupWidth = span.b - 2.0f * arm.cover3;
    s->stirrupLeg = WideStirrupLeg(cx, span.h, dw);
    lz = s->stirrups * s->stirrupPitch + 400.0f + s->stirrupOverhang;
    // The top bars turn down into the support past the first regular cross bar, by at least 80.
    // A support wide enough to anchor them before that bar keeps the same shortest leg: without
    // it the bars would end short of the cross bars laid over the support, and the two end bars
    // would have nothing to hold.
    anchorage = std::max(s->stirrupOverhang + anchorage, 80.0f);
    s->supportDepth = anchorage;
    s->anchorage = anchorage;
    reach.span = lz - ck + fa;
    reach.outer = anchorage + ck - fa - s->supportDepth;
    s->supportDepth = std::min(s->supportDepth, arm.cover1 + span.axisDistance);
    s->cageLength = reach.span + reach.outer + s->supportDepth - 2.0f * s->stirrupOverhang;
    return true;
}

// Joining bars of an ordinary beam at an end support: one per span cage, lapped with the bottom
// bars and bent up at the outer face when the support is too narrow for them; booked. False after
// a message.
bool EndJoiningBars(const SupportContext& cx, bool last, const BEAMSPAN& span, BEAMSUPPORT* s,
                    float aBot, float fa, float far) {
    const BALKAARM& arm = *cx.arm;
    const int k = span.cageCount;
    const float d1 = span.bottomDiameter;
    const float dj = JoinDiameter(cx, 20.0f * std::sqrt(aBot / (k * kPi)), d1);
    s->joinDiameter = dj;
    const float lap = cx.plain ? 15.0f * dj + span.endPitch + 50.0f : 15.0f * dj;
    float len = RoundToStep(15.0f * dj + lap, kRoundNearest, 5.0f);
    const float part = RoundToStep(fa + lap, kRoundNearest, 5.0f);
    if (far - 30.0f >= len - part) {
        if (cx.plain) s->joinStraight = len;
    } else {
        s->joinStraight = far + part - 30.0f;
        s->joinLeg = len - part - far + 30.0f;
        if (arm.cover1 + d1 < s->joinLeg) {
            s->joinLeg = RoundToStep(arm.cover1 + d1, kRoundNearest, 5.0f);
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
    if (!StoreCount(&s->joinCount, k, cx.number, cx.node)) return false;
    s->joinMass = BarMass(dj, lj);
    Book(cx.totals, cx.classL, dj, k * lj * cx.factor);
    return true;
}

// First (last == false) or last support of the beam: cage, joining bars and their steel, in the
// order of the steps. Returns 1 after an error message.
int32_t DesignEndSupport(const SupportContext& cx, bool last, const BEAMSPAN& span, BEAMSUPPORT* s,
                         const PROLET& p, float a1) {
    const BALKAARM& arm = *cx.arm;
    const int pt = last ? Segments(arm) - 1 : 0;
    const float aTop = std::max(float{p.as2[pt]}, a1 / 4.0f);
    const float aBot = p.as1[pt];
    const bool flat = span.beamKind == 1;
    float sw, so;
    SupportWidth(*s, sw, so);

    // The top bars and the transverse bars weldable to them.
    float d = 0.0f;
    if (!EndTopBars(cx, span, s, aTop, d)) return 1;
    s->stirrupDiameter = SupportStirrupDiameter(cx, d, true);

    // Anchorage of the top bars, the zone of the cage and the support face on the span side.
    const float la = Anchorage(cx.omega, arm.rs, d, 250.0f);
    const float lz = span.clearSpan * (flat ? 1.0f / 3.0f : 1.0f / 6.0f);
    const float fa = last ? sw / 2.0f - so : sw / 2.0f + so;
    const float far = last ? sw / 2.0f + so : sw / 2.0f - so;
    if (last) {
        s->faceBefore = fa;
    } else {
        s->faceAfter = fa;
    }

    // The cage and its reaches into the span and beyond the support.
    Reaches reach;
    if (flat) {
        if (!FlatEndCage(cx, span, s, aBot, la, lz, sw, fa, reach)) return 1;
    } else {
        if (!WideEndCage(cx, span, s, la, sw, fa, reach)) return 1;
    }
    if (last) {
        s->reachBefore = reach.span;
        s->reachAfter = reach.outer;
    } else {
        s->reachAfter = reach.span;
        s->reachBefore = reach.outer;
    }

    if (!flat && !EndJoiningBars(cx, last, span, s, aBot, fa, far)) return 1;
    BookSupportCage(cx, *s, flat, SupportCageBarsOf(*s, flat, cx.plain), false);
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
            RaiseMessage(kMsgSupportTopBarLargest, false, cx.number, cx.node,
                         static_cast<double>(dm));
        }
    } else if (Fits(2.0f * e, dm)) {
        twoRows = true;
    } else {
        RaiseTopBarsError(cx, aTop, after.cageCount, after.topDiameter, bars + bars2, dm);
        return false;
    }
    if (!StoreCount(&s->topBars, bars, cx.number, cx.node)) return false;
    if (!StoreCount(&s->topBars2, bars2, cx.number, cx.node)) return false;
    groups = c;
    return true;
}

// Count of transverse bars over a reach at pitch at most s0, and their pitch (rounded up to 50).
bool ReachStirrups(float reach, float s0, int32_t& count, float& pitch) {
    count = std::max(Trunc(reach / s0), 1);
    for (; count <= kMaxCount; ++count) {
        pitch = RoundToStep(reach / count, kRoundUp, 50.0f);
        if (count * pitch >= reach) return true;
    }
    return false;
}

// Top bars of an inner support and the transverse bars weldable to them: flat cages beside the
// span cages of a beam carrying crossing beams, or one wide cage of one or two groups. `dm` is
// the largest top bar. False after the error message.
bool InnerTopBars(const SupportContext& cx, bool flat, float aTop, const BEAMSPAN& after,
                  BEAMSUPPORT* s, float& dm, bool& twoRows) {
    float d = 0.0f;
    if (flat) {
        int bars = 0;
        int cages = 0;
        if (!FlatTopBars(cx, true, aTop, after, bars, d, cages)) return false;
        if (!StoreCount(&s->topBars, bars, cx.number, cx.node)) return false;
        if (!StoreCount(&s->cages, cages, cx.number, cx.node)) return false;
        s->topDiameter = d;
        s->stirrupDiameter = SupportStirrupDiameter(cx, d, false);
        dm = d;
        return true;
    }
    float d2 = 0.0f;
    int groups = 1;
    if (!WideInnerTopBars(cx, aTop, after, s, d, d2, groups, twoRows)) return false;
    dm = groups == 1 ? d : std::max(d, d2);
    s->topDiameter = d;
    s->topDiameter2 = d2;
    s->cages = static_cast<int16_t>(groups);
    s->stirrupDiameter = SupportStirrupDiameter(cx, dm, true);
    return true;
}

// Reaches and zones of an inner support into both spans: a third and a quarter of each clear
// span (rounded to 10) from the support face; a wide cage of one group takes the reaches for
// both.
void InnerReaches(BEAMSUPPORT* s, const BEAMSPAN& before, const BEAMSPAN& after, bool flat,
                  float sw, float so) {
    const float lb = RoundToStep(before.clearSpan, kRoundNearest, 10.0f);
    const float la = RoundToStep(after.clearSpan, kRoundNearest, 10.0f);
    s->reachBefore = lb / 3.0f + sw / 2.0f - so;
    s->zoneBefore = lb / 4.0f + sw / 2.0f - so;
    s->reachAfter = la / 3.0f + sw / 2.0f + so;
    s->zoneAfter = la / 4.0f + sw / 2.0f + so;
    if (!flat && s->cages == 1) {
        s->zoneBefore = s->reachBefore;
        s->zoneAfter = s->reachAfter;
    }
}

// The lengths the cage covers before and after the support. A short last span after a long
// one, or a short first span before a long one (at most half of it), takes the reach before and
// the zone after; otherwise the larger reach and the larger zone.
struct InnerLengths {
    bool shortCase = false;
    float before = 0.0f;
    float after = 0.0f;
};

InnerLengths LengthsUsed(const BEAMSUPPORT* s, int32_t spanIndex, int supportCount,
                         const BEAMSPAN& before, const BEAMSPAN& after) {
    InnerLengths l;
    const bool afterIsLast = spanIndex == supportCount - 2;
    l.shortCase = (before.spanLength / 2.0f >= after.spanLength && afterIsLast) ||
                  (spanIndex == 1 && after.spanLength / 2.0f >= before.spanLength);
    if (l.shortCase) {
        l.before = s->reachBefore;
        l.after = s->zoneAfter;
    } else {
        l.before = std::max(s->reachBefore, s->reachAfter);
        l.after = std::max(s->zoneBefore, s->zoneAfter);
    }
    return l;
}

// Flat cage at an inner support: a bottom bar across the support, transverse bars at one pitch
// over both lengths, the split of the cage between the two spans. False after a message.
bool FlatInnerCage(const SupportContext& cx, const BEAMSPAN& before, const BEAMSPAN& after,
                   BEAMSUPPORT* s, float sw, InnerLengths l) {
    const BALKAARM& arm = *cx.arm;
    const float d = s->topDiameter;
    const float dw = s->stirrupDiameter;
    float lambdaB = l.before;
    float lambdaA = l.after;
    const float s0 = EndZonePitch(after.h);
    if (s0 < 50.0f) {
        RaiseMessage(kMsgBadBeam, true, cx.number);
        return false;
    }
    float db = dw + 4.0f;
    Pick(db, 0, arm);
    s->bottomDiameter = db;
    s->bottomReach = sw + 100.0f;
    int32_t kb = 0, ka = 0;
    float p1 = 0.0f, p2 = 0.0f;
    if (!ReachStirrups(lambdaB, s0, kb, p1) || !ReachStirrups(lambdaA, s0, ka, p2)) {
        StoreCount(&s->stirrups, kMaxCount + 1, cx.number, cx.node);
        return false;
    }
    if (!StoreCount(&s->stirrups, kb, cx.number, cx.node)) return false;
    if (!StoreCount(&s->topBars2, ka, cx.number, cx.node)) return false;
    const float pitch = std::min(std::max(p1, p2), s0);
    s->stirrupPitch = pitch;
    lambdaB = kb * pitch;
    lambdaA = ka * pitch;
    s->cageLength = (kb + ka) * pitch + s->bottomReach;
    s->stirrupOverhang = Overhang(d / 2.0f + dw);
    const float bigD1 = std::max(float{before.bottomDiameter}, float{after.bottomDiameter});
    const float bigD2 = std::max(float{before.topDiameter}, float{after.topDiameter});
    const float q1 = RoundToStep(bigD1 / 2.0f + arm.cover1, kRoundNearest, 5.0f);
    const float q2 = RoundToStep(bigD2 / 2.0f + arm.cover2, kRoundNearest, 5.0f);
    s->axisDistance = after.h - q1 - q2;
    s->stirrupLength = 2.0f * s->stirrupOverhang + s->axisDistance;
    if (s->topBars == 2) {
        s->pairPitch = RoundToStep(std::max(2.0f * bigD2, bigD2 + 20.0f), kRoundNearest, 5.0f);
    }
    s->splitBefore =
        RoundToStep(lambdaB * s->cageLength / (lambdaB + lambdaA), kRoundNearest, 10.0f);
    s->splitAfter =
        RoundToStep(lambdaA * s->cageLength / (lambdaA + lambdaB), kRoundNearest, 10.0f);
    if (l.shortCase) {
        s->groupAfter = RoundToStep(s->reachAfter, kRoundNearest, 10.0f);
        s->groupBefore = s->cageLength - s->groupAfter;
    } else {
        s->groupAfter = s->splitBefore;
        s->groupBefore = s->splitAfter;
    }
    return true;
}

// Wide cage at an inner support: at least 1000 mm long, transverse bars at a pitch near 600, the
// gaps of the bottom bars between the top bars, and how the cage splits between the two spans.
// False after a message.
bool WideInnerCage(const SupportContext& cx, const BEAMSPAN& after, BEAMSUPPORT* s, float dm,
                   float d2, bool twoRows, InnerLengths l) {
    const BALKAARM& arm = *cx.arm;
    const float d = s->topDiameter;
    const float dw = s->stirrupDiameter;
    const int groups = s->cages;
    float lambdaB = l.before;
    float lambdaA = l.after;
    if (lambdaB + lambdaA < 1000.0f) {
        const float sum = lambdaB + lambdaA;
        lambdaB =
            sum > 0.0001f ? RoundToStep(lambdaB * 1000.0f / sum, kRoundNearest, 10.0f) : 500.0f;
        lambdaA = 1000.0f - lambdaB;
    }
    const float sum = lambdaB + lambdaA;
    const int32_t count = Trunc((sum - 800.0f) / 600.0f + 1.0f);
    if (!StoreCount(&s->stirrups, count, cx.number, cx.node)) return false;
    s->stirrupPitch = RoundToStep((sum - 800.0f) / count, kRoundNearest, 50.0f);
    s->stirrupOverhang = Overhang(d / 2.0f + dw);
    s->stirrupWidth = RoundToStep(after.b - 2.0f * arm.cover3, kRoundNearest, 10.0f);
    s->stirrupLeg = WideStirrupLeg(cx, after.h, dw);
    const float first = (groups == 1) ? (s->stirrupWidth - s->topBars * dm) / (s->topBars - 1)
                                      : (s->stirrupWidth - 2.0f * dm - d) / (s->topBars - 1);
    s->bottomLength = RoundToStep(first, kRoundNearest, 5.0f);
    float second;
    if (s->topBars >= 3) {
        second = twoRows ? 2.0f * s->bottomLength - d - d2 : s->bottomLength;
    } else {
        second = twoRows ? s->bottomLength - d - d2 : s->bottomLength / 3.0f;
    }
    s->bottomExtra = RoundToStep(second, kRoundDown, 5.0f);
    s->cageLength = s->stirrups * s->stirrupPitch + 800.0f;
    const float t = s->cageLength;
    if (l.shortCase) {
        s->reachBefore = lambdaB * t / sum;
        s->splitBefore = RoundToStep(s->reachBefore, kRoundNearest, 10.0f);
        s->reachAfter = RoundToStep(s->reachAfter, kRoundNearest, 10.0f);
        if (0.8f * t >= s->reachAfter) {
            s->zoneAfter = s->groupAfter = s->reachAfter;
            s->reachAfter = lambdaA * t / sum;
            s->splitAfter = RoundToStep(s->reachAfter, kRoundNearest, 10.0f);
            s->zoneBefore = s->groupBefore = t - s->groupAfter;
        } else {
            s->reachAfter = lambdaA * t / sum;
            s->splitAfter = RoundToStep(s->reachAfter, kRoundNearest, 10.0f);
            s->groupBefore = s->zoneBefore;
            s->zoneAfter = s->groupAfter = t;
        }
    } else {
        const float partB = lambdaB * t / sum;
        const float partA = lambdaA * t / sum;
        s->zoneAfter = s->reachBefore = partB;
        s->splitBefore = RoundToStep(partB, kRoundNearest, 10.0f);
        s->groupAfter = s->splitBefore;
        s->reachAfter = s->zoneBefore = partA;
        s->splitAfter = RoundToStep(partA, kRoundNearest, 10.0f);
        s->groupBefore = s->splitAfter;
    }
    return true;
}

// Joining bars of an ordinary beam across an inner support: one per span cage of the span with
// more cages, lapped on both sides; booked. False after a message.
bool InnerJoiningBars(const SupportContext& cx, const BEAMSPAN& before, const BEAMSPAN& after,
                      BEAMSUPPORT* s, float aTop, float sw, float so) {
    const int32_t joins = std::max(before.cageCount, after.cageCount);
    if (!StoreCount(&s->joinCount, joins, cx.number, cx.node)) return false;
    const float bigD1 = std::max(float{before.bottomDiameter}, float{after.bottomDiameter});
    const float dj = JoinDiameter(cx, 20.0f * std::sqrt(aTop / (joins * kPi)), bigD1);
    s->joinDiameter = dj;
    const float pm = std::max(float{before.endPitch}, float{after.endPitch});
    const float lap = cx.plain ? 15.0f * dj + pm + 50.0f : 15.0f * dj;
    const float hb = sw / 2.0f;
    s->joinPartAfter = RoundToStep(lap + hb + so, kRoundNearest, 5.0f);
    s->joinPartBefore = RoundToStep(hb - so + lap, kRoundNearest, 5.0f);
    s->joinLenAfter = s->joinPartAfter;
    s->joinLenBefore = s->joinPartBefore;
    float lj = s->joinPartBefore + s->joinPartAfter;
    if (cx.plain) lj += 15.0f * dj;
    s->joinMass = BarMass(dj, lj);
    Book(cx.totals, cx.classL, dj, joins * lj * cx.factor);
    if (cx.plain) s->joinStraight = s->joinPartBefore + s->joinPartAfter;
    return true;
}

// Support between span spanIndex - 1 (before) and span spanIndex (after), in the order of the
// steps. Returns 1 after an error message.
int32_t DesignInnerSupport(const SupportContext& cx, int32_t spanIndex, const BEAMSPAN& before,
                           const BEAMSPAN& after, BEAMSUPPORT* s, const PROLET& p, float a1) {
    const bool flat = after.beamKind != 0;
    float sw, so;
    SupportWidth(*s, sw, so);
    s->faceAfter = sw / 2.0f + so;
    s->faceBefore = sw / 2.0f - so;

    const float aTop = std::max(float{p.as2[0]}, a1 / 4.0f);
    float dm = 0.0f;
    bool twoRows = false;
    if (!InnerTopBars(cx, flat, aTop, after, s, dm, twoRows)) return 1;
    InnerReaches(s, before, after, flat, sw, so);
    const InnerLengths lengths = LengthsUsed(s, spanIndex, cx.arm->supportCount, before, after);
    if (flat) {
        if (!FlatInnerCage(cx, before, after, s, sw, lengths)) return 1;
    } else {
        if (!WideInnerCage(cx, after, s, dm, s->topDiameter2, twoRows, lengths)) return 1;
        if (!InnerJoiningBars(cx, before, after, s, aTop, sw, so)) return 1;
    }
    BookSupportCage(cx, *s, flat, SupportCageBarsOf(*s, flat, cx.plain), s->cages == 2);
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
    SupportContext book{};
    book.totals = totals;
    book.classL = classL;
    book.classT = classT;
    book.factor = factor;
    for (int i = 1; i + 1 <= m - 2; ++i) {
        const BEAMSPAN& span = spans[i];
        if (!(spans[i - 1].spanLength / 2.0f >= span.spanLength &&
              span.spanLength <= spans[i + 1].spanLength / 2.0f)) {
            continue;
        }
        BEAMSUPPORT& a = supports[i];
        BEAMSUPPORT& z = supports[i + 1];
        const bool flat = span.beamKind != 0;

        // Take back the steel of both cages, exactly as their supports booked it.
        const bool plain = IsPlainBar(span.barClass);
        for (const BEAMSUPPORT* s : {&a, &z}) {
            BookSupportSteel(book, *s, flat, SupportCageBarsOf(*s, flat, plain),
                             !flat && s->cages == 2, -1.0f);
        }

        // One set of bars for both: the larger of each. A wide cage has its second group of top
        // bars when either support had one.
        Unify(a.topBars, z.topBars);
        Unify(a.topBars2, z.topBars2);
        if (!flat) Unify(a.cages, z.cages);
        Unify(a.topDiameter, z.topDiameter);
        Unify(a.stirrupDiameter, z.stirrupDiameter);
        Unify(a.stirrupOverhang, z.stirrupOverhang);

        // Length of the joined cage and its transverse bars at a pitch near 600.
        const bool ordinary = spans[0].beamKind == 0;
        const float r = a.groupBefore + z.groupAfter;
        const float q = a.splitBefore + z.splitAfter;
        const float lj = std::max(q, r) + span.spanLength - (ordinary ? 800.0f : 0.0f);
        const int32_t nj = Trunc(lj / 600.0f) + 1;
        const int number = arm.beamNumber;
        if (!StoreCount(&a.stirrups, nj, number, a.node)) return;
        z.stirrups = a.stirrups;
        const float pj = RoundToStep(lj / nj, kRoundNearest, 10.0f);
        const float x = RoundToStep((nj * pj - lj) / 2.0f, kRoundNearest, 10.0f);

        // How the joined cage splits between the spans.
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

        // The cage lies at the first support; the second keeps an empty one.
        a.splitAfter = a.reachAfter = a.groupAfter = a.zoneAfter = span.spanLength;
        z.splitBefore = z.reachBefore = z.groupBefore = z.zoneBefore = 0.0f;
        a.stirrupPitch = z.stirrupPitch = pj;
        a.cageLength = nj * pj + (ordinary ? 800.0f : 0.0f);
        z.cageLength = 0.0f;
        if (flat) a.bottomReach = 0.0f;

        // Book the joined cage with the bars its sheet lists: the top and bottom bars over its
        // length and both overhangs, one zone of cross bars.
        const bool secondGroup = !flat && a.cages == 2;
        if (!secondGroup) a.cageMass2 = 0.0f;
        BookSupportCage(book, a, flat, SupportCageBarsOf(a, flat, plain), secondGroup);
        // The second support's cage is empty: it carries no steel of its own.
        z.cageMass = 0.0f;
        z.cageMass2 = 0.0f;
    }
}
