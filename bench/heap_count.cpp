// The heap counter: the C allocation functions of the process replaced by ones that count the
// usable size of each block and call the C library's own.
#include "bench/heap_count.h"

#include <malloc.h>

namespace {

long long gHeld = 0;
long long gPeak = 0;

void Took(void* block) {
    if (!block) return;
    gHeld += static_cast<long long>(malloc_usable_size(block));
    if (gHeld > gPeak) gPeak = gHeld;
}

void Gave(void* block) {
    if (block) gHeld -= static_cast<long long>(malloc_usable_size(block));
}

}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);

void* malloc(size_t size) {
    void* block = __libc_malloc(size);
    Took(block);
    return block;
}

void* calloc(size_t count, size_t size) {
    void* block = __libc_calloc(count, size);
    Took(block);
    return block;
}

void* realloc(void* block, size_t size) {
    const long long before = block ? static_cast<long long>(malloc_usable_size(block)) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved || size == 0) gHeld -= before;
    Took(moved);
    return moved;
}

void free(void* block) {
    Gave(block);
    __libc_free(block);
}
}

long long HeapBytes() { return gHeld; }
long long HeapPeak() { return gPeak; }
void ResetHeapPeak() { gPeak = gHeld; }
