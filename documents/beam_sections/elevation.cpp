// The concrete outline of one beam span in elevation.
#include "documents/beam_sections/elevation.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "documents/beam_sections/beam_fields.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"

namespace {

struct Support {
    int32_t node;
    int16_t place, kind, variant;
    float coord, crossDepth;
    float a, b;    // faces of the crossing beam or wall (m)
    float cL, cR;  // faces of the column (m)
    float columnSize, wallWidth;
    bool hasColumn() const { return columnSize >= 0.001f; }
};

Support ReadSupport(const BEAMSUPPORT& r) {
    const SupportFields f = ReadSupportFields(r);
    Support s;
    s.node = f.node;
    s.place = f.position;
    s.kind = f.supportKind;
    s.variant = f.kindFlag;
    s.coord = f.coord;
    s.crossDepth = f.crossDepth;
    s.a = (f.offset - f.width / 2) / 1000;
    s.b = (f.offset + f.width / 2) / 1000;
    s.cL = (f.colOffset - f.colSize / 2) / 1000;
    s.cR = (f.colOffset + f.colSize / 2) / 1000;
    s.columnSize = f.colSize;
    s.wallWidth = f.width;
    return s;
}

// Where a support stands: on a one-span drawing, at an end of a two-span drawing, or in its
// middle (the inner-support rules of the two-span drawing differ a little).
enum class Place { OneSpan, TwoSpanEnd, TwoSpanMiddle };

// The drawing of one span's outline: levels, positions and the lines of each support.
class Outline {
public:
    Outline(const ElevationTwin& twin, Dc* dc, const ElevationArgs& a, float* faces, float* depths,
            const BEAMSPAN& span)
        : twin_(twin), dc_(dc), a_(a), faces_(faces), depths_(depths) {
        h_ = RecordField<float>(span, 10);
        const float slab2 = RecordField<float>(span, 54);
        t_ = slab2 >= 0.0001f ? slab2 : RecordField<float>(span, 50);
        const float start = RecordField<float>(span, 26), end = RecordField<float>(span, 30);
        eLeft_ = (a.reversed == 0 ? start : end) / 1000;
        eRight_ = (a.reversed == 0 ? end : start) / 1000;
        g_ = RecordField<float>(span, 38) / 1000;
        g2_ = RecordField<float>(span, 46) / 1000;
        D_ = twin.up ? 0.0f : a.depthOrTop;
        T_ = Y(0);
        S_ = Y(t_ / 1000);
        H_ = Y(h_ / 1000);
        if (twin.up) {
            Up_ = a.y0 + static_cast<int>(a.ref + 0.5f * a.textH);
            Dn_ = a.y0 + static_cast<int>(a.depthOrTop - 0.8f * a.textH);
        } else {
            Up_ = a.y0 + static_cast<int>(a.ref - 0.8f * a.textH);
            Dn_ = Y(D_ / 1000) + a.textH / 2;
        }
    }

    int Y(float d) const {
        return a_.y0 + static_cast<int>(twin_.up ? a_.ref - d * a_.sv : a_.ref + d * a_.sv);
    }
    void Left(const Support& s, Place place = Place::OneSpan);
    void Right(const Support& s, Place place = Place::OneSpan);
    void SpanLines() {
        HLine(xL(faces_[1]), xR(faces_[3]), T_);
        HLine(xL(faces_[2]), xR(faces_[5]), H_);
    }
    void CrossingBeams(const Support& left, const Support& right, int16_t alongY, float pitch,
                       const BALKAARM& beam, const PLANUZEL* nodes, int nodeCount,
                       const PLANBALKA* beams, int beamCount);

private:
    int xL(float p) const { return a_.xL + static_cast<int>(p * a_.sh); }
    int xR(float p) const { return a_.xR + static_cast<int>(p * a_.sh); }
    void HLine(int x1, int x2, int y) const { DrawLine(dc_, x1, y, x2, y); }
    void VLine(int x, int y1, int y2) const { DrawLine(dc_, x, y1, x, y2); }
    // A wall or column broken off at its outer face at Up and at Dn.
    void Breaks(int x, float width) const {
        const int length = static_cast<int>(width * a_.sh / 1000);
        DrawBreakH(dc_, x, Up_, length);
        DrawBreakH(dc_, x, Dn_, length);
    }
    void Hatch(const std::vector<POINT>& corners) const {
        if (!dc_) return;
        dc_->Polygon(corners.data(), static_cast<int>(corners.size()));
        std::vector<POINT> closed = corners;
        closed.push_back(corners.front());
        dc_->SelectPen(gDraw.pens.penWhite1);
        dc_->Polyline(closed.data(), static_cast<int>(closed.size()));
        dc_->SelectPen(gDraw.pens.pen1);
    }
    void BreakContinuation(int x) const {
        const int length = static_cast<int>(h_ * a_.sv / 1000);
        DrawBreakV(dc_, x, twin_.up ? H_ : T_, length);
    }
    void SupportDepth(int index, float depth, bool crossing) {
        if (crossing || !twin_.up) depths_[index] = depth;
    }

