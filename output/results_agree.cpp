// The loaded results held against each other.
#include "output/results_agree.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>

#include "design/products.h"
#include "design/slab_register.h"
#include "output/load_results.h"
#include "records/beam_records.h"
#include "records/column_records.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/results_file.h"
#include "records/slab_records.h"

namespace {

// The FlagB cells loaded (0 without the block).
int32_t LoadedFlagCells() {
    if (!gFlagB || gFlagBWidth == 0 || !gResGroups) return 0;
    return FlagBCells(gResGroups[0]);
}

// What the span flags of beam record j say of its spans: -1 when the block holds none for them.
int SpanFlagOf(int j, int span) {
    const int32_t cell = j * gFlagBWidth + span;
    if (span >= gFlagBWidth || cell >= LoadedFlagCells()) return -1;
    return SpanFlag(gFlagB, cell);
}

// A beam record's status, span flags and spans agree: status 1 every span designed and flagged,
// status 2 its first span and maybe others designed and each flagged as it is, status 0 none
// designed nor flagged.
bool BeamRecordsAgree(int j, const IndB& e, bool read) {
    const int spans = e.supportCount - 1;
    bool any = false, all = true;
    for (int i = 0; i < spans; ++i) {
        const bool designed = read && gBeamSpans[i].designed != 0;
        any = any || designed;
        all = all && designed;
        const int flag = SpanFlagOf(j, i);
        const int expected = e.status == 1 ? 1 : e.status == 2 ? (designed ? 1 : 0) : 0;
        if (flag >= 0 && flag != expected) return false;
    }
    if (!read) return true;
    if (e.status == 1) return all;
    // A beam designed with warnings keeps its first span: a design gives up on its last span
    // only (the cage at the last support), and a beam without its first span gets no sheet.
    if (e.status == 2) return any && gBeamSpans[0].designed != 0;
    return !any;
}

bool StoresBeam(const IndB& e) { return e.offset != 0 || e.spanBytes != 0 || e.supportBytes != 0; }

void MarkContradictoryBeams(std::vector<DamagedResult>& marked) {
    std::unordered_set<int16_t> designed;
    for (int j = 0; gIndB && j < gIndBCount; ++j) {
        const IndB e = gIndB[j];
        const bool stores = StoresBeam(e);
        // A stored beam's status may still be 0 (warnings, no span designed); a status that says
        // designed over nothing stored is not what the design writes.
        bool agrees = e.status <= 2 && (stores || e.status == 0);
        // A number is designed once: every further record of it stores nothing.
        if (agrees && stores) agrees = designed.insert(e.number).second;
        if (agrees) {
            const int16_t read = stores ? LoadStoredBalkaResults(static_cast<uint16_t>(j)) : 1;
            // Records that do not read are damaged already; their flags are not held.
            if (read != 2) agrees = BeamRecordsAgree(j, e, read == 0);
        }
        if (!agrees) {
            MarkResultDamaged(ResultElement::Beam, j);
            marked.push_back({ResultElement::Beam, j});
        }
    }
    FreeBalkaResults();
}

void MarkContradictorySlabs(std::vector<DamagedResult>& marked) {
    const int32_t cells = LoadedFlagCells();
    for (int k = 0; gIndP && k < gIndPCount; ++k) {
        const IndP e = gIndP[k];
        const bool stores = e.offset != 0 || e.length != 0;
        bool agrees = e.status <= 1 && (e.status != 0) == stores;
        if (agrees && k < cells) agrees = SlabFlag(gFlagB, k) == e.status;
        PLATERES r;
        if (agrees && e.status != 0 && ReadPlitaResult(k, &r) == 0)
            agrees = (r.designed & 0xFF) == e.status && r.number != 0;
        if (!agrees) {
            MarkResultDamaged(ResultElement::Slab, k);
            marked.push_back({ResultElement::Slab, k});
        }
    }
}

// The cage bars and the positions a column record holds follow from its bar counts: a welded
// column names its cage, its connecting bars (rectangular) and its side bars when it has them;
// a tied column names a detail for every kind of bar and tie it has, and no cage.
bool ColumnRecordAgrees(const COLUMNRES& r) {
    auto names = [](int32_t count, int32_t position) { return (count > 0) == (position > 0); };
    if (gKolonOptionFlag == 0) {
        const bool bars = r.isRound ? r.cageMainBars == 1 && r.cageSideBars == 0
                                    : r.cageMainBars == r.mainCount + r.midCount &&
                                          r.cageSideBars == r.sideCount + r.side2Count;
        return bars && r.cageMark > 0 && names(r.sideCount, r.sideBarPos) &&
               (r.isRound ? r.linkPos == 0 : r.linkPos > 0) && r.mainBarPos == 0 &&
               r.midBarPos == 0 && r.crossTiePos == 0 && r.uTiePos == 0 && r.tiePos == 0 &&
               r.innerTiePos == 0;
    }
    return r.cageMark == 0 && r.linkPos == 0 && names(r.mainCount, r.mainBarPos) &&
           names(r.midCount, r.midBarPos) && names(r.sideCount, r.sideBarPos) &&
           names(r.crossTieCount, r.crossTiePos) && names(r.uTieCount, r.uTiePos) &&
           names(r.tieCountPerLevel, r.tiePos) && names(r.innerTieCount, r.innerTiePos);
}

void MarkContradictoryColumns(std::vector<DamagedResult>& marked) {
    std::unordered_set<int16_t> designed;
    for (int c = 0; gIndK && c < gIndKCount; ++c) {
        const IndK e = gIndK[c];
        const bool stores = e.offset != 0 || e.length != 0;
        bool agrees = e.status <= 1 && (e.status != 0) == stores;
        if (agrees && e.status != 0) agrees = designed.insert(e.number).second;
        if (agrees && e.status != 0 && LoadKolonRes(c) == 0)
            agrees = gColumnRes->designed == e.status && ColumnRecordAgrees(*gColumnRes);
        if (!agrees) {
            MarkResultDamaged(ResultElement::Column, c);
            marked.push_back({ResultElement::Column, c});
        }
    }
    LoadKolonRes(-1);
}

// Who names a product: a beam, column or slab by its index, or a top run.
enum class User { Beam, Column, Slab, Run };
struct ProductUsers {
    bool agreed = false;
    std::vector<std::pair<User, int>> atOdds;
};
using UsersByProduct = std::map<std::pair<char, int32_t>, ProductUsers>;

void Note(UsersByProduct& users, const std::vector<NamedProduct>& named, User user, int index) {
    for (const NamedProduct& p : named) {
        ProductUsers& u = users[{p.list, p.number}];
        if (p.agrees)
            u.agreed = true;
        else
            u.atOdds.emplace_back(user, index);
    }
}

// The top runs in use: as many as the slab design header counts, of those loaded.
int32_t RunsInUse() {
    if (!gPltV || !gPlateM) return 0;
    return std::clamp<int32_t>(gPlateM->runCount, 0, gPltVCount);
}

}  // namespace

