// The wxGrid view over the grid model.
#include "platform/wx/grid_view.h"

#include <algorithm>

#include "platform/wx/wx_text.h"

// The table wx reads the cells through: a window onto the model, never a copy.
class GridView::Table : public wxGridTableBase {
public:
    // The counts are copies of the model's size as the view last knew it; SyncSize needs the old
    // values to work out the difference. The view numbers cells from 0, the model from 1 with its
    // row 0 and column 0 holding the labels, hence the + 1 in each access.
    explicit Table(Grid& model) : model_(model), rows_(model.MaxRows()), cols_(model.MaxCols()) {}

    int GetNumberRows() override { return rows_; }
    int GetNumberCols() override { return cols_; }
    bool IsEmptyCell(int row, int col) override {
        return model_.CellText(col + 1, row + 1).empty();
    }
    wxString GetValue(int row, int col) override { return ToWx(model_.CellText(col + 1, row + 1)); }
    // For an integer cell OnCellChanging has already stored the accepted text, so this writes the
    // same text a second time.
    void SetValue(int row, int col, const wxString& value) override {
        model_.EditCell(col + 1, row + 1, FromWx(value));
    }
    wxString GetColLabelValue(int col) override { return ToWx(model_.CellText(col + 1, 0)); }
    wxString GetRowLabelValue(int row) override {
        const std::string& text = model_.CellText(0, row + 1);
        // A row without label text shows its number counted from 1, so view row 0 reads "1".
        return text.empty() ? wxString::Format("%d", row + 1) : ToWx(text);
    }
    bool CanHaveAttributes() override { return true; }
    // Read-only state is worked out from the model at each request, so locking or unlocking a cell
    // needs no attribute update here. The caller receives one reference to the returned attribute
    // and releases it.
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override {
        wxGridCellAttr* attr = wxGridTableBase::GetAttr(row, col, kind);
        const bool readOnly = model_.IsLocked(col + 1, row + 1) ||
                              model_.CellType(col + 1, row + 1) == GridCellType::Static;
        if (!readOnly) return attr;
        if (!attr) {
            attr = new wxGridCellAttr;
        } else {
            // The attribute may be shared with other cells, so changing it in place could make
            // those read-only too. The clone replaces it, and DecRef gives back the reference
            // obtained from the base class.
            wxGridCellAttr* copy = attr->Clone();
            attr->DecRef();
            attr = copy;
        }
        attr->SetReadOnly(true);
        if (model_.CellStyle(col + 1, row + 1) & 0x04)
            attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        return attr;
    }

    // Tells the view of a changed row or column count.
    void SyncSize() {
        // wxGrid keeps its own row and column counts and learns of a change only through these
        // messages. Growing from 5 to 8 rows sends "3 appended"; shrinking from 8 to 5 sends "3
        // deleted from position 5", so changes are always reported at the end. The stored count is
        // updated before the message goes out, so the table already answers with the new size
        // while the view handles it.
        wxGrid* view = GetView();
        const int rows = model_.MaxRows();
        const int cols = model_.MaxCols();
        if (rows > rows_) {
            wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows - rows_);
            rows_ = rows;
            if (view) view->ProcessTableMessage(msg);
        } else if (rows < rows_) {
            wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, rows, rows_ - rows);
            rows_ = rows;
            if (view) view->ProcessTableMessage(msg);
        }
        if (cols > cols_) {
            wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_COLS_APPENDED, cols - cols_);
            cols_ = cols;
            if (view) view->ProcessTableMessage(msg);
        } else if (cols < cols_) {
            wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_COLS_DELETED, cols, cols_ - cols);
            cols_ = cols;
            if (view) view->ProcessTableMessage(msg);
        }
    }

private:
    Grid& model_;
    int rows_;
    int cols_;
};

GridView::GridView(wxWindow* parent, int id, Grid& model, const wxPoint& pos, const wxSize& size)
    : wxGrid(parent, id, pos, size, wxWANTS_CHARS | wxBORDER_SIMPLE), model_(model) {
    table_ = new Table(model_);
    // Passing true hands ownership of the table to the grid, which deletes it; table_ is just a
    // borrowed pointer for calling SyncSize.
    SetTable(table_, true, wxGridSelectCells);
    SetDefaultCellOverflow(false);
    SetGridLineColour(*wxBLACK);
    SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    // Needs the table in place, since it goes through table_ and sizes rows and columns the grid
    // must already have.
    SyncLayout();
    model_.SetChangeListener([this] { OnModelChanged(); });
    Bind(wxEVT_GRID_CELL_CHANGING, &GridView::OnCellChanging, this);
    Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &GridView::OnRightClick, this);
    Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, &GridView::OnRightClick, this);
    Bind(wxEVT_GRID_ROW_SIZE, &GridView::OnRowSize, this);
}

// The listener captures this, so it must be removed before the view goes; the model is held by
// reference and has to outlive the view.
GridView::~GridView() { model_.SetChangeListener(nullptr); }

