// Plan data of the working drawings: plan records, extents, member sizes, plan scale and origin.
#include "output/plan_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "core/memory.h"
#include "core/packed.h"
#include "core/program_state.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "records/design_input.h"
#include "records/project_file.h"

PLANUZEL* gPlanUzel = nullptr;
PLANBALKA* gPlanBalka = nullptr;
PLANSTENA* gPlanStena = nullptr;
PLANPLITA* gPlanPlita = nullptr;
PLANDIRA* gPlanDira = nullptr;

namespace {

constexpr float kOnLine = 0.0001f;
constexpr char kNoAxis[] = "  ";

int Count(int16_t n) { return n > 0 ? (n < kMaxElements ? n : kMaxElements) : 0; }

template <class T>
T* AllocPlan(const void* working, int count) {
    if (working == nullptr || count <= 0) return nullptr;
    return static_cast<T*>(gMemory.AllocArray(static_cast<uint32_t>(count), sizeof(T)));
}

bool CarriesMember(const UZEL& n) {
    return n.columnCount != 0 || n.beamEnds != 0 || n.wallEnds != 0 || n.slabCorners != 0;
}

// Steps 2 to 4: the largest plan size of a member (m) and the largest and smallest depths (mm).
void MemberSizes(const PlanInput& in, DRAWPLAN& plan) {
    float elemMax = 0.0f;
    float depthMax = 0.0f;
    float depthMin = 10000.0f;
    for (int j = 0; j < in.balkaCount; ++j) {
        // Copies of the fields: a reference into the packed record may be misaligned.
        elemMax = std::max(elemMax, float{in.balka[j].b});
        depthMax = std::max(depthMax, float{in.balka[j].h});
        depthMin = std::min(depthMin, float{in.balka[j].h});
    }
    float wallMax = 0.0f;
    for (int j = 0; j < in.stenaCount; ++j) {
        elemMax = std::max(elemMax, float{in.stena[j].h});
        wallMax = std::max(wallMax, float{in.stena[j].h});
    }
    elemMax *= 0.001f;
    if (depthMax < 0.0001f) {
        depthMin = 0.0f;
        depthMax = wallMax * 1.6f;
    }
    for (int j = 0; j < in.kolonCount; ++j) {
        elemMax = std::max(elemMax, in.kolon[j].hx * 0.001f);
        depthMax = std::max(depthMax, float{in.kolon[j].hy});
    }
    if (depthMax < 0.0001f) depthMax = 100.0f;
    if (elemMax < 0.0001f) elemMax = 0.1f;
    plan.elemMax = elemMax;
    plan.depthMax = depthMax;
    plan.depthMin = depthMin;
}

// Step 5: the extents of the nodes that carry a member, from the first of them on.
void Extents(const PlanInput& in, DRAWPLAN& plan) {
    bool first = true;
    plan.minX = plan.minY = plan.maxX = plan.maxY = 0.0f;
    for (int i = 0; i < in.uzelCount; ++i) {
        const UZEL& n = in.uzel[i];
        if (!CarriesMember(n)) continue;
        if (first) {
            plan.minX = plan.maxX = n.x;
            plan.minY = plan.maxY = n.y;
            first = false;
            continue;
        }
        plan.minX = std::min(float{plan.minX}, float{n.x});
        plan.maxX = std::max(float{plan.maxX}, float{n.x});
        plan.minY = std::min(float{plan.minY}, float{n.y});
        plan.maxY = std::max(float{plan.maxY}, float{n.y});
    }
}

void CopyName(char (&to)[16], const char* from) {
    std::memset(to, 0, sizeof to);
    std::strncpy(to, from, sizeof to - 1);
}

// Step 6: the node records with the names of the axes through them; the last matching axis wins.
void NodeRecords(const PlanInput& in, const OSI& osi, bool withAxes, const DRAWPLAN& plan,
                 PLANUZEL* out) {
    const int hCount = std::min<int>(osi.hCount, kMaxAxes);
    const int vCount = std::min<int>(osi.vCount, kMaxAxes);
    for (int i = 0; i < in.uzelCount; ++i) {
        const UZEL& n = in.uzel[i];
        PLANUZEL& p = out[i];
        p.number = n.number;
        p.x = n.x - plan.minX;
        p.y = n.y - plan.minY;
        p.columnCount = n.columnCount;
        p.beamEnds = n.beamEnds;
        p.wallEnds = n.wallEnds;
        p.slabCorners = n.slabCorners;
        CopyName(p.axisH, kNoAxis);
        CopyName(p.axisV, kNoAxis);
        if (!withAxes) continue;
        for (int a = 0; a < hCount; ++a) {
            if (std::fabs(osi.hCoords[a] - plan.minY - p.y) <= kOnLine) {
                std::memcpy(p.axisH, osi.hNames[a], sizeof p.axisH);
                p.axisH[sizeof p.axisH - 1] = '\0';
            }
        }
        for (int a = 0; a < vCount; ++a) {
            if (std::fabs(osi.vCoords[a] - plan.minX - p.x) <= kOnLine) {
                std::memcpy(p.axisV, osi.vNames[a], sizeof p.axisV);
                p.axisV[sizeof p.axisV - 1] = '\0';
            }
        }
    }
}

// Node number to the index of its first (or last) plan record.
std::unordered_map<int16_t, int> NodeIndex(const PLANUZEL* nodes, int count, bool lastWins) {
    std::unordered_map<int16_t, int> index;
    index.reserve(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        if (lastWins) {
            index[nodes[i].number] = i;
        } else {
            index.emplace(nodes[i].number, i);
        }
    }
    return index;
}

// The coordinates of node `number` into two fields of a packed record (written as bytes), left
// unchanged when there is no such node.
void NodeXY(const std::unordered_map<int16_t, int>& index, const PLANUZEL* nodes, int number,
            float* x, float* y) {
    auto it = index.find(static_cast<int16_t>(number));
    if (it == index.end()) return;
    StorePacked(x, nodes[it->second].x);
    StorePacked(y, nodes[it->second].y);
}

void BeamRecords(const PlanInput& in, const std::unordered_map<int16_t, int>& firstNode,
                 const PLANUZEL* nodes, PLANBALKA* out) {
    for (int j = 0; j < in.balkaCount; ++j) {
        const BALKA& b = in.balka[j];
        PLANBALKA& p = out[j];
        p.number = b.number;
        p.startNode = static_cast<uint16_t>(b.startNode);
        p.endNode = static_cast<uint16_t>(b.endNode);
        p.h = b.h;
        p.b = b.b;
        p.e = b.e;
        p.vertical = b.vertical;
        p.aStart = b.aStart;
        p.aEnd = b.aStart > 0.0001f && b.aEnd < 0.0001f ? b.aStart : b.aEnd;
        NodeXY(firstNode, nodes, b.startNode, &p.x1, &p.y1);
        NodeXY(firstNode, nodes, b.endNode, &p.x2, &p.y2);
    }
}

void WallRecords(const PlanInput& in, const std::unordered_map<int16_t, int>& firstNode,
                 const PLANUZEL* nodes, PLANSTENA* out) {
    for (int j = 0; j < in.stenaCount; ++j) {
        const STENA& w = in.stena[j];
        PLANSTENA& p = out[j];
        p.number = w.number;
        p.startNode = static_cast<uint16_t>(w.startNode);
        p.endNode = static_cast<uint16_t>(w.endNode);
        p.h = w.h;
        p.e = w.e;
        p.kind = w.material;
        p.vertical = w.vertical;
        NodeXY(firstNode, nodes, w.startNode, &p.x1, &p.y1);
        NodeXY(firstNode, nodes, w.endNode, &p.x2, &p.y2);
    }
}

void SlabRecords(const PlanInput& in, const std::unordered_map<int16_t, int>& lastNode,
                 const PLANUZEL* nodes, PLANPLITA* out) {
    for (int j = 0; j < in.plitaCount; ++j) {
        const PLITA& s = in.plita[j];
        PLANPLITA& p = out[j];
        p.number = s.number;
        p.nodeA = static_cast<int16_t>(s.A);
        p.nodeB = static_cast<int16_t>(s.B);
        p.nodeC = static_cast<int16_t>(s.C);
        p.nodeD = static_cast<int16_t>(s.D);
        NodeXY(lastNode, nodes, s.A, &p.xA, &p.yA);
        NodeXY(lastNode, nodes, s.C, &p.xC, &p.yC);
        p.h = s.h;
        p.aAB = s.aAB;
        p.aBC = s.aBC;
        p.aCD = s.aCD;
        p.aDA = s.aDA;
    }
}

// Step 10: each hole takes the thickness of every slab of its number; a hole in a slab number
// that does not exist keeps its record.
void HoleRecords(const PlanInput& in, PLANDIRA* out) {
    // The slabs of one number are walked in array order: the last one's thickness stays.
    std::unordered_map<int16_t, int> lastSlab;
    for (int j = 0; j < in.plitaCount; ++j) lastSlab[in.plita[j].number] = j;
    for (int k = 0; k < in.diraCount; ++k) {
        DIRA& hole = in.dira[k];
        auto it = lastSlab.find(hole.slab);
        if (it == lastSlab.end()) continue;
        hole.slabH = in.plita[it->second].h;
        if (!out) continue;
        PLANDIRA& p = out[k];
        p.slab = hole.slab;
        p.cx = hole.cx;
        p.cy = hole.cy;
        p.d = hole.d;
        p.dx = hole.dx;
        p.dy = hole.dy;
    }
}

// The available plan area (mm of paper, width and height) of the printer's paper.
void PrinterArea(int32_t paperH, int32_t paperW, bool portrait, float& w, float& h) {
    struct Row {
        int32_t w, h;          // portrait paper bound (landscape: swapped)
        float pw, ph, lw, lh;  // portrait and landscape areas
    };
    static constexpr Row kRows[] = {
        {215, 305, 145, 180, 247, 100},
        {305, 425, 247, 310, 360, 180},
        {425, 605, 370, 485, 530, 315},
        {600, 850, 370, 730, 760, 500},
    };
    for (const Row& r : kRows) {
        const bool fits =
            portrait ? (paperW < r.w && paperH < r.h) : (paperW < r.h && paperH < r.w);
        if (fits) {
            w = portrait ? r.pw : r.lw;
            h = portrait ? r.ph : r.lh;
            return;
        }
    }
    w = portrait ? 785.0f : 1100.0f;
    h = portrait ? 1080.0f : 845.0f;
}

bool AxesShown() { return gDoc.axesThrough == 1 || gDoc.axesContour == 1; }
bool LayoutShown() { return gDoc.setkaBottom == 1 || gDoc.setkaTop == 1; }

}  // namespace

