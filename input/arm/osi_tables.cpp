// The coordinate axes of a floor: step groups turned into axis coordinates and names, axes from
// the node coordinates, and the logic of the two axes pages and of the user-names dialog.
#include "input/arm/osi_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/number_parsing.h"
#include "core/program_state.h"
#include "input/arm/arm_commands.h"
#include "input/pages/grid_layout.h"
#include "input/pages/sheet_state.h"
#include "input/working_arrays.h"
#include "platform/string_table.h"
#include "records/project.h"

// Turns step groups (a distance and how often it repeats) into axis coordinates and names, and
// moves them between gOsi, the page grids and the project. OsiHorizontal and OsiVertical give both
// halves of a block one shape, so the same code serves either direction. An axes page fills its
// grid from gOsi, reads it back in Store, and has the tables rebuilt before the block goes into
// data group 1. The names dialog edits through the two name buffers, which InitOsiNames loads
// before its grid is filled.
int gOsiNamesDir = 1;
OsiNameBuffer gOsiHorNames = {};
OsiNameBuffer gOsiVerNames = {};

namespace {

constexpr unsigned char kLetterA = 0xC0;    // А
constexpr unsigned char kLetterYa = 0xDF;   // Я
constexpr unsigned char kLetterZhe = 0xC6;  // Ж, followed by З
constexpr unsigned char kLetterI = 0xC8;    // И, followed by Й
constexpr unsigned char kLetterEn = 0xCD;   // Н, followed by О
constexpr int kMaxSteps = kMaxAxisGroups;
// One less than the 16-byte name field, so a stored name keeps its terminating zero.
constexpr int kNameChars = 15;

// The whole repeat count of a group: a count below 1 (or not a number) is none, and no group
// repeats more often than a direction has steps.
int Repeats(float value) {
    // Written as a negated comparison so that NaN also gives 0; the upper bound is tested before
    // the cast, because converting a float too large for int is undefined.
    if (!(value >= 1.0f)) return 0;
    if (value >= static_cast<float>(kMaxSteps)) return kMaxSteps;
    return static_cast<int>(value);
}

// The loop stops once 150 is reached, but the last group can overshoot: 100 and 100 add up to 200,
// which the final min cuts to 150.
int TotalSteps(const OsiDirection& d) {
    int total = 0;
    for (int g = 0; g < kMaxAxisGroups && total < kMaxSteps; ++g) total += Repeats(d.repeats[g]);
    return std::min(total, kMaxSteps);
}

// A stored name read within its field.
std::string StoredName(const char (&name)[16]) {
    return std::string(name, strnlen(name, kNameChars));
}

std::string DefaultName(bool horizontal, int index) {
    char text[16];
    std::snprintf(text, sizeof text, horizontal ? "Y%d" : "X%d", index);
    return text;
}

std::string GeneratedName(int naming, int index) {
    if (naming == 0) return AxisLetterName(index);
    char text[16];
    std::snprintf(text, sizeof text, "%d", index + 1);
    return text;
}

void PutName(char (&field)[16], const std::string& name) {
    const std::size_t n = std::min<std::size_t>(name.size(), kNameChars);
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), n);
}

void PutBuffer(char (&field)[64], const std::string& name) {
    const std::size_t n = std::min<std::size_t>(name.size(), sizeof field - 1);
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), n);
}

// Taking the direction by value still changes the block, since its members are references and
// pointers into it. Names are regenerated for letters and numbers; with user's names the stored
// ones stay and only empty ones get a default such as X0 or Y0.
void BuildDirection(OsiDirection d) {
    if (TotalSteps(d) == 0) {
        d.count = 0;
        d.steps[0] = 0.0f;
        d.repeats[0] = 0.0f;
        return;
    }
    double coords[kMaxAxes];
    const int count = WalkAxes(d, coords);
    d.count = static_cast<std::uint16_t>(count);
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (d.naming == 2) {
            name = StoredName(d.names[i]);
            if (name.empty()) name = DefaultName(d.horizontal, i);
        } else {
            name = GeneratedName(d.naming, i);
        }
        d.coords[i] = static_cast<float>(coords[i]);
        PutName(d.names[i], name);
    }
}

