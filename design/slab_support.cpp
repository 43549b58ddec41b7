// Support reinforcement of the slabs: runs over beams and walls with meshes or separate bars.
#include "design/slab_support.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/messages.h"
#include "core/rounding.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/node_supports.h"
#include "design/slab_bars.h"
#include "design/slab_engine.h"
#include "design/slab_register.h"
#include "records/input_records.h"
#include "records/slab_records.h"

namespace {

constexpr std::int16_t kMsgSupportMeshMain = 10074;
constexpr std::int16_t kMsgSupportMeshDist = 10075;
constexpr std::int16_t kMsgSupportBarsMain = 10078;
constexpr std::int16_t kMsgSupportBarsDist = 10079;
constexpr std::int16_t kMsgRunsFull = 10091;

// Past a column at a run's end, only a crossing wall of this kind ends the run over its bearing.
constexpr int kWallKindAfterColumn = 1;

constexpr int kSide1 = 1;
constexpr int kSide2 = 2;
constexpr int kBothSides = kSide1 | kSide2;

// One side of a run under construction.
struct RunSide {
    int number = 0;     // slab number, 0 none
    int slab = -1;      // index of the working slab found last for this side
    float need = 0.0f;  // top requirement across the run (cm2/m)
    float needBottom = 0.0f;
    float span = 0.0f;       // panel extent across the run (mm)
    float thickness = 0.0f;  // mm
    float bearing = 0.0f;    // mm
};

// A run under construction: its plan ends, the member and the two sides.
struct RunWork {
    int member = 0;
    bool vertical = false;
    int node1 = 0;
    int node2 = 0;
    PlanPoint p1{};
    PlanPoint p2{};
    bool column1 = false;
    bool column2 = false;
    float colHx = 0.0f;
    float colHy = 0.0f;
    float width = 0.0f;
    float offset = 0.0f;
    int kind = 0;
    RunSide side[2];
    bool afresh = true;  // start still to be trimmed; not to be merged with the run before it
};

// How a line is walked: a beam line, a wall line with both sides or a bearing wall by one side.
struct LineWalk {
    bool wall = false;
    int sides = kBothSides;
    bool fixedVertical = false;  // wall lines give the orientation
    bool vertical = false;
};

enum class SideResult { kOk, kEndWalk, kSkipRun };

// The two ends of a run: its start (node1, p1) and its end (node2, p2).
enum class RunEnd { kStart, kEnd };

class RunBuilder {
public:
    explicit RunBuilder(SlabDesign& dz) : dz_(dz), floor_(dz.floor) {}

    void WalkBeamLines();
    void WalkWallLines();
    int Count() const { return count_; }

private:
    void WalkLine(const std::uint16_t* nodes, int count, int member, float width, float offset,
                  int kind, const LineWalk& walk);
    RunWork FreshRun(int node1, int node2, const RunWork& proto, const LineWalk& walk) const;
    // Trims the start or the end of a run to what carries it there; `next` is the run that
    // follows (at the end only).
    void TrimRunEnd(RunWork& run, RunEnd end, RunWork* next, const LineWalk& walk) const;
    SideResult FindSides(RunWork& run, const LineWalk& walk) const;
    void Store(const RunWork& run, bool mergeable);

    bool Reaches(int node, int otherEnd, bool vertical, int sides) const;
    int FirstSlabWithCorner(int node, SlabCorner c1, SlabCorner c2) const;
    int CrossingBeam(int node, bool vertical) const;
    bool CrossingLine(int node, bool vertical, bool afterColumn, int& line) const;