PlanInput DesignPlanInput() {
    PlanInput in;
    in.uzel = gDesInput.uzel;
    in.kolon = gDesInput.kolon;
    in.balka = gDesInput.balka;
    in.stena = gDesInput.stena;
    in.plita = gDesInput.plita;
    in.dira = gDesInput.dira;
    in.uzelCount = in.uzel ? Count(gDesUzelCount) : 0;
    in.kolonCount = in.kolon ? Count(gDesKolonCount) : 0;
    in.balkaCount = in.balka ? Count(gDesBalkaCount) : 0;
    in.stenaCount = in.stena ? Count(gDesStenaCount) : 0;
    in.plitaCount = in.plita ? Count(gDesPlitaCount) : 0;
    in.diraCount = in.dira ? Count(gDesDiraCount) : 0;
    return in;
}

void AllocPlanArrays() {
    FreePlanArrays();
    const PlanInput in = DesignPlanInput();
    gPlanUzel = AllocPlan<PLANUZEL>(in.uzel, in.uzelCount);
    gPlanBalka = AllocPlan<PLANBALKA>(in.balka, in.balkaCount);
    gPlanStena = AllocPlan<PLANSTENA>(in.stena, in.stenaCount);
    gPlanPlita = AllocPlan<PLANPLITA>(in.plita, in.plitaCount);
    gPlanDira = AllocPlan<PLANDIRA>(in.dira, in.diraCount);
}

