// Tests of the input check entry: header counts by mode, the messages file and the error box.
#include "input/input_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/fileprint.h"
#include "input/scheme_check.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "platform/testing/scripted_ui.h"
#include "records/project_file.h"

namespace {

namespace fs = std::filesystem;

// This small floor holds the input of a check together with the places its messages go to. A test
// damages one field, calls Run and then looks at ids, texts and error, at the messages file, and
// at the boxes the scripted Ui has recorded. The fixture ties the file to the run through the
// global gResultPath: results go by FLOOR.F95 and messages are expected beside it in FLOOR.P95.
// Report mode writes that file and shows a box; quiet mode only hands the messages back.
struct CheckFloor {
    std::unique_ptr<INPUTBLOCK> input = std::make_unique<INPUTBLOCK>();
    std::vector<UZEL> nodes;
    std::vector<KOLON> columns;
    std::vector<BALKA> beams;
    std::vector<BALKAARM> records;
    std::vector<std::vector<std::uint16_t>> lists;
    // CheckInputData gets bare pointers to the two message arrays, so both have to hold
    // kMsgCapacity entries.
    std::vector<std::int16_t> ids = std::vector<std::int16_t>(kMsgCapacity);
    std::vector<char[kMsgTextSize]> texts = std::vector<char[kMsgTextSize]>(kMsgCapacity);
    // Neither 0 nor 1, so a check that fails to set the flag is noticed.
    std::int32_t error = -1;

