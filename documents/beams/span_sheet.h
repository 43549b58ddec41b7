// The sheet of one beam span: its elevation with supports, axes, cages and bars, the section-cut
// marks, the notes and up to three cross-sections; for beams hanging from their top face and for
// beams standing on their underside.
#pragma once

#include "output/plan_data.h"
#include "platform/dc.h"
#include "records/beam_records.h"
#include "records/input_records.h"

// What differs between the sheets of a hanging and of a standing beam.
struct BeamTwin {
    bool up;  // the beam stands on its underside (the common bottom line of the elevation)
};
inline constexpr BeamTwin kBeamDown{false};
inline constexpr BeamTwin kBeamUp{true};

// The reserve factor of an elevation's length: 3 when a span is more than ten times as long as
// one of its supports (a size of at most 0.0001 counts as a ratio of 0), else 1.5.
float ReserveFactor(const float* lengths, const float* sizes, int pairs);
// The first denominator N of {10, 20, 25, 50, 75, 100, 200, 500} at which the extended length
// (mm) is narrower than W and the depth (mm) shallower than a third of halfH; 500 when none is.
int ElevationScaleN(int W, int halfH, float extendedMm, float depthMm);

void DrawBalkaSpan(const BeamTwin& twin, Dc* dc, int left, int top, int halfH, int W, int H,
                   const BEAMSPAN& span, const BEAMSUPPORT& supA, const BEAMSUPPORT& supB,
                   const BALKAARM& beam, const PLANUZEL* planNodes, const PLANBALKA* planBeams,
                   int dirFlag);

void DrawBalkaSpanBeamDown(Dc* dc, int left, int top, int halfH, int W, int H, const BEAMSPAN& span,
                           const BEAMSUPPORT& supA, const BEAMSUPPORT& supB, const BALKAARM& beam,
                           const PLANUZEL* planNodes, const PLANBALKA* planBeams, int dirFlag);
void DrawBalkaSpanBeamUp(Dc* dc, int left, int top, int halfH, int W, int H, const BEAMSPAN& span,
                         const BEAMSUPPORT& supA, const BEAMSUPPORT& supB, const BALKAARM& beam,
                         const PLANUZEL* planNodes, const PLANBALKA* planBeams, int dirFlag);
