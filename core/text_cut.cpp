// A text copied into a fixed buffer, cut to the room there is.
#include "core/text_cut.h"

#include <cstring>

void CopyCut(char* buffer, std::size_t size, const char* text) {
    std::size_t n = std::strlen(text);
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}
