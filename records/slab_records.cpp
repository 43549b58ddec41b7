// The floor's slab-design header record.
#include "records/slab_records.h"

PlateM* gPlateM = nullptr;
