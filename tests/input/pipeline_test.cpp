// Random floors through the whole road: grid rows, generation, splitting and the check.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "input/generate.h"
#include "input/grid_rows.h"
#include "input/member_split.h"
#include "input/scheme_check.h"
#include "platform/grid.h"
#include "records/design_input.h"

namespace {

// Cell texts of small whole numbers, some negative, some generator rows, some empty or words.
std::string RandomCell(std::mt19937& rng, int col) {
    // Two of the twenty values, one cell in ten on average, give an empty cell or a word, so the
    // readers also meet input that is not a number.
    std::uniform_int_distribution<int> pick(0, 19);
    const int p = pick(rng);
    if (p == 0) return "";
    if (p == 1) return "x";
    // The ranges stay small so that numbers in different grids often refer to each other, and they
    // reach below zero to include negative entries.
    if (col <= 2) return std::to_string(std::uniform_int_distribution<int>(-2, 6)(rng));
    if (col <= 7) return std::to_string(std::uniform_int_distribution<int>(-1, 12)(rng));
    return std::to_string(std::uniform_int_distribution<int>(-50, 600)(rng)) + ".5";
}

Grid RandomGrid(std::mt19937& rng, int cols, int rows) {
    // The grid has 500 rows but only the first ones are filled; the rest stay empty.
    Grid g(cols, 500);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) g.SetCellText(c, r, RandomCell(rng, c));
    }
    return g;
}

// Reads one grid and stores its rows in the input. The record type cannot be deduced from the
// arguments, so each call names it.
template <typename Rec, typename Read, typename Store>
void ReadInto(INPUTBLOCK& input, const Grid& g, Read read, Store store) {
    // Room for the largest element count, because the reader gets a bare pointer without a size.
    // The buffer is freed on return.
    auto rows = std::make_unique<Rec[]>(kMaxElements);
    std::int16_t n = 0;
    // The result is handed on even when the reader reports a problem, so the store step is tried
    // with bad grids too.
    const int result = read(g, rows.get(), &n);
    store(input, result, rows.get(), n, nullptr);
}

