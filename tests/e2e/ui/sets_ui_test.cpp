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
#include <unistd.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "core/ui/top_windows.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/doc_tree.h"
#include "output/ui/drawings_window.h"
#include "output/ui/output_dialogs.h"
#include "records/project_file.h"
#include "tests/e2e/sample_floors.h"
#include "tests/e2e/ui/road_ui_fixture.h"
#include "tests/e2e/ui/sets_output.h"
#include "tests/support/shell_command.h"
#include "tests/support/text_boxes.h"
#include "tests/support/tree_folders.h"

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

    // The sheets of a set copied aside (the next set's output clears the folder's DXF files).
    WrittenSet KeepSheets(const WrittenSet& set) {
        WrittenSet kept = set;
        const fs::path folder = Results().parent_path() / "kept";
        fs::create_directories(folder);
        for (WrittenSheet& s : kept.sheets) {
            const fs::path copy = folder / fs::path(s.file).filename();
            fs::copy_file(s.file, copy, fs::copy_options::overwrite_existing);
            s.file = copy.string();
        }
        return kept;
    }

    // The steel of both sets as the engineer who orders it reads them (tests/e2e/steel_check.py):
    // masses, bills, specifications, the sheet list's names and the general notes agree.
    void CheckSteel(const WrittenSet& kzh, const WrittenSet& kzhi) {
        std::string command = PythonScriptCommand("tests/e2e/steel_check.py");
        for (const WrittenSet* set : {&kzh, &kzhi}) {
            if (set == &kzhi) command += " --products";
            for (const WrittenSheet& s : set->sheets)
                command += " " + std::to_string(s.number) + ":" + std::to_string(s.row) + ":" +
                           ShellQuoted(s.file);
        }
        int status = 0;
        const std::string report = RunCommand(command + " 2>&1", &status);
        EXPECT_EQ(status, 0) << report;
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
        std::string command = PythonScriptCommand("tests/tools/dxf_check.py");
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
        // The sheets go out in the order of their numbers; the checker finds page k of the PDF
        // to be the k-th of them, on paper of its size and orientation.
        for (size_t i = 0; i < set.sheets.size(); ++i)
            EXPECT_EQ(set.sheets[i].number, set.first + static_cast<int>(i)) << "sheet " << i;
        std::vector<WrittenSheet> byNumber = set.sheets;
        std::stable_sort(
            byNumber.begin(), byNumber.end(),
            [](const WrittenSheet& a, const WrittenSheet& b) { return a.number < b.number; });
        command = PythonScriptCommand("tests/e2e/sheet_set_check.py") +
                  (set.productSet ? " --products" : "") +
                  (GetParam().dopShtamp ? " --margin" : "") + " --pdf " + ShellQuoted(set.pdf);
        for (const WrittenSheet& s : byNumber)
            command += " " + std::to_string(s.number) + ":" + std::to_string(s.row) + ":" +
                       ShellQuoted(s.file);
        const std::string sheets = RunCommand(command + " 2>&1", &status);
        EXPECT_EQ(status, 0) << sheets;
        // Every text legible where it stands (tests/e2e/sheet_legibility.py; this is one set of
        // those its accepted list was made from). The sets of this road, with the team's names
        // in the title blocks and the sections of the cuts on the formwork plan, have their own
        // names in the list of open faults.
        command = PythonScriptCommand("tests/e2e/sheet_legibility.py") + " --partial " +
                  (GetParam().dopShtamp ? "--margin " : "") + WriteOpenFaultsOption() + " " +
                  (set.productSet ? "--products " : "--working ") +
                  ShellQuoted("ui/" + RunTag() + (set.productSet ? " KZHI" : " KZH"));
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

    // The set out whole from the open drawings window; its old DXF files removed first. The
    // window shows its own sheet afterwards, alone, as before.
    WrittenSet OutputSet(bool productSet) {
        for (const auto& e : fs::directory_iterator(Results().parent_path()))
            if (e.path().extension() == ".DXF") fs::remove(e.path());
        const fs::path pdf =
            Results().parent_path() / (RunTag() + (productSet ? "_KGI.pdf" : "_KG.pdf"));
        const wxImage before = ShownPicture();
        WrittenSet set = OutputWholeSet(productSet, pdf.string(), ui_);
        ExpectShownPicture(before, "after the whole set's DXF and print");
        return set;
    }

    // The picture of the shown sheet as the window painted it last, after a repaint.
    wxImage ShownPicture() {
        Pump(5, 20);
        const wxBitmap& picture = DrawingsWnd()->SheetPicture();
        EXPECT_TRUE(picture.IsOk());
        return picture.IsOk() ? picture.ConvertToImage() : wxImage();
    }
    void ExpectShownPicture(const wxImage& before, const std::string& when) {
        const wxImage after = ShownPicture();
        ASSERT_TRUE(before.IsOk() && after.IsOk()) << when;
        ASSERT_EQ(before.GetSize(), after.GetSize()) << when;
        const size_t bytes = static_cast<size_t>(before.GetWidth()) * before.GetHeight() * 3;
        EXPECT_EQ(std::memcmp(before.GetData(), after.GetData(), bytes), 0)
            << "the window shows another page " << when;
    }

    // "Все документы" into DXF over the set just written: one question, and "no" changes no
    // file; then an export that its folder refuses (a folder stands in place of a sheet's file):
    // its message, and the window shows its own sheet alone as before.
    void RepeatAndRefuseDxfBatch(const WrittenSet& set) {
        std::map<std::string, std::pair<fs::file_time_type, std::uintmax_t>> files;
        for (const WrittenSheet& s : set.sheets)
            files[s.file] = {fs::last_write_time(s.file), fs::file_size(s.file)};
        const wxImage before = ShownPicture();
        ui_.boxes.clear();
        ui_.answers.push_back(IDNO);
        ChooseAllDocuments(124, false);
        ASSERT_EQ(ui_.boxes.size(), 1u);
        EXPECT_EQ(ui_.boxes[0].buttons, BoxButtons::YesNoNoFirst);  // "Нет" for Enter
        EXPECT_NE(Cp1251ToUtf8(ui_.boxes[0].text).find("Заменить"), std::string::npos);
        for (const auto& [file, stamp] : files) {
            EXPECT_EQ(fs::last_write_time(file), stamp.first) << file;
            EXPECT_EQ(fs::file_size(file), stamp.second) << file;
        }
        ExpectShownPicture(before, "after the answer \"no\"");
        // The folder refuses the fourth sheet's file.
        const std::string refused = set.sheets.at(3).file;
        const std::string kept = refused + ".kept";
        fs::rename(refused, kept);
        fs::create_directory(refused);
        ui_.boxes.clear();
        ui_.answers.push_back(IDYES);
        ChooseAllDocuments(124, false);
        ASSERT_EQ(ui_.boxes.size(), 2u);
        EXPECT_NE(ui_.boxes[1].text.find(Utf8ToCp1251(refused)), std::string::npos)
            << Cp1251ToUtf8(ui_.boxes[1].text);
        EXPECT_NE(
            Cp1251ToUtf8(ui_.boxes[1].text).find("не записан: на месте файла находится папка."),
            std::string::npos)
            << Cp1251ToUtf8(ui_.boxes[1].text);
        ExpectShownPicture(before, "after a refused export");
        fs::remove(refused);
        fs::rename(kept, refused);
        ui_.boxes.clear();
    }
};

