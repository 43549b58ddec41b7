// The input scheme: DrawShema, its fit and the painters of the twelve layers.
#include "input/scheme/shem_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/memory.h"
#include "core/program_path.h"
#include "core/settings.h"
#include "graphics/primitives.h"
#include "input/scheme/node_coords.h"
#include "input/scheme/scheme_state.h"
#include "input/scheme/shem_colors.h"
#include "input/scheme/shem_view.h"
#include "platform/string_table.h"

// Draws the floor scheme on a screen or printer device context. DrawShema copies the nodes and
// axes into gShemState, measures texts, finds the plan's extents, fits them to the rectangle,
// indexes the nodes and then runs a painter for each visible layer. The painters get only colours
// and fonts as arguments and take the rest from gShemState, so they work only after those steps.
// Elements refer to nodes by number, and one whose required nodes cannot be found is skipped.
// PrintShema lays out the page and its frame before handing over to DrawShema.
SHEMSTATE gShemState;

// Indexed by layer slot, so the order has to match the SHEMLAYER_ constants; the order of painting
// is set separately in DrawShema.
const ShemPainter gShemPainters[12] = {
    DrawShemaUzel,  DrawShemaUzelNumbers, DrawShemaKolon, DrawShemaKolonMarks,
    DrawShemaBalka, DrawShemaBalkaMarks,  DrawShemaStena, DrawShemaStenaMarks,
    DrawShemaPlita, DrawShemaPlitaMarks,  DrawShemaAxes,  DrawShemaDims};

