// Units of measure and their value formatting.
#include "core/units.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/program_path.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/profile.h"

// Reads the unit settings into gUnits and formats numbers by them. LoadUnits has to run first;
// until then gUnits is all zero, which means no decimals and fixed form. FormatUnitValue gets its
// printf format from GetUnitFormat, which looks up digits and form through Pair, and then trims
// the printed text. No unit factor is applied on the way, so values are printed in the scale they
// are passed in. The static buffers make the formatting unfit for concurrent calls.
UNITS gUnits;

namespace {

struct UnitKeys {
    const char* indexKey;  // [GENERAL] key of the entry
    const char* section;   // section of names and factors
    const char* pointKey;
    const char* expKey;
};

// The row order must match unit kinds 1 to 5: LoadUnits stores row k in unit[k], and Pair reads
// unit[kind - 1]. Length, section and section property choose separately from the same LENGTH
// list.
constexpr UnitKeys kUnitKeys[5] = {
    {"InputLength", "LENGTH", "LengthPoint", "LengthExp"},
    {"InputForce", "FORCE", "ForcePoint", "ForceExp"},
    {"InputAngle", "ANGLE", "AnglePoint", "AngleExp"},
    {"InputSection", "LENGTH", "SectionPoint", "SectionExp"},
    {"SecProp", "LENGTH", "SecPropPoint", "SecPropExp"},
};

// Entry `index` of a unit section: its name (cut to maxName bytes) and factor.
void ReadEntry(const char* section, int index, const char* path, std::string& name, double& factor,
               std::size_t maxName) {
    char key[32];
    // The stored index counts from 0 but the keys count from 1, so index 0 reads Name1 and
    // Factor1.
    std::snprintf(key, sizeof key, "Name%d", index + 1);
    name = ProfileGetString(section, key, "", path, maxName);
    std::snprintf(key, sizeof key, "Factor%d", index + 1);
    factor = ReadIniDouble(section, key, 1.0, path);
}

void SetName(UNIT& unit, const std::string& name) {
    // Clearing the whole field and copying at most 19 bytes keeps the name zero-terminated, since
    // strncpy adds no terminator when it cuts a long name.
    std::memset(unit.name, 0, sizeof unit.name);
    std::strncpy(unit.name, name.c_str(), sizeof unit.name - 1);
}

void Pair(int kind, std::int32_t& digits, std::int32_t& exponent) {
    switch (kind) {
        case kUnitLength:
        case kUnitForce:
        case kUnitAngle:
        case kUnitSection:
        case kUnitSectionProperty:
        case kUnitMoment:
            digits = gUnits.unit[kind - 1].digits;
            exponent = gUnits.unit[kind - 1].exponent;
            return;
        case kUnitCoefficient:
            digits = gUnits.coefDigits;
            exponent = gUnits.coefExponent;
            return;
        default:
            digits = gUnits.otherDigits;
            exponent = gUnits.otherExponent;
    }
}

}  // namespace

void LoadUnits() {
    std::string path = GetProgramPath(kSettingsFile);
    const char* ini = path.c_str();
    for (int k = 0; k < 5; ++k) {
        const UnitKeys& keys = kUnitKeys[k];
        UNIT& unit = gUnits.unit[k];
        int index = ProfileGetInt("GENERAL", keys.indexKey, 0, ini);
        std::string name;
        ReadEntry(keys.section, index, ini, name, unit.factor, 19);
        SetName(unit, name);
        unit.digits = ProfileGetInt("GENERAL", keys.pointKey, 3, ini);
        unit.exponent = ProfileGetInt("GENERAL", keys.expKey, 0, ini);
    }
    // The moment: a force entry times a length entry.
    UNIT& moment = gUnits.unit[5];
    std::string forceName, lengthName;
    double forceFactor = 1.0, lengthFactor = 1.0;
    ReadEntry("FORCE", ProfileGetInt("GENERAL", "MomentForce", 0, ini), ini, forceName, forceFactor,
              99);
    ReadEntry("LENGTH", ProfileGetInt("GENERAL", "MomentLength", 0, ini), ini, lengthName,
              lengthFactor, 99);
    moment.factor = forceFactor * lengthFactor;
    // Each part may be up to 99 bytes, and SetName cuts the joined text: two 12-byte names give 25
    // bytes, of which the first 19 stay.
    SetName(moment, forceName + "*" + lengthName);
    moment.digits = ProfileGetInt("GENERAL", "MomentPoint", 3, ini);
    moment.exponent = ProfileGetInt("GENERAL", "MomentExp", 0, ini);
    gUnits.coefDigits = ProfileGetInt("GENERAL", "CoefPoint", 3, ini);
    gUnits.coefExponent = ProfileGetInt("GENERAL", "CoefExp", 0, ini);
    gUnits.otherDigits = ProfileGetInt("GENERAL", "OtherPoint", 3, ini);
    gUnits.otherExponent = ProfileGetInt("GENERAL", "OtherExp", 0, ini);
}

const char* GetUnitFormat(int kind) {
    static char format[24];
    std::int32_t digits = 0, exponent = 0;
    Pair(kind, digits, exponent);
    if (digits < 0) digits = 0;  // a negative precision would mean "default" to printf
    if (digits > 60) digits = 60;
    // The doubled percent sign leaves one in the result, so 3 digits with exponent 0 give "%.3lf".
    // With digits held to 0-60 the format always fits its 24 bytes.
    std::snprintf(format, sizeof format, exponent ? "%%.%dle" : "%%.%dlf", digits);
    return format;
}

const char* FormatUnitValue(double value, int kind) {
    // Large enough for the longest fixed form: a sign, 309 integer digits, the point and 60
    // decimals make 371 characters.
    static char text[400];
    std::snprintf(text, sizeof text, GetUnitFormat(kind), value);
    std::string s = text;

    std::size_t sep = s.find('.');
    if (sep != std::string::npos) s[sep] = gDecimalSep;
    bool trimFraction = true;
    std::size_t e = s.find_first_of("eE");
    if (e != std::string::npos) {
        std::size_t digitsAt = e + 1;
        if (digitsAt < s.size() && (s[digitsAt] == '+' || s[digitsAt] == '-')) ++digitsAt;
        // The search starts after the exponent's sign, so "2.500e+00" counts as zero and goes on
        // as "2.500", while "2.500e+03" keeps its exponent and all its digits.
        bool allZero = s.find_first_not_of('0', digitsAt) == std::string::npos;
        if (allZero) {
            s.erase(e);  // a zero exponent goes entirely
        } else {
            trimFraction = false;  // a real exponent keeps the text as it is
        }
    }
    // Trimming needs a separator, because the trailing zeros of a whole number such as 100 carry
    // value. The loop stops one digit after the separator: 2.500 becomes 2.5 and 3.000 becomes
    // 3.0.
    if (trimFraction && sep != std::string::npos) {
        while (s.size() > sep + 2 && s.back() == '0') s.pop_back();
        if (s.size() == sep + 1) s.pop_back();  // a bare separator at the end
    }
    double back = 0;
    if (std::sscanf(s.c_str(), "%lg", &back) == 1 && back == 0 && value != 0) {
        std::snprintf(text, sizeof text, "%lg", value);
        return text;
    }
    std::snprintf(text, sizeof text, "%s", s.c_str());
    return text;
}