TEST_P(SetsUiTest, OpenDesignAndWriteBothSetsWholeAsDxfAndPdf) {
    const fs::path sample = SourceFolder() / "examples" / (Name() + ".PPR");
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
    RepeatAndRefuseDxfBatch(kzh);
    ChooseMenu(DrawingsWnd(), 128);
    ASSERT_TRUE(WaitFor([] { return DrawingsWnd() == nullptr; }));
    CheckSet(kzh);
    const WrittenSet keptKzh = KeepSheets(kzh);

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

    CheckSteel(keptKzh, kzhi);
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

// The sheets of both sets on the screens users have, 1366 x 768 and 1920 x 1080, under the window
// manager: each size is a virtual display of its own, in which this program runs the test again
// (ZEM_SETS_SCREEN names the size there). A portrait and a landscape sheet of each set keep their
// orientation and proportions whatever the shape of the window; screenshot_<size>_*.png are the
// pictures for a person to look at.
class SetsScreenTest : public SetsUiTest {
protected:
    // The sample opened from the main menu and designed, as in the road above.
    void OpenAndDesign() {
        const fs::path sample = SourceFolder() / "examples" / (Name() + ".PPR");
        fs::copy_file(sample, fs::path(in_) / sample.filename());
        ASSERT_EQ(StartUp(), std::nullopt);
        Pump();
        ASSERT_NE(gMainDlg, nullptr);
        ui_.fileChoices.push_back(in_ + "/" + Name() + ".PPR");
        ChooseMenu(gMainDlg, kCmdOpen);
        ASSERT_EQ(gProjectOpen, 1);
        Click(gMainDlg, kCmdDesign);
        ASSERT_TRUE(fs::exists(Results()));
        ui_.boxes.clear();
    }

    // Shows tree line `text` (under `under` when given) and checks the sheet the window painted:
    // in its own orientation, the frame in the sheet's proportions, whole inside the window and
    // as large as the window allows in one of its directions.
    void ExpectSheetShape(const char* text, const char* under, bool portrait,
                          const std::string& picture) {
        SCOPED_TRACE(text);
        PSheetWnd* w = DrawingsWnd();
        const int item = FindItem(text, under ? FindItem(under) : 0);
        ASSERT_GT(item, 0);
        ASSERT_TRUE(w->Tree()->SelectItem(item));
        Pump(5, 20);
        w->Raise();
        Pump(5, 20);
        Screenshot("screen_" + std::string(std::getenv("ZEM_SETS_SCREEN")) + "_" + picture);
        EXPECT_EQ(gDoc.portrait, portrait ? 1 : 0);
        const int format = gKzhiMode ? gFormatK : gFormat;
        const double shortMm = format == 2 ? 297 : 210, longMm = format == 2 ? 420 : 297;
        const double sheetW = portrait ? shortMm : longMm, sheetH = portrait ? longMm : shortMm;
        // A4 portrait and A3 landscape are bound on the left (20 mm there, 5 mm elsewhere).
        const bool left = portrait == (format != 2);
        const double frameW = sheetW - (left ? 25 : 10), frameH = sheetH - (left ? 10 : 25);
        const RECT& f = gDraw.page;  // the frame of the sheet painted last
        const double w_ = f.right - f.left, h = f.bottom - f.top;
        ASSERT_GT(h, 0);
        EXPECT_NEAR(w_ / h, frameW / frameH, 0.02 * frameW / frameH)
            << f.left << " " << f.top << " " << f.right << " " << f.bottom;
        const wxSize client = w->Canvas()->GetClientSize();
        EXPECT_GE(f.left, 0);
        EXPECT_GE(f.top, 0);
        EXPECT_LE(f.right, client.x);
        EXPECT_LE(f.bottom, client.y);
        const double mm = gDraw.unitsPerMm;
        EXPECT_GT(std::max(sheetW * mm / client.x, sheetH * mm / client.y), 0.9)
            << "the sheet " << sheetW * mm << " x " << sheetH * mm << " in " << client.x << " x "
            << client.y;
    }
};

TEST_P(SetsScreenTest, ASheetKeepsItsShapeOnCommonScreens) {
    const char* screen = std::getenv("ZEM_SETS_SCREEN");
    if (!screen) {
        // Here: run the test in a display of each size.
        char self[4096] = {};
        ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
        for (const char* size : {"1366x768", "1920x1080"}) {
            SCOPED_TRACE(size);
            int status = 0;
            const std::string report =
                RunCommand("ZEM_SETS_SCREEN=" + std::string(size) + " xvfb-run -a -s '-screen 0 " +
                               size + "x24' " + ShellQuoted(self) +
                               " --gtest_filter=" + ShellQuoted(filter) + " 2>&1",
                           &status);
            EXPECT_EQ(status, 0) << report;
            EXPECT_NE(report.find("[  PASSED  ] 1 test"), std::string::npos) << report;
        }
        return;
    }
    // There: the display is of the size named.
    const wxRect area = wxDisplay(0u).GetGeometry();
    EXPECT_EQ(std::to_string(area.width) + "x" + std::to_string(area.height), screen);
    OpenAndDesign();
    // The working drawings on A4: the notes upright, a beam sheet and the scheme lying.
    ASSERT_TRUE(OpenDrawingsFromMainWindow(3012));
    ExpectSheetShape("Пояснительная записка", nullptr, true, "kzh_notes");
    ExpectSheetShape("Лист 1", "Балка Бм1", false, "kzh_beam");
    ExpectSheetShape("Конструктивная схема", nullptr, false, "kzh_scheme");
    ChooseMenu(DrawingsWnd(), 128);
    ASSERT_TRUE(WaitFor([] { return DrawingsWnd() == nullptr; }));
    // The product set: a cage sheet upright on A4, a sheet of cages lying on A3.
    const std::int32_t format = gFormatK;
    for (const int f : {1, 2}) {
        gFormatK = f;
        ASSERT_TRUE(OpenDrawingsFromMainWindow(3013));
        // On A4 a sheet a cage; on A3 the cages share sheets.
        if (f == 1) {
            ExpectSheetShape("Каркас КР1", nullptr, true, "kzhi_cage_a4");
        } else {
            ExpectSheetShape("Лист 1", "Каркасы", false, "kzhi_cages_a3");
        }
        ChooseMenu(DrawingsWnd(), 128);
        ASSERT_TRUE(WaitFor([] { return DrawingsWnd() == nullptr; }));
    }
    gFormatK = format;
}

INSTANTIATE_TEST_SUITE_P(Screens, SetsScreenTest,
                         testing::Values(SetsRun{"office_meshes", 1, false, false, false}),
                         [](const testing::TestParamInfo<SetsRun>& info) {
                             return RunName(info.param);
                         });

}  // namespace
