// The walls of the floor plan.
//
// A wall line is walked in its own frame: the along coordinate a (v along Y, x along X) grows
// forward along X and shrinks forward along Y, the across coordinate c (x along Y, v along X)
// grows from side A to side B. The line along X is the line along Y in this frame; the few
// places where the two differ beyond the frame are the members of WallTraits.
#include "documents/plans/plan_walls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "documents/plans/plan_index.h"
#include "documents/plans/wall_geometry.h"
#include "documents/plans/wall_segment.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"

namespace {

constexpr float kTol = kPlanTolerance;

// Cuts towards zero, as a plain cast does, so sizes compared through it agree in whole pixels.
int T(float a) { return static_cast<int>(a); }

// What the line along X does differently from the line along Y beyond the change of frame.
struct WallTraits {
    // Selects which of the x and v arrays is the along one and which helper of the V or H pair is
    // called.
    bool alongX;
    float forward;           // the sign of a step forward in the along coordinate
    float tBehindSideWall;   // a T's later node: how far an end point must lie behind the side
                             // wall's face before it is joined to it
    bool tStepOnNodeLine;    // a T's later node: the side A step to a continuing wall at the node
    bool tStepsInsideEdges;  // a T's later node: the steps beside a column end at the edges
};

// The v coordinate grows downward on the sheet, so a step forward along Y, to the north,
// subtracts.
constexpr WallTraits kAlongY{false, -1.0f, 0.0f, false, false};
constexpr WallTraits kAlongX{true, 1.0f, kTol, true, true};

// Segment needs the round columns at both of its ends, while the walk stands at the later one. The
// earlier one is therefore kept in startRound_ and replaced by MoveOn.
struct RoundColumn {
    bool on = false;
    float ex = 0, ey = 0, r = 0;
};

// The first column standing on each node.
using ColumnIndex = std::unordered_map<int, int>;

// The parts of the records' index that the wall walk looks up.
constexpr unsigned kWallParts = PlanIndex::kBeamsAt | PlanIndex::kArmsAt | PlanIndex::kPlitaAt |
                                PlanIndex::kPlitaLines | PlanIndex::kWallEnds;

ColumnIndex MakeColumnIndex(const PlanArrays& a) {
    ColumnIndex index;
    index.reserve(static_cast<size_t>(std::max(a.kolonCount, 0)) * 2);
    // The emplace does not overwrite, so of several columns on one node the first record counts.
    for (int i = 0; i < a.kolonCount; ++i) index.emplace(a.kolon[i].node, i);
    return index;
}

// A side wall at the node: its faces across the line, ahead of the node (plus) and behind it.
struct SideWall {
    // When no wall is found both faces lie on the node, which Crossing uses as a stopping point.
    // In the other junctions `found` must be tested first.
    bool found = false;
    float plus = 0, minus = 0;
    std::int16_t kind = 0;
};

// A beam piece meeting the wall at the node, in metres.
struct NodeBeam {
    // The front is the beam's face ahead in the walking direction and the back the one behind. The
    // bearings aS and aE belong to the beam's start and end: a beam on side B rests here with aS,
    // one on side A with aE.
    int index = -1;
    float b = 0, e = 0, aS = 0, aE = 0;
    float front = 0, back = 0;
    bool sideB = false;  // it runs from the node towards side B
};

// Walks one wall line in one pass. Points 5 and 7 are the start and end of face A, 4 and 6 of face
// B, 1 and 3 of edge A, 0 and 2 of edge B. The start points set at one node are used by Segment at
// the next, so a node inside the line goes in a fixed order: end points, Segment, MoveOn,
// Bearings, start points. Pass 0 fills and pass 1 draws the junction lines.
class WallWalk {
public:
    // The walk keeps references to the records and indices, which must outlive it. A_ and C_ point
    // into the caller's x and v, so a write through them changes those arrays.
    WallWalk(const WallTraits& t, Dc* dc, float scale, int x0, int y0, const STENALINE& line,
             float x[8], float v[8], const PlanArrays& a, const NodeLookup& nodes,
             const ColumnIndex& columns, const PlanIndex& index, int pass)
        : t_(t),
          dc_(dc),
          scale_(scale),
          x0_(x0),
          y0_(y0),
          line_(line),
          x_(x),
          v_(v),
          a_(a),
          nodes_(nodes),
          columns_(columns),
          index_(index),
          pass_(pass),
          f_(MakePlanFrame(scale, x0, y0)),
          A_(t.alongX ? x : v),
          C_(t.alongX ? v : x),
          kind_(line.kind) {}

    void Run();

private:
    // Frame arithmetic.
    bool Ahead(float p, float q, float d) const { return (p - q) * t_.forward > d; }
    // Strict comparisons with a margin. Along Y, where forward is -1, Ahead(2, 3, 0) is true
    // because a v of 2 lies further north than a v of 3; points exactly d apart count as neither
    // ahead nor behind.
    bool Behind(float p, float q, float d) const { return (q - p) * t_.forward > d; }
    // Along X Fwd(5, 0.2) is 5.2, along Y it is 4.8. Stepping through these two keeps the junction
    // code free of signs.
    float Fwd(float p, float d) const { return p + t_.forward * d; }
    float Bwd(float p, float d) const { return p - t_.forward * d; }
    float MoreForward(float p, float q) const { return Ahead(p, q, 0) ? p : q; }
    float Rearmost(float p, float q) const { return Behind(p, q, 0) ? p : q; }

    // Turns a pair (across, along) into sheet pixels; the across coordinate always comes first,
    // whichever axis the line follows.
    POINT P(float c, float a) const {
        return t_.alongX ? POINT{f_.X(a), f_.V(c)} : POINT{f_.X(c), f_.V(a)};
    }
    bool Lines() const { return pass_ == 1; }
    // Without a drawing context, or for a wall of kind 0, there is no pattern to fill. Fill calls
    // do nothing in pass 1 and line calls nothing in pass 0, so a junction can list both side by
    // side.
    bool Fills() const { return pass_ == 0 && dc_ && kind_ != 0; }

    // A junction line from (c1, a1) to (c2, a2), thick, in pass 1.
    void L(float c1, float a1, float c2, float a2) const {
        if (!Lines()) return;
        const POINT p = P(c1, a1), q = P(c2, a2);
        DrawLineThick(dc_, p.x, p.y, q.x, q.y);
    }
    // The same along the line at c, cut where it meets the column at the node (mode of
    // ClipAtKolonFace); skipped when the cut finds it inside the column.
    void LAlongCut(float c, float a1, float a2, int mode) const {
        // Without a column the cut must not be tried, since hx_ to ey_ may still hold the sizes of
        // an earlier column.
        if (!hasColumn_) return L(c, a1, c, a2);
        const float to = Clip(c, a1, c, a2, mode);
        if (to > kNoClip) L(c, a1, c, to);
    }
    void LAcrossCut(float c1, float c2, float a, int mode) const {
        if (!hasColumn_) return L(c1, a, c2, a);
        // The cut gives the new across coordinate of the far end; the near end (c1, a) stays, so
        // the mode has to match the direction from c1 to c2.
        const float to = Clip(c1, a, c2, a, mode);
        if (to > kNoClip) L(c1, a, to, a);
    }
    // Where a junction line of the frame meets the column at the node (ClipAtKolonFace): the
    // coordinate of the line's running direction at its cut, or kNoClip.
    float Clip(float c1, float a1, float c2, float a2, int mode) const;

    void RegionFill(DcRegion region, bool cut) const;
    void FillRect(float c1, float a1, float c2, float a2, bool cut = true) const;
    void FillPolygon(const std::vector<std::pair<float, float>>& ca, bool cut = true) const;

    void Segment();
    void Bearings(int k);
    // An edge is the face moved into the wall by the bearing on its side, so the bearings must be
    // up to date first. With face A at 2.8, face B at 3.2 and bearings of 0.1 the edges lie at 2.9
    // and 3.1.
    void EdgeStart() {
        C_[1] = C_[5] + bA_;
        C_[0] = C_[4] - bB_;
    }
    // Uses the bearings of the segment that arrives at the node, so it has to run before Bearings
    // moves on to the next one.
    void EdgeEnd() {
        C_[3] = C_[7] + bA_;
        C_[2] = C_[6] - bB_;
    }
    void StartAt(float a) { A_[5] = A_[4] = A_[1] = A_[0] = a; }
    void EndAt(float a) { A_[7] = A_[6] = A_[3] = A_[2] = a; }
    void SideWalls();
    // The wall starts at the side wall's forward face. Against a side wall of kind 1 the edge runs
    // on into it by the bearing: along X a face at 5.2 and a bearing of 0.1 put the edge at 5.1. A
    // side without a wall keeps the points it had.
    void SideWallStart() {
        if (sideA_.found) {
            A_[5] = sideA_.plus;
            A_[1] = sideA_.kind == 1 ? Bwd(sideA_.plus, bA_) : sideA_.plus;
        }
        if (sideB_.found) {
            A_[4] = sideB_.plus;
            A_[0] = sideB_.kind == 1 ? Bwd(sideB_.plus, bB_) : sideB_.plus;
        }
    }
    // The mirror of SideWallStart: the segment stops at the side wall's rear face, and the edge
    // goes forward into a wall of kind 1 by the bearing.
    void SideWallEnd() {
        if (sideA_.found) {
            A_[7] = sideA_.minus;
            A_[3] = sideA_.kind == 1 ? Fwd(sideA_.minus, bA_) : sideA_.minus;
        }
        if (sideB_.found) {
            A_[6] = sideB_.minus;
            A_[2] = sideB_.kind == 1 ? Fwd(sideB_.minus, bB_) : sideB_.minus;
        }
    }
    // A round column has no flat front, so the points are cut on its circle, with hx_ as the
    // diameter.
    void Trim(bool atEnd) {
        if (t_.alongX) {
            TrimAtRoundKolonH(xn_, vn_, x_, v_, hx_, ex_, ey_, atEnd);
        } else {
            TrimAtRoundKolonV(xn_, vn_, x_, v_, hx_, ex_, ey_, atEnd);
        }
    }
    // At a rectangular column the start points (end points) that lie within its width stop at
    // its front (back) face, with `onlyPast` only those that reach past it by more than d; at a
    // round one the round trim.
    void ColumnFaces(bool atEnd, bool onlyPast, float d);
    void StandardColumnStart();
    void StandardColumnEnd();
    // The faces GA and GB of a wall piece continuing forward from the node on the line.
    bool NextWall(float* ga, float* gb) const;
    // Must come after Segment, which still needs the column of the earlier node. Calling it twice
    // at one node changes nothing, so Run may repeat the call a junction has already made.
    void MoveOn() { startRound_ = endRound_; }

