// Speed of the whole road on the largest floor and on its eighth, quarter and half, measured in
// one run: the design run (time and peak memory), both drawing sets written as DXF through the
// output stage's batches against the same bytes written with one fwrite a file, and every sheet
// of both sets rendered on a recording device; then how each step grows with the floor.
//
//   floor_bench                 every size, every step, the figures and the growth table
//   floor_bench --rows R --step design|dxf|render|plan
//                               one size, one step run once (for instruction counts: the step's
//                               work is all that callgrind counts); with --keep DIR the DXF step
//                               leaves its sheets in DIR
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/layer_hooks.h"
#include "bench/bench_floor.h"
#include "bench/heap_count.h"
#include "core/program_state.h"
#include "design/design_run.h"
#include "documents/plans/plan_frame.h"
#include "documents/plans/plan_index.h"
#include "documents/plans/wall_geometry.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "output/print_job.h"
#include "output/sheet_output.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"
#include "platform/testing/scripted_ui.h"
#include "records/results_file.h"
#include "tests/design/run_test_ui.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Resident set figures of the process from /proc/self/status, in kB (0 when not there).
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    }
    return 0;
}

// Resets the peak resident set to the present one; false where the kernel does not allow it.
bool ResetPeak() {
    FILE* f = fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = fputs("5", f) >= 0;
    return fclose(f) == 0 && ok;
}

// The CPU time of the process so far, in user mode and in the kernel (seconds).
struct CpuTime {
    double user = 0, system = 0;
    static CpuTime Now() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return {u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6,
                u.ru_stime.tv_sec + u.ru_stime.tv_usec * 1e-6};
    }
    CpuTime operator-(const CpuTime& o) const { return {user - o.user, system - o.system}; }
    CpuTime operator+(const CpuTime& o) const { return {user + o.user, system + o.system}; }
};

struct Best {
    double best = 1e30, sum = 0;
    int n = 0;
    void Add(double s) {
        best = std::min(best, s);
        sum += s;
        ++n;
    }
    double Mean() const { return n ? sum / n : 0; }
};

const WindowRef kMainDlg = reinterpret_cast<WindowRef>(0x100);

// The design command as the input sheet gives it; false with the run's boxes printed when it
// did not write its results.
__attribute__((noinline)) bool StepDesign(const BenchFloor& floor, bool quiet,
                                          bool instrument = true) {
    TestRunUi run;
    run.mainActive = true;
    gDesignDone = 0;
    if (instrument) CALLGRIND_START_INSTRUMENTATION;
    StartDesign(run);
    if (instrument) CALLGRIND_STOP_INSTRUMENTATION;
    const bool ok = fs::exists(floor.results) && run.errorBoxes.empty();
    if (!quiet || !ok) {
        const fs::path messages = fs::path(floor.results).replace_extension(".P95");
        if (gRunHadMessages) {
            fprintf(stderr, "the design run wrote messages into %s:\n", messages.string().c_str());
            std::ifstream in(messages, std::ios::binary);
            std::string line;
            for (int n = 0; n < 8 && std::getline(in, line); ++n)
                fprintf(stderr, "  %s\n", Cp1251ToUtf8(line).c_str());
        }
        for (const auto& box : run.boxes) fprintf(stderr, "design box: %s\n", box.first.c_str());
        for (const auto& box : run.errorBoxes) fprintf(stderr, "design error: %s\n", box.c_str());
    }
    return ok;
}

// Opens the drawings of a set and prepares its model as the drawings window does.
bool OpenSet(int set) {
    gFormat = gFormatK = 1;
    gListN = gListNKG = 1;
    gKzhiMode = set;
    if (OpenDrawings(kMainDlg) != 0) return false;
    PrepareDrawingsSet();
    return true;
}

void CloseSet() {
    ReleaseDrawingsResults();
    gKzhiMode = 0;
}

// The DXF files of a set beside the results.
std::vector<fs::path> SheetFiles(const fs::path& folder, bool productSet) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        const bool kgi = name.find("KGI_") != std::string::npos;
        const bool kg = !kgi && name.find("KG_") != std::string::npos;
        if ((productSet ? kgi : kg) && e.path().extension() == ".DXF") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void RemoveSheetFiles(const fs::path& folder) {
    for (bool set : {false, true})
        for (const fs::path& p : SheetFiles(folder, set)) fs::remove(p);
}

