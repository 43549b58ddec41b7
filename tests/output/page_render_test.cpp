// The page renderers of both sets: dispatch by document flag, file names and numbers, the texts
// below the frame, the title block, the outline, the sheet border and the file's end.
#include "output/page_render.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/doc_state.h"
#include "platform/testing/recording_dc.h"
#include "platform/testing/scripted_ui.h"
#include "records/results_file.h"
#include "render_fixture.h"
#include "sheet_support.h"

namespace {

class PageRender : public RenderFixture {};

bool HasText(const std::vector<SheetEntity>& all, const std::string& text) {
    for (const std::string& t : TextsOf(all)) {
        if (t == text) return true;
    }
    return false;
}

// The lines of a rectangle in DXF mm.
bool HasRect(const std::vector<Seg>& lines, double x1, double y1, double x2, double y2) {
    auto has = [&](double a, double b, double c, double d) {
        for (const Seg& s : lines) {
            if (std::abs(s.x1 - a) < 1e-3 && std::abs(s.y1 - b) < 1e-3 &&
                std::abs(s.x2 - c) < 1e-3 && std::abs(s.y2 - d) < 1e-3) {
                return true;
            }
        }
        return false;
    };
    return has(x1, y1, x2, y1) && has(x2, y1, x2, y2) && has(x2, y2, x1, y2) && has(x1, y2, x1, y1);
}

}  // namespace

TEST_F(PageRender, EveryDocumentOfTheWorkingDrawingsGoesToItsGeneratorAndFile) {
    struct Case {
        std::int32_t DOCFLAGS::*flag;
        SheetDocument generator;  // Count: the plan layers
        int sheet;                // gCurSheet, section sheet or top variant
        int number;
    };
    const int n = 3;
    const Case cases[] = {
        {&DOCFLAGS::generalData, SheetDocument::GeneralData, 2, n + 1},
        {&DOCFLAGS::steelBillPlity, SheetDocument::SteelBillPlity, 1, n + 16},
        {&DOCFLAGS::specPlity, SheetDocument::SpecPlity, 2, n + 18},
        {&DOCFLAGS::steelBillSummary, SheetDocument::SteelBillSummary, 1, n + 19},
        {&DOCFLAGS::specSummary, SheetDocument::SpecSummary, 1, n + 20},
        {&DOCFLAGS::balka, SheetDocument::Balka, 3, n + 6},
        {&DOCFLAGS::detList, SheetDocument::DetList, 2, n + 15},
        {&DOCFLAGS::generalNotes, SheetDocument::GeneralNotes, 1, n + 2},
        {&DOCFLAGS::razrez, SheetDocument::Razrez, 2, n + 24},
        {&DOCFLAGS::dira, SheetDocument::Dira, 1, n + 21},
        {&DOCFLAGS::kolon, SheetDocument::Kolon, 2, n + 9},
        {&DOCFLAGS::scheme, SheetDocument::Count, 1, n + 3},
        {&DOCFLAGS::formwork, SheetDocument::Count, 1, n + 22},
        {&DOCFLAGS::setkaBottom, SheetDocument::Count, 1, n + 10},
        {&DOCFLAGS::setkaTop, SheetDocument::Count, 2, n + 13},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        gDoc = DOCFLAGS{};
        gDoc.portrait = 1;
        gDoc.shtamp3 = 1;
        gDoc.*(c.flag) = 1;
        gCurSheet = c.sheet;
        gCurRazrez = c.sheet;
        gSetkaTopVariant = c.sheet;
        gCurBalka = gCurKolon = 0;
        gGeneratorCalls.clear();
        gLayerCalls.clear();
        const std::string path = Path(c.number, false);
        SCOPED_TRACE(path);
        ASSERT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
        EXPECT_EQ(gDraw.dxfFile, nullptr);
        const auto all = ReadDxfEntities(path);
        files.push_back(path);
        if (c.generator == SheetDocument::Count) {
            EXPECT_FALSE(gLayerCalls.empty());
        } else {
            ASSERT_EQ(gGeneratorCalls.size(), 1u);
            EXPECT_EQ(gGeneratorCalls[0].document, c.generator);
            EXPECT_EQ(gGeneratorCalls[0].number, c.number);
            EXPECT_EQ(gGeneratorCalls[0].format, 1);
        }
        // Below the frame on the text layer: "Копировал" at 120 mm and the format at 50 mm left
        // of the frame's right side (205 mm), 0.9 x 4.5 mm below its bottom.
        const auto texts = EntitiesOf(all, "TEXT", "Text");
        bool copied = false, format = false;
        for (const SheetEntity& t : texts) {
            if (t.Str(1) == W("Копировал")) {
                copied = std::abs(t.Real(10) - 85) < 1e-3 && std::abs(t.Real(20) + 4.0) < 1e-3;
            }
            if (t.Str(1) == W("Формат А4")) format = std::abs(t.Real(10) - 155) < 1e-3;
        }
        EXPECT_TRUE(copied);
        EXPECT_TRUE(format);
        // The outline (185 mm on A4 portrait) and the sheet border 210 x 297 mm.
        const std::vector<Seg> frame = LinesOf(all, "Ramka");
        EXPECT_TRUE(HasRect(frame, 20, 287, 205, 0));
        EXPECT_TRUE(HasRect(frame, 0, 292, 210, -5));
        EXPECT_NE(ReadFileBytes(path).find("ENDSEC\r\n 0\r\nEOF\r\n"), std::string::npos);
        EXPECT_EQ(ReadFileBytes(path).rfind("EOF\r\n"), ReadFileBytes(path).size() - 5);
    }
    CheckDxfFiles({files.front(), files.back()});
}

