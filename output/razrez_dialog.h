// The cut-section dialog "Razrez": the two lists of cut sections (cuts at a given Y, cuts at a
// given X) as two grids of 20 rows and four columns, edited on a copy that reaches the project's
// lists only when the check of the coordinates passes.
#pragma once

#include <array>
#include <string>

#include "platform/grid.h"
#include "platform/ui.h"
#include "records/input_records.h"
#include "records/project_file.h"

inline constexpr int kRazrezGridY = 101;
inline constexpr int kRazrezGridX = 102;
inline constexpr int kHelpRazrez = 36;

class RazrezDialogModel {
public:
    // Opening: a copy of both lists, written into the two grids (number "%d", coordinate, start
    // and end "%g"; every row, used or not) with their column headings.
    RazrezDialogModel();

    Grid& GridY() { return gridY_; }
    Grid& GridX() { return gridX_; }

    // OK: both grids read into the copy (a number after leading blanks; text that is empty or not
    // a whole number gives 0), the copy checked against the plan; with a fault (its boxes shown
    // by the check) the project's lists stay as they were and the dialog stays open (false);
    // without, the copy becomes the project's lists (true).
    bool Accept(WindowRef owner);

private:
    void Fill(Grid& grid, const RAZREZ* list);
    void Read(const Grid& grid, RAZREZ* list) const;

    Grid gridY_;
    Grid gridX_;
    std::array<RAZREZ, kMaxRazrez> y_{};
    std::array<RAZREZ, kMaxRazrez> x_{};
};

// A cell's text as a number of the grid: the whole text after leading blanks (trailing blanks
// allowed), else 0.
long ParseRazrezInt(const std::string& text);
float ParseRazrezReal(const std::string& text);
