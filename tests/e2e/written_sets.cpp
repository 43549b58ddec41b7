// Writing and checking the drawing sets of a designed floor for the end-to-end tests.
#include "tests/e2e/written_sets.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "core/program_state.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/cut_sections.h"
#include "output/doc_state.h"
#include "output/doc_tree.h"
#include "output/drawings_view.h"
#include "output/load_results.h"
#include "output/page_render.h"
#include "output/razrez_dialog.h"
#include "output/sheet_output.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/testing/scripted_ui.h"
#include "tests/support/shell_command.h"

namespace {

namespace fs = std::filesystem;

// Format 2 gives " A3 " and every other value " A4 ", so SetName("office_bars", 1, false) is
// "office_bars A4 KZH". WriteBothSets and ScreenFaults both name their sets here, so written
// sheets and screened pages carry the same set name.
std::string SetName(const std::string& name, int format, bool productSet) {
    return name + (format == 2 ? " A3 " : " A4 ") + (productSet ? "KZHI" : "KZH");
}

// The drawings window as the tree's picks need it: nothing is painted, no dialog is shown.
class QuietDrawingsWindow : public DrawingsWindow {
public:
    // A made-up non-null handle with no window behind it; it may be compared or passed on but not
    // used as a real window.
    WindowRef Ref() override { return reinterpret_cast<WindowRef>(0x300); }
    void Repaint() override {}
    void FitViewWindow() override {}
    void UpdateViewMenu() override {}
    // Each dialog answers as if cancelled, so a pick that asks for one goes on without blocking
    // the test.
    int RunChoiceDialog(ChoiceDialog) override { return IDCANCEL; }
    int RunOutputDialog(bool) override { return IDCANCEL; }
    int RunRazrezDialog() override { return IDCANCEL; }
    int RunShtampDialog(int) override { return IDCANCEL; }
    void ShowAbout() override {}
    // Unlike the empty overrides this does real work: it refills gTreeItems, the list ScreenFaults
    // is walking by index.
    void RebuildTree() override { BuildTreeItems(); }
    void CloseWindow() override {}
};

// The kind of sheet of a tree document, as the lists of faults name it.
std::string ScreenKind(int id) {
    static const std::map<int, const char*> kinds = {
        {130, "general"},   {131, "notes"},     {132, "scheme"},  {133, "beam"},
        {134, "column"},    {135, "bottom"},    {136, "top"},     {137, "details"},
        {138, "slab_bill"}, {139, "slab_spec"}, {140, "bill"},    {141, "spec"},
        {142, "holes"},     {143, "formwork"},  {144, "section"}, {150, "kzhi_general"},
        {151, "cage"},      {152, "mesh"}};
    // An id outside the table still gets a distinct name, for example 145 becomes "doc145".
    const auto k = kinds.find(id);
    return k == kinds.end() ? "doc" + std::to_string(id) : k->second;
}

}  // namespace

// Returns two entries, the working set first and the product set second. A set whose drawings do
// not open, or whose output does not end in Done, stays in the result with no sheets, so a caller
// has to look for emptiness.
std::vector<SheetSet> WriteBothSets(const std::string& name, int format, const fs::path& folder,
                                    WindowRef owner) {
    std::vector<SheetSet> sets;
    for (const bool productSet : {false, true}) {
        // The format and the set's mode are globals, put in place before OpenDrawings and the
        // listing that follow.
        gFormat = gFormatK = format;
        // The axes through the plan, as the drawings window shows them when it opens.
        gDoc.axesThrough = 1;
        gDoc.axesContour = 0;
        gKzhiMode = productSet ? 1 : 0;
        SheetSet set;
        set.name = SetName(name, format, productSet);
        set.productSet = productSet;
        if (OpenDrawings(owner) != 0) {
            sets.push_back(std::move(set));
            continue;
        }
        PrepareDrawingsSet();
        gPrintMode = 3;
        // The output calls return only a status, so the sheets are listed beforehand, under the
        // same print mode, to know which numbered files to fetch afterwards.
        const std::vector<BatchSheet> batch = productSet ? ListKzhiSheets() : ListKzhSheets();
        const OutputStatus status =
            productSet ? OutputKzhiSheets(nullptr, owner) : OutputKzhSheets(nullptr, owner);
        gPrintMode = 0;
        const fs::path kept = folder / (name + (format == 2 ? "_A3" : "_A4"));
        fs::create_directories(kept);
        if (status == OutputStatus::Done) {
            for (const BatchSheet& b : batch) {
                // The file's path is worked out again from the result path, the set and the
                // sheet's number. Copies of both sets share one folder per sample and format, and
                // a repeated run replaces them.
                const fs::path file = FsPath(DxfFilePath(gResultPath, productSet, b.number));
                fs::copy_file(file, kept / file.filename(), fs::copy_options::overwrite_existing);
                set.sheets.push_back({b.number, {b.row, kept / file.filename()}});
            }
        }
        ReleaseDrawingsResults();
        sets.push_back(std::move(set));
    }
    // The globals go to fixed values, format 1 and the working set, not to what the caller had
    // before.
    gFormat = gFormatK = 1;
    gKzhiMode = 0;
    gDoc.axesThrough = 0;
    return sets;
}

