// Drawing primitives: painted through a device context, or written as DXF entities without one.
#include "graphics/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "platform/string_table.h"

namespace {

// Each drawing call picks its target by `dc`: with a device context it becomes GDI calls, and with
// null it is composed as a DXF entity and flushed into the open file, except for the ellipse
// outline, which has no DXF form. Layer, line type, width and text settings of the DXF form come
// from gDraw, so they must be set before the call. The DXF path scales device units by 0.1 and
// turns y upward. On both paths the installed listener is told what is really drawn, which can
// differ between device and DXF.
constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi * (1.0 / 180.0);
constexpr int kTextBufferSize = 256;  // texts longer than 255 characters are cut
constexpr int kWeldTextString = 11085;
constexpr int kWeldTextMax = 39;

// Null for any other type makes WriteDxfLine leave out group 6, so the line then takes the line
// type of its layer.
const char* LineTypeName(int16_t lineType) {
    switch (lineType) {
        case LT_CONTINUOUS:
            return "CONTINUOUS";
        case LT_DASHED:
            return "DASHED";
        case LT_CENTER:
            return "CENTER";
        default:
            return nullptr;
    }
}

// The name of the current layer. The names come from the program's fixed string table, so each
// layer's is looked up once (and kept, whatever buffer the lookup returns it in).
const char* LayerName() {
    static std::string names[kLayerCount];
    static bool known[kLayerCount] = {};
    const int16_t layer = gDraw.dxfLayer;
    // An index outside the tables bypasses the cache, so neither array is read out of bounds.
    if (layer < 0 || layer >= kLayerCount) return GetDxfLayerName();
    if (!known[layer]) {
        names[layer] = GetDxfLayerName();
        known[layer] = true;
    }
    // An entry is assigned once, so the pointer stays valid while later entities are written.
    return names[layer].c_str();
}

// The type name comes first without a code of its own: the " 0" before it was written by the end
// of the preceding output. Write() in turn leaves the " 0" that introduces whatever follows, so an
// entity must not be left without it.
void WriteDxfLine(int x1, int y1, int x2, int y2) {
    DxfEntity e("LINE");
    e.Handle();
    e.Lines(" 100\r\nAcDbEntity\r\n 8\r\n");
    e.Line(LayerName());
    if (const char* type = LineTypeName(gDraw.lineType)) e.Group(6, type);
    e.Lines(" 100\r\nAcDbLine\r\n");
    e.Real(39, GetDxfWidth());
    e.Real(10, DxfX(x1));
    e.Real(20, DxfY(y1));
    e.Real(11, DxfX(x2));
    e.Real(21, DxfY(y2));
    e.Write();
}

// One DxfEntity carries four DXF records: POLYLINE, two VERTEX and SEQEND. The inner " 0" lines
// are written by hand and only the last comes from Write(). Each record takes its own handle, in
// file order.
void WriteDxfPolyline(int x1, int y1, int x2, int y2) {
    const char* layer = LayerName();
    DxfEntity e("POLYLINE");
    e.Handle();
    e.Lines(" 100\r\nAcDbEntity\r\n 8\r\n");
    e.Line(layer);
    e.Lines(" 48\r\n50.0\r\n 100\r\nAcDb2DPolyline\r\n 66\r\n1\r\n 70\r\n0\r\n");
    // Equal start and end widths keep the segment from tapering.
    e.Real(40, GetDxfWidth());
    e.Real(41, GetDxfWidth());
    e.Lines(" 0\r\nVERTEX\r\n");
    e.Handle();
    e.Lines(" 8\r\n");
    e.Line(layer);
    e.Real(10, DxfX(x1));
    e.Real(20, DxfY(y1));
    e.Lines(" 0\r\nVERTEX\r\n");
    e.Handle();
    e.Lines(" 8\r\n");
    e.Line(layer);
    e.Real(10, DxfX(x2));
    e.Real(20, DxfY(y2));
    // Group 66 above announces vertices, and SEQEND is what ends their list.
    e.Lines(" 0\r\nSEQEND\r\n");
    e.Handle();
    e.Write();
}

// The text as one DXF value line: at most 255 characters; a line end inside it would break the
// file's line structure, so it is written as a blank.
void CopyDxfText(const char* text, char (&buf)[kTextBufferSize]) {
    // At most 255 characters are taken, which leaves the last byte for the terminator; a null text
    // counts as empty.
    size_t n = text ? strnlen(text, kTextBufferSize - 1) : 0;
    memcpy(buf, text ? text : "", n);
    buf[n] = '\0';
    // Each line end character becomes its own blank, so "a\r\nb" is written with two blanks and
    // the length is kept.
    for (size_t i = 0; i < n; ++i) {
        if (buf[i] == '\r' || buf[i] == '\n') buf[i] = ' ';
    }
}

void WriteDxfText(int x1, int y1, const char* text, int x2, int y2) {
    char buf[kTextBufferSize];
    CopyDxfText(text, buf);
    DxfEntity e("TEXT");
    e.Handle();
    e.Lines(" 100\r\nAcDbEntity\r\n 8\r\n");
    e.Line(LayerName());
    e.Lines(" 48\r\n50.0\r\n 100\r\nAcDbText\r\n");
    e.Real(10, DxfX(x1));
    e.Real(20, DxfY(y1));
    e.Real(40, gDraw.dxfTextHeight);
    e.Lines(" 1\r\n");
    e.Line(buf);
    e.Real(50, gDraw.textAngle);
    e.Real(41, gDraw.dxfWidthFactor);
    e.Real(51, gDraw.dxfOblique);
    e.Lines(" 7\r\nZEMBRAL\r\n");
    e.Int(72, gDraw.textAlign);
    // The second point matters for alignments other than 0: 72 = 5 fits the text between both
    // points. DrawTextAt passes the same point twice.
    e.Real(11, DxfX(x2));
    e.Real(21, DxfY(y2));
    e.Lines(" 100\r\nAcDbText\r\n");
    e.Write();
}

// The part an ARC and a CIRCLE share: type, handle, layer, thickness, centre and radius.
void WriteDxfCircleHead(DxfEntity& e, float cx, float cy, float r) {
    e.Handle();
    e.Lines(" 100\r\nAcDbEntity\r\n 8\r\n");
    e.Line(LayerName());
    e.Lines(" 48\r\n50.0\r\n 100\r\nAcDbCircle\r\n");
    e.Real(39, GetDxfWidth());
    e.Real(10, DxfX(cx));
    // The centre is a float and goes through DxfYf, so a half unit from a box centre is not lost
    // as it would be in DxfY.
    e.Real(20, DxfYf(cy));
    e.Real(40, static_cast<float>(r * 0.1));
}

void WriteDxfArc(float cx, float cy, float start, float end, float r) {
    DxfEntity e("ARC");
    WriteDxfCircleHead(e, cx, cy, r);
    e.Lines(" 100\r\nAcDbArc\r\n");
    e.Real(50, start);
    // A sweep of 0 to 360 is written as 0 to 359.9, so that start and end do not fall on the same
    // angle.
    e.Real(51, static_cast<float>(end - 0.1));
    e.Write();
}

void WriteDxfCircle(float cx, float cy, float r) {
    DxfEntity e("CIRCLE");
    WriteDxfCircleHead(e, cx, cy, r);
    e.Write();
}

// GDI arc over the box of the radii from the point of `start` to the point of `end`.
void DeviceArc(Dc& dc, float cx, float cy, float start, float end, float rx, float ry) {
    const double a = start * kDegree;
    const double b = end * kDegree;
    dc.Arc(static_cast<int>(cx - rx), static_cast<int>(cy - ry), static_cast<int>(cx + rx),
           static_cast<int>(cy + ry), static_cast<int>(cx + rx * cos(a)),
           static_cast<int>(cy - ry * sin(a)), static_cast<int>(cx + rx * cos(b)),
           static_cast<int>(cy - ry * sin(b)));
}

// The fifth point repeats the first, so Polyline closes the figure and the DXF loops can join
// pts[i] to pts[i + 1] for all four sides.
void RectPath(int x1, int y1, int x2, int y2, POINT (&pts)[5]) {
    pts[0] = POINT{x1, y1};
    pts[1] = POINT{x2, y1};
    pts[2] = POINT{x2, y2};
    pts[3] = POINT{x1, y2};
    pts[4] = POINT{x1, y1};
}

// Not owned here; null means that nobody listens.
DrawnListener* gDrawnListener = nullptr;

// Lines without length are not reported, although DrawLine still writes them to DXF.
void NoteLine(Dc* dc, int x1, int y1, int x2, int y2) {
    if (gDrawnListener && (x1 != x2 || y1 != y2)) gDrawnListener->Line(dc, x1, y1, x2, y2);
}

void NoteArc(float cx, float cy, float rx, float ry, float start, float end) {
    if (gDrawnListener) gDrawnListener->Arc(cx, cy, rx, ry, start, end);
}

}  // namespace

