// The support runs of the top layouts and the frame of one run.
#include "documents/slabs/support_runs.h"

#include <algorithm>
#include <cstddef>

#include "output/doc_state.h"
#include "output/load_results.h"
#include "records/results_file.h"

// The stored places of the fields the top layouts read.
static_assert(offsetof(PltV, vertical) == 4 && offsetof(PltV, slab1) == 6);
static_assert(offsetof(PltV, slab2) == 8 && offsetof(PltV, x1) == 14);
static_assert(offsetof(PltV, y1) == 18 && offsetof(PltV, x2) == 26);
static_assert(offsetof(PltV, y2) == 30 && offsetof(PltV, length) == 34);
static_assert(offsetof(PltV, kind) == 58 && offsetof(PltV, lengthMm) == 88);
static_assert(offsetof(PltV, s1) == 96 && offsetof(PltV, s2) == 110);
static_assert(offsetof(PltV, leg1) == 120 && offsetof(PltV, offset1) == 124);
static_assert(offsetof(PltV, leg2) == 128 && offsetof(PltV, offset2) == 132);
static_assert(offsetof(PltV, meshWidth) == 136 && offsetof(PltV, lap) == 140);
static_assert(offsetof(PltV, cut) == 144 && offsetof(PltV, meshes) == 148);
static_assert(offsetof(PltV, meshLength) == 152 && offsetof(PltV, mark1) == 156);
static_assert(offsetof(PltV, meshes2) == 180 && offsetof(PltV, meshLength2) == 184);
static_assert(offsetof(PltV, meshWidth2) == 188 && offsetof(PltV, lap2) == 192);
static_assert(offsetof(PltV, mark2) == 196);

// The header's count is capped by what was loaded, and the rest is told as missing: a header of 12
// with 9 loaded gives count 9 and missing 3, a header of 5 with 9 loaded gives 5 and 0. A null
// array or a negative loaded count stands for nothing loaded, so all the header's runs are then
// missing.
TopRunList LoadedTopRuns() {
    TopRunList list;
    // A floor without a slab header or without runs is empty, not damaged, so missing stays 0.
    if (!gPlateM || gPlateM->runCount <= 0) return list;
    const int loaded = gPltV ? std::max(gPltVCount, 0) : 0;
    list.runs = gPltV;
    list.count = std::min(gPlateM->runCount, loaded);
    list.missing = gPlateM->runCount - list.count;
    return list;
}

bool VariantAdmits(const PltV& run) {
    if (run.vertical == 0) return gSetkaTopVariant != 2;
    return gSetkaTopVariant != 1;
}

// Plan y grows down the sheet while u grows up it on a vertical run, so its end is y1 - y2: y1 = 6
// and y2 = 2 give an end of 4.
RunFrame::RunFrame(const PltV& run, float scale, int originX, int originY)
    : vertical_(run.vertical != 0),
      xs_(run.x1),
      ys_(run.y1),
      end_(run.vertical != 0 ? run.y1 - run.y2 : run.x2 - run.x1),
      scale_(scale),
      x0_(originX),
      y0_(originY) {}

float RunFrame::AlongOffset(float u) const { return (vertical_ ? ys_ - u : xs_ + u) * scale_; }

float RunFrame::AcrossOffset(float v) const { return (vertical_ ? xs_ + v : ys_ + v) * scale_; }

// The whole plan coordinate is scaled before it is cut to an integer, and the origin is added
// last. On a horizontal run xs 1.5, u 0.25, scale 50 and origin 100 give 87.5, then 87, then 187.
int RunFrame::AlongPage(float u) const {
    return (vertical_ ? y0_ : x0_) + static_cast<int>(AlongOffset(u));
}

int RunFrame::AcrossPage(float v) const {
    return (vertical_ ? x0_ : y0_) + static_cast<int>(AcrossOffset(v));
}

POINT RunFrame::At(float u, float v) const {
    if (vertical_) return POINT{AcrossPage(v), AlongPage(u)};
    return POINT{AlongPage(u), AcrossPage(v)};
}
