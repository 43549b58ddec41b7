// The loaded results held against the open project and against themselves.
#include "output/results_match.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "design/design_run.h"
#include "core/program_state.h"
#include "design/products.h"
#include "output/load_results.h"
#include "records/beam_records.h"
#include "records/column_records.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/project.h"
#include "records/result_checks.h"
#include "records/results_file.h"
#include "records/slab_records.h"

namespace {

bool Say(std::string* what, const std::string& text) {
    if (what) *what = text;
    return false;
}

std::string At(const char* element, int index) {
    return std::string(element) + " " + std::to_string(index + 1);
}

// The group's counts: beam records, working slabs, working columns, top runs and the row width.
bool CountsMatch(std::string* what) {
    if (!gResGroups) return Say(what, "no group");
    const RESGROUP& g = gResGroups[0];
    const int beams = std::min<int>(gDesBalkaArmCount, kMaxElements);
    if (g.nB != beams) return Say(what, "beam records");
    if (g.nP != std::max<int>(gDesPlitaCount, 0)) return Say(what, "slabs");
    if (g.nK != std::max<int>(gDesKolonCount, 0)) return Say(what, "columns");
    const int runs = g.nP > 0 ? std::max<int>(gDesBalkaCount, 0) +
                                    2 * std::max<int>(gDesStenaCount, 0) + 1
                              : 0;
    if (g.nV != runs) return Say(what, "top runs");
    int width = beams > 0 ? gBalkaArm[0].supportCount - 1 : 0;
    for (int j = 0; j < beams; ++j) width = std::max(width, gBalkaArm[j].supportCount - 1);
    if (g.W != std::max(width, 0)) return Say(what, "span flag width");
    return true;
}

bool IndexMatches(std::string* what) {
    for (int j = 0; gIndB && j < gIndBCount; ++j) {
        const IndB e = gIndB[j];
        const BALKAARM& arm = gBalkaArm[j];
        const int n = arm.supportCount;
        if (e.number != static_cast<int16_t>(arm.beamNumber) || e.supportCount != n)
            return Say(what, At("beam index", j));
        if (arm.supportList && n > 0 &&
            (e.firstNode != static_cast<int16_t>(arm.supportList[0]) ||
             e.lastNode != static_cast<int16_t>(arm.supportList[n - 1]))) {
            return Say(what, At("beam index", j));
        }
    }
    for (int k = 0; gIndP && gDesPlita && k < gIndPCount; ++k) {
        const IndP e = gIndP[k];
        const PLITA& s = gDesPlita[k];
        if (e.number != s.number || e.nodeA != static_cast<int16_t>(s.A) ||
            e.nodeB != static_cast<int16_t>(s.B) || e.nodeC != static_cast<int16_t>(s.C) ||
            e.nodeD != static_cast<int16_t>(s.D)) {
            return Say(what, At("slab index", k));
        }
    }
    for (int c = 0; gIndK && gDesKolon && c < gIndKCount; ++c) {
        const IndK e = gIndK[c];
        if (e.number != gKolonArm[c].columnNumber || e.node != gDesKolon[c].node)
            return Say(what, At("column index", c));
    }
    return true;
}

// The working column each column number is designed from (the first of its number), and the
// nodes by number.
std::unordered_map<int, const KOLON*> WorkingColumns() {
    std::unordered_map<int, const KOLON*> columns;
    for (int i = 0; gDesKolon && i < gDesKolonCount; ++i)
        columns.emplace(gDesKolon[i].number, &gDesKolon[i]);
    return columns;
}

std::unordered_map<int, const UZEL*> Nodes() {
    std::unordered_map<int, const UZEL*> nodes;
    for (int i = 0; gDesUzel && i < gDesUzelCount; ++i) nodes.emplace(gDesUzel[i].number, &gDesUzel[i]);
    return nodes;
}

// A section h x b, the two taken by value (the records are packed).
std::pair<float, float> Section(float h, float b) { return {h, b}; }

// The sections of the working beams of each beam number.
std::unordered_map<int, std::set<std::pair<float, float>>> BeamSections() {
    std::unordered_map<int, std::set<std::pair<float, float>>> sections;
    for (int i = 0; gDesBalka && i < gDesBalkaCount; ++i)
        sections[gDesBalka[i].number].insert(Section(gDesBalka[i].h, gDesBalka[i].b));
    return sections;
}

// The slab reinforcement of the results is the project's: separate bars give no slab meshes, and
// with welded meshes the bottom mesh every designed panel names is a slab mesh. Held only against
// a mesh list that loaded whole and holds meshes (without any, the panels are damaged instead).
bool SlabKindMatches(std::string* what) {
    if (gNet.Count() == 0 || gNet.Count() != gIndKrNtDt.nNet) return true;
    const int32_t first = gNet.Count() > 0 ? gNet[0].mark : 0;
    if (gPlitaBarsFlag != 0) {
        for (uint16_t i = 0; i < gNet.Count(); ++i)
            if (gNet[i].kind == 1 || gNet[i].kind == 2) return Say(what, "slab meshes");
        return true;
    }
    for (int k = 0; k < gIndPCount; ++k) {
        PLATERES r;
        if (ReadPlitaResult(k, &r) != 0 || r.number == 0 || r.mark1 <= 0) continue;
        const int32_t i = r.mark1 - first;
        if (i < 0 || i >= gNet.Count() || gNet[static_cast<size_t>(i)].kind != 1)
            return Say(what, At("slab mesh", k));
    }
    return true;
}

bool RecordsMatch(std::string* what) {
    const auto sections = BeamSections();
    for (int j = 0; j < gIndBCount; ++j) {
        if (LoadBalkaResults(static_cast<uint16_t>(j)) != 0) continue;
        const BALKAARM& arm = gBalkaArm[j];
        const int m = gIndB[j].supportCount;
        const auto it = sections.find(arm.beamNumber);
        for (int i = 0; i < m - 1; ++i) {
            const BEAMSPAN& s = gBeamSpans[i];
            if (s.beamNumber != static_cast<int16_t>(arm.beamNumber) || it == sections.end() ||
                it->second.count(Section(s.h, s.b)) == 0) {
                FreeBalkaResults();
                return Say(what, At("beam", j));
            }
        }
        for (int i = 0; arm.supportList && i < m; ++i) {
            if (gBeamSupports[i].node != arm.supportList[i]) {
                FreeBalkaResults();
                return Say(what, At("beam", j));
            }
        }
    }
    FreeBalkaResults();
    const auto columns = WorkingColumns();
    const auto nodes = Nodes();
    for (int c = 0; c < gIndKCount; ++c) {
        if (LoadKolonRes(c) != 0 || !gColumnRes) continue;
        const COLUMNRES& r = *gColumnRes;
        const auto found = columns.find(gIndK[c].number);
        const KOLON* col = found != columns.end() ? found->second : nullptr;
        const auto at = col ? nodes.find(col->node) : nodes.end();
        const UZEL* node = at != nodes.end() ? at->second : nullptr;
        if (!col || r.number != col->number || r.hx != col->hx || r.hy != col->hy ||
            r.length != col->length || (node && (r.nodeX != node->x || r.nodeY != node->y))) {
            return Say(what, At("column", c));
        }
    }
    for (int k = 0; gDesPlita && k < gIndPCount; ++k) {
        PLATERES r;
        if (ReadPlitaResult(k, &r) != 0 || r.number == 0) continue;
        const PLITA& s = gDesPlita[k];
        if (r.number != s.number || r.nodeA != s.A || r.nodeB != s.B || r.nodeC != s.C ||
            r.nodeD != s.D || r.thickness != s.h) {
            return Say(what, At("slab", k));
        }
    }
    return SlabKindMatches(what);
}

int16_t FirstNumber(const Kar& k) { return k.mark; }
int16_t FirstNumber(const Net& n) { return n.mark; }
int16_t FirstNumber(const Det& d) { return d.position; }

template <class Rec>
bool InList(const ProductList<Rec>& list, int32_t number) {
    if (number <= 0) return true;  // no product
    if (list.Count() == 0) return false;
    const int32_t first = FirstNumber(list[0]);
    return number >= first && number < first + list.Count();
}

// Positions of a beam's specification: numbered from 1 without a gap over its distinct cages,
// hanger sets, meshes, joining and connecting bars and ties.
bool BeamMatchesProducts(int m) {
    std::set<std::pair<int, int32_t>> products;
    int32_t largest = 0;
    auto product = [&](int kind, int32_t key, int32_t pos) {
        if (key > 0) products.insert({kind, key});
        largest = std::max(largest, pos);
    };
    for (int i = 0; i < m - 1; ++i) {
        const BEAMSPAN& s = gBeamSpans[i];
        if (!InList(gKar, s.cageKey) || !InList(gKar, s.cageKey2)) return false;
        if (s.hangerCount > 0 && !InList(gNet, s.hangerMark)) return false;
        if (gBeamSpans[0].meshWrap == 1 && !InList(gNet, s.meshKey)) return false;
        if (!InList(gDet, s.linkKey) || !InList(gDet, s.tieKey)) return false;
        product(0, s.cageKey, s.cagePos);
        product(0, s.cageKey2, s.cagePos2);
        product(2, s.hangerKey > 0 ? 1 : 0, s.hangerPos);
        product(3, gBeamSpans[0].meshWrap == 1 ? s.meshKey : 0, s.meshPos);
        product(5, s.linkKey, s.linkPos);
        product(6, s.tieKey, s.tiePos);
    }
    for (int i = 0; i < m; ++i) {
        const BEAMSUPPORT& s = gBeamSupports[i];
        if (!InList(gKar, s.cageKey) || !InList(gKar, s.cageKey2) || !InList(gDet, s.joinKey))
            return false;
        product(1, s.cageKey, s.cagePos);
        product(1, s.cageKey2, s.cagePos2);
        product(4, s.joinKey, s.joinPos);
    }
    return largest <= static_cast<int32_t>(products.size());
}

bool ColumnMatchesProducts(const COLUMNRES& r) {
    if (!InList(gKar, r.cageMark)) return false;
    for (int32_t pos : {r.mainBarPos, r.midBarPos, r.sideBarPos, r.side2BarPos, r.linkPos,
                        r.crossTiePos, r.uTiePos, r.tiePos, r.innerTiePos}) {
        if (!InList(gDet, pos)) return false;
    }
    return true;
}

bool SlabMatchesProducts(const PLATERES& r) {
    if (gPlitaBarsFlag == 0) {
        if (!InList(gNet, r.mark1)) return false;
    } else if (!InList(gDet, r.mark1) || !InList(gDet, r.mark2)) {
        return false;
    }
    return InList(gDet, r.holeMarkX) && InList(gDet, r.holeMarkY);
}

template <class Rec, class Fits>
bool ListFits(const ProductList<Rec>& list, Fits fits) {
    const ResultLimits& limits = CurrentResultLimits();
    for (uint16_t i = 0; i < list.Count(); ++i) {
        if (FirstNumber(list[i]) != FirstNumber(list[0]) + i) return false;
        if (!fits(list[i], limits)) return false;
    }
    return true;
}

// What the elements account for of each product of one list: the pieces of every use by number,
// before the UnifPer multiplier, and the numbers named by a use that cannot be counted here.
struct ProductUses {
    std::unordered_map<int32_t, int64_t> pieces;
    std::unordered_set<int32_t> uncounted;
    void Add(int32_t number, int64_t n) {
        if (number > 0) pieces[number] += n;
    }
    void Uncounted(int32_t number) {
        if (number > 0) uncounted.insert(number);
    }
};

struct FloorUses {
    ProductUses kar, net, det;
};

// The number of elements of each element number, as the design run counted them.
template <class Count>
std::unordered_map<int, int64_t> GroupCounts(Count count) {
    std::vector<int16_t> numbers(kMaxElements + 1);
    std::vector<int64_t> counts(kMaxElements + 1);
    int32_t distinct = 0;
    count(numbers.data(), counts.data(), &distinct);
    std::unordered_map<int, int64_t> groups;
    for (int32_t i = 0; i < distinct && i <= kMaxElements; ++i)
        groups.emplace(numbers[i], counts[i]);
    return groups;
}

int64_t GroupOf(const std::unordered_map<int, int64_t>& groups, int number) {
    const auto it = groups.find(number);
    return it != groups.end() ? it->second : 1;
}

// A beam's cages, hanger set, meshes and bars, each g pieces per piece of one beam.
void CountBeamUses(FloorUses& u, int m, int64_t g) {
    const BEAMSPAN* spans = gBeamSpans;
    const BEAMSUPPORT* supports = gBeamSupports;
    const int16_t beamKind = spans[0].beamKind;
    for (int i = 0; i < m - 1; ++i) {
        const BEAMSPAN& sp = spans[i];
        if (sp.sideBarCount == 0) {
            u.kar.Add(sp.cageKey, int64_t{sp.cageCount} * g);
        } else {
            u.kar.Add(sp.cageKey2, std::min<int64_t>(sp.cageCount, 2) * g);
            if (sp.cageCount > 2) u.kar.Add(sp.cageKey, (int64_t{sp.cageCount} - 2) * g);
        }
        if (sp.cageCount > 1) u.det.Add(sp.linkKey, int64_t{sp.linkCount} * g);
        if (sp.sideBarCount != 0) u.det.Add(sp.tieKey, int64_t{sp.tieCount} * g);
        if (sp.meshWrap == 1) u.net.Add(sp.meshKey, g);
    }
    for (int i = 0; i < m; ++i) {
        const BEAMSUPPORT& su = supports[i];
        if (su.joinLenBefore > 0.0f || su.joinLenAfter > 0.0f)
            u.det.Add(su.joinKey, int64_t{su.joinCount} * g);
        if (su.kind == 4) continue;
        if ((su.position == 1 || su.position == 3) && su.kind == 2 && su.variant == 2) continue;
        // A support without a cage of its own repeats the marks of the one before it.
        if (su.cageLength < 0.0001f) continue;
        u.kar.Add(su.cageKey, (beamKind == 0 ? 1 : int64_t{su.cages}) * g);
        if (beamKind == 0 && su.position == 2 && su.topBars2 > 0) u.kar.Add(su.cageKey2, g);
    }
    // One hanger set per beam of kind 1: the hangers of all its spans under one mark.
    if (beamKind != 1) return;
    float width = 0.0f;
    int64_t hangers = 0;
    int32_t mark = 0;
    for (int i = 0; i < m - 1; ++i) {
        width = std::max(width, float{spans[i].hangerWidth});
        hangers += spans[i].hangerCount;
        if (mark == 0 && spans[i].hangerDiameter > 0.0f) mark = spans[i].hangerKey;
    }
    if (width > 0.0001f) u.net.Add(mark, hangers * g);
}

// A column's cage or bars, g identical columns.
void CountColumnUses(FloorUses& u, const COLUMNRES& r, int64_t g) {
    const int64_t levels = (int64_t{r.tieCount1} + r.tieCount2 + r.tieCount3) * g;
    const int64_t faces = r.isRound ? 1 : 2;
    u.det.Uncounted(r.side2BarPos);
    if (gKolonOptionFlag == 0) {
        u.kar.Add(r.cageMark, r.isRound ? g : 2 * g);
        if (r.sideCount != 0) u.det.Add(r.sideBarPos, int64_t{r.sideCount} * g * 2);
        if (!r.isRound) u.det.Add(r.linkPos, levels * r.cageMainBars);
        return;
    }
    if (r.mainCount > 0) u.det.Add(r.mainBarPos, int64_t{r.mainCount} * g * faces);
    if (r.midCount > 0) u.det.Add(r.midBarPos, int64_t{r.midCount} * g * 2);
    if (r.sideCount > 0) u.det.Add(r.sideBarPos, int64_t{r.sideCount} * g * 2);
    if (r.crossTieCount > 0) u.det.Add(r.crossTiePos, int64_t{r.crossTieCount} * levels);
    if (r.uTieCount > 0) u.det.Add(r.uTiePos, int64_t{r.uTieCount} * levels);
    if (r.tieCountPerLevel > 0) u.det.Add(r.tiePos, int64_t{r.tieCountPerLevel} * levels);
    if (r.innerTieCount > 0) u.det.Add(r.innerTiePos, int64_t{r.innerTieCount} * levels);
}

// A panel's bottom mesh or bars; its hole bars are counted from the holes.
void CountSlabUses(FloorUses& u, const PLATERES& r) {
    if (r.number == 0) return;
    if (gPlitaBarsFlag == 0) {
        u.net.Add(r.mark1, r.meshes);
    } else {
        u.det.Add(r.mark1, int64_t{r.spacesA} + 1);
        u.det.Add(r.mark2, int64_t{r.spacesB} + 1);
    }
}

void CountRunUses(FloorUses& u, const PltV& r) {
    if (gPlitaBarsFlag == 0) {
        if (r.lengthMm >= 0.01f && r.meshLength > 0.0f) u.net.Add(r.mark1, r.meshes);
        if (r.kind != 0 && r.meshLength2 > 0.0f) u.net.Add(r.mark2, r.meshes2);
    } else if (r.lengthMm >= 0.0001f) {
        u.det.Add(r.mark1, int64_t{r.nw} + 1);
        u.det.Add(r.mark2, int64_t{r.nc} + 1);
    }
}

// Counts every use of every product by the loaded elements; false when an element that was
// designed does not load, so that what it uses is not known.
bool CountFloorUses(FloorUses& u) {
    const auto beamGroups = GroupCounts([](int16_t* numbers, int64_t* counts, int32_t* n) {
        std::vector<uint16_t> c(kMaxElements + 1);
        CountBalkaMarks(numbers, c.data(), n, gBalkaArm);
        for (size_t i = 0; i < c.size(); ++i) counts[i] = c[i];
    });
    const auto columnGroups = GroupCounts([](int16_t* numbers, int64_t* counts, int32_t* n) {
        std::vector<int16_t> c(kMaxElements + 1);
        CountKolonMarks(numbers, c.data(), n, gKolonArm);
        for (size_t i = 0; i < c.size(); ++i) counts[i] = c[i];
    });
    bool known = true;
    std::unordered_set<int> seen;
    for (int j = 0; known && gIndB && j < gIndBCount; ++j) {
        if (gIndB[j].spanBytes == 0) continue;  // not designed, nothing registered
        if (LoadBalkaResults(static_cast<uint16_t>(j)) != 0) {
            known = false;
            break;
        }
        const int number = gIndB[j].number;
        if (!seen.insert(number).second) continue;
        CountBeamUses(u, gIndB[j].supportCount, GroupOf(beamGroups, number));
    }
    FreeBalkaResults();
    seen.clear();
    for (int c = 0; known && c < gIndKCount; ++c) {
        const int16_t status = LoadKolonRes(c);
        if (status == 1) continue;
        if (status != 0 || !gColumnRes) {
            known = false;
            break;
        }
        const COLUMNRES& r = *gColumnRes;
        if (r.designed != 1 || !seen.insert(r.number).second) continue;
        CountColumnUses(u, r, GroupOf(columnGroups, r.number));
    }
    LoadKolonRes(-1);
    // The hole bars of a panel are counted from its holes; without the holes' block they are
    // not counted at all.
    std::vector<SlabHoleBars> holes;
    const int16_t holesRead = known ? ReadHoleBars(holes) : 0;
    if (holesRead == 2) known = false;
    std::vector<bool> panels(static_cast<size_t>(std::max<int>(gIndPCount, 0)), false);
    for (int k = 0; known && k < gIndPCount; ++k) {
        PLATERES r;
        const int16_t status = ReadPlitaResult(k, &r);
        if (status == 1) continue;
        if (status != 0) {
            known = false;
            break;
        }
        CountSlabUses(u, r);
        panels[static_cast<size_t>(k)] = r.number != 0;
        if (r.number != 0 && holesRead != 0) {
            u.det.Uncounted(r.holeMarkX);
            u.det.Uncounted(r.holeMarkY);
        }
    }
    for (const SlabHoleBars& h : holes) {
        if (!known || h.panel < 0 || h.panel >= gIndPCount || !panels[static_cast<size_t>(h.panel)])
            continue;
        const int64_t alongX = int64_t{h.countTop} + h.countBottom;
        const int64_t alongY = int64_t{h.countLeft} + h.countRight;
        if (alongX > 0) u.det.Add(h.markX, alongX);
        if (alongY > 0) u.det.Add(h.markY, alongY);
    }
    for (int32_t i = 0; known && gPltV && i < gPltVCount; ++i) CountRunUses(u, gPltV[i]);
    return known;
}

// Each counted product's pieces against what its users account for: the same multiplier
// (UnifPer) must take every one of them to its count. The multiplier is the one most products
// agree on, the setting's own where it is among the most agreed.
template <class Rec>
void VoteMultiplier(const ProductList<Rec>& list, const ProductUses& uses,
                    std::unordered_map<int64_t, int>& votes) {
    for (uint16_t i = 0; i < list.Count(); ++i) {
        const int32_t number = FirstNumber(list[i]);
        const auto it = uses.pieces.find(number);
        if (it == uses.pieces.end() || it->second <= 0 || uses.uncounted.count(number)) continue;
        const int64_t count = list[i].count;
        if (count > 0 && count % it->second == 0)
            ++votes[count / it->second];
        else
            ++votes[0];
    }
}

template <class Rec>
bool CountsAgree(const ProductList<Rec>& list, const ProductUses& uses, int64_t multiplier) {
    for (uint16_t i = 0; i < list.Count(); ++i) {
        const int32_t number = FirstNumber(list[i]);
        const auto it = uses.pieces.find(number);
        if (it == uses.pieces.end() || it->second <= 0 || uses.uncounted.count(number)) continue;
        if (int64_t{list[i].count} != it->second * multiplier) return false;
    }
    return true;
}

}  // namespace

