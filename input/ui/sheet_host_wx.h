// The input pages' host over the sheet frame: reinforcement pages, posted commands, the messages
// button, the scheme window, the design run and the project commands.
#pragma once

#include <map>

#include "input/pages/sheet_host.h"

class SheetFrame;
class SheetTabPage;

class WxSheetHost : public SheetHost {
public:
    explicit WxSheetHost(SheetFrame* sheet) : sheet_(sheet) {}

    // A page's logic and the page that shows it.
    void Register(PageLogic& logic, SheetTabPage* page) { pages_[&logic] = page; }

    bool HasArmPage(ArmPageKind kind) override;
    void AddArmPage(ArmPageKind kind) override;
    void RemoveArmPage(ArmPageKind kind) override;
    void PostCommand(PageLogic& page, int command) override;
    void SelectPage(int index) override;
    void EnableMessagesButton(bool enable) override;
    void ShowScheme(bool show) override;
    void SetSchemeView(int view) override;
    void InvalidateScheme() override;
    void SaveSheetPosition() override;
    void StartDesign() override;
    int MenuCommand(int command) override;
    void ShowHelp(int context) override;
    void PostSheetCommand(int command) override;
    WindowRef Owner() override;

private:
    SheetFrame* sheet_;
    std::map<PageLogic*, SheetTabPage*> pages_;
};