namespace {

constexpr int kStringKolonMark = 53;  // "К%-hd"
constexpr int kStringBalkaMark = 54;  // "Б%-hd"
constexpr int kStringStenaMark = 55;  // "С%-hd"
constexpr int kStringPlitaMark = 56;  // "П%-hd"
constexpr int kStringTitle = 60;
constexpr int kStringCornerLabel = 11049;

// Records a block of the list really holds, in records of `recordSize` bytes.
int BlockRecords(const MEMORY& memory, const void* block, std::size_t recordSize) {
    if (!block) return 0;
    // Only the exact start address of a block matches; a pointer into the middle of one, or one
    // not in the list, counts as no records. A block of 100 bytes holds 4 records of 24 bytes, the
    // rest being dropped.
    for (const MEMORY::Node* n = memory.first; n; n = n->next) {
        if (n->block == block) return static_cast<int>(n->size / recordSize);
    }
    return 0;
}

// Cuts a count down to what the array's memory block can hold, so the painters never run past it:
// a count of 12 over a block of 10 records becomes 10. A null array or a negative count gives zero
// and a null pointer.
template <typename T>
void Limit(const T* array, int count, const T*& outArray, int& outCount) {
    const int room = BlockRecords(gMemory, array, sizeof(T));
    outCount = std::clamp(count, 0, room);
    outArray = outCount > 0 ? array : nullptr;
}

// A mark text "<letter><number>" from a string of the table.
std::string FormatMark(int id, std::int16_t number) {
    const std::string format = Str(id);
    // Without the string the mark falls back to the bare number, so the element can still be
    // identified on the plan.
    if (format.empty()) return std::to_string(number);
    char buf[64];
    std::snprintf(buf, sizeof buf, format.c_str(), static_cast<short>(number));
    return buf;
}

// Whole pixels, truncated toward zero; a damaged coordinate far off the device stays far off
// without leaving the integer range.
int Trunc(double v) {
    // Converting NaN or a value outside the range of int is undefined in C++, so both are dealt
    // with before the cast. The limit of 1e9 also leaves room to add an origin afterwards without
    // overflow.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9));
}

// The device point of a plan point (metres).
POINT Plan(float x, float y) {
    // Plan Y grows upward and device Y downward, hence the minus. With the origin at (72, 463), a
    // scale of 50 and both minima 0, the point (2, 3) lands on (172, 313).
    const SHEMSTATE& s = gShemState;
    return POINT{s.originX + Trunc((x - s.xMin) * s.scale),
                 s.originY - Trunc((y - s.yMin) * s.scale)};
}

const UZEL* NodeOf(std::int32_t number) {
    // The map is keyed by 16-bit numbers, and a plain cast would wrap: 65537 would find node 1.
    // The pointer returned points into gShemState.uzel and is good only until DrawShema clears
    // that vector.
    if (number < INT16_MIN || number > INT16_MAX) return nullptr;
    auto it = gShemState.nodeByNumber.find(static_cast<std::int16_t>(number));
    return it == gShemState.nodeByNumber.end() ? nullptr : &gShemState.uzel[it->second];
}

// Text painters draw with a transparent background, the colour and alignment given; the
// previous modes return when the object goes.
class TextModes {
public:
    // Each Set call returns the mode it replaced, so setting the new value and saving the old one
    // is a single step.
    TextModes(Dc& dc, COLORREF colour, unsigned align)
        : dc_(dc),
          bk_(dc.SetBkMode(TRANSPARENT)),
          colour_(dc.SetTextColor(colour)),
          align_(dc.SetTextAlign(align)) {}
    ~TextModes() {
        dc_.SetTextAlign(align_);
        dc_.SetTextColor(colour_);
        dc_.SetBkMode(bk_);
    }

private:
    Dc& dc_;
    int bk_;
    COLORREF colour_;
    unsigned align_;
};

// A pen made for one painter and the one it replaced, selected back at the end.
class PenScope {
public:
    // The replaced pen is kept and comes back when the scope ends. A painter may select other pens
    // in between, since the destructor does not care which one is current.
    PenScope(Dc& dc, const DcPen& pen) : dc_(dc), old_(dc.SelectPen(pen)) {}
    ~PenScope() { dc_.SelectPen(old_); }

private:
    Dc& dc_;
    DcPen old_;
};

// Does for the brush what PenScope does for the pen.
class BrushScope {
public:
    BrushScope(Dc& dc, const DcBrush& brush) : dc_(dc), old_(dc.SelectBrush(brush)) {}
    ~BrushScope() { dc_.SelectBrush(old_); }

private:
    Dc& dc_;
    DcBrush old_;
};

// The smallest offset of a symbol or number from its node: 4 pixels on the screen, half the
// height of "W" (at least 4) on a printer.
float NodeOffset() {
    // Grows with the scale but has a floor: a scale of 50 gives 7.5 pixels, while 20 would give 3
    // and is raised to 4. On a printer with a "W" 30 pixels high the floor is 15.
    const SHEMSTATE& s = gShemState;
    const int m = s.printing ? std::max(4, s.sampleW.cy / 2) : 4;
    return std::max(0.15f * s.scale, static_cast<float>(m));
}

// The radius of an axis bubble: three quarters of the largest axis text, at least 8 pixels.
float BubbleRadius() {
    float r = 0.75f * static_cast<float>(gShemState.axisTextMax);
    // A text of 8 pixels would give 6 and is raised to 8; one of 20 gives 15. Zero stays zero: it
    // means no axis texts were measured, because neither axes nor chains are drawn.
    if (r != 0.0f && r < 8.0f) r = 8.0f;
    return r;
}

void Line(Dc& dc, double x1, double y1, double x2, double y2) {
    DrawLine(&dc, Trunc(x1), Trunc(y1), Trunc(x2), Trunc(y2));
}

// The far end of a member for its mark: the node nearest to S in the direction of E on the same
// line (X for a vertical member, Y for a horizontal one); E itself when there is none.
float NearestAlong(float sFixed, float sRun, float eRun, bool vertical) {
    const SHEMSTATE& s = gShemState;
    const std::vector<int>& order = vertical ? s.nodesByX : s.nodesByY;
    auto fixedOf = [&](int i) { return vertical ? s.uzel[i].x : s.uzel[i].y; };
    auto runOf = [&](int i) { return vertical ? s.uzel[i].y : s.uzel[i].x; };
    // The index is sorted by the fixed coordinate, so a binary search finds the first node that
    // can lie on the line and the loop stops after the last one, without looking at the whole
    // floor.
    auto first = std::lower_bound(order.begin(), order.end(), sFixed - kNodeCoordTolerance,
                                  [&](int i, float v) { return fixedOf(i) < v; });
    bool found = false;
    float best = eRun;
    for (auto it = first; it != order.end() && fixedOf(*it) <= sFixed + kNodeCoordTolerance; ++it) {
        // The search window includes its borders, while two coordinates count as equal only when
        // strictly closer than the tolerance.
        if (std::fabs(fixedOf(*it) - sFixed) >= kNodeCoordTolerance) continue;
        const float r = runOf(*it);
        // Leaves out the start node itself and any other node at the same place, which would make
        // a span of no length.
        if (std::fabs(r - sRun) < kNodeCoordTolerance) continue;
        // Keeps the closest node on the side where E lies. For a beam from 0 to 12 with nodes at
        // 0, 4, 8 and 12 the result is 4, so its mark stands at 2 and not at 6, where another
        // member's line may cross.
        if (sRun < eRun) {
            if (r > sRun && (!found || r < best)) best = r, found = true;
        } else {
            if (r < sRun && (!found || r > best)) best = r, found = true;
        }
    }
    return found ? best : eRun;
}

// Marks of beams or walls at the middle of their first span.
template <typename T>
void DrawMemberMarks(Dc& dc, const T* members, int count, int stringId, COLORREF colour,
                     const DcFont& font, const DcFont& vfont) {
    if (!members || count <= 0) return;
    const SHEMSTATE& s = gShemState;
    TextModes modes(dc, colour, TA_CENTER | TA_BASELINE);
    // Gap between the member's line and the baseline of its mark: a "W" 16 pixels high gives 5.
    const int d = std::max(4, s.sampleW.cy / 3);
    for (int i = 0; i < count; ++i) {
        const UZEL* a = NodeOf(members[i].startNode);
        const UZEL* b = NodeOf(members[i].endNode);
        if (!a || !b) continue;
        float sx = a->x, sy = a->y, ex = b->x, ey = b->y;
        // The gap is built into the base point: upward for horizontal text, to the left for the
        // turned text of a vertical member.
        POINT base{s.originX, s.originY - d};
        if (std::fabs(sx - ex) < kNodeCoordTolerance) {
            ey = NearestAlong(sx, sy, ey, true);
            dc.SelectFont(vfont);
            base = POINT{s.originX - d, s.originY};
        } else if (std::fabs(sy - ey) < kNodeCoordTolerance) {
            ex = NearestAlong(sy, sx, ex, false);
            dc.SelectFont(font);
        } else {
            // A slanting member keeps its real far end, so its mark stands at the middle of its
            // whole length, in horizontal text.
            dc.SelectFont(font);
        }
        const std::string mark = FormatMark(stringId, members[i].number);
        DrawTextAt(&dc, base.x + Trunc(((sx + ex) / 2 - s.xMin) * s.scale),
                   base.y - Trunc(((sy + ey) / 2 - s.yMin) * s.scale), mark.c_str());
    }
    // The loop may end with the vertical font selected, and painters that run later do not all
    // select a font of their own.
    dc.SelectFont(font);
}

// Lines between the end nodes of beams or walls, the selected one in the highlight colour.
template <typename T>
void DrawMembers(Dc& dc, const T* members, int count, COLORREF colour, COLORREF selColour) {
    if (!members || count <= 0) return;
    const DcPen pen = CreatePen(PS_SOLID, 2, colour);
    const DcPen selPen = CreatePen(PS_SOLID, 2, selColour);
    PenScope scope(dc, pen);
    for (int i = 0; i < count; ++i) {
        const UZEL* a = NodeOf(members[i].startNode);
        const UZEL* b = NodeOf(members[i].endNode);
        if (!a || !b) continue;
        // The selection is an index into the array, not a member's number; it is -1 unless the
        // view highlights this layer, and then nothing matches.
        const bool selected = i == gShemState.selected;
        if (selected) dc.SelectPen(selPen);
        const POINT p = Plan(a->x, a->y);
        const POINT q = Plan(b->x, b->y);
        DrawLine(&dc, p.x, p.y, q.x, q.y);
        // Back to the ordinary pen, or all members after the selected one would be highlighted
        // too.
        if (selected) dc.SelectPen(pen);
    }
}

// The distinct coordinates of one chain: nodes or axes.
std::vector<float> ChainCoords(bool alongX) {
    const SHEMSTATE& s = gShemState;
    // Nodes are used when the axes layer is off or neither direction has two axes. Otherwise both
    // directions use axes, so with 5 vertical axes and 1 horizontal one the chain along Y gets a
    // single coordinate and is not drawn. Node coordinates come sorted, axis coordinates in their
    // stored order.
    if (s.noAxes || (s.hAxes < 2 && s.vAxes < 2)) {
        return DistinctNodeCoords(s.uzel.data(), s.nUzel, alongX ? 0 : 1);
    }
    std::vector<float> c;
    if (alongX) {
        c.assign(s.osi.vCoords, s.osi.vCoords + s.vAxes);
    } else {
        c.assign(s.osi.hCoords, s.osi.hCoords + s.hAxes);
    }
    return c;
}

// An axis name, at most 15 characters, terminated.
std::string AxisName(const char (&name)[16]) { return std::string(name, strnlen(name, 16)); }

}  // namespace

