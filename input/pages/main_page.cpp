// The main input page's logic: concrete fields, the diameter editor and the data group.
#include "input/pages/main_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/program_state.h"
#include "input/arm/balka_arm.h"
#include "input/pages/sheet_state.h"
#include "input/working_arrays.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/project.h"
#include "records/project_file.h"

namespace {

constexpr int kClassCount = 7;
constexpr int kHeavyClasses = 13;
constexpr int kLightClasses = 9;

std::vector<std::string> Strings(int first, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(Str(first + i));
    return out;
}

// The string table holds each class's count in a block of ids spaced 20 apart: class 1 has its
// count at 1200, class 3 at 1240. The text goes through atoi, so one that isn't a number gives 0
// and the class has no entries. The upper bound of 25 is the length of a flag row, so loops up to
// this count stay inside the row.
int CatalogueCount(int barClass) {
    const int n = std::atoi(Str(1180 + 20 * barClass));
    return std::clamp(n, 0, 25);
}

// Sets every catalogue entry of the row when none of them is set; true when it did.
bool FillEmptyRow(std::int16_t (&row)[25], int count) {
    // One set flag is enough to leave the row as it is. With a count of 0 neither loop runs and
    // the result is still true, so callers treat a class without entries as empty.
    for (int i = 0; i < count; ++i) {
        if (row[i] != 0) return false;
    }
    for (int i = 0; i < count; ++i) row[i] = 1;
    return true;
}

// Turns a stored 1-based value, passed in as value - 1, into a list index. A stored 0 arrives as
// -1 and selects the first entry; a value past the end selects the last.
int Clamp(int value, int count) { return std::clamp(value, 0, std::max(count - 1, 0)); }

}  // namespace

std::vector<int> CatalogueDiameters(int barClass) {
    std::vector<int> out;
    const int count = CatalogueCount(barClass);
    for (int i = 0; i < count; ++i) {
        // The entries follow the count in the same id block, so class 3 reads its diameters from
        // id 1241 on. Position i here is also the index of the entry's flag in the diameter tables
        // and in working_.
        out.push_back(std::atoi(Str(1181 + 20 * barClass + i)));
    }
    return out;
}

void SetConcreteDefaults(INPUTHEAD& h) {
    // These fields are 1-based and the combos are 0-based, so 5 selects index 4 of the class list.
    h.concreteClass = 5;
    h.concreteKind = 1;
    h.densityGrade = 1;
    h.mixtureMark = 1;
    h.workabilityMark = 1;
    h.frostMark = 1;
    h.waterMark = 1;
}

void SetNewProjectHeader(INPUTHEAD& h) {
    SetConcreteDefaults(h);
    for (int k = 0; k < kClassCount; ++k) {
        // Class k is 0-based in the header tables but 1-based in the catalogue, hence k + 1. Flags
        // beyond the catalogue's count are not touched.
        const int count = CatalogueCount(k + 1);
        for (int i = 0; i < count; ++i) {
            h.slabDiameters[k][i] = h.beamDiameters[k][i] = h.columnDiameters[k][i] = 1;
        }
        h.classTableMode[k] = 1;
    }
}

void MultiListModel::Fill(std::vector<std::string> texts) {
    items = std::move(texts);
    // The selection must have the length of items, because the commands index it by list position.
    // Every refill therefore drops the old selection.
    selected.assign(items.size(), false);
    caret = 0;
}

void MultiListModel::ClearSelection() {
    selected.assign(items.size(), false);
    caret = 0;
}

MainPage::MainPage(SheetHost& host) : host_(host), balkaArmCopy_(kMaxElements) {}

// The destructor body runs before the members are destroyed, so the vector's elements still exist
// while FreeBalkaArmCopy works on them.
MainPage::~MainPage() { FreeBalkaArmCopy(balkaArmCopy_.data()); }

// Ids map straight to array positions, 405 to combos_[4]. An id outside the range falls on the
// first or last combo instead of outside the array.
ChoiceModel& MainPage::Combo(int id) { return combos_[std::clamp(id, 401, 409) - 401]; }

