// The six element pages of the input sheet as windows over their logic.
#pragma once

#include "input/pages/element_page.h"
#include "platform/wx/sheet_frame.h"

class GridView;
class WxSheetHost;

class ElementSheetPage : public SheetTabPage {
public:
    ElementSheetPage(SheetFrame* sheet, WxSheetHost& host, ElementKind kind);
    // The grid view goes before the model it shows.
    ~ElementSheetPage() override;

    ElementPage& Logic() { return logic_; }
    GridView* View() const { return view_; }

    void OnCreate() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    bool OnQueryCancel() override;
    void OnHelp() override;
    void OnPageCommand(int command) override;

private:
    void OnButton(wxCommandEvent& event);
    void OnPaintPicture(wxPaintEvent& event);

    WxSheetHost& host_;
    ElementPage logic_;
    GridView* view_ = nullptr;
    wxWindow* content_ = nullptr;
};

// A new element page of the sheet.
SheetTabPage* CreateElementPage(SheetFrame* sheet, WxSheetHost& host, ElementKind kind);
