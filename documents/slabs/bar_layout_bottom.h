// The bottom bar layout: over the floor plan, for every slab panel reinforced with separate bars,
// one representative bar of each direction with its position and spacing, and the hooks of smooth
// main bars.
#pragma once

#include "output/plan_data.h"
#include "platform/dc.h"

// Draws the bars of every designed slab of the open results file, placed as the plan layers
// place plan metres; a null dc writes DXF. A slab without a result is skipped; the return is the
// number of slabs whose results could not be read (a damaged results file), skipped as well.
int DrawBarLayoutBottom(Dc* dc, float scale, int originX, int originY);

// How far the rule's places of the bar labels of the designed slabs reach beyond the plan's
// rectangle on the device at `scale` (device units beyond each edge), for the plan's placement.
PlanReach BarLayoutBottomReach(PlanDevice device, float scale);