    // Two columns carrying one beam; `h` is the beam's height.
    explicit CheckFloor(float h) {
        for (int k = 0; k < 2; ++k) {
            UZEL n{};
            n.number = static_cast<std::int16_t>(k + 1);
            n.x = 6.0f * k;
            nodes.push_back(n);
            KOLON c{};
            // Both columns may share number 1 because their sizes agree; columns of one number
            // with different sizes draw an error in the overflow test below.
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
        // Both counts match the two node numbers in the list above and have to change together
        // with it.
        a.nodeCount = a.supportCount = 2;
        // A cover of 25 draws no message, while the 10 used in the overflow test draws a warning.
        a.cover1 = a.cover2 = a.cover3 = 25;
        records.push_back(a);
        input->head.nodeCount = 2;
        input->head.columnCount = 2;
        input->beamGenCount = 1;
        input->head.beamCount = 0;  // stale split count, replaced in report mode
    }

    // The pointers into the vectors are taken afresh on each call, so a test may change or enlarge
    // them between runs. Only the first beam record gets its node list here; a test that adds
    // records has to link theirs itself.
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
        // A run that was cut short may have left files behind, and a stale messages file would
        // change the results.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string results = (dir_ / "FLOOR.F95").string();
        std::snprintf(gResultPath, sizeof gResultPath, "%s", results.c_str());
        messages_ = dir_ / "FLOOR.P95";
    }
    // gResultPath is global, so it is emptied before the folder goes; otherwise it would still
    // point into a removed folder.
    void TearDown() override {
        gResultPath[0] = '\0';
        fs::remove_all(dir_);
    }
    // Binary mode keeps the \r\n pairs for an exact comparison. A missing file reads as an empty
    // string, so tests that care about its absence ask the file system.
    std::string ReadMessages() const {
        std::ifstream f(messages_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    fs::path dir_;
    fs::path messages_;
};

TEST_F(InputCheck, ReportModeWritesTheMessagesFileAndShowsTheBox) {
    ScriptedUi ui;
    const std::string title = Utf8ToCp1251("ЗЕМБРАЛ - [/work/] FLOOR");
    std::snprintf(gTitle, sizeof gTitle, "%s", title.c_str());
    // The beam gets no height and, below, a column no width: two errors. The column's message
    // comes first although the beam was damaged first.
    CheckFloor f(0);
    f.columns[1].hx = 0;
    ASSERT_EQ(f.Run(kCheckReport), 2);
    EXPECT_EQ(f.error, 1);
    // A record is DES with the message number, a line end, a space, the text and another line end,
    // all in CP1251.
    const std::string expect = Utf8ToCp1251(
        "DES10099\r\n ОШИБКА. Неверны размеры колонны Км1.\r\n"
        "DES10030\r\n ОШИБКА. Не задана высота балки Бм7.\r\n");
    EXPECT_EQ(ReadMessages(), expect);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(Cp1251ToUtf8(ui.boxes[0].text), "Есть ошибки в исходных данных.");
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
    // The caption is the main windows' title, the open project included.
    EXPECT_EQ(ui.boxes[0].caption, title);
    // The title is global as well and is emptied for whatever runs after this.
    gTitle[0] = '\0';
}

TEST_F(InputCheck, CleanReportDeletesAStaleMessagesFileAndIsSilent) {
    ScriptedUi ui;
    { std::ofstream(messages_) << "old"; }
    CheckFloor f(500);
    // Without messages the old file is removed rather than emptied, so it cannot be taken for the
    // outcome of this check.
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
    // With a split count of 1 the same beam is looked at, and its missing height is reported.
    f.input->head.beamCount = 1;
    EXPECT_EQ(f.Run(kCheckQuiet), 1);
    EXPECT_EQ(f.ids[0], 10030);
    // The earlier content is still there: even with an error found, quiet mode neither rewrites
    // nor deletes the file.
    EXPECT_EQ(ReadMessages(), "kept");
    EXPECT_TRUE(ui.boxes.empty());
}

// A messages file that the folders do not let us write: the box of the errors names the file and
// why, and the program goes on (a fatal end would throw out of the scripted Ui).
TEST_F(InputCheck, AMessagesFileThatCannotBeWrittenIsNamedInTheBox) {
    // Each case makes the messages path unusable in its own way. The second puts a folder with
    // something in it at that path, so it can neither be opened as a file nor removed as an empty
    // folder.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* why;
    } cases[] = {
        {"missing folder", [&] { fs::remove_all(dir_); }, "папка отсутствует"},
        {"folder in its place", [&] { fs::create_directories(messages_ / "kept"); },
         "на месте файла находится папка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is made anew for each case, since the first case and the end of the loop both
        // remove it.
        fs::create_directories(dir_);
        c.arrange();
        ScriptedUi ui;
        CheckFloor f(0);
        EXPECT_EQ(f.Run(kCheckReport), 1);
        // The printer is a global object; left open after the failed attempt, it would carry over
        // into the next report.
        EXPECT_FALSE(gFilePrint.IsOpen());
        ASSERT_EQ(ui.boxes.size(), 1u);
        const std::string text = Cp1251ToUtf8(ui.boxes[0].text);
        // The usual sentence still opens the box, now followed by a line break and then the file's
        // path with the reason.
        EXPECT_EQ(text.rfind("Есть ошибки в исходных данных.\n", 0), 0u) << text;
        EXPECT_NE(text.find(messages_.string() + ": " + c.why), std::string::npos) << text;
        EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
        fs::remove_all(dir_);
    }
}

// Numbers no floor holds, as a damaged project file carries them: each is named with its element,
// and the scheme check, which would compute with it, does not run.
TEST_F(InputCheck, ANumberOutOfItsRangeNamesItsElementAndStopsTheCheck) {
    // NaN compares false with any limit, so a plain test for "greater than the limit" would let it
    // through. That is why it has cases of its own beside the infinite and the merely huge values.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case damages a single number and gives the full text expected for it, with the element,
    // the field, the value and the limit.
    struct Case {
        const char* what;
        std::function<void(CheckFloor&)> damage;
        const char* text;  // UTF-8
    };
    const std::vector<Case> cases = {
        {"node X not a number", [nan](CheckFloor& f) { f.nodes[1].x = nan; },
         "ОШИБКА. Узел 2: X = nan вне допустимого: по абсолютной величине не больше 10000 м."},
        {"node Y of 1e30", [](CheckFloor& f) { f.nodes[0].y = 1e30f; },
         "ОШИБКА. Узел 1: Y = 1e+30 вне допустимого: по абсолютной величине не больше 10000 м."},
        {"node X 300 km away", [](CheckFloor& f) { f.nodes[1].x = 300000.0f; },
         "ОШИБКА. Узел 2: X = 300000 вне допустимого: по абсолютной величине не больше 10000 м."},
        {"column width of 1e21", [](CheckFloor& f) { f.columns[1].hx = 1e21f; },
         "ОШИБКА. Колонна Км1: Hx = 1e+21 вне допустимого: по абсолютной величине не больше 5000 "
         "мм."},
        {"beam height infinite", [inf](CheckFloor& f) { f.beams[0].h = -inf; },
         "ОШИБКА. Балка Бм7: h = -inf вне допустимого: по абсолютной величине не больше 5000 мм."},
        {"beam cover not a number", [nan](CheckFloor& f) { f.records[0].cover2 = nan; },
         "ОШИБКА. Армирование балки Бм7: a2 = nan вне допустимого: по абсолютной величине не "
         "больше 500 мм."},
        {"slab cover of the header", [](CheckFloor& f) { f.input->head.slabCover1 = 1e9f; },
         "ОШИБКА. Исходные данные плит группы 1: a1 = 1e+09 вне допустимого: по абсолютной "
         "величине не больше 500 мм."},
        {"slab area",
         [](CheckFloor& f) {
             // The record is named by its own number 3, not by its slot 0, and index 2 of asyTop
             // is reported as CD.
             f.input->slabGenCount = 1;
             f.input->plitaArm[0].number = 3;
             f.input->plitaArm[0].areas.asyTop[2] = 20000.0f;
         },
         "ОШИБКА. Армирование плиты Пм3: ASYв CD = 20000 вне допустимого: по абсолютной величине "
         "не больше 10000 см2/м."},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        CheckFloor f(0);  // the beam has no height: the scheme check would say so
        c.damage(f);
        // Exactly one message: had the scheme check run as well, the missing beam height would
        // have made a second.
        ASSERT_EQ(f.Run(kCheckReport), 1) << c.what;
        EXPECT_EQ(f.error, 1) << c.what;
        EXPECT_EQ(f.ids[0], 10300) << c.what;
        // The texts in the table leave out the closing request to correct the data, which is the
        // same for each case and is added here.
        EXPECT_EQ(Cp1251ToUtf8(f.texts[0]), std::string(c.text) + " Исправьте исходные данные.")
            << c.what;
        // rfind with position 0 matches only at the start of the file, so this message has to be
        // the first one.
        EXPECT_EQ(ReadMessages().rfind("DES10300\r\n", 0), 0u) << c.what;
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(Cp1251ToUtf8(ui.boxes[0].text), "Есть ошибки в исходных данных.");
    }
    // A beam record's spans are checked at the points it uses only.
    CheckFloor f(500);
    std::vector<PROLET> spans(2);
    spans[0].as1[2] = 5.0f;
    spans[0].as1[5] = 1e30f;  // past the three segment points: never read
    // Three segment points means that indexes 0 to 2 of each array are in use: the 5.0 at index 2
    // is read and accepted, the 1e30 at index 5 is ignored.
    f.records[0].segments = 3;
    // The record only points at the spans, so the vector has to live until the last Run.
    f.records[0].spans = spans.data();
    EXPECT_EQ(f.Run(kCheckQuiet), 0);
    spans[0].asw2[1] = nan;
    // The split beam count is still 0 here, yet the record is reached: the range check does not go
    // by that count, unlike the check of the beam's height in quiet mode.
    ASSERT_EQ(f.Run(kCheckQuiet), 1);
    EXPECT_NE(Cp1251ToUtf8(f.texts[0]).find("Армирование балки Бм7: Asw2 = nan"),
              std::string::npos);
}

TEST_F(InputCheck, WithoutAProjectNoFileIsTouched) {
    ScriptedUi ui;
    // An empty path stands for no open project. The error is still counted and shown in a box, but
    // the folder made by SetUp has to stay empty.
    gResultPath[0] = '\0';
    CheckFloor f(0);
    EXPECT_EQ(f.Run(kCheckReport), 1);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace

namespace {

// 998 warnings, then two errors of columns that share a number: the 1000th message becomes the
// overflow message in the list and in the messages file.
TEST_F(InputCheck, AThousandthMessageBecomesTheOverflowMessage) {
    ScriptedUi ui;
    auto input = std::make_unique<INPUTBLOCK>();
    std::vector<UZEL> nodes;
    // 25 rows of 20 nodes make 500, and the node in column i of row j has the number j * 20 + i +
    // 1. The beams below rely on this formula.
    for (int j = 0; j < 25; ++j) {
        for (int i = 0; i < 20; ++i) {
            UZEL n{};
            n.number = static_cast<std::int16_t>(nodes.size() + 1);
            n.x = 6.0f * i;
            n.y = 6.0f * j;
            nodes.push_back(n);
        }
    }
    std::vector<BALKA> beams;
    // Beams are numbered from 1 in the order they are added, so no two share a number.
    auto addBeam = [&](int s, int e) {
        BALKA b{};
        b.number = static_cast<std::int16_t>(beams.size() + 1);
        b.startNode = static_cast<std::int16_t>(s);
        b.endNode = static_cast<std::int16_t>(e);
        b.h = 500;
        b.b = 300;
        beams.push_back(b);
    };
    // 19 beams in each of the 25 rows make 475 beams along X.
    for (int j = 0; j < 25; ++j) {
        for (int i = 0; i + 1 < 20; ++i) addBeam(j * 20 + i + 1, j * 20 + i + 2);
    }
    // The missing 25 run along Y. A column of nodes has 24 gaps, so k = 0 to 23 fill the first
    // column, and k = 24 gives i = 1, j = 0, the beam from node 2 to node 22.
    for (int k = 0; beams.size() < 500; ++k) {
        const int i = k / 24, j = k % 24;  // along Y in the first columns of nodes
        addBeam(j * 20 + i + 1, (j + 1) * 20 + i + 1);
    }
    std::vector<BALKAARM> records(beams.size());
    // Sized before the loop, because the records keep pointers into the inner lists and those must
    // stay in place until the check has run.
    std::vector<std::vector<std::uint16_t>> lists(beams.size());
    for (size_t z = 0; z < beams.size(); ++z) {
        lists[z] = {static_cast<std::uint16_t>(beams[z].startNode),
                    static_cast<std::uint16_t>(beams[z].endNode)};
        records[z].beamNumber = static_cast<std::uint16_t>(beams[z].number);
        records[z].nodeCount = records[z].supportCount = 2;
        records[z].nodeList = records[z].supportList = lists[z].data();
        // One warning per beam makes 500; with the 498 holes that is 998.
        records[z].cover1 = records[z].cover2 = records[z].cover3 = 10;  // too thin: a warning
    }
    std::vector<DIRA> holes(498);
    for (DIRA& h : holes) {
        h = DIRA{};
        h.slab = 1;
        h.d = 300;
        h.dx = 200;  // a warning each
    }
    // The columns share number 1 but are 400, 500 and 600 wide, so the second and the third each
    // contradict the first. These two errors bring the total to 1000.
    std::vector<KOLON> columns(3);
    for (int k = 0; k < 3; ++k) {
        columns[k] = KOLON{};
        columns[k].number = 1;
        columns[k].node = static_cast<std::int16_t>(k + 1);
        columns[k].hx = columns[k].hy = 400.0f + 100.0f * k;
    }
    input->head.nodeCount = static_cast<std::int16_t>(nodes.size());
    input->head.columnCount = 3;
    input->head.holeCount = static_cast<std::int16_t>(holes.size());
    input->beamGenCount = static_cast<std::uint16_t>(beams.size());
    InputCheckData data;
    data.uzel = nodes.data();
    data.kolon = columns.data();
    data.balka = beams.data();
    data.balkaArm = records.data();
    data.dira = holes.data();
    std::vector<std::int16_t> ids(kMsgCapacity);
    std::vector<char[kMsgTextSize]> texts(kMsgCapacity);
    std::int32_t error = 0;
    const int count = CheckInputData(1, data, *input, ids.data(),
                                     reinterpret_cast<char(*)[kMsgTextSize]>(texts.data()), &error,
                                     kCheckReport, false);
    ASSERT_EQ(count, 1000);
    EXPECT_EQ(error, 1);
    // Slot 997 holds the last of the 998 warnings and slot 998 the first column error. The second
    // column error would belong in slot 999, where the overflow message stands instead.
    EXPECT_EQ(ids[997], 10213);
    EXPECT_EQ(ids[998], 10100);
    EXPECT_EQ(ids[999], 2830);
    EXPECT_EQ(Cp1251ToUtf8(texts[999]), "Количество сообщений больше 100 для группы 1.\n");
    const std::string file = ReadMessages();
    const std::string tail =
        Utf8ToCp1251("DES2830\r\n Количество сообщений больше 100 для группы 1.\r\n");
    // Without this the subtraction below would wrap for a short file, and substr would throw
    // instead of reporting a failed check.
    ASSERT_GE(file.size(), tail.size());
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
    // Each record starts with DES, so counting these marks counts the records. The file has to
    // hold 1000 like the list, with the replaced error not written in addition.
    size_t records_written = 0;
    for (size_t at = file.find("DES"); at != std::string::npos; at = file.find("DES", at + 1)) {
        ++records_written;
    }
    EXPECT_EQ(records_written, 1000u);
}

}  // namespace
