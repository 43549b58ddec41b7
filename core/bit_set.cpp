// Sets of flags kept as bits of a byte array.
#include "core/bit_set.h"

int IsBitSet(const std::uint8_t* bits, int n) { return (bits[n / 8] >> (n % 8)) & 1; }

void SetBit(std::uint8_t* bits, int n) { bits[n / 8] |= static_cast<std::uint8_t>(1u << (n % 8)); }