TEST_F(PageRender, PlanLayersRunInTheirOrderAndOnlyWhereThePlanShowsThem) {
    gDoc.scheme = 1;
    gDoc.shtamp3 = 1;
    gDoc.showUzel = 1;
    gDoc.axesContour = 1;
    ASSERT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
    EXPECT_EQ(gLayerCalls, (std::vector<PlanLayer>{PlanLayer::Steny, PlanLayer::Balka,
                                                   PlanLayer::Kolon, PlanLayer::Plita,
                                                   PlanLayer::UzelNumbers, PlanLayer::DimChains,
                                                   PlanLayer::AxesContour, PlanLayer::Dira}));
    // The top layout: no node numbers, no dimension chains; the bar layout for separate bars.
    gDoc = DOCFLAGS{};
    gDoc.setkaTop = 1;
    gDoc.showUzel = 1;
    gDoc.portrait = 1;
    gLayerCalls.clear();
    ASSERT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
    EXPECT_EQ(gLayerCalls.back(), PlanLayer::SetkaTop);
    EXPECT_EQ(std::count(gLayerCalls.begin(), gLayerCalls.end(), PlanLayer::DimChains), 0);
    EXPECT_EQ(std::count(gLayerCalls.begin(), gLayerCalls.end(), PlanLayer::UzelNumbers), 0);
    // A section sheet draws no plan layer: only its section.
    gDoc = DOCFLAGS{};
    gDoc.razrez = 1;
    gDoc.portrait = 1;
    gCurRazrez = 1;
    gLayerCalls.clear();
    ASSERT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
    EXPECT_TRUE(gLayerCalls.empty());
    ASSERT_EQ(gGeneratorCalls.back().document, SheetDocument::Razrez);
    EXPECT_EQ(gGeneratorCalls.back().number, 3 + 23);
}

TEST_F(PageRender, ProductSetDocumentsAndTheirOutlines) {
    struct Case {
        std::int32_t DOCFLAGS::*flag;
        SheetDocument generator;
        int format;
        int number;
    };
    const Case cases[] = {
        {nullptr, SheetDocument::KzhiGeneralData, 1, 1},
        {&DOCFLAGS::karkas, SheetDocument::Karkas, 1, 3},
        {&DOCFLAGS::setka, SheetDocument::Setka, 2, 4},
    };
    for (const Case& c : cases) {
        gDoc = DOCFLAGS{};
        gFormatK = c.format;
        // A4 sheets are portrait, A3 sheets landscape.
        gDoc.portrait = c.format == 1;
        gDoc.landscape = c.format == 2;
        gDoc.shtamp4 = 1;
        if (c.flag) gDoc.*(c.flag) = 1;
        gCurSheet = c.flag == &DOCFLAGS::karkas ? 2 : 1;
        gGeneratorCalls.clear();
        ASSERT_EQ(RenderKzhiPage(nullptr, PageView{}), PageStatus::Drawn);
        ASSERT_EQ(gGeneratorCalls.size(), 1u);
        EXPECT_EQ(gGeneratorCalls[0].document, c.generator);
        EXPECT_EQ(gGeneratorCalls[0].format, c.format);
        const std::string path = Path(c.number, true);
        const auto all = ReadDxfEntities(path);
        const std::vector<Seg> frame = LinesOf(all, "Ramka");
        if (c.format == 1) {
            EXPECT_TRUE(HasRect(frame, 20, 287, 205, 0)) << path;
            EXPECT_TRUE(HasRect(frame, 0, 292, 210, -5)) << path;
            EXPECT_TRUE(HasText(all, W("Формат А4")));
        } else {
            // A3 landscape: 395 mm outline, 420 x 297 border.
            EXPECT_TRUE(HasRect(frame, 20, 287, 415, 0)) << path;
            EXPECT_TRUE(HasRect(frame, 0, 292, 420, -5)) << path;
            EXPECT_TRUE(HasText(all, W("Формат А3")));
        }
    }
}