// Returns an empty string when the cuts are accepted, otherwise the reason in UTF-8. Every path
// that got past OpenDrawings releases the results before returning.
std::string EnterCutSections(const std::vector<CutRow>& atY, const std::vector<CutRow>& atX,
                             WindowRef owner) {
    gKzhiMode = 0;
    // Null when the current interface is not the scripted one; the fixed messages are returned
    // then. The box count taken next makes sure an older message is not quoted: with 2 boxes
    // already there, the first new one is boxes[2].
    ScriptedUi* ui = dynamic_cast<ScriptedUi*>(&GetUi());
    const size_t boxes = ui ? ui->boxes.size() : 0;
    if (OpenDrawings(owner) != 0) {
        // What the program said, where it said anything.
        return ui && ui->boxes.size() > boxes
                   ? "the drawings did not open: " + Cp1251ToUtf8(ui->boxes[boxes].text)
                   : "the drawings did not open";
    }
    PrepareDrawingsSet();
    gPrintMode = 3;
    const std::vector<BatchSheet> sheets = ListKzhSheets();
    gPrintMode = 0;
    // The sheet of row 3 is drawn before the dialog model is made, and with the print mode already
    // back at 0; without it no cuts are entered.
    const auto scheme =
        std::find_if(sheets.begin(), sheets.end(), [](const BatchSheet& s) { return s.row == 3; });
    if (scheme == sheets.end() || RunKzhSheet(nullptr, *scheme, owner) != PageStatus::Drawn) {
        ReleaseDrawingsResults();
        return "the structural scheme was not drawn";
    }
    RazrezDialogModel dialog;
    // The row is raised before the cells are set, so the first cut lands in row 1 and row 0 is
    // left alone.
    const auto fill = [](Grid& g, const std::vector<CutRow>& cuts) {
        int row = 0;
        for (const CutRow& c : cuts) {
            ++row;
            g.SetCellText(1, row, c.number);
            g.SetCellText(2, row, c.coord);
            g.SetCellText(3, row, c.start);
            g.SetCellText(4, row, c.end);
        }
    };
    fill(dialog.GridY(), atY);
    fill(dialog.GridX(), atX);
    const size_t shown = ui ? ui->boxes.size() : 0;
    std::string refused;
    if (!dialog.Accept(owner)) {
        refused = ui && ui->boxes.size() > shown ? Cp1251ToUtf8(ui->boxes[shown].text)
                                                 : "the cut sections were refused";
    }
    // Done after a refusal too, so the lists are compacted whichever way Accept ended.
    CompactRazrezLists();
    ReleaseDrawingsResults();
    return refused;
}

// Adds to `found` and `sets` without clearing them, so calls for several samples can gather into
// the same containers. Returns the number of pages that were really drawn; a set that does not
// open adds neither pages nor a name.
int ScreenFaults(const std::string& name, int format, WindowRef owner,
                 std::vector<FoundFault>* found, std::set<std::string>* sets) {
    int pages = 0;
    for (int set : {0, 1}) {
        gFormat = gFormatK = format;
        gKzhiMode = set;
        if (OpenDrawings(owner) != 0) continue;
        PrepareDrawingsSet();
        BuildTreeItems();
        // The pens of the sheets, as the drawings window makes them when it opens.
        MakeDrawPens(0);
        QuietDrawingsWindow window;
        const std::string setName = SetName(name, format, set == 1);
        sets->insert(setName);
        // The size is read afresh on each pass, since a pick may rebuild the tree through the
        // window.
        for (int i = 0; i < static_cast<int>(gTreeItems.size()); ++i) {
            int id = 0, page = 0;
            // Lines that stand for no page are passed over.
            if (!TreeItemPage(i, &id, &page)) continue;
            PickTreeItem(window, i);
            // A new device context per page keeps one page's texts out of the next page's check.
            // Its 1280 x 1024 size matches the view's client area below.
            TextBoxDc dc;
            dc.MeasureByDrawingFace(true);
            dc.SetDeviceCap(HORZRES, 1280);
            dc.SetDeviceCap(VERTRES, 1024);
            ScreenView view;
            view.client = RECT{0, 0, 1280, 1024};
            view.screenHeight = 1024;
            const PageStatus status = set ? RenderKzhiPage(&dc, PageView{&view, nullptr})
                                          : RenderKzhPage(&dc, PageView{&view, nullptr});
            if (status != PageStatus::Drawn) continue;
            ++pages;
            const std::string kind = ScreenKind(id);
            const std::string where = setName + " " + kind + " " + Cp1251ToUtf8(gTreeItems[i].text);
            for (const DeviceFault& f :
                 DeviceSheetFaults(dc, gDraw.page, gDraw.unitsPerMm, 1, false, gDopShtamp != 0)) {
                // The full text, set and kind included, is matched against the accepted faults;
                // only a fault that stays unaccepted is reported.
                const std::string what = where + ": " + f.what;
                if (!UnacceptedScreenFaults(kind, {what}).empty())
                    found->push_back({setName, kind, f.key, what});
            }
        }
        MakeDrawPens(1);
        ReleaseDrawingsResults();
    }
    gFormat = gFormatK = 1;
    gKzhiMode = 0;
    return pages;
}

std::string RunSetChecks(const std::vector<CheckedFloor>& floors, const fs::path& list,
                         bool partial, int* status, bool held) {
    std::ofstream out(list);
    for (const CheckedFloor& floor : floors) {
        out << "--floor\n" << floor.name << "\n";
        if (floor.margin) out << "--margin\n";
        for (const SheetSet& set : floor.sets) {
            if (set.productSet) out << "--products\n";
            // One line per sheet as number:row:path, so sheet 4 of row 3 is written "4:3:" and
            // then its file.
            for (const auto& [number, file] : set.sheets)
                out << number << ":" << file.first << ":" << file.second.string() << "\n";
        }
    }
    // Closed before the command runs, so that the checker reads the whole list and not a part
    // still in the buffer.
    out.close();
    const std::string command =
        PythonScriptCommand("tests/e2e/check_sets.py") +
        (partial ? " --partial" : "") + (held ? WriteOpenFaultsOption() : " --open /dev/null") +
        " " + ShellQuoted("@" + list.string());
    return RunCommand(command + " 2>&1", status);
}
