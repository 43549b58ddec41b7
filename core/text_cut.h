// A text copied into a fixed buffer, cut to the room there is.
#pragma once

#include <cstddef>

// Copies at most size - 1 bytes of text and a NUL into buffer.
void CopyCut(char* buffer, std::size_t size, const char* text);
