// The concrete outline of one beam span in elevation.
#include "documents/beam_sections/elevation.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "documents/beam_sections/beam_fields.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"

namespace {

// A support reduced to what the outline needs, in mixed units: coord and the four face positions
// are in metres, the faces measured from the support's node, while crossDepth, columnSize and
// wallWidth stay in millimetres and are divided by 1000 at the point of use.
struct Support {
    int32_t node;
    int16_t place, kind, variant;
    float coord, crossDepth;
    float a, b;    // faces of the crossing beam or wall (m)
    float cL, cR;  // faces of the column (m)
    float columnSize, wallWidth;
    // A size under 0.001 mm counts as no column, so a stored zero is not tested by exact float
    // comparison.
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
    // Half the width to each side of the centre offset, turned from mm into m: offset 50 and width
    // 300 give a = -0.1 and b = 0.2. A width that is not negative keeps a <= b, which the outer
    // and inner choice in DrawEnd relies on.
    s.a = (f.offset - f.width / 2) / 1000;
    s.b = (f.offset + f.width / 2) / 1000;
    s.cL = (f.colOffset - f.colSize / 2) / 1000;
    s.cR = (f.colOffset + f.colSize / 2) / 1000;
    s.columnSize = f.colSize;
    s.wallWidth = f.width;
    return s;
}

// What differs between the two ends of a span: the ELEVFACES entries of the support's outer and
// inner face and of the rib bottom's end, its ELEVDEPTHS entries (the one before `depth` is
// cleared with the slab's), its place when it ends the beam, and the side the span lies on.
struct SpanEnd {
    bool left;
    int16_t endPlace;  // 1: the beam's first support, 3: its last
    int outer, inner, rib;
    int depth, slab;
    int dir;  // 1: the span lies to the right of the support, -1 to its left
};
// The initialisers are positional. Faces are numbered from left to right across the span, so the
// left end fills 0, 1, 2 as outer, inner, rib, while the right end is mirrored and fills 4, 3, 5.
constexpr SpanEnd kLeftEnd{true, 1, 0, 1, 2, 1, 2, 1};
constexpr SpanEnd kRightEnd{false, 3, 4, 3, 5, 4, 5, -1};

// Where a support stands: on a one-span drawing, at an end of a two-span drawing, or in its
// middle (the inner-support rules of the two-span drawing differ a little).
enum class Place { OneSpan, TwoSpanEnd, TwoSpanMiddle };

// The drawing of one span's outline: levels, positions and the lines of each support.
class Outline {
public:
    // The object keeps references to twin and the arguments and writes straight into the caller's
    // two arrays, so all of them must outlive it. The levels are worked out once here, so later
    // changes to the arguments would leave them stale.
    Outline(const ElevationTwin& twin, Dc* dc, const ElevationArgs& a, float* faces, float* depths,
            const BEAMSPAN& span)
        : twin_(twin), dc_(dc), a_(a), faces_(faces), depths_(depths) {
        h_ = RecordField<float>(span, 10);
        const float slab2 = RecordField<float>(span, 54);
        // The slab thickness at offset 54 wins when it is present; the one at offset 50 is used
        // only when the first is practically zero.
        t_ = slab2 >= 0.0001f ? slab2 : RecordField<float>(span, 50);
        const float start = RecordField<float>(span, 26), end = RecordField<float>(span, 30);
        // The two bearing lengths belong to the beam's own start and end, so they change places
        // when the drawing runs from the beam's end node.
        eLeft_ = (a.reversed == 0 ? start : end) / 1000;
        eRight_ = (a.reversed == 0 ? end : start) / 1000;
        g_ = RecordField<float>(span, 38) / 1000;
        g2_ = RecordField<float>(span, 46) / 1000;
        // For a standing rib depthOrTop is a sheet offset and not a depth in mm, so it must not
        // get into the depth arithmetic.
        D_ = twin.up ? 0.0f : a.depthOrTop;
        // Y reads twin_ and a_, which the initialiser list has already set. T_, S_ and H_ are the
        // levels at depth zero, at the slab thickness and at the full beam depth.
        T_ = Y(0);
        S_ = Y(t_ / 1000);
        H_ = Y(h_ / 1000);
        if (twin.up) {
            // Up_ lies beyond the T_ side and Dn_ beyond the H_ side in both twins. With a
            // standing rib the depth runs up the sheet, so here Up_ is the lower of the two on
            // paper.
            Up_ = a.y0 + static_cast<int>(a.ref + 0.5f * a.textH);
            Dn_ = a.y0 + static_cast<int>(a.depthOrTop - 0.8f * a.textH);
        } else {
            Up_ = a.y0 + static_cast<int>(a.ref - 0.8f * a.textH);
            Dn_ = Y(D_ / 1000) + a.textH / 2;
        }
    }

