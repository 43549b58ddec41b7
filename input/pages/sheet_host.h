// What the input pages ask of the property sheet that holds them: the optional reinforcement
// pages, posted commands, the messages button, the scheme window, the design run and the project
// commands. The window side implements it; the tests record it.
#pragma once

#include "platform/ui.h"

class PageLogic;

// The three optional reinforcement pages.
enum class ArmPageKind { Plit, BalM, KolM };

class SheetHost {
public:
    virtual ~SheetHost() = default;

    virtual bool HasArmPage(ArmPageKind kind) = 0;
    virtual void AddArmPage(ArmPageKind kind) = 0;
    virtual void RemoveArmPage(ArmPageKind kind) = 0;

    // Posts a command to the page: it is handled after the current message.
    virtual void PostCommand(PageLogic& page, int command) = 0;
    // Shows the sheet's page at this position (0 the main page, 1 the node page).
    virtual void SelectPage(int index) = 0;
    // The sheet's messages button 3023.
    virtual void EnableMessagesButton(bool enable) = 0;

    // The scheme window: shown or hidden, its view (gShemView) and a redraw.
    virtual void ShowScheme(bool show) = 0;
    virtual void SetSchemeView(int view) = 0;
    virtual void InvalidateScheme() = 0;

    // Stores the sheet's top-left corner as the working-window position.
    virtual void SaveSheetPosition() = 0;
    // The design run started from the sheet.
    virtual void StartDesign() = 0;
    // A project command (3001-3030) handed to the main menu's command handler: 0 when it was
    // carried out, non-zero when it was cancelled or refused.
    virtual int MenuCommand(int command) = 0;
    // Help at a context of the help book.
    virtual void ShowHelp(int context) = 0;
    // Posts a command to the sheet itself (IDCANCEL closes it; 3006 goes back to the main menu).
    virtual void PostSheetCommand(int command) = 0;
    // The window boxes are shown over.
    virtual WindowRef Owner() = 0;
};

// A page's logic: the part the host posts commands back to.
class PageLogic {
public:
    virtual ~PageLogic() = default;
    virtual void Command(int command) = 0;
};
