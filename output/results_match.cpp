// The loaded results held against the open project and against themselves.
#include "output/results_match.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/program_state.h"
#include "core/text_copy.h"
#include "design/design_run.h"
#include "design/products.h"
#include "design/slab_register.h"
#include "output/load_results.h"
#include "platform/string_table.h"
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
    const int runs =
        g.nP > 0 ? std::max<int>(gDesBalkaCount, 0) + 2 * std::max<int>(gDesStenaCount, 0) + 1 : 0;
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

// The floor of the open project as its results repeat it: the nodes with their plan points, the
// working beams, columns and wall lines by number, and how far a support member lets a slab edge
// or a top run's end lie from its node.
class ProjectFloor {
public:
    ProjectFloor() {
        for (int i = 0; gDesUzel && i < gDesUzelCount; ++i) {
            const UZEL& n = gDesUzel[i];
            firstNode_.emplace(n.number, &n);
            lastNode_[n.number] = &n;
        }
        FramePlan();
        for (int i = 0; gDesBalka && i < gDesBalkaCount; ++i) {
            const BALKA& b = gDesBalka[i];
            beams_[b.number].push_back(&b);
            const float reach = b.b / 2000.0f + std::fabs(b.e) / 1000.0f + kFaceGap;
            Reach(b.startNode, reach);
            Reach(b.endNode, reach);
        }
        for (int i = 0; gDesKolon && i < gDesKolonCount; ++i) {
            const KOLON& k = gDesKolon[i];
            firstColumn_.emplace(k.number, &k);
            Reach(k.node, std::max(float{k.hx}, float{k.hy}) / 2000.0f +
                              std::max(std::fabs(k.ex), std::fabs(k.ey)) / 1000.0f);
        }
        std::unordered_map<int, float> bearings;
        for (int i = 0; gDesPlita && i < gDesPlitaCount; ++i) {
            const PLITA& s = gDesPlita[i];
            const float most = std::max({float{s.aAB}, float{s.aBC}, float{s.aCD}, float{s.aDA}});
            for (int corner : {int{s.A}, int{s.B}, int{s.C}, int{s.D}})
                bearings[corner] = std::max(bearings[corner], most / 1000.0f);
        }
        for (int l = 0; gStenaLines && l < gStenaLineCount; ++l) {
            const STENALINE& w = gStenaLines[l];
            lines_[w.number].push_back(&w);
            const float reach = w.thickness / 2000.0f + std::fabs(w.offset) / 1000.0f + kFaceGap;
            for (int k = 0; w.nodes && k < w.nodeCount; ++k)
                Reach(w.nodes[k], reach + bearings[w.nodes[k]]);
        }
    }

    // The node of a beam's support (the last of its number, as the beams are designed).
    const UZEL* BeamNode(int number) const { return Find(lastNode_, number); }
    // The node of a column or a slab corner (the first of its number).
    const UZEL* Node(int number) const { return Find(firstNode_, number); }
    const KOLON* FirstColumn(int number) const { return Find(firstColumn_, number); }
    const std::vector<const BALKA*>* Beams(int number) const { return FindList(beams_, number); }
    const std::vector<const STENALINE*>* Lines(int number) const {
        return FindList(lines_, number);
    }

    // The plan point of a node: x = X - minX, y = H - (Y - minY), metres.
    bool PlanPoint(int number, float& x, float& y) const {
        const UZEL* n = Node(number);
        if (!n) return false;
        x = n->x - minX_;
        y = planHeight_ - (n->y - minY_);
        return true;
    }
    // Whether a plan coordinate of a slab edge or a run's end may be that of the node's, moved
    // across the support members there.
    bool NearNode(int number, float at, float node) const {
        const auto it = reach_.find(number);
        const float reach = (it != reach_.end() ? it->second : 0.0f) + kPlanTolerance;
        return std::fabs(at - node) <= reach;
    }

private:
    // Slab edges and run ends stop this far short of a face; plan values are held to 1 mm more.
    static constexpr float kFaceGap = 0.015f;
    static constexpr float kPlanTolerance = 0.001f;

