// The labels of the cage and mesh pictures on small hand-made sheets: where a bar's callout goes
// when its rule's place is taken, and the weld note of a cage whose bars stand closer than the
// note is long.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "documents/products/product_kit.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/label_placement.h"
#include "sheet_support.h"

namespace {

// The point of the TEXT entity of `text` as a device point of the page (DXF Y flipped back).
bool TextPoint(const std::vector<SheetEntity>& all, const std::string& text, double* x,
               double* y) {
    for (const SheetEntity& e : all) {
        if (e.type != "TEXT" || e.Str(1) != text) continue;
        *x = e.Real(11) * 10;
        *y = gDraw.dxfSheetH - e.Real(21) * 10;
        return true;
    }
    return false;
}

class ProductLabelsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetPageState(1, true);
        ClearDocFlags();
        ClearUnplacedLabels();
        h_ = gDraw.textH1;
    }
    void TearDown() override { ClearDocFlags(); }

    // Draws what the sheet holds, then the labels, on the DXF road; the entities written.
    std::vector<SheetEntity> Sheet(const std::function<void()>& holds,
                                   const std::function<void()>& labels) {
        const std::string path =
            OutputScratchDir("product_labels") + "/" + std::to_string(files_++) + ".DXF";
        OpenDxfFileAt(path, 1);
        {
            SheetLabels sheet(3, true);
            SetDxfLayer(LAYER_KARKAS);
            holds();
            SetDxfLayer(LAYER_TEXT);
            labels();
        }
        WriteDxfTrailer();
        return ReadDxfEntities(path);
    }

    double h_ = 0;
    int files_ = 0;
};

