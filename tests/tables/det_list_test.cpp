// The details list: which details it lists, its pagination on A4 and A3 (columns, frames, the
// single centred column), one sketch per shape code, and the sheets of the fixture floor.
#include "documents/tables/det_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "design/products.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/page_render.h"
#include "output/page_setup.h"
#include "platform/testing/recording_dc.h"
#include "tables_fixture.h"

namespace {

// Reduces a sheet to rows and frame pairs, column by column, so that a whole layout compares with
// one EXPECT_EQ.
std::vector<std::pair<int, int>> Columns(const DetSheet& s) {
    std::vector<std::pair<int, int>> out;
    for (const DetColumn& c : s.columns) out.push_back({c.rows, c.frame});
    return out;
}

// Builds a bent detail at position 1 whose sizes differ from each other, so a sketch label shows
// which field it came from: dim3 gives 200, dim4 150, dim5 90. A test changes the remaining fields
// itself.
Det MakeDet(int type, const char* cls, float dim2, int hooked = 0, float diameter = 12) {
    Det d{};
    d.position = 1;
    d.type = static_cast<int16_t>(type);
    d.bent = 1;
    d.hooked = static_cast<int16_t>(hooked);
    d.length = 3000;
    d.dim2 = dim2;
    d.dim3 = 200;
    d.dim4 = 150;
    d.dim5 = 90;
    d.barCount = 8;
    d.diameter = diameter;
    // strncpy adds no terminator when the name fills the field; a shorter name ends in the zeros
    // the record started with.
    std::strncpy(d.steelClass, cls, sizeof d.steelClass);
    return d;
}

}  // namespace

