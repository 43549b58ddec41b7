// A whole DXF sheet written through every primitive, read back by the independent checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "dxf_support.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/testing/recording_dc.h"
#include "sample_sheet.h"

TEST(DxfSheet, EverySheetEntityReadsBackWithItsLayerAndTexts) {
    ResetDxfState();
    MakeDrawPens(0);
    std::string dir = ScratchDir("sheet");
    // The program's paths are CP1251; the sheet stands on disk under its UTF-8 name.
    std::string path = DxfFilePath(dir + Utf8ToCp1251("/ДОМ.F95"), true, 2);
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

TEST(DxfSheet, ALargeSheetKeepsEveryEntityWithUniqueHandles) {
    // Far more entities than the handles of the prologue: a reader that gave handle-less entities
    // handles of its own would collide with the running ones and lose entities.
    ResetDxfState();
    std::string path = ScratchDir("large") + "/7KG_BIG.DXF";
    ASSERT_EQ(OpenDxfFileAt(path, 2), 1);
    const std::string text = Utf8ToCp1251("Бм");
    for (int i = 0; i < 4000; ++i) {
        SetDxfLayer(static_cast<int16_t>(i % kLayerCount));
        const int x = i % 400 * 10;
        const int y = i / 400 * 280 + 20;
        gDraw.lineType = static_cast<int16_t>(i % 3);
        DrawLine(nullptr, x, y, x + 8, y);
        DrawLine(nullptr, x, y + 2, x + 8, y + 2);
        DrawLineThick(nullptr, x, y + 4, x + 8, y + 4);
        DrawArc(nullptr, x + 4, y + 10, 0, 180, 4);
        DrawCircle(nullptr, x + 4, y + 20, 0, 360, 3);
        DrawTextAt(nullptr, x, y + 30, (text + std::to_string(i)).c_str());
    }
    const uint32_t nextHandle = gDraw.dxfNextHandle;
    WriteDxfTrailer();

    DxfCheckResult check =
        RunDxfCheck(path, {"--expect", "LINE=8000", "--expect", "POLYLINE=4000", "--expect",
                           "ARC=4000", "--expect", "CIRCLE=4000", "--expect", "TEXT=4000",
                           "--expect-layer", "Setka_T:TEXT=266", "--text", "Бм3999"});
    EXPECT_EQ(check.status, 0) << check.output.substr(check.output.find("ERROR"), 2000);
    // Each polyline brings its two vertices and its end of sequence with handles of their own.
    EXPECT_EQ(nextHandle, 0x65u + 8000 + 4000 * 4 + 4000 + 4000 + 4000);
    auto lines = SplitCrLfLines(ReadFileBytes(path));
    auto seed = std::find(lines.begin(), lines.end(), "$HANDSEED");
    ASSERT_NE(seed, lines.end());
    char expected[16];
    snprintf(expected, sizeof(expected), "%08X", nextHandle);
    EXPECT_EQ(seed[2], expected);
}

namespace {

using Lines = std::vector<std::string>;

// Index of the `n`-th line (from 0) that reads `text`, or the end.
size_t NthLine(const Lines& lines, const std::string& text, int n) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == text && n-- == 0) return i;
    }
    return lines.size();
}

// Takes out the handle pair right after the `n`-th record of type `type`.
void DropHandle(Lines& lines, const std::string& type, int n) {
    const size_t at = NthLine(lines, type, n);
    ASSERT_LT(at + 2, lines.size());
    ASSERT_EQ(lines[at + 1], " 5");
    lines.erase(lines.begin() + at + 1, lines.begin() + at + 3);
}

// The checker's report on one of the files of a run.
// The checker's report on the file the program names `cp1251Path`; it names it in UTF-8.
std::string ReportOn(const std::string& output, const std::string& cp1251Path) {
    const std::string path = FileSystemName(cp1251Path);
    const size_t from = output.find("FILE " + path + "\n");
    if (from == std::string::npos) return "";
    const size_t to = output.find(" " + path + "\n", from + 5 + path.size());
    return output.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace

TEST(DxfSheet, TheCheckerRefusesLostEntitiesMissingHandlesAndALowHandleSeed) {
    ResetDxfState();
    const std::string dir = ScratchDir("refused");
    const std::string goodPath = dir + "/1KG_GOOD.DXF";
    ASSERT_EQ(OpenDxfFileAt(goodPath, 1), 1);
    DrawLine(nullptr, 0, 0, 10, 10);
    DrawLine(nullptr, 0, 10, 10, 0);
    DrawLineThick(nullptr, 0, 0, 20, 0);
    DrawCircle(nullptr, 50, 50, 0, 360, 5);
    DrawTextAt(nullptr, 5, 5, "A");
    WriteDxfTrailer();
    const Lines good = SplitCrLfLines(ReadFileBytes(goodPath));

    struct Case {
        const char* name;
        std::function<void(Lines&)> damage;
        const char* error;  // a piece of the checker's error, empty for a file it must accept
    } cases[] = {
        {"good", [](Lines&) {}, ""},
        {"line without handle", [](Lines& l) { DropHandle(l, "LINE", 1); }, "LINE at line"},
        {"vertex without handle", [](Lines& l) { DropHandle(l, "VERTEX", 0); }, "VERTEX at line"},
        {"seqend without handle", [](Lines& l) { DropHandle(l, "SEQEND", 0); }, "SEQEND at line"},
        {"circle without handle", [](Lines& l) { DropHandle(l, "CIRCLE", 0); }, "CIRCLE at line"},
        {"handle seed below the entities",
         [](Lines& l) { l[NthLine(l, "$HANDSEED", 0) + 2] = "00000066"; },
         "$HANDSEED 66 is not above the handle 6C"},
        {"no handle seed",
         [](Lines& l) {
             const size_t at = NthLine(l, "$HANDSEED", 0);
             l.erase(l.begin() + at - 1, l.begin() + at + 3);
         },
         "the header has no $HANDSEED"},
        // Two entities with one handle: the reader keeps one of them and its audit says nothing.
        {"shared handle", [](Lines& l) { l[NthLine(l, "LINE", 1) + 2] = "65"; },
         "the file holds 5 entities, the reader kept 4 after the audit"},
        {"damaged number", [](Lines& l) { l[NthLine(l, " 10", 3) + 1] = "not a number"; }, "ERROR"},
    };
    std::vector<DxfCheckJob> jobs;
    for (const Case& c : cases) {
        Lines lines = good;
        c.damage(lines);
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string path = dir + "/" + c.name + ".DXF";
        std::ofstream(FsPath(path), std::ios::binary) << bytes;
        // Every file is judged on its own: the expectations hold for every one of them.
        jobs.push_back({path, {"--expect", "LINE=2", "--expect", "CIRCLE=1"}});
    }
    DxfCheckResult check = RunDxfCheck(jobs);
    EXPECT_NE(check.status, 0);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Case& c = cases[i];
        const std::string report = ReportOn(check.output, jobs[i].path);
        EXPECT_EQ(check.VerdictOn(jobs[i].path), *c.error ? "FAILED" : "OK") << c.name << report;
        EXPECT_NE(report.find(c.error), std::string::npos) << c.name << "\n" << report;
    }
    // A good file whose expectation does not hold.
    check = RunDxfCheck(goodPath, {"--expect", "LINE=3"});
    EXPECT_NE(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("expected 3 LINE, found 2"), std::string::npos) << check.output;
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
