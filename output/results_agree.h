// The loaded results held against each other: what an index entry, the span and slab flags and
// the element's own records say was designed; the slab design header against the panels, the top
// runs and the mesh list; and every product an element names against what the element registered
// under it. A design run never writes records that contradict each other: an element whose
// records do is damaged, a block or a product list that does is not taken.
#pragma once

#include <cstdint>
#include <vector>

#include "records/results_file.h"

// An element marked damaged: its kind and its place in its index.
struct DamagedResult {
    ResultElement kind;
    int index;
};

// Marks damaged every beam, slab and column whose index entry, span or slab flags and own records
// contradict each other (a status that says not designed over a stored designed record, a span
// flag that says otherwise than its span, a number designed twice, a column record whose cage
// bars or positions contradict its bar counts). Returns those marked: beams, slabs, columns.
std::vector<DamagedResult> MarkContradictoryElements();

// A product of a list ('K', 'N', 'D') by its number.
struct ListedProduct {
    char list;
    int32_t number;
};

// Holds every product each loaded beam, column and slab and each top run names against what the
// element registered under it. An element at odds with its product is marked damaged and added to
// `damaged` (a top run: `runsAtOdds` is set, the block is not to be taken). Returns the products
// that several elements name and not one of them agrees with, in list order: those records are
// what does not belong.
std::vector<ListedProduct> ProductsAtOddsWithTheirElements(std::vector<DamagedResult>& damaged,
                                                           bool& runsAtOdds);

// Whether the top runs in use name only products the lists hold (`productIndex`: the product
// list index was read; a list that did not load whole is not held).
bool RunsNameListedProducts(bool productIndex);

// Whether the slab design header agrees with the loaded panel index, panels, top runs and mesh
// list: panels designed as it says, as many runs as it counts, its mesh counts within what the
// panels and the support meshes give (the support meshes only from a mesh list loaded whole).
bool SlabHeaderAgrees(bool productIndex);
