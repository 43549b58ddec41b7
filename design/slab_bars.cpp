// Slab bar selection: working bars for a strip, widening a kept choice, distribution bars.
#include "design/slab_bars.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "core/rounding.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "records/slab_records.h"

namespace {

// Bars a strip of `width` holds at `spacing`, and the area each of them has to carry.
struct StripLoad {
    int bars;
    float perBar;
};

StripLoad LoadStrip(float width, float area, float spacing) {
    int bars = static_cast<int>(width / spacing + 1.0f);
    if (bars < 1) bars = 1;
    return {bars, 0.001f * width * area / static_cast<float>(bars)};
}

// Spacings above 200 mm use the plain test, closer ones allow a tiny shortfall.
bool CarriesUpper(const StripLoad& load, float barArea) { return load.perBar <= barArea; }
bool CarriesLower(const StripLoad& load, float barArea) { return load.perBar - barArea < 0.0001f; }

// The best choice found so far: the one with the least steel, the wider spacing on a tie.
struct KeptChoice {
    bool kept = false;
    float steel = 0.0f;

    bool Offer(const StripLoad& load, float barArea) {
        const float steel1 = static_cast<float>(load.bars) * barArea;
        if (kept && !(steel1 < steel)) return false;
        kept = true;
        steel = steel1;
        return true;
    }
};

float NextWiderSpacing(float s) { return s >= 150.0f ? s + 50.0f : s + 25.0f; }

}  // namespace

SlabBarList WorkingBarList() {
    return {gMaterials.countMain, gMaterials.diaMain, gMaterials.areaMain};
}

float PlitaMaxSpacing(float h) {
    if (h <= 150.0f) return 200.0f;
    float s = 1.5f * h;
    s = RoundToStep(s, kRoundDown, 50.0f);
    return s > 400.0f ? 400.0f : s;
}

int PickPlitaBars(float width, float area, float& spacing, float& diameter) {
    return PickPlitaBars(WorkingBarList(), width, area, spacing, diameter);
}

int PickPlitaBars(const SlabBarList& list, float width, float area, float& spacing,
                  float& diameter) {
    const int count = list.count < 0 ? 0 : (list.count > 25 ? 25 : list.count);
    float s = spacing;
    int last = 0;
    int chosen = 0;
    StripLoad load{1, 0.0f};
    KeptChoice kept;

    // The search steps: 2-4 the upper range (spacings above 200 mm), 5-7 the lower range, 8 the
    // end after the catalogue ran out with a diameter in hand.
    int step = s > 200.0f ? 2 : 5;
    for (;;) {
        switch (step) {
            case 2:
                load = LoadStrip(width, area, s);
                step = 8;
                for (int i = 0; i < count; ++i) {
                    last = i;
                    if (CarriesUpper(load, list.areas[i])) {
                        chosen = i;
                        step = 3;
                        break;
                    }
                    if (diameter < 0.001f) {
                        step = 4;
                        break;
                    }
                }
                break;
            case 3:
                if (kept.Offer(load, list.areas[chosen])) {
                    diameter = list.diameters[chosen];
                    spacing = s;
                }
                if (s > 200.0f) {
                    s -= 50.0f;
                    step = 2;
                    break;
                }
                return last + 1;
            case 4:
                // No diameter yet: the smallest bar is tried again at the closer spacing.
                if (s > 200.0f) {
                    s -= 50.0f;
                    step = 2;
                } else {
                    step = 5;
                }
                break;
            case 5:
                load = LoadStrip(width, area, s);
                step = 7;
                for (int i = 0; i < count; ++i) {
                    last = i;
                    if (CarriesLower(load, list.areas[i])) {
                        chosen = i;
                        step = 6;
                        break;
                    }
                }
                break;
            case 6:
                if (kept.Offer(load, list.areas[chosen])) {
                    diameter = list.diameters[chosen];
                    spacing = s;
                }
                if (s > 150.0f) {
                    s -= 50.0f;
                } else if (s > 100.0f) {
                    s -= 25.0f;
                } else {
                    return 0;
                }
                step = 5;
                break;
            case 7:
                if (diameter >= 0.001f) {
                    step = 8;
                    break;
                }
                if (s > 150.0f) {
                    s -= 50.0f;
                } else if (s > 100.0f) {
                    s -= 25.0f;
                } else {
                    spacing = s;
                    return last + 1;
                }
                step = 5;
                break;
            default:
                return diameter > 0.0001f ? 0 : last + 1;
        }
    }
}