// Pairs each global working array with its count from gInput, cut down to the records its memory
// block holds. The result only points at the arrays, so it must not be kept once they are freed or
// regenerated.
ShemaArrays WorkingShemaArrays() {
    ShemaArrays a;
    Limit(gUzel, gInput.head.nodeCount, a.uzel, a.nUzel);
    Limit(gKolon, gInput.head.columnCount, a.kolon, a.nKolon);
    Limit(gBalka, static_cast<int>(gInput.beamGenCount), a.balka, a.nBalka);
    Limit(gStena, static_cast<int>(gInput.wallGenCount), a.stena, a.nStena);
    Limit(gPlita, static_cast<int>(gInput.slabGenCount), a.plita, a.nPlita);
    Limit(gDira, gInput.head.holeCount, a.dira, a.nDira);
    a.osi = &gOsi;
    return a;
}

// Rounds to three decimals and then drops trailing zeros by reading the text back and printing it
// with %g: 3.6000001 becomes "3.600" and then "3.6", and 6 becomes "6". %g keeps six significant
// digits, so 1234.567 comes out as "1234.57".
void FormatShemDim(float value, char* out, int size) {
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%-5.3f", value);
    float back = 0.0f;
    if (std::sscanf(fixed, "%g", &back) != 1) back = 0.0f;
    std::snprintf(out, static_cast<std::size_t>(size), "%g", back);
}

// ---- Painters ------------------------------------------------------------------------------

void DrawShemaUzel(Dc& dc, COLORREF colour, COLORREF, const DcFont&, const DcFont&) {
    const SHEMSTATE& s = gShemState;
    PenScope pen(dc, CreatePen(PS_SOLID, 2, colour));
    for (int i = 0; i < s.nUzel; ++i) {
        const POINT p = Plan(s.uzel[i].x, s.uzel[i].y);
        // The cross reaches 2 pixels to each side at any zoom, so nodes do not grow with the plan.
        DrawLine(&dc, p.x - 2, p.y, p.x + 2, p.y);
        DrawLine(&dc, p.x, p.y - 2, p.x, p.y + 2);
    }
}

void DrawShemaUzelNumbers(Dc& dc, COLORREF colour, COLORREF, const DcFont&, const DcFont&) {
    const SHEMSTATE& s = gShemState;
    if (s.nUzel <= 0) return;
    // Right-aligned text above and to the left of the node; column marks go above and to the
    // right, so both can stand at one node.
    TextModes modes(dc, colour, TA_RIGHT | TA_BASELINE);
    const float o = NodeOffset();
    for (int i = 0; i < s.nUzel; ++i) {
        const POINT p = Plan(s.uzel[i].x, s.uzel[i].y);
        const std::string text = std::to_string(s.uzel[i].number);
        DrawTextAt(&dc, Trunc(p.x - o - 1), Trunc(p.y - o - 1), text.c_str());
    }
}

void DrawShemaKolon(Dc& dc, COLORREF colour, COLORREF selColour, const DcFont&, const DcFont&) {
    const SHEMSTATE& s = gShemState;
    if (!s.kolon || s.nKolon <= 0) return;
    // Half the side of the symbol. It comes from the scale and text size, not from the column's
    // section, so columns of all sizes look alike.
    const float h = NodeOffset();
    // On a printer every colour is black, and a black filling would hide which column is selected:
    // ordinary columns are therefore white with a black outline and the selected one is solid
    // black.
    const DcBrush brush = s.printing ? CreateSolidBrush(kColorWhite) : CreateSolidBrush(colour);
    const DcPen pen = CreatePen(PS_SOLID, 1, colour);
    BrushScope brushScope(dc, brush);
    PenScope penScope(dc, pen);
    for (int i = 0; i < s.nKolon; ++i) {
        const UZEL* node = NodeOf(s.kolon[i].node);
        if (!node) continue;
        const bool selected = i == s.selected;
        if (selected) {
            dc.SelectBrush(CreateSolidBrush(selColour));
            dc.SelectPen(CreatePen(PS_SOLID, 1, selColour));
        }
        const POINT p = Plan(node->x, node->y);
        const int l = Trunc(p.x - h), t = Trunc(p.y - h), r = Trunc(p.x + h), b = Trunc(p.y + h);
        // A column without a second section dimension is drawn as a circle, the others as a
        // square.
        if (s.kolon[i].hy > 0.0001f) {
            dc.Rectangle(l, t, r, b);
        } else {
            dc.Ellipse(l, t, r, b);
        }
        if (selected) {
            // The ordinary pen and brush return before the next column is drawn.
            dc.SelectPen(pen);
            dc.SelectBrush(brush);
        }
    }
}

void DrawShemaKolonMarks(Dc& dc, COLORREF colour, COLORREF, const DcFont&, const DcFont&) {
    const SHEMSTATE& s = gShemState;
    if (!s.kolon || s.nKolon <= 0) return;
    TextModes modes(dc, colour, TA_LEFT | TA_BASELINE);
    const float h = NodeOffset();
    for (int i = 0; i < s.nKolon; ++i) {
        const UZEL* node = NodeOf(s.kolon[i].node);
        if (!node) continue;
        const POINT p = Plan(node->x, node->y);
        const std::string mark = FormatMark(kStringKolonMark, s.kolon[i].number);
        DrawTextAt(&dc, Trunc(p.x + h + 1), Trunc(p.y - h - 1), mark.c_str());
    }
}

