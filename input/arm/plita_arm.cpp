// The slab reinforcement page: the area grid of each slab number and the floor's slab options.
#include "input/arm/plita_arm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/number_parsing.h"
#include "core/program_state.h"
#include "input/pages/grid_layout.h"
#include "input/pages/sheet_state.h"
#include "input/scheme/scheme_state.h"
#include "input/working_arrays.h"
#include "platform/string_table.h"
#include "records/project.h"

namespace {

// Shows and edits the reinforcement areas of the slabs, one grid for each distinct slab number,
// together with the floor's slab options. The data goes from gPlitaArm into copy_, which is
// indexed by working slab, then into the grid, and returns the same way through WriteBack.
// entries_ maps a position in the slab list to the first slab of that number, and current_ is such
// a position, not a slab index. Init must run before Activate, and Activate must build copy_ and
// entries_ before the grid can be filled. The flags ready_ and haveEntries_ keep the saving
// methods from reading a page that was not activated.
constexpr float kZero = 0.00001f;
constexpr int kEntryFormat = 66021;  // "%d. Пм%-d"
constexpr int kNameFormat = 66022;   // "Пм%g"
constexpr int kNoNode = 66031;       // "-"
constexpr int kZoneNames = 400;      // "A-B" .. "D-A", "Поле"

// The stored count is held within the record tables, so loops up to this value can index gPlita
// and copy_ directly.
int Slabs(const INPUTBLOCK& in) { return std::clamp<int>(in.slabGenCount, 0, kMaxElements); }

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The four areas of grid row `row` (1..5) of a record: top X, bottom X, top Y, bottom Y.
void RowAreas(PLITAAREAS& a, int row, float* out[4]) {
    // Rows 1 to 4 are the edges and use array indexes 0 to 3; row 5 is the field, which has
    // members of its own.
    if (row < 5) {
        out[0] = &a.asxTop[row - 1];
        out[1] = &a.asxBottom[row - 1];
        out[2] = &a.asyTop[row - 1];
        out[3] = &a.asyBottom[row - 1];
    } else {
        out[0] = &a.asxTopField;
        out[1] = &a.asxBottomField;
        out[2] = &a.asyTopField;
        out[3] = &a.asyBottomField;
    }
}

}  // namespace

// The caller must clear the value cells first, because areas near zero are skipped and would leave
// the old text standing.
int FillPlitaArmGrid(Grid& grid, const PLITA& slab, const PLITAARM& record) {
    // A record without a number yet is shown under the number of its slab.
    const int number = record.number != 0 ? record.number : slab.number;
    char name[32];
    std::snprintf(name, sizeof name, Str(kNameFormat), static_cast<double>(number));
    if (!grid.SetCellText(1, 1, name)) return 0;
    // A is repeated at the end so that edge row r runs from corners[r - 1] to corners[r]; row 4
    // then gives D to A without a special case.
    const std::uint16_t corners[5] = {slab.A, slab.B, slab.C, slab.D, slab.A};
    // RowAreas hands out writable pointers, so it works on a local copy of the const record.
    PLITAAREAS areas = record.areas;
    for (int row = 1; row <= kPlitaArmGridRows; ++row) {
        if (!grid.SetCellText(2, row, Str(kZoneNames + row - 1))) return 0;
        const bool field = row == kPlitaArmGridRows;
        if (!grid.SetCellText(3, row, field ? Str(kNoNode) : Number(corners[row - 1]))) return 0;
        if (!grid.SetCellText(4, row, field ? Str(kNoNode) : Number(corners[row]))) return 0;
        float* values[4];
        RowAreas(areas, row, values);
        for (int v = 0; v < 4; ++v) {
            if (std::fabs(*values[v]) < kZero) continue;
            if (!grid.SetCellText(5 + v, row, Number(*values[v]))) return 0;
        }
    }
    return 1;
}

// Expects the layout that FillPlitaArmGrid writes: the name in cell (1, 1) and the areas in
// columns 5 to 8.
int ReadPlitaArmGrid(const Grid& grid, PLITAARM& record) {
    int lastCol = 0;
    int lastRow = 0;
    grid.DataExtent(&lastCol, &lastRow);
    if (lastRow == 0) return 0;
    const std::string& name = grid.CellText(1, 1);
    if (!name.empty()) {
        char a = 0;
        char b = 0;
        float number = 0.0f;
        // The name is two single-byte characters followed by the number. If it does not scan that
        // way, the record keeps the number it had.
        if (std::sscanf(name.c_str(), "%c%c%g", &a, &b, &number) == 3)
            record.number = static_cast<std::int16_t>(number + 0.0001f);
    }
    for (int row = 1; row <= kPlitaArmGridRows; ++row) {
        float* values[4];
        RowAreas(record.areas, row, values);
        for (int v = 0; v < 4; ++v) ParseDlgNumber(grid.CellText(5 + v, row).c_str(), values[v]);
    }
    return 1;
}

