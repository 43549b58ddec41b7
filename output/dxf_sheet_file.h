// The DXF file of a sheet of the open project: named and placed beside its results file.
#pragma once

// Opens the DXF file of sheet `sheet` beside the results file of the open project (gResultPath):
// the working drawings' or, with `productSet`, the product set's name; prologue for `format`.
// Returns 1; raises DxfOpenError when the file cannot be created (see OpenDxfFileAt).
int OpenDxfFile(int sheet, bool productSet, int format);
