// The sample projects of examples/, made as an engineer makes them: a new project from the main
// menu with its project texts, the axes, the floor on the element pages, the required
// reinforcement on the three reinforcement pages, saved from the sheet's menu and designed from
// its OK button without a message; the cut sections entered in the drawings' cut-section dialog
// and kept in the project when it is closed. The files made so are the committed ones, byte for
// byte. With ZEM_WRITE_EXAMPLES=1 in the environment the test writes them into examples/ instead
// (after a change of the floor or of the project file).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "app/layer_hooks.h"
#include "app/menu_dialogs.h"
#include "graphics/dxf_file.h"
#include "input/arm/balka_arm.h"
#include "input/arm/kolon_arm.h"
#include "input/arm/osi_tables.h"
#include "input/arm/plita_arm.h"
#include "input/pages/element_page.h"
#include "input/pages/main_page.h"
#include "output/cut_sections.h"
#include "output/load_results.h"
#include "output/page_render.h"
#include "output/sheet_output.h"
#include "records/results_file.h"
#include "tests/e2e/road_fixture.h"
#include "tests/e2e/sample_floors.h"
#include "tests/e2e/written_sets.h"
#include "tests/fixtures/designed_floor.h"
#include "tests/support/shell_command.h"
#include "tests/support/text_boxes.h"
#include "tests/support/tree_folders.h"

namespace {

namespace fs = std::filesystem;

fs::path ExamplesFolder() { return SourceFolder() / "examples"; }

int CutCount(const SampleFloor& floor) {
    return static_cast<int>(floor.cutsAtY.size() + floor.cutsAtX.size());
}

class ExamplesTest : public RoadMenuTest {
protected:
    void TearDown() override {
        ReleaseDrawingsResults();
        RoadMenuTest::TearDown();
    }

    std::string MessagesText(const SampleFloor& floor) const {
        const std::vector<std::uint8_t> bytes = FileBytes(fs::path(out_) / (floor.file + ".P95"));
        return Cp1251ToUtf8(std::string(bytes.begin(), bytes.end()));
    }

    // A new project from the main menu; the project-texts dialog gets the floor's texts.
    void NewProject(const SampleFloor& floor) {
        ui_.fileChoices.push_back(in_ + "/" + floor.file);
        w_.onDialog = [&floor](MenuDialog d) {
            if (d != MenuDialog::Identif) return;
            // Edits 201 .. 205: the name, text 4 (object), text 3 (part), text 2 (organisation),
            // text 5 (stage).
            StoreIdentif({Cp(floor.name.c_str()), Cp(floor.object.c_str()), Cp(floor.part.c_str()),
                          Cp(floor.organisation.c_str()), Cp(floor.stage.c_str())});
        };
        MainDlgProjectCommand(w_.mainDlg, kCmdNew, 0);
        w_.onDialog = nullptr;
        ASSERT_EQ(gProjectOpen, 1);
        EXPECT_EQ(Cp1251ToUtf8(gDesign.text1), floor.name);
        EXPECT_EQ(Cp1251ToUtf8(gDesign.text4), floor.object);
    }

    // Axes А .. Г at Y 0, 6, 12, 18 (letters), 1 .. 5 at X 0 .. 24 (numbers).
    void DefineAxes() {
        EnterAxes("3", "4");
        ASSERT_EQ(gOsi.hCount, 4);
        ASSERT_EQ(gOsi.vCount, 5);
    }

    void EnterPage(ElementKind kind, const GridRows& rows) {
        auto page = std::make_unique<ElementPage>(kind, host);
        page->Create(600);
        page->SetActive();
        Grid& g = page->GetGrid();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                ASSERT_TRUE(
                    g.EditCell(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]))
                    << static_cast<int>(kind) << " row " << r + 1 << " column " << c + 1;
        ASSERT_TRUE(page->KillActive()) << static_cast<int>(kind);
        host.RunPosted();
        pages.push_back(std::move(page));
    }