// Choices 0 and 1 both give the slab table. It can stand for the whole floor because ApplyFlags
// writes the same row to all three tables in that mode.
std::int16_t (*MainPage::TableOf(int choice))[25] {
    switch (choice) {
        case 2:
            return gInput.head.beamDiameters;
        case 3:
            return gInput.head.columnDiameters;
        default:
            return gInput.head.slabDiameters;
    }
}

void MainPage::AllocateBuffers() {
    // Buffers that exist are kept, so this can be called before every use. KillActive frees them,
    // and both SetActive and StoreMainPage call here again.
    if (!textBuffer_) {
        textBuffer_ = std::make_unique<char[]>(kMainTextBuffer);  // zeroed
    }
    if (!numberList_) numberList_ = std::make_unique<std::int16_t[]>(kMainNumberList);
}

void MainPage::FreeBuffers() {
    textBuffer_.reset();
    numberList_.reset();
}

void MainPage::FillClassCombo(int kind, int concreteClass) {
    ChoiceModel& combo = Combo(kMainClass);
    // The light list is the first nine texts of the heavy one, so an index means the same class in
    // both. A class beyond it falls back to the last light entry: class 12 selects index 8, class
    // 7 index 6.
    if (kind == 2) {
        combo.items = Strings(556, kLightClasses);
        combo.selected =
            concreteClass < 10 ? Clamp(concreteClass - 1, kLightClasses) : kLightClasses - 1;
    } else {
        combo.items = Strings(556, kHeavyClasses);
        combo.selected = Clamp(concreteClass - 1, kHeavyClasses);
    }
}

void MainPage::FillConcreteCombos(const INPUTHEAD& h) {
    FillClassCombo(h.concreteKind, h.concreteClass);
    Combo(kMainKind).items = Strings(1000, 2);
    Combo(kMainKind).selected = Clamp(h.concreteKind - 1, 2);
    ChoiceModel& density = Combo(kMainDensity);
    // The density grade applies to kind 2. For the other kind the combo is emptied and its
    // selection is -1, which StoreMainPage must not turn into a grade.
    if (h.concreteKind == 2) {
        density.items = Strings(503, 13);
        density.selected = Clamp(h.densityGrade - 1, 13);
        density.enabled = true;
    } else {
        density.items.clear();
        density.selected = -1;
        density.enabled = false;
    }
    const struct {
        int id, first, count, value;
    } grades[] = {{405, 1400, 2, h.mixtureMark},
                  {406, 1410, 5, h.workabilityMark},
                  {407, 1420, 7, h.frostMark},
                  {408, 1430, 3, h.waterMark}};
    for (const auto& g : grades) {
        Combo(g.id).items = Strings(g.first, g.count);
        Combo(g.id).selected = Clamp(g.value - 1, g.count);
    }
}

void MainPage::FillElementCombo() {
    ChoiceModel& combo = Combo(kMainElement);
    // In whole-floor mode the list starts with an extra entry, so the index equals elementChoice_.
    // With separate tables that entry is missing and everything moves down by one: choice 2 is
    // shown at index 1.
    if (gInput.head.classTableMode[currentClass_] != 0) {
        combo.items = Strings(140, 4);
        combo.selected = elementChoice_;
    } else {
        combo.items = Strings(141, 3);
        combo.selected = std::max(elementChoice_ - 1, 0);
    }
}

void MainPage::FillCatalogueList() {
    std::vector<std::string> texts;
    for (int d : CatalogueDiameters(currentClass_ + 1)) {
        char text[32];
        std::snprintf(text, sizeof text, " d = %d mm", d);
        texts.push_back(text);
    }
    catalogue.Fill(std::move(texts));
}

