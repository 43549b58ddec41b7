// The benchmark's floor: a grid of bays of 6 m entered on the program's own input pages (the main
// page, the element grids and the three reinforcement pages) into a fresh project in a folder of
// its own, ready for the design run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The floor has 20 nodes a row along X and `rows` rows along Y, 6 m apart. Every node carries a
// column (every fifth one round), of its own mark. The beams are every span along X, then the
// spans along Y in order until there are as many beams as nodes; the other spans along Y are
// concrete walls 200 mm. Every bay is a slab of 200 mm with one hole, round (500 mm) and
// rectangular (800 × 600 mm) in turn. At 25 rows that is the largest floor the input holds:
// 500 nodes, columns and beams, 455 walls (the rest of the 955 spans), 456 slabs and holes.
struct BenchFloorSize {
    int rows = 25;
    int Nodes() const { return kRowNodes * rows; }
    int Beams() const { return Nodes(); }
    int Walls() const { return (kRowNodes * (rows - 1) + (kRowNodes - 1) * rows) - Beams(); }
    int Slabs() const { return (kRowNodes - 1) * (rows - 1); }
    int Elements() const { return Nodes() * 3 + Walls() + Slabs() * 2; }
    static constexpr int kRowNodes = 20;
};

struct BenchFloor {
    std::filesystem::path folder;       // the program folder and the project's folder
    std::filesystem::path results;      // floor.F95
    std::vector<std::string> problems;  // what the input pages refused (UTF-8)
};

// Enters the floor; `problems` stays empty when every page took its rows.
BenchFloor EnterBenchFloor(const std::string& name, const BenchFloorSize& size);
// Closes the project, gives the program folder back and removes the floor's folder.
void EndBenchFloor(const BenchFloor& floor);
