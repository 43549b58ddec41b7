// The printing service over the toolkit: one wxPrintout per job, printed through wxPrinter on
// the chosen printer, or written page by page onto a Cairo PDF surface.
#pragma once

#include <string>

#include "output/print_job.h"

class WxPrinting : public Printing {
public:
    PrintResult Print(const PrintTarget& target, PrintPages& pages) override;
};

// Writes the pages of a job into a PDF file of paper w x h mm (portrait sizes; `landscape`
// turns the paper) at `dpi` device units per inch. Works without a display or a printer.
PrintResult PrintPagesToPdf(const std::string& path, int widthMm, int heightMm, bool landscape,
                            PrintPages& pages, int dpi = 300);
