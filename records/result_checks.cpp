// Range checks of the records of the results file.
#include "records/result_checks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "records/beam_records.h"
#include "records/column_records.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/product_records.h"
#include "records/results_file.h"
#include "records/slab_records.h"

namespace {

// The input keeps nodes within 10 000 m of the origin.
constexpr float kInputCoordM = 10000.0f;
// The reach of bars, bearings and supports beyond the outer nodes of a floor (mm).
constexpr float kReachMm = 20000.0f;
// The closest pitch of bars, ties, stirrups and meshes the design lays, and the closest spacing
// of bars side by side in a section (mm).
constexpr float kFinestPitchMm = 50.0f;
// AcrossSection divides by this value, so raising it lowers the bar counts the checks accept and
// makes the readers refuse denser records.
constexpr float kFinestBarSpacingMm = 25.0f;
// The heaviest single product or total a floor can hold (kg) and its largest volume (m3).
constexpr float kMaxMassKg = 1.0e8f;
// The largest piece count a product list holds.
constexpr int32_t kMaxPieces = 32767;

// The bound tests need this beside them: a NaN compares false with everything, so `v > bound`
// alone would let it through.
bool Finite(float v) { return std::isfinite(v); }

// Every value finite and within ±bound.
bool Within(std::initializer_list<float> values, float bound) {
    // The list holds copies of the values, so callers can pass fields of packed records without
    // binding a reference to an unaligned float. A value equal to the bound passes, on either side
    // of zero.
    for (float v : values)
        if (!Finite(v) || std::fabs(v) > bound) return false;
    return true;
}

// Every value finite, not negative and at most `bound`.
bool Between0(std::initializer_list<float> values, float bound) {
    // Zero passes, so a field left at zero for an item the element doesn't have is accepted.
    for (float v : values)
        if (!Finite(v) || v < 0.0f || v > bound) return false;
    return true;
}

// Both ends are included. The arguments widen to 64 bits, so a 16- or 32-bit field is compared
// with a computed limit without wrapping.
bool CountIn(int64_t n, int64_t low, int64_t high) { return n >= low && n <= high; }

// Bars, ties or meshes laid along `lengthMm` at the finest pitch, with the two end ones.
int64_t AlongLength(float lengthMm) {
    // A 6000 mm length gives 6000 / 50 + 2 = 122, and a zero or negative one gives 2. The length
    // must be finite and within range before it gets here, because converting a NaN or an
    // oversized quotient to an integer is undefined; that is why the record checks test their
    // floats before their counts.
    return static_cast<int64_t>(std::max(lengthMm, 0.0f) / kFinestPitchMm) + 2;
}
// Bars side by side across `sizeMm` at the closest spacing.
int64_t AcrossSection(float sizeMm) {
    // A 300 mm width gives 300 / 25 + 3 = 15. As with AlongLength, the size has to be
    // range-checked first.
    return static_cast<int64_t>(std::max(sizeMm, 0.0f) / kFinestBarSpacingMm) + 3;
}

bool Flag(int64_t v) { return v == 0 || v == 1; }

// `count` masses of a packed record from `first` on, each finite, not negative and within bound:
// read by copy, as the fields of a packed record may lie unaligned.
bool MassesFit(const void* first, int count) {
    // The pointer must lead to at least `count` floats lying one after another; the step through
    // the bytes is sizeof(float), with no regard for alignment.
    const auto* bytes = static_cast<const unsigned char*>(first);
    for (int i = 0; i < count; ++i) {
        float m;
        std::memcpy(&m, bytes + i * sizeof m, sizeof m);
        // One bad mass refuses the whole table, and with it the record it belongs to.
        if (!Between0({m}, kMaxMassKg)) return false;
    }
    return true;
}

// The element lists of a cage or mesh: beam, slab or column numbers, 0 for a free slot.
bool ElementsFit(const void* first) {
    // The length is fixed at 100 slots of 16 bits, so the array passed in must have at least that
    // many. KarFits and NetFits both rely on this.
    const auto* bytes = static_cast<const unsigned char*>(first);
    for (int i = 0; i < 100; ++i) {
        int16_t e;
        std::memcpy(&e, bytes + i * sizeof e, sizeof e);
        if (e < 0) return false;
    }
    return true;
}

// How far the transverse bars of a support cage reach.
float CageReach(const BEAMSUPPORT& s) {
    // The locals are copies because std::max takes references, which can't bind to packed fields.
    // The two reaches may be negative, and then the cage length wins. A 2400 mm cage with reaches
    // of 1000 and 1600 gives 2600, so up to 2600 / 50 + 2 = 54 stirrups are accepted.
    const float length = s.cageLength, reach = s.reachBefore + s.reachAfter;
    return std::max(length, reach);
}

// The limits are kept between records so that the nodes aren't walked for each one. They count
// only while gLimitsKnown is true; CloseResults clears that flag, and opening a results file calls
// CloseResults first, so a new file doesn't inherit the limits of the previous floor.
ResultLimits gLimits{};
bool gLimitsKnown = false;

}  // namespace

