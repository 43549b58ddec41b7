// The one-span beam sheet.
#include "documents/beams/span_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// Drawing scale denominators from the largest picture to the smallest. ElevationScaleN takes the
// first that fits and falls back on the last, so the list must stay in ascending order and must
// not be empty.
constexpr int kScales[] = {10, 20, 25, 50, 75, 100, 200, 500};
constexpr float kPi = 3.141593f;

LineStyle BarLine() { return {&gDraw.pens.pen2, &gDraw.pens.pen6, 0.4f, LT_CONTINUOUS}; }
LineStyle DashedSheetLine() { return {&gDraw.pens.penDot, &gDraw.pens.penDash, 0.06f, LT_DASHED}; }

// The drawing of one span sheet: the derived quantities of the span and its two supports, and the
// steps of the sheet in their order.
class SpanSheet {
public:
    // The records are kept by reference and the plan arrays by pointer, so they must outlive the
    // sheet. The decoded copies sp_, A_ and B_ serve the arithmetic here, while the raw records
    // are handed on to the elevation, dimension and section routines.
    SpanSheet(const BeamTwin& twin, Dc* dc, int left, int top, int halfH, int W, int H,
              const BEAMSPAN& span, const BEAMSUPPORT& supA, const BEAMSUPPORT& supB,
              const BALKAARM& beam, const PLANUZEL* nodes, const PLANBALKA* beams, int dirFlag)
        : twin_(twin),
          dc_(dc),
          left_(left),
          top_(top),
          halfH_(halfH),
          W_(W),
          H_(H),
          rawSpan_(span),
          rawA_(supA),
          rawB_(supB),
          beam_(beam),
          nodes_(nodes),
          beams_(beams),
          dirFlag_(dirFlag) {
        sp_ = ReadSpanFields(span);
        A_ = ReadSupportFields(supA);
        B_ = ReadSupportFields(supB);
        // The counts come from the window's plan records but the arrays come from the caller. Both
        // must describe the same plan, because Meshes runs through nodes_ and beams_ up to these
        // counts.
        const PlanRecords plan = WindowPlanRecords();
        nodeCount_ = plan.uzelCount;
        beamCount_ = plan.balkaCount;
    }

    // Draws the complete one-span sheet. It needs the box passed to the constructor, whereas
    // DrawReinforcement ignores that box and takes its geometry from its argument.
    void Draw();
    // One span of a two-span elevation: the parts asked for, on the geometry of that sheet.
    void DrawReinforcement(const SpanReinforcement& g);

private:
    // Lengths in mm to device units, positions from the support axes, depths below the top face.
    float Px(float mm) const { return mm * s_ / 1000; }
    // The offset is cut to an integer before the axis is added, so positions on both sides round
    // towards the axis. At s_ = 40, offsets of 455 and -455 mm give 18.2 and -18.2, hence 18 units
    // to either side.
    int Ax(float x) const { return X0_ + static_cast<int>(Px(x)); }
    int Bx(float x) const { return X1_ + static_cast<int>(Px(x)); }
    // Converts a depth to a level below top_. With twin_.up the beam stands on the lower line Yb_,
    // otherwise it hangs from Y0_. For h = 400 and z = 100, the first lies Px(300) above Yb_ and
    // the second Px(100) below Y0_, so beams shallower than D_ line up at the bottom or at the
    // top.
    float Base(float z) const { return twin_.up ? Yb_ - Px(sp_.h - z) : Y0_ + Px(z); }
    // `shift` is in device units, not mm, and positive values move down. It is added before the
    // truncation so that a sloping line cut at the drawing's edge is rounded once.
    int Z(float z, float shift = 0) const { return top_ + static_cast<int>(Base(z) + shift); }
    float Ref() const { return twin_.up ? ref_ : Y0_; }

    void Scale();
    void Placement();
    void Axes();
    void Outline();
    void SpanCages();
    void BottomBars();
    void TopBars();
    void Meshes();
    void TwoSpanLeftCages();
    // The top bars and, for kind 1, the outlines of the cages of an intermediate left support,
    // the first cage ending at end1 and the second at end2.
    void LeftCageBars(int end1, int end2, bool runOn);
    // Selects the line style on each call because Dashed and Bar are mixed freely and each leaves
    // its own style behind. The abscissas are device units, the depths are mm.
    void Bar(int x1, float z1, int x2, float z2) const {
        UseLineStyle(dc_, BarLine());
        DrawLineThick(dc_, x1, Z(z1), x2, Z(z2));
    }
    void Dashed(int x1, int y1, int x2, int y2) const {
        UseLineStyle(dc_, DashedSheetLine());
        DrawLine(dc_, x1, y1, x2, y2);
    }
    void MiddleBars();
    void MiddleCages();
    void CutMarks();
    void Notes();
    void Sections();
    void AxisLines(int yFrom, int yTo);
    // The axis bubbles of the sheet in drawing order: the axis, its abscissa and whether it lies
    // between the supports (with a line of its own).
    struct Bubble {
        // Index into the names and coordinates of the axes that cross the beam: the vertical ones
        // for a beam along x, the horizontal ones otherwise.
        int axis;
        int x;
        bool between;
    };
    std::vector<Bubble> Bubbles() const;
    // The dimension chains' arguments of step 11.
    DimsArgs Dims() const;
    // A hook of radius 18 mm at a bar end at depth z: the arc from `start` to `end` degrees about
    // (x, z - 18) and its tail at z - 36 to x + tail.
    void Hook(int x, float z, float start, float end, float tailX) const;

    const BeamTwin& twin_;
    Dc* dc_;
    int left_, top_, halfH_, W_, H_;
    const BEAMSPAN& rawSpan_;
    const BEAMSUPPORT& rawA_;
    const BEAMSUPPORT& rawB_;
    const BALKAARM& beam_;
    const PLANUZEL* nodes_;
    const PLANBALKA* beams_;
    int nodeCount_ = 0, beamCount_ = 0;
    int dirFlag_;
    // Decoded once in the constructor. Lengths and sizes in them are used as mm, but the supports'
    // `coord` is in metres, hence the factor 1000 in Meshes.
    SpanFields sp_;
    SupportFields A_, B_;
    // sA_, sB_, D_ and t_ are in mm. s_ is device units per metre and U_ is a device length, so U_
    // must not go through Px.
    float sA_ = 0, sB_ = 0, D_ = 0, s_ = 0, U_ = 0, t_ = 0;
    // Distance in mm from each support axis to the support's outer face, the one turned away from
    // the span.
    float oA_ = 0, oB_ = 0;
    int X0_ = 0, X1_ = 0;
    // Vertical levels in device units counted from top_, not from the sheet's origin. Z adds top_
    // itself; code that uses these directly has to add it.
    float Y0_ = 0, ref_ = 0, Yb_ = 0;
    // Lengths in device units of the neighbouring spans' stubs. They stay 0 at end supports on the
    // one-span sheet.
    float stubL_ = 0, stubR_ = 0;
    // Outer ends of the drawn beam. They depend on the faces in outA_, so Draw can set them only
    // after the first Outline, and the cage steps need them.
    int xl_ = 0, xr_ = 0;
    float yTop_ = 0, yBot_ = 0, yMid_ = 0;
    bool hook_ = false;
    // Face positions in metres, to be multiplied by s_: [0] from the left axis, [4] from the right
    // axis, [7] as the shift of the middle cut. Outline fills them on the one-span sheet;
    // DrawReinforcement sets [0] and [4] itself.
    float outA_[12] = {};
    // Depths in metres handed to the dimension chains. Element 2 is written by SpanCages, so that
    // step must come before the chains are drawn.
    float outB_[6] = {};
    // The default suits the one-span sheet, where both supports, the span cage and the meshes are
    // drawn in one pass. DrawReinforcement replaces it, so that a support shared by two spans need
    // not be drawn twice.
    unsigned parts_ = kLeftSupportPart | kRightSupportPart | kSpanCagePart | kMeshPart;
    bool twoSpan_ = false;
    int runOnEnd_ = 0;      // two spans: where the left support's cages run on to
    float nextLength_ = 0;  // two spans: the length of the span after the middle support
    SupportFields next_;    // two spans: the support after the middle one
    // The boxes of the section-cut marks drawn, over and under the beam (from the box's top).
};

