// Drawing primitives in both forms: the device calls and the DXF entities, line by line.
#include "graphics/primitives.h"

#include <gtest/gtest.h>

#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"

namespace {

using Lines = std::vector<std::string>;

// Gives each test the same start, since the primitives read their settings from the global gDraw:
// a test may change lineType, textAlign, textH1 or dxfTop without putting it back. The sheet is
// 2970 units high at 10 units per mm, so the expected DXF numbers are a tenth of the arguments,
// with Y flipped: y = 200 comes out as (2970 − 200) / 10 = 277.
class PrimitivesTest : public ::testing::Test {
protected:
    // ResetDxfState replaces gDraw as a whole, so it has to run first; a handle set before it
    // would be lost.
    void SetUp() override {
        ResetDxfState();
        SetDxfLayer(LAYER_SPECIFICATION);
        SetDxfWidth(0.25f);
        // BeginCapture keeps the larger of this value and 0x65 and puts it back after opening the
        // file, so the first entity of a test reads "70". Handles are hexadecimal and run on from
        // one capture to the next within a test.
        gDraw.dxfNextHandle = 0x70;
    }
};

// Builds the expected lines of one LINE in the shape CaptureDxf returns them: from the entity name
// to the " 0" that introduces whatever follows. Because that closing " 0" belongs to the entity,
// expectations for several lines can simply be joined. A null `lineType` leaves out the whole " 6"
// pair, code and value.
Lines LineEntity(const char* handle, const char* lineType, const char* x1, const char* y1,
                 const char* x2, const char* y2) {
    Lines l = {"LINE", " 5", handle, " 100", "AcDbEntity", " 8", "Specification"};
    if (lineType) {
        l.push_back(" 6");
        l.push_back(lineType);
    }
    Lines rest = {" 100", "AcDbLine", " 39", "0.250000", " 10", x1,  " 20",
                  y1,     " 11",      x2,    " 21",      y2,    " 0"};
    l.insert(l.end(), rest.begin(), rest.end());
    return l;
}

}  // namespace

// Types 0 to 2 are written by name, while 3 and −1 must leave the line type out instead of writing
// an empty or wrong name. The coordinates are single-precision values printed with six decimals,
// hence 123.400002 for 1234 units.
TEST_F(PrimitivesTest, LineInDxfForEveryLineType) {
    struct Case {
        int16_t lineType;
        const char* name;
        const char* handle;  // the handles run on from 70 across the captures
    } cases[] = {{0, "CONTINUOUS", "70"},
                 {1, "DASHED", "71"},
                 {2, "CENTER", "72"},
                 {3, nullptr, "73"},
                 {-1, nullptr, "74"}};
    for (const Case& c : cases) {
        gDraw.lineType = c.lineType;
        // Equal points still give a (zero-length) line in DXF.
        EXPECT_EQ(
            CaptureDxf([] { DrawLine(nullptr, 1234, 100, 1234, 100); }),
            LineEntity(c.handle, c.name, "123.400002", "287.000000", "123.400002", "287.000000"))
            << c.lineType;
    }
}

// The device form differs from the DXF form here: a line between equal points makes no call at
// all. Thick and thin lines give the same pair of calls.
TEST_F(PrimitivesTest, LineOnADeviceSkipsEqualPoints) {
    RecordingDc dc;
    DrawLine(&dc, 5, 6, 5, 6);
    EXPECT_TRUE(dc.Calls().empty());
    DrawLine(&dc, 5, 6, 7, 8);
    DrawLineThick(&dc, 1, 2, 3, 4);
    EXPECT_EQ(dc.Calls(), (Lines{"MoveToEx 5 6", "LineTo 7 8", "MoveToEx 1 2", "LineTo 3 4"}));
}

TEST_F(PrimitivesTest, ThickLineIsATwoVertexPolyline) {
    // With the top at 10 the flip is 2970 + 10 − y: y = 0 gives 2980, written as 298, and y = 2970
    // gives 10, written as 1.
    gDraw.dxfTop = 10;  // the flip adds the top
    Lines expected = {"POLYLINE",
                      " 5",
                      "70",
                      " 100",
                      "AcDbEntity",
                      " 8",
                      "Specification",
                      " 48",
                      "50.0",
                      " 100",
                      "AcDb2DPolyline",
                      " 66",
                      "1",
                      " 70",
                      "0",
                      " 40",
                      "0.250000",
                      " 41",
                      "0.250000",
                      " 0",
                      "VERTEX",
                      " 5",
                      "71",
                      " 8",
                      "Specification",
                      " 10",
                      "0.000000",
                      " 20",
                      "298.000000",
                      " 0",
                      "VERTEX",
                      " 5",
                      "72",
                      " 8",
                      "Specification",
                      " 10",
                      "10.000000",
                      " 20",
                      "1.000000",
                      " 0",
                      "SEQEND",
                      " 5",
                      "73",
                      " 0"};
    // One thick line uses four handles: 70 for the polyline, 71 and 72 for its vertices and 73 for
    // the SEQEND.
    EXPECT_EQ(CaptureDxf([] { DrawLineThick(nullptr, 0, 0, 100, 2970); }), expected);
    // Every polyline, vertex and end of sequence gets the next handle of the file.
    auto second = CaptureDxf([] { DrawLineThick(nullptr, 0, 0, 1, 1); });
    // Index 2 is the value after the entity name and its " 5" code.
    EXPECT_EQ(second[2], "74");
}

