// Typed access to the settings file over the profile reader and writer.
#include "core/settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "core/message_boxes.h"
#include "platform/profile.h"
#include "platform/string_table.h"

namespace {

// Typed values pass to and from the settings file as text: each writer formats its value into a
// local buffer and hands it to Write, while the number and colour readers get the text through
// Fetch, parse it and fall back to the caller's default. The font reader brings its own default
// text instead. Failed writes reach the user only through the observer of ReportSettingsWrites, so
// that must be installed before them.
constexpr const char* kNotFound = "NotFound";

// The value as text, or nullopt-like empty flag when the key is missing.
bool Fetch(const char* section, const char* key, const char* path, std::string& value) {
    // The marker is passed as the default, so a missing key comes back as kNotFound; a key that
    // stores this very text also counts as missing.
    value = ProfileGetString(section, key, kNotFound, path, 255);
    return value != kNotFound;
}

void Write(const char* section, const char* key, const char* text, const char* path) {
    ProfileWriteString(section, key, text, path);  // a failure is reported by ReportSettingsWrites
}

constexpr int kStrSettingsNotWritten = 91093;

}  // namespace

void WriteIniInt(const char* section, const char* key, int value, const char* path) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    Write(section, key, text, path);
}

void WriteIniLong(const char* section, const char* key, long value, const char* path) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    Write(section, key, text, path);
}

void WriteIniDouble(const char* section, const char* key, double value, const char* path) {
    // "%lf" writes every integer digit: the largest double takes 309 digits, and with sign, point
    // and six decimals 317 characters.
    char text[400];
    std::snprintf(text, sizeof text, "%lf", value);
    Write(section, key, text, path);
}

double ReadIniDouble(const char* section, const char* key, double def, const char* path) {
    std::string text;
    double value = 0;
    // "inf", "nan" and overflowing values are no number a setting can hold.
    if (!Fetch(section, key, path, text) || std::sscanf(text.c_str(), "%lg", &value) != 1 ||
        !std::isfinite(value)) {
        return def;
    }
    return value;
}

long ReadIniLong(const char* section, const char* key, long def, const char* path) {
    std::string text;
    long value = 0;
    // Only a leading number is needed: "12.7" and "12 mm" both read as 12, while an empty text
    // gives the default.
    if (!Fetch(section, key, path, text) || std::sscanf(text.c_str(), "%ld", &value) != 1) {
        return def;
    }
    return value;
}

COLORREF ReadIniColor(const char* section, const char* key, COLORREF def, const char* path) {
    std::string text;
    int r = 0, g = 0, b = 0;
    if (!Fetch(section, key, path, text) ||
        std::sscanf(text.c_str(), "%d,%d,%d", &r, &g, &b) != 3) {
        return def;
    }
    // The mask keeps the low byte: 300 becomes 44 and -1 becomes 255.
    return MakeColor(r & 0xFF, g & 0xFF, b & 0xFF);
}

void WriteIniColor(const char* section, const char* key, COLORREF colour, const char* path) {
    char text[40];
    std::snprintf(text, sizeof text, "%d,%d,%d", ColorRed(colour), ColorGreen(colour),
                  ColorBlue(colour));
    Write(section, key, text, path);
}

void WriteIniFont(const char* section, const char* key, const LOGFONT& font, const char* path) {
    // The extra zero byte ends the copy even when the face fills its whole array without a NUL, so
    // "%s" stops inside it.
    char face[sizeof font.lfFaceName + 1] = {};
    std::memcpy(face, font.lfFaceName, sizeof font.lfFaceName);
    char text[256];
    std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%s",
                  static_cast<long>(font.lfHeight), static_cast<long>(font.lfWidth),
                  static_cast<long>(font.lfEscapement), static_cast<long>(font.lfOrientation),
                  static_cast<long>(font.lfWeight), static_cast<long>(font.lfItalic),
                  static_cast<long>(font.lfUnderline), static_cast<long>(font.lfStrikeOut),
                  static_cast<long>(font.lfCharSet), static_cast<long>(font.lfOutPrecision),
                  static_cast<long>(font.lfClipPrecision), static_cast<long>(font.lfQuality),
                  static_cast<long>(font.lfPitchAndFamily), face);
    Write(section, key, text, path);
}

void ReadIniFont(const char* section, const char* key, LOGFONT* font, const char* path) {
    // A missing key yields the default text, which goes through the same parsing and so sets all
    // the fields.
    std::string text =
        ProfileGetString(section, key, "-15,0,0,0,400,0,0,0,204,3,2,1,34,Arial", path, 255);
    // The two tables follow the order in which WriteIniFont writes the numbers: fields 0 to 4 are
    // 32-bit, 5 to 12 single bytes. Changing the order here alone would misread stored fonts.
    std::int32_t* longs[5] = {&font->lfHeight, &font->lfWidth, &font->lfEscapement,
                              &font->lfOrientation, &font->lfWeight};
    std::uint8_t* bytes[8] = {&font->lfItalic,  &font->lfUnderline,     &font->lfStrikeOut,
                              &font->lfCharSet, &font->lfOutPrecision,  &font->lfClipPrecision,
                              &font->lfQuality, &font->lfPitchAndFamily};
    const char* p = text.c_str();
    // Each field is a number followed by a comma; reading stops at the first that is not.
    for (int field = 0; field < 13; ++field) {
        char* end = nullptr;
        long value = std::strtol(p, &end, 10);
        // No digits were found: "-15,,0" sets the height to -15 and leaves the width and all later
        // numbers as they were.
        if (end == p) break;
        if (field < 5) {
            *longs[field] = static_cast<std::int32_t>(value);
        } else {
            *bytes[field - 5] = static_cast<std::uint8_t>(value);
        }
        // The number is stored before this test, so "-15.5,0" still sets the height to -15 and
        // then stops.
        if (*end != ',') break;
        p = end + 1;
    }
    // The face is whatever follows the thirteenth comma, whether or not the numbers before it
    // could be read; a text with fewer commas leaves the face as it was.
    const char* face = text.c_str();
    // The step past a comma follows its count, so the loop ends just after the thirteenth; further
    // commas belong to the face name.
    for (int commas = 0; commas < 13; ++face) {
        if (*face == '\0') return;
        if (*face == ',') ++commas;
    }
    std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
    // Copying one byte less than the array keeps its last byte zero.
    std::strncpy(font->lfFaceName, face, sizeof font->lfFaceName - 1);
}

void ReportSettingsWrites() {
    SetProfileWriteObserver(
        [failing = std::set<std::string>()](std::string_view path, bool written) mutable {
            const std::string file(path);
            if (written) {
                // A successful write forgets the file, so its next failure shows a box again.
                failing.erase(file);
                return;
            }
            // The file is entered before the box appears; an insert that finds it already there
            // means the failure has been reported.
            if (!failing.insert(file).second) return;
            MsgBoxNoOwner("%s", FillPathMessage(Str(kStrSettingsNotWritten), {file}).c_str());
        });
}