// Chooses the depth and the scale. Px and everything built on it give 0 until s_ is set here, so
// this runs before Placement.
void SpanSheet::Scale() {
    sA_ = SupportSize(A_);
    sB_ = SupportSize(B_);
    // 1.1 The drawing depth.
    const float hb = std::max(A_.crossDepth, B_.crossDepth);
    // The crossing beams at the supports decide the depth when there are any. Without them the
    // greatest depth of the plan is taken, and in both cases the depth is at least the beam's own
    // h.
    if (A_.crossDepth >= 0.0001f || B_.crossDepth >= 0.0001f) {
        D_ = std::max(sp_.h, hb);
    } else {
        D_ = std::max(gDraw.plan.depthMax, sp_.h);
    }
    // 1.2, 1.3 The reserve factor and the scale.
    const float lengths[2] = {sp_.L, sp_.L};
    const float sizes[2] = {sA_, sB_};
    // Reserves room for supports and stubs. With L = 6000 and two supports of 400 the ratio is 15,
    // the factor is 3, and the length to fit is 6000 + 3 * 800 = 8400 mm.
    const float k = ReserveFactor(lengths, sizes, 2);
    const int N = ElevationScaleN(W_, halfH_, sp_.L + k * (sA_ + sB_), D_);
    // Device units per metre at scale 1:N. With 4 units per mm and N = 50 this is 80, so a span of
    // 6000 mm takes 480 units.
    s_ = 1000 * gDraw.unitsPerMm / N;
}

// Turns the scale into positions inside the box. It uses s_, D_, sA_ and sB_ from Scale. The
// support faces it works with come from the records, not from outA_, which is still empty at this
// point.
void SpanSheet::Placement() {
    // The span is truncated once and X1_ is derived from X0_ by that same length, so the distance
    // between the axes is the same wherever it is used.
    const int Lpx = static_cast<int>(Px(sp_.L));
    X0_ = left_ + (W_ - Lpx) / 2;
    X1_ = X0_ + Lpx;
    // Places the top at a third of the upper half, raised by a tenth of the depth so that deep
    // beams leave room for the chains below.
    Y0_ = static_cast<float>(halfH_ / 3) - 0.1f * Px(D_);
    ref_ = Y0_;
    Yb_ = ref_ + Px(D_);
    U_ = (gFormat == 2 ? 8 : 5) * gDraw.unitsPerMm;
    t_ = TopBarDepth(sp_.h, sp_.aBottom, sp_.aTop);
    hook_ = std::strcmp(sp_.classText, "A-I") == 0;
    // The column's size and offset win over the support's own when there is a column. A positive
    // offset brings the left outer face nearer to its axis and takes the right one farther away:
    // for w = 400 and e = 50, oA_ is 150 and oB_ is 250.
    const auto outer = [](const SupportFields& s, float sign) {
        const float w = s.colSize > 0 ? s.colSize : s.width;
        const float e = s.colSize > 0 ? s.colOffset : s.offset;
        return w / 2 + sign * e;
    };
    oA_ = outer(A_, -1);
    oB_ = outer(B_, 1);
    // 2.3 Stubs of the neighbouring spans at intermediate supports.
    const float T1 = static_cast<float>(gDraw.textH1);
    // Length of a stub within `room` device units. The reach of the support bar is taken if a text
    // height still remains beside it, else two text heights, else the room less half a text
    // height. With a text height of 10 and room 50, a reach of 30 gives 30 and a reach of 45 gives
    // 20; with room 18 the result is 13.
    const auto stub = [&](float room, float reach) {
        if (reach > 0 && Px(reach) + T1 < room) return Px(reach);
        if (2 * T1 < room) return 2 * T1;
        return room - static_cast<float>(gDraw.textH1 / 2);
    };
    if (A_.position == 2) {
        // Room between the box's left edge and the support's left face; the face is half the size
        // from the axis, corrected by the offset of the support's centre.
        const float room = static_cast<float>(X0_ - left_) - Px(sA_ / 2 - SupportCentreOffset(A_));
        stubL_ = stub(room, A_.barLeft);
    }
    if (B_.position == 2) {
        const float room =
            static_cast<float>(left_ + W_ - X1_) - Px(sB_ / 2 + SupportCentreOffset(B_));
        stubR_ = stub(room, B_.barRight);
    }
    // 2.5 Axis levels.
    const float limit = static_cast<float>(halfH_ - gDraw.textH1);
    // Both twins keep the lower ends of the axes above the limit, one text height short of the
    // lower half of the sheet, where the sections are drawn.
    if (twin_.up) {
        yTop_ = ref_ - 2.5f * T1;
        yBot_ = std::min(ref_ + Px(D_) + 6.2f * T1, limit);
        yMid_ = yTop_;
    } else {
        yTop_ = Y0_ - 2.5f * U_;
        yBot_ = std::min(Px(D_) + Y0_ + 4.4f * U_, limit);
        yMid_ = Y0_ - 3 * T1;
    }
}

// Takes absolute levels, with top_ already added, unlike the yTop_ and yBot_ members.
void SpanSheet::AxisLines(int yFrom, int yTo) {
    UseLineStyle(dc_, AxisLine());
    DrawLine(dc_, X0_, yFrom, X0_, yTo);
    DrawLine(dc_, X1_, yFrom, X1_, yTo);
}

// Lists the axes to mark without drawing anything. The result is empty when axes are switched off
// or when neither direction has more than one axis.
std::vector<SpanSheet::Bubble> SpanSheet::Bubbles() const {
    std::vector<Bubble> out;
    const OSI& osi = gOsi;
    const bool axesShown = gDoc.axesThrough == 1 || gDoc.axesContour == 1;
    if (!axesShown || (osi.hCount <= 1 && osi.vCount <= 1)) return out;
    const bool alongX = sp_.alongY == 0;
    // The cap keeps the index inside the fixed coordinate and name arrays even if the stored count
    // is larger.
    const int count = std::min<int>(alongX ? osi.vCount : osi.hCount, kMaxAxes);
    for (int i = 0; i < count; ++i) {
        const float p = alongX ? osi.vCoords[i] : osi.hCoords[i];
        // Axis and support coordinates are floats in metres, so they are matched within 0.1 mm
        // instead of for equality.
        if (std::fabs(A_.coord - p) < 0.0001f) out.push_back({i, X0_, false});
        if (std::fabs(B_.coord - p) < 0.0001f) out.push_back({i, X1_, false});
        // Between the supports, and not at either: an axis within the tolerance of a support
        // has its bubble there, once.
        if (p - A_.coord >= 0.0001f && B_.coord - p >= 0.0001f)
            out.push_back({i, X0_ + static_cast<int>(std::fabs(p - A_.coord) * s_), true});
    }
    return out;
}

// Draws bubbles, axis lines and node numbers. It must follow Placement, which sets the levels, but
// it does not need the outline.
void SpanSheet::Axes() {
    SetDxfLayer(LAYER_AXIS);
    // A null dc_ means DXF output, where line type, width and text alignment are carried in the
    // shared drawing state. On a device context a pen is selected instead.
    if (!dc_) {
        gDraw.lineType = LT_CONTINUOUS;
        SetDxfWidth(0.06f);
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    } else {
        dc_->SelectPen(gDraw.pens.pen1);
    }
    const int yBot = top_ + static_cast<int>(yBot_);
    // 3.1, 3.2 The bubbles of the axes crossing the beam.
    const OSI& osi = gOsi;
    if ((gDoc.axesThrough == 1 || gDoc.axesContour == 1) && (osi.hCount > 1 || osi.vCount > 1)) {
        FontScope font(dc_, gDraw.textH4);
        SetTextAnchor(dc_, TextAnchor::BaselineCentre);
        const bool alongX = sp_.alongY == 0;
        const int mm = static_cast<int>(gDraw.unitsPerMm);
        for (const Bubble& b : Bubbles()) {
            // The precision limits the copy to 16 characters plus the terminator, so a name that
            // fills its field without a terminator is not read beyond 16 characters.
            char name[17];
            std::snprintf(name, sizeof name, "%.16s",
                          alongX ? osi.vNames[b.axis] : osi.hNames[b.axis]);
            // An axis at a support gets its line from AxisLines further down, so only those in
            // between are drawn here, starting at the lower level yMid_.
            if (b.between) {
                UseLineStyle(dc_, AxisLine());
                DrawLine(dc_, b.x, top_ + static_cast<int>(yMid_), b.x, yBot);
            }
            UseLineStyle(dc_, ThinSheetLine());
            const int below = b.between && !alongX && !twin_.up ? gDraw.textH4 : 4 * mm;
            DrawTextAt(dc_, b.x, yBot + below, name);
            // The centre lies 3 mm below the end of the axis with a radius of 3 mm, so the circle
            // just touches the line. The name's baseline is normally 4 mm down, a little below the
            // centre, which makes the text look centred.
            DrawCircle(dc_, static_cast<float>(b.x), static_cast<float>(yBot + 3 * mm), 0, 360,
                       3.0f * gDraw.unitsPerMm);
        }
    }
    // 3.3 The support axes and the node numbers.
    AxisLines(top_ + static_cast<int>(yTop_), yBot);
    if (gDoc.showUzel == 1) {
        FontScope font(dc_, gDraw.textH1);
        SetTextAnchor(dc_, TextAnchor::BaselineCentre);
        char text[16];
        const int y = top_ + static_cast<int>(yTop_ - 0.4f * gDraw.textH1);
        std::snprintf(text, sizeof text, "%d", A_.node);
        DrawTextAt(dc_, X0_, y, text);
        std::snprintf(text, sizeof text, "%d", B_.node);
        DrawTextAt(dc_, X1_, y, text);
    }
}