void DrawShemaBalka(Dc& dc, COLORREF colour, COLORREF selColour, const DcFont&, const DcFont&) {
    DrawMembers(dc, gShemState.balka, gShemState.nBalka, colour, selColour);
}

void DrawShemaBalkaMarks(Dc& dc, COLORREF colour, COLORREF, const DcFont& font,
                         const DcFont& vfont) {
    DrawMemberMarks(dc, gShemState.balka, gShemState.nBalka, kStringBalkaMark, colour, font, vfont);
}

void DrawShemaStena(Dc& dc, COLORREF colour, COLORREF, const DcFont&, const DcFont&) {
    // Walls are never highlighted: the pen of the selection is the wall's own.
    const SHEMSTATE& s = gShemState;
    // An empty layer returns before any pen is made.
    if (!s.stena || s.nStena <= 0) return;
    PenScope pen(dc, CreatePen(PS_SOLID, 2, colour));
    for (int i = 0; i < s.nStena; ++i) {
        const UZEL* a = NodeOf(s.stena[i].startNode);
        const UZEL* b = NodeOf(s.stena[i].endNode);
        if (!a || !b) continue;
        const POINT p = Plan(a->x, a->y);
        const POINT q = Plan(b->x, b->y);
        DrawLine(&dc, p.x, p.y, q.x, q.y);
    }
}

void DrawShemaStenaMarks(Dc& dc, COLORREF colour, COLORREF, const DcFont& font,
                         const DcFont& vfont) {
    DrawMemberMarks(dc, gShemState.stena, gShemState.nStena, kStringStenaMark, colour, font, vfont);
}

void DrawShemaPlita(Dc& dc, COLORREF colour, COLORREF selColour, const DcFont&, const DcFont&) {
    const SHEMSTATE& s = gShemState;
    if (!s.plita || s.nPlita <= 0) return;
    // Slab outlines are moved inward by this many pixels so that they do not lie on the lines of
    // beams and walls along the same nodes.
    const int e = s.printing ? s.sampleW.cy / 4 : 1;
    const DcPen pen = CreatePen(PS_SOLID, 1, colour);
    const DcPen selPen = CreatePen(PS_SOLID, 2, selColour);
    PenScope scope(dc, pen);
    // The holes of each slab number, in their order.
    std::unordered_map<std::int16_t, std::vector<int>> holesOf;
    if (s.dira) {
        for (int j = 0; j < s.nDira; ++j) holesOf[s.dira[j].slab].push_back(j);
    }
    for (int i = 0; i < s.nPlita; ++i) {
        const PLITA& slab = s.plita[i];
        const UZEL* a = NodeOf(slab.A);
        const UZEL* b = NodeOf(slab.B);
        const UZEL* c = NodeOf(slab.C);
        const UZEL* d = NodeOf(slab.D);
        // The outline needs all four corners; one missing node drops the slab together with its
        // holes.
        if (!a || !b || !c || !d) continue;
        const bool selected = i == s.selected;
        if (selected) dc.SelectPen(selPen);
        const POINT pa = Plan(a->x, a->y), pb = Plan(b->x, b->y);
        const POINT pc = Plan(c->x, c->y), pd = Plan(d->x, d->y);
        // The signs of e move the corners inward when A is top left on the drawing, B top right, C
        // bottom right and D bottom left. Another order of corners would push some edges outward.
        DrawLine(&dc, pa.x + e, pa.y + e, pb.x - e, pb.y + e);
        DrawLine(&dc, pb.x - e, pb.y + e, pc.x - e, pc.y - e);
        DrawLine(&dc, pc.x - e, pc.y - e, pd.x + e, pd.y - e);
        DrawLine(&dc, pd.x + e, pd.y - e, pa.x + e, pa.y + e);
        auto holes = holesOf.find(slab.number);
        if (holes != holesOf.end()) {
            for (int j : holes->second) {
                const DIRA& hole = s.dira[j];
                // The rectangular and the round form are tested separately, and a size of zero
                // means that the hole does not have that form.
                if (hole.dx > 0.0001f && hole.dy > 0.0001f) {
                    // Hole offsets are in millimetres from corner D and the nodes in metres. With
                    // D at x = 0, cx = 1500 and dx = 600 the opening runs from 1.5 to 2.1 m. For a
                    // rectangle cx and cy give the corner nearest to D.
                    const POINT p1 = Plan(d->x + hole.cx / 1000, d->y + hole.cy / 1000);
                    const POINT p2 =
                        Plan(d->x + (hole.cx + hole.dx) / 1000, d->y + (hole.cy + hole.dy) / 1000);
                    DrawRect(&dc, p1.x + e, p2.y + e, p2.x - e, p1.y - e);
                }
                if (hole.d > 0.0001f) {
                    // For a round hole cx and cy give the centre. Dividing the diameter by 2000
                    // turns it into a radius in metres: d = 400 is 0.2 m, or 10 pixels at a scale
                    // of 50.
                    const POINT p = Plan(d->x + hole.cx / 1000, d->y + hole.cy / 1000);
                    DrawArc(&dc, static_cast<float>(p.x + e), static_cast<float>(p.y + e), 0.0f,
                            360.0f, hole.d / 2000 * s.scale);
                }
            }
        }
        if (selected) dc.SelectPen(pen);
    }
}

