// Input records of one floor: header, element rows, reinforcement input, axes and cut sections.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// Every stored record below is written to and read from files exactly as it lies in memory.
static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

// The fixed capacity of every element table and working element array.
inline constexpr int kMaxElements = 500;

#pragma pack(push, 1)

// Header of a group's input: classes, options and counts.
struct INPUTHEAD {
    std::int16_t concreteClass;  // 1-based, text 555 + class
    std::int16_t slabClass1;     // rebar class of the first slab reinforcement, text 599 + class
    std::int16_t slabClass2;     // rebar class of the second slab reinforcement
    float slabLengthLimit;       // m
    float slabCover1;            // mm
    float slabCover2;            // mm
    std::int16_t columnCount;    // generated columns
    std::int16_t beamCount;      // beams after splitting at intermediate nodes
    std::int16_t wallCount;      // walls after splitting
    std::int16_t slabCount;      // working slabs
    std::int16_t nodeCount;      // generated nodes
    std::int16_t holeCount;      // generated holes
    std::int16_t tailFlag;       // 1: the project file carries the cut-section tail
    std::int16_t nodeRows;       // filled grid rows per kind
    std::int16_t columnRows;
    std::int16_t beamRows;
    std::int16_t wallRows;
    std::int16_t slabRows;
    std::int16_t holeRows;
    std::int16_t slabStandard1;
    std::int16_t slabStandard2;
    std::int16_t slabDiameters[8][25];  // [class - 1][catalogue entry]: non-zero = allowed
    std::int16_t slabArmKind;           // 0 welded meshes, 1 separate bars
    std::int16_t beamDiameters[8][25];
    std::int16_t columnDiameters[8][25];
    std::int16_t classTableMode[8];  // 1: one selection for the whole floor
    std::int16_t concreteKind;       // 1-based, text 999 + kind
    std::int16_t densityGrade;       // 1-based, text 502 + grade
    std::int16_t mixtureMark;        // 1-based, text 1399 + mark
    std::int16_t workabilityMark;    // 1-based, text 1409 + mark
    std::int16_t frostMark;          // 1-based, text 1419 + mark
    std::int16_t waterMark;          // 1-based, text 1429 + mark
    std::int16_t columnOption;       // 0 welded cages, 1 separate bars with bent ties
    std::int16_t beamOption;         // 1: short spans take the largest areas over all points
};

// The part of the header the scheme check works from: classes, covers and the element counts.
inline constexpr std::size_t kInputHeadCountsBytes = 30;

// Node.
struct UZEL {
    std::int16_t L;  // row generator: rows to repeat
    std::int16_t K;  // row generator: times to repeat
    std::int16_t number;
    float x;                    // m
    float y;                    // m
    std::uint16_t columnCount;  // working copy: columns standing on the node
    std::uint16_t beamEnds;     // working copy: 1 per beam ending here, 2 per beam passing
    std::uint16_t wallEnds;     // working copy: the same for walls
    std::uint16_t slabCorners;  // working copy: slab corners at the node
    std::uint8_t reserved[12];
};

// Column.
struct KOLON {
    std::int16_t L;
    std::int16_t K;
    std::int16_t number;
    std::int16_t node;  // number of the node the column stands on
    float hx;           // mm, section size along X
    float hy;           // mm, section size along Y
    float ex;           // mm, eccentricity along X
    float ey;           // mm, eccentricity along Y
    float length;       // m
    std::uint8_t reserved1[4];
    std::int16_t checkMark;  // working copy: 2 after a scheme-check error
    std::uint8_t reserved2[6];
};

// Beam.
struct BALKA {
    std::int16_t L;
    std::int16_t K;
    std::int16_t number;
    std::int16_t startNode;
    std::int16_t endNode;
    float h;  // mm
    float b;  // mm
    float e;  // mm, offset of the beam axis from the node line
    std::uint8_t reserved1[4];
    std::int16_t vertical;  // working copy: 1 when the beam runs along Y
    float aStart;           // mm, bearing depth at the start
    float aEnd;             // mm, bearing depth at the end
    float x1, y1, x2, y2;   // working copy: end coordinates of the piece, m
    std::uint8_t reserved2[6];
    std::int16_t checkMark;
    std::uint8_t reserved3[30];
};

