// The holes document's layout and its pictures: the grid of cells on A4 and A3 against the sheet
// count of the register, the symbol sizes, the small-hole limits, and the pictures drawn into DXF
// (bars, callouts, dots, chains, sizes, the panel fragment) read back entity by entity.
#include "documents/slabs/dira_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "documents/slabs/dira_document.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "output/label_placement.h"
#include "output/sheet_register.h"
#include "platform/cp1251.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/slab_records.h"
#include "tests/plans/plan_fixture.h"
#include "tests/support/text_boxes.h"

namespace {

DIRA Rect(float dx, float dy, int slab = 1) {
    DIRA h{};
    h.slab = static_cast<std::int16_t>(slab);
    h.dx = dx;
    h.dy = dy;
    h.slabH = 200;
    return h;
}
DIRA Round(float d, int slab = 1) {
    DIRA h{};
    h.slab = static_cast<std::int16_t>(slab);
    h.d = d;
    h.slabH = 200;
    return h;
}

// ---- The grid -----------------------------------------------------------------------------

constexpr RECT kArea{100, 50, 4100, 2450};  // W 4000, A 2400

TEST(DiraLayout, FirstHoleAndCountOfEverySheet) {
    struct Case {
        int format;
        bool landscape;
        int holes, sheet;
        int first, count;
    };
    const Case cases[] = {
        {1, false, 3, 1, 0, 2},  {1, false, 3, 2, 2, 1},  {1, false, 3, 3, 4, 0},
        {1, true, 4, 2, 2, 2},   {2, true, 13, 1, 0, 6},  {2, true, 13, 2, 6, 7},
        {2, true, 13, 3, 14, 0}, {2, true, 22, 3, 14, 8}, {2, true, 5, 1, 0, 5},
    };
    for (const Case& c : cases) {
        const DiraSheetLayout g = LayOutDiraSheet(kArea, c.format, c.landscape, c.sheet, c.holes);
        EXPECT_EQ(g.first, c.first) << c.format << " " << c.holes << " sheet " << c.sheet;
        EXPECT_EQ(g.count, c.count) << c.format << " " << c.holes << " sheet " << c.sheet;
    }
}

// Every hole is drawn on exactly one of the sheets the register counts, in order, and the sheet
// after the last one is empty.
TEST(DiraLayout, EverySheetTheRegisterCountsAndNoOther) {
    for (int format : {1, 2}) {
        for (int n = 1; n <= 40; ++n) {
            const int sheets = DiraSheets(n, format == 2);
            int next = 0;
            for (int s = 1; s <= sheets; ++s) {
                const DiraSheetLayout g = LayOutDiraSheet(kArea, format, format == 2, s, n);
                ASSERT_EQ(g.first, next) << format << " " << n << " sheet " << s;
                ASSERT_GT(g.count, 0) << format << " " << n << " sheet " << s;
                next += g.count;
            }
            EXPECT_EQ(next, n) << format << " " << n;
            EXPECT_EQ(LayOutDiraSheet(kArea, format, format == 2, sheets + 1, n).count, 0);
        }
    }
}

TEST(DiraLayout, CellsOfEachFormat) {
    // A4 portrait: two rows, u = H / 30, centres in the middle of the width.
    DiraSheetLayout g = LayOutDiraSheet(kArea, 1, false, 1, 2);
    EXPECT_EQ(g.H, 1200);
    EXPECT_EQ(g.u, 40);
    EXPECT_EQ(g.cells[0].left, 100);
    EXPECT_EQ(g.cells[0].top, 50);
    EXPECT_EQ(g.cells[0].cx, 2100);
    EXPECT_EQ(g.cells[0].cy, 50 + 12 * 40);
    EXPECT_EQ(g.cells[1].top, 1250);
    EXPECT_EQ(g.cells[1].cy, 1250 + 12 * 40);
    // A4 landscape: one row of two, the cell as high as the area.
    g = LayOutDiraSheet(kArea, 1, true, 1, 2);
    EXPECT_EQ(g.H, 2400);
    EXPECT_EQ(g.u, 80);
    EXPECT_EQ(g.cells[0].cx, 1100);
    EXPECT_EQ(g.cells[1].cx, 3100);
    EXPECT_EQ(g.cells[1].left, 2100);
    EXPECT_EQ(g.cells[1].top, 50);
    EXPECT_EQ(g.cells[1].cy, 50 + 12 * 80);
    // A3: u = H / 35, the cells filled column pair by column pair: (0,0) (1,0) (0,1) (1,1) ...
    g = LayOutDiraSheet(kArea, 2, true, 2, 13);
    ASSERT_EQ(g.count, 7);
    EXPECT_EQ(g.u, 1200 / 35);
    const int columns[] = {0, 1, 0, 1, 2, 3, 2};
    const int rows[] = {0, 0, 1, 1, 0, 0, 1};
    for (int i = 0; i < g.count; ++i) {
        EXPECT_EQ(g.cells[i].left, 100 + columns[i] * 1000) << i;
        EXPECT_EQ(g.cells[i].cx, 100 + 500 + columns[i] * 1000) << i;
        EXPECT_EQ(g.cells[i].top, 50 + rows[i] * 1200) << i;
        EXPECT_EQ(g.cells[i].cy, 50 + 12 * g.u + rows[i] * 1200) << i;
    }
}

// ---- Shapes, symbols and small holes ---------------------------------------------------------

TEST(DiraSymbols, ShapeAndSizeOnTheGrid) {
    struct Case {
        DIRA hole;
        DiraShape shape;
        int w, h;  // in units u
    };
    DIRA onlyDx = Rect(800, 0), onlyDy = Rect(0, 600), none = Rect(0, 0);
    const Case cases[] = {
        {Rect(1000, 600), DiraShape::Rect, 6, 4}, {Rect(600, 1000), DiraShape::Rect, 4, 6},
        {Rect(700, 700), DiraShape::Rect, 4, 4},  {Round(500), DiraShape::Round, 4, 4},
        {onlyDx, DiraShape::Incomplete, 4, 4},    {onlyDy, DiraShape::Incomplete, 4, 4},
        {none, DiraShape::Incomplete, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DiraShapeOf(c.hole), c.shape) << c.hole.dx << " " << c.hole.dy << " " << c.hole.d;
        const DiraSymbol s = DiraSymbolOf(c.hole, 10);
        if (c.shape == DiraShape::Incomplete) continue;
        EXPECT_EQ(s.w, c.w * 10) << c.hole.dx << " " << c.hole.dy << " " << c.hole.d;
        EXPECT_EQ(s.h, c.h * 10) << c.hole.dx << " " << c.hole.dy << " " << c.hole.d;
    }
}

TEST(DiraSymbols, SmallHolesAtBothLimits) {
    struct Case {
        DIRA hole;
        bool bars;
        bool small;
    };
    const Case cases[] = {
        {Rect(500, 500), false, true},  {Rect(501, 500), false, false},
        {Rect(500, 501), false, false}, {Round(500), false, true},
        {Round(501), false, false},     {Rect(300, 300), true, true},
        {Rect(301, 200), true, false},  {Round(301), true, false},
        {Round(300), true, true},       {Rect(400, 400), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSmallDira(c.hole, c.bars), c.small)
            << c.hole.dx << " " << c.hole.dy << " " << c.hole.d << " bars " << c.bars;
    }
}

// ---- Pictures in DXF ---------------------------------------------------------------------------

constexpr int kU = 40, kCx = 2000, kCy = 1200, kTop = 700, kLeft = 1000, kH = 1200;

PLATERES Result() {
    PLATERES r;
    std::memset(&r, 0, sizeof r);
    r.number = 1;
    r.designed = 1;
    r.thickness = 220;
    r.spanX = 5600;
    r.spanY = 5700;
    return r;
}

PLATERES WithBars(int top, int bottom, int left, int right) {
    PLATERES r = Result();
    r.countTop = static_cast<std::int16_t>(top);
    r.countBottom = static_cast<std::int16_t>(bottom);
    r.countLeft = static_cast<std::int16_t>(left);
    r.countRight = static_cast<std::int16_t>(right);
    r.holeMarkX = 7;
    r.holeMarkY = 8;
    r.anchorLeft = 250;
    r.anchorRight = 310;
    r.anchorTop = 270;
    r.anchorBottom = 290;
    return r;
}

class DiraPicture : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        ResetDxfState();
        gPlitaBarsFlag = 0;
    }
    void TearDown() override {
        gPlitaBarsFlag = 0;
        PlanTest::TearDown();
    }
    std::vector<DxfEntityData> Picture(const DIRA& hole, const PLATERES& r) {
        const DiraSymbol s = DiraSymbolOf(hole, kU);
        return ParseDxf(CaptureDxf([&] {
            DrawDiraSymbol(nullptr, hole, kCx, kCy, s, kU);
            DrawDiraPicture(nullptr, kH, kCx, kCy, s.w, s.h, kU, kTop, kLeft, hole, r);
        }));
    }
    static std::vector<std::string> TextsOn(const std::vector<DxfEntityData>& all,
                                            const std::string& layer) {
        std::vector<std::string> out;
        for (const DrawnText& t : DxfTexts(all))
            if (t.layer == layer) out.push_back(t.text);
        return out;
    }
    static int Count(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }
    static std::vector<DrawnLine> LinesOn(const std::vector<DxfEntityData>& all,
                                          const std::string& layer) {
        std::vector<DrawnLine> out;
        for (const DrawnLine& l : DxfLines(all))
            if (l.layer == layer) out.push_back(l);
        return out;
    }
};

