// A dimension chain of a product picture along one axis: segments, ticks and extension lines
// written in picture coordinates (floats, truncated once when drawn).
#pragma once

#include <cstdint>
#include <string>

#include "platform/dc.h"

// A chain on the horizontal line y = `line` (segments to the right) or, `vertical`, on the
// vertical line x = `line` (segments upward from their start).
struct ProductChain {
    Dc* dc;
    bool vertical;
    double line;
    double scale;  // device units per nominal unit along the chain

    // A segment from `at` over `length` nominal units with the value or the text; returns 1 when
    // a centred text did not fit and nothing was drawn.
    int16_t Seg(double at, double length, float value, int16_t mode, int16_t force = 0) const;
    int16_t SegText(double at, double length, const std::string& text, int16_t mode,
                    int16_t force = 0) const;
    // A segment of equal spaces with its text "%gx%hd=%g" centred over it, or, where that does
    // not fit, the shorter "%gx%hd" (drawn even where that still does not fit): a text longer
    // than its segment would run over the extension lines at its ends.
    void SpacesSeg(double at, double length, const std::string& text) const;
    // The start tick alone.
    void Tick(double at) const;
    // An extension line across the chain at `at`, from `from` to `to` (coordinates across).
    void Ext(double at, double from, double to) const;
};

// The two end parts of a height chain over a bar of length `total` whose inner part is `inner`:
// the lower one rounded to 5 mm, the upper one what the bar leaves, so that the chain closes on
// the bar's length.
struct ChainEnds {
    float lower;
    float upper;
};
ChainEnds HeightChainEnds(float total, float inner);

// "%gx%hd=%g" of a spacing, a number of spaces and their product or given length.
std::string SpacesText(float spacing, int spaces, float length);
