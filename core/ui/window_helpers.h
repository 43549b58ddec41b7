// Window helpers of every subsystem: centring, the menu state, number fields of dialogs, the
// pictures of the bitmap module and the row heights of a grid.
#pragma once

#include <wx/bitmap.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <cstdint>

#include "platform/dc.h"

// The menu of the open property sheet (null when none); the sheet sets it.
extern wxMenuBar* gSheetMenu;

// Moves `window` (no sizing) so that it is centred over `reference`, or over the desktop when
// that is null; a negative left or top becomes 0.
void CenterWindow(wxWindow* reference, wxWindow* window);

// Applies a state table (gMenuState) to commands 3001-3025 of gMainMenu while gMainActive is
// set, else of gSheetMenu: 0 greyed and unchecked, 1 enabled and unchecked, 2 enabled and
// checked, other values leave the item alone. 3023 is never touched, nor 3006 in the main menu
// or 3008-3011 in the sheet menu.
void UpdateMenuState(const std::uint8_t* state);

// The number in a dialog field, read as "%g" (at most 255 characters): 1 and *value set, or 0
// and *value 0.0 when the field is empty, holds no number or does not exist.
int GetDlgItemNumber(wxWindow* dialog, int id, float* value);
// Writes the value into the field as "%g".
void SetDlgItemNumber(wxWindow* dialog, int id, float value);

// Picture `id` of the bitmap module; an invalid bitmap when it is missing.
wxBitmap LoadModuleBitmap(int id);
// Picture `id` of the bitmap module as pixels; false when it is missing.
bool LoadModulePicture(int id, DcBitmap& picture);
// Draws picture id (low 16 bits) of the bitmap module as DrawBitmap does; a missing picture
// draws nothing.
void DrawBitmapResource(Dc& dc, const RECT& rect, int id);

// Sets every row of the grid to the height of its tallest text.
void FitGridRowHeights(wxGrid* grid);
