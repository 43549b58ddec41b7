// The cross-sections of a beam span.
#include "documents/beam_sections/sections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/rounding.h"
#include "documents/beam_sections/beam_fields.h"
#include "documents/beam_sections/elevation_dims.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "platform/string_table.h"
#include "records/design_input.h"

namespace {

// The room (mm) a section's title keeps from every other text: more than the cut mark's
// number beside it needs not to read as part of the title.
constexpr double kTitleGap = 1.6;

int PenAllowance(Dc* dc) { return IsDisplayDc(dc) ? 1 : 3; }
float Mm(float mm) { return mm * gDraw.unitsPerMm; }

// The segment of a dimension, its value moved beside it when it does not fit.
void DimH(Dc* dc, const SectionFrame& f, float s, float v, float L, float value, int16_t fallback) {
    if (DrawDimH(dc, f.x0, f.y0, s, v, L, value, f.sx, DIM_TEXT_CENTRED, 0) != 0 && fallback >= 0)
        DrawDimH(dc, f.x0, f.y0, s, v, L, value, f.sx, fallback, 1);
}
void DimV(Dc* dc, const SectionFrame& f, float s, float v, float L, float value, int16_t fallback) {
    if (DrawDimV(dc, f.x0, f.y0, s, v, L, value, f.sy, DIM_TEXT_CENTRED, 0) != 0 && fallback >= 0)
        DrawDimV(dc, f.x0, f.y0, s, v, L, value, f.sy, fallback, 1);
}
void TickH(Dc* dc, const SectionFrame& f, float s, float v) {
    DrawDimH(dc, f.x0, f.y0, s, v, 0, 0, f.sx, DIM_TICK_ONLY, 1);
}
void TickV(Dc* dc, const SectionFrame& f, float s, float v) {
    DrawDimV(dc, f.x0, f.y0, s, v, 0, 0, f.sy, DIM_TICK_ONLY, 1);
}

// A vertical extension line at x (device) from y1 to y2, and a horizontal one.
void ExtV(Dc* dc, int x, int y1, int y2) { DrawLine(dc, x, y1, x, y2); }
void ExtH(Dc* dc, int y, int x1, int x2) { DrawLine(dc, x1, y, x2, y); }

// Vertical texts for the depth dimensions.
class VerticalText {
public:
    explicit VerticalText(Dc* dc) : dc_(dc) {
        if (dc_) {
            font_.emplace(dc_, static_cast<int>(0.9 * gDraw.textH1), 900);
            dc_->SetTextAlign(TA_CENTER | TA_BASELINE);
        } else {
            gDraw.textAlign = DXF_ALIGN_CENTER;
            gDraw.textAngle = 90;
        }
    }

private:
    Dc* dc_;
    std::optional<FontScope> font_;
};

struct Bars {
    Dc* dc;
    const SectionFrame& f;
    int p;
    // A dot over its box, shifted by (dx, dy) device units.
    void Dot(float x1, float x2, float y1, float y2, int dx, int dy) const {
        DrawEllipseBox(dc, f.X(x1) + dx, f.Y(y1) + dy, f.X(x2) + dx, f.Y(y2) + dy);
    }
    void Line(float x1, float y1, float x2, float y2) const {
        DrawLineThick(dc, f.X(x1), f.Y(y1), f.X(x2), f.Y(y2));
    }
};

void UseBarPen(Dc* dc) {
    if (!dc) {
        SetDxfWidth(gDraw.dxfWidths[5]);
        return;
    }
    dc->SelectPen(IsDisplayDc(dc) ? gDraw.pens.pen2 : gDraw.pens.pen6);
}

void UseDashedPen(Dc* dc) {
    if (!dc) {
        gDraw.lineType = LT_DASHED;
        return;
    }
    dc->SelectPen(IsDisplayDc(dc) ? gDraw.pens.penDot : gDraw.pens.penDash);
}

// The U-shaped mesh: open toward the slab, e inside the faces.
void DrawMesh(const SectionTwin& twin, Dc* dc, const SectionFrame& f, float e) {
    UseDashedPen(dc);
    const int T1 = gDraw.textH1;
    const float H = f.H;
    const auto line = [&](int x1, int y1, int x2, int y2) { DrawLine(dc, x1, y1, x2, y2); };
    if (!twin.up) {
        if (f.tL > 0.0001f) {
            line(f.X(f.XL) - T1, f.Y(f.tL - e), f.X(f.XL + e), f.Y(f.tL - e));
            line(f.X(f.XL + e), f.Y(f.tL - e), f.X(f.XL + e), f.Y(H - e));
        } else {
            line(f.X(f.XL + e), f.Y(0), f.X(f.XL + e), f.Y(H - e));
        }
        line(f.X(f.XL + e), f.Y(H - e), f.X(f.XR - e), f.Y(H - e));
        if (f.tR > 0.0001f) {
            line(f.X(f.XR) + T1, f.Y(f.tR - e), f.X(f.XR - e), f.Y(f.tR - e));
            line(f.X(f.XR - e), f.Y(f.tR - e), f.X(f.XR - e), f.Y(H - e));
        } else {
            line(f.X(f.XR - e), f.Y(0), f.X(f.XR - e), f.Y(H - e));
        }
        return;
    }
    if (f.tL > 0.0001f) {
        line(f.X(f.XL) - T1, f.Y(H - f.tL + e), f.X(f.XL + e), f.Y(H - f.tL + e));
        line(f.X(f.XL + e), f.Y(H - f.tL + e), f.X(f.XL + e), f.Y(e));
    } else {
        line(f.X(f.XL + e), f.Y(H), f.X(f.XL + e), f.Y(e));
    }
    line(f.X(f.XL + e), f.Y(e), f.X(f.XR - e), f.Y(e));
    if (f.tR > 0.0001f) {
        line(f.X(f.XR) + T1, f.Y(H - f.tR + e), f.X(f.XR - e), f.Y(H - f.tR + e));
        line(f.X(f.XR - e), f.Y(H - f.tR + e), f.X(f.XR - e), f.Y(e));
    } else {
        line(f.X(f.XR - e), f.Y(H), f.X(f.XR - e), f.Y(e));
    }
}

// Where the stirrups of a kind-0 section run: the outer edges A and Z of the outer cages' dots,
// the cage pitch q, the dot size t and the levels of the top and the bottom row (m).
struct StirrupRows {
    float A, Z, q, t, top, bottom;
};

// The stirrup form of the bars across a kind-0 section: closed stirrups round the span bars, one
// round all of them or, with four cages or more, one at each side, each hooked at its top outer
// bar; no uprights and no ties.
void DrawStirrups(Dc* dc, const SectionFrame& f, int p, const StirrupRows& r, int n) {
    const float t = r.t, top = r.top, bottom = r.bottom;
    const float radius = t / 2 * f.sx + p;
    // An arc round the bar centred at (X, Y), shifted by dx and dy pen allowances.
    const auto arc = [&](float X, float Y, int dx, int dy, float from, float to) {
        DrawArc(dc, f.x0 + f.cx + X * f.sx + dx * p, f.y0 + f.ytop + Y * f.sy + dy * p, from, to,
                radius);
    };
    const auto leg = [&](float X) {
        DrawLineThick(dc, f.X(X), f.Y(top + t / 2) + p, f.X(X), f.Y(bottom - t / 2) - p);
    };
    // The hook round the top bar whose outer edge is E; `side` is 1 at the left, -1 at the right.
    const auto hook = [&](float E, int side) {
        const float Xc = E + side * t / 2;
        arc(Xc, top + t / 2, side, 1, 0, 180);
        if (side > 0) {
            arc(Xc, top + t / 2, side, 1, 90, 270);
        } else {
            arc(Xc, top + t / 2, side, 1, 270, 90);
        }
        const int xv = f.X(E + side * t) + side * 2 * p;
        DrawLineThick(dc, xv, f.Y(top + t / 2) + p, xv, f.Y(top + 2 * t));
        const int yh = f.Y(top + t) + 2 * p;
        DrawLineThick(dc, f.X(Xc) + side * p, yh, f.X(E + side * 2 * t), yh);
    };
    const int xa = f.X(r.A + t / 2) + p, xz = f.X(r.Z - t / 2) - p;
    DrawLineThick(dc, xa, f.Y(top), xz, f.Y(top));
    DrawLineThick(dc, xa, f.Y(bottom), xz, f.Y(bottom));
    leg(r.A);
    leg(r.Z);
    hook(r.A, 1);
    arc(r.A + t / 2, bottom - t / 2, 1, -1, 180, 270);
    arc(r.Z - t / 2, bottom - t / 2, -1, -1, 270, 360);
    if (n < 4) {
        // One stirrup round all the bars.
        arc(r.Z - t / 2, top + t / 2, -1, 1, 0, 90);
        return;
    }
    // Two stirrups, one at each side.
    leg(r.A + r.q);
    leg(r.Z - r.q + t / 2);
    arc(r.A + r.q + t / 2, top + t / 2, 1, 1, 90, 180);
    arc(r.A + r.q + t / 2, bottom - t / 2, 1, -1, 180, 270);
    arc(r.Z - r.q, top + t / 2, -1, 1, 0, 90);
    arc(r.Z - r.q, bottom - t / 2, -1, -1, 270, 360);
    hook(r.Z, -1);
}

// True when the section draws a second cage spacing chain over its top face: at a support
// (place 0 or 2) with more than four cages.
bool HasTopSpacingChain(int k, int N) { return (k == 0 || k == 2) && N > 4; }

// The title's baseline kept over the texts of the cage spacing chain above the top face, which
// stands d1 over the face with its values over the line: at the title's own gap, or at the
// cell's top when the section stands close to it, the two texts would run into one
// ("80 1 1 80"). The title then stands over the chain, above the cell's top if need be (over a
// support section the elevation leaves that place free).
int ClearOfTopChain(int ty, int y, const SectionFrame& f, int k, int N) {
    if (!HasTopSpacingChain(k, N)) return ty;
    const float d1 = Mm(gFormat == 2 ? 15.0f : 10.0f);
    const int clear = y + static_cast<int>(f.ytop - d1 - gDraw.textH1 - Mm(2.5f));
    return std::min(ty, clear);
}

// The title centred at cx on baseline ty, placed clear of what the sheet holds once the
// elevation's cut marks are placed: a mark's number beside it would read as a third number of
// the title ("2 - 2 2"), so it keeps more room from texts than a label's usual. Where something
// stands there it is lowered a quarter of a text height at a time, by one text height at most and
// staying one over the section's top face (and over its spacing chain there); then moved to
// either side of the section's middle, by half its width at a time, at each of those heights.
void PlaceTitle(Dc* dc, const char* title, int cx, int ty, int y, const SectionFrame& f, int k,
                int N) {
    const int T1 = gDraw.textH1;
    const int limit =
        ClearOfTopChain(std::min(ty + T1, y + static_cast<int>(f.ytop) - T1), y, f, k, N);
    LabelRequest r;
    r.texts = {title};
    r.height = gDraw.textH4;
    r.layer = LAYER_TEXT;
    r.order = LabelOrder::Mark;
    r.textGap = kTitleGap;
    std::vector<int> heights = {ty};
    const int step = std::max(1, T1 / 4);
    for (int at = ty + step; at <= limit; at += step) heights.push_back(at);
    for (const int at : heights) r.spots.push_back(TextSpot(cx, at, TextAnchor::BaselineCentre));
    const int half = std::max(1, LabelTextWidth(dc, title) / 2);
    for (const int at : heights)
        for (const int m : {1, 2, 3})
            for (const int side : {-1, 1})
                r.spots.push_back(TextSpot(cx + side * m * half, at, TextAnchor::BaselineCentre));
    PlaceLabel(dc, r);
}

void DrawTitle(Dc* dc, int x, int y, int w, const SectionFrame& f, float gap, int number, int k,
               int N) {
    SetDxfLayer(LAYER_TEXT);
    char title[32];
    std::snprintf(title, sizeof title, "%d - %d", number, number);
    const int T1 = gDraw.textH1;
    const float ytop = f.ytop;
    const bool nearTop = !(2.0f * T1 < ytop - gap - T1);
    const int ty =
        ClearOfTopChain(nearTop ? y + T1 : y + static_cast<int>(ytop - gap - T1), y, f, k, N);
    PlaceTitle(dc, title, x + w / 2, ty, y, f, k, N);
}

// The lowest chain under a section, the overall width at mid-span, stands d1 + d2 below the
// bottom face and its extension lines 1.5 mm further. A section centred in a low cell (the lower
// half of an A4 span sheet, over the title block) would push them out of the cell: it is raised
// just enough to keep them in, when the section and its chains fit in the cell at all.
void KeepChainsInCell(SectionFrame& f, int h) {
    const float room = Mm(gFormat == 2 ? 15.0f : 10.0f) + Mm(8.0f) + Mm(1.5f);
    const float limit = static_cast<float>(h) - f.H * f.sy - room;
    if (f.ytop > limit && limit >= 0) f.ytop = limit;
}

SectionFrame FrameOf(int x, int y, float sx, float sy, const BEAMSPAN& span) {
    SectionFrame f;
    f.x0 = x;
    f.y0 = y;
    f.sx = sx;
    f.sy = sy;
    const float b = RecordField<float>(span, 14) / 1000;
    f.H = RecordField<float>(span, 10) / 1000;
    f.XL = -b / 2;
    f.XR = b / 2;
    f.tL = RecordField<float>(span, 54) / 1000;
    f.tR = RecordField<float>(span, 50) / 1000;
    return f;
}

void SetUpSection(Dc* dc) {
    if (!dc) {
        gDraw.lineType = LT_CONTINUOUS;
        SetDxfWidth(gDraw.dxfWidths[2]);
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    } else {
        dc->SelectPen(gDraw.pens.pen1);
    }
}

// A text's width with one more character: measured on a device, by the rule in DXF.
int LabelWidth(Dc* dc, const std::string& text, int height) {
    return dc ? TextWidth(dc, (text + "0").c_str(), height) : TextWidth(dc, text.c_str(), height);
}

std::string Number(int16_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%hd", value);
    return text;
}

// The pen and DXF settings of the section callouts, on the layer of the cage marks.
void CalloutSetUp(Dc* dc) {
    SetDxfLayer(LAYER_KARKAS_T);
    if (!dc) {
        gDraw.lineType = LT_CONTINUOUS;
        SetDxfWidth(gDraw.dxfWidths[3]);
        gDraw.textAngle = 0;
    } else {
        dc->SelectPen(gDraw.pens.pen1);
    }
}

// A callout of a section, on its leaders from the bars it names: placed at its rule's shape or
// with its end moved up or down the section's side, half a text height at a time, or further out
// from it on the side `outward` (-1 left, 1 right).
class SectionCallout : public LeaderCallout {
public:
    using LeaderCallout::LeaderCallout;
    void Place(int outward) const {
        LeaderCallout::Place(
            SideMoves(outward, std::max(1, gDraw.textH1 / 2), 4, gDraw.textH1));
    }
};

// The label of the bottom bars, the diameter sign and "%g %s" (diameter, class), on a shelf whose
// right end is (px, py) and which runs the label's width to the left, with leaders from `bars`.
void BottomBarLabel(Dc* dc, const BEAMSPAN& span, int px, int py, const std::vector<POINT>& bars) {
    const int T1 = gDraw.textH1;
    char label[64];
    std::snprintf(label, sizeof label, "%g %.9s", static_cast<double>(RecordField<float>(span, 70)),
                  reinterpret_cast<const char*>(&span) + 74);
    int ws;
    if (dc) {
        FontScope symbol(dc, static_cast<int>(0.9 * T1), 0, -1, true);
        ws = dc->GetTextExtentPoint32(DiameterSignText(dc), 1).cx;
    } else {
        ws = static_cast<int>(0.6 * T1);
    }
    const int W = TextWidth(dc, label, T1) + ws;
    SectionCallout c(dc, px, py, -W);
    for (const POINT& b : bars) c.From(b.x, b.y);
    c.Sign(px - W, py - T1 / 4, static_cast<int>(0.9 * T1));
    c.Text(px - W + ws, py - T1 / 4, label, TextAnchor::BaselineLeft);
    c.Place(-1);
}

void DrawOtherKindMarks(Dc* dc, const SectionFrame& f, int k, const BEAMSPAN& span,
                        const BEAMSUPPORT& SA, const BEAMSUPPORT& SB, float t, float q2) {
    CalloutSetUp(dc);
    const int T1 = gDraw.textH1;
    FontScope font(dc, T1);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    const float H = f.H, b = f.XR - f.XL;
    const int n = RecordField<int16_t>(span, 66);
    const int v = RecordField<int16_t>(span, 87);
    const int mm2 = static_cast<int>(Mm(2.0f)), mm4 = static_cast<int>(Mm(4.0f));
    const auto from = [&](SectionCallout& c, float X, float Y) { c.From(f.X(X), f.Y(Y)); };
    const float qSpan = n > 1 ? (b - 5.5f * t) / (n - 1) : 0;
    const int xr = f.X(f.XR), xl = f.X(f.XL);
    // 5.1 The span cage mark.
    if ((k == 0 || k == 1) && (v == 0 || n > 2)) {
        const int y = f.Y(0.6f * H);
        SectionCallout c(dc, xr + T1, y - T1, mm2);
        c.Text(xr + T1 + mm4, static_cast<int>(y - 0.7f * T1),
               Number(RecordField<int16_t>(span, 240)));
        const int m1 = v == 0 ? n : n - 2;
        if (m1 == 1) {
            from(c, -t / 2, 0.6f * H);
        } else if (k == 1) {
            const float o = v == 0 ? 0 : qSpan;
            for (int i = 0; i < m1; ++i) from(c, f.XL + 2.25f * t + o + i * qSpan, 0.6f * H);
        } else {
            const int cagesA = RecordField<int16_t>(SA, 190);
            const int m = n + cagesA;
            const float q = m > 1 ? (b - 5.5f * t) / (m - 1) : 0;
            if (v == 0) {
                from(c, f.XL + 2.25f * t, 0.6f * H);
                from(c, f.XR - 2.25f * t, 0.6f * H);
            }
            for (int i = 0; i <= n - 3; ++i)
                from(c, f.XL + 2.25f * t + (cagesA / 2 + 1 + i) * q, 0.6f * H);
        }
        c.Place(1);
    }
    // 5.2 The outer cages with the intermediate bars.
    if ((k == 0 || k == 1) && v > 0) {
        const int y = f.Y(0.6f * H);
        SectionCallout c(dc, xr + T1, y + 2 * T1, mm2);
        c.Text(xr + T1 + mm4, static_cast<int>(y + 2.3f * T1),
               Number(RecordField<int16_t>(span, 244)));
        for (float X : {f.XL + 2.25f * t, f.XR - 2.25f * t})
            c.From(f.X(X), static_cast<int>(y + 1.5f * T1));
        c.Place(1);
    }
    if (k == 1 && v > 0) {
        // 5.3 The ties.
        const std::string pitch = Str(11537);
        const int w5 = LabelWidth(dc, pitch, T1);
        const int px = xl - T1, py = f.Y(4 * t + q2 / 2);
        SectionCallout c(dc, px, py, -w5);
        for (int j = 1; j <= v; ++j) from(c, -0.2f * b, 4 * t + j * q2);
        c.Text(px - w5 / 2, py - T1 / 4, Number(RecordField<int16_t>(span, 270)));
        c.Text(px - w5 / 2, py + T1, pitch);
        c.Place(-1);
    }
    if (k == 1) {
        // 5.4 The bottom bars: the diameter and the class.
        const int px = xl - T1, py = f.Y(H) + 2 * T1;
        std::vector<POINT> bars;
        const auto bar = [&](float X, float Y) { bars.push_back(POINT{f.X(X), f.Y(Y)}); };
        if (n <= 1) {
            bar(-t / 2, H - 2.75f * t);
        } else {
            for (int i = 0; i < n - 1; ++i) bar(f.XL + 2.75f * t + i * qSpan, H - 2.75f * t);
            bar(f.XR - 2.75f * t, H - 2.75f * t);
        }
        BottomBarLabel(dc, span, px, py, bars);
    }
    if (k == 1 && n > 1) {
        // 5.5 The connecting bars and their spacing.
        char pitch[32];
        std::snprintf(pitch, sizeof pitch, Str(11068),
                      static_cast<double>(RecordField<float>(span, 262)));
        const int ws = LabelWidth(dc, pitch, T1);
        const int ly = static_cast<int>(f.Y(0) - 1.5f * T1);
        SectionCallout c(dc, xl, ly, -ws);
        c.Text(xl - ws / 2, static_cast<int>(f.Y(0) - 1.75f * T1),
               Number(RecordField<int16_t>(span, 252)));
        c.Text(xl - ws / 2, static_cast<int>(f.Y(0) - 0.5f * T1), pitch);
        from(c, f.XL + b / 3, 4 * t);
        c.Place(-1);
    }
    // 5.6 The support cage mark.
    const BEAMSUPPORT* S = k == 0 && RecordField<int16_t>(SA, 190) > 0   ? &SA
                           : k == 2 && RecordField<int16_t>(SB, 190) > 0 ? &SB
                                                                         : nullptr;
    if (S) {
        const int s = RecordField<int16_t>(*S, 190);
        const int m = n + s;
        const float q = m > 1 ? (b - 5.5f * t) / (m - 1) : 0;
        const float Yl = 0.2f * H + 4 * t;
        const bool onLeft =
            RecordField<float>(span, 54) < 0.0001f && RecordField<float>(span, 50) > 0;
        const int y = f.Y(Yl);
        const int inner = onLeft ? xl - T1 : xr + T1;
        const int dir = onLeft ? -1 : 1;
        SectionCallout c(dc, inner, y - T1, dir * mm2);
        c.Text(inner + dir * mm4, static_cast<int>(y - 0.7f * T1),
               Number(RecordField<int16_t>(*S, 204)));
        for (int j = 1; j <= s / 2; ++j) {
            from(c, f.XL + 2.25f * t + j * q, Yl);
            from(c, f.XR - 3.25f * t - j * q, Yl);
        }
        if (s % 2 != 0) from(c, 0, Yl);
        c.Place(dir);
    }
}

// The callouts of a kind-0 section: the span cages, the outer cages, the support cages, the joint
// bars, the bottom bars, the connecting bars, the ties and the mesh, by place.
struct KindZeroGeometry {
    float t, d, a, s, q, A, Z, g, e;
    int n, v, p;
};

void DrawKindZeroMarks(const SectionTwin& twin, Dc* dc, const SectionFrame& f, int k,
                       const BEAMSPAN& span, const BEAMSUPPORT& SA, const BEAMSUPPORT& SB,
                       const KindZeroGeometry& G) {
    CalloutSetUp(dc);
    const int T1 = gDraw.textH1;
    FontScope font(dc, T1);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    const float H = f.H, b = f.XR - f.XL;
    const int xl = f.X(f.XL), xr = f.X(f.XR);
    const int Yt = f.y0 + static_cast<int>(f.ytop);
    const auto from = [&](SectionCallout& c, float X, float Y) { c.From(f.X(X), f.Y(Y)); };
    const auto xAt = [&](float X, float k1) {
        return f.x0 + static_cast<int>(f.cx + X * f.sx + k1 * T1);
    };
    // 2. The span cages, at places 0 and 1.
    if (k == 0 || k == 1) {
        if (G.v == 0 || G.n > 2) {
            const int y = f.Y(0.5f * H) - T1;
            SectionCallout c(dc, xr + T1, y, T1);
            c.Text(xAt(f.XR, 1.5f), y - T1 / 4, Number(RecordField<int16_t>(span, 240)));
            const int covered = G.v == 0 ? G.n : G.n - 2;
            if (covered == 1) {
                from(c, G.v == 0 ? 0 : -G.t / 2, 0.5f * H);
            } else {
                const int first = G.v == 0 ? 0 : 1;
                for (int i = first; i < first + covered - 1; ++i) from(c, G.A + i * G.q, 0.5f * H);
                from(c, G.v == 0 ? G.Z : G.Z - G.q, 0.5f * H);
            }
            c.Place(1);
        }
        if (G.v > 0) {
            const int y = f.Y(0.7f * H) - T1;
            SectionCallout c(dc, xr + T1, y, T1);
            c.Text(xAt(f.XR, 1.5f), y - T1 / 4, Number(RecordField<int16_t>(span, 244)));
            from(c, G.A, 0.7f * H);
            from(c, G.Z, 0.7f * H);
            c.Place(1);
        }
    }
    // The support cages of the place's support.
    const auto cages = [&](const BEAMSUPPORT& S, float firstX, float firstY, float secondY,
                           bool secondBelow) {
        if (RecordField<int16_t>(S, 92) > 0) {
            SectionCallout c(dc, xl - T1, Yt - T1, -T1);
            c.Text(xAt(f.XL, -1.5f), Yt - T1 - T1 / 4, Number(RecordField<int16_t>(S, 204)));
            from(c, firstX, firstY);
            c.Place(-1);
        }
        if (RecordField<int16_t>(S, 94) > 0) {
            const int x = secondBelow ? xr + T1 : xr;
            const int y = secondBelow ? Yt + T1 : Yt - T1;
            SectionCallout c(dc, x, y, T1);
            c.Text(secondBelow ? xAt(f.XR, 1.5f) : xAt(f.XR, 0.5f), y - T1 / 4,
                   Number(RecordField<int16_t>(S, 208)));
            from(c, f.XR - G.t, secondY);
            c.Place(1);
        }
    };
    // The joint bars of the place's support; `farEdge` takes the dots' far edges unshifted.
    const auto joints = [&](const BEAMSUPPORT& S, bool farEdge) {
        if (RecordField<float>(S, 58) <= 0) return;
        SetDxfLayer(LAYER_DETAIL_T);
        const int y = f.Y(0.7f * H);
        SectionCallout c(dc, xl - T1, y, -T1);
        c.Text(xAt(f.XL, -1.5f), y - T1 / 4, Number(RecordField<int16_t>(S, 212)));
        const int yDot = f.Y(H - G.a - G.t - G.s / 2) + G.p;
        const int shift = farEdge || twin.up ? 0 : G.p;
        if (G.n <= 1) {
            c.From(f.X(-G.t), yDot);
        } else {
            for (int i = 0; i < G.n - 1; ++i) {
                const float X = farEdge ? G.A + G.t + i * G.q : G.A + G.t / 2 + i * G.q;
                c.From(f.X(X) + shift, yDot);
            }
            c.From(f.X(farEdge ? G.Z - G.t : G.Z - G.t / 2) - shift, yDot);
        }
        c.Place(-1);
        SetDxfLayer(LAYER_KARKAS_T);
    };
    if (k == 0) {
        // 3. The left support.
        cages(SA, f.XL + G.t, 0.4f * G.d, 0.4f * G.d + 2.7f * G.t, false);
        joints(SA, false);
    }
    if (k == 1) {
        // 4. The left support's cages when the section shows them.
        if (RecordField<float>(SB, 100) < 0.0001f && RecordField<int16_t>(SB, 4) != 3 &&
            RecordField<int16_t>(SB, 6) != 2 && RecordField<int16_t>(SB, 8) != 2) {
            cages(SA, f.XL + 1.5f * (G.a - G.t), 0.4f * G.d, 0.4f * G.d + 2.7f * G.t, true);
        }
        // 5.1 The bottom bars.
        const int px = xl - T1, py = f.Y(H) + 2 * T1;
        const float yc = H - G.a - G.t / 2;
        std::vector<POINT> bars;
        if (G.n <= 1) {
            bars.push_back(POINT{f.X(-G.t / 2) - G.p, f.Y(yc)});
        } else {
            for (int i = 0; i < G.n - 1; ++i)
                bars.push_back(POINT{f.X(G.A + G.t / 2 + i * G.q), f.Y(yc)});
            bars.push_back(POINT{f.X(G.Z - G.t / 2), f.Y(yc)});
        }
        BottomBarLabel(dc, span, px, py, bars);
        // 5.2 The connecting bars.
        if (G.n > 1) {
            char pitch[32];
            std::snprintf(pitch, sizeof pitch, Str(11068),
                          static_cast<double>(RecordField<float>(span, 262)));
            const int wsp = LabelWidth(dc, pitch, T1);
            const int ly = f.y0 + static_cast<int>(f.ytop - 1.5f * T1);
            SectionCallout c(dc, xl, ly, -wsp);
            c.Text(xl - wsp / 2, f.y0 + static_cast<int>(f.ytop - 1.75f * T1),
                   Number(RecordField<int16_t>(span, 252)));
            c.Text(xl - wsp / 2, f.y0 + static_cast<int>(f.ytop - 0.5f * T1), pitch);
            from(c, f.XL + b / 3, G.d);
            c.Place(-1);
        }
        // 5.3 The ties.
        if (G.v > 0) {
            const int y = f.Y(G.d + G.g / 2);
            SectionCallout c(dc, xl - T1, y, -3 * T1);
            for (int j = 1; j <= G.v; ++j) from(c, 0, G.d + j * G.g);
            c.Text(xAt(f.XL, -2.5f), y - T1 / 4, Number(RecordField<int16_t>(span, 270)));
            c.Text(xAt(f.XL, -2.5f), y + T1, Str(11537));
            c.Place(-1);
        }
    }
    if (k == 2) {
        // 6. The right support.
        cages(SB, f.XL + G.t, G.d / 3, G.d / 3 + 2.5f * G.t, false);
        joints(SB, true);
    }
    // 7. The mesh's position.
    if (RecordField<int32_t>(span, 296) == 1 && k == 1) {
        SetDxfLayer(LAYER_SETKA_T);
        const float level = twin.up ? 0.3f * H : 0.7f * H;
        const int y = f.Y(level);
        SectionCallout c(dc, xl - T1, y, -T1);
        c.Text(xAt(f.XL, -1.5f), y - T1 / 4, Number(RecordField<int16_t>(span, 248)));
        c.From(f.X(f.XL + G.e), y + T1 / 2);
        c.Place(-1);
    }
}

void DrawKindZero(const SectionTwin& twin, Dc* dc, int k, int x, int y, int w, int h, float sx,
                  float sy, const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& SA,
                  const BEAMSUPPORT& SB, int number) {
    SectionFrame f = FrameOf(x, y, sx, sy, span);
    const float b = f.XR - f.XL, H = f.H;
    const float a = RecordField<float>(span, 58) / 1000, a2 = RecordField<float>(span, 62) / 1000;
    const float t = b / 16;
    const float d = TopBarDepth(H, a, a2);
    const float r105 = RecordField<float>(span, 105) / 1000;
    const float s = r105 < 0.00001f ? 3 * t : r105;
    const float e = RecordField<float>(span, 10) >= 250 ? 0.02f : 0.015f;
    if (twin.up) {
        f.cx = static_cast<float>(w / 2);
        f.ytop = static_cast<float>(h / 5);
    } else {
        f.cx = w * 0.5f;
        f.ytop = h * 0.5f - H * sx * 0.5f;
    }
    KeepChainsInCell(f, h);
    const int p = PenAllowance(dc);
    const bool hooks = std::strncmp(reinterpret_cast<const char*>(&span) + 74, "A-I", 4) == 0;
    const int n = RecordField<int16_t>(span, 66);
    // 1. Set-up and title.
    SetUpSection(dc);
    {
        FontScope font(dc, gDraw.textH4);
        SetDxfLayer(LAYER_TEXT);
        char title[32];
        std::snprintf(title, sizeof title, "%d - %d", number, number);
        const int T1 = gDraw.textH1;
        int ty;
        if (twin.up) {
            // Five text heights over the top face, or one under the cell's top when the face
            // stands within seven of it.
            ty = 2.0f * T1 >= f.ytop - 5.0f * T1 ? y + T1 : y + static_cast<int>(f.ytop) - 5 * T1;
        } else {
            const float G = Mm(gFormat == 2 ? 15.0f : 10.0f);
            ty = 2.0f * T1 >= f.ytop - 5.0f * T1 ? y + T1 : y + static_cast<int>(f.ytop - G - T1);
        }
        ty = ClearOfTopChain(ty, y, f, k, n);
        PlaceTitle(dc, title, x + w / 2, ty, y, f, k, n);
    }
    // 2. Outline and dimensions.
    DrawBalkaRazrezOutline(twin, dc, f, beam, span, SA, SB, a, d, t, k, n);
    // 3. Span cages.
    SetDxfLayer(LAYER_KARKAS);
    if (dc) dc->SelectBrush(gDraw.pens.brushColor);
    SetUpSection(dc);
    const Bars bars{dc, f, p};
    const int topBars = RecordField<int16_t>(span, 81), bottomBars = RecordField<int16_t>(span, 68);
    const int v = RecordField<int16_t>(span, 87);
    const float A = f.XL + 1.5f * a, Zr = f.XR - 1.5f * a;
    const float q = n >= 2 ? (b - 3 * a - t) / (n - 1) : 0;
    std::vector<float> left;
    if (n == 1) {
        left.push_back(-t);
    } else {
        for (int i = 0; i < n; ++i) left.push_back(A + i * q);
    }
    const auto dx = [&](int i) { return (n == 1 || i == n - 1) ? -p : p; };
    for (int i = 0; i < n && n >= 1; ++i) {
        for (int j = 0; j < topBars; ++j)
            bars.Dot(left[i], left[i] + t, d + j * s, d + t + j * s, dx(i), p);
        for (int j = 0; j < bottomBars; ++j)
            bars.Dot(left[i], left[i] + t, H - a - t - j * s, H - a - j * s, dx(i), -p);
        const bool outer = n >= 2 && (i == 0 || i == n - 1);
        if (outer && v > 0) {
            const float g = (H - a - d - t) / (v + 1);
            for (int j = 1; j <= v; ++j)
                bars.Dot(left[i], left[i] + t, d + j * g, d + t + j * g, dx(i), p);
        }
    }
    // 4. Joint bars at the supports.
    const bool place0 = k == 0, place2 = k == 2;
    if ((place0 && RecordField<float>(SA, 58) > 0.00001f) ||
        (place2 && RecordField<float>(SB, 58) > 0.00001f)) {
        SetDxfLayer(LAYER_DETAIL);
        for (int i = 0; i < n; ++i)
            bars.Dot(left[i], left[i] + t, H - a - t - s / 2, H - a - s / 2, dx(i), -p);
    }
    // 5. Bar lines.
    UseBarPen(dc);
    SetDxfLayer(LAYER_KARKAS);
    const float u = a / 2;
    const bool R = (place0 && RecordField<int16_t>(SA, 94) > 0) ||
                   (place2 && RecordField<int16_t>(SB, 94) > 0);
    if (n == 1) {
        bars.Line(0, R ? d - u / 2 : d - u, 0, R ? H - a + u / 2 : H - a + u);
    } else if (n >= 2 && !twin.up && gBalkaBarsFlag != 0 &&
               RecordField<int16_t>(span, offsetof(BEAMSPAN, linkCount)) == 0) {
        // 7. The stirrup form, where the design joined the cages by no connecting bars: the
        // section shows the products the span lists (flat cages and their connecting bars
        // whatever the beam option, which changes only the areas the spans are designed for).
        DrawStirrups(dc, f, p, StirrupRows{A, Zr, q, t, d, H - a}, n);
    } else if (n >= 2) {
        // 6. The flat-cage form: uprights and connecting bars.
        for (int i = 0; i < n; ++i) {
            const bool outer = i == 0 || i == n - 1;
            const float x0 = outer ? (i == 0 ? A : Zr) : A + i * q;
            const float yEnd = R && !outer ? H - a + u / 2 : H - a + u;
            bars.Line(x0, R ? d - u / 2 : d - u, x0, yEnd);
        }
        const float radius = t / 2 * f.sx + p;
        const auto across = [&](float yRow, bool top, float diameter) {
            if (diameter < 10) {
                const int yc = f.Y(yRow + (top ? t / 2 : -t / 2)) + (top ? p : -p);
                DrawLineThick(dc, f.X(A + t / 2) + p, f.Y(yRow), f.X(Zr - t / 2) - p, f.Y(yRow));
                DrawArc(dc, static_cast<float>(f.X(A + t / 2) + p), static_cast<float>(yc), 90, 270,
                        radius);
                DrawArc(dc, static_cast<float>(f.X(Zr - t / 2) - p), static_cast<float>(yc), 270,
                        90, radius);
                const int yt = f.Y(yRow + (top ? t : -t)) + (top ? 2 * p : -2 * p);
                DrawLineThick(dc, f.X(A + t / 2) + p, yt, f.X(A + 2 * t), yt);
                DrawLineThick(dc, f.X(Zr - t / 2) - p, yt, f.X(Zr - 2 * t), yt);
            } else {
                bars.Line(A - u, yRow, Zr + u, yRow);
            }
        };
        across(d, true, RecordField<float>(span, 113));
        across(H - a, false, RecordField<float>(span, 113));
        if (v > 0) {
            const float g = (H - a - d - t) / (v + 1);
            for (int j = 1; j <= v; ++j) across(d + j * g, true, RecordField<float>(span, 276));
        }
    }
    // 8. Support cages.
    const BEAMSUPPORT* S = nullptr;
    if (k == 0 && RecordField<int16_t>(SA, 92) > 0) S = &SA;
    if (k == 1 && RecordField<int16_t>(SA, 92) > 0 && RecordField<float>(SB, 100) < 0.0001f)
        S = &SA;
    if (k == 2 && RecordField<int16_t>(SB, 92) > 0) S = &SB;
    if (S) {
        const float L = RecordField<float>(*S, 148) / 1000;
        const int bars1 = RecordField<int16_t>(*S, 92), bars2 = RecordField<int16_t>(*S, 94);
        const float Y1 = d / 3;
        UseBarPen(dc);
        DrawLineThick(dc, f.X(f.XL + t), f.Y(Y1), f.X(f.XR - 2 * t) + p, f.Y(Y1));
        DrawLineThick(dc, f.X(f.XL + t), f.Y(Y1), f.X(f.XL + t), f.Y(Y1 + L));
        DrawLineThick(dc, f.X(f.XR - 2 * t) + p, f.Y(Y1), f.X(f.XR - 2 * t) + p, f.Y(Y1 + L));
        const auto legHooks = [&](float y0, float xa, float xb, float ta, float tb) {
            if (!hooks) return;
            DrawArc(dc, static_cast<float>(f.X(xa)), static_cast<float>(f.Y(y0 + L)), 180, 360,
                    t * f.sx);
            DrawArc(dc, static_cast<float>(f.X(xb)), static_cast<float>(f.Y(y0 + L)), 180, 360,
                    t * f.sx);
            bars.Line(ta, y0 + L, ta, y0 + L - 2 * t);
            bars.Line(tb, y0 + L, tb, y0 + L - 2 * t);
        };
        legHooks(Y1, f.XL + 2 * t, f.XR - 3 * t, f.XL + 3 * t, f.XR - 4 * t);
        const float q1 = bars1 > 1 ? (b - 6 * t) / (bars1 - 1) : 0;
        for (int i = 0; i < bars1; ++i)
            bars.Dot(f.XL + 2 * t + i * q1, f.XL + 3 * t + i * q1, Y1, Y1 + t, 0, p);
        if (bars2 > 0) {
            const float Y2 = (k == 2 ? 0.4f * d : d / 3) + 2.5f * t;
            bars.Line(f.XL + 2 * t, Y2, f.XR - t, Y2);
            bars.Line(f.XL + 2 * t, Y2, f.XL + 2 * t, Y2 + L);
            bars.Line(f.XR - t, Y2, f.XR - t, Y2 + L);
            legHooks(Y2, f.XL + 3 * t, f.XR - 2 * t, f.XL + 4 * t, f.XR - 3 * t);
            const float q2 = bars2 > 1 ? (b - 6 * t) / (bars2 - 1) : 0;
            for (int i = 0; i < bars2; ++i)
                bars.Dot(f.XL + 3 * t + i * q2, f.XL + 4 * t + i * q2, Y2 - t, Y2, 0, -p);
        }
    }
    // 9. The callouts.
    const float gTie = v > 0 ? (H - a - d - t) / (v + 1) : 0;
    DrawKindZeroMarks(twin, dc, f, k, span, SA, SB,
                      KindZeroGeometry{t, d, a, s, q, A, Zr, gTie, e, n, v, p});
    // 10. The U-shaped mesh.
    if (RecordField<int32_t>(span, 296) == 1) {
        SetDxfLayer(LAYER_SETKA_T);
        if (!dc) SetDxfWidth(gDraw.dxfWidths[3]);
        DrawMesh(twin, dc, f, e);
    }
}

void DrawOtherKind(const SectionTwin& twin, Dc* dc, int k, int x, int y, int w, int h, float sx,
                   float sy, const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& SA,
                   const BEAMSUPPORT& SB, int number) {
    SectionFrame f = FrameOf(x, y, sx, sy, span);
    const float b = f.XR - f.XL, H = f.H;
    const float t = b / 16;
    const float r105 = RecordField<float>(span, 105) / 1000;
    const float r = r105 > 0.00001f ? r105 : 0;
    f.cx = static_cast<float>(w / 2);
    f.ytop = static_cast<float>(h / 2) - H * sy / 2;
    if (gFormat == 1 && gDoc.portrait == 1) f.ytop -= 1.5f * gDraw.textH1;
    KeepChainsInCell(f, h);
    const float e = RecordField<float>(span, 10) >= 250 ? 0.02f : 0.015f;
    const int p = PenAllowance(dc);
    const int n = RecordField<int16_t>(span, 66);
    const int cagesA = RecordField<int16_t>(SA, 190), cagesB = RecordField<int16_t>(SB, 190);
    const bool rightHasCage = RecordField<float>(SB, 100) >= 0.0001f;
    int N = n;
    if (k == 0) N = n + cagesA;
    if (k == 2) N = n + cagesB;
    // 1. Title.
    SetUpSection(dc);
    {
        FontScope font(dc, gDraw.textH4);
        const float g = Mm(gFormat == 2 ? 20.0f : 10.0f);
        DrawTitle(dc, x, y, w, f, g, number, k, N);
    }
    // 2. Outline and dimensions.
    if (k == 1 && !rightHasCage) N = n + cagesA;
    DrawBalkaRazrezOutline(twin, dc, f, beam, span, SA, SB, 1.5f * t, 2 * t, t, k, N);
    // 3. Cages.
    SetDxfLayer(LAYER_KARKAS);
    UseBarPen(dc);
    if (dc) dc->SelectBrush(gDraw.pens.brushColor);
    const Bars bars{dc, f, p};
    const int topBars = RecordField<int16_t>(span, 81), bottomBars = RecordField<int16_t>(span, 68);
    const int v = RecordField<int16_t>(span, 87);
    const bool any = n + cagesA > 1 || n + cagesB > 1;
    if (any) {
        int m = n;
        if (k == 0) m = n + cagesA;
        if (k == 1) m = !rightHasCage && RecordField<int16_t>(SB, 4) != 3 ? n + cagesA : n;
        if (k == 2) m = n + cagesB;
        std::vector<float> edges(static_cast<std::size_t>(m > 0 ? m : 0));
        SpreadCages(b, t, m, edges.data());
        for (int i = 0; i < m; ++i) {
            const bool centred = m == 1;
            const int dx = centred || i == m - 1 ? -p : p;
            const float x1 = edges[static_cast<std::size_t>(i)];
            // A single cage on the centre line carries its dots and upright like any other.
            bars.Dot(x1, x1 + t, H - 3.25f * t, H - 2.25f * t, dx, -p);
            bars.Dot(x1, x1 + t, 4 * t, 5 * t, dx, p);
            const float xu = centred ? 0.0f : (i == m - 1 ? f.XR - 2.25f * t : x1);
            bars.Line(xu, 3.25f * t, xu, H - 1.5f * t);
        }
        // 3.3 The second row of the support cages.
        const int s = k == 0 ? cagesA : k == 2 ? cagesB : 0;
        const int bars92 = k == 0   ? RecordField<int16_t>(SA, 92)
                           : k == 2 ? RecordField<int16_t>(SB, 92)
                                    : 0;
        if (s != 0 && bars92 == 2 && m > 1) {
            const float q = (b - 5.5f * t) / (m - 1);
            for (int j = 1; j <= s / 2; ++j) {
                bars.Dot(f.XL + 2.25f * t + j * q, f.XL + 3.25f * t + j * q, 4 * t + 0.04f,
                         5 * t + 0.04f, p, p);
                bars.Dot(f.XR - 3.25f * t - j * q, f.XR - 2.25f * t - j * q, 4 * t + 0.04f,
                         5 * t + 0.04f, p, p);
            }
            if (s % 2 != 0) bars.Dot(-t / 2, t / 2, 4 * t + 0.04f, 5 * t + 0.04f, p, p);
        }
    }
    // 3.4 Second rows of the span cages.
    if (any && r > 0.0001f && n >= 1) {
        std::vector<float> edges(static_cast<std::size_t>(n));
        SpreadCages(b, t, n, edges.data());
        for (int i = 0; i < n; ++i) {
            const float x1 = edges[static_cast<std::size_t>(i)];
            const int dx = n == 1 || i == n - 1 ? -p : p;
            if (topBars == 2) bars.Dot(x1, x1 + t, 4 * t + r, 5 * t + r, dx, p);
            if (bottomBars == 2) bars.Dot(x1, x1 + t, H - 3.25f * t - r, H - 2.25f * t - r, dx, -p);
        }
    }
    // 3.5 Intermediate bars on the side faces.
    const float q2 = (H - 7.25f * t) / (v + 1);
    for (int j = 1; j <= v; ++j) {
        bars.Dot(f.XL + 2.25f * t, f.XL + 3.25f * t, 4 * t + j * q2, 5 * t + j * q2, p, p);
        bars.Dot(f.XR - 3.25f * t, f.XR - 2.25f * t, 4 * t + j * q2, 5 * t + j * q2, -p, p);
    }
    // 4. Connecting bars and ties.
    if (n > 1) {
        const float radius = t / 2 * f.sx + p;
        const auto across = [&](float yRow, float centreY, float tailY, bool top, float diameter) {
            if (diameter < 10) {
                DrawLineThick(dc, f.X(f.XL + 2.75f * t) + p, f.Y(yRow), f.X(f.XR - 2.75f * t) - p,
                              f.Y(yRow));
                const int yc = f.Y(centreY) + (top ? p : -p);
                DrawArc(dc, static_cast<float>(f.X(f.XL + 2.75f * t) + p), static_cast<float>(yc),
                        90, 270, radius);
                DrawArc(dc, static_cast<float>(f.X(f.XR - 2.75f * t) - p), static_cast<float>(yc),
                        270, 90, radius);
                const int yt = f.Y(tailY) + (top ? 2 * p : -2 * p);
                DrawLineThick(dc, f.X(f.XL + 2.75f * t) + p, yt, f.X(f.XL + 4.25f * t), yt);
                DrawLineThick(dc, f.X(f.XR - 2.75f * t) - p, yt, f.X(f.XR - 4.25f * t), yt);
            } else {
                bars.Line(f.XL + 1.5f * t, yRow, f.XR - 1.5f * t, yRow);
            }
        };
        const float dw = RecordField<float>(span, 113);
        across(4 * t, 4.5f * t, 5 * t, true, dw);
        across(H - 2.25f * t, H - 2.75f * t, H - 3.25f * t, false, dw);
        for (int j = 1; j <= v; ++j)
            across(4 * t + j * q2, 4.5f * t + j * q2, 5 * t + j * q2, true,
                   RecordField<float>(span, 276));
    }
    // 5. The marks of the cages, the ties, the bottom bars and the connecting bars.
    DrawOtherKindMarks(dc, f, k, span, SA, SB, t, q2);
    // 6. The mesh.
    if (RecordField<int32_t>(span, 296) == 1) {
        SetDxfLayer(twin.up ? LAYER_SETKA_T : LAYER_SETKA);
        if (!dc) SetDxfWidth(gDraw.dxfWidths[3]);
        if (dc) dc->SelectPen(gDraw.pens.pen1);
        char mark[16];
        std::snprintf(mark, sizeof mark, "%hd", RecordField<int16_t>(span, 248));
        const float level = twin.up ? 0.3f * H : 0.7f * H;
        const int T1 = gDraw.textH1;
        if (k == 1) {
            FontScope font(dc, T1);
            DrawAnchoredText(dc, static_cast<int>(f.X(f.XL) - 1.5f * T1), f.Y(level) - T1 / 4, mark,
                             TextAnchor::BaselineCentre);
            DrawLine(dc, f.X(f.XL) - T1, f.Y(level), f.X(f.XL + e), f.Y(level) + T1 / 2);
            DrawLine(dc, f.X(f.XL) - 2 * T1, f.Y(level), f.X(f.XL) - T1, f.Y(level));
        }
        DrawMesh(twin, dc, f, e);
    }
}

}  // namespace