// copy_ gets its full size here and is not resized later, so any working slab index is valid in
// it.
ArmPlitPage::ArmPlitPage(PageFields& fields) : fields_(fields), copy_(kMaxElements) {}

// Turns the list position into an index of gPlita and copy_. With no entries it gives 0, and a
// position outside the list is pulled back to the nearest entry.
int ArmPlitPage::CurrentSlab() const {
    if (entries_.empty()) return 0;
    return entries_[std::clamp<int>(current_, 0, static_cast<int>(entries_.size()) - 1)];
}

bool ArmPlitPage::Init() {
    std::fill(copy_.begin(), copy_.end(), PLITAARM{});
    SetupPageGrid(grid_, GridKind::ArmPlit, kPlitaArmGridRows);
    // Taken right after the grid is set up, so that Activate can restore exactly this page's
    // layout.
    layout_ = SaveGridLayoutHead();
    current_ = 0;
    gArmPlitaCur = static_cast<std::uint16_t>(0);
    if (Slabs(gInput) == 0 || gInput.head.nodeCount <= 0) return false;
    INPUTHEAD& h = gInput.head;
    // Zero means "not set" in these options. Classes and standards are stored from 1, as list
    // position plus one, so 0 is free for that meaning.
    if (h.slabLengthLimit == 0.0f) h.slabLengthLimit = 3.0f;
    if (h.slabClass1 == 0) h.slabClass1 = 3;
    if (h.slabClass2 == 0) h.slabClass2 = 1;
    if (h.slabStandard1 == 0) h.slabStandard1 = 1;
    if (h.slabStandard2 == 0) h.slabStandard2 = 1;
    fields_.SetText(kArmPlitLengthLimit, FormatDlgNumber(h.slabLengthLimit));
    // A cover of zero is not shown yet; DefaultCovers chooses its value on activation, when the
    // slab thicknesses are known.
    if (h.slabCover1 != 0.0f) fields_.SetText(kArmPlitCover1, FormatDlgNumber(h.slabCover1));
    if (h.slabCover2 != 0.0f) fields_.SetText(kArmPlitCover2, FormatDlgNumber(h.slabCover2));
    fields_.SetChecked(kArmPlitMeshes, h.slabArmKind == 0);
    fields_.SetChecked(kArmPlitBars, h.slabArmKind != 0);
    ShowArmClass(fields_, kArmPlitClass1, kArmPlitStandard1, h.slabClass1, h.slabStandard1);
    ShowArmClass(fields_, kArmPlitClass2, kArmPlitStandard2, h.slabClass2, h.slabStandard2);
    return true;
}

// Fills copy_ so that each working slab has a record under its own number, whatever order
// gPlitaArm is in.
void ArmPlitPage::BuildCopy() {
    const int slabs = Slabs(gInput);
    int c = 0;
    for (int i = 0; i < kMaxElements; ++i)
        if (gPlitaArm[i].number != 0) ++c;
    // No record has a number yet, so the table is taken as it is and each slab's number is written
    // into the record at the same index.
    if (c == 0) {
        std::copy(gPlitaArm, gPlitaArm + kMaxElements, copy_.begin());
        for (int i = 0; i < slabs; ++i) copy_[i].number = gPlita[i].number;
        return;
    }
    std::unordered_map<std::int16_t, int> first;
    // Going downwards lets the lowest index win for a repeated number: with records 3, 5, 3 the
    // entry for 3 ends as index 0.
    for (int i = c - 1; i >= 0; --i) first[gPlitaArm[i].number] = i;
    for (int i = 0; i < slabs; ++i) {
        auto it = first.find(gPlita[i].number);
        if (it != first.end()) {
            copy_[i] = gPlitaArm[it->second];
        } else {
            copy_[i].number = gPlita[i].number;
        }
    }
}

