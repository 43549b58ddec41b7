// The drawings window's commands, menu state, document tree, choice lists and cut-section dialog
// on the designed fixture floor, through a scripted window and the scripted Ui.
#include <cstring>
#include <deque>
#include <functional>
#include <tuple>
#include <vector>

#include "core/program_path.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/title_texts.h"
#include "design/products.h"
#include "graphics/draw_state.h"
#include "output/cut_sections.h"
#include "output/doc_tree.h"
#include "output/output_commands.h"
#include "output/plan_data.h"
#include "output/print_dialogs.h"
#include "output/print_job.h"
#include "output/razrez_dialog.h"
#include "output/sheet_choice.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/output/drawings_fixture.h"

namespace {

// The window the commands act on, with its dialogs answered from scripts.
class ScriptedWindow : public DrawingsWindow {
public:
    // One scripted reply to a sheet or product list. The selection counts from zero, as the
    // entries in the list do, while the current sheet and product numbers set from it count from
    // one.
    struct ChoiceAnswer {
        int result;     // IDOK or IDCANCEL
        int selection;  // the entry chosen on OK
    };
    // Replies are used up in order, one for each choice dialog that opens. With none left the
    // dialog counts as cancelled, so a test that forgets to queue a reply sees the command change
    // nothing.
    std::deque<ChoiceAnswer> choices;
    std::vector<ChoiceList> shown;  // what each choice dialog offered
    // The section and output dialogs are cancelled unless a test puts in its own function, which
    // may run the real dialog model or change globals as the dialog would.
    std::function<int()> razrez = [] { return IDCANCEL; };
    std::function<int(bool)> output = [](bool) { return IDCANCEL; };
    std::vector<int> shtampForms;
    int repaints = 0, fits = 0, updates = 0, rebuilds = 0, closes = 0;

    // A made-up handle that is not null and is never used as a real window. Tests pass it on as
    // the owner where the dialog code wants one.
    WindowRef Ref() override { return reinterpret_cast<WindowRef>(0x200); }
    void Repaint() override { ++repaints; }
    void FitViewWindow() override { ++fits; }
    void UpdateViewMenu() override {
        ++updates;
        // The state is computed and dropped, so the menu code runs at the moment the command asks
        // for it, as it would with a real menu.
        ViewMenuState();
    }
    // Just the user's pick is scripted: the list is built by the real OpenChoice and the pick is
    // applied by the real AcceptChoice. The list is recorded before the reply is looked up, so a
    // cancelled dialog also appears in shown.
    int RunChoiceDialog(ChoiceDialog dialog) override {
        shown.push_back(OpenChoice(dialog));
        if (choices.empty()) return IDCANCEL;
        // Copied before the pop, because the reference from front() dies with the element.
        const ChoiceAnswer a = choices.front();
        choices.pop_front();
        if (a.result != IDOK) return a.result;
        // The result is AcceptChoice's own, not the scripted IDOK, so a refusal there reaches the
        // command.
        return AcceptChoice(dialog, a.selection, Ref());
    }
    int RunOutputDialog(bool dxf) override { return output(dxf); }
    int RunRazrezDialog() override { return razrez(); }
    int RunShtampDialog(int form) override {
        shtampForms.push_back(form);
        return IDOK;
    }
    void ShowAbout() override {}
    void RebuildTree() override {
        ++rebuilds;
        BuildTreeItems();
    }
    void CloseWindow() override { ++closes; }
};

// The document fields of DOCFLAGS that are 1, by name.
std::vector<std::string> ShownDocuments() {
    // Pointers to members let one loop read the flags by name. The table's order fixes the order
    // of the returned names. Title blocks, orientation and display toggles are left out, so a
    // comparison with a single name proves that exactly one document is shown.
    const struct {
        int32_t DOCFLAGS::*field;
        const char* name;
    } docs[] = {{&DOCFLAGS::generalData, "generalData"},
                {&DOCFLAGS::generalNotes, "generalNotes"},
                {&DOCFLAGS::scheme, "scheme"},
                {&DOCFLAGS::formwork, "formwork"},
                {&DOCFLAGS::razrez, "razrez"},
                {&DOCFLAGS::balka, "balka"},
                {&DOCFLAGS::kolon, "kolon"},
                {&DOCFLAGS::setkaBottom, "setkaBottom"},
                {&DOCFLAGS::setkaTop, "setkaTop"},
                {&DOCFLAGS::karkas, "karkas"},
                {&DOCFLAGS::setka, "setka"},
                {&DOCFLAGS::detList, "detList"},
                {&DOCFLAGS::steelBillPlity, "steelBillPlity"},
                {&DOCFLAGS::specPlity, "specPlity"},
                {&DOCFLAGS::steelBillSummary, "steelBillSummary"},
                {&DOCFLAGS::specSummary, "specSummary"},
                {&DOCFLAGS::dira, "dira"}};
    std::vector<std::string> names;
    for (const auto& d : docs)
        if (gDoc.*d.field) names.push_back(d.name);
    return names;
}

// Interface texts are held in CP1251 while the literals in this test are UTF-8, so texts are
// converted before they are compared or searched.
std::string Utf8(const char* cp1251) { return Cp1251ToUtf8(cp1251); }

// Shared state of the tests below: the scripted window, a reset view, and helpers that open a set
// and find rows in its tree.
class DrawingsCommandsTest : public DrawingsTest {
protected:
    // Runs once for the suite, so the tests share one designed floor and change just what they
    // open from it. A derived fixture is a suite of its own and designs the floor again.
    static void SetUpTestSuite() { DesignFloor("zem_drawings_commands"); }

    // The view state sits in globals that outlast a test. A zoom, a chosen beam or a marked sheet
    // left by one test would otherwise change what the next one sees.
    void SetUp() override {
        DrawingsTest::SetUp();
        gDoc = DOCFLAGS{};
        gZoom = gCurSheet = gCurBalka = gCurKolon = gCurRazrez = gTreePick = 0;
        gBalkaSheetIdx = gKolonSheetIdx = gSetkaTopVariant = gPrintMode = 0;
        ClearSheetMarks();
    }
    void TearDown() override {
        // The file goes back before the base class tears down, so that the base finds the handle
        // it expects. The pointer stays null in tests that never hid the results.
        if (savedResFile_) gResFile = savedResFile_;
        DrawingsTest::TearDown();
    }

    // Opens set 0, the working drawings, or otherwise the product set, and shows its starting
    // document. The ASSERT leaves this helper alone, not the calling test. Formats and first-sheet
    // numbers that should enter the register have to be set before the call.
    void OpenSet(int set) {
        ASSERT_EQ(Open(set), 0);
        if (set == 0) {
            StartKzhView(w_);
        } else {
            StartKzhiView(w_);
        }
        BuildTreeItems();
        // A new window drops the repaints, fits and updates made by the start, so tests count from
        // zero. Replies queued before OpenSet are lost with the old window; queue them after it.
        w_ = ScriptedWindow{};
    }
    // The results file seen as missing (given back at the end of the test).
    void HideResults() {
        savedResFile_ = gResFile;
        gResFile = nullptr;
    }
    // Finds the first row with this text at or after from. Page names such as "Лист 2" repeat
    // under many documents, so tests pass the parent's row as the start. If the parent is missing,
    // its -1 becomes a huge size_t, the loop does not run and the result is again -1.
    int FindItem(const std::string& utf8, int from = 0) const {
        for (size_t i = static_cast<size_t>(from); i < gTreeItems.size(); ++i)
            if (Utf8(gTreeItems[i].text) == utf8) return static_cast<int>(i);
        return -1;
    }

    ScriptedWindow w_;
    std::FILE* savedResFile_ = nullptr;
};

TEST_F(DrawingsCommandsTest, TheWorkingDrawingsStartOnTheSchemeInLandscape) {
    // The flags are set against the expected start on purpose: if StartKzhView merely left them
    // alone, the checks of orientation, axes and beam display would fail.
    gDoc.portrait = 1;  // left so by an earlier product-set window
    gDoc.axesContour = 1;
    gDoc.showBalka = 1;
    ASSERT_EQ(Open(0), 0);
    EXPECT_EQ(StartKzhView(w_), 1);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"scheme"});
    EXPECT_EQ(gDoc.landscape, 1);
    EXPECT_EQ(gDoc.portrait, 0);
    EXPECT_EQ(gDoc.axesThrough, 1);
    EXPECT_EQ(gDoc.axesContour, 0);
    EXPECT_EQ(gDoc.showBalka, 0);
    EXPECT_EQ(gDoc.shtamp3, 1);
    // The kind of the shown document is the number of the menu command that shows it, here 132 for
    // the scheme and 150 for the product set's general data.
    EXPECT_EQ(gDocKind, 132);
    EXPECT_EQ(Utf8(gShtamp3.Text64), "Конструктивная схема");
    // The title block's sheet number is the scheme's place in the set, the same 5 that its tree
    // row carries.
    EXPECT_STREQ(gShtamp3.Text70, "5");
    EXPECT_STREQ(gShtamp3.Text71, " ");
    EXPECT_GE(w_.fits, 1);
    EXPECT_GE(w_.updates, 1);
}

