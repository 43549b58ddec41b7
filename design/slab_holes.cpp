// Reinforcement at slab holes: bars on the four sides of every hole large enough to need them.
#include "design/slab_holes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/rounding.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/slab_bars.h"
#include "design/slab_engine.h"
#include "records/input_records.h"
#include "records/slab_records.h"

// Lays extra bars along the four sides of large holes and adds their steel to the main totals. For
// a qualifying hole, DesignDiraBars walks the panels sharing its slab number, takes bar count and
// diameter from the panel's designed reinforcement, and lets HoleAnchorage and BarsOnSide fit them
// to the room left around the hole. Results go to the panel record, to this list and into a
// running length that becomes mass at the end. The panels must already be designed and trimmed,
// since their diameters, spacings and corner coordinates are read here. Entries are appended
// without clearing the list.
std::vector<SlabHoleBars> gSlabHoleBars;

namespace {

// Anchorage of a hole bar beyond the hole (mm).
float HoleAnchorage(const PLATERES& panel, float d) {
    const float f = IsPlainBarClass(panel.classMain) ? 1.2f : 0.7f;
    // Without a concrete strength the ratio becomes 0 instead of dividing by zero, and the minimum
    // lengths below then govern.
    const float ratio = gMaterials.Rb > 0.0001f ? gMaterials.Rs / gMaterials.Rb : 0.0f;
    // With a ratio of 30 and factor 0.7, a 12 mm bar gives 32 x 12 = 384, rounded up to 385; a 6
    // mm bar gives 195 and ends at the 250 mm floor.
    float la = RoundToStep((f * ratio + 11.0f) * d, kRoundUp, 5.0f);
    la = std::max(la, 20.0f * d);
    return la < 250.0f ? 250.0f : la;
}

// Bars on one side of the hole for a clear distance g (m) to the panel's reinforcement edge: the
// count asked for, fewer near the edge, none closer than 15 mm; the reach beyond the hole.
struct SideBars {
    std::int16_t count;
    float anchorage;
};

// Here g is in metres but la and the returned reach are in millimetres. For a count of 4 the full
// number needs g of at least 0.215; at 0.15 it drops to int(0.14 x 20) = 2. A negative g, where
// the hole passes the reinforcement edge, counts as zero.
SideBars BarsOnSide(float g, float la, std::int16_t count) {
    if (g < 0.0f) g = 0.0f;
    if (g < 0.015f) {
        count = 0;
    } else if (g <= 0.06f) {
        count = 1;
    } else if (g < count * 0.05f + 0.015f) {
        count = static_cast<std::int16_t>((g - 0.01f) * 20.0f);
    }
    // The reach stops at the reinforcement edge and is returned even for a count of zero, because
    // the bars crossing this side still use it for their length.
    return {count, g * 1000.0f < la ? g * 1000.0f : la};
}

}  // namespace

