// The road of a typical use through the logic the windows call: a new project, the floor entered
// on the element pages, the required reinforcement on the three reinforcement pages, the axes,
// save, close and reopen with every value kept, then the design from the input sheet's OK and
// from the main menu's button; the results file read back block by block and the product lists
// checked.
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "design/column_engine.h"
#include "design/products.h"
#include "design/slab_holes.h"
#include "input/arm/balka_arm.h"
#include "input/arm/kolon_arm.h"
#include "input/arm/osi_tables.h"
#include "input/arm/plita_arm.h"
#include "input/pages/element_page.h"
#include "input/pages/main_page.h"
#include "records/beam_records.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/e2e/road_fixture.h"
#include "tests/support/packed_value.h"

namespace {

namespace fs = std::filesystem;

// Area of one bar (cm²) of diameter d (mm).
float BarArea(float d) { return 3.14159265f * d * d / 400.0f; }

class RoadTest : public RoadMenuTest {
protected:
    void TearDown() override {
        FreeBalkaResults();
        CloseResults();
        gIndB = nullptr;
        gIndP = nullptr;
        gIndK = nullptr;
        gIndBCount = gIndPCount = gIndKCount = 0;
        RoadMenuTest::TearDown();
    }

    std::string Ppr() const { return in_ + "/floor.PPR"; }
    fs::path F95() const { return fs::path(out_) / "floor.F95"; }
    fs::path P95() const { return fs::path(out_) / "floor.P95"; }

    // Command 3001 from the main menu: the name typed without its extension.
    void NewProject() {
        ui_.fileChoices.push_back(in_ + "/floor");
        AnswerIdentif("Two bays 6 x 6");
        MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
        ASSERT_EQ(gProjectOpen, 1);
        ASSERT_EQ(std::string(gProjectPath), Ppr());
        ASSERT_EQ(std::string(gResultPath), F95().string());
    }

    // "Ввод исходных данных": the main menu hides, the sheet becomes the working window.
    void OpenSheet() {
        gMainActive = 0;
        gInputSheet = w_.sheet;
        gExitRequest = 0;
        gSheetLastCommand = 0;
    }
    void CloseSheet() {
        gMainActive = 1;
        gInputSheet = nullptr;
    }

    // An element page made, shown, filled by `fill` and left.
    template <class Fill>
    std::unique_ptr<ElementPage> EnterPage(ElementKind kind, Fill fill) {
        auto page = std::make_unique<ElementPage>(kind, host);
        page->Create(600);
        page->SetActive();
        fill(page->GetGrid());
        EXPECT_TRUE(page->KillActive()) << static_cast<int>(kind);
        host.RunPosted();
        return page;
    }

    // With `nodesFromAxes` the node page makes its nodes from the axes (button 106).
    void EnterFloor(bool nodesFromAxes = false) {
        MainPage main(host);
        main.Init();
        main.SetActive();
        EXPECT_EQ(main.Combo(kMainClass).items[main.Combo(kMainClass).selected], "B20");
        ASSERT_TRUE(main.KillActive());
        ASSERT_EQ(gDesign.groupCount, 1);

        if (nodesFromAxes) {
            auto nodes = std::make_unique<ElementPage>(ElementKind::Uzel, host);
            nodes->Create(600);
            nodes->SetActive();
            EXPECT_TRUE(nodes->NodeCreationEnabled());
            nodes->Command(kCmdCreateNodes);
            EXPECT_TRUE(nodes->KillActive());
            pages.push_back(std::move(nodes));
        } else {
            pages.push_back(EnterPage(ElementKind::Uzel, RoadFloor::Nodes));
        }
        pages.push_back(EnterPage(ElementKind::Kolon, RoadFloor::Columns));
        pages.push_back(EnterPage(ElementKind::Balka, RoadFloor::Beams));
        pages.push_back(EnterPage(ElementKind::Stena, RoadFloor::Walls));
        pages.push_back(EnterPage(ElementKind::Plita, RoadFloor::Slabs));
        pages.push_back(EnterPage(ElementKind::Dira, RoadFloor::Holes));
    }

    // With `topCover` null the beams keep the page's default covers.
    void EnterBeamReinforcement(const char* topCover = kBeamTopCover) {
        MemoryFields f;
        ArmBalMPage page(f);
        ASSERT_TRUE(page.Init());
        ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
        ASSERT_EQ(page.EntryCount(), 4);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            if (i > 0) {
                f.SetSelection(kArmBalList, i);
                page.ChangeBeam();
                ASSERT_EQ(page.CurrentBeam(), i);
            }
            if (topCover) f.SetText(kArmBalCover2, topCover);
            Grid& g = page.grid();
            // Three points per span: beam 1 and 2 have two spans, 3 and 4 one.
            EXPECT_EQ(g.MaxRows(), (i < 2 ? 2 : 1) * 3);
            for (int r = 1; r <= g.MaxRows(); ++r) {
                ASSERT_TRUE(g.EditCell(4, r, kBeamAs1));
                ASSERT_TRUE(g.EditCell(5, r, kBeamAs2));
                ASSERT_TRUE(g.EditCell(6, r, kBeamAsw));
                ASSERT_TRUE(g.EditCell(7, r, kBeamAsw));
            }
        }
        ASSERT_TRUE(page.Leave(false, false));
    }

