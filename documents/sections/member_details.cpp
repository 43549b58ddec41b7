// The member details of the section sheets: one body for both forms of the section, the levels
// mirrored between the common underside (ribs above) and the common top face (ribs below).
#include "documents/sections/member_details.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "documents/sections/wall_body.h"
#include "graphics/dimensions.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "platform/string_table.h"

namespace {

constexpr float kTiny = 0.00001f;
constexpr int kBeamMark = 11081;      // "Бм%hd"
constexpr int kWallMark = 11063;      // "С%hd"
constexpr int kCastWallMark = 11088;  // "См%hd"

// What the two forms do differently.
struct DetailTwin {
    bool up;  // levels measured down from D above the common underside
};
constexpr DetailTwin kUpTwin{true};
constexpr DetailTwin kDownTwin{false};

int Tr(float v) { return static_cast<int>(v); }

// The detail's frame: a position w (m) from the grid line at x + trunc(w ds), a level at
// y + trunc(v ds + 3 th) where v is measured from the slab face the members share (the underside
// D below the top of the deepest rib when the ribs stand above, the top face when they hang
// below).
struct DetailFrame {
    DetailTwin twin;
    Dc* dc;
    int x, y;
    float ds, th, D;
    // The level of a depth d from the shared slab face.
    float Level(float d) const { return twin.up ? D - d : d; }
    int Xd(float w) const { return x + Tr(w * ds); }
    int Yd(float d) const { return y + Tr(Level(d) * ds + 3 * th); }
    void Line(float w1, float d1, float w2, float d2) const {
        DrawLineThick(dc, Xd(w1), Yd(d1), Xd(w2), Yd(d2));
    }
};

void DrawDetailDims(const DetailTwin& twin, Dc* dc, int32_t ox, int32_t oy, float width, float e,
                    float depth, float tLmm, float tRmm, float ds, float bearL, float bearR,
                    int32_t kind, int32_t thi);

void DrawSlabStubs(const DetailFrame& f, float a, float c, float tL, float tR, float bL, float bR) {
    const float stub = 2.5f * f.th;
    if (tL > kTiny) {
        const int from = f.x + Tr(a * f.ds - stub);
        DrawLineThick(f.dc, from, f.Yd(0), f.Xd(a + bL), f.Yd(0));
        DrawLineThick(f.dc, from, f.Yd(tL), f.Xd(a + bL), f.Yd(tL));
        if (bL > kTiny) f.Line(a + bL, tL, a + bL, 0);
    }
    if (tR > kTiny) {
        const int to = f.x + Tr(c * f.ds + stub);
        DrawLineThick(f.dc, f.Xd(c - bR), f.Yd(0), to, f.Yd(0));
        DrawLineThick(f.dc, f.Xd(c - bR), f.Yd(tR), to, f.Yd(tR));
        if (bR > kTiny) f.Line(c - bR, 0, c - bR, tR);
    }
}

// The member's mark on its shelf: by the rule a leader from the grid line a text height and a
// half below the detail's top up to the right, the shelf on to three text heights from the line
// and the mark over it. Where the section's chain, an axis bubble or another text stands there
// (a detail of the first row under the section's axes), the callout turns to the left of the
// line, below its shelf, or both, or stands on a longer leader.
void PlaceMark(Dc* dc, int x, int y, int thi, const char* text) {
    const float th = static_cast<float>(thi);
    Callout c;
    c.anchor = POINT{x, y + Tr(1.5f * th)};
    const POINT knee{x + thi, y + Tr(0.5f * th)};
    c.lines.push_back(LabelLine{c.anchor.x, c.anchor.y, knee.x, knee.y});
    c.lines.push_back(LabelLine{knee.x, knee.y, x + Tr(3 * th), knee.y});
    c.texts.push_back(LabelText{x + Tr(2 * th), y + Tr(0.3f * th), TextAnchor::BaselineCentre});
    LabelRequest r = LabelInCurrentState(dc, LabelOrder::Mark);
    r.texts = {text};
    r.weight = IsPrinterDc(dc) ? FW_BOLD : FW_NORMAL;
    r.spots = CalloutSpots(c, {});
    PlaceLabel(dc, r);
}

void DrawMarks(const DetailTwin& twin, Dc* dc, int32_t node, int32_t x, int32_t y, float ds,
               const PLANBALKA* beam, const PLANSTENA* wall, int32_t kind, float* vec, float bearL,
               float bearR, float tLmm, float tRmm, int32_t thi) {
    const float th = static_cast<float>(thi);
    const float D = gDraw.plan.depthMax / 1000.0f;
    const float width = beam ? beam->b : wall ? wall->h : 0.0f;
    const float e = beam ? beam->e : wall ? wall->e : 0.0f;
    const float a = (e - width / 2) / 1000.0f;
    const float c = (e + width / 2) / 1000.0f;
    const DetailFrame f{twin, dc, x, y, ds, th, D};
    // 1. The outline, with the slabs in their true thicknesses.
    SetDxfLayer(LAYER_BETON);
    if (!dc) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    }
    UseLineStyle(dc, FrameLine());
    vec[0] = tLmm / 1000.0f;
    vec[2] = tRmm / 1000.0f;
    const float tL = vec[0], hM = vec[1], tR = vec[2];
    const float bL = bearL / 1000.0f, bR = bearR / 1000.0f;
    if (kind == 0) {
        f.Line(a, 0, c, 0);
        f.Line(a, tL, a, hM);
        f.Line(a, hM, c, hM);
        f.Line(c, tR, c, hM);
    } else {
        // The wall runs on past the slabs' shared face, away from the ribs.
        const int beyond =
            twin.up ? y + Tr(D * ds + 3 * th + 0.6f * th) : y + Tr(3 * th - 0.8f * th);
        const WallBody body{f.Xd(a),  f.Xd(a + bL), f.Xd(c), f.Xd(c - bR), f.Yd(hM),
                            f.Yd(tL), f.Yd(tR),     f.Yd(0), beyond};
        DrawCutWall(dc, body, wall && wall->kind != 0);
    }
    const float depth = kind == 0 && beam ? beam->h : gDraw.plan.depthMax;
    const auto dims = [&] {
        SetDxfLayer(LAYER_DIMENSION);
        DrawDetailDims(twin, dc, x, y + Tr(3 * th), width, e, depth, tLmm, tRmm, ds, bearL, bearR,
                       kind, thi);
    };
    // 2. The slab stubs and the dimensions: the dimensions last over ribs above the slabs, first
    // under ribs below them.
    if (twin.up) {
        DrawSlabStubs(f, a, c, tL, tR, bL, bR);
        dims();
    } else {
        dims();
        SetDxfLayer(LAYER_BETON);
        UseLineStyle(dc, FrameLine());
        DrawSlabStubs(f, a, c, tL, tR, bL, bR);
    }
    // 3. The grid line, the node number and the mark.
    SetDxfLayer(LAYER_TEXT);
    UseLineStyle(dc, ThinLine());
    if (!dc) gDraw.textAngle = 0;
    FontScope font(dc, thi, 0, IsPrinterDc(dc) ? FW_BOLD : FW_NORMAL);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    vec[0] = 2 * th;
    DrawLine(dc, x, y + Tr(1.5f * th), x, y + Tr(D * ds + 4.5f * th));
    char text[32];
    // With every mark toggle off (as in a batch) a detail would show an anonymous member: it then
    // carries its node number and its mark all the same.
    const bool anonymous = gDoc.showUzel != 1 && gDoc.showBalka != 1 && gDoc.showStena != 1;
    if (gDoc.showUzel == 1 || anonymous) {
        std::snprintf(text, sizeof text, "%d", node);
        DrawTextAt(dc, x, y + Tr(th), text);
    }
    text[0] = '\0';
    if (beam && (gDoc.showBalka == 1 || anonymous)) {
        std::snprintf(text, sizeof text, Str(kBeamMark), static_cast<short>(beam->number));
    } else if (!beam && wall && (gDoc.showStena == 1 || anonymous)) {
        std::snprintf(text, sizeof text, Str(wall->kind != 0 ? kWallMark : kCastWallMark),
                      static_cast<short>(wall->number));
    }
    if (text[0]) PlaceMark(dc, x, y, thi, text);
}