    SlabDesign& dz_;
    const SlabFloor& floor_;
    int count_ = 0;
    bool full_ = false;
    RunWork prev_;
    int prevIndex_ = -1;
};

// The far end of a member that starts or ends at `node`.
int OtherEnd(int start, int end, int node) { return start == node ? end : start; }

bool RunBuilder::Reaches(int node, int otherEnd, bool vertical, int sides) const {
    if (sides == kBothSides) return true;
    const PlanPoint at = floor_.NodePoint(node);
    const PlanPoint far = floor_.NodePoint(otherEnd);
    // Side 1 lies below a horizontal run and to the right of a vertical one.
    const float towardSide1 = vertical ? far.x - at.x : far.y - at.y;
    return sides == kSide1 ? towardSide1 > 0.0001f : towardSide1 < -0.0001f;
}

int RunBuilder::FirstSlabWithCorner(int node, SlabCorner c1, SlabCorner c2) const {
    const std::vector<int>& a = floor_.SlabsWithCorner(c1, node);
    const std::vector<int>& b = floor_.SlabsWithCorner(c2, node);
    const int first = a.empty() ? -1 : a.front();
    const int second = b.empty() ? -1 : b.front();
    if (first < 0) return second;
    if (second < 0) return first;
    return std::min(first, second);
}

int RunBuilder::CrossingBeam(int node, bool vertical) const {
    for (int i : floor_.BeamsAt(node))
        if ((floor_.beams[i].vertical != 0) != vertical) return i;
    return -1;
}

// First wall line of the other orientation through the node; after a column at the node only a
// masonry line of kind 1 carries the search on.
bool RunBuilder::CrossingLine(int node, bool vertical, bool afterColumn, int& line) const {
    for (const SlabFloor::LinePlace& at : floor_.LinesAt(node)) {
        const STENALINE& w = floor_.lines[at.line];
        if ((w.vertical != 0) == vertical) continue;
        if (afterColumn && w.kind != kWallKindAfterColumn) continue;
        line = at.line;
        return true;
    }
    return false;
}

RunWork RunBuilder::FreshRun(int node1, int node2, const RunWork& proto,
                             const LineWalk& walk) const {
    RunWork run;
    run.member = proto.member;
    run.width = proto.width;
    run.offset = proto.offset;
    run.kind = proto.kind;
    run.node1 = node1;
    run.node2 = node2;
    NodePairPlanPoints(floor_, node1, node2, run.p1, run.p2);
    run.vertical = walk.fixedVertical ? walk.vertical : std::fabs(run.p1.x - run.p2.x) < 0.0001f;
    run.afresh = true;
    return run;
}

// The slab corners at the node of a run's end whose edge lies on a crossing bearing wall: the
// first slab with either corner of the pair when both sides are walked, the corner of the walked
// side otherwise. By end (start, end) and orientation (horizontal, vertical).
struct EndCorners {
    SlabCorner pair[2];
    SlabCorner bySide[2];  // side 1, side 2
};
constexpr EndCorners kEndCorners[2][2] = {
    {{{kCornerA, kCornerD}, {kCornerA, kCornerD}}, {{kCornerC, kCornerD}, {kCornerD, kCornerC}}},
    {{{kCornerB, kCornerC}, {kCornerB, kCornerC}}, {{kCornerA, kCornerB}, {kCornerA, kCornerB}}},
};

// The slab's bearing on the crossing wall at this end of the run: edge C-D or D-A at the start,
// A-B or B-C at the end.
float BearingEdge(const PLITA& s, bool atStart, bool vertical) {
    if (atStart) return vertical ? s.aCD : s.aDA;
    return vertical ? s.aAB : s.aBC;
}

void RunBuilder::TrimRunEnd(RunWork& run, RunEnd end, RunWork* next, const LineWalk& walk) const {
    const bool atStart = end == RunEnd::kStart;
    assert(atStart || next != nullptr);
    const int node = atStart ? run.node1 : run.node2;
    const PlanPoint at = floor_.NodePoint(node);
    const bool v = run.vertical;
    const bool bySides = walk.wall && walk.sides != kBothSides;
    // The coordinate of the run's end that moves: y of a vertical run, x of a horizontal one.
    float& moved = atStart ? (v ? run.p1.y : run.p1.x) : (v ? run.p2.y : run.p2.x);
    const float origin = v ? at.y : at.x;
    // Reaching over a crossing member toward the run's far side, or back from it, differs in
    // sign with the end and the orientation.
    const bool over = v == atStart;
    const EndCorners& corners = kEndCorners[atStart ? 0 : 1][v ? 1 : 0];

    // A column: the run starts past it; it ends at it, and the next run starts past it. At the
    // end, a crossing wall line or wall may still end the run over its bearing.
    const int col = floor_.ColumnAt(node);
    bool column = false;
    if (col >= 0) {
        const KOLON& k = floor_.columns[col];
        // The column's size along the run: a round one is its diameter both ways.
        const float size = KolonSizeAlong(k, v ? 1 : 0);
        const float past =
            v ? at.y - (size / 2.0f + k.ey) / 1000.0f : at.x + (size / 2.0f + k.ex) / 1000.0f;
        if (atStart) {
            run.column1 = true;
            moved = past;
            return;
        }
        column = true;
        run.column2 = true;
        next->column1 = true;
        run.colHx = k.hx;
        run.colHy = k.hy;
        moved = v ? at.y + (size / 2.0f - k.ey) / 1000.0f : at.x - (size / 2.0f - k.ex) / 1000.0f;
        (v ? next->p1.y : next->p1.x) = past;
    } else {
        // A crossing beam: the run reaches over it to 15 mm short of its far face. On a wall
        // walked by sides the first crossing beam decides, reaching toward the walked side or
        // not.
        const int beam = CrossingBeam(node, v);
        if (beam >= 0) {
            const BALKA& b = floor_.beams[beam];
            if (!bySides || Reaches(node, OtherEnd(b.startNode, b.endNode, node), v, walk.sides)) {
                moved =
                    origin + (over ? b.b / 2.0f + b.e - 15.0f : b.e - b.b / 2.0f + 15.0f) / 1000.0f;
            }
            return;
        }
    }
    // A wall that carries no slab is reached over like a beam (not past a column).
    auto likeBeam = [&](float t, float e) {
        if (column) return;
        moved = origin + (over ? t / 2.0f + e - 15.0f : e - t / 2.0f + 15.0f) / 1000.0f;
    };
    // A bearing wall: the run starts or ends over the slab's bearing on it (not past a column);
    // the next run starts afresh.
    auto overBearing = [&](float t, float e, int slab) {
        if (!column && slab >= 0) {
            const float a = BearingEdge(floor_.slabs[slab], atStart, v);
            moved = origin + (over ? e - t / 2.0f + a - 15.0f : t / 2.0f + e - a + 15.0f) / 1000.0f;
        }
        if (!atStart) next->afresh = true;
    };
    // The crossing wall line, except that the start of a run of a wall line looks among the wall
    // elements even when both sides are walked.
    if (atStart ? !walk.wall : !bySides) {
        int line = -1;
        if (!CrossingLine(node, v, column, line)) return;
        const STENALINE& w = floor_.lines[line];
        if (w.kind == 0) {
            likeBeam(w.thickness, w.offset);
        } else {
            overBearing(w.thickness, w.offset,
                        FirstSlabWithCorner(node, corners.pair[0], corners.pair[1]));
        }
        return;
    }
    for (int i : floor_.WallsAt(node)) {
        const STENA& w = floor_.walls[i];
        if ((w.vertical != 0) == v) continue;
        if (column && w.material != kWallKindAfterColumn) continue;
        const bool reaches = Reaches(node, OtherEnd(w.startNode, w.endNode, node), v, walk.sides);
        if (w.material == 0) {
            if (reaches) likeBeam(w.h, w.e);
            return;
        }
        if (!reaches) continue;
        int slab;
        if (walk.sides == kBothSides) {
            slab = FirstSlabWithCorner(node, corners.pair[0], corners.pair[1]);
        } else {
            const SlabCorner c = corners.bySide[walk.sides == kSide1 ? 0 : 1];
            slab = FirstSlabWithCorner(node, c, c);
        }
        overBearing(w.h, w.e, slab);
        return;
    }
}

SideResult RunBuilder::FindSides(RunWork& run, const LineWalk& walk) const {
    const bool v = run.vertical;
    // Side 1: right of a vertical run (its edge D-A on the run), below a horizontal one (A-B).
    // Side 2: left of a vertical run (B-C), above a horizontal one (C-D).
    struct SideRule {
        SlabCorner atStart;
        SlabCorner atEnd;
        int edge;
    };
    const SideRule rules[2] = {
        v ? SideRule{kCornerD, kCornerA, 3} : SideRule{kCornerA, kCornerB, 0},
        v ? SideRule{kCornerC, kCornerB, 1} : SideRule{kCornerD, kCornerC, 2},
    };
    for (int s = 0; s < 2; ++s) {
        if (!(walk.sides & (1 << s))) continue;
        const std::vector<int>& a = floor_.SlabsWithCorner(rules[s].atStart, run.node1);
        const std::vector<int>& b = floor_.SlabsWithCorner(rules[s].atEnd, run.node2);
        std::vector<int> found;
        found.reserve(a.size() + b.size());
        std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(found));
        found.erase(std::unique(found.begin(), found.end()), found.end());
        RunSide& side = run.side[s];
        for (int i : found) {
            const PLITA& slab = floor_.slabs[i];
            const int e = rules[s].edge;
            const float need = v ? slab.areas.asxTop[e] : slab.areas.asyTop[e];
            const float bottom = v ? slab.areas.asxBottom[e] : slab.areas.asyBottom[e];
            if (need < 0.0001f) return SideResult::kEndWalk;
            if (i >= dz_.resultCount || dz_.results[i].designed == 0) {
                // A panel the mesh layout left bare loses only this run; any other panel without
                // a design (top steel missing) ends the line.
                const bool bare = i < static_cast<int>(dz_.meshless.size()) && dz_.meshless[i] != 0;
                return bare ? SideResult::kSkipRun : SideResult::kEndWalk;
            }
            side.number = slab.number;
            side.slab = i;
            side.need = std::max(side.need, need);
            side.needBottom = std::max(side.needBottom, bottom);
            side.thickness = slab.h;
            switch (e) {
                case 0:
                    side.bearing = slab.aAB;
                    break;
                case 1:
                    side.bearing = slab.aBC;
                    break;
                case 2:
                    side.bearing = slab.aCD;
                    break;
                default:
                    side.bearing = slab.aDA;
                    break;
            }
        }
        // The span across the run is that of the last panel of the side's slab number.
        if (side.number != 0) {
            const std::vector<int>& same = floor_.SlabsNumbered(side.number);
            for (auto it = same.rbegin(); it != same.rend(); ++it) {
                if (*it >= dz_.resultCount || dz_.results[*it].number != side.number) continue;
                const PLATERES& r = dz_.results[*it];
                side.span = v ? std::fabs(r.xA - r.xC) * 1000.0f : std::fabs(r.yA - r.yC) * 1000.0f;
                break;
            }
        }
    }
    return SideResult::kOk;
}

