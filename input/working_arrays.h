// The input editors' working element arrays: rebuilt from the working input block on every page
// activation, freed when the scheme window closes.
#pragma once

#include "records/input_records.h"

// When the block has nodes: for nodes, beams, columns, walls, slabs and holes in that order, each
// kind with a non-zero generated count gets a new zeroed array from gMemory (the old one freed)
// and is generated into it. A kind whose count is 0 keeps its old array. The slabs' areas stay
// zero.
void RegenerateWorkingArrays(const INPUTBLOCK& input);

// Frees the six working arrays (to gMemory) and sets them to null.
void FreeWorkingArrays();
