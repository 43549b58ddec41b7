// The generators of the tables and lists of both sets and the sheet counts of their flows.
#pragma once

// Fills the tables' rows of the generator table and the register's sheet counters.
void RegisterTableGenerators();