OsiNameBuffer& NameBuffer(int direction) { return direction == 1 ? gOsiHorNames : gOsiVerNames; }

}  // namespace

// The result refers into the given block, so writes through it land there and it must not outlive
// the block.
OsiDirection OsiHorizontal(OSI& o) {
    return {true,     o.hCount,   o.hNaming, o.hOrigin, o.hGroupCount,
            o.hSteps, o.hRepeats, o.hCoords, o.hNames};
}

OsiDirection OsiVertical(OSI& o) {
    return {false,    o.vCount,   o.vNaming, o.vOrigin, o.vGroupCount,
            o.vSteps, o.vRepeats, o.vCoords, o.vNames};
}

// Steps letter by letter from the first one. Three of the 32 capitals are skipped, which leaves 29
// per round: index 28 is the last plain letter, index 29 the first letter with suffix 1. Index
// 150, the highest a direction can have, is in round 5, so the suffix stays a single digit.
std::string AxisLetterName(int index) {
    std::string name(1, static_cast<char>(kLetterA));
    char suffix = '1';
    for (int i = 1; i <= index; ++i) {
        const auto first = static_cast<unsigned char>(name[0]);
        if (first == kLetterYa) {
            name = std::string(1, static_cast<char>(kLetterA)) + suffix;
            ++suffix;
        } else {
            const bool skip = first == kLetterZhe || first == kLetterI || first == kLetterEn;
            name[0] = static_cast<char>(first + (skip ? 2 : 1));
        }
    }
    return name.substr(0, kNameChars);
}

// The buffer needs room for one coordinate more than the steps, at most kMaxAxes. Origin 0 with
// groups 6 x 2 and 3 x 1 gives 0, 6, 12, 15 and returns 4. An origin without a step counts as no
// axis. Summing in double keeps rounding from building up over many steps.
int WalkAxes(const OsiDirection& d, double* coords) {
    const int total = TotalSteps(d);
    if (total == 0) return 0;
    coords[0] = d.origin;
    int i = 0;
    for (int g = 0; g < kMaxAxisGroups && i < total; ++g) {
        const int r = Repeats(d.repeats[g]);
        if (r == 0) break;
        for (int j = 0; j < r && i < total; ++j, ++i) coords[i + 1] = coords[i] + d.steps[g];
    }
    return i == 0 ? 0 : i + 1;
}

void BuildOsiTables(OSI& osi) {
    BuildDirection(OsiHorizontal(osi));
    BuildDirection(OsiVertical(osi));
}

void BuildOsiTables() { BuildOsiTables(gOsi); }

void ReadOsiGrid(const Grid& grid, float (&out)[2][kMaxAxisGroups]) {
    std::memset(out, 0, sizeof out);
    int lastCol = 0;
    int lastRow = 0;
    grid.DataExtent(&lastCol, &lastRow);
    for (int r = 1; r <= std::min(lastRow, kMaxAxisGroups); ++r) {
        for (int c = 1; c <= 2; ++c) {
            const std::string& text = grid.CellText(c, r);
            // The first empty cell ends the reading, and rows below it stay zero. A step whose
            // repeat cell is empty is already stored by then, with repeat 0.
            if (text.empty()) return;
            float v = 0.0f;
            if (std::sscanf(text.c_str(), "%g", &v) == 1) out[c - 1][r - 1] = v;
        }
    }
}

void FillOsiGrid(Grid& grid, const float (&in)[2][kMaxAxisGroups]) {
    for (int i = 0; i < kMaxAxisGroups; ++i)
        for (int c = 0; c < 2; ++c)
            if (std::fabs(in[c][i]) > 1e-12)
                grid.SetCellText(c + 1, i + 1, FormatDlgNumber(in[c][i]));
}

// --- Axes page ------------------------------------------------------------------------------

OsiPage::OsiPage(bool horizontal, PageFields& fields) : horizontal_(horizontal), fields_(fields) {}

void OsiPage::FillGrid() {
    OsiDirection d = horizontal_ ? OsiHorizontal(gOsi) : OsiVertical(gOsi);
    float values[2][kMaxAxisGroups];
    std::copy(d.steps, d.steps + kMaxAxisGroups, values[0]);
    std::copy(d.repeats, d.repeats + kMaxAxisGroups, values[1]);
    // FillOsiGrid leaves out zeros, so values of earlier groups would remain in the grid without
    // this.
    grid_.ClearData();
    FillOsiGrid(grid_, values);
}

