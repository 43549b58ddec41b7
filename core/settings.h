// Typed readers and writers of the settings file ZEMBRAL.INI beside the program.
#pragma once

#include "platform/dc.h"

// The settings file's name; its path is GetProgramPath of it.
constexpr const char* kSettingsFile = "ZEMBRAL.INI";

// Every helper takes the section, the key and the settings-file path last; read helpers take a
// default, returned when the key is missing ("NotFound") or no number can be read from it (an
// infinite or not-a-number reading counts as none).
void WriteIniInt(const char* section, const char* key, int value, const char* path);
void WriteIniLong(const char* section, const char* key, long value, const char* path);
// Six decimals with "." ("%lf").
void WriteIniDouble(const char* section, const char* key, double value, const char* path);
double ReadIniDouble(const char* section, const char* key, double def, const char* path);
long ReadIniLong(const char* section, const char* key, long def, const char* path);

// "red,green,blue"; the default unless three numbers are read, each taken modulo 256.
COLORREF ReadIniColor(const char* section, const char* key, COLORREF def, const char* path);
void WriteIniColor(const char* section, const char* key, COLORREF colour, const char* path);

// Thirteen numbers (height, width, escapement, orientation, weight, italic, underline, strike-out,
// character set, output precision, clip precision, quality, pitch and family), each followed by a
// comma, then the face name.
void WriteIniFont(const char* section, const char* key, const LOGFONT& font, const char* path);
// Reads that form (default "-15,0,0,0,400,0,0,0,204,3,2,1,34,Arial"); the whole rest after the
// thirteenth comma is the face (at most 31 bytes). Fields the text does not supply keep the values
// *font had.
void ReadIniFont(const char* section, const char* key, LOGFONT* font, const char* path);

// Reports the settings files that cannot be written: the first failed write to a file shows a
// box with its path; later failures of that file stay silent (the exit writes many keys) until a
// write to it succeeds again. Installed at start-up.
void ReportSettingsWrites();
