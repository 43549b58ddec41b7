// The geometric services of the wall lines on the plan: the wall pieces that meet a wall line
// at a node, the trim of face and edge points at a round column, where a short junction line
// meets a column, and how deep the slabs beside a wall segment rest on it.
//
// A wall line along Y walks north (its along coordinate v = planH - y decreases), one along X
// walks east (x increases); the points are the eight face and edge points of a wall segment:
// 0 and 1 the start of edges B and A, 2 and 3 their ends, 4 and 5 the start of faces B and A,
// 6 and 7 their ends. Side A is west of a line along Y and north of a line along X.
#pragma once

#include <cstdint>

#include "documents/plans/plan_frame.h"

struct PlanIndex;

// Each look-up below that takes an index of the same arrays visits only the records that can
// match (those with an end or a corner at the point, or on its line), in their order, and so
// gives the same result as the scan of every record without it.

// The first wall piece along X on the line through y with one end exactly at x and its other
// end west of it (mode 0) or east (mode 1): the side walls of a line along Y. Its thickness,
// offset (mm) and kind; all three 0 and the result false when there is none.
bool FindStenaSideH(float x, float y, const PLANSTENA* walls, int count, int mode, float* h,
                    float* offset, std::int16_t* kind, const PlanIndex* index = nullptr);
// The same for pieces along Y through x ending exactly at y, the other end north (mode 0) or
// south (mode 1): the side walls of a line along X.
bool FindStenaSideV(float y, float x, const PLANSTENA* walls, int count, int mode, float* h,
                    float* offset, std::int16_t* kind, const PlanIndex* index = nullptr);
// The first wall piece along Y through x that runs north from y; its thickness and offset (mm),
// left unchanged when there is none.
bool FindStenaNextV(float x, float y, const PLANSTENA* walls, int count, float* h, float* offset,
                    const PlanIndex* index = nullptr);
// The first wall piece along X through y that runs east from x.
bool FindStenaNextH(float y, float x, const PLANSTENA* walls, int count, float* h, float* offset,
                    const PlanIndex* index = nullptr);

// Moves the along coordinates of the start points (5, 1, 4, 0; atEnd false) or the end points
// (7, 3, 6, 2) onto the edge of a round column of the diameter (m) standing at (xn, vn) with the
// offsets Ex, Ey (m): onto the circle within its band across the line, to the node line outside
// it, never back. An edge point on its face's across position follows the face point; along X
// a line touching the circle at its north or south point ends at the circle's centre.
void TrimAtRoundKolonV(float xn, float vn, float x[8], float v[8], float diameter, float ex,
                       float ey, bool atEnd);
void TrimAtRoundKolonH(float xn, float vn, float x[8], float v[8], float diameter, float ex,
                       float ey, bool atEnd);

// Where a short junction line meets the face of a column (m) at (xn, vn): modes 0 and 1 a line
// along X at v1 from x1 to x2 running east (0) or west (1) onto the column, modes 2 and 3 a line
// along Y at x1 from v1 to v2 running south (2) or north (3); the line's own end when the column
// is not in its way, the facing edge when the line reaches it, else kNoClip (the caller draws
// nothing).
constexpr float kNoClip = -100.0f;
float ClipAtKolonFace(float xn, float vn, float x1, float v1, float x2, float v2, float hx,
                      float hy, float ex, float ey, bool round, int mode);

// How deep (m) the slabs on side A and side B of the wall segment node1-node2 (node1 its south
// or west end) rest on it: the depth entered on the slab's edge over the wall, 0.12 m when none
// was entered, 0 without a slab on that side unless the side's carry flag keeps the last one.
// Later slabs win.
void FindPlitaBearing(int node1, int node2, bool alongY, float* bearingA, float* bearingB,
                      const PlanArrays& a, const NodeLookup& nodes, int* carryA, int* carryB,
                      const PlanIndex* index = nullptr);
