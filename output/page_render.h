// The page renderers of the two sets: one sheet on the screen, a printer or (no device) into its
// DXF file: page set-up, the document's generator or the plan layers, the texts below the frame,
// the title blocks, and in DXF the outline, the sheet border and the file's end.
#pragma once

#include <cstdint>

#include "output/page_setup.h"
#include "output/sheet_generators.h"
#include "platform/dc.h"
#include "platform/ui.h"

// What the renderer needs of the window it draws for.
struct PageView {
    const ScreenView* screen = nullptr;  // the drawings window's geometry (screen pages only)
    WindowRef owner = nullptr;           // owner of the error boxes
};

// How a page ended.
enum class PageStatus {
    Drawn,     // the sheet is drawn (in DXF: its file written and closed)
    Refused,   // the printer's paper was refused with its message; nothing drawn
    NotDrawn,  // the generator drew nothing or could not read its element; nothing was written
               // into a file that was not opened for this sheet
};

// The title block a sheet carries: gDoc.shtamp3, shtamp4 or shtamp6 set by its form (3, 4, 6),
// the other two cleared.
void SetTitleBlockForm(int form);

// The plan documents: structural scheme, formwork plan, bottom and top layouts.
bool IsPlanDocument();

// Sheet number of the shown sheet in its set (the name of its DXF file).
int CurrentKzhSheetNumber();
int CurrentKzhiSheetNumber();

PageStatus RenderKzhPage(Dc* dc, const PageView& view);
PageStatus RenderKzhiPage(Dc* dc, const PageView& view);

// ---- Pieces the batches share with the renderers
// -------------------------------------------------

// Draws one document's sheet through the table: the generator of the format, or, when it is not
// built, the note "не построено" in the drawing area with the document's title block (in DXF
// into the file of `sheetNumber`, opened here). In DXF a file left open by an earlier sheet is
// closed first, so that only the file opened for this sheet can receive its end.
SheetStatus DrawDocumentSheet(Dc* dc, SheetDocument document, const SheetPage& page,
                              int sheetNumber, bool productSet, int format);

// The texts below the frame: "Копировал" 120 mm and `formatText` (when not null) 50 mm left of
// the page's right side, just below its bottom. DXF: left-justified, angle 0, on the current
// layer; a device: a font of the third height, baseline-left, transparent background. The font
// is selected back afterwards, or left selected with the previous one in *keptFont.
void DrawEdgeTexts(Dc* dc, const RECT& page, const char* formatText, DcFont* keptFont = nullptr);
// "Формат А4" .. "Формат А1" of a format code; null for another.
const char* FormatText(int format);
// The batches' texts below the frame in the set's format.
void DrawKzhEdgeTexts(Dc* dc, const RECT& page);
void DrawKzhiEdgeTexts(Dc* dc, const RECT& page);

// DXF: layer "Ramka", continuous 0.25 mm lines, the outline from the frame's right side over
// the page's height and, with `border`, the sheet's border from (0, 0).
void WriteDxfSheetOutline(const RECT& page, int format, bool landscape, bool productSet,
                          bool border);

// The sheet frame on a device (gFormatK in the product set) with the shown sheet's orientation.
void CalcSheetFrame(Dc* dc, RECT* page);

// The title blocks for the shown sheet, with the margin columns when [PARAM] DopShtamp is set.
void DrawShtamp3Frame(Dc* dc, const RECT* page);
void DrawShtamp4Frame(Dc* dc, const RECT* page);
void DrawShtamp5Frame(Dc* dc, const RECT* page);
void DrawShtamp6Frame(Dc* dc, const RECT* page);
void DrawSheetMargin(Dc* dc, const RECT* page);
