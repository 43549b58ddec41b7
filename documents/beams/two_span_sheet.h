// The A3 sheet of two consecutive spans of a beam: the elevation of both spans over three
// supports with axes, centre lines, cut marks and notes, and up to six cross-sections.
#pragma once

#include "documents/beams/span_sheet.h"

void DrawBalkaTwoSpans(const BeamTwin& twin, Dc* dc, int X0, int Y0, int HH, int W, int H,
                       const BEAMSPAN& span1, const BEAMSPAN& span2, const BEAMSUPPORT& sup0,
                       const BEAMSUPPORT& sup1, const BEAMSUPPORT& sup2, const BALKAARM& beam,
                       const PLANUZEL* nodes, const PLANBALKA* beams, int flag);

void DrawBalkaTwoSpansBeamDown(Dc* dc, int X0, int Y0, int HH, int W, int H, const BEAMSPAN& span1,
                               const BEAMSPAN& span2, const BEAMSUPPORT& sup0,
                               const BEAMSUPPORT& sup1, const BEAMSUPPORT& sup2,
                               const BALKAARM& beam, const PLANUZEL* nodes, const PLANBALKA* beams,
                               int flag);
void DrawBalkaTwoSpansBeamUp(Dc* dc, int X0, int Y0, int HH, int W, int H, const BEAMSPAN& span1,
                             const BEAMSPAN& span2, const BEAMSUPPORT& sup0,
                             const BEAMSUPPORT& sup1, const BEAMSUPPORT& sup2, const BALKAARM& beam,
                             const PLANUZEL* nodes, const PLANBALKA* beams, int flag);

// Which notes the two-span sheet writes, and where: offsets from the box bottom in text heights,
// for a sheet bound on the left (`leftBound`) or on the top.
struct TwoSpanNoteLine {
    int id;      // string of the line
    int offset;  // text heights below (positive) or above the box bottom
};
struct TwoSpanNotes {
    bool joint = false, slab = false, sideBars = false, shift = false;
};
void TwoSpanNoteLayout(const TwoSpanNotes& which, bool up, bool leftBound, TwoSpanNoteLine* lines,
                       int* count);
