// Title-block grids of forms 3 to 6 and the margin columns, in DXF and on devices.
#include "output/title_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/program_state.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "platform/testing/recording_dc.h"
#include "sheet_support.h"

namespace {

// Draws into a DXF sheet file of its own and reads the entities back.
template <class Body>
std::vector<SheetEntity> DxfOf(const std::string& name, int format, Body body,
                               std::vector<std::string>* files = nullptr) {
    const std::string path = OutputScratchDir("frames") + "/" + name + ".DXF";
    OpenDxfFileAt(path, format);
    body();
    WriteDxfTrailer();
    if (files) files->push_back(path);
    return ReadDxfEntities(path);
}

// A DXF line in mm as the block's own coordinates: x leftward from the frame's right side and y
// upward from its bottom (A4 portrait: right edge at 205 mm, bottom at 0).
Seg Block(double x1, double y1, double x2, double y2) { return Seg{205 - x1, y1, 205 - x2, y2}; }

bool Near(const Seg& a, const Seg& b) {
    return std::fabs(a.x1 - b.x1) < 1e-3 && std::fabs(a.y1 - b.y1) < 1e-3 &&
           std::fabs(a.x2 - b.x2) < 1e-3 && std::fabs(a.y2 - b.y2) < 1e-3;
}

bool Has(const std::vector<Seg>& lines, const Seg& s) {
    return std::any_of(lines.begin(), lines.end(), [&](const Seg& l) { return Near(l, s); });
}

class TitleBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPageState(1, true);
        gDopShtamp = 0;
    }
    void TearDown() override { gDopShtamp = 0; }
};

}  // namespace

TEST_F(TitleBlocks, EveryFormsGridInDxfStandsInItsBoxOnTheFrameLayer) {
    struct Case {
        int form;
        size_t lines;
        double height;
        std::vector<Seg> distinctive;
    };
    const Case cases[] = {
        // Form 3: the full top line, the 50 mm field's split at 25 mm and its three columns.
        {3,
         25,
         55,
         {Block(185, 55, 0, 55), Block(50, 25, 0, 25), Block(35, 30, 35, 15), Block(20, 30, 20, 15),
          Block(175, 55, 175, 30), Block(185, 5, 120, 5)}},
        // Form 4: the 120 mm lines at 40 and 15, the sheet row's short line at x 30.
        {4,
         26,
         55,
         {Block(120, 40, 0, 40), Block(50, 35, 0, 35), Block(50, 20, 0, 20), Block(30, 20, 30, 15),
          Block(50, 40, 50, 0)}},
        // Form 5: 40 mm high, seven rows in the left part.
        {5, 21, 40, {Block(185, 40, 0, 40), Block(50, 20, 0, 20), Block(185, 5, 120, 5)}},
        // Form 6: the inner lines only in the left part, the short line in the 10 mm box.
        {6,
         12,
         15,
         {Block(185, 10, 120, 10), Block(185, 5, 120, 5), Block(10, 15, 10, 0),
          Block(10, 10, 0, 10)}},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        auto all = DxfOf(
            "form" + std::to_string(c.form), 1,
            [&] { DrawShtampFrameAt(nullptr, gDraw.page, c.form, MarginPlace{}); }, &files);
        const std::vector<Seg> lines = LinesOf(all, "Ramka");
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(LinesOf(all).size(), c.lines);
        for (const Seg& s : c.distinctive) EXPECT_TRUE(Has(lines, s)) << s.x1 << " " << s.y1;
        for (const Seg& s : lines) {
            // Inside the block; the frame's own right and bottom edges are never drawn.
            EXPECT_GE(std::min(s.x1, s.x2), 205 - 185 - 1e-3);
            EXPECT_LE(std::max(s.y1, s.y2), c.height + 1e-3);
            EXPECT_FALSE(s.x1 == 205 && s.x2 == 205);
            EXPECT_FALSE(s.y1 == 0 && s.y2 == 0);
        }
        for (const SheetEntity& e : EntitiesOf(all, "LINE")) {
            EXPECT_DOUBLE_EQ(e.Real(39), 0.25);
            EXPECT_EQ(e.Str(6), "CONTINUOUS");
        }
    }
    // Form 6 in full, in the order of its table.
    auto all = DxfOf("form6b", 1, [&] { DrawTitleBlockGrid(nullptr, gDraw.page, 6); });
    const std::vector<Seg> expected = {
        Block(185, 15, 0, 15),  Block(185, 10, 120, 10), Block(185, 5, 120, 5),
        Block(185, 15, 185, 0), Block(175, 15, 175, 0),  Block(165, 15, 165, 0),
        Block(155, 15, 155, 0), Block(145, 15, 145, 0),  Block(130, 15, 130, 0),
        Block(120, 15, 120, 0), Block(10, 15, 10, 0),    Block(10, 10, 0, 10)};
    const std::vector<Seg> got = LinesOf(all);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Near(got[i], expected[i])) << i;
    CheckDxfFiles(files);
}

TEST_F(TitleBlocks, TheGridHangsFromThePagesBottomRightOnEveryDevice) {
    RecordingDc screen;
    gDraw.unitsPerMm = 4.0f;
    const RECT page{100, 50, 900, 1200};
    DrawTitleBlockGrid(&screen, page, 3);
    const std::vector<Seg> lines = DeviceLines(screen.Calls());
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], (Seg{900 - 740, 1200 - 220, 900, 1200 - 220}));  // y 55 from x 185 to 0
    EXPECT_EQ(screen.CallsNamed("SelectPen").front(),
              "SelectPen " + RecordingDc::Describe(gDraw.pens.pen2));
    RecordingDc printer;
    printer.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
    DrawTitleBlockGrid(&printer, page, 3);
    EXPECT_EQ(printer.CallsNamed("SelectPen").front(),
              "SelectPen " + RecordingDc::Describe(gDraw.pens.pen4));
    // Form 4 alone turns the device's alignment to centre/baseline first.
    RecordingDc form4;
    DrawShtampFrameAt(&form4, page, 4, MarginPlace{});
    EXPECT_EQ(form4.Calls().front(), "SetTextAlign 30");
    EXPECT_TRUE(printer.CallsNamed("SetTextAlign").empty());
}

