// The two-span beam sheet.
#include "documents/beams/two_span_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/program_state.h"
#include "documents/beam_sections/beam_fields.h"
#include "documents/beam_sections/elevation.h"
#include "documents/beam_sections/elevation_dims.h"
#include "documents/beam_sections/sections.h"
#include "documents/beams/balka_document.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "platform/string_table.h"

namespace {

// Draws the elevation of a beam over three supports and two spans, then its dimension chains,
// notes and a row of up to six cross-sections. The public functions build a short-lived sheet
// object, whose constructor reads the record fields used for decisions, and Draw runs the steps.
// Scale has to come first and Layout second, because later steps convert lengths with s_ and place
// things by x0_, x1_, x2_ and yT_. Outline must precede the cut marks, the reinforcement and the
// dimension chains, which read faces_. TwoSpanNoteLayout needs no sheet: it picks the note lines
// and their offsets.
constexpr int kMaxNoteLines = 12;

// Holds references to the caller's records and to the twin, so an object must not outlive them.
// Vertical places are kept as float offsets from Y0_, horizontal ones as absolute device units.
class TwoSpanSheet {
public:
    TwoSpanSheet(const BeamTwin& twin, Dc* dc, int X0, int Y0, int HH, int W, int H,
                 const BEAMSPAN& span1, const BEAMSPAN& span2, const BEAMSUPPORT& sup0,
                 const BEAMSUPPORT& sup1, const BEAMSUPPORT& sup2, const BALKAARM& beam,
                 const PLANUZEL* nodes, const PLANBALKA* beams, int flag)
        : twin_(twin),
          dc_(dc),
          X0_(X0),
          Y0_(Y0),
          HH_(HH),
          W_(W),
          H_(H),
          raw1_(span1),
          raw2_(span2),
          raw0_(sup0),
          rawM_(sup1),
          raw2s_(sup2),
          beam_(beam),
          nodes_(nodes),
          beams_(beams),
          flag_(flag) {
        // The decisions made in this class use these field sets; the raw records are kept beside
        // them because the elevation, section and dimension routines take those.
        s1_ = ReadSpanFields(span1);
        s2_ = ReadSpanFields(span2);
        a_ = ReadSupportFields(sup0);
        m_ = ReadSupportFields(sup1);
        b_ = ReadSupportFields(sup2);
    }
    void Draw();

private:
    // Millimetres to device units, valid once Scale has set s_ (device units per metre). With s_ =
    // 200, 6000 mm give 1200 units.
    float Px(float mm) const { return mm * 0.001f * s_; }
    // Offsets grow downwards. The cast drops the fraction, so an offset of 488.7 lands on Y0_ +
    // 488.
    int Y(float offset) const { return Y0_ + static_cast<int>(offset); }
    float Band() const { return Px(D_); }
    void Scale();
    void Layout();
    void Axes();
    // The axis bubbles in drawing order: the axis, its abscissa and whether it lies between two
    // supports (with a line of its own); their abscissas; the top of their band (an offset from
    // Y0_, the circles of 3 mm under it).
    struct Bubble {
        int axis;
        int x;
        bool between;
    };
    std::vector<Bubble> Bubbles() const;
    float BubbleBand() const;
    void CentreLines(float from, float to);
    void Outline();
    // The chains' arguments of the span between the nodes at xL and xR.
    DimsArgs Dims(int xL, int xR) const {
        // A standing beam is dimensioned from the band's bottom line, a hanging one from its top
        // line. Needs the results of Scale and Layout.
        DimsArgs args{Y0_, xL, xR, s_, s_, D_, twin_.up ? yT_ + Band() : yT_, flag_};
        args.ceiling = CutMarkChainCeiling();
        return args;
    }
    void CutMarks();
    void Notes();
    void Sections();

