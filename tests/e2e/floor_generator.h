// Floors no test was tuned to: a seeded generator of ribbed floors as an engineer enters them,
// and their entry through the program's own input pages with the design run.
//
// A floor of a seed stands on a grid of 2 to 8 axes each way with uneven spans of 3 to 9 m (in
// steps of 0.3 m). Girders run along one direction (X or Y, by the seed) on the grid lines across
// it and carry secondary beams that frame into them inside their bays (none, one or two to a bay,
// as its length allows); continuous beams run along the other grid lines over the columns. The
// columns stand on the grid nodes, square or round, of a few marks by their size. Up to two walls,
// reinforced concrete or masonry, stand on edge grid lines in place of part of a girder or of a
// continuous beam: the beams across them end on them, and the rest of their line is a beam that
// runs on in line with the wall. Every panel between the beams and walls is a slab; a few slabs
// hold one or two holes, round or rectangular, of several sizes and places. The required areas
// follow each member's section and span. The seed also chooses the slab reinforcement (welded
// meshes or separate bars), the beam and column options, the sheet format of both sets (A4 or
// A3), the beams standing on the slab ([PARAM] BeamUp) and the margin columns ([PARAM]
// DopShtamp), and one to three cut sections.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct GeneratedFloor {
    std::uint32_t seed = 0;
    // The seed's options.
    bool slabBars = false;      // slabs of separate bars instead of welded meshes
    bool girdersAlongX = true;  // the girders' direction
    int beamOption = 0;         // 1: a span of three segments designed for its largest areas
    int columnOption = 0;       // 1: columns of separate bars with bent ties
    int format = 1;             // 1 A4, 2 A3, both sets
    bool beamUp = false;        // [PARAM] BeamUp
    bool dopShtamp = false;     // [PARAM] DopShtamp

    // The axes: the X of the numbered axes and the Y of the lettered ones (m, from 0).
    std::vector<double> axesX, axesY;

    struct Node {
        int number;
        double x, y;
    };
    struct Column {
        int mark, node, hx, hy;  // hy 0: round, of diameter hx
        double length;           // m
    };
    struct Beam {
        int number, start, end, h, b;
        int bearingStart = 0, bearingEnd = 0;  // mm on a masonry wall
        int kind = 0;                          // 1: a girder carrying secondary beams
        std::vector<int> supports;             // kind 1: the nodes it bears on
        bool mesh = false;                     // wrapped in a welded mesh
        double as1 = 0, as2 = 0, asw = 0;      // cm2, cm2/m
        int cover2 = 60;                       // mm
    };
    struct Wall {
        int number, start, end, thickness;
        bool masonry;
    };
    struct Slab {
        int number, a, b, c, d, h;
        int bearing[4] = {0, 0, 0, 0};  // mm on masonry: edges A-B, B-C, C-D, D-A
        double top = 0, bottom = 0;     // cm2/m
    };
    struct Hole {
        int slab, cx, cy, d, dx, dy;  // mm from the slab's left and bottom sides; d or dx, dy
    };
    struct ColumnArm {
        int mark;
        double as, asw, segment;  // cm2 a face pair, cm2/m, m of each of the two segments
    };
    struct Cut {
        int number;
        bool atY;                  // a cut at a given Y (else at a given X)
        double coord, start, end;  // m; start and end 0: across the whole plan
    };
    std::vector<Node> nodes;
    std::vector<Column> columns;
    std::vector<Beam> beams;
    std::vector<Wall> walls;
    std::vector<Slab> slabs;
    std::vector<Hole> holes;
    std::vector<ColumnArm> columnArms;
    std::vector<Cut> cuts;

    // What the seed made, in a line: its grid, members and options.
    std::string Summary() const;
};

// The floor of a seed; the same seed gives the same floor on every machine.
GeneratedFloor GenerateFloor(std::uint32_t seed);

// A generated floor entered and designed: the project's folder, what went wrong on the input
// pages (UTF-8) and the boxes of the design run.
struct EnteredFloor {
    std::filesystem::path folder;
    std::vector<std::string> problems;
    std::vector<std::string> runBoxes;
    std::vector<std::string> runErrors;
    std::string messages;  // the messages file of the run (UTF-8), empty when it wrote none
    bool ok = false;       // entered without a problem and designed without a message
};

// Enters the floor into a fresh project in a new folder under the temporary folder named after
// `name` and the process, as an engineer does: the axes on the axes sheet, the main page, the
// element grids, the required areas on the three reinforcement pages; then designs it. The
// project stays open with the program folder pointing at its folder until EndGeneratedFloor.
EnteredFloor EnterGeneratedFloor(const GeneratedFloor& floor, const std::string& name);
void EndGeneratedFloor(const EnteredFloor& entered);