// A dimension's text mode when the centred text does not fit.
void DimHFit(Dc* dc, int ox, int oy, float s, float v, float L, float value, float k,
             int16_t fallback) {
    if (DrawDimH(dc, ox, oy, s, v, L, value, k, DIM_TEXT_CENTRED, 0) != 0)
        DrawDimH(dc, ox, oy, s, v, L, value, k, fallback, 0);
}
void DimVFit(Dc* dc, int ox, int oy, float s, float v, float L, float value, float k,
             int16_t fallback) {
    if (DrawDimV(dc, ox, oy, s, v, L, value, k, DIM_TEXT_CENTRED, 0) != 0)
        DrawDimV(dc, ox, oy, s, v, L, value, k, fallback, 0);
}

void DrawDetailDims(const DetailTwin& twin, Dc* dc, int32_t ox, int32_t oy, float width, float e,
                    float depth, float tLmm, float tRmm, float ds, float bearL, float bearR,
                    int32_t kind, int32_t thi) {
    const float th = static_cast<float>(thi);
    const float u = gDraw.unitsPerMm;
    const float D = gDraw.plan.depthMax / 1000.0f;
    const auto line = [&](float x1, float y1, float x2, float y2) {
        DrawLine(dc, ox + Tr(x1), oy + Tr(y1), ox + Tr(x2), oy + Tr(y2));
    };
    const auto X = [&](float mm) { return mm / 1000.0f * ds; };
    if (!dc) {
        SetDxfWidth(gDraw.dxfWidths[0]);
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    }
    UseLineStyle(dc, ThinLine());
    const float aa = e - width / 2;
    const float cc = e + width / 2;
    const float bottom = depth / 1000.0f * ds;  // the member's far side from the shared face
    {
        FontScope font(dc, thi);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        if (twin.up) {
            const float rt = (D - depth / 1000.0f) * ds;
            // 1.-2. The faces from the grid line: a beam's over the top of its rib, a wall's
            // below it.
            if (kind == 0) {
                if (aa != 0.0f) {
                    line(X(aa), rt - 0.4f * th, X(aa), rt - 1.45f * th);
                    DimHFit(dc, ox, oy, X(aa), rt - 1.2f * th, -aa / 1000.0f, -aa, ds,
                            DIM_TEXT_BEFORE);
                    line(0, rt - 0.4f * th, 0, rt - 1.45f * th);
                }
                if (cc != 0.0f) {
                    line(X(cc), rt - 0.4f * th, X(cc), rt - 1.45f * th);
                    DimHFit(dc, ox, oy, 0, rt - 1.2f * th, cc / 1000.0f, cc, ds, DIM_TEXT_AFTER);
                    DrawDimH(dc, ox, oy, X(cc), rt - 1.2f * th, 0, 0, ds, DIM_TICK_ONLY, 0);
                }
            } else {
                if (aa != 0.0f) {
                    line(X(aa), bottom + 3 * u, X(aa), bottom + 13.5f * u);
                    DimHFit(dc, ox, oy, X(aa), bottom + 12 * u, -aa / 1000.0f, -aa, ds,
                            DIM_TEXT_BEFORE);
                    line(0, bottom + 3 * u, 0, bottom + 12 * u);
                }
                if (cc != 0.0f) {
                    line(X(cc), bottom + 3 * u, X(cc), bottom + 13 * u);
                    DimHFit(dc, ox, oy, 0, bottom + 12 * u, cc / 1000.0f, cc, ds, DIM_TEXT_AFTER);
                    DrawDimH(dc, ox, oy, X(cc), bottom + 12 * u, 0, 0, ds, DIM_TICK_ONLY, 0);
                }
            }
            // 3.-4. The bearings over the slabs' surfaces.
            if (bearL > kTiny) {
                const float sl = (D - tLmm / 1000.0f) * ds;
                line(X(aa + bearL), sl - 0.2f * th, X(aa + bearL), sl - 1.4f * th);
                DrawDimH(dc, ox, oy, X(aa), sl - 1.2f * th, bearL / 1000.0f, bearL, ds,
                         DIM_TEXT_BEFORE, 0);
                DrawDimH(dc, ox, oy, X(aa + bearL), sl - 1.2f * th, 0, 0, ds, DIM_TICK_ONLY, 0);
            }
            if (bearR > kTiny) {
                const float sr = (D - tRmm / 1000.0f) * ds;
                line(X(cc - bearR), sr - 0.2f * th, X(cc - bearR), sr - 1.4f * th);
                DrawDimH(dc, ox, oy, X(cc - bearR), sr - 1.2f * th, bearR / 1000.0f, bearR, ds,
                         DIM_TEXT_AFTER, 0);
                DrawDimH(dc, ox, oy, X(cc), sr - 1.2f * th, 0, 0, ds, DIM_TICK_ONLY, 0);
            }
        } else {
            // One row below the member: the bearings, then the faces 8 mm lower when a bearing
            // was dimensioned.
            float row = bottom + 10 * u;
            bool bearing = false;
            if (bearL > kTiny) {
                line(X(aa + bearL), bottom + 3 * u, X(aa + bearL), row + 1.5f * u);
                DrawDimH(dc, ox, oy, X(aa), row, bearL / 1000.0f, bearL, ds, DIM_TEXT_BEFORE, 0);
                DrawDimH(dc, ox, oy, X(aa + bearL), row, 0, 0, ds, DIM_TICK_ONLY, 0);
                bearing = true;
            }
            if (bearR > kTiny) {
                line(X(cc - bearR), bottom + 3 * u, X(cc - bearR), row + 1.5f * u);
                DrawDimH(dc, ox, oy, X(cc - bearR), row, bearR / 1000.0f, bearR, ds, DIM_TEXT_AFTER,
                         0);
                DrawDimH(dc, ox, oy, X(cc), row, 0, 0, ds, DIM_TICK_ONLY, 0);
                bearing = true;
            }
            if (bearing) row += 8 * u;
            if (aa != 0.0f) {
                line(X(aa), bottom + 3 * u, X(aa), row + 1.5f * u);
                DimHFit(dc, ox, oy, X(aa), row, -aa / 1000.0f, -aa, ds, DIM_TEXT_BEFORE);
                line(0, bottom + 3 * u, 0, row + 1.5f * u);
            }
            if (cc != 0.0f) {
                line(X(cc), bottom + 3 * u, X(cc), row + 1.5f * u);
                DimHFit(dc, ox, oy, 0, row, cc / 1000.0f, cc, ds, DIM_TEXT_AFTER);
                DrawDimH(dc, ox, oy, X(cc), row, 0, 0, ds, DIM_TICK_ONLY, 0);
            }
        }
    }
    // 5. The vertical texts.
    FontScope font(dc, thi, 900);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    // The slab face the members share and a slab's other face, as levels from the origin.
    const float shared = twin.up ? D * ds : 0.0f;
    const auto slabFace = [&](float mm) {
        return twin.up ? (D - mm / 1000.0f) * ds : mm / 1000.0f * ds;
    };
    const int16_t slabFallback = twin.up ? DIM_TEXT_BEFORE : DIM_TEXT_AFTER;
    // 6.-7. The slabs: the break line across each stub's end and its thickness.
    const auto slab = [&](float mm, float breakX, float dimX) {
        if (mm <= 0.0001f) return;
        const float top = twin.up ? slabFace(mm) : 0.0f;
        DrawBreakV(dc, ox + Tr(breakX), oy + Tr(top), Tr(mm / 1000.0f * ds));
        const float from = twin.up ? shared : slabFace(mm);
        DimVFit(dc, ox, oy, dimX, from, mm / 1000.0f, mm, ds, slabFallback);
        DrawDimV(dc, ox, oy, dimX, twin.up ? slabFace(mm) : 0.0f, 0, 0, ds, DIM_TICK_ONLY, 0);
    };
    slab(tLmm, X(aa) - 2.5f * th, X(aa) - 0.8f * th);
    slab(tRmm, X(cc) + 2.5f * th, X(cc) + 1.6f * th);
    const float rt = twin.up ? (D - depth / 1000.0f) * ds : 0.0f;  // the rib's far side
    const float base = twin.up ? D * ds : bottom;                  // where the depth starts
    if (kind == 0) {
        // 8. The beam depth: left of the beam without a slab there, else right of it (past the
        // right slab's stub when there is one).
        if (tLmm <= 0.0001f) {
            line(X(aa) - 2 * u, rt, X(aa) - 12 * u, rt);
            line(X(aa) - 2 * u, base, X(aa) - 12 * u, base);
            if (twin.up) {
                DrawDimV(dc, ox, oy, X(aa) - 10 * u, base, depth / 1000.0f, depth, ds,
                         DIM_TEXT_CENTRED, 0);
            } else {
                DimVFit(dc, ox, oy, X(aa) - 10 * u, base, depth / 1000.0f, depth, ds,
                        DIM_TEXT_AFTER);
            }
        } else {
            const bool right = tRmm >= 0.0001f;
            const float step = (right ? 8 : 10) * u;
            const float g = right ? static_cast<float>(Tr(2.5f * th)) : 0.0f;
            line(X(cc) + 2 * u + g, rt, X(cc) + step + 1.5f * u + g, rt);
            line(X(cc) + 2 * u + g, base, X(cc) + step + 1.5f * u + g, base);
            DrawDimV(dc, ox, oy, X(cc) + step + g, base, depth / 1000.0f, depth, ds,
                     DIM_TEXT_CENTRED, 0);
            DrawDimV(dc, ox, oy, X(cc) + step + g, rt, 0, 0, ds, DIM_TICK_ONLY, 0);
            return;
        }
        DrawDimV(dc, ox, oy, X(aa) - 10 * u, rt, 0, 0, ds, DIM_TICK_ONLY, 0);
    } else {
        // 9. A wall: break lines across it where it is cut off.
        const int len = Tr(width / 1000.0f * ds);
        if (twin.up) {
            DrawBreakH(dc, ox + Tr(X(aa)), oy + Tr(rt), len);
            DrawBreakH(dc, ox + Tr(X(aa)), oy + Tr(D * ds + 0.6f * th), len);
        } else {
            DrawBreakH(dc, ox + Tr(X(aa)), oy - Tr(0.8f * th), len);
            DrawBreakH(dc, ox + Tr(X(aa)), oy + Tr(bottom), len);
        }
    }
}

}  // namespace

