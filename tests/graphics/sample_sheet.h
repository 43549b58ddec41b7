// A drawing script that goes through every primitive: the DXF sheet and the device tests use it.
#pragma once

#include <string>

#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "platform/cp1251.h"

// The drawing script of the sheet; the same calls serve the device tests.
inline void DrawSampleSheet(Dc* dc) {
    SetDxfLayer(LAYER_RAMKA);
    SetDxfWidth(gDraw.dxfWidths[4]);
    // The wx test samples pixels at fixed places of this sheet, such as the left side here at x =
    // 200, so moving a figure means changing its checks too.
    DrawRectThick(dc, 200, 50, 2050, 2920);
    SetDxfLayer(LAYER_BETON);
    SetDxfWidth(gDraw.dxfWidths[1]);
    gDraw.lineType = LT_DASHED;
    DrawLine(dc, 300, 300, 900, 300);
    gDraw.lineType = LT_CENTER;
    DrawLine(dc, 300, 400, 900, 400);
    // The line type stays in gDraw until reassigned, so without this the figures below would
    // inherit LT_CENTER.
    gDraw.lineType = LT_CONTINUOUS;
    DrawRect(dc, 300, 500, 900, 800);
    DrawLineThick(dc, 300, 900, 900, 900);
    SetDxfLayer(LAYER_ARMATURA);
    DrawArc(dc, 600, 1200, 0, 90, 100);
    DrawEllipseArc(dc, 600, 1200, 180, 270, 100, 50);
    DrawCircle(dc, 600, 1500, 0, 360, 80);
    DrawEllipseBox(dc, 500, 1700, 510, 1707);
    SetDxfLayer(LAYER_VYNOSKI);
    DrawBreakV(dc, 1000, 300, 300);
    DrawBreakH(dc, 1100, 300, 300);
    DrawWeldCallout(dc, 1200, 1200, 100, gDraw.textH1, 0);
    DrawWeldCallout(dc, 1800, 1200, 100, gDraw.textH1, 1);
    SetDxfLayer(LAYER_TEXT);
    gDraw.textAlign = DXF_ALIGN_CENTER;
    // The dash, ё and № lie outside the contiguous А–я range of code page 1251, so the title
    // exercises more than plain letters.
    const std::string title = Utf8ToCp1251("Балка Бм1 — ё №5");
    DrawTextAt(dc, 1000, 2000, title.c_str());
    DrawTextAt(dc, 1000, 2100, "");
    gDraw.textAlign = DXF_ALIGN_FIT;
    const std::string fitted = Utf8ToCp1251("Спецификация");
    DrawTextBetween(dc, 300, 2200, fitted.c_str(), 900, 2200);
    gDraw.textAlign = DXF_ALIGN_LEFT;
    gDraw.textAngle = 90;
    // The doubled backslash passes the DXF escape \U+2205 as plain ASCII text, which needs no
    // conversion.
    DrawTextAt(dc, 300, 2500, "\\U+2205");
    gDraw.textAngle = 0;
    // A chain of every dimension family and mode.
    SetDxfLayer(LAYER_DIMENSION);
    SetDxfWidth(gDraw.dxfWidths[0]);
    gDraw.textAlign = DXF_ALIGN_CENTER;
    for (int16_t mode = 0; mode < 4; ++mode) {
        // Modes 0 to 3 step the offset through 0, 200, 400 and 600 here, and through 0 to -600
        // below.
        DrawDimH(dc, 300, 2600, 200.0f * mode, 0, 150, 1500, 1, mode, 1, 0);
        DrawDimV(dc, 1500, 2600, 0, -200.0f * mode, 150, 1500, 1, mode, 1, 0);
    }
    // One variable goes by address through the three calls, so what one leaves in it reaches the
    // next.
    int32_t alternate = 1;
    DrawDimHInt(dc, 300, 2800, 0, 0, 3000, 100, 0, &alternate);
    DrawDimHInt(dc, 300, 2800, 300, 0, 0, 100, 1, &alternate);
    DrawDimVInt(dc, 1800, 2800, 0, 0, 3000, 100, 0, &alternate);
    DrawDimHSimple(dc, 1000, 2850, 0, 0, 6000, 100, 0);
    DrawDimHSimple(dc, 1000, 2850, 600, 0, 0, 100, 1);
}
