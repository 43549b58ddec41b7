// Tests of the after-design check: beam top covers (report and fix mode) and slab bar fit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/messages.h"
#include "design/after_check.h"
#include "design/des_input_build.h"
#include "platform/cp1251.h"
#include "records/beam_records.h"
#include "records/results_file.h"

namespace {

namespace fs = std::filesystem;

// A floor of two nodes and one beam 1-2 along X, with one stored beam record whose supports
// carry the given top bars; the results file holds its spans and supports.
class AfterCheckTest : public ::testing::Test {
protected:
    // The check takes its counts, slab covers and beam records from globals, so SetUp fills these
    // next to the fixture's own arrays. A zeroed gBalkaArm keeps records of another test out.
    void SetUp() override {
        // The process id keeps test programs running at the same time from sharing one file.
        path = (fs::temp_directory_path() / ("after_check_" + std::to_string(::getpid()) + ".F95"))
                   .string();
        nodes.assign(2, UZEL{});
        nodes[0].number = 1;
        nodes[1].number = 2;
        nodes[1].x = 6.0f;
        beams.assign(1, BALKA{});
        beams[0].number = 5;
        beams[0].startNode = 1;
        beams[0].endNode = 2;
        // CheckAfterDesign gets the nodes and beams as bare pointers, so these counts must match
        // the sizes of the vectors above.
        gDesUzelCount = 2;
        gDesBalkaCount = 1;
        gDesPlitaCount = 0;
        std::memset(&gGroupHead, 0, sizeof gGroupHead);
        gGroupHead.slabCover1 = 15.0f;
        gGroupHead.slabCover2 = 15.0f;
        std::memset(gBalkaArm, 0, sizeof gBalkaArm);
        nodeList[0] = 1;
        nodeList[1] = 2;
        supports.assign(2, BEAMSUPPORT{});
        ClearEngineMessages();
    }
    void TearDown() override {
        // The results are freed and the file closed before it is removed. The globals are then
        // cleared because they point into members of this fixture, which die with it.
        FreeBalkaResults();
        CloseResults();
        gIndB = nullptr;
        gIndBCount = 0;
        std::memset(gBalkaArm, 0, sizeof gBalkaArm);
        fs::remove(path);
    }

    // Beam record j numbered `number` with two supports, its cover 2 and beam kind.
    void AddRecord(int j, int number, float cover2, int kind) {
        BALKAARM& arm = gBalkaArm[j];
        arm.beamNumber = static_cast<uint16_t>(number);
        arm.beamKind = static_cast<int16_t>(kind);
        arm.nodeCount = 2;
        arm.supportCount = 2;
        arm.cover2 = cover2;
        // Both lists borrow the fixture's nodeList, so every record lies on nodes 1 and 2 and is
        // valid only while the fixture lives.
        arm.nodeList = nodeList;
        arm.supportList = nodeList;
        // The count is set from j, not raised by one, so records have to be added in order from 0.
        gDesBalkaArmCount = static_cast<uint16_t>(j + 1);
    }

    // Writes one span and the two supports of every stored record and indexes them.
    void WriteResults(int records) {
        // The supports are copied into the file here, so a test must set their bars before this
        // call. A failed ASSERT leaves only this helper, not the test that called it.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        index.assign(records, IndB{});
        int32_t at = 0;
        BEAMSPAN span{};
        for (int j = 0; j < records; ++j) {
            index[j] = IndB{1, 0, 1, 2, at, kBeamSpanSize, 2 * kBeamSupportSize, 2};
            std::fwrite(&span, sizeof span, 1, f);
            std::fwrite(supports.data(), sizeof(BEAMSUPPORT), 2, f);
            // The step equals the bytes just written, one span and two supports, so the next index
            // entry points at the start of its own record.
            at += kBeamSpanSize + 2 * kBeamSupportSize;
        }
        std::fclose(f);
        // The global index shares the storage of the vector, so a later change of index[j] is seen
        // by the check without writing the file again.
        gIndB = index.data();
        gIndBCount = static_cast<uint16_t>(records);
        ASSERT_TRUE(OpenResultsForReading(path));
    }

    // With fix 0 the check reports and with fix 1 it corrects the records. Slabs are passed as
    // null, and an empty list of runs goes in as null with length 0.
    int16_t Check(const std::vector<int16_t>& numbers, int16_t fix,
                  const std::vector<PltV>& runs = {}) {
        return CheckAfterDesign(nodes.data(), beams.data(), nullptr, nullptr,
                                runs.empty() ? nullptr : runs.data(),
                                static_cast<int32_t>(runs.size()), numbers.data(),
                                static_cast<int32_t>(numbers.size()), fix);
    }

