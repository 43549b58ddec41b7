// The section sheets: one body for both forms of the section, the levels mirrored between the
// common underside (ribs above the slabs) and the common top face (ribs below).
#include "documents/sections/section_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/program_state.h"
#include "documents/sections/member_details.h"
#include "documents/sections/section_members.h"
#include "documents/sections/wall_body.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "platform/string_table.h"
#include "records/input_records.h"
#include "records/project_file.h"

namespace {

constexpr float kTiny = 0.00001f;
constexpr float kOnLine = 0.0001f;
constexpr int kTitleText = 11055;  // "Разрез %hd-%hd"

int Tr(float v) { return static_cast<int>(v); }

using MarksRoutine = void (*)(Dc*, int32_t, int32_t, int32_t, float, const PLANBALKA*,
                              const PLANSTENA*, int32_t, float*, float, float, float, float,
                              int32_t);
using DimsRoutine = void (*)(Dc*, int32_t, int32_t, float, float, float, float, float, float, float,
                             float, float, int32_t, int32_t, int32_t, int32_t);

// What the two forms of the section do differently.
struct SectionTwin {
    bool up;                 // levels measured down from D above the common underside
    float axisFromTh;        // where the axis lines start below the page top (text heights)
    bool detailByMember;     // the details close up over free slab edges
    bool freeEdgeEndsStrip;  // a free edge between the ends with a slab beside it ends the strip
    bool faceAtStripStart;   // a strip after a free edge closes at its start
    bool stripToFace;        // a strip that cannot reach its end runs to the member's left face
    MarksRoutine marks;
    DimsRoutine dims;
};

const SectionTwin kUpTwin{
    true, 4.5f, false, false, true, false, &DrawRazrezMarksBeamUp, &DrawRazrezDimsBeamUp};
const SectionTwin kDownTwin{
    false, 5.0f, true, true, false, true, &DrawRazrezMarksBeamDown, &DrawRazrezDimsBeamDown};

// One crossing as the section sees it.
struct SectionCrossing {
    CrossingMember member;
    float L = 0, R = 0, hM = 0;  // faces along the section and member depth (m)
    float tLmm = 0, tRmm = 0;    // adjoining slabs (mm)
    float tL = 0, tR = 0;        // as drawn (m)
    float bearL = 0, bearR = 0;  // bearing depths on a wall the slabs bear on (mm)
    float tLast = 0;             // the slab thickness last found up to here (mm)
};

class SectionDrawing {
public:
    SectionDrawing(const SectionTwin& twin, Dc* dc, int32_t left, int32_t top, int32_t W, int32_t H,
                   const PlanRecords& records, const RazrezCrossings& list, float cut,
                   int32_t orientation, int32_t number, int32_t sheet)
        : twin_(twin),
          dc_(dc),
          left_(left),
          top_(top),
          W_(W),
          H_(H),
          records_(records),
          list_(list),
          cut_(cut),
          atY_(orientation == 0),
          orientation_(orientation),
          number_(number),
          sheet_(sheet) {
        th_ = static_cast<float>(gDraw.textH1);
        upm_ = gDraw.unitsPerMm;
        widest_ = gDraw.plan.elemMax;
        deepest_ = gDraw.plan.depthMax;
        D_ = deepest_ / 1000.0f;
        n_ = list.Count();
        for (int i = 0; i < n_; ++i) u_.push_back(list.value[i] - list.value[0]);
        span_ = u_.back();
    }

    void Draw();

private:
    int X(float u) const { return left_ + Tr(u * s_ + m_); }
    int Y(float v) const { return top_ + Tr(v * s_ + 6 * th_); }
    // The level of a depth d from the slab face the members share.
    float Level(float d) const { return twin_.up ? D_ - d : d; }
    int Yd(float d) const { return Y(Level(d)); }
    void Line(float u1, float d1, float u2, float d2) const {
        DrawLineThick(dc_, X(u1), Yd(d1), X(u2), Yd(d2));
    }