// Both sets through the batches, each sheet into its own DXF file. The opening and preparing of
// each set is timed on its own (`open`), the batches together (`write`).
__attribute__((noinline)) bool StepDxf(double* open, double* write, CpuTime* cpu = nullptr) {
    ScriptedUi ui;
    gPrintMode = 3;
    bool ok = true;
    *open = *write = 0;
    for (int set : {0, 1}) {
        auto t0 = Clock::now();
        CALLGRIND_START_INSTRUMENTATION;
        const bool opened = OpenSet(set);
        auto t1 = Clock::now();
        const CpuTime c1 = CpuTime::Now();
        const OutputStatus status = opened ? (set == 0 ? OutputKzhSheets(nullptr, nullptr)
                                                       : OutputKzhiSheets(nullptr, nullptr))
                                           : OutputStatus::Failed;
        CALLGRIND_STOP_INSTRUMENTATION;
        auto t2 = Clock::now();
        if (cpu) *cpu = *cpu + (CpuTime::Now() - c1);
        *open += Seconds(t1 - t0);
        *write += Seconds(t2 - t1);
        if (status != OutputStatus::Done) {
            fprintf(stderr, "set %d: the DXF batch did not end as done\n", set);
            ok = false;
        }
        for (const auto& box : ui.boxes) fprintf(stderr, "drawings box: %s\n", box.text.c_str());
        ui.boxes.clear();
        CloseSet();
    }
    gPrintMode = 0;
    return ok;
}

// Writes every file's bytes with one fwrite into a file of its own (open, write, close), as
// the batch writes one file a sheet; the seconds, or -1 on a failure.
double RawWrite(const std::vector<std::string>& bytes, const fs::path& folder) {
    const auto start = Clock::now();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const std::string path = (folder / ("RAW_" + std::to_string(i) + ".DXF")).string();
        FILE* file = fopen(path.c_str(), "wb");
        if (!file) return -1;
        const size_t written = fwrite(bytes[i].data(), 1, bytes[i].size(), file);
        if (fclose(file) != 0 || written != bytes[i].size()) return -1;
    }
    return Seconds(Clock::now() - start);
}

struct RenderCount {
    int sheets = 0;
    long calls = 0;
    bool failed = false;
};

// A printer that prints each page of a job on a recording device of an A4 sheet in portrait at
// 300 dots an inch, one device a page, and counts the pages and the recorded calls.
class RecordingPrinting : public Printing {
public:
    explicit RecordingPrinting(RenderCount& count) : count_(count) {}
    PrintResult Print(const PrintTarget&, PrintPages& pages) override {
        for (int i = 0; i < pages.Count(); ++i) {
            RecordingDc dc;
            dc.SetPrinterPaper(2480, 3508, 2480, 3508);
            if (!DrawPrintPage(pages, i, dc)) return PrintResult::Failed;
            count_.calls += static_cast<long>(dc.Calls().size());
            ++count_.sheets;
        }
        return PrintResult::Printed;
    }

private:
    RenderCount& count_;
};

// Every sheet of both sets through the print batches, on the recording printer.
__attribute__((noinline)) RenderCount StepRender(double* seconds) {
    ScriptedUi ui;
    RenderCount count;
    RecordingPrinting printing(count);
    Printing* previous = SetPrinting(&printing);
    PrintTarget target;
    *seconds = 0;
    for (int set : {0, 1}) {
        if (!OpenSet(set)) {
            count.failed = true;
            continue;
        }
        gPrintMode = 3;
        const auto start = Clock::now();
        CALLGRIND_START_INSTRUMENTATION;
        const OutputStatus status =
            set == 0 ? OutputKzhSheets(&target, nullptr) : OutputKzhiSheets(&target, nullptr);
        CALLGRIND_STOP_INSTRUMENTATION;
        *seconds += Seconds(Clock::now() - start);
        if (status != OutputStatus::Done) {
            fprintf(stderr, "set %d: the print batch did not end as done\n", set);
            count.failed = true;
        }
        for (const auto& box : ui.boxes) fprintf(stderr, "drawings box: %s\n", box.text.c_str());
        ui.boxes.clear();
        gPrintMode = 0;
        CloseSet();
    }
    SetPrinting(previous);
    return count;
}

