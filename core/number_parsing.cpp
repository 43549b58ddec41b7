// Numbers read from texts and shown in dialog fields: the field format and the strict parsers.
#include "core/number_parsing.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/packed.h"

int ParseDlgNumber(const char* text, float* value) {
    float v = 0.0f;
    // "inf", "nan" and values beyond the float range are no number a field can hold.
    // The value is often a field of a packed record: it is written as bytes.
    if (text && std::sscanf(text, "%g", &v) == 1 && std::isfinite(v)) {
        StorePacked(value, v);
        return 1;
    }
    StorePacked(value, 0.0f);
    return 0;
}

std::string FormatDlgNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

namespace {

const char* SkipSpaces(const char* text) {
    while (*text == ' ') ++text;
    return text;
}

// Base-10 integer that must fill the whole rest of the text.
long long ParseWhole(const char* text, std::uint8_t* error, bool allowMinus) {
    const char* start = SkipSpaces(text ? text : "");
    *error = 1;
    if (!allowMinus && *start == '-') return 0;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(start, &end, 10);
    if (*end != '\0' || errno == ERANGE) return 0;
    if (value == 0 && *start != '0') return 0;
    *error = 0;
    return value;
}

}  // namespace

double ParseDouble(const char* text, std::uint8_t* error) {
    const char* start = SkipSpaces(text ? text : "");
    *error = 0;
    if (*start == '\0') return 0.0;
    char* end = nullptr;
    double value = std::strtod(start, &end);
    if (*end != '\0' || !std::isfinite(value)) {
        *error = 1;
        return 0.0;
    }
    return value;
}

int ParseInt(const char* text, std::uint8_t* error) {
    long long value = ParseWhole(text, error, true);
    if (value < INT_MIN || value > INT_MAX) {
        *error = 1;
        return 0;
    }
    return static_cast<int>(value);
}

unsigned ParseUnsigned(const char* text, std::uint8_t* error) {
    long long value = ParseWhole(text, error, false);
    if (value < 0 || value > static_cast<long long>(UINT_MAX)) {
        *error = 1;
        return 0;
    }
    return static_cast<unsigned>(value);
}
