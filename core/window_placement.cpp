// Where a window goes so that it stands centred over another.
#include "core/window_placement.h"

void CenteredPosition(const RECT& reference, const RECT& window, std::int32_t& left,
                      std::int32_t& top) {
    std::int32_t refWidth = reference.right - reference.left;
    std::int32_t refHeight = reference.bottom - reference.top;
    std::int32_t width = window.right - window.left;
    std::int32_t height = window.bottom - window.top;
    left = reference.left + (refWidth - width) / 2;
    top = reference.top + (refHeight - height) / 2;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
}