bool ResultsMatchProject(std::string* what) {
    return CountsMatch(what) && IndexMatches(what) && RecordsMatch(what);
}

int MarkUnmatchedResults() {
    int marked = 0;
    for (int j = 0; j < gIndBCount; ++j) {
        if (LoadBalkaResults(static_cast<uint16_t>(j)) != 0) continue;
        if (!BeamMatchesProducts(gIndB[j].supportCount)) {
            MarkResultDamaged(ResultElement::Beam, j);
            ++marked;
        }
    }
    FreeBalkaResults();
    for (int c = 0; c < gIndKCount; ++c) {
        if (LoadKolonRes(c) != 0 || !gColumnRes) continue;
        if (!ColumnMatchesProducts(*gColumnRes)) {
            MarkResultDamaged(ResultElement::Column, c);
            ++marked;
        }
    }
    LoadKolonRes(-1);
    for (int k = 0; k < gIndPCount; ++k) {
        PLATERES r;
        if (ReadPlitaResult(k, &r) != 0) continue;
        if (!SlabMatchesProducts(r)) {
            MarkResultDamaged(ResultElement::Slab, k);
            ++marked;
        }
    }
    return marked;
}

bool ProductListsFit(char* list) {
    if (!ListFits(gKar, KarFits)) return *list = 'K', false;
    if (!ListFits(gNet, NetFits)) return *list = 'N', false;
    if (!ListFits(gDet, DetFits)) return *list = 'D', false;
    return true;
}