const std::string kNoteMeshes = Utf8ToCp1251("Примечание: отверстие вырезать по месту");
const std::string kNoteBars = Utf8ToCp1251(
    "Примечание: в пределах отверстия стержни разрезать по месту и отогнуть в тело плиты");

std::string Callout(int mark, int count) {
    return std::to_string(mark) + "-" + std::to_string(count) + Utf8ToCp1251(" шт.");
}

// A side with five bars shows three lines, the callout still says five; every drawn bar gets its
// leader; the spacing "50" only where two or more bars run along y; one dot per drawn y bar.
TEST_F(DiraPicture, AtMostThreeLinesASideWhileTheCalloutReadsTheWholeCount) {
    const DIRA hole = Rect(1000, 600);  // 6u x 4u: w 240, h 160
    const auto all = Picture(hole, WithBars(5, 2, 1, 4));
    const auto bars = LinesOn(all, "Detail");
    // The x-direction bars above and below, from 3u beyond the left edge to 3u beyond the right.
    for (int j = 0; j < 3; ++j) {
        const int y = kCy - (160 + kU + j * kU) / 2;
        EXPECT_TRUE(HasLine(bars, kCx - 120 - 3 * kU, y, kCx + 120 + 3 * kU, y)) << j;
    }
    EXPECT_FALSE(HasLine(bars, kCx - 240, kCy - 160, kCx + 240, kCy - 160));  // no fourth
    for (int j = 0; j < 2; ++j) {
        const int y = kCy + (160 + kU + j * kU) / 2;
        EXPECT_TRUE(HasLine(bars, kCx - 240, y, kCx + 240, y)) << j;
    }
    // Along y: one on the left, three of four on the right.
    EXPECT_TRUE(HasLine(bars, kCx - 140, kCy - 80 - 120, kCx - 140, kCy + 80 + 120));
    for (int j = 0; j < 3; ++j) {
        const int x = kCx + (240 + kU + j * kU) / 2;
        EXPECT_TRUE(HasLine(bars, x, kCy - 200, x, kCy + 200)) << j;
    }
    int horizontal = 0, vertical = 0;
    for (const DrawnLine& l : bars) {
        if (!l.thick) continue;
        if (l.y1 == l.y2 && l.x2 - l.x1 == 480) ++horizontal;
        if (l.x1 == l.x2 && std::abs(l.y2 - l.y1) == 400) ++vertical;
    }
    EXPECT_EQ(horizontal, 5);
    EXPECT_EQ(vertical, 4);

    const auto callouts = TextsOn(all, "Detail_T");
    EXPECT_EQ(Count(callouts, Callout(7, 5)), 1);
    EXPECT_EQ(Count(callouts, Callout(7, 2)), 1);
    EXPECT_EQ(Count(callouts, Callout(8, 1)), 1);
    EXPECT_EQ(Count(callouts, Callout(8, 4)), 1);
    EXPECT_EQ(callouts.size(), 4u);
    EXPECT_EQ(LinesOn(all, "Detail_T").size(), 3u + 2u + 1u + 3u);  // a leader per drawn bar

    int dots = 0;
    for (const DxfEntityData& e : all) dots += e.type == "CIRCLE" && e.layer == "Detail";
    EXPECT_EQ(dots, 1 + 3);
    EXPECT_EQ(Count(TextsOn(all, "Dimension"), "50"), 1);  // the right side's only
}

