// The dimension chains along one span of a beam elevation: the reach of the top bars above the
// beam, the first transverse bars, the joint bars, the support faces, the bearings of a
// wall-seated end and the span below it; for beams hanging from the slab and standing on it.
#pragma once

#include <optional>
#include <vector>

#include "documents/beam_sections/elevation.h"
#include "documents/beam_sections/sheet_box.h"
#include "output/label_placement.h"

// Where the chains of one span go.
struct DimsArgs {
    int y0 = 0;            // top of the drawing box
    int xL = 0, xR = 0;    // the span's support nodes
    float sh = 0, sv = 0;  // device units per metre
    float depth = 0;       // hanging beam: the drawing depth D (mm)
    float line = 0;        // hanging: the top line; standing: the bottom line (offset from y0)
    int reversed = 0;      // the bearing lengths of the beam's start and end swap
    // The highest level (offset from y0) a row above the beam may take with the section-cut
    // marks over it: a chain that would need a row above it stays on its own row.
    float ceiling = -1e9f;
    // The callouts of the products: the span's faces record (its element [7] the shift of the
    // mid-span cut) and depth record (element [2] the bottom bars' depth, m), the beam's node
    // list and the plan copies, and whether the left and the right support are labelled here.
    const float* faces = nullptr;
    const float* depths = nullptr;
    const BALKAARM* beam = nullptr;
    const PLANUZEL* nodes = nullptr;
    int nodeCount = 0;
    const PLANBALKA* beams = nullptr;
    int beamCount = 0;
    int leftCallouts = 1, rightCallouts = 1;
};

// How the values of a beam sheet's chains (elevation and sections) are placed with the labels
// of the drawing, clear of its lines and texts: at their rule's place, slid along their segment
// when they stand over it (off another chain's extension line), further out along their line when
// they stand beside it (a value on a support's break line goes past the support's face), on the
// other side of their line, beyond their segment's end or beyond the chain.
DimensionChoices BeamDimensionChoices();

// The two-span sheet's callout flags: the middle support is labelled with the longer span, with
// the first one when both are equal.
void TwoSpanCalloutFlags(float firstLength, float secondLength, int first[2], int second[2]);

// The level (an offset from args.y0) of the highest chain of the top bars over the beam when, in
// a short span, the bars of one support reach past the start of the other's on the same row and
// the chain from the right node goes up to a row of its own above both; none when two rows hold
// the chains. The section-cut marks over the beam stand above that row.
std::optional<float> RaisedTopChainRow(const ElevationTwin& twin, const DimsArgs& args,
                                       const BEAMSPAN& span, const BEAMSUPPORT& left,
                                       const BEAMSUPPORT& right);

// The chains, then (when args.faces is given) the callouts of the span cages, joint bars,
// support cages and hanger meshes. Their values and callouts are placed clear of what the sheet
// holds (within a DeferredLabels scope of the caller, once every line of the elevation is drawn).
void DrawBalkaDims(const ElevationTwin& twin, Dc* dc, const DimsArgs& args, const BEAMSPAN& span,
                   const BEAMSUPPORT& left, const BEAMSUPPORT& right);
