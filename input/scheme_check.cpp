// The scheme check: each check appends its messages in a fixed order and marks faulty elements.
#include "input/scheme_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/rounding.h"
#include "records/design_input.h"

namespace {

// The unit differs by use: for coordinates in metres 0.0001 is a tenth of a millimetre, while
// kSizeEps, the same number, applies to sizes in millimetres. Keep the two constants apart when
// changing either.
constexpr double kCoordEps = 0.0001;   // coordinates compare within this (m)
constexpr double kObliqueEps = 0.001;  // oblique members (m)
constexpr double kHoleEps = 0.001;     // hole limits (m)
constexpr double kSizeEps = 0.0001;    // sizes below this are missing (mm)
// The checks here set this mark and do not clear it. SameColumns and SameSlabs pass over elements
// that carry it, so a new check that marks an element also takes it out of those comparisons.
constexpr std::int16_t kMarked = 2;    // check mark of a faulty element

// AddUpTo stores these numbers as 16-bit signed values, so a new message number must stay at or
// below 32767.
enum MsgId : int {
    kSlabNotRectangle = 10013,
    kSlabNoThickness = 10023,
    kSlabThin = 10024,
    kNoSupports = 10025,
    kBeamNode = 10026,
    kTwoColumns = 10027,
    kColumnNode = 10028,
    kBeamEnds = 10029,
    kBeamNoHeight = 10030,
    kBeamNoWidth = 10031,
    kBeamsTogether = 10032,
    kSlabsTogether = 10033,
    kSlabNode = 10034,
    kWallNode = 10035,
    kWallEnds = 10036,
    kWallsTogether = 10037,
    kBeamCover = 10039,
    kBeamOnWall = 10040,
    kNodeNames = 10041,
    kNodesTogether = 10042,
    kBeamOblique = 10043,
    kBeamBearingDeep = 10046,
    kSlabBearingDeep = 10047,
    kWallOblique = 10070,
    kBeamBearingTaken = 10071,
    kSlabBearingTaken = 10072,
    kWallThickness = 10098,
    kColumnSize = 10099,
    kColumnsDiffer = 10100,
    kBeamsDiffer = 10101,
    kSlabsDiffer = 10102,
    kBeamsNodeCount = 10103,
    kNodeMustSupport = 10108,
    kHoleSizes = 10213,
    kHoleOutside = 10214,
    kHoleSlab = 10216,
};

// Appends one message; false once the list holds `limit` messages. The scheme check itself stops
// at 999; the hole-span and same-mark checks may take the list to its full 1000.
template <typename... Args>
bool AddUpTo(int limit, CheckMessages& m, std::int32_t* error, bool isError, int id, Args... args) {
    // A full list drops the message altogether: nothing is written past the arrays, and the error
    // flag is left as it was too.
    if (m.count >= kMsgCapacity) return false;
    m.ids[m.count] = static_cast<std::int16_t>(id);
    FormatMessage(m.texts[m.count], id, args...);
    ++m.count;
    if (isError) *error = 1;
    // The message that reaches the limit is still stored, and only then is false returned. With a
    // limit of 999 the 999th message is kept and the caller stops after it.
    return m.count < limit;
}

template <typename... Args>
bool Add(CheckMessages& m, std::int32_t* error, bool isError, int id, Args... args) {
    return AddUpTo(kMsgCapacity, m, error, isError, id, args...);
}

// A negative size counts as missing as well, since there is no test of the absolute value.
bool Missing(double size) { return size < kSizeEps; }

// Nodes by number: the last node of a number wins, as everywhere in the check; the first is
// kept for the node counters.
class NodeIndex {
public:
    // Assignment through last_ overwrites an earlier entry, while try_emplace leaves first_ alone.
    // With number 5 at positions 2 and 7, Find(5) gives position 7 and First(5) gives position 2.
    NodeIndex(const UZEL* nodes, int count) : nodes_(nodes) {
        for (int k = 0; k < count; ++k) {
            last_[nodes[k].number] = k;
            first_.try_emplace(nodes[k].number, k);
        }
    }
    // The cast brings unsigned node numbers from slabs and node lists to the signed form of the
    // keys: 65535 in a list is looked up as -1. A null result means that no node has the number,
    // and callers must test for it.
    const UZEL* Find(int number) const {
        auto it = last_.find(static_cast<std::int16_t>(number));
        return it == last_.end() ? nullptr : &nodes_[it->second];
    }
    const UZEL* First(int number) const {
        auto it = first_.find(static_cast<std::int16_t>(number));
        return it == first_.end() ? nullptr : &nodes_[it->second];
    }

private:
    // The index holds positions into the caller's array, not copies of nodes, so the array must
    // outlive the index and must not be reordered or renumbered meanwhile.
    const UZEL* nodes_;
    std::unordered_map<std::int16_t, int> last_;
    std::unordered_map<std::int16_t, int> first_;
};

// An unordered pair of node numbers, the key of members that share a stretch between two nodes.
std::uint32_t PairKey(int a, int b) {
    // Going through 16 unsigned bits first keeps a negative number from spreading its sign bits
    // over the upper half of the key. Nodes 3 and 7 give 3 × 65536 + 7 = 196615 in either order.
    const auto ua = static_cast<std::uint16_t>(a);
    const auto ub = static_cast<std::uint16_t>(b);
    return (static_cast<std::uint32_t>(std::min(ua, ub)) << 16) | std::max(ua, ub);
}

// Unlike PairKey this keeps the direction: 3 to 7 gives 196615, but 7 to 3 gives 458755. The wall
// line overlap test depends on that difference.
std::uint32_t OrderedKey(int a, int b) {
    return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(a)) << 16) |
           static_cast<std::uint16_t>(b);
}

// The node list of a beam record (empty when it has none).
std::pair<const std::uint16_t*, int> RecordNodes(const BALKAARM& r) {
    // A length of zero goes with the null pointer, so loops over p + 1 < n do not run. Code that
    // reads list[0] or list[n - 1] must first know that n is not zero.
    if (!r.nodeList) return {nullptr, 0};
    return {r.nodeList, r.nodeCount};
}

std::pair<const std::uint16_t*, int> LineNodes(const STENALINE& l) {
    if (!l.nodes) return {nullptr, 0};
    return {l.nodes, l.nodeCount};
}

// Shared state of one run of the check.
struct Run {
    SchemeInput& in;
    CheckMessages& msgs;
    std::int32_t* error;
    int mode;
    // Element counts after clamping. A null array or a negative count gives 0, so the checks can
    // loop up to these without testing the array pointers again.
    int nodes, columns, beams, walls, slabs, holes, records, lines;
    // Must stay declared after nodes: members are initialised in the order of their declaration,
    // and the index is built from that clamped count.
    NodeIndex index;

    // Takes the input by reference because the checks do more than read it: they set marks, unify
    // beam kinds and fill in missing bearing depths that later checks then use.
    Run(SchemeInput& input, CheckMessages& m, std::int32_t* err, int md)
        : in(input),
          msgs(m),
          error(err),
          mode(md),
          nodes(Count(input.head.nodeCount, input.uzel)),
          columns(Count(input.head.columnCount, input.kolon)),
          beams(Count(input.head.beamCount, input.balka)),
          walls(Count(input.head.wallCount, input.stena)),
          slabs(Count(input.head.slabCount, input.plita)),
          holes(Count(input.head.holeCount, input.dira)),
          records(input.balkaArm ? std::max(input.genBeamCount, 0) : 0),
          lines(input.lines ? std::max(input.genWallCount, 0) : 0),
          index(input.uzel, nodes) {}

    template <typename T>
    static int Count(int n, const T* array) {
        return array ? std::max(n, 0) : 0;
    }

