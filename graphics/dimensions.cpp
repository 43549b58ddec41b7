// Dimension primitives: one segment of a dimension chain with its text, line and start tick.
#include "graphics/dimensions.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/rounding.h"
#include "core/text_copy.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"

namespace {

// Room of the formatted texts: a value of family A, the integer of family B, the value of C.
constexpr size_t kValueText = 10;
constexpr size_t kIntText = 16;
constexpr size_t kSimpleText = 12;

int Trunc(double a) { return static_cast<int>(a); }

DimValueRouter gDimValueRouter = nullptr;

struct Chain {
    Dc* dc;
    int x0, y0;
    float u;  // units per millimetre
    int T;    // main text height
    void Line(double a1, double b1, double a2, double b2) const {
        DrawLine(dc, x0 + Trunc(a1), y0 + Trunc(b1), x0 + Trunc(a2), y0 + Trunc(b2));
    }
    void Text(double a, double b, const char* text) const {
        DrawTextAt(dc, x0 + Trunc(a), y0 + Trunc(b), text);
    }
    // A segment's value at (a, b): the segment from s over D along x at level v, or with
    // `vertical` up from v over D at x = s; `other` when the text stands below (right of) it.
    void Value(double a, double b, const char* text, double s, double v, double D, bool vertical,
               bool other) const {
        if (gDimValueRouter) {
            DimValue value;
            value.text = text;
            value.x = x0 + Trunc(a);
            value.y = y0 + Trunc(b);
            value.vertical = vertical;
            value.from = vertical ? y0 + Trunc(v) : x0 + Trunc(s);
            value.to = vertical ? y0 + Trunc(v - D) : x0 + Trunc(s + D);
            value.level = vertical ? x0 + Trunc(s) : y0 + Trunc(v);
            value.otherSide = other;
            if (gDimValueRouter(dc, value)) return;
        }
        Text(a, b, text);
    }
    void TickH(double s, double v) const { Line(s + u, v - u, s - u, v + u); }
    void TickV(double s, double v) const { Line(s + u, v + u, s - u, v - u); }
};

Chain ChainAt(Dc* dc, int x0, int y0) { return Chain{dc, x0, y0, gDraw.unitsPerMm, gDraw.textH1}; }

// The width taken for a text: on a device its extent with one character more (the terminating
// character, measured as a blank); in DXF trunc((length + 1) × T × 0.4).
int TextWidth(Dc* dc, const char* text) {
    if (dc) return TextWidthWithTerminator(*dc, text);
    return Trunc((strlen(text) + 1) * gDraw.textH1 * 0.4);
}

// The width of the vertical value texts: on a device `length` characters from the second one
// (the last of them the terminating character); an empty text measures nothing, as it has no
// second character.
int VerticalTextWidth(Dc* dc, const char* text) {
    if (!dc) return TextWidth(dc, text);
    const int n = static_cast<int>(strlen(text));
    if (n == 0) return 0;
    return dc->GetTextExtentPoint32(text + 1, n).cx;
}

float RoundedValue(float value) {
    value = RoundToStep(value, kRoundNearest, 1.0f);
    return value;
}

void FormatG(char* buf, size_t size, float value) {
    char full[64];
    snprintf(full, sizeof(full), "%g", static_cast<double>(value));
    CopyText(buf, size, full);
}

// The rounded length as a whole number of millimetres: "%hd" for every length a short holds. A
// longer length is written whole as well, not wrapped or cut to 32767, so that a dimension never
// reads another length than the one drawn.
void FormatWhole(char* buf, size_t size, float value) {
    double v = value;
    if (!(v == v)) v = 0;  // a NaN
    v = std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    char full[16];
    snprintf(full, sizeof(full), "%d", static_cast<int>(v));
    CopyText(buf, size, full);
}

int16_t DimH(Dc* dc, int x0, int y0, float s, float v, float L, const char* text, float k,
             int16_t mode, int16_t force) {
    const Chain c = ChainAt(dc, x0, y0);
    if (mode == DIM_TICK_ONLY) {
        c.TickH(s, v);
        return 0;
    }
    const int w = TextWidth(dc, text);
    const float D = L * k;
    const int T4 = c.T / 4;
    const int textY = Trunc(v) - T4;
    const double u = c.u;
    if (mode == DIM_TEXT_CENTRED) {
        if (Trunc(D) < w && force == 0) return 1;
        c.Value(s + 0.5 * D, textY, text, s, v, D, false, false);
        c.Line(s - 1.5 * u, v, s + D + 1.5 * u, v);
        c.TickH(s, v);
    } else if (mode == DIM_TEXT_BEFORE) {
        c.Value(s - 0.5 * w, textY, text, s, v, D, false, false);
        DrawLine(dc, x0 + Trunc(s) - w, y0 + Trunc(v), x0 + Trunc(s + D + 1.5 * u), y0 + Trunc(v));
        c.TickH(s, v);
    } else if (mode == DIM_TEXT_AFTER) {
        c.Value(s + D + 0.55 * w, textY, text, s, v, D, false, false);
        DrawLine(dc, x0 + Trunc(s - 1.5 * u), y0 + Trunc(v), x0 + Trunc(s + D) + w, y0 + Trunc(v));
        c.TickH(s, v);
    }
    return 0;
}

int16_t DimV(Dc* dc, int x0, int y0, float s, float v, float L, const char* text, float k,
             int16_t mode, int16_t force) {
    const Chain c = ChainAt(dc, x0, y0);
    if (mode == DIM_TICK_ONLY) {
        c.TickV(s, v);
        return 0;
    }
    const int w = VerticalTextWidth(dc, text);
    const float D = L * k;
    const int textX = Trunc(s) - c.T / 4;
    const double u = c.u;
    if (mode == DIM_TEXT_CENTRED) {
        if (Trunc(D) < w && force == 0) return 1;
        c.Value(textX, v - 0.5 * D, text, s, v, D, true, false);
        c.Line(s, v + 1.5 * u, s, v - D - 1.5 * u);
        c.TickV(s, v);
    } else if (mode == DIM_TEXT_BEFORE) {
        c.Value(textX, v + 0.7 * w, text, s, v, D, true, false);
        DrawLine(dc, x0 + Trunc(s), y0 + Trunc(v) + w, x0 + Trunc(s), y0 + Trunc(v - D - 1.5 * u));
        c.TickV(s, v);
    } else if (mode == DIM_TEXT_AFTER) {
        c.Value(textX, v - D - 0.75 * w, text, s, v, D, true, false);
        DrawLine(dc, x0 + Trunc(s), y0 + Trunc(v + 1.5 * u), x0 + Trunc(s), y0 + Trunc(v - D) - w);
        c.TickV(s, v);
    }
    return 0;
}

}  // namespace

