// The slab holes on the plan: clear panels, outlines, dimensions and extra bars.
#include "documents/plans/plan_holes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

#include "documents/plans/plan_index.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "records/design_input.h"
#include "records/results_file.h"

namespace {

// How far from its rule's place a hole's size may go on a leader into the free room nearby, in
// text heights.
constexpr int kSizeReach = 6;

// Pulls the panel in to the members along the slab's edges; later members overwrite earlier ones.
// Along Y a member's east face is x + (w/2 + o), its west face x - (w/2 - o); along X its north
// face (plan Y) is y + (w/2 - o), its south face y - (w/2 + o).
// With the pieces' index by node only those with an end at a corner are visited, in their order.
template <class Piece, class Width>
void PullIn(const PLANPLITA& s, const Piece* pieces, int count, Width width, DiraPanel& p,
            const NodeRecords* at) {
    std::vector<int> order;
    if (at) {
        MergeIndices({&at->At(s.nodeA), &at->At(s.nodeB), &at->At(s.nodeC), &at->At(s.nodeD)},
                     order);
    } else {
        order.resize(static_cast<size_t>(std::max(count, 0)));
        for (int j = 0; j < count; ++j) order[static_cast<size_t>(j)] = j;
    }
    for (int j : order) {
        if (j >= count) break;
        const Piece& m = pieces[j];
        const float w = width(m);
        const float o = m.e;
        const auto endAt = [&](int node, float* ox, float* oy) {
            if (m.startNode == node) {
                *ox = m.x2, *oy = m.y2;
                return true;
            }
            if (m.endNode == node) {
                *ox = m.x1, *oy = m.y1;
                return true;
            }
            return false;
        };
        float ox, oy;
        if (m.vertical == 1) {
            if ((endAt(s.nodeA, &ox, &oy) && oy < s.yA) || (endAt(s.nodeD, &ox, &oy) && oy > s.yC))
                p.x1 = s.xA + (w / 2 + o) / 1000;
            if ((endAt(s.nodeB, &ox, &oy) && oy < s.yA) || (endAt(s.nodeC, &ox, &oy) && oy > s.yC))
                p.x2 = s.xC - (w / 2 - o) / 1000;
        } else {
            if ((endAt(s.nodeA, &ox, &oy) && ox > s.xA) || (endAt(s.nodeB, &ox, &oy) && ox < s.xC))
                p.y1 = s.yA - (w / 2 + o) / 1000;
            if ((endAt(s.nodeD, &ox, &oy) && ox > s.xA) || (endAt(s.nodeC, &ox, &oy) && ox < s.xC))
                p.y2 = s.yC + (w / 2 - o) / 1000;
        }
    }
}

// The bars of a hole as the design gave them to one slab: the hole's own entry of the results'
// hole-bar list, or the slab record's hole fields when the results hold no such list.
struct HoleBarsSource {
    bool list = false;
    std::map<std::pair<int, int>, SlabHoleBars> byHoleAndSlab;
};

bool BarsFor(const HoleBarsSource& src, int hole, int slab, SlabHoleBars* out) {
    PLATERES res{};
    if (ReadPlitaResult(slab, &res) != 0) return false;
    if (src.list) {
        auto it = src.byHoleAndSlab.find({hole, slab});
        if (it == src.byHoleAndSlab.end()) return false;
        *out = it->second;
        return true;
    }
    SlabHoleBars b{};
    b.anchorLeft = res.anchorLeft;
    b.anchorRight = res.anchorRight;
    b.countTop = res.countTop;
    b.countBottom = res.countBottom;
    b.anchorTop = res.anchorTop;
    b.anchorBottom = res.anchorBottom;
    b.countLeft = res.countLeft;
    b.countRight = res.countRight;
    *out = b;
    return true;
}

struct HoleBox {
    float xW, xE, vN, vS;
    float west, east, south, north;  // gaps to the panel faces (m)
};

void Gaps(const DiraPanel& p, float H, HoleBox& b) {
    b.west = b.xW - p.x1;
    b.east = p.x2 - b.xE;
    b.south = (H - p.y2) - b.vS;
    b.north = b.vN - (H - p.y1);
}

void ExtensionV(Dc* dc, int x0, int y0, float scale, float x, float v1, float v2) {
    const int X = x0 + static_cast<int>(x * scale);
    DrawLine(dc, X, y0 + static_cast<int>(v1), X, y0 + static_cast<int>(v2));
}

void ExtensionH(Dc* dc, int x0, int y0, float scale, float v, float a1, float a2) {
    const int Y = y0 + static_cast<int>(v * scale);
    DrawLine(dc, x0 + static_cast<int>(a1), Y, x0 + static_cast<int>(a2), Y);
}

// The dimension lines the holes of one panel have drawn so far: each line's level across it and
// its extent along it (device offsets), for the chains along X and those along Y apart.
struct PanelDimLines {
    struct Span {
        float level, from, to;
    };
    std::vector<Span> alongX, alongY;

