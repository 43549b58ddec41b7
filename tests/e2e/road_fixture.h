// The road of a typical use, without a window: a program folder and a home folder, the main
// menu's command logic with recording windows, the input pages on their grid models with a sheet
// host that hands project commands to the main menu and runs the design, and the floor that an
// engineer enters: two bays of 6 m by 6 m.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "input/arm/osi_tables.h"
#include "input/working_arrays.h"
#include "tests/design/run_test_ui.h"
#include "tests/input/pages_fake_host.h"
#include "tests/menu/menu_fixture.h"
// The reinforcement pages' fields kept in memory; its own UTF-8 helper is the menu fixture's.
#define Cp ArmFixtureCp
#include "tests/arm/arm_fixture.h"
#undef Cp

// The input sheet as its pages see it: project commands go to the main menu's command handler
// with the sheet active, the OK button runs the design through a recording run interface.
class RoadSheetHost : public FakeHost {
public:
    explicit RoadSheetHost(RecordingWindows& windows) : windows_(windows) {}
    int MenuCommand(int command) override {
        menuCommands.push_back(command);
        gInputSheet = windows_.sheet;
        return DoMenuCommand(windows_.sheet, command, 0);
    }
    void StartDesign() override {
        ++designRuns;
        runUi.mainActive = false;
        ::StartDesign(runUi);
    }
    TestRunUi runUi;

private:
    RecordingWindows& windows_;
};

// The axes as the two pages of the axes sheet take them, each from 0 in steps of 6 m: letters on
// the horizontal axes (`letterSteps` steps after the first axis), numbers on the vertical ones.
inline void EnterAxes(const char* letterSteps, const char* numberSteps) {
    MemoryFields hf;
    MemoryFields vf;
    OsiPage hor(true, hf);
    OsiPage ver(false, vf);
    hor.Init();
    ver.Init();
    hor.Activate();
    hf.SetText(kOsiOrigin, "0");
    hf.SetSelection(kOsiNaming, 0);
    ASSERT_TRUE(hor.grid().EditCell(1, 1, "6"));
    ASSERT_TRUE(hor.grid().EditCell(2, 1, letterSteps));
    hor.StoreIntoProject();
    ver.Activate();
    vf.SetText(kOsiOrigin, "0");
    vf.SetSelection(kOsiNaming, 1);
    ASSERT_TRUE(ver.grid().EditCell(1, 1, "6"));
    ASSERT_TRUE(ver.grid().EditCell(2, 1, numberSteps));
    ver.StoreIntoProject();
}

// The project commands' ground of the road: both working folders in the settings file, the
// first data group current and no page state left from another test.
class RoadMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        WriteFolders();
        gCurGroup = 1;
        gNoUzelData = 0;
        gArmBalMRemove = gArmPlitRemove = gArmKolMRemove = 0;
        gSheetLastCommand = 0;
        gDesignDone = 0;
    }
    void TearDown() override {
        FreeWorkingArrays();
        MenuTest::TearDown();
    }
};

// Bytes of a file, empty when it is missing.
inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A record of type T at `offset` of a byte buffer (the caller checks the bounds).
template <class T>
T RecordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// One grid row from column 1 on.
inline void GridRow(Grid& grid, int row, std::initializer_list<const char*> cells) {
    int col = 1;
    for (const char* text : cells) grid.SetCellText(col++, row, text);
}

// The floor, as the engineer types it into the element grids. Nodes 1 (0, 0), 2 (6, 0),
// 3 (12, 0) along axis А and 4 (0, 6), 5 (6, 6), 6 (12, 6) along axis Б; columns 400 × 400,
// 3.3 m high, mark 1 at the four corners and mark 2 at the two middle nodes; beams 300 × 600:
// 1 along axis А over three supports (1-2-3), 2 along axis Б (4-5-6), 3 and 4 across (1-4, 2-5);
// a concrete wall 200 mm on axis 3 (3-6); slabs 200 mm, 1 on 4, 5, 2, 1 and 2 on 5, 6, 3, 2; a
// hole 600 × 600 in slab 2, 2.7 m from its left and bottom sides.
struct RoadFloor {
    static void Nodes(Grid& g) {
        GridRow(g, 1, {"0", "0", "1", "0", "0"});
        GridRow(g, 2, {"0", "0", "2", "6", "0"});
        GridRow(g, 3, {"0", "0", "3", "12", "0"});
        GridRow(g, 4, {"0", "0", "4", "0", "6"});
        GridRow(g, 5, {"0", "0", "5", "6", "6"});
        GridRow(g, 6, {"0", "0", "6", "12", "6"});
    }
    static void Columns(Grid& g) {
        const char* marks[6] = {"1", "2", "1", "1", "2", "1"};
        const char* nodes[6] = {"1", "2", "3", "4", "5", "6"};
        for (int i = 0; i < 6; ++i)
            GridRow(g, i + 1, {"0", "0", marks[i], nodes[i], "400", "400", "0", "0", "3.3"});
    }
    static void Beams(Grid& g) {
        GridRow(g, 1, {"0", "0", "1", "1", "3", "600", "300"});
        GridRow(g, 2, {"0", "0", "2", "4", "6", "600", "300"});
        GridRow(g, 3, {"0", "0", "3", "1", "4", "600", "300"});
        GridRow(g, 4, {"0", "0", "4", "2", "5", "600", "300"});
    }
    static void Walls(Grid& g) { GridRow(g, 1, {"0", "0", "1", "3", "6", "200", "0", "0"}); }
    static void Slabs(Grid& g) {
        GridRow(g, 1, {"0", "0", "1", "4", "5", "2", "1", "200"});
        GridRow(g, 2, {"0", "0", "2", "5", "6", "3", "2", "200"});
    }
    static void Holes(Grid& g) {
        GridRow(g, 1, {"0", "0", "2", "2700", "2700", "0", "600", "600"});
    }
};

// Required reinforcement of the floor: beams 8.0 cm² at the bottom and 4.0 cm² at the top at
// every point, 2.5 cm²/m of stirrups, a top cover of 60 mm (the two layers of top bars over the
// inner support of a continuous beam need 55 mm); slabs 3.0 cm²/m at the top along every edge
// and 3.5 cm²/m at the bottom in the field, both ways; columns 6.0 cm² on each face pair,
// 0.5 cm²/m of ties, two segments of 1.65 m each over the storey height of 3.3 m.
inline constexpr const char* kBeamAs1 = "8";
inline constexpr const char* kBeamAs2 = "4";
inline constexpr const char* kBeamAsw = "2.5";
inline constexpr const char* kBeamTopCover = "60";
inline constexpr const char* kSlabTop = "3";
inline constexpr const char* kSlabBottom = "3.5";
inline constexpr const char* kColumnAs = "6";
inline constexpr const char* kColumnAsw = "0.5";
inline constexpr const char* kColumnSegment = "1.65";