    // Reports an error and sets the error flag. False means that the list has reached the limit,
    // and the calling check must return false at once so that CheckShema stops as well.
    template <typename... Args>
    bool E(int id, Args... args) {
        return AddUpTo(kCheckMessageLimit, msgs, error, true, id, args...);
    }
    // Reports a warning: the same list and the same limit as E, but the error flag stays as it is,
    // so warnings alone do not keep CheckShema from its final steps.
    template <typename... Args>
    bool W(int id, Args... args) {
        return AddUpTo(kCheckMessageLimit, msgs, error, false, id, args...);
    }
};

// Pairs i < j of a kind that share a key, visited in the order of i and then j: every list of
// indices with one key, each sorted.
class SharedKeys {
public:
    template <typename KeyOf>
    SharedKeys(int count, KeyOf keyOf) : groupOf_(count, -1) {
        std::unordered_map<std::int64_t, int> groupOfKey;
        for (int i = 0; i < count; ++i) {
            // A new key gets the next group number, which is the size of groups_ just before the
            // group is appended. Indices arrive in rising order, so each group is sorted without
            // further work.
            auto [it, added] = groupOfKey.try_emplace(keyOf(i), static_cast<int>(groups_.size()));
            if (added) groups_.emplace_back();
            groups_[it->second].push_back(i);
            groupOf_[i] = it->second;
        }
    }
    // The later members of i's group.
    std::vector<int> After(int i) const {
        // The binary search relies on the group being sorted. For a group 1, 4, 6 the call
        // After(4) returns just 6, and After(6) returns an empty list, so a pair is met once, from
        // its earlier member.
        const auto& g = groups_[groupOf_[i]];
        return std::vector<int>(std::upper_bound(g.begin(), g.end(), i), g.end());
    }

private:
    std::vector<std::vector<int>> groups_;
    std::vector<int> groupOf_;
};

// --- 1. Nodes ----------------------------------------------------------------------------------

bool CheckNodes(Run& r) {
    // Fewer than two nodes cannot clash. True, here and in the other checks, means that the
    // message list still has room, not that no fault was found.
    if (r.nodes < 2) return true;
    const UZEL* u = r.in.uzel;
    SharedKeys sameNumber(r.nodes, [&](int i) { return static_cast<std::int64_t>(u[i].number); });
    // Nodes closer than the tolerance lie in the same or a neighbouring cell of that size.
    std::unordered_map<std::int64_t, std::vector<int>> cells;
    // Two values less than 0.0001 apart differ by at most one cell: 0.00009 falls in cell 0 and
    // 0.00015 in cell 1. That is why looking one cell to each side is enough.
    auto cellOf = [](float v) { return static_cast<std::int64_t>(std::floor(v / kCoordEps)); };
    // Should two distant cells ever get the same key, the only effect is extra candidates, because
    // the coordinates themselves are compared below before anything is reported.
    auto cellKey = [](std::int64_t cx, std::int64_t cy) { return cx * 4000000007LL + cy; };
    for (int i = 0; i < r.nodes; ++i) cells[cellKey(cellOf(u[i].x), cellOf(u[i].y))].push_back(i);
    for (int i = 0; i < r.nodes; ++i) {
        // Starts with the later nodes of the same number wherever they lie; the cells then add the
        // later nodes that are close by.
        std::vector<int> later = sameNumber.After(i);
        const std::int64_t cx = cellOf(u[i].x);
        const std::int64_t cy = cellOf(u[i].y);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                auto it = cells.find(cellKey(cx + dx, cy + dy));
                if (it == cells.end()) continue;
                for (int j : it->second) {
                    if (j > i) later.push_back(j);
                }
            }
        }
        // Candidates come from the number group and up to nine cells. Sorting restores the order
        // of j, and thus of the messages, and removing duplicates keeps a pair that shares both
        // number and place from being handled twice.
        std::sort(later.begin(), later.end());
        later.erase(std::unique(later.begin(), later.end()), later.end());
        for (int j : later) {
            const double xi = u[i].x, yi = u[i].y, xj = u[j].x, yj = u[j].y;
            // The two tests are independent: a pair with the same number at the same place gives
            // both messages, the one about names first.
            if (u[i].number == u[j].number &&
                !r.E(kNodeNames, u[i].number, xi, yi, u[j].number, xj, yj)) {
                return false;
            }
            if (std::fabs(xi - xj) < kCoordEps && std::fabs(yi - yj) < kCoordEps &&
                !r.E(kNodesTogether, u[i].number, xi, yi, u[j].number, xj, yj)) {
                return false;
            }
        }
    }
    return true;
}

// --- 3. Columns --------------------------------------------------------------------------------

bool CheckColumns(Run& r) {
    if (r.columns == 0) return true;
    KOLON* k = r.in.kolon;
    // The quiet check trusts the node's own column counter and gives one message per node. The
    // other modes count pairs of columns instead, so the number of messages for the same scheme
    // can differ.
    if (r.mode == kCheckQuiet) {
        for (int n = 0; n < r.nodes; ++n) {
            if (r.in.uzel[n].columnCount > 1 && !r.E(kTwoColumns, r.in.uzel[n].number)) {
                return false;
            }
        }
    } else {
        SharedKeys sameNode(r.columns, [&](int i) { return static_cast<std::int64_t>(k[i].node); });
        for (int i = 0; i < r.columns; ++i) {
            // One message for each later column on the node: three columns on one node give 2 + 1
            // + 0 = 3 messages.
            for (size_t n = sameNode.After(i).size(); n > 0; --n) {
                if (!r.E(kTwoColumns, k[i].node)) return false;
            }
        }
    }
    for (int i = 0; i < r.columns; ++i) {
        if (k[i].hx < kSizeEps) {
            k[i].checkMark = kMarked;
            if (!r.E(kColumnSize, k[i].number)) return false;
        }
    }
    // A second pass rather than one more test in the loop above, so that all size messages come
    // before all messages about missing nodes.
    for (int i = 0; i < r.columns; ++i) {
        if (!r.index.Find(k[i].node)) {
            k[i].checkMark = kMarked;
            if (!r.E(kColumnNode, k[i].number, k[i].node)) return false;
        }
    }
    return true;
}

// --- 4. Beams ----------------------------------------------------------------------------------

bool CheckBeamsOverlap(Run& r) {
    // Finds beam records that run over a common stretch. The records are first indexed by stretch,
    // so that each one is compared just with those it can share a stretch with.
    const BALKAARM* a = r.in.balkaArm;
    // Records by each stretch between consecutive nodes of their lists.
    std::unordered_map<std::uint32_t, std::vector<int>> byStretch;
    for (int z = 0; z < r.records; ++z) {
        auto [list, n] = RecordNodes(a[z]);
        for (int p = 0; p + 1 < n; ++p) {
            auto& v = byStretch[PairKey(list[p], list[p + 1])];
            // A record that passes the same stretch twice is listed once. As z only rises, looking
            // at the last entry is enough, and the list stays sorted for the binary search below.
            if (v.empty() || v.back() != z) v.push_back(z);
        }
    }
    for (int z = 0; z + 1 < r.records; ++z) {
        auto [list, n] = RecordNodes(a[z]);
        int first = -1;
        for (int p = 0; p + 1 < n; ++p) {
            // The key is already present, because the loop above entered the stretches of all
            // records; the subscript therefore adds nothing to the map here.
            const auto& v = byStretch[PairKey(list[p], list[p + 1])];
            auto it = std::upper_bound(v.begin(), v.end(), z);
            if (it != v.end() && (first < 0 || *it < first)) first = *it;
        }
        if (first < 0) continue;
        auto [other, m] = RecordNodes(a[first]);
        // A record is reported against its nearest later partner only. If records 0, 1 and 2 share
        // a stretch, the messages are 0 with 1 and 1 with 2, not 0 with 2. Both node lists have at
        // least two entries here, as each record supplied a stretch.
        if (!r.E(kBeamsTogether, a[z].beamNumber, list[0], list[n - 1], a[first].beamNumber,
                 other[0], other[m - 1])) {
            return false;
        }
    }
    return true;
}