    template <class Map>
    static const typename Map::mapped_type Find(const Map& map, int key) {
        const auto it = map.find(key);
        return it != map.end() ? it->second : nullptr;
    }
    template <class Map>
    static const typename Map::mapped_type* FindList(const Map& map, int key) {
        const auto it = map.find(key);
        return it != map.end() ? &it->second : nullptr;
    }
    void Reach(int node, float reach) { reach_[node] = std::max(reach_[node], reach); }

    // The plan frame of the slab design: the box of the nodes from the first one on.
    void FramePlan() {
        float maxY = 0.0f;
        for (int i = 0; gDesUzel && i < gDesUzelCount; ++i) {
            const UZEL& n = gDesUzel[i];
            if (i == 0) {
                minX_ = n.x;
                minY_ = maxY = n.y;
                continue;
            }
            minX_ = std::min(minX_, float{n.x});
            minY_ = std::min(minY_, float{n.y});
            maxY = std::max(maxY, float{n.y});
        }
        planHeight_ = maxY - minY_;
        if (planHeight_ < 0.0001f) planHeight_ = 1.0f;
    }

    std::unordered_map<int, const UZEL*> firstNode_, lastNode_;
    std::unordered_map<int, const KOLON*> firstColumn_;
    std::unordered_map<int, std::vector<const BALKA*>> beams_;
    std::unordered_map<int, std::vector<const STENALINE*>> lines_;
    std::unordered_map<int, float> reach_;
    float minX_ = 0.0f, minY_ = 0.0f, planHeight_ = 1.0f;
};

// Lengths held to a hundredth of a millimetre, coordinates along a beam to a micrometre: the
// results hold them as the design computed them from the same nodes.
bool SameLength(float a, float b) { return std::fabs(a - b) <= 0.01f; }
bool SameCoordinate(float a, float b) {
    return std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(b));
}

template <size_t N>
bool SameText(const char (&field)[N], const char* text) {
    char expected[N];
    CopyText(expected, text);
    return std::strncmp(field, expected, N) == 0;
}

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

// The beams and the columns of each number.
std::unordered_map<int, int64_t> BeamGroups() {
    return GroupCounts([](int16_t* numbers, int64_t* counts, int32_t* n) {
        std::vector<uint16_t> c(kMaxElements + 1);
        CountBalkaMarks(numbers, c.data(), n, gBalkaArm);
        for (size_t i = 0; i < c.size(); ++i) counts[i] = c[i];
    });
}

std::unordered_map<int, int64_t> ColumnGroups() {
    return GroupCounts([](int16_t* numbers, int64_t* counts, int32_t* n) {
        std::vector<int16_t> c(kMaxElements + 1);
        CountKolonMarks(numbers, c.data(), n, gKolonArm);
        for (size_t i = 0; i < c.size(); ++i) counts[i] = c[i];
    });
}

// A beam's spans and supports as the project gives them: its number, sections, direction and
// steel classes, how many beams share its number, every span as long as its support nodes lie
// apart and every support at its node.
bool BeamMatches(const ProjectFloor& floor, const BALKAARM& arm, int m, int64_t identical) {
    const std::vector<const BALKA*>* beams = floor.Beams(arm.beamNumber);
    if (!beams || !arm.supportList) return false;
    const int16_t direction = gBeamSpans[0].direction;
    bool along = false;
    for (const BALKA* b : *beams) along = along || b->vertical == direction;
    if (!along || gBeamSpans[0].identicalCount != std::min<int64_t>(identical, 32767)) return false;
    auto coordinate = [&](int node, float& c) {
        const UZEL* n = floor.BeamNode(node);
        if (n) c = direction == 1 ? n->y : n->x;
        return n != nullptr;
    };
    for (int i = 0; i < m - 1; ++i) {
        const BEAMSPAN& s = gBeamSpans[i];
        bool section = false;
        for (const BALKA* b : *beams) section = section || (s.h == b->h && s.b == b->b);
        if (s.beamNumber != static_cast<int16_t>(arm.beamNumber) || !section) return false;
        // A span the design gave up on keeps what it had reached; a designed one holds it all.
        if (s.designed == 0) continue;
        float a = 0.0f, z = 0.0f;
        if (s.direction != direction || !SameText(s.barClass, arm.longClassText) ||
            !SameText(s.stirrupClass, arm.transClassText) || !coordinate(arm.supportList[i], a) ||
            !coordinate(arm.supportList[i + 1], z) ||
            !SameLength(s.spanLength, std::fabs(a - z) * 1000.0f)) {
            return false;
        }
    }
    for (int i = 0; i < m; ++i) {
        const BEAMSUPPORT& su = gBeamSupports[i];
        if (su.node != arm.supportList[i]) return false;
        const bool beside = (i > 0 && gBeamSpans[i - 1].designed != 0) ||
                            (i < m - 1 && gBeamSpans[i].designed != 0);
        float c = 0.0f;
        if (beside && (!coordinate(su.node, c) || !SameCoordinate(su.coordinate, c))) return false;
    }
    return true;
}