    void EnterSlabReinforcement() {
        MemoryFields f;
        ArmPlitPage page(f);
        ASSERT_TRUE(page.Init());
        ASSERT_EQ(page.Activate(false), ArmPlitPage::Activation::Shown);
        ASSERT_EQ(page.EntryCount(), 2);
        for (int i = 0; i < 2; ++i) {
            if (i > 0) {
                f.SetSelection(kArmPlitList, i);
                page.ChangeSlab();
            }
            Grid& g = page.grid();
            for (int edge = 1; edge <= 4; ++edge) {
                ASSERT_TRUE(g.EditCell(5, edge, kSlabTop));
                ASSERT_TRUE(g.EditCell(7, edge, kSlabTop));
            }
            ASSERT_TRUE(g.EditCell(6, 5, kSlabBottom));
            ASSERT_TRUE(g.EditCell(8, 5, kSlabBottom));
        }
        ASSERT_TRUE(page.Leave(false, false));
    }

    void EnterColumnReinforcement() {
        MemoryFields f;
        ArmKolMPage page(f);
        ASSERT_TRUE(page.Init());
        ASSERT_EQ(page.Activate(false), ArmKolMPage::Activation::Shown);
        ASSERT_EQ(page.EntryCount(), 2);  // marks 1 and 2
        for (int i = 0; i < 2; ++i) {
            if (i > 0) {
                f.SetSelection(kArmKolList, i);
                page.ChangeColumn();
            }
            Grid& g = page.grid();
            ASSERT_EQ(g.MaxRows(), 2);
            for (int r = 1; r <= 2; ++r) {
                ASSERT_TRUE(g.EditCell(1, r, kColumnAs));
                ASSERT_TRUE(g.EditCell(2, r, kColumnAs));
                ASSERT_TRUE(g.EditCell(3, r, kColumnAsw));
                ASSERT_TRUE(g.EditCell(4, r, kColumnAsw));
                ASSERT_TRUE(g.EditCell(5, r, kColumnSegment));
            }
        }
        ASSERT_TRUE(page.Leave(false, false));
    }

    // Axes А, Б at Y 0 and 6 (letters), 1, 2, 3 at X 0, 6, 12 (numbers).
    void DefineAxes() {
        EnterAxes("1", "2");
        ASSERT_EQ(gOsi.hCount, 2);
        ASSERT_EQ(gOsi.vCount, 3);
    }

    // Reads the index blocks of the results file into the readers' arrays.
    void LoadIndexes(const std::vector<std::uint8_t>& f) {
        const RESHEAD head = RecordAt<RESHEAD>(f, 0);
        const RESGROUP group = RecordAt<RESGROUP>(f, kResHeadSize);
        indB.resize(group.nB);
        indP.resize(group.nP);
        indK.resize(group.nK);
        std::memcpy(indB.data(), f.data() + head.offIndB, group.nB * sizeof(IndB));
        std::memcpy(indP.data(), f.data() + head.offIndP, group.nP * sizeof(IndP));
        std::memcpy(indK.data(), f.data() + head.offIndK, group.nK * sizeof(IndK));
        gIndB = indB.data();
        gIndBCount = group.nB;
        gIndP = indP.data();
        gIndPCount = group.nP;
        gIndK = indK.data();
        gIndKCount = group.nK;
    }

    std::string MessagesText() const {
        const std::vector<std::uint8_t> bytes = FileBytes(P95());
        return Cp1251ToUtf8(std::string(bytes.begin(), bytes.end()));
    }

    RoadSheetHost host{w_};
    std::vector<std::unique_ptr<ElementPage>> pages;
    std::vector<IndB> indB;
    std::vector<IndP> indP;
    std::vector<IndK> indK;
};

