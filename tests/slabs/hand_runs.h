// Hand-made support runs for the top layout tests: the runs put in place of the loaded ones, with
// a slab header of their own that counts them, and the ground of those tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "documents/slabs/slab_layers.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "output/sheet_generators.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/plans/plan_fixture.h"

// A run with nothing in it: the start and end points (m) and the direction from them.
inline PltV SupportRun(float x1, float y1, float x2, float y2) {
    PltV r;
    std::memset(&r, 0, sizeof r);
    r.vertical = x1 == x2 ? 1 : 0;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    r.length = r.vertical ? y1 - y2 : x2 - x1;
    r.lengthMm = r.length * 1000;
    return r;
}

// One band of meshes across the support: its extents into side 1 and side 2 (mm), the meshes
// (count, length, lap in mm, mark) and the slabs on the two sides.
inline PltV OneBand(PltV r, float e1, float e2, int n, float len, float lap, int mark, int slab1,
                    int slab2) {
    r.kind = 0;
    r.leg1 = e1, r.leg2 = e2, r.meshWidth = e1 + e2;
    r.meshes = static_cast<std::int16_t>(n);
    r.meshLength = len, r.lap = lap;
    r.mark1 = static_cast<std::int16_t>(mark);
    r.slab1 = static_cast<std::int16_t>(slab1);
    r.slab2 = static_cast<std::int16_t>(slab2);
    return r;
}

// The meshes of one band beside the support: offset from the axis and width (mm), count,
// length, lap, mark.
struct SideBand {
    float offset, width;
    int n;
    float len, lap;
    int mark;
};
// Separate bands; a band whose count is negative stands for a side without a slab.
inline PltV TwoBands(PltV r, const SideBand& b1, const SideBand& b2) {
    r.kind = 1;
    if (b1.n >= 0) {
        r.slab1 = 1;
        r.offset1 = b1.offset, r.meshWidth = b1.width;
        r.meshes = static_cast<std::int16_t>(b1.n);
        r.meshLength = b1.len, r.lap = b1.lap;
        r.mark1 = static_cast<std::int16_t>(b1.mark);
    }
    if (b2.n >= 0) {
        r.slab2 = 2;
        r.offset2 = b2.offset, r.meshWidth2 = b2.width;
        r.meshes2 = static_cast<std::int16_t>(b2.n);
        r.meshLength2 = b2.len, r.lap2 = b2.lap;
        r.mark2 = static_cast<std::int16_t>(b2.mark);
    }
    return r;
}

// Puts the runs in place of the loaded ones for the life of the object. `header` runs more than
// given stand for runs that the results file did not give.
class HandRuns {
public:
    explicit HandRuns(std::vector<PltV> runs, int missing = 0) : runs_(std::move(runs)) {
        savedPlate_ = gPlateM, savedRuns_ = gPltV, savedCount_ = gPltVCount;
        std::memset(static_cast<void*>(&plate_), 0, sizeof plate_);
        plate_.runCount = static_cast<std::int32_t>(runs_.size()) + missing;
        gPlateM = &plate_;
        gPltV = runs_.empty() ? nullptr : runs_.data();
        gPltVCount = static_cast<std::int32_t>(runs_.size());
    }
    ~HandRuns() { gPlateM = savedPlate_, gPltV = savedRuns_, gPltVCount = savedCount_; }
    HandRuns(const HandRuns&) = delete;
    HandRuns& operator=(const HandRuns&) = delete;

private:
    std::vector<PltV> runs_;
    PlateM plate_;
    PlateM* savedPlate_;
    PltV* savedRuns_;
    std::int32_t savedCount_;
};

// The top layout tests' ground: the plan page with texts 40 high in DXF too (the callouts' DXF
// size unit stays 45), all runs shown.
class TopLayoutTest : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        ResetDxfState();
        gDraw.textH1 = 40;
        gSetkaTopVariant = 0;
    }
    void TearDown() override {
        gSetkaTopVariant = 0;
        PlanTest::TearDown();
    }
    // The registered plan layer drawn into DXF on a page of 2 x 1 m of plan.
    static std::vector<DxfEntityData> LayerDxf(PlanLayer which) {
        RegisterSlabLayers();
        SheetPage page;
        page.area = RECT{0, 0, 20000, 10000};
        page.planScale = kScale;
        PlanLayerRoutine layer = PlanLayerOf(which);
        EXPECT_NE(layer, nullptr);
        if (!layer) return {};
        return ParseDxf(CaptureDxf([&] { layer(nullptr, page); }));
    }
};
