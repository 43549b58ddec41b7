// Small hand-made plans and the readers of what the plan layers drew.
#include "tests/plans/plan_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "graphics/draw_state.h"
#include "output/doc_state.h"

// Every builder that names a node comes through here, so nodes must be added before the members on
// them. An unknown number fails the test but still hands back the first node, which keeps the
// builder running; that fallback needs at least one node. The reference points into uzel, and a
// later Node call may invalidate it.
PLANUZEL& SmallPlan::N(int number) {
    for (PLANUZEL& u : uzel)
        if (u.number == number) return u;
    ADD_FAILURE() << "no node " << number;
    return uzel.front();
}

// Coordinates are in metres, while member sizes are in millimetres. The record starts zeroed
// because the member builders count their ends up in it. Numbers are not checked for duplicates; a
// lookup finds the first.
SmallPlan& SmallPlan::Node(int number, float x, float y) {
    PLANUZEL u{};
    u.number = static_cast<int16_t>(number);
    u.x = x;
    u.y = y;
    std::strcpy(u.axisH, "  ");
    std::strcpy(u.axisV, "  ");
    uzel.push_back(u);
    return *this;
}

SmallPlan& SmallPlan::Column(int number, int node, float hx, float hy, float ex, float ey) {
    KOLON k{};
    k.number = static_cast<int16_t>(number);
    k.node = static_cast<int16_t>(node);
    k.hx = hx;
    k.hy = hy;
    k.ex = ex;
    k.ey = ey;
    kolon.push_back(k);
    // The count marks the node as carrying something; SetPlanExtents leaves out nodes whose counts
    // are all zero.
    ++N(node).columnCount;
    return *this;
}

// Adds one span between two nodes. The end coordinates are copied, so changing a node afterwards
// would not move the beam.
SmallPlan& SmallPlan::Beam(int number, int s, int e, float h, float b, float offset) {
    PLANBALKA p{};
    p.number = static_cast<int16_t>(number);
    p.startNode = static_cast<uint16_t>(s);
    p.endNode = static_cast<uint16_t>(e);
    p.h = h;
    p.b = b;
    p.e = offset;
    const PLANUZEL& a = N(s);
    const PLANUZEL& z = N(e);
    p.x1 = a.x, p.y1 = a.y, p.x2 = z.x, p.y2 = z.y;
    // Nodes less than 0.1 mm apart in x count as one vertical line; the tolerance is in metres.
    p.vertical = std::fabs(a.x - z.x) < 0.0001f ? 1 : 0;
    balka.push_back(p);
    ++N(s).beamEnds;
    ++N(e).beamEnds;
    return *this;
}

// Adds the record that lists a beam's nodes in order, without any spans. It keeps a raw pointer
// into the vector stored in lists, so that vector must not be resized or dropped while the record
// is in use.
SmallPlan& SmallPlan::BeamRecord(int number, std::vector<std::uint16_t> nodes) {
    lists.push_back(std::move(nodes));
    BALKAARM a{};
    a.beamNumber = static_cast<uint16_t>(number);
    // The size is read from the stored vector because nodes has been moved from by now.
    a.nodeCount = static_cast<uint16_t>(lists.back().size());
    a.nodeList = lists.back().data();
    arms.push_back(a);
    return *this;
}

// Nodes {1, 2, 3} give two Beam spans, 1-2 and 2-3, and one record of three nodes. The spans come
// first because the record takes the vector over.
SmallPlan& SmallPlan::BeamLine(int number, std::vector<std::uint16_t> nodes, float h, float b,
                               float offset) {
    // Written as i + 1 < size so that an empty list does not wrap round below zero.
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        Beam(number, nodes[i], nodes[i + 1], h, b, offset);
    return BeamRecord(number, std::move(nodes));
}

SmallPlan& SmallPlan::Wall(int number, int s, int e, float t, float offset, int kind) {
    PLANSTENA w{};
    w.number = static_cast<int16_t>(number);
    w.startNode = static_cast<uint16_t>(s);
    w.endNode = static_cast<uint16_t>(e);
    // For a wall, h holds the thickness in millimetres.
    w.h = t;
    w.e = offset;
    w.kind = static_cast<int16_t>(kind);
    const PLANUZEL& a = N(s);
    const PLANUZEL& z = N(e);
    w.x1 = a.x, w.y1 = a.y, w.x2 = z.x, w.y2 = z.y;
    w.vertical = std::fabs(a.x - z.x) < 0.0001f ? 1 : 0;
    stena.push_back(w);
    ++N(s).wallEnds;
    ++N(e).wallEnds;
    return *this;
}

