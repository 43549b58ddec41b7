// Tests of the design input preparation: materials, working arrays, wall lines and splitting.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "design/des_input_build.h"
#include "platform/cp1251.h"
#include "records/project.h"
#include "tests/support/floor_builder.h"

namespace {

std::string Utf8(const char* s) { return Cp1251ToUtf8(s); }

std::unique_ptr<INPUTBLOCK> NewInput() {
    auto input = std::make_unique<INPUTBLOCK>();
    std::memset(input.get(), 0, sizeof *input);
    return input;
}

TEST(RunMaterials, CompiledFromTheCataloguesWithTheAllowedDiameters) {
    auto input = NewInput();
    INPUTHEAD& h = input->head;
    h.concreteClass = 5;
    h.slabClass1 = 3;
    h.slabStandard1 = 1;
    h.slabClass2 = 7;
    h.slabStandard2 = 1;
    h.slabDiameters[2][1] = 1;   // A-III 8
    h.slabDiameters[2][13] = 1;  // A-III 40
    h.slabDiameters[6][0] = 1;   // Bp-I 3
    h.slabDiameters[6][2] = 1;   // Bp-I 5
    h.concreteKind = 0;
    h.densityGrade = 10;
    h.frostMark = 7;
    MATERIALS m;
    BuildMaterials(h, m);
    EXPECT_STREQ(m.concrete, "B20");
    EXPECT_FLOAT_EQ(m.Rb, 117.0f);
    EXPECT_STREQ(m.rebarMain, "A-III");
    EXPECT_STREQ(m.rebarTrans, "Bp-I");
    EXPECT_EQ(Utf8(m.stdMain), "ГОСТ 5781-82*");
    EXPECT_EQ(Utf8(m.stdTrans), "ГОСТ 6727-80*");
    EXPECT_FLOAT_EQ(m.Rs, 3750.0f);
    EXPECT_FLOAT_EQ(m.Rsw, 2750.0f);
    ASSERT_EQ(m.countMain, 2);
    EXPECT_EQ(m.diaMain[0], 8);
    EXPECT_EQ(m.diaMain[1], 40);
    EXPECT_FLOAT_EQ(m.areaMain[0], 0.503f);
    EXPECT_FLOAT_EQ(m.areaMain[1], 12.56f);
    ASSERT_EQ(m.countTrans, 2);
    EXPECT_EQ(m.diaTrans[1], 5);
    EXPECT_FLOAT_EQ(m.areaTrans[1], 0.196f);
    EXPECT_EQ(m.kindIndex, 1);
    EXPECT_EQ(Utf8(m.kind), "Тяжелый");
    EXPECT_STREQ(m.marks[0], "D1700");
    EXPECT_EQ(Utf8(m.marks[1]), "БСГ");
    EXPECT_EQ(Utf8(m.marks[2]), "П1");
    EXPECT_STREQ(m.marks[3], "F300");
    EXPECT_STREQ(m.marks[4], "W2");
}

TEST(RunMaterials, UnsetClassesAndAnEmptyRowGiveNoDiameters) {
    auto input = NewInput();
    INPUTHEAD& h = input->head;
    h.concreteClass = 0;
    h.slabClass1 = 0;
    h.slabClass2 = 2;  // no diameter allowed in its row
    MATERIALS m;
    BuildMaterials(h, m);
    EXPECT_STREQ(m.concrete, "B7.5");  // index 0 names the first class
    EXPECT_FLOAT_EQ(m.Rb, 28.6f);
    EXPECT_STREQ(m.rebarMain, "");
    EXPECT_STREQ(m.stdMain, "");
    EXPECT_EQ(m.countMain, 0);
    EXPECT_FLOAT_EQ(m.Rs, 2300.0f);
    EXPECT_STREQ(m.rebarTrans, "A-II");
    EXPECT_EQ(m.countTrans, 0);
    EXPECT_FLOAT_EQ(m.Rsw, 2300.0f);
    h.concreteClass = 20;  // outside the catalogue: no text, no strength
    BuildMaterials(h, m);
    EXPECT_STREQ(m.concrete, "");
    EXPECT_FLOAT_EQ(m.Rb, 0.0f);
}

// A floor: nodes 1 (0,0), 3 (3,0), 5 (6,0), 7 (6,4), 9 (0,4); beam 1 from node 5 to node 1
// through node 3; wall 2 from node 5 to node 7; slab 4 on nodes 9, 7, 5, 1; a column on node 7.
class RunDesInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = NewInput();
        InputFloor floor(*input);
        const float xy[5][2] = {{0, 0}, {3, 0}, {6, 0}, {6, 4}, {0, 4}};
        for (int i = 0; i < 5; ++i) floor.Node(2 * i + 1, xy[i][0], xy[i][1]);
        floor.Beam(1, 5, 1, 500, 300, 50);
        floor.Wall(2, 5, 7, 200, 10, 1);
        floor.Slab(4, 9, 7, 5, 1, 160);
        PLITAROW& s = input->plita[0];
        s.aAB = s.aBC = s.aCD = s.aDA = 120;
        floor.Column(9, 7, 400, 400, 3);
        des = std::make_unique<DESINPUT>();
        std::memset(des.get(), 0, sizeof *des);
        std::memset(lines, 0, sizeof lines);
    }
    void Build() { BuildDesInput(mem, *input, *des, lines, nullptr); }

    MEMORY mem;
    std::unique_ptr<INPUTBLOCK> input;
    std::unique_ptr<DESINPUT> des;
    STENALINE lines[1];
};