void SpreadCages(float b, float t, int m, float* edges) {
    if (m <= 0) return;
    if (m == 1) {
        edges[0] = -t / 2;
        return;
    }
    const float q = (b - 5.5f * t) / (m - 1);
    for (int i = 0; i < m - 1; ++i) edges[i] = -b / 2 + 2.25f * t + i * q;
    edges[m - 1] = b / 2 - 3.25f * t;
}

void DrawBalkaRazrezOutline(const SectionTwin& twin, Dc* dc, const SectionFrame& f,
                            const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& left,
                            const BEAMSUPPORT& right, float a, float c, float t, int k, int N) {
    const int p = PenAllowance(dc);
    const int T1 = gDraw.textH1;
    // 1. Set-up.
    SetUpSection(dc);
    std::optional<FontScope> font;
    font.emplace(dc, T1);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    const float H = f.H;
    const float slabR = RecordField<float>(span, 50), slabL = RecordField<float>(span, 54);
    // 2. The outline and the slab stubs.
    SetDxfLayer(LAYER_BETON);
    const auto line = [&](float x1, float y1, float x2, float y2) {
        DrawLine(dc, f.X(x1), f.Y(y1), f.X(x2), f.Y(y2));
    };
    line(f.XL, 0, f.XR, 0);
    if (twin.up) {
        line(f.XL, 0, f.XL, H - f.tL);
        line(f.XR, 0, f.XR, H - f.tR);
    } else {
        line(f.XL, f.tL, f.XL, H);
        line(f.XR, f.tR, f.XR, H);
    }
    line(f.XL, H, f.XR, H);
    const auto stub = [&](float face, int dir, float th) {
        const int x1 = f.X(face), x2 = x1 + dir * T1;
        const float y1 = twin.up ? H - th : 0, y2 = twin.up ? H : th;
        DrawLine(dc, x1, f.Y(y1), x2, f.Y(y1));
        DrawLine(dc, x1, f.Y(y2), x2, f.Y(y2));
        DrawBreakV(dc, x2, f.Y(y1), static_cast<int>(th * f.sy));
    };
    if (slabL > 0.0001f) stub(f.XL, -1, f.tL);
    if (slabR > 0.0001f) stub(f.XR, 1, f.tR);
    // 3. Dimensions.
    SetDxfLayer(LAYER_DIMENSION);
    const float d1 = Mm(gFormat == 2 ? 15.0f : 10.0f), d2 = Mm(8.0f);
    const float ext = Mm(4.0f), over = Mm(1.5f);
    const auto sx = [&](float X) { return f.cx + X * f.sx; };  // offset of X from x0
    const auto sy = [&](float Y) { return f.ytop + Y * f.sy; };
    const int yH = f.Y(H), y0 = f.Y(0);
    const float b = RecordField<float>(span, 14), aCover = RecordField<float>(span, 58);
    if ((k == 0 || k == 2) && N > 2) {
        // 3.1 The cage spacing chain (and over the top face the second, see HasTopSpacingChain).
        float s = (b - 2 * aCover) / (N - 1);
        s = RoundToStep(s, kRoundDown, 5);
        const float L = (f.XR - f.XL - 3 * a - t) / (N - 1);
        const auto C = [&](int i) { return f.XL + 1.5f * a + t / 2 + i * L; };
        const float v = sy(H) + d1;
        DimH(dc, f, sx(C(0)) + p, v, L, s, DIM_TEXT_BEFORE);
        ExtV(dc, f.X(C(0)) + p, static_cast<int>(yH + ext), static_cast<int>(yH + d1 + over));
        if (N > 3) {
            TickH(dc, f, sx(C(1)) + p, v);
            ExtV(dc, f.X(C(1)) + p, static_cast<int>(yH + ext), static_cast<int>(yH + d1 + over));
        }
        DimH(dc, f, sx(C(N - 2)) - p, v, L, s, DIM_TEXT_AFTER);
        TickH(dc, f, sx(C(N - 1)) - p, v);
        ExtV(dc, f.X(C(N - 2)) - p, static_cast<int>(yH + ext), static_cast<int>(yH + d1 + over));
        ExtV(dc, f.X(C(N - 1)) - p, static_cast<int>(yH + ext), static_cast<int>(yH + d1 + over));
        if (HasTopSpacingChain(k, N)) {
            const float va = sy(0) - d1;
            DimH(dc, f, sx(C(1)) + p, va, L, s, DIM_TEXT_BEFORE);
            ExtV(dc, f.X(C(1)) + p, static_cast<int>(y0 - ext), static_cast<int>(y0 - d1 - over));
            if (N > 5) {
                TickH(dc, f, sx(C(2)), va);
                ExtV(dc, f.X(C(2)), static_cast<int>(y0 - ext), static_cast<int>(y0 - d1 - over));
            }
            DimH(dc, f, sx(C(N - 3)) + p, va, L, s, DIM_TEXT_AFTER);
            TickH(dc, f, sx(C(N - 2)), va);
            ExtV(dc, f.X(C(N - 3)) + p, static_cast<int>(y0 - ext),
                 static_cast<int>(y0 - d1 - over));
            ExtV(dc, f.X(C(N - 2)) + p, static_cast<int>(y0 - ext),
                 static_cast<int>(y0 - d1 - over));
        }
    }
    const auto slabDim = [&](float face, int dir, float th, float thMm, float offset,
                             int16_t fallback) {
        font.reset();
        VerticalText vertical(dc);
        const int xf = f.X(face);
        const float from = twin.up ? H : th, to = twin.up ? H - th : 0;
        const int xe1 = xf + dir * static_cast<int>(T1 + ext);
        const int xe2 = xf + dir * static_cast<int>(T1 + offset + over);
        ExtH(dc, f.Y(from == 0 ? 0 : from), xe1, xe2);
        ExtH(dc, f.Y(to), xe1, xe2);
        const float xs = static_cast<float>(xf - f.x0) + dir * (T1 + offset);
        DimV(dc, f, xs, sy(from), th, thMm, fallback);
        TickV(dc, f, xs, sy(to));
    };
    if (k == 0 && slabL < 0.0001f && slabR > 0) slabDim(f.XR, 1, f.tR, slabR, d1, DIM_TEXT_AFTER);
    if (k == 1) {
        // 3.3 The overall width, the covers and the depths at mid-span.
        const float vw = sy(H) + d1 + d2;
        ExtV(dc, f.X(f.XL), static_cast<int>(yH + ext), static_cast<int>(yH + d1 + d2 + over));
        ExtV(dc, f.X(f.XR), static_cast<int>(yH + ext), static_cast<int>(yH + d1 + d2 + over));
        DrawDimH(dc, f.x0, f.y0, sx(f.XL), vw, 2 * f.XR, b, f.sx, DIM_TEXT_CENTRED, 0);
        TickH(dc, f, sx(f.XR), vw);
        const float v = sy(H) + d1;
        const float cover1 = RecordField<float>(beam, 20), cover2 = RecordField<float>(beam, 24);
        if (RecordField<int16_t>(span, 66) == 1) {
            float value = b / 2;
            if (RecordField<int16_t>(left, 4) == 1 && RecordField<int16_t>(left, 92) == 2 &&
                RecordField<int16_t>(right, 4) == 3 && RecordField<int16_t>(right, 92) == 2) {
                const float g = (b - 2 * aCover - RecordField<float>(left, 104) -
                                 RecordField<float>(span, 83)) /
                                2;
                if (g < 30)
                    value = b - aCover -
                            (RecordField<float>(left, 104) + RecordField<float>(span, 83)) / 2;
            }
            ExtV(dc, f.X(0), static_cast<int>(yH + ext),
                 static_cast<int>(yH + d1 + (twin.up ? over : 0)));
            DimH(dc, f, sx(0), v, value / 1000, value, DIM_TEXT_BEFORE);
            TickH(dc, f, sx(f.XR), v);
        } else {
            ExtV(dc, f.X(f.XL + 1.5f * a), static_cast<int>(yH + ext),
                 static_cast<int>(yH + d1 + over));
            ExtV(dc, f.X(f.XR - 1.5f * a), static_cast<int>(yH + ext),
                 static_cast<int>(yH + d1 + over));
            // A cover value too wide for its segment stands inside the section, on the line
            // carried on into the gap between the covers, only where that line stays clear of
            // the other cover's line; else it stands outside, beyond the face, so that the two
            // covers never read as one chain with a bare gap.
            char text[32];
            std::snprintf(text, sizeof text, "%g", static_cast<double>(cover1));
            const float w = static_cast<float>(TextWidth(dc, text, T1));
            const float segment = 1.5f * a * f.sx, room = (f.XR - f.XL - 3 * a) * f.sx;
            // A line runs 1.5 mm into the gap past its tick, or the width of a value put inside;
            // two lines less than 0.3 mm apart (a pen's width) read as one.
            const bool fits = std::trunc(segment) >= w;
            const float clear = Mm(0.3f);
            const bool leftIn = !fits && w + Mm(1.5f) + clear < room;
            const bool rightIn = !fits && !twin.up && (leftIn ? w : Mm(1.5f)) + w + clear < room;
            DimH(dc, f, sx(f.XL), v, 1.5f * a, cover1, leftIn ? DIM_TEXT_AFTER : DIM_TEXT_BEFORE);
            TickH(dc, f, sx(f.XL + 1.5f * a), v);
            DimH(dc, f, sx(f.XR - 1.5f * a), v, 1.5f * a, cover1,
                 rightIn ? DIM_TEXT_BEFORE : DIM_TEXT_AFTER);
            TickH(dc, f, sx(f.XR), v);
        }
        // The vertical dimensions on the right.
        font.reset();
        VerticalText vertical(dc);
        const bool kind0 = RecordField<int16_t>(span, 6) == 0;
        const float e1 = kind0 ? a : 1.5f * a, e2 = kind0 ? c : 2 * c;
        const int xr = f.X(f.XR);
        const float xs = static_cast<float>(xr - f.x0) + d1;
        DimV(dc, f, xs, sy(H), e1, cover1, DIM_TEXT_BEFORE);
        TickV(dc, f, xs, sy(H - e1));
        ExtH(dc, f.Y(H - e1), static_cast<int>(xr + ext), static_cast<int>(xr + d1 + over));
        ExtH(dc, f.Y(H), static_cast<int>(xr + ext), static_cast<int>(xr + d1 + d2 + over));
        DimV(dc, f, xs, sy(e2), e2, cover2, DIM_TEXT_AFTER);
        TickV(dc, f, xs, sy(0));
        ExtH(dc, f.Y(e2), static_cast<int>(xr + ext), static_cast<int>(xr + d1 + over));
        ExtH(dc, f.Y(0), static_cast<int>(xr + ext), static_cast<int>(xr + d1 + d2 + over));
        DrawDimV(dc, f.x0, f.y0, xs + d2, sy(H), H, RecordField<float>(span, 10), f.sy,
                 DIM_TEXT_CENTRED, 0);
        TickV(dc, f, xs + d2, sy(0));
    }
    if (k == 2 && slabL > 0)
        slabDim(f.XL, -1, f.tL, slabL, twin.up ? d1 : Mm(10.0f), DIM_TEXT_BEFORE);
}