void FillRecord(PltV& rec, const RunWork& run) {
    rec.member = run.member;
    rec.vertical = run.vertical ? 1 : 0;
    rec.slab1 = static_cast<std::int16_t>(run.side[0].number);
    rec.slab2 = static_cast<std::int16_t>(run.side[1].number);
    rec.node1 = run.node1;
    rec.x1 = run.p1.x;
    rec.y1 = run.p1.y;
    rec.node2 = run.node2;
    rec.x2 = run.p2.x;
    rec.y2 = run.p2.y;
    rec.length = run.vertical ? std::fabs(run.p2.y - run.p1.y) : std::fabs(run.p2.x - run.p1.x);
    rec.lengthMm = rec.length * 1000.0f;
    rec.column1 = run.column1 ? 1 : 0;
    rec.column2 = run.column2 ? 1 : 0;
    rec.colHx = run.colHx;
    rec.colHy = run.colHy;
    rec.width = run.width;
    rec.offset = run.offset;
    rec.kind = static_cast<std::int16_t>(run.kind);
    rec.thickness = std::max(run.side[0].thickness, run.side[1].thickness);
    rec.bearing1 = run.side[0].bearing;
    rec.bearing2 = run.side[1].bearing;
    rec.span1 = run.side[0].span;
    rec.span2 = run.side[1].span;
    rec.need = std::max(run.side[0].need, run.side[1].need);
    rec.needBottom = std::max(run.side[0].needBottom, run.side[1].needBottom);
}