void FreePlanArrays() {
    gMemory.Free(gPlanUzel);
    gMemory.Free(gPlanBalka);
    gMemory.Free(gPlanStena);
    gMemory.Free(gPlanPlita);
    gMemory.Free(gPlanDira);
    gPlanUzel = nullptr;
    gPlanBalka = nullptr;
    gPlanStena = nullptr;
    gPlanPlita = nullptr;
    gPlanDira = nullptr;
}

PlanRecords WindowPlanRecords() {
    const PlanInput in = DesignPlanInput();
    PlanRecords r;
    r.uzel = gPlanUzel;
    r.balka = gPlanBalka;
    r.stena = gPlanStena;
    r.plita = gPlanPlita;
    r.dira = gPlanDira;
    r.uzelCount = gPlanUzel ? in.uzelCount : 0;
    r.balkaCount = gPlanBalka ? in.balkaCount : 0;
    r.stenaCount = gPlanStena ? in.stenaCount : 0;
    r.plitaCount = gPlanPlita ? in.plitaCount : 0;
    r.diraCount = gPlanDira ? in.diraCount : 0;
    return r;
}

void BuildPlanData(const PlanInput& in, const OSI& osi, bool withAxes, PlanRecords& out,
                   DRAWPLAN& plan) {
    MemberSizes(in, plan);
    Extents(in, plan);
    if (out.uzel) {
        NodeRecords(in, osi, withAxes, plan, out.uzel);
        const auto firstNode = NodeIndex(out.uzel, in.uzelCount, false);
        if (out.balka) BeamRecords(in, firstNode, out.uzel, out.balka);
        if (out.stena) WallRecords(in, firstNode, out.uzel, out.stena);
        if (out.plita)
            SlabRecords(in, NodeIndex(out.uzel, in.uzelCount, true), out.uzel, out.plita);
    }
    if (in.dira && in.plita) HoleRecords(in, out.dira);
    const float w = plan.maxX - plan.minX;
    const float h = plan.maxY - plan.minY;
    plan.planW = w > 0.0f && w >= 0.0001f ? w : 1.0f;
    plan.planH = h > 0.0f && h >= 0.0001f ? h : 1.0f;
}

