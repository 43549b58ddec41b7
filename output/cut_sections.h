// Cut sections of the working drawings: the two lists of cut lines (at a given Y, at a given X),
// their packing after editing, the check of the entered lines against the plan extents, the one
// rule by which a cut crosses the members of the plan, and the sheets the sections take in the
// sheet register.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/draw_state.h"  // DRAWPLAN
#include "output/plan_data.h"
#include "platform/ui.h"
#include "records/input_records.h"  // RAZREZ and the working element records
#include "records/project_file.h"   // the two lists, their counts and gRazrezFirstSheet
#include "records/results_file.h"   // DOCREG

// Message ids of the check: 10200 to 10204 for cuts at a given Y, 10205 to 10209 for cuts at a
// given X, 10210 for a negative section number.
enum : int {
    kMsgRazrezBase = 10200,
    kMsgRazrezNegative = 10210,
};

// A cut section of one of the two lists.
struct RazrezRef {
    const RAZREZ* cut;
    bool atY;  // of the list of cuts at a given Y
};

// The cut sections of both lists (the packed slots of each, its first count; a slot numbered 0
// is empty; what an unfinished edit left behind them is no section of the set) in the order of
// the set: by their numbers, as the engineer numbered them, and for one
// number the cut at a given Y before the cut at a given X, each list in slot order. The sheet
// register, the document tree, the section list, the general data and the section sheets all
// walk the sections in this order.
std::vector<RazrezRef> RazrezSetOrder();

// Packs both lists: the used slots (number above 0, or else a coordinate other than 0.0) move to
// the front in their order, the rest is cleared; sets gRazrezAtYCount, gRazrezAtXCount and
// gRazrezTotal.
void CompactRazrezLists();

// Checks every slot of both lists against the plan extents `plan` (Y list first, slot by slot):
// the coordinate inside the plan, the start not after the end, the start not beyond the maximum
// and the end not before the minimum, each failing test one error box owned by `owner`; a slot
// with a negative number gets one box of its own. Slots numbered 0 are not checked. Returns 1
// when a box was shown, else 0.
int32_t CheckRazrezCoords(WindowRef owner, const DRAWPLAN& plan);
// The same against the plan extents of the last rendered working-drawing page (gDraw.plan).
int32_t CheckRazrezCoords(WindowRef owner);

// The crossing list of one cut: one entry per grid line the cut crosses, in rising order along
// the cut. For a cut at a given Y the grid lines are vertical and an entry's first node is its
// lower end, for a cut at a given X they are horizontal and the first node is the left end.
struct RazrezCrossings {
    std::vector<float> value;     // the grid line along the cut (m, relative to the plan minimum)
    std::vector<int32_t> first;   // lower or left end node
    std::vector<int32_t> second;  // upper or right end node
    int32_t Count() const { return static_cast<int32_t>(value.size()); }
};

// The members a cut crosses, by the rule of the section drawing: each grid line (a distinct x of
// the nodes that carry a beam end or a wall for a cut at a given Y, a distinct y for a cut at a
// given X; within the cut's segment when it has one) gives one entry: the first beam across the
// cut that stands on it, else the first such wall, else the first slab that the cut runs through
// with an edge on it. `cut` is in floor coordinates, `plan` the extents the plan records are
// relative to. The sheet count and the section drawings both take their crossings from here.
RazrezCrossings FindRazrezCrossings(const RAZREZ& cut, bool atY, const PlanRecords& records,
                                    const DRAWPLAN& plan);
// The number of entries of that list.
int32_t CountRazrezCrossings(const RAZREZ& cut, bool atY, const PlanRecords& records,
                             const DRAWPLAN& plan);

// Section sheets of n crossings: 8 crossings a sheet on A4, on A3 14 in portrait and 15 in
// landscape; 0 without crossings.
int32_t RazrezSheets(int32_t crossings, bool a3, bool portrait);
// The crossings (and so the member details) a section sheet holds: 8 on A4, on A3 14 in
// portrait and 15 in landscape.
int32_t RazrezCrossingsPerSheet(bool a3, bool portrait);

// The sections' sheets when the drawings open, from the working arrays of the design input (plan
// records built from them), with the orientation the working drawings start in (landscape).
void CountRazrezSheets(DOCREG& reg, const UZEL* nodes, const BALKA* beams, const PLITA* slabs,
                       const STENA* walls);

// The same after the cut-section dialog, on the plan records of the current page (gDraw.plan)
// and the orientation shown. When the sections' sheets change, the whole working-drawing set is
// numbered anew, so that every sheet keeps a number of its own and the numbers run on without a
// gap; without sections the formwork plan has no sheet.
void RecountRazrezSheets(DOCREG& reg, const PlanRecords& records);

// When the working drawings start: the sheet-number base is taken from the register's last
// sheet the first time; the formwork plan and its sections get sheets after it when they have
// none yet.
void AssignRazrezFirstSheet(DOCREG& reg);
