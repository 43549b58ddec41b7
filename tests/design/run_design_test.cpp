// Tests of the design run on a small floor with stand-in engines: the results file block by block,
// the messages file, the boxes of each outcome, the shortcut and the missing data.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/fileprint.h"
#include "core/messages.h"
#include "design/beam_engine.h"
#include "design/des_input_build.h"
#include "design/design_run.h"
#include "floor_fixture.h"
#include "platform/paths.h"
#include "records/beam_records.h"
#include "records/project.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "run_test_ui.h"
#include "tests/support/packed_value.h"

namespace {

namespace fs = std::filesystem;

// Behaviour of the stand-in beam engine per beam number.
enum class BeamOutcome { Clean, Warning, Error };

// Floor: nodes 1 (0,0), 2 (6,0), 3 (12,0), 4 (0,6), 5 (6,6), 6 (12,6); beam 1 from node 1 to 3 and
// beam 2 from 4 to 6 (three supports each), beam 3 from 1 to 4 (two supports); one slab on nodes 4,
// 5, 2, 1; columns 7 on node 1 and 8 on node 3.
class RunDesignTest : public FloorFixture {
protected:
    // The floor is built in the fixture's own records first, then handed over by Store and the
    // copy to gInput. A test that changes it later has to repeat the steps that carry its change.
    void SetUp() override {
        StartFloor("run_design");
        INPUTHEAD& h = input->head;
        const float xy[6][2] = {{0, 0}, {6, 0}, {12, 0}, {0, 6}, {6, 6}, {12, 6}};
        SetNodes(xy, 6);
        // Each row is a beam number with its start and end node. Beams 1 and 2 pass over nodes 2
        // and 5, which makes these their middle supports.
        const int16_t ends[3][3] = {{1, 1, 3}, {2, 4, 6}, {3, 1, 4}};
        SetBeams(ends, 3);
        PLITAROW& s = input->plita[0];
        s.number = 1;
        s.A = 4;
        s.B = 5;
        s.C = 2;
        s.D = 1;
        s.h = 160;
        h.slabRows = 1;
        input->slabGenCount = 1;
        input->plitaArm[0].number = 1;
        input->plitaArm[0].areas.asxBottomField = 2.0f;
        for (int c = 0; c < 2; ++c) {
            KOLON& k = input->kolon[c];
            k.number = static_cast<int16_t>(7 + c);
            k.node = static_cast<int16_t>(1 + 2 * c);
            k.hx = k.hy = 400;
        }
        h.columnRows = h.columnCount = 2;

        SetBeam(0, 1, {1, 2, 3});
        SetBeam(1, 2, {4, 5, 6});
        SetBeam(2, 3, {1, 4});
        for (int j = 0; j < 3; ++j) arms[j].cover3 = 25;
        columns = std::make_unique<KOLONARM[]>(kMaxElements);
        std::memset(columns.get(), 0, sizeof(KOLONARM) * kMaxElements);
        for (int c = 0; c < 2; ++c) {
            KOLONARM& k = columns[c];
            k.columnNumber = static_cast<int16_t>(7 + c);
            k.segmentCount = 2;
            k.longClass = 3;
            k.transClass = 1;
            k.longStandard = k.transStandard = 1;
            k.segments[0].as1 = 5.0f;
        }
        Store();
        // gInput is a separate copy by bytes. A later change of *input does not reach it until it
        // is copied again, as the test of input errors does.
        std::memcpy(&gInput, input.get(), sizeof gInput);
        InstallStandIns();
    }

    void TearDown() override { EndFloor(); }

    void InstallStandIns() {
        // The engines below hold this, so they may be called only while the test object lives.
        DesignEngines e;
        e.balka = [this](const BALKAARM& arm, BeamAll&, BEAMSPAN* spans, BEAMSUPPORT* supports,
                         const int16_t*, uint16_t*, int32_t) {
            // The message counters start from zero at each call, so what they hold afterwards
            // belongs to this beam alone.
            gMsgCount = 0;
            gMsgError = 0;
            const int n = arm.supportCount;
            // n supports bound n - 1 spans: three supports give two spans, two supports give one.
            for (int l = 0; l < n - 1; ++l) {
                spans[l].designed = 1;
                spans[l].beamNumber = static_cast<int16_t>(arm.beamNumber);
            }
            for (int s = 0; s < n; ++s) supports[s].node = arm.supportList[s];
            // A beam number not yet in the map is added with the zero value, which is Clean, so a
            // test names only the beams that should behave differently.
            BeamOutcome outcome = beamOutcome[arm.beamNumber];
            if (outcome == BeamOutcome::Warning) {
                // The first span stays designed and the rest are cleared, which makes a beam of
                // three supports partly designed. A beam of two supports has no further span to
                // clear.
                for (int l = 1; l < n - 1; ++l) spans[l].designed = 0;
                // Warning and error raise the same message number, and only the second argument
                // tells them apart.
                RaiseMessage(10049, false, int(arm.beamNumber), 0, 0, 0, 0);
            } else if (outcome == BeamOutcome::Error) {
                RaiseMessage(10049, true, int(arm.beamNumber), 9, 9, 9, 9);
            }
            ++beamCalls;
            return 0;
        };
        e.plitaSetka = [this](PLATERES* res, PltV*, const int16_t*) {
            gMsgCount = 0;
            for (int k = 0; k < gDesPlitaCount; ++k) {
                res[k].designed = 1;
                res[k].number = gDesPlita[k].number;
            }
            ++slabCalls;
        };
        e.kolon = [this](BeamAll&, const KOLONARM& arm, const int16_t*, int16_t*, int32_t,
                         COLUMNRES& res) {
            gMsgCount = 0;
            gMsgError = 0;
            res.designed = 1;
            res.hx = res.hy = 400.0f;  // the section every designed column repeats
            ++columnCalls;
            (void)arm;
        };
        RunEngines() = e;
    }

