// The benchmark's floor entered on the program's own input pages.
#include "bench/bench_floor.h"

#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <memory>

#include "app/startup.h"
#include "core/program_state.h"
#include "input/arm/balka_arm.h"
#include "input/arm/kolon_arm.h"
#include "input/arm/plita_arm.h"
#include "input/pages/element_page.h"
#include "input/pages/main_page.h"
#include "input/working_arrays.h"
#include "platform/paths.h"
#include "records/project.h"
#include "records/project_file.h"
#include "tests/fixtures/memory_fields.h"
#include "tests/input/pages_fake_host.h"

namespace {

namespace fs = std::filesystem;

std::string& SavedProgramFolder() {
    static std::string folder;
    return folder;
}

std::string Text(int v) { return std::to_string(v); }

// The floor's members in the order of their rows.
struct Plan {
    explicit Plan(const BenchFloorSize& s) : size(s) {
        const int nx = BenchFloorSize::kRowNodes;
        std::vector<Span> alongY;
        for (int j = 0; j < s.rows; ++j)
            for (int i = 0; i + 1 < nx; ++i) beams.push_back({Node(i, j), Node(i + 1, j), true});
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j + 1 < s.rows; ++j)
                alongY.push_back({Node(i, j), Node(i, j + 1), false});
        for (const Span& span : alongY) {
            if (static_cast<int>(beams.size()) < s.Beams()) {
                beams.push_back(span);
            } else {
                walls.push_back(span);
            }
        }
    }
    static int Node(int i, int j) { return j * BenchFloorSize::kRowNodes + i + 1; }
    struct Span {
        int start, end;
        bool alongX;
    };
    BenchFloorSize size;
    std::vector<Span> beams, walls;
};

struct Entry {
    BenchFloor& floor;
    void Problem(const std::string& what) { floor.problems.push_back(what); }
};

// One grid row from column 1 on; false when the grid refuses a cell.
bool Row(Grid& grid, int row, std::initializer_list<std::string> cells) {
    int col = 1;
    for (const std::string& text : cells)
        if (!grid.EditCell(col++, row, text)) return false;
    return true;
}

void Nodes(Grid& g, const Plan& p, Entry& e) {
    for (int j = 0; j < p.size.rows; ++j) {
        for (int i = 0; i < BenchFloorSize::kRowNodes; ++i) {
            const int n = Plan::Node(i, j);
            if (!Row(g, n, {"0", "0", Text(n), Text(6 * i), Text(6 * j)}))
                e.Problem("node " + Text(n));
        }
    }
}

void Columns(Grid& g, const Plan& p, Entry& e) {
    for (int n = 1; n <= p.size.Nodes(); ++n) {
        const bool round = n % 5 == 0;
        if (!Row(g, n, {"0", "0", Text(n), Text(n), "400", round ? "0" : "400", "0", "0", "3.3"}))
            e.Problem("column " + Text(n));
    }
}

void Beams(Grid& g, const Plan& p, Entry& e) {
    int r = 0;
    for (const Plan::Span& b : p.beams) {
        ++r;
        if (!Row(g, r,
                 {"0", "0", Text(r), Text(b.start), Text(b.end), b.alongX ? "600" : "500",
                  b.alongX ? "300" : "250"})) {
            e.Problem("beam " + Text(r));
        }
    }
}

void Walls(Grid& g, const Plan& p, Entry& e) {
    int r = 0;
    for (const Plan::Span& w : p.walls) {
        ++r;
        if (!Row(g, r, {"0", "0", Text(r), Text(w.start), Text(w.end), "200", "0", "0"}))
            e.Problem("wall " + Text(r));
    }
}

void Slabs(Grid& g, const Plan& p, Entry& e) {
    int r = 0;
    for (int j = 0; j + 1 < p.size.rows; ++j) {
        for (int i = 0; i + 1 < BenchFloorSize::kRowNodes; ++i) {
            ++r;
            if (!Row(g, r,
                     {"0", "0", Text(r), Text(Plan::Node(i, j + 1)), Text(Plan::Node(i + 1, j + 1)),
                      Text(Plan::Node(i + 1, j)), Text(Plan::Node(i, j)), "200"})) {
                e.Problem("slab " + Text(r));
            }
        }
    }
}

void Holes(Grid& g, const Plan& p, Entry& e) {
    for (int r = 1; r <= p.size.Slabs(); ++r) {
        const bool round = r % 2 == 1;
        if (!Row(g, r,
                 {"0", "0", Text(r), "2500", "2500", round ? "500" : "0", round ? "0" : "800",
                  round ? "0" : "600"})) {
            e.Problem("hole " + Text(r));
        }
    }
}

using Fill = void (*)(Grid&, const Plan&, Entry&);

bool EnterPage(FakeHost& host, ElementKind kind, Fill fill, const Plan& p, Entry& e,
               std::vector<std::unique_ptr<ElementPage>>& pages) {
    auto page = std::make_unique<ElementPage>(kind, host);
    page->Create(600);
    page->SetActive();
    fill(page->GetGrid(), p, e);
    const bool left = page->KillActive();
    host.RunPosted();
    pages.push_back(std::move(page));
    if (!left) e.Problem("page " + Text(static_cast<int>(kind)) + " refused to close");
    return left;
}