void GridView::SyncLayout() {
    // Comes first so that the grid has as many rows and columns as the model before they are sized
    // by index.
    table_->SyncSize();
    BeginBatch();
    for (int c = 1; c <= model_.MaxCols(); ++c) SetColSize(c - 1, model_.ColWidth(c));
    SetRowLabelSize(model_.ColWidth(0));
    // Keeps the label row at least 1 pixel high, because wxGrid hides the column labels at size 0.
    SetColLabelSize(std::max(model_.RowHeight(0), 1));
    for (int r = 1; r <= model_.MaxRows(); ++r) SetRowSize(r - 1, model_.RowHeight(r));
    if (model_.FrozenCols() > 0 || model_.FrozenRows() > 0 || GetNumberFrozenCols() > 0) {
        FreezeTo(model_.FrozenRows(), model_.FrozenCols());
    }
    EndBatch();
}

// The size is brought up to date at once, but the repaint is put off until pending events are
// handled. A burst of 100 cell edits in one handler thus costs a single ForceRefresh. The flag is
// cleared before the refresh so that later changes can queue another.
void GridView::OnModelChanged() {
    table_->SyncSize();
    if (refreshPending_) return;
    refreshPending_ = true;
    CallAfter([this] {
        refreshPending_ = false;
        ForceRefresh();
    });
}

// Copies the view's selection to the model, shifting from 0-based to 1-based cells. The selected
// block wins; without one the cursor cell becomes a block of one cell, and with neither the
// model's selection is cleared.
void GridView::SyncSelection() {
    if (GetNumberRows() == 0 || GetNumberCols() == 0) {
        model_.ClearSelection();
        return;
    }
    // The edit commands act on one block: the one selected last. Rows picked apart (with Ctrl)
    // are not joined into one span, which would take in the rows between them.
    bool found = false;
    wxGridBlockCoords last;
    for (const wxGridBlockCoords& block : GetSelectedBlocks()) {
        last = block;
        found = true;
    }
    if (found) {
        // A block across the full width is passed as column 0, the model's label column, to mean
        // entire rows: view rows 2 to 4 become {0, 3, 0, 5}. In a grid of one column each block
        // counts as whole rows.
        const bool wholeRows = last.GetLeftCol() == 0 && last.GetRightCol() == GetNumberCols() - 1;
        if (wholeRows) {
            model_.SetSelectBlock({0, last.GetTopRow() + 1, 0, last.GetBottomRow() + 1});
        } else {
            model_.SetSelectBlock({last.GetLeftCol() + 1, last.GetTopRow() + 1,
                                   last.GetRightCol() + 1, last.GetBottomRow() + 1});
        }
        return;
    }
    const int row = GetGridCursorRow();
    const int col = GetGridCursorCol();
    // wxGrid reports -1 when there is no current cell.
    if (row < 0 || col < 0) {
        model_.ClearSelection();
        return;
    }
    model_.SetSelectBlock({col + 1, row + 1, col + 1, row + 1});
}

// The reverse of the height part of SyncLayout: heights go from the view to the model, with the
// column label height stored as row 0. Column widths are not taken back.
void GridView::TakeRowHeights() {
    for (int r = 1; r <= model_.MaxRows(); ++r) model_.SetRowHeight(r, GetRowSize(r - 1));
    model_.SetRowHeight(0, GetColLabelSize());
}

// Runs before wxGrid stores an edit; a veto leaves the old value in the cell. The checks go from
// locked or static cells to the optional validateEdit hook and then the model's own test, so the
// hook sees a text before the model does.
void GridView::OnCellChanging(wxGridEvent& event) {
    const int col = event.GetCol() + 1;
    const int row = event.GetRow() + 1;
    const std::string text = FromWx(event.GetString());
    if (model_.IsLocked(col, row) || model_.CellType(col, row) == GridCellType::Static) {
        event.Veto();
        return;
    }
    if (validateEdit && !validateEdit(col, row, text)) {
        event.Veto();
        return;
    }
    // An integer cell outside its range is refused by the model itself.
    if (model_.CellType(col, row) == GridCellType::Integer && !model_.EditCell(col, row, text)) {
        event.Veto();
    }
}

void GridView::OnRightClick(wxGridEvent& event) {
    // A click on a label carries -1 for the row or column, so there is no cell to move to. A click
    // inside the selection leaves the cursor alone.
    if (event.GetRow() >= 0 && event.GetCol() >= 0 &&
        !IsInSelection(event.GetRow(), event.GetCol())) {
        SetGridCursor(event.GetRow(), event.GetCol());
    }
    // The model must hold the current selection before the callback runs, as the callback is given
    // just a position.
    SyncSelection();
    if (onRightClick) onRightClick(ScreenToClient(wxGetMousePosition()));
}

void GridView::OnRowSize(wxGridSizeEvent& event) {
    const int row = event.GetRowOrCol();
    // The new height reaches the model before onRowResized is called, so the callback can read it
    // there.
    if (row >= 0) model_.SetRowHeight(row + 1, GetRowSize(row));
    if (onRowResized) onRowResized();
    event.Skip();
}
