// What the slab layouts share: the walk over the designed slabs of the open results file and the
// thin line of their texts, leaders and dimensions.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/draw_state.h"
#include "output/drawing_kit.h"
#include "records/design_input.h"
#include "records/results_file.h"
#include "records/slab_records.h"

// Calls visit(index, result) for every slab whose result reads and whose designed flag is set,
// each read into a zeroed buffer. Returns the number of slabs whose results could not be read (a
// damaged entry or a short read); slabs without a result (not designed, repeats) are no error.
template <class Visit>
int ForEachDesignedSlab(Visit visit) {
    int unreadable = 0;
    for (int i = 0; i < gDesPlitaCount; ++i) {
        PLATERES r;
        std::memset(&r, 0, sizeof r);
        const std::int16_t status = ReadPlitaResult(i, &r);
        if (status == 2) ++unreadable;
        if (status != 0 || r.designed == 0) continue;
        visit(i, r);
    }
    return unreadable;
}

// Texts, leaders and dimensions of the layouts: the 1-unit pen, DXF 0.06 mm continuous.
inline LineStyle LayoutThinLine() {
    return LineStyle{&gDraw.pens.pen1, &gDraw.pens.pen1, gDraw.dxfWidths[3], LT_CONTINUOUS};
}