    const ElevationTwin& twin_;
    Dc* dc_;
    const ElevationArgs& a_;
    float* faces_;
    float* depths_;
    float h_, t_, eLeft_, eRight_, g_, g2_, D_;
    int T_, S_, H_, Up_, Dn_;
};

void Outline::Left(const Support& s, Place place) {
    const bool two = place != Place::OneSpan;
    depths_[0] = 0;
    depths_[2] = 0;
    const bool crossing = s.kind == 1 || (s.kind == 3 && s.crossDepth > 0);
    const int C = Y(s.crossDepth / 1000);
    const auto x = [this](float p) { return xL(p); };
    if (s.place == 1) {
        if (crossing) {
            const float a = s.a, b = s.b;
            faces_[0] = a;
            faces_[1] = b;
            SupportDepth(1, s.crossDepth / 1000, true);
            depths_[2] = t_ / 1000;
            HLine(x(a), x(b), T_);
            VLine(x(a), T_, C);
            VLine(x(b), S_, C);
            HLine(x(a), x(b), C);
            if (s.kind == 3) {
                HLine(x(b), x(s.cR), T_);
                HLine(x(b), x(s.cR), S_);
            }
            if (s.variant == 1) {
                faces_[2] = b;
            } else if (s.variant == 2) {
                faces_[2] = a;
                VLine(x(a), C, H_);
            }
        }
        if (s.kind == 2) {
            const float a = s.a, b = s.b, e = eLeft_;
            faces_[0] = a;
            faces_[1] = b;
            faces_[2] = b;
            SupportDepth(1, D_ / 1000, false);
            depths_[2] = t_ / 1000;
            if (s.variant == 2) {
                Hatch({{x(a), Up_},
                       {x(b), Up_},
                       {x(b), T_},
                       {x(b - e), T_},
                       {x(b - e), S_},
                       {x(b - e), S_},
                       {x(b - e), H_},
                       {x(b), H_},
                       {x(b), Dn_},
                       {x(a), Dn_}});
                VLine(x(a), Up_, Dn_);
                VLine(x(b), Up_, T_);
                VLine(x(b), H_, Dn_);
                HLine(x(b - g_), x(b), T_);
                VLine(x(b - g_), T_, S_);
                HLine(x(b - g_), x(b), S_);
                HLine(x(b), x(b - e), T_);
                VLine(x(b - e), T_, H_);
                HLine(x(b - e), x(b), H_);
            } else {
                VLine(x(a), Up_, Dn_);
                VLine(x(b), Up_, T_);
                VLine(x(b), S_, Dn_);
            }
            Breaks(x(a), s.wallWidth);
        }
        if (s.kind == 3) {
            faces_[0] = s.cL;
            faces_[1] = s.cR;
            faces_[2] = s.cR;
            SupportDepth(1, D_ / 1000, false);
            depths_[2] = t_ / 1000;
            VLine(x(s.cL), Up_, Dn_);
            VLine(x(s.cR), Up_, T_);
            VLine(x(s.cR), S_, Dn_);
            Breaks(x(s.cL), s.columnSize);
        }
        if (s.kind == 4) {
            faces_[0] = faces_[1] = faces_[2] = 0;
            VLine(x(0), T_, H_);
        }
        return;
    }
    if (s.place != 2) return;
    int cont = 0;
    if (crossing) {
        const float a = s.a, b = s.b;
        cont = a_.xL + static_cast<int>(a * a_.sh - a_.leftLen);
        faces_[0] = a;
        faces_[1] = b;
        SupportDepth(1, s.crossDepth / 1000, true);
        depths_[2] = t_ / 1000;
        if (two) {
            HLine(cont, x(b), T_);
            HLine(cont, x(a), S_);
        } else if (!s.hasColumn()) {
            HLine(cont, x(b), T_);
            HLine(cont, x(a), S_);
            HLine(cont, x(a), H_);
        }
        HLine(x(a), x(b), C);
        VLine(x(a), S_, C);
        VLine(x(b), S_, C);
        if (s.kind == 3) {
            HLine(x(b), x(s.cR), T_);
            HLine(x(b), x(s.cR), S_);
            if (!two && s.cL < a) {
                HLine(x(a), x(s.cL), T_);
                HLine(x(a), x(s.cL), S_);
            }
        }
        if (s.variant == 1) {
            faces_[2] = b;
            if (s.kind == 1) HLine(cont, x(a), H_);
        } else if (s.variant == 2) {
            faces_[2] = 0;
            if (s.kind == 1) HLine(cont, x(0), H_);
        }
    }
    if (s.kind == 2) {
        const float a = s.a, b = s.b;
        cont = a_.xL + static_cast<int>(a * a_.sh - a_.leftLen);
        faces_[0] = a;
        faces_[1] = b;
        SupportDepth(1, D_ / 1000, false);
        depths_[2] = t_ / 1000;
        if (s.variant == 2) {
            Hatch({{x(a), Up_}, {x(b), Up_}, {x(b), T_}, {x(a), T_}});
            Hatch({{x(a), H_}, {x(b), H_}, {x(b), Dn_}, {x(a), Dn_}});
            VLine(x(a), Up_, T_);
            VLine(x(a), H_, Dn_);
            VLine(x(b), Up_, T_);
            VLine(x(b), H_, Dn_);
            faces_[2] = 0;
            HLine(cont, x(b), T_);
            VLine(x(a + g_), T_, S_);
            VLine(x(b - g_), T_, S_);
            HLine(cont, x(a + g_), S_);
            HLine(cont, x(b), H_);
            faces_[1] = b - g_;
        } else {
            faces_[2] = b;
            HLine(cont, x(a), T_);
            VLine(x(a), Up_, T_);
            VLine(x(a), S_, Dn_);
            VLine(x(b), Up_, T_);
            VLine(x(b), S_, Dn_);
            HLine(cont, x(a), H_);
        }
        Breaks(x(a), s.wallWidth);
    }
    if (s.kind == 3) {
        const float a = s.cL, b = s.cR;
        cont = a_.xL + static_cast<int>(a * a_.sh - a_.leftLen);
        faces_[0] = a;
        faces_[1] = b;
        HLine(cont, x(a), T_);
        if (!two) HLine(cont, x(a), S_);
        VLine(x(a), Up_, T_);
        VLine(x(a), S_, Dn_);
        VLine(x(b), Up_, T_);
        VLine(x(b), S_, Dn_);
        HLine(cont, x(a), H_);
        faces_[2] = b;
        Breaks(x(a), s.columnSize);
    }
    if (crossing || s.kind == 2 || s.kind == 3) BreakContinuation(cont);
}

void Outline::Right(const Support& s, Place place) {
    const bool two = place != Place::OneSpan;
    const bool middle = place == Place::TwoSpanMiddle;
    depths_[3] = 0;
    depths_[5] = 0;
    const bool crossing = s.kind == 1 || (s.kind == 3 && s.crossDepth > 0);
    const int C = Y(s.crossDepth / 1000);
    const auto x = [this](float p) { return xR(p); };
    if (s.place == 2) {
        int cont = 0;
        if (crossing) {
            const float a = s.a, b = s.b;
            cont = a_.xR + static_cast<int>(b * a_.sh + a_.rightLen);
            faces_[3] = a;
            faces_[4] = b;
            SupportDepth(4, s.crossDepth / 1000, true);
            depths_[5] = t_ / 1000;
            if (two) {
                HLine(x(a), cont, T_);
                HLine(x(b), cont, S_);
            } else if (!s.hasColumn()) {
                HLine(x(a), cont, T_);
                HLine(x(b), cont, H_);
                HLine(x(b), cont, S_);
            }
            HLine(x(a), x(b), C);
            VLine(x(a), S_, C);
            VLine(x(b), S_, C);
            if (s.kind == 3) {
                HLine(x(s.cL), x(a), T_);
                HLine(x(s.cL), x(a), S_);
                if (!two && s.cR < b) {
                    HLine(x(s.cR), x(b), T_);
                    HLine(x(s.cR), x(b), S_);
                }
            }
            if (s.variant == 1) {
                faces_[5] = a;
                if (s.kind == 1) HLine(x(b), cont, H_);
            } else if (s.variant == 2) {
                faces_[5] = 0;
                if (s.kind == 1) HLine(x(0), cont, H_);
            }
        }
        if (s.kind == 2) {
            const float a = s.a, b = s.b;
            cont = a_.xR + static_cast<int>(b * a_.sh + a_.rightLen);
            faces_[3] = a;
            faces_[4] = b;
            SupportDepth(4, D_ / 1000, false);
            depths_[5] = t_ / 1000;
            if (s.variant == 2) {
                Hatch({{x(a), Up_}, {x(b), Up_}, {x(b), T_}, {x(a), T_}});
                Hatch({{x(a), H_}, {x(b), H_}, {x(b), Dn_}, {x(a), Dn_}});
                VLine(x(a), Up_, T_);
                VLine(x(a), H_, Dn_);
                VLine(x(b), Up_, T_);
                VLine(x(b), H_, Dn_);
                faces_[5] = 0;
                HLine(x(a), cont, T_);
                VLine(x(a + g2_), T_, S_);
                VLine(x(b - g2_), T_, S_);
                HLine(x(b - g2_), cont, S_);
                HLine(x(a), cont, H_);
                faces_[3] = a + g2_;
            } else {
                faces_[5] = a;
                VLine(x(a), Up_, T_);
                VLine(x(a), S_, Dn_);
                VLine(x(b), Up_, T_);
                HLine(x(b), cont, T_);
                VLine(x(b), S_, Dn_);
                HLine(x(b), cont, H_);
            }
            Breaks(x(a), s.wallWidth);
        }
        if (s.kind == 3) {
            const float a = s.cL, b = s.cR;
            cont = a_.xR + static_cast<int>(b * a_.sh + a_.rightLen);
            faces_[3] = a;
            faces_[4] = b;
            if (!middle) HLine(x(b), cont, T_);
            if (!two) HLine(x(b), cont, S_);
            VLine(x(a), Up_, T_);
            VLine(x(a), S_, Dn_);
            VLine(x(b), Up_, T_);
            VLine(x(b), S_, Dn_);
            HLine(x(b), cont, H_);
            faces_[5] = a;
            Breaks(x(a), s.columnSize);
        }
        if (!middle && (crossing || s.kind == 2 || s.kind == 3)) BreakContinuation(cont);
        return;
    }
    if (s.place != 3) return;
    if (crossing) {
        const float a = s.a, b = s.b;
        faces_[3] = a;
        faces_[4] = b;
        SupportDepth(4, s.crossDepth / 1000, true);
        depths_[5] = t_ / 1000;
        HLine(x(a), x(b), T_);
        VLine(x(b), T_, C);
        VLine(x(a), S_, C);
        HLine(x(a), x(b), C);
        if (s.kind == 3) {
            HLine(x(a), x(s.cL), T_);
            HLine(x(a), x(s.cL), S_);
        }
        if (s.variant == 1) {
            faces_[5] = a;
        } else if (s.variant == 2) {
            faces_[5] = b;
            VLine(x(b), C, H_);
        }
    }
    if (s.kind == 2) {
        const float a = s.a, b = s.b, e = eRight_;
        faces_[3] = a;
        faces_[4] = b;
        faces_[5] = a;
        SupportDepth(4, D_ / 1000, false);
        depths_[5] = t_ / 1000;
        if (s.variant == 2) {
            Hatch({{x(a), Up_},
                   {x(b), Up_},
                   {x(b), Dn_},
                   {x(a), Dn_},
                   {x(a), H_},
                   {x(a + e), H_},
                   {x(a + e), S_},
                   {x(a + e), S_},
                   {x(a + e), T_},
                   {x(a), T_}});
            VLine(x(b), Up_, Dn_);
            VLine(x(a), Up_, T_);
            VLine(x(a), H_, Dn_);
            HLine(x(a), x(a + g2_), T_);
            VLine(x(a + g2_), T_, S_);
            HLine(x(a), x(a + g2_), S_);
            HLine(x(a), x(a + e), T_);
            VLine(x(a + e), T_, H_);
            HLine(x(a), x(a + e), H_);
        } else {
            VLine(x(a), Up_, T_);
            VLine(x(a), S_, Dn_);
            VLine(x(b), Up_, Dn_);
        }
        Breaks(x(a), s.wallWidth);
    }
    if (s.kind == 3) {
        faces_[3] = s.cL;
        faces_[4] = s.cR;
        faces_[5] = s.cL;
        SupportDepth(4, D_ / 1000, false);
        depths_[5] = t_ / 1000;
        VLine(x(s.cR), Up_, Dn_);
        VLine(x(s.cL), Up_, T_);
        VLine(x(s.cL), S_, Dn_);
        Breaks(x(s.cL), s.columnSize);
    }
    if (s.kind == 4) {
        faces_[3] = faces_[4] = faces_[5] = 0;
        VLine(x(0), T_, H_);
    }
}

void Outline::CrossingBeams(const Support& left, const Support& right, int16_t alongY, float pitch,
                            const BALKAARM& beam, const PLANUZEL* nodes, int nodeCount,
                            const PLANBALKA* beams, int beamCount) {
    faces_[7] = 0;
    float p = faces_[1];
    const auto x = [this](float q) { return xL(q); };
    int start = -1;
    for (int k = 0; k < beam.nodeCount; ++k) {
        if (beam.nodeList[k] == left.node) {
            start = k + 1;
            break;
        }
    }
    const float minimum = alongY == 0 ? gDraw.plan.minX : gDraw.plan.minY;
    for (int k = start; start >= 0 && k < beam.nodeCount; ++k) {
        const uint16_t node = beam.nodeList[k];
        if (node == right.node) break;
        for (int i = 0; nodes && i < nodeCount; ++i) {
            if (nodes[i].number != node) continue;
            const float c = (alongY == 0 ? nodes[i].x : nodes[i].y) + minimum;
            const float d = std::fabs(c - left.coord);
            for (int j = 0; beams && j < beamCount; ++j) {
                const PLANBALKA& cb = beams[j];
                if (cb.startNode != node && cb.endNode != node) continue;
                if (cb.vertical == alongY) continue;
                const float f1 = d - (cb.b / 2 - cb.e) / 1000;
                const float f2 = f1 + cb.b / 1000;
                const float m = std::fabs(right.coord - left.coord) / 2 - d;
                if (std::fabs(m) < 2 * pitch / 1000)
                    faces_[7] = m > 0.0001f ? 2 * pitch / 1000 : -2 * pitch / 1000;
                const int yc = Y(cb.h / 1000);
                HLine(x(p), x(f1), S_);
                VLine(x(f1), S_, yc);
                HLine(x(f1), x(f2), yc);
                VLine(x(f2), S_, yc);
                p = f2;
                // The crossing beam's axis, broken at mid-depth by a dot.
                const int mid = Y(h_ / 2000);
                const int xd = x(d);
                if (twin_.up) {
                    VLine(xd, a_.y0 + static_cast<int>(a_.ref) + a_.textH / 2, mid);
                    if (dc_) dc_->SetPixel(xd, mid - a_.textH / 4, 0);
                    VLine(xd, mid - a_.textH / 2,
                          a_.y0 + static_cast<int>(a_.ref - h_ * a_.sv / 1000 - 1.9f * a_.textH));
                } else {
                    VLine(xd, a_.y0 + static_cast<int>(a_.ref) - a_.textH / 2, mid);
                    if (dc_) dc_->SetPixel(xd, mid + a_.textH / 4, 0);
                    VLine(xd, mid + a_.textH / 2,
                          a_.y0 + static_cast<int>(a_.ref + h_ * a_.sv / 1000 + 1.9f * a_.textH));
                }
                break;
            }
        }
    }
    HLine(x(p), xR(faces_[3]), S_);
}

}  // namespace

