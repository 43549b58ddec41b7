// Bytes copied forward one at a time.
#include "core/byte_copy.h"

void CopyBytes(void* destination, const void* source, std::size_t n) {
    auto* d = static_cast<unsigned char*>(destination);
    const auto* s = static_cast<const unsigned char*>(source);
    for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
}
