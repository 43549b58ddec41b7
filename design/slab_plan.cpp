// The floor as the slab engines see it: plan frame of the nodes and the lookups of members.
#include "design/slab_plan.h"

#include "design/des_input_build.h"
#include "records/input_records.h"

// Turns the floor's raw arrays into a plan frame and a set of lookup tables for the slab engines.
// Build measures the node box, then indexes nodes, columns, beams, walls, lines, slab corners,
// slab numbers and support pairs; the query methods read those tables. The arrays and their counts
// must be set before Build, and it must run again after they change, because the tables hold array
// indices. A failed search gives -1 or an empty list. The box size is also copied to these two
// globals, which hold the floor built last.
float gSlabPlanWidth = 1.0f;
float gSlabPlanHeight = 1.0f;

namespace {

// Lookups return references, so a miss needs an empty list that outlives the call.
const std::vector<int> kNoIndices;
const std::vector<SlabFloor::LinePlace> kNoPlaces;

// Ordering the two numbers makes the key independent of direction: (7, 3) and (3, 7) both give 7 x
// 65536 + 3. Just the low 16 bits of each number take part, and the unsigned cast keeps a negative
// one from spilling into the other half.
std::uint32_t PairKey(int a, int b) {
    const std::uint32_t lo = static_cast<std::uint16_t>(a < b ? a : b);
    const std::uint32_t hi = static_cast<std::uint16_t>(a < b ? b : a);
    return (hi << 16) | lo;
}

// Uses find rather than indexing, so a query adds no entry to the table.
template <class Map>
const auto& Lookup(const Map& map, int key, const typename Map::mapped_type& none) {
    auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

}  // namespace

int SlabCornerNode(const PLITA& slab, SlabCorner corner) {
    switch (corner) {
        case kCornerA:
            return slab.A;
        case kCornerB:
            return slab.B;
        case kCornerC:
            return slab.C;
        default:
            return slab.D;
    }
}

void SlabFloor::Build() {
    // The node box starts from the first node, so that any coordinates are framed.
    float maxX = 0.0f;
    float maxY = 0.0f;
    minX = 0.0f;
    minY = 0.0f;
    for (int i = 0; i < nodeCount; ++i) {
        const UZEL& n = nodes[i];
        if (i == 0) {
            minX = maxX = n.x;
            minY = maxY = n.y;
            continue;
        }
        if (n.x < minX) minX = n.x;
        if (n.x > maxX) maxX = n.x;
        if (n.y < minY) minY = n.y;
        if (n.y > maxY) maxY = n.y;
    }
    planWidth = maxX - minX;
    planHeight = maxY - minY;
    // A floor with no nodes, or with its nodes on one line, would have a zero extent; 1 m replaces
    // it, so both sizes stay positive.
    if (planWidth < 0.0001f) planWidth = 1.0f;
    if (planHeight < 0.0001f) planHeight = 1.0f;
    gSlabPlanWidth = planWidth;
    gSlabPlanHeight = planHeight;

    nodeIndex_.clear();
    // With emplace the first node of a repeated number wins; columns sharing a node behave the
    // same way.
    for (int i = 0; i < nodeCount; ++i) nodeIndex_.emplace(nodes[i].number, i);
    columnAt_.clear();
    for (int i = 0; i < columnCount; ++i) columnAt_.emplace(columns[i].node, i);
    beamsAt_.clear();
    for (int i = 0; i < beamCount; ++i) {
        beamsAt_[beams[i].startNode].push_back(i);
        // A member that starts and ends at the same node is listed there once.
        if (beams[i].endNode != beams[i].startNode) beamsAt_[beams[i].endNode].push_back(i);
    }
    wallsAt_.clear();
    for (int i = 0; i < wallCount; ++i) {
        wallsAt_[walls[i].startNode].push_back(i);
        if (walls[i].endNode != walls[i].startNode) wallsAt_[walls[i].endNode].push_back(i);
    }
    linesAt_.clear();
    for (int l = 0; l < lineCount; ++l) {
        // The place within the line is stored too, so a line passing a node twice appears there
        // twice.
        for (int k = 0; k < LineNodeCount(l); ++k) linesAt_[LineNode(l, k)].push_back({l, k});
    }
    for (auto& c : corner_) c.clear();
    numbered_.clear();
    for (int i = 0; i < slabCount; ++i) {
        for (int c = 0; c < 4; ++c)
            corner_[c][SlabCornerNode(slabs[i], static_cast<SlabCorner>(c))].push_back(i);
        // Several slabs may share a number; their indices stay ascending, which DesignDiraBars
        // relies on to stop early.
        numbered_[slabs[i].number].push_back(i);
    }
    supportPair_.clear();
    for (int r = 0; r < armCount; ++r) {
        const BALKAARM& arm = arms[r];
        if (!arm.supportList) continue;
        // The smaller of the two counts bounds the walk through the support list. Three supports
        // give the pairs (0, 1) and (1, 2); fewer than two give none, and a pair found in several
        // arms keeps the first.
        const int n = arm.supportCount <= arm.nodeCount ? arm.supportCount : arm.nodeCount;
        for (int k = 0; k + 1 < n; ++k)
            supportPair_.emplace(PairKey(arm.supportList[k], arm.supportList[k + 1]), r);
    }
}

int SlabFloor::NodeIndex(int number) const {
    auto it = nodeIndex_.find(number);
    return it == nodeIndex_.end() ? -1 : it->second;
}

// Moves the origin to the box's top left corner and flips y: with minY 2 and height 10, a node at
// y 5 lands at 7. An unknown number yields the bottom left corner, so callers needing to tell the
// difference must check NodeIndex.
PlanPoint SlabFloor::NodePoint(int number) const {
    const int i = NodeIndex(number);
    if (i < 0) return {0.0f, planHeight};
    return {nodes[i].x - minX, planHeight - (nodes[i].y - minY)};
}

int SlabFloor::ColumnAt(int node) const {
    auto it = columnAt_.find(node);
    return it == columnAt_.end() ? -1 : it->second;
}

const std::vector<int>& SlabFloor::BeamsAt(int node) const {
    return Lookup(beamsAt_, node, kNoIndices);
}

const std::vector<int>& SlabFloor::WallsAt(int node) const {
    return Lookup(wallsAt_, node, kNoIndices);
}

const std::vector<SlabFloor::LinePlace>& SlabFloor::LinesAt(int node) const {
    return Lookup(linesAt_, node, kNoPlaces);
}

const std::vector<int>& SlabFloor::SlabsWithCorner(SlabCorner corner, int node) const {
    return Lookup(corner_[corner], node, kNoIndices);
}

const std::vector<int>& SlabFloor::SlabsNumbered(int number) const {
    return Lookup(numbered_, number, kNoIndices);
}

int SlabFloor::ArmWithSupports(int node1, int node2) const {
    auto it = supportPair_.find(PairKey(node1, node2));
    return it == supportPair_.end() ? -1 : it->second;
}

// An invalid line or one without a node list counts as empty, so loops over it do nothing.
int SlabFloor::LineNodeCount(int line) const {
    if (line < 0 || line >= lineCount || !lines[line].nodes) return 0;
    return lines[line].nodeCount;
}

// Has no bounds check of its own; the place must lie below LineNodeCount for that line.
int SlabFloor::LineNode(int line, int place) const { return lines[line].nodes[place]; }

void NodePairPlanPoints(const SlabFloor& floor, int node1, int node2, PlanPoint& p1,
                        PlanPoint& p2) {
    p1 = floor.NodePoint(node1);
    p2 = floor.NodePoint(node2);
}