    const BeamTwin& twin_;
    Dc* dc_;
    int X0_, Y0_, HH_, W_, H_;
    const BEAMSPAN& raw1_;
    const BEAMSPAN& raw2_;
    const BEAMSUPPORT& raw0_;
    const BEAMSUPPORT& rawM_;
    const BEAMSUPPORT& raw2s_;
    const BALKAARM& beam_;
    const PLANUZEL* nodes_;
    const PLANBALKA* beams_;
    int flag_;
    SpanFields s1_, s2_;
    SupportFields a_, m_, b_;
    // D_ is the band depth in mm and yT_ the offset of the band's top from Y0_. eL_ and eR_ are
    // continuations in device units and stay 0 unless the edge support has position 2.
    float D_ = 0, s_ = 0, yT_ = 0, eL_ = 0, eR_ = 0;
    int x0_ = 0, x1_ = 0, x2_ = 0;
    // Zero until Outline passes it to the elevation routine. Draw and CutMarks then read metres
    // relative to a node: [0] from x0_, [4] from x1_ and [9] from x2_, with the mid-span shifts in
    // [7] and [11]. Being metres, they are multiplied by s_ directly, not through Px.
    float faces_[12] = {};
    float levels_[6] = {};
};

void TwoSpanSheet::Scale() {
    // 1.1 The band depth over three supports and two spans.
    D_ = std::max({a_.crossDepth, m_.crossDepth, b_.crossDepth, 0.0f});
    // When no support gives a crossing depth, the plan's greatest depth stands in. The next line
    // still lifts the band to the deeper span: depths 0, a plan depth of 500 and spans of 400 and
    // 600 end at 600.
    if (D_ < 0.0001f) D_ = gDraw.plan.depthMax;
    D_ = std::max({D_, s1_.h, s2_.h});
    // 1.2-1.4 The reserve factor and the scale.
    const float w0 = SupportSize(a_), w1 = SupportSize(m_), w2 = SupportSize(b_);
    // Pairs each span with both of its supports, so the middle support is measured against either
    // span. One slender pair is enough: 6000 mm against 400 mm is a ratio of 15 and gives a
    // reserve factor of 3.
    const float lengths[4] = {s1_.L, s1_.L, s2_.L, s2_.L};
    const float sizes[4] = {w0, w1, w1, w2};
    const float k = ReserveFactor(lengths, sizes, 4);
    // The reserve is added for the outer supports; the middle one already lies within the
    // node-to-node lengths. Spans of 6000 mm and edge supports of 400 mm with k = 3 need 12000 +
    // 2400 = 14400 mm.
    const int N = ElevationScaleN(W_, HH_, s1_.L + s2_.L + k * (w0 + w2), D_);
    // One metre is 1000 / N mm on paper. At 1:50 and 10 units per mm that makes 200 units per
    // metre.
    s_ = 1000 * gDraw.unitsPerMm / N;
}

void TwoSpanSheet::Layout() {
    // Centres the node-to-node length in the width; what lies beyond the edge nodes uses the
    // margins left on either side.
    x0_ = X0_ + (W_ - static_cast<int>(0.001f * (s1_.L + s2_.L) * s_)) / 2;
    x1_ = x0_ + static_cast<int>(0.001f * s1_.L * s_);
    // Built on x1_, not on the total length, so that the second span starts exactly at the middle
    // node. Each span is cut to whole units by itself: two spans of 1266.6 units end 2532 after
    // x0_, though the total would round down to 2533.
    x2_ = x1_ + static_cast<int>(0.001f * s2_.L * s_);
    yT_ = static_cast<float>(HH_ / 3) - 0.1f * Band();
    const int T1 = gDraw.textH1;
    // Picks how far the drawing runs on past an edge support, in device units. The bars' reach is
    // used if it leaves more than a text height of the room, else two text heights, else the room
    // less half a text height. With T1 = 25 and a reach of 120 units, a room of 200 gives 120, a
    // room of 130 gives 50 and a room of 40 gives 28.
    const auto extension = [&](float room, float reach) {
        const float b = Px(reach);
        if (reach > 0 && b + T1 < room) return b;
        if (2.0f * T1 < room) return 2.0f * T1;
        return room - static_cast<float>(T1 / 2);
    };
    if (a_.position == 2) {
        // The room from the sheet's left edge to the support's outer face. The centre offset
        // counts as positive to the right, so here half the size is taken off it, while on the
        // right side both are taken from the room.
        const float m =
            static_cast<float>(x0_ - X0_) + Px(SupportCentreOffset(a_) - SupportSize(a_) / 2);
        eL_ = extension(m, a_.barLeft);
    }
    if (b_.position == 2) {
        const float m =
            static_cast<float>(X0_ + W_ - x2_) - Px(SupportSize(b_) / 2 + SupportCentreOffset(b_));
        eR_ = extension(m, b_.barRight);
    }
}

// Collects the axes the beam crosses, going by axis and then by support. An axis outside the outer
// supports gets no entry, and the list is empty unless axes are switched on and at least one
// direction has more than one.
std::vector<TwoSpanSheet::Bubble> TwoSpanSheet::Bubbles() const {
    std::vector<Bubble> out;
    const OSI& osi = gOsi;
    if (!((gDoc.axesThrough == 1 || gDoc.axesContour == 1) && (osi.hCount > 1 || osi.vCount > 1)))
        return out;
    // A beam along X crosses the vertical axes, so their coordinates and names apply; Axes makes
    // the same choice when it looks up the names by index.
    const bool alongX = s1_.alongY == 0;
    const int count = std::min<int>(alongX ? osi.vCount : osi.hCount, kMaxAxes);
    const SupportFields* supports[3] = {&a_, &m_, &b_};
    const int xs[3] = {x0_, x1_, x2_};
    for (int j = 0; j < count; ++j) {
        const float c = alongX ? osi.vCoords[j] : osi.hCoords[j];
        for (int k = 0; k < 3; ++k)
            if (std::fabs(supports[k]->coord - c) < 0.0001f) out.push_back({j, xs[k], false});
        // Between two supports, and not at either: an axis within the tolerance of a support
        // has its bubble there, once.
        const auto between = [&](const SupportFields& from, int xFrom, const SupportFields& to) {
            // Coordinates are in metres, hence the plain factor s_: an axis 3 m past a support at
            // s_ = 200 lies 600 units to its right. The test relies on the supports' coordinates
            // growing from left to right.
            if (c - from.coord >= 0.0001f && to.coord - c >= 0.0001f)
                out.push_back({j, xFrom + static_cast<int>(std::fabs(c - from.coord) * s_), true});
        };
        between(a_, x0_, m_);
        between(m_, x1_, b_);
    }
    return out;
}

float TwoSpanSheet::BubbleBand() const {
    const float mm = gDraw.unitsPerMm;
    const float T1 = static_cast<float>(gDraw.textH1);
    const float limit = static_cast<float>(HH_ - gDraw.textH1);
    // The cap keeps the band's top at least one text height above the lower half of the sheet,
    // where the sections go.
    return std::min(yT_ + Band() + (twin_.up ? 6.2f * T1 : 36 * mm), limit);
}

void TwoSpanSheet::Axes() {
    SetDxfLayer(LAYER_AXIS);
    const float mm = gDraw.unitsPerMm;
    const float T1 = static_cast<float>(gDraw.textH1);
    const float yA = BubbleBand();
    const OSI& osi = gOsi;
    if ((gDoc.axesThrough == 1 || gDoc.axesContour == 1) && (osi.hCount > 1 || osi.vCount > 1)) {
        // Without a device context the DXF line type and width are set by hand here.
        if (!dc_) {
            gDraw.lineType = LT_CONTINUOUS;
            SetDxfWidth(gDraw.dxfWidths[3]);
        }
        FontScope font(dc_, gDraw.textH4);
        SetTextAnchor(dc_, TextAnchor::BaselineCentre);
        const bool alongX = s1_.alongY == 0;
        const float lineTop = twin_.up ? yT_ - 2.5f * T1 : yT_ - 3 * T1;
        for (const Bubble& b : Bubbles()) {
            char name[17];
            // At most 16 characters of an axis name are copied, leaving the 17th for the
            // terminator.
            std::snprintf(name, sizeof name, "%.16s",
                          alongX ? osi.vNames[b.axis] : osi.hNames[b.axis]);
            // Axes at a support get no line here, since CentreLines draws one through each node.
            if (b.between) {
                UseLineStyle(dc_, AxisLine());
                DrawLine(dc_, b.x, Y(lineTop), b.x, Y(yA));
            }
            UseLineStyle(dc_, ThinSheetLine());
            DrawTextAt(dc_, b.x, Y(yA + 4 * mm), name);
            // With its centre 3 mm below yA and a radius of 3 mm, the circle touches the end of
            // the axis line. The name's baseline sits 1 mm under the centre, which brings the
            // letters near the middle.
            DrawCircle(dc_, static_cast<float>(b.x), static_cast<float>(Y(yA + 3 * mm)), 0, 360,
                       3 * mm);
        }
    }
}

void TwoSpanSheet::CentreLines(float from, float to) {
    SetDxfLayer(LAYER_AXIS);
    UseLineStyle(dc_, AxisLine());
    for (int x : {x0_, x1_, x2_}) DrawLine(dc_, x, Y(from), x, Y(to));
}

void TwoSpanSheet::Outline() {
    if (twin_.up) {
        DrawBalkaElevation2BeamUp(dc_, Y0_, x0_, x1_, x2_, s_, s_, faces_, levels_, yT_,
                                  yT_ + Band(), eL_, eR_, raw1_, raw2_, raw0_, rawM_, raw2s_, beam_,
                                  nodes_, beams_, gDraw.textH1, flag_);
    } else {
        DrawBalkaElevation2BeamDown(dc_, Y0_, x0_, x1_, x2_, s_, s_, faces_, levels_, D_, yT_, eL_,
                                    eR_, raw1_, raw2_, raw0_, rawM_, raw2s_, beam_, nodes_, beams_,
                                    gDraw.textH1, flag_);
    }
    // Set after the elevation call, which receives the same array, so that this value is the one
    // handed to the dimension chains. It is the first span's depth less its bottom cover distance,
    // in metres: 600 and 40 mm give 0.56. Both spans' chains receive it.
    levels_[2] = (s1_.h - s1_.aBottom) * 0.001f;
}

void TwoSpanSheet::CutMarks() {
    SetDxfLayer(LAYER_TEXT);
    const float mm = gDraw.unitsPerMm;
    const float T1 = static_cast<float>(gDraw.textH1);
    float y1, y2;
    if (twin_.up) {
        y1 = yT_ - 4.3f * T1;
        y2 = yT_ + Band() + 5.9f * T1;
    } else {
        y1 = yT_ - 24 * mm;
        y2 = std::min(yT_ + Band() + 36 * mm, static_cast<float>(HH_ - gDraw.textH1));
    }
    // Over a span whose chains of the top bars needed a third row, the marks stand above it.
    const ElevationTwin& elevation = twin_.up ? kElevationUp : kElevationDown;
    const DimsArgs spans[2] = {Dims(x0_, x1_), Dims(x1_, x2_)};
    // A smaller offset is higher on the sheet. All marks share y1, so a raised row over one span
    // lifts the marks of both, and the minimum keeps the higher of the two rows.
    if (const auto row = RaisedTopChainRow(elevation, spans[0], raw1_, raw0_, rawM_))
        y1 = std::min(y1, CutMarkOverChains(*row));
    if (const auto row = RaisedTopChainRow(elevation, spans[1], raw2_, rawM_, raw2s_))
        y1 = std::min(y1, CutMarkOverChains(*row));
    FontScope font(dc_, gDraw.textH1);
    SetTextAnchor(dc_, TextAnchor::BaselineCentre);
    int n = 1;
    const float qFactor = twin_.up ? 2.5f : 1.0f;
    // The number advances when a mark is drawn, so a support left out causes no gap; the calls
    // below must therefore stay in left-to-right order.
    const auto mark = [&](float x) { DrawBalkaRazrezMarks(dc_, 0, Y0_, y1, y2, x, n++); };
    // A third of the longer of two lengths, stretched 2.5 times for a standing beam. Lengths of
    // 900 and 600 mm give 300 mm, which at s_ = 200 is 60 units, or 150 when standing.
    const auto q = [&](float p, float r) { return qFactor * Px(std::max(p, r) / 3); };
    const bool kind0 = s1_.kind == 0, kind20 = s2_.kind == 0;
    // 1. The left support.
    if (a_.barRight > 0.00001f) {
        mark(x0_ + 0.9f * Px(a_.barRight));
    } else if (!(IsFreeEnd(a_) || (a_.position == 1 && IsBearingWall(a_)) ||
                 (a_.position == 2 && IsBearingWall(a_) && a_.topRight < 0.0001f &&
                  a_.topRight2 < 0.0001f))) {
        mark(x0_ + (kind0 ? q(a_.cage1Left, a_.cage1Right) : q(a_.topRight, a_.topRight2)));
    }
    // 2. Mid-span of the first span.
    mark(x0_ + 0.5f * Px(s1_.L) + faces_[7] * s_);
    // 3, 4. The middle support, each side.
    const bool middleWall = m_.position == 2 && IsBearingWall(m_);
    // Each side of the middle support is decided by itself, with the kind of the span on that
    // side, so one side may have a mark and the other none.
    if (m_.barLeft > 0.00001f) {
        mark(x1_ - 0.9f * Px(m_.barLeft));
    } else if (!(middleWall && m_.topLeft < 0.0001f && m_.topLeft2 < 0.0001f)) {
        mark(x1_ - (kind0 ? q(m_.cage2Left, m_.cage2Right) : q(m_.topLeft, m_.topLeft2)));
    }
    if (m_.barRight > 0.00001f) {
        mark(x1_ + 0.9f * Px(m_.barRight));
    } else if (!(middleWall && m_.topRight < 0.0001f && m_.topRight2 < 0.0001f)) {
        mark(x1_ + (kind20 ? q(m_.cage1Left, m_.cage1Right) : q(m_.topRight, m_.topRight2)));
    }
    // 5. Mid-span of the second span.
    mark(x1_ + 0.5f * Px(s2_.L) + faces_[11] * s_);
    // 6. The right support.
    if (b_.barLeft > 0.00001f) {
        mark(x2_ - 0.9f * Px(b_.barLeft));
    } else if (!(IsFreeEnd(b_) ||
                 (b_.position == 2 && IsBearingWall(b_) && b_.topLeft < 0.0001f &&
                  b_.topLeft2 < 0.0001f) ||
                 (b_.position == 3 && IsBearingWall(b_)))) {
        mark(x2_ - (kind20 ? q(b_.cage2Left, b_.cage2Right) : q(b_.topLeft, b_.topLeft2)));
    }
}

void TwoSpanSheet::Notes() {
    SetDxfLayer(LAYER_TEXT);
    FontScope font(dc_, gDraw.textH1);
    SetTextAnchor(dc_, TextAnchor::BaselineLeft);
    TwoSpanNotes which;
    which.joint = (s1_.dStirrup > 8 || s2_.dStirrup > 8) && s1_.flatCages > 1;
    which.slab = !twin_.up && (s1_.slab1 > 0.0001f || s1_.slab2 > 0.0001f || s2_.slab1 > 0.0001f ||
                               s2_.slab2 > 0.0001f);
    which.sideBars = s1_.sidePairs > 0;
    // Applies to a single flat cage when half the width left between the bars is under 30 mm. With
    // b = 150, aBottom = 40 and bars of 12 and 16 it is (150 - 80 - 28) / 2 = 21, so the note
    // appears; b = 200 gives 46 and it does not.
    which.shift =
        s1_.flatCages == 1 && (s1_.b - 2 * s1_.aBottom - a_.dCageBar - s1_.dTop) * 0.5f < 30;
    // The sheet's own orientation decides: an A3 sheet in landscape is bound on its left edge.
    const bool leftBound = gDoc.landscape == 1;
    TwoSpanNoteLine lines[kMaxNoteLines];
    int count = 0;
    TwoSpanNoteLayout(which, twin_.up, leftBound, lines, &count);
    const int bottom = Y0_ + H_;
    std::vector<SheetNoteLine> notes;
    for (int i = 0; i < count; ++i) {
        char text[160];
        // Every string gets the cross mark as its argument; one without a placeholder ignores it.
        // A string that uses it must take a single integer, and text beyond 159 characters is cut
        // off.
        std::snprintf(text, sizeof text, Str(lines[i].id), static_cast<short>(s1_.crossMark));
        // Offsets count text heights from the bottom of the box, negative ones upwards: -2 at a
        // height of 25 is 50 units above it.
        notes.push_back({text, bottom + lines[i].offset * gDraw.textH1});
    }
    PlaceSheetNotes(dc_, X0_ + 2 * gDraw.textH1, notes);
}

void TwoSpanSheet::Sections() {
    // Six cells share the width, one for each possible section. Whole-number division may leave a
    // few units unused on the right.
    const int C = (W_ / 2) / 3;
    // The elevation's scale remains if none of the four denominators fits.
    float sSec = s_;
    for (int N : {10, 20, 25, 50}) {
        // Going from the largest scale down, the first at which the first span's section stays
        // under 0.4 of the cell's width and 0.6 of HH_ wins. With C = 500, 10 units per mm and b =
        // 300, 1:10 needs 300 units against a limit of 200 and fails; 1:20 needs 150 and passes if
        // the depth fits too.
        if (0.4f * C > s1_.b * gDraw.unitsPerMm / N && 0.6f * HH_ > s1_.h * gDraw.unitsPerMm / N) {
            sSec = 1000 * gDraw.unitsPerMm / N;
            break;
        }
    }
    SetDxfLayer(LAYER_TEXT);
    SetTextAnchor(dc_, TextAnchor::BaselineCentre);
    if (!dc_) gDraw.textAngle = 0;
    const bool skip0 =
        IsFreeEnd(a_) || (a_.position == 1 && IsBearingWall(a_)) ||
        (a_.position == 2 && IsBearingWall(a_) && a_.topRight < 0.0001f && a_.topRight2 < 0.0001f);
    const bool skip5 =
        IsFreeEnd(b_) || (b_.position == 3 && IsBearingWall(b_)) ||
        (b_.position == 2 && IsBearingWall(b_) && b_.topLeft < 0.0001f && b_.topLeft2 < 0.0001f);
    int n = 1;
    for (int p = 0; p < 6; ++p) {
        // A skipped section leaves its cell empty, as the place follows p, while the number n
        // counts the sections drawn. Without the first one, section 1 stands in the second cell.
        if ((p == 0 && skip0) || (p == 5 && skip5)) continue;
        // Positions 0 to 2 belong to the first span and 3 to 5 to the second, which also selects
        // the pair of supports passed on.
        const bool second = p >= 3;
        DrawBalkaRazrez(twin_.up ? kSectionUp : kSectionDown, s1_.kind == 0, dc_, p, X0_ + C * p,
                        Y0_ + HH_, C, HH_, sSec, sSec, beam_, second ? raw2_ : raw1_,
                        second ? rawM_ : raw0_, second ? raw2s_ : rawM_, n++);
    }
}

void TwoSpanSheet::Draw() {
    Scale();
    Layout();
    Axes();
    // 6. The support centre lines and the node numbers.
    const float mm = gDraw.unitsPerMm;
    const float T1 = static_cast<float>(gDraw.textH1);
    const float limit = static_cast<float>(HH_ - gDraw.textH1);
    // The same expression as in BubbleBand, so that the centre lines end where the bubbles begin;
    // change the two together.
    const float yA = std::min(yT_ + Band() + (twin_.up ? 6.2f * T1 : 36 * mm), limit);
    const float lineTop = twin_.up ? yT_ - 2.5f * T1 : yT_ - 20 * mm;
    CentreLines(lineTop, yA);
    if (gDoc.showUzel == 1) {
        FontScope font(dc_, gDraw.textH1);
        SetTextAnchor(dc_, TextAnchor::BaselineCentre);
        const float y = twin_.up ? yT_ - 2.9f * T1 : yT_ - 20 * mm - 0.4f * T1;
        const SupportFields* supports[3] = {&a_, &m_, &b_};
        const int xs[3] = {x0_, x1_, x2_};
        for (int k = 0; k < 3; ++k) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", supports[k]->node);
            DrawTextAt(dc_, xs[k], Y(y), text);
        }
    }
    // 7. The outline; 8. the centre lines again over a bearing wall.
    Outline();
    // The outline has just been drawn over the first centre lines, so they are repeated on top.
    // For a hanging beam they now stop 32 mm under the band instead of 36, within the same cap.
    if (IsBearingWall(a_) || IsBearingWall(m_)) {
        if (!dc_) SetDxfWidth(0.06f);
        const float to = std::min(yT_ + Band() + (twin_.up ? 6.2f * T1 : 32 * mm), limit);
        CentreLines(lineTop, to);
    }
    // 9. The reinforcement in elevation, with the first span's depths in both spans.
    SpanReinforcement g;
    g.top = Y0_;
    g.s = s_;
    g.yTop = yT_;
    g.depth = D_;
    g.extLeft = eL_;
    g.extRight = eR_;
    g.faceLeft = faces_[0];
    g.faceRight = faces_[9];
    // The drawing's ends are the outer faces of the edge supports moved outwards by the
    // continuations. A face at -0.2 m with s_ = 200 and eL_ = 50 puts the left end 90 units before
    // x0_.
    g.xl = x0_ + static_cast<int>(faces_[0] * s_ - eL_);
    g.xr = x2_ + static_cast<int>(faces_[9] * s_ + eR_);
    g.runOnEnd = x1_ + static_cast<int>(faces_[4] * s_ + eR_);
    // The first pass leaves out the middle support, which the second pass draws through
    // kMiddlePart, so its bars and cages are not drawn twice.
    g.parts = kLeftSupportPart | kSpanCagePart | kMeshPart;
    g.X0 = x0_;
    g.X1 = x1_;
    // The labels of the sheet (the cut marks, the values of the chains, the callouts, the
    // sections' titles and the notes) are placed once every line of the elevation and the
    // sections is drawn.
    DeferredLabels labels(dc_);
    DrawSpanReinforcement(twin_, dc_, g, raw1_, raw0_, rawM_, beam_, nodes_, beams_);
    // Reuses the same geometry: the scale, the band and the drawing's ends stay, and just the
    // parts and the nodes change. The middle support also needs the second span's length and the
    // support after it, so both are set before the call.
    g.parts = kRightSupportPart | kSpanCagePart | kMeshPart | kMiddlePart;
    g.X0 = x1_;
    g.X1 = x2_;
    g.nextLength = s2_.L;
    g.next = &raw2s_;
    DrawSpanReinforcement(twin_, dc_, g, raw1_, rawM_, raw2s_, beam_, nodes_, beams_);
    // 10. Cut marks.
    CutMarks();
    // 12. The dimension chains and callouts of each span. The second span's pass reads its
    // faces from element [4] on, so that its mid-span shift is element [11].
    const ElevationTwin& elevation = twin_.up ? kElevationUp : kElevationDown;
    const PlanRecords plan = WindowPlanRecords();
    int first[2], second[2];
    TwoSpanCalloutFlags(s1_.L, s2_.L, first, second);
    DimsArgs dims = Dims(x0_, x1_);
    dims.faces = faces_;
    dims.depths = levels_;
    dims.beam = &beam_;
    dims.nodes = nodes_;
    dims.nodeCount = plan.uzelCount;
    dims.beams = beams_;
    dims.beamCount = plan.balkaCount;
    dims.leftCallouts = first[0];
    dims.rightCallouts = first[1];
    DrawBalkaDims(elevation, dc_, dims, raw1_, raw0_, rawM_);
    dims.xL = x1_;
    dims.xR = x2_;
    dims.faces = faces_ + 4;
    dims.leftCallouts = second[0];
    dims.rightCallouts = second[1];
    DrawBalkaDims(elevation, dc_, dims, raw2_, rawM_, raw2s_);
    // 11. The notes; 13. the sections.
    Notes();
    Sections();
}

}  // namespace