void RunBuilder::Store(const RunWork& run, bool mergeable) {
    const bool alike = (run.side[0].number != 0) == (prev_.side[0].number != 0) &&
                       (run.side[1].number != 0) == (prev_.side[1].number != 0);
    if (mergeable && prevIndex_ >= 0 && prev_.member == run.member &&
        prev_.vertical == run.vertical && run.node1 == prev_.node2 && alike) {
        // The run continues the previous one: one run from its start to this end.
        prev_.node2 = run.node2;
        prev_.p2 = run.p2;
        prev_.column2 = run.column2;
        if (run.column2) {
            prev_.colHx = run.colHx;
            prev_.colHy = run.colHy;
        }
        for (int s = 0; s < 2; ++s) {
            RunSide& a = prev_.side[s];
            const RunSide& b = run.side[s];
            a.thickness = std::max(a.thickness, b.thickness);
            a.span = std::max(a.span, b.span);
            a.bearing = std::max(a.bearing, b.bearing);
            a.need = std::max(a.need, b.need);
            a.needBottom = std::max(a.needBottom, b.needBottom);
        }
        PltV& rec = dz_.runs[prevIndex_];
        const std::int16_t slab1 = rec.slab1;
        const std::int16_t slab2 = rec.slab2;
        FillRecord(rec, prev_);
        rec.slab1 = slab1;
        rec.slab2 = slab2;
        return;
    }
    if (count_ >= dz_.runCapacity) {
        if (!full_) RaiseMessage(kMsgRunsFull, true);
        full_ = true;
        prevIndex_ = -1;
        return;
    }
    FillRecord(dz_.runs[count_], run);
    prev_ = run;
    prevIndex_ = count_++;
}