    std::map<int, BeamOutcome> beamOutcome;
    // The call counters show how many elements reached each engine, which is how the tests tell a
    // skipped element or a run that never started.
    int beamCalls = 0, slabCalls = 0, columnCalls = 0;
};

TEST_F(RunDesignTest, CleanRunWritesEveryBlockAtItsOffsetAndReadsBack) {
    lists.reserve(16);
    StartDesign(ui);
    // Messages are printed before the assertions, so a failed run shows its reason. The same loop
    // appears in other tests that expect no messages.
    for (int i = 0; i < gDesInput.msgCount; ++i)
        ADD_FAILURE() << Cp1251ToUtf8(gDesInput.msgTexts[i]);
    // The text after << is evaluated only when the assertion fails, and then there is a first box
    // to show.
    ASSERT_EQ(ui.errorBoxes.size(), 0u) << ui.errorBoxes[0];
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].first, " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО.");
    EXPECT_EQ(ui.boxes[0].second, RunUi::Icon::Information);
    EXPECT_FALSE(fs::exists(MessagesPath()));
    EXPECT_EQ(ui.messagesButton, 0);
    EXPECT_EQ(gDesignDone, 1);
    EXPECT_EQ(ui.progress, (std::vector<int>{0, 33, 66, 100}));
    EXPECT_EQ(ui.caption, "Menu");
    EXPECT_FALSE(ui.progressShown);
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_EQ(ui.closedDrawings, 1);
    EXPECT_EQ(ui.placed, 1);
    // The start caption, the run caption once the header is written, then the percentages.
    ASSERT_GE(ui.captions.size(), 7u);
    EXPECT_EQ(ui.captions[0], "ЗЕМБРАЛ ");
    EXPECT_EQ(ui.captions[1], "ЗЕМБРАЛ. Конструирование ");
    EXPECT_EQ(ui.captions[2], "ЗЕМБРАЛ. Конструирование  - 0%");
    EXPECT_EQ(ui.captions[3], "ЗЕМБРАЛ. Конструирование  - 33%");
    // The four progress steps 0, 33, 66 and 100 take captions 2 to 5, so the 100% caption is
    // number 5 and the menu caption follows it.
    EXPECT_EQ(ui.captions[5], "ЗЕМБРАЛ. Конструирование  - 100%");
    EXPECT_EQ(ui.captions[6], "Menu");

    const std::vector<uint8_t> f = ReadAll(ResultsPath());
    // G = 1; nB 3, nP 1, nK 2; W 2; F = max(3 x 2, 1) = 6; nV = 0 walls + 5 beam pieces + 1.
    ASSERT_EQ(f.size(), 8928u);
    EXPECT_EQ(At<int16_t>(f, 0), 1);
    // Each offset is the one before plus the length of its block: 48 + 3 x 21 = 111, + 19 = 130, +
    // 2 x 13 = 156, + 6 x 2 = 168. The last block takes 30 bytes from 3690, so the element records
    // begin at 3720.
    const int32_t offsets[8] = {48, 111, 130, 156, 168, 1924, 2190, 3690};
    // The eight offsets fill bytes 2 to 33, between the leading 16-bit value and the group record
    // at 34.
    for (int b = 0; b < 8; ++b) EXPECT_EQ(At<int32_t>(f, 2 + 4 * b), offsets[b]) << b;
    const RESGROUP g = At<RESGROUP>(f, 34);
    EXPECT_EQ(g.nB, 3);
    EXPECT_EQ(g.nP, 1);
    EXPECT_EQ(g.nK, 2);
    EXPECT_EQ(g.nV, 6);
    EXPECT_EQ(g.W, 2);
    EXPECT_EQ(FieldValue(g.offIndB), 48);

    // Element records from 3720: beams 1380, 1380, 806 bytes; the slab; the two columns.
    const int32_t beamAt[3] = {3720, 5100, 6480};
    // One span takes 342 bytes, so 684 means two spans and 342 one.
    const int32_t spanBytes[3] = {684, 684, 342};
    for (int j = 0; j < 3; ++j) {
        const IndB e = At<IndB>(f, 48 + 21 * j);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(FieldValue(e.number), j + 1);
        EXPECT_EQ(FieldValue(e.offset), beamAt[j]);
        EXPECT_EQ(FieldValue(e.spanBytes), spanBytes[j]);
        // A beam has one support more than spans, of 232 bytes each: 684 / 342 + 1 = 3 supports
        // give 696 bytes, and 684 + 696 = 1380 is the step to the next beam.
        EXPECT_EQ(FieldValue(e.supportBytes), (spanBytes[j] / 342 + 1) * 232);
        EXPECT_EQ(FieldValue(e.supportCount), spanBytes[j] / 342 + 1);
    }
    EXPECT_EQ(FieldValue(At<IndB>(f, 48).firstNode), 1);
    EXPECT_EQ(FieldValue(At<IndB>(f, 48).lastNode), 3);
    const IndP p = At<IndP>(f, 111);
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(FieldValue(p.number), 1);
    EXPECT_EQ(FieldValue(p.nodeA), 4);
    EXPECT_EQ(FieldValue(p.nodeD), 1);
    // The slab follows the last beam: 3720 + 1380 + 1380 + 806 = 7286.
    EXPECT_EQ(FieldValue(p.offset), 7286);
    EXPECT_EQ(FieldValue(p.length), 204);
    for (int c = 0; c < 2; ++c) {
        const IndK k = At<IndK>(f, 130 + 13 * c);
        EXPECT_EQ(k.status, 1);
        EXPECT_EQ(FieldValue(k.number), 7 + c);
        EXPECT_EQ(FieldValue(k.node), 1 + 2 * c);
        // The first column follows the slab, 7286 + 204 = 7490, and the second lies 548 bytes
        // further.
        EXPECT_EQ(FieldValue(k.offset), 7490 + 548 * c);
        EXPECT_EQ(FieldValue(k.length), 548);
    }
    // FlagB: spans of beams 1 and 2 in cells 0-1 and 2-3, beam 3 in cell 4; slab status high.
    const uint16_t cells[6] = {0x0101, 1, 1, 1, 1, 0};
    // Every beam owns W = 2 cells whatever its own span count, so cell 5 belongs to beam 3, which
    // has one span, and stays 0. In cell 0 the high byte is the slab's status and the low byte the
    // first span's.
    for (int c = 0; c < 6; ++c) EXPECT_EQ(At<uint16_t>(f, 156 + 2 * c), cells[c]) << c;
    const BeamAll all = At<BeamAll>(f, 168);
    EXPECT_EQ(all.docReg.balkaMarks, 3);
    EXPECT_EQ(all.docReg.kolonMarks, 2);
    EXPECT_EQ(all.docReg.kolonCount, 2);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(f[3690 + i], 0) << i;
    // The closing record starts with two values of -1 right after the second column: 7490 + 2 x
    // 548 = 8586, and 8586 + 342 = 8928 is the file size.
    EXPECT_EQ(At<int16_t>(f, 8586), -1);
    EXPECT_EQ(At<int16_t>(f, 8588), -1);

    // The readers read every record back through the indexes.
    ASSERT_TRUE(OpenResultsForReading(ResultsPath()));
    std::vector<IndB> indB(3);
    // The indexes are taken from the bytes of the file, not from what the run left in memory, so
    // the readers depend only on what was written. The lengths are 3 x 21, 19 and 2 x 13.
    std::memcpy(indB.data(), f.data() + 48, 63);
    std::vector<IndP> indP(1);
    std::memcpy(indP.data(), f.data() + 111, 19);
    std::vector<IndK> indK(2);
    std::memcpy(indK.data(), f.data() + 130, 26);
    gIndB = indB.data();
    gIndBCount = 3;
    gIndP = indP.data();
    gIndPCount = 1;
    gIndK = indK.data();
    gIndKCount = 2;
    ASSERT_EQ(LoadBalkaResults(1), 0);
    // Readers count from 0, so index 1 is beam 2, whose third support stands on node 6.
    EXPECT_EQ(gBeamSpans[1].beamNumber, 2);
    EXPECT_EQ(gBeamSupports[2].node, 6);
    PLATERES slab;
    ASSERT_EQ(ReadPlitaResult(0, &slab), 0);
    EXPECT_EQ(slab.number, 1);
    ASSERT_EQ(LoadKolonRes(1), 0);
    EXPECT_EQ(At<int16_t>(std::vector<uint8_t>(gKolonResBuffer, gKolonResBuffer + 2), 0), 1);
    // The global indexes point into vectors local to this test and must be cleared before these
    // are destroyed.
    gIndB = nullptr;
    gIndP = nullptr;
    gIndK = nullptr;
    gIndBCount = gIndPCount = gIndKCount = 0;
}