void DrawRazrezMarksBeamUp(Dc* dc, int32_t node, int32_t x, int32_t y, float ds,
                           const PLANBALKA* beam, const PLANSTENA* wall, int32_t kind, float* vec,
                           float bearL, float bearR, float tLmm, float tRmm, int32_t th) {
    DrawMarks(kUpTwin, dc, node, x, y, ds, beam, wall, kind, vec, bearL, bearR, tLmm, tRmm, th);
}
void DrawRazrezMarksBeamDown(Dc* dc, int32_t node, int32_t x, int32_t y, float ds,
                             const PLANBALKA* beam, const PLANSTENA* wall, int32_t kind, float* vec,
                             float bearL, float bearR, float tLmm, float tRmm, int32_t th) {
    DrawMarks(kDownTwin, dc, node, x, y, ds, beam, wall, kind, vec, bearL, bearR, tLmm, tRmm, th);
}
void DrawRazrezDetailDimsBeamUp(Dc* dc, int32_t originX, int32_t originY, float width, float e,
                                float depth, float tLmm, float tRmm, float ds, float bearL,
                                float bearR, int32_t kind, int32_t th) {
    DrawDetailDims(kUpTwin, dc, originX, originY, width, e, depth, tLmm, tRmm, ds, bearL, bearR,
                   kind, th);
}
void DrawRazrezDetailDimsBeamDown(Dc* dc, int32_t originX, int32_t originY, float width, float e,
                                  float depth, float tLmm, float tRmm, float ds, float bearL,
                                  float bearR, int32_t kind, int32_t th) {
    DrawDetailDims(kDownTwin, dc, originX, originY, width, e, depth, tLmm, tRmm, ds, bearL, bearR,
                   kind, th);
}

DetailReach RazrezDetailReach(const PLANBALKA* beam, const PLANSTENA* wall, float tLmm, float tRmm,
                              float ds, int32_t th, float unitsPerMm) {
    const float width = beam ? beam->b : wall ? wall->h : 0.0f;
    const float e = beam ? beam->e : wall ? wall->e : 0.0f;
    const float u = unitsPerMm;
    const float t = static_cast<float>(th);
    // The faces from the grid line; a stub, its break line or a face value set beside its
    // segment ends within 2.5 text heights of a face.
    const float aa = -(e - width / 2) / 1000.0f * ds;
    const float cc = (e + width / 2) / 1000.0f * ds;
    DetailReach r{aa + 2.5f * t, std::max(cc + 2.5f * t, 3.5f * t)};
    if (beam && tLmm <= 0.0001f) {
        r.left = std::max(r.left, aa + 10 * u + 1.5f * t);  // the depth left of the beam
    } else if (beam) {
        const bool right = tRmm >= 0.0001f;
        const float g = right ? static_cast<float>(Tr(2.5f * t)) : 0.0f;
        r.right = std::max(r.right, cc + (right ? 8 : 10) * u + 1.5f * u + g);
    }
    r.left += u;
    r.right += u;
    return r;
}
