// The bodies of the fuzz targets over the program's readers of outside files.
#include "tests/fuzz/fuzz_targets.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <unordered_map>

#include "app/commands.h"
#include "app/layer_hooks.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/units.h"
#include "design/design_run.h"
#include "design/products.h"
#include "design/slab_holes.h"
#include "graphics/dxf_file.h"
#include "input/pages/sheet_state.h"
#include "input/scheme/scheme_state.h"
#include "input/scheme/shem_colors.h"
#include "input/scheme/shem_draw.h"
#include "input/scheme/shem_view.h"
#include "input/working_arrays.h"
#include "output/beam_tallies.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "output/print_job.h"
#include "output/sheet_output.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/testing/recording_dc.h"
#include "platform/testing/scripted_ui.h"
#include "records/beam_records.h"
#include "records/column_records.h"
#include "records/project.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "records/slab_records.h"

namespace {

namespace fs = std::filesystem;

// A run interface that shows nothing: the design run's boxes go to the outcome.
class QuietRunUi : public RunUi {
public:
    explicit QuietRunUi(std::vector<std::string>& boxes) : boxes_(boxes) {}
    std::string Caption() override { return caption_; }
    void SetCaption(const std::string& c) override { caption_ = c; }
    void PlaceProgress() override {}
    void ShowProgress(bool) override {}
    void SetProgress(int) override {}
    void BeginBusy() override {}
    void EndBusy() override {}
    void Box(const std::string& text, Icon) override { boxes_.push_back(text); }
    void ErrorBox(const std::string& text) override { boxes_.push_back(text); }
    void EnableMessagesButton(bool) override {}
    void CloseDrawings() override {}
    bool MainDialogActive() override { return true; }
    void ShowInputPage(int) override {}

private:
    std::vector<std::string>& boxes_;
    std::string caption_;
};

struct FuzzState {
    std::unique_ptr<ScriptedUi> ui;
    fs::path dir;  // the program's folder, which holds every file the targets write
    PlateM plate{};
};

FuzzState& State() {
    static FuzzState state;
    return state;
}

std::string InDir(const char* name) { return (State().dir / name).string(); }

void WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The boxes shown since the last call.
std::vector<std::string> TakeBoxes() {
    std::vector<std::string> texts;
    const std::string folder = State().dir.string();
    for (const auto& box : State().ui->boxes) {
        std::string text = box.text;
        for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) {
            text.replace(at, folder.size(), "<folder>");
        }
        texts.push_back(text);
    }
    State().ui->boxes.clear();
    return texts;
}

void SetResultPath(const char* name) {
    std::snprintf(gResultPath, sizeof gResultPath, "%s", InDir(name).c_str());
}