// The search stops after `size` bytes and so stays inside the field. A field filled to its last
// byte without a terminator fails, since string functions would run on into the next field. A size
// of 0 also fails.
bool TextEnds(const char* field, std::size_t size) {
    return std::memchr(field, '\0', size) != nullptr;
}

// Builds the box round the usable nodes and derives both limits from its diagonal. Lengths come
// out in millimetres and coordinates in metres, matching the units of the record fields they are
// compared with.
ResultLimits FloorResultLimits(const UZEL* nodes, int count) {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    // A null pointer or a count of zero skips the loop, which leads to the limits of the largest
    // floor below.
    for (int i = 0; nodes && i < count; ++i) {
        const float x = nodes[i].x, y = nodes[i].y;
        // A node that is not finite or lies outside the input's range is left out, so that it can
        // neither stretch the box nor carry a NaN into the limits.
        if (!Finite(x) || !Finite(y) || std::fabs(x) > kInputCoordM ||
            std::fabs(y) > kInputCoordM) {
            continue;
        }
        // The first usable node sets all four sides. Growing the box from its zero start values
        // instead would pull the origin into a floor that lies far from it and loosen the limits.
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
        }
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // With no usable node the box is 20 000 m square, so the length limit becomes about 28.3
    // million mm.
    if (!any) minX = minY = -kInputCoordM, maxX = maxY = kInputCoordM;
    // A box of 30 m by 40 m has a diagonal of 50 m, which gives lengthMm = 50 000 + 20 000 = 70
    // 000. A single node gives a diagonal of 0 and a limit of 20 000.
    const float w = maxX - minX, h = maxY - minY;
    const float diagonalM = std::sqrt(w * w + h * h);
    ResultLimits limits;
    limits.lengthMm = diagonalM * 1000.0f + kReachMm;
    // Coordinates are measured from the origin and not from the floor, so the farthest side of the
    // box is added. For a box from 0 to 30 m and 0 to 40 m, coordM is 40 + 50 + 20 = 110.
    const float farthest =
        std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)});
    limits.coordM = farthest + diagonalM + kReachMm / 1000.0f;
    return limits;
}

// Returns a reference to the shared gLimits. A later call that works the limits out again changes
// the values behind it, so a caller that needs them unchanged should take a copy.
const ResultLimits& CurrentResultLimits() {
    if (!gLimitsKnown) {
        gLimits = FloorResultLimits(gDesUzel, gDesUzelCount);
        // Before the design input is loaded the limits are those of the largest floor, and they
        // are worked out again once it is.
        gLimitsKnown = gDesUzel != nullptr && gDesUzelCount > 0;
    }
    return gLimits;
}