void ArmPlitPage::DefaultCovers() {
    INPUTHEAD& h = gInput.head;
    bool allThick = true;
    // The comparison is strict, so one slab of exactly 100 is enough for the smaller cover:
    // thicknesses 120 and 100 give 10, while 120 and 140 give 15.
    for (int i = 0; i < Slabs(gInput); ++i)
        if (!(gPlita[i].h > 100.0f)) allThick = false;
    const float cover = allThick ? 15.0f : 10.0f;
    // Only a cover that is still zero is replaced; an entered value stays.
    if (h.slabCover1 == 0.0f) h.slabCover1 = cover;
    if (h.slabCover2 == 0.0f) h.slabCover2 = cover;
    fields_.SetText(kArmPlitCover1, FormatDlgNumber(h.slabCover1));
    fields_.SetText(kArmPlitCover2, FormatDlgNumber(h.slabCover2));
}

// Makes one entry for each distinct number. Slabs numbered 4, 4, 7 give entries_ {0, 2} and two
// items, labelled 1 and 2.
void ArmPlitPage::BuildLists() {
    entries_.clear();
    std::vector<std::string> items;
    std::unordered_set<std::int16_t> seen;
    const std::string format = Str(kEntryFormat);
    for (int i = 0; i < Slabs(gInput); ++i) {
        if (!seen.insert(gPlita[i].number).second) continue;
        char text[64];
        std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(entries_.size()) + 1,
                      gPlita[i].number);
        items.emplace_back(text);
        entries_.push_back(i);
    }
    haveEntries_ = true;
    // The list may be shorter than at the last activation, so a position past its end goes back to
    // the first entry.
    if (current_ >= static_cast<int>(entries_.size())) current_ = 0;
    // Both lists get the same items in the same order, so a selection in either one is a position
    // in entries_.
    fields_.SetItems(kArmPlitList, items);
    fields_.SetItems(kArmPlitCopyList, items);
    fields_.SetSelection(kArmPlitList, current_);
    fields_.SetSelection(kArmPlitCopyList, current_);
}

ArmPlitPage::Activation ArmPlitPage::Activate(bool pendingRemoval) {
    leaveFlag = 0;
    if (current_ >= Slabs(gInput)) current_ = 0;
    if (pendingRemoval || gInput.head.nodeCount <= 0 || Slabs(gInput) == 0) {
        // With ready_ off, Leave and SaveBeforeCommand do not read the fields or the grid.
        ready_ = false;
        return Activation::ToSlabPage;
    }
    // The order matters: the copy, the covers and the lists all read the regenerated gPlita, and
    // RefreshGrid needs entries_ and copy_ to find the current record.
    RegenerateWorkingArrays(gInput);
    BuildCopy();
    DefaultCovers();
    BuildLists();
    RestoreGridLayoutHead(layout_);
    RefreshGrid();
    ShowSchemeView(SHEMVIEW_ARMPLIT);
    ready_ = true;
    return Activation::Shown;
}

void ArmPlitPage::RefreshGrid() {
    const int slab = CurrentSlab();
    gArmPlitaCur = static_cast<std::uint16_t>(slab);
    // The whole grid is unlocked before clearing, so the name, zone and node columns are emptied
    // too; they are locked again afterwards.
    grid_.SetLock(1, 1, kPlitaArmGridCols, grid_.MaxRows(), false);
    grid_.ClearData();
    grid_.SetMaxRows(kPlitaArmGridRows);
    grid_.SetLock(1, 1, kPlitaArmFixedCols, kPlitaArmGridRows, true);
    if (Slabs(gInput) > 0 && gPlita != nullptr) FillPlitaArmGrid(grid_, gPlita[slab], copy_[slab]);
}

void ArmPlitPage::WriteBack() {
    if (!haveEntries_) return;
    // The grid belongs to the current slab, so its edits must reach copy_ before the records are
    // spread.
    ReadPlitaArmGrid(grid_, copy_[CurrentSlab()]);
    std::unordered_map<std::int16_t, std::vector<int>> byNumber;
    for (int j = 0; j < Slabs(gInput); ++j) byNumber[gPlita[j].number].push_back(j);
    // Each entry's record goes to all slabs sharing its number. For slabs 4, 4, 7, gPlitaArm[0]
    // and [1] receive copy_[0], and [2] receives copy_[2].
    for (int f : entries_)
        for (int j : byNumber[gPlita[f].number])
            if (j >= f) gPlitaArm[j] = copy_[f];
}