void BuildPagePlan() {
    PlanRecords records = WindowPlanRecords();
    BuildPlanData(DesignPlanInput(), gOsi, AxesShown(), records, gDraw.plan);
}

namespace {

// The drawing factors of a DXF sheet and of a printed one, from the largest down; a plan that
// fits none gets the last (1 mm of paper per metre).
constexpr float kDxfFactors[] = {50.0f, 20.0f, 10.0f, 5.0f, 3.33f, 2.5f, 2.0f, 1.0f};
constexpr float kPrinterFactors[] = {500.0f, 200.0f, 100.0f, 50.0f, 20.0f,
                                     10.0f,  5.0f,   2.5f,   2.0f,  1.0f};

LayoutReachRoutine gLayoutReach[static_cast<int>(PlanLayer::Count)] = {};

// The factor in metres of paper per metre of plan: the scale 1:300 as such, not through its
// rounded factor.
float PaperPerMetre(float f) { return f == 3.33f ? 1.0f / 300.0f : f / 1000.0f; }

// The four plan documents (not the section sheets, which take the plan's scale for their own
// drawing).
bool PlanDocumentShown() {
    return gDoc.razrez != 1 && (gDoc.scheme == 1 || gDoc.formwork == 1 || LayoutShown());
}

// Whether a cut up the plan (a section at a given X) is given.
bool XCutsGiven() {
    if (!gRazrezAtX || gRazrezAtXCount == 0) return false;
    for (int i = 0; i < kMaxRazrez; ++i)
        if (gRazrezAtX[i].number != 0) return true;
    return false;
}

int Outward(float v) { return v > 0.0f ? static_cast<int>(std::ceil(v)) : 0; }

}  // namespace

void PickPlanFactor(float* factor) {
    *factor = 0.0f;
    const bool a3 = gFormat == 2;
    const bool portrait = gDoc.portrait == 1;
    float w, h;
    if (a3) {
        w = portrait ? 0.257f : 0.36f;
        h = portrait ? 0.31f : 0.18f;
    } else {
        w = portrait ? 0.145f : 0.247f;
        h = portrait ? 0.18f : 0.12f;
    }
    for (float f : kDxfFactors) {
        const float per = PaperPerMetre(f);
        if (f == 1.0f || (gDraw.plan.planW * per <= w && gDraw.plan.planH * per <= h)) {
            *factor = f;
            return;
        }
    }
}

