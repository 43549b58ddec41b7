// Where a window goes so that it stands centred over another.
#pragma once

#include <cstdint>

#include "platform/dc.h"

// Left and top that centre a window of `size` over `reference`: each halved difference is
// truncated toward zero and a negative left or top becomes 0.
void CenteredPosition(const RECT& reference, const RECT& window, std::int32_t& left,
                      std::int32_t& top);