    void Scale();
    void Title() const;
    void Crossings();
    void Wall(const SectionCrossing& c) const;
    void Strip(int i, const SectionCrossing& c);
    void FreeEndThickness(const SectionCrossing& c) const;
    void Detail(int i, int j, const SectionCrossing& c) const;
    bool AxesShown() const;
    void Chain() const;
    void Axes() const;

    SectionTwin twin_;
    Dc* dc_;
    int32_t left_, top_, W_, H_;
    const PlanRecords& records_;
    const RazrezCrossings& list_;
    float cut_;
    bool atY_;
    int32_t orientation_, number_, sheet_;
    float th_ = 0, upm_ = 0, widest_ = 0, deepest_ = 0, D_ = 0;
    int n_ = 0;
    std::vector<float> u_;
    float span_ = 0;
    float s_ = 0, m_ = 0;
    DetailGrid grid_;
    int cap_ = 8;
    std::vector<SectionCrossing> crossings_;
    // The slab strips along the section.
    float slabFrom_ = 0, nextFrom_ = 0, slabTo_ = 0;
    bool freeEdge_ = false;
};

// 1. The section spans the page width between two margins that hold half the widest member and
// half a text height; it is lowered when it would take too much of the page's height.
void SectionDrawing::Scale() {
    m_ = (n_ == 2 ? 8 : 4) * th_;
    s_ = (static_cast<float>(W_) - 2 * m_) / span_;
    while (static_cast<float>(Tr(th_ / 2)) + widest_ * s_ * 0.5f > m_ && th_ > 0 &&
           2 * m_ < static_cast<float>(W_)) {
        m_ += th_;
        s_ = (static_cast<float>(W_) - 2 * m_) / span_;
    }
    if (n_ == 2) {
        if (static_cast<float>(H_) * 0.25f < D_ * s_ && D_ > 0) {
            s_ = static_cast<float>(H_) * 0.25f / D_;
            m_ = (static_cast<float>(W_) - s_ * span_) / 2;
        }
    } else {
        const float needed = D_ * s_ + 7.5f * th_;
        const int available = gDraw.sheetUpright ? H_ / 4 : H_ / 3;
        s_ = RazrezFitScale(s_, needed, static_cast<float>(available));
        // The first sheet's details start a row of the grid down, the marks over their shelves
        // standing out above the row (a DXF text is of the style's height): the section, its
        // chain and its axes' bubbles below it stay clear above them.
        const float below = 6 * th_ + 15 * upm_ + (AxesShown() ? 8 * upm_ : 0.0f);
        const float text = dc_ ? th_ : static_cast<float>(gDraw.dxfTextHeight) * upm_;
        const float room =
            static_cast<float>(grid_.cellH) - std::max(0.0f, text - 0.3f * th_) - 0.5f * upm_;
        if (D_ > 0 && room > below && D_ * s_ + below > room) s_ = (room - below) / D_;
    }
}

// 2. The title and the node numbers over the section.
void SectionDrawing::Title() const {
    SetDxfLayer(LAYER_TEXT);
    UseLineStyle(dc_, ThinLine());
    char text[64];
    {
        FontScope font(dc_, gDraw.textH4, 0, FW_BOLD);
        std::snprintf(text, sizeof text, Str(kTitleText), static_cast<short>(number_),
                      static_cast<short>(number_));
        DrawAnchoredText(dc_, left_ + W_ / 2, top_ + Tr(1.5f * th_), text,
                         TextAnchor::BaselineCentre);
    }
    if (gDoc.showUzel != 1) return;
    FontScope font(dc_, gDraw.textH1, 0, FW_NORMAL);
    SetTextAnchor(dc_, TextAnchor::BaselineCentre);
    for (int i = 0; i < n_; ++i) {
        std::snprintf(text, sizeof text, "%d", atY_ ? list_.second[i] : list_.first[i]);
        DrawTextAt(dc_, X(u_[i]), top_ + Tr(4 * th_), text);
    }
}

void SectionDrawing::Wall(const SectionCrossing& c) const {
    const float bL = c.bearL / 1000.0f, bR = c.bearR / 1000.0f;
    // The wall runs on past the slabs' shared face, away from the ribs.
    const int beyond = twin_.up ? top_ + Tr(D_ * s_ + 6.8f * th_) : top_ + Tr(6 * th_ - 0.8f * th_);
    const WallBody body{X(c.L),   X(c.L + bL), X(c.R), X(c.R - bR), Yd(D_),
                        Yd(c.tL), Yd(c.tR),    Yd(0),  beyond};
    DrawCutWall(dc_, body, c.member.BearingWall());
    if (c.bearL > kTiny) Line(c.L + bL, c.tL, c.L + bL, 0);
    if (c.bearR > kTiny) Line(c.R - bR, c.tR, c.R - bR, 0);
    // The break lines where the wall is cut off, with the thin pen.
    UseLineStyle(dc_, ThinLine());
    const int len = Tr(c.member.wall->h / 1000.0f * s_);
    DrawBreakH(dc_, X(c.L), Yd(D_), len);
    DrawBreakH(dc_, X(c.L), beyond, len);
    UseLineStyle(dc_, FrameLine());
}

// 9. The slab strip arriving at crossing i.
void SectionDrawing::Strip(int i, const SectionCrossing& c) {
    const bool first = sheet_ == 1;
    const bool last = i == n_ - 1;
    const bool drawn = (slabTo_ > 0 && c.tL > 0) || (freeEdge_ && slabTo_ > 0 && c.tR > 0);
    if (!drawn) {
        if (i > 0) slabFrom_ = slabTo_ > slabFrom_ ? nextFrom_ : u_[i];
        return;
    }
    const float t = freeEdge_ && c.tR > 0 ? c.tR : c.tL;
    if (slabTo_ > slabFrom_) {
        if (first) {
            Line(slabTo_, 0, slabFrom_, 0);
            Line(slabTo_, t, slabFrom_, t);
        }
        if (freeEdge_) {
            if (first && last && c.member.Free()) {
                Line(slabTo_, t, slabTo_, 0);
            } else if (first && twin_.faceAtStripStart) {
                Line(slabFrom_, t, slabFrom_, 0);
            }
            freeEdge_ = false;
        }
        slabFrom_ = nextFrom_;
    } else {
        const float end = twin_.stripToFace ? c.L : u_[i];
        if (first) {
            Line(slabFrom_, 0, end, 0);
            Line(slabFrom_, t, end, t);
            if (last) Line(end, 0, end, t);
        }
        slabFrom_ = u_[i];
    }
}

// 10. The slab thickness at a free end of a two-crossing section, as drawn.
void SectionDrawing::FreeEndThickness(const SectionCrossing& c) const {
    SetDxfLayer(LAYER_DIMENSION);
    UseLineStyle(dc_, ThinLine());
    FontScope font(dc_, Tr(0.9f * th_), 900);
    SetTextAnchor(dc_, TextAnchor::BaselineCentre);
    const int ox = left_ + Tr(m_), oy = top_ + Tr(6 * th_);
    const float t = std::max(c.tL, c.tR);
    const float x = 0.75f * span_ * s_;
    const float from = twin_.up ? D_ * s_ : t * s_;
    const float to = twin_.up ? (D_ - t) * s_ : 0.0f;
    DrawDimV(dc_, ox, oy, x, from, t, t * 1000.0f, s_, DIM_TEXT_AFTER, 0);
    DrawDimV(dc_, ox, oy, x, to, 0, 0, s_, DIM_TICK_ONLY, 0);
}

// 11. The detail of member j in its cell, when it belongs to this sheet.
void SectionDrawing::Detail(int i, int j, const SectionCrossing& c) const {
    const int k = sheet_;
    if (j < (k - 1) * cap_ || j >= k * cap_ || grid_.cols <= 0) return;
    const int q = j - (k - 1) * cap_;
    const int col = q % grid_.cols;
    const int row = q / grid_.cols + (k == 1 ? 1 : 0);
    int x = left_ + grid_.cellW * col + grid_.cellW / 2;
    const int y = top_ + grid_.cellH * row + (k > 1 ? Tr(th_) : 0);
    const float ds = upm_ * 1000.0f / static_cast<float>(grid_.scaleN);
    // A detail in the first or the last column whose stubs or dimensions would pass the page's
    // edge moves inward by as much, so that it stays on the sheet.
    const DetailReach reach =
        RazrezDetailReach(c.member.beam, c.member.wall, c.tLmm, c.tRmm, ds, gDraw.textH1, upm_);
    const int far = left_ + W_ - static_cast<int>(std::ceil(reach.right));
    const int near = left_ + static_cast<int>(std::ceil(reach.left));
    if (x > far) x = far;
    if (x < near) x = near;
    float vec[3] = {c.tL, c.hM, c.tR};
    twin_.marks(dc_, atY_ ? list_.second[i] : list_.first[i], x, y, ds, c.member.beam,
                c.member.wall, c.member.Kind(), vec, c.bearL, c.bearR, c.tLmm, c.tRmm,
                gDraw.textH1);
}

// 4. The crossings one by one: member, slab strips, details.
void SectionDrawing::Crossings() {
    const SectionMembers members(records_, cut_, atY_);
    const float minT = 0.2f * th_ / s_;
    const auto drawn = [&](float mm) {
        if (mm <= 0.0f) return 0.0f;
        const float t = mm / 1000.0f;
        return t * s_ < 0.2f * th_ ? minT : t;
    };
    const bool first = sheet_ == 1;
    float tLast = 0;
    int memberIndex = 0;
    crossings_.resize(static_cast<size_t>(n_));
    for (int i = 0; i < n_; ++i) {
        SectionCrossing& c = crossings_[static_cast<size_t>(i)];
        const float u = u_[i];
        // 1.-3. The member, its faces and the slabs beside it.
        c.member = members.MemberOf(list_.first[i], list_.second[i]);
        c.L = c.R = u;
        if (!c.member.Free()) {
            const float w = c.member.Width(), e = c.member.Offset();
            c.L = u + (atY_ ? e - w / 2 : -w / 2 - e) / 1000.0f;
            c.R = u + (atY_ ? e + w / 2 : w / 2 - e) / 1000.0f;
            c.hM = c.member.beam ? c.member.beam->h / 1000.0f : D_;
        }
        const AdjoiningSlabs slabs = members.SlabsAt(list_.value[i]);
        c.tLmm = slabs.beforeMm;
        c.tRmm = slabs.afterMm;
        c.tL = drawn(c.tLmm);
        c.tR = drawn(c.tRmm);
        if (!c.member.Free() && slabs.any) tLast = slabs.lastMm;
        c.tLast = tLast;
        if (c.member.BearingWall()) {
            c.bearL = slabs.bearBefore;
            c.bearR = slabs.bearAfter;
        }
        if (!c.member.Free()) {
            // 4. Where the slabs beside the member end.
            const float from = c.R - c.bearR / 1000.0f;
            if (i == 0) {
                slabFrom_ = from;
            } else {
                nextFrom_ = from;
                slabTo_ = c.L + c.bearL / 1000.0f;
            }
            if (first) {
                SetDxfLayer(LAYER_BETON);
                UseLineStyle(dc_, FrameLine());
                if (c.member.beam) {
                    // 5. The beam's outline.
                    Line(c.L, c.tL, c.L, c.hM);
                    Line(c.R, c.hM, c.L, c.hM);
                    Line(c.R, 0, c.L, 0);
                    Line(c.R, c.tR, c.R, c.hM);
                } else {
                    Wall(c);
                }
                if (n_ == 2) {
                    // 7. The member's own dimensions.
                    SetDxfLayer(LAYER_DIMENSION);
                    UseLineStyle(dc_, ThinLine());
                    const float depth = c.member.beam ? c.member.beam->h : deepest_;
                    // From the outline: the dimensions take the section's own origin of levels.
                    twin_.dims(dc_, left_ + Tr(m_), top_ + Tr(6 * th_), u, c.member.Width(),
                               c.member.Offset(), depth, c.tLast, span_, s_, c.bearL, c.bearR, i,
                               c.member.Kind(), gDraw.textH1, orientation_);
                }
            }
        } else {
            // 8. A free slab edge: the slab's end face.
            if (first) {
                SetDxfLayer(LAYER_BETON);
                UseLineStyle(dc_, FrameLine());
                Line(u, std::max(c.tL, c.tR), u, 0);
            }
            freeEdge_ = true;
            if (i == 0) slabFrom_ = u;
            if (i == n_ - 1 || (twin_.freeEdgeEndsStrip && i > 0 && (c.tL > 0 || c.tR > 0))) {
                nextFrom_ = slabTo_ = u;
            }
        }
        SetDxfLayer(LAYER_BETON);
        UseLineStyle(dc_, FrameLine());
        Strip(i, c);
        if (first && n_ == 2 && i == n_ - 1 && c.member.Free()) FreeEndThickness(c);
        if (n_ > 2 && !c.member.Free()) Detail(i, twin_.detailByMember ? memberIndex : i, c);
        if (!c.member.Free()) ++memberIndex;
    }
}

bool SectionDrawing::AxesShown() const {
    const int across = atY_ ? gOsi.vCount : gOsi.hCount;
    return across > 0 && (gDoc.axesThrough == 1 || gDoc.axesContour == 1);
}

// 5. The extension lines at the grid lines and the dimension chain between them.
void SectionDrawing::Chain() const {
    const SectionCrossing& lastC = crossings_.back();
    const bool lastBearing = lastC.bearL > kTiny || lastC.bearR > kTiny;
    const float yb = n_ == 2 ? D_ * s_ + 6 * th_ + (lastBearing ? 26 : 18) * upm_
                             : D_ * s_ + 6 * th_ + 15 * upm_;
    UseLineStyle(dc_, ThinLine());
    if (!dc_) {
        gDraw.textAngle = 0;
        gDraw.textAlign = DXF_ALIGN_CENTER;
    }
    SetDxfLayer(LAYER_TEXT);
    for (int i = 0; i < n_; ++i)
        DrawLine(dc_, X(u_[i]), top_ + Tr(4.5f * th_), X(u_[i]), top_ + Tr(yb));
    const float off = n_ > 2 ? -2 * upm_ : (AxesShown() ? 15 : 8) * upm_;
    SetDxfLayer(LAYER_DIMENSION);
    FontScope font(dc_, gDraw.textH1, 0, FW_NORMAL);
    SetTextAnchor(dc_, TextAnchor::BaselineCentre);
    int32_t alternate = 0;
    const int ox = left_ + Tr(m_);
    for (int k = 0; k + 1 < n_; ++k) {
        DrawDimHInt(dc_, ox, top_, u_[k] * s_, yb + off, (u_[k + 1] - u_[k]) * 1000.0f, s_, 0,
                    &alternate);
    }
    DrawDimH(dc_, ox, top_, u_[n_ - 1] * s_, yb + off, 0, 0, s_, DIM_TICK_ONLY, 0);
}

// 6. The axes across the cut with their bubbles and names.
void SectionDrawing::Axes() const {
    if (gOsi.hCount <= 1 || gOsi.vCount <= 1) return;
    if (gDoc.axesThrough != 1 && gDoc.axesContour != 1) return;
    const RAZREZ* list = atY_ ? gRazrezAtY : gRazrezAtX;
    const int count = std::clamp<int>(atY_ ? gRazrezAtYCount : gRazrezAtXCount, 0, kMaxRazrez);
    const RAZREZ* own = nullptr;
    for (int k = 0; list && k < count && !own; ++k)
        if (list[k].number == number_) own = &list[k];
    if (!own) return;
    const float g0 = list_.value[0];
    const SectionCrossing& c0 = crossings_.front();
    const SectionCrossing& cn = crossings_.back();
    float first = c0.member.Free() ? g0 : g0 + c0.L;
    float last = cn.member.Free() ? list_.value[n_ - 1] : g0 + cn.R;
    const float min = atY_ ? gDraw.plan.minX : gDraw.plan.minY;
    if (std::fabs(own->start - own->end) > kOnLine) {
        if (own->start - min > first && std::fabs(own->start - min) > kOnLine)
            first = own->start - min;
        if (own->end - min < last) last = own->end - min;
    }
    const SectionCrossing& lastC = crossings_.back();
    const bool lastBearing = lastC.bearL > kTiny || lastC.bearR > kTiny;
    const float yb = n_ == 2 ? D_ * s_ + 6 * th_ + (lastBearing ? 26 : 18) * upm_
                             : D_ * s_ + 6 * th_ + 15 * upm_;
    const int axes = std::clamp<int>(atY_ ? gOsi.vCount : gOsi.hCount, 0, kMaxAxes);
    const float* coords = atY_ ? gOsi.vCoords : gOsi.hCoords;
    SetDxfLayer(LAYER_AXIS);
    FontScope font(dc_, gDraw.textH4, 0, FW_NORMAL);
    SetTextAnchor(dc_, TextAnchor::BaselineCentre);
    const LineStyle dashDot{&gDraw.pens.penDashDot, &gDraw.pens.penDashDot, gDraw.dxfWidths[0],
                            LT_CENTER};
    for (int k = 0; k < axes; ++k) {
        const float p = coords[k] - min;
        if (p < first - 0.01f || p > last + 0.01f) continue;
        const float w = p - g0;
        UseLineStyle(dc_, ThinLine());
        DrawCircle(dc_, static_cast<float>(left_) + m_ + w * s_,
                   static_cast<float>(top_) + yb + 4 * upm_, 0, 360, 4 * upm_);
        char name[17] = {};
        std::snprintf(name, sizeof name, "%.16s", atY_ ? gOsi.vNames[k] : gOsi.hNames[k]);
        DrawTextAt(dc_, X(w), top_ + Tr(yb + 5 * upm_), name);
        UseLineStyle(dc_, dashDot);
        DrawLine(dc_, X(w), top_ + Tr(twin_.axisFromTh * th_), X(w), top_ + Tr(yb));
    }
    UseLineStyle(dc_, ThinLine());
}

void SectionDrawing::Draw() {
    if (n_ < 2 || span_ <= 0.0f) return;
    if (!dc_) gDraw.lineType = LT_CONTINUOUS;
    const bool a3 = gFormat == 2;
    const bool portrait = gDoc.portrait == 1;
    if (n_ > 2) grid_ = RazrezDetailGrid(W_, H_, a3, portrait, widest_, deepest_, upm_);
    Scale();
    if (s_ <= 0.0f) return;
    cap_ = RazrezCrossingsPerSheet(a3, portrait);
    if (sheet_ == 1) Title();
    // The values of the section's chains and of its members' dimensions are placed once every
    // line of the section is drawn (the outlines, the strips, the extension lines, the axes and
    // their bubbles): a value its rule writes on a line or beside another value takes the first
    // clear of the places along its segment, across its line and beyond the chain.
    DeferredLabels labels(dc_);
    DimensionChoices choices;
    choices.deferred = true;
    choices.keepToEnd = true;
    choices.alongSegment = true;
    choices.beyondChain = true;
    PlacedDimensions values(choices);
    Crossings();
    if (sheet_ != 1) return;
    Chain();
    Axes();
}

// 7. The member dimensions of a two-crossing section: the bearings and the faces on one row
// below the section, the slab thickness and the beam depth beside the member.
struct DimsTwin {
    bool up;
};

void DrawMemberDims(const DimsTwin& twin, Dc* dc, int32_t ox, int32_t oy, float u, float width,
                    float e, float depth, float tLast, float span, float s, float bearL,
                    float bearR, int32_t i, int32_t kind, int32_t thi, int32_t orientation) {
    const float th = static_cast<float>(thi);
    const float upm = gDraw.unitsPerMm;
    const float D = gDraw.plan.depthMax / 1000.0f;
    const auto line = [&](float x1, float y1, float x2, float y2) {
        DrawLine(dc, ox + Tr(x1), oy + Tr(y1), ox + Tr(x2), oy + Tr(y2));
    };
    if (!dc) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    }
    UseLineStyle(dc, ThinLine());
    // 1. The faces' distances (mm) from the grid line.
    const float a = orientation == 0 ? width / 2 - e : width / 2 + e;
    const float c = orientation == 0 ? width / 2 + e : width / 2 - e;
    const bool bearings = bearL > kTiny || bearR > kTiny;
    // The member's far side from the shared face, where the extension lines start.
    const float base = twin.up ? D * s : depth / 1000.0f * s;
    float r = twin.up ? D * s + 15 * upm : base + (bearings ? 12 : 15) * upm;
    const float rRight = twin.up ? r : r + 1.5f * upm;
    const float leftFace = (u - a / 1000.0f) * s;
    const float rightFace = (u + c / 1000.0f) * s;
    {
        FontScope font(dc, thi, 0, FW_NORMAL);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        // 3.-5. The bearings, then the faces on a row 8 mm lower.
        if (bearL > kTiny) {
            const float x = (u - (a - bearL) / 1000.0f) * s;
            line(x, base + 3 * upm, x, r + 1.5f * upm);
            DrawDimH(dc, ox, oy, leftFace, r, bearL / 1000.0f, bearL, s, DIM_TEXT_BEFORE, 0);
            DrawDimH(dc, ox, oy, x, r, 0, 0, s, DIM_TICK_ONLY, 0);
        }
        if (bearR > kTiny) {
            const float x = (u + (c - bearR) / 1000.0f) * s;
            line(x, base + 3 * upm, x, rRight + 1.5f * upm);
            DrawDimH(dc, ox, oy, x, rRight, bearR / 1000.0f, bearR, s, DIM_TEXT_AFTER, 0);
            DrawDimH(dc, ox, oy, rightFace, rRight, 0, 0, s, DIM_TICK_ONLY, 0);
        }
        if (bearings) r += 8 * upm;
        // 6.-8. The faces from the grid line.
        if (std::fabs(a) > 0.0001f) {
            line(leftFace, base + 3 * upm, leftFace, r + 1.5f * upm);
            if (a > 0.0001f && DrawDimH(dc, ox, oy, leftFace, r, a / 1000.0f, std::fabs(a), s,
                                        DIM_TEXT_CENTRED, 0) != 0) {
                DrawDimH(dc, ox, oy, leftFace, r, a / 1000.0f, std::fabs(a), s, DIM_TEXT_BEFORE, 0);
            }
        }
        if (std::fabs(c) > 0.0001f) {
            line(rightFace, base + 3 * upm, rightFace, r + 1.5f * upm);
            if (c > 0.0001f && DrawDimH(dc, ox, oy, u * s, r, c / 1000.0f, std::fabs(c), s,
                                        DIM_TEXT_CENTRED, 0) != 0) {
                DrawDimH(dc, ox, oy, u * s, r, c / 1000.0f, std::fabs(c), s, DIM_TEXT_AFTER, 0);
            }
            DrawDimH(dc, ox, oy, rightFace, r, 0, 0, s, DIM_TICK_ONLY, 0);
        }
        if (std::fabs(a) > 0.0001f && std::fabs(c) <= 0.0001f)
            DrawDimH(dc, ox, oy, u * s, r, 0, 0, s, DIM_TICK_ONLY, 0);
    }
    // 9. The vertical texts.
    FontScope font(dc, Tr(0.9f * th), 900);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    // 10. The slab thickness at three quarters of the span.
    if (i > 0 && tLast > 0.0001f) {
        const float x = (u - span / 4) * s;
        const float from = twin.up ? D * s : tLast / 1000.0f * s;
        const float to = twin.up ? (D - tLast / 1000.0f) * s : 0.0f;
        DrawDimV(dc, ox, oy, x, from, tLast / 1000.0f, tLast, s, DIM_TEXT_AFTER, 0);
        DrawDimV(dc, ox, oy, x, to, 0, 0, s, DIM_TICK_ONLY, 0);
    }
    // 11. The beam depth, left of the first member and right of the second.
    if (kind != 0) return;
    const float far = twin.up ? (D - depth / 1000.0f) * s : 0.0f;  // the rib's far side
    const float near = twin.up ? D * s : depth / 1000.0f * s;
    const bool left = i == 0;
    const float px = left ? leftFace : rightFace;
    const float sign = left ? -1.0f : 1.0f;
    for (const float level : {near, far})
        line(px + sign * 2 * th, level, px + sign * 0.4f * th, level);
    const float x = px + sign * 1.5f * th;
    if (DrawDimV(dc, ox, oy, x, near, depth / 1000.0f, depth, s, DIM_TEXT_CENTRED, 0) != 0)
        DrawDimV(dc, ox, oy, x, near, depth / 1000.0f, depth, s, DIM_TEXT_AFTER, 0);
    DrawDimV(dc, ox, oy, x, far, 0, 0, s, DIM_TICK_ONLY, 0);
}

}  // namespace

