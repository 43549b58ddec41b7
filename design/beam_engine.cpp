// Beam design engine: span cages, support classification, steel masses and position numbers.
#include "design/beam_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "core/messages.h"
#include "core/packed.h"
#include "core/rounding.h"
#include "core/text_copy.h"
#include "design/beam_bars.h"
#include "design/beam_supports.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/node_supports.h"
#include "design/products.h"
#include "platform/string_table.h"
#include "records/input_records.h"
#include "records/results_file.h"

float gBalkaMaxDiameter = 0.0f;
int32_t gMarkCounter = 0;
int16_t gD12 = 0;

using namespace beamrules;

namespace {

constexpr float kEps = 0.0001f;

// Everything one beam's design shares between its spans.
struct BeamRun {
    UZEL* nodes;
    KOLON* columns;
    BALKA* beams;
    STENA* walls;
    PLITA* slabs;
    const BALKAARM* arm;
    BeamAll* totals;
    BEAMSPAN* spans;
    BEAMSUPPORT* supports;
    int m;       // supports
    int n;       // segments per span
    int number;  // beam number
    int32_t identical;
    float factor;           // identical beams x UnifPer
    int16_t classL;         // class slot of the longitudinal bars
    int16_t classT;         // class slot of the transverse bars
    float omega;            // anchorage factor of the longitudinal bars
    BALKA* w;               // the working beam of the first span
    BALKA* wLast;           // the working beam at the last support (0 when none is found)
    int reversed;           // 1 when w runs from the second support to the first
    int16_t v;              // direction flag of w
    float meshCover;        // cover of a wrapped mesh
    float area0;            // section area, cm2
    float sumLk;            // concrete length of the designed spans, m
    std::vector<float> a1;  // governing bottom area of each span
};

bool Matches(int16_t stored, uint16_t node) { return static_cast<uint16_t>(stored) == node; }

float Coordinate(const UZEL& u, int16_t direction) { return direction == 1 ? u.y : u.x; }

// Index of the last node with this number, or -1.
int LastNodeIndex(const UZEL* nodes, int count, uint16_t number) {
    int found = -1;
    for (int i = 0; i < count; ++i)
        if (Matches(nodes[i].number, number)) found = i;
    return found;
}

// The working beam at one end of the beam: the one joining the end support to its neighbouring
// support in either direction or, failing that, the one joining the end support to another node
// of the beam. `reversed` is 1 when it runs towards the end support.
BALKA* FindEndBeam(const BeamRun& run, bool last, int& reversed) {
    const BALKAARM& arm = *run.arm;
    const int m = run.m;
    const uint16_t s0 = arm.supportList[last ? m - 1 : 0];
    const uint16_t s1 = arm.supportList[last ? m - 2 : 1];
    for (int j = 0; j < gDesBalkaCount; ++j) {
        BALKA& w = run.beams[j];
        if (Matches(w.startNode, s0) && Matches(w.endNode, s1)) {
            reversed = 0;
            return &w;
        }
        if (Matches(w.startNode, s1) && Matches(w.endNode, s0)) {
            reversed = 1;
            return &w;
        }
    }
    const int from = last ? 0 : 1;
    const int to = last ? arm.nodeCount - 1 : arm.nodeCount;
    for (int j = 0; j < gDesBalkaCount; ++j) {
        BALKA& w = run.beams[j];
        for (int q = from; q < to; ++q) {
            const uint16_t other = arm.nodeList[q];
            if (Matches(w.startNode, s0) && Matches(w.endNode, other)) {
                reversed = 0;
                return &w;
            }
            if (Matches(w.endNode, s0) && Matches(w.startNode, other)) {
                reversed = 1;
                return &w;
            }
        }
    }
    return nullptr;
}

// True when an end node of the working beam is a free end: one beam end, no column, no wall
// across the beam.
bool HasFreeEnd(const BeamRun& run, const BALKA* w) {
    if (w == nullptr) return false;
    for (int j = 0; j < gDesUzelCount; ++j) {
        const UZEL& u = run.nodes[j];
        if ((u.number == w->startNode || u.number == w->endNode) && u.beamEnds == 1 &&
            u.columnCount == 0 &&
            (u.wallEnds == 0 ||
             CrossingStenaAt(u.number, w->vertical, run.walls, gDesStenaCount) == nullptr)) {
            return true;
        }
    }
    return false;
}

// Governing areas of a span; false after message 10010.
bool GoverningAreas(const BeamRun& run, const PROLET& p, bool freeEnd, uint16_t a, uint16_t z,
                    float& a1, float& a2, float& w1, float& w2) {
    const int n = run.n;
    if (n > 3) {
        a1 = p.as1[1];
        a2 = p.as2[1];
        for (int j = 2; j <= n - 2; ++j) {
            // Copies of the fields: a reference into the packed record may be misaligned.
            a1 = std::max(a1, float{p.as1[j]});
            a2 = std::max(a2, float{p.as2[j]});
            if (p.as1[j] + p.as2[j] > 0.5f * run.area0) {
                RaiseMessage(kMsgSteelOverHalfSection, true, run.number, a, z);
                return false;
            }
        }
    } else if (gBalkaOptionFlag != 0) {
        a1 = p.as1[0];
        a2 = p.as2[0];
        for (int j = 1; j < n; ++j) {
            a1 = std::max(a1, float{p.as1[j]});
            a2 = std::max(a2, float{p.as2[j]});
        }
    } else {
        a1 = p.as1[1];
        a2 = p.as2[1];
        if (freeEnd) {
            a2 = p.as2[0];
            for (int j = 1; j < n; ++j) a2 = std::max(a2, float{p.as2[j]});
        }
    }
    w1 = std::max(float{p.asw1[0]}, float{p.asw1[n - 1]});
    w2 = std::max(float{p.asw2[0]}, float{p.asw2[n - 1]});
    return true;
}

// Slabs beside the span: thickness and edge values of the first slab on each side.
void SlabsBeside(const BeamRun& run, BEAMSPAN& sp, uint16_t a, uint16_t z) {
    for (int side = 1; side <= 2; ++side) {
        for (int j = 0; j < gDesPlitaCount; ++j) {
            const PLITA& pl = run.slabs[j];
            bool match;
            if (run.v == 0) {
                match = side == 1 ? (pl.D == a || pl.C == z) : (pl.A == a || pl.B == z);
            } else {
                match = side == 1 ? (pl.B == z || pl.C == a) : (pl.A == z || pl.D == a);
            }
            if (!match) continue;
            const float startEdge = run.v == 0 ? pl.aDA : pl.aCD;
            const float endEdge = run.v == 0 ? pl.aBC : pl.aAB;
            // The fields are set by name: a reference into the packed record may be misaligned.
            if (side == 1) {
                sp.slab1Thickness = pl.h;
                if (startEdge > 0.0f) sp.slab1EdgeStart = startEdge;
                if (endEdge > 0.0f) sp.slab1EdgeEnd = endEdge;
            } else {
                sp.slab2Thickness = pl.h;
                if (startEdge > 0.0f) sp.slab2EdgeStart = startEdge;
                if (endEdge > 0.0f) sp.slab2EdgeEnd = endEdge;
            }
            break;
        }
    }
}

// Governing bars: the bottom bars when A1 >= A2, else the top bars. Fills the count and diameter
// of the governing bars and the cage count; false after the error message.
bool GoverningBars(const BeamRun& run, BEAMSPAN& sp, bool bottom, float area, uint16_t a,
                   uint16_t z, float& dG) {
    const BALKAARM& arm = *run.arm;
    const float lambda = bottom ? 25.0f : 30.0f;
    const float dMax = gBalkaMaxDiameter;
    const float room = sp.b - 2.0f * arm.cover3;
    int k = sp.b <= 150.0f ? 1 : (sp.b <= 350.0f ? 2 : 3);
    float d = 0.0f;
    while (k <= kMaxCount) {
        const float ac = area / k;
        int nb = 1;
        bool moreCages = false;
        while (true) {
            const float dCalc = 20.0f * std::sqrt(ac / (nb * kPi));
            d = dCalc;
            bool missed = !Pick(d, 0, arm);
            const bool tooBig = bottom ? dCalc >= dMax : dCalc > dMax;
            if (!tooBig) {
                if (gD12 != 0 && d < 12.0f) {
                    d = 12.0f;
                    missed = !Pick(d, 0, arm);
                }
                const float e = k == 1 ? room - d : (room - k * d) / (k - 1);
                const bool fit = (e >= lambda && d < lambda) || (e > d && d >= lambda);
                if (!fit) {
                    if (nb == 1) {
                        nb = 2;
                        continue;
                    }
                    RaiseMessage(bottom ? kMsgSpanBottomBarsDoNotFit : kMsgSpanTopBarsDoNotFit,
                                 true, run.number, a, z, bottom ? "AS1" : "AS2",
                                 static_cast<double>(area), k, static_cast<double>(d));
                    return false;
                }
                if (!(missed && d < dCalc)) {
                    dG = d;
                    if (bottom) {
                        sp.bottomBars = static_cast<int16_t>(nb);
                        sp.bottomDiameter = d;
                    } else {
                        sp.topBars = static_cast<int16_t>(nb);
                        sp.topDiameter = d;
                    }
                    sp.cageCount = static_cast<int16_t>(k);
                    return true;
                }
            }
            // Too big for the cage, or the list holds no diameter large enough: two bars per
            // cage, then one cage more.
            if (nb == 2) {
                moreCages = true;
                break;
            }
            nb = 2;
        }
        if (moreCages) ++k;
    }
    RaiseMessage(bottom ? kMsgSpanBottomBarsDoNotFit : kMsgSpanTopBarsDoNotFit, true, run.number, a,
                 z, bottom ? "AS1" : "AS2", static_cast<double>(area), k, static_cast<double>(d));
    return false;
}

// Transverse bars of the span cages: end-zone pitch s and diameter dw; false after 10005.
bool SpanStirrups(const BeamRun& run, BEAMSPAN& sp, float w1, float dG, uint16_t a, uint16_t z,
                  float& s) {
    const BALKAARM& arm = *run.arm;
    const float h = sp.h;
    const int k = sp.cageCount;
    s = EndZonePitch(h);
    const float largest = LargestDiameter(1, arm);
    float dw = 0.0f;
    while (true) {
        dw = 2.0f * std::sqrt(w1 * s / (k * 10.0f * kPi));
        float weld = 0.0f;
        PickWeldDiameter(dG, weld);
        dw = std::max(dw, weld);
        if (!Pick(dw, 1, arm)) {
            RaiseMessage(kMsgSpanStirrupLargest, false, run.number, a, z, static_cast<double>(dw));
        }
        const bool weldable = (dw <= 8.0f && dG <= 25.0f) || (dw <= 10.0f && dG <= 30.0f) ||
                              (dw <= 12.0f && dG <= 40.0f);
        if (dw <= dG && dw <= largest && weldable) break;
        s -= 50.0f;
        if (s < kEps) {
            RaiseMessage(kMsgSpanStirrupsDoNotFit, true, run.number, a, z, "ASW",
                         static_cast<double>(w1));
            return false;
        }
    }
    const float minPitch = h > 800.0f ? 250.0f : h > 600.0f ? 200.0f : h > 400.0f ? 150.0f : 100.0f;
    if (s < minPitch) {
        RaiseMessage(kMsgSpanStirrupsDoNotFit, true, run.number, a, z, "ASW",
                     static_cast<double>(w1));
        return false;
    }
    sp.stirrupDiameter = dw;
    return true;
}

// The bars that do not govern: top bars (warning 10084) or bottom bars (10083).
void SecondaryBars(const BeamRun& run, BEAMSPAN& sp, bool bottomGoverns, float area, uint16_t a,
                   uint16_t z) {
    const BALKAARM& arm = *run.arm;
    const int k = sp.cageCount;
    float d = 0.0f;
    int nb = 1;
    for (; nb <= 2; ++nb) {
        d = 20.0f * std::sqrt(area / (k * kPi * nb));
        d = std::max(d, sp.stirrupDiameter + 2.0f);
        if (Pick(d, 0, arm)) {
            if (gD12 != 0 && d < 12.0f) {
                d = 12.0f;
                Pick(d, 0, arm);
            }
            break;
        }
        if (nb == 2) {
            RaiseMessage(bottomGoverns ? kMsgSpanTopBarLargest : kMsgSpanBottomBarLargest, false,
                         run.number, a, z, static_cast<double>(d),
                         static_cast<double>(LargestArea(0, arm)),
                         static_cast<double>(area / (k * nb)));
            break;
        }
    }
    nb = std::min(nb, 2);
    if (bottomGoverns) {
        sp.topBars = static_cast<int16_t>(nb);
        sp.topDiameter = d;
    } else {
        sp.bottomBars = static_cast<int16_t>(nb);
        sp.bottomDiameter = d;
    }
}

// Distances from the span ends beyond which the second bottom bar is not needed (0 = needed up
// to that end), less its anchorage and rounded to 10.
void CutBackDistances(const BeamRun& run, const BEAMSPAN& sp, const PROLET& p, float& ds,
                      float& dr) {
    const int n = run.n;
    const float d1 = sp.bottomDiameter;
    const float r = sp.cageCount * kPi * (0.1f * d1) * (0.1f * d1) / 4.0f;
    const float g = sp.spanLength / n;
    ds = 0.0f;
    for (int j = 0; j <= n - 3; ++j) {
        if (!(p.as2[j + 1] > r)) continue;
        const float delta = p.as2[j + 1] - p.as2[j];
        if (delta < 0.0f) break;
        if (delta >= kEps) ds = std::fabs(r - p.as2[j]) * g / delta + (j + 1) * g;
    }
    if (ds > sp.spanLength / 2.0f) ds = 0.0f;
    dr = 0.0f;
    int t = 0;
    for (int j = n - 1; j >= 1; --j) {
        if (p.as2[j - 1] > r) {
            const float delta = p.as2[j - 1] - p.as2[j];
            if (delta < 0.0f) break;
            if (delta >= kEps) {
                dr = std::fabs(r - p.as2[j]) * g / delta + (t + 1) * g;
                ++t;
            }
        } else {
            ++t;
        }
    }
    if (dr > sp.spanLength / 2.0f) dr = 0.0f;
    const float lan = Anchorage(run.omega, run.arm->rs, d1, 250.0f);
    ds = lan > ds ? 0.0f : ds - lan;
    dr = lan > dr ? 0.0f : dr - lan;
    ds = RoundToStep(ds, kRoundNearest, 10.0f);
    dr = RoundToStep(dr, kRoundNearest, 10.0f);
}

// Splits the gap between a cage end and the support face into the cage gap and the bar end.
// The gap is taken to the half millimetre first: it comes from node coordinates in metres, and
// their float noise must not decide whether a cage gets a second end bar.
void SplitGap(BEAMSPAN& sp, float gap) {
    gap = RoundToStep(gap, kRoundNearest, 0.5f);
    sp.endGap = gap;
    if (gap > 50.0f) {
        const float r = gap - 50.0f;
        if (r >= 50.0f) {
            sp.endOverhang = r;
            sp.endGap = 50.0f;
        } else {
            sp.endOverhang = 50.0f;
            sp.endGap = r;
        }
    }
}

// Pitch of the connecting bars between the cages.
float LinkPitch(const BEAMSPAN& sp, float w2) {
    const float s = sp.endPitch;
    const float twice = 2.0f * s > 500.0f ? s : 2.0f * s;
    if (!(w2 >= 0.001f)) return twice;
    const float dw = sp.stirrupDiameter;
    float p = 5.0f * kPi * dw * dw / w2;
    if (p < s) {
        p = s;
    } else if (s < sp.midPitch) {
        p = sp.midPitch;
    } else if (p <= 1.5f * s) {
        p = s;
    } else {
        p = twice;
    }
    return std::min(p, 500.0f);
}

// What the steps of one span's design share: the span i from support a to support z, its two
// support records, and the values one step finds for the steps after it.
struct SpanDesign {
    SpanDesign(BeamRun& r, int index)
        : run(r),
          arm(*r.arm),
          sp(r.spans[index]),
          sa(r.supports[index]),
          sz(r.supports[index + 1]),
          p(r.arm->spans[index]),
          w(*r.w),
          i(index),
          a(r.arm->supportList[index]),
          z(r.arm->supportList[index + 1]),
          n(r.n) {}

