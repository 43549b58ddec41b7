// Lengths rounded to a multiple of a step.
#include "core/rounding.h"

#include <cmath>

// Splits length / step into whole steps and a fraction, lets the mode add one step, and multiplies
// back.
float RoundToStep(float length, RoundMode mode, float step) {
    if (step == 0.0f || !std::isfinite(length) || !std::isfinite(step)) return length;
    const long double quotient = static_cast<long double>(length) / step;
    // A negative quotient leaves no positive fraction, so no mode adds a step: -7 by 5 gives -5.
    long double n = std::trunc(quotient);
    const long double fraction = quotient - n;
    switch (mode) {
        case kRoundDown:
            break;
        case kRoundNearest:
            if (fraction > 0.5L) n += 1;
            break;
        case kRoundUp:
            // The tolerance absorbs float noise: 10.0002 by 5 stays 10.
            if (fraction > 0.0001L) n += 1;
            break;
    }
    return static_cast<float>(n * step);
}