// Adds a wall for each pair of neighbouring nodes, in the order entered, and one line record whose
// node list is sorted along the line. The list entered must not be empty, since its front and back
// are read.
SmallPlan& SmallPlan::WallLine(int number, std::vector<std::uint16_t> entered, float t,
                               float offset, int kind) {
    for (size_t i = 0; i + 1 < entered.size(); ++i)
        Wall(number, entered[i], entered[i + 1], t, offset, kind);
    STENALINE l{};
    l.number = static_cast<uint16_t>(number);
    l.nodeStart = entered.front();
    l.nodeEnd = entered.back();
    l.thickness = t;
    l.offset = offset;
    l.kind = static_cast<int16_t>(kind);
    // Only the first and last nodes decide the direction, so the nodes between are taken to lie on
    // the same straight line.
    const bool vertical = std::fabs(N(entered.front()).x - N(entered.back()).x) < 0.0001f;
    l.vertical = vertical ? 1 : 0;
    // A copy is sorted, so nodeStart and nodeEnd keep the entered direction. A vertical line
    // entered as {3, 1} with y 6 and 0 starts at node 3 but lists {1, 3}.
    std::vector<std::uint16_t> order = entered;
    std::sort(order.begin(), order.end(), [&](std::uint16_t p, std::uint16_t q) {
        return vertical ? N(p).y < N(q).y : N(p).x < N(q).x;
    });
    lists.push_back(std::move(order));
    l.nodeCount = static_cast<uint16_t>(lists.back().size());
    l.nodes = lists.back().data();
    lines.push_back(l);
    return *this;
}

// Writes the slab twice, as a PLITA and as a PLANPLITA, and both must agree. Corners go round the
// slab: only A and C pass on coordinates, so they have to be diagonally opposite, as (0, 6) and
// (6, 0) are for Slab(1, 3, 4, 2, 1).
SmallPlan& SmallPlan::Slab(int number, int A, int B, int C, int D) {
    PLITA s{};
    s.number = static_cast<int16_t>(number);
    s.A = static_cast<uint16_t>(A), s.B = static_cast<uint16_t>(B);
    s.C = static_cast<uint16_t>(C), s.D = static_cast<uint16_t>(D);
    s.h = 200;
    slabs.push_back(s);
    PLANPLITA p{};
    p.number = s.number;
    p.nodeA = static_cast<int16_t>(A), p.nodeB = static_cast<int16_t>(B);
    p.nodeC = static_cast<int16_t>(C), p.nodeD = static_cast<int16_t>(D);
    p.xA = N(A).x, p.yA = N(A).y, p.xC = N(C).x, p.yC = N(C).y;
    p.h = 200;
    plita.push_back(p);
    for (int n : {A, B, C, D}) ++N(n).slabCorners;
    return *this;
}

// Stores the same hole in both record types. The slab number is not checked against the slabs
// added.
SmallPlan& SmallPlan::Hole(int slab, float cx, float cy, float d, float dx, float dy) {
    DIRA h{};
    h.slab = static_cast<int16_t>(slab);
    h.cx = cx, h.cy = cy, h.d = d, h.dx = dx, h.dy = dy;
    holes.push_back(h);
    PLANDIRA p{};
    p.slab = h.slab;
    p.cx = cx, p.cy = cy, p.d = d, p.dx = dx, p.dy = dy;
    dira.push_back(p);
    return *this;
}

// The result only borrows the vectors' storage. Take it after the last builder call, since a
// further one may reallocate, and keep the plan alive while it is used.
PlanArrays SmallPlan::Arrays() {
    PlanArrays a;
    a.uzel = uzel.data();
    a.uzelCount = static_cast<int>(uzel.size());
    a.kolon = kolon.data();
    a.kolonCount = static_cast<int>(kolon.size());
    a.balka = balka.data();
    a.balkaCount = static_cast<int>(balka.size());
    a.stena = stena.data();
    a.stenaCount = static_cast<int>(stena.size());
    a.plita = plita.data();
    a.plitaCount = static_cast<int>(plita.size());
    a.dira = dira.data();
    a.diraCount = static_cast<int>(dira.size());
    a.slabs = slabs.data();
    a.slabCount = static_cast<int>(slabs.size());
    a.holes = holes.data();
    a.holeCount = static_cast<int>(holes.size());
    a.arms = arms.data();
    a.armCount = static_cast<int>(arms.size());
    a.lines = lines.data();
    a.lineCount = static_cast<int>(lines.size());
    return a;
}

