// Both drawing sets of each sample project of examples/, end to end through the real windows
// under a virtual display: the program starts, the project is opened from the main menu, its
// input sheet shows the scheme, the main window's button designs it, "Чертежи КЖ" and
// "Чертежи КЖИ" open the drawings window, and each set goes out whole from the window's menus:
// as DXF, one file per sheet, and printed into a PDF file. The sheets are checked as a set (see
// tests/e2e/sheet_set_check.py): each reads back clean with its Cyrillic texts, has its frame and
// title block with its own number, the numbers run from the set's first sheet without a gap or a
// repeat, every document of the register has its sheets, nothing lies outside the sheet's frame,
// and the PDF has a page per sheet holding the sheet's title. Screenshots for a person to look
// at are the sample_*.png pictures of the window tests.
#include <wx/treectrl.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "core/title_texts.h"
#include "core/ui/top_windows.h"
#include "output/doc_state.h"
#include "output/doc_tree.h"
#include "output/ui/drawings_window.h"
#include "records/project_file.h"
#include "tests/e2e/sample_floors.h"
#include "tests/e2e/ui/road_ui_fixture.h"
#include "tests/e2e/ui/sets_output.h"
#include "tests/support/shell_command.h"

namespace {

// The engineers' names in the title blocks, as the title-block settings dialogs store them.
constexpr const char* kDesigner = "Петров";

void FillTitleBlockSettings() {
    for (int form : {3, 4}) {
        const ShtampForm* f = FindShtampForm(form);
        ASSERT_NE(f, nullptr);
        std::vector<std::string> edits = LoadShtampSettingsDialog(*f);
        ASSERT_GE(edits.size(), 54u);
        const char* head[6] = {"Изм.", "Кол.уч", "Лист", "№ док.", "Подп.", "Дата"};
        for (int i = 0; i < 6; ++i) edits[24 + i] = Cp(head[i]);
        // Rows of four cells from Text31: the role, the name, the signature, the date.
        const std::pair<int, std::pair<const char*, const char*>> rows[] = {
            {0, {"Разраб.", kDesigner}},
            {1, {"Пров.", "Сидоров"}},
            {4, {"Н.контр.", "Орлова"}},
            {5, {"Утв.", "Кузнецов"}}};
        for (const auto& [r, who] : rows) {
            edits[30 + 4 * r] = Cp(who.first);
            edits[31 + 4 * r] = Cp(who.second);
            edits[33 + 4 * r] = "12.26";
        }
        StoreShtampDialog(*f, edits, true);
    }
}

// The lines of a checker's report that tell of a fault, with the file each belongs to.
std::string ErrorLines(const std::string& report) {
    std::istringstream lines(report);
    std::string out, file;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("FILE ", 0) == 0) file = line;
        if (line.rfind("ERROR", 0) == 0) out += file + "\n" + line + "\n";
    }
    return out;
}

int FindItem(const std::string& utf8, int from = 0) {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < gTreeItems.size(); ++i)
        if (Cp1251ToUtf8(gTreeItems[i].text) == utf8) return static_cast<int>(i);
    return -1;
}

// One run of the sets test: a sample project, the sheet format of both sets and the two settings
// of the drawings that the default run leaves at 0: the beams standing on the slab ([PARAM]
// BeamUp) and the margin columns of the title blocks ([PARAM] DopShtamp).
struct SetsRun {
    const char* sample;
    int format;  // 1 A4, 2 A3 (Format and Format_K)
    bool beamUp;
    bool dopShtamp;
    // The formwork plan shown before the set goes out, which draws the sections of the cuts
    // into it ("Разрезы на плане").
    bool profilesOnPlan;
};

std::string RunName(const SetsRun& run) {
    std::string name = std::string(run.sample) + (run.format == 2 ? "_A3" : "_A4");
    if (run.beamUp) name += "_BeamUp";
    if (run.dopShtamp) name += "_DopShtamp";
    return name;
}

void PrintTo(const SetsRun& run, std::ostream* out) { *out << RunName(run); }

class SetsUiTest : public RoadUiTest, public testing::WithParamInterface<SetsRun> {
protected:
    void SetUp() override {
        RoadUiTest::SetUp();
        UseToolkitPrinting(true);
    }
    void TearDown() override {
        DestroyDrawingsWindow();
        Pump();
        UseToolkitPrinting(false);
        RoadUiTest::TearDown();
    }

