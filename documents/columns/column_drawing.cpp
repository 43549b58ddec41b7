// The column drawing: scale, elevation outline, axis bubble, bars and ties, cut marks, joint note
// and the sections of the tie zones.
#include "documents/columns/column_drawing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/program_state.h"
#include "documents/columns/column_dims.h"
#include "documents/columns/column_sections.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "platform/string_table.h"
#include "records/design_input.h"

namespace {

// Lays out one column in a given area: picks a scale, turns the record's metres and millimetres
// into device units, draws the elevation and sets one section per tie zone beside it.
// DrawKolonDrawing drives the order: scale and base line first, then zone lengths and heights,
// then the outline, bars, dimensions, cut marks and sections that depend on them. Layer and pen
// are shared state, so their calls must stay ahead of the lines they serve. The denominators must
// stay ascending, because both scale searches return the first that fits.
constexpr int kScales[] = {10, 20, 25, 50, 75, 100, 200, 500};
constexpr int kJointNote1 = 11910;
constexpr int kJointNote2 = 11911;

int T(double v) { return static_cast<int>(v); }
float Mm(double mm) { return static_cast<float>(mm * gDraw.unitsPerMm); }

// The bubble of the axis through the column, when the axes are shown and one lies within it.
void DrawAxisBubble(Dc* dc, int top, int cx, int yB, float s, const COLUMNRES& res) {
    if (gDoc.axesThrough != 1 && gDoc.axesContour != 1) return;
    const int hCount = std::min<int>(gOsi.hCount, kMaxAxes);
    const int vCount = std::min<int>(gOsi.vCount, kMaxAxes);
    if (hCount <= 1 && vCount <= 1) return;
    const bool viewA = KolonViewA(res);
    const int count = viewA ? hCount : vCount;
    const float* coords = viewA ? gOsi.hCoords : gOsi.vCoords;
    const char(*names)[16] = viewA ? gOsi.hNames : gOsi.vNames;
    const float node = viewA ? res.nodeY : res.nodeX;
    const float size = viewA ? res.hy : res.hx;
    const float e = viewA ? res.ey : res.ex;
    // The node is in metres, the size and eccentricity in millimetres. Node 6, size 400 and e 50
    // give the span 5.85 to 6.25, widened by 0.1 mm at both ends so that an axis on a face still
    // counts.
    const float lo = node - (size / 2 - e) * 0.001f - 0.0001f;
    const float hi = node + (size / 2 + e) * 0.001f + 0.0001f;
    const int xa = cx - T(e * 0.001f * s);
    for (int i = 0; i < count; ++i) {
        if (!(coords[i] > lo && coords[i] < hi)) continue;
        char name[17];
        // A 16-character name fills its field without a terminating zero, so the copy has one more
        // byte for it.
        std::memcpy(name, names[i], 16);
        name[16] = '\0';
        FontScope font(dc, gDraw.textH4);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        DrawTextAt(dc, xa, top + yB + T(Mm(21.5)), name);
        DrawCircle(dc, cx - e * 0.001f * s, top + yB + Mm(20.5), 0, 360, Mm(3));
        UseLineStyle(dc, LineStyle{&gDraw.pens.penDashDot, &gDraw.pens.penDashDot,
                                   gDraw.dxfWidths[3], LT_CENTER});
        DrawLine(dc, xa, top + yB + T(Mm(2)), xa, top + yB + T(Mm(17.5)));
        // The first axis within the span ends the search, so at most one bubble is drawn.
        return;
    }
}

// A bar with the end stroke at its top: 1 mm inward and 2 mm down.
void DrawBar(Dc* dc, int x, int yTop, int yBottom, int inward) {
    DrawLineThick(dc, x, yTop, x, yBottom);
    DrawLineThick(dc, x, yTop, x + inward * T(Mm(1)), yTop + T(Mm(2)));
}

}  // namespace

