// Reinforcement at slab holes: bars on the four sides of every hole large enough to need them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SlabDesign;

#pragma pack(push, 1)

// Hole bars of one hole in one panel: each hole keeps its own bars (the panel's PLATERES record
// holds those of the hole met last). Fixed layout, so that the list can be stored as it lies.
struct SlabHoleBars {
    std::int16_t hole;         // index of the working hole
    std::int16_t panel;        // index of the working slab
    float anchorLeft;          // reach beyond the hole on its left side (mm)
    float sizeX;               // hole extent along X (mm)
    float anchorRight;         // reach on the right side
    std::int16_t countTop;     // bars above the hole (along X)
    std::int16_t countBottom;  // bars below the hole (along X)
    std::int16_t markX;        // position of the bars along X
    float anchorTop;           // reach above the hole
    float sizeY;               // hole extent along Y
    float anchorBottom;        // reach below the hole
    std::int16_t countLeft;    // bars left of the hole (along Y)
    std::int16_t countRight;   // bars right of the hole (along Y)
    std::int16_t markY;        // position of the bars along Y
};

#pragma pack(pop)

static_assert(sizeof(SlabHoleBars) == 40);
static_assert(offsetof(SlabHoleBars, anchorLeft) == 4);
static_assert(offsetof(SlabHoleBars, countTop) == 16);
static_assert(offsetof(SlabHoleBars, anchorTop) == 22);
static_assert(offsetof(SlabHoleBars, countLeft) == 34);

// Hole bars of the last slab design, one entry per hole and panel, in the order they were laid.
extern std::vector<SlabHoleBars> gSlabHoleBars;

// Bars around the holes of the designed panels; adds their steel to the slab totals.
void DesignDiraBars(SlabDesign& design);
