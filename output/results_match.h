// The loaded results held against the open project and against themselves: results of another
// floor are refused, an element whose records name products or positions that do not exist is
// damaged, and the counts the register takes from the file are those of what loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DOCREG;

// Whether the loaded index blocks and element records are those of the open project: the group's
// element counts, every index entry's number, nodes and support count, and the numbers, nodes and
// sizes each beam, column and slab record repeats from the input. `what` names the first
// disagreement.
bool ResultsMatchProject(std::string* what = nullptr);

// Marks damaged every element whose records name a cage, mesh or detail the product lists do not
// hold, or a position its own specification does not have. Returns the number marked.
int MarkUnmatchedResults();

// Checks the loaded product lists: each list numbered without a gap from its first record, every
// record within range. Returns false for the first list that is not ('K', 'N', 'D' in `list`).
bool ProductListsFit(char* list);

// A product whose piece count is not what the loaded elements account for.
struct MiscountedProduct {
    char list;          // 'K', 'N' or 'D'
    int32_t number;     // its mark or position
    int64_t count;      // its count in the list
    int64_t accounted;  // what the loaded elements that use it account for
};

// Holds each product's piece count against what the loaded beams, columns, slabs and top runs
// that use it account for (their pieces times their count of identical elements), all under one
// UnifPer multiplier, the one most products agree on. A product that an element which was
// designed but does not load may use is held from below; the others exactly. Returns the first
// product of each list that disagrees, lists in the order K, N, D (empty when all agree).
std::vector<MiscountedProduct> ProductListsMiscounted();

// Holds the counts the design run wrote into the register against the project and the loaded
// results (distinct beam and column numbers, designed columns, bent details), and clears the
// fields the register recomputes. Every count that disagrees is taken from what loads; false when
// any did. A count whose block failed to load (`detailsLoaded` false for the detail list) is
// taken from what loads without counting as a disagreement.
bool SettleRegisterCounts(DOCREG& reg, bool detailsLoaded);