// Wall.
struct STENA {
    std::int16_t L;
    std::int16_t K;
    std::int16_t number;
    std::int16_t startNode;
    std::int16_t endNode;
    float h;  // mm, thickness
    float e;  // mm, offset of the wall axis from the node line
    std::uint8_t reserved1[4];
    std::int16_t material;  // 0 reinforced concrete, else masonry
    std::int16_t vertical;  // working copy: 1 when the wall runs along Y
    float x1, y1, x2, y2;   // working copy, m
    std::uint8_t reserved2[6];
    std::int16_t checkMark;
    std::uint8_t reserved3[6];
};

// Slab as entered (one grid row).
struct PLITAROW {
    std::int16_t L;
    std::int16_t K;
    std::int16_t number;
    std::uint16_t A, B, C,
        D;    // corner node numbers: top-left, top-right, bottom-right, bottom-left
    float h;  // mm
    float aAB, aBC, aCD, aDA;  // mm, bearing depth on each edge
    float cornerX, cornerY;    // working copy: corner A or C, m
    std::uint8_t reserved1[26];
    std::int16_t checkMark;
    std::uint8_t reserved2[30];
};

// Required reinforcement of a slab after its number (cm²): edges A-B, B-C, C-D, D-A, then field.
struct PLITAAREAS {
    float asxTop[4];
    float asyTop[4];
    float asxBottom[4];
    float asyBottom[4];
    float asxTopField;
    float asyTopField;
    float asxBottomField;
    float asyBottomField;
    std::uint8_t reserved[64];
};

// Required reinforcement of one slab.
struct PLITAARM {
    std::int16_t reserved1;
    std::int16_t reserved2;
    std::int16_t number;  // slab mark; 0 = empty record
    PLITAAREAS areas;
};

// Working slab: the entered row followed by the slab's required areas.
struct PLITA {
    std::int16_t L;
    std::int16_t K;
    std::int16_t number;
    std::uint16_t A, B, C, D;
    float h;
    float aAB, aBC, aCD, aDA;
    float cornerX, cornerY;
    std::uint8_t reserved1[26];
    std::int16_t checkMark;
    std::uint8_t reserved2[30];
    PLITAAREAS areas;
};

// Hole in a slab.
struct DIRA {
    std::int16_t L;
    std::int16_t K;
    std::int16_t slab;  // number of the slab the hole is in
    float cx;           // mm, from the slab's left side to the hole's left side
    float cy;           // mm, from the slab's bottom side to the hole's bottom side
    float d;            // mm, diameter of a round hole
    float dx, dy;       // mm, sizes of a rectangular hole
    std::uint8_t reserved1[4];
    float slabH;  // working copy: thickness of the hole's slab, written by the drawings (mm)
    std::uint8_t reserved2[4];
};

// A group's whole input.
struct INPUTBLOCK {
    INPUTHEAD head;
    UZEL uzel[kMaxElements];
    KOLON kolon[kMaxElements];
    BALKA balka[kMaxElements];
    STENA stena[kMaxElements];
    PLITAROW plita[kMaxElements];
    DIRA dira[kMaxElements];
    std::uint16_t beamGenCount;  // beams the rows generate, before splitting
    std::uint16_t wallGenCount;  // walls the rows generate, before splitting
    std::uint16_t slabGenCount;  // slabs the rows generate
    PLITAARM plitaArm[kMaxElements];
};

// Required reinforcement of one beam span at each segment point.
struct PROLET {
    std::int16_t startNode;  // support node where the span starts
    float as1[10];           // cm²
    float as2[10];           // cm²
    float asw1[10];          // cm²/m
    float asw2[10];          // cm²/m
};

// Reinforcement input of one beam. The stored bytes are the first kBalkaArmStoredBytes; the three
// lists after them are blocks of a MEMORY list, sized by the node count, never written as they are.
struct BALKAARM {
    std::uint16_t beamNumber;
    std::int16_t beamKind;       // 0 ordinary, 1 carries crossing beams framing into it
    std::uint16_t nodeCount;     // nodes on the beam, ends included
    std::uint16_t supportCount;  // support nodes
    std::uint16_t segments;      // segments per span, 3..10
    std::int16_t longClass;      // rebar class of the longitudinal bars
    std::int16_t transClass;     // rebar class of the stirrups
    std::int16_t longStandard;
    std::int16_t transStandard;
    std::int16_t meshFlag;  // 1: every span wrapped in a welded mesh
    float cover1;           // mm, bottom
    float cover2;           // mm, top
    char longClassText[8];
    char transClassText[8];
    char longStandardText[25];
    char transStandardText[25];
    float rs;   // design strength of the longitudinal class
    float rsw;  // design strength of the stirrup class
    std::int16_t longDiamCount;
    std::int16_t transDiamCount;
    std::int16_t longDiam[25];   // mm
    std::int16_t transDiam[25];  // mm
    float longArea[25];          // cm²
    float transArea[25];         // cm²
    std::uint8_t reserved1[2];
    float cover3;  // mm, sides
    std::uint8_t reserved2[20];
    // Sheets of the beam's document, owned by the drawings (never written to the project file):
    // its first sheet in the working-drawing set, its sheet count, and the sheets of the document
    // (1-based) that carry the specification and the steel bill.
    std::int32_t firstSheet;
    std::int32_t sheetCount;
    std::int32_t specSheet;
    std::int32_t billSheet;
    // Lists (not stored bytes).
    std::uint16_t* nodeList;     // nodeCount node numbers along the beam
    std::uint16_t* supportList;  // support node numbers, first supportCount used
    PROLET* spans;               // nodeCount span rows, first supportCount - 1 used
};

