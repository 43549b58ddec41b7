// Bytes copied forward one at a time.
#pragma once

#include <cstddef>

// Copies n bytes forward, one at a time (overlapping copies repeat the leading bytes).
void CopyBytes(void* destination, const void* source, std::size_t n);