TEST_F(RunDesignTest, WarningsGiveTheirBoxAndKeepTheMessagesFile) {
    beamOutcome[2] = BeamOutcome::Warning;
    StartDesign(ui);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].first, " Конструирование закончено.\n Были предупреждения.");
    EXPECT_EQ(ui.boxes[0].second, RunUi::Icon::Stop);
    // A warning leaves the status at 0, while an engine error sets it to 2. The closing box
    // follows the same distinction.
    EXPECT_EQ(gDesInput.status, 0);
    EXPECT_EQ(ui.messagesButton, 1);
    EXPECT_EQ(gRunHadMessages, 1);
    ASSERT_TRUE(fs::exists(MessagesPath()));
    EXPECT_NE(Text(MessagesPath()).find("DES10049"), std::string::npos);
    const std::vector<uint8_t> f = ReadAll(ResultsPath());
    const IndB e = At<IndB>(f, 48 + 21);
    EXPECT_EQ(e.status, 2);  // stored, one of its spans designed
    // The partly designed beam keeps the place it has in a clean run, 3720 + 1380 = 5100.
    EXPECT_EQ(FieldValue(e.offset), 5100);
    // Beam 2 owns cells 2 and 3, at bytes 156 + 4 and 156 + 6: its first span is designed, its
    // second is not.
    EXPECT_EQ(At<uint16_t>(f, 156 + 4), 1);
    EXPECT_EQ(At<uint16_t>(f, 156 + 6), 0);
}