int RazrezDetailScale(float widest, float deepest, int cellW, int cellH, float unitsPerMm) {
    for (const int N : {10, 20, 25, 50, 100}) {
        const float n = static_cast<float>(N);
        if (widest * unitsPerMm / (n * 0.001f) < 0.6f * static_cast<float>(cellW) &&
            deepest * unitsPerMm / n < 0.55f * static_cast<float>(cellH)) {
            return N;
        }
    }
    return 100;
}

DetailGrid RazrezDetailGrid(int32_t W, int32_t H, bool a3, bool portrait, float widest,
                            float deepest, float unitsPerMm) {
    DetailGrid g;
    g.rows = a3 ? 4 : 3;
    g.cols = a3 ? 6 : (portrait ? 4 : 6);
    g.cellW = W / g.cols;
    g.cellH = !a3 && portrait ? Tr(static_cast<float>(H) - 55 * unitsPerMm) / g.rows : H / g.rows;
    g.scaleN = RazrezDetailScale(widest, deepest, g.cellW, g.cellH, unitsPerMm);
    return g;
}

float RazrezFitScale(float s, float needed, float available) {
    if (available <= 0.0f || needed <= available) return s;
    return s * available / needed;
}

void DrawRazrezBeamUp(Dc* dc, int32_t left, int32_t top, int32_t W, int32_t H,
                      const PlanRecords& records, const RazrezCrossings& crossings, float cut,
                      int32_t orientation, int32_t number, int32_t sheet) {
    SectionDrawing(kUpTwin, dc, left, top, W, H, records, crossings, cut, orientation, number,
                   sheet)
        .Draw();
}

