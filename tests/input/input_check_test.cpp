// Tests of the input check entry: header counts by mode, the messages file and the error box.
#include "input/input_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "core/project_file.h"
#include "core/string_table.h"
#include "input/scheme_check.h"
#include "platform/testing/scripted_ui.h"

namespace {

namespace fs = std::filesystem;

struct CheckFloor {
    std::unique_ptr<INPUTBLOCK> input = std::make_unique<INPUTBLOCK>();
    std::vector<UZEL> nodes;
    std::vector<KOLON> columns;
    std::vector<BALKA> beams;
    std::vector<BALKAARM> records;
    std::vector<std::vector<std::uint16_t>> lists;
    std::vector<std::int16_t> ids = std::vector<std::int16_t>(kMsgCapacity);
    std::vector<char[kMsgTextSize]> texts = std::vector<char[kMsgTextSize]>(kMsgCapacity);
    std::int32_t error = -1;

    // Two columns carrying one beam; `h` is the beam's height.
    explicit CheckFloor(float h) {
        for (int k = 0; k < 2; ++k) {
            UZEL n{};
            n.number = static_cast<std::int16_t>(k + 1);
            n.x = 6.0f * k;
            nodes.push_back(n);
            KOLON c{};
            c.number = 1;
            c.node = n.number;
            c.hx = c.hy = 400;
            columns.push_back(c);
        }
        BALKA b{};
        b.number = 7;
        b.startNode = 1;
        b.endNode = 2;
        b.h = h;
        b.b = 300;
        beams.push_back(b);
        lists.push_back({1, 2});
        BALKAARM a{};
        a.beamNumber = 7;
        a.nodeCount = a.supportCount = 2;
        a.cover1 = a.cover2 = a.cover3 = 25;
        records.push_back(a);
        input->head.nodeCount = 2;
        input->head.columnCount = 2;
        input->beamGenCount = 1;
        input->head.beamCount = 0;  // stale split count, replaced in report mode
    }

    int Run(int mode) {
        records[0].nodeList = lists[0].data();
        InputCheckData data;
        data.uzel = nodes.data();
        data.kolon = columns.data();
        data.balka = beams.data();
        data.balkaArm = records.data();
        return CheckInputData(1, data, *input, ids.data(),
                              reinterpret_cast<char(*)[kMsgTextSize]>(texts.data()), &error, mode,
                              false);
    }
};

class InputCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs each test in its own process at the same time: one folder per test.
        dir_ = fs::path(::testing::TempDir()) /
               (std::string("zem_input_check_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string results = (dir_ / "FLOOR.F95").string();
        std::snprintf(gResultPath, sizeof gResultPath, "%s", results.c_str());
        messages_ = dir_ / "FLOOR.P95";
    }
    void TearDown() override {
        gResultPath[0] = '\0';
        fs::remove_all(dir_);
    }
    std::string ReadMessages() const {
        std::ifstream f(messages_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    fs::path dir_;
    fs::path messages_;
};

TEST_F(InputCheck, ReportModeWritesTheMessagesFileAndShowsTheBox) {
    ScriptedUi ui;
    CheckFloor f(0);
    f.columns[1].hx = 0;
    ASSERT_EQ(f.Run(kCheckReport), 2);
    EXPECT_EQ(f.error, 1);
    const std::string expect = Utf8ToCp1251(
        "DES10099\r\n ОШИБКА. Неверны размеры колонны Км1.\r\n"
        "DES10030\r\n ОШИБКА. Не задана высота балки Бм7.\r\n");
    EXPECT_EQ(ReadMessages(), expect);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(Cp1251ToUtf8(ui.boxes[0].text), "Есть ошибки в исходных данных.");
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(ui.boxes[0].caption, std::string(FindString(1)));
}

TEST_F(InputCheck, CleanReportDeletesAStaleMessagesFileAndIsSilent) {
    ScriptedUi ui;
    { std::ofstream(messages_) << "old"; }
    CheckFloor f(500);
    EXPECT_EQ(f.Run(kCheckReport), 0);
    EXPECT_EQ(f.error, 0);
    EXPECT_FALSE(fs::exists(messages_));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(InputCheck, QuietModeUsesTheSplitCountsAndWritesNothing) {
    ScriptedUi ui;
    { std::ofstream(messages_) << "kept"; }
    CheckFloor f(0);
    // The split count says no beams: the beam of the generated count is not looked at.
    EXPECT_EQ(f.Run(kCheckQuiet), 0);
    f.input->head.beamCount = 1;
    EXPECT_EQ(f.Run(kCheckQuiet), 1);
    EXPECT_EQ(f.ids[0], 10030);
    EXPECT_EQ(ReadMessages(), "kept");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(InputCheck, WithoutAProjectNoFileIsTouched) {
    ScriptedUi ui;
    gResultPath[0] = '\0';
    CheckFloor f(0);
    EXPECT_EQ(f.Run(kCheckReport), 1);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
