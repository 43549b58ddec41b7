// The cut sections of the designed fixture floor: its section sheets and its formwork plan with
// the profiles, rendered through the page renderer into their DXF files and read back by the
// checker, in both forms of the section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "documents/plans/plan_layers.h"
#include "documents/sections/razrez_document.h"
#include "dxf_support.h"
#include "graphics/dxf_file.h"
#include "output/cut_sections.h"
#include "output/page_render.h"
#include "platform/cp1251.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "tests/output/drawings_fixture.h"
#include "tests/plans/plan_fixture.h"

namespace {

std::string C(const char* utf8) { return Utf8ToCp1251(utf8); }

class SectionFloor : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_section_floor"); }
    void SetUp() override {
        DrawingsTest::SetUp();
        RegisterPlanLayers();
        RegisterSectionDocuments();
        ClearLists();
        gRazrezFirstSheet = 0;
        // The cuts, numbered across both lists as the set takes them: 1 the six lines x 0 .. 30
        // at y 3; 2 the beams at x 0 and 6 at y 9; 3 at x 3 the beams at y 0, 6 and 12; 4 at
        // x 27 the beam at y 0 and the wall at y 6; 5 nothing at y 13; 6 the line of 2 from x 0
        // to 1, which crosses one member.
        gRazrezAtY[0] = RAZREZ{5, 13.0f, 0, 0};
        gRazrezAtY[1] = RAZREZ{1, 3.0f, 0, 0};
        gRazrezAtY[2] = RAZREZ{2, 9.0f, 0, 0};
        gRazrezAtY[3] = RAZREZ{6, 9.0f, 0.0f, 1.0f};
        gRazrezAtX[0] = RAZREZ{3, 3.0f, 0, 0};
        gRazrezAtX[1] = RAZREZ{4, 27.0f, 0, 0};
        CompactRazrezLists();
        ASSERT_EQ(Open(0), 0);
    }
    void TearDown() override {
        ClearLists();
        gDoc = DOCFLAGS{};
        gBeamUp = 0;
        DrawingsTest::TearDown();
    }
    static void ClearLists() {
        std::memset(gRazrezAtY, 0, kMaxRazrez * sizeof(RAZREZ));
        std::memset(gRazrezAtX, 0, kMaxRazrez * sizeof(RAZREZ));
        gRazrezAtYCount = gRazrezAtXCount = gRazrezTotal = 0;
    }
    static void ShowFlags() {
        gDoc.shtamp3 = 1;
        gDoc.portrait = 1;
        gDoc.showUzel = gDoc.showBalka = gDoc.showStena = 1;
        gDoc.axesThrough = 1;
    }
    // A copy of the file for a person to look at, when ZEM_KEEP_SECTIONS names a folder.
    static void Keep(const std::string& path, const std::string& name) {
        if (const char* keep = std::getenv("ZEM_KEEP_SECTIONS")) {
            std::filesystem::copy_file(path, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    // Renders section sheet `running` as DXF; returns its path.
    std::string RenderSheet(int running) {
        gDoc = DOCFLAGS{};
        gDoc.razrez = 1;
        ShowFlags();
        gCurRazrez = running;
        std::strcpy(gShtamp3.Text65, " ");
        EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn) << running;
        return DxfFilePath(gResultPath, false, gBeamAll.docReg.formworkSheet + running);
    }
    std::vector<DxfEntityData> Entities(const std::string& path) {
        const std::vector<std::string> lines = SplitCrLfLines(ReadFileBytes(path));
        auto start = std::find(lines.begin(), lines.end(), "ENTITIES");
        if (lines.end() - start < 5) {
            ADD_FAILURE() << "no entities in " << path;
            return {};
        }
        return ParseDxf(std::vector<std::string>(start + 2, lines.end() - 3));
    }
};

// The sections go in the order of their numbers whichever list holds them; the one without
// sheets (5-5) takes no running sheet.
TEST_F(SectionFloor, TheRegisterSkipsTheSectionWithoutSheets) {
    const DOCREG& r = gBeamAll.docReg;
    ASSERT_EQ(r.razrezCount, 6);
    EXPECT_EQ(r.razrezSheets[4], 0);
    EXPECT_EQ(r.razrezTotal, 5);
    for (int k = 1; k <= 5; ++k) {
        const RazrezSheetPlace p = FindRazrezSheet(r, k);
        EXPECT_EQ(p.section, k < 5 ? k : 6);
        EXPECT_EQ(p.sheet, 1);
    }
}

TEST_F(SectionFloor, EverySectionSheetAsDxfInBothForms) {
    // The section shown on each running sheet: its number and what its sheet must hold.
    struct Sheet {
        int number;
        std::vector<std::string> texts;
    };
    const std::vector<Sheet> sheets = {
        {1, {C("Бм3"), C("Бм4"), C("Бм8"), C("Бм6"), C("См1")}},  // six crossings: details
        {2, {"6000"}},  // two crossings: the chain of one span
        {3, {"6000", C("Бм5")}},
        {4, {"6000"}},  // the beam at y 0 and the wall at y 6
        {6,
         {C("ОШИБКА. Разрез 6-6. Некорректно заданы координаты."),
          C("Невозможно начертить разрез.")}},
    };
    std::vector<DxfCheckJob> jobs;
    for (const int up : {0, 1}) {
        gBeamUp = static_cast<int16_t>(up);
        for (size_t k = 0; k < sheets.size(); ++k) {
            const int running = static_cast<int>(k) + 1;
            SCOPED_TRACE(testing::Message() << "up " << up << " sheet " << running);
            const std::string path = RenderSheet(running);
            ASSERT_TRUE(std::filesystem::exists(path)) << path;
            const std::string title = "Разрез " + std::to_string(sheets[k].number) + "-" +
                                      std::to_string(sheets[k].number);
            EXPECT_EQ(Cp1251ToUtf8(gShtamp3.Text65), title);
            const auto all = Entities(path);
            std::vector<std::string> texts;
            for (const DrawnText& t : DxfTexts(all)) texts.push_back(t.text);
            const auto has = [&](const std::string& t) {
                return std::find(texts.begin(), texts.end(), t) != texts.end();
            };
            for (const std::string& t : sheets[k].texts) EXPECT_TRUE(has(t)) << Cp1251ToUtf8(t);
            // The title over the section, unless the cut is unusable, and the title block's line.
            EXPECT_EQ(std::count(texts.begin(), texts.end(), C(title.c_str())),
                      sheets[k].number != 6 ? 2 : 1);
            const std::string name = "section" + std::to_string(running) + (up ? "_up" : "_down");
            Keep(path, name + ".dxf");
            std::filesystem::path copy = path;
            copy.replace_filename(name + ".DXF");
            std::filesystem::copy_file(path, copy,
                                       std::filesystem::copy_options::overwrite_existing);
            std::vector<std::string> args = {"--text", title};
            jobs.push_back({copy.string(), args});
        }
    }
    // A running sheet past the sections draws nothing and opens no file.
    gDoc = DOCFLAGS{};
    gDoc.razrez = 1;
    ShowFlags();
    gCurRazrez = 6;
    const std::string beyond = DxfFilePath(gResultPath, false, gBeamAll.docReg.formworkSheet + 6);
    std::filesystem::remove(beyond);
    EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::NotDrawn);
    EXPECT_FALSE(std::filesystem::exists(beyond));
    const DxfCheckResult r = RunDxfCheck(jobs);
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 4000);
}