// Carries each random floor from cell texts to stored rows, generated members, split members and
// the final check. Nothing is expected of the floor itself, which may be nonsense; the counts must
// stay in range and each reported message must have a text.
TEST(InputPipeline, RandomFloorsStayWithinTheirArrays) {
    // A fixed seed makes a failing round repeatable, and the trace below names the round.
    std::mt19937 rng(20261221);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        auto input = std::make_unique<INPUTBLOCK>();
        ReadInto<UZEL>(*input, RandomGrid(rng, 5, 60), ReadUzelGrid, StoreUzelRows);
        ReadInto<KOLON>(*input, RandomGrid(rng, 9, 40), ReadKolonGrid, StoreKolonRows);
        ReadInto<BALKA>(*input, RandomGrid(rng, 10, 40), ReadBalkaGrid, StoreBalkaRows);
        ReadInto<STENA>(*input, RandomGrid(rng, 8, 20), ReadStenaGrid, StoreStenaRows);
        ReadInto<PLITAROW>(*input, RandomGrid(rng, 12, 30), ReadPlitaGrid, StorePlitaRows);
        ReadInto<DIRA>(*input, RandomGrid(rng, 8, 20), ReadDiraGrid, StoreDiraRows);
        INPUTHEAD& head = input->head;
        ASSERT_GE(head.nodeCount, 0);
        ASSERT_LE(head.nodeCount, kMaxElements);

        // Each array gets exactly the counted size, with no spare room that could hide a generator
        // writing too much. Beams, walls and slabs use the generated counts, since beams and walls
        // are split into more pieces later.
        std::vector<UZEL> nodes(head.nodeCount);
        std::vector<KOLON> columns(head.columnCount);
        std::vector<BALKA> beams(input->beamGenCount);
        std::vector<STENA> walls(input->wallGenCount);
        std::vector<PLITA> slabs(input->slabGenCount);
        std::vector<DIRA> holes(head.holeCount);
        GenerateUzel(*input, nodes.data());
        GenerateKolon(*input, columns.data());
        GenerateBalka(*input, beams.data());
        GenerateStena(*input, walls.data());
        GeneratePlita(*input, slabs.data());
        AttachPlitaOptions(*input, slabs.data());
        GenerateDira(*input, holes.data());
        // The check reads its counts from the head, so the slab count has to be entered there by
        // hand.
        head.slabCount = static_cast<std::int16_t>(slabs.size());

        std::int16_t pieces = 0;
        const bool beamsOk = CheckBalkaEnds(*input, beams.data(), nodes.data(), &pieces) == 0;
        const bool wallsOk = CheckStenaEnds(*input, walls.data(), nodes.data(), &pieces) == 0;
        if (beamsOk) {
            // Splitting works in place through a bare pointer, so the array must have room for the
            // pieces first. With 10 generated beams and a beam count of 14 it grows to 14; with a
            // count of 6 it stays at 10.
            beams.resize(std::max<int>(head.beamCount, beams.size()));
            SplitBalka(*input, beams.data(), nodes.data());
        } else {
            // Without a split the head must count the generated beams, so that the check walks
            // over exactly the records in the array.
            head.beamCount = static_cast<std::int16_t>(beams.size());
        }
        if (wallsOk) {
            walls.resize(std::max<int>(head.wallCount, walls.size()));
            SplitStena(*input, walls.data(), nodes.data());
        } else {
            head.wallCount = static_cast<std::int16_t>(walls.size());
        }

        // Beam records and wall lines over the generated members, as the pages and the design
        // preparation make them.
        std::vector<BALKAARM> records(input->beamGenCount);
        // Owns the node numbers that the records point to, so it must live until the checks are
        // done.
        std::vector<std::vector<std::uint16_t>> lists(records.size());
        std::vector<std::uint16_t> found;
        for (size_t z = 0; z < records.size(); ++z) {
            records[z] = BALKAARM{};
            records[z].beamNumber = static_cast<std::uint16_t>(beams[z].number);
            // A beam whose nodes cannot be found keeps its empty record, with zero counts and null
            // lists.
            if (FindNodesOnBalka(beams[z], nodes.data(), head.nodeCount, &found) != 0) continue;
            // The search gives positions in the node array, while the records hold node numbers,
            // so each one is translated.
            for (auto k : found) lists[z].push_back(static_cast<std::uint16_t>(nodes[k].number));
            records[z].nodeCount = records[z].supportCount =
                static_cast<std::uint16_t>(lists[z].size());
            // The pointer is taken only after the list is complete, since a growing vector may
            // move its storage. Nodes and supports share one list, so each node found counts as a
            // support.
            records[z].nodeList = records[z].supportList = lists[z].data();
        }
        std::vector<STENALINE> lines(input->wallGenCount);
        std::vector<std::vector<std::uint16_t>> lineNodes(lines.size());
        for (size_t z = 0; z < lines.size(); ++z) {
            lines[z] = STENALINE{};
            lines[z].kind = walls[z].material;
            lines[z].thickness = walls[z].h;
            if (FindNodesOnStena(walls[z], nodes.data(), head.nodeCount, &found) != 0) continue;
            for (auto k : found) {
                lineNodes[z].push_back(static_cast<std::uint16_t>(nodes[k].number));
            }
            lines[z].nodeCount = static_cast<std::uint16_t>(lineNodes[z].size());
            // As with the beams, the address is taken once the list has stopped growing.
            lines[z].nodes = lineNodes[z].data();
        }

        std::vector<std::int16_t> ids(kMsgCapacity);
        std::vector<char[kMsgTextSize]> texts(kMsgCapacity);
        // Both modes run over the same floor, and the input is put together afresh for each of
        // them.
        for (int mode : {kCheckReport, kCheckQuiet}) {
            SchemeInput in;
            in.head = head;
            in.uzel = nodes.data();
            in.kolon = columns.data();
            in.balka = beams.data();
            in.stena = walls.data();
            in.plita = slabs.data();
            in.dira = holes.data();
            in.balkaArm = records.data();
            // An empty vector need not return a null pointer, so the absence of lines is passed on
            // explicitly.
            in.lines = lines.empty() ? nullptr : lines.data();
            in.genBeamCount = input->beamGenCount;
            in.genWallCount = input->wallGenCount;
            in.autoArm = true;
            CheckMessages m{ids.data(), reinterpret_cast<char(*)[kMsgTextSize]>(texts.data()), 0};
            std::int32_t error = 0;
            const int count = CheckShema(in, m, &error, mode);
            EXPECT_GE(count, 0);
            // The message arrays hold kMsgCapacity entries, so even a floor full of errors must
            // not report more than that.
            EXPECT_LE(count, kMsgCapacity);
            for (int i = 0; i < count; ++i) EXPECT_NE(texts[i][0], '\0') << ids[i];
        }
    }
}

}  // namespace