    void EnterFloor() {
        MainPage main(host);
        main.Init();
        main.SetActive();
        ASSERT_TRUE(main.KillActive());
        EnterPage(ElementKind::Uzel, SampleNodeRows());
        EnterPage(ElementKind::Kolon, SampleColumnRows());
        EnterPage(ElementKind::Balka, SampleBeamRows());
        EnterPage(ElementKind::Stena, SampleWallRows());
        EnterPage(ElementKind::Plita, SampleSlabRows());
        EnterPage(ElementKind::Dira, SampleHoleRows());
        EXPECT_EQ(gInput.head.nodeCount, 28);
        EXPECT_EQ(gInput.head.columnCount, 15);
        EXPECT_EQ(gInput.beamGenCount, 13);
        EXPECT_EQ(gInput.slabGenCount, 16);
        EXPECT_EQ(gInput.head.holeCount, 2);
    }

    // The class list of a page set to class 1 (A-I), as the engineer picks it.
    template <class Page>
    static void ChooseSmoothClass(MemoryFields& f, Page& page, int list) {
        f.SetSelection(list, 0);
        page.ChangeClass(list);
    }

    void EnterBeamReinforcement(const SampleFloor& floor) {
        MemoryFields f;
        ArmBalMPage page(f);
        ASSERT_TRUE(page.Init());
        ASSERT_EQ(page.Activate(false), ArmBalMPage::Activation::Shown);
        // Radio button 813 ("по наибольшим площадям"): a span of three segments is designed for
        // the largest areas of its points.
        if (floor.largestAreas) page.SetOption(1);
        for (int i = 0; i < page.EntryCount(); ++i) {
            if (i > 0) {
                f.SetSelection(kArmBalList, i);
                page.ChangeBeam();
            }
            const SampleBeamArm arm = SampleBeamReinforcement(page.Current().beamNumber);
            SCOPED_TRACE(page.Current().beamNumber);
            if (arm.kind == 1) {
                // The girder's supports are its columns; the secondary beams frame in between.
                page.SetBeamKind(1);
                f.SetText(kArmBalSupports, arm.supports);
                ASSERT_TRUE(page.Apply());
                if (floor.smoothBars) ChooseSmoothClass(f, page, kArmBalLongClass);
            }
            f.SetText(kArmBalCover2, arm.cover2);
            Grid& g = page.grid();
            // Three segments a span: rows 1, 4, .. at the start support, 2, 5, .. at mid-span.
            ASSERT_EQ(page.Current().segments, 3);
            for (int r = 1; r <= g.MaxRows(); ++r) {
                const bool midSpan = (r - 1) % 3 == 1;
                const bool changing = floor.largestAreas;
                ASSERT_TRUE(g.EditCell(4, r, changing && !midSpan ? arm.as1AtSupports : arm.as1));
                ASSERT_TRUE(g.EditCell(5, r, changing && midSpan ? arm.as2AtMidSpan : arm.as2));
                ASSERT_TRUE(g.EditCell(6, r, arm.asw));
                ASSERT_TRUE(g.EditCell(7, r, arm.asw));
            }
        }
        ASSERT_TRUE(page.Leave(false, false));
    }

    void EnterSlabReinforcement(const SampleFloor& floor) {
        MemoryFields f;
        ArmPlitPage page(f);
        ASSERT_TRUE(page.Init());
        ASSERT_EQ(page.Activate(false), ArmPlitPage::Activation::Shown);
        ASSERT_EQ(page.EntryCount(), 16);
        page.SetArmKind(floor.slabBars ? 1 : 0);
        if (floor.smoothBars) ChooseSmoothClass(f, page, kArmPlitClass1);
        for (int i = 0; i < page.EntryCount(); ++i) {
            if (i > 0) {
                f.SetSelection(kArmPlitList, i);
                page.ChangeSlab();
            }
            const SampleSlabArm arm = SampleSlabReinforcement(i + 1);
            Grid& g = page.grid();
            for (int edge = 1; edge <= 4; ++edge) {
                ASSERT_TRUE(g.EditCell(5, edge, arm.top));
                ASSERT_TRUE(g.EditCell(7, edge, arm.top));
            }
            ASSERT_TRUE(g.EditCell(6, 5, arm.bottom));
            ASSERT_TRUE(g.EditCell(8, 5, arm.bottom));
        }
        ASSERT_TRUE(page.Leave(false, false));
    }