TEST_F(DrawingsCommandsTest, TheProductSetStartsOnItsGeneralData) {
    // The sheet and print mode are stale values that the start has to replace. The 4 in gListNKG
    // is the number the set starts from and comes back as the first sheet's number in the title
    // block.
    gFormatK = 2;
    gCurSheet = 7;
    gPrintMode = 3;
    gListNKG = 4;
    ASSERT_EQ(Open(1), 0);
    StartKzhiView(w_);
    EXPECT_EQ(gCurSheet, 1);
    EXPECT_EQ(gPrintMode, 0);
    EXPECT_EQ(gDocKind, 150);
    EXPECT_EQ(gDoc.landscape, 1);  // A3
    EXPECT_EQ(Utf8(gShtamp3.Text64), "Общие данные");
    EXPECT_STREQ(gShtamp3.Text70, "4");
    // The total is compared with the register rather than with a fixed number, so it follows the
    // counted product set.
    EXPECT_EQ(std::atoi(gShtamp3.Text71), gBeamAll.docReg.kzhiTotalSheets);
}

// Each document command of the working drawings on A4: the document it shows, whether a sheet
// dialog was offered, the orientation it leaves.
TEST_F(DrawingsCommandsTest, EveryDocumentCommandShowsItsDocument) {
    OpenSet(0);
    // The order of the rows is part of the test. Commands 130 and 131 are repeated straight after
    // landscape documents, so their portrait has to be set by the command and cannot be left over;
    // 143 follows a portrait one for the same reason.
    const struct {
        int id;
        const char* document;
        bool dialog;   // more than one sheet: the sheet list is offered
        int portrait;  // the orientation the sheet prints in, after a sheet of the other
    } cases[] = {
        {130, "generalData", true, 1},       {131, "generalNotes", false, 1},
        {132, "scheme", false, 0},           {130, "generalData", true, 1},
        {135, "setkaBottom", false, 0},      {131, "generalNotes", false, 1},
        {136, "setkaTop", true, 0},          {137, "detList", false, 1},
        {138, "steelBillPlity", false, 0},   {139, "specPlity", false, 1},
        {140, "steelBillSummary", false, 0}, {141, "specSummary", true, 1},
        {143, "formwork", false, 0},         {142, "dira", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        w_ = ScriptedWindow{};
        // An OK is queued for every command, also where no list should open. The size of shown
        // then tells the two apart, and the new window of each pass throws an unused reply away.
        w_.choices = {{IDOK, 0}};
        KzhCommand(w_, c.id);
        EXPECT_EQ(ShownDocuments(), std::vector<std::string>{c.document});
        EXPECT_EQ(w_.shown.size(), c.dialog ? 1u : 0u);
        EXPECT_EQ(gDoc.portrait, c.portrait);
        // Together with the check above this proves the two flags are opposites: both set would
        // give 2, neither would give 0.
        EXPECT_EQ(gDoc.portrait + gDoc.landscape, 1);
        EXPECT_EQ(w_.repaints, 1);
        // A menu command must leave no pending tree pick behind, or a later command would take its
        // page from the tree instead of asking.
        EXPECT_EQ(gTreePick, 0);
    }
    EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(DrawingsCommandsTest, TheSheetDialogCancelledRepaintsAndChangesNothing) {
    OpenSet(0);
    // Command 141 has several sheets, so it asks first. The cancel comes before the document flags
    // change, and the scheme from the start is still shown.
    w_.choices = {{IDCANCEL, 0}};
    KzhCommand(w_, 141);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"scheme"});
    EXPECT_EQ(w_.repaints, 1);
    w_ = ScriptedWindow{};
    // Entry 2 is the third in the list, which makes the current sheet 3 and matches the entry
    // named "Лист 3".
    w_.choices = {{IDOK, 2}};
    KzhCommand(w_, 141);
    EXPECT_EQ(gCurSheet, 3);
    EXPECT_EQ(gListSheetCount, 3);
    ASSERT_EQ(w_.shown.size(), 1u);
    EXPECT_STREQ(w_.shown[0].templateName, "LIST");
    EXPECT_EQ(w_.shown[0].entries.size(), 3u);
    EXPECT_EQ(Utf8(w_.shown[0].entries[2].c_str()), "Лист 3");
}

TEST_F(DrawingsCommandsTest, ABeamSheetIsChosenOverTheSheetsOfAllBeams) {
    OpenSet(0);
    // Б1 has six sheets, Б2 four: the seventh entry is Б2's first sheet.
    w_.choices = {{IDOK, 6}};
    // The list runs through the beams one after another. Entry 6 less the six sheets of the first
    // beam leaves 0 in the second, so gCurBalka is 1, counted from zero, and gCurSheet is 1,
    // counted from one. gBalkaSheetIdx holds the place in the whole list from one, hence 7.
    KzhCommand(w_, 133);
    ASSERT_EQ(w_.shown.size(), 1u);
    EXPECT_EQ(w_.shown[0].entries.size(), 26u);
    EXPECT_EQ(Utf8(w_.shown[0].entries[6].c_str()), "Балка Б2. Лист 1.");
    EXPECT_EQ(gBalkaSheetIdx, 7);
    EXPECT_EQ(gCurBalka, 1);
    EXPECT_EQ(gCurSheet, 1);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"balka"});
    EXPECT_EQ(gDoc.landscape, 1);
    // Б1's sixth sheet carries its specification: on A4 it turns the sheet to portrait.
    w_ = ScriptedWindow{};
    // Entry 5 is still inside the first beam's six sheets: beam 0, sheet 6.
    w_.choices = {{IDOK, 5}};
    KzhCommand(w_, 133);
    EXPECT_EQ(gCurBalka, 0);
    EXPECT_EQ(gCurSheet, 6);
    EXPECT_EQ(gDoc.portrait, 1);
    // The list opens on the earlier choice: gBalkaSheetIdx was 7, which is entry 6. This is what
    // the list offered before the new pick was applied.
    EXPECT_EQ(w_.shown.at(0).selection, 6);  // preselected: the sheet shown before
    // Every beam sheet lies as it prints: the next one without the tables, and one shown after
    // a portrait document, in landscape again; on A3 all of them.
    for (const auto& [format, entry, portrait] :
         {std::tuple{1, 0, 0}, std::tuple{1, 5, 1}, std::tuple{1, 6, 0}, std::tuple{2, 5, 0}}) {
        // The tuples hold format, entry and expected portrait flag; format 1 is A4 and 2 is A3.
        // Entry 5 appears with both: the sheet with the specification stands upright on A4 and
        // lies flat on A3.
        SCOPED_TRACE(entry);
        gFormat = format;
        gDoc.portrait = 1;  // as the general data on A4 leave it
        gDoc.landscape = 0;
        w_ = ScriptedWindow{};
        w_.choices = {{IDOK, entry}};
        KzhCommand(w_, 133);
        EXPECT_EQ(gDoc.portrait, portrait);
        EXPECT_EQ(gDoc.landscape, 1 - portrait);
    }
    // The format is a global, so the A3 of the last tuple is put back to A4.
    gFormat = 1;
}

TEST_F(DrawingsCommandsTest, AColumnSheetIsChosenOverTheSheetsOfAllColumns) {
    OpenSet(0);
    // Entry 3 falls in the second column: the first takes entries 0 and 1 with its two sheets, so
    // 3 - 2 = 1 is the second sheet of column index 1. gKolonSheetIdx keeps the place from one,
    // hence 4.
    w_.choices = {{IDOK, 3}};
    KzhCommand(w_, 134);
    ASSERT_EQ(w_.shown.size(), 1u);
    EXPECT_EQ(w_.shown[0].entries.size(), 6u);
    EXPECT_EQ(gKolonSheetIdx, 4);
    EXPECT_EQ(gCurKolon, 1);
    EXPECT_EQ(gCurSheet, 2);
    // Choosing a column also has to leave its results at hand, since the sheet is drawn from them.
    EXPECT_NE(gColumnRes, nullptr);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"kolon"});
    EXPECT_EQ(gDoc.portrait, 1);  // A4
}

