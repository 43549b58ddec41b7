// The beam reinforcement page: supports, segments and the span grid of required areas per beam,
// and the operations that bring the beam reinforcement records in line with the working beams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/arm/page_fields.h"
#include "input/pages/grid_layout.h"
#include "platform/grid.h"
#include "records/input_records.h"

// Records of gBalkaArm whose three lists are allocated (from the project document's list).
extern std::uint16_t gBalkaArmCount;

// Controls of the beam reinforcement page.
enum : int {
    kArmBalMesh = 103,
    kArmBalNodes = 201,
    kArmBalSupports = 202,
    kArmBalSegments = 203,
    kArmBalCover1 = 204,
    kArmBalCover2 = 205,
    kArmBalCover3 = 206,
    kArmBalList = 401,
    kArmBalLongClass = 402,
    kArmBalTransClass = 403,
    kArmBalLongStandard = 404,
    kArmBalTransStandard = 405,
    kArmBalCopyList = 422,
    kArmBalApply = 608,
    kArmBalSupportsLabel = 651,
    kArmBalKindCarrying = 810,
    kArmBalKindOrdinary = 811,
    kArmBalOption0 = 812,
    kArmBalOption1 = 813,
};

// Messages of the page.
inline constexpr int kMsgNoSupportList = 66002;
inline constexpr int kMsgBadSegments = 66003;
inline constexpr int kMsgBeamInputErrors = 66004;
inline constexpr int kMsgBadSupportList = 66005;

// The span grid: 7 columns (span, start point, end point, AS1, AS2, ASW1, ASW2), the first 3
// locked.
inline constexpr int kBalkaArmGridCols = 7;
inline constexpr int kBalkaArmFixedCols = 3;

// Brings the page copy `target` in line with the working beams (the input's generated beam
// count of them), taking the settings of each beam from the record of `current` with its number
// (beams that share a number take those records in their order) and the defaults for a new
// beam. Lists of `target` come from gMemory. A beam whose nodes cannot be listed leaves its
// record untouched and makes the result 1; else 0.
int RebuildBalkaArm(const BALKA* beams, const UZEL* nodes, std::vector<std::uint16_t>& nodeBuffer,
                    const INPUTBLOCK& input, const BALKAARM* current, BALKAARM* target);

// Moves the first generated-beam-count records of a page copy into gBalkaArm (lists taken from
// the project document, the copy's lists freed) and returns gBalkaArm.
BALKAARM* CommitBalkaArm(const INPUTBLOCK& input, BALKAARM* copy);

// Frees the lists of all 500 records of a page copy (to gMemory) and zeroes the records.
void FreeBalkaArmCopy(BALKAARM* copy);

// Results of reading a support list.
enum class SupportText { Ok, Empty, Unreadable };

// The supports a text names for a beam record: the first node, every further node of the beam
// the text names, and the last node. Numbers that are not nodes of the beam are ignored.
SupportText SupportsFromText(const std::string& text, const BALKAARM& record,
                             std::vector<std::uint16_t>* supports);

// Writes the spans of a beam into the span grid (rows = segments × spans). With skipZeros a value
// below 0.00001 is left empty. Returns 1, or 0 at the first cell the grid refuses.
int FillBalkaArmGrid(Grid& grid, const BALKAARM& record, const PROLET* spans, int spanCount,
                     bool skipZeros);
// Reads the four value columns back into the spans; 0 (nothing read) when the grid holds no data.
int ReadBalkaArmGrid(const Grid& grid, const BALKAARM& record, PROLET* spans, int spanCount);

// The beam reinforcement page without its window: the page copy, the beam lists and the span
// grid, worked through the page's fields.
class ArmBalMPage {
public:
    ArmBalMPage(PageFields& fields);
    ~ArmBalMPage();
    ArmBalMPage(const ArmBalMPage&) = delete;
    ArmBalMPage& operator=(const ArmBalMPage&) = delete;

    Grid& grid() { return grid_; }
    const BALKAARM* copy() const { return copy_; }
    BALKAARM& Current() { return copy_[CurrentBeam()]; }
    // Working-beam index of the entry shown.
    int CurrentBeam() const;
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    bool EditPending() const { return editPending_; }
    const std::vector<PROLET>& SpanBuffer() const { return spanBuf_; }
    int SpanCount() const { return spanCount_; }

    // Initialisation: false when there are no working beams or nodes (the sheet goes to the beam
    // page); true when the page copy and the grid are set up.
    bool Init();

    enum class Activation { ToBeamPage, Refused, Shown };
    // Activation; `pendingRemoval` is set when the beam page asked for the page's removal.
    Activation Activate(bool pendingRemoval);
    // Leaving: reads the page, commits the copy and stores it into the current data group when a
    // project is open and the page holds data. False when the group does not exist (stay on the
    // page).
    bool Leave(bool pendingRemoval, bool noNodes);
    // Before a project command: the same store, then the copy is rebuilt.
    void SaveBeforeCommand(bool pendingRemoval, bool noNodes);

    // Button 608: applies the support list and the segment count; false when refused.
    bool Apply();
    // Command 50: the span buffer from the record and the grid refilled.
    void RefreshGrid();
    // Command 60: the page's fields into the current record; false when a check fails.
    bool ReadPage();
    // List 401: shows another beam.
    void ChangeBeam();
    // Lists 402 and 403: a new class resets its standard.
    void ChangeClass(int id);
    // Notifications of the support list and the segment count.
    void StartEdit();
    // Radio buttons 810 (1) and 811 (0).
    void SetBeamKind(int kind);
    // Radio buttons 812 (0) and 813 (1): the beam option of the floor.
    void SetOption(int option);
    // Check box 103.
    void SetMesh(bool on);
    // List 422: the span values of another beam.
    void CopyFrom();
    // Grid commands (clearing a block) are refused while an edit is pending.
    bool GridCommandsAllowed() const { return !editPending_; }

    // 2 after a project command replaced or closed the project: leaving stores nothing.
    int leaveFlag = 0;

private:
    void Regenerate();
    void BuildLists();
    void FillControls();
    void StoreSupports(const std::vector<std::uint16_t>& supports);
    bool CheckSegments(float* value);
    SupportText ReadSupports(std::vector<std::uint16_t>* supports);
    void TakeSpans();
    void LockFixed();
    void LockAll();
    void CopySpansFrom(int other);

    PageFields& fields_;
    Grid grid_;
    BALKAARM* copy_;  // kMaxElements records, lists from gMemory
    std::vector<int> entries_;
    bool haveEntries_ = false;
    int current_ = 0;
    std::vector<std::uint16_t> nodeBuf_;
    std::vector<PROLET> spanBuf_;
    int spanCount_ = 0;
    bool editPending_ = false;
    bool beamSwitched_ = false;
    bool ready_ = false;  // the copy was rebuilt without failure and not yet committed
    // This page's part of the shared grid layout, put back on activation so that the grid
    // commands keep off the page's fixed columns.
    GRIDLAYOUTHEAD layout_{};
};