namespace {

// The text of a value segment: the value rounded to a whole number, "%g" (none for a tick).
struct ValueText {
    ValueText(float value, int16_t mode) {
        if (mode != DIM_TICK_ONLY) FormatG(text, sizeof(text), RoundedValue(value));
    }
    char text[kValueText] = {};
};

}  // namespace

int16_t DrawDimH(Dc* dc, int x0, int y0, float s, float v, float L, float value, float k,
                 int16_t mode, int16_t force, int16_t /*last*/) {
    return DimH(dc, x0, y0, s, v, L, ValueText(value, mode).text, k, mode, force);
}

int16_t DrawDimHText(Dc* dc, int x0, int y0, float s, float v, float L, const char* text, float k,
                     int16_t mode, int16_t force, int16_t /*last*/) {
    return DimH(dc, x0, y0, s, v, L, text ? text : "", k, mode, force);
}

int16_t DrawDimV(Dc* dc, int x0, int y0, float s, float v, float L, float value, float k,
                 int16_t mode, int16_t force, int16_t /*last*/) {
    return DimV(dc, x0, y0, s, v, L, ValueText(value, mode).text, k, mode, force);
}

int16_t DrawDimVText(Dc* dc, int x0, int y0, float s, float v, float L, const char* text, float k,
                     int16_t mode, int16_t force, int16_t /*last*/) {
    return DimV(dc, x0, y0, s, v, L, text ? text : "", k, mode, force);
}

