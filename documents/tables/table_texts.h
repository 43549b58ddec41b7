// What the tables and lists share: formatted texts, record fields as texts, millimetres on the
// sheet and the title-block fields they fill.
#pragma once

#include <cstddef>
#include <string>

// printf into a string (texts up to 255 bytes).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A fixed-width record text, not always terminated.
std::string Field(const char* text, std::size_t room);
// Millimetres on the sheet in device units, truncated.

// The main title block (form 3): designation line, the three name lines, stage, sheet, sheets.
void FillShtamp3(const char* project, const char* title1, const char* title2, const char* title3,
                 const char* stage, const char* sheet, const char* sheets);
// The product-set title block (form 4): designation, the three name lines, the small cell, sheet
// and sheets.
void FillShtamp4(const char* code, const char* title1, const char* title2, const char* title3,
                 const char* text69, const char* sheet, const char* sheets);
// The title block of later sheets (form 6).
void FillShtamp6(const char* title, const char* title2, const char* sheet);