// Beams: 8.0 cm2 at the bottom and 4.0 cm2 at the top, 2.5 cm2/m of stirrups, top cover 60 mm.
void BeamReinforcement(Entry& e) {
    MemoryFields f;
    ArmBalMPage page(f);
    if (!page.Init() || page.Activate(false) != ArmBalMPage::Activation::Shown) {
        e.Problem("beam reinforcement page");
        return;
    }
    for (int i = 0; i < page.EntryCount(); ++i) {
        if (i > 0) {
            f.SetSelection(kArmBalList, i);
            page.ChangeBeam();
        }
        f.SetText(kArmBalCover2, "60");
        Grid& g = page.grid();
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!g.EditCell(4, r, "8") || !g.EditCell(5, r, "4") || !g.EditCell(6, r, "2.5") ||
                !g.EditCell(7, r, "2.5")) {
                e.Problem("beam areas " + Text(i));
            }
        }
    }
    if (!page.Leave(false, false)) e.Problem("beam reinforcement page refused to close");
}

// Slabs: 3.0 cm2/m at the top along every edge, 3.5 cm2/m at the bottom in the field, meshes.
void SlabReinforcement(Entry& e) {
    MemoryFields f;
    ArmPlitPage page(f);
    if (!page.Init() || page.Activate(false) != ArmPlitPage::Activation::Shown) {
        e.Problem("slab reinforcement page");
        return;
    }
    page.SetArmKind(0);
    for (int i = 0; i < page.EntryCount(); ++i) {
        if (i > 0) {
            f.SetSelection(kArmPlitList, i);
            page.ChangeSlab();
        }
        Grid& g = page.grid();
        bool ok = true;
        for (int edge = 1; edge <= 4; ++edge)
            ok = ok && g.EditCell(5, edge, "3") && g.EditCell(7, edge, "3");
        ok = ok && g.EditCell(6, 5, "3.5") && g.EditCell(8, 5, "3.5");
        if (!ok) e.Problem("slab areas " + Text(i));
    }
    if (!page.Leave(false, false)) e.Problem("slab reinforcement page refused to close");
}

// Columns: 6.0 cm2 a face pair and 0.5 cm2/m of ties over two segments of 1.65 m.
void ColumnReinforcement(Entry& e) {
    MemoryFields f;
    ArmKolMPage page(f);
    if (!page.Init() || page.Activate(false) != ArmKolMPage::Activation::Shown) {
        e.Problem("column reinforcement page");
        return;
    }
    for (int i = 0; i < page.EntryCount(); ++i) {
        if (i > 0) {
            f.SetSelection(kArmKolList, i);
            page.ChangeColumn();
        }
        Grid& g = page.grid();
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!g.EditCell(1, r, "6") || !g.EditCell(2, r, "6") || !g.EditCell(3, r, "0.5") ||
                !g.EditCell(4, r, "0.5") || !g.EditCell(5, r, "1.65")) {
                e.Problem("column areas " + Text(i));
            }
        }
    }
    if (!page.Leave(false, false)) e.Problem("column reinforcement page refused to close");
}

}  // namespace

BenchFloor EnterBenchFloor(const std::string& name, const BenchFloorSize& size) {
    BenchFloor floor;
    floor.folder = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(floor.folder);
    fs::create_directories(floor.folder);
    const fs::path project = floor.folder / "floor.PPR";
    floor.results = floor.folder / "floor.F95";
    if (SavedProgramFolder().empty()) SavedProgramFolder() = ProgramFolder();
    SetProgramFolder(floor.folder.string());
    if (!gRazrezAtY) InitProgramState();

    // A new project with no data group yet, as the main menu's "new" leaves it.
    FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
    ResetProjectState(false);
    std::snprintf(gProjectPath, sizeof gProjectPath, "%s", project.string().c_str());
    std::snprintf(gResultPath, sizeof gResultPath, "%s", floor.results.string().c_str());
    gDesign.SetText1("Benchmark floor");
    gDesign.SetText5("RD");
    gDesignDone = 0;

    const Plan plan(size);
    Entry e{floor};
    FakeHost host;
    std::vector<std::unique_ptr<ElementPage>> pages;
    {
        MainPage main(host);
        main.Init();
        main.SetActive();
        if (!main.KillActive()) e.Problem("main page refused to close");
    }
    const bool entered = EnterPage(host, ElementKind::Uzel, Nodes, plan, e, pages) &&
                         EnterPage(host, ElementKind::Kolon, Columns, plan, e, pages) &&
                         EnterPage(host, ElementKind::Balka, Beams, plan, e, pages) &&
                         EnterPage(host, ElementKind::Stena, Walls, plan, e, pages) &&
                         EnterPage(host, ElementKind::Plita, Slabs, plan, e, pages) &&
                         EnterPage(host, ElementKind::Dira, Holes, plan, e, pages);
    if (entered) {
        BeamReinforcement(e);
        SlabReinforcement(e);
        ColumnReinforcement(e);
    }
    return floor;
}

void EndBenchFloor(const BenchFloor& floor) {
    FreeWorkingArrays();
    FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
    gDesign.Clear();
    gProjectOpen = 0;
    gProjectPath[0] = '\0';
    gResultPath[0] = '\0';
    if (!SavedProgramFolder().empty()) SetProgramFolder(SavedProgramFolder());
    std::error_code ec;
    fs::remove_all(floor.folder, ec);
}