// Bytes of BALKAARM that hold its data (everything before the list members).
inline constexpr std::size_t kBalkaArmStoredBytes = 448;

// One segment row of a column.
struct UCHASTOK {
    std::int16_t node;
    float as1;     // cm²
    float as3;     // cm²
    float asw1;    // cm²/m
    float asw2;    // cm²/m
    float length;  // m
    float dw;      // mm
    float sw;      // cm
    std::uint8_t reserved[18];
};

// Reinforcement input of one column.
struct KOLONARM {
    std::int16_t columnNumber;
    std::int16_t segmentCount;  // 2 or 3
    std::uint8_t reserved1[2];
    std::int16_t longClass;
    std::int16_t transClass;
    std::int16_t longStandard;
    std::int16_t transStandard;
    float cover1;  // mm
    float cover2;  // mm
    char longClassText[8];
    char transClassText[8];
    char longStandardText[25];
    char transStandardText[25];
    float rs;
    float rsw;
    std::int16_t longDiamCount;
    std::int16_t transDiamCount;
    std::int16_t longDiam[25];
    std::int16_t transDiam[25];
    float longArea[25];
    float transArea[25];
    std::uint8_t reserved2[20];
    UCHASTOK segments[5];
    // Sheets of the column's document, owned by the drawings (never written to the project file).
    std::int32_t firstSheet;
    std::int32_t sheetCount;
};

// Bytes of KOLONARM before its segment rows.
inline constexpr std::size_t kKolonArmHeadBytes = 420;

inline constexpr int kMaxAxisGroups = 150;
inline constexpr int kMaxAxes = 151;

// Coordinate axes of a group. Horizontal axes run along X at Y coordinates, vertical ones along Y
// at X coordinates.
struct OSI {
    std::uint16_t hCount;  // horizontal axes
    std::uint16_t vCount;  // vertical axes
    std::uint8_t reserved1;
    std::uint8_t hNaming;  // 0 letters, 1 numbers, 2 user's names
    std::uint8_t reserved2;
    std::uint8_t vNaming;
    float vOrigin;  // m, X of the first vertical axis
    float hOrigin;  // m, Y of the first horizontal axis
    std::uint8_t reserved3[8];
    std::uint16_t hGroupCount;
    std::uint16_t vGroupCount;
    float hSteps[kMaxAxisGroups];
    float hRepeats[kMaxAxisGroups];
    float vSteps[kMaxAxisGroups];
    float vRepeats[kMaxAxisGroups];
    float hCoords[kMaxAxes];
    char hNames[kMaxAxes][16];
    float vCoords[kMaxAxes];
    char vNames[kMaxAxes][16];
};

// Bytes of the OSI head: counts, naming modes, origins and step-group counts.
inline constexpr std::size_t kOsiHeadBytes = 28;

// A cut section of the drawings (metres).
struct RAZREZ {
    std::int32_t number;
    float coord;  // coordinate of the cut line
    float start;
    float end;
};

#pragma pack(pop)

// Sizes and key offsets of the stored layouts.
static_assert(sizeof(INPUTHEAD) == 1282);
static_assert(offsetof(INPUTHEAD, columnCount) == 18);
static_assert(offsetof(INPUTHEAD, holeCount) == 28);
static_assert(offsetof(INPUTHEAD, tailFlag) == kInputHeadCountsBytes);
static_assert(offsetof(INPUTHEAD, slabDiameters) == 48);
static_assert(offsetof(INPUTHEAD, slabArmKind) == 448);
static_assert(offsetof(INPUTHEAD, classTableMode) == 1250);
static_assert(offsetof(INPUTHEAD, beamOption) == 1280);

