// The scheme window's arithmetic without a toolkit: zoom and its buttons, the scroll bars, the
// enlarged drawing rectangle, the printed frame and the window's placement on the desktop.
#pragma once

#include <cstdint>

#include "input/scheme/scheme_state.h"
#include "platform/dc.h"

// Enabled states of the zoom and print buttons (212 reset, 213 zoom in, 214 zoom out, 215 print).
struct ShemZoomButtons {
    bool reset = false;
    bool zoomIn = true;
    bool zoomOut = false;
    bool print = true;
};

// The buttons for a zoom level.
ShemZoomButtons ShemButtonsForZoom(std::int32_t zoom);

// Commands 212 (zoom 0), 213 (zoom + 2 below 12) and 214 (zoom − 2 above 0) on gShemZoom; when
// the level changed, the two scroll bars take the pages and maxima of the client size W × H (a
// twelfth and a half of it) with their positions kept, or all zero at zoom 0. Returns whether
// the level changed; any other command changes nothing.
bool ShemZoomCommand(int command, std::int32_t clientW, std::int32_t clientH);

// Whether the scroll bars are shown: exactly at a non-zero zoom.
inline bool ShemScrollBarsShown() { return gShemZoom != 0; }

// Scroll actions of a bar.
enum class ShemScrollAction { LineBack, LineForward, PageBack, PageForward, Thumb, Start, End };

// Moves the bar as the action says (line ±5, page ± page, thumb to `thumbPos`, start 0, end the
// maximum), clamped to 0..maximum; nothing at zoom 0, and a line or page move is ignored when the
// bar already stands at the bound it moves to. Returns whether the position changed.
bool ShemScrollBy(ShemScroll& bar, ShemScrollAction action, std::int32_t thumbPos = 0);

// Keys of the scheme window and the scroll they stand for.
enum class ShemKey { PageUp, PageDown, Home, End, Left, Right, Up, Down };
// Page Up/Down scroll vertically by a page, Home/End horizontally to the ends, the arrows by a
// line. Returns whether a bar moved.
bool ShemScrollKey(ShemKey key);

// The drawing rectangle enlarged by the zoom (z / 20 of its size added at the right and the
// bottom) and moved back by the scroll positions (2 × p × z / 20); integer arithmetic.
RECT ShemZoomedRect(const RECT& rect, std::int32_t zoom, std::int32_t posH, std::int32_t posV);

// The printed page of the scheme, from the printer's device caps.
struct ShemPrintPage {
    std::int32_t portrait = 1;
    float pixPerMm = 0.0f;
    RECT frame;      // the frame drawn with a width-4 pen
    POINT titlePos;  // the title's baseline start
    RECT drawRect;   // the frame with its bottom raised by 5 mm
};
// horzRes/vertRes in pixels, horzSize/vertSize in millimetres, physW/physH the paper in pixels.
// The 18 mm binding margin is on the left of a portrait page and at the top of a landscape one;
// the other sides keep 10 pixels.
ShemPrintPage ShemPrintLayout(int horzRes, int vertRes, int horzSize, int vertSize, int physW,
                              int physH);
// Sets gShemPortrait, gShemPixPerMm, gShemFrame and gShemTitlePos from a page.
void StoreShemPrintPage(const ShemPrintPage& page);

// The window's rectangle on the desktop from the saved [Window] ShemL, ShemT, ShemR, ShemB:
// a left or width that is negative or larger than the maximised width becomes −5000 (the same
// for top and height); when any of the four is then below −4000 the default placement in the
// right part of the desktop is used.
struct ShemPlacement {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool saved = false;  // the settings' rectangle, not the default placement
};
ShemPlacement ShemPlacementFrom(std::int32_t savedL, std::int32_t savedT, std::int32_t savedR,
                                std::int32_t savedB, std::int32_t maxW, std::int32_t maxH,
                                const RECT& desktop);
// The same from the settings file beside the program (default −5000 for each key).
ShemPlacement ReadShemPlacement(std::int32_t maxW, std::int32_t maxH, const RECT& desktop);
// The default placement moved beside the sheet, so that the scheme does not cover the tables:
// on the side of the sheet (right, left, below, above) where the work area leaves the most room,
// at least 320 wide and 240 high, filling that strip 8 pixels off the sheet; the placement as it
// stands when no side has that much room. A saved placement is the user's and stays as it is.
ShemPlacement ShemPlacementBeside(const ShemPlacement& wanted, const RECT& sheet, const RECT& area);
// Writes the window's normal rectangle to [Window] ShemL, ShemT, ShemR, ShemB.
void SaveShemPlacement(const RECT& windowRect);
