// What the design run asks of the window side: caption, progress bar, cursor, boxes and the
// messages button, so that the run works and is tested without a window.
#pragma once

#include <string>

class RunUi {
public:
    enum class Icon { Stop, Information };

    virtual ~RunUi() = default;

    // Caption of the calling window (CP1251) and its replacement.
    virtual std::string Caption() = 0;
    virtual void SetCaption(const std::string& caption) = 0;

    // Places the progress bar beside the reference control of the active window (the main
    // dialog's control 3007, else the input sheet's control 2): x = left + W, width W =
    // trunc(1.2 w), the control's top and height.
    virtual void PlaceProgress() = 0;
    virtual void ShowProgress(bool show) = 0;
    virtual void SetProgress(int percent) = 0;

    // Hourglass cursor on and back to the previous one.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;

    // Box owned by the calling window, caption the program title, OK.
    virtual void Box(const std::string& text, Icon icon) = 0;
    // The formatted error box: empty caption, stop icon.
    virtual void ErrorBox(const std::string& text) = 0;

    // The messages button (control 3023) of the main dialog when it is active, else of the
    // input sheet.
    virtual void EnableMessagesButton(bool enable) = 0;

    // Destroys the drawings window when it is open (it reads the results file the run rewrites).
    virtual void CloseDrawings() = 0;

    // True when the main dialog is the active window.
    virtual bool MainDialogActive() = 0;
    // Switches the input sheet to the page with this index.
    virtual void ShowInputPage(int index) = 0;
};
