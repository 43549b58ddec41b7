// The output tests' ground: the designed fixture floor, made once for a test suite, and the
// drawings of either set opened on it with a scripted Ui.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/program_state.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "platform/cp1251.h"
#include "platform/testing/scripted_ui.h"
#include "tests/fixtures/designed_floor.h"

class DrawingsTest : public testing::Test {
protected:
    static void DesignFloor(const std::string& name, const FloorOptions& options = {}) {
        floor_ = MakeDesignedFloor(name, options);
    }
    static void TearDownTestSuite() { EndDesignedFloor(floor_); }

    void SetUp() override {
        ASSERT_TRUE(floor_.ok) << (floor_.problems.empty() ? "" : floor_.problems[0]);
        gFormat = gFormatK = 1;
        gListN = gListNKG = 1;
        gKzhiMode = 0;
    }
    void TearDown() override {
        ReleaseDrawingsResults();
        gKzhiMode = 0;
        gFormat = gFormatK = 1;
        gListN = gListNKG = 1;
    }

    // Opens the drawings of the set and prepares the model as the window does.
    int Open(int set) {
        gKzhiMode = set;
        const int r = OpenDrawings(kMainDlg);
        if (r == 0) PrepareDrawingsSet();
        return r;
    }
    std::string BoxText(size_t i) const { return Cp1251ToUtf8(ui_.boxes.at(i).text); }

    static inline DesignedFloor floor_;
    static inline WindowRef const kMainDlg = reinterpret_cast<WindowRef>(0x100);
    ScriptedUi ui_;
};
