// Rebuilding and freeing the working element arrays of the input editors.
#include "input/working_arrays.h"

#include <algorithm>

#include "core/memory.h"
#include "input/generate.h"

namespace {

template <typename T>
void Rebuild(T*& array, int count, const INPUTBLOCK& input,
             void (*generate)(const INPUTBLOCK&, T*)) {
    if (count <= 0) return;
    gMemory.Free(array);
    // A damaged count never makes the array larger than the table it comes from.
    const int n = std::min(count, kMaxElements);
    array = static_cast<T*>(gMemory.AllocArray(static_cast<std::uint32_t>(n), sizeof(T)));
    generate(input, array);
}

template <typename T>
void Release(T*& array) {
    gMemory.Free(array);
    array = nullptr;
}

}  // namespace

void RegenerateWorkingArrays(const INPUTBLOCK& input) {
    if (input.head.nodeCount <= 0) return;
    Rebuild(gUzel, input.head.nodeCount, input, GenerateUzel);
    Rebuild(gBalka, input.beamGenCount, input, GenerateBalka);
    Rebuild(gKolon, input.head.columnCount, input, GenerateKolon);
    Rebuild(gStena, input.wallGenCount, input, GenerateStena);
    Rebuild(gPlita, input.slabGenCount, input, GeneratePlita);
    Rebuild(gDira, input.head.holeCount, input, GenerateDira);
}

void FreeWorkingArrays() {
    Release(gUzel);
    Release(gKolon);
    Release(gBalka);
    Release(gStena);
    Release(gPlita);
    Release(gDira);
}
