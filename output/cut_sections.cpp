// Cut sections: packing, the check of the entered cut lines, the crossings of a cut and the
// section sheets of the register.
#include "output/cut_sections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>
#include <vector>

#include "core/message_boxes.h"
#include "core/program_state.h"
#include "core/strings.h"
#include "output/doc_state.h"
#include "output/sheet_register.h"
#include "records/design_input.h"

namespace {

constexpr float kOnLine = 0.0001f;

// Packs one list of kMaxRazrez slots and returns the number of used slots.
int32_t CompactList(RAZREZ* list) {
    if (!list) return 0;
    int32_t count = 0;
    for (int i = 0; i < kMaxRazrez; ++i) {
        const bool used = list[i].number > 0 || list[i].coord > 0.0f || list[i].coord < 0.0f;
        if (!used) continue;
        if (i != count) {
            list[count] = list[i];
            list[i] = RAZREZ{};
        }
        ++count;
    }
    // Behind the used slots every slot is empty, also one that held a segment without a line.
    for (int i = count; i < kMaxRazrez; ++i) list[i] = RAZREZ{};
    return count;
}

// One error box with the string-table text `id` formatted with the section number twice and
// two values.
void RazrezBox(WindowRef owner, int id, int32_t number, double a, double b) {
    const char* format = LoadStr(id);
    char text[512];
    std::snprintf(text, sizeof text, format ? format : "", number, number, a, b);
    ErrorBox(owner, text);
}

// The tests of one list: Y list (atY) with the Y bounds for the coordinate and the X bounds for
// the segment, the X list the other way round. Returns whether a box was shown.
bool CheckList(WindowRef owner, const RAZREZ* list, bool atY, const DRAWPLAN& plan) {
    if (!list) return false;
    const float coordMin = atY ? plan.minY : plan.minX;
    const float coordMax = atY ? plan.maxY : plan.maxX;
    const float segMin = atY ? plan.minX : plan.minY;
    const float segMax = atY ? plan.maxX : plan.maxY;
    const int base = kMsgRazrezBase + (atY ? 0 : 5);
    bool fault = false;
    for (int i = 0; i < kMaxRazrez; ++i) {
        const RAZREZ& r = list[i];
        if (r.number < 0) {
            char text[512];
            const char* format = LoadStr(kMsgRazrezNegative);
            std::snprintf(text, sizeof text, format ? format : "", r.number, r.number);
            ErrorBox(owner, text);
            fault = true;
            continue;
        }
        if (r.number == 0) continue;
        const auto test = [&](bool fails, int offset, double a, double b) {
            if (!fails) return;
            RazrezBox(owner, base + offset, r.number, a, b);
            fault = true;
        };
        test(r.coord < coordMin, 0, r.coord, coordMin);
        test(r.coord > coordMax, 1, r.coord, coordMax);
        test(r.start > r.end, 2, r.start, r.end);
        test(r.start > segMax, 3, r.start, segMax);
        test(r.end < segMin, 4, r.end, segMin);
    }
    return fault;
}

// The grid lines a cut can cross: the distinct x (cut at a given Y) or y (at a given X) of the
// nodes that carry a beam end or a wall, the plan minimum first, each value standing for the
// values within kOnLine of it, in rising order.
std::vector<float> GridLines(const PlanRecords& records, bool atY) {
    std::set<float> kept{0.0f};
    for (int i = 0; i < records.uzelCount; ++i) {
        const PLANUZEL& n = records.uzel[i];
        if (n.beamEnds == 0 && n.wallEnds == 0) continue;
        const float v = atY ? n.x : n.y;
        auto it = kept.lower_bound(v - kOnLine);
        if (it != kept.end() && *it <= v + kOnLine) continue;  // the value first seen stays
        kept.insert(v);
    }
    return std::vector<float>(kept.begin(), kept.end());
}

// The index of the grid line within kOnLine of `v`, or -1.
int LineAt(const std::vector<float>& lines, float v) {
    auto it = std::lower_bound(lines.begin(), lines.end(), v - kOnLine);
    for (; it != lines.end() && *it <= v + kOnLine; ++it) {
        if (std::fabs(*it - v) <= kOnLine) return static_cast<int>(it - lines.begin());
    }
    return -1;
}

bool StrictlyBetween(float c, float a, float b) { return (a < c && c < b) || (b < c && c < a); }

// The section sheets of both lists into the register.
void RegisterSheets(DOCREG& reg, const PlanRecords& records, const DRAWPLAN& plan, bool a3,
                    bool portrait) {
    reg.razrezCount = 0;
    reg.razrezTotal = 0;
    for (const RazrezRef& r : RazrezSetOrder()) {
        const int32_t sheets =
            RazrezSheets(CountRazrezCrossings(*r.cut, r.atY, records, plan), a3, portrait);
        if (reg.razrezCount < 50) reg.razrezSheets[reg.razrezCount] = sheets;
        reg.razrezTotal += sheets;
        ++reg.razrezCount;
    }
}

}  // namespace