    void Mark(int k);
    void Column(int node);

    void FreeEnd(int k, int n);
    void CornerOrStraight(int k, int n);
    void CornerEnd(bool atEnd);
    void Crossing(int k, int n);
    void TJunction(int k, int n);
    bool FindBeam(bool endOnly, NodeBeam* beam, int from = 0) const;
    void BeamDepth(NodeBeam& beam) const;
    int ClassifyBeams(float aS) const;
    // The beam ends at the node that run across the wall (all of them when none runs along it,
    // or when every one does).
    int BeamEndsAcross(int beamEnds) const;
    void WallEndUnderBeam(int k, int n, const NodeBeam& beam);
    void EndUnderBeamLinesAndFill(const NodeBeam& beam, bool lines);
    void EndUnderBeamPolygon(const NodeBeam& beam);
    void OneBeamAtNode(int k, int n, const NodeBeam& beam);
    void ContinuousBeam(int k, int n, const NodeBeam& beam);
    void TwoBeamsEnding(int k, int n, const NodeBeam& first);
    void ByWallCount(int k, int n);

    const WallTraits& t_;
    Dc* dc_;
    float scale_;
    int x0_, y0_;
    const STENALINE& line_;
    float* x_;
    float* v_;
    const PlanArrays& a_;
    const NodeLookup& nodes_;
    const ColumnIndex& columns_;
    const PlanIndex& index_;
    int pass_;
    PlanFrame f_;
    float* A_;
    float* C_;
    std::int16_t kind_;

    // The node.
    int nodeIndex_ = -1;
    // The same node in three forms: plan x and downward v, and the along and across coordinates of
    // the frame.
    float xn_ = 0, vn_ = 0, an_ = 0, cn_ = 0;
    float prevX_ = 0, prevV_ = 0;
    // The column at the node, and the sizes of the last column met (m).
    bool hasColumn_ = false, round_ = false;
    float hx_ = 0, hy_ = 0, ex_ = 0, ey_ = 0;
    // Computed at every node, even one without a column, so they mean something only while
    // hasColumn_ is true.
    float front_ = 0, back_ = 0, CA_ = 0, CB_ = 0, sizeAlong_ = 0;
    RoundColumn startRound_, endRound_;
    // Bearings of the current segment, the previous ones and the carry flags.
    float bA_ = 0, bB_ = 0, bAOld_ = 0, bBOld_ = 0;
    // Passed by address to each bearing search of the walk, so their state lasts from one segment
    // to the next.
    int carryA_ = 0, carryB_ = 0;
    SideWall sideA_, sideB_;
    // The mark.
    bool marks_ = false, marked_ = false;
    int markWidth_ = 0;
    float aFirst_ = 0;
    char markText_[24] = {};
};

float WallWalk::Clip(float c1, float a1, float c2, float a2, int mode) const {
    // The modes are those of a line along Y: 0 and 1 across the wall towards side B and side A,
    // 2 and 3 along it backward and forward. Along X the same moves are south, north, west and
    // east.
    static constexpr int kAlongXMode[4] = {2, 3, 1, 0};
    // Going towards side B is mode 0. On a line along X that is a move south, which in the
    // numbering of a line along Y is backward, mode 2; likewise 1 becomes 3, 2 becomes 1 and 3
    // becomes 0. Other modes pass unchanged.
    const int m = t_.alongX && mode >= 0 && mode < 4 ? kAlongXMode[mode] : mode;
    const float px1 = t_.alongX ? a1 : c1, pv1 = t_.alongX ? c1 : a1;
    const float px2 = t_.alongX ? a2 : c2, pv2 = t_.alongX ? c2 : a2;
    const float to = ClipAtKolonFace(xn_, vn_, px1, pv1, px2, pv2, hx_, hy_, ex_, ey_, round_, m);
    return to;
}

void WallWalk::RegionFill(DcRegion region, bool cut) const {
    // The column's area is taken out of the region, so the wall pattern does not run over the
    // column. The sign of ey_ is reversed because a positive offset points north while v grows
    // south.
    if (cut && hasColumn_) {
        if (round_) {
            const float r = hx_ / 2, cx = xn_ + ex_, cv = vn_ - ey_;
            region = CombineRgn(
                region, CreateEllipticRgn(f_.X(cx - r), f_.V(cv - r), f_.X(cx + r), f_.V(cv + r)),
                RGN_DIFF);
        } else {
            const float W = xn_ + ex_ - hx_ / 2, E = xn_ + ex_ + hx_ / 2;
            const float N = vn_ - ey_ - hy_ / 2, S = vn_ - ey_ + hy_ / 2;
            region =
                CombineRgn(region, CreateRectRgn(f_.X(W), f_.V(N), f_.X(E), f_.V(S)), RGN_DIFF);
        }
    }
    dc_->FillRgn(region, gDraw.pens.brushPattern);
}

void WallWalk::FillRect(float c1, float a1, float c2, float a2, bool cut) const {
    if (!Fills()) return;
    const POINT p = P(c1, a1), q = P(c2, a2);
    // A rectangle that shrinks to no width or height in pixels is skipped.
    if (p.x == q.x || p.y == q.y) return;
    // The corners come in any order, as forward is a falling v along Y, so the least and greatest
    // are sorted out here.
    RegionFill(CreateRectRgn(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x),
                             std::max(p.y, q.y)),
               cut);
}

void WallWalk::FillPolygon(const std::vector<std::pair<float, float>>& ca, bool cut) const {
    if (!Fills() || ca.size() < 3) return;
    std::vector<POINT> pts;
    pts.reserve(ca.size());
    for (const auto& [c, a] : ca) pts.push_back(P(c, a));
    RegionFill(CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), WINDING), cut);
}

void WallWalk::Segment() {
    // The body of a wall of kind 0 has nothing to add in the fill pass.
    if (pass_ == 0 && kind_ == 0) return;
    WallSegmentColumns c;
    if (t_.alongX) {
        c.base1 = prevX_, c.base2 = xn_, c.base3 = vn_;
    } else {
        c.base1 = xn_, c.base2 = prevV_, c.base3 = vn_;
    }
    // Column 1 stands at the segment's start and column 2 at the present node; this holds only
    // while MoveOn has not yet run for this node.
    c.round1 = startRound_.on, c.dx1 = startRound_.ex, c.dy1 = startRound_.ey;
    c.r1 = startRound_.r;
    c.round2 = endRound_.on, c.dx2 = endRound_.ex, c.dy2 = endRound_.ey, c.r2 = endRound_.r;
    if (t_.alongX) {
        DrawStenaSegmentH(dc_, scale_, x0_, y0_, bB_, bA_, x_, v_, pass_, kind_, c);
    } else {
        DrawStenaSegmentV(dc_, scale_, x0_, y0_, bB_, bA_, x_, v_, pass_, kind_, c);
    }
}

void WallWalk::Bearings(int k) {
    // The old values are kept so that the junctions can draw the step where the bearing changes at
    // a node. They are saved before the early return, so when no new bearing is looked up old and
    // new are equal and no step appears.
    bAOld_ = bA_;
    bBOld_ = bB_;
    // This also keeps nodes[k + 1] inside the list for a line of a single node.
    if (a_.plitaCount <= 0 || k + 1 >= line_.nodeCount) return;
    FindPlitaBearing(line_.nodes[k], line_.nodes[k + 1], !t_.alongX, &bA_, &bB_, a_, nodes_,
                     &carryA_, &carryB_, &index_);
}

void WallWalk::SideWalls() {
    const auto find = [&](int mode, SideWall& s) {
        float h = 0, e = 0;
        std::int16_t kind = 0;
        const PLANUZEL& u = a_.uzel[nodeIndex_];
        // A line along X looks for side walls along Y and the other way round; mode 0 asks for
        // side A and mode 1 for side B.
        s.found =
            t_.alongX
                ? FindStenaSideV(u.y, u.x, a_.stena, a_.stenaCount, mode, &h, &e, &kind, &index_)
                : FindStenaSideH(u.x, u.y, a_.stena, a_.stenaCount, mode, &h, &e, &kind, &index_);
        // The side wall's centre line lies e south of its node line (along X) or east of it
        // (along Y).
        const float half = h * 0.001f / 2, off = e * 0.001f;
        // The half thickness follows the walking direction but the offset does not. For a node at
        // 5, a thickness of 400 and an offset of 50, plus is 5.25 and minus 4.85 along X; along Y
        // plus is 4.85 and minus 5.25.
        s.plus = an_ + t_.forward * half + off;
        s.minus = an_ - t_.forward * half + off;
        s.kind = kind;
    };
    find(0, sideA_);
    find(1, sideB_);
}

// A point outside the column's side face is left where it is, so a wall wider than its column
// keeps running beside it.
void WallWalk::ColumnFaces(bool atEnd, bool onlyPast, float d) {
    if (!hasColumn_) return;
    if (round_) return Trim(atEnd);
    const float face = atEnd ? back_ : front_;
    // Side A comes first in both lists because the loop tests the first two against CA_ and the
    // last two against CB_.
    static constexpr int kStart[4] = {5, 1, 4, 0}, kEnd[4] = {7, 3, 6, 2};
    for (int j = 0; j < 4; ++j) {
        const int i = atEnd ? kEnd[j] : kStart[j];
        const bool within = j < 2 ? C_[i] - CA_ > -kTol : C_[i] - CB_ < kTol;
        const bool past = atEnd ? Ahead(A_[i], face, d) : Behind(A_[i], face, d);
        if (within && (!onlyPast || past)) A_[i] = face;
    }
}