    // The level of a new chain over from .. to: `level`, or, where the chain of another hole of
    // the panel already runs there over part of the same extent (their values would run
    // together), moved on by two text heights in `outward` (-1 or +1) until it is clear.
    static float Clear(std::vector<Span>& used, float level, float from, float to, float outward,
                       float th) {
        for (bool moved = true; moved;) {
            moved = false;
            for (const Span& s : used) {
                if (std::fabs(s.level - level) < th && from < s.to && s.from < to) {
                    level += outward * 2 * th;
                    moved = true;
                }
            }
        }
        used.push_back(Span{level, from, to});
        return level;
    }
};

// A gap too short for its value has it written past the gap's outer end, beyond the panel's face
// (`mode`, before the start or after the end); where that place would leave the frame (a hole by
// a plan's edge that runs near the sheet's), the value stays over its gap, forced, and its
// alternatives start from there.
int16_t GapMode(Dc* dc, int x0, int y0, bool vertical, float start, float D, float value,
                int16_t mode) {
    char text[24];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(std::round(value)));
    const int w =
        TextWidth(dc, text, vertical ? static_cast<int>(0.9f * gDraw.textH1) : gDraw.textH1);
    const RECT& page = gDraw.page;
    if (page.right <= page.left) return mode;  // no frame known
    const int top = std::min(page.top, page.bottom), bottom = std::max(page.top, page.bottom);
    bool inFrame = true;
    if (vertical) {
        inFrame = mode == DIM_TEXT_AFTER ? y0 + static_cast<int>(start - D) - 1.3f * w >= top
                                         : y0 + static_cast<int>(start) + 1.3f * w <= bottom;
    } else {
        inFrame = mode == DIM_TEXT_BEFORE
                      ? x0 + static_cast<int>(start) - w >= page.left
                      : x0 + static_cast<int>(start + D) + 1.1f * w <= page.right;
    }
    return inFrame ? mode : DIM_TEXT_CENTRED;
}