void CalcDrawArea(int32_t paperHeightMm, int32_t paperWidthMm, float* factor) {
    *factor = 0.0f;
    float w, h;
    PrinterArea(paperHeightMm, paperWidthMm, gDoc.portrait == 1, w, h);
    for (float f : kPrinterFactors) {
        if (f == 1.0f || (gDraw.plan.planW * f <= w && gDraw.plan.planH * f <= h)) {
            *factor = f;
            return;
        }
    }
}

PlanDevice PlanDeviceOf(Dc* dc) {
    return !dc ? PlanDevice::Dxf : IsDisplayDc(dc) ? PlanDevice::Screen : PlanDevice::Printer;
}

void SetLayoutReach(PlanLayer layer, LayoutReachRoutine routine) {
    gLayoutReach[static_cast<int>(layer)] = routine;
}

PlanReach PlanReachAt(PlanDevice device, float scale) {
    const DRAWPLAN& plan = gDraw.plan;
    const float u = gDraw.unitsPerMm;
    const float t1 = static_cast<float>(gDraw.textH1);
    const float W = plan.planW * scale;
    const float H = plan.planH * scale;
    // The members stand half their width past the nodes they join.
    const float half = plan.elemMax / 2 * scale;
    const bool formwork = gDoc.formwork == 1;
    const bool layout = LayoutShown();
    float left = half, top = half, right = half, bottom = half;
    const auto reach = [](float& side, float v) { side = std::max(side, v); };
    if (AxesShown()) {
        // The axes at a constant X: their bubbles (3 mm in radius) below the plan past its
        // overrun; through the plan from elemMax above the highest node.
        const int vCount = std::min<int>(gOsi.vCount, kMaxAxes);
        if (vCount > 0) {
            const float overrun = (formwork ? 22.0f : layout ? 14.0f : 20.0f) * u;
            reach(bottom, half + overrun + 6 * u);
            if (gDoc.axesThrough == 1) reach(top, plan.elemMax * scale);
        }
        for (int i = 0; i < vCount; ++i) {
            const float x = (gOsi.vCoords[i] - plan.minX) * scale;
            reach(left, 3 * u - x);
            reach(right, x - W + 3 * u);
        }
        // The axes at a constant Y: their bubbles left of the plan; through the plan to elemMax
        // past the rightmost node.
        const int hCount = std::min<int>(gOsi.hCount, kMaxAxes);
        if (hCount > 0) {
            reach(left, half + (formwork ? 23.0f : 18.0f) * u + 6 * u);
            if (gDoc.axesThrough == 1) reach(right, plan.elemMax * scale);
        }
        for (int i = 0; i < hCount; ++i) {
            const float y = H - (gOsi.hCoords[i] - plan.minY) * scale;
            reach(top, 3 * u - y);
            reach(bottom, y - H + 3 * u);
        }
    }
    if ((gDoc.scheme == 1 || formwork) && !layout) {
        // The outer chains below and right of the plan: their extension lines 1.5 mm past the
        // chain line, a value that does not fit its segment a text height beyond it.
        const float past = std::max(1.5f * u, t1);
        reach(bottom, half + (formwork ? 12.0f : 8.0f) * u + past);
        reach(right, half + (formwork ? 12.0f : 10.0f) * u + past);
    }
    if (formwork && XCutsGiven()) {
        // The upper marker of a cut up the plan comes down to 5 mm past the line's end where
        // the frame leaves no more room, its number above its shaft (on a device the font's
        // whole cell, a millimetre more).
        const float number = device == PlanDevice::Dxf
                                 ? static_cast<float>(gDraw.dxfTextHeight) * u
                                 : 0.9f * static_cast<float>(gDraw.textH3) + u;
        reach(top, half + 3 * u + number);
    }
    PlanReach r{Outward(left), Outward(top), Outward(right), Outward(bottom)};
    // The labels of the slab layout shown, as its generator gives them at the device's scale:
    // a printed sheet keeps them inside its frame as a DXF sheet does.
    const bool bars = gPlitaBarsFlag != 0;
    const PlanLayer shown = gDoc.setkaTop == 1
                                ? (bars ? PlanLayer::BarTop : PlanLayer::SetkaTop)
                                : (bars ? PlanLayer::BarBottom : PlanLayer::SetkaBottom);
    const LayoutReachRoutine labels = gLayoutReach[static_cast<int>(shown)];
    if (layout && labels) {
        const PlanReach callouts = labels(device, scale);
        r.left = std::max(r.left, callouts.left);
        r.top = std::max(r.top, callouts.top);
        r.right = std::max(r.right, callouts.right);
        r.bottom = std::max(r.bottom, callouts.bottom);
    }
    return r;
}

