// Reinforcement at slab holes: bars on the four sides of every hole large enough to need them.
#pragma once

#include <vector>

#include "records/slab_records.h"

struct SlabDesign;

// Hole bars of the last slab design, one entry per hole and panel, in the order they were laid.
extern std::vector<SlabHoleBars> gSlabHoleBars;

// Bars around the holes of the designed panels; adds their steel to the slab totals.
void DesignDiraBars(SlabDesign& design);
