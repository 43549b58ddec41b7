// The drawing sets of a designed floor as the end-to-end tests write and check them: both sets
// written whole as DXF on a format, the cut sections entered in the drawings' cut-section
// dialog, every page of both sets painted on the screen's recording device with its legibility
// faults, and the three sheet checks run over floors' sets in one python process
// (tests/e2e/check_sets.py).
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui.h"
#include "tests/support/text_boxes.h"

// One set as written: its name in the reports ("office_bars A4 KZH"), which set, and its sheets
// (number, batch row, file) in the batch's order.
struct SheetSet {
    std::string name;
    bool productSet = false;
    std::vector<std::pair<int, std::pair<int, std::filesystem::path>>> sheets;
};

// Both sets of the open, designed project written whole as DXF in `format` (1 A4, 2 A3), one
// file a sheet beside the results, then copied into a folder of the set's own under `folder`
// (the next set writes the same names); the sets are named `name` with the format and the set.
std::vector<SheetSet> WriteBothSets(const std::string& name, int format,
                                    const std::filesystem::path& folder, WindowRef owner);

// A cut section as the cut-section dialog's grid takes it: number, coordinate, start, end.
struct CutRow {
    std::string number, coord, start, end;
};
// "Чертежи КЖ" on the designed project with its scheme drawn (the dialog checks the lines
// against the plan shown), the cut-section dialog filled and accepted, the drawings closed.
// The text of the dialog's first box when it refused the cuts, else "".
std::string EnterCutSections(const std::vector<CutRow>& atY, const std::vector<CutRow>& atX,
                             WindowRef owner);

// Every page of the document tree of both sets of the open, designed project in `format`,
// painted on the screen page of a display of 1280 x 1024 (the recording device, its texts
// measured as the screen's drawing face sets them): the legibility faults of each (check
// "screen"), its set named `name` with the format and the set, added to *sets. The number of
// pages painted.
int ScreenFaults(const std::string& name, int format, WindowRef owner,
                 std::vector<FoundFault>* found, std::set<std::string>* sets);

// One floor's two sets for the checks: its name with the format ("seed 7 A3"), whether its title
// blocks carry the margin columns, and its sets (the working drawings first).
struct CheckedFloor {
    std::string name;
    bool margin = false;
    std::vector<SheetSet> sets;
};
// tests/e2e/check_sets.py over the floors, their sheets listed in `list` (a file of its own,
// one argument a line); its report and status. `partial`: the floors are some of those the
// accepted list was made from. `held`: what the checks find is held against the open faults
// (else every fault is reported as found); with WriteOpenFaults() the open faults of the floors'
// sets are written anew.
std::string RunSetChecks(const std::vector<CheckedFloor>& floors, const std::filesystem::path& list,
                         bool partial, int* status, bool held = true);