namespace {

// A rectangle of the page with its top above its bottom.
RECT Upright(const RECT& r) {
    return RECT{r.left, std::min(r.top, r.bottom), r.right, std::max(r.top, r.bottom)};
}

// Whether the plan with its reach fits the room at the scale.
bool PlanFits(PlanDevice device, float scale, const RECT& room) {
    const PlanReach reach = PlanReachAt(device, scale);
    const auto w = static_cast<int32_t>(gDraw.plan.planW * scale);
    const auto h = static_cast<int32_t>(gDraw.plan.planH * scale);
    return w + reach.left + reach.right <= room.right - room.left &&
           h + reach.top + reach.bottom <= room.bottom - room.top;
}

// Moves the plan placed at `origin` (its extent `size`) the least that keeps its reach
// (`before`, `after`) between `low` and `high`; where it cannot, its near side wins.
int32_t KeptBetween(int32_t origin, int32_t size, int before, int after, int32_t low,
                    int32_t high) {
    if (origin + size + after > high) origin = high - after - size;
    if (origin - before < low) origin = low + before;
    return origin;
}

// Keeps the reach of the plan placed at `p` inside the room.
void KeepIn(PlanDevice device, const RECT& room, PlanPlacement& p) {
    const PlanReach reach = PlanReachAt(device, p.scale);
    p.originX = KeptBetween(p.originX, static_cast<int32_t>(gDraw.plan.planW * p.scale), reach.left,
                            reach.right, room.left, room.right);
    p.originY = KeptBetween(p.originY, static_cast<int32_t>(gDraw.plan.planH * p.scale), reach.top,
                            reach.bottom, room.top, room.bottom);
}

// The plan with its reach in the middle of the room.
void CentreIn(PlanDevice device, const RECT& room, PlanPlacement& p) {
    const PlanReach reach = PlanReachAt(device, p.scale);
    const auto w = static_cast<int32_t>(gDraw.plan.planW * p.scale);
    const auto h = static_cast<int32_t>(gDraw.plan.planH * p.scale);
    p.originX =
        room.left + (room.right - room.left - (reach.left + w + reach.right)) / 2 + reach.left;
    p.originY =
        room.top + (room.bottom - room.top - (reach.top + h + reach.bottom)) / 2 + reach.top;
}

// The room beside the title block: the frame's whole height left of the block.
RECT BesideTitleBlock() {
    const RECT frame = Upright(gDraw.page);
    const auto block = static_cast<int32_t>(185.0f * gDraw.unitsPerMm);
    return RECT{frame.left, frame.top, frame.right - block, frame.bottom};
}

}  // namespace

