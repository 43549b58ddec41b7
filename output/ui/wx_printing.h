// The printing service over the toolkit: one wxPrintout per job, printed through wxPrinter on
// the chosen printer, or written page by page onto a Cairo PDF surface.
#pragma once

#include <wx/longlong.h>
#include <wx/string.h>

#include <memory>
#include <string>

#include "output/print_job.h"

class wxProgressDialog;

class WxPrinting : public Printing {
public:
    PrintResult Print(const PrintTarget& target, PrintPages& pages) override;
};

// Writes the pages of a job into a PDF file (path CP1251), each page on paper of w x h mm
// (portrait sizes) turned as its sheet lies, at `dpi` device units per inch. Works without a
// display or a printer. A file that cannot be written whole is removed and the user told which
// and why (NotWritten); a page that fails or stops the job removes it too (Failed).
PrintResult PrintPagesToPdf(const std::string& path, int widthMm, int heightMm, PrintPages& pages,
                            int dpi = 300, WindowRef owner = nullptr);

// The progress of a batch in a dialog of its own over the owner, once the batch has run longer
// than a moment: the sheet going out and how many of how many, and a button that stops the
// batch before the next sheet. The dialog lets the windows paint meanwhile.
class WxBatchProgress : public BatchProgress {
public:
    WxBatchProgress();
    ~WxBatchProgress() override;
    void Begin(WindowRef owner, int total, bool dxf) override;
    bool Step(int done, int number) override;
    void End() override;
    bool Shown() const;
    wxProgressDialog* Dialog() const;

private:
    wxString SheetText(int done, int number) const;
    std::unique_ptr<wxProgressDialog> dialog_;
    WindowRef owner_ = nullptr;
    int total_ = 0;
    bool dxf_ = false;
    wxLongLong started_;
};
