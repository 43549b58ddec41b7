// The columns of the floor plan with their marks, and the node numbers.
#include "documents/plans/plan_columns.h"

#include <algorithm>
#include <cstdio>

#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/label_placement.h"

// Draws each column's outline where its node and offsets put it, then, if marks are on, its mark
// beside it; a second pass numbers the nodes that carry something. Both passes turn plan metres
// into device units through the plan frame, flipping Y by subtracting it from the plan height. A
// null dc selects the DXF settings for text. Marks and numbers go through PlacePlanMark with a
// preferred spot and three alternatives.
void DrawPlanKolon(Dc* dc, float scale, int x0, int y0, const PlanArrays& a) {
    const PlanFrame f = MakePlanFrame(scale, x0, y0);
    const bool marks = !PlanLayoutShown() && gDoc.formwork != 1 && gDoc.showKolon == 1;
    UseLineStyle(dc, PlanOutlineLine());
    if (!dc) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    }
    PlanFont font(dc, marks, gDraw.textH1);
    if (dc && marks) SetPlanTextAlign(dc, PlanTextAlign::Left);
    SetDxfLayer(LAYER_BETON);
    const NodeLookup nodes(a.uzel, a.uzelCount);
    const int th = gDraw.textH1;
    for (int i = 0; i < a.kolonCount; ++i) {
        const KOLON& k = a.kolon[i];
        const int n = nodes.Find(k.node);
        if (n < 0) continue;  // the input checks put every column on a node
        const PLANUZEL& u = a.uzel[n];
        const float bx = k.hx * 0.001f;
        const float by = k.hy * 0.001f;
        // Offsets and sizes are in mm, nodes in metres: a node at x = 6 with ex = 100 and hx = 400
        // gives left = 6 + 0.1 - 0.2 = 5.9.
        const float left = u.x + k.ex * 0.001f - bx / 2;
        float top;
        // A zero hy means a round column with hx as its diameter, so hx = 400 gives a radius of
        // 0.2 m.
        if (k.hy > 0.0001f) {
            // V grows downward, so a positive ey moves the column up the sheet.
            top = (f.H - u.y) - k.ey * 0.001f - by / 2;
            const int l = f.X(left), r = f.X(left + bx), t = f.V(top), b = f.V(top + by);
            DrawLineThick(dc, l, t, r, t);
            DrawLineThick(dc, r, t, r, b);
            DrawLineThick(dc, l, b, r, b);
            DrawLineThick(dc, l, t, l, b);
        } else {
            top = (f.H - u.y) - k.ey * 0.001f - bx / 2;
            DrawArc(dc, x0 + (left + bx / 2) * scale, y0 + (top + bx / 2) * scale, 0.0f, 360.0f,
                    bx / 2 * scale);
        }
        if (!marks) continue;
        char text[24];
        std::snprintf(text, sizeof text, kKolonMark, k.number);
        SetDxfLayer(LAYER_TEXT);
        // Else at the column's other corners: upper left, lower right, lower left.
        const int w = PlanMarkWidth(dc, text) + th / 2 + (f.X(left + bx) - f.X(left));
        const int down = f.V(top + (k.hy > 0.0001f ? by : bx)) - f.V(top) + th;
        // The shifts span the column plus the gaps: down takes the anchor from th/2 above the top
        // edge to th/2 below the bottom one.
        PlacePlanMark(dc, f.X(left + bx) + (dc ? th / 4 : th / 2), f.V(top) - th / 2, text,
                      {POINT{-w, 0}, POINT{0, down}, POINT{-w, down}});
        // The next column's outline must not land on the text layer.
        SetDxfLayer(LAYER_BETON);
    }
}

void DrawPlanUzelNumbers(Dc* dc, float scale, int x0, int y0, const PlanArrays& a) {
    const PlanFrame f = MakePlanFrame(scale, x0, y0);
    if (!dc) gDraw.textAngle = 0;
    PlanFont font(dc, true, gDraw.textH1);
    SetPlanTextAlign(dc, PlanTextAlign::Right);
    SetDxfLayer(LAYER_TEXT);
    float halfX = 0.0f, halfY = 0.0f;
    for (int i = 0; i < a.kolonCount; ++i) {
        halfX = std::max(halfX, a.kolon[i].hx * 0.001f / 2);
        halfY = std::max(halfY, a.kolon[i].hy * 0.001f / 2);
    }
    // One clearance serves the whole plan, at least half of elemMax, so numbers also clear nodes
    // without columns.
    halfX = std::max(halfX, gDraw.plan.elemMax / 2);
    halfY = std::max(halfY, gDraw.plan.elemMax / 2);
    const int th = gDraw.textH1;
    for (int i = 0; i < a.uzelCount; ++i) {
        const PLANUZEL& u = a.uzel[i];
        if (u.columnCount == 0 && u.beamEnds == 0 && u.wallEnds == 0 && u.slabCorners == 0)
            continue;
        char text[16];
        std::snprintf(text, sizeof text, "%hd", u.number);
        // Else up and to the right of the node, down and to the left, down and to the right.
        const int right =
            f.X(u.x + halfX) - f.X(u.x - halfX) + 2 * (th / 3) + PlanMarkWidth(dc, text);
        const int down = f.V(f.H - u.y + halfY) - f.V(f.H - u.y - halfY) + th;
        // Text is right-aligned, so moving it right must add its own width as well.
        PlacePlanMark(dc, f.X(u.x - halfX) - th / 3, f.V(f.H - u.y - halfY) - th / 3, text,
                      {POINT{right, 0}, POINT{0, down}, POINT{right, down}});
    }
}
