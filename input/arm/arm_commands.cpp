// What the reinforcement and axes pages do with the sheet's project commands and the input check.
#include "input/arm/arm_commands.h"

#include "core/program_state.h"
#include "input/arm/page_fields.h"
#include "input/pages/sheet_host.h"
#include "input/pages/sheet_state.h"

int RouteProjectCommand(SheetHost& host, int command, int* leaveFlag) {
    const bool remembered = IsRememberedProjectCommand(command);
    if (remembered) gSheetLastCommand = command;
    const int result = host.MenuCommand(command);
    if (result != 0) {
        gSheetLastCommand = 0;
        return result;
    }
    if (command == 3005 || (remembered && gProjectOpen != 0)) *leaveFlag = 2;
    return result;
}

int RunReportCheck(SheetHost& host, int view) {
    ShowSchemeView(view);
    const int count = CheckWorkingInput(host.Owner());
    host.EnableMessagesButton(count > 0);
    return count;
}
