// Tests of the stored input record layouts.
#include "records/input_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A slab row copied byte for byte into the front of a working slab reads back field by field.
TEST(InputRecords, WorkingSlabBeginsWithTheEnteredRow) {
    PLITAROW row{};
    row.L = 1;
    row.K = 2;
    row.number = 7;
    row.A = 1;
    row.B = 2;
    row.C = 3;
    row.D = 4;
    row.h = 160.0f;
    row.aAB = 10;
    row.aBC = 20;
    row.aCD = 30;
    row.aDA = 40;
    row.cornerX = 1.5f;
    row.cornerY = 2.5f;
    row.checkMark = 2;
    PLITA slab{};
    std::memcpy(&slab, &row, sizeof row);
    EXPECT_EQ(slab.number, 7);
    EXPECT_EQ(slab.A, 1);
    EXPECT_EQ(slab.D, 4);
    EXPECT_FLOAT_EQ(slab.h, 160.0f);
    EXPECT_FLOAT_EQ(slab.aDA, 40.0f);
    EXPECT_FLOAT_EQ(slab.cornerY, 2.5f);
    EXPECT_EQ(slab.checkMark, 2);
    EXPECT_FLOAT_EQ(slab.areas.asxTop[0], 0.0f);
}

// The slab areas after a record's number are exactly the tail of the working slab.
TEST(InputRecords, SlabAreasFollowTheRecordNumber) {
    PLITAARM arm{};
    arm.number = 3;
    arm.areas.asyBottom[2] = 4.5f;
    arm.areas.asyBottomField = 1.25f;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&arm);
    float v;
    std::memcpy(&v, bytes + 6 + 4 * 14, sizeof v);
    EXPECT_FLOAT_EQ(v, 4.5f);
    std::memcpy(&v, bytes + 6 + 4 * 19, sizeof v);
    EXPECT_FLOAT_EQ(v, 1.25f);
}

}  // namespace
