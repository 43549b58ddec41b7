// Slab design engines of the floor: bottom meshes or bars, hole bars, support runs, registration.
#include "design/slab_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/messages.h"
#include "core/program_state.h"
#include "core/rounding.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/products.h"
#include "design/slab_bars.h"
#include "design/slab_holes.h"
#include "design/slab_register.h"
#include "design/slab_support.h"
#include "records/input_records.h"
#include "records/results_file.h"
#include "records/slab_records.h"

namespace {

// Message ids of the bottom engines.
constexpr std::int16_t kMsgTopSteelMissing = 10021;
// Ids for the case where the largest catalogue diameter had to be taken; the bars flag of the
// design picks the mesh or the separate-bar pair.
constexpr std::int16_t kMsgMeshLargestMain = 10076;
constexpr std::int16_t kMsgMeshLargestDist = 10077;
constexpr std::int16_t kMsgBarsLargestMain = 10080;
constexpr std::int16_t kMsgBarsLargestDist = 10081;
constexpr std::int16_t kMsgNoBottomMesh = 10090;

// Edge indices of the slab areas and bearings: A-B, B-C, C-D, D-A.
enum Edge { kEdgeAB = 0, kEdgeBC = 1, kEdgeCD = 2, kEdgeDA = 3 };

// Index D-A and any index outside the enum share the default branch.
float Bearing(const PLITA& slab, int edge) {
    switch (edge) {
        case kEdgeAB:
            return slab.aAB;
        case kEdgeBC:
            return slab.aBC;
        case kEdgeCD:
            return slab.aCD;
        default:
            return slab.aDA;
    }
}

// First beam element of the orientation starting at the node.
int BeamStartingAt(const SlabFloor& floor, int node, bool vertical) {
    // A beam that ends at the node does not match, so the caller must pass the node where the
    // edge's beam starts.
    for (int i : floor.BeamsAt(node)) {
        const BALKA& b = floor.beams[i];
        if (b.startNode == node && (b.vertical != 0) == vertical) return i;
    }
    return -1;
}

// First wall line whose list holds `first` and, later, `second`.
int LineThrough(const SlabFloor& floor, int first, int second) {
    for (const SlabFloor::LinePlace& at : floor.LinesAt(first)) {
        const int n = floor.LineNodeCount(at.line);
        // The search starts after the place of `first`, so order along the line matters, while
        // other nodes may stand between the two.
        for (int k = at.place + 1; k < n; ++k)
            if (floor.LineNode(at.line, k) == second) return at.line;
    }
    return -1;
}

// First wall line in which the two nodes stand next to each other, in either order.
int LineWithNeighbours(const SlabFloor& floor, int a, int b) {
    for (const SlabFloor::LinePlace& at : floor.LinesAt(a)) {
        const int n = floor.LineNodeCount(at.line);
        // Both neighbours are tested, with bounds checks because the node may be the first or last
        // of its line.
        if (at.place + 1 < n && floor.LineNode(at.line, at.place + 1) == b) return at.line;
        if (at.place > 0 && floor.LineNode(at.line, at.place - 1) == b) return at.line;
    }
    return -1;
}

}  // namespace

// Returns 0 when the slab can be designed. A slab with no field or top steel at all gives 1
// without a message; otherwise the result counts the directions (X, Y) in which at least one edge
// has less top steel than the minimum.
int CheckPlitaTopSteel(const PLITA& slab, bool repeat) {
    const PLITAAREAS& a = slab.areas;
    bool any = a.asxBottomField >= 0.0001f || a.asyBottomField >= 0.0001f;
    for (int e = 0; e < 4; ++e) any = any || a.asxTop[e] >= 0.0001f || a.asyTop[e] >= 0.0001f;
    if (!any) return 1;

    int errors = 0;
    // The minimum grows with thickness: h = 200 gives 0.1. DesignSlabs uses the same factor to
    // decide where distribution bars suffice.
    const float least = 0.0005f * slab.h;
    const float* tops[2] = {a.asxTop, a.asyTop};
    const char* dirs[2] = {"X", "Y"};
    for (int dir = 0; dir < 2; ++dir) {
        bool missing = false;
        // One weak edge is enough to fail the direction.
        for (int e = 0; e < 4; ++e) missing = missing || tops[dir][e] < least;
        if (!missing) continue;
        // For a repeated slab number the message is suppressed, but the error is still counted and
        // the error flag still set.
        if (!repeat) {
            RaiseMessage(kMsgTopSteelMissing, true, slab.number, slab.A, slab.B, slab.C, slab.D,
                         dirs[dir]);
        }
        ++errors;
        gMsgError = 1;
        // The check stops at 499 messages, so the returned count may then leave out the Y
        // direction.
        if (gMsgCount == 499) return errors;
    }
    return errors;
}