TEST_F(SectionFloor, FormworkPlanProfilesOnlyWhenShown) {
    // Markers at both ends of the four cuts with two crossings or more, shown or not.
    std::vector<DxfCheckJob> jobs;
    int beton[2] = {0, 0};
    for (const int up : {0, 1}) {
        gBeamUp = static_cast<int16_t>(up);
        for (const int shown : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "up " << up << " shown " << shown);
            gDoc = DOCFLAGS{};
            gDoc.formwork = 1;
            ShowFlags();
            gDoc.razrezOnPlan = shown;
            EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
            const std::string path = DxfFilePath(gResultPath, false, gBeamAll.docReg.formworkSheet);
            int markers = 0;
            beton[shown] = 0;
            for (const DrawnLine& l : DxfLines(Entities(path))) {
                markers += l.layer == "Text" && l.thick && l.width == 0.5;
                beton[shown] += l.layer == "Beton";
            }
            EXPECT_EQ(markers, 4 * 8);
            const std::string name =
                std::string("formwork") + (up ? "_up" : "_down") + (shown ? "_profiles" : "_marks");
            Keep(path, name + ".dxf");
            std::filesystem::path copy = path;
            copy.replace_filename(name + ".DXF");
            std::filesystem::copy_file(path, copy,
                                       std::filesystem::copy_options::overwrite_existing);
            jobs.push_back({copy.string(), {}});
        }
        EXPECT_GT(beton[1], beton[0] + 4 * 6);  // every profile's members and bands
    }
    const DxfCheckResult r = RunDxfCheck(jobs);
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 4000);
}

// On the formwork plan the cut markers stand past the outer chains: no stroke or shaft of a
// marker in the strip of the chain right of the plan (its values left of its line, its extension
// lines 1.5 mm beyond it) nor in that of the chain below it.
TEST_F(SectionFloor, CutMarkersStandPastTheOuterChains) {
    gDoc = DOCFLAGS{};
    gDoc.formwork = 1;
    ShowFlags();
    gDoc.razrezOnPlan = 1;
    EXPECT_EQ(RenderKzhPage(nullptr, PageView{}), PageStatus::Drawn);
    const auto lines =
        DxfLines(Entities(DxfFilePath(gResultPath, false, gBeamAll.docReg.formworkSheet)));
    // The chains' lines: the rightmost vertical and the lowest horizontal dimension lines.
    const DrawnLine* column = nullptr;
    const DrawnLine* row = nullptr;
    for (const DrawnLine& l : lines) {
        if (l.layer != "Dimension") continue;
        if (l.x1 == l.x2 && std::abs(l.y2 - l.y1) > 200 && (!column || l.x1 > column->x1))
            column = &l;
        if (l.y1 == l.y2 && std::abs(l.x2 - l.x1) > 200 && (!row || l.y1 > row->y1)) row = &l;
    }
    ASSERT_NE(column, nullptr);
    ASSERT_NE(row, nullptr);
    const int u = 10, T = 45;
    int markers = 0;
    for (const DrawnLine& l : lines) {
        if (l.layer != "Text" || !l.thick) continue;
        ++markers;
        const int left = std::min(l.x1, l.x2), right = std::max(l.x1, l.x2);
        const int top = std::min(l.y1, l.y2), bottom = std::max(l.y1, l.y2);
        const bool inColumn = right > column->x1 - T && left < column->x1 + 15 * u / 10 &&
                              bottom > std::min(column->y1, column->y2) - 2 * u;
        const bool inRow = bottom > row->y1 - 5 * T / 4 && top < row->y1 + 15 * u / 10 &&
                           right > std::min(row->x1, row->x2) && left < std::max(row->x1, row->x2);
        EXPECT_FALSE(inColumn) << l.x1 << " " << l.y1 << " " << l.x2 << " " << l.y2;
        EXPECT_FALSE(inRow) << l.x1 << " " << l.y1 << " " << l.x2 << " " << l.y2;
    }
    EXPECT_EQ(markers, 4 * 8);
}

}  // namespace
