// The beams of the floor plan: faces, end lines, marks and the hidden faces at beam crossings.
#include "documents/plans/plan_beams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>
#include <unordered_map>

#include "documents/plans/plan_index.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"

namespace {

// Faces of a member of width w and offset o (mm) met at a node: along Y its west and east face
// (plan X), along X its north and south face (v).
float WestFace(float xn, float w, float o) { return xn - (w / 2 - o) / 1000; }
// A positive offset moves both faces the same way: east in X, and south in v, which grows
// downward. At xn = 6 with w = 300 and o = 50 the west face is 6 - 0.1 = 5.9 and the east face 6 +
// 0.2 = 6.2.
float EastFace(float xn, float w, float o) { return xn + (w / 2 + o) / 1000; }
float NorthFace(float vn, float w, float o) { return vn - (w / 2 - o) / 1000; }
float SouthFace(float vn, float w, float o) { return vn + (w / 2 + o) / 1000; }

bool Near(float a, float b) { return std::fabs(a - b) < kPlanTolerance; }

// Whether the piece along the line through the point (x, y) has an end there and its other end on
// the side of the mode.
bool MatchAlong(const PLANBALKA& b, bool alongY, float x, float y, int mode) {
    if ((b.vertical == 1) != alongY) return false;
    // Across the line: the piece lies on the line through the point.
    if (!Near(alongY ? b.x1 : b.y1, alongY ? x : y)) return false;
    const float at = alongY ? y : x;
    const float a1 = alongY ? b.y1 : b.x1;
    const float a2 = alongY ? b.y2 : b.x2;
    const bool atStart = Near(a1, at);
    if (!atStart && !Near(a2, at)) return false;
    const float other = atStart ? a2 : a1;
    // Mode 0: the other end to the west (along X) or north (along Y); else east or south.
    const bool side =
        mode == 0 ? (alongY ? other > at : other < at) : (alongY ? other < at : other > at);
    if (!side) return false;
    // Mode 2 looks to the same side as mode 1, east or south, and also wants the far end on the
    // line, so a piece that drifts off it is refused as a continuation.
    return mode != 2 || Near(alongY ? b.x2 : b.y2, alongY ? x : y);
}

// Returns the first match and writes width and offset only then; callers must not read them after
// false. The index path puts fewer candidates to the same test, and the check against count keeps
// an index built over more beams within the given array.
bool FindAlong(bool alongY, float x, float y, const PLANBALKA* beams, int count, int mode,
               float* width, float* offset, const PlanIndex* index) {
    const auto take = [&](int i) {
        if (!MatchAlong(beams[i], alongY, x, y, mode)) return false;
        *width = beams[i].b;
        *offset = beams[i].e;
        return true;
    };
    if (index) {
        // Only the beams with an end at the point can match.
        std::vector<int> near;
        index->beamEnds[alongY ? 1 : 0].Near(alongY ? x : y, alongY ? y : x, near);
        for (int i : near)
            if (i < count && take(i)) return true;
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (take(i)) return true;
    return false;
}

// The beam rules at one end of a span (`end` 0 its start, 1 its end): the faces of the beams that
// meet it there. Face A lies north of a beam along X and east of one along Y; the pieces crossing
// the node on face A's side and on face B's side set the end points of the faces to their own
// face toward the span or away from it, and a piece continuing the beam closes a step to its
// narrower faces.
void BeamRulesAt(const PLANUZEL& n, bool vertical, int end, BalkaPoints& p, const PlanArrays& a,
                 const PlanIndex& index) {
    // Points 0 to 3 belong to the start and 4 to 7 to the end. On face A the main point comes
    // before its step point (0, 1), on face B the step point comes first (2, 3). DrawFace runs
    // 1-0-4-5 and 2-3-7-6, so a step shows when a pair differs.
    const int A = end == 0 ? 0 : 4;  // the points of face A at this end; face B's are A + 2
    const int B = A + 2;
    float* along = vertical ? p.V : p.X;
    float* across = vertical ? p.X : p.V;
    const float xn = n.x;
    const float vn = gDraw.plan.planH - n.y;
    // With just this beam and one crossing piece at the node, the outer face has to run on to the
    // far side of the crossing piece to close the corner. At xn = 0 a crossing piece 300 wide with
    // no offset starts the near face of an eastward beam at 0.15 and the outer one at -0.15.
    const bool two = n.beamEnds == 2;
    // The face of a crossing piece toward the span and away from it.
    const auto face = [&](bool toward, float w, float o) {
        const bool first = toward == (end == 0);  // east (along X) or north (along Y)
        if (!vertical) return first ? EastFace(xn, w, o) : WestFace(xn, w, o);
        return first ? NorthFace(vn, w, o) : SouthFace(vn, w, o);
    };
    const auto crossing = [&](bool sideA, float* w, float* o) {
        return vertical
                   ? FindBalkaAlongX(n.x, n.y, a.balka, a.balkaCount, sideA ? 1 : 0, w, o, &index)
                   : FindBalkaAlongY(n.x, n.y, a.balka, a.balkaCount, sideA ? 0 : 1, w, o, &index);
    };
    bool found[2] = {false, false};  // face A's side, face B's side
    // Along X the northern piece is taken first, along Y the western one.
    for (const bool sideA : {!vertical, vertical}) {
        float w, o;
        if (!crossing(sideA, &w, &o)) continue;
        found[sideA ? 0 : 1] = true;
        const int near = sideA ? A : B;
        const int far = sideA ? B : A;
        along[near] = along[near + 1] = face(true, w, o);
        if (two) along[far] = along[far + 1] = face(false, w, o);
    }
    float w, o;
    const bool continued =
        vertical ? FindBalkaAlongY(n.x, n.y, a.balka, a.balkaCount, 2, &w, &o, &index)
                 : FindBalkaAlongX(n.x, n.y, a.balka, a.balkaCount, 2, &w, &o, &index);
    if (!continued) return;
    // Where no piece crosses on that side, the step point moves inward to the narrower of the two
    // faces. For a beam along X the north face is the smaller v, so max picks the inner one: a 400
    // beam and a 300 continuation at vn = 2 give 1.80 and 1.85, the step point takes 1.85 and the
    // main point stays. A wider continuation changes nothing.
    if (!found[0]) {
        const float f = vertical ? EastFace(xn, w, o) : NorthFace(vn, w, o);
        across[A + 1] = vertical ? std::min(across[A + 1], f) : std::max(across[A + 1], f);
    }
    if (!found[1]) {
        const float f = vertical ? WestFace(xn, w, o) : SouthFace(vn, w, o);
        across[B] = vertical ? std::max(across[B], f) : std::min(across[B], f);
    }
}

// One wall met at the node; false when no further wall of the node is to be visited.
bool WallRule(const BalkaSpanEnd& at, const PLANUZEL& n, const PLANSTENA& wall, float gx, float gy,
              BalkaPoints& p) {
    // F is the wall's face toward the span and K the one away from it. A wall on one side of the
    // beam trims the face on that side, and only toward the span, so a deeper cut made earlier by
    // a beam stays. For a wall 200 thick without offset at xS = 3, F is 3.1 and K is 2.9.
    float* X = p.X;
    float* V = p.V;
    const float t = wall.h;
    const float o = wall.e;
    const bool oneAndOne = n.beamEnds == 1 && n.wallEnds == 1;
    if (!at.vertical) {
        // A wall in line with the beam cuts nothing. At a node with three beam ends it also ends
        // the visits, so walls after it are not applied.
        if (wall.vertical != 1) return n.beamEnds != 3;
        const bool south = gy < n.y;
        if (at.end == 0) {
            const float F = at.xS + (t / 2 + o) / 1000;
            if (south) {
                if (X[2] < F) X[2] = F, V[2] = V[3];
                if (X[3] < F) X[3] = F;
            } else {
                if (X[0] < F) X[0] = F;
                if (X[1] < F) X[1] = F, V[1] = V[0];
            }
            // One beam and one wall form a corner: the face opposite the wall runs on to the
            // wall's outer face and loses its step. K is assigned without a comparison, whatever
            // the point held before.
            if (oneAndOne) {
                const float K = at.xS - (t / 2 - o) / 1000;
                if (south) {
                    X[0] = X[1] = K, V[1] = V[0];
                } else {
                    X[2] = X[3] = K, V[2] = V[3];
                }
            }
        } else {
            const float F = at.xE - (t / 2 - o) / 1000;
            if (south) {
                if (X[6] > F) X[6] = F, V[6] = V[7];
                if (X[7] > F) X[7] = F;
            } else {
                if (X[4] > F) X[4] = F;
                if (X[5] > F) X[5] = F, V[5] = V[4];
            }
            if (oneAndOne) {
                const float K = at.xE + (t / 2 + o) / 1000;
                if (south) {
                    X[4] = X[5] = K, V[5] = V[4];
                } else {
                    X[6] = X[7] = K, V[6] = V[7];
                }
            }
        }
        return true;
    }
    if (wall.vertical == 1) return true;
    const bool west = gx < n.x;
    if (at.end == 0) {
        // The same rules turned: the start is the southern end, so the span lies toward smaller v,
        // and trimming means lowering V here and raising it at the other end.
        const float F = at.vS - (t / 2 - o) / 1000;
        if (west) {
            if (V[2] > F) V[2] = F, X[2] = X[3];
            if (V[3] > F) V[3] = F;
        } else {
            if (V[0] > F) V[0] = F;
            if (V[1] > F) V[1] = F, X[1] = X[0];
        }
        if (oneAndOne) {
            const float K = at.vS + (t / 2 + o) / 1000;
            if (west) {
                V[0] = V[1] = K, X[1] = X[0];
            } else {
                V[2] = V[3] = K, X[2] = X[3];
            }
        }
    } else {
        const float F = at.vE + (t / 2 + o) / 1000;
        if (west) {
            if (V[6] < F) V[6] = F, X[6] = X[7];
            if (V[7] < F) V[7] = F;
        } else {
            if (V[4] < F) V[4] = F;
            if (V[5] < F) V[5] = F, X[5] = X[4];
        }
        if (oneAndOne) {
            const float K = at.vE - (t / 2 - o) / 1000;
            if (west) {
                V[4] = V[5] = K, X[5] = X[4];
            } else {
                V[6] = V[7] = K, X[6] = X[7];
            }
        }
    }
    return true;
}

// All in plan metres with v growing south, so W < Ea and N < So for a column with positive sizes.
// The four limits also bound a round column, as the square around its circle.
struct ColumnFaces {
    float cx, cv;
    float W, Ea, N, So;
    float r;  // round column: the radius; 0 for a rectangular one
};

void RectColumnRules(const BalkaSpanEnd& at, const ColumnFaces& c, BalkaPoints& p) {
    float* X = p.X;
    float* V = p.V;
    const float W = c.W, Ea = c.Ea, N = c.N, So = c.So;
    const auto inV = [&](float v) { return N <= v && v <= So; };
    const auto inX = [&](float x) { return W <= x && x <= Ea; };
    if (!at.vertical && at.end == 0) {
        if (X[0] < Ea && inV(V[0])) X[0] = X[1] = Ea, V[1] = V[0];
        if (X[1] < Ea && inV(V[1]) && V[0] <= So) V[1] = So;
        if (X[3] < Ea && inV(V[3])) X[2] = X[3] = Ea, V[2] = V[3];
        if (X[2] < Ea && V[2] <= So && V[3] >= N) V[2] = N;
    } else if (!at.vertical) {
        if (X[4] > W && inV(V[4])) X[4] = X[5] = W, V[5] = V[4];
        if (X[5] > W && inV(V[5]) && V[4] >= So) V[5] = So;
        if (X[7] > W && inV(V[7])) X[6] = X[7] = W, V[6] = V[7];
        if (X[6] > W && V[6] <= So && V[7] >= N) V[6] = N;
    } else if (at.end == 0) {
        if (V[0] > N && inX(X[0])) V[0] = V[1] = N, X[1] = X[0];
        if (V[1] > N && inX(X[1]) && X[0] >= Ea) X[1] = Ea;
        if (V[3] > N && inX(X[3])) V[2] = V[3] = N, X[2] = X[3];
        if (V[2] > N && inX(X[2]) && X[3] <= W) X[2] = W;
    } else {
        if (V[4] < So && inX(X[4])) V[4] = V[5] = So, X[5] = X[4];
        if (V[5] < So && inX(X[5]) && X[4] >= Ea) X[5] = Ea;
        if (V[7] < So && inX(X[7])) V[6] = V[7] = So, X[6] = X[7];
        if (V[6] < So && inX(X[6]) && X[7] <= W) X[6] = W;
    }
}

void RoundColumnRules(const BalkaSpanEnd& at, const PLANUZEL& n, const ColumnFaces& c,
                      BalkaPoints& p) {
    // Main A, step A, main B, step B.
    static constexpr int kOrderS[4] = {0, 1, 3, 2};
    static constexpr int kOrderE[4] = {4, 5, 7, 6};
    // A main point has to be settled before its step point, which copies it when the two coincide
    // across the beam.
    const int* order = at.end == 0 ? kOrderS : kOrderE;
    float* along = at.vertical ? p.V : p.X;
    float* across = at.vertical ? p.X : p.V;
    const float lo = at.vertical ? c.W : c.N;
    const float hi = at.vertical ? c.Ea : c.So;
    const float centreAcross = at.vertical ? c.cx : c.cv;
    const float nodeAlong =
        at.vertical ? (at.end == 0 ? at.vS : at.vE) : (at.end == 0 ? at.xS : at.xE);
    for (int k = 0; k < 4; ++k) {
        const int i = order[k];
        if (k % 2 == 1) {
            const int main = order[k - 1];
            if (std::fabs(across[i] - across[main]) < kPlanTolerance) {
                along[i] = along[main];
                continue;
            }
        }
        const float q = across[i];
        // A point level with the circle's edge or outside it has no chord to stop at. With no wall
        // at the node it returns to the node's own coordinate; with walls it keeps its present
        // place.
        if (!(q > lo && q < hi)) {
            if (n.wallEnds == 0) along[i] = nodeAlong;
            continue;
        }
        const float d = q - centreAcross;
        // Half the chord at distance d from the centre: r = 0.25 and d = 0.15 give 0.2, so with cx
        // = 3 a beam along X starts at 3.2 and not at the rim's furthest 3.25. The zero floor
        // keeps rounding from putting a negative number under the root.
        const float root = std::sqrt(std::max(0.0f, c.r * c.r - d * d));
        if (!at.vertical && at.end == 0) {
            if (along[i] < c.Ea) along[i] = std::max(along[i], c.cx + root);
        } else if (!at.vertical) {
            if (along[i] > c.W) along[i] = c.cx - root;
        } else if (at.end == 0) {
            if (along[i] > c.N) along[i] = std::min(along[i], c.cv - root);
        } else {
            if (along[i] < c.So) along[i] = std::max(along[i], c.cv + root);
        }
    }
}

// Here b and e are in metres, unlike the millimetres of the records. Each step point starts on its
// main point, so no step is drawn until a rule parts them. Along X with vS = 4, b = 0.3 and e =
// 0.05, face A lies at 3.9 and face B at 4.2.
BalkaPoints InitialPoints(bool vertical, float b, float e, float xS, float vS, float xE, float vE) {
    BalkaPoints p;
    if (!vertical) {
        p.X[0] = p.X[1] = p.X[2] = p.X[3] = xS;
        p.X[4] = p.X[5] = p.X[6] = p.X[7] = xE;
        p.V[0] = p.V[1] = vS - b / 2 + e;
        p.V[2] = p.V[3] = vS + b / 2 + e;
        p.V[4] = p.V[5] = vE - b / 2 + e;
        p.V[6] = p.V[7] = vE + b / 2 + e;
    } else {
        p.V[0] = p.V[1] = p.V[2] = p.V[3] = vS;
        p.V[4] = p.V[5] = p.V[6] = p.V[7] = vE;
        p.X[0] = p.X[1] = xS + b / 2 + e;
        p.X[2] = p.X[3] = xS - b / 2 + e;
        p.X[4] = p.X[5] = xE + b / 2 + e;
        p.X[6] = p.X[7] = xE - b / 2 + e;
    }
    return p;
}

// The key is the same for either order of the nodes: 7 and 3 or 3 and 7 both give 7 * 65536 + 3.
// Each number is cut to 16 bits, so node numbers have to lie within 0 to 65535 to stay distinct.
std::uint32_t PairKey(int a, int b) {
    const auto lo = static_cast<std::uint16_t>(std::min(a, b));
    const auto hi = static_cast<std::uint16_t>(std::max(a, b));
    return (static_cast<std::uint32_t>(hi) << 16) | lo;
}

// The marks placed in this call: beam number, orientation and line coordinate.
using PlacedMarks = std::set<std::tuple<int, bool, float>>;

// The mark of a span; true when it was written.
bool DrawBalkaMark(Dc* dc, const PlanFrame& f, PlanFont& font, int number, bool vertical,
                   const BalkaPoints& p) {
    char text[24];
    std::snprintf(text, sizeof text, kBalkaMark, static_cast<short>(number));
    const int width = PlanMarkWidth(dc, text);
    const int th = gDraw.textH1;
    if (!vertical) {
        // A mark wider than the span is refused before the layer and font change, and false lets
        // the caller try the next span. The length is signed here, so the start node has to be the
        // western one for a mark to appear.
        if ((p.X[4] - p.X[0]) * f.scale < width) return false;
        SetDxfLayer(LAYER_TEXT);
        font.Set(th, 0);
        SetPlanTextAlign(dc, PlanTextAlign::Centre);
        // Else along the face a quarter of the span either way, or below the other face.
        const int q = static_cast<int>((p.X[4] - p.X[0]) * f.scale / 4);
        const int other = f.V(p.V[2]) - f.V(p.V[0]) + th + (dc ? th / 4 : th / 2);
        PlacePlanMark(
            dc, f.X((p.X[0] + p.X[4]) / 2), f.V(p.V[0]) - (dc ? th / 4 : th / 2), text,
            {POINT{-q, 0}, POINT{q, 0}, POINT{0, other}, POINT{-q, other}, POINT{q, other}});
    } else {
        if (std::fabs(p.V[4] - p.V[0]) * f.scale < width) return false;
        SetDxfLayer(LAYER_TEXT);
        font.Set(th, 900);
        SetPlanTextAlign(dc, PlanTextAlign::Centre);
        // Else along the face a quarter of the span either way, or beside the other face.
        const int q = static_cast<int>(std::fabs(p.V[4] - p.V[0]) * f.scale / 4);
        const int other = f.X(p.X[0]) - f.X(p.X[3]) + th + (dc ? th / 4 : th / 2);
        PlacePlanMark(
            dc, f.X(p.X[3]) - (dc ? th / 4 : th / 2), f.V((p.V[0] + p.V[4]) / 2) - th / 4, text,
            {POINT{0, -q}, POINT{0, q}, POINT{other, 0}, POINT{other, -q}, POINT{other, q}});
    }
    SetDxfLayer(LAYER_BETON);
    return true;
}

void DrawFace(Dc* dc, const PlanFrame& f, const BalkaPoints& p, const int (&idx)[4], bool hidden) {
    UseLineStyle(dc, hidden ? PlanHiddenLine() : PlanOutlineLine());
    for (int k = 0; k < 3; ++k) {
        const int i = idx[k], j = idx[k + 1];
        const int x1 = f.X(p.X[i]), y1 = f.V(p.V[i]), x2 = f.X(p.X[j]), y2 = f.V(p.V[j]);
        if (hidden) {
            DrawLine(dc, x1, y1, x2, y2);
        } else {
            DrawLineThick(dc, x1, y1, x2, y2);
        }
    }
}

void DrawEndLine(Dc* dc, const PlanFrame& f, const BalkaPoints& p, int i, int j) {
    UseLineStyle(dc, PlanOutlineLine());
    DrawLineThick(dc, f.X(p.X[i]), f.V(p.V[i]), f.X(p.X[j]), f.V(p.V[j]));
}

// The hidden faces of the deeper beam across every four-way crossing without a column.
void DrawCrossings(Dc* dc, const PlanFrame& f, const PlanArrays& a) {
    std::unordered_map<int, std::vector<int>> piecesAt;
    for (int j = 0; j < a.balkaCount; ++j) {
        piecesAt[a.balka[j].startNode].push_back(j);
        if (a.balka[j].endNode != a.balka[j].startNode) piecesAt[a.balka[j].endNode].push_back(j);
    }
    UseLineStyle(dc, PlanHiddenLine());
    for (int i = 0; i < a.uzelCount; ++i) {
        const PLANUZEL& n = a.uzel[i];
        if (n.beamEnds != 4 || n.columnCount != 0) continue;
        auto it = piecesAt.find(n.number);
        if (it == piecesAt.end()) continue;
        const PLANBALKA* first = nullptr;
        for (int j : it->second) {
            const PLANBALKA& b = a.balka[j];
            if (!first) {
                first = &b;
                continue;
            }
            // Each piece is compared with the first one at the node. Equal depths across each
            // other leave nothing hidden and end the search; equal depths in line leave the
            // decision to a later piece.
            if (b.h == first->h) {
                if (b.vertical != first->vertical) break;
                continue;  // the same orientation: the second is forgotten
            }
            // D is the deeper piece and L the shallower: D's two faces are drawn over L's width.
            // For D along X 300 wide and L 200 wide at xn = 6, both without offset, they run from
            // 5.9 to 6.1 at 0.15 on both sides of vn.
            const PLANBALKA& D = b.h > first->h ? b : *first;
            const PLANBALKA& L = b.h > first->h ? *first : b;
            const float xn = n.x;
            const float vn = f.H - n.y;
            if (D.vertical != 1) {
                const float x1 = WestFace(xn, L.b, L.e), x2 = EastFace(xn, L.b, L.e);
                for (float v : {NorthFace(vn, D.b, D.e), SouthFace(vn, D.b, D.e)})
                    DrawLine(dc, f.X(x1), f.V(v), f.X(x2), f.V(v));
            } else {
                const float v1 = NorthFace(vn, L.b, L.e), v2 = SouthFace(vn, L.b, L.e);
                for (float x : {WestFace(xn, D.b, D.e), EastFace(xn, D.b, D.e)})
                    DrawLine(dc, f.X(x), f.V(v1), f.X(x), f.V(v2));
            }
            break;
        }
    }
}

}  // namespace

bool FindBalkaAlongX(float x, float y, const PLANBALKA* beams, int count, int mode, float* width,
                     float* offset, const PlanIndex* index) {
    return FindAlong(false, x, y, beams, count, mode, width, offset, index);
}

bool FindBalkaAlongY(float x, float y, const PLANBALKA* beams, int count, int mode, float* width,
                     float* offset, const PlanIndex* index) {
    return FindAlong(true, x, y, beams, count, mode, width, offset, index);
}

void TrimBalkaAtStena(const BalkaSpanEnd& at, BalkaPoints& p, const PlanArrays& a,
                      const PlanIndex* index) {
    const PLANUZEL& n = a.uzel[at.node];
    int firstFar = -1, previousFar = -1;
    std::vector<int> all;
    if (!index) {
        all.resize(static_cast<size_t>(std::max(a.stenaCount, 0)));
        for (int j = 0; j < a.stenaCount; ++j) all[static_cast<size_t>(j)] = j;
    }
    // The walls with an end at the node, in their order.
    const std::vector<int>& walls = index ? index->wallsAt.At(n.number) : all;
    // Each visit searches again from the start of the list. The first takes the first wall at the
    // node, the second one with a different far node, and later ones a wall whose far node differs
    // from both the first and the last visited. Repeated records of the first wall are thereby
    // passed over.
    for (int visit = 0; visit < n.wallEnds; ++visit) {
        const PLANSTENA* found = nullptr;
        int far = -1;
        for (size_t k = 0; k < walls.size() && !found; ++k) {
            if (walls[k] >= a.stenaCount) break;
            const PLANSTENA& w = a.stena[walls[k]];
            if (w.startNode != n.number && w.endNode != n.number) continue;
            far = w.startNode == n.number ? w.endNode : w.startNode;
            if (visit == 0 || (far != firstFar && (visit == 1 || far != previousFar))) found = &w;
        }
        if (!found) return;
        if (visit == 0) firstFar = far;
        previousFar = far;
        const bool atStart = found->startNode == n.number;
        const float gx = atStart ? found->x2 : found->x1;
        const float gy = atStart ? found->y2 : found->y1;
        if (!WallRule(at, n, *found, gx, gy, p)) return;
    }
}

void TrimBalkaAtKolon(const BalkaSpanEnd& at, BalkaPoints& p, const PlanArrays& a) {
    const PLANUZEL& n = a.uzel[at.node];
    const KOLON* k = nullptr;
    for (int i = 0; i < a.kolonCount && !k; ++i)
        if (a.kolon[i].node == n.number) k = &a.kolon[i];
    if (!k) return;
    const float xn = n.x;
    const float vn = gDraw.plan.planH - n.y;
    ColumnFaces c{};
    // Offsets are in millimetres and ey counts north, so it lowers v. Division by 2000 halves the
    // size and converts it: 400 gives 0.2 m.
    c.cx = xn + k->ex / 1000;
    c.cv = vn - k->ey / 1000;
    c.W = c.cx - k->hx / 2000;
    c.Ea = c.cx + k->hx / 2000;
    // A second size of zero marks a round column, whose diameter is hx.
    if (k->hy > 0.0001f) {
        c.N = c.cv - k->hy / 2000;
        c.So = c.cv + k->hy / 2000;
        RectColumnRules(at, c, p);
        return;
    }
    c.r = k->hx / 2000;
    c.N = c.cv - c.r;
    c.So = c.cv + c.r;
    RoundColumnRules(at, n, c, p);
}

void SetBalkaHiddenFaces(int nodeS, int nodeE, bool vertical, BalkaFaceFlags& flags,
                         const PLITA* slabs, int slabCount, const PlanIndex* index) {
    // The flags pass from span to span of one record. A slab along nodes 1 to 4 has corners at
    // just 1 and 4: span 1-2 sets hidden and carry, span 2-3 finds no corner and keeps hidden
    // because of the carry, span 3-4 clears the carry, and the next span starts by resetting
    // hidden.
    if (!flags.carryA) flags.hiddenA = false;
    if (!flags.carryB) flags.hiddenB = false;
    std::vector<int> order;
    if (index) {
        // Only the slabs with a corner at S or E set a flag.
        MergeIndices({&index->slabsAt.At(nodeS), &index->slabsAt.At(nodeE)}, order);
    } else {
        order.resize(static_cast<size_t>(std::max(slabCount, 0)));
        for (int i = 0; i < slabCount; ++i) order[static_cast<size_t>(i)] = i;
    }
    for (int i : order) {
        if (i >= slabCount) break;
        const PLITA& s = slabs[i];
        const int A = s.A, B = s.B, C = s.C, D = s.D;
        if (!vertical) {
            if (A == nodeS || B == nodeE) flags.hiddenB = true;
            // The start corner is tested before the end corner, so a slab exactly one span long
            // sets the carry and clears it again.
            if (A == nodeS) flags.carryB = true;
            if (B == nodeE) flags.carryB = false;
            if (D == nodeS || C == nodeE) flags.hiddenA = true;
            if (D == nodeS) flags.carryA = true;
            if (C == nodeE) flags.carryA = false;
        } else {
            if (D == nodeS || A == nodeE) flags.hiddenA = true;
            if (D == nodeS) flags.carryA = true;
            if (A == nodeE) flags.carryA = false;
            if (C == nodeS || B == nodeE) flags.hiddenB = true;
            if (C == nodeS) flags.carryB = true;
            if (B == nodeE) flags.carryB = false;
        }
    }
}

// Each record of a.arms is walked span by span: initial points, the beam, wall and column rules at
// both ends, then hidden flags, mark and faces. The rules work on the same eight points, so their
// order decides the result, and the column's cut is applied over the others.
void DrawPlanBalka(Dc* dc, float scale, int x0, int y0, const PlanArrays& a) {
    const PlanFrame f = MakePlanFrame(scale, x0, y0);
    const bool marksOn = gDoc.showBalka == 1;
    const bool marks = marksOn && !PlanLayoutShown();
    PlanFont font(dc, marksOn, gDraw.textH1);
    SetDxfLayer(LAYER_BETON);
    const NodeLookup nodes(a.uzel, a.uzelCount);
    const PlanIndex index(a, PlanIndex::kBeamEnds | PlanIndex::kWallsAt | PlanIndex::kSlabsAt);
    std::unordered_map<std::uint32_t, int> pieceOf;
    pieceOf.reserve(static_cast<size_t>(a.balkaCount) * 2);
    for (int j = 0; j < a.balkaCount; ++j)
        pieceOf.emplace(PairKey(a.balka[j].startNode, a.balka[j].endNode), j);
    PlacedMarks placed;
    static constexpr int kFaceA[4] = {1, 0, 4, 5};
    static constexpr int kFaceB[4] = {2, 3, 7, 6};

    for (int r = 0; r < a.armCount; ++r) {
        const BALKAARM& arm = a.arms[r];
        if (arm.nodeCount < 2 || !arm.nodeList) continue;
        auto it = pieceOf.find(PairKey(arm.nodeList[0], arm.nodeList[1]));
        if (it == pieceOf.end()) continue;  // the records are expected to agree with the beams
        const PLANBALKA& first = a.balka[it->second];
        const float b = first.b / 1000;
        // The stored offset follows the piece's own direction, so it changes sign when the record
        // walks the piece from its end: 50 becomes -0.05.
        const float e = (first.startNode == arm.nodeList[1] ? -first.e : first.e) / 1000;
        const bool vertical = first.vertical == 1;
        BalkaFaceFlags flags;
        bool marked = false;
        for (int k = 0; k + 1 < arm.nodeCount; ++k) {
            const int s = nodes.Find(arm.nodeList[k]);
            const int en = nodes.Find(arm.nodeList[k + 1]);
            if (s < 0 || en < 0) continue;
            const PLANUZEL& S = a.uzel[s];
            const PLANUZEL& E = a.uzel[en];
            const float xS = S.x, vS = f.H - S.y, xE = E.x, vE = f.H - E.y;
            // 1. The initial points.
            BalkaPoints p = InitialPoints(vertical, b, e, xS, vS, xE, vE);
            // 2.-4. The start node: free end, beams, walls, column.
            if (S.beamEnds == 1) {
                // A free end is closed from the initial points: with no other beam, wall or column
                // at the node, no rule will move them.
                if (S.wallEnds == 0 && S.columnCount == 0) DrawEndLine(dc, f, p, 0, 2);
            } else if (S.beamEnds > 1) {
                BeamRulesAt(S, vertical, 0, p, a, index);
            }
            const BalkaSpanEnd atS{s, vertical, xS, vS, xE, vE, 0};
            if (S.wallEnds > 0) TrimBalkaAtStena(atS, p, a, &index);
            if (S.columnCount > 0) TrimBalkaAtKolon(atS, p, a);
            // 5.-6. The end node.
            if (E.beamEnds == 1) {
                if (E.wallEnds == 0 && E.columnCount == 0) DrawEndLine(dc, f, p, 4, 6);
            } else if (E.beamEnds > 1) {
                BeamRulesAt(E, vertical, 1, p, a, index);
            }
            const BalkaSpanEnd atE{en, vertical, xS, vS, xE, vE, 1};
            if (E.wallEnds > 0) TrimBalkaAtStena(atE, p, a, &index);
            if (E.columnCount > 0) TrimBalkaAtKolon(atE, p, a);
            // 7. The faces under slabs.
            if (a.slabCount > 0)
                SetBalkaHiddenFaces(S.number, E.number, vertical, flags, a.slabs, a.slabCount,
                                    &index);
            // 8. The mark, once per record and once per line of a beam number.
            if (marks && !marked) {
                const float line = vertical ? S.x : S.y;
                const auto key = std::make_tuple(static_cast<int>(arm.beamNumber), vertical, line);
                // The first span is tried even if this beam number already has a mark on the line;
                // later spans are tried only while it has none. A span too short for its mark
                // leaves marked false, which hands the mark on.
                if (k == 0 || placed.count(key) == 0) {
                    if (DrawBalkaMark(dc, f, font, arm.beamNumber, vertical, p)) {
                        marked = true;
                        placed.insert(key);
                    }
                }
            }
            // 9. Face A, then face B.
            DrawFace(dc, f, p, kFaceA, flags.hiddenA);
            DrawFace(dc, f, p, kFaceB, flags.hiddenB);
        }
    }
    DrawCrossings(dc, f, a);
}
