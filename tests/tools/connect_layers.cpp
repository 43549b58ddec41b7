// Every test program starts with the links between the layers that the program makes at start-up
// (the project reader's design-input preparation and the like), as the program itself runs.
#include "app/layer_hooks.h"

namespace {

const bool kLayersConnected = (ConnectLayers(), true);

}  // namespace
