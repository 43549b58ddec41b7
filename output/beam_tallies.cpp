// Product and steel tallies of one beam.
#include "output/beam_tallies.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/rounding.h"
#include "design/beam_bars.h"
#include "design/detailing.h"

namespace {

constexpr int kClassAI = 1;   // class number of "A-I", smooth bars with hooks
constexpr int kBlockAI = 0;   // block of class "A-I"
constexpr int kBlockBpI = 6;  // block of class "Bp-I", the wire of the wrapped meshes
constexpr float kSmall = 0.0001f;

// Adds a piece count to the entry of `mark`, or appends a new entry.
template <class Entry>
Entry* Tally(std::vector<Entry>& list, std::unordered_map<int32_t, size_t>& index, int32_t mark,
             int32_t count, bool& added) {
    auto [it, fresh] = index.emplace(mark, list.size());
    added = fresh;
    if (!fresh) {
        list[it->second].count += count;
        return nullptr;
    }
    list.emplace_back();
    return &list.back();
}

void AddProduct(std::vector<BalkaProduct>& list, std::unordered_map<int32_t, size_t>& index,
                int32_t mark, float unitMass, int32_t count) {
    bool added;
    if (BalkaProduct* e = Tally(list, index, mark, count, added)) *e = {mark, unitMass, count};
}

// 1. Cages: the span cages (the outer ones with the side bars, then the main ones), then the
// support cages.
void CageTally(const BEAMSPAN* spans, const BEAMSUPPORT* supports, int m, BalkaTallies& out) {
    std::unordered_map<int32_t, size_t> index;
    for (int i = 0; i < m - 1; ++i) {
        const BEAMSPAN& sp = spans[i];
        const bool endCages = sp.cagePos2 > 0;
        // The outer cages carry the side bars: two of them, or the one cage of a narrow beam.
        const int32_t outer = sp.cageCount < 2 ? sp.cageCount : 2;
        if (endCages) AddProduct(out.cages, index, sp.cageKey2, sp.cageMassWithSideBars, outer);
        if (sp.cagePos > 0) {
            AddProduct(out.cages, index, sp.cageKey, sp.cageMass,
                       sp.cageCount - (endCages ? 2 : 0));
        }
    }
    const int16_t kind = spans[0].beamKind;
    for (int j = 0; j < m; ++j) {
        const BEAMSUPPORT& su = supports[j];
        if (su.cageKey > 0 && su.cageLength > 0.001f)
            AddProduct(out.cages, index, su.cageKey, su.cageMass, kind != 0 ? su.cages : 1);
        if (su.cageKey2 > 0) AddProduct(out.cages, index, su.cageKey2, su.cageMass2, 1);
    }
}

// 2. Meshes: the hanger sets of the spans, then the wrapped meshes.
void MeshTally(const BEAMSPAN* spans, int m, BalkaTallies& out) {
    std::unordered_map<int32_t, size_t> index;
    for (int i = 0; i < m - 1; ++i) {
        const BEAMSPAN& sp = spans[i];
        if (sp.hangerCount > 0)
            AddProduct(out.meshes, index, sp.hangerMark, sp.hangerMass, sp.hangerCount);
    }
    if (spans[0].meshWrap == 0) return;
    for (int i = 0; i < m - 1; ++i)
        AddProduct(out.meshes, index, spans[i].meshKey, spans[i].meshMass, 1);
}

void AddDetail(BalkaTallies& out, std::unordered_map<int32_t, size_t>& index, const BalkaDetail& d,
               bool countsStar) {
    bool added;
    BalkaDetail* e = Tally(out.details, index, d.mark, d.count, added);
    if (!e) return;
    *e = d;
    if (countsStar) ++out.starredRows;
}

// 3. Details: the joining bars at the supports (beam kind 0), the connecting bars of the spans
// (beams wider than 150 mm), the ties of the side bars.
void DetailTally(const BALKAARM& arm, const BEAMSPAN* spans, const BEAMSUPPORT* supports, int m,
                 BalkaTallies& out) {
    std::unordered_map<int32_t, size_t> index;
    const BEAMSPAN& first = spans[0];
    if (first.beamKind == 0) {
        for (int j = 0; j < m; ++j) {
            const BEAMSUPPORT& su = supports[j];
            if (su.joinCount == 0) continue;
            BalkaDetail d{su.joinPos,     su.joinMass, su.joinDiameter, 0.0f,
                          kDetailSupport, 0,           su.joinCount};
            const bool bent = su.joinStraight > kSmall;
            d.length = bent ? su.joinStraight + su.joinLeg : su.joinLenBefore + su.joinLenAfter;
            d.starred = bent ? 1 : 0;
            if (arm.longClass == kClassAI) {
                float hooks = 7.5f * d.diameter * 2.0f;
                hooks = RoundToStep(hooks, kRoundUp, 10.0f);
                d.length += hooks;
            }
            AddDetail(out, index, d, bent);
        }
    }
    if (first.b > 150.0f) {
        for (int i = 0; i < m - 1; ++i) {
            const BEAMSPAN& sp = spans[i];
            const BalkaDetail d{sp.linkPos,         sp.linkMass,
                                sp.stirrupDiameter, 2.0f * sp.linkLeg + sp.linkLength,
                                kDetailCross,       sp.linkLeg > kSmall ? 1 : 0,
                                sp.linkCount};
            AddDetail(out, index, d, false);
        }
    }
    if (first.sideBarCount != 0) {
        for (int i = 0; i < m - 1; ++i) {
            const BEAMSPAN& sp = spans[i];
            const BalkaDetail d{
                sp.tiePos,   sp.tieMass, sp.tieDiameter, 2.0f * sp.tieLeg + sp.tieLength,
                kDetailSide, 1,          sp.tieCount};
            AddDetail(out, index, d, true);
        }
    }
}

// The row of block `block` for list slot `slot`.
ARMMASS& Row(BalkaTallies& t, int block, int slot) {
    return t.armMass[block * kArmMassBlockRows + slot];
}

// Adds the sources of one record: slot by slot, class by class, source by source.
void AddSources(const BALKAARM& arm, const std::vector<SteelSource>& sources, BalkaTallies& t) {
    for (int k = 0; k < kArmMassBlockRows; ++k) {
        for (int c = 0; c < kArmMassClasses; ++c) {
            for (const SteelSource& s : sources) {
                const int16_t cls = s.longitudinal ? arm.longClass : arm.transClass;
                const int16_t* list = s.longitudinal ? arm.longDiam : arm.transDiam;
                if (cls != c + 1 || list[k] == 0) continue;
                if (!DiameterIs(s.diameter, list[k])) continue;
                ARMMASS& row = Row(t, c, k);
                row.diameter = list[k];
                row.mass += s.mass;
                ++t.classUses[c];
            }
        }
    }
}

// One special row of the steel tally (diameter d in row 0 of `block`).
void AddFixedRow(BalkaTallies& t, int block, int16_t d, float mass) {
    ARMMASS& row = Row(t, block, 0);
    row.diameter = d;
    row.mass += mass;
    ++t.classUses[block];
}

// Bars of a product listed apart from the bar sources (the ties of the intermediate bars, the
// hanger sets): under their own class and diameter. The row is the allowed-diameter slot of that
// diameter when the class is one of the beam's, else the row that already holds the diameter,
// else the first free row.
void AddBarRow(const BALKAARM& arm, BalkaTallies& t, int block, float d, float mass) {
    if (block < 0 || block >= kArmMassClasses || !(d >= 1.0f)) return;
    const int16_t* lists[2] = {arm.longClass == block + 1 ? arm.longDiam : nullptr,
                               arm.transClass == block + 1 ? arm.transDiam : nullptr};
    int slot = -1;
    for (const int16_t* list : lists) {
        for (int k = 0; list && slot < 0 && k < kArmMassBlockRows; ++k)
            if (list[k] != 0 && DiameterIs(d, list[k])) slot = k;
    }
    for (int k = 0; slot < 0 && k < kArmMassBlockRows; ++k)
        if (Row(t, block, k).diameter != 0 && DiameterIs(d, Row(t, block, k).diameter)) slot = k;
    for (int k = 0; slot < 0 && k < kArmMassBlockRows; ++k)
        if (Row(t, block, k).diameter == 0) slot = k;
    if (slot < 0 || !DiameterIs(d, static_cast<int16_t>(d))) return;
    ARMMASS& row = Row(t, block, slot);
    row.diameter = static_cast<int16_t>(d);
    row.mass += mass;
    ++t.classUses[block];
}

}  // namespace