// A column as the first working column of its number gives it: section (a round column's
// diameter may stand for its size along Y), eccentricities, length, node, covers and classes, the
// slab and the deepest beam at its node, and how many columns share its number.
bool ColumnMatches(const ProjectFloor& floor, const COLUMNRES& r, const KOLONARM& arm,
                   int64_t identical) {
    const KOLON* col = floor.FirstColumn(r.number);
    if (!col || r.number != arm.columnNumber) return false;
    const bool hy = r.hy == col->hy || (r.isRound == 1 && r.hy == r.hx);
    if (r.hx != col->hx || !hy || r.ex != col->ex || r.ey != col->ey || r.length != col->length ||
        r.cover1 != arm.cover1 || r.cover2 != arm.cover2 || r.identicalCount != identical ||
        r.mainClass != arm.longClass - 1 || r.tieClass != arm.transClass - 1) {
        return false;
    }
    const UZEL* node = floor.Node(col->node);
    if (!node || r.nodeX != node->x || r.nodeY != node->y) return false;
    float slab = 0.0f;
    for (int i = 0; gDesPlita && i < gDesPlitaCount; ++i) {
        const PLITA& p = gDesPlita[i];
        if (p.A == col->node || p.B == col->node || p.C == col->node || p.D == col->node) {
            slab = p.h;
            break;
        }
    }
    float beam = 0.0f;
    for (int b = 0; node->beamEnds != 0 && gDesBalka && b < gDesBalkaCount; ++b) {
        if (gDesBalka[b].startNode == col->node || gDesBalka[b].endNode == col->node)
            beam = std::max(beam, float{gDesBalka[b].h});
    }
    if (beam < 0.0001f) beam = slab;
    return r.slabThickness == slab && r.beamHeight == beam;
}

// A panel as its working slab gives it: number, corners, thickness, bearings and steel class,
// and its edges near the plan points of its corners.
bool SlabMatches(const ProjectFloor& floor, const PLATERES& r, const PLITA& s) {
    if (r.number != s.number || r.nodeA != s.A || r.nodeB != s.B || r.nodeC != s.C ||
        r.nodeD != s.D || r.thickness != s.h || r.bearing[0] != s.aAB || r.bearing[1] != s.aBC ||
        r.bearing[2] != s.aCD || r.bearing[3] != s.aDA ||
        !SameText(r.classMain, gMaterials.rebarMain)) {
        return false;
    }
    float ax = 0, ay = 0, cx = 0, cy = 0;
    if (!floor.PlanPoint(s.A, ax, ay) || !floor.PlanPoint(s.C, cx, cy)) return false;
    // Edge D-A gives x of A, A-B its y; B-C gives x of C, C-D its y.
    return (floor.NearNode(s.A, r.xA, ax) || floor.NearNode(s.D, r.xA, ax)) &&
           (floor.NearNode(s.A, r.yA, ay) || floor.NearNode(s.B, r.yA, ay)) &&
           (floor.NearNode(s.C, r.xC, cx) || floor.NearNode(s.B, r.xC, cx)) &&
           (floor.NearNode(s.C, r.yC, cy) || floor.NearNode(s.D, r.yC, cy));
}