// Besides drawing, passes outA_ and outB_ to be filled with the faces and depths the later steps
// read. Both axes get the same scale s_, so the elevation is not distorted.
void SpanSheet::Outline() {
    if (twin_.up) {
        DrawBalkaElevationBeamUp(dc_, top_, X0_, X1_, s_, s_, outA_, outB_, ref_, Yb_, stubL_,
                                 stubR_, rawSpan_, rawA_, rawB_, beam_, nodes_, beams_,
                                 gDraw.textH1, dirFlag_);
    } else {
        DrawBalkaElevationBeamDown(dc_, top_, X0_, X1_, s_, s_, outA_, outB_, D_, Y0_, stubL_,
                                   stubR_, rawSpan_, rawA_, rawB_, beam_, nodes_, beams_,
                                   gDraw.textH1, dirFlag_);
    }
}

// Draws the cage of this span as a closed rectangle and those of the neighbours as rectangles open
// towards the drawing's ends. Needs xl_ and xr_.
void SpanSheet::SpanCages() {
    if ((parts_ & kSpanCagePart) == 0) return;
    SetDxfLayer(LAYER_KARKAS);
    UseLineStyle(dc_, BarLine());
    const float zb = sp_.h - sp_.aBottom;
    // 5.1 The span cage.
    const int xa = Ax(A_.spanCageRight), xb = Bx(-B_.spanCageLeft);
    DrawLineThick(dc_, xa, Z(t_), xb, Z(t_));
    DrawLineThick(dc_, xa, Z(t_), xa, Z(zb));
    DrawLineThick(dc_, xa, Z(zb), xb, Z(zb));
    DrawLineThick(dc_, xb, Z(zb), xb, Z(t_));
    // 5.2, 5.3 The cages of the neighbouring spans.
    if ((parts_ & kLeftSupportPart) != 0 && A_.position == 2) {
        const int x = Ax(-A_.spanCageLeft);
        DrawLineThick(dc_, xl_, Z(t_), x, Z(t_));
        // When both bars fall on one depth the upright would have no length, so it is left out.
        if (t_ != zb) DrawLineThick(dc_, x, Z(t_), x, Z(zb));
        DrawLineThick(dc_, x, Z(zb), xl_, Z(zb));
    }
    if ((parts_ & kRightSupportPart) != 0 && B_.position == 2) {
        const int x = Bx(B_.spanCageRight);
        DrawLineThick(dc_, x, Z(t_), xr_, Z(t_));
        if (t_ != zb) DrawLineThick(dc_, x, Z(t_), x, Z(zb));
        DrawLineThick(dc_, x, Z(zb), xr_, Z(zb));
    }
    // 5.4 The depth of the span cage's bottom bar for the dimensions.
    outB_[2] = (sp_.h - sp_.aBottom) / 1000;
}

// Does nothing unless the steel class calls for hooks, so callers need not test it. `tailX` is
// already a device abscissa. For a bar at z = 540 the arc is centred at 522 and the tail lies at
// 504, since the hook turns upwards.
void SpanSheet::Hook(int x, float z, float start, float end, float tailX) const {
    if (!hook_) return;
    DrawArc(dc_, static_cast<float>(x), static_cast<float>(Z(z - 18)), start, end, Px(18));
    DrawLineThick(dc_, x, Z(z - 36), static_cast<int>(tailX), Z(z - 36));
}

