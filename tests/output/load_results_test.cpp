// Loading the results for the drawings: the road of both sets, the refusals and the question,
// and damaged results files, each with its message.
#include "output/load_results.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/memory.h"
#include "core/message_boxes.h"
#include "core/packed.h"
#include "design/detailing.h"
#include "design/products.h"
#include "records/design_input.h"
#include "records/project.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/output/drawings_fixture.h"
#include "tests/support/packed_value.h"

namespace {

std::vector<char> Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::filesystem::path& p, const std::vector<char>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class T>
T& At(std::vector<char>& bytes, size_t offset) {
    return *reinterpret_cast<T*>(bytes.data() + offset);
}

int BlockCount() {
    int n = 0;
    for (MEMORY::Node* node = gMemory.first; node; node = node->next) n += node->block != nullptr;
    return n;
}

class LoadResultsTest : public DrawingsTest {
protected:
    static void SetUpTestSuite() {
        DesignFloor("zem_load_results");
        original_ = Bytes(floor_.results);
    }
    void SetUp() override {
        DrawingsTest::SetUp();
        Write(floor_.results, original_);
        gDesign.modified = 0;
        gDrawingsOpen = 0;
        gProjectOpen = 1;
    }
    void TearDown() override {
        DrawingsTest::TearDown();
        SetDrawingsWindowOpener(nullptr);
        Write(floor_.results, original_);
        gDesign.modified = 0;
    }
    // The results file changed by `change` on a copy of its bytes.
    template <class Change>
    void Damage(Change change) {
        std::vector<char> bytes = original_;
        change(bytes);
        Write(floor_.results, bytes);
    }
    RESHEAD Head() const {
        RESHEAD h;
        std::memcpy(&h, original_.data(), sizeof h);
        return h;
    }
    std::string Path() const { return Cp1251ToUtf8(floor_.results.string()); }
    std::string BlockMessage(const char* block) const {
        return std::string("Ошибка чтения результатов конструирования\n (") + block +
               ") из файла " + Path();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& b : ui_.boxes) t.push_back(Cp1251ToUtf8(b.text));
        return t;
    }

    static inline std::vector<char> original_;
};

TEST_F(LoadResultsTest, WorkingDrawingsLoadTheFirstGroup) {
    gSteelMassFactor = 0.0f;
    bool opened = false;
    SetDrawingsWindowOpener([&] {
        opened = true;
        return true;
    });
    ASSERT_EQ(Open(0), 0);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_NE(gResFile, nullptr);  // stays open for the records read on demand
    EXPECT_EQ(gResGroup, 1);
    EXPECT_EQ(gSteelMassFactor, kSteelMassFactorValue);
    const RESGROUP group = *reinterpret_cast<const RESGROUP*>(original_.data() + kResHeadSize);
    EXPECT_EQ(gIndBCount, group.nB);
    EXPECT_EQ(gIndPCount, group.nP);
    EXPECT_EQ(gIndKCount, group.nK);
    EXPECT_EQ(gFlagBWidth, group.W);
    EXPECT_EQ(gPltVCount, group.nV);
    ASSERT_NE(gIndB, nullptr);
    EXPECT_EQ(FieldValue(gIndB[0].number), 1);
    EXPECT_EQ(gKar.Count(), gIndKrNtDt.nKar);
    EXPECT_EQ(gNet.Count(), gIndKrNtDt.nNet);
    EXPECT_EQ(gDet.Count(), gIndKrNtDt.nDet);
    EXPECT_EQ(std::string(gPrjName), "Fixture floor");
    EXPECT_EQ(std::string(gPrjStage), "RD");
    EXPECT_EQ(gDesBalkaArmCount, 9);
    EXPECT_EQ(gStenaLineCount, 2);
    EXPECT_EQ(gPlitaBarsFlag, 0);
    EXPECT_EQ(LoadKolonRes(0), 0);
    EXPECT_EQ(LoadBalkaResults(0), 0);
    const std::string caption = Cp1251ToUtf8(DrawingsWindowCaption());
    EXPECT_EQ(caption, "Чертежи КЖ - [" + floor_.project.string() + "] Fixture floor");
}

// A second opening frees what the first one loaded.
TEST_F(LoadResultsTest, OpeningAgainFreesTheEarlierBlocks) {
    ASSERT_EQ(Open(0), 0);
    const int blocks = BlockCount();
    ReleaseDrawingsResults();
    EXPECT_LT(BlockCount(), blocks);
    ASSERT_EQ(Open(0), 0);
    ASSERT_EQ(Open(0), 0);
    EXPECT_EQ(BlockCount(), blocks);
}

