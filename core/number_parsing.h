// Numbers read from texts and shown in dialog fields: the field format and the strict parsers.
#pragma once

#include <cstdint>
#include <string>

// The number of a dialog field as "%g" reads it: 1 and *value set, or 0 and *value 0.0 when the
// text is empty or holds no finite number.
int ParseDlgNumber(const char* text, float* value);
// A value as a dialog field shows it: "%g".
std::string FormatDlgNumber(float value);

// Strict parsers. Leading spaces are skipped; *error is 0 on success, 1 otherwise (result 0).
// ParseDouble: the rest must be one finite number; an empty or blank text is 0.0 without error.
double ParseDouble(const char* text, std::uint8_t* error);
// ParseInt: base 10, nothing may follow; an empty text is an error.
int ParseInt(const char* text, std::uint8_t* error);
// ParseUnsigned: as ParseInt, and a minus sign is an error too.
unsigned ParseUnsigned(const char* text, std::uint8_t* error);