void OsiPage::Init() {
    leaveFlag = 0;
    SetupPageGrid(grid_, horizontal_ ? GridKind::AxisHor : GridKind::AxisVer, kOsiGridRows);
    // Taken right after SetupPageGrid has filled the shared layout; Activate puts this copy back
    // once another grid has changed it.
    layout_ = SaveGridLayoutHead();
    SetGridIntColumn(grid_, 2);
    FillGrid();
    // While neither direction has axes, the vertical page starts with numbers. This has to come
    // before ShowNaming, which shows the value from gOsi.
    if (!horizontal_ && gOsi.hCount == 0 && gOsi.vCount == 0) gOsi.vNaming = 1;
    fields_.SetItems(kOsiNaming, {Str(3003), Str(3004), Str(3005)});
    ShowNaming();
    const OsiDirection d = horizontal_ ? OsiHorizontal(gOsi) : OsiVertical(gOsi);
    fields_.SetText(kOsiOrigin, FormatDlgNumber(d.origin));
    fields_.Enable(kOsiFromNodes, gInput.head.nodeCount > 0);
}

void OsiPage::ShowNaming() {
    const OsiDirection d = horizontal_ ? OsiHorizontal(gOsi) : OsiVertical(gOsi);
    fields_.SetSelection(kOsiNaming, d.naming <= 2 ? d.naming : -1);
}

void OsiPage::Activate() {
    if (layout_.cols != 0) RestoreGridLayoutHead(layout_);
    leaveFlag = 0;
    RegenerateWorkingArrays(gInput);
    ShowSchemeView(View());
}

// Groups end at the first zero step, and everything behind it is cleared. With no naming selected
// the previous mode stays, and an origin that is not a number becomes 0. Coordinates and names are
// not touched here; BuildOsiTables computes them.
void OsiPage::Store() {
    OsiDirection d = horizontal_ ? OsiHorizontal(gOsi) : OsiVertical(gOsi);
    float values[2][kMaxAxisGroups];
    ReadOsiGrid(grid_, values);
    std::fill(d.steps, d.steps + kMaxAxisGroups, 0.0f);
    std::fill(d.repeats, d.repeats + kMaxAxisGroups, 0.0f);
    int groups = 0;
    while (groups < kMaxAxisGroups && values[0][groups] != 0.0f) {
        d.steps[groups] = values[0][groups];
        d.repeats[groups] = values[1][groups];
        ++groups;
    }
    d.groupCount = static_cast<std::uint16_t>(groups);
    const int sel = fields_.Selection(kOsiNaming);
    if (sel >= 0 && sel <= 2) d.naming = static_cast<std::uint8_t>(sel);
    d.origin = FieldValue(fields_, kOsiOrigin);
}

void OsiPage::StoreIntoProject() {
    Store();
    // Must follow Store and precede StoreOsi, otherwise the project would receive coordinates and
    // names that belong to the previous groups.
    BuildOsiTables();
    if (gDesign.GetGroup(1) == nullptr) gDesign.AddGroup(gInput, 0, "", 0, nullptr);
    gDesign.StoreOsi(1, gOsi);
}

void OsiPage::ProjectCommand(SheetHost& host, int command) {
    if (IsSavingProjectCommand(command) && gProjectOpen != 0) {
        // The inner block ends the busy cursor before the command is routed.
        BusyCursor busy;
        StoreIntoProject();
    }
    RouteProjectCommand(host, command, &leaveFlag);
}

