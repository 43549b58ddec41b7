// The sheet choice dialogs of the drawings window: the list of sheets, top-layout variants,
// beam sheets, column sheets, cut-section sheets, cages and meshes each dialog offers, the entry
// it preselects and what its OK stores in the current items.
#pragma once

#include <string>
#include <vector>

#include "output/drawings_view.h"
#include "platform/ui.h"

// Texts of the lists and the tree (string table).
inline constexpr int kStrListSheet = 11052;   // "Лист %hd"
inline constexpr int kStrListKarkas = 11053;  // "Каркас КР%hd"
inline constexpr int kStrListSetka = 11054;   // "Сетка С%hd"
inline constexpr int kStrListRazrez = 11055;  // "Разрез %hd-%hd"
inline constexpr int kStrListTopAll = 11082;  // the three top-layout variants from here

// One sheet of a beam or a column document, in the order the documents run.
struct ElementSheet {
    int element = 0;  // 0-based beam or column
    int number = 0;   // the beam's or column's number
    int sheet = 0;    // 1-based within its document
};
// The sheets of every beam with sheets (gBalkaArm), and of every column with sheets (gKolonArm).
std::vector<ElementSheet> BalkaSheetList();
std::vector<ElementSheet> KolonSheetList();

// String `id` of the string table formatted with one or two numbers (as 16-bit values).
std::string ListText(int id, int a, int b = 0);

// What one dialog shows when it opens (texts CP1251).
struct ChoiceList {
    const char* templateName = "";  // "LIST", "ARMV", ...
    int listId = 0;                 // the list box
    int helpTopic = 0;
    std::vector<std::string> entries;
    int selection = 0;  // the entry preselected
};

// Opening: the entries, the filled flag of the dialog and the preselection.
ChoiceList OpenChoice(ChoiceDialog dialog);
// OK with entry `selection` selected (-1 for none): the choice into the current items; the
// beam and column dialogs load the chosen element's results (a failure is reported, OK all the
// same). Returns IDOK.
int AcceptChoice(ChoiceDialog dialog, int selection, WindowRef owner);
