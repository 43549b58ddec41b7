// The windows the project commands act on, over wx: the main dialog, the open sheet, the menu,
// the frame window and the dialogs of the main menu.
#pragma once

#include "app/commands.h"

class WxProjectWindows : public ProjectWindows {
public:
    WindowRef MainDialog() override;
    WindowRef ActiveWindow() override;
    void SetTitle(WindowRef window, const std::string& title) override;
    void EnableControl(WindowRef window, int id, bool enable) override;
    void PostCommand(WindowRef window, int id) override;
    void WindowPosition(WindowRef window, std::int32_t& x, std::int32_t& y) override;
    void MoveWindow(WindowRef window, std::int32_t x, std::int32_t y) override;
    void ShowFrameAt(std::int32_t x, std::int32_t y) override;
    void SaveInputSheetPos() override;
    void ApplyMenuState() override;
    void ReloadMainMenu() override;
    void DestroyDrawings() override;
    void RunDialog(WindowRef owner, MenuDialog dialog) override;
};

// The program's window set (installed by the main dialog).
WxProjectWindows& ProgramWindows();

// Appends to the first submenu of `menu` a separator and one item per recent project (commands
// 3026 + i, up to the first empty entry).
class wxMenuBar;
void AppendRecentProjects(wxMenuBar* menu);

// The project commands of the sheets' menus (installed for the sheets by the main dialog).
class wxWindow;
int SheetProjectCommand(wxWindow* page, int command, long param);

// A box saying that the named function of another part of the program is not built yet.
void ShowNotBuilt(const char* function);