TEST_F(DrawingsCommandsTest, TheTopLayoutVariantsTitleTheirSheets) {
    OpenSet(0);
    // The variants take neighbouring sheets, so variant 2 is expected on top + 2. The base number
    // comes from the opened set and is read after OpenSet.
    const int top = gPlateM->topSheet;
    const struct {
        int variant;
        const char* line2;
        const char* line3;
    } cases[] = {{0, "опорных (верхних) сеток", " "},
                 {1, "опорных (верхних, ", "горизонтальных) сеток"},
                 {2, "опорных (верхних, ", "вертикальных) сеток"}};
    // For this command the chosen entry is the variant itself, without the step of one that sheet
    // numbers have.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        w_.choices = {{IDOK, c.variant}};
        KzhCommand(w_, 136);
        EXPECT_EQ(gSetkaTopVariant, c.variant);
        // The title is split over three lines of the block. The first is common to the variants,
        // and a third line with nothing to say holds a single blank, not an empty string.
        EXPECT_EQ(Utf8(gShtamp3.Text63), "Маркировочная схема раскладки");
        EXPECT_EQ(Utf8(gShtamp3.Text64), c.line2);
        EXPECT_EQ(Utf8(gShtamp3.Text65), c.line3);
        EXPECT_EQ(std::atoi(gShtamp3.Text70), top + c.variant);
    }
    // Cancel leaves the layout as it was.
    w_.choices = {{IDCANCEL, 0}};
    KzhCommand(w_, 136);
    // The value 2 was left by the last pass of the loop, so a cancel that fell back to variant 0
    // would show here.
    EXPECT_EQ(gSetkaTopVariant, 2);
}

TEST_F(DrawingsCommandsTest, OrientationCommandsKeepTheSheetsThatCannotTurn) {
    OpenSet(0);
    w_.choices = {{IDOK, 0}};
    KzhCommand(w_, 137);  // details list, A4 portrait
    // Command 121 asks for landscape and 122 for portrait. The details list on A4 takes portrait
    // alone, so 121 passes without effect, while the scheme after it turns both ways.
    KzhCommand(w_, 121);
    EXPECT_EQ(gDoc.portrait, 1);
    KzhCommand(w_, 132);
    KzhCommand(w_, 122);
    EXPECT_EQ(gDoc.portrait, 1);
    KzhCommand(w_, 121);
    EXPECT_EQ(gDoc.landscape, 1);
    // A3: the general data stays in landscape, the scheme turns.
    gFormat = 2;
    // On A3 the general data still has more than one sheet and asks for one, so a reply has to be
    // waiting.
    w_.choices = {{IDOK, 0}};
    KzhCommand(w_, 130);
    EXPECT_EQ(gDoc.landscape, 1);
    KzhCommand(w_, 122);
    EXPECT_EQ(gDoc.landscape, 1);
    KzhCommand(w_, 132);
    KzhCommand(w_, 122);
    EXPECT_EQ(gDoc.portrait, 1);
}

// "Альбом" and "Портрет" show the orientation the sheet lies in, and are grayed on a sheet that
// takes one orientation only, where neither would turn it.
struct OrientationCase {
    // The format is 1 for A4 or 2 for A3, and turns says whether the document may lie both ways on
    // it.
    int format;
    int command;  // the document shown
    bool turns;
};

// Shows one document, then tries both orientation commands and compares the menu items with what
// the commands really do. It works for either set: set chooses the command function and also the
// format variable, as the two sets keep their formats apart.
void CheckOrientationItems(DrawingsWindow& window, int set, const OrientationCase& c) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " document " << c.command);
    (set ? gFormatK : gFormat) = c.format;
    set ? KzhiCommand(window, c.command) : KzhCommand(window, c.command);
    // The second pass starts from the result of the first. A sheet that turns is made landscape by
    // 121 and then portrait by 122, so both changes are seen whichever way it lay at first.
    for (const int turn : {121, 122}) {
        // Taken before the command runs, because the check after it needs the old orientation: a
        // sheet that does not turn must still lie as it did.
        const bool landscape = gDoc.landscape == 1;
        std::map<int, ItemState> items = ViewMenuState();
        EXPECT_EQ(items[121].enabled, c.turns);
        EXPECT_EQ(items[122].enabled, c.turns);
        EXPECT_EQ(items[121].checked, landscape);
        EXPECT_EQ(items[122].checked, !landscape);
        // Grayed, the command turns nothing either; else it turns the sheet.
        set ? KzhiCommand(window, turn) : KzhCommand(window, turn);
        // For a sheet that turns, the result is landscape exactly when the command was 121.
        // Otherwise it is the orientation noted above.
        EXPECT_EQ(gDoc.landscape == 1, c.turns ? turn == 121 : landscape);
    }
}

TEST_F(DrawingsCommandsTest, TheOrientationItemsShowTheSheetsOrientationAndWhetherItTurns) {
    OpenSet(0);
    // Whether a sheet turns depends on document and format together: a beam sheet without tables
    // (133, first entry) turns on A4 but not on A3.
    for (const OrientationCase& c : {OrientationCase{1, 132, true},
                                     {1, 133, true},
                                     {1, 137, false},
                                     {1, 141, false},
                                     {1, 138, true},
                                     {2, 132, true},
                                     {2, 135, true},
                                     {2, 130, false},
                                     {2, 133, false}}) {
        // The reply is renewed for each case. Documents that open no list leave it in the queue,
        // and the assignment replaces it so that replies do not pile up.
        w_.choices = {{IDOK, 0}};
        CheckOrientationItems(w_, 0, c);
    }
    gFormat = 1;
}

TEST_F(DrawingsCommandsTest, TheProductSetsSheetsDoNotTurn) {
    OpenSet(1);
    // Command 150 is tried on both formats, because it lies differently on A4 and A3 and yet can
    // be turned on neither.
    for (const OrientationCase& c :
         {OrientationCase{1, 150, false}, {1, 151, false}, {2, 152, false}, {2, 150, false}}) {
        w_.choices = {{IDOK, 0}};
        CheckOrientationItems(w_, 1, c);
    }
    gFormatK = 1;
}

TEST_F(DrawingsCommandsTest, ZoomRunsFromZeroToTwentyInStepsOfTwo) {
    OpenSet(0);
    auto state = ViewMenuState();
    // On the whole sheet there is nothing to zoom out of, so both the reset (110) and the step out
    // (161) are gray.
    EXPECT_FALSE(state[110].enabled);
    EXPECT_FALSE(state[161].enabled);
    EXPECT_TRUE(state[160].enabled);
    // Twelve steps of two would make 24, so the last two have to stop at the limit of 20.
    for (int i = 0; i < 12; ++i) KzhCommand(w_, 160);
    EXPECT_EQ(gZoom, 20);
    state = ViewMenuState();
    EXPECT_FALSE(state[160].enabled);
    EXPECT_TRUE(state[110].enabled);
    KzhCommand(w_, 161);
    EXPECT_EQ(gZoom, 18);
    // From 18 the first notch reaches 20 and the second stays there: the wheel keeps the same
    // limit as the menu command.
    WheelZoom(120);
    WheelZoom(120);
    EXPECT_EQ(gZoom, 20);
    // The word has to be read as a signed 16-bit number: 0xFF88 is 65416, and 65416 - 65536 =
    // -120. Read as unsigned it would be a step in, and the zoom would stay at 20.
    WheelZoom(0xFF88);  // -120 as the low word of the message
    EXPECT_EQ(gZoom, 18);
    // Another document starts on the whole sheet.
    KzhCommand(w_, 143);
    EXPECT_EQ(gZoom, 0);
    // One step in first, so that command 110 has something to undo.
    KzhCommand(w_, 160);
    KzhCommand(w_, 110);
    EXPECT_EQ(gZoom, 0);
}

