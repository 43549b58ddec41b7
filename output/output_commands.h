// The commands of the drawings window in both sets: the documents with their refusals and sheet
// choice, orientation, zoom, axes and display toggles, print and DXF output, the cut-section and
// title-block dialogs, help, and the start of each set.
#pragma once

#include "output/drawings_view.h"

// Refusals of the document commands (string table, box "Ошибка").
enum : int {
    kMsgNoMeshes = 10002,
    kMsgNoCages = 10003,
    kMsgNoSlabs = 10008,
    kMsgNoBeamsInScheme = 10009,
    kMsgNoBeamSheets = 10017,
    kMsgNoBottomMeshes = 10018,
    kMsgNoDetails = 10022,
    kMsgNoResultData = 10038,
    kMsgNoColumnsInScheme = 10069,
    kMsgNoColumnSheets = 10082,
};

// Help topic of "Раздел 'Конструирование'".
inline constexpr int kHelpDrawings = 30;

// Puts the window into its set and shows the first document: the working drawings on the
// structural scheme, the product set on its general data. Return 1.
int StartKzhView(DrawingsWindow& window);
int StartKzhiView(DrawingsWindow& window);

// One command of the working drawings or the product set (anything unknown does nothing).
void KzhCommand(DrawingsWindow& window, int id);
void KzhiCommand(DrawingsWindow& window, int id);

// A command as the window receives it (not 109, which the window keeps): routed to the set's
// handler; refused without a word while a print or DXF output runs.
void DrawingsCommand(DrawingsWindow& window, int id);

// The title lines of the main title block: project line, three document-title lines, stage,
// sheet number and sheet count (0 writes " ").
void SetShtamp3Titles(const char* line1, const char* line2, const char* line3, int sheet,
                      int count);
