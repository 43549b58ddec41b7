// Stored column design record: the COLUMNRES of each column, kept in the results file as it lies.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Design result of one column, stored unchanged in the results file.
struct COLUMNRES {
    int16_t designed;              // 1 after a complete design
    int16_t isRound;               // 0 rectangular, 1 round
    int16_t number;                // column number (Км)
    int16_t identicalCount;        // columns sharing the number
    int16_t armSpare;              // third 16-bit field of the column's reinforcement record
    int16_t mainAlongY;            // 0 main bars on the faces of width Hx, 1 on those of width Hy
    float hx;                      // Hx (mm); diameter of a round column
    float hy;                      // Hy (mm); 0 for a round column
    float nodeX;                   // X of the column's node (m)
    float nodeY;                   // Y of the column's node (m)
    float ex;                      // Ex (mm)
    float ey;                      // Ey (mm)
    float length;                  // Lк (m)
    float slabThickness;           // first slab with a corner at the node (mm)
    float beamHeight;              // deepest beam ending at the node (mm)
    float steelRatio;              // longitudinal steel ratio (%)
    float barLength;               // length of every longitudinal bar (mm)
    float cover1;                  // cover 1 (mm)
    float cover2;                  // cover 2 (mm)
    float pitchX;                  // bar pitch along Hx (mm); round: angle step (radians)
    float pitchY;                  // bar pitch along Hy (mm); round: angle step (degrees)
    float mainDiameter;            // corner (main) bars
    float midDiameter;             // intermediate bars of the main faces
    uint8_t spare80[4];            //
    float firstTieOffset;          // first tie above the column's foot (mm)
    uint8_t spare88[4];            //
    int32_t mainCount;             // main bars per main face, corners included; round: all bars
    int32_t midCount;              // intermediate bars per main face
    float tiePitch1;               // tie spacing of zone 1 (mm)
    float tiePitch2;               // zone 2
    float tiePitch3;               // zone 3
    float tieDiameter;             // tie diameter (mm)
    int32_t tieCount1;             // ties in zone 1
    int32_t tieCount2;             // zone 2
    int32_t tieCount3;             // zone 3
    float crossBarLength;          // welded flat cage: cross bar
    float outerAxisSpan;           // welded flat cage: span of the outer main bars' axes
    float sideDiameter;            // bars of the other two faces
    float side2Diameter;           // always 0
    int32_t sideCount;             // bars per other face, corners excluded
    int32_t side2Count;            // always 0
    float linkLength;              // welded: connecting bar; round welded: hoop
    float crossTieLength;          // tied: straight cross tie with two hooks
    float crossTieSpan;            // its straight part
    float crossTieHook;            // its hook leg
    float uTieLength;              // tied: U-tie
    float uTieLeg;                 // its sloped leg
    float uTieStraight;            // its straight part
    float tieLength;               // outer closed tie; round: hoop
    float innerTieLength;          // inner closed tie
    float tieSideA;                // outer tie: first side with hook; round: hoop circumference
    float tieSideB;                // outer tie: main-face side; round: hook leg
    float tieSideC;                // outer tie: other side
    float innerTieLeg;             // inner tie: half diagonal plus hook
    float innerTieStraight;        // inner tie: straight part
    float innerTieHalfDiagonal;    // inner tie: half diagonal
    int32_t cageSideBars;          // welded: side bars of the cage faces
    int32_t cageMainBars;          // welded: connecting bars per tie level; round welded: 1
    int32_t crossTieCount;         // cross ties per level
    int32_t uTieCount;             // U-ties per level
    int32_t tieCountPerLevel;      // outer closed ties (hoops) per level
    int32_t innerTieCount;         // inner closed ties per level
    float lapLength;               // lap length of the longitudinal bars (mm)
    float cageMass;                // welded: one cage (kg)
    uint8_t spare244[4];           //
    float mainBarMass;             // one main bar (kg)
    float midBarMass;              // one intermediate bar
    float sideBarMass;             // one bar of the other faces
    float side2BarMass;            // always 0
    float crossBarMass;            // one cross bar of a flat cage
    float linkMass;                // one connecting bar (round welded: one hoop)
    float crossTieMass;            // one cross tie
    float uTieMass;                // one U-tie
    float tieMass;                 // one outer closed tie or hoop
    float innerTieMass;            // one inner closed tie
    uint8_t spare288[8];           //
    int32_t cageMark;              // mark of the column's cage (Kar)
    uint8_t spare300[4];           //
    int32_t mainBarPos;            // detail positions (Det) of the bars and ties
    int32_t midBarPos;             //
    int32_t sideBarPos;            //
    int32_t side2BarPos;           // always 0
    int32_t linkPos;               //
    int32_t crossTiePos;           //
    int32_t uTiePos;               //
    int32_t tiePos;                //
    int32_t innerTiePos;           //
    int16_t mainClass;             // longitudinal class index - 1
    int16_t tieClass;              // transverse class index - 1
    float concreteVolume;          // concrete of the column (m³)
    float mainMassByDiameter[25];  // longitudinal steel per allowed longitudinal diameter (kg)
    float tieMassByDiameter[25];   // transverse steel per allowed transverse diameter (kg)
};

#pragma pack(pop)

static_assert(sizeof(COLUMNRES) == 548);
static_assert(offsetof(COLUMNRES, hx) == 12 && offsetof(COLUMNRES, steelRatio) == 48);
static_assert(offsetof(COLUMNRES, firstTieOffset) == 84 && offsetof(COLUMNRES, mainCount) == 92);
static_assert(offsetof(COLUMNRES, tieDiameter) == 112 && offsetof(COLUMNRES, sideCount) == 144);
static_assert(offsetof(COLUMNRES, linkLength) == 152 && offsetof(COLUMNRES, tieLength) == 180);
static_assert(offsetof(COLUMNRES, cageSideBars) == 212 && offsetof(COLUMNRES, lapLength) == 236);
static_assert(offsetof(COLUMNRES, mainBarMass) == 248 && offsetof(COLUMNRES, cageMark) == 296);
static_assert(offsetof(COLUMNRES, mainBarPos) == 304 && offsetof(COLUMNRES, mainClass) == 340);
static_assert(offsetof(COLUMNRES, concreteVolume) == 344);
static_assert(offsetof(COLUMNRES, mainMassByDiameter) == 348);
static_assert(offsetof(COLUMNRES, tieMassByDiameter) == 448);
