// The top bar layout: over the floor plan, for every support run of slabs reinforced with
// separate bars, one representative cross bar with its legs and one distribution bar per band,
// their position and spacing labels and the width of the band(s).
#pragma once

#include "platform/dc.h"

// Draws the bars of every support run of the loaded floor that the top-layout variant admits
// (gSetkaTopVariant: 0 all runs, 1 the horizontal ones, 2 the vertical ones), plan metres placed
// at (originX + trunc(x × scale), originY + trunc(y × scale)); a null dc writes DXF. Returns the
// number of runs that the floor's slab header names but the results file did not give (a
// damaged file); the others are drawn.
int DrawBarLayoutTop(Dc* dc, float scale, int originX, int originY);