TEST_F(RunDesInputTest, WithoutNodesTheInputHasOneMessageAndNoArrays) {
    input->head.nodeCount = 0;
    Build();
    EXPECT_EQ(des->status, 1);
    ASSERT_EQ(des->msgCount, 1);
    EXPECT_EQ(des->msgIds[0], 2808);
    EXPECT_EQ(Utf8(des->msgTexts[0]), "Отсутствуют входные данные по узлам");
    EXPECT_EQ(des->uzel, nullptr);
    EXPECT_EQ(des->balka, nullptr);
    EXPECT_EQ(des->plita, nullptr);
}

TEST_F(RunDesInputTest, BeamsAreSplitNodesTaggedAndWallLinesTraced) {
    Build();
    for (int i = 0; i < des->msgCount; ++i) ADD_FAILURE() << Utf8(des->msgTexts[i]);
    EXPECT_EQ(des->status, 0);
    ASSERT_EQ(input->head.beamCount, 2);
    EXPECT_EQ(des->balka[0].startNode, 1);
    EXPECT_EQ(des->balka[0].endNode, 3);
    EXPECT_EQ(des->balka[1].startNode, 3);
    EXPECT_EQ(des->balka[1].endNode, 5);
    EXPECT_FLOAT_EQ(des->balka[0].e, -50.0f);
    EXPECT_EQ(des->uzel[3].columnCount, 1);
    EXPECT_EQ(des->uzel[0].slabCorners, 1);
    EXPECT_EQ(des->uzel[1].slabCorners, 0);
    EXPECT_EQ(des->uzel[4].slabCorners, 1);
    EXPECT_FLOAT_EQ(des->plita[0].cornerX, 0.0f);  // corner A (node 9) comes after C (node 5)
    EXPECT_FLOAT_EQ(des->plita[0].cornerY, 4.0f);
    const STENALINE& line = lines[0];
    EXPECT_EQ(line.number, 2);
    EXPECT_EQ(line.nodeStart, 5);
    EXPECT_EQ(line.nodeEnd, 7);
    EXPECT_FLOAT_EQ(line.thickness, 200.0f);
    EXPECT_EQ(line.kind, 1);
    EXPECT_EQ(line.vertical, 1);
    ASSERT_EQ(line.nodeCount, 2);
    EXPECT_EQ(line.nodes[0], 5);
    EXPECT_EQ(line.nodes[1], 7);
}