namespace {

// One edge of a panel as the trimming sees it: the member rules look for a beam starting at
// `beamNode` with the edge's orientation or a wall line through `lineFirst` and `lineSecond`; the
// coordinate moves inward in the direction `sign` (+1 down or right, -1 up or left).
struct EdgeTrim {
    int beamNode;
    bool verticalBeam;
    // LineThrough needs this node to come before lineSecond in the wall line; LineWithNeighbours
    // accepts either order.
    int lineFirst;
    int lineSecond;
    float* coord;
    float sign;
    float bearing;  // m
    // Reach of a bar beyond the edge in mm; a negative value makes it stop short.
    float* allowance;
};

// The edges hold pointers into `res`, so trimming through them changes the record itself, and they
// must not outlive it. The side edges are searched from D to A and from C to B, which fixes the
// start node a beam must have. Bearings are converted from mm to m, the unit of the coordinates.
void SetEdges(PLATERES& res, EdgeTrim (&edges)[4]) {
    edges[kEdgeAB] = {
        res.nodeA,    false, res.nodeA, res.nodeB, &res.yA, 1.0f, res.bearing[kEdgeAB] / 1000.0f,
        &res.allowTop};
    edges[kEdgeBC] = {
        res.nodeC,      true, res.nodeC, res.nodeB, &res.xC, -1.0f, res.bearing[kEdgeBC] / 1000.0f,
        &res.allowRight};
    edges[kEdgeCD] = {res.nodeD,
                      false,
                      res.nodeD,
                      res.nodeC,
                      &res.yC,
                      -1.0f,
                      res.bearing[kEdgeCD] / 1000.0f,
                      &res.allowBottom};
    edges[kEdgeDA] = {
        res.nodeD,     true, res.nodeD, res.nodeA, &res.xA, 1.0f, res.bearing[kEdgeDA] / 1000.0f,
        &res.allowLeft};
}

// The order of the faces follows the Edge enum: D-A and B-C are x positions, A-B and C-D are y
// positions. With coordinates in m the result is in m2.
float PanelArea(const float (&face)[4]) {
    return std::fabs(face[kEdgeDA] - face[kEdgeBC]) * std::fabs(face[kEdgeAB] - face[kEdgeCD]);
}

}  // namespace

// Moves the four edge coordinates from the node axes to the ends of the mesh. A beam takes
// precedence over a wall line, and an edge with neither just moves 15 mm inward. `face` keeps the
// concrete edge separately, because the area must not lose the 15 mm gap.
void TrimPlitaEdges(const SlabFloor& floor, PLATERES& res) {
    EdgeTrim edges[4];
    SetEdges(res, edges);
    float face[4];
    for (int k = 0; k < 4; ++k) {
        EdgeTrim& e = edges[k];
        float& c = *e.coord;
        const int beam = BeamStartingAt(floor, e.beamNode, e.verticalBeam);
        if (beam >= 0) {
            const BALKA& m = floor.beams[beam];
            // The sign is applied twice to the eccentricity, so it shifts the edge in the same
            // plan direction on either side of the panel. With b = 300 and e = 50 the coordinate
            // moves by +0.215 m for sign +1 and by -0.115 m for sign -1.
            c += e.sign * (m.b / 2000.0f + e.sign * m.e / 1000.0f + 0.015f);
            face[k] = c - e.sign * 0.015f;
            continue;
        }
        const int line = LineThrough(floor, e.lineFirst, e.lineSecond);
        if (line >= 0) {
            const STENALINE& w = floor.lines[line];
            c += e.sign * (w.thickness / 2000.0f + e.sign * w.offset / 1000.0f);
            face[k] = c;
            // Against a wall of kind 0 the mesh stops 15 mm before the wall face and the slab ends
            // at that face.
            if (w.kind == 0) {
                c += e.sign * 0.015f;
            } else {
                // For other kinds the slab enters the wall by its bearing. The face has to be
                // taken before the coordinate moves: with a bearing of 0.12 m the slab edge goes
                // back 0.12 m and the mesh end 0.105 m, leaving 15 mm between them.
                face[k] = c - e.sign * e.bearing;
                c -= e.sign * (e.bearing - 0.015f);
            }
            continue;
        }
        // Without a member the concrete ends on the node axis.
        face[k] = c;
        c += e.sign * 0.015f;
    }
    res.area = PanelArea(face);
}

