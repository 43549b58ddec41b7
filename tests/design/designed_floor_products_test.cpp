// The products the design run makes for the designed fixture floor, read back from its results
// file: every cage weighs the sum of the bars its drawing lists, and no bar is listed both inside
// a cage and as a detail of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "design/detailing.h"
#include "design/products.h"
#include "tests/output/drawings_fixture.h"

namespace {

class DesignedFloorProducts : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_designed_floor_products"); }
};

bool Plain(const char* classText) { return std::strncmp(classText, "A-I", 8) == 0; }

// Hook allowance of a plain longitudinal bar: 7.5 diameters to the nearest 5 mm.
float Hook(float d) { return std::round(7.5f * d / 5.0f) * 5.0f; }

// The bars of a flat end-support cage of an ordinary beam: its longitudinal bars, its bent cross
// bars (two legs and the width between the bends, plain bars as others) and its two end bars.
float WideEndCageBars(const Kar& k) {
    const float d2 = k.transDiameter;
    const float cross = 2.0f * k.extra2 + k.extra1;
    return BarMass(k.diameter2, 2.0f * k.overhang + k.cageLength) * k.bars2 +
           BarMass(d2, cross) * (k.zone2Count + 3) +
           BarMass(d2, 2.0f * k.overhang + k.extra1 - 30.0f) * 2;
}

// The bars of a flat end-support cage of a beam carrying crossing beams: the top bars from
// their left end (leg and hook included) to their projection past the last cross bar, the
// bottom bar and the cross bars.
float FlatEndCageBars(const Kar& k) {
    const bool hooked = Plain(k.class1);
    const float leg = k.zone2Length > 0.0f ? float{k.zone2Length} : 0.0f;
    const float top = k.zone2Count * k.zone2Pitch + k.overhang + k.zone1Length + leg +
                      (hooked ? Hook(k.diameter2) : 0.0f);
    const float bottom = k.extra1 + k.extra2 + (hooked ? Hook(k.diameter3) : 0.0f);
    return BarMass(k.diameter2, top) * k.bars2 + BarMass(k.diameter3, bottom) +
           BarMass(k.transDiameter, k.value3) * (k.zone2Count + 1);
}

// The spatial cage of a round column: its longitudinal bars and its hoops of every zone.
float SpatialCageBars(const Kar& k) {
    return BarMass(k.diameter1, k.cageLength) * k.bars1 +
           BarMass(k.transDiameter, k.transLength) * (k.zone1Count + k.zone2Count + k.zone3Count);
}

TEST_F(DesignedFloorProducts, EveryEndSupportAndRoundColumnCageWeighsItsBars) {
    ASSERT_EQ(Open(1), 0);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < gKar.Count(); ++i) {
        const Kar k = gKar[i];
        SCOPED_TRACE(testing::Message() << "КР" << k.mark);
        float bars = -1.0f;
        if (k.type == 0 && k.kind == 1) {
            bars = WideEndCageBars(k);
            ++seen[0];
        } else if (k.type == 1 && k.kind == 1) {
            bars = FlatEndCageBars(k);
            ++seen[1];
        } else if (k.type == 2 && k.kind == 5) {
            bars = SpatialCageBars(k);
            ++seen[2];
        }
        if (bars >= 0.0f) {
            EXPECT_NEAR(k.mass, bars, 0.002f);
        }
    }
    // The floor has cages of every one of the three sorts.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST_F(DesignedFloorProducts, TheHoopsOfARoundColumnAreNoDetailOfTheirOwn) {
    ASSERT_EQ(Open(1), 0);
    int cages = 0;
    for (int i = 0; i < gKar.Count(); ++i) {
        const Kar k = gKar[i];
        if (k.type != 2 || k.kind != 5) continue;
        ++cages;
        for (int j = 0; j < gDet.Count(); ++j) {
            const Det d = gDet[j];
            EXPECT_FALSE(d.type == 1 && d.diameter == k.transDiameter && d.length == k.transLength)
                << "КР" << k.mark << ": hoop again as position " << d.position;
        }
    }
    EXPECT_GT(cages, 0);
}

}  // namespace
