// The design run's window side over wx: the caller's caption, the progress bar, the messages
// button and the boxes through the program's Ui.
#pragma once

#include <functional>
#include <string>

#include "design/run_ui.h"

class wxGauge;
class wxTopLevelWindow;
class wxWindow;

// The windows a design command hands to the run.
struct WxRunWindows {
    wxTopLevelWindow* caller = nullptr;      // the window whose caption shows the progress
    wxGauge* progress = nullptr;             // the run's progress bar
    wxWindow* mainDialog = nullptr;          // the main dialog (controls 3007 and 3023)
    wxWindow* inputSheet = nullptr;          // the input sheet (controls 2 and 3023), or null
    bool mainActive = true;                  // the main dialog is the active window
    std::string title;                       // caption of the boxes (CP1251)
    std::function<void()> closeDrawings;     // destroys the drawings window when it is open
    std::function<void(int)> showInputPage;  // switches the input sheet to a page
};

class WxRunUi : public RunUi {
public:
    explicit WxRunUi(WxRunWindows windows) : w_(std::move(windows)) {}

    std::string Caption() override;
    void SetCaption(const std::string& caption) override;
    void PlaceProgress() override;
    void ShowProgress(bool show) override;
    void SetProgress(int percent) override;
    void BeginBusy() override;
    void EndBusy() override;
    void Box(const std::string& text, Icon icon) override;
    void ErrorBox(const std::string& text) override;
    void EnableMessagesButton(bool enable) override;
    void CloseDrawings() override;
    bool MainDialogActive() override { return w_.mainActive; }
    void ShowInputPage(int index) override;

private:
    // The active window of the command: the main dialog when it is active, else the input sheet.
    wxWindow* ActiveWindow() const;

    WxRunWindows w_;
};