TEST_F(LoadResultsTest, RefusedWhileTheDrawingsAreOpenOrWithoutAProject) {
    gDrawingsOpen = 1;
    EXPECT_EQ(Open(0), 1);
    gDrawingsOpen = 0;
    gProjectOpen = 0;
    EXPECT_EQ(Open(1), 1);
    ASSERT_EQ(ui_.boxes.size(), 2u);
    EXPECT_EQ(BoxText(0), "Уже создано окно «Чертежи КЖ»");
    EXPECT_EQ(BoxText(1), "Проект не задан.");
    EXPECT_EQ(ui_.boxes[1].owner, kMainDlg);
    EXPECT_EQ(gResFile, nullptr);
}

// The results of a modified project are deleted: the working drawings ask whether to draw the
// input alone, the product set is refused.
TEST_F(LoadResultsTest, ModifiedProjectLosesItsResults) {
    gDesign.modified = 1;
    ui_.answers = {IDCANCEL};
    EXPECT_EQ(Open(0), 1);
    EXPECT_FALSE(std::filesystem::exists(floor_.results));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(BoxText(0), "Отсутствует файл с результатами конструирования");
    EXPECT_EQ(ui_.boxes[0].owner, kMainDlg);
    EXPECT_EQ(ui_.boxes[0].buttons, BoxButtons::OkCancel);
    EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(ui_.boxes[0].caption, std::string(gTitle));

    EXPECT_EQ(Open(1), 1);
    ASSERT_EQ(ui_.boxes.size(), 2u);
    EXPECT_EQ(BoxText(1), "Отсутствуют чертежи КЖИ");
}

// Drawing the input alone: no results, and nothing of the floor opened before survives in the
// register or the slab header.
TEST_F(LoadResultsTest, InputAloneKeepsNothingOfEarlierResults) {
    ASSERT_EQ(Open(0), 0);
    ASSERT_NE(gBeamAll.docReg.totalSheets, 0);
    ReleaseDrawingsResults();
    std::filesystem::remove(floor_.results);
    ui_.answers = {IDOK};
    ASSERT_EQ(Open(0), 0);
    EXPECT_EQ(gResFile, nullptr);
    EXPECT_EQ(gBeamAll.docReg.detRows, 0);
    EXPECT_EQ(gBeamAll.docReg.kolonCount, 0);
    EXPECT_EQ(gBeamAll.docReg.balkaSheets, 0);
    EXPECT_EQ(gPlateM->bottomDone, 0);
    EXPECT_EQ(gKar.Count(), 0);
    EXPECT_GT(gDesUzelCount, 0);  // the input is there to draw
}

TEST_F(LoadResultsTest, TheProductSetNeedsCagesOrMeshes) {
    Damage([](std::vector<char>& b) {
        IndKrNtDt& x = At<IndKrNtDt>(b, At<RESHEAD>(b, 0).offIndKrNtDt);
        x.nKar = x.nNet = 0;
        x.lenKar = x.lenNet = 0;
    });
    EXPECT_EQ(Open(1), 1);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(BoxText(0), "Отсутствуют чертежи КЖИ");  // message 63
    EXPECT_EQ(ui_.boxes[0].caption, std::string(gTitle));
    EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(gResFile, nullptr);
    EXPECT_EQ(gIndB, nullptr);
}

TEST_F(LoadResultsTest, AFailedWindowLeavesNothingOpen) {
    SetDrawingsWindowOpener([] { return false; });
    EXPECT_EQ(Open(0), 1);
    EXPECT_EQ(gResFile, nullptr);
    EXPECT_EQ(gIndB, nullptr);
}

// A header or group table that cannot be read ends the road before the window.
TEST_F(LoadResultsTest, ShortHeadOrGroupTable) {
    const size_t sizes[] = {20, kResHeadSize + 5};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        ui_.boxes.clear();
        Damage([size](std::vector<char>& b) { b.resize(size); });
        EXPECT_EQ(Open(0), 1);
        ASSERT_EQ(ui_.boxes.size(), 1u);
        EXPECT_EQ(BoxText(0), "Ошибка чтения результатов\n конструирования из файла " + Path());
        EXPECT_EQ(gResFile, nullptr);
    }
    ui_.boxes.clear();
    Damage([](std::vector<char>& b) { At<RESHEAD>(b, 0).groupCount = 0; });
    EXPECT_EQ(Open(0), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "Ошибка чтения результатов\n конструирования из файла " + Path()});
}