// The dimensions of a rectangular hole to its panel faces.
void RectDimensions(Dc* dc, float scale, int x0, int y0, const DiraPanel& p, const PLANDIRA& h,
                    const HoleBox& b, PlanFont& font, PanelDimLines& lines) {
    const float H = gDraw.plan.planH;
    const float th = static_cast<float>(gDraw.textH1);
    // Along X, above the hole when it is close to the panel's south face.
    const bool above = b.south * scale < 2 * th;
    const float rule = above ? b.vN * scale - th / 2 : b.vS * scale + 1.5f * th;
    const float L = PanelDimLines::Clear(lines.alongX, rule, p.x1 * scale, b.xE * scale,
                                         above ? -1.0f : 1.0f, th);
    DrawDimH(dc, x0, y0, b.xW * scale, L, h.dx / 1000, h.dx, scale, DIM_TEXT_CENTRED, 1);
    if (DrawDimH(dc, x0, y0, p.x1 * scale, L, b.west, b.west * 1000, scale, DIM_TEXT_CENTRED, 0))
        DrawDimH(dc, x0, y0, p.x1 * scale, L, b.west, b.west * 1000, scale,
                 GapMode(dc, x0, y0, false, p.x1 * scale, b.west * scale, b.west * 1000,
                         DIM_TEXT_BEFORE),
                 1);
    DrawDimH(dc, x0, y0, b.xE * scale, L, 0, 0, scale, DIM_TICK_ONLY, 0);
    // The extension lines reach a chain moved off its place as far as it went.
    const float shiftX = L - rule;
    for (float x : {b.xW, b.xE}) {
        if (above) {
            ExtensionV(dc, x0, y0, scale, x, b.vN * scale - 0.2f * th,
                       b.vN * scale - 0.8f * th + shiftX);
        } else {
            ExtensionV(dc, x0, y0, scale, x, b.vS * scale + 0.5f * th,
                       b.vS * scale + 2 * th + shiftX);
        }
    }
    // Along Y, on the hole's west side when it is close to the panel's east face.
    font.Set(static_cast<int>(0.9f * th), 900);
    const bool left = b.east * scale < 2 * th;
    const float ruleX = left ? b.xW * scale - th / 2 : b.xE * scale + 1.5f * th;
    const float spanFrom = b.south <= b.north ? b.vN * scale : (H - p.y1) * scale;
    const float spanTo = b.south <= b.north ? (H - p.y2) * scale : b.vS * scale;
    const float X =
        PanelDimLines::Clear(lines.alongY, ruleX, spanFrom, spanTo, left ? -1.0f : 1.0f, th);
    const float shiftY = X - ruleX;
    if (b.south <= b.north) {
        const float from = (H - p.y2) * scale;
        if (b.south > 0.0001f &&
            DrawDimV(dc, x0, y0, X, from, b.south, b.south * 1000, scale, DIM_TEXT_CENTRED, 0))
            DrawDimV(
                dc, x0, y0, X, from, b.south, b.south * 1000, scale,
                GapMode(dc, x0, y0, true, from, b.south * scale, b.south * 1000, DIM_TEXT_BEFORE),
                1);
        DrawDimV(dc, x0, y0, X, b.vS * scale, h.dy / 1000, h.dy, scale, DIM_TEXT_CENTRED, 1);
        DrawDimV(dc, x0, y0, X, b.vN * scale, 0, 0, scale, DIM_TICK_ONLY, 0);
    } else {
        DrawDimV(dc, x0, y0, X, b.vS * scale, h.dy / 1000, h.dy, scale, DIM_TEXT_CENTRED, 1);
        if (b.north > 0.0001f && DrawDimV(dc, x0, y0, X, b.vN * scale, b.north, b.north * 1000,
                                          scale, DIM_TEXT_CENTRED, 0))
            DrawDimV(dc, x0, y0, X, b.vN * scale, b.north, b.north * 1000, scale,
                     GapMode(dc, x0, y0, true, b.vN * scale, b.north * scale, b.north * 1000,
                             DIM_TEXT_AFTER),
                     1);
        DrawDimV(dc, x0, y0, X, (H - p.y1) * scale, 0, 0, scale, DIM_TICK_ONLY, 0);
    }
    for (float v : {b.vN, b.vS}) {
        if (left) {
            ExtensionH(dc, x0, y0, scale, v, b.xW * scale - 0.2f * th,
                       b.xW * scale - 0.8f * th + shiftY);
        } else {
            ExtensionH(dc, x0, y0, scale, v, b.xE * scale + 0.5f * th,
                       b.xE * scale + 2 * th + shiftY);
        }
    }
}

