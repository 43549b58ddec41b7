// Slab bar selection: working bars for a strip, widening a kept choice, distribution bars.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A catalogue list of bar diameters (mm, ascending) with their areas (cm2) at the same positions.
struct SlabBarList {
    int count;
    const std::int16_t* diameters;
    const float* areas;
};

// The working-steel list of the floor's materials.
SlabBarList WorkingBarList();

// Finds the cheapest bar and spacing that carry `area` (cm2/m) over a strip `width` mm wide.
// On entry `spacing` is the widest spacing to try and `diameter` 0 or a known diameter; the result
// is the 1-based list position described by the selection rules (the list count when nothing fits).
int PickPlitaBars(float width, float area, float& spacing, float& diameter);
int PickPlitaBars(const SlabBarList& list, float width, float area, float& spacing,
                  float& diameter);

// Keeps a diameter chosen for a more heavily loaded slab and widens its spacing up to `maxSpacing`;
// runs a fresh choice when the spacing already is the maximum. Both outputs 0: nothing kept.
int AdjustPlitaBarSpacing(float width, float area, float maxSpacing, float& spacing,
                          float& diameter);
int AdjustPlitaBarSpacing(const SlabBarList& list, float width, float area, float maxSpacing,
                          float& spacing, float& diameter);

// The distribution bars of a mesh for working bars of `diameter` at `spacing`, before they are
// matched to a catalogue.
void DistributionTableEntry(float diameter, float spacing, float& distDiameter, float& distSpacing);

// Distribution bars from the fixed table, matched to the second-class list: 0 found (the flag is
// set to 1), 2 when the largest second-class diameter had to be taken (the flag is unchanged).
int PickDistributionBars(float diameter, float spacing, float& distDiameter, float& distSpacing,
                         std::int16_t& secondClass);

// PickDistributionBars for a panel or a run (a record with d1, s1, d2, s2 and secondClass): the
// fields of the packed record are handed on as aligned copies and written back.
template <class Record>
int PickRecordDistributionBars(Record& r) {
    float d2 = r.d2;
    float s2 = r.s2;
    std::int16_t secondClass = r.secondClass;
    const int result = PickDistributionBars(r.d1, r.s1, d2, s2, secondClass);
    r.d2 = d2;
    r.s2 = s2;
    r.secondClass = secondClass;
    return result;
}

// Largest bar spacing of a slab of thickness h (mm): 200 up to 150 mm, else 1.5 h down to 50, at
// most 400.
float PlitaMaxSpacing(float h);

// A slab panel or support run in the bar choice: strip width (mm), requirement (cm2/m) and the
// largest spacing allowed (mm).
struct BarChoiceItem {
    float strip;
    float key;
    float maxSpacing;
};

struct BarChoice {
    float diameter = 0.0f;
    float spacing = 0.0f;
};

// The bar choice over items sorted by decreasing requirement: the first item, the item after a
// choice that had to take the largest diameter and every item 20 % or more below the reference
// get a choice of their own; the others share the reference's bars. `noteLargest` is called with
// the item and the diameter whenever the largest catalogue diameter had to be taken.
void ChooseBarsInOrder(const std::vector<BarChoiceItem>& items, std::vector<BarChoice>& out,
                       const std::function<void(int item, float diameter)>& noteLargest);

struct PlateM;

// Plain round bars ("A-I", "Bp-I") anchor with the larger factors.
bool IsPlainBarClass(const char* steelClass);

// Adds `length` mm of bars of diameter d to the slab steel of the floor: the second-class
// masses when `secondList`, else the working-steel masses.
void AddSlabMass(PlateM& plateM, bool secondList, float d, float length);

// Minimum end projection of mesh bars: 20 mm and each diameter plus half the other, up to 5 mm.
float MeshEndProjection(float d1, float d2);

// An end projection below the minimum takes the minimum, otherwise it is rounded to 5 mm.
float ProjectionOrMinimum(float value, float least);