namespace {

// The integer segments of both directions: the text "%hd" of the rounded length, its side chosen
// by the alternation, the line, the start tick and the extension line.
void DimInt(Dc* dc, int x0, int y0, float s, float v, float L, float k, int16_t endOnly,
            int32_t* alternate, bool vertical) {
    const Chain c = ChainAt(dc, x0, y0);
    const double u = c.u;
    if (endOnly == 0) {
        char text[kIntText];
        const float length = RoundedValue(L);
        FormatWhole(text, sizeof(text), length);
        const int w = TextWidth(dc, text);
        const float D = static_cast<float>(length * 0.001 * k);
        // A text that does not fit goes to the other side when the last one stayed on its own.
        const bool other = Trunc(D) < w && alternate && *alternate == 1;
        if (alternate) *alternate = other ? 0 : 1;
        if (vertical) {
            c.Value(other ? Trunc(s) + c.T : Trunc(s) - c.T / 4, v - 0.5 * D, text, s, v, D, true,
                    other);
            c.Line(s, v + 1.5 * u, s, v - D - 1.5 * u);
        } else {
            c.Value(s + 0.5 * D, other ? Trunc(v) + c.T : Trunc(v) - c.T / 4, text, s, v, D, false,
                    other);
            c.Line(s - 1.5 * u, v, s + D + 1.5 * u, v);
        }
    }
    if (vertical) {
        c.TickV(s, v);
        c.Line(Trunc(s) - c.T, v, s + 1.5 * u, v);
    } else {
        c.TickH(s, v);
        c.Line(s, v - 0.8 * c.T, s, v + 1.5 * u);
    }
}

}  // namespace

void DrawDimHInt(Dc* dc, int x0, int y0, float s, float v, float L, float k, int16_t endOnly,
                 int32_t* alternate) {
    DimInt(dc, x0, y0, s, v, L, k, endOnly, alternate, false);
}

void DrawDimVInt(Dc* dc, int x0, int y0, float s, float v, float L, float k, int16_t endOnly,
                 int32_t* alternate) {
    DimInt(dc, x0, y0, s, v, L, k, endOnly, alternate, true);
}

namespace {

// The plan-axis segment along X or, `vertical`, up along Y.
void DimSimple(Dc* dc, int x0, int y0, float s, float v, float L, float k, int16_t endOnly,
               bool vertical, float textAt) {
    const Chain c = ChainAt(dc, x0, y0);
    const double u = c.u;
    if (endOnly == 0) {
        char text[kSimpleText];
        const float length = RoundedValue(L);
        FormatG(text, sizeof(text), length);
        const float D = static_cast<float>(length * 0.001 * k);
        const double at = textAt >= 0 ? textAt : 0.5 * D;
        if (vertical) {
            c.Value(Trunc(s) - c.T / 4, v - at, text, s, v, D, true, false);
            c.Line(s, v + 1.5 * u, s, v - D - 1.5 * u);
        } else {
            c.Value(s + at, Trunc(v) - c.T / 4, text, s, v, D, false, false);
            c.Line(s - 1.5 * u, v, s + D + 1.5 * u, v);
        }
    }
    if (!vertical) {
        c.TickH(s, v);
        c.Line(Trunc(s), Trunc(v) - c.T, s, v + 1.5 * u);
        return;
    }
    c.TickV(s, v);
    if (endOnly == 0) {
        c.Line(Trunc(s) - c.T / 2, v, Trunc(s) + c.T / 2, v);
    } else {
        c.Line(s - 0.8 * c.T, v, s + 1.5 * u, v);
    }
}

}  // namespace

void DrawDimHSimple(Dc* dc, int x0, int y0, float s, float v, float L, float k, int16_t endOnly,
                    float textAt) {
    DimSimple(dc, x0, y0, s, v, L, k, endOnly, false, textAt);
}

void DrawDimVSimple(Dc* dc, int x0, int y0, float s, float v, float L, float k, int16_t endOnly,
                    float textAt) {
    DimSimple(dc, x0, y0, s, v, L, k, endOnly, true, textAt);
}

DimValueRouter SetDimValueRouter(DimValueRouter router) {
    DimValueRouter previous = gDimValueRouter;
    gDimValueRouter = router;
    return previous;
}

void SimpleDimText(float L, char* text, int size) {
    FormatG(text, static_cast<size_t>(size), RoundedValue(L));
}