// Needs the side walls of this node, whose kind decides about the edges. A face point within the
// column's width moves forward to its front if it lies behind it. An edge point does so whatever
// its position across, and next to a side wall of kind 0 it is also drawn back: with the front at
// 5.2 an edge at 5.4 returns to 5.2, while beside a wall of kind 1 it stays at 5.4.
void WallWalk::StandardColumnStart() {
    if (!hasColumn_) return;
    if (round_) return Trim(false);
    if (C_[5] - CA_ > -kTol && Behind(A_[5], front_, kTol)) A_[5] = front_;
    if (Behind(A_[1], front_, kTol) || (Ahead(A_[1], front_, kTol) && sideA_.kind == 0))
        A_[1] = front_;
    if (C_[4] - CB_ < kTol && Behind(A_[4], front_, kTol)) A_[4] = front_;
    if (Behind(A_[0], front_, kTol) || (Ahead(A_[0], front_, kTol) && sideB_.kind == 0))
        A_[0] = front_;
}

// The same rule at the back of the column: points that run past it return to it, and an edge that
// stops short is brought up to it next to a side wall of kind 0.
void WallWalk::StandardColumnEnd() {
    if (!hasColumn_) return;
    if (round_) return Trim(true);
    if (C_[7] - CA_ > -kTol && Ahead(A_[7], back_, kTol)) A_[7] = back_;
    if (Ahead(A_[3], back_, kTol) || (Behind(A_[3], back_, kTol) && sideA_.kind == 0))
        A_[3] = back_;
    if (C_[6] - CB_ < kTol && Ahead(A_[6], back_, kTol)) A_[6] = back_;
    if (Ahead(A_[2], back_, kTol) || (Behind(A_[2], back_, kTol) && sideB_.kind == 0))
        A_[2] = back_;
}

bool WallWalk::NextWall(float* ga, float* gb) const {
    float h = 0, e = 0;
    const PLANUZEL& u = a_.uzel[nodeIndex_];
    const bool found = t_.alongX
                           ? FindStenaNextH(u.y, u.x, a_.stena, a_.stenaCount, &h, &e, &index_)
                           : FindStenaNextV(u.x, u.y, a_.stena, a_.stenaCount, &h, &e, &index_);
    // The outputs are left alone when nothing is found. Otherwise a node line at 3, a thickness of
    // 400 and an offset of 50 give faces at 2.85 and 3.25.
    if (!found) return false;
    *ga = cn_ - (h / 2 - e) * 0.001f;
    *gb = cn_ + (h / 2 + e) * 0.001f;
    return true;
}

void WallWalk::Mark(int k) {
    if (k == 0) aFirst_ = an_;
    if (!marks_ || marked_) return;
    // The mark waits for the first node where the stretch walked so far is at least as long as the
    // text. At 50 pixels a metre and a text of 120 pixels, a node 2 m on is too near (100); one 5
    // m on takes it, centred at 2.5 m.
    if (std::fabs(an_ - aFirst_) * scale_ < markWidth_) return;
    marked_ = true;
    const int th = gDraw.textH1;
    const float mid = (aFirst_ + an_) / 2;
    SetDxfLayer(LAYER_TEXT);
    if (t_.alongX) {
        DrawTextAt(dc_, f_.X(mid), f_.V(v_[5]) - th / 4, markText_);
    } else {
        DrawTextAt(dc_, f_.X(x_[5]) - th / 4, f_.V(mid), markText_);
    }
}

void WallWalk::Column(int node) {
    const PLANUZEL& u = a_.uzel[nodeIndex_];
    hasColumn_ = false;
    // A node with two or more columns is treated like one without a column.
    if (u.columnCount == 1) {
        auto it = columns_.find(node);
        if (it != columns_.end()) {
            const KOLON& k = a_.kolon[it->second];
            hasColumn_ = true;
            // A column without a second size is round, and hx is then its diameter; copying it to
            // hy_ makes the surrounding box below a square.
            round_ = k.hy <= 0.0001f;
            hx_ = k.hx * 0.001f;
            hy_ = round_ ? hx_ : k.hy * 0.001f;
            ex_ = k.ex * 0.001f;
            ey_ = k.ey * 0.001f;
        }
    }
    const float W = xn_ + ex_ - hx_ / 2, E = xn_ + ex_ + hx_ / 2;
    const float N = vn_ - ey_ - hy_ / 2, S = vn_ - ey_ + hy_ / 2;
    // The front is the column face furthest in the walking direction: east along X and north along
    // Y. CA_ and CB_ are its side faces towards sides A and B.
    front_ = t_.alongX ? E : N;
    back_ = t_.alongX ? W : S;
    CA_ = t_.alongX ? N : W;
    CB_ = t_.alongX ? S : E;
    sizeAlong_ = t_.alongX ? hx_ : hy_;
    // Cleared at each node, so that Segment does not trim at a round column left over from an
    // earlier one.
    endRound_ = RoundColumn{};
    if (hasColumn_ && round_) endRound_ = RoundColumn{true, ex_, ey_, hx_ / 2};
}

// Takes the nodes in order and chooses a junction rule from the counts of wall ends and of beam
// ends across the wall. The node data and the column are set before the rule runs, because the
// rules read them from the members.
void WallWalk::Run() {
    const int n = line_.nodeCount;
    marks_ = !PlanLayoutShown() && gDoc.showStena == 1;
    if (!dc_) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = t_.alongX ? 0 : 90;
    }
    UseLineStyle(dc_, PlanOutlineLine());
    PlanFont font(dc_, marks_, t_.alongX ? gDraw.textH1 : T(gDraw.textH1 * 0.9f),
                  t_.alongX ? 0 : 900);
    if (dc_ && marks_) SetPlanTextAlign(dc_, PlanTextAlign::Centre);
    if (marks_) {
        std::snprintf(markText_, sizeof markText_, kind_ != 0 ? kStenaMark : kStenaCastMark,
                      static_cast<int>(line_.number));
        markWidth_ = PlanMarkWidth(dc_, markText_);
    }
    for (int k = 0; k < n; ++k) {
        const int node = line_.nodes[k];
        nodeIndex_ = nodes_.Find(node);
        // A node missing from the plan ends the walk; the segments drawn so far remain.
        if (nodeIndex_ < 0) break;
        const PLANUZEL& u = a_.uzel[nodeIndex_];
        // Saved before the node is overwritten, since Segment takes its start from these.
        if (k > 0) prevX_ = xn_, prevV_ = vn_;
        xn_ = u.x;
        vn_ = f_.H - u.y;
        an_ = t_.alongX ? xn_ : vn_;
        cn_ = t_.alongX ? vn_ : xn_;
        if (k == 0) prevX_ = xn_, prevV_ = vn_;
        Mark(k);
        Column(node);
        // Set again at each node because Mark may have switched to the text layer.
        SetDxfLayer(LAYER_BETON);
        // A beam that ends on the wall's own line meets the wall end-on, not across it: the
        // junction rules count the beam ends across the wall only.
        const int walls = u.wallEnds, beams = BeamEndsAcross(u.beamEnds);
        // Four and three wall ends are settled by the walls alone, whatever beams meet there; the
        // beam rules apply to one or two.
        if (walls == 4) {
            Crossing(k, n);
        } else if (walls == 3) {
            TJunction(k, n);
        } else if ((walls == 2 || walls == 1) && beams == 0) {
            ByWallCount(k, n);
        } else if ((walls == 1 || walls == 2) && (beams == 1 || beams == 2)) {
            NodeBeam beam;
            // The wider search, which also accepts a beam that starts here along the wall, is used
            // only where a single wall and a single beam meet.
            if (walls == 1 && beams == 1 && FindBeam(true, &beam)) {
                BeamDepth(beam);
                WallEndUnderBeam(k, n, beam);
            } else if (FindBeam(false, &beam)) {
                // Must precede ClassifyBeams, which compares the wall's thickness with the bearing
                // filled in here.
                BeamDepth(beam);
                if (beams == 1) {
                    OneBeamAtNode(k, n, beam);
                } else if (ClassifyBeams(beam.aS) == 1) {
                    ContinuousBeam(k, n, beam);
                } else {
                    TwoBeamsEnding(k, n, beam);
                }
            } else {
                ByWallCount(k, n);
            }
        } else {
            // A node the junction rules do not cover (three or more beam ends, five or more
            // wall ends) keeps its wall segments: it is drawn by its wall count alone.
            ByWallCount(k, n);
        }
        MoveOn();
    }
}

// Chooses by the walls only: five or more count as a crossing and none as a free end. The beam
// rules fall back on it when they find no fitting beam.
void WallWalk::ByWallCount(int k, int n) {
    const int walls = a_.uzel[nodeIndex_].wallEnds;
    if (walls >= 4) return Crossing(k, n);
    if (walls == 3) return TJunction(k, n);
    if (walls <= 1) return FreeEnd(k, n);
    CornerOrStraight(k, n);
}

void WallWalk::FreeEnd(int k, int n) {
    if (k == 0) {
        // The bearings come first because EdgeStart uses them; the start points are then ready for
        // the Segment call at the next node.
        Bearings(0);
        StartAt(an_);
        EdgeStart();
        if (hasColumn_) {
            // With onlyPast false the points move to the face from either side, so the wall also
            // reaches a column whose front lies ahead of the node. No closing line is drawn here
            // in that case.
            ColumnFaces(false, false, 0);
        } else {
            L(C_[1], A_[1], C_[0], A_[0]);
            // Where the slab bears on the wall, the edge and the face are apart, and this short
            // line closes the step between them.
            if (std::fabs(C_[1] - C_[5]) > kTol) L(C_[1], A_[1], C_[5], A_[1]);
            if (std::fabs(C_[0] - C_[4]) > kTol) L(C_[0], A_[0], C_[4], A_[0]);
        }
        return;
    }
    if (k != n - 1) return;  // a free end inside the line stops nothing
    EndAt(an_);
    EdgeEnd();
    ColumnFaces(true, false, 0);
    Segment();
    if (!hasColumn_) {
        L(C_[3], A_[3], C_[2], A_[2]);
        if (std::fabs(C_[3] - C_[7]) > kTol) L(C_[3], A_[3], C_[7], A_[3]);
        if (std::fabs(C_[2] - C_[6]) > kTol) L(C_[2], A_[2], C_[6], A_[2]);
    }
}

