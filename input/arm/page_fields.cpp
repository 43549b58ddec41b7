// Reading page fields and filling the rebar class lists from the string table.
#include "input/arm/page_fields.h"

#include <cstdio>
#include <cstring>

#include "core/number_parsing.h"
#include "input/pages/grid_layout.h"
#include "input/scheme/scheme_state.h"
#include "platform/grid.h"
#include "platform/string_table.h"

// Connects the pages' logic with their controls, the string table, the shared grid layout and the
// scheme window. A number is read from a field's text, with 0 kept as the value when parsing sets
// none. The class and standard lists are built from consecutive string ids and shown with a
// record's 1-based values turned into 0-based selections.
float FieldValue(const PageFields& fields, int id) {
    float value = 0.0f;
    ParseDlgNumber(fields.Text(id).c_str(), &value);
    return value;
}

std::vector<std::string> ArmClassNames() {
    std::vector<std::string> names;
    for (int k = 1; k <= 7; ++k) {
        names.emplace_back(Str(599 + k));
    }
    return names;
}

std::vector<std::string> ArmStandardNames(int k) {
    std::vector<std::string> names;
    if (k < 1 || k > 7) return names;
    short count = 0;
    // For class 3 the count is in string 830 and the names start at 831. Text without a number
    // leaves the count at 0, so the list is empty.
    std::sscanf(Str(800 + 10 * k), "%hd", &count);
    // A class has at most nine standards: the ids of the next class follow.
    for (int j = 1; j <= count && j <= 9; ++j) {
        names.emplace_back(Str(800 + 10 * k + j));
    }
    return names;
}

void ShowArmClass(PageFields& fields, int classId, int standardId, int k, int standard) {
    fields.SetItems(classId, ArmClassNames());
    // Selected only after SetItems, which drops the selection.
    fields.SetSelection(classId, k >= 1 && k <= 7 ? k - 1 : -1);
    const std::vector<std::string> standards = ArmStandardNames(k);
    fields.SetItems(standardId, standards);
    fields.SetSelection(standardId, standard >= 1 && standard <= static_cast<int>(standards.size())
                                        ? standard - 1
                                        : -1);
}

void ShowSchemeView(std::int32_t view) {
    gShemView = view;
    ShowShemWindow();
    InvalidateShemWindow();
}

void SetupPageGrid(Grid& grid, GridKind kind, int rows) {
    FillGridLayout(kind, rows);
    grid.SetMaxCols(gGridLayout.cols);
    grid.SetMaxRows(gGridLayout.rows);
    for (int c = 1; c <= gGridLayout.cols && c <= kGridLayoutCols; ++c) {
        const char* text = gGridLayout.header[c - 1];
        // Row 0 holds the headers; strnlen keeps the read inside a header field that is filled to
        // its end.
        grid.SetCellText(c, 0, std::string_view(text, strnlen(text, sizeof gGridLayout.header[0])));
    }
}
