// The cut lengths of the bars of a beam's cages, worked out in one place: the design weighs the
// cages by them, the beam sheets' steel tallies and the product sheets list them.
#pragma once

#include <cstdint>

#include "records/beam_records.h"

// A longitudinal bar of a span cage: the cage's length and the end gap beyond it at both ends.
float SpanCageBarLength(const BEAMSPAN& span);

// A cross bar of a wide support cage (an ordinary beam's): cut straight and bent on site at two
// points, its two legs and the width between the bends. It is welded to the top bars and carries
// no hook, whatever its class.
float WideCrossBarLength(float leg, float width);

// One of the two short end bars across the outer end of a wide end cage.
float WideEndBarLength(float width, float overhang);

// The bars of one support cage: of one of its flat cages (a beam carrying crossing beams), or of
// its wide cage (an ordinary beam).
struct SupportCageBars {
    float top = 0.0f;         // one top bar
    float bottom = 0.0f;      // flat: the bottom bar
    int32_t legs = 0;         // flat: the transverse bars (each `stirrupLength` long)
    float cross = 0.0f;       // wide: one cross bar
    int32_t crossCount = 0;   // wide: the cross bars
    float endBar = 0.0f;      // wide end cage: one short end bar
    int32_t endBarCount = 0;  // wide end cage: 2

    // Wide: all its cross and end bars end to end, the length its transverse steel weighs.
    float WideTransverseLength() const { return cross * crossCount + endBar * endBarCount; }
};

// The bars of the cage designed at support `s`: flat cages (`flat`) or one wide cage, at an end
// support (position 1 or 3) or an inner one. Plain longitudinal bars (`plainLong`, class A-I) of
// a flat end cage end in hooks of 7.5 diameters, which their lengths hold.
SupportCageBars SupportCageBarsOf(const BEAMSUPPORT& s, bool flat, bool plainLong);
