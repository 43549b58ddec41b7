// The element pages' logic over the grid model and the working input block.
#include "input/pages/element_page.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/number_parsing.h"
#include "core/program_state.h"
#include "core/strings.h"
#include "input/arm/balka_arm.h"
#include "input/grid_rows.h"
#include "input/pages/sheet_state.h"
#include "input/working_arrays.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/project.h"

namespace {

// One ElementPage class serves all six kinds; what differs between them comes from this table and
// from switches on the kind. PageInfo indexes the table with the ElementKind value, so the rows
// must stay in the enum's order. Rows with hasArmPage false still carry ArmPageKind::Plit as a
// filler, so armPage means something only after hasArmPage has been tested.
const ElementPageInfo kInfo[] = {
    {GridKind::Uzel, 0, 18, 0, false, ArmPageKind::Plit, 0, "DIALOG_9"},
    {GridKind::Kolon, 1, 19, 121, true, ArmPageKind::KolM, 62, "DIALOG_8"},
    {GridKind::Balka, 2, 21, 122, true, ArmPageKind::BalM, 47, "DIALOG_7"},
    {GridKind::Stena, 3, 22, 123, false, ArmPageKind::Plit, 0, "DIALOG_6"},
    {GridKind::Plita, 4, 23, 124, true, ArmPageKind::Plit, 48, "DIALOG_5"},
    {GridKind::Dira, 4, 26, 127, false, ArmPageKind::Plit, 0, "DIALOG_3"},
};

// The constructor multiplies this by kMaxElements to size readBuffer_, so a new kind needs its
// case here as well as in ReadGridIntoInput.
std::size_t RecordSize(ElementKind kind) {
    switch (kind) {
        case ElementKind::Uzel:
            return sizeof(UZEL);
        case ElementKind::Kolon:
            return sizeof(KOLON);
        case ElementKind::Balka:
            return sizeof(BALKA);
        case ElementKind::Stena:
            return sizeof(STENA);
        case ElementKind::Plita:
            return sizeof(PLITAROW);
        case ElementKind::Dira:
            return sizeof(DIRA);
    }
    return 0;
}

}  // namespace

const ElementPageInfo& PageInfo(ElementKind kind) { return kInfo[static_cast<int>(kind)]; }

// Only trailing blanks and tabs are cut here; leading ones are left to ParseDouble, whose error
// code decides the result.
bool IsNumberText(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) {
        trimmed.pop_back();
    }
    std::uint8_t error = 0;
    ParseDouble(trimmed.c_str(), &error);
    return error == 0;
}

