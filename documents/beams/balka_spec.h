// The specification "СПЕЦИФИКАЦИЯ" of one beam: the beam, its cages, meshes and details, and the
// concrete.
#pragma once

#include <limits>
#include <string>

#include "output/beam_tallies.h"
#include "platform/dc.h"
#include "records/beam_records.h"
#include "records/input_records.h"

// The rows of the table one sheet draws: `count` rows from row `first`, under the head; the
// title stands over the part that begins with the first row, the note on the starred positions
// under the last part.
struct SpecRowRange {
    int first = 0;
    int count = 0;
    bool last = true;
    // The highest the title may reach (device units; the box's top when above it): the lower
    // edge of what the sheet draws over the table.
    int roomTop = std::numeric_limits<int>::min();
};

// Draws the table with its left edge at x and its last row one row above `bottom`; `top` gives
// the row height on the screen at A4, where the rows shrink further if the title would stand
// above the room's top (`SpecRowRange::roomTop`). Null `dc` writes DXF.
void DrawSpecBalka(Dc* dc, int x, int top, int bottom, const BEAMSPAN& firstSpan,
                   const BALKAARM& beam, const BalkaProduct* cages, const BalkaProduct* meshes,
                   const BalkaDetail* details, int cageCount, int meshCount, int detailCount,
                   int rows);
// The same for the rows `part` of a table of `rows` rows that goes on over several sheets.
void DrawSpecBalka(Dc* dc, int x, int top, int bottom, const BEAMSPAN& firstSpan,
                   const BALKAARM& beam, const BalkaProduct* cages, const BalkaProduct* meshes,
                   const BalkaDetail* details, int cageCount, int meshCount, int detailCount,
                   int rows, const SpecRowRange& part);

// The rows a part of a specification split over sheets shows: a heading never ends a part but
// goes on with its first row to the next one (the part before gives it up, the part after takes
// it on).
SpecRowRange BalkaSpecRowsShown(const SpecRowRange& part, int cageCount, int meshCount,
                                int detailCount);

// The concrete of the floor as the specification names it ("" for a kind other than 1 and 2).
std::string ConcreteDesignation();
