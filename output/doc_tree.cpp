// The document tree's items, marks and picks.
#include "output/doc_tree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/program_state.h"
#include "design/products.h"
#include "output/cut_sections.h"
#include "output/doc_state.h"
#include "output/output_commands.h"
#include "output/print_job.h"
#include "output/sheet_choice.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "records/slab_records.h"

// Builds the lines of the document tree and turns a pick in it back into a document command.
// BuildTreeItems asks ListKzhItems or ListKzhiItems what each document contributes, AddEntries
// lays out its pages, and gTreeDocs records the run of page keys the document received.
// TreeItemPage reads that run to find document and page; ShowKzhPage or ShowKzhiPage then stores
// the page in the current item the document uses and sends the command. Items, keys and gTreeDocs
// belong to one build and the set chosen then, so the tree has to be built anew when either
// changes.
std::vector<TREEITEM> gTreeItems;
std::vector<std::pair<int32_t, int32_t>> gTreeDocs;
int32_t gTreeDocCount = 0;

namespace {

constexpr int kStrBeam = 11050;      // "Балка Бм%hd"
constexpr int kStrColumn = 11086;    // "Колонна Км%hd"
constexpr int kStrKzhDocs = 11098;   // "16": documents of the working drawings plus one
constexpr int kStrKzhiDocs = 11150;  // "4"
constexpr int kStrKzhRoot = 11099;  // "Выходные документы", then the documents' names
constexpr int kStrKzhiRoot = 11151;
constexpr int kStrNameSheet = 72017;  // ". " between a beam's name and its only sheet
// Page keys run from here, group keys from kGroupKeys, apart from the document numbers.
constexpr int32_t kPageKeys = 1000;
// Far above the page keys, so that a group's key does not fall into the page range of a document.
constexpr int32_t kGroupKeys = 100000000;

// k sheets as pages "Лист 1" .. "Лист k"; one sheet is the document line itself.
int Sheets(int k, std::vector<std::string>* names) {
    // A return of 0 tells BuildTreeItems to make the document line itself the page; two sheets or
    // more give names and a group.
    if (k <= 1) return 0;
    for (int s = 1; s <= k; ++s) names->push_back(ListText(kStrListSheet, s));
    return k;
}

int Named(std::vector<std::string>* names) { return static_cast<int>(names->size()); }

// The numbers of the cut sections in the order of the set.
std::vector<int> UsedSections() {
    std::vector<int> numbers;
    for (const RazrezRef& r : RazrezSetOrder())
        if (r.cut->number > 0) numbers.push_back(r.cut->number);
    return numbers;
}

bool FormworkLeftOut() {
    // Formwork plan and sections share this test: both stay out without sections, and also for a
    // design of a single beam without slabs.
    return gBeamAll.docReg.razrezCount == 0 || (gDesBalkaCount == 1 && gDesPlitaCount == 0);
}

struct Builder {
    int32_t nextPage = kPageKeys;
    int32_t nextGroup = kGroupKeys;

