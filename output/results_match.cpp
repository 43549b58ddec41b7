// The loaded results held against the open project and against themselves.
#include "output/results_match.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "design/design_run.h"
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
