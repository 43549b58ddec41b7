// A cut wall of the section drawings.
#include "documents/sections/wall_body.h"

#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"

void DrawCutWall(Dc* dc, const WallBody& w, bool filled) {
    if (dc && filled) {
        // The outline follows the left face and returns along the right, stepping to xLb and xRb
        // between each slab's two levels so that the pattern stays out of the bearings.
        const POINT p[13] = {{w.xL, w.yFar},        {w.xL, w.yLeftSlab},  {w.xLb, w.yLeftSlab},
                             {w.xLb, w.yShared},    {w.xL, w.yShared},    {w.xL, w.yBeyond},
                             {w.xR, w.yBeyond},     {w.xR, w.yShared},    {w.xRb, w.yShared},
                             {w.xRb, w.yRightSlab}, {w.xR, w.yRightSlab}, {w.xR, w.yFar},
                             {w.xL, w.yFar}};
        const DcBrush brush = dc->SelectBrush(gDraw.pens.brushPattern);
        const DcPen pen =
            dc->SelectPen(IsDisplayDc(dc) ? gDraw.pens.penWhite2 : gDraw.pens.penWhite4);
        dc->Polygon(p, 13);
        dc->SelectPen(pen);
        dc->SelectBrush(brush);
    }
    // Each face is two pieces, open between its slab's level and yShared where the slab enters.
    // They follow the fill, whose white outline runs along the same edges and would cover them.
    DrawLineThick(dc, w.xL, w.yLeftSlab, w.xL, w.yFar);
    DrawLineThick(dc, w.xL, w.yShared, w.xL, w.yBeyond);
    DrawLineThick(dc, w.xR, w.yRightSlab, w.xR, w.yFar);
    DrawLineThick(dc, w.xR, w.yShared, w.xR, w.yBeyond);
}