std::vector<DamagedResult> MarkContradictoryElements() {
    std::vector<DamagedResult> marked;
    MarkContradictoryBeams(marked);
    MarkContradictorySlabs(marked);
    MarkContradictoryColumns(marked);
    return marked;
}

std::vector<ListedProduct> ProductsAtOddsWithTheirElements(std::vector<DamagedResult>& damaged,
                                                           bool& runsAtOdds) {
    UsersByProduct users;
    for (int j = 0; j < gIndBCount; ++j) {
        if (LoadBalkaResults(static_cast<uint16_t>(j)) != 0) continue;
        Note(users, BeamProducts(gBalkaArm[j], gBeamSpans, gBeamSupports, gIndB[j].supportCount),
             User::Beam, j);
    }
    FreeBalkaResults();
    for (int c = 0; c < gIndKCount; ++c) {
        if (LoadKolonRes(c) != 0) continue;
        Note(users, ColumnProducts(gKolonArm[c], *gColumnRes, gKolonOptionFlag != 0), User::Column,
             c);
    }
    LoadKolonRes(-1);
    for (int k = 0; k < gIndPCount; ++k) {
        PLATERES r;
        if (ReadPlitaResult(k, &r) != 0) continue;
        Note(users, PanelProducts(r, gPlitaBarsFlag != 0), User::Slab, k);
    }
    for (int32_t i = 0; i < RunsInUse(); ++i)
        Note(users, RunProducts(gPltV[i], gPlitaBarsFlag != 0), User::Run, i);

    std::vector<ListedProduct> products;
    runsAtOdds = false;
    for (const auto& [product, u] : users) {
        if (u.atOdds.empty()) continue;
        // Elements at odds with their product are damaged. When several name it and not one of
        // them agrees, the product is what does not belong and is refused as well.
        if (!u.agreed && u.atOdds.size() > 1) products.push_back({product.first, product.second});
        for (const auto& [user, index] : u.atOdds) {
            if (user == User::Run) {
                runsAtOdds = true;
                continue;
            }
            const ResultElement kind = user == User::Beam     ? ResultElement::Beam
                                       : user == User::Column ? ResultElement::Column
                                                              : ResultElement::Slab;
            MarkResultDamaged(kind, index);
            damaged.push_back({kind, index});
        }
    }
    // In list order: cages, meshes, details, each by number.
    auto order = [](char list) { return list == 'K' ? 0 : list == 'N' ? 1 : 2; };
    std::stable_sort(products.begin(), products.end(),
                     [&](const ListedProduct& a, const ListedProduct& b) {
                         return order(a.list) < order(b.list);
                     });
    return products;
}

