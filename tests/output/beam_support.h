// A beam made by hand for the tally and pagination tests: its reinforcement record (class A-III
// longitudinal bars of 10, 12, 14, 16 ... mm, class A-I transverse bars of 6, 8, 10 mm) and zeroed
// span and support records.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "design/detailing.h"
#include "records/beam_records.h"
#include "records/input_records.h"

// Gives the tally and pagination tests a valid minimal beam, so that each test sets only the
// fields it is about. There is one span fewer than supports; supportCount must be at least 1,
// since 0 would wrap to a huge span count.
struct HandBeam {
    explicit HandBeam(int supportCount)
        : spans(static_cast<size_t>(supportCount - 1)),
          supports(static_cast<size_t>(supportCount)) {
        std::memset(static_cast<void*>(&arm), 0, sizeof arm);
        std::memset(static_cast<void*>(spans.data()), 0, spans.size() * sizeof(BEAMSPAN));
        std::memset(static_cast<void*>(supports.data()), 0, supports.size() * sizeof(BEAMSUPPORT));
        arm.beamNumber = 1;
        arm.supportCount = static_cast<uint16_t>(supportCount);
        arm.longClass = 3;
        arm.transClass = 1;
        std::strcpy(arm.longClassText, "A-III");
        std::strcpy(arm.transClassText, "A-I");
        // The slot order matters, as the tests find a bar's tally row by its slot: 16 mm is slot
        // 3.
        for (int k = 0; k < 8; ++k) arm.longDiam[k] = static_cast<int16_t>(10 + 2 * k);
        for (int k = 0; k < 3; ++k) arm.transDiam[k] = static_cast<int16_t>(6 + 2 * k);
        arm.longDiamCount = 8;
        arm.transDiamCount = 3;
        for (size_t j = 0; j < supports.size(); ++j)
            supports[j].position = j == 0 ? 1 : (j + 1 == supports.size() ? 3 : 2);
        for (BEAMSPAN& sp : spans) sp.designed = 1;
    }
    BALKAARM arm;
    std::vector<BEAMSPAN> spans;
    std::vector<BEAMSUPPORT> supports;
};

// Masses depend on a global factor, so it is set for each test and put back afterwards.
class BeamTallyTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = gSteelMassFactor;
        gSteelMassFactor = kSteelMassFactorValue;
    }
    void TearDown() override { gSteelMassFactor = saved_; }

private:
    float saved_ = 0;
};
