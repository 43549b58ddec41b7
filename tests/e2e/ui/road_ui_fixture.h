// The road fixture of the window tests: the program started in a folder of its own under a
// virtual display, with helpers that fill the sheet's grids through the models behind their views
// page by page.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "app/ui/app_startup.h"
#include "app/ui/main_dlg.h"
#include "core/strings.h"
#include "design/design_run.h"
#include "input/arm/balka_arm.h"
#include "input/arm/kolon_arm.h"
#include "input/arm/osi_tables.h"
#include "input/arm/plita_arm.h"
#include "input/pages/sheet_state.h"
#include "input/scheme/scheme_state.h"
#include "input/ui/arm_pages.h"
#include "input/ui/axes_pages.h"
#include "input/ui/element_pages.h"
#include "input/ui/input_sheet.h"
#include "input/ui/shem_window.h"
#include "input/working_arrays.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/testing/scripted_ui.h"
#include "platform/wx/grid_view.h"
#include "platform/wx/sheet_frame.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"
#include "records/project.h"
#include "records/results_file.h"
#include "tests/support/ui/window_kit.h"

namespace fs = std::filesystem;

// The main menu's items that open the axes sheet and the input sheet.
constexpr int kMenuAxesSheet = 3010;
constexpr int kMenuInputSheet = 3011;

// The sources hold their literals in UTF-8 while the program's texts are CP1251, so an expected
// text goes through here before it is compared byte for byte.
inline std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// A file that cannot be opened gives an empty vector rather than an error, so a caller checks the
// size before copying a structure out of the bytes.
inline std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Acts once a sheet is open and running its modal loop (a timer looks from inside the loop).
class SheetWatch : public wxTimer {
public:
    // The timer repeats every 20 ms until Notify finds the sheet. Create the watch before the
    // command that opens the sheet, and after the locals its action captures by reference, so that
    // it is destroyed before them.
    explicit SheetWatch(std::function<void(SheetFrame*)> act) : act_(std::move(act)) { Start(20); }
    void Notify() override {
        SheetFrame* sheet = GetInputSheet();
        if (!sheet || !sheet->IsModalRunning() || done) return;
        // Set before the action runs: the action pumps events, and a tick delivered then must not
        // start it a second time.
        done = true;
        Stop();
        act_(sheet);
    }
    // Says that the action has started, not that it got to its end; the tests keep a `ran` flag of
    // their own for that.
    bool done = false;

private:
    std::function<void(SheetFrame*)> act_;
};

// Gives the first page of the wanted type without showing it. `index` is written only when a page
// is found, so callers set it to -1 beforehand.
template <class Page>
inline Page* FindPage(SheetFrame* sheet, int* index) {
    for (int i = 0; i < sheet->PageCount(); ++i) {
        if (auto* page = dynamic_cast<Page*>(sheet->Page(i))) {
            *index = i;
            return page;
        }
    }
    return nullptr;
}

// Shows the page at `index` and returns it (the current page must agree to be left).
inline SheetTabPage* Show(SheetFrame* sheet, int index) {
    sheet->SelectPage(index);
    Pump();
    // EXPECT, because the ASSERT macros cannot be used in a function that returns a value. If the
    // old page refuses to be left, the old page is what comes back, so callers check the type they
    // get.
    EXPECT_EQ(sheet->CurrentPage(), sheet->Page(index)) << index;
    return sheet->CurrentPage();
}

// The rows of one element grid written into the model behind its view.
inline void FillElementPage(SheetFrame* sheet, int index,
                            const std::vector<std::vector<const char*>>& rows) {
    auto* page = dynamic_cast<ElementSheetPage*>(Show(sheet, index));
    // An ASSERT leaves only this function; the caller goes on with its next page.
    ASSERT_NE(page, nullptr) << index;
    ASSERT_NE(page->View(), nullptr) << index;
    Grid& model = page->View()->Model();
    // SetCellText takes the column first and counts from 1, while the view takes the row first and
    // counts from 0: rows[0][2] is written to column 3, row 1 and read back below as (0, 2).
    // `rows` must therefore have a first row of at least three cells.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            ASSERT_TRUE(
                model.SetCellText(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]));
    Pump();
    // The view shows what the model holds.
    EXPECT_EQ(FromWx(page->View()->GetCellValue(0, 2)), rows[0][2]);
}

class RoadUiTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders.
        folder_.Open("zem_e2e_ui_" + std::to_string(getpid()));
        ini_ = folder_.ini;
        in_ = folder_.in;
        out_ = folder_.out;
        // The profile is written here because the tests call StartUp themselves, after SetUp.
        ProfileWriteString("Window", "PosX", "0", ini_);
        ProfileWriteString("Window", "PosY", "0", ini_);
        ProfileWriteString("DIRECTORIES", "Output", out_, ini_);
        ProfileWriteString("DIRECTORIES", "TxtInput", in_, ini_);
    }
    void TearDown() override {
        ShutDown();
        Pump();
        // The lists are freed with the help of gDesign and gInput, so this comes before gDesign is
        // cleared.
        FreeBalkaArmLists(gDesign, &gInput, gBalkaArm);
        gDesign.Clear();
        // The list is global and would otherwise carry this test's project into the next test of
        // the same process.
        std::memset(gRecentProjects, 0, sizeof gRecentProjects);
        folder_.Close();
    }

    fs::path F95() const { return fs::path(out_) / "floor.F95"; }
    std::string Ppr() const { return in_ + "/floor.PPR"; }
    // False for a control that does not exist as well as for a disabled one.
    bool Enabled(int id) {
        wxWindow* w = gMainDlg->FindWindow(id);
        return w && w->IsEnabled();
    }

    // The axes sheet from the main menu: А, Б at Y 0 and 6, 1, 2, 3 at X 0, 6, 12.
    void DefineAxes() {
        bool ran = false;
        SheetWatch watch([&](SheetFrame* sheet) {
            auto* hor = dynamic_cast<OsiSheetPage*>(sheet->Page(0));
            ASSERT_NE(hor, nullptr);
            ASSERT_NE(hor->View(), nullptr);
            // Column 1 takes the step and column 2 how many times it repeats: 6 once gives two
            // axes, at 0 and 6; on the other page 6 twice gives three, at 0, 6 and 12.
            ASSERT_TRUE(hor->View()->Model().EditCell(1, 1, "6"));
            ASSERT_TRUE(hor->View()->Model().EditCell(2, 1, "1"));
            auto* ver = dynamic_cast<OsiSheetPage*>(Show(sheet, 1));
            ASSERT_NE(ver, nullptr);
            ASSERT_NE(ver->View(), nullptr);
            ASSERT_TRUE(ver->View()->Model().EditCell(1, 1, "6"));
            ASSERT_TRUE(ver->View()->Model().EditCell(2, 1, "2"));
            // Going back to the first page makes the second one be left, which brings its axes
            // into gOsi for the check that follows.
            Show(sheet, 0);
            EXPECT_EQ(gOsi.vCount, 3);
            ran = true;
            sheet->PressCancel();
        });
        ChooseMenu(gMainDlg, kMenuAxesSheet);
        ASSERT_TRUE(WaitFor([&] { return ran && GetInputSheet() == nullptr; }));
        EXPECT_EQ(gOsi.hCount, 2);
        EXPECT_EQ(gOsi.vCount, 3);
        EXPECT_FLOAT_EQ(gOsi.vCoords[2], 12.0f);
    }

    // The floor of two bays of 6 m by 6 m, page by page.
    void EnterFloor(SheetFrame* sheet) {
        FillElementPage(sheet, 1,
                        {{"0", "0", "1", "0", "0"},
                         {"0", "0", "2", "6", "0"},
                         {"0", "0", "3", "12", "0"},
                         {"0", "0", "4", "0", "6"},
                         {"0", "0", "5", "6", "6"},
                         {"0", "0", "6", "12", "6"}});
        std::vector<std::vector<const char*>> columns;
        // Nodes 2 and 5 get mark 2 and the other four mark 1. These two marks are the two entries
        // EnterColumnReinforcement goes through.
        const char* marks[6] = {"1", "2", "1", "1", "2", "1"};
        const char* nodes[6] = {"1", "2", "3", "4", "5", "6"};
        for (int i = 0; i < 6; ++i)
            columns.push_back({"0", "0", marks[i], nodes[i], "400", "400", "0", "0", "3.3"});
        FillElementPage(sheet, 2, columns);
        EXPECT_EQ(gInput.head.nodeCount, 6);  // the node page was read when it was left
        FillElementPage(sheet, 3,
                        {{"0", "0", "1", "1", "3", "600", "300"},
                         {"0", "0", "2", "4", "6", "600", "300"},
                         {"0", "0", "3", "1", "4", "600", "300"},
                         {"0", "0", "4", "2", "5", "600", "300"}});
        FillElementPage(sheet, 4, {{"0", "0", "1", "3", "6", "200", "0", "0"}});
        // Counts the four rows of page 3, read when that page was left for page 4.
        EXPECT_EQ(gInput.beamGenCount, 4);
        // Each slab names its corner nodes in order round its outline: 4, 5, 2, 1 is (0,6), (6,6),
        // (6,0), (0,0).
        FillElementPage(sheet, 5,
                        {{"0", "0", "1", "4", "5", "2", "1", "200"},
                         {"0", "0", "2", "5", "6", "3", "2", "200"}});
        FillElementPage(sheet, 6, {{"0", "0", "2", "2700", "2700", "0", "600", "600"}});
        // Leaves page 6 so that its hole row is read before the counts are checked.
        Show(sheet, 1);
        EXPECT_EQ(gInput.head.holeRows, 1);
        EXPECT_EQ(gInput.slabGenCount, 2);
    }

    // With `topCover` null the beams keep the page's default covers.
    void EnterBeamReinforcement(SheetFrame* sheet, const char* topCover = "60") {
        int index = -1;
        auto* page = FindPage<ArmBalMSheetPage>(sheet, &index);
        ASSERT_NE(page, nullptr);
        Show(sheet, index);
        ASSERT_NE(page->View(), nullptr);
        ASSERT_EQ(page->Logic().EntryCount(), 4);
        for (int i = 0; i < 4; ++i) {
            // The first beam is already selected when the page opens. For the others ChangeBeam
            // must follow the selection, and the cover and the grid are filled only after it, so
            // that they belong to the new beam.
            if (i > 0) {
                page->Fields().SetSelection(kArmBalList, i);
                page->Logic().ChangeBeam();
                Pump();
            }
            if (topCover) page->Fields().SetText(kArmBalCover2, topCover);
            Grid& g = page->View()->Model();
            EXPECT_EQ(page->View()->GetNumberRows(), g.MaxRows());
            for (int r = 1; r <= g.MaxRows(); ++r) {
                ASSERT_TRUE(g.EditCell(4, r, "8"));
                ASSERT_TRUE(g.EditCell(5, r, "4"));
                ASSERT_TRUE(g.EditCell(6, r, "2.5"));
                ASSERT_TRUE(g.EditCell(7, r, "2.5"));
            }
        }
        Pump();
        Screenshot("e2e_beam_arm");
    }

    // The floor and the reinforcement of its beams, slabs and columns: a floor that can be
    // designed. `topCover` as for EnterBeamReinforcement.
    void EnterDesignableFloor(SheetFrame* sheet, const char* topCover = "60") {
        // The floor comes first, since the reinforcement pages list its beams, slabs and columns.
        // The column page is still the current one on return.
        EnterFloor(sheet);
        EnterBeamReinforcement(sheet, topCover);
        EnterSlabReinforcement(sheet);
        EnterColumnReinforcement(sheet);
    }

    void EnterSlabReinforcement(SheetFrame* sheet) {
        int index = -1;
        auto* page = FindPage<ArmPlitSheetPage>(sheet, &index);
        ASSERT_NE(page, nullptr);
        Show(sheet, index);
        ASSERT_NE(page->View(), nullptr);
        for (int i = 0; i < 2; ++i) {
            if (i > 0) {
                page->Fields().SetSelection(kArmPlitList, i);
                page->Logic().ChangeSlab();
                Pump();
            }
            Grid& g = page->View()->Model();
            // Rows 1 to 4 are the slab's edges, with values in columns 5 and 7; row 5 is the
            // field, with values in columns 6 and 8.
            for (int edge = 1; edge <= 4; ++edge) {
                ASSERT_TRUE(g.EditCell(5, edge, "3"));
                ASSERT_TRUE(g.EditCell(7, edge, "3"));
            }
            ASSERT_TRUE(g.EditCell(6, 5, "3.5"));
            ASSERT_TRUE(g.EditCell(8, 5, "3.5"));
        }
    }

    void EnterColumnReinforcement(SheetFrame* sheet) {
        int index = -1;
        auto* page = FindPage<ArmKolMSheetPage>(sheet, &index);
        ASSERT_NE(page, nullptr);
        Show(sheet, index);
        ASSERT_NE(page->View(), nullptr);
        for (int i = 0; i < 2; ++i) {
            if (i > 0) {
                page->Fields().SetSelection(kArmKolList, i);
                page->Logic().ChangeColumn();
                Pump();
            }
            Grid& g = page->View()->Model();
            for (int r = 1; r <= g.MaxRows(); ++r) {
                for (int c : {1, 2}) ASSERT_TRUE(g.EditCell(c, r, "6"));
                for (int c : {3, 4}) ASSERT_TRUE(g.EditCell(c, r, "0.5"));
                // Two segments of 1.65 make up the 3.3 entered for each column in EnterFloor.
                ASSERT_TRUE(g.EditCell(5, r, "1.65"));
            }
        }
    }

    // Tests queue file names in fileChoices before the command that asks for one, and clear boxes
    // before a run so that the last box belongs to that run.
    ScriptedUi ui_;
    TestProgramFolder folder_;
    std::string ini_, in_, out_;
};
