// The table through which the page renderers call the sheet generators of every document and
// the layers of the plans. The document generators fill it when the program starts; a document
// whose generator is not there is drawn as its frame and title block with the words
// "не построено".
#pragma once

#include <cstdint>

#include "output/doc_state.h"
#include "platform/dc.h"

// What a generator reports about its sheet.
enum class SheetStatus {
    Drawn,    // the sheet is drawn (in DXF: into the file the generator opened for it)
    Nothing,  // nothing to draw on this sheet (a stale index, an empty list)
    Failed,   // its element or results could not be read
};

// The page a generator or a plan layer draws on.
struct SheetPage {
    RECT area;            // the working rectangle: gDraw.page, for the plans less the title block
    int width = 0;        // area.right - area.left
    int height = 0;       // |area.bottom - area.top|
    float planScale = 0;  // plan documents and section sheets: device units per metre of plan
    int originX = 0;      // plan origin on the page
    int originY = 0;
};

using SheetGenerator = SheetStatus (*)(Dc* dc, const SheetPage& page);

// The documents of both sets, in the order in which the renderers look at their flags.
enum class SheetDocument : int {
    // Working drawings.
    GeneralData,
    SteelBillPlity,
    SpecPlity,
    SteelBillSummary,
    SpecSummary,
    Balka,
    DetList,
    GeneralNotes,
    Razrez,
    Dira,
    Kolon,
    // Product set.
    KzhiGeneralData,
    Karkas,
    Setka,
    Count
};

// One row of the table: the document, its flag in gDoc and the routines for A4 and A3 sheets
// (the same routine twice for a document drawn alike on both).
struct SheetGeneratorEntry {
    SheetDocument document;
    std::int32_t DOCFLAGS::*flag;
    const char* name;  // what the README and the "не построено" note call it
    SheetGenerator a4;
    SheetGenerator a3;
};

// The whole table, in the renderers' order of dispatch.
const SheetGeneratorEntry* SheetGeneratorTable(int* count);
const SheetGeneratorEntry& SheetGeneratorOf(SheetDocument document);
// Fills a row (null routines leave the document unbuilt).
void SetSheetGenerator(SheetDocument document, SheetGenerator a4, SheetGenerator a3);
// The routine of the row for the format (2 A3, else A4); null when not built.
SheetGenerator GeneratorFor(SheetDocument document, int format);

// The layers of the plan documents, in the order the renderer draws them.
enum class PlanLayer : int {
    Steny,        // walls
    Balka,        // beams
    Kolon,        // columns
    Plita,        // slab edges
    UzelNumbers,  // node numbers
    DimChains,    // outer dimension chains
    AxesThrough,  // axes through the plan
    AxesContour,  // axes along the contour
    Dira,         // holes
    SetkaBottom,  // bottom mesh layout
    BarBottom,    // bottom bar layout
    SetkaTop,     // top mesh layout
    BarTop,       // top bar layout
    Count
};

using PlanLayerRoutine = void (*)(Dc* dc, const SheetPage& page);
void SetPlanLayer(PlanLayer layer, PlanLayerRoutine routine);
PlanLayerRoutine PlanLayerOf(PlanLayer layer);
const char* PlanLayerName(PlanLayer layer);

// The step that completes the plan records of a page after they are built and before the plan is
// placed (the clear panels of the holes); the renderer runs it when the floor has holes.
using PlanRecordsStep = void (*)();
void SetPlanRecordsStep(PlanRecordsStep step);
PlanRecordsStep PlanRecordsStepOf();
