// The beams of the floor plan: the two faces of every span cut back at the members that meet
// its ends, solid or hidden under a slab, free end lines, the beam marks, and the hidden faces
// of the deeper beam across a four-way crossing without a column.
#pragma once

#include "documents/plans/plan_frame.h"

struct PlanIndex;

// The eight face points of a span: X in plan metres, V = planH - y (downward). P0-P4 is face A
// (north of a beam along X, east of a beam along Y), P3-P7 face B; P1, P2, P5, P6 end the short
// steps at the span's ends.
struct BalkaPoints {
    float X[8];
    float V[8];
};

// The first plan beam piece along X on the line through (x, y) with one end at the point and
// the other to the west (mode 0) or to the east (modes 1 and 2; mode 2 also asks the piece's end
// Y to lie on the line); its width and offset (mm).
// With an index of the same beams only those with an end at the point are visited, with the
// same result.
bool FindBalkaAlongX(float x, float y, const PLANBALKA* beams, int count, int mode, float* width,
                     float* offset, const PlanIndex* index = nullptr);
// The same along Y: the other end to the north (mode 0) or to the south (modes 1 and 2).
bool FindBalkaAlongY(float x, float y, const PLANBALKA* beams, int count, int mode, float* width,
                     float* offset, const PlanIndex* index = nullptr);

// The end of a span: its node (index among the plan nodes), the span's orientation and its two
// node points (xS, vS) and (xE, vE); `end` 0 is S, 1 is E.
struct BalkaSpanEnd {
    int node;
    bool vertical;
    float xS, vS, xE, vE;
    int end;
};

// The wall rules at one end of a span; with an index of the same arrays only the walls with an
// end at the node are visited.
void TrimBalkaAtStena(const BalkaSpanEnd& at, BalkaPoints& p, const PlanArrays& a,
                      const PlanIndex* index = nullptr);
// The column rules at one end of a span (the first column standing on its node).
void TrimBalkaAtKolon(const BalkaSpanEnd& at, BalkaPoints& p, const PlanArrays& a);

// The hidden and carry flags of the faces of span S-E after the working slabs that have a corner
// at S or E.
struct BalkaFaceFlags {
    bool hiddenA = false, hiddenB = false;
    bool carryA = false, carryB = false;
};
void SetBalkaHiddenFaces(int nodeS, int nodeE, bool vertical, BalkaFaceFlags& flags,
                         const PLITA* slabs, int slabCount, const PlanIndex* index = nullptr);

void DrawPlanBalka(Dc* dc, float scale, int x0, int y0, const PlanArrays& a);