// A block whose offset leaves no room for it in the file gives its own message; the loading goes
// on, the block is not there and the drawings open.
TEST_F(LoadResultsTest, ShortBlocks) {
    const int32_t end = static_cast<int32_t>(original_.size());
    struct Case {
        int32_t RESHEAD::*offset;
        std::string message;
    };
    const Case cases[] = {
        {&RESHEAD::offIndB, BlockMessage("IndB")},
        {&RESHEAD::offIndP, BlockMessage("IndP")},
        {&RESHEAD::offIndK, BlockMessage("IndK")},
        {&RESHEAD::offFlagB, "Ошибка чтения результатов конструирования\n (FlagB) из файла"},
        {&RESHEAD::offPltV, BlockMessage("PltV")},
        {&RESHEAD::offPlateM, BlockMessage("PlateM")},
        {&RESHEAD::offBeamAll, BlockMessage("BeamAll")},
        {&RESHEAD::offIndKrNtDt, BlockMessage("IndKrNtDt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ui_.boxes.clear();
        ReleaseDrawingsResults();
        // Written as bytes: the field of the packed record may be misaligned.
        Damage(
            [&](std::vector<char>& b) { StorePacked(&(At<RESHEAD>(b, 0).*c.offset), end - 10); });
        ASSERT_EQ(Open(0), 0);
        EXPECT_EQ(Texts(), ThenUnread({c.message}));
        if (c.offset == &RESHEAD::offIndB) {
            EXPECT_EQ(gIndB, nullptr);
        }
        if (c.offset == &RESHEAD::offIndP) {
            EXPECT_EQ(gIndP, nullptr);
        }
        if (c.offset == &RESHEAD::offIndK) {
            EXPECT_EQ(gIndK, nullptr);
            EXPECT_EQ(LoadKolonRes(0), 1);
        }
        if (c.offset == &RESHEAD::offFlagB) {
            EXPECT_EQ(gFlagBWidth, 0);
        }
        if (c.offset == &RESHEAD::offPltV) {
            EXPECT_EQ(gPltV, nullptr);
        }
        if (c.offset == &RESHEAD::offIndKrNtDt) {
            EXPECT_EQ(gKar.Count(), 0);
            EXPECT_EQ(gNet.Count(), 0);
            EXPECT_EQ(gDet.Count(), 0);
        }
    }
}

// Floor totals whose counts no floor holds (a damaged file): the register is not taken, so that
// no such count reaches the sheet arithmetic, and the block is named; the counts of the register
// are then those of what loads.
TEST_F(LoadResultsTest, FloorTotalsWithCountsNoFloorHolds) {
    struct Case {
        const char* what;
        void (*damage)(BeamAll&);
    };
    const Case cases[] = {
        {"column count", [](BeamAll& a) { a.docReg.kolonCount = 1090519040; }},
        {"column numbers", [](BeamAll& a) { a.docReg.kolonMarks = -1; }},
        {"beam numbers", [](BeamAll& a) { a.docReg.balkaMarks = 501; }},
        {"detail rows", [](BeamAll& a) { a.docReg.detRows = 70000; }},
        {"diameters of a class", [](BeamAll& a) { a.diaCount[3] = 26; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.boxes.clear();
        ReleaseDrawingsResults();
        Damage(
            [&](std::vector<char>& b) { c.damage(At<BeamAll>(b, At<RESHEAD>(b, 0).offBeamAll)); });
        for (int set : {0, 1}) {
            ui_.boxes.clear();
            ReleaseDrawingsResults();
            Open(set);
            ASSERT_FALSE(ui_.boxes.empty());
            EXPECT_EQ(Texts()[0], BlockMessage("BeamAll"));
            // The damaged count does not stand: the register counts the columns that load.
            int loading = 0;
            for (int c = 0; c < gIndKCount; ++c) loading += LoadKolonRes(c) == 0 ? 1 : 0;
            EXPECT_EQ(gBeamAll.docReg.kolonCount, loading);
            EXPECT_LE(gBeamAll.docReg.kolonCount, gIndKCount);
            EXPECT_GE(gBeamAll.docReg.totalSheets, 0);
            EXPECT_LT(gBeamAll.docReg.totalSheets, 1000);
        }
    }
}

// A product list that cannot be read whole, or whose stored length is not whole records of its
// count, is not there: its count is 0 with it, so nothing walks a missing list.
TEST_F(LoadResultsTest, DamagedProductLists) {
    struct Case {
        int32_t IndKrNtDt::*offset;
        int32_t IndKrNtDt::*length;
        const char* block;
    };
    const Case cases[] = {{&IndKrNtDt::offKar, &IndKrNtDt::lenKar, "Kar"},
                          {&IndKrNtDt::offNet, &IndKrNtDt::lenNet, "Net"},
                          {&IndKrNtDt::offDet, &IndKrNtDt::lenDet, "Det"}};
    const int32_t end = static_cast<int32_t>(original_.size());
    for (const Case& c : cases) {
        for (bool byLength : {false, true}) {
            SCOPED_TRACE(std::string(c.block) + (byLength ? " length" : " offset"));
            ui_.boxes.clear();
            ReleaseDrawingsResults();
            Damage([&](std::vector<char>& b) {
                IndKrNtDt& x = At<IndKrNtDt>(b, At<RESHEAD>(b, 0).offIndKrNtDt);
                if (byLength) {
                    int32_t* length = &(x.*c.length);
                    StorePacked(length, LoadPacked(length) + 1);
                } else {
                    StorePacked(&(x.*c.offset), end - 10);
                }
            });
            ASSERT_EQ(Open(0), 0);
            EXPECT_EQ(Texts(), ThenUnread({BlockMessage(c.block)}));
            const char* b = c.block;
            EXPECT_EQ(gKar.Count() == 0, b[0] == 'K');
            EXPECT_EQ(gNet.Count() == 0, b[0] == 'N');
            EXPECT_EQ(gDet.Count() == 0, b[0] == 'D');
        }
    }
}

// An index entry whose record length is not its record's size is named once at loading and
// refused by its reader; the column gets no sheets.
TEST_F(LoadResultsTest, WrongRecordLengths) {
    const RESHEAD head = Head();
    Damage([&](std::vector<char>& b) {
        At<IndK>(b, head.offIndK + 1 * kIndKSize).length = 600;
        At<IndP>(b, head.offIndP).length = 300;
        At<IndB>(b, head.offIndB + 2 * kIndBSize).spanBytes += 1;
    });
    ASSERT_EQ(Open(0), 0);
    const std::string tail = ") в файле " + Path();
    EXPECT_EQ(Texts(),
              ThenUnread({"Неверная длина записи результатов конструирования\n (IndB" + tail,
                          "Неверная длина записи результатов конструирования\n (IndP" + tail,
                          "Неверная длина записи результатов конструирования\n (IndK" + tail}));
    EXPECT_EQ(LoadKolonRes(1), 2);
    EXPECT_EQ(gColumnRes, nullptr);
    EXPECT_EQ(LoadKolonRes(0), 0);
    uint8_t slab[kPlateResSize];
    EXPECT_EQ(ReadPlitaResult(0, slab), 2);
    EXPECT_EQ(LoadBalkaResults(2), 2);
    EXPECT_EQ(gKolonArm[1].sheetCount, 0);
    EXPECT_EQ(gKolonArm[1].firstSheet, 0);
    EXPECT_EQ(gKolonArm[2].firstSheet, gKolonArm[0].firstSheet + 2);
    EXPECT_EQ(gBalkaArm[2].sheetCount, 0);  // a beam that cannot be read gets no document
}

// A path too long for a message is shortened in the middle; the message keeps its text and the
// file name.
TEST(PathForMessage, LongPathsAreShortened) {
    const char* format = "Ошибка чтения результатов\n конструирования из файла %s";
    const std::string shortPath = "/home/user/ZWORK/floor.F95";
    EXPECT_EQ(PathForMessage(format, shortPath), shortPath);
    std::string longPath = "/home";
    while (longPath.size() < 600) longPath += "/folder";
    longPath += "/floor.F95";
    const std::string shown = PathForMessage(format, longPath);
    EXPECT_EQ(std::strlen(format) - 2 + shown.size(), kMessageRoom - 1);
    EXPECT_EQ(shown.substr(0, 5), "/home");
    EXPECT_NE(shown.find("..."), std::string::npos);
    EXPECT_EQ(shown.substr(shown.size() - 10), "/floor.F95");
}

TEST_F(LoadResultsTest, MessagesWithALongPathKeepTheirFileName) {
    std::filesystem::path deep = floor_.folder;
    while (deep.string().size() < 240) deep /= "deeper_folder";
    std::filesystem::create_directories(deep);
    const std::string savedPath = gResultPath;
    std::snprintf(gResultPath, sizeof gResultPath, "%s", (deep / "floor.F95").c_str());
    std::vector<char> bytes = original_;
    bytes.resize(20);
    Write(deep / "floor.F95", bytes);
    EXPECT_EQ(Open(0), 1);
    std::snprintf(gResultPath, sizeof gResultPath, "%s", savedPath.c_str());
    ASSERT_EQ(ui_.boxes.size(), 1u);
    const std::string text = ui_.boxes[0].text;
    EXPECT_LE(text.size(), kMessageRoom - 1);
    EXPECT_EQ(text.substr(text.size() - 10), "/floor.F95");
    EXPECT_NE(text.find("..."), std::string::npos);
}

}  // namespace