// Draws the separate bottom bars at the supports, for kind 0 only. A bar that is too long for an
// end support is bent down near the outer face, so that its drawn length still matches the one in
// the record.
void SpanSheet::BottomBars() {
    if (sp_.kind != 0) return;
    SetDxfLayer(LAYER_DETAIL);
    UseLineStyle(dc_, BarLine());
    const float a = sp_.aBottom;
    // One cover distance above the cage's bottom bar, which lies at h - a, so that the two lines
    // stay apart.
    const float zb = sp_.h - 2 * a;
    const bool leftPart = (parts_ & kLeftSupportPart) != 0;
    const bool rightPart = (parts_ & kRightSupportPart) != 0;
    // 6.1 The anchorage bar at a first support.
    if (leftPart && A_.position == 1 && !IsFreeEnd(A_) && !IsBearingWall(A_)) {
        // ebR is the part reaching into the span and lbR the whole length, so lbR - ebR is what
        // remains beyond the axis.
        const float ebR = A_.barRight, lbR = A_.detailLen2, d = A_.dDetail;
        Hook(Ax(ebR), zb, 270, 90, static_cast<float>(Ax(ebR - 54)));
        const float r = lbR - ebR;
        // Space from the axis to the outer face less the cover a. The remainder of the bar must
        // fit in it to stay straight.
        const float room = oA_ - a;
        if (r <= room) {
            DrawLineThick(dc_, Ax(ebR - lbR), Z(zb), Ax(ebR), Z(zb));
            Hook(Ax(ebR - lbR), zb, 90, 270, static_cast<float>(Ax(ebR - lbR + 54)));
        } else if (d < 20) {
            // The length that did not fit becomes the leg. With lbR = 900, ebR = 400, oA_ = 300
            // and a = 30, the remainder is 500, the room 270 and the leg 230.
            const float g = lbR - ebR - oA_ + a;
            const int x = Ax(-(oA_ - a));
            DrawLineThick(dc_, x, Z(zb), Ax(ebR), Z(zb));
            DrawLineThick(dc_, x, Z(zb), x, Z(zb + g));
            if (hook_) {
                DrawArc(dc_, static_cast<float>(Ax(-(oA_ - a - 18))), static_cast<float>(Z(zb + g)),
                        180, 360, Px(18));
                // The hook's tail is 54 mm long and runs back up along the leg, so it is drawn
                // only beside a leg longer than that.
                if (g > 54)
                    DrawLineThick(dc_, Ax(-(oA_ - a - 36)), Z(zb + g), Ax(-(oA_ - a - 36)),
                                  Z(zb + g - 54));
            }
        } else {
            // Bars of 20 mm and more are bent on a radius of five diameters instead of a sharp
            // corner, so the straight part stops one radius short of the cover line.
            const float rb = 5 * d;
            DrawLineThick(dc_, Ax(-(oA_ - a - rb)), Z(zb), Ax(ebR), Z(zb));
            DrawArc(dc_, static_cast<float>(Ax(-(oA_ - a - rb))), static_cast<float>(Z(zb + rb)),
                    90, 180, Px(rb));
            // The leg left after the bend: the quarter arc uses up pi * rb / 2 of the bar but
            // covers rb horizontally. In the example above with d = 25, rb is 125 and the arc 196,
            // so g = 230 + 125 - 196 = 159.
            float g = lbR - ebR - oA_ + a + rb - kPi * rb / 2;
            if (g > 0) {
                DrawLineThick(dc_, Ax(-(oA_ - a)), Z(zb + rb), Ax(-(oA_ - a)), Z(zb + rb + g));
                if (hook_)
                    DrawLineThick(dc_, Ax(-(oA_ - a - 36)), Z(zb + rb + g), Ax(-(oA_ - a - 36)),
                                  Z(zb + rb + g - 54));
            } else {
                // The arc alone has used up the bar. A zero leg makes the hook below start right
                // at the end of the arc.
                g = 0;
            }
            if (hook_)
                DrawArc(dc_, static_cast<float>(Ax(-(oA_ - a - 18))),
                        static_cast<float>(Z(zb + rb + g)), 180, 360, Px(18));
        }
    }
    // 6.2 The bar over an intermediate support at the left.
    if (leftPart && A_.position == 2) {
        const float ebR = A_.barRight, ebL = A_.barLeft;
        DrawLineThick(dc_, X0_, Z(zb), Ax(ebR), Z(zb));
        Hook(Ax(ebR), zb, 270, 90, static_cast<float>(Ax(ebR - 54)));
        // The far end is hooked only if it lies within the drawn stub. Otherwise the bar is cut at
        // the end of the drawing, and a hook there would show an end that does not exist.
        if (stubL_ + Px(oA_) >= Px(ebL))
            Hook(Ax(-ebL), zb, 90, 270, static_cast<float>(Ax(-(ebL - 54))));
        // The shorter of the bar's reach and the drawn length, so the line does not run past the
        // stub.
        DrawLineThick(dc_, X0_ - static_cast<int>(std::min(Px(ebL), stubL_ + Px(oA_))), Z(zb), X0_,
                      Z(zb));
    }
    // 6.3 The same at an intermediate support at the right.
    if (rightPart && B_.position == 2) {
        const float ebR = B_.barRight, ebL = B_.barLeft;
        DrawLineThick(dc_, Bx(-ebL), Z(zb), X1_, Z(zb));
        Hook(Bx(-ebL), zb, 90, 270, static_cast<float>(Bx(-(ebL - 54))));
        if (stubR_ + Px(oB_) >= Px(ebR))
            Hook(Bx(ebR), zb, 270, 90, static_cast<float>(Bx(ebR - 54)));
        // Here the outer side is the right one, so barRight is the reach to be cut and oB_ and
        // stubR_ take the place of oA_ and stubL_.
        DrawLineThick(dc_, X1_, Z(zb), X1_ + static_cast<int>(std::min(Px(ebR), stubR_ + Px(oB_))),
                      Z(zb));
    }
    // 6.4 The anchorage bar at a last support.
    if (rightPart && B_.position == 3 && !IsFreeEnd(B_) && !IsBearingWall(B_)) {
        // Mirror of the first support: barLeft reaches into the span and detailLen1 is the whole
        // length. Changes to the bending rule have to be made in both branches.
        const float ebL = B_.barLeft, lbL = B_.detailLen1, d = B_.dDetail;
        Hook(Bx(-ebL), zb, 90, 270, static_cast<float>(Bx(-(ebL - 54))));
        const float r = lbL - ebL;
        const float room = oB_ - a;
        if (r <= room) {
            DrawLineThick(dc_, Bx(-ebL), Z(zb), Bx(lbL - ebL), Z(zb));
            Hook(Bx(lbL - ebL), zb, 270, 90, static_cast<float>(Bx(lbL - ebL - 54)));
        } else if (d < 20) {
            const float g = lbL - ebL - oB_ + a;
            const int x = Bx(oB_ - a);
            DrawLineThick(dc_, Bx(-ebL), Z(zb), x, Z(zb));
            DrawLineThick(dc_, x, Z(zb), x, Z(zb + g));
            if (hook_) {
                DrawArc(dc_, static_cast<float>(Bx(oB_ - a - 18)), static_cast<float>(Z(zb + g)),
                        180, 360, Px(18));
                if (g > 54)
                    DrawLineThick(dc_, Bx(oB_ - a - 36), Z(zb + g), Bx(oB_ - a - 36),
                                  Z(zb + g - 54));
            }
        } else {
            const float rb = 5 * d;
            DrawLineThick(dc_, Bx(-ebL), Z(zb), Bx(oB_ - a - rb), Z(zb));
            DrawArc(dc_, static_cast<float>(Bx(oB_ - a - rb)), static_cast<float>(Z(zb + rb)), 0,
                    90, Px(rb));
            float g = lbL - ebL - oB_ + a + rb - kPi * rb / 2;
            if (g > 0) {
                DrawLineThick(dc_, Bx(oB_ - a), Z(zb + rb), Bx(oB_ - a), Z(zb + rb + g));
                if (hook_)
                    DrawLineThick(dc_, Bx(oB_ - a - 36), Z(zb + rb + g), Bx(oB_ - a - 36),
                                  Z(zb + rb + g - 54));
            } else {
                g = 0;
            }
            if (hook_)
                DrawArc(dc_, static_cast<float>(Bx(oB_ - a - 18)),
                        static_cast<float>(Z(zb + rb + g)), 180, 360, Px(18));
        }
    }
}