void MainPage::FillAllowedList() {
    const std::vector<int> diameters = CatalogueDiameters(currentClass_ + 1);
    std::vector<std::string> texts;
    // The allowed list shows just the set flags, so its positions differ from the catalogue's.
    // With flags 1, 0, 1 the list has two items and catalogueIndex_ becomes 0, 2; removing the
    // second item then clears flag 2. The index must be rebuilt together with the texts.
    catalogueIndex_.clear();
    for (size_t i = 0; i < diameters.size(); ++i) {
        if (working_[currentClass_][i] == 0) continue;
        char text[32];
        std::snprintf(text, sizeof text, " d = %d mm", diameters[i]);
        texts.push_back(text);
        catalogueIndex_.push_back(static_cast<int>(i));
    }
    allowed.Fill(std::move(texts));
    catalogue.ClearSelection();
}

void MainPage::LoadWorkingFlags() {
    // Replaces the working row of the current class with the stored one, so edits of that class
    // that were not applied are lost. currentClass_ and elementChoice_ must be set before the
    // call.
    std::memcpy(working_[currentClass_], TableOf(elementChoice_)[currentClass_],
                sizeof working_[currentClass_]);
}

void MainPage::FollowGrids() {
    const INPUTHEAD& h = gInput.head;
    const struct {
        ArmPageKind kind;
        std::int16_t rows;
    } pages[] = {{ArmPageKind::Plit, h.slabRows},
                 {ArmPageKind::BalM, h.beamRows},
                 {ArmPageKind::KolM, h.columnRows}};
    for (const auto& p : pages) {
        // A reinforcement page needs both a node row and a row of its own element grid. Asking the
        // host first makes repeated calls harmless: a page is neither added twice nor removed when
        // absent.
        const bool want = h.nodeRows >= 1 && p.rows >= 1;
        const bool has = host_.HasArmPage(p.kind);
        if (want && !has) host_.AddArmPage(p.kind);
        if (!want && has) host_.RemoveArmPage(p.kind);
    }
}

void MainPage::FillMainPage() {
    INPUTHEAD& h = gInput.head;
    if (gDesign.FetchGroup(gCurGroup, gInput, gBalkaArm, gKolonArm, gOsi, textBuffer_.get(),
                           kMainTextBuffer) != 0) {
        // A project saved before any window stored its group: it opens as a new one would.
        SetNewProjectHeader(h);
    } else if (h.concreteClass == 0) {
        // A header stored before its concrete was chosen: the new project's concrete, ready to
        // be changed.
        SetConcreteDefaults(h);
    }
    // A header can have its class set and other grades still 0. Those are raised to 1, the first
    // entry, since 0 is no valid 1-based choice.
    for (std::int16_t* field : {&h.concreteClass, &h.concreteKind, &h.densityGrade, &h.mixtureMark,
                                &h.workabilityMark, &h.frostMark, &h.waterMark}) {
        if (*field == 0) *field = 1;
    }
    FillConcreteCombos(h);
    FollowGrids();
}

void MainPage::Init() {
    // The buffers come first because FillMainPage passes textBuffer_ to FetchGroup.
    AllocateBuffers();
    leaveFlag_ = 0;
    gNoUzelData = 0;
    gDrawingsOpen = 0;
    gCurGroup = 1;
    if (gHaveGroup) {
        gBalkaArmCount = gDesign.GetBalkaArmCount(gCurGroup);
        FillMainPage();
    } else {
        gBalkaArmCount = 0;
        // A new project: "B20", heavy concrete and the first entry of every grade.
        INPUTHEAD defaults{};
        SetConcreteDefaults(defaults);
        // The defaults are shown from a local header, so gInput does not receive them here;
        // StoreMainPage later takes the values from the combos.
        FillConcreteCombos(defaults);
        FollowGrids();
    }
    currentClass_ = 0;
    Combo(kMainBarClass).items = Strings(600, kClassCount);
    Combo(kMainBarClass).selected = 0;
    INPUTHEAD& h = gInput.head;
    for (int k = 0; k < kClassCount; ++k) {
        const int count = CatalogueCount(k + 1);
        // The slab row decides for the whole class: if it is empty, the beam and column rows are
        // filled too and the class goes back to whole-floor mode, so the three tables agree.
        if (FillEmptyRow(h.slabDiameters[k], count)) {
            for (int i = 0; i < count; ++i) h.beamDiameters[k][i] = h.columnDiameters[k][i] = 1;
            h.classTableMode[k] = 1;
        }
        std::memcpy(working_[k], h.slabDiameters[k], sizeof working_[k]);
    }
    // The page opens on class 0. If that class has separate tables, the choice starts at slabs,
    // which matches the slab rows just copied into working_.
    if (h.classTableMode[0] == 0) {
        applyFloorEnabled = true;
        elementChoice_ = 1;
    } else {
        applyFloorEnabled = false;
        elementChoice_ = 0;
    }
    FillElementCombo();
    FillCatalogueList();
    FillAllowedList();
}