// Only the flag is cleared; gLimits keeps its old values until the next CurrentResultLimits call
// replaces them.
void ForgetResultLimits() { gLimitsKnown = false; }

// Tests run in order from flags and floats to counts, because the count limits are computed from
// lengths in this same record. ReadStoredBeam calls this for each span, and one failure drops the
// whole beam with status 2.
bool BeamSpanFits(const BEAMSPAN& s, const ResultLimits& lim) {
    const float L = lim.lengthMm;
    if (!Flag(s.designed) || !Flag(s.beamKind) || !Flag(s.direction)) return false;
    if (!Between0({s.h, s.b}, kMaxSectionMm) || !Between0({s.spanLength}, L)) return false;
    // Offsets, bearings and edge distances are signed, so only their magnitude is bounded here.
    if (!Within({s.clearSpan, s.bearingStart, s.bearingEnd, s.slab1EdgeStart, s.slab2EdgeStart,
                 s.slab1EdgeEnd, s.slab2EdgeEnd, s.slab1Thickness, s.slab2Thickness, s.bottomAxis,
                 s.topAxis, s.sideBarPitch, s.stirrupOverhang, s.endGap, s.pairPitch,
                 s.axisDistance, s.endOverhang, s.cutBack, s.hangerHeight, s.hangerLeg,
                 s.hangerWidth, s.linkPitch, s.tiePitch, s.tieLeg, s.meshOverhang, s.meshPitch,
                 s.linkLeg},
                L)) {
        return false;
    }
    // Lengths, pitches and zones of the cages and bars: none negative, none past the floor.
    if (!Between0({s.stirrupLength, s.endPitch, s.endZone, s.midPitch, s.midZone, s.cageLength,
                   s.cutBarLength, s.linkLength, s.tieLength, s.meshLength, s.meshWidth},
                  L)) {
        return false;
    }
    if (!Between0({s.bottomDiameter, s.topDiameter, s.sideBarDiameter, s.stirrupDiameter,
                   s.hangerDiameter, s.anchorDiameter, s.tieDiameter, s.meshWire},
                  kMaxBarDiameterMm)) {
        return false;
    }
    // The concrete volume shares the numeric bound of the masses, although its unit differs.
    if (!Between0({s.hangerMass, s.cageMass, s.cageMassWithSideBars, s.linkMass, s.tieMass,
                   s.meshMass, s.concreteVolume},
                  kMaxMassKg)) {
        return false;
    }
    if (!TextEnds(s.barClass, sizeof s.barClass) ||
        !TextEnds(s.stirrupClass, sizeof s.stirrupClass)) {
        return false;
    }
    // The cages side by side across the width, their bars, and what is laid along the span.
    // Copies of the packed fields, for the functions that take references.
    const float spanLength = s.spanLength, cageLength = s.cageLength;
    // The longer of span and cage sets the limit, since a cage can be longer than its span. A 6000
    // mm span with a 6400 mm cage allows 6400 / 50 + 2 = 130 stirrups in each zone.
    const int64_t along = AlongLength(std::max(spanLength, cageLength));
    // Each limit follows the dimension its items are spread over. With b = 300 up to 15 cages
    // pass, and with h = 600 up to 600 / 50 + 2 = 14 side bars. The mesh width steps use the mesh
    // width plus two heights and one width: 800 + 1200 + 300 = 2300 allows 48.
    if (!CountIn(s.cageCount, 0, AcrossSection(s.b)) || !CountIn(s.bottomBars, 0, 2) ||
        !CountIn(s.topBars, 0, 2) || !CountIn(s.sideBarCount, 0, AlongLength(s.h)) ||
        !CountIn(s.endStirrups, 0, along) || !CountIn(s.midStirrups, 0, along) ||
        !CountIn(s.hangerCount, 0, along) || !CountIn(s.linkCount, 0, along) ||
        !CountIn(s.tieCount, 0, along) || !CountIn(s.identicalCount, 0, kMaxPieces) ||
        !Flag(s.anchorStart) || !Flag(s.anchorEnd) || !CountIn(s.meshWrap, 0, 1) ||
        !CountIn(s.meshLengthSteps, 0, AlongLength(s.meshLength)) ||
        !CountIn(s.meshWidthSteps, 0, AlongLength(s.meshWidth + 2.0f * s.h + s.b))) {
        return false;
    }
    // Marks, keys and positions name products: never negative.
    for (int64_t n : {int64_t{s.mark}, int64_t{s.hangerKey}, int64_t{s.cageKey},
                      int64_t{s.cageKey2}, int64_t{s.linkKey}, int64_t{s.tieKey},
                      int64_t{s.hangerPos}, int64_t{s.cagePos}, int64_t{s.cagePos2},
                      int64_t{s.meshPos}, int64_t{s.linkPos}, int64_t{s.tiePos},
                      int64_t{s.meshKey}}) {
        // Zero is accepted here, unlike the mark or position in KarFits, NetFits and DetFits,
        // which must be positive.
        if (n < 0) return false;
    }
    return true;
}

