// What carries a beam or a slab run at a node: column sizes across the line and crossing walls.
#include "design/node_supports.h"

#include "records/input_records.h"

namespace {

constexpr float kNoSize = 0.0001f;

}  // namespace

bool IsRoundKolon(const KOLON& column) { return !(column.hy > kNoSize); }

float KolonSizeAlong(const KOLON& column, int16_t alongY) {
    if (alongY == 0 || IsRoundKolon(column)) return column.hx;
    return column.hy;
}

const STENA* CrossingStenaAt(int16_t node, int16_t alongY, const STENA* walls, int count) {
    for (int j = 0; walls != nullptr && j < count; ++j) {
        const STENA& wall = walls[j];
        if (wall.startNode != node && wall.endNode != node) continue;
        if ((wall.vertical != 0) == (alongY != 0)) continue;
        return &wall;
    }
    return nullptr;
}
