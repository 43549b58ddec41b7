// Design input of a data group: working element arrays, wall lines, the floor's materials and
// the working globals that the design run, the engines and the output stage read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "design/messages.h"
#include "input/records.h"

class MEMORY;
class DESIGN;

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

// Builds the design input from the group's input block with blocks of `mem`: working arrays,
// node tags, wall lines (`lines`: the group's zeroed wall-line array, null without walls), beam
// and wall splitting and the quiet input check over `balkaArm`. The outcome is des.status and
// its messages.
void BuildDesInput(MEMORY& mem, INPUTBLOCK& input, DESINPUT& des, STENALINE* lines,
                   BALKAARM* balkaArm);

// Frees group n's working arrays and wall lines and builds its design input again; the rebuilt
// status, or 1 when the group does not exist.
int16_t RebuildDesInput(DESIGN& design, uint16_t group);

// Copies group n's input block, axes block and design input into the outputs, its head into
// `headOut`, compiles its materials and sets the working counts; 0, or 1 for a missing group
// (head and materials zeroed, nothing else touched).
int32_t LoadGroupData(DESIGN& design, uint16_t group, INPUTBLOCK& inputOut, OSI& osiOut,
                      DESINPUT& desOut, GROUPHEAD& headOut, MATERIALS& matOut);

// Group n's wall lines, or null when the group does not exist.
STENALINE* GetStenaLines(DESIGN& design, uint16_t group);

// Sets gDesKolonCount .. gDesDiraCount from a head copy.
void SetWorkingCounts(const GROUPHEAD& head);

// A number of the settings file's [PARAM] section (`def` when it is missing).
int ReadParamSetting(const char* key, int def);

// Compiles the materials of an input header from the string-table catalogues.
void BuildMaterials(const INPUTHEAD& head, MATERIALS& out);

// Distinct numbers of `n` records in order of first appearance and how many records share each
// (identical elements); `numberAt(i)` is record i's number and a record with `skip(i, number)`
// is left out. `numbers` and `counts` have room for n entries. Returns the count listed.
template <class Count, class NumberAt, class Skip>
int32_t CountDistinctNumbers(int n, int16_t* numbers, Count* counts, NumberAt numberAt, Skip skip) {
    int32_t listed = 0;
    std::unordered_map<int16_t, int32_t> index;
    for (int i = 0; i < n; ++i) {
        const int16_t number = numberAt(i);
        if (skip(i, number)) continue;
        auto [it, added] = index.emplace(number, listed);
        if (added) {
            numbers[listed] = number;
            counts[listed] = 1;
            ++listed;
        } else {
            ++counts[it->second];
        }
    }
    return listed;
}

// Distinct slab numbers of the first gDesPlitaCount working slabs in order of first appearance
// and how many slabs share each (the first slab is taken even with number 0). `numbers` and
// `counts` have room for gDesPlitaCount entries.
void CountPlitaMarks(int16_t* numbers, int16_t* counts, int32_t* count, const PLITA* slabs);
