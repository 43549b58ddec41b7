// Project commands and the input check of the reinforcement and axes pages.
#include "input/arm/arm_commands.h"

#include <cstdint>
#include <vector>

#include "core/helpers.h"
#include "core/settings.h"
#include "core/startup.h"
#include "design/des_input.h"
#include "input/arm/page_fields.h"
#include "input/input_check.h"
#include "input/pages/sheet_host.h"
#include "input/pages/sheet_state.h"
#include "input/scheme_check.h"
#include "platform/profile.h"

namespace {

bool IsRemembered(int command) {
    return command == 3001 || command == 3002 || command == 3005 ||
           (command >= 3026 && command <= 3030);
}

}  // namespace

bool IsStoringProjectCommand(int command) {
    return (command >= 3001 && command <= 3005) || (command >= 3026 && command <= 3030);
}

int RouteProjectCommand(SheetHost& host, int command, int* leaveFlag) {
    if (IsRemembered(command)) gSheetLastCommand = command;
    const int result = host.MenuCommand(command);
    if (result != 0) {
        gSheetLastCommand = 0;
        return result;
    }
    if (command == 3005 || (IsRemembered(command) && gProjectOpen != 0)) *leaveFlag = 2;
    return result;
}

int RunReportCheck(SheetHost& host, int view) {
    ShowSchemeView(view);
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
    const bool autoArm =
        ProfileGetInt("PARAM", "AutoArm", 0, GetProgramPath(kSettingsFile)) != 0;
    const int count = CheckInputData(gCurGroup, data, gInput, ids.data(),
                                     reinterpret_cast<char (*)[kMsgTextSize]>(texts.data()),
                                     &error, kCheckReport, autoArm, host.Owner());
    host.EnableMessagesButton(count > 0);
    return count;
}