    // Turns a depth in metres from the reference line into a device level, truncating to whole
    // units. With y0 = 100, ref = 40 and sv = 50, a depth of 0.5 gives 165 for a hanging rib and
    // 115 for a standing one.
    int Y(float d) const {
        return a_.y0 + static_cast<int>(twin_.up ? a_.ref - d * a_.sv : a_.ref + d * a_.sv);
    }
    void Left(const Support& s, Place place = Place::OneSpan);
    void Right(const Support& s, Place place = Place::OneSpan);
    // The support at one end of the span, drawn by its kind and place.
    void DrawEnd(const Support& s, const SpanEnd& end, Place place);
    // Joins the two supports with the T_ line and the rib bottom. It reads faces 1, 2, 3 and 5, so
    // both ends must have been filled in before the call; the left faces are measured from the
    // left node and the right ones from the right node.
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
    // Fills a cut wall area with the selected brush, then goes over its boundary with penWhite1;
    // the edges that should show are drawn afterwards by DrawEnd. The corner list must not be
    // empty. Without a device context nothing is hatched.
    void Hatch(const std::vector<POINT>& corners) const {
        if (!dc_) return;
        dc_->Polygon(corners.data(), static_cast<int>(corners.size()));
        std::vector<POINT> closed = corners;
        closed.push_back(corners.front());
        dc_->SelectPen(gDraw.pens.penWhite1);
        dc_->Polyline(closed.data(), static_cast<int>(closed.size()));
        // The lines that follow use whatever pen is selected, so pen1 has to be put back.
        dc_->SelectPen(gDraw.pens.pen1);
    }
    // Starts from whichever of T_ and H_ is higher on the sheet, so the same length down covers
    // the beam's depth in both twins.
    void BreakContinuation(int x) const {
        const int length = static_cast<int>(h_ * a_.sv / 1000);
        DrawBreakV(dc_, x, twin_.up ? H_ : T_, length);
    }
    // With a standing rib, a wall or column leaves the entry as it was, because D_ is zero there
    // and would wipe a crossing beam's depth stored just before.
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

void Outline::Left(const Support& s, Place place) { DrawEnd(s, kLeftEnd, place); }
void Outline::Right(const Support& s, Place place) { DrawEnd(s, kRightEnd, place); }

// Draws one support and records its faces and depths for SpanLines and CrossingBeams. Left and
// right share this code through the SpanEnd entries and the sign m. The kind blocks are not
// exclusive: a column with a crossing beam runs the crossing block first and then the column
// block, which replaces the faces, so the span starts at the column.
void Outline::DrawEnd(const Support& s, const SpanEnd& end, Place place) {
    const bool two = place != Place::OneSpan;
    const bool middle = place == Place::TwoSpanMiddle;
    depths_[end.depth - 1] = 0;
    depths_[end.slab] = 0;
    // A column counts as crossing as well when a crossing beam of some depth meets it.
    const bool crossing = s.kind == 1 || (s.kind == 3 && s.crossDepth > 0);
    const int C = Y(s.crossDepth / 1000);
    const int node = end.left ? a_.xL : a_.xR;
    const auto x = [this, node](float p) { return node + static_cast<int>(p * a_.sh); };
    const int m = end.dir;
    // The faces a < b of the support named from the span: the outer away from it, the inner
    // toward it; the same for the column where a crossing beam meets one.
    const auto outerOf = [&end](float a, float b) { return end.left ? a : b; };
    const auto innerOf = [&end](float a, float b) { return end.left ? b : a; };
    const float o = outerOf(s.a, s.b), i = innerOf(s.a, s.b);
    const float co = outerOf(s.cL, s.cR), ci = innerOf(s.cL, s.cR);
    const auto setFaces = [&](float outer, float inner) {
        faces_[end.outer] = outer;
        faces_[end.inner] = inner;
    };
    const auto depthsOf = [&](float depth, bool crossingBeam) {
        SupportDepth(end.depth, depth, crossingBeam);
        depths_[end.slab] = t_ / 1000;
    };
    if (s.place == end.endPlace) {
        // The beam's first or last support.
        if (crossing) {
            setFaces(o, i);
            depthsOf(s.crossDepth / 1000, true);
            HLine(x(s.a), x(s.b), T_);
            VLine(x(o), T_, C);
            // The inner face starts at the slab underside, since the slab runs into the crossing
            // beam on that side; the outer face runs the full depth.
            VLine(x(i), S_, C);
            HLine(x(s.a), x(s.b), C);
            // Bridges the slab from the crossing beam's face to the column's, because the span
            // lines will start at the column.
            if (s.kind == 3) {
                HLine(x(i), x(ci), T_);
                HLine(x(i), x(ci), S_);
            }
            // Variant 1 stops the rib bottom at the inner face. In variant 2 the rib goes on to
            // the outer face, and the line from C to H_ closes its end there.
            if (s.variant == 1) {
                faces_[end.rib] = i;
            } else if (s.variant == 2) {
                faces_[end.rib] = o;
                VLine(x(o), C, H_);
            }
        }
        if (s.kind == 2) {
            setFaces(o, i);
            faces_[end.rib] = i;
            depthsOf(D_ / 1000, false);
            if (s.variant == 2) {
                // The beam rests on the wall over its bearing, the slab over its own.
                const float e = i - m * (end.left ? eLeft_ : eRight_);
                const float g = i - m * (end.left ? g_ : g2_);
                // The wall section with a notch from T_ to H_, as deep as the beam's bearing, cut
                // into its inner side.
                Hatch({{x(o), Up_},
                       {x(i), Up_},
                       {x(i), T_},
                       {x(e), T_},
                       {x(e), S_},
                       {x(e), S_},
                       {x(e), H_},
                       {x(i), H_},
                       {x(i), Dn_},
                       {x(o), Dn_}});
                VLine(x(o), Up_, Dn_);
                VLine(x(i), Up_, T_);
                VLine(x(i), H_, Dn_);
                HLine(x(g), x(i), T_);
                VLine(x(g), T_, S_);
                HLine(x(g), x(i), S_);
                HLine(x(i), x(e), T_);
                VLine(x(e), T_, H_);
                HLine(x(e), x(i), H_);
            } else {
                VLine(x(o), Up_, Dn_);
                VLine(x(i), Up_, T_);
                VLine(x(i), S_, Dn_);
            }
            // Breaks takes the face with the smaller position at both ends of the span, not the
            // outer one.
            Breaks(x(s.a), s.wallWidth);
        }
        if (s.kind == 3) {
            setFaces(co, ci);
            faces_[end.rib] = ci;
            depthsOf(D_ / 1000, false);
            VLine(x(co), Up_, Dn_);
            VLine(x(ci), Up_, T_);
            VLine(x(ci), S_, Dn_);
            Breaks(x(s.cL), s.columnSize);
        }
        // A free end has no width: the span is closed by one vertical at the node. The slab entry
        // keeps the zero set at the top, as depthsOf is not called.
        if (s.kind == 4) {
            faces_[end.outer] = faces_[end.inner] = faces_[end.rib] = 0;
            VLine(x(0), T_, H_);
        }
        return;
    }
    if (s.place != 2) return;
    // An inner support: the beam goes on past it into the neighbouring span, whose stub ends
    // the continuation length beyond the outer face.
    const float length = end.left ? a_.leftLen : a_.rightLen;
    const auto contAt = [&](float outer) {
        // Length is already in device units, so only the face is scaled. At the left end a face at
        // -0.2 with sh = 50 and length 30 gives 40 units left of the node; at the right end the
        // signs are reversed.
        return node + static_cast<int>(outer * a_.sh - m * length);
    };
    int cont = 0;
    if (crossing) {
        cont = contAt(o);
        setFaces(o, i);
        depthsOf(s.crossDepth / 1000, true);
        // On a one-span drawing with a column, the column block below draws these lines from the
        // column's face instead. On two-span drawings that block leaves out the slab underside, so
        // it is drawn here.
        if (two || !s.hasColumn()) {
            HLine(cont, x(i), T_);
            HLine(cont, x(o), S_);
            if (!two) HLine(cont, x(o), H_);
        }
        HLine(x(s.a), x(s.b), C);
        VLine(x(s.a), S_, C);
        VLine(x(s.b), S_, C);
        if (s.kind == 3) {
            HLine(x(i), x(ci), T_);
            HLine(x(i), x(ci), S_);
            if (!two && co < o) {
                HLine(x(o), x(co), T_);
                HLine(x(o), x(co), S_);
            }
        }
        if (s.variant == 1) {
            faces_[end.rib] = i;
            if (s.kind == 1) HLine(cont, x(o), H_);
        } else if (s.variant == 2) {
            // The rib runs through under the crossing beam: the stub's bottom line stops at the
            // node and SpanLines takes it up from there, as the rib entry is zero. For a column
            // the entry is replaced further down.
            faces_[end.rib] = 0;
            if (s.kind == 1) HLine(cont, x(0), H_);
        }
    }
    if (s.kind == 2) {
        cont = contAt(o);
        setFaces(o, i);
        depthsOf(D_ / 1000, false);
        if (s.variant == 2) {
            // The slab rests on the wall from both sides; the beam runs through.
            const float g = end.left ? g_ : g2_;
            // Two separate pieces of wall, beyond T_ and beyond H_, because the beam passes
            // between them.
            Hatch({{x(s.a), Up_}, {x(s.b), Up_}, {x(s.b), T_}, {x(s.a), T_}});
            Hatch({{x(s.a), H_}, {x(s.b), H_}, {x(s.b), Dn_}, {x(s.a), Dn_}});
            VLine(x(s.a), Up_, T_);
            VLine(x(s.a), H_, Dn_);
            VLine(x(s.b), Up_, T_);
            VLine(x(s.b), H_, Dn_);
            faces_[end.rib] = 0;
            HLine(cont, x(i), T_);
            VLine(x(s.a + g), T_, S_);
            VLine(x(s.b - g), T_, S_);
            HLine(cont, x(o + m * g), S_);
            HLine(cont, x(i), H_);
            // Moves the inner face back to the edge of the slab's bearing, so the span's slab
            // lines start inside the wall. A wall from -0.25 to 0.25 with g = 0.1 gives 0.15 at
            // the left end.
            faces_[end.inner] = i - m * g;
        } else {
            faces_[end.rib] = i;
            HLine(cont, x(o), T_);
            VLine(x(s.a), Up_, T_);
            VLine(x(s.a), S_, Dn_);
            VLine(x(s.b), Up_, T_);
            VLine(x(s.b), S_, Dn_);
            HLine(cont, x(o), H_);
        }
        Breaks(x(s.a), s.wallWidth);
    }
    if (s.kind == 3) {
        cont = contAt(co);
        setFaces(co, ci);
        // In the middle of a two-span drawing the top line runs on into the next span.
        if (!middle) HLine(cont, x(co), T_);
        if (!two) HLine(cont, x(co), S_);
        VLine(x(s.cL), Up_, T_);
        VLine(x(s.cL), S_, Dn_);
        VLine(x(s.cR), Up_, T_);
        VLine(x(s.cR), S_, Dn_);
        HLine(cont, x(co), H_);
        faces_[end.rib] = ci;
        Breaks(x(s.cL), s.columnSize);
    }
    // No break at the middle support, where the neighbouring span is itself drawn. The kind test
    // matters because cont is set only by those three blocks.
    if (!middle && (crossing || s.kind == 2 || s.kind == 3)) BreakContinuation(cont);
}

// Draws the slab underside as pieces between the crossing beams, and each crossing beam's section
// below it. The last piece ends at the right support's inner face, so both supports must be drawn
// first. Crossing beams are expected in order along the span, since p only carries the end of the
// previous one.
void Outline::CrossingBeams(const Support& left, const Support& right, int16_t alongY, float pitch,
                            const BALKAARM& beam, const PLANUZEL* nodes, int nodeCount,
                            const PLANBALKA* beams, int beamCount) {
    faces_[7] = 0;
    float p = faces_[1];
    const auto x = [this](float q) { return xL(q); };
    // If the left support's node is not in the beam's list, start stays -1, the walk is skipped
    // and the slab underside becomes one unbroken line.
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
        // Only nodes strictly between the two supports are taken.
        if (node == right.node) break;
        for (int i = 0; nodes && i < nodeCount; ++i) {
            if (nodes[i].number != node) continue;
            // The plan minimum is added to bring the node into the same floor coordinates as the
            // support's coord before the two are subtracted.
            const float c = (alongY == 0 ? nodes[i].x : nodes[i].y) + minimum;
            const float d = std::fabs(c - left.coord);
            for (int j = 0; beams && j < beamCount; ++j) {
                const PLANBALKA& cb = beams[j];
                if (cb.startNode != node && cb.endNode != node) continue;
                // A beam with the same direction flag is a continuation along this line and not a
                // crossing one.
                if (cb.vertical == alongY) continue;
                // The eccentricity e shifts the section along the span: d = 3, b = 300 and e = 50
                // give faces at 2.9 and 3.2.
                const float f1 = d - (cb.b / 2 - cb.e) / 1000;
                const float f2 = f1 + cb.b / 1000;
                const float m = std::fabs(right.coord - left.coord) / 2 - d;
                // A crossing beam near mid-span pushes the section mark away to the side with more
                // room. With supports 6 m apart, pitch 200 and a beam at 2.8, m = 0.2 is under
                // 0.4, so the shift is 0.4; a beam exactly in the middle gives -0.4. A later
                // crossing beam in range overwrites the value.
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
                    // The dot sits in the gap between the two axis strokes and needs a device
                    // context; without one the gap stays empty.
                    if (dc_) dc_->SetPixel(xd, mid - a_.textH / 4, 0);
                    VLine(xd, mid - a_.textH / 2,
                          a_.y0 + static_cast<int>(a_.ref - h_ * a_.sv / 1000 - 1.9f * a_.textH));
                } else {
                    VLine(xd, a_.y0 + static_cast<int>(a_.ref) - a_.textH / 2, mid);
                    if (dc_) dc_->SetPixel(xd, mid + a_.textH / 4, 0);
                    VLine(xd, mid + a_.textH / 2,
                          a_.y0 + static_cast<int>(a_.ref + h_ * a_.sv / 1000 + 1.9f * a_.textH));
                }
                // Leaves only the beam loop: one crossing beam is drawn for a node record, the
                // first that matches.
                break;
            }
        }
    }
    HLine(x(p), xR(faces_[3]), S_);
}

