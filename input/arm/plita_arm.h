// The slab reinforcement page: the area grid of each slab number and the floor's slab options.
#pragma once

#include <vector>

#include "input/arm/page_fields.h"
#include "input/pages/grid_layout.h"
#include "platform/grid.h"
#include "records/input_records.h"

// Controls of the slab reinforcement page.
enum : int {
    kArmPlitLengthLimit = 203,
    kArmPlitCover1 = 204,
    kArmPlitCover2 = 205,
    kArmPlitList = 401,
    kArmPlitClass1 = 402,
    kArmPlitClass2 = 403,
    kArmPlitStandard1 = 404,
    kArmPlitStandard2 = 405,
    kArmPlitCopyList = 422,
    kArmPlitMeshes = 810,
    kArmPlitBars = 811,
};

// The area grid: 8 columns (name, zone, two nodes, four areas), 5 rows (four edges and the field),
// the first 4 columns locked.
inline constexpr int kPlitaArmGridCols = 8;
inline constexpr int kPlitaArmGridRows = 5;
inline constexpr int kPlitaArmFixedCols = 4;

// Writes the record of `slab` (its corners from the working slab) into the area grid; 0 at the
// first cell the grid refuses, else 1.
int FillPlitaArmGrid(Grid& grid, const PLITA& slab, const PLITAARM& record);
// Reads the slab number and the areas back; 0 (nothing read) when the grid holds no data.
int ReadPlitaArmGrid(const Grid& grid, PLITAARM& record);

// The slab reinforcement page without its window.
class ArmPlitPage {
public:
    ArmPlitPage(PageFields& fields);
    ArmPlitPage(const ArmPlitPage&) = delete;
    ArmPlitPage& operator=(const ArmPlitPage&) = delete;

    Grid& grid() { return grid_; }
    const std::vector<PLITAARM>& copy() const { return copy_; }
    int CurrentSlab() const;
    int EntryCount() const { return static_cast<int>(entries_.size()); }

    // Initialisation: false when there are no working slabs or nodes.
    bool Init();
    enum class Activation { ToSlabPage, Shown };
    Activation Activate(bool pendingRemoval);
    // Leaving: the options and the areas into the input block, stored into the current data group
    // when a project is open. False when the group does not exist (stay on the page).
    bool Leave(bool pendingRemoval, bool noNodes);
    // Before a project command: the same store.
    void SaveBeforeCommand();

    // The grid into the page copy, then the copy into gPlitaArm for every slab of each number.
    void WriteBack();
    // The floor options from the fields into the input header.
    void ReadOptions();
    void RefreshGrid();
    void ChangeSlab();
    void ChangeClass(int id);
    void CopyFrom();
    // Radio buttons 810 (0, welded meshes) and 811 (1, separate bars).
    void SetArmKind(int kind);

    int leaveFlag = 0;

private:
    void BuildCopy();
    void BuildLists();
    void DefaultCovers();

    PageFields& fields_;
    Grid grid_;
    std::vector<PLITAARM> copy_;
    std::vector<int> entries_;
    bool haveEntries_ = false;
    int current_ = 0;
    bool ready_ = false;
    // This page's part of the shared grid layout, put back on activation so that clearing a
    // block keeps off the zone names and node numbers.
    GRIDLAYOUTHEAD layout_{};
};