bool DiameterIs(float d, int16_t listed) {
    // Listed diameters are 16-bit: anything at or beyond 32768 mm is no listed bar.
    if (!std::isfinite(d) || d <= -32768.0f || d >= 32768.0f) return false;
    return static_cast<int>(d) == listed;
}

float BarMass(float d, float length, int32_t n) {
    return (d / 2.0f) * gSteelMassFactor * (d / 2.0f) * length * static_cast<float>(n);
}

void SpanSteelSources(const BALKAARM&, const BEAMSPAN& sp, std::vector<SteelSource>& out) {
    out.clear();
    // The longitudinal bars run the cage's length and beyond its end cross bars, as the cage
    // lists them: a second bottom bar cut short, or doubled whole; the intermediate bars in the
    // outer cages.
    const float barLength = SpanCageBarLength(sp);
    const float bottom =
        sp.cutBarLength > 0.0f ? sp.cutBarLength + barLength : sp.bottomBars * barLength;
    out.push_back({true, sp.bottomDiameter, BarMass(sp.bottomDiameter, bottom, sp.cageCount)});
    out.push_back(
        {true, sp.topDiameter, BarMass(sp.topDiameter, barLength, sp.topBars * sp.cageCount)});
    if (sp.sideBarCount > 0) {
        const int32_t outer = std::min<int32_t>(sp.cageCount, 2);
        out.push_back({true, sp.sideBarDiameter,
                       BarMass(sp.sideBarDiameter, barLength, sp.sideBarCount * outer)});
    }
    const int32_t n = sp.midStirrups == 0 ? sp.endStirrups : 2 * sp.endStirrups + sp.midStirrups;
    out.push_back({false, sp.stirrupDiameter,
                   BarMass(sp.stirrupDiameter, sp.stirrupLength, n) * sp.cageCount});
    if (sp.anchorStart > 0) {
        out.push_back(
            {false, sp.anchorDiameter,
             BarMass(sp.anchorDiameter, sp.stirrupLength, sp.anchorStart) * sp.cageCount});
    }
    if (sp.anchorEnd > 0) {
        out.push_back({false, sp.anchorDiameter,
                       BarMass(sp.anchorDiameter, sp.stirrupLength, sp.anchorEnd) * sp.cageCount});
    }
    if (sp.linkCount > 0) out.push_back({false, sp.stirrupDiameter, sp.linkCount * sp.linkMass});
}