// Checks one support without seeing its beam, so limits that would depend on the beam's section
// use the largest section instead.
bool BeamSupportFits(const BEAMSUPPORT& s, const ResultLimits& lim) {
    const float L = lim.lengthMm;
    if (!CountIn(s.position, 0, 3) || !CountIn(s.kind, 0, 4) || !CountIn(s.variant, 0, 2))
        return false;
    // This is a plan coordinate in metres, so it goes against coordM; the distances below are held
    // to the millimetre limit.
    if (!Within({s.coordinate}, lim.coordM)) return false;
    if (!Within({s.faceBefore, s.faceAfter, s.crossH, s.crossWidth, s.crossOffset, s.columnSize,
                 s.columnOffset, s.joinPartBefore, s.joinPartAfter, s.joinLeg, s.reachBefore,
                 s.zoneBefore, s.reachAfter, s.zoneAfter, s.stirrupOverhang, s.bottomLength,
                 s.bottomExtra, s.supportDepth, s.splitBefore, s.splitAfter, s.groupBefore,
                 s.groupAfter, s.stirrupWidth, s.stirrupLeg, s.anchorage, s.cageLimitBefore,
                 s.cageLimitAfter, s.axisDistance, s.pairPitch, s.bottomReach},
                L)) {
        return false;
    }
    if (!Between0({s.joinLenBefore, s.joinLenAfter, s.joinStraight, s.cageLength, s.stirrupPitch,
                   s.stirrupLength},
                  L)) {
        return false;
    }
    if (!Between0({s.joinDiameter, s.topDiameter, s.topDiameter2, s.stirrupDiameter,
                   s.bottomDiameter},
                  kMaxBarDiameterMm)) {
        return false;
    }
    if (!Between0({s.cageMass, s.cageMass2, s.joinMass}, kMaxMassKg)) return false;
    // The widest section allowed gives 5000 / 25 + 3 = 203 bars or cages.
    const int64_t across = AcrossSection(kMaxSectionMm);
    // The stirrup limit calls CageReach, which is sound only because the cage length and both
    // reaches were found finite and within bounds above.
    if (!CountIn(s.joinCount, 0, across) || !CountIn(s.topBars, 0, across) ||
        !CountIn(s.topBars2, 0, across) || !CountIn(s.cages, 0, across) ||
        !CountIn(s.stirrups, 0, AlongLength(CageReach(s)))) {
        return false;
    }
    return s.node >= 0 && s.cageKey >= 0 && s.cageKey2 >= 0 && s.joinKey >= 0 && s.cagePos >= 0 &&
           s.cagePos2 >= 0 && s.joinPos >= 0;
}

