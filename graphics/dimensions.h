// Dimension primitives: one segment of a dimension chain with its text, line and start tick.
#pragma once

#include <cstdint>

#include "platform/dc.h"

// Every point is (x0 + trunc(a), y0 + trunc(b)) for float offsets a, b from the chain origin.
// u = gDraw.unitsPerMm, T = gDraw.textH1. The caller chooses layer, width, font and alignment.

// Text modes of the value-and-text segments (family A).
constexpr int16_t DIM_TEXT_CENTRED =
    0;                                  // over the segment; refused (result 1) when it does not fit
constexpr int16_t DIM_TEXT_BEFORE = 1;  // before the start
constexpr int16_t DIM_TEXT_AFTER = 2;   // after the end
constexpr int16_t DIM_TICK_ONLY = 3;    // the start tick alone

// A horizontal segment from (s, v) over L × k units with the value rounded to a whole number
// ("%g"). Returns 1 when mode 0 was asked, the text does not fit and `force` is 0 (nothing drawn),
// else 0. `last` has no effect on the drawing.
int16_t DrawDimH(Dc* dc, int x0, int y0, float s, float v, float L, float value, float k,
                 int16_t mode, int16_t force, int16_t last = 0);
// The same with a text of the caller.
int16_t DrawDimHText(Dc* dc, int x0, int y0, float s, float v, float L, const char* text, float k,
                     int16_t mode, int16_t force, int16_t last = 0);
// A vertical segment from (s, v) up to v − L × k.
int16_t DrawDimV(Dc* dc, int x0, int y0, float s, float v, float L, float value, float k,
                 int16_t mode, int16_t force, int16_t last = 0);
int16_t DrawDimVText(Dc* dc, int x0, int y0, float s, float v, float L, const char* text, float k,
                     int16_t mode, int16_t force, int16_t last = 0);

// Segments of L millimetres drawn over L × 0.001 × k units, the text "%hd" of L rounded (a length
// beyond 32767 mm is written whole as well); a text that does not fit goes to the other side of the
// line when *alternate is 1, which then becomes 0 (1 after a text on the usual side). `endOnly`
// draws the start tick and extension line alone. A null `alternate` counts as 0.
void DrawDimHInt(Dc* dc, int x0, int y0, float s, float v, float L, float k, int16_t endOnly,
                 int32_t* alternate);
void DrawDimVInt(Dc* dc, int x0, int y0, float s, float v, float L, float k, int16_t endOnly,
                 int32_t* alternate);

// The plan-axis segment: the text "%g" of L rounded always above the line, centred over the
// segment or, with `textAt` 0 or more, `textAt` units from its start along it.
void DrawDimHSimple(Dc* dc, int x0, int y0, float s, float v, float L, float k, int16_t endOnly,
                    float textAt = -1.0f);
// Its vertical twin: the segment runs up from (s, v) over L × 0.001 × k units, the text "%g" of L
// rounded a quarter text height left of the line, turned as the caller set the font or text angle.
void DrawDimVSimple(Dc* dc, int x0, int y0, float s, float v, float L, float k, int16_t endOnly,
                    float textAt = -1.0f);
// A segment's value as the primitives write it, offered to a router that may place it elsewhere.
struct DimValue {
    const char* text = "";
    int x = 0, y = 0;        // the rule's point; the caller's alignment hangs the text on it
    bool vertical = false;   // the segment runs up the sheet, its text turned as the caller set it
    int from = 0, to = 0;    // the segment's start and end along it: device x, or device y upward
    int level = 0;           // the dimension line across it: device y, or device x
    bool otherSide = false;  // the rule put the text below the line (right of a vertical one)
};
// Writes the value and returns true, or returns false for the primitive to write it at its point.
using DimValueRouter = bool (*)(Dc* dc, const DimValue& value);
// Installs the router of the values (null: none) and returns the previous one.
DimValueRouter SetDimValueRouter(DimValueRouter router);

// The text of a simple segment of L millimetres ("%g" of L rounded).
void SimpleDimText(float L, char* text, int size);
