// The benchmark's floor entered on the program's own input pages.
#include "bench/bench_floor.h"

#include <initializer_list>

#include "tests/fixtures/floor_entry.h"

namespace {

// Types a regular floor into the program's input pages as rows of text cells. Plan first sorts the
// spans into beams and walls, then one fill function per element kind turns the plan into rows,
// and EnterBenchFloor runs them page by page. Refused rows are noted in the shared FloorEntry and
// filling goes on with the next row. The folder kept in the result is what EndBenchFloor needs to
// close the project.
std::string Text(int v) { return std::to_string(v); }

// The floor's members in the order of their rows.
struct Plan {
    explicit Plan(const BenchFloorSize& s) : size(s) {
        const int nx = BenchFloorSize::kRowNodes;
        std::vector<Span> alongY;
        for (int j = 0; j < s.rows; ++j)
            for (int i = 0; i + 1 < nx; ++i) beams.push_back({Node(i, j), Node(i + 1, j), true});
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j + 1 < s.rows; ++j)
                alongY.push_back({Node(i, j), Node(i, j + 1), false});
        // At 25 rows the X spans give 25 * 19 = 475 beams, so the first 25 of the 480 Y spans
        // bring them to 500 and the other 455 become walls. As alongY is ordered by column, those
        // 25 are all 24 spans of column 0 and the first of column 1.
        for (const Span& span : alongY) {
            if (static_cast<int>(beams.size()) < s.Beams()) {
                beams.push_back(span);
            } else {
                walls.push_back(span);
            }
        }
    }
    // Numbers run along X from 1: Node(19, 0) is 20, Node(0, 1) is 21, and Node(19, 24) is 500.
    // The other pages refer to nodes by these numbers.
    static int Node(int i, int j) { return j * BenchFloorSize::kRowNodes + i + 1; }
    struct Span {
        int start, end;
        bool alongX;
    };
    BenchFloorSize size;
    std::vector<Span> beams, walls;
};

void Nodes(Grid& g, const Plan& p, FloorEntry& e) {
    for (int j = 0; j < p.size.rows; ++j) {
        for (int i = 0; i < BenchFloorSize::kRowNodes; ++i) {
            // The row number equals the node number; Node(3, 2) is row 44, at 18 and 12.
            const int n = Plan::Node(i, j);
            if (!EnterRow(g, n, {"0", "0", Text(n), Text(6 * i), Text(6 * j)}))
                e.Problem("node " + Text(n));
        }
    }
}

void Columns(Grid& g, const Plan& p, FloorEntry& e) {
    for (int n = 1; n <= p.size.Nodes(); ++n) {
        // A round column has 0 as its second size. With 20 nodes a row, the round ones line up at
        // i = 4, 9, 14 and 19.
        const bool round = n % 5 == 0;
        if (!EnterRow(g, n,
                      {"0", "0", Text(n), Text(n), "400", round ? "0" : "400", "0", "0", "3.3"}))
            e.Problem("column " + Text(n));
    }
}

void Beams(Grid& g, const Plan& p, FloorEntry& e) {
    int r = 0;
    for (const Plan::Span& b : p.beams) {
        ++r;
        if (!EnterRow(g, r,
                      {"0", "0", Text(r), Text(b.start), Text(b.end), b.alongX ? "600" : "500",
                       b.alongX ? "300" : "250"})) {
            e.Problem("beam " + Text(r));
        }
    }
}

void Walls(Grid& g, const Plan& p, FloorEntry& e) {
    int r = 0;
    for (const Plan::Span& w : p.walls) {
        ++r;
        if (!EnterRow(g, r, {"0", "0", Text(r), Text(w.start), Text(w.end), "200", "0", "0"}))
            e.Problem("wall " + Text(r));
    }
}

void Slabs(Grid& g, const Plan& p, FloorEntry& e) {
    int r = 0;
    for (int j = 0; j + 1 < p.size.rows; ++j) {
        for (int i = 0; i + 1 < BenchFloorSize::kRowNodes; ++i) {
            ++r;
            // The corners go round the bay without crossing: slab 1 is entered as 21, 22, 2, 1.
            if (!EnterRow(
                    g, r,
                    {"0", "0", Text(r), Text(Plan::Node(i, j + 1)), Text(Plan::Node(i + 1, j + 1)),
                     Text(Plan::Node(i + 1, j)), Text(Plan::Node(i, j)), "200"})) {
                e.Problem("slab " + Text(r));
            }
        }
    }
}

void Holes(Grid& g, const Plan& p, FloorEntry& e) {
    for (int r = 1; r <= p.size.Slabs(); ++r) {
        // Odd rows give 500, 0, 0 and even rows 0, 800, 600, so one shape's sizes are zero
        // whenever the other's are filled.
        const bool round = r % 2 == 1;
        if (!EnterRow(g, r,
                      {"0", "0", Text(r), "2500", "2500", round ? "500" : "0", round ? "0" : "800",
                       round ? "0" : "600"})) {
            e.Problem("hole " + Text(r));
        }
    }
}

using Fill = void (*)(Grid&, const Plan&, FloorEntry&);

}  // namespace

BenchFloor EnterBenchFloor(const std::string& name, const BenchFloorSize& size) {
    BenchFloor floor;
    floor.folder = StartFloorProject(name, "Benchmark floor");
    floor.results = floor.folder / "floor.F95";
    const Plan plan(size);
    FloorEntry entry;
    entry.MainPage();
    const auto page = [&](ElementKind kind, Fill fill) {
        return entry.Page(kind, [&](Grid& g) { fill(g, plan, entry); });
    };
    // Nodes come first because later pages name them. The && chain stops at the first page that
    // returns false, and the area pages are then skipped too.
    const bool entered = page(ElementKind::Uzel, Nodes) && page(ElementKind::Kolon, Columns) &&
                         page(ElementKind::Balka, Beams) && page(ElementKind::Stena, Walls) &&
                         page(ElementKind::Plita, Slabs) && page(ElementKind::Dira, Holes);
    if (entered) {
        entry.BeamAreas();
        entry.SlabAreas(false);
        entry.ColumnAreas();
    }
    // Copied on both paths, so a floor left incomplete is still returned with the problems noted
    // so far.
    floor.problems = entry.problems;
    return floor;
}

void EndBenchFloor(const BenchFloor& floor) { EndFloorProject(floor.folder); }