// The layer, line and pen of the concrete outline; on a device the hatch pattern too.
void SetUpOutline(Dc* dc) {
    SetDxfLayer(LAYER_BETON);
    if (!dc) {
        gDraw.lineType = LT_CONTINUOUS;
        SetDxfWidth(gDraw.dxfWidths[2]);
    } else {
        dc->SelectPen(gDraw.pens.pen1);
        dc->SelectBrush(gDraw.pens.brushPattern);
    }
}

}  // namespace

// The order is fixed: both supports fill the faces, SpanLines joins them, and CrossingBeams adds
// the slab underside and the mid-span shift.
bool DrawBalkaElevation(const ElevationTwin& twin, Dc* dc, const ElevationArgs& args, float* faces,
                        float* depths, const BEAMSPAN& span, const BEAMSUPPORT& left,
                        const BEAMSUPPORT& right, const BALKAARM& beam, const PLANUZEL* nodes,
                        int nodeCount, const PLANBALKA* beams, int beamCount) {
    // A record that counts nodes it does not hold is damaged: nothing is drawn from it.
    if (beam.nodeCount > 0 && !beam.nodeList) return false;
    // 1. Set-up.
    SetUpOutline(dc);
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

// Runs the one-span steps twice with xM as the shared node. The middle support is drawn once, as
// the right end of the first span, and the second span only takes over its outer face.
bool DrawBalkaElevation2(const ElevationTwin& twin, Dc* dc, const ElevationArgs& args, int xM,
                         float* faces, float* depths, const BEAMSPAN& span1, const BEAMSPAN& span2,
                         const BEAMSUPPORT& left, const BEAMSUPPORT& middle,
                         const BEAMSUPPORT& right, const BALKAARM& beam, const PLANUZEL* nodes,
                         int nodeCount, const PLANBALKA* beams, int beamCount) {
    if (beam.nodeCount > 0 && !beam.nodeList) return false;
    // 1. Set-up.
    SetUpOutline(dc);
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
    // The second span writes to its own arrays, so it does not overwrite the first span's faces.
    // Entries 1 and 2 stand in for the Left call that is not made, and are measured from xM, which
    // is now the left node.
    float f2[8] = {0, faces[4], faces[4], 0, 0, 0, 0, 0};
    float d2[6] = {};
    Outline outline(twin, dc, second, f2, d2, span2);
    outline.Right(r, Place::TwoSpanEnd);
    outline.SpanLines();
    outline.CrossingBeams(m, r, RecordField<int16_t>(span2, 8), RecordField<float>(span2, 178),
                          beam, nodes, nodeCount, beams, beamCount);
    // Entries 3, 4, 5 and 7 of the second span move to 8 to 11, so the caller's array needs twelve
    // elements.
    faces[8] = f2[3];
    faces[9] = f2[4];
    faces[10] = f2[5];
    faces[11] = f2[7];
    // The right support's depths take the left's entries when hanging, the middle's when standing.
    const int to = twin.up ? 3 : 0;
    // Six entries cannot hold three supports, so one group is overwritten: for a hanging rib
    // entries 0 to 2 lose the left support's values, for a standing one entries 3 to 5 lose the
    // middle's.
    for (int i = 0; i < 3; ++i) depths[to + i] = d2[3 + i];
    return true;
}

void DrawBalkaElevationBeamDown(Dc* dc, int top, int X0, int X1, float sh, float sv, float* outA,
                                float* outB, float D, float Y0, float stubL, float stubR,
                                const BEAMSPAN& span, const BEAMSUPPORT& supA,
                                const BEAMSUPPORT& supB, const BALKAARM& beam,
                                const PLANUZEL* nodes, const PLANBALKA* beams, int textH,
                                int dirFlag) {
    // The record counts come from the window's plan while the arrays come from the caller, so
    // nodes and beams must hold at least that many records.
    const PlanRecords plan = WindowPlanRecords();
    // The list is positional: D is the drawing depth in mm and Y0 the reference line's offset,
    // while the top of the box is top.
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
    // Here drawTop fills the slot that holds a depth in the hanging version, and is an offset from
    // the top of the box in device units.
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
    // The outer nodes x0 and x2 go into the arguments; the middle node x1 is passed separately as
    // xM. In this signature Y0 is the top of the box and yTop the reference line.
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
    // bandTop becomes the top of the drawing and bandBottom the reference line from which the
    // standing rib rises.
    const ElevationArgs args{Y0,         x0,      x2,       sh,    sv,     bandTop,
                             bandBottom, extLeft, extRight, textH, dirFlag};
    DrawBalkaElevation2(kElevationUp, dc, args, x1, faces, levels, span1, span2, sup0, sup1, sup2,
                        beam, nodes, plan.uzelCount, beams, plan.balkaCount);
}