// A slab's corners are the nodes of its four numbers as a scan of the nodes in order meets them
// up to the node at which all four have been met: a second node of a corner's number before that
// counts (and, for corner A or C, gives the corner point), one after it does not.
TEST(RunDesInputCorners, CornersAreTheNodesMetUntilAllFourAre) {
    auto input = NewInput();
    InputFloor floor(*input);
    floor.Node(5, 6, 0).Node(1, 0, 0).Node(9, 0, 4).Node(9, 0, 5).Node(7, 6, 4);  // all met
    floor.Node(9, 0, 9).Node(5, 6, 9).Node(2, 3, 3);
    floor.Slab(4, 9, 7, 5, 1, 160);
    floor.Slab(6, 9, 7, 5, 8, 160);  // corner D has no node: every node is looked at
    auto des = std::make_unique<DESINPUT>();
    std::memset(des.get(), 0, sizeof *des);
    MEMORY mem;
    BuildDesInput(mem, *input, *des, nullptr, nullptr);
    const int expected[8] = {2, 1, 2, 2, 2, 1, 1, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(des->uzel[i].slabCorners, expected[i]) << i;
    EXPECT_FLOAT_EQ(des->plita[0].cornerX, 0.0f);  // the second node 9, the last A or C met
    EXPECT_FLOAT_EQ(des->plita[0].cornerY, 5.0f);
    EXPECT_FLOAT_EQ(des->plita[1].cornerX, 6.0f);  // the node 5 after the others
    EXPECT_FLOAT_EQ(des->plita[1].cornerY, 9.0f);
}

TEST_F(RunDesInputTest, BeamEndErrorSkipsSplittingButWallLinesAreBuilt) {
    input->balka[0].endNode = 99;
    Build();
    EXPECT_EQ(des->status, 1);
    ASSERT_EQ(des->msgCount, 1);
    EXPECT_EQ(des->msgIds[0], 2806);
    EXPECT_EQ(des->balka[0].endNode, 99);
    EXPECT_EQ(lines[0].nodeCount, 2);
}

TEST_F(RunDesInputTest, WallEndErrorLeavesEveryWallLineZero) {
    input->stena[0].endNode = 99;
    Build();
    EXPECT_EQ(des->status, 1);
    EXPECT_EQ(des->msgIds[0], 2807);
    EXPECT_EQ(lines[0].nodeCount, 0);
    EXPECT_EQ(lines[0].nodes, nullptr);
    EXPECT_EQ(lines[0].number, 0);
    // Beam 1 passes node 3 but is not split: the header counts the one working beam the array
    // holds, not the two pieces the end check had counted.
    EXPECT_EQ(input->head.beamCount, 1);
    EXPECT_EQ(input->head.wallCount, 1);
    EXPECT_EQ(des->balka[0].endNode, 1);
}

TEST_F(RunDesInputTest, RebuildAndLoadGoThroughTheDocumentGroup) {
    DESIGN design;
    design.AddGroup(*input, 0, "", 0, nullptr);
    EXPECT_EQ(RebuildDesInput(design, 1), 0);
    EXPECT_EQ(RebuildDesInput(design, 2), 1);  // no such group
    GROUP* g = design.GetGroup(1);
    ASSERT_NE(g->stenaLines, nullptr);
    EXPECT_EQ(g->stenaLineCount, 1);
    EXPECT_EQ(GetStenaLines(design, 1), g->stenaLines);
    EXPECT_EQ(GetStenaLines(design, 3), nullptr);
    // A second rebuild frees the first arrays and builds new ones.
    EXPECT_EQ(RebuildDesInput(design, 1), 0);
    EXPECT_EQ(g->desInput.balka[1].endNode, 5);

    auto in = NewInput();
    OSI osi;
    auto d = std::make_unique<DESINPUT>();
    GROUPHEAD head;
    MATERIALS mat;
    g->input.head.concreteClass = 6;
    ASSERT_EQ(LoadGroupData(design, 1, *in, osi, *d, head, mat), 0);
    EXPECT_EQ(d->balka, g->desInput.balka);
    EXPECT_EQ(head.balkaCount, 2);
    EXPECT_EQ(gDesBalkaCount, 2);
    EXPECT_EQ(gDesUzelCount, 5);
    EXPECT_STREQ(mat.concrete, "B25");
    std::memset(&mat, 0x55, sizeof mat);
    EXPECT_EQ(LoadGroupData(design, 2, *in, osi, *d, head, mat), 1);
    EXPECT_EQ(mat.Rb, 0.0f);
    EXPECT_EQ(head.uzelCount, 0);
}

TEST(RunCountPlitaMarks, DistinctNumbersInOrderWithTheirCounts) {
    PLITA slabs[5] = {};
    const int16_t numbers[5] = {0, 3, 0, 3, 7};
    for (int i = 0; i < 5; ++i) slabs[i].number = numbers[i];
    gDesPlitaCount = 5;
    int16_t out[5], counts[5];
    int32_t count = -1;
    CountPlitaMarks(out, counts, &count, slabs);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(out[0], 0);  // the first slab is taken even with number 0
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(out[2], 7);
    CountPlitaMarks(out, counts, &count, nullptr);
    EXPECT_EQ(count, 0);
    gDesPlitaCount = 0;
}

}  // namespace
