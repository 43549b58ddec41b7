// The sheet of one beam span: its elevation with supports, axes, cages and bars, the section-cut
// marks, the notes and up to three cross-sections; for beams hanging from their top face and for
// beams standing on their underside.
#pragma once

#include "output/drawing_kit.h"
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

// The axis lines (dash-dot, 0.06 mm) and the thin lines (0.06 mm) of the elevations.
LineStyle AxisLine();
LineStyle ThinSheetLine();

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

// The parts of a span's reinforcement in elevation.
enum : unsigned {
    kLeftSupportPart = 1,   // the bars and cages of the span's left support
    kRightSupportPart = 2,  // those of its right support
    kSpanCagePart = 4,      // the span cage
    kMeshPart = 8,          // the meshes at crossing beams
    kMiddlePart = 16,  // two spans: the bars and cages of the middle (this span's left) support
};

// One span of a two-span elevation: where it lies and what of it is drawn.
struct SpanReinforcement {
    unsigned parts = 0;
    int top = 0;                        // top of the drawing box
    int X0 = 0, X1 = 0;                 // the span's support nodes
    float s = 0;                        // device units per metre
    float yTop = 0;                     // the reference line of the band (offset from top)
    float depth = 0;                    // the band's depth (mm)
    float extLeft = 0, extRight = 0;    // the drawing's continuation beyond an edge support
    float faceLeft = 0, faceRight = 0;  // outer faces of the edge supports (m)
    int xl = 0, xr = 0;                 // the drawing's left and right ends
    int runOnEnd = 0;                   // where the left support's cages run on to
    float nextLength = 0;  // the next span's length (mm), for the middle support's cages
    const BEAMSUPPORT* next = nullptr;  // the support after the middle one
};

// Draws the parts of one span's reinforcement with the depths, kind and class of `firstSpan`.
void DrawSpanReinforcement(const BeamTwin& twin, Dc* dc, const SpanReinforcement& geometry,
                           const BEAMSPAN& firstSpan, const BEAMSUPPORT& left,
                           const BEAMSUPPORT& right, const BALKAARM& beam,
                           const PLANUZEL* planNodes, const PLANBALKA* planBeams);