TEST_F(PageRender, AnUnbuiltDocumentShowsItsFrameTitleBlockAndTheNote) {
    InstallRecordingGenerators(static_cast<int>(SheetDocument::Dira));
    gDoc.dira = 1;
    gCurSheet = 1;
    // The title of the sheet drawn before stands in the record.
    std::strcpy(gShtamp3.Text64, "SPEC");
    std::strcpy(gShtamp3.Text70, "20");
    ASSERT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
    const std::string path = Path(3 + 21, false);
    const auto all = ReadDxfEntities(path);
    EXPECT_TRUE(HasText(all, W("не построено")));
    // The title block numbers the sheet itself and shows no title of another sheet.
    EXPECT_TRUE(HasText(all, "24"));
    EXPECT_FALSE(HasText(all, "20"));
    EXPECT_FALSE(HasText(all, "SPEC"));
    EXPECT_EQ(LinesOf(all, "Ramka").size(), 25u + 8u);  // form 3, outline and border
    EXPECT_TRUE(gGeneratorCalls.empty());
    CheckDxfFiles({path});
    // A plan whose layers are not built: the note once, the plan's own file.
    ClearGenerators();
    gDoc = DOCFLAGS{};
    gDoc.portrait = 1;
    gDoc.formwork = 1;
    gDoc.shtamp3 = 1;
    ASSERT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
    const auto plan = ReadDxfEntities(Path(3 + 22, false));
    int notes = 0;
    for (const std::string& t : TextsOf(plan)) notes += t == W("не построено");
    EXPECT_EQ(notes, 1);
    // A section sheet without its generator: its file, the note and its title block texts.
    gDoc = DOCFLAGS{};
    gDoc.landscape = 1;
    gDoc.razrez = 1;
    gDoc.shtamp3 = 1;
    gCurRazrez = 1;
    std::strcpy(gShtamp3.Text70, "23");
    ASSERT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
    const auto section = ReadDxfEntities(Path(3 + 23, false));
    EXPECT_TRUE(HasText(section, W("не построено")));
    EXPECT_TRUE(HasText(section, "23"));
    CheckDxfFiles({Path(3 + 23, false)});
    gCurRazrez = 0;
}

namespace {

SheetStatus DrawsNothing(Dc*, const SheetPage&) { return SheetStatus::Nothing; }

}  // namespace

TEST_F(PageRender, AGeneratorThatOpensNoFileLeavesEveryOtherFileAlone) {
    SetSheetGenerator(SheetDocument::SpecSummary, &DrawsNothing, &DrawsNothing);
    // A file an earlier sheet left open.
    const std::string stale = dir + "/STALE.DXF";
    OpenDxfFileAt(stale, 1);
    gDoc.specSummary = 1;
    gCurSheet = 1;
    EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::NotDrawn);
    EXPECT_EQ(gDraw.dxfFile, nullptr);
    EXPECT_EQ(ReadFileBytes(stale).find("EOF"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(stale).find(W("Копировал")), std::string::npos);
}