// Tests the single beams first and the records built from them afterwards, and overwrites the kind
// of some records on the way. Nothing is tested when either array is empty.
bool CheckBeams(Run& r) {
    if (r.beams == 0 || r.records == 0) return true;
    BALKA* b = r.in.balka;
    BALKAARM* a = r.in.balkaArm;
    // All records of one beam number take the kind of the first of them. This must happen before
    // the bearing check, which picks the assumed bearing depth by that kind.
    std::unordered_map<std::uint16_t, std::int16_t> kindOfNumber;
    for (int z = 0; z < r.records; ++z) {
        auto [it, added] = kindOfNumber.try_emplace(a[z].beamNumber, a[z].beamKind);
        a[z].beamKind = it->second;
    }
    // Set for faults in the end nodes only. A missing height or width marks the beam but still
    // lets the overlap and askew tests run, as they need only nodes.
    bool nodeError = false;
    for (int i = 0; i < r.beams; ++i) {
        BALKA& m = b[i];
        if (!r.index.Find(m.startNode)) {
            m.checkMark = kMarked;
            nodeError = true;
            if (!r.E(kBeamNode, m.number, m.startNode)) return false;
        }
        if (!r.index.Find(m.endNode)) {
            m.checkMark = kMarked;
            nodeError = true;
            if (!r.E(kBeamNode, m.number, m.endNode)) return false;
        }
        // Independent of the two lookups above: a beam from an unknown node to itself gives three
        // messages, one for each end and one for the equal ends.
        if (m.startNode == m.endNode) {
            m.checkMark = kMarked;
            nodeError = true;
            if (!r.E(kBeamEnds, m.number, m.startNode, m.endNode)) return false;
        }
        if (Missing(m.h)) {
            m.checkMark = kMarked;
            if (!r.E(kBeamNoHeight, m.number)) return false;
        }
        if (Missing(m.b)) {
            m.checkMark = kMarked;
            if (!r.E(kBeamNoWidth, m.number)) return false;
        }
    }
    // The tests below compare positions and node lists, which mean little with broken ends. True
    // is returned so that the slabs and walls are still checked.
    if (nodeError) return true;
    if (r.records > 1 && !CheckBeamsOverlap(r)) return false;
    for (int z = 0; z < r.records; ++z) {
        auto [list, n] = RecordNodes(a[z]);
        if (n == 0) continue;
        const UZEL* p = r.index.Find(list[0]);
        const UZEL* q = r.index.Find(list[n - 1]);
        if (!p || !q) continue;
        // Askew means that both differences exceed 1 mm. A record from (0, 0) to (6, 0.0005)
        // passes, one to (6, 0.002) is reported. Only the end nodes are compared, not those
        // between.
        if (std::fabs(p->x - q->x) > kObliqueEps && std::fabs(p->y - q->y) > kObliqueEps &&
            !r.E(kBeamOblique, a[z].beamNumber, list[0], list[n - 1])) {
            return false;
        }
    }
    return true;
}

// --- 5. Slabs ----------------------------------------------------------------------------------

// Slabs by corner (0 A, 1 B, 2 C, 3 D) and corner node.
using CornerIndex = std::unordered_map<std::int64_t, std::vector<int>>;

// The corner sits above the 16 bits of the node number, so one node used at different corners
// gives different keys: node 7 at corner C (2) gives 2 × 65536 + 7 = 131079.
std::int64_t CornerKey(int corner, std::uint16_t node) {
    return static_cast<std::int64_t>(corner) << 16 | node;
}

// Every slab enters four lists, one for each corner, and each list is in rising order of slab
// index. CheckSlabs relies on both facts when it searches the lists.
CornerIndex SlabsByCorner(const Run& r) {
    CornerIndex atCorner;
    const PLITA* s = r.in.plita;
    for (int i = 0; i < r.slabs; ++i) {
        const std::uint16_t c[4] = {s[i].A, s[i].B, s[i].C, s[i].D};
        for (int k = 0; k < 4; ++k) atCorner[CornerKey(k, c[k])].push_back(i);
    }
    return atCorner;
}

bool IsRectangle(const UZEL& A, const UZEL& B, const UZEL& C, const UZEL& D) {
    // The corners must run A top left, B top right, C bottom right, D bottom left with y pointing
    // up: (0, 6), (4, 6), (4, 0), (0, 0) passes. The same rectangle listed from another corner
    // fails, and so does one without width or height.
    auto eq = [](double p, double q) { return std::fabs(p - q) < kCoordEps; };
    auto below = [](double p, double q) { return p <= q - kCoordEps; };
    return below(A.x, B.x) && below(A.x, C.x) && eq(A.x, D.x) && below(D.x, B.x) &&
           below(D.x, C.x) && eq(B.x, C.x) && eq(A.y, B.y) && below(C.y, A.y) && below(D.y, A.y) &&
           below(C.y, B.y) && below(D.y, B.y) && eq(C.y, D.y);
}

bool CheckSlabs(Run& r) {
    if (r.slabs == 0) return true;
    PLITA* s = r.in.plita;
    bool slabError = false;
    for (int i = 0; i < r.slabs; ++i) {
        PLITA& p = s[i];
        const UZEL* A = r.index.Find(p.A);
        const UZEL* B = r.index.Find(p.B);
        const UZEL* C = r.index.Find(p.C);
        const UZEL* D = r.index.Find(p.D);
        // Without all four corners the shape cannot be judged, so the slab is left after this one
        // message; its thickness is not looked at and its bearings are not completed.
        if (!A || !B || !C || !D) {
            p.checkMark = kMarked;
            slabError = true;
            if (!r.E(kSlabNode, p.number, p.A, p.B, p.C, p.D)) return false;
            continue;
        }
        if (!IsRectangle(*A, *B, *C, *D)) {
            p.checkMark = kMarked;
            slabError = true;
            if (!r.E(kSlabNotRectangle, p.number, p.A, p.B, p.C, p.D)) return false;
        }
        if (!Missing(p.h)) {
            // Thinner than 40 mm is an error, yet the slab is not marked and slabError stays
            // false, so the comparison of slabs below still takes place.
            if (p.h < 40 &&
                !r.E(kSlabThin, p.number, p.A, p.B, p.C, p.D, static_cast<double>(p.h))) {
                return false;
            }
            // A bearing depth entered for edge A-B alone applies to all four edges. If any other
            // edge has a value, nothing is copied, and CheckMasonryBearings may later complete the
            // missing ones.
            if (p.aAB > kSizeEps && Missing(p.aBC) && Missing(p.aCD) && Missing(p.aDA)) {
                p.aBC = p.aCD = p.aDA = p.aAB;
            }
        } else {
            p.checkMark = kMarked;
            if (!r.E(kSlabNoThickness, p.number, p.A, p.B, p.C, p.D)) return false;
        }
    }
    // Only missing corners and a wrong shape block the comparison; a missing thickness does not.
    if (slabError || r.slabs < 2) return true;
    // Slabs sharing a node at the same corner, found through each corner's node.
    const CornerIndex atCorner = SlabsByCorner(r);
    for (int i = 0; i < r.slabs; ++i) {
        const std::uint16_t c[4] = {s[i].A, s[i].B, s[i].C, s[i].D};
        std::vector<int> later;
        for (int k = 0; k < 4; ++k) {
            // The lookup with at() cannot fail, since SlabsByCorner entered this very slab under
            // the same four keys.
            const auto& v = atCorner.at(CornerKey(k, c[k]));
            later.insert(later.end(), std::upper_bound(v.begin(), v.end(), i), v.end());
        }
        // Slabs that agree in several corners are found once for each, so duplicates are removed
        // to give one message per pair. Neighbours are not caught: the node they share is B for
        // the left slab but A for the right one.
        std::sort(later.begin(), later.end());
        later.erase(std::unique(later.begin(), later.end()), later.end());
        for (int j : later) {
            if (!r.E(kSlabsTogether, s[i].number, s[i].A, s[i].B, s[i].C, s[i].D, s[j].number,
                     s[j].A, s[j].B, s[j].C, s[j].D)) {
                return false;
            }
        }
    }
    return true;
}

