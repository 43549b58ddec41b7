// Sets of flags kept as bits of a byte array.
#pragma once

#include <cstdint>

// Bit n (n >= 0) of a byte array, least significant bit first.
int IsBitSet(const std::uint8_t* bits, int n);
void SetBit(std::uint8_t* bits, int n);
