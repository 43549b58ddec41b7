// Product lists of the floor (cages Kar, meshes Net, details Det) and the registration of products.
#include "design/products.h"

#include <bit>

#include "design/messages.h"

ProductList<Kar> gKar;
ProductList<Net> gNet;
ProductList<Det> gDet;
bool gProductListsFull = false;

namespace {

// Bits of a float for hashing; +0 and -0 compare equal and hash alike.
uint64_t FloatBits(float v) {
    return std::bit_cast<uint32_t>(v == 0.0f ? 0.0f : v);
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

uint64_t ProductKey(const Kar& r) {
    uint64_t h = static_cast<uint16_t>(r.kind);
    h = Mix(h, FloatBits(r.cageLength));
    return Mix(h, FloatBits(r.transDiameter));
}

uint64_t ProductKey(const Net& r) {
    return Mix(static_cast<uint16_t>(r.kind), FloatBits(r.d1));
}

uint64_t ProductKey(const Det& r) {
    uint64_t h = static_cast<uint16_t>(r.type);
    h = Mix(h, FloatBits(r.diameter));
    return Mix(h, FloatBits(r.length));
}

namespace {
int32_t gRunUnifPer = 1;
}  // namespace

int32_t ProductUnifPer() {
    return gRunUnifPer;
}

void ResetProductLists(int16_t karN, int16_t netN, int16_t detN, int32_t unifPer) {
    gRunUnifPer = unifPer;
    gKar.Reset(karN);
    gNet.Reset(netN);
    gDet.Reset(detN);
    gProductListsFull = false;
}

ProductUndo::ProductUndo()
    : karSize_(gKar.Count()), netSize_(gNet.Count()), detSize_(gDet.Count()) {}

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
    const int16_t id = list == 'K' ? kMsgKarListFull : list == 'N' ? kMsgNetListFull : kMsgDetListFull;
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

// String-table texts of the class "A-I", of the class "Bp-I" and of its wire standard.
constexpr int kStrClassAI = 600;
constexpr int kStrClassBpI = 606;
constexpr int kStrStandardBpI = 871;

// Copies a text into a fixed field, cut to leave room for the terminating NUL.
template <size_t N>
void CopyText(char (&dst)[N], const char* src) {
    std::memset(dst, 0, N);
    if (src) std::strncpy(dst, src, N - 1);
}

template <size_t N, size_t M>
void CopyText(char (&dst)[N], const char (&src)[M]) {
    std::memset(dst, 0, N);
    const size_t n = std::min(N - 1, M);
    std::memcpy(dst, src, n);
    dst[N - 1] = 0;
    for (size_t i = 0; i < N; ++i) {
        if (dst[i] == 0) {
            std::memset(dst + i, 0, N - i);
            break;
        }
    }
}

template <size_t N>
bool SameText(const char (&a)[N], const char (&b)[N]) {
    return std::strncmp(a, b, N) == 0;
}

const char* TextOr(int id) {
    const char* s = FindString(id);
    return s ? s : "";
}

// Where every registration of one element keeps its state: the piece multiplier, the undo log
// and the success flag (false after the first refusal; the rest of the element is skipped).
struct Registration {
    int64_t multiplier;  // g × UnifPer
    ProductUndo undo;
    int32_t bentBefore;
    int32_t* bentCounter;
    bool ok = true;

    Registration(int g, int32_t* bent)
        : multiplier(static_cast<int64_t>(g) * ProductUnifPer()), bentBefore(*bent),
          bentCounter(bent) {}

    // Registers a detail; a new bent record counts once. Returns the position, 0 after a refusal.
    template <class Same>
    int32_t Detail(const Det& rec, int64_t pieces, Same same) {
        if (!ok) return 0;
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
    return RoundedUp((res.hx - 2.0f * res.cover1) / 2.0f, 5.0f);
}

void FillKolonCage(Kar& k, const KOLONARM& arm, const COLUMNRES& res) {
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
    k.zone2Length = static_cast<float>(thirdZone ? res.tieCount2 : res.tieCount2 - 1) * res.tiePitch2;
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

int32_t RegisterKolonCage(Registration& reg, const KOLONARM& arm, const COLUMNRES& res) {
    Kar k{};
    FillKolonCage(k, arm, res);
    int64_t pieces;
    if (res.isRound) {
        k.kind = 5;
        k.diameter2 = RoundColumnRadius(res);
        k.diameter3 = res.pitchX;
        k.value3 = res.pitchY;
        k.transLength = res.tieLength;
        pieces = reg.multiplier;
    } else {
        k.kind = 4;
        k.bars2 = static_cast<int16_t>(res.midCount);
        k.diameter2 = res.midDiameter;
        k.axisSpan = res.outerAxisSpan;
        k.transLength = res.crossBarLength;
        pieces = reg.multiplier * 2;
    }
    auto same = [&k](const Kar& h) {
        bool eq = h.kind == k.kind && h.bars1 == k.bars1 && h.diameter1 == k.diameter1 &&
                  h.overhang == k.overhang && h.transDiameter == k.transDiameter &&
                  h.transLength == k.transLength && SameZones(h, k) &&
                  h.cageLength == k.cageLength && h.extra1 == k.extra1 && SameKolonTexts(h, k);
        if (k.kind == 4)
            return eq && h.bars2 == k.bars2 && h.diameter2 == k.diameter2 && h.axisSpan == k.axisSpan;
        return eq && h.diameter3 == k.diameter3 && h.value3 == k.value3;
    };
    const int i = RegisterProduct(gKar, k, pieces, same, &reg.undo);
    if (i < 0) return reg.Fail();
    return gKar.NumberOf(i);
}

// Total tie levels of the column over its zones.
int64_t TieLevels(const COLUMNRES& res) {
    return static_cast<int64_t>(res.tieCount1) + res.tieCount2 + res.tieCount3;
}

void RegisterWeldedKolon(Registration& reg, const KOLONARM& arm, COLUMNRES& res) {
    res.cageMark = RegisterKolonCage(reg, arm, res);
    if (res.sideCount != 0) {
        Det d = KolonBar(arm, 3, res.sideDiameter, res.barLength, res.sideBarMass, false);
        res.sideBarPos = reg.Detail(d, res.sideCount * reg.multiplier * 2, SameStraightBar(d));
    }
    Det link = KolonBar(arm, 1, res.tieDiameter, res.linkLength, res.linkMass, true);
    if (res.tieDiameter < 10.0f) {
        link.hooked = 1;
        link.leg = PickDetailLength(res.mainDiameter, res.tieDiameter);
        link.bent = 1;
    }
    auto sameLink = [link](const Det& h) {
        return h.type == 1 && h.diameter == link.diameter && h.length == link.length &&
               h.leg == link.leg && SameDetTexts(h, link);
    };
    res.linkPos = reg.Detail(link, TieLevels(res) * reg.multiplier * res.cageMainBars, sameLink);
}

void RegisterTiedKolon(Registration& reg, const KOLONARM& arm, COLUMNRES& res) {
    const int64_t faces = res.isRound ? 1 : 2;
    const int64_t levels = TieLevels(res) * reg.multiplier;
    if (res.mainCount > 0) {
        Det d = KolonBar(arm, res.isRound ? 4 : 3, res.mainDiameter, res.barLength,
                         res.mainBarMass, false);
        res.mainBarPos = reg.Detail(d, res.mainCount * reg.multiplier * faces, SameStraightBar(d));
    }
    if (res.midCount > 0) {
        Det d = KolonBar(arm, 3, res.midDiameter, res.barLength, res.midBarMass, false);
        res.midBarPos = reg.Detail(d, res.midCount * reg.multiplier * 2, SameStraightBar(d));
    }
    if (res.sideCount > 0) {
        Det d = KolonBar(arm, 3, res.sideDiameter, res.barLength, res.sideBarMass, false);
        res.sideBarPos = reg.Detail(d, res.sideCount * reg.multiplier * 2, SameStraightBar(d));
    }
    if (res.crossTieCount > 0) {
        Det d = KolonBar(arm, 7, res.tieDiameter, res.crossTieLength, res.crossTieMass, true);
        d.leg = res.crossTieHook;
        d.dim2 = res.crossTieSpan;
        d.hooked = 1;
        d.bent = 1;
        res.crossTiePos = reg.Detail(d, res.crossTieCount * levels, [d](const Det& h) {
            return h.type == 7 && h.diameter == d.diameter && h.length == d.length &&
                   h.dim2 == d.dim2 && SameDetTexts(h, d);
        });
    }
    if (res.uTieCount > 0) {
        Det d = KolonBar(arm, 8, res.tieDiameter, res.uTieLength, res.uTieMass, true);
        d.dim2 = res.uTieStraight;
        d.dim3 = res.uTieLeg;
        d.bent = 1;
        res.uTiePos = reg.Detail(d, res.uTieCount * levels, [d](const Det& h) {
            return h.type == 8 && h.diameter == d.diameter && h.length == d.length &&
                   h.dim2 == d.dim2 && h.dim3 == d.dim3 && SameDetTexts(h, d);
        });
    }
    auto sameSides = [](const Det& d) {
        return [d](const Det& h) {
            return h.type == d.type && h.diameter == d.diameter && h.length == d.length &&
                   h.dim2 == d.dim2 && h.dim3 == d.dim3 && h.dim4 == d.dim4 && SameDetTexts(h, d) &&
                   (d.type != 6 || (h.hooked == d.hooked && h.leg == d.leg &&
                                    h.barCount == d.barCount));
        };
    };
    if (res.tieCountPerLevel > 0) {
        Det d = KolonBar(arm, res.isRound ? 6 : 4, res.tieDiameter, res.tieLength, res.tieMass,
                         true);
        d.bent = 1;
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
        res.tiePos = reg.Detail(d, res.tieCountPerLevel * levels, sameSides(d));
    }
    if (res.innerTieCount > 0) {
        Det d = KolonBar(arm, 5, res.tieDiameter, res.innerTieLength, res.innerTieMass, true);
        d.dim2 = res.innerTieStraight;
        d.dim3 = res.innerTieLeg;
        d.dim4 = res.innerTieHalfDiagonal;
        d.bent = 1;
        res.innerTiePos = reg.Detail(d, res.innerTieCount * levels, sameSides(d));
    }
}

}  // namespace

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