// Stands in for the extents the drawing code reads from gDraw, so call it after the last member
// and before drawing. The minimum is fixed at 0, so plans are laid out from the origin towards
// positive x and y.
void SmallPlan::SetPlanExtents() const {
    float maxX = 0, maxY = 0, elem = 0;
    for (const PLANUZEL& u : uzel) {
        // A bare node does not stretch the plan: one at (20, 20) with no members leaves a 9 by 6 m
        // plan as it is.
        if (u.columnCount + u.beamEnds + u.wallEnds + u.slabCorners == 0) continue;
        maxX = std::max(maxX, float{u.x});  // copies: the record is packed
        maxY = std::max(maxY, float{u.y});
    }
    for (const PLANBALKA& b : balka) elem = std::max(elem, b.b * 0.001f);
    for (const PLANSTENA& w : stena) elem = std::max(elem, w.h * 0.001f);
    for (const KOLON& k : kolon) elem = std::max(elem, k.hx * 0.001f);
    gDraw.plan.planW = maxX > 0.0001f ? maxX : 1.0f;
    // A plan lying wholly on y 0 gets a height of 1 m. That is why a 300 mm beam there has its
    // faces at 850 and 1150, either side of 1000.
    gDraw.plan.planH = maxY > 0.0001f ? maxY : 1.0f;
    gDraw.plan.minX = gDraw.plan.minY = 0;
    gDraw.plan.elemMax = elem > 0.0001f ? elem : 0.1f;
}

namespace {

// Reads numbers from the given offset and stops at the first token that is not an integer, so
// trailing text in a call is harmless.
std::vector<int> Ints(const std::string& call, size_t from) {
    std::istringstream in(call.substr(from));
    std::vector<int> v;
    int x;
    while (in >> x) v.push_back(x);
    return v;
}

}  // namespace

// Replays the recorded calls, carrying the selected pen and the current point along, because a
// LineTo call names only its end. A line drawn before any pen is selected gets style -1.
std::vector<DrawnLine> DeviceLines(const RecordingDc& dc) {
    std::vector<DrawnLine> out;
    int style = -1, width = 0;
    int cx = 0, cy = 0;
    for (const std::string& c : dc.Calls()) {
        if (c.rfind("SelectPen ", 0) == 0) {
            const std::vector<int> v = Ints(c, 10);
            if (v.size() >= 2) style = v[0], width = v[1];
        } else if (c.rfind("MoveToEx ", 0) == 0) {
            const std::vector<int> v = Ints(c, 9);
            cx = v[0], cy = v[1];
        } else if (c.rfind("LineTo ", 0) == 0) {
            const std::vector<int> v = Ints(c, 7);
            DrawnLine l;
            l.x1 = cx, l.y1 = cy, l.x2 = v[0], l.y2 = v[1];
            l.penStyle = style;
            l.penWidth = width;
            out.push_back(l);
            // LineTo moves the current point, so consecutive calls form a connected chain.
            cx = v[0], cy = v[1];
        }
    }
    return out;
}

std::vector<DrawnText> DeviceTexts(const RecordingDc& dc) {
    std::vector<DrawnText> out;
    for (const std::string& c : dc.Calls()) {
        if (c.rfind("TextOut ", 0) != 0) continue;
        std::istringstream in(c.substr(8));
        DrawnText t{};
        in >> t.x >> t.y;
        const size_t q = c.find('"');
        // Taken from the first quote to the last, so quotes inside the text survive.
        t.text = c.substr(q + 1, c.rfind('"') - q - 1);
        out.push_back(t);
    }
    return out;
}

// nth counts from 0 and goes down only on a matching code, so nth 1 gives the second such group. A
// missing group reads as 0, just like a stored zero.
double DxfEntityData::Real(int code, int nth) const {
    for (const auto& g : groups)
        if (g.first == code && nth-- == 0) return std::atof(g.second.c_str());
    return 0;
}

std::string DxfEntityData::Str(int code) const {
    for (const auto& g : groups)
        if (g.first == code) return g.second;
    return "";
}

// Turns alternating code and value lines into entities: code 0 opens a new one and the groups
// after it belong to that one. An unpaired last line is ignored.
std::vector<DxfEntityData> ParseDxf(const std::vector<std::string>& captured) {
    // A capture starts with the first entity's type, after its group code 0.
    std::vector<std::string> lines{"0"};
    lines.insert(lines.end(), captured.begin(), captured.end());
    std::vector<DxfEntityData> out;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::atoi(lines[i].c_str());
        std::string value = lines[i + 1];
        while (!value.empty() && value.front() == ' ') value.erase(value.begin());
        if (code == 0) {
            out.push_back(DxfEntityData{value, "", "", {}});
            continue;
        }
        if (out.empty()) continue;
        DxfEntityData& e = out.back();
        if (code == 8) e.layer = value;
        if (code == 6) e.lineType = value;
        e.groups.emplace_back(code, value);
    }
    return out;
}