    // 6.0 cm² a face pair, 0.5 cm²/m of ties, two segments of 1.65 m over the storey.
    void EnterColumnReinforcement(const SampleFloor& floor) {
        MemoryFields f;
        ArmKolMPage page(f);
        ASSERT_TRUE(page.Init());
        ASSERT_EQ(page.Activate(false), ArmKolMPage::Activation::Shown);
        ASSERT_EQ(page.EntryCount(), 3);  // marks 1, 2 and 3
        // Radio button 811: separate bars with bent ties.
        if (floor.columnBars) page.SetOption(1);
        for (int i = 0; i < page.EntryCount(); ++i) {
            if (i > 0) {
                f.SetSelection(kArmKolList, i);
                page.ChangeColumn();
            }
            Grid& g = page.grid();
            for (int r = 1; r <= g.MaxRows(); ++r) {
                ASSERT_TRUE(g.EditCell(1, r, "6"));
                ASSERT_TRUE(g.EditCell(2, r, "6"));
                ASSERT_TRUE(g.EditCell(3, r, "0.5"));
                ASSERT_TRUE(g.EditCell(4, r, "0.5"));
                ASSERT_TRUE(g.EditCell(5, r, "1.65"));
            }
        }
        ASSERT_TRUE(page.Leave(false, false));
    }

    // "Чертежи КЖ" on the designed floor with its scheme drawn (the dialog checks the lines
    // against the plan shown), the cut-section dialog filled and accepted.
    void EnterCutSections(const SampleFloor& floor) {
        const auto rows = [](const std::vector<SampleCut>& cuts) {
            std::vector<CutRow> out;
            for (const SampleCut& c : cuts) out.push_back({c.number, c.coord, c.start, c.end});
            return out;
        };
        EXPECT_EQ(::EnterCutSections(rows(floor.cutsAtY), rows(floor.cutsAtX), w_.mainDlg), "");
        EXPECT_EQ(gRazrezTotal, CutCount(floor));
    }

    // The whole road for one floor; the saved project's path.
    fs::path MakeSample(const SampleFloor& floor) {
        NewProject(floor);
        gMainActive = 0;
        gInputSheet = w_.sheet;
        DefineAxes();
        EnterFloor();
        EnterBeamReinforcement(floor);
        EnterSlabReinforcement(floor);
        EnterColumnReinforcement(floor);
        EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);

        // Save from the sheet's menu, then the sheet's OK button "Конструирование".
        pages[0]->SetActive();
        pages[0]->Command(kCmdSave);
        EXPECT_EQ(gDesign.modified, 0);
        EXPECT_FALSE(pages[0]->Apply());
        host.RunPosted();
        EXPECT_EQ(host.designRuns, 1);
        EXPECT_TRUE(host.runUi.errorBoxes.empty());
        EXPECT_EQ(host.runUi.boxes.size(), 1u);
        if (!host.runUi.boxes.empty()) {
            EXPECT_EQ(host.runUi.boxes[0].first, " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО.")
                << MessagesText(floor);
        }
        EXPECT_TRUE(fs::exists(fs::path(out_) / (floor.file + ".F95")));
        EXPECT_TRUE(pages[0]->KillActive());
        pages.clear();
        gMainActive = 1;
        gInputSheet = nullptr;

        EnterCutSections(floor);
        // Closing keeps the cut sections in the project file.
        MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
        EXPECT_EQ(gProjectOpen, 0);
        host.designRuns = 0;
        host.runUi = TestRunUi{};
        return fs::path(in_) / (floor.file + ".PPR");
    }

    RoadSheetHost host{w_};
    std::vector<std::unique_ptr<ElementPage>> pages;
};