// The expected capacities follow from the cases: the first A4 sheet takes 8 + 8 = 16 rows, the
// first A3 sheet 10 + 10 + 8 + 8 = 36. So 25 details on A4 leave 25 - 16 = 9 for the second sheet.
// A frame may be longer than its rows: those 9 stand in a frame of 10, and the last 3 of 23 on A3
// in one of 8.
TEST(DetListPages, ColumnsAndFramesOfEachSheet) {
    struct Case {
        int n, sheet;
        bool a3;
        bool single;
        std::vector<std::pair<int, int>> columns;  // rows, frame
    } cases[] = {
        {5, 1, false, true, {{5, 5}}},
        {12, 1, false, false, {{8, 8}, {4, 4}}},
        {25, 1, false, false, {{8, 8}, {8, 8}}},
        {25, 2, false, true, {{9, 10}}},
        {36, 1, true, false, {{10, 10}, {10, 10}, {8, 8}, {8, 8}}},
        {23, 1, true, false, {{10, 10}, {10, 10}, {3, 8}}},
        {7, 1, true, true, {{7, 7}}},
        {80, 2, true, false, {{10, 10}, {10, 10}, {10, 10}, {10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.sheet << " " << c.a3);
        const DetSheet s = DetListSheet(c.n, c.sheet, c.a3);
        EXPECT_EQ(s.single, c.single);
        EXPECT_EQ(Columns(s), c.columns);
    }
    // Both sides of each limit are tried: 16 and 17 on A4, 36 and 37 on A3. The third A4 sheet at
    // 37 means the second one takes no more than 20.
    EXPECT_EQ(DetListSheets(16, false), 1);
    EXPECT_EQ(DetListSheets(17, false), 2);
    EXPECT_EQ(DetListSheets(37, false), 3);
    EXPECT_EQ(DetListSheets(36, true), 1);
    EXPECT_EQ(DetListSheets(37, true), 2);
}

TEST(DetListRows, ShapeThreeAndHooklessShapeOneStayOut) {
    std::vector<Det> dets = {MakeDet(3, "A-III", 0), MakeDet(1, "A-III", 0),
                             MakeDet(2, "A-III", 150), MakeDet(1, "A-III", 0),
                             MakeDet(0, "A-III", 100)};
    // A leg brings this hookless shape 1 into the list, while its twin at index 1, without one,
    // stays out.
    dets[3].leg = 50;
    // Shape 0 has a size of 100 here, yet a detail that is not bent is not listed.
    dets[4].bent = 0;
    gDet.Load(dets.data(), static_cast<uint16_t>(dets.size()), 1);
    const auto rows = DetListRows();
    // An assert, because the next lines index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->type, 2);
    EXPECT_EQ(rows[1]->type, 1);
    // gDet is global, so it is reset once the rows have been read.
    gDet.Reset(1);
}

// Each shape code draws its lines on the detail layer and its labels; read back from DXF.
TEST(DetSketch, OneSketchPerShapeCode) {
    // The labels are compared in drawing order. For shape 4 the second one is derived: 3000 - 300
    // - 200 - 150 = 2350, the length less the three given sizes.
    struct Case {
        Det det;
        int lines;                        // thick lines (polylines) of the sketch
        std::vector<std::string> labels;  // after the position
        int arcs;
    } cases[] = {
        {MakeDet(0, "A-I", 0), 3, {"3000"}, 2},                  // straight with hooks
        {MakeDet(0, "A-I", 200, 0, 20), 4, {"3000", "200"}, 3},  // L with hooks and bend
        {MakeDet(0, "A-I", 200, 0, 18), 4, {"3000", "200"}, 2},  // sharp corner
        {MakeDet(0, "A-III", 200), 2, {"3000", "200"}, 0},       // L without hooks
        {MakeDet(0, "A-III", 0), 0, {}, 0},                      // no sketch
        {MakeDet(1, "A-III", 0, 1), 3, {"3000"}, 2},
        {MakeDet(9, "A-III", 0, 0), 0, {}, 0},
        {MakeDet(2, "A-III", 150), 3, {"3000", "150", "150"}, 0},  // U-bar
        {MakeDet(4, "A-III", 300), 4, {"300", "2350", "200", "150"}, 0},
        {MakeDet(5, "A-III", 0), 4, {"200", "200", "150", "150"}, 0},
        {MakeDet(5, "A-III", 100), 6, {"100", "100", "200", "200", "150", "150"}, 0},
        {MakeDet(7, "A-III", 400), 3, {"400"}, 2},
        {MakeDet(8, "A-III", 0), 2, {"200", "200"}, 0},
        {MakeDet(8, "A-III", 60), 3, {"60", "200", "200"}, 0},
        {MakeDet(11, "A-III", 0), 0, {}, 0},  // unknown: position alone
    };
    const std::string dir = OutputScratchDir("det_sketch");
    std::vector<std::string> paths;
    int k = 0;
    for (const Case& c : cases) {
        // Taken before k is raised below, so the number in a failure message is also the number in
        // the file's name.
        SCOPED_TRACE(k);
        ResetPageState(1, true);
        const std::string path = dir + "/shape" + std::to_string(k++) + ".DXF";
        OpenDxfFileAt(path, 1);
        int row = 0;
        // There is no device here: the sketch goes to the DXF file opened above.
        DrawDetSketch(nullptr, c.det, &row, 500, 300, 24);
        // The trailer completes the file, so it has to come before the file is read back.
        WriteDxfTrailer();
        paths.push_back(path);
        const auto all = ReadDxfEntities(path);
        EXPECT_EQ(EntitiesOf(all, "POLYLINE", "Detail").size(), static_cast<size_t>(c.lines));
        EXPECT_EQ(EntitiesOf(all, "ARC", "Detail").size(), static_cast<size_t>(c.arcs));
        std::vector<std::string> labels;
        for (const SheetEntity& e : EntitiesOf(all, "TEXT", "Detail_T")) labels.push_back(e.Str(1));
        // Stops the test before front() and erase() would touch an empty list.
        ASSERT_FALSE(labels.empty());
        // The position set by MakeDet comes first; once it is removed, shape 11 has to leave an
        // empty list.
        EXPECT_EQ(labels.front(), "1");
        labels.erase(labels.begin());
        EXPECT_EQ(labels, c.labels);
    }
    // The ring: circle, hook arcs, centre lines and the radius label.
    ResetPageState(1, true);
    const std::string ring = dir + "/ring.DXF";
    OpenDxfFileAt(ring, 1);
    int row = 0;
    Det r = MakeDet(6, "A-III", 0);
    r.dim3 = 0.3f;
    r.dim4 = 17.2f;
    DrawDetSketch(nullptr, r, &row, 500, 300, 24);
    WriteDxfTrailer();
    paths.push_back(ring);
    const auto all = ReadDxfEntities(ring);
    // Only the sum is fixed, not how it divides between arcs and circles.
    EXPECT_EQ(EntitiesOf(all, "ARC", "Detail").size() + EntitiesOf(all, "CIRCLE", "Detail").size(),
              5u);
    EXPECT_EQ(EntitiesOf(all, "LINE", "Dimension").size(), 5u);
    bool radius = false;
    // The radius is the 90 that MakeDet puts in dim5; it may stand anywhere among the labels.
    for (const SheetEntity& e : EntitiesOf(all, "TEXT", "Detail_T")) radius |= e.Str(1) == "R90";
    EXPECT_TRUE(radius);
    // The files are checked together at the end, the ring's included.
    CheckDxfFiles(paths);
}

class DetListFloor : public TablesTest {
protected:
    // The floor is designed once for the whole suite; each test then opens its drawings anew.
    static void SetUpTestSuite() { DesignFloor("zem_tables_det"); }
};

TEST_F(DetListFloor, EveryListedDetailOnTheRegistersSheets) {
    for (int format : {1, 2}) {
        SCOPED_TRACE(format);
        // The format is set before Open, since the register's sheet count is compared with the
        // count for this format.
        gFormat = format;
        ASSERT_EQ(Open(0), 0);
        const DOCREG& reg = gBeamAll.docReg;
        ASSERT_GT(reg.detRows, 0);
        EXPECT_EQ(reg.detSheets, DetListSheets(reg.detRows, format == 2));
        int frames = 0;
        for (int s = 1; s <= reg.detSheets; ++s) {
            // Sheets in the list count from 1, sheets in the set from detFirstSheet: if that is
            // 12, the second sheet of the list is number 13.
            const std::string path = Render(&DOCFLAGS::detList, s, reg.detFirstSheet + s - 1);
            const auto texts = Texts(path);
            EXPECT_TRUE(
                Has(texts, s == 1 ? "ВЕДОМОСТЬ  ДЕТАЛЕЙ" : "ВЕДОМОСТЬ  ДЕТАЛЕЙ (продолжение)"));
            EXPECT_TRUE(Has(texts, "Ведомость деталей."));
            frames += CountPrefix(texts, "Эскиз");
        }
        EXPECT_GE(frames, 1);
        // Releases this format's results before the next round opens its own.
        ReleaseDrawingsResults();
    }
}

TEST_F(DetListFloor, AnEmptyListKeepsItsTitleBlock) {
    ASSERT_EQ(Open(0), 0);
    // The register is changed after Open, so the page is drawn from a row count of 0 whatever the
    // floor holds.
    gBeamAll.docReg.detRows = 0;
    const std::string path = Render(&DOCFLAGS::detList, 1, gBeamAll.docReg.detFirstSheet);
    ASSERT_FALSE(path.empty());
    const auto texts = Texts(path);
    EXPECT_TRUE(Has(texts, "Ведомость деталей."));
    EXPECT_FALSE(Has(texts, "Эскиз"));
}

// A list counted over two A4 sheets: the second sheet continues under form 6.
TEST_F(DetListFloor, TheSecondSheetCarriesTheContinuationForm) {
    ASSERT_EQ(Open(0), 0);
    // The count is forced to 25, which is 16 rows on the first sheet and 9 on the second.
    gBeamAll.docReg.detRows = 25;
    gBeamAll.docReg.detSheets = DetListSheets(25, false);
    ASSERT_EQ(gBeamAll.docReg.detSheets, 2);
    auto texts = Texts(Render(&DOCFLAGS::detList, 1, gBeamAll.docReg.detFirstSheet));
    EXPECT_EQ(gDoc.shtamp4, 1);
    EXPECT_TRUE(Has(texts, "1"));  // the sheet cell of a list of two sheets
    texts = Texts(Render(&DOCFLAGS::detList, 2, gBeamAll.docReg.detFirstSheet + 1));
    EXPECT_EQ(gDoc.shtamp6, 1);
    // The first sheet left this flag at 1, so drawing the second must have cleared it.
    EXPECT_EQ(gDoc.shtamp4, 0);
    EXPECT_TRUE(Has(texts, "ВЕДОМОСТЬ  ДЕТАЛЕЙ (продолжение)"));
}

// On an upright screen page of A4 and on a lying one of A3, each sheet of a list of three keeps
// its title and its table inside the frame, the title's letters below the frame's top line.
TEST_F(DetListFloor, EachSheetStandsInsideTheScreenFrame) {
    for (int format : {1, 2}) {
        gFormat = format;
        ASSERT_EQ(Open(0), 0);
        const bool a3 = format == 2;
        // Both counts need a third sheet: on A3 36 + 40 = 76 of the 100 rows are placed after two
        // sheets, and on A4 the first sheet leaves 50 - 16 = 34, more than one sheet takes.
        gBeamAll.docReg.detRows = a3 ? 100 : 50;
        gBeamAll.docReg.detSheets = DetListSheets(gBeamAll.docReg.detRows, a3);
        ASSERT_EQ(gBeamAll.docReg.detSheets, 3);
        for (int sheet = 1; sheet <= 3; ++sheet) {
            SCOPED_TRACE(testing::Message() << "format " << format << " sheet " << sheet);
            // Clears the flags of the previous sheet, so that detList is the only document chosen.
            ClearDocFlags();
            gDoc.detList = 1;
            gCurSheet = sheet;
            gDoc.portrait = a3 ? 0 : 1;
            gDoc.landscape = a3 ? 1 : 0;
            RecordingDc dc;
            ScreenView view;
            view.client = RECT{0, 0, 1280, 1024};
            view.screenHeight = 1024;
            dc.SetDeviceCap(HORZRES, 1280);
            dc.SetDeviceCap(VERTRES, 1024);
            ASSERT_EQ(RenderKzhPage(&dc, PageView{&view, nullptr}), PageStatus::Drawn);
            // Read after the page is drawn, so that it is the frame of this sheet.
            const RECT frame = gDraw.page;
            ASSERT_GT(frame.bottom - frame.top, 0);
            EXPECT_EQ(frame.bottom - frame.top > frame.right - frame.left, !a3);
            // -1 means the title was not found, which the assert after the loop reports.
            int titleY = -1, titleH = 0;
            const std::string title =
                W(sheet == 1 ? "ВЕДОМОСТЬ  ДЕТАЛЕЙ" : "ВЕДОМОСТЬ  ДЕТАЛЕЙ (продолжение)");
            // Carries the height of the font selected last; the calls are walked in order, so at
            // the title it holds the title's own font.
            int font = 0;
            for (const std::string& call : dc.Calls()) {
                int x = 0, y = 0;
                if (std::sscanf(call.c_str(), "SelectFont %d", &font) == 1) continue;
                if (std::sscanf(call.c_str(), "TextOut %d %d", &x, &y) == 2 &&
                    call.find("\"" + title + "\"") != std::string::npos) {
                    titleY = y;
                    // A font height may be negative, so its size is taken.
                    titleH = std::abs(font);
                }
                if (std::sscanf(call.c_str(), "MoveToEx %d %d", &x, &y) == 2 ||
                    std::sscanf(call.c_str(), "LineTo %d %d", &x, &y) == 2) {
                    // y grows downwards, so a point inside the frame has a y no smaller than the
                    // top.
                    EXPECT_GE(y, frame.top) << call;
                }
            }
            ASSERT_GE(titleY, 0);
            // The title's y is taken as the foot of its letters: at y 60 with a font of 24 they
            // reach up to 36, which must not be above the frame.
            EXPECT_GE(titleY - titleH, frame.top);
        }
        ReleaseDrawingsResults();
    }
}