// The diameter of a round hole on its shelf: by the rule at the hole's north-west, the text over
// a shelf reaching out west from a third of a text height beside the hole, its leader from the
// shelf's end to the south-east corner of the hole's box. Where that place holds a line or a
// text (a chain, an axis, a member's face, another hole's sizes), the shelf's end moves around
// it by half text heights, then the shape turns to the hole's north-east, south-west and
// south-east, its leader always to the opposite corner, each again moved around.
void PlaceDiameter(Dc* dc, int x0, int y0, float scale, const HoleBox& b, const char* text) {
    const float th = static_cast<float>(gDraw.textH1);
    LabelRequest r = LabelInCurrentState(dc, LabelOrder::Callout);
    r.texts = {text};
    const std::vector<POINT> moves = AroundMoves(std::max(1, static_cast<int>(th / 2)), 3);
    // The shelf's length as the rule draws it.
    const int shelf = (x0 + static_cast<int>(b.xW * scale - th / 3)) -
                      (x0 + static_cast<int>(b.xW * scale - 2.5f * th));
    for (const int north : {1, 0}) {
        for (const int west : {1, 0}) {
            LeaderLabel l;
            l.dotted = false;
            const float x = west ? b.xW * scale - th / 3 : b.xE * scale + th / 3;
            const float y = north ? b.vN * scale - th / 3 : b.vS * scale + th / 3;
            l.end = POINT{x0 + static_cast<int>(x), y0 + static_cast<int>(y)};
            l.shelf = west ? -shelf : shelf;
            l.starts.push_back(POINT{x0 + static_cast<int>((west ? b.xE : b.xW) * scale),
                                     y0 + static_cast<int>((north ? b.vS : b.vN) * scale)});
            // The text's point as the rule gives it, from the shelf's end.
            const int tx = x0 + static_cast<int>(west ? b.xW * scale - 1.3f * th
                                                      : b.xE * scale + 1.3f * th);
            const int ty = y0 + static_cast<int>((north ? b.vN : b.vS) * scale - th / 2 +
                                                 (north ? 0.0f : 2 * th / 3));
            l.texts.push_back(LabelText{tx - l.end.x, ty - l.end.y, TextAnchor::BaselineCentre});
            r.spots.push_back(LeaderSpot(l));
            for (const POINT& m : moves)
                r.spots.push_back(LeaderSpot(MovedLeader(l, m.x, m.y, false)));
        }
    }
    PlaceLabel(dc, r);
}

// The dimensions of a round hole: its centre to the nearer panel faces, and its diameter.
void RoundDimensions(Dc* dc, float scale, int x0, int y0, const DiraPanel& p, const PLANDIRA& h,
                     const HoleBox& b, PlanFont& font, PanelDimLines& lines) {
    const float H = gDraw.plan.planH;
    const float th = static_cast<float>(gDraw.textH1);
    const float r = h.d / 2;
    const float xc = b.xW + r / 1000;
    const float vc = b.vN + r / 1000;
    ExtensionH(dc, x0, y0, scale, vc, b.xW * scale - th / 2, b.xE * scale + 2 * th);
    if (b.west <= b.east) {
        const float L = PanelDimLines::Clear(lines.alongX, b.vS * scale + 1.5f * th, p.x1 * scale,
                                             xc * scale, 1.0f, th);
        ExtensionV(dc, x0, y0, scale, xc, L + th / 2, b.vN * scale - th / 2);
        DrawDimH(dc, x0, y0, p.x1 * scale, L, b.west + r / 1000, b.west * 1000 + r, scale,
                 DIM_TEXT_CENTRED, 1);
        DrawDimH(dc, x0, y0, xc * scale, L, 0, 0, scale, DIM_TICK_ONLY, 0);
    } else {
        const bool below = b.north <= b.south;
        const float L = PanelDimLines::Clear(
            lines.alongX, below ? b.vS * scale + 1.5f * th : b.vN * scale - 0.8f * th, xc * scale,
            p.x2 * scale, below ? 1.0f : -1.0f, th);
        if (below) {
            ExtensionV(dc, x0, y0, scale, xc, L + th / 2, b.vN * scale - th / 2);
        } else {
            ExtensionV(dc, x0, y0, scale, xc, b.vS * scale + th / 2, L - th / 5);
        }
        DrawDimH(dc, x0, y0, xc * scale, L, b.east + r / 1000, b.east * 1000 + r, scale,
                 DIM_TEXT_CENTRED, 1);
        DrawDimH(dc, x0, y0, p.x2 * scale, L, 0, 0, scale, DIM_TICK_ONLY, 0);
    }
    // The diameter on a shelf, its leader to the hole's south-east corner.
    char text[24];
    std::snprintf(text, sizeof text, "d%g", h.d);
    PlaceDiameter(dc, x0, y0, scale, b, text);
    // Along Y from the nearer of the south and north faces to the centre.
    font.Set(static_cast<int>(0.9f * th), 900);
    const float X =
        PanelDimLines::Clear(lines.alongY, b.xE * scale + 1.5f * th,
                             b.south <= b.north ? vc * scale : (H - p.y1) * scale,
                             b.south <= b.north ? (H - p.y2) * scale : vc * scale, 1.0f, th);
    if (b.south <= b.north) {
        DrawDimV(dc, x0, y0, X, (H - p.y2) * scale, b.south + r / 1000, b.south * 1000 + r, scale,
                 DIM_TEXT_CENTRED, 1);
        DrawDimV(dc, x0, y0, X, vc * scale, 0, 0, scale, DIM_TICK_ONLY, 0);
    } else {
        DrawDimV(dc, x0, y0, X, vc * scale, b.north + r / 1000, b.north * 1000 + r, scale,
                 DIM_TEXT_CENTRED, 1);
        DrawDimV(dc, x0, y0, X, (H - p.y1) * scale, 0, 0, scale, DIM_TICK_ONLY, 0);
    }
}