TEST_F(RunDesignTest, AnEngineErrorDropsTheBeamAndGivesTheErrorBox) {
    beamOutcome[1] = BeamOutcome::Error;
    StartDesign(ui);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].first, " Конструирование закончено.\n Были ошибки в исходных данных.");
    // The error is recorded but does not end the run, and the beams after the failed one are still
    // designed and stored.
    EXPECT_EQ(gDesInput.status, 2);
    const std::vector<uint8_t> f = ReadAll(ResultsPath());
    EXPECT_EQ(At<IndB>(f, 48).status, 0);
    EXPECT_EQ(FieldValue(At<IndB>(f, 48).offset), 0);
    EXPECT_EQ(FieldValue(At<IndB>(f, 48).spanBytes), 0);
    EXPECT_EQ(FieldValue(At<IndB>(f, 48 + 21).offset), 3720);  // the next beam takes its place
    // The dropped beam leaves no gap, so the file is shorter by exactly its 1380 bytes.
    EXPECT_EQ(f.size(), 8928u - 1380u);
}

TEST_F(RunDesignTest, MissingReinforcementDataIsReportedAndNotDesigned) {
    // Zero steel in as1[1] of every span row is enough for the beam to count as having no
    // reinforcement data.
    for (PROLET& p : spanRows[2]) p.as1[1] = 0.0f;  // beam 3
    columns[1].segments[0].as1 = 0.0f;              // column 8
    // The beam lists are freed first, then the design is emptied and filled again with the changed
    // records. Without this the run would still work on the floor of SetUp.
    FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
    gDesign.Clear();
    Store();
    StartDesign(ui);
    // Only the two elements without data are left out: two of the three beams and one of the two
    // columns still reach their engines.
    EXPECT_EQ(beamCalls, 2);
    EXPECT_EQ(columnCalls, 1);
    const std::string text = Text(MessagesPath());
    EXPECT_NE(text.find("DES2810"), std::string::npos);
    EXPECT_NE(text.find("отсутствуют данные по армированию балки Бм3 (1-4)"), std::string::npos);
    EXPECT_NE(text.find("отсутствуют данные по армированию колонны Kм8 (3)"), std::string::npos);
    EXPECT_EQ(gDesInput.status, 2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].first, " Конструирование закончено.\n Были ошибки в исходных данных.");
}

TEST_F(RunDesignTest, ABeamWithASingleSupportIsMissingData) {
    // One support bounds no span, so there is nothing to design, and the run reports the beam in
    // the same way as one without steel.
    arms[2].supportCount = 1;
    FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
    gDesign.Clear();
    Store();
    StartDesign(ui);
    EXPECT_EQ(beamCalls, 2);
    EXPECT_NE(Text(MessagesPath()).find("Бм3 (1-4)"), std::string::npos);
    const std::vector<uint8_t> f = ReadAll(ResultsPath());
    EXPECT_EQ(At<IndB>(f, 48 + 42).status, 0);
    // The index entry keeps the support count of the record although nothing is stored for the
    // beam.
    EXPECT_EQ(FieldValue(At<IndB>(f, 48 + 42).supportCount), 1);
}

TEST_F(RunDesignTest, RepeatedBeamNumbersAreDesignedOnce) {
    // Beams 1 and 2 are alike (two 6 m spans): give the second the first one's number.
    arms[1].beamNumber = 1;
    // The number is changed in the floor row as well as in the beam record, so that the two still
    // agree.
    input->balka[1].number = 1;
    FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
    DesignChangedInput();
    for (int i = 0; i < gDesInput.msgCount; ++i)
        ADD_FAILURE() << Cp1251ToUtf8(gDesInput.msgTexts[i]);
    EXPECT_EQ(beamCalls, 2);
    const std::vector<uint8_t> f = ReadAll(ResultsPath());
    EXPECT_EQ(At<IndB>(f, 48).status, 1);
    const IndB second = At<IndB>(f, 48 + 21);
    // The repeated beam keeps its index entry and its number, but with status 0 and no place in
    // the file. Only the first beam of a number has a record.
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(FieldValue(second.number), 1);
    EXPECT_EQ(FieldValue(second.offset), 0);
    EXPECT_EQ(FieldValue(second.spanBytes), 0);
    // The third beam follows the first directly, at 5100, since the second takes no room.
    EXPECT_EQ(FieldValue(At<IndB>(f, 48 + 42).offset), 3720 + 1380);
    // Marks are counted by distinct number: three beams with the numbers 1, 1 and 3 give 2.
    EXPECT_EQ(At<BeamAll>(f, 168).docReg.balkaMarks, 2);
}

