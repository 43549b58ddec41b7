// Column design engine: longitudinal bars, ties, cages and the COLUMNRES record of each column.
#pragma once

#include <cstdint>

#include "records/column_records.h"

struct BeamAll;
struct UZEL;
struct BALKA;
struct KOLON;
struct PLITA;
struct KOLONARM;

// Designs one working column from its reinforcement record: identical columns (same number) are
// designed once, by the first of them, with the group count taken from `groupCounts` (set to 0
// once used). Messages go to the engine message list, which this call empties first.
void DesignKolon(BeamAll& beamAll, const UZEL* uzel, const BALKA* balka, const KOLON* kolon,
                 const PLITA* plita, const KOLONARM& arm, const int16_t* groupNumbers,
                 int16_t* groupCounts, int groupCount, COLUMNRES& res);

// Designs a round column (diameter hx) with the governing area as1 (cm²) and the smallest
// longitudinal diameter dmin; `arm` carries the completed segment lengths.
void DesignKolonRound(BeamAll& beamAll, const KOLONARM& arm, int g, COLUMNRES& res, float as1,
                      float dmin);

// Mode 0: the first allowed longitudinal diameter whose bar area is at least `area` (both
// replaced); mode 1: the first allowed transverse diameter not smaller than `diameter`; mode 2:
// the first allowed longitudinal diameter not smaller than `diameter`, with its area. 0 when
// found; otherwise the last entry is taken and the result is the list count (1 for an empty list,
// which changes nothing).
int PickKolonDiameter(float& diameter, int mode, const KOLONARM& arm, float& area);

// The allowed longitudinal diameter just below `diameter` (and its area): 0 when stepped down; 1
// when the diameter is the first entry, is not listed, or the mode is not 0.
int StepDownKolonDiameter(float& diameter, int mode, const KOLONARM& arm, float& area);

// Smallest tie diameter weldable to a column bar of diameter d (3 mm for every d below 14).
float PickKolonWeldDiameter(float d);

// Smallest clearance (mm) of the bar fit test for bars of diameter d.
float PickKolonClearance(float d);

// Tie spacing (mm) by the longitudinal diameter d, Rs of its class, the steel ratio (%), the lap
// zone flag and the tied flag; an Rs from 4000 to 4500 selects no rule and leaves `spacing` as it
// was.
void PickKolonTieSpacing(float d, float& spacing, float rs, float ratio, int lapZone, int tied);

// The length of the connecting bar of a flat column cage as it is cut: a bar thinner than 10 mm
// ends in two hooks round the main bars of diameter `mainDiameter`, a thicker one is straight.
float KolonLinkBarLength(float mainDiameter, float dw, float linkLength);