KolonZones KolonZoneHeights(const COLUMNRES& res, int n) {
    KolonZones z;
    // A zone followed by another ends where the next zone's first tie stands, so it spans as many
    // pitches as it has ties; the last of two or three zones spans one fewer. Offset 50 with 10
    // ties at 100 gives 1050; 8 ties at 200 give 1400 as the last of two zones and 1600 as the
    // middle one of three.
    z.z1 = T(res.tieCount1 * res.tiePitch1 + res.firstTieOffset);
    z.z2 = T(n == 2 ? (res.tieCount2 - 1) * res.tiePitch2 : res.tieCount2 * res.tiePitch2);
    z.z3 = T(n == 3 ? (res.tieCount3 - 1) * res.tiePitch3 : 0.0f);
    return z;
}

float KolonCutHeight(float from, float to, float storeyMm, float floorDepthMm) {
    const float underside = storeyMm - std::max(floorDepthMm, 0.0f);
    // A zone from 2400 to 3000 under a 400 floor in a 3000 storey ends at 2600 here, so it is cut
    // at 2500. One starting at 2700 lies wholly in the floor and is cut at 2850.
    const float top = std::min(to, underside);
    if (top > from) return (from + top) / 2;
    return (from + to) / 2;
}

int KolonElevationScale(float areaH, int w2, float barLength, float minSide) {
    const float u = gDraw.unitsPerMm;
    for (int n : kScales) {
        // With 10 units per mm a height of 2000 leaves 1600 for the bars: 3300 mm take 1650 at
        // 1:20 and 1320 at 1:25, so 25 is chosen if the width fits too. A round column comes with
        // minSide 0, so its height decides.
        if (0.8f * areaH > barLength * u / n && w2 / 2 > minSide * u / n) return n;
    }
    // Too tall even at 1:500: the smallest scale of the table.
    return kScales[std::size(kScales) - 1];
}

int KolonSectionScale(int w2, int slot, float a, float b) {
    const float u = gDraw.unitsPerMm;
    for (int i = 0; i < 5; ++i) {
        const int n = kScales[i];
        if (0.4f * w2 > a * u / n && 0.5f * slot > b * u / n) return n;
    }
    return 0;
}

void FillKolonZoneLengths(KOLONARM& arm, float storey) {
    float& l1 = arm.segments[0].length;
    float& l2 = arm.segments[1].length;
    float& l3 = arm.segments[2].length;
    if (arm.segmentCount == 1) {
        if (l1 < 0.0001f) l1 = storey;
        return;
    }
    // The order matters: a missing zone 1 takes what zones 2 and 3 leave, and a missing zone 2
    // then gets the remainder. A storey of 3.0 with lengths 0.8, 0 and 0.6 gives zone 2 a length
    // of 1.6.
    if (l1 < 0.0001f) l1 = storey - l2 - l3;
    if (l2 < 0.0001f) l2 = storey - l1 - l3;
    if (arm.segmentCount == 3 && l3 < 0.0001f) l3 = storey - l1 - l2;
}

bool KolonViewA(const COLUMNRES& res) { return res.isRound == 0 && res.hy < res.hx; }

void DrawKolonElevation(Dc* dc, int top, int cx, int yB, int yT, float sx, float sy,
                        const float h[2], int textHeight, float depth) {
    SetDxfLayer(LAYER_BETON);
    UseLineStyle(dc, ThinLine());
    const int z = T(1.2 * textHeight);
    const int xL = cx + T(h[0] * sx);
    const int xR = cx + T(h[1] * sx);
    // The sides of the column stop at the floor's underside yU. With depth 0 it coincides with the
    // storey's top, and a closing line replaces the floor band.
    const int yU = top + yT + T(depth * 0.001f * sy);
    DrawLine(dc, xL, yU, xL, top + yB);
    DrawLine(dc, xR, yU, xR, top + yB);
    DrawLine(dc, xL, top + yB, xR, top + yB);
    if (depth > 0.0001f) {
        DrawLine(dc, xL - z, yU, xL, yU);
        DrawLine(dc, xR, yU, xR + z, yU);
        DrawLine(dc, xL - z, top + yT, xR + z, top + yT);
        const int length = T(depth * 0.001f * sy);
        DrawBreakV(dc, xL - z, top + yT, length);
        DrawBreakV(dc, xR + z, top + yT, length);
    } else {
        DrawLine(dc, xL, top + yT, xR, top + yT);
    }
}