// Scans row by row from row 1, since row 0 holds the headers. With bad cells at column 5 of row 2
// and column 1 of row 3, it gives column 5, row 2. The outputs are written only when it returns
// true.
bool FindBadNumberCell(const Grid& grid, int cols, int* col, int* row) {
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        for (int c = 1; c <= cols; ++c) {
            const std::string& text = grid.CellText(c, r);
            if (text.empty()) continue;
            if (!IsNumberText(text)) {
                *col = c;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

int ReloadElementGrid(ElementKind kind, int group, Grid& grid) {
    BusyCursor busy;
    // The fetched block is kept apart from gInput, so reloading a grid from another group leaves
    // the working input as it is.
    auto input = std::make_unique<INPUTBLOCK>();
    char text[4] = {};
    if (gDesign.FetchInput(static_cast<std::uint16_t>(group), *input, text, sizeof text) != 0) {
        return 1;
    }
    switch (kind) {
        case ElementKind::Uzel:
            // All kMaxElements records are written, whatever row count the fetched header holds,
            // so old grid rows past that count are overwritten too.
            FillUzelGrid(grid, input->uzel, kMaxElements);
            break;
        case ElementKind::Kolon:
            FillKolonGrid(grid, input->kolon, kMaxElements);
            break;
        case ElementKind::Balka:
            FillBalkaGrid(grid, input->balka, kMaxElements);
            break;
        case ElementKind::Stena:
            FillStenaGrid(grid, input->stena, kMaxElements);
            break;
        case ElementKind::Plita:
            FillPlitaGrid(grid, input->plita, kMaxElements);
            break;
        case ElementKind::Dira:
            FillDiraGrid(grid, input->dira, kMaxElements);
            break;
    }
    return 1;
}

// The buffer is raw bytes sized for kMaxElements records of this page's kind; the kind is fixed
// for the page's life, so the casts in ReadGridIntoInput always match that size.
ElementPage::ElementPage(ElementKind kind, SheetHost& host)
    : kind_(kind), host_(host), readBuffer_(RecordSize(kind) * kMaxElements) {
    // Other kinds leave this vector empty, and the destructor uses that to tell whether there is a
    // copy to free.
    if (kind == ElementKind::Balka) balkaArmCopy_.resize(kMaxElements);
}

// The destructor body runs before the members are destroyed, so the records still exist when
// FreeBalkaArmCopy gets them.
ElementPage::~ElementPage() {
    if (!balkaArmCopy_.empty()) FreeBalkaArmCopy(balkaArmCopy_.data());
}

void ElementPage::ShowBox(int id, BoxButtons buttons, BoxIcon icon, int* answer) {
    const int result = GetUi().MessageBox(host_.Owner(), Str(id), gTitle, icon, buttons);
    if (answer) *answer = result;
}

// Counts the rows held in gInput, not those typed in the grid; edits show up here only after
// ReadGridIntoInput.
std::int16_t ElementPage::OwnRows() const {
    const INPUTHEAD& h = gInput.head;
    switch (kind_) {
        case ElementKind::Uzel:
            return h.nodeRows;
        case ElementKind::Kolon:
            return h.columnRows;
        case ElementKind::Balka:
            return h.beamRows;
        case ElementKind::Stena:
            return h.wallRows;
        case ElementKind::Plita:
            return h.slabRows;
        case ElementKind::Dira:
            return h.holeRows;
    }
    return 0;
}

std::int16_t* ElementPage::PendingRemovalFlag() {
    // Without this test the wall page, whose filler is Plit, would get the slab page's flag and
    // could remove that page's reinforcement sheet.
    if (!Info().hasArmPage) return nullptr;
    switch (Info().armPage) {
        case ArmPageKind::Plit:
            return &gArmPlitRemove;
        case ArmPageKind::BalM:
            return &gArmBalMRemove;
        case ArmPageKind::KolM:
            return &gArmKolMRemove;
    }
    return nullptr;
}

bool ElementPage::NodeCreationEnabled() const { return gOsi.hCount >= 2 && gOsi.vCount >= 2; }

// Works in three steps: every cell is checked as a number, the grid is read into readBuffer_, and
// the Store function moves the records into gInput or refuses them. Saving, checking and leaving a
// page all go through here, and they stop when it returns false.
bool ElementPage::ReadGridIntoInput() {
    int badCol = 0;
    int badRow = 0;
    if (FindBadNumberCell(grid_, grid_.MaxCols(), &badCol, &badRow)) {
        char text[kMsgTextSize];
        const char* format = LoadStr(kMsgBadNumber);
        std::string cell = grid_.CellText(badCol, badRow).substr(0, 64);
        // The arguments go in as row, column, text, the reverse of the finder's column-row order;
        // the string table's format must expect them in this order.
        std::snprintf(text, sizeof text, format ? format : "%d %d %s", badRow, badCol,
                      cell.c_str());
        GetUi().MessageBox(host_.Owner(), text, gTitle, BoxIcon::Stop, BoxButtons::Ok);
        return false;
    }
    std::int16_t rowCount = 0;
    int count = 0;
    RowsResult result = RowsResult::Stored;
    void* buf = readBuffer_.data();
    switch (kind_) {
        case ElementKind::Uzel: {
            auto* rows = static_cast<UZEL*>(buf);
            int r = ReadUzelGrid(grid_, rows, &rowCount);
            result = StoreUzelRows(gInput, r, rows, rowCount, &count);
            break;
        }
        case ElementKind::Kolon: {
            auto* rows = static_cast<KOLON*>(buf);
            int r = ReadKolonGrid(grid_, rows, &rowCount);
            result = StoreKolonRows(gInput, r, rows, rowCount, &count);
            break;
        }
        case ElementKind::Balka: {
            auto* rows = static_cast<BALKA*>(buf);
            int r = ReadBalkaGrid(grid_, rows, &rowCount);
            result = StoreBalkaRows(gInput, r, rows, rowCount, &count);
            break;
        }
        case ElementKind::Stena: {
            auto* rows = static_cast<STENA*>(buf);
            int r = ReadStenaGrid(grid_, rows, &rowCount);
            result = StoreStenaRows(gInput, r, rows, rowCount, &count);
            break;
        }
        case ElementKind::Plita: {
            auto* rows = static_cast<PLITAROW*>(buf);
            int r = ReadPlitaGrid(grid_, rows, &rowCount);
            result = StorePlitaRows(gInput, r, rows, rowCount, &count);
            break;
        }
        case ElementKind::Dira: {
            auto* rows = static_cast<DIRA*>(buf);
            int r = ReadDiraGrid(grid_, rows, &rowCount);
            result = StoreDiraRows(gInput, r, rows, rowCount, &count);
            break;
        }
    }
    // On refusal, count holds the number that the Store function reported, and it goes into the
    // message.
    if (result == RowsResult::Refused) {
        char text[kMsgTextSize];
        FormatRowsRefusal(text, kMsgTooManyElements, count);
        GetUi().MessageBox(host_.Owner(), text, gTitle, BoxIcon::Stop, BoxButtons::Ok);
        return false;
    }
    return true;
}

// Uses the header's row counts, not the generated counts such as nodeCount: the grid shows rows as
// entered, and one row may stand for several elements.
void ElementPage::FillGridFromInput() {
    const INPUTHEAD& h = gInput.head;
    switch (kind_) {
        case ElementKind::Uzel:
            FillUzelGrid(grid_, gInput.uzel, h.nodeRows);
            break;
        case ElementKind::Kolon:
            FillKolonGrid(grid_, gInput.kolon, h.columnRows);
            break;
        case ElementKind::Balka:
            FillBalkaGrid(grid_, gInput.balka, h.beamRows);
            break;
        case ElementKind::Stena:
            FillStenaGrid(grid_, gInput.stena, h.wallRows);
            break;
        case ElementKind::Plita:
            FillPlitaGrid(grid_, gInput.plita, h.slabRows);
            break;
        case ElementKind::Dira:
            FillDiraGrid(grid_, gInput.dira, h.holeRows);
            break;
    }
}

// A reinforcement page exists only while there is at least one node row and one row of the page's
// own kind. Adding takes effect at once, but removal is only flagged and is carried out by
// ApplyPendingRemoval. Call it after ReadGridIntoInput, because it judges by the counts in gInput.
void ElementPage::ApplyArmPageRule() {
    if (!Info().hasArmPage) return;
    const ArmPageKind arm = Info().armPage;
    if (gInput.head.nodeRows < 1 || OwnRows() < 1) {
        // The pointer cannot be null here, as hasArmPage was tested above.
        if (host_.HasArmPage(arm)) *PendingRemovalFlag() = 1;
    } else if (!host_.HasArmPage(arm)) {
        host_.AddArmPage(arm);
    }
}

// Carries out a removal flagged by ApplyArmPageRule and clears the flag, so it happens once. The
// box is posted as a command instead of being shown here, and only on activation; on creation the
// page goes without a message.
void ElementPage::ApplyPendingRemoval(bool activation) {
    std::int16_t* flag = PendingRemovalFlag();
    if (!flag || *flag == 0) return;
    *flag = 0;
    host_.RemoveArmPage(Info().armPage);
    if (activation) host_.PostCommand(*this, kCmdShowRemovedBox);
}

void ElementPage::Create(int gridWidth) {
    head_ = GRIDLAYOUTHEAD{};
    ApplyPendingRemoval(false);
    if (kind_ != ElementKind::Uzel) {
        // Without nodes there is nothing to generate from, so the user is sent to the node page.
        // gNoUzelData tells that page that it was reached this way, and it then explains why.
        if (gInput.head.nodeCount == 0) {
            gNoUzelData = 1;
            host_.PostCommand(*this, kCmdPostGoToNodes);
        } else {
            RegenerateWorkingArrays(gInput);
        }
    }
    // The order matters: FillGridLayout loads the shared gGridLayout, and the next two calls read
    // it. The head is kept in the page because another page's creation overwrites the shared
    // record.
    FillGridLayout(Info().grid);
    head_ = SaveGridLayoutHead();
    SetupGridFromLayout(grid_, gridWidth);
    // Clearing the flag before posting makes the explanation appear once; on the node page
    // kCmdGoToNodes shows box 18 instead of changing the page.
    if (kind_ == ElementKind::Uzel && gNoUzelData && gInput.head.nodeCount == 0) {
        gNoUzelData = 0;
        host_.PostCommand(*this, kCmdGoToNodes);
    }
}

// Rebuilds the grid from gInput on each activation, so changes made to the input elsewhere are
// picked up. Clearing leaveFlag_ turns saving on leave back on.
void ElementPage::SetActive() {
    host_.ShowScheme(true);
    leaveFlag_ = 0;
    if (kind_ == ElementKind::Uzel) {
        // GridEditCommand reads fixedCols from the shared layout, so this page's head must be put
        // back before any editing.
        RestoreGridLayoutHead(head_);
        grid_.ClearData();
        if (gInput.head.nodeCount == 0) {
            if (gNoUzelData) {
                gNoUzelData = 0;
                host_.PostCommand(*this, kCmdGoToNodes);
            }
        } else {
            RegenerateWorkingArrays(gInput);
            FillGridFromInput();
            host_.SetSchemeView(Info().schemeView);
        }
    } else if (gInput.head.nodeCount == 0) {
        // The grid is not refilled on this path; KillActive therefore must not read it back, and
        // it tests the same two conditions.
        gNoUzelData = 1;
        host_.PostCommand(*this, kCmdPostGoToNodes);
    } else {
        gNoUzelData = 0;
        RegenerateWorkingArrays(gInput);
        RestoreGridLayoutHead(head_);
        grid_.ClearData();
        FillGridFromInput();
        host_.SetSchemeView(Info().schemeView);
    }
    // Done last, so that the grid is already filled when the box about the removed page comes up.
    ApplyPendingRemoval(true);
}

bool ElementPage::KillActive() {
    // Such a page was not filled by SetActive. Reading its grid would replace the rows in gInput
    // with whatever the grid happens to hold.
    if (kind_ != ElementKind::Uzel && leaveFlag_ == 0 &&
        (gInput.head.nodeCount == 0 || gNoUzelData)) {
        return true;
    }
    // A nonzero leaveFlag_, set by ProjectCommand, means the page is left because of a project
    // command; reading and storing are then skipped.
    if (gProjectOpen && leaveFlag_ == 0) {
        BusyCursor busy;
        if (!ReadGridIntoInput()) return false;
        // Must follow the read, which updates the row counts it tests. A failed store on the next
        // line keeps the user on the page.
        ApplyArmPageRule();
        if (gDesign.StoreInput(gCurGroup, gInput) != 0) return false;
    }
    if (kind_ == ElementKind::Balka && leaveFlag_ == 0) {
        RebuildAndStoreBalkaArm(balkaArmCopy_.data());
    }
    return true;
}

// The position is saved first, so it is kept even when KillActive refuses to let the page go.
bool ElementPage::QueryCancel() {
    host_.SaveSheetPosition();
    return KillActive();
}

bool ElementPage::Apply() {
    host_.PostCommand(*this, kCmdStartDesign);
    return false;
}

// Brings gInput up to date with the grid and checks it, without storing the input block in
// gDesign. The working arrays are regenerated before the beam rebuild and the check, so both run
// on the new rows.
void ElementPage::ReadAndCheck() {
    if (!ReadGridIntoInput()) return;
    RegenerateWorkingArrays(gInput);
    if (kind_ == ElementKind::Balka && gInput.head.nodeCount != 0) {
        RebuildAndStoreBalkaArm(balkaArmCopy_.data());
    }
    host_.ShowScheme(true);
    host_.SetSchemeView(Info().schemeView);
    // With no messages the button is disabled again, which also undoes the state left by an
    // earlier check.
    const int count = CheckWorkingInput(host_.Owner());
    host_.EnableMessagesButton(count > 0);
}

void ElementPage::ProjectCommand(int command) {
    if (IsSavingProjectCommand(command) && gProjectOpen) {
        BusyCursor busy;
        // A bad cell or too many elements drops the whole command: it is neither remembered nor
        // passed to the host.
        if (!ReadGridIntoInput()) return;
        ApplyArmPageRule();
        gDesign.StoreInput(gCurGroup, gInput);
    }
    // Remembered before the host runs the command, so that it is already set while the command
    // runs; a nonzero result takes it back.
    if (IsRememberedProjectCommand(command)) gSheetLastCommand = command;
    if (host_.MenuCommand(command) != 0) {
        gSheetLastCommand = 0;
        return;
    }
    // From here until the next SetActive, KillActive leaves the page without reading the grid or
    // storing the input.
    if (command == 3005 || (IsRememberedProjectCommand(command) && gProjectOpen)) leaveFlag_ = 2;
}

void ElementPage::CreateNodes() {
    if (!NodeCreationEnabled()) return;
    // One node is made for each crossing of the axes. With the limit of 500, 20 by 25 axes just
    // fit, while 20 by 26 give 520 and are refused.
    const int crossings = gOsi.hCount * gOsi.vCount;
    if (crossings > kMaxElements) {
        char text[kMsgTextSize];
        FormatRowsRefusal(text, kMsgTooManyNodes, crossings);
        GetUi().MessageBox(host_.Owner(), text, gTitle, BoxIcon::Stop, BoxButtons::Ok);
        return;
    }
    // Either count being positive is enough to ask, since creating nodes replaces the rows already
    // there. Any answer but OK leaves everything as it was.
    if (gInput.head.nodeCount > 0 || gInput.head.nodeRows > 0) {
        int answer = 0;
        ShowBox(59, BoxButtons::OkCancel, BoxIcon::Question, &answer);
        if (answer != IDOK) return;
    }
    int count = 0;
    if (CreateNodesFromAxes(gInput, gOsi, &count) == RowsResult::Refused) return;
    // Clearing first keeps old rows below the new ones from staying in the grid when fewer nodes
    // are made.
    grid_.ClearData();
    FillGridFromInput();
    RegenerateWorkingArrays(gInput);
    host_.SetSchemeView(0);
}

// Handles both user commands and those the page posts to itself. The project range 3001 to 3030 is
// taken out first, so those numbers never reach the switch.
void ElementPage::Command(int command) {
    if (command >= 3001 && command <= 3030) {
        ProjectCommand(command);
        return;
    }
    switch (command) {
        case IDCANCEL:
            host_.PostSheetCommand(IDCANCEL);
            break;
        case kCmdCreateNodes:
            if (kind_ == ElementKind::Uzel) CreateNodes();
            break;
        case kCmdReadAndCheck:
            ReadAndCheck();
            break;
        case kGridDeleteRows:
        case kGridClearBlock:
        case kGridInsertRow:
            GridEditCommand(grid_, command);
            break;
        case kCmdStartDesign:
            host_.StartDesign();
            break;
        case kCmdShowRemovedBox:
            // A removedBox of 0 means that the kind has no such message.
            if (Info().removedBox) ShowBox(Info().removedBox, BoxButtons::Ok, BoxIcon::Stop);
            break;
        case kCmdGoToNodes:
            // The same command means two things: other pages switch to the node page, while the
            // node page itself tells the user that nodes are needed.
            if (kind_ == ElementKind::Uzel) {
                ShowBox(18, BoxButtons::Ok, BoxIcon::Stop);
            } else {
                host_.SelectPage(1);
            }
            break;
        case kCmdPostGoToNodes:
            // Create and SetActive use this double posting so that the page switch comes after
            // they have returned, one posted command later than a direct kCmdGoToNodes.
            host_.PostCommand(*this, kCmdGoToNodes);
            break;
        default:
            break;
    }
}