bool DrawBalkaElevation(const ElevationTwin& twin, Dc* dc, const ElevationArgs& args, float* faces,
                        float* depths, const BEAMSPAN& span, const BEAMSUPPORT& left,
                        const BEAMSUPPORT& right, const BALKAARM& beam, const PLANUZEL* nodes,
                        int nodeCount, const PLANBALKA* beams, int beamCount) {
    // A record that counts nodes it does not hold is damaged: nothing is drawn from it.
    if (beam.nodeCount > 0 && !beam.nodeList) return false;
    // 1. Set-up.
    SetDxfLayer(LAYER_BETON);
    if (!dc) {
        gDraw.lineType = LT_CONTINUOUS;
        SetDxfWidth(gDraw.dxfWidths[2]);
    } else {
        dc->SelectPen(gDraw.pens.pen1);
        dc->SelectBrush(gDraw.pens.brushPattern);
    }
    Outline outline(twin, dc, args, faces, depths, span);
    const Support l = ReadSupport(left), r = ReadSupport(right);
    // 3.-5. The supports and the span lines; 7. the crossing beams and the slab underside.
    outline.Left(l);
    outline.Right(r);
    outline.SpanLines();
    outline.CrossingBeams(l, r, RecordField<int16_t>(span, 8), RecordField<float>(span, 178), beam,
                          nodes, nodeCount, beams, beamCount);
    return true;
}

