// After-design check: beam top covers against support cages and slab top runs; slab bar fit.
#include "design/after_check.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/messages.h"
#include "core/rounding.h"
#include "design/des_input_build.h"
#include "records/beam_records.h"
#include "records/results_file.h"

namespace {

constexpr float kLineTolerance = 0.0001f;

// The top cover of a beam is too small for the slab bars that cross over it; the slab bars do not
// fit into the thickness of the slab.
constexpr int16_t kMsgTopCoverTooSmall = 10048;
constexpr int16_t kMsgSlabSteelDoesNotFit = 10049;

// The floor's node lookup and the plan frame in which the slab top runs are stored
// (x = X - minX, y = maxY - Y: y grows downward).
struct NodeFrame {
    std::unordered_map<int16_t, int> byNumber;  // first node of each number
    float minX = 0.0f;
    float maxY = 0.0f;

    NodeFrame(const UZEL* nodes, int count) {
        for (int i = 0; i < count; ++i) {
            byNumber.emplace(nodes[i].number, i);
            if (i == 0 || nodes[i].x < minX) minX = nodes[i].x;
            if (i == 0 || nodes[i].y > maxY) maxY = nodes[i].y;
        }
    }
};

// Key of a piece by its two end nodes in either order.
int32_t PieceKey(int a, int b) {
    uint16_t lo = static_cast<uint16_t>(std::min(a, b));
    uint16_t hi = static_cast<uint16_t>(std::max(a, b));
    return static_cast<int32_t>((static_cast<uint32_t>(lo) << 16) | hi);
}

bool StrictlyBetween(float v, float lo, float hi) { return v > lo && v < hi; }

// True when the run covers the span [a1, a2] of the piece along the run direction: one of the
// piece's ends lies strictly inside the run.
bool Covers(float runStart, float runEnd, float a1, float a2) {
    if (runStart < runEnd)
        return StrictlyBetween(a1, runStart, runEnd) || StrictlyBetween(a2, runStart, runEnd);
    if (runStart > runEnd)
        return StrictlyBetween(a1, runEnd, runStart) || StrictlyBetween(a2, runEnd, runStart);
    return false;
}

// The thickest top layer of the beam's support cages.
float SupportLayer(const BEAMSUPPORT* supports, int count) {
    float required = 0.0f;
    for (int s = 0; s < count; ++s) {
        const BEAMSUPPORT& sup = supports[s];
        float layer = std::max(sup.topDiameter, sup.topDiameter2) + sup.stirrupDiameter;
        if (sup.topDiameter2 > 0.0001f) layer += sup.stirrupDiameter;
        required = std::max(required, layer);
    }
    return required;
}

// The slab top runs by direction and by the line they lie on, so that a piece finds the runs on
// its line without looking at every run.
class TopRuns {
public:
    TopRuns(const PltV* runs, int32_t count) : runs_(runs) {
        for (int32_t t = 0; t < count; ++t) {
            const PltV& run = runs[t];
            const int16_t direction = run.vertical;
            lines_[direction].push_back({direction == 0 ? run.y1 : run.x1, t});
        }
        for (auto& entry : lines_) {
            std::vector<Place>& places = entry.second;
            std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
                return a.line != b.line ? a.line < b.line : a.index < b.index;
            });
        }
    }

    // The two bar diameters of the first top run that lies on the piece's line and covers it.
    float Layer(int16_t direction, float x1, float y1, float x2, float y2) const {
        const auto found = lines_.find(direction);
        if (found == lines_.end()) return 0.0f;
        const std::vector<Place>& places = found->second;
        const float line = direction == 0 ? y1 : x1;
        // The runs within twice the tolerance hold every run on the line; each is tested exactly.
        const double band = 2.0 * kLineTolerance;
        auto it = std::lower_bound(places.begin(), places.end(), line - band,
                                   [](const Place& p, double v) { return p.line < v; });
        int32_t first = -1;
        for (; it != places.end() && it->line <= line + band; ++it) {
            const PltV& run = runs_[it->index];
            bool onLine, covers;
            if (direction == 0) {
                onLine = std::fabs(y1 - run.y1) < kLineTolerance;
                covers = Covers(run.x1, run.x2, x1, x2);
            } else {
                onLine = std::fabs(x1 - run.x1) < kLineTolerance;
                covers = Covers(run.y1, run.y2, y1, y2);
            }
            if (onLine && covers && (first < 0 || it->index < first)) first = it->index;
        }
        return first < 0 ? 0.0f : runs_[first].d1 + runs_[first].d2;
    }

