// The controls of a reinforcement or axes page as its logic sees them, and the window services
// the logic asks for: the window side supplies both, tests keep them in memory.
#pragma once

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

// What a page asks of the windows around it.
class PageHost {
public:
    virtual ~PageHost() = default;

    // Shows the scheme window with the given view and repaints it.
    virtual void ShowScheme(int view) = 0;
    // Repaints the scheme window after a change of data.
    virtual void RepaintScheme() = 0;
    // The working-array index of the element the page shows, for the scheme's highlight.
    virtual void PublishCurrent(int index) = 0;
};

// Scheme views of the reinforcement and axes pages.
inline constexpr int kViewSlabArm = 6;
inline constexpr int kViewBeamArm = 7;
inline constexpr int kViewAxesHor = 8;
inline constexpr int kViewAxesVer = 9;
inline constexpr int kViewColumnArm = 10;

// The number of a field as "%g" reads it; 0 when the text is empty or holds no number.
float FieldValue(const PageFields& fields, int id);

// The seven rebar class names ("A-I" .. "Bp-I") and the standards of class k (1..7), from the
// string table.
std::vector<std::string> ArmClassNames();
std::vector<std::string> ArmStandardNames(int k);
// Fills a class list and its standards list with a record's class and standard selected (a value
// outside the lists selects nothing).
void ShowArmClass(PageFields& fields, int classId, int standardId, int k, int standard);