bool Same(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// Where two documents differ in what the project file keeps and what is built from it; empty
// when they are the same document.
std::string DocumentDifference(const DESIGN& a, const DESIGN& b) {
    // Texts are compared as texts: bytes a file holds after a zero inside a text are no part of
    // it, and no save keeps them.
    auto sameText = [](const char* x, const char* y, std::size_t room) {
        return std::strncmp(x, y, room) == 0;
    };
    if (!sameText(a.text1, b.text1, sizeof a.text1) ||
        !sameText(a.text2, b.text2, sizeof a.text2) ||
        !sameText(a.text3, b.text3, sizeof a.text3) ||
        !sameText(a.text4, b.text4, sizeof a.text4) ||
        !sameText(a.text5, b.text5, sizeof a.text5)) {
        return "the project texts";
    }
    if (a.groupCount != b.groupCount) return "the group count";
    for (int i = 0; i < a.groupCount; ++i) {
        const GROUP& g = a.groups[i];
        const GROUP& h = b.groups[i];
        const std::string at = "group " + std::to_string(i + 1) + ": ";
        if (!sameText(g.name, h.name, sizeof g.name)) return at + "its name";
        INPUTBLOCK first = g.input, second = h.input;
        first.head.tailFlag = second.head.tailFlag = 0;  // the writer sets it on the last group
        if (!Same(&first, &second, sizeof first)) return at + "the input block";
        if (!Same(&g.osi, &h.osi, sizeof g.osi)) return at + "the axes";
        if (g.numberCount != h.numberCount ||
            (g.numberCount > 0 && !Same(g.numbers, h.numbers, g.numberCount * 2u))) {
            return at + "the element numbers";
        }
        if (std::strcmp(g.text ? g.text : "", h.text ? h.text : "") != 0) return at + "its text";
        for (int k = 0; k < std::min<int>(g.input.beamGenCount, kMaxElements); ++k) {
            const BALKAARM& r = g.balkaArm[k];
            const BALKAARM& s = h.balkaArm[k];
            if (!Same(&r, &s, kBalkaArmFileBytes)) return at + "a beam record";
            const int n = std::min<int>(r.nodeCount, kMaxBeamNodes);
            auto sameList = [n](const void* x, const void* y, std::size_t row) {
                if ((x == nullptr) != (y == nullptr)) return false;
                return x == nullptr || Same(x, y, n * row);
            };
            if (n > 0 && !sameList(r.nodeList, s.nodeList, 2)) return at + "a beam's nodes";
            if (n > 0 && r.supportCount > 0 &&
                (!sameList(r.supportList, s.supportList, 2) ||
                 !sameList(r.spans, s.spans, sizeof(PROLET)))) {
                return at + "a beam's supports or spans";
            }
        }
        for (int k = 0; k < std::clamp<int>(g.input.head.columnCount, 0, kMaxElements); ++k) {
            const KOLONARM& r = g.kolonArm[k];
            const KOLONARM& s = h.kolonArm[k];
            if (!Same(&r, &s, kKolonArmFileBytes) ||
                !Same(r.segments, s.segments, std::clamp<int>(r.segmentCount, 0, 5) * 48u)) {
                return at + "a column record";
            }
        }
        const DESINPUT& d = g.desInput;
        const DESINPUT& e = h.desInput;
        if (d.status != e.status || d.msgCount != e.msgCount) {
            return at + "the design input built from it: status " + std::to_string(d.status) +
                   " and " + std::to_string(e.status) + ", messages " + std::to_string(d.msgCount) +
                   " and " + std::to_string(e.msgCount);
        }
        for (int m = 0; m < std::clamp<int>(d.msgCount, 0, kMsgCapacity); ++m) {
            if (d.msgIds[m] != e.msgIds[m] ||
                !sameText(d.msgTexts[m], e.msgTexts[m], kMsgTextSize)) {
                return at + "the design input built from it: message " + std::to_string(m) + " \"" +
                       d.msgTexts[m] + "\" and \"" + e.msgTexts[m] + "\"";
            }
        }
    }
    return "";
}

// The drawings' loading of the results of the open project, for both sets, then the five
// results readers over every element the loaded index blocks name (and one past them).
void ReadEveryResult(std::string& fault) {
    auto expect = [&fault](int status, const char* reader) {
        if (status < 0 || status > 2) fault = std::string(reader) + " gave an unknown status";
    };
    for (int set : {0, 1}) {
        gKzhiMode = set;
        gDrawingsOpen = 0;
        if (OpenDrawings(nullptr) == 0) {
            PrepareDrawingsSet();
            for (int n = 0; n <= gIndBCount; ++n) {
                const int status = LoadBalkaResults(static_cast<std::uint16_t>(n));
                expect(status, "LoadBalkaResults");
                if (status == 0 && (gBeamSpans == nullptr || gBeamSupports == nullptr)) {
                    fault = "LoadBalkaResults read a beam but kept no records";
                }
                FreeBalkaResults();
            }
            std::uint8_t plate[kPlateResSize];
            std::vector<SlabHoleBars> bars;
            for (int n = -1; n <= gIndPCount; ++n) {
                expect(ReadPlitaResult(n, plate), "ReadPlitaResult");
                expect(ReadPlitaHoleBars(n, bars), "ReadPlitaHoleBars");
            }
            expect(ReadHoleBars(bars), "ReadHoleBars");
            for (int n = -1; n <= gIndKCount; ++n) {
                const int status = LoadKolonRes(n);
                expect(status, "LoadKolonRes");
                if ((status == 0) != (gColumnRes != nullptr)) fault = "LoadKolonRes left a record";
            }
        }
        ReleaseDrawingsResults();
    }
    gKzhiMode = 0;
}

// Empties the program's document and working copies.
void ReleaseProject() {
    FreeWorkingArrays();
    FreeBalkaArmLists(gDesign, &gInput, gBalkaArm);
    gDesign.Clear();
    std::memset(&gInput, 0, sizeof gInput);
    std::memset(&gOsi, 0, sizeof gOsi);
    gProjectOpen = 0;
}

// Opens the designed floor of the seed corpus as the program's project, its results file at
// `results`.
bool OpenSeedProject(const char* results) {
    ReleaseProject();
    SetResultPath(results);
    // The program's paths are CP1251; the tree's folder is named as the file system names it.
    const std::string seed =
        Cp1251Path(fs::path(FuzzTreeFolder()) / "corpus" / "project" / "floor.PPR");
    if (gDesign.ReadProject(seed.c_str()) == kProjectRefused || gDesign.GetGroup(1) == nullptr) {
        return false;
    }
    gProjectOpen = 1;
    std::snprintf(gProjectPath, sizeof gProjectPath, "%s", seed.c_str());
    return true;
}

// Prints every page of a job on a recording device of A4 paper at 300 dpi, one device a page, so
// that a job of many sheets holds no more than its largest page.
class RecordingPrinting : public Printing {
public:
    PrintResult Print(const PrintTarget&, PrintPages& pages) override {
        for (int i = 0; i < pages.Count(); ++i) {
            RecordingDc dc;
            dc.SetPrinterPaper(2480, 3507, 2380, 3407, 50, 50);
            if (!DrawPrintPage(pages, i, dc)) return PrintResult::Failed;
        }
        return PrintResult::Printed;
    }
};

// The DXF files of the sheets in the targets' folder: their bytes, and removed when `remove`.
long DxfBytes(bool remove) {
    long total = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(State().dir, ec)) {
        if (e.path().extension() != ".DXF") continue;
        total += static_cast<long>(e.file_size(ec));
        if (remove) fs::remove(e.path(), ec);
    }
    return total;
}