// Draws the upper support reinforcement, as single bars for kind 0 and as closed cages with dashed
// diagonals for kind 1. Needs outA_ and, for intermediate supports, xl_ and xr_.
void SpanSheet::TopBars() {
    SetDxfLayer(LAYER_KARKAS);
    const float a = sp_.aBottom, h = sp_.h;
    // Two levels above the span cage's top bar at t_, so that overlapping bars can be told apart:
    // for t_ = 45 they are 15 and 30 mm.
    const float t3 = t_ / 3, t23 = 2 * t_ / 3;
    // Sets the bar style itself because a dashed diagonal may have been drawn just before.
    const auto arc = [&](int x, float z, float start, float end, float r) {
        UseLineStyle(dc_, BarLine());
        DrawArc(dc_, static_cast<float>(x), static_cast<float>(Z(z)), start, end, Px(r));
    };
    const bool leftPart = (parts_ & kLeftSupportPart) != 0;
    const bool rightPart = (parts_ & kRightSupportPart) != 0;
    // 7.1, 7.2 An end support at the left.
    if (leftPart && A_.position == 1 && A_.cageBars > 0) {
        const float u1L = A_.topLeft, u1R = A_.topRight, dU = A_.dCageBar;
        if (sp_.kind == 0) {
            const float leg = A_.cageLeg;
            // A rounded bend needs both a leg and a bar thicker than 18 mm. With dU = 20 the
            // radius is 100; otherwise it is 0 and the corner is sharp.
            const float rb = leg > 0 && dU > 18 ? 5 * dU : 0;
            if (rb > 0) arc(Ax(-u1L), t3 + rb, 90, 180, rb);
            Bar(Ax(-u1L), t3, Ax(u1R), t3);
            // For kind 0 topLeft ends where the bend begins, so the leg stands rb farther out. For
            // kind 1 topLeft includes the bend and the straight part is shortened by rb instead.
            if (leg > 0 && leg > rb) Bar(Ax(-(u1L + rb)), t3 + rb, Ax(-(u1L + rb)), t3 + leg);
        } else {
            const float leg1 = A_.cageExtra;
            const float q = leg1 > 0 ? A_.cageLeg : A_.cageInset;
            // The cage's outer upright, set back from the support face by the cover and q. With
            // outA_[0] = -0.2 m, a = 30 and q = 20 it lies at -0.15 m, or 12 units left of the
            // axis at s_ = 80.
            const int xf = X0_ + static_cast<int>((outA_[0] + (a + q) / 1000) * s_);
            // The diagonal leans the other way for an upward beam on its own sheet; in a two-span
            // elevation both twins use the second direction.
            if (twin_.up && !twoSpan_) {
                Dashed(Ax(u1R), Z(h - 3 * a), xf, Z(t3));
            } else {
                Dashed(Ax(u1R), Z(t3), xf, Z(h - 3 * a));
            }
            const float rb = leg1 > 0 && dU > 18 ? 5 * dU : 0;
            // Depth at which the leg or, if longer, the bend ends. The hook is attached there, so
            // it stays joined to the bar even when the leg is shorter than the radius.
            const float e = std::max(rb, leg1);
            if (rb > 0) arc(Ax(-(u1L - rb)), t3 + rb, 90, 180, rb);
            Bar(Ax(-(u1L - rb)), t3, Ax(u1R), t3);
            if (leg1 > 0) {
                if (leg1 > rb) Bar(Ax(-u1L), t3 + rb, Ax(-u1L), t3 + leg1);
                if (hook_) {
                    arc(Ax(-(u1L - 18)), t3 + e, 180, 360, 18);
                    if (leg1 - rb > 54) Bar(Ax(-(u1L - 36)), t3 + e, Ax(-(u1L - 36)), t3 + e - 54);
                }
            } else if (hook_) {
                // The hook of a bar without a leg: a half turn down to its tail.
                arc(Ax(-u1L), t3 + 18, 90, 270, 18);
                Bar(Ax(-u1L), t3 + 36, Ax(-(u1L - 54)), t3 + 36);
            }
            Bar(Ax(u1R), t3, Ax(u1R), h - 3 * a);
            Bar(Ax(u1R), h - 3 * a, xf, h - 3 * a);
            UseLineStyle(dc_, BarLine());
            DrawLineThick(dc_, xf, Z(t3), xf, Z(h - 3 * a));
        }
    }
    // 7.3 The cages of an intermediate support at the left.
    if (leftPart && A_.position == 2 && twoSpan_) {
        TwoSpanLeftCages();
    } else if (leftPart && A_.position == 2) {
        const float c1L = A_.cage1Left, c1R = A_.cage1Right, c2L = A_.cage2Left,
                    c2R = A_.cage2Right;
        // The cages run through the whole span when the right support has no cage of its own, is
        // not the last one and neither of its two kind fields is 2. They then end at xr_ without
        // an upright.
        const bool through =
            B_.cageLength < 0.0001f && B_.position != 3 && B_.supportKind != 2 && B_.kindFlag != 2;
        const int end1 = through ? xr_ : Ax(c1R);
        const int end2 = through ? xr_ : Ax(c2R);
        const bool noOwn = A_.cageLength < 0.0001f;
        if (sp_.kind == 1) {
            const float rise = Px(h - 2 * a - t23);
            // Slope of the diagonals as rise over run. With h = 600, a = 30 and t_ = 45 the rise
            // is 600 - 60 - 30 = 510 mm; over a cage of 700 + 800 mm the slope is 0.34, but
            // running through a span of 6000 as well it is only 0.068.
            const float kk = through ? rise / Px(c1L + c1R + sp_.L)
                             : noOwn ? rise / Px(c2R + c1R)
                                     : rise / Px(c1L + c1R);
            // The shifts give the height of a diagonal where the drawing cuts it. If 400 mm of the
            // cage lie beyond the stub and the slope is 0.34, the line has already climbed 136 mm
            // at the cut, hence the minus signs at the left end and the plus signs at the right.
            const float g0 = (Px(c1R) - stubL_) * kk;
            const float g1 = ((noOwn ? Px(c2R) : Px(c1L)) - stubL_) * kk;
            const float g2 = ((noOwn ? Px(c1R) : Px(c2L)) - stubL_) * kk;
            if (through) {
                Dashed(xl_, Z(h - 2 * a, -g1), xr_, Z(t23, g0));
                Dashed(xl_, Z(h - 3 * a, -g1), xr_, Z(t3, g0));
            } else {
                Dashed(xl_, Z(h - 2 * a, -g2), Ax(c2R), Z(t23));
                Dashed(xl_, Z(h - 3 * a, -g1), Ax(c1R), Z(t3));
            }
        }
        LeftCageBars(end1, end2, through);
    }
    // 7.4 The cages of an intermediate support at the right.
    if (rightPart && B_.position == 2 && B_.cageLength >= 0.0001f) {
        const float c1L = B_.cage1Left, c1R = B_.cage1Right, c2L = B_.cage2Left,
                    c2R = B_.cage2Right;
        if (sp_.kind == 1) {
            // Slope from the cage's lower left corner to its upper right one, taken from the
            // second cage and used for both diagonals so that they stay parallel.
            const float kk = Px(h - 2 * a - t23) / Px(c2L + c2R);
            // The right part of the cage is cut at xr_, so the diagonal ends below the top bar by
            // the climb still to come. Without the shift it would appear steeper than it is.
            Dashed(Bx(-c2L), Z(h - 2 * a), xr_, Z(t23, (Px(c2R) - stubR_) * kk));
            Dashed(Bx(-c1L), Z(h - 3 * a), xr_, Z(t3, (Px(c1R) - stubR_) * kk));
        }
        Bar(Bx(-c1L), t3, xr_, t3);
        // The second level stands for a second cage. For kind 1 it is drawn regardless of the
        // count, because the uprights and the diagonal below refer to it.
        if (sp_.kind == 1 || B_.cageCount > 1) Bar(Bx(-c2L), t23, xr_, t23);
        if (sp_.kind == 1) {
            Bar(Bx(-c1L), t3, Bx(-c1L), h - 3 * a);
            Bar(Bx(-c1L), h - 3 * a, xr_, h - 3 * a);
            Bar(Bx(-c2L), t23, Bx(-c2L), h - 2 * a);
            Bar(Bx(-c2L), h - 2 * a, xr_, h - 2 * a);
        }
    }
    // 7.5 An end support at the right.
    if (rightPart && B_.position == 3 && B_.cageBars > 0) {
        // At the right the roles are swapped: topLeft reaches into the span and topRight towards
        // the outer face.
        const float u1L = B_.topLeft, u1R = B_.topRight, dU = B_.dCageBar;
        if (sp_.kind == 0) {
            const float leg = B_.cageLeg;
            const float rb = leg > 0 && dU > 18 ? 5 * dU : 0;
            if (rb > 0) arc(Bx(u1R), t3 + rb, 0, 90, rb);
            Bar(Bx(-u1L), t3, Bx(u1R), t3);
            if (leg > 0 && leg > rb) Bar(Bx(u1R + rb), t3 + rb, Bx(u1R + rb), t3 + leg);
        } else {
            const float leg1 = B_.cageExtra;
            const float q = leg1 > 0 ? B_.cageLeg : B_.cageInset;
            // Counted from the right face in outA_[4], with the cover and q subtracted because the
            // inside of the support now lies to the left.
            const int xf = X1_ + static_cast<int>((outA_[4] - (a + q) / 1000) * s_);
            Dashed(Bx(-u1L), Z(h - 3 * a), xf, Z(t3));
            const float rb = leg1 > 0 && dU > 18 ? 5 * dU : 0;
            const float e = std::max(rb, leg1);
            if (rb > 0) arc(Bx(u1R - rb), t3 + rb, 0, 90, rb);
            Bar(Bx(-u1L), t3, Bx(u1R - rb), t3);
            if (leg1 > 0) {
                if (leg1 > rb) Bar(Bx(u1R), t3 + rb, Bx(u1R), t3 + leg1);
                if (hook_) {
                    arc(Bx(u1R - 18), t3 + e, 180, 360, 18);
                    if (leg1 - rb > 54) Bar(Bx(u1R - 36), t3 + e, Bx(u1R - 36), t3 + e - 54);
                }
            } else if (hook_) {
                arc(Bx(u1R), t3 + 18, 270, 90, 18);
                Bar(Bx(u1R), t3 + 36, Bx(u1R - 54), t3 + 36);
            }
            Bar(Bx(-u1L), t3, Bx(-u1L), h - 3 * a);
            Bar(Bx(-u1L), h - 3 * a, xf, h - 3 * a);
            UseLineStyle(dc_, BarLine());
            DrawLineThick(dc_, xf, Z(t3), xf, Z(h - 3 * a));
        }
    }
}

