// The section profiles on the formwork plan: one walk along the crossings for both forms of the
// section, the ribs below the slabs or standing on a common soffit.
#include "documents/sections/plan_profiles.h"

#include <algorithm>
#include <vector>

#include "documents/plans/plan_chains.h"
#include "documents/sections/cut_markers.h"
#include "documents/sections/section_members.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"

namespace {

constexpr float kTiny = 0.00001f;

// What the two forms do differently.
struct ProfileTwin {
    bool up;  // ribs on a common soffit H below the cut line; slabs from H - t to H
    // A free edge between the first and the last crossing with a slab beside it ends the band
    // there (ribs below the slabs only).
    bool freeEdgeEndsBand;
};
constexpr ProfileTwin kDownTwin{false, true};
constexpr ProfileTwin kUpTwin{true, false};

// One crossing as the profile sees it (positions u along the cut, depths v from the cut line,
// metres).
struct ProfileCrossing {
    float u = 0;
    CrossingMember member;
    float uA = 0, uB = 0;           // member faces
    float h = 0;                    // member depth
    float tBefore = 0, tAfter = 0;  // slab thicknesses (carried over at a free edge)
    float aBefore = 0, aAfter = 0;  // bearing depths on a bearing wall (m)
};

class PlanProfile {
public:
    PlanProfile(const ProfileTwin& twin, Dc* dc, int32_t ox, int32_t oy, float s, float cut,
                bool atY, int32_t T)
        : twin_(twin), dc_(dc), ox_(ox), oy_(oy), s_(s), cut_(cut), atY_(atY), T_(T) {
        D_ = gDraw.plan.depthMax * 0.001f;
        planH_ = gDraw.plan.planH;
    }

    std::vector<ProfileCrossing> Prepare(const RazrezCrossings& list,
                                         const PlanRecords& records) const;
    // One pass: the fills (on a device) or the lines.
    void Pass(const std::vector<ProfileCrossing>& crossings, bool fill) const;

private:
    POINT At(float u, float v) const {
        if (atY_) {
            return POINT{ox_ + static_cast<int>(u * s_),
                         oy_ + static_cast<int>((planH_ - cut_) * s_ + v * s_)};
        }
        return POINT{ox_ + static_cast<int>(cut_ * s_ + v * s_),
                     oy_ + static_cast<int>((planH_ - u) * s_)};
    }
    void Line(float u1, float v1, float u2, float v2) const {
        const POINT a = At(u1, v1), b = At(u2, v2);
        DrawLineThick(dc_, a.x, a.y, b.x, b.y);
    }
    void Fill(float u1, float v1, float u2, float v2) const {
        const POINT a = At(u1, v1), b = At(u2, v2);
        dc_->FillRgn(CreateRectRgn(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                   std::max(a.y, b.y)),
                     gDraw.pens.brushHatch);
    }
    // The levels of a slab band of thickness t.
    float BandTop(float t) const { return twin_.up ? D_ - t : 0.0f; }
    float BandBottom(float t) const { return twin_.up ? D_ : t; }
    void Member(const ProfileCrossing& c, bool fill) const;
    void Band(float from, float to, float t, bool fill) const;

    ProfileTwin twin_;
    Dc* dc_;
    int32_t ox_, oy_;
    float s_, cut_;
    bool atY_;
    int32_t T_;
    float D_ = 0, planH_ = 0;
};

std::vector<ProfileCrossing> PlanProfile::Prepare(const RazrezCrossings& list,
                                                  const PlanRecords& records) const {
    const SectionMembers members(records, cut_, atY_);
    const float minT = 0.3f * static_cast<float>(T_) / s_;
    const auto drawn = [&](float mm) {
        if (mm <= 0.0f) return 0.0f;
        const float t = mm * 0.001f;
        return t * s_ < 0.3f * static_cast<float>(T_) ? minT : t;
    };
    std::vector<ProfileCrossing> out(static_cast<size_t>(list.Count()));
    float tBefore = 0, tAfter = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        ProfileCrossing& c = out[i];
        c.u = list.value[i];
        c.member = members.MemberOf(list.first[i], list.second[i]);
        c.uA = c.uB = c.u;
        if (!c.member.Free()) {
            const AdjoiningSlabs slabs = members.SlabsAt(c.u);
            tBefore = drawn(slabs.beforeMm);
            tAfter = drawn(slabs.afterMm);
            const float half = c.member.Width() * 0.0005f;
            const float e = (atY_ ? c.member.Offset() : -c.member.Offset()) * 0.001f;
            c.uA = c.u - (half - e);
            c.uB = c.u + (half + e);
            c.h = c.member.beam ? c.member.beam->h * 0.001f : D_;
            if (c.member.BearingWall()) {
                c.aBefore = slabs.bearBefore > kTiny ? slabs.bearBefore * 0.001f : 0.0f;
                c.aAfter = slabs.bearAfter > kTiny ? slabs.bearAfter * 0.001f : 0.0f;
            }
        }
        c.tBefore = tBefore;
        c.tAfter = tAfter;
    }
    return out;
}