TEST_F(PageRender, APlanPrintedOnSmallerPaperAdaptsThatPageOnly) {
    ScriptedUi ui;
    gFormat = 2;
    gDoc.setkaBottom = 1;
    gDoc.shtamp3 = 1;
    RecordingDc dc;
    SetPrinterCaps(dc, 2480, 3507, 2380, 3407, 50, 50);
    ASSERT_EQ(RenderKzhPage(&dc, PageView{}), PageStatus::Drawn);
    EXPECT_EQ(gFormat, 2);  // the window's format stays
    EXPECT_EQ(gPrinterFormat, 1);
    EXPECT_TRUE(ui.boxes.empty());
    // Drawn as A4: its format text.
    bool a4 = false;
    std::string quoted = "\"";
    quoted.append(W("Формат А4")).append("\"");
    for (const std::string& c : dc.CallsNamed("TextOut")) {
        a4 = a4 || c.find(quoted) != std::string::npos;
    }
    EXPECT_TRUE(a4);
    // A non-plan A3 document on A4 paper: drawn, without a format text.
    gDoc = DOCFLAGS{};
    gDoc.kolon = 1;
    gDoc.shtamp3 = 1;
    gCurKolon = 0;
    gCurSheet = 1;
    RecordingDc second;
    SetPrinterCaps(second, 2480, 3507, 2380, 3407, 50, 50);
    ASSERT_EQ(RenderKzhPage(&second, PageView{}), PageStatus::Drawn);
    int formats = 0;
    for (const std::string& c : second.CallsNamed("TextOut")) {
        formats += c.find(W("Формат")) != std::string::npos;
    }
    EXPECT_EQ(formats, 0);
    // The same document set to A4 on A3 paper is refused and nothing is drawn.
    gFormat = 1;
    RecordingDc a3;
    SetPrinterCaps(a3, 3507, 4960, 3407, 4860, 50, 50);
    gGeneratorCalls.clear();
    EXPECT_EQ(RenderKzhPage(&a3, PageView{}), PageStatus::Refused);
    EXPECT_TRUE(gGeneratorCalls.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
}

// A window wider than high (its toolbar keeps it so) shows a portrait sheet upright in its own
// proportions, and a window higher than wide a landscape sheet lying.
TEST_F(PageRender, TheScreenPageKeepsTheSheetsOwnOrientationInAWindowOfAnyShape) {
    gDoc.generalData = 1;
    gDoc.shtamp3 = 1;
    gDoc.portrait = 1;
    gDoc.landscape = 0;
    gCurSheet = 1;
    {
        RecordingDc tall;
        ScreenView view;
        view.client = RECT{0, 0, 700, 1000};
        view.screenHeight = 1000;
        gDoc.portrait = 0;
        gDoc.landscape = 1;
        ASSERT_EQ(RenderKzhPage(&tall, PageView{&view, nullptr}), PageStatus::Drawn);
        EXPECT_EQ(gDoc.landscape, 1);
        EXPECT_EQ(gScreenSheetNormal, 0);  // A4 landscape is bound on the top
        EXPECT_NEAR(gDraw.unitsPerMm, 700.0 / 297, 0.01);
        gGeneratorCalls.clear();
        gDoc.portrait = 1;
        gDoc.landscape = 0;
    }
    RecordingDc dc;
    ScreenView view;
    view.client = RECT{0, 0, 1000, 700};
    view.screenHeight = 700;
    ASSERT_EQ(RenderKzhPage(&dc, PageView{&view, nullptr}), PageStatus::Drawn);
    EXPECT_EQ(gDoc.portrait, 1);
    EXPECT_EQ(gScreenSheetNormal, 1);  // A4 portrait is bound on the left
    // The sheet as high as the window, 210 mm across it.
    EXPECT_NEAR(gDraw.unitsPerMm, 700.0 / 297, 0.01);
    EXPECT_LT(gDraw.page.right, 700 * 210 / 297);
    ASSERT_EQ(gGeneratorCalls.size(), 1u);
    EXPECT_EQ(gGeneratorCalls[0].area, gDraw.page);
    EXPECT_EQ(gGeneratorCalls[0].number, 0);
    // The texts below the frame on the device: baseline-left under the frame's bottom.
    const auto texts = dc.CallsNamed("TextOut");
    const int y = gDraw.page.bottom + static_cast<int>(0.9 * gDraw.textH3);
    const int x = gDraw.page.right - static_cast<int>(120.0 * gDraw.unitsPerMm);
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "TextOut " + std::to_string(x) + " " + std::to_string(y) + " \"" +
                            W("Копировал") + "\""),
              texts.end());
}
