// A whole DXF sheet written through every primitive, read back by the independent checker.
#include <gtest/gtest.h>

#include "core/cp1251.h"
#include "dxf_support.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"

namespace {

// The drawing script of the sheet; the same calls serve the device tests.
void DrawSampleSheet(Dc* dc) {
    SetDxfLayer(LAYER_RAMKA);
    SetDxfWidth(gDraw.dxfWidths[4]);
    DrawRectThick(dc, 200, 50, 2050, 2920);
    SetDxfLayer(LAYER_BETON);
    SetDxfWidth(gDraw.dxfWidths[1]);
    gDraw.lineType = LT_DASHED;
    DrawLine(dc, 300, 300, 900, 300);
    gDraw.lineType = LT_CENTER;
    DrawLine(dc, 300, 400, 900, 400);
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
    const std::string title = Utf8ToCp1251("Балка Бм1 — ё №5");
    DrawTextAt(dc, 1000, 2000, title.c_str());
    DrawTextAt(dc, 1000, 2100, "");
    gDraw.textAlign = DXF_ALIGN_FIT;
    const std::string fitted = Utf8ToCp1251("Спецификация");
    DrawTextBetween(dc, 300, 2200, fitted.c_str(), 900, 2200);
    gDraw.textAlign = DXF_ALIGN_LEFT;
    gDraw.textAngle = 90;
    DrawTextAt(dc, 300, 2500, "\\U+2205");
    gDraw.textAngle = 0;
    // A chain of every dimension family and mode.
    SetDxfLayer(LAYER_DIMENSION);
    SetDxfWidth(gDraw.dxfWidths[0]);
    gDraw.textAlign = DXF_ALIGN_CENTER;
    for (int16_t mode = 0; mode < 4; ++mode) {
        DrawDimH(dc, 300, 2600, 200.0f * mode, 0, 150, 1500, 1, mode, 1, 0);
        DrawDimV(dc, 1500, 2600, 0, -200.0f * mode, 150, 1500, 1, mode, 1, 0);
    }
    int32_t alternate = 1;
    DrawDimHInt(dc, 300, 2800, 0, 0, 3000, 100, 0, &alternate);
    DrawDimHInt(dc, 300, 2800, 300, 0, 0, 100, 1, &alternate);
    DrawDimVInt(dc, 1800, 2800, 0, 0, 3000, 100, 0, &alternate);
    DrawDimHSimple(dc, 1000, 2850, 0, 0, 6000, 100, 0);
    DrawDimHSimple(dc, 1000, 2850, 600, 0, 0, 100, 1);
}

}  // namespace

TEST(DxfSheet, EverySheetEntityReadsBackWithItsLayerAndTexts) {
    ResetDxfState();
    MakeDrawPens(0);
    std::string dir = ScratchDir("sheet");
    std::string path = DxfFilePath(dir + "/ДОМ.F95", true, 2);
    ASSERT_EQ(OpenDxfFileAt(path, 1), 1);
    DrawSampleSheet(nullptr);
    WriteDxfTrailer();
    MakeDrawPens(1);

    DxfCheckResult check = RunDxfCheck(path, {"--expect",       "LINE=49",
                                              "--expect",       "POLYLINE=5",
                                              "--expect",       "ARC=2",
                                              "--expect",       "CIRCLE=2",
                                              "--expect",       "TEXT=15",
                                              "--expect-layer", "Ramka:POLYLINE=4",
                                              "--expect-layer", "Beton:LINE=6",
                                              "--expect-layer", "Beton:POLYLINE=1",
                                              "--expect-layer", "Armatura:CIRCLE=2",
                                              "--expect-layer", "Vynoski:LINE=16",
                                              "--expect-layer", "Vynoski:TEXT=2",
                                              "--expect-layer", "Text:TEXT=4",
                                              "--text",         "Балка Бм1 — ё №5",
                                              "--text",         "Спецификация",
                                              "--text",         "ГОСТ 14098-91-К1-Кт",
                                              "--text",         "",
                                              "--text",         "\\U+2205"});
    EXPECT_EQ(check.status, 0) << check.output;
}

TEST(DxfSheet, TheCheckerRefusesADamagedFile) {
    std::string dir = ScratchDir("damaged");
    std::string path = dir + "/1KG_BAD.DXF";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs(" 0\r\nSECTION\r\n 2\r\nENTITIES\r\n 0\r\nLINE\r\n 10\r\nnot a number\r\n", f);
    fclose(f);
    DxfCheckResult check = RunDxfCheck(path);
    EXPECT_NE(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("FAILED"), std::string::npos);
    // And a good file with an expectation that does not hold.
    ResetDxfState();
    std::string good = dir + "/1KG_GOOD.DXF";
    ASSERT_EQ(OpenDxfFileAt(good, 1), 1);
    DrawLine(nullptr, 0, 0, 10, 10);
    WriteDxfTrailer();
    check = RunDxfCheck(good, {"--expect", "LINE=2"});
    EXPECT_NE(check.status, 0) << check.output;
}
