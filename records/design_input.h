// Design input of a data group: the materials and head records, wall lines and the working
// globals of the loaded group that the design run, the engines and the output stage read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/messages.h"
#include "records/input_records.h"

#pragma pack(push, 1)

// Materials of the floor being designed or drawn, compiled from the string-table catalogues.
struct MATERIALS {
    char concrete[8];     // concrete class text
    char rebarMain[8];    // class text of rebar class 1 (working bars); empty when not set
    char rebarTrans[8];   // class text of rebar class 2 (transverse and distribution bars)
    int16_t countMain;    // allowed working diameters kept
    int16_t countTrans;   // allowed transverse diameters kept
    int16_t diaMain[25];  // mm, ascending (catalogue order)
    int16_t diaTrans[25];
    float areaMain[25];  // bar areas, cm2
    float areaTrans[25];
    float Rs;           // design strength of the working bars
    float Rsw;          // design strength of the transverse bars
    float Rb;           // design strength of the concrete
    char stdMain[25];   // standard of class 1; empty when not set
    char stdTrans[25];  // standard of class 2
    int16_t kindIndex;  // concrete kind, 0 stored as 1
    char kind[25];      // concrete kind text
    char marks[5][8];   // density, mixture, workability, frost resistance, water tightness
};

// Copy of the first 30 bytes of a group's input header: classes, slab covers and the counts of
// the working arrays.
struct GROUPHEAD {
    int16_t concreteClass;
    int16_t slabClass1;
    int16_t slabClass2;
    float slabLengthLimit;  // m
    float slabCover1;       // mm
    float slabCover2;       // mm
    int16_t kolonCount;     // working columns
    int16_t balkaCount;     // working beams after splitting
    int16_t stenaCount;     // working walls after splitting
    int16_t plitaCount;     // working slabs
    int16_t uzelCount;      // working nodes
    int16_t diraCount;      // working holes
};

#pragma pack(pop)

static_assert(sizeof(MATERIALS) == 457);
static_assert(offsetof(MATERIALS, countMain) == 24);
static_assert(offsetof(MATERIALS, diaMain) == 28);
static_assert(offsetof(MATERIALS, areaMain) == 128);
static_assert(offsetof(MATERIALS, Rs) == 328);
static_assert(offsetof(MATERIALS, Rb) == 336);
static_assert(offsetof(MATERIALS, stdMain) == 340);
static_assert(offsetof(MATERIALS, kindIndex) == 390);
static_assert(offsetof(MATERIALS, kind) == 392);
static_assert(offsetof(MATERIALS, marks) == 417);
static_assert(sizeof(GROUPHEAD) == 30);
static_assert(offsetof(GROUPHEAD, slabCover1) == 10);
static_assert(offsetof(GROUPHEAD, slabCover2) == 14);
static_assert(offsetof(GROUPHEAD, kolonCount) == 18);
static_assert(offsetof(GROUPHEAD, diraCount) == 28);

// A wall line: one per generated wall row; all zero (null nodes) when it was not traced. Kept in
// memory only.
struct STENALINE {
    uint16_t number;     // wall number
    uint16_t nodeStart;  // first node number
    uint16_t nodeEnd;    // last node number
    float thickness;     // mm (wall h)
    float offset;        // mm (wall E)
    int16_t kind;        // 0 reinforced concrete, any other value masonry
    int16_t vertical;    // 1 when the wall runs along Y
    uint16_t nodeCount;  // nodes on the wall line, ends included
    uint16_t* nodes;     // node numbers in ascending coordinate order (document allocator block)
};

// The loaded group (LoadGroupData): its design input, head copy and materials.
extern DESINPUT gDesInput;
extern GROUPHEAD gGroupHead;
extern MATERIALS gMaterials;

// Counts of the working arrays of the loaded group (copies of gGroupHead's counts).
extern int16_t gDesKolonCount;
extern int16_t gDesBalkaCount;
extern int16_t gDesStenaCount;
extern int16_t gDesPlitaCount;
extern int16_t gDesUzelCount;
extern int16_t gDesDiraCount;

// The working arrays the design run hands to the engines (borrowed from gDesInput).
extern UZEL* gDesUzel;
extern KOLON* gDesKolon;
extern BALKA* gDesBalka;
extern STENA* gDesStena;
extern PLITA* gDesPlita;
extern DIRA* gDesDira;

// Beam reinforcement records of the loaded group (generated beam rows, before splitting).
extern uint16_t gDesBalkaArmCount;
// Wall lines of the loaded group.
extern STENALINE* gStenaLines;
extern uint16_t gStenaLineCount;

// Copies of the input header's options: slab reinforcement kind (0 welded meshes, else separate
// bars), column option and beam option.
extern int16_t gPlitaBarsFlag;
extern int16_t gKolonOptionFlag;
extern int16_t gBalkaOptionFlag;
// The beam reinforcement option as the beam drawings read it (the same header word): 0 flat cages
// joined by connecting bars, else closed stirrups round the span bars.
extern int16_t& gBalkaBarsFlag;