TEST_F(DiraPicture, ChainsOfTheReachesAndTheHole) {
    const auto all = Picture(Rect(1000, 600), WithBars(2, 2, 2, 2));
    const auto dims = TextsOn(all, "Dimension");
    for (const char* v : {"250", "1000", "310", "270", "600", "290", "220"})
        EXPECT_EQ(Count(dims, v), 1) << v;
    EXPECT_EQ(Count(dims, "50"), 2);
    EXPECT_EQ(Count(dims, "200"), 0);  // the hole record's thickness is not the slab result's

    // A side without reach leaves its chain segment out and its bars end at the hole.
    PLATERES r = WithBars(2, 2, 2, 2);
    r.anchorRight = 0;
    r.anchorTop = 0;
    const auto cut = Picture(Rect(1000, 600), r);
    const auto dims2 = TextsOn(cut, "Dimension");
    EXPECT_EQ(Count(dims2, "310"), 0);
    EXPECT_EQ(Count(dims2, "270"), 0);
    EXPECT_EQ(Count(dims2, "250"), 1);
    const int y = kCy - (160 + kU) / 2;
    EXPECT_TRUE(HasLine(LinesOn(cut, "Detail"), kCx - 120 - 3 * kU, y, kCx + 120, y));
}

// A hole without bars shows its own sizes and the thickness from its own record.
TEST_F(DiraPicture, HoleWithoutBarsShowsItsSizes) {
    auto all = Picture(Rect(800, 600), Result());
    auto dims = TextsOn(all, "Dimension");
    EXPECT_EQ(Count(dims, "800"), 1);
    EXPECT_EQ(Count(dims, "600"), 1);
    EXPECT_EQ(Count(dims, "200"), 1);
    EXPECT_TRUE(TextsOn(all, "Detail_T").empty());
    EXPECT_TRUE(LinesOn(all, "Detail").size() == 8u);  // only the bent slab bars in the section

    all = Picture(Round(900), Result());
    dims = TextsOn(all, "Dimension");
    EXPECT_EQ(Count(dims, "d900"), 1);
    EXPECT_EQ(Count(dims, "200"), 1);
    EXPECT_TRUE(TextsOn(all, "Detail_T").empty());
}