bool DrawBalkaElevation2(const ElevationTwin& twin, Dc* dc, const ElevationArgs& args, int xM,
                         float* faces, float* depths, const BEAMSPAN& span1, const BEAMSPAN& span2,
                         const BEAMSUPPORT& left, const BEAMSUPPORT& middle,
                         const BEAMSUPPORT& right, const BALKAARM& beam, const PLANUZEL* nodes,
                         int nodeCount, const PLANBALKA* beams, int beamCount) {
    if (beam.nodeCount > 0 && !beam.nodeList) return false;
    // 1. Set-up.
    SetDxfLayer(LAYER_BETON);
    if (!dc) {
        gDraw.lineType = LT_CONTINUOUS;
        SetDxfWidth(gDraw.dxfWidths[2]);
    } else {
        dc->SelectPen(gDraw.pens.pen1);
        dc->SelectBrush(gDraw.pens.brushPattern);
    }
    const Support l = ReadSupport(left), m = ReadSupport(middle), r = ReadSupport(right);
    // 2.-4. The left and the middle support and the first span, with the first span's fields.
    ElevationArgs first = args;
    const int xRight = args.xR;
    first.xR = xM;
    {
        Outline outline(twin, dc, first, faces, depths, span1);
        outline.Left(l, Place::TwoSpanEnd);
        if (m.place == 2) outline.Right(m, Place::TwoSpanMiddle);
        outline.SpanLines();
        outline.CrossingBeams(l, m, RecordField<int16_t>(span1, 8), RecordField<float>(span1, 178),
                              beam, nodes, nodeCount, beams, beamCount);
    }
    // 5.-7. The right support and the second span, with the second span's fields; its faces
    // start at the middle support's right face.
    ElevationArgs second = args;
    second.xL = xM;
    second.xR = xRight;
    float f2[8] = {0, faces[4], faces[4], 0, 0, 0, 0, 0};
    float d2[6] = {};
    Outline outline(twin, dc, second, f2, d2, span2);
    outline.Right(r, Place::TwoSpanEnd);
    outline.SpanLines();
    outline.CrossingBeams(m, r, RecordField<int16_t>(span2, 8), RecordField<float>(span2, 178),
                          beam, nodes, nodeCount, beams, beamCount);
    faces[8] = f2[3];
    faces[9] = f2[4];
    faces[10] = f2[5];
    faces[11] = f2[7];
    // The right support's depths take the left's entries when hanging, the middle's when standing.
    const int to = twin.up ? 3 : 0;
    for (int i = 0; i < 3; ++i) depths[to + i] = d2[3 + i];
    return true;
}

