// The main input page as a window over its logic.
#pragma once

#include "input/pages/main_page.h"
#include "platform/wx/sheet_frame.h"

class WxSheetHost;
class wxListBox;

class GrMain : public SheetTabPage {
public:
    GrMain(SheetFrame* sheet, WxSheetHost& host);

    MainPage& Logic() { return logic_; }

    void OnCreate() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    bool OnQueryCancel() override;
    void OnHelp() override;
    void OnPageCommand(int command) override;

    // Puts the logic's combos, lists and buttons into the controls.
    void SyncControls();

private:
    void ReadSelections();
    void OnChoice(wxCommandEvent& event);

    WxSheetHost& host_;
    MainPage logic_;
    wxWindow* content_ = nullptr;
};

SheetTabPage* CreateMainPage(SheetFrame* sheet, WxSheetHost& host);
