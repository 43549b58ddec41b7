// The drawings of every kind of cage and mesh on a product sheet, each with the seven arguments
// of a product drawing (device, specification box, drawing box, first-row offset, running row
// count, row unit, record), and the specification rows each kind writes.
#pragma once

#include <vector>

#include "documents/products/product_kit.h"
#include "records/product_records.h"

// Meshes of kinds 0 to 3.
void DrawSetkaKind0(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                    float rowUnit, Net net);
void DrawSetkaKind1(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                    float rowUnit, Net net);
void DrawSetkaKind2(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                    float rowUnit, Net net);
void DrawSetkaKind3(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                    float rowUnit, Net net);
// The specification rows of a mesh of kind 0 to 3.
ProductSpec SetkaSpec(const Net& net);

// Flat span cage of a beam (kind 0, types 0 and 1).
void DrawKarkasKind0(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                     float rowUnit, Kar kar);
ProductSpec KarkasKind0Spec(const Kar& kar);
// Flat cage of a kind-0 beam's end support with bent cross bars (type 0, kind 1).
void DrawKarkasKind1(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                     float rowUnit, Kar kar);
ProductSpec KarkasKind1Spec(const Kar& kar);
// Support cages at a wall support of a kind-0 beam (type 0, kinds 2 and 3; kind 3 mirrored).
void DrawKarkasKind2(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                     float rowUnit, Kar kar);
void DrawKarkasKind3(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                     float rowUnit, Kar kar);
ProductSpec KarkasSupportSpec(const Kar& kar);
// Flat span cage of a kind-1 beam with hooked or bent-down longitudinal bars (type 1, kind 1).
void DrawKarkasKind1Type1(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                          float rowUnit, Kar kar);
ProductSpec KarkasKind1Type1Spec(const Kar& kar);
// Support cage at a wall support of a kind-1 beam (type 1, kind 2).
void DrawKarkasKind2Type1(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                          float rowUnit, Kar kar);
ProductSpec KarkasKind2Type1Spec(const Kar& kar);
// Flat cage of a rectangular column (type 2, kind 4).
void DrawKarkasKolonFlat(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                         float rowUnit, Kar kar);
ProductSpec KarkasKolonFlatSpec(const Kar& kar);
// Spatial cage of a round column (type 2, kind 5).
void DrawKarkasKolonSpatial(Dc* dc, RECT specBox, RECT box, int firstRowOffset, int* rowCount,
                            float rowUnit, Kar kar);
ProductSpec KarkasKolonSpatialSpec(const Kar& kar);
// The position (1 or 2) of each longitudinal bar of a column flat cage from the left, for b1
// bars of position 1 and b2 of position 2.
std::vector<int> ColumnBarPositions(int b1, int b2);
// The hook allowance of a smooth bar: 7.5 diameters rounded to the nearest 5 mm; 0 unhooked.
float HookAllowance(float diameter, bool hooked);

// The drawing of a cage of (type, kind), or null when no drawing shows such a cage.
KarkasDrawing KarkasDrawingOf(int type, int kind);
// The drawing of a mesh of the kind, or null.
SetkaDrawing SetkaDrawingOf(int kind);
// The specification rows the cage's drawing writes; no rows when no drawing shows it.
ProductSpec KarkasSpec(const Kar& kar);
// The name of a cage in its specification row and on its sheet: "Каркас плоский КР%hd", or for
// the spatial cage of a round column "Каркас пространственный КР%hd".
std::string KarkasName(const Kar& kar);
