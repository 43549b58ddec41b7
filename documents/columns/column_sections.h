// The cross-sections of a column, one per tie zone: rectangular with its bars, flat-cage bars or
// ties, chains and callouts; round with its bars on a circle, the hoop and its laps. The round
// section is also the section drawing of a column's spatial cage on the product sheets.
#pragma once

#include <vector>

#include "platform/dc.h"
#include "records/column_records.h"

// Section j (1 to 3) of a rectangular column in the band of height `band` whose top is y, its
// centre line at x, at sx (= sy) device units per metre.
void DrawKolonRazrezRect(Dc* dc, int x, int y, int band, float sx, float sy, const COLUMNRES& res,
                         int j);
// The same for a round column.
void DrawKolonRazrezRound(Dc* dc, int x, int y, int band, float sx, float sy, const COLUMNRES& res,
                          int j);

// The printed bar spacing of a chain (mm): (side - 2 cover - main bar) / gaps to 5 mm, and
// whether the chain is uniform (the unrounded spacing a whole multiple of 5).
struct KolonSpacing {
    float printed = 0;
    bool uniform = true;
};
KolonSpacing KolonChainSpacing(float side, float cover, float mainDiameter, int gaps);
// The gaps that carry the printed spacing, counted from the chain's start (split chains leave
// the middle gap bare).
std::vector<int> KolonLabelledGaps(int gaps, bool uniform);
// The bars of the chain that get a tick: the start of every labelled gap, the middle bar of a
// split chain and the far corner bar where the chain reaches it.
std::vector<int> KolonChainTicks(int gaps, bool uniform);

// The tie types a separate-bar section draws, in drawing order, with the position number each
// takes: perimeter, second closed tie, diamond or hexagon, links, open ties.
struct KolonTieNumbers {
    int perimeter = 0, diamond = 0, links = 0, open = 0;  // 0 when the type is not drawn
};
KolonTieNumbers KolonTiePositions(const COLUMNRES& res);
