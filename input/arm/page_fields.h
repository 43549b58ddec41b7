// The controls of a reinforcement or axes page as its logic sees them (the window side supplies
// them, tests keep them in memory), and the scheme view the pages show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Control values by control id. Texts are CP1251. A list's selection is its 0-based index, -1
// when nothing is selected.
class PageFields {
public:
    virtual ~PageFields() = default;

    virtual std::string Text(int id) const = 0;
    virtual void SetText(int id, std::string_view text) = 0;
    virtual int Selection(int id) const = 0;
    virtual void SetSelection(int id, int index) = 0;
    // Replaces the entries of a list; nothing is selected afterwards.
    virtual void SetItems(int id, const std::vector<std::string>& items) = 0;
    virtual bool Checked(int id) const = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    virtual void Enable(int id, bool enabled) = 0;
};

class Grid;
enum class GridKind;

// Sets up a page's grid model from its entry of the grid layouts: columns, `rows` rows and the
// header texts.
void SetupPageGrid(Grid& grid, GridKind kind, int rows);

// Shows the scheme window with the view of the page and repaints it.
void ShowSchemeView(std::int32_t view);

// The number of a field as "%g" reads it; 0 when the text is empty or holds no number.
float FieldValue(const PageFields& fields, int id);

// The seven rebar class names ("A-I" .. "Bp-I") and the standards of class k (1..7), from the
// string table.
std::vector<std::string> ArmClassNames();
std::vector<std::string> ArmStandardNames(int k);
// Fills a class list and its standards list with a record's class and standard selected (a value
// outside the lists selects nothing).
void ShowArmClass(PageFields& fields, int classId, int standardId, int k, int standard);