    BeamRun& run;
    const BALKAARM& arm;
    BEAMSPAN& sp;
    BEAMSUPPORT& sa;  // the support at the span start
    BEAMSUPPORT& sz;  // the support at the span end
    const PROLET& p;
    BALKA& w;  // the working beam of the first span
    int i;
    uint16_t a;
    uint16_t z;
    int n;  // segments of the span

    std::vector<SpanNode> items;  // the nodes of the span, a to z
    int k = 0;                    // their count
    int ia = -1;                  // node indexes of the two supports
    int iz = -1;
    float a1 = 0.0f, a2 = 0.0f;  // governing bottom and top areas
    float w1 = 0.0f, w2 = 0.0f;  // governing transverse areas
    bool bottomGoverns = false;  // the bottom bars govern the cage (A1 >= A2)
    float dG = 0.0f;             // diameter of the governing bars
    float s = 0.0f;              // end-zone pitch of the transverse bars
    float sm = 0.0f;             // middle pitch (s when the cage has one pitch throughout)
    float zone = 0.0f;           // length of one end zone
    float lc = 0.0f;             // room of the cage between the two cage limits
    float ds = 0.0f, dr = 0.0f;  // cut-back distances of the second bottom bar
};

// The span carries some steel: error 10007 when no area of it is given.
bool HasSteel(const SpanDesign& d) {
    int given = 0;
    for (int j = 0; j < d.n; ++j) {
        if (d.p.as1[j] > kEps) ++given;
        if (d.p.as2[j] > kEps) ++given;
        if (d.p.asw1[j] > kEps) ++given;
    }
    if (given == 0) {
        RaiseMessage(kMsgSpanWithoutSteel, true, d.run.number, d.a, d.z);
        return false;
    }
    return true;
}

// Governing areas of the span. A free end is a cantilever at either end of the beam, found at
// the working beam of the first span or at that of the last span.
bool TakeGoverningAreas(SpanDesign& d) {
    const bool freeEnd = HasFreeEnd(d.run, d.run.w) || HasFreeEnd(d.run, d.run.wLast);
    if (!GoverningAreas(d.run, d.p, freeEnd, d.a, d.z, d.a1, d.a2, d.w1, d.w2)) return false;
    d.run.a1[d.i] = d.a1;
    return true;
}

// The nodes of the span from support a to support z; the beam is bad when they are fewer than
// two.
bool ListSpanNodes(SpanDesign& d) {
    d.k = ListBalkaSpanNodes(d.a, d.z, d.arm, d.items, d.run.nodes, gDesUzelCount, d.run.v);
    if (d.k < 2) {
        RaiseMessage(kMsgBadBeam, true, d.run.number);
        return false;
    }
    return true;
}

// Section and bearings of the span from its working beam: a missing bearing length becomes 370
// for a beam carrying crossing beams and 250 otherwise, and the end takes that of the start.
void TakeSection(SpanDesign& d) {
    BEAMSPAN& sp = d.sp;
    BALKA& w = d.w;
    sp.beamNumber = static_cast<int16_t>(d.run.number);
    sp.beamKind = d.arm.beamKind;
    sp.direction = d.run.v;
    sp.h = w.h;
    sp.b = w.b;
    if (w.aStart < kEps) w.aStart = d.arm.beamKind != 0 ? 370.0f : 250.0f;
    if (w.aEnd < kEps) w.aEnd = w.aStart;
    sp.bearingStart = w.aStart;
    sp.bearingEnd = w.aEnd;
}

// Node indexes of the two supports; the beam is bad when either node is missing.
bool FindSupportNodes(SpanDesign& d) {
    d.ia = LastNodeIndex(d.run.nodes, gDesUzelCount, d.a);
    d.iz = LastNodeIndex(d.run.nodes, gDesUzelCount, d.z);
    if (d.ia < 0 || d.iz < 0) {
        RaiseMessage(kMsgBadBeam, true, d.run.number);
        return false;
    }
    return true;
}

// Span length between the support nodes; the clear span starts equal to it.
void MeasureSpan(SpanDesign& d) {
    d.sp.spanLength = std::fabs(d.items.front().coordinate - d.items.back().coordinate) * 1000.0f;
    d.sp.clearSpan = d.sp.spanLength;
}

// Largest longitudinal bar by the height of the first span (40, 30 or 22 mm), taken from the
// beam's list.
void LimitBarDiameter(const SpanDesign& d) {
    const float h0 = d.run.spans[0].h;
    float dMax = h0 > 600.0f ? 40.0f : (h0 > 400.0f ? 30.0f : 22.0f);
    const float largest = LargestDiameter(0, d.arm);
    if (largest < dMax) {
        dMax = largest;
    } else {
        Pick(dMax, 0, d.arm);
    }
    gBalkaMaxDiameter = dMax;
}

// Classifies the two supports of the span, then the room of the cage between the cage limits and
// the clear span between the support faces.
void ClassifySupports(SpanDesign& d) {
    BeamRun& run = d.run;
    d.sa.node = d.a;
    d.sa.coordinate = d.items.front().coordinate;
    ClassifySpanStartSupport(d.ia, d.i, run.v, run.nodes, run.columns, run.beams, run.walls, &d.sp,
                             &d.sa);
    d.sz.node = d.z;
    d.sz.coordinate = d.items.back().coordinate;
    ClassifySpanEndSupport(d.iz, d.i + 1, run.v, run.m, run.nodes, run.columns, run.beams,
                           run.walls, &d.sp, &d.sz);
    d.lc = d.sp.spanLength - d.sa.cageLimitAfter - d.sz.cageLimitBefore;
    d.sp.clearSpan = d.sp.spanLength - d.sa.faceAfter - d.sz.faceBefore;
}

// End zone and middle pitch of a cage governed by its bottom bars. A cage of three zones has end
// zones of a quarter of the clear span (or, on a beam carrying crossing beams with intermediate
// nodes, up to the first crossing beam) and, above 300 mm of height, a middle pitch of
// min(0.75 h, 500) rounded down to 50, lowered until it carries the middle transverse area.
void EndZoneAndMiddlePitch(SpanDesign& d) {
    const BEAMSPAN& sp = d.sp;
    d.sm = d.s;
    if (!d.bottomGoverns) return;
    const int k = d.k;
    bool threeZones = true;
    d.zone = sp.clearSpan;
    if (d.arm.beamKind == 0 || (d.arm.beamKind == 1 && k < 4)) {
        d.zone = sp.clearSpan / 4.0f;
    } else if (d.arm.beamKind == 1 && k > 3) {
        const float dl =
            std::fabs(d.items[0].coordinate - d.items[1].coordinate) * 1000.0f - d.sa.faceAfter;
        const float dr =
            std::fabs(d.items[k - 2].coordinate - d.items[k - 1].coordinate) * 1000.0f -
            d.sz.faceBefore;
        if (d.zone / 3.0f >= std::max(dl, dr)) {
            d.zone = std::max(dl, dr);
        } else {
            threeZones = false;
        }
    }
    if (threeZones && sp.h > 300.0f) {
        const int kc = sp.cageCount;
        const float dw = sp.stirrupDiameter;
        d.sm = RoundToStep(std::min(0.75f * sp.h, 500.0f), kRoundDown, 50.0f);
        float wm = 0.0f;
        for (int j = 1; j <= d.n - 2; ++j) wm = std::max(wm, float{d.p.asw1[j]});
        while (d.sm > d.s && kc * kPi * dw * dw * 10.0f / (4.0f * d.sm) < wm) d.sm -= 50.0f;
        if (d.sm < d.s) d.sm = d.s;
    }
}

// Axes of the bottom and top bars above and below the faces, and the transverse bar.
void PlaceAxes(const SpanDesign& d) {
    BEAMSPAN& sp = d.sp;
    const float d1 = sp.bottomDiameter;
    const float d2 = sp.topDiameter;
    sp.bottomAxis = RoundToStep(d1 / 2.0f + d.arm.cover1, kRoundUp, 5.0f);
    sp.topAxis = RoundToStep(d2 / 2.0f + d.arm.cover2, kRoundUp, 5.0f);
    sp.stirrupOverhang = Overhang(sp.stirrupDiameter + std::max(d1, d2) / 2.0f);
    sp.axisDistance = sp.h - sp.bottomAxis - sp.topAxis;
    sp.stirrupLength = 2.0f * sp.stirrupOverhang + sp.axisDistance;
}

// Transverse bars in three zones: end zones at the end pitch, the middle zone at the middle
// pitch. When the middle zone is shorter than one middle pitch the cage falls back to one pitch
// (the middle pitch becomes the end pitch and the one-pitch layout follows).
bool LayThreeZones(SpanDesign& d) {
    BEAMSPAN& sp = d.sp;
    const float s = d.s;
    if (!(d.bottomGoverns && d.sm > s)) return true;
    const int number = d.run.number;
    sp.endPitch = s;
    int32_t ends = Trunc(d.zone / s);
    if (ends * s < d.zone) ++ends;
    const float endZone = ends * s;
    const float middle = sp.clearSpan - 2.0f * endZone;
    if (middle < d.sm) {
        d.sm = s;
        sp.endZone = endZone;
        return StoreCount(&sp.endStirrups, ends, number, d.a);
    }
    const float sm = d.sm;
    int32_t mids = Trunc(middle / sm + 1.0f);
    float midZone = (mids - 1) * sm;
    float gap = (sp.clearSpan - 2.0f * endZone - midZone) / 2.0f;
    float ez = endZone;
    if (gap > sm) {
        ++mids;
        midZone += sm;
        gap -= sm / 2.0f;
    } else if (gap > s) {
        ++ends;
        ez += s;
        gap -= s;
    }
    if (!StoreCount(&sp.endStirrups, ends, number, d.a)) return false;
    if (!StoreCount(&sp.midStirrups, mids, number, d.a)) return false;
    sp.endZone = ez;
    sp.midPitch = sm;
    sp.midZone = midZone;
    SplitGap(sp, gap);
    sp.cageLength = 2.0f * sp.endZone + sp.midZone + 2.0f * sp.endOverhang;
    return true;
}

// Axis distance of doubled bars: max(2 d, d + 20) to the nearest 5, the larger of the bottom
// (when they govern) and the top bars.
void PairPitch(const SpanDesign& d) {
    BEAMSPAN& sp = d.sp;
    const float d1 = sp.bottomDiameter;
    const float d2 = sp.topDiameter;
    if (d.bottomGoverns && sp.bottomBars == 2) {
        sp.pairPitch = RoundToStep(std::max(2.0f * d1, d1 + 20.0f), kRoundNearest, 5.0f);
    }
    if (sp.topBars == 2) {
        sp.pairPitch = RoundToStep(std::max(sp.pairPitch, std::max(2.0f * d2, d2 + 20.0f)),
                                   kRoundNearest, 5.0f);
    }
}

// Transverse bars at one pitch along the whole cage room. A room below three pitches takes two
// bars and warning 10109 with its advice appended.
bool LayOnePitch(const SpanDesign& d) {
    BEAMSPAN& sp = d.sp;
    const float s = d.s;
    if (d.sm != s) return true;
    int32_t count;
    if (3.0f * s > d.lc) {
        if (RaiseMessage(kMsgSpanCageDoesNotFit, false, d.run.number, d.a, d.z)) {
            const char* more = FindString(kMsgSpanCageAdvice);
            char* text = gMsgTexts[gMsgCount - 1];
            if (more != nullptr) {
                const size_t used = std::strlen(text);
                std::strncat(text, more, kMsgTextSize - 1 - used);
            }
        }
        count = 2;
    } else {
        count = Trunc(d.lc / s + 1.0f);
    }
    if (!StoreCount(&sp.endStirrups, count, d.run.number, d.a)) return false;
    sp.endPitch = s;
    // The cage stands in the middle of its room: what the spaces between its transverse bars
    // leave of the room goes to both ends, so that the longitudinal bars reach the end bars and
    // run from one cage limit to the other. A cage that does not fit its room (warned above)
    // has its end bars at the ends of its longitudinal bars.
    SplitGap(sp, std::max(0.0f, (d.lc - (sp.endStirrups - 1) * s) / 2.0f));
    sp.cageLength = (sp.endStirrups - 1) * s + 2.0f * sp.endOverhang;
    return true;
}

// The shortened second bottom bar: only a positive cut-back shortens it, so that it stays within
// its cage.
void ShortenSecondBottomBar(const SpanDesign& d) {
    BEAMSPAN& sp = d.sp;
    if (!(sp.bottomBars == 2 && d.n > 3 && (d.ds > 0.0f || d.dr > 0.0f))) return;
    const float cut = std::min(d.ds - d.sa.cageLimitAfter, d.dr - d.sz.cageLimitBefore);
    const float length = sp.cageLength - 2.0f * cut;
    if (cut > 0.0f && length > 0.0f) {
        sp.cutBack = cut;
        sp.cutBarLength = length;
    }
}

// Intermediate longitudinal bars of beams 700 mm high and more: one per 400 mm of the transverse
// bar's straight part, their pitch and diameter (warning 10086 when the list has none large
// enough).
bool SideBars(const SpanDesign& d) {
    BEAMSPAN& sp = d.sp;
    if (!(sp.h >= 700.0f)) return true;
    const float t = sp.stirrupLength - 2.0f * sp.stirrupOverhang;
    if (!StoreCount(&sp.sideBarCount, Trunc(t * 0.0025f), d.run.number, d.a)) return false;
    sp.sideBarPitch = RoundToStep(t / (sp.sideBarCount + 1), kRoundNearest, 10.0f);
    const float area = std::min(sp.b / 2.0f, 200.0f) * 0.001f * sp.sideBarPitch;
    float ds2 = 2.0f * std::sqrt(area / kPi);
    if (!Pick(ds2, 0, d.arm)) {
        RaiseMessage(kMsgSideBarLargest, false, d.run.number, d.a, d.z, static_cast<double>(ds2),
                     static_cast<double>(LargestArea(0, d.arm)));
    }
    sp.sideBarDiameter = ds2;
    return true;
}

// The support cage at the span start: none at a short wall bearing of the first support or at a
// free end.
bool StartSupportCage(const SpanDesign& d) {
    const BEAMSUPPORT& sa = d.sa;
    const bool startBearing = sa.position == 1 && sa.kind == 2 && sa.variant == 2;
    if (startBearing || sa.kind == 4) return true;
    BeamRun& run = d.run;
    return DesignBalkaSupportCage(d.i, run.totals, run.spans, &d.sa, d.arm, d.p, d.a1, run.omega,
                                  run.classL, run.classT, run.identical) == 0;
}

// Hangers at the crossing beams framing into a span of a beam carrying them: two per crossing
// beam, sized by the highest of them and the narrowest, booked one set per hanger; the cage
// limits of both supports then take the half of the cage room the cage does not use.
bool Hangers(const SpanDesign& d) {
    BEAMSPAN& sp = d.sp;
    BeamRun& run = d.run;
    const int k = d.k;
    if (!(d.arm.beamKind == 1 && k > 2)) return true;
    int32_t hangers = 0;
    float hMax = 0.0f;
    float bMin = 10000.0f;
    for (int j = 1; j <= k - 2; ++j) {
        const uint16_t node = static_cast<uint16_t>(d.items[j].node);
        for (int q = 0; q < gDesBalkaCount; ++q) {
            const BALKA& x = run.beams[q];
            if ((Matches(x.startNode, node) || Matches(x.endNode, node)) && x.vertical != run.v) {
                hangers += 2;
                hMax = std::max(hMax, float{x.h});
                bMin = std::min(bMin, float{x.b});
                break;
            }
        }
    }
    if (!StoreCount(&sp.hangerCount, hangers, run.number, d.a)) return false;
    if (hangers == 0) return true;
    sp.hangerHeight = sp.h - 100.0f;
    sp.hangerDiameter = std::max(float{sp.stirrupDiameter}, 6.0f);
    sp.hangerLeg = Overhang(1.5f * sp.hangerDiameter);
    sp.hangerWidth =
        RoundToStep(((sp.h - hMax - 50.0f) * 2.0f + bMin) / 3.0f, kRoundNearest, 10.0f);
    if (sp.hangerWidth <= 0.0001f) {
        // The crossing beams reach as low as this beam or lower: there is nothing below them to
        // hang from, no hanger set can be bent to that width, and the span takes no hangers.
        sp.hangerCount = 0;
        sp.hangerHeight = sp.hangerDiameter = sp.hangerLeg = sp.hangerWidth = 0.0f;
        return true;
    }
    const float ls = (2.0f * sp.hangerLeg + sp.hangerHeight) * 4.0f +
                     (3.0f * sp.hangerWidth + 2.0f * sp.hangerLeg) * 3.0f;
    sp.hangerMass = BarMass(sp.hangerDiameter, ls);
    // One set for every hanger of the span, as many as the product list counts.
    Book(run.totals, run.classT, sp.hangerDiameter, ls * sp.hangerCount * run.factor);
    const float q = (d.lc - sp.cageLength) / 2.0f;
    d.sa.cageLimitAfter = RoundToStep(d.sa.cageLimitAfter - q, kRoundUp, 5.0f);
    d.sz.cageLimitBefore = RoundToStep(d.sz.cageLimitBefore - q, kRoundUp, 5.0f);
    return true;
}

// Anchor transverse bars at the short wall bearings of the first and the last support, where
// the bearing less 20 mm is shorter than ten bottom bar diameters.
void AnchorBars(const SpanDesign& d) {
    if (!d.bottomGoverns) return;
    BEAMSPAN& sp = d.sp;
    const float dw = sp.stirrupDiameter;
    const float d1 = sp.bottomDiameter;
    auto anchorDiameter = [&]() {
        float da = dw;
        if (d1 / 2.0f > dw) {
            da = d1 / 2.0f;
            Pick(da, 1, d.arm);
        }
        return da;
    };
    const bool reversed = d.run.reversed != 0;
    if (d.sa.position == 1 && d.sa.kind == 2 && d.sa.variant == 2) {
        const float bearing = !reversed ? d.w.aStart : d.w.aEnd;
        if (bearing - 20.0f < 10.0f * d1) {
            sp.anchorStart = 1;
            sp.anchorDiameter = anchorDiameter();
        }
    }
    if (d.sz.position == 3 && d.sz.kind == 2 && d.sz.variant == 2) {
        const float bearing = !reversed ? d.w.aEnd : d.w.aStart;
        if (bearing - 20.0f < 10.0f * d1) {
            sp.anchorEnd = 1;
            sp.anchorDiameter = anchorDiameter();
        }
    }
}

// Connecting bars between the cages of a span with more than one cage, and the ties of the
// intermediate bars; both booked.
bool LinksAndTies(const SpanDesign& d) {
    BEAMSPAN& sp = d.sp;
    BeamRun& run = d.run;
    if (sp.cageCount <= 1) return true;
    const BALKAARM& arm = d.arm;
    const float dw = sp.stirrupDiameter;
    const float d1 = sp.bottomDiameter;
    const float d2 = sp.topDiameter;
    if (dw >= 10.0f) {
        sp.linkLength = sp.b - 20.0f;
    } else {
        sp.linkLeg = PickDetailLength(std::max(d1, d2), dw);
        sp.linkLength =
            RoundToStep(sp.b - 2.0f * arm.cover3 - d1 / 2.0f - d2 / 2.0f, kRoundUp, 5.0f);
    }
    const float pitch = LinkPitch(sp, d.w2);
    if (sp.sideBarCount > 0) {
        if (dw >= 10.0f) {
            sp.tieDiameter = 6.0f;
            sp.tieLeg = PickDetailLength(sp.sideBarDiameter, 6.0f);
            sp.tieLength =
                RoundToStep(sp.b - 2.0f * arm.cover3 - sp.sideBarDiameter, kRoundUp, 5.0f);
        } else {
            sp.tieDiameter = dw;
            sp.tieLeg = sp.linkLeg;
            sp.tieLength = sp.linkLength;
        }
        const float tie = 2.0f * sp.tieLeg + sp.tieLength;
        sp.tieMass = BarMass(sp.tieDiameter, tie);
        sp.tiePitch = 500.0f;
        const int32_t ties = Trunc((sp.cageLength * 0.002f + 1.0f) * sp.sideBarCount);
        if (!StoreCount(&sp.tieCount, ties, run.number, d.a)) return false;
        // The ties are plain bars (class A-I), booked under their own diameter.
        Book(run.totals, 0, sp.tieDiameter, tie * sp.tieCount * run.factor);
    }
    sp.linkPitch = pitch;
    const int32_t links = 2 * Trunc(sp.cageLength / pitch + 1.0f);
    if (!StoreCount(&sp.linkCount, links, run.number, d.a)) return false;
    const float link = 2.0f * sp.linkLeg + sp.linkLength;
    sp.linkMass = BarMass(dw, link);
    Book(run.totals, run.classT, dw, link * sp.linkCount * run.factor);
    return true;
}

// Mass of one span cage (top bars, bottom bars, transverse and anchor bars, and with the
// intermediate bars) and the floor totals of all cages of the span.
void CageMasses(const SpanDesign& d) {
    BEAMSPAN& sp = d.sp;
    const BeamRun& run = d.run;
    const int kc = sp.cageCount;
    const float dw = sp.stirrupDiameter;
    const float d1 = sp.bottomDiameter;
    const float d2 = sp.topDiameter;
    const float lt = SpanCageBarLength(sp);
    sp.cageMass = BarMass(d2, lt) * sp.topBars;
    Book(run.totals, run.classL, d2, sp.topBars * lt * kc * run.factor);
    const float lb = sp.cutBarLength > 0.0f ? sp.cutBarLength + lt : sp.bottomBars * lt;
    sp.cageMass += BarMass(d1, lb);
    Book(run.totals, run.classL, d1, kc * lb * run.factor);
    const int32_t stirrups =
        sp.midStirrups != 0 ? 2 * sp.endStirrups + sp.midStirrups : sp.endStirrups;
    sp.cageMass += BarMass(dw, sp.stirrupLength) * stirrups;
    Book(run.totals, run.classT, dw, sp.stirrupLength * stirrups * kc * run.factor);
    for (int16_t anchor : {sp.anchorStart, sp.anchorEnd}) {
        if (anchor == 0) continue;
        sp.cageMass += BarMass(sp.anchorDiameter, sp.stirrupLength);
        Book(run.totals, run.classT, sp.anchorDiameter, sp.stirrupLength * kc * run.factor);
    }
    if (sp.sideBarCount > 0) {
        // The intermediate bars run the length of the other longitudinal bars of the cage.
        const float side = lt;
        sp.cageMassWithSideBars = BarMass(sp.sideBarDiameter, side) * sp.sideBarCount + sp.cageMass;
        Book(run.totals, run.classL, sp.sideBarDiameter,
             side * sp.sideBarCount * 2.0f * run.factor);
    }
}

// Concrete length of the span (m): between the support nodes, less half a column and its
// offset at a column, or the support face of an ordinary beam.
void AddConcreteLength(const SpanDesign& d) {
    const BEAMSUPPORT& sa = d.sa;
    const BEAMSUPPORT& sz = d.sz;
    float lk = std::fabs(sz.coordinate - sa.coordinate);
    const bool ordinary = d.run.spans[0].beamKind == 0;
    if (sa.columnSize > 0.0f) {
        lk -= (sa.columnSize / 2.0f + sa.columnOffset) * 0.001f;
    } else if (ordinary) {
        lk -= sa.faceAfter * 0.001f;
    }
    if (sz.columnSize > 0.0f) {
        lk -= (sz.columnSize / 2.0f - sz.columnOffset) * 0.001f;
    } else if (ordinary) {
        lk -= sz.faceBefore * 0.001f;
    }
    d.run.sumLk += lk;
}

// The mesh wrapped round the span when the beam asks for one: 3 mm wire of class Bp-I at a pitch
// of 150 mm over the clear span and round the section.
void WrappedMesh(const SpanDesign& d) {
    if (d.arm.meshFlag != 1) return;
    BEAMSPAN& sp = d.sp;
    const float c = d.run.meshCover;
    sp.meshWrap = 1;
    sp.meshWire = 3.0f;
    sp.meshOverhang = 20.0f;
    sp.meshPitch = 150.0f;
    sp.meshLengthSteps = Trunc(sp.clearSpan / 150.0f) + 1;
    sp.meshLength = sp.meshLengthSteps * 150.0f + 40.0f;
    sp.meshWidthSteps = Trunc(((sp.h - c) * 2.0f + sp.b - 2.0f * c) / 150.0f) + 1;
    sp.meshWidth = sp.meshWidthSteps * 150.0f + 40.0f;
    const float wires =
        sp.meshLength * (sp.meshWidthSteps + 1) + sp.meshWidth * (sp.meshLengthSteps + 1);
    sp.meshMass = BarMass(sp.meshWire, sp.meshLength) * (sp.meshWidthSteps + 1) +
                  BarMass(sp.meshWire, sp.meshWidth) * (sp.meshLengthSteps + 1);
    // The 3 mm wire of class Bp-I (slot 6).
    Book(d.run.totals, 6, 3.0f, wires * d.run.factor);
}

// One span i from support a to support z, in the order of its steps. Returns quietly after a
// message ends it.
void DesignSpan(BeamRun& run, int i) {
    SpanDesign d(run, i);
    BEAMSPAN& sp = d.sp;
    if (!HasSteel(d)) return;
    if (!TakeGoverningAreas(d)) return;
    CopyText(sp.barClass, d.arm.longClassText);
    CopyText(sp.stirrupClass, d.arm.transClassText);
    if (!ListSpanNodes(d)) return;
    TakeSection(d);
    SlabsBeside(run, sp, d.a, d.z);
    if (!FindSupportNodes(d)) return;
    MeasureSpan(d);
    LimitBarDiameter(d);

    // The cages and their governing bars, then the transverse bars and the supports.
    d.bottomGoverns = d.a1 >= d.a2;
    const float governing = d.bottomGoverns ? d.a1 : d.a2;
    if (!GoverningBars(run, sp, d.bottomGoverns, governing, d.a, d.z, d.dG)) return;
    if (!SpanStirrups(run, sp, d.w1, d.dG, d.a, d.z, d.s)) return;
    ClassifySupports(d);
    EndZoneAndMiddlePitch(d);

    // The bars that do not govern, the cut-back of a second bottom bar and the bar axes.
    SecondaryBars(run, sp, d.bottomGoverns, d.bottomGoverns ? d.a2 : d.a1, d.a, d.z);
    if (d.bottomGoverns && sp.bottomBars == 2 && d.n > 3)
        CutBackDistances(run, sp, d.p, d.ds, d.dr);
    PlaceAxes(d);

    // The transverse bars along the cage, then what hangs on the cage.
    if (!LayThreeZones(d)) return;
    PairPitch(d);
    if (!LayOnePitch(d)) return;
    ShortenSecondBottomBar(d);
    if (!SideBars(d)) return;
    if (!StartSupportCage(d)) return;
    if (!Hangers(d)) return;
    AnchorBars(d);
    sp.designed = 1;

    // What the span books: connecting bars and ties, cages, concrete and the wrapped mesh.
    if (!LinksAndTies(d)) return;
    CageMasses(d);
    AddConcreteLength(d);
    WrappedMesh(d);
    run.spans[0].identicalCount = static_cast<int16_t>(std::min<int32_t>(run.identical, 32767));
}

// Face values of a support from its kind and variant (position 1 first, 2 inner, 3 last).
void SupportFaces(const BEAMSPAN* span, BEAMSUPPORT* s) {
    const float tw = s->crossWidth;
    const float e = s->crossOffset;
    const float hc = s->columnSize;
    const float ec = s->columnOffset;
    const bool crossLike = s->kind == 1 || (s->kind == 2 && s->variant == 1);
    const bool bearing = s->kind == 2 && s->variant == 2;
    auto before = [&](float face) {
        s->faceBefore = face;
        s->cageLimitBefore = face + 50.0f;
    };
    auto after = [&](float face) {
        s->faceAfter = face;
        s->cageLimitAfter = face + 50.0f;
    };
    switch (s->position) {
        case 1:
            if (crossLike) {
                after(tw / 2.0f + e);
            } else if (bearing) {
                after(tw / 2.0f + e - span->bearingStart);
            } else if (s->kind == 3) {
                after(hc / 2.0f + ec);
            } else if (s->kind == 4) {
                after(0.0f);
            }
            break;
        case 3:
            if (crossLike) {
                before(tw / 2.0f - e);
            } else if (bearing) {
                before(tw / 2.0f + e - span->bearingEnd);
            } else if (s->kind == 3) {
                before(hc / 2.0f - ec);
            } else if (s->kind == 4) {
                before(0.0f);
            }
            break;
        case 2:
            if (crossLike) {
                before(tw / 2.0f - e);
                after(tw / 2.0f + e);
            } else if (bearing) {
                before(-e);
                after(e);
            } else if (s->kind == 3) {
                before(hc / 2.0f - ec);
                after(hc / 2.0f + ec);
            }
            break;
        default:
            break;
    }
}

// Position, kind and variant of a support and the sizes of what carries the beam there.
void ClassifySupport(int nodeIndex, int16_t position, int16_t v, const UZEL* nodes,
                     const KOLON* columns, const BALKA* beams, const STENA* walls,
                     const BEAMSPAN* span, BEAMSUPPORT* s) {
    s->position = position;
    const UZEL& u = nodes[nodeIndex];
    const int16_t node = u.number;
    // Only a wall across the beam carries it; one in line with the beam is no support.
    const STENA* wall = u.wallEnds != 0 ? CrossingStenaAt(node, v, walls, gDesStenaCount) : nullptr;
    if (u.beamEnds == 1 && u.columnCount == 0 && wall == nullptr) {
        s->kind = 4;
    } else {
        bool wallTest = true;
        bool crossSearch = true;
        if (u.columnCount != 0) {
            s->kind = 3;
            for (int j = 0; j < gDesKolonCount; ++j) {
                const KOLON& c = columns[j];
                if (c.node != node) continue;
                s->columnSize = KolonSizeAlong(c, v);
                s->columnOffset = v == 0 ? c.ex : c.ey;
                wallTest = false;
                break;
            }
        }
        if (wallTest && wall != nullptr) {
            s->kind = 2;
            s->variant = wall->material != 0 ? 2 : 1;
            s->crossWidth = wall->h;
            s->crossOffset = wall->e;
            crossSearch = false;
        }
        if (crossSearch) {
            const int16_t otherDirection = v == 0 ? 1 : 0;
            for (int j = 0; j < gDesBalkaCount; ++j) {
                const BALKA& x = beams[j];
                if ((x.startNode != node && x.endNode != node) || x.vertical != otherDirection) {
                    continue;
                }
                s->crossH = x.h;
                s->crossWidth = x.b;
                s->crossOffset = v == 1 ? -x.e : x.e;
                if (s->kind != 3) {
                    s->kind = 1;
                    s->variant = x.h >= span->h ? 1 : 2;
                }
                break;
            }
        }
    }
    SupportFaces(span, s);
}

// Position numbers of one group of keys: an equal key reuses its position, a new key takes the
// next number. The position fields of the packed records are written as bytes.
class PositionNumbers {
public:
    explicit PositionNumbers(int32_t& next) : next_(next) {}
    void Give(int32_t key, int32_t* pos) {
        if (key <= 0) return;
        auto it = seen_.find(key);
        if (it != seen_.end()) {
            StorePacked(pos, it->second);
            return;
        }
        const int32_t number = next_++;
        StorePacked(pos, number);
        seen_.emplace(key, number);
    }
    // Gives `pos` the next number whatever its key, and lets later equal keys share it.
    void Take(int32_t key, int32_t* pos) {
        const int32_t number = next_++;
        StorePacked(pos, number);
        if (key > 0) seen_.emplace(key, number);
    }

private:
    int32_t& next_;
    std::unordered_map<int32_t, int32_t> seen_;
};

}  // namespace

