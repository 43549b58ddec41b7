// The dimension chains along one span of a beam elevation: the reach of the top bars above the
// beam, the first transverse bars, the joint bars, the support faces, the bearings of a
// wall-seated end and the span below it; for beams hanging from the slab and standing on it.
#pragma once

#include "documents/beam_sections/elevation.h"

// Where the chains of one span go.
struct DimsArgs {
    int y0 = 0;            // top of the drawing box
    int xL = 0, xR = 0;    // the span's support nodes
    float sh = 0, sv = 0;  // device units per metre
    float depth = 0;       // hanging beam: the drawing depth D (mm)
    float line = 0;        // hanging: the top line; standing: the bottom line (offset from y0)
    int reversed = 0;      // the bearing lengths of the beam's start and end swap
};

void DrawBalkaDims(const ElevationTwin& twin, Dc* dc, const DimsArgs& args, const BEAMSPAN& span,
                   const BEAMSUPPORT& left, const BEAMSUPPORT& right);