struct LookUps {
    long count = 0;
    double seconds = 0;
    bool failed = false;
};

// The slab bearings of every segment of every wall line of the working drawings' plan, as the
// walls layer looks them up (an index built once, then one look-up a segment).
__attribute__((noinline)) LookUps StepPlanLookUps() {
    LookUps l;
    if (!OpenSet(0)) {
        l.failed = true;
        return l;
    }
    const PlanArrays a = WindowPlanArrays();
    const auto start = Clock::now();
    CALLGRIND_START_INSTRUMENTATION;
    const NodeLookup nodes(a.uzel, a.uzelCount);
    const PlanIndex index(a, PlanIndex::kPlitaAt | PlanIndex::kPlitaLines);
    float sum = 0;
    for (int i = 0; i < a.lineCount; ++i) {
        const STENALINE& line = a.lines[i];
        if (!line.nodes) continue;
        float bA = 0, bB = 0;
        int carryA = 0, carryB = 0;
        for (int k = 0; k + 1 < line.nodeCount; ++k) {
            FindPlitaBearing(line.nodes[k], line.nodes[k + 1], line.vertical == 1, &bA, &bB, a,
                             nodes, &carryA, &carryB, &index);
            sum += bA + bB;
            ++l.count;
        }
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    l.seconds = Seconds(Clock::now() - start);
    if (!(sum >= 0)) l.failed = true;  // keeps the look-ups from being optimised away
    CloseSet();
    return l;
}

struct SizeFigures {
    BenchFloorSize size;
    double enter = 0;
    Best design;
    long peakKb = 0, baseKb = 0;
    long long heapPeak = 0, heapBase = 0;
    Best open, dxf, raw, rawOne, render, lookUps;
    CpuTime dxfCpu, rawCpu;  // of the rounds with the best times
    long lookUpCount = 0;
    double megabytes = 0;
    int files = 0;
    RenderCount rendered;
    bool ok = true;
};

SizeFigures Measure(const BenchFloorSize& size, int rounds) {
    SizeFigures f;
    f.size = size;
    const auto t0 = Clock::now();
    const BenchFloor floor = EnterBenchFloor("zem_floor_bench", size);
    f.enter = Seconds(Clock::now() - t0);
    if (!floor.problems.empty()) {
        for (const std::string& p : floor.problems) fprintf(stderr, "input: %s\n", p.c_str());
        f.ok = false;
        EndBenchFloor(floor);
        return f;
    }

    // The design run: the first round also gives the peak resident set.
    const bool peak = ResetPeak();
    f.baseKb = StatusKb("VmRSS");
    for (int r = 0; r < rounds && f.ok; ++r) {
        if (r == 0) {
            f.heapBase = HeapBytes();
            ResetHeapPeak();
        }
        const auto start = Clock::now();
        f.ok = StepDesign(floor, r > 0);
        f.design.Add(Seconds(Clock::now() - start));
        if (r == 0) {
            f.heapPeak = HeapPeak();
            f.peakKb = peak ? StatusKb("VmHWM") : 0;
        }
    }

    // Both sets as DXF against one fwrite a file of the same bytes, interleaved round by round.
    std::vector<std::string> bytes;
    const fs::path rawFolder = floor.folder / "raw";
    fs::create_directories(rawFolder);
    for (int r = 0; r < rounds && f.ok; ++r) {
        RemoveSheetFiles(floor.folder);
        double open = 0, write = 0;
        CpuTime cpu;
        f.ok = StepDxf(&open, &write, &cpu);
        f.open.Add(open);
        if (write < f.dxf.best) f.dxfCpu = cpu;
        f.dxf.Add(write);
        if (bytes.empty()) {
            for (bool set : {false, true}) {
                for (const fs::path& p : SheetFiles(floor.folder, set)) {
                    std::ifstream in(p, std::ios::binary);
                    bytes.emplace_back(std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>());
                    f.megabytes += static_cast<double>(bytes.back().size()) / 1e6;
                }
            }
            f.files = static_cast<int>(bytes.size());
        }
        // New files, as the batches write theirs (the sheets of the round before are removed
        // before it): replacing the files of the round before would add their truncation.
        fs::remove_all(rawFolder);
        fs::create_directories(rawFolder);
        const CpuTime c0 = CpuTime::Now();
        const double raw = RawWrite(bytes, rawFolder);
        if (raw >= 0 && raw < f.raw.best) f.rawCpu = CpuTime::Now() - c0;
        if (raw < 0) {
            fprintf(stderr, "cannot write the raw files in %s\n", rawFolder.string().c_str());
            f.ok = false;
        }
        f.raw.Add(raw);
        // All the bytes in one file with one fwrite: the disk's own speed.
        std::string all;
        for (const std::string& b : bytes) all += b;
        fs::remove(rawFolder / ".." / "RAW_0.DXF");
        const double one = RawWrite({all}, rawFolder / "..");
        f.rawOne.Add(one);
    }

    for (int r = 0; r < rounds && f.ok; ++r) {
        double seconds = 0;
        f.rendered = StepRender(&seconds);
        f.render.Add(seconds);
        if (f.rendered.failed) f.ok = false;
    }
    for (int r = 0; r < rounds && f.ok; ++r) {
        const LookUps l = StepPlanLookUps();
        f.lookUps.Add(l.seconds);
        f.lookUpCount = l.count;
        if (l.failed) f.ok = false;
    }
    EndBenchFloor(floor);
    return f;
}

// One step of one size run once, for a profiler.
int RunOnce(const BenchFloorSize& size, const std::string& step, const std::string& keep) {
    const BenchFloor floor = EnterBenchFloor("zem_floor_bench", size);
    if (!floor.problems.empty()) {
        fprintf(stderr, "input: %s\n", floor.problems[0].c_str());
        return 1;
    }
    bool ok = true;
    if (step == "design") {
        ok = StepDesign(floor, false);
    } else {
        ok = StepDesign(floor, true, false);
        double a = 0, b = 0;
        if (ok && step == "dxf") {
            ok = StepDxf(&a, &b);
            // The sheets kept in a folder of the caller's, to compare two builds byte for byte.
            if (!keep.empty()) {
                fs::create_directories(keep);
                // With the results and messages files of the design run they were drawn from.
                for (const char* ext : {".F95", ".P95"}) {
                    const fs::path p = fs::path(floor.results).replace_extension(ext);
                    if (fs::exists(p))
                        fs::copy_file(p, fs::path(keep) / p.filename(),
                                      fs::copy_options::overwrite_existing);
                }
                for (bool set : {false, true}) {
                    for (const fs::path& p : SheetFiles(floor.folder, set))
                        fs::copy_file(p, fs::path(keep) / p.filename(),
                                      fs::copy_options::overwrite_existing);
                }
            }
        }
        if (ok && step == "render") ok = !StepRender(&a).failed;
        if (ok && step == "plan") ok = !StepPlanLookUps().failed;
    }
    EndBenchFloor(floor);
    return ok ? 0 : 1;
}

void PrintFigures(const SizeFigures& f) {
    const BenchFloorSize& s = f.size;
    printf("\nfloor %d x %d nodes: %d nodes, %d columns, %d beams, %d walls, %d slabs, %d holes\n",
           BenchFloorSize::kRowNodes, s.rows, s.Nodes(), s.Nodes(), s.Beams(), s.Walls(), s.Slabs(),
           s.Slabs());
    printf("  entered on the input pages          %9.1f ms\n", f.enter * 1e3);
    printf("  design run                          %9.1f ms best, %9.1f ms mean of %d\n",
           f.design.best * 1e3, f.design.Mean() * 1e3, f.design.n);
    printf("  design run peak heap                %9.2f MB above the %.2f MB held before\n",
           (f.heapPeak - f.heapBase) / 1048576.0, f.heapBase / 1048576.0);
    if (f.peakKb > 0) {
        printf("  peak resident set of the process    %9.1f MB (%.1f MB when the run began)\n",
               f.peakKb / 1024.0, f.baseKb / 1024.0);
    }
    printf("  drawings opened and prepared, both  %9.1f ms best\n", f.open.best * 1e3);
    printf("  both sets as DXF: %d files, %.1f MB\n", f.files, f.megabytes);
    printf("    through the batches               %9.1f ms best  %7.1f MB/s\n", f.dxf.best * 1e3,
           f.megabytes / f.dxf.best);
    printf("    one fwrite a file                 %9.1f ms best  %7.1f MB/s\n", f.raw.best * 1e3,
           f.megabytes / f.raw.best);
    printf("    one fwrite of all in one file     %9.1f ms best  %7.1f MB/s\n", f.rawOne.best * 1e3,
           f.megabytes / f.rawOne.best);
    printf("    ratio (batch speed / raw speed)   %9.2f   (target 0.50 or more)\n",
           f.raw.best / f.dxf.best);
    printf(
        "    CPU of the best rounds: batches %.1f ms user, %.1f ms system; raw %.1f ms user, "
        "%.1f ms system\n",
        f.dxfCpu.user * 1e3, f.dxfCpu.system * 1e3, f.rawCpu.user * 1e3, f.rawCpu.system * 1e3);
    printf("  every sheet on a recording device   %9.1f ms best: %d sheets, %ld calls%s\n",
           f.render.best * 1e3, f.rendered.sheets, f.rendered.calls,
           f.rendered.failed ? ", NOT ALL DRAWN" : "");
    printf("  slab bearings along the wall lines  %9.3f ms best: %ld look-ups\n",
           f.lookUps.best * 1e3, f.lookUpCount);
}

// Growth from the smallest floor to the largest, against n and n log n.
void PrintGrowth(const std::vector<SizeFigures>& all) {
    const SizeFigures& a = all.front();
    printf("\ngrowth against floor size (best times, ms)\n");
    printf("  %-9s %8s %10s %10s %10s %10s %10s\n", "elements", "n/n0", "design", "open", "dxf",
           "render", "bearings");
    for (const SizeFigures& f : all) {
        printf("  %-9d %8.2f %10.1f %10.1f %10.1f %10.1f %10.3f\n", f.size.Elements(),
               double(f.size.Elements()) / a.size.Elements(), f.design.best * 1e3,
               f.open.best * 1e3, f.dxf.best * 1e3, f.render.best * 1e3, f.lookUps.best * 1e3);
    }
    const SizeFigures& z = all.back();
    const double n = double(z.size.Elements()) / a.size.Elements();
    const double nlogn =
        n * std::log(double(z.size.Elements())) / std::log(double(a.size.Elements()));
    printf(
        "  from the smallest to the largest: n x%.1f, n log n x%.1f; design x%.1f, open x%.1f, "
        "dxf x%.1f, render x%.1f, slab bearings x%.1f\n",
        n, nlogn, z.design.best / a.design.best, z.open.best / a.open.best, z.dxf.best / a.dxf.best,
        z.render.best / a.render.best, z.lookUps.best / a.lookUps.best);
    printf("  (times on a shared machine are noisy; bench/growth.sh counts instructions)\n");
}

}  // namespace

