// Plain colour and font records shared by the settings file, the choosers and the drawing code.
#pragma once

#include <cstdint>

// A colour as 0x00BBGGRR: red in the low byte, then green, then blue.
using COLORREF = std::uint32_t;

constexpr COLORREF MakeRgb(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}
constexpr unsigned RedOf(COLORREF c) { return c & 0xFFu; }
constexpr unsigned GreenOf(COLORREF c) { return (c >> 8) & 0xFFu; }
constexpr unsigned BlueOf(COLORREF c) { return (c >> 16) & 0xFFu; }

// A rectangle in device or logical units; right and bottom lie just outside it.
struct RECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

struct POINT {
    std::int32_t x;
    std::int32_t y;
};

// A font description: height and width in logical units (a negative height is the character
// height without the internal leading), escapement and orientation in tenths of a degree, weight
// 100..900 (400 normal, 700 bold), the byte flags, and the face name (CP1251, NUL-terminated).
struct LOGFONT {
    std::int32_t height;
    std::int32_t width;
    std::int32_t escapement;
    std::int32_t orientation;
    std::int32_t weight;
    std::uint8_t italic;
    std::uint8_t underline;
    std::uint8_t strikeOut;
    std::uint8_t charSet;
    std::uint8_t outPrecision;
    std::uint8_t clipPrecision;
    std::uint8_t quality;
    std::uint8_t pitchAndFamily;
    char faceName[32];
};
static_assert(sizeof(LOGFONT) == 60, "LOGFONT keeps its 60-byte layout");
