// The DXF file of a sheet of the open project: named and placed beside its results file.
#pragma once

#include "graphics/dxf_file.h"

// The extents of a DXF sheet of `format` in its orientation: its border, from the device origin
// over the sheet's size, in the DXF coordinates of the page set up (gDraw.dxfTop, dxfSheetH).
DxfExtents DxfSheetExtents(int format, bool landscape);

// Opens the DXF file of sheet `sheet` beside the results file of the open project (gResultPath):
// the working drawings' or, with `productSet`, the product set's name; prologue for `format`
// with the sheet's extents in the shown orientation (gDoc.landscape).
// Returns 1; raises DxfOpenError when the file cannot be created (see OpenDxfFileAt).
int OpenDxfFile(int sheet, bool productSet, int format);
