// State the input pages share for the life of the program, and the seams through which later
// parts of the program plug into the pages.
#pragma once

#include <cstdint>

#include "input/records.h"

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

// The beam reinforcement rebuild that the beam page and the main page run after the beams
// changed: `rebuild` brings a page copy in line with the working beams and nodes (0 on success),
// `commit` moves the copy into gBalkaArm and returns it. Installed by the beam reinforcement
// page; while none is installed the beam records are left as they are.
struct BalkaArmRebuild {
    int (*rebuild)(BALKA* beams, UZEL* nodes, std::uint16_t* nodeBuffer, INPUTBLOCK& input,
                   BALKAARM* current, BALKAARM* target) = nullptr;
    BALKAARM* (*commit)(INPUTBLOCK& input, BALKAARM* copy) = nullptr;
};
void SetBalkaArmRebuild(const BalkaArmRebuild& rebuild);
const BalkaArmRebuild& GetBalkaArmRebuild();

// Regenerates the working arrays, checks the beam ends and, through the installed rebuild,
// brings `copy` (500 records) in line with the beams, commits it into gBalkaArm and stores the
// block with it into group gCurGroup. Nothing when there are no generated beams or no nodes.
void RebuildAndStoreBalkaArm(BALKAARM* copy);
