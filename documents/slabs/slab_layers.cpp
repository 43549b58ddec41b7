// The slab reinforcement layouts among the plan layers of the page renderer.
#include "documents/slabs/slab_layers.h"

#include "documents/slabs/bar_layout_bottom.h"
#include "documents/slabs/bar_layout_top.h"
#include "documents/slabs/setka_layout_bottom.h"
#include "documents/slabs/setka_layout_top.h"
#include "graphics/draw_state.h"
#include "output/drawing_kit.h"
#include "output/sheet_generators.h"
#include "platform/string_table.h"

namespace {

constexpr int kUnreadNote = 11090;  // the results of some slabs could not be read

// A layout drawn from a damaged results file says so once, at the top of its sheet, so that it
// never looks complete.
void DrawUnreadNote(Dc* dc, const SheetPage& page) {
    SetDxfLayer(LAYER_TEXT);
    UseLineStyle(dc, ThinLine());
    FontScope font(dc, gDraw.textH1);
    const int top = page.area.top < page.area.bottom ? page.area.top : page.area.bottom;
    DrawAnchoredText(dc, (page.area.left + page.area.right) / 2, top + 2 * gDraw.textH1,
                     Str(kUnreadNote), TextAnchor::BaselineCentre);
}

// A layout drawn over the plan: a layout that met a damaged results file leaves the note.
template <int (*Layout)(Dc*, float, int, int)>
void LayoutLayer(Dc* dc, const SheetPage& page) {
    if (Layout(dc, page.planScale, page.originX, page.originY) > 0) DrawUnreadNote(dc, page);
}

}  // namespace

void RegisterSlabLayers() {
    SetPlanLayer(PlanLayer::SetkaBottom, &LayoutLayer<DrawSetkaLayoutBottom>);
    SetPlanLayer(PlanLayer::BarBottom, &LayoutLayer<DrawBarLayoutBottom>);
    SetPlanLayer(PlanLayer::SetkaTop, &LayoutLayer<DrawSetkaLayoutTop>);
    SetPlanLayer(PlanLayer::BarTop, &LayoutLayer<DrawBarLayoutTop>);
}