TEST_F(ExamplesTest, TheSamplesEnteredThroughTheProgramAreTheCommittedProjects) {
    const char* write = std::getenv("ZEM_WRITE_EXAMPLES");
    const bool update = write != nullptr && std::string(write) == "1";
    for (const SampleFloor& floor : SampleFloors()) {
        SCOPED_TRACE(floor.file);
        const fs::path made = MakeSample(floor);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(fs::exists(made));
        const fs::path committed = ExamplesFolder() / made.filename();
        if (update) {
            fs::copy_file(made, committed, fs::copy_options::overwrite_existing);
            continue;
        }
        ASSERT_TRUE(fs::exists(committed)) << "ZEM_WRITE_EXAMPLES=1 writes " << committed;
        EXPECT_TRUE(FileBytes(made) == FileBytes(committed))
            << committed << " is not what the program makes of the sample floor today";
    }
}

// Each committed sample opens from the main menu without a box, with its cut sections, and the
// main menu's design button designs it without a message.
TEST_F(ExamplesTest, EachSampleOpensAndDesignsWithoutAMessage) {
    for (const SampleFloor& floor : SampleFloors()) {
        SCOPED_TRACE(floor.file);
        const fs::path copy = fs::path(in_) / (floor.file + ".PPR");
        fs::copy_file(ExamplesFolder() / copy.filename(), copy,
                      fs::copy_options::overwrite_existing);
        ui_.fileChoices.push_back(copy.string());
        MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
        ASSERT_EQ(gProjectOpen, 1);
        EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);
        EXPECT_EQ(Cp1251ToUtf8(gDesign.text3), floor.part);
        EXPECT_EQ(gRazrezTotal, CutCount(floor));
        EXPECT_EQ(gInput.head.nodeCount, 28);
        EXPECT_EQ(gInput.head.beamOption, floor.largestAreas ? 1 : 0);
        EXPECT_EQ(gInput.head.columnOption, floor.columnBars ? 1 : 0);
        EXPECT_EQ(gInput.head.slabClass1, floor.smoothBars ? 1 : 3);
        TestRunUi run;
        StartDesign(run);
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].first, " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО.") << MessagesText(floor);
        MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
        ui_.boxes.clear();
    }
}

}  // namespace

namespace {

// Runs the set check of tests/e2e/sheet_set_check.py over the sheets; its report and status.
std::string RunSetCheck(const std::vector<std::pair<int, std::pair<int, fs::path>>>& sheets,
                        int* status) {
    std::string command = PythonScriptCommand("tests/e2e/sheet_set_check.py");
    for (const auto& [number, file] : sheets) {
        command += " " + std::to_string(number) + ":" + std::to_string(file.first) + ":" +
                   ShellQuoted(file.second.string());
    }
    return RunCommand(command + " 2>&1", status);
}

}  // namespace

