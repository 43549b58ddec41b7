// The scripted Ui of the tests.
#include "platform/testing/scripted_ui.h"

namespace {

// Stands in for a user so that dialog code can run unattended. Constructing the object makes it
// the current Ui, so calls made through GetUi() land here. Most requests are first logged in a
// public container, and the answer then comes from the front of a queue the test filled
// beforehand, or from a fixed result flag. The program end is replaced as well: the function below
// throws out of EndProgram before its std::exit is reached, which lets a test catch the exit code.
[[noreturn]] void ThrowProgramEnded(int exitCode) { throw ProgramEnded{exitCode}; }

// An empty queue and a queued nullopt both come back as nullopt, so a chooser nobody scripted
// behaves as cancelled. A queued nullopt is used up, an empty queue stays empty.
template <typename T>
std::optional<T> TakeFront(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    std::optional<T> value = queue.front();
    queue.pop_front();
    return value;
}

}  // namespace

// Both setters return what they replace, so installing and remembering happen in one step. Nested
// objects must be destroyed in reverse order of construction, or an older one puts back the wrong
// Ui.
ScriptedUi::ScriptedUi()
    : previousUi_(SetUi(this)), previousEnd_(SetProgramEnd(ThrowProgramEnded)) {}

ScriptedUi::~ScriptedUi() {
    SetUi(previousUi_);
    SetProgramEnd(previousEnd_);
}

int ScriptedUi::MessageBox(WindowRef owner, const std::string& text, const std::string& caption,
                           BoxIcon icon, BoxButtons buttons) {
    boxes.push_back({owner, text, caption, icon, buttons});
    // Queued answers go to whichever box comes next, OK boxes included, so a script must count
    // those too.
    if (!answers.empty()) {
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    if (buttons == BoxButtons::Ok) return IDOK;
    ++unscriptedBoxes;
    return buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoNoFirst ? IDNO : IDCANCEL;
}

bool ScriptedUi::ChooseFile(WindowRef, const FileChoice& choice, std::string& path) {
    fileRequests.push_back(choice);
    std::optional<std::string> chosen = TakeFront(fileChoices);
    if (!chosen) return false;
    path = *chosen;
    return true;
}

bool ScriptedUi::ChooseFolder(WindowRef, const std::string&, std::string& folder) {
    std::optional<std::string> chosen = TakeFront(folderChoices);
    if (!chosen) return false;
    folder = *chosen;
    return true;
}

bool ScriptedUi::ChooseColour(WindowRef, COLORREF& colour) {
    std::optional<COLORREF> chosen = TakeFront(colourChoices);
    if (!chosen) return false;
    colour = *chosen;
    return true;
}

bool ScriptedUi::ChooseFont(WindowRef, LOGFONT& font, COLORREF&) {
    std::optional<LOGFONT> chosen = TakeFront(fontChoices);
    if (!chosen) return false;
    font = *chosen;
    return true;
}

std::unique_ptr<PrinterSettings> ScriptedUi::ChoosePrinter(WindowRef, int pageCount) {
    printerPageCounts.push_back(pageCount);
    // A queued false is consumed as one cancelled request: with {false, true} the first call
    // returns nullptr and the second a printer.
    if (printerChoices.empty() || !printerChoices.front()) {
        if (!printerChoices.empty()) printerChoices.pop_front();
        return nullptr;
    }
    printerChoices.pop_front();
    auto settings = std::make_unique<PrinterSettings>();
    settings->printerName = "Test printer";
    settings->paperWidthMm = 210;
    settings->paperHeightMm = 297;
    return settings;
}

void ScriptedUi::BeginBusy() {
    ++busyDepth;
    ++busyCalls;
}

void ScriptedUi::EndBusy() {
    // A surplus EndBusy leaves the depth at 0, while busyCalls keeps the total number of begins.
    if (busyDepth > 0) --busyDepth;
}

void ScriptedUi::ShowHelp(const std::string& helpBook, int topic) {
    helpCalls.emplace_back(helpBook, topic);
}

bool ScriptedUi::StartProgram(const std::vector<std::string>& argv) {
    startedPrograms.push_back(argv);
    return startProgramResult;
}

bool ScriptedUi::ShowTextFile(WindowRef, const std::string& path, const std::string& caption,
                              int helpTopic) {
    shownTextFiles.emplace_back(path, caption);
    shownTextFileTopics.push_back(helpTopic);
    return showTextFileResult;
}
