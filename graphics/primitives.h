// Drawing primitives: painted through a device context, or written as DXF entities without one.
#pragma once

#include <cstdint>

#include "platform/dc.h"

// All coordinates are device units of the page (y downward); angles are degrees counter-clockwise
// from +x as seen on the sheet. A null `dc` writes the DXF form into gDraw.dxfFile with the
// current layer, width, line type and text settings of gDraw.

// A thin line; on a device nothing when both points are equal. DXF: LINE.
void DrawLine(Dc* dc, int x1, int y1, int x2, int y2);
// On a device as DrawLine (the selected pen gives the width). DXF: POLYLINE of two vertices.
void DrawLineThick(Dc* dc, int x1, int y1, int x2, int y2);
// The closed outline (x1,y1) (x2,y1) (x2,y2) (x1,y2): a five-point polyline, in DXF four lines.
void DrawRect(Dc* dc, int x1, int y1, int x2, int y2);
// The same with DXF polylines.
void DrawRectThick(Dc* dc, int x1, int y1, int x2, int y2);
// A text (CP1251, at most 255 characters) at the point with the selected font and alignment;
// nothing on a device for an empty text. DXF: TEXT with both points at (x, y).
void DrawTextAt(Dc* dc, int x, int y, const char* text);
// On a device TextOut at the first point; DXF: TEXT from (x1, y1) to (x2, y2), for justification 5.
void DrawTextBetween(Dc* dc, int x1, int y1, const char* text, int x2, int y2);
// The ellipse in the box, outlined with the pen and filled with the brush. DXF: a circle at the
// box centre with half the smaller side as radius.
void DrawEllipseBox(Dc* dc, int x1, int y1, int x2, int y2);
// An arc of radius r about (cx, cy) from `start` to `end`. DXF: ARC, the end 0.1° short.
void DrawArc(Dc* dc, float cx, float cy, float start, float end, float r);
// An elliptic arc with the radii rx and ry. DXF: ARC with radius rx.
void DrawEllipseArc(Dc* dc, float cx, float cy, float start, float end, float rx, float ry);
// On a device the arc from `start` to `end` (0 and 360 give the full circle). DXF: CIRCLE.
void DrawCircle(Dc* dc, float cx, float cy, float start, float end, float r);
// The outline of an ellipse about (cx, cy), each radius at least 2 units; device only.
void DrawEllipseOutline(Dc* dc, int cx, int cy, int rx, int ry);
// A break line of `length` from (x, y) downward / to the right, with its zig-zag at the middle.
void DrawBreakV(Dc* dc, int x, int y, int length);
void DrawBreakH(Dc* dc, int x, int y, int length);
// The weld designation (string 11085) at a joint: orientation 0 leader up to the right, 1 its
// mirror to the left; 2 and 3 draw nothing, other values nothing either.
void DrawWeldCallout(Dc* dc, int x, int y, int leaderLength, int textHeight, int orientation);

// What the primitives draw, told as it is drawn to whoever keeps the sheet's picture of it (the
// placement of labels): every line, every arc or circle and every text that is not empty, in
// device units of the page, on every device and in DXF alike. The listener draws nothing itself.
class DrawnListener {
public:
    virtual ~DrawnListener() = default;
    // A line drawn on the device `dc` with its selected pen, or (null) in DXF with gDraw's line
    // type.
    virtual void Line(Dc* dc, int x1, int y1, int x2, int y2) = 0;
    // An elliptic arc about (cx, cy) from `start` to `end` degrees (0 and 360: the whole ellipse).
    virtual void Arc(float cx, float cy, float rx, float ry, float start, float end) = 0;
    // A text at (x1, y1) (a fitted one runs to (x2, y2)) with the device's selected font and
    // alignment, or in DXF with the text settings of gDraw.
    virtual void Text(Dc* dc, int x1, int y1, const char* text, int x2, int y2) = 0;
};
// Installs the listener (null: none) and returns the previous one.
DrawnListener* SetDrawnListener(DrawnListener* listener);
// Tells the listener of the outline of a closed figure that a generator paints straight on a
// device (a filled polygon), so that it is known as the lines the DXF form draws are.
void NoteDrawnPolygon(Dc* dc, const POINT* points, int count);

// DXF coordinates of a device point: X = x × 0.1, Y = (dxfTop + dxfSheetH − y) × 0.1.
float DxfX(double x);
float DxfY(int y);
float DxfYf(float y);