// On a device a rectangle is a single closed Polyline whose fifth point repeats the first. In DXF
// it becomes four separate entities that follow the same corners in the same order, so both forms
// are checked against one path.
TEST_F(PrimitivesTest, RectanglesGoAroundTheSamePath) {
    RecordingDc dc;
    DrawRect(&dc, 0, 0, 10, 20);
    DrawRectThick(&dc, 1, 1, 2, 2);
    EXPECT_EQ(dc.Calls(),
              (Lines{"Polyline 0 0 10 0 10 20 0 20 0 0", "Polyline 1 1 2 1 2 2 1 2 1 1"}));
    Lines thin = CaptureDxf([] { DrawRect(nullptr, 0, 0, 10, 20); });
    Lines expected;
    for (auto seg :
         {LineEntity("70", "CONTINUOUS", "0.000000", "297.000000", "1.000000", "297.000000"),
          LineEntity("71", "CONTINUOUS", "1.000000", "297.000000", "1.000000", "295.000000"),
          LineEntity("72", "CONTINUOUS", "1.000000", "295.000000", "0.000000", "295.000000"),
          LineEntity("73", "CONTINUOUS", "0.000000", "295.000000", "0.000000", "297.000000")}) {
        expected.insert(expected.end(), seg.begin(), seg.end());
    }
    EXPECT_EQ(thin, expected);
    Lines thick = CaptureDxf([] { DrawRectThick(nullptr, 0, 0, 10, 20); });
    // The count compares whole lines, so "POLYLINE" is not taken for "LINE", and the zero below
    // proves that no thin side was written.
    EXPECT_EQ(std::count(thick.begin(), thick.end(), "POLYLINE"), 4);
    EXPECT_EQ(std::count(thick.begin(), thick.end(), "LINE"), 0);
}

TEST_F(PrimitivesTest, TextsInDxf) {
    gDraw.textAlign = DXF_ALIGN_CENTER;
    gDraw.textAngle = 90;
    std::string cyr = Utf8ToCp1251("Абв");
    // Expected lines of one TEXT. The second point (" 11", " 21") is present for both kinds of
    // text: DrawTextAt repeats its only point there, DrawTextBetween writes its end point. `s` is
    // compared as CP1251 bytes, the form in which it stands in the file.
    auto text = [&](const char* x1, const char* y1, const std::string& s, const char* x2,
                    const char* y2, const char* handle, const char* align) {
        return Lines{"TEXT",
                     " 5",
                     handle,
                     " 100",
                     "AcDbEntity",
                     " 8",
                     "Specification",
                     " 48",
                     "50.0",
                     " 100",
                     "AcDbText",
                     " 10",
                     x1,
                     " 20",
                     y1,
                     " 40",
                     "2.500000",
                     " 1",
                     s,
                     " 50",
                     "90.000000",
                     " 41",
                     "0.700000",
                     " 51",
                     "15.000000",
                     " 7",
                     "ZEMBRAL",
                     " 72",
                     align,
                     " 11",
                     x2,
                     " 21",
                     y2,
                     " 100",
                     "AcDbText",
                     " 0"};
    };
    EXPECT_EQ(CaptureDxf([&] { DrawTextAt(nullptr, 100, 200, cyr.c_str()); }),
              text("10.000000", "277.000000", cyr, "10.000000", "277.000000", "70", "1"));
    // An empty text is still an entity, with an empty text line.
    EXPECT_EQ(CaptureDxf([] { DrawTextAt(nullptr, 0, 2970, ""); }),
              text("0.000000", "0.000000", "", "0.000000", "0.000000", "71", "1"));
    // The alignment changes the " 72" value from 1 to 5; the angle of 90 set above still applies.
    gDraw.textAlign = DXF_ALIGN_FIT;
    EXPECT_EQ(CaptureDxf([] { DrawTextBetween(nullptr, 100, 200, "fit", 300, 200); }),
              text("10.000000", "277.000000", "fit", "30.000000", "277.000000", "72", "5"));
}

