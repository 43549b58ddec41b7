// The output tests' ground: the designed fixture floor, made once for a test suite, and the
// drawings of either set opened on it with a scripted Ui.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_state.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "platform/cp1251.h"
#include "platform/testing/scripted_ui.h"
#include "records/results_file.h"
#include "records/slab_records.h"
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

    // The message naming an element whose results do not read ("Бм1").
    static std::string Told(const std::string& element) {
        return "Результаты элемента " + element + " не читаются: файл результатов повреждён.";
    }
    // The first beam, slab or column of the loaded results that does not read, as the drawings
    // name it; empty when every one reads.
    static std::string FirstUnreadElement() {
        for (int j = 0; j < gIndBCount; ++j)
            if (LoadBalkaResults(static_cast<uint16_t>(j)) == 2)
                return "Бм" + std::to_string(gIndB[j].number);
        PLATERES r;
        for (int k = 0; k < gIndPCount; ++k)
            if (ReadPlitaResult(k, &r) == 2) return "Пм" + std::to_string(gIndP[k].number);
        for (int c = 0; c < gIndKCount; ++c)
            if (LoadKolonRes(c) == 2) return "Км" + std::to_string(gIndK[c].number);
        return "";
    }
    // `said`, then the message naming the first element that does not read, when there is one:
    // the loading names it after its other messages.
    static std::vector<std::string> ThenUnread(std::vector<std::string> said) {
        const std::string unread = FirstUnreadElement();
        if (!unread.empty()) said.push_back(Told(unread));
        return said;
    }

    static inline DesignedFloor floor_;
    static inline WindowRef const kMainDlg = reinterpret_cast<WindowRef>(0x100);
    ScriptedUi ui_;
};
