// Designed reinforcement of one beam: the span record BEAMSPAN and the support record BEAMSUPPORT.
#pragma once

#include <cstddef>
#include <cstdint>

// Both records are stored in the results file exactly as they lie in memory (packed,
// little-endian); the layouts below are fixed.
#pragma pack(push, 1)

// One span of a beam (between two successive support nodes): its span cages with their bars,
// zones and masses, the hangers, the connecting bars and ties, and the wrapped mesh.
// Lengths in mm, masses in kg per single cage or piece.
struct BEAMSPAN {
    int16_t designed;            // 1 when the span was designed
    int16_t beamNumber;          // beam number
    int16_t identicalCount;      // first span only: beams with this number
    int16_t beamKind;            // 0 ordinary beam, 1 a beam carrying crossing beams
    int16_t direction;           // 0 along X, 1 along Y
    float h;                     // beam height
    float b;                     // beam width
    float spanLength;            // distance between the span's support nodes
    float clearSpan;             // distance between the support faces
    float bearingStart;          // bearing length at the beam start
    float bearingEnd;            // bearing length at the beam end
    float slab1EdgeStart;        // side-1 slab: edge value at the span start (0 when none)
    float slab2EdgeStart;        // side-2 slab: edge value at the span start
    float slab1EdgeEnd;          // side-1 slab: edge value at the span end
    float slab2EdgeEnd;          // side-2 slab: edge value at the span end
    float slab1Thickness;        // side-1 slab thickness (0 = no slab on that side)
    float slab2Thickness;        // side-2 slab thickness
    float bottomAxis;            // bottom bar axis above the bottom face
    float topAxis;               // top bar axis below the top face
    int16_t cageCount;           // flat span cages side by side in the section
    int16_t bottomBars;          // bottom bars per cage, 1 or 2
    float bottomDiameter;        // d1
    char barClass[7];            // class text of the longitudinal bars, NUL-terminated
    int16_t topBars;             // top bars per cage, 1 or 2
    float topDiameter;           // d2
    int16_t sideBarCount;        // intermediate longitudinal bars per cage height (h >= 700)
    float sideBarDiameter;       // their diameter
    float sideBarPitch;          // their vertical pitch
    float stirrupOverhang;       // transverse bar end beyond the outer longitudinal bar axis
    float endGap;                // gap between a cage end and the support face (at most 50)
    float pairPitch;             // axis distance of doubled longitudinal bars
    float axisDistance;          // h - bottomAxis - topAxis
    float stirrupDiameter;       // dw, transverse bars of the span cages
    char stirrupClass[7];        // class text of the transverse bars
    float stirrupLength;         // transverse bar length
    int16_t endStirrups;         // transverse bars in each end zone (all of them with one pitch)
    float endOverhang;           // longitudinal bar end beyond the outermost transverse bar
    float endPitch;              // transverse pitch in the end zones
    float endZone;               // length of one end zone
    int16_t midStirrups;         // transverse bars of the middle zone (0 = one pitch throughout)
    float midPitch;              // middle pitch
    float midZone;               // length of the middle zone
    float cageLength;            // length of a flat span cage
    float cutBack;               // shortening of the second bottom bar at each end (0 = full)
    float cutBarLength;          // length of the shortened second bottom bar (0 = not shortened)
    int16_t hangerCount;         // two per crossing beam framing into the span
    float hangerHeight;          // hanger height
    float hangerDiameter;        // hanger bar diameter
    float hangerLeg;             // hanger leg
    float hangerWidth;           // hanger width
    float hangerMass;            // mass of one hanger set
    uint16_t hangerMark;         // mesh mark of the hanger set (written by the registration)
    int16_t anchorStart;         // 1 = anchor transverse bar at the beam's first support
    int16_t anchorEnd;           // 1 = the same at the last support
    float anchorDiameter;        // its diameter
    float cageMass;              // mass of one flat span cage
    float cageMassWithSideBars;  // cageMass plus the intermediate bars (only when any)
    int32_t mark;                // running cage mark of the span
    uint8_t reserved208[8];
    int32_t hangerKey;        // product key of the hanger set (0 = none)
    int32_t cageKey;          // product key of the span cage (0 = none)
    int32_t cageKey2;         // product key of the second form of the span cage (0 = none)
    int32_t linkKey;          // product key of the connecting bars (0 = none)
    int32_t tieKey;           // product key of the ties (0 = none)
    int32_t hangerPos;        // position number of the hanger sets
    int32_t cagePos;          // position number of cageKey
    int32_t cagePos2;         // position number of cageKey2
    int32_t meshPos;          // position number of the mesh
    int32_t linkPos;          // position number of linkKey
    int16_t linkCount;        // connecting bars between the cages of the span
    float linkLength;         // straight length of a connecting bar
    float linkPitch;          // pitch of the connecting bars
    float linkMass;           // mass of one connecting bar
    int32_t tiePos;           // position number of tieKey
    int16_t tieCount;         // ties of the intermediate bars
    float tieDiameter;        // tie diameter
    float tieLength;          // straight length of a tie
    float tiePitch;           // 500
    float tieMass;            // mass of one tie
    float tieLeg;             // tie leg
    int32_t meshWrap;         // 1 = welded mesh wrapped around the beam
    float meshLength;         // mesh length along the beam
    float meshWidth;          // developed mesh width
    float meshWire;           // wire diameter, 3
    float meshOverhang;       // 20
    float meshPitch;          // 150
    int32_t meshWidthSteps;   // steps of 150 across the developed width
    int32_t meshLengthSteps;  // steps of 150 along the beam
    int16_t meshKey;          // product key of the mesh
    float meshMass;           // mass of the mesh
    float concreteVolume;     // first span only: concrete of the beam, m3
    float linkLeg;            // leg of a connecting bar (0 when dw >= 10)
};