PlanPlacement PlacePlan(PlanDevice device, const RECT& r, int32_t logPixelsX, int32_t logPixelsY) {
    const DRAWPLAN& plan = gDraw.plan;
    const int32_t pw = r.right - r.left;
    const int32_t ph = std::abs(r.bottom - r.top);
    const int32_t t1 = gDraw.textH1;
    const bool axes = AxesShown();
    const bool layout = LayoutShown();
    // 1. The screen fit between the text heights kept free.
    int nv, nh;
    if (axes) {
        nv = layout ? 10 : 14;
        nh = layout ? 9 : 14;
    } else {
        nv = nh = layout ? 4 : 8;
    }
    float sy = (ph - nv * t1) / (plan.planH + 2.0f * plan.depthMax * 0.001f);
    float sx = (pw - nh * t1) / (plan.planW + 2.0f * plan.elemMax);
    PlanPlacement p;
    const bool planDocument = PlanDocumentShown();
    const bool keepReach = device != PlanDevice::Screen && planDocument;
    // Where a plan document keeps the plan with what it draws around it: above the title block,
    // else beside it; at the paper's factor or the first smaller one that leaves room.
    const RECT above = Upright(r);
    const RECT beside = BesideTitleBlock();
    bool besideBlock = false;
    const auto fits = [&](float scale) {
        besideBlock = false;
        if (PlanFits(device, scale, above)) return true;
        besideBlock = PlanFits(device, scale, beside);
        return besideBlock;
    };
    // A slab layout writes a label at every run and field of the plan in the sheet's one text
    // height: its plan takes the largest factor at which it still fits the frame with all it draws
    // around it (above the title block or beside it), so that its labels have the most room.
    const bool roomiest = keepReach && layout;
    if (device == PlanDevice::Dxf) {
        // 2. The drawing factor of the DXF sheet.
        float f;
        PickPlanFactor(&f);
        p.scale = 10.0f * f;
        bool larger = false;
        for (const float factor : kDxfFactors) {
            if (!roomiest || factor <= f) break;
            if (fits(10.0f * factor)) {
                p.scale = 10.0f * factor;
                larger = true;
                break;
            }
        }
        for (const float smaller : kDxfFactors) {
            if (!keepReach || larger) break;
            if (smaller > f) continue;
            p.scale = 10.0f * smaller;
            if (fits(p.scale)) break;
        }
    } else {
        if (device == PlanDevice::Printer) {
            // 3. The drawing factor of the paper.
            float f;
            CalcDrawArea(static_cast<int32_t>(gDraw.paperH * 25.4f),
                         static_cast<int32_t>(gDraw.paperW * 25.4f), &f);
            for (const float factor : kPrinterFactors) {
                if (!roomiest || factor <= f) break;
                const float scale = logPixelsX * (1.0f / 25.4f) * factor;
                const float scaleY = logPixelsY * (1.0f / 25.4f) * factor;
                if (fits(std::min(scale, scaleY))) {
                    f = factor;
                    break;
                }
            }
            for (const float smaller : kPrinterFactors) {
                if (smaller > f) continue;
                sy = logPixelsY * (1.0f / 25.4f) * smaller;
                sx = logPixelsX * (1.0f / 25.4f) * smaller;
                if (!keepReach || fits(sx < sy ? sx : sy)) break;
            }
        }
        // 4. The smaller of the two.
        p.scale = sx < sy ? sx : sy;
    }
    const auto place = [&]() {
        // 5. The plan centred in the rectangle.
        const int32_t margin = static_cast<int32_t>(10.0f * gDraw.unitsPerMm);
        const float width =
            device == PlanDevice::Screen ? plan.planW + 2.0f * plan.elemMax : plan.planW;
        p.originX = (pw - static_cast<int32_t>(width * p.scale)) / 2 + r.left + margin;
        p.originY = (ph - static_cast<int32_t>(plan.planH * p.scale)) / 2 + r.top - margin;
        if (device != PlanDevice::Screen) return;
        // 6. The screen's room for the axes and the texts beside the plan.
        const bool portrait = gDoc.portrait == 1;
        if (portrait) {
            p.originX -= t1;
        } else if (gDoc.landscape == 1) {
            p.originX += 2 * t1;
        }
        if (gDoc.formwork == 1 && portrait) p.originX -= t1;
        if (layout && portrait) p.originX += t1;
        if (!axes && gDoc.landscape == 1) p.originX -= 2 * t1;
        if (!axes && layout && portrait) {
            p.originY += t1;
            p.originX -= t1;
        }
    };
    // The screen's fit keeps a few text heights free around the plan; the structural scheme and
    // the formwork plan draw their outer chains beyond that room, a slab layout its labels: where
    // they need more, the plan is drawn smaller until they fit as well, and moved to keep them in.
    const bool keepOnScreen = device == PlanDevice::Screen && planDocument;
    if (keepOnScreen) {
        for (int pass = 0; pass < 8; ++pass) {
            const PlanReach reach = PlanReachAt(device, p.scale);
            const float needW = plan.planW * p.scale + reach.left + reach.right;
            const float needH = plan.planH * p.scale + reach.top + reach.bottom;
            if (needW <= pw && needH <= ph) break;
            p.scale *= 0.99f * std::min(pw / needW, ph / needH);
        }
    }
    place();
    if (keepReach || keepOnScreen) {
        // What the plan draws around it stays inside its room.
        if (besideBlock) {
            CentreIn(device, beside, p);
        } else {
            KeepIn(device, above, p);
        }
    }
    return p;
}