namespace {

int DevX(double x) { return static_cast<int>(std::lround(x * 10)); }
// DXF y runs upward and device y downward, so y is flipped about the sheet. With dxfTop 0 and a
// sheet height of 2970, y 297 becomes 0. It reads gDraw when called, so convert before that state
// changes.
int DevY(double y) {
    return static_cast<int>(std::lround(gDraw.dxfTop + gDraw.dxfSheetH - y * 10));
}

}  // namespace

// Brings both DXF forms of a line to device units, so tests can compare them with device output. A
// polyline yields just the segment between its first two vertices; the vertex entities match
// neither branch when the loop reaches them.
std::vector<DrawnLine> DxfLines(const std::vector<DxfEntityData>& all) {
    std::vector<DrawnLine> out;
    for (size_t i = 0; i < all.size(); ++i) {
        const DxfEntityData& e = all[i];
        if (e.type == "LINE") {
            DrawnLine l;
            l.x1 = DevX(e.Real(10)), l.y1 = DevY(e.Real(20));
            l.x2 = DevX(e.Real(11)), l.y2 = DevY(e.Real(21));
            l.layer = e.layer;
            l.lineType = e.lineType;
            l.width = e.Real(39);
            out.push_back(l);
        } else if (e.type == "POLYLINE" && i + 2 < all.size() && all[i + 1].type == "VERTEX") {
            const DxfEntityData& a = all[i + 1];
            const DxfEntityData& b = all[i + 2];
            DrawnLine l;
            l.x1 = DevX(a.Real(10)), l.y1 = DevY(a.Real(20));
            l.x2 = DevX(b.Real(10)), l.y2 = DevY(b.Real(20));
            l.layer = e.layer;
            l.thick = true;
            l.width = e.Real(40);
            out.push_back(l);
        }
    }
    return out;
}

std::vector<DrawnText> DxfTexts(const std::vector<DxfEntityData>& all) {
    std::vector<DrawnText> out;
    for (const DxfEntityData& e : all) {
        if (e.type != "TEXT") continue;
        DrawnText t{DevX(e.Real(10)), DevY(e.Real(20)), e.Str(1), e.layer, e.Real(50)};
        out.push_back(t);
    }
    return out;
}

// Besides counting, this checks each line's layer, width and, for thin lines, line type, so a
// wrong attribute fails the calling test even when the counts are right.
OutlineCounts CountOutlineLines(const std::vector<DxfEntityData>& all) {
    OutlineCounts n;
    for (const DrawnLine& l : DxfLines(all)) {
        EXPECT_EQ(l.layer, "Beton");
        if (l.thick) {
            ++n.thick;
            EXPECT_DOUBLE_EQ(l.width, 0.25);
        } else {
            ++n.dashed;
            EXPECT_EQ(l.lineType, "DASHED");
            EXPECT_DOUBLE_EQ(l.width, 0.06);
        }
    }
    return n;
}

// Matches in either direction, each coordinate within tol. The first match wins, so of two
// coinciding strokes only the earlier one's pen is seen. The pointer goes into the caller's
// vector, which must outlive it.
const DrawnLine* FindLine(const std::vector<DrawnLine>& lines, int x1, int y1, int x2, int y2,
                          int tol) {
    const auto near = [tol](int a, int b) { return std::abs(a - b) <= tol; };
    for (const DrawnLine& l : lines) {
        if ((near(l.x1, x1) && near(l.y1, y1) && near(l.x2, x2) && near(l.y2, y2)) ||
            (near(l.x1, x2) && near(l.y1, y2) && near(l.x2, x1) && near(l.y2, y1)))
            return &l;
    }
    return nullptr;
}

bool HasLine(const std::vector<DrawnLine>& lines, int x1, int y1, int x2, int y2, int tol) {
    return FindLine(lines, x1, y1, x2, y2, tol) != nullptr;
}

// Starts each test from fresh globals. A derived fixture has to call this before setting its own
// plan extents, as the reset would wipe them.
void PlanTest::SetUp() {
    gDraw = DRAWSTATE{};
    gDraw.dxfSheetH = 2970;
    gDraw.unitsPerMm = 10.0f;
    // At 10 units per millimetre this is a 4 mm text; the expected label offsets follow from it,
    // such as 10 for a quarter height and 13 for a third.
    gDraw.textH1 = gDraw.textH2 = gDraw.textH3 = gDraw.textH4 = 40;
    MakeDrawPens(0);
    gDoc = DOCFLAGS{};
}

// Clears the flags and drawing state again, so a toggle such as scheme set in one test does not
// reach whatever runs next.
void PlanTest::TearDown() {
    MakeDrawPens(1);
    gDoc = DOCFLAGS{};
    gDraw = DRAWSTATE{};
}