    void Add(const std::string& text, int level, uint8_t kind, int32_t key, int32_t sheet) {
        // Zeroed first, so a new item starts unmarked, in step with the cleared sheet marks.
        TREEITEM item{};
        std::snprintf(item.text, sizeof item.text, "%s", text.c_str());
        item.level = static_cast<uint8_t>(level);
        item.kind = kind;
        item.key = key;
        item.sheet = sheet;
        gTreeItems.push_back(item);
    }
    // A page of the document; returns its page number's key.
    void Page(const std::string& text, int level, int32_t sheet) {
        // Page keys rise by one without gaps within a document. TreeItemPage depends on this when
        // it takes the page number from the distance to the first key.
        Add(text, level, kTreePage, nextPage++, sheet);
    }
    // Groups draw on a counter of their own; taking a page key here would shift the page numbers
    // after it. Sheet 0 keeps a group out of the sheet marks.
    void Group(const std::string& text, int level) { Add(text, level, kTreeGroup, nextGroup++, 0); }
};

// The entries of a document with pages, in tree order from page 1.
void AddEntries(Builder& b, int id, int first, const std::vector<std::string>& names) {
    int page = 0;
    // Hands out first, first + 1 and so on, so it may be called just once per page and not for a
    // group.
    auto sheetOf = [&] { return first + page++; };
    if (id == 133 || id == 134) {
        // One entry per sheet, the sheets of an element side by side. Each run of equal elements
        // becomes one entry: elements 0, 0, 1 from sheet 7 give a group with sheets 7 and 8, then
        // a page on sheet 9.
        const std::vector<ElementSheet> sheets = id == 133 ? BalkaSheetList() : KolonSheetList();
        std::size_t entry = 0;
        for (std::size_t i = 0; i < sheets.size(); ++entry) {
            const int element = sheets[i].element;
            std::size_t n = 0;
            while (i + n < sheets.size() && sheets[i + n].element == element) ++n;
            // Names are matched by position, not by element number, so the names and the runs have
            // to come in the same order. A run without a name gets an empty text.
            const std::string name = entry < names.size() ? names[entry] : std::string();
            if (n == 1) {
                // A beam with one sheet shows its name and the text of sheet 1, a column its name
                // alone.
                b.Page(id == 133 ? name + Str(kStrNameSheet) + ListText(kStrListSheet, 1) : name, 2,
                       sheetOf());
            } else {
                b.Group(name, 2);
                for (std::size_t s = 1; s <= n; ++s)
                    b.Page(ListText(kStrListSheet, static_cast<int>(s)), 3, sheetOf());
            }
            i += n;
        }
        return;
    }
    if (id == 144) {
        const DOCREG& reg = gBeamAll.docReg;
        for (std::size_t k = 0; k < names.size(); ++k) {
            // Section k takes its sheet count from entry k of the register, so names and counts
            // both have to follow the order of the set. From the 51st section on, one sheet is
            // assumed.
            const int sheets = k < 50 ? reg.razrezSheets[k] : 1;
            if (sheets <= 1) {
                b.Page(names[k], 2, sheetOf());
            } else {
                b.Group(names[k], 2);
                for (int s = 1; s <= sheets; ++s) b.Page(ListText(kStrListSheet, s), 3, sheetOf());
            }
        }
        return;
    }
    for (const std::string& name : names) b.Page(name, 2, sheetOf());
}

// The document command of a tree pick, which takes the stored page and asks nothing.
void SendPick(DrawingsWindow& window, int id) {
    // Set just around the command, since the flag makes the command take the stored page instead
    // of asking for one.
    gTreePick = 1;
    DrawingsCommand(window, id);
    // A command that ended before taking the page leaves no pick behind for the next one.
    gTreePick = 0;
}

}  // namespace

