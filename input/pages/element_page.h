// The six element pages of the input sheet (nodes, columns, beams, walls, slabs, holes): what
// their creation, activation, leaving and commands do to the grid and to the working input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/pages/grid_layout.h"
#include "input/pages/sheet_host.h"
#include "platform/grid.h"
#include "records/input_records.h"

enum class ElementKind { Uzel, Kolon, Balka, Stena, Plita, Dira };

// Commands of the element pages.
inline constexpr int kCmdShowPicture = 101;
inline constexpr int kCmdCreateNodes = 106;
inline constexpr int kCmdReadAndCheck = 601;
inline constexpr int kCmdStartDesign = 999;
inline constexpr int kCmdShowRemovedBox = 2000;
inline constexpr int kCmdGoToNodes = 2001;
inline constexpr int kCmdPostGoToNodes = 2002;

// A page's fixed numbers.
struct ElementPageInfo {
    GridKind grid;
    int schemeView;
    int helpContext;
    int picture;      // 0: none
    bool hasArmPage;  // columns, beams and slabs
    ArmPageKind armPage;
    int removedBox;  // box shown on returning with the reinforcement page removed
    const char* templateName;
};
const ElementPageInfo& PageInfo(ElementKind kind);

// The message shown for a cell that is not a number ("2,5", "3a").
inline constexpr int kMsgBadNumber = 67100;

// True when the text is empty or one plain number with "." as decimal point (blanks around it
// allowed).
bool IsNumberText(const std::string& text);
// The first cell of the first `cols` columns of rows 1..MaxRows() whose text is not one plain
// number with "." as decimal point; false when every cell is empty or a number.
bool FindBadNumberCell(const Grid& grid, int cols, int* col, int* row);

// Fetches group `group`'s stored input (under the hourglass) and writes all 500 element rows of
// the kind into the grid. Returns 1 (also when the group does not exist: the grid is left as
// it is).
int ReloadElementGrid(ElementKind kind, int group, Grid& grid);

class ElementPage : public PageLogic {
public:
    ElementPage(ElementKind kind, SheetHost& host);
    ~ElementPage() override;

    ElementKind Kind() const { return kind_; }
    const ElementPageInfo& Info() const { return PageInfo(kind_); }
    Grid& GetGrid() { return grid_; }
    int LeaveFlag() const { return leaveFlag_; }

    // The page is created (before its first activation); its grid is made `gridWidth` pixels
    // wide.
    void Create(int gridWidth);
    void SetActive();
    // True when the page may be left.
    bool KillActive();
    // The sheet is cancelled: the position is kept, then as KillActive.
    bool QueryCancel();
    // The OK button "Конструирование": posts 999 and keeps the sheet open (returns false).
    bool Apply();
    void Command(int command) override;

    // Button 106 (node page): both axis counts at least 2.
    bool NodeCreationEnabled() const;

    // Reads the grid into the working input block: the rows, their count and the generated
    // count. False (a message shown, nothing changed) when a cell is not a number or the rows
    // would make too many elements.
    bool ReadGridIntoInput();

private:
    void ApplyArmPageRule();
    void ApplyPendingRemoval(bool activation);
    std::int16_t* PendingRemovalFlag();
    void FillGridFromInput();
    void ReadAndCheck();
    void ProjectCommand(int command);
    void CreateNodes();
    void ShowBox(int id, BoxButtons buttons, BoxIcon icon, int* answer = nullptr);
    std::int16_t OwnRows() const;

    ElementKind kind_;
    SheetHost& host_;
    Grid grid_;
    GRIDLAYOUTHEAD head_;
    int leaveFlag_ = 0;
    std::vector<std::uint8_t> readBuffer_;  // 500 records of the page's kind
    std::vector<BALKAARM> balkaArmCopy_;    // the beam page's copy for the rebuild
};
