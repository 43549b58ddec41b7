// Start-up of the program against a bare toolkit frame: each is started as a process of its own,
// timed from the start of the process to the first paint of its main window (mapped and drawn),
// with its peak resident set; the medians of the runs and their ratios.
//
//   startup_bench [--runs N]      N starts of each, in turn (10 unless given)
//   startup_bench --child DIR FD  the program's start-up in program folder DIR, reporting the
//                                 moment of the main window's first paint to descriptor FD
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/app_startup.h"
#include "bench/first_paint.h"
#include "core/ui/top_windows.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/wx/wx_ui.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The program as its entry runs it, up to the main window's first paint; then what start-up
// acquired is released without writing anything.
int RunChild(const std::string& folder, int fd) {
    SetProgramFolder(folder);
    int argc = 1;
    char name[] = "zembral";
    char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv)) return 2;
    std::setlocale(LC_NUMERIC, "C");
    UseRussianLanguage();
    int code = 1;
    {
        WxUi ui;
        Ui* previous = SetUi(&ui);
        if (wxTheApp->CallOnInit()) {
            FirstPaint watch(nullptr, fd);
            if (!StartUp()) {
                watch.Watch(gMainDlg);
                wxTheApp->OnRun();
                code = watch.Reported() ? 0 : 1;
            }
            ReleaseStartUp();
            wxTheApp->OnExit();
        }
        SetUi(previous);
    }
    wxEntryCleanup();
    return code;
}

// A program folder as a user's: both modules, the settings of a used program (folders, options,
// the title-block texts of every form, the recent projects).
fs::path MakeProgramFolder() {
    const fs::path dir =
        fs::temp_directory_path() / ("zem_startup_bench_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "work");
    fs::copy_file(fs::path(ZEM_BIN_DIR) / "ZEMRC_R.xrc", dir / "ZEMRC_R.xrc");
    fs::copy_file(fs::path(ZEM_BIN_DIR) / "ZEMBMP.xrs", dir / "ZEMBMP.xrs");
    std::ofstream ini(dir / "ZEMBRAL.INI", std::ios::binary);
    ini << "[SETTING]\r\nLANG=ZEMRC_R.DLL 1\r\n[Window]\r\nPosX=40\r\nPosY=40\r\n";
    ini << "[DIRECTORIES]\r\nOutput=" << (dir / "work").string()
        << "\r\nTxtInput=" << (dir / "data").string() << "\r\n";
    ini << "[PARAM]\r\nBeamUp=0\r\nDopShtamp=0\r\nFormat=1\r\nFormat_K=1\r\nList_N=1\r\n"
           "List_NKG=1\r\nKar_N=1\r\nNet_N=1\r\nDet_N=1\r\nUnifPer=1\r\n";
    ini << "[GENERAL]\r\nAutoLoad=0\r\nAutoArm=1\r\nD12=0\r\n";
    ini << "[FONT]\r\nACADFont=Romans.shx\r\nACADHeight=2.5\r\nACADWidth=0.7\r\nACADOblique=15\r\n";
    const std::pair<int, int> forms[] = {{3, 74}, {4, 78}, {5, 55}, {6, 23}};
    for (auto [form, fields] : forms) {
        ini << "[SHTAMP" << form << "]\r\n";
        for (int n = 1; n <= fields; ++n) ini << "Text" << n << "=field " << n << "\r\n";
    }
    ini << "[LAST PROJECTS]\r\n";
    for (int i = 1; i <= 4; ++i)
        ini << "Last" << i << "=" << (dir / "data").string() << "/p" << i << ".PPR\r\n";
    return dir;
}

struct Start {
    double ms = 0;
    long peakKb = 0;
    bool ok = false;
};

// Starts `argv` with descriptor `fd` of a pipe as its report; the time from the start to the
// reported moment and the peak resident set of the process.
Start TimeStart(std::vector<std::string> args) {
    int pipeFds[2];
    Start s;
    if (pipe(pipeFds) != 0) return s;
    args.push_back(std::to_string(pipeFds[1]));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const long long started = MonotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return s;
    }
    std::string report;
    char buffer[64];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) report.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const long long painted = std::atoll(report.c_str());
    s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && painted > started;
    s.ms = (painted - started) / 1e6;
    s.peakKb = usage.ru_maxrss;
    return s;
}

template <typename T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty()      ? T{}
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argv[2], std::atoi(argv[3]));
    int runs = 10;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path bare = self.parent_path() / "bare_frame";
    const fs::path folder = MakeProgramFolder();
    // The settings file as a user's, written in an earlier session: settled on the disk.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::vector<double> frameMs, programMs;
    std::vector<long> frameKb, programKb;
    for (int i = 0; i < runs; ++i) {
        const Start f = TimeStart({bare.string()});
        const Start p = TimeStart({self.string(), "--child", folder.string()});
        if (!f.ok || !p.ok) {
            std::fprintf(stderr, "startup_bench: a start failed (frame %d, program %d)\n", f.ok,
                         p.ok);
            fs::remove_all(folder);
            return 1;
        }
        frameMs.push_back(f.ms);
        programMs.push_back(p.ms);
        frameKb.push_back(f.peakKb);
        programKb.push_back(p.peakKb);
    }
    fs::remove_all(folder);
    const double fMs = Median(frameMs), pMs = Median(programMs);
    const long fKb = Median(frameKb), pKb = Median(programKb);
    std::printf("start-up to the first paint of the main window, median of %d starts\n", runs);
    std::printf("  bare toolkit frame  %8.1f ms  peak %6.1f MB\n", fMs, fKb / 1024.0);
    std::printf("  the program         %8.1f ms  peak %6.1f MB\n", pMs, pKb / 1024.0);
    std::printf("  ratio               %8.2f     peak %6.2f   (target: 1.2 or less)\n", pMs / fMs,
                static_cast<double>(pKb) / fKb);
    return 0;
}