int ListKzhItems(int id, int* firstSheet, std::vector<std::string>* names) {
    const DOCREG& reg = gBeamAll.docReg;
    const PlateM& p = SlabDesignHeader();
    const bool results = gResFile != nullptr;
    const bool bars = gPlitaBarsFlag != 0;
    names->clear();
    *firstSheet = 0;
    // Without a results file just the scheme, the formwork plan and the sections can be listed;
    // they then use the fixed sheet numbers 1, 2 and from 3 on.
    if (!results && id != 132 && id != 143 && id != 144) return -1;
    switch (id) {
        case 130:
            *firstSheet = gListN;
            return Sheets(reg.generalSheets, names);
        case 131:
            *firstSheet = reg.notesSheet;
            return 0;
        case 132:
            *firstSheet = results ? reg.schemeSheet : 1;
            return 0;
        case 133:
            if (gDesBalkaCount == 0 || !gFlagB) return -1;
            // An element without sheets gets no name, which keeps the names in step with the runs
            // of the sheet list in AddEntries.
            for (int i = 0; i < gDesBalkaArmCount && i < kMaxElements; ++i)
                if (gBalkaArm[i].sheetCount > 0)
                    names->push_back(ListText(kStrBeam, gBalkaArm[i].beamNumber));
            *firstSheet = reg.balkaFirstSheet;
            return names->empty() ? -1 : Named(names);
        case 134:
            if (gDesKolonCount == 0) return -1;
            for (int i = 0; i < gDesKolonCount && i < kMaxElements; ++i)
                if (gKolonArm[i].sheetCount > 0)
                    names->push_back(ListText(kStrColumn, gKolonArm[i].columnNumber));
            *firstSheet = reg.kolonFirstSheet;
            return names->empty() ? -1 : Named(names);
        case 135:
            // The layout needs something to show, meshes or bars, and a finished bottom design.
            if ((p.meshCount == 0 && !bars) || p.bottomDone == 0) return -1;
            *firstSheet = p.bottomSheet;
            return 0;
        case 136:
            if ((p.topMeshCount == 0 && !bars) || p.topDone == 0) return -1;
            // The three names come from consecutive string ids; page 1, 2 or 3 becomes variant 0,
            // 1 or 2 in ShowKzhPage.
            for (int i = 0; i < 3; ++i) names->push_back(Str(kStrListTopAll + i));
            *firstSheet = p.topSheet;
            return 3;
        case 137:
            if (reg.detSheets == 0) return -1;
            *firstSheet = reg.detFirstSheet;
            return Sheets(reg.detSheets, names);
        case 138:
        case 139:
            // Bill and specification by slabs cover both layers, so reinforcement in either and
            // one finished layer are enough.
            if (!(p.meshCount || p.topMeshCount || bars) || !(p.bottomDone || p.topDone)) return -1;
            if (id == 138) {
                *firstSheet = p.billSheet;
                return 0;
            }
            *firstSheet = p.specSheet;
            return Sheets(p.specSheets, names);
        case 140:
            // Sheet number 0 in the register stands for a document that is not issued.
            if (reg.billSheet == 0) return -1;
            *firstSheet = reg.billSheet;
            return 0;
        case 141:
            if (reg.specFirstSheet == 0) return -1;
            *firstSheet = reg.specFirstSheet;
            return Sheets(reg.specSheets, names);
        case 142:
            if (p.holeSheets == 0) return -1;
            *firstSheet = p.holeSheet;
            return Sheets(p.holeSheets, names);
        case 143:
            if (FormworkLeftOut()) return -1;
            *firstSheet = results ? reg.formworkSheet : 2;
            return 0;
        case 144:
            if (FormworkLeftOut()) return -1;
            // The names follow the order of the set, and their sheets start right after the
            // formwork plan.
            for (int n : UsedSections()) names->push_back(ListText(kStrListRazrez, n, n));
            *firstSheet = results ? reg.formworkSheet + 1 : 3;
            return names->empty() ? -1 : Named(names);
        default:
            return -1;
    }
}

int ListKzhiItems(int id, int* firstSheet, std::vector<std::string>* names) {
    const DOCREG& reg = gBeamAll.docReg;
    const bool a4 = gFormatK == 1;
    names->clear();
    *firstSheet = 0;
    if (!gResFile) return -1;
    switch (id) {
        case 150:
            *firstSheet = gListNKG;
            return Sheets(reg.kzhiGeneralSheets, names);
        case 151:
        case 152: {
            const bool cages = id == 151;
            const int count = cages ? gKar.Count() : gNet.Count();
            if (count == 0) return -1;
            *firstSheet = cages ? reg.karkasFirstSheet : reg.setkaFirstSheet;
            // Off A4 the pages are sheets; on A4 each cage or mesh is a page of its own.
            if (!a4) return Sheets(cages ? reg.karkasSheets : reg.setkaSheets, names);
            const int first = cages ? gKarN : gNetN;
            // Numbering continues from the set's first number: with first = 5 and three cages the
            // names carry 5, 6 and 7.
            for (int k = 0; k < count; ++k)
                names->push_back(ListText(cages ? kStrListKarkas : kStrListSetka, first + k));
            // Even a single cage or mesh is returned as 1, not 0, so it appears as a group with
            // one page.
            return count;
        }
        default:
            return -1;
    }
}

void BuildTreeItems() {
    const bool kzhi = gKzhiMode == 1;
    gTreeDocCount = std::atoi(Str(kzhi ? kStrKzhiDocs : kStrKzhDocs));
    // A text that does not give a positive number leaves 1, and the tree then holds the root
    // alone.
    if (gTreeDocCount < 1) gTreeDocCount = 1;
    gTreeItems.clear();
    // A document left out keeps {0, 0}, which TreeItemPage cannot match because its document
    // numbers start at 1.
    gTreeDocs.assign(static_cast<std::size_t>(gTreeDocCount), {0, 0});
    ClearSheetMarks();
    Builder b;
    const int rootText = kzhi ? kStrKzhiRoot : kStrKzhRoot;
    b.Add(Str(rootText), 0, kTreePage, kTreeRootKey, 0);
    std::vector<std::string> names;
    for (int d = 1; d < gTreeDocCount; ++d) {
        // Document 1 is command 130 in the working drawings and 150 in the product set;
        // TreeItemPage uses the same bases the other way round.
        const int id = (kzhi ? 149 : 129) + d;
        int first = 0;
        const int pages =
            kzhi ? ListKzhiItems(id, &first, &names) : ListKzhItems(id, &first, &names);
        if (pages < 0) continue;
        const std::string text = Str(rootText + d);
        gTreeDocs[static_cast<std::size_t>(d)] = {0, d};
        if (pages == 0) {
            b.Add(text, 1, kTreePage, d, first);
            continue;
        }
        b.Add(text, 1, kTreeGroup, d, 0);
        const int32_t firstKey = b.nextPage;
        AddEntries(b, id, first, names);
        // The count comes from the keys used, not from `pages`, which counts names. Three beams,
        // one of them with two sheets, take keys 1000 to 1003 and give {4, 1000}.
        gTreeDocs[static_cast<std::size_t>(d)] = {b.nextPage - firstKey, firstKey};
    }
}