TEST_F(ProductLabelsTest, ABarsCalloutTurnsOverOrLengthensItsLeaderWhereItsPlaceIsTaken) {
    // The callout "3": a leader from the bar at (1000, 1000) up and to the right to its knee
    // (1000 + h, 1000 - h), the number centred half a text height beyond the knee. Turned left
    // for right it stands as far to the left; one text height longer, its knee moves on along
    // the leader.
    const double h = h_;
    const double along = h / std::sqrt(2.0);
    const double ruleX = 1000 + 1.5 * h, ruleY = 1000 - h;
    const double leftX = 1000 - 1.5 * h;
    const double longX = 1000 + 1.5 * h + along, longY = 1000 - h - along;
    struct Case {
        const char* name;
        std::vector<double> linesAtX;  // upright lines from 1000 - 1.6h to 1000 - 0.5h
        double x, y;
        bool clear;
    };
    const std::vector<Case> cases = {
        {"nothing in the way: the rule's place", {}, ruleX, ruleY, true},
        {"a bar through the rule's place: turned to the left", {ruleX}, leftX, ruleY, true},
        {"bars through both places: one text height further along its leader",
         {ruleX, leftX},
         longX,
         longY,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearUnplacedLabels();
        const std::vector<SheetEntity> all = Sheet(
            [&] {
                for (double x : c.linesAtX)
                    DrawLine(nullptr, static_cast<int>(x), static_cast<int>(1000 - 1.6 * h),
                             static_cast<int>(x), static_cast<int>(1000 - 0.5 * h));
            },
            [&] {
                PlaceBarCallout(nullptr, NumberOnLeader(1000, 1000, 1000 + h, 1000 - h, "3",
                                                        1000 + 1.5 * h, 1000 - h));
            });
        double x = 0, y = 0;
        ASSERT_TRUE(TextPoint(all, "3", &x, &y));
        EXPECT_NEAR(x, c.x, 1.5);
        EXPECT_NEAR(y, c.y, 1.5);
        EXPECT_EQ(UnplacedLabels().empty(), c.clear);
    }
}

TEST_F(ProductLabelsTest, ACalloutWithNoFreeRoomKeepsItsRulesPlaceAndIsReported) {
    const double h = h_;
    const std::vector<SheetEntity> all = Sheet(
        [&] {
            // Upright bars every quarter text height over the whole neighbourhood.
            for (double x = 1000 - 8 * h; x <= 1000 + 8 * h; x += 0.25 * h)
                DrawLine(nullptr, static_cast<int>(x), static_cast<int>(1000 - 8 * h),
                         static_cast<int>(x), static_cast<int>(1000 + 8 * h));
        },
        [&] {
            PlaceBarCallout(nullptr, NumberOnLeader(1000, 1000, 1000 + h, 1000 - h, "3",
                                                    1000 + 1.5 * h, 1000 - h));
        });
    double x = 0, y = 0;
    ASSERT_TRUE(TextPoint(all, "3", &x, &y));
    EXPECT_NEAR(x, 1000 + 1.5 * h, 1.5);
    EXPECT_NEAR(y, 1000 - h, 1.5);
    ASSERT_EQ(UnplacedLabels().size(), 1u);
    EXPECT_EQ(UnplacedLabels()[0].text, "3");
}

TEST_F(ProductLabelsTest, TheWeldNoteOfANarrowCageRisesAboveTheBarsEnds) {
    // Upright bars two text heights apart, far narrower than the note, from 1000 - 6h to
    // 1000 + 6h; the joint on the middle bar at (1000, 1000), the note to the left as the rule
    // writes it. No place between the bars is clear: the leader grows until the note stands
    // above the bars' ends, still starting at the joint.
    const double h = h_;
    const double top = 1000 - 6 * h;
    const std::string note = W("ГОСТ 14098-91-К1-Кт");
    const std::vector<SheetEntity> all = Sheet(
        [&] {
            for (int k = -6; k <= 6; ++k)
                DrawLine(nullptr, static_cast<int>(1000 + 2 * k * h), static_cast<int>(top),
                         static_cast<int>(1000 + 2 * k * h), static_cast<int>(1000 + 6 * h));
        },
        [&] {
            PlaceWeldCallout(nullptr, 1000, 1000, static_cast<int>(1.7 * h),
                             static_cast<int>(h), 1);
        });
    EXPECT_TRUE(UnplacedLabels().empty());
    double x = 0, y = 0;
    ASSERT_TRUE(TextPoint(all, note, &x, &y));
    EXPECT_LT(y, top);
    // Its leader runs from the joint to beyond the bars' ends (DXF mm, Y upward).
    const double jointX = 100, jointY = (gDraw.dxfSheetH - 1000) / 10;
    const double topY = (gDraw.dxfSheetH - top) / 10;
    bool fromJoint = false;
    for (const Seg& s : LinesOf(all)) {
        const bool startsThere = std::abs(s.x1 - jointX) < 0.05 && std::abs(s.y1 - jointY) < 0.05;
        const bool endsThere = std::abs(s.x2 - jointX) < 0.05 && std::abs(s.y2 - jointY) < 0.05;
        if ((startsThere && s.y2 > topY) || (endsThere && s.y1 > topY)) fromJoint = true;
    }
    EXPECT_TRUE(fromJoint);
}

TEST_F(ProductLabelsTest, TheWeldNoteSlidesAlongALongerShelfIntoTheRoomBetweenTwoBars) {
    // The joint on a bar just under the frame's top, at (1000, y0), the note to the left as the
    // rule writes it. Bars three text heights apart from three text heights left of the joint to
    // the right strike the note's place and every place to the right; the frame leaves no room
    // above; cross bars close together below the joint leave none below. Eleven text heights
    // left of the joint's neighbour stands the next bar: the note slides along its shelf into
    // that room, at the rule's height.
    const double h = h_;
    const double y0 = gDraw.page.top + 3.3 * h;
    const std::string note = W("ГОСТ 14098-91-К1-Кт");
    const std::vector<SheetEntity> all = Sheet(
        [&] {
            std::vector<double> bars = {1000 - 14 * h};
            for (int k = -1; k <= 10; ++k) bars.push_back(1000 + 3 * k * h);
            for (double x : bars)
                DrawLine(nullptr, static_cast<int>(x), static_cast<int>(y0 - 3.1 * h),
                         static_cast<int>(x), static_cast<int>(y0 + 14 * h));
            for (double y = y0 + 0.5 * h; y <= y0 + 14 * h; y += 0.4 * h)
                DrawLine(nullptr, static_cast<int>(1000 - 14 * h), static_cast<int>(y),
                         static_cast<int>(1000 + 30 * h), static_cast<int>(y));
        },
        [&] {
            PlaceWeldCallout(nullptr, 1000, static_cast<int>(y0), static_cast<int>(1.7 * h),
                             static_cast<int>(h), 1);
        });
    EXPECT_TRUE(UnplacedLabels().empty());
    double x = 0, y = 0;
    ASSERT_TRUE(TextPoint(all, note, &x, &y));
    EXPECT_GT(x, 1000 - 14 * h);
    EXPECT_LT(x, 1000 - 3 * h);
    EXPECT_NEAR(y, static_cast<int>(y0) - static_cast<int>(1.7 * h) - static_cast<int>(h) / 5, 1.5);
}

}  // namespace