// One hole in one slab's panel.
void DrawHole(Dc* dc, const PlanFrame& f, const DiraPanel& p, const PLANDIRA& h, bool barsWanted,
              const SlabHoleBars& bars, PanelDimLines& lines) {
    const float H = f.H;
    const float scale = f.scale;
    const bool dims = gDoc.scheme == 1 && gDoc.formwork != 1 && !PlanLayoutShown();
    const auto outline = [&] {
        SetDxfLayer(LAYER_BETON);
        UseLineStyle(dc, PlanOutlineLine());
    };
    const auto dimensions = [&](const HoleBox& b, bool round) {
        if (!dims) return;
        if (!dc) {
            SetDxfWidth(gDraw.dxfWidths[3]);
            gDraw.lineType = LT_CONTINUOUS;
            gDraw.textAlign = DXF_ALIGN_CENTER;
        } else {
            dc->SelectPen(gDraw.pens.pen1);
        }
        SetDxfLayer(LAYER_DIMENSION);
        PlanFont font(dc, true, gDraw.textH1);
        SetPlanTextAlign(dc, PlanTextAlign::Centre);
        if (round) {
            RoundDimensions(dc, scale, f.x0, f.y0, p, h, b, font, lines);
        } else {
            RectDimensions(dc, scale, f.x0, f.y0, p, h, b, font, lines);
        }
        if (!dc) gDraw.textAngle = 0;
    };
    if (h.dx > 0.1f && h.dy > 0.1f) {
        outline();
        HoleBox b;
        b.xW = p.x1 + p.cx / 1000;
        b.xE = p.x1 + (p.cx + h.dx) / 1000;
        b.vS = H - p.y2 - p.cy / 1000;
        b.vN = H - p.y2 - (p.cy + h.dy) / 1000;
        const float k = std::max(float{h.dx}, float{h.dy}) / 15 / 1000;
        if (dc) {
            const POINT corners[4] = {{f.X(b.xW), f.V(b.vN)},
                                      {f.X(b.xE), f.V(b.vN)},
                                      {f.X(b.xE), f.V(b.vS)},
                                      {f.X(b.xW), f.V(b.vS)}};
            NoteDrawnPolygon(dc, corners, 4);
            dc->Polygon(corners, 4);
        } else {
            DrawRectThick(dc, f.X(b.xW), f.V(b.vN), f.X(b.xE), f.V(b.vS));
        }
        DrawLine(dc, f.X(b.xW), f.V(b.vS), f.X(b.xW + k), f.V(b.vN + k));
        DrawLine(dc, f.X(b.xW + k), f.V(b.vN + k), f.X(b.xE), f.V(b.vN));
        Gaps(p, H, b);
        if (barsWanted) DrawDiraBars(dc, scale, f.x0, f.y0, bars, b.xW, b.xE, b.vN, b.vS);
        dimensions(b, false);
    }
    if (h.d > 0.01f) {
        outline();
        const float r = h.d / 2;
        HoleBox b;
        b.xW = p.x1 + (p.cx - r) / 1000;
        b.xE = p.x1 + (p.cx + r) / 1000;
        b.vN = H - p.y2 - (p.cy + r) / 1000;
        b.vS = H - p.y2 - (p.cy - r) / 1000;
        const float xc = b.xW + r / 1000;
        const float vc = b.vN + r / 1000;
        DrawEllipseBox(dc, f.X(b.xW), f.V(b.vN), f.X(b.xE), f.V(b.vS));
        DrawEllipseArc(dc, f.x0 + xc * scale, f.y0 + vc * scale, 90.0f, 270.0f,
                       (r - h.d / 10) / 1000 * scale, r / 1000 * scale);
        Gaps(p, H, b);
        if (barsWanted) DrawDiraBars(dc, scale, f.x0, f.y0, bars, b.xW, b.xE, b.vN, b.vS);
        dimensions(b, true);
    }
}

}  // namespace

