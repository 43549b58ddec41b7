// The concrete outline of a beam span in elevation: the slab and rib, the supports by kind and
// place with their breaks, the crossing beams inside the span, and the continuation into a
// neighbouring span; for ribs hanging below the slab and for ribs standing on it.
#pragma once

#include "output/plan_data.h"
#include "platform/dc.h"
#include "records/beam_records.h"
#include "records/input_records.h"

// Face positions (m, from each support's node, positive to the right): [0], [1] the left
// support's outer and inner face, [2] the start of the rib bottom; [3], [4] the right support's
// inner and outer face, [5] the end of the rib bottom; [7] the shift of the mid-span section
// mark. Two-span drawings use twelve elements.
using ELEVFACES = float[12];
// Depths (m): [1] and [4] the depth drawn for each support, [2] and [5] the slab thickness.
using ELEVDEPTHS = float[6];

// Which way the rib stands, and what differs between the two drawings.
struct ElevationTwin {
    bool up;  // ribs standing on the slab: levels rise from the reference line
};
inline constexpr ElevationTwin kElevationDown{false};
inline constexpr ElevationTwin kElevationUp{true};

// The arguments of one span's outline.
struct ElevationArgs {
    int y0 = 0;                       // top of the drawing box
    int xL = 0, xR = 0;               // device x of the left and right support node
    float sh = 0, sv = 0;             // device units per metre
    float depthOrTop = 0;             // down: drawing depth D (mm); up: top of the drawing (offset)
    float ref = 0;                    // reference line (offset from y0)
    float leftLen = 0, rightLen = 0;  // continuation lengths (device units)
    int textH = 0;
    int reversed = 0;  // the drawing's left end is the beam's end node
};

// Returns false, drawing nothing, when the beam record is damaged (its node list missing while it
// counts nodes).
bool DrawBalkaElevation(const ElevationTwin& twin, Dc* dc, const ElevationArgs& args, float* faces,
                        float* depths, const BEAMSPAN& span, const BEAMSUPPORT& left,
                        const BEAMSUPPORT& right, const BALKAARM& beam, const PLANUZEL* nodes,
                        int nodeCount, const PLANBALKA* beams, int beamCount);

void DrawBalkaElevationBeamDown(Dc* dc, int top, int X0, int X1, float sh, float sv, float* outA,
                                float* outB, float D, float Y0, float stubL, float stubR,
                                const BEAMSPAN& span, const BEAMSUPPORT& supA,
                                const BEAMSUPPORT& supB, const BALKAARM& beam,
                                const PLANUZEL* nodes, const PLANBALKA* beams, int textH,
                                int dirFlag);
void DrawBalkaElevationBeamUp(Dc* dc, int top, int X0, int X1, float sh, float sv, float* outA,
                              float* outB, float drawTop, float Yb, float stubL, float stubR,
                              const BEAMSPAN& span, const BEAMSUPPORT& supA,
                              const BEAMSUPPORT& supB, const BALKAARM& beam, const PLANUZEL* nodes,
                              const PLANBALKA* beams, int textH, int dirFlag);

// The outline of two consecutive spans over their three supports; xM is the middle node, args.xR
// the right node. Faces: [0]-[2] the left support, [3]-[5] the middle one, [7] and [11] the two
// mid-span shifts, [8]-[10] the right support.
bool DrawBalkaElevation2(const ElevationTwin& twin, Dc* dc, const ElevationArgs& args, int xM,
                         float* faces, float* depths, const BEAMSPAN& span1, const BEAMSPAN& span2,
                         const BEAMSUPPORT& left, const BEAMSUPPORT& middle,
                         const BEAMSUPPORT& right, const BALKAARM& beam, const PLANUZEL* nodes,
                         int nodeCount, const PLANBALKA* beams, int beamCount);

void DrawBalkaElevation2BeamDown(Dc* dc, int Y0, int x0, int x1, int x2, float sh, float sv,
                                 float* faces, float* levels, float depth, float yTop,
                                 float extLeft, float extRight, const BEAMSPAN& span1,
                                 const BEAMSPAN& span2, const BEAMSUPPORT& sup0,
                                 const BEAMSUPPORT& sup1, const BEAMSUPPORT& sup2,
                                 const BALKAARM& beam, const PLANUZEL* nodes,
                                 const PLANBALKA* beams, int textH, int dirFlag);
void DrawBalkaElevation2BeamUp(Dc* dc, int Y0, int x0, int x1, int x2, float sh, float sv,
                               float* faces, float* levels, float bandTop, float bandBottom,
                               float extLeft, float extRight, const BEAMSPAN& span1,
                               const BEAMSPAN& span2, const BEAMSUPPORT& sup0,
                               const BEAMSUPPORT& sup1, const BEAMSUPPORT& sup2,
                               const BALKAARM& beam, const PLANUZEL* nodes, const PLANBALKA* beams,
                               int textH, int dirFlag);