void DrawRazrezBeamDown(Dc* dc, int32_t left, int32_t top, int32_t W, int32_t H,
                        const PlanRecords& records, const RazrezCrossings& crossings, float cut,
                        int32_t orientation, int32_t number, int32_t sheet) {
    SectionDrawing(kDownTwin, dc, left, top, W, H, records, crossings, cut, orientation, number,
                   sheet)
        .Draw();
}

void DrawRazrezDimsBeamUp(Dc* dc, int32_t originX, int32_t originY, float u, float width, float e,
                          float depth, float tLast, float span, float s, float bearL, float bearR,
                          int32_t i, int32_t kind, int32_t th, int32_t orientation) {
    DrawMemberDims(DimsTwin{true}, dc, originX, originY, u, width, e, depth, tLast, span, s, bearL,
                   bearR, i, kind, th, orientation);
}

void DrawRazrezDimsBeamDown(Dc* dc, int32_t originX, int32_t originY, float u, float width, float e,
                            float depth, float tLast, float span, float s, float bearL, float bearR,
                            int32_t i, int32_t kind, int32_t th, int32_t orientation) {
    DrawMemberDims(DimsTwin{false}, dc, originX, originY, u, width, e, depth, tLast, span, s, bearL,
                   bearR, i, kind, th, orientation);
}
