// The dimension chains along one span of a beam elevation.
#include "documents/beam_sections/elevation_dims.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/rounding.h"
#include "documents/beam_sections/beam_fields.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "output/table_heads.h"
#include "platform/string_table.h"

namespace {

constexpr int16_t kNoSecondCall = -1;

bool Present(float v) { return v > 0.0001f; }

class Chains {
public:
    Chains(const ElevationTwin& twin, Dc* dc, const DimsArgs& a, const BEAMSPAN& span)
        : twin_(twin), dc_(dc), a_(a) {
        u_ = gDraw.unitsPerMm;
        H_ = static_cast<float>(gDraw.textH1);
        const float h = RecordField<float>(span, 10);
        if (twin.up) {
            B_ = a.line;
            Tt_ = B_ - h / 1000 * a.sv;
            // The rows above stand over the deepest member drawn (a deeper beam or the column
            // at a support), not over a shallower beam's own top.
            Ta_ = B_ - std::max(h, a.depth) / 1000 * a.sv;
        } else {
            g_ = (gFormat == 1 ? 5 : 8) * u_;
            T_ = a.line;
            Bt_ = T_ + a.depth / 1000 * a.sv;
        }
    }

    // Standing beam: the rows above, in text heights over the deepest member, 1.2 apart.
    static float UpRow(int row) {
        static constexpr float k[] = {0, 1.1f, 2.3f, 3.5f, 4.7f};
        return k[std::clamp(row, 1, 4)];
    }
    float A(int row) const {
        if (twin_.up) return Ta_ - UpRow(row) * H_;
        return T_ - row * g_;
    }
    float Below(int row) const {
        if (twin_.up) {
            static constexpr float k[] = {0, 1.7f, 3.1f, 4.5f, 5.0f};
            return B_ + k[row] * H_;
        }
        return Bt_ + row * g_;
    }
    int Y(float v) const { return a_.y0 + static_cast<int>(v); }
    int XL(float mm) const { return a_.xL + static_cast<int>(mm / 1000 * a_.sh); }
    int XR(float mm) const { return a_.xR - static_cast<int>(mm / 1000 * a_.sh); }

    void Dim(int x, float v, float L, int16_t second) const {
        const float D = L / 1000 * a_.sh;
        char text[16];
        std::snprintf(text, sizeof text, "%g",
                      static_cast<double>(RoundToStep(L, kRoundNearest, 1.0f)));
        // The centred form when the value fits over the segment (as the dimension measures it),
        // else the second form asked for.
        const int w =
            dc_ ? TextWidthWithTerminator(*dc_, text) : TextWidth(dc_, text, gDraw.textH1);
        const bool centred = static_cast<int>(D) >= w;
        if (!centred && second == kNoSecondCall) return;
        const int16_t mode = centred ? DIM_TEXT_CENTRED : second;
        DrawDimH(dc_, x, Y(v), 0, 0, L / 1000, L, a_.sh, mode, 1);
    }
    void Tick(int x, float v) const { DrawDimH(dc_, x, Y(v), 0, 0, 0, 0, a_.sh, DIM_TICK_ONLY, 1); }
    void Ext(int x, float from, float to) const { DrawLine(dc_, x, Y(from), x, Y(to)); }
    // The extension line of a level above the beam, and of one of the three below it.
    void ExtAbove(int x, int row) const {
        if (twin_.up) {
            static constexpr float from[] = {0, 1.3f, 2.5f, 3.7f, 4.9f};
            Ext(x, Ta_ - from[std::clamp(row, 1, 4)] * H_, Tt_ - 0.6f * H_);
        } else {
            Ext(x, A(row) - u_, T_ - 4 * u_);
        }
    }
    void ExtBelow(int x, int row) const {
        if (twin_.up) {
            static constexpr float from[] = {0, 0.7f, 2.1f, 3.5f}, to[] = {0, 1.9f, 3.3f, 4.7f};
            Ext(x, B_ + from[row] * H_, B_ + to[row] * H_);
            return;
        }
        static constexpr float start[] = {0, 0, 1.2f, 2.2f};
        Ext(x, row == 1 ? Bt_ + 3 * u_ : Bt_ + start[row] * g_, Below(row) + u_);
    }

