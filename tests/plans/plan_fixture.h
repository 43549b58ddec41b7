// Small hand-made plans for the tests of the plan layers: nodes, members and slabs entered in
// plan metres with their node counters worked out as the design preparation counts them, and
// the drawing state of a page on which one device unit is one millimetre of plan (scale 1000,
// origin 0, 0), so that a device point reads as plan millimetres, y downward from the plan's top.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "documents/plans/plan_frame.h"
#include "platform/testing/recording_dc.h"

struct SmallPlan {
    std::vector<PLANUZEL> uzel;
    std::vector<KOLON> kolon;
    std::vector<PLANBALKA> balka;
    std::vector<PLANSTENA> stena;
    std::vector<PLANPLITA> plita;
    std::vector<PLANDIRA> dira;
    std::vector<PLITA> slabs;
    std::vector<DIRA> holes;
    std::vector<BALKAARM> arms;
    std::vector<STENALINE> lines;
    std::deque<std::vector<std::uint16_t>> lists;

    // A node carrying nothing yet.
    SmallPlan& Node(int number, float x, float y);
    // A column standing on the node (mm); hy 0 makes it round.
    SmallPlan& Column(int number, int node, float hx, float hy, float ex = 0, float ey = 0);
    // A beam piece from node s to node e (h x b, offset, mm), counting its ends at both nodes.
    SmallPlan& Beam(int number, int s, int e, float h, float b, float offset = 0);
    // A beam record over the nodes of the list (its pieces entered with Beam).
    SmallPlan& BeamRecord(int number, std::vector<std::uint16_t> nodes);
    // A beam between consecutive nodes of the list and its record, each piece in list order.
    SmallPlan& BeamLine(int number, std::vector<std::uint16_t> nodes, float h, float b,
                        float offset = 0);
    SmallPlan& Wall(int number, int s, int e, float t, float offset = 0, int kind = 0);
    // A wall line through the nodes in the order entered (thickness, offset mm, kind): its
    // pieces between consecutive nodes and its line record, nodes in drawing order (south to
    // north, west to east).
    SmallPlan& WallLine(int number, std::vector<std::uint16_t> entered, float t, float offset = 0,
                        int kind = 0);
    // A slab with corners A (north-west), B, C, D, both as the working slab and the plan slab.
    SmallPlan& Slab(int number, int A, int B, int C, int D);
    // A hole of the slab number: offsets cx, cy, diameter d or sides dx, dy (mm).
    SmallPlan& Hole(int slab, float cx, float cy, float d, float dx, float dy);

    PlanArrays Arrays();
    // gDraw.plan from the nodes that carry members (elemMax from the member sizes).
    void SetPlanExtents() const;

private:
    PLANUZEL& N(int number);
    void Recount();
};

// One drawn line: device or DXF units, the pen (device) or the DXF line type and width.
struct DrawnLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int penStyle = -1;  // device: the pen's style (PS_SOLID, PS_DOT, ...)
    int penWidth = 0;
    bool thick = false;  // DXF: a polyline
    std::string layer;   // DXF
    std::string lineType;
    double width = 0;  // DXF thickness or polyline width (mm)
};
// The lines of a recording device, each with the pen selected when it was drawn.
std::vector<DrawnLine> DeviceLines(const RecordingDc& dc);
// The texts of a recording device: x, y and the text.
struct DrawnText {
    int x, y;
    std::string text;
    std::string layer;
    double angle = 0;
};
std::vector<DrawnText> DeviceTexts(const RecordingDc& dc);

// The entities of captured DXF lines.
struct DxfEntityData {
    std::string type, layer, lineType;
    std::vector<std::pair<int, std::string>> groups;
    double Real(int code, int nth = 0) const;
    std::string Str(int code) const;
};
std::vector<DxfEntityData> ParseDxf(const std::vector<std::string>& lines);
// LINE and POLYLINE entities of the capture as lines in device units (0.1 mm = 1 unit for a
// DXF page: x × 10, and y flipped back with the sheet height of gDraw).
std::vector<DrawnLine> DxfLines(const std::vector<DxfEntityData>& all);
std::vector<DrawnText> DxfTexts(const std::vector<DxfEntityData>& all);

// The outline and hidden lines of a DXF capture on the concrete layer: thick polylines of
// 0.25 mm and dashed lines of 0.06 mm (a test failure for any other line there).
struct OutlineCounts {
    int thick = 0;
    int dashed = 0;
};
OutlineCounts CountOutlineLines(const std::vector<DxfEntityData>& all);

// A line from (x1, y1) to (x2, y2) either way within `tol` units.
bool HasLine(const std::vector<DrawnLine>& lines, int x1, int y1, int x2, int y2, int tol = 2);
const DrawnLine* FindLine(const std::vector<DrawnLine>& lines, int x1, int y1, int x2, int y2,
                          int tol = 2);

// The plan tests' ground: a page of text height 40 units with the pens made, document flags
// cleared, scale 1000 and origin 0.
class PlanTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static constexpr float kScale = 1000.0f;
};