// The corner or the end of a straight run at the line's first node (atEnd false: the start
// points 5, 1, 4, 0 against the column's front) or at its last node (the end points 7, 3, 6, 2
// against its back): the same rule with forward and backward exchanged.
void WallWalk::CornerEnd(bool atEnd) {
    const bool rect = hasColumn_ && !round_;
    const int faceA = atEnd ? 7 : 5, edgeA = atEnd ? 3 : 1;
    const int faceB = atEnd ? 6 : 4, edgeB = atEnd ? 2 : 0;
    // Along X with a column from 4.8 to 5.2, a segment starting here has near 5.2 and far 4.8; one
    // ending here has them exchanged.
    const float near = atEnd ? back_ : front_;  // the column's face the segment ends on
    const float far = atEnd ? front_ : back_;
    // Away from the segment: behind at a start, ahead at an end.
    const auto away = [&](float p, float q, float d) {
        return atEnd ? Ahead(p, q, d) : Behind(p, q, d);
    };
    // A side wall's face on the segment's side and the one across the node from it.
    const auto inner = [&](const SideWall& w) { return atEnd ? w.minus : w.plus; };
    // The outer face lies on the far side of the node, and the corner is closed up to it.
    const auto outer = [&](const SideWall& w) { return atEnd ? w.plus : w.minus; };
    const auto intoWall = [&](float p, float d) { return atEnd ? Fwd(p, d) : Bwd(p, d); };
    if (atEnd) {
        EndAt(an_);
        EdgeEnd();
    } else {
        Bearings(0);
        StartAt(an_);
        EdgeStart();
    }
    SideWalls();
    const SideWall& sa = sideA_;
    const SideWall& sb = sideB_;
    if (sa.found) {
        if (atEnd)
            SideWallEnd();
        else
            SideWallStart();
        // A side wall of kind 0 takes no bearing, so an edge within the column stops at the column
        // and not at the wall's face.
        if (hasColumn_ && sa.kind == 0 && C_[edgeA] - CA_ > -kTol) A_[edgeA] = near;
    }
    if (sb.found) {
        if (atEnd)
            SideWallEnd();
        else
            SideWallStart();
        if (hasColumn_ && sb.kind == 0 && C_[edgeB] - CB_ < kTol) A_[edgeB] = near;
    }
    // At a corner the two faces end differently. Along X, starting at 5 with a side wall on A
    // whose faces are 5.2 and 4.8, face A starts at 5.2 and face B at 4.8. With a rectangular
    // column the side without a wall stops at the column's near face, and the lines below complete
    // the corner.
    if (sa.found && !sb.found) {
        if (rect) {
            A_[faceB] = A_[edgeB] = near;
            if (away(A_[edgeA], near, kTol)) A_[edgeA] = near;
            if (C_[faceA] - CA_ > kTol && away(A_[faceA], near, kTol)) A_[faceA] = near;
        } else if (hasColumn_) {
            Trim(atEnd);
        } else {
            A_[faceB] = A_[edgeB] = outer(sa);  // the outer faces meet at the side wall's far face
        }
    }
    // The same corner with the side wall on B, so the roles of the two sides are exchanged.
    if (sb.found && !sa.found) {
        if (rect) {
            A_[faceA] = A_[edgeA] = near;
            if (away(A_[edgeB], near, kTol)) A_[edgeB] = near;
            if (CB_ - C_[faceB] > kTol && away(A_[faceB], near, kTol)) A_[faceB] = near;
        } else if (hasColumn_) {
            Trim(atEnd);
        } else {
            A_[faceA] = A_[edgeA] = outer(sb);
        }
    }
    // The segment stops at the column, so what shows of the corner beside and behind it is drawn
    // here. If face B runs outside the column it is one line to the outer face; if not, only the
    // piece beyond the column's far face remains, and that only when the side wall reaches past
    // it.
    if (hasColumn_ && sa.found) {
        if (C_[faceB] - CB_ > kTol) {
            L(C_[faceB], A_[edgeB], C_[faceB], outer(sa));
        } else if (away(outer(sa), far, kTol)) {
            L(C_[faceB], far, C_[faceB], outer(sa));
        }
        if (sa.kind == 0 && C_[edgeA] - CB_ > kTol && kind_ != 0)
            L(C_[edgeA], A_[edgeA], C_[edgeA], outer(sa));
        // An edge outside the column on the side wall's side goes on into that wall by the
        // bearing.
        if (CA_ - C_[edgeA] > kTol) L(C_[edgeA], A_[edgeA], C_[edgeA], intoWall(inner(sa), bA_));
        if (CA_ - C_[edgeA] > kTol && sa.kind == 0) L(C_[edgeA], A_[edgeA], C_[edgeA], outer(sa));
    }
    if (hasColumn_ && sb.found) {
        if (CA_ - C_[faceA] > kTol) {
            L(C_[faceA], A_[edgeA], C_[faceA], outer(sb));
        } else if (away(outer(sb), far, kTol)) {
            L(C_[faceA], far, C_[faceA], outer(sb));
        }
        if (sb.kind == 0 && CA_ - C_[edgeB] > kTol && kind_ != 0)
            L(C_[edgeB], A_[edgeB], C_[edgeB], outer(sb));
        if (C_[edgeB] - CB_ > kTol) L(C_[edgeB], A_[edgeB], C_[edgeB], intoWall(inner(sb), bB_));
        if (C_[edgeB] - CB_ > kTol && sb.kind == 0) L(C_[edgeB], A_[edgeB], C_[edgeB], outer(sb));
    }
    // The corner's square: from the edges' extreme away from the node to the side wall's far
    // face.
    const float to = sa.found ? outer(sa) : sb.found ? outer(sb) : an_;
    // Takes the edge end that lies deeper in the segment, so that the square overlaps both edges
    // even when they stop at different places.
    const float from = atEnd ? Rearmost(A_[2], A_[3]) : MoreForward(A_[0], A_[1]);
    FillRect(C_[edgeA], from, C_[edgeB], to);
}

void WallWalk::CornerOrStraight(int k, int n) {
    const bool rect = hasColumn_ && !round_;
    if (k == 0) return CornerEnd(false);
    if (k == n - 1) {
        CornerEnd(true);
        // The end points must have their final place before the segment is drawn.
        Segment();
        float ga = 0, gb = 0;
        // Two wall ends but no side wall mean that the second wall runs on in the same direction
        // as a separate line.
        if (!sideA_.found && !sideB_.found && !hasColumn_ && NextWall(&ga, &gb)) {
            // The wall goes on in another line of another thickness or offset: the edges are
            // joined to its faces.
            if (std::fabs(C_[7] - ga) > kTol) L(ga + bA_, A_[3], C_[3], A_[3]);
            if (std::fabs(gb - C_[6]) > kTol) L(C_[2], A_[2], gb - bB_, A_[2]);
        }
        return;
    }
    // The wall passes straight through the node.
    EndAt(an_);
    EdgeEnd();
    if (rect) {
        // A face outside the column passes it, while both edges stop at the back whatever their
        // position; the next step draws the missing part.
        if (C_[7] - CA_ > -kTol) A_[7] = back_;
        if (C_[6] - CB_ < kTol) A_[6] = back_;
        A_[3] = A_[2] = back_;
    } else if (hasColumn_) {
        Trim(true);
    }
    if (hasColumn_) {
        // An edge outside the column is carried past it for the column's length: from a back at
        // 4.8 with a size of 0.4 it runs to 5.2.
        if (CA_ - C_[3] > kTol) L(C_[3], A_[3], C_[3], Fwd(A_[3], sizeAlong_));
        if (C_[2] - CB_ > kTol) L(C_[2], A_[2], C_[2], Fwd(A_[2], sizeAlong_));
    }
    Segment();
    // Only now may the bearings change, because Segment has just used those of the stretch behind
    // the node.
    Bearings(k);
    if (bA_ != bAOld_) L(C_[7] + bAOld_, A_[3], C_[7] + bA_, A_[3]);
    if (bB_ != bBOld_) L(C_[6] - bBOld_, A_[2], C_[6] - bB_, A_[2]);
    StartAt(an_);
    EdgeStart();
    if (rect) {
        if (C_[5] - CA_ > -kTol) A_[5] = front_;
        if (C_[4] - CB_ < kTol) A_[4] = front_;
        A_[1] = A_[0] = front_;
    } else if (hasColumn_) {
        Trim(false);
    }
}