DiraPanel DiraPanelOf(const PLANPLITA& slab, float cx, float cy, const PlanArrays& a,
                      const PlanIndex* index) {
    DiraPanel p{slab.xA, slab.yA, slab.xC, slab.yC, cx, cy};
    PullIn(
        slab, a.balka, a.balkaCount, [](const PLANBALKA& b) { return b.b; }, p,
        index ? &index->beamsAt : nullptr);
    PullIn(
        slab, a.stena, a.stenaCount, [](const PLANSTENA& w) { return w.h; }, p,
        index ? &index->wallsAt : nullptr);
    p.cx = cx - std::fabs(slab.xA - p.x1) * 1000;
    p.cy = cy - std::fabs(slab.yC - p.y2) * 1000;
    return p;
}

void SetDiraPanels(const PlanArrays& a) {
    if (!a.dira) return;
    const PlanIndex index(a, PlanIndex::kBeamsAt | PlanIndex::kWallsAt);
    std::unordered_map<int, int> firstSlab;
    for (int j = 0; j < a.plitaCount; ++j) firstSlab.emplace(a.plita[j].number, j);
    for (int k = 0; k < a.diraCount; ++k) {
        PLANDIRA& h = a.dira[k];
        auto it = firstSlab.find(h.slab);
        if (it == firstSlab.end()) continue;  // a hole in no slab is neither placed nor drawn
        const bool entered = a.holes && k < a.holeCount;
        const DiraPanel p = DiraPanelOf(a.plita[it->second], entered ? a.holes[k].cx : h.cx,
                                        entered ? a.holes[k].cy : h.cy, a, &index);
        h.panel[0] = p.x1;
        h.panel[1] = p.y1;
        h.panel[2] = p.x2;
        h.panel[3] = p.y2;
        h.cx = p.cx;
        h.cy = p.cy;
    }
}