bool ListHolds(const uint16_t* nodes, int count, int node) {
    for (int i = 0; nodes && i < count; ++i)
        if (nodes[i] == node) return true;
    return false;
}

// A top run as its member gives it: a beam's width and offset, or a wall line's thickness, offset
// and kind; its nodes on the member; the coordinate across the run at its nodes, the one along it
// near them.
bool RunMatches(const ProjectFloor& floor, const PltV& v) {
    bool member = false;
    if (v.kind == 0) {
        const int arms = std::min<int>(gDesBalkaArmCount, kMaxElements);
        for (int j = 0; !member && j < arms; ++j) {
            const BALKAARM& arm = gBalkaArm[j];
            if (arm.beamNumber != v.member) continue;
            const int n = std::min<int>(arm.supportCount, arm.nodeCount);
            if (!ListHolds(arm.supportList, n, v.node1) || !ListHolds(arm.supportList, n, v.node2))
                continue;
            const std::vector<const BALKA*>* beams = floor.Beams(arm.beamNumber);
            member = v.width == 0.0f && v.offset == 0.0f;
            for (const BALKA* b : beams ? *beams : std::vector<const BALKA*>{})
                member = member || (v.width == b->b && v.offset == b->e);
        }
    }
    if (const std::vector<const STENALINE*>* lines = floor.Lines(v.member)) {
        for (const STENALINE* w : *lines) {
            member = member || (v.width == w->thickness && v.offset == w->offset &&
                                (v.kind == 0) == (w->kind == 0) &&
                                ListHolds(w->nodes, w->nodeCount, v.node1) &&
                                ListHolds(w->nodes, w->nodeCount, v.node2));
        }
    }
    if (!member) return false;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!floor.PlanPoint(v.node1, x1, y1) || !floor.PlanPoint(v.node2, x2, y2)) return false;
    if (v.vertical == 1)
        return SameCoordinate(v.x1, x1) && SameCoordinate(v.x2, x2) &&
               floor.NearNode(v.node1, v.y1, y1) && floor.NearNode(v.node2, v.y2, y2);
    return SameCoordinate(v.y1, y1) && SameCoordinate(v.y2, y2) &&
           floor.NearNode(v.node1, v.x1, x1) && floor.NearNode(v.node2, v.x2, x2);
}

