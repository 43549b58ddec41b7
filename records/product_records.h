// Stored product records of the floor: cages Kar, meshes Net and details Det, kept in the results
// file as they lie.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(float) == 4, "records hold IEEE single floats");

#pragma pack(push, 1)

// One cage position (flat cage of a beam or column, spatial cage of a round column).
struct Kar {
    int16_t mark;     // КР number
    int16_t type;     // beam cages: beam kind 0/1; column cages: 2
    int16_t kind;     // 0 span, 1 end support, 2 inner support, 3 second inner, 4 column, 5 round
    int16_t count;    // pieces for the whole floor
    int16_t bars1;    // bottom bars of a span cage; main bars of a column
    float diameter1;  //
    char class1[8];   // class text of the longitudinal bars
    char standard1[25];     // standard of the longitudinal bars
    int16_t bars2;          // top bars; column: intermediate bars
    float diameter2;        // top diameter; column: intermediate diameter; round cage: radius
    int16_t bars3;          // side bars of a span cage; kind-1 beam support: second top bars
    float diameter3;        // side-bar diameter; round cage: angle step (radians)
    float value3;           // side-bar pitch, support bottom lengths; round cage: angle step (deg)
    float overhang;         // transverse-bar overhang; column: first tie offset
    float endGap;           //
    float pairPitch;        //
    float axisSpan;         //
    float transDiameter;    // diameter of the transverse bars
    char class2[8];         // class text of the transverse bars
    char standard2[25];     // standard of the transverse bars
    float transLength;      // length of a transverse bar
    float barOverhang;      //
    int16_t zone1Count;     //
    float zone1Pitch;       //
    float zone1Length;      //
    int16_t zone2Count;     //
    float zone2Pitch;       //
    float zone2Length;      //
    int16_t zone3Count;     //
    float zone3Pitch;       //
    float zone3Length;      //
    float cageLength;       // length of the cage (of a column's bars)
    float extra1;           //
    float extra2;           //
    int16_t anchorStart;    //
    int16_t anchorEnd;      //
    float anchorDiameter;   //
    float mass;             // mass of one cage (kg)
    int32_t sheet;          // sheet of the product set (output stage)
    int16_t elements[100];  // beams using the cage, in order of first use, 0 = free
};

// One mesh position: slab meshes and the two mesh products of beams (hanger sets, wrapped meshes).
struct Net {
    int16_t mark;     // С number
    int16_t kind;     // 0 hanger set of a beam, 1 bottom slab mesh, 2 support mesh, 3 wrapped beam
    int16_t count;    // pieces for the whole floor
    float length1;    // working-bar length; wrapped beam mesh: mesh length
    float height;     // hanger set: hanger height
    float d1;         // working-bar (wire, hanger) diameter
    float over1;      // end projection; hanger leg; wrapped mesh overhang
    float s1;         // working-bar spacing; hanger width; wrapped mesh pitch
    int16_t spacesA;  // steps across (wrapped mesh: across the developed width)
    float length2;    // cross-bar length; wrapped mesh: developed width
    float d2;         // cross-bar diameter
    float over2;      // cross-bar end projection
    float s2;         // cross-bar spacing
    float cut;        // support mesh: bent end of the working bars
    int16_t spacesB;  // steps along (wrapped mesh: along the beam)
    int16_t extraBars;      // bottom mesh: two extra working bars at the lap
    float mass;             // mass of one piece (kg)
    char class1[8];         // class text of the working bars
    char standard1[25];     // standard of the working bars
    char class2[8];         // class text of the cross bars (beam products: their one class)
    char standard2[25];     // standard of the cross bars (beam products: their one standard)
    int32_t sheet;          // sheet of the product set (output stage)
    int16_t elements[100];  // slab numbers, or beam numbers + 10000; 0 = free
};

// One detail position (a single bar).
struct Det {
    int16_t position;    // position number
    int16_t type;        // shape type (0 joining bar, 1 connecting bar, 2 slab bar, 3..9 ...)
    int16_t bent;        // 1 for a bar with bends or hooks
    int16_t count;       // pieces for the whole floor
    int16_t hooked;      // 1 when `leg` holds a hook leg; slab bars: bent bottom working bar
    int32_t barCount;    // hoop of a round column: bars it encloses
    float leg;           // hook leg (mm)
    float length;        // total or straight length (mm)
    float dim2;          //
    float dim3;          //
    float dim4;          //
    float dim5;          //
    float diameter;      // bar diameter (mm)
    float mass;          // mass of one piece (kg)
    char steelClass[8];  // class text
    char standard[25];   // standard text
};

#pragma pack(pop)

static_assert(sizeof(Kar) == 382);
static_assert(offsetof(Kar, class1) == 14 && offsetof(Kar, bars2) == 47);
static_assert(offsetof(Kar, transDiameter) == 79 && offsetof(Kar, transLength) == 116);
static_assert(offsetof(Kar, zone1Count) == 124 && offsetof(Kar, zone3Length) == 150);
static_assert(offsetof(Kar, cageLength) == 154 && offsetof(Kar, anchorStart) == 166);
static_assert(offsetof(Kar, mass) == 174 && offsetof(Kar, sheet) == 178);
static_assert(offsetof(Kar, elements) == 182);
static_assert(sizeof(Net) == 326);

// A spatial cage: the cage of a round column, drawn, listed and titled as spatial; every other
// cage is flat.
inline bool IsSpatialKarkas(const Kar& kar) { return kar.type == 2 && kar.kind == 5; }

static_assert(offsetof(Net, length1) == 6 && offsetof(Net, d1) == 14 && offsetof(Net, s1) == 22);
static_assert(offsetof(Net, spacesA) == 26 && offsetof(Net, length2) == 28);
static_assert(offsetof(Net, spacesB) == 48 && offsetof(Net, mass) == 52);
static_assert(offsetof(Net, class1) == 56 && offsetof(Net, class2) == 89);
static_assert(offsetof(Net, standard2) == 97 && offsetof(Net, sheet) == 122);
static_assert(offsetof(Net, elements) == 126);
static_assert(sizeof(Det) == 79);
static_assert(offsetof(Det, barCount) == 10 && offsetof(Det, leg) == 14);
static_assert(offsetof(Det, length) == 18 && offsetof(Det, diameter) == 38);
static_assert(offsetof(Det, mass) == 42 && offsetof(Det, steelClass) == 46);
static_assert(offsetof(Det, standard) == 54);