int AdjustPlitaBarSpacing(float width, float area, float maxSpacing, float& spacing,
                          float& diameter) {
    return AdjustPlitaBarSpacing(WorkingBarList(), width, area, maxSpacing, spacing, diameter);
}

int AdjustPlitaBarSpacing(const SlabBarList& list, float width, float area, float maxSpacing,
                          float& spacing, float& diameter) {
    const int count = list.count < 0 ? 0 : (list.count > 25 ? 25 : list.count);
    // Already at the maximum: a fresh choice from the maximum spacing.
    if (spacing >= maxSpacing) {
        float s = maxSpacing;
        float d = 0.0f;
        const int result = PickPlitaBars(list, width, area, s, d);
        if (d < 0.0001f && result >= 1 && result <= count) d = list.diameters[result - 1];
        diameter = d;
        spacing = s;
        return result;
    }

    // Keep the diameter and look for the widest spacing with the fewest bars that still carries.
    int index = -1;
    for (int i = 0; i < count; ++i) {
        const float diff = static_cast<float>(list.diameters[i]) - diameter;
        if (diff < 0.0001f && diff > -0.0001f) {
            index = i;
            break;
        }
    }
    float best = 0.0f;
    int bestBars = 0;
    if (index >= 0) {
        for (float s = NextWiderSpacing(spacing); s < maxSpacing + 0.0001f;
             s = NextWiderSpacing(s)) {
            const StripLoad load = LoadStrip(width, area, s);
            if (!CarriesUpper(load, list.areas[index])) continue;
            if (best == 0.0f || load.bars <= bestBars) {
                best = s;
                bestBars = load.bars;
            }
        }
    }
    if (best == 0.0f) {
        spacing = 0.0f;
        diameter = 0.0f;
        return 0;
    }
    spacing = best;
    return 0;
}

namespace {

constexpr int kDistRows[13] = {3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20, 22, 25};
constexpr int kDistColumns[8] = {100, 125, 150, 200, 250, 300, 350, 400};

struct DistPair {
    std::int16_t diameter;
    std::int16_t spacing;
};

// Distribution bars by working diameter (rows) and working spacing (columns).
constexpr DistPair kDistTable[13][8] = {
    {{3, 400}, {3, 400}, {3, 400}, {3, 400}, {3, 400}, {3, 400}, {3, 400}, {3, 400}},
    {{3, 400}, {3, 400}, {3, 400}, {3, 400}, {3, 400}, {3, 400}, {3, 400}, {3, 400}},
    {{3, 350}, {3, 350}, {3, 350}, {3, 350}, {3, 400}, {3, 400}, {3, 400}, {3, 400}},
    {{4, 350}, {4, 350}, {3, 350}, {3, 350}, {3, 400}, {3, 400}, {3, 400}, {3, 400}},
    {{5, 350}, {5, 350}, {4, 350}, {4, 350}, {3, 350}, {3, 400}, {3, 400}, {3, 400}},
    {{6, 350}, {6, 350}, {5, 350}, {5, 350}, {5, 350}, {5, 350}, {5, 350}, {5, 350}},
    {{6, 250}, {6, 300}, {6, 350}, {6, 350}, {6, 350}, {6, 350}, {6, 350}, {6, 350}},
    {{8, 300}, {8, 350}, {8, 350}, {6, 300}, {6, 350}, {6, 350}, {6, 350}, {6, 350}},
    {{8, 250}, {8, 300}, {8, 350}, {8, 350}, {8, 350}, {8, 350}, {8, 350}, {8, 350}},
    {{10, 300}, {10, 350}, {10, 350}, {8, 350}, {8, 350}, {8, 350}, {8, 350}, {8, 350}},
    {{10, 200}, {10, 250}, {10, 300}, {10, 350}, {10, 350}, {10, 350}, {10, 350}, {10, 350}},
    {{12, 250}, {12, 300}, {10, 300}, {10, 350}, {10, 350}, {10, 350}, {10, 350}, {10, 350}},
    {{14, 300}, {10, 200}, {8, 150}, {8, 200}, {8, 250}, {8, 300}, {8, 300}, {8, 300}},
};

}  // namespace