void SupportSteelSources(const BALKAARM& arm, const BEAMSUPPORT& su,
                         std::vector<SteelSource>& out) {
    out.clear();
    // The bars at the lengths the design weighed them and the cages list them.
    const bool flat = arm.beamKind != 0;
    const SupportCageBars bars = SupportCageBarsOf(su, flat, arm.longClass == kClassAI);
    if (!flat) {
        out.push_back({true, su.joinDiameter, su.joinMass * su.joinCount});
        if (!(su.cageLength > 0.001f)) return;  // no cage of its own (the joined cage's second)
        const float cross = bars.WideTransverseLength();
        out.push_back({true, su.topDiameter, BarMass(su.topDiameter, bars.top, su.topBars)});
        out.push_back({false, su.stirrupDiameter, BarMass(su.stirrupDiameter, cross, 1)});
        if (su.cages == 2) {
            out.push_back({true, su.topDiameter2, BarMass(su.topDiameter2, bars.top, su.topBars2)});
            out.push_back({false, su.stirrupDiameter, BarMass(su.stirrupDiameter, cross, 1)});
        }
        return;
    }
    if (!(su.cageLength > 0.001f)) return;
    out.push_back({true, su.topDiameter, BarMass(su.topDiameter, bars.top, su.topBars) * su.cages});
    out.push_back({true, su.bottomDiameter, BarMass(su.bottomDiameter, bars.bottom, su.cages)});
    out.push_back({false, su.stirrupDiameter,
                   BarMass(su.stirrupDiameter, su.stirrupLength, bars.legs) * su.cages});
}