// A DXF value must stay on one line, so a line break inside a text would shift every code and
// value after it. CR and LF each become a space, which gives two spaces between the words. Longer
// texts are cut to 255 characters.
TEST_F(PrimitivesTest, TextsAreBoundedAndKeepTheFileLineStructure) {
    std::string longText(300, 'x');
    Lines lines = CaptureDxf([&] { DrawTextAt(nullptr, 0, 0, longText.c_str()); });
    ASSERT_GT(lines.size(), 18u);
    EXPECT_EQ(lines[18], std::string(255, 'x'));
    lines = CaptureDxf([] { DrawTextAt(nullptr, 0, 0, "two\r\nlines"); });
    EXPECT_EQ(lines[18], "two  lines");
    // A TEXT entity is 36 lines with its closing " 0"; a surplus line here would mean that the
    // break got through.
    EXPECT_EQ(lines.size(), 36u);
}

// Empty texts make no call, unlike in DXF. DrawTextBetween uses just its first point on a device,
// so 50 and 60 do not appear.
TEST_F(PrimitivesTest, TextsOnADevice) {
    RecordingDc dc;
    DrawTextAt(&dc, 1, 2, "");
    DrawTextAt(&dc, 1, 2, "ab");
    DrawTextBetween(&dc, 3, 4, "cd", 50, 60);
    DrawTextBetween(&dc, 3, 4, "", 50, 60);
    EXPECT_EQ(dc.Calls(), (Lines{"TextOut 1 2 \"ab\"", "TextOut 3 4 \"cd\""}));
}

TEST_F(PrimitivesTest, ArcsAndCirclesInDxf) {
    // The end angle is expected 0.1° short of the requested 90, as 89.900002 in single precision.
    auto arc = [](const char* handle) {
        return Lines{"ARC",           " 5",   handle,      " 100", "AcDbEntity", " 8",
                     "Specification", " 48",  "50.0",      " 100", "AcDbCircle", " 39",
                     "0.250000",      " 10",  "10.000000", " 20",  "277.000000", " 40",
                     "5.000000",      " 100", "AcDbArc",   " 50",  "0.000000",   " 51",
                     "89.900002",     " 0"};
    };
    EXPECT_EQ(CaptureDxf([] { DrawArc(nullptr, 100, 200, 0, 90, 50); }), arc("70"));
    // The elliptic arc is written with its first radius.
    EXPECT_EQ(CaptureDxf([] { DrawEllipseArc(nullptr, 100, 200, 0, 90, 50, 20); }), arc("71"));
    auto circle = [](const char* handle) {
        return Lines{"CIRCLE",        " 5",  handle,     " 100", "AcDbEntity", " 8",
                     "Specification", " 48", "50.0",     " 100", "AcDbCircle", " 39",
                     "0.250000",      " 10", "0.500000", " 20",  "296.649994", " 40",
                     "0.300000",      " 0"};
    };
    // A 10 × 7 box: centre (5, 3.5), radius the integer half of 7.
    EXPECT_EQ(CaptureDxf([] { DrawEllipseBox(nullptr, 0, 0, 10, 7); }), circle("72"));
    Lines full = CaptureDxf([] { DrawCircle(nullptr, 5, 3.5f, 30, 60, 3); });
    EXPECT_EQ(full, circle("73"));  // the angles have no effect on a DXF circle
}

// The Arc numbers are the bounding box, then the start and end points. Y grows downwards, so 90°
// lies above the centre: (100, 150) for centre (100, 200) and radius 50. Coordinates are cut to
// integers, as 15.5 to 15 for the circle. Circle and outline have equal start and end points,
// which Arc draws as a complete ellipse. For the outline, the arguments 1 and 6 give a box
// reaching 2 units sideways and 6 up and down.
TEST_F(PrimitivesTest, ArcsAndEllipsesOnADevice) {
    RecordingDc dc;
    DrawArc(&dc, 100, 200, 0, 90, 50);
    DrawEllipseArc(&dc, 100, 200, 180, 270, 50, 20);
    DrawCircle(&dc, 10.5f, 20.5f, 0, 360, 5);
    DrawEllipseBox(&dc, 0, 0, 10, 7);
    DrawEllipseOutline(&dc, 50, 50, 1, 6);
    DrawEllipseOutline(nullptr, 50, 50, 1, 6);  // nothing to write in DXF
    EXPECT_EQ(dc.Calls(), (Lines{"Arc 50 150 150 250 150 200 100 150",
                                 "Arc 50 180 150 220 50 200 99 220",  // cos 270° is a hair below 0
                                 "Arc 5 15 15 25 15 20 15 20", "Ellipse 0 0 10 7",
                                 "Arc 48 44 52 56 52 50 52 50"}));
}