// The beam engines see the [PARAM] D12 option of the settings file at every run.
TEST_F(RunDesignTest, TheD12SettingReachesTheBeamEngine) {
    // The program folder is global, so it is kept here and put back after the runs for the tests
    // that follow.
    const std::string savedFolder = ProgramFolder();
    std::vector<int16_t> seen;
    // Only the beam engine is replaced. It designs nothing and notes the value of gD12 at the
    // moment of each call.
    RunEngines().balka = [&seen](const BALKAARM&, BeamAll&, BEAMSPAN*, BEAMSUPPORT*, const int16_t*,
                                 uint16_t*, int32_t) {
        gMsgCount = 0;
        gMsgError = 0;
        seen.push_back(gD12);
        return 0;
    };
    SetProgramFolder(dir.string());
    for (const char* value : {"1", "0", "7"}) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the run reads it. Each pass overwrites the earlier value.
        std::ofstream(dir / "ZEMBRAL.INI") << "[PARAM]\nD12=" << value << "\n";
        // Without the mark of a changed project the second and third runs could take the shortcut,
        // and no engine would be called.
        gDesign.modified = 1;
        // 5 is neither of the expected results, so a run that did not read the setting would be
        // noticed.
        gD12 = 5;
        StartDesign(ui);
    }
    SetProgramFolder(savedFolder);
    gD12 = 0;
    ASSERT_EQ(seen.size(), 9u);  // three beams in each of the three runs
    // Three beams per run put the first call of each run at places 0, 3 and 6.
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[3], 0);
    EXPECT_EQ(seen[6], 1);  // any non-zero value is 1
}

TEST_F(RunDesignTest, InputErrorsStopTheRunAndDeleteTheResults) {
    // A case names itself for failure messages, breaks one value of the floor and gives the text
    // expected in the messages file.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"concrete class outside the catalogue", [this] { input->head.concreteClass = 0; },
         "DES2835"},
        {"beam segment count", [this] { arms[0].segments = 11; }, "DES2837"},
        {"column segment count", [this] { columns[0].segmentCount = 4; }, "DES2838"},
        // Numbers no floor holds: the input check and the run's check of the column records.
        {"node X not a number", [this] { input->uzel[2].x = std::nanf(""); }, "Узел 3: X = nan"},
        {"column tie pitch", [this] { columns[1].segments[1].sw = 1e30f; },
         "Армирование колонны Км8: sw = 1e+30"},
        {"column width", [this] { input->kolon[0].hx = 1e21f; }, "Колонна Км7: Hx = 1e+21"},
    };
    for (const Case& c : cases) {
        // The value is broken before the floor is stored and copied again, because some cases
        // change the input and others the beam or column records.
        c.spoil();
        FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
        gDesign.Clear();
        Store();
        std::memcpy(&gInput, input.get(), sizeof gInput);
        {
            // An older results file stands ready so that its absence later proves the run deleted
            // it. The inner block closes the stream before the run starts.
            std::ofstream old(ResultsPath());
            old << "old";
        }
        // A fresh interface and counter make the checks below count this case alone.
        ui = TestRunUi();
        beamCalls = 0;
        StartDesign(ui);
        ASSERT_EQ(ui.errorBoxes.size(), 1u) << c.what;
        EXPECT_EQ(ui.errorBoxes[0], " Конструирование остановлено. Были ошибки в исходных данных.");
        EXPECT_TRUE(ui.boxes.empty()) << c.what;
        EXPECT_FALSE(fs::exists(ResultsPath())) << c.what;
        EXPECT_NE(Text(MessagesPath()).find(c.message), std::string::npos) << c.what;
        EXPECT_EQ(gInputErrors, 1);
        EXPECT_EQ(beamCalls, 0);
        EXPECT_EQ(ui.caption, "Menu");
        // Put the floor right again for the next case.
        input->head.concreteClass = 5;
        // Each case needs its own line here. A value left broken would also stop the later cases,
        // for the wrong reason.
        arms[0].segments = 3;
        columns[0].segmentCount = 2;
        input->uzel[2].x = 12;
        columns[1].segments[1].sw = 0;
        input->kolon[0].hx = 400;
    }
}

TEST_F(RunDesignTest, WithoutNodesNothingRunsAndTheNodePageShows) {
    // The count is cleared in gInput itself, which is what the run looks at. The fixture's input
    // keeps its six nodes.
    gInput.head.nodeCount = 0;
    ui.mainActive = false;
    StartDesign(ui);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].first, "Отсутствуют данные по узлам.");
    EXPECT_EQ(ui.pages, std::vector<int>{1});
    // The run ends before it creates either of its two files.
    EXPECT_FALSE(fs::exists(ResultsPath()));
    EXPECT_FALSE(fs::exists(MessagesPath()));
}