    const ElevationTwin& twin_;
    Dc* dc_;
    const DimsArgs& a_;
    float u_ = 0, H_ = 0, g_ = 0;
    float T_ = 0, Bt_ = 0;  // hanging beam: the top and bottom lines
    float B_ = 0, Tt_ = 0;  // standing beam: the bottom line and the rib's top
    float Ta_ = 0;          // standing beam: the top of the deepest member, under the rows above
};

// One chain of the top bars over the beam: from the left node or to the right one, the bars'
// reach from the node (mm), its row (1 nearest the beam), whether the far end has an extension
// line (a chain from the left node) and the value's form when it does not fit over its segment.
struct TopChain {
    bool fromLeft = true;
    float reach = 0;
    int row = 1;
    bool extension = true;
    int16_t second = kNoSecondCall;
};

struct TopChains {
    std::vector<TopChain> chains;       // in drawing order
    std::optional<int> leftChainEnd;    // the end of the left node's chain on row 1 (inner support)
    bool raised = false;                // a chain from the right node moved above the second row
};

// The chains of the top bars of both supports. In a short span the bars of one support may reach
// past those of the other on the same row; the chain from the right node then moves up to the
// next row above the two, so that each chain keeps its own line.
TopChains PlanTopChains(const Chains& c, const BEAMSPAN& span, const SupportFields& l,
                        const SupportFields& r, const DimsArgs& args) {
    const bool up = c.twin_.up;
    TopChains out;
    const int16_t kind = RecordField<int16_t>(span, 6);
    const bool rightSeated = r.position == 3 && IsBearingWall(r);
    const auto left = [&](float reach, int row, bool extension) {
        out.chains.push_back({true, reach, row, extension, kNoSecondCall});
    };
    const auto right = [&](float reach, int row, int16_t second) {
        out.chains.push_back({false, reach, row, true, second});
    };
    // The top bars of the beam's first support.
    if (l.position == 1 && !IsFreeEnd(l) && !(up && IsBearingWall(l)) && Present(l.topRight))
        left(l.topRight, 1, true);
    // The top bars of an inner left support.
    if (l.position == 2) {
        const float r1 = l.cage1Right;
        const bool ownCage = Present(r.cageLength);
        const float r2 = up && !ownCage && !rightSeated ? l.topRight : l.cage2Right;
        const bool lower = kind == 1 || (kind == 0 && l.cageCount > 1);
        const bool second =
            up ? (r.cageLength > 1.0f || (!ownCage && rightSeated))
               : (ownCage || r.position == 3 || r.supportKind == 2 || r.kindFlag == 2);
        if (lower && Present(r2)) left(r2, 2, second);
        if (second && Present(r1)) {
            out.leftChainEnd = args.xL + static_cast<int>(r1 / 1000 * args.sh);
            left(r1, 1, true);
        }
    }
    // The top bars of an inner right support.
    if (r.position == 2 && r.cageLength > 1.0f) {
        const float l1 = r.cage1Left, l2 = r.cage2Left;
        if (Present(l1)) right(l1, 2, kNoSecondCall);
        const bool lower = kind == 1 || (kind == 0 && r.cageCount > 1);
        if (lower && Present(l2)) right(l2, 1, up ? kNoSecondCall : DIM_TEXT_AFTER);
    }
    // The top bars of the beam's last support.
    if (r.position == 3 && !IsFreeEnd(r) && !(up && IsBearingWall(r)) && Present(r.topLeft))
        right(r.topLeft, 1, kNoSecondCall);
    // A chain from the right node that starts before the end of the left node's chain on its
    // row goes to the first row above both supports' chains, where the sheet has room for it.
    int free = 3;
    for (TopChain& t : out.chains) {
        if (t.fromLeft) continue;
        const int start = args.xR - static_cast<int>(t.reach / 1000 * args.sh);
        const auto runsPast = [&](const TopChain& o) {
            return o.fromLeft && o.row == t.row &&
                   args.xL + static_cast<int>(o.reach / 1000 * args.sh) > start;
        };
        const bool meets = std::any_of(out.chains.begin(), out.chains.end(), runsPast);
        if (meets && c.A(free) >= args.ceiling) {
            t.row = free++;
            out.raised = true;
        }
    }
    return out;
}

// The faces of a support left (f1) and right (f2) of its node (mm).
void Faces(const SupportFields& s, float* f1, float* f2) {
    const bool column = s.supportKind == 3;
    const float w = column ? s.colSize : s.width, e = column ? s.colOffset : s.offset;
    *f1 = w / 2 - e;
    *f2 = w / 2 + e;
}

std::string Pieces(int16_t mark, int16_t count) {
    char text[32];
    std::snprintf(text, sizeof text, Str(11076), mark, count);
    return text;
}

std::string Mark(int16_t mark) {
    char text[16];
    std::snprintf(text, sizeof text, "%hd", mark);
    return text;
}

// The baseline of a cage label centred at x: `base`, or, when the label would cross the chain
// on row 1 that runs from the left node to chainEnd (its line and ticks a millimetre either
// side), just under that chain's line, between it and the beam's top (at most half a
// millimetre over the top).
float UnderRowOne(const Chains& c, Dc* dc, const std::string& text, int x, float base,
                  std::optional<int> chainEnd) {
    if (!chainEnd) return base;
    const float u = c.u_;
    const float h = static_cast<float>(DrawnTextHeight(dc));
    const float half = static_cast<float>(TextWidth(dc, text.c_str(), gDraw.textH1)) / 2;
    const float row = c.A(1);
    const bool sidesMeet = x - half < *chainEnd + 1.5f * u && c.a_.xL - 1.5f * u < x + half;
    const bool levelsMeet = base - h < row + u && row - u < base;
    if (!sidesMeet || !levelsMeet) return base;
    const float face = c.twin_.up ? c.Tt_ : c.T_;
    return std::min(row + u + u / 2 + h, face - u / 2);
}

// The shapes a callout may take, in order of preference: its rule's; slid along what it names by
// each of `slides` (device units along x); each of these turned to the other side; then all of
// them again with the end moved by each of `ends` (a longer leader, or one turned up or down).
// Turned, the callout is mirrored about its first start: its leader, its shelf and its texts.
std::vector<LeaderLabel> CalloutShapes(const LeaderLabel& rule, const std::vector<int>& slides,
                                       const std::vector<POINT>& ends, bool turn = true) {
    const auto turned = [](const LeaderLabel& l) {
        if (l.starts.empty()) return MirroredLeader(l);
        const int dx = 2 * (l.starts.front().x - l.end.x);
        return MirroredLeader(MovedLeader(l, dx, 0, false));
    };
    std::vector<POINT> moves = {POINT{0, 0}};
    moves.insert(moves.end(), ends.begin(), ends.end());
    std::vector<int> along = {0};
    along.insert(along.end(), slides.begin(), slides.end());
    std::vector<LeaderLabel> out;
    for (const POINT& e : moves) {
        for (const int s : along) {
            const LeaderLabel l = MovedLeader(MovedLeader(rule, s, 0, true), e.x, e.y, false);
            out.push_back(l);
            if (turn) out.push_back(turned(l));
        }
    }
    return out;
}

// Slides along a bar from the rule's anchor at x, `step` apart, nearest first, that keep the
// anchor between `from` and `to` (device x, either order): at most `count` each way.
std::vector<int> Slides(int x, int from, int to, int step, int count) {
    std::vector<int> out;
    const int lo = std::min(from, to), hi = std::max(from, to);
    for (int k = 1; k <= count && step > 0; ++k) {
        if (x - k * step >= lo) out.push_back(-k * step);
        if (x + k * step <= hi) out.push_back(k * step);
    }
    return out;
}

// The end moved by each of the steps across, `step` apart: `count` up (negative) and down.
std::vector<POINT> Lifts(int step, int up, int down) {
    std::vector<POINT> out;
    for (int k = 1; k <= std::max(up, down); ++k) {
        if (k <= up) out.push_back(POINT{0, -k * step});
        if (k <= down) out.push_back(POINT{0, k * step});
    }
    return out;
}

// A callout of the elevation on its layer, in the callouts' thin line, at the first of its
// shapes that stands clear.
void PlaceCallout(Dc* dc, const std::string& text, std::int16_t layer,
                  const LabelLineStyle& style, const std::vector<LeaderLabel>& shapes) {
    LabelRequest r;
    r.texts = {text};
    r.height = gDraw.textH1;
    r.layer = layer;
    r.lineLayer = layer;
    r.lineStyle = style;
    r.order = LabelOrder::Callout;
    for (const LeaderLabel& s : shapes) r.spots.push_back(LeaderSpot(s));
    PlaceLabel(dc, r);
}

// A text's point as an offset from a leader's end.
LabelText At(int x, int y, POINT end, TextAnchor anchor) {
    return LabelText{x - end.x, y - end.y, anchor};
}

// leftChainEnd: the end of the chain on row 1 from the left node (the reach of an inner left
// support's first cage), when one is drawn. Every callout is placed clear of what the elevation
// holds: at its rule's shape, or slid along its bar, turned, or on a longer leader.
void Callouts(const Chains& c, const ElevationTwin& twin, Dc* dc, const DimsArgs& args,
              const BEAMSPAN& span, const SupportFields& l, const SupportFields& r,
              const BEAMSUPPORT& lr, const BEAMSUPPORT& rr, std::optional<int> leftChainEnd) {
    const float H = c.H_;
    const int Hi = gDraw.textH1;
    const float h = RecordField<float>(span, 10), a = RecordField<float>(span, 58);
    const float t = TopBarDepth(h, a, RecordField<float>(span, 62));
    const int16_t kind = RecordField<int16_t>(span, 6);
    const int16_t cages = RecordField<int16_t>(span, 66), v = RecordField<int16_t>(span, 87);
    const float sh = args.sh, sv = args.sv;
    const float top = twin.up ? c.Tt_ : c.T_;
    const auto px = [&](float mm) { return mm / 1000 * sh; };
    const LabelLineStyle style = CurrentLabelLines(dc);
    const int step = static_cast<int>(2 * H);
    // 1. The span cages, under the beam: slid along the bottom bar of the span cage, turned, or
    // on a longer leader.
    float m = std::fabs(args.faces[7]) > 0.0001f ? 3 * std::fabs(args.faces[7])
                                                 : RecordField<float>(span, 14) / 1000;
    if (m > RecordField<float>(span, 22) / 2000) m = 0;
    const float cL = px(l.position == 1 ? l.topRight : std::max(l.cage1Right, l.cage2Right));
    const float cR = px(r.position == 3 ? r.topLeft : std::max(r.cage1Left, r.cage2Left));
    const int M = (args.xR - args.xL) / 2;
    const float yb = twin.up ? c.B_ - a / 1000 * sv : c.T_ + (h - a) / 1000 * sv;
    const int barFrom = c.XL(l.spanCageRight), barTo = c.XR(r.spanCageLeft);
    const auto spanCallout = [&](int x, float drop, const std::string& s) {
        LeaderLabel rule;
        rule.starts = {POINT{x, c.Y(yb)}};
        rule.end = POINT{x, c.Y(yb + drop * H)};
        rule.shelf = static_cast<int>(x + 3.5f * H) - x;
        rule.texts = {At(x + Hi / 2, c.Y(yb + (drop - 0.2f) * H), rule.end,
                         TextAnchor::BaselineLeft)};
        const int deeper = static_cast<int>(1.1f * H);
        PlaceCallout(dc, s, LAYER_KARKAS_T, style,
                     CalloutShapes(rule, Slides(x, barFrom, barTo, step, 4),
                                   {POINT{0, deeper}, POINT{0, 2 * deeper}, POINT{0, 3 * deeper}}));
    };
    if (v > 0) {
        const int P = args.xL + M + static_cast<int>(m * sh) + 2 * Hi;
        const int X1 = args.xR - cR >= P ? P : static_cast<int>(args.xR - cR - H);
        spanCallout(X1, 4.3f, Pieces(RecordField<int16_t>(span, 244), 2));
    }
    if (v == 0 || cages > 2) {
        const int Q = M - static_cast<int>(m * sh + 2 * H);
        const int X2 = Q >= cL ? args.xL + Q : static_cast<int>(args.xL + cL + H);
        spanCallout(X2, 3.3f,
                    Pieces(RecordField<int16_t>(span, 240),
                           static_cast<int16_t>(v > 0 ? cages - 2 : cages)));
    }
    // 2. The joint bars of beams of kind 0, inside the beam over their bar: slid along the bar
    // toward the support, the text raised or lowered on its leader, or turned.
    const int lift = static_cast<int>(0.4f * H);
    if (kind == 0) {
        const float yj =
            twin.up ? c.B_ - 2 * a / 1000 * sv : c.T_ + (args.depths[2] - a / 1000) * sv;
        if (!IsBearingWall(l) && !IsFreeEnd(l) && args.leftCallouts) {
            const int x = args.xL + static_cast<int>(px(l.barRight) + 1.5f * H);
            LeaderLabel rule;
            rule.starts = {POINT{c.XL(l.barRight) - Hi / 2, c.Y(yj)}};
            rule.dotted = false;
            rule.end = POINT{x, c.Y(yj - 0.5f * H)};
            rule.texts = {At(x, c.Y(yj - 0.7f * H), rule.end, TextAnchor::BaselineLeft)};
            PlaceCallout(dc, Pieces(RecordField<int16_t>(lr, 212), RecordField<int16_t>(lr, 70)),
                         LAYER_DETAIL_T, style,
                         CalloutShapes(rule, Slides(rule.starts[0].x, args.xL, rule.starts[0].x,
                                                    step, 2),
                                       Lifts(lift, 6, 3)));
        }
        if (!IsBearingWall(r) && !IsFreeEnd(r) && args.rightCallouts) {
            const int x = args.xR - static_cast<int>(px(r.barLeft) + 1.5f * H);
            LeaderLabel rule;
            rule.starts = {POINT{c.XR(r.barLeft) + Hi / 2, c.Y(yj)}};
            rule.dotted = false;
            rule.end = POINT{x, c.Y(yj - 0.5f * H)};
            rule.texts = {At(x, c.Y(yj - 0.7f * H), rule.end, TextAnchor::BaselineRight)};
            PlaceCallout(dc, Pieces(RecordField<int16_t>(rr, 212), RecordField<int16_t>(rr, 70)),
                         LAYER_DETAIL_T, style,
                         CalloutShapes(rule, Slides(rule.starts[0].x, rule.starts[0].x, args.xR,
                                                    step, 2),
                                       Lifts(lift, 6, 3)));
        }
    }
    // 3. The support cages, over the beam's top or over their bars: slid along the top bar
    // toward the support, raised on a longer leader, or turned.
    const float y1 = top + t / 3 / 1000 * sv, y2 = top + 2 * t / 3 / 1000 * sv;
    const float labelLine = top - static_cast<float>(Hi / 2);
    const int16_t l94 = RecordField<int16_t>(lr, 94), r94 = RecordField<int16_t>(rr, 94);
    const auto supportCallout = [&](int start, float y, int endX, float endY, int textX,
                                    float textY, int slideTo, const std::string& text) {
        LeaderLabel rule;
        rule.starts = {POINT{start, c.Y(y)}};
        rule.end = POINT{endX, c.Y(endY)};
        rule.texts = {At(textX, c.Y(textY), rule.end, TextAnchor::BaselineCentre)};
        PlaceCallout(dc, text, LAYER_KARKAS_T, style,
                     CalloutShapes(rule, Slides(start, start, slideTo, step, 3),
                                   Lifts(static_cast<int>(0.6f * H), 6, 0)));
    };
    // The callout of an inner support's two cages on leaders from a bar of each: its end moved
    // beside where it was or raised.
    const auto pairCallout = [&](int x1, int x2, float lead, float base, int textX,
                                 const std::string& text) {
        LeaderLabel rule;
        rule.starts = {POINT{x2, c.Y(y2)}, POINT{x1, c.Y(y1)}};
        rule.end = POINT{textX, c.Y(lead)};
        rule.texts = {At(textX, c.Y(base), rule.end, TextAnchor::BaselineCentre)};
        const int half = LabelTextWidth(dc, text) / 2 + static_cast<int>(H);
        std::vector<POINT> ends;
        for (int up = 0; up <= 6; ++up) {
            const int dy = -up * static_cast<int>(0.6f * H);
            if (up > 0) ends.push_back(POINT{0, dy});
            for (const int dx : {-half, half, -2 * half, 2 * half, -3 * half, 3 * half})
                ends.push_back(POINT{dx, dy});
        }
        PlaceCallout(dc, text, LAYER_KARKAS_T, style, CalloutShapes(rule, {}, ends, false));
    };
    if (kind == 0) {
        if (l.cageBars > 0 && args.leftCallouts) {
            float p1 = l.cage1Right, p2 = l.cage2Right;
            const bool rightOwn =
                Present(r.cageLength) || r.position == 3 || r.supportKind == 2 || r.kindFlag == 2;
            if (l.position == 1) {
                p1 = l.topRight;
            } else if (!rightOwn) {
                p1 = 0.4f * l.topRight;
                p2 = 0.6f * l.topRight;
            }
            const auto cage = [&](float p, float y, int16_t mark) {
                supportCallout(c.XL(p), y, c.XL(p) + 2 * Hi, labelLine,
                               args.xL + static_cast<int>(px(p) + 1.5f * H), labelLine, args.xL,
                               Mark(mark));
            };
            if (l94 > 0) cage(p2, y2, RecordField<int16_t>(lr, 208));
            cage(p1, y1, RecordField<int16_t>(lr, 204));
        }
        if (r.cageBars > 0 && Present(r.cageLength) && args.rightCallouts) {
            const float q1 = r.position == 3 ? r.topLeft : r.cage1Left, q2 = r.cage2Left;
            supportCallout(c.XR(q1), y1, c.XR(q1) - 2 * Hi, y1 - static_cast<float>(Hi),
                           args.xR - static_cast<int>(px(q1) + 1.5f * H),
                           y1 - static_cast<float>(Hi), args.xR,
                           Mark(RecordField<int16_t>(rr, 204)));
            if (r94 > 0)
                supportCallout(c.XR(q2), y2, c.XR(q2) - 2 * Hi, labelLine,
                               args.xR - static_cast<int>(px(q2) + 1.5f * H), labelLine, args.xR,
                               Mark(RecordField<int16_t>(rr, 208)));
        }
    } else {
        const auto text = [&](const BEAMSUPPORT& rec, const SupportFields& f) {
            const int16_t mark = RecordField<int16_t>(rec, 204);
            return f.cageCount == 1 ? Mark(mark) : Pieces(mark, f.cageCount);
        };
        if (l.cageCount > 0 && args.leftCallouts) {
            if (l.position == 1) {
                const float p = l.topRight;
                supportCallout(c.XL(p), y1, c.XL(p) + 2 * Hi, y1 - 0.8f * H,
                               args.xL + static_cast<int>(px(p) + 1.5f * H), y1 - 0.8f * H,
                               args.xL, text(lr, l));
            } else {
                const float p1 = l.cage1Right, p2 = l.cage2Right;
                const float pm = std::min(p1, p2) + std::fabs(p1 - p2) / 2;
                const std::string mark = text(lr, l);
                float base = y1 - (twin.up ? 0.8f : 1.0f) * H, lead = y1 - 0.8f * H;
                const float under = UnderRowOne(c, dc, mark, c.XL(pm), base, leftChainEnd);
                lead += under - base;
                base = under;
                pairCallout(c.XL(p1), c.XL(p2), lead, base, c.XL(pm), mark);
            }
        }
        if (r.cageCount > 0 && Present(r.cageLength) && args.rightCallouts) {
            if (r.position == 3) {
                const float q = r.topLeft;
                supportCallout(c.XR(q), y1, c.XR(q) - 2 * Hi, y1 - 1.2f * H,
                               args.xR - static_cast<int>(px(q) + 1.5f * H), y1 - 1.5f * H,
                               args.xR, text(rr, r));
            } else {
                const float q1 = r.cage1Left, q2 = r.cage2Left;
                const float qm = std::min(q1, q2) + std::fabs(q1 - q2) / 2;
                pairCallout(c.XR(q1), c.XR(q2), y1 - 1.2f * H, y1 - 1.5f * H, c.XR(qm),
                            text(rr, r));
            }
        }
    }
    // 4. The hanger meshes at the crossing beams inside the span: on a longer leader, or turned.
    const BALKAARM* beam = args.beam;
    if (kind != 1 || RecordField<int16_t>(span, 164) <= 0 || !beam || !beam->nodeList) return;
    const int16_t alongY = RecordField<int16_t>(span, 8);
    const float minimum = alongY == 0 ? gDraw.plan.minX : gDraw.plan.minY;
    const float pitch = RecordField<float>(span, 178);
    const float yh = twin.up ? c.B_ : c.T_ + h / 1000 * sv;
    const float yMid = twin.up ? c.B_ - h / 2 / 1000 * sv : c.T_ + h / 2 / 1000 * sv;
    int start = -1;
    for (int k = 0; k < beam->nodeCount; ++k) {
        if (beam->nodeList[k] == l.node) {
            start = k + 1;
            break;
        }
    }
    for (int k = start; start >= 0 && k < beam->nodeCount; ++k) {
        const uint16_t node = beam->nodeList[k];
        if (node == r.node) break;
        const PLANUZEL* pn = nullptr;
        for (int i = 0; args.nodes && i < args.nodeCount && !pn; ++i)
            if (args.nodes[i].number == node) pn = &args.nodes[i];
        if (!pn) continue;
        const float d = std::fabs((alongY == 0 ? pn->x : pn->y) + minimum - l.coord);
        const PLANBALKA* cross = nullptr;
        for (int j = 0; args.beams && j < args.beamCount && !cross; ++j) {
            const PLANBALKA& cb = args.beams[j];
            if ((cb.startNode == node || cb.endNode == node) && cb.vertical != alongY) cross = &cb;
        }
        if (!cross) continue;
        const float z = 1.5f * pitch - cross->e;
        SetDxfLayer(LAYER_DIMENSION);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        const int XZ = args.xL + static_cast<int>((d - z / 1000) * sh);
        const int XN = args.xL + static_cast<int>(d * sh);
        c.Ext(XZ, yh + static_cast<float>(Hi / 4), yh + 1.9f * H);
        c.Dim(XZ, yh + 1.7f * H, z, DIM_TEXT_BEFORE);
        c.Tick(XN, yh + 1.7f * H);
        char text[32];
        std::snprintf(text, sizeof text, Str(11538), RecordField<int16_t>(span, 236));
        const int sx = args.xL + static_cast<int>((d + 0.4f * z / 1000) * sh);
        LeaderLabel rule;
        rule.starts = {POINT{XN, c.Y(yMid)}};
        rule.end = POINT{sx + Hi, c.Y(yh + 1.3f * H)};
        const int textX = args.xL + static_cast<int>((d + 0.6f * z / 1000) * sh) + Hi;
        // The shelf runs under the whole text as the road writes it, and at least three text
        // heights.
        rule.shelf = std::max(3 * Hi, textX - rule.end.x + LabelTextWidth(dc, text));
        rule.texts = {At(textX, c.Y(yh) + Hi, rule.end, TextAnchor::BaselineLeft)};
        const int deeper = static_cast<int>(1.1f * H);
        std::vector<POINT> ends;
        for (const int k : {1, 2, 3, 4, 5, 6}) {
            ends.push_back(POINT{0, k * deeper});
            ends.push_back(POINT{k * 2 * Hi, k * deeper});
        }
        PlaceCallout(dc, text, LAYER_SETKA_T, style, CalloutShapes(rule, {}, ends));
    }
}

}  // namespace