// A small hole gets the note of the floor's reinforcement kind and no bars, whatever its record
// says.
TEST_F(DiraPicture, SmallHoleGetsTheNoteInsteadOfBars) {
    for (int bars : {0, 1}) {
        gPlitaBarsFlag = static_cast<std::int16_t>(bars);
        const DIRA hole = bars ? Rect(300, 250) : Rect(500, 500);
        const auto all = Picture(hole, WithBars(3, 3, 3, 3));
        const auto texts = TextsOn(all, "Text");
        EXPECT_EQ(Count(texts, kNoteMeshes), bars ? 0 : 1);
        EXPECT_EQ(Count(texts, kNoteBars), bars ? 1 : 0);
        EXPECT_TRUE(TextsOn(all, "Detail_T").empty()) << bars;
        for (const DrawnText& t : DxfTexts(all)) {
            if (t.text != kNoteMeshes && t.text != kNoteBars) continue;
            EXPECT_NEAR(t.x, kLeft + 2 * kU, 1);
            EXPECT_NEAR(t.y, kTop + kH - kU, 1);
        }
    }
    // 501 mm with meshes is no longer small.
    gPlitaBarsFlag = 0;
    const auto all = Picture(Rect(501, 500), WithBars(3, 3, 3, 3));
    EXPECT_EQ(Count(TextsOn(all, "Text"), kNoteMeshes), 0);
    EXPECT_EQ(TextsOn(all, "Detail_T").size(), 4u);
}

// A note wider than its cell (less 2u each side, by the DXF rule of (characters + 1) x T1 x 0.4)
// is broken at its blanks into lines that fit: the last on the cell's lower left, the others
// 1.5 T1 above it, together the whole note. On a cell wide enough it stays one line.
TEST_F(DiraPicture, ALongNoteStaysInItsCell) {
    gPlitaBarsFlag = 1;
    const DIRA hole = Rect(300, 250);
    const DiraSymbol s = DiraSymbolOf(hole, kU);
    const int t1 = gDraw.textH1;
    for (const int width : {2000, 1000, 700}) {
        SCOPED_TRACE(width);
        const int cx = kLeft + width / 2;
        const auto all = ParseDxf(CaptureDxf([&] {
            DrawDiraPicture(nullptr, kH, cx, kCy, s.w, s.h, kU, kTop, kLeft, hole, Result());
        }));
        std::vector<DrawnText> lines;
        for (const DrawnText& t : DxfTexts(all))
            if (t.layer == "Text" && t.y > kCy + 450) lines.push_back(t);  // below "1-1"
        ASSERT_FALSE(lines.empty());
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            const DrawnText& t = lines[i];
            joined += (i ? " " : "") + t.text;
            EXPECT_NEAR(t.x, kLeft + 2 * kU, 1);
            EXPECT_NEAR(t.y, kTop + kH - kU - (lines.size() - 1 - i) * static_cast<int>(1.5 * t1),
                        1);
            EXPECT_LE((t.text.size() + 1) * t1 * 0.4, width - 4 * kU) << t.text;
        }
        EXPECT_EQ(joined, kNoteBars);
        EXPECT_EQ(lines.size() == 1, (kNoteBars.size() + 1) * t1 * 0.4 <= width - 4 * kU);
    }
}