std::string ProductListsMiscounted() {
    FloorUses uses;
    if (!CountFloorUses(uses)) return {};  // a damaged element has said so already
    std::unordered_map<int64_t, int> votes;
    VoteMultiplier(gKar, uses.kar, votes);
    VoteMultiplier(gNet, uses.net, votes);
    VoteMultiplier(gDet, uses.det, votes);
    const int64_t setting = std::max<int64_t>(gUnifPer, 1);
    int64_t multiplier = setting;
    int most = 0;
    for (const auto& [value, n] : votes) {
        if (value <= 0) continue;
        const bool better = n > most || (n == most && multiplier != setting &&
                                         (value == setting || value < multiplier));
        if (better) {
            multiplier = value;
            most = n;
        }
    }
    std::string lists;
    if (!CountsAgree(gKar, uses.kar, multiplier)) lists += 'K';
    if (!CountsAgree(gNet, uses.net, multiplier)) lists += 'N';
    if (!CountsAgree(gDet, uses.det, multiplier)) lists += 'D';
    return lists;
}

bool SettleRegisterCounts(DOCREG& reg, bool detailsLoaded) {
    bool agreed = true;
    // A count is held against the block it counts only when that block loaded; after a block
    // that failed (and was named) it is taken from what loads without a further word.
    auto settle = [&agreed](int32_t& field, int32_t value, bool loaded) {
        if (loaded && field != value) agreed = false;
        field = value;
    };
    std::vector<int16_t> numbers(kMaxElements + 1);
    std::vector<uint16_t> beamCounts(kMaxElements + 1);
    std::vector<int16_t> columnCounts(kMaxElements + 1);
    int32_t beams = 0, columns = 0;
    CountBalkaMarks(numbers.data(), beamCounts.data(), &beams, gBalkaArm);
    CountKolonMarks(numbers.data(), columnCounts.data(), &columns, gKolonArm);
    int32_t designed = 0;
    for (int c = 0; gIndK && c < gIndKCount; ++c) designed += gIndK[c].status != 0 ? 1 : 0;
    int32_t bent = 0;
    for (uint16_t i = 0; i < gDet.Count(); ++i) bent += gDet[i].bent == 1 ? 1 : 0;
    const bool indexLoaded = gResGroups && (gResGroups[0].nK == 0 || gIndK);
    settle(reg.balkaMarks, beams, true);
    settle(reg.kolonMarks, columns, true);
    settle(reg.kolonCount, designed, indexLoaded);
    settle(reg.detRows, bent, detailsLoaded);
    // The columns that get sheets are those whose result loads: a damaged one has none, so the
    // count of the register is theirs and the numbers after them neither jump nor overlap.
    int32_t loading = 0;
    for (int c = 0; c < gIndKCount; ++c) loading += LoadKolonRes(c) == 0 ? 1 : 0;
    LoadKolonRes(-1);
    reg.kolonCount = loading;
    // Everything else of the register is worked out when the drawings open; the design run
    // leaves it zero.
    const DOCREG written = reg;
    DOCREG cleared{};
    cleared.detRows = reg.detRows;
    cleared.balkaMarks = reg.balkaMarks;
    cleared.kolonMarks = reg.kolonMarks;
    cleared.kolonCount = reg.kolonCount;
    if (std::memcmp(&written, &cleared, sizeof cleared) != 0) agreed = false;
    reg = cleared;
    return agreed;
}
