// What the two top layouts share: the support runs of the loaded floor, the variant that admits
// a run, and the frame of one run, in which every rule is told along the run and across it.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "records/slab_records.h"

// The runs the floor's slab header counts, within those the results file gave. `missing` counts
// the runs that the header names but that could not be read (a damaged results file).
struct TopRunList {
    const PltV* runs = nullptr;
    int count = 0;
    int missing = 0;
};
TopRunList LoadedTopRuns();

// A horizontal run (direction 0) is left out of the variant of vertical runs (2), a vertical one
// out of the variant of horizontal runs (1).
bool VariantAdmits(const PltV& run);

// The frame of one run: u in metres along the run from its start toward its end (up the sheet
// on a vertical run), v in metres across it from the support axis, positive toward side 1
// (below a horizontal run, right of a vertical one). Plan metres go to the page as
// origin + trunc(metres x scale).
class RunFrame {
public:
    RunFrame(const PltV& run, float scale, int originX, int originY);

    bool Vertical() const { return vertical_; }
    // u of the run's end.
    float End() const { return end_; }
    // The page point of (u, v).
    POINT At(float u, float v) const;
    // The page coordinate along the run (x of a horizontal run, y of a vertical one) of u, and
    // across it (y, or x) of v.
    int AlongPage(float u) const;
    int AcrossPage(float v) const;
    // Plan offsets from the origin in device units, as floats, for the dimension chains.
    float AlongOffset(float u) const;
    float AcrossOffset(float v) const;
    float Scale() const { return scale_; }
    int OriginX() const { return x0_; }
    int OriginY() const { return y0_; }

private:
    bool vertical_;
    float xs_, ys_, end_;
    float scale_;
    int x0_, y0_;
};
