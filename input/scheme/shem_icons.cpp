// The toolbar pictures of the scheme window.
#include "input/scheme/shem_icons.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/strings.h"
#include "graphics/primitives.h"

namespace {

// Draws the toolbar pictures of the scheme window as lines, boxes and short texts at fixed pixel
// offsets from the corner of the icon. DrawShemIcon keeps the caller's pen and brush, runs the
// case for the index and puts both back at the end. The small helpers select pens and brushes
// without restoring them, so they rely on that final step, while Text restores the font, text
// colour, alignment and background mode itself. The four mark pictures take their text from the
// string table through MarkOne.
constexpr COLORREF kInk = MakeColor(32, 32, 32);
constexpr COLORREF kBeam = MakeColor(0, 96, 192);
constexpr COLORREF kWall = MakeColor(128, 64, 0);
constexpr COLORREF kSlab = MakeColor(0, 128, 64);
constexpr COLORREF kAxis = MakeColor(160, 0, 0);

// Centre and baseline alignment make x the middle of the text and y the line it stands on, so
// callers pass the icon's centre for x.
void Text(Dc& dc, int x, int y, const char* text) {
    LOGFONT lf;
    lf.lfHeight = -9;
    lf.lfWeight = FW_BOLD;
    std::strncpy(lf.lfFaceName, "Arial", sizeof lf.lfFaceName - 1);
    const DcFont old = dc.SelectFont(CreateFontIndirect(lf));
    const int bk = dc.SetBkMode(TRANSPARENT);
    const unsigned align = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    const COLORREF colour = dc.SetTextColor(kInk);
    DrawTextAt(&dc, x, y, text);
    dc.SetTextColor(colour);
    dc.SetTextAlign(align);
    dc.SetBkMode(bk);
    dc.SelectFont(old);
}

// The mark of element 1 of a kind, from the mark string of the table ("К%-hd" ...).
std::string MarkOne(int id) {
    // A missing string gives plain "1"; a format such as "К%-hd" gives "К1". The format may
    // consume no more than this one short argument, and the result is cut to 31 characters.
    const char* format = LoadStr(id);
    if (!format) return "1";
    const std::string copy = format;
    char buf[32];
    std::snprintf(buf, sizeof buf, copy.c_str(), static_cast<short>(1));
    return buf;
}

// The previous pen is dropped here, so a call is only correct between the save and the restore in
// DrawShemIcon.
void Pen(Dc& dc, int width, COLORREF colour) { dc.SelectPen(CreatePen(PS_SOLID, width, colour)); }

void Cross(Dc& dc, int x, int y) {
    Pen(dc, 2, kInk);
    DrawLine(&dc, x - 4, y, x + 4, y);
    DrawLine(&dc, x, y - 4, x, y + 4);
}

// Here x and y are the icon's corner, whereas Cross takes its own centre. The horizontal bar is
// common to both signs, and the vertical one turns minus into plus.
void Magnifier(Dc& dc, int x, int y, bool plus) {
    Pen(dc, 2, kInk);
    dc.SelectBrush(CreateSolidBrush(kColorWhite));
    dc.Ellipse(x + 3, y + 3, x + 15, y + 15);
    DrawLine(&dc, x + 14, y + 14, x + 21, y + 21);
    DrawLine(&dc, x + 6, y + 9, x + 13, y + 9);
    if (plus) DrawLine(&dc, x + 9, y + 6, x + 9, y + 13);
}

}  // namespace