// LoadKolonRes runs this on a local copy and publishes gColumnRes only when it passes, so a
// refused column leaves the shared buffer zeroed and the pointer null.
bool ColumnResFits(const COLUMNRES& r, const ResultLimits& lim) {
    const float L = lim.lengthMm;
    if (!Flag(r.designed) || !Flag(r.isRound) || !Flag(r.mainAlongY)) return false;
    // hx must be above zero, while hy may be zero. The perimeter limit further down takes the
    // larger of the two and so still works when hy is zero.
    if (!Between0({r.hx, r.hy}, kMaxSectionMm) || !(r.hx > 0.0f)) return false;
    // The column length is stored in metres, unlike the bar and tie lengths below.
    if (!Between0({r.length}, kMaxColumnLengthM) || !Within({r.nodeX, r.nodeY}, lim.coordM))
        return false;
    const float lengthMm = r.length * 1000.0f;
    if (!Within({r.ex, r.ey, r.slabThickness, r.beamHeight, r.steelRatio, r.cover1, r.cover2,
                 r.pitchX, r.pitchY, r.firstTieOffset, r.crossBarLength, r.outerAxisSpan,
                 r.crossTieSpan, r.crossTieHook, r.uTieLeg, r.uTieStraight, r.tieSideA,
                 r.tieSideB, r.tieSideC, r.innerTieLeg, r.innerTieStraight,
                 r.innerTieHalfDiagonal},
                L)) {
        return false;
    }
    if (!Between0({r.barLength, r.tiePitch1, r.tiePitch2, r.tiePitch3, r.linkLength,
                   r.crossTieLength, r.uTieLength, r.tieLength, r.innerTieLength, r.lapLength},
                  L)) {
        return false;
    }
    // The second set of side bars must be absent: a nonzero diameter or count refuses the record.
    // Its mass and position are still range-checked with the others.
    if (!Between0({r.mainDiameter, r.midDiameter, r.tieDiameter, r.sideDiameter},
                  kMaxBarDiameterMm) ||
        r.side2Diameter != 0.0f || r.side2Count != 0) {
        return false;
    }
    if (!Between0({r.cageMass, r.mainBarMass, r.midBarMass, r.sideBarMass, r.side2BarMass,
                   r.crossBarMass, r.linkMass, r.crossTieMass, r.uTieMass, r.tieMass,
                   r.innerTieMass, r.concreteVolume},
                  kMaxMassKg)) {
        return false;
    }
    if (!MassesFit(r.mainMassByDiameter, 25) || !MassesFit(r.tieMassByDiameter, 25)) return false;
    // The bars round the section at the closest spacing, the ties up the column's length.
    const float hx = r.hx, hy = r.hy;
    // Four times the larger side is never less than the perimeter of the rectangle. A 400 by 600
    // section gives 2400 / 25 + 3 = 99.
    const int64_t round = AcrossSection(4.0f * std::max(hx, hy));
    // A 3 m column gives 3000 / 50 + 2 = 62.
    const int64_t up = AlongLength(lengthMm);
    for (int64_t n : {int64_t{r.mainCount}, int64_t{r.midCount}, int64_t{r.sideCount},
                      int64_t{r.cageSideBars}, int64_t{r.cageMainBars}, int64_t{r.crossTieCount},
                      int64_t{r.uTieCount}, int64_t{r.tieCountPerLevel},
                      int64_t{r.innerTieCount}}) {
        if (!CountIn(n, 0, round)) return false;
    }
    // Each of the three tie zones may fill the full length by itself; their sum is not tested.
    for (int64_t n : {int64_t{r.tieCount1}, int64_t{r.tieCount2}, int64_t{r.tieCount3}})
        if (!CountIn(n, 0, up)) return false;
    if (!CountIn(r.mainClass, 0, 7) || !CountIn(r.tieClass, 0, 7) ||
        !CountIn(r.identicalCount, 0, kMaxPieces) || r.number < 0) {
        return false;
    }
    for (int64_t n : {int64_t{r.cageMark}, int64_t{r.mainBarPos}, int64_t{r.midBarPos},
                      int64_t{r.sideBarPos}, int64_t{r.side2BarPos}, int64_t{r.linkPos},
                      int64_t{r.crossTiePos}, int64_t{r.uTiePos}, int64_t{r.tiePos},
                      int64_t{r.innerTiePos}}) {
        if (n < 0) return false;
    }
    return true;
}

