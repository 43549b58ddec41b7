// Formatted texts and title-block fields of the tables and lists.
#include "documents/tables/table_texts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/title_texts.h"
#include "graphics/draw_state.h"

namespace {

// Turns values and fixed-width record fields into strings and fills the shared title block records
// gShtamp3, gShtamp4 and gShtamp6. Each text goes through a copy that cuts it to the field's size
// less one and terminates it, so a long title is shortened. Filling a record draws nothing; its
// previous texts are overwritten.
template <std::size_t N>
void Put(char (&field)[N], const char* text) {
    const std::size_t n = strnlen(text, N - 1);
    std::memcpy(field, text, n);
    field[n] = '\0';
}

}  // namespace

std::string Format(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    // Output beyond 255 bytes is cut, and the buffer is still terminated.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string Field(const char* text, std::size_t room) {
    // Stops at the terminator or after `room` bytes, whichever comes first, so a completely filled
    // field is read whole.
    return std::string(text, strnlen(text, room));
}

void FillShtamp3(const char* project, const char* title1, const char* title2, const char* title3,
                 const char* stage, const char* sheet, const char* sheets) {
    Put(gShtamp3.Text56, project);
    Put(gShtamp3.Text63, title1);
    Put(gShtamp3.Text64, title2);
    Put(gShtamp3.Text65, title3);
    Put(gShtamp3.Text69, stage);
    Put(gShtamp3.Text70, sheet);
    Put(gShtamp3.Text71, sheets);
}

void FillShtamp4(const char* code, const char* title1, const char* title2, const char* title3,
                 const char* text69, const char* sheet, const char* sheets) {
    Put(gShtamp4.Text56, code);
    Put(gShtamp4.Text60, title1);
    Put(gShtamp4.Text61, title2);
    Put(gShtamp4.Text62, title3);
    Put(gShtamp4.Text69, text69);
    Put(gShtamp4.Text73, sheet);
    Put(gShtamp4.Text75, sheets);
}

void FillShtamp6(const char* title, const char* title2, const char* sheet) {
    Put(gShtamp6.Text20, title);
    Put(gShtamp6.Text21, title2);
    Put(gShtamp6.Text23, sheet);
}
