// What the reinforcement and axes pages do with the sheet's project commands and the input check.
#pragma once

class SheetHost;

// Hands a project command (3001-3030) to the main menu: the commands the pages remember go into
// gSheetLastCommand; a refused or cancelled command is forgotten again; after a command that
// replaced or closed the project the page's leave flag becomes 2. Returns the main menu's answer
// (0 carried out).
int RouteProjectCommand(SheetHost& host, int command, int* leaveFlag);

// The input check in report mode with the scheme shown in `view`; the sheet's messages button is
// enabled exactly when it reports messages. Returns the number of messages.
int RunReportCheck(SheetHost& host, int view);
