// The holes document sheet by sheet over hand-made slab results: its DXF file and title block,
// the slab result a hole is drawn with, the note of a damaged results file and of a hole whose
// sizes are not whole, each file read back by the checker.
#include "documents/slabs/dira_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "output/page_setup.h"
#include "output/sheet_register.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"
#include "records/design_input.h"
#include "records/project_file.h"
#include "records/slab_records.h"
#include "tests/plans/plan_fixture.h"
#include "tests/slabs/dira_sheet_file.h"
#include "tests/slabs/hand_results.h"

namespace {

const std::string kUnreadNote = Utf8ToCp1251(
    "Результаты конструирования плит прочитаны с ошибкой: отверстия показаны не полностью.");
const std::string kIncomplete =
    Utf8ToCp1251("Размеры отверстия заданы не полностью: изображение не построено.");

DIRA Hole(int slab, float d, float dx, float dy) {
    DIRA h{};
    h.slab = static_cast<std::int16_t>(slab);
    h.d = d;
    h.dx = dx;
    h.dy = dy;
    h.slabH = 200;
    return h;
}

// A slab result with hole bars in its record, as a panel keeps the bars of its last hole.
PLATERES SlabWithBars(int number) {
    PLATERES r;
    std::memset(&r, 0, sizeof r);
    r.designed = 1;
    r.number = static_cast<std::int16_t>(number);
    r.thickness = 180;
    r.spanX = 6000;
    r.spanY = 5000;
    r.countTop = r.countBottom = r.countLeft = r.countRight = 2;
    r.holeMarkX = 4;
    r.holeMarkY = 5;
    r.anchorLeft = r.anchorRight = r.anchorTop = r.anchorBottom = 300;
    return r;
}

class DiraDocument : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        ResetDxfState();
        const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = ScratchDir(std::string("dira_") + t->name());
        std::snprintf(gResultPath, sizeof gResultPath, "%s/floor.F95", dir_.c_str());
        std::snprintf(gPrjName, sizeof gPrjName, "%s", "Holes");
        std::snprintf(gPrjStage, sizeof gPrjStage, "%s", "RD");
        savedPlate_ = gPlateM;
        std::memset(&plate_, 0, sizeof plate_);
        plate_.holeSheet = 5;
        gPlateM = &plate_;
        gFormat = 1;
        gCurSheet = 1;
        gPlitaBarsFlag = 0;
    }
    void TearDown() override {
        gDesDira = nullptr;
        gDesDiraCount = 0;
        gPlateM = savedPlate_;
        gFormat = 1;
        gCurSheet = 1;
        gResultPath[0] = '\0';
        PlanTest::TearDown();
    }
    void SetHoles(std::vector<DIRA> holes) {
        holes_ = std::move(holes);
        gDesDira = holes_.data();
        gDesDiraCount = static_cast<std::int16_t>(holes_.size());
    }
    // Draws sheet `sheet` into its DXF file, closes it, queues it for the checker and returns its
    // entities (empty when nothing was drawn).
    std::vector<DxfEntityData> Sheet(int sheet, int format = 1, SheetStatus* status = nullptr) {
        gFormat = format;
        gCurSheet = sheet;
        const bool portrait = format == 1;
        gDoc = DOCFLAGS{};
        gDoc.portrait = portrait ? 1 : 0;
        gDoc.landscape = portrait ? 0 : 1;
        gDoc.dira = 1;
        SetUpPageFonts();
        SetUpDxfPage(format, portrait);
        SetDxfPageTextHeights();
        const SheetStatus s = DrawDiraDocument(nullptr, gDesDira);
        if (status) *status = s;
        if (!gDraw.dxfFile) return {};
        WriteDxfTrailer();
        path_ = DxfFilePath(gResultPath, false, plate_.holeSheet + sheet - 1);
        QueueDxfCheck(path_);
        return SheetFileEntities(path_);
    }
    static int CountText(const std::vector<DxfEntityData>& all, const std::string& text,
                         const std::string& layer = "") {
        int n = 0;
        for (const DrawnText& t : DxfTexts(all))
            n += t.text == text && (layer.empty() || t.layer == layer);
        return n;
    }
    static int CountOn(const std::vector<DxfEntityData>& all, const std::string& layer) {
        int n = 0;
        for (const DrawnText& t : DxfTexts(all)) n += t.layer == layer;
        return n;
    }
    std::string dir_;
    std::string path_;
    PlateM plate_{};
    PlateM* savedPlate_ = nullptr;
    std::vector<DIRA> holes_;
    HandResults res_;
};

const std::string kTitle = Utf8ToCp1251("Изображение отверстий");

std::string HoleTitle(int slab) {
    return Utf8ToCp1251("Отверстие в плите ") + std::to_string(slab);
}