TEST_F(DrawingsCommandsTest, RefusedCommandsSayWhyAndChangeNothing) {
    // Each case names a command, the set it belongs to and a change that takes away what the
    // command needs. Missing input and missing results give different messages: no beams at all is
    // one case, beams whose sheet counts are zero is another.
    const struct {
        const char* what;
        int id;
        int set;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"no beams", 133, 0, [] { gDesBalkaCount = 0; }, "ОШИБКА. В схеме не заданы балки."},
        {"no beam sheets", 133, 0,
         [] {
             // The beams stay in place and lose just their sheets, so the check for an empty
             // scheme passes and the later check of the results is reached.
             for (int i = 0; i < gDesBalkaArmCount; ++i) gBalkaArm[i].sheetCount = 0;
         },
         "Нет балок с посчитанной арматурой"},
        {"no columns", 134, 0, [] { gDesKolonCount = 0; }, "ОШИБКА. В схеме не заданы колонны."},
        {"no column sheets", 134, 0,
         [] {
             for (int i = 0; i < gDesKolonCount; ++i) gKolonArm[i].sheetCount = 0;
         },
         "Нет колонн с посчитанной арматурой"},
        {"no slabs, bottom", 135, 0, [] { gDesPlitaCount = 0; },
         "ОШИБКА. В схеме не заданы плиты."},
        {"no slabs, top", 136, 0, [] { gDesPlitaCount = 0; }, "ОШИБКА. В схеме не заданы плиты."},
        {"no slabs, bill", 138, 0, [] { gDesPlitaCount = 0; }, "ОШИБКА. В схеме не заданы плиты."},
        {"no bottom meshes", 135, 0, [] { gPlateM->meshCount = 0; },
         "Нет посчитаных нижних сеток."},
        {"no meshes", 139, 0, [] { gPlateM->meshCount = gPlateM->topMeshCount = 0; }, "Сеток нет"},
        {"no details", 137, 0, [] { gBeamAll.docReg.detRows = 0; },
         "Ведомость деталей отсутствует"},
        {"no result data", 140, 0,
         [] {
             // The flags and both mesh counts go together here; with the meshes alone gone, a
             // command such as 139 already has a message of its own.
             gFlagB = nullptr;
             gPlateM->meshCount = gPlateM->topMeshCount = 0;
         },
         "Нет данных для вывода результатов"},
        {"no cages", 151, 1, [] { gKar.Reset(gKarN); }, "Каркасов нет"},
        {"no product meshes", 152, 1, [] { gNet.Reset(gNetN); }, "Сеток нет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The set is opened anew for each case, because the change before it damaged the loaded
        // data.
        OpenSet(c.set);
        // One of the cases sets this pointer to null. The original is kept so that it can be put
        // back before the results are released.
        int16_t* flagB = gFlagB;
        c.spoil();
        // The copy is taken after the damage and before the command, so the comparison of the
        // whole struct shows what the command itself changed.
        const DOCFLAGS before = gDoc;
        ui_.boxes.clear();
        // An OK is ready on purpose: a command that went on to its list in spite of the missing
        // data would get a choice and show the document, and the checks below would fail.
        w_.choices = {{IDOK, 0}};
        DrawingsCommand(w_, c.id);
        ASSERT_EQ(ui_.boxes.size(), 1u);
        EXPECT_EQ(BoxText(0), c.message);
        EXPECT_EQ(Utf8(ui_.boxes[0].caption.c_str()), "Ошибка");
        EXPECT_EQ(std::memcmp(&before, &gDoc, sizeof gDoc), 0);
        EXPECT_EQ(w_.repaints, 0);
        gFlagB = flagB;
        // Released before the next pass, which opens a set again.
        ReleaseDrawingsResults();
    }
}

TEST_F(DrawingsCommandsTest, OutputCommandsEndWithTheOutputStateReset) {
    OpenSet(0);
    for (int id : {123, 124}) {
        SCOPED_TRACE(id);
        // Starts as the opposite of what is expected, true for 123 and false for 124, so the check
        // fails if the dialog is never called.
        bool askedDxf = id == 123;
        w_.output = [&](bool dxf) {
            // The scripted dialog leaves a print mode and the batch flag set, as an output still
            // under way would. Clearing them is the command's task after the dialog returns.
            askedDxf = dxf;
            gPrintMode = 2;
            gDoc.batch = 1;
            return IDOK;
        };
        // A pick left pending before the command has to be cleared by it too.
        gTreePick = 1;
        w_.repaints = 0;
        KzhCommand(w_, id);
        EXPECT_EQ(askedDxf, id == 124);
        EXPECT_EQ(gPrintMode, 0);
        EXPECT_EQ(gDoc.batch, 0);
        EXPECT_EQ(gTreePick, 0);
        // The window paints its own sheet again, over whatever the output left on it.
        EXPECT_EQ(w_.repaints, 1);
    }
    // Also when the dialog is cancelled.
    w_.output = [](bool) { return IDCANCEL; };
    // Counted from zero again, as the loop left its own repaint in the counter.
    w_.repaints = 0;
    KzhCommand(w_, 123);
    EXPECT_EQ(w_.repaints, 1);
}

TEST_F(DrawingsCommandsTest, NoCommandRunsWhileAnOutputRuns) {
    OpenSet(0);
    // Looked up before the guard is taken. The inner search gives the beam's row, and the outer
    // one takes the first "Лист 2" below it.
    const int beamPage = FindItem("Лист 2", FindItem("Балка Бм2"));
    ASSERT_GT(beamPage, 0);
    {
        // The block sets how long the output counts as running: the guard ends with it, and the
        // same command is tried again afterwards.
        OutputGuard guard;
        DrawingsCommand(w_, 143);
        PickTreeItem(w_, beamPage);
        // Row 0 is the root, so a mark that got through would spread over the whole tree. The
        // range that comes back ends at 0, which means no row has to be redrawn.
        EXPECT_EQ(ToggleTreeMark(0).second, 0);
    }
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"scheme"});
    EXPECT_EQ(gTreePick, 0);
    EXPECT_FALSE(IsSheetMarked(gBeamAll.docReg.schemeSheet));
    EXPECT_EQ(w_.repaints, 0);
    // The same command as inside the block now works, so it was the guard that stopped it and not
    // the state of the floor.
    DrawingsCommand(w_, 143);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"formwork"});
}

TEST_F(DrawingsCommandsTest, TheTitleBlockDialogFollowsTheShownDocument) {
    OpenSet(0);
    // The form depends on the sheet as well as on the document: the first sheet of 141 takes form
    // 5 and its second form 6.
    const struct {
        int id;
        int sheetChoice;  // entry chosen in the sheet list, -1 none
        int form;
    } cases[] = {{132, -1, 3}, {137, -1, 4}, {138, -1, 5}, {141, 0, 5}, {141, 1, 6}, {130, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.sheetChoice);
        w_ = ScriptedWindow{};
        // A reply is queued just for the documents that open a list, with -1 standing for no list.
        if (c.sheetChoice >= 0) w_.choices = {{IDOK, c.sheetChoice}};
        KzhCommand(w_, c.id);
        KzhCommand(w_, 177);
        EXPECT_EQ(w_.shtampForms, std::vector<int>{c.form});
        // The flag is set while the dialog is open and has to be down once it returns. Left at 1,
        // the next command 177 would open nothing, as the last part of this test shows.
        EXPECT_EQ(gDoc.shtampOpen, 0);
    }
    // While one is open the command only closes the state.
    w_ = ScriptedWindow{};
    gDoc.shtampOpen = 1;
    KzhCommand(w_, 177);
    EXPECT_TRUE(w_.shtampForms.empty());
    EXPECT_EQ(gDoc.shtampOpen, 0);
}

