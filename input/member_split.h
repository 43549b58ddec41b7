// Beam and wall ends, the nodes lying on each member, and the cutting of members at those nodes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/messages.h"
#include "records/input_records.h"

// The message of the last failed end check or node search (2806 or 2807, formatted).
extern char gMemberMessage[kMsgTextSize];

inline constexpr int kMsgBeamNodeName = 2806;
inline constexpr int kMsgWallNodeName = 2807;

// Checks the ends of the block's generated beams (walls), sets their vertical flags, counts the
// beam (wall) ends and passings on the nodes and the header's beam (wall) count after splitting,
// and gives the largest number of pieces of any member. An oblique member counts its two ends and
// ends the check. Returns 0, or 2806 (2807) with gMemberMessage set when an end node is missing.
int CheckBalkaEnds(INPUTBLOCK& input, BALKA* beams, UZEL* nodes, std::int16_t* maxPieces);
int CheckStenaEnds(INPUTBLOCK& input, STENA* walls, UZEL* nodes, std::int16_t* maxPieces);

// The nodes of a floor by number and by their X and Y, so that the nodes of a member are found
// without looking at every node. It holds the node coordinates as they are when it is made.
class MemberNodeIndex {
public:
    MemberNodeIndex(const UZEL* nodes, int nodeCount);
    // Indices of the member's end nodes: as a scan of the nodes in order that takes each later
    // node of an end's number until both ends have been found. False when one is missing.
    bool FindEnds(std::int16_t startNumber, std::int16_t endNumber, int* start, int* end) const;
    // Indices (ascending) of the nodes whose Y (alongY: X) is within `band` of `line`: a superset
    // of the nodes on the line, that the caller tests exactly.
    void NearLine(bool alongY, float line, double band, std::vector<int>* out) const;
    int Count() const { return count_; }

private:
    struct Place {
        float at;
        int index;
    };
    int count_;
    std::vector<std::pair<std::int16_t, int>> byNumber_;  // (number, index), sorted
    std::vector<Place> byX_, byY_;                        // sorted by coordinate, then index
};

// The indices of the nodes on one member, ordered along it; an oblique member gives its two ends
// as entered. Returns 0, or 2806 (2807) with gMemberMessage set when an end node is missing.
int FindNodesOnBalka(const BALKA& beam, const UZEL* nodes, int nodeCount,
                     std::vector<std::uint16_t>* list);
int FindNodesOnStena(const STENA& wall, const UZEL* nodes, int nodeCount,
                     std::vector<std::uint16_t>* list);
// The same with an index made once for many members of the same nodes.
int FindNodesOnBalka(const BALKA& beam, const UZEL* nodes, const MemberNodeIndex& index,
                     std::vector<std::uint16_t>* list);
int FindNodesOnStena(const STENA& wall, const UZEL* nodes, const MemberNodeIndex& index,
                     std::vector<std::uint16_t>* list);

// Cuts the generated beams (walls) at the nodes on them. `beams` holds the header's beam count
// after splitting; the pieces after the first of each member go after the generated ones.
void SplitBalka(const INPUTBLOCK& input, BALKA* beams, const UZEL* nodes);
void SplitStena(const INPUTBLOCK& input, STENA* walls, const UZEL* nodes);
