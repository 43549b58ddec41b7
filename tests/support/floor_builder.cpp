// The test floors' builder: element records made in one call each, and a floor built row by row.
#include "tests/support/floor_builder.h"

#include <gtest/gtest.h>

namespace {

// Fills zeroed element records and appends them to the tables of an input block. An appending call
// takes the first free row through FreeRow, writes the record, and only then advances the row
// count in the block's head. That count is the builder's only position, so rows already in the
// block are kept. The element counts are then copied from it, and returning the floor itself lets
// calls be chained.
std::int16_t I16(int value) { return static_cast<std::int16_t>(value); }
std::uint16_t U16(int value) { return static_cast<std::uint16_t>(value); }

// Row `rows` of an element table, the first free one; a full table fails the test that fills it.
template <class Row>
Row* FreeRow(Row* table, int rows) {
    // EXPECT_LT records the failure but lets the test run on, so the check below must still keep
    // the caller from writing past the table.
    EXPECT_LT(rows, kMaxElements) << "the floor has more rows than the input block holds";
    if (rows < 0 || rows >= kMaxElements) return nullptr;
    return &table[rows];
}

}  // namespace

UZEL NodeRecord(int number, float x, float y) {
    UZEL n{};
    n.number = I16(number);
    n.x = x;
    n.y = y;
    return n;
}

KOLON ColumnRecord(int number, int node, float hx, float hy, float length) {
    KOLON k{};
    k.number = I16(number);
    k.node = I16(node);
    k.hx = hx;
    k.hy = hy;
    k.length = length;
    return k;
}

BALKA BeamRecord(int number, int start, int end, float h, float b, float e) {
    BALKA m{};
    m.number = I16(number);
    m.startNode = I16(start);
    m.endNode = I16(end);
    m.h = h;
    m.b = b;
    m.e = e;
    return m;
}

STENA WallRecord(int number, int start, int end, float thickness, float e, int material) {
    STENA w{};
    w.number = I16(number);
    w.startNode = I16(start);
    w.endNode = I16(end);
    w.h = thickness;
    w.e = e;
    w.material = I16(material);
    return w;
}

PLITAROW SlabRow(int number, int a, int b, int c, int d, float h) {
    PLITAROW p{};
    p.number = I16(number);
    // The corners go through U16 and the slab's number through I16: 40000 passes U16 unchanged,
    // where I16 would make it negative.
    p.A = U16(a);
    p.B = U16(b);
    p.C = U16(c);
    p.D = U16(d);
    p.h = h;
    return p;
}

DIRA HoleRecord(int slab, float cx, float cy, float dx, float dy, float d) {
    DIRA h{};
    h.slab = I16(slab);
    h.cx = cx;
    h.cy = cy;
    h.dx = dx;
    h.dy = dy;
    h.d = d;
    return h;
}

InputFloor& InputFloor::Node(int number, float x, float y) {
    INPUTHEAD& h = in_.head;
    // A null row leaves both the table and the row count as they were, so a refused element leaves
    // no gap.
    if (UZEL* row = FreeRow(in_.uzel, h.nodeRows)) {
        *row = NodeRecord(number, x, y);
        ++h.nodeRows;
    }
    // Set from the row count, not incremented, so the two agree after each call, a refused row
    // included.
    h.nodeCount = h.nodeRows;
    return *this;
}

InputFloor& InputFloor::Column(int number, int node, float hx, float hy, float length) {
    INPUTHEAD& h = in_.head;
    if (KOLON* row = FreeRow(in_.kolon, h.columnRows)) {
        *row = ColumnRecord(number, node, hx, hy, length);
        ++h.columnRows;
    }
    h.columnCount = h.columnRows;
    return *this;
}

InputFloor& InputFloor::Beam(int number, int start, int end, float h, float b, float e) {
    INPUTHEAD& head = in_.head;
    if (BALKA* row = FreeRow(in_.balka, head.beamRows)) {
        *row = BeamRecord(number, start, end, h, b, e);
        ++head.beamRows;
    }
    // The generated count of beams stands in the block itself, not in its head, and is 16 bits
    // wide.
    in_.beamGenCount = U16(head.beamRows);
    return *this;
}

InputFloor& InputFloor::Wall(int number, int start, int end, float thickness, float e,
                             int material) {
    INPUTHEAD& h = in_.head;
    if (STENA* row = FreeRow(in_.stena, h.wallRows)) {
        *row = WallRecord(number, start, end, thickness, e, material);
        ++h.wallRows;
    }
    in_.wallGenCount = U16(h.wallRows);
    return *this;
}

InputFloor& InputFloor::Slab(int number, int a, int b, int c, int d, float h) {
    INPUTHEAD& head = in_.head;
    if (PLITAROW* row = FreeRow(in_.plita, head.slabRows)) {
        *row = SlabRow(number, a, b, c, d, h);
        ++head.slabRows;
    }
    // Slabs keep two counts besides the rows, one in the block and one in the head; both must
    // follow slabRows.
    in_.slabGenCount = U16(head.slabRows);
    head.slabCount = head.slabRows;
    return *this;
}

InputFloor& InputFloor::Hole(int slab, float cx, float cy, float dx, float dy, float d) {
    INPUTHEAD& h = in_.head;
    if (DIRA* row = FreeRow(in_.dira, h.holeRows)) {
        *row = HoleRecord(slab, cx, cy, dx, dy, d);
        ++h.holeRows;
    }
    h.holeCount = h.holeRows;
    return *this;
}

InputFloor& InputFloor::Nodes(const float (*xy)[2], int count) {
    // Numbering starts at 1 whatever the floor already holds, so a second call would repeat
    // numbers; a count of 0 adds nothing.
    for (int i = 0; i < count; ++i) Node(i + 1, xy[i][0], xy[i][1]);
    return *this;
}
