// The floor as the slab engines see it: plan frame of the nodes and the lookups of members.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct UZEL;
struct KOLON;
struct BALKA;
struct STENA;
struct PLITA;
struct DIRA;
struct BALKAARM;
struct STENALINE;

// Plan width and height of the node box (m) of the last slab design, 1.0 when the box is flat.
extern float gSlabPlanWidth;
extern float gSlabPlanHeight;

// A point of the slab plan (m): x = X - minX, y = H - (Y - minY), y growing downward.
struct PlanPoint {
    float x;
    float y;
};

// Slab corners: A upper left, B upper right, C lower right, D lower left.
enum SlabCorner { kCornerA = 0, kCornerB = 1, kCornerC = 2, kCornerD = 3 };

// The working arrays of the floor with the counts the run allocated them with, the plan frame and
// the lookups the slab engines search (first match in array order wherever a rule says "first").
class SlabFloor {
public:
    const UZEL* nodes = nullptr;
    int nodeCount = 0;
    const KOLON* columns = nullptr;
    int columnCount = 0;
    const BALKA* beams = nullptr;
    int beamCount = 0;
    const STENA* walls = nullptr;
    int wallCount = 0;
    const PLITA* slabs = nullptr;
    int slabCount = 0;
    const DIRA* holes = nullptr;
    int holeCount = 0;
    const BALKAARM* arms = nullptr;
    int armCount = 0;
    const STENALINE* lines = nullptr;
    int lineCount = 0;

    float minX = 0.0f;
    float minY = 0.0f;
    float planWidth = 1.0f;
    float planHeight = 1.0f;

    // Builds the plan frame (from the first node) and the lookups; sets gSlabPlanWidth/Height.
    void Build();

    // Index of the first node with this number, or -1.
    int NodeIndex(int number) const;
    // Plan point of a node by number; a missing node gives the point of the frame's corner (0, H).
    PlanPoint NodePoint(int number) const;
    // First column standing on the node, or -1.
    int ColumnAt(int node) const;
    // Beam elements starting or ending at the node, in array order.
    const std::vector<int>& BeamsAt(int node) const;
    // Wall elements starting or ending at the node, in array order.
    const std::vector<int>& WallsAt(int node) const;
    // Wall lines passing the node, in array order, with the node's place in each list.
    struct LinePlace {
        int line;
        int place;
    };
    const std::vector<LinePlace>& LinesAt(int node) const;
    // Working slabs having the node as the given corner, in array order.
    const std::vector<int>& SlabsWithCorner(SlabCorner corner, int node) const;
    // Working slabs of a number, in array order.
    const std::vector<int>& SlabsNumbered(int number) const;
    // First beam reinforcement record in which the two nodes are consecutive supports (either
    // order), or -1.
    int ArmWithSupports(int node1, int node2) const;

    // Node numbers of a wall line (bounded by its count; empty without a list).
    int LineNodeCount(int line) const;
    int LineNode(int line, int place) const;

private:
    std::unordered_map<int, int> nodeIndex_;
    std::unordered_map<int, int> columnAt_;
    std::unordered_map<int, std::vector<int>> beamsAt_;
    std::unordered_map<int, std::vector<int>> wallsAt_;
    std::unordered_map<int, std::vector<LinePlace>> linesAt_;
    std::unordered_map<int, std::vector<int>> corner_[4];
    std::unordered_map<int, std::vector<int>> numbered_;
    std::unordered_map<std::uint32_t, int> supportPair_;
};

// Corner node numbers of a working slab.
int SlabCornerNode(const PLITA& slab, SlabCorner corner);

// Plan points of two nodes in the floor's plan frame.
void NodePairPlanPoints(const SlabFloor& floor, int node1, int node2, PlanPoint& p1, PlanPoint& p2);
