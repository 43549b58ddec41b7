// The column reinforcement page: the segment rows of each column, its classes and covers.
#include "input/arm/kolon_arm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/number_parsing.h"
#include "core/packed.h"
#include "core/program_state.h"
#include "input/pages/grid_layout.h"
#include "input/pages/sheet_state.h"
#include "input/scheme/scheme_state.h"
#include "input/working_arrays.h"
#include "platform/string_table.h"
#include "records/project.h"

namespace {

// Carries column reinforcement between the gKolonArm records, a row buffer and a grid in which one
// row is one segment. Activation regenerates the working columns, lines the records up with them
// by column number, builds the lists and ends in Apply, which refills the grid. Edits return the
// other way: ReadPage and Apply parse the grid into the buffer and copy the buffer into the
// current record. The records are edited in place, and Leave or SaveBeforeCommand then stores them
// into the current group. Two flags decide whether Apply may read the grid: a pending segment
// count change and a column switch.
constexpr float kZero = 0.00001f;
constexpr int kEntryFormat = 66041;  // "%d. Км%-d ( %-d )"
constexpr int kCountTexts = 66042;   // "2", "3"

// Segment rows a record shows: 2 or 3 (anything else, as in a damaged record, shows 2).
int ShownRows(const KOLONARM& r) { return r.segmentCount == 3 ? 3 : 2; }

// Maps a zero-based column index to its field, so that filling and reading the grid share one
// column order. The index must stay below kKolonArmGridCols.
float* RowValue(UCHASTOK& row, int c) {
    float* values[kKolonArmGridCols] = {&row.as1,    &row.as3, &row.asw1, &row.asw2,
                                        &row.length, &row.dw,  &row.sw};
    return values[c];
}

// Replaces only fields that are zero, so repeated calls leave chosen values alone. A cover entered
// as 0 therefore comes back as 20 the next time the record passes through here.
void Defaults(KOLONARM& r) {
    if (r.segmentCount == 0) r.segmentCount = 2;
    if (r.longClass == 0) r.longClass = 3;
    if (r.transClass == 0) r.transClass = 1;
    if (r.longStandard == 0) r.longStandard = 1;
    if (r.transStandard == 0) r.transStandard = 1;
    if (r.cover1 == 0.0f) r.cover1 = 20.0f;
    if (r.cover2 == 0.0f) r.cover2 = 20.0f;
}

// The values of a segment row (everything after its node) set to zero or copied.
void ZeroRow(UCHASTOK& row) {
    const std::int16_t node = row.node;
    row = UCHASTOK{};
    row.node = node;
}

void CopyRow(UCHASTOK& to, const UCHASTOK& from) {
    const std::int16_t node = to.node;
    to = from;
    to.node = node;
}

}  // namespace

// Skipped cells are left as they are, not emptied, so with skipZeros the grid should already be
// clear. Cells count from 1, hence the + 1 on both indexes.
int FillKolonArmGrid(Grid& grid, const UCHASTOK* rows, int count, bool skipZeros) {
    for (int r = 0; r < count; ++r) {
        // RowValue needs a row it can modify, so a local copy stands in for the const one.
        UCHASTOK row = rows[r];
        for (int c = 0; c < kKolonArmGridCols; ++c) {
            const float v = LoadPacked(RowValue(row, c));
            if (skipZeros && std::fabs(v) < kZero) continue;
            if (!grid.SetCellText(c + 1, r + 1, FormatDlgNumber(v))) return 0;
        }
    }
    return 1;
}

int ReadKolonArmGrid(const Grid& grid, UCHASTOK* rows, int count, std::int16_t node) {
    int lastCol = 0;
    int lastRow = 0;
    grid.DataExtent(&lastCol, &lastRow);
    // With no data in the grid the rows stay untouched, and the result 0 tells the caller to keep
    // the record's own segments.
    if (lastRow == 0) return 0;
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < kKolonArmGridCols; ++c)
            ParseDlgNumber(grid.CellText(c + 1, r + 1).c_str(), RowValue(rows[r], c));
        rows[r].node = node;
    }
    return 1;
}