bool RunsNameListedProducts(bool productIndex) {
    auto listed = [productIndex](const auto& list, uint16_t stored, int32_t number) {
        // A list that did not load whole is not held.
        if (number <= 0 || !productIndex || list.Count() != stored) return true;
        const int32_t i = number - list.FirstNumber();
        return i >= 0 && i < list.Count();
    };
    for (int32_t i = 0; i < RunsInUse(); ++i) {
        const PltV& r = gPltV[i];
        for (int32_t mark : {int32_t{r.mark1}, int32_t{r.mark2}}) {
            const bool fits = gPlitaBarsFlag == 0 ? listed(gNet, gIndKrNtDt.nNet, mark)
                                                  : listed(gDet, gIndKrNtDt.nDet, mark);
            if (!fits) return false;
        }
    }
    return true;
}

bool SlabHeaderAgrees(bool productIndex) {
    if (!gPlateM || !gResGroups || gResGroups[0].nP == 0) return true;
    const PlateM& p = *gPlateM;
    const RESGROUP& group = gResGroups[0];
    if (gIndP) {
        bool designed = false;
        for (int k = 0; k < gIndPCount; ++k) designed = designed || gIndP[k].status != 0;
        if (p.bottomDone != (designed ? 1 : 0)) return false;
    }
    if (p.topDone != (p.runCount != 0 ? 1 : 0) || p.runCount > group.nV) return false;
    if (gPlitaBarsFlag != 0) return p.meshCount == 0 && p.topMeshCount == 0;
    // Every panel registers one bottom mesh, and every support mesh new to the list counts.
    int32_t naming = 0;
    for (int k = 0; k < gIndPCount; ++k) {
        PLATERES r;
        if (ReadPlitaResult(k, &r) == 0 && r.number != 0 && r.mark1 > 0) ++naming;
    }
    if (p.meshCount < naming || p.meshCount > group.nP) return false;
    if (productIndex && gNet.Count() == gIndKrNtDt.nNet) {
        int32_t supportMeshes = 0;
        for (uint16_t i = 0; i < gNet.Count(); ++i) supportMeshes += gNet[i].kind == 2 ? 1 : 0;
        if (p.topMeshCount != supportMeshes) return false;
    }
    return true;
}
