// Checks of the records read from a results file: every count that sizes a loop or a buffer and
// every float within what the design can produce for the open floor. A record that fails is
// damaged: its reader refuses it as it refuses a short read, so that nothing is drawn from it.
#pragma once

#include <cstddef>
#include <cstdint>

struct BEAMSPAN;
struct BEAMSUPPORT;
struct COLUMNRES;
struct PLATERES;
struct PltV;
struct PlateM;
struct BeamAll;
struct Kar;
struct Net;
struct Det;
struct SlabHoleBars;
struct UZEL;

// The bounds a floor puts on its results: no length in a record passes the floor's diagonal with
// the reach of bars and supports beyond the outer nodes, no plan coordinate lies farther from the
// floor than that, and nothing is finer than the closest pitch the design lays (50 mm), so that
// no count of bars, ties or meshes along a length passes that length over 50 mm.
struct ResultLimits {
    float lengthMm;  // the longest length a record can hold (mm)
    float coordM;    // the largest |coordinate| of a node, a support or a plan point (m)
};

// The limits of a floor of `count` nodes; without nodes, those of the largest floor the input
// accepts (nodes within 10 000 m of the origin).
ResultLimits FloorResultLimits(const UZEL* nodes, int count);
// The limits of the loaded floor (the working nodes of the design input), worked out once per
// opening of a results file.
const ResultLimits& CurrentResultLimits();
// Forgets the limits worked out, for a results file opened anew.
void ForgetResultLimits();

// The largest section size the input accepts (beam h and b, column Hx and Hy, slab thickness).
inline constexpr float kMaxSectionMm = 5000.0f;
// The largest column length the input accepts (m).
inline constexpr float kMaxColumnLengthM = 100.0f;
// The largest bar diameter any steel list holds (mm).
inline constexpr float kMaxBarDiameterMm = 80.0f;

// The range checks of each record, true when every field lies within what the design produces.
bool BeamSpanFits(const BEAMSPAN& span, const ResultLimits& limits);
bool BeamSupportFits(const BEAMSUPPORT& support, const ResultLimits& limits);
bool ColumnResFits(const COLUMNRES& res, const ResultLimits& limits);
bool PlateResFits(const PLATERES& res, const ResultLimits& limits);
bool PltVFits(const PltV& run, const ResultLimits& limits);
bool PlateMFits(const PlateM& plate);
bool BeamAllTotalsFit(const BeamAll& all);
bool KarFits(const Kar& cage, const ResultLimits& limits);
bool NetFits(const Net& mesh, const ResultLimits& limits);
bool DetFits(const Det& detail, const ResultLimits& limits);
bool HoleBarsFit(const SlabHoleBars& bars, const ResultLimits& limits);

// True when a text field of `size` bytes ends within it.
bool TextEnds(const char* field, std::size_t size);
