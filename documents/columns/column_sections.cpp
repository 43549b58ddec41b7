// The cross-sections of a column: the rectangular section with its bars, flat-cage bars or ties,
// chains and callouts, and the round section with its hoop.
#include "documents/columns/column_sections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/program_state.h"
#include "core/rounding.h"
#include "documents/columns/column_dims.h"
#include "documents/columns/column_document.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "output/sheet_index.h"
#include "platform/string_table.h"
#include "records/design_input.h"

namespace {

// Draws one cross-section of a column around its centre. For a rectangular column the geometry is
// worked out once into a Frame, and the helpers for bars, cages or ties, chains and callouts then
// read it in that order; a round column is drawn in one pass with polar coordinates. The section
// number steers the content: 1 adds the starter bars, 2 carries the tie numbers and spacing
// chains. Layer, pen and font are shared state, so the order of calls matters. Position numbers
// are counted up in a fixed sequence, and the drawing and the counting must change together.
constexpr int kPitchText = 11068;     // "шаг %g"
constexpr int kStarterText = 10233;   // "выпуски"
constexpr int kStarterShort = 11912;  // "вып."
constexpr int kCountText = 11913;     // "%d шт."
constexpr double kPi = 3.14159265358979;

// Truncates toward zero, so equal offsets on both sides of a centre stay equal: -80.7 gives -80
// and 80.7 gives 80.
int T(double v) { return static_cast<int>(v); }
float Mm(double mm) { return static_cast<float>(mm * gDraw.unitsPerMm); }
std::string Number(int q) { return std::to_string(q); }
std::string Pitch(const COLUMNRES& res, int j) {
    // Section j cuts tie zone j and shows that zone's pitch; a number other than 1 or 2 takes the
    // third.
    const float s = j == 1 ? res.tiePitch1 : j == 2 ? res.tiePitch2 : res.tiePitch3;
    char text[48];
    std::snprintf(text, sizeof text, Str(kPitchText), static_cast<double>(s));
    return text;
}

struct Vec {
    float x = 0, y = 0;  // metres, y downward as on the device
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(float k, Vec a) { return {k * a.x, k * a.y}; }
Vec Unit(Vec a) {
    const float l = std::sqrt(a.x * a.x + a.y * a.y);
    // Coincident points have length 0 and yield the zero vector, so no division by zero reaches
    // the normals and tails computed from it.
    return l > 0 ? Vec{a.x / l, a.y / l} : Vec{};
}
// The angle of a direction in degrees counter-clockwise from +x with y up on paper.
float Angle(Vec a) {
    // y is negated because the device's y runs down. atan2 gives -180 to 180, so negatives get 360
    // added: the device vector (0, 1), straight down on paper, gives -90 and becomes 270.
    float deg = static_cast<float>(std::atan2(-a.y, a.x) * 180.0 / kPi);
    if (deg < 0) deg += 360;
    return deg;
}

// The frame values of one rectangular section.
struct Frame {
    Dc* dc;
    // X is the device x of the section's centre, Y the top of its band, j the section number.
    int X, Y, j;
    // S is device units per metre; cy, in device units, leads from Y down to the section's centre.
    float S, cy;
    // turned exchanges the column's two sides so that the shorter one lies across the page. across
    // means that the rows of main bars run horizontally on paper, along the top and bottom faces.
    bool turned, across;
    // w and h are in millimetres as in the record, the rest in metres. The face coordinates are
    // measured from the section's centre, so mirrored points differ by sign alone.
    float w, h, cv, ch, xL, xR, yT, yB, dot, r;
    // px is a nudge in device units that does not follow the scale. n counts the bars of one row
    // with its corners, m the bars between the two rows along one of the other faces.
    int px, n, m;
    float sx, sy;  // drawn spacings across and upright
    int top, bottom;