TEST_F(RoadTest, NewFloorEnteredSavedReopenedAndDesigned) {
    NewProject();
    OpenSheet();
    EnterFloor();

    // The working arrays as the engineer sees them on the scheme.
    EXPECT_EQ(gInput.head.nodeCount, 6);
    EXPECT_EQ(gInput.head.columnCount, 6);
    EXPECT_EQ(gInput.beamGenCount, 4);
    EXPECT_EQ(gInput.head.beamCount, 6);  // beams 1 and 2 split at their middle nodes
    EXPECT_EQ(gInput.wallGenCount, 1);
    EXPECT_EQ(gInput.slabGenCount, 2);
    EXPECT_EQ(gInput.head.holeCount, 1);
    EXPECT_FLOAT_EQ(gInput.uzel[5].x, 12.0f);
    EXPECT_FLOAT_EQ(gInput.kolon[4].length, 3.3f);
    EXPECT_FLOAT_EQ(gInput.balka[0].h, 600.0f);
    EXPECT_FLOAT_EQ(gInput.balka[0].b, 300.0f);
    EXPECT_FLOAT_EQ(gInput.dira[0].dx, 600.0f);
    // Beams, columns and slabs each bring their reinforcement page.
    EXPECT_EQ(host.armPages,
              (std::set<ArmPageKind>{ArmPageKind::BalM, ArmPageKind::KolM, ArmPageKind::Plit}));

    EnterBeamReinforcement();
    EnterSlabReinforcement();
    EnterColumnReinforcement();
    ASSERT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);

    // The engineer presses OK on the sheet at once: the floor as entered is designed. (Columns
    // 3 to 6 repeat marks 1 and 2; their own records, never shown on the column page, must not
    // stop the run.)
    ASSERT_FALSE(pages[5]->Apply());
    host.RunPosted();
    ASSERT_EQ(host.designRuns, 1);
    ASSERT_EQ(host.runUi.boxes.size(), 1u) << MessagesText();
    EXPECT_EQ(host.runUi.boxes[0].first, " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО.") << MessagesText();
    const std::vector<std::uint8_t> entered = FileBytes(F95());
    EXPECT_FALSE(entered.empty());
    host.runUi = TestRunUi{};

    DefineAxes();
    ASSERT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);

    // Save from the sheet's menu: the page stores its grid and hands 3003 to the main menu.
    pages[0]->SetActive();
    pages[0]->Command(kCmdSave);
    EXPECT_EQ(host.menuCommands, std::vector<int>{kCmdSave});
    ASSERT_TRUE(fs::exists(Ppr()));
    EXPECT_EQ(gDesign.modified, 0);
    ASSERT_TRUE(pages[0]->KillActive());
    CloseSheet();

    // What was entered, to compare after reopening.
    const INPUTBLOCK saved = gDesign.GetGroup(1)->input;
    std::vector<BALKAARM> beamArm(gBalkaArm, gBalkaArm + 4);
    std::vector<std::vector<PROLET>> beamSpans;
    std::vector<std::vector<std::uint16_t>> beamSupports;
    for (const BALKAARM& a : beamArm) {
        beamSpans.emplace_back(a.spans, a.spans + a.supportCount);
        beamSupports.emplace_back(a.supportList, a.supportList + a.supportCount);
    }
    std::vector<KOLONARM> columnArm(gKolonArm, gKolonArm + 6);
    const OSI axes = gOsi;

    // Close, then open again from the recent list.
    MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
    ASSERT_EQ(gProjectOpen, 0);
    EXPECT_EQ(std::string(gRecentProjects[0]), Ppr());
    MainDlgProjectCommand(w_.mainDlg, kCmdRecent1, 0);
    ASSERT_EQ(gProjectOpen, 1);
    EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);  // no input errors
    EXPECT_EQ(w_.titles[w_.mainDlg], Title(Ppr(), "Two bays 6 x 6"));

    // Every value kept: the element rows, the reinforcement records and the axes.
    const INPUTBLOCK& back = gDesign.GetGroup(1)->input;
    // The header's element counts are the working arrays' and are counted again on opening.
    const size_t counts = offsetof(INPUTHEAD, columnCount);
    const size_t rows = offsetof(INPUTHEAD, nodeRows);
    EXPECT_EQ(std::memcmp(&back.head, &saved.head, counts), 0);
    EXPECT_EQ(std::memcmp(&back.head.nodeRows, &saved.head.nodeRows, sizeof saved.head - rows), 0);
    EXPECT_EQ(back.head.nodeRows, 6);
    EXPECT_EQ(back.head.columnRows, 6);
    EXPECT_EQ(back.head.beamRows, 4);
    EXPECT_EQ(back.head.wallRows, 1);
    EXPECT_EQ(back.head.slabRows, 2);
    EXPECT_EQ(back.head.holeRows, 1);
    EXPECT_EQ(gInput.head.slabCount, 2);
    EXPECT_EQ(gInput.head.wallCount, 1);
    EXPECT_EQ(std::memcmp(back.uzel, saved.uzel, sizeof saved.uzel), 0);
    EXPECT_EQ(std::memcmp(back.kolon, saved.kolon, sizeof saved.kolon), 0);
    EXPECT_EQ(std::memcmp(back.balka, saved.balka, sizeof saved.balka), 0);
    EXPECT_EQ(std::memcmp(back.stena, saved.stena, sizeof saved.stena), 0);
    EXPECT_EQ(std::memcmp(back.plita, saved.plita, sizeof saved.plita), 0);
    EXPECT_EQ(std::memcmp(back.dira, saved.dira, sizeof saved.dira), 0);
    EXPECT_EQ(std::memcmp(back.plitaArm, saved.plitaArm, sizeof saved.plitaArm), 0);
    for (int s = 0; s < 2; ++s) {
        EXPECT_FLOAT_EQ(gInput.plitaArm[s].areas.asxTop[0], 3.0f) << s;
        EXPECT_FLOAT_EQ(gInput.plitaArm[s].areas.asyTop[3], 3.0f) << s;
        EXPECT_FLOAT_EQ(gInput.plitaArm[s].areas.asxBottomField, 3.5f) << s;
        EXPECT_FLOAT_EQ(gInput.plitaArm[s].areas.asyBottomField, 3.5f) << s;
    }
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        const BALKAARM& a = gBalkaArm[j];
        EXPECT_EQ(a.beamNumber, j + 1);
        ASSERT_EQ(a.supportCount, beamArm[j].supportCount);
        EXPECT_EQ(a.supportCount, j < 2 ? 3 : 2);
        EXPECT_EQ(a.segments, beamArm[j].segments);
        EXPECT_FLOAT_EQ(a.cover1, beamArm[j].cover1);
        EXPECT_FLOAT_EQ(a.cover2, 60.0f);
        for (int s = 0; s < a.supportCount; ++s) {
            EXPECT_EQ(a.supportList[s], beamSupports[j][s]);
            EXPECT_EQ(std::memcmp(&a.spans[s], &beamSpans[j][s], sizeof(PROLET)), 0) << s;
        }
        EXPECT_FLOAT_EQ(a.spans[0].as1[0], 8.0f);
        EXPECT_FLOAT_EQ(a.spans[0].as2[2], 4.0f);
        EXPECT_FLOAT_EQ(a.spans[0].asw1[1], 2.5f);
    }
    // The page edits one record per column mark: the first column of marks 1 and 2.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(std::memcmp(&gKolonArm[k], &columnArm[k], sizeof(KOLONARM)), 0);
        EXPECT_EQ(gKolonArm[k].columnNumber, k + 1);
        EXPECT_EQ(gKolonArm[k].segmentCount, 2);
        EXPECT_FLOAT_EQ(gKolonArm[k].segments[0].as1, 6.0f);
        EXPECT_FLOAT_EQ(gKolonArm[k].segments[1].asw2, 0.5f);
        EXPECT_FLOAT_EQ(gKolonArm[k].segments[1].length, 1.65f);
    }
    EXPECT_EQ(std::memcmp(&gOsi, &axes, sizeof axes), 0);
    EXPECT_FLOAT_EQ(gOsi.vCoords[2], 12.0f);

    // The design from the input sheet's OK: the run is posted and the sheet stays open.
    OpenSheet();
    auto nodes = std::make_unique<ElementPage>(ElementKind::Uzel, host);
    nodes->Create(600);
    nodes->SetActive();
    EXPECT_EQ(nodes->GetGrid().CellText(4, 3), "12");  // the reopened rows are shown
    EXPECT_FALSE(nodes->Apply());
    host.RunPosted();
    ASSERT_EQ(host.designRuns, 2);
    const TestRunUi& run = host.runUi;
    ASSERT_TRUE(run.errorBoxes.empty()) << run.errorBoxes[0];
    ASSERT_EQ(run.boxes.size(), 1u);
    const std::string summary = run.boxes[0].first;
    // The floor is complete and consistent: the run ends without a message.
    EXPECT_EQ(summary, " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО.");
    EXPECT_EQ(run.boxes[0].second, RunUi::Icon::Information);
    EXPECT_EQ(run.busyDepth, 0);
    ASSERT_FALSE(run.progress.empty());
    EXPECT_EQ(run.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));

    // The results and messages files in the Output folder.
    ASSERT_TRUE(fs::exists(F95()));
    const std::vector<std::uint8_t> f = FileBytes(F95());
    ASSERT_GT(f.size(), static_cast<size_t>(kResHeadSize + kResGroupSize));
    const RESHEAD head = RecordAt<RESHEAD>(f, 0);
    const RESGROUP group = RecordAt<RESGROUP>(f, kResHeadSize);
    EXPECT_EQ(f, entered);  // the reopened floor is the floor that was entered
    EXPECT_EQ(head.groupCount, 1);
    EXPECT_EQ(group.nB, 4);
    EXPECT_EQ(group.nP, 2);
    EXPECT_EQ(group.nK, 6);
    EXPECT_EQ(group.W, 2);  // three supports at most
    // The blocks follow each other at the offsets their sizes give.
    RESHEAD expected{};
    const int32_t elements = ComputeBlockOffsets(1, group, expected);
    EXPECT_EQ(std::memcmp(&expected, &head, sizeof head), 0);
    EXPECT_EQ(FieldValue(head.offIndB), kResHeadSize + kResGroupSize);
    EXPECT_EQ(FieldValue(head.offIndP), head.offIndB + 4 * kIndBSize);
    EXPECT_EQ(FieldValue(head.offIndK), head.offIndP + 2 * kIndPSize);
    EXPECT_EQ(FieldValue(head.offFlagB), head.offIndK + 6 * kIndKSize);
    EXPECT_EQ(FieldValue(head.offBeamAll), head.offFlagB + 4 * 2 * kFlagBSize);
    EXPECT_EQ(FieldValue(head.offPlateM), head.offBeamAll + kBeamAllSize);
    EXPECT_EQ(FieldValue(head.offPltV), head.offPlateM + kPlateMSize);
    EXPECT_EQ(FieldValue(head.offIndKrNtDt), head.offPltV + group.nV * kPltVSize);
    EXPECT_EQ(elements, head.offIndKrNtDt + kIndKrNtDtSize);

    LoadIndexes(f);
    // The element records lie one after the other from the end of the product list index.
    int32_t next = elements;
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NE(indB[j].status, 0);
        EXPECT_EQ(FieldValue(indB[j].number), j + 1);
        EXPECT_EQ(FieldValue(indB[j].supportCount), j < 2 ? 3 : 2);
        EXPECT_EQ(FieldValue(indB[j].spanBytes), (indB[j].supportCount - 1) * kBeamSpanSize);
        EXPECT_EQ(FieldValue(indB[j].supportBytes), indB[j].supportCount * kBeamSupportSize);
        EXPECT_EQ(FieldValue(indB[j].offset), next);
        next += indB[j].spanBytes + indB[j].supportBytes;
    }
    EXPECT_EQ(FieldValue(indB[0].firstNode), 1);
    EXPECT_EQ(FieldValue(indB[0].lastNode), 3);
    EXPECT_EQ(indB[3].firstNode, 2);
    EXPECT_EQ(indB[3].lastNode, 5);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(indP[s].status, 1) << s;
        EXPECT_EQ(FieldValue(indP[s].number), s + 1);
        EXPECT_EQ(FieldValue(indP[s].offset), next);
        EXPECT_EQ(FieldValue(indP[s].length), kPlateResSize);
        next += kPlateResSize;
    }
    EXPECT_EQ(FieldValue(indP[0].nodeA), 4);
    EXPECT_EQ(indP[1].nodeC, 3);
    // One column of each mark is designed and stored (the first one, for all of its mark).
    const int16_t columnMarks[6] = {1, 2, 1, 1, 2, 1};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(FieldValue(indK[k].number), columnMarks[k]);
        EXPECT_EQ(FieldValue(indK[k].node), k + 1);
        if (k < 2) {
            EXPECT_EQ(indK[k].status, 1);
            EXPECT_EQ(FieldValue(indK[k].offset), next);
            EXPECT_EQ(FieldValue(indK[k].length), kColumnResSize);
            next += kColumnResSize;
        } else {
            EXPECT_EQ(indK[k].status, 0);
            EXPECT_EQ(FieldValue(indK[k].offset), 0);
        }
    }

    // The products: cages, meshes and bars with marks, then the closing record.
    const IndKrNtDt lists = RecordAt<IndKrNtDt>(f, head.offIndKrNtDt);
    EXPECT_GT(lists.nKar, 0);
    EXPECT_GT(lists.nNet, 0);
    EXPECT_GT(lists.nDet, 0);
    EXPECT_EQ(FieldValue(lists.offKar), next);
    EXPECT_EQ(FieldValue(lists.lenKar), lists.nKar * kKarSize);
    EXPECT_EQ(FieldValue(lists.offNet), lists.offKar + lists.lenKar);
    EXPECT_EQ(FieldValue(lists.lenNet), lists.nNet * kNetSize);
    EXPECT_EQ(FieldValue(lists.offDet), lists.offNet + lists.lenNet);
    EXPECT_EQ(FieldValue(lists.lenDet), lists.nDet * kDetSize);
    const int32_t resEnd = lists.offDet + lists.lenDet;
    ASSERT_LE(static_cast<size_t>(resEnd + kResEndSize), f.size());
    EXPECT_EQ(RecordAt<int16_t>(f, resEnd), -1);
    EXPECT_EQ(RecordAt<int16_t>(f, resEnd + 2), -1);
    // The hole's bars follow the closing record, found by the tail at the end of the file.
    const size_t holeBlock = f.size() - (resEnd + kResEndSize);
    ASSERT_GE(holeBlock, static_cast<size_t>(kHoleBarsTailSize));
    const HOLEBARSTAIL tail = RecordAt<HOLEBARSTAIL>(f, f.size() - kHoleBarsTailSize);
    EXPECT_EQ(std::string(tail.tag, 4), "HBAR");
    EXPECT_EQ(tail.offset, resEnd + kResEndSize);
    EXPECT_EQ(tail.recordSize, kHoleBarsSize);
    EXPECT_EQ(tail.count, 1);
    EXPECT_EQ(holeBlock, static_cast<size_t>(tail.count * kHoleBarsSize + kHoleBarsTailSize));

    std::vector<Kar> kar(lists.nKar);
    std::memcpy(kar.data(), f.data() + lists.offKar, lists.lenKar);
    std::vector<Net> net(lists.nNet);
    std::memcpy(net.data(), f.data() + lists.offNet, lists.lenNet);
    std::vector<Det> det(lists.nDet);
    std::memcpy(det.data(), f.data() + lists.offDet, lists.lenDet);
    std::set<int> karMarks, netMarks, positions;
    int beamCages = 0, columnCages = 0;
    for (const Kar& k : kar) {
        EXPECT_GT(k.mark, 0);
        EXPECT_GT(k.count, 0);
        EXPECT_GT(FieldValue(k.mass), 0.0f);
        karMarks.insert(k.mark);
        (k.kind == 4 || k.kind == 5 ? columnCages : beamCages) += 1;
    }
    EXPECT_EQ(karMarks.size(), kar.size());  // one mark per cage product
    EXPECT_GT(beamCages, 0);
    EXPECT_GT(columnCages, 0);
    // Span cages: two per span of the 300 mm beams, six spans; their bottom bars give at least the
    // 8.0 cm² asked for. Column cages: two per column, six columns.
    int spanCages = 0, columnPieces = 0;
    for (const Kar& k : kar) {
        if (k.kind == 0) {
            spanCages += k.count;
            EXPECT_GE(2 * k.bars1 * BarArea(k.diameter1), 8.0f) << k.mark;
            EXPECT_STREQ(k.class1, "A-III");
        }
        if (k.kind == 4) columnPieces += k.count;
    }
    EXPECT_EQ(spanCages, 2 * 6);
    EXPECT_EQ(columnPieces, 2 * 6);
    int bottomMeshes = 0, supportMeshes = 0;
    for (const Net& n : net) {
        EXPECT_GT(n.mark, 0);
        EXPECT_GT(n.count, 0);
        netMarks.insert(n.mark);
        bottomMeshes += n.kind == 1;
        supportMeshes += n.kind == 2;
    }
    EXPECT_EQ(netMarks.size(), net.size());
    // Bottom meshes give the 3.5 cm²/m of the field both ways, support meshes the 3.0 cm²/m of
    // the edges across the beams.
    for (const Net& n : net) {
        SCOPED_TRACE(n.mark);
        if (n.kind == 1) {
            EXPECT_GE(BarArea(n.d1) * 1000.0f / n.s1, 3.5f);
            EXPECT_GE(BarArea(n.d2) * 1000.0f / n.s2, 3.5f);
        } else if (n.kind == 2) {
            EXPECT_GE(BarArea(n.d1) * 1000.0f / n.s1, 3.0f);
        }
    }
    EXPECT_GT(bottomMeshes, 0);
    EXPECT_GT(supportMeshes, 0);
    for (const Det& d : det) {
        EXPECT_GT(FieldValue(d.position), 0);
        EXPECT_GT(FieldValue(d.count), 0);
        EXPECT_GT(FieldValue(d.diameter), 0.0f);
        positions.insert(d.position);
    }

    // The floor totals and the register fields the drawings read.
    const BeamAll all = RecordAt<BeamAll>(f, head.offBeamAll);
    EXPECT_EQ(all.docReg.balkaMarks, 4);
    EXPECT_EQ(all.docReg.kolonMarks, 2);
    EXPECT_EQ(all.docReg.kolonCount, 2);
    // Beams 6 m + 6 m (twice) and 6 m (twice) between supports, 0.3 × 0.6 in section.
    EXPECT_GT(all.concreteVolume, 0.0f);
    float steel = 0;
    for (const auto& row : all.mass)
        for (float m : row) steel += m;
    EXPECT_GT(steel, 0.0f);

    // The readers read every record back through the indexes.
    ASSERT_TRUE(OpenResultsForReading(F95().string()));
    EXPECT_EQ(gResFileSize, static_cast<long>(f.size()));
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        ASSERT_EQ(LoadBalkaResults(static_cast<uint16_t>(j)), 0);
        for (int s = 0; s + 1 < indB[j].supportCount; ++s) {
            EXPECT_EQ(gBeamSpans[s].designed, 1) << s;
            EXPECT_EQ(gBeamSpans[s].beamNumber, j + 1);
            EXPECT_FLOAT_EQ(gBeamSpans[s].h, 600.0f);
            EXPECT_FLOAT_EQ(gBeamSpans[s].b, 300.0f);
            EXPECT_NEAR(gBeamSpans[s].spanLength, 6000.0f, 0.01f);  // mm between support nodes
        }
        EXPECT_EQ(FieldValue(gBeamSupports[0].node), FieldValue(indB[j].firstNode));
        EXPECT_EQ(gBeamSupports[indB[j].supportCount - 1].node, FieldValue(indB[j].lastNode));
    }
    for (int s = 0; s < 2; ++s) {
        PLATERES p;
        ASSERT_EQ(ReadPlitaResult(s, &p), 0) << s;
        EXPECT_EQ(p.designed, 1);
        EXPECT_EQ(p.number, s + 1);
        EXPECT_GT(FieldValue(p.d1), 0.0f);
        EXPECT_GT(FieldValue(p.s1), 0.0f);
        EXPECT_NE(p.mark1, 0);
        EXPECT_TRUE(netMarks.count(p.mark1) != 0);
    }
    PLATERES withHole;
    ASSERT_EQ(ReadPlitaResult(1, &withHole), 0);
    EXPECT_FLOAT_EQ(withHole.sizeX, 600.0f);
    EXPECT_FLOAT_EQ(withHole.sizeY, 600.0f);
    EXPECT_GT(withHole.countLeft + withHole.countRight + withHole.countTop + withHole.countBottom,
              0);
    std::vector<SlabHoleBars> holeBars;
    ASSERT_EQ(ReadPlitaHoleBars(1, holeBars), 0);
    EXPECT_EQ(holeBars.size(), 1u);
    const int16_t identical[2] = {4, 2};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(LoadKolonRes(k), 0);
        ASSERT_NE(gColumnRes, nullptr);
        EXPECT_EQ(gColumnRes->designed, 1);
        EXPECT_EQ(gColumnRes->number, k + 1);
        EXPECT_EQ(gColumnRes->identicalCount, identical[k]);
        EXPECT_FLOAT_EQ(gColumnRes->hx, 400.0f);
        EXPECT_FLOAT_EQ(gColumnRes->hy, 400.0f);
    }
    EXPECT_EQ(LoadKolonRes(2), 1);  // not stored: it is built as column 1
    EXPECT_EQ(gColumnRes, nullptr);
    CloseResults();

    // The messages file: present exactly when the summary tells of warnings, every record a
    // numbered message of the run.
    const bool warned = summary.find("предупреждения") != std::string::npos;
    EXPECT_EQ(fs::exists(P95()), warned);
    EXPECT_EQ(gRunHadMessages, warned ? 1 : 0);
    EXPECT_EQ(run.messagesButton, warned ? 1 : 0);
    if (warned) {
        EXPECT_NE(MessagesText().find("DES"), std::string::npos);
    }

    // The main menu's button on the unchanged project: the results stand, nothing is rewritten,
    // and the box says so.
    ASSERT_TRUE(nodes->KillActive());
    CloseSheet();
    const auto stamp = fs::last_write_time(F95());
    TestRunUi mainRun;
    StartDesign(mainRun);
    ASSERT_EQ(mainRun.boxes.size(), 1u);
    EXPECT_NE(mainRun.boxes[0].first.find("результаты действительны"), std::string::npos);
    EXPECT_EQ(fs::last_write_time(F95()), stamp);

    // A changed project is designed again from the button, to the same bytes.
    gDesign.modified = 1;
    TestRunUi again;
    StartDesign(again);
    ASSERT_EQ(again.boxes.size(), 1u);
    EXPECT_EQ(again.boxes[0].first, summary);
    EXPECT_EQ(FileBytes(F95()), f);
    EXPECT_EQ(gDesign.modified, 0);  // the run saved the project first
}