// One support node of a beam, in beam order. "Before" is the side of the previous span, "after"
// the side of the next span. Lengths in mm along the beam from the support node.
struct BEAMSUPPORT {
    int32_t node;          // support node number
    int16_t position;      // 1 first, 2 intermediate, 3 last
    int16_t kind;          // 1 crossing beam, 2 wall, 3 column, 4 free end (0 nothing found)
    int16_t variant;       // crossing beam: 1 at least as high, else 2; wall: 2 bearing, else 1
    float coordinate;      // node coordinate along the beam, m
    float faceBefore;      // node to the support face on the before side
    float faceAfter;       // node to the support face on the after side
    float crossH;          // height of the crossing beam found at the node
    float crossWidth;      // width of that crossing beam, or the wall thickness
    float crossOffset;     // its offset (negated for a beam along Y), or the wall offset
    float columnSize;      // column size along the beam
    float columnOffset;    // column offset along the beam
    float joinLenBefore;   // joining bar length on the before side
    float joinLenAfter;    // joining bar length on the after side
    float joinPartBefore;  // joining bar: node to its end on the before side
    float joinPartAfter;   // joining bar: node to its end on the after side
    float joinDiameter;    // joining bar diameter
    float joinStraight;    // joining bar: straight part
    float joinLeg;         // joining bar: bent-up leg (end supports)
    int16_t joinCount;     // joining bars (one per span cage)
    uint8_t reserved72[4];
    float reachBefore;      // support cage length from the node towards the before side
    float zoneBefore;       // inner supports: second reach towards the before side
    float reachAfter;       // support cage length from the node towards the after side
    float zoneAfter;        // inner supports: second reach towards the after side
    int16_t topBars;        // top bars per flat support cage, or bars of the wide cage
    int16_t topBars2;       // wide inner cage: second group; flat inner cages: bars after
    float stirrupOverhang;  // transverse bar end beyond the bar axis
    float cageLength;       // support cage length (0 for the second support of a joined span)
    float topDiameter;      // top bar diameter
    float topDiameter2;     // second group diameter
    float stirrupDiameter;  // transverse bar diameter of the support cage
    float bottomLength;     // flat end cage: bottom bar length; wide inner cage: bar pitch
    float bottomExtra;      // flat end cage: bottom bar extension; wide inner cage: 2nd pitch
    float supportDepth;     // end supports: depth of the cage inside the support
    float splitBefore;      // inner supports: part of the cage length on the before side
    float splitAfter;       // inner supports: part of the cage length on the after side
    float groupBefore;      // inner supports: second split, before side
    float groupAfter;       // inner supports: second split, after side
    float stirrupWidth;     // transverse bar width b - 2 * cover 3
    float stirrupLeg;       // transverse bar leg (its anchorage)
    int16_t stirrups;       // transverse bars of the support cage
    float stirrupPitch;     // their pitch
    float anchorage;        // end supports: anchorage of the top bars
    float cageLimitBefore;  // the span cage of the before span ends here
    float cageLimitAfter;   // the span cage of the after span starts here
    float bottomDiameter;   // bottom bar diameter of a flat support cage
    float stirrupLength;    // transverse bar length (flat support cage)
    float axisDistance;     // distance of the bar axes (flat support cage)
    float pairPitch;        // axis distance of doubled top bars
    float bottomReach;      // flat support cage: extra top bar length into the support
    int16_t cages;          // flat support cages side by side, or 1 / group count (wide cage)
    int32_t cageKey;        // product key of the support cage (0 = none)
    int32_t cageKey2;       // product key of the second support cage (0 = none)
    int32_t joinKey;        // product key of the joining bars (0 = none)
    int32_t cagePos;        // position number of cageKey
    int32_t cagePos2;       // position number of cageKey2
    int32_t joinPos;        // position number of joinKey
    uint8_t reserved216[4];
    float cageMass;   // mass of the support cage
    float cageMass2;  // mass of the second group (wide inner cages)
    float joinMass;   // mass of one joining bar
};