void WallWalk::Crossing(int k, int n) {
    const bool masonry = kind_ != 0;
    const auto start = [&] {
        EdgeStart();
        SideWalls();
        // Marking both as found makes SideWallStart set every start point, so StartAt is not
        // needed here.
        sideA_.found = sideB_.found = true;  // a side wall not found has its faces on the node
        SideWallStart();
        StandardColumnStart();
    };
    if (k == 0) {
        if (n > 1) Bearings(0);
        start();
        const SideWall& sa = sideA_;
        const SideWall& sb = sideB_;
        // Next to a side wall of kind 0 the start is closed by a line across the wall at the edge
        // start furthest back; the two lines after it lead the other edge back to that line.
        if (masonry && (sa.kind == 0 || sb.kind == 0)) {
            const float rear = Rearmost(A_[0], A_[1]);
            L(C_[1], rear, C_[0], rear);
            if (Behind(A_[0], A_[1], kTol)) L(C_[1], A_[1], C_[1], A_[0]);
            if (Behind(A_[1], A_[0], kTol)) L(C_[0], A_[0], C_[0], A_[1]);
        }
        if (masonry && hasColumn_) {
            // StandardColumnStart may have moved the edge forward to the column's front. If the
            // edge runs beside the column, this line fills the gap back to its seat in the side
            // wall.
            if (sb.kind != 0 && C_[0] - CB_ > kTol && Ahead(A_[0], Bwd(sb.plus, bB_), kTol))
                L(C_[0], Bwd(sb.plus, bB_), C_[0], A_[0]);
            if (sa.kind != 0 && CA_ - C_[1] > kTol && Ahead(A_[1], Bwd(sa.plus, bA_), kTol))
                L(C_[1], Bwd(sa.plus, bA_), C_[1], A_[1]);
        }
        // The line begins here, so only the part between the node and the edges is filled; a line
        // that goes on fills the whole crossing at once further down.
        FillRect(C_[1], MoreForward(A_[0], A_[1]), C_[0], an_);
        return;
    }
    const bool last = k == n - 1;
    EdgeEnd();
    SideWalls();
    sideA_.found = sideB_.found = true;
    SideWallEnd();
    StandardColumnEnd();
    const SideWall& sa = sideA_;
    const SideWall& sb = sideB_;
    // The closing line of the first node, mirrored: it lies at the edge end that is furthest
    // forward.
    if (last && masonry && (sa.kind == 0 || sb.kind == 0)) {
        const float fwd = MoreForward(A_[2], A_[3]);
        L(C_[3], fwd, C_[2], fwd);
        if (Behind(A_[2], A_[3], kTol)) L(C_[2], A_[2], C_[2], A_[3]);
        if (Behind(A_[3], A_[2], kTol)) L(C_[3], A_[3], C_[3], A_[2]);
    }
    if (last && masonry && hasColumn_) {
        if (sb.kind != 0 && Behind(A_[2], Fwd(sb.minus, bB_), kTol) && C_[2] - CB_ > kTol)
            L(C_[2], Fwd(sb.minus, bB_), C_[2], A_[2]);
        if (sa.kind != 0 && Behind(A_[3], Fwd(sa.minus, bA_), kTol) && CA_ - C_[3] > kTol)
            L(C_[3], Fwd(sa.minus, bA_), C_[3], A_[3]);
    }
    if (last) FillRect(C_[3], an_, C_[2], Rearmost(A_[2], A_[3]));
    // Called with the end points trimmed and before MoveOn, which would replace the column at the
    // segment's start.
    Segment();
    if (last) return;
    // The line goes on through the crossing.
    MoveOn();
    Bearings(k);
    // The step in the bearing is drawn only beside a side wall of kind 0; elsewhere the edges run
    // into the side wall and the step is not drawn.
    if (bA_ != bAOld_ && sa.kind == 0) L(C_[7] + bAOld_, A_[3], C_[7] + bA_, A_[3]);
    if (bB_ != bBOld_ && sb.kind == 0) L(C_[6] - bBOld_, A_[2], C_[6] - bB_, A_[2]);
    start();
    // Both sets of points now describe this node: 0 and 1 the stretch ahead, 2 and 3 the one
    // behind. The lines join each edge to its seat in the side walls where the column has moved
    // it.
    if (masonry && hasColumn_) {
        const float pa = Bwd(sideA_.plus, bA_), pb = Bwd(sideB_.plus, bB_);
        if (sideB_.kind != 0 && Behind(A_[0], pb, kTol)) L(C_[0], A_[0], C_[0], pb);
        if (sideA_.kind != 0 && Behind(A_[1], pa, kTol)) L(C_[1], A_[1], C_[1], pa);
        if (Ahead(A_[0], pb, kTol) && C_[0] - CB_ > kTol) L(C_[0], pb, C_[0], A_[0]);
        if (Ahead(A_[1], pa, kTol) && CA_ - C_[1] > kTol) L(C_[1], pa, C_[1], A_[1]);
        const float ma = Fwd(sideA_.minus, bA_), mb = Fwd(sideB_.minus, bB_);
        if (sideB_.kind != 0 && Behind(A_[2], mb, kTol) && C_[2] - CB_ > kTol)
            L(C_[2], A_[2], C_[2], mb);
        if (sideA_.kind != 0 && Behind(A_[3], ma, kTol) && CA_ - C_[3] > kTol)
            L(C_[3], A_[3], C_[3], ma);
        if (sideB_.kind == 0) {
            // Beside a side wall of kind 0 the edge runs through the crossing. Outside the column
            // it is one line to the side wall's forward face; otherwise it falls into two pieces,
            // one before the column's back and one after its front.
            if (C_[2] - CB_ > kTol) {
                L(C_[2], A_[2], C_[2], sideB_.plus);
            } else {
                if (Behind(A_[2], back_, kTol)) L(C_[2], A_[2], C_[2], back_);
                if (Ahead(sideB_.plus, front_, kTol)) L(C_[2], front_, C_[2], sideB_.plus);
            }
        }
        if (sideA_.kind == 0) {
            if (CA_ - C_[3] > kTol) {
                L(C_[3], A_[3], C_[3], sideA_.plus);
            } else {
                if (Behind(A_[3], back_, kTol)) L(C_[3], A_[3], C_[3], back_);
                if (Ahead(sideA_.plus, front_, kTol)) L(C_[3], front_, C_[3], sideA_.plus);
            }
        }
    }
    // Reaches from the start edges ahead to the end edges behind, so it needs the points of both
    // stretches.
    FillRect(C_[1], MoreForward(A_[0], A_[1]), C_[2], Rearmost(A_[2], A_[3]));
}

void WallWalk::TJunction(int k, int n) {
    const bool masonry = kind_ != 0;
    const auto start = [&] {
        EdgeStart();
        // Unlike at a crossing, one side may have no wall. Its points stay on the node, and
        // SideWallStart moves only the side where a wall was found.
        StartAt(an_);
        SideWalls();
        SideWallStart();
        StandardColumnStart();
    };
    const auto startLines = [&] {
        if (!hasColumn_) return;
        const SideWall& sa = sideA_;
        const SideWall& sb = sideB_;
        // On the side without a wall the edge outside the column is drawn from the node to the
        // point where the segment takes it up.
        if (C_[0] - CB_ > kTol && sa.found && !sb.found) L(C_[0], an_, C_[0], A_[0]);
        if (CA_ - C_[1] > kTol && sb.found && !sa.found) L(C_[1], an_, C_[1], A_[1]);
        if (CA_ - C_[1] > kTol && sa.found && masonry && Ahead(A_[1], Bwd(sa.plus, bA_), kTol))
            L(C_[1], A_[1], C_[1], Bwd(sa.plus, bA_));
        if (C_[0] - CB_ > kTol && sb.found && masonry && Ahead(A_[0], Bwd(sb.plus, bB_), kTol))
            L(C_[0], A_[0], C_[0], Bwd(sb.plus, bB_));
    };
    if (k == 0) {
        Bearings(0);
        start();
        startLines();
        // Beside a side wall of kind 0 an edge outside the column is closed by a short line to the
        // column's side face.
        if (hasColumn_) {
            if (sideB_.kind == 0 && C_[0] - CB_ > kTol && sideB_.found) L(CB_, A_[0], C_[0], A_[0]);
            if (sideA_.kind == 0 && CA_ - C_[1] > kTol && sideA_.found) L(C_[1], A_[1], CA_, A_[1]);
        }
        FillRect(C_[1], MoreForward(A_[0], A_[1]), C_[0], an_);
        return;
    }
    EndAt(an_);
    EdgeEnd();
    SideWalls();
    SideWallEnd();
    StandardColumnEnd();
    const bool foundA = sideA_.found, foundB = sideB_.found;
    if (hasColumn_) {
        const float d = t_.tBehindSideWall;
        // The end points mirror startLines: the open side is joined to the node, and the side with
        // a wall of kind 1 or 0 to its seat in that wall when the edge stops behind it.
        if (C_[2] - CB_ > kTol && foundA && !foundB) L(C_[2], an_, C_[2], A_[2]);
        if (CA_ - C_[3] > kTol && foundB && !foundA) L(C_[3], an_, C_[3], A_[3]);
        if (CA_ - C_[3] > kTol && foundA && masonry && Behind(A_[3], Fwd(sideA_.minus, bA_), d))
            L(C_[3], A_[3], C_[3], Fwd(sideA_.minus, bA_));
        if (C_[2] - CB_ > kTol && foundB && masonry && Behind(A_[2], Fwd(sideB_.minus, bB_), d))
            L(C_[2], A_[2], C_[2], Fwd(sideB_.minus, bB_));
    }
    FillRect(C_[3], an_, C_[2], Rearmost(A_[2], A_[3]));
    Segment();
    float ga = 0, gb = 0;
    // A change of thickness can show only on a side without a side wall, so the next wall is
    // looked up only when at least one side is open.
    if (!(foundA && foundB) && NextWall(&ga, &gb)) {
        const bool col = hasColumn_;
        const float endA = t_.tStepsInsideEdges ? ga + bA_ : ga;
        const float endB = t_.tStepsInsideEdges ? gb - bB_ : gb;
        const float sideACheck = t_.tStepOnNodeLine ? C_[3] : C_[7];
        if (!foundA && std::fabs(sideACheck - ga) > kTol) {
            // The step is drawn as far as the column leaves it visible. With CA_ at 2.8, an old
            // edge at 2.7 and a new face at 2.9, the line runs from 2.7 to 2.8 and the rest lies
            // under the column. If both lie outside, or there is no column, it is drawn whole.
            if (!col || (CA_ - C_[3] > kTol && CA_ - ga > kTol)) {
                const float at = t_.tStepOnNodeLine ? an_ : A_[3];
                L(ga + bA_, at, C_[3], at);
            } else if (CA_ - C_[3] > kTol && ga - CA_ > -kTol) {
                L(C_[3], an_, CA_, an_);
            } else if (C_[3] - CA_ > -kTol && CA_ - ga > kTol) {
                L(endA, an_, CA_, an_);
            }
        }
        // The same three cases on side B, where outside the column means greater than CB_.
        if (!foundB && std::fabs(gb - C_[2]) > kTol) {
            if (!col || (C_[2] - CB_ > kTol && gb - CB_ > kTol)) {
                L(C_[2], an_, gb - bB_, an_);
            } else if (C_[2] - CB_ > kTol && CB_ - gb > -kTol) {
                L(CB_, an_, C_[2], an_);
            } else if (CB_ - C_[2] > -kTol && gb - CB_ > kTol) {
                L(CB_, an_, endB, an_);
            }
        }
    }
    if (masonry && hasColumn_) {
        if (sideB_.kind == 0 && C_[2] - CB_ > kTol && foundB) L(CB_, A_[2], C_[2], A_[2]);
        if (sideA_.kind == 0 && CA_ - C_[3] > kTol && foundA) L(C_[3], A_[3], CA_, A_[3]);
    }
    // For the last node the segment and its junction lines are complete, and there is no next
    // stretch to prepare.
    if (k == n - 1) return;
    // The line goes on past the T.
    MoveOn();
    const SideWall oldA = sideA_, oldB = sideB_;
    Bearings(k);
    if (bA_ != bAOld_ && oldA.kind == 0) L(C_[7] + bAOld_, A_[3], C_[7] + bA_, A_[3]);
    if (bB_ != bBOld_ && oldB.kind == 0) L(C_[6] - bBOld_, A_[2], C_[6] - bB_, A_[2]);
    start();
    startLines();
    if (hasColumn_) {
        // With a column, the half behind the node was filled before Segment, so only the half
        // ahead is left.
        FillRect(C_[1], MoreForward(A_[0], A_[1]), C_[0], an_);
    } else {
        const float from = MoreForward(A_[0], A_[1]), to = Rearmost(A_[2], A_[3]);
        // Compared in whole pixels, so an area too thin to show is not filled. The cut is switched
        // off because this branch has no column.
        if (T(C_[1] * scale_) != T(C_[2] * scale_) && T(from * scale_) != T(to * scale_))
            FillRect(C_[1], from, C_[2], to, false);
    }
}