TEST_F(PrimitivesTest, BreakLines) {
    gDraw.textH1 = 55;
    RecordingDc dc;
    // The text height of 55 does not limit z here. The zig-zag takes the middle 10 of the 30
    // units, from 210 to 220, and swings 3 to each side of the axis.
    DrawBreakV(&dc, 100, 200, 30);  // z = 10, h = 15
    EXPECT_EQ(dc.Calls(),
              (Lines{"MoveToEx 100 200", "LineTo 100 210", "MoveToEx 100 210", "LineTo 103 214",
                     "MoveToEx 103 214", "LineTo 97 216", "MoveToEx 97 216", "LineTo 100 220",
                     "MoveToEx 100 220", "LineTo 100 230"}));
    dc.Clear();
    gDraw.textH1 = 6;           // the zig-zag is limited to the text height
    // The zig-zag now runs from 12 to 18 around the middle at 15 and swings 2 to each side; the
    // straight ends grow to 12 so that the whole length stays 30.
    DrawBreakH(&dc, 0, 0, 30);  // z = 6, h = 15
    EXPECT_EQ(dc.Calls(), (Lines{"MoveToEx 0 0", "LineTo 12 0", "MoveToEx 12 0", "LineTo 14 -2",
                                 "MoveToEx 14 -2", "LineTo 16 2", "MoveToEx 16 2", "LineTo 18 0",
                                 "MoveToEx 18 0", "LineTo 30 0"}));
    Lines dxf = CaptureDxf([] { DrawBreakH(nullptr, 0, 0, 30); });
    EXPECT_EQ(std::count(dxf.begin(), dxf.end(), "LINE"), 5);
}

TEST_F(PrimitivesTest, WeldCalloutOrientations) {
    MakeDrawPens(0);
    const std::string text = Utf8ToCp1251("ГОСТ 14098-91-К1-Кт");  // 19 characters
    RecordingDc dc;                                                // 10 units a character: w = 190
    // Height 100 puts the shelf at y = 900 and moves its start 50 sideways, to 1050. It ends at
    // 1050 + 190 = 1240, and the text stands at its middle, 1050 + 95 = 1145, 9 units above it.
    // The last short line starts at the tip again.
    DrawWeldCallout(&dc, 1000, 1000, 100, 45, 0);
    EXPECT_EQ(dc.Calls(), (Lines{"SelectBrush 0 000000", "TextOut 1145 891 \"" + text + "\"",
                                 "MoveToEx 1000 1000", "LineTo 1050 900", "MoveToEx 1050 900",
                                 "LineTo 1240 900", "MoveToEx 1000 1000", "LineTo 1008 969"}));
    dc.Clear();
    // Orientation 1 mirrors the X offsets about the tip: 1145 becomes 855, 1240 becomes 760 and
    // 1008 becomes 992. The Y values stay the same.
    DrawWeldCallout(&dc, 1000, 1000, 100, 45, 1);
    EXPECT_EQ(dc.Calls(), (Lines{"SelectBrush 0 000000", "TextOut 855 891 \"" + text + "\"",
                                 "MoveToEx 1000 1000", "LineTo 950 900", "MoveToEx 950 900",
                                 "LineTo 760 900", "MoveToEx 1000 1000", "LineTo 992 969"}));
    // Orientations 2 and 3 get as far as selecting the brush and draw nothing, whereas values
    // outside 0 to 3 must not touch the device at all.
    for (int orientation : {2, 3}) {
        dc.Clear();
        DrawWeldCallout(&dc, 1000, 1000, 100, 45, orientation);
        EXPECT_EQ(dc.Calls(), Lines{"SelectBrush 0 000000"}) << orientation;
    }
    for (int orientation : {4, -1}) {
        dc.Clear();
        DrawWeldCallout(&dc, 1000, 1000, 100, 45, orientation);
        EXPECT_TRUE(dc.Calls().empty()) << orientation;
        // With no entity written, the section holds just its name and " 0" before the trailer, the
        // five lines EndCapture requires, so the result is empty without a test failure.
        EXPECT_TRUE(
            CaptureDxf([&] { DrawWeldCallout(nullptr, 0, 0, 100, 45, orientation); }).empty());
    }
    // DXF: w = trunc(20 × 45 × 0.4) = 360; the text at x + trunc(50 + 180).
    Lines dxf = CaptureDxf([] { DrawWeldCallout(nullptr, 1000, 1000, 100, 45, 0); });
    // The text is the first entity, so indexes 12 and 14 are its X and Y values; the size is
    // asserted first because both are read directly.
    ASSERT_GE(dxf.size(), 16u);
    EXPECT_EQ(dxf[12], "123.000000");  // X of 1230
    EXPECT_EQ(dxf[14], "207.899994");  // Y of 891: (2970 − 891) × 0.1
    EXPECT_EQ(std::count(dxf.begin(), dxf.end(), "LINE"), 3);
    EXPECT_NE(std::find(dxf.begin(), dxf.end(), "141.000000"), dxf.end());  // shelf end 1410
    MakeDrawPens(1);
}
