// State the input pages share for the life of the program, and the seams through which later
// parts of the program plug into the pages.
#pragma once

#include <cstdint>

#include "platform/ui.h"
#include "records/input_records.h"

// The data group the input sheet works on (1-based).
extern std::uint16_t gCurGroup;
// Set by a page that found no nodes; consumed by the node page.
extern std::int16_t gNoUzelData;
// Pending removal of the reinforcement pages, acted on at the next activation.
extern std::int16_t gArmBalMRemove;
extern std::int16_t gArmPlitRemove;
extern std::int16_t gArmKolMRemove;
// The pages' memory of their last project command; 0 when the sheet opens.
extern std::int32_t gSheetLastCommand;

// Regenerates the working arrays, checks the beam ends, brings `copy` (500 records) in line with
// the beams, commits it into gBalkaArm and stores the block with it into group gCurGroup. Nothing
// when there are no generated beams or no nodes; a failed rebuild leaves gBalkaArm as it was.
void RebuildAndStoreBalkaArm(BALKAARM* copy);

// The input check of the working arrays in report mode (the messages file and the box over
// `owner`); returns the number of messages.
int CheckWorkingInput(WindowRef owner);

// Project commands before which a page first stores its work (every one: what a command saves,
// designs or leaves behind is what the page shows), and those the pages remember in
// gSheetLastCommand (new, open, close and the recent projects).
bool IsSavingProjectCommand(int command);
bool IsRememberedProjectCommand(int command);