int main(int argc, char** argv) {
    ConnectLayers();
    RegisterDocumentGenerators();
    int rows = 0, rounds = 5;
    std::string step, keep;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--rows") rows = std::atoi(argv[i + 1]);
        if (key == "--step") step = argv[i + 1];
        if (key == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
        if (key == "--keep") keep = argv[i + 1];
    }
    if (!step.empty()) return RunOnce(BenchFloorSize{rows > 0 ? rows : 25}, step, keep);

    std::vector<int> sizes = {3, 6, 12, 25};
    if (rows > 0) sizes = {rows};
    std::vector<SizeFigures> all;
    for (int r : sizes) {
        all.push_back(Measure(BenchFloorSize{r}, rounds));
        PrintFigures(all.back());
        if (!all.back().ok) return 1;
    }
    if (all.size() > 1) PrintGrowth(all);
    const SizeFigures& full = all.back();
    printf(
        "\ntargets on the largest floor: design %.3f s (under 0.3 s: %s), DXF ratio %.2f (0.5 or "
        "more: %s)\n",
        full.design.best, full.design.best < 0.3 ? "met" : "MISSED", full.raw.best / full.dxf.best,
        full.raw.best / full.dxf.best >= 0.5 ? "met" : "MISSED");
    return 0;
}