void MainPage::SetActive() {
    host_.ShowScheme(false);
    leaveFlag_ = 0;
    // After these commands with a project open, the sheet is sent back to the main menu and the
    // page is not refreshed. The flag was already reset above, so a later KillActive stores again.
    if ((gSheetLastCommand == 3001 || gSheetLastCommand == 3002) && gProjectOpen) {
        host_.PostSheetCommand(3006);
        return;
    }
    AllocateBuffers();
    LoadWorkingFlags();
    FillAllowedList();
    // The closing work is posted, not done here, so the pages are removed after the current
    // message and not during activation.
    if (gSheetLastCommand == 3005 && !gProjectOpen) {
        host_.PostCommand(*this, kMainProjectClosed);
        return;
    }
    if (gProjectOpen && gInput.head.nodeCount > 0) RegenerateWorkingArrays(gInput);
    FollowGrids();
    Combo(kMainClass).enabled = gProjectOpen != 0;
    if (gProjectOpen && gDesign.modified) {
        std::string path = gResultPath;
        const size_t dot = path.find_last_of('.');
        const size_t slash = path.find_last_of("/\\");
        // A dot counts as the start of an extension only after the last slash. "dir/res.txt"
        // becomes "dir/res.F95", while "a.b/res" keeps its folder name and becomes "a.b/res.F95".
        // With a modified design, an existing file of that name is deleted.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            path.resize(dot);
        }
        path += ".F95";
        if (!gResultPath[0] || !PathExists(path)) return;
        DeleteFile(path);
    }
}

void MainPage::StoreMainPage() {
    INPUTHEAD& h = gInput.head;
    h.concreteClass = static_cast<std::int16_t>(Combo(kMainClass).selected + 1);
    h.concreteKind = static_cast<std::int16_t>(Combo(kMainKind).selected + 1);
    // For the other kind the density combo has selection -1, and storing it would overwrite the
    // kept grade with 0.
    if (h.concreteKind == 2) {
        h.densityGrade = static_cast<std::int16_t>(Combo(kMainDensity).selected + 1);
    }
    h.mixtureMark = static_cast<std::int16_t>(Combo(405).selected + 1);
    h.workabilityMark = static_cast<std::int16_t>(Combo(406).selected + 1);
    h.frostMark = static_cast<std::int16_t>(Combo(407).selected + 1);
    h.waterMark = static_cast<std::int16_t>(Combo(408).selected + 1);
    // The buffers may have been freed by an earlier KillActive, and AddGroup is handed both of
    // them.
    AllocateBuffers();
    // The group is added when the project has fewer groups than gCurGroup, such as 0 groups with
    // current group 1; otherwise the existing one is overwritten.
    if (gDesign.groupCount < gCurGroup) {
        gDesign.AddGroup(gInput, 0, textBuffer_.get(), 0, numberList_.get());
    } else {
        gDesign.StoreInput(gCurGroup, gInput);
    }
    RebuildAndStoreBalkaArm(balkaArmCopy_.data());
}

