// The coordinate axes sheet: its pages "AXISHOR" and "AXISVER" and the dialog "USERNAME".
#pragma once

// Opens the axes sheet modally over the active window (the main dialog hides meanwhile) and
// restores the main windows when it closes; the main menu calls it for command 900.
void OpenOsiSheet();
