// The document tree "Результаты" beside the drawings window: the documents of the set with
// their beams, columns, cut sections and sheets, the pages a pick shows and the marks of the
// sheets for the output of the marked documents.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "output/drawings_view.h"

// One line of the tree.
struct TREEITEM {
    char text[255];
    uint8_t level;   // 0 the root, 1 a document, 2 an entry of a document, 3 a sheet of an entry
    uint8_t kind;    // kTreeGroup or kTreePage
    int32_t key;     // identifies a page; a document of one page has its document number
    int32_t sheet;   // the sheet number the page is marked under; 0 for groups
    int32_t marked;  // 1 when marked
};
inline constexpr uint8_t kTreeGroup = 1;
inline constexpr uint8_t kTreePage = 2;
inline constexpr int32_t kTreeRootKey = 999;

// The items in tree order (they grow with the set: every document gets all its entries).
extern std::vector<TREEITEM> gTreeItems;
// Per document number d (index d, 1 .. gTreeDocCount - 1): (page count, first key); (0, d) for a
// document shown as one page.
extern std::vector<std::pair<int32_t, int32_t>> gTreeDocs;
// Documents of the set plus one: 16 in the working drawings, 4 in the product set.
extern int32_t gTreeDocCount;

// What one document contributes: -1 left out of the tree, 0 one page shown by the document
// line, n > 0 named pages (names CP1251); *firstSheet the sheet of its first page.
int ListKzhItems(int id, int* firstSheet, std::vector<std::string>* names);
int ListKzhiItems(int id, int* firstSheet, std::vector<std::string>* names);

// Builds the items and gTreeDocs for the set (gKzhiMode) anew and clears every mark.
void BuildTreeItems();

// Marks or unmarks item `index` with every item below it (up to the next item of the same or a
// shallower level) and the sheets they stand for. Returns the range [first, last) of the
// items changed; empty while a print or DXF output runs.
std::pair<int, int> ToggleTreeMark(int index);

// The document and page a tree item shows; false for the root and the groups.
bool TreeItemPage(int index, int* id, int* page);

// A pick in the tree: the item's page stored and its document command sent to the window.
// Nothing happens for the root, a group, or while a print or DXF output runs.
void PickTreeItem(DrawingsWindow& window, int index);

// Store the page of document `id` and send the window the document's command.
void ShowKzhPage(DrawingsWindow& window, int id, int page);
void ShowKzhiPage(DrawingsWindow& window, int id, int page);