// Draws a crossed rectangle for the mesh at each inner node of the span where another beam
// crosses. Kind 1 only, and nothing is drawn without meshes or a node list.
void SpanSheet::Meshes() {
    if ((parts_ & kMeshPart) == 0) return;
    if (sp_.kind != 1 || sp_.meshCount <= 0 || !beam_.nodeList) return;
    SetDxfLayer(LAYER_SETKA);
    // Stays -1 if the left support is not in the beam's list, and then no mesh is drawn. For the
    // list 4, 7, 9, 12 with supports 4 and 12 the loop below visits 7 and 9.
    int start = -1;
    for (int k = 0; k < beam_.nodeCount; ++k) {
        if (beam_.nodeList[k] == A_.node) {
            start = k + 1;
            break;
        }
    }
    const float minimum = sp_.alongY == 0 ? gDraw.plan.minX : gDraw.plan.minY;
    for (int k = start; start >= 0 && k < beam_.nodeCount; ++k) {
        const uint16_t node = beam_.nodeList[k];
        if (node == B_.node) break;
        const PLANUZEL* pn = nullptr;
        for (int i = 0; nodes_ && i < nodeCount_ && !pn; ++i)
            if (nodes_[i].number == node) pn = &nodes_[i];
        if (!pn) continue;
        // Plan nodes are stored relative to the plan's minimum, the support coordinates are not.
        // Adding the minimum makes the two comparable.
        const float p = (sp_.alongY == 0 ? pn->x : pn->y) + minimum;
        for (int j = 0; beams_ && j < beamCount_; ++j) {
            const PLANBALKA& cb = beams_[j];
            // A beam counts if it starts or ends at the node and does not run in the same
            // direction as this one.
            if ((cb.startNode != node && cb.endNode != node) || cb.vertical == sp_.alongY) continue;
            const float xm = std::fabs(p - A_.coord) * 1000;
            // The mesh is three pitches wide, centred on the node and moved by the crossing beam's
            // e. For a pitch of 100 and e = 20 it runs from 130 mm left of the node to 170 mm
            // right of it.
            const int x1 = Ax(xm - (1.5f * sp_.meshPitch - cb.e));
            const int x2 = Ax(xm + (1.5f * sp_.meshPitch + cb.e));
            // Drawn at 0.7 of the mesh's height about the middle of the beam's depth, so it is a
            // symbol and not true to scale vertically.
            const int y1 = Z(sp_.h / 2 - 0.35f * sp_.meshHeight);
            const int y2 = Z(sp_.h / 2 + 0.35f * sp_.meshHeight);
            UseLineStyle(dc_, BarLine());
            DrawLineThick(dc_, x1, y1, x2, y1);
            DrawLineThick(dc_, x2, y1, x2, y2);
            DrawLineThick(dc_, x2, y2, x1, y2);
            DrawLineThick(dc_, x1, y2, x1, y1);
            UseLineStyle(dc_, DashedSheetLine());
            DrawLine(dc_, x1, y1, x2, y2);
            DrawLine(dc_, x1, y2, x2, y1);
            // One mesh per node: two beams meeting at the node from both sides would otherwise
            // draw it twice.
            break;
        }
    }
}

void SpanSheet::TwoSpanLeftCages() {
    // The cages of an intermediate support at the drawing's left edge: both diagonals of each
    // kind-1 cage, their slope set by the span alone, running on over a middle support without
    // a cage of its own up to that support's right face.
    const float a = sp_.aBottom, h = sp_.h;
    const float c3 = t_ / 3, c23 = 2 * t_ / 3;
    const float l1 = A_.cage1Left, r1 = A_.cage1Right, l2 = A_.cage2Left, r2 = A_.cage2Right;
    // The same test as for a one-span sheet, but the cages end at runOnEnd_, because xr_ is here
    // the end of the drawing and not of this span.
    const bool runOn =
        B_.cageLength < 0.0001f && B_.position != 3 && B_.supportKind != 2 && B_.kindFlag != 2;
    const int end1 = runOn ? runOnEnd_ : Ax(r1);
    const int end2 = runOn ? runOnEnd_ : Ax(r2);
    if (sp_.kind == 1) {
        const float rise = Px(h - 2 * a - c23);
        const float k = runOn ? rise / Px(l1 + r1 + sp_.L) : rise / Px(l1 + r1);
        // Climb of the diagonals at the left cut, taken off the level of a rising line and added
        // to that of a falling one.
        const float oL1 = (Px(l1) - stubL_) * k, oL2 = (Px(l2) - stubL_) * k;
        const float oR = (Px(r1) - stubL_) * k;
        const bool both = !twin_.up;  // a standing beam shows only the rising diagonals
        // Used below in pairs: for a hanging beam both diagonals make a cross, so a change to one
        // line of a pair needs its counterpart.
        if (runOn) {
            if (both) Dashed(xl_, Z(c23, oL1), end2, Z(h - 2 * a, -oR));
            Dashed(xl_, Z(h - 2 * a, -oL1), end2, Z(c23, oR));
            if (both) Dashed(xl_, Z(c3, oL1), end1, Z(h - 3 * a, -oR));
            Dashed(xl_, Z(h - 3 * a, -oL1), end1, Z(c3, oR));
        } else {
            if (both) Dashed(xl_, Z(c23, oL2), Ax(r2), Z(h - 2 * a));
            Dashed(xl_, Z(h - 2 * a, -oL2), Ax(r2), Z(c23));
            if (both) Dashed(xl_, Z(c3, oL1), Ax(r1), Z(h - 3 * a));
            Dashed(xl_, Z(h - 3 * a, -oL1), Ax(r1), Z(c3));
        }
    }
    LeftCageBars(end1, end2, runOn);
}

// Shared by the one-span and two-span variants, which differ in their diagonals and in where a
// running cage ends. The ends are device abscissas worked out by the caller.
void SpanSheet::LeftCageBars(int end1, int end2, bool runOn) {
    const float a = sp_.aBottom, h = sp_.h;
    const float c3 = t_ / 3, c23 = 2 * t_ / 3;
    if (sp_.kind == 1 || A_.cageCount > 1) Bar(xl_, c23, end2, c23);
    Bar(xl_, c3, end1, c3);
    if (sp_.kind != 1) return;
    // A cage that runs on has no end inside this span, so the lower bars follow the upper ones to
    // the same end and no upright is drawn.
    if (runOn) {
        Bar(xl_, h - 2 * a, end2, h - 2 * a);
        Bar(xl_, h - 3 * a, end1, h - 3 * a);
        return;
    }
    const int x2 = Ax(A_.cage2Right), x1 = Ax(A_.cage1Right);
    Bar(x2, c23, x2, h - 2 * a);
    Bar(xl_, h - 2 * a, x2, h - 2 * a);
    Bar(x1, c3, x1, h - 3 * a);
    Bar(xl_, h - 3 * a, x1, h - 3 * a);
}

// Unlike BottomBars it does not cut the bar to a stub: both neighbouring spans are on the drawing,
// so both ends and both hooks are visible.
void SpanSheet::MiddleBars() {
    // The bottom bar over the middle support (this pass's left support), into both spans.
    if (sp_.kind != 0 || A_.position != 2) return;
    SetDxfLayer(LAYER_DETAIL);
    UseLineStyle(dc_, BarLine());
    const float zb = sp_.h - 2 * sp_.aBottom;
    DrawLineThick(dc_, Ax(-A_.barLeft), Z(zb), X0_, Z(zb));
    DrawLineThick(dc_, X0_, Z(zb), Ax(A_.barRight), Z(zb));
    Hook(Ax(-A_.barLeft), zb, 90, 270, static_cast<float>(Ax(-(A_.barLeft - 54))));
    Hook(Ax(A_.barRight), zb, 270, 90, static_cast<float>(Ax(A_.barRight - 54)));
}

// Draws whole cages over the middle support, so they are closed at the left by uprights and at the
// right unless they run on.
void SpanSheet::MiddleCages() {
    // The cages of the middle support (this pass's left support); they run on to the drawing's
    // right end when the next support has no cage of its own.
    if (A_.position != 2 || A_.cageLength < 0.0001f) return;
    SetDxfLayer(LAYER_KARKAS);
    const float a = sp_.aBottom, h = sp_.h;
    const float c3 = t_ / 3, c23 = 2 * t_ / 3;
    const float l1 = A_.cage1Left, r1 = A_.cage1Right, l2 = A_.cage2Left, r2 = A_.cage2Right;
    // next_ belongs to the support after the middle one and is filled from the geometry passed in;
    // it is not B_.
    const bool runOn = next_.cageLength < 0.0001f;
    const int end1 = runOn ? xr_ : Ax(r1), end2 = runOn ? xr_ : Ax(r2);
    if (sp_.kind == 1) {
        if (runOn) {
            // The run goes from the cage's left end over the following span to the end of the cage
            // length at the next support. With 700 + 6000 + 800 mm and a rise of 510 the slope is
            // 0.068.
            const float k = Px(h - 2 * a - c23) / Px(l2 + nextLength_ + next_.cage2Right);
            // What the diagonal still has to climb at the point where the drawing cuts it, so it
            // ends that much below the top level.
            const float oR = (Px(next_.cage2Right) - stubR_) * k;
            Dashed(Ax(-l2), Z(h - 2 * a), xr_, Z(c23, oR));
            Dashed(Ax(-l1), Z(h - 3 * a), xr_, Z(c3, oR));
        } else {
            Dashed(Ax(-l2), Z(h - 2 * a), Ax(r2), Z(c23));
            Dashed(Ax(-l1), Z(h - 3 * a), Ax(r1), Z(c3));
        }
    }
    Bar(Ax(-l1), c3, end1, c3);
    if (sp_.kind == 1 || A_.cageCount > 1) Bar(Ax(-l2), c23, end2, c23);
    if (sp_.kind == 1) {
        Bar(Ax(-l1), h - 3 * a, end1, h - 3 * a);
        Bar(Ax(-l2), h - 2 * a, end2, h - 2 * a);
        if (!runOn) {
            Bar(Ax(r1), c3, Ax(r1), h - 3 * a);
            Bar(Ax(r2), c23, Ax(r2), h - 2 * a);
        }
        Bar(Ax(-l1), c3, Ax(-l1), h - 3 * a);
        Bar(Ax(-l2), c23, Ax(-l2), h - 2 * a);
    }
}