// Fills the caller's array without checking its size. At most nine lines result under either
// layout, so kMaxNoteLines leaves room; raise it if further notes would go past twelve.
void TwoSpanNoteLayout(const TwoSpanNotes& which, bool up, bool leftBound, TwoSpanNoteLine* lines,
                       int* count) {
    // The lines in reading order; one layout stacks them up to the box bottom inside the box, the
    // other runs them down from two lines below it, so that no two lines share a place.
    int ids[kMaxNoteLines];
    int n = 0;
    ids[n++] = 11533;
    if (which.joint) {
        ids[n++] = 11522;
        ids[n++] = 11523;
    }
    if (which.slab && !up) {
        // The binding side selects other strings for the same note, and their number differs: the
        // slab note takes two lines when bound on the left and one otherwise, the shift note two
        // against three.
        if (leftBound) {
            ids[n++] = 11526;
            ids[n++] = 11527;
        } else {
            ids[n++] = 11534;
        }
    }
    if (which.sideBars) {
        ids[n++] = 11535;
        ids[n++] = 11536;
    }
    if (which.shift) {
        if (leftBound) {
            ids[n++] = 11528;
            ids[n++] = 11529;
        } else {
            ids[n++] = 11530;
            ids[n++] = 11531;
            ids[n++] = 11532;
        }
    }
    for (int i = 0; i < n; ++i) {
        lines[i].id = ids[i];
        // With three lines the left-bound layout gives -2, -1 and 0, the last one on the box
        // bottom; the other gives 2, 3 and 4 below it.
        lines[i].offset = leftBound ? i - (n - 1) : 2 + i;
    }
    *count = n;
}