// The axes first, then the nodes made from them on the node page: the nodes are those an engineer
// would type (numbered along axis А, then Б) and the floor designs to the same results file.
TEST_F(RoadTest, NodesMadeFromTheAxesDesignLikeTypedNodes) {
    NewProject();
    OpenSheet();
    DefineAxes();
    EnterFloor(true);
    const float xy[6][2] = {{0, 0}, {6, 0}, {12, 0}, {0, 6}, {6, 6}, {12, 6}};
    ASSERT_EQ(gInput.head.nodeCount, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gInput.uzel[i].number, i + 1);
        EXPECT_FLOAT_EQ(gInput.uzel[i].x, xy[i][0]) << i;
        EXPECT_FLOAT_EQ(gInput.uzel[i].y, xy[i][1]) << i;
    }
    EnterBeamReinforcement();
    EnterSlabReinforcement();
    EnterColumnReinforcement();
    ASSERT_FALSE(pages[1]->Apply());
    host.RunPosted();
    ASSERT_EQ(host.runUi.boxes.size(), 1u) << MessagesText();
    EXPECT_EQ(host.runUi.boxes[0].first, " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО.") << MessagesText();
    const std::vector<std::uint8_t> fromAxes = FileBytes(F95());

    // The node rows typed over the made ones: the same floor, the same results.
    pages[0]->SetActive();
    pages[0]->GetGrid().ClearData();
    RoadFloor::Nodes(pages[0]->GetGrid());
    ASSERT_TRUE(pages[0]->KillActive());
    gDesign.modified = 1;
    host.runUi = TestRunUi{};
    ASSERT_FALSE(pages[0]->Apply());
    host.RunPosted();
    ASSERT_EQ(host.runUi.boxes.size(), 1u);
    EXPECT_EQ(FileBytes(F95()), fromAxes);
}

