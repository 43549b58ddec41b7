// The bottom mesh layout: over the floor plan, for every slab panel with welded meshes, the field
// covered by its bottom meshes, the joints and laps of the meshes and their mark and count.
#pragma once

#include "platform/dc.h"

// Draws the meshes of every designed slab of the open results file, plan metres placed at
// (originX + trunc(x × scale), originY + trunc(y × scale)); a null dc writes DXF. All outlines
// and lap dimensions come first, then all callouts. A slab without a result is skipped; the
// return is the number of slabs whose results could not be read (a damaged results file), which
// are skipped as well.
int DrawSetkaLayoutBottom(Dc* dc, float scale, int originX, int originY);
