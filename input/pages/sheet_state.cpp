// State shared by the input pages and the beam reinforcement rebuild seam.
#include "input/pages/sheet_state.h"

#include <vector>

#include "core/memory.h"
#include "core/project.h"
#include "input/member_split.h"
#include "input/working_arrays.h"

std::uint16_t gCurGroup = 1;
std::int16_t gNoUzelData = 0;
std::int16_t gArmBalMRemove = 0;
std::int16_t gArmPlitRemove = 0;
std::int16_t gArmKolMRemove = 0;
std::int32_t gSheetLastCommand = 0;

namespace {
BalkaArmRebuild gRebuild;
}

void SetBalkaArmRebuild(const BalkaArmRebuild& rebuild) { gRebuild = rebuild; }

const BalkaArmRebuild& GetBalkaArmRebuild() { return gRebuild; }

void RebuildAndStoreBalkaArm(BALKAARM* copy) {
    if (gInput.beamGenCount == 0 || gInput.head.nodeCount == 0) return;
    FreeWorkingArrays();
    RegenerateWorkingArrays(gInput);
    std::int16_t maxPieces = 0;
    CheckBalkaEnds(gInput, gBalka, gUzel, &maxPieces);
    if (!gRebuild.rebuild || !gRebuild.commit) return;
    auto* nodeBuffer = static_cast<std::uint16_t*>(
        gMemory.AllocArray(static_cast<std::uint32_t>(std::max<int>(maxPieces, 0) + 2),
                           sizeof(std::uint16_t)));
    if (gRebuild.rebuild(gBalka, gUzel, nodeBuffer, gInput, gBalkaArm, copy) == 0) {
        BALKAARM* records = gRebuild.commit(gInput, copy);
        gDesign.StoreBalkaArm(gCurGroup, gInput, records);
    }
    gMemory.Free(nodeBuffer);
}