    // The sample project; the run's name for its pictures and PDF files.
    std::string Name() const { return GetParam().sample; }
    std::string RunTag() const { return RunName(GetParam()); }
    const SampleFloor& Floor() const {
        const SampleFloor* floor = FindSampleFloor(Name());
        EXPECT_NE(floor, nullptr) << Name();
        return floor ? *floor : SampleFloors()[0];
    }
    fs::path Results() const { return fs::path(out_) / (Name() + ".F95"); }

    // The run's settings in the settings file, read at start-up.
    void WriteRunSettings() {
        const SetsRun& run = GetParam();
        const std::string format = std::to_string(run.format);
        ProfileWriteString("PARAM", "Format", format.c_str(), ini_);
        ProfileWriteString("PARAM", "Format_K", format.c_str(), ini_);
        ProfileWriteString("PARAM", "BeamUp", run.beamUp ? "1" : "0", ini_);
        ProfileWriteString("PARAM", "DopShtamp", run.dopShtamp ? "1" : "0", ini_);
    }

    // The formwork plan on the screen, with the sections of the cuts laid into it.
    void ShowProfilesOnPlan() {
        ShowAndPicture(FindItem("Опалубочный план"), "formwork");
        EXPECT_EQ(gDoc.formwork, 1);
        EXPECT_EQ(gDoc.razrezOnPlan, 1);
    }

    // A sheet that says "не построено" is a document the set lacks: the set fails.
    static void ExpectEverySheetBuilt(const std::set<int>& notBuilt, const std::string& report) {
        for (int n : notBuilt) ADD_FAILURE() << "sheet " << n << " is not built\n" << report;
    }

    // Shows tree line `index` of the drawings window and takes its picture.
    void ShowAndPicture(int index, const std::string& picture) {
        PSheetWnd* w = DrawingsWnd();
        ASSERT_GT(index, 0) << picture;
        ASSERT_TRUE(w->Tree()->SelectItem(index)) << picture;
        Pump(5, 20);
        w->Tree()->Raise();
        Screenshot("sample_" + RunTag() + "_" + picture);
    }