static_assert(sizeof(UZEL) == 34);
static_assert(offsetof(UZEL, x) == 6);
static_assert(offsetof(UZEL, columnCount) == 14);
static_assert(offsetof(UZEL, slabCorners) == 20);

static_assert(sizeof(KOLON) == 40);
static_assert(offsetof(KOLON, hx) == 8);
static_assert(offsetof(KOLON, length) == 24);
static_assert(offsetof(KOLON, checkMark) == 32);

static_assert(sizeof(BALKA) == 90);
static_assert(offsetof(BALKA, h) == 10);
static_assert(offsetof(BALKA, vertical) == 26);
static_assert(offsetof(BALKA, aStart) == 28);
static_assert(offsetof(BALKA, x1) == 36);
static_assert(offsetof(BALKA, checkMark) == 58);

static_assert(sizeof(STENA) == 56);
static_assert(offsetof(STENA, material) == 22);
static_assert(offsetof(STENA, x1) == 26);
static_assert(offsetof(STENA, checkMark) == 48);

static_assert(sizeof(PLITAROW) == 100);
static_assert(offsetof(PLITAROW, h) == 14);
static_assert(offsetof(PLITAROW, cornerX) == 34);
static_assert(offsetof(PLITAROW, checkMark) == 68);
static_assert(sizeof(PLITAAREAS) == 144);
static_assert(sizeof(PLITAARM) == 150);
static_assert(offsetof(PLITAARM, areas) == 6);
static_assert(sizeof(PLITA) == 244);
static_assert(offsetof(PLITA, h) == offsetof(PLITAROW, h));
static_assert(offsetof(PLITA, cornerX) == offsetof(PLITAROW, cornerX));
static_assert(offsetof(PLITA, checkMark) == offsetof(PLITAROW, checkMark));
static_assert(offsetof(PLITA, areas) == sizeof(PLITAROW));

static_assert(sizeof(DIRA) == 38);
static_assert(offsetof(DIRA, cx) == 6);
static_assert(offsetof(DIRA, dy) == 22);
static_assert(offsetof(DIRA, slabH) == 30);

static_assert(offsetof(INPUTBLOCK, uzel) == 1282);
static_assert(offsetof(INPUTBLOCK, beamGenCount) == 180282);
static_assert(offsetof(INPUTBLOCK, plitaArm) == 180288);
static_assert(sizeof(INPUTBLOCK) == 255288);

static_assert(sizeof(PROLET) == 162);
static_assert(offsetof(BALKAARM, cover1) == 20);
static_assert(offsetof(BALKAARM, longClassText) == 28);
static_assert(offsetof(BALKAARM, rs) == 94);
static_assert(offsetof(BALKAARM, longDiam) == 106);
static_assert(offsetof(BALKAARM, longArea) == 206);
static_assert(offsetof(BALKAARM, cover3) == 408);
static_assert(offsetof(BALKAARM, firstSheet) == 432);
static_assert(offsetof(BALKAARM, billSheet) == 444);
static_assert(offsetof(BALKAARM, nodeList) == kBalkaArmStoredBytes);

static_assert(sizeof(UCHASTOK) == 48);
static_assert(sizeof(KOLONARM) == 668);
static_assert(offsetof(KOLONARM, firstSheet) == 660);
static_assert(offsetof(KOLONARM, cover1) == 14);
static_assert(offsetof(KOLONARM, rs) == 88);
static_assert(offsetof(KOLONARM, segments) == kKolonArmHeadBytes);

static_assert(sizeof(OSI) == 8468);
static_assert(offsetof(OSI, hSteps) == kOsiHeadBytes);
static_assert(offsetof(OSI, hCoords) == 2428);
static_assert(offsetof(OSI, vNames) == 6052);

static_assert(sizeof(RAZREZ) == 16);

// Working copies of the current group's input, edited by the input pages.
extern INPUTBLOCK gInput;
extern OSI gOsi;
extern BALKAARM gBalkaArm[kMaxElements];
extern KOLONARM gKolonArm[kMaxElements];
// The slab reinforcement records of the working input block.
extern PLITAARM (&gPlitaArm)[kMaxElements];

// Working element arrays of the input editors, generated from gInput (blocks of gMemory, sized by
// the generated counts; null until first generated).
extern UZEL* gUzel;
extern KOLON* gKolon;
extern BALKA* gBalka;
extern STENA* gStena;
extern PLITA* gPlita;
extern DIRA* gDira;
