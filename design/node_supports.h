// What carries a beam or a slab run at a node: the size of a column across the line through it
// and the walls that cross that line.
#pragma once

#include <cstdint>

struct KOLON;
struct STENA;

// The size (mm) of a column along X (`alongY` 0) or along Y (`alongY` 1). A round column has no
// second size of its own: it is its diameter in every direction.
float KolonSizeAlong(const KOLON& column, int16_t alongY);

// True when the column has no second size: a round column of diameter Hx.
bool IsRoundKolon(const KOLON& column);

// The first of `count` walls with an end at `node` that runs across a line along X (`alongY` 0)
// or along Y (`alongY` 1); null when none does. A wall in line with the member is no support
// across it and is passed over.
const STENA* CrossingStenaAt(int16_t node, int16_t alongY, const STENA* walls, int count);