void BuildProductTallies(const BALKAARM& arm, const BEAMSPAN* spans, const BEAMSUPPORT* supports,
                         int supportCount, BalkaTallies& out) {
    out = BalkaTallies{};
    if (!spans || !supports || supportCount < 2) return;
    CageTally(spans, supports, supportCount, out);
    MeshTally(spans, supportCount, out);
    DetailTally(arm, spans, supports, supportCount, out);
}

void BuildBalkaTallies(const BALKAARM& arm, const BEAMSPAN* spans, const BEAMSUPPORT* supports,
                       int supportCount, BalkaTallies& out) {
    BuildProductTallies(arm, spans, supports, supportCount, out);
    if (!spans || !supports || supportCount < 2) return;
    // 4. The steel tally: the spans, then the supports.
    std::vector<SteelSource> sources;
    for (int i = 0; i < supportCount - 1; ++i) {
        const BEAMSPAN& sp = spans[i];
        SpanSteelSources(arm, sp, sources);
        AddSources(arm, sources, out);
        if (arm.meshFlag != 0) AddFixedRow(out, kBlockBpI, 3, sp.meshMass);
    }
    for (int j = 0; j < supportCount; ++j) {
        SupportSteelSources(arm, supports[j], sources);
        AddSources(arm, sources, out);
    }
    // The ties of the intermediate bars are plain bars (class A-I) of their own diameter; the
    // hanger sets are bent from bars of the transverse class.
    for (int i = 0; i < supportCount - 1; ++i) {
        const BEAMSPAN& sp = spans[i];
        if (sp.tieCount > 0)
            AddBarRow(arm, out, kBlockAI, sp.tieDiameter, sp.tieCount * sp.tieMass);
        if (sp.hangerCount > 0) {
            AddBarRow(arm, out, arm.transClass - 1, sp.hangerDiameter,
                      sp.hangerCount * sp.hangerMass);
        }
    }
    for (int c = 0; c < kArmMassClasses; ++c) out.classCount += out.classUses[c] != 0;
    // 5. The rows of the specification: the beam, the heading, each non-empty group with its
    // heading, and two rows of materials.
    out.rows = 4;
    if (!out.cages.empty()) out.rows += static_cast<int32_t>(out.cages.size()) + 1;
    if (!out.meshes.empty()) out.rows += static_cast<int32_t>(out.meshes.size()) + 1;
    if (!out.details.empty()) out.rows += static_cast<int32_t>(out.details.size()) + 1;
}

int32_t BillColumnsOf(const ARMMASS* tally) {
    int32_t columns = 1;
    for (int c = 0; c < kArmMassClasses; ++c) {
        int32_t rows = 0;
        for (int k = 0; k < kArmMassBlockRows; ++k)
            rows += tally[c * kArmMassBlockRows + k].diameter > 0;
        if (rows > 0) columns += rows + 1;
    }
    return columns;
}