// The first number that two sheets of a batch share, or 0.
int SharedNumber(const std::vector<BatchSheet>& sheets) {
    std::set<int> seen;
    for (const BatchSheet& s : sheets)
        if (!seen.insert(s.number).second) return s.number;
    return 0;
}

// Opens a copy of project `path` in the targets' folder (a design run saves its project, and the
// tree's files stay as they are) as the program's project, unchanged since its design, with its
// results at `results` of the targets' folder.
bool OpenProjectAt(const std::string& path, const char* results) {
    ReleaseProject();
    SetResultPath(results);
    const std::string copy = InDir(fs::path(path).filename().string().c_str());
    std::error_code ec;
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
    if (ec || gDesign.ReadProject(copy.c_str()) == kProjectRefused ||
        gDesign.GetGroup(1) == nullptr)
        return false;
    gProjectOpen = 1;
    gDesign.modified = 0;
    std::snprintf(gProjectPath, sizeof gProjectPath, "%s", copy.c_str());
    return true;
}

// The first element the loaded results store as designed (its own bytes say so, whatever its
// index entry says) that the working drawings leave out: a beam or column without sheets, a
// panel without the bottom layout, top runs without the top layouts. Empty when none is.
std::string LeftOutElement() {
    std::set<int> beams;
    std::vector<BEAMSPAN> spans;
    std::vector<BEAMSUPPORT> supports;
    for (int j = 0; gIndB && j < gIndBCount; ++j) {
        const int number = gIndB[j].number;
        if (!ReadStoredBeamBytes(static_cast<uint16_t>(j), spans, supports)) continue;
        bool designed = false;
        for (const BEAMSPAN& sp : spans) designed = designed || sp.designed != 0;
        if (!designed || !beams.insert(number).second) continue;
        if (gBalkaArm[j].sheetCount == 0) return "beam " + std::to_string(number);
    }
    for (int c = 0; gIndK && c < gIndKCount; ++c) {
        COLUMNRES r;
        if (ReadStoredColumnBytes(c, r) && r.designed == 1 && gKolonArm[c].sheetCount == 0)
            return "column " + std::to_string(gIndK[c].number);
    }
    if (!gPlateM) return "";
    for (int k = 0; k < gIndPCount; ++k) {
        PLATERES r;
        if (!ReadStoredSlabBytes(k, r) || r.designed != 1 || r.number == 0) continue;
        if (gPlateM->bottomSheet == 0 || ReadPlitaResult(k, &r) != 0)
            return "slab " + std::to_string(r.number);
    }
    for (int32_t i = 0; gPlateM->topSheet == 0 && gPltV && i < gPltVCount; ++i) {
        if (gPltV[i].mark1 > 0 || gPltV[i].mark2 > 0) return "the top layouts";
    }
    return "";
}