// The corner coordinates are checked in metres and the bar and edge dimensions in millimetres.
// ReadPlitaResult copies the record to the caller's buffer only after this passes.
bool PlateResFits(const PLATERES& r, const ResultLimits& lim) {
    const float L = lim.lengthMm;
    if (!Flag(r.designed) || r.number < 0 || !Flag(r.mainDir) || !Flag(r.extraBars) ||
        !Flag(r.secondClass)) {
        return false;
    }
    if (!Within({r.xA, r.yA, r.xC, r.yC}, lim.coordM)) return false;
    if (!Between0({r.thickness}, kMaxSectionMm)) return false;
    if (!Within({r.allowLeft, r.allowTop, r.allowRight, r.allowBottom, r.bearing[0], r.bearing[1],
                 r.bearing[2], r.bearing[3], r.over1, r.hooks, r.over2, r.lap, r.anchorLeft,
                 r.anchorRight, r.anchorTop, r.anchorBottom},
                L)) {
        return false;
    }
    // The area is bounded by a square whose side is the length limit in metres: with L = 70 000
    // that is 70 * 70 = 4900.
    if (!Between0({r.spanY, r.spanX, r.s1, r.len1, r.s2, r.len2, r.sizeX, r.sizeY}, L) ||
        !Between0({r.d1, r.d2}, kMaxBarDiameterMm) || !Between0({r.mass1, r.mass2}, kMaxMassKg) ||
        !Between0({r.area}, (L / 1000.0f) * (L / 1000.0f))) {
        return false;
    }
    if (!TextEnds(r.classMain, sizeof r.classMain) ||
        !TextEnds(r.classSecond, sizeof r.classSecond)) {
        return false;
    }
    // The counts are held to the floor's longest length and not to the panel's own spans. With L =
    // 70 000 the limit is 70 000 / 50 + 2 = 1402.
    const int64_t along = AlongLength(L);
    for (int64_t n : {int64_t{r.spacesA}, int64_t{r.spacesB}, int64_t{r.meshes},
                      int64_t{r.countTop}, int64_t{r.countBottom}, int64_t{r.countLeft},
                      int64_t{r.countRight}}) {
        if (!CountIn(n, 0, along)) return false;
    }
    return r.mark1 >= 0 && r.mark2 >= 0 && r.holeMarkX >= 0 && r.holeMarkY >= 0;
}

bool PltVFits(const PltV& v, const ResultLimits& lim) {
    const float L = lim.lengthMm;
    if (!Flag(v.vertical) || !Flag(v.column1) || !Flag(v.column2) || !Flag(v.secondClass) ||
        v.slab1 < 0 || v.slab2 < 0 || v.member < 0) {
        return false;
    }
    // `length` is in metres and so is compared with L / 1000, while lengthMm below is compared
    // with L itself.
    if (!Within({v.x1, v.y1, v.x2, v.y2}, lim.coordM) || !Between0({v.length}, L / 1000.0f))
        return false;
    if (!Within({v.colHx, v.colHy, v.width, v.offset, v.thickness, v.bearing1, v.bearing2,
                 v.span1, v.span2, v.need, v.needBottom, v.over1, v.over2, v.leg1, v.offset1,
                 v.leg2, v.offset2, v.lap, v.cut, v.over1b, v.over2b, v.lap2},
                L)) {
        return false;
    }
    if (!Between0({v.lengthMm, v.s1, v.s2, v.meshWidth, v.meshLength, v.meshLength2,
                   v.meshWidth2},
                  L) ||
        !Between0({v.d1, v.d2}, kMaxBarDiameterMm) || !Between0({v.mass1, v.mass2}, kMaxMassKg)) {
        return false;
    }
    const int64_t along = AlongLength(L);
    for (int64_t n : {int64_t{v.nw}, int64_t{v.nc}, int64_t{v.meshes}, int64_t{v.nw2},
                      int64_t{v.nc2}, int64_t{v.meshes2}}) {
        if (!CountIn(n, 0, along)) return false;
    }
    return v.kind >= 0 && v.mark1 >= 0 && v.mark2 >= 0;
}