// ---- Beams meeting the wall -------------------------------------------------------------

int WallWalk::BeamEndsAcross(int beamEnds) const {
    // Of two beam ends, one along the wall and one across it, this leaves 1. If both run along the
    // wall the count stays 2.
    const int node = a_.uzel[nodeIndex_].number;
    int along = 0;
    for (int i : index_.beamsAt.At(node)) {
        if (i >= a_.balkaCount) break;
        const PLANBALKA& b = a_.balka[i];
        if ((b.startNode == node || b.endNode == node) && (b.vertical == 1) != t_.alongX) ++along;
    }
    return along > 0 && along < beamEnds ? beamEnds - along : beamEnds;
}

// Gives the first fitting beam from index `from` on, in record order; passing the last index plus
// one finds the next. On failure the beam is left as it was.
bool WallWalk::FindBeam(bool endOnly, NodeBeam* beam, int from) const {
    const int node = a_.uzel[nodeIndex_].number;
    // Only the beams with an end at the node can meet the wall there.
    for (int i : index_.beamsAt.At(node)) {
        if (i < from) continue;
        if (i >= a_.balkaCount) break;
        const PLANBALKA& b = a_.balka[i];
        // Beams across the wall: along X for a wall along Y, along Y for a wall along X.
        const bool across = (b.vertical == 1) == t_.alongX;
        const bool starts = b.startNode == node, ends = b.endNode == node;
        // With endOnly a beam that starts at the node is taken in either direction, but one that
        // ends there must run across the wall. Otherwise the beam must run across in both cases.
        if (endOnly ? !(starts || (ends && across)) : !((starts || ends) && across)) continue;
        beam->index = i;
        beam->b = b.b * 0.001f;
        beam->e = b.e * 0.001f;
        beam->aS = b.aStart * 0.001f;
        beam->aE = b.aEnd * 0.001f;
        const float half = beam->b / 2;
        // As for side walls, the offset is added without regard to the walking direction.
        beam->front = an_ + t_.forward * half + beam->e;
        beam->back = an_ - t_.forward * half + beam->e;
        // On which side of the wall the beam lies, from its far end against the node.
        const float farX = starts ? b.x2 : b.x1, farY = starts ? b.y2 : b.y1;
        const PLANUZEL& u = a_.uzel[nodeIndex_];
        // Side B is south along X and east along Y. For a wall along X with its node at y = 4, a
        // beam whose far end is at y = 1 lies on side B.
        beam->sideB = t_.alongX ? farY < u.y : farX > u.x;
        return true;
    }
    return false;
}

void WallWalk::BeamDepth(NodeBeam& beam) const {
    // A bearing given in the record, from a tenth of a millimetre up, is kept; only a missing one
    // is worked out.
    if (beam.aS >= 0.0001f) return;
    const PLANBALKA& p = a_.balka[beam.index];
    const float wall = line_.thickness * 0.001f;
    // Only the beam records through the beam's start node can hold the span.
    for (int r : index_.armsAt.At(p.startNode)) {
        if (r >= a_.armCount) break;
        const BALKAARM& arm = a_.arms[r];
        if (!arm.nodeList) continue;
        for (int j = 0; j + 1 < arm.nodeCount; ++j) {
            // The span must be two neighbours in the list, in the beam's own direction; a reversed
            // pair does not match and leaves the bearing at its old value.
            if (arm.nodeList[j] != p.startNode || arm.nodeList[j + 1] != p.endNode) continue;
            // The bearing cannot exceed the wall: on a wall 0.30 thick a kind other than 0 gives
            // 0.38, cut to 0.30, while kind 0 keeps 0.25. If a later record holds the same span,
            // its value replaces this one.
            beam.aS = beam.aE = arm.beamKind == 0 ? 0.25f : 0.38f;
            if (wall < beam.aS) beam.aS = beam.aE = wall;
            break;
        }
    }
}

// 1 when a beam runs on over the node (or two beams end there on a wall thinner than twice the
// bearing), 0 when beams only end or start there.
int WallWalk::ClassifyBeams(float aS) const {
    const int node = a_.uzel[nodeIndex_].number;
    bool inner = false, first = false, last = false;
    for (int r : index_.armsAt.At(node)) {
        if (r >= a_.armCount) break;
        const BALKAARM& arm = a_.arms[r];
        if (!arm.nodeList || arm.nodeCount == 0) continue;
        for (int j = 0; j < arm.nodeCount; ++j) {
            if (arm.nodeList[j] != node) continue;
            // The first place is tested before the last, so a list of a single node counts as a
            // start.
            if (j == 0) {
                first = true;
            } else if (j == arm.nodeCount - 1) {
                last = true;
            } else {
                inner = true;
            }
        }
    }
    if (inner) return 1;
    // With a bearing of 0.25 two beams need 0.50: on a wall of 0.38 they leave no gap and count as
    // one running over, while on a wall of 0.51 they are drawn as two ends.
    if (first && last && line_.thickness * 0.001f < 2 * aS) return 1;
    return 0;
}

void WallWalk::WallEndUnderBeam(int k, int n, const NodeBeam& beam) {
    const bool masonry = kind_ != 0;
    const float Bf = beam.front, Bb = beam.back;
    if (k == 0) {
        Bearings(0);
        EdgeStart();
        // On the beam's side the wall starts ahead of the beam, and on the other side at the
        // beam's rear face, because the beam covers only its bearing.
        if (beam.sideB) {
            A_[5] = A_[1] = Bb;
            A_[4] = A_[0] = Bf;
        } else {
            A_[4] = A_[0] = Bb;
            A_[5] = A_[1] = Bf;
        }
        ColumnFaces(false, true, kTol);
        // The edge on the beam's side and the other one, the beam's end across the wall, the
        // column's side face away from the beam, and the across direction towards the beam.
        const int own = beam.sideB ? 0 : 1, other = beam.sideB ? 1 : 0;
        // The beam's end is measured from the wall's face on its own side: with face B at 3.2 and
        // a bearing of 0.25 it lies at 2.95.
        const float end = beam.sideB ? C_[4] - beam.aS : C_[5] + beam.aE;
        const float farFace = beam.sideB ? CA_ : CB_;
        // The sign lets one set of comparisons serve both sides: a positive s * (p - q) means that
        // p lies nearer the beam than q.
        const float s = beam.sideB ? 1.0f : -1.0f;
        if (!hasColumn_) {
            // What is filled is the wall top the beam leaves open, between the opposite edge and
            // the beam's end.
            FillRect(C_[other], A_[other], end, A_[own], false);
            if (masonry) {
                L(C_[own], A_[own], end, A_[own]);
                L(end, A_[own], end, A_[other]);
            }
            return;
        }
        if (masonry) {
            if (Ahead(A_[own], front_, kTol)) L(end, Bf, C_[own], Bf);
            // If the beam stops short of the column's far face, its end line crosses the column
            // and is drawn as the pieces in front of it and behind it.
            if (s * (end - farFace) > kTol) {
                L(end, A_[own], end, front_);
                if (Behind(Bb, back_, kTol)) L(end, back_, end, Bb);
            } else {
                L(end, Bb, end, A_[own]);
            }
        }
        // When the beam's end reaches the column's far face one rectangle is enough; otherwise the
        // open top is made up of the parts in front of, beside and behind the column.
        if (s * (farFace - end) > -kTol) {
            FillRect(C_[other], A_[own], end, Bb);
        } else {
            if (Ahead(A_[own], front_, kTol)) FillRect(C_[other], A_[own], end, front_);
            if (s * (farFace - C_[other]) > kTol) FillRect(C_[other], front_, farFace, Bb);
            if (Behind(Bb, back_, kTol)) FillRect(farFace, back_, end, Bb);
        }
        return;
    }
    if (k != n - 1) return ByWallCount(k, n);  // a wall end inside the line: no end here
    // At the line's last node the wall stops at the beam's rear face on the beam's side and
    // reaches the front face on the other.
    if (beam.sideB) {
        A_[6] = A_[2] = Bb;
        A_[7] = A_[3] = Bf;
    } else {
        A_[7] = A_[3] = Bb;
        A_[6] = A_[2] = Bf;
    }
    EdgeEnd();
    ColumnFaces(true, true, kTol);
    EndUnderBeamLinesAndFill(beam, true);
    Segment();
}

