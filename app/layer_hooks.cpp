// The links from lower layers up to the layers above them.
#include "app/layer_hooks.h"

#include "design/des_input_build.h"
#include "documents/beams/balka_document.h"
#include "documents/columns/column_document.h"
#include "documents/plans/plan_layers.h"
#include "documents/products/product_sheets.h"
#include "documents/sections/razrez_document.h"
#include "documents/slabs/dira_document.h"
#include "documents/slabs/slab_layers.h"
#include "documents/tables/register_tables.h"
#include "records/project_file.h"

// Joins the layers from above: one function hands over the address of BuildDesInput and connects
// the table sheet counts, the other calls the registration function of each document family in
// turn. Neither takes arguments or returns a result.
void ConnectLayers() {
    SetDesInputBuilder(&BuildDesInput);
    ConnectTableSheetCounts();
}

void RegisterDocumentGenerators() {
    RegisterPlanLayers();
    RegisterSlabLayers();
    RegisterDiraDocument();
    RegisterBalkaDocument();
    RegisterProductSheets();
    RegisterTableGenerators();
    RegisterColumnSheets();
    RegisterSectionDocuments();
}
