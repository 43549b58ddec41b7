// The heap the process holds, counted at every malloc, calloc, realloc and free (operator new
// and delete go through them), and its peak since the last reset.
#pragma once

#include <cstddef>

// Bytes held now, and the most held since ResetHeapPeak.
long long HeapBytes();
long long HeapPeak();
// Starts a new peak from the bytes held now.
void ResetHeapPeak();