void RunBuilder::WalkLine(const std::uint16_t* nodes, int count, int member, float width,
                          float offset, int kind, const LineWalk& walk) {
    RunWork proto;
    proto.member = member;
    proto.width = width;
    proto.offset = offset;
    proto.kind = kind;
    prevIndex_ = -1;
    RunWork next;
    bool prepared = false;
    for (int k = 0; k + 1 < count; ++k) {
        RunWork run;
        if (prepared && !next.afresh) {
            run = next;
            run.node2 = nodes[k + 1];
            run.p2 = floor_.NodePoint(run.node2);
        } else {
            const bool column1 = prepared && next.column1;
            run = FreshRun(nodes[k], nodes[k + 1], proto, walk);
            TrimRunEnd(run, RunEnd::kStart, nullptr, walk);
            run.column1 = run.column1 || column1;
        }
        const bool mergeable = !(prepared && next.afresh);
        prepared = false;

        const SideResult sides = FindSides(run, walk);
        if (sides == SideResult::kEndWalk) break;
        if (sides == SideResult::kSkipRun) {
            prevIndex_ = -1;  // a slab without reinforcement: only this run is left out
            continue;
        }
        const bool anySlab = run.side[0].number != 0 || run.side[1].number != 0;
        if (k + 2 < count) {
            if (!anySlab) continue;
            next = RunWork();
            next.member = run.member;
            next.vertical = run.vertical;
            next.width = run.width;
            next.offset = run.offset;
            next.kind = run.kind;
            next.node1 = run.node2;
            next.p1 = run.p2;
            next.afresh = false;
            // A side goes on into the next run unless its slab ends at this run's end node.
            const SlabCorner far[2] = {run.vertical ? kCornerA : kCornerB,
                                       run.vertical ? kCornerB : kCornerC};
            for (int s = 0; s < 2; ++s) {
                const RunSide& side = run.side[s];
                if (side.number == 0) continue;
                if (side.slab >= 0 && SlabCornerNode(floor_.slabs[side.slab], far[s]) == run.node2)
                    continue;
                next.side[s] = side;
            }
            TrimRunEnd(run, RunEnd::kEnd, &next, walk);
            prepared = true;
        }
        Store(run, mergeable);
    }
}

void RunBuilder::WalkBeamLines() {
    for (int r = 0; r < floor_.armCount; ++r) {
        const BALKAARM& arm = floor_.arms[r];
        if (arm.beamNumber == 0 || !arm.supportList) continue;
        const int n = std::min<int>(arm.supportCount, arm.nodeCount);
        if (n < 2) continue;
        // Width and offset of the beam element joining the first two supports (else the first
        // element of the beam at its first support).
        float width = 0.0f;
        float offset = 0.0f;
        int found = -1;
        for (int i : floor_.BeamsAt(arm.supportList[0])) {
            const BALKA& b = floor_.beams[i];
            if (b.number != arm.beamNumber) continue;
            if (OtherEnd(b.startNode, b.endNode, arm.supportList[0]) == arm.supportList[1]) {
                found = i;
                break;
            }
            if (found < 0) found = i;
        }
        if (found >= 0) {
            width = floor_.beams[found].b;
            offset = floor_.beams[found].e;
        }
        LineWalk walk;
        WalkLine(arm.supportList, n, arm.beamNumber, width, offset, 0, walk);
    }
}

void RunBuilder::WalkWallLines() {
    for (int l = 0; l < floor_.lineCount; ++l) {
        const STENALINE& w = floor_.lines[l];
        const int n = floor_.LineNodeCount(l);
        if (n < 2) continue;
        LineWalk walk;
        walk.wall = true;
        walk.fixedVertical = true;
        walk.vertical = w.vertical != 0;
        if (w.kind == 0) {
            walk.sides = kBothSides;
            WalkLine(w.nodes, n, w.number, w.thickness, w.offset, w.kind, walk);
        } else {
            walk.sides = kSide1;
            WalkLine(w.nodes, n, w.number, w.thickness, w.offset, w.kind, walk);
            walk.sides = kSide2;
            WalkLine(w.nodes, n, w.number, w.thickness, w.offset, w.kind, walk);
        }
    }
}

}  // namespace

void SortPltV(PltV* runs, int count) {
    std::stable_sort(runs, runs + count,
                     [](const PltV& a, const PltV& b) { return a.need > b.need; });
}