// The pieces the beam documents give every cage and mesh of the beams that load (their own
// tallies, not the loader's), held against the lists: a product that only loaded beams use is
// printed with their pieces times one multiplier (UnifPer) for all. Returns the first product
// printed otherwise, or empty.
std::string BeamProductMiscount() {
    std::unordered_map<int, BalkaTallies> tallies;
    std::unordered_map<int, int64_t> identical;
    for (int j = 0; gIndB && j < gIndBCount; ++j) {
        const int number = gIndB[j].number;
        if (LoadStoredBalkaResults(static_cast<uint16_t>(j)) != 0 || tallies.count(number))
            continue;
        BuildProductTallies(gBalkaArm[j], gBeamSpans, gBeamSupports, gIndB[j].supportCount,
                            tallies[number]);
        identical[number] = gBeamSpans[0].identicalCount;
    }
    FreeBalkaResults();
    // Pieces of `mark` in the tallies of every beam an element list names, or -1 when the list
    // may leave a beam out or names one whose tallies are not known.
    auto used = [&](const int16_t* elements, int offset, bool cage, int32_t mark) -> int64_t {
        if (elements[kProductElementSlots - 1] != 0) return -1;
        int64_t pieces = 0;
        for (int i = 0; i < kProductElementSlots && elements[i] != 0; ++i) {
            const auto t = tallies.find(elements[i] - offset);
            if (t == tallies.end()) return -1;
            for (const BalkaProduct& p : cage ? t->second.cages : t->second.meshes)
                if (p.mark == mark) pieces += int64_t{p.count} * identical[elements[i] - offset];
        }
        return pieces;
    };
    int64_t multiplier = 0;
    auto holds = [&multiplier](int64_t count, int64_t pieces) {
        if (pieces <= 0) return true;
        if (count % pieces != 0 || count / pieces < 1) return false;
        if (multiplier == 0) multiplier = count / pieces;
        return count / pieces == multiplier;
    };
    for (uint16_t i = 0; i < gKar.Count(); ++i) {
        const Kar& k = gKar[i];
        if (k.kind > 3) continue;
        if (!holds(k.count, used(k.elements, 0, true, k.mark)))
            return "cage " + std::to_string(k.mark);
    }
    for (uint16_t i = 0; i < gNet.Count(); ++i) {
        const Net& n = gNet[i];
        if (n.kind != 0 && n.kind != 3) continue;
        if (!holds(n.count, used(n.elements, 10000, false, n.mark)))
            return "mesh " + std::to_string(n.mark);
    }
    return "";
}

// One set of the drawing road: opened, its sheets listed, written to DXF and printed.
void RunDrawingSet(int set, std::string& fault) {
    gKzhiMode = set;
    gDrawingsOpen = 0;
    if (OpenDrawings(nullptr) != 0) return;
    PrepareDrawingsSet();
    gPrintMode = 3;
    const std::vector<BatchSheet> sheets = set == 0 ? ListKzhSheets() : ListKzhiSheets();
    if (const int shared = SharedNumber(sheets); shared != 0) {
        fault = "two sheets of set " + std::to_string(set) + " have the number " +
                std::to_string(shared);
    }
    DxfBytes(true);
    if (set == 0) {
        OutputKzhSheets(nullptr, nullptr);
    } else {
        OutputKzhiSheets(nullptr, nullptr);
    }
    const long written = DxfBytes(true);
    if (written > kFuzzDxfBound) {
        fault =
            "set " + std::to_string(set) + " wrote " + std::to_string(written) + " bytes of DXF";
    } else {
        RecordingPrinting printing;
        Printing* previous = SetPrinting(&printing);
        PrintTarget target;
        target.pdfPath = InDir("print.pdf");
        if (set == 0) {
            OutputKzhSheets(&target, nullptr);
        } else {
            OutputKzhiSheets(&target, nullptr);
        }
        SetPrinting(previous);
    }
    gPrintMode = 0;
    // What the fuzzer cannot see: a designed element left out of the set without a word, a piece
    // count printed that the beams do not use.
    if (set == 0 && fault.empty()) {
        const std::string left = LeftOutElement();
        if (!left.empty() && State().ui->boxes.empty())
            fault = left + " is stored as designed and left out of the set without a message";
        const std::string miscount = BeamProductMiscount();
        if (!miscount.empty())
            fault = "the " + miscount + " is printed with a count its beams do not use";
    }
    ReleaseDrawingsResults();
}

}  // namespace

std::string FuzzTreeFolder() { return std::string(ZEM_SOURCE_DIR) + "/tests/fuzz"; }