// Counterpart of TrimPlitaEdges for separate bars: coordinates stop at the concrete or support
// face without the 15 mm gap, and the allowance tells LayBottomBars how far a bar may run past
// them. The starting allowance of -15 keeps a bar 15 mm inside an edge that has no support to
// enter.
void TrimPlitaEdgesBars(const SlabFloor& floor, PLATERES& res) {
    EdgeTrim edges[4];
    SetEdges(res, edges);
    float face[4];
    for (int k = 0; k < 4; ++k) {
        EdgeTrim& e = edges[k];
        float& c = *e.coord;
        *e.allowance = -15.0f;
        // A beam counts when it is a span between two consecutive supports of a beam record.
        int beam = -1;
        // After a search without success this may hold the result of the last beam tried, so it is
        // meaningful only together with `beam`.
        int arm = -1;
        for (int i : floor.BeamsAt(e.beamNode)) {
            const BALKA& m = floor.beams[i];
            if (m.startNode != e.beamNode || (m.vertical != 0) != e.verticalBeam) continue;
            arm = floor.ArmWithSupports(m.startNode, m.endNode);
            if (arm >= 0) {
                beam = i;
                break;
            }
        }
        if (beam >= 0) {
            const BALKA& m = floor.beams[beam];
            // The span starts at the beam face, and the bar may cross the beam up to the cover on
            // its far side: b = 300 with a cover of 30 allows 270 mm.
            c += e.sign * (m.b / 2000.0f + e.sign * m.e / 1000.0f);
            *e.allowance = m.b - floor.arms[arm].cover1;
        } else {
            // Stricter than the mesh variant: the two corner nodes must be adjacent in the wall
            // line.
            const int line = LineWithNeighbours(floor, e.lineFirst, e.lineSecond);
            if (line >= 0) {
                const STENALINE& w = floor.lines[line];
                c += e.sign * (w.thickness / 2000.0f + e.sign * w.offset / 1000.0f);
                if (w.kind == 0) {
                    *e.allowance = w.thickness - 15.0f;
                } else {
                    // The bearing becomes part of the span here, so the allowance stays at -15 and
                    // the bar ends 15 mm before the slab edge inside the wall.
                    c -= e.sign * e.bearing;
                }
            }
        }
        face[k] = c;
    }
    res.area = PanelArea(face);
}

namespace {

// One slab in the order of its requirement.
struct WorkItem {
    // Position of the slab in both floor.slabs and the results array, which run in parallel.
    int index;
    // Required bottom steel in the direction of the current pass; DesignSlabs rewrites it between
    // the passes.
    float key;
};

// ChooseBarsInOrder needs decreasing requirements. The stable sort keeps equal items in their
// previous order, so the chosen bars do not depend on the sort implementation.
void SortByKey(std::vector<WorkItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const WorkItem& a, const WorkItem& b) { return a.key > b.key; });
}

// Copies at most six characters into a zeroed field, so the text stays terminated even when the
// source is longer.
void CopyClassText(char (&out)[7], const char* text) {
    std::memset(out, 0, sizeof out);
    std::memcpy(out, text, strnlen(text, sizeof out - 1));
}

// The bars one pass of the bar choice writes: the working bars (d1, s1) or the distribution bars
// (d2, s2) of a panel.
enum class PanelBars { kWorking, kDistribution };

}  // namespace

