// Stored layout of the beam result records.
#include "records/beam_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The records go to the results file as raw bytes: a value-initialised record must be all zero,
// and a field must land at its stored offset.
TEST(BeamRecords, ZeroRecordAndFieldBytes) {
    BEAMSPAN span{};
    unsigned char zero[sizeof(BEAMSPAN)] = {};
    EXPECT_EQ(0, std::memcmp(&span, zero, sizeof span));
    span.mark = 0x01020304;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&span);
    EXPECT_EQ(0x04, bytes[204]);
    EXPECT_EQ(0x01, bytes[207]);

    BEAMSUPPORT support{};
    support.cages = 3;
    const auto* sb = reinterpret_cast<const unsigned char*>(&support);
    EXPECT_EQ(3, sb[190]);
    EXPECT_EQ(0, sb[191]);
}

}  // namespace