int BuildSupportRuns(SlabDesign& dz) {
    PlateM& pm = *dz.plateM;
    int count = 0;
    if (dz.runs && dz.runCapacity > 0) {
        RunBuilder builder(dz);
        builder.WalkBeamLines();
        builder.WalkWallLines();
        count = builder.Count();
        SortPltV(dz.runs, count);
        while (count > 0 && dz.runs[count - 1].slab1 == 0 && dz.runs[count - 1].slab2 == 0) {
            std::memset(&dz.runs[count - 1], 0, sizeof(PltV));
            --count;
        }
    }
    pm.runCount = count;
    pm.topDone = count != 0 ? 1 : 0;
    return count;
}

namespace {

// Working bars (D), cross bars (E) and the lap (F) of every run.
void ChooseRunBars(SlabDesign& dz, int count) {
    const std::int16_t mainNote = dz.bars ? kMsgSupportBarsMain : kMsgSupportMeshMain;
    const std::int16_t distNote = dz.bars ? kMsgSupportBarsDist : kMsgSupportMeshDist;
    std::vector<BarChoiceItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        const PltV& r = dz.runs[i];
        items.push_back({r.lengthMm, r.need, PlitaMaxSpacing(r.thickness)});
    }
    std::vector<BarChoice> out;
    ChooseBarsInOrder(items, out, [&](int item, float d) {
        const PltV& r = dz.runs[item];
        RaiseMessage(mainNote, false, r.node1, r.node2, gMaterials.rebarMain,
                     static_cast<double>(d));
    });
    const float f = IsPlainBarClass(gMaterials.rebarMain) ? 1.55f : 0.9f;
    const float ratio = gMaterials.Rb > 0.0001f ? gMaterials.Rs / gMaterials.Rb : 0.0f;
    for (int i = 0; i < count; ++i) {
        PltV& r = dz.runs[i];
        r.d1 = out[i].diameter;
        r.s1 = out[i].spacing;
        if (r.need > 0.0f && PickRecordDistributionBars(r) != 0) {
            RaiseMessage(distNote, false, r.node1, r.node2, gMaterials.rebarTrans,
                         static_cast<double>(r.d2));
        }
        const float lap = (f * ratio + 11.0f) * r.d1;
        r.lap = lap < 250.0f ? 250.0f : RoundToStep(lap, kRoundNearest, 5.0f);
    }
}

// A support mesh laid along a run: working bars across the member, cross bars along it.
struct SupportMesh {
    int nc = 0;
    int nw = 0;
    int meshes = 0;
    float width = 0.0f;
    float over1 = 0.0f;
    float over2 = 0.0f;
    float length = 0.0f;
    float lap = 0.0f;
    float mass = 0.0f;

    bool Holds() const { return nc + 1 >= 2 && nw + 1 >= 2; }
};

SupportMesh LaySupportMesh(const SlabDesign& dz, const PltV& r, float width, float lap) {
    SupportMesh m;
    m.lap = lap;
    if (r.s1 < 1.0f || r.s2 < 1.0f) return m;
    const float c = MeshEndProjection(r.d1, r.d2);
    const float runLength = r.lengthMm;
    const float maxWidth = dz.meshWidth * 1000.0f;

    m.nc = static_cast<int>(std::min(width / r.s2, 32000.0f));
    const float over1 = (width - m.nc * r.s2) / 2.0f;
    m.over1 = over1 < c ? c : RoundToStep(over1, kRoundUp, 5.0f);
    m.width = 2.0f * m.over1 + m.nc * r.s2;

    // Meshes along the run: at most 6 m long while the mesh is narrow enough, else as wide as
    // the largest mesh width allows.
    const float limit = m.width <= maxWidth ? 6000.0f : maxWidth;
    float count = 1.0f;
    if (m.width <= maxWidth ? runLength > 6000.0f : !(lap - runLength > 0.0001f)) {
        count = limit - lap > 0.0f ? (runLength - lap) / (limit - lap) + 1.0f : 1.0f;
    }
    if (count < 1.0f) count = 1.0f;
    m.meshes = static_cast<int>(std::min(count, 32000.0f));

    m.length = ((m.meshes - 1) * lap + runLength) / m.meshes;
    m.nw = static_cast<int>(std::min(m.length / r.s1, 32000.0f));
    const float over2 = (m.length - m.nw * r.s1) / 2.0f;
    m.over2 = over2 < c ? c : RoundToStep(over2, kRoundUp, 5.0f);
    m.length = 2.0f * m.over2 + m.nw * r.s1;
    if (m.meshes > 1) {
        const float actual =
            RoundToStep((m.meshes * m.length - runLength) / (m.meshes - 1), kRoundNearest, 5.0f);
        if (actual >= lap) {
            m.lap = actual;
        } else {
            m.length = ((m.meshes - 1) * lap + runLength) / m.meshes;
            m.over2 = ProjectionOrMinimum((m.length - m.nw * r.s1) / 2.0f, c);
            m.length = 2.0f * m.over2 + m.nw * r.s1;
        }
    }
    m.mass = (m.nw + 1) * BarMass(r.d1, m.width, kSquareOverFour) +
             (m.nc + 1) * BarMass(r.d2, m.length, kSquareOverFour);
    return m;
}