namespace {

// Lap of neighbouring meshes for cross bars of diameter d and strength `rs`.
float MeshLap(float lapFactor, float rs, float d) {
    // An unset concrete strength gives ratio 0 instead of a division by zero; the minimums below
    // then decide the lap.
    const float ratio = gMaterials.Rb > 0.0001f ? rs / gMaterials.Rb : 0.0f;
    float lap = (lapFactor * ratio + 11.0f) * d;
    lap = std::max(lap, 20.0f * d);
    // The lap is at least 20 d and at least 250 mm. With factor 0.9 and ratio 30, d = 10 gives (27
    // + 11) * 10 = 380, while d = 5 gives 190 and is raised to 250.
    return lap < 250.0f ? 250.0f : RoundToStep(lap, kRoundNearest, 5.0f);
}

// Mesh geometry of a panel (step by step as the meshes are laid out); false when the rules leave
// the panel without a mesh (fewer than two bars in a direction, no mesh count).
bool LayBottomMesh(const SlabDesign& dz, PLATERES& r, float lapFactor) {
    const float d1 = r.d1;
    const float d2 = r.d2;
    const float s1 = r.s1;
    const float s2 = r.s2;
    // Both spacings are divisors below; a value under 1 mm means that no bars were chosen.
    if (s1 < 1.0f || s2 < 1.0f) return false;
    const float c = MeshEndProjection(d1, d2);
    const float width = dz.meshWidth * 1000.0f;
    // Working bars run along spanMain and are spaced over spanAcross; the cross bars do the
    // opposite.
    const bool mainX = r.mainDir == 0;
    const float spanMain = mainX ? r.spanX : r.spanY;
    const float spanAcross = mainX ? r.spanY : r.spanX;

    int nc = 0;
    int nw = 0;
    int meshes = 1;
    float len1 = 0.0f;
    float len2 = 0.0f;
    float over1 = 0.0f;
    float over2 = 0.0f;
    float lap = 0.0f;
    std::int16_t extra = 0;
    // One mesh covers the panel as soon as the mesh width exceeds either span; otherwise lapped
    // meshes are laid side by side across the working bars.
    if (width > r.spanX || width > r.spanY) {
        len1 = RoundToStep(spanMain, kRoundNearest, 5.0f);
        len2 = RoundToStep(spanAcross, kRoundNearest, 5.0f);
        nc = static_cast<int>(len1 / s2);
        nw = static_cast<int>(len2 / s1);
        // The remainder is shared by both ends, but not below the minimum projection, and the
        // length is rebuilt from the result. For len1 = 5970 and s2 = 350 there are 17 spaces and
        // 10 mm left at each end; a minimum of 20 makes the mesh 5990 long.
        over1 = std::max(RoundToStep((len1 - nc * s2) / 2.0f, kRoundUp, 5.0f), c);
        len1 = nc * s2 + 2.0f * over1;
        over2 = std::max(RoundToStep((len2 - nw * s1) / 2.0f, kRoundUp, 5.0f), c);
        len2 = nw * s1 + 2.0f * over2;
    } else {
        // The cross bars run across the joint between meshes, so their diameter and the strength
        // of their steel list set the lap.
        lap = MeshLap(lapFactor, r.secondClass == 1 ? gMaterials.Rsw : gMaterials.Rs, d2);
        if (width - lap <= 0.0f) return false;  // a mesh no wider than its lap cannot lap
        // Smallest number of meshes whose width, less the laps, covers the span: 6000 across,
        // width 3000 and lap 250 give 3.09, so 3 meshes of 2166.7 mm.
        const float count = (spanAcross - lap) / (width - lap) + 1.0f;
        // Rejected before the conversion, because the count has to fit a 16-bit field.
        if (count < 1.0f || count > 32767.0f) return false;
        meshes = static_cast<int>(count);
        const float w = ((meshes - 1) * lap + spanAcross) / meshes;
        nw = static_cast<int>(w / s1);
        // Rounding down can make the meshes too narrow for the required lap, which is why the lap
        // is measured again below.
        len2 = RoundToStep(w, kRoundDown, 10.0f);
        over2 = ProjectionOrMinimum((len2 - nw * s1) / 2.0f, c);
        len2 = nw * s1 + 2.0f * over2;
        len1 = RoundToStep(spanMain, kRoundNearest, 10.0f);
        nc = static_cast<int>(len1 / s2);
        // The projection of the working bars is kept at least as large as that of the cross bars.
        over1 = std::max(RoundToStep((len1 - nc * s2) / 2.0f, kRoundNearest, 5.0f), over2);
        len1 = nc * s2 + 2.0f * over1;
        // A single mesh has no lap, and the division by meshes - 1 would fail.
        if (meshes > 1) {
            const float actual =
                RoundToStep((meshes * len2 - spanAcross) / (meshes - 1), kRoundNearest, 5.0f);
            // Continuing the example with s1 = 200: len2 = 2160 leaves a lap of 240, less than
            // 250, so the width returns to 2166.7, the projection becomes 85 and len2 = 2170. When
            // the measured lap is sufficient, it replaces the calculated one.
            if (actual < lap) {
                len2 = ((meshes - 1) * lap + spanAcross) / meshes;
                over2 = ProjectionOrMinimum((len2 - nw * s1) / 2.0f, c);
                len2 = nw * s1 + 2.0f * over2;
            } else {
                lap = actual;
            }
        }
        // A lap shorter than one working spacing plus the projection adds two working bars to the
        // mesh; in the example 250 < 200 + 85, so the mesh has 13 bars instead of 11.
        extra = lap < s1 + over2 ? 1 : 0;
    }
    // The upper limit lets the number of bars, one more than the spaces, still fit 16 bits. Up to
    // here neither the record nor the floor totals have been changed, so a refusal has nothing to
    // undo.
    if (nc + 1 < 2 || nw + 1 < 2 || nc > 32766 || nw > 32766) return false;

    const int bars = nw + 1 + (extra ? 2 : 0);
    r.len1 = len1;
    r.len2 = len2;
    r.over1 = over1;
    r.over2 = over2;
    // For meshes spacesA counts the spaces between cross bars and spacesB those between working
    // bars; LayBottomBars stores them the other way round.
    r.spacesA = static_cast<std::int16_t>(nc);
    r.spacesB = static_cast<std::int16_t>(nw);
    r.meshes = static_cast<std::int16_t>(meshes);
    r.lap = lap;
    r.extraBars = extra;
    // Mass of one mesh, whereas the floor totals below are multiplied by the number of meshes and
    // UnifPer.
    r.mass1 =
        bars * BarMass(d1, len1, kSquareOverFour) + (nc + 1) * BarMass(d2, len2, kSquareOverFour);
    PlateM& pm = *dz.plateM;
    const float pieces = static_cast<float>(meshes) * static_cast<float>(dz.unifPer);
    AddSlabMass(pm, false, d1, bars * len1 * pieces);
    AddSlabMass(pm, r.secondClass == 1, d2, (nc + 1) * len2 * pieces);
    r.designed = 1;
    pm.bottomDone = 1;
    return true;
}

// Extends a bar into a support by `want` when the support allows it, else by the allowance
// (which may be negative: the bar stops short of the edge); the allowance becomes the reach used.
void ExtendIntoSupport(float& length, float& allowance, float want) {
    // For d = 12 the wanted reach is 180 mm: an allowance of 270 adds 180 and is reduced to 180,
    // while an allowance of -15 shortens the bar by 15 and stays.
    if (want <= allowance) {
        length += want;
        allowance = want;
    } else {
        length += allowance;
    }
}

// Separate bottom bars of a panel in both directions.
void LayBottomBars(const SlabDesign& dz, PLATERES& r) {
    const bool mainX = r.mainDir == 0;
    const float spanMain = mainX ? r.spanX : r.spanY;
    const float spanAcross = mainX ? r.spanY : r.spanX;
    // These are references, so ExtendIntoSupport leaves the reach actually used in the record.
    // Bars along X end at the left and right edges, bars along Y at the top and bottom.
    float& main1 = mainX ? r.allowLeft : r.allowTop;
    float& main2 = mainX ? r.allowRight : r.allowBottom;
    float& cross1 = mainX ? r.allowTop : r.allowLeft;
    float& cross2 = mainX ? r.allowBottom : r.allowRight;

    float len1 = spanMain;
    ExtendIntoSupport(len1, main1, 15.0f * r.d1);
    ExtendIntoSupport(len1, main2, 15.0f * r.d1);
    r.len1 = RoundToStep(len1, kRoundNearest, 5.0f);
    // A missing spacing gives zero spaces, which later counts as one bar, and avoids a division by
    // zero.
    const int nw = r.s1 >= 1.0f ? static_cast<int>(spanAcross / r.s1) : 0;
    // Two hooks of 7.5 d, for class "A-I" alone: d = 10 gives 150 mm. They stay out of len1 and
    // are added wherever mass is calculated.
    r.hooks = std::strcmp(r.classMain, "A-I") == 0 ? 7.5f * r.d1 * 2.0f : 0.0f;

    float len2 = spanAcross;
    ExtendIntoSupport(len2, cross1, 15.0f * r.d2);
    ExtendIntoSupport(len2, cross2, 15.0f * r.d2);
    r.len2 = RoundToStep(len2, kRoundNearest, 5.0f);
    const int nc = r.s2 >= 1.0f ? static_cast<int>(spanMain / r.s2) : 0;

    // Here spacesA belongs to the working bars and spacesB to the cross bars. The cap keeps the
    // number of bars within 16 bits.
    r.spacesA = static_cast<std::int16_t>(std::min(nw, 32766));
    r.spacesB = static_cast<std::int16_t>(std::min(nc, 32766));
    // Masses of a single bar in each direction, unlike LayBottomMesh, where mass1 is a whole mesh.
    r.mass1 = BarMass(r.d1, r.len1 + r.hooks, kSquareOverFour);
    r.mass2 = BarMass(r.d2, r.len2, kSquareOverFour);
    PlateM& pm = *dz.plateM;
    const float u = static_cast<float>(dz.unifPer);
    AddSlabMass(pm, false, r.d1, (r.len1 + r.hooks) * (r.spacesA + 1) * u);
    AddSlabMass(pm, r.secondClass == 1, r.d2, (r.spacesB + 1) * r.len2 * u);
    r.designed = 1;
    pm.bottomDone = 1;
}

float FieldBottom(const PLITA& slab, int dir) {
    return dir == 0 ? slab.areas.asxBottomField : slab.areas.asyBottomField;
}

// Chooses the bars of one direction for the panels in `items` (sorted), writing d and s.
void ChoosePanelBars(SlabDesign& dz, const std::vector<WorkItem>& items, size_t count,
                     PanelBars bars) {
    // The message id depends on the type of design and not on the pass, so both passes report with
    // the same one.
    const std::int16_t note = dz.bars ? kMsgBarsLargestMain : kMsgMeshLargestMain;
    std::vector<BarChoiceItem> choice;
    choice.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Positions in `choice` and `out` match those in `items`, which is how the callback and
        // the final loop find their panel.
        const PLATERES& r = dz.results[items[i].index];
        choice.push_back(
            {r.mainDir == 0 ? r.spanX : r.spanY, items[i].key, PlitaMaxSpacing(r.thickness)});
    }
    std::vector<BarChoice> out;
    ChooseBarsInOrder(choice, out, [&](int item, float d) {
        const PLATERES& r = dz.results[items[item].index];
        RaiseMessage(note, false, r.number, gMaterials.rebarMain, static_cast<double>(d));
    });
    for (size_t i = 0; i < count; ++i) {
        PLATERES& r = dz.results[items[i].index];
        // By name: the fields of the packed record are not reached through member pointers.
        if (bars == PanelBars::kWorking) {
            r.d1 = out[i].diameter;
            r.s1 = out[i].spacing;
        } else {
            r.d2 = out[i].diameter;
            r.s2 = out[i].spacing;
        }
    }
}

}  // namespace

