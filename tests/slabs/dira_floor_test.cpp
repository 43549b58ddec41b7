// The holes document of designed floors, rendered by the page renderer into the DXF files of its
// sheets on A4 and A3 and read back by the checker: the fixture floor (a small round hole and a
// rectangular one with bars, in two panels), and a small floor with two holes in one panel, each
// drawn with the bars the design stored for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/program_state.h"
#include "documents/slabs/dira_document.h"
#include "dxf_support.h"
#include "graphics/dxf_file.h"
#include "output/page_render.h"
#include "platform/cp1251.h"
#include "platform/testing/scripted_ui.h"
#include "records/design_input.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/design/floor_fixture.h"
#include "tests/output/drawings_fixture.h"
#include "tests/plans/plan_fixture.h"
#include "tests/slabs/dira_sheet_file.h"

namespace {

const std::string kNoteMeshes = Utf8ToCp1251("Примечание: отверстие вырезать по месту");

std::string Callout(int mark, int count) {
    return std::to_string(mark) + "-" + std::to_string(count) + Utf8ToCp1251(" шт.");
}

// The callouts a hole's picture must carry: one per side with bars.
std::multiset<std::string> CalloutsOf(const SlabHoleBars& b) {
    std::multiset<std::string> out;
    for (int n : {b.countTop, b.countBottom})
        if (n > 0) out.insert(Callout(b.markX, n));
    for (int n : {b.countLeft, b.countRight})
        if (n > 0) out.insert(Callout(b.markY, n));
    return out;
}

// Renders sheet `sheet` of the holes document of the open drawings into its DXF file, keeps a
// copy where ZEM_KEEP_PLANS says, adds the file to `written` and returns its entities.
std::vector<DxfEntityData> RenderHolesSheet(int sheet, const std::string& keepAs,
                                            std::vector<DxfCheckJob>& written) {
    gDoc = DOCFLAGS{};
    gDoc.dira = 1;
    const bool a3 = gFormat == 2;
    gDoc.portrait = a3 ? 0 : 1;
    gDoc.landscape = a3 ? 1 : 0;
    gCurSheet = sheet;
    EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
    const std::string path = DxfFilePath(gResultPath, false, gPlateM->holeSheet + sheet - 1);
    if (const char* keep = std::getenv("ZEM_KEEP_PLANS")) {
        std::filesystem::copy_file(path, std::string(keep) + "/" + keepAs + ".dxf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    written.push_back({path, {}});
    return SheetFileEntities(path);
}

// The checker reads the floor's files back while its folder is still there.
void CheckWritten(const std::vector<DxfCheckJob>& written) {
    const DxfCheckResult check = RunDxfCheck(written);
    EXPECT_EQ(check.status, 0) << check.output;
    for (const DxfCheckJob& job : written) EXPECT_EQ(check.VerdictOn(job.path), "OK") << job.path;
}

// The callouts of a sheet, by the picture whose cell holds them.
std::vector<std::multiset<std::string>> CalloutsByCell(const std::vector<DxfEntityData>& all,
                                                       int holes) {
    RECT area = gDraw.page;
    area.bottom -= static_cast<int>(55 * gDraw.unitsPerMm);
    const DiraSheetLayout g = LayOutDiraSheet(area, gFormat, gDoc.landscape != 0, gCurSheet, holes);
    std::vector<std::multiset<std::string>> out(g.count);
    for (const DrawnText& t : DxfTexts(all)) {
        if (t.layer != "Detail_T") continue;
        for (int i = 0; i < g.count; ++i) {
            const DiraCell& c = g.cells[i];
            const int right = g.count > 1 && g.cells[1].left > c.left
                                  ? c.left + (g.cells[1].left - g.cells[0].left)
                                  : area.right;
            if (t.x >= c.left && t.x < right && t.y >= c.top && t.y < c.top + g.H)
                out[i].insert(t.text);
        }
    }
    return out;
}

// The fixture floor: a round hole of 500 mm in slab 2 (small with welded meshes: the note) and
// an 800 x 600 mm one in slab 4 with its bars.
class FixtureFloorHoles : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_floor_holes"); }
    void SetUp() override {
        DrawingsTest::SetUp();
        RegisterDiraDocument();
    }
    void TearDown() override {
        gDoc = DOCFLAGS{};
        gCurSheet = 1;
        DrawingsTest::TearDown();
    }
};

TEST_F(FixtureFloorHoles, BothFormatsAsDxf) {
    std::vector<DxfCheckJob> written;
    for (int format : {1, 2}) {
        gFormat = format;
        ASSERT_EQ(Open(0), 0);
        ASSERT_EQ(gDesDiraCount, 2);
        ASSERT_EQ(gPlateM->holeSheets, 1);
        // The bars the design stored for the rectangular hole (hole 1, in slab 4).
        std::multiset<std::string> expected;
        for (int i = 0; i < gDesPlitaCount; ++i) {
            std::vector<SlabHoleBars> bars;
            if (ReadPlitaHoleBars(i, bars) != 0) continue;
            for (const SlabHoleBars& b : bars) {
                EXPECT_EQ(b.hole, 1);
                for (const std::string& c : CalloutsOf(b)) expected.insert(c);
            }
        }
        ASSERT_FALSE(expected.empty());
        const auto all = RenderHolesSheet(1, format == 1 ? "holes_a4" : "holes_a3", written);
        const auto cells = CalloutsByCell(all, 2);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_TRUE(cells[0].empty());
        EXPECT_EQ(cells[1], expected);
        int notes = 0;
        for (const DrawnText& t : DxfTexts(all)) notes += t.text == kNoteMeshes;
        EXPECT_EQ(notes, 1);
        ReleaseDrawingsResults();
    }
    CheckWritten(written);
}

// A small floor of two bays designed by the design run, with two holes in slab 2: a rectangle of
// 1200 x 800 mm and a circle of 700 mm, each large enough for hole bars of its own.
class TwoHolesInOnePanel : public FloorFixture {
protected:
    void SetUp() override {
        if (!gRazrezAtY) InitProgramState();
        savedPlate_ = gPlateM;
        StartFloor("dira_two_holes");
        SetTwoBays();
        DIRA& rect = input->dira[0];
        rect.dx = 1200;
        rect.dy = 800;
        rect.cx = 1800;
        rect.cy = 2400;
        DIRA& circle = input->dira[1];
        circle.slab = 2;
        circle.cx = 4300;
        circle.cy = 2400;
        circle.d = 700;
        input->head.holeRows = input->head.holeCount = 2;
        DesignChangedInput();
        ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes[0];
        gProjectOpen = 1;
        gDesign.modified = 0;
        gKzhiMode = 0;
        gFormat = 1;
        RegisterDiraDocument();
    }
    void TearDown() override {
        ReleaseDrawingsResults();
        gDoc = DOCFLAGS{};
        gCurSheet = 1;
        gFormat = 1;
        gProjectOpen = 0;
        EndFloor();
        gPlateM = savedPlate_;
    }
    ScriptedUi scripted_;
    PlateM* savedPlate_ = nullptr;
};

TEST_F(TwoHolesInOnePanel, EachHoleShowsItsOwnBars) {
    std::vector<DxfCheckJob> written;
    for (int format : {1, 2}) {
        gFormat = format;
        ASSERT_EQ(OpenDrawings(nullptr), 0);
        PrepareDrawingsSet();
        ASSERT_EQ(gDesDiraCount, 2);
        std::vector<SlabHoleBars> bars;
        ASSERT_EQ(ReadPlitaHoleBars(1, bars), 0);
        ASSERT_EQ(bars.size(), 2u);
        const auto rect = CalloutsOf(bars[0].hole == 0 ? bars[0] : bars[1]);
        const auto round = CalloutsOf(bars[0].hole == 0 ? bars[1] : bars[0]);
        ASSERT_NE(rect, round);  // the two holes' bars differ, so each picture shows whose it is
        const auto all =
            RenderHolesSheet(1, format == 1 ? "two_holes_a4" : "two_holes_a3", written);
        const auto cells = CalloutsByCell(all, 2);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0], rect);
        EXPECT_EQ(cells[1], round);
        ReleaseDrawingsResults();
    }
    CheckWritten(written);
}

