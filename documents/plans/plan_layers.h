// The layers of the floor plan in the table of the page renderer, and the hole panel step that
// completes the plan records of a page.
#pragma once

// Fills the plan layers of the table (walls are not among them yet) and the records step.
void RegisterPlanLayers();