// Runs the whole slab design: checks and trims the panels, chooses bars in two passes, lays meshes
// or bars, then handles holes, registration and supports. Without a floor totals record it does
// nothing. The result records must arrive with number 0, since that marks a panel to be skipped
// later.
void DesignSlabs(SlabDesign& dz) {
    if (!dz.plateM) return;
    PlateM& pm = *dz.plateM;
    SlabFloor& floor = dz.floor;
    gMsgCount = 0;
    gSlabHoleBars.clear();
    dz.meshless.assign(dz.resultCount > 0 ? dz.resultCount : 0, 0);
    // Plain bars need the longer lap.
    const float lapFactor = IsPlainBarClass(gMaterials.rebarMain) ? 1.55f : 0.9f;
    pm.meshCount = 0;
    pm.runCount = 0;
    // The default of 3 m is written back, so the later steps that receive the design see it too.
    if (dz.meshWidth < 0.0001f) dz.meshWidth = 3.0f;

    // Has to precede the trimming, which looks up beams, wall lines and node points through the
    // floor.
    floor.Build();
    // Slabs and results are indexed together, so the shorter array sets the limit.
    const int slabCount = std::min(floor.slabCount, dz.resultCount);
    float largestX = 0.0f;
    float largestY = 0.0f;
    for (int i = 0; i < slabCount; ++i) {
        largestX = std::max(largestX, floor.slabs[i].areas.asxBottomField);
        largestY = std::max(largestY, floor.slabs[i].areas.asyBottomField);
    }
    // One main direction for the whole floor: Y only when its largest requirement is greater by at
    // least 0.0001, X on a tie. Slabs that fail the check below still take part in this
    // comparison.
    const std::int16_t mainDir = largestY - largestX >= 0.0001f ? 1 : 0;

    // Panels that pass the top-steel check get their record filled and trimmed.
    std::vector<WorkItem> items;
    items.reserve(slabCount);
    // Advances through slabNumbers together with the slabs, so that the first slab of a number
    // reports its error and later ones stay silent. Slabs 1, 1, 2 with the list 1, 2 give report,
    // silent, report; this needs the list in order of first appearance.
    int numberPlace = 0;
    for (int i = 0; i < slabCount; ++i) {
        const PLITA& slab = floor.slabs[i];
        bool repeat = true;
        if (numberPlace < dz.numberCount && dz.slabNumbers[numberPlace] == slab.number) {
            repeat = false;
            ++numberPlace;
        }
        if (CheckPlitaTopSteel(slab, repeat) != 0) continue;
        PLATERES& r = dz.results[i];
        r.number = slab.number;
        r.nodeA = slab.A;
        r.nodeB = slab.B;
        r.nodeC = slab.C;
        r.nodeD = slab.D;
        const PlanPoint a = floor.NodePoint(slab.A);
        const PlanPoint c = floor.NodePoint(slab.C);
        r.xA = a.x;
        r.yA = a.y;
        r.xC = c.x;
        r.yC = c.y;
        // Must be filled before trimming, because SetEdges reads the bearings from the record.
        for (int e = 0; e < 4; ++e) r.bearing[e] = Bearing(slab, e);
        if (dz.bars) {
            TrimPlitaEdgesBars(floor, r);
        } else {
            TrimPlitaEdges(floor, r);
        }
        // Taken after trimming, so the spans are those of the mesh or of the bars before
        // extension, converted from m to mm.
        r.spanY = std::fabs(r.yC - r.yA) * 1000.0f;
        r.spanX = std::fabs(r.xC - r.xA) * 1000.0f;
        r.thickness = slab.h;
        CopyClassText(r.classMain, gMaterials.rebarMain);
        CopyClassText(r.classSecond, gMaterials.rebarTrans);
        r.s1 = PlitaMaxSpacing(slab.h);
        r.mainDir = mainDir;
        items.push_back({i, FieldBottom(slab, mainDir)});
    }

    if (!items.empty()) {
        // First pass: working bars of the main direction.
        SortByKey(items);
        ChoosePanelBars(dz, items, items.size(), PanelBars::kWorking);

        // Second pass: bars of the other direction down to the first panel that needs only
        // distribution bars.
        for (WorkItem& it : items) it.key = FieldBottom(floor.slabs[it.index], 1 - mainDir);
        SortByKey(items);
        size_t chosen = 0;
        // The decreasing order lets the scan stop at the first panel below the minimum; those
        // after it take distribution bars without a test of their own.
        while (chosen < items.size() &&
               items[chosen].key >= 0.0005f * floor.slabs[items[chosen].index].h)
            ++chosen;
        ChoosePanelBars(dz, items, chosen, PanelBars::kDistribution);
        const std::int16_t distNote = dz.bars ? kMsgBarsLargestDist : kMsgMeshLargestDist;
        for (size_t i = chosen; i < items.size(); ++i) {
            PLATERES& r = dz.results[items[i].index];
            // Reads d1 and s1, so the first pass must already have chosen the working bars.
            if (PickRecordDistributionBars(r) != 0) {
                RaiseMessage(distNote, false, r.number, gMaterials.rebarTrans,
                             static_cast<double>(r.d2));
            }
        }

        // Meshes or bars of every panel, in array order.
        for (int i = 0; i < slabCount; ++i) {
            PLATERES& r = dz.results[i];
            if (r.number == 0) continue;
            if (dz.bars) {
                LayBottomBars(dz, r);
            } else if (!LayBottomMesh(dz, r, lapFactor)) {
                const PLITA& slab = floor.slabs[i];
                // Clearing the record also resets its number, which drops the panel from the
                // concrete volume; the message therefore takes its data from the slab.
                std::memset(&r, 0, sizeof r);
                dz.meshless[i] = 1;
                RaiseMessage(kMsgNoBottomMesh, true, slab.number, slab.A, slab.B, slab.C, slab.D);
            }
        }

        if (floor.holeCount > 0) DesignDiraBars(dz);
        RegisterPlitaArm(dz, 0);
        if (dz.bars) {
            DesignSupportBars(dz);
        } else {
            DesignSupportSetka(dz);
        }
    }

    float volume = 0.0f;
    for (int i = 0; i < slabCount; ++i) {
        const PLATERES& r = dz.results[i];
        // Area in m2 times thickness in mm: 30 m2 at 200 mm adds 6 m3.
        if (r.number != 0) volume += r.area * r.thickness * 0.001f;
    }
    pm.concreteVolume = volume * static_cast<float>(dz.unifPer);
}