    // The checks of one set written whole.
    void CheckSet(const WrittenSet& set) {
        SCOPED_TRACE(set.productSet ? "КЖИ" : "КЖ");
        ASSERT_GT(set.total, 0);
        ASSERT_FALSE(set.sheets.empty());
        // One DXF file per sheet of the register, and no other.
        std::set<int> numbers;
        for (const WrittenSheet& s : set.sheets) {
            EXPECT_TRUE(numbers.insert(s.number).second) << "sheet " << s.number << " twice";
        }
        std::set<int> expected;
        for (int n = set.first; n < set.first + set.total; ++n) expected.insert(n);
        EXPECT_EQ(numbers, expected);
        std::set<std::string> written;
        const std::string mark = set.productSet ? "KGI_" : "KG_";
        for (const auto& e : fs::directory_iterator(Results().parent_path())) {
            const std::string name = e.path().filename().string();
            if (e.path().extension() == ".DXF" && name.find(mark) != std::string::npos)
                written.insert(e.path().string());
        }
        std::set<std::string> files;
        for (const WrittenSheet& s : set.sheets) files.insert(s.file);
        EXPECT_EQ(written, files);

        // Every file through the DXF checker, in one run.
        std::string command =
            "/usr/bin/python3 " + std::string(ZEM_SOURCE_DIR) + "/tests/tools/dxf_check.py";
        // The names of the title block's settings stand on the main title blocks (form 3 of the
        // first sheet, form 4 of the product sheets).
        int row = -1;
        for (const WrittenSheet& s : set.sheets) {
            command += " " + ShellQuoted(s.file);
            const bool first = set.productSet ? s.row != row : row == -1;
            if (first) command += " --text " + ShellQuoted(kDesigner);
            row = s.row;
        }
        int status = 0;
        const std::string report = RunCommand(command + " 2>&1", &status);
        EXPECT_EQ(status, 0) << ErrorLines(report);
        EXPECT_NE(report.rfind("\nOK\n"), std::string::npos);

        // The sheets as a set: frame, title block and its number, extents, Cyrillic texts.
        command = "/usr/bin/python3 " + std::string(ZEM_SOURCE_DIR) +
                  "/tests/e2e/sheet_set_check.py" + (set.productSet ? " --products" : "") +
                  (GetParam().dopShtamp ? " --margin" : "");
        for (const WrittenSheet& s : set.sheets)
            command += " " + std::to_string(s.number) + ":" + std::to_string(s.row) + ":" +
                       ShellQuoted(s.file);
        const std::string sheets = RunCommand(command + " 2>&1", &status);
        EXPECT_EQ(status, 0) << sheets;
        // Every text legible where it stands (tests/e2e/sheet_legibility.py; this is one set of
        // those its accepted list was made from).
        command = "/usr/bin/python3 " + std::string(ZEM_SOURCE_DIR) +
                  "/tests/e2e/sheet_legibility.py --partial " +
                  (GetParam().dopShtamp ? "--margin " : "") +
                  (set.productSet ? "--products " : "--working ") +
                  ShellQuoted(Name() + (GetParam().beamUp ? "_beamup" : "") +
                              (GetParam().format == 2 ? " A3" : " A4") +
                              (set.productSet ? " KZHI" : " KZH"));
        for (const WrittenSheet& s : set.sheets)
            command += " " + std::to_string(s.number) + ":" + std::to_string(s.row) + ":" +
                       ShellQuoted(s.file);
        const std::string legible = RunCommand(command + " 2>&1", &status);
        EXPECT_EQ(status, 0) << legible;
        // TITLE <number> <title>: the sheet's title as its title block names it; NOTBUILT
        // <number>: a sheet of a document not built yet, which says so instead.
        std::map<int, std::string> titles;
        std::set<int> notBuilt;
        std::istringstream lines(sheets);
        for (std::string line; std::getline(lines, line);) {
            int n = 0;
            char title[512] = {};
            if (std::sscanf(line.c_str(), "TITLE %d %511[^\n]", &n, title) == 2) titles[n] = title;
            if (std::sscanf(line.c_str(), "NOTBUILT %d", &n) == 1) notBuilt.insert(n);
        }
        for (int n : numbers)
            EXPECT_TRUE(titles.count(n) || notBuilt.count(n)) << "sheet " << n << "\n" << sheets;
        ExpectEverySheetBuilt(notBuilt, sheets);

        // The PDF: a page per sheet, each holding its sheet's title.
        const std::string info = RunCommand("pdfinfo " + ShellQuoted(set.pdf) + " 2>&1");
        const size_t at = info.find("Pages:");
        ASSERT_NE(at, std::string::npos) << info;
        EXPECT_EQ(std::atoi(info.c_str() + at + 6), static_cast<int>(set.sheets.size()));
        for (size_t i = 0; i < set.sheets.size(); ++i) {
            const int number = set.sheets[i].number;
            const std::string page = std::to_string(i + 1);
            std::string text = RunCommand("pdftotext -f " + page + " -l " + page + " " +
                                          ShellQuoted(set.pdf) + " - 2>/dev/null");
            for (char& c : text)
                if (c == '\n' || c == '\r') c = ' ';
            if (notBuilt.count(number)) {
                EXPECT_NE(text.find("не построено"), std::string::npos) << "page " << page;
            }
            const auto title = titles.find(number);
            if (title == titles.end()) continue;
            // The words of the title, whatever the line breaks between them.
            std::istringstream words(title->second);
            for (std::string word; words >> word;) {
                EXPECT_NE(text.find(word), std::string::npos)
                    << "page " << page << " (sheet " << number << ") lacks \"" << word
                    << "\" of its title \"" << title->second << "\"";
            }
        }
    }

    // The set out whole from the open drawings window; its old DXF files removed first.
    WrittenSet OutputSet(bool productSet) {
        for (const auto& e : fs::directory_iterator(Results().parent_path()))
            if (e.path().extension() == ".DXF") fs::remove(e.path());
        const fs::path pdf =
            Results().parent_path() / (RunTag() + (productSet ? "_KGI.pdf" : "_KG.pdf"));
        return OutputWholeSet(productSet, pdf.string(), ui_);
    }
};