// Takes the place of Scale, Placement and Outline: the caller has already drawn the outline
// geometry, and this copies it into the members that the reinforcement steps read. No axes, marks,
// notes or chains are drawn.
void SpanSheet::DrawReinforcement(const SpanReinforcement& g) {
    twoSpan_ = true;
    parts_ = g.parts;
    top_ = g.top;
    X0_ = g.X0;
    X1_ = g.X1;
    s_ = g.s;
    Y0_ = g.yTop;
    // ref_ and Y0_ are the same level, and Yb_ follows from the depth, so Base works for both
    // twins. D_ and s_ must be set before Px is used for Yb_.
    ref_ = g.yTop;
    D_ = g.depth;
    Yb_ = g.yTop + Px(D_);
    stubL_ = g.extLeft;
    stubR_ = g.extRight;
    outA_[0] = g.faceLeft;
    outA_[4] = g.faceRight;
    xl_ = g.xl;
    xr_ = g.xr;
    runOnEnd_ = g.runOnEnd;
    nextLength_ = g.nextLength;
    if (g.next) next_ = ReadSupportFields(*g.next);
    // These values repeat the derivation in Placement, which does not run here; both places have
    // to agree or the two kinds of sheet would show the same span differently.
    t_ = TopBarDepth(sp_.h, sp_.aBottom, sp_.aTop);
    hook_ = std::strcmp(sp_.classText, "A-I") == 0;
    const auto outer = [](const SupportFields& f, float sign) {
        const float w = f.colSize > 0 ? f.colSize : f.width;
        const float e = f.colSize > 0 ? f.colOffset : f.offset;
        return w / 2 + sign * e;
    };
    oA_ = outer(A_, -1);
    oB_ = outer(B_, 1);
    SpanCages();
    BottomBars();
    TopBars();
    if ((parts_ & kMiddlePart) != 0) {
        MiddleBars();
        MiddleCages();
    }
    Meshes();
}

// Draws the cut marks from left to right. It calls Dims, so it relies on the faces from Outline
// and on the depth stored by SpanCages.
void SpanSheet::CutMarks() {
    SetDxfLayer(LAYER_TEXT);
    const float T1 = static_cast<float>(gDraw.textH1);
    float y1, y2;
    if (twin_.up) {
        y1 = ref_ - 4.3f * T1;
        y2 = ref_ + Px(D_) + 5.9f * T1;
    } else {
        y1 = Y0_ - 3 * U_;
        y2 = std::min(Px(D_) + Y0_ + 4.5f * U_, static_cast<float>(halfH_ - gDraw.textH1));
    }
    // If a chain above the beam has been raised, the upper marks move up beyond it. They are not
    // lowered, as the smaller level wins.
    const std::optional<float> raised = RaisedTopChainRow(
        twin_.up ? kElevationUp : kElevationDown, Dims(), rawSpan_, rawA_, rawB_);
    if (raised) y1 = std::min(y1, CutMarkOverChains(*raised));
    FontScope font(dc_, gDraw.textH1);
    SetTextAnchor(dc_, TextAnchor::BaselineCentre);
    // Advances only when a mark is drawn, so an omitted left cut makes the middle one number 1.
    int number = 1;
    const auto mark = [&](float x) { DrawBalkaRazrezMarks(dc_, 0, top_, y1, y2, x, number++); };
    // Left.
    if (A_.barRight > 0.00001f) {
        // Just inside the end of the bottom bar, so that the section cuts it: a bar reaching 500
        // mm is cut 450 mm from the axis.
        mark(X0_ + 0.9f * Px(A_.barRight));
    } else {
        const bool out = IsFreeEnd(A_) || (A_.position == 1 && IsBearingWall(A_)) ||
                         (A_.position == 2 && IsBearingWall(A_) && A_.topRight < 0.0001f &&
                          A_.topRight2 < 0.0001f);
        if (!out) {
            // Without a bottom bar the cut goes through the upper reinforcement, at a third of its
            // longer reach, where both layers are present. A reach of 900 mm gives 300 mm.
            const float v = sp_.kind == 0 ? std::max(A_.cage1Left, A_.cage1Right)
                                          : std::max(A_.topRight, A_.topRight2);
            mark(X0_ + Px(v / 3));
        }
    }
    // Middle, always.
    mark(X0_ + Px(sp_.L) / 2 + outA_[7] * s_);
    // Right.
    if (B_.barLeft > 0.00001f) {
        mark(X1_ - 0.9f * Px(B_.barLeft));
    } else {
        const bool out = IsFreeEnd(B_) ||
                         (B_.position == 2 && IsBearingWall(B_) && B_.topLeft < 0.0001f &&
                          B_.topLeft2 < 0.0001f) ||
                         (B_.position == 3 && IsBearingWall(B_));
        if (!out) {
            const float v = sp_.kind == 0 ? std::max(B_.cage2Left, B_.cage2Right)
                                          : std::max(B_.topLeft, B_.topLeft2);
            mark(X1_ - Px(v / 3));
        }
    }
}

// Collects the note lines that apply and places them together. Portrait puts them upwards from the
// box's bottom, landscape below it.
void SpanSheet::Notes() {
    SetDxfLayer(LAYER_TEXT);
    FontScope font(dc_, gDraw.textH1);
    SetTextAnchor(dc_, TextAnchor::BaselineLeft);
    const int T = gDraw.textH1;
    const int bottom = top_ + H_;
    std::vector<SheetNoteLine> notes;
    const auto line = [&](int y, int id) { notes.push_back({Str(id), bottom + y}); };
    // This note needs more than one flat cage and the shift note exactly one, so the two do not
    // occur together.
    const bool joint = sp_.dStirrup > 8 && sp_.flatCages > 1;
    const bool slab = sp_.slab1 > 0.0001f || sp_.slab2 > 0.0001f;
    // True when the gap left beside the bars is under 30 mm. For b = 150, a = 30 and diameters 16
    // and 20 it is (150 - 60 - 36) / 2 = 27, so the note is shown.
    const bool shift =
        sp_.flatCages == 1 && (sp_.b - 2 * sp_.aBottom - A_.dCageBar - sp_.dTop) / 2 < 30;
    if (gDoc.portrait == 1) {
        // Inside the box above its bottom. Without the joint note's room the shift note would
        // fall on the first note, which then moves up by two lines.
        const int R = sp_.dStirrup > 8 ? 2 * T : 0;
        // With R = 0 the first note would stand at -2T and -T, exactly where the shift note goes.
        // The lift takes it to -4T and -3T, the same place it has when R reserves two lines.
        const int lift = shift && R == 0 ? 2 * T : 0;
        line(-R - 2 * T - lift, 11520);
        line(-R - T - lift, 11521);
        if (joint) {
            line(-R, 11522);
            line(-R + T, 11523);
        }
        if (shift) {
            line(-2 * T, 11528);
            line(-T, 11529);
        }
        PlaceSheetNotes(dc_, left_ + 2 * T, notes);
        return;
    }
    // Landscape: below the box, beside the title block.
    int y = 2 * T;
    line(y, 11524);
    line(y + T, 11525);
    y += 2 * T;
    if (twin_.up) {
        if (joint) {
            line(4 * T, 11522);
            line(5 * T, 11523);
            y = 6 * T;
        }
    } else {
        if (joint) {
            line(y, 11522);
            line(y + T, 11523);
            y += 2 * T;
        }
        // Only the hanging beam has the slab note, so in the other branch the shift note follows
        // directly after the lines already placed.
        if (slab) {
            line(y, 11526);
            line(y + T, 11527);
            y += 2 * T;
        }
    }
    if (shift) {
        line(y, 11530);
        line(y + T, 11531);
        line(y + 2 * T, 11532);
    }
    PlaceSheetNotes(dc_, left_ + 2 * T, notes);
}