// Takes no floor limits: the counts, masses and volume here have fixed bounds that don't depend on
// the floor's size.
bool PlateMFits(const PlateM& p) {
    if (!Flag(p.bottomDone) || !Flag(p.topDone)) return false;
    if (!CountIn(p.meshCount, 0, 65535) || !CountIn(p.runCount, 0, 65535) ||
        !CountIn(p.topMeshCount, 0, 32767)) {
        return false;
    }
    if (!Between0({p.concreteVolume}, kMaxMassKg) ||
        !Between0({p.holeBarDiameter}, kMaxBarDiameterMm)) {
        return false;
    }
    return MassesFit(p.massMain, 25) && MassesFit(p.massSecond, 25);
}

bool BeamAllTotalsFit(const BeamAll& all) {
    if (!Between0({all.concreteVolume}, kMaxMassKg)) return false;
    for (int c = 0; c < 8; ++c) {
        // The count must not exceed the 25 diameter slots of its row, or a loop sized by it would
        // run past the end of the row.
        if (!CountIn(all.diaCount[c], 0, 25)) return false;
        // All 25 slots are tested and not just the first diaCount[c], so unused slots must hold
        // values in range too.
        for (int k = 0; k < 25; ++k) {
            if (!Between0({static_cast<float>(all.dia[c][k])}, kMaxBarDiameterMm)) return false;
        }
        if (!TextEnds(all.standard[c], sizeof all.standard[c])) return false;
    }
    // The 8 rows of 25 masses lie one after another in memory and are read as a single run of 200
    // floats.
    return MassesFit(all.mass, 8 * 25);
}

// The cage is checked against its own length and the floor's limits; the beam or column it belongs
// to is not looked up.
bool KarFits(const Kar& k, const ResultLimits& lim) {
    const float L = lim.lengthMm;
    if (k.mark <= 0 || !CountIn(k.type, 0, 2) || !CountIn(k.kind, 0, 5) ||
        !CountIn(k.count, 0, kMaxPieces)) {
        return false;
    }
    // The record is checked without a section size, so the limit is four sides of the largest
    // section: 20 000 / 25 + 3 = 803 bars.
    const int64_t across = AcrossSection(4.0f * kMaxSectionMm);
    if (!CountIn(k.bars1, 0, across) || !CountIn(k.bars2, 0, across) ||
        !CountIn(k.bars3, 0, across) || !Flag(k.anchorStart) || !Flag(k.anchorEnd)) {
        return false;
    }
    // The zones of a support cage are told from its node: their lengths may fall either side.
    if (!Within({k.diameter2, k.diameter3, k.value3, k.overhang, k.endGap, k.pairPitch,
                 k.axisSpan, k.barOverhang, k.extra1, k.extra2, k.zone1Pitch, k.zone1Length,
                 k.zone2Pitch, k.zone2Length, k.zone3Pitch, k.zone3Length},
                L) ||
        !Between0({k.transLength, k.cageLength}, L) ||
        !Between0({k.diameter1, k.transDiameter, k.anchorDiameter}, kMaxBarDiameterMm) ||
        !Between0({k.mass}, kMaxMassKg)) {
        return false;
    }
    const float cageLength = k.cageLength;
    // All three zones share the limit of the full cage length, so a 6000 mm cage allows up to 122
    // in each zone.
    const int64_t along = AlongLength(std::max(cageLength, 0.0f));
    if (!CountIn(k.zone1Count, 0, along) || !CountIn(k.zone2Count, 0, along) ||
        !CountIn(k.zone3Count, 0, along)) {
        return false;
    }
    if (!TextEnds(k.class1, sizeof k.class1) || !TextEnds(k.standard1, sizeof k.standard1) ||
        !TextEnds(k.class2, sizeof k.class2) || !TextEnds(k.standard2, sizeof k.standard2)) {
        return false;
    }
    return ElementsFit(k.elements);
}