TEST_P(SetsUiTest, OpenDesignAndWriteBothSetsWholeAsDxfAndPdf) {
    const fs::path sample = fs::path(ZEM_SOURCE_DIR) / "examples" / (Name() + ".PPR");
    ASSERT_TRUE(fs::exists(sample));
    fs::copy_file(sample, fs::path(in_) / sample.filename());
    WriteRunSettings();
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    ASSERT_NE(gMainDlg, nullptr);

    // "Открыть проект...": the sample opens without a box, its cut sections with it.
    ui_.fileChoices.push_back(in_ + "/" + Name() + ".PPR");
    ChooseMenu(gMainDlg, kCmdOpen);
    ASSERT_EQ(gProjectOpen, 1);
    EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);
    EXPECT_EQ(gRazrezTotal, static_cast<int>(Floor().cutsAtY.size() + Floor().cutsAtX.size()));
    gMainDlg->Raise();
    Screenshot("sample_" + RunTag() + "_main");

    // The input sheet on the beam page with the scheme under it.
    bool looked = false;
    SheetWatch watch([&](SheetFrame* sheet) {
        EXPECT_EQ(gInput.head.nodeCount, 28);
        Show(sheet, 3);
        ASSERT_NE(gShemWnd, nullptr);
        wxWindow* scheme = AsWindow(gShemWnd);
        sheet->Move(0, 0);
        scheme->Move(0, sheet->GetSize().y + 4);
        scheme->SetSize(wxSize(760, 1024 - sheet->GetSize().y - 8));
        Pump(5, 20);
        Screenshot("sample_" + RunTag() + "_sheet_scheme");
        looked = true;
        sheet->PressCancel();
    });
    Click(gMainDlg, kMenuInputSheet);
    ASSERT_TRUE(WaitFor([&] { return looked && GetInputSheet() == nullptr; }));
    ASSERT_TRUE(WaitFor([&] { return gMainDlg->IsShown(); }));

    // "Конструирование" from the main window: no message.
    ui_.boxes.clear();
    Click(gMainDlg, kCmdDesign);
    ASSERT_FALSE(ui_.boxes.empty());
    EXPECT_EQ(ui_.boxes.back().text, Cp(" КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО."))
        << Cp1251ToUtf8(ui_.boxes.back().text);
    const fs::path messages = fs::path(out_) / (Name() + ".P95");
    EXPECT_FALSE(fs::exists(messages)) << [&] {
        const std::vector<std::uint8_t> bytes = FileBytes(messages);
        return Cp1251ToUtf8(std::string(bytes.begin(), bytes.end()));
    }();
    ASSERT_TRUE(fs::exists(Results()));
    ui_.boxes.clear();

    // The title-block settings ("Настройки", the title-block dialogs): the team's names.
    FillTitleBlockSettings();

    // "Чертежи КЖ": a plan and a beam sheet on the screen, then the whole set out.
    ASSERT_TRUE(OpenDrawingsFromMainWindow(3012));
    ASSERT_NE(DrawingsWnd()->Tree(), nullptr);
    ShowAndPicture(FindItem("Конструктивная схема"), "scheme");
    ShowAndPicture(FindItem("Раскладка нижних сеток"), "bottom_layout");
    ShowAndPicture(FindItem("Лист 1", FindItem("Балка Бм1")), "beam_sheet");
    if (GetParam().profilesOnPlan) ShowProfilesOnPlan();
    const WrittenSet kzh = OutputSet(false);
    ChooseMenu(DrawingsWnd(), 128);
    ASSERT_TRUE(WaitFor([] { return DrawingsWnd() == nullptr; }));
    CheckSet(kzh);

    // "Чертежи КЖИ": a cage sheet, then the whole set out.
    ASSERT_TRUE(OpenDrawingsFromMainWindow(3013));
    ASSERT_NE(DrawingsWnd()->Tree(), nullptr);
    // On A3 a sheet holds up to three cages.
    const int cage = FindItem("Каркас КР1");
    ShowAndPicture(cage > 0 ? cage : FindItem("Лист 1", FindItem("Каркасы плоские")), "cage_sheet");
    const WrittenSet kzhi = OutputSet(true);
    ChooseMenu(DrawingsWnd(), 128);
    ASSERT_TRUE(WaitFor([] { return DrawingsWnd() == nullptr; }));
    CheckSet(kzhi);
}

INSTANTIATE_TEST_SUITE_P(Samples, SetsUiTest,
                         testing::Values(SetsRun{"office_meshes", 1, false, false, false},
                                         SetsRun{"office_bars", 1, false, false, false},
                                         SetsRun{"office_stirrups", 1, false, false, true}),
                         [](const testing::TestParamInfo<SetsRun>& info) {
                             return RunName(info.param);
                         });

// The standing beams and the margin columns on both sheet formats, on the sample that draws
// every kind of element.
INSTANTIATE_TEST_SUITE_P(Settings, SetsUiTest,
                         testing::Values(SetsRun{"office_stirrups", 1, true, true, true},
                                         SetsRun{"office_stirrups", 2, true, true, true}),
                         [](const testing::TestParamInfo<SetsRun>& info) {
                             return RunName(info.param);
                         });

}  // namespace
