// Registration of slab products: meshes into Net, bars into Det, marks back into the results.
#include "design/slab_register.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/products.h"
#include "design/slab_bars.h"
#include "design/slab_engine.h"
#include "design/slab_holes.h"
#include "records/slab_records.h"

namespace {

constexpr std::int16_t kNetBottom = 1;
constexpr std::int16_t kNetSupport = 2;
constexpr std::int16_t kDetSlabBar = 2;

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

// Copies a text into a fixed field, cut to the field less its terminating zero.
template <size_t N>
void SetText(char (&out)[N], const char* text) {
    std::memset(out, 0, N);
    std::memcpy(out, text, strnlen(text, N - 1));
}

template <size_t N, size_t M>
bool SameText(const char (&a)[N], const char (&b)[M]) {
    return std::strncmp(a, b, N < M ? N : M) == 0;
}

// Merges a product into the first record of the list for which `same` holds (its count grows),
// or appends it with the next number. Slab products match within tolerances, so the record is
// found by a walk over the list and then handed to the shared registration. Returns the record's
// index, -1 when the list is full or the count would pass its field (the error message is
// raised); `added` tells a new record.
template <class Rec, class Same>
int MergeOrAppend(ProductList<Rec>& list, const Rec& rec, std::int32_t pieces, Same same,
                  bool& added) {
    const int before = list.Count();
    for (int i = 0; i < before; ++i) {
        if (!same(list[i])) continue;
        added = false;
        const Rec* target = &list[i];
        return RegisterProduct(list, *target, pieces,
                               [target](const Rec& r) { return &r == target; });
    }
    const int k = RegisterProduct(list, rec, pieces, [](const Rec&) { return false; });
    added = k >= before;
    return k;
}

bool SameMesh(const Net& a, const Net& b) {
    const float t = 0.01f;
    if (a.kind != b.kind) return false;
    if (!Near(a.d1, b.d1, t) || !Near(a.s1, b.s1, t) || !Near(a.over1, b.over1, t)) return false;
    if (!Near(a.d2, b.d2, t) || !Near(a.s2, b.s2, t) || !Near(a.over2, b.over2, t)) return false;
    if (!Near(a.length1, b.length1, t) || !Near(a.length2, b.length2, t)) return false;
    if (std::abs(a.spacesA - b.spacesA) != 0 || std::abs(a.spacesB - b.spacesB) != 0) return false;
    if (a.kind == kNetBottom ? a.extraBars != b.extraBars : !Near(a.cut, b.cut, t)) return false;
    return SameText(a.class1, b.class1) && SameText(a.standard1, b.standard1) &&
           SameText(a.class2, b.class2) && SameText(a.standard2, b.standard2);
}

bool ListHolds(const std::int16_t* elements, int number) {
    for (int i = 0; i < kProductElementSlots && elements[i] != 0; ++i)
        if (elements[i] == number) return true;
    return false;
}

// Texts of a mesh: working bars of the working class, cross bars of the second class when the
// flag says so.
void SetMeshTexts(Net& net, std::int16_t secondClass) {
    SetText(net.class1, gMaterials.rebarMain);
    SetText(net.standard1, gMaterials.stdMain);
    SetText(net.class2, secondClass == 1 ? gMaterials.rebarTrans : gMaterials.rebarMain);
    SetText(net.standard2, secondClass == 1 ? gMaterials.stdTrans : gMaterials.stdMain);
}

int RegisterMesh(const Net& net, std::int32_t pieces, bool& added) {
    return MergeOrAppend(
        gNet, net, pieces, [&](const Net& r) { return SameMesh(r, net); }, added);
}

// A slab bar: a position of kind 2 only, of the same class and standard, whose numbers match.
struct SlabBar {
    float length;
    float bentEnd;  // length of the bent ends or hook allowance
    float diameter;
    float mass;
    const char* steelClass;
    const char* standard;
};

Det SlabBarDetail(const SlabBar& bar) {
    Det det{};
    det.type = kDetSlabBar;
    det.length = bar.length;
    det.dim2 = bar.bentEnd;
    det.diameter = bar.diameter;
    det.mass = bar.mass;
    SetText(det.steelClass, bar.steelClass);
    SetText(det.standard, bar.standard);
    return det;
}

bool SameSlabBarTexts(const Det& r, const Det& det) {
    return r.type == kDetSlabBar && SameText(r.steelClass, det.steelClass) &&
           SameText(r.standard, det.standard);
}

template <class Match>
int RegisterBar(const SlabBar& bar, std::int32_t pieces, Match match, bool& added) {
    const Det det = SlabBarDetail(bar);
    return MergeOrAppend(
        gDet, det, pieces, [&](const Det& r) { return SameSlabBarTexts(r, det) && match(r); },
        added);
}

// The bottom mesh of a panel.
Net BottomMesh(const PLATERES& r) {
    Net net{};
    net.kind = kNetBottom;
    net.length1 = r.len1;
    net.d1 = r.d1;
    net.s1 = r.s1;
    net.over1 = r.over1;
    net.spacesA = r.spacesA;
    net.length2 = r.len2;
    net.d2 = r.d2;
    net.s2 = r.s2;
    net.over2 = r.over2;
    net.spacesB = r.spacesB;
    net.extraBars = r.extraBars;
    net.mass = r.mass1;
    SetMeshTexts(net, r.secondClass);
    net.elements[0] = r.number;
    return net;
}

// The working and the distribution bars of a panel of separate bars, and what tells each from
// another bar of the list.
SlabBar PanelWorkingBar(const PLATERES& r) {
    return {r.len1, r.hooks, r.d1, r.mass1, r.classMain, gMaterials.stdMain};
}

bool SamePanelWorkingBar(const Det& d, const SlabBar& work) {
    return d.length == work.length && d.diameter == work.diameter && d.dim2 == work.bentEnd;
}

// A distribution bar of the working class, or of the second class (with its standard) when the
// flag says so.
SlabBar DistributionBar(float length, float d, float mass, std::int16_t secondClass,
                        const char* mainClass, const char* otherClass) {
    const bool second = secondClass == 1;
    return {length,
            0.0f,
            d,
            mass,
            second ? otherClass : mainClass,
            second ? gMaterials.stdTrans : gMaterials.stdMain};
}

// A distribution bar matches within 0.01 mm and has no bent end (up to `straight`).
bool SameDistributionBar(const Det& d, const SlabBar& dist, float straight) {
    return Near(d.length, dist.length, 0.01f) && Near(d.diameter, dist.diameter, 0.01f) &&
           d.dim2 < straight;
}

SlabBar PanelDistributionBar(const PLATERES& r) {
    return DistributionBar(r.len2, r.d2, r.mass2, r.secondClass, r.classMain, r.classSecond);
}

bool SamePanelDistributionBar(const Det& d, const SlabBar& dist) {
    return SameDistributionBar(d, dist, 0.001f);
}

// The meshes of a support run: the one across the member (or on side 1 of a bearing wall) and
// the one on side 2 of a bearing wall, each when the run has it.
bool HasSupportMesh(const PltV& r) { return r.lengthMm >= 0.01f && r.meshLength > 0.0f; }
bool HasSecondSupportMesh(const PltV& r) { return r.kind != 0 && r.meshLength2 > 0.0f; }

Net SupportMesh(const PltV& r, bool secondSide) {
    Net net{};
    net.kind = kNetSupport;
    net.d1 = r.d1;
    net.s1 = r.s1;
    net.d2 = r.d2;
    net.s2 = r.s2;
    net.cut = r.cut;
    SetMeshTexts(net, r.secondClass);
    if (!secondSide) {
        net.length1 = r.meshWidth;
        net.over1 = r.over1;
        net.spacesA = r.nw;
        net.length2 = r.meshLength;
        net.over2 = r.over2;
        net.spacesB = r.nc;
        net.mass = r.mass1;
    } else {
        net.length1 = r.meshWidth2;
        net.over1 = r.over1b;
        net.spacesA = r.nw2;
        net.length2 = r.meshLength2;
        net.over2 = r.over2b;
        net.spacesB = r.nc2;
        net.mass = r.mass2;
    }
    return net;
}

// The working and the distribution bars of a support run of separate bars.
bool HasSupportBars(const PltV& r) { return r.lengthMm >= 0.0001f; }

SlabBar RunWorkingBar(const PltV& r) {
    return {r.meshWidth, r.cut, r.d1, r.mass1, gMaterials.rebarMain, gMaterials.stdMain};
}

bool SameRunWorkingBar(const Det& d, const SlabBar& work) {
    return Near(d.length, work.length, 0.01f) && Near(d.diameter, work.diameter, 0.01f) &&
           Near(d.dim2, work.bentEnd, 0.01f);
}

SlabBar RunDistributionBar(const PltV& r) {
    return DistributionBar(r.lengthMm, r.d2, r.mass2, r.secondClass, gMaterials.rebarMain,
                           gMaterials.rebarTrans);
}

bool SameRunDistributionBar(const Det& d, const SlabBar& dist) {
    return SameDistributionBar(d, dist, 0.01f);
}

std::int16_t NetMark(int index) { return index < 0 ? 0 : gNet.NumberOf(index); }
std::int16_t DetMark(int index) { return index < 0 ? 0 : gDet.NumberOf(index); }

// A new bent position: flagged and counted among the bent details.
void MarkBent(const SlabDesign& dz, int index, std::int16_t secondFlag) {
    gDet[index].bent = 1;
    gDet[index].hooked = secondFlag;
    if (dz.bentCounter) ++*dz.bentCounter;
}

void RegisterBottomMeshes(SlabDesign& dz) {
    PlateM& pm = *dz.plateM;
    for (int i = 0; i < dz.resultCount; ++i) {
        PLATERES& r = dz.results[i];
        if (r.number == 0) continue;
        const Net net = BottomMesh(r);
        bool added;
        const int k = RegisterMesh(net, r.meshes * dz.unifPer, added);
        if (k < 0) continue;
        if (!added) AddProductElement(gNet[k].elements, r.number);
        r.mark1 = NetMark(k);
        ++pm.meshCount;
    }
}

void RegisterBottomBars(SlabDesign& dz) {
    for (int i = 0; i < dz.resultCount; ++i) {
        PLATERES& r = dz.results[i];
        if (r.number == 0) continue;
        const bool firstOfRun = gDet.Count() == 0;
        const SlabBar work = PanelWorkingBar(r);
        bool added;
        int k = RegisterBar(
            work, (r.spacesA + 1) * dz.unifPer,
            [&](const Det& d) { return SamePanelWorkingBar(d, work); }, added);
        if (k >= 0 && added && r.hooks > (firstOfRun ? 0.0001f : 0.01f)) MarkBent(dz, k, 1);
        r.mark1 = DetMark(k);

        const SlabBar dist = PanelDistributionBar(r);
        k = RegisterBar(
            dist, (r.spacesB + 1) * dz.unifPer,
            [&](const Det& d) { return SamePanelDistributionBar(d, dist); }, added);
        r.mark2 = DetMark(k);
    }
}

void RegisterSupportMeshes(SlabDesign& dz) {
    PlateM& pm = *dz.plateM;
    int added = 0;
    for (int i = 0; i < pm.runCount; ++i) {
        PltV& r = dz.runs[i];
        if (HasSupportMesh(r)) {
            Net net = SupportMesh(r, false);
            const int slab = r.slab1 != 0 ? r.slab1 : r.slab2;
            net.elements[0] = static_cast<std::int16_t>(slab);
            bool isNew;
            const int k = RegisterMesh(net, r.meshes * dz.unifPer, isNew);
            if (k >= 0) {
                if (isNew) {
                    ++added;
                } else if (!ListHolds(gNet[k].elements, r.slab1) &&
                           !(r.slab2 != 0 && ListHolds(gNet[k].elements, r.slab2))) {
                    AddProductElement(gNet[k].elements, static_cast<std::int16_t>(slab));
                }
                r.mark1 = NetMark(k);
            }
        }
        if (HasSecondSupportMesh(r)) {
            Net net = SupportMesh(r, true);
            net.elements[0] = r.slab2;
            bool isNew;
            const int k = RegisterMesh(net, r.meshes2 * dz.unifPer, isNew);
            if (k >= 0) {
                if (isNew) {
                    ++added;
                } else {
                    AddProductElement(gNet[k].elements, r.slab2);
                }
                r.mark2 = NetMark(k);
            }
        }
    }
    pm.topMeshCount = static_cast<std::int16_t>(added);
}

void RegisterSupportBars(SlabDesign& dz) {
    PlateM& pm = *dz.plateM;
    for (int i = 0; i < pm.runCount; ++i) {
        PltV& r = dz.runs[i];
        if (!HasSupportBars(r)) continue;
        const SlabBar work = RunWorkingBar(r);
        bool added;
        int k = RegisterBar(
            work, (r.nw + 1) * dz.unifPer, [&](const Det& d) { return SameRunWorkingBar(d, work); },
            added);
        if (k >= 0 && added) MarkBent(dz, k, 0);
        r.mark1 = DetMark(k);

        const SlabBar dist = RunDistributionBar(r);
        k = RegisterBar(
            dist, (r.nc + 1) * dz.unifPer,
            [&](const Det& d) { return SameRunDistributionBar(d, dist); }, added);
        r.mark2 = DetMark(k);
    }
}

// Hole bars: every hole of every panel, panel by panel, one position per direction.
void RegisterHoleBars(SlabDesign& dz) {
    const PlateM& pm = *dz.plateM;
    std::vector<size_t> order(gSlabHoleBars.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [](size_t a, size_t b) {
        return gSlabHoleBars[a].panel < gSlabHoleBars[b].panel;
    });
    const float d = pm.holeBarDiameter;
    for (size_t i : order) {
        SlabHoleBars& h = gSlabHoleBars[i];
        if (h.panel < 0 || h.panel >= dz.resultCount) continue;
        PLATERES& r = dz.results[h.panel];
        if (r.number == 0) continue;
        const int alongX = h.countTop + h.countBottom;
        const int alongY = h.countLeft + h.countRight;
        auto match = [](const SlabBar& bar) {
            return [bar](const Det& r) {
                return Near(r.length, bar.length, 0.01f) && Near(r.diameter, bar.diameter, 0.01f);
            };
        };
        bool added;
        if (alongX > 0) {
            const float len = h.anchorLeft + h.sizeX + h.anchorRight;
            const SlabBar bar{
                len, 0.0f, d, BarMass(d, len, kSquareOverFour), r.classMain, gMaterials.stdMain};
            h.markX = DetMark(RegisterBar(bar, alongX * dz.unifPer, match(bar), added));
        }
        if (alongY > 0) {
            const float len = h.anchorTop + h.sizeY + h.anchorBottom;
            const SlabBar bar{
                len, 0.0f, d, BarMass(d, len, kSquareOverFour), r.classMain, gMaterials.stdMain};
            h.markY = DetMark(RegisterBar(bar, alongY * dz.unifPer, match(bar), added));
        }
    }
    // Each panel's record shows the hole laid last: its marks go with it.
    for (const SlabHoleBars& h : gSlabHoleBars) {
        if (h.panel < 0 || h.panel >= dz.resultCount) continue;
        dz.results[h.panel].holeMarkX = h.markX;
        dz.results[h.panel].holeMarkY = h.markY;
    }
}

}  // namespace