TEST_F(RunDesignTest, AnUnmodifiedProjectWithResultsIsNotDesignedAgain) {
    beamOutcome[2] = BeamOutcome::Warning;
    StartDesign(ui);
    ASSERT_EQ(beamCalls, 3);
    // Clearing the flag marks the project as unchanged since its results were made, which is the
    // condition for the shortcut.
    gDesign.modified = 0;
    // The messages file is removed so that the text found below can come only from the second
    // call, which writes the kept messages again.
    fs::remove(MessagesPath());
    ui = TestRunUi();
    StartDesign(ui);
    EXPECT_EQ(beamCalls, 3);
    // The button says why nothing runs.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].first,
              "Исходные данные не менялись после последнего конструирования: "
              "его результаты действительны.");
    EXPECT_EQ(ui.boxes[0].second, RunUi::Icon::Information);
    EXPECT_EQ(ui.messagesButton, 1);
    EXPECT_NE(Text(MessagesPath()).find("DES10049"), std::string::npos);
    // A modified project runs again.
    gDesign.modified = 1;
    StartDesign(ui);
    // The count goes from 3 to 6: the unchanged project added no calls and the changed one three.
    EXPECT_EQ(beamCalls, 6);
}

TEST_F(RunDesignTest, EnginesNotInTheProgramAreNamedInTheMessagesFile) {
    // A default table holds no engines. The run still goes to its end, with a message for each
    // missing engine and the box for warnings.
    RunEngines() = DesignEngines{};
    StartDesign(ui);
    const std::string text = Text(MessagesPath());
    EXPECT_NE(text.find("DES2841"), std::string::npos);
    EXPECT_NE(text.find("DES2842"), std::string::npos);
    EXPECT_NE(text.find("DES2843"), std::string::npos);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].first, " Конструирование закончено.\n Были предупреждения.");
    const std::vector<uint8_t> f = ReadAll(ResultsPath());
    EXPECT_EQ(At<IndB>(f, 48).status, 0);
    EXPECT_EQ(At<IndK>(f, 130).status, 0);
}