TEST_F(DiraDocument, ThreeHolesOnA4TakeTwoSheetsNumberedFromTheRegister) {
    res_.Add(SlabWithBars(1));
    res_.Add(SlabWithBars(2));
    res_.Add(SlabWithBars(3));
    res_.Open();
    SetHoles({Hole(1, 0, 800, 600), Hole(2, 700, 0, 0), Hole(3, 0, 900, 900)});
    SheetStatus status{};
    auto first = Sheet(1, 1, &status);
    EXPECT_EQ(status, SheetStatus::Drawn);
    EXPECT_EQ(CountText(first, HoleTitle(1)), 1);
    EXPECT_EQ(CountText(first, HoleTitle(2)), 1);
    EXPECT_EQ(CountText(first, HoleTitle(3)), 0);
    EXPECT_EQ(CountText(first, kTitle), 1);
    EXPECT_EQ(CountText(first, "5"), 1);  // the sheet number in the title block
    EXPECT_EQ(gDoc.shtamp3, 1);
    auto second = Sheet(2, 1);
    EXPECT_EQ(CountText(second, HoleTitle(3)), 1);
    EXPECT_EQ(CountText(second, HoleTitle(1)), 0);
    EXPECT_EQ(CountText(second, "6"), 1);
    EXPECT_NE(path_.find("6KG"), std::string::npos) << path_;
    // No third sheet: nothing drawn and no file opened.
    EXPECT_TRUE(Sheet(3, 1, &status).empty());
    EXPECT_EQ(status, SheetStatus::Nothing);
    EXPECT_EQ(gDraw.dxfFile, nullptr);
}

TEST_F(DiraDocument, ThirteenHolesOnA3) {
    for (int i = 1; i <= 13; ++i) res_.Add(SlabWithBars(i));
    res_.Open();
    std::vector<DIRA> holes;
    for (int i = 1; i <= 13; ++i) holes.push_back(Hole(i, 0, 1000, 600));
    SetHoles(holes);
    const auto first = Sheet(1, 2);
    const auto second = Sheet(2, 2);
    for (int i = 1; i <= 13; ++i) {
        EXPECT_EQ(CountText(first, HoleTitle(i)), i <= 6 ? 1 : 0) << i;
        EXPECT_EQ(CountText(second, HoleTitle(i)), i <= 6 ? 0 : 1) << i;
    }
}

// The result of a hole's own slab: a hole in a slab with no result is drawn from its entered
// sizes alone, never with the bars of the slab read last; a slab's only hole takes the bars of
// its record when the file keeps no bars per hole, two holes of one slab then take none.
TEST_F(DiraDocument, EachHoleTakesOnlyItsOwnSlabsBars) {
    res_.Add(SlabWithBars(1));
    res_.Add(SlabWithBars(2));
    res_.Open();
    SetHoles({Hole(1, 0, 1000, 600), Hole(9, 0, 1000, 600)});
    auto all = Sheet(1);
    EXPECT_EQ(CountOn(all, "Detail_T"), 4);  // slab 1's hole: its four callouts
    const std::string fromRecord = "4-2" + Utf8ToCp1251(" шт.");
    EXPECT_EQ(CountText(all, fromRecord, "Detail_T"), 2);
    // The hole in slab 9 shows its sizes and the thickness of its own record.
    EXPECT_EQ(CountText(all, "200", "Dimension"), 1);
    EXPECT_EQ(CountText(all, "180", "Dimension"), 1);  // slab 1's result

    SetHoles({Hole(2, 0, 1000, 600), Hole(2, 900, 0, 0)});
    all = Sheet(1);
    EXPECT_EQ(CountOn(all, "Detail_T"), 0);
    EXPECT_EQ(CountText(all, "d900", "Dimension"), 1);
    EXPECT_EQ(CountText(all, "1000", "Dimension"), 1);
}

TEST_F(DiraDocument, DamagedResultsGiveOneNotePerSheet) {
    res_.Add(SlabWithBars(1));
    res_.Add(SlabWithBars(2), Entry::Damaged);
    res_.Add(SlabWithBars(3), Entry::NotStored);
    res_.Open();
    SetHoles({Hole(1, 0, 1000, 600), Hole(2, 0, 1000, 600), Hole(3, 0, 800, 800)});
    auto all = Sheet(1);
    EXPECT_EQ(CountText(all, kUnreadNote), 1);
    EXPECT_EQ(CountText(all, HoleTitle(2)), 1);  // the hole is still drawn, from its own sizes
    all = Sheet(2);
    EXPECT_EQ(CountText(all, kUnreadNote), 1);
}

TEST_F(DiraDocument, SlabsNotStoredAreNoError) {
    res_.Add(SlabWithBars(1), Entry::NotStored);
    res_.Add(SlabWithBars(1));
    res_.Open();
    SetHoles({Hole(1, 0, 1000, 600)});
    const auto all = Sheet(1);
    EXPECT_EQ(CountText(all, kUnreadNote), 0);
    EXPECT_EQ(CountOn(all, "Detail_T"), 4);  // the repeat's result is found after the gap
}

