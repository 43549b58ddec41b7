// Plan data of the working drawings: the floor's working elements turned into plan records
// relative to the lower-left corner of the plan (nodes, beams, walls, slabs, holes), the plan
// extents and the largest member sizes, and the plan scale and origin on a page for the screen,
// the printer and a DXF sheet.
#pragma once

#include <cstdint>

#include "graphics/draw_state.h"      // DRAWPLAN
#include "output/sheet_generators.h"  // PlanLayer
#include "platform/dc.h"              // RECT
#include "records/input_records.h"

#pragma pack(push, 1)

// One working node on the plan.
struct PLANUZEL {
    int16_t number;
    float x;  // X - minX (m)
    float y;  // Y - minY (m)
    // The node's counters of the design preparation: columns, beam ends, wall ends, slab corners.
    uint16_t columnCount;
    uint16_t beamEnds;
    uint16_t wallEnds;
    uint16_t slabCorners;
    char axisH[16];  // name of the axis at a fixed y through the node; "  " when none
    char axisV[16];  // name of the axis at a fixed x through the node; "  " when none
};

// One working beam on the plan.
struct PLANBALKA {
    int16_t number;
    uint16_t startNode;
    uint16_t endNode;
    float h, b, e;  // mm
    int16_t vertical;
    float aStart, aEnd;    // bearing lengths (mm); aEnd takes aStart when only aStart is given
    float x1, y1, x2, y2;  // start and end node (m, relative)
};

// One working wall on the plan.
struct PLANSTENA {
    int16_t number;
    uint16_t startNode;
    uint16_t endNode;
    float h, e;    // thickness and offset (mm)
    int16_t kind;  // 0 cast-in-place wall, otherwise a wall the slabs bear on
    int16_t vertical;
    float x1, y1, x2, y2;  // m, relative
};

// One working slab on the plan.
struct PLANPLITA {
    int16_t number;
    int16_t nodeA, nodeB, nodeC, nodeD;  // A upper left, B upper right, C lower right, D lower left
    float xA, yA, xC, yC;                // corners A and C (m, relative)
    float h;                             // thickness (mm)
    float aAB, aBC, aCD, aDA;            // bearing depths of the four edges (mm)
    int16_t unused;                      // stays 0
};

// One working hole on the plan.
struct PLANDIRA {
    int16_t slab;
    float cx, cy, d, dx, dy;  // mm, as the working hole
    float panel[4];           // the clear panel of the hole, filled by the plan drawing
};

#pragma pack(pop)

static_assert(sizeof(PLANUZEL) == 50);
static_assert(sizeof(PLANBALKA) == 44);
static_assert(sizeof(PLANSTENA) == 34);
static_assert(sizeof(PLANPLITA) == 48);
static_assert(sizeof(PLANDIRA) == 38);

// The five plan arrays with their counts (the counts of the working arrays they copy).
struct PlanRecords {
    PLANUZEL* uzel = nullptr;
    PLANBALKA* balka = nullptr;
    PLANSTENA* stena = nullptr;
    PLANPLITA* plita = nullptr;
    PLANDIRA* dira = nullptr;
    int uzelCount = 0;
    int balkaCount = 0;
    int stenaCount = 0;
    int plitaCount = 0;
    int diraCount = 0;
};

// The working arrays the plan records are built from, with their counts.
struct PlanInput {
    const UZEL* uzel = nullptr;
    const KOLON* kolon = nullptr;
    const BALKA* balka = nullptr;
    const STENA* stena = nullptr;
    const PLITA* plita = nullptr;
    DIRA* dira = nullptr;  // each hole receives its slab's thickness
    int uzelCount = 0;
    int kolonCount = 0;
    int balkaCount = 0;
    int stenaCount = 0;
    int plitaCount = 0;
    int diraCount = 0;
};

// The plan arrays of the drawings window: one zeroed record per working element of the loaded
// design input, each array only when its working array exists (null otherwise).
extern PLANUZEL* gPlanUzel;
extern PLANBALKA* gPlanBalka;
extern PLANSTENA* gPlanStena;
extern PLANPLITA* gPlanPlita;
extern PLANDIRA* gPlanDira;

// The working arrays of the loaded design input (gDesInput) with their counts.
PlanInput DesignPlanInput();
// Allocates the five plan arrays for the loaded design input (blocks of gMemory), freeing those
// of an earlier window first; FreePlanArrays releases them.
void AllocPlanArrays();
void FreePlanArrays();
// The plan arrays of the window with the counts of the loaded design input.
PlanRecords WindowPlanRecords();

// Builds the plan of one page: the largest member sizes and the extents of the nodes that carry
// a member into `plan`, then every plan record relative to the extents' lower-left corner, the
// axis names through each node when `withAxes` (from the axes block `osi`), and each hole's slab
// thickness. The extents start from the first node that carries a member, so that a floor at
// any coordinates is placed right; without such a node they are 0.
void BuildPlanData(const PlanInput& in, const OSI& osi, bool withAxes, PlanRecords& out,
                   DRAWPLAN& plan);

// The plan of the page being rendered: the window's plan arrays built from the loaded design
// input into gDraw.plan, with the axis names while the axes are shown (gDoc).
void BuildPagePlan();

// Plan drawing factor (mm of paper per metre of plan) of a DXF sheet from gDraw.plan, gFormat
// and gDoc.portrait.
void PickPlanFactor(float* factor);
// Plan drawing factor of a printed sheet from the paper size (whole mm), gDoc.portrait and
// gDraw.plan.
void CalcDrawArea(int32_t paperHeightMm, int32_t paperWidthMm, float* factor);

enum class PlanDevice { Screen, Printer, Dxf };
// The device a dc draws on: a null dc writes DXF.
PlanDevice PlanDeviceOf(Dc* dc);

// What a plan document draws beyond the plan's node lines: device units beyond each edge of the
// plan's rectangle (the origin and the plan's extents at the scale), none below 0.
struct PlanReach {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// The reach of a slab layout drawn over the plan (PlanLayer::SetkaBottom .. BarTop) on the
// device at a scale (device units of the device drawn on, its labels measured in the device's
// own text height), given by the layout's own generator (the top meshes' callouts); null: the
// layout reaches no further than the plan.
using LayoutReachRoutine = PlanReach (*)(PlanDevice device, float scale);
void SetLayoutReach(PlanLayer layer, LayoutReachRoutine routine);
// The reach of the plan document shown (gDoc) at `scale` on the device: the members' halves
// beyond their nodes, the axes with their bubbles and overall dimensions, the outer chains with
// their values, on the formwork plan the upper markers of the cuts up the plan as far down as
// they come, and the labels of the slab layout shown.
PlanReach PlanReachAt(PlanDevice device, float scale);

// Plan scale (device units per metre of plan) and the plan origin (device units).
struct PlanPlacement {
    float scale = 0;
    int32_t originX = 0;
    int32_t originY = 0;
};

// Places the plan of gDraw.plan in the working rectangle `r` of a page (for the plan documents
// the page with its bottom raised for the title block) on the device, by the document flags:
// the screen fits it between the texts it keeps free, the printer and DXF use the drawing
// factor of the paper. `logPixelsX` and `logPixelsY` are the printer's device units per inch.
// On the printer and in DXF a plan document keeps what it draws around the plan (PlanReachAt)
// inside `r`: the plan moves from the middle of the rectangle as far as that needs, and where
// the plan with its reach is larger than the rectangle at the paper's factor it takes the next
// smaller factor of the table that leaves room.
PlanPlacement PlacePlan(PlanDevice device, const RECT& r, int32_t logPixelsX = 0,
                        int32_t logPixelsY = 0);