std::vector<RazrezRef> RazrezSetOrder() {
    std::vector<RazrezRef> cuts;
    for (const auto& [list, count, atY] : {std::tuple{gRazrezAtY, gRazrezAtYCount, true},
                                           std::tuple{gRazrezAtX, gRazrezAtXCount, false}}) {
        if (!list) continue;
        for (int i = 0; i < std::min<int32_t>(count, kMaxRazrez); ++i)
            if (list[i].number != 0) cuts.push_back(RazrezRef{&list[i], atY});
    }
    std::stable_sort(cuts.begin(), cuts.end(), [](const RazrezRef& a, const RazrezRef& b) {
        return a.cut->number < b.cut->number;
    });
    return cuts;
}

void CompactRazrezLists() {
    gRazrezAtYCount = CompactList(gRazrezAtY);
    gRazrezAtXCount = CompactList(gRazrezAtX);
    gRazrezTotal = gRazrezAtYCount + gRazrezAtXCount;
}

int32_t CheckRazrezCoords(WindowRef owner, const DRAWPLAN& plan) {
    const bool y = CheckList(owner, gRazrezAtY, true, plan);
    const bool x = CheckList(owner, gRazrezAtX, false, plan);
    return y || x ? 1 : 0;
}

int32_t CheckRazrezCoords(WindowRef owner) { return CheckRazrezCoords(owner, gDraw.plan); }

RazrezCrossings FindRazrezCrossings(const RAZREZ& cut, bool atY, const PlanRecords& records,
                                    const DRAWPLAN& plan) {
    const std::vector<float> lines = GridLines(records, atY);
    // The entry of each line: the kind that gave it (beam 0, wall 1, slab 2; 3 none yet) and its
    // two end nodes. Members are looked at in array order, so the first of a kind stays.
    struct Entry {
        int rank = 3;
        int32_t first = 0, second = 0;
    };
    std::vector<Entry> entries(lines.size());
    const auto offer = [&](float v, int rank, int32_t first, int32_t second) {
        const int k = LineAt(lines, v);
        if (k < 0 || entries[static_cast<size_t>(k)].rank <= rank) return;
        entries[static_cast<size_t>(k)] = Entry{rank, first, second};
    };
    // The cut in plan coordinates: its line across, its segment along.
    const float c = cut.coord - (atY ? plan.minY : plan.minX);
    const float s = cut.start - (atY ? plan.minX : plan.minY);
    const float e = cut.end - (atY ? plan.minX : plan.minY);
    const bool segment = std::fabs(cut.start) > kOnLine || std::fabs(cut.end) > kOnLine;
    const int16_t across = atY ? 1 : 0;
    // A member across the cut: its end with the smaller coordinate along the grid line first.
    const auto member = [&](int rank, int16_t vertical, float x1, float y1, float x2, float y2,
                            int32_t n1, int32_t n2) {
        if (vertical != across) return;
        const float a1 = atY ? y1 : x1;
        const float a2 = atY ? y2 : x2;
        if (!StrictlyBetween(c, a1, a2)) return;
        offer(atY ? x1 : y1, rank, a1 < a2 ? n1 : n2, a1 < a2 ? n2 : n1);
    };
    for (int j = 0; j < records.balkaCount; ++j) {
        const PLANBALKA& b = records.balka[j];
        member(0, b.vertical, b.x1, b.y1, b.x2, b.y2, b.startNode, b.endNode);
    }
    for (int j = 0; j < records.stenaCount; ++j) {
        const PLANSTENA& w = records.stena[j];
        member(1, w.vertical, w.x1, w.y1, w.x2, w.y2, w.startNode, w.endNode);
    }
    for (int j = 0; j < records.plitaCount; ++j) {
        const PLANPLITA& p = records.plita[j];
        const bool through = atY ? (p.yC < c && c < p.yA) : (p.xA < c && c < p.xC);
        if (!through) continue;
        // Cut at a given Y: the left edge D-A, then the right edge C-B; at a given X: the top
        // edge A-B, then the bottom edge D-C.
        if (atY) {
            offer(p.xA, 2, p.nodeD, p.nodeA);
            offer(p.xC, 2, p.nodeC, p.nodeB);
        } else {
            offer(p.yA, 2, p.nodeA, p.nodeB);
            offer(p.yC, 2, p.nodeD, p.nodeC);
        }
    }
    RazrezCrossings list;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (entries[i].rank == 3) continue;
        if (segment && (lines[i] < s || lines[i] > e)) continue;
        list.value.push_back(lines[i]);
        list.first.push_back(entries[i].first);
        list.second.push_back(entries[i].second);
    }
    return list;
}