void RegisterPlitaArm(SlabDesign& dz, int stage) {
    if (stage == 0) {
        dz.plateM->meshCount = 0;
        if (!dz.bars) {
            RegisterBottomMeshes(dz);
            return;
        }
        RegisterBottomBars(dz);
        RegisterHoleBars(dz);
        return;
    }
    if (dz.bars) {
        RegisterSupportBars(dz);
    } else {
        RegisterSupportMeshes(dz);
        RegisterHoleBars(dz);
    }
}

namespace {

// Names the slab bar `bar` at `number`, `pieces` of it, held as the registration compares it.
void NameSlabBar(std::vector<NamedProduct>& out, const SlabBar& bar, int32_t number, int64_t pieces,
                 bool (*same)(const Det&, const SlabBar&)) {
    const Det det = SlabBarDetail(bar);
    NameProduct(out, gDet, number, pieces,
                [&](const Det& d) { return SameSlabBarTexts(d, det) && same(d, bar); });
}

}  // namespace

std::vector<NamedProduct> PanelProducts(const PLATERES& r, bool bars) {
    std::vector<NamedProduct> out;
    if (r.number == 0) return out;
    if (!bars) {
        const Net net = BottomMesh(r);
        NameProduct(out, gNet, r.mark1, r.meshes,
                    [&net](const Net& h) { return SameMesh(h, net); });
        return out;
    }
    NameSlabBar(out, PanelWorkingBar(r), r.mark1, int64_t{r.spacesA} + 1, SamePanelWorkingBar);
    NameSlabBar(out, PanelDistributionBar(r), r.mark2, int64_t{r.spacesB} + 1,
                SamePanelDistributionBar);
    return out;
}

std::vector<NamedProduct> RunProducts(const PltV& r, bool bars) {
    std::vector<NamedProduct> out;
    if (!bars) {
        if (HasSupportMesh(r)) {
            const Net net = SupportMesh(r, false);
            NameProduct(out, gNet, r.mark1, r.meshes,
                        [&net](const Net& h) { return SameMesh(h, net); });
        }
        if (HasSecondSupportMesh(r)) {
            const Net net = SupportMesh(r, true);
            NameProduct(out, gNet, r.mark2, r.meshes2,
                        [&net](const Net& h) { return SameMesh(h, net); });
        }
        return out;
    }
    if (!HasSupportBars(r)) return out;
    NameSlabBar(out, RunWorkingBar(r), r.mark1, int64_t{r.nw} + 1, SameRunWorkingBar);
    NameSlabBar(out, RunDistributionBar(r), r.mark2, int64_t{r.nc} + 1, SameRunDistributionBar);
    return out;
}
