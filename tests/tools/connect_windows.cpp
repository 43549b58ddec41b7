// Every window test program starts with the links between the windows of the layers that the
// program makes at start-up (the sheets' recent projects and design command), as the program runs.
#include "app/ui/window_hooks.h"

namespace {

const bool kWindowsConnected = (ConnectWindows(), true);

}  // namespace