namespace {

// Works on a sorted copy, because equal numbers need not be adjacent in the slab array.
int DistinctNumbers(const PLITA* slabs, int count) {
    std::vector<std::int16_t> numbers;
    numbers.reserve(count);
    for (int i = 0; i < count; ++i) numbers.push_back(slabs[i].number);
    std::sort(numbers.begin(), numbers.end());
    return static_cast<int>(std::unique(numbers.begin(), numbers.end()) - numbers.begin());
}

// Gathers the caller's arrays and the global counts into one design. An array passed as null gets
// a count of 0, so loops over it do not run.
SlabDesign DesignFromRun(PLATERES* results, PltV* runs, const UZEL* nodes, const KOLON* columns,
                         const BALKA* beams, const STENA* walls, const PLITA* slabs,
                         const DIRA* holes, const BALKAARM* arms, const std::int16_t* slabNumbers) {
    SlabDesign dz;
    dz.results = results;
    dz.resultCount = results ? gDesPlitaCount : 0;
    dz.runs = runs;
    // The caller's run buffer must have room for one run per beam, two per wall and one more: 10
    // beams and 4 walls make 19.
    dz.runCapacity = runs ? gDesBalkaCount + 2 * gDesStenaCount + 1 : 0;
    SlabFloor& f = dz.floor;
    f.nodes = nodes;
    f.nodeCount = nodes ? gDesUzelCount : 0;
    f.columns = columns;
    f.columnCount = columns ? gDesKolonCount : 0;
    f.beams = beams;
    f.beamCount = beams ? gDesBalkaCount : 0;
    f.walls = walls;
    f.wallCount = walls ? gDesStenaCount : 0;
    f.slabs = slabs;
    f.slabCount = slabs ? gDesPlitaCount : 0;
    f.holes = holes;
    f.holeCount = holes ? gDesDiraCount : 0;
    f.arms = arms;
    f.armCount = arms ? gDesBalkaArmCount : 0;
    f.lines = gStenaLines;
    f.lineCount = gStenaLines ? gStenaLineCount : 0;
    dz.slabNumbers = slabNumbers;
    dz.numberCount = slabNumbers ? DistinctNumbers(slabs, f.slabCount) : 0;
    dz.plateM = gPlateM;
    dz.meshWidth = gGroupHead.slabLengthLimit;
    dz.topCover = gGroupHead.slabCover2;
    // Returns the multiplier given to ResetProductLists, so the lists must be reset before the
    // slab design starts.
    dz.unifPer = ProductUnifPer();
    return dz;
}

}  // namespace