void FuzzSetUp() {
    FuzzState& s = State();
    if (s.ui) return;
    s.ui = std::make_unique<ScriptedUi>();
    char pattern[] = "/tmp/zem_fuzz_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) std::abort();
    s.dir = made;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(State().dir, ec);
    });
    SetProgramFolder(s.dir.string());
    setenv("HOME", s.dir.c_str(), 1);
    InitProgramState();
    gPlateM = &s.plate;
}

FuzzOutcome FuzzProjectFile(std::span<const std::uint8_t> bytes) {
    FuzzSetUp();
    FuzzOutcome out;
    const std::string path = InDir("fuzz.PPR");
    const std::string copy = InDir("copy.PPR");
    WriteFile(path, bytes);
    SetResultPath("fuzz.F95");
    auto first = std::make_unique<DESIGN>();
    const int read = first->ReadProject(path.c_str());
    out.boxes = TakeBoxes();
    if (read == kProjectRefused) {
        if (first->groupCount != 0 || first->text1[0] != '\0')
            out.fault = "a refused file changed the document";
        if (out.boxes.size() != 1) out.fault = "a refused file did not give one message";
        return out;
    }
    // Read, saved and read again: the same document, and saved again, the same bytes.
    if (first->WriteProject(copy.c_str()) != 0) {
        out.fault = "an accepted file could not be saved";
        return out;
    }
    const std::string saved = ReadFile(copy);
    auto second = std::make_unique<DESIGN>();
    const int again = second->ReadProject(copy.c_str());
    if (again != read) {
        out.fault = "the saved file reads with another result";
    } else {
        out.fault = DocumentDifference(*first, *second);
        if (!out.fault.empty())
            out.fault = "the saved file reads as another document: " + out.fault;
    }
    if (out.fault.empty() && second->WriteProject(copy.c_str()) == 0 && ReadFile(copy) != saved) {
        out.fault = "saving the document read back gives other bytes";
    }
    std::vector<std::string> later = TakeBoxes();
    out.boxes.insert(out.boxes.end(), later.begin(), later.end());
    first->Clear();
    second->Clear();
    return out;
}

FuzzOutcome FuzzResultsFile(std::span<const std::uint8_t> bytes) {
    FuzzSetUp();
    FuzzOutcome out;
    if (!OpenSeedProject("fuzz.F95")) {
        out.fault = "the seed project did not open";
        return out;
    }
    TakeBoxes();
    WriteFile(ResultsFilePath(gResultPath), bytes);
    ReadEveryResult(out.fault);
    out.boxes = TakeBoxes();
    ReleaseProject();
    return out;
}

FuzzOutcome FuzzSettingsFile(std::span<const std::uint8_t> bytes) {
    FuzzSetUp();
    FuzzOutcome out;
    const std::string ini = GetProgramPath(kSettingsFile);
    WriteFile(ini, bytes);
    LoadUnits();
    for (int kind = 1; kind <= 8; ++kind) FormatUnitValue(1234.5678, kind);
    ReadCopyR();
    LangModulePath();
    ReadWindowPos(1920, 1080, 0, 0);
    const RECT desktop{0, 0, 1920, 1080};
    ReadShemPlacement(1920, 1080, desktop);
    ReadShemFont();
    for (int i = 0; i < kShemColorCount; ++i) ReadShemColor(i);
    ReadMainMenuOptions();
    LoadRecentProjects();
    AutoLoadCommand();
    ReadOutputFolder();
    ReadInputFolder();
    ReadIniDouble("LENGTH", "Factor1", 1.0, ini.c_str());
    for (const auto& entry : gRecentProjects) {
        if (std::strlen(entry) >= kMaxPath) out.fault = "a recent entry overran its buffer";
    }
    // A key written is read back as written, whatever else the file holds.
    const std::string value = "Value " + std::to_string(bytes.size());
    if (!ProfileWriteString("Fuzz", "Key", value, ini)) {
        out.fault = "a settings write failed";
    } else if (ProfileGetString("Fuzz", "Key", "", ini) != value) {
        out.fault = "a key written is read back otherwise";
    }
    out.boxes = TakeBoxes();
    return out;
}

