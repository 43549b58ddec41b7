// Tests of row generation and of attaching the slab reinforcement records.
#include "input/generate.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Rows are put into a fresh input block, a generator expands them into a vector sized by the test,
// and the checks read that vector. A row with both L and K repeats the last L elements K times,
// adding its own values once more on each pass. A row without them makes one element, which may
// take missing sizes from an earlier element of the same number. The wanted count comes from the
// block, so a test sets nodeCount, beamGenCount or the like before the call. Slab reinforcement is
// attached separately, by slab number.
std::unique_ptr<INPUTBLOCK> Block() { return std::make_unique<INPUTBLOCK>(); }

// L, K and the number are cut to 16 bits here, so a caller has to pass values that fit
// std::int16_t.
UZEL Node(int L, int K, int number, float x, float y) {
    UZEL n{};
    n.L = static_cast<std::int16_t>(L);
    n.K = static_cast<std::int16_t>(K);
    n.number = static_cast<std::int16_t>(number);
    n.x = x;
    n.y = y;
    return n;
}

// A zero h or b stands for a size that was not entered, which is what lets a row inherit it.
// aStart and aEnd stay zero until a test sets them.
BALKA Beam(int L, int K, int number, int s, int e, float h, float b, float ecc = 0) {
    BALKA m{};
    m.L = static_cast<std::int16_t>(L);
    m.K = static_cast<std::int16_t>(K);
    m.number = static_cast<std::int16_t>(number);
    m.startNode = static_cast<std::int16_t>(s);
    m.endNode = static_cast<std::int16_t>(e);
    m.h = h;
    m.b = b;
    m.e = ecc;
    return m;
}

// The third row has L = 2 and K = 3: nodes 1 and 2 are repeated three times, the number rising by
// 2 and y by 6 on each pass. Node 1 becomes 3, 5 and 7 at y = 6, 12 and 18. Two entered nodes and
// 2 * 3 copies fill the count of 8.
TEST(Generate, RepeatRowsAddTheirValuesPerRepetition) {
    auto in = Block();
    in->uzel[0] = Node(0, 0, 1, 0, 0);
    in->uzel[1] = Node(0, 0, 2, 6, 0);
    in->uzel[2] = Node(2, 3, 2, 0, 6);
    in->head.nodeCount = 8;
    std::vector<UZEL> out(8);
    GenerateUzel(*in, out.data());
    // Each line is number, x, y. Small whole numbers are exact in float, so the node number can be
    // compared with EXPECT_EQ.
    const float expect[8][3] = {{1, 0, 0},  {2, 6, 0},  {3, 0, 6},  {4, 6, 6},
                                {5, 0, 12}, {6, 6, 12}, {7, 0, 18}, {8, 6, 18}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].number, expect[i][0]);
        EXPECT_FLOAT_EQ(out[i].x, expect[i][1]);
        EXPECT_FLOAT_EQ(out[i].y, expect[i][2]);
    }
}

TEST(Generate, RowWithOnlyLOrAFirstRepeatRowIsAnElement) {
    auto in = Block();
    in->uzel[0] = Node(1, 3, 7, 2.5f, 4.0f);  // first row: nothing made yet to repeat
    // K is zero, so nothing is repeated although an element already exists. Added to node 7, this
    // row would have given number 15 instead of 8.
    in->uzel[1] = Node(1, 0, 8, 1, 1);
    in->head.nodeCount = 2;
    std::vector<UZEL> out(2);
    GenerateUzel(*in, out.data());
    EXPECT_EQ(out[0].number, 7);
    EXPECT_EQ(out[0].L, 1);
    EXPECT_EQ(out[0].K, 3);
    EXPECT_FLOAT_EQ(out[0].x, 2.5f);
    EXPECT_EQ(out[1].number, 8);
}

TEST(Generate, BeamCopiesInheritSizesAndNotTheOffset) {
    auto in = Block();
    in->balka[0] = Beam(0, 0, 1, 1, 2, 500, 300, 50);
    // Each pass adds 1 to the number and to both nodes: beam 1 on nodes 1-2 gives beam 2 on 2-3
    // and beam 3 on 3-4. The zero h and b add nothing, so 500 and 300 carry over.
    in->balka[1] = Beam(1, 2, 1, 1, 1, 0, 0);
    // Beam 2 exists only as a copy made by the row above, so the missing h is looked up among the
    // generated beams and not among the entered rows.
    in->balka[2] = Beam(0, 0, 2, 7, 8, 0, 200);  // the number of beam 2, h missing
    in->balka[2].aStart = 120;
    in->balka[0].aEnd = 250;
    in->beamGenCount = 4;
    std::vector<BALKA> out(4);
    GenerateBalka(*in, out.data());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].number, 1 + i);
        EXPECT_EQ(out[i].startNode, 1 + i);
        EXPECT_EQ(out[i].endNode, 2 + i);
        EXPECT_FLOAT_EQ(out[i].h, 500);
        EXPECT_FLOAT_EQ(out[i].b, 300);
    }
    EXPECT_FLOAT_EQ(out[3].h, 500);  // inherited
    EXPECT_FLOAT_EQ(out[3].b, 200);  // given
    EXPECT_FLOAT_EQ(out[3].e, 0);    // never inherited
    EXPECT_FLOAT_EQ(out[3].aStart, 120);
    EXPECT_FLOAT_EQ(out[3].aEnd, 250);  // inherited
}