// A damaged block of hole bars (its tail names a wrong record size) is a read error: the sheet
// carries the note once, and its holes are drawn without bars rather than with wrong ones.
TEST_F(TwoHolesInOnePanel, DamagedHoleBarsGiveTheNote) {
    {
        std::fstream f(ResultsPath(), std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.good());
        f.seekp(-static_cast<std::streamoff>(kHoleBarsTailSize) + 12, std::ios::end);
        const std::int32_t wrongSize = kHoleBarsSize + 1;
        f.write(reinterpret_cast<const char*>(&wrongSize), sizeof wrongSize);
    }
    ASSERT_EQ(OpenDrawings(nullptr), 0);
    PrepareDrawingsSet();
    std::vector<DxfCheckJob> written;
    const auto all = RenderHolesSheet(1, "two_holes_damaged", written);
    const std::string note = Utf8ToCp1251(
        "Результаты конструирования плит прочитаны с ошибкой: отверстия показаны не полностью.");
    int notes = 0, callouts = 0;
    std::set<std::string> titles;  // the two holes of slab 2, each titled with its own number
    const std::string ofSlab = Utf8ToCp1251(" в плите 2");
    for (const DrawnText& t : DxfTexts(all)) {
        notes += t.text == note;
        callouts += t.layer == "Detail_T";
        if (t.text.size() > ofSlab.size() &&
            t.text.compare(t.text.size() - ofSlab.size(), ofSlab.size(), ofSlab) == 0)
            titles.insert(t.text);
    }
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(callouts, 0);
    EXPECT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles.count(Utf8ToCp1251("Отверстие в плите 2")), 0u);
    CheckWritten(written);
}

}  // namespace