    int Dx(float x) const { return X + T(x * S); }
    // cy is added before truncation, not after. Code that has to hit the same pixel must go
    // through Dy or keep this order.
    int Dy(float y) const { return Y + T(y * S + cy); }
    // A dot of dot x dot with its top-left corner at (x, y), nudged by (nx, ny) device units.
    void Dot(float x, float y, int nx, int ny) const {
        DrawEllipseBox(dc, Dx(x) + nx, Dy(y) + ny, Dx(x + dot) + nx, Dy(y + dot) + ny);
    }
    // Takes metres from the section's centre, while Line takes finished device coordinates; the
    // two are not interchangeable.
    void Leg(Vec a, Vec b) const { DrawLineThick(dc, Dx(a.x), Dy(a.y), Dx(b.x), Dy(b.y)); }
    void Line(int x1, int y1, int x2, int y2) const { DrawLine(dc, x1, y1, x2, y2); }
    // The nudge of a bend point toward the inside along each axis in which it lies at a face.
    Vec Nudge(Vec p) const {
        // A quarter of a dot is close enough to count as lying at a face. A corner bend matches in
        // x and y and moves in both, the left bend of a diamond matches in x and moves in x alone.
        const float tol = dot * 0.25f;
        Vec d;
        if (std::fabs(p.x - (xL + cv + r)) < tol) d.x = static_cast<float>(px);
        if (std::fabs(p.x - (xR - cv - r)) < tol) d.x = static_cast<float>(-px);
        if (std::fabs(p.y - (yT + ch + r)) < tol) d.y = static_cast<float>(px);
        if (std::fabs(p.y - (yB - ch - r)) < tol) d.y = static_cast<float>(-px);
        return d;
    }
    void Arc(Vec c, float start, float end) const {
        const Vec n = Nudge(c);
        // The radius grows by the same px by which the centre moved inward, so at a face the arc's
        // outer edge stays in line with the leg, which is not nudged.
        DrawArc(dc, X + c.x * S + n.x, Y + c.y * S + cy + n.y, start, end, r * S + px);
    }
};

// A transverse bar through the bend points, its legs tangent to the bend circles on the outside,
// with a hook at `hook` (closed bars) or half-turn hooks at both ends (open bars).
void DrawTieBar(const Frame& f, std::vector<Vec> p, bool closed, int hook) {
    // The points are bar centres in metres. Fewer than two give no leg, and nothing is drawn.
    const int k = static_cast<int>(p.size());
    if (k < 2) return;
    // Traverse counter-clockwise on paper: the polygon's area, or the centre's side of an open
    // bar's first leg, decides.
    float area = 0;
    if (closed) {
        for (int i = 0; i < k; ++i) {
            const Vec a = p[i], b = p[(i + 1) % k];
            // The shoelace sum with y negated, twice the polygon's area, is positive when the
            // points run counter-clockwise on paper. The order top-left, bottom-left,
            // bottom-right, top-right is such a case.
            area += a.x * (-b.y) - b.x * (-a.y);
        }
    } else {
        const Vec d = p[1] - p[0], c = Vec{} - p[0];
        // The cross product of the first leg with the direction to the section's centre is
        // positive when the centre lies to the left of the leg, which is the counter-clockwise
        // sense for a bar bent around it.
        area = d.x * (-c.y) - (-d.y) * c.x;
    }
    if (area < 0) {
        std::vector<Vec> q(p.rbegin(), p.rend());
        // Reversal moves point i to k - 1 - i, so a hook at 1 of a four-point tie has to become 2
        // to stay on the same bar.
        if (closed && hook >= 0) hook = k - 1 - hook;
        p = q;
    }
    const float r = f.r;
    // A closed bar has one more leg, back to its first point; the modulo in the loop wraps for
    // that leg alone.
    const int legs = closed ? k : k - 1;
    std::vector<Vec> normal(legs);
    for (int i = 0; i < legs; ++i) {
        const Vec d = Unit(p[(i + 1) % k] - p[i]);
        // Outward for this traversal is the clockwise normal on paper; with the device's y
        // running down that is (-dy, dx) of the device direction.
        normal[i] = Vec{-d.y, d.x};
        // The leg is moved out by r from the line of bar centres, which makes it tangent to the
        // bend circles around them.
        f.Leg(p[i] + r * normal[i], p[(i + 1) % k] + r * normal[i]);
    }
    const float tail = 1.5f * f.dot;
    for (int i = 0; i < k; ++i) {
        const bool first = !closed && i == 0;
        const bool last = !closed && i == k - 1;
        if (first) {
            const Vec e = normal[0];
            // The half turn runs from the inner side, around behind the bar, to the outer side
            // where the leg starts. The tail then lies r to the inside and points the same way as
            // the leg.
            f.Arc(p[0], Angle(Vec{} - e), Angle(e));
            const Vec d = Unit(p[1] - p[0]);
            f.Leg(p[0] - r * e, p[0] - r * e + tail * d);
            continue;
        }
        if (last) {
            const Vec e = normal[legs - 1];
            // The mirror of the first end: the turn starts on the outside where the leg arrives,
            // and the tail runs back toward the previous point.
            f.Arc(p[i], Angle(e), Angle(Vec{} - e));
            const Vec d = Unit(p[i - 1] - p[i]);
            f.Leg(p[i] - r * e, p[i] - r * e + tail * d);
            continue;
        }
        // At corner 0 of a closed bar the incoming leg is the last one, hence the wrap. The ends
        // of an open bar have been dealt with above and do not get here.
        const Vec eIn = normal[(i - 1 + legs) % legs];
        const Vec eOut = normal[i % legs];
        if (closed && i == hook) {
            // At the hook both ends of the bar wrap around one dot. At a right-angled corner the
            // plain bend of 90 degrees becomes a turn of 270, for the bottom-left one from 90
            // through 180 to 360. The two tails start at the ends of this turn and lie along the
            // inner sides of the two legs.
            f.Arc(p[i], Angle(Vec{} - eOut), Angle(Vec{} - eIn));
            f.Leg(p[i] - r * eIn, p[i] - r * eIn + tail * Unit(p[(i - 1 + k) % k] - p[i]));
            f.Leg(p[i] - r * eOut, p[i] - r * eOut + tail * Unit(p[(i + 1) % k] - p[i]));
        } else {
            f.Arc(p[i], Angle(eIn), Angle(eOut));
        }
    }
}

// A straight link hooked by half a turn around the bar at each end.
void DrawLink(const Frame& f, int k) {
    const float r = f.r, dot = f.dot;
    if (f.across) {
        // The count starts two spacings from the corner bar: link 0 goes around the second
        // intermediate bar from the top, link 1 around the third.
        const float yk = f.yT + f.ch + r + (k + 2) * f.sy;
        const Vec l{f.xL + f.cv + r, yk}, rt{f.xR - f.cv - r, yk};
        // The leg crosses from the upper side of the left bar to the lower side of the right one.
        // Both half turns can then wrap in the same sense, and their tails come out on opposite
        // sides.
        f.Leg(Vec{l.x, yk - r}, Vec{rt.x, yk + r});
        f.Arc(l, 90, 270);
        // A start angle above the end angle makes the arc pass through 0: from 270 to 90 is the
        // right half of the circle.
        f.Arc(rt, 270, 90);
        f.Leg(Vec{l.x, yk + r}, Vec{f.xL + f.cv + 2 * dot, yk + r});
        f.Leg(Vec{f.xR - f.cv - 2 * dot, yk - r}, Vec{rt.x, yk - r});
    } else {
        const float xk = f.xL + f.cv + r + (k + 2) * f.sx;
        const Vec t{xk, f.yT + f.ch + r}, b{xk, f.yB - f.ch - r};
        f.Leg(Vec{xk + r, t.y}, Vec{xk - r, b.y});
        f.Arc(t, 0, 180);
        f.Arc(b, 180, 360);
        f.Leg(Vec{xk - r, t.y}, Vec{xk - r, f.yT + f.ch + 2 * dot});
        f.Leg(Vec{xk + r, b.y}, Vec{xk + r, f.yB - f.ch - 2 * dot});
    }
}

// The callout of a tie: its number with a leader, on the callout layer and pen.
void TieCallout(const Frame& f, int q, int tx, int ty, int lx1, int ly1, int lx2, int ly2) {
    SetDxfLayer(LAYER_KARKAS_T);
    UseLineStyle(f.dc,
                 LineStyle{&gDraw.pens.pen1, &gDraw.pens.pen1, gDraw.dxfWidths[2], LT_CONTINUOUS});
    DrawTextAt(f.dc, tx, ty, Number(q).c_str());
    f.Line(lx1, ly1, lx2, ly2);
    // The thick line and the bar layer are set again because DrawTies goes on with the next tie
    // straight after a callout.
    UseLineStyle(f.dc, ThickLine());
    SetDxfLayer(LAYER_KARKAS);
}

// Draws the transverse bars of a separate-bar column kind by kind, with their numbers in section
// 2. Rows across and rows upright get the same shapes turned by a quarter, with sx and sy
// exchanged, so a change in one branch needs its counterpart in the other.
void DrawTies(const Frame& f, const COLUMNRES& res) {
    const float r = f.r;
    const int t1 = gDraw.textH1;
    // Centres of the corner bends, clockwise from the top-left one. Lm, Rm, Tm and Bm are the
    // bends at the middle of the sides, where the other coordinate is 0.
    const Vec A{f.xL + f.cv + r, f.yT + f.ch + r}, B{f.xR - f.cv - r, f.yT + f.ch + r};
    const Vec C{f.xR - f.cv - r, f.yB - f.ch - r}, D{f.xL + f.cv + r, f.yB - f.ch - r};
    const Vec Lm{A.x, 0}, Rm{B.x, 0}, Tm{0, A.y}, Bm{0, D.y};
    const KolonTieNumbers q = KolonTiePositions(res);
    const bool callouts = f.j == 2;
    // Perimeter tie, hooked at the bottom-left corner with rows across, top-left upright.
    DrawTieBar(f, {A, D, C, B}, true, f.across ? 1 : 0);
    if (callouts) {
        if (f.across) {
            // Half a spacing above the bottom row, so that the leader meets the tie's leg between
            // two bars and not on a dot.
            const float y1 = f.yB - f.cv - r - f.sy / 2;
            const int ty = T(y1 * f.S + f.cy) + f.Y;
            TieCallout(f, q.perimeter, f.Dx(f.xL) - T(Mm(7)), ty + t1, f.Dx(f.xL) - T(Mm(5)),
                       ty + t1 / 2, T(f.X + (f.xL + f.ch) * f.S), f.Dy(y1));
            // The second closed tie shares the perimeter tie's number, so the same number is
            // written again near the other end of the side.
            if (res.tieCountPerLevel == 2) {
                const float y2 = f.yT + f.cv + r + f.sy / 2;
                const int ty2 = T(y2 * f.S + f.cy) + f.Y;
                TieCallout(f, q.perimeter, f.Dx(f.xL) - T(Mm(7)), ty2 - t1 / 2,
                           f.Dx(f.xL) - T(Mm(5)), ty2 - t1 / 2, T(f.X + (f.xL + f.ch) * f.S),
                           f.Dy(y2));
            }
        } else {
            const float x1 = f.xL + f.ch + r + f.sx / 2;
            TieCallout(f, q.perimeter, f.Dx(x1) + t1, f.top - T(Mm(7)), f.Dx(x1) + t1,
                       f.top - T(Mm(5)), f.Dx(x1), f.Dy(f.yT + f.cv));
            if (res.tieCountPerLevel == 2) {
                const float x2 = f.xR - f.ch - r - f.sx / 2;
                TieCallout(f, q.perimeter, f.Dx(x2) + t1, f.top - T(Mm(7)), f.Dx(x2) + t1,
                           f.top - T(Mm(5)), f.Dx(x2), f.Dy(f.yT + f.cv));
            }
        }
    }
    // Second closed tie, one intermediate spacing inside the perimeter tie.
    if (res.tieCountPerLevel == 2) {
        if (f.across) {
            // As wide as the perimeter tie but one spacing shorter at the top and at the bottom,
            // so that it bends around the first and the last intermediate bar.
            const Vec a{A.x, A.y + f.sy}, b{B.x, B.y + f.sy}, c{C.x, C.y - f.sy},
                d{D.x, D.y - f.sy};
            DrawTieBar(f, {a, d, c, b}, true, 1);
        } else {
            const Vec a{A.x + f.sx, A.y}, b{B.x - f.sx, B.y}, c{C.x - f.sx, C.y},
                d{D.x + f.sx, D.y};
            DrawTieBar(f, {a, d, c, b}, true, 0);
        }
    }
    // Diamond (five bars a row) or hexagon.
    if (res.innerTieCount != 0) {
        // With five bars the middle one is two spacings from either corner, so the hexagon's two
        // bends on that face would meet in it; the diamond has one bend there. With six bars,
        // counted from 0, the hexagon bends at bars 2 and 3.
        const bool diamond = f.n == 5;
        if (f.across) {
            if (diamond) {
                DrawTieBar(f, {Lm, Bm, Rm, Tm}, true, 0);
            } else {
                DrawTieBar(f,
                           {Lm, Vec{D.x + 2 * f.sx, D.y}, Vec{C.x - 2 * f.sx, C.y}, Rm,
                            Vec{B.x - 2 * f.sx, B.y}, Vec{A.x + 2 * f.sx, A.y}},
                           true, 0);
            }
        } else {
            if (diamond) {
                DrawTieBar(f, {Tm, Lm, Bm, Rm}, true, 0);
            } else {
                DrawTieBar(f,
                           {Tm, Vec{A.x, A.y + 2 * f.sy}, Vec{D.x, D.y - 2 * f.sy}, Bm,
                            Vec{C.x, C.y - 2 * f.sy}, Vec{B.x, B.y + 2 * f.sy}},
                           true, 0);
            }
        }
        if (callouts) {
            const float wm = f.w * 0.001f, hm = f.h * 0.001f;
            if (f.across) {
                // The leader is aimed at a sloping leg: a quarter of the side in for the diamond,
                // one spacing past the cover for the hexagon, whose sloping leg spans two
                // spacings.
                const float a = diamond ? wm / 4 : f.cv + f.sx;
                const float b = diamond ? r : 0;
                const int x = T(f.X + (f.xL + a) * f.S);
                const int y = T(f.Y + (f.yB - f.ch - r - f.sy / 2) * f.S + f.cy);
                TieCallout(f, q.diamond, x + t1, y, x, f.Dy(f.yB - f.ch - b - f.sy / 2),
                           x + T(0.7 * t1), y - t1 / 2);
            } else {
                const float a = diamond ? hm / 4 : f.ch + f.sy;
                const float b = diamond ? r : 0;
                const int x = T(f.X + (f.xL + f.cv + r + f.sx / 2) * f.S) + t1 / 3;
                const int y = T(f.Y + (f.yT + a) * f.S + f.cy + 1.5 * t1);
                TieCallout(f, q.diamond, x, y, f.Dx(f.xL + f.cv + b + f.sx / 2), f.Dy(f.yT + a), x,
                           y - T(0.8 * t1));
            }
        }
    }
    // Straight links.
    for (int k = 0; k < res.crossTieCount; ++k) {
        DrawLink(f, k);
        // The links share one number, which is repeated at each of them in section 2.
        if (!callouts) continue;
        if (f.across) {
            const int yk = T(f.Y + (f.yT + f.cv + r + (k + 2) * f.sy) * f.S + f.cy);
            TieCallout(f, q.links, f.X + T(1.5 * t1), yk - t1 / 2, f.X, yk, f.X + t1, yk - t1 / 2);
        } else {
            const int xk = T(f.X + (f.xL + f.ch + r + (k + 2) * f.sx) * f.S);
            const int yc = T(f.Y + f.cy);
            TieCallout(f, q.links, xk + t1, yc + T(1.5 * t1), xk, yc, xk + T(0.7 * t1), yc + t1);
        }
    }
    // Open ties, a pair, when the faces carry more than one intermediate bar.
    if (res.uTieCount != 0 && res.sideCount > 1) {
        // A bar of the pair hooks around the outermost intermediate bars next to one row and bends
        // around the row itself: at the middle bar when there are five, otherwise at the bars two
        // spacings from the corners.
        const bool five = f.n == 5;
        if (f.across) {
            const Vec l{A.x, D.y - f.sy}, rr{B.x, C.y - f.sy};
            const Vec lt{A.x, A.y + f.sy}, rt{B.x, B.y + f.sy};
            if (five) {
                // -1 stands for no corner hook, as an open bar gets its half turns at the ends.
                // The points may be listed in either direction, since DrawTieBar reverses them
                // where needed.
                DrawTieBar(f, {l, Bm, rr}, false, -1);
                DrawTieBar(f, {lt, Tm, rt}, false, -1);
            } else {
                DrawTieBar(f, {l, Vec{D.x + 2 * f.sx, D.y}, Vec{C.x - 2 * f.sx, C.y}, rr}, false,
                           -1);
                DrawTieBar(f, {lt, Vec{A.x + 2 * f.sx, A.y}, Vec{B.x - 2 * f.sx, B.y}, rt}, false,
                           -1);
            }
        } else {
            const Vec t{A.x + f.sx, A.y}, b{D.x + f.sx, D.y};
            const Vec t2{B.x - f.sx, B.y}, b2{C.x - f.sx, C.y};
            if (five) {
                DrawTieBar(f, {t, Lm, b}, false, -1);
                DrawTieBar(f, {t2, Rm, b2}, false, -1);
            } else {
                DrawTieBar(f, {t, Vec{A.x, A.y + 2 * f.sy}, Vec{D.x, D.y - 2 * f.sy}, b}, false,
                           -1);
                DrawTieBar(f, {t2, Vec{B.x, B.y + 2 * f.sy}, Vec{C.x, C.y - 2 * f.sy}, b2}, false,
                           -1);
            }
        }
        if (callouts) {
            // Two callouts with the same number follow, one for either bar of the pair.
            const float wm = f.w * 0.001f;
            const float a = five ? wm / 4 : f.cv + f.sx;
            const float b = five ? r : 0;
            if (f.across) {
                const int x = T(f.X + (f.xL + a) * f.S);
                const int y = T(f.Y + (f.yB - f.ch - r - f.sy / 2) * f.S + f.cy);
                TieCallout(f, q.open, x + t1, y, x, f.Dy(f.yB - f.ch - b - f.sy / 2),
                           x + T(0.7 * t1), y - t1 / 2);
                const int y2 = T(f.Y + (f.yT + f.ch + r + f.sy / 2) * f.S + f.cy + 0.7 * t1);
                TieCallout(f, q.open, x + t1, y2, x, f.Dy(f.yT + f.ch + b + f.sy / 2),
                           x + T(0.7 * t1),
                           T(f.Y + (f.yT + f.ch + r + f.sy / 2) * f.S + f.cy) + t1 / 2);
            } else {
                const float hm = f.h * 0.001f;
                const float a2 = five ? hm / 4 : f.ch + f.sy;
                const int y = T(f.Y + (f.yT + a2) * f.S + f.cy + 1.5 * t1);
                const int xl = T(f.X + (f.xL + f.cv + r + f.sx / 2) * f.S) + t1 / 3;
                const int xr = T(f.X + (f.xR - f.cv - r - f.sx / 2) * f.S) - t1 / 3;
                TieCallout(f, q.open, xl, y, f.Dx(f.xL + f.cv + b + f.sx / 2), f.Dy(f.yT + a2), xl,
                           y - T(0.8 * t1));
                TieCallout(f, q.open, xr, y, f.Dx(f.xR - f.cv - b - f.sx / 2), f.Dy(f.yT + a2), xr,
                           y - T(0.8 * t1));
            }
        }
    }
}

// The connecting bars of two flat cages, hooked around the row bars below 10 mm, straight from
// 10 mm, and the cage bars along the two cage faces.
void DrawCageBars(const Frame& f, const COLUMNRES& res) {
    const float r = f.r, dot = f.dot;
    // One diameter decides the shape for the whole section: 8 gives half turns around the bars, 10
    // already gives straight bars that end half a cover from the faces.
    const bool hooked = res.tieDiameter < 10.0f;
    const float cv = f.cv, ch = f.ch;
    const int px = f.px;
    auto arc = [&](float x, float y, float start, float end, int nx, int ny) {
        // The same enlarged radius as in Frame::Arc, but the nudge comes from the caller, so that
        // a turn moves to the side on which its own leg was moved.
        DrawArc(f.dc, f.X + x * f.S + nx, f.Y + y * f.S + f.cy + ny, start, end, r * f.S + px);
    };
    auto thick = [&](int x1, int y1, int x2, int y2) { DrawLineThick(f.dc, x1, y1, x2, y2); };
    if (f.across) {
        thick(T(f.X + f.xL * f.S + cv / 2 * f.S), f.Dy(f.yB - ch),
              T(f.X + f.xR * f.S - cv / 2 * f.S), f.Dy(f.yB - ch));
        thick(T(f.X + f.xL * f.S + cv / 2 * f.S), f.Dy(f.yT + ch),
              T(f.X + f.xR * f.S - cv / 2 * f.S), f.Dy(f.yT + ch));
        // Bars at x (metres) with the nudge nx, hooked around the bar whose centre is x + side r.
        auto connect = [&](float x, int nx, float hookSide, int tailNudge) {
            const int dx = f.Dx(x) + nx;
            if (!hooked) {
                thick(dx, f.Dy(f.yB - ch / 2), dx, f.Dy(f.yT + ch / 2));
                return;
            }
            thick(dx, f.Dy(f.yB - ch - r), dx, f.Dy(f.yT + ch + r));
            const float bx = x + hookSide * r;
            arc(bx, f.yB - ch - r, 180, 360, nx, -px);
            arc(bx, f.yT + ch + r, 0, 180, nx, px);
            // The tail stands on the far side of the bar, one dot from the leg. For the leftmost
            // bar the centre has moved by px and the radius has grown by px, so the far side is 2
            // px further in, which is the tailNudge it gets.
            const int tx = f.Dx(x + hookSide * dot) + tailNudge;
            thick(tx, f.Dy(f.yB - ch - r), tx, f.Dy(f.yB - ch - 2 * dot));
            thick(tx, f.Dy(f.yT + ch + r), tx, f.Dy(f.yT + ch + 2 * dot));
        };
        connect(f.xL + cv, px, 1, 2 * px);
        connect(f.xR - cv, -px, -1, -2 * px);
        // The two outer bars hook toward the inside, the inner ones, 1 to n - 2, to the right.
        // With two bars in a row this loop does not run.
        for (int i = 1; i <= f.n - 2; ++i) connect(f.xL + cv + i * f.sx, -px, 1, px);
    } else {
        thick(f.Dx(f.xL + cv), f.Dy(f.yB) - T(ch / 2 * f.S), f.Dx(f.xL + cv),
              f.Dy(f.yT) + T(ch / 2 * f.S));
        thick(f.Dx(f.xR - cv), f.Dy(f.yB) - T(ch / 2 * f.S), f.Dx(f.xR - cv),
              f.Dy(f.yT) + T(ch / 2 * f.S));
        auto connect = [&](float y, int ny, float hookSide, int tailNudge) {
            const int dy = f.Dy(y) + ny;
            if (!hooked) {
                thick(T(f.X + f.xL * f.S + cv / 2 * f.S), dy, T(f.X + f.xR * f.S - cv / 2 * f.S),
                      dy);
                return;
            }
            thick(f.Dx(f.xL + cv + r), dy, f.Dx(f.xR - cv - r), dy);
            const float by = y + hookSide * r;
            arc(f.xL + cv + r, by, 90, 270, px, ny);
            arc(f.xR - cv - r, by, 270, 90, -px, ny);
            const int ty = f.Dy(y + hookSide * dot) + tailNudge;
            thick(f.Dx(f.xL + cv + r), ty, f.Dx(f.xL + cv + 2 * dot), ty);
            thick(f.Dx(f.xR - cv - 2 * dot), ty, f.Dx(f.xR - cv - r), ty);
        };
        connect(f.yB - ch, -px, -1, -2 * px);
        connect(f.yT + ch, px, 1, 2 * px);
        // Inner bars are counted up from the bottom row and hook upward. Up is the negative
        // direction, so the side is -1 where the across branch has 1.
        for (int i = 1; i <= f.n - 2; ++i) connect(f.yB - ch - i * f.sy, px, -1, -px);
    }
}

// The dots of the bars; section 1 doubles them with the starter bars inside.
void DrawBars(const Frame& f, const COLUMNRES& res) {
    const float dot = f.dot;
    const bool starters = f.j == 1;
    const int px = f.px;
    if (f.across) {
        for (int i = 0; i < f.n; ++i) {
            const float x = f.xL + f.ch + i * f.sx;
            // Corner dots move inward in both directions, the others away from their face alone.
            // Frame::Nudge shifts the bends by the same px, so dots and bends stay together.
            const int nx = i == 0 ? px : i == f.n - 1 ? -px : 0;
            f.Dot(x, f.yB - f.cv - dot, nx, -px);
            f.Dot(x, f.yT + f.cv, nx, px);
            if (starters) {
                // A starter bar touches its main bar on the inner side, one dot further from the
                // face.
                f.Dot(x, f.yB - f.cv - 2 * dot, nx, -px);
                f.Dot(x, f.yT + f.cv + dot, nx, px);
            }
        }
        if (res.sideCount == 0) return;
        for (int k = 1; k <= f.m; ++k) {
            // Counted up from the bottom row, in the same sense as the callouts and the vertical
            // spacing chain. y is the upper edge of the dot.
            const float y = f.yB - f.cv - dot - k * f.sy;
            f.Dot(f.xL + f.ch, y, px, 0);
            f.Dot(f.xR - f.ch - dot, y, -px, 0);
            if (starters) {
                // The starters of the side bars lie above their bars along the face, not further
                // inside.
                f.Dot(f.xL + f.ch, y - dot, px, 0);
                f.Dot(f.xR - f.ch - dot, y - dot, -px, 0);
            }
            if (gKolonOptionFlag == 0) {
                // The cage's cross bar at this level runs along the lower edge of the dots and
                // ends half a cover from either face.
                const int yl = f.Dy(f.yB - f.cv - k * f.sy) + px;
                DrawLineThick(f.dc, T(f.X + f.xL * f.S + f.ch / 2 * f.S), yl,
                              T(f.X + f.xR * f.S - f.ch / 2 * f.S), yl);
            }
        }
    } else {
        for (int i = 0; i < f.n; ++i) {
            const float y = f.yB - f.cv - dot - i * f.sy;
            const int ny = i == 0 ? -px : i == f.n - 1 ? px : 0;
            f.Dot(f.xL + f.ch, y, px, ny);
            f.Dot(f.xR - f.ch - dot, y, -px, ny);
            if (starters) {
                // A starter sits above its bar, but above the top bar it would stand in the cover,
                // so that one goes below. DrawCallouts makes the same exception when it aims the
                // leaders.
                const float ys = i == f.n - 1 ? f.yT + f.cv + dot : y - dot;
                f.Dot(f.xL + f.ch, ys, px, ny);
                f.Dot(f.xR - f.ch - dot, ys, -px, ny);
            }
        }
        if (res.sideCount == 0) return;
        for (int k = 1; k <= f.m; ++k) {
            const float x = f.xL + f.ch + k * f.sx;
            f.Dot(x, f.yB - f.cv - dot, 0, -px);
            f.Dot(x, f.yT + f.cv, 0, px);
            if (starters) {
                f.Dot(x, f.yB - f.cv - 2 * dot, 0, -px);
                f.Dot(x, f.yT + f.cv + dot, 0, px);
            }
            if (gKolonOptionFlag == 0) {
                // The upright counterpart of the cross bar, along the left edge of the dots.
                const int xl = f.Dx(x) - px;
                DrawLineThick(f.dc, xl, f.Dy(f.yT) + T(f.cv / 2 * f.S), xl,
                              f.Dy(f.yB) - T(f.cv / 2 * f.S));
            }
        }
    }
}

// Cover and overall chains below the section (sections 1 and 3, and section 2 where it has no
// spacing chain below).
void DrawCoverChainsBelow(const Frame& f) {
    const float S = f.S;
    // The values read along their line, upright, whatever chain was written turned before.
    FontScope upright(f.dc, gDraw.textH1);
    // The distance of the first chain depends on the format. DrawSpacingChain and
    // DrawCoverChainsRight use the same two values, so they should change together.
    float e = gFormat == 2 ? Mm(15) : Mm(10);
    if (gKolonOptionFlag != 0) {
        // The corner bars' numbers stand 1.5 text heights under the section, over the ends of
        // the cover chain: the chain goes down until its values clear them.
        const int t1 = gDraw.textH1;
        // With a text height of 30 and figures drawn 30 high this is 45 + 7 + 30 + 7 = 89 units.
        const float clear = T(1.5 * t1) + t1 / 4 + DrawnTextHeight(f.dc) + t1 / 4;
        e = std::max(e, clear);
    }
    const float v = f.yB * S + f.cy + e;
    DrawDimH(f.dc, f.X, f.Y, f.xL * S, v, f.ch, f.ch * 1000, S, DIM_TEXT_BEFORE, 0);
    // A call with length 0 sets a tick without a value and so closes the segment before it.
    DrawDimH(f.dc, f.X, f.Y, (f.xL + f.ch) * S, v, 0, 0, S, DIM_TICK_ONLY, 0);
    DrawDimH(f.dc, f.X, f.Y, (f.xR - f.ch) * S, v, f.ch, f.ch * 1000, S, DIM_TEXT_AFTER, 0);
    DrawDimH(f.dc, f.X, f.Y, f.xR * S, v, 0, 0, S, DIM_TICK_ONLY, 0);
    const int edge = f.bottom;
    for (float x : {f.xL, f.xR}) {
        // The faces' lines run 1.5 mm past the overall chain, which lies 8 mm below the first one;
        // the lines from the cover end 1.5 mm past the first.
        f.Line(f.Dx(x), edge + T(Mm(5)), f.Dx(x), edge + T(e + Mm(9.5)));
    }
    for (float x : {f.xL + f.ch, f.xR - f.ch}) {
        f.Line(f.Dx(x), edge + T(Mm(5)), f.Dx(x), edge + T(e + Mm(1.5)));
    }
    e += Mm(8);
    const float v2 = f.yB * S + f.cy + e;
    DrawDimH(f.dc, f.X, f.Y, f.xL * S, v2, f.w * 0.001f, f.w, S, DIM_TEXT_CENTRED, 1);
    DrawDimH(f.dc, f.X, f.Y, f.xR * S, v2, 0, 0, S, DIM_TICK_ONLY, 0);
}

// A cover's value beside the vertical chain line at s, turned, centred at y: there or, where
// something stands there, across the line, or further out along it (down, `dir` 1, or up) past
// its end at lineEnd, which is carried on under it (offsets from the section's origin).
void PlaceCover(const Frame& f, const std::string& cover, float s, float y, float lineEnd,
                int dir) {
    const int t1 = gDraw.textH1;
    const int x = f.X + T(s);
    LabelRequest r = TurnedChainValue(f.dc, cover, x, f.Y + T(y));
    const LabelSpot rule = TextSpot(x - t1 / 4, f.Y + T(y), TextAnchor::BaselineCentre);
    r.spots.push_back(rule);
    const int across = t1 / 4 + T(RoadTextHeight(f.dc));
    // With a text height of 30 and a drawn height of 20 the shift is 14 + 27 - 7 = 34: the height
    // of the text itself and a gap of 7 on either side of the chain line.
    r.spots.push_back(Shifted(rule, 2 * (t1 / 4) + across - t1 / 4, 0));
    // At least 1, so that the four outward spots differ even for a very small text height.
    const int step = std::max(1, t1 / 2);
    for (int k = 1; k <= 4; ++k) {
        LabelSpot out = Shifted(rule, 0, dir * k * step);
        // The longer chain line is stored with the spot, so that a value moved outward still has
        // its line beside it.
        out.lines.push_back(LabelLine{x, f.Y + T(lineEnd), x, f.Y + T(lineEnd) + dir * k * step});
        r.spots.push_back(out);
    }
    PlaceLabel(f.dc, r);
}

// Cover and overall chains right of the section, texts turned.
void DrawCoverChainsRight(const Frame& f) {
    const float e0 = gFormat == 2 ? Mm(15) : Mm(10);
    const int t1 = gDraw.textH1;
    const float S = f.S;
    // Nine tenths of the text height, turned by 900 tenths of a degree. The width measured for
    // reach must use the same height, or the values would not clear their ticks as computed.
    FontScope font(f.dc, T(0.9 * t1), 900);
    SetTextAnchor(f.dc, TextAnchor::BaselineCentre);
    float e = e0;
    const float s = f.xR * S + e;
    const float yb = f.yB * S + f.cy, yt = f.yT * S + f.cy;
    // The covers' values stand beyond the faces' ticks, a quarter text height clear of them by
    // their drawn length (the text of the bottom cover below the section, that of the top one
    // above it), so that the faces' extension lines pass them by on every device.
    const int height = T(0.9 * t1);
    // The half is added before truncation because metres in a float are not exact: 25 mm may come
    // back as 24.9999 and would be printed as 24.
    const std::string cover = Number(T(f.cv * 1000 + 0.5f));
    const float reach = TextWidth(f.dc, cover.c_str(), height) + t1 / 4.0f;
    const float u = gDraw.unitsPerMm;
    // The line runs past the face by the reach of the text, because the cover's value stands
    // outside its segment and needs a line next to it.
    DrawLine(f.dc, f.X + T(s), f.Y + T(yb + reach + t1 / 4.0f), f.X + T(s),
             f.Y + T(yb - f.cv * S - 1.5 * u));
    DrawDimV(f.dc, f.X, f.Y, s, yb, 0, 0, S, DIM_TICK_ONLY, 0);
    // Direction 1 lets the bottom value move down, and -1 below lets the top one move up: away
    // from the section in both cases.
    PlaceCover(f, cover, s, yb + reach / 2 + t1 / 8.0f, yb + reach + t1 / 4.0f, 1);
    DrawDimV(f.dc, f.X, f.Y, s, (f.yB - f.cv) * S + f.cy, 0, 0, S, DIM_TICK_ONLY, 0);
    DrawLine(f.dc, f.X + T(s), f.Y + T(yt + f.cv * S + 1.5 * u), f.X + T(s),
             f.Y + T(yt - reach - t1 / 4.0f));
    DrawDimV(f.dc, f.X, f.Y, s, (f.yT + f.cv) * S + f.cy, 0, 0, S, DIM_TICK_ONLY, 0);
    PlaceCover(f, cover, s, yt - reach / 2 - t1 / 8.0f, yt - reach - t1 / 4.0f, -1);
    DrawDimV(f.dc, f.X, f.Y, s, yt, 0, 0, S, DIM_TICK_ONLY, 0);
    const int edge = f.Dx(f.xR);
    for (float y : {f.yT, f.yB}) {
        f.Line(edge + T(Mm(5)), f.Dy(y), edge + T(e + Mm(9.5)), f.Dy(y));
    }
    for (float y : {f.yT + f.cv, f.yB - f.cv}) {
        f.Line(edge + T(Mm(5)), f.Dy(y), edge + T(e + Mm(1.5)), f.Dy(y));
    }
    e += Mm(8);
    DrawDimV(f.dc, f.X, f.Y, f.xR * S + e, yb, f.h * 0.001f, f.h, S, DIM_TEXT_CENTRED, 1);
    DrawDimV(f.dc, f.X, f.Y, f.xR * S + e, yt, 0, 0, S, DIM_TICK_ONLY, 0);
}

// One spacing chain: gaps of drawn spacing g from `start` (metres along the chain), printed p.
void DrawSpacingChain(const Frame& f, bool vertical, float start, float g, int gaps,
                      const KolonSpacing& p) {
    const float e = gFormat == 2 ? Mm(15) : Mm(10);
    const float S = f.S;
    // A vertical chain climbs from the bottom bar, so its positions fall as i grows; a horizontal
    // one runs to the right. start is the centre of the first bar in both.
    auto pos = [&](int i) { return vertical ? (start - i * g) : (start + i * g); };
    auto segment = [&](float at, bool labelled) {
        if (vertical) {
            const float v = at * S + f.cy;
            if (labelled) {
                // The segment's length is the printed, rounded value, while the ticks are placed
                // by the drawn spacing g, so the two need not agree exactly.
                DrawDimV(f.dc, f.X, f.Y, f.xR * S + e, v, p.printed * 0.001f, p.printed, S,
                         DIM_TEXT_CENTRED, 1);
            } else {
                DrawDimV(f.dc, f.X, f.Y, f.xR * S + e, v, 0, 0, S, DIM_TICK_ONLY, 0);
            }
            const int edge = f.Dx(f.xR);
            f.Line(edge + T(Mm(4)), f.Dy(at), edge + T(e + Mm(1.5)), f.Dy(at));
        } else {
            const float v = f.yB * S + f.cy + e;
            if (labelled) {
                DrawDimH(f.dc, f.X, f.Y, at * S, v, p.printed * 0.001f, p.printed, S,
                         DIM_TEXT_CENTRED, 1);
            } else {
                DrawDimH(f.dc, f.X, f.Y, at * S, v, 0, 0, S, DIM_TICK_ONLY, 0);
            }
            f.Line(f.Dx(at), f.bottom + T(Mm(4)), f.Dx(at), f.bottom + T(e + Mm(1.5)));
        }
    };
    const std::vector<int> labelled = KolonLabelledGaps(gaps, p.uniform);
    // Ticks run up to index gaps, one past the last gap, so the array needs gaps + 1 entries.
    std::vector<bool> isLabelled(gaps + 1, false);
    for (int i : labelled) isLabelled[i] = true;
    for (int i : KolonChainTicks(gaps, p.uniform)) segment(pos(i), isLabelled[i]);
}

// Which sides of section 2 carry a spacing chain.
struct ChainSides {
    bool below = false, right = false;
};

ChainSides DrawSpacingChains(const Frame& f, const COLUMNRES& res) {
    const int t1 = gDraw.textH1;
    const bool bars = gKolonOptionFlag != 0;
    // A chain along the rows needs separate bars and at least one bar between the corners.
    const bool rowChain = bars && (res.mainCount > 2 || res.midCount != 0);
    auto vertical = [&](int gaps) {
        FontScope font(f.dc, T(0.9 * t1), 900);
        SetTextAnchor(f.dc, TextAnchor::BaselineCentre);
        // The drawn spacing places the ticks, and KolonChainSpacing works out the printed value
        // from the real bar diameter. They are kept apart because the dots on the drawing are not
        // to size.
        DrawSpacingChain(f, true, f.yB - f.cv - f.r, f.sy, gaps,
                         KolonChainSpacing(f.h, f.cv * 1000, res.mainDiameter, gaps));
    };
    auto horizontal = [&](int gaps) {
        FontScope font(f.dc, t1);
        SetTextAnchor(f.dc, TextAnchor::BaselineCentre);
        DrawSpacingChain(f, false, f.xL + f.ch + f.r, f.sx, gaps,
                         KolonChainSpacing(f.w, f.ch * 1000, res.mainDiameter, gaps));
    };
    ChainSides sides;
    if (f.across) {
        // m intermediate bars make m + 1 gaps, and the n bars of a row make n - 1. The returned
        // sides tell the caller where the cover and overall chains are still to be drawn.
        if (res.sideCount != 0) vertical(f.m + 1);
        if (rowChain) horizontal(f.n - 1);
        sides.right = res.sideCount != 0;
        sides.below = rowChain;
    } else {
        if (res.sideCount != 0) horizontal(f.m + 1);
        if (rowChain) vertical(f.n - 1);
        sides.below = res.sideCount != 0;
        sides.right = rowChain;
    }
    return sides;
}

// The width-tested starter label: "выпуски", or "вып." when it is wider than the span on paper.
const char* StarterLabel(Dc* dc, float span, float S) {
    const char* full = Str(kStarterText);
    return TextWidth(dc, full, gDraw.textH1) > span * S ? Str(kStarterShort) : full;
}

// How far the cage number of a flat-cage section 1, centred at x, moves to the left to stand
// clear of the starter label over the top row (section 1 shows the starters): 0 when their
// texts do not meet, else the overlap and a quarter of a text height.
int CageNumberShift(const Frame& f, float rowStep, int x) {
    const int t1 = gDraw.textH1;
    const float span = (f.n - 2) * rowStep;
    const float c = f.xL + f.ch + f.r;
    const char* label = StarterLabel(f.dc, span, f.S);
    const int labelWidth = TextWidth(f.dc, label, t1);
    // Repeats the centre that DrawCallouts gives the label, one text height right of the middle of
    // the span. The places of the number and the label must be changed in both functions, or this
    // test compares the wrong ones.
    const int labelLeft = f.X + T((c + span / 2) * f.S) + t1 - labelWidth / 2;
    const int numberHalf = TextWidth(f.dc, "1", t1) / 2;
    const int h = DrawnTextHeight(f.dc);
    const int numberBase = f.top - t1 - t1 / 4, labelBase = f.top - T(Mm(7));
    // Two texts collide when their height ranges and their width ranges both overlap; if either
    // pair is apart, the number stays where it is.
    const bool levelsMeet = numberBase - h < labelBase && labelBase - h < numberBase;
    const bool sidesMeet = x - numberHalf < labelLeft + labelWidth && labelLeft < x + numberHalf;
    if (!levelsMeet || !sidesMeet) return 0;
    // Number centre 500, half width 5, label from 480 and text height 20 give 500 + 5 - 480 + 5 =
    // 30: the number then ends at 475, a quarter of a text height before the label.
    return x + numberHalf - labelLeft + t1 / 4;
}

// Position numbers, starter labels and the tie pitch of the section.
void DrawCallouts(const Frame& f, const COLUMNRES& res) {
    SetDxfLayer(LAYER_KARKAS_T);
    // Texts are written without a filled background, so they do not blank out the lines under
    // them.
    if (f.dc) f.dc->SetBkMode(TRANSPARENT);
    UseLineStyle(f.dc, ThinLine());
    const int t1 = gDraw.textH1;
    // The chains leave their texts turned: the callouts stand upright.
    FontScope upright(f.dc, t1);
    SetTextAnchor(f.dc, TextAnchor::BaselineCentre);
    const float S = f.S, r = f.r, dot = f.dot;
    const bool bars = gKolonOptionFlag != 0;
    const int top = f.top, bottom = f.bottom;
    // The spacings in either direction, whichever way the rows run: names ending in r belong to
    // the n - 1 gaps of a row, names ending in i to the m + 1 gaps between the rows. n is at least
    // 2 by the caller's check.
    const float sxr = f.across ? f.sx : (f.w * 0.001f - 2 * f.ch - dot) / (f.n - 1);
    const float syr = f.across ? (f.h * 0.001f - 2 * f.cv - dot) / (f.n - 1) : f.sy;
    const float sxi = (f.w * 0.001f - 2 * f.ch - dot) / (f.m + 1);
    const float syi = (f.h * 0.001f - 2 * f.cv - dot) / (f.m + 1);
    auto text = [&](int x, int y, const std::string& s) { DrawTextAt(f.dc, x, y, s.c_str()); };
    // A place in metres and an offset in paper millimetres, truncated as one sum.
    auto X = [&](float x, double mm = 0) { return f.X + T(x * S + Mm(mm)); };
    // Each callout at its rule's place or with its end moved around it, half a text height at a
    // time.
    const auto place = [&](const LeaderCallout& c) {
        c.Place(AroundMoves(std::max(1, t1 / 2), 3));
    };
    // A number on one leader from a bar at (bx, by) to (ex, ey), standing at (x, y).
    const auto single = [&](int bx, int by, int ex, int ey, int x, int y, const std::string& s) {
        LeaderCallout c(f.dc, ex, ey, 0);
        c.From(bx, by);
        c.Text(x, y, s);
        place(c);
    };
    // The running position number. The steps below raise it in sequence, so moving or skipping one
    // of them renumbers what follows.
    int q = 1;
    // 1. The corner bars.
    if (bars) {
        // The centre of the top-left bar. The section is centred on 0, so the other three corners
        // follow by changing signs.
        const Vec c{f.xL + f.ch + r, f.yT + f.cv + r};
        const auto corner = [&](float bx, float by, int x, int lead, int base) {
            LeaderCallout k(f.dc, x, lead, 0);
            k.From(f.Dx(bx), f.Dy(by));
            k.Text(x, base, "1");
            place(k);
        };
        corner(c.x, c.y, X(f.xL, -2), top - T(0.7 * t1), top - t1);
        corner(-c.x, c.y, X(f.xR, 2), top - T(0.7 * t1), top - t1);
        corner(c.x, -c.y, X(f.xL, -2), bottom + T(0.5 * t1), bottom + T(1.5 * t1));
        corner(-c.x, -c.y, X(f.xR, 2), bottom + T(0.5 * t1), bottom + T(1.5 * t1));
    }
    // 2. The rows.
    if (!bars) {
        if (f.across) {
            const float xq = (f.xL + f.ch + 0.6f * sxr) * S;
            const int shift = f.j == 1 ? CageNumberShift(f, sxr, f.X + T(xq - Mm(5))) : 0;
            const int ex = f.X + T(xq - Mm(4)) - shift;
            // The last argument is the shelf's length with its sign: from 4 mm to 6 mm left of the
            // row's leader, so about -2 mm.
            LeaderCallout k(f.dc, ex, top - t1, f.X + T(xq - Mm(6)) - shift - ex);
            // One number has two leaders, one to the top row and one through the section to the
            // bottom row.
            k.From(f.X + T(xq), f.Dy(f.yT + f.cv));
            k.From(f.X + T(xq), f.Dy(f.yB - f.cv));
            k.Text(f.X + T(xq - Mm(5)) - shift, top - t1 - t1 / 4, "1");
            place(k);
        } else {
            const int yq = f.Y + T((f.yB - f.cv - syr / 2) * S + f.cy);
            LeaderCallout k(f.dc, X(f.xL, -3), yq - T(0.7 * t1), X(f.xL, -5) - X(f.xL, -3));
            k.From(X(f.xL + f.ch), yq);
            k.From(X(f.xR - f.ch), yq);
            k.Text(X(f.xL, -4), yq - t1, "1");
            place(k);
        }
    } else if (res.midCount != 0) {
        // Diameters are compared as whole numbers. Main bars of 25 with additional ones of 20
        // raise q to 2; equal diameters keep 1 for both.
        if (static_cast<int>(res.mainDiameter) != static_cast<int>(res.midDiameter)) ++q;
        for (int k = 1; k <= res.midCount; ++k) {
            if (f.across) {
                const float xk = f.xL + f.ch + k * sxr;
                single(f.Dx(xk + r), f.Dy(f.yT + f.cv + r), X(xk + r, -2), top - T(0.7 * t1),
                       X(xk, -2), top - T(0.8 * t1), Number(q));
                single(f.Dx(xk + r), f.Dy(f.yB - f.cv - r), X(xk, -2), bottom + T(0.5 * t1),
                       X(xk, -2), bottom + T(1.5 * t1), Number(q));
            } else {
                const int yk = f.Y + T((f.yB - f.cv - r - k * syr) * S + f.cy);
                single(f.Dx(f.xL + f.ch + r), yk, f.Dx(f.xL) - t1 / 2, yk - t1,
                       f.Dx(f.xL) - T(0.8 * t1), yk - t1, Number(q));
                single(f.Dx(f.xR - f.ch - r), yk, f.Dx(f.xR) + t1 / 2, yk - t1,
                       f.Dx(f.xR) + T(0.8 * t1), yk - t1, Number(q));
            }
        }
    }
    // 3. The starter bars of the rows (section 1).
    if (f.j == 1 && f.across) {
        // The shelf spans the first n - 1 bars, and the last bar's leader goes to its end as well.
        // With two bars the span is 0: no shelf is drawn and both leaders meet in one point.
        const float span = (f.n - 2) * sxr;
        const float c = f.xL + f.ch + r;
        const char* label = StarterLabel(f.dc, span, S);
        text(f.X + T((c + span / 2) * S) + t1, top - T(Mm(7)), label);
        text(f.X + T((c + span / 2) * S) + t1, bottom + T(Mm(6)) + t1, label);
        const int yt = top - T(Mm(6)), yb = bottom + T(Mm(6));
        if (span > 0.0001f) {
            f.Line(f.X + T(c * S) + t1, yt, f.X + T((c + span) * S) + t1, yt);
            f.Line(f.X + T(c * S) + t1, yb, f.X + T((c + span) * S) + t1, yb);
        }
        for (int i = 0; i <= f.n - 2; ++i) {
            // The shelf is shifted one text height to the right of the bars, so the leaders slant.
            // A starter dot lies between one and two dots from the cover, which puts its centre at
            // 1.5.
            const int x = f.X + T((c + i * sxr) * S) + t1;
            f.Line(x, yt, f.Dx(c + i * sxr), f.Dy(f.yT + f.cv + 1.5f * dot));
            f.Line(f.Dx(c + i * sxr), f.Dy(f.yB - f.cv - 1.5f * dot), x, yb);
        }
        const int xl = f.X + T((c + (f.n - 2) * sxr) * S) + t1;
        f.Line(xl, yt, f.Dx(f.xR - f.ch - r), f.Dy(f.yT + f.cv + 1.5f * dot));
        f.Line(f.Dx(f.xR - f.ch - r), f.Dy(f.yB - f.cv - 1.5f * dot), xl, yb);
    } else if (f.j == 1) {
        for (int i = 0; i < f.n; ++i) {
            // The centres of the starters as DrawBars sets them: below the bar for the top one,
            // above it for the others.
            const float yi =
                i == f.n - 1 ? f.yT + f.cv + 1.5f * dot : f.yB - f.cv - 1.5f * dot - i * syr;
            const int y = f.Y + T(yi * S + f.cy) + t1;
            f.Line(X(f.xL, -7), y, X(f.xL + f.ch), f.Dy(yi));
            f.Line(X(f.xR, 3), y, X(f.xR - f.ch), f.Dy(yi));
        }
        const int y1 = f.Y + T((f.yT + f.cv + 1.5f * dot) * S + f.cy) + t1;
        const int y2 = f.Y + T((f.yB - f.cv - 1.5f * dot) * S + f.cy) + t1;
        f.Line(X(f.xL, -7), y1, X(f.xL, -7), y2);
        f.Line(X(f.xR, 3), y1, X(f.xR, 3), y2);
    }
    // 4. Intermediate bars.
    if (res.sideCount != 0) {
        int qi = q;
        const int d1 = static_cast<int>(res.mainDiameter);
        const int d2 = static_cast<int>(res.midDiameter);
        const int d3 = static_cast<int>(res.sideDiameter);
        if (!bars) {
            // The intermediate bars of a flat cage take a new number whatever their diameter.
            qi = ++q;
        } else if (d3 == d1) {
            qi = 1;
        } else if (res.midCount != 0 && d3 == d2) {
            qi = q;
        } else {
            // Main 25, additional 20 and intermediate 20 bars share 2 for the last two kinds; an
            // intermediate 16 gives 3. The ties' numbers start after the last bar position, so
            // this rule and KolonLastBarPosition must agree.
            qi = ++q;
        }
        for (int k = 1; k <= f.m; ++k) {
            if (f.across) {
                const int yk = f.Y + T((f.yB - f.cv - r - k * syi) * S + f.cy);
                single(X(f.xL + f.ch), yk, f.Dx(f.xL) - t1 / 2, yk + t1 / 2,
                       f.Dx(f.xL) - T(0.8 * t1), yk + t1, Number(qi));
                single(X(f.xR - f.ch), yk, f.Dx(f.xR) + t1 / 2, yk + t1 / 2,
                       f.Dx(f.xR) + T(0.8 * t1), yk + t1, Number(qi));
                if (f.j == 1) {
                    const int zk = f.Y + T((f.yB - f.cv - 1.5f * dot - k * syi) * S + f.cy);
                    f.Line(X(f.xL + f.ch), zk, X(f.xL, -7), zk - t1 / 2);
                    f.Line(X(f.xR - f.ch), zk, X(f.xR, 5), zk - t1 / 2);
                }
            } else {
                const float xk = f.xL + f.ch + r + k * sxi;
                single(f.Dx(xk), f.Dy(f.yT + f.cv), X(xk) + t1, top - T(0.3 * t1),
                       X(xk) + T(1.3 * t1), top - T(0.5 * t1), Number(qi));
                single(f.Dx(xk), f.Dy(f.yB - f.cv), X(xk) + t1, bottom + T(0.4 * t1),
                       X(xk) + T(1.3 * t1), bottom + T(1.3 * t1), Number(qi));
            }
        }
        // 5. Their starter label (section 1, rows across).
        if (f.j == 1 && f.across) {
            // m bars span m - 1 spacings. A single bar gives 0: it has no shelf line, and the
            // short label is taken because the full one is wider than nothing.
            const float span = (f.m - 1) * syi;
            const float z1 = f.yB - f.cv - 1.5f * dot - syi;
            if (span > 0.0001f) {
                f.Line(X(f.xL, -7), f.Dy(z1) - t1 / 2, X(f.xL, -7), f.Dy(z1 - span) - t1 / 2);
                f.Line(X(f.xR, 5), f.Dy(z1) - t1 / 2, X(f.xR, 5), f.Dy(z1 - span) - t1 / 2);
            }
            FontScope turned(f.dc, T(0.9 * t1), 900);
            SetTextAnchor(f.dc, TextAnchor::BaselineCentre);
            const char* label = StarterLabel(f.dc, span, S);
            const int y = f.Y + T((z1 - span / 2) * S + f.cy) - t1 / 2;
            text(X(f.xL, -8), y, label);
            text(X(f.xR, 5) + t1, y, label);
        }
        if (!f.dc) gDraw.textAngle = 0;  // the unturned texts again
    }
    // 6. The next number: with flat cages the across bars take it.
    ++q;
    // The number is used up in sections 1 and 3 too, although its callout appears in section 2
    // alone. The connecting bars therefore keep one number from section to section.
    if (!bars && res.sideCount != 0) {
        if (f.j == 2) {
            if (f.across) {
                LeaderCallout c(f.dc, X(f.xR, -1), bottom + T(1.7 * t1), X(f.xR, 2) - X(f.xR, -1));
                // One number serves the cross bars of the m levels, with a leader to each.
                for (int k = 1; k <= f.m; ++k)
                    c.From(X(f.xR - f.ch - r - 0.8f * sxr), f.Dy(f.yB - f.cv - k * syi));
                c.Text(X(f.xR, 1), bottom + T(1.5 * t1), Number(q));
                place(c);
            } else {
                const int ys = f.Y + T((f.yT + f.cv + syr / 2) * S + f.cy);
                LeaderCallout c(f.dc, f.Dx(f.xL) - t1, ys, -t1);
                for (int k = 1; k <= f.m; ++k) c.From(X(f.xL + f.ch + k * sxi), ys + t1);
                c.Text(f.Dx(f.xL) - T(1.5 * t1), ys - T(0.3 * t1), Number(q));
                place(c);
            }
        }
        ++q;
    }
    // 7. Flat cages: the connecting bars and the tie pitch.
    if (!bars) {
        // Connecting bars between the outer ones exist from three bars a row. They are numbered in
        // section 2, while the pitch callout below, with the same number, is written in whichever
        // section is drawn, since the pitch belongs to the zone.
        if (f.j == 2 && f.n > 2) {
            if (f.across) {
                const int x0 = X(f.xR - f.ch - 0.6f * sxr);
                LeaderCallout c(f.dc, x0 + T(Mm(4)), top - t1, T(Mm(6)) - T(Mm(4)));
                for (int i = 1; i <= f.n - 2; ++i)
                    c.From(X(f.xL + f.ch + i * sxr), f.Dy(f.yT + f.cv + dot + syi / 2));
                c.Text(x0 + T(Mm(5)), top - T(1.25 * t1), Number(q));
                place(c);
            } else {
                const int ys = f.Y + T((f.yT + f.cv + syr / 2) * S + f.cy);
                LeaderCallout c(f.dc, f.Dx(f.xR) + t1, ys, t1);
                for (int i = 1; i <= f.n - 2; ++i)
                    c.From(X(f.xR - f.ch - dot - sxi / 2), f.Dy(f.yT + f.cv + dot + i * syr));
                c.Text(f.Dx(f.xR) + T(1.5 * t1), ys - T(0.3 * t1), Number(q));
                place(c);
            }
        }
        const std::string b = Pitch(res, f.j);
        const int wb = TextWidth(f.dc, b.c_str(), t1);
        if (f.across) {
            const int xp = X(f.xL, -4);
            // The shelf runs left from xp and is as long as the pitch text; the number above it
            // and the pitch under it are both centred on its middle.
            LeaderCallout c(f.dc, xp, top - T(1.5 * t1), -wb);
            c.From(X(f.xL + f.ch), f.Y + T((f.yT + syi / 2) * S + f.cy));
            c.Text(xp - wb / 2, top - T(1.75 * t1), Number(q));
            c.Text(xp - wb / 2, top - T(0.5 * t1), b);
            place(c);
        } else {
            // A third of one intermediate spacing past the centre of the left bar, so that the
            // leader meets the cage between two dots.
            const float a0 = (f.w * 0.001f - 2 * f.ch - dot) / (3 * (f.m + 1)) + f.ch + r;
            const int xp = X(f.xL + a0) - 2 * t1;
            LeaderCallout c(f.dc, xp, top - T(1.5 * t1), -wb);
            c.From(X(f.xL + a0), f.Dy(f.yT + f.cv));
            c.Text(xp - wb / 2, top - T(1.75 * t1), Number(q));
            c.Text(xp - wb / 2, top - T(0.5 * t1), b);
            place(c);
        }
    }
    // 8. Rows upright, section 1: the turned starter labels.
    if (!f.across && f.j == 1) {
        FontScope turned(f.dc, T(0.9 * t1), 900);
        SetTextAnchor(f.dc, TextAnchor::BaselineCentre);
        // Centred on the middle of the section, outside the upright line that gathers the
        // starters' leaders.
        text(X(f.xL, -8), f.Y + T(f.cy), Str(kStarterText));
        text(X(f.xR, 3) + t1, f.Y + T(f.cy), Str(kStarterText));
    }
}

void DrawTitle(Dc* dc, int x, int y, int j) {
    char title[32];
    std::snprintf(title, sizeof title, "%d - %d", j, j);
    UseLineStyle(dc,
                 LineStyle{&gDraw.pens.pen1, &gDraw.pens.pen1, gDraw.dxfWidths[2], LT_CONTINUOUS});
    SetDxfLayer(LAYER_TEXT);
    FontScope font(dc, gDraw.textH4, 0, 700);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    if (dc) dc->SetBkMode(TRANSPARENT);
    DrawTextAt(dc, x, y + T(1.5 * gDraw.textH1), title);
    // Clears the bold weight in the shared font record while the title's scope is still open.
    gDraw.font.lfWeight = 0;
}

}  // namespace

KolonSpacing KolonChainSpacing(float side, float cover, float mainDiameter, int gaps) {
    KolonSpacing s;
    // Without a gap there is nothing to divide by, and the default values are returned.
    if (gaps < 1) return s;
    const float p = (side - 2 * cover - mainDiameter) / gaps;
    // Truncation comes before the test. A side of 400 with covers of 30, a bar of 20 and four gaps
    // gives 80, uniform. A bar of 25 gives 78.75, so 78 is tested and fails: the spacing is
    // uneven, though it is printed as 80.
    s.uniform = static_cast<int>(p) % 5 == 0;
    s.printed = p;
    s.printed = RoundToStep(s.printed, kRoundNearest, 5.0f);
    return s;
}

std::vector<int> KolonLabelledGaps(int gaps, bool uniform) {
    std::vector<int> out;
    if (uniform) {
        for (int i = 0; i < gaps; ++i) out.push_back(i);
        return out;
    }
    // Uneven spacing leaves one gap without a value, so that the rounded figures do not claim to
    // add up. Four gaps yield 0, 1 and 3 with gap 2 blank; five yield 0, 1, 3 and 4.
    for (int i = 0; i < gaps / 2; ++i) out.push_back(i);
    int g = gaps;
    if (g > 1) {
        // An even count is lowered by one before halving, so the far half gets one label fewer
        // than the near half: for four gaps the loop adds 3 alone.
        if (g % 2 == 0) --g;
        const int k = g / 2;
        for (int i = k - 1; i >= 0; --i) out.push_back(gaps - 1 - i);
    }
    return out;
}

std::vector<int> KolonChainTicks(int gaps, bool uniform) {
    std::vector<int> ticks = KolonLabelledGaps(gaps, uniform);
    if (uniform) {
        ticks.push_back(gaps);
    } else {
        // gaps / 2 is where the unlabelled gap starts, which the labels do not supply. For four
        // gaps it adds 2 to 0, 1 and 3, and with the end 4 the ticks run from 0 to 4.
        ticks.push_back(gaps / 2);
        const int g = gaps % 2 == 0 ? gaps - 1 : gaps;
        if (gaps > 1 && g / 2 > 0) ticks.push_back(gaps);
    }
    // DrawSpacingChain walks the list as it stands, so it is put in order along the chain and a
    // position is kept once.
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    return ticks;
}

KolonTieNumbers KolonTiePositions(const COLUMNRES& res) {
    KolonTieNumbers t;
    int q = KolonLastBarPosition(res);
    // With a last bar position of 2 the perimeter tie becomes 3, and the kinds that are present
    // follow without gaps. A kind that is absent keeps its field's default.
    t.perimeter = ++q;
    if (res.innerTieCount != 0) t.diamond = ++q;
    if (res.crossTieCount != 0) t.links = ++q;
    // The same test decides in DrawTies whether open ties are drawn, so the two must change
    // together.
    if (res.uTieCount != 0 && res.sideCount > 1) t.open = ++q;
    return t;
}

void DrawKolonRazrezRect(Dc* dc, int x, int y, int band, float sx, float /*sy*/,
                         const COLUMNRES& res, int j) {
    Frame f{};
    f.dc = dc;
    f.X = x;
    f.Y = y;
    f.j = j;
    f.S = sx;
    // A column of 400 by 600 is drawn as it is and one of 600 by 400 is turned, so w is 400 in
    // both. Sides and covers have to be exchanged together.
    f.turned = res.hy < res.hx;
    f.w = f.turned ? res.hy : res.hx;
    f.h = f.turned ? res.hx : res.hy;
    f.cv = (f.turned ? res.cover2 : res.cover1) * 0.001f;
    f.ch = (f.turned ? res.cover1 : res.cover2) * 0.001f;
    f.xL = -f.w / 2 * 0.001f;
    f.xR = f.w / 2 * 0.001f;
    f.yT = -f.h / 2 * 0.001f;
    f.yB = f.h / 2 * 0.001f;
    // The dots are a sixteenth of the drawn width and not the bars' diameter: 25 mm for a side of
    // 400. Hooks, tails and spacings are derived from the dot too.
    f.dot = f.w * 0.001f * 0.0625f;
    f.r = f.dot / 2;
    // The centre lies two fifths down the band, which leaves the larger part below it for the
    // chains.
    f.cy = static_cast<float>((2 * band) / 5);
    f.px = IsDisplayDc(dc) ? 1 : 3;
    // mainAlongY refers to the column's own axes, so its meaning on paper flips when the section
    // is turned.
    f.across = res.mainAlongY == (f.turned ? 1 : 0);
    f.n = res.mainCount + res.midCount;
    f.m = res.sideCount + res.side2Count;
    if (f.n < 2) return;  // a row holds at least its two corner bars
    // The division by n - 1 is why a row of fewer than two bars must have returned by now. A side
    // of 400 with covers of 30, a dot of 25 and four bars gives 315 / 3 = 105 mm.
    const float rowW = (f.w * 0.001f - 2 * f.ch - f.dot) / (f.n - 1);
    const float rowH = (f.h * 0.001f - 2 * f.cv - f.dot) / (f.n - 1);
    const float midW = (f.w * 0.001f - 2 * f.ch - f.dot) / (f.m + 1);
    const float midH = (f.h * 0.001f - 2 * f.cv - f.dot) / (f.m + 1);
    f.sx = f.across ? rowW : midW;
    f.sy = f.across ? midH : rowH;
    // The faces in device units, taken through Dy, so Y, S and cy have to be set before.
    f.top = f.Dy(f.yT);
    f.bottom = f.Dy(f.yB);
    // Title and outline.
    DrawTitle(dc, x, y, j);
    SetDxfLayer(LAYER_BETON);
    f.Line(f.Dx(f.xL), f.top, f.Dx(f.xR), f.top);
    f.Line(f.Dx(f.xR), f.top, f.Dx(f.xR), f.bottom);
    f.Line(f.Dx(f.xR), f.bottom, f.Dx(f.xL), f.bottom);
    f.Line(f.Dx(f.xL), f.bottom, f.Dx(f.xL), f.top);
    // Bars.
    if (dc) dc->SelectBrush(gDraw.pens.brushColor);
    UseLineStyle(dc, ThickLine());
    FontScope font(dc, gDraw.textH1, 0, 0);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    SetDxfLayer(LAYER_KARKAS);
    DrawBars(f, res);
    // Transverse bars.
    if (gKolonOptionFlag == 0) {
        DrawCageBars(f, res);
    } else {
        DrawTies(f, res);
    }
    // Chains.
    SetDxfLayer(LAYER_DIMENSION);
    UseLineStyle(dc, ThinLine());
    // Section 2 shows the bar spacings; a side without a spacing chain is dimensioned as in
    // sections 1 and 3, so that every section gives its sizes.
    ChainSides spaced;
    // In the other sections both flags stay false, so both pairs of cover and overall chains are
    // drawn.
    if (j == 2) spaced = DrawSpacingChains(f, res);
    if (!spaced.below) DrawCoverChainsBelow(f);
    if (!spaced.right) DrawCoverChainsRight(f);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    DrawCallouts(f, res);
}

void DrawKolonRazrezRound(Dc* dc, int x, int y, int band, float sx, float /*sy*/,
                          const COLUMNRES& res, int j) {
    const float S = sx;
    const int t1 = gDraw.textH1;
    const float cy = static_cast<float>((2 * band) / 5);
    const float R0 = res.hx * 0.001f / 2;
    const float dot = res.hx * 0.001f * 0.0625f;
    const float r = dot / 2;
    const float c = res.cover1 * 0.001f;
    // The circle through the bar centres. A diameter of 400 with a cover of 30 has a dot of 25 and
    // Rb 157.5 mm; half a dot more gives 170, the inner edge of the cover, where the hoop runs.
    const float Rb = (res.hx * 0.001f - 2 * c - dot) / 2;
    const int px = IsDisplayDc(dc) ? 1 : 3;
    const int n = res.mainCount;
    const float step = res.pitchX;     // radians
    const float stepDeg = res.pitchY;  // degrees
    const float ox = static_cast<float>(x), oy = y + cy;
    auto P = [&](float rho, double phi) {
        // rho is in device units and phi in radians, counter-clockwise from the right; the sine is
        // subtracted because y runs down.
        return Vec{static_cast<float>(ox + rho * std::cos(phi)),
                   static_cast<float>(oy - rho * std::sin(phi))};
    };
    auto line = [&](Vec a, Vec b) { DrawLine(dc, T(a.x), T(a.y), T(b.x), T(b.y)); };
    const double top = kPi / 2;
    DrawTitle(dc, x, y, j);
    SetDxfLayer(LAYER_BETON);
    DrawCircle(dc, ox, oy, 0, 360, R0 * S);
    // Bars, doubled in section 1.
    SetDxfLayer(LAYER_KARKAS);
    if (dc) dc->SelectBrush(gDraw.pens.brushColor);
    UseLineStyle(dc, ThickLine());
    const float half = dot * S / 2;
    for (int i = 0; i < n; ++i) {
        // Bar 0 stands at the top and the index runs clockwise. In section 1 the second dot lies
        // one dot nearer the centre on the same ray.
        const double phi = top - i * step;
        for (int k = 0; k < (j == 1 ? 2 : 1); ++k) {
            const Vec p = P((Rb - k * dot) * S, phi);
            DrawEllipseBox(dc, T(p.x - half), T(p.y - half), T(p.x + half), T(p.y + half));
        }
    }
    // The hoop and its laps.
    DrawArc(dc, ox, oy, 0, 360, (Rb + r) * S + px);
    if (gKolonOptionFlag != 0 || res.tieDiameter < 10.0f) {
        // The hoop's ends hook around bars k and k + 2, near the bottom, with one bar between
        // them. Eight bars at 45 degrees give bar 4 at the bottom and bar 6 at the left.
        const int k = n / 2;
        const float bk = k * stepDeg, bk2 = (k + 2) * stepDeg;
        const Vec pk = P(Rb * S, top - k * step);
        // The turn leads from the outer side of bar k to its inner side, around the side away from
        // bar k + 1, and the tail of 10 degrees runs back toward that bar. The end at bar k + 2
        // mirrors this.
        DrawArc(dc, pk.x, pk.y, 90 - bk, 270 - bk, r * S + px);
        DrawArc(dc, ox, oy, 80 - bk, 90 - bk, (Rb - r) * S - px);
        const Vec pk2 = P(Rb * S, top - (k + 2) * step);
        DrawArc(dc, pk2.x, pk2.y, 270 - bk2, 90 - bk2, r * S + px);
        DrawArc(dc, ox, oy, 90 - bk2, 100 - bk2, (Rb - r) * S - px);
    }
    // Centre lines.
    SetDxfLayer(LAYER_DIMENSION);
    UseLineStyle(dc, LineStyle{&gDraw.pens.penDashDot, &gDraw.pens.penDashDot, gDraw.dxfWidths[3],
                               LT_CENTER});
    const float R = R0 * S;
    DrawLine(dc, T(ox - R - Mm(10)), y + T(cy), T(ox + R + Mm(10)), y + T(cy));
    DrawLine(dc, x, T(oy - R - Mm(10)), x, T(oy + R + Mm(5)));
    line(Vec{ox, oy}, P(Mm(10) + R, top - step));
    // With eight bars two steps are 90 degrees, and the ray would repeat the horizontal centre
    // line.
    if (n > 8) line(Vec{ox, oy}, P(Mm(10) + R, top - 2 * step));
    // The angle between neighbouring bars.
    UseLineStyle(dc, ThinLine());
    const float r8 = Mm(8) + R;
    // Arcs are drawn counter-clockwise while the bars are numbered clockwise, so this one starts
    // at bar 2 and ends at bar 1.
    DrawArc(dc, ox, oy, 90 - 2 * stepDeg, 90 - stepDeg, r8);
    const float u = gDraw.unitsPerMm;
    for (int end = 1; end <= 2; ++end) {
        const double phi = top - end * step;
        const double q = phi - kPi / 4;
        const float sy = end == 1 ? 1.0f : -1.0f;
        const Vec a = P(r8, phi);
        const Vec out = P(r8 + u, phi) + Vec{static_cast<float>(u * std::cos(q)),
                                             static_cast<float>(sy * u * std::sin(q))};
        const Vec in = P(r8 - u, phi) - Vec{static_cast<float>(u * std::cos(q)),
                                            static_cast<float>(sy * u * std::sin(q))};
        line(a, out);
        line(a, in);
    }
    SetDxfLayer(LAYER_DIMENSION);
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g\xB0", static_cast<double>(stepDeg));
        const int angle = T(15 * stepDeg) + 2250;
        FontScope font(dc, t1, angle);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        const Vec p = P(Mm(9) + R, top - 1.5 * step);
        DrawTextAt(dc, T(p.x), T(p.y), text);
    }
    FontScope font(dc, t1);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    // A callout on a leader into the ring at phi, its texts over and under a shelf running left
    // from the leader's outer end; placed there or with that end moved around it.
    auto callout = [&](double phi, const char* first, const char* second, float toRadius,
                       float outMm) {
        // The lower text, where there is one, sets the length of the shelf; the upper one is
        // centred over it.
        const int wt = TextWidth(dc, second ? second : first, t1);
        const Vec p = P(Mm(outMm) + R, phi);
        const Vec in = P(toRadius, phi);
        LeaderCallout c(dc, T(p.x), T(p.y), -wt);
        c.From(T(in.x), T(in.y));
        c.Text(T(p.x) - wt / 2, T(p.y) - t1 / 4, first);
        if (second) c.Text(T(p.x) - wt / 2, T(p.y) - t1 / 4 + t1, second);
        c.Place(AroundMoves(std::max(1, t1 / 2), 3));
    };
    // Cover.
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(res.cover1));
        const double phi = top + step / 2;
        callout(phi, text, nullptr, (R0 - c) * S - Mm(3), 5);
        // Slanted strokes mark the ends of the cover: one on the concrete's outline, the other at
        // the radius at which the hoop was drawn, px included.
        for (float rho : {R, (R0 - c) * S + px}) {
            const Vec p = P(rho, phi);
            const Vec a = P(rho + u, phi) + Vec{static_cast<float>(u * std::cos(phi + kPi / 4)),
                                                static_cast<float>(u * std::sin(phi + kPi / 4))};
            const Vec b =
                P(rho - u, phi) + Vec{static_cast<float>(u * std::cos(phi - 3 * kPi / 4)),
                                      static_cast<float>(u * std::sin(phi - 3 * kPi / 4))};
            (void)p;
            line(a, b);
        }
    }
    // Callouts.
    if (gKolonOptionFlag == 0) {
        // One and a half steps point between two bars, so the leader does not end on a dot.
        callout(top + 1.5 * step, "1", nullptr, (R0 - c) * S, 5);
    } else {
        char count[32];
        std::snprintf(count, sizeof count, Str(kCountText), n);
        callout(top + 2 * step, "1", count, (R0 - c) * S, 5);
        const double ph = top - 2.5 * step;
        const std::string b = Pitch(res, j);
        const int wb = TextWidth(dc, b.c_str(), t1);
        const int tx = T(ox + std::cos(ph) * (Mm(5) + R)) + wb / 2;
        const int ty = T(oy - std::sin(ph) * (Mm(2) + R)) - t1 / 4;
        // The hoop's number over its shelf and the pitch under it; the shelf runs from the
        // leader's outer end under both texts (on the hoop itself it would strike the number).
        const Vec out = P(Mm(2) + R, ph);
        const Vec to = P((R0 - c) * S, ph);
        // The shelf reaches from the leader's outer end to the far edge of the pitch text, whose
        // middle is tx.
        LeaderCallout hoop(dc, T(out.x), T(out.y), tx + wb / 2 - T(out.x));
        hoop.From(T(to.x), T(to.y));
        hoop.Text(tx, ty, "2");
        hoop.Text(tx, ty + t1, b);
        hoop.Place(AroundMoves(std::max(1, t1 / 2), 3));
    }
    // Starter bars (section 1).
    if (j == 1) {
        const double phs = top + 3 * step;
        const char* label = Str(kStarterText);
        const int wt = TextWidth(dc, label, t1);
        // The height of the label is taken from the ring of starter bars, whose centres lie 1.5
        // dots inside the cover, while its x stands 5 mm outside the outline.
        const float rho = (R0 - c - 1.5f * dot) * S + Mm(2);
        const float lx = static_cast<float>(ox + std::cos(phs) * (Mm(5) + R));
        float ly = static_cast<float>(oy - std::sin(phs) * rho);
        char count[32];
        std::snprintf(count, sizeof count, Str(kCountText), n);
        // The label and its count go down, with their leader's start, from under the texts of
        // callout 1 that they would meet (both stand left of the section, a bar spacing apart).
        {
            const bool bars = gKolonOptionFlag != 0;
            // Repeats the angle and radius of callout 1: 2 steps with separate bars, 1.5 with flat
            // cages. A change there has to be made here as well, or the collision is missed.
            const Vec pc = P(Mm(5) + R, top + (bars ? 2.0 : 1.5) * step);
            const int wc = TextWidth(dc, bars ? count : "1", t1);
            const int h = DrawnTextHeight(dc);
            const int calloutBottom = T(pc.y) - t1 / 4 + (bars ? t1 : 0);
            const int calloutTop = T(pc.y) - t1 / 4 - h;
            const int labelTop = T(ly) - t1 / 4 - h;
            const int labelBottom = T(ly) - t1 / 4 + t1;
            // Both texts extend to the left of their points, so their ranges end at pc.x and lx
            // and start one text width before.
            const bool sidesMeet = T(pc.x) - wc < T(lx) && T(lx) - wt < T(pc.x);
            const bool levelsMeet = calloutTop < labelBottom && labelTop < calloutBottom + t1 / 4;
            // A callout ending at 110, a label top at 95 and a text height of 20 move ly by 110 +
            // 5 - 95 = 20, which puts the label's top at 115. The leader and shelf below use the
            // moved value.
            if (sidesMeet && levelsMeet)
                ly += static_cast<float>(calloutBottom + t1 / 4 - labelTop);
        }
        DrawTextAt(dc, T(lx) - wt / 2, T(ly) - t1 / 4, label);
        DrawTextAt(dc, T(lx) - wt / 2, T(ly) - t1 / 4 + t1, count);
        line(Vec{lx, ly}, P((R0 - c - 1.5f * dot) * S, phs));
        DrawLine(dc, T(lx) - wt, T(ly), T(lx), T(ly));
    }
    // Diameter, in every section: each gives the column's size.
    {
        const float e = gFormat == 2 ? Mm(15) : Mm(10);
        const int yb = y + T(R + cy);
        DrawLine(dc, x + T(-R), yb, x + T(-R), yb + T(Mm(1.5) + e));
        DrawLine(dc, x + T(R), yb, x + T(R), yb + T(Mm(1.5) + e));
        // The same diameter is passed in metres as the length and in millimetres as the printed
        // value; the tick at R closes the segment.
        DrawDimH(dc, x, y, -R, R + cy + e, res.hx * 0.001f, res.hx, S, DIM_TEXT_CENTRED, 1);
        DrawDimH(dc, x, y, R, R + cy + e, 0, 0, S, DIM_TICK_ONLY, 0);
    }
}
