// Product and steel tallies of one beam, built from its loaded results (spans and supports) and
// its reinforcement record: the cages, meshes and details with their unit masses and counts, the
// steel mass per class and bar diameter (ARMMASS), the classes used and the rows of the beam's
// specification. The beam documents and the beam pagination build them the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "records/beam_records.h"
#include "records/input_records.h"

#pragma pack(push, 1)

// One steel-tally row: a bar diameter and its mass. A tally is a run of blocks of 25 rows, block
// c for steel class c + 1, row k for entry k of the allowed-diameter list the diameter came from;
// diameter 0 stands for no bar.
struct ARMMASS {
    int16_t diameter;  // mm
    float mass;        // kg
};

#pragma pack(pop)

static_assert(sizeof(ARMMASS) == 6);

inline constexpr int kArmMassBlockRows = 25;
inline constexpr int kArmMassClasses = 8;

// One cage or mesh mark of the beam: the mass of one piece and the pieces.
struct BalkaProduct {
    int32_t mark;
    float unitMass;
    int32_t count;
};

// Kinds of a beam detail.
enum : int32_t {
    kDetailSupport = 0,
    kDetailCross = 1,
    kDetailSide = 2,
};

// One detail position of the beam; the diameter, length, kind and starred flag are those of its
// first appearance.
struct BalkaDetail {
    int32_t mark;
    float unitMass;
    float diameter;  // mm
    float length;    // mm
    int32_t kind;
    int32_t starred;  // 1: drawn in the details list and marked "*"
    int32_t count;
};

// The tallies of one beam. The lists keep one entry per distinct mark in order of first
// appearance and grow with the beam.
struct BalkaTallies {
    std::vector<BalkaProduct> cages;
    std::vector<BalkaProduct> meshes;
    std::vector<BalkaDetail> details;
    // Starred entries this beam created: bent support details and side details (the row of the
    // note on starred positions); cross details do not count.
    int32_t starredRows = 0;
    int32_t classUses[kArmMassClasses] = {};
    ARMMASS armMass[kArmMassClasses * kArmMassBlockRows] = {};
    int32_t classCount = 0;  // classes with a contribution
    int32_t rows = 0;        // rows of the beam's specification
};

// The columns of the beam's steel bill drawn from a steel tally: one under every row that has a
// diameter, one total per class with such a row, and the grand total.
int32_t BillColumnsOf(const ARMMASS* tally);

// Whether a bar of diameter d (mm, as stored in the results) is the listed diameter of a slot:
// the whole millimetres of d equal it. A damaged diameter (not finite, or beyond any listed
// value) matches no slot, so it is never converted out of the integers' range.
bool DiameterIs(float d, int16_t listed);

// Mass of `n` bars of diameter d and length L (mm) with the steel mass factor.
float BarMass(float d, float length, int32_t n);

// The three product tallies (cages, meshes, details) of a beam of `supportCount` supports.
void BuildProductTallies(const BALKAARM& arm, const BEAMSPAN* spans, const BEAMSUPPORT* supports,
                         int supportCount, BalkaTallies& out);

// Every tally of the beam: the products, the steel tally of 8 blocks, the classes used and the
// specification rows.
void BuildBalkaTallies(const BALKAARM& arm, const BEAMSPAN* spans, const BEAMSUPPORT* supports,
                       int supportCount, BalkaTallies& out);

// One source of the steel tally: bars of the longitudinal or of the transverse class of the beam,
// their diameter and their mass.
struct SteelSource {
    bool longitudinal;
    float diameter;
    float mass;
};

// The steel sources of a span and of a support, in the order of the tally.
void SpanSteelSources(const BALKAARM& arm, const BEAMSPAN& span, std::vector<SteelSource>& out);
void SupportSteelSources(const BALKAARM& arm, const BEAMSUPPORT& support,
                         std::vector<SteelSource>& out);
