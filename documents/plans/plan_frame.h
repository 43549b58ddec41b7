// What every layer of the floor plan shares: the plan arrays of a page, the plan transform, the
// node lookup by number, the line styles of outlines, hidden faces and dimensions, and a text
// font that a layer turns as it writes.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "output/drawing_kit.h"
#include "output/plan_data.h"
#include "platform/dc.h"
#include "records/design_input.h"
#include "records/input_records.h"

// The arrays a plan layer reads, with their counts.
struct PlanArrays {
    const PLANUZEL* uzel = nullptr;
    int uzelCount = 0;
    const KOLON* kolon = nullptr;
    int kolonCount = 0;
    const PLANBALKA* balka = nullptr;
    int balkaCount = 0;
    const PLANSTENA* stena = nullptr;
    int stenaCount = 0;
    const PLANPLITA* plita = nullptr;
    int plitaCount = 0;
    PLANDIRA* dira = nullptr;
    int diraCount = 0;
    const PLITA* slabs = nullptr;  // the working slabs, corners as entered
    int slabCount = 0;
    const DIRA* holes = nullptr;  // the working holes, offsets as entered
    int holeCount = 0;
    const BALKAARM* arms = nullptr;  // the per-beam records with their node lists
    int armCount = 0;
    const STENALINE* lines = nullptr;  // the wall lines with their nodes in drawing order
    int lineCount = 0;
};

// The plan arrays of the drawings window with the working arrays of the loaded floor.
PlanArrays WindowPlanArrays();

// The plan transform: a plan point in metres to device units, the plan's Y pointing up the sheet.
// v = planH - y is the downward sheet coordinate in metres.
struct PlanFrame {
    float scale = 0;  // device units per metre of plan
    int x0 = 0;
    int y0 = 0;
    float H = 0;  // gDraw.plan.planH
    int X(float xm) const { return x0 + static_cast<int>(xm * scale); }
    int V(float v) const { return y0 + static_cast<int>(v * scale); }
    int Y(float ym) const { return V(H - ym); }
};
PlanFrame MakePlanFrame(float scale, int x0, int y0);

// Node number to the index of its first plan node.
class NodeLookup {
public:
    NodeLookup(const PLANUZEL* nodes, int count);
    // -1 when no node has the number.
    int Find(int number) const;

private:
    std::unordered_map<int, int> index_;
};

// Two plan points count as the same, and a point as lying on a line, within this distance (m).
constexpr float kPlanTolerance = 0.0001f;

// Element outlines: pen 2 on the display, pen 4 elsewhere, DXF continuous 0.25 mm.
LineStyle PlanOutlineLine();
// Hidden faces: dotted on the display, dashed elsewhere, DXF dashed 0.06 mm.
LineStyle PlanHiddenLine();
// Dimensions: pen 1, DXF continuous 0.06 mm.
LineStyle PlanDimensionLine();

// The drawing font of a layer: on a device made from gDraw.font with a height and an angle
// (tenths of a degree) and selected, re-made only when either changes, and the previous font
// selected back at the end; in DXF only the text angle is set. A font that is off does nothing
// until it is set.
class PlanFont {
public:
    PlanFont(Dc* dc, bool on, int height, int angleTenths = 0);
    ~PlanFont();
    PlanFont(const PlanFont&) = delete;
    PlanFont& operator=(const PlanFont&) = delete;
    void Set(int height, int angleTenths);

private:
    Dc* dc_;
    bool selected_ = false;
    int height_ = 0;
    int angle_ = 0;
    DcFont previous_;
};

// Device alignment of the plan texts (baseline with TA_LEFT, TA_CENTER or TA_RIGHT) or the DXF
// justification 0, 1, 2.
enum class PlanTextAlign { Left, Centre, Right };
void SetPlanTextAlign(Dc* dc, PlanTextAlign align);

// A mark or number of the plan placed as a label with the current font, alignment and layer: at
// the rule's point (x, y) or, where a line or another text stands there, at the first clear of
// the points moved by `steps` (device units, in order); the rule's point when none is clear.
void PlacePlanMark(Dc* dc, int x, int y, const char* text, const std::vector<POINT>& steps);

// The width a mark takes on the plan: the text extent with one character more on a device,
// trunc((characters + 1) x textH1 x 0.4) in DXF.
int PlanMarkWidth(Dc* dc, const char* text);

// The element marks of the plans, as the program writes them (CP1251).
inline constexpr char kKolonMark[] = "K\xEC%hd";     // column, with a Latin K
inline constexpr char kBalkaMark[] = "\xC1\xEC%hd";  // beam
inline constexpr char kPlitaMark[] = "\xCF\xEC%hd";  // slab
inline constexpr char kStenaMark[] = "C%d";          // masonry wall, with a Latin C
inline constexpr char kStenaCastMark[] = "C\xEC%d";  // cast-in-place wall

// The plan documents with their display toggles.
bool PlanLayoutShown();