// The set check that the end-to-end test runs over both sets passes the working drawings of a
// sample as the program writes them, and finds each fault put into a copy of them: a line
// outside a sheet's frame, a sheet missing from the set, a sheet given twice.
TEST_F(ExamplesTest, TheSetCheckPassesTheWrittenSetAndFindsWhatIsWrongWithIt) {
    RegisterDocumentGenerators();
    const SampleFloor& floor = SampleFloors()[0];
    const fs::path copy = fs::path(in_) / (floor.file + ".PPR");
    fs::copy_file(ExamplesFolder() / copy.filename(), copy);
    ui_.fileChoices.push_back(copy.string());
    MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
    ASSERT_EQ(gProjectOpen, 1);
    TestRunUi run;
    StartDesign(run);
    gKzhiMode = 0;
    ASSERT_EQ(OpenDrawings(w_.mainDlg), 0);
    PrepareDrawingsSet();
    gPrintMode = 3;
    const std::vector<BatchSheet> batch = ListKzhSheets();
    ASSERT_EQ(OutputKzhSheets(nullptr, w_.mainDlg), OutputStatus::Done);
    gPrintMode = 0;
    std::vector<std::pair<int, std::pair<int, fs::path>>> sheets;
    for (const BatchSheet& b : batch)
        sheets.push_back({b.number, {b.row, FsPath(DxfFilePath(gResultPath, false, b.number))}});
    ReleaseDrawingsResults();
    ASSERT_GT(sheets.size(), 10u);
    int status = 0;
    const std::string good = RunSetCheck(sheets, &status);
    EXPECT_EQ(status, 0) << good;
    std::string check = PythonScriptCommand("tests/tools/dxf_check.py");
    for (const auto& s : sheets) check += " " + ShellQuoted(s.second.second.string());
    EXPECT_EQ(std::system((check + " >/dev/null").c_str()), 0) << check;

    // The scheme with a beam line drawn past the frame's right edge, before the end of the
    // entities.
    const auto scheme = std::find_if(sheets.begin(), sheets.end(),
                                     [](const auto& s) { return s.second.first == 3; });
    ASSERT_NE(scheme, sheets.end());
    std::ifstream in(scheme->second.second, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const size_t end = bytes.rfind("ENDSEC");
    ASSERT_NE(end, std::string::npos);
    const size_t at = bytes.rfind(" 0\r\n", end);
    ASSERT_NE(at, std::string::npos);
    bytes.insert(at,
                 " 0\r\nLINE\r\n 8\r\nBeton\r\n 10\r\n100.0\r\n 20\r\n100.0\r\n"
                 " 11\r\n400.0\r\n 21\r\n100.0\r\n");
    const fs::path outside = fs::path(out_) / "outside.DXF";
    std::ofstream(outside, std::ios::binary) << bytes;

    const struct {
        const char* what;
        std::function<void(decltype(sheets)&)> change;
        const char* error;
    } cases[] = {
        {"a line outside the frame",
         [&](auto& s) { (s.begin() + (scheme - sheets.begin()))->second.second = outside; },
         "LINE '' of layer Beton lies outside the frame"},
        {"a sheet missing", [](auto& s) { s.erase(s.begin() + 4); }, "which the set lacks"},
        {"a sheet twice", [](auto& s) { s.push_back(s[3]); }, "without a gap or a repeat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto changed = sheets;
        c.change(changed);
        const std::string report = RunSetCheck(changed, &status);
        EXPECT_NE(status, 0) << report;
        EXPECT_NE(report.find(c.error), std::string::npos) << report;
    }
}

// Every sheet of both sets of both samples and of the fixture floor, on A4 and on A3, as the
// three sheet checks read them in one run (tests/e2e/check_sets.py): each sheet whole, with its
// frame, title block and number, and each set as a set (sheet_set_check.py); every text legible
// where it stands: no text of a sheet's drawing over another, no two values run together, no
// line through a text, no cut mark on a chain or in a bubble or by a section's title, none
// across the frame or into the title block (sheet_legibility.py); and the steel of each floor's
// two sets as the engineer who orders it reads them (steel_check.py): every product sheet weighs
// the sum of its rows, every bill totals its specification, the summary bills equal what they
// list, the sheet list names its sheets as they are titled and the notes are those the content
// calls for. What they find that is not mended yet is listed as open faults.
TEST_F(ExamplesTest, EverySheetOfBothSetsReadsLegiblyOnA4AndA3) {
    RegisterDocumentGenerators();
    // ZEM_KEEP_SHEETS names a folder that keeps the sheets (to compare two builds' sheets byte
    // for byte).
    const char* keep = std::getenv("ZEM_KEEP_SHEETS");
    const fs::path folder = keep && *keep ? fs::path(keep) : fs::path(out_) / "legibility";
    std::vector<CheckedFloor> floors;
    const auto write = [&](const std::string& name, bool margin) {
        for (int format : {1, 2})
            floors.push_back({name + (format == 2 ? " A3" : " A4"), margin,
                              WriteBothSets(name, format, folder, w_.mainDlg)});
    };
    for (const SampleFloor& floor : SampleFloors()) {
        SCOPED_TRACE(floor.file);
        const fs::path copy = fs::path(in_) / (floor.file + ".PPR");
        fs::copy_file(ExamplesFolder() / copy.filename(), copy);
        ui_.fileChoices.push_back(copy.string());
        MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
        ASSERT_EQ(gProjectOpen, 1);
        TestRunUi run;
        StartDesign(run);
        write(floor.file, false);
        if (&floor == &FullSample()) {
            // Once more with the beams standing on the slab and the margin columns.
            gBeamUp = 1;
            gDopShtamp = 1;
            write(floor.file + "_beamup", true);
            gBeamUp = 0;
            gDopShtamp = 0;
        }
        MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
        ui_.boxes.clear();
    }
    // The fixture floor with welded meshes, and with separate bars (its small hole carries the
    // longer note of a bar floor).
    for (const bool bars : {false, true}) {
        FloorOptions options;
        options.slabBars = bars;
        const DesignedFloor fixture = MakeDesignedFloor("zem_legible_floor", options);
        ASSERT_TRUE(fixture.ok);
        write(bars ? "fixture_floor_bars" : "fixture_floor", false);
        EndDesignedFloor(fixture);
    }
    ASSERT_EQ(floors.size(), (SampleFloors().size() + 3) * 2);
    for (const CheckedFloor& floor : floors) {
        ASSERT_EQ(floor.sets.size(), 2u) << floor.name;
        for (const SheetSet& set : floor.sets) EXPECT_FALSE(set.sheets.empty()) << set.name;
    }
    // The sheets, a line each as the check takes them, kept beside them (check_sets.py
    // @sheets.txt checks them again).
    int status = 0;
    const std::string report = RunSetChecks(floors, folder / "sheets.txt", false, &status);
    EXPECT_EQ(status, 0) << report;
}

// Every page of the document tree of both sets of both samples, on A4 and A3, painted on the
// screen page of a display of 1280 x 1024 (the recording device, its texts measured as the
// screen's drawing face sets them): no text over another, no two values run together, no line
// through a text, none across the frame or into the title block, but the open faults of the
// device road (tests/e2e/open_sheet_faults.txt, check "screen").
TEST_F(ExamplesTest, EveryPageOfBothSetsReadsLegiblyOnTheScreen) {
    RegisterDocumentGenerators();
    std::vector<FoundFault> found;
    std::set<std::string> sets;
    int pages = 0;
    for (const SampleFloor& floor : SampleFloors()) {
        const fs::path copy = fs::path(in_) / (floor.file + ".PPR");
        fs::copy_file(ExamplesFolder() / copy.filename(), copy);
        ui_.fileChoices.push_back(copy.string());
        MainDlgProjectCommand(w_.mainDlg, kCmdOpen, 0);
        ASSERT_EQ(gProjectOpen, 1);
        TestRunUi run;
        StartDesign(run);
        for (int format : {1, 2})
            pages += ScreenFaults(floor.file, format, w_.mainDlg, &found, &sets);
        MainDlgProjectCommand(w_.mainDlg, kCmdClose, 0);
        ui_.boxes.clear();
    }
    EXPECT_GT(pages, 100);
    const OpenFaultsResult held = HoldAgainstOpenFaults("screen", sets, found);
    std::string report;
    for (const std::string& f : held.unlisted) report += f + "\n";
    EXPECT_TRUE(held.unlisted.empty()) << held.unlisted.size() << " faults\n" << report;
    report.clear();
    for (const std::string& f : held.mended) report += f + "\n";
    EXPECT_TRUE(held.mended.empty())
        << held.mended.size() << " open faults no longer occur (make the list again)\n"
        << report;
}
