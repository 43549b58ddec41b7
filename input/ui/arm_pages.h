// The reinforcement pages of the input sheet as windows over their logic: beams ("DIALOG_25"),
// slabs ("DIALOG_4") and columns ("DIALOG_10").
#pragma once

#include <wx/event.h>

#include <cstdint>

#include "input/arm/balka_arm.h"
#include "input/arm/kolon_arm.h"
#include "input/arm/plita_arm.h"
#include "input/pages/grid_layout.h"
#include "input/pages/sheet_host.h"
#include "input/ui/arm_fields_wx.h"
#include "input/ui/sheet_host_wx.h"
#include "platform/wx/sheet_frame.h"

class GridView;

// What the three pages share: the template, the grid view, the picture and the routing of the
// sheet's commands.
class ArmSheetPage : public SheetTabPage, public PageLogic {
public:
    GridView* View() const { return view_; }
    wxWindow* Content() const { return content_; }
    PageFields& Fields() { return fields_; }

    void OnCreate() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    bool OnQueryCancel() override;
    bool OnApply() override;
    void OnHelp() override;
    void OnPageCommand(int command) override;
    // PageLogic: commands posted back to the page.
    void Command(int command) override { OnPageCommand(command); }

protected:
    struct Info {
        const char* templateName;
        GridKind grid;
        int picture;
        int helpContext;
        int elementPage;  // the sheet's page of the element kind
        int view;
        std::int16_t* removal;  // the element page asked for this page's removal
    };
    ArmSheetPage(SheetFrame* sheet, const wxString& title, const Info& info);

    // The logic's first set-up; false when the page has nothing to show.
    virtual bool InitLogic() = 0;
    // Activation: false sends the sheet to the element page.
    virtual bool ActivateLogic(bool pendingRemoval) = 0;
    virtual bool LeaveLogic(bool pendingRemoval, bool noNodes) = 0;
    virtual Grid& Model() = 0;
    virtual int GridRows() = 0;
    virtual void Control(int id, wxEventType type) = 0;
    virtual void SaveBeforeCommand(bool pendingRemoval, bool noNodes) = 0;
    virtual bool GridCommandsAllowed() { return true; }
    virtual int& LeaveFlag() = 0;

    // Creates the grid view once the logic has set up its grid.
    void MakeView();
    void EndCellEdit();
    bool PendingRemoval() const;

    Info info_;
    WxSheetHost host_;
    WxPageFields fields_;
    wxWindow* content_ = nullptr;
    GridView* view_ = nullptr;

private:
    void OnControl(wxCommandEvent& event);
    void OnPaintPicture(wxPaintEvent& event);
};

class ArmBalMSheetPage : public ArmSheetPage {
public:
    explicit ArmBalMSheetPage(SheetFrame* sheet);
    ArmBalMPage& Logic() { return logic_; }

private:
    bool InitLogic() override { return logic_.Init(); }
    Grid& Model() override { return logic_.grid(); }
    int GridRows() override { return logic_.grid().MaxRows(); }
    void Control(int id, wxEventType type) override;
    bool ActivateLogic(bool pendingRemoval) override;
    bool LeaveLogic(bool pendingRemoval, bool noNodes) override {
        return logic_.Leave(pendingRemoval, noNodes);
    }
    void SaveBeforeCommand(bool pendingRemoval, bool noNodes) override;
    bool GridCommandsAllowed() override { return logic_.GridCommandsAllowed(); }
    int& LeaveFlag() override { return logic_.leaveFlag; }
    ArmBalMPage logic_;
};

class ArmPlitSheetPage : public ArmSheetPage {
public:
    explicit ArmPlitSheetPage(SheetFrame* sheet);
    ArmPlitPage& Logic() { return logic_; }

private:
    bool InitLogic() override { return logic_.Init(); }
    Grid& Model() override { return logic_.grid(); }
    int GridRows() override { return kPlitaArmGridRows; }
    void Control(int id, wxEventType type) override;
    bool ActivateLogic(bool pendingRemoval) override;
    bool LeaveLogic(bool pendingRemoval, bool noNodes) override {
        return logic_.Leave(pendingRemoval, noNodes);
    }
    void SaveBeforeCommand(bool pendingRemoval, bool noNodes) override;
    int& LeaveFlag() override { return logic_.leaveFlag; }
    ArmPlitPage logic_;
};

class ArmKolMSheetPage : public ArmSheetPage {
public:
    explicit ArmKolMSheetPage(SheetFrame* sheet);
    ArmKolMPage& Logic() { return logic_; }

private:
    bool InitLogic() override { return logic_.Init(); }
    Grid& Model() override { return logic_.grid(); }
    int GridRows() override { return logic_.grid().MaxRows(); }
    void Control(int id, wxEventType type) override;
    bool ActivateLogic(bool pendingRemoval) override;
    bool LeaveLogic(bool pendingRemoval, bool noNodes) override {
        return logic_.Leave(pendingRemoval, noNodes);
    }
    void SaveBeforeCommand(bool pendingRemoval, bool noNodes) override;
    bool GridCommandsAllowed() override { return logic_.GridCommandsAllowed(); }
    int& LeaveFlag() override { return logic_.leaveFlag; }
    ArmKolMPage logic_;
};

// A new reinforcement page of the kind for the input sheet.
SheetTabPage* CreateArmPage(SheetFrame* sheet, ArmPageKind kind);

// Makes the input sheet build its reinforcement pages from these.
void InstallArmPages();