int32_t CountRazrezCrossings(const RAZREZ& cut, bool atY, const PlanRecords& records,
                             const DRAWPLAN& plan) {
    return FindRazrezCrossings(cut, atY, records, plan).Count();
}

int32_t RazrezSheets(int32_t crossings, bool a3, bool portrait) {
    if (crossings <= 0) return 0;
    const int32_t perSheet = RazrezCrossingsPerSheet(a3, portrait);
    return (crossings + perSheet - 1) / perSheet;
}

int32_t RazrezCrossingsPerSheet(bool a3, bool portrait) { return !a3 ? 8 : (portrait ? 14 : 15); }

void CountRazrezSheets(DOCREG& reg, const UZEL* nodes, const BALKA* beams, const PLITA* slabs,
                       const STENA* walls) {
    PlanInput in;
    in.uzel = nodes;
    in.balka = beams;
    in.plita = slabs;
    in.stena = walls;
    in.uzelCount = nodes ? std::clamp<int>(gDesUzelCount, 0, kMaxElements) : 0;
    in.balkaCount = beams ? std::clamp<int>(gDesBalkaCount, 0, kMaxElements) : 0;
    in.plitaCount = slabs ? std::clamp<int>(gDesPlitaCount, 0, kMaxElements) : 0;
    in.stenaCount = walls ? std::clamp<int>(gDesStenaCount, 0, kMaxElements) : 0;
    std::vector<PLANUZEL> u(static_cast<size_t>(in.uzelCount));
    std::vector<PLANBALKA> b(static_cast<size_t>(in.balkaCount));
    std::vector<PLANPLITA> p(static_cast<size_t>(in.plitaCount));
    std::vector<PLANSTENA> w(static_cast<size_t>(in.stenaCount));
    PlanRecords records;
    records.uzel = u.data();
    records.balka = b.data();
    records.plita = p.data();
    records.stena = w.data();
    records.uzelCount = in.uzelCount;
    records.balkaCount = in.balkaCount;
    records.plitaCount = in.plitaCount;
    records.stenaCount = in.stenaCount;
    DRAWPLAN plan;
    BuildPlanData(in, OSI{}, false, records, plan);
    // The working drawings start in landscape: the sections are counted as they will be shown.
    RegisterSheets(reg, records, plan, gFormat == 2, false);
}

void RecountRazrezSheets(DOCREG& reg, const PlanRecords& records) {
    RegisterSheets(reg, records, gDraw.plan, gFormat == 2, gDoc.portrait == 1);
    // The set is numbered anew from the changed sections: the formwork plan and its sections
    // keep their place after the hole drawings and every later number follows on.
    if (gKzhiMode == 0) CountKzhSheets(reg, gKolonArm);
}

void AssignRazrezFirstSheet(DOCREG& reg) {
    if (gRazrezFirstSheet == 0) gRazrezFirstSheet = reg.totalSheets;
    if (reg.formworkSheet == 0 && reg.razrezCount != 0) {
        // The formwork plan and its sections follow the base's last sheet (a count of sheets:
        // the sheet numbers run on from the set's first sheet).
        reg.totalSheets = gRazrezFirstSheet;
        reg.formworkSheet = reg.firstSheet + gRazrezFirstSheet;
        reg.totalSheets += reg.razrezTotal + 1;
    }
}
