// Tests of reading element grids into the input block and writing them back.
#include "input/grid_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/grid.h"
#include "platform/string_table.h"

namespace {

// A grid of the given width whose rows are given as cell texts ("" leaves a cell empty).
Grid MakeGrid(int cols, const std::vector<std::vector<const char*>>& rows) {
    // The grid has 500 rows however few are given, so a reader also meets the empty ones after the
    // data.
    Grid g(cols, 500);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // Grid columns and rows count from 1, row 0 being the header, hence the + 1 on both
            // indexes. An empty text is never written, so the cell stays as the grid created it.
            if (*rows[r][c])
                g.SetCellText(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
        }
    }
    return g;
}

// The readers get a pointer without a length and also clear slots after the rows they store, so
// the buffer has the size of the full table.
template <typename Rec>
std::unique_ptr<Rec[]> Buffer() {
    return std::make_unique<Rec[]>(kMaxElements);
}

// Grid rows 1, 3, 5 and 8 are kept and packed into slots 0 to 3 in their order. A row lives by
// having a positive value somewhere, so the -3 alone does not save row 4.
TEST(GridRows, EmptyRowsAnywhereAreSkippedAndNoEnteredRowIsLost) {
    Grid g = MakeGrid(5, {{"0", "0", "1", "0", "0"},
                          {},
                          {"0", "0", "2", "6", "0"},
                          {"", "", "", "-3", ""},  // only a negative value: empty
                          {"0", "0", "3", "0", "6"},
                          {},
                          {},
                          {"0", "0", "4", "6", "6"}});
    auto rows = Buffer<UZEL>();
    std::int16_t count = -1;
    // The result 1 only says that rows were found; how many comes back through count.
    ASSERT_EQ(ReadUzelGrid(g, rows.get(), &count), 1);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[1].number, 2);
    EXPECT_FLOAT_EQ(rows[1].x, 6.0f);
    EXPECT_EQ(rows[2].number, 3);
    EXPECT_FLOAT_EQ(rows[2].y, 6.0f);
    EXPECT_EQ(rows[3].number, 4);
    EXPECT_EQ(rows[4].number, 0);  // slots after the rows are clear
}

TEST(GridRows, NoDataLeavesTheRowCountAndAllEmptyRowsGiveZero) {
    auto rows = Buffer<UZEL>();
    // The 7 is a marker: a grid without text must leave it alone.
    std::int16_t count = 7;
    EXPECT_EQ(ReadUzelGrid(Grid(5, 500), rows.get(), &count), 0);
    EXPECT_EQ(count, 7);
    // Both rows hold text but no positive value, abc being read as 0. The result is 0 as for a
    // blank grid, yet this time count is written.
    Grid g = MakeGrid(5, {{"0", "0", "-1", "", ""}, {"abc", "", "", "", ""}});
    EXPECT_EQ(ReadUzelGrid(g, rows.get(), &count), 0);
    EXPECT_EQ(count, 0);
}

