// The beam document of the working drawings: for every designed beam its span sheets (one span a
// sheet on A4, two on A3), its specification and its steel bill, with the title lines of each
// sheet; and the pair of section-cut marks the span sheets draw on their elevations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "documents/beam_sections/sheet_box.h"
#include "output/plan_data.h"
#include "output/sheet_generators.h"
#include "platform/dc.h"
#include "records/beam_records.h"
#include "records/input_records.h"

// Draws sheet gCurSheet of the document of beam gCurBalka; null `dc` writes the sheet's DXF
// file, which it opens. Returns 0, or non-zero when nothing is drawn: the non-zero result of
// loading the beam's results, or 1 for results of no beam of the floor or a beam record whose
// node list is missing.
int DrawBalkaDocument(Dc* dc, int width, int height, BALKAARM* beams, const PLANUZEL* nodes,
                      const PLANBALKA* beamElements);

// The two marks of one section cut at x0 + x, starting at y0 + a and y0 + b, numbered `number`,
// in the caller's layer, font height gDraw.textH1 and alignment. Each is placed clear of the
// chains, bubbles, lines and texts the sheet holds (within a DeferredLabels scope, once they are
// all drawn): where its rule puts it or, where something stands there, moved a millimetre at a
// time up (the mark over the beam) or down, or a little up (the one under it). Their numbers keep
// well clear of every text, a section's title above all.
void DrawBalkaRazrezMarks(Dc* dc, int x0, int y0, float a, float b, float x, int number);
// The top of a section-cut mark over the beam (an offset as `a` is) that stands clear above a
// chain whose line is at `row` and above the values over that line, or as high as the drawing's
// box (its top at offset 0) leaves room for its number.
float CutMarkOverChains(float row);
// The highest level (an offset from the drawing box's top) a chain over the beam may take with
// the cut marks standing above its line inside the box.
float CutMarkChainCeiling();

// One line of a span sheet's notes: its text (CP1251) and its baseline.
struct SheetNoteLine {
    std::string text;
    int y = 0;
};
// The notes of a span sheet, left-aligned at x in layer Text and the height gDraw.textH1, placed
// together clear of what the sheet holds and of the title block: where the rule puts them or,
// where something stands there, moved down or up a line at a time (up as far as above the box's
// bottom for notes under it).
void PlaceSheetNotes(Dc* dc, int x, const std::vector<SheetNoteLine>& lines);

// The direction flag of the beam's elevations: 0 when the first plan element starting at the
// beam's first node ends at one of its later nodes, else 1.
int BalkaDirectionFlag(const BALKAARM& beam, const PLANBALKA* beamElements, int elementCount);

// The caption of the span or spans between the two support nodes (at most 19 characters, CP1251):
// "в осях A-B" when both nodes lie on axes of the list crossing the beam, else "(узлы m-n)".
std::string BalkaCaption(const PLANUZEL* nodes, int nodeCount, int32_t firstNode, int32_t lastNode,
                         int16_t alongY);

// The spans a sheet of an A3 document shows: first span index and how many (0, 1 or 2).
struct BalkaSheetSpans {
    int first = 0;
    int count = 0;
};
BalkaSheetSpans BalkaSpansOfSheet(int spans, int sheet, bool a3);

// Enters the beam document into the generator table, for A4 and A3.
void RegisterBalkaDocument();
