// One picture of the holes document: the hole in a fragment of its slab panel in plan, the extra
// bars placed around it with their callouts, section 1-1 through it and the dimension chains.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "records/input_records.h"
#include "records/slab_records.h"

// How a hole is given: two sides of a rectangle, a diameter, or neither whole (only one side,
// or nothing), which cannot be drawn.
enum class DiraShape { Rect, Round, Incomplete };
DiraShape DiraShapeOf(const DIRA& hole);

// A small hole gets a note instead of bars: with welded meshes every size below 501 mm, with
// separate bars every size below 301 mm.
bool IsSmallDira(const DIRA& hole, bool separateBars);

// The symbol of a hole on the sheet's grid unit u: a rectangle 6u x 4u lying along its longer
// side (4u x 4u when square), a circle 4u across.
struct DiraSymbol {
    int w = 0;
    int h = 0;
};
DiraSymbol DiraSymbolOf(const DIRA& hole, int u);

// Draws the symbol of the hole centred at (cx, cy) on layer Beton: the thick rectangle with its
// thin mark line, or the circle with its half arc. The caller selects the symbols' pen (and the
// white brush on a device) or sets the DXF width.
void DrawDiraSymbol(Dc* dc, const DIRA& hole, int cx, int cy, const DiraSymbol& s, int u);

// Draws the rest of the picture around a symbol w x h at (cx, cy), in the cell of height H whose
// top-left corner is (left, top), u the grid unit. `result` is the result of the hole's slab with
// the hole-bar fields of this hole (all zero for a hole without bars or without a slab result);
// the slab reinforcement kind of the floor (gPlitaBarsFlag) decides what is small. Device units,
// y down the sheet.
// `holeNumber` is the hole's number in the floor's list of holes when its slab has other holes,
// so that the pictures of one slab's holes tell which is which; 0 for the slab's only hole.
void DrawDiraPicture(Dc* dc, int H, int cx, int cy, int w, int h, int u, int top, int left,
                     DIRA hole, PLATERES result, int holeNumber = 0);

// The title of a hole's picture: "Отверстие в плите N", or "Отверстие K в плите N" with the
// hole's number K in the floor's list when `holeNumber` is not 0.
void DiraTitle(char* out, int size, const DIRA& hole, int holeNumber);