// Reorders the records to follow the working columns, pairing equal numbers in order of
// appearance. With old numbers 1, 2, 2 and columns 2, 1, 2, the new records come from old indexes
// 1, 0 and 2. A column without a partner gets a zeroed record carrying just its number.
void MatchKolonArm(const KOLON* columns, int columnCount, KOLONARM* records) {
    const int count = std::clamp(columnCount, 0, kMaxElements);
    // The records are overwritten below, so matching reads from this copy.
    std::vector<KOLONARM> old(records, records + kMaxElements);
    int c = 0;
    for (const KOLONARM& r : old)
        if (r.columnNumber != 0) ++c;
    // Records written before any column numbers were kept stay where they are.
    if (c == 0) {
        for (int i = 0; i < count; ++i) records[i].columnNumber = columns[i].number;
        return;
    }
    // The first c old records are indexed, which relies on the numbered records standing together
    // from index 0.
    std::unordered_map<std::int16_t, std::vector<int>> byNumber;
    for (int i = 0; i < c; ++i) byNumber[old[i].columnNumber].push_back(i);
    std::unordered_map<std::int16_t, int> taken;
    for (int i = 0; i < kMaxElements; ++i) records[i] = KOLONARM{};
    for (int i = 0; i < count; ++i) {
        const std::int16_t number = columns[i].number;
        // Counts how often this number has come up so far: the first column with it gets k = 0,
        // the next k = 1.
        const int k = taken[number]++;
        auto it = byNumber.find(number);
        if (it != byNumber.end() && k < static_cast<int>(it->second.size()))
            records[i] = old[it->second[k]];
        records[i].columnNumber = number;
    }
}

ArmKolMPage::ArmKolMPage(PageFields& fields) : fields_(fields) {}

int ArmKolMPage::Columns() const {
    return std::clamp<int>(gInput.head.columnCount, 0, kMaxElements);
}

// Translates the list position into a working column index, since columns sharing a number have
// one entry. Before the lists are built it gives 0.
int ArmKolMPage::CurrentColumn() const {
    if (entries_.empty()) return 0;
    return entries_[std::clamp<int>(current_, 0, static_cast<int>(entries_.size()) - 1)];
}

// Matching comes second because it reads the column numbers from gKolon as the regeneration leaves
// them.
void ArmKolMPage::Regenerate() {
    RegenerateWorkingArrays(gInput);
    MatchKolonArm(gKolon, Columns(), gKolonArm);
}

void ArmKolMPage::TakeRows() {
    const KOLONARM& r = Current();
    rowCount_ = ShownRows(r);
    // All five segments are buffered, though just rowCount_ of them are shown and read back.
    std::copy(r.segments, r.segments + 5, rowBuf_);
}

void ArmKolMPage::SetGridLocks(bool locked) {
    grid_.SetLock(1, 1, kKolonArmGridCols, grid_.MaxRows(), locked);
}

// Runs before the lists exist, so the current column is index 0 and its record needs its defaults
// here.
bool ArmKolMPage::Init() {
    if (Columns() == 0 || gInput.head.nodeCount <= 0) return false;
    Regenerate();
    current_ = 0;
    gArmKolonCur = static_cast<std::uint16_t>(0);
    Defaults(gKolonArm[0]);
    TakeRows();
    SetupPageGrid(grid_, GridKind::ArmKolM, rowCount_);
    layout_ = SaveGridLayoutHead();
    FillKolonArmGrid(grid_, rowBuf_, rowCount_, true);
    return true;
}

void ArmKolMPage::BuildLists() {
    entries_.clear();
    std::vector<std::string> items;
    std::unordered_set<std::int16_t> seen;
    const std::string format = Str(kEntryFormat);
    for (int i = 0; i < Columns(); ++i) {
        gKolonArm[i].columnNumber = gKolon[i].number;
        // Only the first column of each number gets an entry. Numbers 1, 1, 2 give entries_ = {0,
        // 2}, and the second list item leads to working column 2.
        if (!seen.insert(gKolon[i].number).second) continue;
        char text[64];
        std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(entries_.size()) + 1,
                      gKolon[i].number, gKolon[i].node);
        items.emplace_back(text);
        entries_.push_back(i);
        Defaults(gKolonArm[i]);
    }
    haveEntries_ = true;
    if (current_ >= static_cast<int>(entries_.size())) current_ = 0;
    fields_.SetItems(kArmKolList, items);
    fields_.SetItems(kArmKolCopyList, items);
    fields_.SetSelection(kArmKolList, current_);
    fields_.SetSelection(kArmKolCopyList, current_);
}

