// Product lists of the floor (cages Kar, meshes Net, details Det) and the registration of products.
#include "design/products.h"

#include <algorithm>
#include <bit>

#include "core/messages.h"
#include "core/rounding.h"
#include "core/text_copy.h"
#include "design/column_engine.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "platform/string_table.h"
#include "records/beam_records.h"
#include "records/input_records.h"
#include "records/results_file.h"

// Collects the cages, meshes and details of designed columns and beams into three shared lists,
// merging equal products. ResetProductLists has to run first, since each registration reads the
// piece multiplier it stores. RegisterKolonArm and RegisterBalkaArm build candidate records from
// the design results, look for equal ones and write the resulting numbers back into those results.
// The first refusal stops the rest of the element, and Registration then puts the lists back.
// ColumnProducts and BeamProducts rebuild the same kind of candidates to tell which products an
// element uses and how many.
ProductList<Kar> gKar;
ProductList<Net> gNet;
ProductList<Det> gDet;
bool gProductListsFull = false;

namespace {

// Bits of a float for hashing; +0 and -0 compare equal and hash alike.
uint64_t FloatBits(float v) { return std::bit_cast<uint32_t>(v == 0.0f ? 0.0f : v); }

// Each step folds the previous hash into the next, so the result depends on the order of the
// fields; a search key must mix them in the same order as the stored one.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

// The key holds only fields that equal cages must share; everything else is left to the comparison
// passed to Find. Because kind is part of it, a search across several kinds needs one probe for
// each, as FindSupportCage does. The cast to uint16_t keeps a negative kind from spreading its
// sign over the upper bits.
uint64_t ProductKey(const Kar& r) {
    uint64_t h = static_cast<uint16_t>(r.kind);
    h = Mix(h, FloatBits(r.cageLength));
    return Mix(h, FloatBits(r.transDiameter));
}

uint64_t ProductKey(const Net& r) { return Mix(static_cast<uint16_t>(r.kind), FloatBits(r.d1)); }

// Length is part of the key, so a detail that may match under two lengths has to be looked up
// twice, as RegisterJoiningBars does.
uint64_t ProductKey(const Det& r) {
    uint64_t h = static_cast<uint16_t>(r.type);
    h = Mix(h, FloatBits(r.diameter));
    return Mix(h, FloatBits(r.length));
}

namespace {
int32_t gRunUnifPer = 1;
}  // namespace

int32_t ProductUnifPer() { return gRunUnifPer; }

// Call this before the first element of a run: the multiplier is read once when a Registration is
// built, and the full flag raised by the reports below is cleared nowhere else here.
void ResetProductLists(int16_t karN, int16_t netN, int16_t detN, int32_t unifPer) {
    gRunUnifPer = unifPer;
    gKar.Reset(karN);
    gNet.Reset(netN);
    gDet.Reset(detN);
    gProductListsFull = false;
}

// The sizes are taken at construction, so the object must exist before the element registers its
// first product; whatever is appended later counts as new.
ProductUndo::ProductUndo()
    : karSize_(gKar.Count()), netSize_(gNet.Count()), detSize_(gDet.Count()) {}

// Old records are first put back from their kept copies, then the lists are cut to their starting
// sizes. A kept copy whose index lies at or beyond the starting size belongs to a record this
// element added, so it is skipped and disappears with the cut.
void ProductUndo::Rollback() {
    for (const auto& [i, rec] : kars_)
        if (static_cast<size_t>(i) < karSize_) gKar[i] = rec;
    for (const auto& [i, rec] : nets_)
        if (static_cast<size_t>(i) < netSize_) gNet[i] = rec;
    for (const auto& [i, rec] : dets_)
        if (static_cast<size_t>(i) < detSize_) gDet[i] = rec;
    gKar.Truncate(karSize_);
    gNet.Truncate(netSize_);
    gDet.Truncate(detSize_);
    kars_.clear();
    nets_.clear();
    dets_.clear();
}

// A zero marks the first free slot, so used slots stay together at the front: adding 9 to 5, 7, 0
// gives 5, 7, 9, while adding 7 changes nothing. When every slot holds another number the list
// stays as it is.
void AddProductElement(int16_t* elements, int16_t element) {
    for (int i = 0; i < kProductElementSlots; ++i) {
        if (elements[i] == element) return;
        if (elements[i] == 0) {
            elements[i] = element;
            return;
        }
    }
}

// Message ids of a full list and of a piece count beyond its field, per list.
constexpr int16_t kMsgKarListFull = 10461;
constexpr int16_t kMsgNetListFull = 10462;
constexpr int16_t kMsgDetListFull = 10463;
constexpr int16_t kMsgKarCountTooLarge = 10464;
constexpr int16_t kMsgNetCountTooLarge = 10465;
constexpr int16_t kMsgDetCountTooLarge = 10466;

void ReportProductListFull(char list) {
    const int16_t id = list == 'K'   ? kMsgKarListFull
                       : list == 'N' ? kMsgNetListFull
                                     : kMsgDetListFull;
    RaiseMessage(id, true, kMaxProductRecords, kMaxProductNumber);
    gProductListsFull = true;
}

void ReportProductCountOverflow(char list, int number) {
    const int16_t id = list == 'K'   ? kMsgKarCountTooLarge
                       : list == 'N' ? kMsgNetCountTooLarge
                                     : kMsgDetCountTooLarge;
    RaiseMessage(id, true, number, kMaxProductPieces);
    gProductListsFull = true;
}

// ---- Registration of designed elements -------------------------------------------------------

namespace {

constexpr int16_t kMsgFirstSupportWithoutCage = 10467;

// The comparison ends at the terminator or after N characters, so leftover bytes behind a shorter
// text do not matter and an unterminated field is not read past its end.
template <size_t N>
bool SameText(const char (&a)[N], const char (&b)[N]) {
    return std::strncmp(a, b, N) == 0;
}

// Where every registration of one element keeps its state: the piece multiplier, the undo log
// and the success flag (false after the first refusal; the rest of the element is skipped).
struct Registration {
    int64_t multiplier;  // g × UnifPer
    ProductUndo undo;
    int32_t bentBefore;
    int32_t* bentCounter;
    bool ok = true;

    // Widens g before multiplying so the product is formed in 64 bits; with g = 3 and a UnifPer of
    // 2 the piece counts of the element are multiplied by 6. The undo log takes the list sizes at
    // this moment, so build this before registering anything.
    Registration(int g, int32_t* bent)
        : multiplier(static_cast<int64_t>(g) * ProductUnifPer()),
          bentBefore(*bent),
          bentCounter(bent) {}

