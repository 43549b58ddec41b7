// The coordinate axes on the plan.
#include "documents/plans/plan_axes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"

namespace {

// An axis name within its 16 bytes, terminated.
struct AxisName {
    char text[17];
    explicit AxisName(const char (&name)[16]) {
        std::memcpy(text, name, sizeof name);
        text[16] = '\0';
    }
};

int Count(std::uint16_t n) { return std::min<int>(n, kMaxAxes); }

// The axis line in the line style of axes, then the thin pen back for the bubble and the name.
void AxisLine(Dc* dc, int x1, int y1, int x2, int y2) {
    if (dc) {
        dc->SelectPen(gDraw.pens.penDashDot);
        dc->SetBkMode(TRANSPARENT);
    } else {
        gDraw.lineType = LT_CENTER;
    }
    DrawLine(dc, x1, y1, x2, y2);
    if (dc) {
        dc->SelectPen(gDraw.pens.pen1);
    } else {
        gDraw.lineType = LT_CONTINUOUS;
    }
}

// Where the overall dimension of a family writes its value, in units along the line from the
// first axis: centred between the first and the last axis, unless an axis line of the family
// passes under the text there; then moved along the line just clear of that axis line (to the
// nearer clear place on either side of the axes under it), so that no axis line strikes the
// value through (kept centred when the line has no clear place).
float OverallTextAt(Dc* dc, const float* coords, int count, float scale, float value) {
    char text[16];
    SimpleDimText(value, text, sizeof text);
    const float half = 0.5f * TextWidth(dc, text, gDraw.textH1) + gDraw.unitsPerMm;
    std::vector<float> at;
    for (int i = 0; i < count; ++i) at.push_back((coords[i] - coords[0]) * scale);
    const float middle = 0.5f * (at.back() - at.front());
    const auto struck = [&](float centre) {
        for (float a : at)
            if (std::fabs(a - centre) < half) return true;
        return false;
    };
    if (!struck(middle)) return -1.0f;
    float best = -1.0f;
    for (float a : at) {
        for (const float centre : {a - half - 1.0f, a + half + 1.0f}) {
            if (centre < at.front() || centre > at.back() || struck(centre)) continue;
            if (best < 0 || std::fabs(centre - middle) < std::fabs(best - middle)) best = centre;
        }
    }
    return best;
}

}  // namespace

void DrawPlanAxes(Dc* dc, const PlanArrays& a, int x0, int y0, float scale, int style) {
    const OSI& osi = gOsi;
    const float U = gDraw.unitsPerMm;
    const float e = gDraw.plan.elemMax;
    const float H = gDraw.plan.planH;
    const bool formwork = gDoc.formwork == 1;
    const bool layout = PlanLayoutShown();
    if (!dc) {
        SetDxfWidth(gDraw.dxfWidths[0]);
        gDraw.lineType = LT_CONTINUOUS;
    } else {
        dc->SelectPen(gDraw.pens.pen1);
    }
    PlanFont font(dc, true, gDraw.textH4);
    SetPlanTextAlign(dc, PlanTextAlign::Centre);
    SetDxfLayer(LAYER_AXIS);

    // Second family: axes at a constant X, bubbles below the plan.
    const float tu = (formwork ? 22.0f : layout ? 14.0f : 20.0f) * U;
    const int vCount = Count(osi.vCount);
    for (int i = 0; i < vCount; ++i) {
        const float v = osi.vCoords[i] - gDraw.plan.minX;
        float top = 0.0f;
        for (int n = 0; n < a.uzelCount; ++n)
            if (std::fabs(a.uzel[n].x - v) < e) top = std::max(top, float{a.uzel[n].y});
        const int x = x0 + static_cast<int>(v * scale);
        const int from = style == 0 ? y0 + static_cast<int>((H - top - e) * scale)
                                    : y0 + static_cast<int>(H * scale) + gDraw.textH1;
        const float end = (H + e / 2) * scale + tu;
        AxisLine(dc, x, from, x, y0 + static_cast<int>(end));
        DrawTextAt(dc, x, y0 + static_cast<int>(end + 4 * U), AxisName(osi.vNames[i]).text);
        DrawCircle(dc, x0 + v * scale, y0 + end + 3 * U, 0.0f, 360.0f, 3 * U);
    }
    if (vCount >= 2) {
        font.Set(static_cast<int>(0.9f * gDraw.textH1), 0);
        const float first = osi.vCoords[0] - gDraw.plan.minX;
        const float last = osi.vCoords[vCount - 1] - gDraw.plan.minX;
        const float level = (H + e / 2) * scale + tu;
        const float value = (last - first) * 1000;
        DrawDimHSimple(dc, x0, y0 - gDraw.textH1, first * scale, level, value, scale, 0,
                       OverallTextAt(dc, osi.vCoords, vCount, scale, value));
        DrawDimHSimple(dc, x0, y0 - gDraw.textH1, last * scale, level, 0.0f, scale, 1);
    }

    // First family: axes at a constant Y, bubbles left of the plan.
    font.Set(gDraw.textH4, 0);
    const float A = (formwork ? 15.0f : 10.0f) * U;
    const float Ag = A + 8.0f * U;
    const int hCount = Count(osi.hCount);
    for (int i = 0; i < hCount; ++i) {
        const float w = osi.hCoords[i] - gDraw.plan.minY;
        float right = 0.0f;
        for (int n = 0; n < a.uzelCount; ++n)
            if (std::fabs(a.uzel[n].y - w) < e) right = std::max(right, float{a.uzel[n].x});
        const int y = y0 + static_cast<int>((H - w) * scale);
        const int from = x0 - static_cast<int>(Ag + scale * e / 2);
        const int to = style == 0 ? x0 + static_cast<int>((right + e) * scale) : x0 - gDraw.textH4;
        AxisLine(dc, from, y, to, y);
        DrawTextAt(dc, x0 - static_cast<int>(Ag + scale * e / 2 + 3 * U),
                   y0 + static_cast<int>((H - w) * scale + 1 * U), AxisName(osi.hNames[i]).text);
        DrawCircle(dc, x0 - Ag - scale * e / 2 - 3 * U, y0 + (H - w) * scale, 0.0f, 360.0f, 3 * U);
    }
    if (hCount >= 2) {
        if (!dc) gDraw.textAlign = DXF_ALIGN_CENTER;
        font.Set(static_cast<int>(0.9f * gDraw.textH1), 900);
        const float first = osi.hCoords[0] - gDraw.plan.minY;
        const float last = osi.hCoords[hCount - 1] - gDraw.plan.minY;
        const float level = -scale * e / 2 - A;
        const float value = (last - first) * 1000;
        DrawDimVSimple(dc, x0, y0, level, scale * (H - first), value, scale, 0,
                       OverallTextAt(dc, osi.hCoords, hCount, scale, value));
        DrawDimVSimple(dc, x0, y0, level, scale * (H - last), 0.0f, scale, 1);
    }
}
