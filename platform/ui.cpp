// The Ui in use, the plain Ui used before a toolkit installs its own, and the program end.
#include "platform/ui.h"

#include <cstdio>
#include <cstdlib>

#include "platform/cp1251.h"

namespace {

// Used when no window toolkit is present: boxes go to the error stream in UTF-8, as a terminal
// reads them, questions get the cautious answer, choosers are cancelled and nothing is started.
class PlainUi : public Ui {
public:
    int MessageBox(WindowRef, const std::string& text, const std::string& caption, BoxIcon,
                   BoxButtons buttons) override {
        std::fprintf(stderr, "%s%s%s\n", Cp1251ToUtf8(caption).c_str(), caption.empty() ? "" : ": ",
                     Cp1251ToUtf8(text).c_str());
        switch (buttons) {
            case BoxButtons::Ok:
                return IDOK;
            case BoxButtons::OkCancel:
            case BoxButtons::RetryCancel:
            case BoxButtons::YesNoCancel:
                return IDCANCEL;
            case BoxButtons::YesNo:
            case BoxButtons::YesNoNoFirst:
                return IDNO;
        }
        return IDCANCEL;
    }
    bool ChooseFile(WindowRef, const FileChoice&, std::string&) override { return false; }
    bool ChooseFolder(WindowRef, const std::string&, std::string&) override { return false; }
    bool ChooseColour(WindowRef, COLORREF&) override { return false; }
    bool ChooseFont(WindowRef, LOGFONT&, COLORREF&) override { return false; }
    std::unique_ptr<PrinterSettings> ChoosePrinter(WindowRef, int) override { return nullptr; }
    void BeginBusy() override {}
    void EndBusy() override {}
    void ShowHelp(const std::string&, int) override {}
    bool StartProgram(const std::vector<std::string>&) override { return false; }
    bool ShowTextFile(WindowRef, const std::string&, const std::string&, int) override {
        return false;
    }
};

PlainUi gPlainUi;
Ui* gCurrentUi = nullptr;

void ExitProcess(int exitCode) { std::exit(exitCode); }
ProgramEndFn gProgramEnd = ExitProcess;

}  // namespace

Ui& GetUi() { return gCurrentUi ? *gCurrentUi : gPlainUi; }

Ui* SetUi(Ui* ui) {
    Ui* previous = gCurrentUi;
    gCurrentUi = ui;
    return previous;
}

ProgramEndFn SetProgramEnd(ProgramEndFn fn) {
    ProgramEndFn previous = gProgramEnd;
    gProgramEnd = fn ? fn : ExitProcess;
    return previous;
}

void EndProgram(int exitCode) {
    gProgramEnd(exitCode);
    std::exit(exitCode);  // an end function that returns still ends the program
}