void DrawShemaPlitaMarks(Dc& dc, COLORREF colour, COLORREF, const DcFont&, const DcFont&) {
    const SHEMSTATE& s = gShemState;
    if (!s.plita || s.nPlita <= 0) return;
    TextModes modes(dc, colour, TA_CENTER | TA_BASELINE);
    for (int i = 0; i < s.nPlita; ++i) {
        // The middle of the diagonal from A to C is taken as the middle of the slab, so B and D
        // are not looked up.
        const UZEL* a = NodeOf(s.plita[i].A);
        const UZEL* c = NodeOf(s.plita[i].C);
        if (!a || !c) continue;
        const std::string mark = FormatMark(kStringPlitaMark, s.plita[i].number);
        const SIZE ext = dc.GetTextExtentPoint32(mark.c_str(), static_cast<int>(mark.size()));
        const float midX = (a->x + c->x) / 2 - s.xMin;
        const float midY = (a->y + c->y) / 2 - s.yMin;
        // The text is aligned on its baseline, so half its height is added to bring it down to the
        // middle of the slab.
        DrawTextAt(&dc, s.originX + Trunc(midX * s.scale) + 1,
                   s.originY - Trunc(midY * s.scale) - 1 + ext.cy / 2, mark.c_str());
    }
}

void DrawShemaAxes(Dc& dc, COLORREF colour, COLORREF, const DcFont&, const DcFont&) {
    const SHEMSTATE& s = gShemState;
    if (s.hAxes <= 0 && s.vAxes <= 0) return;
    const std::string ini = GetProgramPath(kSettingsFile);
    // Zero draws each axis right across the plan; any other value leaves only short pieces outside
    // it, next to the bubbles.
    const long small = ReadIniLong("PARAM", "SmallAxis", 0, ini.c_str());
    TextModes modes(dc, colour, TA_CENTER | TA_BASELINE);
    PenScope pen(dc, CreatePen(PS_SOLID, 1, colour));
    const float r = BubbleRadius();
    // What remains of the margin after the bubble's diameter is the length of line between plan
    // and bubble: a margin of 70 with a radius of 15 leaves 40.
    const float ax = s.axisMarginX - 2 * r;
    const float ay = s.axisMarginY - 2 * r;
    const float w = s.xMax - s.xMin;
    const float h = s.yMax - s.yMin;
    const float dx = s.dimMarginX;
    const float dy = s.dimMarginY;
    // Moves the baseline below the bubble's centre so that the name looks centred in height.
    const float th = 0.3f * static_cast<float>(s.axisTextHeight);
    const float oX = static_cast<float>(s.originX);
    const float oY = static_cast<float>(s.originY);
    for (int i = 0; i < s.vAxes; ++i) {
        const float x = oX + (s.osi.vCoords[i] - s.xMin) * s.scale;
        // Only the lower end is lengthened by dy, because the dimension chain along X runs between
        // the plan and the lower bubbles.
        const float bottom = oY + ay + dy;
        const float top = oY - h * s.scale - ay;
        if (small == 0) {
            Line(dc, x, bottom, x, top);
        } else {
            // The short pieces stop one bubble radius away from the edge of the plan.
            Line(dc, x, bottom, x, oY + r);
            Line(dc, x, top, x, oY - h * s.scale - r);
        }
        const std::string name = AxisName(s.osi.vNames[i]);
        DrawArc(&dc, x, bottom + r, 0.0f, 360.0f, r);
        DrawTextAt(&dc, Trunc(x), Trunc(bottom + r + th), name.c_str());
        DrawArc(&dc, x, top - r, 0.0f, 360.0f, r);
        DrawTextAt(&dc, Trunc(x), Trunc(top - r + th), name.c_str());
    }
    for (int i = 0; i < s.hAxes; ++i) {
        const float y = oY - (s.osi.hCoords[i] - s.yMin) * s.scale;
        const float left = oX - ax;
        // The right end makes room for the chain along Y in the same way; the left end needs none.
        const float right = oX + w * s.scale + ax + dx;
        if (small == 0) {
            Line(dc, left, y, right, y);
        } else {
            Line(dc, left, y, oX - r, y);
            Line(dc, right, y, oX + w * s.scale + r, y);
        }
        const std::string name = AxisName(s.osi.hNames[i]);
        DrawArc(&dc, left - r, y, 0.0f, 360.0f, r);
        DrawTextAt(&dc, Trunc(left - r), Trunc(y + th), name.c_str());
        DrawArc(&dc, right + r, y, 0.0f, 360.0f, r);
        DrawTextAt(&dc, Trunc(right + r), Trunc(y + th), name.c_str());
    }
}

void DrawShemaDims(Dc& dc, COLORREF colour, COLORREF, const DcFont& font, const DcFont& vfont) {
    const SHEMSTATE& s = gShemState;
    PenScope pen(dc, CreatePen(PS_SOLID, 1, colour));
    TextModes modes(dc, colour, TA_CENTER | TA_BASELINE);
    const float r = BubbleRadius();
    // Half the extent of the slanted tick where two dimensions meet.
    const int q = s.axisTextHeight / 4;
    // Gap between the chain line and its figures, at least 4 pixels for small text.
    const int m = std::max(4, s.axisTextHeight / 3);
    const int right = s.originX + Trunc((s.xMax - s.xMin) * s.scale);
    const double oX = s.originX;
    const double oY = s.originY;
    char value[32];

    // The chain along Y, right of the plan, its values reading upward.
    const std::vector<float> ys = ChainCoords(false);
    // A single coordinate has no distance to show, so there is no chain.
    if (ys.size() >= 2) {
        dc.SelectFont(vfont);
        const double xd = right + s.dimMarginX;
        // A mark is the slanted tick on the chain and a thin line back towards the plan, which
        // stops one bubble radius short of it.
        auto mark = [&](float c) {
            const double y = oY - (c - s.yMin) * s.scale;
            Line(dc, xd + q, y + q, xd - q, y - q);
            Line(dc, right + r, y, xd, y);
        };
        for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
            const float a = ys[i], b = ys[i + 1];
            Line(dc, xd, oY - (a - s.yMin) * s.scale, xd, oY - (b - s.yMin) * s.scale);
            // Each step marks its far end and only the first step also its near end, so a shared
            // coordinate is marked once. Coordinates 0, 3 and 7.5 give the figures 3 and 4.5 and
            // three marks.
            if (i == 0) mark(a);
            mark(b);
            FormatShemDim(b - a, value, sizeof value);
            // The figures are turned by 90 degrees, so the gap m is taken off X to put them left
            // of the line.
            DrawTextAt(&dc, Trunc(xd - m),
                       s.originY - Trunc(((a - s.yMin) + (b - s.yMin)) / 2 * s.scale), value);
        }
    }
    // The chain along X, below the plan.
    const std::vector<float> xs = ChainCoords(true);
    if (xs.size() >= 2) {
        dc.SelectFont(font);
        const double yd = oY + s.dimMarginY;
        auto mark = [&](float c) {
            const double x = oX + (c - s.xMin) * s.scale;
            // The same tick as on the other chain, with the line now going up to the plan's lower
            // edge.
            Line(dc, x - q, yd + q, x + q, yd - q);
            Line(dc, x, yd, x, oY + r);
        };
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const float a = xs[i], b = xs[i + 1];
            Line(dc, oX + (a - s.xMin) * s.scale, yd, oX + (b - s.xMin) * s.scale, yd);
            if (i == 0) mark(a);
            mark(b);
            FormatShemDim(b - a, value, sizeof value);
            DrawTextAt(&dc, s.originX + Trunc(((a - s.xMin) + (b - s.xMin)) / 2 * s.scale),
                       Trunc(yd - m), value);
        }
    }
    // The node numbers are painted after the chains with whatever font is selected; if only the
    // chain along Y was drawn, they would otherwise come out turned.
    dc.SelectFont(font);
}