void DesignPlitaSetka(PLATERES* results, PltV* runs, const UZEL* nodes, const KOLON* columns,
                      const BALKA* beams, const STENA* walls, const PLITA* slabs, const DIRA* holes,
                      const BALKAARM* arms, const std::int16_t* slabNumbers) {
    SlabDesign dz =
        DesignFromRun(results, runs, nodes, columns, beams, walls, slabs, holes, arms, slabNumbers);
    dz.bars = false;
    DesignSlabs(dz);
}

void DesignPlitaBars(PLATERES* results, PltV* runs, const UZEL* nodes, const KOLON* columns,
                     const BALKA* beams, const STENA* walls, const PLITA* slabs, const DIRA* holes,
                     const BALKAARM* arms, const std::int16_t* slabNumbers,
                     const std::int16_t* slabCounts, std::int32_t numberCount, BeamAll& beamAll) {
    (void)slabCounts;
    SlabDesign dz =
        DesignFromRun(results, runs, nodes, columns, beams, walls, slabs, holes, arms, slabNumbers);
    // The caller's count can only lower the limit, so the walk through slabNumbers does not go
    // past either count.
    if (slabNumbers && numberCount >= 0 && numberCount < dz.numberCount)
        dz.numberCount = numberCount;
    dz.bars = true;
    // Points into beamAll, which must stay alive during the design; the mesh variant does not set
    // this counter.
    dz.bentCounter = &beamAll.docReg.detRows;
    DesignSlabs(dz);
}
