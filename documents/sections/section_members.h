// What a cut finds at each of its crossings: the beam or wall between the crossing's two nodes
// (or none: a free slab edge), and the slabs that the cut runs through on either side of the
// grid line with their thicknesses and their bearing depths on the line.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "output/plan_data.h"

// The member of one crossing.
struct CrossingMember {
    const PLANBALKA* beam = nullptr;
    const PLANSTENA* wall = nullptr;
    bool Free() const { return !beam && !wall; }
    int Kind() const { return beam ? 0 : 1; }                                // 0 beam, 1 wall
    float Width() const { return beam ? beam->b : wall ? wall->h : 0.0f; }   // mm
    float Offset() const { return beam ? beam->e : wall ? wall->e : 0.0f; }  // mm
    // A wall the slabs bear on (a wall of a kind other than 0).
    bool BearingWall() const { return wall && wall->kind != 0; }
};

// The slabs beside one grid line, from the slabs the cut runs through: the one whose far edge
// lies on the line is before it (left on the section), the one whose near edge lies on it after
// it; a later slab of the array takes the place of an earlier one on the same side. Thicknesses
// and bearing depths in mm, 0 when there is no slab.
struct AdjoiningSlabs {
    float beforeMm = 0, afterMm = 0;
    float bearBefore = 0, bearAfter = 0;  // the slabs' bearing depths on the edge on the line
    float lastMm = 0;                     // the slab found last in array order (either side)
    bool any = false;
};

// The members and slabs of one cut, indexed once so that every crossing is looked up by a map or
// a sorted search.
class SectionMembers {
public:
    // `cut` is the cut's coordinate across its line relative to the plan minimum; `atY` a cut at
    // a given Y (grid lines at fixed x), else at a given X.
    SectionMembers(const PlanRecords& records, float cut, bool atY);

    // The member between the crossing's nodes: when the first node carries beam ends the first
    // beam joining the two (either way), else, when it carries walls, the first such wall.
    CrossingMember MemberOf(int32_t first, int32_t second) const;
    // The slabs beside the grid line at `u`.
    AdjoiningSlabs SlabsAt(float u) const;

private:
    struct Edge {
        float value;
        int slab;     // index in the slab array
        bool before;  // the slab lies before the line (its far edge on it)
    };
    static std::uint64_t Pair(int32_t a, int32_t b);
    const PlanRecords& records_;
    bool atY_;
    std::unordered_map<int32_t, int> nodes_;        // node number -> index
    std::unordered_map<std::uint64_t, int> beams_;  // node pair -> first beam
    std::unordered_map<std::uint64_t, int> walls_;  // node pair -> first wall
    std::vector<Edge> edges_;                       // sorted by value
};