// The copy's number is 32767 + 1, which wraps to -32768. Nothing is clamped here, unlike the
// reading of grid cells, where a too large value stops at 32767.
TEST(Generate, IntegerFieldsAddIn16Bits) {
    auto in = Block();
    in->balka[0] = Beam(0, 0, 32767, 1, 2, 500, 300);
    in->balka[1] = Beam(1, 1, 1, 1, 1, 0, 0);
    in->beamGenCount = 2;
    std::vector<BALKA> out(2);
    GenerateBalka(*in, out.data());
    EXPECT_EQ(out[1].number, -32768);
}

// The three rows share number 3 and have no L or K, so each makes one column on its own node and
// differs only in which sizes are missing.
TEST(Generate, ColumnInheritsHxHyAndLengthEachOnItsOwnField) {
    auto in = Block();
    KOLON first{};
    first.number = 3;
    first.node = 1;
    first.hx = 400;
    first.hy = 500;
    first.ey = 0;
    first.length = 3.3f;
    KOLON second{};
    second.number = 3;
    second.node = 2;
    second.hy = 600;
    second.ey = 25;  // Ey given: the length is still taken over, being missing
    in->kolon[0] = first;
    in->kolon[1] = second;
    KOLON third{};
    third.number = 3;
    third.node = 4;
    third.length = 4.2f;  // length given, Ey missing: kept
    in->kolon[2] = third;
    in->head.columnCount = 3;
    std::vector<KOLON> out(3);
    GenerateKolon(*in, out.data());
    EXPECT_FLOAT_EQ(out[1].hx, 400);
    EXPECT_FLOAT_EQ(out[1].hy, 600);
    EXPECT_FLOAT_EQ(out[1].ey, 25);
    EXPECT_FLOAT_EQ(out[1].length, 3.3f);
    EXPECT_FLOAT_EQ(out[2].length, 4.2f);
    // Ey stays 0 although the second column of the same number has 25.
    EXPECT_FLOAT_EQ(out[2].ey, 0);
}

TEST(Generate, WallMaterialAndSlabDepthsAreInherited) {
    auto in = Block();
    in->stena[0].number = 2;
    in->stena[0].h = 380;
    in->stena[0].material = 1;
    in->stena[1].number = 2;
    in->stena[1].startNode = 3;
    in->wallGenCount = 2;
    std::vector<STENA> walls(2);
    GenerateStena(*in, walls.data());
    EXPECT_EQ(walls[1].material, 1);
    EXPECT_FLOAT_EQ(walls[1].h, 380);

    in->plita[0].number = 1;
    in->plita[0].A = 1;
    in->plita[0].h = 160;
    in->plita[0].aAB = 120;
    in->plita[0].aCD = 100;
    // The copy adds A = 2 to the 1 of the first slab and gets 3. The number is left at 0, so the
    // copy is slab 1 too.
    in->plita[1].L = 1;
    in->plita[1].K = 1;
    in->plita[1].A = 2;
    // Slab 1 once more: its own aAB of 90 wins over 120, while h = 160 and aCD = 100 are filled
    // in.
    in->plita[2].number = 1;
    in->plita[2].aAB = 90;
    in->slabGenCount = 3;
    std::vector<PLITA> slabs(3);
    slabs[1].areas.asxTop[0] = 5;  // the areas part is not written by the generator
    GeneratePlita(*in, slabs.data());
    EXPECT_EQ(slabs[1].A, 3);
    EXPECT_FLOAT_EQ(slabs[1].h, 160);
    EXPECT_FLOAT_EQ(slabs[1].areas.asxTop[0], 5);
    EXPECT_FLOAT_EQ(slabs[2].h, 160);
    EXPECT_FLOAT_EQ(slabs[2].aAB, 90);
    EXPECT_FLOAT_EQ(slabs[2].aCD, 100);
    EXPECT_FLOAT_EQ(slabs[0].areas.asxTop[0], 0);
}

