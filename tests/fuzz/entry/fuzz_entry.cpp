// The libFuzzer entry of one fuzz target: the build names the target's body in ZEM_FUZZ_TARGET
// (FuzzProjectFile, FuzzResultsFile, FuzzSettingsFile, FuzzDesignRun or FuzzDrawingRoad). A broken promise ends
// the run as a crash, so that libFuzzer keeps the file that shows it.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzOutcome outcome = ZEM_FUZZ_TARGET(std::span<const std::uint8_t>(data, size));
    if (!outcome.fault.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", outcome.fault.c_str());
        std::abort();
    }
    return 0;
}