void DesignDiraBars(SlabDesign& dz) {
    const SlabFloor& floor = dz.floor;
    PlateM& pm = *dz.plateM;
    const float least = dz.bars ? 301.0f : 501.0f;
    float total = 0.0f;
    for (int h = 0; h < floor.holeCount; ++h) {
        const DIRA& hole = floor.holes[h];
        // One dimension reaching the limit is enough; sizes are in millimetres.
        if (!(hole.dx >= least || hole.dy >= least || hole.d >= least)) continue;
        const bool round = hole.d > 0.1f;
        for (int p : floor.SlabsNumbered(hole.slab)) {
            // Build lists slab indices in ascending order, so once one lies past the results the
            // rest do too.
            if (p >= dz.resultCount) break;
            PLATERES& panel = dz.results[p];
            if (panel.designed == 0) break;  // the walk stops at a panel that was not designed

            // The direction with the thicker bars governs both diameter and spacing; a tie goes to
            // the first.
            const bool second = panel.d2 > panel.d1;
            const float d = second ? panel.d2 : panel.d1;
            const float s = second ? panel.s2 : panel.s1;
            pm.holeBarDiameter = std::max(pm.holeBarDiameter, d);

            int n = 0;
            // The hole's larger size over the spacing gives the bars it interrupts. A spacing
            // under 1 mm skips the division, and the cap keeps the halved count within 16 bits.
            if (s >= 1.0f) {
                const float across = round ? hole.d : (hole.dx > hole.dy ? hole.dx : hole.dy);
                n = static_cast<int>(std::min(across / s, 32000.0f));
            }
            if (n < 4) n = 4;
            // An even total splits equally between opposite sides: 1000 / 200 = 5 becomes 6, so 3
            // per side.
            if (n % 2 != 0) ++n;
            const auto half = static_cast<std::int16_t>(n / 2);
            const float la = HoleAnchorage(panel, d);

            SlabHoleBars bars{};
            bars.hole = static_cast<std::int16_t>(h);
            bars.panel = static_cast<std::int16_t>(p);
            bars.sizeX = round ? hole.d : hole.dx;
            bars.sizeY = round ? hole.d : hole.dy;
            const float rx = bars.sizeX / 2.0f;
            const float ry = bars.sizeY / 2.0f;
            // Hole centres are measured in millimetres from corner D, with y upwards, while plan y
            // runs downwards in metres. Hence the vertical gaps subtract from pd.y: with D at y
            // 6.0, yA 0.05, cy 3000 and ry 400, the top gap is 5.95 - 3.4 = 2.55 m.
            const PlanPoint pd = floor.NodePoint(floor.slabs[p].D);
            const float gLeft = (hole.cx - rx) / 1000.0f - std::fabs(panel.xA - pd.x);
            const float gRight = (panel.xC - pd.x) - (hole.cx + rx) / 1000.0f;
            const float gBottom = (hole.cy - ry) / 1000.0f - (pd.y - panel.yC);
            const float gTop = (pd.y - panel.yA) - (hole.cy + ry) / 1000.0f;
            const SideBars left = BarsOnSide(gLeft, la, half);
            const SideBars right = BarsOnSide(gRight, la, half);
            const SideBars bottom = BarsOnSide(gBottom, la, half);
            const SideBars top = BarsOnSide(gTop, la, half);
            bars.countLeft = left.count;
            bars.anchorLeft = left.anchorage;
            bars.countRight = right.count;
            bars.anchorRight = right.anchorage;
            bars.countBottom = bottom.count;
            bars.anchorBottom = bottom.anchorage;
            bars.countTop = top.count;
            bars.anchorTop = top.anchorage;

            // Bars left and right of the hole run vertically, so their length takes the top and
            // bottom reaches, and vice versa. Six such bars at 385 + 1000 + 385 add 10620 mm.
            total += (bars.countLeft + bars.countRight) *
                         (bars.anchorTop + bars.sizeY + bars.anchorBottom) +
                     (bars.countTop + bars.countBottom) *
                         (bars.anchorLeft + bars.sizeX + bars.anchorRight);

            // The panel's record shows the hole met last; every hole keeps its own entry.
            panel.anchorLeft = bars.anchorLeft;
            panel.sizeX = bars.sizeX;
            panel.anchorRight = bars.anchorRight;
            panel.countTop = bars.countTop;
            panel.countBottom = bars.countBottom;
            panel.anchorTop = bars.anchorTop;
            panel.sizeY = bars.sizeY;
            panel.anchorBottom = bars.anchorBottom;
            panel.countLeft = bars.countLeft;
            panel.countRight = bars.countRight;
            gSlabHoleBars.push_back(bars);
        }
    }
    // The whole length is booked under the single largest diameter gathered in pm.holeBarDiameter;
    // nothing is booked when no side received bars.
    if (total > 0.0001f) {
        AddBarMass(gMaterials.countMain, gMaterials.diaMain, pm.massMain, pm.holeBarDiameter,
                   total * static_cast<float>(dz.unifPer));
    }
}