// Repeating still carries the diameter along: the two copies have cx = 100 + 500 and 100 + 1000,
// both with d = 300. Only the lookup by slab number is absent, since one slab can have several
// different holes.
TEST(Generate, HolesRepeatWithoutInheritance) {
    auto in = Block();
    in->dira[0].slab = 1;
    in->dira[0].cx = 100;
    in->dira[0].d = 300;
    in->dira[1].L = 1;
    in->dira[1].K = 2;
    in->dira[1].cx = 500;
    in->dira[2].slab = 1;  // a second hole of slab 1 without a diameter keeps none
    in->head.holeCount = 4;
    std::vector<DIRA> out(4);
    GenerateDira(*in, out.data());
    EXPECT_FLOAT_EQ(out[1].cx, 600);
    EXPECT_FLOAT_EQ(out[2].cx, 1100);
    EXPECT_FLOAT_EQ(out[2].d, 300);
    EXPECT_FLOAT_EQ(out[3].d, 0);
}

// The second row wants the last 3 nodes when there is only one, so its two passes give one node
// each, numbered 1 + 1 and 1 + 2. The count of 7 is then out of reach.
TEST(Generate, UnreachableCountFillsWithEmptyRowsAndStaysInTheTable) {
    auto in = Block();
    in->uzel[0] = Node(0, 0, 1, 0, 0);
    in->uzel[1] = Node(3, 2, 1, 1, 0);  // counted 6, makes 2
    in->head.nodeCount = 7;
    std::vector<UZEL> out(7);
    GenerateUzel(*in, out.data());
    EXPECT_EQ(out[1].number, 2);
    EXPECT_EQ(out[2].number, 3);
    for (int i = 3; i < 7; ++i) EXPECT_EQ(out[i].number, 0);

    // A damaged count far beyond the table never reads or writes past 500 records: rows that
    // repeat nothing (negative L and K) make no elements, and reading stops at the last row.
    auto big = Block();
    big->uzel[0] = Node(0, 0, 1, 0, 0);
    // Filling the whole table leaves no empty row, which would otherwise be taken as an element.
    for (int j = 1; j < kMaxElements; ++j) big->uzel[j] = Node(-1, -1, 1, 1, 0);
    big->head.nodeCount = 30000;
    // The extra slot lies just past the table. Its 77 and the 55 in slot 1 have to survive,
    // showing that nothing was written after the first node.
    std::vector<UZEL> many(kMaxElements + 1);
    many[1].number = 55;
    many[kMaxElements].number = 77;
    GenerateUzel(*big, many.data());
    EXPECT_EQ(many[0].number, 1);
    EXPECT_EQ(many[1].number, 55);
    EXPECT_EQ(many[kMaxElements].number, 77);
}

// A record's slot says nothing about its slab: slab 1 is served from slot 7, past the empty slots
// 2 to 6, so the search may not stop at the first empty record.
TEST(Generate, SlabRecordsAreFoundOverAllRecords) {
    auto in = Block();
    in->slabGenCount = 3;
    std::vector<PLITA> slabs(3);
    for (int i = 0; i < 3; ++i) slabs[i].number = static_cast<std::int16_t>(i + 1);
    // Records of slabs 2 and 3 packed to the front, then empty ones, then a later record of 1.
    in->plitaArm[0].number = 2;
    in->plitaArm[0].areas.asxTop[1] = 2.5f;
    in->plitaArm[1].number = 3;
    in->plitaArm[1].areas.asyBottomField = 3.5f;
    in->plitaArm[7].number = 1;
    in->plitaArm[7].areas.asyTop[3] = 1.5f;
    in->plitaArm[8].number = 2;  // a second record of slab 2 is not used
    in->plitaArm[8].areas.asxTop[1] = 9;
    AttachPlitaOptions(*in, slabs.data());
    EXPECT_FLOAT_EQ(slabs[0].areas.asyTop[3], 1.5f);
    EXPECT_FLOAT_EQ(slabs[1].areas.asxTop[1], 2.5f);
    EXPECT_FLOAT_EQ(slabs[2].areas.asyBottomField, 3.5f);

    in->plitaArm[7].number = 0;  // slab 1 without a record keeps its areas
    // New slabs, so that areas attached by the first call cannot satisfy the checks below.
    std::vector<PLITA> again(3);
    for (int i = 0; i < 3; ++i) again[i].number = static_cast<std::int16_t>(i + 1);
    again[0].areas.asyTop[3] = 7;
    AttachPlitaOptions(*in, again.data());
    EXPECT_FLOAT_EQ(again[0].areas.asyTop[3], 7);
    EXPECT_FLOAT_EQ(again[2].areas.asyBottomField, 3.5f);
}

}  // namespace
