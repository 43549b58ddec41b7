// Distinct node coordinates along one direction.
#include "input/scheme/node_coords.h"

#include <cmath>
#include <iterator>
#include <set>

std::vector<float> DistinctNodeCoords(const UZEL* nodes, int count, std::int32_t axis) {
    std::vector<float> result;
    if (!nodes || count <= 0) return result;
    // The kept values in order, so that the test against all earlier ones looks only at the
    // neighbours of the new value.
    std::set<float> kept;
    for (int i = 0; i < count; ++i) {
        const float v = axis == 1 ? nodes[i].y : nodes[i].x;
        if (!std::isfinite(v)) continue;  // a damaged coordinate has no place on the plan
        auto above = kept.lower_bound(v);
        if (above != kept.end() && std::fabs(*above - v) < kNodeCoordTolerance) continue;
        if (above != kept.begin() && std::fabs(*std::prev(above) - v) < kNodeCoordTolerance) {
            continue;
        }
        kept.insert(above, v);
    }
    result.assign(kept.begin(), kept.end());
    return result;
}

void CollectNodeCoords(std::uint16_t count, const UZEL* nodes, float* out, std::int32_t* outCount,
                       std::int32_t axis) {
    const std::vector<float> values = DistinctNodeCoords(nodes, count, axis);
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = values[i];
    *outCount = static_cast<std::int32_t>(values.size());
}
