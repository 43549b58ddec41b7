// State shared by the input pages and the beam reinforcement rebuild seam.
#include "input/pages/sheet_state.h"

#include <algorithm>
#include <vector>

#include "core/project.h"
#include "input/arm/balka_arm.h"
#include "input/member_split.h"
#include "input/working_arrays.h"

std::uint16_t gCurGroup = 1;
std::int16_t gNoUzelData = 0;
std::int16_t gArmBalMRemove = 0;
std::int16_t gArmPlitRemove = 0;
std::int16_t gArmKolMRemove = 0;
std::int32_t gSheetLastCommand = 0;

void RebuildAndStoreBalkaArm(BALKAARM* copy) {
    if (gInput.beamGenCount == 0 || gInput.head.nodeCount == 0) return;
    FreeWorkingArrays();
    RegenerateWorkingArrays(gInput);
    std::int16_t maxPieces = 0;
    CheckBalkaEnds(gInput, gBalka, gUzel, &maxPieces);
    std::vector<std::uint16_t> nodeBuffer(static_cast<size_t>(std::max<int>(maxPieces, 0) + 2));
    if (RebuildBalkaArm(gBalka, gUzel, nodeBuffer, gInput, gBalkaArm, copy) == 0) {
        BALKAARM* records = CommitBalkaArm(gInput, copy);
        gDesign.StoreBalkaArm(gCurGroup, gInput, records);
    }
}