void PlanProfile::Member(const ProfileCrossing& c, bool fill) const {
    const float above = 0.8f * static_cast<float>(T_) / s_;
    const float fillAbove = 0.4f * static_cast<float>(T_) / s_;
    const float H = D_;
    if (c.member.beam) {
        const float top = twin_.up ? H - c.h : 0.0f;
        const float bottom = twin_.up ? H : c.h;
        if (fill) return Fill(c.uA, top, c.uB, bottom);
        const float faceFromL = twin_.up ? H - c.tBefore : c.tBefore;
        const float faceFromR = twin_.up ? H - c.tAfter : c.tAfter;
        const float faceTo = twin_.up ? H - c.h : c.h;
        Line(c.uA, faceFromL, c.uA, faceTo);
        Line(c.uA, top, c.uB, top);
        Line(c.uA, bottom, c.uB, bottom);
        Line(c.uB, faceFromR, c.uB, faceTo);
        return;
    }
    if (!c.member.BearingWall()) {
        // A cast-in-place wall: its faces below the slabs, continued past the slabs' far side.
        if (twin_.up) {
            if (fill) return Fill(c.uA, 0.0f, c.uB, H + fillAbove);
            Line(c.uA, 0.0f, c.uA, H - c.tBefore);
            Line(c.uB, 0.0f, c.uB, H - c.tAfter);
            Line(c.uA, H, c.uA, H + fillAbove);
            Line(c.uB, H, c.uB, H + fillAbove);
        } else {
            if (fill) return Fill(c.uA, -fillAbove, c.uB, D_);
            Line(c.uA, c.tBefore, c.uA, D_);
            Line(c.uB, c.tAfter, c.uB, D_);
            Line(c.uA, 0.0f, c.uA, -above);
            Line(c.uB, 0.0f, c.uB, -above);
        }
        return;
    }
    // A wall the slabs bear on: only the ends of the bearing slabs.
    if (fill) return;
    if (c.aBefore > 0.0f)
        Line(c.uA + c.aBefore, BandTop(c.tBefore), c.uA + c.aBefore, BandBottom(c.tBefore));
    if (c.aAfter > 0.0f)
        Line(c.uB - c.aAfter, BandTop(c.tAfter), c.uB - c.aAfter, BandBottom(c.tAfter));
}

void PlanProfile::Band(float from, float to, float t, bool fill) const {
    if (fill) return Fill(from, BandTop(t), to, BandBottom(t));
    Line(from, BandTop(t), to, BandTop(t));
    Line(from, BandBottom(t), to, BandBottom(t));
}

void PlanProfile::Pass(const std::vector<ProfileCrossing>& crossings, bool fill) const {
    const size_t n = crossings.size();
    float S = 0, E = 0, next = 0;
    bool freeMark = false;
    for (size_t i = 0; i < n; ++i) {
        const ProfileCrossing& c = crossings[i];
        const bool last = i + 1 == n;
        if (!c.member.Free()) {
            Member(c, fill);
            next = c.uB - c.aAfter;
            if (i > 0) E = c.uA + c.aBefore;
            if (i == 0) S = next;
        } else {
            freeMark = true;
            if (last || (twin_.freeEdgeEndsBand && i > 0 && (c.tBefore > 0 || c.tAfter > 0))) {
                E = next = c.u;
            }
            if (i == 0) S = c.u;
        }
        if (i > 0) {
            const bool draw = E > 0 && (c.tBefore > 0 || (freeMark && c.tAfter > 0));
            const float t = freeMark && c.tAfter > 0 ? c.tAfter : c.tBefore;
            if (draw && E > S) {
                Band(S, E, t, fill);
                if (freeMark && !fill) {
                    const float at = last && c.member.Free() ? E : S;
                    Line(at, BandTop(t), at, BandBottom(t));
                }
                S = next;
            } else if (draw) {
                // The band runs on to the grid line.
                if (c.tAfter > 0) {
                    if (!fill) {
                        Band(S, c.u, t, false);
                        if (last) Line(c.u, BandTop(t), c.u, BandBottom(t));
                    }
                } else if (fill) {
                    Band(S, c.u, t, true);
                }
                S = c.u;
            } else {
                S = E <= S ? c.u : next;
            }
            freeMark = false;
        }
    }
}

// The outer chains stand below and right of the plan on the formwork plan (not on a layout or
// a section sheet).
bool OuterChainsShown() {
    return gDoc.formwork == 1 && gDoc.setkaBottom == 0 && gDoc.setkaTop == 0;
}

PlanChainLevels ChainLevels(const PlanRecords& records, float s) {
    PlanArrays a;
    a.uzel = records.uzel;
    a.uzelCount = records.uzelCount;
    return OuterChainLevels(a, s);
}