// Draws up to three sections side by side in the lower half, all to one scale so that they can be
// compared.
void SpanSheet::Sections() {
    SetDxfLayer(LAYER_TEXT);
    const int W3 = W_ / 3;
    float sSec = s_;
    // The first scale at which the width takes less than 0.4 of a third and the height less than
    // 0.6 of the half sheet; if none fits, the elevation's scale stays. For h = 800, 4 units per
    // mm and a half height of 500, 1:10 needs 320 of the 300 available, so 1:20 is used.
    for (int N : {10, 20, 25, 50}) {
        if (0.8f * 0.5f * W3 > sp_.b * gDraw.unitsPerMm / N &&
            0.6f * halfH_ > sp_.h * gDraw.unitsPerMm / N) {
            sSec = 1000 * gDraw.unitsPerMm / N;
            break;
        }
    }
    if (!dc_) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    }
    int number = 1;
    // A skipped section leaves its third empty, as the position depends on k, while the number
    // goes on without a gap.
    for (int k = 0; k < 3; ++k) {
        if (k == 0 && (IsFreeEnd(A_) || (A_.position == 1 && IsBearingWall(A_)))) continue;
        if (k == 2 && (IsFreeEnd(B_) || (B_.position == 3 && IsBearingWall(B_)))) continue;
        DrawBalkaRazrez(twin_.up ? kSectionUp : kSectionDown, sp_.kind == 0, dc_, k, left_ + k * W3,
                        top_ + halfH_, W3, halfH_, sSec, sSec, beam_, rawSpan_, rawA_, rawB_,
                        number++);
    }
}

// Used for the cut marks and for the chains, so both work from the same data. The result points
// into this object's arrays and must not outlive it; values written to them later are seen through
// it.
DimsArgs SpanSheet::Dims() const {
    // The reference level is the lower line for an upward beam and the top line otherwise,
    // matching Base.
    DimsArgs dims{top_, X0_, X1_, s_, s_, D_, twin_.up ? Yb_ : Y0_, dirFlag_};
    dims.ceiling = CutMarkChainCeiling();
    dims.faces = outA_;
    dims.depths = outB_;
    dims.beam = &beam_;
    dims.nodes = nodes_;
    dims.nodeCount = nodeCount_;
    dims.beams = beams_;
    dims.beamCount = beamCount_;
    return dims;
}

// The order matters: each step reads members set by an earlier one, and what is drawn later lies
// on top of what came before.
void SpanSheet::Draw() {
    // 1, 2. Scale and placement.
    Scale();
    Placement();
    // 3. The axes.
    Axes();
    // 4. The outline, first pass; its faces place the drawing's ends.
    Outline();
    // A stub starts at the support's face and not at its axis, so the face offset is added first.
    // With outA_[0] = -0.2, s_ = 80 and a stub of 24 the end lies 40 units left of the axis.
    xl_ = X0_ + static_cast<int>(outA_[0] * s_ - stubL_);
    xr_ = X1_ + static_cast<int>(outA_[4] * s_ + stubR_);
    // At a bearing wall the support axes are drawn a second time, now on top of the outline.
    if (IsBearingWall(A_) || IsBearingWall(B_)) {
        SetDxfLayer(LAYER_AXIS);
        if (twin_.up) {
            AxisLines(top_ + static_cast<int>(yTop_), top_ + static_cast<int>(yBot_));
        } else {
            const float end =
                std::min(Px(D_) + Y0_ + 4.4f * U_, static_cast<float>(halfH_ - gDraw.textH1));
            AxisLines(top_ + static_cast<int>(Y0_ - 3 * gDraw.textH1),
                      top_ + static_cast<int>(end));
        }
    }
    // The labels of the sheet (the cut marks, the values of the chains, the callouts, the
    // sections' titles and the notes) are placed once every line of the elevation and the
    // sections is drawn.
    DeferredLabels labels(dc_);
    // 5.-8. The reinforcement.
    SpanCages();
    BottomBars();
    TopBars();
    Meshes();
    // 9. The section-cut marks; 10. the notes.
    CutMarks();
    Notes();
    // 11. The dimension chains, then the outline again over the cages.
    DrawBalkaDims(twin_.up ? kElevationUp : kElevationDown, dc_, Dims(), rawSpan_, rawA_, rawB_);
    // The faces are computed again from the same input, so this pass changes the picture but not
    // the geometry.
    if (!twin_.up) Outline();
    // 12. The sections.
    Sections();
}

}  // namespace

LineStyle AxisLine() { return {&gDraw.pens.penDashDot, &gDraw.pens.penDashDot, 0.06f, LT_CENTER}; }

LineStyle ThinSheetLine() { return {&gDraw.pens.pen1, &gDraw.pens.pen1, 0.06f, LT_CONTINUOUS}; }

// Returns 3 as soon as one span is more than ten times as long as its support, else 1.5. A support
// without size counts as ratio 0, which avoids a division by zero.
float ReserveFactor(const float* lengths, const float* sizes, int pairs) {
    for (int i = 0; i < pairs; ++i) {
        const float ratio = sizes[i] > 0.0001f ? lengths[i] / sizes[i] : 0.0f;
        if (ratio > 10) return 3.0f;
    }
    return 1.5f;
}

// Finds the largest scale at which the length fits the width and the depth fits a third of the
// half height. For W = 900, 8400 mm and 4 units per mm, 1:25 needs 1344 units and 1:50 needs 672,
// so 50 is returned if the depth fits too.
int ElevationScaleN(int W, int halfH, float extendedMm, float depthMm) {
    for (int N : kScales) {
        if (W > extendedMm * gDraw.unitsPerMm / N && (halfH / 3) > depthMm * gDraw.unitsPerMm / N)
            return N;
    }
    // Nothing fits, so the smallest scale is used and the drawing may extend beyond its room;
    // callers get a usable divisor in any case.
    return kScales[std::size(kScales) - 1];
}

// The sheet object lives for this one call, so the references it keeps to the arguments stay
// valid.
void DrawBalkaSpan(const BeamTwin& twin, Dc* dc, int left, int top, int halfH, int W, int H,
                   const BEAMSPAN& span, const BEAMSUPPORT& supA, const BEAMSUPPORT& supB,
                   const BALKAARM& beam, const PLANUZEL* planNodes, const PLANBALKA* planBeams,
                   int dirFlag) {
    SpanSheet sheet(twin, dc, left, top, halfH, W, H, span, supA, supB, beam, planNodes, planBeams,
                    dirFlag);
    sheet.Draw();
}

void DrawBalkaSpanBeamDown(Dc* dc, int left, int top, int halfH, int W, int H, const BEAMSPAN& span,
                           const BEAMSUPPORT& supA, const BEAMSUPPORT& supB, const BALKAARM& beam,
                           const PLANUZEL* planNodes, const PLANBALKA* planBeams, int dirFlag) {
    DrawBalkaSpan(kBeamDown, dc, left, top, halfH, W, H, span, supA, supB, beam, planNodes,
                  planBeams, dirFlag);
}

void DrawBalkaSpanBeamUp(Dc* dc, int left, int top, int halfH, int W, int H, const BEAMSPAN& span,
                         const BEAMSUPPORT& supA, const BEAMSUPPORT& supB, const BALKAARM& beam,
                         const PLANUZEL* planNodes, const PLANBALKA* planBeams, int dirFlag) {
    DrawBalkaSpan(kBeamUp, dc, left, top, halfH, W, H, span, supA, supB, beam, planNodes, planBeams,
                  dirFlag);
}

void DrawSpanReinforcement(const BeamTwin& twin, Dc* dc, const SpanReinforcement& geometry,
                           const BEAMSPAN& firstSpan, const BEAMSUPPORT& left,
                           const BEAMSUPPORT& right, const BALKAARM& beam,
                           const PLANUZEL* planNodes, const PLANBALKA* planBeams) {
    // The box sizes and the direction flag are zero because the reinforcement steps do not read
    // them. An object built this way must not be used for Draw, which derives its scale from the
    // box.
    SpanSheet sheet(twin, dc, 0, geometry.top, 0, 0, 0, firstSpan, left, right, beam, planNodes,
                    planBeams, 0);
    sheet.DrawReinforcement(geometry);
}