TEST_F(DiraPicture, TitlesSectionAndFragment) {
    const auto all = Picture(Rect(1000, 600, 12), Result());
    const auto texts = TextsOn(all, "Text");
    EXPECT_EQ(Count(texts, Utf8ToCp1251("Отверстие в плите 12")), 1);
    EXPECT_EQ(Count(texts, "1-1"), 1);
    EXPECT_EQ(Count(texts, "1"), 2);  // the number at both cut markers
    // The cut markers: 0.5 mm polylines on the title layer, 4 mm strokes 5 to 9 mm beyond the
    // cut line's ends.
    const auto markers = LinesOn(all, "Text");
    const int level = kCy - kU / 2;
    const int xl = kCx - 120 - 5 * kU, xr = kCx + 120 + 6 * kU;
    EXPECT_TRUE(HasLine(markers, xl - 90, level, xl - 50, level));
    EXPECT_TRUE(HasLine(markers, xr + 90, level, xr + 50, level));
    int thick = 0;
    for (const DrawnLine& l : markers) {
        if (!l.thick) continue;
        ++thick;
        EXPECT_DOUBLE_EQ(l.width, 0.5);
    }
    EXPECT_EQ(thick, 8);
    // The ribs beside the hole run along the longer clear span: here along y.
    PLATERES r = Result();
    int along[2] = {0, 0};
    for (int wide : {0, 1}) {
        r.spanX = wide ? 6000.0f : 5000.0f;
        for (const DrawnLine& l : LinesOn(Picture(Rect(1000, 600), r), "Beton")) {
            if (l.lineType != "DASHED") continue;
            EXPECT_DOUBLE_EQ(l.width, 0.06);
            along[wide] += wide ? l.y1 == l.y2 : l.x1 == l.x2;
        }
    }
    EXPECT_EQ(along[0], 4);
    EXPECT_EQ(along[1], 4);
    // The symbol: a thick 0.25 mm rectangle 6u x 4u.
    const auto beton = LinesOn(all, "Beton");
    EXPECT_TRUE(HasLine(beton, kCx - 120, kCy - 80, kCx + 120, kCy - 80));
    EXPECT_TRUE(HasLine(beton, kCx - 120, kCy + 80, kCx - 120, kCy - 80));
}

// On the screen a millimetre is three or four pixels: the spacing "50" its rule writes just beyond its
// segment's end would stand on the closing tick there. The picture's values are placed after
// its lines, so no line of the picture runs through a value and no two values run together,
// whichever sides carry the bars; and each value is still written once.
TEST_F(DiraPicture, OnTheScreenNoLineRunsThroughAValue) {
    // An A3 sheet on a 1280-pixel screen.
    gDraw.unitsPerMm = 3.04714f;
    gDraw.textH1 = gDraw.textH2 = 7;
    gDraw.textH3 = gDraw.textH4 = 9;
    gDraw.page = RECT{60, 15, 1265, 890};
    MakeDrawPens(0);
    const int u = 10, cx = 511, cy = 135;
    struct Case {
        DIRA hole;
        PLATERES result;
    };
    const Case cases[] = {{Rect(1000, 600), WithBars(2, 2, 2, 2)},
                          {Rect(600, 1000), WithBars(3, 3, 3, 3)},
                          {Round(900), WithBars(2, 0, 2, 2)},
                          {Rect(800, 600), Result()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hole.dx) + " x " + std::to_string(c.hole.dy) + " d " +
                     std::to_string(c.hole.d));
        TextBoxDc dc;
        dc.MeasureByDrawingFace(true);
        {
            SheetLabels labels(1, false);
            const DiraSymbol s = DiraSymbolOf(c.hole, u);
            DrawDiraSymbol(&dc, c.hole, cx, cy, s, u);
            DrawDiraPicture(&dc, 354, cx, cy, s.w, s.h, u, 15, 361, c.hole, c.result);
        }
        std::string found;
        for (const DeviceFault& f : DeviceSheetFaults(dc, gDraw.page, gDraw.unitsPerMm, 1))
            found += f.what + "\n";
        EXPECT_TRUE(found.empty()) << found;
        int fifty = 0;
        for (const DeviceTextBox& b : dc.Boxes()) fifty += b.text == "50";
        const PLATERES& r = c.result;
        EXPECT_EQ(fifty, (r.countLeft >= 2) + (r.countRight >= 2));
    }
}

}  // namespace