int32_t ListBalkaSpanNodes(uint16_t startNode, uint16_t endNode, const BALKAARM& arm,
                           std::vector<SpanNode>& out, const UZEL* nodes, int nodeCount,
                           int16_t direction) {
    out.clear();
    const int count = arm.nodeList != nullptr ? arm.nodeCount : 0;
    int i0 = -1;
    for (int i = 0; i < count; ++i) {
        if (arm.nodeList[i] == startNode) {
            i0 = i;
            break;
        }
    }
    if (i0 < 0) return 0;
    int iEnd = -1;
    for (int i = i0 + 1; i < count; ++i) {
        if (arm.nodeList[i] == endNode) {
            iEnd = i;
            break;
        }
    }
    if (iEnd < 0) return 0;
    for (int i = i0; i <= iEnd; ++i) {
        SpanNode item{};
        item.node = arm.nodeList[i];
        const int at = LastNodeIndex(nodes, nodeCount, arm.nodeList[i]);
        if (at >= 0) item.coordinate = Coordinate(nodes[at], direction);
        out.push_back(item);
    }
    return static_cast<int32_t>(out.size());
}

void ClassifySpanStartSupport(int nodeIndex, int spanIndex, int16_t direction, const UZEL* nodes,
                              const KOLON* columns, const BALKA* beams, const STENA* walls,
                              const BEAMSPAN* span, BEAMSUPPORT* support) {
    if (spanIndex != 0) return;
    ClassifySupport(nodeIndex, 1, direction, nodes, columns, beams, walls, span, support);
}