void ArmKolMPage::FillControls() {
    const KOLONARM& r = Current();
    fields_.SetText(kArmKolCover1, FormatDlgNumber(r.cover1));
    fields_.SetText(kArmKolCover2, FormatDlgNumber(r.cover2));
    ShowArmClass(fields_, kArmKolLongClass, kArmKolLongStandard, r.longClass, r.longStandard);
    ShowArmClass(fields_, kArmKolTransClass, kArmKolTransStandard, r.transClass, r.transStandard);
    fields_.SetItems(kArmKolSegments, {Str(kCountTexts), Str(kCountTexts + 1)});
    // Selection 0 stands for two rows and 1 for three; ReadPage and Apply add the 2 back.
    fields_.SetSelection(kArmKolSegments, ShownRows(r) - 2);
    fields_.SetSelection(kArmKolCopyList, current_);
}

ArmKolMPage::Activation ArmKolMPage::Activate(bool pendingRemoval) {
    leaveFlag = 0;
    if (current_ >= Columns()) current_ = 0;
    if (pendingRemoval || gInput.head.nodeCount <= 0 || Columns() == 0) {
        ready_ = false;
        return Activation::ToColumnPage;
    }
    Regenerate();
    BuildLists();
    FillControls();
    fields_.SetChecked(kArmKolCages, gInput.head.columnOption == 0);
    fields_.SetChecked(kArmKolBars, gInput.head.columnOption != 0);
    // A grid without columns has not been set up by Init yet, so it is prepared here before its
    // layout is restored.
    if (grid_.MaxCols() == 0) {
        SetupPageGrid(grid_, GridKind::ArmKolM, 0);
        layout_ = SaveGridLayoutHead();
    }
    // Both flags must be down before Apply below, or it would take the grid's old contents into
    // the record.
    editPending_ = false;
    columnSwitched_ = false;
    RestoreGridLayoutHead(layout_);
    fields_.Enable(kArmKolApply, false);
    SetGridLocks(false);
    ShowSchemeView(SHEMVIEW_ARMKOLON);
    ready_ = true;
    // With no edit pending this just takes over the segment count shown and refills the grid.
    Apply();
    return Activation::Shown;
}

void ArmKolMPage::RefreshGrid() {
    gArmKolonCur = static_cast<std::uint16_t>(CurrentColumn());
    TakeRows();
    // Unlocking comes before the row limit changes, so it still covers the rows StartEdit locked.
    SetGridLocks(false);
    grid_.ClearData();
    grid_.SetMaxRows(rowCount_);
    FillKolonArmGrid(grid_, rowBuf_, rowCount_, true);
}

void ArmKolMPage::ReadPage() {
    KOLONARM& r = Current();
    const std::int16_t node = Columns() > 0 ? gKolon[CurrentColumn()].node : 0;
    // Rows beyond rowCount_ keep their values in the record, so a third segment survives while two
    // are shown.
    if (ReadKolonArmGrid(grid_, rowBuf_, rowCount_, node) != 0)
        std::copy(rowBuf_, rowBuf_ + rowCount_, r.segments);
    r.cover1 = FieldValue(fields_, kArmKolCover1);
    r.cover2 = FieldValue(fields_, kArmKolCover2);
    // Lists count from 0 and the record's classes and standards from 1. With nothing selected the
    // old value stays.
    auto take = [this](int id, std::int16_t& field) {
        const int sel = fields_.Selection(id);
        if (sel >= 0) field = static_cast<std::int16_t>(sel + 1);
    };
    take(kArmKolLongClass, r.longClass);
    take(kArmKolTransClass, r.transClass);
    take(kArmKolLongStandard, r.longStandard);
    take(kArmKolTransStandard, r.transStandard);
    const int sel = fields_.Selection(kArmKolSegments);
    if (sel >= 0) r.segmentCount = static_cast<std::int16_t>(sel + 2);
    NormaliseArmClasses(r);
    RefreshArmData(r, gInput.head.columnDiameters);
}

void ArmKolMPage::Apply() {
    KOLONARM& r = Current();
    // The grid is read with the old rowCount_, before the new segment count is taken. After a
    // column switch it still shows the previous column, so reading it would put those values into
    // the new record.
    if (editPending_ && !columnSwitched_) {
        const std::int16_t node = gKolon[CurrentColumn()].node;
        if (ReadKolonArmGrid(grid_, rowBuf_, rowCount_, node) != 0)
            std::copy(rowBuf_, rowBuf_ + rowCount_, r.segments);
    } else if (columnSwitched_) {
        columnSwitched_ = false;
    }
    const int sel = fields_.Selection(kArmKolSegments);
    if (sel >= 0) r.segmentCount = static_cast<std::int16_t>(sel + 2);
    gArmKolonCur = static_cast<std::uint16_t>(CurrentColumn());
    if (editPending_) {
        fields_.Enable(kArmKolApply, false);
        editPending_ = false;
    }
    RefreshGrid();
}