// --- 6. Walls ----------------------------------------------------------------------------------

bool CheckWallLinesOverlap(Run& r) {
    // Finds wall lines that lie on one another. Direction matters here, so the stretches are keyed
    // with OrderedKey and each one is looked up both ways round.
    const STENALINE* l = r.in.lines;
    // Lines by each directed stretch between consecutive nodes.
    std::unordered_map<std::uint32_t, std::vector<int>> byStretch;
    for (int m = 0; m < r.lines; ++m) {
        auto [nodes, n] = LineNodes(l[m]);
        for (int p = 0; p + 1 < n; ++p) byStretch[OrderedKey(nodes[p], nodes[p + 1])].push_back(m);
    }
    for (int z = 0; z + 1 < r.lines; ++z) {
        auto [nodes, n] = LineNodes(l[z]);
        int first = -1;
        auto consider = [&](std::uint32_t key, bool sameOrder) {
            auto it = byStretch.find(key);
            if (it == byStretch.end()) return;
            for (int m : it->second) {
                // Keeps the lowest later line over all stretches of line z, so a line gives at
                // most one message however many others it meets.
                if (m <= z || (first >= 0 && m >= first)) continue;
                // Lines that run the same way may share a stretch if their offsets differ, as they
                // then lie side by side. For lines running opposite ways the offsets are not
                // compared, and the shared stretch alone is enough.
                if (sameOrder && std::fabs(l[z].offset - l[m].offset) >= kCoordEps) continue;
                first = m;
            }
        };
        // A stretch between two nodes of one number is its own reverse: it matches whatever
        // the offsets.
        for (int p = 0; p + 1 < n; ++p) {
            consider(OrderedKey(nodes[p], nodes[p + 1]), true);
            consider(OrderedKey(nodes[p + 1], nodes[p]), false);
        }
        if (first < 0) continue;
        if (!r.E(kWallsTogether, l[z].number, l[z].nodeStart, l[z].nodeEnd, l[first].number,
                 l[first].nodeStart, l[first].nodeEnd)) {
            return false;
        }
    }
    return true;
}

// Tests the single walls in every mode, but the wall lines only in the quiet check. The end nodes
// come first, because everything after them is skipped when one is missing.
bool CheckWalls(Run& r) {
    if (r.walls == 0) return true;
    STENA* w = r.in.stena;
    bool wallError = false;
    for (int i = 0; i < r.walls; ++i) {
        if (!r.index.Find(w[i].startNode)) {
            w[i].checkMark = kMarked;
            wallError = true;
            if (!r.E(kWallNode, w[i].number, w[i].startNode)) return false;
        }
        if (!r.index.Find(w[i].endNode)) {
            w[i].checkMark = kMarked;
            wallError = true;
            if (!r.E(kWallNode, w[i].number, w[i].endNode)) return false;
        }
    }
    // Thickness and equal ends are not reported until all end nodes exist, so correcting a node
    // may bring up new messages about the same walls.
    if (wallError) return true;
    for (int i = 0; i < r.walls; ++i) {
        if (w[i].startNode == w[i].endNode) {
            w[i].checkMark = kMarked;
            if (!r.E(kWallEnds, w[i].number, w[i].startNode, w[i].endNode)) return false;
        }
        if (Missing(w[i].h)) {
            w[i].checkMark = kMarked;
            if (!r.E(kWallThickness, w[i].number)) return false;
        }
    }
    if (r.mode != kCheckQuiet || r.lines == 0) return true;
    if (r.lines >= 2 && !CheckWallLinesOverlap(r)) return false;
    // Every wall line is tested for lying askew, a single one included.
    const STENALINE* l = r.in.lines;
    for (int z = 0; z < r.lines; ++z) {
        const UZEL* p = r.index.Find(l[z].nodeStart);
        const UZEL* q = r.index.Find(l[z].nodeEnd);
        if (!p || !q) continue;
        if (std::fabs(p->x - q->x) > kObliqueEps && std::fabs(p->y - q->y) > kObliqueEps &&
            !r.E(kWallOblique, l[z].number, l[z].nodeStart, l[z].nodeEnd)) {
            return false;
        }
    }
    return true;
}

// --- 7. Members bearing on masonry walls -------------------------------------------------------

// The assumed bearing depth of a beam on masonry: by the beam kind, at most the wall thickness.
float AssumedBeamBearing(const BALKAARM& rec, float thickness) {
    // Kind 1 takes 370 mm, all others 250 mm, cut to the wall: kind 1 gives 370 on a wall of 510
    // and 250 on a wall of 250.
    const float a = rec.beamKind == 1 ? 370.0f : 250.0f;
    return std::min(a, thickness);
}

