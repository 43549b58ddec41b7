// Indices of the plan records built once for a layer, so that a look-up visits only the records
// that can match it instead of every record of the floor. Every list holds record indices in
// ascending order: a look-up that walks a list meets the records in the order a scan of the whole
// array would, and so takes the same first match and lets the same later record win.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "documents/plans/plan_frame.h"

// Record indices by node number.
class NodeRecords {
public:
    // Called with ascending indices; an index added twice for one node is kept once.
    void Add(int node, int index);
    // The indices of the node; empty when it has none.
    const std::vector<int>& At(int node) const;

private:
    std::unordered_map<int, std::vector<int>> map_;
};

// Record indices by a plan point (u, v): Near(u, v) gives, in ascending order and once each,
// every index added at a point within kPlanTolerance of (u, v) in both coordinates (and possibly
// a few more nearby; the caller keeps its own test). A one-coordinate index adds and asks with
// v = 0. Points that are not finite are never near anything and are left out.
class NearPoints {
public:
    void Add(float u, float v, int index);
    void Near(float u, float v, std::vector<int>& out) const;

private:
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

// Record indices by a line and a span along it: Across(u, p, q) gives, in ascending order and
// once each, every index added on a line within kPlanTolerance of u (and possibly on a few more
// lines nearby; the caller keeps its own test) whose span has lo < p and hi > q, the span holding
// the stretch from p to q. Finish() sorts the spans once every one is added. Lines, ends and
// queries that are not finite are left out.
class LineSpans {
public:
    void Add(float u, float lo, float hi, int index);
    void Finish();
    void Across(float u, float p, float q, std::vector<int>& out) const;

private:
    struct Span {
        float lo, hi;
        int index;
    };
    // The spans of the lines in one cell by their low end, and the highest high end up to each.
    struct Cell {
        std::vector<Span> spans;
        std::vector<float> reach;
    };
    std::unordered_map<std::int64_t, Cell> cells_;
};

// The indices of several lists in ascending order, once each.
void MergeIndices(std::initializer_list<const std::vector<int>*> lists, std::vector<int>& out);

// The indices of one floor's plan arrays; a layer builds only the parts its look-ups use.
struct PlanIndex {
    enum Part : unsigned {
        kBeamsAt = 1u << 0,
        kWallsAt = 1u << 1,
        kPlitaAt = 1u << 2,
        kSlabsAt = 1u << 3,
        kArmsAt = 1u << 4,
        kColumns = 1u << 5,
        kBeamEnds = 1u << 6,
        kWallEnds = 1u << 7,
        kNodeLines = 1u << 8,
        kPlitaLines = 1u << 9,
        kAll = (1u << 10) - 1,
    };
    explicit PlanIndex(const PlanArrays& a, unsigned parts = kAll);

    NodeRecords beamsAt;                       // beams with an end at the node
    NodeRecords wallsAt;                       // walls with an end at the node
    NodeRecords plitaAt;                       // plan slabs with a corner at the node
    NodeRecords slabsAt;                       // working slabs with a corner at the node
    NodeRecords armsAt;                        // beam records whose node list holds the node
    std::unordered_map<int, int> firstColumn;  // node number to its first column
    NearPoints beamEnds[2];  // beam ends (across, along) of the beams along X [0] and Y [1]
    NearPoints wallEnds[2];  // the same for the walls
    NearPoints nodesByY;     // plan nodes by y
    NearPoints nodesByX;     // plan nodes by x
    LineSpans plitaEdgesX;   // plan slabs on the lines yA and yC, spanning xA to xC
    LineSpans plitaEdgesY;   // plan slabs on the lines xA and xC, spanning yC to yA
};
