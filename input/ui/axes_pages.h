// The two pages of the axes sheet and the axis names dialog as windows over their logic.
#pragma once

#include <wx/dialog.h>

#include "input/arm/osi_tables.h"
#include "input/pages/sheet_host.h"
#include "input/ui/arm_fields_wx.h"
#include "input/ui/sheet_host_wx.h"
#include "platform/grid.h"
#include "platform/wx/sheet_frame.h"

class GridView;

// "AXISHOR" (horizontal) or "AXISVER".
class OsiSheetPage : public SheetTabPage, public PageLogic {
public:
    OsiSheetPage(SheetFrame* sheet, bool horizontal);

    OsiPage& Logic() { return logic_; }
    GridView* View() const { return view_; }
    PageFields& Fields() { return fields_; }

    void OnCreate() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    bool OnQueryCancel() override;
    void OnHelp() override;
    void OnPageCommand(int command) override;
    void Command(int command) override { OnPageCommand(command); }

private:
    void EndCellEdit();

    WxSheetHost host_;
    WxPageFields fields_;
    OsiPage logic_;
    wxWindow* content_ = nullptr;
    GridView* view_ = nullptr;
};

// "USERNAME": the coordinate and the name of every axis of one direction (1 horizontal, 0
// vertical); it ends with 1 after OK (the names stored, the direction named by the user) or 2.
class OsiNamesDialog : public wxDialog {
public:
    OsiNamesDialog(wxWindow* owner, int direction);
    Grid& Model() { return grid_; }
    GridView* View() const { return view_; }
    // What OK does.
    void Accept();

private:
    void OnButton(wxCommandEvent& event);

    int direction_;
    Grid grid_;
    GridView* view_ = nullptr;
};

// Runs the dialog modally; returns 1 (OK) or 2 (Cancel).
int OsiNames(wxWindow* owner, int direction);
