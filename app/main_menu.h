// The main menu dialog's logic: the [PARAM] options it reads, the follow-ups of the project
// commands, the refresh of the design and messages buttons, and the orderly end of the program.
#pragma once

#include <cstdint>

#include "core/program_state.h"
#include "platform/ui.h"

// The last project command whose follow-up is still due.
extern std::int32_t gLastMenuCommand;

// A sheet format read from the settings: the output stage knows 1 (A4) and 2 (A3); anything
// else becomes 1.
std::int32_t KeptFormat(int value);

// Start of the main dialog, steps 9 and 10: the two formats and the other [PARAM] options.
void ReadMainMenuOptions();
// Step 11: with [PARAM] AutoLoad set, the recent-project command of the entry equal (letter case
// aside) to [LAST PROJECT] LastProject; 0 when none is to be posted.
int AutoLoadCommand();

// A format chosen in combo 301 (`productSet` false) or 303: selection index s (-1 none). Writes
// [PARAM] Format or Format_K only when the value changes.
void FormatChosen(bool productSet, int selection);

// Project commands 3001-3030 received by the main dialog: the command, then its follow-ups
// (555 after a project was opened, created or closed; 2 after a confirmed exit) posted to it.
void MainDlgProjectCommand(WindowRef dialog, int id, long lParam);

// Command 555: buttons 102 and 3023 in step with the project and its messages file; a modified
// project loses its stale results file; the messages file is rewritten from the stored messages
// when it is missing and the project carries input messages (a file that cannot be written is
// told in a box and its button stays off).
void RefreshDesignButtons(WindowRef dialog);

// Command 2 up to the windows: the save question (when `askSave`, the project is modified and the
// exit has not asked it yet, ConfirmExitWithProject), the trailer, the working data freed, the
// document cleared and the path in the recent list. False when the user chose "Отмена", or asked
// to save and the save failed: the project stays open and the program does not end.
bool CloseForExit(WindowRef dialog, bool askSave);
