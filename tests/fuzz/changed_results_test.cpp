// The reproducers of the drawing road that are results of the samples the program designed, then
// changed: results of a sample whose grid moved before its design (another floor of the same
// name), and records that contradict each other. Run by `scripts/fuzz reproducers`, which then
// writes the messages the program gives for them beside them; when the engines change, the files
// are made again from the new designs by that one command.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "records/input_records.h"
#include "records/project.h"
#include "tests/fuzz/fuzz_targets.h"
#include "tests/output/results_bytes.h"

namespace {

namespace fs = std::filesystem;
using namespace results_bytes;

// The projects of the drawing road (FuzzDrawingsProjects).
constexpr int kMeshes = 0;
constexpr int kBars = 1;

struct ChangedResults {
    const char* file;                          // its name among the reproducers
    int project;                               // the sample it is of
    std::function<void()> input;               // the project changed before its design
    std::function<void(Bytes&)> results = {};  // the results changed after it
};

// The grid line X = `at` of the open project moved by `by` metres: every node on it.
std::function<void()> MoveGridLine(std::function<float(const INPUTBLOCK&)> at, float by) {
    return [at, by] {
        INPUTBLOCK& input = gDesign.GetGroup(1)->input;
        const float x = at(input);
        for (int i = 0; i < input.head.nodeRows; ++i)
            if (input.uzel[i].x == x) input.uzel[i].x = x + by;
    };
}

float LastGridLine(const INPUTBLOCK& input) {
    float x = input.uzel[0].x;
    for (int i = 0; i < input.head.nodeRows; ++i) x = std::max(x, float{input.uzel[i].x});
    return x;
}

template <class T>
std::function<void(Bytes&)> Set(std::function<size_t(const Bytes&)> at, T value) {
    return [at, value](Bytes& b) { Put(b, at(b), value); };
}

size_t BeamStatus(const Bytes& b) { return Head(b).offIndB + Beam(b) * kIndBSize; }
size_t FirstCageCount(const Bytes& b) { return ProductCount(b, 'K', 0); }
size_t LastCageCount(const Bytes& b) { return ProductCount(b, 'K', Products(b).nKar - 1); }
std::function<size_t(const Bytes&)> Column(size_t offset) {
    return [offset](const Bytes& b) { return ColumnField(b, offset); };
}
std::function<size_t(const Bytes&)> Header(size_t offset) {
    return [offset](const Bytes& b) { return SlabHeaderField(b, offset); };
}

std::function<void(Bytes&)> Both(std::function<void(Bytes&)> a, std::function<void(Bytes&)> b) {
    return [a, b](Bytes& bytes) {
        a(bytes);
        b(bytes);
    };
}

const std::vector<ChangedResults>& Cases() {
    static const std::vector<ChangedResults> cases = {
        // The design of the sample before its last grid line (columns Км1 and Км2 stand on it)
        // moved by 1 m, and before a grid line without columns moved by 0.5 m.
        {"results_before_the_last_grid_line_moved.F95", kMeshes, MoveGridLine(LastGridLine, 1.0f)},
        {"results_before_a_grid_line_without_columns_moved.F95", kMeshes,
         MoveGridLine([](const INPUTBLOCK&) { return 21.0f; }, 0.5f)},
        // A designed element said not to be designed by one flag.
        {"beam_status_0.F95", kMeshes, {}, Set(BeamStatus, uint8_t{0})},
        {"first_span_not_designed.F95",
         kMeshes,
         {},
         Set([](const Bytes& b) { return SpanField(b, offsetof(BEAMSPAN, designed)); },
             int16_t{0})},
        {"slab_header_bottom_not_designed.F95",
         kMeshes,
         {},
         Set(Header(offsetof(PlateM, bottomDone)), int32_t{0})},
        {"slab_header_top_not_designed.F95",
         kMeshes,
         {},
         Set(Header(offsetof(PlateM, topDone)), int32_t{0})},
        {"slab_header_no_bottom_meshes.F95",
         kMeshes,
         {},
         Set(Header(offsetof(PlateM, meshCount)), int32_t{0})},
        {"slab_header_no_support_meshes.F95",
         kMeshes,
         {},
         Set(Header(offsetof(PlateM, topMeshCount)), int16_t{0})},
        {"bar_slab_header_bottom_not_designed.F95",
         kBars,
         {},
         Set(Header(offsetof(PlateM, bottomDone)), int32_t{0})},
        {"bar_slab_header_top_not_designed.F95",
         kBars,
         {},
         Set(Header(offsetof(PlateM, topDone)), int32_t{0})},
        // Piece counts with an element that does not load.
        {"damaged_column_and_first_cage_30000.F95",
         kMeshes,
         {},
         Both(Set(Column(offsetof(COLUMNRES, mainCount)), int32_t{30000}),
              Set(FirstCageCount, int16_t{30000}))},
        {"silent_beam_and_last_cage_30000.F95",
         kMeshes,
         {},
         Both(Set(BeamStatus, uint8_t{0}), Set(LastCageCount, int16_t{30000}))},
        // Км1 without main bars where its cage bars and its cage say two.
        {"column_without_main_bars.F95",
         kMeshes,
         {},
         Set(Column(offsetof(COLUMNRES, mainCount)), int32_t{0})},
    };
    return cases;
}

}  // namespace

TEST(FuzzChangedResults, DISABLED_WriteTheReproducersOfChangedResults) {
    const fs::path folder = fs::path(FuzzTreeFolder()) / "reproducers" / "drawings";
    for (const ChangedResults& c : Cases()) {
        SCOPED_TRACE(c.file);
        const std::vector<std::uint8_t> seed = FuzzDrawingsSeed(c.project, c.input);
        ASSERT_GT(seed.size(), 1u);
        // The byte that names the project, then the results.
        Bytes file(seed.begin(), seed.end());
        Bytes results(seed.begin() + 1, seed.end());
        if (c.results) c.results(results);
        std::copy(results.begin(), results.end(), file.begin() + 1);
        WriteBytes(folder / c.file, file);
        // Its messages are written anew by the messages writer that runs next.
        fs::remove(folder / (std::string(c.file) + ".expected"));
    }
}
