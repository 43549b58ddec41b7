// Units of measure read from the settings file, and the number formatting that goes with them.
#pragma once

#include <cstdint>

// One unit of measure.
struct UNIT {
    char name[20];          // shown with values (at most 19 bytes, CP1251)
    double factor;          // factor of the unit
    std::int32_t digits;    // digits after the decimal separator
    std::int32_t exponent;  // 1 exponent form, 0 fixed form
};

// Unit kinds of GetUnitFormat and FormatUnitValue; any other value means "other".
enum UnitKind : int {
    kUnitLength = 1,
    kUnitForce = 2,
    kUnitAngle = 3,
    kUnitSection = 4,
    kUnitSectionProperty = 5,
    kUnitMoment = 6,
    kUnitCoefficient = 7,
};

// The six units (length, force, angle, section, section property, moment), then the digit and
// exponent pairs of coefficients and of other values.
struct UNITS {
    UNIT unit[6];
    std::int32_t coefDigits;
    std::int32_t coefExponent;
    std::int32_t otherDigits;
    std::int32_t otherExponent;
};

extern UNITS gUnits;

// Fills gUnits from the settings file: [GENERAL] picks the entry of [LENGTH], [FORCE] or [ANGLE]
// and the digits and form of each kind.
void LoadUnits();

// The printf format of a kind: "%.<digits>lf", or "%.<digits>le" in exponent form (static buffer).
const char* GetUnitFormat(int kind);

// A value formatted for its kind with the decimal separator gDecimalSep, with a zero exponent and
// trailing zeros of the fraction dropped (one fraction digit kept); a value that would read back
// as 0 is written with "%lg" instead. Static buffer, overwritten by the next call.
const char* FormatUnitValue(double value, int kind);
