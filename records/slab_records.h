// Stored slab design records: panel results, support runs and the floor's slab header.
#pragma once

#include <cstddef>
#include <cstdint>

// Plan coordinates are metres in the floor frame x = X - minX, y = H - (Y - minY) (y grows
// downward); all other lengths in mm, required areas in cm2 per metre, masses in kg.

#pragma pack(push, 1)

// Designed bottom reinforcement and hole bars of one working slab panel.
struct PLATERES {
    int16_t designed;     // 1 when the panel's bottom reinforcement was designed
    int16_t number;       // slab number; 0 when the panel was skipped
    int32_t nodeA;        // corner node A (upper left)
    int32_t nodeB;        // corner node B (upper right)
    int32_t nodeC;        // corner node C (lower right)
    int32_t nodeD;        // corner node D (lower left)
    float xA;             // plan x of the reinforcement's left edge (m)
    float yA;             // plan y of its top edge (m)
    float allowLeft;      // separate bars: run of the bars into the support at edge D-A (mm)
    float allowTop;       // the same at edge A-B
    float xC;             // plan x of the right edge (m)
    float yC;             // plan y of the bottom edge (m)
    float allowRight;     // the same at edge B-C
    float allowBottom;    // the same at edge C-D
    float spanY;          // extent of the reinforcement along Y (mm)
    float spanX;          // extent along X (mm)
    float thickness;      // slab thickness h (mm)
    float bearing[4];     // bearing widths aAB, aBC, aCD, aDA (mm)
    char classMain[7];    // working-steel class text
    char classSecond[7];  // second-class steel text
    float d1;             // working bar diameter
    float s1;             // working bar spacing (before the choice: the panel's maximum spacing)
    float over1;          // meshes: end projection of the working bars
    float len1;           // working bar length (the mesh length)
    float hooks;          // separate bars: hook allowance of a working bar
    int16_t spacesA;      // meshes: cross-bar spaces along len1; bars: working-bar spaces
    int16_t secondClass;  // 1 when the cross or distribution bars are of the second class
    float d2;             // cross (secondary or distribution) bar diameter
    float s2;             // cross bar spacing
    float over2;          // meshes: end projection of the cross bars
    float len2;           // cross bar length (the mesh width)
    int16_t spacesB;      // meshes: working-bar spaces across len2; bars: distribution spaces
    int16_t meshes;       // number of meshes covering the panel
    uint8_t unused138[2];
    int16_t mainDir;    // main direction of the floor: 0 X, 1 Y
    float lap;          // lap of neighbouring meshes
    int16_t extraBars;  // 1 when each mesh carries two extra working bars at the lap
    int16_t mark1;      // mesh mark, or position of the working bars
    int16_t mark2;      // separate bars: position of the distribution bars
    float mass1;        // mass of one mesh, or of one working bar
    float mass2;        // separate bars: mass of one distribution bar
    uint8_t unused160[4];
    float area;           // panel area between the support faces (m2)
    float anchorLeft;     // hole bars: reach beyond the hole on its left side
    float sizeX;          // hole extent along X
    float anchorRight;    // reach on the right side
    int16_t countTop;     // hole bars above the hole (running along X)
    int16_t countBottom;  // hole bars below the hole (running along X)
    int16_t holeMarkX;    // position of the hole bars along X
    float anchorTop;      // reach above the hole
    float sizeY;          // hole extent along Y
    float anchorBottom;   // reach below the hole
    int16_t countLeft;    // hole bars left of the hole (running along Y)
    int16_t countRight;   // hole bars right of the hole (running along Y)
    int16_t holeMarkY;    // position of the hole bars along Y
};

