// The distinct node coordinates of a floor along one direction, as the axes and the scheme's
// dimension chains use them.
#pragma once

#include <cstdint>
#include <vector>

#include "records/input_records.h"

// Two coordinates closer than this (metres) are the same.
constexpr float kNodeCoordTolerance = 0.001f;

// The distinct X (axis ≠ 1) or Y (axis = 1) coordinates of `count` nodes in ascending order. A node
// closer than the tolerance to a coordinate kept from an earlier node adds nothing. No nodes (or
// a null array) give an empty list.
std::vector<float> DistinctNodeCoords(const UZEL* nodes, int count, std::int32_t axis);

// The same into out (room for `count` values) with their number in *outCount.
void CollectNodeCoords(std::uint16_t count, const UZEL* nodes, float* out, std::int32_t* outCount,
                       std::int32_t axis);