    std::string path;
    std::vector<UZEL> nodes;
    std::vector<BALKA> beams;
    std::vector<BEAMSUPPORT> supports;
    std::vector<IndB> index;
    uint16_t nodeList[2];
};

TEST_F(AfterCheckTest, ShortTopCoverIsReportedWithTheRoundedTotal) {
    // Only the second support has bars, so the message appears only if the check looks beyond the
    // first one.
    supports[1].topDiameter = 8.0f;
    supports[1].stirrupDiameter = 4.3f;  // layer 12.3 -> 15, + slab cover 2 15 = 30
    AddRecord(0, 5, 20.0f, 0);
    WriteResults(1);
    ASSERT_EQ(Check({5}, 0), 1);
    EXPECT_EQ(gMsgIds[0], 10048);
    EXPECT_EQ(gMsgError, 0);
    EXPECT_EQ(Cp1251ToUtf8(gMsgTexts[0]),
              "Балка Бм5 узлы 1-2. Неверно задан верхний защитный слой (а2).\n"
              "Необходимая величина защитного слоя не менее 30 мм.");
    EXPECT_FLOAT_EQ(gBalkaArm[0].cover2, 20.0f);
}

// The same bars as in report mode, now on the first support, need 30 mm again. Fix mode stores
// that value in the record in place of the message.
TEST_F(AfterCheckTest, FixModeRaisesTheCoverAndReportsNothing) {
    supports[0].topDiameter = 8.0f;
    supports[0].stirrupDiameter = 4.3f;
    AddRecord(0, 5, 20.0f, 0);
    WriteResults(1);
    EXPECT_EQ(Check({5}, 1), 0);
    EXPECT_FLOAT_EQ(gBalkaArm[0].cover2, 30.0f);
    EXPECT_EQ(gMsgCount, 0);
}

TEST_F(AfterCheckTest, SecondTopBarDiameterAddsTheTransverseBarOnceMore) {
    supports[0].topDiameter = 10.0f;
    supports[0].topDiameter2 = 12.0f;
    supports[0].stirrupDiameter = 6.0f;  // 12 + 6 + 6 = 24 -> 25, + 15 = 40
    // 39 is just below the 40 needed. With the transverse bar counted once the need would be 12 +
    // 6 = 18 -> 20, + 15 = 35, and 39 would stay.
    AddRecord(0, 5, 39.0f, 0);
    WriteResults(1);
    EXPECT_EQ(Check({5}, 1), 0);
    EXPECT_FLOAT_EQ(gBalkaArm[0].cover2, 40.0f);
}

TEST_F(AfterCheckTest, TopRunAlongTheBeamCountsOnlyWhenItCoversAnEndStrictly) {
    // Beam kind 1: the support cages do not count, only the top run over the beam.
    supports[0].topDiameter = 30.0f;
    // If the 30 mm support bar counted, the need would be 30 + 15 = 45, so the 35 expected below
    // shows that the run alone gives the layer.
    AddRecord(0, 5, 15.0f, 1);
    WriteResults(1);
    PltV run{};
    run.vertical = 0;
    run.x1 = 3.0f;  // covers the end at x = 6
    run.x2 = 9.0f;
    run.d1 = 10.0f;
    run.d2 = 6.0f;  // 16 -> 20, + 15 = 35
    EXPECT_EQ(Check({5}, 1, {run}), 0);
    EXPECT_FLOAT_EQ(gBalkaArm[0].cover2, 35.0f);

    // The first check raised the cover to 35, so it is put back to make a wrongly counted run
    // visible.
    gBalkaArm[0].cover2 = 15.0f;
    PltV atEnd = run;
    atEnd.x1 = 6.0f;  // only reaches the end node: no cover
    atEnd.x2 = 12.0f;
    PltV otherLine = run;
    otherLine.y1 = 3.0f;
    PltV acrossBeam = run;
    acrossBeam.vertical = 1;
    EXPECT_EQ(Check({5}, 1, {atEnd, otherLine, acrossBeam}), 0);
    EXPECT_FLOAT_EQ(gBalkaArm[0].cover2, 15.0f);

    PltV reversed = run;
    reversed.x1 = 9.0f;
    reversed.x2 = 3.0f;
    // The order of a run's two ends does not matter. The run that only touches the end node comes
    // first and must not end the search.
    EXPECT_EQ(Check({5}, 1, {atEnd, reversed}), 0);
    EXPECT_FLOAT_EQ(gBalkaArm[0].cover2, 35.0f);
}

// Of the runs on the beam's line, within the line's tolerance of 0.1 mm, the first in the list
// gives the layer, wherever it lies within the tolerance.
TEST_F(AfterCheckTest, TheFirstTopRunOnTheLineGivesTheLayer) {
    AddRecord(0, 5, 15.0f, 1);
    WriteResults(1);
    PltV off{};
    off.x1 = 3.0f;
    off.x2 = 9.0f;
    off.y1 = 0.0002f;  // beside the line
    // Were this run counted, the need would be 40 + 40 + 15 = 95, far from both expected results.
    off.d1 = off.d2 = 40.0f;
    PltV above = off;
    above.y1 = 0.00005f;
    above.d1 = 20.0f;
    above.d2 = 10.0f;  // 30, + 15 = 45
    PltV below = above;
    below.y1 = -0.00005f;
    below.d1 = 10.0f;
    below.d2 = 6.0f;  // 16 -> 20, + 15 = 35
    PltV across = off;
    across.vertical = 1;
    across.x1 = 0.00001f;
    EXPECT_EQ(Check({5}, 1, {off, across, above, below}), 0);
    EXPECT_FLOAT_EQ(gBalkaArm[0].cover2, 45.0f);
    gBalkaArm[0].cover2 = 15.0f;
    // Both runs lie 0.05 mm from the line, so only their order has changed. Taking the thicker one
    // would give 45 again.
    EXPECT_EQ(Check({5}, 1, {off, below, above}), 0);
    EXPECT_FLOAT_EQ(gBalkaArm[0].cover2, 35.0f);
}

TEST_F(AfterCheckTest, OnlyTheFirstRecordOfANumberIsChecked) {
    supports[0].topDiameter = 20.0f;
    supports[0].stirrupDiameter = 5.0f;
    // The first record needs 20 + 5 + 15 = 40 and has 100. The second has only 10, so any look at
    // it would give a message.
    AddRecord(0, 5, 100.0f, 0);
    AddRecord(1, 5, 10.0f, 0);
    WriteResults(2);
    EXPECT_EQ(Check({5}, 0), 0);
    EXPECT_FLOAT_EQ(gBalkaArm[1].cover2, 10.0f);
}

TEST_F(AfterCheckTest, ABeamWithoutStoredResultsIsSkipped) {
    supports[0].topDiameter = 20.0f;
    AddRecord(0, 5, 0.0f, 0);
    WriteResults(1);
    // Status 0 marks the beam as not stored. Its cover of 0 would otherwise fall short of 20 + 15
    // = 35.
    index[0].status = 0;
    EXPECT_EQ(Check({5}, 0), 0);
}

TEST(AfterCheckSlabs, ReinforcementThatDoesNotFitTheThicknessIsReported) {
    // This test has no fixture and sets the globals it needs itself. With no beams counted, the
    // node and beam arrays can be null.
    gDesBalkaCount = 0;
    gDesPlitaCount = 3;
    gGroupHead.slabCover1 = 15.0f;
    gGroupHead.slabCover2 = 15.0f;
    std::vector<PLITA> slabs(3, PLITA{});
    std::vector<PLATERES> res(3, PLATERES{});
    for (int k = 0; k < 3; ++k) {
        slabs[k].number = static_cast<int16_t>(k + 1);
        slabs[k].h = 50.0f;
        res[k].d1 = 12.0f;
        res[k].d2 = 10.0f;  // 12 + 10 + 15 + 15 = 52 > 50
        res[k].nodeA = 1;
        res[k].nodeB = 2;
        res[k].nodeC = 3;
        res[k].nodeD = 4;
    }
    res[0].designed = 1;
    res[1].designed = 2;  // not marked designed: never reported
    res[2].designed = 1;
    // 12 + 8 + 15 + 15 = 50 equals the thickness, so the limit itself still fits.
    res[2].d2 = 8.0f;  // 50: fits
    ASSERT_EQ(
        CheckAfterDesign(nullptr, nullptr, slabs.data(), res.data(), nullptr, 0, nullptr, 0, 0), 1);
    EXPECT_EQ(gMsgIds[0], 10049);
    EXPECT_EQ(Cp1251ToUtf8(gMsgTexts[0]),
              "ОШИБКА. Арматура не размещается в плите Пм1 узлы 1, 2, 3, 4.\n"
              "Увеличьте толщину плиты.");
    // Fix mode gives no message for the slab that report mode has just named.
    EXPECT_EQ(
        CheckAfterDesign(nullptr, nullptr, slabs.data(), res.data(), nullptr, 0, nullptr, 0, 1), 0);
    gDesPlitaCount = 0;
}

}  // namespace