// Top reinforcement of one support run: over a beam or a wall between two nodes.
struct PltV {
    int32_t member;    // beam number, or wall mark number
    int16_t vertical;  // 1 when the run lies along Y
    int16_t slab1;     // slab on side 1 (right of a vertical run, below a horizontal one)
    int16_t slab2;     // slab on side 2 (left, above); 0 none
    int32_t node1;     // start node
    float x1;          // plan x of the start (m)
    float y1;          // plan y of the start (m)
    int32_t node2;     // end node
    float x2;          // plan x of the end (m)
    float y2;          // plan y of the end (m)
    float length;      // run length (m)
    int16_t column1;   // 1 when a column stands at the start node
    int16_t column2;   // 1 when a column stands at the end node
    float colHx;       // section Hx of the end column (mm)
    float colHy;       // section Hy of the end column (mm)
    float width;       // width of the beam or thickness of the wall (mm)
    float offset;      // offset of the beam or wall axis (mm)
    int16_t kind;      // 0: one set across the member; else a bearing wall, one per side
    float thickness;   // larger thickness of the side slabs (mm)
    float bearing1;    // bearing of the side-1 slab on the wall (mm)
    float bearing2;    // bearing of the side-2 slab (mm)
    float span1;       // span of the side-1 slab across the run (mm)
    float span2;       // span of the side-2 slab across the run (mm)
    float need;        // largest top requirement at this edge (cm2/m); the sort key
    float needBottom;  // largest bottom requirement at this edge (cm2/m)
    float lengthMm;    // run length (mm)
    float d1;          // working bar diameter (bars across the member)
    float s1;          // working bar spacing
    float over1;       // meshes: end projection of the working bars
    int16_t nw;        // working-bar spaces
    float d2;          // cross (distribution) bar diameter
    float s2;          // cross bar spacing
    float over2;       // meshes: end projection of the cross bars
    int16_t nc;        // cross-bar spaces across the width
    float leg1;        // extent on side 1 from the member axis (bars at a wall: side-1 offset)
    float offset1;     // meshes at a bearing wall: offset of the side-1 mesh
    float leg2;        // extent on side 2 (bars at a wall: side-2 offset)
    float offset2;     // meshes at a bearing wall: offset of the side-2 mesh
    float meshWidth;   // length of the working bars across the member
    float lap;         // lap of meshes along the run; anchorage of the free leg
    float cut;         // length of a working bar's end bent down into the member
    int16_t meshes;    // number of meshes along the run
    uint8_t unused150[2];
    float meshLength;  // mesh length along the run
    int16_t mark1;     // mesh mark, or position of the working bars
    float mass1;       // mass of one mesh, or of one working bar
    uint8_t unused162[4];
    int16_t secondClass;  // 1 when the cross bars are of the second steel class
    int16_t nw2;          // side-2 mesh of a bearing wall: working-bar spaces
    int16_t nc2;          // side-2 mesh: cross-bar spaces
    float over1b;         // side-2 mesh: working-bar end projection
    float over2b;         // side-2 mesh: cross-bar end projection
    int16_t meshes2;      // side-2 mesh count
    uint8_t unused182[2];
    float meshLength2;  // side-2 mesh length
    float meshWidth2;   // side-2 mesh width
    float lap2;         // side-2 lap
    int16_t mark2;      // side-2 mesh mark, or position of the distribution bars
    float mass2;        // mass of one side-2 mesh, or of one distribution bar
    uint8_t unused202[48];
};

// Slab design header of the floor: totals, counts and the slab documents' sheet numbers.
struct PlateM {
    int32_t bottomDone;     // 1 when at least one panel's bottom reinforcement was designed
    int32_t topDone;        // 1 when there is at least one support run
    int32_t meshCount;      // bottom panels registered with a mesh
    int32_t bottomSheet;    // sheet of the bottom layout (sheet register)
    int32_t topSheet;       // first of the three top layout sheets (sheet register)
    float concreteVolume;   // concrete of the designed panels (m3, times UnifPer)
    float holeBarDiameter;  // diameter of all hole bars: the largest used at a hole (mm)
    uint8_t unused28[8];
    int32_t runCount;      // number of PltV records
    int16_t topMeshCount;  // number of distinct support meshes
    uint8_t unused42[4];
    int32_t billSheet;     // steel bill by slabs (sheet register)
    int32_t specSheet;     // first sheet of the specification by slabs (sheet register)
    int32_t specSheets;    // sheets of the specification by slabs (sheet register)
    int32_t holeSheets;    // sheets of the hole drawings (sheet register)
    int32_t holeSheet;     // first sheet of the hole drawings (sheet register)
    float massMain[25];    // slab steel per working-steel diameter (kg)
    float massSecond[25];  // slab steel per second-class diameter (kg)
};

#pragma pack(pop)

