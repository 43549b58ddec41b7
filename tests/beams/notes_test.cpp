// The notes of the span sheets: which notes a span gets, where each line stands in both
// orientations, and that no two lines share a place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "documents/beams/span_sheet.h"
#include "documents/beams/two_span_sheet.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"
#include "sheet_support.h"

namespace {

TEST(TwoSpanNotes, LinesFollowTheSheetsBindingAndNeverShareAPlace) {
    for (bool up : {false, true}) {
        for (bool leftBound : {false, true}) {
            for (int mask = 0; mask < 16; ++mask) {
                SCOPED_TRACE(mask + 100 * up + 10 * leftBound);
                TwoSpanNotes which;
                which.joint = mask & 1;
                which.slab = mask & 2;
                which.sideBars = mask & 4;
                which.shift = mask & 8;
                TwoSpanNoteLine lines[12];
                int count = 0;
                TwoSpanNoteLayout(which, up, leftBound, lines, &count);
                std::set<int> places, ids;
                for (int i = 0; i < count; ++i) {
                    places.insert(lines[i].offset);
                    ids.insert(lines[i].id);
                    // Bound on the left the notes stand in the box above its bottom, else below.
                    if (leftBound) {
                        EXPECT_LE(lines[i].offset, 0);
                    } else {
                        EXPECT_GE(lines[i].offset, 2);
                    }
                }
                EXPECT_EQ(static_cast<int>(places.size()), count);
                EXPECT_EQ(lines[0].id, 11533);  // the first note always, on one line
                EXPECT_EQ(ids.count(11526) + ids.count(11534) > 0, which.slab && !up);
                EXPECT_EQ(ids.count(11535) > 0, which.sideBars);
                EXPECT_EQ(ids.count(11522) > 0, which.joint);
                // The shift note: two long lines in the box, three short ones below it.
                EXPECT_EQ(ids.count(11528) > 0, which.shift && leftBound);
                EXPECT_EQ(ids.count(11530) > 0, which.shift && !leftBound);
            }
        }
    }
}

// The notes of a one-span sheet drawn on a recording display: the texts and their baselines.
class SpanNotes : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPageState(1, false);
        gDraw.unitsPerMm = 1.0f;
        gDraw.textH1 = gDraw.textH4 = 4;
        gFormat = 1;
        std::memset(&span, 0, sizeof span);
        span.h = 500;
        span.b = 200;
        span.spanLength = 6000;
        span.bottomAxis = 35;
        span.topAxis = 35;
        span.topDiameter = 12;
        std::memset(&a, 0, sizeof a);
        std::memset(&b, 0, sizeof b);
        a.position = 1;
        a.kind = b.kind = 4;
        b.position = 3;
        a.topDiameter = 12;
        std::memset(&beam, 0, sizeof beam);
    }
    void TearDown() override { gDoc = DOCFLAGS{}; }
    std::vector<std::pair<int, std::string>> Notes() {
        RecordingDc dc;
        DrawBalkaSpan(kBeamDown, &dc, 0, 0, 150, 400, 300, span, a, b, beam, nullptr, nullptr, 0);
        std::vector<std::pair<int, std::string>> out;
        for (const std::string& c : dc.CallsNamed("TextOut")) {
            int x = 0, y = 0;
            const std::size_t open = c.find('"'), close = c.rfind('"');
            if (std::sscanf(c.c_str(), "TextOut %d %d", &x, &y) == 2 && x == 8 && close > open)
                out.push_back({y, Cp1251ToUtf8(c.substr(open + 1, close - open - 1))});
        }
        return out;
    }
    BEAMSPAN span;
    BEAMSUPPORT a, b;
    BALKAARM beam;
};

TEST_F(SpanNotes, WhichNotesAndNoTwoOnOneLine) {
    struct Case {
        bool portrait;
        float width, stirrup;
        int cages;
        float slab;
        std::vector<std::string> starts;  // the first words of the lines in order
    };
    const std::vector<Case> cases = {
        // b = 200: (200 - 70 - 24) / 2 = 53, no shift note; b = 150: 28, the shift note.
        {true, 200, 8, 1, 0, {"В сечениях", "не в масштабе"}},
        {true, 150, 8, 1, 0, {"В сечениях", "не в масштабе", "Для соблюдения", " балки"}},
        {true, 150, 10, 1, 0, {"В сечениях", "не в масштабе", "Для соблюдения", " балки"}},
        {true, 200, 10, 2, 0, {"В сечениях", "не в масштабе", "При соединении", "рекомендуется"}},
        {false, 200, 8, 2, 0, {"В сечениях", "показаны"}},
        {false,
         200,
         10,
         2,
         200,
         {"В сечениях", "показаны", "При соединении", "рекомендуется", "Армирование",
          "перекрытия"}},
        {false,
         150,
         8,
         1,
         200,
         {"В сечениях", "показаны", "Армирование", "перекрытия", "Для соблюдения", "в верхней",
          "сдвинуть"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.portrait) + " " + std::to_string(c.width) + " " +
                     std::to_string(c.stirrup) + " " + std::to_string(c.slab));
        gDoc.portrait = c.portrait ? 1 : 0;
        gDoc.landscape = c.portrait ? 0 : 1;
        span.b = c.width;
        span.stirrupDiameter = c.stirrup;
        span.cageCount = static_cast<int16_t>(c.cages);
        span.slab1Thickness = c.slab;
        auto notes = Notes();
        std::sort(notes.begin(), notes.end());
        ASSERT_EQ(notes.size(), c.starts.size());
        std::set<int> lines;
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i].second.rfind(c.starts[i], 0), 0u) << notes[i].second;
            lines.insert(notes[i].first);
            // In portrait inside the box (bottom at 300), in landscape below it.
            if (c.portrait) {
                EXPECT_LE(notes[i].first, 300);
            } else {
                EXPECT_GT(notes[i].first, 300);
            }
        }
        EXPECT_EQ(lines.size(), notes.size());
    }
}

}  // namespace

namespace {

TEST(ElevationScale, ReserveFactorAndTheStrictFitOfBothTests) {
    // L = 6000 with a 400 mm column (ratio 15): 3; 3000 between 400 mm walls (7.5): 1.5; a ratio
    // of exactly 10: 1.5; a support without size counts as no ratio.
    const float l1[2] = {6000, 6000}, s1[2] = {400, 300};
    const float l2[2] = {3000, 3000}, s2[2] = {400, 400};
    const float l3[2] = {4000, 4000}, s3[2] = {400, 400};
    const float l4[2] = {4000, 4000}, s4[2] = {0, 0.00005f};
    EXPECT_EQ(ReserveFactor(l1, s1, 2), 3.0f);
    EXPECT_EQ(ReserveFactor(l2, s2, 2), 1.5f);
    EXPECT_EQ(ReserveFactor(l3, s3, 2), 1.5f);
    EXPECT_EQ(ReserveFactor(l4, s4, 2), 1.5f);
    gDraw.unitsPerMm = 10.0f;
    // 1:50 holds when 8000 mm x 10 / 50 = 1600 < W and 600 x 10 / 50 = 120 < halfH / 3.
    EXPECT_EQ(ElevationScaleN(1601, 363, 8000, 600), 50);
    // Equal is not enough: the next scale.
    EXPECT_EQ(ElevationScaleN(1600, 363, 8000, 600), 75);
    EXPECT_EQ(ElevationScaleN(1601, 360, 8000, 600), 75);
    // Nothing fits: the smallest scale of the list.
    EXPECT_EQ(ElevationScaleN(10, 10, 100000, 5000), 500);
}

}  // namespace