bool CheckBeamBearings(
    Run& r, const STENALINE& line,
    const std::unordered_map<std::uint32_t, std::vector<int>>& recordsByStretch) {
    // Checks the given bearings of beams that end on this wall line and fills in the missing ones,
    // writing them into the input. The value is chosen through the beam records, which hold the
    // kind.
    auto [nodes, n] = LineNodes(line);
    if (n == 0) return true;
    // Position of each node number on the line (its first), and the first that carries a column.
    std::unordered_map<std::uint16_t, int> posOf;
    // The value n is past the last position and means that no node of the line carries a column.
    // The column counters are read from the first node of a number, not the last.
    int columnAt = n;
    for (int p = 0; p < n; ++p) {
        posOf.try_emplace(nodes[p], p);
        const UZEL* u = r.index.First(nodes[p]);
        if (columnAt == n && u && u->columnCount > 0) columnAt = p;
    }
    BALKA* b = r.in.balka;
    BALKAARM* a = r.in.balkaArm;
    for (int i = 0; i < r.beams; ++i) {
        BALKA& m = b[i];
        // Here n means that neither end was found on the line; otherwise the lower of the two
        // positions is taken.
        int at = n;
        if (auto it = posOf.find(static_cast<std::uint16_t>(m.startNode)); it != posOf.end()) {
            at = it->second;
        }
        if (auto it = posOf.find(static_cast<std::uint16_t>(m.endNode)); it != posOf.end()) {
            at = std::min(at, it->second);
        }
        // The scan along the line stops for good at a node that carries a column.
        if (columnAt < n && at >= columnAt) return true;
        if (at == n) continue;
        const std::uint16_t node = nodes[at];
        // Only the end met first along the line is dealt with. Both flags are true just when the
        // two ends of the beam have the same node number.
        const bool starts = static_cast<std::uint16_t>(m.startNode) == node;
        const bool ends = static_cast<std::uint16_t>(m.endNode) == node;
        // A bearing deeper than the wall is an error and stays as entered; it is not cut down to
        // the thickness.
        if (starts && m.aStart > line.thickness && !r.E(kBeamBearingDeep, m.number, line.number)) {
            return false;
        }
        if (ends && m.aEnd > line.thickness && !r.E(kBeamBearingDeep, m.number, line.number)) {
            return false;
        }
        // The pair key finds records that contain this beam in either direction. When there is
        // none, the missing bearing stays missing and no warning is given.
        auto it = recordsByStretch.find(PairKey(m.startNode, m.endNode));
        if (starts && Missing(m.aStart) && it != recordsByStretch.end()) {
            // If several records share the stretch, each overwrites the value and gives its own
            // warning, so the last of them decides what remains in the beam.
            for (int z : it->second) {
                m.aStart = AssumedBeamBearing(a[z], line.thickness);
                auto [list, k] = RecordNodes(a[z]);
                if (!r.W(kBeamBearingTaken, a[z].beamNumber, list[0], list[k - 1], line.number,
                         static_cast<double>(m.aStart))) {
                    return false;
                }
            }
        }
        if (ends && Missing(m.aEnd) && it != recordsByStretch.end()) {
            for (int z : it->second) {
                // The end follows the start where that is known: a start of 200 on a wall of 250
                // gives 200, and a start of 300 gives 250. Only with no start bearing does the
                // beam kind decide. The start may itself have been filled in from a line handled
                // earlier.
                const float aStart = m.aStart;
                m.aEnd = aStart > kSizeEps ? std::min(aStart, line.thickness)
                                           : AssumedBeamBearing(a[z], line.thickness);
                auto [list, k] = RecordNodes(a[z]);
                if (!r.W(kBeamBearingTaken, a[z].beamNumber, list[0], list[k - 1], line.number,
                         static_cast<double>(m.aEnd))) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Finds the slab edges that lie along this wall line and checks or fills in their bearing depths.
// The index from SlabsByCorner saves looking at every slab for each stretch.
bool CheckSlabBearings(Run& r, const STENALINE& line, const CornerIndex& atCorner) {
    auto [nodes, n] = LineNodes(line);
    if (n < 2) return true;
    PLITA* s = r.in.plita;
    const bool alongY = line.vertical == 1;
    // Edges: A-B, B-C, C-D, D-A with the corner that may be the pair's first node and the one
    // that may be its second.
    struct EdgeRule {
        bool alongY;
        int firstCorner, secondCorner;
    };
    // The table expects the nodes of a line in rising x or y: A before B and D before C, then C
    // before B and D before A. Only the two edges parallel to the line are considered.
    const EdgeRule rules[4] = {{false, 0, 1}, {true, 2, 1}, {false, 3, 2}, {true, 3, 0}};
    // The sort order of hits fixes the order of messages: by slab, then by stretch along the line,
    // then by edge.
    struct Hit {
        int slab, pair, edge;
        bool operator<(const Hit& o) const {
            return std::tie(slab, pair, edge) < std::tie(o.slab, o.pair, o.edge);
        }
        bool operator==(const Hit& o) const {
            return slab == o.slab && pair == o.pair && edge == o.edge;
        }
    };
    std::vector<Hit> hits;
    for (int p = 0; p + 1 < n; ++p) {
        for (int e = 0; e < 4; ++e) {
            if (rules[e].alongY != alongY) continue;
            for (auto [corner, node] : {std::pair{rules[e].firstCorner, nodes[p]},
                                        std::pair{rules[e].secondCorner, nodes[p + 1]}}) {
                auto it = atCorner.find(CornerKey(corner, node));
                if (it == atCorner.end()) continue;
                for (int i : it->second) hits.push_back({i, p, e});
            }
        }
    }
    std::sort(hits.begin(), hits.end());
    // An edge that fits one stretch exactly is hit through both its corners; this leaves one
    // entry. An edge hit at two different stretches keeps both, and the second finds the depth
    // already filled in.
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    for (const Hit& h : hits) {
        PLITA& p = s[h.slab];
        // The edge's bearing depth, read and written by value (the record is packed).
        float a = h.edge == 0 ? p.aAB : h.edge == 1 ? p.aBC : h.edge == 2 ? p.aCD : p.aDA;
        if (a > line.thickness && !r.E(kSlabBearingDeep, p.number, line.number)) return false;
        if (Missing(a)) {
            // Starts from 120 mm, or from the bearing of A-B for another edge, raises it to the
            // slab thickness and finally cuts it to the wall. A slab of 160 on a wall of 380 gets
            // 120, then 160. A slab of 220 on a wall of 120 gets 220, then 120. The cut must come
            // last, or the result could exceed the wall.
            a = (h.edge == 0 || p.aAB <= kSizeEps) ? 120.0f : p.aAB;
            if (p.h > a) a = p.h;
            if (line.thickness < a) a = line.thickness;
            switch (h.edge) {
                case 0:
                    p.aAB = a;
                    break;
                case 1:
                    p.aBC = a;
                    break;
                case 2:
                    p.aCD = a;
                    break;
                default:
                    p.aDA = a;
                    break;
            }
            if (!r.W(kSlabBearingTaken, p.number, line.number, static_cast<double>(a))) {
                return false;
            }
        }
    }
    return true;
}

// Needs the earlier checks to have run: CheckBeams has unified the beam kinds, and CheckSlabs has
// spread a lone bearing of A-B. Lines of kind 0 are passed over. All beams are handled before any
// slab, which fixes the order of messages.
bool CheckMasonryBearings(Run& r) {
    if (r.mode != kCheckQuiet || r.lines == 0) return true;
    const STENALINE* l = r.in.lines;
    // Slabs resting on masonry get their bearings even on a floor without beams.
    std::unordered_map<std::uint32_t, std::vector<int>> recordsByStretch;
    for (int z = 0; z < r.records; ++z) {
        auto [list, n] = RecordNodes(r.in.balkaArm[z]);
        for (int p = 0; p + 1 < n; ++p)
            recordsByStretch[PairKey(list[p], list[p + 1])].push_back(z);
    }
    for (int z = 0; z < r.lines && r.records > 0; ++z) {
        if (l[z].kind != 0 && !CheckBeamBearings(r, l[z], recordsByStretch)) return false;
    }
    const CornerIndex atCorner = SlabsByCorner(r);
    for (int z = 0; z < r.lines; ++z) {
        if (l[z].kind != 0 && !CheckSlabBearings(r, l[z], atCorner)) return false;
    }
    return true;
}

// --- 8. Beams on walls -------------------------------------------------------------------------

bool CheckBeamsOnWalls(Run& r) {
    if (r.mode != kCheckQuiet || r.lines == 0) return true;
    const STENALINE* l = r.in.lines;
    // try_emplace keeps the lowest line index for a stretch. The key ignores direction, so a beam
    // and a wall that run opposite ways still meet.
    std::unordered_map<std::uint32_t, int> firstLine;
    for (int m = 0; m < r.lines; ++m) {
        auto [nodes, n] = LineNodes(l[m]);
        for (int p = 0; p + 1 < n; ++p) firstLine.try_emplace(PairKey(nodes[p], nodes[p + 1]), m);
    }
    for (int z = 0; z < r.records; ++z) {
        const BALKAARM& a = r.in.balkaArm[z];
        auto [list, n] = RecordNodes(a);
        int first = -1;
        for (int p = 0; p + 1 < n; ++p) {
            auto it = firstLine.find(PairKey(list[p], list[p + 1]));
            // The lowest line over all stretches of the record is kept, so a beam lying on several
            // walls is reported once, against the earliest line.
            if (it != firstLine.end() && (first < 0 || it->second < first)) first = it->second;
        }
        if (first < 0) continue;
        if (!r.E(kBeamOnWall, a.beamNumber, list[0], list[n - 1], l[first].number,
                 l[first].nodeStart, l[first].nodeEnd)) {
            return false;
        }
    }
    return true;
}

// --- 9. Beam covers ----------------------------------------------------------------------------

// The beams of each stretch between two nodes, in order.
std::unordered_map<std::uint32_t, std::vector<int>> BeamsByStretch(const Run& r) {
    // The lists are in rising order, so front() is the first beam entered on a stretch.
    // SameBeamRecords takes its section from that one.
    std::unordered_map<std::uint32_t, std::vector<int>> beams;
    for (int i = 0; i < r.beams; ++i) {
        beams[PairKey(r.in.balka[i].startNode, r.in.balka[i].endNode)].push_back(i);
    }
    return beams;
}

bool CheckBeamCovers(Run& r) {
    if (r.records == 0 || r.beams == 0) return true;
    const auto beamsOf = BeamsByStretch(r);
    for (int z = 0; z < r.records; ++z) {
        const BALKAARM& a = r.in.balkaArm[z];
        auto [list, n] = RecordNodes(a);
        if (n < 2) continue;
        // The record is judged by the height of the beams on its first stretch; later stretches
        // are not looked at.
        auto it = beamsOf.find(PairKey(list[0], list[1]));
        if (it == beamsOf.end()) continue;
        for (int i : it->second) {
            const float h = r.in.balka[i].h;
            // A beam 240 mm high needs covers of at least 15 mm, and one of exactly 250 mm already
            // needs 20. All three covers must reach the value.
            const float least = h < 250 ? 15.0f : 20.0f;
            if (a.cover1 < least || a.cover2 < least || a.cover3 < least) {
                if (!r.W(kBeamCover, a.beamNumber)) return false;
                // The warning names the record, not the beam, so one is enough even when several
                // beams on the stretch fail.
                break;
            }
        }
    }
    return true;
}

// --- 10. Holes ---------------------------------------------------------------------------------

// Whether a member runs along Y, its thickness across the edge, and its offset.
struct EdgeMember {
    std::int16_t startNode, endNode, vertical;
    // Both in millimetres: width is b for a beam and h for a wall.
    float width, e;
};

// The beams and walls with an end at each node number, so that a hole's slab finds the members at
// its corners without looking at every member.
class MemberEnds {
public:
    // Clamps the counts itself instead of taking them from a Run, because CheckDiraSpans builds
    // this class from the bare input. It stores indices only and must not outlive changes to the
    // two arrays.
    explicit MemberEnds(const SchemeInput& in) {
        const int beams = in.balka ? std::max<int>(in.head.beamCount, 0) : 0;
        for (int i = 0; i < beams; ++i)
            Add(beamsAt_, in.balka[i].startNode, in.balka[i].endNode, i);
        const int walls = in.stena ? std::max<int>(in.head.wallCount, 0) : 0;
        for (int i = 0; i < walls; ++i)
            Add(wallsAt_, in.stena[i].startNode, in.stena[i].endNode, i);
    }
    // The members with an end at one of the nodes, in their order.
    std::vector<int> Beams(const int (&nodes)[4]) const { return At(beamsAt_, nodes); }
    std::vector<int> Walls(const int (&nodes)[4]) const { return At(wallsAt_, nodes); }

private:
    using Map = std::unordered_map<std::int16_t, std::vector<int>>;
    // A member with equal ends is entered once, so a list never holds the same index twice.
    static void Add(Map& map, std::int16_t start, std::int16_t end, int i) {
        map[start].push_back(i);
        if (end != start) map[end].push_back(i);
    }
    // Gathers the members at up to four different nodes. A member along an edge ends at two of
    // them and would appear twice, so the result is sorted and made unique. The rising order
    // matters, since the first suitable member settles a side of the span.
    static std::vector<int> At(const Map& map, const int (&nodes)[4]) {
        std::vector<int> members;
        for (int i = 0; i < 4; ++i) {
            bool repeated = false;
            for (int k = 0; k < i; ++k) repeated = repeated || nodes[k] == nodes[i];
            if (repeated) continue;
            const auto it = map.find(static_cast<std::int16_t>(nodes[i]));
            if (it != map.end())
                members.insert(members.end(), it->second.begin(), it->second.end());
        }
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        return members;
    }
    Map beamsAt_, wallsAt_;
};

// Computes the clear field of the slab between its edge members, p1 being the top left and p2 the
// bottom right point, and reports the sides on which the hole leaves it. Returns the number of
// messages added. If corner A or C is missing it returns 0 and leaves p1 and p2 unset.
int DiraSpans(const SchemeInput& in, const NodeIndex& nodes, const MemberEnds& ends,
              const PLITA& slab, const DIRA& hole, float p1[2], float p2[2], CheckMessages& msgs,
              std::int32_t* error) {
    const UZEL* A = nodes.Find(slab.A);
    const UZEL* C = nodes.Find(slab.C);
    if (!A || !C) return 0;  // a slab without its corners was reported by the slab check
    p1[0] = A->x;
    p1[1] = A->y;
    p2[0] = C->x;
    p2[1] = C->y;
    // The slab stores its corners unsigned and the members store their ends signed; the casts make
    // the comparisons below hold for numbers above 32767 too.
    const int sA = static_cast<std::int16_t>(slab.A), sB = static_cast<std::int16_t>(slab.B);
    const int sC = static_cast<std::int16_t>(slab.C), sD = static_cast<std::int16_t>(slab.D);
    bool done[4] = {false, false, false, false};  // left, right, top, bottom
    // Moves one side of the field inwards by half the member's width plus or minus its offset, in
    // metres: width 300 and offset 50 give up = 0.2 and down = 0.1. Which of the two applies
    // depends on the corner at which the member starts or ends.
    auto narrow = [&](const EdgeMember& m) {
        const float up = (m.width / 2 + m.e) / 1000;
        const float down = (m.width / 2 - m.e) / 1000;
        const bool touches[4] = {
            m.startNode == sA || m.endNode == sA || m.startNode == sD || m.endNode == sD,
            m.startNode == sB || m.endNode == sB || m.startNode == sC || m.endNode == sC,
            m.startNode == sA || m.endNode == sA || m.startNode == sB || m.endNode == sB,
            m.startNode == sD || m.endNode == sD || m.startNode == sC || m.endNode == sC};
        // The right direction and one end at either corner of a side are enough for a match. The
        // done flags let the first such member settle the side, so that later ones do not narrow
        // it again.
        if (m.vertical == 1) {
            if (!done[0] && touches[0]) {
                p1[0] += (m.endNode == sA || m.startNode == sD) ? up : down;
                done[0] = true;
            }
            if (!done[1] && touches[1]) {
                p2[0] -= (m.endNode == sB || m.startNode == sC) ? up : down;
                done[1] = true;
            }
        } else {
            if (!done[2] && touches[2]) {
                p1[1] -= (m.startNode == sA || m.endNode == sB) ? up : down;
                done[2] = true;
            }
            if (!done[3] && touches[3]) {
                p2[1] += (m.startNode == sD || m.endNode == sC) ? up : down;
                done[3] = true;
            }
        }
    };
    // Only the members with an end at a corner narrow the span; they are taken in their order.
    const int corners[4] = {sA, sB, sC, sD};
    // Beams go before walls, so where both match a side the beam sets it and the wall no longer
    // has any effect.
    for (int i : ends.Beams(corners)) {
        const BALKA& b = in.balka[i];
        narrow({b.startNode, b.endNode, b.vertical, b.b, b.e});
    }
    for (int i : ends.Walls(corners)) {
        const STENA& w = in.stena[i];
        narrow({w.startNode, w.endNode, w.vertical, w.h, w.e});
    }
    // The hole as the drawings draw it: a round one centred on (Cx, Cy).
    double left, right, bottom, top;
    // Hole positions are measured from the lower left corner of the slab, x from A and y from C.
    // With both at 0, cx = 1000 and d = 200 give a hole from 0.9 to 1.1 m.
    if (hole.d > 0) {
        left = A->x + (hole.cx - hole.d / 2) / 1000.0;
        right = A->x + (hole.cx + hole.d / 2) / 1000.0;
        bottom = C->y + (hole.cy - hole.d / 2) / 1000.0;
        top = C->y + (hole.cy + hole.d / 2) / 1000.0;
    } else {
        // For a rectangular hole cx and cy are its lower left corner, not its centre.
        left = A->x + hole.cx / 1000.0;
        right = A->x + (hole.cx + hole.dx) / 1000.0;
        bottom = C->y + hole.cy / 1000.0;
        top = C->y + (hole.cy + hole.dy) / 1000.0;
    }
    const int before = msgs.count;
    // Each side is named by its two corner nodes. The hole may pass the field by up to 1 mm before
    // it counts as outside, and a single hole can give up to four messages.
    const struct {
        bool outside;
        int from, to;
    } sides[4] = {{left < p1[0] - kHoleEps, sD, sA},
                  {right > p2[0] + kHoleEps, sC, sB},
                  {bottom < p2[1] - kHoleEps, sD, sC},
                  {top > p1[1] + kHoleEps, sA, sB}};
    for (const auto& s : sides) {
        if (!s.outside) continue;
        if (!Add(msgs, error, true, kHoleOutside, slab.number, s.from, s.to)) break;
    }
    return msgs.count - before;
}

// Each hole is first tested for a valid shape, then for an existing slab, and only then for its
// position. A hole that fails one step is not taken to the next.
bool CheckHoles(Run& r) {
    if (r.holes == 0) return true;
    // Where several slabs have one number, the hole is measured against the first of them.
    std::unordered_map<std::int16_t, int> firstSlab;
    for (int i = 0; i < r.slabs; ++i) firstSlab.try_emplace(r.in.plita[i].number, i);
    const MemberEnds ends(r.in);
    for (int i = 0; i < r.holes; ++i) {
        const DIRA& h = r.in.dira[i];
        // A hole is either round, with d alone, or rectangular, with dx and dy alone. For instance
        // d = 200 together with dx = 300 is neither and gives the warning.
        const bool d = h.d > kSizeEps, dx = h.dx > kSizeEps, dy = h.dy > kSizeEps;
        const bool rect = dx && dy && !d;
        const bool round = d && !dx && !dy;
        if (!rect && !round) {
            if (!r.W(kHoleSizes, h.slab)) return false;
            continue;
        }
        auto it = firstSlab.find(h.slab);
        if (it == firstSlab.end()) {
            if (!r.E(kHoleSlab, h.slab)) return false;
            continue;
        }
        float p1[2], p2[2];
        DiraSpans(r.in, r.index, ends, r.in.plita[it->second], h, p1, p2, r.msgs, r.error);
        // DiraSpans may fill the list to its capacity, beyond the limit of the check, and does not
        // return a stop signal, so the count is tested here.
        if (r.msgs.count >= kCheckMessageLimit) return false;
    }
    return true;
}

}  // namespace

// Checks one hole without a full run. The node index and the member lists are built anew for each
// call, so for many holes the way CheckHoles shares them is cheaper.
int CheckDiraSpans(const SchemeInput& in, const PLITA& slab, const DIRA& hole, float p1[2],
                   float p2[2], CheckMessages& msgs, std::int32_t* error) {
    const int nodes = in.uzel ? std::max<int>(in.head.nodeCount, 0) : 0;
    return DiraSpans(in, NodeIndex(in.uzel, nodes), MemberEnds(in), slab, hole, p1, p2, msgs,
                     error);
}

namespace {

// The elements of each number, in the order of their first one: for every number the indices of
// its elements, the first of them leading.
template <class Element>
std::vector<std::vector<int>> GroupsByNumber(const Element* elements, int count) {
    // Maps a number to its position in groups. No group is ever empty, so callers may take front()
    // without a test.
    std::unordered_map<std::int16_t, int> groupOf;
    std::vector<std::vector<int>> groups;
    for (int i = 0; i < count; ++i) {
        auto [it, fresh] = groupOf.try_emplace(elements[i].number, static_cast<int>(groups.size()));
        if (fresh) groups.emplace_back();
        groups[it->second].push_back(i);
    }
    return groups;
}

// Columns of one number have the sizes of the first of them (error 'columns differ', the later
// column marked). False once the message list is full.
bool SameColumns(Run& r) {
    if (r.columns < 2) return true;
    KOLON* k = r.in.kolon;
    for (const std::vector<int>& group : GroupsByNumber(k, r.columns)) {
        const KOLON& first = k[group.front()];
        for (size_t t = 1; t < group.size(); ++t) {
            KOLON& later = k[group[t]];
            // Only the later column is marked below, so the first stays available for comparison
            // with the rest: with sizes 400, 300, 300 both later columns are reported against the
            // first.
            if (first.checkMark == kMarked || later.checkMark == kMarked) continue;
            if (std::fabs(first.hx - later.hx) > kSizeEps ||
                std::fabs(first.hy - later.hy) > kSizeEps) {
                later.checkMark = kMarked;
                if (!Add(r.msgs, r.error, true, kColumnsDiffer, first.number, first.node,
                         later.node))
                    return false;
            }
        }
    }
    return true;
}

// Slabs of one number have the width, height and thickness of the first of them (error 'slabs
// differ', the later slab marked). False once the message list is full.
bool SameSlabs(Run& r) {
    if (r.slabs < 2) return true;
    PLITA* s = r.in.plita;
    // Width and height come from the diagonal corners A and C, in metres. False leaves the outputs
    // unset, so the caller must skip the slab.
    auto size = [&](const PLITA& p, double* w, double* h) {
        const UZEL* A = r.index.Find(p.A);
        const UZEL* C = r.index.Find(p.C);
        if (!A || !C) return false;
        *w = std::fabs(C->x - A->x);
        *h = std::fabs(C->y - A->y);
        return true;
    };
    for (const std::vector<int>& group : GroupsByNumber(s, r.slabs)) {
        const PLITA& first = s[group.front()];
        double w1, h1;
        // Without the size of the first slab there is nothing to compare with, so the whole group
        // is skipped.
        if (!size(first, &w1, &h1)) continue;
        for (size_t t = 1; t < group.size(); ++t) {
            PLITA& later = s[group[t]];
            if (first.checkMark == kMarked || later.checkMark == kMarked) continue;
            double w2, h2;
            if (!size(later, &w2, &h2)) continue;
            if (std::fabs(w1 - w2) > kCoordEps || std::fabs(h1 - h2) > kCoordEps ||
                std::fabs(first.h - later.h) > kCoordEps) {
                later.checkMark = kMarked;
                if (!Add(r.msgs, r.error, true, kSlabsDiffer, first.number, first.A, first.B,
                         first.C, first.D, later.A, later.B, later.C, later.D))
                    return false;
            }
        }
    }
    return true;
}

// What two beam records of one number must share: the section and the bearings of the beam on
// their first stretch, and the length between their end nodes.
struct BeamShape {
    // a1 is the bearing at the record's first node and a2 the one at the other end of its first
    // stretch. The length is in metres, the other values in millimetres.
    double h, b, a1, a2, length;
};

// Beam records of one number: a node of a record with a column or a wall must be one of its
// supports (warning), and a later record must have the shape of the first (error) and then its
// node count (warning). False once the message list is full.
bool SameBeamRecords(Run& r) {
    if (!(r.records >= 2 && r.beams > 0)) return true;
    SchemeInput& in = r.in;
    BALKAARM* a = in.balkaArm;
    const auto beamsOf = BeamsByStretch(r);
    // Fails when the record has fewer than two nodes, when no beam lies on its first stretch or
    // when an end node is missing. Success therefore also tells the caller that list[0] and list[n
    // - 1] can be read.
    auto shape = [&](const BALKAARM& rec, BeamShape* out) {
        auto [list, n] = RecordNodes(rec);
        if (n < 2) return false;
        auto it = beamsOf.find(PairKey(list[0], list[1]));
        if (it == beamsOf.end()) return false;
        const BALKA& m = in.balka[it->second.front()];
        // The beam may be stored against the direction of the record. For a record from 4 to 9 and
        // a beam from 9 to 4 with aStart 200 and aEnd 120, a1 becomes 120, the bearing at node 4,
        // and a2 becomes 200.
        const bool forward = m.startNode == static_cast<std::int16_t>(list[0]);
        const UZEL* p = r.index.Find(list[0]);
        const UZEL* q = r.index.Find(list[n - 1]);
        if (!p || !q) return false;
        *out = {m.h, m.b, forward ? m.aStart : m.aEnd, forward ? m.aEnd : m.aStart,
                m.vertical == 1 ? std::fabs(q->y - p->y) : std::fabs(q->x - p->x)};
        return true;
    };
    std::unordered_map<std::uint16_t, std::vector<int>> byNumber;
    for (int z = 0; z < r.records; ++z) byNumber[a[z].beamNumber].push_back(z);
    std::unordered_set<std::uint16_t> handled;
    for (int z = 0; z + 1 < r.records; ++z) {
        // Only the first record of a number goes on; the later ones are reached through byNumber
        // as its partners.
        if (!handled.insert(a[z].beamNumber).second) continue;
        auto [list, n] = RecordNodes(a[z]);
        // With as many supports as nodes there is nothing to look for. Otherwise each node outside
        // the support list is looked up, and one with a column or a wall end gives a warning.
        if (a[z].supportCount < a[z].nodeCount && list) {
            std::unordered_set<std::uint16_t> supports;
            for (int t = 0; t < a[z].supportCount && a[z].supportList; ++t) {
                supports.insert(a[z].supportList[t]);
            }
            for (int p = 0; p < n; ++p) {
                if (supports.count(list[p])) continue;
                const UZEL* u = r.index.Find(list[p]);
                if (u && (u->columnCount != 0 || u->wallEnds != 0) &&
                    !Add(r.msgs, r.error, false, kNodeMustSupport, list[p], a[z].beamNumber))
                    return false;
            }
        }
        BeamShape first;
        if (!shape(a[z], &first)) continue;
        // The group also holds the leading record itself, so indices up to z are passed over.
        for (int k : byNumber[a[z].beamNumber]) {
            if (k <= z) continue;
            BeamShape other;
            if (!shape(a[k], &other)) continue;
            auto [kl, kn] = RecordNodes(a[k]);
            // The node counts are compared only when the shapes agree, so a pair gives either the
            // error or the warning, not both.
            const bool differ = std::fabs(first.h - other.h) > kSizeEps ||
                                std::fabs(first.b - other.b) > kSizeEps ||
                                std::fabs(first.length - other.length) > kSizeEps ||
                                std::fabs(first.a1 - other.a1) > kSizeEps ||
                                std::fabs(first.a2 - other.a2) > kSizeEps;
            if (differ) {
                if (!Add(r.msgs, r.error, true, kBeamsDiffer, a[z].beamNumber, list[0], list[n - 1],
                         kl[0], kl[kn - 1]))
                    return false;
            } else if (a[k].nodeCount != a[z].nodeCount) {
                if (!Add(r.msgs, r.error, false, kBeamsNodeCount, a[z].beamNumber, list[0],
                         list[n - 1], kl[0], kl[kn - 1]))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace

// Can be called by itself: it builds its own Run, appends to whatever the list already holds and
// raises the error flag without ever resetting it. The result is the number of messages added, not
// the total.
int CheckSameMarks(SchemeInput& in, CheckMessages& msgs, std::int32_t* error, int mode) {
    Run r(in, msgs, error, mode);
    const int before = msgs.count;
    auto open = [&] { return msgs.count < kMsgCapacity; };
    // Columns, then slabs, then (in the quiet check) the beam records; each kind only while the
    // message list has room.
    if (SameColumns(r) && open() && SameSlabs(r) && open() && mode == kCheckQuiet) {
        SameBeamRecords(r);
    }
    return msgs.count - before;
}

void FillBeamMinAreas(SchemeInput& in) {
    const int beams = in.balka ? std::max<int>(in.head.beamCount, 0) : 0;
    const int records = in.balkaArm ? std::max(in.genBeamCount, 0) : 0;
    // Beams are entered in order, so the lowest index stays for a stretch; the loop over the
    // record then takes the lowest index among all its stretches.
    std::unordered_map<std::uint32_t, int> firstBeam;
    for (int i = 0; i < beams; ++i) {
        firstBeam.try_emplace(PairKey(in.balka[i].startNode, in.balka[i].endNode), i);
    }
    for (int z = 0; z < records; ++z) {
        BALKAARM& a = in.balkaArm[z];
        auto [list, n] = RecordNodes(a);
        int first = -1;
        for (int p = 0; p + 1 < n; ++p) {
            auto it = firstBeam.find(PairKey(list[p], list[p + 1]));
            if (it != firstBeam.end() && (first < 0 || it->second < first)) first = it->second;
        }
        // A record without a beam of its own has no value to take.
        if (first < 0 || a.segments != 3 || !a.spans) continue;
        const BALKA& m = in.balka[first];
        // Takes 0.05 % of the width times the height less the cover, and the factor 0.01 turns mm²
        // into cm². For b = 300, h = 600 and a cover of 20 that is 0.0005 × 300 × 580 × 0.01 =
        // 0.87.
        float v = 0.0005f * m.b * (m.h - a.cover1) * 0.01f;
        v = RoundToStep(v, kRoundNearest, 0.01f);
        // There is one span fewer than there are supports: four supports give spans 0 to 2. The
        // node count is a second bound on the index.
        for (int s = 0; s + 1 < a.supportCount && s < a.nodeCount; ++s) {
            PROLET& span = a.spans[s];
            // Only empty entries are filled, so areas already entered remain. Entries 0 and 2 are
            // taken from as2 and entry 1 from as1.
            if (span.as2[0] < kSizeEps) span.as2[0] = v;
            if (span.as2[2] < kSizeEps) span.as2[2] = v;
            if (span.as1[1] < kSizeEps) span.as1[1] = v;
        }
    }
}

void FillSlabMinAreas(SchemeInput& in) {
    const int nodes = in.uzel ? std::max<int>(in.head.nodeCount, 0) : 0;
    const int slabs = in.plita ? std::max<int>(in.head.slabCount, 0) : 0;
    NodeIndex index(in.uzel, nodes);
    for (int i = 0; i < slabs; ++i) {
        PLITA& p = in.plita[i];
        const UZEL* A = index.Find(p.A);
        const UZEL* C = index.Find(p.C);
        // A slab without corner A or C has no extent to compute from and keeps its areas
        // unchanged.
        if (!A || !C) continue;
        float vx = 0.0005f * std::fabs(C->x - A->x) * (p.h - in.head.slabCover1);
        float vy = 0.0005f * std::fabs(C->y - A->y) * (p.h - in.head.slabCover1);
        vx = RoundToStep(vx, kRoundNearest, 0.01f);
        vy = RoundToStep(vy, kRoundNearest, 0.01f);
        PLITAAREAS& s = p.areas;
        // As with the beams, values already present are kept; each direction has four edge entries
        // and one for the field at the bottom.
        for (int e = 0; e < 4; ++e) {
            if (s.asxTop[e] < kSizeEps) s.asxTop[e] = vx;
            if (s.asyTop[e] < kSizeEps) s.asyTop[e] = vy;
        }
        if (s.asxBottomField < kSizeEps) s.asxBottomField = vx;
        if (s.asyBottomField < kSizeEps) s.asyBottomField = vy;
    }
}

// Runs the checks in a fixed order on one shared Run. The order counts beyond the messages, since
// earlier checks complete data that later ones read. The error flag is reset at the start, but the
// message list is not cleared, so the returned count includes whatever it already held.
int CheckShema(SchemeInput& in, CheckMessages& msgs, std::int32_t* error, int mode) {
    Run r(in, msgs, error, mode);
    *error = 0;
    if (!CheckNodes(r)) return msgs.count;
    // A scheme with neither columns nor walls is an error only in the quiet check; in other modes
    // it passes without a message.
    if (mode == kCheckQuiet && r.columns == 0 && r.walls == 0 && !r.E(kNoSupports)) {
        return msgs.count;
    }
    // The chain stops at the first check that returns false, which means a full list. Found errors
    // do not stop it, so one run reports faults of all kinds.
    if (!CheckColumns(r) || !CheckBeams(r) || !CheckSlabs(r) || !CheckWalls(r) ||
        !CheckMasonryBearings(r) || !CheckBeamsOnWalls(r) || !CheckBeamCovers(r) ||
        !CheckHoles(r)) {
        return msgs.count;
    }
    // Reached only if the list did not fill up. The minimum areas and the comparison of equal
    // numbers need sound nodes, sizes and bearings, so any error skips them, while warnings do
    // not. The comparison can still set the error flag itself.
    if (*error == 0) {
        if (in.autoArm) {
            FillBeamMinAreas(in);
            FillSlabMinAreas(in);
        }
        CheckSameMarks(in, msgs, error, mode);
    }
    return msgs.count;
}