// The integer rule of each table on one cell value.
TEST(GridRows, IntegerColumnsFollowTheirTablesRule) {
    // Whole parts are taken toward zero, so 2.9 gives 2 under each rule, and values beyond 16 bits
    // stop at the limits. The rules part only close to a whole number: 2.99995 is 3 for nudged and
    // up but 2 for plain, and -0.99999 is -1 for nudged only.
    struct Case {
        const char* text;
        int nudged;  // nodes, columns, beams, slabs
        int up;      // walls 1-5 and holes 1-3
        int plain;   // wall material
    };
    const Case cases[] = {{"2.7", 2, 2, 2},
                          {"2.9", 2, 2, 2},
                          {"-2.9", -2, -2, -2},
                          {"2.99995", 3, 3, 2},
                          {"-0.99999", -1, 0, 0},
                          {"1e9", 32767, 32767, 32767},
                          {"-1e9", -32768, -32768, -32768},
                          {"x", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto nodes = Buffer<UZEL>();
        auto walls = Buffer<STENA>();
        auto holes = Buffer<DIRA>();
        std::int16_t n = 0;
        // A marker cell keeps the row from being empty whatever the tested value is.
        ReadUzelGrid(MakeGrid(5, {{"", "", c.text, "1", ""}}), nodes.get(), &n);
        EXPECT_EQ(nodes[0].number, c.nudged);
        // The text goes into column 3 as the wall's number and into column 8 as its material, so
        // one read shows two rules. The 1 in column 6 is the marker.
        ReadStenaGrid(MakeGrid(8, {{"", "", c.text, "", "", "1", "", c.text}}), walls.get(), &n);
        EXPECT_EQ(walls[0].number, c.up);
        EXPECT_EQ(walls[0].material, c.plain);
        ReadDiraGrid(MakeGrid(8, {{"", "", c.text, "1"}}), holes.get(), &n);
        EXPECT_EQ(holes[0].slab, c.up);
    }
}

TEST(GridRows, EveryColumnLandsInItsField) {
    auto cols = Buffer<KOLON>();
    auto beams = Buffer<BALKA>();
    auto slabs = Buffer<PLITAROW>();
    auto holes = Buffer<DIRA>();
    std::int16_t n = 0;
    ASSERT_EQ(ReadKolonGrid(MakeGrid(9, {{"", "", "", "", "", "400"}}), cols.get(), &n), 1);
    EXPECT_FLOAT_EQ(cols[0].hy, 400);  // a row with only Hy is kept
    // Each cell holds its own column number, so a swapped pair of fields would show at once. The
    // second read starts again at slot 0 of the same buffer.
    ReadKolonGrid(MakeGrid(9, {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}}), cols.get(), &n);
    EXPECT_EQ(cols[0].L, 1);
    EXPECT_EQ(cols[0].node, 4);
    EXPECT_FLOAT_EQ(cols[0].hx, 5);
    EXPECT_FLOAT_EQ(cols[0].ey, 8);
    EXPECT_FLOAT_EQ(cols[0].length, 9);
    ReadBalkaGrid(MakeGrid(10, {{"0", "0", "3", "1", "2", "500", "300", "-50", "250", "120"}}),
                  beams.get(), &n);
    EXPECT_EQ(beams[0].endNode, 2);
    EXPECT_FLOAT_EQ(beams[0].b, 300);
    // A negative offset is kept as entered once other cells have made the row count.
    EXPECT_FLOAT_EQ(beams[0].e, -50);
    EXPECT_FLOAT_EQ(beams[0].aStart, 250);
    EXPECT_FLOAT_EQ(beams[0].aEnd, 120);
    // The beam grid has no column for this field, so it stays zero.
    EXPECT_EQ(beams[0].vertical, 0);
    // A to D are read from columns 4 to 7, h from column 8 and the four side values from columns 9
    // to 12.
    ReadPlitaGrid(
        MakeGrid(12, {{"0", "0", "5", "1", "2", "3", "4", "160", "10", "20", "30", "40"}}),
        slabs.get(), &n);
    EXPECT_EQ(slabs[0].A, 1);
    EXPECT_EQ(slabs[0].D, 4);
    EXPECT_FLOAT_EQ(slabs[0].h, 160);
    EXPECT_FLOAT_EQ(slabs[0].aDA, 40);
    ReadDiraGrid(MakeGrid(8, {{"0", "0", "5", "100", "200", "0", "300", "400"}}), holes.get(), &n);
    EXPECT_FLOAT_EQ(holes[0].cy, 200);
    EXPECT_FLOAT_EQ(holes[0].dy, 400);
}