// A designed floor saved under another name and designed again: the new results and messages go
// beside the new name, and the first project's results stay as they were.
TEST_F(RoadTest, SaveAsThenDesignWritesTheNewProjectsResultsOnly) {
    NewProject();
    OpenSheet();
    EnterFloor();
    EnterBeamReinforcement(nullptr);  // warnings, so that a messages file is written too
    EnterSlabReinforcement();
    EnterColumnReinforcement();
    ASSERT_FALSE(pages[1]->Apply());
    host.RunPosted();
    ASSERT_TRUE(fs::exists(F95()));
    ASSERT_TRUE(fs::exists(P95()));
    const std::vector<std::uint8_t> first = FileBytes(F95());
    const std::vector<std::uint8_t> firstMessages = FileBytes(P95());

    // "Save as" from the sheet's menu, then a changed beam and OK.
    ui_.fileChoices.push_back(in_ + "/floor2");
    pages[1]->Command(kCmdSaveAs);
    ASSERT_EQ(std::string(gProjectPath), in_ + "/floor2.PPR");
    ASSERT_EQ(std::string(gResultPath), out_ + "/floor2.F95");
    ASSERT_TRUE(fs::exists(in_ + "/floor2.PPR"));
    pages[2]->SetActive();
    pages[2]->GetGrid().SetCellText(6, 3, "500");  // beam 3 made 500 mm deep
    ASSERT_TRUE(pages[2]->KillActive());
    host.runUi = TestRunUi{};
    ASSERT_FALSE(pages[2]->Apply());
    host.RunPosted();
    ASSERT_EQ(host.runUi.boxes.size(), 1u);
    const fs::path second = fs::path(out_) / "floor2.F95";
    ASSERT_TRUE(fs::exists(second));
    EXPECT_TRUE(fs::exists(fs::path(out_) / "floor2.P95"));
    EXPECT_NE(FileBytes(second), first);
    EXPECT_EQ(FileBytes(F95()), first);
    EXPECT_EQ(FileBytes(P95()), firstMessages);
}