void AddMeshMass(const SlabDesign& dz, const PltV& r, const SupportMesh& m) {
    const float pieces = static_cast<float>(m.meshes) * static_cast<float>(dz.unifPer);
    AddSlabMass(*dz.plateM, false, r.d1, (m.nw + 1) * m.width * pieces);
    AddSlabMass(*dz.plateM, r.secondClass == 1, r.d2, (m.nc + 1) * m.length * pieces);
}

// Legs of the top reinforcement across a member from its axis (mm): a quarter of each side
// slab's span beyond the member's faces, the lap on a side without slab.
// A run whose meshes would not hold two bars each way was cleared: it leaves the list, the runs
// after it move up, so that every run the list counts names its member and its slabs.
void DropClearedRuns(SlabDesign& dz) {
    PlateM& pm = *dz.plateM;
    int kept = 0;
    for (int i = 0; i < pm.runCount; ++i) {
        const PltV& r = dz.runs[i];
        if (r.member == 0 && r.slab1 == 0 && r.slab2 == 0) continue;
        if (kept != i) dz.runs[kept] = r;
        ++kept;
    }
    for (int i = kept; i < pm.runCount; ++i) std::memset(&dz.runs[i], 0, sizeof(PltV));
    pm.runCount = kept;
    pm.topDone = kept != 0 ? 1 : 0;
}

void MemberLegs(const PltV& r, bool roundFreeLeg, float& leg1, float& leg2, float& cut) {
    const bool side1 = r.slab1 != 0;
    const bool side2 = r.slab2 != 0;
    const float b = r.width;
    const float e = r.offset;
    leg1 = RoundToStep(b / 2.0f + r.span1 / 4.0f + e, kRoundNearest, 5.0f);
    leg2 = RoundToStep(b / 2.0f + r.span2 / 4.0f - e, kRoundNearest, 5.0f);
    cut = 0.0f;
    if (side1 && side2) return;
    float& free = side1 ? leg2 : leg1;
    free = side1 ? r.lap - b / 2.0f - e : r.lap - b / 2.0f + e;
    if (roundFreeLeg) free = RoundToStep(free, kRoundNearest, 5.0f);
    if (b - 15.0f < r.lap) cut = r.lap - b + 15.0f;
}

}  // namespace

