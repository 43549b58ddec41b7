// The column reinforcement page: the segment rows of each column, its classes and covers.
#pragma once

#include <vector>

#include "input/arm/page_fields.h"
#include "input/pages/grid_layout.h"
#include "platform/grid.h"
#include "records/input_records.h"

// Controls of the column reinforcement page.
enum : int {
    kArmKolSegments = 102,
    kArmKolCover1 = 204,
    kArmKolCover2 = 205,
    kArmKolList = 401,
    kArmKolLongClass = 402,
    kArmKolTransClass = 403,
    kArmKolLongStandard = 404,
    kArmKolTransStandard = 405,
    kArmKolCopyList = 422,
    kArmKolApply = 608,
    kArmKolCages = 810,
    kArmKolBars = 811,
};

// The segment grid: 7 columns (AS1, AS3, ASW1, ASW2, length, dw, Sw), one row per segment.
inline constexpr int kKolonArmGridCols = 7;

// Writes `count` segment rows into the grid ("%g"; with skipZeros a value below 0.00001 stays
// empty); 0 at the first cell the grid refuses, else 1.
int FillKolonArmGrid(Grid& grid, const UCHASTOK* rows, int count, bool skipZeros);
// Reads `count` rows back, each on `node`; 0 (nothing read) when the grid holds no data.
int ReadKolonArmGrid(const Grid& grid, UCHASTOK* rows, int count, std::int16_t node);

// Puts the records of gKolonArm in line with the working columns: each column takes the record
// that held its number (columns sharing a number take those records in their order), a new
// column an empty record with its number. Records that no column holds any more are cleared.
void MatchKolonArm(const KOLON* columns, int columnCount, KOLONARM* records);

// The column reinforcement page without its window; it edits gKolonArm.
class ArmKolMPage {
public:
    ArmKolMPage(PageFields& fields);
    ArmKolMPage(const ArmKolMPage&) = delete;
    ArmKolMPage& operator=(const ArmKolMPage&) = delete;

    Grid& grid() { return grid_; }
    int CurrentColumn() const;
    KOLONARM& Current() { return gKolonArm[CurrentColumn()]; }
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    bool EditPending() const { return editPending_; }

    bool Init();
    enum class Activation { ToColumnPage, Shown };
    Activation Activate(bool pendingRemoval);
    // Leaving: reads the page and stores the column records into the current data group when a
    // project is open. False when the group does not exist (stay on the page).
    bool Leave(bool pendingRemoval, bool noNodes);
    // Before a project command: the same store, so that a saved project holds the page's edits.
    void SaveBeforeCommand(bool pendingRemoval, bool noNodes);

    void Apply();
    void RefreshGrid();
    void ReadPage();
    void ChangeColumn();
    void ChangeClass(int id);
    // List 102: a new segment count waits for the apply button.
    void StartEdit();
    void CopyFrom();
    // Radio buttons 810 (0, welded cages) and 811 (1, separate bars with bent ties).
    void SetOption(int option);
    bool GridCommandsAllowed() const { return !editPending_; }

    int leaveFlag = 0;

private:
    int Columns() const;
    void Regenerate();
    void BuildLists();
    void FillControls();
    void TakeRows();
    void SetGridLocks(bool locked);

    PageFields& fields_;
    Grid grid_;
    std::vector<int> entries_;
    bool haveEntries_ = false;
    int current_ = 0;
    UCHASTOK rowBuf_[5] = {};
    int rowCount_ = 0;
    bool editPending_ = false;
    bool columnSwitched_ = false;
    bool ready_ = false;
    // This page's part of the shared grid layout, put back on activation.
    GRIDLAYOUTHEAD layout_{};
};