void DistributionTableEntry(float diameter, float spacing, float& distDiameter,
                            float& distSpacing) {
    const int d = static_cast<int>(diameter);
    const int s = static_cast<int>(spacing);
    int row = 12;  // a diameter missing from the rows takes the last row
    for (int i = 0; i < 13; ++i) {
        if (kDistRows[i] == d) {
            row = i;
            break;
        }
    }
    // A spacing between the columns takes the widest column not above it (the closest one
    // below 100 mm takes the first column).
    int column = 0;
    for (int j = 0; j < 8; ++j) {
        if (kDistColumns[j] <= s) column = j;
    }
    distDiameter = kDistTable[row][column].diameter;
    distSpacing = kDistTable[row][column].spacing;
}

int PickDistributionBars(float diameter, float spacing, float& distDiameter, float& distSpacing,
                         std::int16_t& secondClass) {
    DistributionTableEntry(diameter, spacing, distDiameter, distSpacing);
    if (PickCatalogDiameter(distDiameter, 1, gMaterials) != 0) return 2;
    secondClass = 1;
    return 0;
}

// The bar choice over items sorted by decreasing requirement: the first item and every item 20 %
// below the reference get a choice of their own, the others share the reference's bars.
void ChooseBarsInOrder(const std::vector<BarChoiceItem>& items, std::vector<BarChoice>& out,
                       const std::function<void(int item, float diameter)>& noteLargest) {
    const SlabBarList list = WorkingBarList();
    out.assign(items.size(), BarChoice{});
    bool forced = false;
    float refKey = 0.0f;
    float refS = 0.0f;
    float refD = 0.0f;

    // A fresh choice from `start`; nothing fitting takes the largest catalogue diameter.
    auto fresh = [&](int item, float start) {
        float s = start;
        float d = 0.0f;
        const int result = PickPlitaBars(list, items[item].strip, items[item].key, s, d);
        const bool largest = result != 0 && d < 0.001f;
        if (largest) {
            d = (result >= 1 && result <= list.count) ? list.diameters[result - 1] : 0.0f;
            noteLargest(item, d);
        }
        out[item].diameter = d;
        out[item].spacing = s >= 0.001f ? s : items[item].maxSpacing;
        return largest;
    };

    for (size_t i = 0; i < items.size(); ++i) {
        const BarChoiceItem& it = items[i];
        const int item = static_cast<int>(i);
        if (i == 0 || forced) {
            forced = fresh(item, i == 0 ? it.maxSpacing : refS);
        } else if (refKey - it.key >= 0.2f * refKey) {
            float s = refS;
            float d = refD;
            const int result = AdjustPlitaBarSpacing(list, it.strip, it.key, it.maxSpacing, s, d);
            if (list.count > 0 && result == list.count) noteLargest(item, d);
            if (s > 0.001f) {
                out[i].spacing = s;
                out[i].diameter = d;
                forced = false;
            } else {
                forced = fresh(item, it.maxSpacing);
            }
        } else {
            // Within 20 % of the reference: its bars, and the reference stays.
            out[i].spacing = refS;
            out[i].diameter = refD;
            continue;
        }
        refKey = it.key;
        refS = out[i].spacing;
        refD = out[i].diameter;
    }
}

bool IsPlainBarClass(const char* steelClass) {
    return std::strcmp(steelClass, "A-I") == 0 || std::strcmp(steelClass, "Bp-I") == 0;
}

void AddSlabMass(PlateM& plateM, bool secondList, float d, float length) {
    if (secondList) {
        AddBarMass(gMaterials.countTrans, gMaterials.diaTrans, plateM.massSecond, d, length);
    } else {
        AddBarMass(gMaterials.countMain, gMaterials.diaMain, plateM.massMain, d, length);
    }
}

float MeshEndProjection(float d1, float d2) {
    return RoundToStep(std::max({20.0f, d1 + d2 / 2.0f, d2 + d1 / 2.0f}), kRoundUp, 5.0f);
}

float ProjectionOrMinimum(float value, float least) {
    return value < least ? least : RoundToStep(value, kRoundNearest, 5.0f);
}