    // Registers a detail; a new bent record counts once. Returns the position, 0 after a refusal.
    template <class Same>
    int32_t Detail(const Det& rec, int64_t pieces, Same same) {
        if (!ok) return 0;
        // The position returned does not tell a new record from a merged one; growth of the list
        // does, and only growth may raise the bent counter.
        const uint16_t before = gDet.Count();
        const int i = RegisterProduct(gDet, rec, pieces, same, &undo);
        if (i < 0) return Fail();
        if (gDet.Count() != before && rec.bent == 1) ++*bentCounter;
        return gDet.NumberOf(i);
    }
    int Fail() {
        ok = false;
        return 0;
    }
    // Takes back everything this element registered.
    bool Finish() {
        if (ok) return true;
        undo.Rollback();
        *bentCounter = bentBefore;
        return false;
    }
};

// ---- Columns --------------------------------------------------------------------------------

bool SameKolonTexts(const Kar& a, const Kar& b) {
    return SameText(a.class1, b.class1) && SameText(a.standard1, b.standard1) &&
           SameText(a.class2, b.class2) && SameText(a.standard2, b.standard2);
}

// Zone lengths are not compared; FillKolonCage works them out from these counts and pitches and
// the segment count.
bool SameZones(const Kar& a, const Kar& b) {
    return a.zone1Count == b.zone1Count && a.zone1Pitch == b.zone1Pitch &&
           a.zone2Count == b.zone2Count && a.zone2Pitch == b.zone2Pitch &&
           a.zone3Count == b.zone3Count && a.zone3Pitch == b.zone3Pitch;
}

bool SameDetTexts(const Det& a, const Det& b) {
    return SameText(a.steelClass, b.steelClass) && SameText(a.standard, b.standard);
}

// A straight bar: type, diameter, length and texts; its sides are all zero, which keeps it from
// merging into a closed tie of the same shape number.
auto SameStraightBar(const Det& want) {
    return [want](const Det& have) {
        return have.type == want.type && have.diameter == want.diameter &&
               have.length == want.length && SameDetTexts(have, want) && have.dim2 == 0.0f &&
               have.dim3 == 0.0f && have.dim4 == 0.0f;
    };
}

// Fields not set here stay zero, which SameStraightBar relies on for the sides; a caller building
// a tie fills them afterwards. The transverse flag only selects whose steel texts are copied.
Det KolonBar(const KOLONARM& arm, int16_t type, float diameter, float length, float mass,
             bool transverse) {
    Det d{};
    d.type = type;
    d.diameter = diameter;
    d.length = length;
    d.mass = mass;
    if (transverse) {
        CopyText(d.steelClass, arm.transClassText);
        CopyText(d.standard, arm.transStandardText);
    } else {
        CopyText(d.steelClass, arm.longClassText);
        CopyText(d.standard, arm.longStandardText);
    }
    return d;
}

// Radius of the bar circle of a round column: (D - 2 × cover 1) / 2 rounded up to 5 mm.
float RoundColumnRadius(const COLUMNRES& res) {
    // For example D = 450 with a cover 1 of 32 gives 193, which becomes 195.
    return RoundToStep((res.hx - 2.0f * res.cover1) / 2.0f, kRoundUp, 5.0f);
}

void FillKolonCage(Kar& k, const KOLONARM& arm, const COLUMNRES& res) {
    // The last zone has one pitch fewer than it has ties, because only gaps inside it count. Two
    // zones of 5 ties at 100 and 11 at 200 are 500 and 2000 long; with a third zone the second
    // keeps all its pitches and the third loses one.
    const bool thirdZone = arm.segmentCount >= 3;
    k.type = 2;
    k.bars1 = static_cast<int16_t>(res.mainCount);
    k.diameter1 = res.mainDiameter;
    k.overhang = res.firstTieOffset;
    k.transDiameter = res.tieDiameter;
    k.zone1Count = static_cast<int16_t>(res.tieCount1);
    k.zone1Pitch = res.tiePitch1;
    k.zone1Length = static_cast<float>(res.tieCount1) * res.tiePitch1;
    k.zone2Count = static_cast<int16_t>(res.tieCount2);
    k.zone2Pitch = res.tiePitch2;
    k.zone2Length =
        static_cast<float>(thirdZone ? res.tieCount2 : res.tieCount2 - 1) * res.tiePitch2;
    k.zone3Count = static_cast<int16_t>(res.tieCount3);
    k.zone3Pitch = res.tiePitch3;
    k.zone3Length = thirdZone ? static_cast<float>(res.tieCount3 - 1) * res.tiePitch3 : 0.0f;
    k.cageLength = res.barLength;
    k.extra1 = res.lapLength;
    k.mass = res.cageMass;
    CopyText(k.class1, arm.longClassText);
    CopyText(k.standard1, arm.longStandardText);
    CopyText(k.class2, arm.transClassText);
    CopyText(k.standard2, arm.transStandardText);
}

// The cage of a welded column: two flat cages of a rectangular column, or the spatial cage of a
// round one.
Kar KolonCage(const KOLONARM& arm, const COLUMNRES& res) {
    Kar k{};
    FillKolonCage(k, arm, res);
    if (res.isRound) {
        // A round cage reuses fields: diameter2 holds the radius of the bar circle and diameter3
        // and value3 hold pitches, so read kind before using them.
        k.kind = 5;
        k.diameter2 = RoundColumnRadius(res);
        k.diameter3 = res.pitchX;
        k.value3 = res.pitchY;
        k.transLength = res.tieLength;
    } else {
        k.kind = 4;
        k.bars2 = static_cast<int16_t>(res.midCount);
        k.diameter2 = res.midDiameter;
        k.axisSpan = res.outerAxisSpan;
        k.transLength = res.crossBarLength;
    }
    return k;
}

bool SameKolonCage(const Kar& h, const Kar& k) {
    bool eq = h.kind == k.kind && h.bars1 == k.bars1 && h.diameter1 == k.diameter1 &&
              h.overhang == k.overhang && h.transDiameter == k.transDiameter &&
              h.transLength == k.transLength && SameZones(h, k) && h.cageLength == k.cageLength &&
              h.extra1 == k.extra1 && SameKolonTexts(h, k);
    if (k.kind == 4)
        return eq && h.bars2 == k.bars2 && h.diameter2 == k.diameter2 && h.axisSpan == k.axisSpan;
    return eq && h.diameter3 == k.diameter3 && h.value3 == k.value3;
}

int32_t RegisterKolonCage(Registration& reg, const KOLONARM& arm, const COLUMNRES& res) {
    const Kar k = KolonCage(arm, res);
    // A rectangular column takes two flat cages, a round one a single spatial cage: a multiplier
    // of 6 gives 12 or 6 pieces.
    const int64_t pieces = res.isRound ? reg.multiplier : reg.multiplier * 2;
    const int i = RegisterProduct(
        gKar, k, pieces, [&k](const Kar& h) { return SameKolonCage(h, k); }, &reg.undo);
    if (i < 0) return reg.Fail();
    return gKar.NumberOf(i);
}

// Total tie levels of the column over its zones.
int64_t TieLevels(const COLUMNRES& res) {
    return static_cast<int64_t>(res.tieCount1) + res.tieCount2 + res.tieCount3;
}

// The connecting bars of a welded rectangular column (hooked when thin).
Det KolonLink(const KOLONARM& arm, const COLUMNRES& res) {
    Det link = KolonBar(arm, 1, res.tieDiameter, res.linkLength, res.linkMass, true);
    // Below 10 mm the tie is also below the 12 mm limit of PickDetailLength, so the leg is 75, 90
    // or 105 by the main diameter: main 25 with tie 8 gives 75. A thicker link stays straight with
    // a zero leg, which keeps the two forms apart in SameKolonLink.
    if (res.tieDiameter < 10.0f) {
        link.hooked = 1;
        link.leg = PickDetailLength(res.mainDiameter, res.tieDiameter);
        link.bent = 1;
    }
    return link;
}

bool SameKolonLink(const Det& h, const Det& link) {
    return h.type == 1 && h.diameter == link.diameter && h.length == link.length &&
           h.leg == link.leg && SameDetTexts(h, link);
}

// The bars of the other faces of a column, welded or tied.
Det KolonSideBar(const KOLONARM& arm, const COLUMNRES& res) {
    return KolonBar(arm, 3, res.sideDiameter, res.barLength, res.sideBarMass, false);
}

void RegisterWeldedKolon(Registration& reg, const KOLONARM& arm, COLUMNRES& res) {
    // The cage has to go first: RegisterKolonCage does not test reg.ok, whereas Detail skips
    // itself after a refusal.
    res.cageMark = RegisterKolonCage(reg, arm, res);
    if (res.sideCount != 0) {
        const Det d = KolonSideBar(arm, res);
        res.sideBarPos = reg.Detail(d, res.sideCount * reg.multiplier * 2, SameStraightBar(d));
    }
    // The hoops of a round column are welded into its spatial cage and weigh in its mass; they
    // are no separate detail.
    if (res.isRound) return;
    // The cross bars of the other faces at every tie level, loose between the two flat cages:
    // weighed in the column's tally and listed in its specification as straight bars of their
    // own, so the floor's lists hold them too.
    if (res.cageSideBars > 0) {
        const Det cross =
            KolonBar(arm, 3, res.tieDiameter, res.crossBarLength, res.crossBarMass, true);
        reg.Detail(cross, TieLevels(res) * reg.multiplier * res.cageSideBars,
                   SameStraightBar(cross));
    }
    const Det link = KolonLink(arm, res);
    res.linkPos = reg.Detail(link, TieLevels(res) * reg.multiplier * res.cageMainBars,
                             [link](const Det& h) { return SameKolonLink(h, link); });
}

// The details of a tied column in the order they are registered: each with its record, its
// pieces per column and tie level, the fields that tell it from another and its position field.
enum class KolonPosition { Main, Mid, Side, CrossTie, UTie, Tie, InnerTie };

struct KolonDetail {
    KolonPosition position;
    Det det;
    int64_t pieces;  // per column (bars) or per column and tie level (ties)
    bool perLevel;
};

// Chooses the test by position because one type number can serve two shapes. The hook, leg and bar
// count are compared only for type 6, the hoop of a round column.
bool SameKolonDetail(const Det& h, const Det& d, KolonPosition position) {
    switch (position) {
        case KolonPosition::Main:
        case KolonPosition::Mid:
        case KolonPosition::Side:
            return SameStraightBar(d)(h);
        case KolonPosition::CrossTie:
            return h.type == 7 && h.diameter == d.diameter && h.length == d.length &&
                   h.dim2 == d.dim2 && SameDetTexts(h, d);
        case KolonPosition::UTie:
            return h.type == 8 && h.diameter == d.diameter && h.length == d.length &&
                   h.dim2 == d.dim2 && h.dim3 == d.dim3 && SameDetTexts(h, d);
        default:
            return h.type == d.type && h.diameter == d.diameter && h.length == d.length &&
                   h.dim2 == d.dim2 && h.dim3 == d.dim3 && h.dim4 == d.dim4 && SameDetTexts(h, d) &&
                   (d.type != 6 ||
                    (h.hooked == d.hooked && h.leg == d.leg && h.barCount == d.barCount));
    }
}

// Both registration and ColumnProducts use this list, so a group added or reordered here changes
// the two together; the order also decides which new details come first in the floor's list. A
// group with no pieces is left out, and its position field is then not written.
std::vector<KolonDetail> TiedKolonDetails(const KOLONARM& arm, const COLUMNRES& res) {
    std::vector<KolonDetail> details;
    // mainCount covers the whole circle of a round column but one face of a rectangular one, so 3
    // becomes 3 or 6 bars.
    const int64_t faces = res.isRound ? 1 : 2;
    if (res.mainCount > 0) {
        // Type 4 is also the rectangular tie built below; the zero sides required by
        // SameStraightBar tell the bar from it.
        const Det d = KolonBar(arm, res.isRound ? 4 : 3, res.mainDiameter, res.barLength,
                               res.mainBarMass, false);
        details.push_back({KolonPosition::Main, d, res.mainCount * faces, false});
    }
    if (res.midCount > 0) {
        const Det d = KolonBar(arm, 3, res.midDiameter, res.barLength, res.midBarMass, false);
        details.push_back({KolonPosition::Mid, d, int64_t{res.midCount} * 2, false});
    }
    if (res.sideCount > 0)
        details.push_back(
            {KolonPosition::Side, KolonSideBar(arm, res), int64_t{res.sideCount} * 2, false});
    if (res.crossTieCount > 0) {
        Det d = KolonBar(arm, 7, res.tieDiameter, res.crossTieLength, res.crossTieMass, true);
        d.leg = res.crossTieHook;
        d.dim2 = res.crossTieSpan;
        d.hooked = 1;
        d.bent = 1;
        details.push_back({KolonPosition::CrossTie, d, res.crossTieCount, true});
    }
    if (res.uTieCount > 0) {
        Det d = KolonBar(arm, 8, res.tieDiameter, res.uTieLength, res.uTieMass, true);
        d.dim2 = res.uTieStraight;
        d.dim3 = res.uTieLeg;
        d.bent = 1;
        details.push_back({KolonPosition::UTie, d, res.uTieCount, true});
    }
    if (res.tieCountPerLevel > 0) {
        Det d =
            KolonBar(arm, res.isRound ? 6 : 4, res.tieDiameter, res.tieLength, res.tieMass, true);
        d.bent = 1;
        // A round hoop takes its leg from tieSideB and its dim2 from tieSideA, while a rectangular
        // tie puts the same two values into dim2 and dim3, so the fields cannot be read without
        // the type.
        if (res.isRound) {
            d.hooked = 1;
            d.barCount = res.mainCount;
            d.leg = res.tieSideB;
            d.dim2 = res.tieSideA;
            d.dim3 = res.pitchX;
            d.dim4 = res.pitchY;
            d.dim5 = RoundColumnRadius(res);
        } else {
            d.dim2 = res.tieSideB;
            d.dim3 = res.tieSideA;
            d.dim4 = res.tieSideC;
        }
        details.push_back({KolonPosition::Tie, d, res.tieCountPerLevel, true});
    }
    if (res.innerTieCount > 0) {
        Det d = KolonBar(arm, 5, res.tieDiameter, res.innerTieLength, res.innerTieMass, true);
        d.dim2 = res.innerTieStraight;
        d.dim3 = res.innerTieLeg;
        d.dim4 = res.innerTieHalfDiagonal;
        d.bent = 1;
        details.push_back({KolonPosition::InnerTie, d, res.innerTieCount, true});
    }
    return details;
}

// The position field of a tied column's detail (read and written by value: the record is packed).
int32_t KolonPositionOf(const COLUMNRES& res, KolonPosition position) {
    switch (position) {
        case KolonPosition::Main:
            return res.mainBarPos;
        case KolonPosition::Mid:
            return res.midBarPos;
        case KolonPosition::Side:
            return res.sideBarPos;
        case KolonPosition::CrossTie:
            return res.crossTiePos;
        case KolonPosition::UTie:
            return res.uTiePos;
        case KolonPosition::Tie:
            return res.tiePos;
        default:
            return res.innerTiePos;
    }
}

// The counterpart of KolonPositionOf: a position added to the enum needs a case in both, or it
// falls into the default and shares the inner tie's field.
void SetKolonPosition(COLUMNRES& res, KolonPosition position, int32_t number) {
    switch (position) {
        case KolonPosition::Main:
            res.mainBarPos = number;
            break;
        case KolonPosition::Mid:
            res.midBarPos = number;
            break;
        case KolonPosition::Side:
            res.sideBarPos = number;
            break;
        case KolonPosition::CrossTie:
            res.crossTiePos = number;
            break;
        case KolonPosition::UTie:
            res.uTiePos = number;
            break;
        case KolonPosition::Tie:
            res.tiePos = number;
            break;
        default:
            res.innerTiePos = number;
            break;
    }
}

void RegisterTiedKolon(Registration& reg, const KOLONARM& arm, COLUMNRES& res) {
    const int64_t levels = TieLevels(res) * reg.multiplier;
    for (const KolonDetail& k : TiedKolonDetails(arm, res)) {
        // The levels already contain the multiplier. Two cross ties at each of 16 levels with a
        // multiplier of 3 make 96 pieces; four bars, which do not depend on the levels, make 12.
        const int64_t pieces = k.pieces * (k.perLevel ? levels : reg.multiplier);
        const Det d = k.det;
        const KolonPosition position = k.position;
        SetKolonPosition(res, position, reg.Detail(d, pieces, [d, position](const Det& h) {
            return SameKolonDetail(h, d, position);
        }));
    }
}

// ---- Beams ----------------------------------------------------------------------------------

bool SameBeamTexts(const Kar& a, const Kar& b) { return SameKolonTexts(a, b); }

// Number of the beam in the element list of a mesh: beam number + 10000 (kept only when it fits).
int16_t MeshElement(uint16_t beamNumber) {
    // Beam 25 becomes 10025. The sum is formed as an int, so a large number cannot wrap before the
    // limit is tested; the 0 given for one that does not fit is ignored by AddElement.
    const int v = beamNumber + 10000;
    return v <= kMaxProductNumber ? static_cast<int16_t>(v) : 0;
}

// Zero would be taken for a free slot, and a beam number above 32767 arrives negative after the
// cast to int16_t; neither is listed.
void AddElement(int16_t* elements, int16_t element) {
    if (element > 0) AddProductElement(elements, element);
}

// Keeps the product registered at `i` in the undo log and lists the element in it; its mark, 0
// after a refusal (`i` below 0).
template <class Rec>
int32_t ListElement(Registration& reg, ProductList<Rec>& list, int i, int16_t element) {
    if (i < 0) return reg.Fail();
    reg.undo.Keep(list, i);
    AddElement(list[i].elements, element);
    return list.NumberOf(i);
}

struct BeamTexts {
    const BALKAARM& arm;
    void Cage(Kar& k) const {
        CopyText(k.class1, arm.longClassText);
        CopyText(k.standard1, arm.longStandardText);
        CopyText(k.class2, arm.transClassText);
        CopyText(k.standard2, arm.transStandardText);
    }
};

// Leaves the side-bar fields at zero; OuterSpanCage fills them on a copy. Registration and
// BeamProducts both start from this record, so a field added here that tells cages apart also
// belongs in SameSpanCage.
Kar SpanCage(const BEAMSPAN& sp, const BeamTexts& texts) {
    Kar k{};
    k.kind = 0;
    k.type = sp.beamKind;
    k.bars1 = sp.bottomBars;
    k.diameter1 = sp.bottomDiameter;
    k.bars2 = sp.topBars;
    k.diameter2 = sp.topDiameter;
    k.overhang = sp.stirrupOverhang;
    k.endGap = sp.endGap;
    k.pairPitch = sp.pairPitch;
    k.axisSpan = sp.axisDistance;
    k.transDiameter = sp.stirrupDiameter;
    k.transLength = sp.stirrupLength;
    k.barOverhang = sp.endOverhang;
    k.zone1Count = sp.endStirrups;
    k.zone1Pitch = sp.endPitch;
    k.zone1Length = sp.endZone;
    k.zone2Count = sp.midStirrups;
    k.zone2Pitch = sp.midPitch;
    k.zone2Length = sp.midZone;
    k.cageLength = sp.cageLength;
    k.extra1 = sp.cutBack;
    k.extra2 = sp.cutBarLength;
    k.anchorStart = sp.anchorStart;
    k.anchorEnd = sp.anchorEnd;
    k.anchorDiameter = sp.anchorDiameter;
    k.mass = sp.cageMass;
    texts.Cage(k);
    return k;
}

// Comparing bars3 keeps a cage without side bars from merging into one that carries them. The beam
// kind and the mass are not compared.
bool SameSpanCage(const Kar& h, const Kar& k) {
    return h.kind == 0 && h.bars1 == k.bars1 && h.diameter1 == k.diameter1 && h.bars2 == k.bars2 &&
           h.diameter2 == k.diameter2 && h.overhang == k.overhang && h.pairPitch == k.pairPitch &&
           h.endGap == k.endGap && h.barOverhang == k.barOverhang && h.axisSpan == k.axisSpan &&
           h.transDiameter == k.transDiameter && h.transLength == k.transLength &&
           h.zone1Count == k.zone1Count && h.zone1Pitch == k.zone1Pitch &&
           h.zone1Length == k.zone1Length && h.zone2Count == k.zone2Count &&
           h.zone2Pitch == k.zone2Pitch && h.zone2Length == k.zone2Length &&
           h.cageLength == k.cageLength && h.extra1 == k.extra1 && h.extra2 == k.extra2 &&
           h.anchorStart == k.anchorStart && h.anchorEnd == k.anchorEnd &&
           h.anchorDiameter == k.anchorDiameter && h.bars3 == k.bars3 && SameBeamTexts(h, k);
}

// Registers a beam cage and lists the beam in it; its mark, 0 after a refusal.
template <class Same>
int32_t BeamCage(Registration& reg, const Kar& k, int64_t pieces, uint16_t beam, Same same,
                 bool searched = true) {
    if (!reg.ok) return 0;
    int i;
    if (searched) {
        i = RegisterProduct(gKar, k, pieces, same, &reg.undo);
    } else {
        // A test that rejects every record makes the cage a new one even if an equal cage is
        // already listed.
        i = RegisterProduct(
            gKar, k, pieces, [](const Kar&) { return false; }, &reg.undo);
    }
    return ListElement(reg, gKar, i, static_cast<int16_t>(beam));
}

// The outer cages of a span with side bars: the span cage carrying them.
Kar OuterSpanCage(const Kar& k, const BEAMSPAN& sp) {
    Kar outer = k;
    outer.bars3 = sp.sideBarCount;
    outer.diameter3 = sp.sideBarDiameter;
    outer.value3 = sp.sideBarPitch;
    outer.mass = sp.cageMassWithSideBars;
    return outer;
}

bool SameOuterSpanCage(const Kar& h, const Kar& outer) {
    return SameSpanCage(h, outer) && h.diameter3 == outer.diameter3 && h.value3 == outer.value3;
}

void RegisterSpanCages(Registration& reg, const BALKAARM& arm, BEAMSPAN& sp,
                       const BeamTexts& texts) {
    // Without side bars one record and cageKey serve all cages. With them cageKey2 is the outer
    // cage and cageKey the inner one: four cages and a multiplier of 3 give 6 pieces of each,
    // while two or fewer leave no inner cage and cageKey is not written.
    Kar k = SpanCage(sp, texts);
    auto same = [&k](const Kar& h) { return SameSpanCage(h, k); };
    if (sp.sideBarCount == 0) {
        sp.cageKey = BeamCage(reg, k, sp.cageCount * reg.multiplier, arm.beamNumber, same);
        return;
    }
    const Kar outer = OuterSpanCage(k, sp);
    auto sameOuter = [&outer](const Kar& h) { return SameOuterSpanCage(h, outer); };
    // The two outer cages carry the side bars; a single cage carries them alone.
    const int outerCages = std::min<int>(sp.cageCount, 2);
    // Growth of the list shows whether the outer cage was new. If so, the inner cage is appended
    // without a search; if the outer one merged, an equal inner cage is looked for as well.
    const uint16_t before = gKar.Count();
    sp.cageKey2 = BeamCage(reg, outer, outerCages * reg.multiplier, arm.beamNumber, sameOuter);
    if (sp.cageCount > 2) {
        const bool outerWasNew = gKar.Count() != before;
        sp.cageKey = BeamCage(reg, k, (sp.cageCount - 2) * reg.multiplier, arm.beamNumber, same,
                              !outerWasNew);
    }
}

// The same fields carry different sizes for beam kind 0 and the others: value3, for instance, is
// the bottom length in the first case and the stirrup length in the second. The type written first
// says which reading applies, and SameSupportCage compares by the same split.
void FillSupportCage(Kar& k, const BEAMSUPPORT& su, int16_t beamKind) {
    k.type = beamKind;
    k.bars2 = su.topBars;
    k.diameter2 = su.topDiameter;
    k.overhang = su.stirrupOverhang;
    k.transDiameter = su.stirrupDiameter;
    k.zone2Count = su.stirrups;
    k.zone2Pitch = su.stirrupPitch;
    k.cageLength = su.cageLength;
    k.mass = su.cageMass;
    if (beamKind == 0) {
        k.value3 = su.bottomLength;
        k.zone1Length = su.anchorage;
        k.zone2Length = su.supportDepth;
        k.extra1 = su.stirrupWidth;
        k.extra2 = su.stirrupLeg;
    } else {
        k.bars3 = su.topBars2;
        k.diameter3 = su.bottomDiameter;
        k.value3 = su.stirrupLength;
        k.pairPitch = su.pairPitch;
        k.axisSpan = su.axisDistance;
        k.extra1 = su.bottomLength;
        k.extra2 = su.bottomExtra;
        // Only a cage with a bottom reach uses the second zone length; otherwise it stays zero and
        // the first holds the anchorage instead of the support depth.
        if (su.bottomReach > 0.0f) {
            k.zone1Length = su.supportDepth;
            k.zone2Length = su.bottomReach;
        } else {
            k.zone1Length = su.anchorage;
        }
    }
}

// Kind is not compared, which is what lets FindSupportCage merge cages of different supports.
// withReach matters only for beam kinds other than 0: when false, the second zone length is
// ignored.
bool SameSupportCage(const Kar& h, const Kar& k, int16_t beamKind, bool withReach) {
    bool eq = h.bars2 == k.bars2 && h.diameter2 == k.diameter2 && h.cageLength == k.cageLength &&
              h.overhang == k.overhang && h.zone2Count == k.zone2Count &&
              h.zone2Pitch == k.zone2Pitch && h.transDiameter == k.transDiameter &&
              SameBeamTexts(h, k);
    if (!eq) return false;
    if (beamKind == 0)
        return h.zone1Length == k.zone1Length && h.zone2Length == k.zone2Length &&
               h.extra1 == k.extra1 && h.extra2 == k.extra2 && h.value3 == k.value3;
    return h.pairPitch == k.pairPitch && h.axisSpan == k.axisSpan && h.value3 == k.value3 &&
           h.diameter3 == k.diameter3 && h.extra1 == k.extra1 && h.extra2 == k.extra2 &&
           h.bars3 == k.bars3 && h.zone1Length == k.zone1Length &&
           (!withReach || h.zone2Length == k.zone2Length);
}

// A support cage merges into the first beam support cage of any support kind (1, 2 or 3).
int FindSupportCage(const Kar& k, int16_t beamKind, bool withReach) {
    // Kind is part of the product key, so each of the three needs its own probe. The lowest index
    // wins, which is the earliest record whatever its kind.
    int best = -1;
    for (int16_t kind = 1; kind <= 3; ++kind) {
        Kar probe = k;
        probe.kind = kind;
        const int i = gKar.Find(ProductKey(probe), [&](const Kar& h) {
            return SameSupportCage(h, k, beamKind, withReach);
        });
        if (i >= 0 && (best < 0 || i < best)) best = i;
    }
    return best;
}

int32_t SupportCage(Registration& reg, const Kar& k, int64_t pieces, uint16_t beam,
                    int16_t beamKind, bool withReach) {
    if (!reg.ok) return 0;
    const int found = FindSupportCage(k, beamKind, withReach);
    // The search above already chose the record: registering against exactly that one keeps the
    // growth, the limits and the undo log in one place.
    auto same = [found](const Kar& h) { return &h == &gKar[found]; };
    int i;
    if (found >= 0) {
        // The candidate takes the kind of the record found, otherwise its key would differ and
        // that record would not be reached: an end cage of kind 1 that equals an inner cage of
        // kind 2 is counted under kind 2.
        Kar probe = k;
        probe.kind = gKar[found].kind;
        i = RegisterProduct(gKar, probe, pieces, same, &reg.undo);
    } else {
        i = RegisterProduct(
            gKar, k, pieces, [](const Kar&) { return false; }, &reg.undo);
    }
    return ListElement(reg, gKar, i, static_cast<int16_t>(beam));
}

// Whether a support has a cage of its own: a free end, a bearing wall at either end of the beam
// and a support that repeats the cage of the one before it have none.
bool SupportHasCage(const BEAMSUPPORT& su) {
    // RegisterSupportCages makes the same three tests itself, because it has to treat a repeated
    // cage differently from an absent one; a change to either belongs in both. A length below
    // 0.0001 counts as zero.
    if (su.kind == 4) return false;
    if ((su.position == 1 || su.position == 3) && su.kind == 2 && su.variant == 2) return false;
    return su.cageLength >= 0.0001f;
}

// The cage of a support as it is registered, its kind by its position.
Kar SupportCageOf(const BEAMSUPPORT& su, int16_t beamKind, const BeamTexts& texts) {
    Kar k{};
    k.kind = su.position == 2 ? 2 : 1;
    FillSupportCage(k, su, beamKind);
    texts.Cage(k);
    return k;
}

// The second cage of an inner support of a beam of kind 0 with a second group of top bars.
Kar SecondSupportCage(const Kar& k, const BEAMSUPPORT& su) {
    Kar second = k;
    second.kind = 3;
    second.bars2 = su.topBars2;
    second.diameter2 = su.topDiameter2;
    second.value3 = su.bottomExtra;
    second.mass = su.cageMass2;
    return second;
}

// Here the kind must be 3, whereas the first cage of a support may merge into any of the three
// kinds.
bool SameSecondSupportCage(const Kar& h, const Kar& second) {
    return h.kind == 3 && SameSupportCage(h, second, 0, false);
}

void RegisterSupportCages(Registration& reg, const BALKAARM& arm, const BEAMSPAN* spans,
                          BEAMSUPPORT* supports, int m, const BeamTexts& texts) {
    const int16_t beamKind = spans[0].beamKind;
    for (int i = 0; i < m && reg.ok; ++i) {
        BEAMSUPPORT& su = supports[i];
        if (su.kind == 4) continue;
        if ((su.position == 1 || su.position == 3) && su.kind == 2 && su.variant == 2) continue;
        if (su.cageLength < 0.0001f) {
            // A support without a cage length takes over the marks of the one before it and adds
            // no pieces. The first support has none before it, so the message is raised and the
            // whole element is refused.
            if (i == 0) {
                RaiseMessage(kMsgFirstSupportWithoutCage, true, static_cast<int>(arm.beamNumber));
                reg.Fail();
                return;
            }
            su.cageKey = supports[i - 1].cageKey;
            su.cageKey2 = supports[i - 1].cageKey2;
            continue;
        }
        const Kar k = SupportCageOf(su, beamKind, texts);
        const bool withReach = beamKind != 0 && su.bottomReach > 0.0f;
        const int64_t pieces = (beamKind == 0 ? 1 : su.cages) * reg.multiplier;
        su.cageKey = SupportCage(reg, k, pieces, arm.beamNumber, beamKind, withReach);
        if (beamKind == 0 && su.position == 2 && su.topBars2 > 0) {
            const Kar second = SecondSupportCage(k, su);
            su.cageKey2 =
                BeamCage(reg, second, reg.multiplier, arm.beamNumber,
                         [&second](const Kar& h) { return SameSecondSupportCage(h, second); });
        }
    }
}

// The hanger set of a beam carrying crossing beams: one mesh of the greatest hanger sizes of its
// spans, with the sum of their hangers in `count`; false when the beam has no hangers.
bool HangerSet(const BALKAARM& arm, const BEAMSPAN* spans, int spanCount, Net& n, int64_t& count) {
    // Each size is the greatest on its own, so the mesh may join the width of one span with the
    // height of another. A beam without any width gives false, and then n is left unset although
    // count has been written.
    float d = 0, w = 0, h = 0, l = 0;
    count = 0;
    for (int s = 0; s < spanCount; ++s) {
        d = std::max(d, float{spans[s].hangerDiameter});
        w = std::max(w, float{spans[s].hangerWidth});
        h = std::max(h, float{spans[s].hangerHeight});
        l = std::max(l, float{spans[s].hangerLeg});
        count += spans[s].hangerCount;
    }
    if (w <= 0.0001f) return false;
    // Four bars of height h and three of length 3w, each with l added at both ends: l = 50, h =
    // 400 and w = 200 give 2000 + 2100 = 4100 mm, which at 8 mm weighs about 1.62 kg.
    const float length = (2.0f * l + h) * 4.0f + (3.0f * w + 2.0f * l) * 3.0f;
    n = Net{};
    n.kind = 0;
    n.d1 = d;
    n.height = h;
    n.s1 = w;
    n.over1 = l;
    n.mass = BarMass(d, length);
    CopyText(n.class2, arm.transClassText);
    CopyText(n.standard2, arm.transStandardText);
    return true;
}

bool SameHangerSet(const Net& r, const Net& n) {
    return r.kind == 0 && r.d1 == n.d1 && r.s1 == n.s1 && r.over1 == n.over1 &&
           r.height == n.height && SameText(r.class2, n.class2) &&
           SameText(r.standard2, n.standard2);
}

void RegisterHangers(Registration& reg, const BALKAARM& arm, BEAMSPAN* spans, int spanCount) {
    if (spans[0].beamKind != 1 || !reg.ok) return;
    Net n;
    int64_t count;
    if (!HangerSet(arm, spans, spanCount, n, count)) return;
    const int i = RegisterProduct(
        gNet, n, count * reg.multiplier, [&n](const Net& r) { return SameHangerSet(r, n); },
        &reg.undo);
    const int16_t mark =
        static_cast<int16_t>(ListElement(reg, gNet, i, MeshElement(arm.beamNumber)));
    if (i < 0) return;
    for (int s = 0; s < spanCount; ++s) {
        // The common sizes replace the spans' own, so the results describe the mesh that was
        // listed. Spans without hangers are passed over. HangerSet gives the same maxima again
        // afterwards, and BeamProducts can therefore still match the record.
        if (spans[s].hangerDiameter <= 0.0f) continue;
        spans[s].hangerDiameter = n.d1;
        spans[s].hangerWidth = n.s1;
        spans[s].hangerHeight = n.height;
        spans[s].hangerLeg = n.over1;
        spans[s].hangerMass = n.mass;
        spans[s].hangerMark = static_cast<uint16_t>(mark);
        spans[s].hangerKey = mark;
    }
}

bool HasJoiningBars(const BEAMSUPPORT& su) {
    return su.joinLenBefore > 0.0f || su.joinLenAfter > 0.0f;
}

// The joining bars over a support: straight over both lengths, or the straight part with a leg.
Det JoiningBar(const BALKAARM& arm, const BEAMSUPPORT& su) {
    Det d{};
    d.type = 0;
    const float joined = su.joinLenBefore + su.joinLenAfter;
    // With a straight part the two lengths over the support are not used for the record; the leg
    // goes into dim2, which stays zero for the plain bar.
    const bool straightPart = su.joinStraight > 0.0001f;
    d.length = straightPart ? float{su.joinStraight} : joined;
    d.dim2 = straightPart ? su.joinLeg : 0.0f;
    d.diameter = su.joinDiameter;
    d.mass = su.joinMass;
    CopyText(d.steelClass, arm.longClassText);
    CopyText(d.standard, arm.longStandardText);
    // A leg makes the bar bent, and so does the steel class of kStrClassAI even when there is no
    // leg. The flag feeds the bent counter when the record is new.
    d.bent =
        (d.dim2 > 0.0f || std::strncmp(d.steelClass, Str(kStrClassAI), sizeof d.steelClass) == 0)
            ? 1
            : 0;
    return d;
}

// Either form of the bar matches: the two lengths without a leg, or the straight part with its
// leg.
bool SameJoiningBar(const Det& h, const Det& d, const BEAMSUPPORT& su) {
    // A support with lengths 600 and 800 matches a legless record of 1400 as well as one with its
    // own straight part and leg, so su is needed besides the candidate.
    if (h.type != 0 || h.diameter != d.diameter || !SameDetTexts(h, d)) return false;
    const float joined = su.joinLenBefore + su.joinLenAfter;
    return (h.length == joined && h.dim2 < 0.0001f) ||
           (h.length == su.joinStraight && h.dim2 == su.joinLeg);
}

void RegisterJoiningBars(Registration& reg, const BALKAARM& arm, BEAMSUPPORT* supports, int m) {
    for (int i = 0; i < m && reg.ok; ++i) {
        BEAMSUPPORT& su = supports[i];
        if (!HasJoiningBars(su)) continue;
        const Det d = JoiningBar(arm, su);
        const float joined = su.joinLenBefore + su.joinLenAfter;
        // Both lengths are looked up and the earlier record wins.
        auto matches = [&](const Det& h) { return SameJoiningBar(h, d, su); };
        // The length is in the key, so both possible lengths are probed. When only one search
        // succeeds the max picks it over -1, when both do the min picks the earlier record, and -1
        // remains when neither does: 7 and 4 give 4, -1 and 4 also give 4.
        Det probe = d;
        probe.length = joined;
        const int a = gDet.Find(ProductKey(probe), matches);
        probe.length = su.joinStraight;
        const int b = gDet.Find(ProductKey(probe), matches);
        const int found = (a >= 0 && b >= 0) ? std::min(a, b) : std::max(a, b);
        const int64_t pieces = su.joinCount * reg.multiplier;
        if (found >= 0) {
            Det into = d;
            into.length = gDet[found].length;
            su.joinKey =
                reg.Detail(into, pieces, [found](const Det& h) { return &h == &gDet[found]; });
        } else {
            su.joinKey = reg.Detail(d, pieces, [](const Det&) { return false; });
        }
    }
}

// A connecting bar or tie with its hook leg, when it has one.
void HookDetail(Det& d, float leg) {
    // The result depends on whether the detail list is empty at the time of the call, so a record
    // rebuilt later may carry another bent flag. SameHookedDetail does not compare that flag, and
    // the match still holds.
    if (leg > 0.0001f) {
        d.hooked = 1;
        d.leg = leg;
        // The very first record of the list is marked bent only for a thin bar.
        d.bent = (gDet.Empty() && d.diameter >= 10.0f) ? 0 : 1;
    }
}

bool SameHookedDetail(const Det& h, const Det& d) {
    return h.type == d.type && h.diameter == d.diameter && h.length == d.length &&
           h.dim2 < 0.0001f && h.leg == d.leg && SameDetTexts(h, d);
}

// The connecting bars between the cages of a span.
Det SpanLink(const BALKAARM& arm, const BEAMSPAN& sp) {
    Det d{};
    // Type 1 is also used by KolonLink, so equal links of a beam and of a column can share one
    // record.
    d.type = 1;
    d.length = sp.linkLength;
    d.diameter = sp.stirrupDiameter;
    d.mass = sp.linkMass;
    CopyText(d.steelClass, arm.transClassText);
    CopyText(d.standard, arm.transStandardText);
    HookDetail(d, sp.linkLeg);
    return d;
}

// The ties of a span's side bars.
Det SpanTie(const BALKAARM& arm, const BEAMSPAN& sp) {
    Det d{};
    d.type = 9;
    d.length = sp.tieLength;
    d.diameter = sp.tieDiameter;
    d.mass = sp.tieMass;
    CopyText(d.steelClass, Str(kStrClassAI));
    CopyText(d.standard, arm.longStandardText);
    HookDetail(d, sp.tieLeg);
    return d;
}

void RegisterLinksAndTies(Registration& reg, const BALKAARM& arm, BEAMSPAN* spans, int spanCount) {
    auto sameHooked = [](const Det& d) {
        return [d](const Det& h) { return SameHookedDetail(h, d); };
    };
    for (int s = 0; s < spanCount && reg.ok; ++s) {
        BEAMSPAN& sp = spans[s];
        if (sp.cageCount > 1) {
            const Det d = SpanLink(arm, sp);
            sp.linkKey = reg.Detail(d, sp.linkCount * reg.multiplier, sameHooked(d));
        }
        if (sp.sideBarCount != 0) {
            const Det d = SpanTie(arm, sp);
            sp.tieKey = reg.Detail(d, sp.tieCount * reg.multiplier, sameHooked(d));
        }
    }
}

// The welded mesh wrapped round a span.
Net WrappedMesh(const BEAMSPAN& sp) {
    Net n{};
    n.kind = 3;
    n.d1 = sp.meshWire;
    n.length1 = sp.meshLength;
    n.length2 = sp.meshWidth;
    n.over1 = sp.meshOverhang;
    n.s1 = sp.meshPitch;
    // spacesA counts the steps of the width, which is length2, and spacesB those of the length,
    // which is length1.
    n.spacesA = static_cast<int16_t>(sp.meshWidthSteps);
    n.spacesB = static_cast<int16_t>(sp.meshLengthSteps);
    n.mass = sp.meshMass;
    CopyText(n.class2, Str(kStrClassBpI));
    CopyText(n.standard2, Str(kStrStandardBpI));
    return n;
}

bool SameWrappedMesh(const Net& r, const Net& n) {
    return r.kind == 3 && r.d1 == n.d1 && r.s1 == n.s1 && r.length1 == n.length1 &&
           r.length2 == n.length2 && r.spacesA == n.spacesA && r.spacesB == n.spacesB &&
           r.over1 == n.over1 && SameText(r.class2, n.class2) && SameText(r.standard2, n.standard2);
}

// One mesh for each wrapped span. On a refusal ListElement has already marked the registration
// failed, and the key of the span is left alone.
void RegisterWrappedMeshes(Registration& reg, const BALKAARM& arm, BEAMSPAN* spans, int spanCount) {
    for (int s = 0; s < spanCount && reg.ok; ++s) {
        BEAMSPAN& sp = spans[s];
        if (sp.meshWrap != 1) continue;
        const Net n = WrappedMesh(sp);
        const int i = RegisterProduct(
            gNet, n, reg.multiplier, [&n](const Net& r) { return SameWrappedMesh(r, n); },
            &reg.undo);
        const int16_t mark =
            static_cast<int16_t>(ListElement(reg, gNet, i, MeshElement(arm.beamNumber)));
        if (i < 0) return;
        sp.meshKey = mark;
    }
}

}  // namespace

// Option flag 0 leads to the welded form, any other value to the tied one. After a refusal the
// positions are cleared, because the rollback has removed or restored the records they were taken
// from.
bool RegisterKolonArm(BeamAll& beamAll, const KOLONARM& arm, COLUMNRES& res, int g) {
    Registration reg(g, &beamAll.docReg.detRows);
    if (gKolonOptionFlag == 0)
        RegisterWeldedKolon(reg, arm, res);
    else
        RegisterTiedKolon(reg, arm, res);
    if (reg.Finish()) return true;
    res.cageMark = 0;
    res.mainBarPos = res.midBarPos = res.sideBarPos = res.side2BarPos = res.linkPos = 0;
    res.crossTiePos = res.uTiePos = res.tiePos = res.innerTiePos = 0;
    return false;
}

// Fewer than two supports or a missing array means there is nothing to register, and that counts
// as success. With m supports there are m - 1 spans. The order of the steps decides the order of
// new records in the lists; each step checks for an earlier refusal itself, so only Finish has to
// act on it.
bool RegisterBalkaArm(BeamAll& beamAll, const BALKAARM& arm, BEAMSPAN* spans, BEAMSUPPORT* supports,
                      int g) {
    const int m = arm.supportCount;
    if (m < 2 || !spans || !supports) return true;
    const int spanCount = m - 1;
    Registration reg(g, &beamAll.docReg.detRows);
    const BeamTexts texts{arm};
    for (int s = 0; s < spanCount && reg.ok; ++s) RegisterSpanCages(reg, arm, spans[s], texts);
    RegisterSupportCages(reg, arm, spans, supports, m, texts);
    RegisterHangers(reg, arm, spans, spanCount);
    RegisterJoiningBars(reg, arm, supports, m);
    RegisterLinksAndTies(reg, arm, spans, spanCount);
    RegisterWrappedMeshes(reg, arm, spans, spanCount);
    return reg.Finish();
}

// ---- What a designed element names -----------------------------------------------------------

std::vector<NamedProduct> ColumnProducts(const KOLONARM& arm, const COLUMNRES& res, bool tied) {
    std::vector<NamedProduct> out;
    // Reads the results without changing them and counts for one column, without the multiplier.
    // Pieces must be worked out as in the registration: two cross ties over 16 levels are 32. The
    // caller says whether the column is tied, since the global option is not consulted.
    if (tied) {
        for (const KolonDetail& k : TiedKolonDetails(arm, res)) {
            const int64_t pieces = k.pieces * (k.perLevel ? TieLevels(res) : 1);
            NameProduct(out, gDet, KolonPositionOf(res, k.position), pieces,
                        [&k](const Det& h) { return SameKolonDetail(h, k.det, k.position); });
        }
        return out;
    }
    const Kar cage = KolonCage(arm, res);
    NameProduct(out, gKar, res.cageMark, res.isRound ? 1 : 2,
                [&cage](const Kar& h) { return SameKolonCage(h, cage); });
    if (res.sideCount != 0) {
        NameProduct(out, gDet, res.sideBarPos, int64_t{res.sideCount} * 2,
                    SameStraightBar(KolonSideBar(arm, res)));
    }
    if (!res.isRound) {
        const Det link = KolonLink(arm, res);
        NameProduct(out, gDet, res.linkPos, TieLevels(res) * res.cageMainBars,
                    [&link](const Det& h) { return SameKolonLink(h, link); });
    }
    return out;
}

// Follows the results of a registered beam and gives its marks with the pieces for one beam. The
// candidates come from the same builders and comparisons as the registration, so a change to a
// condition or count there has to be repeated here. Products come out in another order than they
// were registered: joining bars before the cage of each support, hangers last.
std::vector<NamedProduct> BeamProducts(const BALKAARM& arm, const BEAMSPAN* spans,
                                       const BEAMSUPPORT* supports, int m) {
    std::vector<NamedProduct> out;
    if (m < 2 || !spans || !supports) return out;
    const BeamTexts texts{arm};
    for (int s = 0; s < m - 1; ++s) {
        const BEAMSPAN& sp = spans[s];
        const Kar k = SpanCage(sp, texts);
        auto same = [&k](const Kar& h) { return SameSpanCage(h, k); };
        if (sp.sideBarCount == 0) {
            NameProduct(out, gKar, sp.cageKey, sp.cageCount, same);
        } else {
            // The two outer cages carry the side bars; a single cage carries them alone.
            const Kar outer = OuterSpanCage(k, sp);
            NameProduct(out, gKar, sp.cageKey2, std::min<int64_t>(sp.cageCount, 2),
                        [&outer](const Kar& h) { return SameOuterSpanCage(h, outer); });
            if (sp.cageCount > 2) NameProduct(out, gKar, sp.cageKey, sp.cageCount - 2, same);
        }
        if (sp.cageCount > 1) {
            const Det d = SpanLink(arm, sp);
            NameProduct(out, gDet, sp.linkKey, sp.linkCount,
                        [&d](const Det& h) { return SameHookedDetail(h, d); });
        }
        if (sp.sideBarCount != 0) {
            const Det d = SpanTie(arm, sp);
            NameProduct(out, gDet, sp.tieKey, sp.tieCount,
                        [&d](const Det& h) { return SameHookedDetail(h, d); });
        }
        if (sp.meshWrap == 1) {
            const Net n = WrappedMesh(sp);
            NameProduct(out, gNet, sp.meshKey, 1,
                        [&n](const Net& r) { return SameWrappedMesh(r, n); });
        }
    }
    const int16_t beamKind = spans[0].beamKind;
    for (int i = 0; i < m; ++i) {
        const BEAMSUPPORT& su = supports[i];
        if (HasJoiningBars(su)) {
            const Det d = JoiningBar(arm, su);
            NameProduct(out, gDet, su.joinKey, su.joinCount,
                        [&](const Det& h) { return SameJoiningBar(h, d, su); });
        }
        // A support that repeats the cage before it is passed over, since its pieces were not
        // counted at registration either.
        if (!SupportHasCage(su)) continue;
        const Kar k = SupportCageOf(su, beamKind, texts);
        const bool withReach = beamKind != 0 && su.bottomReach > 0.0f;
        NameProduct(out, gKar, su.cageKey, beamKind == 0 ? 1 : su.cages,
                    [&](const Kar& h) { return SameSupportCage(h, k, beamKind, withReach); });
        if (beamKind == 0 && su.position == 2 && su.topBars2 > 0) {
            const Kar second = SecondSupportCage(k, su);
            NameProduct(out, gKar, su.cageKey2, 1,
                        [&second](const Kar& h) { return SameSecondSupportCage(h, second); });
        }
    }
    // One hanger set per beam of kind 1: the hangers of all its spans under one mark.
    Net hangers;
    // It has no value until HangerSet fills it, and it is used only when that call returns true.
    int64_t count;
    if (beamKind == 1 && HangerSet(arm, spans, m - 1, hangers, count)) {
        for (int s = 0; s < m - 1; ++s) {
            if (spans[s].hangerDiameter <= 0.0f) continue;
            NameProduct(out, gNet, spans[s].hangerKey, count,
                        [&hangers](const Net& r) { return SameHangerSet(r, hangers); });
            // The count already covers all spans and they share one mark, so the first span with
            // hangers is enough.
            break;
        }
    }
    return out;
}