// The right end of a cut line along X whose marker (from 5 to 9 mm past the end, the number
// beyond) would stand in the strip of the chain right of the plan: moved on so that the marker
// starts a millimetre past the chain's extension lines, unless it would then leave the frame.
float PastTheRightChain(const PlanRecords& records, float s, int32_t originX, float to) {
    if (!OuterChainsShown()) return to;
    const float u = gDraw.unitsPerMm;
    const float chain = ChainLevels(records, s).column;
    if (to + 9 * u < chain - 0.8f * gDraw.textH1 - u) return to;  // the marker ends before it
    const float moved = std::max(to, chain + 2.5f * u - 5 * u);
    if (moved + 12 * u > static_cast<float>(gDraw.page.right - originX)) return to;
    return moved;
}

// The start of a cut line along Y whose lower marker (from 1 to 5 mm below the start moved 2 mm
// back, its number below the shaft) would stand in the strip of the chain below the plan: moved
// down so that the marker starts a millimetre below the chain's extension lines, unless its
// number would then enter the title block.
float PastTheLowerChain(const PlanRecords& records, float s, int32_t originY, float from,
                        int32_t T) {
    if (!OuterChainsShown()) return from;
    const float u = gDraw.unitsPerMm;
    const float yRef = gDraw.plan.planH * s;
    const float chain = ChainLevels(records, s).row;
    const float marker = yRef - (from - 2 * u);  // the device offset the marker starts from
    if (marker + 5 * u + 0.9f * T < chain - 0.8f * gDraw.textH1 - u) return from;
    const float moved = std::min(from, yRef - chain + 0.5f * u);
    const float lowest = yRef - (moved - 2 * u) + 3 * u + 0.9f * T;
    const float bottom = static_cast<float>(gDraw.page.bottom - originY) - 55 * u;
    if (lowest > bottom) return from;
    return moved;
}

void DrawPlanProfile(const ProfileTwin& twin, Dc* dc, const RazrezCrossings& list, int32_t originX,
                     int32_t originY, float s, float cut, const PlanRecords& records,
                     int32_t number, int32_t orientation, int32_t T) {
    if (list.Count() < 2 || s <= 0.0f) return;
    const bool atY = orientation == 0;
    const PlanProfile profile(twin, dc, originX, originY, s, cut, atY, T);
    const std::vector<ProfileCrossing> crossings = profile.Prepare(list, records);
    if (gDoc.razrezOnPlan) {
        SetDxfLayer(LAYER_BETON);
        if (dc) {
            UseLineStyle(dc, FrameLine());
            const DcBrush previous = dc->SelectBrush(gDraw.pens.brushHatch);
            profile.Pass(crossings, true);
            profile.Pass(crossings, false);
            dc->SelectBrush(previous);
        } else {
            gDraw.lineType = LT_CONTINUOUS;
            SetDxfWidth(gDraw.dxfWidths[1]);
            profile.Pass(crossings, false);
        }
    }
    // The end markers, past the outer faces of the first and the last member (a free slab edge
    // has none: its marker stands off the grid line itself).
    const ProfileCrossing& first = crossings.front();
    const ProfileCrossing& last = crossings.back();
    const float from = first.uA * s;
    const float to = last.uB * s;
    SetDxfLayer(LAYER_TEXT);
    const float planH = gDraw.plan.planH;
    if (atY) {
        DrawCutMarkersLR(dc, originX, originY, from, PastTheRightChain(records, s, originX, to),
                         (planH - cut) * s, 0.0f, number);
    } else {
        // The line stands off by the slab met before the last member crossing.
        float t = 0;
        for (const ProfileCrossing& c : crossings)
            if (!c.member.Free()) t = c.tBefore;
        // The lower marker past the chain, else where the line starts.
        const float past = PastTheLowerChain(records, s, originY, from, T);
        std::vector<float> others;
        if (past != from) others.push_back(from);
        DrawCutMarkersTB(dc, originX, originY, past, others, to, planH * s, cut * s + t * s, number,
                         T, past != from);
    }
}

}  // namespace

void DrawPlanRazrezBeamDown(Dc* dc, const RazrezCrossings& crossings, int32_t originX,
                            int32_t originY, float s, float cut, const PlanRecords& records,
                            int32_t number, int32_t orientation, int32_t T) {
    DrawPlanProfile(kDownTwin, dc, crossings, originX, originY, s, cut, records, number,
                    orientation, T);
}

void DrawPlanRazrezBeamUp(Dc* dc, const RazrezCrossings& crossings, int32_t originX,
                          int32_t originY, float s, float cut, const PlanRecords& records,
                          int32_t number, int32_t orientation, int32_t T) {
    DrawPlanProfile(kUpTwin, dc, crossings, originX, originY, s, cut, records, number, orientation,
                    T);
}
