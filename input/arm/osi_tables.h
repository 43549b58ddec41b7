// The coordinate axes of a floor: step groups turned into axis coordinates and names, axes from
// the node coordinates, and the logic of the two axes pages and of the user-names dialog.
#pragma once

#include <cstdint>
#include <string>

#include "input/arm/page_fields.h"
#include "input/pages/grid_layout.h"
#include "input/pages/sheet_host.h"
#include "input/scheme/node_coords.h"  // CollectNodeCoords
#include "input/scheme/scheme_state.h"
#include "platform/grid.h"
#include "records/input_records.h"

// One direction of an OSI block: horizontal axes (at Y) or vertical axes (at X).
struct OsiDirection {
    bool horizontal;
    std::uint16_t& count;
    std::uint8_t& naming;  // 0 letters, 1 numbers, 2 user's names
    float& origin;
    std::uint16_t& groupCount;
    float* steps;
    float* repeats;
    float* coords;
    char (*names)[16];
};
OsiDirection OsiHorizontal(OSI& osi);
OsiDirection OsiVertical(OSI& osi);

// Name of axis `index` (0-based) in letter naming: А Б В … Я, А1 Б1 … Я1, А2 …; "З", "Й" and "О"
// are never used. CP1251, at most 15 characters.
std::string AxisLetterName(int index);

// Coordinates of a direction's axes walked from its origin and groups (at most 150 steps, the
// walk ending at the first group without repeats). Returns the number of axes: 0 when no step is
// walked.
int WalkAxes(const OsiDirection& d, double* coords);

// Computes the coordinates and names of both directions of the block from their origins, groups
// and naming modes.
void BuildOsiTables(OSI& osi);
// The same for gOsi.
void BuildOsiTables();

// Step-group grid of a page (2 columns: step, repeat count; 150 rows).
inline constexpr int kOsiGridRows = kMaxAxisGroups;
// Reads columns 1 and 2 of the rows holding data into out[0] (steps) and out[1] (repeats).
void ReadOsiGrid(const Grid& grid, float (&out)[2][kMaxAxisGroups]);
// Writes the values whose size exceeds 1e-12 ("%g").
void FillOsiGrid(Grid& grid, const float (&in)[2][kMaxAxisGroups]);

// Controls of the axes pages.
enum : int {
    kOsiNaming = 102,
    kOsiUserNames = 105,
    kOsiFromNodes = 106,
    kOsiOrigin = 107,
};

inline constexpr int kMsgRemoveAxes = 19;

// One axes page (horizontal or vertical) without its window.
class OsiPage {
public:
    OsiPage(bool horizontal, PageFields& fields);

    Grid& grid() { return grid_; }
    bool horizontal() const { return horizontal_; }
    int View() const { return horizontal_ ? SHEMVIEW_AXISHOR : SHEMVIEW_AXISVER; }

    // First activation: the grid, the naming list and the origin.
    void Init();
    // Activation: the working element arrays regenerated and the scheme shown.
    void Activate();
    // The page's groups, naming and origin into gOsi.
    void Store();
    // Store, compute the tables and put the axes into data group 1 (made when the project has
    // none). Leaving, cancelling and the project commands do this.
    void StoreIntoProject();
    // Command 106: the groups replaced by the distinct node coordinates; `confirm` asks before
    // existing axes are replaced and false leaves everything unchanged.
    bool AxesFromNodes(bool (*confirm)());
    // A project command of the sheet's menu: with a project open, the commands that replace,
    // close or save the project first put the axes into the project; then it goes to the main
    // menu (see RouteProjectCommand).
    void ProjectCommand(SheetHost& host, int command);
    // After the user-names dialog ended with OK: the naming list shows user's names.
    void ShowNaming();

    int leaveFlag = 0;

private:
    void FillGrid();

    bool horizontal_;
    PageFields& fields_;
    Grid grid_;
    // This page's part of the shared grid layout, put back on activation (the names dialog
    // and the other page lay out grids of their own).
    GRIDLAYOUTHEAD layout_{};
};

// Names of one direction as the user-names dialog shows and edits them.
using OsiNameBuffer = char[kMaxAxes][64];
extern int gOsiNamesDir;  // 1 horizontal, 0 vertical
extern OsiNameBuffer gOsiHorNames;
extern OsiNameBuffer gOsiVerNames;

// Grid of the user-names dialog: coordinate (fixed) and name of every axis.
void FillOsiNamesGrid(Grid& grid, int direction);
// The names read back into the buffer and, cut to 15 characters, into gOsi; the direction's
// naming becomes user's names.
void ReadOsiNamesGrid(const Grid& grid, int direction);
// Initialisation of the dialog: the current names of both directions into the buffers, the grid
// set up and filled.
void InitOsiNames(Grid& grid, int direction);