// Follows the pattern of KarFits for meshes: a positive mark, bounded dimensions, terminated texts
// and the same 100-slot element list.
bool NetFits(const Net& n, const ResultLimits& lim) {
    const float L = lim.lengthMm;
    if (n.mark <= 0 || !CountIn(n.kind, 0, 3) || !CountIn(n.count, 0, kMaxPieces) ||
        !Flag(n.extraBars)) {
        return false;
    }
    if (!Within({n.height, n.over1, n.over2, n.cut}, L) ||
        !Between0({n.length1, n.s1, n.length2, n.s2}, L) ||
        !Between0({n.d1, n.d2}, kMaxBarDiameterMm) || !Between0({n.mass}, kMaxMassKg)) {
        return false;
    }
    // The spaces are limited by the floor's longest length, not by length1 or length2 of this
    // mesh.
    const int64_t along = AlongLength(L);
    if (!CountIn(n.spacesA, 0, along) || !CountIn(n.spacesB, 0, along)) return false;
    if (!TextEnds(n.class1, sizeof n.class1) || !TextEnds(n.standard1, sizeof n.standard1) ||
        !TextEnds(n.class2, sizeof n.class2) || !TextEnds(n.standard2, sizeof n.standard2)) {
        return false;
    }
    return ElementsFit(n.elements);
}

bool DetFits(const Det& d, const ResultLimits& lim) {
    const float L = lim.lengthMm;
    // The position must be positive. The bar count has no section to go by and gets the same limit
    // of 803 as the cage bars in KarFits.
    if (d.position <= 0 || !CountIn(d.type, 0, 9) || !Flag(d.bent) || !Flag(d.hooked) ||
        !CountIn(d.count, 0, kMaxPieces) ||
        !CountIn(d.barCount, 0, AcrossSection(4.0f * kMaxSectionMm))) {
        return false;
    }
    // A bar has a length: none of its parts is negative, none passes the floor.
    if (!Between0({d.leg, d.length}, L) || !Within({d.dim2, d.dim3, d.dim4, d.dim5}, L) ||
        !Between0({d.diameter}, kMaxBarDiameterMm) || !Between0({d.mass}, kMaxMassKg)) {
        return false;
    }
    return TextEnds(d.steelClass, sizeof d.steelClass) && TextEnds(d.standard, sizeof d.standard);
}

// Only the signs of the hole and panel numbers are tested here. ReadHoleBars compares them with
// the counts of the loaded floor afterwards, and a single failing record makes it return 2 with an
// empty list.
bool HoleBarsFit(const SlabHoleBars& h, const ResultLimits& lim) {
    const float L = lim.lengthMm;
    if (h.hole < 0 || h.panel < 0 || h.markX < 0 || h.markY < 0) return false;
    if (!Within({h.anchorLeft, h.anchorRight, h.anchorTop, h.anchorBottom}, L) ||
        !Between0({h.sizeX, h.sizeY}, L)) {
        return false;
    }
    const int64_t along = AlongLength(L);
    // Each side of the hole is limited separately by the floor's longest length; zero bars on a
    // side is accepted.
    return CountIn(h.countTop, 0, along) && CountIn(h.countBottom, 0, along) &&
           CountIn(h.countLeft, 0, along) && CountIn(h.countRight, 0, along);
}
