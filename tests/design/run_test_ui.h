// A window-free RunUi for the tests of the design run: records every call.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "design/run_ui.h"
#include "platform/cp1251.h"

// Stands in for the run's user interface and turns each call into public state that a test can
// read afterwards. Message texts arrive in CP1251 and are stored as UTF-8, so expectations can be
// plain UTF-8 literals. Lists keep the order of calls, while plain fields hold only the latest
// value or a count. A test sets caption and mainActive beforehand to steer what the code under
// test gets back.
class TestRunUi : public RunUi {
public:
    std::string caption = "Menu";
    std::vector<std::string> captions;  // every caption set, UTF-8
    std::vector<int> progress;
    bool progressShown = false;
    int placed = 0;
    // Back at 0 when each BeginBusy had its EndBusy; busyCalls only grows, so two finished pairs
    // leave 0 and 2.
    int busyDepth = 0;
    int busyCalls = 0;
    std::vector<std::pair<std::string, Icon>> boxes;  // UTF-8 texts
    std::vector<std::string> errorBoxes;              // UTF-8 texts
    int messagesButton = -1;                          // -1 untouched, 0 disabled, 1 enabled
    int closedDrawings = 0;
    bool mainActive = true;
    std::vector<int> pages;

    std::string Caption() override { return caption; }
    void SetCaption(const std::string& c) override {
        // Kept in the original bytes, so that Caption() returns exactly what was set; only the
        // recorded copy is converted.
        caption = c;
        captions.push_back(Cp1251ToUtf8(c));
    }
    void PlaceProgress() override { ++placed; }
    void ShowProgress(bool show) override { progressShown = show; }
    void SetProgress(int percent) override { progress.push_back(percent); }
    void BeginBusy() override {
        ++busyDepth;
        ++busyCalls;
    }
    void EndBusy() override { --busyDepth; }
    void Box(const std::string& text, Icon icon) override {
        boxes.emplace_back(Cp1251ToUtf8(text), icon);
    }
    void ErrorBox(const std::string& text) override { errorBoxes.push_back(Cp1251ToUtf8(text)); }
    void EnableMessagesButton(bool enable) override { messagesButton = enable ? 1 : 0; }
    void CloseDrawings() override { ++closedDrawings; }
    bool MainDialogActive() override { return mainActive; }
    void ShowInputPage(int index) override { pages.push_back(index); }
};