TEST_F(DrawingsCommandsTest, TitleBlockTogglesKeepOneFormOn) {
    OpenSet(0);
    EXPECT_EQ(gDoc.shtamp3, 1);
    // Switching form 5 on switches form 3 off. The same command once more switches form 5 off and
    // brings nothing back, so there may be no title block at all.
    KzhCommand(w_, 119);
    EXPECT_EQ((std::vector<int>{gDoc.shtamp3, gDoc.shtamp4, gDoc.shtamp5, gDoc.shtamp6}),
              (std::vector<int>{0, 0, 1, 0}));
    KzhCommand(w_, 119);
    EXPECT_EQ(gDoc.shtamp5, 0);
    KzhCommand(w_, 118);
    // Command 120 follows 118 directly, and form 6 alone remains: the new form replaces whichever
    // was on.
    KzhCommand(w_, 120);
    EXPECT_EQ((std::vector<int>{gDoc.shtamp3, gDoc.shtamp4, gDoc.shtamp5, gDoc.shtamp6}),
              (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(DrawingsCommandsTest, AxesAndDisplayTogglesFollowTheMenu) {
    OpenSet(0);
    // The counts are set by hand because the axis items depend on them, as the zeros further down
    // show.
    gOsi.hCount = gOsi.vCount = 2;  // axes on both sides
    // The two ways to draw axes exclude each other: switching on the contour axes switches off the
    // through axes that the start had set.
    KzhCommand(w_, 165);
    EXPECT_EQ(gDoc.axesContour, 1);
    EXPECT_EQ(gDoc.axesThrough, 0);
    auto state = ViewMenuState();
    EXPECT_TRUE(state[165].checked);
    EXPECT_FALSE(state[166].checked);
    // A display toggle is a plain switch and touches no other item: the first call checks it, the
    // second clears it.
    KzhCommand(w_, 172);
    EXPECT_TRUE(ViewMenuState()[172].checked);
    KzhCommand(w_, 172);
    EXPECT_FALSE(ViewMenuState()[172].checked);
    // A floor without axes keeps both axis items grayed.
    gOsi.hCount = gOsi.vCount = 0;
    // The state is computed from the current globals at each call, so changing the counts is
    // enough and no command is needed in between.
    state = ViewMenuState();
    EXPECT_FALSE(state[165].enabled);
    EXPECT_FALSE(state[166].enabled);
}

TEST_F(DrawingsCommandsTest, MenuStateOfTheDocumentsFollowsTheFloorAndItsResults) {
    OpenSet(0);
    // The state is a snapshot. It has to be asked for again after each command or change, as the
    // lines below do.
    auto state = ViewMenuState();
    for (int id : {130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142})
        EXPECT_TRUE(state[id].enabled) << id;
    EXPECT_FALSE(state[143].enabled);  // no cut sections yet
    EXPECT_FALSE(state[144].enabled);
    EXPECT_TRUE(state[175].enabled);   // a plan has been shown
    EXPECT_FALSE(state[176].enabled);  // the formwork plan is not shown
    // The item is gray without cut sections, yet the command function still shows the formwork
    // plan. Graying is the menu's affair, so callers that skip the menu are not held back by it.
    KzhCommand(w_, 143);
    state = ViewMenuState();
    EXPECT_TRUE(state[176].enabled);
    EXPECT_TRUE(state[176].checked);
    // Leaving the formwork plan clears the cut lines on it.
    KzhCommand(w_, 132);
    state = ViewMenuState();
    EXPECT_FALSE(state[176].enabled);
    EXPECT_FALSE(state[176].checked);
    EXPECT_EQ(gDoc.razrezOnPlan, 0);
    // Without a results file only what the input alone draws.
    HideResults();
    // The scheme, 132, is the one of the thirteen documents enabled above that stays enabled,
    // because it is drawn from the input records and not from the results.
    state = ViewMenuState();
    for (int id : {130, 131, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142})
        EXPECT_FALSE(state[id].enabled) << id;
    EXPECT_TRUE(state[132].enabled);
}

TEST_F(DrawingsCommandsTest, TheProductSetGraysThePlanItems) {
    OpenSet(1);
    auto state = ViewMenuState();
    for (int id = 165; id <= 176; ++id) {
        // Items 167 to 169 fall inside the range but are not part of this check.
        if (id >= 167 && id <= 169) continue;
        EXPECT_FALSE(state[id].enabled) << id;
    }
    EXPECT_TRUE(state[151].enabled);
    EXPECT_TRUE(state[152].enabled);
}

TEST_F(DrawingsCommandsTest, TheGeneralNotesOnA3MayShareTheLastGeneralDataSheet) {
    // Set before OpenSet, so that the register is counted for A3 sheets.
    gFormat = 2;
    OpenSet(0);
    DOCREG& reg = gBeamAll.docReg;
    // The shared sheet is made by changing the register. With a first sheet of 1 and three general
    // sheets it is 1 + 3 - 1 = 3, and the command then shows the general data turned to its last
    // sheet instead of a document of its own.
    reg.notesSheet = reg.firstSheet + reg.generalSheets - 1;  // on the last general-data sheet
    KzhCommand(w_, 131);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"generalData"});
    EXPECT_EQ(gCurSheet, reg.generalSheets);
    EXPECT_EQ(gDoc.landscape, 1);
    // One number further and the notes no longer fall among the general-data sheets, so the same
    // command shows them separately.
    reg.notesSheet = reg.firstSheet + reg.generalSheets;  // a sheet of their own
    KzhCommand(w_, 131);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"generalNotes"});
    // Command 111: the scheme with the product-set title block.
    KzhCommand(w_, 111);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"scheme"});
    EXPECT_EQ((std::vector<int>{gDoc.shtamp3, gDoc.shtamp4}), (std::vector<int>{0, 1}));
}

TEST_F(DrawingsCommandsTest, TheProductSetsCommands) {
    OpenSet(1);
    // General data of several sheets: the list; then the orientation commands on A4.
    w_.choices = {{IDOK, 0}};
    KzhiCommand(w_, 150);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"generalData"});
    EXPECT_EQ(gDoc.portrait, 1);
    KzhiCommand(w_, 121);  // the general data on A4 stays in portrait
    EXPECT_EQ(gDoc.portrait, 1);
    // The second entry gives mesh number 2: the current mesh counts from one.
    w_.choices = {{IDOK, 1}};
    KzhiCommand(w_, 152);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"setka"});
    EXPECT_EQ(gCurSetka, 2);
    EXPECT_EQ(gDoc.shtamp4, 1);
    // Title blocks 117, 118, 120 toggle among three; 119 is not a command of this set.
    KzhiCommand(w_, 117);
    // The toggles here replace each other as in the working drawings: form 4, set by the mesh
    // command, gives way to form 3.
    EXPECT_EQ((std::vector<int>{gDoc.shtamp3, gDoc.shtamp4, gDoc.shtamp6}),
              (std::vector<int>{1, 0, 0}));
    KzhiCommand(w_, 119);
    EXPECT_EQ(gDoc.shtamp5, 0);
    // The title block dialog: form 4 for the meshes, 3 and 6 on the general data's sheets.
    KzhiCommand(w_, 177);
    // The dialog just opened for the mesh used form 4, although the toggle had left form 3 on the
    // sheet. It follows the document, not the block being shown. The second entry queued here then
    // brings up the general-data sheet with form 6.
    w_.choices = {{IDOK, 1}};
    KzhiCommand(w_, 150);
    KzhiCommand(w_, 177);
    EXPECT_EQ(w_.shtampForms, (std::vector<int>{4, 6}));
    // A3: "Портрет" does nothing.
    gFormatK = 2;
    KzhiCommand(w_, 122);
    // The sheet still stands upright from A4, as changing the format turns nothing by itself.
    // Command 121 then lays it flat, and from there 122 no longer brings it back.
    EXPECT_EQ(gDoc.portrait, 1);
    KzhiCommand(w_, 121);
    EXPECT_EQ(gDoc.landscape, 1);
    KzhiCommand(w_, 122);
    EXPECT_EQ(gDoc.landscape, 1);
}

TEST_F(DrawingsCommandsTest, TheWindowsLifeReadsAndWritesTheDxfTextSettings) {
    // The test writes to the program's real settings file, so the keys it sets are deleted at the
    // end. Left there, they would be read by later runs.
    const std::string ini = GetProgramPath(kSettingsFile);
    ProfileWriteString("FONT", "ACADFont", "", ini);
    ProfileWriteString("FONT", "ACADHeight", "3.5", ini);
    // The window's own opening and closing calls are used here instead of the fixture's helper, in
    // the order the window makes them: OpenDrawings, BeginDrawingsWindow, EndDrawingsWindow. The
    // mode 0 chooses the working drawings.
    gKzhiMode = 0;
    ASSERT_EQ(OpenDrawings(kMainDlg), 0);
    BeginDrawingsWindow();
    EXPECT_STREQ(gDraw.dxfFont, "Romans.shx");  // an empty name is the default font
    EXPECT_DOUBLE_EQ(gDraw.dxfTextHeight, 3.5);
    EXPECT_DOUBLE_EQ(gDraw.dxfOblique, 15.0);
    EXPECT_EQ(gDrawingsOpen, 1);
    EXPECT_GT(gBeamAll.docReg.totalSheets, 0);  // the register is counted
    // What the DXF dialog set survives into the next run through the settings file.
    std::snprintf(gDraw.dxfFont, sizeof gDraw.dxfFont, "%s", "txt.shx");
    // Numbers are stored as text with six decimals, so 0.9 is read back as "0.900000".
    gDraw.dxfWidthFactor = 0.9;
    gZoom = 6;
    EndDrawingsWindow();
    EXPECT_EQ(ProfileGetString("FONT", "ACADFont", "", ini), "txt.shx");
    EXPECT_EQ(ProfileGetString("FONT", "ACADWidth", "", ini), "0.900000");
    EXPECT_EQ(gDrawingsOpen, 0);
    // Closing also clears the view and lets go of the results file and the plan records. The null
    // pointers matter, since other code tests them to see whether results are there.
    EXPECT_EQ(gZoom, 0);
    EXPECT_EQ(gResFile, nullptr);
    EXPECT_EQ(gPlanUzel, nullptr);
    ProfileDeleteKey("FONT", "ACADFont", ini);
    ProfileDeleteKey("FONT", "ACADHeight", ini);
    ProfileDeleteKey("FONT", "ACADWidth", ini);
}

// ---- The document tree -----------------------------------------------------------------------

