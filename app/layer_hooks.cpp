// The links from lower layers up to the layers above them.
#include "app/layer_hooks.h"

#include "design/des_input_build.h"
#include "records/project_file.h"
#include "documents/tables/register_tables.h"

void ConnectLayers() {
    SetDesInputBuilder(&BuildDesInput);
    RegisterTableGenerators();
}