TEST(GridRows, FillWritesWhatReadGivesBack) {
    auto beams = Buffer<BALKA>();
    beams[0] = BALKA{};
    beams[0].number = 4;
    beams[0].startNode = 1;
    beams[0].endNode = 2;
    beams[0].h = 500;
    beams[0].b = 250.5f;
    beams[0].aEnd = 0;
    beams[1].L = 1;
    beams[1].K = 3;
    beams[1].number = 1;
    Grid g(10, 500);
    ASSERT_EQ(FillBalkaGrid(g, beams.get(), 2), 1);
    EXPECT_EQ(g.CellText(6, 1), "500");
    EXPECT_EQ(g.CellText(7, 1), "250.5");
    // A zero is written out as a digit and not left as a blank cell.
    EXPECT_EQ(g.CellText(10, 1), "0");
    // A repeat row goes back to the grid as it was entered, with its K of 3; filling does not
    // expand it.
    EXPECT_EQ(g.CellText(2, 2), "3");
    auto back = Buffer<BALKA>();
    std::int16_t n = 0;
    ASSERT_EQ(ReadBalkaGrid(g, back.get(), &n), 1);
    EXPECT_EQ(n, 2);
    // The bytes compared include fields without a grid column, such as vertical, so those have to
    // be zero on both sides.
    EXPECT_EQ(std::memcmp(back.get(), beams.get(), 2 * sizeof(BALKA)), 0);
    // Two records do not fit into one row, and the fill reports this with 0.
    Grid small(10, 1);
    EXPECT_EQ(FillBalkaGrid(small, beams.get(), 2), 0);
}

// An ordinary row counts as 1 and a repeat row as L * K, so the rows here give 1 + 1 * 4 + 1 = 6.
// Storing keeps both figures: nodeCount for the generated elements and nodeRows for the 3 entered
// rows.
TEST(GridRows, GeneratedCountsAndStoring) {
    auto nodes = Buffer<UZEL>();
    nodes[0].number = 1;
    nodes[1].L = 1;
    nodes[1].K = 4;
    nodes[2].number = 9;
    EXPECT_EQ(GeneratedCount(nodes.get(), 3), 6);
    nodes[1].K = 0;  // L alone: an element by itself
    EXPECT_EQ(GeneratedCount(nodes.get(), 3), 3);

    auto input = std::make_unique<INPUTBLOCK>();
    nodes[1].K = 4;
    int count = 0;
    EXPECT_EQ(StoreUzelRows(*input, 1, nodes.get(), 3, &count), RowsResult::Stored);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(input->head.nodeCount, 6);
    EXPECT_EQ(input->head.nodeRows, 3);
    EXPECT_EQ(input->uzel[2].number, 9);

    // With 0 as the second argument the table and both counts are emptied, whatever the buffer
    // still holds.
    EXPECT_EQ(StoreUzelRows(*input, 0, nodes.get(), 3), RowsResult::Cleared);
    EXPECT_EQ(input->head.nodeCount, 0);
    EXPECT_EQ(input->head.nodeRows, 0);
    EXPECT_EQ(input->uzel[2].number, 0);

    auto beams = Buffer<BALKA>();
    beams[0].number = 1;
    beams[1].L = 1;
    beams[1].K = 2;
    EXPECT_EQ(StoreBalkaRows(*input, 1, beams.get(), 2), RowsResult::Stored);
    EXPECT_EQ(input->beamGenCount, 3);
    EXPECT_EQ(input->head.beamRows, 2);
    EXPECT_EQ(input->head.beamCount, 0);  // the count after splitting is not the reader's
}