// The same floor with the beams' default top cover of 20 mm: the design ends with warnings, one
// record per beam in the messages file, and the results are still written and readable.
TEST_F(RoadTest, DefaultTopCoverOfTheBeamsEndsWithWarningsAndTheirMessages) {
    NewProject();
    OpenSheet();
    EnterFloor();
    EnterBeamReinforcement(nullptr);
    EnterSlabReinforcement();
    EnterColumnReinforcement();
    ASSERT_FALSE(pages[2]->Apply());
    host.RunPosted();
    ASSERT_EQ(host.designRuns, 1);
    const TestRunUi& run = host.runUi;
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].first, " Конструирование закончено.\n Были предупреждения.");
    EXPECT_EQ(run.boxes[0].second, RunUi::Icon::Stop);
    EXPECT_EQ(run.messagesButton, 1);
    EXPECT_EQ(gRunHadMessages, 1);

    // One record of the cover message per beam, with the cover the beam needs: two layers of top
    // bars over the inner support of beams 1 and 2, one layer over beams 3 and 4.
    const std::string text = MessagesText();
    size_t count = 0;
    for (size_t at = text.find("DES10048"); at != std::string::npos;
         at = text.find("DES10048", at + 1))
        ++count;
    EXPECT_EQ(count, 4u) << text;
    EXPECT_NE(text.find("Балка Бм1 узлы 1-3. Неверно задан верхний защитный слой (а2)."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Балка Бм4 узлы 2-5."), std::string::npos);
    EXPECT_NE(text.find("не менее 55 мм"), std::string::npos);
    EXPECT_NE(text.find("не менее 40 мм"), std::string::npos);
    // The messages file is text with CR LF line ends.
    const std::vector<std::uint8_t> bytes = FileBytes(P95());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[bytes.size() - 2], '\r');
    EXPECT_EQ(bytes.back(), '\n');

    // Warnings do not stop the run: every beam is stored, with status 2 (designed with
    // warnings) or 1, and reads back.
    const std::vector<std::uint8_t> f = FileBytes(F95());
    ASSERT_GT(f.size(), static_cast<size_t>(kResHeadSize + kResGroupSize));
    LoadIndexes(f);
    ASSERT_TRUE(OpenResultsForReading(F95().string()));
    for (int j = 0; j < 4; ++j) {
        EXPECT_NE(indB[j].status, 0) << j;
        EXPECT_EQ(LoadBalkaResults(static_cast<uint16_t>(j)), 0) << j;
    }
    CloseResults();
    // The main menu's messages button follows the messages file once the sheet has closed.
    ASSERT_TRUE(pages[2]->KillActive());
    CloseSheet();
    w_.enabled.clear();
    RefreshDesignButtons(w_.mainDlg);
    EXPECT_TRUE((w_.enabled[{w_.mainDlg, kCmdMessages}]));
}

}  // namespace