void DesignSupportSetka(SlabDesign& dz) {
    const int count = BuildSupportRuns(dz);
    ChooseRunBars(dz, count);
    for (int i = 0; i < count; ++i) {
        PltV& r = dz.runs[i];
        if (r.slab1 == 0 && r.slab2 == 0) continue;
        if (r.kind == 0) {
            float leg1;
            float leg2;
            float cut;
            MemberLegs(r, false, leg1, leg2, cut);
            const float width = leg1 + leg2;
            if (cut > 0.0f) (r.slab1 != 0 ? leg2 : leg1) -= cut;
            const SupportMesh m = LaySupportMesh(dz, r, width, r.lap);
            r.leg1 = leg1;
            r.leg2 = leg2;
            r.cut = cut;
            r.meshWidth = m.width;
            r.over1 = m.over1;
            r.nc = static_cast<std::int16_t>(m.nc);
            r.meshes = static_cast<std::int16_t>(m.meshes);
            r.meshLength = m.length;
            r.nw = static_cast<std::int16_t>(m.nw);
            r.over2 = m.over2;
            r.lap = m.lap;
            r.mass1 = m.mass;
            AddMeshMass(dz, r, m);
            continue;
        }
        // A bearing wall: a mesh of its own on each side with a slab.
        const float t = r.width;
        const float e = r.offset;
        SupportMesh m1;
        SupportMesh m2;
        float offset1 = 0.0f;
        float offset2 = 0.0f;
        if (r.slab1 != 0) {
            offset1 = RoundToStep(t / 2.0f + e - r.bearing1 + 15.0f, kRoundNearest, 5.0f);
            const float width =
                RoundToStep(0.1f * r.span1 + r.bearing1 - 15.0f, kRoundNearest, 5.0f);
            m1 = LaySupportMesh(dz, r, width, r.lap);
            if (!m1.Holds()) {
                std::memset(&r, 0, sizeof r);
                continue;
            }
        }
        if (r.slab2 != 0) {
            offset2 = RoundToStep(t / 2.0f - e - r.bearing2 + 15.0f, kRoundNearest, 5.0f);
            const float width =
                RoundToStep(0.1f * r.span2 + r.bearing2 - 15.0f, kRoundNearest, 5.0f);
            m2 = LaySupportMesh(dz, r, width, r.lap);
            if (!m2.Holds()) {
                std::memset(&r, 0, sizeof r);
                continue;
            }
        }
        if (r.slab1 != 0) {
            r.offset1 = offset1;
            r.meshWidth = m1.width;
            r.over1 = m1.over1;
            r.nc = static_cast<std::int16_t>(m1.nc);
            r.meshes = static_cast<std::int16_t>(m1.meshes);
            r.meshLength = m1.length;
            r.nw = static_cast<std::int16_t>(m1.nw);
            r.over2 = m1.over2;
            r.lap = m1.lap;
            r.mass1 = m1.mass;
            AddMeshMass(dz, r, m1);
        }
        if (r.slab2 != 0) {
            r.offset2 = offset2;
            r.meshWidth2 = m2.width;
            r.over1b = m2.over1;
            r.nc2 = static_cast<std::int16_t>(m2.nc);
            r.meshes2 = static_cast<std::int16_t>(m2.meshes);
            r.meshLength2 = m2.length;
            r.nw2 = static_cast<std::int16_t>(m2.nw);
            r.over2b = m2.over2;
            r.lap2 = m2.lap;
            r.mass2 = m2.mass;
            AddMeshMass(dz, r, m2);
        }
    }
    DropClearedRuns(dz);
    RegisterPlitaArm(dz, 1);
}

void DesignSupportBars(SlabDesign& dz) {
    const int count = BuildSupportRuns(dz);
    ChooseRunBars(dz, count);
    PlateM& pm = *dz.plateM;
    const float u = static_cast<float>(dz.unifPer);
    for (int i = 0; i < count; ++i) {
        PltV& r = dz.runs[i];
        r.cut = r.thickness - dz.topCover;
        if (r.slab1 == 0 && r.slab2 == 0) continue;
        float width;
        if (r.kind == 0) {
            float leg1, leg2, cut;
            MemberLegs(r, true, leg1, leg2, cut);
            r.leg1 = leg1;
            r.leg2 = leg2;
            if (cut > 0.0f) {
                if (r.slab1 != 0) {
                    r.leg2 -= cut;
                } else {
                    r.leg1 -= cut;
                }
            }
            width = r.leg1 + r.leg2;
        } else if (r.slab1 != 0) {
            r.leg1 =
                RoundToStep(r.width / 2.0f + r.offset - r.bearing1 + 15.0f, kRoundNearest, 5.0f);
            width = RoundToStep(0.1f * r.span1 + r.bearing1 - 15.0f, kRoundNearest, 5.0f);
        } else {
            r.leg2 =
                RoundToStep(r.width / 2.0f - r.offset - r.bearing2 + 15.0f, kRoundNearest, 5.0f);
            width = RoundToStep(0.1f * r.span2 + r.bearing2 - 15.0f, kRoundNearest, 5.0f);
        }
        r.meshWidth = width;
        const int nc = r.s2 >= 1.0f ? static_cast<int>(std::min(width / r.s2, 32000.0f)) : 0;
        const int nw = r.s1 >= 1.0f ? static_cast<int>(std::min(r.lengthMm / r.s1, 32000.0f)) : 0;
        r.nc = static_cast<std::int16_t>(nc);
        r.nw = static_cast<std::int16_t>(nw);
        r.mass1 = BarMass(r.d1, 2.0f * r.cut + width, kSquareOverFour);
        r.mass2 = BarMass(r.d2, r.lengthMm, kSquareOverFour);
        AddSlabMass(pm, false, r.d1, (2.0f * r.cut + width) * (nw + 1) * u);
        AddSlabMass(pm, r.secondClass == 1, r.d2, (nc + 1) * r.lengthMm * u);
    }
    pm.topDone = count != 0 ? 1 : 0;
    RegisterPlitaArm(dz, 1);
}