TEST(GridRows, TooManyElementsAreRefusedAndChangeNothing) {
    auto input = std::make_unique<INPUTBLOCK>();
    auto slabs = Buffer<PLITAROW>();
    slabs[0].number = 1;
    // A valid row is stored first, so that the refusals below have something they must leave
    // unchanged.
    EXPECT_EQ(StorePlitaRows(*input, 1, slabs.get(), 1), RowsResult::Stored);
    slabs[1].L = 1;
    slabs[1].K = 500;  // 1 + 500
    int count = 0;
    EXPECT_EQ(StorePlitaRows(*input, 1, slabs.get(), 2, &count), RowsResult::Refused);
    EXPECT_EQ(count, 501);
    EXPECT_EQ(input->slabGenCount, 1);
    EXPECT_EQ(input->head.slabRows, 1);
    EXPECT_EQ(input->plita[1].K, 0);
    // The sum is 1 + 1 * -5 = -4. It is refused like a sum that is too large, and count still
    // reports it.
    slabs[1].K = -5;  // a negative count
    EXPECT_EQ(StorePlitaRows(*input, 1, slabs.get(), 2, &count), RowsResult::Refused);
    EXPECT_EQ(count, -4);
    // 1 + 499 fills the table exactly and is accepted.
    slabs[1].K = 499;
    EXPECT_EQ(StorePlitaRows(*input, 1, slabs.get(), 2, &count), RowsResult::Stored);
    EXPECT_EQ(input->slabGenCount, 500);

    char text[512];
    FormatRowsRefusal(text, kMsgTooManyElements, 501);
    // A message missing from the string table fails here, so the next check speaks only of the
    // number put into it.
    ASSERT_NE(FindString(kMsgTooManyElements), nullptr);
    EXPECT_NE(std::strstr(text, "501"), nullptr);
}

// The h axes give y and form the outer loop, the v axes give x and run fastest. With 4 v axes,
// slot 3 is the end of the first row at x = 9, y = 0, and slot 4 starts the next at x = 0, y = 6.
TEST(GridRows, NodesFromAxesRowByRowAndRefusedBeyondTheTable) {
    auto osi = std::make_unique<OSI>();
    osi->hCount = 3;
    osi->vCount = 4;
    for (int i = 0; i < 3; ++i) osi->hCoords[i] = 6.0f * i;
    for (int j = 0; j < 4; ++j) osi->vCoords[j] = 3.0f * j;
    auto input = std::make_unique<INPUTBLOCK>();
    // A leftover past the 12 new nodes, which has to be gone after storing.
    input->uzel[20].number = 99;
    int count = 0;
    ASSERT_EQ(CreateNodesFromAxes(*input, *osi, &count), RowsResult::Stored);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(input->head.nodeCount, 12);
    EXPECT_EQ(input->head.nodeRows, 12);
    EXPECT_EQ(input->uzel[0].number, 1);
    EXPECT_EQ(input->uzel[3].number, 4);
    EXPECT_FLOAT_EQ(input->uzel[3].x, 9.0f);
    EXPECT_FLOAT_EQ(input->uzel[3].y, 0.0f);
    EXPECT_FLOAT_EQ(input->uzel[4].x, 0.0f);
    EXPECT_FLOAT_EQ(input->uzel[4].y, 6.0f);
    EXPECT_EQ(input->uzel[11].number, 12);
    EXPECT_EQ(input->uzel[20].number, 0);

    osi->hCount = 23;
    osi->vCount = 22;  // 506 crossings
    // The refused total is reported through count, while the 12 nodes stored before stay in force.
    EXPECT_EQ(CreateNodesFromAxes(*input, *osi, &count), RowsResult::Refused);
    EXPECT_EQ(count, 506);
    EXPECT_EQ(input->head.nodeCount, 12);
}

TEST(GridRows, CellTextIsCutToItsField) {
    Grid g(2, 2);
    g.SetCellText(1, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    char name[16];
    // The filling shows whether the copy ends the text itself: 15 letters fit and the 16th byte
    // has to be the closing zero.
    std::memset(name, 'x', sizeof name);
    CopyCellText(g, 1, 1, name, sizeof name);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNO");
    // An empty cell overwrites the earlier text with an empty string.
    CopyCellText(g, 2, 2, name, sizeof name);
    EXPECT_STREQ(name, "");
}

}  // namespace