void ClassifySpanEndSupport(int nodeIndex, int supportIndex, int16_t direction, int supportCount,
                            const UZEL* nodes, const KOLON* columns, const BALKA* beams,
                            const STENA* walls, const BEAMSPAN* span, BEAMSUPPORT* support) {
    const int16_t position = supportIndex == supportCount - 1 ? 3 : 2;
    ClassifySupport(nodeIndex, position, direction, nodes, columns, beams, walls, span, support);
}

void NumberBalkaMarks(const BALKAARM& arm, BEAMSPAN* spans, BEAMSUPPORT* supports) {
    const int m = arm.supportCount;
    if (m < 2) return;
    int32_t b = 1;
    PositionNumbers spanCages(b);
    for (int i = 0; i < m - 1; ++i) {
        spanCages.Give(spans[i].cageKey2, &spans[i].cagePos2);
        spanCages.Give(spans[i].cageKey, &spans[i].cagePos);
    }
    PositionNumbers supportCages(b);
    for (int i = 0; i < m; ++i) {
        supportCages.Give(supports[i].cageKey, &supports[i].cagePos);
        supportCages.Give(supports[i].cageKey2, &supports[i].cagePos2);
    }
    if (spans[0].beamKind == 1) {
        bool any = false;
        for (int i = 0; i < m - 1; ++i) {
            if (spans[i].hangerKey > 0) {
                spans[i].hangerPos = b;
                any = true;
            }
        }
        if (any) ++b;
    }
    if (spans[0].meshWrap == 1) {
        PositionNumbers meshes(b);
        meshes.Take(spans[0].meshKey, &spans[0].meshPos);
        for (int i = 1; i < m - 1; ++i) meshes.Give(spans[i].meshKey, &spans[i].meshPos);
    }
    PositionNumbers joins(b);
    for (int i = 0; i < m; ++i) joins.Give(supports[i].joinKey, &supports[i].joinPos);
    PositionNumbers links(b);
    for (int i = 0; i < m - 1; ++i) links.Give(spans[i].linkKey, &spans[i].linkPos);
    PositionNumbers ties(b);
    for (int i = 0; i < m - 1; ++i) ties.Give(spans[i].tieKey, &spans[i].tiePos);
}