// An item of the node list of one span: a node lying on the beam between two supports.
struct SpanNode {
    int32_t node;      // node number
    float coordinate;  // coordinate along the beam, m (Y for a beam along Y, else X)
    float unused;
};

#pragma pack(pop)

static_assert(sizeof(BEAMSPAN) == 342);
static_assert(offsetof(BEAMSPAN, h) == 10);
static_assert(offsetof(BEAMSPAN, slab1Thickness) == 50);
static_assert(offsetof(BEAMSPAN, cageCount) == 66);
static_assert(offsetof(BEAMSPAN, barClass) == 74);
static_assert(offsetof(BEAMSPAN, topBars) == 81);
static_assert(offsetof(BEAMSPAN, topDiameter) == 83);
static_assert(offsetof(BEAMSPAN, stirrupClass) == 117);
static_assert(offsetof(BEAMSPAN, stirrupLength) == 124);
static_assert(offsetof(BEAMSPAN, endStirrups) == 128);
static_assert(offsetof(BEAMSPAN, midStirrups) == 142);
static_assert(offsetof(BEAMSPAN, cageLength) == 152);
static_assert(offsetof(BEAMSPAN, hangerCount) == 164);
static_assert(offsetof(BEAMSPAN, hangerMark) == 186);
static_assert(offsetof(BEAMSPAN, anchorStart) == 188);
static_assert(offsetof(BEAMSPAN, cageMass) == 196);
static_assert(offsetof(BEAMSPAN, mark) == 204);
static_assert(offsetof(BEAMSPAN, hangerKey) == 216);
static_assert(offsetof(BEAMSPAN, cageKey) == 220);
static_assert(offsetof(BEAMSPAN, hangerPos) == 236);
static_assert(offsetof(BEAMSPAN, linkPos) == 252);
static_assert(offsetof(BEAMSPAN, linkCount) == 256);
static_assert(offsetof(BEAMSPAN, tiePos) == 270);
static_assert(offsetof(BEAMSPAN, tieCount) == 274);
static_assert(offsetof(BEAMSPAN, meshWrap) == 296);
static_assert(offsetof(BEAMSPAN, meshWidthSteps) == 320);
static_assert(offsetof(BEAMSPAN, meshKey) == 328);
static_assert(offsetof(BEAMSPAN, meshMass) == 330);
static_assert(offsetof(BEAMSPAN, concreteVolume) == 334);
static_assert(offsetof(BEAMSPAN, linkLeg) == 338);

static_assert(sizeof(BEAMSUPPORT) == 232);
static_assert(offsetof(BEAMSUPPORT, position) == 4);
static_assert(offsetof(BEAMSUPPORT, coordinate) == 10);
static_assert(offsetof(BEAMSUPPORT, columnSize) == 34);
static_assert(offsetof(BEAMSUPPORT, joinLenBefore) == 42);
static_assert(offsetof(BEAMSUPPORT, joinCount) == 70);
static_assert(offsetof(BEAMSUPPORT, reachBefore) == 76);
static_assert(offsetof(BEAMSUPPORT, topBars) == 92);
static_assert(offsetof(BEAMSUPPORT, stirrupOverhang) == 96);
static_assert(offsetof(BEAMSUPPORT, cageLength) == 100);
static_assert(offsetof(BEAMSUPPORT, bottomLength) == 116);
static_assert(offsetof(BEAMSUPPORT, stirrupWidth) == 144);
static_assert(offsetof(BEAMSUPPORT, stirrups) == 152);
static_assert(offsetof(BEAMSUPPORT, stirrupPitch) == 154);
static_assert(offsetof(BEAMSUPPORT, cageLimitBefore) == 162);
static_assert(offsetof(BEAMSUPPORT, bottomDiameter) == 170);
static_assert(offsetof(BEAMSUPPORT, bottomReach) == 186);
static_assert(offsetof(BEAMSUPPORT, cages) == 190);
static_assert(offsetof(BEAMSUPPORT, cageKey) == 192);
static_assert(offsetof(BEAMSUPPORT, joinPos) == 212);
static_assert(offsetof(BEAMSUPPORT, cageMass) == 220);
static_assert(offsetof(BEAMSUPPORT, joinMass) == 228);

static_assert(sizeof(SpanNode) == 12);
