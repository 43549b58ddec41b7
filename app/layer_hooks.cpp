// The links from lower layers up to the layers above them.
#include "app/layer_hooks.h"

#include "design/des_input_build.h"
#include "documents/columns/column_document.h"
#include "documents/plans/plan_layers.h"
#include "records/project_file.h"

void ConnectLayers() { SetDesInputBuilder(&BuildDesInput); }

void RegisterDocumentGenerators() {
    RegisterPlanLayers();
    RegisterColumnSheets();
}