// ---- Fit and the whole scheme ---------------------------------------------------------------

void FitShema(const RECT& rect, std::int32_t* originX, std::int32_t* originY) {
    SHEMSTATE& s = gShemState;
    // The width is taken before the minimum is touched. A plan without width, such as one node or
    // a single column of nodes, counts as 1 m wide.
    float w = s.xMax - s.xMin;
    if (w < 0.0001f) w = 1.0f;
    // ComputeExtents leaves a minimum between -0.0001 and 0 unshifted; here it becomes exactly 0.
    if (s.xMin < 0) s.xMin = 0;
    if (s.xMax < s.xMin) s.xMax = w;
    float h = s.yMax - s.yMin;
    if (h < 0.0001f) h = 1.0f;
    if (s.yMin < 0) s.yMin = 0;
    if (s.yMax < s.yMin) s.yMax = h;
    s.width = w;
    s.height = h;
    const float W = static_cast<float>(rect.right - rect.left);
    const float H = static_cast<float>(rect.bottom - rect.top);
    // The factors 0.86 and 0.9 and the extra 0.6 m keep free space around the plan. In a rectangle
    // of 800 by 600 without margins, a plan of 12 by 6 m gives 800 * 0.86 / 12.6 = 54.6 across and
    // 600 * 0.9 / 6.6 = 81.8 down.
    const float sx = std::fabs((W - 2 * s.axisMarginX - s.dimMarginX) * 0.86f / (w + 0.6f));
    const float sy = std::fabs((H - 2 * s.axisMarginY - s.dimMarginY) * 0.9f / (h + 0.6f));
    // The smaller scale lets both directions fit, 54.6 in that example. The origin is the plan's
    // lower left corner, so Y takes half of the sum (600 + 328) and X half of the difference (800
    // - 655), giving 463 and 72. Half the chain margin is then taken off, since the chains stand
    // only below and to the right.
    s.scale = sy < sx ? sy : sx;
    *originY = Trunc(Trunc((H + h * s.scale) / 2) + rect.top - s.dimMarginY / 2);
    *originX = Trunc(Trunc((W - w * s.scale) / 2) + rect.left - s.dimMarginX / 2);
}

namespace {

// Plan extents (step 11): from the first node, widened by the other nodes and, with the axes
// layer on, by the axes; a floor left of or below 0 is shifted so that its lowest X and Y are 0.
void ComputeExtents(bool axesOn) {
    SHEMSTATE& s = gShemState;
    bool haveX = false, haveY = false;
    // The first value sets both limits instead of being compared with 0, so a floor from x = 5 to
    // x = 12 starts at 5.
    auto widenX = [&](float x) {
        s.xMin = haveX ? std::min(s.xMin, x) : x;
        s.xMax = haveX ? std::max(s.xMax, x) : x;
        haveX = true;
    };
    auto widenY = [&](float y) {
        s.yMin = haveY ? std::min(s.yMin, y) : y;
        s.yMax = haveY ? std::max(s.yMax, y) : y;
        haveY = true;
    };
    for (int i = 0; i < s.nUzel; ++i) {
        widenX(s.uzel[i].x);
        widenY(s.uzel[i].y);
    }
    if (axesOn) {
        // With axes in one direction at most and no nodes, both extents also take in 0: vertical
        // axes at 6 and 12 then give a plan from 0 to 12.
        if ((s.hAxes == 0 || s.vAxes == 0) && s.nUzel == 0) {
            widenX(0.0f);
            widenY(0.0f);
        }
        for (int i = 0; i < s.vAxes; ++i) widenX(s.osi.vCoords[i]);
        for (int i = 0; i < s.hAxes; ++i) widenY(s.osi.hCoords[i]);
    }
    if (!haveX) s.xMin = s.xMax = 0.0f;
    if (!haveY) s.yMin = s.yMax = 0.0f;
    // Nodes from -3 to 9 are moved by 3 and then run from 0 to 12.
    if (s.xMin < -0.0001f) {
        const float d = std::fabs(s.xMin);
        // Axes move together with the nodes, or they would no longer pass through them. Both are
        // the copies in gShemState, so the caller's data keep their coordinates.
        if (axesOn) {
            for (int i = 0; i < s.vAxes; ++i) s.osi.vCoords[i] += d;
        }
        for (auto& n : s.uzel) n.x += d;
        s.xMax += d;
        s.xMin = 0.0f;
    }
    if (s.yMin < -0.0001f) {
        const float d = std::fabs(s.yMin);
        if (axesOn) {
            for (int i = 0; i < s.hAxes; ++i) s.osi.hCoords[i] += d;
        }
        for (auto& n : s.uzel) n.y += d;
        s.yMax += d;
        s.yMin = 0.0f;
    }
}

void IndexNodes() {
    SHEMSTATE& s = gShemState;
    s.nodeByNumber.clear();
    s.nodeByNumber.reserve(static_cast<std::size_t>(s.nUzel));
    // If two nodes have the same number, the later one replaces the earlier and elements are drawn
    // to it.
    for (int i = 0; i < s.nUzel; ++i) s.nodeByNumber[s.uzel[i].number] = i;
    s.nodesByX.resize(static_cast<std::size_t>(s.nUzel));
    for (int i = 0; i < s.nUzel; ++i) s.nodesByX[i] = i;
    // Copied while the list is still in plain order; each list is then sorted by its own
    // coordinate for the searches in NearestAlong.
    s.nodesByY = s.nodesByX;
    std::sort(s.nodesByX.begin(), s.nodesByX.end(),
              [&](int a, int b) { return s.uzel[a].x < s.uzel[b].x; });
    std::sort(s.nodesByY.begin(), s.nodesByY.end(),
              [&](int a, int b) { return s.uzel[a].y < s.uzel[b].y; });
}

// The largest text of the axis names and "W" (step 10).
void MeasureAxisTexts(Dc& dc) {
    SHEMSTATE& s = gShemState;
    // Starting from the size of "W" gives the dimension chains a text height even when there are
    // no axis names to measure.
    s.axisTextMax = std::max(s.sampleW.cx, s.sampleW.cy);
    s.axisTextHeight = s.sampleW.cy;
    auto grow = [&](const char(&name)[16]) {
        const std::string text = AxisName(name);
        const SIZE e = dc.GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size()));
        s.axisTextMax = std::max({s.axisTextMax, e.cx, e.cy});
        s.axisTextHeight = std::max(s.axisTextHeight, e.cy);
    };
    for (int i = 0; i < s.vAxes; ++i) grow(s.osi.vNames[i]);
    for (int i = 0; i < s.hAxes; ++i) grow(s.osi.hNames[i]);
}

}  // namespace

