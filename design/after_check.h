// After-design check of a floor: beam top covers against the slab top runs, slab bar fit.
#pragma once

#include <cstdint>

#include "records/input_records.h"
#include "records/slab_records.h"

// Checks the designed floor: the top cover of every first beam record of each listed number
// against its support cages and the slab top run laid along it (10048 in report mode; fix mode
// raises the record's cover 2 in gBalkaArm instead), then in report mode the bar fit of every
// designed slab (10049). `runs` holds `runCount` top runs. Beam results are read through
// LoadBalkaResults. Returns the number of messages raised (0 in fix mode); the engine message
// list is emptied on entry.
int16_t CheckAfterDesign(const UZEL* nodes, const BALKA* beams, const PLITA* slabs,
                         const PLATERES* slabResults, const PltV* runs, int32_t runCount,
                         const int16_t* numbers, int32_t numberCount, int16_t fix);