bool MainPage::KillActive() {
    catalogue.ClearSelection();
    allowed.ClearSelection();
    // Storing must come before FreeBuffers, as StoreMainPage uses the buffers. A leaveFlag_ of 2,
    // set by ProjectCommand, skips both the storing and the message below. Without an open project
    // the page refuses to be left, unless gExitRequest is set.
    if (leaveFlag_ == 0 && gProjectOpen) StoreMainPage();
    FreeBuffers();
    if (leaveFlag_ == 0 && !gProjectOpen && gExitRequest == 0) {
        GetUi().MessageBox(host_.Owner(), Str(2001), gTitle, BoxIcon::Stop, BoxButtons::Ok);
        return false;
    }
    return true;
}

bool MainPage::QueryCancel() {
    host_.SaveSheetPosition();
    return KillActive();
}

bool MainPage::Apply() {
    // The design run is started by Command when the posted 999 arrives, after the current message;
    // the false result is returned before that.
    host_.PostCommand(*this, 999);
    return false;
}

void MainPage::ApplyFlags(bool wholeFloor) {
    catalogue.ClearSelection();
    allowed.ClearSelection();
    // Target 0 is the whole floor, reached by the floor button or by applying while the
    // whole-floor entry is chosen. Any other target switches the class to separate tables; the two
    // tables not chosen keep their rows.
    const int target = wholeFloor ? 0 : elementChoice_;
    INPUTHEAD& h = gInput.head;
    const int k = currentClass_;
    if (target == 0) {
        h.classTableMode[k] = 1;
        applyFloorEnabled = false;
        elementChoice_ = 0;
    } else {
        h.classTableMode[k] = 0;
        applyFloorEnabled = true;
        elementChoice_ = target;
    }
    // The combo's list depends on the mode and choice set above, so it is refilled after them.
    FillElementCombo();
    const int count = CatalogueCount(k + 1);
    for (int table = 1; table <= 3; ++table) {
        if (target != 0 && target != table) continue;
        // The reference keeps the array type, so sizeof row covers all 25 flags; a plain pointer
        // would give just the pointer's size. Target 2 writes the beam row alone, target 0 all
        // three. A row left without any flag gets every catalogue entry.
        std::int16_t(&row)[25] = TableOf(table)[k];
        std::memcpy(row, working_[k], sizeof row);
        FillEmptyRow(row, count);
    }
    const int messages = CheckWorkingInput(host_.Owner());
    host_.EnableMessagesButton(messages > 0);
}

void MainPage::OnBarClassChanged(int index) {
    Combo(kMainBarClass).selected = index;
    if (index == currentClass_ || index < 0 || index >= kClassCount) return;
    currentClass_ = index;
    FillCatalogueList();
    if (gInput.head.classTableMode[currentClass_] == 0) {
        applyFloorEnabled = true;
        // Separate tables have no whole-floor entry, so choice 0 moves to slabs. This must precede
        // the combo refill and LoadWorkingFlags, which both use the choice.
        if (elementChoice_ == 0) elementChoice_ = 1;
    } else {
        applyFloorEnabled = false;
    }
    FillElementCombo();
    LoadWorkingFlags();
    FillAllowedList();
}

void MainPage::OnElementChanged(int index) {
    if (index < 0) return;
    // The same index means different things in the two modes: index 1 is slabs in whole-floor mode
    // and beams with separate tables.
    elementChoice_ = gInput.head.classTableMode[currentClass_] != 0 ? index : index + 1;
    elementChoice_ = std::clamp(elementChoice_, 0, 3);
    Combo(kMainElement).selected = index;
    LoadWorkingFlags();
    FillAllowedList();
}

void MainPage::OnKindChanged(int index) {
    Combo(kMainKind).selected = index;
    const int kind = index + 1;
    INPUTHEAD& h = gInput.head;
    if (kind == h.concreteKind) return;
    h.concreteKind = static_cast<std::int16_t>(kind);
    // The selected class is saved before the list is refilled, because the refill may lower the
    // selection. Class 12 changed to light shows index 8; changing back then reads class 9 from
    // the combo, so the 12 does not return.
    h.concreteClass = static_cast<std::int16_t>(Combo(kMainClass).selected + 1);
    FillClassCombo(kind, h.concreteClass);
    ChoiceModel& density = Combo(kMainDensity);
    if (kind == 2) {
        density.enabled = true;
        density.items = Strings(503, 13);
        // densityGrade stays in the header while the combo is empty, so returning to kind 2 shows
        // the earlier grade.
        density.selected = Clamp(h.densityGrade - 1, 13);
    } else {
        density.items.clear();
        density.selected = -1;
        density.enabled = false;
    }
}

