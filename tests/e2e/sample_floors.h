// The sample floors of examples/, as an engineer enters them: one storey of an office building,
// 24 m by 18 m on a grid of 6 m (axes 1 to 5 along X, А to Г along Y), in two projects that
// differ only in the reinforcement of the slabs (welded meshes, or separate bars).
//
// Nodes: the grid intersections, and on axes А and Б also the middles of the bays (X 3, 9, 15,
// 21), where the secondary beams frame into the girders. Numbered along X, row by row:
//   1-9 on А (Y 0, every 3 m), 10-18 on Б (Y 6, every 3 m), 19-23 on В (Y 12), 24-28 on Г (Y 18).
// Columns 3.3 m high: 400 x 400 at the corners 1 and 9 (mark 1) and on the edges 3, 5, 7, 10, 18,
// 19, 27 (mark 2); round of 400 mm inside, at 12, 14, 16, 20, 21, 22 (mark 3).
// Walls: masonry 380 mm on axis Г between axes 1 and 3 (24-26), reinforced concrete 200 mm on
// axis 5 between В and Г (23-28).
// Beams (h x b, mm): girders Б1 on А (1-9) and Б2 on Б (10-18), 700 x 400, kind 1 on the columns,
// carrying the secondary beams Б10 (four beams of one number, 2-11, 4-13, 6-15, 8-17, 500 x 250,
// one span of 6 m each); continuous beams of kind 0, 600 x 300: Б3 on В (19-23, four spans, on
// the concrete wall at its end), Б4 on Г (26-28, two spans between the walls), Б5 to Б8 on the
// axes 1 to 4 (three spans each, from the columns on А to the masonry wall on Г; Б8 to column
// 27), Б9 on axis 5 (9-23, two spans, onto the concrete wall). Bearing on the masonry wall 250 mm.
// Slabs 160 mm: 1-8 between А and Б (3 m by 6 m, between the secondary beams), 9-12 between Б
// and В, 13-16 between В and Г (6 m by 6 m); 13 and 14 bear 120 mm on the masonry wall.
// Holes: a round one of 500 mm in slab 10 (a riser), a rectangular one of 1500 x 1200 mm in slab
// 15 (a stair or lift shaft, with its own hole bars).
// Cut sections: 1-1 at Y 3 and 2-2 at Y 9 (across the building), 3-3 at X 10.5 (along it).
// A third project of the same floor draws the forms that the first two leave out: required beam
// areas that change along each span (more top steel over the supports, more bottom steel at
// mid-span) with the beam option "по наибольшим площадям", which designs each span of three
// segments for the largest of them, the columns of separate bars with bent ties, the girders'
// longitudinal bars and the slabs' bars smooth (class A-I, with hooks), and a fourth cut 4-4 at
// Y 15 from X 18 to X 24 that crosses only beam Б8 and the concrete wall.
#pragma once

#include <string>
#include <vector>

// The cut sections: number, coordinate, start, end (m); at Y, then at X.
struct SampleCut {
    const char *number, *coord, *start, *end;
};

struct SampleFloor {
    std::string file;  // the project's file name without its extension
    bool slabBars;     // slabs with separate bars instead of welded meshes
    // The beam option "по наибольшим площадям": a span of three segments is designed for the
    // largest areas of its points; the sample then enters areas that change along the spans.
    bool largestAreas;
    bool columnBars;  // the column option: separate bars with bent ties
    bool smoothBars;  // the girders' longitudinal bars and the slabs' bars of class A-I
    std::vector<SampleCut> cutsAtY, cutsAtX;
    // The project texts (UTF-8): name (the drawings' designation), object, building part,
    // organisation, design stage.
    std::string name, object, part, organisation, stage;
};

// The sample projects of examples/.
const std::vector<SampleFloor>& SampleFloors();

// The grid rows of the element pages (cells from column 1 on).
using GridRows = std::vector<std::vector<std::string>>;
GridRows SampleNodeRows();
GridRows SampleColumnRows();
GridRows SampleBeamRows();
GridRows SampleWallRows();
GridRows SampleSlabRows();
GridRows SampleHoleRows();

// The required reinforcement of a beam number: the bottom area at mid-span and the top area over
// the supports (cm², the largest of each span), stirrups (cm²/m), top cover (mm), for a girder
// its kind 1 with the support list, and the smaller bottom area over the supports and top area
// at mid-span of the sample whose areas change along the spans (the others enter the largest
// areas at every point).
struct SampleBeamArm {
    const char *as1, *as2, *asw, *cover2;
    int kind;
    const char* supports;  // kind 1 only
    const char *as1AtSupports, *as2AtMidSpan;
};
SampleBeamArm SampleBeamReinforcement(int beamNumber);
// The required reinforcement of a slab (cm²/m): top along every edge and bottom in the field.
struct SampleSlabArm {
    const char *top, *bottom;
};
SampleSlabArm SampleSlabReinforcement(int slabNumber);
// The sample that draws every kind of element (the third).
const SampleFloor& FullSample();
// The sample project of that file name; null when there is none.
const SampleFloor* FindSampleFloor(const std::string& file);