// The caller can hand the returned listener back later to restore it.
DrawnListener* SetDrawnListener(DrawnListener* listener) {
    DrawnListener* previous = gDrawnListener;
    gDrawnListener = listener;
    return previous;
}

// The modulo joins the last point to the first, so `points` must not repeat the first one: a
// rectangle passes 4, not 5. A count of 0 does nothing.
void NoteDrawnPolygon(Dc* dc, const POINT* points, int count) {
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        NoteLine(dc, a.x, a.y, b.x, b.y);
    }
}

float DxfX(double x) { return static_cast<float>(x * 0.1); }

// Flips y about the sheet: with dxfTop 0 and dxfSheetH 2970, y = 0 gives 297.0 and y = 2970 gives
// 0.
float DxfY(int y) { return static_cast<float>((gDraw.dxfTop + gDraw.dxfSheetH - y) * 0.1); }

float DxfYf(float y) {
    float flipped = static_cast<float>(gDraw.dxfTop + gDraw.dxfSheetH) - y;
    return static_cast<float>(flipped * 0.1);
}

void DrawLine(Dc* dc, int x1, int y1, int x2, int y2) {
    NoteLine(dc, x1, y1, x2, y2);
    if (!dc) {
        WriteDxfLine(x1, y1, x2, y2);
        return;
    }
    // MoveToEx and LineTo are skipped for a single point; the DXF branch above has already
    // returned.
    if (x1 == x2 && y1 == y2) return;
    dc->MoveToEx(x1, y1);
    dc->LineTo(x2, y2);
}

