// The four pages of the two read-only material sheets.
#pragma once

#include <memory>

#include "input/pages/material_tables.h"
#include "platform/wx/sheet_frame.h"

class GridView;
class Grid;

class MaterialSheetPage : public SheetTabPage {
public:
    MaterialSheetPage(SheetFrame* sheet, MaterialTable table, bool first);
    ~MaterialSheetPage() override;

    Grid& Model() { return *model_; }
    GridView* View() const { return view_; }
    bool UserUnits() const;

    void OnCreate() override;
    void OnSetActive() override;
    bool OnQueryCancel() override;
    void OnHelp() override;
    void OnPageCommand(int command) override;

    // Reads the page's file into its grid.
    void Load();

private:
    void SetStressUnitLabel();

    MaterialTable table_;
    bool first_;
    std::unique_ptr<Grid> model_;
    GridView* view_ = nullptr;
    wxWindow* content_ = nullptr;
};