// The wall's end under the beam's end: the line of the beam's end on the wall (set back from
// the far face by the bearing) and the uncovered wall top beside it.
void WallWalk::EndUnderBeamLinesAndFill(const NodeBeam& beam, bool lines) {
    if (lines && kind_ != 0) {
        if (beam.sideB) {
            const float ae = C_[6] - beam.aS;
            if (hasColumn_) {
                // The line goes from the edge on side B towards side A, hence mode 1; the beam
                // from the other side uses mode 0.
                LAcrossCut(C_[2], ae, A_[2], 1);
                // The same line is cut from both ends, once going backward and once forward, so
                // that a column in its middle leaves a piece on either side.
                LAlongCut(ae, Fwd(A_[2], beam.b), A_[2], 2);
                LAlongCut(ae, A_[2], Fwd(A_[2], beam.b), 3);
            } else {
                L(C_[2], A_[2], ae, A_[2]);
                L(ae, A_[2], ae, A_[3]);
            }
        } else {
            const float aw = C_[7] + beam.aE;
            LAcrossCut(C_[3], aw, A_[3], 0);
            LAlongCut(aw, Fwd(A_[3], beam.b), A_[3], 2);
            // Without a column the line above is already whole, and this one would only repeat it.
            if (hasColumn_) LAlongCut(aw, A_[3], Fwd(A_[3], beam.b), 3);
        }
    }
    if (beam.sideB && !hasColumn_) {
        FillRect(C_[3], A_[3], C_[6] - beam.aS, A_[2], false);
        return;
    }
    EndUnderBeamPolygon(beam);
}

// The open wall top is a strip beside the beam's end. When the beam's rear face lies ahead of the
// rearmost edge, a strip across the full width behind the beam is added, giving an L of six
// corners instead of a rectangle of four.
void WallWalk::EndUnderBeamPolygon(const NodeBeam& beam) {
    const float Bf = beam.front, Bb = beam.back;
    const float rear = Rearmost(A_[2], A_[3]);
    std::vector<std::pair<float, float>> p;
    if (beam.sideB) {
        const float ae = C_[6] - beam.aS;
        p = {{C_[3], Bf}, {ae, Bf}, {ae, Bb}};
        if (Ahead(Bb, rear, 0)) {
            p.insert(p.end(), {{C_[2], Bb}, {C_[2], rear}, {C_[3], rear}});
        } else {
            p.push_back({C_[3], Bb});
        }
    } else {
        const float aw = C_[7] + beam.aE;
        p = {{aw, Bf}, {C_[2], Bf}};
        if (Ahead(Bb, rear, 0)) {
            p.insert(p.end(), {{C_[2], rear}, {C_[3], rear}, {C_[3], Bb}});
        } else {
            p.push_back({C_[2], Bb});
        }
        p.push_back({aw, Bb});
    }
    FillPolygon(p);
}

void WallWalk::OneBeamAtNode(int k, int n, const NodeBeam& beam) {
    const bool masonry = kind_ != 0;
    const bool rect = hasColumn_ && !round_;
    const float Bf = beam.front, Bb = beam.back;
    const bool last = k == n - 1;
    // The side opposite the beam may carry a wall, whose face then sets where that side of the
    // segment stops.
    SideWalls();
    if (k > 0) {
        if (beam.sideB) {
            // The segment ends behind the beam on the beam's side; on the other side it runs to
            // the side wall's rear face, or to the node if there is none.
            A_[6] = A_[2] = Bb;
            A_[7] = A_[3] = sideA_.found ? sideA_.minus : an_;
        } else {
            A_[7] = A_[3] = Bb;
            A_[6] = A_[2] = sideB_.found ? sideB_.minus : an_;
        }
        EdgeEnd();
        if (rect) {
            // The side the beam lies on (its edge and face) and the other.
            const int bEdge = beam.sideB ? 2 : 3, bFace = beam.sideB ? 6 : 7;
            const int oEdge = beam.sideB ? 3 : 2, oFace = beam.sideB ? 7 : 6;
            const auto inside = [&](int i) {
                return i == 7 || i == 3 ? C_[i] - CA_ > -kTol : C_[i] - CB_ < kTol;
            };
            // The edges are drawn back only when the beam's rear face itself reaches past the
            // column's back; a beam that stops earlier already sets their place.
            const bool pastBack = Ahead(Bb, back_, kTol);
            if (inside(oFace) && Ahead(A_[oFace], back_, kTol)) A_[oFace] = back_;
            const bool otherOutside = beam.sideB ? C_[oEdge] - CB_ > kTol : CA_ - C_[oEdge] > kTol;
            if (Ahead(A_[oEdge], back_, kTol) && pastBack && otherOutside) A_[oEdge] = back_;
            if (Ahead(A_[bEdge], back_, kTol) && pastBack) A_[bEdge] = back_;
            if (inside(bFace) && Ahead(A_[bFace], back_, kTol)) A_[bFace] = back_;
        } else if (hasColumn_) {
            Trim(true);
        }
        float ga = 0, gb = 0;
        // The line ends here but another wall carries on, so the outline of the bearing is joined
        // to that wall's faces.
        if (last && NextWall(&ga, &gb)) {
            EndUnderBeamPolygon(beam);
            if (!hasColumn_) {
                if (beam.sideB) {
                    // The line of the beam's end is laid out from whichever wall's face B lies
                    // further in: faces at 3.2 and 3.1 with a bearing of 0.25 give 2.85, not 2.95.
                    const float l = std::min(C_[6] - beam.aS, gb - beam.aS);
                    L(C_[2], A_[2], l, A_[2]);
                    L(l, A_[2], l, Bf);
                    L(l, Bf, gb - bB_, Bf);
                    if (std::fabs(C_[7] - ga) > kTol) L(C_[7], A_[7], ga, A_[7]);
                } else {
                    const float l = std::max(C_[7] + beam.aE, ga + beam.aE);
                    L(C_[3], A_[3], l, A_[3]);
                    L(l, A_[3], l, Bf);
                    L(l, Bf, ga + bA_, Bf);
                    if (std::fabs(C_[6] - gb) > kTol) L(C_[6], A_[6], gb, A_[6]);
                }
            }
        } else if (!last) {
            if (masonry && hasColumn_) {
                if (beam.sideB && Behind(A_[2], Bb, kTol) && C_[2] - CB_ > kTol)
                    L(C_[2], Bb, C_[2], A_[2]);
                if (!beam.sideB && Behind(A_[3], Bb, kTol) && CA_ - C_[3] > kTol)
                    L(C_[3], Bb, C_[3], A_[3]);
            }
            // Uses the end points of the stretch behind the node, so it comes after their trimming
            // and before the start points are set.
            EndUnderBeamPolygon(beam);
        }
        Segment();
    }
    if (last) return;
    MoveOn();
    if (beam.sideB) {
        // Ahead of the node the beam's side starts at the beam's front, so the stretch between the
        // two segments is the beam's own width.
        A_[4] = A_[0] = Bf;
        A_[5] = A_[1] = sideA_.found ? sideA_.plus : an_;
    } else {
        A_[5] = A_[1] = Bf;
        A_[4] = A_[0] = sideB_.found ? sideB_.plus : an_;
    }
    // The bearings of the next stretch are looked up after Segment and before EdgeStart, which
    // places the edges with them.
    Bearings(k);
    EdgeStart();
    if (rect) {
        const int bEdge = beam.sideB ? 0 : 1, bFace = beam.sideB ? 4 : 5;
        const int oEdge = beam.sideB ? 1 : 0, oFace = beam.sideB ? 5 : 4;
        const auto inside = [&](int i) {
            return i == 5 || i == 1 ? C_[i] - CA_ > -kTol : C_[i] - CB_ < kTol;
        };
        if (inside(oFace) && Behind(A_[oFace], front_, kTol)) A_[oFace] = front_;
        const bool otherOutside = beam.sideB ? C_[oEdge] - CB_ > kTol : CA_ - C_[oEdge] > kTol;
        if (Behind(A_[oEdge], front_, kTol) && otherOutside) A_[oEdge] = front_;
        if (inside(bFace) && Behind(A_[bFace], front_, kTol)) A_[bFace] = front_;
        if (Behind(A_[bEdge], front_, kTol) && Behind(Bf, front_, kTol)) A_[bEdge] = front_;
    } else if (hasColumn_) {
        Trim(false);
    }
    // At the first node there is no stretch behind, so the end points used below would not belong
    // to this junction.
    if (k == 0) return;
    // The beam bears on an inner node of the wall.
    if (beam.sideB) {
        // Covers the wall top beside the beam's end, from the start ahead of the beam (point 0)
        // back to the end behind it (point 2).
        FillRect(C_[1], A_[0], C_[4] - beam.aS, A_[2]);
        if (masonry) {
            const float ae = C_[6] - beam.aS;
            // The bearing is outlined on three sides: its rear, its end and its front. The end
            // line is cut from both directions so that a column leaves a piece on either side.
            LAcrossCut(C_[2], ae, A_[2], 1);
            LAlongCut(ae, A_[0], A_[2], 2);
            if (hasColumn_) LAlongCut(ae, A_[2], A_[0], 3);
            LAcrossCut(C_[2], ae, A_[0], 1);
        }
    } else {
        FillRect(C_[0], A_[1], C_[5] + beam.aE, A_[3]);
        if (masonry) {
            const float aw = C_[7] + beam.aE;
            LAcrossCut(C_[3], aw, A_[3], 0);
            LAlongCut(aw, A_[1], A_[3], 2);
            if (hasColumn_) LAlongCut(aw, A_[3], A_[1], 3);
            LAcrossCut(C_[3], aw, A_[1], 0);
        }
    }
}

// The beam passes over the wall, so the wall is interrupted: one segment stops at the beam's rear
// face and the next starts at its front face. The stretch under the beam gets no fill.
void WallWalk::ContinuousBeam(int k, int n, const NodeBeam& beam) {
    const bool masonry = kind_ != 0;
    if (k > 0) {
        EndAt(beam.back);
        EdgeEnd();
        ColumnFaces(true, true, 0);
        Segment();
        // The ends of the interrupted wall are closed by a line from edge to edge; with a column
        // here none is drawn.
        if (!hasColumn_ && masonry) L(C_[3], A_[3], C_[2], A_[2]);
    }
    if (k == n - 1) return;
    MoveOn();
    Bearings(k);
    EdgeStart();
    StartAt(beam.front);
    ColumnFaces(false, false, 0);
    if (!hasColumn_ && masonry) L(C_[0], A_[0], C_[1], A_[1]);
}

