// The room texts and marks take on a sheet.
#include "documents/beam_sections/sheet_box.h"

#include <cstring>

#include "graphics/draw_state.h"
#include "output/drawing_kit.h"

float InkWidth(Dc* dc, const char* text, int height) {
    if (dc) return static_cast<float>(TextWidth(dc, text, height));
    const float n = static_cast<float>(text ? std::strlen(text) : 0);
    return n * static_cast<float>(gDraw.dxfTextHeight * gDraw.dxfWidthFactor) * gDraw.unitsPerMm;
}