void DrawBalkaTwoSpans(const BeamTwin& twin, Dc* dc, int X0, int Y0, int HH, int W, int H,
                       const BEAMSPAN& span1, const BEAMSPAN& span2, const BEAMSUPPORT& sup0,
                       const BEAMSUPPORT& sup1, const BEAMSUPPORT& sup2, const BALKAARM& beam,
                       const PLANUZEL* nodes, const PLANBALKA* beams, int flag) {
    TwoSpanSheet sheet(twin, dc, X0, Y0, HH, W, H, span1, span2, sup0, sup1, sup2, beam, nodes,
                       beams, flag);
    sheet.Draw();
}

void DrawBalkaTwoSpansBeamDown(Dc* dc, int X0, int Y0, int HH, int W, int H, const BEAMSPAN& span1,
                               const BEAMSPAN& span2, const BEAMSUPPORT& sup0,
                               const BEAMSUPPORT& sup1, const BEAMSUPPORT& sup2,
                               const BALKAARM& beam, const PLANUZEL* nodes, const PLANBALKA* beams,
                               int flag) {
    // The twin is a constant with static lifetime, so the reference the sheet keeps stays valid
    // throughout.
    DrawBalkaTwoSpans(kBeamDown, dc, X0, Y0, HH, W, H, span1, span2, sup0, sup1, sup2, beam, nodes,
                      beams, flag);
}

void DrawBalkaTwoSpansBeamUp(Dc* dc, int X0, int Y0, int HH, int W, int H, const BEAMSPAN& span1,
                             const BEAMSPAN& span2, const BEAMSUPPORT& sup0,
                             const BEAMSUPPORT& sup1, const BEAMSUPPORT& sup2, const BALKAARM& beam,
                             const PLANUZEL* nodes, const PLANBALKA* beams, int flag) {
    DrawBalkaTwoSpans(kBeamUp, dc, X0, Y0, HH, W, H, span1, span2, sup0, sup1, sup2, beam, nodes,
                      beams, flag);
}