void DrawLineThick(Dc* dc, int x1, int y1, int x2, int y2) {
    if (!dc) {
        // Reported here only for DXF, since on a device DrawLine reports the line itself and it
        // would be told twice.
        NoteLine(nullptr, x1, y1, x2, y2);
        WriteDxfPolyline(x1, y1, x2, y2);
        return;
    }
    DrawLine(dc, x1, y1, x2, y2);
}

void DrawRect(Dc* dc, int x1, int y1, int x2, int y2) {
    POINT pts[5];
    RectPath(x1, y1, x2, y2, pts);
    if (dc) {
        // Polyline bypasses DrawLine, so the sides are reported here; in the DXF branch DrawLine
        // reports them.
        NoteDrawnPolygon(dc, pts, 4);
        dc->Polyline(pts, 5);
        return;
    }
    for (int i = 0; i < 4; ++i) DrawLine(nullptr, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
}

void DrawRectThick(Dc* dc, int x1, int y1, int x2, int y2) {
    POINT pts[5];
    RectPath(x1, y1, x2, y2, pts);
    if (dc) {
        NoteDrawnPolygon(dc, pts, 4);
        dc->Polyline(pts, 5);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        DrawLineThick(nullptr, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
    }
}

void DrawTextAt(Dc* dc, int x, int y, const char* text) { DrawTextBetween(dc, x, y, text, x, y); }

void DrawTextBetween(Dc* dc, int x1, int y1, const char* text, int x2, int y2) {
    // A text of blanks alone is not reported but is still drawn. In DXF even a null text yields a
    // TEXT entity with an empty value.
    if (gDrawnListener && text && text[strspn(text, " ")] != '\0') {
        gDrawnListener->Text(dc, x1, y1, text, x2, y2);
    }
    if (!dc) {
        WriteDxfText(x1, y1, text, x2, y2);
        return;
    }
    if (!text || !*text) return;
    dc->TextOut(x1, y1, text, static_cast<int>(strnlen(text, kTextBufferSize - 1)));
}

void DrawEllipseBox(Dc* dc, int x1, int y1, int x2, int y2) {
    if (dc) {
        // Only the device branch reports the ellipse, because in DXF DrawCircle reports the circle
        // drawn in its place.
        NoteArc(static_cast<float>((x1 + x2) * 0.5), static_cast<float>((y1 + y2) * 0.5),
                static_cast<float>(std::abs(x2 - x1) * 0.5),
                static_cast<float>(std::abs(y2 - y1) * 0.5), 0.0f, 360.0f);
        dc->Ellipse(x1, y1, x2, y2);
        return;
    }
    // Integer halving: a box of 101 by 60 gives radius 30. The absolute values allow corners in
    // any order.
    const int radius = std::min(std::abs(x2 - x1), std::abs(y2 - y1)) / 2;
    DrawCircle(nullptr, static_cast<float>((x1 + x2) * 0.5), static_cast<float>((y1 + y2) * 0.5),
               0.0f, 360.0f, static_cast<float>(radius));
}

void DrawArc(Dc* dc, float cx, float cy, float start, float end, float r) {
    NoteArc(cx, cy, r, r, start, end);
    if (!dc) {
        WriteDxfArc(cx, cy, start, end, r);
        return;
    }
    DeviceArc(*dc, cx, cy, start, end, r, r);
}

void DrawEllipseArc(Dc* dc, float cx, float cy, float start, float end, float rx, float ry) {
    // The DXF arc has one radius, so the listener gets rx twice there.
    NoteArc(cx, cy, rx, dc ? ry : rx, start, end);
    if (!dc) {
        WriteDxfArc(cx, cy, start, end, rx);
        return;
    }
    DeviceArc(*dc, cx, cy, start, end, rx, ry);
}

void DrawCircle(Dc* dc, float cx, float cy, float start, float end, float r) {
    // The DXF form is a whole circle whatever the angles, and it is reported as such.
    NoteArc(cx, cy, r, r, dc ? start : 0.0f, dc ? end : 360.0f);
    if (!dc) {
        WriteDxfCircle(cx, cy, r);
        return;
    }
    DeviceArc(*dc, cx, cy, start, end, r, r);
}

void DrawEllipseOutline(Dc* dc, int cx, int cy, int rx, int ry) {
    if (!dc) return;
    rx = std::max(rx, 2);
    ry = std::max(ry, 2);
    NoteArc(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(rx),
            static_cast<float>(ry), 0.0f, 360.0f);
    // One closed arc: the start and end rays are the same.
    dc->Arc(cx - rx, cy - ry, cx + rx, cy + ry, cx + rx, cy, cx + rx, cy);
}

namespace {

struct BreakSizes {
    int z;  // size of the zig-zag
    int h;  // half the length
};

// The zig-zag is a third of the length but no more than textH1: length 90 with textH1 24 gives z
// 24 and h 45.
BreakSizes BreakOf(int length) {
    return BreakSizes{std::min(length / 3, static_cast<int>(gDraw.textH1)), length / 2};
}

}  // namespace

// Five strokes share their end points. With length 90 and z 24 the line leaves the axis at y + 33,
// passes (x + 8, y + 41) and (x - 8, y + 49), and is back on it at y + 57. Both ends of a joint
// use the same expression, so integer rounding opens no gap.
void DrawBreakV(Dc* dc, int x, int y, int length) {
    const auto [z, h] = BreakOf(length);
    DrawLine(dc, x, y, x, y + h - z / 2);
    DrawLine(dc, x, y + h - z / 2, x + z / 3, y + h - z / 6);
    DrawLine(dc, x + z / 3, y + h - z / 6, x - z / 3, y + h + z / 6);
    DrawLine(dc, x - z / 3, y + h + z / 6, x, y + h + z / 2);
    DrawLine(dc, x, y + h + z / 2, x, y + length);
}

// DrawBreakV with the axes exchanged, except that the first bend goes up, to y - z / 3.
void DrawBreakH(Dc* dc, int x, int y, int length) {
    const auto [z, h] = BreakOf(length);
    DrawLine(dc, x, y, x + h - z / 2, y);
    DrawLine(dc, x + h - z / 2, y, x + h - z / 6, y - z / 3);
    DrawLine(dc, x + h - z / 6, y - z / 3, x + h + z / 6, y + z / 3);
    DrawLine(dc, x + h + z / 6, y + z / 3, x + h + z / 2, y);
    DrawLine(dc, x + h + z / 2, y, x + length, y);
}

void DrawWeldCallout(Dc* dc, int x, int y, int leaderLength, int textHeight, int orientation) {
    if (orientation < 0 || orientation > 3) return;
    if (dc) dc->SelectBrush(gDraw.pens.brushColor);
    char text[kWeldTextMax + 1] = {};
    // strncpy adds no terminator to a text cut at 39 characters; the zeroed fortieth byte supplies
    // it.
    strncpy(text, Str(kWeldTextString), kWeldTextMax);
    const int length = static_cast<int>(strlen(text));
    const int L = leaderLength;
    const int t = textHeight;
    // Without a device there is nothing to measure with, so the width is estimated at 0.4 of the
    // height per character plus one: 6 characters at height 25 give 70.
    const int w =
        dc ? dc->GetTextExtentPoint32(text, length).cx : static_cast<int>((length + 1) * t * 0.4);
    const int halfLeader = static_cast<int>(0.5 * L);
    const int tickX = static_cast<int>(0.18 * t);
    const int tickY = static_cast<int>(0.7 * t);
    if (orientation == 0) {
        // With leader 100 and width 70 the shelf runs from x + 50 to x + 120 and the text point is
        // its middle, x + 85, raised by a fifth of the text height.
        DrawTextAt(dc, x + static_cast<int>(0.5 * L + 0.5 * w), y - L - t / 5, text);
        DrawLine(dc, x, y, x + halfLeader, y - L);
        DrawLine(dc, x + halfLeader, y - L, x + halfLeader + w, y - L);
        // A short second stroke from the joint, steeper than the leader.
        DrawLine(dc, x, y, x + tickX, y - tickY);
    } else if (orientation == 1) {
        DrawTextAt(dc, x - static_cast<int>(0.5 * L + 0.5 * w), y - L - t / 5, text);
        DrawLine(dc, x, y, x - halfLeader, y - L);
        DrawLine(dc, x - halfLeader, y - L, x - halfLeader - w, y - L);
        DrawLine(dc, x, y, x - tickX, y - tickY);
    }
}