std::pair<int, int> ToggleTreeMark(int index) {
    const int count = static_cast<int>(gTreeItems.size());
    if (OutputBusy() || index < 0 || index >= count) return {index, index};
    TREEITEM& item = gTreeItems[static_cast<std::size_t>(index)];
    // The picked item's new state is given to its whole branch, whatever the state of the lines
    // below it; at the root, level 0, that is the whole tree.
    const int32_t marked = item.marked ? 0 : 1;
    int last = index + 1;
    while (last < count && gTreeItems[static_cast<std::size_t>(last)].level > item.level) ++last;
    for (int i = index; i < last; ++i) {
        TREEITEM& t = gTreeItems[static_cast<std::size_t>(i)];
        t.marked = marked;
        // Root and groups carry sheet 0, so just pages reach the sheet marks.
        if (t.sheet != 0) MarkSheet(t.sheet, marked != 0);
    }
    return {index, last};
}

bool TreeItemPage(int index, int* id, int* page) {
    if (index <= 0 || index >= static_cast<int>(gTreeItems.size())) return false;
    const TREEITEM& item = gTreeItems[static_cast<std::size_t>(index)];
    if (item.kind != kTreePage) return false;
    const int base = gKzhiMode == 1 ? 149 : 129;
    for (int d = 1; d < static_cast<int>(gTreeDocs.size()); ++d) {
        const auto [pages, first] = gTreeDocs[static_cast<std::size_t>(d)];
        // A document of one page is known by its own number, which stays below the page keys.
        if (pages == 0 && first == d && item.key == d) {
            *id = base + d;
            *page = 1;
            return true;
        }
        // With {4, 1000} the key 1002 is page 3.
        if (pages > 0 && item.key >= first && item.key < first + pages) {
            *id = base + d;
            *page = item.key - first + 1;
            return true;
        }
    }
    return false;
}

void PickTreeItem(DrawingsWindow& window, int index) {
    if (OutputBusy()) return;
    int id = 0, page = 0;
    if (!TreeItemPage(index, &id, &page)) return;
    if (gKzhiMode == 1) {
        ShowKzhiPage(window, id, page);
    } else {
        ShowKzhPage(window, id, page);
    }
}

void ShowKzhPage(DrawingsWindow& window, int id, int page) {
    switch (id) {
        case 130:
        case 137:
        case 139:
        case 141:
        case 142:
            gCurSheet = page;
            break;
        case 133:
            gBalkaSheetIdx = page;
            break;
        case 134:
            gKolonSheetIdx = page;
            // In this format the column's page is stored as the current sheet too.
            if (gFormat == 2) gCurSheet = page;
            break;
        case 136:
            gSetkaTopVariant = page - 1;
            break;
        case 144:
            gCurRazrez = page;
            break;
        // The remaining documents have one page, so there is nothing to store before the command.
        default:
            break;
    }
    SendPick(window, id);
}

void ShowKzhiPage(DrawingsWindow& window, int id, int page) {
    // Has to agree with the test in ListKzhiItems: on A4 the page counts cages or meshes,
    // otherwise sheets.
    const bool a4 = gFormatK == 1;
    switch (id) {
        case 150:
            gCurSheet = page;
            break;
        case 151:
            (a4 ? gCurKarkas : gCurSheet) = page;
            break;
        case 152:
            (a4 ? gCurSetka : gCurSheet) = page;
            break;
        default:
            break;
    }
    SendPick(window, id);
}