TEST_F(TitleBlocks, MarginColumnsStandOnlyWhenTheOptionIsOn) {
    auto without =
        DxfOf("nomargin", 1, [&] { DrawShtampFrameAt(nullptr, gDraw.page, 3, MarginPlace{}); });
    EXPECT_TRUE(TextsOf(without).empty());
    gDopShtamp = 1;
    auto with =
        DxfOf("margin", 1, [&] { DrawShtampFrameAt(nullptr, gDraw.page, 3, MarginPlace{}); });
    EXPECT_EQ(TextsOf(with),
              (std::vector<std::string>{W("Инв. N подл"), W("Подпись и дата"), W("Взам. инв. N")}));
    EXPECT_EQ(LinesOf(with).size(), 25u + 6u);
}

TEST_F(TitleBlocks, MarginVariantsByFormatAndOrientationInDxf) {
    gDopShtamp = 1;
    struct Case {
        int format;
        bool portrait;
        bool top;        // the strip along the top edge, else rotated along the left edge
        double originX;  // DXF X of the margin origin in mm
    };
    // The origin is the frame's right side less 185, 285, 292 or 395 mm.
    const Case cases[] = {
        {1, true, false, 20.0},   // A4 portrait: the frame's left edge
        {1, false, true, 7.0},    // A4 landscape: 2 mm right of the frame's left edge
        {2, true, true, 0.0},     // A3 portrait: the sheet's edge, 5 mm left of the frame
        {2, false, false, 20.0},  // A3 landscape
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + (c.portrait ? " portrait" : " landscape"));
        ResetPageState(c.format, c.portrait);
        const MarginPlace place{c.format, !c.portrait, c.portrait, true};
        auto all = DxfOf(
            "variant" + std::to_string(c.format) + (c.portrait ? "p" : "l"), c.format,
            [&] { DrawSheetMarginAt(nullptr, gDraw.page, place); }, &files);
        const auto texts = EntitiesOf(all, "TEXT", "Ramka");
        ASSERT_EQ(texts.size(), 4u);  // three captions and the heading
        const double top = (gDraw.dxfSheetH - gDraw.page.top) * 0.1;
        const SheetEntity& inv = texts[0];
        const SheetEntity& agreed = texts[3];
        EXPECT_EQ(agreed.Str(1), W("Согласовано"));
        EXPECT_EQ(agreed.Str(72), "0");
        EXPECT_EQ(inv.Str(72), "1");
        if (c.top) {
            EXPECT_DOUBLE_EQ(inv.Real(50), 0);
            EXPECT_NEAR(inv.Real(10), c.originX + 12, 1e-3);
            EXPECT_NEAR(inv.Real(20), top + 8, 1e-3);
            EXPECT_NEAR(agreed.Real(10), c.originX + 87, 1e-3);
            EXPECT_NEAR(agreed.Real(20), top + 16, 1e-3);
        } else {
            EXPECT_DOUBLE_EQ(inv.Real(50), 90);
            EXPECT_NEAR(inv.Real(10), c.originX - 8, 1e-3);
            EXPECT_NEAR(inv.Real(20), 12, 1e-3);
            EXPECT_NEAR(agreed.Real(10), c.originX - 16, 1e-3);
            EXPECT_NEAR(agreed.Real(20), 87, 1e-3);
        }
        // The stamp strip's 6 lines and the table's 9.
        const std::vector<Seg> lines = LinesOf(all, "Ramka");
        ASSERT_EQ(lines.size(), 15u);
        // The table's last line is 150 mm along the edge and 20 mm deep; on the left it runs
        // from the far side back to the frame.
        const Seg last = lines.back();
        if (c.top) {
            EXPECT_TRUE(Near(last, Seg{c.originX + 150, top, c.originX + 150, top + 20}));
        } else {
            EXPECT_TRUE(Near(last, Seg{c.originX - 20, 150, c.originX, 150}));
        }
    }
    CheckDxfFiles(files);
}

TEST_F(TitleBlocks, TheAgreedTableIsOnlyOnTheFirstGeneralSheetAndItsHeadingNotPrinted) {
    gDopShtamp = 1;
    const RECT page{300, 100, 2300, 3000};
    gDraw.unitsPerMm = 10.0f;
    struct Case {
        bool printer;
        bool first;
        size_t texts;
        size_t lines;
    };
    for (const Case c : {Case{false, false, 3, 6}, Case{false, true, 4, 15},
                         Case{true, true, 3, 15}, Case{true, false, 3, 6}}) {
        RecordingDc dc;
        if (c.printer) dc.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
        DrawSheetMarginAt(&dc, page, MarginPlace{1, false, true, c.first});
        EXPECT_EQ(dc.CallsNamed("TextOut").size(), c.texts);
        EXPECT_EQ(DeviceLines(dc.Calls()).size(), c.lines);
        // Left variant on a device: the rotated font, 0.9 of the third height, and the font of
        // the caller selected back at the end.
        const auto fonts = dc.CallsNamed("SelectFont");
        ASSERT_EQ(fonts.size(), 3u);
        EXPECT_EQ(fonts[1].substr(0, 28), "SelectFont 40 0 900 900 400 ");
        EXPECT_EQ(fonts[2], "SelectFont default");
    }
}
