// A recording host for the input page tests: reinforcement pages, posted commands and the rest.
#pragma once

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "input/pages/sheet_host.h"
#include "input/pages/sheet_state.h"
#include "input/working_arrays.h"
#include "records/project.h"
#include "records/project_file.h"

// Stands in for the sheet that owns the input pages and writes down what a page asks of it, so a
// test can read the calls afterwards. Posted commands are queued, not run, until RunPosted hands
// them back to their pages. The set of present pages answers HasArmPage, while the added and
// removed lists keep the history of the calls. ResetProjectState puts the global project state in
// order and has to run before a page is initialised.
class FakeHost : public SheetHost {
public:
    std::set<ArmPageKind> armPages;
    std::vector<ArmPageKind> added;
    std::vector<ArmPageKind> removed;
    // The page is held as a bare pointer, so it must outlive any command still queued for it.
    std::vector<std::pair<PageLogic*, int>> posted;
    std::vector<int> sheetCommands;
    std::vector<int> menuCommands;
    std::vector<int> selectedPages;
    std::vector<int> views;
    int menuResult = 0;
    int designRuns = 0;
    // Stays -1 until the first call, which tells "never set" from disabled (0) and enabled (1).
    int messagesButton = -1;
    bool schemeShown = false;

    bool HasArmPage(ArmPageKind kind) override { return armPages.count(kind) != 0; }
    void AddArmPage(ArmPageKind kind) override {
        armPages.insert(kind);
        added.push_back(kind);
    }
    void RemoveArmPage(ArmPageKind kind) override {
        armPages.erase(kind);
        removed.push_back(kind);
    }
    void PostCommand(PageLogic& page, int command) override { posted.emplace_back(&page, command); }
    void SelectPage(int index) override { selectedPages.push_back(index); }
    void EnableMessagesButton(bool enable) override { messagesButton = enable ? 1 : 0; }
    void ShowScheme(bool show) override { schemeShown = show; }
    void SetSchemeView(int view) override { views.push_back(view); }
    void InvalidateScheme() override {}
    void SaveSheetPosition() override {}
    void StartDesign() override { ++designRuns; }
    int MenuCommand(int command) override {
        menuCommands.push_back(command);
        return menuResult;
    }
    void ShowHelp(int) override {}
    void PostSheetCommand(int command) override { sheetCommands.push_back(command); }
    WindowRef Owner() override { return nullptr; }

    // Handles the posted commands as the sheet would, in order, until none is left.
    void RunPosted() {
        while (!posted.empty()) {
            // The entry is copied and taken off the queue before it runs, because the command may
            // post again and change the vector. Such new commands are handled in the same loop.
            auto [page, command] = posted.front();
            posted.erase(posted.begin());
            page->Command(command);
        }
    }
    bool WasPosted(int command) const {
        for (const auto& p : posted) {
            if (p.second == command) return true;
        }
        return false;
    }
};

// A project with its data group and an empty input, state as the sheet opens.
inline void ResetProjectState(bool withGroup = true) {
    FreeWorkingArrays();
    std::memset(static_cast<void*>(&gInput), 0, sizeof gInput);
    std::memset(static_cast<void*>(&gOsi), 0, sizeof gOsi);
    gDesign.Clear();
    // The group is made from the input just zeroed above.
    if (withGroup) gDesign.AddGroup(gInput, 0, "", 0, nullptr);
    gProjectOpen = 1;
    gHaveGroup = withGroup ? 1 : 0;
    gExitRequest = 0;
    gCurGroup = 1;
    gNoUzelData = 0;
    gArmBalMRemove = gArmPlitRemove = gArmKolMRemove = 0;
    gSheetLastCommand = 0;
    gResultPath[0] = '\0';
}
