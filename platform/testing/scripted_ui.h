// A Ui for tests: records every box and request and answers from scripts the test sets up.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

// Thrown by the program end that ScriptedUi installs, so a test can see a fatal end happen.
struct ProgramEnded {
    int exitCode;
};

class ScriptedUi : public Ui {
public:
    struct Box {
        WindowRef owner;
        std::string text;
        std::string caption;
        BoxIcon icon;
        BoxButtons buttons;
    };

    // Installs itself as the Ui and makes EndProgram throw ProgramEnded; the destructor puts
    // back what was there before.
    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    // Scripts, used in order. A box with no scripted answer gets IDOK for an OK box and
    // IDCANCEL (IDNO for Yes/No) otherwise, and counts in unscriptedBoxes.
    std::deque<int> answers;
    std::deque<std::optional<std::string>> fileChoices;    // nullopt: cancelled
    std::deque<std::optional<std::string>> folderChoices;  // nullopt: cancelled
    std::deque<std::optional<COLORREF>> colourChoices;
    std::deque<std::optional<LOGFONT>> fontChoices;
    std::deque<bool> printerChoices;  // true: a printer with A4 portrait is chosen
    std::vector<int> printerPageCounts;  // the pages each printer chooser was shown
    bool startProgramResult = true;
    bool showTextFileResult = true;

    // What happened.
    std::vector<Box> boxes;
    int unscriptedBoxes = 0;
    std::vector<FileChoice> fileRequests;
    std::vector<std::vector<std::string>> startedPrograms;
    std::vector<std::pair<std::string, std::string>> shownTextFiles;  // path and caption
    std::vector<int> shownTextFileTopics;
    std::vector<std::pair<std::string, int>> helpCalls;
    int busyDepth = 0;
    int busyCalls = 0;

    int MessageBox(WindowRef owner, const std::string& text, const std::string& caption,
                   BoxIcon icon, BoxButtons buttons) override;
    bool ChooseFile(WindowRef owner, const FileChoice& choice, std::string& path) override;
    bool ChooseFolder(WindowRef owner, const std::string& title, std::string& folder) override;
    bool ChooseColour(WindowRef owner, COLORREF& colour) override;
    bool ChooseFont(WindowRef owner, LOGFONT& font, COLORREF& colour) override;
    std::unique_ptr<PrinterSettings> ChoosePrinter(WindowRef owner, int pageCount) override;
    void BeginBusy() override;
    void EndBusy() override;
    void ShowHelp(const std::string& helpBook, int topic) override;
    bool StartProgram(const std::vector<std::string>& argv) override;
    bool ShowTextFile(WindowRef owner, const std::string& path, const std::string& caption,
                      int helpTopic) override;

private:
    Ui* previousUi_;
    ProgramEndFn previousEnd_;
};