TEST_F(DrawingsCommandsTest, TheTreeHoldsEveryDocumentWithItsPages) {
    OpenSet(0);
    // An ASSERT, because the next lines read row 0 and would run outside an empty list.
    ASSERT_FALSE(gTreeItems.empty());
    EXPECT_EQ(Utf8(gTreeItems[0].text), "Выходные документы");
    EXPECT_EQ(gTreeItems[0].level, 0);
    // The general data: three pages marked under sheets 1 to 3.
    const int general = FindItem("Общие данные");
    ASSERT_GT(general, 0);
    EXPECT_EQ(gTreeItems[general].kind, kTreeGroup);
    // A group's pages follow it directly in the list, one level deeper, so general + k is its page
    // k. The set starts at sheet 1, which makes the sheet number equal to k.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(gTreeItems[general + k].level, 2);
        EXPECT_EQ(gTreeItems[general + k].sheet, k);
    }
    // Б1 of six sheets is a group of six pages; Б2 of four a group of four.
    const int beam1 = FindItem("Балка Бм1");
    ASSERT_GT(beam1, 0);
    EXPECT_EQ(gTreeItems[beam1].kind, kTreeGroup);
    EXPECT_EQ(Utf8(gTreeItems[beam1 + 6].text), "Лист 6");
    // Beams are nested one level deeper than the general data: root 0, the beams' heading 1, the
    // beam 2 and its pages 3.
    EXPECT_EQ(gTreeItems[beam1 + 6].level, 3);
    EXPECT_EQ(gTreeItems[beam1 + 1].sheet, gBeamAll.docReg.balkaFirstSheet);
    // A column on A4 is a group of its two sheets.
    const int column = FindItem("Колонны");
    ASSERT_GT(column, 0);
    // The rows after the heading are the first column and then its two pages.
    EXPECT_EQ(gTreeItems[column + 1].kind, kTreeGroup);
    EXPECT_EQ(Utf8(gTreeItems[column + 2].text), "Лист 1");
    EXPECT_EQ(Utf8(gTreeItems[column + 3].text), "Лист 2");
    // Single-page documents are pages of their own.
    const int scheme = FindItem("Конструктивная схема");
    EXPECT_EQ(gTreeItems[scheme].kind, kTreePage);
    // The row carries the sheet number in the set, which is what marking and printing go by.
    EXPECT_EQ(gTreeItems[scheme].sheet, 5);
    // No cut sections: no formwork plan and no sections.
    EXPECT_EQ(FindItem("Опалубочный план"), -1);
    EXPECT_EQ(FindItem("Разрезы"), -1);
}

TEST_F(DrawingsCommandsTest, OnA3AOneSheetColumnIsAPage) {
    gFormat = 2;
    // The first sheet number of the set has to be known before the register is counted. With 11
    // here, the first page of the general data gets sheet 11 instead of 1.
    gListN = 11;
    OpenSet(0);
    const int column = FindItem("Колонны");
    ASSERT_GT(column, 0);
    // With one sheet to show there is no group: the column's own row is the page, one level higher
    // than the pages of a column on A4, and it takes the sheet number itself.
    EXPECT_EQ(gTreeItems[column + 1].kind, kTreePage);
    EXPECT_EQ(gTreeItems[column + 1].level, 2);
    EXPECT_EQ(gTreeItems[column + 1].sheet, gBeamAll.docReg.kolonFirstSheet);
    // The general data starts at the set's first sheet.
    const int general = FindItem("Общие данные");
    EXPECT_EQ(gTreeItems[general + 1].sheet, 11);
    // A beam of one sheet is a page named with its sheet.
    bool onePage = false;
    // Searched by part of the name, because which beams fit on one sheet depends on the design;
    // one such page is enough.
    for (const TREEITEM& item : gTreeItems)
        onePage |= Utf8(item.text).find(". Лист 1") != std::string::npos && item.kind == kTreePage;
    EXPECT_TRUE(onePage);
}

TEST_F(DrawingsCommandsTest, APickShowsThePageWithoutADialog) {
    OpenSet(0);
    const int page = FindItem("Лист 2", FindItem("Балка Бм2"));
    ASSERT_GT(page, 0);
    // No reply is queued. Had the pick opened a list, it would have been cancelled and the beam
    // would not be shown.
    PickTreeItem(w_, page);
    EXPECT_TRUE(w_.shown.empty());
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"balka"});
    EXPECT_EQ(gCurBalka, 1);
    EXPECT_EQ(gCurSheet, 2);
    // The pick is used up by the command it starts. Otherwise the menu command below would reuse
    // the page and never open its list.
    EXPECT_EQ(gTreePick, 0);
    // The menu command asks again.
    KzhCommand(w_, 133);
    EXPECT_EQ(w_.shown.size(), 1u);
    // The horizontal top layout is variant 1.
    PickTreeItem(w_, FindItem("Верхние сетки (стержни) (горизонтальные)"));
    // The variant comes from the row picked, with no list shown, though the menu command for the
    // same document would ask for it.
    EXPECT_EQ(gSetkaTopVariant, 1);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"setkaTop"});
    // Groups and the root show nothing.
    const DOCFLAGS before = gDoc;
    // Rows that are not pages are passed over in silence; the whole flags struct is compared to
    // show that nothing moved.
    PickTreeItem(w_, FindItem("Балка Бм2"));
    PickTreeItem(w_, 0);
    EXPECT_EQ(std::memcmp(&before, &gDoc, sizeof gDoc), 0);
}

TEST_F(DrawingsCommandsTest, MarksPropagateAndReachTheMarkedChoice) {
    OpenSet(0);
    // With no sheet marked there is nothing for the "marked" choice to print, so it starts
    // disabled.
    EXPECT_FALSE(OpenOutputDialog(false).markedEnabled);
    const int beams = FindItem("Балки (пролеты)");
    const int first = gBeamAll.docReg.balkaFirstSheet;
    // The two numbers are the range of changed rows, with to one past the last. It covers the
    // heading and everything nested under it, so the caller can redraw just these rows.
    const auto [from, to] = ToggleTreeMark(beams);
    EXPECT_EQ(from, beams);
    for (int i = from; i < to; ++i) EXPECT_EQ(gTreeItems[i].marked, 1);
    EXPECT_EQ(gTreeItems[to].level, 1);  // the next document stays as it was
    EXPECT_EQ(gTreeItems[to].marked, 0);
    // Marks are held by sheet number as well as by row, and the printing side asks for the number.
    // The heading's mark must therefore reach the sheets of all the beams, but not the sheet
    // before them.
    for (int s = first; s < first + gBeamAll.docReg.balkaSheets; ++s)
        EXPECT_TRUE(IsSheetMarked(s)) << s;
    EXPECT_FALSE(IsSheetMarked(first - 1));
    // Unmarking one page leaves the others.
    const int page = FindItem("Лист 2", FindItem("Балка Бм1"));
    // The second page of the first beam is sheet first + 1. The other marks stay, so the output
    // dialog still offers the marked choice.
    ToggleTreeMark(page);
    EXPECT_FALSE(IsSheetMarked(first + 1));
    EXPECT_TRUE(IsSheetMarked(first));
    EXPECT_TRUE(OpenOutputDialog(false).markedEnabled);
    // A rebuilt tree starts unmarked.
    BuildTreeItems();
    EXPECT_FALSE(IsSheetMarked(first));
}

TEST_F(DrawingsCommandsTest, TheTreeAndItsMarksGrowWithTheSet) {
    OpenSet(0);
    // A details list of 1500 sheets from sheet 1.
    gBeamAll.docReg.detSheets = 1500;
    // These numbers overlap those of other documents in the register, which does no harm here: the
    // test looks at the details' own rows and at marks far beyond the real set.
    gBeamAll.docReg.detFirstSheet = 1;
    BuildTreeItems();
    const int details = FindItem("Ведомость деталей");
    ASSERT_GT(details, 0);
    EXPECT_EQ(Utf8(gTreeItems[details + 1500].text), "Лист 1500");
    ToggleTreeMark(details);
    // The numbers 1001 and 1500 show that neither the rows nor the marks stop at a thousand.
    EXPECT_TRUE(IsSheetMarked(1500));
    EXPECT_TRUE(IsSheetMarked(1001));
    // The last page is 1500 rows below its heading. Unmarking it must leave its neighbour 1499
    // marked.
    ToggleTreeMark(details + 1500);
    EXPECT_FALSE(IsSheetMarked(1500));
    EXPECT_TRUE(IsSheetMarked(1499));
    // Every later document still has its entries.
    const int bill = FindItem("Ведомость расхода стали сводная");
    EXPECT_GT(bill, details);
}

TEST_F(DrawingsCommandsTest, WithoutResultsTheTreeHoldsThePlansOfTheInput) {
    OpenSet(0);
    gRazrezAtY[0] = RAZREZ{1, 6.0f, 0.0f, 0.0f};
    CompactRazrezLists();
    // The register is filled by hand, since this test goes round the dialog that would count the
    // section sheets. One section with one sheet is enough for the tree to list it.
    gBeamAll.docReg.razrezCount = 1;
    gBeamAll.docReg.razrezSheets[0] = 1;
    HideResults();
    BuildTreeItems();
    std::vector<std::pair<std::string, int>> lines;
    // Starts at 1 to pass over the root.
    for (size_t i = 1; i < gTreeItems.size(); ++i)
        lines.push_back({Utf8(gTreeItems[i].text), gTreeItems[i].sheet});
    // Without results the sheets are numbered from 1 over the plans that remain, so the scheme
    // moves from sheet 5 to 1 and the section follows the formwork plan as 3. The heading is no
    // sheet and carries 0.
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{{"Конструктивная схема", 1},
                                                               {"Опалубочный план", 2},
                                                               {"Разрезы", 0},
                                                               {"Разрез 1-1", 3}}));
    // The lists are globals that the fixture does not clear. Packing after the slot is emptied
    // also brings the counts back to zero.
    gRazrezAtY[0] = RAZREZ{};
    CompactRazrezLists();
}