void DrawBalkaRazrez(const SectionTwin& twin, bool kindZero, Dc* dc, int k, int x, int y, int w,
                     int h, float sx, float sy, const BALKAARM& beam, const BEAMSPAN& span,
                     const BEAMSUPPORT& left, const BEAMSUPPORT& right, int number) {
    if (k > 2) k -= 3;
    // The section's labels are placed once its lines are drawn; its values with them.
    DeferredLabels labels(dc);
    PlacedDimensions values(BeamDimensionChoices());
    if (kindZero) {
        DrawKindZero(twin, dc, k, x, y, w, h, sx, sy, beam, span, left, right, number);
    } else {
        DrawOtherKind(twin, dc, k, x, y, w, h, sx, sy, beam, span, left, right, number);
    }
}

void DrawBalkaRazrez0BeamDown(Dc* dc, int k, int x, int y, int w, int h, float sx, float sy,
                              const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& left,
                              const BEAMSUPPORT& right, int number) {
    DrawBalkaRazrez(kSectionDown, true, dc, k, x, y, w, h, sx, sy, beam, span, left, right, number);
}
void DrawBalkaRazrez0BeamUp(Dc* dc, int k, int x, int y, int w, int h, float sx, float sy,
                            const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& left,
                            const BEAMSUPPORT& right, int number) {
    DrawBalkaRazrez(kSectionUp, true, dc, k, x, y, w, h, sx, sy, beam, span, left, right, number);
}
void DrawBalkaRazrez1BeamDown(Dc* dc, int k, int x, int y, int w, int h, float sx, float sy,
                              const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& left,
                              const BEAMSUPPORT& right, int number) {
    DrawBalkaRazrez(kSectionDown, false, dc, k, x, y, w, h, sx, sy, beam, span, left, right,
                    number);
}
void DrawBalkaRazrez1BeamUp(Dc* dc, int k, int x, int y, int w, int h, float sx, float sy,
                            const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& left,
                            const BEAMSUPPORT& right, int number) {
    DrawBalkaRazrez(kSectionUp, false, dc, k, x, y, w, h, sx, sy, beam, span, left, right, number);
}