void TwoSpanCalloutFlags(float firstLength, float secondLength, int first[2], int second[2]) {
    const bool longer = secondLength > firstLength;
    first[0] = 1;
    first[1] = longer ? 0 : 1;
    second[0] = longer ? 1 : 0;
    second[1] = 1;
}

DimensionChoices BeamDimensionChoices() {
    DimensionChoices choices;
    choices.beyondChain = true;
    choices.outward = true;
    choices.alongSegment = true;
    choices.deferred = true;
    return choices;
}

std::optional<float> RaisedTopChainRow(const ElevationTwin& twin, const DimsArgs& args,
                                       const BEAMSPAN& span, const BEAMSUPPORT& left,
                                       const BEAMSUPPORT& right) {
    const Chains c(twin, nullptr, args, span);
    const TopChains top = PlanTopChains(c, span, ReadSupportFields(left), ReadSupportFields(right),
                                        args);
    if (!top.raised) return std::nullopt;
    int highest = 1;
    for (const TopChain& t : top.chains) highest = std::max(highest, t.row);
    return c.A(highest);
}

void DrawBalkaDims(const ElevationTwin& twin, Dc* dc, const DimsArgs& args, const BEAMSPAN& span,
                   const BEAMSUPPORT& leftRecord, const BEAMSUPPORT& rightRecord) {
    // 1. Set-up.
    SetDxfLayer(LAYER_DIMENSION);
    std::optional<FontScope> font;
    if (!dc) {
        gDraw.lineType = LT_CONTINUOUS;
        SetDxfWidth(gDraw.dxfWidths[3]);
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    } else {
        dc->SelectPen(gDraw.pens.pen1);
        font.emplace(dc, gDraw.textH1);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
    }
    PlacedDimensions values(BeamDimensionChoices());
    Chains c(twin, dc, args, span);
    const SupportFields l = ReadSupportFields(leftRecord), r = ReadSupportFields(rightRecord);
    const float start = RecordField<float>(span, 26), end = RecordField<float>(span, 30);
    const float aL = args.reversed ? end : start, aR = args.reversed ? start : end;
    const bool up = twin.up;
    const bool leftSeated = l.position == 1 && IsBearingWall(l);
    const bool rightSeated = r.position == 3 && IsBearingWall(r);
    // 2.-5. The top bars of both supports, over the beam.
    const TopChains top = PlanTopChains(c, span, l, r, args);
    for (const TopChain& t : top.chains) {
        if (t.fromLeft) {
            c.Dim(args.xL, c.A(t.row), t.reach, kNoSecondCall);
            c.Tick(c.XL(t.reach), c.A(t.row));
            if (t.extension) c.ExtAbove(c.XL(t.reach), t.row);
        } else {
            c.Dim(c.XR(t.reach), c.A(t.row), t.reach, t.second);
            c.Tick(args.xR, c.A(t.row));
            c.ExtAbove(c.XR(t.reach), t.row);
            // Above the second row the support's axis line no longer reaches the chain.
            if (t.row > 2) c.ExtAbove(args.xR, t.row);
        }
    }
    const std::optional<int> leftChainEnd = top.leftChainEnd;
    // 6. The left end, below the beam.
    {
        const float q = l.spanCageRight;
        if (std::fabs(q) > 0.0001f && !IsBearingWall(l)) {
            if (q < 0) {
                c.Dim(c.XL(q), c.Below(1), -q, DIM_TEXT_AFTER);
                c.Tick(args.xL, c.Below(1));
            } else {
                c.Dim(args.xL, c.Below(1), q, DIM_TEXT_AFTER);
                c.Tick(c.XL(q), c.Below(1));
            }
            c.ExtBelow(c.XL(q), 1);
        }
        if (Present(l.barRight)) {
            c.Dim(args.xL, c.Below(2), l.barRight, up ? DIM_TEXT_BEFORE : DIM_TEXT_AFTER);
            c.Tick(c.XL(l.barRight), c.Below(2));
            c.ExtBelow(c.XL(l.barRight), 2);
        }
        float f1, f2;
        Faces(l, &f1, &f2);
        if (Present(f1)) {
            c.Dim(c.XL(-f1), c.Below(3), f1, DIM_TEXT_BEFORE);
            c.ExtBelow(c.XL(-f1), 3);
        }
        if (Present(f2)) {
            c.Dim(args.xL, c.Below(3), f2, DIM_TEXT_AFTER);
            c.Tick(c.XL(f2), c.Below(3));
            c.ExtBelow(c.XL(f2), 3);
        }
        if (Present(f1) && !Present(f2)) c.Tick(args.xL, c.Below(3));
        if (leftSeated) {
            const float F = l.width / 2 + l.offset, E = F - aL;
            const int XF = c.XL(F), XE = c.XL(E);
            const bool endApart = std::fabs(E / 1000 * args.sh) > 0.0001f;
            const float bearing = up ? c.Tt_ - 1.5f * c.H_ : c.Below(2);
            c.Dim(XE, bearing, aL, DIM_TEXT_BEFORE);
            c.Tick(XF, bearing);
            if (up) {
                c.Ext(XE, c.Tt_ - 2 * c.H_, c.Tt_ - c.H_);
                c.Ext(XF, c.Tt_ - 2 * c.H_, c.Tt_ - c.H_);
                if (endApart) c.ExtBelow(XE, 1);
            } else if (endApart) {
                c.Ext(XE, c.Bt_ + 4 * c.u_, c.Below(2) + c.u_);
            }
            if (std::fabs(q - E) > 0.0001f) {
                if (!up) c.Ext(XF, c.Bt_ + 1.2f * c.g_, c.Below(2) + c.u_);
                c.Dim(XE, c.Below(1), std::fabs(E - q), DIM_TEXT_AFTER);
                c.Tick(c.XL(q), c.Below(1));
                c.ExtBelow(c.XL(q), 1);
            }
            const float sL = RecordField<float>(span, 38);
            if (Present(sL)) {
                const int XS = c.XL(F - sL);
                const float level = up ? c.Below(2) : c.A(1);
                c.Dim(XS, level, sL, DIM_TEXT_AFTER);
                c.Tick(XF, level);
                const bool apart = std::fabs((F - sL) / 1000 * args.sh) > 0.0001f;
                if (up) {
                    if (apart) c.ExtBelow(XS, 2);
                    c.ExtBelow(XF, 2);
                } else {
                    if (apart) c.ExtAbove(XS, 1);
                    c.ExtAbove(XF, 1);
                }
            }
        }
    }
    // 7. The right end, the mirror image.
    {
        const float q = r.spanCageLeft;
        if (std::fabs(q) > 0.0001f && !IsBearingWall(r)) {
            if (q < 0) {
                c.Dim(args.xR, c.Below(1), -q, DIM_TEXT_BEFORE);
                c.Tick(c.XR(q), c.Below(1));
            } else {
                c.Dim(c.XR(q), c.Below(1), q, DIM_TEXT_BEFORE);
                c.Tick(args.xR, c.Below(1));
            }
            c.ExtBelow(c.XR(q), 1);
        }
        if (Present(r.barLeft)) {
            c.Dim(c.XR(r.barLeft), c.Below(2), r.barLeft, DIM_TEXT_BEFORE);
            c.Tick(args.xR, c.Below(2));
            c.ExtBelow(c.XR(r.barLeft), 2);
        }
        float f1, f2;
        Faces(r, &f1, &f2);
        if (Present(f1)) {
            c.Dim(c.XR(f1), c.Below(3), f1, DIM_TEXT_BEFORE);
            c.ExtBelow(c.XR(f1), 3);
        }
        if (Present(f2)) {
            c.Dim(args.xR, c.Below(3), f2, DIM_TEXT_AFTER);
            c.Tick(c.XR(-f2), c.Below(3));
            c.ExtBelow(c.XR(-f2), 3);
        }
        if (Present(f1) && !Present(f2)) c.Tick(args.xR, c.Below(3));
        if (rightSeated) {
            const float F = r.width / 2 - r.offset, E = F - aR;
            const int XF = c.XR(F), XE = c.XR(E);
            const bool endApart = std::fabs(E / 1000 * args.sh) > 0.0001f;
            const float bearing = up ? c.Tt_ - 1.5f * c.H_ : c.Below(2);
            c.Dim(XF, bearing, aR, DIM_TEXT_BEFORE);
            c.Tick(XE, bearing);
            if (up) {
                c.Ext(XE, c.Tt_ - 2 * c.H_, c.Tt_ - c.H_);
                c.Ext(XF, c.Tt_ - 2 * c.H_, c.Tt_ - c.H_);
            } else if (endApart) {
                c.Ext(XE, c.Bt_ + 3 * c.u_, c.Below(2) + c.u_);
            }
            if (std::fabs(q - E) > 0.0001f) {
                if (up) {
                    c.ExtBelow(XE, 1);
                } else {
                    c.Ext(XF, c.Bt_ + 1.2f * c.g_, c.Below(2) + c.u_);
                }
                c.Dim(c.XR(q), c.Below(1), std::fabs(E - q), DIM_TEXT_BEFORE);
                c.Tick(XE, c.Below(1));
                c.ExtBelow(c.XR(q), 1);
            }
            const float sR = RecordField<float>(span, 46);
            if (Present(sR)) {
                const float level = up ? c.Below(2) : c.A(1);
                c.Dim(XF, level, sR, DIM_TEXT_BEFORE);
                c.Tick(c.XR(F - sR), level);
                const bool apart = std::fabs((F - sR) / 1000 * args.sh) > 0.0001f;
                if (up) {
                    if (apart) c.ExtBelow(c.XR(F - sR), 2);
                    c.ExtBelow(XF, 2);
                } else {
                    if (apart) c.ExtAbove(c.XR(F - sR), 1);
                    c.ExtAbove(XF, 1);
                }
            }
        }
    }
    // 8. The span from node to node.
    c.Dim(args.xL, c.Below(4), RecordField<float>(span, 18), kNoSecondCall);
    c.Tick(args.xR, c.Below(4));
    // 9. The product callouts.
    if (args.faces && args.depths)
        Callouts(c, twin, dc, args, span, l, r, leftRecord, rightRecord, leftChainEnd);
}
