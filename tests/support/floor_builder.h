// The test floors' builder: element records made in one call each, and a floor built row by row
// into an input block with its row and element counts kept in step.
#pragma once

#include <cstdint>

#include "records/input_records.h"

// One element record with the given fields; every other field is zero.
UZEL NodeRecord(int number, float x, float y);
KOLON ColumnRecord(int number, int node, float hx, float hy, float length = 0.0f);
BALKA BeamRecord(int number, int start, int end, float h, float b, float e = 0.0f);
STENA WallRecord(int number, int start, int end, float thickness, float e = 0.0f, int material = 0);
PLITAROW SlabRow(int number, int a, int b, int c, int d, float h);
DIRA HoleRecord(int slab, float cx, float cy, float dx, float dy, float d = 0.0f);

// A floor typed into an input block: each call adds one row that makes one element, after the
// rows already there, and sets the counts as the element pages leave them (rows, elements made
// and, for beams, walls and slabs, the generated count).
class InputFloor {
public:
    explicit InputFloor(INPUTBLOCK& input) : in_(input) {}

    InputFloor& Node(int number, float x, float y);
    InputFloor& Column(int number, int node, float hx, float hy, float length = 0.0f);
    InputFloor& Beam(int number, int start, int end, float h, float b, float e = 0.0f);
    InputFloor& Wall(int number, int start, int end, float thickness, float e = 0.0f,
                     int material = 0);
    InputFloor& Slab(int number, int a, int b, int c, int d, float h);
    InputFloor& Hole(int slab, float cx, float cy, float dx, float dy, float d = 0.0f);

    // Nodes numbered 1, 2, ... at the given points (x, y in metres).
    InputFloor& Nodes(const float (*xy)[2], int count);

private:
    INPUTBLOCK& in_;
};