// ---- The choice lists -------------------------------------------------------------------------

TEST_F(DrawingsCommandsTest, TheSectionListCountsSheetsOfEverySection) {
    OpenSet(0);
    // Numbered across the lists: 1 and 3 at a given Y, 2 at a given X; the list goes by number.
    gRazrezAtY[0] = RAZREZ{1, 3.0f, 0, 0};
    // Section 3 stands in the first list and section 2 in the second, so a list built slot by slot
    // would give 1, 3, 2.
    gRazrezAtY[1] = RAZREZ{3, 9.0f, 0, 0};
    gRazrezAtX[0] = RAZREZ{2, 12.0f, 0, 0};
    gRazrezAtYCount = 2;
    gRazrezAtXCount = 1;
    DOCREG& reg = gBeamAll.docReg;
    // The sheet counts go by section number, not by list: the 2 in the middle belongs to section 2
    // from the second list. That gives 1 + 2 + 1 = 4 entries, and only the section with two sheets
    // has them named.
    reg.razrezCount = 3;
    reg.razrezSheets[0] = 1;
    reg.razrezSheets[1] = 2;
    reg.razrezSheets[2] = 1;
    gRazrezListCount = 3;
    const ChoiceList c = OpenChoice(ChoiceDialog::Select);
    std::vector<std::string> entries;
    for (const auto& e : c.entries) entries.push_back(Utf8(e.c_str()));
    EXPECT_EQ(entries, (std::vector<std::string>{"Разрез 1-1", "Разрез 2-2  Лист 1",
                                                 "Разрез 2-2  Лист 2", "Разрез 3-3"}));
    // The tree lists them in the same order.
    BuildTreeItems();
    const int razrez = FindItem("Разрезы");
    ASSERT_GT(razrez, 0);
    EXPECT_EQ(Utf8(gTreeItems[static_cast<size_t>(razrez) + 1].text), "Разрез 1-1");
    EXPECT_EQ(Utf8(gTreeItems[static_cast<size_t>(razrez) + 2].text), "Разрез 2-2");
    EXPECT_EQ(gRazrezListFilled, 1);
    // gCurRazrez is the place in this list of sheets counted from one, not the number of a
    // section: entry 3 is section 3-3 and gives 4.
    AcceptChoice(ChoiceDialog::Select, 3, nullptr);
    EXPECT_EQ(gCurRazrez, 4);
    // Without sections, and with them not shown, only the hint; the command then goes no further.
    reg.razrezCount = 0;
    // The hint is confirmed with OK, which must not count as choosing a section: the scheme is
    // still shown afterwards.
    w_.choices = {{IDOK, 0}};
    KzhCommand(w_, 144);
    ASSERT_EQ(w_.shown.size(), 1u);
    EXPECT_EQ(Utf8(w_.shown[0].entries.at(0).c_str()), "Сначала нажмите СЕЧЕНИЯ");
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"scheme"});
    // Both lists are cleared whole, as later tests use the same arrays.
    for (RAZREZ* list : {gRazrezAtY, gRazrezAtX}) std::memset(list, 0, sizeof(RAZREZ) * kMaxRazrez);
    gRazrezAtYCount = gRazrezAtXCount = 0;
}

TEST_F(DrawingsCommandsTest, ProductListsNumberFromTheFirstMark) {
    OpenSet(1);
    // The marks start at the number in gKarN, so the first entry is КР5. The choice itself is not
    // shifted: entry 2 gives cage 3 and sheet 3 whatever the first mark is.
    gKarN = 5;
    // With no current sheet the list falls back to its first entry rather than selecting -1.
    gCurSheet = 0;
    ChoiceList c = OpenChoice(ChoiceDialog::Karkas);
    EXPECT_EQ(Utf8(c.entries.at(0).c_str()), "Каркас КР5");
    EXPECT_EQ(c.entries.size(), gKar.Count());
    EXPECT_EQ(c.selection, 0);
    AcceptChoice(ChoiceDialog::Karkas, 2, nullptr);
    EXPECT_EQ(gCurKarkas, 3);
    EXPECT_EQ(gCurSheet, 3);
    c = OpenChoice(ChoiceDialog::NetsV);
    EXPECT_EQ(c.entries.size(), gNet.Count());
    AcceptChoice(ChoiceDialog::NetsV, 1, nullptr);
    EXPECT_EQ(gCurSetka, 2);
    // Back to the usual first mark before the command builds its list.
    gKarN = 1;
    // The cage command shows the chosen cage with the product-set title block.
    w_.choices = {{IDOK, 4}};
    KzhiCommand(w_, 151);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"karkas"});
    EXPECT_EQ(gDoc.shtamp4, 1);
    EXPECT_EQ(gCurKarkas, 5);
}

// ---- The cut-section dialog -------------------------------------------------------------------

class RazrezDialogTest : public DrawingsCommandsTest {
protected:
    // Both section lists are emptied and packed after the set is opened, so that each dialog test
    // starts without sections and with the counts at zero.
    void SetUp() override {
        DrawingsCommandsTest::SetUp();
        OpenSet(0);
        for (RAZREZ* list : {gRazrezAtY, gRazrezAtX})
            std::memset(list, 0, sizeof(RAZREZ) * kMaxRazrez);
        CompactRazrezLists();
        // The plan bounds are fixed by hand at 0 to 30 by 0 to 12. The rows entered below, such as
        // a cut from 0 to 30, touch these bounds without passing them.
        gDraw.plan.minX = gDraw.plan.minY = 0.0f;
        gDraw.plan.maxX = 30.0f;
        gDraw.plan.maxY = 12.0f;
    }
    // Emptied again before the base class tears down, since the lists and their counts outlast the
    // test.
    void TearDown() override {
        for (RAZREZ* list : {gRazrezAtY, gRazrezAtX})
            std::memset(list, 0, sizeof(RAZREZ) * kMaxRazrez);
        CompactRazrezLists();
        DrawingsCommandsTest::TearDown();
    }
    // Fills one line of a grid: the section number, the coordinate of the cut, and the start and
    // end of its segment. The cell calls take the column first and the row second, and row 0 is
    // the heading.
    static void Row(Grid& g, int row, const char* n, const char* c, const char* s, const char* e) {
        g.SetCellText(1, row, n);
        g.SetCellText(2, row, c);
        g.SetCellText(3, row, s);
        g.SetCellText(4, row, e);
    }
};

TEST_F(RazrezDialogTest, ANewProjectShowsTwentyRowsOfZeros) {
    RazrezDialogModel m;
    EXPECT_EQ(Utf8(m.GridY().CellText(2, 0).c_str()), "Y (м)");
    EXPECT_EQ(Utf8(m.GridX().CellText(3, 0).c_str()), "Yн (м)");
    // Rows count from 1, below the heading. Free slots show "0" and not an empty cell, so zeros
    // are also how a user clears a row.
    for (int row = 1; row <= 20; ++row) {
        for (int col = 1; col <= 4; ++col) {
            EXPECT_EQ(m.GridY().CellText(col, row), "0");
            EXPECT_EQ(m.GridX().CellText(col, row), "0");
        }
    }
}

TEST_F(RazrezDialogTest, NumbersAreReadWholeOrAsZero) {
    // A text counts only if it is a number from end to end, blanks around it aside. "2.5" is
    // therefore 0 as an integer and not 2, and "2,5" with a decimal comma is 0 even as a real
    // number.
    const struct {
        const char* text;
        long integer;
        float real;
    } cases[] = {{"  3", 3, 3.0f}, {"2.5", 0, 2.5f}, {"2,5", 0, 0.0f},
                 {"", 0, 0.0f},    {"abc", 0, 0.0f}, {"-4 ", -4, -4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRazrezInt(c.text), c.integer);
        EXPECT_FLOAT_EQ(ParseRazrezReal(c.text), c.real);
    }
}