static_assert(sizeof(PLATERES) == 204);
static_assert(offsetof(PLATERES, xA) == 20);
static_assert(offsetof(PLATERES, spanY) == 52);
static_assert(offsetof(PLATERES, bearing) == 64);
static_assert(offsetof(PLATERES, classMain) == 80);
static_assert(offsetof(PLATERES, classSecond) == 87);
static_assert(offsetof(PLATERES, d1) == 94);
static_assert(offsetof(PLATERES, spacesA) == 114);
static_assert(offsetof(PLATERES, d2) == 118);
static_assert(offsetof(PLATERES, spacesB) == 134);
static_assert(offsetof(PLATERES, mainDir) == 140);
static_assert(offsetof(PLATERES, mark1) == 148);
static_assert(offsetof(PLATERES, mass1) == 152);
static_assert(offsetof(PLATERES, area) == 164);
static_assert(offsetof(PLATERES, countTop) == 180);
static_assert(offsetof(PLATERES, anchorTop) == 186);
static_assert(offsetof(PLATERES, countLeft) == 198);
static_assert(offsetof(PLATERES, holeMarkY) == 202);

static_assert(sizeof(PltV) == 250);
static_assert(offsetof(PltV, node1) == 10);
static_assert(offsetof(PltV, node2) == 22);
static_assert(offsetof(PltV, column1) == 38);
static_assert(offsetof(PltV, kind) == 58);
static_assert(offsetof(PltV, thickness) == 60);
static_assert(offsetof(PltV, need) == 80);
static_assert(offsetof(PltV, nw) == 104);
static_assert(offsetof(PltV, d2) == 106);
static_assert(offsetof(PltV, nc) == 118);
static_assert(offsetof(PltV, leg1) == 120);
static_assert(offsetof(PltV, meshes) == 148);
static_assert(offsetof(PltV, meshLength) == 152);
static_assert(offsetof(PltV, mark1) == 156);
static_assert(offsetof(PltV, mass1) == 158);
static_assert(offsetof(PltV, secondClass) == 166);
static_assert(offsetof(PltV, over1b) == 172);
static_assert(offsetof(PltV, meshes2) == 180);
static_assert(offsetof(PltV, meshLength2) == 184);
static_assert(offsetof(PltV, mark2) == 196);
static_assert(offsetof(PltV, mass2) == 198);
static_assert(offsetof(PltV, unused202) == 202);

static_assert(sizeof(PlateM) == 266);
static_assert(offsetof(PlateM, concreteVolume) == 20);
static_assert(offsetof(PlateM, holeBarDiameter) == 24);
static_assert(offsetof(PlateM, runCount) == 36);
static_assert(offsetof(PlateM, topMeshCount) == 40);
static_assert(offsetof(PlateM, billSheet) == 46);
static_assert(offsetof(PlateM, holeSheet) == 62);
static_assert(offsetof(PlateM, massMain) == 66);
static_assert(offsetof(PlateM, massSecond) == 166);

// The floor's one slab-design header record (start-up points it at the program's record).
extern PlateM* gPlateM;

#pragma pack(push, 1)

// Hole bars of one hole in one panel: each hole keeps its own bars (the panel's PLATERES record
// holds those of the hole met last). Fixed layout, so that the list can be stored as it lies.
struct SlabHoleBars {
    std::int16_t hole;         // index of the working hole
    std::int16_t panel;        // index of the working slab
    float anchorLeft;          // reach beyond the hole on its left side (mm)
    float sizeX;               // hole extent along X (mm)
    float anchorRight;         // reach on the right side
    std::int16_t countTop;     // bars above the hole (along X)
    std::int16_t countBottom;  // bars below the hole (along X)
    std::int16_t markX;        // position of the bars along X
    float anchorTop;           // reach above the hole
    float sizeY;               // hole extent along Y
    float anchorBottom;        // reach below the hole
    std::int16_t countLeft;    // bars left of the hole (along Y)
    std::int16_t countRight;   // bars right of the hole (along Y)
    std::int16_t markY;        // position of the bars along Y
};

#pragma pack(pop)

static_assert(sizeof(SlabHoleBars) == 40);
static_assert(offsetof(SlabHoleBars, anchorLeft) == 4);
static_assert(offsetof(SlabHoleBars, countTop) == 16);
static_assert(offsetof(SlabHoleBars, anchorTop) == 22);
static_assert(offsetof(SlabHoleBars, countLeft) == 34);
