// The generators of the tables and lists of both sets and the sheet counts of their flows.
#pragma once

// Fills the tables' rows of the generator table.
void RegisterTableGenerators();
// Gives the sheet register the sheet counts of the tables' flows.
void ConnectTableSheetCounts();
