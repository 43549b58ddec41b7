// Detailing rules shared by the design engines: hook legs, bent-tie lengths, diameter picks, steel
// mass.
#pragma once

#include <cstdint>

struct BALKAARM;
struct MATERIALS;

// Room of an allowed-diameter list and of a mass row (one mass per listed diameter).
inline constexpr int kDiameterListSize = 25;

// Mass of steel in kilograms per millimetre of bar length and per mm² of (d/2)² (π × 7.85e-6).
inline constexpr float kSteelMassFactorValue = 2.46615e-05f;
// The factor the engines and the results loader use; set before any engine runs.
extern float gSteelMassFactor;

// Hook-leg length (mm) of a transverse bar on a longitudinal bar of diameter d; dw is the
// transverse diameter (12 mm and more takes the longer leg).
float PickDetailLength(float d, float dw);

// Length of a bent closed tie from the inner sides a and b, the hook leg c and the straight part e;
// type 0 rectangle, 1 diamond through the middle bars, 2 diamond with two straight parts.
// Types 1 and 2 write half the diagonal into `out`; type 0 leaves it untouched.
float CalcStirrupLength(float a, float b, float c, float e, float& out, int type);

// Length of an open U-shaped tie, same conventions; types 1 and 2 write the sloped leg into `out`.
float CalcUBarLength(float a, float b, float c, float e, float& out, int type);

// The lists and mass rows below may lie in packed records: their entries are read and written as
// bytes.

// Walks an ascending allowed-diameter list of `count` entries and raises `diameter` to the first
// entry not smaller than it: 0 when found. When none is large enough the diameter becomes the last
// entry and the result is the count; an empty list gives 1 with the diameter of the first slot.
int PickListDiameter(float& diameter, int count, const int16_t* list);

// The same walk over a beam's longitudinal (mode 0) or transverse (mode 1) list.
int PickBalkaDiameter(float& diameter, int mode, const BALKAARM& arm);

// The same walk over the floor's working-bar list (mode 0) or its transverse-class list (any other
// mode). None large enough: 2 for mode 0, 1 otherwise, with the largest diameter taken. An empty
// list leaves the diameter as it is and gives the same not-found code.
int PickCatalogDiameter(float& diameter, int mode, const MATERIALS& materials);

// Smallest transverse diameter that can be spot-welded to a longitudinal bar of diameter d; a d of
// 2 mm or less leaves `transverse` as it is.
void PickWeldDiameter(float d, float& transverse);

// Adds the mass of `length` millimetres of bars of diameter d to the mass-row entry of that
// diameter (d truncated to whole millimetres); a diameter the list does not hold adds nothing.
void AddBarMass(int count, const int16_t* diameters, float* masses, float d, float length);

// The two orders in which the engines multiply out a bar mass: (d/2) x f x (d/2) x L for the
// beams, the columns and the product lists, d x d / 4 x f x L for the slabs (f is
// gSteelMassFactor). For some diameters (25 mm among them) the two 32-bit results differ in the
// last bit; the results file holds the masses as each engine computes them, so each keeps its own
// order.
enum BarMassOrder { kHalfDiameterTwice, kSquareOverFour };

// Mass (kg) of `length` millimetres of bar of diameter d, multiplied out in `order`.
float BarMass(float d, float length, BarMassOrder order = kHalfDiameterTwice);

// Books `length` millimetres of bars of diameter d into a floor-total class slot: the slot keeps
// its own ascending list of whole-millimetre diameters, to which the diameter is added (with a
// zero mass beside it) when it is new. A full list books nothing and returns false.
bool BookFloorMass(int16_t& count, int16_t* diameters, float* masses, float d, float length);
