// The top mesh layout: over the floor plan, the support meshes laid over every beam line and
// wall line, in one band across the support or one band on each side of it, with the joints and
// laps of the meshes and their mark and count.
#pragma once

#include "output/plan_data.h"
#include "platform/dc.h"

// Draws the meshes of every support run of the loaded floor that the top-layout variant admits
// (gSetkaTopVariant: 0 all runs, 1 the horizontal ones, 2 the vertical ones), plan metres placed
// at (originX + trunc(x × scale), originY + trunc(y × scale)); a null dc writes DXF. All outlines
// come first, then the lap dimensions and callouts. Returns the number of runs that the floor's
// slab header names but the results file did not give (a damaged file); the others are drawn.
int DrawSetkaLayoutTop(Dc* dc, float scale, int originX, int originY);

// How far the rule's places of the callouts of the admitted runs reach beyond the plan's
// rectangle on the device at `scale` (device units beyond each edge), for the plan's placement.
PlanReach SetkaLayoutTopReach(PlanDevice device, float scale);