void MainPage::OnDensityChanged(int index) {
    Combo(kMainDensity).selected = index;
    if (index >= 0) gInput.head.densityGrade = static_cast<std::int16_t>(index + 1);
}

void MainPage::Select(int comboId, int index) {
    ChoiceModel& combo = Combo(comboId);
    // -1 is accepted as no selection and an index past the list is ignored. gInput is not changed
    // here; StoreMainPage reads the combos later.
    if (index >= -1 && index < static_cast<int>(combo.items.size())) combo.selected = index;
}

void MainPage::ProjectCommand(int command) {
    const bool saves = IsSavingProjectCommand(command);
    const bool remembered = IsRememberedProjectCommand(command);
    // The page's values must reach the data group before a saving command runs, or the file would
    // miss them.
    if (saves && gProjectOpen) StoreMainPage();
    // SetActive tests this value, so it is set before the command runs and reset on both ways out.
    if (remembered) gSheetLastCommand = command;
    if (host_.MenuCommand(command) != 0) {
        gSheetLastCommand = 0;
        return;
    }
    // Reached only when the command was carried out. gProjectOpen is read after the command, so it
    // reflects the new state. The value 2 lets KillActive pass without storing or refusing; Init
    // and SetActive reset it.
    if (command == 3005 || (remembered && gProjectOpen)) leaveFlag_ = 2;
    gSheetLastCommand = 0;
}

void MainPage::Command(int command) {
    if (command >= 3001 && command <= 3030) {
        ProjectCommand(command);
        return;
    }
    const int k = currentClass_;
    const int count = CatalogueCount(k + 1);
    switch (command) {
        // The four list commands change working_ alone. The header's tables change when one of the
        // two apply commands runs ApplyFlags.
        case kMainAddSelected:
            for (int i = 0; i < count && i < static_cast<int>(catalogue.selected.size()); ++i) {
                if (catalogue.selected[i]) working_[k][i] = 1;
            }
            FillAllowedList();
            break;
        case kMainAddAll:
            for (int i = 0; i < count; ++i) working_[k][i] = 1;
            FillAllowedList();
            break;
        case kMainRemoveSelected:
            // List positions go through catalogueIndex_ to reach the flags. The list is rebuilt
            // after the loop, since FillAllowedList replaces both the index and the selection
            // being read.
            for (size_t j = 0; j < allowed.selected.size() && j < catalogueIndex_.size(); ++j) {
                if (allowed.selected[j]) working_[k][catalogueIndex_[j]] = 0;
            }
            FillAllowedList();
            break;
        case kMainRemoveAll:
            std::fill(std::begin(working_[k]), std::end(working_[k]), std::int16_t{0});
            FillAllowedList();
            break;
        case kMainApplyKind:
            ApplyFlags(false);
            break;
        case kMainApplyFloor:
            ApplyFlags(true);
            break;
        case kMainProjectClosed: {
            BusyCursor busy;
            host_.ShowScheme(false);
            // The pages are removed directly, whatever row counts gInput still holds; FollowGrids
            // would decide by those counts.
            for (ArmPageKind kind : {ArmPageKind::Plit, ArmPageKind::BalM, ArmPageKind::KolM}) {
                if (host_.HasArmPage(kind)) host_.RemoveArmPage(kind);
            }
            Combo(kMainClass).enabled = false;
            gSheetLastCommand = 0;
            break;
        }
        case 999:
            host_.StartDesign();
            host_.ShowScheme(false);
            break;
        case IDCANCEL:
            host_.PostSheetCommand(IDCANCEL);
            break;
        default:
            break;
    }
}