TEST_F(RunDesignTest, TheProgramsEnginesDesignTheFloorIntoAConsistentFile) {
    RunEngines() = savedEngines;
    StartDesign(ui);
    EXPECT_TRUE(ui.errorBoxes.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::vector<uint8_t> f = ReadAll(ResultsPath());
    ASSERT_GE(f.size(), 3720u + 342u);
    // The closing record is found from the end of the file, because the length of what precedes it
    // depends on the engines.
    EXPECT_EQ(At<int16_t>(f, f.size() - 342), -1);
    EXPECT_EQ(At<int16_t>(f, f.size() - 340), -1);
    // Every stored record lies between the blocks and the closing record.
    for (int j = 0; j < 3; ++j) {
        const IndB e = At<IndB>(f, 48 + 21 * j);
        // A beam that was not stored has no place in the file to compare.
        if (e.status == 0) continue;
        EXPECT_GE(FieldValue(e.offset), 3720);
        EXPECT_LE(static_cast<size_t>(e.offset + e.spanBytes + e.supportBytes), f.size() - 342);
    }
    const IndKrNtDt products = At<IndKrNtDt>(f, 3690);
    if (products.nKar) {
        // When there are products, their last part has to end exactly where the closing record
        // begins.
        EXPECT_EQ(static_cast<size_t>(products.offDet + products.lenDet), f.size() - 342);
    }
    // The slab engine runs: the floor's slab has no top steel at its edges.
    EXPECT_NE(Text(MessagesPath()).find("DES10021"), std::string::npos);
}

TEST_F(RunDesignTest, AResultsFileThatCannotBeCreatedEndsTheRun) {
    // The folder does not exist, so the results file cannot be created and the run has to end
    // before any engine is called.
    SetResultPath(dir / "missing-folder" / "floor.f95");
    StartDesign(ui);
    ASSERT_EQ(ui.errorBoxes.size(), 1u);
    EXPECT_NE(ui.errorBoxes[0].find(" ОШИБКА ПРИ СОЗДАНИИ ФАЙЛА "), std::string::npos);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(beamCalls, 0);
    EXPECT_EQ(ui.caption, "Menu");
    EXPECT_FALSE(ui.progressShown);
}

// The results file can be made but its messages file cannot (a folder stands in its place): the
// run stops before the engines with a box that names the file, and the program goes on.
TEST_F(RunDesignTest, AMessagesFileThatCannotBeOpenedStopsTheRunAndSaysWhere) {
    // Making a folder inside the path turns the path itself into a folder that is not empty, which
    // an ordinary file removal cannot clear away.
    fs::create_directories(MessagesPath() + "/kept");
    const std::string project = (dir / "floor.PPR").string();
    // With a project path set, the run saves the input first, which is checked further down. The
    // path is global and is emptied at the end of the test.
    std::snprintf(gProjectPath, sizeof gProjectPath, "%s", project.c_str());
    StartDesign(ui);
    ASSERT_EQ(ui.errorBoxes.size(), 1u);
    EXPECT_EQ(ui.errorBoxes[0], "Сообщения не записаны в файл " + MessagesPath() +
                                    ": на месте файла находится папка.\nПроверьте рабочую папку "
                                    "(меню «Настройки», «Рабочие папки»).");
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(beamCalls + slabCalls + columnCalls, 0);
    // The results file could be made, so it must be taken away again when the run stops.
    EXPECT_FALSE(fs::exists(ResultsPath()));
    EXPECT_EQ(ui.caption, "Menu");
    EXPECT_FALSE(ui.progressShown);
    // The shared print file must not stay open after the failure, as the next run uses it again.
    EXPECT_FALSE(gFilePrint.IsOpen());
    // The input was saved before the run and is still in memory.
    EXPECT_TRUE(fs::exists(project));
    EXPECT_EQ(gInput.head.nodeCount, 6);
    // With the folder out of the way the next run goes through.
    fs::remove_all(MessagesPath());
    // Saving the project cleared this flag, so it is set again to make the run a real one.
    gDesign.modified = 1;
    ui = TestRunUi();
    StartDesign(ui);
    EXPECT_TRUE(ui.errorBoxes.empty());
    EXPECT_EQ(beamCalls, 3);
    EXPECT_TRUE(fs::exists(ResultsPath()));
    gProjectPath[0] = '\0';
}

TEST_F(RunDesignTest, AShortWriteIsReportedAndTheResultsAreDeleted) {
    // The file may not grow past 4500 bytes: the first beam's records (from 3720) are cut short.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails instead, and the run can report it.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // 4500 lies between 3720 and 5100, so the leading blocks fit and the first beam does not. Only
    // the soft limit is lowered, so the process may raise it again.
    limited.rlim_cur = 4500;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    StartDesign(ui);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The signal is handled as before only once the limit is lifted, so no write in between can
    // end the program.
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_GE(ui.errorBoxes.size(), 1u);
    EXPECT_NE(ui.errorBoxes[0].find("Ошибка записи результатов конструирования в файл"),
              std::string::npos);
    EXPECT_EQ(beamCalls, 1);  // the remaining elements are skipped
    EXPECT_EQ(ui.boxes.size(), 1u);
    // An incomplete results file is not left behind, though the run goes on to its closing box.
    EXPECT_FALSE(fs::exists(ResultsPath()));
    EXPECT_EQ(gDesignDone, 1);
}

// The results file and the messages file take the access rights of the project file whatever
// the umask, also when they were there before; without a project file they are the owner's
// alone, as a new project file is.
TEST_F(RunDesignTest, ResultsAndMessagesTakeTheRightsOfTheProjectFile) {
    beamOutcome[2] = BeamOutcome::Warning;  // the messages file stays
    const std::string project = (dir / "floor.PPR").string();
    // A mask of 022 alone would give new files the rights 644, so the cases with 600 and 640 pass
    // only if the run sets the rights itself.
    const mode_t savedMask = ::umask(022);
    // The first member says whether a project file exists, the second gives the rights expected of
    // both output files.
    struct Case {
        bool saved;
        fs::perms rights;
    } cases[] = {
        {true, fs::perms::owner_read | fs::perms::owner_write},
        {true, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
        {true, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                   fs::perms::others_read},
        {false, fs::perms::owner_read | fs::perms::owner_write},
    };
    // Files of an earlier run, open to all: their rights do not survive.
    for (const std::string& old : {ResultsPath(), MessagesPath()}) {
        std::ofstream(old) << "old";
        fs::permissions(old, fs::perms::all & ~fs::perms::owner_exec);
    }
    // The cases use the same two files in turn, so each starts from the rights of the one before.
    // The last goes back from 644 to 600.
    for (const Case& c : cases) {
        // The trace prints the rights as a decimal number, so 600 octal appears as 384.
        SCOPED_TRACE(static_cast<unsigned>(c.rights));
        if (c.saved) {
            std::ofstream(project) << "x";
            // The rights are set after the file is created, which makes them independent of the
            // mask.
            fs::permissions(project, c.rights);
            std::snprintf(gProjectPath, sizeof gProjectPath, "%s", project.c_str());
        } else {
            fs::remove(project);
            gProjectPath[0] = '\0';
        }
        gDesign.modified = 1;
        StartDesign(ui);
        ASSERT_TRUE(fs::exists(ResultsPath()));
        ASSERT_TRUE(fs::exists(MessagesPath()));
        if (c.saved) {
            // The run saves the project over this file, and the save must leave its rights as they
            // were.
            EXPECT_EQ(fs::status(project).permissions(), c.rights);
        }
        EXPECT_EQ(fs::status(ResultsPath()).permissions(), c.rights);
        EXPECT_EQ(fs::status(MessagesPath()).permissions(), c.rights);
    }
    ::umask(savedMask);
    gProjectPath[0] = '\0';
}

TEST_F(RunDesignTest, TheProjectIsSavedBeforeTheRun) {
    const std::string project = (dir / "floor.PPR").string();
    std::snprintf(gProjectPath, sizeof gProjectPath, "%s", project.c_str());
    StartDesign(ui);
    EXPECT_TRUE(fs::exists(project));
    // The save before the run clears the mark of a changed project.
    EXPECT_EQ(gDesign.modified, 0);
    gProjectPath[0] = '\0';
}

}  // namespace

namespace {

// 480 beams, each a single span between two nodes, and 500 columns, one under every node,
// designed by the stand-in engines.
TEST_F(RunDesignTest, FloorAtTheLimitsIsDesignedAndIndexed) {
    // The small floor of SetUp is released before its records are zeroed and filled with the large
    // one.
    FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
    gDesign.Clear();
    std::memset(input.get(), 0, sizeof *input);
    INPUTHEAD& h = input->head;
    h.concreteClass = 5;
    for (int i = 0; i < 25; ++i) h.beamDiameters[2][i] = h.beamDiameters[0][i] = 1;
    for (int i = 0; i < 500; ++i) {
        input->uzel[i].number = static_cast<int16_t>(i + 1);
        // The nodes form 20 rows of 25, 3 apart in x and 6 apart in y. Node 26, for example, lies
        // at (0, 6).
        input->uzel[i].x = 3.0f * static_cast<float>(i % 25);
        input->uzel[i].y = 6.0f * static_cast<float>(i / 25);
    }
    h.nodeRows = h.nodeCount = 500;
    // The rows are the class number less one: the columns below use class 3 along and class 1
    // across, so rows 2 and 0 must allow diameters.
    for (int c = 0; c < 25; ++c) h.columnDiameters[2][c] = h.columnDiameters[0][c] = 1;
    std::memset(columns.get(), 0, sizeof(KOLONARM) * kMaxElements);
    for (int i = 0; i < 500; ++i) {
        KOLON& k = input->kolon[i];
        k.number = static_cast<int16_t>(i + 1);
        k.node = static_cast<int16_t>(i + 1);
        k.hx = k.hy = 400;
        k.length = 3;
        KOLONARM& a = columns[i];
        a.columnNumber = k.number;
        a.segmentCount = 2;
        a.longClass = 3;
        a.transClass = 1;
        a.longStandard = a.transStandard = 1;
        a.segments[0].as1 = 5.0f;
    }
    h.columnRows = h.columnCount = 500;
    std::memset(arms.get(), 0, sizeof(BALKAARM) * kMaxElements);
    lists.clear();
    spanRows.clear();
    int beams = 0;
    // 20 rows with 24 beams each give exactly 480, so the limit on beams is reached in the last
    // row.
    for (int i = 0; i < 500 && beams < 480; ++i) {
        if (i % 25 == 24) continue;  // the last node of each row ends its beams
        BALKA& b = input->balka[beams];
        // Beam numbers run on without a gap while the start nodes skip each row's last node: beam
        // 25 goes from node 26 to node 27.
        b.number = static_cast<int16_t>(beams + 1);
        b.startNode = static_cast<int16_t>(i + 1);
        b.endNode = static_cast<int16_t>(i + 2);
        b.h = 500;
        b.b = 300;
        SetBeam(beams, beams + 1, {uint16_t(i + 1), uint16_t(i + 2)});
        arms[beams].cover3 = 25;
        ++beams;
    }
    h.beamRows = static_cast<int16_t>(beams);
    input->beamGenCount = static_cast<uint16_t>(beams);
    Store();
    std::memcpy(&gInput, input.get(), sizeof gInput);
    StartDesign(ui);
    // At most five messages are shown, so that a fault common to all elements does not flood the
    // output.
    for (int i = 0; i < std::min<int>(gDesInput.msgCount, 5); ++i) {
        ADD_FAILURE() << Cp1251ToUtf8(gDesInput.msgTexts[i]);
    }
    for (const std::string& e : ui.errorBoxes) ADD_FAILURE() << e;
    EXPECT_EQ(beamCalls, beams);
    const std::vector<uint8_t> f = ReadAll(ResultsPath());
    const RESGROUP g = At<RESGROUP>(f, 34);
    EXPECT_EQ(g.nB, beams);
    // No beam has more than one span, so one cell per beam is enough.
    EXPECT_EQ(g.W, 1);
    int stored = 0;
    for (int j = 0; j < beams; ++j) stored += At<IndB>(f, 48 + 21 * j).status == 1 ? 1 : 0;
    EXPECT_EQ(stored, beams);
    // Byte 18 holds the fifth of the eight offsets, 2 + 4 x 4, which leads to the block with the
    // counts for the whole floor.
    EXPECT_EQ(At<BeamAll>(f, At<int32_t>(f, 18)).docReg.balkaMarks, beams);
    EXPECT_EQ(At<BeamAll>(f, At<int32_t>(f, 18)).docReg.kolonCount, 500);
    EXPECT_EQ(columnCalls, 500);
    // The eighth offset, at byte 30, leads to the 30-byte product index. After it come 480 beams
    // of 342 + 2 x 232 = 806 bytes, 500 columns of 548 and the closing record of 342, with no slab
    // between them.
    EXPECT_EQ(f.size(), static_cast<size_t>(At<int32_t>(f, 30)) + 30 +
                            static_cast<size_t>(beams) * (342 + 2 * 232) + 500 * 548 + 342);
}

}  // namespace
