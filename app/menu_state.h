// The state table of the project commands (enabled, greyed, checked) and its three standard states.
#pragma once

// Start state: every entry zeroed, then the commands enabled that need no project; applied.
void ResetMenuState();
// After a project was created or opened: save, save as, close and the project texts enabled,
// the working folders greyed; applied.
void SetMenuStateProjectOpen();
// After a project was closed: new, open, the working folders and the viewer enabled; save, save
// as, close and the project texts greyed; applied.
void SetMenuStateProjectClosed();
