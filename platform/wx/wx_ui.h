// The Ui over wxWidgets: message boxes, choosers, busy cursor, help and starting programs.
#pragma once

#include <wx/cmndata.h>
#include <wx/window.h>

#include <map>
#include <memory>

#include "platform/ui.h"

class wxHtmlHelpController;

// The printer settings chosen in the print dialog, with wx's own record for printing.
class WxPrinterSettings : public PrinterSettings {
public:
    wxPrintData printData;
};

// The toolkit's own texts (its stock buttons, the help window) in the language with this code
// ("ru"), from the toolkit's installed translations; false when it has none for it.
bool UseToolkitLanguage(const char* language);

// A toolkit window as the opaque reference the program passes around, and back.
inline WindowRef AsRef(wxWindow* window) { return static_cast<WindowRef>(window); }
inline wxWindow* AsWindow(WindowRef ref) { return static_cast<wxWindow*>(ref); }

class WxUi : public Ui {
public:
    WxUi();
    ~WxUi() override;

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
    std::unique_ptr<wxHtmlHelpController> help_;
    std::string helpBook_;
    std::map<int, std::string> helpPages_;  // the book's [MAP]: topic number to page
};