// The steel class and standard texts of the products are those of the project's beams, columns
// and materials.
bool ProductTextsMatch() {
    // Every text as a product's field may hold it: whole, or cut to the room of a class field
    // (seven characters; six on its way through a panel's class field) or of a standard field.
    std::unordered_set<std::string> known = {""};
    auto add = [&known](const char* text, size_t room) {
        const std::string t(text, strnlen(text, room));
        for (size_t cut : {t.size(), size_t{6}, size_t{7}, size_t{24}})
            known.insert(t.substr(0, cut));
    };
    for (int id : {kStrClassAI, kStrClassBpI, kStrStandardBpI}) add(Str(id), 512);
    add(gMaterials.rebarMain, sizeof gMaterials.rebarMain);
    add(gMaterials.rebarTrans, sizeof gMaterials.rebarTrans);
    add(gMaterials.stdMain, sizeof gMaterials.stdMain);
    add(gMaterials.stdTrans, sizeof gMaterials.stdTrans);
    auto arm = [&add](const auto& r) {
        add(r.longClassText, sizeof r.longClassText);
        add(r.transClassText, sizeof r.transClassText);
        add(r.longStandardText, sizeof r.longStandardText);
        add(r.transStandardText, sizeof r.transStandardText);
    };
    for (int j = 0; j < std::min<int>(gDesBalkaArmCount, kMaxElements); ++j) arm(gBalkaArm[j]);
    for (int c = 0; c < std::min<int>(gDesKolonCount, kMaxElements); ++c) arm(gKolonArm[c]);
    auto fits = [&known](const char* field, size_t size) {
        return known.count(std::string(field, strnlen(field, size))) != 0;
    };
    for (uint16_t i = 0; i < gKar.Count(); ++i) {
        const Kar& k = gKar[i];
        if (!fits(k.class1, sizeof k.class1) || !fits(k.standard1, sizeof k.standard1) ||
            !fits(k.class2, sizeof k.class2) || !fits(k.standard2, sizeof k.standard2))
            return false;
    }
    for (uint16_t i = 0; i < gNet.Count(); ++i) {
        const Net& n = gNet[i];
        if (!fits(n.class1, sizeof n.class1) || !fits(n.standard1, sizeof n.standard1) ||
            !fits(n.class2, sizeof n.class2) || !fits(n.standard2, sizeof n.standard2))
            return false;
    }
    for (uint16_t i = 0; i < gDet.Count(); ++i) {
        const Det& d = gDet[i];
        if (!fits(d.steelClass, sizeof d.steelClass) || !fits(d.standard, sizeof d.standard))
            return false;
    }
    return true;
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
    const ProjectFloor floor;
    const auto beamCounts = BeamGroups();
    for (int j = 0; j < gIndBCount; ++j) {
        if (LoadBalkaResults(static_cast<uint16_t>(j)) != 0) continue;
        const BALKAARM& arm = gBalkaArm[j];
        if (!BeamMatches(floor, arm, gIndB[j].supportCount, GroupOf(beamCounts, arm.beamNumber))) {
            FreeBalkaResults();
            return Say(what, At("beam", j));
        }
    }
    FreeBalkaResults();
    const auto columnCounts = ColumnGroups();
    for (int c = 0; c < gIndKCount; ++c) {
        if (LoadKolonRes(c) != 0 || !gColumnRes) continue;
        if (!ColumnMatches(floor, *gColumnRes, gKolonArm[c],
                           GroupOf(columnCounts, gColumnRes->number))) {
            return Say(what, At("column", c));
        }
    }
    for (int k = 0; gDesPlita && k < gIndPCount; ++k) {
        PLATERES r;
        if (ReadPlitaResult(k, &r) != 0 || r.number == 0) continue;
        if (!SlabMatches(floor, r, gDesPlita[k])) return Say(what, At("slab", k));
    }
    const int32_t runs = gPlateM ? std::clamp<int32_t>(gPlateM->runCount, 0, gPltVCount) : 0;
    for (int32_t i = 0; gPltV && i < runs; ++i)
        if (!RunMatches(floor, gPltV[i])) return Say(what, At("top run", i));
    if (!ProductTextsMatch()) return Say(what, "product steel");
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

// What elements that were designed but do not load may use: the products they name are not
// known, so every product of a kind they register is held only from below (its count at least
// what the loaded elements account for).
struct UnknownUses {
    std::unordered_set<int32_t> beams;  // numbers of the beams that do not load
    std::unordered_set<int32_t> slabs;  // numbers of the panels that do not load
    // The products those elements name, as far as their stored bytes still tell it.
    std::unordered_set<int32_t> kar, net, det;
    // Elements whose bytes tell nothing: every product of their kinds may be theirs.
    bool beamBars = false;  // joining and connecting bars and ties of beams
    bool columns = false;   // cages and bars of columns
    bool slabBars = false;  // bars of a panel, of a hole or of top runs
    bool runs = false;      // support meshes of top runs that are not loaded
    std::unordered_set<int32_t>& Of(char list) {
        return list == 'K' ? kar : list == 'N' ? net : det;
    }
    void Name(char list, int32_t number) {
        if (number > 0) Of(list).insert(number);
    }
};

struct FloorUses {
    ProductUses kar, net, det;
    UnknownUses unknown;
    ProductUses& Of(char list) { return list == 'K' ? kar : list == 'N' ? net : det; }
    // The uses `named` of g identical elements.
    void Add(const std::vector<NamedProduct>& named, int64_t g) {
        for (const NamedProduct& p : named) Of(p.list).Add(p.number, p.pieces * g);
    }
};

// The products named by the stored bytes of an element that does not load, taken only when every
// number names a record of a list that loaded whole: a record that names what the lists do not
// hold tells nothing of what it used.
class NamedByBytes {
public:
    void Name(char list, int32_t number) {
        if (number == 0) return;
        const bool whole = list == 'K'   ? gKar.Count() == gIndKrNtDt.nKar
                           : list == 'N' ? gNet.Count() == gIndKrNtDt.nNet
                                         : gDet.Count() == gIndKrNtDt.nDet;
        const uint16_t count = list == 'K'   ? gKar.Count()
                               : list == 'N' ? gNet.Count()
                                             : gDet.Count();
        const int16_t first = list == 'K'   ? gKar.FirstNumber()
                              : list == 'N' ? gNet.FirstNumber()
                                            : gDet.FirstNumber();
        told_ = told_ && whole && number >= first && number < first + count;
        named_.emplace_back(list, number);
    }
    // Adds the products to `u`; false when the bytes tell nothing.
    bool Into(UnknownUses& u) const {
        if (!told_) return false;
        for (const auto& [list, number] : named_) u.Name(list, number);
        return true;
    }

private:
    bool told_ = true;
    std::vector<std::pair<char, int32_t>> named_;
};

// What a beam that does not load may use: the cages and meshes that list it, and the products
// its stored bytes name, or every joining and connecting bar and tie when they tell nothing.
void UnknownBeam(UnknownUses& u, int j) {
    u.beams.insert(gIndB[j].number);
    std::vector<BEAMSPAN> spans;
    std::vector<BEAMSUPPORT> supports;
    NamedByBytes named;
    const bool read = ReadStoredBeamBytes(static_cast<uint16_t>(j), spans, supports);
    for (const BEAMSPAN& s : spans) {
        for (int32_t key : {int32_t{s.cageKey}, int32_t{s.cageKey2}}) named.Name('K', key);
        for (int32_t key : {int32_t{s.linkKey}, int32_t{s.tieKey}}) named.Name('D', key);
        for (int32_t key : {int32_t{s.meshKey}, int32_t{s.hangerKey}}) named.Name('N', key);
    }
    for (const BEAMSUPPORT& s : supports) {
        for (int32_t key : {int32_t{s.cageKey}, int32_t{s.cageKey2}}) named.Name('K', key);
        named.Name('D', s.joinKey);
    }
    if (!read || !named.Into(u)) u.beamBars = true;
}

void UnknownColumn(UnknownUses& u, int c) {
    COLUMNRES r;
    NamedByBytes named;
    const bool read = ReadStoredColumnBytes(c, r);
    if (read) {
        named.Name('K', r.cageMark);
        for (int32_t key : {int32_t{r.mainBarPos}, int32_t{r.midBarPos}, int32_t{r.sideBarPos},
                            int32_t{r.side2BarPos}, int32_t{r.linkPos}, int32_t{r.crossTiePos},
                            int32_t{r.uTiePos}, int32_t{r.tiePos}, int32_t{r.innerTiePos}}) {
            named.Name('D', key);
        }
    }
    if (!read || !named.Into(u)) u.columns = true;
}

void UnknownSlab(UnknownUses& u, int k) {
    u.slabs.insert(gIndP[k].number);
    PLATERES r;
    NamedByBytes named;
    const bool read = ReadStoredSlabBytes(k, r);
    if (read) {
        named.Name(gPlitaBarsFlag == 0 ? 'N' : 'D', r.mark1);
        for (int32_t key : {int32_t{r.mark2}, int32_t{r.holeMarkX}, int32_t{r.holeMarkY}})
            named.Name('D', key);
    }
    if (!read || !named.Into(u)) u.slabBars = true;
}

// The beams: every beam that stores records is counted once per number, a beam designed with
// warnings and no span designed too (its products are registered all the same).
void CountBeamUses(FloorUses& u) {
    const auto groups = BeamGroups();
    std::unordered_set<int> seen;
    for (int j = 0; gIndB && j < gIndBCount; ++j) {
        const IndB e = gIndB[j];
        const int16_t read = LoadStoredBalkaResults(static_cast<uint16_t>(j));
        if (read == 1 && e.status == 0) continue;  // not designed, nothing registered
        if (read != 0) {
            UnknownBeam(u.unknown, j);
            continue;
        }
        if (!seen.insert(e.number).second) continue;
        u.Add(BeamProducts(gBalkaArm[j], gBeamSpans, gBeamSupports, e.supportCount),
              GroupOf(groups, e.number));
    }
    FreeBalkaResults();
}

void CountColumnUses(FloorUses& u) {
    const auto groups = ColumnGroups();
    std::unordered_set<int> seen;
    for (int c = 0; c < gIndKCount; ++c) {
        const int16_t status = LoadKolonRes(c);
        if (status == 1) continue;
        if (status != 0) {
            UnknownColumn(u.unknown, c);
            continue;
        }
        const COLUMNRES& r = *gColumnRes;
        if (r.designed != 1 || !seen.insert(r.number).second) continue;
        u.det.Uncounted(r.side2BarPos);
        u.Add(ColumnProducts(gKolonArm[c], r, gKolonOptionFlag != 0), GroupOf(groups, r.number));
    }
    LoadKolonRes(-1);
}

// The panels with their hole bars, counted from the holes; without the holes' block they are
// not counted at all. Then the top runs.
void CountSlabUses(FloorUses& u) {
    std::vector<SlabHoleBars> holes;
    const int16_t holesRead = ReadHoleBars(holes);
    if (holesRead == 2) u.unknown.slabBars = true;
    std::vector<bool> panels(static_cast<size_t>(std::max<int>(gIndPCount, 0)), false);
    std::vector<bool> unknown(panels.size(), false);
    for (int k = 0; k < gIndPCount; ++k) {
        PLATERES r;
        const int16_t status = ReadPlitaResult(k, &r);
        if (status == 1) continue;
        if (status != 0) {
            UnknownSlab(u.unknown, k);
            unknown[static_cast<size_t>(k)] = true;
            continue;
        }
        u.Add(PanelProducts(r, gPlitaBarsFlag != 0), 1);
        panels[static_cast<size_t>(k)] = r.number != 0;
        if (r.number != 0 && holesRead != 0) {
            u.det.Uncounted(r.holeMarkX);
            u.det.Uncounted(r.holeMarkY);
        }
    }
    for (const SlabHoleBars& h : holes) {
        if (h.panel < 0 || h.panel >= gIndPCount) continue;
        // The bars at the holes of a panel that does not load may be anything of theirs.
        if (unknown[static_cast<size_t>(h.panel)]) {
            u.unknown.Name('D', h.markX);
            u.unknown.Name('D', h.markY);
        }
        if (!panels[static_cast<size_t>(h.panel)]) continue;
        const int64_t alongX = int64_t{h.countTop} + h.countBottom;
        const int64_t alongY = int64_t{h.countLeft} + h.countRight;
        if (alongX > 0) u.det.Add(h.markX, alongX);
        if (alongY > 0) u.det.Add(h.markY, alongY);
    }
    // Records past the runs in use are zero: every loaded one is counted.
    if (gResGroups && gResGroups[0].nV > 0 && !gPltV) u.unknown.runs = u.unknown.slabBars = true;
    for (int32_t i = 0; gPltV && i < gPltVCount; ++i)
        u.Add(RunProducts(gPltV[i], gPlitaBarsFlag != 0), 1);
}

// Whether an element list names one of `numbers` (less `offset`), or is full, so that a number
// may be left out of it.
bool NamesAny(const int16_t* elements, const std::unordered_set<int32_t>& numbers, int offset) {
    if (numbers.empty()) return false;
    if (elements[kProductElementSlots - 1] != 0) return true;
    for (int i = 0; i < kProductElementSlots && elements[i] != 0; ++i)
        if (numbers.count(elements[i] - offset)) return true;
    return false;
}

// Whether an element that does not load may use the product: a beam's cage or mesh lists the
// beam, a panel's mesh the panel; a column's cage, a support mesh and the bars by their kind.
bool MayBeUnknown(const Kar& k, const UnknownUses& u) {
    if (u.kar.count(k.mark)) return true;
    return k.kind >= 4 ? u.columns : NamesAny(k.elements, u.beams, 0);
}

bool MayBeUnknown(const Net& n, const UnknownUses& u) {
    if (u.net.count(n.mark)) return true;
    if (n.kind == 1) return NamesAny(n.elements, u.slabs, 0);
    if (n.kind == 2) return u.runs;
    return NamesAny(n.elements, u.beams, 10000);
}

bool MayBeUnknown(const Det& d, const UnknownUses& u) {
    if (u.det.count(d.position)) return true;
    switch (d.type) {
        case 0:
        case 9:
            return u.beamBars;
        case 1:
            return u.beamBars || u.columns;
        case 2:
            return u.slabBars;
        default:
            return u.columns;
    }
}

// How one product is held: not at all (no counted use, or a use that cannot be counted), exactly,
// or from below (an element that does not load may use it too).
enum class Hold { None, Exactly, AtLeast };

template <class Rec>
Hold HoldOf(const Rec& rec, const ProductUses& uses, const UnknownUses& unknown,
            int64_t& accounted) {
    const int32_t number = FirstNumber(rec);
    const auto it = uses.pieces.find(number);
    if (it == uses.pieces.end() || it->second <= 0 || uses.uncounted.count(number))
        return Hold::None;
    accounted = it->second;
    return MayBeUnknown(rec, unknown) ? Hold::AtLeast : Hold::Exactly;
}

// Each counted product's pieces against what its users account for: the same multiplier
// (UnifPer) must take every one of them to its count. The multiplier is the one most products
// held exactly agree on, the setting's own where it is among the most agreed.
template <class Rec>
void VoteMultiplier(const ProductList<Rec>& list, const ProductUses& uses,
                    const UnknownUses& unknown, std::unordered_map<int64_t, int>& votes) {
    for (uint16_t i = 0; i < list.Count(); ++i) {
        int64_t accounted = 0;
        if (HoldOf(list[i], uses, unknown, accounted) != Hold::Exactly) continue;
        const int64_t count = list[i].count;
        if (count > 0 && count % accounted == 0)
            ++votes[count / accounted];
        else
            ++votes[0];
    }
}

// The first product of the list whose count is not what its users account for.
template <class Rec>
bool FindMiscount(const ProductList<Rec>& list, const ProductUses& uses, const UnknownUses& unknown,
                  int64_t multiplier, MiscountedProduct& found) {
    for (uint16_t i = 0; i < list.Count(); ++i) {
        int64_t accounted = 0;
        const Hold hold = HoldOf(list[i], uses, unknown, accounted);
        if (hold == Hold::None) continue;
        const int64_t count = list[i].count;
        const int64_t expected = accounted * multiplier;
        if (hold == Hold::Exactly ? count == expected : count >= expected) continue;
        found = {ListLetter(list), FirstNumber(list[i]), count, expected};
        return true;
    }
    return false;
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

std::vector<MiscountedProduct> ProductListsMiscounted() {
    FloorUses uses;
    CountBeamUses(uses);
    CountColumnUses(uses);
    CountSlabUses(uses);
    std::unordered_map<int64_t, int> votes;
    VoteMultiplier(gKar, uses.kar, uses.unknown, votes);
    VoteMultiplier(gNet, uses.net, uses.unknown, votes);
    VoteMultiplier(gDet, uses.det, uses.unknown, votes);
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
    std::vector<MiscountedProduct> miscounted;
    MiscountedProduct found;
    if (FindMiscount(gKar, uses.kar, uses.unknown, multiplier, found)) miscounted.push_back(found);
    if (FindMiscount(gNet, uses.net, uses.unknown, multiplier, found)) miscounted.push_back(found);
    if (FindMiscount(gDet, uses.det, uses.unknown, multiplier, found)) miscounted.push_back(found);
    return miscounted;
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
    // A column the design stored counts, whatever damage its entry's status byte took since.
    int32_t designed = 0;
    for (int c = 0; gIndK && c < gIndKCount; ++c) {
        const IndK& e = gIndK[c];
        designed += e.status != 0 || e.offset != 0 || e.length != 0 ? 1 : 0;
    }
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
