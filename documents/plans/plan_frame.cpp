// What every layer of the floor plan shares: arrays, transform, node lookup, styles and fonts.
#include "documents/plans/plan_frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/label_placement.h"
#include "records/design_input.h"

// Gathers the pointers and counts that the plan layers draw from, and holds the helpers those
// layers share for scaling, node lookup, pens, text and marks. The drawing helpers take a Dc: with
// one they select fonts and alignment on the device, while a null one means DXF output and they
// set fields of gDraw instead. A mark is therefore placed with whatever font and alignment was set
// before it, so PlanFont and SetPlanTextAlign come first. The arrays are not copied, so a
// PlanArrays is usable only while the records behind it stay in place.
PlanArrays WindowPlanArrays() {
    const PlanRecords r = WindowPlanRecords();
    const PlanInput in = DesignPlanInput();
    PlanArrays a;
    a.uzel = r.uzel;
    a.uzelCount = r.uzelCount;
    a.kolon = in.kolon;
    a.kolonCount = in.kolonCount;
    a.balka = r.balka;
    a.balkaCount = r.balkaCount;
    a.stena = r.stena;
    a.stenaCount = r.stenaCount;
    a.plita = r.plita;
    a.plitaCount = r.plitaCount;
    a.dira = r.dira;
    a.diraCount = r.diraCount;
    a.slabs = in.plita;
    a.slabCount = in.plitaCount;
    a.holes = in.dira;
    a.holeCount = in.diraCount;
    a.arms = gBalkaArm;
    // The stored count may exceed kMaxElements; the cap keeps loops over arms within that limit.
    a.armCount = std::min<int>(gDesBalkaArmCount, kMaxElements);
    a.lines = gStenaLines;
    a.lineCount = gStenaLines ? gStenaLineCount : 0;
    return a;
}

PlanFrame MakePlanFrame(float scale, int x0, int y0) {
    return PlanFrame{scale, x0, y0, gDraw.plan.planH};
}

NodeLookup::NodeLookup(const PLANUZEL* nodes, int count) {
    // A negative count is taken as zero, since cast to size_t it would ask for a huge table.
    index_.reserve(static_cast<size_t>(count > 0 ? count : 0) * 2);
    // emplace leaves an existing key alone, so of two nodes with the same number the lower index
    // is kept.
    for (int i = 0; i < count; ++i) index_.emplace(nodes[i].number, i);
}

int NodeLookup::Find(int number) const {
    auto it = index_.find(number);
    return it == index_.end() ? -1 : it->second;
}

LineStyle PlanOutlineLine() { return FrameLine(); }

LineStyle PlanHiddenLine() {
    return LineStyle{&gDraw.pens.penDot, &gDraw.pens.penDash, gDraw.dxfWidths[3], LT_DASHED};
}

LineStyle PlanDimensionLine() {
    return LineStyle{&gDraw.pens.pen1, &gDraw.pens.pen1, gDraw.dxfWidths[3], LT_CONTINUOUS};
}

PlanFont::PlanFont(Dc* dc, bool on, int height, int angleTenths) : dc_(dc) {
    if (on) Set(height, angleTenths);
}

PlanFont::~PlanFont() {
    if (dc_ && selected_) dc_->SelectFont(previous_);
}

void PlanFont::Set(int height, int angleTenths) {
    if (!dc_) {
        // DXF takes whole degrees, so 900 becomes 90 and 905 also gives 90. selected_ stays false
        // here, and the angle remains set after the font is destroyed.
        gDraw.textAngle = static_cast<std::int16_t>(angleTenths / 10);
        return;
    }
    if (selected_ && height == height_ && angleTenths == angle_) return;
    // A reference, so the height and angle stay in gDraw.font afterwards.
    LOGFONT& lf = gDraw.font;
    lf.lfHeight = height;
    lf.lfEscapement = angleTenths;
    lf.lfOrientation = angleTenths;
    const DcFont before = dc_->SelectFont(CreateFontIndirect(lf));
    // Only the first call replaces the caller's font; later calls replace one made here, which
    // must not be restored at the end.
    if (!selected_) previous_ = before;
    selected_ = true;
    height_ = height;
    angle_ = angleTenths;
}

void SetPlanTextAlign(Dc* dc, PlanTextAlign align) {
    if (!dc) {
        gDraw.textAlign = align == PlanTextAlign::Left     ? DXF_ALIGN_LEFT
                          : align == PlanTextAlign::Centre ? DXF_ALIGN_CENTER
                                                           : DXF_ALIGN_RIGHT;
        return;
    }
    const unsigned h = align == PlanTextAlign::Left     ? TA_LEFT
                       : align == PlanTextAlign::Centre ? TA_CENTER
                                                        : TA_RIGHT;
    dc->SetTextAlign(h | TA_BASELINE);
}

void PlacePlanMark(Dc* dc, int x, int y, const char* text, const std::vector<POINT>& steps) {
    LabelRequest r = CurrentLabel(dc, {text});
    r.order = LabelOrder::Mark;
    const LabelSpot rule = TextSpot(x, y, CurrentTextAnchor(dc));
    r.spots.push_back(rule);
    // Each step is measured from the rule's point, not from the step before.
    for (const POINT& s : steps) r.spots.push_back(Shifted(rule, s.x, s.y));
    PlaceLabel(dc, r);
}

int PlanMarkWidth(Dc* dc, const char* text) {
    const int n = static_cast<int>(std::strlen(text));
    // With textH1 33, a two-character mark gives 3 x 33 x 0.4 = 39.6, cut to 39.
    if (!dc) return static_cast<int>((n + 1) * gDraw.textH1 * 0.4);
    // The extra character measured is the string's terminating zero, so the read stays inside the
    // text.
    return dc->GetTextExtentPoint32(text, n + 1).cx;
}

bool PlanLayoutShown() { return gDoc.setkaBottom == 1 || gDoc.setkaTop == 1; }