// `west` is the beam on side A and `east` the one on side B, also for a wall along X, where they
// lie north and south. What shows between their ends is the open wall top.
void WallWalk::TwoBeamsEnding(int k, int n, const NodeBeam& first) {
    NodeBeam west = first, east = first;
    NodeBeam second;
    // The search goes on after the first beam's record; if there is no second one the node is
    // drawn by its walls alone.
    if (!FindBeam(false, &second, first.index + 1)) return ByWallCount(k, n);
    BeamDepth(second);
    if (first.sideB) {
        west = second;
    } else {
        east = second;
    }
    const bool masonry = kind_ != 0;
    const float Wf = west.front, Wb = west.back, Ef = east.front, Eb = east.back;
    const float bW = west.b, bE = east.b;
    // On a wall from 2.80 to 3.31 with bearings of 0.25 the beams end at 3.05 and 3.06, which
    // leaves a gap of 0.01 m between them.
    const float wEnd = C_[5] + west.aE, eEnd = C_[4] - east.aS;
    using Poly = std::vector<std::pair<float, float>>;
    if (k == 0) {
        A_[5] = A_[1] = Wf;
        A_[4] = A_[0] = Ef;
        Bearings(0);
        EdgeStart();
        ColumnFaces(false, false, 0);
        // Beams that meet or overlap leave no open top to fill.
        if (wEnd < eEnd) {
            Poly p;
            if (!Behind(A_[0], A_[1], 0)) {
                p.push_back({C_[1], A_[0]});
                if (Behind(Ef, A_[0], 0)) p.insert(p.end(), {{C_[0], A_[0]}, {C_[0], Ef}});
            } else {
                p.push_back(Behind(Wf, A_[1], 0) ? std::pair{C_[1], A_[1]}
                                                 : std::pair{wEnd, A_[1]});
                p.insert(p.end(), {{C_[0], A_[1]}, {C_[0], Ef}});
            }
            p.insert(p.end(), {{eEnd, Ef}, {eEnd, Eb}});
            // When the beams' rear faces do not line up, the outline steps from one to the other
            // on the node line.
            if (std::fabs(Wb - Eb) > kTol) p.insert(p.end(), {{cn_, Eb}, {cn_, Wb}});
            p.push_back({wEnd, Wb});
            if (!(!Behind(Wf, A_[1], 0) && Ahead(A_[1], A_[0], 0)))
                p.insert(p.end(), {{wEnd, Wf}, {C_[1], Wf}});
            FillPolygon(p);
        }
        if (masonry && !hasColumn_) {
            L(C_[1], A_[5], wEnd, A_[5]);
            L(wEnd, A_[5], wEnd, Bwd(A_[1], bW));
            L(C_[0], A_[4], eEnd, A_[4]);
            L(eEnd, A_[4], eEnd, Bwd(A_[0], bE));
            if (std::fabs(Wb - Eb) > kTol) L(cn_, Bwd(A_[1], bW), cn_, Bwd(A_[0], bE));
        }
        return;
    }
    // Each side of the wall stops at the rear face of its own beam, so the two sides may end at
    // different places.
    A_[6] = A_[2] = Eb;
    A_[7] = A_[3] = Wb;
    EdgeEnd();
    ColumnFaces(true, true, 0);
    // Must come before the start points are replaced below, as those still describe the start of
    // this segment.
    Segment();
    MoveOn();
    A_[4] = A_[0] = Ef;
    A_[5] = A_[1] = Wf;
    EdgeStart();
    ColumnFaces(false, true, 0);
    const bool last = k == n - 1;
    Poly p;
    // The outline is built from the points of both stretches. Where one front or rear face lies
    // behind the other, extra corners follow the step instead of cutting across it.
    p.push_back(Behind(A_[1], A_[0], 0) ? std::pair{C_[1], A_[0]} : std::pair{wEnd, A_[1]});
    if (Behind(A_[0], A_[1], 0)) {
        if (last) {
            p.insert(p.end(), {{cn_, A_[1]}, {cn_, A_[0]}});
        } else {
            p.insert(p.end(), {{C_[0], A_[1]}, {C_[0], A_[0]}});
        }
    }
    p.insert(p.end(), {{eEnd, A_[0]}, {eEnd, A_[2]}});
    if (Behind(A_[3], A_[2], 0)) p.insert(p.end(), {{C_[2], A_[2]}, {C_[2], A_[3]}});
    if (Behind(A_[2], A_[3], 0)) p.insert(p.end(), {{C_[3], A_[2]}, {C_[3], A_[3]}});
    p.push_back({wEnd, A_[3]});
    if (Behind(A_[1], A_[0], 0)) p.insert(p.end(), {{wEnd, A_[1]}, {C_[3], A_[1]}});
    FillPolygon(p);
    if (masonry) {
        // Each beam end is outlined on its rear, its front and its end, with the line along the
        // wall cut from both directions when a column stands in it.
        LAcrossCut(C_[1], wEnd, A_[3], 0);
        LAcrossCut(C_[1], wEnd, A_[1], 0);
        LAlongCut(wEnd, A_[1], A_[3], 2);
        if (hasColumn_) LAlongCut(wEnd, A_[3], A_[1], 3);
        LAcrossCut(C_[0], eEnd, A_[2], 1);
        LAcrossCut(C_[0], eEnd, A_[0], 1);
        LAlongCut(eEnd, A_[0], A_[2], 2);
        if (hasColumn_) LAlongCut(eEnd, A_[2], A_[0], 3);
    }
    if (!last) {
        // The junction above was drawn with the bearings of the stretch behind; the start edges
        // are now placed again with those of the next one.
        Bearings(k);
        EdgeStart();
    }
}

void DrawLine(const WallTraits& t, Dc* dc, float scale, int x0, int y0, int line, float x[8],
              float v[8], const PlanArrays& a, const NodeLookup& nodes, const ColumnIndex& columns,
              const PlanIndex& index, int pass) {
    // A line number out of range, or a line without nodes, draws nothing.
    if (line < 0 || line >= a.lineCount) return;
    const STENALINE& l = a.lines[line];
    if (!l.nodes || l.nodeCount == 0) return;
    WallWalk(t, dc, scale, x0, y0, l, x, v, a, nodes, columns, index, pass).Run();
}

}  // namespace

// The caller fills x[4] to x[7] with the faces of the wall; the walk derives the edges from them
// and sets the v values itself. The indices are built anew for each call, so a whole floor is
// better drawn through DrawPlanSteny, which shares them.
void DrawStenaLineV(Dc* dc, float scale, int x0, int y0, int line, float x[8], float v[8],
                    const PlanArrays& a, int pass) {
    const NodeLookup nodes(a.uzel, a.uzelCount);
    DrawLine(kAlongY, dc, scale, x0, y0, line, x, v, a, nodes, MakeColumnIndex(a),
             PlanIndex(a, kWallParts), pass);
}

// The counterpart along X: here v[4] to v[7] hold the faces on entry, and the walk sets the x
// values.
void DrawStenaLineH(Dc* dc, float scale, int x0, int y0, int line, float x[8], float v[8],
                    const PlanArrays& a, int pass) {
    const NodeLookup nodes(a.uzel, a.uzelCount);
    DrawLine(kAlongX, dc, scale, x0, y0, line, x, v, a, nodes, MakeColumnIndex(a),
             PlanIndex(a, kWallParts), pass);
}

void DrawPlanSteny(Dc* dc, float scale, int x0, int y0, const PlanArrays& a) {
    SetDxfLayer(LAYER_BETON);
    const NodeLookup nodes(a.uzel, a.uzelCount);
    const ColumnIndex columns = MakeColumnIndex(a);
    const PlanIndex index(a, kWallParts);
    const float H = gDraw.plan.planH;
    // The fills of every line are done before the first junction line, so that the pattern of a
    // later wall does not cover the lines of an earlier one.
    for (int pass = 0; pass < 2; ++pass) {
        float x[8] = {}, v[8] = {};
        for (int i = 0; i < a.lineCount; ++i) {
            const STENALINE& l = a.lines[i];
            if (!l.nodes || l.nodeCount == 0) continue;  // a wall row that was not traced
            const int first = nodes.Find(l.nodes[0]);
            // The input preparation puts every wall node on the plan; without it the layer stops.
            if (first < 0) return;
            const float x1 = a.uzel[first].x, v1 = H - a.uzel[first].y;
            const int iF = nodes.Find(l.nodeStart), iL = nodes.Find(l.nodeEnd);
            // Still in millimetres; the division by 1000 below brings them to plan metres.
            const float half = l.thickness / 2, e = l.offset;
            // The centre line lies `offset` to the right of the direction the line was entered.
            if (l.vertical == 1) {
                // To the right is east when the line was entered northward and west when
                // southward. With a thickness of 400 and an offset of 50 the faces lie 0.25 east
                // and 0.15 west of the node line, or 0.15 east and 0.25 west. If an end node is
                // missing, northward is assumed.
                const bool southward = iF >= 0 && iL >= 0 && a.uzel[iF].y > a.uzel[iL].y;
                const float east = x1 + (southward ? half - e : half + e) / 1000;
                const float west = x1 - (southward ? half + e : half - e) / 1000;
                x[4] = x[6] = east;
                x[5] = x[7] = west;
                DrawLine(kAlongY, dc, scale, x0, y0, i, x, v, a, nodes, columns, index, pass);
            } else {
                // To the right is south when the line was entered eastward and north when
                // westward; v grows south, so the south face is the larger value.
                const bool westward = iF >= 0 && iL >= 0 && a.uzel[iF].x > a.uzel[iL].x;
                const float south = v1 + (westward ? half - e : half + e) / 1000;
                const float north = v1 - (westward ? half + e : half - e) / 1000;
                // Sets the across coordinate of the four face points; the walk finds the along
                // coordinates node by node.
                v[4] = v[6] = south;
                v[5] = v[7] = north;
                DrawLine(kAlongX, dc, scale, x0, y0, i, x, v, a, nodes, columns, index, pass);
            }
        }
    }
}