void DrawBalkaElevationBeamDown(Dc* dc, int top, int X0, int X1, float sh, float sv, float* outA,
                                float* outB, float D, float Y0, float stubL, float stubR,
                                const BEAMSPAN& span, const BEAMSUPPORT& supA,
                                const BEAMSUPPORT& supB, const BALKAARM& beam,
                                const PLANUZEL* nodes, const PLANBALKA* beams, int textH,
                                int dirFlag) {
    const PlanRecords plan = WindowPlanRecords();
    const ElevationArgs args{top, X0, X1, sh, sv, D, Y0, stubL, stubR, textH, dirFlag};
    DrawBalkaElevation(kElevationDown, dc, args, outA, outB, span, supA, supB, beam, nodes,
                       plan.uzelCount, beams, plan.balkaCount);
}

void DrawBalkaElevationBeamUp(Dc* dc, int top, int X0, int X1, float sh, float sv, float* outA,
                              float* outB, float drawTop, float Yb, float stubL, float stubR,
                              const BEAMSPAN& span, const BEAMSUPPORT& supA,
                              const BEAMSUPPORT& supB, const BALKAARM& beam, const PLANUZEL* nodes,
                              const PLANBALKA* beams, int textH, int dirFlag) {
    const PlanRecords plan = WindowPlanRecords();
    const ElevationArgs args{top, X0, X1, sh, sv, drawTop, Yb, stubL, stubR, textH, dirFlag};
    DrawBalkaElevation(kElevationUp, dc, args, outA, outB, span, supA, supB, beam, nodes,
                       plan.uzelCount, beams, plan.balkaCount);
}