void ArmKolMPage::StartEdit() {
    const int sel = fields_.Selection(kArmKolSegments);
    // An edit starts only when the selected count differs from the record's: with 2 stored,
    // selection 1 (three rows) starts one and selection 0 does not.
    if (editPending_ || !haveEntries_ || sel < 0 || sel + 2 == Current().segmentCount) return;
    fields_.Enable(kArmKolApply, true);
    // The cells stay locked until RefreshGrid runs, so values cannot change while the row count is
    // undecided.
    SetGridLocks(true);
    editPending_ = true;
}

void ArmKolMPage::ChangeColumn() {
    const int sel = fields_.Selection(kArmKolList);
    if (Columns() <= 1 || gInput.head.nodeCount <= 0 || sel == current_ || sel < 0 ||
        sel >= static_cast<int>(entries_.size()))
        return;
    // The page must be read while current_ still points at the column being left; afterwards its
    // fields would land in the wrong record.
    ReadPage();
    columnSwitched_ = true;
    current_ = sel;
    gArmKolonCur = static_cast<std::uint16_t>(CurrentColumn());
    TakeRows();
    FillControls();
    ShowSchemeView(SHEMVIEW_ARMKOLON);
    Apply();
}

void ArmKolMPage::ChangeClass(int id) {
    const int sel = fields_.Selection(id);
    if (sel < 0) return;
    KOLONARM& r = Current();
    const bool longBars = id == kArmKolLongClass;
    std::int16_t& k = longBars ? r.longClass : r.transClass;
    std::int16_t& standard = longBars ? r.longStandard : r.transStandard;
    // Reselecting the same class returns early and so keeps the chosen standard.
    if (sel + 1 == k) return;
    k = static_cast<std::int16_t>(sel + 1);
    standard = 1;
    const int standardId = longBars ? kArmKolLongStandard : kArmKolTransStandard;
    fields_.SetItems(standardId, ArmStandardNames(k));
    fields_.SetSelection(standardId, 0);
}

// Changes the buffer and the grid; the current record receives the values when the page is next
// read.
void ArmKolMPage::CopyFrom() {
    if (editPending_ || !haveEntries_) return;
    const int sel = fields_.Selection(kArmKolCopyList);
    if (sel < 0 || sel == current_ || sel >= static_cast<int>(entries_.size())) return;
    BusyCursor busy;
    const KOLONARM& o = gKolonArm[entries_[sel]];
    const int count = rowCount_;
    // With three rows shown and a source of two, two are copied and the third is zeroed. With two
    // shown and a source of three, the third is dropped.
    const int k = o.segmentCount <= 0 ? 0 : std::min<int>(count, std::min<int>(o.segmentCount, 5));
    for (int r = 0; r < k; ++r) CopyRow(rowBuf_[r], o.segments[r]);
    for (int r = k; r < count; ++r) ZeroRow(rowBuf_[r]);
    // Zeros are written out here because the grid is not cleared first, and skipping them would
    // leave old values standing.
    FillKolonArmGrid(grid_, rowBuf_, rowCount_, false);
}

void ArmKolMPage::SetOption(int option) {
    gInput.head.columnOption = static_cast<std::int16_t>(option);
    fields_.SetChecked(kArmKolCages, option == 0);
    fields_.SetChecked(kArmKolBars, option != 0);
}

bool ArmKolMPage::Leave(bool pendingRemoval, bool noNodes) {
    if (gProjectOpen != 0 && leaveFlag == 0 && !pendingRemoval && !noNodes && ready_) {
        BusyCursor busy;
        ReadPage();
        // On failure ready_ stays set, so a later Leave tries the store again.
        if (gDesign.StoreKolonArm(gCurGroup, gInput, gKolonArm) != 0) return false;
        ready_ = false;
    }
    haveEntries_ = false;
    return true;
}

// Leaves ready_ set, so leaving the page afterwards can still store later edits.
void ArmKolMPage::SaveBeforeCommand(bool pendingRemoval, bool noNodes) {
    if (gProjectOpen == 0 || pendingRemoval || noNodes || !ready_) return;
    BusyCursor busy;
    ReadPage();
    gDesign.StoreKolonArm(gCurGroup, gInput, gKolonArm);
}
