// The window view of the grid model: a wxGrid whose cells, headers, kinds, locks, widths, frozen
// columns and selection come from a Grid, and whose edits go back through it.
#pragma once

#include <wx/grid.h>

#include <functional>
#include <string>

#include "platform/grid.h"

class GridView : public wxGrid {
public:
    // The view shows `model`, which must outlive it.
    GridView(wxWindow* parent, int id, Grid& model, const wxPoint& pos, const wxSize& size);
    ~GridView() override;

    Grid& Model() { return model_; }

    // Takes the column widths, row heights and frozen columns of the model into the view.
    void SyncLayout();
    // Puts the view's current selection into the model as one block, the one selected last:
    // whole rows as a block with columns 0, a cell block as it is, else the cursor cell; nothing
    // selected when the grid has no cells.
    void SyncSelection();
    // Writes the view's row heights (after a fit to the texts) back to the model.
    void TakeRowHeights();

    // A user's edit is offered here first (column, row 1-based, CP1251 text); false refuses it.
    std::function<bool(int col, int row, const std::string& text)> validateEdit;
    // The right button was pressed inside the grid (point in the grid's client coordinates).
    std::function<void(const wxPoint& point)> onRightClick;
    // A row height was changed by the user.
    std::function<void()> onRowResized;

private:
    class Table;

    void OnModelChanged();
    void OnCellChanging(wxGridEvent& event);
    void OnRightClick(wxGridEvent& event);
    void OnRowSize(wxGridSizeEvent& event);

    Grid& model_;
    Table* table_;
    bool refreshPending_ = false;
};
