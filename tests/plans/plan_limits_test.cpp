// The plan layers at the limits of the floor: close to 500 nodes, beam pieces, slabs, columns and
// holes drawn in well under a second.
#include <chrono>

#include "documents/plans/plan_beams.h"
#include "documents/plans/plan_chains.h"
#include "documents/plans/plan_columns.h"
#include "documents/plans/plan_holes.h"
#include "documents/plans/plan_slabs.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "tests/plans/plan_fixture.h"

namespace {

class PlanLimits : public PlanTest {};

TEST_F(PlanLimits, AFullFloorDrawsFast) {
    // 22 x 22 nodes 6 m apart, a beam along every row (462 pieces), a column on every node, a
    // slab in every bay (441) with a hole in each.
    constexpr int kN = 22;
    SmallPlan plan;
    plan.uzel.reserve(kN * kN);
    const auto id = [](int i, int j) { return 1 + i + kN * j; };
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) plan.Node(id(i, j), 6.0f * i, 6.0f * j);
    for (int j = 0; j < kN; ++j) {
        std::vector<std::uint16_t> row;
        for (int i = 0; i < kN; ++i) row.push_back(static_cast<std::uint16_t>(id(i, j)));
        plan.BeamLine(j + 1, row, 500, 300);
    }
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) plan.Column(1, id(i, j), 400, 400);
    for (int j = 0; j + 1 < kN; ++j) {
        for (int i = 0; i + 1 < kN; ++i) {
            const int number = 1 + i + (kN - 1) * j;
            plan.Slab(number, id(i, j + 1), id(i + 1, j + 1), id(i + 1, j), id(i, j));
            plan.Hole(number, 2000, 2000, 0, 800, 600);
        }
    }
    plan.SetPlanExtents();
    gDoc.scheme = 1;
    gDoc.showBalka = gDoc.showKolon = gDoc.showPlita = 1;
    const auto start = std::chrono::steady_clock::now();
    const PlanArrays a = plan.Arrays();
    RecordingDc dc;
    SetDiraPanels(a);
    DrawPlanBalka(&dc, 10.0f, 0, 0, a);
    DrawPlanKolon(&dc, 10.0f, 0, 0, a);
    DrawPlanPlita(&dc, 10.0f, 0, 0, a);
    DrawPlanUzelNumbers(&dc, 10.0f, 0, 0, a);
    DrawPlanDimChains(&dc, 0, 0, 10.0f, a);
    DrawPlanDira(&dc, 10.0f, 0, 0, a);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(dc.CallsNamed("Polygon").size(), 441u);
}

}  // namespace