private:
    struct Place {
        float line;
        int32_t index;
    };
    const PltV* runs_;
    std::unordered_map<int16_t, std::vector<Place>> lines_;
};

}  // namespace

int16_t CheckAfterDesign(const UZEL* nodes, const BALKA* beams, const PLITA* slabs,
                         const PLATERES* slabResults, const PltV* runs, int32_t runCount,
                         const int16_t* numbers, int32_t numberCount, int16_t fix) {
    gMsgCount = 0;
    const int nodeCount = nodes ? std::max<int>(gDesUzelCount, 0) : 0;
    const int beamCount = beams ? std::max<int>(gDesBalkaCount, 0) : 0;
    if (!runs) runCount = 0;

    if (beamCount > 0 && numbers && numberCount > 0) {
        NodeFrame frame(nodes, nodeCount);
        const TopRuns topRuns(runs, runCount);
        std::unordered_map<int32_t, int> pieces;  // first working beam of each pair of ends
        for (int k = 0; k < beamCount; ++k) {
            pieces.emplace(PieceKey(beams[k].startNode, beams[k].endNode), k);
        }
        int32_t i = 0;
        const int records = std::min<int>(gDesBalkaArmCount, kMaxElements);
        for (int j = 0; j < records && i < numberCount; ++j) {
            BALKAARM& arm = gBalkaArm[j];
            if (static_cast<int16_t>(arm.beamNumber) != numbers[i]) continue;
            ++i;
            if (LoadBalkaResults(static_cast<uint16_t>(j)) != 0) continue;

            float required = 0.0f;
            if (arm.beamKind == 0) required = SupportLayer(gBeamSupports, gIndB[j].supportCount);

            // The reference piece: its direction and the plan positions of its end nodes.
            if (arm.nodeList && arm.nodeCount >= 2) {
                auto piece = pieces.find(PieceKey(arm.nodeList[0], arm.nodeList[1]));
                if (piece != pieces.end()) {
                    const BALKA& ref = beams[piece->second];
                    auto a = frame.byNumber.find(ref.startNode);
                    auto b = frame.byNumber.find(ref.endNode);
                    if (a != frame.byNumber.end() && b != frame.byNumber.end()) {
                        const UZEL& n1 = nodes[a->second];
                        const UZEL& n2 = nodes[b->second];
                        required +=
                            topRuns.Layer(ref.vertical, n1.x - frame.minX, frame.maxY - n1.y,
                                          n2.x - frame.minX, frame.maxY - n2.y);
                    }
                }
            }
            required = RoundToStep(required, kRoundUp, 5.0f);
            const float total = required + gGroupHead.slabCover2;
            if (total > arm.cover2) {
                if (fix) {
                    arm.cover2 = total;
                } else {
                    int first = arm.supportList && arm.supportCount > 0 ? arm.supportList[0] : 0;
                    int last = arm.supportList && arm.supportCount > 0
                                   ? arm.supportList[arm.supportCount - 1]
                                   : 0;
                    RaiseMessage(kMsgTopCoverTooSmall, false, static_cast<int>(arm.beamNumber),
                                 first, last, static_cast<double>(total));
                }
            }
        }
    }

    if (!fix && slabs && slabResults) {
        const float covers = gGroupHead.slabCover1 + gGroupHead.slabCover2;
        for (int k = 0; k < gDesPlitaCount; ++k) {
            const PLATERES& res = slabResults[k];
            if (res.designed != 1) continue;
            if (res.d1 + res.d2 + covers > slabs[k].h) {
                RaiseMessage(kMsgSlabSteelDoesNotFit, false, static_cast<int>(slabs[k].number),
                             res.nodeA, res.nodeB, res.nodeC, res.nodeD);
            }
        }
    }
    return fix ? 0 : gMsgCount;
}