TEST_F(RazrezDialogTest, OkPacksRecountsRebuildsAndReturnsToThePlan) {
    // The function runs the real dialog model with typed rows, in place of the user. It is called
    // from inside command 175, so the code around the dialog is tested with it.
    w_.razrez = [&] {
        RazrezDialogModel m;
        // Rows 5 and 2 leave gaps above them on purpose: after OK both sections have to be found
        // in slot 0 of their lists.
        Row(m.GridY(), 5, "3", "6", "0", "30");
        Row(m.GridX(), 2, "4", "12", "0", "12");
        return m.Accept(w_.Ref()) ? IDOK : IDCANCEL;
    };
    KzhCommand(w_, 143);  // the formwork plan is the one to return to
    // The rebuilds of the commands before are dropped, so the 1 expected below is the one made
    // after the dialog.
    w_.rebuilds = 0;
    KzhCommand(w_, 175);
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_EQ(gRazrezAtY[0].number, 3);
    EXPECT_FLOAT_EQ(gRazrezAtY[0].coord, 6.0f);
    EXPECT_EQ(gRazrezAtX[0].number, 4);
    EXPECT_EQ(gRazrezTotal, 2);
    // The register is counted anew from the packed lists, and the tree rows found below come from
    // that count. Packing, counting and rebuilding have to run in this order.
    EXPECT_EQ(gBeamAll.docReg.razrezCount, 2);
    EXPECT_EQ(w_.rebuilds, 1);
    EXPECT_GT(FindItem("Разрез 3-3"), 0);
    EXPECT_GT(FindItem("Разрез 4-4"), 0);
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"formwork"});
    EXPECT_EQ(gDoc.razrezInput, 0);
    EXPECT_TRUE(ViewMenuState()[144].enabled);
    // Removing every section returns to the scheme.
    w_.razrez = [&] {
        // The new dialog reads the packed lists, so both sections now stand in row 1, although
        // they were typed into rows 5 and 2. Zeros in that row remove them.
        RazrezDialogModel m;
        Row(m.GridY(), 1, "0", "0", "0", "0");
        Row(m.GridX(), 1, "0", "0", "0", "0");
        return m.Accept(w_.Ref()) ? IDOK : IDCANCEL;
    };
    KzhCommand(w_, 175);
    EXPECT_EQ(gRazrezTotal, 0);
    // The formwork plan was shown before, but without sections there is none to go back to, so the
    // scheme takes its place.
    EXPECT_EQ(ShownDocuments(), std::vector<std::string>{"scheme"});
}

TEST_F(RazrezDialogTest, CancelAfterARefusedOkKeepsTheLists) {
    gRazrezAtY[0] = RAZREZ{1, 6.0f, 0.0f, 30.0f};
    CompactRazrezLists();
    const int before = gBeamAll.docReg.razrezCount;
    w_.razrez = [&] {
        RazrezDialogModel m;
        // The segment from 20 to 10 runs backwards and is refused with a message, and the dialog
        // stays open. The cancel that follows has to leave the old segment of 0 to 30 in the list.
        Row(m.GridY(), 1, "1", "6", "20", "10");  // start after the end
        EXPECT_FALSE(m.Accept(w_.Ref()));
        EXPECT_FALSE(ui_.boxes.empty());
        return IDCANCEL;
    };
    KzhCommand(w_, 175);
    EXPECT_FLOAT_EQ(gRazrezAtY[0].start, 0.0f);
    EXPECT_FLOAT_EQ(gRazrezAtY[0].end, 30.0f);
    EXPECT_EQ(gBeamAll.docReg.razrezCount, before);
    // Nothing was accepted, so the tree is not built again and keeps its marks.
    EXPECT_EQ(w_.rebuilds, 0);
}

// ---- Geometry and scrolling ---------------------------------------------------------------------

TEST(DrawingsGeometryTest, TheWindowKeepsTheSheetsProportions) {
    // Round numbers for the screen and its bars, so that the sizes below can be worked out by
    // hand.
    ScreenMetrics m;
    m.maxWidth = 1600;
    m.maxHeight = 1000;
    m.menuHeight = 20;
    m.captionHeight = 30;
    m.toolbarHeight = 30;
    m.vScrollWidth = m.hScrollHeight = 16;
    // The geometry reads the format and orientation from globals, and this test has no fixture to
    // reset them. They are saved here and put back at the end.
    const DOCFLAGS saved = gDoc;
    const int savedFormat = gFormat;
    gKzhiMode = 0;
    gZoom = 0;
    gFormat = 1;
    gDoc.landscape = 1;
    gDoc.portrait = 0;
    // h = 1000 - 20 - 20 - 30 = 930: A4 landscape 930 * 297 / 210.
    ViewRect r = FitViewRect(m);
    // Whole-number arithmetic, multiplying first: 930 * 297 / 210 = 1315, which is under the
    // screen's 1600 and so is not capped.
    EXPECT_EQ(r.width, 930 * 297 / 210);
    EXPECT_EQ(r.height, 990);
    gDoc.landscape = 0;
    gDoc.portrait = 1;
    gFormat = 2;
    // The same height with an upright A3 sheet: 930 * 297 / 420 = 657. That is narrower than the
    // 800 set next, so the minimum width then decides.
    EXPECT_EQ(FitViewRect(m).width, 930 * 297 / 420);
    // The upright sheet leaves the window as wide as its menu and toolbar, the height unchanged.
    m.minWidth = 800;
    EXPECT_EQ(FitViewRect(m).width, 800);
    EXPECT_EQ(FitViewRect(m).height, 990);
    m.minWidth = 0;
    // A narrow screen caps the width; the height follows from it.
    m.maxWidth = 1000;
    gFormat = 1;
    gDoc.landscape = 1;
    gDoc.portrait = 0;
    r = FitViewRect(m);
    // The 1315 worked out above no longer fits, so the width is held at 1000. The height becomes
    // 1000 * 210 / 297 = 707, plus 80 for the menu, caption and toolbar: 787.
    EXPECT_EQ(r.width, 1000);
    EXPECT_EQ(r.height, 1000 * 210 / 297 + 20 + 30 + 30);
    // Zoomed: room for the scroll bars.
    gZoom = 2;
    r = FitViewRect(m);
    // The scroll bar takes its 16 from the width first, and the sheet's height is worked out from
    // the 984 that remain: 695, plus 80, plus 16 for the horizontal bar, makes 791.
    EXPECT_EQ(r.width, 1000 - 16);
    EXPECT_EQ(r.height, 984 * 210 / 297 + 20 + 30 + 30 + 16);
    // A sheet 1600 wide would be 1131 high, more than the screen, so the height stops at 900. At a
    // width of 1000 it is 707 + 51 = 758 and fits.
    EXPECT_EQ(InitialViewRect(1600, 900, 20, 30).height, 900);
    EXPECT_EQ(InitialViewRect(1000, 900, 20, 30).height, 1000 * 210 / 297 + 51);
    gZoom = 0;
    gDoc = saved;
    gFormat = savedFormat;
}

TEST(DrawingsGeometryTest, ScrollingStopsAtBothEnds) {
    // The whole sheet is visible at zoom 0, so there is no range to scroll and both calls answer
    // false.
    gZoom = 0;
    EXPECT_FALSE(SetViewScroll(800, 600));
    EXPECT_FALSE(ScrollView(true, ScrollAction::LineDown));
    gZoom = 4;
    EXPECT_TRUE(SetViewScroll(800, 600));
    // At zoom 4 the range is a quarter of the view here: 150 for the height of 600 and, as the
    // jump to the end shows below, 200 for the width of 800.
    EXPECT_EQ(gScrollMaxV, 150);
    EXPECT_EQ(gScrollPageH, 40);
    // The result tells whether the position changed. At the top a line up moves nothing, so the
    // caller has no reason to repaint.
    EXPECT_FALSE(ScrollView(true, ScrollAction::LineUp));
    EXPECT_TRUE(ScrollView(true, ScrollAction::LineDown));
    EXPECT_EQ(gScrollPosV, 5);
    EXPECT_EQ(gViewScrollY, 5);
    // A page up from 5 would pass the top and is cut to 0. It still counts as a move, because the
    // position did change.
    EXPECT_TRUE(ScrollView(true, ScrollAction::PageUp));
    EXPECT_EQ(gScrollPosV, 0);
    EXPECT_TRUE(ScrollView(false, ScrollAction::Bottom));
    EXPECT_EQ(gScrollPosH, 200);
    EXPECT_FALSE(ScrollView(false, ScrollAction::LineDown));
    // Dragging is ignored until the thumb is let go: Track with the position 10 changes nothing,
    // while Thumb with the same 10 moves the view.
    EXPECT_FALSE(ScrollView(false, ScrollAction::Track, 10));
    EXPECT_TRUE(ScrollView(false, ScrollAction::Thumb, 10));
    EXPECT_EQ(gViewScrollX, 10);
    gZoom = 0;
    // Going back to the whole sheet has to clear the offset of 10 too, or the sheet would be drawn
    // shifted with no scroll bar to bring it back.
    SetViewScroll(800, 600);
    EXPECT_EQ(gViewScrollX, 0);
    EXPECT_EQ(gScrollPosH, 0);
}

}  // namespace
