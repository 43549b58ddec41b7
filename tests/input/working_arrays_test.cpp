// Tests of the editors' working arrays and of the road from grid rows to working elements.
#include "input/working_arrays.h"

#include <gtest/gtest.h>

#include <memory>

#include "input/grid_rows.h"
#include "platform/grid.h"

namespace {

// Node and beam grids typed by the user, with a generator row and an empty row between.
TEST(WorkingArrays, GridRowsBecomeWorkingElements) {
    auto input = std::make_unique<INPUTBLOCK>();
    Grid nodes(5, 500);
    const char* nodeRows[3][5] = {
        {"0", "0", "1", "0", "0"}, {"0", "0", "2", "6", "0"}, {"2", "3", "2", "0", "6"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) nodes.SetCellText(c + 1, r == 2 ? 4 : r + 1, nodeRows[r][c]);
    }
    auto uzel = std::make_unique<UZEL[]>(kMaxElements);
    std::int16_t rows = 0;
    int read = ReadUzelGrid(nodes, uzel.get(), &rows);
    ASSERT_EQ(StoreUzelRows(*input, read, uzel.get(), rows), RowsResult::Stored);
    EXPECT_EQ(input->head.nodeCount, 8);

    Grid beams(10, 500);
    const char* beamRow[10] = {"0", "0", "1", "1", "2", "500", "300", "0", "0", "0"};
    for (int c = 0; c < 10; ++c) beams.SetCellText(c + 1, 1, beamRow[c]);
    beams.SetCellText(1, 2, "1");
    beams.SetCellText(2, 2, "3.0001");  // an integer column: 3
    beams.SetCellText(3, 2, "2");
    beams.SetCellText(4, 2, "2");
    beams.SetCellText(5, 2, "2");
    auto balka = std::make_unique<BALKA[]>(kMaxElements);
    read = ReadBalkaGrid(beams, balka.get(), &rows);
    ASSERT_EQ(StoreBalkaRows(*input, read, balka.get(), rows), RowsResult::Stored);
    EXPECT_EQ(input->beamGenCount, 4);

    RegenerateWorkingArrays(*input);
    ASSERT_NE(gUzel, nullptr);
    ASSERT_NE(gBalka, nullptr);
    EXPECT_EQ(gKolon, nullptr);  // no columns: nothing made
    EXPECT_EQ(gUzel[7].number, 8);
    EXPECT_FLOAT_EQ(gUzel[7].y, 18);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gBalka[i].number, 1 + 2 * i);
        EXPECT_EQ(gBalka[i].startNode, 1 + 2 * i);
        EXPECT_EQ(gBalka[i].endNode, 2 + 2 * i);
        EXPECT_FLOAT_EQ(gBalka[i].h, 500);
    }

    // A kind whose count drops to 0 keeps its old array; without nodes nothing changes at all.
    BALKA* before = gBalka;
    StoreBalkaRows(*input, 0, balka.get(), 0);
    RegenerateWorkingArrays(*input);
    EXPECT_EQ(gBalka, before);
    input->head.nodeCount = 0;
    UZEL* nodesBefore = gUzel;
    RegenerateWorkingArrays(*input);
    EXPECT_EQ(gUzel, nodesBefore);

    FreeWorkingArrays();
    EXPECT_EQ(gUzel, nullptr);
    EXPECT_EQ(gBalka, nullptr);
}

}  // namespace
