// State shared by the input pages and the beam reinforcement rebuild seam.
#include "input/pages/sheet_state.h"

#include <algorithm>
#include <vector>

#include "core/program_state.h"
#include "input/arm/balka_arm.h"
#include "input/input_check.h"
#include "input/member_split.h"
#include "input/scheme_check.h"
#include "input/working_arrays.h"
#include "records/design_input.h"
#include "records/project.h"

// Holds variables the input pages share and runs two operations on the global working arrays:
// rebuilding the beam reinforcement and checking the input. The rebuild refills the arrays from
// gInput before it reads them, then stores the result under gCurGroup, while the check takes the
// arrays as they stand. Two range tests tell the pages how to treat a project command number.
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
    // Sized by what CheckBalkaEnds left in maxPieces: 3 gives 5 entries, and zero or a negative
    // value still gives 2.
    std::vector<std::uint16_t> nodeBuffer(static_cast<size_t>(std::max<int>(maxPieces, 0) + 2));
    if (RebuildBalkaArm(gBalka, gUzel, nodeBuffer, gInput, gBalkaArm, copy) == 0) {
        BALKAARM* records = CommitBalkaArm(gInput, copy);
        gDesign.StoreBalkaArm(gCurGroup, gInput, records);
    }
}

int CheckWorkingInput(WindowRef owner) {
    InputCheckData data;
    data.uzel = gUzel;
    data.kolon = gKolon;
    data.balka = gBalka;
    data.stena = gStena;
    data.plita = gPlita;
    data.balkaArm = gBalkaArm;
    data.dira = gDira;
    data.lines = gStenaLines;
    std::vector<std::int16_t> ids(kMsgCapacity);
    std::vector<char> texts(static_cast<std::size_t>(kMsgCapacity) * kMsgTextSize);
    std::int32_t error = 0;
    return CheckInputData(gCurGroup, data, gInput, ids.data(),
                          reinterpret_cast<char(*)[kMsgTextSize]>(texts.data()), &error,
                          kCheckReport, gAutoArm != 0, owner);
}

// Wider than the remembered set: 3004, for example, makes a page store its work but is not kept in
// gSheetLastCommand.
bool IsSavingProjectCommand(int command) { return command >= 3001 && command <= 3030; }

bool IsRememberedProjectCommand(int command) {
    return command == 3001 || command == 3002 || command == 3005 ||
           (command >= 3026 && command <= 3030);
}