void DrawKolonRazrezMark(Dc* dc, int x0, int y0, float xl, float xr, float y, int number) {
    UseLineStyle(dc,
                 LineStyle{&gDraw.pens.pen2, &gDraw.pens.pen6, gDraw.dxfWidths[1], LT_CONTINUOUS});
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    for (int side : {-1, 1}) {
        const float e = side < 0 ? xl : xr;
        auto px = [&](double mm) { return x0 + T(e + side * Mm(mm)); };
        auto py = [&](double mm) { return y0 + T(y - Mm(mm)); };
        DrawTextAt(dc, px(4.8), py(5.5), text);
        // Bold strokes: polylines of the mark's width in DXF, as the bold pen draws them on paper.
        DrawLineThick(dc, px(6), py(0), x0 + T(e), py(0));
        DrawLineThick(dc, px(3), py(0), px(3), py(8));
        // The arrow comes down from 8 mm above the cut stroke and has its tip on it; the two short
        // lines form its head.
        DrawLineThick(dc, px(3.3), py(4), px(3), py(0));
        DrawLineThick(dc, px(2.7), py(4), px(3), py(0));
    }
}

// arm is a copy, so filling its missing zone lengths leaves the caller's record as it was.
void DrawKolonDrawing(Dc* dc, int left, int top, int height, int w2, const COLUMNRES& res,
                      KOLONARM arm) {
    const int n = arm.segmentCount;
    // The zone count divides the height into the sections' bands: outside 1 .. 3 nothing fits.
    if (n < 1 || n > 3) return;
    const float u = gDraw.unitsPerMm;
    const int t1 = gDraw.textH1;
    const bool round = res.isRound != 0;
    const float minSide = round ? 0.0f : std::min(res.hx, res.hy);
    // Every label of the drawing (the values of its chains, the callouts) is placed once its
    // lines are drawn, clear of them and of each other.
    DeferredLabels labels(dc);
    DimensionChoices choices;
    choices.beyondChain = true;
    choices.outward = true;
    choices.outwardVertical = true;
    choices.alongSegment = true;
    choices.deferred = true;
    PlacedDimensions values(choices);
    // 1. Scale.
    const int scale = KolonElevationScale(static_cast<float>(height), w2, res.barLength, minSide);
    // Device units per metre of the column: 10 units per mm at 1:25 give 400.
    const float s = u * 1000.0f / scale;
    // 2, 3. Centre line and heights.
    const int cx = gFormat == 2 ? left + w2 / 4 : left + w2 / 2;
    // The bars are centred in the height, then raised by 15 mm of paper to leave room for the axis
    // bubble below the base. barLength is in millimetres and length in metres, hence the factor on
    // one of them.
    const int y0 = T((height - res.barLength * 0.001f * s) * 0.5f - Mm(15));
    const int yB = T(y0 + res.barLength * 0.001f * s);
    const int yT = T(yB - res.length * s);
    // 4. Half width shown.
    const float hm = (round ? res.hx : (res.hy < res.hx ? res.hy : res.hx)) * 0.0005f;
    const float hp[2] = {-hm, hm};
    // 5. Zone lengths.
    FillKolonZoneLengths(arm, res.length);
    const KolonZones z = KolonZoneHeights(res, n);
    // 6, 7. Axis bubble.
    SetDxfLayer(LAYER_AXIS);
    UseLineStyle(dc,
                 LineStyle{&gDraw.pens.pen1, &gDraw.pens.pen1, gDraw.dxfWidths[3], LT_CONTINUOUS});
    if (!dc) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    }
    DrawAxisBubble(dc, top, cx, yB, s, res);
    // 8. Outline.
    DrawKolonElevation(dc, top, cx, yB, yT, s, s, hp, t1, res.beamHeight);
    // 9. Bars and ties.
    UseLineStyle(dc, ThickLine());
    SetDxfLayer(LAYER_KARKAS);
    const float hs = hm * s;
    // Main bars stand d inside the faces, starters 2d, and the ties end at d/2, so they stay apart
    // on paper. A column drawn narrower than 15 mm halves the inset.
    const float d = 2 * hs < Mm(15) ? Mm(1) : Mm(2);
    const int yBase = top + yB;
    DrawBar(dc, cx + T(-hs + d), top + y0, yBase, 1);
    DrawBar(dc, cx + T(hs - d), top + y0, yBase, -1);
    // The starters rise by the length of zone 1, so a missing length has to be filled in before
    // this point.
    const int starterTop = yBase - T(arm.segments[0].length * s);
    DrawBar(dc, cx + T(-hs + 2 * d), starterTop, yBase, 1);
    DrawBar(dc, cx + T(hs - 2 * d), starterTop, yBase, -1);
    auto tie = [&](int y) { DrawLineThick(dc, cx + T(-hs + d / 2), y, cx + T(hs - d / 2), y); };
    tie(T(yBase - Mm(2)));
    tie(yBase - T((z.z1 + z.z2 + z.z3) * 0.001f * s));
    if (gKolonOptionFlag != 0) {
        tie(yBase - T(z.z1 * 0.001f * s));
        // With two zones z3 is 0 and z1 + z2 is the top tie already drawn, so a second border
        // exists for three zones alone.
        if (n == 3) tie(yBase - T((z.z1 + z.z2) * 0.001f * s));
    }
    // 10. Dimensions and notes.
    DrawKolonElevationDims(dc, top, cx, y0, yB, yT, s, s, hp, res, arm);
    // 11. Cut marks.
    {
        FontScope font(dc, t1);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        const float xl = -hs - Mm(4);
        const float xr = hs + Mm(4);
        const float storey = res.length * 1000.0f;
        const float bounds[4] = {0.0f, static_cast<float>(z.z1), static_cast<float>(z.z1 + z.z2),
                                 static_cast<float>(z.z1 + z.z2 + z.z3)};
        for (int j = 1; j <= n; ++j) {
            const float at = KolonCutHeight(bounds[j - 1], bounds[j], storey, res.beamHeight);
            DrawKolonRazrezMark(dc, cx, top, xl, xr, yB - at * 0.001f * s, j);
        }
    }
    // 12. Joint note of flat cages with thick ties.
    if (res.tieDiameter > 8.0f && gKolonOptionFlag == 0) {
        SetDxfLayer(LAYER_TEXT);
        FontScope font(dc, t1);
        DrawAnchoredText(dc, left + t1, top + height - 2 * t1, Str(kJointNote1),
                         TextAnchor::BaselineLeft);
        DrawAnchoredText(dc, left + t1, top + height - t1, Str(kJointNote2),
                         TextAnchor::BaselineLeft);
    }
    // 13. Sections, one per zone in bands from the bottom.
    SetDxfLayer(LAYER_TEXT);
    const int slot = height / n;
    float a = res.hx, b = res.hx;
    if (!round) {
        a = res.hy < res.hx ? res.hy : res.hx;
        b = res.hy < res.hx ? res.hx : res.hy;
    }
    const int sectionScale = KolonSectionScale(w2, slot, a, b);
    const float ss = sectionScale ? u * 1000.0f / sectionScale : s;
    const int x = gFormat == 2 ? cx + w2 / 2 : cx + w2;
    for (int j = 1; j <= n; ++j) {
        // Bands are stacked upward like the zones: a height of 900 with three zones puts section 1
        // at 600 below the top, section 2 at 300 and section 3 at 0.
        const int y = top + height - j * slot;
        if (round) {
            DrawKolonRazrezRound(dc, x, y, slot, ss, ss, res, j);
        } else {
            DrawKolonRazrezRect(dc, x, y, slot, ss, ss, res, j);
        }
    }
}