void DrawDiraBars(Dc* dc, float scale, int x0, int y0, const SlabHoleBars& bars, float xW, float xE,
                  float vN, float vS) {
    const PlanFrame f{scale, x0, y0, gDraw.plan.planH};
    SetDxfLayer(LAYER_DETAIL);
    UseLineStyle(dc, PlanOutlineLine());
    // The bars stand 30 and 80 mm from the hole's edge, but at least a millimetre of paper from
    // the outline and from each other, so that at a small scale they are not drawn on it.
    const float paper = gDraw.unitsPerMm / scale;  // one millimetre of paper in plan metres
    const auto offsets = [paper](int count, float* at) {
        at[0] = std::max(0.03f, paper);
        at[1] = std::max(0.08f, at[0] + paper);
        return count <= 0 ? 0 : count == 1 ? 1 : 2;
    };
    float d[2];
    const float west = xW - bars.anchorLeft / 1000, east = xE + bars.anchorRight / 1000;
    for (int i = 0, n = offsets(bars.countTop, d); i < n; ++i)
        DrawLineThick(dc, f.X(west), f.V(vN - d[i]), f.X(east), f.V(vN - d[i]));
    for (int i = 0, n = offsets(bars.countBottom, d); i < n; ++i)
        DrawLineThick(dc, f.X(west), f.V(vS + d[i]), f.X(east), f.V(vS + d[i]));
    const float north = vN - bars.anchorTop / 1000, south = vS + bars.anchorBottom / 1000;
    for (int i = 0, n = offsets(bars.countLeft, d); i < n; ++i)
        DrawLineThick(dc, f.X(xW - d[i]), f.V(north), f.X(xW - d[i]), f.V(south));
    for (int i = 0, n = offsets(bars.countRight, d); i < n; ++i)
        DrawLineThick(dc, f.X(xE + d[i]), f.V(north), f.X(xE + d[i]), f.V(south));
}

void DrawPlanDira(Dc* dc, float scale, int x0, int y0, const PlanArrays& a) {
    if (!a.dira) return;
    // The holes' sizes are placed after every hole's outline, dimension and extension lines:
    // a size too wide for its segment, or standing on another text or line, goes to the first
    // clear of the other side of its line, the places beyond its chain's ends and beyond the
    // chain.
    DeferredLabels labels(dc, true);
    const PlanFrame f = MakePlanFrame(scale, x0, y0);
    DimensionChoices choices;
    choices.deferred = true;
    choices.beyondChain = true;
    // Last, on a leader from its segment's middle into the free room nearby, once every size
    // has tried its places by the chains: a hole's sizes crowd where the hole stands near a
    // member or another hole.
    choices.freeRoomReach = kSizeReach * gDraw.textH1;
    choices.freeRoomAfterOthers = true;
    PlacedDimensions sizes(choices);
    DcBrush previousBrush;
    if (dc) previousBrush = dc->SelectBrush(gDraw.pens.brushWhite);
    const bool bottom = gDoc.setkaBottom == 1;
    HoleBarsSource source;
    if (bottom) {
        std::vector<SlabHoleBars> all;
        source.list = ReadHoleBars(all) == 0;
        for (const SlabHoleBars& b : all) source.byHoleAndSlab[{b.hole, b.panel}] = b;
    }
    const float least = gPlitaBarsFlag == 0 ? 501.0f : 301.0f;
    const PlanIndex index(a, PlanIndex::kBeamsAt | PlanIndex::kWallsAt);
    std::unordered_map<int, std::vector<int>> holesOf;
    for (int k = 0; k < a.diraCount; ++k) holesOf[a.dira[k].slab].push_back(k);
    for (int j = 0; j < a.plitaCount; ++j) {
        auto it = holesOf.find(a.plita[j].number);
        if (it == holesOf.end()) continue;
        PanelDimLines lines;  // the dimension lines of this panel's holes
        for (int k : it->second) {
            const PLANDIRA& h = a.dira[k];
            // Each slab of the number holds the hole in its own panel, placed from the offsets
            // as entered.
            const DiraPanel p =
                a.holes && k < a.holeCount
                    ? DiraPanelOf(a.plita[j], a.holes[k].cx, a.holes[k].cy, a, &index)
                    : DiraPanel{h.panel[0], h.panel[1], h.panel[2], h.panel[3], h.cx, h.cy};
            SlabHoleBars bars{};
            const bool big = h.dx >= least || h.dy >= least || h.d >= least;
            const bool wanted = bottom && big && BarsFor(source, k, j, &bars);
            DrawHole(dc, f, p, h, wanted, bars, lines);
        }
    }
    if (dc) dc->SelectBrush(previousBrush);
}
