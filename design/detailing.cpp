// Detailing rules shared by the design engines: hook legs, bent-tie lengths, diameter picks, steel
// mass.
#include "design/detailing.h"

#include <algorithm>
#include <cmath>

#include "core/packed.h"
#include "core/rounding.h"
#include "design/des_input_build.h"
#include "records/input_records.h"

// Turns bar diameters into the quantities the design engines need: hook legs, developed tie
// lengths, listed diameters and masses. The functions keep no state except gSteelMassFactor, which
// BarMass multiplies by, so a change to it alters the masses worked out afterwards. The diameter
// picks from lists end in PickListDiameter, and both mass bookings take their amount from BarMass.
// List counts pass through ClampCount first, so a count outside 0 to 25 cannot carry a walk past
// the list.
float gSteelMassFactor = kSteelMassFactorValue;

namespace {

// A count read from a record is trusted only within the room of the list.
int ClampCount(int count) { return std::clamp(count, 0, kDiameterListSize); }

}  // namespace

// A limit belongs to the band above it: d = 28 with dw = 12 skips the first line and gives 105,
// while d = 25 with dw = 10 gives 75.
float PickDetailLength(float d, float dw) {
    const bool thick = dw >= 12.0f;
    if (d < 28.0f) return thick ? 90.0f : 75.0f;
    if (d < 36.0f) return thick ? 105.0f : 90.0f;
    return thick ? 120.0f : 105.0f;
}

float CalcStirrupLength(float a, float b, float c, float e, float& out, int type) {
    if (type == 1) {
        // The diagonal is rounded up to an even length so its half is a whole number: sides 200
        // and 300 give 360.6, then 362, and 181 goes into out.
        const float s = RoundToStep(std::sqrt(a * a + b * b), kRoundUp, 2.0f);
        out = s / 2.0f;
        return 2.0f * (s + c);
    }
    if (type == 2) {
        const float s = RoundToStep(std::sqrt(a * a + (b - e) * (b - e)), kRoundUp, 2.0f);
        out = s / 2.0f;
        return 2.0f * (2.0f * s + e + c);
    }
    return 2.0f * (a + b + c);
}

float CalcUBarLength(float a, float b, float c, float e, float& out, int type) {
    if (type == 1) {
        const float s = RoundToStep(std::sqrt(a * a + b * b / 4.0f), kRoundUp, 2.0f);
        out = s;
        return 2.0f * (s + c);
    }
    if (type == 2) {
        const float s = RoundToStep(std::sqrt(a * a + (b - e) * (b - e) / 4.0f), kRoundUp, 2.0f);
        out = s;
        return 2.0f * s + e + 2.0f * c;
    }
    return 2.0f * c + b;
}

int PickListDiameter(float& diameter, int count, const int16_t* list) {
    const int n = ClampCount(count);
    // Without this branch the last-entry read below would use index -1.
    if (n == 0) {
        diameter = LoadPacked(list);
        return 1;
    }
    for (int i = 0; i < n; ++i) {
        const int16_t listed = LoadPacked(list + i);
        if (static_cast<float>(listed) >= diameter) {
            diameter = listed;
            return 0;
        }
    }
    diameter = LoadPacked(list + n - 1);
    return n;
}

int PickBalkaDiameter(float& diameter, int mode, const BALKAARM& arm) {
    if (mode == 0) return PickListDiameter(diameter, arm.longDiamCount, arm.longDiam);
    return PickListDiameter(diameter, arm.transDiamCount, arm.transDiam);
}

int PickCatalogDiameter(float& diameter, int mode, const MATERIALS& materials) {
    const int notFound = mode == 0 ? 2 : 1;
    const int count = mode == 0 ? materials.countMain : materials.countTrans;
    // Tested here because PickListDiameter would replace the diameter with the first slot of an
    // empty list.
    if (ClampCount(count) == 0) return notFound;
    const int16_t* list = mode == 0 ? materials.diaMain : materials.diaTrans;
    return PickListDiameter(diameter, count, list) == 0 ? 0 : notFound;
}

void PickWeldDiameter(float d, float& transverse) {
    if (d > 2.0f && d <= 12.0f) transverse = 3.0f;
    if (d > 12.0f && d <= 16.0f) transverse = 4.0f;
    if (d > 16.0f && d <= 20.0f) transverse = 5.0f;
    if (d > 20.0f && d <= 22.0f) transverse = 6.0f;
    if (d > 22.0f && d <= 32.0f) transverse = 8.0f;
    if (d > 32.0f) transverse = 10.0f;
}

float BarMass(float d, float length, BarMassOrder order) {
    if (order == kSquareOverFour) return d * d / 4.0f * gSteelMassFactor * length;
    const float half = d / 2.0f;
    return half * gSteelMassFactor * half * length;
}

void AddBarMass(int count, const int16_t* diameters, float* masses, float d, float length) {
    // Only the match uses the truncated value; the mass is still taken from the full d.
    const int whole = static_cast<int>(d);
    const int n = ClampCount(count);
    for (int i = 0; i < n; ++i) {
        if (LoadPacked(diameters + i) == whole) {
            StorePacked(masses + i, LoadPacked(masses + i) + BarMass(d, length));
            return;
        }
    }
}

bool BookFloorMass(int16_t& count, int16_t* diameters, float* masses, float d, float length) {
    const int whole = static_cast<int>(d);
    if (whole <= 0) return false;
    const int n = ClampCount(count);
    int pos = 0;
    while (pos < n && LoadPacked(diameters + pos) < whole) ++pos;
    // A full list refuses only a new diameter; one it already holds is still booked.
    if (pos == n || LoadPacked(diameters + pos) != whole) {
        if (n == kDiameterListSize) return false;
        // Shifting starts at the end so no entry is overwritten before it is copied: 14 put into
        // 12, 16 moves 16 up one slot and takes index 1.
        for (int i = n; i > pos; --i) {
            StorePacked(diameters + i, LoadPacked(diameters + i - 1));
            StorePacked(masses + i, LoadPacked(masses + i - 1));
        }
        StorePacked(diameters + pos, static_cast<int16_t>(whole));
        StorePacked(masses + pos, 0.0f);
        count = static_cast<int16_t>(n + 1);
    }
    StorePacked(masses + pos, LoadPacked(masses + pos) + BarMass(d, length));
    return true;
}