void DrawBalkaElevation2BeamDown(Dc* dc, int Y0, int x0, int x1, int x2, float sh, float sv,
                                 float* faces, float* levels, float depth, float yTop,
                                 float extLeft, float extRight, const BEAMSPAN& span1,
                                 const BEAMSPAN& span2, const BEAMSUPPORT& sup0,
                                 const BEAMSUPPORT& sup1, const BEAMSUPPORT& sup2,
                                 const BALKAARM& beam, const PLANUZEL* nodes,
                                 const PLANBALKA* beams, int textH, int dirFlag) {
    const PlanRecords plan = WindowPlanRecords();
    const ElevationArgs args{Y0, x0, x2, sh, sv, depth, yTop, extLeft, extRight, textH, dirFlag};
    DrawBalkaElevation2(kElevationDown, dc, args, x1, faces, levels, span1, span2, sup0, sup1, sup2,
                        beam, nodes, plan.uzelCount, beams, plan.balkaCount);
}

void DrawBalkaElevation2BeamUp(Dc* dc, int Y0, int x0, int x1, int x2, float sh, float sv,
                               float* faces, float* levels, float bandTop, float bandBottom,
                               float extLeft, float extRight, const BEAMSPAN& span1,
                               const BEAMSPAN& span2, const BEAMSUPPORT& sup0,
                               const BEAMSUPPORT& sup1, const BEAMSUPPORT& sup2,
                               const BALKAARM& beam, const PLANUZEL* nodes, const PLANBALKA* beams,
                               int textH, int dirFlag) {
    const PlanRecords plan = WindowPlanRecords();
    const ElevationArgs args{Y0,         x0,      x2,       sh,    sv,     bandTop,
                             bandBottom, extLeft, extRight, textH, dirFlag};
    DrawBalkaElevation2(kElevationUp, dc, args, x1, faces, levels, span1, span2, sup0, sup1, sup2,
                        beam, nodes, plan.uzelCount, beams, plan.balkaCount);
}
