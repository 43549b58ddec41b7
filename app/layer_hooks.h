// The links from lower layers up to the layers above them, made once at start-up: each lower
// layer offers a hook, and the application, which knows every layer, fills it.
#pragma once

// The toolkit-free hooks: the project reader builds each group's design input with the design
// layer's preparation. Safe to call more than once.
void ConnectLayers();

// The sheet generators of the document families and the layers of the plans in the page
// renderers' table. Safe to call more than once.
void RegisterDocumentGenerators();
