// State of the drawings every renderer, generator, dialog and batch reads: the document flags of
// the shown sheet and the current items (sheet, beam, column, cut section, cage, mesh), with the
// set of the drawings window. All of it starts at zero and outlives a closed drawings window, so
// that the next window starts from what the last one left, except where a set's start sets it.
#pragma once

#include <cstdint>

#include "core/program_state.h"  // gKzhiMode, the document set of the drawings window

#pragma pack(push, 1)

// Which document is shown or printed, the display toggles and the batch state; each field 0 or 1.
// At most one document field (generalData .. dira) is 1 at a time.
struct DOCFLAGS {
    int32_t axesThrough;  // axes drawn through the whole plan
    int32_t axesContour;  // axes drawn along the contour; never with axesThrough
    int32_t shtamp3;      // main 185 x 55 title block
    int32_t shtamp4;      // title block of the product set
    int32_t shtamp5;      // 185 x 40 title block
    int32_t shtamp6;      // 185 x 15 title block of later sheets
    int32_t landscape;    // sheet in landscape
    int32_t portrait;     // sheet in portrait; never with landscape
    // Documents.
    int32_t generalData;       // general data of either set
    int32_t generalNotes;      // general notes
    int32_t scheme;            // structural scheme
    int32_t formwork;          // formwork plan
    int32_t razrez;            // section sheets
    int32_t balka;             // beam document
    int32_t kolon;             // column document
    int32_t setkaBottom;       // bottom mesh or bar layout
    int32_t setkaTop;          // top (support) mesh or bar layout
    int32_t karkas;            // cage sheets of the product set
    int32_t setka;             // mesh sheets of the product set
    int32_t detList;           // details list
    int32_t steelBillPlity;    // steel bill by slabs
    int32_t specPlity;         // specification by slabs
    int32_t steelBillSummary;  // summary steel bill
    int32_t specSummary;       // summary specification
    int32_t dira;              // hole drawings
    // Batch and display state.
    int32_t batch;         // a print or DXF batch is running
    int32_t showUzel;      // node numbers on the plans
    int32_t showKolon;     // column names
    int32_t showBalka;     // beam names
    int32_t showStena;     // wall names
    int32_t showPlita;     // slab names
    int32_t planShown;     // a plan document has been shown (enables the cut-section command)
    int32_t razrezInput;   // the cut-section dialog is open
    int32_t razrezOnPlan;  // cut lines drawn on the formwork plan
    int32_t shtampOpen;    // a title-block dialog is open
};

#pragma pack(pop)

static_assert(sizeof(DOCFLAGS) == 35 * 4);

extern DOCFLAGS gDoc;

// Current items.
extern int32_t gDocKind;          // plan document to return to after the cut-section dialog
extern int32_t gCurSheet;         // 1-based sheet within the shown document
extern int32_t gCurBalka;         // 0-based beam whose document is shown
extern int32_t gBalkaSheetIdx;    // 1-based beam sheet over the sheets of all beams
extern int32_t gCurKolon;         // 0-based column whose document is shown
extern int32_t gKolonSheetIdx;    // 1-based column sheet over all column sheets
extern int32_t gCurRazrez;        // 1-based section sheet over all section sheets
extern int32_t gCurKarkas;        // 1-based cage of the A4 cage sheet
extern int32_t gCurSetka;         // 1-based mesh of the A4 mesh sheet
extern int32_t gSetkaTopVariant;  // top layout variant: 0 all, 1 horizontal, 2 vertical
extern int32_t gPrintMode;        // 1 the shown sheet, 2 the marked sheets, 3 all; 0 between
extern int32_t gTreePick;         // the next document command takes the page the tree stored
extern int32_t gListSheetCount;   // sheets offered by the sheet choice dialog
extern int32_t gRazrezListCount;  // cut sections offered by the section choice dialog
// The choice dialog of that kind had something to choose.
extern int32_t gSheetListFilled;
extern int32_t gBalkaListFilled;
extern int32_t gKolonListFilled;
extern int32_t gKarkasListFilled;
extern int32_t gSetkaListFilled;
extern int32_t gRazrezListFilled;
// Marked sheets of the document tree: entry n (1 to kMaxMarkedSheet) is 1 when sheet n is marked.
inline constexpr int kMaxMarkedSheet = 1000;
extern int16_t gListMarked[kMaxMarkedSheet + 1];
// Zoom level, 0 to 20 in steps of 2; 0 when the drawings window closes.
extern int32_t gZoom;

// Clears the four title-block fields and every document field before another document is set
// up; the axes, the orientation, the batch state, the display toggles and the plan, cut-section
// and title-block dialog states stay.
void ClearDocFlags();

// Whether sheet n is marked in the document tree. Sheets 1 .. kMaxMarkedSheet keep their marks
// in gListMarked, the sheets above it in a set that grows with the register.
bool IsSheetMarked(int32_t sheet);
// Marks or unmarks sheet n (n below 1 is ignored).
void MarkSheet(int32_t sheet, bool marked);
// Unmarks every sheet.
void ClearSheetMarks();
