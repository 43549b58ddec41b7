// What the slab layouts share: the walk over the designed slabs of the open results file, the
// thin line of their texts, leaders and dimensions, and the position and spacing texts of the bar
// labels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/draw_state.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "platform/string_table.h"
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

// The mesh layouts' outlines and joints (the 2- or 4-unit pen, DXF 0.25 mm continuous) and their
// hidden edges and diagonals (dotted or dashed pen, DXF 0.06 mm dashed).
inline LineStyle MeshOutlineLine() {
    return LineStyle{&gDraw.pens.pen2, &gDraw.pens.pen4, gDraw.dxfWidths[1], LT_CONTINUOUS};
}
inline LineStyle MeshHiddenLine() {
    return LineStyle{&gDraw.pens.penDot, &gDraw.pens.penDash, gDraw.dxfWidths[3], LT_DASHED};
}

// Texts, leaders and dimensions of the layouts: the 1-unit pen, DXF 0.06 mm continuous.
inline LineStyle LayoutThinLine() {
    return LineStyle{&gDraw.pens.pen1, &gDraw.pens.pen1, gDraw.dxfWidths[3], LT_CONTINUOUS};
}

// The texts of a bar label: the position number "%hd" and the spacing "шаг %g" in mm, and the
// spacing text's width W (on a device the text with one character more measured, in DXF the rule
// of the text width).
struct BarLabel {
    char mark[16];
    char step[32];
    int W;
};

inline BarLabel MakeBarLabel(Dc* dc, std::int16_t mark, float step, int h) {
    constexpr int kStepText = 11068;  // "шаг %g"
    BarLabel l;
    std::snprintf(l.mark, sizeof l.mark, "%hd", mark);
    std::snprintf(l.step, sizeof l.step, Str(kStepText), static_cast<double>(step));
    const int n = static_cast<int>(std::strlen(l.step));
    l.W = dc ? dc->GetTextExtentPoint32(l.step, n + 1).cx : TextWidth(nullptr, l.step, h);
    return l;
}

// A place offered to a label on a leader into free room, with the length of the leader that
// reaches it.
struct SpotByLength {
    double length;
    LabelSpot spot;
};

// The places, the shortest leader first (places of one length in the order found).
inline std::vector<LabelSpot> NearestFirst(std::vector<SpotByLength> found) {
    std::stable_sort(found.begin(), found.end(), [](const SpotByLength& l, const SpotByLength& r) {
        return l.length < r.length;
    });
    std::vector<LabelSpot> spots;
    spots.reserve(found.size());
    for (SpotByLength& c : found) spots.push_back(std::move(c.spot));
    return spots;
}
