// What the reinforcement and axes pages share with the other input pages: the project commands
// of the sheet's menu and the input check in report mode.
#pragma once

class SheetHost;

// 3001-3005 and 3026-3030: commands before which a page stores its work.
bool IsStoringProjectCommand(int command);

// Hands a project command (3001-3030) to the main menu: 3001, 3002, 3005 and 3026-3030 are
// remembered in gSheetLastCommand; a refused or cancelled command is forgotten again; after a
// command that replaced or closed the project the page's leave flag becomes 2. Returns the main
// menu's answer (0 carried out).
int RouteProjectCommand(SheetHost& host, int command, int* leaveFlag);

// The input check in report mode over the working arrays and gBalkaArm, with the scheme shown in
// `view`; the sheet's messages button is enabled exactly when it reports messages. Returns the
// number of messages.
int RunReportCheck(SheetHost& host, int view);
