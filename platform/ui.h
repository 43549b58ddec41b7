// The user-interface services the program asks of its platform: message boxes, choosers, busy
// cursor, help and starting programs; a window toolkit supplies them, tests script them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dc.h"

// A window of the toolkit, opaque to code outside the window layer; nullptr means no owner.
using WindowRef = void*;

// Answers of a message box and the standard command ids of the dialog buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

enum class BoxIcon { None, Stop, Question, Warning, Information };
// YesNoNoFirst: Yes and No with No the default button (Enter answers No), for a question whose
// Yes loses the user's work.
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoNoFirst, YesNoCancel, RetryCancel };

// A file chooser request. Texts and paths are CP1251.
struct FileChoice {
    std::string title;
    // Pairs of (description, pattern such as "*.ppr"), shown in this order; the first is chosen.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string folder;      // folder the chooser starts in; empty: the current one
    std::string fileName;    // file name offered at first
    std::string defaultExt;  // added (with a dot) when the user types a name without extension
    bool save = false;       // a save chooser instead of an open chooser
    bool mustExist = false;  // open: the chosen file must exist
    bool overwritePrompt = false;  // save: ask before replacing an existing file
};

// The printer and page settings the user chose; the window layer keeps its own native record
// behind it (the output stage reaches it through the window layer when it prints).
class PrinterSettings {
public:
    virtual ~PrinterSettings() = default;
    std::string printerName;  // CP1251
    int paperWidthMm = 0;     // portrait width and height of the paper
    int paperHeightMm = 0;
    bool landscape = false;
};

class Ui {
public:
    virtual ~Ui() = default;

    // Shows a message box with the given owner, CP1251 text and caption, icon and buttons and
    // returns the answer (IDOK, IDCANCEL, IDYES, IDNO, IDRETRY).
    virtual int MessageBox(WindowRef owner, const std::string& text, const std::string& caption,
                           BoxIcon icon, BoxButtons buttons) = 0;

    // Choosers: true and the result filled in when the user confirms, false when cancelled.
    virtual bool ChooseFile(WindowRef owner, const FileChoice& choice, std::string& path) = 0;
    virtual bool ChooseFolder(WindowRef owner, const std::string& title, std::string& folder) = 0;
    virtual bool ChooseColour(WindowRef owner, COLORREF& colour) = 0;
    virtual bool ChooseFont(WindowRef owner, LOGFONT& font, COLORREF& colour) = 0;
    // The printer chooser starting from the default printer, showing the job's pages 1 to
    // `pageCount`; nullptr when cancelled.
    virtual std::unique_ptr<PrinterSettings> ChoosePrinter(WindowRef owner, int pageCount) = 0;

    // The hourglass cursor: calls nest, the cursor returns at the last EndBusy.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;

    // Help: a topic of the help book (path CP1251), or its contents when topic is 0.
    virtual void ShowHelp(const std::string& helpBook, int topic) = 0;

    // Starts a program with an argument vector (program first, then its file arguments; CP1251
    // paths, '\' read as '/'), never through a shell; false when it could not be started.
    virtual bool StartProgram(const std::vector<std::string>& argv) = 0;

    // Shows a text file of the program (CP1251 bytes, CR LF or LF line ends) in a read-only
    // window of its own, the stand-in for the system's viewer of ANSI text, whose help key opens
    // `helpTopic`; false when the file cannot be read.
    virtual bool ShowTextFile(WindowRef owner, const std::string& path, const std::string& caption,
                              int helpTopic) = 0;
};

// The Ui in use; until one is installed, a plain one that writes boxes to the error stream,
// answers OK or No and cancels every chooser.
Ui& GetUi();
// Installs a Ui (nullptr restores the plain one) and returns the previous one.
Ui* SetUi(Ui* ui);

// Keeps the busy cursor for the lifetime of the object.
class BusyCursor {
public:
    BusyCursor() { GetUi().BeginBusy(); }
    ~BusyCursor() { GetUi().EndBusy(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Ending the program on a fatal error. The end function defaults to leaving the process with the
// code; tests replace it (with one that throws, for instance). It must not return.
using ProgramEndFn = void (*)(int exitCode);
ProgramEndFn SetProgramEnd(ProgramEndFn fn);
[[noreturn]] void EndProgram(int exitCode);