TEST_F(DiraDocument, HoleWithIncompleteSizesIsSkippedWithANote) {
    res_.Add(SlabWithBars(1));
    res_.Open();
    SetHoles({Hole(1, 0, 800, 0), Hole(1, 0, 0, 0)});
    auto all = Sheet(1);
    EXPECT_EQ(CountText(all, kIncomplete), 2);
    // Two holes of one slab: each title tells its hole by its number in the floor.
    EXPECT_EQ(CountText(all, HoleTitle(1)), 0);
    EXPECT_EQ(CountText(all, Utf8ToCp1251("Отверстие 1 в плите 1")), 1);
    EXPECT_EQ(CountText(all, Utf8ToCp1251("Отверстие 2 в плите 1")), 1);
    EXPECT_EQ(CountOn(all, "Detail_T"), 0);
    for (const DxfEntityData& e : all) EXPECT_NE(e.layer, "Beton") << e.type;

    SetHoles({Hole(1, 0, 0, 600), Hole(1, 0, 1000, 600)});
    all = Sheet(1);
    EXPECT_EQ(CountText(all, kIncomplete), 1);
    EXPECT_EQ(CountText(all, "1000", "Dimension"), 1);
}

// On a device: the symbols' pen by device kind, the white brush for the symbol and the colour
// brush for the dots, and the device's font given back at the end.
TEST_F(DiraDocument, DeviceKeepsItsFontAndUsesThePensOfItsKind) {
    res_.Add(SlabWithBars(1));
    res_.Open();
    SetHoles({Hole(1, 0, 1000, 600)});
    for (bool printer : {false, true}) {
        RecordingDc dc;
        if (printer) dc.SetDeviceCap(TECHNOLOGY, 2);
        gDraw.page = RECT{0, 0, 2000, 2800};
        gDraw.textH1 = gDraw.textH3 = gDraw.textH4 = 40;
        gDoc = DOCFLAGS{};
        gDoc.portrait = 1;
        gCurSheet = 1;
        const DcFont before = dc.CurrentFont();
        EXPECT_EQ(DrawDiraDocument(&dc, gDesDira), SheetStatus::Drawn);
        EXPECT_EQ(RecordingDc::Describe(dc.CurrentFont()), RecordingDc::Describe(before));
        const auto pens = dc.CallsNamed("SelectPen");
        const std::string symbol =
            RecordingDc::Describe(printer ? gDraw.pens.pen4 : gDraw.pens.pen2);
        const std::string bars = RecordingDc::Describe(printer ? gDraw.pens.pen8 : gDraw.pens.pen2);
        EXPECT_NE(std::find(pens.begin(), pens.end(), "SelectPen " + symbol), pens.end());
        EXPECT_NE(std::find(pens.begin(), pens.end(), "SelectPen " + bars), pens.end());
        const auto brushes = dc.CallsNamed("SelectBrush");
        const std::string white = "SelectBrush " + RecordingDc::Describe(gDraw.pens.brushWhite);
        const std::string colour = "SelectBrush " + RecordingDc::Describe(gDraw.pens.brushColor);
        EXPECT_NE(std::find(brushes.begin(), brushes.end(), white), brushes.end());
        EXPECT_NE(std::find(brushes.begin(), brushes.end(), colour), brushes.end());
        EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 4u);  // two dots a side
    }
}

// Five hundred holes, each in a slab of its own: every sheet of both formats on a device, each
// hole on exactly one sheet, in order.
TEST_F(DiraDocument, FiveHundredHolesOverEverySheet) {
    constexpr int kHoles = 500;
    std::vector<DIRA> holes;
    for (int i = 1; i <= kHoles; ++i) {
        res_.Add(SlabWithBars(i));
        holes.push_back(Hole(i, i % 2 ? 700.0f : 0.0f, i % 2 ? 0.0f : 1000.0f, 600));
    }
    res_.Open();
    SetHoles(holes);
    for (int format : {1, 2}) {
        gFormat = format;
        gDraw.textH1 = gDraw.textH3 = gDraw.textH4 = 40;
        std::vector<int> shown;
        const int sheets = DiraSheets(kHoles, format == 2);
        for (int sheet = 1; sheet <= sheets + 1; ++sheet) {
            RecordingDc dc;
            gDraw.page = format == 2 ? RECT{0, 0, 4000, 2800} : RECT{0, 0, 2000, 2800};
            gDoc = DOCFLAGS{};
            gDoc.portrait = format == 1 ? 1 : 0;
            gDoc.landscape = format == 2 ? 1 : 0;
            gCurSheet = sheet;
            const SheetStatus status = DrawDiraDocument(&dc, gDesDira);
            EXPECT_EQ(status, sheet <= sheets ? SheetStatus::Drawn : SheetStatus::Nothing);
            for (const DrawnText& t : DeviceTexts(dc)) {
                const std::string head = Utf8ToCp1251("Отверстие в плите ");
                if (t.text.rfind(head, 0) == 0)
                    shown.push_back(std::stoi(t.text.substr(head.size())));
            }
        }
        ASSERT_EQ(shown.size(), static_cast<size_t>(kHoles)) << format;
        for (int i = 0; i < kHoles; ++i) EXPECT_EQ(shown[i], i + 1) << format;
    }
}

}  // namespace