void ArmPlitPage::ReadOptions() {
    INPUTHEAD& h = gInput.head;
    h.slabLengthLimit = FieldValue(fields_, kArmPlitLengthLimit);
    h.slabCover1 = FieldValue(fields_, kArmPlitCover1);
    h.slabCover2 = FieldValue(fields_, kArmPlitCover2);
    auto take = [this](int id, std::int16_t& field) {
        const int sel = fields_.Selection(id);
        // A list without a selection leaves the stored value alone.
        if (sel >= 0) field = static_cast<std::int16_t>(sel + 1);
    };
    take(kArmPlitClass1, h.slabClass1);
    take(kArmPlitClass2, h.slabClass2);
    take(kArmPlitStandard1, h.slabStandard1);
    take(kArmPlitStandard2, h.slabStandard2);
}

void ArmPlitPage::ChangeSlab() {
    const int sel = fields_.Selection(kArmPlitList);
    if (Slabs(gInput) <= 1 || gInput.head.nodeCount <= 0 || sel == current_ || sel < 0 ||
        sel >= static_cast<int>(entries_.size()))
        return;
    // Must come before current_ changes, or the old slab's grid would be read into the new slab's
    // record.
    WriteBack();
    current_ = sel;
    fields_.SetSelection(kArmPlitCopyList, current_);
    // Set here because the scheme is shown before RefreshGrid sets it again.
    gArmPlitaCur = static_cast<std::uint16_t>(CurrentSlab());
    ShowSchemeView(SHEMVIEW_ARMPLIT);
    RefreshGrid();
}

void ArmPlitPage::ChangeClass(int id) {
    const int sel = fields_.Selection(id);
    if (sel < 0) return;
    INPUTHEAD& h = gInput.head;
    const bool first = id == kArmPlitClass1;
    std::int16_t& k = first ? h.slabClass1 : h.slabClass2;
    std::int16_t& standard = first ? h.slabStandard1 : h.slabStandard2;
    // Choosing the same class again must not reset the standard that was picked for it.
    if (sel + 1 == k) return;
    // The list of standards depends on the class, so a new class starts again at the first one.
    standard = 1;
    k = static_cast<std::int16_t>(sel + 1);
    const int standardId = first ? kArmPlitStandard1 : kArmPlitStandard2;
    fields_.SetItems(standardId, ArmStandardNames(k));
    fields_.SetSelection(standardId, 0);
}

// Takes the source from copy_, and values typed into the current grid are replaced. gPlitaArm
// changes only at the next WriteBack.
void ArmPlitPage::CopyFrom() {
    if (!haveEntries_) return;
    const int sel = fields_.Selection(kArmPlitCopyList);
    if (sel < 0 || sel == current_ || sel >= static_cast<int>(entries_.size())) return;
    BusyCursor busy;
    const int slab = CurrentSlab();
    // Everything after the slab number: the areas and the reserved tail; the two words before
    // the number stay the current slab's.
    copy_[slab].areas = copy_[entries_[sel]].areas;
    // The grid shows exactly the copied record: every value cell is written anew.
    grid_.ClearRange(kPlitaArmFixedCols + 1, 1, kPlitaArmGridCols, kPlitaArmGridRows);
    FillPlitaArmGrid(grid_, gPlita[slab], copy_[slab]);
}

void ArmPlitPage::SetArmKind(int kind) {
    gInput.head.slabArmKind = static_cast<std::int16_t>(kind);
    fields_.SetChecked(kArmPlitMeshes, kind == 0);
    fields_.SetChecked(kArmPlitBars, kind != 0);
}

bool ArmPlitPage::Leave(bool pendingRemoval, bool noNodes) {
    if (gProjectOpen != 0 && leaveFlag == 0) {
        // When the page was not ready the fields are not read, but the input block is still stored
        // as it stands.
        if (!pendingRemoval && !noNodes && ready_) {
            ReadOptions();
            BusyCursor busy;
            WriteBack();
        }
        // On failure the flags stay set, so the page remains usable and leaving can be tried
        // again.
        if (gDesign.StoreInput(gCurGroup, gInput) != 0) return false;
    }
    haveEntries_ = false;
    ready_ = false;
    return true;
}

void ArmPlitPage::SaveBeforeCommand() {
    if (gProjectOpen == 0) return;
    BusyCursor busy;
    if (ready_) {
        ReadOptions();
        WriteBack();
    }
    gDesign.StoreInput(gCurGroup, gInput);
}
