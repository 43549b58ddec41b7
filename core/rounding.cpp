// Lengths rounded to a multiple of a step.
#include "core/rounding.h"

#include <cmath>

void RoundToStep(float* length, int mode, float step) {
    if (step == 0.0f || !std::isfinite(*length) || !std::isfinite(step)) return;
    long double quotient = static_cast<long double>(*length) / step;
    long double n = std::trunc(quotient);
    long double fraction = quotient - n;
    switch (mode) {
        case 0:
            break;
        case 1:
            if (fraction > 0.5L) n += 1;
            break;
        case 2:
            if (fraction > 0.0001L) n += 1;
            break;
        default:
            return;
    }
    *length = static_cast<float>(n * step);
}