// An index outside 0..15 draws nothing and still passes through the restore at the end.
void DrawShemIcon(Dc& dc, int index, int x, int y) {
    const DcPen oldPen = dc.SelectPen(CreatePen(PS_SOLID, 1, kInk));
    const DcBrush oldBrush = dc.SelectBrush(CreateSolidBrush(kColorWhite));
    const int cx = x + 12, cy = y + 12;
    switch (index) {
        case 0:  // nodes
            Cross(dc, x + 7, y + 8);
            Cross(dc, x + 17, y + 17);
            break;
        case 1:  // node numbers
            Cross(dc, x + 15, y + 16);
            Text(dc, x + 8, y + 11, "12");
            break;
        case 2:  // columns
            Pen(dc, 1, kInk);
            dc.SelectBrush(CreateSolidBrush(kInk));
            dc.Rectangle(x + 6, y + 6, x + 18, y + 18);
            break;
        case 3:  // column marks
            Text(dc, cx, y + 17, MarkOne(53).c_str());
            break;
        case 4:  // beams
            Pen(dc, 3, kBeam);
            DrawLine(&dc, x + 3, cy, x + 21, cy);
            break;
        case 5:  // beam marks
            // The line lies 5 pixels below the text baseline at y + 14, which keeps the mark clear
            // of it.
            Pen(dc, 2, kBeam);
            DrawLine(&dc, x + 3, y + 19, x + 21, y + 19);
            Text(dc, cx, y + 14, MarkOne(54).c_str());
            break;
        case 6:  // walls
            Pen(dc, 1, kWall);
            dc.SelectBrush(CreateHatchBrush(HS_BDIAGONAL, kWall));
            dc.Rectangle(x + 3, y + 9, x + 21, y + 15);
            break;
        case 7:  // wall marks
            Pen(dc, 2, kWall);
            DrawLine(&dc, x + 3, y + 19, x + 21, y + 19);
            Text(dc, cx, y + 14, MarkOne(55).c_str());
            break;
        case 8:  // slabs and holes
            Pen(dc, 1, kSlab);
            DrawRect(&dc, x + 3, y + 3, x + 20, y + 20);
            DrawRect(&dc, x + 8, y + 8, x + 14, y + 14);
            break;
        case 9:  // slab marks
            Pen(dc, 1, kSlab);
            DrawRect(&dc, x + 3, y + 3, x + 20, y + 20);
            Text(dc, cx, y + 16, MarkOne(56).c_str());
            break;
        case 10:  // axes
            Pen(dc, 1, kAxis);
            // The bubble has its centre at y + 6 and radius 5, so its lowest point is y + 11;
            // starting the line at y + 10 leaves no gap between them.
            DrawLine(&dc, cx, y + 10, cx, y + 23);
            DrawArc(&dc, static_cast<float>(cx), static_cast<float>(y + 6), 0.0f, 360.0f, 5.0f);
            break;
        case 11:  // dimension chains
            Pen(dc, 1, kInk);
            DrawLine(&dc, x + 2, y + 16, x + 22, y + 16);
            // Each slanted tick is centred where a vertical line meets the chain: (4, 19) to (8,
            // 13) has its middle at (6, 16), and the second tick at (18, 16).
            DrawLine(&dc, x + 4, y + 19, x + 8, y + 13);
            DrawLine(&dc, x + 16, y + 19, x + 20, y + 13);
            DrawLine(&dc, x + 6, y + 8, x + 6, y + 19);
            DrawLine(&dc, x + 18, y + 8, x + 18, y + 19);
            break;
        case 12:  // the whole scheme
            Pen(dc, 1, kInk);
            DrawRect(&dc, x + 2, y + 4, x + 21, y + 19);
            Pen(dc, 2, kBeam);
            DrawLine(&dc, x + 5, cy, x + 18, cy);
            DrawLine(&dc, cx, y + 7, cx, y + 16);
            break;
        case 13:  // zoom in
            Magnifier(dc, x, y, true);
            break;
        case 14:  // zoom out
            Magnifier(dc, x, y, false);
            break;
        case 15:  // print
            Pen(dc, 1, kInk);
            dc.SelectBrush(CreateSolidBrush(kColorWhite));
            // The order gives the depth: the grey body covers the lower edge of the back sheet,
            // then the front sheet covers the lower part of the body.
            dc.Rectangle(x + 7, y + 2, x + 17, y + 10);
            dc.SelectBrush(CreateSolidBrush(MakeColor(160, 160, 160)));
            dc.Rectangle(x + 3, y + 9, x + 21, y + 18);
            dc.SelectBrush(CreateSolidBrush(kColorWhite));
            dc.Rectangle(x + 7, y + 15, x + 17, y + 22);
            break;
        default:
            break;
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