FuzzOutcome FuzzDesignRun(std::span<const std::uint8_t> bytes) {
    FuzzSetUp();
    FuzzOutcome out;
    const std::string path = InDir("design.PPR");
    WriteFile(path, bytes);
    ReleaseProject();
    SetResultPath("design.F95");
    const int read = gDesign.ReadProject(path.c_str());
    if (read == kProjectRefused || gDesign.GetGroup(1) == nullptr) {
        out.boxes = TakeBoxes();
        ReleaseProject();
        return out;
    }
    gProjectOpen = 1;
    std::snprintf(gProjectPath, sizeof gProjectPath, "%s", path.c_str());
    // The working copies of group 1, as the open command leaves them.
    auto text = std::make_unique<char[]>(65535);
    gDesign.FetchGroup(1, gInput, gBalkaArm, gKolonArm, gOsi, text.get(), 65535);
    // The input pages: working arrays, their input check and the scheme.
    RegenerateWorkingArrays(gInput);
    CheckWorkingInput(nullptr);
    RecordingDc dc;
    DrawShema(dc, RECT{0, 0, 1000, 700}, WorkingShemaArrays(), 0, 0);
    // The design run, and the results it wrote read back.
    std::vector<std::string> runBoxes;
    QuietRunUi runUi(runBoxes);
    gDesignDone = 0;
    gDesign.modified = 1;
    StartDesign(runUi);
    out.messages = ReadFile(MessagesFilePath(gResultPath));
    // The drawings of the results, or, without them, of the input alone.
    const std::string results = ResultsFilePath(gResultPath);
    if (!fs::exists(results)) State().ui->answers.push_back(IDOK);
    ReadEveryResult(out.fault);
    State().ui->answers.clear();
    out.boxes = TakeBoxes();
    out.boxes.insert(out.boxes.end(), runBoxes.begin(), runBoxes.end());
    ReleaseProject();
    std::error_code ec;
    fs::remove(results, ec);
    fs::remove(MessagesFilePath(gResultPath), ec);
    return out;
}

const std::vector<std::string>& FuzzDrawingsProjects() {
    static const std::vector<std::string> projects = {
        std::string(ZEM_SOURCE_DIR) + "/examples/office_meshes.PPR",
        std::string(ZEM_SOURCE_DIR) + "/examples/office_bars.PPR",
        FuzzTreeFolder() + "/corpus/project/floor.PPR",
    };
    return projects;
}

FuzzOutcome FuzzDrawingRoad(std::span<const std::uint8_t> bytes) {
    FuzzSetUp();
    static const bool drawing = [] {
        RegisterDocumentGenerators();
        // A runaway sheet stops at this size instead of filling the disk; the bound per input
        // is far below it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(kFuzzDxfBound) * 4;
        setrlimit(RLIMIT_FSIZE, &limit);
        return true;
    }();
    (void)drawing;
    FuzzOutcome out;
    if (bytes.empty()) return out;
    const auto& projects = FuzzDrawingsProjects();
    const std::string& project = projects[bytes[0] % projects.size()];
    // The same byte chooses the sheet format of both sets: A4, or A3 from the next round on.
    gFormat = gFormatK = (bytes[0] / projects.size()) % 2 == 1 ? 2 : 1;
    if (!OpenProjectAt(project, "road.F95")) {
        out.fault = "the sample project did not open";
        return out;
    }
    TakeBoxes();
    WriteFile(ResultsFilePath(gResultPath), bytes.subspan(1));
    for (int set : {0, 1}) {
        RunDrawingSet(set, out.fault);
        if (!out.fault.empty()) break;
    }
    gKzhiMode = 0;
    gFormat = gFormatK = 1;
    out.boxes = TakeBoxes();
    ReleaseProject();
    return out;
}

std::vector<std::uint8_t> FuzzDrawingsSeed(int index, const std::function<void()>& change) {
    FuzzSetUp();
    const auto& projects = FuzzDrawingsProjects();
    std::vector<std::uint8_t> seed;
    if (!OpenProjectAt(projects[static_cast<size_t>(index)], "seed.F95")) return seed;
    if (change) change();
    auto text = std::make_unique<char[]>(65535);
    gDesign.FetchGroup(1, gInput, gBalkaArm, gKolonArm, gOsi, text.get(), 65535);
    RegenerateWorkingArrays(gInput);
    std::vector<std::string> runBoxes;
    QuietRunUi runUi(runBoxes);
    gDesignDone = 0;
    gDesign.modified = 1;
    StartDesign(runUi);
    const std::string results = ReadFile(ResultsFilePath(gResultPath));
    TakeBoxes();
    ReleaseProject();
    if (results.empty()) return seed;
    seed.push_back(static_cast<std::uint8_t>(index));
    seed.insert(seed.end(), results.begin(), results.end());
    return seed;
}
