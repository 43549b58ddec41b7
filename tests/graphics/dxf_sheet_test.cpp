// A whole DXF sheet written through every primitive, read back by the independent checker.
#include <gtest/gtest.h>

#include "dxf_support.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"
#include "sample_sheet.h"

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

TEST(DxfSheet, TheSameScriptOnADeviceGivesTheDeviceCalls) {
    ResetDxfState();
    MakeDrawPens(0);
    RecordingDc dc;
    DrawSampleSheet(&dc);
    MakeDrawPens(1);
    // The four DXF lines of the thin rectangle are one polyline on a device, and the empty text
    // draws nothing; everything else maps one to one.
    EXPECT_EQ(dc.CallsNamed("LineTo").size(), 46u);
    EXPECT_EQ(dc.CallsNamed("MoveToEx").size(), 46u);
    EXPECT_EQ(dc.CallsNamed("Polyline").size(), 2u);
    EXPECT_EQ(dc.CallsNamed("Arc").size(), 3u);
    EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 1u);
    EXPECT_EQ(dc.CallsNamed("TextOut").size(), 14u);
    EXPECT_EQ(dc.CallsNamed("SelectBrush"), (std::vector<std::string>(2, "SelectBrush 0 000000")));
    EXPECT_EQ(dc.Calls().size(), 46u * 2 + 2 + 3 + 1 + 14 + 2);
}
