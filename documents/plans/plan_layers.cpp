// The layers of the floor plan in the table of the page renderer.
#include "documents/plans/plan_layers.h"

#include "documents/plans/plan_axes.h"
#include "documents/plans/plan_beams.h"
#include "documents/plans/plan_chains.h"
#include "documents/plans/plan_columns.h"
#include "documents/plans/plan_holes.h"
#include "documents/plans/plan_slabs.h"
#include "documents/plans/plan_walls.h"
#include "documents/slabs/bar_layout_bottom.h"
#include "documents/slabs/setka_layout_top.h"
#include "output/plan_data.h"
#include "output/sheet_generators.h"

namespace {

// The drawing function is a template argument, so each one gets a plain function with the
// signature of the table. The arrays are asked for at drawing time, not when the layer is
// registered.
template <void (*Draw)(Dc*, float, int, int, const PlanArrays&)>
void Layer(Dc* dc, const SheetPage& page) {
    Draw(dc, page.planScale, page.originX, page.originY, WindowPlanArrays());
}

// The chains take the origin before the scale, so they do not fit the Layer template.
void ChainsLayer(Dc* dc, const SheetPage& page) {
    DrawPlanDimChains(dc, page.originX, page.originY, page.planScale, WindowPlanArrays());
}

// The style is fixed at compile time, which lets one drawing function fill two entries of the
// table.
template <int Style>
void AxesLayer(Dc* dc, const SheetPage& page) {
    DrawPlanAxes(dc, WindowPlanArrays(), page.originX, page.originY, page.planScale, Style);
}

void PanelsStep() { SetDiraPanels(WindowPlanArrays()); }

}  // namespace

// The Dira layer draws in the clear panels that the records step fills, so both are registered
// here together.
void RegisterPlanLayers() {
    SetPlanLayer(PlanLayer::Steny, &Layer<DrawPlanSteny>);
    SetPlanLayer(PlanLayer::Balka, &Layer<DrawPlanBalka>);
    SetPlanLayer(PlanLayer::Kolon, &Layer<DrawPlanKolon>);
    SetPlanLayer(PlanLayer::Plita, &Layer<DrawPlanPlita>);
    SetPlanLayer(PlanLayer::UzelNumbers, &Layer<DrawPlanUzelNumbers>);
    SetPlanLayer(PlanLayer::DimChains, &ChainsLayer);
    SetPlanLayer(PlanLayer::AxesThrough, &AxesLayer<0>);
    SetPlanLayer(PlanLayer::AxesContour, &AxesLayer<1>);
    SetPlanLayer(PlanLayer::Dira, &Layer<DrawPlanDira>);
    SetPlanRecordsStep(&PanelsStep);
    SetLayoutReach(PlanLayer::SetkaTop, &SetkaLayoutTopReach);
    SetLayoutReach(PlanLayer::BarBottom, &BarLayoutBottomReach);
}