bool OsiPage::AxesFromNodes(bool (*confirm)()) {
    const int nodeCount = std::clamp<int>(gInput.head.nodeCount, 0, kMaxElements);
    if (nodeCount == 0 || gUzel == nullptr) return false;
    OsiDirection d = horizontal_ ? OsiHorizontal(gOsi) : OsiVertical(gOsi);
    // The question is asked before anything is changed, so a refusal leaves gOsi and the page as
    // they were. A direction with at most one axis is replaced without asking.
    if (d.count > 1 && !confirm()) return false;
    std::vector<float> values(nodeCount);
    std::int32_t n = 0;
    CollectNodeCoords(static_cast<std::uint16_t>(nodeCount), gUzel, values.data(), &n,
                      horizontal_ ? 1 : 0);
    // A direction holds at most 151 axes: further coordinates are left out.
    n = std::min<std::int32_t>(n, kMaxAxes);
    std::fill(d.steps, d.steps + kMaxAxisGroups, 0.0f);
    std::fill(d.repeats, d.repeats + kMaxAxisGroups, 0.0f);
    std::fill(d.coords, d.coords + kMaxAxes, 0.0f);
    d.count = static_cast<std::uint16_t>(n);
    d.groupCount = static_cast<std::uint16_t>(std::max(0, n - 1));
    std::copy(values.begin(), values.begin() + n, d.coords);
    // Each distance becomes a group of its own with repeat 1: coordinates 0, 6, 9 give the steps 6
    // and 3 from origin 0, so WalkAxes arrives at the same three axes.
    for (int i = 0; i + 1 < n; ++i) {
        d.steps[i] = values[i + 1] - values[i];
        d.repeats[i] = 1.0f;
    }
    d.naming = horizontal_ ? 0 : 1;
    d.origin = n > 0 ? values[0] : 0.0f;
    fields_.SetText(kOsiOrigin, FormatDlgNumber(d.origin));
    ShowNaming();
    FillGrid();
    // Fills in the names for the new naming mode, and must run before the repaint so that the
    // scheme is drawn from finished tables.
    BuildOsiTables();
    InvalidateShemWindow();
    return true;
}

// --- User-names dialog ----------------------------------------------------------------------

void InitOsiNames(Grid& grid, int direction) {
    gOsiNamesDir = direction;
    for (int i = 0; i < kMaxAxes; ++i) {
        // Both directions are loaded, whichever one is shown, so neither buffer keeps names from
        // an earlier use of the dialog.
        PutBuffer(gOsiHorNames[i], StoredName(gOsi.hNames[i]));
        PutBuffer(gOsiVerNames[i], StoredName(gOsi.vNames[i]));
    }
    // One row per axis: a direction has up to 151 of them.
    SetupPageGrid(grid, GridKind::UserName, kMaxAxes);
    grid.SetMaxRows(kMaxAxes);
    grid.SetLock(1, 1, 1, kMaxAxes, true);
    FillOsiNamesGrid(grid, direction);
}

// Works on the buffer and leaves the names in gOsi alone, but the axis count in gOsi is updated.
// In letter or number mode the generated names overwrite the buffer; in user mode the buffer's
// names are kept and only empty ones get a default.
void FillOsiNamesGrid(Grid& grid, int direction) {
    OsiDirection d = direction == 1 ? OsiHorizontal(gOsi) : OsiVertical(gOsi);
    OsiNameBuffer& names = NameBuffer(direction);
    double coords[kMaxAxes];
    const int count = WalkAxes(d, coords);
    d.count = static_cast<std::uint16_t>(count);
    grid.ClearData();
    for (int i = 0; i < count; ++i) {
        if (d.naming != 2) PutBuffer(names[i], GeneratedName(d.naming, i));
        if (names[i][0] == '\0') PutBuffer(names[i], DefaultName(d.horizontal, i));
        char text[64];
        std::snprintf(text, sizeof text, "%lf", coords[i]);
        grid.SetCellText(1, i + 1, text);
        grid.SetCellText(2, i + 1, names[i]);
    }
}

void ReadOsiNamesGrid(const Grid& grid, int direction) {
    OsiDirection d = direction == 1 ? OsiHorizontal(gOsi) : OsiVertical(gOsi);
    OsiNameBuffer& names = NameBuffer(direction);
    int lastCol = 0;
    int lastRow = 0;
    grid.DataExtent(&lastCol, &lastRow);
    for (int r = 1; r <= std::min(lastRow, kMaxAxes); ++r) {
        // The buffer keeps up to 63 characters while gOsi gets the first 15. A name left empty is
        // replaced by its default at the next BuildDirection.
        PutBuffer(names[r - 1], grid.CellText(2, r));
        PutName(d.names[r - 1], names[r - 1]);
    }
    // Without this mode BuildDirection would generate names over the ones just read.
    d.naming = 2;
}
