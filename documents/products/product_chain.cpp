// Dimension chains of the product pictures.
#include "documents/products/product_chain.h"

#include <cstdio>

#include "core/rounding.h"
#include "documents/products/product_kit.h"
#include "graphics/dimensions.h"

// Draws dimension chains by turning positions along and across the chain into x and y, swapping
// the two for vertical chains. Segments pass through Seg or SegText, which truncate positions to
// whole device units but hand over the nominal length and scale separately. SpacesText builds the
// label that SpacesSeg may shorten at its equals sign.
int16_t ProductChain::Seg(double at, double length, float value, int16_t mode,
                          int16_t force) const {
    const float L = static_cast<float>(length);
    const float k = static_cast<float>(scale);
    if (vertical)
        return DrawDimV(dc, static_cast<int>(line), static_cast<int>(at), 0, 0, L, value, k, mode,
                        force);
    return DrawDimH(dc, static_cast<int>(at), static_cast<int>(line), 0, 0, L, value, k, mode,
                    force);
}

int16_t ProductChain::SegText(double at, double length, const std::string& text, int16_t mode,
                              int16_t force) const {
    const float L = static_cast<float>(length);
    const float k = static_cast<float>(scale);
    if (vertical)
        return DrawDimVText(dc, static_cast<int>(line), static_cast<int>(at), 0, 0, L, text.c_str(),
                            k, mode, force);
    return DrawDimHText(dc, static_cast<int>(at), static_cast<int>(line), 0, 0, L, text.c_str(), k,
                        mode, force);
}

void ProductChain::SpacesSeg(double at, double length, const std::string& text) const {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        // Without an equals sign there is nothing to cut off, so the text is forced at once.
        SegText(at, length, text, DIM_TEXT_CENTRED, 1);
        return;
    }
    // The first try is unforced: a nonzero result means nothing was drawn, so "150x10=1500" can be
    // retried as "150x10" without overprinting.
    if (SegText(at, length, text, DIM_TEXT_CENTRED) != 0)
        SegText(at, length, text.substr(0, equals), DIM_TEXT_CENTRED, 1);
}

void ProductChain::Tick(double at) const { Seg(at, 0, 0, DIM_TICK_ONLY); }

void ProductChain::Ext(double at, double from, double to) const {
    // Only the chain's direction matters here; line and scale play no part.
    if (vertical) {
        PutLine(dc, from, at, to, at);
    } else {
        PutLine(dc, at, from, at, to);
    }
}

std::string SpacesText(float spacing, int spaces, float length) {
    char text[96];
    std::snprintf(text, sizeof text, "%gx%hd=%g", static_cast<double>(spacing),
                  static_cast<short>(spaces), static_cast<double>(length));
    return text;
}

ChainEnds HeightChainEnds(float total, float inner) {
    // Only the lower end is rounded: total 1003 and inner 900 give 51.5, so 50 below and 53 above.
    const float lower = RoundToStep((total - inner) * 0.5f, kRoundNearest, 5);
    return {lower, total - inner - lower};
}
