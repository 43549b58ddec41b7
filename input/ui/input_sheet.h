// The input property sheet and the frame shared by the program's four sheets (input, axes,
// concrete, steel): opening them modally, their buttons and menu, the optional reinforcement
// pages and the position of the working window.
#pragma once

#include <wx/window.h>

#include "input/pages/sheet_host.h"

class SheetFrame;
class SheetTabPage;

// Opens the input sheet modally and returns when it closes (main dialog command 800).
void OpenInputSheet();
// The two read-only material sheets (main dialog commands 600 and 700).
void OpenBetonSheet(wxWindow* owner);
void OpenArmaturaSheet(wxWindow* owner);

// The open sheet (any of the four), or null.
SheetFrame* GetInputSheet();
// Stores the open sheet's top-left corner in gWinPosX/gWinPosY; nothing when none is open.
void SaveInputSheetPos();
// Posts a command to the open sheet: IDCANCEL closes it as its Cancel button does.
void PostInputSheetCommand(int command);

// The common start of a sheet (it becomes the open sheet, gets the button texts, the menu
// "MENU_M1", its position and the close-box question; the main dialog hides) and its end (the
// main dialog comes back at the working-window position, or the exit goes on; `refresh` posts the
// main dialog's button refresh 555).
void SheetCallback(SheetFrame* sheet);
void EndSheet(bool refresh);

// Buttons of the sheet's first page: OK shown or hidden, the messages button 3023 added.
void SetupSheetButtons(bool showOk, bool addMessagesButton);

// The optional reinforcement pages of the input sheet; callers add a page only while it is
// absent.
void AddArmPlitPage();
void RemoveArmPlitPage();
void AddArmBalMPage();
void RemoveArmBalMPage();
void AddArmKolMPage();
void RemoveArmKolMPage();
bool HasArmPage(ArmPageKind kind);

// The project commands of the sheets' menus go to the main menu's command handler, installed
// here by the main menu: it gets the page, the command and its parameter and returns 0 when the
// command was carried out, non-zero when it was cancelled or refused. Without one the commands
// are refused.
using SheetMenuCommandFn = int (*)(wxWindow* page, int command, long param);
void SetSheetMenuCommand(SheetMenuCommandFn fn);
int SheetMenuCommand(wxWindow* page, int command, long param);

// The reinforcement pages' contents come from here (installed by the reinforcement pages);
// without a factory a page of the kind is shown empty.
using ArmPageFactory = SheetTabPage* (*)(SheetFrame* sheet, ArmPageKind kind);
void SetArmPageFactory(ArmPageFactory factory);

// The recent projects on the sheets' menu "MENU_M1" come from here (installed by the application
// at start-up); without one the menu lists none.
class wxMenuBar;
using SheetMenuFiller = void (*)(wxMenuBar* menu);
void SetSheetMenuFiller(SheetMenuFiller fn);

// The design run started from a sheet (the design command of its pages) goes here, with the sheet
// whose caption and progress bar the run uses (installed by the application at start-up); without
// one the command does nothing.
using SheetDesignStarter = void (*)(SheetFrame* sheet);
void SetSheetDesignStarter(SheetDesignStarter fn);
