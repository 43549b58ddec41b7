// The slab reinforcement layouts among the plan layers of the page renderer.
#pragma once

// Fills the layout layers of the table that are built.
void RegisterSlabLayers();