int32_t DesignBalka(UZEL* nodes, KOLON* columns, BALKA* beams, STENA* walls, PLITA* slabs,
                    const BALKAARM& arm, BeamAll* totals, BEAMSPAN* spans, BEAMSUPPORT* supports,
                    const int16_t* numbers, const uint16_t* counts, int32_t entries) {
    // A fresh message list for the beam.
    gMsgCount = 0;
    const int32_t markAtEntry = gMarkCounter;
    gMsgError = 0;
    const int number = arm.beamNumber;

    // A beam without a number, or with lists and values no design can use, is bad.
    if (number == 0) {
        RaiseMessage(kMsgBadBeam, true, 0);
        return 0;
    }
    const int m = arm.supportCount;
    if (m < 2 || arm.supportList == nullptr || arm.nodeList == nullptr || arm.spans == nullptr ||
        arm.nodeCount < m || arm.segments < 3 || arm.segments > 10 || arm.longDiamCount <= 0 ||
        arm.longDiamCount > 25 || arm.transDiamCount <= 0 || arm.transDiamCount > 25 ||
        arm.longClass < 1 || arm.longClass > 8 || arm.transClass < 1 || arm.transClass > 8 ||
        nodes == nullptr || beams == nullptr || totals == nullptr) {
        RaiseMessage(kMsgBadBeam, true, number);
        return 0;
    }

    // The steel booked by a beam that ends in an error is taken back out with this copy.
    const BeamAll totalsAtEntry = *totals;

    BeamRun run{};
    run.nodes = nodes;
    run.columns = columns;
    run.beams = beams;
    run.walls = walls;
    run.slabs = slabs;
    run.arm = &arm;
    run.totals = totals;
    run.spans = spans;
    run.supports = supports;
    run.m = m;
    run.n = arm.segments;
    run.number = number;

    // Identical beams, the class slots and the anchorage factor of the longitudinal bars.
    run.identical = 1;
    for (int j = 0; j < entries; ++j) {
        if (numbers != nullptr && counts != nullptr &&
            static_cast<uint16_t>(numbers[j]) == number) {
            run.identical = counts[j];
            break;
        }
    }
    run.factor = static_cast<float>(run.identical) * static_cast<float>(ProductUnifPer());
    run.classL = static_cast<int16_t>(arm.longClass - 1);
    run.classT = static_cast<int16_t>(arm.transClass - 1);
    run.omega =
        (std::strcmp(arm.longClassText, "A-I") == 0 || std::strcmp(arm.longClassText, "Bp-I") == 0)
            ? 1.2f
            : 0.7f;

    // The working beams at both ends of the beam; the first one gives the direction.
    run.w = FindEndBeam(run, false, run.reversed);
    if (run.w == nullptr) {
        RaiseMessage(kMsgBadBeam, true, number);
        return 0;
    }
    int lastReversed = 0;
    run.wLast = FindEndBeam(run, true, lastReversed);
    run.v = run.w->vertical;

    // Mesh cover, the standards of both class slots, the section area.
    run.meshCover = run.w->h >= 250.0f ? 20.0f : 15.0f;
    CopyText(totals->standard[run.classL], arm.longStandardText);
    if (run.classT != run.classL) {
        CopyText(totals->standard[run.classT], arm.transStandardText);
    }
    run.area0 = (run.w->h - arm.cover1) * run.w->b * 0.01f;
    run.a1.assign(m - 1, 0.0f);

    // The spans in order, each with the next running cage mark.
    for (int i = 0; i < m - 1; ++i) {
        DesignSpan(run, i);
        spans[i].mark = gMarkCounter;
        ++gMarkCounter;
    }

    // The cage at the last support, from the last span.
    if (DesignBalkaLastSupport(totals, spans[m - 2], &supports[m - 1], arm, arm.spans[m - 2],
                               run.a1[m - 2], run.omega, run.classL, run.classT,
                               run.identical) != 0) {
        spans[m - 2].designed = 0;
    }

    // A beam without errors joins the cages around its short spans, registers its products,
    // numbers its positions and books its concrete; a beam with errors designs nothing and takes
    // its marks and steel back.
    if (gMsgError == 0) {
        JoinShortSpanSupportCages(totals, spans, supports, arm, run.identical, run.classL,
                                  run.classT);
        if (gMsgError == 0 && RegisterBalkaArm(*totals, arm, spans, supports, run.identical)) {
            NumberBalkaMarks(arm, spans, supports);
            const float volume = run.sumLk * run.w->h * 0.001f * run.w->b * 0.001f;
            spans[0].concreteVolume = volume;
            totals->concreteVolume += volume * run.factor;
            return 0;
        }
    }
    for (int i = 0; i < m - 1; ++i) spans[i].designed = 0;
    gMarkCounter = markAtEntry;
    *totals = totalsAtEntry;
    return 0;
}