void DrawShema(Dc& dc, const RECT& rectIn, const ShemaArrays& in, std::int16_t view,
               std::uint16_t selected) {
    SHEMSTATE& s = gShemState;
    // Nothing carries over from the previous drawing: counts, margins and lookups all start from
    // their defaults.
    s = SHEMSTATE{};
    const std::string ini = GetProgramPath(kSettingsFile);

    // Copies of the rectangle, the nodes and the axes.
    RECT rect = rectIn;
    // A node whose coordinates are not numbers has no place on the plan: it is left out, and so
    // is every element on it.
    const int nodes = in.uzel ? std::max(in.nUzel, 0) : 0;
    s.uzel.reserve(static_cast<std::size_t>(nodes));
    for (int i = 0; i < nodes; ++i) {
        if (std::isfinite(in.uzel[i].x) && std::isfinite(in.uzel[i].y))
            s.uzel.push_back(in.uzel[i]);
    }
    s.nUzel = static_cast<std::int32_t>(s.uzel.size());
    // A copy, because ComputeExtents may shift the axis coordinates.
    if (in.osi) s.osi = *in.osi;
    s.hAxes = in.osi ? std::min<int>(s.osi.hCount, kMaxAxes) : 0;
    s.vAxes = in.osi ? std::min<int>(s.osi.vCount, kMaxAxes) : 0;

    // Zoom and scroll enlarge and move the rectangle.
    const std::int32_t z = std::clamp(gShemZoom, 0, kShemZoomMax);
    // Each zoom level adds a twentieth of the size: at the highest level, 12, a height of 1000
    // becomes 1600. Zoom 0 leaves the rectangle alone and also ignores the scroll positions.
    rect.bottom += std::abs(rect.bottom - rect.top) * z / 20;
    rect.right += std::abs(rect.right - rect.left) * z / 20;
    if (z > 0) {
        // The shift grows with the zoom: position 50 at zoom 4 moves the plan by 2 * 50 * 4 / 20 =
        // 20 pixels.
        const std::int32_t dx = 2 * gShemScrollH.pos * z / 20;
        const std::int32_t dy = 2 * gShemScrollV.pos * z / 20;
        rect.left -= dx;
        rect.right -= dx;
        rect.top -= dy;
        rect.bottom -= dy;
    }

    // Device and fonts.
    float k = 1.0f;
    s.printing = dc.GetDeviceCaps(TECHNOLOGY) == DT_RASDISPLAY ? 0 : 1;
    if (s.printing) {
        const int physW = dc.GetDeviceCaps(PHYSICALWIDTH);
        const int physH = dc.GetDeviceCaps(PHYSICALHEIGHT);
        // The printable share of the paper, taken across for portrait and down otherwise; it stays
        // 1 when the device reports no physical size.
        float ratio = 1.0f;
        if (gShemPortrait == 1) {
            if (physW > 0) ratio = static_cast<float>(dc.GetDeviceCaps(HORZRES)) / physW;
        } else if (physH > 0) {
            ratio = static_cast<float>(dc.GetDeviceCaps(VERTRES)) / physH;
        }
        const float side =
            static_cast<float>(std::min(rect.right - rect.left, rect.bottom - rect.top));
        // Printed text grows with the shorter side of the drawing: 3308 pixels and a ratio of 1
        // give k near 1 and a font height near 55. The screen keeps the height from the settings.
        k = side * 0.9f / 2977.2f * ratio;
    }
    LOGFONT lf = ReadShemFont();
    if (s.printing) lf.lfHeight = Trunc(55 * k);
    const DcFont font = CreateFontIndirect(lf);
    LOGFONT vlf = lf;
    // Font angles are in tenths of a degree, so 900 makes the text read upward.
    vlf.lfEscapement = vlf.lfOrientation = 900;
    const DcFont vfont = CreateFontIndirect(vlf);
    const DcFont oldFont = dc.SelectFont(font);

    // Colours: every layer's key, the highlight of ColIns; black on a printer.
    SHEMSTYLE styles[kShemLayerCount];
    COLORREF sel = ReadIniColor(kShemSection, kShemColorKeys[kShemColorSelected],
                                kShemSelectedMissing, ini.c_str());
    if (s.printing) sel = kColorBlack;
    for (int i = 0; i < kShemLayerCount; ++i) {
        // Layers 0 to 10 have keys 1 to 11. Layer 11, the dimension chains, takes the colour of
        // the axes from styles[10], which works because the loop has filled that entry just
        // before.
        COLORREF c = i < 11 ? ReadIniColor(kShemSection, kShemColorKeys[i + 1], kShemColorMissing,
                                           ini.c_str())
                            : styles[10].colour;
        if (s.printing) c = kColorBlack;
        styles[i] = SHEMSTYLE{c, sel, font, vfont};
    }

    // The text frame keeps room for a line of text at the top and a character and a half at the
    // sides.
    const TEXTMETRIC tm = dc.GetTextMetrics();
    rect.top += tm.tmHeight;
    rect.left += Trunc(1.5 * tm.tmAveCharWidth);
    rect.right -= Trunc(1.5 * tm.tmAveCharWidth);
    s.rect = rect;

    // Counts and the elements drawn from.
    s.nKolon = in.kolon ? std::max(in.nKolon, 0) : 0;
    s.nBalka = in.balka ? std::max(in.nBalka, 0) : 0;
    s.nStena = in.stena ? std::max(in.nStena, 0) : 0;
    s.nPlita = in.plita ? std::max(in.nPlita, 0) : 0;
    s.nDira = in.dira ? std::max(in.nDira, 0) : 0;
    s.kolon = s.nKolon ? in.kolon : nullptr;
    s.balka = s.nBalka ? in.balka : nullptr;
    s.stena = s.nStena ? in.stena : nullptr;
    s.plita = s.nPlita ? in.plita : nullptr;
    s.dira = s.nDira ? in.dira : nullptr;
    // Measured after the scheme font is selected, since offsets, gaps and margins are all derived
    // from it.
    s.sampleW = dc.GetTextExtentPoint32("W", 1);

    // Printed titles.
    if (s.printing) {
        const std::string corner = Str(kStringCornerLabel);
        const std::string title = Str(kStringTitle);
        const unsigned oldAlign = dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        const int oldBk = dc.SetBkMode(TRANSPARENT);
        // In portrait the corner label runs upward along the left side of the frame, otherwise it
        // stands above the frame. The normal font returns before the title is written.
        if (gShemPortrait == 1) {
            const int d = std::max(4, s.sampleW.cy);
            dc.SelectFont(vfont);
            DrawTextAt(&dc, gShemFrame.left - d, gShemFrame.bottom, corner.c_str());
            dc.SelectFont(font);
        } else {
            const int d = std::max(4, s.sampleW.cy / 2);
            DrawTextAt(&dc, gShemFrame.left, gShemFrame.top - d, corner.c_str());
        }
        DrawTextAt(&dc, gShemTitlePos.x, gShemTitlePos.y, title.c_str());
        dc.SetBkMode(oldBk);
        dc.SetTextAlign(oldAlign);
    }

    // Axis texts and the margins of the axes and the dimension chains.
    const bool axesOn = ShemLayerOn(view, SHEMLAYER_AXES);
    const bool dimsOn = ShemLayerOn(view, SHEMLAYER_DIMS);
    const bool haveAxes = axesOn && (s.hAxes > 0 || s.vAxes > 0);
    if (haveAxes || dimsOn) {
        MeasureAxisTexts(dc);
        const float r = BubbleRadius();
        // Margins have to be known before the fit, which takes them off the rectangle. A text
        // height of 20 with a radius of 15 gives 40 for a chain and 40 + 30 = 70 for the axes.
        if (dimsOn) s.dimMarginX = s.dimMarginY = 2.0f * s.axisTextHeight;
        if (haveAxes) s.axisMarginX = s.axisMarginY = 2.0f * s.axisTextHeight + 2 * r;
    }

    // Extents, the fit and the node lookups.
    s.noAxes = axesOn ? 0 : 1;
    // From here on hidden axes count as absent, so they neither widen the plan nor supply the
    // chains.
    if (!axesOn) s.hAxes = s.vAxes = 0;
    ComputeExtents(axesOn);
    FitShema(rect, &s.originX, &s.originY);
    IndexNodes();

    // The painters: axes, walls, beams, slabs, columns, nodes; then the marks and the chains;
    // the node numbers last.
    auto paint = [&](int slot) {
        if (!ShemLayerOn(view, slot)) return;
        // Set anew for each layer, so that the index of a selected beam, for example, does not
        // also highlight the slab with the same index.
        s.selected = -1;
        if ((slot == SHEMLAYER_BALKA && view == SHEMVIEW_ARMBALKA) ||
            (slot == SHEMLAYER_PLITA && view == SHEMVIEW_ARMPLIT) ||
            (slot == SHEMLAYER_KOLON && view == SHEMVIEW_ARMKOLON)) {
            s.selected = selected;
        }
        const SHEMSTYLE& st = styles[slot];
        gShemPainters[slot](dc, st.colour, st.selColour, st.font, st.vfont);
    };
    // Later layers cover earlier ones, so lines come first, symbols over them and texts on top.
    for (int slot : {10, 6, 4, 8, 2, 0, 3, 5, 7, 9, 11, 1}) paint(slot);
    s.selected = -1;

    dc.SelectFont(oldFont);
    // Only the node copy and its lookups are released; origin, scale and extents can still be read
    // until the next call resets them.
    s.uzel.clear();
    s.uzel.shrink_to_fit();
    s.nodeByNumber.clear();
    s.nodesByX.clear();
    s.nodesByY.clear();
}

void PrintShema(Dc& dc, const ShemaArrays& in, std::int16_t view, std::uint16_t selected) {
    const ShemPrintPage page =
        ShemPrintLayout(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES),
                        dc.GetDeviceCaps(HORZSIZE), dc.GetDeviceCaps(VERTSIZE),
                        dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(PHYSICALHEIGHT));
    // Stored before drawing, because DrawShema takes the paper's orientation, the frame and the
    // title's place from globals and not from its arguments.
    StoreShemPrintPage(page);
    {
        // The inner block ends the pen's scope, so the thick frame pen is gone before the scheme
        // is drawn.
        PenScope pen(dc, CreatePen(PS_SOLID, 4, kColorBlack));
        DrawRect(&dc, page.frame.left, page.frame.top, page.frame.right, page.frame.bottom);
    }
    DrawShema(dc, page.drawRect, in, view, selected);
}
